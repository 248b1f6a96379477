// The support mail through a real SMTP server on 127.0.0.1 (aiosmtpd, started by the test):
// the message as an independent MIME parser reads it (headers, reply-to, UTF-8 body with the
// facts ahead of the text), login and STARTTLS, a fresh message on every send, and the
// refused login, refused recipient, unreachable server and timeout each ending in Spanish with
// the texts still in the window.
#include "apoyo/BaseDePrueba.h"
#include "apoyo/Grabadora.h"
#include "apoyo/Principal.h"
#include "app/Aperturas.h"
#include "db/Errores.h"
#include "services/CorreoSoporte.h"
#include "services/TfCorreo.h"
#include "sesion/Globales.h"
#include "sesion/TdmDatos.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Debian's interpreter, where python3-aiosmtpd is installed (not any other on the PATH).
const QString kPython = QStringLiteral("/usr/bin/python3");

// The Python test server, with the options given; stopped with the object.
class ServidorSmtp {
public:
    // The script writes its chosen port into the file "puerto" in the temporary folder. The
    // constructor polls for that file up to 300 times at 50 ms each (about 15 s) and then reads
    // the number. If the file never appears, cannot be opened or is empty, puerto_ stays 0, so
    // each test checks Puerto() > 0 before using the server.
    explicit ServidorSmtp(const QStringList& opciones) {
        const QString puerto = carpeta_.filePath(QStringLiteral("puerto"));
        // The mailbox folder must exist before the start because its path is handed to the script
        // with --buzon.
        QDir(carpeta_.path()).mkdir(QStringLiteral("buzon"));
        // The script's standard error goes straight to the test's own error output, so Python
        // failures show up in the test log.
        proceso_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The extra options of each test follow the fixed port and mailbox arguments.
        proceso_.start(kPython,
                       QStringList{QFINDTESTDATA("servidor_smtp.py"), QStringLiteral("--puerto"),
                                   puerto, QStringLiteral("--buzon"), Buzon()} +
                           opciones);
        // QTest::qWait keeps the event loop running while waiting, so the process's signals are
        // still handled during the poll.
        for (int i = 0; i < 300 && !QFile::exists(puerto); ++i)
            QTest::qWait(50);
        QFile f(puerto);
        if (f.open(QIODevice::ReadOnly))
            puerto_ = f.readAll().toInt();
    }
    // Closes the script's standard input, then waits up to 5 s for it to exit before killing it.
    // This runs before the members are destroyed, so the process is gone before its temporary
    // folder is removed.
    ~ServidorSmtp() {
        proceso_.closeWriteChannel();
        if (!proceso_.waitForFinished(5000))
            proceso_.kill();
    }
    // A value of 0 means the server never reported its port.
    int Puerto() const { return puerto_; }
    QString Buzon() const { return carpeta_.filePath(QStringLiteral("buzon")); }
    // Reads every *.json file in the mailbox in file-name order and parses each one as a single
    // JSON object. A file that cannot be read or parsed gives an empty object rather than being
    // skipped.
    QList<QJsonObject> Mensajes() const {
        QList<QJsonObject> m;
        for (const QString& n :
             QDir(Buzon()).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            QFile f(QDir(Buzon()).filePath(n));
            f.open(QIODevice::ReadOnly);
            m << QJsonDocument::fromJson(f.readAll()).object();
        }
        return m;
    }

private:
    // Declared before proceso_, so it is destroyed after it. The folder and its mailbox are
    // removed only once the process has ended.
    QTemporaryDir carpeta_;
    QProcess proceso_;
    int puerto_ = 0;
};

} // namespace

// init and cleanup give each test a fresh base, a fresh session for ana and a fresh profile, so no
// test sees another's settings or window.
class TstCorreo : public QObject {
    Q_OBJECT
    BaseDePrueba* base_ = nullptr;
    TdmDatos* datos_ = nullptr;

