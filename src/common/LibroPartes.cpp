// What the workbook readers share.
#include "common/LibroPartes.h"

#include "db/Errores.h"

#include <QFileInfo>

namespace LibroCalculo::Partes {

[[noreturn]] void Falla(const QString& ruta, const QString& por) {
    throw ErrorArchivo(
        QStringLiteral("No se pudo leer el libro %1: %2").arg(QFileInfo(ruta).fileName(), por));
}

// "2020-05-01", "2020-05-01T10:30:00" (ods) or "2020-05-01 10:30:00" (FreeXL), as a date and
// time in no time zone.
QDateTime FechaYHora(const QString& v, QChar separador) {
    const qsizetype s = v.indexOf(separador);
    const QDate d = QDate::fromString(s < 0 ? v : v.left(s), Qt::ISODate);
    const QTime t = s < 0 ? QTime(0, 0) : QTime::fromString(v.mid(s + 1), Qt::ISODate);
    return d.isValid() ? QDateTime(d, t.isValid() ? t : QTime(0, 0), Qt::UTC) : QDateTime();
}

// Whether a sheet's name is the one asked for, as the spreadsheet program finds it: without
// regard to case or to blanks at the end ("LISTADO", "Listado ").
bool EsLaHoja(QStringView nombre, const QString& hoja) {
    auto sinBlancos = [](QStringView t) {
        while (!t.isEmpty() && t.back().isSpace())
            t.chop(1);
        return t;
    };
    return sinBlancos(nombre).compare(sinBlancos(hoja), Qt::CaseInsensitive) == 0;
}

QString Megas(qint64 bytes) {
    return QString::number(double(bytes) / double(kMB), 'f', 0);
}

// A large part read as it is inflated, never whole in memory; one whose size (or inflation)
// no workbook has is refused before its first byte is read.
std::unique_ptr<QuaZipFile> Flujo(QuaZip& zip, const QString& ruta, const QString& nombre,
                                  qint64 maximo) {
    if (!zip.setCurrentFile(nombre))
        Falla(ruta, QStringLiteral("falta su parte %1; el archivo está dañado o no es un libro "
                                   "de cálculo.")
                        .arg(nombre));
    auto f = std::make_unique<QuaZipFile>(&zip);
    if (!f->open(QIODevice::ReadOnly))
        Falla(ruta, QStringLiteral("no se pudo abrir su parte %1.").arg(nombre));
    const qint64 sin = f->usize(), con = f->csize();
    if (sin > maximo)
        Falla(ruta, QString::fromUtf8("su parte %1 ocupa %2 MB sin comprimir, más de lo que un "
                                      "libro de cálculo puede tener (%3 MB); el archivo está "
                                      "dañado o fue hecho para agotar la memoria del equipo.")
                        .arg(nombre, Megas(sin), Megas(maximo)));
    if (sin > kRazonDesde && sin > qMax<qint64>(con, 1) * kRazonMaxima)
        Falla(ruta, QString::fromUtf8("su parte %1 se infla %2 veces al descomprimirse (%3 MB), "
                                      "mucho más que cualquier libro de cálculo; el archivo está "
                                      "dañado o fue hecho para agotar la memoria del equipo.")
                        .arg(nombre)
                        .arg(sin / qMax<qint64>(con, 1))
                        .arg(Megas(sin)));
    return f;
}

// How far a part has been read, in kilobytes of its unpacked size, for the sheets that do not
// say how many rows they hold.
void AvanceEnBytes(Lector& lector, const QuaZipFile& f, qint64 tamano) {
    if (tamano > 0)
        lector.Progreso(int(qMin(f.pos(), tamano) / 1024), int(qMax<qint64>(1, tamano / 1024)));
}

// A part read to its end: its checksum must match.
void RevisaFlujo(QuaZipFile& f, const QString& ruta, const QString& nombre) {
    f.close();
    if (f.getZipError() != UNZ_OK)
        Falla(ruta, QStringLiteral("su parte %1 está dañada.").arg(nombre));
}

// A small part whole; an optional one that is missing is empty.
QByteArray Parte(QuaZip& zip, const QString& ruta, const QString& nombre, bool obligatoria) {
    if (!obligatoria && !zip.setCurrentFile(nombre))
        return {};
    const auto f = Flujo(zip, ruta, nombre, kParteChicaMaxima);
    QByteArray datos = f->readAll();
    RevisaFlujo(*f, ruta, nombre);
    return datos;
}

void RevisaXml(const QXmlStreamReader& x, const QString& ruta, const QString& parte) {
    if (x.hasError() && x.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        Falla(ruta,
              QStringLiteral("su parte %1 no es XML válido (%2).").arg(parte, x.errorString()));
    if (x.hasError())
        Falla(ruta, QStringLiteral("su parte %1 está incompleta.").arg(parte));
}

// "AB12" -> column 27 (0-based), or -1.
int ColumnaDe(QStringView referencia) {
    int c = 0, letras = 0;
    for (QChar ch : referencia) {
        if (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')) {
            c = c * 26 + (ch.unicode() - 'A' + 1);
            if (++letras > 3)
                return -1;
        } else {
            break;
        }
    }
    return letras == 0 ? -1 : c - 1;
}

int FilaDe(QStringView referencia) {
    qsizetype i = 0;
    while (i < referencia.size() && referencia[i].isLetter())
        ++i;
    bool ok = false;
    const int f = referencia.mid(i).toInt(&ok);
    return ok ? f : -1;
}

void Pon(std::vector<Celda>& fila, int columna, Celda&& celda) {
    if (columna < 0 || columna >= kColumnasMaximas)
        return;
    if (size_t(columna) >= fila.size())
        fila.resize(size_t(columna) + 1);
    fila[size_t(columna)] = std::move(celda);
}

// A large part that is no well-formed XML.
[[noreturn]] void FallaXml(const QString& ruta, const QString& parte, const EscanerXml& x) {
    if (x.TextoError().startsWith(QLatin1String("el documento termina")) ||
        x.TextoError().isEmpty())
        Falla(ruta, QStringLiteral("su parte %1 está incompleta.").arg(parte));
    Falla(ruta, QStringLiteral("su parte %1 no es XML válido (%2).").arg(parte, x.TextoError()));
}

// A text event appended to `destino` in UTF-8; the usual text without entities is copied as
// written, without a QString between.
void AgregaTexto(const EscanerXml& x, std::string& destino) {
    QByteArrayView v;
    if (x.CaracteresCrudos(v))
        destino.append(v.data(), size_t(v.size()));
    else
        destino += x.Caracteres().toStdString();
}
// An attribute in UTF-8 into `destino` (empty when absent), the same way.
void AtributoUtf8(const EscanerXml& x, QByteArrayView nombre, std::string& destino) {
    destino.clear();
    QByteArrayView v;
    if (x.AtributoCrudo(nombre, v))
        destino.append(v.data(), size_t(v.size()));
    else
        destino = x.Atributo(nombre).toStdString();
}

// A number as the file writes it (UTF-8); the common short form is read by from_chars, any

} // namespace LibroCalculo::Partes
