// Embedded server: logins, roles, grants, procedures.
#include "db/ServidorEmbebido.h"

#include "db/ReglaClave.h"

#include "db/Errores.h"
#include "db/PermisosSesion.h"
#include "db/TextoErrores.h"

#include <QRandomGenerator>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <openssl/evp.h>
#include <sqlite3.h>

namespace {

// Running total of PBKDF2 iterations done by Deriva, read by IteracionesCalculadas. It is atomic
// so concurrent callers add without a lock.
std::atomic<qint64> iteracionesCalculadas{0};

// Prepares, binds the values by position in order, and runs. Any failure raises the driver's text.
// The query is returned still active, and readers finish it themselves.
QSqlQuery Ejecuta(QSqlDatabase bd, const QString& sql, const QVariantList& valores = {}) {
    QSqlQuery q(bd);
    if (!q.prepare(sql))
        throw ErrorBaseDatos(TextoErrorBase(q.lastError()));
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec())
        throw ErrorBaseDatos(TextoErrorBase(q.lastError()));
    return q;
}

// A 32-byte key from the UTF-8 password with PBKDF2-HMAC-SHA256. Every call adds its iterations to
// the total, including the derivation done for an unknown login.
QByteArray Deriva(const QString& clave, const QByteArray& sal, int iteraciones) {
    const QByteArray c = clave.toUtf8();
    QByteArray clave32(32, '\0');
    PKCS5_PBKDF2_HMAC(c.constData(), int(c.size()),
                      reinterpret_cast<const unsigned char*>(sal.constData()), int(sal.size()),
                      iteraciones, EVP_sha256(), 32,
                      reinterpret_cast<unsigned char*>(clave32.data()));
    iteracionesCalculadas += iteraciones;
    return clave32;
}

// 16 bytes from the system generator, filled as four 32-bit words.
QByteArray SalNueva() {
    QByteArray sal(16, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(sal.data()), 4);
    return sal;
}

// Comparison in constant time.
bool Iguales(const QByteArray& a, const QByteArray& b) {
    // Only a length mismatch returns early. For equal lengths every byte is XORed into one
    // accumulator, so the time does not depend on where the bytes differ.
    if (a.size() != b.size())
        return false;
    unsigned char diferencia = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diferencia |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diferencia == 0;
}

QString FalloDeInicio(const QString& login) {
    return QStringLiteral("Error de inicio de sesión del usuario '%1'.").arg(login);
}

} // namespace

ServidorEmbebido::ServidorEmbebido(QSqlDatabase bd) : bd_(std::move(bd)) {}

// The authorizer was given permisos_ as its data, so it is removed before that object is freed.
// This only happens when a checked session installed it and the connection is still open.
ServidorEmbebido::~ServidorEmbebido() {
    if (permisos_ && bd_.isOpen()) {
        const QVariant manejador = bd_.driver()->handle();
        if (auto* h = *static_cast<sqlite3* const*>(manejador.constData()))
            sqlite3_set_authorizer(h, nullptr, nullptr);
    }
}

qint64 ServidorEmbebido::IteracionesCalculadas() {
    return iteracionesCalculadas.load();
}

// Static, on any connection. Returns false for an unknown login; otherwise derives with the stored
// salt and iteration count. Unlike IniciaSesion, it changes no failure count or lock.
bool ServidorEmbebido::VerificaClave(QSqlDatabase bd, const QString& login, const QString& clave) {
    QSqlQuery q = Ejecuta(bd,
                          QStringLiteral("SELECT Sal, Hash, Iteraciones FROM SrvLogins "
                                         "WHERE Login = ?"),
                          {login});
    if (!q.next())
        return false;
    return Iguales(Deriva(clave, q.value(0).toByteArray(), q.value(2).toInt()),
                   q.value(1).toByteArray());
}

// A clock set in the session replaces the system time for every lock, unlock and log time below.
QDateTime ServidorEmbebido::Ahora() const {
    return sesion_.reloj ? sesion_.reloj() : QDateTime::currentDateTime();
}

