// The .xlsx reader: the workbook, its relations, shared strings and styles, then the sheet row by
// row.
#include "common/LibroFormatos.h"

#include "common/LibroPartes.h"
#include "db/Errores.h"

#include <QHash>
#include <charconv>

namespace LibroCalculo::Formatos {
using namespace Partes;

namespace {

double LeeNumero(QByteArrayView crudo, bool* ok) {
    double d = 0;
    const char* fin = crudo.data() + crudo.size();
    if (!crudo.isEmpty() && crudo.front() != ' ' && crudo.front() != '+') {
        const auto r = std::from_chars(crudo.data(), fin, d);
        if (r.ec == std::errc() && r.ptr == fin) {
            *ok = true;
            return d;
        }
    }
    return QString::fromUtf8(crudo).toDouble(ok);
}

// An xlsx cell from its type attribute, its value text (UTF-8, entities resolved) and its
// style.
Celda CeldaXlsx(QByteArrayView t, QByteArrayView valor, int estilo, const QStringList& compartidos,
                const std::vector<bool>& estiloFecha, bool s1904) {
    Celda c;
    // A shared-string index that is not a number, or lies outside the list, still gives a Texto
    // cell, but an empty one.
    if (t == "s") {
        int i = -1;
        const auto r = std::from_chars(valor.data(), valor.data() + valor.size(), i);
        const bool ok = r.ec == std::errc() && r.ptr == valor.data() + valor.size();
        c.tipo = Celda::Texto;
        c.texto = ok && i >= 0 && i < compartidos.size() ? compartidos[i] : QString();
    } else if (t == "d") {
        // An ISO 8601 date text ("2019-05-15T00:00:00"): that date; otherwise its text.
        c.fecha = FechaYHora(QString::fromUtf8(valor), QLatin1Char('T'));
        c.tipo = c.fecha.isValid() ? Celda::Fecha : Celda::Texto;
        if (!c.fecha.isValid())
            c.texto = QString::fromUtf8(valor);
    } else if (t == "str" || t == "inlineStr" || t == "e") {
        c.tipo = Celda::Texto;
        c.texto = QString::fromUtf8(valor);
    } else if (t == "b") {
        c.tipo = Celda::Logico;
        // Only "1" is true.
        c.logico = valor == "1";
    } else {
        // This covers an absent type and "n". If the value does not parse, the cell stays Vacia.
        bool ok = false;
        const double d = LeeNumero(valor, &ok);
        if (ok) {
            // The style is an index into cellXfs. An index outside estiloFecha means no date. When
            // the cell is a date, numero still keeps the day number.
            const bool fecha =
                estilo >= 0 && size_t(estilo) < estiloFecha.size() && estiloFecha[size_t(estilo)];
            c.numero = d;
            if (fecha)
                c.fecha = FechaDeSerie(d, s1904);
            // A day number out of any calendar stays a number.
            c.tipo = c.fecha.isValid() ? Celda::Fecha : Celda::Numero;
        }
    }
    return c;
}

// "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", and "/xl/worksheets/sheet1.xml"
// becomes "xl/worksheets/sheet1.xml". Relative targets are only prefixed: "../" is not resolved.
QString Normaliza(QString objetivo) {
    // Targets are relative to xl/ or absolute in the package.
    if (objetivo.startsWith(QLatin1Char('/')))
        return objetivo.mid(1);
    return QStringLiteral("xl/") + objetivo;
}

} // namespace

// The steps must run in this order. The workbook gives the sheet's relationship id, and the
// relations turn it into a part path. Shared strings and styles are read before the sheet because
// its cells refer to them by index.
void LeeXlsx(const QString& ruta, const QString& hoja, Lector& lector) {
    ZipLibro libro(ruta);
    QuaZip& zip = *libro;
    if (!zip.open(QuaZip::mdUnzip))
        Falla(ruta, QStringLiteral("no es un libro de cálculo o está dañado."));
    // The workbook: the sheet's relationship id and the date system.
    QString idHoja;
    bool s1904 = false;
    {
        QXmlStreamReader x(Parte(zip, ruta, QStringLiteral("xl/workbook.xml")));
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement())
                continue;
            if (x.name() == QLatin1String("workbookPr")) {
                const QStringView d = x.attributes().value(QLatin1String("date1904"));
                // Both "1" and "true" select the 1904 day numbering, which is later passed to
                // FechaDeSerie.
                s1904 = d == QLatin1String("1") || d == QLatin1String("true");
            } else if (x.name() == QLatin1String("sheet") &&
                       EsLaHoja(x.attributes().value(QLatin1String("name")), hoja)) {
                // The id is matched by its local name, whatever its prefix. If several sheets
                // match the name, the last one's id remains.
                for (const QXmlStreamAttribute& a : x.attributes())
                    if (a.name() == QLatin1String("id"))
                        idHoja = a.value().toString();
            }
        }
        // A part that ends early is reported as incomplete. Any other error is reported with the
        // XML reader's text.
        RevisaXml(x, ruta, QStringLiteral("xl/workbook.xml"));
    }
    if (idHoja.isEmpty())
        Falla(ruta, QStringLiteral("no tiene la hoja \"%1\".").arg(hoja));
    QString parteHoja;
    {
        QXmlStreamReader x(Parte(zip, ruta, QStringLiteral("xl/_rels/workbook.xml.rels")));
        while (!x.atEnd()) {
            x.readNext();
            // The last Relationship with that Id wins.
            if (x.isStartElement() && x.name() == QLatin1String("Relationship") &&
                x.attributes().value(QLatin1String("Id")) == idHoja)
                parteHoja = Normaliza(x.attributes().value(QLatin1String("Target")).toString());
        }
        RevisaXml(x, ruta, QStringLiteral("xl/_rels/workbook.xml.rels"));
    }
    if (parteHoja.isEmpty())
        Falla(ruta, QStringLiteral("la hoja \"%1\" no tiene contenido.").arg(hoja));
    // Shared strings (rich text joined, phonetic runs left out).
    QStringList compartidos;
    // The shared strings are optional. Without them the list stays empty, and every "s" cell
    // becomes empty text.
    if (zip.setCurrentFile(QStringLiteral("xl/sharedStrings.xml"))) {
        const QString parte = QStringLiteral("xl/sharedStrings.xml");
        const auto flujo = Flujo(zip, ruta, parte);
        Vigia consulta(lector, *flujo, flujo->usize());
        EscanerXml x(flujo.get());
        QString actual;
        qint64 caracteres = 0;
        bool enSi = false, enT = false, enFonetica = false;
        for (EscanerXml::Evento e; (e = x.Siguiente()) != EscanerXml::FinDocumento;) {
            if (e == EscanerXml::Error)
                FallaXml(ruta, parte, x);
            if (!consulta.Sigue())
                return;
            const QByteArrayView n = x.NombreLocal();
            if (e == EscanerXml::Inicio) {
                // Runs of rich text are joined because every `t` inside an `si` adds to `actual`.
                // A `t` inside `rPh` is excluded.
                if (n == "si") {
                    enSi = true;
                    actual.clear();
                } else if (n == "rPh") {
                    enFonetica = true;
                } else if (n == "t") {
                    enT = enSi && !enFonetica;
                }
            } else if (e == EscanerXml::Texto) {
                if (enT)
                    actual += x.Caracteres();
                // The check runs on every text event, so one string is stopped at the
                // 32,767-character limit while it is still being built.
                if (actual.size() > kEspaciosMaximos)
                    Falla(ruta, QString::fromUtf8("un texto de su parte %1 pasa de los %2 "
                                                  "caracteres que cabe en una celda; el archivo "
                                                  "está dañado.")
                                    .arg(parte)
                                    .arg(kEspaciosMaximos));
            } else if (n == "si") {
                caracteres += actual.size();
                // The count is checked before adding, so the 2,000,001st string fails. The message
                // shows 64 × 1,048,576 / 1,000,000 = 67 million characters.
                if (compartidos.size() >= kCompartidosMaximos ||
                    caracteres > kCaracteresCompartidos)
                    Falla(ruta, QString::fromUtf8("su parte %1 tiene más textos de los que un "
                                                  "libro de cálculo de la oficina puede tener "
                                                  "(%2 textos o %3 millones de caracteres); el "
                                                  "archivo está dañado o fue hecho para agotar la "
                                                  "memoria del equipo.")
                                    .arg(parte)
                                    .arg(kCompartidosMaximos)
                                    .arg(kCaracteresCompartidos / 1'000'000));
                // A string's place in the list is its position among the `si` elements, which is
                // the index an "s" cell gives.
                compartidos << actual;
                enSi = false;
            } else if (n == "rPh") {
                enFonetica = false;
            } else if (n == "t") {
                enT = false;
            }
        }
        // This runs only after the part is read to its end. The early return on a stop skips it.
        RevisaFlujo(*flujo, ruta, parte);
    }
    // Styles: which cell formats show dates.
    std::vector<bool> estiloFecha;
    {
        // Without styles.xml the data is empty and the loop never runs. estiloFecha then stays
        // empty and no number becomes a date.
        const QByteArray datos = Parte(zip, ruta, QStringLiteral("xl/styles.xml"), false);
        QXmlStreamReader x(datos);
        // The map only holds numFmt elements seen earlier in the part than the xf that looks them
        // up.
        QHash<int, QString> propios;
        // Only xf elements inside cellXfs are pushed. Each one's position matches a cell's `s`
        // index.
        bool enXfs = false;
        while (!datos.isEmpty() && !x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("numFmt"))
                propios.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(),
                               x.attributes().value(QLatin1String("formatCode")).toString());
            else if (x.isStartElement() && x.name() == QLatin1String("cellXfs"))
                enXfs = true;
            else if (x.isEndElement() && x.name() == QLatin1String("cellXfs"))
                enXfs = false;
            else if (enXfs && x.isStartElement() && x.name() == QLatin1String("xf")) {
                const int id = x.attributes().value(QLatin1String("numFmtId")).toInt();
                // A custom numFmt with the same id overrides these built-in ids.
                const bool interno = (id >= 14 && id <= 22) || (id >= 27 && id <= 36) ||
                                     (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
                estiloFecha.push_back(propios.contains(id) ? FormatoDeFecha(propios.value(id))
                                                           : interno);
            }
        }
        if (!datos.isEmpty())
            RevisaXml(x, ruta, QStringLiteral("xl/styles.xml"));
    }
    // The sheet, row by row.
    const auto flujo = Flujo(zip, ruta, parteHoja);
    const qint64 tamanoHoja = flujo->usize(); // read from the zip's directory: asked once
    Vigia consulta(lector, *flujo, tamanoHoja);
    EscanerXml x(flujo.get());
    // `total` is the last row that the dimension declares, or 0 when it declares none.
    int total = 0, numeroFila = 0;
    std::vector<Celda> fila;
    bool enFila = false, enCelda = false, enValor = false, enFonetica = false, hayValor = false;
    int columna = 0, estilo = 0;
    std::string tipo, valor; // UTF-8; kept between cells to reuse their memory
    for (EscanerXml::Evento e; (e = x.Siguiente()) != EscanerXml::FinDocumento;) {
        if (e == EscanerXml::Error)
            FallaXml(ruta, parteHoja, x);
        if (!consulta.Sigue())
            return;
        // Only text inside v or t is kept, and never text inside a phonetic run. The limit is 4 ×
        // 32,767 = 131,068 bytes.
        if (e == EscanerXml::Texto) {
            if (enValor && !enFonetica)
                AgregaTexto(x, valor);
            // (UTF-8: up to four bytes a character)
            if (valor.size() > size_t(4 * kEspaciosMaximos))
                Falla(ruta, QString::fromUtf8("una celda de la fila %1 pasa de los %2 caracteres "
                                              "que cabe en una celda; el archivo está dañado.")
                                .arg(numeroFila)
                                .arg(kEspaciosMaximos));
            continue;
        }
        const QByteArrayView n = x.NombreLocal();
        if (e == EscanerXml::Inicio) {
            if (n == "dimension") {
                // For example, "A1:D250" gives FilaDe("D250") = 250, so total = 250. "A1", with no
                // colon, gives 0, and progress then goes by bytes.
                const QString ref = x.Atributo("ref");
                const qsizetype dos = ref.indexOf(QLatin1Char(':'));
                total =
                    dos < 0 ? 0 : qBound(0, FilaDe(QStringView(ref).mid(dos + 1)), kFilasMaximas);
            } else if (n == "row") {
                // A missing or unreadable r attribute continues from the previous row: after row 7
                // it gives 8. Numbers skipped between rows are never delivered, so those rows
                // count as left out.
                const int r = x.Atributo("r").toInt();
                numeroFila = r > 0 ? r : numeroFila + 1;
                if (numeroFila > kFilasMaximas)
                    Falla(ruta, QStringLiteral("la hoja tiene más filas de las que cabe en una "
                                               "hoja de cálculo; el archivo está dañado."));
                fila.clear();
                enFila = true;
            } else if (n == "c" && enFila) {
                const QString ref = x.Atributo("r");
                // Without r, the cell goes right after the last one placed. A reference that
                // ColumnaDe cannot read, such as lowercase letters, gives -1, and Pon drops that
                // cell.
                columna = ref.isEmpty() ? int(fila.size()) : ColumnaDe(ref);
                AtributoUtf8(x, "t", tipo);
                std::string s;
                AtributoUtf8(x, "s", s);
                estilo = 0;
                // When s is absent or not a number, from_chars leaves estilo at 0, so style 0
                // decides.
                std::from_chars(s.data(), s.data() + s.size(), estilo);
                valor.clear();
                enCelda = true;
                hayValor = false;
            } else if (enCelda && (n == "v" || n == "t")) {
                // The value, or the runs of an inline string joined.
                enValor = hayValor = true;
            } else if (enCelda && n == "rPh") {
                enFonetica = true;
            }
        } else if (n == "v" || n == "t") {
            enValor = false;
        } else if (n == "rPh") {
            enFonetica = false;
        } else if (n == "c" && enCelda) {
            enCelda = false;
            // A cell without a value is still placed as an empty cell. The row grows up to its
            // column.
            Pon(fila, columna,
                hayValor ? CeldaXlsx(QByteArrayView(tipo.data(), qsizetype(tipo.size())),
                                     QByteArrayView(valor.data(), qsizetype(valor.size())), estilo,
                                     compartidos, estiloFecha, s1904)
                         : Celda());
        } else if (n == "row" && enFila) {
            enFila = false;
            // When there are more rows than the dimension declares, progress holds at `total`.
            if (total > 0)
                lector.Progreso(qMin(numeroFila, total), total);
            else
                AvanceEnBytes(lector, *flujo, tamanoHoja);
            if (!lector.Fila(numeroFila, fila))
                return;
        }
    }
    // This is reached only when the whole sheet was read. A stop or a false from Fila returns
    // before the check.
    RevisaFlujo(*flujo, ruta, parteHoja);
}

} // namespace LibroCalculo::Formatos
