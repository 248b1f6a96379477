// Rowsets of bound columns through the ODBC API.
#include "db/LecturaOdbc.h"

#include "db/Errores.h"
#include "db/FechasTexto.h"
#include "db/ReceptorFilas.h"

#include <QDate>
#include <QLibrary>
#include <QSqlQuery>
#include <QSqlResult>
#include <QStringList>
#include <algorithm>
#include <sql.h>
#include <sqlext.h>
#include <vector>

namespace LecturaOdbc {
namespace {

// A rowset holds up to 512 rows within 4 MB of buffers; a text column is bound at the width
// the server declares, up to VARCHAR's 8000 characters (wider ones are read through Qt's
// driver).
constexpr SQLULEN kFilasPorLote = 512;
constexpr SQLLEN kBytesPorLote = 4 << 20;
constexpr SQLULEN kAnchoMaximo = 8000;
// A length no driver writes: a row whose first indicator keeps it was not fetched (some
// driver managers do not report the rows fetched).
constexpr SQLLEN kSinLeer = -7777;

// The driver manager's calls, from the library Qt's driver loaded (never linked: see
// LimitaEspera in MotorOdbc).
struct Api {
    SQLRETURN (*numCols)(SQLHSTMT, SQLSMALLINT*) = nullptr;
    SQLRETURN(*describe)
    (SQLHSTMT, SQLUSMALLINT, SQLWCHAR*, SQLSMALLINT, SQLSMALLINT*, SQLSMALLINT*, SQLULEN*,
     SQLSMALLINT*, SQLSMALLINT*) = nullptr;
    SQLRETURN (*setAttr)(SQLHSTMT, SQLINTEGER, SQLPOINTER, SQLINTEGER) = nullptr;
    SQLRETURN(*bindCol)
    (SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*) = nullptr;
    SQLRETURN (*fetch)(SQLHSTMT) = nullptr;
    SQLRETURN (*freeStmt)(SQLHSTMT, SQLUSMALLINT) = nullptr;
    SQLRETURN(*diag)
    (SQLSMALLINT, SQLHANDLE, SQLSMALLINT, SQLWCHAR*, SQLINTEGER*, SQLWCHAR*, SQLSMALLINT,
     SQLSMALLINT*) = nullptr;
    bool completa = false;
};

const Api& Funciones() {
    static const Api api = [] {
        Api a;
        auto f = [](const char* nombre) {
            return QLibrary::resolve(QStringLiteral("odbc"), 2, nombre);
        };
        a.numCols = reinterpret_cast<decltype(a.numCols)>(f("SQLNumResultCols"));
        a.describe = reinterpret_cast<decltype(a.describe)>(f("SQLDescribeColW"));
        a.setAttr = reinterpret_cast<decltype(a.setAttr)>(f("SQLSetStmtAttr"));
        a.bindCol = reinterpret_cast<decltype(a.bindCol)>(f("SQLBindCol"));
        a.fetch = reinterpret_cast<decltype(a.fetch)>(f("SQLFetch"));
        a.freeStmt = reinterpret_cast<decltype(a.freeStmt)>(f("SQLFreeStmt"));
        a.diag = reinterpret_cast<decltype(a.diag)>(f("SQLGetDiagRecW"));
        a.completa =
            a.numCols && a.describe && a.setAttr && a.bindCol && a.fetch && a.freeStmt && a.diag;
        return a;
    }();
    return api;
}

SQLHSTMT Manejador(QSqlQuery& q) {
    const QVariant h = q.result() ? q.result()->handle() : QVariant();
    if (h.metaType() != QMetaType::fromType<SQLHANDLE>())
        return nullptr;
    return *static_cast<const SQLHANDLE*>(h.constData());
}

QString Utf16(const SQLWCHAR* t, qsizetype n) {
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(t), n);
}

// A bound column: its kind and its array of values with their lengths or NULL marks.
struct Columna {
    QString nombre;
    TipoCampo tipo = TipoCampo::Texto;
    SQLSMALLINT tipoC = SQL_C_WCHAR;
    SQLLEN ancho = 0; // bytes per value
    std::vector<char> datos;
    std::vector<SQLLEN> largos;
};

// The kind of a column's SQL type as Qt's driver gives it; false for a type read otherwise.
bool Clasifica(SQLSMALLINT tipo, SQLULEN tamano, Columna& c) {
    switch (tipo) {
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIT:
    case SQL_TINYINT:
    case SQL_BIGINT:
        c.tipo = TipoCampo::Entero;
        c.tipoC = SQL_C_SBIGINT;
        c.ancho = sizeof(SQLBIGINT);
        return true;
    case SQL_DECIMAL:
    case SQL_NUMERIC:
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        c.tipo = TipoCampo::Real;
        c.tipoC = SQL_C_DOUBLE;
        c.ancho = sizeof(double);
        return true;
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIMESTAMP:
    case SQL_DATE: // the ODBC 2 codes some drivers still report
    case SQL_TIMESTAMP:
        c.tipo = TipoCampo::Fecha;
        c.tipoC = SQL_C_TIMESTAMP;
        c.ancho = sizeof(SQL_TIMESTAMP_STRUCT);
        return true;
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
        if (tamano == 0 || tamano > kAnchoMaximo)
            return false;
        c.tipo = TipoCampo::Texto;
        c.tipoC = SQL_C_WCHAR;
        c.ancho = SQLLEN((tamano + 1) * sizeof(SQLWCHAR));
        return true;
    default:
        return false;
    }
}

bool Describe(const Api& api, SQLHSTMT st, std::vector<Columna>& columnas) {
    SQLSMALLINT n = 0;
    if (!SQL_SUCCEEDED(api.numCols(st, &n)) || n <= 0)
        return false;
    columnas.assign(size_t(n), {});
    for (SQLUSMALLINT i = 1; i <= SQLUSMALLINT(n); ++i) {
        SQLWCHAR nombre[256];
        SQLSMALLINT largo = 0, tipo = 0, decimales = 0, nulo = 0;
        SQLULEN tamano = 0;
        if (!SQL_SUCCEEDED(
                api.describe(st, i, nombre, 255, &largo, &tipo, &tamano, &decimales, &nulo)))
            return false;
        Columna& c = columnas[i - 1];
        c.nombre = Utf16(nombre, std::min<SQLSMALLINT>(largo, 255));
        if (!Clasifica(tipo, tamano, c))
            return false;
    }
    return true;
}

// The driver's diagnostics as Qt's driver words its errors.
QSqlError Falla(const Api& api, SQLHSTMT st) {
    QStringList textos;
    QString nativo;
    for (SQLSMALLINT i = 1;; ++i) {
        SQLWCHAR estado[6], mensaje[1024];
        SQLINTEGER codigo = 0;
        SQLSMALLINT largo = 0;
        if (!SQL_SUCCEEDED(
                api.diag(SQL_HANDLE_STMT, st, i, estado, &codigo, mensaje, 1023, &largo)))
            break;
        textos << Utf16(mensaje, std::min<SQLSMALLINT>(largo, 1023));
        if (nativo.isEmpty())
            nativo = QString::number(codigo);
    }
    return QSqlError(QStringLiteral("QODBC: Unable to fetch next"), textos.join(QLatin1Char(' ')),
                     QSqlError::StatementError, nativo);
}

// Milliseconds from 0001-01-01 of a timestamp.
std::int64_t Ms(const SQL_TIMESTAMP_STRUCT& t) {
    const QDate d(t.year, t.month, t.day);
    return MilisegundosDeFecha(QDateTime(d, QTime(0, 0))) +
           ((std::int64_t(t.hour) * 60 + t.minute) * 60 + t.second) * 1000 +
           std::int64_t(t.fraction / 1000000);
}

} // namespace

