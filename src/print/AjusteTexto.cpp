// Fitting a value to its box on paper.
#include "print/AjusteTexto.h"

#include <QFontMetricsF>
#include <QStringList>
#include <cmath>

namespace {

constexpr double Holgura = 0.5; // device pixels of rounding allowed at the box's edges

// Whether `texto` lies wholly inside `caja` in `fuente`.
bool Cabe(const QString& texto, const QFont& fuente, const QSizeF& caja, bool variasLineas,
          const QPaintDevice* dispositivo) {
    const QFontMetricsF m(fuente, dispositivo);
    if (!variasLineas && !texto.contains(QLatin1Char('\n')))
        return m.horizontalAdvance(texto) <= caja.width() + Holgura;
    const QRectF r =
        m.boundingRect(QRectF(0, 0, caja.width(), 1e9), variasLineas ? Qt::TextWordWrap : 0, texto);
    // One line always fits the height: a box shorter than a line still shows its line whole.
    const double interlinea = m.lineSpacing();
    const int lineas = std::max(1, int(std::floor((caja.height() + Holgura) / interlinea)));
    const int usadas = std::max(1, int(std::lround(r.height() / interlinea)));
    return r.width() <= caja.width() + Holgura && usadas <= lineas;
}

QFont ConPuntos(QFont f, double puntos) {
    f.setPointSizeF(puntos);
    return f;
}

} // namespace

TextoAjustado AjustaTexto(const QString& texto, const QFont& fuente, const QSizeF& caja,
                          bool variasLineas, const QPaintDevice* dispositivo) {
    TextoAjustado r{fuente, texto};
    if (texto.isEmpty() || Cabe(texto, fuente, caja, variasLineas, dispositivo))
        return r;
    const double propios = fuente.pointSizeF();
    const double minimos = std::min(propios, PuntosMinimosLegibles);
    r.reducido = true;
    for (double p = propios - 0.25; p >= minimos - 1e-9; p -= 0.25) {
        r.fuente = ConPuntos(fuente, p);
        if (Cabe(texto, r.fuente, caja, variasLineas, dispositivo))
            return r;
    }
    r.fuente = ConPuntos(fuente, minimos);
    r.cortado = true;
    const QString puntos = QString(QChar(0x2026));
    QStringList palabras = texto.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    while (palabras.size() > 1) {
        palabras.removeLast();
        // A cut never ends on a separator ("SAN MATÍAS -…"): it goes with the word after it.
        QString corte = palabras.join(QLatin1Char(' '));
        while (!corte.isEmpty() && QStringLiteral(" -,;:/").contains(corte.back()))
            corte.chop(1);
        if (corte.isEmpty())
            continue;
        r.texto = corte + puntos;
        if (Cabe(r.texto, r.fuente, caja, variasLineas, dispositivo))
            return r;
    }
    // Not even the first word fits: cut it by letters on one line.
    const QFontMetricsF m(r.fuente, dispositivo);
    r.texto = m.elidedText(palabras.value(0), Qt::ElideRight, caja.width());
    return r;
}
