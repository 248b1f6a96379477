// Movement guide console.
#include "guides/TfMueveC.h"

#include "common/Editores.h"
#include "common/Exportacion.h"
#include "common/Grilla.h"
#include "common/Mensajes.h"
#include "common/PanelTotales.h"
#include "common/RellenoGeografia.h"
#include "common/Ventanas.h"
#include "common/Vocabulario.h"
#include "db/Consulta.h"
#include "db/Errores.h"
#include "guides/ConsultaGuias.h"
#include "guides/EntregaGuias.h"
#include "guides/ImpresionGuia.h"
#include "sesion/Globales.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds the movement-guide console. It holds filters for origin and destination (kind, district,
// province, municipality), an issue date range and an issuing-official filter, the command
// buttons, a result grid and a totals panel. The helpers at the top create the check boxes and
// lists and turn a check box into an optional filter value. Filtros gathers the checked filters,
// and ArmaConsultaGuias builds the query with the dates and reads it into the grid in parts,
// calling MuestraResultado to refresh the count, totals and buttons. ActualizaFiltros and
// ActualizaComandos enable controls from the check boxes, the current row and the user's rights
// flags.
QCheckBox* Casilla(QWidget* padre, const char* nombre, const QString& titulo) {
    auto* c = new QCheckBox(titulo, padre);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
}

// Items are optional, so province and municipality lists start empty and are filled later by
// RellenoGeografia.
QComboBox* Lista(QWidget* padre, const char* nombre, const QStringList& items = {}) {
    auto* c = new QComboBox(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    c->addItems(items);
    c->setMaxVisibleItems(15);
    c->setMinimumWidth(150);
    return c;
}

// An unchecked box gives nullopt, so that filter is left out. A checked box passes its value
// through even when that value is an empty string.
std::optional<QString> Si(bool marcado, const QString& valor) {
    return marcado ? std::optional<QString>(valor) : std::nullopt;
}

} // namespace

