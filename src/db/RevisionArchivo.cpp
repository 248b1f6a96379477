// Background check of the embedded file.
#include "db/RevisionArchivo.h"

#include "db/DialectoSqlite.h"
#include "db/Errores.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <condition_variable>
#include <mutex>
#include <sqlite3.h>
#include <thread>

namespace RevisionArchivo {

// A sound file yields the single row "ok", which becomes an empty string, so empty means nothing
// found. Both checks stop at 20 problems. A failed prepare or step returns SQLite's message as the
// finding, so a check that did not run is never taken as a sound file.
QString Hallazgos(sqlite3* bd, bool completa) {
    sqlite3_stmt* st = nullptr;
    const char* sql = completa ? "PRAGMA integrity_check(20)" : "PRAGMA quick_check(20)";
    if (sqlite3_prepare_v2(bd, sql, -1, &st, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(bd));
    QStringList l;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        l << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    // An interrupted check stops here with SQLite's message "interrupted", which the thread then
    // drops.
    if (rc != SQLITE_DONE)
        l << QString::fromUtf8(sqlite3_errmsg(bd));
    sqlite3_finalize(st);
    if (l == QStringList{QStringLiteral("ok")})
        return {};
    return l.join(QLatin1Char('\n'));
}

// The path is shown with native separators and used twice. The findings are cut to 600 characters.
QString TextoDano(const QString& ruta, const QString& hallazgos) {
    const QString archivo = QDir::toNativeSeparators(ruta);
    return QString::fromUtf8(
               "El archivo de la base de datos está dañado (%1): sus listas podrían salir "
               "incompletas o con datos falsos, así que no se listan ni se escriben datos en él. "
               "Cierre el programa y avise al administrador, que lo revisa con «moravel-admin "
               "revisa %1» y copia lo que se pueda salvar a un archivo nuevo con «moravel-admin "
               "rescata %1 NUEVO.db» (o lo restaura de una copia de seguridad).\nLo encontrado: "
               "%2")
        .arg(archivo, hallazgos.left(600));
}

// Shared by the object and its thread, which holds its own shared_ptr. m guards bd, terminado and
// hallazgos; listo wakes Espera.
struct EnCurso::Estado {
    std::mutex m;
    std::condition_variable listo;
    bool terminado = false;
    QString hallazgos;
    QString ruta;
    sqlite3* bd = nullptr; // the check's connection while it runs (for the interrupt)
    std::thread hilo;
};

// The check starts at construction on its own read-only connection, not the session's. It waits up
// to 5000 ms for a locked file instead of failing as busy.
EnCurso::EnCurso(const QString& ruta) : estado_(std::make_shared<Estado>()) {
    estado_->ruta = ruta;
    estado_->hilo = std::thread([e = estado_] {
        sqlite3* bd = nullptr;
        QString hallazgos;
        if (sqlite3_open_v2(QFile::encodeName(e->ruta).constData(), &bd, SQLITE_OPEN_READONLY,
                            nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(bd, 5000);
            DialectoSqlite::RegistraBase(bd);
            {
                std::lock_guard<std::mutex> g(e->m);
                // bd is published under the lock only while the check runs, so the destructor's
                // interrupt only reaches an open connection.
                e->bd = bd;
            }
            hallazgos = Hallazgos(bd);
            std::lock_guard<std::mutex> g(e->m);
            e->bd = nullptr;
        }
        // A file that cannot be opened a second time is not called damaged here: the session's
        // own opening has already said what it could.
        sqlite3_close(bd);
        std::lock_guard<std::mutex> g(e->m);
        // An interrupted check (the session closed) found nothing.
        if (hallazgos != QLatin1String("interrupted"))
            e->hallazgos = hallazgos;
        e->terminado = true;
        e->listo.notify_all();
    });
}

// Interrupts a check still running, then joins. Destruction therefore always waits for the thread,
// and a finished check is just joined.
EnCurso::~EnCurso() {
    {
        std::lock_guard<std::mutex> g(estado_->m);
        if (estado_->bd)
            sqlite3_interrupt(estado_->bd);
    }
    if (estado_->hilo.joinable())
        estado_->hilo.join();
}

// Blocks until the thread sets terminado. Findings are not cleared, so every call after a damaged
// result throws the same text.
void EnCurso::Espera() {
    std::unique_lock<std::mutex> g(estado_->m);
    estado_->listo.wait(g, [this] { return estado_->terminado; });
    if (!estado_->hallazgos.isEmpty())
        throw ErrorBaseDatos(TextoDano(estado_->ruta, estado_->hallazgos));
}

} // namespace RevisionArchivo
