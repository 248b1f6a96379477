// The certificate forms' save protocol.
#include "vaccination/FormaCertificado.h"

#include "common/Editores.h"
#include "common/Mensajes.h"
#include "common/Utilidades.h"
#include "common/Vocabulario.h"
#include "db/Errores.h"
#include "sesion/Globales.h"
#include "vaccination/ConsolaDeCertificados.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The province and municipality statements of the entry forms.
RellenoGeografia::Sentencias SentenciasGeografia() {
    return {
        {QStringLiteral("select *"), QStringLiteral("from provincias"),
         QStringLiteral("where IdDistrital = :LaDis"), QStringLiteral("order by NombreProvincia")},
        {QStringLiteral("select *"), QStringLiteral("from Municipios"),
         QStringLiteral("where IdDistrital = :LaDis"), QStringLiteral("and IdProvincia = :LaPro"),
         QStringLiteral("order by NombreMunicipio")}};
}

QComboBox* Lista(QWidget* padre, const char* nombre) {
    auto* cb = new QComboBox(padre);
    cb->setObjectName(QLatin1String(nombre));
    return cb;
}

} // namespace

// Only the two buttons are built here; the derived form lays out its own groups. Guardar is the
// default button, so Enter in a field runs BitBtn1Click. Cancelar closes through reject and writes
// nothing.
FormaCertificado::FormaCertificado(QWidget* padre) : QDialog(padre) {
    BitBtn1 = new QPushButton(QStringLiteral("Guardar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancelar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    connect(BitBtn1, &QPushButton::clicked, this, &FormaCertificado::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// Each widget is stored through the reference members of `c`, so the form's own pointer fields are
// set even though `c` is const. The code field's object name comes from `rotulos`, so each form
// can name it its own way.
FormaCertificado::Grupo FormaCertificado::ArmaPredio(const RotulosPredio& rotulos,
                                                     const CamposPredio& c) {
    using Editores::Campo;
    Grupo g{new QGroupBox(QStringLiteral("Establecimiento ganadero"), this), nullptr};
    c.nombre = Campo(g.caja, "ePredio", 50);
    c.codigo = Campo(g.caja, rotulos.objetoCodigo, 20);
    c.distrital = Lista(g.caja, "cbDistrital");
    c.distrital->addItems(Vocabulario::Distritales());
    c.provincias = Lista(g.caja, "dbProvincias");
    c.municipios = Lista(g.caja, "dbMunicipios");
    c.localidad = Campo(g.caja, "eLocalidad", 25);
    g.filas = new QFormLayout(g.caja);
    g.filas->addRow(rotulos.nombre, c.nombre);
    g.filas->addRow(rotulos.codigo, c.codigo);
    g.filas->addRow(QStringLiteral("Distrital"), c.distrital);
    g.filas->addRow(QStringLiteral("Provincia"), c.provincias);
    g.filas->addRow(QStringLiteral("Municipio"), c.municipios);
    g.filas->addRow(QStringLiteral("Localidad"), c.localidad);
    // Creation: the user's department, then its provinces and municipalities.
    c.geografia =
        new RellenoGeografia(c.distrital, c.provincias, c.municipios, SentenciasGeografia(), this);
    // The department is preset to the session's IdDistrital before the form opens.
    // RellenoGeografia is built with the two statements above, so the province list follows the
    // department and the municipality list follows both.
    c.geografia->FijaDistrital(IdDistrital);
    return g;
}

FormaCertificado::Grupo FormaCertificado::ArmaPropietario(int largoCarnet,
                                                          const CamposPropietario& c) {
    using Editores::Campo;
    Grupo g{new QGroupBox(QStringLiteral("Propietario del ganado"), this), nullptr};
    // The card field's width is the caller's `largoCarnet`. The other three name fields are fixed
    // at 25.
    c.carnet = Campo(g.caja, "eCarnet", largoCarnet, true, true);
    c.paterno = Campo(g.caja, "ePaterno", 25);
    c.materno = Campo(g.caja, "eMaterno", 25);
    c.nombres = Campo(g.caja, "eNombres", 25);
    g.filas = new QFormLayout(g.caja);
    g.filas->addRow(QStringLiteral("C. I."), c.carnet);
    g.filas->addRow(QStringLiteral("Paterno"), c.paterno);
    g.filas->addRow(QStringLiteral("Materno"), c.materno);
    g.filas->addRow(QStringLiteral("Nombres"), c.nombres);
    return g;
}

// The dose widget is supplied by the form, so each form picks its own editor type, and it is
// always the group's first row.
FormaCertificado::Grupo FormaCertificado::ArmaVacuna(QWidget* dosis, const CamposVacuna& c) {
    using Editores::Campo;
    Grupo g{new QGroupBox(QStringLiteral("Datos de la vacuna"), this), nullptr};
    c.laboratorio = Campo(g.caja, "eLaboratorio", 30);
    c.serie = Campo(g.caja, "eSerie", 15);
    c.partida = Campo(g.caja, "ePartida", 10);
    c.procedencia = Campo(g.caja, "eProcedencia", 20);
    c.expiracion = Campo(g.caja, "eExpiracion", 10);
    g.filas = new QFormLayout(g.caja);
    g.filas->addRow(QStringLiteral("Cant. dosis"), dosis);
    g.filas->addRow(QStringLiteral("Laboratorio"), c.laboratorio);
    g.filas->addRow(QStringLiteral("Serie"), c.serie);
    g.filas->addRow(QStringLiteral("Partida"), c.partida);
    g.filas->addRow(QStringLiteral("Procedencia"), c.procedencia);
    g.filas->addRow(QString::fromUtf8("Expiración"), c.expiracion);
    return g;
}

// The editors are parented to the widget `filas` is installed on, so `filas` must already belong
// to a widget, as the Grupo layouts built above do.
void FormaCertificado::AgregaFechas(QFormLayout* filas, EditorFecha*& vacuna,
                                    EditorFecha*& certifica) {
    QWidget* caja = filas->parentWidget();
    vacuna = new EditorFecha(caja);
    vacuna->setObjectName(QStringLiteral("deFechaVacuna"));
    certifica = new EditorFecha(caja);
    certifica->setObjectName(QStringLiteral("deFechaCertifica"));
    filas->addRow(QString::fromUtf8("Fecha Vacunación"), vacuna);
    filas->addRow(QString::fromUtf8("Fecha Certificación"), certifica);
}

// The caption is worked out on every show from Modo, so the opener must set Modo before showing
// the dialog.
void FormaCertificado::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    setWindowTitle(Modo == 0 ? QString::fromUtf8("Añadir nuevo registro")
                             : QStringLiteral("Modificar datos del registro"));
}

// This is the default wording for a refused insert: a fixed line followed by the database's text.
// FallaEdicion has no default, so each form must give its own.
QString FormaCertificado::FallaInsercion(const ErrorTarvelion& e) const {
    return QStringLiteral("No se ha podido insertar el registro !\n") + e.Texto();
}

// Verifica runs first. A non-empty result is shown, the dialog stays open and nothing is written.
void FormaCertificado::BitBtn1Click() {
    const QString falla = Verifica();
    if (!falla.isEmpty()) {
        Mensajes::MuestraError(falla);
        return;
    }
    // Only ErrorBaseDatos is caught and turned into a message that keeps the form open. Any other
    // exception leaves the slot.
    if (Modo == 0) {
        try {
            Inserta();
        } catch (const ErrorBaseDatos& e) {
            Mensajes::MuestraError(FallaInsercion(e));
            return;
        }
        // After a successful insert, an open console reruns its list. With no console, the user is
        // told the number and premises that were added. The dialog is accepted in both cases.
        if (consola_)
            consola_->ArmaConsultaVacunas();
        else
            Mensajes::MuestraInformacion(QString::fromUtf8("Se agregó el certificado Nro. ") +
                                         Numero() + QStringLiteral(" de ") + Predio() +
                                         QStringLiteral(" a la base de datos"));
        accept();
        return;
    }
    // An edit reads its old key from the console, so without one the slot throws instead of
    // showing a message.
    if (!consola_)
        throw ErrorBaseDatos(QStringLiteral("La consola de certificados no está abierta."));
    // The old key is read before the list is rerun, because the rerun changes the current row. For
    // example, if certificate 15 of cycle "21" is saved as 16, Edita updates the row keyed ("21",
    // 15), the list reruns, and Localiza("21", 16) makes the changed row current.
    try {
        Edita(consola_->Actual(QStringLiteral("IdCiclo")).toString(),
              consola_->Actual(QStringLiteral("CertificadoNro")));
    } catch (const ErrorBaseDatos& e) {
        Mensajes::MuestraError(FallaEdicion(e));
        return;
    }
    consola_->ArmaConsultaVacunas();
    consola_->Localiza(Ciclo(), int(TextoAEntero(Numero())));
    accept();
}
