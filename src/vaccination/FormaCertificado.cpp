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

FormaCertificado::FormaCertificado(QWidget* padre) : QDialog(padre) {
    BitBtn1 = new QPushButton(QStringLiteral("Guardar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancelar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    connect(BitBtn1, &QPushButton::clicked, this, &FormaCertificado::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

FormaCertificado::GrupoPredio FormaCertificado::ArmaPredio(const RotulosPredio& rotulos) {
    using Editores::Campo;
    GrupoPredio g{};
    g.caja = new QGroupBox(QStringLiteral("Establecimiento ganadero"), this);
    g.nombre = Campo(g.caja, "ePredio", 50);
    g.codigo = Campo(g.caja, rotulos.objetoCodigo, 20);
    g.distrital = Lista(g.caja, "cbDistrital");
    g.distrital->addItems(Vocabulario::Distritales());
    g.provincias = Lista(g.caja, "dbProvincias");
    g.municipios = Lista(g.caja, "dbMunicipios");
    g.localidad = Campo(g.caja, "eLocalidad", 25);
    g.filas = new QFormLayout(g.caja);
    g.filas->addRow(rotulos.nombre, g.nombre);
    g.filas->addRow(rotulos.codigo, g.codigo);
    g.filas->addRow(QStringLiteral("Distrital"), g.distrital);
    g.filas->addRow(QStringLiteral("Provincia"), g.provincias);
    g.filas->addRow(QStringLiteral("Municipio"), g.municipios);
    g.filas->addRow(QStringLiteral("Localidad"), g.localidad);
    // Creation: the user's department, then its provinces and municipalities.
    g.geografia =
        new RellenoGeografia(g.distrital, g.provincias, g.municipios, SentenciasGeografia(), this);
    g.geografia->FijaDistrital(IdDistrital);
    return g;
}

FormaCertificado::GrupoPropietario FormaCertificado::ArmaPropietario(int largoCarnet) {
    using Editores::Campo;
    GrupoPropietario g{};
    g.caja = new QGroupBox(QStringLiteral("Propietario del ganado"), this);
    g.carnet = Campo(g.caja, "eCarnet", largoCarnet, true, true);
    g.paterno = Campo(g.caja, "ePaterno", 25);
    g.materno = Campo(g.caja, "eMaterno", 25);
    g.nombres = Campo(g.caja, "eNombres", 25);
    g.filas = new QFormLayout(g.caja);
    g.filas->addRow(QStringLiteral("C. I."), g.carnet);
    g.filas->addRow(QStringLiteral("Paterno"), g.paterno);
    g.filas->addRow(QStringLiteral("Materno"), g.materno);
    g.filas->addRow(QStringLiteral("Nombres"), g.nombres);
    return g;
}

FormaCertificado::GrupoVacuna FormaCertificado::ArmaVacuna(QWidget* dosis) {
    using Editores::Campo;
    GrupoVacuna g{};
    g.caja = new QGroupBox(QStringLiteral("Datos de la vacuna"), this);
    g.laboratorio = Campo(g.caja, "eLaboratorio", 30);
    g.serie = Campo(g.caja, "eSerie", 15);
    g.partida = Campo(g.caja, "ePartida", 10);
    g.procedencia = Campo(g.caja, "eProcedencia", 20);
    g.expiracion = Campo(g.caja, "eExpiracion", 10);
    g.filas = new QFormLayout(g.caja);
    g.filas->addRow(QStringLiteral("Cant. dosis"), dosis);
    g.filas->addRow(QStringLiteral("Laboratorio"), g.laboratorio);
    g.filas->addRow(QStringLiteral("Serie"), g.serie);
    g.filas->addRow(QStringLiteral("Partida"), g.partida);
    g.filas->addRow(QStringLiteral("Procedencia"), g.procedencia);
    g.filas->addRow(QString::fromUtf8("Expiración"), g.expiracion);
    return g;
}

FormaCertificado::FechasCertificacion FormaCertificado::AgregaFechas(QFormLayout* filas) {
    QWidget* caja = filas->parentWidget();
    FechasCertificacion f{new EditorFecha(caja), new EditorFecha(caja)};
    f.vacuna->setObjectName(QStringLiteral("deFechaVacuna"));
    f.certifica->setObjectName(QStringLiteral("deFechaCertifica"));
    filas->addRow(QString::fromUtf8("Fecha Vacunación"), f.vacuna);
    filas->addRow(QString::fromUtf8("Fecha Certificación"), f.certifica);
    return f;
}

void FormaCertificado::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    setWindowTitle(Modo == 0 ? QString::fromUtf8("Añadir nuevo registro")
                             : QStringLiteral("Modificar datos del registro"));
}

QString FormaCertificado::FallaInsercion(const ErrorTarvelion& e) const {
    return QStringLiteral("No se ha podido insertar el registro !\n") + e.Texto();
}

void FormaCertificado::BitBtn1Click() {
    const QString falla = Verifica();
    if (!falla.isEmpty()) {
        Mensajes::MuestraError(falla);
        return;
    }
    if (Modo == 0) {
        try {
            Inserta();
        } catch (const ErrorBaseDatos& e) {
            Mensajes::MuestraError(FallaInsercion(e));
            return;
        }
        if (consola_)
            consola_->ArmaConsultaVacunas();
        else
            Mensajes::MuestraInformacion(QString::fromUtf8("Se agregó el certificado Nro. ") +
                                         Numero() + QStringLiteral(" de ") + Predio() +
                                         QStringLiteral(" a la base de datos"));
        accept();
        return;
    }
    if (!consola_)
        throw ErrorBaseDatos(QStringLiteral("La consola de certificados no está abierta."));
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
