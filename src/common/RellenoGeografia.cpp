// Refilling the province and municipality lists.
#include "common/RellenoGeografia.h"

#include "db/Consulta.h"

#include <QComboBox>

// The usual statements, one line of SQL per item: the provinces of a district, and the
// municipalities of a district and province. Both lists are ordered by name.
RellenoGeografia::Sentencias RellenoGeografia::Ordinarias() {
    Sentencias s;
    s.provincias = {QStringLiteral("SELECT *"), QStringLiteral("FROM Provincias"),
                    QStringLiteral("WHERE IdDistrital = :LaDis"),
                    QStringLiteral("ORDER BY NombreProvincia")};
    s.municipios = {QStringLiteral("SELECT *"), QStringLiteral("FROM Municipios"),
                    QStringLiteral("WHERE IdDistrital = :LaDis"),
                    QStringLiteral("AND IdProvincia = :LaPro"),
                    QStringLiteral("ORDER BY NombreMunicipio")};
    return s;
}

RellenoGeografia::RellenoGeografia(QComboBox* distrital, QComboBox* provincias,
                                   QComboBox* municipios, const Sentencias& sentencias,
                                   QObject* padre)
    : QObject(padre), distrital_(distrital), provincias_(provincias), municipios_(municipios),
      sentencias_(sentencias) {
    // A new district refills the provinces and then the municipalities, so the municipalities
    // follow the province that the refill selects. The handler is skipped while FijaDistrital sets
    // the district, because FijaDistrital refreshes on its own.
    connect(distrital_, &QComboBox::currentTextChanged, this, [this] {
        if (fijando_)
            return;
        RefrescaProvincias();
        RefrescaMunicipios();
    });
    // Each clear and add during RefrescaProvincias can change the index. The flag keeps those
    // changes from running one municipality query each.
    connect(provincias_, &QComboBox::currentIndexChanged, this, [this] {
        if (!refrescando_)
            RefrescaMunicipios();
    });
}

// The refresh runs even when the code matches the district already shown, a case in which no
// change signal fires. A code not in the list leaves no district selected, because findText gives
// -1.
void RellenoGeografia::FijaDistrital(const QString& codigo) {
    fijando_ = true;
    distrital_->setCurrentIndex(distrital_->findText(codigo));
    fijando_ = false;
    RefrescaProvincias();
    RefrescaMunicipios();
}

namespace {

// A refilled list is never narrower than its longest name ("Cantón Ñuflo de Chávez"), so no
// name is cut in the closed list, whatever room the form's layout would give it.
void AnchoDeNombres(QComboBox& lista) {
    // With AdjustToContents the size hint covers the widest item, and setting it as the minimum
    // width keeps that width.
    lista.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lista.setMinimumWidth(lista.sizeHint().width());
}

} // namespace

void RellenoGeografia::RefrescaProvincias() {
    Consulta q;
    q.FijaSql(sentencias_.provincias);
    q.Texto(sentencias_.parametroDistrital, distrital_->currentText(), 3);
    q.Abre();
    refrescando_ = true;
    provincias_->clear();
    for (q.Primero(); !q.Eof(); q.Siguiente())
        provincias_->addItem(q.TextoCampo(QStringLiteral("NombreProvincia")),
                             q.TextoCampo(QStringLiteral("IdProvincia")));
    // The first province is selected when there is one. With none the index is -1, and IdProvincia
    // then gives an empty id.
    provincias_->setCurrentIndex(provincias_->count() > 0 ? 0 : -1);
    AnchoDeNombres(*provincias_);
    refrescando_ = false;
}

void RellenoGeografia::RefrescaMunicipios() {
    // The municipality list is optional; without it, only provinces are kept.
    if (!municipios_)
        return;
    Consulta q;
    q.FijaSql(sentencias_.municipios);
    q.Texto(sentencias_.parametroDistrital, distrital_->currentText(), 3);
    // Without a province the query runs with an empty key and finds nothing.
    q.Texto(sentencias_.parametroProvincia, IdProvincia(), 3);
    q.Abre();
    municipios_->clear();
    for (q.Primero(); !q.Eof(); q.Siguiente())
        municipios_->addItem(q.TextoCampo(QStringLiteral("NombreMunicipio")),
                             q.TextoCampo(QStringLiteral("IdMunicipio")));
    municipios_->setCurrentIndex(municipios_->count() > 0 ? 0 : -1);
    AnchoDeNombres(*municipios_);
}

QString RellenoGeografia::IdProvincia() const {
    return provincias_->currentIndex() < 0 ? QString() : provincias_->currentData().toString();
}

QString RellenoGeografia::IdMunicipio() const {
    return !municipios_ || municipios_->currentIndex() < 0 ? QString()
                                                           : municipios_->currentData().toString();
}

// Selects by stored id, not by shown name. An unknown id returns false and leaves the selection as
// it was. When the index changes, the connected signal refills the municipalities.
bool RellenoGeografia::SeleccionaProvincia(const QString& id) {
    const int i = provincias_->findData(id);
    if (i < 0)
        return false;
    provincias_->setCurrentIndex(i);
    return true;
}

bool RellenoGeografia::SeleccionaMunicipio(const QString& id) {
    if (!municipios_)
        return false;
    const int i = municipios_->findData(id);
    if (i < 0)
        return false;
    municipios_->setCurrentIndex(i);
    return true;
}
