// Band report engine.
#include "print/Informe.h"

#include "common/Mensajes.h"
#include "common/Ventanas.h"
#include "db/Errores.h"
#include "print/AjusteTexto.h"

#include <QAction>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <stdexcept>

// The one margin applies to all four sides, in millimetres; the report starts with no bands and no
// detail rows.
Informe::Informe(const QString& titulo, QPageSize::PageSizeId pagina, double margenMm)
    : titulo_(titulo), pagina_(pagina), margen_(margenMm) {}

// Replaces any earlier offset rather than adding to it; DibujaBanda adds it to every element's
// position, while Disposicion ignores it.
void Informe::Desplaza(double xMm, double yMm) {
    desplazaX_ = xMm;
    desplazaY_ = yMm;
}

// The reference points into bandas_, so a later AgregaBanda may reallocate the vector and leave it
// dangling; use it before adding another band.
BandaInforme& Informe::AgregaBanda(BandaInforme::Tipo tipo, double altoMm) {
    BandaInforme b;
    b.tipo = tipo;
    b.altoMm = altoMm;
    bandas_.push_back(b);
    return bandas_.back();
}

ElementoInforme& Informe::AgregaEtiqueta(const QString& nombre, double izquierda, double arriba,
                                         double ancho, double alto, const QFont& fuente,
                                         Qt::Alignment alineacion, bool autoAncho) {
    // With no band yet, a title band as tall as the printable page is made, so a single-page
    // layout needs no explicit band: an A4 page (297 mm) with 10 mm margins gives 277 mm.
    if (bandas_.empty())
        AgregaBanda(BandaInforme::Titulo,
                    pagina_.size(QPageSize::Millimeter).height() - 2 * margen_);
    ElementoInforme e;
    e.tipo = ElementoInforme::Etiqueta;
    e.nombre = nombre;
    e.mm = QRectF(izquierda, arriba, ancho, alto);
    e.fuente = fuente;
    e.alineacion = alineacion;
    e.autoAncho = autoAncho;
    // The returned reference is valid only until another element is added to this band.
    bandas_.back().elementos.push_back(e);
    return bandas_.back().elementos.back();
}

ElementoInforme& Informe::AgregaImagen(const QString& nombre, const QRectF& mm,
                                       const QImage& imagen) {
    // Reuses AgregaEtiqueta for the band choice and placement, then turns the element into a
    // picture; the font is never used for pictures.
    ElementoInforme& e =
        AgregaEtiqueta(nombre, mm.left(), mm.top(), mm.width(), mm.height(), Fuente(8, false));
    e.tipo = ElementoInforme::Imagen;
    e.imagen = imagen;
    e.opaco = false;
    return e;
}

ElementoInforme& Informe::Etiqueta(const QString& nombre) {
    // The non-const overload runs the const search and casts the result back, which holds because
    // *this is not const here.
    return const_cast<ElementoInforme&>(std::as_const(*this).Etiqueta(nombre));
}

const ElementoInforme& Informe::Etiqueta(const QString& nombre) const {
    for (const BandaInforme& b : bandas_)
        for (const ElementoInforme& e : b.elementos)
            if (e.nombre == nombre)
                return e;
    // The first match in band order wins, so a later element with the same name can't be reached
    // by name.
    throw std::logic_error("etiqueta inexistente: " + nombre.toStdString());
}

bool Informe::Tiene(const QString& nombre) const {
    for (const BandaInforme& b : bandas_)
        for (const ElementoInforme& e : b.elementos)
            if (e.nombre == nombre)
                return true;
    return false;
}

// Unnamed elements are left out; a repeated name is listed once per element.
QStringList Informe::Nombres() const {
    QStringList n;
    for (const BandaInforme& b : bandas_)
        for (const ElementoInforme& e : b.elementos)
            if (!e.nombre.isEmpty())
                n << e.nombre;
    return n;
}

