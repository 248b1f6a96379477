// Ed25519 signatures through OpenSSL's libcrypto: the registry signs update packages and the
// offices sign the guides they print. Private keys travel as PEM (PKCS#8), public keys as the
// base64 text of their 32 bytes.
#pragma once

#include <QByteArray>
#include <QString>

namespace Ed25519 {

struct Claves {
    QByteArray privadaPem;
    QString publica;
};
// A new key pair. Raises ErrorArchivo.
Claves Genera();
// The public key of a private one. Raises ErrorArchivo when the key cannot be read.
QString PublicaDe(const QByteArray& privadaPem);
// The 64-byte signature of `mensaje`. Raises ErrorArchivo when the key cannot be read.
QByteArray Firma(const QByteArray& mensaje, const QByteArray& privadaPem);
// Whether `firma` (64 bytes) is the signature of `mensaje` by `publica`; a text that is no key
// verifies nothing.
bool Verifica(const QByteArray& mensaje, const QByteArray& firma, const QString& publica);
// Whether a text is a public key (base64 of 32 bytes).
bool EsPublica(const QString& texto);

} // namespace Ed25519
