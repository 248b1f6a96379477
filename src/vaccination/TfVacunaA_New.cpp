// Certificate entry form, cycles 21 on.
#include "vaccination/TfVacunaA_New.h"

#include "common/Editores.h"
#include "common/Mensajes.h"
#include "common/RellenoGeografia.h"
#include "common/Utilidades.h"
#include "common/Ventanas.h"
#include "common/Vocabulario.h"
#include "db/Errores.h"
#include "sesion/Globales.h"
#include "vaccination/ConsolaDeCertificados.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Uppercase is on and digits are off by default, so most fields below pass only a name and a
// length.
QLineEdit* Editor(QWidget* padre, const char* nombre, int largo, bool mayusculas = true,
                  bool digitos = false) {
    return Editores::Campo(padre, nombre, largo, mayusculas, digitos);
}

// The text is trimmed first, so a field holding only blanks counts as empty in Verifica.
bool Lleno(const QLineEdit* e) {
    return !e->text().trimmed().isEmpty();
}

// Starts at "0", read-only, outside the tab chain and at most 70 pixels wide; after that only
// CalculaTotales changes the text.
QLineEdit* Total(QWidget* padre, const char* nombre) {
    auto* e = new QLineEdit(QStringLiteral("0"), padre);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setFocusPolicy(Qt::NoFocus);
    e->setMaximumWidth(70);
    return e;
}

} // namespace

