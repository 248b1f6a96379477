// Shared part of the guide entry forms.
#include "guides/EntradaGuia.h"

#include "common/Editores.h"
#include "common/Iconos.h"
#include "common/Mensajes.h"
#include "common/Utilidades.h"
#include "common/Ventanas.h"
#include "common/Vocabulario.h"
#include "db/Consulta.h"
#include "guides/TfSearch.h"
#include "sesion/Globales.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Objective boxes start disabled; RefrescaObjetivos enables the ones the destination's rubro
// allows.
QCheckBox* Objetivo(QWidget* padre, const char* nombre, const char* texto) {
    auto* c = new QCheckBox(QString::fromUtf8(texto), padre);
    c->setObjectName(QLatin1String(nombre));
    c->setEnabled(false);
    return c;
}

} // namespace

// Index -1 leaves the list with no selection, so a new form starts blank rather than on the first
// element, and an untouched list reads as empty text.
QComboBox* EntradaGuia::Lista(QWidget* padre, const char* nombre, const QStringList& elementos) {
    auto* c = new QComboBox(padre);
    c->setObjectName(QLatin1String(nombre));
    c->addItems(elementos);
    c->setCurrentIndex(-1);
    return c;
}

// A read-only counter: a sunken, right-aligned panel of fixed height, used for the species and the
// totals.
QLabel* EntradaGuia::Visor(QWidget* padre, const char* nombre, const QString& texto) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QLatin1String(nombre));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(60);
    l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// findData gives -1 for a key that is not in the list, which clears the selection instead of
// keeping the previous one.
void EntradaGuia::Selecciona(QComboBox* lista, const QString& clave) {
    lista->setCurrentIndex(lista->findData(clave));
}

