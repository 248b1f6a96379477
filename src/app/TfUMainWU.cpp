// Update window.
#include "app/TfUMainWU.h"

#include "app/Arranque.h"
#include "app/FirmaPaquete.h"
#include "app/Instalador.h"
#include "common/Mensajes.h"
#include "common/Ventanas.h"
#include "db/Errores.h"
#include "sesion/Configuracion.h"
#include "sesion/Globales.h"

#include <QApplication>
#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

// Builds the update dialog. The caller sets UrlBase, CarpetaDestino and NombreModulo, and may set
// ClavesPublicas and LimiteBytes, before showing it, since showEvent and the download read them.
TfUMainWU::TfUMainWU(QWidget* padre)
    : QDialog(padre), lblSize(new QLabel(QStringLiteral("progreso de la descarga:"), this)),
      ProgressBar1(new QProgressBar(this)), Label1(new QLabel(QStringLiteral("Destino:"), this)),
      eDestino(new QLineEdit(this)), Label2(new QLabel(QStringLiteral("Origen:"), this)),
      eOrigen(new QLineEdit(this)), Label3(new QLabel(QStringLiteral("Nuevas\nutilidades"), this)),
      mUtiles(new QPlainTextEdit(this)),
      btnCancel(new QPushButton(QStringLiteral("Cancelar"), this)),
      btnGO(new QPushButton(QStringLiteral("Actualizar ahora"), this)), lFirma(new QLabel(this)) {
    setObjectName(QStringLiteral("fUMainWU"));
    setWindowTitle(QString::fromUtf8("Actualización del sistema"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    for (auto [w, n] :
         std::initializer_list<std::pair<QWidget*, const char*>>{{lblSize, "lblSize"},
                                                                 {ProgressBar1, "ProgressBar1"},
                                                                 {eDestino, "eDestino"},
                                                                 {eOrigen, "eOrigen"},
                                                                 {mUtiles, "mUtiles"},
                                                                 {btnCancel, "btnCancel"},
                                                                 {btnGO, "btnGO"},
                                                                 {lFirma, "lFirma"}})
        w->setObjectName(QString::fromLatin1(n));
    // Until a size is announced, the bar runs from 0 to 100 and sits at 0; EmpiezaTransferencia
    // replaces the range with the announced byte count.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    eDestino->setReadOnly(true);
    eOrigen->setReadOnly(true);
    mUtiles->setReadOnly(true);
    mUtiles->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(btnGO, &QPushButton::clicked, this, &TfUMainWU::btnGoClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* rejilla = new QGridLayout(this);
    rejilla->addWidget(lblSize, 0, 0, 1, 2);
    rejilla->addWidget(ProgressBar1, 1, 0, 1, 2);
    rejilla->addWidget(Label1, 2, 0);
    rejilla->addWidget(eDestino, 2, 1);
    rejilla->addWidget(Label2, 3, 0);
    rejilla->addWidget(eOrigen, 3, 1);
    rejilla->addWidget(Label3, 4, 0, Qt::AlignTop);
    rejilla->addWidget(mUtiles, 4, 1);
    lFirma->setWordWrap(true);
    rejilla->addWidget(lFirma, 5, 0, 1, 2);
    auto* botones = Ventanas::FilaBotones({btnGO, btnCancel});
    rejilla->addLayout(botones, 6, 0, 1, 2);
    resize(520, 310);
    setMaximumHeight(310);
}

void TfUMainWU::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Both paths are rebuilt each time the window shows. The source is UrlBase, a slash, the
    // module and ".vrk"; the destination is the same file name inside CarpetaDestino, joined with
    // the platform separator.
    eOrigen->setText(UrlBase + QLatin1Char('/') + NombreModulo + QStringLiteral(".vrk"));
    eDestino->setText(CarpetaDestino + QDir::separator() + NombreModulo + QStringLiteral(".vrk"));
    // The note tells the user which checks RevisaDescarga will run: with no registry key, only the
    // optional published sum is compared.
    lFirma->setText(
        ClavesPublicas.isEmpty()
            ? QString::fromUtf8("Atención: este equipo no conoce ninguna clave del registro, así "
                                "que el paquete no está firmado ni se verifica su firma; solo "
                                "se revisa su suma de control cuando el servidor la publica.")
            : QString::fromUtf8("Solo se instala un paquete firmado por el registro."));
    mUtiles->setFocus();
}

// Returns true only when the package was received in full, passed RevisaDescarga and lies at
// eDestino. On every false return after the file was opened, the file is removed.
bool TfUMainWU::Descarga() {
    const QUrl origen(eOrigen->text());
    const QString esquema = origen.scheme().toLower();
    // Only the registry's web server may hand out the program: a file or any other address
    // kind would install whatever it names.
    if ((esquema != QLatin1String("http") && esquema != QLatin1String("https")) ||
        origen.host().isEmpty()) {
        MuestraError(QString::fromUtf8("La dirección de la actualización «%1» no es una "
                                       "dirección http ni https.\n\nNo se instaló la nueva "
                                       "versión.")
                         .arg(eOrigen->text()));
        return false;
    }
    // Truncate drops any earlier download at the same path before writing.
    QFile archivo(eDestino->text());
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        MuestraError(QStringLiteral("No se pudo crear el archivo %1.\n%2")
                         .arg(eDestino->text(), archivo.errorString()));
        return false;
    }
    // Reset for each attempt: done() sets the flag when the user cancels, and every later step
    // checks it.
    cancelado_ = false;
    QCryptographicHash suma(QCryptographicHash::Sha256);
    // The package is hashed as it arrives, so the signature and sum checks use these bytes without
    // reading the file again.
    QString error = Transfiere(origen, archivo, {true, LimiteBytes, &suma}).error;
    archivo.close();
    if (error.isEmpty() && !cancelado_)
        error = RevisaDescarga(origen, suma.result());
    if (cancelado_ || !error.isEmpty()) {
        // A refused or cancelled package never stays where the installer would take it.
        QFile::remove(eDestino->text());
        if (!cancelado_)
            MuestraError(error + QString::fromUtf8("\n\nNo se instaló la nueva versión."));
        return false;
    }
    return true;
}

// Runs three checks in order and stops at the first failure: the executable headers, then the
// signature when ClavesPublicas holds a key, then the SHA-256 when the server publishes one. An
// empty text means the package is accepted.
QString TfUMainWU::RevisaDescarga(const QUrl& origen, const QByteArray& sha256) {
    QFile archivo(eDestino->text());
    if (!archivo.open(QIODevice::ReadOnly))
        return QStringLiteral("No se pudo leer el archivo %1.\n%2")
            .arg(eDestino->text(), archivo.errorString());
    // The headers are read where the file lies (mapped), not copied into memory.
    const qint64 tamano = archivo.size();
    // An empty file is not mapped; a null pointer with size 0 still gives RevisaEjecutable an
    // empty array.
    const uchar* mapa = tamano > 0 ? archivo.map(0, tamano) : nullptr;
    if (tamano > 0 && !mapa)
        return QStringLiteral("No se pudo leer el archivo %1.\n%2")
            .arg(eDestino->text(), archivo.errorString());
    // fromRawData wraps the mapping without copying it, so the check must finish before close()
    // below unmaps the file.
    const QString falla = Instalador::RevisaEjecutable(
        QByteArray::fromRawData(reinterpret_cast<const char*>(mapa), tamano),
        Instalador::FormatoPropio());
    archivo.close();
    if (!falla.isEmpty())
        return falla;
    // With a key of the registry known, only a package it signed is installed.
    if (!ClavesPublicas.isEmpty()) {
        QByteArray firma;
        QString error;
        // Fetches the package address with ".sig" appended. LeeAnexo answers 404 when the file is
        // missing and -1 for any other failure.
        const int estado = LeeAnexo(origen, ".sig", firma, error);
        if (cancelado_)
            return {};
        if (estado == 404)
            return QString::fromUtf8("El paquete de actualización no está firmado, y este equipo "
                                     "solo instala paquetes firmados por el registro.");
        if (estado < 0)
            return QString::fromUtf8("No se pudo leer la firma publicada de la actualización.\n") +
                   error;
        // The fingerprint given to FirmaPaquete::Verifica is the package's file name, its size and
        // the SHA-256 taken while downloading.
        const FirmaPaquete::Huella huella{NombreModulo + QStringLiteral(".vrk"), tamano, sha256};
        if (const QString f = FirmaPaquete::Verifica(huella, firma, ClavesPublicas); !f.isEmpty())
            return f;
    }
    // The sum beside the package, when the server publishes one (404: not published).
    QByteArray publicado;
    QString error;
    const int estado = LeeAnexo(origen, ".sha256", publicado, error);
    // A missing sum is accepted. A cancel also returns an empty text, which Descarga overrides by
    // testing cancelado_.
    if (cancelado_ || estado == 404)
        return {};
    if (estado < 0)
        return QString::fromUtf8("No se pudo leer la suma de control publicada de la "
                                 "actualización.\n") +
               error;
    // The digest is passed as lower-case hex, the form RevisaSumaHex takes.
    return Instalador::RevisaSumaHex(sha256.toHex(), publicado);
}

// Downloads the short text published beside the package (the package path plus the extension, e.g.
// "Tarvelion.vrk.sha256") into memory, without progress or hashing. Returns 404 when the server
// has no such file, -1 with error filled on any other failure, else the HTTP status.
int TfUMainWU::LeeAnexo(const QUrl& origen, const char* extension, QByteArray& texto,
                        QString& error) {
    QUrl url = origen;
    url.setPath(origen.path() + QLatin1String(extension));
    QBuffer destino;
    destino.open(QIODevice::WriteOnly);
    constexpr qint64 kMaximoAnexo = 64 * 1024; // a signature or a sum is one short line
    const Resultado r = Transfiere(url, destino, {false, kMaximoAnexo, nullptr});
    texto = destino.data();
    // 404 is returned before the error text is copied, so a missing file never reaches the caller
    // as an error.
    if (r.estado == 404)
        return 404;
    error = r.error;
    return r.error.isEmpty() ? r.estado : -1;
}

// Runs one GET in a nested event loop until the reply finishes, with RecibeDatos writing the data
// and the silence timer watching the pace. Returns the HTTP status (0 when no answer came) and an
// error text. The text is empty only for a complete, fully written transfer or a cancel.
TfUMainWU::Resultado TfUMainWU::Transfiere(const QUrl& url, QIODevice& destino,
                                           const Opciones& opciones) {
    QNetworkAccessManager red;
    QNetworkRequest pedido(url);
    // Redirects are followed only to an equally or more secure scheme, so an https source cannot
    // be sent to plain http.
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                        QNetworkRequest::NoLessSafeRedirectPolicy);
    pedido.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    pedido.setRawHeader("Accept", "text/html, */*");
    pedido.setRawHeader("User-Agent", AgenteUsuario());
    // Counts, flags and options start fresh on each call, since one download makes up to three
    // calls: the package, ".sig" and ".sha256".
    progreso_ = {};
    progreso_.opciones = opciones;
    vencido_ = false;
    // respuesta_ lets done() abort this reply when the user closes the window mid-transfer.
    respuesta_ = red.get(pedido);
    QNetworkReply* r = respuesta_;
    // A server that stops sending, or trickles a few bytes now and then, ends the transfer
    // instead of holding the window for hours: each window of EsperaMaxima must bring at least
    // MinimoPorVentana bytes.
    silencio_.setSingleShot(false);
    silencio_.setInterval(EsperaMaxima);
    connect(&silencio_, &QTimer::timeout, r, [this, r] { RevisaVentana(r); });
    silencio_.start();
    connect(r, &QNetworkReply::metaDataChanged, this, [this, r] { EmpiezaTransferencia(r); });
    connect(r, &QNetworkReply::readyRead, this, [this, r, &destino] { RecibeDatos(r, destino); });
    // Redirect answers carry their own length; the size counts from the final answer.
    connect(r, &QNetworkReply::redirected, this, [this] {
        progreso_.empezado = false;
        progreso_.enVentana = 0;
        silencio_.start();
    });
    QEventLoop espera;
    connect(r, &QNetworkReply::finished, &espera, &QEventLoop::quit);
    // The window keeps answering the user: "Cancelar", Esc and the close box stop the transfer.
    if (!r->isFinished())
        espera.exec();
    silencio_.stop();
    // Drops every connection on the timer, this call's tick included, so the next Transfiere does
    // not run RevisaVentana for an old reply.
    silencio_.disconnect();

    Resultado resultado;
    resultado.estado = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    resultado.error = ErrorDeRed(*r);
    // Only a transfer with an announced length can count as incomplete, e.g. 1,000 bytes received
    // of 5,000 announced.
    const bool incompleta = progreso_.anunciado >= 0 && progreso_.recibido < progreso_.anunciado;
    if (!cancelado_ && r->error() == QNetworkReply::RemoteHostClosedError && incompleta)
        resultado.error.clear(); // the server hung up early: said below with the counts
    // The limit is shown in MB with up to four significant digits; the default 536,870,912 bytes
    // reads "512".
    if (progreso_.excedido && !cancelado_)
        resultado.error =
            QString::fromUtf8("El paquete de actualización pasa del límite de %1 MB; la "
                              "descarga se interrumpió.")
                .arg(double(opciones.limite) / (1024.0 * 1024.0), 0, 'g', 4);
    if (resultado.error.isEmpty() && !cancelado_) {
        if (!progreso_.escrito)
            resultado.error = QStringLiteral("No se pudo escribir el archivo %1.\n%2")
                                  .arg(eDestino->text(), destino.errorString());
        else if (incompleta)
            resultado.error =
                QString::fromUtf8("La descarga terminó incompleta: se recibieron %1 de %2 bytes.")
                    .arg(progreso_.recibido)
                    .arg(progreso_.anunciado);
    }
    return resultado;
}

