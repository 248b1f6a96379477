// Start-up: working folder, decimal separator, INI reading, single instance, and the failure
// path of the session start.
#include "apoyo/Grabadora.h"
#include "apoyo/Principal.h"
#include "app/Aplicacion.h"
#include "app/Arranque.h"
#include "app/InstanciaUnica.h"
#include "app/TfPrinc.h"
#include "db/Errores.h"
#include "sesion/Configuracion.h"
#include "sesion/Globales.h"
#include "sesion/TdmDatos.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <csignal>
#include <stdexcept>

namespace {

// Writes the bytes to the path, replacing any file there. If the open fails, QVERIFY marks the
// running test as failed and returns from this helper without writing.
void Escribe(const QString& ruta, const QByteArray& contenido) {
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenido);
}

// A session start that fails half-way, as a refused connection does.
class ModuloQueFalla : public TdmDatos {
public:
    // Reads the INI, then sets a user name and a right before throwing.
    // falloAlCrearElModuloDeDatos can then show that the start-up path clears what a failed
    // creation left half set: UsuarioBase empty and PSi_GMA_Escribe false afterwards.
    void DataModuleCreate() override {
        LeeConfiguracion();
        UsuarioBase = QStringLiteral("a medias");
        PSi_GMA_Escribe = true;
        throw ErrorBaseDatos(
            QStringLiteral("[FreeTDS][SQL Server]Unable to connect to data source"));
    }
};

} // namespace

// Each slot changes process-wide state such as ArchivoIni, CarpetaSistema, the session globals or
// the current folder. So every slot that depends on one of them sets it itself first.
class TstArranque : public QObject {
    Q_OBJECT
private:
    // Captured when the test object is constructed, before any slot moves the working directory;
    // cleanup puts it back.
    QString carpetaInicial_ = QDir::currentPath();

private Q_SLOTS:
    // Qt runs cleanup after every test function. A slot that made a QTemporaryDir current
    // therefore never leaves later slots inside a folder that was deleted when that QTemporaryDir
    // went out of scope.
    void cleanup() { QDir::setCurrent(carpetaInicial_); }

    // CarpetaSistema and ArchivoIni follow the working directory, not the executable's.
    // The application's error display speaks Spanish whatever escaped: a memory exhaustion or
    // a library's exception never shows its English text.
    void erroresEnEspanol() {
        // While the recorder is installed, every text the application displays is collected in
        // g->Textos() instead of being shown.
        GrabadoraInstalada g;
        // Three kinds of escape: a standard allocation failure, a standard library exception
        // carrying an internal English text, and the application's own ErrorArchivo. Only the last
        // keeps its message verbatim.
        ManejaExcepcion(std::make_exception_ptr(std::bad_alloc()));
        ManejaExcepcion(std::make_exception_ptr(std::runtime_error("vector::_M_realloc_insert")));
        ManejaExcepcion(std::make_exception_ptr(ErrorArchivo(QStringLiteral("Texto propio"))));
        QCOMPARE(g->Textos().size(), 3);
        QVERIFY(g->Textos()[0].startsWith(QString::fromUtf8("No hay memoria suficiente")));
        QVERIFY(g->Textos()[1].startsWith(QString::fromUtf8("Se produjo un error interno")));
        QCOMPARE(g->Textos()[2], QStringLiteral("Texto propio"));
        // Checks every recorded text for the English words anywhere, not only at the start, so a
        // Spanish prefix with the original message appended would still fail.
        for (const QString& t : g->Textos())
            QVERIFY2(!t.contains(QLatin1String("alloc")) && !t.contains(QLatin1String("vector")),
                     qPrintable(t));
    }

    void carpetaSistemaSigueAlDirectorioDeTrabajo() {
        QTemporaryDir carpeta;
        // The temporary folder becomes current so PreparaProceso has a distinct path to pick up;
        // cleanup restores the old one afterwards.
        QDir::setCurrent(carpeta.path());
        Arranque::PreparaProceso();
        // toNativeSeparators gives backslashes on Windows and leaves the path unchanged elsewhere,
        // so the comparison holds on both.
        QCOMPARE(CarpetaSistema, QDir::toNativeSeparators(QDir::currentPath()));
        // For example, with the current folder /tmp/abc the INI is expected at
        // /tmp/abc/Tarvelion.ini, joined with the native separator.
        QCOMPARE(ArchivoIni, CarpetaSistema + QDir::separator() + QStringLiteral("Tarvelion.ini"));
        // PreparaProceso also fixes the current cycle to "25", whatever the folder.
        QCOMPARE(CicloActual, QStringLiteral("25"));
    }

