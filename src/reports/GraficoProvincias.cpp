// Statistics bar chart.
#include "reports/GraficoProvincias.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QGraphicsTextItem>
#include <QPainter>
#include <QValueAxis>

CarasBarra CarasProfundidad(const QRectF& f, double d) {
    const QPointF des(d, -d);
    CarasBarra c;
    c.arriba << f.topLeft() << f.topRight() << f.topRight() + des << f.topLeft() + des;
    c.costado << f.topRight() << f.bottomRight() << f.bottomRight() + des << f.topRight() + des;
    return c;
}

std::vector<MarcaValor> ColocaMarcas(std::vector<BarraConMarca> barras,
                                     const std::vector<QRectF>& cuerpos, double hondura) {
    std::stable_sort(barras.begin(), barras.end(), [](const auto& a, const auto& b) {
        return a.frente.left() < b.frente.left();
    });
    constexpr double kAire = 2; // pixels between a mark and what is under it
    // A bar is under a mark when it holds more than half the mark's width: the mark stands
    // above it. A neighbour's edge the mark only grazes does not raise it (the mark has a white
    // ground of its own); another mark always does.
    auto debajo = [](const QRectF& marca, const QRectF& cuerpo) {
        const double comun =
            std::min(marca.right(), cuerpo.right()) - std::max(marca.left(), cuerpo.left());
        return comun > marca.width() / 2 && marca.intersects(cuerpo);
    };
    std::vector<QRectF> puestas;
    std::vector<MarcaValor> r;
    for (BarraConMarca& b : barras) {
        // Over the middle of the bar's top as the eye sees it: a little to the right in depth.
        const double d = b.frente.height() > 0.5 ? hondura : 0;
        const double x = b.frente.center().x() + d / 4 - b.tamano.width() / 2;
        QRectF rect(QPointF(x, b.frente.top() - d - kAire - b.tamano.height()), b.tamano);
        // Raised above whatever it touches, until it touches nothing.
        for (bool movida = true; movida;) {
            movida = false;
            for (const QRectF& o : cuerpos)
                if (debajo(rect, o)) {
                    rect.moveBottom(o.top() - kAire);
                    movida = true;
                }
            for (const QRectF& o : puestas)
                if (rect.intersects(o)) {
                    rect.moveBottom(o.top() - kAire);
                    movida = true;
                }
        }
        puestas.push_back(rect);
        b.marca.rect = rect;
        r.push_back(b.marca);
    }
    return r;
}

namespace {

const std::array<QColor, 3> kColores{QColor(255, 0, 0), QColor(0, 128, 0), QColor(255, 255, 0)};

// Qt Charts stacks its pieces by z: grid 2, axes 3, bar series 4. The faces go between, so
// the bars' fronts cover them.
constexpr double kZProfundidad = 3.5;

} // namespace

// The depth faces of every bar, drawn under the fronts.
class GraficoProvincias::Profundidad : public QGraphicsItem {
public:
    explicit Profundidad(GraficoProvincias& g, QGraphicsItem* padre) : QGraphicsItem(padre), g_(g) {
        setZValue(kZProfundidad);
    }
    QRectF boundingRect() const override { return g_.Chart1->rect(); }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override {
        p->setRenderHint(QPainter::Antialiasing);
        for (size_t k = 0; k < kColores.size(); ++k) {
            const QColor& color = kColores[k];
            p->setPen(QPen(color.darker(170), 0.5));
            for (const QRectF& frente : g_.FrentesSerie(int(k))) {
                // A bar of 0 or of no value has no body: a sliver of faces would read as one.
                if (g_.Hondura(frente) <= 0)
                    continue;
                const CarasBarra c = CarasProfundidad(frente, g_.Hondura(frente));
                p->setBrush(color.darker(115));
                p->drawPolygon(c.arriba);
                p->setBrush(color.darker(145));
                p->drawPolygon(c.costado);
            }
        }
    }
    void Actualiza() {
        prepareGeometryChange();
        update();
    }

private:
    GraficoProvincias& g_;
};

