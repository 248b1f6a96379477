// Utility routines shared by every window.
#include "common/Utilidades.h"

#include "db/Errores.h"

#include <QDesktopServices>
#include <QDir>
#include <QHostInfo>
#include <QSysInfo>
#include <QTime>
#include <QUrl>
#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <random>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

// Opens the system's handler for a mailto link to the given address.
void AbreCorreo(const QString& direccion) {
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + direccion));
}

// The process's working directory, written with the platform's own separators, such as backslashes
// on Windows.
QString CarpetaActual() {
    const QString carpeta = QDir::currentPath();
    return QDir::toNativeSeparators(carpeta);
}

// Host name cut to its first label, upper-cased and limited to 15 characters: "caja-01.local"
// gives "CAJA-01".
QString NombreComputadora() {
    QString nombre = QSysInfo::machineHostName();
    if (nombre.isEmpty())
        nombre = QHostInfo::localHostName();
    nombre = nombre.section(QLatin1Char('.'), 0, 0).toUpper();
    return nombre.left(15);
}

// Maps the platform and version numbers to the codes 0 to 6 that NombreSistemaOperativo names, or
// to -1 for any other combination. Version 4.10 is split by the service-pack text: "A" as its
// second character gives 2, so " A" gives 2 and an empty text gives 1.
int CodigoSistemaOperativo(const VersionSistema& v) {
    switch (v.plataforma) {
    case VersionSistema::Windows9x:
        if (v.mayor == 4 && v.menor == 0)
            return 0;
        if (v.mayor == 4 && v.menor == 10)
            return v.servicePack.size() > 1 && v.servicePack[1] == QLatin1Char('A') ? 2 : 1;
        if (v.mayor == 4 && v.menor == 90)
            return 3;
        return -1;
    case VersionSistema::WindowsNT:
        // Every NT version up to 4 shares code 4. Versions after 5.1 give -1.
        if (v.mayor <= 4)
            return 4;
        if (v.mayor == 5 && v.menor == 0)
            return 5;
        if (v.mayor == 5 && v.menor == 1)
            return 6;
        return -1;
    default:
        return -1;
    }
}

// Reads the version record the system reports and classifies it with CodigoSistemaOperativo. A
// failed read gives -1.
int IdSistemaOperativo() {
#ifdef Q_OS_WIN
    // The version record as the system reports it to this program.
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
#pragma warning(suppress : 4996)
    if (!GetVersionExW(&info))
        return -1;
    VersionSistema v;
    v.plataforma = info.dwPlatformId == VER_PLATFORM_WIN32_NT        ? VersionSistema::WindowsNT
                   : info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS ? VersionSistema::Windows9x
                                                                     : VersionSistema::Otra;
    v.mayor = int(info.dwMajorVersion);
    v.menor = int(info.dwMinorVersion);
    v.servicePack = QString::fromWCharArray(info.szCSDVersion);
    return CodigoSistemaOperativo(v);
#else
    // No Windows version record exists on this system.
    return -1;
#endif
}

QString NombreSistemaOperativo(int codigo) {
    switch (codigo) {
    case -1:
        return QStringLiteral("(OS Desconocido)");
    case 0:
        return QStringLiteral("Microsoft Windows 95");
    case 1:
        return QStringLiteral("Microsoft Windows 98");
    case 2:
        return QStringLiteral("Microsoft Windows 98 Second Edition");
    case 3:
        return QStringLiteral("Microsoft Windows Millennium Edition");
    case 4:
        return QStringLiteral("Microsoft Windows New Technology");
    case 5:
        return QStringLiteral("Microsoft Windows 2000 / NT 5");
    case 6:
        return QStringLiteral("Microsoft Windows XP");
    default:
        return QStringLiteral("Microsoft Windows ???");
    }
}

// The version text comes from the TARVELION_VERSION macro at build time.
QString VersionModulo() {
    return QStringLiteral(TARVELION_VERSION);
}

