// Ed25519 signatures of update packages, through OpenSSL's libcrypto.
#include "app/FirmaPaquete.h"

#include "db/Errores.h"
#include "sesion/Configuracion.h"
#include "sesion/Globales.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>

#ifndef TARVELION_CLAVES_FIRMA
#define TARVELION_CLAVES_FIRMA ""
#endif

namespace FirmaPaquete {
namespace {

using Clave = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Contexto = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;
using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;

constexpr int kBytesClave = 32, kBytesFirma = 64;

Clave Privada(const QByteArray& pem) {
    Bio bio(BIO_new_mem_buf(pem.constData(), int(pem.size())), BIO_free);
    Clave k(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr,
            EVP_PKEY_free);
    if (!k || EVP_PKEY_get_base_id(k.get()) != EVP_PKEY_ED25519)
        throw ErrorArchivo(QString::fromUtf8("La clave privada no es una clave Ed25519 legible."));
    return k;
}

QString TextoPublica(EVP_PKEY* k) {
    unsigned char b[kBytesClave];
    size_t n = sizeof b;
    if (EVP_PKEY_get_raw_public_key(k, b, &n) != 1 || n != sizeof b)
        throw ErrorArchivo(QString::fromUtf8("No se pudo leer la clave pública."));
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(b), int(n)).toBase64());
}

// The 32 bytes of a public key text; empty when it is no key.
QByteArray BytesPublica(const QString& texto) {
    const auto r = QByteArray::fromBase64Encoding(texto.trimmed().toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    return r && r.decoded.size() == kBytesClave ? r.decoded : QByteArray();
}

} // namespace

Huella HuellaDe(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorArchivo(QString::fromUtf8("No se pudo leer el archivo %1.").arg(ruta));
    QCryptographicHash suma(QCryptographicHash::Sha256);
    if (!suma.addData(&f))
        throw ErrorArchivo(QString::fromUtf8("No se pudo leer el archivo %1.").arg(ruta));
    return {QFileInfo(ruta).fileName(), f.size(), suma.result()};
}

QByteArray Declaracion(const Huella& h) {
    return "TELMARO-PAQUETE-1\n" + h.nombre.toUtf8() + "\n" + QByteArray::number(h.tamano) + "\n" +
           h.sha256.toHex() + "\n";
}

Claves GeneraClaves() {
    Clave k(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), EVP_PKEY_free);
    Bio bio(BIO_new(BIO_s_mem()), BIO_free);
    if (!k || !bio ||
        PEM_write_bio_PrivateKey(bio.get(), k.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        throw ErrorArchivo(QString::fromUtf8("No se pudo generar el par de claves."));
    char* datos = nullptr;
    const long n = BIO_get_mem_data(bio.get(), &datos);
    return {QByteArray(datos, int(n)), TextoPublica(k.get())};
}

QString PublicaDe(const QByteArray& privadaPem) {
    return TextoPublica(Privada(privadaPem).get());
}

QByteArray Firma(const Huella& h, const QByteArray& privadaPem) {
    Clave k = Privada(privadaPem);
    Contexto c(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    const QByteArray m = Declaracion(h);
    unsigned char firma[kBytesFirma];
    size_t n = sizeof firma;
    if (!c || EVP_DigestSignInit(c.get(), nullptr, nullptr, nullptr, k.get()) != 1 ||
        EVP_DigestSign(c.get(), firma, &n, reinterpret_cast<const unsigned char*>(m.constData()),
                       size_t(m.size())) != 1)
        throw ErrorArchivo(QString::fromUtf8("No se pudo firmar el paquete."));
    return QByteArray(reinterpret_cast<const char*>(firma), int(n)).toBase64() + "\n";
}

QString Verifica(const Huella& h, const QByteArray& firma, const QStringList& publicas) {
    const auto bytes =
        QByteArray::fromBase64Encoding(firma.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes || bytes.decoded.size() != kBytesFirma)
        return QString::fromUtf8("La firma publicada de la actualización está dañada o "
                                 "incompleta.");
    const QByteArray m = Declaracion(h);
    for (const QString& texto : publicas) {
        const QByteArray b = BytesPublica(texto);
        if (b.isEmpty())
            continue; // a mistyped key verifies nothing
        Clave k(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                            reinterpret_cast<const unsigned char*>(b.constData()),
                                            size_t(b.size())),
                EVP_PKEY_free);
        Contexto c(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        if (k && c && EVP_DigestVerifyInit(c.get(), nullptr, nullptr, nullptr, k.get()) == 1 &&
            EVP_DigestVerify(
                c.get(), reinterpret_cast<const unsigned char*>(bytes.decoded.constData()),
                size_t(bytes.decoded.size()), reinterpret_cast<const unsigned char*>(m.constData()),
                size_t(m.size())) == 1)
            return {};
    }
    return QString::fromUtf8("La firma del paquete de actualización no es válida para ninguna "
                             "de las claves del registro que conoce este equipo: el paquete fue "
                             "alterado o no lo publicó el registro.");
}

QStringList ClavesConocidas() {
    static const QRegularExpression separadores(QStringLiteral("[,;\\s]+"));
    QStringList claves =
        QString::fromLatin1(TARVELION_CLAVES_FIRMA).split(separadores, Qt::SkipEmptyParts);
    if (!ArchivoIni.isEmpty()) {
        const ArchivoConfiguracion ini(ArchivoIni);
        claves << ini.Texto(QStringLiteral("ACTUALIZACION"), QStringLiteral("ClavePublica"), {})
                      .split(separadores, Qt::SkipEmptyParts);
    }
    return claves;
}

} // namespace FirmaPaquete
