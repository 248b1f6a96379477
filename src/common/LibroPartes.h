// What the readers of the three workbook formats share: the refusal of a damaged file, the
// bounds of what a workbook may hold, the zip parts read as they inflate, the sheet's
// references and cells, and the XML helpers. Internal to the workbook reader.
#pragma once

#include "common/EscanerXml.h"
#include "common/LibroCalculo.h"

#include <QBuffer>
#include <QFile>
#include <QString>
#include <QXmlStreamReader>
#include <memory>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <string>
#include <vector>

namespace LibroCalculo::Partes {

// Raises ErrorArchivo: "No se pudo leer el libro NAME: WHY".
[[noreturn]] void Falla(const QString& ruta, const QString& por);
// "2020-05-01", "2020-05-01T10:30:00" (ods) or "2020-05-01 10:30:00" (FreeXL), as a date and
// time in no time zone.
QDateTime FechaYHora(const QString& v, QChar separador);
// Whether a sheet's name is the one asked for, as the spreadsheet program finds it: without
// regard to case or to blanks at the end ("LISTADO", "Listado ").
bool EsLaHoja(QStringView nombre, const QString& hoja);

// What a workbook's parts may hold. A district's workbook is far below every bound; a file past
// one is damaged or built to exhaust the machine, and is refused before it does. The zip reader
// never inflates a part beyond the size its directory declares, so the declared size bounds
// what is read.
constexpr qint64 kMB = 1024 * 1024;
constexpr qint64 kParteChicaMaxima = 16 * kMB;       // workbook, relations, styles: read whole
constexpr qint64 kParteMaxima = 1024 * kMB;          // a sheet, content.xml or the shared strings
constexpr qint64 kRazonDesde = 64 * kMB;             // from this size unpacked ...
constexpr qint64 kRazonMaxima = 200;                 // ... a part may not inflate more than this
constexpr qsizetype kCompartidosMaximos = 2'000'000; // shared strings
constexpr qint64 kCaracteresCompartidos = 64 * kMB;  // their characters, all together
constexpr qint64 kConsultaCada = 256 * 1024;         // bytes between two Sigue()
// Sane upper bounds of a sheet (those of the spreadsheet programs): a file claiming more is
// damaged, and would cost memory or time.
constexpr int kColumnasMaximas = 16384;
constexpr int kFilasMaximas = 1048576;
constexpr int kEspaciosMaximos = 32767; // characters of one cell

// Megabytes, for the messages.
QString Megas(qint64 bytes);
// A large part read as it is inflated, never whole in memory; one whose size (or inflation)
// no workbook has is refused before its first byte is read.
std::unique_ptr<QuaZipFile> Flujo(QuaZip& zip, const QString& ruta, const QString& nombre,
                                  qint64 maximo = kParteMaxima);
// A small part whole (at most kParteChicaMaxima); an optional one that is missing is empty.
QByteArray Parte(QuaZip& zip, const QString& ruta, const QString& nombre, bool obligatoria = true);
// A part read to its end: its checksum must match.
void RevisaFlujo(QuaZipFile& f, const QString& ruta, const QString& nombre);
// How far a part has been read, in kilobytes of its unpacked size, for the sheets that do not
// say how many rows they hold.
void AvanceEnBytes(Lector& lector, const QuaZipFile& f, qint64 tamano);
void RevisaXml(const QXmlStreamReader& x, const QString& ruta, const QString& parte);
// A large part that is no well-formed XML.
[[noreturn]] void FallaXml(const QString& ruta, const QString& parte, const EscanerXml& x);
// "AB12" -> column 27 (0-based), or -1; its row, or -1.
int ColumnaDe(QStringView referencia);
int FilaDe(QStringView referencia);
// A cell into its row, the row grown to its column (a column past the bounds is dropped).
void Pon(std::vector<Celda>& fila, int columna, Celda&& celda);
// A text event appended to `destino` in UTF-8; the usual text without entities is copied as
// written, without a QString between.
void AgregaTexto(const EscanerXml& x, std::string& destino);
// An attribute in UTF-8 into `destino` (empty when absent), the same way.
void AtributoUtf8(const EscanerXml& x, QByteArrayView nombre, std::string& destino);

// Every kConsultaCada bytes of a part: the progress, and whether to go on.
class Vigia {
public:
    Vigia(Lector& l, const QuaZipFile& f, qint64 tamano) : l_(l), f_(f), tamano_(tamano) {}
    bool Sigue() {
        if (f_.pos() < proxima_)
            return true;
        proxima_ = f_.pos() + kConsultaCada;
        if (tamano_ > 0)
            l_.Progreso(int(qMin(f_.pos(), tamano_) / 1024), int(qMax<qint64>(1, tamano_ / 1024)));
        return l_.Sigue();
    }

private:
    Lector& l_;
    const QuaZipFile& f_;
    qint64 tamano_;
    qint64 proxima_ = kConsultaCada;
};

// A workbook's zip read from memory: the zip reader seeks and reads in small steps, which
// against the file costs a system call each. Workbooks of any size a district sends fit; a
// larger file is read from the disk.
class ZipLibro {
public:
    explicit ZipLibro(const QString& ruta) {
        constexpr qint64 kEnMemoria = 256 * 1024 * 1024;
        QFile f(ruta);
        if (f.open(QIODevice::ReadOnly) && f.size() <= kEnMemoria) {
            datos_.setData(f.readAll());
            datos_.open(QIODevice::ReadOnly);
            zip_ = std::make_unique<QuaZip>(&datos_);
        } else {
            zip_ = std::make_unique<QuaZip>(ruta);
        }
    }
    QuaZip& operator*() { return *zip_; }

private:
    QBuffer datos_;
    std::unique_ptr<QuaZip> zip_;
};

} // namespace LibroCalculo::Partes
