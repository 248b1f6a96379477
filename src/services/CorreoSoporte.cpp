// Support mail: message and SMTP send.
#include "services/CorreoSoporte.h"

#include "common/Utilidades.h"
#include "db/Errores.h"
#include "sesion/Configuracion.h"
#include "sesion/Globales.h"

#include <QCoreApplication>
#include <QUrl>
#include <QUuid>
#include <curl/curl.h>
#include <memory>

// Starts from AjustesCorreo's defaults, returns them unchanged without an ini file, and otherwise
// lets each key of section CORREO replace the matching default.
AjustesCorreo LeeAjustesCorreo() {
    AjustesCorreo a;
    if (ArchivoIni.isEmpty())
        return a;
    const ArchivoConfiguracion ini(ArchivoIni);
    const QString s = QStringLiteral("CORREO");
    a.servidor = ini.Texto(s, QStringLiteral("Servidor"), a.servidor);
    a.puerto = ini.Entero(s, QStringLiteral("Puerto"), a.puerto);
    a.cuenta = ini.Texto(s, QStringLiteral("Cuenta"), a.cuenta);
    a.clave = ini.Texto(s, QStringLiteral("Clave"), a.clave);
    a.remitente = ini.Texto(s, QStringLiteral("Remitente"), a.remitente);
    a.equipo = ini.Texto(s, QStringLiteral("Equipo"), a.equipo);
    a.segundos = ini.Entero(s, QStringLiteral("Segundos"), a.segundos);
    a.certificadoCA = ini.Texto(s, QStringLiteral("CertificadoCA"), a.certificadoCA);
    // A missing TLS key reads as "si". After trimming, only "no" in any case or "0" turns TLS off,
    // so "NO " gives false and "off" gives true.
    const QString tls = ini.Texto(s, QStringLiteral("TLS"), QStringLiteral("si")).trimmed();
    a.tls =
        !(tls.compare(QLatin1String("no"), Qt::CaseInsensitive) == 0 || tls == QLatin1String("0"));
    return a;
}

// Builds the body: a fixed block identifying the machine, system, module, version, user and
// distrital, a separator, then the comment's lines.
QStringList LineasCuerpo(const QString& comentario) {
    const int so = IdSistemaOperativo();
    QStringList l{QStringLiteral("PC.....: ") + NombreComputadora(),
                  QStringLiteral("SO.....: ") + NombreSistemaOperativo(so),
                  QStringLiteral("Id SO..: ") + QString::number(so),
                  QStringLiteral("MODULO.: ") + QCoreApplication::applicationName(),
                  QStringLiteral("VERSION: ") + VersionModulo(),
                  QStringLiteral("USUARIO: ") + UsuarioBase,
                  QStringLiteral("DISTRIT: ") + IdDistrital,
                  QStringLiteral("---------------------")};
    // The user's text with its own line breaks, whatever their kind.
    QString texto = comentario;
    // CRLF has to be replaced first; otherwise each CRLF would become two LFs and add an empty
    // line, whereas "a\r\nb" gives the lines "a" and "b".
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // An empty comment still adds one empty line after the separator, because splitting an empty
    // text gives one empty part.
    l << texto.split(QLatin1Char('\n'));
    return l;
}

namespace {

// A header text on one line: CR and LF would end the header and start another.
QString UnaLinea(QString t) {
    // Each CR or LF becomes a space and only the ends are trimmed, so "a\r\nb" gives "a  b".
    t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t.trimmed();
}

// Plain ASCII as it is; anything else as RFC 2047 encoded words of UTF-8 (each under 76
// characters, cut between characters).
QByteArray Encabezado(const QString& texto) {
    // Only printable ASCII from 0x20 to 0x7e passes, so a tab or any accented letter switches to
    // encoding; an empty text passes and gives an empty header.
    bool ascii = true;
    for (QChar c : texto)
        ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7f;
    if (ascii)
        return texto.toLatin1();
    QByteArray salida;
    QByteArray trozo;
    auto cierra = [&] {
        if (trozo.isEmpty())
            return;
        if (!salida.isEmpty())
            salida += "\r\n ";
        salida += "=?UTF-8?B?" + trozo.toBase64() + "?=";
        trozo.clear();
    };
    for (qsizetype i = 0; i < texto.size(); ++i) {
        // A surrogate pair is taken as one character, so its UTF-8 bytes never end up split
        // between two words.
        const qsizetype n = texto[i].isHighSurrogate() && i + 1 < texto.size() ? 2 : 1;
        const QByteArray c = texto.mid(i, n).toUtf8();
        // The Base64 size of n bytes is (n + 2) / 3 * 4, and the check keeps it at 44 or less, so
        // a word is at most 10 + 44 + 2 = 56 characters. For example, 33 bytes plus 1 more gives
        // 48, so the word is closed first.
        if ((trozo.size() + c.size() + 2) / 3 * 4 > 44)
            cierra();
        trozo += c;
        i += n - 1;
    }
    cierra();
    return salida;
}

// Stricter than the header check: space and control characters fail too. It is used only on the
// part before the @.
bool Ascii(const QString& t) {
    for (QChar c : t)
        if (c.unicode() < 0x21 || c.unicode() > 0x7e)
            return false;
    return true;
}

} // namespace