    // "." for every number formatted or parsed, even when the system says ",".
    void separadorDecimalEsPunto() {
        // Both the Qt default locale and the C runtime numeric locale are set to comma-decimal
        // ones, so the test shows PreparaProceso overrides each of them.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Bolivia));
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
        // Confirms the comma locale is in effect before the call; without this the checks below
        // could pass without PreparaProceso doing anything.
        QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
        Arranque::PreparaProceso();
        // 1234.5 with two decimals must give "1234.50": a point, and no group separator.
        QCOMPARE(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1234.50"));
        QCOMPARE(QLocale().toDouble(QStringLiteral("2.75")), 2.75);
        // A widget created after PreparaProceso formats its value through the default locale as
        // well.
        QDoubleSpinBox caja;
        caja.setDecimals(2);
        caja.setValue(3.5);
        QCOMPARE(caja.text(), QStringLiteral("3.50"));
        char buf[16];
        // snprintf formats through the C runtime locale, which QLocale does not touch. This line
        // therefore checks that LC_NUMERIC itself was reset.
        std::snprintf(buf, sizeof buf, "%.1f", 0.5);
        QCOMPARE(QByteArray(buf), QByteArray("0.5"));
    }

    // Each row gives the INI bytes and the five values LeeConfiguracion must leave. The defaults
    // are kServidorPorDefecto, database "Moravel", empty user and password, and Dialogo true.
    void leeConfiguracion_data() {
        QTest::addColumn<QByteArray>("ini"); // empty: no file at all
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<QString>("baseDatos");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("dialogo");
        const QString porDefecto = QString::fromLatin1(kServidorPorDefecto);
        QTest::newRow("sin archivo") << QByteArray() << porDefecto << "Moravel"
                                     << ""
                                     << "" << true;
        QTest::newRow("sin seccion")
            << QByteArray("[OTRA]\r\nServidor=1.2.3.4\r\n") << porDefecto << "Moravel"
            << ""
            << "" << true;
        QTest::newRow("completo")
            << QByteArray("[CONECTIVIDAD]\r\nServidor=391.198.7.95\r\nBaseDatos=Pruebas\r\n"
                          "Usuario=jperez\r\nPassword=Clave 1;x\r\nDialogo=0\r\n")
            << "391.198.7.95"
            << "Pruebas"
            << "jperez"
            << "Clave 1;x" << false;
        // Quotes are stripped only when a value starts and ends with one. "x keeps its lone quote,
        // the space after "a;b" does not stop that value from being unquoted, and "" gives an
        // empty user.
        QTest::newRow("entre comillas")
            << QByteArray("[CONECTIVIDAD]\r\nServidor=\"Moravel.db\"\r\nUsuario=\"\"\r\n"
                          "Password=\"a;b\" \r\nBaseDatos=\"x\r\n")
            << "Moravel.db"
            << "\"x"
            << ""
            << "a;b" << true;
        // Section and key names match whatever their case, spaces around '=' are ignored, and
        // lines ending in LF alone are read.
        QTest::newRow("claves sin mayusculas")
            << QByteArray("[conectividad]\nservidor = equipo\nDIALOGO=1\n") << "equipo"
            << "Moravel"
            << ""
            << "" << true;
        QTest::newRow("faltan claves")
            << QByteArray("[CONECTIVIDAD]\r\nUsuario=ana\r\n") << porDefecto << "Moravel"
            << "ana"
            << "" << true;
        // These rows and the "completo" row show Dialogo becomes false only for 0: an empty value,
        // "no" and 5 all leave it true.
        QTest::newRow("dialogo vacio")
            << QByteArray("[CONECTIVIDAD]\r\nDialogo=\r\n") << porDefecto << "Moravel"
            << ""
            << "" << true;
        QTest::newRow("dialogo no numerico")
            << QByteArray("[CONECTIVIDAD]\r\nDialogo=no\r\n") << porDefecto << "Moravel"
            << ""
            << "" << true;
        QTest::newRow("dialogo 5")
            << QByteArray("[CONECTIVIDAD]\r\nDialogo=5\r\n") << porDefecto << "Moravel"
            << ""
            << "" << true;
        // Invalid leading bytes, an unclosed bracket and a line with no key: "[CONECTIVIDAD"
        // without ']' is not taken as the section, so its Dialogo=0 is ignored.
        QTest::newRow("mal formado")
            << QByteArray("\xFF\xFE garbage [CONECT\n=sin clave\n[CONECTIVIDAD\nDialogo=0\n")
            << porDefecto << "Moravel"
            << ""
            << "" << true;
    }
    void leeConfiguracion() {
        QFETCH(QByteArray, ini);
        QTemporaryDir carpeta;
        ArchivoIni = carpeta.filePath(QStringLiteral("Tarvelion.ini"));
        // An empty column means no file is written, so the "sin archivo" row reads a path that
        // does not exist.
        if (!ini.isEmpty())
            Escribe(ArchivoIni, ini);
        // The globals are preset to values no row expects. Each QTEST then proves LeeConfiguracion
        // wrote the field, and starting Dialogo at false makes a default of true visible.
        Servidor = BaseDatos = Usuario = Password = QStringLiteral("previo");
        Dialogo = false;
        LeeConfiguracion();
        QTEST(Servidor, "servidor");
        QTEST(BaseDatos, "baseDatos");
        QTEST(Usuario, "usuario");
        QTEST(Password, "password");
        QTEST(Dialogo, "dialogo");
    }

    void iniIlegibleUsaLosValoresPorDefecto() {
        QTemporaryDir carpeta;
        // Opening a directory as a file fails, and that read failure must fall back to the same
        // defaults as a missing file.
        ArchivoIni = carpeta.path(); // a folder, not a file
        LeeConfiguracion();
        QCOMPARE(BaseDatos, QStringLiteral("Moravel"));
        QVERIFY(Dialogo);
    }

    void segundaInstanciaEnElMismoProceso() {
        QTemporaryDir carpeta;
        // Both guards use the same name and folder, so they contend for the same lock file.
        InstanciaUnica primera(QStringLiteral("Tarvelion"), carpeta.path());
        InstanciaUnica segunda(QStringLiteral("Tarvelion"), carpeta.path());
        QVERIFY(primera.Adquiere());
        QVERIFY(!segunda.Adquiere());
        // The holder calling Adquiere again still succeeds; the refused attempt by the second
        // guard did not take the lock away.
        QVERIFY(primera.Adquiere()); // the first copy is unaffected
        QVERIFY(QFile::exists(primera.Ruta()));
    }

    // A lock file left empty by a copy that died before writing whose it was: taken over once
    // it is a moment old, never while a copy could still be filling it.
    void cerrojoVacioDeUnaCopiaMuerta() {
        QTemporaryDir carpeta;
        InstanciaUnica guardia(QStringLiteral("Tarvelion"), carpeta.path());
        QFile vacio(guardia.Ruta());
        // Creates the lock file empty and leaves it open, as a copy stopped between creating the
        // file and writing to it would.
        QVERIFY(vacio.open(QIODevice::WriteOnly));
        // A fresh empty lock file is not taken over.
        QVERIFY(!guardia.Adquiere());
        // Moving its modification time ten seconds back makes it old enough. The exact threshold
        // lives in InstanciaUnica; this test only shows that ten seconds is beyond it.
        QVERIFY(vacio.setFileTime(QDateTime::currentDateTime().addSecs(-10),
                                  QFileDevice::FileModificationTime));
        vacio.close();
        QVERIFY(guardia.Adquiere());
        InstanciaUnica otra(QStringLiteral("Tarvelion"), carpeta.path());
        // Once the guard has taken the file over, a further guard on the same folder is refused.
        QVERIFY(!otra.Adquiere());
    }

    // The real program holds the guard; a second start is refused with the plain message and
    // creates no window; once the first copy dies without cleaning up, the next start works.
    void segundaInstanciaDelPrograma() {
        const QString ejecutable = qEnvironmentVariable("TARVELION_EJECUTABLE");
        if (ejecutable.isEmpty())
            QSKIP("sin ruta del ejecutable");
        QTemporaryDir temporal, trabajo;
        QProcess primera;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        // TMPDIR is redirected so the child's lock file, Tarvelion.instancia, lands in a private
        // folder. The offscreen platform lets the program start without a display.
        entorno.insert(QStringLiteral("TMPDIR"), temporal.path());
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        primera.setProcessEnvironment(entorno);
        primera.setWorkingDirectory(trabajo.path());
        primera.start(ejecutable, {});
        QVERIFY(primera.waitForStarted());
        const QString cerrojo =
            QDir(temporal.path()).filePath(QStringLiteral("Tarvelion.instancia"));
        // Polls for up to 20 seconds, since the child needs time to start and take the lock.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(cerrojo), 20000);

        GrabadoraInstalada grabadora;
        const QByteArray tmpAnterior = qgetenv("TMPDIR");
        // This process points TMPDIR at the same folder, so EsUnicaInstancia sees the child's
        // lock.
        qputenv("TMPDIR", temporal.path().toLocal8Bit());
        const int ventanasAntes = int(QApplication::topLevelWidgets().size());
        QVERIFY(!Arranque::EsUnicaInstancia());
        // Exactly one message box, with no icon and the plain text.
        QCOMPARE(grabadora->cajas.size(), 1);
        QCOMPARE(grabadora->cajas[0].icono, Mensajes::Icono::Ninguno);
        QCOMPARE(grabadora->cajas[0].texto,
                 QString::fromUtf8("Ya existe una instancia de este programa en ejecución"));
        // The refused start adds no top-level window.
        QCOMPARE(int(QApplication::topLevelWidgets().size()), ventanasAntes);
        QCOMPARE(primera.state(), QProcess::Running);

        ::kill(pid_t(primera.processId()), SIGKILL);
        QVERIFY(primera.waitForFinished());
        QVERIFY(QFile::exists(cerrojo)); // left behind by the dead copy
        // No folder is passed; the test relies on the TMPDIR set above to reach the lock file the
        // child left.
        InstanciaUnica siguiente(QStringLiteral("Tarvelion"));
        // At once, or a moment later when the copy died before writing whose the lock was.
        QTRY_VERIFY_WITH_TIMEOUT(siguiente.Adquiere(), 5000);
        qputenv("TMPDIR", tmpAnterior);
    }

    // An error while the data module is created is shown with its own text; every right stays
    // false, the module survives and the main window is still created.
    void falloAlCrearElModuloDeDatos() {
        GrabadoraInstalada grabadora;
        QTemporaryDir carpeta;
        ArchivoIni = carpeta.filePath(QStringLiteral("Tarvelion.ini"));
        // The INI names a database other than the default, so the check on BaseDatos can tell the
        // file was read before the throw.
        Escribe(ArchivoIni, "[CONECTIVIDAD]\r\nBaseDatos=Otra\r\n");
        // The factory's module throws inside creation; CreaModuloDatos catches the exception and
        // still returns the module.
        auto modulo = Arranque::CreaModuloDatos([] { return std::make_unique<ModuloQueFalla>(); });
        QVERIFY(modulo);
        // The failed module is still registered as the global instance.
        QCOMPARE(TdmDatos::Instancia(), modulo.get());
        QCOMPARE(BaseDatos, QStringLiteral("Otra")); // the INI was read first
        QCOMPARE(grabadora->cajas.size(), 1);
        QCOMPARE(grabadora->cajas[0].titulo, QStringLiteral("Error"));
        QCOMPARE(grabadora->cajas[0].texto,
                 QStringLiteral("[FreeTDS][SQL Server]Unable to connect to data source"));
        // ModuloQueFalla had set UsuarioBase and PSi_GMA_Escribe before throwing; both come back
        // cleared, as do the other rights.
        QVERIFY(UsuarioBase.isEmpty());
        QVERIFY(!PSi_GMA_Escribe && !PSi_Ciclos_Escribe && !PSi_GMA_MiraOtras &&
                !Sis_AdministraUsuarios && !Sis_RespondeForo);
        // The main window is still created after a failed session, shown and maximised.
        auto ventana = Arranque::CreaVentanaPrincipal();
        QVERIFY(ventana->isVisible());
        QVERIFY(ventana->windowState() & Qt::WindowMaximized);
    }
};

TARVELION_PRUEBA_MAIN(TstArranque)
#include "tst_arranque.moc"
