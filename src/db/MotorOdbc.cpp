// SQL Server's engine.
#include "db/MotorOdbc.h"

#include "db/Conexion.h"
#include "db/Consulta.h"
#include "db/DialectoSqlite.h"
#include "db/Errores.h"
#include "db/LecturaOdbc.h"
#include "db/Texto1252.h"
#include "db/TextoErrores.h"
#include "db/TokensTsql.h"

#include <QLibrary>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <sql.h>
#include <sqlext.h>

namespace {

QMetaType TipoQt(TipoParametro t) {
    switch (t) {
    case TipoParametro::Texto:
        return QMetaType::fromType<QString>();
    case TipoParametro::Entero:
        return QMetaType::fromType<int>();
    case TipoParametro::EnteroCorto:
        return QMetaType::fromType<short>();
    case TipoParametro::FechaHora:
        return QMetaType::fromType<QDateTime>();
    case TipoParametro::Bit:
        return QMetaType::fromType<bool>();
    case TipoParametro::Real:
        return QMetaType::fromType<double>();
    }
    return {};
}

// SQL Server's statement is cancelled by the driver when it has not answered within
// `segundos`; Qt's ODBC driver has no setting for it, so it goes on the statement's handle.
// The call is taken from the driver manager Qt's driver loaded, never linked into the
// program: a driver manager in the program's global symbols would stand in for the FreeTDS
// driver's own functions when the driver calls them, and the driver fails.
void LimitaEspera(const QSqlQuery& q, int segundos) {
    using FijaAtributo = SQLRETURN (*)(SQLHSTMT, SQLINTEGER, SQLPOINTER, SQLINTEGER);
    static const auto fija = reinterpret_cast<FijaAtributo>(
        QLibrary::resolve(QStringLiteral("odbc"), 2, "SQLSetStmtAttr"));
    const QVariant manejador = q.result() ? q.result()->handle() : QVariant();
    if (!fija || segundos <= 0 || manejador.metaType() != QMetaType::fromType<SQLHANDLE>())
        return;
    SQLHANDLE sentencia = *static_cast<const SQLHANDLE*>(manejador.constData());
    if (sentencia)
        fija(sentencia, SQL_ATTR_QUERY_TIMEOUT,
             reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(segundos)), 0);
}

// SQL Server keeps the registry's texts in Windows-1252 and turns a character of a statement's
// text beyond that page into "?", so a filter or a search would quietly find nothing: such a
// text is refused here, as a value is.
void RevisaLiterales(const QString& sql) {
    for (const DialectoSqlite::Token& t : DialectoSqlite::Tokeniza(sql)) {
        if (t.tipo != DialectoSqlite::Token::Cadena)
            continue;
        const QString fuera = Texto1252::FueraDePagina(t.texto);
        if (!fuera.isEmpty())
            throw ErrorBaseDatos(
                QString::fromUtf8("El texto %1 de la instrucción tiene caracteres que la base de "
                                  "datos no puede guardar ni buscar: %2")
                    .arg(t.texto.left(42), fuera.left(20)));
    }
}

} // namespace

QVariant MotorOdbc::Valor(const Consulta& c, const QString& nombre) {
    const Consulta::ValorRevisado v = c.Revisado(nombre);
    if (v.valor.isNull())
        return QVariant(TipoQt(v.tipo));
    switch (v.tipo) {
    case TipoParametro::Texto: {
        // SQL Server keeps the registry's texts in Windows-1252 columns. The driver cannot
        // convert a character beyond that page and leaves the connection unusable after
        // trying, so such a value is refused here, naming what cannot be kept.
        const QString t = v.valor.toString();
        const QString fuera = Texto1252::FueraDePagina(t);
        if (!fuera.isEmpty())
            throw ErrorBaseDatos(
                QString::fromUtf8("El valor del parámetro %1 tiene caracteres que la base de "
                                  "datos no puede guardar: %2")
                    .arg(nombre, fuera.left(20)));
        return t;
    }
    case TipoParametro::Entero:
    case TipoParametro::EnteroCorto:
        return int(v.valor.toLongLong());
    case TipoParametro::FechaHora:
        if (v.valor.metaType().id() == QMetaType::QDate)
            return QDateTime(v.valor.toDate(), QTime(0, 0));
        return v.valor.toDateTime();
    default:
        return v.valor;
    }
}

ErrorBaseDatos MotorOdbc::Falla(const QSqlError& error) const {
    // A connection to SQL Server that is gone is made again by the next query.
    if (ConexionPerdida(error))
        conexion_.MarcaPerdida();
    return ErrorBaseDatos(TextoErrorBase(error));
}

QSqlQuery MotorOdbc::Corre(const Consulta& c) {
    const QString sql = c.TextoSql();
    QSqlQuery q(conexion_.Bd());
    q.setForwardOnly(true);
    RevisaLiterales(sql);
    if (!q.prepare(sql))
        throw Falla(q.lastError());
    LimitaEspera(q, conexion_.esperaConsulta);
    Vincula(q, sql, [&](const QString& n) { return Valor(c, n); });
    if (!q.exec())
        throw Falla(q.lastError());
    return q;
}

void MotorOdbc::TerminaLote(QSqlQuery& q) const {
    int hechas = 1;
    while (q.nextResult())
        ++hechas;
    if (q.lastError().isValid())
        throw ErrorBaseDatos(Falla(q.lastError()).Texto() + QLatin1Char('\n') +
                             AntesDeLaFalla(hechas));
}

void MotorOdbc::Abre(const Consulta& c, QStringList& campos, std::vector<QVariantList>& filas) {
    QSqlQuery q = Corre(c);
    LeeFilas(q, campos, filas);
    // A fetch that fails half-way is an error, never the end of the rows.
    if (q.lastError().isValid())
        throw Falla(q.lastError());
    TerminaLote(q);
    q.finish();
}

int MotorOdbc::Ejecuta(const Consulta& c) {
    QSqlQuery q = Corre(c);
    const int afectadas = q.isActive() ? q.numRowsAffected() : 0;
    if (q.isActive())
        TerminaLote(q);
    q.finish();
    return afectadas;
}

void MotorOdbc::AbreEn(const Consulta& c, ReceptorFilas& receptor) {
    QSqlQuery q = Corre(c);
    // A list of plain columns is read in rowsets of bound arrays; anything else through Qt's
    // driver, a value at a time. Whatever fails, the sink is left with no rows.
    try {
        QSqlError falla;
        LecturaOdbc::Resultado leida = LecturaOdbc::Lee(q, receptor, falla);
        if (leida == LecturaOdbc::Resultado::NoEnlazable && !LeeResultado(q, receptor)) {
            leida = LecturaOdbc::Resultado::Fallida;
            falla = q.lastError();
        }
        if (leida == LecturaOdbc::Resultado::Fallida)
            throw Falla(falla);
        TerminaLote(q);
    } catch (const ErrorBaseDatos&) {
        receptor.Descarta();
        throw;
    }
}