// Returns the address as "<local@domain>", with the domain in ASCII-compatible form, or throws
// ErrorCorreo; the last @ separates the two parts.
QByteArray DireccionCorreo(const QString& direccion) {
    const QString d = UnaLinea(direccion);
    const qsizetype arroba = d.lastIndexOf(QLatin1Char('@'));
    const QString local = d.left(arroba), dominio = d.mid(arroba + 1);
    // arroba is -1 without an @ and 0 when the text starts with it; both are refused, as is an
    // empty domain, that is, an address ending in @.
    if (arroba <= 0 || dominio.isEmpty() || d.contains(QLatin1Char('<')) ||
        d.contains(QLatin1Char('>')) || d.contains(QLatin1Char(' ')))
        throw ErrorCorreo(QString::fromUtf8("\"%1\" no es una dirección de correo.").arg(d));
    if (!Ascii(local))
        throw ErrorCorreo(
            QString::fromUtf8("La dirección \"%1\" lleva letras con acento, eñes u otros signos "
                              "antes de la @, que los servidores de correo no aceptan: escriba "
                              "la dirección sin ellos.")
                .arg(d));
    // A domain with such letters travels in its ASCII form, as the mail standards say.
    const QByteArray ace = QUrl::toAce(dominio);
    // toAce gives an empty result for a domain it cannot convert.
    if (ace.isEmpty())
        throw ErrorCorreo(QString::fromUtf8("\"%1\" no es una dirección de correo.").arg(d));
    return "<" + local.toLatin1() + "@" + ace + ">";
}

// Builds the whole message with CRLF line ends. Each address goes through DireccionCorreo, so a
// bad sender, team or reply address throws before any connection is made.
QByteArray ArmaMensaje(const AjustesCorreo& a, const MensajeCorreo& m) {
    QByteArray s;
    auto h = [&](const char* nombre, const QByteArray& valor) {
        s += nombre;
        s += ": ";
        s += valor;
        s += "\r\n";
    };
    h("Date", m.fecha.toString(Qt::RFC2822Date).toLatin1());
    h("From", "\"GRAN MORAVEL\" " + DireccionCorreo(a.remitente));
    h("Sender", DireccionCorreo(a.remitente));
    h("To", DireccionCorreo(a.equipo));
    h("Reply-To", DireccionCorreo(m.responderA));
    h("Subject", Encabezado(UnaLinea(m.asunto)));
    // The ID is a random UUID plus the sender's domain as written in the settings, not in its
    // ASCII-compatible form.
    h("Message-ID", "<" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@" +
                        UnaLinea(a.remitente).section(QLatin1Char('@'), 1).toUtf8() + ">");
    h("MIME-Version", "1.0");
    h("Content-Type", "text/plain; charset=UTF-8");
    h("Content-Transfer-Encoding", "base64");
    s += "\r\n";
    // The lines are joined with CRLF and Base64-encoded, then cut into 76-character lines, so 200
    // characters give lines of 76, 76 and 48.
    const QByteArray cuerpo = m.cuerpo.join(QStringLiteral("\r\n")).toUtf8().toBase64();
    for (qsizetype i = 0; i < cuerpo.size(); i += 76)
        s += cuerpo.mid(i, 76) + "\r\n";
    return s;
}

