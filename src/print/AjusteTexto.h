// How a value fits its box on paper. Pre-printed stationery leaves a fixed box for every value;
// a value that does not fit must never wrap into a line that the box (or the next value) cuts
// through, nor run into its neighbour. It shrinks instead, down to a size still legible, and
// only then is cut at a word and marked with "…".
#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>

class QPaintDevice;

struct TextoAjustado {
    QFont fuente;
    QString texto;
    bool reducido = false; // printed smaller than its own size
    bool cortado = false;  // cut, ending in "…"
};

// The smallest type a value is printed in, in points (or its own size when that is smaller).
constexpr double PuntosMinimosLegibles = 6.0;

// The text at the largest size, from the font's own down to the legible minimum in steps of a
// quarter point, at which every line lies wholly inside `caja` (device pixels of `dispositivo`).
// `variasLineas`: the text may wrap at words into as many whole lines as the box's height
// holds (at least one); otherwise it stays on one line. Past the minimum the text is cut after
// its last word that fits, followed by "…" (a first word that does not fit is cut by letters).
TextoAjustado AjustaTexto(const QString& texto, const QFont& fuente, const QSizeF& caja,
                          bool variasLineas, const QPaintDevice* dispositivo);
