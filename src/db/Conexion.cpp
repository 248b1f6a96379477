// Opening the session's connection on either backend.
#include "db/Conexion.h"

#include <utility>

#include "db/ArchivosDeLaBase.h"
#include "db/Errores.h"
#include "db/Esquema.h"
#include "db/RevisionArchivo.h"
#include "db/ServidorEmbebido.h"
#include "db/TextoErrores.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

namespace {
// Turns a driver error into the text that is thrown, with a fixed message when TextoErrorBase
// gives nothing, so an ErrorBaseDatos from this file never carries an empty text.
QString TextoError(const QSqlError& e) {
    const QString texto = TextoErrorBase(e);
    return texto.isEmpty() ? QStringLiteral("Error de conexión con la base de datos") : texto;
}
} // namespace

namespace {
// The connection that Principal returns. A connection whose destructor runs while it is the
// principal one clears it.
Conexion* principal = nullptr;

// Why a database file that would not open cannot be written, ahead of SQLite's own text: the
// embedded database keeps its working files (-wal, -shm) beside the file, so a read-only folder
// stops it as surely as a read-only file.
QString SinEscritura(const QString& ruta) {
    const QFileInfo archivo(ruta);
    const QFileInfo carpeta(archivo.absolutePath());
    // The folder is tested first, so when both the folder and the file are read-only only the
    // folder's message is given.
    if (!carpeta.isWritable())
        return QString::fromUtf8("La carpeta %1 de la base de datos es de solo lectura para este "
                                 "usuario, y la base de datos necesita escribir allí sus archivos "
                                 "de trabajo. Pida al administrador permiso de escritura en la "
                                 "carpeta.\n")
            .arg(QDir::toNativeSeparators(carpeta.absoluteFilePath()));
    if (!archivo.isWritable())
        return QString::fromUtf8("El archivo %1 de la base de datos es de solo lectura para este "
                                 "usuario. Pida al administrador permiso de escritura.\n")
            .arg(QDir::toNativeSeparators(archivo.absoluteFilePath()));
    // Empty means both can be written, and the caller then shows SQLite's text alone.
    return {};
}
} // namespace

Conexion::Conexion(const QString& nombre) : nombre_(nombre) {}

// Cierra releases the kept statements, the embedded server and Qt's named connection before the
// object goes.
Conexion::~Conexion() {
    Cierra();
    if (principal == this)
        principal = nullptr;
}

Conexion* Conexion::Principal() {
    return principal;
}
void Conexion::FijaPrincipal(Conexion* conexion) {
    principal = conexion;
}

