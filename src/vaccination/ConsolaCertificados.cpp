// The certificate consoles' shared part.
#include "vaccination/ConsolaCertificados.h"

#include "common/Exportacion.h"
#include "common/Grilla.h"
#include "common/Mensajes.h"
#include "common/PanelTotales.h"
#include "common/RellenoGeografia.h"
#include "common/Ventanas.h"
#include "common/Vocabulario.h"
#include "db/Consulta.h"
#include "db/Errores.h"
#include "sesion/Globales.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

// Builds the filter panel, the list, the edit and delete actions and the geography filler tied to
// the distrital and province combos; the layout and the signals wait for Inicia.
ConsolaCertificados::ConsolaCertificados(const QString& nombre, const QString& nombreGrilla,
                                         const QStringList& ciclos, QWidget* padre)
    : QWidget(padre) {
    setObjectName(nombre);
    setWindowTitle(QStringLiteral("Reporte de vacunaciones"));
    auto* arriba = new QWidget(this);
    arriba->setObjectName(QStringLiteral("PanelSuperior"));
    arriba->setAutoFillBackground(true);
    cbCiclo = new QComboBox(arriba);
    cbCiclo->setObjectName(QStringLiteral("cbCiclo"));
    cbCiclo->addItems(ciclos);
    cbDistrital = new QComboBox(arriba);
    cbDistrital->setObjectName(QStringLiteral("cbDistrital"));
    cbDistrital->addItems(Vocabulario::Distritales());
    cProvincias = new QCheckBox(QStringLiteral("Especificar provincia"), arriba);
    cProvincias->setObjectName(QStringLiteral("cProvincias"));
    dbProvincias = new QComboBox(arriba);
    dbProvincias->setObjectName(QStringLiteral("dbProvincias"));
    dbProvincias->setMaxVisibleItems(15);
    dbProvincias->setMinimumWidth(180);
    sbEjecutar = BotonConsola(arriba, "sbEjecutar", Iconos::Dibujo::Ejecutar,
                              QStringLiteral("listar registros, ejecutar consulta"));
    sbInsertar = BotonConsola(arriba, "sbInsertar", Iconos::Dibujo::Insertar,
                              QStringLiteral("agregar nuevo certificado"));
    sbExportar = BotonConsola(arriba, "sbExportar", Iconos::Dibujo::Exportar,
                              QStringLiteral("exportar a MS-Excel"));
    lTotal = new QLabel(QStringLiteral("0 registros encontados ..."), arriba);
    lTotal->setObjectName(QStringLiteral("lTotal"));
    filtros_ = new QGridLayout(arriba);
    filtros_->addWidget(new QLabel(QString::fromUtf8("Especificar ciclo de vacunación"), arriba), 0,
                        0);
    filtros_->addWidget(cbCiclo, 1, 0);
    filtros_->addWidget(new QLabel(QStringLiteral("Especificar distrital"), arriba), 0, 1);
    filtros_->addWidget(cbDistrital, 1, 1);
    filtros_->addWidget(cProvincias, 0, 2);
    filtros_->addWidget(dbProvincias, 1, 2);
    // The run and insert buttons start the button row; AgregaBoton adds to it and Inicia puts
    // export last.
    botones_ = {sbEjecutar, sbInsertar};

    lista_ = new Grilla(this);
    lista_->setObjectName(nombreGrilla);
    editar_ = new QAction(QStringLiteral("modificar datos del registro"), this);
    eliminar_ = new QAction(QStringLiteral("eliminar registro"), this);
    geografia_ = new RellenoGeografia(cbDistrital, dbProvincias, nullptr,
                                      RellenoGeografia::Ordinarias(), this);
}

void ConsolaCertificados::AgregaFiltro(QWidget* arriba, QWidget* control) {
    // Further filters take a second line under the cycle, department and province.
    filtros_->addWidget(arriba, 2, extras_);
    filtros_->addWidget(control, 3, extras_);
    ++extras_;
}

void ConsolaCertificados::AgregaBoton(QToolButton* boton) {
    botones_ << boton;
}

void ConsolaCertificados::Inicia(QWidget* panelInferior, const QString& ciclo) {
    // Call this once, after every AgregaFiltro and AgregaBoton, because it places the buttons
    // after the extra filters; a second call would append export again.
    botones_ << sbExportar;
    // Buttons begin to the right of the filters: with 2 extra filters at column 3, with 5 at
    // column 5. They span rows 0 to 1, or 0 to 3 when a second filter line exists, and the total
    // label takes the last column and all spare width.
    int columna = std::max(3, extras_);
    const int filas = extras_ > 0 ? 4 : 2;
    for (QToolButton* b : botones_)
        filtros_->addWidget(b, 0, columna++, filas, 1, Qt::AlignVCenter);
    filtros_->addWidget(lTotal, 0, columna, filas, 1);
    filtros_->setColumnStretch(columna, 1);
    // Titula puts the column headers on the still-empty list.
    lista_->Modelo().Titula(Columnas());
    auto* todo = new QVBoxLayout(this);
    todo->setContentsMargins(2, 2, 2, 2);
    todo->addWidget(filtros_->parentWidget());
    todo->addWidget(lista_, 1);
    todo->addWidget(panelInferior);

    // A cycle missing from the list gives index -1, which leaves no cycle chosen.
    cbCiclo->setCurrentIndex(cbCiclo->findText(ciclo));
    // The preset distrital is the session user's.
    geografia_->FijaDistrital(IdDistrital);
    // Called once by hand so the province combo matches the check box before the toggle signal is
    // connected.
    cProvinciasClick();
    connect(cProvincias, &QCheckBox::toggled, this, &ConsolaCertificados::cProvinciasClick);
    connect(sbEjecutar, &QToolButton::clicked, this, &ConsolaCertificados::sbEjecutarClick);
    connect(sbInsertar, &QToolButton::clicked, this, &ConsolaCertificados::sbInsertarClick);
    connect(editar_, &QAction::triggered, this, &ConsolaCertificados::sbEditarClick);
    connect(eliminar_, &QAction::triggered, this, &ConsolaCertificados::sbEliminarClick);
    connect(sbExportar, &QToolButton::clicked, this, &ConsolaCertificados::sbExportarClick);
    connect(lista_, &Grilla::FilaCambiada, this, [this] { ActualizaComandos(); });
    // While a list is being read, the label shows the number of rows read so far.
    connect(&lista_->Lectura(), &LecturaEnCurso::Avance, this, [this](int filas) {
        lTotal->setText(QString::fromUtf8("%1 registros leídos…").arg(filas));
    });
    // Export stays off until a result with rows is shown.
    sbExportar->setEnabled(false);
    ActualizaComandos();
}

