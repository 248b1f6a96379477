// Date-time literals as the server reads them.
#include "db/FechasTexto.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace FechasTexto {
namespace {

// A run of 1 to `maximo` digits at `i`; its length (0 when none).
size_t Numero(std::string_view s, size_t i, size_t maximo, int& valor) {
    // Reads at most `maximo` digits into `valor`. When a further digit follows, the part is too
    // long and 0 is returned. For example, "2026-" with maximo 4 gives 4 and 2026, while "123"
    // with maximo 2 gives 0.
    size_t n = 0;
    valor = 0;
    while (i + n < s.size() && n < maximo && s[i + n] >= '0' && s[i + n] <= '9') {
        valor = valor * 10 + (s[i + n] - '0');
        ++n;
    }
    // More digits than the part may have: no such part.
    if (i + n < s.size() && s[i + n] >= '0' && s[i + n] <= '9')
        return 0;
    return n;
}

// Refuses years outside 1753 to 9999. February gains a day in leap years: 2000 is leap, 1900 is
// not.
bool DiaValido(int a, int m, int d) {
    static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (a < 1753 || a > 9999 || m < 1 || m > 12 || d < 1)
        return false;
    const bool bisiesto = (a % 4 == 0 && a % 100 != 0) || a % 400 == 0;
    return d <= dias[m - 1] + (m == 2 && bisiesto ? 1 : 0);
}

// `x` must be an upper-case ASCII letter. Its lower case is x + 32, so either case matches.
bool Mayuscula(char c, char x) {
    return c == x || c == char(x + 32);
}

// 'h[h]:mm[:ss[.fff|:fff]][ ][AM|PM]', or nothing.
bool LeeHora(std::string_view s, int& h, int& mi, int& se, int& ms) {
    h = mi = se = ms = 0;
    if (s.empty())
        return true;
    // AM or PM at the end, with or without a blank before it.
    int meridiano = 0;
    // A trailing AM or PM is taken off, along with any blanks before it. For example, "1:05 pm"
    // leaves "1:05" with meridiano 2.
    if (s.size() >= 2 && Mayuscula(s[s.size() - 1], 'M') &&
        (Mayuscula(s[s.size() - 2], 'A') || Mayuscula(s[s.size() - 2], 'P'))) {
        meridiano = Mayuscula(s[s.size() - 2], 'A') ? 1 : 2;
        s.remove_suffix(2);
        while (!s.empty() && s.back() == ' ')
            s.remove_suffix(1);
    }
    // The hour takes one or two digits and must be followed by ':'. The minutes take exactly two
    // digits.
    size_t i = Numero(s, 0, 2, h);
    if (i == 0 || i >= s.size() || s[i] != ':')
        return false;
    const size_t nm = Numero(s, i + 1, 2, mi);
    if (nm != 2)
        return false;
    i += 1 + nm;
    if (i < s.size()) {
        if (s[i] != ':' || Numero(s, i + 1, 2, se) != 2)
            return false;
        i += 3;
        if (i < s.size()) {
            if (s[i] != '.' && s[i] != ':')
                return false;
            // One to three fraction digits are scaled to milliseconds: ".5" gives 500 and ".05"
            // gives 50. A ':' before the fraction is accepted like '.'.
            const size_t nf = Numero(s, i + 1, 3, ms);
            if (nf == 0)
                return false;
            for (size_t n = nf; n < 3; ++n)
                ms *= 10;
            i += 1 + nf;
        }
    }
    if (i != s.size() || mi > 59 || se > 59)
        return false;
    // Only hours 1 to 12 are valid with AM or PM. Twelve AM becomes 0, 12 PM stays 12, and 1 PM
    // becomes 13.
    if (meridiano != 0) {
        if (h < 1 || h > 12)
            return false;
        h = h % 12 + (meridiano == 2 ? 12 : 0);
    }
    return h < 24;
}

} // namespace

// Each letter is lower-cased with | 0x20, so "DMY" matches too. The fourth zero byte ends the text
// for strcmp.
bool LeeOrden(std::string_view t, Orden& orden) {
    if (t.size() != 3)
        return false;
    char c[4] = {};
    for (size_t i = 0; i < 3; ++i)
        c[i] = char(t[i] | 0x20);
    if (std::strcmp(c, "dmy") == 0)
        orden = Orden::Dmy;
    else if (std::strcmp(c, "mdy") == 0)
        orden = Orden::Mdy;
    else if (std::strcmp(c, "ymd") == 0)
        orden = Orden::Ymd;
    else
        return false;
    return true;
}