TfMueveC::TfMueveC(QWidget* padre) : QWidget(padre) {
    setObjectName(QStringLiteral("fMueveC"));
    setWindowTitle(QString::fromUtf8("Guías de Movimiento Animal"));

    // Holds both side groups and the right-hand panel in one row above the grid.
    auto* arriba = new QWidget(this);
    // The two sides of a movement, built alike.
    auto lado = [&](const QString& titulo, const QString& tituloRubro, const QStringList& rubros,
                    const QString& tituloDistrital, const char* const nombres[8],
                    QCheckBox*& cRubro, QComboBox*& cbRubro, QCheckBox*& cDistrital,
                    QComboBox*& cbDistrital, QCheckBox*& cProvincia, QComboBox*& cbProvincias,
                    QCheckBox*& cMunicipio, QComboBox*& cbMunicipios) {
        // The names array is read by position: 0 and 1 are the kind box and list, 2 and 3 the
        // district pair, 4 and 5 the province pair, 6 and 7 the municipality pair. The reference
        // parameters write the new widgets straight into the console's members.
        auto* grupo = new QGroupBox(titulo, arriba);
        cRubro = Casilla(grupo, nombres[0], tituloRubro);
        cbRubro = Lista(grupo, nombres[1], rubros);
        cDistrital = Casilla(grupo, nombres[2], tituloDistrital);
        // The district list shows 9 rows, overriding the 15 that Lista sets.
        cbDistrital = Lista(grupo, nombres[3], Vocabulario::Distritales());
        cbDistrital->setMaxVisibleItems(9);
        cProvincia = Casilla(grupo, nombres[4], QStringLiteral("Provincia"));
        cbProvincias = Lista(grupo, nombres[5]);
        cMunicipio = Casilla(grupo, nombres[6], QStringLiteral("Municipio"));
        cbMunicipios = Lista(grupo, nombres[7]);
        auto* rejilla = new QGridLayout(grupo);
        const std::pair<QWidget*, QWidget*> filas[] = {{cRubro, cbRubro},
                                                       {cDistrital, cbDistrital},
                                                       {cProvincia, cbProvincias},
                                                       {cMunicipio, cbMunicipios}};
        // Each of the four rows puts the check box in column 0 and its list in column 1.
        for (int f = 0; f < 4; ++f) {
            rejilla->addWidget(filas[f].first, f, 0);
            rejilla->addWidget(filas[f].second, f, 1);
        }
        return grupo;
    };
    // The eight names per side must follow the order the lambda reads them in. The destination's
    // province list is named "cbprovinciasD", matching its member.
    static const char* const nombresO[] = {"cRubroO",      "cbRubroO",     "cDistritalO",
                                           "cbDistritalO", "cProvinciaO",  "cbProvinciasO",
                                           "cMunicipioO",  "cbMunicipiosO"};
    static const char* const nombresD[] = {"cRubroD",      "cbRubroD",     "cDistritalD",
                                           "cbDistritalD", "cProvinciaD",  "cbprovinciasD",
                                           "cMunicipioD",  "cbMunicipiosD"};
    // The origin kinds leave out Matadero and Consumo, and the destination kinds leave out
    // Importación, giving seven and eight items.
    QGroupBox* gOrigen =
        lado(QStringLiteral("Origen"), QStringLiteral("Especificar rubro de origen"),
             {QStringLiteral("Predio"), QStringLiteral("Feria"), QStringLiteral("Remate"),
              QStringLiteral("Embarcadero"), QStringLiteral("Potrero"),
              QString::fromUtf8("Importación"), QStringLiteral("Incubadora")},
             QStringLiteral("Especificar distrital origen"), nombresO, cRubroO, cbRubroO,
             cDistritalO, cbDistritalO, cProvinciaO, cbProvinciasO, cMunicipioO, cbMunicipiosO);
    QGroupBox* gDestino =
        lado(QStringLiteral("Destino"), QStringLiteral("Especificar rubro destino"),
             {QStringLiteral("Predio"), QStringLiteral("Feria"), QStringLiteral("Remate"),
              QStringLiteral("Matadero"), QStringLiteral("Consumo"), QStringLiteral("Potrero"),
              QStringLiteral("Embarcadero"), QStringLiteral("Incubadora")},
             QStringLiteral("Especificar distrital destino"), nombresD, cRubroD, cbRubroD,
             cDistritalD, cbDistritalD, cProvinciaD, cbprovinciasD, cMunicipioD, cbMunicipiosD);

    auto* derecha = new QWidget(arriba);
    deDesde = new EditorFecha(derecha, true);
    deDesde->setObjectName(QStringLiteral("deDesde"));
    deHasta = new EditorFecha(derecha, true);
    deHasta->setObjectName(QStringLiteral("deHasta"));
    cUsuarios =
        Casilla(derecha, "cUsuarios", QString::fromUtf8("Especificar responsable de emisión"));
    cbUsuarios = Lista(derecha, "cbUsuarios");
    sbEjecutar = BotonConsola(derecha, "sbEjecutar", Iconos::Dibujo::Ejecutar,
                              QStringLiteral("listar registros, ejecutar consulta"));
    sbInsertar = BotonConsola(
        derecha, "sbInsertar", Iconos::Dibujo::Insertar,
        QString::fromUtf8("agregar nuevo registro de guía para bovinos y otras especies"));
    sbEditar = BotonConsola(derecha, "sbEditar", Iconos::Dibujo::Editar,
                            QString::fromUtf8("modificar datos de la guía"));
    sbEliminar = BotonConsola(derecha, "sbEliminar", Iconos::Dibujo::Eliminar,
                              QString::fromUtf8("eliminar guía"));
    sbImprimir = BotonConsola(derecha, "sbImprimir", Iconos::Dibujo::Imprimir,
                              QString::fromUtf8("imprimir guía"));
    sbDuplicar = BotonConsola(derecha, "sbDuplicar", Iconos::Dibujo::Duplicar,
                              QString::fromUtf8("duplicar guía"));
    sbExportar = BotonConsola(derecha, "sbExportar", Iconos::Dibujo::Exportar,
                              QStringLiteral("exportar a MS-Excel"));
    // Shows the row count. While a list is being read it shows the rows read so far instead.
    lTotali = new QLabel(QStringLiteral("0 registros"), derecha);
    lTotali->setObjectName(QStringLiteral("lTotali"));
    QFont negrita = lTotali->font();
    negrita.setBold(true);
    lTotali->setFont(negrita);
    auto* lr = new QGridLayout(derecha);
    lr->addWidget(new QLabel(QStringLiteral("Emitidas desde"), derecha), 0, 0);
    lr->addWidget(deDesde, 0, 1);
    lr->addWidget(new QLabel(QStringLiteral("Hasta"), derecha), 0, 2);
    lr->addWidget(deHasta, 0, 3);
    // The official on a line of its own, the list only as wide as a login needs.
    lr->addWidget(cUsuarios, 1, 0, 1, 4);
    lr->addWidget(cbUsuarios, 2, 0, 1, 2);
    cbUsuarios->setMinimumContentsLength(14);
    cbUsuarios->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* botones = new QHBoxLayout;
    for (QToolButton* b :
         {sbEjecutar, sbInsertar, sbEditar, sbEliminar, sbImprimir, sbDuplicar, sbExportar})
        botones->addWidget(b);
    botones->addStretch();
    lr->addLayout(botones, 3, 0, 1, 4);
    lr->addWidget(lTotali, 4, 0, 1, 4);
    // Column 4 holds nothing, so any spare width goes there and columns 0–3 keep their natural
    // widths.
    lr->setColumnStretch(4, 1);
    auto* fila = new QHBoxLayout(arriba);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addWidget(gOrigen);
    fila->addWidget(gDestino);
    // The right-hand panel takes the row's extra width, so the two side groups keep their size.
    fila->addWidget(derecha, 1);

    dbGrid1 = new Grilla(this);
    dbGrid1->Modelo().Titula(ColumnasGuias());
    dbGrid1->setObjectName(QStringLiteral("dbGrid1"));
    // Avance reports how many rows have been read so far, so the label tracks progress during a
    // long read.
    connect(&dbGrid1->Lectura(), &LecturaEnCurso::Avance, this, [this](int filas) {
        lTotali->setText(QString::fromUtf8("%1 registros(s) leídos…").arg(filas));
    });
    // Guides written by the other-species form (legacy counts NULL) read in blue.
    // Other-species guides (no legacy bovine counts) in blue.
    dbGrid1->Modelo().FijaColorTextoFila(
        QStringLiteral("BOV_Terneros"), [](const ModeloGrilla& m, int f, int campo) {
            return m.EsNulo(f, campo) ? QColor(Qt::blue) : QColor(Qt::black);
        });
    // The panel gets nine headings, four age bands each split M/H plus a bovine total, and two
    // colours.
    pTotales = new PanelTotales(
        {QStringLiteral("< 12 (M)"), QStringLiteral("< 12 (H)"), QStringLiteral("13-24 (M)"),
         QStringLiteral("13-24 (H)"), QStringLiteral("25-36 (M)"), QStringLiteral("25-36 (H)"),
         QStringLiteral("> 36 (M)"), QStringLiteral("> 36 (H)"), QStringLiteral("TOTAL BOV")},
        QColor(192, 220, 192), QColor(166, 202, 240), this);
    auto* todo = new QVBoxLayout(this);
    todo->setContentsMargins(2, 2, 2, 2);
    todo->addWidget(arriba);
    todo->addWidget(dbGrid1, 1);
    todo->addWidget(pTotales);

    // Creation, in its order.
    deDesde->setDate(QDate::currentDate());
    deHasta->setDate(QDate::currentDate());
    // Index 0 selects the first kind on each side and the first destination district, even though
    // those filters start unchecked.
    cbRubroO->setCurrentIndex(0);
    cbRubroD->setCurrentIndex(0);
    cbDistritalD->setCurrentIndex(0);
    // Only users with PSi_GMA_MiraOtras may change the official filter. It still starts checked,
    // so everyone else sees only guides for UsuarioBase, the entry that llenaUsuarios selects.
    cUsuarios->setEnabled(PSi_GMA_MiraOtras);
    cbUsuarios->setEnabled(PSi_GMA_MiraOtras);
    cUsuarios->setChecked(true);
    // The fillers are created before the origin district is set, so the explicit refresh calls
    // below fill the lists from that district.
    origen_ = new RellenoGeografia(cbDistritalO, cbProvinciasO, cbMunicipiosO,
                                   RellenoGeografia::Ordinarias(), this);
    destino_ = new RellenoGeografia(cbDistritalD, cbprovinciasD, cbMunicipiosD,
                                    RellenoGeografia::Ordinarias(), this);
    {
        // The blocker stops the list from emitting signals for this programmatic change. The
        // province and municipality lists are then refreshed explicitly instead.
        const QSignalBlocker b(cbDistritalO);
        cbDistritalO->setCurrentIndex(cbDistritalO->findText(IdDistrital));
    }
    // The origin district filter is always on and can't be changed: the box is locked checked, and
    // Filtros passes the list's text unconditionally.
    cDistritalO->setChecked(true);
    cDistritalO->setEnabled(false);
    llenaUsuarios();
    origen_->RefrescaProvincias();
    origen_->RefrescaMunicipios();
    destino_->RefrescaProvincias();
    destino_->RefrescaMunicipios();

    // cDistritalO is not connected because it is disabled and never toggles after this point.
    for (QCheckBox* c : {cRubroO, cRubroD, cUsuarios, cMunicipioO, cMunicipioD, cProvinciaO,
                         cProvinciaD, cDistritalD})
        connect(c, &QCheckBox::toggled, this, &TfMueveC::ActualizaFiltros);
    connect(sbEjecutar, &QToolButton::clicked, this, &TfMueveC::sbEjecutarClick);
    connect(sbEliminar, &QToolButton::clicked, this, &TfMueveC::sbEliminarClick);
    connect(sbInsertar, &QToolButton::clicked, this, [this] { CreaGMA(*this); });
    connect(sbEditar, &QToolButton::clicked, this, [this] { EditaGMA(*this); });
    connect(sbDuplicar, &QToolButton::clicked, this, [this] { DuplicaGMA(*this); });
    connect(sbExportar, &QToolButton::clicked, this, &TfMueveC::sbExportarClick);
    connect(sbImprimir, &QToolButton::clicked, this, &TfMueveC::sbImprimirClick);
    connect(dbGrid1, &Grilla::FilaCambiada, this, [this] { ActualizaComandos(); });
    // The first call syncs the lists with the initial check states. Print and export stay off
    // until a query returns rows.
    ActualizaFiltros();
    sbImprimir->setEnabled(false);
    sbExportar->setEnabled(false);
    ActualizaComandos();
    resize(1240, 660);
}

