// Guides-issued report dialog.
#include "reports/TfGuias.h"

#include "common/Editores.h"
#include "common/Ventanas.h"
#include "print/DestinoImpresion.h"
#include "sesion/Globales.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// variante picks the object name and title and is kept for the queries in Reporte; the dates start
// at the 30 days up to today.
TfGuias::TfGuias(VarianteGuias variante, QWidget* padre) : QDialog(padre), variante_(variante) {
    const bool grupos = variante == VarianteGuias::Grupos;
    setObjectName(grupos ? QStringLiteral("fGuias21") : QStringLiteral("fGuias"));
    setWindowTitle(grupos
                       ? QString::fromUtf8("Reporte estadístico sobre nuevas guías de movimiento")
                       : QString::fromUtf8("Reporte estadístico sobre guías de movimiento"));
    deDesde = new EditorFecha(this, true);
    deDesde->setObjectName(QStringLiteral("deDesde"));
    deDesde->setDate(QDate::currentDate().addDays(-30));
    deHasta = new EditorFecha(this, true);
    deHasta->setObjectName(QStringLiteral("deHasta"));
    deHasta->setDate(QDate::currentDate());
    // The box starts ticked and is disabled, so the user cannot untick it: cbJD stays enabled and
    // the toggled connection only passes on that fixed state.
    cJD = new QCheckBox(QStringLiteral("Especificar Jefatura Ditrital"), this);
    cJD->setObjectName(QStringLiteral("cJD"));
    cJD->setChecked(true);
    cJD->setEnabled(false);
    cbJD = new QComboBox(this);
    cbJD->setObjectName(QStringLiteral("cbJD"));
    cbJD->addItems({QStringLiteral("BEN"), QStringLiteral("SCZ"), QStringLiteral("PDO"),
                    QStringLiteral("CBB"), QStringLiteral("ORU"), QStringLiteral("LPZ"),
                    QStringLiteral("TJA"), QStringLiteral("PTS"), QStringLiteral("CHU")});
    cbJD->setCurrentIndex(0);
    BitBtn1 = new QPushButton(QStringLiteral("Ver reporte"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    auto* r = new QGridLayout(this);
    r->addWidget(
        new QLabel(QStringLiteral("Desde el                                 hasta el"), this), 0, 0,
        1, 2);
    r->addWidget(deDesde, 1, 0);
    r->addWidget(deHasta, 1, 1);
    r->addWidget(cJD, 2, 0);
    r->addWidget(cbJD, 2, 1);
    r->addWidget(BitBtn1, 3, 1);
    connect(cJD, &QCheckBox::toggled, cbJD, &QWidget::setEnabled);
    connect(BitBtn1, &QPushButton::clicked, this, &TfGuias::BitBtn1Click);
    Ventanas::TamanoFijo(*this);
}

// Reads two sets of sums for the same distrital and dates, one with true and one with false, then
// builds the report with a heading built from the two date fields.
Informe TfGuias::Reporte() const {
    Ventanas::CursorEspera espera;
    const QString d = cbJD->currentText();
    const SumasRubros origen =
        LeeGuiasEmitidas(variante_, true, d, deDesde->date(), deHasta->date());
    const SumasRubros destino =
        LeeGuiasEmitidas(variante_, false, d, deDesde->date(), deHasta->date());
    // The heading uses the editors' displayed text, so the dates appear exactly as formatted in
    // the fields.
    const QString etiqueta = QStringLiteral("GUIAS EMITIDAS DESDE EL ") + deDesde->Campo()->text() +
                             QStringLiteral(" AL ") + deHasta->Campo()->text() +
                             QStringLiteral("\nDISTRITAL : ") + d;
    return InformeGuiasEmitidas(variante_, etiqueta, origen, destino, LeeTextosInforme());
}

void TfGuias::BitBtn1Click() {
    // The report is read again on every click, so changes to the dates or the distrital take
    // effect without closing the dialog.
    const Informe informe = Reporte();
    // The dialog stays open for another run; the preview prints where the print dialog says.
    informe.VistaPrevia(this, [&] { return DestinoImpresion::Imprime(informe, IndiceImpresora); });
}
