// The automatic update: the version check at start, the download over HTTP and HTTPS from a
// server on 127.0.0.1 (known size, no size, redirect, published sum) with every refusal (HTTP
// errors, cut short, empty, not a program, foreign schemes, wrong sum, a silent server), cancel
// during the transfer, the painted texts, and the installer script run for real against a
// dummy program.
#include "apoyo/BaseDePrueba.h"
#include "apoyo/Grabadora.h"
#include "apoyo/Principal.h"
#include "app/Arranque.h"
#include "app/FirmaPaquete.h"
#include "app/Instalador.h"
#include "app/TfUMainWU.h"
#include "common/Utilidades.h"
#include "sesion/Globales.h"
#include "sesion/TdmDatos.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// A real program of this machine: what a published package holds.
QByteArray Programa() {
    // Reads the platform's `true` executable, so every package the test server serves is a genuine
    // program of this machine's format; revisionDelEjecutable checks it as ELF.
    QFile f(QStandardPaths::findExecutable(QStringLiteral("true")));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Gives the lowercase hex digest. The ".sha256" replies put it before two blanks and a file name,
// and revisionDelEjecutable shows RevisaSuma also accepts it in upper case.
QByteArray Sha256(const QByteArray& b) {
    return QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex();
}

// A small web server, plain or over TLS: answers each path as the test asks and keeps the
// request headers.
class ServidorWeb : public QObject {
    Q_OBJECT
public:
    // The bytes served for every package path, fixed at construction; each test compares the
    // downloaded file against this.
    QByteArray cuerpo = Programa();
    // The whole text of the most recent request up to its blank line, headers included. descarga
    // looks for the client's User-Agent and Accept in it.
    QByteArray ultimaPeticion;
    // The registry's signing key and another one: the signatures the paths publish.
    FirmaPaquete::Claves registro, ajena;

    // Adopts the given server (a QSslServer for HTTPS) or makes a plain one, and parents it so it
    // dies with this object. Port 0 lets the system pick a free port, which Base reads back.
    explicit ServidorWeb(QTcpServer* servidor = nullptr)
        : servidor_(servidor ? servidor : new QTcpServer) {
        servidor_->setParent(this);
        servidor_->listen(QHostAddress::LocalHost, 0);
        connect(servidor_, &QTcpServer::pendingConnectionAvailable, this, &ServidorWeb::Atiende);
    }
    QString Base(const char* esquema = "http") const {
        return QStringLiteral("%1://127.0.0.1:%2")
            .arg(QLatin1String(esquema))
            .arg(servidor_->serverPort());
    }

private Q_SLOTS:
    // One signal can stand for several queued connections, so the loop drains them all.
    void Atiende() {
        while (QTcpSocket* s = servidor_->nextPendingConnection()) {
            // Bytes pile up per socket until the blank line that ends the headers. Only GET
            // requests are expected, so any body is never waited for.
            connect(s, &QTcpSocket::readyRead, this, [this, s] {
                pedido_[s] += s->readAll();
                if (!pedido_[s].contains("\r\n\r\n"))
                    return;
                ultimaPeticion = pedido_.take(s); // a later socket may reuse the address
                // For "GET /conocido/Tarvelion.vrk HTTP/1.1" this yields
                // "/conocido/Tarvelion.vrk". A request line without a blank yields an empty path,
                // which falls through to the 404 branch.
                const QByteArray ruta = ultimaPeticion.split(' ').value(1);
                Responde(s, ruta);
            });
            // The socket deletes itself once either side closes, taking child objects such as the
            // trickle timer with it.
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    }

private:
    // A complete 200 reply whose Content-Length is exact, with the connection closed afterwards.
    static QByteArray Ok(const QByteArray& cuerpo) {
        return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(cuerpo.size()) +
               "\r\nConnection: close\r\n\r\n" + cuerpo;
    }
    // The statement a signature covers: a fixed package name, the size and the raw (not hex)
    // SHA-256 of the content.
    FirmaPaquete::Huella HuellaDe(const QByteArray& contenido) const {
        return {QStringLiteral("Tarvelion.vrk"), contenido.size(),
                QCryptographicHash::hash(contenido, QCryptographicHash::Sha256)};
    }
    // Suffixes are tested before folders. So "/firmada/Tarvelion.vrk.sig" gets a signature while
    // "/firmada/Tarvelion.vrk" gets the body. "/sinfirma/...sig" gets a 404, meaning no signature
    // is published.
    void Responde(QTcpSocket* s, const QByteArray& ruta) {
        if (ruta.endsWith(".sig")) {
            // The registry's signature of the true body. Only "/firmada/" sends it whole;
            // "/cortada/" sends its first 40 bytes.
            const QByteArray buena = FirmaPaquete::Firma(HuellaDe(cuerpo), registro.privadaPem);
            if (ruta.startsWith("/firmada/"))
                s->write(Ok(buena));
            else if (ruta.startsWith("/ajena/"))
                s->write(Ok(FirmaPaquete::Firma(HuellaDe(cuerpo), ajena.privadaPem)));
            else if (ruta.startsWith("/otra/")) // the registry's signature of another package
                s->write(Ok(FirmaPaquete::Firma(HuellaDe(cuerpo + "x"), registro.privadaPem)));
            else if (ruta.startsWith("/cortada/"))
                s->write(Ok(buena.left(40)));
            else
                s->write(
                    "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        } else if (ruta.endsWith(".sha256")) {
            // Only the "/suma-" folders publish a sum. "/suma-rota/" answers 500, which the "suma
            // ilegible" row expects in the error text.
            if (ruta.startsWith("/suma-buena/"))
                s->write(Ok(Sha256(cuerpo) + "  Tarvelion.vrk\n"));
            else if (ruta.startsWith("/suma-mala/"))
                s->write(Ok(Sha256("otro") + "  Tarvelion.vrk\n"));
            else if (ruta.startsWith("/suma-rota/"))
                s->write("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n"
                         "Connection: close\r\n\r\n");
            else
                s->write(
                    "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        } else if (ruta.startsWith("/conocido/") || ruta.startsWith("/suma-") ||
                   ruta.startsWith("/firmada/") || ruta.startsWith("/ajena/") ||
                   ruta.startsWith("/otra/") || ruta.startsWith("/cortada/") ||
                   ruta.startsWith("/sinfirma/")) {
            // These folders differ only in what their ".sig" or ".sha256" sibling answers; the
            // package itself is always the full body.
            s->write(Ok(cuerpo));
        } else if (ruta.startsWith("/goteo/")) {
            // A byte every 20 ms: always something, never a kilobyte in a window.
            s->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(cuerpo.size()) +
                     "\r\n\r\n");
            // The timer is a child of the socket, so it stops with it. The mutable n counts bytes
            // sent; once the body is out the timer keeps firing but writes nothing. At 20 ms a
            // byte, a 0.4 s window gets about 20 bytes, far below 1024.
            auto* gota = new QTimer(s);
            connect(gota, &QTimer::timeout, s, [this, s, n = qsizetype(0)]() mutable {
                if (n < cuerpo.size())
                    s->write(cuerpo.mid(n++, 1));
            });
            // Returns without closing, so the body arrives only one byte per tick.
            gota->start(20);
            return;
        } else if (ruta.startsWith("/sintamano/")) {
            // An HTTP/1.0 reply without Content-Length: only the close marks the end, so the
            // client never learns the size. textosDeProgreso expects no " de " in the count for
            // this path.
            s->write("HTTP/1.0 200 OK\r\nConnection: close\r\n\r\n" + cuerpo);
        } else if (ruta.startsWith("/movido/")) {
            // A relative Location, which the client must resolve against the same server; the body
            // then comes from "/conocido/".
            s->write("HTTP/1.1 302 Found\r\nLocation: /conocido/Tarvelion.vrk\r\n"
                     "Content-Length: 0\r\nConnection: close\r\n\r\n");
        } else if (ruta.startsWith("/corto/")) {
            // Announces the full size but sends half and closes. The client can see the shortfall,
            // and the row expects "incompleta: se recibieron".
            s->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(cuerpo.size()) +
                     "\r\nConnection: close\r\n\r\n" + cuerpo.left(cuerpo.size() / 2));
        } else if (ruta.startsWith("/cortosintamano/")) {
            // Half the body with no size announced, then close. Nothing in the reply itself tells
            // the client the transfer was cut.
            s->write("HTTP/1.0 200 OK\r\nConnection: close\r\n\r\n" +
                     cuerpo.left(cuerpo.size() / 2));
        } else if (ruta.startsWith("/vacio/")) {
            // A 200 with Content-Length 0, for the "no envió ningún dato" refusal.
            s->write(Ok({}));
        } else if (ruta.startsWith("/html/")) {
            // A successful reply whose body is not a program; it must be refused by content, not
            // by status.
            s->write(Ok("<html><body>Servicio no disponible</body></html>"));
        } else if (ruta.startsWith("/mudo/") || ruta.startsWith("/lento/")) {
            // Headers and a first part, then silence with the connection open.
            s->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(cuerpo.size()) +
                     "\r\n\r\n" + cuerpo.left(2000));
            // Pushes the 2000 bytes out now. The return then skips the disconnect, leaving the
            // connection open and silent.
            s->flush();
            return;
        } else {
            // Content-Length 9 matches the nine bytes of "not found".
            s->write("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\n"
                     "not found");
        }
        // Flushes before disconnecting, so the queued reply is sent before the close.
        s->flush();
        s->disconnectFromHost();
    }

    // Owned through the parent set in the constructor.
    QTcpServer* servidor_;
    // Partial requests keyed by socket, kept until their headers are complete.
    QHash<QTcpSocket*, QByteArray> pedido_;
};

// Records the texts a label had each time it was actually painted.
class TextosPintados : public QObject {
public:
    // One entry per paint event, repeats included, in the order the label was painted.
    QStringList textos;
    // The filter sits on the label itself, so only its own events pass through eventFilter.
    explicit TextosPintados(QLabel* l) : etiqueta_(l) { l->installEventFilter(this); }
    // Records the text when the paint event reaches the label, and returns false so the label
    // still paints normally.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == etiqueta_ && e->type() == QEvent::Paint)
            textos << etiqueta_->text();
        return false;
    }

private:
    QLabel* etiqueta_;
};