// The sections are built before the tab order at the end, which links widgets from every section.
TfVacunaA_New::TfVacunaA_New(QWidget* padre) : FormaCertificado(padre) {
    setObjectName(QStringLiteral("fVacunaA_New"));
    setWindowTitle(QStringLiteral("..."));

    // Establishment.
    const Grupo predio = ArmaPredio(
        {QStringLiteral("Nombre del predio (Unidad Productiva)"), QString::fromUtf8("Código U.P."),
         "eCodigo"},
        {ePredio, eCodigo, cbDistrital, dbProvincias, dbMunicipios, eLocalidad, geografia_});
    auto* gbPredio = predio.caja;
    // Taller drop-downs for the geography combos: up to nine district rows and fifteen province or
    // municipality rows visible at once.
    cbDistrital->setMaxVisibleItems(9);
    dbProvincias->setMaxVisibleItems(15);
    dbMunicipios->setMaxVisibleItems(15);

    // Owner, with the person responsible for the production unit.
    const Grupo propietario = ArmaPropietario(15, {eCarnet, ePaterno, eMaterno, eNombres});
    auto* gbPropietario = propietario.caja;
    eResponsable = Editor(gbPropietario, "eResponsable", 50);
    // The extra owner row goes into the form layout ArmaPropietario returns in filas, after that
    // layout's own rows.
    propietario.filas->addRow(QStringLiteral("Responsable de la Unidad productiva"), eResponsable);

    // Vaccine, with its purchase and buyer.
    ceDosis = new QSpinBox(this);
    ceDosis->setObjectName(QStringLiteral("ceDosis"));
    // The range starts at 0, and Verifica refuses 0, so the minimum also stands for a dose not
    // entered.
    ceDosis->setRange(0, 32767);
    const Grupo vacuna =
        ArmaVacuna(ceDosis, {eLaboratorio, eSerie, ePartida, eProcedencia, eExpiracion});
    auto* gbVacuna = vacuna.caja;
    deCompra = new EditorFecha(gbVacuna, true);
    deCompra->setObjectName(QStringLiteral("deCompra"));
    eProveedor = Editor(gbVacuna, "eProveedor", 30);
    auto* gbComprador = new QGroupBox(QStringLiteral("Comprador de la vacuna"), gbVacuna);
    eComprador = Editor(gbComprador, "eComprador", 50);
    eDireccion = Editor(gbComprador, "eDireccion", 50);
    auto* fComp = new QFormLayout(gbComprador);
    fComp->addRow(QStringLiteral("Nombre del comprador"), eComprador);
    fComp->addRow(QString::fromUtf8("Dirección y teléfonos"), eDireccion);
    // Purchase date, supplier and the buyer box are appended under the rows ArmaVacuna made.
    vacuna.filas->addRow(QStringLiteral("Fecha de compra"), deCompra);
    vacuna.filas->addRow(QStringLiteral("Proveedor"), eProveedor);
    vacuna.filas->addRow(gbComprador);

    // Cycle, number and animals.
    auto* gbCiclo = new QGroupBox(QString::fromUtf8("Ciclo de vacunación"), this);
    cbCiclo = new QComboBox(gbCiclo);
    cbCiclo->setObjectName(QStringLiteral("cbCiclo"));
    cbCiclo->addItems({QStringLiteral("25"), QStringLiteral("24"), QStringLiteral("23"),
                       QStringLiteral("22"), QStringLiteral("21")});
    // No cycle is preselected: an opener or Muestra must pick one, and Verifica refuses the empty
    // text that index -1 leaves.
    cbCiclo->setCurrentIndex(-1);
    eNro = Editor(gbCiclo, "eNro", 10, false, true);
    eNro->setStyleSheet(QStringLiteral("color:#c00000; font-weight:bold;"));
    // The vaccination act number has the digits flag off, so it takes any characters.
    eNroAV = Editor(gbCiclo, "eNroAV", 50, false);
    eVacunador = Editor(gbCiclo, "eVacunador", 50);
    auto* fCiclo = new QFormLayout;
    fCiclo->addRow(QStringLiteral("Ciclo"), cbCiclo);
    fCiclo->addRow(QStringLiteral("Certif. Nro."), eNro);
    fCiclo->addRow(QString::fromUtf8("Nro. Acta vacunación"), eNroAV);
    fCiclo->addRow(QStringLiteral("Veterinario responsable"), eVacunador);
    auto* gbAnimales = new QGroupBox(QStringLiteral("Animales vacunados"), gbCiclo);
    auto* gAni = new QGridLayout(gbAnimales);
    gAni->addWidget(new QLabel(QStringLiteral("EDAD / MES"), gbAnimales), 0, 0, 1, 2);
    gAni->addWidget(new QLabel(QStringLiteral("BOVINOS"), gbAnimales), 0, 2);
    gAni->addWidget(new QLabel(QStringLiteral("BUBALINOS"), gbAnimales), 0, 3);
    const QString bandas[] = {QStringLiteral("< 12"), QStringLiteral("13 - 24"),
                              QStringLiteral("25 - 36"), QStringLiteral("> 36")};
    // Column names for the eight bovine and eight buffalo fields; they are read below at indices 0
    // to 7 and become the fields' object names.
    const QStringList bov = Vocabulario::ColumnasGrupoCertificado(QStringLiteral("eBOV_"));
    const QStringList bub = Vocabulario::ColumnasGrupoCertificado(QStringLiteral("eBUB_"));
    for (int b = 0; b < 4; ++b) {
        // Each age band's label spans both of its lines, rows 1 + 2 * b and the row after.
        gAni->addWidget(new QLabel(bandas[b], gbAnimales), 1 + 2 * b, 0, 2, 1);
        // The "H" line above the "M" line of each band.
        for (int linea = 0; linea < 2; ++linea) {
            const int i = 2 * b + (linea == 0 ? 1 : 0);
            gAni->addWidget(
                new QLabel(linea == 0 ? QStringLiteral("H") : QStringLiteral("M"), gbAnimales),
                1 + 2 * b + linea, 1);
            eBOV[size_t(i)] = Editor(gbAnimales, bov[i].toLatin1().constData(), 4, false, true);
            eBUB[size_t(i)] = Editor(gbAnimales, bub[i].toLatin1().constData(), 4, false, true);
            eBOV[size_t(i)]->setMaximumWidth(70);
            eBUB[size_t(i)]->setMaximumWidth(70);
            gAni->addWidget(eBOV[size_t(i)], 1 + 2 * b + linea, 2);
            gAni->addWidget(eBUB[size_t(i)], 1 + 2 * b + linea, 3);
        }
    }
    // The six totals sit in rows 9 to 11, below rows 7 and 8 of the last band.
    ceBOV_TotalM = Total(gbAnimales, "ceBOV_TotalM");
    ceBUB_TotalM = Total(gbAnimales, "ceBUB_TotalM");
    ceBOV_TotalH = Total(gbAnimales, "ceBOV_TotalH");
    ceBUB_TotalH = Total(gbAnimales, "ceBUB_TotalH");
    ceBOV_Total = Total(gbAnimales, "ceBOV_Total");
    ceBUB_Total = Total(gbAnimales, "ceBUB_Total");
    gAni->addWidget(new QLabel(QStringLiteral("SUB TOTAL  M"), gbAnimales), 9, 0, 1, 2);
    gAni->addWidget(ceBOV_TotalM, 9, 2);
    gAni->addWidget(ceBUB_TotalM, 9, 3);
    gAni->addWidget(new QLabel(QStringLiteral("SUB TOTAL  H"), gbAnimales), 10, 0, 1, 2);
    gAni->addWidget(ceBOV_TotalH, 10, 2);
    gAni->addWidget(ceBUB_TotalH, 10, 3);
    gAni->addWidget(new QLabel(QStringLiteral("TOTAL"), gbAnimales), 11, 0, 1, 2);
    gAni->addWidget(ceBOV_Total, 11, 2);
    gAni->addWidget(ceBUB_Total, 11, 3);
    auto* vCiclo = new QVBoxLayout(gbCiclo);
    vCiclo->addLayout(fCiclo);
    vCiclo->addWidget(gbAnimales);

    // Certification and type.
    auto* gbCertificacion = new QGroupBox(QString::fromUtf8("Certificación"), this);
    auto* GroupBox1 = new QGroupBox(QStringLiteral("Tipo"), gbCertificacion);
    // The four type boxes are independent check boxes; nothing here makes them exclusive, and
    // Datos stores each one as its own flag.
    cCiclo = new QCheckBox(QStringLiteral("Ciclo"), GroupBox1);
    cCiclo->setObjectName(QStringLiteral("cCiclo"));
    cAsistida = new QCheckBox(QStringLiteral("Asistida"), GroupBox1);
    cAsistida->setObjectName(QStringLiteral("cAsistida"));
    cFiscalizada = new QCheckBox(QStringLiteral("Fiscalizada"), GroupBox1);
    cFiscalizada->setObjectName(QStringLiteral("cFiscalizada"));
    cCompulsiva = new QCheckBox(QStringLiteral("Compulsiva"), GroupBox1);
    cCompulsiva->setObjectName(QStringLiteral("cCompulsiva"));
    auto* gTipo = new QGridLayout(GroupBox1);
    gTipo->addWidget(cCiclo, 0, 0);
    gTipo->addWidget(cAsistida, 0, 1);
    gTipo->addWidget(cFiscalizada, 1, 0);
    gTipo->addWidget(cCompulsiva, 1, 1);
    auto* fCert = new QFormLayout(gbCertificacion);
    AgregaFechas(fCert, deFechaVacuna, deFechaCertifica);
    fCert->addRow(GroupBox1);

    auto* GroupBox2 = new QGroupBox(QStringLiteral("Registro de la base de datos"), this);
    eDueno = Editor(GroupBox2, "eDueno", 15, false, true);
    // Read-only: the registering user comes from PreparaRegistro or Muestra, and Edita replaces it
    // with the session user anyway.
    eDueno->setReadOnly(true);
    // The modification date stays editable, but Edita overwrites it with today when a change is
    // saved.
    deActua = new EditorFecha(GroupBox2);
    deActua->setObjectName(QStringLiteral("deActua"));
    auto* fReg = new QFormLayout(GroupBox2);
    fReg->addRow(QStringLiteral("Registrado por"), eDueno);
    fReg->addRow(QString::fromUtf8("Fecha de modificación"), deActua);

    // Saving is for users with the cycles right; everybody else can only look.
    BitBtn1->setEnabled(PSi_Ciclos_Escribe);

    // Two columns: place, owner and vaccine on the left; cycle, certification on the right.
    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(gbPredio);
    izquierda->addWidget(gbPropietario);
    izquierda->addWidget(gbVacuna);
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(gbCiclo);
    derecha->addWidget(gbCertificacion);
    derecha->addWidget(GroupBox2);
    derecha->addStretch();
    auto* columnas = new QHBoxLayout;
    // Stretch factors of 3 to 2 give the left column three fifths of the spare width.
    columnas->addLayout(izquierda, 3);
    columnas->addLayout(derecha, 2);
    auto* botones = Ventanas::FilaBotones({BitBtn1, BitBtn2});
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(columnas);
    todo->addLayout(botones);

    // Every count change recomputes all six totals, including the changes Muestra makes with
    // setText.
    for (QLineEdit* e : eBOV)
        connect(e, &QLineEdit::textChanged, this, &TfVacunaA_New::CalculaTotales);
    for (QLineEdit* e : eBUB)
        connect(e, &QLineEdit::textChanged, this, &TfVacunaA_New::CalculaTotales);

    // Tab order follows the form: place, owner, vaccine, cycle, animals, certification.
    QWidget* orden[] = {ePredio,      eCodigo,     cbDistrital,  dbProvincias, dbMunicipios,
                        eLocalidad,   eCarnet,     ePaterno,     eMaterno,     eNombres,
                        eResponsable, ceDosis,     eLaboratorio, eSerie,       ePartida,
                        eProcedencia, eExpiracion, deCompra,     eProveedor,   eComprador,
                        eDireccion,   cbCiclo,     eNro,         eNroAV,       eVacunador};
    // The 25 widgets give 24 links, ending at eVacunador, from which the count chain below
    // continues.
    for (size_t i = 0; i + 1 < std::size(orden); ++i)
        setTabOrder(orden[i], orden[i + 1]);
    // Down the bovine column, then the buffalo column, line by line as shown: each band's "H"
    // line (odd index) above its "M" line.
    const size_t lineas[] = {1, 0, 3, 2, 5, 4, 7, 6};
    // Starting from eVacunador keeps the chain unbroken: eVacunador, then eBOV 1, 0, 3, 2, 5, 4,
    // 7, 6, then eBUB in the same order, then the dates.
    QWidget* anterior = eVacunador;
    for (const auto* columna : {&eBOV, &eBUB})
        for (size_t i : lineas) {
            setTabOrder(anterior, (*columna)[i]);
            anterior = (*columna)[i];
        }
    // The rest follow the last buffalo field, eBUB[6], and the chain ends at the two buttons.
    for (QWidget* w :
         std::initializer_list<QWidget*>{deFechaVacuna, deFechaCertifica, cCiclo, cAsistida,
                                         cFiscalizada, cCompulsiva, deActua, BitBtn1, BitBtn2}) {
        setTabOrder(anterior, w);
        anterior = w;
    }
    // Run once so the totals are computed from the counts even before the first textChanged.
    CalculaTotales();
    Ventanas::TamanoFijo(*this);
}