// The value marks, upright over their bars, above the faces and everything else.
class GraficoProvincias::CapaMarcas : public QGraphicsItem {
public:
    explicit CapaMarcas(GraficoProvincias& g, QGraphicsItem* padre) : QGraphicsItem(padre), g_(g) {
        setZValue(10);
        fuente_.setPointSize(7);
    }
    QRectF boundingRect() const override { return g_.Chart1->rect(); }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override {
        p->setFont(fuente_);
        p->setPen(Qt::black);
        const QFontMetricsF metrica(fuente_);
        for (const MarcaValor& m : g_.Marcas()) {
            p->fillRect(m.rect, Qt::white);
            p->save();
            p->translate(m.rect.bottomLeft());
            p->rotate(-90);
            // Digits stand on the baseline and reach the capital height: centred across.
            const double base = (m.rect.width() + metrica.capHeight()) / 2;
            p->drawText(QPointF(1, base), m.texto);
            p->restore();
        }
    }
    // Upright: as wide as a digit is high (narrower than a bar), as tall as the text is long.
    QSizeF Tamano(const QString& texto) const {
        const QFontMetricsF m(fuente_);
        return {m.capHeight() + 2, m.horizontalAdvance(texto) + 2};
    }
    void Actualiza() {
        prepareGeometryChange();
        update();
    }

private:
    GraficoProvincias& g_;
    QFont fuente_;
};

// A frame around the chart's own title (the chart has no frame of its own for it).
class GraficoProvincias::MarcoTitulo : public QGraphicsItem {
public:
    explicit MarcoTitulo(QChart& c) : QGraphicsItem(&c), c_(c) { setZValue(kZProfundidad); }
    QRectF boundingRect() const override { return Rect().adjusted(-1, -1, 1, 1); }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override {
        if (c_.title().isEmpty())
            return;
        p->setPen(QPen(Qt::black, 1));
        p->setBrush(Qt::NoBrush);
        p->drawRect(Rect());
    }
    void Actualiza() {
        prepareGeometryChange();
        update();
    }

private:
    // Where the chart laid out its title text, with room around it.
    QRectF Rect() const {
        for (QGraphicsItem* hijo : c_.childItems())
            if (auto* t = dynamic_cast<QGraphicsTextItem*>(hijo);
                t && t->toPlainText() == c_.title() && !c_.title().isEmpty())
                return t->mapRectToParent(t->boundingRect()).adjusted(-6, -2, 6, 2);
        return {};
    }
    QChart& c_;
};

GraficoProvincias::GraficoProvincias(QWidget* padre) : QChartView(padre) {
    setObjectName(QStringLiteral("Chart1"));
    Chart1 = new QChart;
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setBackgroundBrush(Qt::white);
    Chart1->setBackgroundRoundness(0);
    QFont negrita = Chart1->titleFont();
    negrita.setBold(true);
    negrita.setPointSize(10);
    Chart1->setTitleFont(negrita);
    barras = new QBarSeries;
    // The series' own labels stay hidden: the marks are drawn by `CapaMarcas`, over the depth.
    barras->setLabelsVisible(false);
    for (size_t k = 0; k < Series.size(); ++k) {
        Series[k] = new QBarSet(QString());
        Series[k]->setObjectName(QStringLiteral("Series%1").arg(k + 1));
        Series[k]->setColor(kColores[k]);
        Series[k]->setBorderColor(kColores[k].darker(170));
        barras->append(Series[k]);
    }
    Chart1->addSeries(barras);
    ejeProvincias = new QBarCategoryAxis;
    // The province names stand upright under their bars, whole.
    ejeProvincias->setLabelsAngle(-90);
    ejeCantidad = new QValueAxis;
    ejeCantidad->setLabelFormat(QStringLiteral("%d"));
    ejeCantidad->setRange(0, 10);
    Chart1->addAxis(ejeProvincias, Qt::AlignBottom);
    Chart1->addAxis(ejeCantidad, Qt::AlignLeft);
    barras->attachAxis(ejeProvincias);
    barras->attachAxis(ejeCantidad);
    Chart1->legend()->setVisible(true);
    Chart1->legend()->setAlignment(Qt::AlignRight);
    Chart1->setAnimationOptions(QChart::NoAnimation);
    caras_ = new Profundidad(*this, Chart1);
    marcas_ = new CapaMarcas(*this, Chart1);
    marcas_->setVisible(false);
    marco_ = new MarcoTitulo(*Chart1);
    setChart(Chart1);
    setRenderHint(QPainter::Antialiasing);
    setBackgroundBrush(Qt::white);
    connect(Chart1, &QChart::plotAreaChanged, this, [this] { Reajusta(); });
}