// Sets the window as the opener does (the module's package at `direccion`, downloaded into
// `carpeta`) and shows it.
void Prepara(TfUMainWU& w, const QString& direccion, const QString& carpeta) {
    // The window builds the package address from UrlBase and the module name; eOrigen shows the
    // result (see revisionAlIniciar).
    w.UrlBase = direccion;
    w.CarpetaDestino = carpeta;
    w.NombreModulo = QStringLiteral("Tarvelion");
    // Showing first lets tests read the texts set on show, such as lFirma's.
    w.show();
}

class TstActualizacion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every row starts with no termination requested, since the window and the start-up code set
    // this global when they ask the program to end.
    void init() { TerminacionSolicitada = false; }

    // Published version against the program's: exact text after trimming; any difference
    // (an older one too) opens the window; no row opens it with an empty address.
    void revisionAlIniciar_data() {
        QTest::addColumn<QString>("publicada"); // null: no row for the module
        QTest::addColumn<bool>("ventana");
        QTest::newRow("igual") << VersionModulo() << false;
        QTest::newRow("con blancos") << QStringLiteral(" %1 ").arg(VersionModulo()) << false;
        // An older published version also opens the window: the comparison is plain text, not
        // version order.
        QTest::newRow("anterior") << "0.9.0.6" << true;
        QTest::newRow("posterior") << "9.0.0.1" << true;
        QTest::newRow("sin fila") << QString() << true;
    }
    void revisionAlIniciar() {
        QFETCH(QString, publicada);
        QFETCH(bool, ventana);
        // Records the message boxes shown (cajas, each with titulo and texto) instead of showing
        // them.
        GrabadoraInstalada grabadora;
        BaseDePrueba base;
        base.Login(QStringLiteral("ana"), QStringLiteral("x"), QStringLiteral("SCZ"));
        // Empties the table so that only this row's insert, if any, is found.
        base.Sql(QStringLiteral("DELETE FROM Actualizacion"));
        if (!publicada.isNull())
            base.Sql(QStringLiteral("INSERT INTO Actualizacion VALUES ('Tarvelion', ?, "
                                    "'http://127.0.0.1:9/vrk', 'Novedades')"),
                     {publicada});
        base.Configura(QStringLiteral("ana"), QStringLiteral("x"));
        QString titulo, origen, notas;
        // Stands in for the modal run of any dialog: it shows the update window, reads its texts,
        // presses Cancel and returns the dialog's result.
        Ventanas::InstalaManejador([&](QDialog& d) {
            auto& w = dynamic_cast<TfUMainWU&>(d);
            w.show();
            titulo = w.windowTitle();
            origen = w.eOrigen->text();
            notas = w.mUtiles->toPlainText();
            w.btnCancel->click();
            return d.result();
        });
        // The version check runs while the data module is created. The handler is cleared
        // afterwards so later tests run dialogs normally.
        auto modulo = Arranque::CreaModuloDatos();
        Ventanas::InstalaManejador({});
        QCOMPARE(!titulo.isEmpty(), ventana);
        // When the window opened, cancelling it still requests the program's end.
        QCOMPARE(TerminacionSolicitada, ventana);
        if (ventana) {
            QCOMPARE(titulo,
                     QString::fromUtf8("Actualización de 'Tarvelion' versión ") + publicada);
            // With no row the base address is empty, so the source is just "/Tarvelion.vrk".
            QCOMPARE(origen, publicada.isNull()
                                 ? QStringLiteral("/Tarvelion.vrk")
                                 : QStringLiteral("http://127.0.0.1:9/vrk/Tarvelion.vrk"));
            QCOMPARE(notas, publicada.isNull() ? QString() : QStringLiteral("Novedades"));
        }
        QCOMPARE(UsuarioBase, QStringLiteral("ana")); // the session start went on
    }

    void descarga_data() {
        QTest::addColumn<QString>("carpeta"); // path on the test server, or a full address
        QTest::addColumn<bool>("instala");
        QTest::addColumn<QString>("textoFinal");
        QTest::addColumn<QString>("error");
        QTest::newRow("tamano conocido") << "/conocido" << true << "Terminado"
                                         << "";
        QTest::newRow("sin tamano") << "/sintamano" << true << "Terminado"
                                    << "";
        QTest::newRow("redireccion") << "/movido" << true << "Terminado"
                                     << "";
        QTest::newRow("suma publicada") << "/suma-buena" << true << "Terminado"
                                        << "";
        // Refusals: a clear message, nothing installed, the download removed.
        QTest::newRow("404") << "/falta" << false << ""
                             << "respondió con un error: 404 Not Found";
        QTest::newRow("cortada") << "/corto" << false << ""
                                 << "incompleta: se recibieron";
        QTest::newRow("cortada sin tamano") << "/cortosintamano" << false << ""
                                            << "incompleto";
        // The row expects the connection to this address to be refused before any HTTP exchange.
        QTest::newRow("rechazada") << "http://127.0.0.1:9" << false << ""
                                   << "rechazó la conexión";
        QTest::newRow("vacia") << "/vacio" << false << ""
                               << "no envió ningún dato";
        QTest::newRow("pagina html") << "/html" << false << ""
                                     << "no es un programa";
        // Non-HTTP schemes are refused by their scheme alone, before any transfer starts.
        QTest::newRow("archivo") << "file:///usr/bin" << false << ""
                                 << "no es una dirección http ni https";
        QTest::newRow("otro esquema") << "ftp://127.0.0.1/x" << false << ""
                                      << "no es una dirección http ni https";
        QTest::newRow("suma distinta") << "/suma-mala" << false << ""
                                       << "no coincide con su suma de control";
        QTest::newRow("suma ilegible") << "/suma-rota" << false << ""
                                       << "500 Internal Server Error";
        // Paired with the 300 ms wait set in descarga, so the row expects "0.3 segundos" in its
        // message.
        QTest::newRow("servidor mudo") << "/mudo" << false << ""
                                       << "no envió datos durante 0.3 segundos";
    }
    void descarga() {
        QFETCH(QString, carpeta);
        QFETCH(bool, instala);
        QFETCH(QString, textoFinal);
        QFETCH(QString, error);
        GrabadoraInstalada grabadora;
        ServidorWeb web;
        QTemporaryDir destino;
        // The system folder and the download folder both point at the temporary directory, so the
        // script and the download land there and vanish with it.
        CarpetaSistema = destino.path();
        TfUMainWU w;
        // Short only where the silence is the point, so a busy machine fails no other row.
        w.EsperaMaxima = carpeta == QLatin1String("/mudo") ? 300 : 10000;
        // Full addresses are used as they are; bare folders are appended to this server's address.
        Prepara(w, carpeta.contains(QLatin1String("://")) ? carpeta : web.Base() + carpeta,
                destino.path());
        // The destination is fixed before the click: the download folder plus "/Tarvelion.vrk".
        QCOMPARE(w.eDestino->text(), destino.path() + QStringLiteral("/Tarvelion.vrk"));
        QCOMPARE(w.lblSize->text(), QStringLiteral("progreso de la descarga:"));
        // The click returns only once the download has ended, one way or the other, since the
        // checks follow straight after.
        QTest::mouseClick(w.btnGO, Qt::LeftButton);
        const QString guion = destino.filePath(QStringLiteral("instalar.sh"));
        // The installer script is the mark of an accepted package; every refusal leaves none.
        QCOMPARE(QFile::exists(guion), instala);
        // The busy cursor is restored on every outcome.
        QVERIFY(QApplication::overrideCursor() == nullptr);
        QVERIFY(w.btnGO->isEnabled());
        if (instala) {
            QCOMPARE(w.lblSize->text(), textoFinal);
            QFile bajado(w.eDestino->text());
            QVERIFY(bajado.open(QIODevice::ReadOnly));
            QCOMPARE(bajado.readAll(), web.cuerpo);
            // Exactly one box: the success notice, with no error before it.
            QCOMPARE(grabadora->cajas.size(), 1);
            QCOMPARE(grabadora->cajas[0].titulo, QString::fromUtf8("Actualización"));
            QCOMPARE(grabadora->cajas[0].texto,
                     QString::fromUtf8("Se instaló la nueva versión del sistema !"));
            QVERIFY(TerminacionSolicitada);
            QVERIFY(web.ultimaPeticion.contains("User-Agent: Mozilla/4.0 (compatible; MSIE 5.5; "
                                                "Windows NT 4.0)"));
            QVERIFY(web.ultimaPeticion.contains("Accept: text/html, */*"));
            QFile::remove(guion); // the script would wait for this process
        } else {
            // Never installed: the error with its own text, the window stays open.
            QCOMPARE(grabadora->cajas.size(), 1);
            QCOMPARE(grabadora->cajas[0].titulo, QStringLiteral("Error"));
            QVERIFY2(grabadora->cajas[0].texto.contains(error, Qt::CaseInsensitive),
                     qPrintable(grabadora->cajas[0].texto));
            // Every refusal ends with the same closing sentence after its own reason.
            QVERIFY(grabadora->cajas[0].texto.endsWith(
                QString::fromUtf8("No se instaló la nueva versión.")));
            // A refused download is deleted, not left half-written.
            QVERIFY(!QFile::exists(w.eDestino->text()));
            // Once the transfer is over, Cancel is disabled until the next one.
            QVERIFY(!w.btnCancel->isEnabled());
            QVERIFY(w.isVisible());
            QVERIFY(!TerminacionSolicitada);
        }
    }

    // Signed packages and the limits on the way: with the registry's key known only a package
    // it signed goes in (not an unsigned one, one signed by another key, the signature of
    // another package, a cut signature); without a key the window says plainly the package is
    // not signed; a package over the size limit is refused while it arrives (announced or not),
    // and so is a server that trickles.
    void firmaYLimites_data() {
        QTest::addColumn<QString>("carpeta");
        QTest::addColumn<bool>("conClave");
        QTest::addColumn<qint64>("limite"); // 0: the default
        QTest::addColumn<bool>("instala");
        QTest::addColumn<QString>("error");
        QTest::newRow("firmada") << "/firmada" << true << qint64(0) << true << "";
        // With no key configured, an unsigned package is still accepted.
        QTest::newRow("sin clave conocida") << "/sinfirma" << false << qint64(0) << true << "";
        QTest::newRow("sin firma")
            << "/sinfirma" << true << qint64(0) << false << "no está firmado";
        QTest::newRow("clave ajena")
            << "/ajena" << true << qint64(0) << false << "no es válida para ninguna de las claves";
        QTest::newRow("firma de otro paquete")
            << "/otra" << true << qint64(0) << false << "no es válida para ninguna de las claves";
        QTest::newRow("firma cortada")
            << "/cortada" << true << qint64(0) << false << "dañada o incompleta";
        // The 10000-byte limit must trip while bytes arrive, whether the size was announced
        // (/conocido) or only counted (/sintamano).
        QTest::newRow("límite anunciado")
            << "/conocido" << false << qint64(10000) << false << "pasa del límite";
        QTest::newRow("límite sin anuncio")
            << "/sintamano" << false << qint64(10000) << false << "pasa del límite";
        QTest::newRow("goteo") << "/goteo" << false << qint64(0) << false
                               << "envió menos de 1024 bytes en 0.4 segundos";
    }
    void firmaYLimites() {
        QFETCH(QString, carpeta);
        QFETCH(bool, conClave);
        QFETCH(qint64, limite);
        QFETCH(bool, instala);
        QFETCH(QString, error);
        GrabadoraInstalada grabadora;
        ServidorWeb web;
        // Fresh key pairs per row. The registry's key signs "/firmada/", "/otra/" and "/cortada/";
        // the other key signs "/ajena/".
        web.registro = FirmaPaquete::GeneraClaves();
        web.ajena = FirmaPaquete::GeneraClaves();
        QTemporaryDir destino;
        CarpetaSistema = destino.path();
        TfUMainWU w;
        if (conClave)
            w.ClavesPublicas = {QStringLiteral("no-es-una-clave"), web.registro.publica};
        if (limite > 0)
            w.LimiteBytes = limite;
        // At 20 ms a byte the trickle sends about 20 bytes in 400 ms, so the row expects "menos de
        // 1024 bytes en 0.4 segundos".
        w.EsperaMaxima = carpeta == QLatin1String("/goteo") ? 400 : 10000;
        Prepara(w, web.Base() + carpeta, destino.path());
        // The signature label is set before any download, from whether public keys are configured.
        QVERIFY(w.lFirma->text().contains(conClave ? QString::fromUtf8("firmado por el registro")
                                                   : QString::fromUtf8("no está firmado")));
        QTest::mouseClick(w.btnGO, Qt::LeftButton);
        const QString guion = destino.filePath(QStringLiteral("instalar.sh"));
        QCOMPARE(QFile::exists(guion), instala);
        if (instala) {
            QFile bajado(w.eDestino->text());
            QVERIFY(bajado.open(QIODevice::ReadOnly));
            QCOMPARE(bajado.readAll(), web.cuerpo);
            // The script would wait for this process, so it is removed before it can be used.
            QFile::remove(guion);
            return;
        }
        QCOMPARE(grabadora->cajas.size(), 1);
        QVERIFY2(grabadora->cajas[0].texto.contains(error), qPrintable(grabadora->cajas[0].texto));
        QVERIFY(!QFile::exists(w.eDestino->text()));
        QVERIFY(!TerminacionSolicitada);
    }

    // The signature is plain Ed25519 over the package's statement: OpenSSL's own command checks
    // ours, and ours checks one made by OpenSSL; the admin tool makes the keys (the private one
    // readable by its owner only) and signs a package the window then accepts.
    void firmaConOtrosProgramas() {
        QTemporaryDir d;
        // The admin tool's path comes from the environment. It is run three times: make keys,
        // refuse to remake them, and sign.
        const QString admin = qEnvironmentVariable("MORAVEL_ADMIN");
        QProcess p;
        p.start(admin, {QStringLiteral("claves"), d.path()});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        const QString privada = d.filePath(QStringLiteral("tarvelion_firma.pem"));
        // Every group and other permission bit; none may be set on the private key.
        const QFileDevice::Permissions otros = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                               QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                               QFileDevice::WriteOther | QFileDevice::ExeOther;
        QVERIFY(QFileInfo(privada).permissions() & QFileDevice::ReadOwner);
        QVERIFY(!(QFileInfo(privada).permissions() & otros));
        p.start(admin, {QStringLiteral("claves"), d.path()});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 1); // an existing key is never replaced
        QFile pub(d.filePath(QStringLiteral("tarvelion_firma.pub")));
        QVERIFY(pub.open(QIODevice::ReadOnly));
        // The public key file's text, trimmed of its line end, is the form the verifier accepts in
        // its key list.
        const QString publica = QString::fromLatin1(pub.readAll().trimmed());
        const QString paquete = d.filePath(QStringLiteral("Tarvelion.vrk"));
        QFile::copy(QStandardPaths::findExecutable(QStringLiteral("true")), paquete);
        // Signing writes the package's path plus ".sig", holding base64 text (decoded below for
        // OpenSSL).
        p.start(admin, {QStringLiteral("firma"), paquete, privada});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        QFile sig(paquete + QStringLiteral(".sig"));
        QVERIFY(sig.open(QIODevice::ReadOnly));
        const QByteArray firma = sig.readAll();
        const FirmaPaquete::Huella h = FirmaPaquete::HuellaDe(paquete);
        // An empty string from Verifica means the signature checked out; any other string is the
        // reason it did not.
        QCOMPARE(FirmaPaquete::Verifica(h, firma, {publica}), QString());

        // OpenSSL verifies our signature of the statement with the public key it derives.
        auto escribe = [&](const char* nombre, const QByteArray& datos) {
            QFile f(d.filePath(QLatin1String(nombre)));
            f.open(QIODevice::WriteOnly);
            f.write(datos);
            return f.fileName();
        };
        // The exact bytes that are signed, written out so OpenSSL signs and verifies the same
        // message.
        const QString declaracion = escribe("declaracion", FirmaPaquete::Declaracion(h));
        // OpenSSL wants the raw signature, so the base64 of the ".sig" file is decoded.
        const QString binaria = escribe("firma.bin", QByteArray::fromBase64(firma));
        const QString pubPem = d.filePath(QStringLiteral("pub.pem"));
        // Derives the public key in PEM form from the private key the admin tool wrote.
        p.start(QStringLiteral("openssl"), {"pkey", "-in", privada, "-pubout", "-out", pubPem});
        QVERIFY(p.waitForFinished(30000) && p.exitCode() == 0);
        // Ed25519 signs the message itself, not a digest, so pkeyutl needs -rawin on the whole
        // statement.
        p.start(QStringLiteral("openssl"), {"pkeyutl", "-verify", "-pubin", "-inkey", pubPem,
                                            "-rawin", "-in", declaracion, "-sigfile", binaria});
        QVERIFY(p.waitForFinished(30000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        // And ours verifies a signature OpenSSL made.
        const QString suya = d.filePath(QStringLiteral("suya.bin"));
        p.start(QStringLiteral("openssl"), {"pkeyutl", "-sign", "-inkey", privada, "-rawin", "-in",
                                            declaracion, "-out", suya});
        QVERIFY(p.waitForFinished(30000) && p.exitCode() == 0);
        QFile s(suya);
        QVERIFY(s.open(QIODevice::ReadOnly));
        // Re-encoded as base64 to match the ".sig" form Verifica reads.
        QCOMPARE(FirmaPaquete::Verifica(h, s.readAll().toBase64(), {publica}), QString());
        // A changed byte of the package no longer verifies.
        FirmaPaquete::Huella otra = h;
        // Flips one bit of the digest, so the statement differs from the one signed.
        otra.sha256[0] = char(otra.sha256[0] ^ 1);
        QVERIFY(!FirmaPaquete::Verifica(otra, firma, {publica}).isEmpty());
    }

    // Progress texts: with a size the bar moves; without one the count grows as "n bytes.".
    void textosDeProgreso() {
        GrabadoraInstalada grabadora;
        ServidorWeb web;
        QTemporaryDir destino;
        CarpetaSistema = destino.path();
        for (const char* ruta : {"/conocido", "/sintamano"}) {
            TfUMainWU w;
            Prepara(w, web.Base() + QLatin1String(ruta), destino.path());
            QStringList textos;
            QList<int> maximos;
            // With interval 0 the timer fires on every event-loop pass of the running download. It
            // records each change of the label and every bar maximum seen.
            QTimer espia;
            connect(&espia, &QTimer::timeout, this, [&] {
                if (textos.isEmpty() || textos.last() != w.lblSize->text())
                    textos << w.lblSize->text();
                maximos << w.ProgressBar1->maximum();
            });
            espia.start(0);
            QTest::mouseClick(w.btnGO, Qt::LeftButton);
            espia.stop();
            const bool conTamano = QLatin1String(ruta) == QLatin1String("/conocido");
            // Keeps only the texts that count bytes, dropping the waiting and final texts.
            QStringList progreso = textos.filter(QStringLiteral(" bytes"));
            QVERIFY2(!progreso.isEmpty(), qPrintable(textos.join('|')));
            if (conTamano) {
                QVERIFY(progreso.last().endsWith(
                    QStringLiteral(" bytes de %1 bytes.").arg(web.cuerpo.size())));
                // With a known size the bar's maximum is set to the body size at some point;
                // without one it never is.
                QVERIFY(maximos.contains(web.cuerpo.size()));
            } else {
                QVERIFY(progreso.last().endsWith(QStringLiteral(" bytes.")));
                QVERIFY(!progreso.last().contains(QStringLiteral(" de ")));
                QVERIFY(!maximos.contains(web.cuerpo.size()));
            }
            QFile::remove(destino.filePath(QStringLiteral("instalar.sh")));
        }
    }

    // "Cancelar" answers during the transfer: the download stops, its file is removed,
    // nothing is installed and the window closes (which ends the program).
    void cancelarDuranteLaDescarga() {
        GrabadoraInstalada grabadora;
        ServidorWeb web;
        QTemporaryDir destino;
        CarpetaSistema = destino.path();
        TfUMainWU w;
        // "/lento/" sends 2000 bytes and then stays open, so the download can only end through
        // Cancel.
        Prepara(w, web.Base() + QStringLiteral("/lento"), destino.path());
        bool habilitado = false;
        QTimer espia;
        // " bytes de " appears only once bytes are being counted against a known size, that is,
        // mid-transfer. The click then happens inside the window's running download.
        connect(&espia, &QTimer::timeout, this, [&] {
            if (!w.lblSize->text().contains(QStringLiteral(" bytes de ")))
                return;
            espia.stop();
            habilitado = w.btnCancel->isEnabled();
            QTest::mouseClick(w.btnCancel, Qt::LeftButton);
        });
        espia.start(10);
        QElapsedTimer reloj;
        reloj.start();
        QTest::mouseClick(w.btnGO, Qt::LeftButton);
        QVERIFY(habilitado);
        // Bounds how long the cancelled download took to return.
        QVERIFY(reloj.elapsed() < 20000);
        QVERIFY(!w.isVisible());
        QVERIFY(TerminacionSolicitada);
        // Cancelling shows no message box, unlike every refusal.
        QVERIFY(grabadora->cajas.isEmpty());
        QVERIFY(!QFile::exists(w.eDestino->text()));
        QVERIFY(!QFile::exists(destino.filePath(QStringLiteral("instalar.sh"))));
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    // "Transfiriendo: " and the size are painted on screen before the bytes count on; without
    // a size the bar stands still (no busy animation).
    void textosPintados() {
        GrabadoraInstalada grabadora;
        ServidorWeb web;
        QTemporaryDir destino;
        CarpetaSistema = destino.path();
        for (const char* ruta : {"/conocido", "/sintamano"}) {
            TfUMainWU w;
            Prepara(w, web.Base() + QLatin1String(ruta), destino.path());
            // Waits for the window to be on screen, so paint events really reach the label.
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            TextosPintados pintados(w.lblSize);
            QTest::mouseClick(w.btnGO, Qt::LeftButton);
            QVERIFY(pintados.textos.contains(
                QStringLiteral("Un momento por favor, puede tomar algunos minutos ...")));
            if (QLatin1String(ruta) == QLatin1String("/conocido")) {
                QVERIFY2(pintados.textos.contains(
                             QStringLiteral("Transfiriendo: %1").arg(web.cuerpo.size())),
                         qPrintable(pintados.textos.join('|')));
            } else {
                // A QProgressBar whose minimum equals its maximum shows a busy animation; a proper
                // range with value 0 keeps it still.
                QVERIFY(w.ProgressBar1->maximum() > w.ProgressBar1->minimum());
                QCOMPARE(w.ProgressBar1->value(), 0);
            }
            QFile::remove(destino.filePath(QStringLiteral("instalar.sh")));
        }
    }

    // HTTPS through Qt's TLS backend, against a certificate made for the test.
    void descargaSegura() {
        QTemporaryDir claves;
        const QString cert = claves.filePath(QStringLiteral("cert.pem"));
        const QString llave = claves.filePath(QStringLiteral("llave.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                       "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", llave,
                       "-out", cert});
        QVERIFY(openssl.waitForFinished(60000));
        QCOMPARE(openssl.exitCode(), 0);
        QFile fc(cert), fk(llave);
        QVERIFY(fc.open(QIODevice::ReadOnly) && fk.open(QIODevice::ReadOnly));
        const QSslCertificate certificado(&fc, QSsl::Pem);
        // Handed to ServidorWeb below, which takes ownership through its parent.
        auto* tls = new QSslServer;
        QSslConfiguration servidor = QSslConfiguration::defaultConfiguration();
        servidor.setLocalCertificate(certificado);
        servidor.setPrivateKey(QSslKey(&fk, QSsl::Rsa, QSsl::Pem));
        tls->setSslConfiguration(servidor);
        // The workstation trusts the test's certificate as it trusts the registry's.
        const QSslConfiguration previa = QSslConfiguration::defaultConfiguration();
        QSslConfiguration cliente = previa;
        cliente.addCaCertificate(certificado);
        // Only the default configuration changes; it is put back right after the click, so later
        // tests see the previous one.
        QSslConfiguration::setDefaultConfiguration(cliente);

        GrabadoraInstalada grabadora;
        ServidorWeb web(tls);
        QTemporaryDir destino;
        CarpetaSistema = destino.path();
        TfUMainWU w;
        // Both the package and its ".sha256" travel over TLS.
        Prepara(w, web.Base("https") + QStringLiteral("/suma-buena"), destino.path());
        QTest::mouseClick(w.btnGO, Qt::LeftButton);
        QSslConfiguration::setDefaultConfiguration(previa);
        // On failure, the message boxes' texts explain why nothing was installed.
        QVERIFY2(QFile::exists(destino.filePath(QStringLiteral("instalar.sh"))),
                 qPrintable(grabadora->Textos().join('|')));
        QFile bajado(w.eDestino->text());
        QVERIFY(bajado.open(QIODevice::ReadOnly));
        QCOMPARE(bajado.readAll(), web.cuerpo);
        QFile::remove(destino.filePath(QStringLiteral("instalar.sh")));
    }

    // The package check on its own: the platform's formats, a foreign format, cut copies.
    void revisionDelEjecutable() {
        using Instalador::Formato;
        const QByteArray elf = Programa();
        QCOMPARE(Instalador::RevisaEjecutable(elf, Formato::Elf), QString());
        // One byte short, or only the first 64 bytes, must both be refused.
        QVERIFY(!Instalador::RevisaEjecutable(elf.left(elf.size() - 1), Formato::Elf).isEmpty());
        QVERIFY(!Instalador::RevisaEjecutable(elf.left(64), Formato::Elf).isEmpty());
        QVERIFY(!Instalador::RevisaEjecutable(elf, Formato::Pe).isEmpty());
        // A minimal PE: the MZ stub, "PE", one section whose raw data lies in the file.
        QByteArray pe(0x200, '\0');
        pe.replace(0, 2, "MZ");
        // The DOS header's field at 0x3C points to the "PE" signature at 0x40.
        pe[0x3C] = 0x40;
        pe.replace(0x40, 4, QByteArray("PE\0\0", 4));
        // The section count sits at 0x40 + 4 (signature) + 2 (machine) = 0x46.
        pe[0x46] = 1; // one section
        pe[0x54] = 0; // no optional header
        // The section table follows the 4-byte signature and the 20-byte file header, since there
        // is no optional header: 0x40 + 24 = 0x58.
        const int seccion = 0x40 + 24;
        pe[seccion + 16] = 0x10; // SizeOfRawData
        // The value 0x01 lands in the second byte of a little-endian field, giving 0x100. With
        // SizeOfRawData 0x10, the raw data spans 0x100 to 0x110, inside the 0x200-byte file.
        pe[seccion + 21] = 0x01; // PointerToRawData 0x100
        QCOMPARE(Instalador::RevisaEjecutable(pe, Formato::Pe), QString());
        // Cutting at 0x105 ends the file inside the section's raw data (0x100 to 0x110), which
        // must be refused.
        QVERIFY(!Instalador::RevisaEjecutable(pe.left(0x105), Formato::Pe).isEmpty());
        QVERIFY(!Instalador::RevisaEjecutable(pe, Formato::Elf).isEmpty());
        // An upper-case digest with a different file name after it is still accepted.
        QCOMPARE(Instalador::RevisaSuma(elf, Sha256(elf).toUpper() + "  x\n"), QString());
        QVERIFY(!Instalador::RevisaSuma(elf, "abc").isEmpty());
    }

    void textoDelGuion() {
        // Paths are joined with the platform separator, so the expected download path is built
        // with QDir::separator.
        const auto r = Instalador::RutasDe(QStringLiteral("C:\\Mis Programas\\MORAVEL"),
                                           QStringLiteral("Tarvelion"));
        const QString sep = QString(QDir::separator());
        const QStringList bat = Instalador::LineasBat(
            {QStringLiteral("C:\\A B"), QStringLiteral("C:\\A B\\Tarvelion.exe"),
             QStringLiteral("C:\\A B\\Tarvelion.vrk"), QStringLiteral("C:\\A B\\instalar.bat")},
            QStringLiteral("Tarvelion"));
        // The batch loops until deleting the old program succeeds, which it cannot while the
        // program runs. It then renames the download to the bare program name, runs it and deletes
        // itself.
        QCOMPARE(bat,
                 (QStringList{":Label1", "@echo off", "del \"C:\\A B\\Tarvelion.exe\"",
                              "if exist \"C:\\A B\\Tarvelion.exe\" goto Label1",
                              "rename \"C:\\A B\\Tarvelion.vrk\" \"Tarvelion.exe\"",
                              "call \"C:\\A B\\Tarvelion.exe\"", "del \"C:\\A B\\instalar.bat\""}));
        QCOMPARE(r.descarga, QStringLiteral("C:\\Mis Programas\\MORAVEL") + sep +
                                 QStringLiteral("Tarvelion.vrk"));
    }

#ifndef Q_OS_WIN
    // The real script against a dummy program in a folder with blanks and a quote: it waits
    // for the program to exit, puts the download in place, keeps it executable, starts it and
    // deletes itself.
    void guionReal() {
        QTemporaryDir raiz;
        // The blank and the apostrophe check the script's quoting of paths.
        const QString carpeta = raiz.filePath(QStringLiteral("Mis Programas d'oficina"));
        QDir().mkpath(carpeta);
        const auto r = Instalador::RutasDe(carpeta, QStringLiteral("Tarvelion"));
        auto escribe = [](const QString& ruta, const QByteArray& texto) {
            QFile f(ruta);
            f.open(QIODevice::WriteOnly);
            f.write(texto);
            f.close();
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        };
        // Each version writes its own word to "marca" in the working directory, which
        // startDetached below sets to the folder.
        escribe(r.ejecutable, "#!/bin/sh\necho vieja > marca\n");
        QFile(r.descarga).remove();
        escribe(r.descarga, "#!/bin/sh\necho nueva > marca\n");
        // The download loses its execute bit, so the check at the end shows the script itself
        // makes the program executable.
        QFile::setPermissions(r.descarga, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QProcess programa; // stands for the running program
        programa.start(QStringLiteral("sleep"), {QStringLiteral("1")});
        QVERIFY(programa.waitForStarted());
        // The script is given the process id it must wait for.
        escribe(r.guion, Instalador::GuionUnix(r, programa.processId()).toUtf8());
        QVERIFY(QProcess::startDetached(QStringLiteral("/bin/sh"), {r.guion}, carpeta));
        QTest::qWait(300);
        QVERIFY(QFile::exists(r.descarga)); // still waiting for the program
        QVERIFY(programa.waitForFinished());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QDir(carpeta).filePath(QStringLiteral("marca"))),
                                 10000);
        QFile marca(QDir(carpeta).filePath(QStringLiteral("marca")));
        marca.open(QIODevice::ReadOnly);
        QCOMPARE(marca.readAll(), QByteArray("nueva\n"));
        QVERIFY(!QFile::exists(r.descarga));
        QVERIFY(QFileInfo(r.ejecutable).isExecutable());
        // The script deletes itself after starting the program, so this waits rather than checks
        // once.
        QTRY_VERIFY(!QFile::exists(r.guion));
    }
#endif
};

// The test program's entry point, running TstActualizacion.
TARVELION_PRUEBA_MAIN(TstActualizacion)
#include "tst_actualizacion.moc"