// After trimming blanks, three date shapes are accepted: eight digits YYYYMMDD, a four-digit year
// followed by a separator, or a one- or two-digit part first with a four-digit year last. The time
// part is optional. On success, `c` gets the 23-character form plus a terminating zero.
bool LeeFecha(std::string_view s, char (&c)[24], Orden orden) {
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    int a = 0, m = 0, d = 0;
    size_t fin = 0; // where the date ends
    bool iso = false;
    int x = 0, y = 0, z = 0;
    const size_t n1 = Numero(s, 0, 8, x);
    // For example, "20261201" gives year 2026, month 12 and day 1.
    if (n1 == 8) {
        // YYYYMMDD
        a = x / 10000;
        m = x / 100 % 100;
        d = x % 100;
        fin = 8;
    } else if (n1 == 4 && s.size() > 4 && (s[4] == '-' || s[4] == '/' || s[4] == '.')) {
        const char sep = s[4];
        const size_t n2 = Numero(s, 5, 2, y);
        if (n2 == 0 || 5 + n2 >= s.size() || s[5 + n2] != sep)
            return false;
        const size_t n3 = Numero(s, 6 + n2, 2, z);
        if (n3 == 0)
            return false;
        a = x;
        m = y;
        d = z;
        fin = 6 + n2 + n3;
        // Only a form like yyyy-mm-dd with two-digit month and day counts as ISO, and only that
        // form may be followed by 'T'.
        iso = sep == '-' && n2 == 2 && n3 == 2;
    } else if ((n1 == 1 || n1 == 2) && s.size() > n1 &&
               (s[n1] == '/' || s[n1] == '-' || s[n1] == '.')) {
        const char sep = s[n1];
        const size_t n2 = Numero(s, n1 + 1, 2, y);
        if (n2 == 0 || n1 + 1 + n2 >= s.size() || s[n1 + 1 + n2] != sep)
            return false;
        const size_t n3 = Numero(s, n1 + 2 + n2, 4, z);
        if (n3 != 4)
            return false;
        a = z;
        // With Dmy, '01/12/2026' is 1 December. With any other order, the first number is the
        // month, so it reads as 12 January.
        d = orden == Orden::Dmy ? x : y;
        m = orden == Orden::Dmy ? y : x;
        fin = n1 + 2 + n2 + n3;
    } else {
        return false;
    }
    std::string_view hora;
    if (fin < s.size()) {
        // ISO 8601 "T" joins only the dashed form; a blank (or several) any form.
        if (s[fin] == 'T' && iso) {
            hora = s.substr(fin + 1);
        } else if (s[fin] == ' ') {
            hora = s.substr(fin);
            while (!hora.empty() && hora.front() == ' ')
                hora.remove_prefix(1);
        } else {
            return false;
        }
    }
    int h = 0, mi = 0, se = 0, ms = 0;
    if (!DiaValido(a, m, d) || !LeeHora(hora, h, mi, se, ms))
        return false;
    // The time as the server's DATETIME holds it: .999 is the next second, maybe the next day.
    std::int64_t t = ((std::int64_t(h) * 60 + mi) * 60 + se) * 1000 + RedondeaMs(ms);
    // For example, 23:59:59.999 rounds to 1000 ms, so t reaches 86400000. The time becomes
    // 00:00:00.000 of the next day, and the day carries into the next month or year when needed.
    if (t >= 86400000) {
        t -= 86400000;
        if (!DiaValido(a, m, ++d)) {
            d = 1;
            if (++m > 12) {
                m = 1;
                ++a;
            }
            if (!DiaValido(a, m, d))
                return false; // past 9999-12-31 23:59:59.997
        }
    }
    h = int(t / 3600000);
    mi = int(t / 60000 % 60);
    se = int(t / 1000 % 60);
    ms = int(t % 1000);
    char texto[64];
    std::snprintf(texto, sizeof texto, "%04d-%02d-%02d %02d:%02d:%02d.%03d", a, m, d, h, mi, se,
                  ms);
    // The 24 bytes copied are the 23 characters and snprintf's terminating zero.
    std::memcpy(c, texto, 24);
    return true;
}

// For example, 999 gives 300 ticks and then 1000, so it carries into the next second. Likewise 2
// gives 1 tick and then 3, and 5 gives 2 ticks and then 7.
std::int64_t RedondeaMs(std::int64_t ms) {
    // Ticks of 1/300 s, rounded to the nearest, back to milliseconds rounded to the nearest.
    const std::int64_t ticks = (ms * 300 + 500) / 1000;
    return (ticks * 1000 + 150) / 300;
}

// Only the separator positions and the milliseconds are checked. The milliseconds must already sit
// on a 1/300 s step, so ".999" is not canonical. The other digits are not checked.
bool EsCanonica(std::string_view s) {
    if (s.size() != 23 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' ||
        s[16] != ':' || s[19] != '.')
        return false;
    int ms = 0;
    if (Numero(s, 20, 3, ms) != 3)
        return false;
    return RedondeaMs(ms) == ms;
}