void ServidorEmbebido::IniciaSesion(const QString& login, const QString& clave,
                                    const QString& estacion, const QString& baseDatos) {
    QSqlQuery q = Ejecuta(bd_,
                          QStringLiteral("SELECT Sal, Hash, Iteraciones, Fallos, BloqueadaHasta "
                                         "FROM SrvLogins WHERE Login = ?"),
                          {login});
    if (!q.next()) {
        // An unknown login costs what a wrong password costs, so that timing tells nothing.
        Deriva(clave, QByteArray(16, '\x5A'), kIteraciones);
        throw ErrorBaseDatos(FalloDeInicio(login));
    }
    const QByteArray sal = q.value(0).toByteArray();
    const QByteArray hash = q.value(1).toByteArray();
    const int iteraciones = q.value(2).toInt();
    const int fallos = q.value(3).toInt();
    // Any stored limit, even one already past, so that a correct sign-in clears it below.
    const bool conLimite = !q.value(4).isNull();
    const QDateTime hasta = FechaDeTexto(q.value(4).toString());
    // The read ends before the password is worked out and before any write: a read left open
    // would keep this connection from taking the writer's lock while other stations sign in.
    q.finish();
    // Derived before the lock is looked at, so a locked login still costs the full derivation.
    const bool correcta = Iguales(Deriva(clave, sal, iteraciones), hash);
    const QDateTime ahora = Ahora();
    // A lock in force refuses even a correct password, and that attempt is not counted. Example: a
    // lock until 10:30 refuses a try at 10:20; at 10:30, hasta > ahora is false and the sign-in
    // goes on.
    if (hasta.isValid() && hasta > ahora)
        throw ErrorBaseDatos(FalloDeInicio(login) +
                             QStringLiteral(" El inicio de sesión está bloqueado hasta las %1 por "
                                            "%2 intentos fallidos seguidos; espere o pida al "
                                            "administrador que lo desbloquee.")
                                 .arg(hasta.toString(QStringLiteral("HH:mm")))
                                 .arg(kFallosParaBloqueo));
    const QString textoAhora = TextoFecha(ahora);
    // Example with N = kFallosParaBloqueo: a stored count of N-1 plus this failure sets
    // BloqueadaHasta to now plus kMinutosBloqueo minutes and resets Fallos to 0. A smaller count
    // just grows by one.
    if (!correcta) {
        // Failures in a row lock the login for a while; the count starts again after it. Counted
        // by the database in one statement, so failures at the same moment all count; a login
        // locked meanwhile keeps its lock.
        EscribeCuenta(
            QStringLiteral("UPDATE SrvLogins SET "
                           "BloqueadaHasta = CASE WHEN Fallos + 1 >= ? THEN ? "
                           "ELSE BloqueadaHasta END, "
                           "Fallos = CASE WHEN Fallos + 1 >= ? THEN 0 ELSE Fallos + 1 END "
                           "WHERE Login = ? AND (BloqueadaHasta IS NULL OR "
                           "BloqueadaHasta <= ?)"),
            {kFallosParaBloqueo, TextoFecha(ahora.addSecs(kMinutosBloqueo * 60)),
             kFallosParaBloqueo, login, textoAhora});
        throw ErrorBaseDatos(FalloDeInicio(login));
    }
    // Written only when there is something to clear, so an ordinary sign-in takes no writer's
    // lock. The WHERE leaves alone a lock another station set meanwhile.
    if (fallos != 0 || conLimite)
        EscribeCuenta(QStringLiteral("UPDATE SrvLogins SET Fallos = 0, BloqueadaHasta = NULL "
                                     "WHERE Login = ? AND (BloqueadaHasta IS NULL OR "
                                     "BloqueadaHasta <= ?)"),
                      {login, textoAhora});
    // Checked after the password and counters, so a disabled account is refused even with the
    // right password, its failures already reset.
    QSqlQuery bloqueo =
        Ejecuta(bd_, QStringLiteral("SELECT Bloqueada FROM Usuarios WHERE IdUsuario = ?"), {login});
    if (bloqueo.next() && bloqueo.value(0).toInt() == 1)
        throw ErrorBaseDatos(FalloDeInicio(login) + QStringLiteral(" La cuenta está bloqueada."));
    bloqueo.finish();
    // Set before IniciaSesionConfiable so that it sees a checked session and does not add
    // db_owner. CargaPermisos then replaces it with the loaded grants.
    permisos_ = std::make_unique<Permisos>(); // a checked session: no owner's rights by default
    IniciaSesionConfiable(login, estacion, baseDatos);
    CargaPermisos();
}

