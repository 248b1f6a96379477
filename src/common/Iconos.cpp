// Tool bar pictures, drawn with simple shapes in the registry's colours.
#include "common/Iconos.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace Iconos {
namespace {

const QColor kVerde(34, 120, 70), kAzul(30, 80, 150), kOcre(190, 130, 40), kGris(90, 90, 90);

// Dibuja paints one picture into whatever painter it is given, in a 24 by 24 unit space. Icono
// uses that space as 24 pixels, and Emblema scales it. Every case starts from the grey 1.6 pen set
// here and may replace it. Brushes and pens set by a case stay set, because the painter is
// discarded after the call.
void Dibuja(QPainter& p, Dibujo d) {
    p.setRenderHint(QPainter::Antialiasing);
    QPen pluma(kGris, 1.6);
    p.setPen(pluma);
    switch (d) {
    case Dibujo::Jeringa:
        p.setBrush(QColor(200, 230, 255));
        // The body is drawn around the origin, so translating to (12, 12) before the -45 degree
        // turn lays it diagonally across the canvas centre. restore drops that transform and the
        // green pen together.
        p.save();
        p.translate(12, 12);
        p.rotate(-45);
        p.drawRect(QRectF(-7, -3, 12, 6));
        p.drawLine(QPointF(5, 0), QPointF(10, 0));
        p.drawLine(QPointF(-7, 0), QPointF(-10, 0));
        p.drawLine(QPointF(-10, -3), QPointF(-10, 3));
        p.setPen(QPen(kVerde, 2));
        p.drawLine(QPointF(-4, -3), QPointF(-4, 3));
        p.restore();
        break;
    case Dibujo::Camion:
        p.setBrush(kOcre);
        p.drawRect(QRectF(2, 7, 13, 9));
        p.setBrush(kAzul);
        p.drawRect(QRectF(15, 10, 6, 6));
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(6, 18), 2.2, 2.2);
        p.drawEllipse(QPointF(18, 18), 2.2, 2.2);
        break;
    case Dibujo::Lupa:
        p.setPen(QPen(kAzul, 2.2));
        p.setBrush(QColor(220, 240, 255));
        p.drawEllipse(QPointF(10, 10), 6, 6);
        p.setPen(QPen(kGris, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(14.5, 14.5), QPointF(20, 20));
        break;
    case Dibujo::Empresa:
        p.setBrush(kVerde);
        p.drawRect(QRectF(4, 8, 16, 13));
        p.setBrush(Qt::white);
        for (int x : {7, 12, 17})
            p.drawRect(QRectF(x - 1.5, 11, 3, 3));
        p.setBrush(kOcre);
        p.drawPolygon(QPolygonF({QPointF(3, 8), QPointF(12, 2), QPointF(21, 8)}));
        break;
    case Dibujo::Persona:
        p.setBrush(kAzul);
        p.drawEllipse(QPointF(12, 7), 4, 4);
        p.drawRoundedRect(QRectF(5, 12, 14, 9), 4, 4);
        break;
    case Dibujo::Sobre:
        p.setBrush(QColor(255, 250, 220));
        p.drawRect(QRectF(3, 6, 18, 12));
        p.drawPolyline(QPolygonF({QPointF(3, 6), QPointF(12, 13), QPointF(21, 6)}));
        break;
    case Dibujo::Pregunta: {
        p.setBrush(kVerde);
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.setPen(Qt::white);
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(14);
        p.setFont(f);
        p.drawText(QRectF(3, 3, 18, 18), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case Dibujo::Globo:
        p.setBrush(QColor(210, 235, 255));
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(12, 12), 4, 9);
        p.drawLine(QPointF(3, 12), QPointF(21, 12));
        break;
    case Dibujo::Ejecutar: {
        // Two arrows turning: run the list again.
        p.setPen(QPen(kVerde, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // drawArc takes angles in sixteenths of a degree. 30*16 starts at 30 degrees and 150*16
        // sweeps 150, so the two arcs cover 30 to 180 and 210 to 360. That leaves two 30-degree
        // gaps where the arrowheads below are placed.
        p.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 150 * 16);
        p.drawArc(QRectF(4, 4, 16, 16), 210 * 16, 150 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(kVerde);
        p.drawPolygon(QPolygonF({QPointF(19, 3), QPointF(21, 10), QPointF(14, 9)}));
        p.drawPolygon(QPolygonF({QPointF(5, 21), QPointF(3, 14), QPointF(10, 15)}));
        break;
    }
    case Dibujo::Insertar:
    case Dibujo::Editar:
    case Dibujo::Duplicar: {
        // Duplicar first paints a grey back sheet, so the white front sheet painted next covers
        // its lower-left part.
        if (d == Dibujo::Duplicar) {
            p.setBrush(QColor(235, 235, 235));
            p.drawRect(QRectF(8, 2, 12, 15));
        }
        p.setBrush(Qt::white);
        p.drawRect(d == Dibujo::Duplicar ? QRectF(4, 7, 12, 15) : QRectF(5, 3, 13, 18));
        p.setPen(QPen(QColor(150, 150, 150), 1));
        for (int y : {9, 12, 15})
            p.drawLine(
                QPointF(d == Dibujo::Duplicar ? 6 : 8, y + (d == Dibujo::Duplicar ? 3 : 0)),
                QPointF(d == Dibujo::Duplicar ? 14 : 15, y + (d == Dibujo::Duplicar ? 3 : 0)));
        // Insertar adds a plus centred near (17, 17.5) over the sheet's corner. Editar adds a
        // thick ocre stroke with a short grey tip below it.
        if (d == Dibujo::Insertar) {
            p.setPen(QPen(kVerde, 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(17, 13), QPointF(17, 22));
            p.drawLine(QPointF(12.5, 17.5), QPointF(21.5, 17.5));
        } else if (d == Dibujo::Editar) {
            p.setPen(QPen(kOcre, 3.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(10, 19), QPointF(20, 8));
            p.setPen(QPen(kGris, 1.4));
            p.drawLine(QPointF(8.5, 21), QPointF(10, 19));
        }
        break;
    }
    case Dibujo::Eliminar:
        p.setBrush(QColor(200, 60, 50));
        p.drawRect(QRectF(6, 7, 12, 15));
        p.drawRect(QRectF(4, 4, 16, 3));
        p.drawRect(QRectF(9.5, 2, 5, 2));
        p.setPen(QPen(Qt::white, 1.4));
        // The three white strokes stay inside the body drawn from x 6 to 18 and y 7 to 22.
        for (double x : {9.5, 12.0, 14.5})
            p.drawLine(QPointF(x, 10), QPointF(x, 19));
        break;
    case Dibujo::Imprimir:
        // A printer with its sheet.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 2, 10, 7));
        p.setBrush(QColor(120, 125, 135));
        p.drawRoundedRect(QRectF(2, 9, 20, 9), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 15, 12, 7));
        p.setPen(QPen(QColor(150, 150, 150), 1));
        p.drawLine(QPointF(8, 18), QPointF(16, 18));
        p.drawLine(QPointF(8, 20), QPointF(14, 20));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(90, 220, 90));
        p.drawEllipse(QPointF(18.5, 11.5), 1.2, 1.2);
        break;
    case Dibujo::Exportar:
        // A diskette: keep the list in a file.
        p.setBrush(kAzul);
        p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 3, 12, 7));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(7, 14, 10, 7));
        break;
    case Dibujo::Grafico:
        // Three bars in the series' colours on a base line.
        p.setBrush(QColor(230, 40, 40));
        p.drawRect(QRectF(4, 10, 4, 10));
        p.setBrush(QColor(20, 140, 20));
        p.drawRect(QRectF(10, 4, 4, 16));
        p.setBrush(QColor(240, 220, 30));
        p.drawRect(QRectF(16, 13, 4, 7));
        p.setBrush(QColor(60, 60, 60));
        p.drawRect(QRectF(2, 20, 20, 1.5));
        break;
    case Dibujo::Copiar:
        // Two sheets, one over the other.
        p.setBrush(QColor(210, 215, 225));
        p.drawRect(QRectF(3, 3, 12, 14));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 8, 12, 14));
        p.setPen(QPen(kAzul, 1));
        for (double y : {12.0, 15.0, 18.0})
            p.drawLine(QPointF(11, y), QPointF(19, y));
        break;
    case Dibujo::Anterior:
    case Dibujo::Siguiente: {
        // A triangle pointing the way the record moves.
        p.setBrush(kAzul);
        // atras mirrors the triangle. For Anterior the base is at x 17 and the point at x 6; for
        // Siguiente the base is at x 7 and the point at x 18.
        const bool atras = d == Dibujo::Anterior;
        p.drawPolygon(QPolygonF({QPointF(atras ? 17 : 7, 5), QPointF(atras ? 17 : 7, 19),
                                 QPointF(atras ? 6 : 18, 12)}));
        break;
    }
    case Dibujo::Grabar:
        // A tick: keep the changes.
        p.setPen(QPen(kVerde, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(4, 13), QPointF(10, 19), QPointF(20, 5)}));
        break;
    case Dibujo::Cancelar:
        // A cross: give the changes back.
        p.setPen(QPen(QColor(200, 60, 50), 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case Dibujo::Escudo: {
        // The outline goes straight from the top centre (12, 2) to (21, 5), curves down to the
        // bottom point (12, 22), and curves up to (3, 5). closeSubpath joins it back to the start,
        // giving a symmetric shape that Emblema also uses.
        QPainterPath escudo;
        escudo.moveTo(12, 2);
        escudo.lineTo(21, 5);
        escudo.quadTo(21, 17, 12, 22);
        escudo.quadTo(3, 17, 3, 5);
        escudo.closeSubpath();
        p.setBrush(kVerde);
        p.drawPath(escudo);
        p.setPen(QPen(QColor(250, 210, 60), 2));
        p.drawLine(QPointF(12, 6), QPointF(12, 18));
        p.drawLine(QPointF(7, 11), QPointF(17, 11));
        break;
    }
    }
}

} // namespace

