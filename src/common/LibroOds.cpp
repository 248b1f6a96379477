// The .ods reader: content.xml streamed, the sheet found by its name, repeated rows and cells.
#include "common/LibroFormatos.h"

#include "common/LibroPartes.h"
#include "db/Errores.h"

namespace LibroCalculo::Formatos {
using namespace Partes;

namespace {

// Skips the element just started, with all it holds.
void Salta(EscanerXml& x, const QString& ruta, const QString& parte) {
    // The count starts at 1 for the element just opened. Each start adds one and each end takes
    // one away. The loop stops at that element's own end. If the part ends or fails first, it is
    // incomplete or malformed, and FallaXml raises it.
    for (int dentro = 1; dentro > 0;) {
        const EscanerXml::Evento e = x.Siguiente();
        if (e == EscanerXml::Error || e == EscanerXml::FinDocumento)
            FallaXml(ruta, parte, x);
        dentro += e == EscanerXml::Inicio ? 1 : e == EscanerXml::Fin ? -1 : 0;
    }
}

// An ods cell's value from its attributes (its text comes after).
Celda CeldaOds(const EscanerXml& x) {
    // The type comes only from office:value-type. When that attribute is absent or names another
    // kind, the cell stays Vacia. A string cell gets its text later, from its paragraphs.
    const QString tipo = x.Atributo("office:value-type");
    Celda c;
    if (tipo == QLatin1String("float") || tipo == QLatin1String("percentage") ||
        tipo == QLatin1String("currency")) {
        c.tipo = Celda::Numero;
        c.numero = x.Atributo("office:value").toDouble();
    } else if (tipo == QLatin1String("date")) {
        c.tipo = Celda::Fecha;
        // A date-value without a 'T' is taken at midnight. One that does not parse leaves an
        // invalid fecha, and the type stays Fecha.
        c.fecha = FechaYHora(x.Atributo("office:date-value"), QLatin1Char('T'));
    } else if (tipo == QLatin1String("boolean")) {
        c.tipo = Celda::Logico;
        // Only the exact text "true" gives true. Any other value, or none, gives false.
        c.logico = x.Atributo("office:boolean-value") == QLatin1String("true");
    } else if (tipo == QLatin1String("string")) {
        c.tipo = Celda::Texto;
    }
    return c;
}

} // namespace

// content.xml is read in two passes over one stream. The first finds the named table and skips the
// others. The second walks that table's rows until its closing tag, and the rest of the part is
// left unread.
void LeeOds(const QString& ruta, const QString& hoja, Lector& lector) {
    ZipLibro libro(ruta);
    QuaZip& zip = *libro;
    if (!zip.open(QuaZip::mdUnzip))
        Falla(ruta, QStringLiteral("no es un libro de cálculo o está dañado."));
    const QString parte = QStringLiteral("content.xml");
    const auto flujo = Flujo(zip, ruta, parte);
    const qint64 tamanoParte = flujo->usize(); // read from the zip's directory: asked once
    Vigia consulta(lector, *flujo, tamanoParte);
    EscanerXml x(flujo.get());
    bool sigue = true;
    // Inside the table, the end of the document can only mean a cut-off part. `sigue` stays false
    // once Vigia says stop, and the && keeps Sigue from being asked again.
    auto siguiente = [&] {
        const EscanerXml::Evento e = x.Siguiente();
        if (e == EscanerXml::Error || e == EscanerXml::FinDocumento)
            FallaXml(ruta, parte, x);
        sigue = sigue && consulta.Sigue();
        return e;
    };
    // The sheet by its name; the others are skipped whole.
    for (;;) {
        // Here the end of the document is not damage: it means no table had the requested name.
        const EscanerXml::Evento e = x.Siguiente();
        if (e == EscanerXml::Error)
            FallaXml(ruta, parte, x);
        if (e == EscanerXml::FinDocumento)
            Falla(ruta, QStringLiteral("no tiene la hoja \"%1\".").arg(hoja));
        // Vigia is asked once per event of this search. It is not asked while Salta skips a whole
        // table.
        if (!consulta.Sigue())
            return;
        if (e != EscanerXml::Inicio || x.NombreLocal() != "table")
            continue;
        if (EsLaHoja(QString(x.Atributo("table:name")), hoja))
            break;
        // Skipping the other tables whole keeps their rows from reaching the row loop.
        Salta(x, ruta, parte);
    }
    // `numeroFila` is the last row number delivered. `columna` is the next column to fill.
    // `repetidas` and `veces` are the current row's and cell's repeat counts. `parrafos` counts
    // the paragraphs of the current cell.
    int numeroFila = 0, columna = 0, repetidas = 1, veces = 1, parrafos = 0;
    std::vector<Celda> fila;
    Celda celda;
    QString texto;
    bool enCelda = false;
    for (int dentro = 1; dentro > 0;) {
        const EscanerXml::Evento e = siguiente();
        if (!sigue)
            return;
        // This check runs at the next event, so a single text event can pass the limit before it
        // is caught. The row is reported as numeroFila + 1 because the current row is not counted
        // yet.
        if (enCelda && texto.size() > kEspaciosMaximos)
            Falla(ruta, QString::fromUtf8("una celda de la fila %1 pasa de los %2 caracteres que "
                                          "cabe en una celda; el archivo está dañado.")
                            .arg(numeroFila + 1)
                            .arg(kEspaciosMaximos));
        if (e == EscanerXml::Texto) {
            if (enCelda)
                texto += x.Caracteres();
            continue;
        }
        const QByteArrayView n = x.NombreLocal();
        if (e == EscanerXml::Inicio) {
            ++dentro;
            if (n == "table-row") {
                // An absent or unreadable attribute gives toInt() 0, which becomes 1. A huge count
                // is cut to kFilasMaximas.
                repetidas =
                    qBound(1, x.Atributo("table:number-rows-repeated").toInt(), kFilasMaximas);
                fila.clear();
                columna = 0;
            } else if (n == "table-cell" || n == "covered-table-cell") {
                veces = qBound(1, x.Atributo("table:number-columns-repeated").toInt(),
                               kColumnasMaximas);
                celda = CeldaOds(x);
                texto.clear();
                parrafos = 0;
                enCelda = true;
            } else if (enCelda && n == "annotation") {
                // Salta consumes the annotation's closing tag, so the depth its start added is
                // taken back here.
                Salta(x, ruta, parte); // a comment on the cell is no part of its value
                --dentro;
            } else if (enCelda && n == "p") {
                // The first paragraph adds nothing and each later one starts with a line break.
                // For example, paragraphs "a" and "b" give "a\nb".
                if (parrafos++ > 0)
                    texto += QLatin1Char('\n');
            } else if (enCelda && n == "s") {
                // text:s without text:c stands for one space.
                texto += QString(qBound(1, x.Atributo("text:c").toInt(), kEspaciosMaximos),
                                 QLatin1Char(' '));
            } else if (enCelda && n == "tab") {
                texto += QLatin1Char('\t');
            } else if (enCelda && n == "line-break") {
                texto += QLatin1Char('\n');
            }
            continue;
        }
        --dentro;
        if ((n == "table-cell" || n == "covered-table-cell") && enCelda) {
            enCelda = false;
            // Only string cells keep their text. For the other types the value comes from the
            // attributes, and the text shown in the cell is dropped.
            if (celda.tipo == Celda::Texto)
                celda.texto = texto;
            // Trailing runs of empty cells may repeat to the sheet's last column.
            if (celda.tipo == Celda::Vacia) {
                // An empty run only moves the column and never grows `fila`. For example, 16,000
                // repeated empty cells at the end of a row add no entries.
                columna = qMin(columna + veces, kColumnasMaximas);
                continue;
            }
            // Each repetition gets its own copy. For example, veces = 3 at column 2 fills columns
            // 2, 3 and 4.
            for (int k = 0; k < veces && columna < kColumnasMaximas; ++k)
                Pon(fila, columna++, Celda(celda));
        } else if (n == "table-row") {
            // An empty row repeated many times is the sheet's tail: one call covers it.
            for (int k = 0; k < repetidas; ++k) {
                // Each repetition of a row counts towards the row limit, one by one.
                if (++numeroFila > kFilasMaximas)
                    Falla(ruta, QStringLiteral("la hoja tiene más filas de las que cabe en una "
                                               "hoja de cálculo; el archivo está dañado."));
                if (!lector.Fila(numeroFila, fila))
                    return;
                if (fila.empty() && repetidas > 1) {
                    // Only the first repetition is delivered, and the others are counted as left
                    // out. For example, with numeroFila = 5 and repetidas = 1000 at k = 0,
                    // numeroFila becomes 1004, so the next row is numbered 1005.
                    numeroFila += repetidas - 1 - k;
                    break;
                }
            }
            // Progress is reported after each row in kilobytes of content.xml, since the part
            // gives no row count.
            AvanceEnBytes(lector, *flujo, tamanoParte);
        }
    }
}

} // namespace LibroCalculo::Formatos
