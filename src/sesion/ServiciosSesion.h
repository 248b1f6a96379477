// What the session asks of the windows above it: the login prompt, the offer of a newer
// version and the main window's caption. The program sets them as it starts (the application
// object does); a service left unset does nothing, so the session works without windows (the
// tools, the benchmarks). The session never includes a window.
#pragma once

#include <QString>
#include <functional>

struct ServiciosSesion {
    // The login and password for database `base`, the login preset; false when cancelled.
    std::function<bool(const QString& base, QString& usuario, QString& clave)> pideCredenciales;
    // A published version other than the program's, with its download address and news.
    std::function<void(const QString& version, const QString& direccion, const QString& novedades)>
        ofreceActualizacion;
    // The main window's caption, when it exists.
    std::function<void(const QString& titulo)> tituloPrincipal;
};
ServiciosSesion& Servicios();

// Ends the program at the next turn of the event loop (refused login, closed update window,
// password lock-out), and marks it so the start-up goes no further.
void SolicitaTerminacion();
