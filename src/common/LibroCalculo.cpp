// Workbook reading: the format picked by the file's content, and what the formats share with
// their callers (cell texts, day numbers, date formats).
#include "common/LibroCalculo.h"

#include "common/LibroFormatos.h"
#include "common/LibroPartes.h"
#include "db/ArchivosDeLaBase.h"
#include "db/Errores.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <quazip/quazip.h>

namespace LibroCalculo {

QString Celda::ComoTexto() const {
    switch (tipo) {
    case Numero:
        return QString::number(numero, 'g', 15);
    case Fecha:
        return fecha.toString(QStringLiteral("dd/MM/yyyy"));
    case Texto:
        return texto;
    case Logico:
        return logico ? QStringLiteral("VERDADERO") : QStringLiteral("FALSO");
    case Vacia:
        break;
    }
    return {};
}

QDateTime FechaDeSerie(double serie, bool sistema1904) {
    // Day numbers run from 1900 to 9999; anything else (or no number at all) is no date.
    if (!(serie > -1e6 && serie < 3e6))
        return {};
    const QDate base = sistema1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    const double dias = std::floor(serie);
    const qint64 ms = qint64(std::llround((serie - dias) * 86400000.0));
    return QDateTime(base.addDays(qint64(dias)), QTime(0, 0), Qt::UTC).addMSecs(ms);
}

bool FormatoDeFecha(const QString& codigo) {
    // Letters of dates and times outside quoted text, escapes and [...] sections (colours,
    // locales); "General" and the like have none.
    bool comillas = false;
    int corchetes = 0;
    for (qsizetype i = 0; i < codigo.size(); ++i) {
        const QChar c = codigo[i];
        if (c == QLatin1Char('"')) {
            comillas = !comillas;
        } else if (comillas) {
            continue;
        } else if (c == QLatin1Char('\\')) {
            ++i;
        } else if (c == QLatin1Char('[')) {
            ++corchetes;
        } else if (c == QLatin1Char(']')) {
            corchetes = qMax(0, corchetes - 1);
        } else if (corchetes == 0) {
            const QChar l = c.toLower();
            if (l == QLatin1Char('d') || l == QLatin1Char('m') || l == QLatin1Char('y') ||
                l == QLatin1Char('h') || l == QLatin1Char('s'))
                return true;
        }
    }
    return false;
}

void LeeHoja(const QString& ruta, const QString& hoja, Lector& lector) {
    // Before anything opens it: reading the database as a workbook would drop its locks.
    ArchivosDeLaBase::Rechaza(ruta, QString::fromUtf8("leer como libro de cálculo"));
    QFileInfo archivo(ruta);
    if (!archivo.exists())
        throw ErrorArchivo(QStringLiteral("No existe el archivo %1.").arg(ruta));
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorArchivo(
            QStringLiteral("No se pudo abrir el archivo %1: %2").arg(ruta, f.errorString()));
    const QByteArray cabeza = f.read(8);
    f.close();
    // By content, not by name: a zip is xlsx or ods, the OLE2 signature is xls.
    if (cabeza.startsWith("PK\x03\x04")) {
        QuaZip zip(ruta);
        if (!zip.open(QuaZip::mdUnzip))
            Partes::Falla(ruta, QStringLiteral("no es un libro de cálculo o está dañado."));
        const bool ods = zip.setCurrentFile(QStringLiteral("content.xml"));
        zip.close();
        if (ods)
            Formatos::LeeOds(ruta, hoja, lector);
        else
            Formatos::LeeXlsx(ruta, hoja, lector);
    } else if (cabeza.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
        Formatos::LeeXls(ruta, hoja, lector);
    } else {
        Partes::Falla(ruta, QStringLiteral("no es un libro de cálculo (.xlsx, .ods o .xls)."));
    }
}

} // namespace LibroCalculo
