// The database files of the process.
#include "db/ArchivosDeLaBase.h"

#include "db/Errores.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStringList>
#include <sys/stat.h>
#include <vector>

namespace ArchivosDeLaBase {
namespace {

// One registered database file, kept under three identities so that Es can recognise it by another
// path.
struct Abierto {
    QString ruta; // absolute
    // Empty when the file did not exist at registration, since QFileInfo then gives no canonical
    // path. The comparisons skip an empty value.
    QString canonica;
    dev_t dispositivo = 0;
    // Zero when stat failed at registration. MismoArchivo treats zero as unknown and skips the
    // inode test.
    ino_t nodo = 0;
    // How many Registra calls for this absolute path have not yet been matched by Retira.
    int veces = 0;
};

// Guards Abiertos; every access to the list takes it first.
QMutex& Cerrojo() {
    static QMutex m;
    return m;
}

std::vector<Abierto>& Abiertos() {
    static std::vector<Abierto> a;
    return a;
}

// The file's identity on disk (stat reads the directory, it opens nothing).
bool Identidad(const QString& ruta, dev_t& dispositivo, ino_t& nodo) {
    struct stat s {};
    if (::stat(QFile::encodeName(ruta).constData(), &s) != 0)
        return false;
    dispositivo = s.st_dev;
    nodo = s.st_ino;
    return true;
}

// Tests run cheapest first: absolute path, then canonical path (which catches links), then device
// and inode (which also catches a second hard link).
bool MismoArchivo(const Abierto& a, const QString& ruta) {
    const QFileInfo info(ruta);
    if (info.absoluteFilePath() == a.ruta)
        return true;
    const QString canonica = info.canonicalFilePath();
    if (!canonica.isEmpty() && canonica == a.canonica)
        return true;
    dev_t d = 0;
    ino_t n = 0;
    return a.nodo != 0 && Identidad(ruta, d, n) && d == a.dispositivo && n == a.nodo;
}

} // namespace

void Registra(const QString& ruta) {
    QMutexLocker bloqueo(&Cerrojo());
    const QFileInfo info(ruta);
    // Entries are keyed by absolute path only, so registering the same file under another name
    // adds a second entry.
    for (Abierto& a : Abiertos())
        if (a.ruta == info.absoluteFilePath()) {
            ++a.veces;
            return;
        }
    Abierto a;
    a.ruta = info.absoluteFilePath();
    a.canonica = info.canonicalFilePath();
    // The identity is taken once, here. If stat fails, the zeros stay.
    Identidad(a.ruta, a.dispositivo, a.nodo);
    a.veces = 1;
    Abiertos().push_back(a);
}

void Retira(const QString& ruta) {
    QMutexLocker bloqueo(&Cerrojo());
    const QString absoluta = QFileInfo(ruta).absoluteFilePath();
    auto& abiertos = Abiertos();
    for (auto it = abiertos.begin(); it != abiertos.end(); ++it)
        if (it->ruta == absoluta) {
            // The entry is removed when its count reaches zero. A path that was never registered
            // changes nothing.
            if (--it->veces <= 0)
                abiertos.erase(it);
            return;
        }
}

bool Es(const QString& ruta) {
    if (ruta.isEmpty())
        return false;
    // The lock stays held across the stat calls, so no entry can change during the search.
    QMutexLocker bloqueo(&Cerrojo());
    for (const Abierto& a : Abiertos()) {
        if (MismoArchivo(a, ruta))
            return true;
        // A file beside it: its name less SQLite's suffix names the database.
        for (const char* sufijo : {"-wal", "-shm", "-journal"}) {
            if (!ruta.endsWith(QLatin1String(sufijo)))
                continue;
            // "/d/reg.db-wal" less "-wal" gives "/d/reg.db", which is then compared like the file
            // itself.
            const QString base = ruta.chopped(qsizetype(qstrlen(sufijo)));
            const QFileInfo b(base);
            if (b.absoluteFilePath() == a.ruta ||
                (!b.canonicalFilePath().isEmpty() && b.canonicalFilePath() == a.canonica))
                return true;
            if (MismoArchivo(a, base))
                return true;
        }
    }
    return false;
}

void Rechaza(const QString& ruta, const QString& para) {
    if (Es(ruta))
        throw ErrorArchivo(QString::fromUtf8("El archivo %1 es la base de datos del registro o "
                                             "uno de sus archivos: no se puede %2. Elija otro "
                                             "archivo.")
                               .arg(QDir::toNativeSeparators(ruta), para));
}

} // namespace ArchivosDeLaBase
