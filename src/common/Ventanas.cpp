// Modal entry point and the main frame reference.
#include "common/Ventanas.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

namespace {

// Event filter that turns Return and Enter key presses in the watched widget into a click on one
// button.
class FiltroEnter : public QObject {
public:
    FiltroEnter(QAbstractButton* boton, QObject* padre) : QObject(padre), boton_(boton) {}
    // Both keys are consumed even when the button is disabled, so the field never passes them on.
    // Every other event goes to the default handling, which lets it through.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                if (boton_->isEnabled())
                    boton_->click();
                return true;
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    // Not owned by the filter. It is dereferenced on every Return or Enter press, so it has to
    // stay alive as long as the field does.
    QAbstractButton* boton_;
};

} // namespace

namespace Ventanas {

void EnterPulsa(QWidget* campo, QAbstractButton* boton) {
    // The filter is parented to the field, so it is deleted with it. Calling this twice on one
    // field installs two filters, and Qt runs the one installed last first.
    campo->installEventFilter(new FiltroEnter(boton, campo));
}
namespace {
// One handler for the whole process. It is empty until InstalaManejador sets one, and while it is
// empty MuestraModal falls back to exec.
Manejador& Actual() {
    static Manejador manejador;
    return manejador;
}
// Held as a QPointer, so it reads null once the registered area is destroyed, and Marco then
// returns null.
QPointer<QMdiArea>& MarcoActual() {
    static QPointer<QMdiArea> marco;
    return marco;
}
} // namespace

int MuestraModal(QDialog& dialogo) {
    if (Actual())
        return Actual()(dialogo);
    return dialogo.exec();
}

// Returning the previous handler lets a caller put it back when done, for example a test restoring
// the empty default.
Manejador InstalaManejador(Manejador manejador) {
    Manejador anterior = Actual();
    Actual() = std::move(manejador);
    return anterior;
}

void TamanoFijo(QDialog& dialogo, QSize minimo) {
    QSize tamano = dialogo.sizeHint().expandedTo(minimo);
    // The caption, the icon and the title bar's buttons.
    QFont titulo = dialogo.font();
    titulo.setBold(true);
    // The caption width is measured in bold and padded by a fixed amount. A caption 200 pixels
    // wide asks for at least 310.
    const int caption = QFontMetrics(titulo).horizontalAdvance(dialogo.windowTitle()) + 110;
    tamano.setWidth(std::max(tamano.width(), caption));
    // The flag list has no maximise hint, so the dialog shows no maximise box.
    dialogo.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dialogo.setFixedSize(tamano);
}

void AjustaAlMarco(QMdiSubWindow& sub, QSize contenido) {
    const QMargins marco = sub.contentsMargins();
    // The frame size is the content plus the frame margins plus the title bar. Content of 600x400
    // with 4-pixel margins and a 22-pixel bar gives 608x430.
    const int barra = sub.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &sub);
    QSize total(contenido.width() + marco.left() + marco.right(),
                contenido.height() + marco.top() + marco.bottom() + barra);
    // A viewport of width zero has not been laid out yet, so no bound is applied then.
    if (QMdiArea* area = Marco())
        if (area->viewport()->width() > 0)
            total = total.boundedTo(area->viewport()->size());
    sub.resize(total);
}

QHBoxLayout* FilaBotones(std::initializer_list<QWidget*> botones) {
    auto* fila = new QHBoxLayout;
    // The stretch comes first so the buttons are pushed to the right edge.
    fila->addStretch();
    for (QWidget* b : botones)
        fila->addWidget(b);
    return fila;
}

void DentroDelMarco(QMdiSubWindow& sub) {
    QMdiArea* area = Marco();
    if (!area || area->viewport()->width() <= 0)
        return;
    const QSize libre = area->viewport()->size();
    QRect g = sub.geometry();
    // Shrinking first keeps libre minus the size non-negative, which std::clamp needs as its upper
    // bound. For example, in an 800x600 viewport a 300-wide window at x 700 moves to x 500.
    g.setSize(g.size().boundedTo(libre));
    g.moveLeft(std::clamp(g.left(), 0, libre.width() - g.width()));
    g.moveTop(std::clamp(g.top(), 0, libre.height() - g.height()));
    sub.setGeometry(g);
}

void FijaMarco(QMdiArea* marco) {
    MarcoActual() = marco;
}
QMdiArea* Marco() {
    return MarcoActual();
}

// Qt stacks override cursors, so each nested instance restores exactly one level.
CursorEspera::CursorEspera() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

CursorEspera::~CursorEspera() {
    QApplication::restoreOverrideCursor();
}

} // namespace Ventanas
