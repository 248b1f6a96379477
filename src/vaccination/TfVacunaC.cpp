// Legacy certificate console.
#include "vaccination/TfVacunaC.h"

#include "common/Editores.h"
#include "common/Grilla.h"
#include "common/Mensajes.h"
#include "common/PanelTotales.h"
#include "common/RellenoGeografia.h"
#include "common/Ventanas.h"
#include "db/Consulta.h"
#include "sesion/Globales.h"
#include "vaccination/TfVacunaA.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

namespace {

// A filter list of a registry, its first row preselected.
void LlenaLista(QComboBox* cb, const QStringList& sentencia, const char* clave, const char* texto) {
    Editores::LlenaLista(cb, sentencia, clave, texto);
    // With rows, the first is selected, so a filter switched on has a value at once; with none,
    // the index is -1 and currentData yields an invalid QVariant, which Filtros turns into an
    // empty string.
    cb->setCurrentIndex(cb->count() > 0 ? 0 : -1);
}

// Builds an empty filter list with fifteen visible rows and a 160-pixel minimum width, so long
// registry names stay readable.
QComboBox* ListaFiltro(QWidget* padre, const char* nombre) {
    auto* cb = new QComboBox(padre);
    cb->setObjectName(QLatin1String(nombre));
    cb->setMaxVisibleItems(15);
    cb->setMinimumWidth(160);
    return cb;
}

QCheckBox* Casilla(QWidget* padre, const char* nombre, const QString& texto) {
    auto* c = new QCheckBox(texto, padre);
    c->setObjectName(QLatin1String(nombre));
    return c;
}

} // namespace

// The base receives this form's and grid's names and the legacy cycles, listed from 20 down to 11.
TfVacunaC::TfVacunaC(QWidget* padre)
    : ConsolaCertificados(QStringLiteral("fVacunaC"), QStringLiteral("dbGrid1"),
                          {QStringLiteral("20"), QStringLiteral("19"), QStringLiteral("18"),
                           QStringLiteral("17"), QStringLiteral("16"), QStringLiteral("15"),
                           QStringLiteral("14"), QStringLiteral("13"), QStringLiteral("12"),
                           QStringLiteral("11")},
                          padre) {
    dbGrid1 = Lista();
    // The new filters are parented to the panel that holds the cycle list, so they sit with the
    // base's own filters.
    QWidget* arriba = cbCiclo->parentWidget();
    cProveedor = Casilla(arriba, "cProveedor", QStringLiteral("Especificar proveedor"));
    cbProveedor = ListaFiltro(arriba, "cbProveedor");
    LlenaLista(cbProveedor,
               {QStringLiteral("select IdVeterinaria, IdDistrital, NombreVeterinaria"),
                QStringLiteral("from veterinarias"), QStringLiteral("order by NombreVeterinaria")},
               "IdVeterinaria", "NombreVeterinaria");
    cVacunador = Casilla(arriba, "cVacunador", QStringLiteral("Especificar vacunador"));
    cbVacunador = ListaFiltro(arriba, "cbVacunador");
    LlenaLista(cbVacunador,
               {QStringLiteral("select IdCarnet, IdDistrital,"),
                QStringLiteral("       (Paterno+' '+ISNULL(Materno,'')+' '+Nombres) AS "
                               "NombreVacunador"),
                QStringLiteral("from veterinarios"),
                QStringLiteral("order by Paterno, Materno, Nombres")},
               "IdCarnet", "NombreVacunador");
    cCategoria = Casilla(arriba, "cCategoria", QString::fromUtf8("Especificar categorización"));
    cbCategoria = ListaFiltro(arriba, "cbCategoria");
    // Filtros passes the chosen index, not the text, so the order of CategoriasTamano is what the
    // query receives; index 0 is preselected.
    cbCategoria->addItems(CategoriasTamano());
    cbCategoria->setCurrentIndex(0);
    AgregaFiltro(cProveedor, cbProveedor);
    AgregaFiltro(cVacunador, cbVacunador);
    AgregaFiltro(cCategoria, cbCategoria);

    // Edit and delete are tool buttons here (no context menu), following the shared commands.
    sbEditar = BotonConsola(arriba, "sbEditar", Iconos::Dibujo::Editar,
                            QStringLiteral("modificar datos del certificado"));
    sbEliminar = BotonConsola(arriba, "sbEliminar", Iconos::Dibujo::Eliminar,
                              QStringLiteral("eliminar certificado"));
    AgregaBoton(sbEditar);
    AgregaBoton(sbEliminar);
    // A click only triggers the shared action, so editing and deleting run through the base's
    // commands, not through code of their own here.
    connect(sbEditar, &QToolButton::clicked, AccionEditar(), &QAction::trigger);
    connect(sbEliminar, &QToolButton::clicked, AccionEliminar(), &QAction::trigger);
    // The action emits changed on any change to it, so the button mirrors its enabled state from
    // then on.
    connect(AccionEditar(), &QAction::changed, this,
            [this] { sbEditar->setEnabled(AccionEditar()->isEnabled()); });
    connect(AccionEliminar(), &QAction::changed, this,
            [this] { sbEliminar->setEnabled(AccionEliminar()->isEnabled()); });

    // Bottom panel: the sums of the eight categories and their total.
    auto* abajo = new QWidget(this);
    abajo->setObjectName(QStringLiteral("PanelInferior"));
    auto* g = new QGridLayout(abajo);
    const char* nombres[] = {"stTern", "stVaqu", "stTori", "stNovi", "stVaca",
                             "stToro", "stBuey", "stBufa", "stTota"};
    const QString titulos[] = {
        QStringLiteral("Terneros"), QStringLiteral("Vaquillas"),  QStringLiteral("Torillos"),
        QStringLiteral("Novillos"), QStringLiteral("Vacas"),      QStringLiteral("Toros"),
        QStringLiteral("Bueyes"),   QString::fromUtf8("Búfalos"), QStringLiteral("TOTAL")};
    // Nine columns, title in row 0 and value in row 1; the label at index i shows t[i] in
    // MuestraTotales, so the titles must follow SacaTotalesLegado's order with the total last.
    for (int i = 0; i < 9; ++i) {
        auto* titulo = new QLabel(titulos[i], abajo);
        titulo->setAlignment(Qt::AlignCenter);
        stTotales[size_t(i)] = new QLabel(QStringLiteral("0"), abajo);
        stTotales[size_t(i)]->setObjectName(QLatin1String(nombres[i]));
        stTotales[size_t(i)]->setAlignment(Qt::AlignCenter);
        stTotales[size_t(i)]->setFrameShape(QFrame::Panel);
        stTotales[size_t(i)]->setFrameShadow(QFrame::Sunken);
        g->addWidget(titulo, 0, i);
        g->addWidget(stTotales[size_t(i)], 1, i);
    }

    // Creation: the cycle equal to the current one (none while it is above 20), the user's
    // department with its provinces, the province filter on.
    cProvincias->setChecked(true);
    // The province box is checked before Inicia, so the first state the base sets up already
    // filters by province.
    Inicia(abajo, CicloActual);
    for (const auto& [casilla, lista] : {std::pair<QCheckBox*, QComboBox*>{cProveedor, cbProveedor},
                                         {cVacunador, cbVacunador},
                                         {cCategoria, cbCategoria}}) {
        // Structured bindings cannot be captured by a lambda before C++20, so each pointer is
        // copied by an init-capture.
        auto sigue = [casilla = casilla, lista = lista] {
            lista->setEnabled(casilla->isChecked());
            ColoreaFiltro(lista, casilla->isChecked());
        };
        connect(casilla, &QCheckBox::toggled, this, sigue);
        // Run once now, since toggled fires only on later changes; without this, each list would
        // keep its default enabled state until its box was first clicked.
        sigue();
    }
    // Sets the starting state, which the changed connections only keep up afterwards.
    sbEditar->setEnabled(AccionEditar()->isEnabled());
    sbEliminar->setEnabled(AccionEliminar()->isEnabled());
    resize(1100, 580);
}