void ConsolaCertificados::cProvinciasClick() {
    dbProvincias->setEnabled(cProvincias->isChecked());
    ColoreaFiltro(dbProvincias, cProvincias->isChecked());
}

void ConsolaCertificados::ActualizaComandos() {
    // Writing certificates is for users with the cycles right; a reader only looks.
    sbInsertar->setEnabled(PSi_Ciclos_Escribe);
    // Edit and delete need both the right and a current row.
    const bool hayFila = lista_->FilaActual() >= 0;
    editar_->setEnabled(PSi_Ciclos_Escribe && hayFila);
    eliminar_->setEnabled(PSi_Ciclos_Escribe && hayFila);
}

void ConsolaCertificados::ArmaConsultaVacunas() {
    Consulta qLista;
    // Lineas supplies the console's statement.
    qLista.FijaSql(Lineas());
    // A long list shows its first rows while the rest is read; the count, the totals and
    // export are those of no list until the last row is there.
    lista_->Modelo().Vacia();
    // Shows the empty state (0 rows, export off) straight away; the callback shows the final count
    // once reading ends.
    MuestraResultado();
    lista_->LeePorPartes(qLista, Columnas(), [this] { MuestraResultado(); });
}

void ConsolaCertificados::MuestraResultado() {
    ModeloGrilla& modelo = lista_->Modelo();
    lTotal->setText(QStringLiteral("%1 registros encontrados").arg(modelo.Filas()));
    sbExportar->setEnabled(modelo.Filas() > 0);
    MuestraTotales(modelo);
    ActualizaComandos();
}

bool ConsolaCertificados::Localiza(const QString& ciclo, int numero) {
    // Finds the row by cycle and certificate number together.
    return lista_->Localiza({QStringLiteral("IdCiclo"), QStringLiteral("CertificadoNro")},
                            {ciclo, numero});
}

QVariant ConsolaCertificados::Actual(const QString& campo) const {
    const int f = lista_->FilaActual();
    // With no current row this gives an invalid QVariant.
    return f < 0 ? QVariant() : lista_->Modelo().Valor(f, campo);
}

void ConsolaCertificados::sbEjecutarClick() {
    // ConfirmaEjecucion can stop the run; the wait cursor covers the query.
    if (!ConfirmaEjecucion())
        return;
    Ventanas::CursorEspera espera;
    ArmaConsultaVacunas();
}

void ConsolaCertificados::sbInsertarClick() {
    AbreForma(0);
}

void ConsolaCertificados::sbEditarClick() {
    // The current-row check guards against the action firing with no selection, and PuedeCambiar
    // can refuse the change; edit passes 1 where insert passes 0.
    if (lista_->FilaActual() < 0 || !PuedeCambiar())
        return;
    AbreForma(1);
}

void ConsolaCertificados::sbEliminarClick() {
    if (lista_->FilaActual() < 0 || !PuedeCambiar())
        return;
    // Cycle and number are taken before the question, from the row that was current when the
    // command ran.
    const QString ciclo = Actual(QStringLiteral("IdCiclo")).toString();
    const QVariant numero = Actual(QStringLiteral("CertificadoNro"));
    if (!Mensajes::Pregunta(QStringLiteral("Eliminar el certificado Nro: ") + numero.toString() +
                                QStringLiteral(" ?"),
                            QStringLiteral("Eliminar")))
        return;
    Consulta cElimina({QStringLiteral("DELETE FROM ") + Tabla(),
                       QStringLiteral("WHERE IdCiclo = :ElCic"),
                       QStringLiteral("AND CertificadoNro = :ElCer")});
    // The cycle is bound as text of length 3 and the number as an integer.
    cElimina.Texto(QStringLiteral("ElCic"), ciclo, 3);
    cElimina.Entero(QStringLiteral("ElCer"), numero);
    try {
        cElimina.Ejecuta();
    } catch (const ErrorTarvelion&) {
        Mensajes::MuestraError(QStringLiteral("No se ha podido eliminar el registro!"));
        return;
    }
    // The list again, as the run command does (with its question, where a console asks one).
    sbEjecutarClick();
}

void ConsolaCertificados::sbExportarClick() {
    ExportaConDialogo(*lista_);
}