// Creates every shared widget but lays none out; the derived form places them through the Grupo*
// builders and Distribuye. cIncub is created only when rasgos.incubadora is set, and Objetivos and
// RefrescaObjetivos test it before use.
EntradaGuia::EntradaGuia(FormaGuia forma, const RasgosEntrada& rasgos, ConsolaDeGuias* consola,
                         QWidget* padre)
    : QDialog(padre), forma_(forma), rasgos_(rasgos), consola_(consola) {
    cRubroO = Lista(this, "cRubroO", rasgos.rubrosOrigen);
    cDistritalO = Lista(this, "cDistritalO", Vocabulario::Distritales());
    cDistritalO->setMaxVisibleItems(9);
    cProvinciaO = Lista(this, "cProvinciaO");
    cMunicipioO = Lista(this, "cMunicipioO");
    ePropietarioO = Editores::Campo(this, "ePropietarioO", 50);
    ePredioO = Editores::Campo(this, "ePredioO", 50);
    cRubroD = Lista(this, "cRubroD", rasgos.rubrosDestino);
    cDistritalD = Lista(this, "cDistritalD", Vocabulario::Distritales());
    cDistritalD->setMaxVisibleItems(9);
    cProvinciaD = Lista(this, "cProvinciaD");
    cMunicipioD = Lista(this, "cMunicipioD");
    ePropietarioD = Editores::Campo(this, "ePropietarioD", 50);
    ePredioD = Editores::Campo(this, "ePredioD", 50);
    for (QComboBox* c : {cProvinciaO, cMunicipioO, cProvinciaD, cMunicipioD})
        c->setMinimumWidth(170); // room for "Andrés Ibáñez", "Puerto Suárez"
    stEspecie = Visor(this, "stEspecie", QString());
    cRecri = Objetivo(this, "cRecri", "Recría");
    cEngor = Objetivo(this, "cEngor", "Engorde");
    cRepro = Objetivo(this, "cRepro", "Reproducción");
    cExpos = Objetivo(this, "cExpos", "Exposición");
    cFeria = Objetivo(this, "cFeria", "Feria, Mercado");
    cFaena = Objetivo(this, "cFaena", "Faena");
    cTrans = Objetivo(this, "cTrans", "Tránsito temporal");
    if (rasgos.incubadora)
        cIncub = Objetivo(this, "cIncub", "Incubadora");
    eEnfermedad = Editores::Campo(this, "eEnfermedad", 50);
    eVacunacion = Editores::Campo(this, "eVacunacion", 15);
    eVeterinario = Editores::Campo(this, "eVeterinario", 50);
    eSolicitante = Editores::Campo(this, "eSolicitante", 40);
    eCarnet = Editores::Campo(this, "eCarnet", 12);
    cMedio = new QComboBox(this);
    cMedio->setObjectName(QStringLiteral("cMedio"));
    cMedio->addItems({QString::fromUtf8("Camión"), QStringLiteral("Tren"), QStringLiteral("Barco"),
                      QStringLiteral("Arreo"), QString::fromUtf8("Aéreo")});
    cMedio->setCurrentIndex(-1);
    eConductor = Editores::Campo(this, "eConductor", 30);
    eConductor->setEnabled(false); // filled by the program
    SpeedButton5 = new QToolButton(this);
    SpeedButton5->setObjectName(QStringLiteral("SpeedButton5"));
    SpeedButton5->setIcon(Iconos::Icono(Iconos::Dibujo::Lupa));
    SpeedButton5->setToolTip(QStringLiteral("buscar registro de transportadora"));
    eRuta = Editores::Campo(this, "eRuta", 50);
    eDado = Editores::Campo(this, "eDado", 15);
    eDado->setEnabled(false);
    deFecha = new EditorFecha(this, true);
    deFecha->setObjectName(QStringLiteral("deFecha"));
    // Read-only because the number comes from saving; Guarda writes it here.
    eNro = Editores::Campo(this, "eNro", 10, false);
    SoloLectura(eNro, true);
    eComenta = Editores::Campo(this, "eComenta", 50);
    // A typed ";" becomes ",": the comment is written into ";"-separated exports.
    connect(eComenta, &QLineEdit::textEdited, this, [this](const QString& t) {
        // textEdited fires only for user edits, not for the setText below, so the replacement does
        // not re-enter this handler. The replacement keeps the length, so the saved cursor
        // position stays valid; setText would otherwise move the cursor to the end. Pasting "a;b"
        // gives "a,b".
        if (t.contains(QLatin1Char(';'))) {
            const int cursor = eComenta->cursorPosition();
            eComenta->setText(QString(t).replace(QLatin1Char(';'), QLatin1Char(',')));
            eComenta->setCursorPosition(cursor);
        }
    });
    BitBtn1 = new QPushButton(QStringLiteral("Guardar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Enter in any field triggers Guardar. Cancelar is not auto-default, so focusing it does not
    // take Enter over.
    BitBtn1->setDefault(true);
    BitBtn1->setAutoDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancelar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    // Cancel rejects the dialog without reading any field.
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(SpeedButton5, &QToolButton::clicked, this, &EntradaGuia::SpeedButton5Click);
    // The lists of each side follow its district and province.
    connect(cProvinciaO, &QComboBox::activated, this,
            [this] { RefrescaListaMunicipios(Lado::Origen); });
    connect(cProvinciaD, &QComboBox::activated, this,
            [this] { RefrescaListaMunicipios(Lado::Destino); });
    // Lets this dialog's eventFilter see the route field gaining focus.
    eRuta->installEventFilter(this);
}

// Each time the route field gains focus, its text is rebuilt from the municipalities, replacing
// whatever was typed there. The event is passed on, not consumed, so the field still takes focus
// normally.
bool EntradaGuia::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == eRuta && evento->type() == QEvent::FocusIn)
        ColocaRutaAutorizada();
    return QDialog::eventFilter(objeto, evento);
}

