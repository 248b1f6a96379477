// The registry's rule for a new password, the same in the password window and in the embedded
// server's sp_password, so a password the window refuses cannot be set by calling the
// procedure directly: at least 5 characters, and never the old shared one.
#pragma once

#include <QString>

enum class FallaClave {
    Ninguna,
    Corta,     // 4 characters or fewer (an empty one too)
    Prohibida, // "48213"
};
FallaClave RevisaClaveNueva(const QString& clave);
// The window's text for a failure (empty for Ninguna).
QString TextoFallaClave(FallaClave falla);
