// "Verificar guía": a checkpoint reads the code printed on a movement guide (typed, pasted or
// from a USB scanner that types what it reads and ends with Enter) and sees whether the guide
// is genuine, the facts the issuing office signed, and, with the registry reachable, whether
// the registry still holds the guide as printed.
#pragma once

#include "guides/CodigoGuia.h"

#include <QPointer>
#include <QWidget>

class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TfVerificaGuia : public QWidget {
    Q_OBJECT
public:
    explicit TfVerificaGuia(QWidget* padre = nullptr);

    QLineEdit* eCodigo;
    QPushButton* bVerificar;
    QPushButton* bLimpiar;
    QLabel* lResultado; // the outcome, coloured by it
    QLabel* lDetalle;
    QLabel* lHechos; // the guide's facts as signed
    QPlainTextEdit* mDiferencias;

    // Checks the code in the field; the outcome stays on screen until the next check.
    void Verifica();
    const VerificacionGuia& Ultima() const { return ultima_; }

private:
    void Muestra(const VerificacionGuia& v);
    VerificacionGuia ultima_;
};

inline QPointer<TfVerificaGuia> fVerificaGuia;