// For example, `Data Source=a.db; Password="x;y""z"` gives DATA SOURCE → "a.db" and PASSWORD →
// `x;y"z`. In the quoted value the ";" stays inside and the doubled quote becomes one.
std::map<QString, QString> Conexion::Partes(const QString& cadena) {
    // "Clave=Valor;" pairs; a value in double or single quotes may hold ";" and its own quote
    // doubled, as the provider's connection strings allow.
    std::map<QString, QString> partes;
    qsizetype i = 0;
    const qsizetype n = cadena.size();
    while (i < n) {
        const qsizetype igual = cadena.indexOf(QLatin1Char('='), i);
        const qsizetype puntoYComa = cadena.indexOf(QLatin1Char(';'), i);
        // A piece with no "=" before the next ";" is skipped. When no ";" remains the loop stops,
        // so a final fragment without "=" is dropped.
        if (igual < 0 || (puntoYComa >= 0 && puntoYComa < igual)) {
            if (puntoYComa < 0)
                break;
            i = puntoYComa + 1;
            continue;
        }
        // Keys are trimmed and upper-cased, so lookups such as "DATA SOURCE" match any spelling. A
        // repeated key keeps its last value.
        const QString clave = cadena.mid(i, igual - i).trimmed().toUpper();
        qsizetype j = igual + 1;
        while (j < n && cadena[j] == QLatin1Char(' '))
            ++j;
        QString valor;
        // Whatever follows the closing quote up to the next ";" is discarded (see the search from
        // j below). A quote that never closes takes the rest of the string.
        if (j < n && (cadena[j] == QLatin1Char('"') || cadena[j] == QLatin1Char('\''))) {
            const QChar comilla = cadena[j++];
            while (j < n) {
                if (cadena[j] == comilla) {
                    if (j + 1 < n && cadena[j + 1] == comilla) {
                        valor += comilla;
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                valor += cadena[j++];
            }
            const qsizetype fin = cadena.indexOf(QLatin1Char(';'), j);
            i = fin < 0 ? n : fin + 1;
        } else {
            // An unquoted value keeps its blanks as written, the leading ones too. It is cut from
            // just after "=", and the skip above only looks for an opening quote.
            const qsizetype fin = cadena.indexOf(QLatin1Char(';'), igual + 1);
            valor = cadena.mid(igual + 1, (fin < 0 ? n : fin) - igual - 1);
            i = fin < 0 ? n : fin + 1;
        }
        // A piece such as "=x" has an empty key and is not kept.
        if (!clave.isEmpty())
            partes[clave] = valor;
    }
    return partes;
}

// This is the form Partes reads back. For example, `a;b` → `"a;b"` and `"q` → `"""q"`, which
// Partes returns as `"q`. A value with only an inner quote, such as `di "hola"`, stays bare.
QString Conexion::ValorCadena(const QString& valor) {
    const bool cita = valor.contains(QLatin1Char(';')) || valor.startsWith(QLatin1Char('"')) ||
                      valor.startsWith(QLatin1Char('\'')) || valor != valor.trimmed();
    if (!cita)
        return valor;
    return QLatin1Char('"') + QString(valor).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// For example, "C:\datos\reg.DB" and "datos/reg" are files, and "SRV\INST" is a server. So is a
// bare "reg" without an extension, slash or drive.
bool Conexion::EsArchivo(const QString& origen) {
    const QString o = origen.trimmed().toLower();
    // "SERVIDOR\INSTANCIA" names a SQL Server instance; a file has an extension of its own, a
    // "/" or a drive letter.
    return o.endsWith(QLatin1String(".db")) || o.endsWith(QLatin1String(".sqlite")) ||
           o.contains(QLatin1Char('/')) ||
           (o.size() > 2 && o[1] == QLatin1Char(':') && o[2] == QLatin1Char('\\'));
}

// Data Source "srv,1500" gives SERVER=srv and PORT=1500. Without a comma the port is 1433, and a
// comma in the first position is not split.
QString Conexion::CadenaOdbc(const std::map<QString, QString>& p, const QString& usuario,
                             const QString& clave) {
    auto valor = [&](const char* k) {
        const auto it = p.find(QString::fromLatin1(k));
        return it == p.end() ? QString() : it->second;
    };
    // The FreeTDS driver by its file where the package puts it, else by its registered name.
    const QString libreria = QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so");
    const QString driver = QFileInfo::exists(libreria) ? libreria : QStringLiteral("{FreeTDS}");
    QString servidor = valor("DATA SOURCE");
    QString puerto = QStringLiteral("1433");
    if (const qsizetype coma = servidor.indexOf(QLatin1Char(',')); coma > 0) {
        puerto = servidor.mid(coma + 1).trimmed();
        servidor = servidor.left(coma).trimmed();
    }
    // Values are wrapped in braces so that ";" inside a password cannot split the string.
    auto llave = [](const QString& v) {
        // For example, "a}b" becomes "{a}}b}". The server and port go in without braces.
        return QLatin1Char('{') + QString(v).replace(QLatin1Char('}'), QStringLiteral("}}")) +
               QLatin1Char('}');
    };
    return QStringLiteral("DRIVER=%1;SERVER=%2;PORT=%3;DATABASE=%4;UID=%5;PWD=%6;WSID=%7;"
                          "ClientCharset=UTF-8;TDS_Version=7.3")
        .arg(driver, servidor, puerto, llave(valor("INITIAL CATALOG")), llave(usuario),
             llave(clave), llave(valor("WORKSTATION ID")));
}

// The open list is read to its end first, so it does not hold the connection. A lost SQL Server
// connection is then closed, so Abierta is false and a new opening follows. antesDeConectar is
// asked on each opening, so the string may change between them.
void Conexion::AseguraAbierta() {
    TerminaLecturaAbierta();
    if (perdida_)
        Cierra();
    if (Abierta())
        return;
    if (!antesDeConectar)
        throw ErrorBaseDatos(
            QStringLiteral("La conexión con la base de datos no está configurada."));
    Abre(antesDeConectar());
}

// Cierra runs first, so a second Abre replaces the previous connection rather than adding one. The
// credentials prompt is pre-filled with the string's user and password.
void Conexion::Abre(const QString& cadena) {
    Cierra();
    const auto partes = Partes(cadena);
    auto valor = [&](const char* k) {
        const auto it = partes.find(QString::fromLatin1(k));
        return it == partes.end() ? QString() : it->second;
    };
    QString usuario = valor("USER ID");
    QString clave = valor("PASSWORD");
    if (pideLogin) {
        if (!pideCredenciales || !pideCredenciales(usuario, clave))
            throw ErrorBaseDatos(QStringLiteral("Se canceló la conexión con la base de datos."));
    }
    const QString origen = valor("DATA SOURCE");
    if (EsArchivo(origen)) {
        // A relative file name is resolved against carpetaBase, or the current folder when it is
        // empty.
        const QString ruta = QDir(carpetaBase.isEmpty() ? QDir::currentPath() : carpetaBase)
                                 .absoluteFilePath(origen.trimmed());
        QSqlDatabase bd = AbreArchivo(ruta);
        try {
            servidor_ = std::make_unique<ServidorEmbebido>(bd);
            servidor_->IniciaSesion(usuario, clave, estacion, valor("INITIAL CATALOG"));
        } catch (...) {
            // The local copy is dropped before Cierra, so Qt's removal of the named connection
            // finds no copy of it still held here.
            bd = QSqlDatabase();
            Cierra();
            throw;
        }
        return;
    }
    QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), nombre_);
    bd.setDatabaseName(CadenaOdbc(partes, usuario, clave));
    // The same kEsperaLogin seconds feed both ODBC attributes, since %1 appears twice.
    bd.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1")
                             .arg(kEsperaLogin));
    QString texto;
    if (!bd.open()) {
        texto = TextoError(bd.lastError());
    } else {
        bd_ = bd;
        // Text dates are read day first, as the offices write them, whatever the login's
        // language.
        QSqlQuery formato(bd);
        formato.setForwardOnly(true);
        if (!formato.exec(QStringLiteral("SET DATEFORMAT dmy")))
            texto = TextoError(formato.lastError());
    }
    // Any failure, whether opening or SET DATEFORMAT, closes the connection, clears bd_ and
    // removes the named connection. The next AseguraAbierta then starts from nothing.
    if (!texto.isEmpty()) {
        bd.close();
        bd = QSqlDatabase();
        bd_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(nombre_);
        throw ErrorBaseDatos(texto);
    }
}

