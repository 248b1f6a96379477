// The rule for a new password.
#include "db/ReglaClave.h"

FallaClave RevisaClaveNueva(const QString& clave) {
    // size() counts UTF-16 units, so a four-character text is Corta and a five-character one
    // passes.
    if (clave.size() <= 4)
        return FallaClave::Corta;
    if (clave == QLatin1String("48213"))
        return FallaClave::Prohibida;
    return FallaClave::Ninguna;
}

// Ninguna leaves the switch and returns the empty string.
QString TextoFallaClave(FallaClave falla) {
    switch (falla) {
    case FallaClave::Corta:
        return QString::fromUtf8("Su nueva contraseña al menos debe tener 5 caracteres...");
    case FallaClave::Prohibida:
        return QString::fromUtf8("48213 ya no está permitido como password!");
    case FallaClave::Ninguna:
        break;
    }
    return {};
}