namespace {

// The finished message and how many of its bytes have already been handed to libcurl.
struct Lectura {
    QByteArray datos;
    qsizetype hecho = 0;
};

// libcurl's read callback: copies up to tamano * n bytes starting at hecho and advances it;
// returning 0 once everything has been given ends the upload.
size_t LeeMensaje(char* destino, size_t tamano, size_t n, void* datos) {
    auto* l = static_cast<Lectura*>(datos);
    const size_t queda = size_t(l->datos.size() - l->hecho);
    const size_t copia = std::min(queda, tamano * n);
    memcpy(destino, l->datos.constData() + l->hecho, copia);
    l->hecho += qsizetype(copia);
    return copia;
}

// The commands the client sends tell which step has begun; the server's last reply and the
// command it answered tell what it refused.
struct Seguimiento {
    const std::function<void(PasoCorreo)>* paso = nullptr;
    bool autenticando = false, enviando = false;
    QByteArray ultimaOrden; // the last command sent, its verb only (never a password)
    QByteArray rechazada;   // the command the server last refused (4xx, 5xx), and its reply
    QByteArray respuestaRechazo;
};

// libcurl's debug callback: HEADER_IN lines are the server's replies and HEADER_OUT lines the
// commands sent. It always returns 0, as libcurl requires.
int Observa(CURL*, curl_infotype tipo, char* datos, size_t n, void* usuario) {
    auto* s = static_cast<Seguimiento*>(usuario);
    if (tipo == CURLINFO_HEADER_IN) {
        const QByteArray respuesta = QByteArray(datos, qsizetype(n)).trimmed();
        // A later refusal overwrites an earlier one, so after a failure these hold the last
        // refused command and its reply.
        if (respuesta.startsWith('4') || respuesta.startsWith('5')) {
            s->rechazada = s->ultimaOrden;
            s->respuestaRechazo = respuesta;
        }
        return 0;
    }
    if (tipo != CURLINFO_HEADER_OUT)
        return 0;
    const QByteArray linea = QByteArray(datos, qsizetype(n)).toUpper();
    // The first four letters in upper case, such as "RCPT", "MAIL" or "AUTH"; EnviaCorreo compares
    // rechazada with "RCPT".
    s->ultimaOrden = linea.left(4);
    // paso points to the caller's function; when that function is empty nothing is reported, but
    // the commands and refusals are still recorded.
    if (!*s->paso)
        return 0;
    // The two flags make each step reported once, even if AUTH or MAIL FROM is sent again.
    if (!s->autenticando && linea.startsWith("AUTH")) {
        s->autenticando = true;
        (*s->paso)(PasoCorreo::Autenticando);
    } else if (!s->enviando && linea.startsWith("MAIL FROM")) {
        s->enviando = true;
        if (!s->autenticando) // a server that asks for no login: the step is passed all the same
            (*s->paso)(PasoCorreo::Autenticando);
        (*s->paso)(PasoCorreo::Enviando);
    }
    return 0;
}

void IniciaCurl() {
    // The static initializer runs curl_global_init once and keeps its result, so after a failure
    // every call throws without trying again.
    static const bool listo = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!listo)
        throw ErrorCorreo(QString::fromUtf8("No se pudo preparar el envío de correo."));
}

} // namespace