QSqlDatabase Conexion::AbreArchivo(const QString& ruta) {
    // The file must already exist, so a mistyped path is reported rather than opened as a new,
    // empty database.
    if (!QFileInfo::exists(ruta))
        throw ErrorBaseDatos(
            QStringLiteral("No existe la base de datos %1.").arg(QDir::toNativeSeparators(ruta)));
    QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre_);
    bd.setDatabaseName(ruta);
    // A statement waits up to 5000 ms for another process's lock before it fails.
    bd.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    QString error;
    QSqlError falla; // of the test read, when the file opened but could not be read
    if (!bd.open()) {
        error = TextoError(bd.lastError());
    } else {
        bd_ = bd;
        Esquema::PreparaConexion(bd);
        // A file that is not a registry database (or not a database at all) fails here.
        QSqlQuery prueba(bd);
        // Large lists read the file through memory mapping and a generous page cache.
        prueba.exec(QStringLiteral("PRAGMA mmap_size=1073741824"));
        prueba.exec(QStringLiteral("PRAGMA cache_size=-65536"));
        if (!prueba.exec(QStringLiteral("SELECT COUNT(*) FROM SrvLogins"))) {
            falla = prueba.lastError();
            error = QStringLiteral("El archivo %1 no es una base de datos del registro: %2")
                        .arg(QDir::toNativeSeparators(ruta), TextoError(falla));
        } else {
            // The test statement is released before Esquema::Actualiza works on the raw handle.
            prueba.finish();
            try {
                // The QSQLITE driver's handle holds the sqlite3 pointer, which the cast reads out
                // of the QVariant.
                const QVariant manejador = bd.driver()->handle();
                Esquema::Actualiza(*static_cast<sqlite3* const*>(manejador.constData()));
            } catch (const ErrorBaseDatos& e) {
                error = e.Texto();
            }
        }
    }
    if (!error.isEmpty()) {
        bd = QSqlDatabase();
        Cierra();
        // A folder or file that cannot be written is said first, and then it is not called a
        // file that is no registry database.
        const QString sinEscritura = SinEscritura(ruta);
        // Only when the failure was the test read, for example a read-only folder, is the message
        // rebuilt. It becomes the folder or file text followed by the driver's own text.
        if (!sinEscritura.isEmpty() && falla.isValid())
            error = falla.databaseText();
        throw ErrorBaseDatos(sinEscritura + error);
    }
    // This state is set only after every check has passed. Registra here is matched by Retira in
    // Cierra, and the damage check starts for this file.
    embebida_ = true;
    ruta_ = ruta;
    ArchivosDeLaBase::Registra(ruta_);
    revision_ = std::make_unique<RevisionArchivo::EnCurso>(ruta_);
    return bd;
}