// findText needs an exact match among 25 to 21; anything else, such as 20, gives index -1, an
// empty cycle that Verifica refuses.
void TfVacunaA_New::SeleccionaCiclo(const QString& ciclo) {
    cbCiclo->setCurrentIndex(cbCiclo->findText(ciclo));
}

void TfVacunaA_New::FijaNumero(std::int32_t numero) {
    eNro->setText(QString::number(numero));
}

// Stamps the record box with the session's user and today's date; Inserta then saves these values
// as shown.
void TfVacunaA_New::PreparaRegistro() {
    eDueno->setText(UsuarioBase);
    deActua->setDate(QDate::currentDate());
}

// The M totals sum the even indices, the H totals the odd ones, and Total all eight; with bovine <
// 12 M 5, < 12 H 3 and > 36 M 2, the bovine totals read M 7, H 3 and 10.
void TfVacunaA_New::CalculaTotales() {
    auto suma = [](const std::array<QLineEdit*, 8>& e, int desde, int paso) {
        qint64 s = 0;
        for (int i = desde; i < 8; i += paso)
            s += TextoAEntero(e[size_t(i)]->text());
        return s;
    };
    ceBOV_TotalM->setText(QString::number(suma(eBOV, 0, 2)));
    ceBOV_TotalH->setText(QString::number(suma(eBOV, 1, 2)));
    ceBOV_Total->setText(QString::number(suma(eBOV, 0, 1)));
    ceBUB_TotalM->setText(QString::number(suma(eBUB, 0, 2)));
    ceBUB_TotalH->setText(QString::number(suma(eBUB, 1, 2)));
    ceBUB_Total->setText(QString::number(suma(eBUB, 0, 1)));
}

