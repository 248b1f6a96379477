// Columns and rows of the TDS test server's results.
#include "apoyo/TdsFilas.h"

#include "db/FechasTexto.h"
#include "db/FuncionesServidor.h"
#include "db/Texto1252.h"

#include <QDate>
#include <QDateTime>
#include <QtEndian>
#include <cstring>
#include <sqlite3.h>

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "texts are sent as the machine keeps UTF-16");

namespace Tds {

// Tests the upper-cased declaration by substring in a fixed order, and the first test that matches
// wins. Exactly "DATE" gives FechaSola, while "DATETIME" contains DATE and gives Fecha. "BIGINT"
// is tested before the plain "INT". "NTEXT" starts with N and so becomes NVarchar before the TEXT
// test is reached. An empty declaration returns false with ancho left at 0.
bool TipoDeclarado(const char* declaracion, TipoColumna& tipo, int& ancho) {
    const QByteArray d = QByteArray(declaracion).toUpper();
    ancho = 0;
    if (d.isEmpty())
        return false;
    if (d == "DATE")
        tipo = TipoColumna::FechaSola;
    else if (d.contains("DATE") || d.contains("TIME"))
        tipo = TipoColumna::Fecha;
    else if (d.startsWith("DEC") || d.startsWith("NUMERIC"))
        tipo = TipoColumna::Decimal;
    else if (d.contains("BIT"))
        tipo = TipoColumna::Bit;
    else if (d.contains("TINYINT"))
        tipo = TipoColumna::Entero1;
    else if (d.contains("SMALLINT"))
        tipo = TipoColumna::Entero2;
    else if (d.contains("BIGINT"))
        tipo = TipoColumna::Entero8;
    else if (d.contains("INT"))
        tipo = TipoColumna::Entero4;
    else if (d.contains("FLOA") || d.contains("REAL") || d.contains("DOUB") ||
             d.contains("MONEY") || d.contains("DEC") || d.contains("NUM"))
        tipo = TipoColumna::Real;
    else if (d.startsWith("N"))
        tipo = TipoColumna::NVarchar;
    else if (d.contains("TEXT"))
        tipo = TipoColumna::Texto;
    else
        tipo = TipoColumna::Varchar;
    // "VARCHAR(30)": the width the server declares, in bytes (two a character for N types).
    const qsizetype abre = d.indexOf('('), cierra = d.indexOf(')');
    // Only the two varchar types take a width. For example, "NVARCHAR(30)" gives n = 30 times 2
    // bytes = 60. "NVARCHAR(5000)" would need 10000 bytes, which is over 8000, and an unparsable
    // "(MAX)" fails toInt; both leave ancho at 0.
    if ((tipo == TipoColumna::Varchar || tipo == TipoColumna::NVarchar) && abre > 0 &&
        cierra > abre) {
        bool ok = false;
        const int n = d.mid(abre + 1, cierra - abre - 1).trimmed().toInt(&ok);
        const int porCaracter = tipo == TipoColumna::NVarchar ? 2 : 1;
        if (ok && n > 0 && n * porCaracter <= 8000)
            ancho = n * porCaracter;
    }
    return true;
}

// Subtypes set by the server functions are checked first, and only for non-NULL values; after that
// the storage class decides. escala is written only for Decimal. Subtypes kSubtipoDecimal through
// kSubtipoDecimal + 38 carry the scale, so kSubtipoDecimal + 2 gives scale 2. NULL and BLOB values
// reach the default and return false.
bool TipoPorValor(sqlite3_stmt* st, int c, TipoColumna& tipo, int& escala) {
    // A converted value's own type, which SQLite keeps as another.
    const unsigned subtipo = sqlite3_value_subtype(sqlite3_column_value(st, c));
    if (sqlite3_column_type(st, c) != SQLITE_NULL) {
        if (subtipo == FuncionesServidor::kSubtipoFecha) {
            tipo = TipoColumna::FechaSola;
            return true;
        }
        if (subtipo == FuncionesServidor::kSubtipoTexto) {
            tipo = TipoColumna::Varchar;
            return true;
        }
        if (subtipo == FuncionesServidor::kSubtipoBit) {
            tipo = TipoColumna::Bit;
            return true;
        }
        if (subtipo >= FuncionesServidor::kSubtipoDecimal &&
            subtipo <= FuncionesServidor::kSubtipoDecimal + 38) {
            tipo = TipoColumna::Decimal;
            escala = int(subtipo - FuncionesServidor::kSubtipoDecimal);
            return true;
        }
    }
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(st, c);
        // An integer that survives the round trip through qint32 fits four bytes. So 2147483647
        // gives Entero4, and 2147483648 gives Entero8.
        tipo = v == qint32(v) ? TipoColumna::Entero4 : TipoColumna::Entero8;
        return true;
    }
    case SQLITE_FLOAT:
        tipo = TipoColumna::Real;
        return true;
    case SQLITE_TEXT: {
        std::int64_t ms = 0;
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        // Text that parses as an ISO date or time is announced as Fecha; any other text is
        // announced as NVarchar.
        tipo = MilisegundosDeTextoIso(std::string_view(t, size_t(sqlite3_column_bytes(st, c))), ms)
                   ? TipoColumna::Fecha
                   : TipoColumna::NVarchar;
        return true;
    }
    default:
        return false;
    }
}

// A BLOB also falls to the default branch and is read as UTF-8 text.
QVariant ValorSqlite(sqlite3_stmt* st, int c) {
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(st, c));
    case SQLITE_FLOAT:
        return sqlite3_column_double(st, c);
    case SQLITE_NULL:
        return {};
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                 sqlite3_column_bytes(st, c));
    }
}

