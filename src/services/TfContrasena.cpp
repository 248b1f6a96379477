// Password change.
#include "services/TfContrasena.h"

#include "common/Ventanas.h"

#include "common/Mensajes.h"
#include "db/Consulta.h"
#include "db/Errores.h"
#include "db/ReglaClave.h"
#include "sesion/Globales.h"
#include "sesion/ServiciosSesion.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

// The order of the checks matters. Special accounts are refused first, without regard to case, so
// "SA" gets UsuarioEspecial even with matching passwords. A mismatch is reported before any length
// or content rule: "abc" against "abd" gives NoCoinciden. Only then does RevisaClaveNueva judge
// the new password.
ReglaClave RevisaClave(const QString& usuario, const QString& nueva, const QString& confirma) {
    const QString u = usuario.toLower();
    if (u == QLatin1String("sa") || u == QLatin1String("invitado") || u == QLatin1String("guest"))
        return ReglaClave::UsuarioEspecial;
    if (nueva != confirma)
        return ReglaClave::NoCoinciden;
    switch (RevisaClaveNueva(nueva)) {
    case FallaClave::Corta:
        return ReglaClave::Corta;
    case FallaClave::Prohibida:
        return ReglaClave::Prohibida;
    case FallaClave::Ninguna:
        break;
    }
    return ReglaClave::Valida;
}

namespace {

// A masked field of 20 characters; what it holds is never copied out of it.
QLineEdit* Oculto(QWidget* padre, const char* nombre) {
    auto* e = new QLineEdit(padre);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setEchoMode(QLineEdit::Password);
    // The 20-character limit applies to all three password fields.
    e->setMaxLength(20);
    e->setContextMenuPolicy(Qt::NoContextMenu);
    e->setMinimumWidth(170);
    return e;
}

// kFondo is the panel fill that paintEvent draws. kBanda is its border and the band behind the
// title.
const QColor kFondo(236, 242, 250);
const QColor kBanda(31, 78, 140);

} // namespace

