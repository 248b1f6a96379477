// Update download benchmark: a package of 300 MB (a real program of this machine, padded) served
// by a server on 127.0.0.1 that makes its bytes as it sends them, downloaded and checked by the
// update window as a workstation does. Prints the time and the process's peak memory before
// and after: the package goes to its file as it arrives and is summed on the way, never held
// whole in memory.
//
// bench_actualizacion [megabytes]
#include "app/Aplicacion.h"
#include "app/TfUMainWU.h"
#include "common/Mensajes.h"
#include "sesion/Globales.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

double MegasPico() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss / 1024.0;
}

// Answers the package with its size announced, made a megabyte at a time as the socket drains
// (a program's bytes, then zeros); any other path is 404.
class ServidorPaquete : public QObject {
public:
    explicit ServidorPaquete(qint64 tamano) : tamano_(tamano) {
        QFile f(QStandardPaths::findExecutable(QStringLiteral("true")));
        f.open(QIODevice::ReadOnly);
        programa_ = f.readAll();
        servidor_.listen(QHostAddress::LocalHost, 0);
        connect(&servidor_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = servidor_.nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, this, [this, s] { Atiende(s); });
        });
    }
    QString Base() const {
        return QStringLiteral("http://127.0.0.1:%1").arg(servidor_.serverPort());
    }

private:
    void Atiende(QTcpSocket* s) {
        const QByteArray pedido = s->readAll();
        if (!pedido.startsWith("GET /grande/Tarvelion.vrk ")) {
            s->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            s->disconnectFromHost();
            return;
        }
        s->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(tamano_) +
                 "\r\nConnection: close\r\n\r\n");
        auto enviado = std::make_shared<qint64>(0);
        auto llena = [this, s, enviado] {
            const QByteArray ceros(1024 * 1024, '\0');
            while (*enviado < tamano_ && s->bytesToWrite() < 4 * 1024 * 1024) {
                QByteArray trozo = *enviado < programa_.size() ? programa_.mid(*enviado) : ceros;
                trozo.truncate(qMin<qint64>(trozo.size(), tamano_ - *enviado));
                s->write(trozo);
                *enviado += trozo.size();
            }
            if (*enviado >= tamano_ && s->bytesToWrite() == 0)
                s->disconnectFromHost();
        };
        connect(s, &QTcpSocket::bytesWritten, this, llena);
        llena();
    }

    QTcpServer servidor_;
    qint64 tamano_;
    QByteArray programa_;
};

class Callado : public Mensajes::Servicio {
public:
    QString ultimo;
    void Muestra(const QString&, Mensajes::Icono, const QString& texto) override { ultimo = texto; }
    bool Pregunta(const QString&, Mensajes::Icono, const QString&) override { return false; }
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Aplicacion app(argc, argv);
    const qint64 megas = argc > 1 ? QByteArray(argv[1]).toLongLong() : 300;
    ServidorPaquete servidor(megas * 1024 * 1024);
    QTemporaryDir carpeta;
    CarpetaSistema = carpeta.path();
    auto mensajes = std::make_shared<Callado>();
    Mensajes::Instala(mensajes);
    TfUMainWU w;
    w.UrlBase = servidor.Base() + QStringLiteral("/grande");
    w.CarpetaDestino = carpeta.path();
    w.NombreModulo = QStringLiteral("Tarvelion");
    w.show();
    const double antes = MegasPico();
    QElapsedTimer reloj;
    reloj.start();
    w.btnGoClick();
    const double segundos = reloj.elapsed() / 1000.0;
    QFile::remove(carpeta.filePath(QStringLiteral("instalar.sh")));
    std::printf("paquete de %lld MB: %.2f s (%.0f MB/s), %s\n", megas, segundos,
                double(megas) / segundos, qPrintable(mensajes->ultimo));
    std::printf("memoria máxima del proceso: %.0f MB antes de la descarga, %.0f MB después\n",
                antes, MegasPico());
    return 0;
}