Resultado Lee(QSqlQuery& consulta, ReceptorFilas& receptor, QSqlError& falla) {
    const Api& api = Funciones();
    SQLHSTMT st = Manejador(consulta);
    std::vector<Columna> columnas;
    if (!api.completa || !st || !Describe(api, st, columnas))
        return Resultado::NoEnlazable;
    QStringList nombres;
    std::vector<TipoCampo> tipos;
    for (const Columna& c : columnas) {
        nombres << c.nombre;
        tipos.push_back(c.tipo);
    }
    receptor.Inicia(nombres, tipos);

    SQLLEN anchoFila = 0;
    for (const Columna& c : columnas)
        anchoFila += c.ancho;
    const SQLULEN filasPorLote = std::clamp<SQLULEN>(
        SQLULEN(kBytesPorLote / std::max<SQLLEN>(anchoFila, 1)), 1, kFilasPorLote);
    SQLULEN leidas = 0;
    api.setAttr(st, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0);
    api.setAttr(st, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(filasPorLote), 0);
    api.setAttr(st, SQL_ATTR_ROWS_FETCHED_PTR, &leidas, 0);
    for (size_t i = 0; i < columnas.size(); ++i) {
        Columna& c = columnas[i];
        c.datos.resize(size_t(c.ancho) * filasPorLote);
        c.largos.resize(filasPorLote);
        api.bindCol(st, SQLUSMALLINT(i + 1), c.tipoC, c.datos.data(), c.ancho, c.largos.data());
    }
    // The statement goes back to single rows and no bindings whatever happens, so Qt's driver
    // can finish it.
    struct Desata {
        const Api& api;
        SQLHSTMT st;
        ~Desata() {
            api.freeStmt(st, SQL_UNBIND);
            api.setAttr(st, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(1)), 0);
            api.setAttr(st, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
        }
    } desata{api, st};

    for (;;) {
        leidas = 0;
        std::fill(columnas[0].largos.begin(), columnas[0].largos.end(), kSinLeer);
        const SQLRETURN r = api.fetch(st);
        if (r == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(r)) {
            falla = Falla(api, st);
            return Resultado::Fallida;
        }
        if (leidas == 0)
            while (leidas < filasPorLote && columnas[0].largos[leidas] != kSinLeer)
                ++leidas;
        for (SQLULEN f = 0; f < leidas; ++f)
            for (size_t k = 0; k < columnas.size(); ++k) {
                const Columna& c = columnas[k];
                const int campo = int(k);
                const SQLLEN largo = c.largos[f];
                if (largo == SQL_NULL_DATA) {
                    receptor.AgregaNulo(campo);
                    continue;
                }
                const char* v = c.datos.data() + size_t(c.ancho) * f;
                switch (c.tipo) {
                case TipoCampo::Entero:
                case TipoCampo::Logico:
                    receptor.AgregaEntero(campo, *reinterpret_cast<const SQLBIGINT*>(v));
                    break;
                case TipoCampo::Real:
                    receptor.AgregaReal(campo, *reinterpret_cast<const double*>(v));
                    break;
                case TipoCampo::Fecha:
                    receptor.AgregaFechaMs(campo,
                                           Ms(*reinterpret_cast<const SQL_TIMESTAMP_STRUCT*>(v)));
                    break;
                case TipoCampo::Texto: {
                    // A value longer than the width the server declared would arrive cut:
                    // the list is not trusted.
                    if (largo == SQL_NO_TOTAL || largo > c.ancho - SQLLEN(sizeof(SQLWCHAR)))
                        throw ErrorBaseDatos(
                            QString::fromUtf8("Un valor de la columna %1 es más largo que el "
                                              "ancho que declara el servidor; la lista no se "
                                              "leyó.")
                                .arg(c.nombre));
                    const qsizetype n =
                        std::min<qsizetype>(largo, c.ancho - qsizetype(sizeof(SQLWCHAR))) /
                        qsizetype(sizeof(SQLWCHAR));
                    const QByteArray b = Utf16(reinterpret_cast<const SQLWCHAR*>(v), n).toUtf8();
                    receptor.AgregaTexto(campo, std::string_view(b.constData(), size_t(b.size())));
                    break;
                }
                }
            }
    }
    receptor.Completa();
    return Resultado::Leida;
}

} // namespace LecturaOdbc
