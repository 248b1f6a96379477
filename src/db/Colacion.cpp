// Spanish collation, LIKE and case for the embedded database.
#include "db/Colacion.h"

#include <QChar>
#include <QString>
#include <array>
#include <cstring>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace Colacion {
namespace {

// A character's place in the collation: its letter (primary) and its accent (secondary).
// Case is not kept: upper and lower case of a letter get the same key.
struct Clave {
    // Letter weight: 900–909 for digits; 1000–1050 for a..z, with "ñ" at 1027; 1100 plus the code
    // for other letters; 100 plus the code for other signs below the table limit; 0x10000 plus the
    // code beyond it.
    std::uint32_t primario = 0;
    // 0 for no accent, 1–8 for the named marks, 9 upward for any other combining mark.
    std::uint8_t secundario = 0;
    bool operator==(const Clave& o) const {
        return primario == o.primario && secundario == o.secundario;
    }
    bool operator<(const Clave& o) const {
        // The primary weight is compared first, so an accent only decides between equal letters.
        return primario != o.primario ? primario < o.primario : secundario < o.secundario;
    }
};

// Code points below this go through the table. Those above keep their own case and get a key from
// their code.
constexpr char32_t kLimiteTabla = 0x250; // Latin letters: every letter of the code page

struct Tabla {
    std::array<Clave, kLimiteTabla> clave{};
    std::array<char16_t, kLimiteTabla> mayuscula{};
    std::array<char16_t, kLimiteTabla> minuscula{};
};

// Ranks a combining mark, so "e" (0) sorts before "é" (1), then "è" (2) and "ê" (3).
std::uint8_t Acento(char16_t marca) {
    switch (marca) {
    case 0x301: // acute
        return 1;
    case 0x300: // grave
        return 2;
    case 0x302: // circumflex
        return 3;
    case 0x308: // diaeresis
        return 4;
    case 0x303: // tilde
        return 5;
    case 0x30A: // ring
        return 6;
    case 0x327: // cedilla
        return 7;
    case 0x30C: // caron
        return 8;
    default:
        return std::uint8_t(9 + (marca & 0x3F));
    }
}

// Letters a..z weigh 1000 + 2 * index, so that "ñ" fits right after "n"; digits come before
// letters and every other sign before digits, in code order.
std::uint32_t PesoLetra(char16_t c) {
    // For example, "n" is 1026 and "o" is 1028, which leaves 1027 free for "ñ".
    return 1000 + 2 * std::uint32_t(c - u'a');
}

Tabla ConstruyeTabla() {
    Tabla t;
    // Branch order matters. "ñ" is tested before the decomposition branch, which would otherwise
    // give it n's weight with a tilde accent and sort it among the n's.
    for (char32_t cp = 0; cp < kLimiteTabla; ++cp) {
        const QChar c{char16_t(cp)};
        const char16_t minus = c.toLower().unicode();
        t.mayuscula[cp] = c.toUpper().unicode();
        t.minuscula[cp] = minus;
        Clave& k = t.clave[cp];
        if (minus >= u'a' && minus <= u'z') {
            k.primario = PesoLetra(minus);
        } else if (cp >= U'0' && cp <= U'9') {
            k.primario = 900 + std::uint32_t(cp - U'0');
        } else if (minus == u'ñ') {
            k.primario = PesoLetra(u'n') + 1;
        } else if (QChar(minus).isLetter()) {
            // For example, "Á" lowers to "á", which decomposes canonically into "a" and U+0301,
            // giving the key {1000, 1}. A letter with no canonical decomposition onto a..z lands
            // after z, by its code.
            const QString d = QChar(minus).decomposition();
            if (QChar(minus).decompositionTag() == QChar::Canonical && d.size() >= 2 &&
                d[0].unicode() >= u'a' && d[0].unicode() <= u'z') {
                k.primario = PesoLetra(d[0].unicode());
                k.secundario = Acento(d[1].unicode());
            } else {
                k.primario = 1100 + minus;
            }
        } else {
            // Non-letters below the limit get 100 plus their code, which keeps them below the
            // digits' 900.
            k.primario = 100 + std::uint32_t(cp);
        }
    }
    return t;
}

const Tabla& T() {
    // Built on first use. A function-local static is initialised exactly once, even when several
    // threads reach it.
    static const Tabla tabla = ConstruyeTabla();
    return tabla;
}

// One code point from UTF-8; a malformed byte reads as itself.
char32_t Lee(const unsigned char*& p, const unsigned char* fin) {
    const unsigned char c = *p++;
    if (c < 0x80)
        return c;
    // Lead bytes from 0xC0, 0xE0 and 0xF0 announce one, two or three continuation bytes. A stray
    // continuation byte used as a lead announces none and is returned as is.
    int resto = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = resto == 3 ? (c & 0x07) : resto == 2 ? (c & 0x0F) : (c & 0x1F);
    if (resto == 0)
        return c;
    // Stops at the end or at a byte that is not a continuation, which is left for the next call. A
    // cut-short sequence yields only the bits read so far.
    while (resto-- > 0 && p < fin && (*p & 0xC0) == 0x80)
        cp = (cp << 6) | (*p++ & 0x3F);
    return cp;
}

// Encodes one code point as UTF-8 in one to four bytes, chosen by its range.
void Escribe(char32_t cp, std::string& s) {
    if (cp < 0x80) {
        s += char(cp);
    } else if (cp < 0x800) {
        s += char(0xC0 | (cp >> 6));
        s += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += char(0xE0 | (cp >> 12));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    } else {
        s += char(0xF0 | (cp >> 18));
        s += char(0x80 | ((cp >> 12) & 0x3F));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    }
}

Clave ClaveDe(char32_t cp) {
    if (cp < kLimiteTabla)
        return T().clave[cp];
    // Above every table weight, in code order, with no accent; case is kept.
    return Clave{0x10000 + std::uint32_t(cp), 0};
}

std::string_view SinBlancosFinales(std::string_view s) {
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

struct Caracter {
    char32_t cp;
    Clave clave;
};

// Clears and refills v so one buffer can be reused. Each code point takes at least one byte, so
// s.size() is an upper bound for the reservation.
void Caracteres(std::string_view s, std::vector<Caracter>& v) {
    v.clear();
    v.reserve(s.size());
    auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* fin = p + s.size();
    while (p < fin) {
        const char32_t cp = Lee(p, fin);
        v.push_back({cp, ClaveDe(cp)});
    }
}
std::vector<Caracter> Caracteres(std::string_view s) {
    std::vector<Caracter> v;
    Caracteres(s, v);
    return v;
}

// ---- LIKE --------------------------------------------------------------------------------

struct Patron {
    // Literal matches one character by key, Uno any one character, Varios any run, and Conjunto
    // one character inside (or, when negated, outside) its ranges.
    enum Tipo { Literal, Uno, Varios, Conjunto } tipo;
    Clave clave{};
    bool negado = false;
    std::vector<std::pair<Clave, Clave>> rangos; // a single letter is a range of itself
    explicit Patron(Tipo t, Clave c = {}) : tipo(t), clave(c) {}
    // Keys are compared, so case never matters and accents do: a literal "á" matches "á" or "Á",
    // but not "a".
    bool Acepta(const Clave& c) const {
        switch (tipo) {
        case Literal:
            return c == clave;
        case Uno:
            return true;
        case Varios:
            return false;
        // A range covers keys from desde to hasta inclusive, so "[a-c]" also takes "á", whose key
        // {1000,1} lies between a and c.
        case Conjunto: {
            bool dentro = false;
            for (const auto& [desde, hasta] : rangos)
                if (!(c < desde) && !(hasta < c)) {
                    dentro = true;
                    break;
                }
            return dentro != negado;
        }
        }
        return false;
    }
};

// Turns the pattern's characters into elements; an escape of 0 means there is none.
std::vector<Patron> LeePatron(const std::vector<Caracter>& p, char32_t escape) {
    std::vector<Patron> r;
    for (size_t i = 0; i < p.size(); ++i) {
        const char32_t c = p[i].cp;
        // The escape makes the next character a literal. An escape as the last character falls
        // through and is read by the rules below.
        if (escape && c == escape && i + 1 < p.size()) {
            ++i;
            r.push_back(Patron(Patron::Literal, p[i].clave));
        } else if (c == U'%') {
            // Consecutive "%" collapse into one element, so matching never tries the same runs
            // twice.
            if (r.empty() || r.back().tipo != Patron::Varios)
                r.push_back(Patron(Patron::Varios));
        } else if (c == U'_') {
            r.push_back(Patron(Patron::Uno));
        } else if (c == U'[') {
            size_t j = i + 1;
            Patron conjunto(Patron::Conjunto);
            if (j < p.size() && p[j].cp == U'^') {
                conjunto.negado = true;
                ++j;
            }
            bool cerrado = false;
            for (; j < p.size(); ++j) {
                if (p[j].cp == U']') {
                    cerrado = true;
                    break;
                }
                // "a-c" is read as a range. A "-" just before "]" is a member, as in "[a-]".
                if (j + 2 < p.size() && p[j + 1].cp == U'-' && p[j + 2].cp != U']') {
                    conjunto.rangos.push_back({p[j].clave, p[j + 2].clave});
                    j += 2;
                } else {
                    conjunto.rangos.push_back({p[j].clave, p[j].clave});
                }
            }
            if (cerrado) {
                r.push_back(std::move(conjunto));
                i = j;
            } else {
                // A "[" with no closing "]" becomes a literal "[", and the characters after it are
                // read as usual.
                r.push_back(Patron(Patron::Literal, p[i].clave));
            }
        } else {
            r.push_back(Patron(Patron::Literal, p[i].clave));
        }
    }
    return r;
}

// Matching with backtracking to the last "%" only: enough because "%" matches any run.
bool Coincide(const std::vector<Patron>& p, const std::vector<Caracter>& v) {
    // i walks the pattern and j the value. comodin is the last "%" seen, and marca is the value
    // position where its run started.
    size_t i = 0, j = 0;
    size_t comodin = std::string::npos, marca = 0;
    while (j < v.size()) {
        if (i < p.size() && p[i].tipo == Patron::Varios) {
            comodin = i++;
            marca = j;
        } else if (i < p.size() && p[i].Acepta(v[j].clave)) {
            ++i;
            ++j;
        } else if (comodin != std::string::npos) {
            // On a mismatch the last "%" absorbs one more character and matching resumes after it.
            // For example, "a%b" against "axb" fails b on x, then retries with the run "x" and
            // matches.
            i = comodin + 1;
            j = ++marca;
        } else {
            return false;
        }
    }
    // Any trailing "%" matches the empty rest of the value.
    while (i < p.size() && p[i].tipo == Patron::Varios)
        ++i;
    return i == p.size();
}

} // namespace

namespace {

// The primary weights of ASCII, known at compile time (the same as the table's).
struct PesosAscii {
    std::uint16_t peso[128];
    // A..Z are lowercased first so both cases share a weight, exactly as in the table.
    constexpr PesosAscii() : peso() {
        for (int c = 0; c < 128; ++c) {
            const int minus = c >= 'A' && c <= 'Z' ? c + 32 : c;
            peso[c] = std::uint16_t(minus >= 'a' && minus <= 'z' ? 1000 + 2 * (minus - 'a')
                                    : c >= '0' && c <= '9'       ? 900 + (c - '0')
                                                                 : 100 + c);
        }
    }
};
constexpr PesosAscii kAscii;

} // namespace

// Returns -1, 0 or 1. Trailing spaces are ignored on both sides.
int Compara(std::string_view a, std::string_view b) {
    auto* pa = reinterpret_cast<const unsigned char*>(a.data());
    auto* pb = reinterpret_cast<const unsigned char*>(b.data());
    size_t na = a.size(), nb = b.size();
    while (na > 0 && pa[na - 1] == ' ')
        --na;
    while (nb > 0 && pb[nb - 1] == ' ')
        --nb;
    const size_t n = std::min(na, nb);
    size_t i = 0;
    // Codes and names are mostly equal bytes or plain ASCII: no decoding for them.
    for (; i < n; ++i) {
        const unsigned char ca = pa[i], cb = pb[i];
        if (ca == cb)
            continue;
        // A non-ASCII byte on either side leaves the fast path for full decoding.
        if ((ca | cb) & 0x80)
            break;
        // Bytes that differ only in case have equal weights and do not stop the loop. "abc"
        // against "ABD" passes a/A and b/B, then returns -1 at c (1004) against D (1006).
        const std::uint16_t wa = kAscii.peso[ca], wb = kAscii.peso[cb];
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    // When all shared weights are equal, the shorter text sorts first.
    if (i == n)
        return na == nb ? 0 : (na < nb ? -1 : 1);
    // Back to the start of the character the texts differ in; the rest letter by letter, the
    // first accent difference deciding between equal letters.
    while (i > 0 && ((pa[i] & 0xC0) == 0x80 || (pb[i] & 0xC0) == 0x80))
        --i;
    pa += i;
    pb += i;
    const auto* fa = reinterpret_cast<const unsigned char*>(a.data()) + na;
    const auto* fb = reinterpret_cast<const unsigned char*>(b.data()) + nb;
    // Holds the first accent difference seen. It only decides when every letter weight agrees and
    // both texts end together: "e" sorts before "é", but "éa" sorts before "eb" because a's weight
    // wins.
    int acento = 0;
    while (pa < fa && pb < fb) {
        const Clave ka = ClaveDe(Lee(pa, fa));
        const Clave kb = ClaveDe(Lee(pb, fb));
        if (ka.primario != kb.primario)
            return ka.primario < kb.primario ? -1 : 1;
        if (acento == 0 && ka.secundario != kb.secundario)
            acento = ka.secundario < kb.secundario ? -1 : 1;
    }
    // A text that continues after equal letters sorts after its prefix.
    if (pa < fa)
        return 1;
    if (pb < fb)
        return -1;
    return acento;
}

// Appends to clave and keeps what is already there. Every weight is stored as at least 1, so the
// two zero bytes of the end sort below any further letter.
void AgregaClaveOrden(std::string_view texto, std::string& clave) {
    // Letters' primary weights first, each in two bytes (three from 0xE000 on, led by a byte
    // no two-byte weight starts with), then a zero end that sorts a text before its
    // continuations, then the accents, their trailing zeros left off.
    texto = SinBlancosFinales(texto);
    auto* p = reinterpret_cast<const unsigned char*>(texto.data());
    const auto* fin = p + texto.size();
    std::uint8_t acentos[256];
    size_t nAcentos = 0, ultimoAcento = 0;
    std::string largos; // accents beyond the first 256 letters
    while (p < fin) {
        const Clave k = ClaveDe(Lee(p, fin));
        // For example, "a" weighs 1000 and is stored as 1001, the bytes 0x03 0xE9. A space (132,
        // stored as 133) gives 0x00 0x85, whose nonzero second byte still keeps it above the end's
        // two zeros.
        const std::uint32_t w = k.primario + 1; // 0 is the end
        if (w < 0xE000) {
            clave.push_back(char(w >> 8));
            clave.push_back(char(w & 0xFF));
        } else {
            // Weights from 0xE000 on, such as characters past the table, are written with a lead
            // byte of 0xE0 or more, so they sort after every two-byte weight.
            const std::uint32_t x = w - 0xE000;
            clave.push_back(char(0xE0 + (x >> 16)));
            clave.push_back(char((x >> 8) & 0xFF));
            clave.push_back(char(x & 0xFF));
        }
        // The first 256 accents live on the stack. The rest go to largos and are read back at
        // index i minus 256.
        if (nAcentos < sizeof acentos)
            acentos[nAcentos] = k.secundario;
        else
            largos.push_back(char(k.secundario));
        ++nAcentos;
        // Records one past the last nonzero accent, so a text with no accents adds nothing after
        // the end marker.
        if (k.secundario != 0)
            ultimoAcento = nAcentos;
    }
    clave.push_back('\0');
    clave.push_back('\0');
    for (size_t i = 0; i < ultimoAcento; ++i)
        clave.push_back(char(i < sizeof acentos ? acentos[i] : std::uint8_t(largos[i - 256])));
}

// Trailing spaces are dropped from the value but kept in the pattern. So value "ab " matches
// pattern "ab", but value "ab" does not match pattern "ab ".
bool Parecido(std::string_view valor, std::string_view patron, char32_t escape) {
    return Coincide(LeePatron(Caracteres(patron), escape), Caracteres(SinBlancosFinales(valor)));
}

namespace {

// A LIKE pattern read once per statement: SQLite keeps it beside a constant pattern argument,
// so a search over a district's rows does not read the pattern again for every row.
struct PatronLeido {
    // The pattern text and the escape it was read with. Both are compared to tell whether the kept
    // elements still apply.
    std::string texto;
    char32_t escape;
    std::vector<Patron> patron;
};

} // namespace

// salida is cleared first. Code points below the table limit change case through the table, and
// all others are copied unchanged.
void Mayusculas(std::string_view texto, std::string& salida) {
    salida.clear();
    salida.reserve(texto.size());
    auto* p = reinterpret_cast<const unsigned char*>(texto.data());
    const auto* fin = p + texto.size();
    while (p < fin) {
        const char32_t cp = Lee(p, fin);
        Escribe(cp < kLimiteTabla ? T().mayuscula[cp] : cp, salida);
    }
}

void Minusculas(std::string_view texto, std::string& salida) {
    salida.clear();
    salida.reserve(texto.size());
    auto* p = reinterpret_cast<const unsigned char*>(texto.data());
    const auto* fin = p + texto.size();
    while (p < fin) {
        const char32_t cp = Lee(p, fin);
        Escribe(cp < kLimiteTabla ? T().minuscula[cp] : cp, salida);
    }
}

int Posicion(std::string_view buscado, std::string_view texto, int desde) {
    const std::vector<Caracter> b = Caracteres(buscado), t = Caracteres(texto);
    if (b.empty())
        return 0;
    // desde is 1-based, and values below 1 count as 1. The result is the 1-based character
    // position of the first match, or 0 when there is none or buscado is empty. Keys are compared,
    // so case is ignored and accents count: "É" is found at 2 in "héroe".
    for (size_t i = size_t(std::max(desde, 1) - 1); i + b.size() <= t.size(); ++i) {
        size_t k = 0;
        while (k < b.size() && t[i + k].clave == b[k].clave)
            ++k;
        if (k == b.size())
            return int(i + 1);
    }
    return 0;
}

namespace {

std::string_view Vista(sqlite3_value* v) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    // The text is fetched before its byte count, so the count is that of the UTF-8 text returned.
    // A NULL value gives an empty view.
    return p ? std::string_view(p, size_t(sqlite3_value_bytes(v))) : std::string_view();
}

int ColacionEspanol(void*, int na, const void* a, int nb, const void* b) {
    return Compara(std::string_view(static_cast<const char*>(a), size_t(na)),
                   std::string_view(static_cast<const char*>(b), size_t(nb)));
}

// orden is the pointer given to Registra, and it is read on every comparison.
int ColacionFecha(void* orden, int na, const void* a, int nb, const void* b) {
    return FechasTexto::ComparaFechas(std::string_view(static_cast<const char*>(a), size_t(na)),
                                      std::string_view(static_cast<const char*>(b), size_t(nb)),
                                      *static_cast<const FechasTexto::Orden*>(orden));
}

// like(pattern, value[, escape]): "value LIKE pattern [ESCAPE escape]".
void FnLike(sqlite3_context* ctx, int n, sqlite3_value** args) {
    // Any NULL argument gives a NULL result.
    if (sqlite3_value_type(args[0]) == SQLITE_NULL || sqlite3_value_type(args[1]) == SQLITE_NULL ||
        (n == 3 && sqlite3_value_type(args[2]) == SQLITE_NULL)) {
        sqlite3_result_null(ctx);
        return;
    }
    char32_t escape = 0;
    if (n == 3) {
        const std::string_view e = Vista(args[2]);
        const std::vector<Caracter> c = Caracteres(e);
        // The escape must be exactly one character; an empty or longer escape raises an SQL error.
        if (c.size() != 1) {
            sqlite3_result_error(ctx,
                                 "Se especificó un carácter de escape no válido en un predicado "
                                 "LIKE: debe ser un solo carácter.",
                                 -1);
            return;
        }
        escape = c[0].cp;
    }
    const std::string_view texto = Vista(args[0]);
    auto* leido = static_cast<PatronLeido*>(sqlite3_get_auxdata(ctx, 0));
    // The kept elements are reused only when both the pattern and the escape are unchanged.
    if (!leido || leido->escape != escape || leido->texto != texto) {
        leido = new PatronLeido{std::string(texto), escape, LeePatron(Caracteres(texto), escape)};
        sqlite3_set_auxdata(ctx, 0, leido, [](void* p) { delete static_cast<PatronLeido*>(p); });
        // SQLite may have released it at once (a pattern that is no constant): read it again.
        leido = static_cast<PatronLeido*>(sqlite3_get_auxdata(ctx, 0));
    }
    // A per-thread buffer, refilled for each row so that no vector is allocated per call.
    thread_local std::vector<Caracter> valor;
    Caracteres(SinBlancosFinales(Vista(args[1])), valor);
    const bool si = leido ? Coincide(leido->patron, valor)
                          : Coincide(LeePatron(Caracteres(texto), escape), valor);
    sqlite3_result_int(ctx, si ? 1 : 0);
}

void FnCaso(sqlite3_context* ctx, sqlite3_value* v, bool mayus) {
    if (sqlite3_value_type(v) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string s;
    if (mayus)
        Mayusculas(Vista(v), s);
    else
        Minusculas(Vista(v), s);
    // SQLITE_TRANSIENT makes SQLite copy the text before s goes out of scope.
    sqlite3_result_text(ctx, s.data(), int(s.size()), SQLITE_TRANSIENT);
}
void FnUpper(sqlite3_context* ctx, int, sqlite3_value** a) {
    FnCaso(ctx, a[0], true);
}
void FnLower(sqlite3_context* ctx, int, sqlite3_value** a) {
    FnCaso(ctx, a[0], false);
}

} // namespace

void Registra(sqlite3* bd, const FechasTexto::Orden* ordenFecha) {
    // ESPANOL ignores its user data. FECHA receives ordenFecha as user data and dereferences it on
    // each comparison, so it must point to a live Orden for as long as the connection uses FECHA.
    sqlite3_create_collation_v2(bd, "ESPANOL", SQLITE_UTF8, nullptr, ColacionEspanol, nullptr);
    sqlite3_create_collation_v2(bd, "FECHA", SQLITE_UTF8,
                                const_cast<FechasTexto::Orden*>(ordenFecha), ColacionFecha,
                                nullptr);
    // Registering like with two and three arguments replaces SQLite's built-in LIKE and LIKE ...
    // ESCAPE. The deterministic flag lets SQLite accept the functions in indexed expressions.
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(bd, "like", 2, det, nullptr, FnLike, nullptr, nullptr);
    sqlite3_create_function(bd, "like", 3, det, nullptr, FnLike, nullptr, nullptr);
    sqlite3_create_function(bd, "upper", 1, det, nullptr, FnUpper, nullptr, nullptr);
    sqlite3_create_function(bd, "lower", 1, det, nullptr, FnLower, nullptr, nullptr);
}

} // namespace Colacion