// The dialog is frameless with a translucent background, so the only box the user sees is the one
// paintEvent draws. eUsuario shows UsuarioBase, the same name RevisaClave checks. It is read-only
// and takes no focus, so tabbing starts at eAntigua.
TfContrasena::TfContrasena(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("fContrasena"));
    setWindowTitle(QString::fromUtf8("Cambiar contraseña"));
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    Label5 = new QLabel(QString::fromUtf8("Cambiar contraseña de ingreso al sistema"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    QFont titulo = Label5->font();
    titulo.setBold(true);
    titulo.setPointSizeF(titulo.pointSizeF() + 1);
    Label5->setFont(titulo);
    Label5->setStyleSheet(QStringLiteral("color: white;"));
    // The larger bottom margin lengthens the title's geometry. paintEvent uses the bottom of that
    // geometry, so the band reaches a little below the text.
    Label5->setContentsMargins(4, 6, 4, 10);
    eUsuario = new QLineEdit(UsuarioBase, this);
    eUsuario->setObjectName(QStringLiteral("eUsuario"));
    eUsuario->setReadOnly(true);
    eUsuario->setFocusPolicy(Qt::NoFocus);
    eAntigua = Oculto(this, "eAntigua");
    eNueva = Oculto(this, "eNueva");
    eConfirma = Oculto(this, "eConfirma");
    bbCambia = new QPushButton(QStringLiteral("Cambiar"), this);
    bbCambia->setObjectName(QStringLiteral("bbCambia"));
    bbCambia->setDefault(true);
    bbNada = new QPushButton(QStringLiteral("Cancelar"), this);
    bbNada->setObjectName(QStringLiteral("bbNada"));
    bbNada->setAutoDefault(false);

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Nombre de usuario:"), eUsuario);
    campos->addRow(QString::fromUtf8("Contraseña antigua:"), eAntigua);
    campos->addRow(QString::fromUtf8("Nueva contraseña:"), eNueva);
    campos->addRow(QString::fromUtf8("Confirmar contraseña:"), eConfirma);
    auto* botones = Ventanas::FilaBotones({bbCambia, bbNada});
    auto* todo = new QVBoxLayout(this);
    todo->setContentsMargins(18, 8, 18, 16);
    todo->addWidget(Label5);
    todo->addLayout(campos);
    todo->addSpacing(6);
    todo->addLayout(botones);
    setTabOrder(eAntigua, eNueva);
    setTabOrder(eNueva, eConfirma);
    setTabOrder(eConfirma, bbCambia);
    setTabOrder(bbCambia, bbNada);
    eAntigua->setFocus();
    connect(bbCambia, &QPushButton::clicked, this, &TfContrasena::bbCambiaClick);
    connect(bbNada, &QPushButton::clicked, this, &QDialog::reject);
}

// The rectangle is shrunk by one pixel on each side so the 2-pixel pen is not clipped at the
// widget's edge. The band is the rounded panel cut by a rectangle from its top down to the height
// of Label5's bottom. That keeps the top corners round and the lower edge straight. For example,
// with Label5's bottom at 40, the band covers y from 1 to 41.
void TfContrasena::paintEvent(QPaintEvent*) {
    // The box: a rounded panel with a coloured band behind the title.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF caja = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(QPen(kBanda, 2));
    p.setBrush(kFondo);
    p.drawRoundedRect(caja, 10, 10);
    QPainterPath banda;
    banda.addRoundedRect(caja, 10, 10);
    QPainterPath arriba;
    // The title label is drawn over the band that this fill paints.
    arriba.addRect(QRectF(caja.left(), caja.top(), caja.width(), Label5->geometry().bottom()));
    p.fillPath(banda.intersected(arriba), kBanda);
}

// Special accounts get a message and the dialog closes, since trying again cannot help. The other
// rule failures leave it open with the typed text. Only failures on the server count toward the
// lock.
void TfContrasena::bbCambiaClick() {
    switch (RevisaClave(UsuarioBase, eNueva->text(), eConfirma->text())) {
    case ReglaClave::UsuarioEspecial:
        Mensajes::Muestra(
            QStringLiteral("Error"), Mensajes::Icono::Informacion,
            QString::fromUtf8("No se puede cambiar la contraseña a ") + UsuarioBase.toUpper() +
                QStringLiteral("\npor pertenecer a una lista de usuarios especiales"));
        reject();
        return;
    case ReglaClave::NoCoinciden:
        Mensajes::Muestra(
            QStringLiteral("Error"), Mensajes::Icono::Error,
            QString::fromUtf8("La nueva contraseña y su confirmación no coinciden..!!"));
        return;
    case ReglaClave::Corta:
        Mensajes::Muestra(QStringLiteral("Error"), Mensajes::Icono::Error,
                          TextoFallaClave(FallaClave::Corta));
        return;
    case ReglaClave::Prohibida:
        Mensajes::Muestra(QStringLiteral("Error"), Mensajes::Icono::Error,
                          TextoFallaClave(FallaClave::Prohibida));
        return;
    case ReglaClave::Valida:
        break;
    }
    const bool cambiada = CambiaEnServidor();
    // The counter is checked after each server attempt, so the third failed change locks the
    // account right away. No fourth try is allowed.
    if (ContadorFallos == 3) {
        Bloquea();
        return;
    }
    if (cambiada) {
        Mensajes::Muestra(QString::fromUtf8("Contraseña"), Mensajes::Icono::Informacion,
                          QString::fromUtf8("Nueva contraseña registrada..!!"));
        accept();
    }
}

// sp_password takes the old and the new password, each sent with a length of 128. The second
// statement sets NuevoPassword to the current date cast to an integer day count plus 30. Both
// statements share one try, so an error in either one counts as a failure.
bool TfContrasena::CambiaEnServidor() {
    try {
        Consulta cmdCambia{QStringLiteral("EXEC sp_password :xVieja,:xNueva")};
        cmdCambia.Texto(QStringLiteral("xVieja"), eAntigua->text(), 128);
        cmdCambia.Texto(QStringLiteral("xNueva"), eNueva->text(), 128);
        cmdCambia.Ejecuta();
        Consulta cNueva{QStringLiteral("UPDATE Usuarios"),
                        QStringLiteral("SET NuevoPassword = CAST(GETDATE() AS INT)+30"),
                        QStringLiteral("WHERE IdUsuario = SUSER_SNAME()")};
        cNueva.Ejecuta();
        return true;
    } catch (const ErrorTarvelion& e) {
        // A wrong old password, the server's policy or a lost connection; the server's text
        // says why; the passwords themselves are in no message.
        MuestraError(QString::fromUtf8("Error al cambiar su contraseña..!!!\n") + e.Texto() +
                     QStringLiteral("\n\npor favor verifique ..."));
        // Counted here and compared with 3 by bbCambiaClick.
        ++ContadorFallos;
        return false;
    }
}

// If the lock update itself fails, the server's text is shown and the dialog stays open. The
// session does not end in that case.
void TfContrasena::Bloquea() {
    try {
        Consulta cBloquea{QStringLiteral("UPDATE Usuarios"), QStringLiteral("SET Bloqueada = 1"),
                          QStringLiteral("WHERE IdUsuario = SUSER_SNAME()")};
        cBloquea.Ejecuta();
    } catch (const ErrorTarvelion& e) {
        MuestraError(e.Texto());
        return;
    }
    MuestraError(QStringLiteral("Ha fallado 3 veces en cambiar su password, por tanto su\ncuenta "
                                "de usuario para acceder al sistema ha sido bloqueada !"));
    reject();
    // The lock is recorded and the user told before the dialog closes and the end of the session
    // is requested.
    SolicitaTerminacion();
}
