// Arithmetic, text and session functions of the embedded server.
#include "db/FuncionesServidor.h"

#include "db/Colacion.h"
#include "db/ValoresSqlite.h"

#include <QDate>
#include <cmath>

using namespace ValoresSqlite;

namespace FuncionesServidor {

// Splits a count of milliseconds into whole days and the milliseconds within the day, rounding the
// days toward minus infinity so that `ms` always stays in [0, 86400000).
Momento Momento::DeMs(std::int64_t total) {
    Momento m;
    // Negative totals are floored, not truncated. For example, -1 gives dias = -((1 + 86399999) /
    // 86400000) = -1 and ms = -1 + 86400000 = 86399999, the last millisecond of the previous day.
    // A total of 86400000 gives dias 1 and ms 0.
    m.dias = total >= 0 ? total / 86400000 : -((-total + 86399999) / 86400000);
    m.ms = int(total - m.dias * 86400000);
    return m;
}

// Leaves all parsing to LeeFecha and then reads numbers from its fixed-width 'YYYY-MM-DD
// HH:MM:SS.mmm' output. Days are counted from 1900-01-01, so earlier dates give negative `dias`.
// For example, 1900-01-02 06:00 gives dias 1 and ms 21600000.
bool LeeMomento(std::string_view texto, Momento& m, FechasTexto::Orden orden) {
    char c[24];
    if (!FechasTexto::LeeFecha(texto, c, orden))
        return false;
    // Each field sits at a fixed offset, and atoi stops at the separator that follows it ('-', '
    // ', ':' or '.').
    const int a = std::atoi(c), mes = std::atoi(c + 5), d = std::atoi(c + 8);
    const int h = std::atoi(c + 11), mi = std::atoi(c + 14), s = std::atoi(c + 17);
    const int ms = std::atoi(c + 20);
    m.dias = QDate(1900, 1, 1).daysTo(QDate(a, mes, d));
    m.ms = ((h * 60 + mi) * 60 + s) * 1000 + ms;
    return true;
}

// The inverse of LeeMomento. It expects `ms` in [0, 86400000), which DeMs guarantees. For example,
// ms 3723004 prints as 01:02:03.004.
std::string TextoMomento(const Momento& m) {
    const QDate d = QDate(1900, 1, 1).addDays(m.dias);
    char c[32];
    std::snprintf(c, sizeof c, "%04d-%02d-%02d %02d:%02d:%02d.%03d", d.year(), d.month(), d.day(),
                  m.ms / 3600000, m.ms / 60000 % 60, m.ms / 1000 % 60, m.ms % 1000);
    return c;
}

namespace {

// ---- arithmetic ----------------------------------------------------------------------------

struct Operando {
    // Which other field holds the value depends on `tipo`. De never yields Fecha; only
    // ConvierteTexto turns a text into one.
    enum Tipo { Nulo, Entero, Real, Texto, Fecha } tipo = Nulo;
    std::int64_t entero = 0;
    double real = 0;
    std::string texto; // UTF-8
    Momento fecha;