// Runs at each EsperaMaxima tick. If fewer than MinimoPorVentana bytes came in the window, it
// aborts the reply and records the count, so ErrorDeRed can tell no data (0) from too little.
// Otherwise the count restarts for the next window.
void TfUMainWU::RevisaVentana(QNetworkReply* r) {
    if (progreso_.enVentana < MinimoPorVentana) {
        vencido_ = true;
        progreso_.ventanaVencida = progreso_.enVentana;
        r->abort();
        return;
    }
    progreso_.enVentana = 0;
}

// Runs once per answer, on the first metaDataChanged or readyRead, and again after a redirect
// resets empezado. It reads the announced length, or -1 when there is none.
void TfUMainWU::EmpiezaTransferencia(QNetworkReply* r) {
    if (progreso_.empezado)
        return;
    progreso_.empezado = true;
    const QVariant largo = r->header(QNetworkRequest::ContentLengthHeader);
    progreso_.anunciado = largo.isValid() ? largo.toLongLong() : -1;
    // A package announced over the limit is refused before its first byte is written.
    if (progreso_.anunciado > progreso_.opciones.limite &&
        r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() < 300) {
        progreso_.excedido = true;
        r->abort();
        return;
    }
    // The short annex downloads leave the bar and label untouched.
    if (!progreso_.opciones.conProgreso)
        return;
    // Without a size the bar stands still at 0 (a zero maximum would turn it into a busy bar).
    const qint64 maximo = progreso_.anunciado > 0 ? progreso_.anunciado : 100;
    // Clamped to INT_MAX because the bar takes an int; for a larger package the bar stops at its
    // top.
    ProgressBar1->setRange(0, int(std::min<qint64>(maximo, INT_MAX)));
    ProgressBar1->setValue(0);
    if (progreso_.anunciado > 0) {
        lblSize->setText(QStringLiteral("Transfiriendo: %1").arg(progreso_.anunciado));
        lblSize->repaint();
    }
}

