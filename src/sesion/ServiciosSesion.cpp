// The session's services.
#include "sesion/ServiciosSesion.h"

#include "sesion/Globales.h"

#include <QCoreApplication>

// A single instance per process, created on the first call; the application fills its members and
// the session reads them.
ServiciosSesion& Servicios() {
    static ServiciosSesion servicios;
    return servicios;
}

void SolicitaTerminacion() {
    TerminacionSolicitada = true;
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}