QStringList Informe::Disposicion() const {
    // Both tables are indexed by the enum values, so their order must follow BandaInforme::Tipo
    // and ElementoInforme::Tipo.
    static const char* const bandas[] = {"titulo", "detalle", "resumen", "pie"};
    static const char* const tipos[] = {"etiqueta", "rectangulo", "linea", "imagen"};
    QStringList lineas;
    auto agrega = [&](const BandaInforme& b, const QString& banda) {
        for (const ElementoInforme& e : b.elementos) {
            // Positions print with one decimal: a rectangle (12, 5.26, 40, 6) gives "[12.0 5.3
            // 40.0 6.0]".
            QString l = QStringLiteral("%1 %2 %3 [%4 %5 %6 %7]")
                            .arg(banda, QLatin1String(tipos[e.tipo]),
                                 e.nombre.isEmpty() ? QStringLiteral("-") : e.nombre)
                            .arg(e.mm.left(), 0, 'f', 1)
                            .arg(e.mm.top(), 0, 'f', 1)
                            .arg(e.mm.width(), 0, 'f', 1)
                            .arg(e.mm.height(), 0, 'f', 1);
            if (e.tipo == ElementoInforme::Etiqueta) {
                // Only the horizontal bits count, and right is tested before centre: AlignRight |
                // AlignVCenter gives "derecha", and an alignment with neither gives "izquierda".
                const Qt::Alignment h = e.alineacion & Qt::AlignHorizontal_Mask;
                l += QStringLiteral(" %1pt%2 %3%4 \"%5\"")
                         .arg(e.fuente.pointSizeF())
                         .arg(e.fuente.bold() ? QStringLiteral(" negrita") : QString())
                         .arg(h & Qt::AlignRight     ? QStringLiteral("derecha")
                              : h & Qt::AlignHCenter ? QStringLiteral("centro")
                                                     : QStringLiteral("izquierda"))
                         .arg(e.autoAncho ? QStringLiteral(" auto") : QString())
                         .arg(QString(e.texto).replace(QLatin1Char('\n'), QStringLiteral("\\n")));
            } else if (e.tipo == ElementoInforme::Rectangulo && e.relleno.isValid()) {
                l += QLatin1Char(' ') + e.relleno.name();
            } else if (e.tipo == ElementoInforme::Imagen) {
                l += QStringLiteral(" %1x%2").arg(e.imagen.width()).arg(e.imagen.height());
            }
            lineas << l;
        }
    };
    for (const BandaInforme& b : bandas_) {
        if (b.tipo != BandaInforme::Detalle) {
            agrega(b, QLatin1String(bandas[b.tipo]));
            continue;
        }
        // Each row works on a fresh copy of the detail band, so one row's fill can't leak into the
        // next; with zero rows the detail band adds no lines. No page breaks are shown, and footer
        // bands appear where they were added.
        for (int i = 0; i < filasDetalle_; ++i) {
            BandaInforme fila = b;
            if (llenaDetalle_)
                llenaDetalle_(i, fila);
            agrega(fila, QStringLiteral("detalle%1").arg(i + 1));
        }
    }
    return lineas;
}

void Informe::FijaDetalle(int filas, std::function<void(int, BandaInforme&)> llena) {
    filasDetalle_ = filas;
    llenaDetalle_ = std::move(llena);
}

// The style hint lets a system without this family fall back to a sans-serif face.
QFont Informe::Fuente(double puntos, bool negrita) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    return f;
}

namespace {

// The room an auto-width label may grow into: up to the nearest thing printed to its right on
// the same line (a value, a rectangle, a picture), less half a millimetre, or the page's edge.
double AnchoLibreMm(const BandaInforme& b, const ElementoInforme& e, double anchoPaginaMm) {
    // The limit starts at the printable width; positions are in band millimetres, before
    // Desplaza's shift.
    double derecha = anchoPaginaMm;
    for (const ElementoInforme& otro : b.elementos) {
        // Rules and empty labels are ignored because neither blocks text: empty labels print
        // nothing.
        if (&otro == &e || otro.tipo == ElementoInforme::Linea)
            continue;
        if (otro.tipo == ElementoInforme::Etiqueta && otro.texto.isEmpty())
            continue;
        // Two elements share a line only when they overlap vertically by more than 0.1 mm, so
        // boxes that merely touch don't limit each other.
        const bool mismaLinea =
            otro.mm.top() < e.mm.bottom() - 0.1 && otro.mm.bottom() > e.mm.top() + 0.1;
        if (mismaLinea && otro.mm.left() > e.mm.left() + 0.1)
            derecha = std::min(derecha, otro.mm.left() - 0.5);
    }
    // Never narrower than the label's own width. Example: a label at 20 mm, 30 mm wide, with a
    // value at 80 mm on its line: the limit is 79.5, so it may grow to 59.5 mm.
    return std::max(e.mm.width(), derecha - e.mm.left());
}

} // namespace