void TfUMainWU::RecibeDatos(QNetworkReply* r, QIODevice& destino) {
    // Called first in case data arrives before metaDataChanged was handled; the empezado flag
    // makes the repeat harmless.
    EmpiezaTransferencia(r);
    // Once the reply is aborted for size, any bytes still delivered are dropped.
    if (progreso_.excedido)
        return;
    const QByteArray datos = r->readAll();
    progreso_.recibido += datos.size();
    // enVentana feeds the pace check in RevisaVentana.
    progreso_.enVentana += datos.size();
    // Past the limit nothing more is written: the transfer ends here.
    if (progreso_.recibido > progreso_.opciones.limite) {
        progreso_.excedido = true;
        r->abort();
        return;
    }
    // escrito only ever turns false: one short write marks the whole transfer failed even if later
    // writes succeed.
    progreso_.escrito = progreso_.escrito && destino.write(datos) == datos.size();
    if (progreso_.opciones.suma)
        progreso_.opciones.suma->addData(datos);
    if (!progreso_.opciones.conProgreso)
        return;
    if (progreso_.anunciado <= 0) {
        lblSize->setText(QStringLiteral("%1 bytes.").arg(progreso_.recibido));
    } else {
        // The total shown is the bar's maximum, which is the announced size clamped to INT_MAX.
        lblSize->setText(QStringLiteral("%1 bytes de %2 bytes.")
                             .arg(progreso_.recibido)
                             .arg(ProgressBar1->maximum()));
        ProgressBar1->setValue(int(std::min<qint64>(progreso_.recibido, ProgressBar1->maximum())));
    }
}

