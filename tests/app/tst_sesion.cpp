// The session start of the data module: connection string, login prompt, profile and rights,
// refusal of unregistered logins, entry log, print log, and the failure paths.
#include "apoyo/BaseDePrueba.h"
#include "apoyo/Grabadora.h"
#include "apoyo/Principal.h"
#include "app/Arranque.h"
#include "app/TfIngreso.h"
#include "app/TfPrinc.h"
#include "common/Utilidades.h"
#include "db/Conexion.h"
#include "db/Consulta.h"
#include "db/Errores.h"
#include "sesion/Configuracion.h"
#include "sesion/Globales.h"
#include "sesion/TdmDatos.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <latch>
#include <thread>

namespace {
// True when any of the six rights the session profile sets is on; the failure paths use it to
// check that a failed or cancelled start leaves the session with no right at all.
bool AlgunDerecho() {
    return Sis_AdministraUsuarios || Sis_RespondeForo || PSi_Ciclos_Escribe || PSi_GMA_Escribe ||
           PSi_GMA_MiraOtras || PSi_GMA_Elimina;
}
} // namespace

// Each test builds its own BaseDePrueba and reads the session's global variables after the start,
// so the globals have to be reset between tests.
class TstSesion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs init before every test function, so each test starts from an empty profile
    // whatever the previous test left behind.
    void init() {
        LimpiaPerfil();
        // usuarioNoRegistrado sets this flag and perfilYDerechos expects it false, so it is
        // cleared before each test.
        TerminacionSolicitada = false;
        // Handlers installed elsewhere capture a test's locals by reference; an empty handler
        // keeps a dialog in a later test from calling into a finished test's frame.
        Ventanas::InstalaManejador({});
    }

    void cifradoDeDireccion_data() {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("salida");
        QTest::newRow("digitos") << "3456789012"
                                 << "9876543012";
        QTest::newRow("vuelta") << "9876543012"
                                << "3456789012";
        QTest::newRow("con puntos") << "192.168.10.45"
                                    << "132.164.10.87";
        QTest::newRow("vacio") << ""
                               << "";
        QTest::newRow("letras") << "servidor-3"
                                << "servidor-9";
    }
    void cifradoDeDireccion() {
        QFETCH(QString, entrada);
        QFETCH(QString, salida);
        QCOMPARE(DecryptIP(entrada), salida);
        // Checks that EncryptIP undoes DecryptIP for every row, so a value scrambled into the INI
        // reads back exactly as written.
        QCOMPARE(EncryptIP(DecryptIP(entrada)), entrada);
    }

    void cadenaDeConexion() {
        TdmDatos datos;
        Password = QStringLiteral("p4ss");
        Usuario = QStringLiteral("jperez");
        BaseDatos = QStringLiteral("Moravel");
        Servidor = QStringLiteral("132.164.10.87");
        Dialogo = false;
        // The string is built from the globals set above at the moment of this call, not when the
        // module is constructed.
        datos.MORAVELBeforeConnect();
        // The Workstation ID comes from NombreComputadora, so the expected text matches on any
        // machine.
        QCOMPARE(datos.CadenaConexion(),
                 QStringLiteral("Provider=SQLOLEDB.1;Password=p4ss;Persist Security Info=False;"
                                "User ID=jperez;Initial Catalog=Moravel;Data Source=192.168.10.45;"
                                "Use Procedure for Prepare=1;Auto Translate=True;Packet Size=4096;"
                                "Workstation ID=") +
                     NombreComputadora() +
                     QStringLiteral(";Use Encryption for Data=False;Tag with column collation "
                                    "when possible=False"));
        QVERIFY(!datos.MORAVEL().pideLogin);
        // Same module, rebuilt with Dialogo on; only pideLogin is checked to follow the flag.
        Dialogo = true;
        datos.MORAVELBeforeConnect();
        QVERIFY(datos.MORAVEL().pideLogin);
    }

    // The base user name is the login lowercased ("Supervisor" gives "supervisor"), and each role
    // named in the row turns on the right of the same name.
    void perfilYDerechos_data() {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QStringList>("roles");
        QTest::addColumn<QString>("usuarioBase");
        // The bools must stay in the same order as the list compared in perfilYDerechos.
        QTest::addColumn<QList<bool>>("derechos"); // admin, foro, ciclos, gma, otras, elimina
        QTest::newRow("operador") << "operador"
                                  << QStringList{"PSi_Ciclos_Escribe", "PSi_GMA_Escribe"}
                                  << "operador"
                                  << QList<bool>{false, false, true, true, false, false};
        QTest::newRow("supervisor con mayusculas")
            << "Supervisor"
            << QStringList{"PSi_GMA_Escribe", "PSi_GMA_MiraOtras", "PSi_GMA_Elimina"}
            << "supervisor" << QList<bool>{false, false, false, true, true, true};
        QTest::newRow("administrador")
            << "admin" << QStringList{"Sis_AdministraUsuarios", "Sis_RespondeForo"} << "admin"
            << QList<bool>{true, true, false, false, false, false};
        QTest::newRow("sin roles") << "lector" << QStringList{} << "lector"
                                   << QList<bool>{false, false, false, false, false, false};
    }
    void perfilYDerechos() {
        QFETCH(QString, login);
        QFETCH(QStringList, roles);
        QFETCH(QString, usuarioBase);
        QFETCH(QList<bool>, derechos);
        // Collects the message boxes the start raises, so a test can require none, or exactly the
        // ones it expects.
        GrabadoraInstalada grabadora;
        BaseDePrueba base;
        base.Login(login, QStringLiteral("clave"), QStringLiteral("BEN"), roles);
        base.Configura(login, QStringLiteral("clave"));
        // Runs the whole start: connection, profile, rights and entry log.
        auto modulo = Arranque::CreaModuloDatos();
        // On failure, the recorded texts are joined into the message, so an unexpected box shows
        // up in the test output.
        QVERIFY2(grabadora->cajas.isEmpty(), qPrintable(grabadora->Textos().join('|')));
        QCOMPARE(UsuarioBase, usuarioBase);
        QCOMPARE(NombreBase, QStringLiteral("Moravel"));
        QCOMPARE(IdDistrital, QStringLiteral("BEN"));
        QCOMPARE(Paterno, QStringLiteral("PEREZ"));
        QCOMPARE(Nombres, QStringLiteral("ANA"));
        QCOMPARE(Localidad, QStringLiteral("CENTRO"));
        QCOMPARE((QList<bool>{Sis_AdministraUsuarios, Sis_RespondeForo, PSi_Ciclos_Escribe,
                              PSi_GMA_Escribe, PSi_GMA_MiraOtras, PSi_GMA_Elimina}),
                 derechos);
        QVERIFY(!TerminacionSolicitada);
        // An ordinary login writes exactly one entry row.
        QCOMPARE(base.Valor(QStringLiteral("SELECT COUNT(*) FROM LogEntradas")).toInt(), 1);
    }

    // A password as written in the INI reaches the embedded server whole: ";" inside it, the
    // INI's double quotes taken off, a quote of its own kept.
    void claveEnElIni_data() {
        QTest::addColumn<QString>("escrita");
        QTest::addColumn<QString>("clave");
        QTest::newRow("punto y coma") << "a;b"
                                      << "a;b";
        // Double quotes around the whole value are removed, and the ";" inside them stays part of
        // the password.
        QTest::newRow("entre comillas") << "\"Clave 1;x\""
                                        << "Clave 1;x";
        QTest::newRow("comilla propia") << "x\"y;z"
                                        << "x\"y;z";
        // Single quotes are not removed; they belong to the password.
        QTest::newRow("comillas simples") << "'q;r'"
                                          << "'q;r'";
        // A trailing space inside the quotes is kept.
        QTest::newRow("espacio final entre comillas") << "\"abc \""
                                                      << "abc ";
    }
    void claveEnElIni() {
        QFETCH(QString, escrita);
        QFETCH(QString, clave);
        GrabadoraInstalada grabadora;
        BaseDePrueba base;
        // The server gets the plain password while the INI holds the written form; any difference
        // in how the INI is read makes the login fail, and a box shows up at the next check.
        base.Login(QStringLiteral("ana"), clave, QStringLiteral("BEN"));
        base.Configura(QStringLiteral("ana"), escrita);
        auto modulo = Arranque::CreaModuloDatos();
        QVERIFY2(grabadora->cajas.isEmpty(), qPrintable(grabadora->Textos().join('|')));
        QCOMPARE(Password, clave);
        QCOMPARE(UsuarioBase, QStringLiteral("ana"));
    }

    // Keys come back upper-cased and trimmed ("User ID = u" is found under "USER ID"), while the
    // value keeps its leading space.
    void partesDeLaCadena_data() {
        QTest::addColumn<QString>("cadena");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("usuario");
        QTest::newRow("simple") << "Password=p;User ID=u"
                                << "p"
                                << "u";
        // Inside double quotes a doubled quote reads as one, so "a;""b" gives a;"b.
        QTest::newRow("dobles") << "Password=\"a;\"\"b\";User ID=u"
                                << "a;\"b"
                                << "u";
        QTest::newRow("simples") << "Password='a;b';User ID = u"
                                 << "a;b"
                                 << " u";
        // A key with nothing after "=" at the end of the string still appears, with an empty
        // value.
        QTest::newRow("vacia al final") << "User ID=u;Password="
                                        << ""
                                        << "u";
    }
    void partesDeLaCadena() {
        QFETCH(QString, cadena);
        // Partes is read with at(), so both keys have to be present in every row.
        const auto partes = Conexion::Partes(cadena);
        QTEST(partes.at(QStringLiteral("PASSWORD")), "clave");
        QTEST(partes.at(QStringLiteral("USER ID")), "usuario");
        // What the connection string writes, its parts read back.
        for (const QString& v : {QStringLiteral("a;b"), QStringLiteral("\"x\""),
                                 QStringLiteral(" y "), QStringLiteral("plain")})
            QCOMPARE(Conexion::Partes(QStringLiteral("Password=") + Conexion::ValorCadena(v) +
                                      QStringLiteral(";X=1"))
                         .at(QStringLiteral("PASSWORD")),
                     v);
    }

    // The login prompt: the connection's name, the user name filled in, an empty password;
    // cancelling fails the connection with an error and leaves every right false.
    void dialogoDeIngreso() {
        // The INI is given a wrong password below, so a successful start proves the password typed
        // into the prompt was the one used.
        GrabadoraInstalada grabadora;
        BaseDePrueba base;
        base.Login(QStringLiteral("operador"), QStringLiteral("secreta"), QStringLiteral("SCZ"),
                   {QStringLiteral("PSi_GMA_Escribe")});
        base.Configura(QStringLiteral("operador"), QStringLiteral("no-es-esta"), 1);
        QString visto;
        Ventanas::InstalaManejador([&](QDialog& d) {
            auto& ingreso = dynamic_cast<TfIngreso&>(d);
            // Records the connection name, the user field and the password field as one string;
            // the expected "MORAVEL|operador|" means the password field starts empty.
            visto = ingreso.lBaseDatos->text() + QLatin1Char('|') + ingreso.eUsuario->text() +
                    QLatin1Char('|') + ingreso.eClave->text();
            // Types the server's real password before accepting.
            ingreso.eClave->setText(QStringLiteral("secreta"));
            return int(QDialog::Accepted);
        });
        auto modulo = Arranque::CreaModuloDatos();
        QCOMPARE(visto, QStringLiteral("MORAVEL|operador|"));
        QVERIFY(grabadora->cajas.isEmpty());
        QVERIFY(PSi_GMA_Escribe);

        // Drops the first module and clears its profile, so the rights it granted cannot hide the
        // cancelled case.
        modulo.reset();
        LimpiaPerfil();
        Ventanas::InstalaManejador([](QDialog&) { return int(QDialog::Rejected); });
        modulo = Arranque::CreaModuloDatos();
        // Cancelling produces exactly one box, with this text.
        QCOMPARE(grabadora->Textos(),
                 QStringList{QString::fromUtf8("Se canceló la conexión con la base de datos.")});
        QVERIFY(UsuarioBase.isEmpty());
        QVERIFY(!AlgunDerecho());
    }

    // A login the registry does not know: the refusal, the end of the application requested,
    // and the remaining steps (the entry log) still run.
    void usuarioNoRegistrado() {
        GrabadoraInstalada grabadora;
        BaseDePrueba base;
        // The login is given no district.
        base.Login(QStringLiteral("intruso"), QStringLiteral("x"), QString());
        base.Configura(QStringLiteral("intruso"), QStringLiteral("x"));
        auto modulo = Arranque::CreaModuloDatos();
        // The refusal is the only box: one error with this title and text.
        QCOMPARE(grabadora->cajas.size(), 1);
        QCOMPARE(grabadora->cajas[0].titulo, QStringLiteral("Acceso del usuario"));
        QCOMPARE(grabadora->cajas[0].icono, Mensajes::Icono::Error);
        QCOMPARE(grabadora->cajas[0].texto,
                 QStringLiteral("No se encuentra ese usuario registrado\no no pertenece a Dadudoz "
                                "Urever !\npor favor verifique"));
        // Ending the application is only requested, so the start carries on and the entry log
        // below is still written once.
        QVERIFY(TerminacionSolicitada);
        QVERIFY(UsuarioBase.isEmpty());
        QCOMPARE(base.Valor(QStringLiteral("SELECT COUNT(*) FROM LogEntradas")).toInt(), 1);
    }

    // The developer's account is kept out of the entry log.
    void cuentaDelDesarrolladorSinRegistro() {
        GrabadoraInstalada grabadora;
        BaseDePrueba base;
        base.Login(QString::fromLatin1(kCuentaDesarrollador), QStringLiteral("x"),
                   QStringLiteral("LPZ"));
        base.Configura(QString::fromLatin1(kCuentaDesarrollador), QStringLiteral("x"));
        auto modulo = Arranque::CreaModuloDatos();
        QVERIFY(grabadora->cajas.isEmpty());
        QCOMPARE(UsuarioBase, QString::fromLatin1(kCuentaDesarrollador));
        // The developer's account gets in normally, but no entry row is written.
        QCOMPARE(base.Valor(QStringLiteral("SELECT COUNT(*) FROM LogEntradas")).toInt(), 0);
        // Any event other than the entry writes nothing either.
        modulo->RegistraLogs(QStringLiteral("SALIDA"));
        QCOMPARE(base.Valor(QStringLiteral("SELECT COUNT(*) FROM LogEntradas")).toInt(), 0);
    }

    // ConsejoCarpeta returns an advice text, or an empty one when the folder is accepted; case
    // does not matter ("mezcla"), but "C:\MORAVEL\" with its trailing backslash is not accepted,
    // unlike "C:\MORAVEL".
    void consejoDeCarpeta_data() {
        QTest::addColumn<QString>("carpeta");
        QTest::addColumn<bool>("consejo");
        QTest::newRow("tarvelion") << "C:\\MORAVEL\\TARVELION" << false;
        QTest::newRow("mezcla") << "c:\\Moravel\\Tarvelion" << false;
        QTest::newRow("moravel") << "C:\\MORAVEL" << false;
        QTest::newRow("barra final") << "C:\\MORAVEL\\" << true;
        QTest::newRow("otra") << "D:\\Programas\\Tarvelion" << true;
    }
    void consejoDeCarpeta() {
        QFETCH(QString, carpeta);
        QFETCH(bool, consejo);
        const QString texto = ConsejoCarpeta(carpeta);
        QCOMPARE(!texto.isEmpty(), consejo);
        // The advice starts with the folder upper-cased, followed by a line break.
        if (consejo)
            QVERIFY(texto.startsWith(QStringLiteral("Ud. ha instalado el sistema TELMARO en la "
                                                    "carpeta ") +
                                     carpeta.toUpper() + QLatin1Char('\n')));
    }

    // The print log row: random key, the server's login and time, the form number.
    void registroDeImpresion() {
        // The login is registered as "Operador" while the INI writes "operador"; ImpresoPor later
        // expects "Operador", the login as the server has it.
        GrabadoraInstalada grabadora;
        BaseDePrueba base;
        base.Login(QStringLiteral("Operador"), QStringLiteral("x"), QStringLiteral("SCZ"),
                   {QStringLiteral("PSi_GMA_Escribe")});
        base.Configura(QStringLiteral("operador"), QStringLiteral("x"));
        auto modulo = Arranque::CreaModuloDatos();
        // A global that InsertaTablaImpresiones reads for NroFormulario, checked at 561.
        NumeroFormulario = 4711;
        // The log is written by the printing official and read by the administrator only.
        Conexion administrador(QStringLiteral("administrador"));
        administrador.AbreConfiable(base.Ruta(), QStringLiteral("admin"), QStringLiteral("PC"),
                                    QStringLiteral("Moravel"));
        // One second back, so a time stored with whole seconds still compares as not earlier than
        // the start of the insert.
        const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
        modulo->InsertaTablaImpresiones(QStringLiteral("CGMA"), QStringLiteral("SCZ-1234"),
                                        QString::fromUtf8("ESTANCIA LA CAÑADA"));
        Consulta q({QStringLiteral("SELECT * FROM Impresiones")}, &administrador);
        q.Abre();
        QCOMPARE(q.Registros(), 1);
        // The key is ten characters, digits and capital letters only.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-Z]{10}$"))
                    .match(q.TextoCampo(QStringLiteral("IdImpresion")))
                    .hasMatch());
        QCOMPARE(q.TextoCampo(QStringLiteral("ImpresoPor")), QStringLiteral("Operador"));
        QCOMPARE(q.TextoCampo(QStringLiteral("TipoDocumento")), QStringLiteral("CGMA"));
        QCOMPARE(q.TextoCampo(QStringLiteral("Solicitud")), QStringLiteral("SCZ-1234"));
        QVERIFY(q.FechaCampo(QStringLiteral("FechaImpresion")) >= antes);
        QCOMPARE(q.EnteroCampo(QStringLiteral("NroFormulario")), 4711);
        QCOMPARE(q.TextoCampo(QStringLiteral("Empresa")), QString::fromUtf8("ESTANCIA LA CAÑADA"));
        // A reference longer than the log keeps is an error, never a silently cut row.
        QVERIFY_THROWS_EXCEPTION(ErrorBaseDatos,
                                 modulo->InsertaTablaImpresiones(QStringLiteral("CGMA"),
                                                                 QStringLiteral("SCZ-12345678"),
                                                                 QStringLiteral("X")));
        // The rejected insert left no row behind.
        QCOMPARE(base.Valor(QStringLiteral("SELECT COUNT(*) FROM Impresiones")).toInt(), 1);
        // The module still answers queries after the exception.
        QCOMPARE(modulo->qGestion(), QDate::currentDate().year());

        // The main window can be built after this start, and its caption uses the full title.
        TfPrinc principal;
        QCOMPARE(principal.windowTitle(),
                 QStringLiteral("GRAN MORAVEL - ") + TdmDatos::TituloCompleto());
    }

    // A failed first connection: the error's own text, no rights; the next query connects
    // again, with the settings of that moment.
    void reconexionTrasFallo() {
        GrabadoraInstalada grabadora;
        BaseDePrueba base;
        base.Login(QStringLiteral("operador"), QStringLiteral("buena"), QStringLiteral("SCZ"),
                   {QStringLiteral("PSi_GMA_Escribe")});
        // The INI's password differs from the registered one, so the first connection fails.
        base.Configura(QStringLiteral("operador"), QStringLiteral("mala"));
        auto modulo = Arranque::CreaModuloDatos();
        // The box shows the server's own failure text, with nothing added.
        QCOMPARE(grabadora->Textos(), QStringList{QString::fromUtf8(
                                          "Error de inicio de sesión del usuario 'operador'.")});
        QVERIFY(!AlgunDerecho());
        QVERIFY(!modulo->MORAVEL().Abierta());
        // The global is changed after the failure; the reconnection at 590 uses this value, not
        // the one read at the start.
        Password = QStringLiteral("buena");
        QCOMPARE(modulo->qGestion(), QDate::currentDate().year());
        QVERIFY(modulo->MORAVEL().Abierta());
    }

    void baseCorrupta() {
        GrabadoraInstalada grabadora;
        QTemporaryDir carpeta;
        // A file that is not a database, placed where the embedded database is looked for.
        QFile basura(carpeta.filePath(QStringLiteral("Moravel.db")));
        basura.open(QIODevice::WriteOnly);
        basura.write("esto no es una base de datos");
        basura.close();
        CarpetaSistema = carpeta.path();
        ArchivoIni = carpeta.filePath(QStringLiteral("Tarvelion.ini"));
        QFile ini(ArchivoIni);
        ini.open(QIODevice::WriteOnly);
        // No Servidor key in the INI.
        ini.write("[CONECTIVIDAD]\r\nUsuario=a\r\nDialogo=0\r\n");
        ini.close();
        auto modulo = Arranque::CreaModuloDatos();
        QCOMPARE(grabadora->cajas.size(), 1);
        // The only box says the file is not a database of the registry.
        QVERIFY(grabadora->cajas[0].texto.contains(QStringLiteral("no es una base de datos del "
                                                                  "registro")));
        QVERIFY(!AlgunDerecho());
    }

    // SQL Server through ODBC and FreeTDS where nothing listens: the driver's own text, within
    // the login timeout, and the session goes on without rights.
    void servidorSqlInaccesible() {
        GrabadoraInstalada grabadora;
        QTemporaryDir carpeta;
        CarpetaSistema = carpeta.path();
        ArchivoIni = carpeta.filePath(QStringLiteral("Tarvelion.ini"));
        QFile ini(ArchivoIni);
        ini.open(QIODevice::WriteOnly);
        // 127.0.0.1 port 9 (nothing listens), written scrambled as the INI keeps it.
        ini.write(QStringLiteral("[CONECTIVIDAD]\r\nServidor=%1\r\nUsuario=sa\r\nPassword=x\r\n"
                                 "Dialogo=0\r\n")
                      .arg(EncryptIP(QStringLiteral("127.0.0.1,9")))
                      .toUtf8());
        ini.close();
        QElapsedTimer reloj;
        reloj.start();
        auto modulo = Arranque::CreaModuloDatos();
        // The driver's login timeout bounds the wait, so a dead address cannot stall the start for
        // long.
        QVERIFY(reloj.elapsed() < 20000);
        QCOMPARE(grabadora->cajas.size(), 1);
        QCOMPARE(grabadora->cajas[0].titulo, QStringLiteral("Error"));
        // The driver's wording is accepted in either of two forms.
        QVERIFY2(grabadora->cajas[0].texto.contains(QStringLiteral("FreeTDS")) ||
                     grabadora->cajas[0].texto.contains(QStringLiteral("connect")),
                 qPrintable(grabadora->cajas[0].texto));
        // With a server named, the failure leaves the connection as a server connection and does
        // not switch to the embedded file.
        QVERIFY(!modulo->MORAVEL().Embebida());
        QVERIFY(UsuarioBase.isEmpty());
        QVERIFY(!AlgunDerecho());
        // Even without rights or a user, the main window is still created and shown.
        auto ventana = Arranque::CreaVentanaPrincipal();
        QVERIFY(ventana->isVisible());
    }
    // Sign-ins at the same moment: 15 wrong passwords for one login all count and lock it;
    // after one failure, 8 correct sign-ins all get in, none told the database is busy.
    void ingresosSimultaneos() {
        BaseDePrueba base;
        base.Login(QStringLiteral("operador"), QStringLiteral("buena"), QStringLiteral("SCZ"), {},
                   100000);
        // Starts n threads that each try one sign-in; each result is an empty string on success or
        // the error's text on failure.
        auto intentos = [&](int n, const QString& clave) {
            // All n threads wait here until each one has its connection ready, so the sign-ins
            // reach the database together.
            std::latch salida(n);
            std::vector<QString> resultados(static_cast<size_t>(n));
            std::vector<std::thread> puestos;
            for (int p = 0; p < n; ++p)
                puestos.emplace_back([&, p] {
                    // One Conexion per thread, each with its own name, so no two threads share a
                    // connection.
                    Conexion c(QStringLiteral("ingreso%1").arg(p));
                    salida.arrive_and_wait();
                    try {
                        base.AbreConexion(c, QStringLiteral("operador"), clave);
                    } catch (const ErrorTarvelion& e) {
                        resultados[size_t(p)] = e.Texto();
                    }
                    c.Cierra();
                });
            // All threads are joined before the results are read; this also keeps the latch and
            // the vector alive as long as the threads use them.
            for (std::thread& t : puestos)
                t.join();
            return QStringList(resultados.begin(), resultados.end());
        };
        const QStringList malas = intentos(15, QStringLiteral("mala"));
        // All 15 wrong attempts were refused; none came back empty.
        QCOMPARE(malas.count(QString()), 0);
        Conexion c(QStringLiteral("despues"));
        try {
            // The right password is refused now, which shows that the concurrent failures were all
            // counted and reached the lock.
            base.AbreConexion(c, QStringLiteral("operador"), QStringLiteral("buena"));
            QFAIL("el login debía quedar bloqueado");
        } catch (const ErrorTarvelion& e) {
            QVERIFY2(e.Texto().contains(QStringLiteral("bloqueado hasta las")),
                     qPrintable(e.Texto()));
        }
        // Lifts the lock but leaves one failure counted, so the check at 682 can show that a
        // success resets the count.
        base.Sql(QStringLiteral("UPDATE SrvLogins SET Fallos = 1, BloqueadaHasta = NULL"));
        const QStringList buenas = intentos(8, QStringLiteral("buena"));
        // All 8 correct sign-ins succeed at the same moment with no error text, busy database
        // included.
        QCOMPARE(buenas, QStringList(8, QString()));
        // A successful sign-in brings Fallos back from 1 to 0.
        QCOMPARE(base.Valor(QStringLiteral("SELECT Fallos FROM SrvLogins WHERE Login = "
                                           "'operador'"))
                     .toInt(),
                 0);
    }
};

TARVELION_PRUEBA_MAIN(TstSesion)
#include "tst_sesion.moc"