// Controles and Lugar give the same six items in the same order (rubro, district, province,
// municipality, premises, owner), so LlenaLugar can pair each widget with its stored value on
// either side.
EntradaGuia::ControlesLado EntradaGuia::Controles(Lado lado) const {
    if (lado == Lado::Origen)
        return {cRubroO, cDistritalO, cProvinciaO, cMunicipioO, ePropietarioO, ePredioO};
    return {cRubroD, cDistritalD, cProvinciaD, cMunicipioD, ePropietarioD, ePredioD};
}

EntradaGuia::LugarGuardado EntradaGuia::Lugar(Lado lado, const DatosGuia& g) {
    if (lado == Lado::Origen)
        return {g.oriRubro,       g.oriIdDistrital,     g.oriIdProvincia,
                g.oriIdMunicipio, g.oriEstablecimiento, g.oriPropietario};
    return {g.desRubro,       g.desIdDistrital,     g.desIdProvincia,
            g.desIdMunicipio, g.desEstablecimiento, g.desPropietario};
}

// Lists the provinces of the district shown in the side's district list. The parameter name
// carries the side's letter, LaDisO or LaDisD, so the district must already be chosen when this
// runs.
void EntradaGuia::RefrescaListaProvincias(Lado lado) {
    const ControlesLado w = Controles(lado);
    const QChar x = lado == Lado::Origen ? QLatin1Char('O') : QLatin1Char('D');
    Consulta q({QStringLiteral("SELECT *"), QStringLiteral("FROM provincias"),
                QStringLiteral("WHERE IdDistrital = :LaDis%1").arg(x)});
    q.Texto(QStringLiteral("LaDis%1").arg(x), w.distrital->currentText(), 3);
    Editores::LlenaLista(w.provincia, q, "IdProvincia", "NombreProvincia");
}

void EntradaGuia::RefrescaListaMunicipios(Lado lado) {
    const ControlesLado w = Controles(lado);
    const QChar x = lado == Lado::Origen ? QLatin1Char('O') : QLatin1Char('D');
    // The bovine form lists them by name; the other-species form as the table holds them.
    QStringList l{QStringLiteral("SELECT *"), QStringLiteral("FROM Municipios")};
    if (rasgos_.municipiosOrdenados)
        l << QStringLiteral("WHERE IdDistrital = :LaDis%1").arg(x)
          << QStringLiteral("AND IdProvincia = :LaPro%1").arg(x)
          << QStringLiteral("ORDER BY NombreMunicipio");
    else
        l << QStringLiteral("WHERE IdDistrital = :LaDis%1 And IdProvincia = :LaPro%1").arg(x);
    Consulta q;
    q.FijaSql(l);
    // The district is bound from its displayed text, and the province from the selected item's
    // data, which is its IdProvincia key, not its name.
    q.Texto(QStringLiteral("LaDis%1").arg(x), w.distrital->currentText(), 3);
    // No province selected: no municipality.
    if (w.provincia->currentIndex() < 0)
        q.Nulo(QStringLiteral("LaPro%1").arg(x), TipoParametro::Texto);
    else
        q.Texto(QStringLiteral("LaPro%1").arg(x), w.provincia->currentData().toString(), 2);
    Editores::LlenaLista(w.municipio, q, "IdMunicipio", "NombreMunicipio");
}

// This order is the one kColumnaObjetivo maps from. The eighth box is present only when cIncub
// exists.
std::vector<QCheckBox*> EntradaGuia::Objetivos() const {
    std::vector<QCheckBox*> c{cRecri, cEngor, cRepro, cExpos, cFeria, cFaena, cTrans};
    if (cIncub)
        c.push_back(cIncub);
    return c;
}

