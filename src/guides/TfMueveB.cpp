// Other-species guide entry form.
#include "guides/TfMueveB.h"

#include "common/Editores.h"
#include "common/Iconos.h"
#include "common/Mensajes.h"
#include "common/Utilidades.h"
#include "common/Ventanas.h"
#include "guides/TfTotalOtrB.h"
#include "sesion/Globales.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Builds the entry form for other-species movement guides on top of EntradaGuia. The local helper
// supplies the origin and destination kind lists and turns on the hatchery trait. The constructor
// adds a certificate field, a count button and a total label, lays out and orders the shared
// groups, and wires the signals. The console opens the form through AbreNueva, AbreEdicion or
// AbreDuplicado, and each of these records in distritoCargado_ the district the guide was loaded
// under. Counts change only through the count dialog, and BitBtn1Click runs Revisa's checks before
// it hands the gathered data and distritoCargado_ to Guarda.
RasgosEntrada Rasgos() {
    RasgosEntrada r;
    r.rubrosOrigen = {QStringLiteral("Predio"),        QStringLiteral("Feria"),
                      QStringLiteral("Remate"),        QStringLiteral("Embarcadero"),
                      QStringLiteral("Potrero"),       QStringLiteral("Incubadora"),
                      QString::fromUtf8("Importación")};
    r.rubrosDestino = {QStringLiteral("Predio"),  QStringLiteral("Feria"),
                       QStringLiteral("Remate"),  QStringLiteral("Matadero"),
                       QStringLiteral("Consumo"), QStringLiteral("Embarcadero"),
                       QStringLiteral("Potrero"), QStringLiteral("Incubadora")};
    r.incubadora = true;
    return r;
}

} // namespace

// Rasgos() is evaluated in the initializer list, so the base class already has both kind lists and
// the hatchery flag before any of the controls below are added.
TfMueveB::TfMueveB(ConsolaDeGuias* consola, QWidget* padre)
    : EntradaGuia(FormaGuia::Otras, Rasgos(), consola, padre) {
    setObjectName(QStringLiteral("fMueveB"));
    cMunicipioO->setMaxVisibleItems(15);
    eCertificados = Editores::Campo(this, "eCertificados", 30);
    sbBoton = new QToolButton(this);
    sbBoton->setObjectName(QStringLiteral("sbBoton"));
    sbBoton->setToolTip(QStringLiteral("total de animales a movilizar"));
    sbBoton->setIconSize(QSize(32, 32));
    sbBoton->setMinimumSize(40, 40);
    // The total starts as the text "0", which is exactly the value Revisa refuses as "no animals".
    stTotal = Visor(this, "stTotal", QStringLiteral("0"));

    const QString propietario = QStringLiteral("Propietario (paterno, materno, nombres)");
    // The first list fills the left column and the second the right. The count button and total
    // label are handed to the animals group, and both place groups get the same owner label.
    Distribuye({GrupoSolicitante(), GrupoLugar(Lado::Origen, nullptr, propietario),
                GrupoLugar(Lado::Destino, nullptr, propietario),
                GrupoAnimales(sbBoton, stTotal, QStringLiteral("Esp."))},
               {GrupoNumero(), GrupoTransporte(), GrupoAutorizacion(),
                GrupoVacuna(QStringLiteral("Certificado Nro."), nullptr), GrupoObjetivos(),
                GrupoComentario()});
    // Reading order: the left column top to bottom, then the right one.
    QList<QWidget*> orden{eSolicitante, eCarnet,       cRubroO,       cDistritalO,  cProvinciaO,
                          cMunicipioO,  ePropietarioO, ePredioO,      cRubroD,      cDistritalD,
                          cProvinciaD,  cMunicipioD,   ePropietarioD, ePredioD,     sbBoton,
                          cMedio,       SpeedButton5,  eConductor,    eRuta,        eDado,
                          deFecha,      eEnfermedad,   eVacunacion,   eVeterinario, eCertificados};
    // The objective boxes go after the certificate field, in the order Objetivos() returns them.
    for (QCheckBox* c : Objetivos())
        orden << c;
    orden << eComenta << BitBtn1 << BitBtn2;
    // Each widget is chained to the next one. For N widgets this makes N-1 links, and the
    // condition i + 1 < size keeps orden[i + 1] in range.
    for (qsizetype i = 0; i + 1 < orden.size(); ++i)
        setTabOrder(orden[i], orden[i + 1]);

    // The lambda captures lado by value, so each district list refreshes only its own side:
    // provinces first, then municipalities.
    for (const Lado lado : {Lado::Origen, Lado::Destino}) {
        QComboBox* distrital = Controles(lado).distrital;
        connect(distrital, &QComboBox::activated, this, [this, lado] {
            RefrescaListaProvincias(lado);
            RefrescaListaMunicipios(lado);
        });
    }
    // A new destination kind resets the destination owner and premises fields, then recomputes the
    // objectives for that kind.
    connect(cRubroD, &QComboBox::activated, this, [this] {
        RefrescaControlesRubroD();
        RefrescaObjetivos();
    });
    connect(sbBoton, &QToolButton::clicked, this, &TfMueveB::sbBotonClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TfMueveB::BitBtn1Click);
}

// Modo 0 gives the add title and any other value the modify title. The icon is read from the
// species label on every show, because the Abre methods set that label before the form appears.
void TfMueveB::showEvent(QShowEvent* evento) {
    setWindowTitle(Modo == 0 ? QString::fromUtf8("Añadir nuevo registro de otras especies")
                             : QStringLiteral("Modificar datos del registro de otras especies"));
    sbBoton->setIcon(Iconos::DeEspecie(stEspecie->text()));
    EntradaGuia::showEvent(evento);
}