// Builds the user's text for a failed reply, empty when nothing failed or the user cancelled. A
// status of 400 or more gives the status and reason, a timer abort gives the pace text, and other
// failures get a text by error kind. Qt's own error string is appended in brackets.
QString TfUMainWU::ErrorDeRed(QNetworkReply& r) const {
    if (r.error() == QNetworkReply::NoError || cancelado_)
        return {};
    const int estado = r.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (estado >= 400)
        return QString::fromUtf8("El servidor de actualizaciones respondió con un error: %1 %2.")
            .arg(QString::number(estado),
                 r.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    QString texto;
    // vencido_ comes from RevisaVentana's abort, and ventanaVencida tells a trickle (some bytes)
    // from silence (none). EsperaMaxima is in milliseconds, hence the division by 1000 for
    // seconds.
    if (vencido_ && progreso_.ventanaVencida > 0)
        texto = QString::fromUtf8("El servidor de actualizaciones envió menos de %1 bytes en %2 "
                                  "segundos; la descarga se interrumpió.")
                    .arg(MinimoPorVentana)
                    .arg(EsperaMaxima / 1000.0);
    else if (vencido_)
        texto = QString::fromUtf8("El servidor de actualizaciones no envió datos durante %1 "
                                  "segundos; la descarga se interrumpió.")
                    .arg(EsperaMaxima / 1000.0);
    else
        switch (r.error()) {
        case QNetworkReply::ConnectionRefusedError:
            texto = QString::fromUtf8("El servidor de actualizaciones rechazó la conexión.");
            break;
        case QNetworkReply::HostNotFoundError:
            texto = QString::fromUtf8("No se encontró el servidor de actualizaciones.");
            break;
        case QNetworkReply::RemoteHostClosedError:
            texto = QString::fromUtf8("El servidor de actualizaciones cerró la conexión antes "
                                      "de terminar.");
            break;
        case QNetworkReply::TimeoutError:
            texto = QString::fromUtf8("El servidor de actualizaciones no respondió a tiempo.");
            break;
        case QNetworkReply::SslHandshakeFailedError:
            texto = QString::fromUtf8("No se pudo establecer una conexión segura (https) con el "
                                      "servidor de actualizaciones.");
            break;
        default:
            texto = QString::fromUtf8("No se pudo descargar la actualización.");
        }
    return texto + QStringLiteral("\n(") + r.errorString() + QLatin1Char(')');
}

// Shows the wait cursor and disables Actualizar while the transfer runs. The cursor is restored on
// every path; on an exception the catch restores it before rethrowing.
void TfUMainWU::btnGoClick() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    btnGO->setEnabled(false);
    // "Cancelar" stays usable during the transfer: it stops it and ends the program.
    btnCancel->setEnabled(true);
    lblSize->setText(QStringLiteral("Un momento por favor, puede tomar algunos minutos ..."));
    lblSize->repaint();
    bool completa = false;
    try {
        completa = Descarga();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        btnGO->setEnabled(true);
        throw;
    }
    QApplication::restoreOverrideCursor();
    // After a cancel, done() has already closed the window and asked the program to end, so
    // nothing is re-enabled.
    if (cancelado_)
        return;
    btnGO->setEnabled(true);
    btnCancel->setEnabled(false);
    // A download that failed or was refused is never installed; the window stays open.
    if (!completa)
        return;
    lblSize->setText(QStringLiteral("Terminado"));
    ProgressBar1->setValue(0);
    QString falla;
    try {
        // Writes and starts the replacement script. An error is kept and shown only after the
        // termination request.
        Instalador::InstalarNuevaVersion(CarpetaSistema, NombreModulo);
    } catch (const ErrorTarvelion& e) {
        falla = e.Texto();
    }
    Mensajes::Muestra(QString::fromUtf8("Actualización"), Mensajes::Icono::Informacion,
                      QString::fromUtf8("Se instaló la nueva versión del sistema !"));
    // The program has to end, because the script waits for its exit before replacing the
    // executable.
    Arranque::SolicitaTerminacion();
    if (!falla.isEmpty())
        MuestraError(falla);
}

