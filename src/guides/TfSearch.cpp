// Transport registry lookup.
#include "guides/TfSearch.h"

#include "common/Grilla.h"
#include "common/Iconos.h"
#include "common/Mensajes.h"
#include "common/Ventanas.h"
#include "db/Consulta.h"
#include "guides/Transporte.h"
#include "sesion/TdmDatos.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds the column list shared by the grid's titles and by the read in ArmaSearching, so both see
// the same columns. The date format goes on c.back() before the hidden columns are appended, which
// makes it land on "Fecha baja".
std::vector<DefColumna> Columnas() {
    const char* campos[][2] = {{"NroPlaca", "Placa"},
                               {"NombreSolicitante", "Propietario"},
                               {"TipoVehiculo", "Tipo"},
                               {"Marca", "Marca"},
                               {"SolicitudIdDistrital", "J.D."},
                               {"SolicitudEstado", "Estado"},
                               {"BajaFecha", "Fecha baja"}};
    std::vector<DefColumna> c;
    for (const auto& [campo, titulo] : campos)
        c.push_back(Columna(campo, titulo));
    c.back().formato = QStringLiteral("dd/MM/yyyy");
    // The search's other columns are read by the hand-back, not shown.
    for (const char* oculto : {"SolicitudNro", "BajaDe", "BajaMotivo"})
        c.push_back(ColumnaOculta(oculto));
    return c;
}

// A row counts as deregistered only when the BajaDe column exists, is not NULL and reads as a
// non-zero integer. A missing column, a NULL, or a "0" gives false.
bool DeBaja(const ModeloGrilla& m, int f) {
    const int c = m.CampoPorNombre(QStringLiteral("BajaDe"));
    return c >= 0 && !m.EsNulo(f, c) && m.Valor(f, c).toInt() != 0;
}

} // namespace

// Both commands start disabled. Ejecutar follows the length of the criterion, and Insertar follows
// whether the last search found any rows.
TfSearch::TfSearch(ReceptorTransporte* receptor, QWidget* padre)
    : QDialog(padre), receptor_(receptor) {
    setObjectName(QStringLiteral("fSearch"));
    setWindowTitle(QStringLiteral("Buscar registro de transportadora"));
    eCriterio = new QLineEdit(this);
    eCriterio->setObjectName(QStringLiteral("eCriterio"));
    cbTipo = new QComboBox(this);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    cbTipo->addItems({QStringLiteral("propietario"), QStringLiteral("nro. placa")});
    cbAnio = new QComboBox(this);
    cbAnio->setObjectName(QStringLiteral("cbAnio"));
    sbEjecutar = new QToolButton(this);
    sbEjecutar->setObjectName(QStringLiteral("sbEjecutar"));
    sbEjecutar->setIcon(Iconos::Icono(Iconos::Dibujo::Ejecutar));
    sbEjecutar->setToolTip(QStringLiteral("listar registros, ejecutar consulta"));
    sbEjecutar->setEnabled(false);
    sbInsertar = new QToolButton(this);
    sbInsertar->setObjectName(QStringLiteral("sbInsertar"));
    sbInsertar->setIcon(Iconos::Icono(Iconos::Dibujo::Insertar));
    sbInsertar->setToolTip(QString::fromUtf8("insertar nro. de placa en la guía"));
    sbInsertar->setEnabled(false);
    DBGrid1 = new Grilla(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->Modelo().Titula(Columnas());
    // Vehicles that cannot serve a guide read in red.
    DBGrid1->Modelo().FijaColorTextoFila(
        QStringLiteral("SolicitudEstado"), [](const ModeloGrilla& m, int f, int campo) {
            // The state is read from the column index the grid passes as campo. States "S" and "R"
            // turn the row red, and so does a deregistered vehicle whatever its state.
            const QString estado = m.Valor(f, campo).toString();
            return estado == QLatin1String("S") || estado == QLatin1String("R") || DeBaja(m, f)
                       ? QColor(Qt::red)
                       : QColor(Qt::black);
        });
    auto* barra = new QStatusBar(this);
    // The initial text uses the same wording ArmaSearching writes after each search, so the bar
    // reads alike before and after a search.
    StatusBar1 = new QLabel(QStringLiteral("0 registro(s) encontrado(s) ..."), barra);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    barra->addWidget(StatusBar1, 1);
    barra->setSizeGripEnabled(false);

    auto* explicacion = new QLabel(
        QString::fromUtf8("Especifique una porción del nro. de placa o del propietario para "
                          "realizar búsqueda"),
        this);
    explicacion->setWordWrap(true);
    auto* campos = new QFormLayout;
    campos->addRow(QString::fromUtf8("criterio de búsqueda"), eCriterio);
    campos->addRow(QString::fromUtf8("búsqueda por"), cbTipo);
    campos->addRow(QString::fromUtf8("Gestión"), cbAnio);
    auto* botones = new QVBoxLayout;
    botones->addWidget(sbEjecutar);
    botones->addWidget(sbInsertar);
    botones->addStretch();
    auto* arriba = new QHBoxLayout;
    arriba->addLayout(campos, 1);
    arriba->addLayout(botones);
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(explicacion);
    todo->addLayout(arriba);
    todo->addWidget(DBGrid1, 1);
    todo->addWidget(barra);
    setTabOrder(eCriterio, cbTipo);
    setTabOrder(cbTipo, cbAnio);
    setTabOrder(cbAnio, sbEjecutar);
    setTabOrder(sbEjecutar, sbInsertar);
    setTabOrder(sbInsertar, DBGrid1);

    // This runs on every edit, so erasing the field back to two characters disables Ejecutar
    // again.
    connect(eCriterio, &QLineEdit::textChanged, this, [this](const QString& t) {
        // More than 2 characters, blanks counted.
        sbEjecutar->setEnabled(t.size() > 2);
    });
    Ventanas::EnterPulsa(eCriterio, sbEjecutar);
    connect(sbEjecutar, &QToolButton::clicked, this, &TfSearch::ArmaSearching);
    connect(sbInsertar, &QToolButton::clicked, this, &TfSearch::sbInsertarClick);
    resize(720, 420);
}

// This runs on every showing. The years are cleared before they are refilled so reopening never
// duplicates them. The criterion text and the grid keep their last contents.
void TfSearch::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    cbTipo->setCurrentIndex(0);
    eCriterio->setFocus();
    // The supervision years up to the server's current one.
    cbAnio->clear();
    cbAnio->addItems(AniosGestion(TdmDatos::Instancia()->qGestion()));
    cbAnio->setCurrentIndex(0);
}

