// Ed25519 through OpenSSL.
#include "common/Ed25519.h"

#include "db/Errores.h"

#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace Ed25519 {
namespace {

using Clave = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Contexto = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;
using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;

// These are the sizes in bytes of a raw Ed25519 public key and of a signature.
constexpr int kBytesClave = 32, kBytesFirma = 64;

Clave Privada(const QByteArray& pem) {
    // The memory BIO reads straight from pem's buffer, which stays alive for as long as bio is
    // used within this function.
    Bio bio(BIO_new_mem_buf(pem.constData(), int(pem.size())), BIO_free);
    Clave k(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr,
            EVP_PKEY_free);
    // A key that can be read but is not Ed25519 is refused with the same error as one that cannot
    // be read.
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
    // AbortOnBase64DecodingErrors makes any stray character fail the decoding instead of being
    // skipped, and only surrounding whitespace is trimmed first.
    const auto r = QByteArray::fromBase64Encoding(texto.trimmed().toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    return r && r.decoded.size() == kBytesClave ? r.decoded : QByteArray();
}

const unsigned char* U(const QByteArray& b) {
    return reinterpret_cast<const unsigned char*>(b.constData());
}

} // namespace

Claves Genera() {
    Clave k(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), EVP_PKEY_free);
    Bio bio(BIO_new(BIO_s_mem()), BIO_free);
    if (!k || !bio ||
        PEM_write_bio_PrivateKey(bio.get(), k.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        throw ErrorArchivo(QString::fromUtf8("No se pudo generar el par de claves."));
    char* datos = nullptr;
    // BIO_get_mem_data only points into the BIO's buffer; the QByteArray copies those bytes before
    // bio is freed on return.
    const long n = BIO_get_mem_data(bio.get(), &datos);
    return {QByteArray(datos, int(n)), TextoPublica(k.get())};
}

QString PublicaDe(const QByteArray& privadaPem) {
    return TextoPublica(Privada(privadaPem).get());
}

QByteArray Firma(const QByteArray& mensaje, const QByteArray& privadaPem) {
    Clave k = Privada(privadaPem);
    Contexto c(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    unsigned char firma[kBytesFirma];
    size_t n = sizeof firma;
    // No digest is named because Ed25519 hashes internally, so the whole message is signed in one
    // EVP_DigestSign call.
    if (!c || EVP_DigestSignInit(c.get(), nullptr, nullptr, nullptr, k.get()) != 1 ||
        EVP_DigestSign(c.get(), firma, &n, U(mensaje), size_t(mensaje.size())) != 1)
        throw ErrorArchivo(QString::fromUtf8("No se pudo firmar."));
    return QByteArray(reinterpret_cast<const char*>(firma), int(n));
}

bool Verifica(const QByteArray& mensaje, const QByteArray& firma, const QString& publica) {
    const QByteArray b = BytesPublica(publica);
    // A key text that does not decode to 32 bytes, or a signature that is not 64 bytes long,
    // returns false before OpenSSL is called.
    if (b.isEmpty() || firma.size() != kBytesFirma)
        return false;
    Clave k(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, U(b), size_t(b.size())),
            EVP_PKEY_free);
    Contexto c(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Any failure to build the key or the context also returns false, so callers see only verified
    // or not verified.
    return k && c && EVP_DigestVerifyInit(c.get(), nullptr, nullptr, nullptr, k.get()) == 1 &&
           EVP_DigestVerify(c.get(), U(firma), size_t(firma.size()), U(mensaje),
                            size_t(mensaje.size())) == 1;
}

bool EsPublica(const QString& texto) {
    return !BytesPublica(texto).isEmpty();
}

} // namespace Ed25519