// Unchecking a municipality box here toggles it, and its connection runs ActualizaFiltros again
// before this call continues. Both runs end in the same state, so the re-entry is harmless.
void TfMueveC::ActualizaFiltros() {
    // Unchecking a side's province also unchecks its municipality.
    if (!cProvinciaO->isChecked())
        cMunicipioO->setChecked(false);
    if (!cProvinciaD->isChecked())
        cMunicipioD->setChecked(false);
    cMunicipioO->setEnabled(cProvinciaO->isChecked());
    cMunicipioD->setEnabled(cProvinciaD->isChecked());
    const std::pair<QCheckBox*, QWidget*> pares[] = {
        {cRubroO, cbRubroO},          {cRubroD, cbRubroD},          {cUsuarios, cbUsuarios},
        {cMunicipioO, cbMunicipiosO}, {cMunicipioD, cbMunicipiosD}, {cProvinciaO, cbProvinciasO},
        {cProvinciaD, cbprovinciasD}};
    for (auto [casilla, control] : pares) {
        // The official list needs its box checked and, unlike the other lists, the
        // PSi_GMA_MiraOtras right as well.
        control->setEnabled(casilla->isChecked() && (casilla != cUsuarios || PSi_GMA_MiraOtras));
        ColoreaFiltro(control, casilla->isChecked());
    }
    // The destination district list is only enabled or disabled; it isn't passed to ColoreaFiltro.
    cbDistritalD->setEnabled(cDistritalD->isChecked());
}

