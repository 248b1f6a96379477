// Opening the registry's windows from the main window and the lookup.
#include "app/Aperturas.h"

#include "common/Mensajes.h"
#include "common/Ventanas.h"
#include "guides/TfMueveC.h"
#include "guides/TfVerificaGuia.h"
#include "reports/TfAvanzada.h"
#include "reports/TfEstadisP.h"
#include "reports/TfGuias.h"
#include "reports/TfHisto.h"
#include "services/TfContrasena.h"
#include "services/TfCorreo.h"
#include "services/TfForo.h"
#include "services/TfUsuarios.h"
#include "sesion/Globales.h"
#include "vaccination/TfImpor.h"
#include "vaccination/TfProvee.h"
#include "vaccination/TfVacunaA.h"
#include "vaccination/TfVacunaA_New.h"
#include "vaccination/TfVacunaC.h"
#include "vaccination/TfVacunaC_New.h"
#include "vaccination/TfVeterinarios.h"

void AbreConsolaCertificadosVigentes() {
    Ventanas::AbreUnica(fVacunaC_New);
}

// The form is a local that lives only while its modal loop runs. Console, cycle and number are set
// first and PreparaRegistro runs after them, so the record is prepared with the preset cycle and
// number before the form is shown.
void AbreAltaCertificadoVigente(const QString& ciclo, std::int32_t numero) {
    TfVacunaA_New forma;
    forma.Modo = 0;
    forma.FijaConsola(fVacunaC_New); // an open console shows the new certificate
    forma.SeleccionaCiclo(ciclo);
    forma.FijaNumero(numero);
    forma.PreparaRegistro();
    Ventanas::MuestraModal(forma);
}

void AbreRegistroVeterinarios() {
    Ventanas::AbreUnica(fVeterinarios);
}

void AbreRegistroProveedores() {
    Ventanas::AbreUnica(fProvee);
}

// A new import form on every call, destroyed when its modal loop returns, so nothing from an
// earlier import carries over.
void AbreImportacion() {
    TfImpor forma;
    Ventanas::MuestraModal(forma);
}

void AbreVerificaGuia() {
    Ventanas::AbreUnica(fVerificaGuia);
}

void AbreConsolaGuias() {
    Ventanas::AbreUnica(fMueveC);
}

void AbreGuiasEmitidas(bool grupos) {
    // Both reports are modal locals built anew on each call; grupos only picks which type.
    if (grupos) {
        TfGuias21 reporte;
        Ventanas::MuestraModal(reporte);
    } else {
        TfGuias reporte;
        Ventanas::MuestraModal(reporte);
    }
}

void AbreHistorial() {
    TfHisto historial;
    Ventanas::MuestraModal(historial);
}

void AbreEstadisticaProvincias() {
    Ventanas::AbreUnica(fEstadisP);
}

void AbreConsultaAvanzada() {
    // Only a session user named exactly kCuentaDesarrollador passes; any other gets an error box
    // and the window is not opened.
    if (UsuarioBase != QLatin1String(kCuentaDesarrollador)) {
        MuestraError(QString::fromUtf8(
            "La consulta avanzada a la base de datos es solo para la cuenta de sistemas."));
        return;
    }
    Ventanas::AbreUnica(fAvanzada);
}

void AbreConsolaCertificadosLegados() {
    Ventanas::AbreUnica(fVacunaC);
}

void AbreAltaCertificadoLegado(const QString& ciclo, std::int32_t numero) {
    TfVacunaA forma;
    forma.Modo = 0;
    forma.FijaConsola(fVacunaC); // an open console shows the new certificate
    forma.SeleccionaCiclo(ciclo);
    forma.FijaNumero(numero);
    Ventanas::MuestraModal(forma);
}

void AbreCambioContrasena() {
    // Each opening counts its own failures.
    TfContrasena contrasena;
    Ventanas::MuestraModal(contrasena);
}

void AbreUsuarios() {
    // The menu offers it to administrators only; no other caller reaches it either.
    if (!Sis_AdministraUsuarios) {
        MuestraError(QStringLiteral("La lista de usuarios es solo para quienes los administran."));
        return;
    }
    Ventanas::AbreUnica(fUsuarios);
}

void AbreForo() {
    Ventanas::AbreUnica(fForo);
}

void AbreCorreo() {
    // fCorreo is read before AbreUnica sets it, so only a window created by this call is centred,
    // and one the user has moved keeps its place when reopened. Centring needs the window inside a
    // QMdiSubWindow and a frame from Ventanas::Marco: with a viewport 1200 wide and a subwindow
    // 400 wide, x is (1200 − 400) / 2 = 400, and y is worked the same way.
    const bool nueva = !fCorreo;
    Ventanas::AbreUnica(fCorreo);
    // Opened centred on the main frame.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(fCorreo->parentWidget()); sub && nueva)
        if (QMdiArea* marco = Ventanas::Marco())
            sub->move((marco->viewport()->width() - sub->width()) / 2,
                      (marco->viewport()->height() - sub->height()) / 2);
}