// The picture is painted once, and the disabled state is derived from the same pixels rather than
// drawn separately.
QIcon Icono(Dibujo dibujo) {
    QPixmap lienzo(24, 24);
    lienzo.fill(Qt::transparent);
    {
        // The painter lives only in this block, so it has finished with the pixmap before toImage
        // reads it.
        QPainter p(&lienzo);
        Dibuja(p, dibujo);
    }
    // ARGB32 stores each pixel as one QRgb, which the reinterpret_cast of every scan line below
    // relies on.
    QImage gris = lienzo.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < gris.height(); ++y) {
        auto* fila = reinterpret_cast<QRgb*>(gris.scanLine(y));
        for (int x = 0; x < gris.width(); ++x) {
            // Each pixel becomes a light grey of 150 plus a third of its gray level. Black gives
            // 150 and white gives 235, so the picture keeps a faint contrast. Halving alpha keeps
            // transparent pixels transparent and makes opaque ones about half opaque (255 becomes
            // 127).
            const int claro = 150 + qGray(fila[x]) / 3;
            fila[x] = qRgba(claro, claro, claro, qAlpha(fila[x]) / 2);
        }
    }
    // The colour pixmap is the icon's normal state; only QIcon::Disabled gets the grey copy.
    QIcon icono(lienzo);
    icono.addPixmap(QPixmap::fromImage(gris), QIcon::Disabled);
    return icono;
}

