// The application object and the application-level error handler.
#include "app/Aplicacion.h"

#include "app/TfIngreso.h"
#include "app/TfPrinc.h"
#include "app/TfUMainWU.h"
#include "common/Mensajes.h"
#include "common/Ventanas.h"
#include "db/Errores.h"
#include "sesion/ServiciosSesion.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <clocale>
#include <new>

Aplicacion::Aplicacion(int& argc, char** argv) : QApplication(argc, argv) {
    // The session reaches the login prompt, the update window and the main window only through
    // these services.
    ServiciosSesion& s = Servicios();
    s.pideCredenciales = [](const QString& base, QString& usuario, QString& clave) {
        TfIngreso dialogo(base, usuario);
        if (Ventanas::MuestraModal(dialogo) != QDialog::Accepted)
            return false;
        usuario = dialogo.Usuario();
        clave = dialogo.Clave();
        return true;
    };
    s.ofreceActualizacion = MuestraActualizacion;
    s.tituloPrincipal = [](const QString& titulo) {
        if (TfPrinc* principal = TfPrinc::Instancia())
            principal->setWindowTitle(titulo);
    };
}

bool Aplicacion::notify(QObject* receptor, QEvent* evento) {
    try {
        return QApplication::notify(receptor, evento);
    } catch (...) {
        ManejaExcepcion(std::current_exception());
        return false;
    }
}

void ManejaExcepcion(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const AccionAbandonada&) {
        // The action was abandoned on purpose; nothing is shown.
    } catch (const ErrorTarvelion& e) {
        MuestraError(e.Texto());
    } catch (const std::bad_alloc&) {
        // The library's own text is English ("std::bad_alloc"): the user reads what happened.
        MuestraError(QString::fromUtf8("No hay memoria suficiente para terminar la operación; "
                                       "se detuvo donde estaba."));
    } catch (const std::exception&) {
        MuestraError(QString::fromUtf8("Se produjo un error interno del programa y la operación "
                                       "se detuvo donde estaba."));
    } catch (...) {
        MuestraError(QStringLiteral("Error desconocido"));
    }
}

void ComoManejador(const std::function<void()>& accion) {
    try {
        accion();
    } catch (...) {
        ManejaExcepcion(std::current_exception());
    }
}

void FijaIdiomaDelSistema() {
    qputenv("LC_ALL", "es_MX.UTF-8");
}

void FijaIdioma() {
    // Qt's own dialogs and buttons in Spanish (the save and open dialogs, the print preview, the
    // calendar), from the translations Debian installs beside Qt.
    static QTranslator traduccion;
    if (traduccion.isEmpty() && traduccion.load(QStringLiteral("qtbase_es"),
                                                QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&traduccion);
    // Names of months and days in Spanish while every number keeps "." as its decimal
    // separator: the Spanish of Mexico writes numbers that way. The C library's numeric
    // conversions stay on "." as well, so spin boxes, printed amounts and parsed numbers agree
    // on every workstation whatever its regional settings.
    std::setlocale(LC_NUMERIC, "C");
    QLocale espanol(QLocale::Spanish, QLocale::Mexico);
    espanol.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(espanol);
}