void ServidorEmbebido::EscribeCuenta(const QString& sql, const QVariantList& valores) {
    // A short transaction that takes the writer's lock at once, waiting its turn behind the
    // other stations (the connection's busy wait) instead of failing as busy.
    Ejecuta(bd_, QStringLiteral("BEGIN IMMEDIATE"));
    try {
        Ejecuta(bd_, sql, valores);
        Ejecuta(bd_, QStringLiteral("COMMIT"));
    } catch (...) {
        // The rollback's own outcome is ignored, so the first error is the one rethrown.
        QSqlQuery(bd_).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

// No password is checked here. When no checked sign-in set permisos_, the session is also made
// db_owner.
void ServidorEmbebido::IniciaSesionConfiable(const QString& login, const QString& estacion,
                                             const QString& baseDatos) {
    // The login as the server keeps it (its own spelling), or as given for a trusted session.
    QSqlQuery q =
        Ejecuta(bd_, QStringLiteral("SELECT Login FROM SrvLogins WHERE Login = ?"), {login});
    // An unknown login is kept as given.
    sesion_.login = q.next() ? q.value(0).toString() : login;
    q.finish();
    sesion_.estacion = estacion;
    sesion_.baseDatos = baseDatos;
    CargaRoles();
    // The administrator's session is the database owner's, as the server's administrator is.
    if (!permisos_)
        roles_.insert(QStringLiteral("db_owner"), true);
    // Returns -1 for a role SrvRoles does not list, 1 for a member and 0 for a known role the
    // login lacks. The name is trimmed and lowercased to match CargaRoles' keys.
    sesion_.esMiembro = [this](const QString& rol) {
        const auto it = roles_.constFind(rol.trimmed().toLower());
        if (it == roles_.constEnd())
            return -1;
        return it.value() ? 1 : 0;
    };
    RegistraFunciones();
}

// Every role is loaded, member or not, so the session can tell an unknown role from a refused one.
// Keys are lowercase, and public is always a member.
void ServidorEmbebido::CargaRoles() {
    roles_.clear();
    QSqlQuery q = Ejecuta(bd_,
                          QStringLiteral("SELECT R.Rol, (SELECT COUNT(*) FROM SrvMiembros M "
                                         "WHERE M.Rol = R.Rol AND M.Login = ?) "
                                         "FROM SrvRoles R"),
                          {sesion_.login});
    while (q.next())
        roles_.insert(q.value(0).toString().toLower(), q.value(1).toInt() > 0);
    roles_.insert(QStringLiteral("public"), true);
}

// Case-insensitive; an unknown role is false. Unlike sesion_.esMiembro, the name is not trimmed.
bool ServidorEmbebido::EsMiembro(const QString& rol) const {
    return roles_.value(rol.toLower(), false);
}

// Keeps only grants of roles the session belongs to. The key is the upper-cased permission and the
// lower-cased object, so Permiso "select" on "Clientes" becomes "SELECT clientes". An empty column
// list means the whole table.
void ServidorEmbebido::CargaPermisos() {
    auto p = std::make_unique<Permisos>();
    p->baseDatos = sesion_.baseDatos;
    p->duena = EsMiembro(QStringLiteral("db_owner"));
    QSqlQuery q = Ejecuta(bd_, QStringLiteral("SELECT Rol, Permiso, Objeto, Columnas FROM "
                                              "SrvPermisos"));
    while (q.next()) {
        if (!EsMiembro(q.value(0).toString()))
            continue;
        const QString clave =
            q.value(1).toString().toUpper() + QLatin1Char(' ') + q.value(2).toString().toLower();
        const QStringList columnas =
            q.value(3).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
        // A grant on the whole table outweighs one limited to some columns.
        const auto it = p->concedidos.constFind(clave);
        if (it == p->concedidos.constEnd())
            p->concedidos.insert(clave, columnas);
        else if (!it->isEmpty())
            p->concedidos[clave] = columnas.isEmpty() ? QStringList() : *it + columnas;
    }
    // The authorizer is pointed at the new object right after, with no statement run in between.
    permisos_ = std::move(p);
    const QVariant manejador = bd_.driver()->handle();
    sqlite3_set_authorizer(*static_cast<sqlite3* const*>(manejador.constData()),
                           &Permisos::Autoriza, permisos_.get());
}

// Returns the last denial and clears it; empty when no grants were loaded.
QString ServidorEmbebido::TomaDenegacion() {
    if (!permisos_)
        return {};
    return std::exchange(permisos_->denegacion, QString());
}

// The functions get a pointer to sesion_ itself, so they read the session as it stands when
// called.
void ServidorEmbebido::RegistraFunciones() {
    const QVariant manejador = bd_.driver()->handle();
    auto* bd = *static_cast<sqlite3* const*>(manejador.constData());
    if (!DialectoSqlite::Registra(bd, &sesion_))
        throw ErrorBaseDatos(QStringLiteral("No se pudieron registrar las funciones del servidor "
                                            "en la sesión: %1")
                                 .arg(QString::fromUtf8(sqlite3_errmsg(bd))));
}

// Names are compared trimmed and lowercased, and "logentrada;1" is the numbered spelling of the
// same procedure. The denial is cleared so that any denial left afterwards belongs to this call.
void ServidorEmbebido::EjecutaProcedimiento(const QString& nombre, const QVariantList& args) {
    const QString n = nombre.trimmed().toLower();
    if (permisos_)
        permisos_->denegacion.clear();
    SentenciaInterna interna(permisos_.get());
    // Logs the session's login and station with the current time.
    if (n == QLatin1String("logentrada;1") || n == QLatin1String("logentrada")) {
        Ejecuta(bd_,
                QStringLiteral("INSERT INTO LogEntradas (Login, Estacion, FechaEntrada) "
                               "VALUES (?, ?, ?)"),
                {sesion_.login, sesion_.estacion, TextoFecha(Ahora())});
        return;
    }
    if (n == QLatin1String("sp_password")) {
        if (args.size() < 2)
            throw ErrorBaseDatos(
                QStringLiteral("El procedimiento sp_password espera la contraseña anterior y la "
                               "nueva."));
        // A third argument picks the login; a missing or empty one means the session's own.
        const QString login =
            args.size() > 2 && !args[2].toString().isEmpty() ? args[2].toString() : sesion_.login;
        // Compared ignoring case, so a login differing only in case is the session's own, and its
        // old password is required.
        const bool otro = login.compare(sesion_.login, Qt::CaseInsensitive) != 0;
        const bool administra = EsMiembro(QStringLiteral("Sis_AdministraUsuarios")) ||
                                EsMiembro(QStringLiteral("db_owner"));
        if (otro && !administra)
            throw ErrorBaseDatos(QStringLiteral("Se denegó el permiso para cambiar la contraseña "
                                                "del inicio de sesión '%1': se necesita la "
                                                "función Sis_AdministraUsuarios.")
                                     .arg(login));
        // An administrator may set another login's password without knowing the old one.
        if (!(otro && args[0].isNull()) && !VerificaClave(bd_, login, args[0].toString()))
            throw ErrorBaseDatos(QStringLiteral("La contraseña anterior (actual) no es correcta "
                                                "para el usuario. No se cambió la contraseña."));
        // The registry's own rule, also for a call that does not come from the window.
        if (const FallaClave falla = RevisaClaveNueva(args[1].toString());
            falla != FallaClave::Ninguna)
            throw ErrorBaseDatos(TextoFallaClave(falla) +
                                 QString::fromUtf8(" No se cambió la contraseña."));
        // Reached only after the caller's right, the old password and the rule all passed.
        CambiaClave(bd_, login, args[1].toString());
        return;
    }
    // Any other name is refused as unknown.
    throw ErrorBaseDatos(
        QStringLiteral("No se encontró el procedimiento almacenado '%1'.").arg(nombre));
}

// The caller's iteration count is stored with the row, so each login is checked with its own
// count.
void ServidorEmbebido::CreaLogin(QSqlDatabase bd, const QString& login, const QString& clave,
                                 int iteraciones) {
    const QByteArray sal = SalNueva();
    Ejecuta(
        bd,
        QStringLiteral("INSERT INTO SrvLogins (Login, Sal, Hash, Iteraciones) VALUES (?, ?, ?, ?)"),
        {login, sal, Deriva(clave, sal, iteraciones), iteraciones});
}

// Each change takes a new salt and kIteraciones, so an older count is replaced. Failure counts and
// locks are left as they are.
void ServidorEmbebido::CambiaClave(QSqlDatabase bd, const QString& login, const QString& clave) {
    const QByteArray sal = SalNueva();
    QSqlQuery q = Ejecuta(bd,
                          QStringLiteral("UPDATE SrvLogins SET Sal = ?, Hash = ?, Iteraciones = ? "
                                         "WHERE Login = ?"),
                          {sal, Deriva(clave, sal, kIteraciones), kIteraciones, login});
    // No row changed means the login is not in SrvLogins.
    if (q.numRowsAffected() != 1)
        throw ErrorBaseDatos(QStringLiteral("No existe el inicio de sesión '%1'.").arg(login));
}

// The role must exist. INSERT OR IGNORE makes a repeated assignment do nothing. The login itself
// is not looked up.
void ServidorEmbebido::AsignaRol(QSqlDatabase bd, const QString& login, const QString& rol) {
    QSqlQuery existe = Ejecuta(bd, QStringLiteral("SELECT 1 FROM SrvRoles WHERE Rol = ?"), {rol});
    if (!existe.next())
        throw ErrorBaseDatos(
            QStringLiteral("No existe la función de base de datos '%1'.").arg(rol));
    Ejecuta(bd, QStringLiteral("INSERT OR IGNORE INTO SrvMiembros (Rol, Login) VALUES (?, ?)"),
            {rol, login});
}

// Clears both the account's flag in Usuarios and the server's failure count and lock, as two
// separate statements.
void ServidorEmbebido::Desbloquea(QSqlDatabase bd, const QString& login) {
    Ejecuta(bd, QStringLiteral("UPDATE Usuarios SET Bloqueada = 0 WHERE IdUsuario = ?"), {login});
    Ejecuta(bd,
            QStringLiteral("UPDATE SrvLogins SET Fallos = 0, BloqueadaHasta = NULL WHERE "
                           "Login = ?"),
            {login});
}