void TfMueveC::ActualizaComandos() {
    // Deleting is for users holding the delete right, on a current guide; inserting for users
    // who issue guides, and editing and duplicating for them on a current guide.
    const bool fila = dbGrid1->FilaActual() >= 0;
    sbEliminar->setEnabled(PSi_GMA_Elimina && fila);
    sbInsertar->setEnabled(PSi_GMA_Escribe);
    sbEditar->setEnabled(PSi_GMA_Escribe && fila);
    // Only a bovine or a pig guide has a form that makes its duplicate.
    const QString especie = fila ? Actual(QStringLiteral("Especie")).toString() : QString();
    const bool duplicable = especie == QLatin1String("BOV") || especie == QLatin1String("SUI");
    sbDuplicar->setEnabled(PSi_GMA_Escribe && duplicable);
    sbDuplicar->setToolTip(fila && !duplicable
                               ? QString::fromUtf8("Las guías de %1 no se duplican: solo las de "
                                                   "bovinos y porcinos.")
                                     .arg(especie)
                               : QString::fromUtf8("duplicar guía"));
}

// Lists every IdUsuario in ascending order, then selects UsuarioBase. If UsuarioBase is missing,
// the index is -1.
void TfMueveC::llenaUsuarios() {
    cbUsuarios->clear();
    Consulta q({QStringLiteral("select IdUsuario"), QStringLiteral("from usuarios"),
                QStringLiteral("order by IdUsuario")});
    q.Abre();
    for (q.Primero(); !q.Eof(); q.Siguiente())
        cbUsuarios->addItem(q.TextoCampo(QStringLiteral("IdUsuario")));
    q.Cierra();
    cbUsuarios->setCurrentIndex(cbUsuarios->findText(UsuarioBase));
}

