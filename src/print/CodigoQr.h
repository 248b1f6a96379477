// A QR code as a picture to print: black modules on white with the standard quiet zone of four
// modules, each module `pixeles` pixels wide, so it stays sharp at any print size.
#pragma once

#include <QByteArray>
#include <QImage>

namespace CodigoQr {

// The code of `datos` (byte mode, error correction level M, the smallest version that holds
// them). Raises ErrorArchivo when the data do not fit a QR code.
QImage Imagen(const QByteArray& datos, int pixeles = 8);

} // namespace CodigoQr