// For the two date types only a QString is converted by FechaDeTexto; a number stored in a date
// column becomes an invalid QVariant, which Valor writes as NULL. Every other type passes through
// unchanged.
QVariant Ajusta(TipoColumna tipo, const QVariant& v) {
    if (v.isNull())
        return v;
    if (tipo == TipoColumna::Fecha || tipo == TipoColumna::FechaSola)
        return v.typeId() == QMetaType::QString ? QVariant(FechaDeTexto(v.toString())) : QVariant();
    return v;
}

namespace {

// Days from 0001-01-01 to 1900-01-01, where the server's DATETIME counts from.
const std::int64_t kDias1900 = QDate(1, 1, 1).daysTo(QDate(1900, 1, 1));
constexpr std::int64_t kMsDia = 86'400'000;

void Bytes(Escritor& e, const void* p, qsizetype n) {
    e.b.append(static_cast<const char*>(p), n);
}

// A whole number in `bytes` little-endian bytes after its length byte.
void Entero(Escritor& e, std::int64_t v, int bytes) {
    e.U8(bytes);
    unsigned char b[8];
    // Shifting the unsigned form, low byte first, keeps two's complement for negatives. For
    // example, -2 in two bytes is written as FE FF.
    for (int i = 0; i < bytes; ++i)
        b[i] = static_cast<unsigned char>((quint64(v) >> (8 * i)) & 0xff);
    Bytes(e, b, bytes);
}

std::string_view TextoDe(sqlite3_stmt* st, int c) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
    return {t, size_t(sqlite3_column_bytes(st, c))};
}

bool Ascii(std::string_view t) {
    for (const char ch : t)
        if (static_cast<unsigned char>(ch) >= 0x80)
            return false;
    return true;
}

// The value written straight; false when it takes the general way.
bool Directo(Escritor& e, sqlite3_stmt* st, int c, TipoColumna tipo) {
    const int clase = sqlite3_column_type(st, c);
    // Each case checks the storage class before writing anything and returns false on a mismatch.
    // A value that takes the general way therefore leaves nothing half-written in the ROW.
    switch (tipo) {
    case TipoColumna::Bit:
        if (clase != SQLITE_INTEGER)
            return false;
        e.U8(1);
        e.U8(sqlite3_column_int64(st, c) != 0 ? 1 : 0);
        return true;
    case TipoColumna::Entero1:
    case TipoColumna::Entero2:
    case TipoColumna::Entero4:
    case TipoColumna::Entero8:
        if (clase != SQLITE_INTEGER)
            return false;
        Entero(e, sqlite3_column_int64(st, c),
               tipo == TipoColumna::Entero1   ? 1
               : tipo == TipoColumna::Entero2 ? 2
               : tipo == TipoColumna::Entero4 ? 4
                                              : 8);
        return true;
    case TipoColumna::Real: {
        if (clase != SQLITE_FLOAT && clase != SQLITE_INTEGER)
            return false;
        const double d = sqlite3_column_double(st, c);
        quint64 bits;
        std::memcpy(&bits, &d, 8);
        e.U8(8);
        e.U64(bits);
        return true;
    }
    case TipoColumna::Fecha: {
        // Days since 1900-01-01 and 1/300 s since midnight, rounded as the server rounds.
        std::int64_t ms = 0;
        if (clase != SQLITE_TEXT || !MilisegundosDeTextoIso(TextoDe(st, c), ms))
            return false;
        e.U8(8);
        // The day count is ms counted in whole days, shifted by kDias1900. The time is rounded to
        // the nearest 1/300 s. For example, 12:00:00.500 is 43,200,500 ms; times 3 plus 5, divided
        // by 10, gives 12,960,150 ticks. 1 ms rounds to tick 0 and 2 ms to tick 1.
        e.U32(quint32(qint32(ms / kMsDia - kDias1900)));
        e.U32(quint32(((ms % kMsDia) * 3 + 5) / 10));
        return true;
    }
    case TipoColumna::Varchar: {
        const std::string_view t = TextoDe(st, c);
        // ASCII text is the same in UTF-8 and on the wire, so its bytes are copied. Non-ASCII
        // text, or text over 8000 bytes, goes to Valor, which encodes it in code page 1252 and
        // cuts it to 8000 bytes.
        if (clase != SQLITE_TEXT || !Ascii(t) || t.size() > 8000)
            return false;
        e.U16(int(t.size()));
        Bytes(e, t.data(), qsizetype(t.size()));
        return true;
    }
    case TipoColumna::NVarchar: {
        if (clase != SQLITE_TEXT)
            return false;
        const std::string_view t = TextoDe(st, c);
        const QString s = QString::fromUtf8(t.data(), qsizetype(t.size()));
        // 4000 UTF-16 units are the 8000 bytes a column carries. Longer text goes to Valor, which
        // cuts it to 4000 characters.
        if (s.size() > 4000)
            return false;
        e.U16(int(s.size() * 2));
        Bytes(e, s.utf16(), s.size() * 2); // UTF-16 little-endian, as the machine keeps it
        return true;
    }
    default:
        return false;
    }
}

} // namespace

// escalas must be at least as long as tipos, because it is indexed without a check. NULLs go to
// Valor for every type. Decimal, FechaSola and Texto always reach Valor through Directo's default.
void FilaSqlite(Escritor& e, sqlite3_stmt* st, const std::vector<TipoColumna>& tipos,
                const std::vector<int>& escalas) {
    for (size_t c = 0; c < tipos.size(); ++c) {
        if (sqlite3_column_type(st, int(c)) == SQLITE_NULL) {
            Valor(e, tipos[c], QVariant());
            continue;
        }
        if (!Directo(e, st, int(c), tipos[c]))
            Valor(e, tipos[c], Ajusta(tipos[c], ValorSqlite(st, int(c))), escalas[c]);
    }
}

} // namespace Tds