    // Maps SQLite's storage class to an operand. Any class other than integer, float or NULL,
    // blobs included, becomes Texto.
    static Operando De(sqlite3_value* v) {
        Operando o;
        switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            o.tipo = Entero;
            o.entero = sqlite3_value_int64(v);
            break;
        case SQLITE_FLOAT:
            o.tipo = Real;
            o.real = sqlite3_value_double(v);
            break;
        case SQLITE_NULL:
            break;
        default:
            o.tipo = Texto;
            o.texto = std::string(Vista(v));
        }
        return o;
    }
    double ComoReal() const { return tipo == Entero ? double(entero) : real; }
    bool Numero() const { return tipo == Entero || tipo == Real; }
};

// Gives the operator's name for error messages. Any character other than '+', '-' or '/' is named
// modulo.
const char* NombreOperador(char op) {
    switch (op) {
    case '+':
        return "add";
    case '-':
        return "subtract";
    case '/':
        return "divide";
    default:
        return "modulo";
    }
}

// Words the failure in the server's own message, quoting the text and the target type.
QString TextoDeConversion(const Operando& texto, const char* tipo) {
    return QStringLiteral("Error de conversión al convertir el valor varchar '%1' al tipo de datos "
                          "%2.")
        .arg(QString::fromStdString(texto.texto), QLatin1String(tipo));
}

QString Desborde() {
    return QStringLiteral("Error de desbordamiento aritmético al convertir expression al tipo de "
                          "datos int.");
}

// A text beside a number: a date when it reads as one, else the number it holds.
bool ConvierteTexto(Operando& t, const Operando& numero, QString& error) {
    // A date is tried before a number, so a text that reads as a date stays a date even beside an
    // integer.
    if (LeeMomento(t.texto, t.fecha)) {
        t.tipo = Operando::Fecha;
        return true;
    }
    // Beside an integer or a date, the text must read as an integer, so '1.5' + 2 fails converting
    // to int. Beside a real it reads as a real, so '1.5' + 2.0 gives 3.5.
    if (numero.tipo == Operando::Entero || numero.tipo == Operando::Fecha) {
        if (EnteroDeTexto(t.texto, t.entero)) {
            t.tipo = Operando::Entero;
            return true;
        }
        error = TextoDeConversion(t, "int");
        return false;
    }
    if (RealDeTexto(t.texto, t.real)) {
        t.tipo = Operando::Real;
        return true;
    }
    error = TextoDeConversion(t, "float");
    return false;
}

// a (op) b as SQL Server reads it: NULL with anything is NULL; two texts join with "+"; a
// number with a text converts the text; a date with a number counts days; division and
// modulo by zero are errors.
bool Opera(char op, Operando& a, Operando b, QString& error) {
    // NULL is checked before any conversion, so NULL + 'abc' is NULL rather than a conversion
    // error.
    if (a.tipo == Operando::Nulo || b.tipo == Operando::Nulo) {
        a.tipo = Operando::Nulo;
        return true;
    }
    // Two texts combine only with '+', as concatenation. Every other operator is an error.
    if (a.tipo == Operando::Texto && b.tipo == Operando::Texto) {
        if (op == '+') {
            a.texto += b.texto;
            return true;
        }
        error = QStringLiteral("Los tipos de datos varchar y varchar son incompatibles en el "
                               "operador %1.")
                    .arg(QLatin1String(NombreOperador(op)));
        return false;
    }
    // `a` is converted against the original `b`. Then `b` is converted against the possibly
    // converted `a`. For example, '5' + 2.5 makes `a` the real 5.0, and the sum falls through to
    // the real branch.
    if (a.tipo == Operando::Texto && !ConvierteTexto(a, b, error))
        return false;
    if (b.tipo == Operando::Texto && !ConvierteTexto(b, a, error))
        return false;
    // With a date on either side, only '+' and '-' are allowed and the result is always a date. A
    // number counts as days, fractions included. For example, 2024-01-01 00:00 + 1.5 adds
    // 129600000 ms, giving 2024-01-02 12:00.
    if (a.tipo == Operando::Fecha || b.tipo == Operando::Fecha) {
        if (op != '+' && op != '-') {
            error = QStringLiteral("Los tipos de datos datetime e int son incompatibles en el "
                                   "operador %1.")
                        .arg(QLatin1String(NombreOperador(op)));
            return false;
        }
        // A number is turned into whole milliseconds with llround, so a fraction of a day finer
        // than a millisecond is rounded.
        auto ms = [](const Operando& o) {
            return o.tipo == Operando::Fecha
                       ? o.fecha.TotalMs()
                       : std::int64_t(std::llround(o.ComoReal() * 86400000.0));
        };
        const std::int64_t total = op == '+' ? ms(a) + ms(b) : ms(a) - ms(b);
        a.tipo = Operando::Fecha;
        a.fecha = Momento::DeMs(total);
        return true;
    }
    // Two integers are computed in 64 bits. Overflow of that range is reported with the server's
    // int overflow message.
    if (a.tipo == Operando::Entero && b.tipo == Operando::Entero) {
        std::int64_t r = 0;
        bool desborda = false;
        switch (op) {
        case '+':
            desborda = __builtin_add_overflow(a.entero, b.entero, &r);
            break;
        case '-':
            desborda = __builtin_sub_overflow(a.entero, b.entero, &r);
            break;
        default:
            // The zero divisor is tested before dividing, for both '/' and '%'.
            if (b.entero == 0) {
                error = QStringLiteral("Error de división entre cero.");
                return false;
            }
            desborda = b.entero == -1 && a.entero == INT64_MIN;
            r = op == '/' ? a.entero / b.entero : a.entero % b.entero;
        }
        if (desborda) {
            error = Desborde();
            return false;
        }
        a.entero = r;
        return true;
    }
    // When no date is involved and at least one side is real, both sides become doubles. Modulo
    // uses fmod, whose result takes the sign of the dividend: fmod(-7, 2) is -1.
    const double x = a.ComoReal(), y = b.ComoReal();
    if ((op == '/' || op == '%') && y == 0.0) {
        error = QStringLiteral("Error de división entre cero.");
        return false;
    }
    a.tipo = Operando::Real;
    a.real = op == '+' ? x + y : op == '-' ? x - y : op == '/' ? x / y : std::fmod(x, y);
    return true;
}

// Hands the operand back to SQLite in its own type. A date goes back as text in the stored form,
// through TextoMomento.
void Responde(sqlite3_context* ctx, const Operando& o) {
    switch (o.tipo) {
    case Operando::Nulo:
        sqlite3_result_null(ctx);
        break;
    case Operando::Entero:
        sqlite3_result_int64(ctx, o.entero);
        break;
    case Operando::Real:
        sqlite3_result_double(ctx, o.real);
        break;
    case Operando::Texto:
        Resultado(ctx, std::string_view(o.texto));
        break;
    case Operando::Fecha:
        Resultado(ctx, std::string_view(TextoMomento(o.fecha)));
        break;
    }
}

// MS_SUMA(a, b, ...): a chain of "+" folded from the left in one call.
void FnSuma(sqlite3_context* ctx, int n, sqlite3_value** args) {
    // The common case, integers only, without building operands.
    bool enteros = true;
    // Sums integers without building operands. A NULL met before the first non-integer ends the
    // call with NULL. With no arguments the loop never runs and the result is 0.
    std::int64_t total = 0;
    for (int i = 0; i < n && enteros; ++i) {
        const int t = sqlite3_value_type(args[i]);
        if (t == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
        enteros = t == SQLITE_INTEGER;
        if (enteros && __builtin_add_overflow(total, sqlite3_value_int64(args[i]), &total)) {
            Error(ctx, Desborde());
            return;
        }
    }
    // Reached only when every argument was an integer. Otherwise the general path below starts
    // over from the first argument.
    if (enteros) {
        sqlite3_result_int64(ctx, total);
        return;
    }
    Operando acumulado = Operando::De(args[0]);
    QString error;
    // Folding stops as soon as the running value is NULL, since Opera would keep it NULL anyway.
    for (int i = 1; i < n && acumulado.tipo != Operando::Nulo; ++i) {
        if (!Opera('+', acumulado, Operando::De(args[i]), error)) {
            Error(ctx, error);
            return;
        }
    }
    Responde(ctx, acumulado);
}

// Subtraction of two integers takes a direct path with the same overflow error as Opera. Every
// other case goes through Opera.
void Binaria(sqlite3_context* ctx, char op, sqlite3_value** args) {
    if (sqlite3_value_type(args[0]) == SQLITE_INTEGER &&
        sqlite3_value_type(args[1]) == SQLITE_INTEGER && op == '-') {
        std::int64_t r = 0;
        if (__builtin_sub_overflow(sqlite3_value_int64(args[0]), sqlite3_value_int64(args[1]), &r))
            Error(ctx, Desborde());
        else
            sqlite3_result_int64(ctx, r);
        return;
    }
    Operando a = Operando::De(args[0]);
    QString error;
    if (!Opera(op, a, Operando::De(args[1]), error)) {
        Error(ctx, error);
        return;
    }
    Responde(ctx, a);
}
// These ignore the argument count, because each is registered with exactly two arguments.
void FnResta(sqlite3_context* ctx, int, sqlite3_value** a) {
    Binaria(ctx, '-', a);
}
void FnDivide(sqlite3_context* ctx, int, sqlite3_value** a) {
    Binaria(ctx, '/', a);
}
void FnModulo(sqlite3_context* ctx, int, sqlite3_value** a) {
    Binaria(ctx, '%', a);
}

// ---- text ----------------------------------------------------------------------------------

void FnIsNull(sqlite3_context* ctx, int, sqlite3_value** args) {
    // Returns the chosen argument as it is, keeping its type.
    sqlite3_result_value(ctx, EsNulo(args[0]) ? args[1] : args[0]);
}

// A negative count is clamped to 0 and gives an empty text. Counts are in QString units.
void FnLeft(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (EsNulo(a[0]) || EsNulo(a[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    Resultado(ctx, Texto(a[0]).left(qMax(0, sqlite3_value_int(a[1]))));
}

void FnRight(sqlite3_context* ctx, int, sqlite3_value** a) {
    if (EsNulo(a[0]) || EsNulo(a[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    Resultado(ctx, Texto(a[0]).right(qMax(0, sqlite3_value_int(a[1]))));
}

// LEN ignores trailing blanks, as the server does.
void FnLen(sqlite3_context* ctx, int, sqlite3_value** a) {
    // Only trailing spaces are dropped; leading spaces count. For example, ' ab  ' has a length of
    // 3.
    if (EsNulo(a[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    QString t = Texto(a[0]);
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    sqlite3_result_int(ctx, int(t.size()));
}

// CHARINDEX(sought, text[, start]) with the collation's folding.
void FnCharIndex(sqlite3_context* ctx, int n, sqlite3_value** a) {
    // Any NULL argument gives NULL. Without a third argument the search starts at 1.
    if (EsNulo(a[0]) || EsNulo(a[1]) || (n == 3 && EsNulo(a[2]))) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(
        ctx, Colacion::Posicion(Vista(a[0]), Vista(a[1]), n == 3 ? sqlite3_value_int(a[2]) : 1));
}

// REPLICATE(text, n): NULL for a negative count; at most 8000 characters, as a varchar holds.
// MS_CORTO(sum): a sum of SMALLINT columns is a SMALLINT on the server.
void FnCorto(sqlite3_context* ctx, int, sqlite3_value** a) {
    // Only integer values are checked against the SMALLINT range. For example, 32768 is an error,
    // and any non-integer value passes through unchanged.
    if (sqlite3_value_type(a[0]) == SQLITE_INTEGER) {
        const std::int64_t n = sqlite3_value_int64(a[0]);
        if (n > 32767 || n < -32768) {
            Error(ctx, QStringLiteral("Error de desbordamiento aritmético al convertir expression "
                                      "al tipo de datos smallint."));
            return;
        }
    }
    sqlite3_result_value(ctx, a[0]);
}

void FnReplicate(sqlite3_context* ctx, int, sqlite3_value** a) {
    // A negative count gives NULL, as does a NULL text or count.
    if (EsNulo(a[0]) || EsNulo(a[1]) || sqlite3_value_int64(a[1]) < 0) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString t = Texto(a[0]);
    const qint64 veces = sqlite3_value_int64(a[1]);
    if (t.isEmpty()) {
        Resultado(ctx, QString());
        return;
    }
    // Caps the repetitions just past 8000 characters before cutting, so a huge count never builds
    // a huge string. For example, 'abc' with a count of 1e9 gives limite = 8000/3 + 1 = 2667
    // repetitions, 8001 characters, and left(8000) cuts that to 8000.
    const qint64 limite = qMin<qint64>(veces, 8000 / t.size() + 1);
    Resultado(ctx, t.repeated(limite).left(8000));
}

// ---- session -------------------------------------------------------------------------------

const DialectoSqlite::Sesion* SesionDe(sqlite3_context* ctx) {
    // The session pointer is the user data given in RegistraSesion. SQLite keeps only the pointer,
    // so the session must outlive the connection's use of these functions.
    return static_cast<const DialectoSqlite::Sesion*>(sqlite3_user_data(ctx));
}

void FnSuserSname(sqlite3_context* ctx, int, sqlite3_value**) {
    Resultado(ctx, SesionDe(ctx)->login);
}
void FnDbName(sqlite3_context* ctx, int, sqlite3_value**) {
    Resultado(ctx, SesionDe(ctx)->baseDatos);
}
void FnHostName(sqlite3_context* ctx, int, sqlite3_value**) {
    Resultado(ctx, SesionDe(ctx)->estacion);
}
void FnGetDate(sqlite3_context* ctx, int, sqlite3_value**) {
    const DialectoSqlite::Sesion* s = SesionDe(ctx);
    // Uses the session's clock when one is set, and the local current time otherwise. TextoFecha
    // rounds the value as DATETIME stores it.
    Resultado(ctx, TextoFecha(s->reloj ? s->reloj() : QDateTime::currentDateTime()));
}
// USER_NAME(): the database user, "dbo" for the database's owner.
void FnUserName(sqlite3_context* ctx, int, sqlite3_value**) {
    const DialectoSqlite::Sesion* s = SesionDe(ctx);
    // Only an answer of exactly 1 makes the user the owner. A missing callback, 0 or a negative
    // answer gives the login.
    const bool duena = s->esMiembro && s->esMiembro(QStringLiteral("db_owner")) == 1;
    Resultado(ctx, duena ? QStringLiteral("dbo") : s->login);
}

// MS_VARIABLE(name): the server's @@ variables the registry's people ask for.
void FnVariable(sqlite3_context* ctx, int, sqlite3_value** a) {
    const DialectoSqlite::Sesion* s = SesionDe(ctx);
    const QString nombre = Texto(a[0]);
    // TRANCOUNT is 0 in autocommit and 1 otherwise, so nested levels are not counted. ROWCOUNT is
    // the change count SQLite reports for the connection's latest insert, update or delete.
    sqlite3* bd = sqlite3_context_db_handle(ctx);
    if (nombre == QLatin1String("VERSION"))
        Resultado(ctx, QStringLiteral("Servidor embebido de Moravel (SQLite %1), que atiende el "
                                      "T-SQL del registro")
                           .arg(QLatin1String(sqlite3_libversion())));
    else if (nombre == QLatin1String("SPID"))
        sqlite3_result_int(ctx, s->proceso);
    else if (nombre == QLatin1String("TRANCOUNT"))
        sqlite3_result_int(ctx, sqlite3_get_autocommit(bd) ? 0 : 1);
    else if (nombre == QLatin1String("ROWCOUNT"))
        sqlite3_result_int64(ctx, sqlite3_changes64(bd));
    else if (nombre == QLatin1String("SERVERNAME"))
        Resultado(ctx, s->estacion);
    else if (nombre == QLatin1String("DATEFIRST"))
        sqlite3_result_int(ctx, 7);
    else if (nombre == QLatin1String("MAX_PRECISION"))
        sqlite3_result_int(ctx, 38);
    else
        Error(ctx, QStringLiteral("Debe declarar la variable escalar \"@@%1\".").arg(nombre));
}

void FnIsMember(sqlite3_context* ctx, int, sqlite3_value** args) {
    const DialectoSqlite::Sesion* s = SesionDe(ctx);
    // With no membership callback, or a negative answer, the result is NULL; otherwise it is the
    // callback's answer.
    const int r = s->esMiembro ? s->esMiembro(Texto(args[0])) : -1;
    if (r < 0)
        sqlite3_result_null(ctx);
    else
        sqlite3_result_int(ctx, r);
}

} // namespace

void RegistraFecha(sqlite3* bd, const FechasTexto::Orden* orden);
void RegistraTipos(sqlite3* bd, const FechasTexto::Orden* orden);

void RegistraBase(sqlite3* bd) {
    // Before a session, text dates are read as the offices write them.
    static const FechasTexto::Orden kOficinas = FechasTexto::Orden::Dmy;
    // Marked deterministic, these functions may be evaluated once for constant arguments.
    // MS_RAISERROR below is registered without that flag, so it is run where it occurs.
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // An argument count of -1 lets MS_SUMA take any number of arguments.
    sqlite3_create_function(bd, "MS_SUMA", -1, det, nullptr, FnSuma, nullptr, nullptr);
    sqlite3_create_function(bd, "MS_RESTA", 2, det, nullptr, FnResta, nullptr, nullptr);
    sqlite3_create_function(bd, "MS_DIVIDE", 2, det, nullptr, FnDivide, nullptr, nullptr);
    sqlite3_create_function(bd, "MS_MODULO", 2, det, nullptr, FnModulo, nullptr, nullptr);
    sqlite3_create_function(bd, "MS_ISNULL", 2, det, nullptr, FnIsNull, nullptr, nullptr);
    sqlite3_create_function(bd, "MS_LEFT", 2, det, nullptr, FnLeft, nullptr, nullptr);
    sqlite3_create_function(bd, "MS_RIGHT", 2, det, nullptr, FnRight, nullptr, nullptr);
    sqlite3_create_function(bd, "LEN", 1, det, nullptr, FnLen, nullptr, nullptr);
    // The same function serves both arities and tells them apart by `n`.
    sqlite3_create_function(bd, "CHARINDEX", 2, det, nullptr, FnCharIndex, nullptr, nullptr);
    sqlite3_create_function(bd, "CHARINDEX", 3, det, nullptr, FnCharIndex, nullptr, nullptr);
    sqlite3_create_function(bd, "REPLICATE", 2, det, nullptr, FnReplicate, nullptr, nullptr);
    sqlite3_create_function(bd, "MS_CORTO", 1, det, nullptr, FnCorto, nullptr, nullptr);
    sqlite3_create_function(
        bd, "MS_RAISERROR", 1, SQLITE_UTF8, nullptr,
        [](sqlite3_context* ctx, int, sqlite3_value** a) { Error(ctx, Texto(a[0])); }, nullptr,
        nullptr);
    // A text in double quotes is a name to the server, never a text.
    sqlite3_db_config(bd, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    // The order is static, so the pointer handed over stays valid for the connection's whole life.
    RegistraFecha(bd, &kOficinas);
    RegistraTipos(bd, &kOficinas);
}

// Registers the session functions with the session as user data. It also registers the date and
// type functions again, pointing at the session's own order, which takes the place of the offices'
// order set by RegistraBase. The session is not marked deterministic, since its values change
// between calls.
bool RegistraSesion(sqlite3* bd, const DialectoSqlite::Sesion* sesion) {
    void* datos = const_cast<DialectoSqlite::Sesion*>(sesion);
    using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);
    const std::pair<const char*, Fn> sin[] = {{"SUSER_SNAME", FnSuserSname},
                                              {"DB_NAME", FnDbName},
                                              {"HOST_NAME", FnHostName},
                                              {"GETDATE", FnGetDate},
                                              {"USER_NAME", FnUserName}};
    // The date functions and the written values' checks read text dates in the session's order.
    RegistraFecha(bd, &sesion->ordenFecha);
    RegistraTipos(bd, &sesion->ordenFecha);
    bool ok = true;
    // The registration comes before `&& ok`, so every function is registered even after one fails.
    // The result is true only if all registrations succeed.
    for (const auto& [nombre, fn] : sin)
        ok = sqlite3_create_function(bd, nombre, 0, SQLITE_UTF8, datos, fn, nullptr, nullptr) ==
                 SQLITE_OK &&
             ok;
    ok = sqlite3_create_function(bd, "MS_VARIABLE", 1, SQLITE_UTF8, datos, FnVariable, nullptr,
                                 nullptr) == SQLITE_OK &&
         ok;
    return sqlite3_create_function(bd, "IS_MEMBER", 1, SQLITE_UTF8, datos, FnIsMember, nullptr,
                                   nullptr) == SQLITE_OK &&
           ok;
}

} // namespace FuncionesServidor
