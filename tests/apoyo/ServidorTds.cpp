// TDS test server: sockets, sessions and the messages of a session.
#include "apoyo/ServidorTds.h"

#include "apoyo/TdsEjecucion.h"
#include "apoyo/TdsProtocolo.h"
#include "db/Conexion.h"
#include "db/Errores.h"
#include "db/ServidorEmbebido.h"

#include <QByteArray>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

using namespace Tds;

namespace {

// Processor time used by the calling thread alone, in nanoseconds. Sesion reads it before and
// after each message, so nsCpu_ adds up only the time spent answering and never the time a session
// waits in recv.
long long NsCpuDelHilo() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (long long)t.tv_sec * 1'000'000'000 + t.tv_nsec;
}

// Reads exactly n bytes, looping because recv may return fewer than asked. A closed peer (0) or an
// error (-1) gives false.
bool LeeTodo(int s, char* destino, size_t n) {
    while (n > 0) {
        const ssize_t r = ::recv(s, destino, n, 0);
        if (r <= 0)
            return false;
        destino += r;
        n -= size_t(r);
    }
    return true;
}

} // namespace

namespace Tds {

// Rebuilds one message from its packets. Each 8-byte header holds the type in byte 0, the status
// in byte 1 and the big-endian length, header included, in bytes 2–3. Payloads are appended until
// a packet carries the end-of-message bit 0x01. Example: a header 0x01 0x01 0x00 0x1A is a 26-byte
// packet with 18 bytes of payload that ends the message.
bool LeeMensaje(int s, quint8& tipo, QByteArray& datos) {
    datos.clear();
    for (;;) {
        unsigned char h[8];
        if (!LeeTodo(s, reinterpret_cast<char*>(h), 8))
            return false;
        tipo = h[0];
        const int largo = (h[2] << 8) | h[3];
        // A length under 8 cannot even cover its own header, so the read fails and the session
        // ends.
        if (largo < 8)
            return false;
        QByteArray parte(largo - 8, Qt::Uninitialized);
        if (!LeeTodo(s, parte.data(), size_t(parte.size())))
            return false;
        datos += parte;
        if (h[1] & 0x01)
            return true;
    }
}

} // namespace Tds

// Binds to loopback with port 0, so the system picks a free port; getsockname then reports that
// port for Puerto. The accept thread starts only once puerto_ is set.
ServidorTds::ServidorTds(const QString& carpeta) : carpeta_(carpeta) {
    escucha_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in dir{};
    dir.sin_family = AF_INET;
    dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(escucha_, reinterpret_cast<sockaddr*>(&dir), sizeof dir);
    ::listen(escucha_, 16);
    socklen_t largo = sizeof dir;
    ::getsockname(escucha_, reinterpret_cast<sockaddr*>(&dir), &largo);
    puerto_ = ntohs(dir.sin_port);
    hilo_ = std::thread([this] { Atiende(); });
}

// The order matters. Setting fin_ stops Atiende within one 50 ms poll, and joining hilo_ first
// means no session can be added while the existing ones are shut down. Shutting down each socket
// wakes a session blocked in recv, so its join returns.
ServidorTds::~ServidorTds() {
    fin_ = true;
    hilo_.join();
    {
        // Sessions still connected are woken from their reads.
        const std::lock_guard<std::mutex> g(cerrojo_);
        for (int s : sockets_)
            ::shutdown(s, SHUT_RDWR);
    }
    for (std::thread& t : sesiones_)
        t.join();
    ::close(escucha_);
}

ServidorTds::DatosLogin ServidorTds::UltimoLogin() const {
    const std::lock_guard<std::mutex> g(cerrojo_);
    return ultimo_;
}

// Resetting marcadas_ makes despuesDe count from the moment this fault is set.
void ServidorTds::FijaFalla(const Falla& falla) {
    const std::lock_guard<std::mutex> g(cerrojo_);
    falla_ = falla;
    marcadas_ = 0;
}

// An empty marca never matches. Otherwise the default Falla means no delay and no cut.
ServidorTds::Falla ServidorTds::FallaPara(const QString& sql) const {
    const std::lock_guard<std::mutex> g(cerrojo_);
    if (!falla_.marca.isEmpty() && sql.contains(falla_.marca))
        return falla_;
    return {};
}