// A text that cannot be read as a date is compared as it stands. Canonical texts are fixed-width
// and zero-padded, so comparing their bytes orders them by time. When one text is a prefix of the
// other, the shorter one sorts first.
int ComparaFechas(std::string_view a, std::string_view b, Orden orden) {
    // A literal compares as the date-time it converts to, rounded as the stored ones are.
    char ca[24], cb[24];
    if (!EsCanonica(a) && LeeFecha(a, ca, orden))
        a = std::string_view(ca, 23);
    if (!EsCanonica(b) && LeeFecha(b, cb, orden))
        b = std::string_view(cb, 23);
    const int r = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    if (r != 0)
        return r < 0 ? -1 : 1;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace FechasTexto

namespace {
constexpr std::int64_t kMsDia = 86'400'000;
// Milliseconds here are counted from 0001-01-01 00:00 as day zero.
const std::int64_t kDiaCero = QDate(1, 1, 1).toJulianDay();
} // namespace

// Only lengths 10, 16, 19 and 21 to 23 are accepted. For example, "2026-12-01 08:30" has length 16
// and gives hour 8, minute 30 and no seconds.
bool MilisegundosDeTextoIso(std::string_view t, std::int64_t& ms) {
    // Exactly "YYYY-MM-DD", then " HH:MM", ":SS" and ".f" to ".fff", each only after the last.
    const size_t n = t.size();
    if (!(n == 10 || n == 16 || n == 19 || (n >= 21 && n <= 23)) || t[4] != '-' || t[7] != '-')
        return false;
    if (n > 10 && (t[10] != ' ' || t[13] != ':'))
        return false;
    if (n > 16 && t[16] != ':')
        return false;
    if (n > 19 && t[19] != '.')
        return false;
    auto num = [&](size_t desde, int largo, int& valor) {
        valor = 0;
        for (int k = 0; k < largo; ++k) {
            const char c = t[desde + size_t(k)];
            if (c < '0' || c > '9')
                return false;
            valor = valor * 10 + (c - '0');
        }
        return true;
    };
    int anio, mes, dia, hora = 0, minuto = 0, segundo = 0, mili = 0;
    if (!num(0, 4, anio) || !num(5, 2, mes) || !num(8, 2, dia))
        return false;
    if (n >= 16 && !(num(11, 2, hora) && num(14, 2, minuto)))
        return false;
    if (n >= 19 && !num(17, 2, segundo))
        return false;
    if (n >= 21) {
        // ".5" is half a second, ".05" fifty milliseconds.
        if (!num(20, int(n - 20), mili))
            return false;
        for (size_t k = n; k < 23; ++k)
            mili *= 10;
    }
    // QDate refuses a day such as February 30. Unlike the literal reader above, no lower year
    // bound applies here.
    const QDate fecha(anio, mes, dia);
    if (!fecha.isValid() || hora > 23 || minuto > 59 || segundo > 59)
        return false;
    ms = (fecha.toJulianDay() - kDiaCero) * kMsDia +
         ((std::int64_t(hora) * 60 + minuto) * 60 + segundo) * 1000 + mili;
    return true;
}

// The date and time are taken as they stand, with no change of time zone, counted from the same
// day zero.
std::int64_t MilisegundosDeFecha(const QDateTime& fecha) {
    return (fecha.date().toJulianDay() - kDiaCero) * kMsDia + fecha.time().msecsSinceStartOfDay();
}

// The inverse of MilisegundosDeFecha, for counts from day zero onward.
QDateTime FechaDeMilisegundos(std::int64_t ms) {
    return QDateTime(QDate::fromJulianDay(kDiaCero + ms / kMsDia),
                     QTime::fromMSecsSinceStartOfDay(int(ms % kMsDia)));
}

QString TextoFecha(const QDateTime& valor) {
    if (!valor.isValid())
        return {};
    // Kept as the server's DATETIME keeps it, in steps of 1/300 s.
    const int ms = valor.time().msec();
    const int redondeado = int(FechasTexto::RedondeaMs(ms));
    const QDateTime fecha = redondeado == ms ? valor : valor.addMSecs(redondeado - ms);
    // Written by hand: a statement run row after row binds one for every row.
    const QDate d = fecha.date();
    const QTime t = fecha.time();
    char c[32];
    const int n = std::snprintf(c, sizeof c, "%04d-%02d-%02d %02d:%02d:%02d.%03d", d.year(),
                                d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec());
    return QString::fromLatin1(c, n);
}

QDateTime FechaDeTexto(const QString& texto) {
    char c[24];
    const QByteArray t = texto.toUtf8();
    // The server's literal forms are tried first with LeeFecha's default order. Qt's ISO reading
    // with milliseconds is the fallback, which returns an invalid date-time when that fails too.
    if (FechasTexto::LeeFecha(std::string_view(t.constData(), size_t(t.size())), c))
        return QDateTime::fromString(QString::fromLatin1(c, 23),
                                     QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    return QDateTime::fromString(texto.trimmed(), Qt::ISODateWithMs);
}