// Cycle and district always go in, as their shown text; every other field is set only while its
// box is checked, the province coming from the geography filler.
FiltrosLegado TfVacunaC::Filtros() const {
    FiltrosLegado f;
    f.ciclo = cbCiclo->currentText();
    f.distrital = cbDistrital->currentText();
    if (cProvincias->isChecked())
        f.provincia = Geografia()->IdProvincia();
    if (cProveedor->isChecked())
        f.proveedor = cbProveedor->currentData().toString();
    if (cVacunador->isChecked())
        f.vacunador = cbVacunador->currentData().toString();
    if (cCategoria->isChecked())
        f.categoria = cbCategoria->currentIndex();
    return f;
}

QStringList TfVacunaC::Lineas() const {
    return LineasConsultaLegado(Filtros());
}

std::vector<DefColumna> TfVacunaC::Columnas() const {
    return ColumnasLegado();
}

void TfVacunaC::MuestraTotales(ModeloGrilla& modelo) {
    const std::array<qint64, 9> t = SacaTotalesLegado(modelo);
    for (size_t i = 0; i < 9; ++i)
        stTotales[i]->setText(QString::number(t[i]));
}

// With the province filter on, the query runs without asking; otherwise it runs only if the user
// answers yes to the warning.
bool TfVacunaC::ConfirmaEjecucion() {
    if (cProvincias->isChecked())
        return true;
    return Mensajes::Pregunta(
        QString::fromUtf8("Está intentando listar los certificados de vacunación de toda una "
                          "distrital!\nesto puede llevar algunos minutos. Desea continuar?"),
        QStringLiteral("Pregunta"));
}

// The row's IdDistrital is compared as text with the session's IdDistrital; a row of another
// district is refused with an error message and false.
bool TfVacunaC::PuedeCambiar() const {
    if (Actual(QStringLiteral("IdDistrital")).toString() == IdDistrital)
        return true;
    Mensajes::MuestraError(QString::fromUtf8(
        "Ud. no puede efectuar esta operación porque el registro es de otra distrital !"));
    return false;
}

// Mode 0 opens a blank form with only the current cycle preset; any other mode loads the console's
// current row. The form lives on the stack, so it is destroyed once the modal window returns.
void TfVacunaC::AbreForma(std::uint8_t modo) {
    TfVacunaA forma(this);
    forma.Modo = modo;
    forma.FijaConsola(this);
    if (modo == 0)
        forma.SeleccionaCiclo(CicloActual);
    else
        forma.CargaDesde(*this);
    Ventanas::MuestraModal(forma);
}
