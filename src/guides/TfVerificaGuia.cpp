// The guide check window.
#include "guides/TfVerificaGuia.h"

#include "common/Ventanas.h"
#include "sesion/TdmDatos.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// An empty number gives a dash even when a cycle is present. The cycle is added only when
// non-empty; for example, "123" with cycle "4" gives "123 (ciclo 4)".
QString Certificado(const QString& numero, const QString& ciclo) {
    if (numero.isEmpty())
        return QStringLiteral("—");
    return ciclo.isEmpty() ? numero : QStringLiteral("%1 (ciclo %2)").arg(numero, ciclo);
}

// One side of the movement, origin or destination, as property, district and certificate.
QString Lado(const QString& predio, const QString& distrital, const QString& certificado) {
    return QStringLiteral("%1 — %2 — certificado %3").arg(predio, distrital, certificado);
}

} // namespace

TfVerificaGuia::TfVerificaGuia(QWidget* padre) : QWidget(padre) {
    setObjectName(QStringLiteral("fVerificaGuia"));
    setWindowTitle(QString::fromUtf8("Verificar guía"));

    auto* lCodigo = new QLabel(QString::fromUtf8("Código de la guía (léalo con el lector o "
                                                 "péguelo):"),
                               this);
    eCodigo = new QLineEdit(this);
    eCodigo->setObjectName(QStringLiteral("eCodigo"));
    eCodigo->setPlaceholderText(QStringLiteral("MGV1|..."));
    // QLineEdit truncates typed or pasted input beyond 2000 characters.
    eCodigo->setMaxLength(2000);
    lCodigo->setBuddy(eCodigo);
    bVerificar = new QPushButton(QStringLiteral("Verificar"), this);
    bVerificar->setObjectName(QStringLiteral("bVerificar"));
    bVerificar->setDefault(true);
    bLimpiar = new QPushButton(QStringLiteral("Limpiar"), this);
    bLimpiar->setObjectName(QStringLiteral("bLimpiar"));
    auto* fila = new QHBoxLayout;
    fila->addWidget(eCodigo, 1);
    fila->addWidget(bVerificar);
    fila->addWidget(bLimpiar);

    lResultado = new QLabel(this);
    lResultado->setObjectName(QStringLiteral("lResultado"));
    lResultado->setWordWrap(true);
    lResultado->setMargin(10);
    QFont grande = lResultado->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.3);
    grande.setBold(true);
    lResultado->setFont(grande);
    lDetalle = new QLabel(this);
    lDetalle->setObjectName(QStringLiteral("lDetalle"));
    lDetalle->setWordWrap(true);
    lHechos = new QLabel(this);
    lHechos->setObjectName(QStringLiteral("lHechos"));
    lHechos->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lHechos->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    mDiferencias = new QPlainTextEdit(this);
    mDiferencias->setObjectName(QStringLiteral("mDiferencias"));
    mDiferencias->setReadOnly(true);
    mDiferencias->setMaximumHeight(110);
    mDiferencias->hide();

    auto* todo = new QVBoxLayout(this);
    todo->addWidget(lCodigo);
    todo->addLayout(fila);
    todo->addWidget(lResultado);
    todo->addWidget(lDetalle);
    todo->addWidget(lHechos);
    todo->addWidget(mDiferencias);
    todo->addStretch(1);

    // A scanner types the code and ends with Enter.
    connect(eCodigo, &QLineEdit::returnPressed, this, &TfVerificaGuia::Verifica);
    connect(bVerificar, &QPushButton::clicked, this, &TfVerificaGuia::Verifica);
    // Muestra always applies a background colour, even for an empty result. The style sheet is
    // therefore cleared after it so that a cleared window shows no colour.
    connect(bLimpiar, &QPushButton::clicked, this, [this] {
        eCodigo->clear();
        Muestra({});
        lResultado->setStyleSheet({}); // no outcome, no colour
        eCodigo->setFocus();
    });
    resize(720, 520);
    eCodigo->setFocus();
}

