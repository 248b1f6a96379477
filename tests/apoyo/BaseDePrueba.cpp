// Fresh embedded databases for tests.
#include "apoyo/BaseDePrueba.h"

#include "apoyo/ServidorTds.h"
#include "common/Utilidades.h"
#include "db/Conexion.h"
#include "db/Esquema.h"
#include "db/ServidorEmbebido.h"
#include "sesion/Configuracion.h"
#include "sesion/Globales.h"
#include "sesion/TdmDatos.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QUuid>

// Each instance takes a UUID-based connection name, so several test databases can be open side by
// side without clashing in Qt's connection registry.
BaseDePrueba::BaseDePrueba() : nombre_(QStringLiteral("prueba-") + QUuid::createUuid().toString()) {
    Esquema::CreaBaseEmbebida(Ruta());
    QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre_);
    bd.setDatabaseName(Ruta());
    bd.open();
    Esquema::PreparaConexion(bd);
    // The program's own version is published, so a session start opens no update window.
    Sql(QStringLiteral("INSERT INTO Actualizacion VALUES ('Tarvelion', ?, '', '')"),
        {VersionModulo()});
}

BaseDePrueba::~BaseDePrueba() {
    // The TDS server is stopped first, then the named connection closed; removeDatabase comes
    // last, with no QSqlDatabase handle held in this scope.
    tds_.reset();
    QSqlDatabase::database(nombre_, false).close();
    QSqlDatabase::removeDatabase(nombre_);
}

QString BaseDePrueba::Ruta() const {
    return QDir(carpeta_.path()).filePath(QStringLiteral("Moravel.db"));
}

// Values bind positionally to the ? marks in order; a prepare or execute error aborts the test,
// printing the statement and the driver's message.
void BaseDePrueba::Sql(const QString& sentencia, const QVariantList& valores) {
    QSqlQuery q(QSqlDatabase::database(nombre_, false));
    if (!q.prepare(sentencia))
        qFatal("%s: %s", qPrintable(sentencia), qPrintable(q.lastError().text()));
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec())
        qFatal("%s: %s", qPrintable(sentencia), qPrintable(q.lastError().text()));
}

// Returns the first column of the first row, or an invalid QVariant when no row comes back.
QVariant BaseDePrueba::Valor(const QString& consulta, const QVariantList& valores) {
    QSqlQuery q(QSqlDatabase::database(nombre_, false));
    q.prepare(consulta);
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec())
        qFatal("%s: %s", qPrintable(consulta), qPrintable(q.lastError().text()));
    return q.next() ? q.value(0) : QVariant();
}

// Runs the text directly, with no bound values; returns every column of the first row, or an empty
// list when there is none.
QVariantList BaseDePrueba::Fila(const QString& consulta) {
    QSqlQuery q(QSqlDatabase::database(nombre_, false));
    if (!q.exec(consulta))
        qFatal("%s: %s", qPrintable(consulta), qPrintable(q.lastError().text()));
    QVariantList fila;
    if (q.next())
        for (int i = 0; i < q.record().count(); ++i)
            fila << q.value(i);
    return fila;
}

// The login is created on the embedded server with the given iteration count; the Usuarios row is
// added only for a non-empty district, so a login without a profile can be made; roles are granted
// in the order given.
void BaseDePrueba::Login(const QString& login, const QString& clave, const QString& distrital,
                         const QStringList& roles, int iteraciones) {
    QSqlDatabase bd = QSqlDatabase::database(nombre_, false);
    ServidorEmbebido::CreaLogin(bd, login, clave, iteraciones);
    if (!distrital.isEmpty())
        Sql(QStringLiteral(
                "INSERT INTO Usuarios (IdUsuario, Paterno, Materno, Nombres, IdDistrital, "
                "Localidad, Bloqueada) VALUES (?, 'PEREZ', NULL, 'ANA', ?, 'CENTRO', 0)"),
            {login, distrital});
    for (const QString& rol : roles)
        ServidorEmbebido::AsignaRol(bd, login, rol);
}