// Unchecks every box, then enables only those that fit the destination's rubro text; setEnabled
// alone would leave a check from another rubro in place. Example: "Embarcadero" enables Recría,
// Engorde, Reproducción and Tránsito; "Remate" enables Exposición and Feria; a rubro not named
// here leaves every box disabled.
void EntradaGuia::RefrescaObjetivos() {
    const QString r = cRubroD->currentText();
    auto es = [&](std::initializer_list<const char*> rubros) {
        for (const char* x : rubros)
            if (r == QLatin1String(x))
                return true;
        return false;
    };
    for (QCheckBox* c : Objetivos())
        c->setChecked(false);
    const bool cria = es({"Predio", "Embarcadero", "Potrero"});
    cRecri->setEnabled(cria);
    cEngor->setEnabled(cria);
    cRepro->setEnabled(cria);
    cExpos->setEnabled(es({"Feria", "Remate"}));
    cFeria->setEnabled(es({"Feria", "Remate"}));
    cTrans->setEnabled(es({"Embarcadero", "Potrero"}));
    cFaena->setEnabled(es({"Matadero", "Consumo"}));
    if (cIncub)
        cIncub->setEnabled(es({"Incubadora"}));
}

// The boxes' columns: Cria, Engorde, Reproduccion, Exposicion, Feria, Faena, Transito (7) and
// Incubacion (6).
namespace {
// The index is a box's position in Objetivos(), the value its column in the objectives array:
// Tránsito (box 6) goes to 7, Incubadora (box 7) goes to 6, and the others keep their position.
constexpr size_t kColumnaObjetivo[] = {0, 1, 2, 3, 4, 5, 7, 6};
}

// Sets only the boxes that exist, so without an Incubadora box objetivos[6] is ignored. Call it
// after RefrescaObjetivos, which clears every box.
void EntradaGuia::FijaObjetivos(const std::array<bool, 8>& objetivos) {
    const auto casillas = Objetivos();
    for (size_t i = 0; i < casillas.size(); ++i)
        casillas[i]->setChecked(objetivos[kColumnaObjetivo[i]]);
}

// The order matters: rubro and district first, then the province list built from that district,
// then the province chosen, then the municipalities built from it. Rubro and district are matched
// by text, province and municipality by key; no match leaves the list blank. Objectives are reset
// only for the destination, since they follow its rubro.
void EntradaGuia::LlenaLugar(Lado lado, const DatosGuia& g, bool reiniciaObjetivos) {
    const ControlesLado w = Controles(lado);
    const LugarGuardado l = Lugar(lado, g);
    w.rubro->setCurrentIndex(w.rubro->findText(l.rubro));
    w.distrital->setCurrentIndex(w.distrital->findText(l.distrital));
    RefrescaListaProvincias(lado);
    ReglasRubro(lado);
    if (reiniciaObjetivos && lado == Lado::Destino)
        RefrescaObjetivos();
    Selecciona(w.provincia, l.provincia);
    RefrescaListaMunicipios(lado);
    Selecciona(w.municipio, l.municipio);
    w.predio->setText(l.establecimiento);
    w.propietario->setText(l.propietario);
}

// Adds every group count in a 32-bit integer and returns it as decimal text; no counts give "0".
QString EntradaGuia::TotalGrupos(const DatosGuia& g) {
    std::int32_t total = 0;
    for (std::int32_t n : g.cantidadesGrupo)
        total += n;
    return QString::number(total);
}

// Example: origin "Warnes" and destination "Montero" give "Warnes - Montero". When both name the
// same municipality, even differing only in surrounding blanks, the result is "Warnes - " followed
// by the destination's premises. The untrimmed texts are joined.
void EntradaGuia::ColocaRutaAutorizada() {
    const QString o = cMunicipioO->currentText();
    const QString d = cMunicipioD->currentText();
    eRuta->setText(o.trimmed() != d.trimmed() ? o + QStringLiteral(" - ") + d
                                              : o + QStringLiteral(" - ") + ePredioD->text());
}

