// The embedded server: logins and their passwords, locked accounts, roles, and the procedures
// LogEntrada;1 and sp_password, through the program's connection and query objects.
#include "apoyo/BaseDePrueba.h"
#include "apoyo/Principal.h"
#include "db/Conexion.h"
#include "db/Consulta.h"
#include "db/DialectoSqlite.h"
#include "db/Errores.h"
#include "db/Esquema.h"
#include "db/ServidorEmbebido.h"

namespace {
// Builds the connection string that every test here opens with. %1 takes the login and %2 the
// password, in that order, wherever they sit in the text. The database file named by Data Source
// is looked for in the Conexion's carpetaBase, which each test sets before calling Abre.
QString Cadena(const QString& usuario, const QString& clave) {
    return QStringLiteral("Provider=SQLOLEDB.1;Password=%2;Persist Security Info=False;User ID=%1;"
                          "Initial Catalog=Moravel;Data Source=Moravel.db;Workstation ID=PC-01")
        .arg(usuario, clave);
}
} // namespace

// Each test function, and each data row, builds its own BaseDePrueba, so logins, roles, locks and
// the entry log come from a fresh base every time.
class TstServidor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void inicioDeSesion_data() {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("error"); // empty: accepted
        // Login names match without regard to case. "ANA" opens the login created as "ana", and
        // the session then reports the stored spelling.
        QTest::newRow("correcto") << "ana"
                                  << "Clave-1"
                                  << "";
        QTest::newRow("login sin mayusculas") << "ANA"
                                              << "Clave-1"
                                              << "";
        // The password is compared exactly, so changing the case of a single letter makes it
        // wrong.
        QTest::newRow("clave equivocada")
            << "ana"
            << "clave-1" << QString::fromUtf8("Error de inicio de sesión del usuario 'ana'.");
        // An unknown login gets the same message as a wrong password, so the text never tells
        // which of the two failed.
        QTest::newRow("login desconocido")
            << "nadie"
            << "x" << QString::fromUtf8("Error de inicio de sesión del usuario 'nadie'.");
        // A locked account is refused even with its right password. Only this case adds the second
        // sentence.
        QTest::newRow("cuenta bloqueada")
            << "bloqueado"
            << "b"
            << QString::fromUtf8(
                   "Error de inicio de sesión del usuario 'bloqueado'. La cuenta está bloqueada.");
    }
    // Driven by the rows above. An empty error means Abre must succeed. Otherwise the exception
    // text must equal the row's error exactly, and the connection must stay closed.
    void inicioDeSesion() {
        QFETCH(QString, usuario);
        QFETCH(QString, clave);
        QFETCH(QString, error);
        BaseDePrueba base;
        base.Login(QStringLiteral("ana"), QStringLiteral("Clave-1"), QStringLiteral("SCZ"));
        base.Login(QStringLiteral("bloqueado"), QStringLiteral("b"), QStringLiteral("SCZ"));
        // The lock is set straight in Usuarios, not through the server, so the refusal shows the
        // server reading that column at sign-in.
        base.Sql(QStringLiteral("UPDATE Usuarios SET Bloqueada = 1 WHERE IdUsuario = 'bloqueado'"));
        Conexion c(QStringLiteral("s"));
        c.carpetaBase = base.Carpeta();
        try {
            c.Abre(Cadena(usuario, clave));
            // Reaching this line means Abre did not throw, which only the accepted rows allow.
            QVERIFY2(error.isEmpty(), "aceptado sin deber");
            QVERIFY(c.Abierta());
            // Compared with "ana" even for the "ANA" row.
            QCOMPARE(c.Servidor()->Sesion().login, QStringLiteral("ana"));
        } catch (const ErrorBaseDatos& e) {
            QCOMPARE(e.Texto(), error);
            QVERIFY(!c.Abierta());
        }
        // The hash is salted: the same password of two logins gives two different hashes.
        base.Login(QStringLiteral("otra"), QStringLiteral("Clave-1"), QString());
        // Two distinct hashes for one password show a per-login salt; equal hashes would give a
        // count of 1.
        QVERIFY(base.Valor(QStringLiteral("SELECT COUNT(DISTINCT Hash) FROM SrvLogins WHERE Login "
                                          "IN ('ana', 'otra')"))
                    .toInt() == 2);
        // No stored hash contains the password's text, so the password is never kept as written.
        QVERIFY(base.Valor(QStringLiteral("SELECT COUNT(*) FROM SrvLogins WHERE Hash LIKE "
                                          "'%Clave%'"))
                    .toInt() == 0);
    }

    // Two ways a folder can fail: no Moravel.db at all, and a file of that name that is not a
    // database. Each must raise ErrorBaseDatos with its own message, and the same Conexion is
    // reused after the first failure.
    void archivosQueNoSonBases() {
        QTemporaryDir carpeta;
        Conexion c(QStringLiteral("a"));
        c.carpetaBase = carpeta.path();
        try {
            c.Abre(Cadena(QStringLiteral("a"), QStringLiteral("b")));
            QFAIL("sin error");
        } catch (const ErrorBaseDatos& e) {
            QVERIFY2(e.Texto().startsWith(QStringLiteral("No existe la base de datos ")),
                     qPrintable(e.Texto()));
        }
        // 4096 bytes of 'x' give a file that exists but is not a database, so the second Abre must
        // fail on the content, not on a missing file.
        QFile basura(carpeta.filePath(QStringLiteral("Moravel.db")));
        basura.open(QIODevice::WriteOnly);
        basura.write(QByteArray(4096, 'x'));
        basura.close();
        try {
            c.Abre(Cadena(QStringLiteral("a"), QStringLiteral("b")));
            QFAIL("sin error");
        } catch (const ErrorBaseDatos& e) {
            QVERIFY2(e.Texto().contains(QStringLiteral("no es una base de datos del registro")),
                     qPrintable(e.Texto()));
        }
        // After both failures the connection must not count as open.
        QVERIFY(!c.Abierta());
    }

    // LogEntrada;1 writes login, workstation and time; sp_password checks the old password.
    void procedimientos() {
        // The login is created as "Ana" and opened as "ana"; the log then records "Ana", the
        // registry's spelling.
        BaseDePrueba base;
        base.Login(QStringLiteral("Ana"), QStringLiteral("vieja"), QStringLiteral("SCZ"));
        Conexion c(QStringLiteral("p"));
        c.carpetaBase = base.Carpeta();
        // The workstation name set on the Conexion matches the string's Workstation ID, and the
        // log row must carry PC-01.
        c.estacion = QStringLiteral("PC-01");
        c.Abre(Cadena(QStringLiteral("ana"), QStringLiteral("vieja")));
        // Taken one second early, so a log time stored without fractions of a second still
        // compares as not before the call.
        const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
        Consulta log({QStringLiteral("EXEC LogEntrada;1")}, &c);
        log.Ejecuta();
        // The log is the server's: written through the procedure, read by the administrator.
        QCOMPARE(base.Valor(QStringLiteral("SELECT COUNT(*) FROM LogEntradas")).toInt(), 1);
        QCOMPARE(base.Valor(QStringLiteral("SELECT Login FROM LogEntradas")).toString(),
                 QStringLiteral("Ana"));
        QCOMPARE(base.Valor(QStringLiteral("SELECT Estacion FROM LogEntradas")).toString(),
                 QStringLiteral("PC-01"));
        QVERIFY(FechaDeTexto(base.Valor(QStringLiteral("SELECT FechaEntrada FROM LogEntradas"))
                                 .toString()) >= antes);

        // The named parameters :Vieja and :Nueva are bound by Texto, each with a length limit of
        // 128.
        Consulta clave({QStringLiteral("EXEC sp_password :Vieja, :Nueva")}, &c);
        clave.Texto(QStringLiteral("Vieja"), QStringLiteral("equivocada"), 128);
        clave.Texto(QStringLiteral("Nueva"), QStringLiteral("nueva"), 128);
        // The first call only proves that it throws; the second call repeats it to read the exact
        // message.
        QVERIFY_THROWS_EXCEPTION(ErrorBaseDatos, clave.Ejecuta());
        try {
            clave.Ejecuta();
        } catch (const ErrorBaseDatos& e) {
            QCOMPARE(e.Texto(), QString::fromUtf8("La contraseña anterior (actual) no es correcta "
                                                  "para el usuario. No se cambió la contraseña."));
        }
        // A new password the registry's rule refuses is refused by the procedure too, however
        // it is called; the old one still opens.
        clave.Texto(QStringLiteral("Vieja"), QStringLiteral("vieja"), 128);
        // An empty text, four letters and five digits. Vieja is bound to the correct old password,
        // so only the new one can be the cause, and each must be refused with the sentence that
        // nothing was changed.
        for (const QString& mala : {QString(), QStringLiteral("abcd"), QStringLiteral("48213")}) {
            clave.Texto(QStringLiteral("Nueva"), mala, 128);
            try {
                clave.Ejecuta();
                QFAIL(qPrintable(QStringLiteral("aceptada: ") + mala));
            } catch (const ErrorBaseDatos& e) {
                QVERIFY2(e.Texto().endsWith(QString::fromUtf8("No se cambió la contraseña.")),
                         qPrintable(e.Texto()));
            }
        }
        clave.Texto(QStringLiteral("Nueva"), QStringLiteral("nueva"), 128);
        // Now the change goes through. The opens below confirm it: the old password is refused and
        // the new one opens.
        clave.Ejecuta();
        c.Cierra();
        QVERIFY_THROWS_EXCEPTION(ErrorBaseDatos,
                                 c.Abre(Cadena(QStringLiteral("ana"), QStringLiteral("vieja"))));
        c.Abre(Cadena(QStringLiteral("ana"), QStringLiteral("nueva")));
        QVERIFY(c.Abierta());
    }

    // The grants are the database's: what each login may do through the program's own query
    // layer, whatever the menus show. A refusal is the server's "Se denegó el permiso ...".
    void permisos_data() {
        // Each row pairs a statement with the logins allowed to run it; every login not listed
        // must get a refusal.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("permitidos");
        // The five logins that permisos creates; "nadie" has no role at all.
        const QStringList todos{"nadie", "operador", "ciclos", "administra", "duena"};
        QTest::newRow("geografía") << "SELECT * FROM Provincias" << todos;
        QTest::newRow("perfil propio")
            << "SELECT * FROM Usuarios WHERE IdUsuario = SUSER_SNAME()" << todos;
        QTest::newRow("guías") << "SELECT COUNT(*) FROM Guias"
                               << QStringList{"operador", "ciclos", "duena"};
        QTest::newRow("certificados") << "SELECT NombreCabana FROM Vacunaciones"
                                      << QStringList{"operador", "ciclos", "duena"};
        // WHERE NroGuia = -1 matches no row, so allowed statements change no data and the test
        // sees only the permission check.
        QTest::newRow("editar guías") << "UPDATE Guias SET NroTalonario = 1 WHERE NroGuia = -1"
                                      << QStringList{"operador", "duena"};
        QTest::newRow("borrar guías")
            << "DELETE FROM Guias WHERE NroGuia = -1" << QStringList{"duena"};
        QTest::newRow("escribir certificados")
            << "DELETE FROM Vacunaciones WHERE CertificadoNro = -1"
            << QStringList{"ciclos", "duena"};
        QTest::newRow("registro de impresiones")
            << "SELECT * FROM Impresiones" << QStringList{"duena"};
        QTest::newRow("vencimiento de la clave propia")
            << "UPDATE Usuarios SET NuevoPassword = CAST(GETDATE() AS INT)+30 WHERE IdUsuario = "
               "SUSER_SNAME()"
            << todos;
        QTest::newRow("bloquear a otro")
            << "UPDATE Usuarios SET Bloqueada = 1 WHERE IdUsuario = 'otro'"
            << QStringList{"administra", "duena"};
        QTest::newRow("cambiar su departamento")
            << "UPDATE Usuarios SET IdDistrital = 'BEN' WHERE IdUsuario = SUSER_SNAME()"
            << QStringList{"administra", "duena"};
        // No login may add a role membership through this layer, not even the db_owner holder.
        QTest::newRow("darse una función")
            << "INSERT INTO SrvMiembros VALUES ('db_owner', SUSER_SNAME())" << QStringList();
        // The hashes stay unreadable to every login, db_owner included.
        QTest::newRow("leer las claves") << "SELECT Hash FROM SrvLogins" << QStringList();
        QTest::newRow("registro de entradas")
            << "SELECT * FROM LogEntradas" << QStringList{"duena"};
        // Attaching another file and creating a permanent table are refused to everyone, while a
        // temporary table of one's own is allowed to everyone.
        QTest::newRow("unir otra base") << "ATTACH DATABASE 'otra.db' AS otra" << QStringList();
        QTest::newRow("crear una tabla") << "CREATE TABLE T (A INT)" << QStringList();
        QTest::newRow("tabla temporal propia") << "CREATE TEMP TABLE Mia (A INT)" << todos;
    }
    void permisos() {
        QFETCH(QString, sql);
        QFETCH(QStringList, permitidos);
        BaseDePrueba base;
        // Each login with the roles it gets. The names are Latin-1 literals, turned into QString
        // where used.
        const std::pair<const char*, QStringList> logins[] = {
            {"nadie", {}},
            {"operador", {QStringLiteral("PSi_GMA_Escribe")}},
            {"ciclos", {QStringLiteral("PSi_Ciclos_Escribe")}},
            {"administra", {QStringLiteral("Sis_AdministraUsuarios")}},
            {"duena", {QStringLiteral("db_owner")}}};
        for (const auto& [login, roles] : logins)
            base.Login(QString::fromLatin1(login), QStringLiteral("x"), QStringLiteral("SCZ"),
                       roles);
        // "otro" has no role and exists only as the target of the "bloquear a otro" row.
        base.Login(QStringLiteral("otro"), QStringLiteral("x"), QStringLiteral("SCZ"));
        // Every login opens its own connection and runs the row's statement once. An error is
        // collected instead of failing the test, so allowed and refused cases are checked the same
        // way.
        for (const auto& [nombre, roles] : logins) {
            const QString login = QString::fromLatin1(nombre);
            Conexion c(QStringLiteral("permisos-") + login);
            c.carpetaBase = base.Carpeta();
            c.Abre(Cadena(login, QStringLiteral("x")));
            Consulta q({sql}, &c);
            QString error;
            try {
                q.Ejecuta();
            } catch (const ErrorBaseDatos& e) {
                error = e.Texto();
            }
            const bool permitido = permitidos.contains(login);
            // The condition works both ways: an allowed login must get no error, and a refused one
            // must get one.
            QVERIFY2(error.isEmpty() == permitido, qPrintable(login + QLatin1String(": ") + error));
            if (!permitido)
                QVERIFY2(error.startsWith(QString::fromUtf8("Se denegó el permiso")),
                         qPrintable(error));
        }
        // After all five logins ran the "darse una función" row, db_owner still has one member,
        // duena's, so no refused INSERT left a row behind.
        QCOMPARE(base.Valor(QStringLiteral("SELECT COUNT(*) FROM SrvMiembros WHERE Rol = "
                                           "'db_owner'"))
                     .toInt(),
                 1);
    }

    // An unknown login costs the same work as a wrong password; new hashes take at least
    // 600,000 iterations; five failures in a row lock the login for 15 minutes, even for the
    // right password, until the time is over or the administrator lifts it.
    void endurecimiento() {
        // Writes a login straight into the file through Qt's SQLite driver, so its hash is made by
        // ServidorEmbebido::CreaLogin.
        BaseDePrueba base;
        {
            // The inner block ends bd's scope before removeDatabase; Qt expects no QSqlDatabase
            // handle of that name to remain when it is removed.
            QSqlDatabase bd =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("endurece"));
            bd.setDatabaseName(base.Ruta());
            QVERIFY(bd.open());
            Esquema::PreparaConexion(bd);
            ServidorEmbebido::CreaLogin(bd, QStringLiteral("lenta"), QStringLiteral("buena"));
            bd.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("endurece"));
        QVERIFY(ServidorEmbebido::kIteraciones >= 600000);
        // The stored count must equal the constant, so a new hash uses exactly kIteraciones.
        QCOMPARE(base.Valor(QStringLiteral("SELECT Iteraciones FROM SrvLogins WHERE Login = "
                                           "'lenta'"))
                     .toInt(),
                 ServidorEmbebido::kIteraciones);
        // Reused for every attempt the lambda below makes; carpetaBase points at the test base.
        Conexion c(QStringLiteral("endurece"));
        c.carpetaBase = base.Carpeta();
        // The iterations a refused sign-in computed (-1 when it was not refused).
        auto trabajo = [&](const QString& login, const QString& clave) -> qint64 {
            const qint64 antes = ServidorEmbebido::IteracionesCalculadas();
            try {
                c.Abre(Cadena(login, clave));
            } catch (const ErrorBaseDatos&) {
                return ServidorEmbebido::IteracionesCalculadas() - antes;
            }
            return -1;
        };
        // An unknown login has no stored hash, yet its refusal still computes kIteraciones. That
        // is the same work as a wrong password for "lenta", so the work done does not show which
        // logins exist.
        QCOMPARE(trabajo(QStringLiteral("desconocida"), QStringLiteral("x")),
                 qint64(ServidorEmbebido::kIteraciones));
        QCOMPARE(trabajo(QStringLiteral("lenta"), QStringLiteral("mala")),
                 qint64(ServidorEmbebido::kIteraciones));

        // Each wrong try for ana costs 1000 iterations, as the checks below require, while lenta's
        // cost kIteraciones. The work follows the stored hash's own count.
        base.Login(QStringLiteral("ana"), QStringLiteral("buena"), QStringLiteral("SCZ"));
        // One failure short of the limit. With kFallosParaBloqueo at 5, that is four failures, and
        // the success on the next line resets the count.
        for (int i = 1; i < ServidorEmbebido::kFallosParaBloqueo; ++i)
            QCOMPARE(trabajo(QStringLiteral("ana"), QStringLiteral("mala")), 1000);
        c.Abre(Cadena(QStringLiteral("ana"), QStringLiteral("buena"))); // the count starts again
        // Now the full number of failures in a row. With 5, the fifth one sets the lock.
        for (int i = 0; i < ServidorEmbebido::kFallosParaBloqueo; ++i)
            QCOMPARE(trabajo(QStringLiteral("ana"), QStringLiteral("mala")), 1000);
        try {
            // The right password is refused while the lock lasts.
            c.Abre(Cadena(QStringLiteral("ana"), QStringLiteral("buena")));
            QFAIL("no bloqueado");
        } catch (const ErrorBaseDatos& e) {
            QVERIFY2(e.Texto().contains(QStringLiteral("bloqueado hasta las")),
                     qPrintable(e.Texto()));
        }
        const QDateTime hasta = FechaDeTexto(
            base.Valor(QStringLiteral("SELECT BloqueadaHasta FROM SrvLogins WHERE Login = 'ana'"))
                .toString());
        // BloqueadaHasta must be about 15 minutes (900 s) from now, within 60 s of slack.
        QVERIFY(qAbs(QDateTime::currentDateTime().secsTo(hasta) - 15 * 60) < 60);
        // The time over, the right password opens again.
        base.Sql(QStringLiteral("UPDATE SrvLogins SET BloqueadaHasta = '2020-01-01' WHERE Login "
                                "= 'ana'"));
        // With the lock time in the past, the right password opens again without an administrator.
        c.Abre(Cadena(QStringLiteral("ana"), QStringLiteral("buena")));
        QVERIFY(c.Abierta());
    }

    // sp_password for another login needs the user administrators' role; they may set it
    // without the old one.
    void claveDeOtro() {
        // ana has no role, jefe holds Sis_AdministraUsuarios, and luis is the login whose password
        // is changed.
        BaseDePrueba base;
        base.Login(QStringLiteral("ana"), QStringLiteral("a"), QStringLiteral("SCZ"));
        base.Login(QStringLiteral("jefe"), QStringLiteral("j"), QStringLiteral("SCZ"),
                   {QStringLiteral("Sis_AdministraUsuarios")});
        base.Login(QStringLiteral("luis"), QStringLiteral("l"), QStringLiteral("SCZ"));
        // Opens as quien and calls sp_password on luis, with the old password sent as a typed
        // NULL.
        auto cambia = [&](const QString& quien, const QString& clave) {
            Conexion c(QStringLiteral("clave-") + quien);
            c.carpetaBase = base.Carpeta();
            c.Abre(Cadena(quien, clave));
            Consulta q({QStringLiteral("EXEC sp_password :Vieja, :Nueva, :Login")}, &c);
            q.Nulo(QStringLiteral("Vieja"), TipoParametro::Texto);
            q.Texto(QStringLiteral("Nueva"), QStringLiteral("nueva-de-luis"), 128);
            q.Texto(QStringLiteral("Login"), QStringLiteral("luis"), 128);
            q.Ejecuta();
        };
        try {
            cambia(QStringLiteral("ana"), QStringLiteral("a"));
            QFAIL("cambiada");
        } catch (const ErrorBaseDatos& e) {
            // The refusal names the role that would have allowed the change.
            QVERIFY2(e.Texto().contains(QStringLiteral("Sis_AdministraUsuarios")),
                     qPrintable(e.Texto()));
        }
        // luis's hash keeps a count below kIteraciones, so the refused call rewrote nothing.
        QVERIFY(base.Valor(QStringLiteral("SELECT Iteraciones FROM SrvLogins WHERE Login = 'luis'"))
                    .toInt() < ServidorEmbebido::kIteraciones);
        // jefe succeeds without knowing luis's old password.
        cambia(QStringLiteral("jefe"), QStringLiteral("j"));
        Conexion c(QStringLiteral("luis"));
        c.carpetaBase = base.Carpeta();
        c.Abre(Cadena(QStringLiteral("luis"), QStringLiteral("nueva-de-luis")));
        QVERIFY(c.Abierta());
    }

    // A text longer than its parameter is refused with a clear message, never cut silently.
    void textoDemasiadoLargo() {
        // "SCZ-1234567" is 11 characters against a limit of 10. The refusal must come at Abre,
        // with both the value and the limit in its message.
        BaseDePrueba base;
        base.Login(QStringLiteral("ana"), QStringLiteral("x"), QStringLiteral("SCZ"));
        Conexion c(QStringLiteral("t"));
        c.carpetaBase = base.Carpeta();
        c.Abre(Cadena(QStringLiteral("ana"), QStringLiteral("x")));
        Consulta q({QStringLiteral("SELECT :Ref AS R")}, &c);
        q.Texto(QStringLiteral("Ref"), QStringLiteral("SCZ-1234567"), 10);
        try {
            q.Abre();
            QFAIL("sin error");
        } catch (const ErrorBaseDatos& e) {
            QCOMPARE(e.Texto(), QString::fromUtf8("El valor del parámetro Ref (\"SCZ-1234567\") "
                                                  "excede los 10 caracteres permitidos."));
        }
    }
};

TARVELION_PRUEBA_MAIN(TstServidor)
#include "tst_servidor.moc"