// Zeroes both the total text and CantidadesGrupo, so a new guide can't be saved until the count
// dialog is accepted. If IdDistrital is not in the list, findText gives -1 and the list is left
// with no selection.
void TfMueveB::AbreNueva(const QString& especie) {
    IniciaNueva();
    stEspecie->setText(especie);
    stTotal->setText(QStringLiteral("0"));
    cDistritalO->setCurrentIndex(cDistritalO->findText(IdDistrital));
    RefrescaListaProvincias(Lado::Origen);
    RefrescaListaMunicipios(Lado::Origen);
    CantidadesGrupo.fill(0);
    distritoCargado_ = IdDistrital;
}

// Sets Modo to 1 for the modify title. distritoCargado_ takes the stored guide's origin district,
// so the save goes against the guide's existing key and not against whatever the list shows.
void TfMueveB::AbreEdicion(const DatosGuia& g) {
    Modo = 1;
    eNro->setText(QString::number(g.nroGuia));
    LlenaSolicitante(g);
    LlenaLugar(Lado::Origen, g);
    cDistritalO->setEnabled(false); // the guide's key
    LlenaLugar(Lado::Destino, g);
    CantidadesGrupo = g.cantidadesGrupo;
    stTotal->setText(TotalGrupos(g));
    // The objectives are rebuilt for the loaded destination kind first, and only then are the
    // stored marks applied over them.
    RefrescaObjetivos();
    FijaObjetivos(g.objetivos);
    LlenaAutorizacion(g, false);
    distritoCargado_ = g.oriIdDistrital;
}

// Counts and total are zeroed here as well, so a duplicate passes Revisa only after the count
// dialog is accepted. The save key comes from the source guide's origin district.
void TfMueveB::AbreDuplicado(const DatosGuia& g) {
    IniciaNueva();
    stTotal->setText(QStringLiteral("0"));
    CantidadesGrupo.fill(0);
    LlenaSolicitante(g);
    LlenaLugar(Lado::Origen, g);
    LlenaLugar(Lado::Destino, g, true);
    std::array<bool, 8> objetivos = g.objetivos;
    objetivos[6] = false; // the hatchery objective is not carried into a duplicate
    FijaObjetivos(objetivos);
    LlenaAutorizacion(g, true);
    distritoCargado_ = g.oriIdDistrital;
}

void TfMueveB::ReglasRubro(Lado lado) {
    // The origin's kind has no rules of its own here.
    if (lado == Lado::Destino)
        RefrescaControlesRubroD();
}

// Both destination fields are first unlocked and cleared, which undoes any earlier Consumo state.
// For Consumo they are locked again and the premises field is filled, so Revisa's
// destination-premises check passes while the owner stays empty.
void TfMueveB::RefrescaControlesRubroD() {
    for (QLineEdit* e : {ePropietarioD, ePredioD}) {
        SoloLectura(e, false);
        e->clear();
    }
    if (cRubroD->currentText() == QLatin1String("Consumo")) {
        SoloLectura(ePropietarioD, true);
        SoloLectura(ePredioD, true);
        ePredioD->setText(QStringLiteral("C O N S U M O"));
    }
}

// The dialog starts from the current counts. Only on Accepted are the counts and total replaced;
// cancelling leaves both unchanged.
void TfMueveB::sbBotonClick() {
    TfTotalOtrB cuenta(CantidadesGrupo, this);
    if (Ventanas::MuestraModal(cuenta) == QDialog::Accepted) {
        CantidadesGrupo = cuenta.CantidadesGrupo();
        stTotal->setText(cuenta.Total());
    }
}

// The checks run in a fixed order and stop at the first failure. For example, with the origin
// premises empty and no objective checked, only the origin-premises message comes back.
QString TfMueveB::Revisa() const {
    if (ePredioO->text().isEmpty())
        return QStringLiteral("Debe especificar un predio de Origen !");
    if (ePredioD->text().isEmpty())
        return QStringLiteral("Debe especificar un predio de Destino !");
    if (cMedio->currentIndex() < 0 || eConductor->text().isEmpty())
        return QStringLiteral("Debe especificar el medio de transporte y conductor !");
    if (eSolicitante->text().isEmpty())
        return QStringLiteral("Debe especificar el nombre del solicitante !");
    if (cProvinciaO->currentIndex() < 0 || cProvinciaD->currentIndex() < 0)
        return QStringLiteral("Debe especificar las provincias !");
    if (cMunicipioO->currentIndex() < 0 || cMunicipioD->currentIndex() < 0)
        return QStringLiteral("Debe especificar municipios !");
    if (stTotal->text() == QLatin1String("0"))
        return QStringLiteral("Debe especificar la cantidad de animales a movilizar !");
    // At least one objective box must be checked.
    bool objetivo = false;
    for (const QCheckBox* c : Objetivos())
        objetivo = objetivo || c->isChecked();
    if (!objetivo)
        return QStringLiteral("Debe especificar el objetivo del movimiento !");
    return {};
}

// QString::toInt gives 0 for an empty number field. The save key is distritoCargado_, fixed when
// the form was opened, and not the district list's current text.
void TfMueveB::BitBtn1Click() {
    const QString rechazo = Revisa();
    if (!rechazo.isEmpty()) {
        MuestraError(rechazo);
        return;
    }
    DatosGuia g;
    g.nroGuia = eNro->text().toInt();
    g.cantidadesGrupo = CantidadesGrupo;
    LeeComunes(g);
    Guarda(g, distritoCargado_);
}