void TfVacunaA_New::CargaDesde(const ConsolaDeCertificados& consola) {
    Muestra(CertificadoDeConsola(consola));
}

// An absent count shows empty rather than 0, and Datos turns an empty field back into no count, so
// a NULL count survives a load and a save.
void TfVacunaA_New::Muestra(const DatosCertificado& c) {
    auto cantidad = [](const Cantidad& n) { return n ? QString::number(*n) : QString(); };
    ePredio->setText(c.predio);
    eCodigo->setText(c.codigo);
    // Each refill preselects its first row, which the stored key then replaces.
    geografia_->FijaDistrital(c.distrital);
    geografia_->SeleccionaProvincia(c.provincia);
    geografia_->RefrescaMunicipios();
    geografia_->SeleccionaMunicipio(c.municipio);
    eLocalidad->setText(c.localidad);
    SeleccionaCiclo(c.ciclo);
    eNro->setText(QString::number(c.numero));
    deFechaVacuna->FijaValor(c.fechaVacuna);
    deFechaCertifica->FijaValor(c.fechaCertifica);
    cCiclo->setChecked(c.tipoCiclo);
    cAsistida->setChecked(c.asistida);
    cFiscalizada->setChecked(c.fiscalizada);
    cCompulsiva->setChecked(c.compulsiva);
    eVacunador->setText(c.responsable);
    // Each setText here fires CalculaTotales, so the totals match the loaded counts once the loop
    // ends.
    for (size_t i = 0; i < 8; ++i) {
        eBOV[i]->setText(cantidad(c.bovinos[i]));
        eBUB[i]->setText(cantidad(c.bubalinos[i]));
    }
    // setValue keeps the dose inside 0 to 32767, clamping any value outside that range.
    ceDosis->setValue(c.dosis);
    eLaboratorio->setText(c.laboratorio);
    eSerie->setText(c.serie);
    ePartida->setText(c.partida);
    eProcedencia->setText(c.procedencia);
    eExpiracion->setText(c.expiracion);
    deCompra->FijaValor(c.fechaCompra);
    eProveedor->setText(c.proveedor);
    eComprador->setText(c.compradorNombre);
    eDireccion->setText(c.compradorDireccion);
    eCarnet->setText(c.carnet);
    ePaterno->setText(c.paterno);
    eMaterno->setText(c.materno);
    eNombres->setText(c.nombres);
    eResponsable->setText(c.responsableUnidad);
    eNroAV->setText(c.actaVacunacion);
    // The stored registrant and date are only shown here; Edita stamps new ones.
    eDueno->setText(c.registroPor);
    deActua->FijaValor(c.registroFecha);
}