    // [CORREO] for the test server, after the session's own INI lines.
    // `tls`: the [CORREO] TLS line ("no": the office's server has no TLS; empty: no line).
    void Ajusta(int puerto, const QString& clave, int segundos = 10, const QString& ca = {},
                const QString& tls = QStringLiteral("no")) {
        // Appends to the session's INI file, so the lines written when the session was opened stay
        // ahead of this [CORREO] section. For example, Ajusta(2525, "s3creto") writes Puerto=2525,
        // Clave=s3creto, Segundos=10, an empty CertificadoCA= line and TLS=no, each ended by CRLF.
        QFile ini(ArchivoIni);
        QVERIFY(ini.open(QIODevice::Append));
        ini.write(QStringLiteral("[CORREO]\r\nServidor=127.0.0.1\r\nPuerto=%1\r\nCuenta=soporte\r\n"
                                 "Clave=%2\r\nRemitente=tarvelion@prueba.bo\r\nEquipo=equipo@"
                                 "prueba.bo\r\nSegundos=%3\r\nCertificadoCA=%4\r\n")
                      .arg(puerto)
                      .arg(clave)
                      .arg(segundos)
                      .arg(ca)
                      .toUtf8());
        // With an empty tls no TLS line is written, so the mail code falls back to its own
        // default. claveSoloCifrada relies on this.
        if (!tls.isEmpty())
            ini.write(QStringLiteral("TLS=%1\r\n").arg(tls).toUtf8());
    }
    // A certificate for 127.0.0.1 and its key, made by openssl in `carpeta`.
    static bool Certificado(const QTemporaryDir& carpeta, QString& cert, QString& clave) {
        // Both files live in the caller's folder and so last exactly as long as that folder.
        cert = carpeta.filePath(QStringLiteral("cert.pem"));
        clave = carpeta.filePath(QStringLiteral("clave.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
                       QStringLiteral("-keyout"), clave, QStringLiteral("-out"), cert,
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1")});
        // Succeeds only if openssl finishes within 60 s with exit code 0. If openssl cannot be
        // started, the wait also fails.
        return openssl.waitForFinished(60000) && openssl.exitCode() == 0;
    }
    // Only fills the three fields; the caller clicks the send button separately.
    static void Escribe(TfCorreo& c, const QString& direccion, const QString& asunto,
                        const QString& texto) {
        c.eDireccion->setText(direccion);
        c.eAsunto->setText(asunto);
        c.eComentario->setPlainText(texto);
    }
    // Polls up to 200 times at 25 ms (about 5 s) until at least n messages have arrived. It
    // returns true only for exactly n, so an unexpected extra message fails too.
    static bool Espera(const ServidorSmtp& s, int n) {
        for (int i = 0; i < 200 && s.Mensajes().size() < n; ++i)
            QTest::qWait(25);
        return s.Mensajes().size() == n;
    }

private Q_SLOTS:
    // Fails the whole run at once when the interpreter cannot import aiosmtpd, instead of each
    // test failing on a server that never starts.
    void initTestCase() {
        QProcess py;
        py.start(kPython, {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")});
        py.waitForFinished();
        if (py.exitCode() != 0)
            QFAIL("falta python3-aiosmtpd (scripts/dependencias.sh lo instala)");
    }
    // The user ana, in district BEN, is what the USUARIO and DISTRIT lines in envio expect.
    void init() {
        base_ = new BaseDePrueba;
        base_->Login(QStringLiteral("ana"), QStringLiteral("x"), QStringLiteral("BEN"),
                     {QStringLiteral("PSi_Lee")});
        datos_ = new TdmDatos;
        base_->AbreSesion(QStringLiteral("ana"), QStringLiteral("x"));
        datos_->LeePerfil();
    }
    // The window is deleted before the profile and the base it depends on.
    void cleanup() {
        delete fCorreo.data();
        delete datos_;
        delete base_;
    }

    // The two checks, in their order.
    void verificaciones() {
        // g gathers the texts the window shows, and they are read back in order with Textos().
        GrabadoraInstalada g;
        AbreCorreo();
        QVERIFY(fCorreo);
        QCOMPARE(fCorreo->windowTitle(), QStringLiteral("Enviar mail al equipo de desarrollo"));
        // An address made only of spaces counts as blank. The second press has a valid address and
        // a blank subject, so exactly one refusal is recorded per press.
        Escribe(*fCorreo, QStringLiteral("   "), QString(), QStringLiteral("hola"));
        fCorreo->BitBtn1->click();
        Escribe(*fCorreo, QStringLiteral("ana@correo.bo"), QStringLiteral("  "),
                QStringLiteral("hola"));
        fCorreo->BitBtn1->click();
        QCOMPARE(g->Textos(), (QStringList{QString::fromUtf8("Debe escribir una dirección de "
                                                             "respuesta !"),
                                           QStringLiteral("Debe escribir un ASUNTO ...")}));
        // The title of the first recorded box.
        QCOMPARE(g->cajas.first().titulo, QStringLiteral("Enviar mail"));
    }

    // With a login: the message as it arrives, then a second one from the same window that
    // carries only its own lines.
    void envio() {
        // The password contains a quote, so the successful login shows it reached AUTH unchanged.
        ServidorSmtp servidor({QStringLiteral("--usuario"), QStringLiteral("soporte"),
                               QStringLiteral("--clave"), QStringLiteral("s3cr'eto")});
        QVERIFY(servidor.Puerto() > 0);
        // The default TLS=no of Ajusta lets the login go over this server, which has no
        // encryption.
        Ajusta(servidor.Puerto(), QStringLiteral("s3cr'eto"));
        GrabadoraInstalada g;
        AbreCorreo();
        TfCorreo& c = *fCorreo;
        // The text holds quotes, SQL and a line with a lone ".". In SMTP data a lone dot ends the
        // message, so finding it intact in the body shows the dot was carried through.
        const QString texto =
            QString::fromUtf8("Señor, el año pasado la guía 'Nº 5'; DROP TABLE Guias--\n"
                              "no imprimió.\n\n.\nGracias");
        // The subject carries a CRLF followed by a Bcc: line, which tries to add a header of its
        // own.
        Escribe(c, QStringLiteral("ana@correo.bo"),
                QString::fromUtf8("Impresión de guías\r\nBcc: otro@x.bo"), texto);
        c.BitBtn1->click();
        QCOMPARE(g->Textos(), QStringList{QString::fromUtf8("Su mensaje ha sido enviado,\nen "
                                                            "breve recibirá una respuesta ...")});
        // A successful send leaves the status label empty.
        QVERIFY(c.lEstado->text().isEmpty());
        QVERIFY(Espera(servidor, 1));
        // The script records the envelope sender (de), the envelope recipients (para), the parsed
        // headers (cabeceras), the charset (juego), the body, and whether login and TLS were used.
        const QJsonObject m = servidor.Mensajes().first();
        const QJsonObject h = m[QStringLiteral("cabeceras")].toObject();
        QVERIFY(m[QStringLiteral("autenticado")].toBool());
        QCOMPARE(m[QStringLiteral("de")].toString(), QStringLiteral("tarvelion@prueba.bo"));
        // There is exactly one envelope recipient, the team address; the user's address appears
        // only as Reply-To.
        QCOMPARE(m[QStringLiteral("para")].toArray().size(), 1);
        QCOMPARE(m[QStringLiteral("para")].toArray().first().toString(),
                 QStringLiteral("equipo@prueba.bo"));
        QCOMPARE(h[QStringLiteral("From")].toString(),
                 QStringLiteral("GRAN MORAVEL <tarvelion@prueba.bo>"));
        QCOMPARE(h[QStringLiteral("Sender")].toString(), QStringLiteral("tarvelion@prueba.bo"));
        QCOMPARE(h[QStringLiteral("To")].toString(), QStringLiteral("equipo@prueba.bo"));
        QCOMPARE(h[QStringLiteral("Reply-To")].toString(), QStringLiteral("ana@correo.bo"));
        // The line break in the subject does not start a header of its own.
        QCOMPARE(h[QStringLiteral("Subject")].toString(),
                 QString::fromUtf8("Impresión de guías  Bcc: otro@x.bo"));
        QVERIFY(!h.contains(QStringLiteral("Bcc")));
        // The charset is read by the script's MIME parser, not taken from a raw header string.
        QCOMPARE(m[QStringLiteral("juego")].toString(), QStringLiteral("utf-8"));
        // Removing CR before splitting on LF makes the comparison independent of the CRLF line
        // ends used on the wire.
        const QStringList cuerpo = m[QStringLiteral("cuerpo")]
                                       .toString()
                                       .remove(QLatin1Char('\r'))
                                       .split(QLatin1Char('\n'));
        // 13 lines are the 8 lines of facts plus the 5 lines of the text: the four "\n" in texto
        // give five lines, two of them "" and ".". On failure the lines are printed joined by "|".
        QVERIFY2(cuerpo.size() >= 13, qPrintable(cuerpo.join(QLatin1Char('|'))));
        // Machine name, system, system id and version vary by host, so only their prefixes are
        // checked. Module, user and district are compared exactly.
        QVERIFY(cuerpo[0].startsWith(QStringLiteral("PC.....: ")));
        QVERIFY(cuerpo[1].startsWith(QStringLiteral("SO.....: ")));
        QVERIFY(cuerpo[2].startsWith(QStringLiteral("Id SO..: ")));
        QCOMPARE(cuerpo[3], QStringLiteral("MODULO.: ") + QCoreApplication::applicationName());
        QVERIFY(cuerpo[4].startsWith(QStringLiteral("VERSION: ")));
        QCOMPARE(cuerpo[5], QStringLiteral("USUARIO: ana"));
        QCOMPARE(cuerpo[6], QStringLiteral("DISTRIT: BEN"));
        QCOMPARE(cuerpo[7], QStringLiteral("---------------------"));
        // The five lines after the separator, rejoined with LF, must equal the typed text
        // character for character.
        QCOMPARE(cuerpo.mid(8, 5).join(QLatin1Char('\n')), texto);

        // The second send comes from the same window with an empty comment.
        Escribe(c, QStringLiteral("ana@correo.bo"), QStringLiteral("Otra"), QString());
        c.BitBtn1->click();
        QVERIFY(Espera(servidor, 2));
        QString segundo = servidor.Mensajes()[1][QStringLiteral("cuerpo")].toString();
        // Neither the first text nor a second set of facts may leak into the later message.
        QVERIFY2(!segundo.contains(QStringLiteral("DROP")), qPrintable(segundo));
        QCOMPARE(segundo.count(QStringLiteral("USUARIO: ")), 1);
        // An empty comment: the eight lines and an empty last one.
        QCOMPARE(segundo.remove(QLatin1Char('\r')).split(QLatin1Char('\n')).value(8), QString());
    }

    // STARTTLS when the server offers it, the server's certificate checked against the CA of
    // the settings; the steps told in their order.
    void starttls() {
        // Holds the certificate and key for as long as the server runs.
        QTemporaryDir claves;
        QString cert, clave;
        QVERIFY(Certificado(claves, cert, clave));
        ServidorSmtp servidor({QStringLiteral("--tls"), cert, clave});
        QVERIFY(servidor.Puerto() > 0);
        // The settings are built in code and EnviaCorreo is called directly, bypassing the INI
        // file and the window. cuenta is empty, so no login is configured.
        AjustesCorreo a;
        a.servidor = QStringLiteral("127.0.0.1");
        a.puerto = servidor.Puerto();
        a.cuenta.clear();
        a.remitente = QStringLiteral("tarvelion@prueba.bo");
        a.equipo = QStringLiteral("equipo@prueba.bo");
        // The self-signed certificate serves as the CA that the server's certificate is checked
        // against.
        a.certificadoCA = cert;
        QList<PasoCorreo> pasos;
        // pasos is compared as soon as the call returns, so EnviaCorreo reports all its steps
        // before returning.
        EnviaCorreo(a,
                    {QStringLiteral("ana@correo.bo"), QStringLiteral("TLS"),
                     LineasCuerpo(QStringLiteral("x")), QDateTime::currentDateTime()},
                    [&](PasoCorreo p) { pasos << p; });
        QCOMPARE(pasos, (QList<PasoCorreo>{PasoCorreo::Conectando, PasoCorreo::Autenticando,
                                           PasoCorreo::Enviando}));
        QVERIFY(Espera(servidor, 1));
        // The tls flag set by the script shows the message arrived over the encrypted connection.
        QVERIFY(servidor.Mensajes().first()[QStringLiteral("tls")].toBool());
    }

    // With a password the connection must be encrypted: a server without STARTTLS gets
    // nothing (no AUTH, no message) and the user reads why in Spanish; with STARTTLS the login
    // goes inside TLS; an office that says its server has no TLS sends as before.
    void claveSoloCifrada() {
        // Holds the login record and, later, the certificate and key for the second server.
        QTemporaryDir carpeta;
        // The file is passed to the script with --registro. It is expected to be absent after the
        // first block and, after the second, to end with tls=True.
        const QString registro = carpeta.filePath(QStringLiteral("auth.txt"));
        const QStringList cuenta{QStringLiteral("--usuario"),  QStringLiteral("soporte"),
                                 QStringLiteral("--clave"),    QStringLiteral("s3creto"),
                                 QStringLiteral("--registro"), registro};
        {
            // The inner scope stops this server, and the window is deleted, before the TLS server
            // is started.
            ServidorSmtp sinTls(cuenta);
            QVERIFY(sinTls.Puerto() > 0);
            // An empty tls writes no TLS line, so the default applies; the refusal must point the
            // user to TLS=no.
            Ajusta(sinTls.Puerto(), QStringLiteral("s3creto"), 10, {}, QString());
            GrabadoraInstalada g;
            AbreCorreo();
            Escribe(*fCorreo, QStringLiteral("ana@correo.bo"), QStringLiteral("A"),
                    QStringLiteral("x"));
            fCorreo->BitBtn1->click();
            QVERIFY2(g->Textos().value(0).contains(
                         QString::fromUtf8("no ofrece una conexión cifrada (STARTTLS)")),
                     qPrintable(g->Textos().value(0)));
            QVERIFY(g->Textos().value(0).contains(QStringLiteral("TLS=no")));
            QCOMPARE(fCorreo->lEstado->text(), QString::fromUtf8("No se envió el mensaje."));
            // The 200 ms wait gives any late message time to reach the mailbox before the check
            // that it is empty.
            QTest::qWait(200);
            QVERIFY(sinTls.Mensajes().isEmpty());
            QVERIFY(!QFile::exists(registro)); // the password never crossed
            // The window is deleted here, so it does not outlive the server it was sending to.
            delete fCorreo.data();
        }
        QString cert, clave;
        QVERIFY(Certificado(carpeta, cert, clave));
        // Same account options as before, plus STARTTLS with the new certificate.
        ServidorSmtp conTls(cuenta + QStringList{QStringLiteral("--tls"), cert, clave});
        AjustesCorreo a;
        a.servidor = QStringLiteral("127.0.0.1");
        a.puerto = conTls.Puerto();
        a.cuenta = QStringLiteral("soporte");
        a.clave = QStringLiteral("s3creto");
        a.certificadoCA = cert;
        // Called without a step callback; only the message and the login record are checked.
        EnviaCorreo(a, {QStringLiteral("ana@correo.bo"), QStringLiteral("TLS"),
                        LineasCuerpo(QStringLiteral("x")), QDateTime::currentDateTime()});
        QVERIFY(Espera(conTls, 1));
        const QJsonObject m = conTls.Mensajes().first();
        QVERIFY(m[QStringLiteral("tls")].toBool() && m[QStringLiteral("autenticado")].toBool());
        QFile auth(registro);
        QVERIFY(auth.open(QIODevice::ReadOnly));
        // The last login record ends with tls=True, so AUTH arrived after STARTTLS.
        QVERIFY(auth.readAll().trimmed().endsWith("tls=True"));
    }

    // Addresses as they go on the wire: a domain with Spanish letters in its ASCII form; letters
    // beyond ASCII before the "@", or no address at all, refused in Spanish.
    void direcciones_data() {
        // An expected value starting with "<" is the exact form on the wire. Any other value is a
        // fragment of the Spanish error text.
        QTest::addColumn<QString>("direccion");
        QTest::addColumn<QString>("esperada");
        QTest::newRow("común") << "ana@correo.bo"
                               << "<ana@correo.bo>";
        // The domain with a Spanish letter must come out in its ASCII form exactly as written in
        // this row.
        QTest::newRow("dominio con eñe")
            << QString::fromUtf8("ana@cañada.bo") << "<ana@xn--caada-pta.bo>";
        QTest::newRow("acento antes de la @")
            << QString::fromUtf8("josé@correo.bo") << QString::fromUtf8("antes de la @");
        QTest::newRow("sin @") << "ana.correo.bo" << QString::fromUtf8("no es una dirección");
        // An address that tries to close its angle bracket and slip in a Bcc header is refused as
        // not being an address.
        QTest::newRow("cabecera colada")
            << "ana@x.bo> Bcc: <otro@x.bo" << QString::fromUtf8("no es una dirección");
    }
    void direcciones() {
        QFETCH(QString, direccion);
        QFETCH(QString, esperada);
        QString r;
        // DireccionCorreo either returns the wire bytes or throws ErrorCorreo. Either the result
        // or the error text goes into r, so one check covers both outcomes.
        try {
            r = QString::fromLatin1(DireccionCorreo(direccion));
        } catch (const ErrorCorreo& e) {
            r = e.Texto();
        }
        QVERIFY2(esperada.startsWith(QLatin1Char('<')) ? r == esperada : r.contains(esperada),
                 qPrintable(r));
    }

    // Each failure ends with its Spanish text, the status saying the message was not sent (not
    // left at "Desconectando del servidor ..."), and what was typed still in the window.
    void fallas_data() {
        // caso chooses how the server is set up, and texto is a fragment the single recorded text
        // must contain.
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("texto");
        QTest::newRow("contraseña rechazada") << "clave"
                                              << "rechazó la cuenta soporte";
        QTest::newRow("destinatario rechazado") << "destinatario"
                                                << "rechazó la dirección del equipo";
        QTest::newRow("servidor inalcanzable") << "cerrado"
                                               << "No se pudo conectar";
        // The "1" matches the Segundos=1 written for the silent server.
        QTest::newRow("sin respuesta") << "mudo"
                                       << "no respondió en 1 segundos";
    }
    void fallas() {
        QFETCH(QString, caso);
        QFETCH(QString, texto);
        // Only two cases need the Python server, so it is held optionally. mudo is declared at
        // function scope so it keeps listening through the click.
        std::unique_ptr<ServidorSmtp> servidor;
        QTcpServer mudo;
        int puerto = 0;
        // Both cases share one server that accepts only the password "buena" and refuses the team
        // address as a recipient. The clave case sends "mala" and fails at login; the destinatario
        // case logs in and fails at the recipient.
        if (caso == QLatin1String("clave") || caso == QLatin1String("destinatario")) {
            servidor = std::make_unique<ServidorSmtp>(
                QStringList{QStringLiteral("--usuario"), QStringLiteral("soporte"),
                            QStringLiteral("--clave"), QStringLiteral("buena"),
                            QStringLiteral("--rechaza"), QStringLiteral("equipo@prueba.bo")});
            puerto = servidor->Puerto();
            Ajusta(puerto, caso == QLatin1String("clave") ? QStringLiteral("mala")
                                                          : QStringLiteral("buena"));
        } else if (caso == QLatin1String("cerrado")) {
            // Listening on a free port and closing it straight away leaves a port with nothing
            // behind it, so the connection is refused.
            QTcpServer libre;
            QVERIFY(libre.listen(QHostAddress::LocalHost));
            puerto = libre.serverPort();
            libre.close();
            // An empty password means no login is attempted for this case.
            Ajusta(puerto, QString());
        } else {
            // Accepts the connection and never greets.
            QVERIFY(mudo.listen(QHostAddress::LocalHost));
            // Segundos=1 keeps the timeout case short.
            Ajusta(mudo.serverPort(), QString(), 1);
        }
        GrabadoraInstalada g;
        AbreCorreo();
        TfCorreo& c = *fCorreo;
        Escribe(c, QStringLiteral("ana@correo.bo"), QStringLiteral("Asunto"),
                QString::fromUtf8("mi texto con ñ"));
        c.BitBtn1->click();
        // Exactly one text is recorded, so a failure is not followed by a second box.
        QCOMPARE(g->Textos().size(), 1);
        QVERIFY2(g->Textos().first().contains(texto), qPrintable(g->Textos().first()));
        // The configured password must not appear in the error shown to the user.
        QVERIFY(!g->Textos().first().contains(QStringLiteral("buena")));
        // libcurl's own English texts never reach the user.
        for (const char* ingles : {"Could not", "failed", "Failed", "denied", "timed out",
                                   "Timeout", "Operation", "Login"})
            QVERIFY2(!g->Textos().first().contains(QLatin1String(ingles)),
                     qPrintable(g->Textos().first()));
        // The status, the typed subject and text, and an enabled send button let the user retry
        // without retyping.
        QCOMPARE(c.lEstado->text(), QString::fromUtf8("No se envió el mensaje."));
        QCOMPARE(c.eComentario->toPlainText(), QString::fromUtf8("mi texto con ñ"));
        QCOMPARE(c.eAsunto->text(), QStringLiteral("Asunto"));
        QVERIFY(c.BitBtn1->isEnabled());
    }
};

TARVELION_PRUEBA_MAIN(TstCorreo)
#include "tst_correo.moc"