FiltrosGuias TfMueveC::Filtros() const {
    FiltrosGuias f;
    f.rubroOrigen = Si(cRubroO->isChecked(), cbRubroO->currentText());
    f.rubroDestino = Si(cRubroD->isChecked(), cbRubroD->currentText());
    // Always set, unlike the other fields: the origin district is the console's fixed scope.
    f.distritalOrigen = cbDistritalO->currentText();
    f.provinciaOrigen = Si(cProvinciaO->isChecked(), origen_->IdProvincia());
    f.municipioOrigen = Si(cMunicipioO->isChecked(), origen_->IdMunicipio());
    f.distritalDestino = Si(cDistritalD->isChecked(), cbDistritalD->currentText());
    f.provinciaDestino = Si(cProvinciaD->isChecked(), destino_->IdProvincia());
    f.municipioDestino = Si(cMunicipioD->isChecked(), destino_->IdMunicipio());
    // With no selection, the filter becomes an empty string rather than nullopt, because the box
    // decides whether the filter applies.
    f.funcionario = Si(cUsuarios->isChecked(),
                       cbUsuarios->currentIndex() < 0 ? QString() : cbUsuarios->currentText());
    return f;
}

void TfMueveC::ArmaConsultaGuias() {
    Consulta qGuias;
    qGuias.FijaSql(LineasConsultaGuias(Filtros()));
    // Both bounds are bound at midnight of their chosen dates. The SQL built by
    // LineasConsultaGuias decides how they are compared.
    qGuias.FechaHora(QStringLiteral("Inic"), QDateTime(deDesde->date(), QTime(0, 0)));
    qGuias.FechaHora(QStringLiteral("Fina"), QDateTime(deHasta->date(), QTime(0, 0)));
    // A long list shows its first rows while the rest is read; the count, the totals, printing
    // and export are those of no list until the last row is there.
    dbGrid1->Modelo().Vacia();
    // Called on the just-emptied model, this resets the label to 0 rows, turns print and export
    // off and clears the totals before reading starts.
    MuestraResultado();
    // When LeePorPartes invokes this callback, the count, totals and buttons are recomputed from
    // whatever the model then holds.
    dbGrid1->LeePorPartes(qGuias, ColumnasGuias(), [this] { MuestraResultado(); });
}