// Sections are checked in the order premises, vaccine, cycle, animals, owner, and the first
// failure's message is returned; an empty QString allows the save. Texts are tested trimmed,
// except the cycle, which is empty only at index -1.
QString TfVacunaA_New::Verifica() const {
    if (!Lleno(ePredio) || cbDistrital->currentText().trimmed().isEmpty() || !Lleno(eLocalidad))
        return QStringLiteral(
            "Debe especificar todos los datos del \"establecimiento ganadero\" !");
    // Serie and partida are optional; the dose must be above 0.
    if (ceDosis->value() <= 0 || !Lleno(eLaboratorio) || !Lleno(eProcedencia) ||
        !Lleno(eExpiracion) || !Lleno(eProveedor) || !Lleno(eComprador) || !Lleno(eDireccion) ||
        !deCompra->Fijada())
        return QStringLiteral("Debe especificar todos los \"datos de la vacuna\" !");
    if (cbCiclo->currentText().isEmpty() || !Lleno(eNro) || !Lleno(eVacunador) ||
        !deFechaVacuna->Fijada() || !deFechaCertifica->Fijada())
        return QString::fromUtf8("Debe especificar los datos del \"ciclo de vacunación\" !");
    // Bovines and buffalos together must be above 0, so bovine 0 with buffalo 4 passes. This reads
    // the totals' texts, which the textChanged links keep current.
    if (ceBOV_Total->text().toLongLong() + ceBUB_Total->text().toLongLong() == 0)
        return QStringLiteral("Debe especificar la cantidad de animales vacunados !");
    // The maternal surname and the carnet may stay empty.
    if (!Lleno(ePaterno) || !Lleno(eNombres) || !Lleno(eResponsable))
        return QStringLiteral("Debe especificar los \"datos del propietario\" !");
    return {};
}

