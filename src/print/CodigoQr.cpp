// QR codes through libqrencode.
#include "print/CodigoQr.h"

#include "db/Errores.h"

#include <algorithm>
#include <memory>
#include <qrencode.h>

namespace CodigoQr {

// The bytes are encoded at level M with version 0, so libqrencode picks the smallest symbol that
// holds them. A null result, such as for data beyond capacity, throws ErrorArchivo with the byte
// count.
QImage Imagen(const QByteArray& datos, int pixeles) {
    std::unique_ptr<QRcode, decltype(&QRcode_free)> codigo(
        QRcode_encodeData(int(datos.size()), reinterpret_cast<const unsigned char*>(datos.data()),
                          0, QR_ECLEVEL_M),
        QRcode_free);
    if (!codigo)
        throw ErrorArchivo(
            QString::fromUtf8("No se pudo formar el código QR (%1 bytes).").arg(datos.size()));
    constexpr int kMargen = 4;
    // Each module becomes a pixeles-square block inside a 4-module white margin. For example, a
    // 25-module code at 4 pixels gives (25 + 8) × 4 = 132 pixels a side.
    const int lado = (codigo->width + 2 * kMargen) * pixeles;
    QImage imagen(lado, lado, QImage::Format_Grayscale8);
    imagen.fill(255);
    for (int y = 0; y < codigo->width; ++y)
        for (int x = 0; x < codigo->width; ++x) {
            // In libqrencode's output, bit 0 of each byte marks a dark module. Only those blocks
            // are painted black over the white fill.
            if (!(codigo->data[y * codigo->width + x] & 1))
                continue;
            for (int py = 0; py < pixeles; ++py) {
                uchar* linea = imagen.scanLine((y + kMargen) * pixeles + py);
                std::fill_n(linea + (x + kMargen) * pixeles, pixeles, uchar(0));
            }
        }
    return imagen;
}

} // namespace CodigoQr