void Informe::DibujaBanda(QPainter& p, const BandaInforme& b, double yMm, double pxPorMm) const {
    // Converts millimetres to device pixels at the printer's resolution.
    auto px = [&](double mm) { return mm * pxPorMm; };
    const double anchoPaginaMm = pagina_.size(QPageSize::Millimeter).width() - 2 * margen_;
    for (const ElementoInforme& e : b.elementos) {
        // yMm is the band's top on the page; the Desplaza offset moves every element alike.
        QRectF r(px(e.mm.left() + desplazaX_), px(yMm + e.mm.top() + desplazaY_), px(e.mm.width()),
                 px(e.mm.height()));
        switch (e.tipo) {
        case ElementoInforme::Etiqueta: {
            // A label with no text prints nothing, not even its background: a white box would
            // blot out the stationery's print or a neighbour's letters.
            if (e.texto.isEmpty())
                break;
            // Auto-width labels are kept to one line even when `ajusta` is set.
            const bool variasLineas = e.ajusta && !e.autoAncho;
            if (e.autoAncho) {
                // The text's advance plus 2 pixels; the box grows to fit it but no further than
                // the free room, and never shrinks below its set width.
                const double ancho =
                    QFontMetricsF(e.fuente, p.device()).horizontalAdvance(e.texto) + 2;
                r.setWidth(
                    std::min(std::max(r.width(), ancho), px(AnchoLibreMm(b, e, anchoPaginaMm))));
            }
            // The text is drawn with the font and text AjustaTexto returns for the final box.
            const TextoAjustado a =
                AjustaTexto(e.texto, e.fuente, r.size(), variasLineas, p.device());
            p.setFont(a.fuente);
            // The background is filled after any growth, so it covers the whole box that is drawn.
            if (e.opaco)
                p.fillRect(r, Qt::white);
            p.setPen(e.color);
            // Text always starts at the box's top, whatever vertical alignment the caller set; the
            // horizontal bits are kept.
            int banderas = int(e.alineacion) | Qt::AlignTop;
            if (variasLineas)
                banderas |= Qt::TextWordWrap;
            p.drawText(r, banderas, a.texto);
            break;
        }
        case ElementoInforme::Rectangulo:
            // A filled rectangle gets no border; an unfilled one is outlined with a 0.2 mm pen.
            if (e.relleno.isValid()) {
                p.fillRect(r, e.relleno);
                break;
            }
            p.setPen(QPen(e.color, px(0.2)));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
            break;
        case ElementoInforme::Linea:
            p.setPen(QPen(e.color, px(0.2)));
            // A rule runs along the top edge of its rectangle; the height is not drawn.
            p.drawLine(r.topLeft(), r.topRight());
            break;
        case ElementoInforme::Imagen:
            p.drawImage(r, e.imagen);
            break;
        }
    }
}

void Informe::Dibuja(QPainter& p, QPrinter& impresora) const {
    // The painter's origin is the printable area's corner (the margins are the printer's).
    const double pxPorMm = impresora.resolution() / 25.4;
    const double altoPagina = pagina_.size(QPageSize::Millimeter).height() - 2 * margen_;
    double y = 0;
    // Each footer band is placed with its bottom at the printable area's bottom, on every page
    // this is called for.
    auto pie = [&] {
        for (const BandaInforme& b : bandas_)
            if (b.tipo == BandaInforme::Pie)
                DibujaBanda(p, b, altoPagina - b.altoMm, pxPorMm);
    };
    // The combined footer height is kept free below the detail rows on every page.
    double altoPie = 0;
    for (const BandaInforme& b : bandas_)
        if (b.tipo == BandaInforme::Pie)
            altoPie += b.altoMm;
    for (const BandaInforme& b : bandas_) {
        if (b.tipo == BandaInforme::Pie)
            continue;
        // Title and summary bands are drawn once, where the flow reaches them, with no page-break
        // check.
        if (b.tipo != BandaInforme::Detalle) {
            DibujaBanda(p, b, y, pxPorMm);
            y += b.altoMm;
            continue;
        }
        BandaInforme fila = b;
        for (int i = 0; i < filasDetalle_; ++i) {
            // A row that would run into the footer starts a new page. Example: printable height
            // 277, footer 10, row 6, y 264: 270 > 267, so the footer is drawn and the row goes to
            // the next page's top.
            if (y + b.altoMm > altoPagina - altoPie) {
                pie();
                impresora.newPage();
                y = 0;
            }
            // A fresh copy for each row, so the fill only changes that row.
            fila = b;
            if (llenaDetalle_)
                llenaDetalle_(i, fila);
            DibujaBanda(p, fila, y, pxPorMm);
            y += b.altoMm;
        }
    }
    // The last page's footer, also drawn when there are no detail rows.
    pie();
}

