// Legacy certificate entry form.
#include "vaccination/TfVacunaA.h"

#include "common/Editores.h"
#include "common/RellenoGeografia.h"
#include "common/Utilidades.h"
#include "common/Ventanas.h"
#include "common/Vocabulario.h"
#include "sesion/Globales.h"
#include "vaccination/ConsolaDeCertificados.h"
#include "vaccination/ConsultaVacunasLegado.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The animal fields' names: e + the Vacunaciones column.
const char* const kAnimales[] = {"Terneros", "Vaquillas", "Torillos", "Novillos",
                                 "Vacas",    "Toros",     "Bueyes",   "Bufalos"};

// A lookup list of a registry: the names shown, the keys behind them, nothing preselected.
QComboBox* Busqueda(QWidget* padre, const char* nombre, const QStringList& sentencia,
                    const char* clave, const char* texto) {
    // The statement arrives as its SQL lines, and LlenaLista fills the combo from them with the
    // clave column behind each shown texto, which is why Clave and EligeClave below read and
    // search the item data rather than the text.
    auto* cb = new QComboBox(padre);
    cb->setObjectName(QLatin1String(nombre));
    cb->setMaxVisibleItems(15);
    cb->setMinimumWidth(240);
    Editores::LlenaLista(cb, sentencia, clave, texto);
    // A highlighted lookup, as the form shows its registry choices.
    QPalette p = cb->palette();
    // Only the Base role changes, on a copy of the combo's own palette, so every other colour
    // stays as the style gives it.
    p.setColor(QPalette::Base, QColor(255, 255, 210));
    cb->setPalette(p);
    return cb;
}

// Index -1 means no row is chosen and gives a null QString, which Datos then stores as the
// supplier or vaccinator key; Verifica refuses both combos at index -1 before a save.
QString Clave(const QComboBox* cb) {
    return cb->currentIndex() < 0 ? QString() : cb->currentData().toString();
}

// findData gives -1 for a key that is not among the loaded rows, and index -1 clears the selection
// instead of keeping the previous certificate's choice.
void EligeClave(QComboBox* cb, const QString& clave) {
    cb->setCurrentIndex(cb->findData(clave));
}

} // namespace