// Polls with a 50 ms timeout instead of blocking in accept, so fin_ is noticed promptly. Each
// socket is recorded under cerrojo_ before its thread exists, so the destructor can reach it. The
// thread removes and closes its own socket when the session ends.
void ServidorTds::Atiende() {
    while (!fin_) {
        pollfd p{escucha_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int s = ::accept(escucha_, nullptr, nullptr);
        if (s < 0)
            continue;
        const std::lock_guard<std::mutex> g(cerrojo_);
        sockets_.push_back(s);
        sesiones_.emplace_back([this, s] {
            Sesion(s);
            const std::lock_guard<std::mutex> g2(cerrojo_);
            sockets_.remove(s);
            ::close(s);
        });
    }
}

void ServidorTds::Sesion(int s) {
    // Each client its own session on the embedded database, in its own thread.
    Conexion conexion(QStringLiteral("tds%1").arg(s));
    conexion.carpetaBase = carpeta_;
    SalidaTds salida(s);
    EjecutorTds ejecutor(conexion, salida);
    // Runs before each statement. It counts the statement and applies any fault whose marca the
    // text holds. It returns true when an attention arrives during the deliberate delay, and the
    // executor then answers the statement as cancelled without running it.
    ejecutor.antesDeEjecutar = [&](const QString& sql) {
        ++sentencias_;
        const Falla f = FallaPara(sql);
        salida.filasHastaCorte = f.cortaTrasFilas;
        // marcadas_ only grows for marked statements with cortaSinResponder set. With despuesDe 2,
        // the checks see 0 and then 1, so the first two are answered; the third sees 2, is run,
        // and its connection is dropped in Envia.
        salida.cortaSinResponder =
            f.cortaSinResponder && !f.marca.isEmpty() && marcadas_++ >= f.despuesDe;
        if (f.demoraMs <= 0)
            return false;
        // Slow to answer: an attention meanwhile cancels the statement.
        pollfd p{s, POLLIN, 0};
        if (::poll(&p, 1, f.demoraMs) > 0) {
            quint8 tipo = 0;
            QByteArray datos;
            if (LeeMensaje(s, tipo, datos) && tipo == kAtencion)
                return true;
        }
        return false;
    };
    quint8 tipo = 0;
    QByteArray datos;
    try {
        while (!fin_ && LeeMensaje(s, tipo, datos)) {
            // Cuenta adds the elapsed thread time in its destructor, so each iteration is counted
            // on every exit path, including the returns after a refused login and a thrown
            // CorteTds.
            const long long cpu = NsCpuDelHilo();
            struct Cuenta {
                std::atomic<long long>& total;
                long long desde;
                ~Cuenta() { total += NsCpuDelHilo() - desde; }
            } cuenta{nsCpu_, cpu};
            if (tipo == kPrelogin) {
                salida.e.b = RespuestaPrelogin();
            } else if (tipo == kLogin7) {
                const Login l = LeeLogin(datos);
                {
                    const std::lock_guard<std::mutex> g(cerrojo_);
                    // Recorded before any check, so UltimoLogin also shows logins that are
                    // refused.
                    ultimo_ = {l.usuario, l.base, l.estacion};
                }
                // The registry's database is the only one this server has.
                if (!l.base.isEmpty() &&
                    l.base.compare(QStringLiteral("Moravel"), Qt::CaseInsensitive) != 0) {
                    // An unknown database gets two errors, 4060 then 18456, and a DONE with the
                    // error bit, after which the session closes.
                    Error(salida.e, 4060, 11,
                          QString::fromUtf8("No se puede abrir la base de datos \"%1\" solicitada "
                                            "por el inicio de sesión. Error de inicio de sesión.")
                              .arg(l.base));
                    Error(salida.e, 18456, 14,
                          QString::fromUtf8("Error de inicio de sesión del usuario '%1'.")
                              .arg(l.usuario));
                    Hecho(salida.e, kHecho, kConError, 0, 0);
                    salida.Envia(true);
                    return;
                }
                try {
                    conexion.estacion = l.estacion;
                    // The embedded server checks the login and password in Abre. A refusal throws
                    // ErrorTarvelion, which is answered below with that server's own text.
                    conexion.Abre(QStringLiteral("Data Source=Moravel.db;User ID=%1;Password=%2;"
                                                 "Initial Catalog=%3")
                                      .arg(Conexion::ValorCadena(l.usuario),
                                           Conexion::ValorCadena(l.clave),
                                           Conexion::ValorCadena(l.base)));
                    // A server in English until the session says otherwise: month first.
                    conexion.Servidor()->FijaOrdenFecha(FechasTexto::Orden::Mdy);
                    // Offsetting by the socket number gives each concurrent session a different
                    // process value.
                    conexion.Servidor()->FijaProceso(50 + s);
                    salida.e.b = RespuestaLogin(l.base);
                } catch (const ErrorTarvelion& e) {
                    // The embedded server's refusal, in its words (a server in Spanish).
                    Error(salida.e, 18456, 14, e.Texto());
                    Hecho(salida.e, kHecho, kConError, 0, 0);
                    salida.Envia(true);
                    return;
                }
            } else if (tipo == kLote) {
                // The SQL text follows the headers that FinCabeceras skips. It is UTF-16, two
                // bytes per character, so the character count is half the remaining bytes.
                const int desde = FinCabeceras(datos);
                ejecutor.Lote(QString(reinterpret_cast<const QChar*>(datos.constData() + desde),
                                      (datos.size() - desde) / 2));
            } else if (tipo == kRpc) {
                Rpc rpc;
                QString motivo;
                if (LeeRpc(datos, rpc, motivo)) {
                    ejecutor.Llamada(rpc);
                } else {
                    Error(salida.e, 8009, 16,
                          QStringLiteral("El servidor de prueba no pudo leer la llamada: %1.")
                              .arg(motivo));
                    Hecho(salida.e, kHechoProc, kConError, 0);
                }
            } else if (tipo == kTransaccion) {
                ejecutor.Transaccion(datos);
            } else if (tipo == kAtencion) {
                // An attention arriving while nothing runs is simply acknowledged with the
                // attention status.
                Hecho(salida.e, kHecho, kAtendida, 0);
            } else {
                Error(salida.e, 50000, 16,
                      QStringLiteral("El servidor de prueba no atiende este mensaje."));
                Hecho(salida.e, kHecho, kConError, 0);
            }
            // Every handled message ends here. Envia(true) marks the last packet as end-of-message
            // and restarts the packet numbering.
            salida.Envia(true);
        }
    } catch (const CorteTds&) {
        // The connection was dropped on purpose mid-result.
    }
}