void GraficoProvincias::FijaTitulo(const QString& titulo) {
    Chart1->setTitle(titulo);
    Reajusta();
}

void GraficoProvincias::FijaTituloSerie(int serie, const QString& titulo) {
    Series[size_t(serie)]->setLabel(titulo);
}

void GraficoProvincias::Limpia(const QStringList& categorias) {
    for (QBarSet* s : Series)
        s->remove(0, int(s->count()));
    for (auto& v : vacios_)
        v.clear();
    ejeProvincias->clear();
    ejeProvincias->append(categorias);
    ejeCantidad->setRange(0, 10);
    Reajusta();
}

void GraficoProvincias::AgregaCategoria(const QString& categoria, const std::vector<int>& previos) {
    ejeProvincias->append(categoria);
    for (size_t k = 0; k < previos.size() && k < Series.size(); ++k) {
        Series[k]->append(previos[k]);
        vacios_[k].push_back(false);
    }
    Reajusta();
}

void GraficoProvincias::AgregaBarra(int serie, std::optional<int> valor_) {
    const int valor = valor_.value_or(0);
    Series[size_t(serie)]->append(valor);
    vacios_[size_t(serie)].push_back(!valor_);
    if (valor > ejeCantidad->max()) {
        ejeCantidad->setRange(0, valor * 1.1);
        ejeCantidad->applyNiceNumbers();
    }
    Reajusta();
}

void GraficoProvincias::MuestraEtiquetas(bool visibles) {
    marcas_->setVisible(visibles);
}

bool GraficoProvincias::EtiquetasVisibles() const {
    return marcas_->isVisible();
}

double GraficoProvincias::Hondura(const QRectF& frente) const {
    if (!profundidad_ || frente.height() < 0.5)
        return 0;
    return std::min(12.0, frente.width() * 0.45);
}

std::vector<MarcaValor> GraficoProvincias::Marcas() const {
    if (!marcas_->isVisible())
        return {};
    std::vector<BarraConMarca> barras;
    std::vector<QRectF> cuerpos;
    double hondura = 0;
    for (int k = 0; k < int(Series.size()); ++k) {
        const std::vector<QRectF> frentes = FrentesSerie(k);
        for (int i = 0; i < int(frentes.size()); ++i) {
            const QRectF& f = frentes[size_t(i)];
            const double d = Hondura(f);
            hondura = std::max(hondura, d);
            if (f.height() >= 0.5)
                cuerpos.push_back(f.adjusted(0, -d, d, 0));
            if (size_t(i) < vacios_[size_t(k)].size() && vacios_[size_t(k)][size_t(i)])
                continue;
            const QString texto = QString::number(int(Series[size_t(k)]->at(i)));
            barras.push_back({MarcaValor{k, i, texto, {}}, f, marcas_->Tamano(texto)});
        }
    }
    return ColocaMarcas(std::move(barras), cuerpos, profundidad_ ? hondura : 0);
}

void GraficoProvincias::Fija3D(bool profundidad) {
    profundidad_ = profundidad;
    caras_->setVisible(profundidad);
    marcas_->Actualiza();
}

std::vector<QRectF> GraficoProvincias::FrentesSerie(int j) const {
    // Qt Charts places bar j of n at category i over [i - w/2 + j·w/n, i - w/2 + (j+1)·w/n].
    std::vector<QRectF> frentes;
    const double w = barras->barWidth();
    const int n = int(Series.size());
    const QBarSet* s = Series[size_t(j)];
    for (int i = 0; i < s->count(); ++i) {
        const double x0 = i - w / 2 + j * w / n;
        const QPointF a = Chart1->mapToPosition(QPointF(x0, s->at(i)), barras);
        const QPointF b = Chart1->mapToPosition(QPointF(x0 + w / n, 0), barras);
        frentes.push_back(QRectF(a, b).normalized());
    }
    return frentes;
}

QImage GraficoProvincias::Imagen() {
    QImage imagen(viewport()->size(), QImage::Format_RGB32);
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    render(&p, QRectF(imagen.rect()), viewport()->rect());
    return imagen;
}

void GraficoProvincias::resizeEvent(QResizeEvent* evento) {
    QChartView::resizeEvent(evento);
    Reajusta();
}

void GraficoProvincias::Reajusta() {
    caras_->Actualiza();
    marco_->Actualiza();
    marcas_->Actualiza();
}
