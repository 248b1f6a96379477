// Movement history dialog.
#include "reports/TfHisto.h"

#include "common/Editores.h"
#include "common/Mensajes.h"
#include "common/Ventanas.h"
#include "print/DestinoImpresion.h"
#include "reports/Historial.h"
#include "sesion/Configuracion.h"
#include "sesion/Globales.h"
#include "vaccination/BusquedaPredios.h"
#include "vaccination/TfBuscar.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// Returns the service name printed on the report: the built-in text when no ini file is set,
// otherwise key Servicio of section INFORMES, which falls back to that same text.
QString NombreServicio() {
    const QString porDefecto =
        QString::fromUtf8("SERVICIO NACIONAL DE SANIDAD ANIMAL - JEFATURA DISTRITAL");
    if (ArchivoIni.isEmpty())
        return porDefecto;
    return ArchivoConfiguracion(ArchivoIni)
        .Texto(QStringLiteral("INFORMES"), QStringLiteral("Servicio"), porDefecto);
}

TfHisto::TfHisto(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("fHisto"));
    setWindowTitle(QStringLiteral("Historial del movimiento de ganado"));
    cCiclo = new QComboBox(this);
    cCiclo->setObjectName(QStringLiteral("cCiclo"));
    // Cycles 25 down to 12; if CicloActual is not among them, findText gives -1 and no cycle is
    // selected.
    for (int c = 25; c >= 12; --c)
        cCiclo->addItem(QString::number(c));
    cCiclo->setCurrentIndex(cCiclo->findText(CicloActual));
    cJD = new QComboBox(this);
    cJD->setObjectName(QStringLiteral("cJD"));
    // Only these two distritales are offered for the search.
    cJD->addItems({QStringLiteral("BEN"), QStringLiteral("SCZ")});
    cJD->setCurrentIndex(0);
    SpeedButton3 = new QToolButton(this);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    SpeedButton3->setText(QStringLiteral("..."));
    SpeedButton3->setToolTip(QStringLiteral("buscar predio"));
    // The four fields are 120 wide and read-only; only Fija changes them.
    auto soloLectura = [this](const char* nombre) {
        QLineEdit* e = Editores::Campo(this, nombre, 120, false);
        e->setReadOnly(true);
        return e;
    };
    ePredio = soloLectura("ePredio");
    eCertif = soloLectura("eCertif");
    ePropi = soloLectura("ePropi");
    eUbica = soloLectura("eUbica");
    BitBtn1 = new QPushButton(QStringLiteral("Cancelar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Without auto-default, Enter goes to BitBtn2, the default button, and not to Cancelar.
    BitBtn1->setAutoDefault(false);
    BitBtn2 = new QPushButton(QStringLiteral("Vista previa"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setDefault(true);

    auto* f = new QFormLayout;
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(cCiclo);
    arriba->addWidget(new QLabel(QStringLiteral("JD"), this));
    arriba->addWidget(cJD);
    arriba->addWidget(SpeedButton3);
    arriba->addStretch();
    f->addRow(QStringLiteral("Ciclo"), arriba);
    f->addRow(QStringLiteral("Establecimiento ganadero"), ePredio);
    f->addRow(QStringLiteral("Nro. Certificado"), eCertif);
    f->addRow(QStringLiteral("Propietario"), ePropi);
    f->addRow(QString::fromUtf8("Ubicación geográfica"), eUbica);
    auto* botones = Ventanas::FilaBotones({BitBtn2, BitBtn1});
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(f);
    todo->addLayout(botones);
    connect(SpeedButton3, &QToolButton::clicked, this, &TfHisto::SpeedButton3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn2, &QPushButton::clicked, this, &TfHisto::BitBtn2Click);
    resize(520, sizeHint().height());
}

// Refuses cycles that have no search table; otherwise it opens the search and presets it to this
// dialog's cycle and distrital.
void TfHisto::SpeedButton3Click() {
    // The search serves cycle 20 (the earlier register) and the cycles above it.
    if (TablaDeCiclo(cCiclo->currentText()) == TablaBusqueda::Ninguna) {
        MuestraError(QString::fromUtf8("Los certificados del ciclo %1 no se pueden buscar: el "
                                       "historial de movimientos se consulta desde el ciclo 20.")
                         .arg(cCiclo->currentText()));
        return;
    }
    TfBuscar* b = AbreBusqueda(this, 3, this);
    b->SeleccionaCiclo(cCiclo->currentText());
    b->SeleccionaDistrital(cJD->currentText());
}

// Writes valor into the field chosen by campo; any other Campo value is ignored.
void TfHisto::Fija(Campo campo, const QString& valor) {
    switch (campo) {
    case Campo::Certif:
        eCertif->setText(valor);
        break;
    case Campo::Predio:
        ePredio->setText(valor);
        break;
    case Campo::Propietario:
        ePropi->setText(valor);
        break;
    case Campo::Ubicacion:
        eUbica->setText(valor);
        break;
    default:
        break;
    }
}

void TfHisto::BitBtn2Click() {
    // The dialog ends either way, as the registry's does.
    struct Cierra {
        // Its destructor accepts the dialog on every way out of BitBtn2Click: the error return,
        // the normal end after the preview, and an escaping exception.
        TfHisto* d;
        ~Cierra() { d->accept(); }
    } cierra{this};
    // Only the establishment is required; the certificate is read as it stands, even if empty.
    if (ePredio->text().isEmpty()) {
        MuestraError(QStringLiteral("Debe seleccionar un establecimiento ganadero !"));
        return;
    }
    const QString ciclo = cCiclo->currentText();
    std::vector<FilaHistorial> filas;
    {
        Ventanas::CursorEspera espera;
        filas = LeeHistorial(eCertif->text(), ciclo);
    }
    // The last header line reads, for cycle 25, "Corresponde al 25 avo ciclo"; the report is dated
    // today.
    const Informe informe =
        InformeHistorial({ePredio->text(), eUbica->text(), ePropi->text(),
                          QStringLiteral("Corresponde al ") + ciclo + QStringLiteral(" avo ciclo")},
                         filas, NombreServicio(), QDate::currentDate());
    // Its print command prints where the program's print dialog says.
    informe.VistaPrevia(this, [&] { return DestinoImpresion::Imprime(informe, IndiceImpresora); });
}