void Informe::Imprime(QPrinter& impresora) const {
    // The report's page size, portrait orientation and margins are imposed on whatever printer is
    // passed, including one chosen in DestinoImpresion.
    impresora.setPageSize(pagina_);
    impresora.setPageOrientation(QPageLayout::Portrait);
    impresora.setPageMargins(QMarginsF(margen_, margen_, margen_, margen_),
                             QPageLayout::Millimeter);
    impresora.setDocName(titulo_);
    // A printer or PDF file that cannot be opened must not pass for a page printed: the guide's
    // number and the print log are written only after this returns.
    QPainter p;
    if (!p.begin(&impresora))
        throw ErrorArchivo(impresora.outputFileName().isEmpty()
                               ? QString::fromUtf8("No se pudo imprimir en la impresora %1.")
                                     .arg(impresora.printerName())
                               : QString::fromUtf8("No se pudo escribir el archivo %1.")
                                     .arg(impresora.outputFileName()));
    Dibuja(p, impresora);
    // end() can still fail, such as when the output can't be finished, so success is reported only
    // after it.
    if (!p.end())
        throw ErrorArchivo(
            QString::fromUtf8("La impresión de %1 no pudo terminarse.").arg(titulo_));
}

void Informe::GuardaPdf(const QString& archivo) const {
    // High resolution sets the printer resolution that Dibuja turns into pixels per millimetre.
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(archivo);
    Imprime(impresora);
}

void Informe::VistaPrevia(QWidget* padre, const std::function<bool()>& imprime) const {
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setPageSize(pagina_);
    impresora.setPageMargins(QMarginsF(margen_, margen_, margen_, margen_),
                             QPageLayout::Millimeter);
    QPrintPreviewDialog vista(&impresora, padre);
    vista.setWindowTitle(titulo_);
    // Large enough to read a guide: most of the screen's height, a page's proportion wide.
    if (const QScreen* pantalla = padre ? padre->screen() : QGuiApplication::primaryScreen()) {
        const QRect libre = pantalla->availableGeometry();
        // Example: 1000 pixels of free height gives a 900-pixel-tall window, at most 720 wide (a
        // 4:5 page shape) or 90% of the free width if that is less.
        const int alto = libre.height() * 9 / 10;
        vista.resize(std::min(libre.width() * 9 / 10, alto * 4 / 5), alto);
    }
    QObject::connect(&vista, &QPrintPreviewDialog::paintRequested, &vista,
                     [this](QPrinter* destino) {
                         QPainter p(destino);
                         Dibuja(p, *destino);
                     });
    // The preview's print command prints where the program's print dialog says (a printer or
    // "Archivo PDF"), as printing without the preview does: Qt's own print dialog lists no
    // printer on a workstation without one and its "print to file" would open a file dialog of
    // Qt's that reads the files of the folder it lists (the database's among them). A failure
    // is said and the preview stays open.
    const QString imprimir = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* accion : vista.findChildren<QAction*>()) {
        if (accion->text() != imprimir)
            continue;
        accion->setObjectName(QStringLiteral("imprimir"));
        // Removing every handler of the action drops Qt's own print dialog, leaving only the
        // handler below.
        QObject::disconnect(accion, &QAction::triggered, nullptr, nullptr);
        // The handler refers to the local dialog and to `imprime` by reference; both live only
        // until VistaPrevia returns.
        QObject::connect(accion, &QAction::triggered, &vista, [&vista, &imprime] {
            try {
                // A successful print closes the preview; a cancel leaves it open, and any
                // exception other than ErrorTarvelion leaves the handler uncaught.
                if (imprime())
                    vista.accept();
            } catch (const ErrorTarvelion& e) {
                Mensajes::MuestraError(e.Texto());
            }
        });
    }
    Ventanas::MuestraModal(vista);
}
