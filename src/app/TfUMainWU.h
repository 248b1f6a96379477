// The update window: downloads the published executable over HTTP or HTTPS with its progress,
// makes sure it is a whole program of this platform, signed by the registry when this
// workstation knows one of its keys (and matching its published SHA-256 when the server offers
// one), and installs it through a script that runs after the program has exited. The package
// goes to its file as it arrives, never whole into memory; one over the size limit or from a
// server that trickles is refused on the way. Closing the window, in any way, ends the program;
// closing it during the download cancels it.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QTimer>

class QLabel;
class QLineEdit;
class QNetworkReply;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QIODevice;
class QCryptographicHash;
class QUrl;

class TfUMainWU : public QDialog {
    Q_OBJECT
public:
    explicit TfUMainWU(QWidget* padre = nullptr);

    // Set by the opener before showing the window.
    QString UrlBase;
    QString CarpetaDestino;
    QString NombreModulo;

    QLabel* lblSize;
    QProgressBar* ProgressBar1;
    QLabel* Label1;
    QLineEdit* eDestino;
    QLabel* Label2;
    QLineEdit* eOrigen;
    QLabel* Label3;
    QPlainTextEdit* mUtiles;
    QPushButton* btnCancel;
    QPushButton* btnGO;
    QLabel* lFirma; // whether the package must be signed, said plainly

    // The registry's public keys this workstation trusts (none: the package is not signed).
    QStringList ClavesPublicas;
    // The largest package accepted, in bytes ([ACTUALIZACION] LimiteMB, 512 by default).
    qint64 LimiteBytes = 512LL * 1024 * 1024;
    // A server must send at least `MinimoPorVentana` bytes in every `EsperaMaxima`
    // milliseconds; one that sends less (or nothing) ends the download with an error.
    int EsperaMaxima = 30000;
    qint64 MinimoPorVentana = 1024;

    // The request headers the registry's web server expects.
    static QByteArray AgenteUsuario() {
        return "Mozilla/4.0 (compatible; MSIE 5.5; Windows NT 4.0)";
    }

public Q_SLOTS:
    void btnGoClick();
    void done(int resultado) override;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    // Downloads eOrigen into eDestino and checks it; true when it may be installed. A refusal
    // is shown and removes the file; a cancelled download removes it silently.
    bool Descarga();
    // The reason the package (downloaded with this SHA-256) may not be installed, or an empty
    // text.
    QString RevisaDescarga(const QUrl& origen, const QByteArray& sha256);
    // A small text published beside the package (its signature or its sum) into `texto`; the
    // HTTP status, or -1 when it could not be read (`error` says why).
    int LeeAnexo(const QUrl& origen, const char* extension, QByteArray& texto, QString& error);

    // One GET into `destino`; the error text (empty on success) and the HTTP status.
    struct Resultado {
        QString error;
        int estado = 0;
    };
    struct Opciones {
        bool conProgreso = false;           // the package: the bar and the size texts
        qint64 limite = 0;                  // bytes accepted at most
        QCryptographicHash* suma = nullptr; // fed with every byte as it arrives
    };
    Resultado Transfiere(const QUrl& url, QIODevice& destino, const Opciones& opciones);
    void EmpiezaTransferencia(QNetworkReply* r);
    void RecibeDatos(QNetworkReply* r, QIODevice& destino);
    void RevisaVentana(QNetworkReply* r);
    QString ErrorDeRed(QNetworkReply& r) const;

    // What the running transfer has seen.
    struct Progreso {
        Opciones opciones;
        qint64 anunciado = -1; // Content-Length of the final answer, -1 when not sent
        qint64 recibido = 0;
        qint64 enVentana = 0;      // bytes received in the current window of EsperaMaxima
        qint64 ventanaVencida = 0; // bytes the window that ended the transfer had
        bool escrito = true;
        bool empezado = false;
        bool excedido = false; // over the size limit
    };
    Progreso progreso_;
    bool cancelado_ = false;
    bool vencido_ = false;
    QTimer silencio_;
    QPointer<QNetworkReply> respuesta_;
};

// Opens the update window for a published version that differs from the program's.
void MuestraActualizacion(const QString& nroVersion, const QString& direccion,
                          const QString& novedades);
