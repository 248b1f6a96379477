// The grid view.
#include "common/Grilla.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <algorithm>

Grilla::Grilla(QWidget* padre) : QTableView(padre), modelo_(new ModeloGrilla(this)) {
    setModel(modelo_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    setAlternatingRowColors(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The title of the column the rows are sorted by carries the arrow of its direction.
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int columna) {
        const int actual = FilaActual();
        modelo_->OrdenaPorClic(columna);
        // The same record stays current after sorting.
        for (int i = 0; actual >= 0 && i < modelo_->Filas(); ++i)
            if (modelo_->FilaOrigen(i) == actual) {
                setCurrentIndex(
                    modelo_->index(i, currentIndex().column() < 0 ? 0 : currentIndex().column()));
                break;
            }
    });
    // Every fill and every sort resets the model.
    connect(modelo_, &QAbstractItemModel::modelReset, this, [this] {
        MuestraOrden();
        AplicaColumnas();
        if (modelo_->Filas() > 0)
            IrAPrimera();
        Q_EMIT FilaCambiada(FilaActual());
    });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex&, const QModelIndex&) { Q_EMIT FilaCambiada(FilaActual()); });
}

void Grilla::AplicaColumnas() {
    const auto& columnas = modelo_->Columnas();
    QStringList titulos;
    for (size_t i = 0; i < columnas.size(); ++i)
        titulos << modelo_->Titulo(int(i));
    const bool nuevas = titulos != titulos_;
    const bool conFilas = modelo_->Filas() > 0;
    const bool mide = nuevas || (conFilas && !medida_);
    titulos_ = titulos;
    if (nuevas)
        medida_ = false;
    for (size_t i = 0; i < columnas.size(); ++i) {
        setColumnHidden(int(i), !columnas[i].visible);
        // A column's own width is the least it gets: a longer content widens it, up to the
        // most a column takes, so no name is cut while there is room for it.
        if (mide)
            setColumnWidth(int(i), std::max(columnas[i].ancho, AnchoNatural(int(i))));
    }
    if (mide && conFilas)
        medida_ = true;
}

int Grilla::AnchoNatural(int columna) const {
    constexpr int kFilasMedidas = 200, kMaximo = 360;
    const QFontMetrics cabecera(horizontalHeader()->font());
    int ancho = cabecera.horizontalAdvance(modelo_->Titulo(columna)) + 18;
    const int filas = std::min(modelo_->Filas(), kFilasMedidas);
    // The cell's text as the view draws it: the delegate's measure, with its margins.
    for (int f = 0; f < filas && ancho < kMaximo; ++f)
        ancho = std::max(ancho, sizeHintForIndex(modelo_->index(f, columna)).width() + 2);
    return std::clamp(ancho, 40, kMaximo);
}

void Grilla::MuestraOrden() {
    const int columna = modelo_->ColumnaOrdenada();
    horizontalHeader()->setSortIndicator(columna, modelo_->OrdenAscendente() ? Qt::AscendingOrder
                                                                             : Qt::DescendingOrder);
}

void Grilla::LeePorPartes(Consulta& consulta, const std::vector<DefColumna>& columnas,
                          std::function<void()> alTerminar) {
    lectura_.Inicia(consulta, *modelo_, columnas, [this, alTerminar = std::move(alTerminar)] {
        AplicaColumnas();
        alTerminar();
    });
    if (lectura_.EnCurso())
        AplicaColumnas(); // the widths from the first rows shown
}

int Grilla::FilaActual() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? modelo_->FilaOrigen(i.row()) : -1;
}

void Grilla::IrAPrimera() {
    if (modelo_->Filas() > 0 && modelo_->columnCount() > 0)
        setCurrentIndex(modelo_->index(0, 0));
}

bool Grilla::Localiza(const QStringList& campos, const QVariantList& valores) {
    // A row looked for (the one a form has just saved) may still be on its way.
    if (lectura_.EnCurso())
        lectura_.TerminaAhora();
    const int fila = modelo_->Busca(campos, valores);
    if (fila >= 0)
        setCurrentIndex(modelo_->index(fila, 0));
    return fila >= 0;
}
