// Signed update packages. The registry signs each published package with its Ed25519 key; a
// workstation that knows one of the registry's public keys installs only a package whose
// signature one of them verifies, so whoever answers the update address cannot install a
// program of its own. The signature covers a short statement of the package (its name, size
// and SHA-256), which the workstation computes while the package arrives: a package is never
// held whole in memory to be checked.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace FirmaPaquete {

// A package as the signature names it.
struct Huella {
    QString nombre;    // the published file's name ("Tarvelion.vrk")
    qint64 tamano = 0; // bytes
    QByteArray sha256; // 32 bytes
};
// The name, size and SHA-256 of a file, read in pieces. Raises ErrorArchivo.
Huella HuellaDe(const QString& ruta);
// The text the signature covers.
QByteArray Declaracion(const Huella& h);

// A key pair: the private key as PEM (PKCS#8) and the public key as the base64 text of its 32
// bytes, the form the build setting and the INI take.
struct Claves {
    QByteArray privadaPem;
    QString publica;
};
Claves GeneraClaves();
// The ".sig" file's text for a package: one line, the base64 of the 64-byte signature.
// Raises ErrorArchivo when the key cannot be read.
QByteArray Firma(const Huella& h, const QByteArray& privadaPem);
// The public key of a private one (the form above).
QString PublicaDe(const QByteArray& privadaPem);

// Checks a ".sig" text against the keys; an empty text when one of them verifies it, else
// why not, in Spanish (a damaged or cut signature, or one no key verifies).
QString Verifica(const Huella& h, const QByteArray& firma, const QStringList& publicas);

// The keys this workstation trusts: those of the build (TARVELION_CLAVES_FIRMA) and those of
// [ACTUALIZACION] ClavePublica= in Tarvelion.ini (several separated by commas or blanks).
QStringList ClavesConocidas();

} // namespace FirmaPaquete