// The sections are built first and the tab order last, because setTabOrder links widgets from
// every section and all of them must already exist.
TfVacunaA::TfVacunaA(QWidget* padre) : FormaCertificado(padre) {
    setObjectName(QStringLiteral("fVacunaA"));
    setWindowTitle(QStringLiteral("..."));
    using Editores::Campo;

    auto* gbVendedor = new QGroupBox(QString::fromUtf8("Ciclo de vacunación"), this);
    dbProveedor = Busqueda(gbVendedor, "dbProveedor",
                           {QStringLiteral("SELECT IdVeterinaria, NombreVeterinaria"),
                            QStringLiteral("FROM veterinarias"),
                            QStringLiteral("ORDER BY NombreVeterinaria")},
                           "IdVeterinaria", "NombreVeterinaria");
    // Nothing clears the selection after filling, so the first item added, 22, stays current until
    // SeleccionaCiclo or Muestra picks another.
    cbCiclo = new QComboBox(gbVendedor);
    cbCiclo->setObjectName(QStringLiteral("cbCiclo"));
    // Every cycle the legacy console lists (20 down to 11) and the two after it, so a stored
    // certificate always shows, and keeps, its own cycle.
    for (int c = 22; c >= 11; --c)
        cbCiclo->addItem(QString::number(c));
    // Length 10, uppercase off and digits on, in the parameter order the newer form's Editor
    // wrapper names; Datos later converts the text with TextoAEntero.
    eCertificado = Campo(gbVendedor, "eCertificado", 10, false, true);
    // The bold font is copied from the field's own font, so only the weight changes.
    QFont negrita = eCertificado->font();
    negrita.setBold(true);
    eCertificado->setFont(negrita);
    auto* fVendedor = new QFormLayout(gbVendedor);
    fVendedor->addRow(QStringLiteral("Proveedor vacuna"), dbProveedor);
    fVendedor->addRow(QStringLiteral("Ciclo"), cbCiclo);
    fVendedor->addRow(QStringLiteral("Certif. Nro."), eCertificado);

    auto* gbPropietario = ArmaPropietario(12, {eCarnet, ePaterno, eMaterno, eNombres}).caja;

    auto* gbAnimales = new QGroupBox(QStringLiteral("Animales vacunados"), this);
    auto* gAnimales = new QGridLayout(gbAnimales);
    const QString titulos[] = {QStringLiteral("Terneros"), QStringLiteral("Vaquillas"),
                               QStringLiteral("Torillos"), QStringLiteral("Novillos"),
                               QStringLiteral("Vacas"),    QStringLiteral("Toros"),
                               QStringLiteral("Bueyes"),   QString::fromUtf8("Búfalos")};
    // Four rows by two column pairs: the label goes in row i % 4, column (i / 4) * 2, and the
    // field one column to its right, so Toros, i = 5, lands in row 1, columns 2 and 3.
    for (size_t i = 0; i < 8; ++i) {
        eAnimales[i] =
            Campo(gbAnimales, (QByteArray("e") + kAnimales[i]).constData(), 4, false, true);
        eAnimales[i]->setAlignment(Qt::AlignRight);
        gAnimales->addWidget(new QLabel(titulos[i], gbAnimales), int(i % 4), int(i / 4) * 2);
        gAnimales->addWidget(eAnimales[i], int(i % 4), int(i / 4) * 2 + 1);
    }
    // Read-only and outside the tab chain, so only CalculaTotal writes it; Verifica treats its
    // empty text as no animals entered.
    eTotal = new QLineEdit(gbAnimales);
    eTotal->setObjectName(QStringLiteral("eTotal"));
    eTotal->setReadOnly(true);
    eTotal->setFocusPolicy(Qt::NoFocus);
    eTotal->setAlignment(Qt::AlignRight);
    gAnimales->addWidget(new QLabel(QStringLiteral("TOTAL"), gbAnimales), 4, 2);
    gAnimales->addWidget(eTotal, 4, 3);

    auto* gbCertificacion = new QGroupBox(QString::fromUtf8("Certificación"), this);
    // ISNULL turns a missing maternal surname into an empty text, because in SQL Server adding
    // NULL to a text yields NULL and the vaccinator would show with no name.
    dbVeterinario = Busqueda(
        gbCertificacion, "dbVeterinario",
        {QStringLiteral("SELECT Idcarnet, (Paterno+' '+ISNULL(Materno,'')+' '+Nombres) AS "
                        "NombreVeterinario"),
         QStringLiteral("FROM Veterinarios"), QStringLiteral("ORDER BY Paterno, Materno, Nombres")},
        "Idcarnet", "NombreVeterinario");
    auto* fCertificacion = new QFormLayout(gbCertificacion);
    fCertificacion->addRow(QStringLiteral("Veterinario(a) responsable"), dbVeterinario);
    AgregaFechas(fCertificacion, deFechaVacuna, deFechaCertifica);

    // A plain digits field, where the newer form uses a spin box; Datos converts its text with
    // TextoAEntero.
    eDosis = Campo(this, "eDosis", 5, false, true);
    auto* gbVacuna =
        ArmaVacuna(eDosis, {eLaboratorio, eSerie, ePartida, eProcedencia, eExpiracion}).caja;

    auto* gbPredio = ArmaPredio({QStringLiteral("Nombre del predio"),
                                 QString::fromUtf8("Código Catastro"), "eCatastro"},
                                {ePredio, eCatastro, cbDistrital, dbProvincias, dbMunicipios,
                                 eLocalidad, geografia_})
                         .caja;

    auto* GroupBox1 = new QGroupBox(QString::fromUtf8("Georeferenciación"), this);
    eLatitud = Campo(GroupBox1, "eLatitud", 9, false);
    // Only digits, minus and point can be typed here; the shape, such as -14.76342, is still
    // checked by CoordenadaValida in Verifica.
    Editores::SoloCaracteres(eLatitud, QStringLiteral("0123456789-."));
    eLongitud = Campo(GroupBox1, "eLongitud", 9, false);
    auto* fGeo = new QFormLayout(GroupBox1);
    fGeo->addRow(QStringLiteral("Latitud"), eLatitud);
    fGeo->addRow(QStringLiteral("Longitud"), eLongitud);

    // Two columns: the premises, its place and the owner on the left; cycle, animals,
    // certification and vaccine on the right.
    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(gbPredio);
    izquierda->addWidget(GroupBox1);
    izquierda->addWidget(gbPropietario);
    izquierda->addStretch(1);
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(gbVendedor);
    derecha->addWidget(gbAnimales);
    derecha->addWidget(gbCertificacion);
    derecha->addWidget(gbVacuna);
    auto* columnas = new QHBoxLayout;
    columnas->addLayout(izquierda);
    columnas->addLayout(derecha);
    auto* botones = Ventanas::FilaBotones({BitBtn1, BitBtn2});
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(columnas);
    todo->addLayout(botones);

    // Muestra's setText on the counts also emits textChanged, so a loaded certificate that has
    // counts gets its total without further calls.
    for (QLineEdit* e : eAnimales)
        connect(e, &QLineEdit::textChanged, this, &TfVacunaA::CalculaTotal);

    // Tab order follows the columns: premises, place, coordinates, owner; then cycle, animals,
    // certification, vaccine.
    std::vector<QWidget*> orden{ePredio,    eCatastro, cbDistrital, dbProvincias, dbMunicipios,
                                eLocalidad, eLatitud,  eLongitud,   eCarnet,      ePaterno,
                                eMaterno,   eNombres,  dbProveedor, cbCiclo,      eCertificado};
    // The eight counts join the chain in kAnimales order, which runs down the left column and then
    // down the right one.
    for (QLineEdit* e : eAnimales)
        orden.push_back(e);
    for (QWidget* w : std::initializer_list<QWidget*>{
             dbVeterinario, deFechaVacuna, deFechaCertifica, eDosis, eLaboratorio, eSerie, ePartida,
             eProcedencia, eExpiracion, BitBtn1, BitBtn2})
        orden.push_back(w);
    // Each widget is linked to the next one: the 34 widgets give 33 setTabOrder calls, ending at
    // BitBtn2.
    for (size_t i = 0; i + 1 < orden.size(); ++i)
        setTabOrder(orden[i], orden[i + 1]);
    Ventanas::TamanoFijo(*this);
}