// Each Grupo* builder makes a group box owned by the dialog and moves shared widgets into it. A
// widget lives in one layout at a time, so each builder is called once per form.
QGroupBox* EntradaGuia::GrupoSolicitante() {
    auto* g = new QGroupBox(QStringLiteral("Solicitante"), this);
    auto* f = new QFormLayout(g);
    f->addRow(QStringLiteral("Solicitante"), eSolicitante);
    f->addRow(QStringLiteral("C. I."), eCarnet);
    return g;
}

QGroupBox* EntradaGuia::GrupoTransporte() {
    auto* g = new QGroupBox(QStringLiteral("Medio de transporte"), this);
    auto* f = new QFormLayout(g);
    auto* medio = new QHBoxLayout;
    medio->addWidget(cMedio, 1);
    medio->addWidget(SpeedButton5);
    f->addRow(QStringLiteral("Medio "), medio);
    f->addRow(QString::fromUtf8("Nro. Placa  y/ó Registro vehículo"), eConductor);
    return g;
}

QGroupBox* EntradaGuia::GrupoAutorizacion() {
    auto* g = new QGroupBox(QString::fromUtf8("Autorización de movimiento"), this);
    auto* f = new QFormLayout(g);
    f->addRow(QStringLiteral("Ruta autorizada"), eRuta);
    auto* lugar = new QHBoxLayout;
    lugar->addWidget(eDado, 1);
    lugar->addWidget(new QLabel(QStringLiteral("Fecha"), g));
    lugar->addWidget(deFecha);
    f->addRow(QStringLiteral("Es dado en"), lugar);
    return g;
}

QGroupBox* EntradaGuia::GrupoNumero() {
    auto* g = new QGroupBox(QString::fromUtf8("Nro. Guía"), this);
    auto* l = new QHBoxLayout(g);
    l->addWidget(eNro);
    return g;
}

QGroupBox* EntradaGuia::GrupoComentario() {
    auto* g = new QGroupBox(QStringLiteral("Comentarios respecto a esta GMA"), this);
    auto* l = new QHBoxLayout(g);
    l->addWidget(eComenta);
    return g;
}

// A null certificado omits the certificate row; the caller supplies the owner row's label.
QGroupBox* EntradaGuia::GrupoLugar(Lado lado, QLayout* certificado,
                                   const QString& etiquetaPropietario) {
    const ControlesLado w = Controles(lado);
    auto* g = new QGroupBox(
        lado == Lado::Origen ? QStringLiteral("Origen") : QStringLiteral("Destino"), this);
    auto* f = new QFormLayout(g);
    f->addRow(QStringLiteral("Rubro"), w.rubro);
    auto* politica = new QHBoxLayout;
    politica->addWidget(w.distrital);
    politica->addWidget(w.provincia, 2);
    politica->addWidget(w.municipio, 2);
    f->addRow(QString::fromUtf8("Ubicación política"), politica);
    if (certificado)
        f->addRow(QStringLiteral("Certificado Nro."), certificado);
    f->addRow(etiquetaPropietario, w.propietario);
    f->addRow(QStringLiteral("Establecimiento"), w.predio);
    return g;
}

QGroupBox* EntradaGuia::GrupoAnimales(QToolButton* boton, QLabel* total,
                                      const QString& etiquetaEspecie) {
    auto* g = new QGroupBox(QStringLiteral("Animales a movilizar"), this);
    auto* a = new QHBoxLayout(g);
    a->addWidget(boton);
    a->addWidget(new QLabel(QStringLiteral("Total"), g));
    a->addWidget(total);
    a->addWidget(new QLabel(etiquetaEspecie, g));
    a->addWidget(stEspecie);
    a->addStretch();
    return g;
}

// Four boxes per row: eight boxes fill rows 0 and 1, and Tránsito, the seventh, lands at row 1,
// column 2.
QGroupBox* EntradaGuia::GrupoObjetivos() {
    auto* g = new QGroupBox(QStringLiteral("Objetivo del movimiento"), this);
    auto* o = new QGridLayout(g);
    const auto casillas = Objetivos();
    for (size_t i = 0; i < casillas.size(); ++i)
        o->addWidget(casillas[i], int(i / 4), int(i % 4));
    return g;
}

