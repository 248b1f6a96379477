// INI reading.
#include "sesion/Configuracion.h"

#include "db/Texto1252.h"
#include "sesion/Globales.h"

#include <QFile>

namespace {
// The key is the trimmed, upper-cased section and key joined by a newline, which no parsed line
// can hold, so ("Conectividad ", "servidor") and ("CONECTIVIDAD", "Servidor") both give
// "CONECTIVIDAD\nSERVIDOR".
QString Llave(const QString& seccion, const QString& clave) {
    return seccion.trimmed().toUpper() + QLatin1Char('\n') + clave.trimmed().toUpper();
}
} // namespace

ArchivoConfiguracion::ArchivoConfiguracion(const QString& ruta) {
    QFile archivo(ruta);
    // A file that cannot be opened leaves the map empty, so every lookup falls back to its
    // default.
    if (!archivo.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = archivo.readAll();
    QString texto;
    // A UTF-8 byte-order mark selects UTF-8 and is dropped; any other file is read as
    // Windows-1252.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        texto = QString::fromUtf8(bytes.mid(3));
    else
        texto = Texto1252::Decodifica(bytes);
    QString seccion;
    for (QString linea : texto.split(QLatin1Char('\n'))) {
        // Trimming also removes the carriage return that Windows line ends leave after the split
        // on "\n".
        linea = linea.trimmed();
        if (linea.isEmpty() || linea.startsWith(QLatin1Char(';')))
            continue;
        if (linea.startsWith(QLatin1Char('['))) {
            const qsizetype cierre = linea.indexOf(QLatin1Char(']'));
            // "[]" sets an empty section and a "[" with no "]" keeps the previous one; key lines
            // under an empty section or before any section are skipped.
            if (cierre > 0)
                seccion = linea.mid(1, cierre - 1);
            continue;
        }
        const qsizetype igual = linea.indexOf(QLatin1Char('='));
        // A line with no "=" or starting with "=" has no key and is ignored.
        if (igual <= 0 || seccion.isEmpty())
            continue;
        // A value written in double quotes is read without them, as the system's INI reader
        // does; the first occurrence of a key wins.
        QString valor = linea.mid(igual + 1).trimmed();
        // Only a pair of quotes around the whole value is removed; a value made of a single quote
        // character stays as it is.
        if (valor.size() >= 2 && valor.startsWith(QLatin1Char('"')) &&
            valor.endsWith(QLatin1Char('"')))
            valor = valor.mid(1, valor.size() - 2);
        valores_.try_emplace(Llave(seccion, linea.left(igual)), valor);
    }
}

std::optional<QString> ArchivoConfiguracion::Valor(const QString& seccion,
                                                   const QString& clave) const {
    const auto it = valores_.find(Llave(seccion, clave));
    if (it == valores_.end())
        return std::nullopt;
    return it->second;
}

QString ArchivoConfiguracion::Texto(const QString& seccion, const QString& clave,
                                    const QString& defecto) const {
    return Valor(seccion, clave).value_or(defecto);
}

int ArchivoConfiguracion::Entero(const QString& seccion, const QString& clave, int defecto) const {
    const auto v = Valor(seccion, clave);
    if (!v)
        return defecto;
    bool ok = false;
    // Base 10 only, so "0x10" or "12abc" gives the default.
    const int n = v->toInt(&ok, 10);
    return ok ? n : defecto;
}

double ArchivoConfiguracion::Real(const QString& seccion, const QString& clave,
                                  double defecto) const {
    const auto v = Valor(seccion, clave);
    if (!v)
        return defecto;
    bool ok = false;
    const double n = v->toDouble(&ok);
    return ok ? n : defecto;
}

void LeeConfiguracion() {
    const ArchivoConfiguracion ini(ArchivoIni);
    const QString s = QStringLiteral("CONECTIVIDAD");
    Servidor = ini.Texto(s, QStringLiteral("Servidor"), QString::fromLatin1(kServidorPorDefecto));
    BaseDatos = ini.Texto(s, QStringLiteral("BaseDatos"), QStringLiteral("Moravel"));
    Password = ini.Texto(s, QStringLiteral("Password"), QString());
    Usuario = ini.Texto(s, QStringLiteral("Usuario"), QString());
    // A missing or non-integer value gives the default 1, so the prompt is off only when the value
    // reads as the integer 0.
    Dialogo = ini.Entero(s, QStringLiteral("Dialogo"), 1) != 0;
}
