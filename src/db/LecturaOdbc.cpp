// Rowsets of bound columns through the ODBC API.
#include "db/LecturaOdbc.h"

#include "db/Errores.h"
#include "db/FechasTexto.h"
#include "db/ReceptorFilas.h"

#include <QDate>
#include <QLibrary>
#include <QSqlDriver>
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
    SQLRETURN(*getData)
    (SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*) = nullptr;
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
        a.getData = reinterpret_cast<decltype(a.getData)>(f("SQLGetData"));
        a.freeStmt = reinterpret_cast<decltype(a.freeStmt)>(f("SQLFreeStmt"));
        a.diag = reinterpret_cast<decltype(a.diag)>(f("SQLGetDiagRecW"));
        a.completa = a.numCols && a.describe && a.setAttr && a.bindCol && a.fetch && a.getData &&
                     a.freeStmt && a.diag;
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
    SQLLEN ancho = 0;    // bytes per value
    bool largo = false;  // a text wider than 8000 (TEXT, VARCHAR(MAX)): read by pieces
    bool suelta = false; // not bound: read with SQLGetData after its row is fetched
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
    case SQL_LONGVARCHAR:
    case SQL_WLONGVARCHAR:
        c.tipo = TipoCampo::Texto;
        if (tamano == 0 || tamano > kAnchoMaximo) {
            c.largo = true;
            return true;
        }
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
QSqlError Diagnostico(const Api& api, SQLHSTMT st) {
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

struct LectorEnlazado::Estado {
    const Api& api = Funciones();
    SQLHSTMT st = nullptr;
    ReceptorFilas* receptor = nullptr;
    std::vector<Columna> columnas;
    SQLULEN filasPorLote = 1;
    SQLULEN leidas = 0;
    Columna* centinela = nullptr; // a bound column: its indicators tell the rows fetched
    QSqlError falla;
    std::vector<SQLWCHAR> pieza;
    QString texto;
};

namespace {

// An unbound column of the row just fetched, into the sink: a text by pieces of 32 K
// characters, anything else at once.
bool LeeSuelta(LectorEnlazado::Estado& e, size_t k) {
    const Columna& c = e.columnas[k];
    const auto columna = SQLUSMALLINT(k + 1);
    const int campo = int(k);
    if (c.tipo != TipoCampo::Texto) {
        union {
            SQLBIGINT entero;
            double real;
            SQL_TIMESTAMP_STRUCT fecha;
        } v{};
        SQLLEN largo = 0;
        if (!SQL_SUCCEEDED(e.api.getData(e.st, columna, c.tipoC, &v, sizeof v, &largo))) {
            e.falla = Diagnostico(e.api, e.st);
            return false;
        }
        if (largo == SQL_NULL_DATA)
            e.receptor->AgregaNulo(campo);
        else if (c.tipo == TipoCampo::Real)
            e.receptor->AgregaReal(campo, v.real);
        else if (c.tipo == TipoCampo::Fecha)
            e.receptor->AgregaFechaMs(campo, Ms(v.fecha));
        else
            e.receptor->AgregaEntero(campo, v.entero);
        return true;
    }
    e.pieza.resize(32768);
    e.texto.clear();
    const SQLLEN bytes = SQLLEN(e.pieza.size() * sizeof(SQLWCHAR));
    for (;;) {
        SQLLEN largo = 0;
        const SQLRETURN r =
            e.api.getData(e.st, columna, SQL_C_WCHAR, e.pieza.data(), bytes, &largo);
        if (r == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(r)) {
            e.falla = Diagnostico(e.api, e.st);
            return false;
        }
        if (largo == SQL_NULL_DATA) {
            e.receptor->AgregaNulo(campo);
            return true;
        }
        // A piece that did not hold the rest is full but for its closing zero.
        const bool llena = largo == SQL_NO_TOTAL || largo >= bytes;
        const qsizetype n =
            llena ? qsizetype(e.pieza.size()) - 1 : qsizetype(largo / SQLLEN(sizeof(SQLWCHAR)));
        e.texto += Utf16(e.pieza.data(), n);
        if (!llena)
            break;
    }
    const QByteArray b = e.texto.toUtf8();
    e.receptor->AgregaTexto(campo, std::string_view(b.constData(), size_t(b.size())));
    return true;
}

} // namespace

std::unique_ptr<LectorEnlazado> LectorEnlazado::Para(QSqlQuery& consulta, ReceptorFilas& receptor) {
    auto e = std::make_unique<Estado>();
    e->st = Manejador(consulta);
    if (!e->api.completa || !e->st || !Describe(e->api, e->st, e->columnas))
        return nullptr;
    const Api& api = e->api;
    // From the first long text on, columns are read unbound, in their order, after each row
    // is fetched (a driver reads unbound columns only after the bound ones).
    const auto primerLargo = std::find_if(e->columnas.begin(), e->columnas.end(),
                                          [](const Columna& c) { return c.largo; });
    const bool conLargos = primerLargo != e->columnas.end();
    for (auto it = primerLargo; it != e->columnas.end(); ++it)
        it->suelta = true;
    e->receptor = &receptor;
    QStringList nombres;
    std::vector<TipoCampo> tipos;
    SQLLEN anchoFila = 0;
    for (const Columna& c : e->columnas) {
        nombres << c.nombre;
        tipos.push_back(c.tipo);
        anchoFila += c.ancho;
    }
    receptor.Inicia(nombres, tipos);
    for (Columna& c : e->columnas)
        if (!c.suelta) {
            e->centinela = &c;
            break;
        }
    // A long text is read by pieces after its row is fetched: one row at a time then.
    e->filasPorLote =
        conLargos ? 1
                  : std::clamp<SQLULEN>(SQLULEN(kBytesPorLote / std::max<SQLLEN>(anchoFila, 1)), 1,
                                        kFilasPorLote);
    api.setAttr(e->st, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0);
    api.setAttr(e->st, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(e->filasPorLote), 0);
    api.setAttr(e->st, SQL_ATTR_ROWS_FETCHED_PTR, &e->leidas, 0);
    for (size_t i = 0; i < e->columnas.size(); ++i) {
        Columna& c = e->columnas[i];
        if (c.suelta)
            continue;
        c.datos.resize(size_t(c.ancho) * e->filasPorLote);
        c.largos.resize(e->filasPorLote);
        api.bindCol(e->st, SQLUSMALLINT(i + 1), c.tipoC, c.datos.data(), c.ancho, c.largos.data());
    }
    return std::unique_ptr<LectorEnlazado>(new LectorEnlazado(std::move(e)));
}

LectorEnlazado::LectorEnlazado(std::unique_ptr<Estado> estado) : e_(std::move(estado)) {}

LectorEnlazado::~LectorEnlazado() {
    // The statement goes back to single rows and no bindings, so Qt's driver can finish it.
    e_->api.freeStmt(e_->st, SQL_UNBIND);
    e_->api.setAttr(e_->st, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(1)), 0);
    e_->api.setAttr(e_->st, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
}

const QSqlError& LectorEnlazado::Falla() const {
    return e_->falla;
}

LectorEnlazado::Paso LectorEnlazado::Lee(std::int64_t filas) {
    Estado& e = *e_;
    std::vector<Columna>& columnas = e.columnas;
    ReceptorFilas& receptor = *e.receptor;
    for (std::int64_t hechas = 0; hechas < filas;) {
        e.leidas = 0;
        if (e.centinela)
            std::fill(e.centinela->largos.begin(), e.centinela->largos.end(), kSinLeer);
        const SQLRETURN r = e.api.fetch(e.st);
        if (r == SQL_NO_DATA)
            return Paso::Fin;
        if (!SQL_SUCCEEDED(r)) {
            e.falla = Diagnostico(e.api, e.st);
            return Paso::Falla;
        }
        if (e.leidas == 0 && !e.centinela)
            e.leidas = 1; // long texts alone: a rowset of one row
        if (e.leidas == 0)
            while (e.leidas < e.filasPorLote && e.centinela->largos[e.leidas] != kSinLeer)
                ++e.leidas;
        hechas += std::int64_t(e.leidas);
        for (SQLULEN f = 0; f < e.leidas; ++f)
            for (size_t k = 0; k < columnas.size(); ++k) {
                const Columna& c = columnas[k];
                const int campo = int(k);
                if (c.suelta) {
                    if (!LeeSuelta(e, k))
                        return Paso::Falla;
                    continue;
                }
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
    return Paso::Sigue;
}

} // namespace LecturaOdbc