// The certificate as the form holds it: names and places without surrounding blanks, the
// vaccine's texts as typed, empty counts NULL (a count of "0" is 0). A number that does not fit
// stops the save.
DatosCertificado TfVacunaA_New::Datos() const {
    auto fecha = [](const EditorFecha* e) { return e->Valor().toDateTime(); };
    auto cantidad = [](const QLineEdit* e) {
        return e->text().isEmpty() ? Cantidad() : Cantidad(TextoAEntero(e->text()));
    };
    DatosCertificado c;
    c.ciclo = cbCiclo->currentText();
    c.numero = TextoAEntero(eNro->text());
    c.predio = ePredio->text().trimmed();
    c.codigo = eCodigo->text().trimmed();
    // The district is kept as the text shown; province and municipality come as ids from the
    // geography helper.
    c.distrital = cbDistrital->currentText();
    c.provincia = geografia_->IdProvincia();
    c.municipio = geografia_->IdMunicipio();
    c.localidad = eLocalidad->text().trimmed();
    // The supplier, vaccine and act texts are kept as typed, untrimmed, unlike the names and
    // places.
    c.proveedor = eProveedor->text();
    c.dosis = ceDosis->value();
    c.laboratorio = eLaboratorio->text();
    c.serie = eSerie->text();
    c.partida = ePartida->text();
    c.procedencia = eProcedencia->text();
    c.expiracion = eExpiracion->text();
    c.fechaCompra = fecha(deCompra);
    c.compradorNombre = eComprador->text().trimmed();
    c.compradorDireccion = eDireccion->text().trimmed();
    c.fechaVacuna = fecha(deFechaVacuna);
    c.fechaCertifica = fecha(deFechaCertifica);
    c.tipoCiclo = cCiclo->isChecked();
    c.asistida = cAsistida->isChecked();
    c.fiscalizada = cFiscalizada->isChecked();
    c.compulsiva = cCompulsiva->isChecked();
    c.responsable = eVacunador->text().trimmed();
    c.actaVacunacion = eNroAV->text();
    for (size_t i = 0; i < 8; ++i) {
        c.bovinos[i] = cantidad(eBOV[i]);
        c.bubalinos[i] = cantidad(eBUB[i]);
    }
    c.carnet = eCarnet->text().trimmed();
    c.paterno = ePaterno->text().trimmed();
    c.materno = eMaterno->text().trimmed();
    c.nombres = eNombres->text().trimmed();
    c.responsableUnidad = eResponsable->text().trimmed();
    // For an insert these are whatever the record box shows, normally the stamp from
    // PreparaRegistro; Edita replaces them.
    c.registroPor = eDueno->text();
    c.registroFecha = fecha(deActua);
    return c;
}

void TfVacunaA_New::Inserta() {
    InsertaCertificado(Datos());
}

void TfVacunaA_New::Edita(const QString& cicloAnterior, const QVariant& numeroAnterior) {
    // A change is stamped with the session's user and today, whatever the form shows.
    DatosCertificado c = Datos();
    c.registroPor = UsuarioBase;
    // Today at 00:00, so only the date is recorded and the time of day is dropped.
    c.registroFecha = QDateTime(QDate::currentDate(), QTime(0, 0));
    EditaCertificado(c, {cicloAnterior, numeroAnterior});
}

QString TfVacunaA_New::FallaEdicion(const ErrorTarvelion& e) const {
    // The error's own text follows the fixed message, so the user sees why the save failed.
    return QStringLiteral("No se ha podido guardar el registro !\n") + e.Texto();
}

// Ciclo, Numero and Predio give the base form the displayed values; Predio is untrimmed here,
// while Datos trims it.
QString TfVacunaA_New::Ciclo() const {
    return cbCiclo->currentText();
}

QString TfVacunaA_New::Numero() const {
    return eNro->text();
}

QString TfVacunaA_New::Predio() const {
    return ePredio->text();
}
