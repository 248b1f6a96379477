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

namespace {

// A failure of SQL Server: a connection that is gone is made again by the next query.
ErrorBaseDatos FallaOdbc(Conexion& conexion, const QSqlError& error) {
    if (ConexionPerdida(error))
        conexion.MarcaPerdida();
    return ErrorBaseDatos(TextoErrorBase(error));
}

// After the first result: the batch's further results, so that an error in any of them raises
// as it does on the file.
void TerminaLote(Conexion& conexion, QSqlQuery& q) {
    int hechas = 1;
    while (q.nextResult())
        ++hechas;
    if (q.lastError().isValid())
        throw ErrorBaseDatos(FallaOdbc(conexion, q.lastError()).Texto() + QLatin1Char('\n') +
                             AntesDeLaFalla(hechas));
}

// The rows of a bound read as the query keeps them, each value as Qt's driver types it: texts
// as QString, whole numbers as qlonglong, reals as double, dates as QDateTime; NULL a null
// value of its field's type.
class FilasDeValores final : public ReceptorFilas {
public:
    FilasDeValores(QStringList& campos, std::vector<QVariantList>& filas)
        : campos_(campos), filas_(filas) {}
    void Inicia(const QStringList& campos, const std::vector<TipoCampo>& tipos) override {
        campos_ = campos;
        tipos_ = tipos;
    }
    void FijaTipo(int, TipoCampo) override {}
    void AgregaNulo(int campo) override {
        static const QMetaType nulos[] = {
            QMetaType::fromType<QString>(), QMetaType::fromType<qlonglong>(),
            QMetaType::fromType<double>(), QMetaType::fromType<QDateTime>(),
            QMetaType::fromType<bool>()};
        Pon(campo, QVariant(nulos[int(tipos_[size_t(campo)])]));
    }
    void AgregaTexto(int campo, std::string_view utf8) override {
        Pon(campo, QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    }
    void AgregaEntero(int campo, std::int64_t valor) override { Pon(campo, qlonglong(valor)); }
    void AgregaReal(int campo, double valor) override { Pon(campo, valor); }
    void AgregaFechaMs(int campo, std::int64_t ms) override { Pon(campo, FechaDeMilisegundos(ms)); }
    void AgregaValor(int campo, const QVariant& valor) override { Pon(campo, valor); }
    void Completa() override {}
    void Descarta() override { filas_.clear(); }

private:
    void Pon(int campo, QVariant valor) {
        if (campo == 0) {
            filas_.emplace_back();
            filas_.back().reserve(campos_.size());
        }
        filas_.back().append(std::move(valor));
    }
    QStringList& campos_;
    std::vector<QVariantList>& filas_;
    std::vector<TipoCampo> tipos_;
};

// A list read from SQL Server a part at a time: in rowsets of bound arrays, or, when a column
// cannot be bound, through Qt's driver a row at a time. Whatever fails, the sink is left with
// no rows.
class LecturaServidor final : public LecturaPorPartes {
public:
    LecturaServidor(Conexion& conexion, QSqlQuery q, ReceptorFilas& receptor)
        : conexion_(conexion), q_(std::move(q)), receptor_(receptor) {
        enlazado_ = LecturaOdbc::LectorEnlazado::Para(q_, receptor_);
        if (!enlazado_)
            IniciaResultado(q_, receptor_);
    }
    bool Lee(std::int64_t filas) override {
        try {
            if (enlazado_) {
                const auto paso = enlazado_->Lee(filas);
                if (paso == LecturaOdbc::LectorEnlazado::Paso::Sigue)
                    return false;
                if (paso == LecturaOdbc::LectorEnlazado::Paso::Falla)
                    throw FallaOdbc(conexion_, enlazado_->Falla());
                enlazado_.reset();
            } else if (LeeFilasDe(q_, receptor_, filas)) {
                return false;
            } else if (q_.lastError().isValid()) {
                throw FallaOdbc(conexion_, q_.lastError());
            }
            TerminaLote(conexion_, q_);
            q_.finish();
        } catch (const ErrorBaseDatos&) {
            enlazado_.reset();
            q_.finish();
            receptor_.Descarta();
            throw;
        }
        receptor_.Completa();
        return true;
    }

private:
    Conexion& conexion_;
    QSqlQuery q_;
    ReceptorFilas& receptor_;
    std::unique_ptr<LecturaOdbc::LectorEnlazado> enlazado_;
};

} // namespace

QSqlQuery MotorOdbc::Corre(const Consulta& c) {
    const QString sql = c.TextoSql();
    QSqlQuery q(conexion_.Bd());
    q.setForwardOnly(true);
    RevisaLiterales(sql);
    if (!q.prepare(sql))
        throw FallaOdbc(conexion_, q.lastError());
    LimitaEspera(q, conexion_.esperaConsulta);
    Vincula(q, sql, [&](const QString& n) { return Valor(c, n); });
    if (!q.exec())
        throw FallaOdbc(conexion_, q.lastError());
    return q;
}

void MotorOdbc::Abre(const Consulta& c, QStringList& campos, std::vector<QVariantList>& filas) {
    QSqlQuery q = Corre(c);
    // Plain columns are read in bound rowsets too: Qt's driver reads a text in the bytes the
    // server declares, and a text of accented letters near its column's width arrives empty.
    FilasDeValores valores(campos, filas);
    LecturaServidor(conexion_, std::move(q), valores).LeeTodo();
}

int MotorOdbc::Ejecuta(const Consulta& c) {
    QSqlQuery q = Corre(c);
    const int afectadas = q.isActive() ? q.numRowsAffected() : 0;
    if (q.isActive())
        TerminaLote(conexion_, q);
    q.finish();
    return afectadas;
}

std::unique_ptr<LecturaPorPartes> MotorOdbc::AbrePorPartes(const Consulta& c,
                                                           ReceptorFilas& receptor) {
    return std::make_unique<LecturaServidor>(conexion_, Corre(c), receptor);
}
