// Certificate numbers of a guide.
#include "vaccination/TfAgrega.h"

#include "common/Editores.h"
#include "common/Mensajes.h"
#include "common/PanelTotales.h"
#include "common/Ventanas.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The dialog keeps the line edit it is given as certificados_ and writes to it only when Agregar
// or Borrar is pressed; Cancelar leaves that field unchanged.
TfAgrega::TfAgrega(QLineEdit* certificados, QWidget* padre)
    : QDialog(padre), certificados_(certificados) {
    setObjectName(QStringLiteral("fAgrega"));
    setWindowTitle(QString::fromUtf8("Agregar un número de certificado de vacunación"));
    Label1 = new QLabel(QString::fromUtf8("Ingrese un número de certificado"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont negrita = Label1->font();
    negrita.setBold(true);
    Label1->setFont(negrita);
    eNumero = Editores::Campo(this, "eNumero", 7, false, true);
    eNumero->setFont(negrita);
    auto* RadioGroup1 = new QGroupBox(QStringLiteral("Agregar"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    rgUnico = new QRadioButton(QString::fromUtf8("Como único número de certificado"), RadioGroup1);
    rgAnexar = new QRadioButton(QString::fromUtf8("Anexar este número a la lista"), RadioGroup1);
    rgBorrar = new QRadioButton(QStringLiteral("Borrar campo"), RadioGroup1);
    auto* grupo = new QButtonGroup(this);
    // The ids 0 to 2 are what idClicked passes, but RadioGroup1Click takes no argument, so it
    // ignores the id and reads each button's checked state.
    grupo->addButton(rgUnico, 0);
    grupo->addButton(rgAnexar, 1);
    grupo->addButton(rgBorrar, 2);
    rgUnico->setChecked(true);
    auto* r = new QVBoxLayout(RadioGroup1);
    r->addWidget(rgUnico);
    r->addWidget(rgAnexar);
    r->addWidget(rgBorrar);
    BitBtn1 = new QPushButton(QStringLiteral("Agregar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancelar"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    auto* botones = Ventanas::FilaBotones({BitBtn1, BitBtn2});
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(Label1);
    todo->addWidget(eNumero);
    todo->addWidget(RadioGroup1);
    todo->addLayout(botones);
    connect(grupo, &QButtonGroup::idClicked, this, &TfAgrega::RadioGroup1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TfAgrega::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Called once here so the label, the field and the button text already match the starting
    // choice, Unico, before the dialog first shows.
    RadioGroup1Click();
    Ventanas::TamanoFijo(*this);
}

void TfAgrega::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Focus is set after the base showEvent, so the number field is ready for typing each time the
    // dialog appears.
    eNumero->setFocus();
}

void TfAgrega::RadioGroup1Click() {
    const bool borrar = rgBorrar->isChecked();
    Label1->setEnabled(!borrar);
    eNumero->setEnabled(!borrar);
    ColoreaFiltro(eNumero, !borrar);
    BitBtn1->setText(borrar ? QStringLiteral("Borrar") : QStringLiteral("Agregar"));
    // In Borrar mode the field is disabled and needs no number; otherwise only the prompt changes,
    // depending on whether Anexar or Unico is checked.
    Label1->setText(borrar ? QStringLiteral("Borrar campo")
                    : rgAnexar->isChecked()
                        ? QString::fromUtf8("Ingrese otro número de certificado")
                        : QString::fromUtf8("Ingrese un número de certificado"));
    if (!borrar)
        eNumero->setFocus();
}

void TfAgrega::BitBtn1Click() {
    // A field holding only blanks counts as empty here, but the untrimmed text is what gets
    // stored.
    if (!rgBorrar->isChecked() && eNumero->text().trimmed().isEmpty()) {
        Mensajes::MuestraError(QString::fromUtf8("Debe especificar un número válido !"));
        return;
    }
    // Each number ends in ", " so that appended numbers chain: choosing Unico with 123 and then
    // Anexar with 456 leaves "123, 456, ".
    const QString numero = eNumero->text() + QStringLiteral(", ");
    if (rgUnico->isChecked())
        certificados_->setText(numero);
    else if (rgAnexar->isChecked())
        certificados_->setText(certificados_->text() + numero);
    else
        certificados_->clear();
    // The dialog closes with accept only after the field is written; a missing number returns
    // above and keeps it open.
    accept();
}