// The certificates field stretches to fill its row, with the caller's optional button beside it.
QGroupBox* EntradaGuia::GrupoVacuna(const QString& etiquetaCertificados, QWidget* boton) {
    auto* g = new QGroupBox(QString::fromUtf8("Datos de la vacunación"), this);
    auto* v = new QFormLayout(g);
    v->addRow(QStringLiteral("Contra la enfermedad"), eEnfermedad);
    v->addRow(QString::fromUtf8("Fecha vacunación"), eVacunacion);
    v->addRow(QStringLiteral("Veterinario responsable"), eVeterinario);
    auto* otros = new QHBoxLayout;
    otros->addWidget(eCertificados, 1);
    if (boton)
        otros->addWidget(boton);
    v->addRow(etiquetaCertificados, otros);
    return g;
}

// Sets the dialog's top-level layout, so it is called once, after every group is built. Both
// columns stretch equally; the right column's stretch keeps its groups at the top, and the buttons
// sit below both columns.
void EntradaGuia::Distribuye(const QList<QWidget*>& izquierda, const QList<QWidget*>& derecha) {
    auto* i = new QVBoxLayout;
    for (QWidget* w : izquierda)
        i->addWidget(w);
    auto* d = new QVBoxLayout;
    for (QWidget* w : derecha)
        d->addWidget(w);
    d->addStretch();
    auto* columnas = new QHBoxLayout;
    columnas->addLayout(i, 1);
    columnas->addLayout(d, 1);
    auto* botones = Ventanas::FilaBotones({BitBtn1, BitBtn2});
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(columnas);
    todo->addLayout(botones);
}

// A read-only field takes the button colour as its background, so it looks unlike the fields the
// user fills.
void EntradaGuia::SoloLectura(QLineEdit* campo, bool soloLectura) {
    campo->setReadOnly(soloLectura);
    // Tab goes from one field the user fills to the next; a read-only one is reached by a
    // click, to select and copy its text.
    campo->setFocusPolicy(soloLectura ? Qt::ClickFocus : Qt::StrongFocus);
    QPalette p = campo->palette();
    p.setColor(QPalette::Base,
               soloLectura ? campo->palette().color(QPalette::Button) : QColor(Qt::white));
    campo->setPalette(p);
}

// Modo 0 marks a new guide: Guarda passes Modo == 0 to GuardarGuia. The date defaults to today,
// the transport field to the inspection notice, and the place to Localidad.
void EntradaGuia::IniciaNueva() {
    Modo = 0;
    deFecha->setDate(QDate::currentDate());
    eConductor->setText(QString::fromUtf8("SUJETO A INSPECCIÓN EN P.C."));
    eDado->setText(Localidad);
}

// Copies the shared fields into g: rubros, districts and transport by displayed text, provinces
// and municipalities by key (empty when none is chosen). Objectives go through kColumnaObjetivo,
// so without an Incubadora box objetivos[6] keeps g's value. The official is always the session's
// user, not a field.
void EntradaGuia::LeeComunes(DatosGuia& g) const {
    g.especie = stEspecie->text();
    g.oriRubro = cRubroO->currentText();
    g.oriEstablecimiento = ePredioO->text();
    g.oriPropietario = ePropietarioO->text();
    g.oriIdDistrital = cDistritalO->currentText();
    g.oriIdProvincia = cProvinciaO->currentData().toString();
    g.oriIdMunicipio = cMunicipioO->currentData().toString();
    g.desRubro = cRubroD->currentText();
    g.desEstablecimiento = ePredioD->text();
    g.desPropietario = ePropietarioD->text();
    g.desIdDistrital = cDistritalD->currentText();
    g.desIdProvincia = cProvinciaD->currentData().toString();
    g.desIdMunicipio = cMunicipioD->currentData().toString();
    const auto casillas = Objetivos();
    for (size_t i = 0; i < casillas.size(); ++i)
        g.objetivos[kColumnaObjetivo[i]] = casillas[i]->isChecked();
    g.vacunaEnfermedad = eEnfermedad->text();
    g.vacunaFecha = eVacunacion->text();
    g.vacunaMedico = eVeterinario->text();
    g.vacunaCertificados = eCertificados->text();
    g.solicitanteNombre = eSolicitante->text();
    g.solicitanteCarnet = eCarnet->text();
    g.medioTransporte = cMedio->currentText();
    g.medioConductor = eConductor->text();
    g.autorizaRuta = eRuta->text();
    g.autorizaDadoEn = eDado->text();
    g.autorizaFecha = deFecha->date();
    g.funcionario = UsuarioBase;
    g.comentarios = eComenta->text();
}