// Index 1 of cbTipo ("nro. placa") selects a plate search and index 0 an owner search. The year
// and the criterion text go into the SQL as they stand. The wait cursor lasts until the method
// returns.
void TfSearch::ArmaSearching() {
    Ventanas::CursorEspera espera;
    Consulta q;
    q.FijaSql(
        LineasTransporte(cbAnio->currentText(), cbTipo->currentIndex() == 1, eCriterio->text()));
    // The same Columnas() list used for the titles drives the read, so the hidden fields are
    // loaded for sbInsertarClick.
    DBGrid1->Modelo().Lee(q, Columnas());
    DBGrid1->AplicaColumnas();
    const int n = DBGrid1->Modelo().Filas();
    // Insertar can only be used once rows exist. A search with no matches disables it again even
    // if an earlier search had found rows.
    sbInsertar->setEnabled(n > 0);
    StatusBar1->setText(QStringLiteral("%1 registro(s) encontrado(s) ...").arg(n));
}

// Without a current row nothing happens and the dialog stays open. A rejection shows its message
// and also keeps the dialog open, so another row can be chosen.
void TfSearch::sbInsertarClick() {
    const int f = DBGrid1->FilaActual();
    if (f < 0)
        return;
    const ModeloGrilla& m = DBGrid1->Modelo();
    // Values are looked up by field name as strings. This includes hidden columns such as
    // SolicitudNro and BajaMotivo, which are why Columnas() loads them.
    auto v = [&](const char* campo) { return m.Valor(f, QLatin1String(campo)).toString(); };
    const QString rechazo = RechazoTransporte(DeBaja(m, f), v("SolicitudEstado"), v("BajaMotivo"));
    if (!rechazo.isEmpty()) {
        Mensajes::MuestraError(rechazo);
        return;
    }
    // With no receptor the dialog still accepts, and nothing is handed back.
    if (receptor_)
        receptor_->FijaTransporte(
            v("TipoVehiculo"),
            ConductorDeTransporte(v("SolicitudIdDistrital"), v("SolicitudNro"), v("NroPlaca")));
    accept();
}