// findText needs an exact match among 22 to 11; any other text, such as 23, gives index -1 and an
// empty cycle.
void TfVacunaA::SeleccionaCiclo(const QString& ciclo) {
    cbCiclo->setCurrentIndex(cbCiclo->findText(ciclo));
}

void TfVacunaA::FijaNumero(std::int32_t numero) {
    eCertificado->setText(QString::number(numero));
}

// The eight counts are summed into a 64-bit total; with Terneros 12, Vacas 30 and the rest empty,
// the total reads 42.
void TfVacunaA::CalculaTotal() {
    // Empty until the first change of a count; then the sum, empty counts as 0.
    qint64 total = 0;
    for (QLineEdit* e : eAnimales)
        total += TextoAEntero(e->text());
    eTotal->setText(QString::number(total));
}

void TfVacunaA::CargaDesde(const ConsolaDeCertificados& consola) {
    Muestra(CertificadoLegadoDeConsola(consola));
}

void TfVacunaA::Muestra(const DatosCertificadoLegado& c) {
    // An absent count or dose shows as an empty field rather than as 0.
    auto cantidad = [](const Cantidad& n) { return n ? QString::number(*n) : QString(); };
    SeleccionaCiclo(c.ciclo);
    eCertificado->setText(QString::number(c.numero));
    ePredio->setText(c.predio);
    eCatastro->setText(c.catastro);
    // Each refill preselects its first row, which the stored key then replaces.
    geografia_->FijaDistrital(c.distrital);
    geografia_->SeleccionaProvincia(c.provincia);
    geografia_->RefrescaMunicipios();
    geografia_->SeleccionaMunicipio(c.municipio);
    eLocalidad->setText(c.localidad);
    eLatitud->setText(c.latitud);
    eLongitud->setText(c.longitud);
    // The supplier and the vaccinator are matched by key, not by name; an unknown key leaves the
    // combo with no row.
    EligeClave(dbProveedor, c.proveedor);
    EligeClave(dbVeterinario, c.vacunador);
    eDosis->setText(cantidad(c.dosis));
    eLaboratorio->setText(c.laboratorio);
    eSerie->setText(c.serie);
    ePartida->setText(c.partida);
    eProcedencia->setText(c.procedencia);
    eExpiracion->setText(c.expiracion);
    deFechaVacuna->FijaValor(c.fechaVacuna);
    deFechaCertifica->FijaValor(c.fechaCertifica);
    for (size_t i = 0; i < 8; ++i)
        eAnimales[i]->setText(cantidad(c.animales[i]));
    eCarnet->setText(c.carnet);
    ePaterno->setText(c.paterno);
    eMaterno->setText(c.materno);
    eNombres->setText(c.nombres);
}