namespace {

// Draws n characters from 36 symbols, the digits and then the capital letters, each picked
// uniformly by index 0 to 35.
QString Sorteo(int n, std::mt19937& generador) {
    static const char simbolos[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::uniform_int_distribution<int> reparto(0, 35);
    QString resultado;
    resultado.reserve(n);
    for (int i = 0; i < n; ++i)
        resultado.append(QLatin1Char(simbolos[reparto(generador)]));
    return resultado;
}

} // namespace

// The same seed and length always give the same string, so a seeded draw can be repeated.
QString CadenaAleatoria(int n, std::uint32_t semilla) {
    std::mt19937 generador(semilla);
    return Sorteo(n, generador);
}

QString CadenaAleatoria(int n) {
    // One generator, seeded once from the system's entropy: a retry drawn in the same
    // millisecond (a supplier code that is taken) gets another code.
    static std::mt19937 generador(std::random_device{}());
    // The generator is shared by every caller. The lock keeps two threads from drawing from it at
    // the same time.
    static std::mutex cerrojo;
    const std::lock_guard<std::mutex> g(cerrojo);
    return Sorteo(n, generador);
}

// Blank or empty text converts to 0 rather than failing.
std::int32_t TextoAEntero(const QString& texto) {
    if (texto.trimmed().isEmpty())
        return 0;
    // Leading blanks and one sign are accepted; any other character that is not a digit,
    // trailing blanks included, and values beyond 32 bits are conversion errors.
    qsizetype i = 0;
    while (i < texto.size() && texto[i] == QLatin1Char(' '))
        ++i;
    qsizetype inicioDigitos = i;
    if (inicioDigitos < texto.size() &&
        (texto[inicioDigitos] == QLatin1Char('-') || texto[inicioDigitos] == QLatin1Char('+')))
        ++inicioDigitos;
    // At most 18 characters may follow the sign, so the 64-bit conversion cannot overflow before
    // the 32-bit range check. " -42" passes with i = 1 and gives -42, while "-", "12 " and "1e3"
    // throw.
    bool valido = inicioDigitos < texto.size() && texto.size() - inicioDigitos <= 18;
    for (qsizetype k = inicioDigitos; valido && k < texto.size(); ++k)
        valido = texto[k] >= QLatin1Char('0') && texto[k] <= QLatin1Char('9');
    // The conversion starts after the leading blanks, so the sign is read together with the
    // digits.
    const qlonglong valor = valido ? texto.mid(i).toLongLong(&valido, 10) : 0;
    if (!valido || valor < INT32_MIN || valor > INT32_MAX)
        throw ErrorConversion(QStringLiteral("'%1' no es un valor entero válido").arg(texto));
    return std::int32_t(valor);
}

// Only an empty text gives a null int. A text of blanks is not empty, so it gives 0.
QVariant TextoAEnteroONulo(const QString& texto) {
    if (texto.isEmpty())
        return QVariant(QMetaType::fromType<int>());
    return QVariant(int(TextoAEntero(texto)));
}

// Looks up a department's capital by its three-letter code, compared exactly as written. An
// unknown code gives an empty string.
QString CapitalDepartamento(const QString& id) {
    static const std::array<std::pair<const char*, const char*>, 9> capitales{{
        {"BEN", "Trinidad"},
        {"CBB", "Cochabamba"},
        {"CHU", "Sucre"},
        {"LPZ", "La Paz"},
        {"SCZ", "Santa Cruz"},
        {"PDO", "Cobija"},
        {"PTS", "Potosí"},
        {"TJA", "Tarija"},
        {"ORU", "Oruro"},
    }};
    for (const auto& [codigo, capital] : capitales)
        if (id == QLatin1String(codigo))
            return QString::fromUtf8(capital);
    return {};
}

// Writes the day number, the month's name and the year, so day 5 of month 3 reads "5 de marzo de"
// followed by the year. With conDiaSemana the weekday's name comes first.
QString FechaEnLetras(bool conDiaSemana, const QDate& fecha) {
    static const char* const meses[] = {"enero",      "febrero", "marzo",     "abril",
                                        "mayo",       "junio",   "julio",     "agosto",
                                        "septiembre", "octubre", "noviembre", "diciembre"};
    // Qt counts weekdays from Monday = 1 to Sunday = 7.
    static const char* const dias[] = {"lunes",   "martes", "miércoles", "jueves",
                                       "viernes", "sábado", "domingo"};
    QString texto = QStringLiteral("%1 de %2 de %3")
                        .arg(fecha.day())
                        .arg(QString::fromUtf8(meses[fecha.month() - 1]))
                        .arg(fecha.year());
    if (conDiaSemana)
        texto = QString::fromUtf8(dias[fecha.dayOfWeek() - 1]) + QLatin1Char(' ') + texto;
    return texto;
}

QString NumeroEnLetras(std::int64_t numero) {
    static const char* const centenas[] = {
        "",           "CIENTO",      "DOSCIENTOS",  "TRESCIENTOS", "CUATROCIENTOS",
        "QUINIENTOS", "SEISCIENTOS", "SETECIENTOS", "OCHOCIENTOS", "NOVECIENTOS"};
    static const char* const decenas[] = {"",          "DIEZ",    "VEINTE",  "TREINTA", "CUARENTA",
                                          "CINCUENTA", "SESENTA", "SETENTA", "OCHENTA", "NOVENTA"};
    static const char* const especiales[] = {"",          "ONCE",      "DOCE",      "TRECE",
                                             "CATORCE",   "QUINCE",    "DIECISEIS", "DIECISIETE",
                                             "DIECIOCHO", "DIECINUEVE"};
    static const char* const unidades[] = {"",      "UNO",  "DOS",   "TRES", "CUATRO",
                                           "CINCO", "SEIS", "SIETE", "OCHO", "NUEVE"};

    // The number is padded to 12 digits and read as four groups of three: thousands of millions
    // (positions 1 to 3), millions (4 to 6), thousands (7 to 9) and units (10 to 12). Leading
    // zeros are skipped, so zero produces no words and becomes "CERO" below.
    const QByteArray d = QByteArray::number(qlonglong(numero)).rightJustified(12, '0');
    QString r;
    auto digito = [&](int posicion) { return d[posicion - 1] - '0'; };
    bool empezado = false;
    for (int pos = 1; pos <= 12; ++pos) {
        if (!empezado && digito(pos) == 0)
            continue;
        empezado = true;
        const int lugar = (pos - 1) % 3; // 0 hundreds, 1 tens, 2 units
        if (lugar == 0) {
            const int h = digito(pos);
            // A hundred followed by two zeros is CIEN, any other is CIENTO: 100 gives CIEN and 105
            // gives CIENTO CINCO.
            if (h == 1)
                r += (d.mid(pos, 2) == "00" ? QStringLiteral("CIEN") : QStringLiteral("CIENTO")) +
                     QLatin1Char(' ');
            else if (h > 1)
                r += QLatin1String(centenas[h]) + QLatin1Char(' ');
        } else if (lugar == 1) {
            const int t = digito(pos), u = digito(pos + 1);
            // Zero tens add nothing. With units, 11 to 19 take one word, 21 to 29 join VEINTI to
            // the unit, and higher tens put Y before it: 21 gives VEINTIUNO and 34 gives TREINTA Y
            // CUATRO.
            if (t == 0)
                continue;
            if (u == 0)
                r += QLatin1String(decenas[t]) + QLatin1Char(' ');
            else if (t == 1)
                r += QLatin1String(especiales[u]) + QLatin1Char(' ');
            else if (t == 2)
                r += QStringLiteral("VEINTI");
            else
                r += QLatin1String(decenas[t]) + QStringLiteral(" Y ");
        } else {
            const int u = digito(pos), t = digito(pos - 1);
            const QByteArray grupo = d.mid(pos - 3, 3);
            // A group of exactly 001 at the thousands or thousands-of-millions position writes
            // only MIL, so 1000 gives MIL.
            const bool milSolo = (pos == 3 || pos == 9) && grupo == "001";
            if (u != 0 && t != 1 && !milSolo) {
                // In the first group and before MILLON, a one reads UN: 1000000 gives UN MILLON
                // and 21000000 gives VEINTIUN MILLONES.
                if (u == 1 && (pos == 3 || pos == 6))
                    r += QStringLiteral("UN ");
                else
                    r += QLatin1String(unidades[u]) + QLatin1Char(' ');
            }
            // MIL follows any nonzero group at position 3 or 9. MILLON or MILLONES is added at
            // position 6 whenever the words have begun, so 5000000000 gives CINCO MIL MILLONES.
            if ((pos == 3 || pos == 9) && grupo != "000")
                r += QStringLiteral("MIL ");
            else if (pos == 6)
                r +=
                    d.left(6) == "000001" ? QStringLiteral("MILLON ") : QStringLiteral("MILLONES ");
        }
    }
    if (r.isEmpty())
        return QStringLiteral("CERO");
    // Every word is followed by a space except VEINTI, so the one trailing space is removed.
    return r.chopped(r.endsWith(QLatin1Char(' ')) ? 1 : 0);
}

// Writes an amount in words. Mode 0 adds the cents as a fraction of 100, and other modes write
// only the whole part. Example: 1234.5 gives "MIL DOSCIENTOS TREINTA Y CUATRO CON 50/100".
QString CantidadEnLetras(int modo, double cantidad) {
    // Fixed point with four decimals, as the registry's amounts are kept.
    const double redondeada = std::round(cantidad * 10000.0) / 10000.0;
    // Negative amounts and amounts above 999999999999.99 are refused, so the whole part never
    // exceeds the 12 digits NumeroEnLetras reads.
    if (redondeada < 0.0 || redondeada > 999999999999.99)
        throw AccionAbandonada(QStringLiteral("ERROR EN ARGUMENTOS"));
    const auto entero = std::int64_t(std::trunc(redondeada));
    QString texto = NumeroEnLetras(entero);
    if (modo == 0) {
        // Cents are the remaining fraction rounded to two places, so a fraction of 0.456 gives 46.
        const auto centavos = int(std::llround((redondeada - double(entero)) * 100.0));
        texto += QStringLiteral(" CON ") +
                 QString::number(centavos).rightJustified(2, QLatin1Char('0')) +
                 QStringLiteral("/100");
    }
    return texto;
}