// Print and export follow the row count, and the totals come from every row currently in the
// model. ActualizaComandos runs last because the current row may have changed.
void TfMueveC::MuestraResultado() {
    const ModeloGrilla& modelo = dbGrid1->Modelo();
    lTotali->setText(QStringLiteral("%1 registros(s)").arg(modelo.Filas()));
    sbImprimir->setEnabled(modelo.Filas() > 0);
    sbExportar->setEnabled(modelo.Filas() > 0);
    const TotalesGuias t = SacarTotales(modelo);
    pTotales->Muestra(t.bov, t.bub);
    ActualizaComandos();
}

void TfMueveC::sbEjecutarClick() {
    // CursorEspera shows the wait cursor for as long as it lives, which is this method's scope.
    Ventanas::CursorEspera espera;
    ArmaConsultaGuias();
}

// With no current row this returns an invalid QVariant, whose toString() is empty.
QVariant TfMueveC::Actual(const QString& campo) const {
    const int f = dbGrid1->FilaActual();
    return f < 0 ? QVariant() : dbGrid1->Modelo().Valor(f, campo);
}

// A guide is identified by its number together with its origin district, so both values must
// match.
bool TfMueveC::Localiza(std::int32_t nroGuia, const QString& distrital) {
    return dbGrid1->Localiza({QStringLiteral("NroGuia"), QStringLiteral("Ori_IdDistrital")},
                             {nroGuia, distrital});
}

// Only the dates and the filter boxes are reset; the origin district stays as it is. Each box that
// changes state triggers ActualizaFiltros through its connection.
void TfMueveC::ReestableceControles() {
    deDesde->setDate(QDate::currentDate());
    deHasta->setDate(QDate::currentDate());
    for (QCheckBox* c :
         {cRubroO, cProvinciaO, cMunicipioO, cRubroD, cDistritalD, cProvinciaD, cMunicipioD})
        c->setChecked(false);
    cUsuarios->setChecked(true);
    cbUsuarios->setCurrentIndex(cbUsuarios->findText(UsuarioBase));
}

// Steps in order: a current row, the ownership check (any non-empty text is a refusal), the user's
// confirmation, the delete by number and origin district, then a requery.
void TfMueveC::sbEliminarClick() {
    if (dbGrid1->FilaActual() < 0)
        return;
    const QString falla =
        VerificaPropiedad(Actual(QStringLiteral("Autoriza_Funcionario")).toString(),
                          Actual(QStringLiteral("Ori_IdDistrital")).toString());
    if (!falla.isEmpty()) {
        MuestraError(falla);
        return;
    }
    const QVariant nro = Actual(QStringLiteral("NroGuia"));
    if (!Mensajes::Pregunta(QString::fromUtf8("Seguro de eliminar la guía nro. ") + nro.toString(),
                            QStringLiteral("Eliminar")))
        return;
    Consulta cElimina({QStringLiteral("DELETE FROM Guias"),
                       QStringLiteral("WHERE NroGuia = :LaGuia"),
                       QStringLiteral("AND Ori_IdDistrital = :LaDist")});
    cElimina.Entero(QStringLiteral("LaGuia"), nro);
    cElimina.Texto(QStringLiteral("LaDist"), Actual(QStringLiteral("Ori_IdDistrital")).toString(),
                   3);
    try {
        cElimina.Ejecuta();
    } catch (const ErrorBaseDatos& e) {
        MuestraError(QStringLiteral("No se ha podido eliminar el registro !\n") + e.Texto());
        return;
    }
    // Re-running the query drops the deleted row and recomputes the count and totals.
    sbEjecutarClick();
}

void TfMueveC::sbExportarClick() {
    ExportaConDialogo(*dbGrid1);
}

// The printer receives a lookup that reads each named field from the grid's current row.
void TfMueveC::sbImprimirClick() {
    if (dbGrid1->FilaActual() < 0)
        return;
    ImprimeGuia([this](const QString& campo) { return Actual(campo); });
}