// Builds the message, which throws on a bad address before connecting, sets the SMTP options and
// sends. Conectando is reported before sending, Autenticando and Enviando from Observa while
// sending. Any failure ends in an ErrorCorreo whose text depends on the libcurl code.
void EnviaCorreo(const AjustesCorreo& a, const MensajeCorreo& m,
                 const std::function<void(PasoCorreo)>& paso) {
    IniciaCurl();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        throw ErrorCorreo(QString::fromUtf8("No se pudo preparar el envío de correo."));
    CURL* c = curl.get();
    // lectura, seguimiento and destinos are passed to libcurl as pointers and are used during
    // curl_easy_perform, so they have to stay alive until it returns.
    Lectura lectura{ArmaMensaje(a, m)};
    Seguimiento seguimiento;
    seguimiento.paso = &paso;
    const QByteArray url = "smtp://" + a.servidor.toUtf8() + ":" + QByteArray::number(a.puerto);
    const QByteArray de = DireccionCorreo(a.remitente);
    const QByteArray para = DireccionCorreo(a.equipo);
    const QByteArray cuenta = a.cuenta.toUtf8(), clave = a.clave.toUtf8();
    const QByteArray ca = a.certificadoCA.toLocal8Bit();
    // The recipient list holds one entry: the team address.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> destinos(
        curl_slist_append(nullptr, para.constData()), curl_slist_free_all);
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, de.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, destinos.get());
    // The account is offered only when the server asks for a login; STARTTLS when it offers it.
    // A password is sent only inside TLS: a server (or anyone on the way) that offers no
    // STARTTLS gets nothing, unless the office said its server has none.
    if (!cuenta.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, cuenta.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, clave.constData());
    }
    // With a password and TLS on, STARTTLS is required; with no password, or TLS=no, libcurl uses
    // STARTTLS if offered and sends plainly otherwise.
    const bool exigeTls = !clave.isEmpty() && a.tls;
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(exigeTls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    if (!ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    // The same number of seconds limits both the connection and the whole transfer.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(a.segundos));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(a.segundos));
    // libcurl is told not to use signals, for example for its timeouts.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, LeeMensaje);
    curl_easy_setopt(c, CURLOPT_READDATA, &lectura);
    // The declared size is the exact length of the message that LeeMensaje delivers.
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(lectura.datos.size()));
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, Observa);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &seguimiento);
    // libcurl calls the debug function only in verbose mode, so Observa depends on this option.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    if (paso)
        paso(PasoCorreo::Conectando);
    // The Autenticando and Enviando steps are reported from inside this call.
    const CURLcode r = curl_easy_perform(c);
    if (r == CURLE_OK)
        return;
    const QString servidor = QStringLiteral("%1:%2").arg(a.servidor).arg(a.puerto);
    QString texto;
    switch (r) {
    case CURLE_COULDNT_RESOLVE_HOST:
        texto = QString::fromUtf8("No se pudo conectar con el servidor de correo %1: su nombre no "
                                  "se encuentra en la red.")
                    .arg(servidor);
        break;
    case CURLE_COULDNT_CONNECT:
        texto =
            QString::fromUtf8("No se pudo conectar con el servidor de correo %1.").arg(servidor);
        break;
    case CURLE_OPERATION_TIMEDOUT:
        texto = QString::fromUtf8("El servidor de correo %1 no respondió en %2 segundos.")
                    .arg(servidor)
                    .arg(a.segundos);
        break;
    case CURLE_LOGIN_DENIED:
        texto = QString::fromUtf8("El servidor de correo rechazó la cuenta %1 o su contraseña.")
                    .arg(a.cuenta);
        break;
    case CURLE_USE_SSL_FAILED:
        texto = QString::fromUtf8("El servidor de correo %1 no ofrece una conexión cifrada "
                                  "(STARTTLS) y la contraseña de la cuenta no se envía sin "
                                  "cifrar: no se envió nada. Si el servidor de la oficina no tiene "
                                  "TLS, escriba TLS=no en la sección [CORREO] de Tarvelion.ini.")
                    .arg(servidor);
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
        texto = QString::fromUtf8("El certificado del servidor de correo %1 no es de confianza o "
                                  "no es de ese servidor. Si la oficina usa un certificado propio, "
                                  "indique su archivo en CertificadoCA de la sección [CORREO] de "
                                  "Tarvelion.ini.")
                    .arg(servidor);
        break;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
        texto = QString::fromUtf8("No se pudo establecer la conexión cifrada con el servidor de "
                                  "correo %1.")
                    .arg(servidor);
        break;
    default:
        // For any other code, the command recorded by Observa tells whether the server refused the
        // team address or something else.
        if (seguimiento.rechazada == "RCPT")
            texto = QString::fromUtf8("El servidor de correo rechazó la dirección del equipo de "
                                      "desarrollo %1.")
                        .arg(a.equipo);
        else
            texto =
                QString::fromUtf8("No se pudo enviar el mail por el servidor %1.").arg(servidor);
    }
    // The server's own reply, when it refused something; libcurl's texts are not shown.
    if (!seguimiento.respuestaRechazo.isEmpty())
        texto += QString::fromUtf8("\n(respuesta del servidor: %1)")
                     .arg(QString::fromUtf8(seguimiento.respuestaRechazo.left(200)));
    // Every failure path ends here; only CURLE_OK returns normally.
    throw ErrorCorreo(texto);
}
