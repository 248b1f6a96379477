// The .xls reader: the records checked whole, then FreeXL's cells.
#include "common/LibroFormatos.h"

#include "common/LibroPartes.h"
#include "common/RegistrosBiff.h"
#include "db/Errores.h"

#include <QFileInfo>
#include <freexl.h>

namespace LibroCalculo::Formatos {
using namespace Partes;

void LeeXls(const QString& ruta, const QString& hoja, Lector& lector) {
    // The records are read whole into memory (here and by the xls library): a file larger than
    // any office workbook is refused first.
    constexpr qint64 kXlsMaximo = 128 * kMB;
    // QFileInfo gives 0 for a missing file, so that case passes this check and fails when the file
    // is opened.
    if (const qint64 tamano = QFileInfo(ruta).size(); tamano > kXlsMaximo)
        Falla(ruta, QString::fromUtf8("ocupa %1 MB, más de lo que un libro de cálculo de la "
                                      "oficina puede tener (%2 MB).")
                        .arg(Megas(tamano), Megas(kXlsMaximo)));
    // The xls library reads on past a damaged record and hands back part of a sheet: the
    // records are checked whole first.
    const QString dano = RegistrosBiff::Revisa(ruta);
    // Revisa returns an empty text when it finds no damage. Any other text is its description of
    // the damage.
    if (!dano.isEmpty())
        Falla(ruta,
              QString::fromUtf8("está dañado (%1): no se puede leer la hoja entera.").arg(dano));
    const void* libro = nullptr;
    // A failed opening may still leave a handle to be closed.
    const int abierto = freexl_open(QFile::encodeName(ruta).constData(), &libro);
    // Cierre closes the handle on every way out of this function: each Falla below, the early
    // return when Fila answers false, and the normal end.
    struct Cierre {
        const void* l;
        ~Cierre() {
            if (l)
                freexl_close(l);
        }
    } cierre{libro};
    if (abierto != FREEXL_OK)
        Falla(ruta, QStringLiteral("no es un libro de Excel 97-2003 o está dañado."));
    unsigned int hojas = 0;
    if (freexl_get_info(libro, FREEXL_BIFF_SHEET_COUNT, &hojas) != FREEXL_OK)
        Falla(ruta, QStringLiteral("no se pudieron leer sus hojas."));
    // The first sheet whose name matches is used. Sheets whose names cannot be read are passed
    // over.
    int indice = -1;
    for (unsigned int i = 0; i < hojas && indice < 0; ++i) {
        const char* nombre = nullptr;
        if (freexl_get_worksheet_name(libro, static_cast<unsigned short>(i), &nombre) ==
                FREEXL_OK &&
            nombre && EsLaHoja(QString::fromUtf8(nombre), hoja))
            indice = int(i);
    }
    if (indice < 0)
        Falla(ruta, QStringLiteral("no tiene la hoja \"%1\".").arg(hoja));
    unsigned int filas = 0;
    unsigned short columnas = 0;
    // The dimensions are counts, so rows and columns run from 0 here and rows are delivered as f +
    // 1.
    if (freexl_select_active_worksheet(libro, static_cast<unsigned short>(indice)) != FREEXL_OK ||
        freexl_worksheet_dimensions(libro, &filas, &columnas) != FREEXL_OK)
        Falla(ruta, QStringLiteral("no se pudo leer la hoja \"%1\".").arg(hoja));
    for (unsigned int f = 0; f < filas; ++f) {
        // Every row has exactly `columnas` cells, empty ones included.
        std::vector<Celda> fila(columnas);
        for (unsigned short k = 0; k < columnas; ++k) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(libro, f, k, &v) != FREEXL_OK)
                Falla(ruta, QStringLiteral("una celda de la fila %1 está dañada.").arg(f + 1));
            Celda& c = fila[k];
            switch (v.type) {
            case FREEXL_CELL_INT:
                c.tipo = Celda::Numero;
                c.numero = v.value.int_value;
                break;
            case FREEXL_CELL_DOUBLE:
                c.tipo = Celda::Numero;
                c.numero = v.value.double_value;
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                c.tipo = Celda::Texto;
                c.texto = QString::fromUtf8(v.value.text_value);
                break;
            // FreeXL gives these as text such as "2020-05-01 10:30:00", which is split at the
            // space.
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
                c.tipo = Celda::Fecha;
                c.fecha = FechaYHora(QString::fromUtf8(v.value.text_value), QLatin1Char(' '));
                break;
            // A time alone has no day to make a date from, so its text is kept.
            case FREEXL_CELL_TIME:
                c.tipo = Celda::Texto;
                c.texto = QString::fromUtf8(v.value.text_value);
                break;
            // Any other cell type leaves the cell Vacia.
            default:
                break;
            }
        }
        // Progress is counted in rows here, since the sheet's row count is known.
        lector.Progreso(int(f + 1), int(filas));
        if (!lector.Fila(int(f + 1), fila))
            return;
    }
}

} // namespace LibroCalculo::Formatos