// MedioDeTipo picks the index of the vehicle type among the list's texts. For -1 the choice is
// cleared and the user is told which media exist; the conductor is set either way.
void EntradaGuia::FijaTransporte(const QString& tipo, const QString& conductor) {
    QStringList medios;
    for (int i = 0; i < cMedio->count(); ++i)
        medios << cMedio->itemText(i);
    const int medio = MedioDeTipo(medios, tipo);
    cMedio->setCurrentIndex(medio);
    eConductor->setText(conductor);
    if (medio < 0)
        Mensajes::MuestraInformacion(
            QString::fromUtf8("El tipo de vehículo \"%1\" no es uno de los medios de la guía (%2): "
                              "elija el medio de transporte.")
                .arg(tipo.trimmed(), medios.join(QStringLiteral(", "))));
}

// Opens the transport search modally and returns once it is closed.
void EntradaGuia::SpeedButton5Click() {
    TfSearch busqueda(this, this);
    Ventanas::MuestraModal(busqueda);
}

// The wait cursor lasts for the whole save. On success the dialog is accepted and closes; on
// failure it stays open with its entries, so the user can correct them.
bool EntradaGuia::Guarda(DatosGuia& guia, const QString& distritoCargado) {
    Ventanas::CursorEspera espera;
    const bool guardada = GuardarGuia(forma_, Modo == 0, guia, distritoCargado, consola_);
    // A bovine guide shows the number it was saved under, or tried when the insert was refused
    // (none when the numbering itself failed). A new other-species guide is numbered and stored
    // in one step: its number is not shown.
    if (forma_ == FormaGuia::Bovina && guia.nroGuia > 0)
        eNro->setText(QString::number(guia.nroGuia));
    if (!guardada)
        return false;
    accept();
    return true;
}

void EntradaGuia::LlenaSolicitante(const DatosGuia& g) {
    stEspecie->setText(g.especie);
    eSolicitante->setText(g.solicitanteNombre);
    eCarnet->setText(g.solicitanteCarnet);
}

// For a duplicate, the place becomes the capital of the workstation's department, the date becomes
// today, and the comment field is left as it is instead of copied; otherwise the stored values are
// shown. The medium is matched by text, so an unknown one leaves no selection.
void EntradaGuia::LlenaAutorizacion(const DatosGuia& g, bool duplicado) {
    cMedio->setCurrentIndex(cMedio->findText(g.medioTransporte));
    eConductor->setText(g.medioConductor);
    eRuta->setText(g.autorizaRuta);
    eDado->setText(duplicado ? CapitalDepartamento(IdDistrital) : g.autorizaDadoEn);
    deFecha->setDate(duplicado ? QDate::currentDate() : g.autorizaFecha);
    eEnfermedad->setText(g.vacunaEnfermedad);
    eVacunacion->setText(g.vacunaFecha);
    eVeterinario->setText(g.vacunaMedico);
    eCertificados->setText(g.vacunaCertificados);
    if (!duplicado)
        eComenta->setText(g.comentarios);
}
