// Serialised write transactions.
#include "db/TransaccionEscritura.h"

#include "db/Conexion.h"
#include "db/Errores.h"
#include "db/TextoErrores.h"

#include <QSqlDriver>
#include <QSqlError>
#include <sqlite3.h>

namespace {

// Runs one statement on the raw handle and turns a failure into ErrorBaseDatos, using SQLite's
// extended code and message.
void Sqlite(sqlite3* bd, const char* sql) {
    if (sqlite3_exec(bd, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw ErrorBaseDatos(
            TextoErrorSqlite(sqlite3_extended_errcode(bd), QString::fromUtf8(sqlite3_errmsg(bd))));
}

} // namespace

TransaccionEscritura::TransaccionEscritura(Conexion* conexion)
    : conexion_(conexion ? conexion : Conexion::Principal()) {
    if (!conexion_)
        throw ErrorBaseDatos(QStringLiteral("No hay conexión con la base de datos."));
    conexion_->AseguraAbierta();
    if (conexion_->Embebida()) {
        conexion_->EsperaRevision();
        // The connection's busy wait lets a second station queue behind the first.
        Sqlite(conexion_->Manejador(), "BEGIN IMMEDIATE");
    } else if (!conexion_->Bd().transaction()) {
        throw ErrorBaseDatos(QStringLiteral("No se pudo iniciar la transacción: %1")
                                 .arg(TextoErrorBase(conexion_->Bd().driver()->lastError())));
    }
    // This is set only once a transaction has really begun, so Confirma and Deshace act on nothing
    // else.
    abierta_ = true;
}

TransaccionEscritura::~TransaccionEscritura() {
    try {
        // Anything still open is rolled back. The exception is swallowed because a destructor must
        // not throw.
        Deshace();
    } catch (...) {
        // A connection already gone has dropped the transaction with it.
    }
}

void TransaccionEscritura::Confirma() {
    if (!abierta_)
        return;
    // This is cleared first, so that after a commit or a failed commit the destructor does not
    // roll back again.
    abierta_ = false;
    if (conexion_->Embebida()) {
        sqlite3* bd = conexion_->Manejador();
        try {
            // A file replaced meanwhile would take the write with it unseen.
            conexion_->VerificaArchivo();
            Sqlite(bd, "COMMIT");
        } catch (...) {
            // A zero autocommit means the transaction is still open, for example when the file
            // check threw before COMMIT ran.
            if (!sqlite3_get_autocommit(bd))
                sqlite3_exec(bd, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        return;
    }
    QSqlDatabase bd = conexion_->Bd();
    if (!bd.commit()) {
        // The error text is taken before rollback so that the commit's error is what gets
        // reported.
        const QString texto = TextoErrorBase(bd.lastError());
        bd.rollback();
        throw ErrorBaseDatos(texto);
    }
}

void TransaccionEscritura::Deshace() {
    if (!abierta_)
        return;
    abierta_ = false;
    if (conexion_->Embebida()) {
        sqlite3* bd = conexion_->Manejador();
        // SQLite may already have ended the transaction by itself, and ROLLBACK would then fail.
        if (bd && !sqlite3_get_autocommit(bd))
            Sqlite(bd, "ROLLBACK");
        return;
    }
    conexion_->Bd().rollback();
}
