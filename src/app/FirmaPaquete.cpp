// Ed25519 signatures of update packages, through OpenSSL's libcrypto.
#include "app/FirmaPaquete.h"

#include "common/Ed25519.h"
#include "db/Errores.h"
#include "sesion/Configuracion.h"
#include "sesion/Globales.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#ifndef TARVELION_CLAVES_FIRMA
#define TARVELION_CLAVES_FIRMA ""
#endif

namespace FirmaPaquete {

// The hash is fed straight from the open file, so a package is not loaded whole into memory. A
// failure to open or to read raises ErrorArchivo. Only the file name goes into the fingerprint, so
// the statement does not depend on the folder the package sits in.
Huella HuellaDe(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorArchivo(QString::fromUtf8("No se pudo leer el archivo %1.").arg(ruta));
    QCryptographicHash suma(QCryptographicHash::Sha256);
    if (!suma.addData(&f))
        throw ErrorArchivo(QString::fromUtf8("No se pudo leer el archivo %1.").arg(ruta));
    return {QFileInfo(ruta).fileName(), f.size(), suma.result()};
}

// Four newline-ended lines: a fixed header, the name in UTF-8, the size in decimal and the SHA-256
// as lowercase hex. A 1024-byte Tarvelion.vrk gives the lines Tarvelion.vrk and 1024 after the
// header.
QByteArray Declaracion(const Huella& h) {
    return "TELMARO-PAQUETE-1\n" + h.nombre.toUtf8() + "\n" + QByteArray::number(h.tamano) + "\n" +
           h.sha256.toHex() + "\n";
}

Claves GeneraClaves() {
    const Ed25519::Claves c = Ed25519::Genera();
    return {c.privadaPem, c.publica};
}

QString PublicaDe(const QByteArray& privadaPem) {
    return Ed25519::PublicaDe(privadaPem);
}

QByteArray Firma(const Huella& h, const QByteArray& privadaPem) {
    return Ed25519::Firma(Declaracion(h), privadaPem).toBase64() + "\n";
}

QString Verifica(const Huella& h, const QByteArray& firma, const QStringList& publicas) {
    // trimmed drops the newline Firma appends. Any character outside base64 aborts decoding, and
    // anything but 64 decoded bytes is rejected before a key is tried.
    const auto bytes =
        QByteArray::fromBase64Encoding(firma.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes || bytes.decoded.size() != 64)
        return QString::fromUtf8("La firma publicada de la actualización está dañada o "
                                 "incompleta.");
    const QByteArray m = Declaracion(h);
    // Keys are tried in order and the first that verifies ends the search; an empty key list falls
    // through to the final message.
    for (const QString& publica : publicas)
        if (Ed25519::Verifica(m, bytes.decoded, publica))
            return {};
    return QString::fromUtf8("La firma del paquete de actualización no es válida para ninguna "
                             "de las claves del registro que conoce este equipo: el paquete fue "
                             "alterado o no lo publicó el registro.");
}

QStringList ClavesConocidas() {
    static const QRegularExpression separadores(QStringLiteral("[,;\\s]+"));
    QStringList claves =
        QString::fromLatin1(TARVELION_CLAVES_FIRMA).split(separadores, Qt::SkipEmptyParts);
    // The INI is read only once ArchivoIni is set, which PreparaProceso does; build keys come
    // first. A value "A, B;C" adds three keys.
    if (!ArchivoIni.isEmpty()) {
        const ArchivoConfiguracion ini(ArchivoIni);
        claves << ini.Texto(QStringLiteral("ACTUALIZACION"), QStringLiteral("ClavePublica"), {})
                      .split(separadores, Qt::SkipEmptyParts);
    }
    return claves;
}

} // namespace FirmaPaquete