// Blank or whitespace-only input returns early, leaving the previous outcome on screen. Non-blank
// input is passed to VerificaCodigo untrimmed.
void TfVerificaGuia::Verifica() {
    if (eCodigo->text().trimmed().isEmpty())
        return;
    Ventanas::CursorEspera espera;
    // The registry is asked only with a session open; a checkpoint without one still checks the
    // signature.
    TdmDatos* datos = TdmDatos::Instancia();
    // registro stays null when there is no TdmDatos instance or its MORAVEL connection is not
    // open.
    Conexion* registro = datos && datos->MORAVEL().Abierta() ? &datos->MORAVEL() : nullptr;
    Muestra(VerificaCodigo(eCodigo->text(), ClavesOficinas(), registro));
    // Ready for the next guide: the scanner's next code replaces this one.
    eCodigo->selectAll();
}

// The result is stored before it is displayed, so Ultima() always returns what the window shows.
void TfVerificaGuia::Muestra(const VerificacionGuia& v) {
    ultima_ = v;
    lResultado->setText(v.titulo);
    lDetalle->setText(v.detalle);
    // Three states have their own background. Any other state falls through to the last colour.
    const char* fondo = v.estado == EstadoGuia::Vigente       ? "#c8f0c8"
                        : v.estado == EstadoGuia::SinRegistro ? "#fff2b3"
                        : v.estado == EstadoGuia::NoAutentica ? "#f5b7b1"
                                                              : "#fad7a0";
    lResultado->setStyleSheet(
        QStringLiteral("background:%1; border-radius:4px;").arg(QLatin1String(fondo)));
    // An unreadable code clears the facts. Its title and detail are still shown.
    if (!v.legible) {
        lHechos->clear();
    } else {
        const HechosGuia& h = v.hechos;
        QStringList grupos;
        // Only age groups with a non-zero count are listed, each labelled from kGruposGuia at the
        // same index. For example, grupos[3] = 5 adds "<label 3>: 5".
        for (size_t i = 0; i < 10; ++i)
            if (h.grupos[i] != 0)
                grupos
                    << QStringLiteral("%1: %2").arg(QLatin1String(kGruposGuia[i])).arg(h.grupos[i]);
        // The heading warns when the signature failed, because the facts then come only from the
        // code itself.
        const QString titulo = v.estado == EstadoGuia::NoAutentica
                                   ? QString::fromUtf8("Lo que dice el código (no confiable):")
                                   : QString::fromUtf8("La guía como la firmó la oficina:");
        // %1 and %2 are filled by separate arg() calls, and the multi-argument call then fills %3
        // to %9. The office line is added only when an office is known and the guide is not
        // NoAutentica.
        lHechos->setText(
            titulo + QStringLiteral("\n\n") +
            QString::fromUtf8("Guía Nº: %1-%2\nFecha de emisión: %3\nEspecie: %4\n"
                              "Origen: %5\nDestino: %6\nAnimales: %7 (%8)\nFuncionario: %9")
                .arg(h.distrital)
                .arg(h.nroGuia)
                .arg(h.fecha.toString(QStringLiteral("dd/MM/yyyy")), h.especie,
                     Lado(h.oriPredio, h.oriDistrital, Certificado(h.oriCertificado, h.oriCiclo)),
                     Lado(h.desPredio, h.desDistrital, Certificado(h.desCertificado, h.desCiclo)),
                     QString::number(h.total), grupos.join(QStringLiteral(", ")), h.funcionario) +
            (v.oficina.isEmpty() || v.estado == EstadoGuia::NoAutentica
                 ? QString()
                 : QString::fromUtf8("\nFirmada con la clave de la oficina %1").arg(v.oficina)));
    }
    // The text is always replaced, so an earlier guide's differences never linger. The box is
    // shown only when this result has any differences.
    mDiferencias->setPlainText(QString::fromUtf8("Lo que cambió en el registro:\n") +
                               v.diferencias.join(QLatin1Char('\n')));
    mDiferencias->setVisible(!v.diferencias.isEmpty());
}