// Loads three districts, four provinces and six municipalities, each keyed by district, then
// province, then municipality code.
void BaseDePrueba::Geografia() {
    Sql(QStringLiteral("INSERT INTO Distritales VALUES ('SCZ','Santa Cruz'), ('BEN','Beni'), "
                       "('PDO','Pando')"));
    Sql(QStringLiteral("INSERT INTO Provincias VALUES ('SCZ','01','Andrés Ibáñez'), "
                       "('SCZ','02','Warnes'), ('BEN','01','Cercado'), ('BEN','02','Vaca Díez')"));
    Sql(QStringLiteral("INSERT INTO Municipios VALUES ('SCZ','01','01','Santa Cruz de la Sierra'), "
                       "('SCZ','01','02','Cotoca'), ('SCZ','02','01','Warnes'), "
                       "('BEN','01','01','Trinidad'), ('BEN','02','01','Riberalta'), "
                       "('BEN','02','02','Guayaramerín')"));
}

bool BaseDePrueba::PorOdbc() {
    return qEnvironmentVariable("TARVELION_MOTOR") == QLatin1String("odbc");
}

ServidorTds* BaseDePrueba::Tds() {
    // Started by the first connection; several threads may ask at once (stations signing in
    // together): a second server would replace the first under its clients' feet.
    const std::lock_guard<std::mutex> g(tdsCerrojo_);
    // Unless TARVELION_MOTOR is odbc, no server is started and null is returned, which Origen
    // takes as the file source.
    if (!tds_ && PorOdbc())
        tds_ = std::make_unique<ServidorTds>(carpeta_.path());
    return tds_.get();
}

QString BaseDePrueba::Origen() {
    if (ServidorTds* s = Tds())
        return QStringLiteral("127.0.0.1,%1").arg(s->Puerto());
    return QStringLiteral("Moravel.db");
}

// User and password pass through ValorCadena before they are placed in the connection string.
QString BaseDePrueba::Cadena(const QString& usuario, const QString& clave) {
    return QStringLiteral("Data Source=%1;Initial Catalog=Moravel;User ID=%2;Password=%3")
        .arg(Origen(), Conexion::ValorCadena(usuario), Conexion::ValorCadena(clave));
}

void BaseDePrueba::AbreConexion(Conexion& conexion, const QString& usuario, const QString& clave) {
    conexion.carpetaBase = carpeta_.path();
    conexion.Abre(Cadena(usuario, clave));
}

// Points the program's system folder and INI at the temporary folder and truncates any earlier
// INI; the arg calls fill in order, the pair giving %1 and %2, dialogo %3 and the server address
// %4, though it comes first in the text.
void BaseDePrueba::Configura(const QString& usuario, const QString& clave, int dialogo) {
    CarpetaSistema = carpeta_.path();
    ArchivoIni = QDir(carpeta_.path()).filePath(QStringLiteral("Tarvelion.ini"));
    QFile ini(ArchivoIni);
    ini.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // Marked as UTF-8, so logins and passwords beyond Windows-1252's plain letters arrive as
    // typed (an unmarked file is read as Windows-1252).
    ini.write("\xEF\xBB\xBF");
    // The INI keeps the server's address with its digits swapped, as the program reads it.
    ini.write(QStringLiteral("[CONECTIVIDAD]\r\nServidor=%4\r\nBaseDatos=Moravel\r\n"
                             "Usuario=%1\r\nPassword=%2\r\nDialogo=%3\r\n")
                  .arg(usuario, clave)
                  .arg(dialogo)
                  .arg(EncryptIP(Origen()))
                  .toUtf8());
}

// Writes the INI, reads it back into the session settings, then closes and reopens the main
// connection so it uses the new credentials and server.
void BaseDePrueba::AbreSesion(const QString& usuario, const QString& clave) {
    Configura(usuario, clave);
    LeeConfiguracion();
    TdmDatos::Instancia()->MORAVEL().Cierra();
    TdmDatos::Instancia()->MORAVEL().AseguraAbierta();
}