// Every close path ends here: Cancelar, Esc, the close box or accept. A running transfer is
// aborted with cancelado_ set, which ends Transfiere's loop without messages. Program termination
// is requested whether or not anything was downloaded.
void TfUMainWU::done(int resultado) {
    if (respuesta_ && respuesta_->isRunning()) {
        cancelado_ = true;
        respuesta_->abort();
    }
    Arranque::SolicitaTerminacion();
    QDialog::done(resultado);
}

// Opens the update window for the given version and source. It loads the keys this machine knows,
// so when there is one only a signed package installs.
void MuestraActualizacion(const QString& nroVersion, const QString& direccion,
                          const QString& novedades) {
    TfUMainWU ventana;
    ventana.setWindowTitle(QStringLiteral("Actualización de 'Tarvelion' versión ") + nroVersion);
    ventana.mUtiles->setPlainText(novedades);
    ventana.UrlBase = direccion;
    ventana.CarpetaDestino = CarpetaSistema;
    ventana.NombreModulo = QStringLiteral("Tarvelion");
    ventana.ClavesPublicas = FirmaPaquete::ClavesConocidas();
    if (!ArchivoIni.isEmpty())
        ventana.LimiteBytes =
            qint64(ArchivoConfiguracion(ArchivoIni)
                       .Entero(QStringLiteral("ACTUALIZACION"), QStringLiteral("LimiteMB"), 512)) *
            1024 * 1024;
    Ventanas::MuestraModal(ventana);
}