// The drawing's 24 units are scaled to `lado` pixels. For example, lado 96 gives a factor of 4, so
// the shield spans nearly the whole pixmap.
QPixmap Emblema(int lado) {
    QPixmap lienzo(lado, lado);
    lienzo.fill(Qt::transparent);
    QPainter p(&lienzo);
    p.scale(lado / 24.0, lado / 24.0);
    Dibuja(p, Dibujo::Escudo);
    return lienzo;
}

QToolButton* BotonHerramienta(QWidget* padre, const char* nombre, Dibujo dibujo,
                              const QString& pista) {
    // The parent widget owns the button and deletes it with itself, so callers keep only the
    // returned pointer.
    auto* b = new QToolButton(padre);
    // The object name is taken as Latin-1 text, so `nombre` is meant to be a plain ASCII
    // identifier.
    b->setObjectName(QString::fromLatin1(nombre));
    b->setIcon(Icono(dibujo));
    b->setIconSize(QSize(24, 24));
    b->setAutoRaise(true);
    b->setToolTip(pista);
    return b;
}

// The codes are compared exactly and case-sensitively, so "equ" or a padded code finds nothing and
// gets the null icon from the last line.
QIcon DeEspecie(const QString& especie) {
    // Six pictures, drawn by the program: a disc of the species' colour with its code.
    static const struct {
        const char* codigo;
        QColor color;
    } dibujos[] = {{"EQU", QColor(139, 90, 43)},   {"SUI", QColor(236, 130, 160)},
                   {"CAP", QColor(150, 150, 110)}, {"GAL", QColor(230, 170, 30)},
                   {"CAM", QColor(200, 160, 100)}, {"OVI", QColor(170, 170, 190)}};
    for (const auto& d : dibujos) {
        if (especie != QLatin1String(d.codigo))
            continue;
        // Each icon is a 32-pixel disc drawn at (1, 1) with size 30, leaving a one-pixel margin.
        // It is filled with the species' colour and edged with a darker shade of it.
        QPixmap p(32, 32);
        p.fill(Qt::transparent);
        QPainter pintor(&p);
        pintor.setRenderHint(QPainter::Antialiasing);
        pintor.setBrush(d.color);
        pintor.setPen(d.color.darker(150));
        pintor.drawEllipse(1, 1, 30, 30);
        QFont letra = pintor.font();
        letra.setPixelSize(10);
        letra.setBold(true);
        pintor.setFont(letra);
        pintor.setPen(Qt::black);
        // The text drawn is `especie` itself, equal here to the matched code, in bold 10-pixel
        // black letters centred on the disc.
        pintor.drawText(p.rect(), Qt::AlignCenter, especie);
        return QIcon(p);
    }
    return {};
}

} // namespace Iconos