void Conexion::AbreConfiable(const QString& ruta, const QString& login, const QString& estacion,
                             const QString& baseDatos) {
    Cierra();
    // The path is used as given, not resolved against carpetaBase, and no credentials are asked.
    QSqlDatabase bd = AbreArchivo(ruta);
    servidor_ = std::make_unique<ServidorEmbebido>(bd);
    servidor_->IniciaSesionConfiable(login, estacion, baseDatos);
}

void Conexion::OlvidaPreparadas() {
    for (auto& [sql, st] : preparadas_)
        sqlite3_finalize(st);
    preparadas_.clear();
}

// Statements are keyed by their exact SQL bytes. A pointer given out earlier stops being valid
// when the 64-entry cap flushes the map or when Cierra runs, so callers must not keep it across
// calls. Null comes back on SQL Server, where there is no handle.
sqlite3_stmt* Conexion::Preparada(const QByteArray& sql) {
    sqlite3* bd = Manejador();
    if (!bd)
        return nullptr;
    if (const auto it = preparadas_.find(sql); it != preparadas_.end()) {
        sqlite3_reset(it->second);
        sqlite3_clear_bindings(it->second);
        return it->second;
    }
    if (preparadas_.size() >= 64) // a session's statements are few; a flood is not kept
        OlvidaPreparadas();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(bd, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK ||
        !st) {
        // A failed prepare may still have produced a statement, and finalizing a null one does
        // nothing.
        sqlite3_finalize(st);
        return nullptr;
    }
    preparadas_.emplace(sql, st);
    return st;
}

void Conexion::EsperaRevision() const {
    // revision_ exists only after AbreArchivo, so on SQL Server this returns at once.
    if (revision_)
        revision_->Espera();
}

void Conexion::TerminaLecturaAbierta() {
    // The pointer is cleared before the call, so a re-entry from inside TerminaAhora finds no read
    // to finish.
    if (LecturaAbierta* lectura = std::exchange(lecturaAbierta_, nullptr))
        lectura->TerminaAhora();
}

void Conexion::Cierra() {
    // On closing, the open read is abandoned, not read to its end.
    if (LecturaAbierta* lectura = std::exchange(lecturaAbierta_, nullptr))
        lectura->Abandona();
    revision_.reset();
    // Kept statements go before the file closes: an open statement would keep it open.
    OlvidaPreparadas();
    servidor_.reset();
    bd_ = QSqlDatabase();
    manejador_ = nullptr;
    // The copy lives in an inner block so it is gone before removeDatabase, and Qt does not find
    // the connection still held. Each step resets what it finds, so a second Cierra has nothing
    // left to do.
    if (QSqlDatabase::contains(nombre_)) {
        {
            QSqlDatabase bd = QSqlDatabase::database(nombre_, false);
            bd.close();
        }
        QSqlDatabase::removeDatabase(nombre_);
    }
    if (!ruta_.isEmpty())
        ArchivosDeLaBase::Retira(ruta_);
    embebida_ = false;
    perdida_ = false;
    ruta_.clear();
}

sqlite3* Conexion::Manejador() const {
    if (!embebida_ || !Abierta())
        return nullptr;
    // The handle is looked up once and kept in manejador_, which Cierra resets.
    if (!manejador_) {
        const QVariant manejador = bd_.driver()->handle();
        manejador_ = *static_cast<sqlite3* const*>(manejador.constData());
    }
    return manejador_;
}

void Conexion::VerificaArchivo() const {
    sqlite3* bd = Manejador();
    if (!bd)
        return;
    int movido = 0;
    // SQLITE_FCNTL_HAS_MOVED reports a non-zero flag when the opened file has been unlinked or
    // replaced at its path. If the file control itself fails, nothing is raised.
    if (sqlite3_file_control(bd, "main", SQLITE_FCNTL_HAS_MOVED, &movido) == SQLITE_OK &&
        movido != 0)
        throw ErrorBaseDatos(
            QStringLiteral("El archivo de la base de datos %1 fue borrado o reemplazado mientras "
                           "el programa lo usaba: lo que se guarde ahora se perdería. Cierre el "
                           "programa y vuelva a abrirlo.")
                .arg(QDir::toNativeSeparators(ruta_)));
}

bool Conexion::Abierta() const {
    return bd_.isOpen();
}

QSqlDatabase Conexion::Bd() const {
    // The kept bd_ is used when valid. Otherwise the named connection is looked up without opening
    // it.
    return bd_.isValid() ? bd_ : QSqlDatabase::database(nombre_, false);
}
