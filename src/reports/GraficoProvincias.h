// The bar chart of the statistics window: one series per chosen cycle (red, green, yellow),
// one category per province, a framed bold title, the legend, value marks on demand and a
// depth effect for "3D". Qt Charts draws flat bars only; the depth is our own item drawn
// under the bars: each bar gets a darker top and right face, offset up and to the right, so
// a neighbour's front face hides the side it covers, as in a drawn 3D chart. The value marks
// are our own too, drawn above everything, so no face covers a mark and no mark another.
#pragma once

#include <QChartView>
#include <QImage>
#include <QPolygonF>
#include <QRectF>
#include <array>
#include <optional>
#include <vector>

class QBarCategoryAxis;
class QBarSeries;
class QBarSet;
class QChart;
class QValueAxis;

// The two faces that give a bar's front rectangle its depth of `d` pixels.
struct CarasBarra {
    QPolygonF arriba, costado;
};
CarasBarra CarasProfundidad(const QRectF& frente, double d);

// A bar's value mark as drawn: its text upright in `rect` (chart coordinates).
struct MarcaValor {
    int serie = 0, barra = 0;
    QString texto;
    QRectF rect;
};
// Places the marks: each one stands upright over its bar (over the depth faces when `hondura`
// is not 0) and, where it would touch a mark placed before it or a bar under it (one that
// holds more than half its width), is raised above it.
// `cuerpos`: every bar's front and faces; `marcas` come with their text, their bar's front
// and their upright size, and leave with their place.
struct BarraConMarca {
    MarcaValor marca;
    QRectF frente;
    QSizeF tamano;
};
std::vector<MarcaValor> ColocaMarcas(std::vector<BarraConMarca> barras,
                                     const std::vector<QRectF>& cuerpos, double hondura);

class GraficoProvincias : public QChartView {
    Q_OBJECT
public:
    explicit GraficoProvincias(QWidget* padre = nullptr);

    QChart* Chart1;
    std::array<QBarSet*, 3> Series; // Series1, Series2, Series3
    QBarSeries* barras;
    QBarCategoryAxis* ejeProvincias;
    QValueAxis* ejeCantidad;

    void FijaTitulo(const QString& titulo);
    void FijaTituloSerie(int serie, const QString& titulo);
    // Removes every bar and sets the categories for the next drawing.
    void Limpia(const QStringList& categorias);
    // Appends a category after the drawing began; the series already drawn get `previos` for
    // it (one value per series drawn so far).
    void AgregaCategoria(const QString& categoria, const std::vector<int>& previos);
    // A bar of a series; an empty value (no certificate counted) draws no bar and no mark.
    void AgregaBarra(int serie, std::optional<int> valor);

    void MuestraEtiquetas(bool visibles);
    bool EtiquetasVisibles() const;
    // The value marks as drawn now (none while they are hidden).
    std::vector<MarcaValor> Marcas() const;
    // The depth, in pixels, of a bar of this front (0 in 2D or for a bar of no height).
    double Hondura(const QRectF& frente) const;
    void Fija3D(bool profundidad);
    bool Es3D() const { return profundidad_; }
    // The front rectangles of a series' bars as drawn now, in chart coordinates.
    std::vector<QRectF> FrentesSerie(int serie) const;
    // The chart as a bitmap on white, at the view's size.
    QImage Imagen();

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void Reajusta();
    class Profundidad; // the depth faces under the bars
    class MarcoTitulo; // the frame around the title
    class CapaMarcas;  // the value marks, above everything
    bool profundidad_ = true;
    std::array<std::vector<bool>, 3> vacios_; // bars of an empty value, per series
    Profundidad* caras_;
    CapaMarcas* marcas_;
    MarcoTitulo* marco_;
};