// Returns the first failing section's message, in the order premises, cycle, certification,
// animals, vaccine, coordinates; an empty QString lets the save go on. Serie, partida, catastro
// and the owner's fields are not required.
QString TfVacunaA::Verifica() const {
    // Emptiness is tested on the text as typed.
    if (ePredio->text().isEmpty() || eLocalidad->text().isEmpty())
        return QStringLiteral("Debe especificar los datos del \"establecimiento ganadero\"!!");
    // A cycle outside the list (the console on a current cycle above 22, or a row of an unknown
    // cycle) leaves the combo empty: saving then would file the certificate under no cycle.
    if (cbCiclo->currentIndex() < 0 || eCertificado->text().isEmpty() ||
        dbProveedor->currentIndex() < 0)
        return QString::fromUtf8("Debe especificar los datos del \"ciclo de vacunación\"!!");
    if (dbVeterinario->currentIndex() < 0 || !deFechaVacuna->Fijada() ||
        !deFechaCertifica->Fijada())
        return QString::fromUtf8("Debe especificar los datos de \"certificación\"!!");
    // Only an untouched set of counts leaves this empty; once a count has changed, the total holds
    // a number, even 0.
    if (eTotal->text().isEmpty())
        return QStringLiteral("Debe especificar los datos de \"animales vacunados\"!!");
    if (eDosis->text().isEmpty() || eLaboratorio->text().isEmpty() ||
        eProcedencia->text().isEmpty() || eExpiracion->text().isEmpty())
        return QStringLiteral("Debe especificar los \"datos de la vacuna\"!!");
    const QString regla = QString::fromUtf8(
        "Debe utilizar el sistema SEXAGESIMAL respetando el signo negativo, punto y cinco "
        "decimales, como por ejemplo -14.76342");
    // Latitude is checked before longitude, so only the first bad coordinate is reported.
    if (!CoordenadaValida(eLatitud->text()))
        return QString::fromUtf8("La coordenada de LATITUD es inválida!\n") + regla;
    if (!CoordenadaValida(eLongitud->text()))
        return QString::fromUtf8("La coordenada de LONGITUD es inválida!\n") + regla;
    return {};
}

// Every text as typed (an empty one is an empty text); the numbers converted, empty as 0, and
// a number that does not fit stops the save.
DatosCertificadoLegado TfVacunaA::Datos() const {
    DatosCertificadoLegado c;
    c.ciclo = cbCiclo->currentText();
    c.numero = TextoAEntero(eCertificado->text());
    c.predio = ePredio->text();
    c.catastro = eCatastro->text();
    // The district is stored as the text shown, while province and municipality come as ids from
    // the geography helper.
    c.distrital = cbDistrital->currentText();
    c.provincia = geografia_->IdProvincia();
    c.municipio = geografia_->IdMunicipio();
    c.localidad = eLocalidad->text();
    c.latitud = eLatitud->text();
    c.longitud = eLongitud->text();
    c.proveedor = Clave(dbProveedor);
    c.vacunador = Clave(dbVeterinario);
    c.dosis = TextoAEntero(eDosis->text());
    c.laboratorio = eLaboratorio->text();
    c.serie = eSerie->text();
    c.partida = ePartida->text();
    c.procedencia = eProcedencia->text();
    c.expiracion = eExpiracion->text();
    c.fechaVacuna = deFechaVacuna->Valor().toDateTime();
    c.fechaCertifica = deFechaCertifica->Valor().toDateTime();
    for (size_t i = 0; i < 8; ++i)
        c.animales[i] = TextoAEntero(eAnimales[i]->text());
    c.carnet = eCarnet->text();
    c.paterno = ePaterno->text();
    c.materno = eMaterno->text();
    c.nombres = eNombres->text();
    return c;
}

void TfVacunaA::Inserta() {
    InsertaCertificado(Datos());
}

// The new values come from Datos, and the previous cycle and number travel alongside, so
// EditaCertificado can address the row they named even when the user changed them on the form.
void TfVacunaA::Edita(const QString& cicloAnterior, const QVariant& numeroAnterior) {
    EditaCertificado(Datos(), {cicloAnterior, numeroAnterior});
}

// Always the same message: the error's own text is not shown, unlike in the newer form's
// FallaEdicion.
QString TfVacunaA::FallaEdicion(const ErrorTarvelion&) const {
    return QStringLiteral("No se ha podido editar el registro !");
}

// Ciclo, Numero and Predio give the base form the values as displayed, untrimmed.
QString TfVacunaA::Ciclo() const {
    return cbCiclo->currentText();
}

QString TfVacunaA::Numero() const {
    return eCertificado->text();
}

QString TfVacunaA::Predio() const {
    return ePredio->text();
}
