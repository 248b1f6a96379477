// The embedded file's engine.
#include "db/MotorEmbebido.h"

#include "db/Conexion.h"
#include "db/Consulta.h"
#include "db/DialectoSqlite.h"
#include "db/Errores.h"
#include "db/FechasTexto.h"
#include "db/ServidorEmbebido.h"
#include "db/TextoErrores.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

namespace {

// The parameters as SQLite names them in the statement.
QList<QByteArray> Marcas(const QStringList& nombres) {
    // Each name becomes its marker, "Id" as ":Id" in UTF-8, kept in the same order so that
    // marcas[k] is the marker of nombres[k] in Vincula.
    QList<QByteArray> m;
    m.reserve(nombres.size());
    for (const QString& n : nombres)
        m << (QLatin1Char(':') + n).toUtf8();
    return m;
}

} // namespace

QVariant MotorEmbebido::Valor(const Consulta& c, const QString& nombre) {
    return Valor(c.Revisado(nombre));
}

// Converts a checked value to what SQLite stores: a null value binds as NULL, a date-time becomes
// text, a Bit becomes 1 or 0, and any other type passes unchanged.
QVariant MotorEmbebido::Valor(const Consulta::ValorRevisado& v) {
    if (v.valor.isNull())
        return {};
    switch (v.tipo) {
    case TipoParametro::FechaHora:
        // A day alone is written without a trip through the local time zone.
        if (v.valor.metaType().id() == QMetaType::QDate)
            return v.valor.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00.000"));
        return TextoFecha(v.valor.toDateTime());
    case TipoParametro::Bit:
        return v.valor.toBool() ? 1 : 0;
    default:
        return v.valor;
    }
}

// When the embedded server has recorded a denial for the session, it replaces SQLite's message;
// with no server, or with no denial recorded, the text passes unchanged.
QString MotorEmbebido::TextoFalla(const QString& texto) const {
    // A statement the session's grants refused: the server's own words, not SQLite's.
    if (conexion_.Servidor()) {
        const QString denegado = conexion_.Servidor()->TomaDenegacion();
        if (!denegado.isEmpty())
            return denegado;
    }
    return texto;
}

QString MotorEmbebido::TextoSqlite() const {
    sqlite3* bd = conexion_.Manejador();
    return TextoFalla(
        TextoErrorSqlite(sqlite3_extended_errcode(bd), QString::fromUtf8(sqlite3_errmsg(bd))));
}

// The translation is cached by the query's original text, so repeated runs reuse the UTF-8 SQL,
// names and markers; a new text also drops the prepared statement and the positions Vincula looked
// up.
const MotorEmbebido::Traduccion& MotorEmbebido::Traducida(const Consulta& c) {
    const QString original = c.TextoSql();
    if (traduccion_.sql.isEmpty() || traduccion_.original != original) {
        const QString sql = DialectoSqlite::Traduce(original);
        const QStringList nombres = DialectoSqlite::NombresParametros(sql);
        traduccion_ = {original,
                       sql.toUtf8(),
                       nombres,
                       Marcas(nombres),
                       DialectoSqlite::LeeExec(original).has_value(),
                       nullptr,
                       {},
                       {}};
    }
    return traduccion_;
}

// With indices, positions are kept across runs and looked up again only when their count differs
// from the names' count; the query's value slots in ranuras are then reset to -1. Without indices,
// every name is looked up on each call.
void MotorEmbebido::Vincula(const Consulta& c, sqlite3_stmt* st, const QStringList& nombres,
                            const QList<QByteArray>& marcas, std::vector<int>* indices) {
    // The positions of the names in a statement kept prepared, and the places of the values
    // in the query, are looked up once.
    const bool conocidos = indices && indices->size() == size_t(nombres.size());
    if (indices && !conocidos) {
        indices->clear();
        traduccion_.ranuras.assign(size_t(nombres.size()), -1);
        for (const QByteArray& m : marcas)
            indices->push_back(sqlite3_bind_parameter_index(st, m.constData()));
    }
    for (qsizetype k = 0; k < nombres.size(); ++k) {
        const int i = indices ? (*indices)[size_t(k)]
                              : sqlite3_bind_parameter_index(st, marcas[k].constData());
        // sqlite3_bind_parameter_index gives 0 for a marker the statement does not contain, so
        // that name is not bound.
        if (i <= 0)
            continue;
        QVariant v;
        if (indices) {
            qsizetype& ranura = traduccion_.ranuras[size_t(k)];
            if (ranura < 0)
                ranura = c.IndiceParametro(nombres[k]);
            v = ranura < 0 ? Valor(c, nombres[k]) : Valor(c.RevisadoEn(ranura, nombres[k]));
        } else {
            v = Valor(c, nombres[k]);
        }
        // Doubles and strings keep their type, and everything else, Bit's 1 or 0 included, is
        // bound as a 64-bit integer; SQLITE_TRANSIENT makes SQLite copy the text, because t is
        // destroyed at the end of the block.
        if (v.isNull())
            sqlite3_bind_null(st, i);
        else if (v.metaType().id() == QMetaType::Double)
            sqlite3_bind_double(st, i, v.toDouble());
        else if (v.metaType().id() == QMetaType::QString) {
            const QByteArray t = v.toString().toUtf8();
            sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        } else
            sqlite3_bind_int64(st, i, v.toLongLong());
    }
}

// Returns false when the statement was an EXEC that the embedded server ran, so q never executed
// and has nothing to read, and true when q executed the translated statement. Any denial already
// pending is taken and dropped first.
bool MotorEmbebido::CorreConQt(const Consulta& c, QSqlQuery& q) {
    if (conexion_.Servidor())
        conexion_.Servidor()->TomaDenegacion();
    const QString original = c.TextoSql();
    // A stored procedure is run by the embedded server.
    if (const auto llamada = DialectoSqlite::LeeExec(original)) {
        QVariantList argumentos;
        for (const auto& a : llamada->argumentos)
            argumentos << (a.parametro.isEmpty() ? a.literal : Valor(c, a.parametro));
        conexion_.Servidor()->EjecutaProcedimiento(llamada->procedimiento, argumentos);
        return false;
    }
    const QString sql = DialectoSqlite::Traduce(original);
    // The error is built in a lambda so that q.lastError() is read after the prepare or exec that
    // failed.
    auto falla = [&] { return ErrorBaseDatos(TextoFalla(TextoErrorBase(q.lastError()))); };
    if (!q.prepare(sql))
        throw falla();
    MotorConsulta::Vincula(q, sql, [&](const QString& n) { return Valor(c, n); });
    if (!q.exec())
        throw falla();
    return true;
}

void MotorEmbebido::Abre(const Consulta& c, QStringList& campos, std::vector<QVariantList>& filas) {
    QSqlQuery q(conexion_.Bd());
    q.setForwardOnly(true);
    if (!CorreConQt(c, q))
        return;
    LeeFilas(q, campos, filas);
    // A fetch that fails half-way is an error, never the end of the rows.
    if (q.lastError().isValid())
        throw ErrorBaseDatos(TextoFalla(TextoErrorBase(q.lastError())));
    q.finish();
}

int MotorEmbebido::Ejecuta(const Consulta& c) {
    // Inside a transaction nothing lasts before its commit, which checks the file itself.
    sqlite3* bd = conexion_.Manejador();
    if (!bd || sqlite3_get_autocommit(bd))
        conexion_.VerificaArchivo();
    // Only a statement that is not a procedure call takes the kept prepared path. An EXEC goes to
    // CorreConQt, which has the server run it, so q stays inactive and 0 rows are reported.
    if (!Traducida(c).procedimiento) {
        conexion_.EsperaRevision(); // no write to a file that may be damaged
        return EjecutaPreparada(c);
    }
    QSqlQuery q(conexion_.Bd());
    q.setForwardOnly(true);
    CorreConQt(c, q);
    const int afectadas = q.isActive() ? q.numRowsAffected() : 0;
    q.finish();
    return afectadas;
}

int MotorEmbebido::EjecutaPreparada(const Consulta& c) {
    const Traduccion& t = Traducida(c);
    sqlite3* bd = conexion_.Manejador();
    if (conexion_.Servidor())
        conexion_.Servidor()->TomaDenegacion();
    // Preparada gives the connection's statement for this SQL, which is kept prepared between
    // runs; a null result is raised with SQLite's message.
    sqlite3_stmt* st = conexion_.Preparada(t.sql);
    if (!st)
        throw ErrorBaseDatos(TextoSqlite());
    // Fin resets the kept statement and clears its bindings on every exit, a throw included, so
    // the next use starts from the first step with no stale values.
    struct Fin {
        sqlite3_stmt* st;
        ~Fin() {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        }
    } fin{st};
    // A different statement object makes the cached positions stale, so they are cleared and
    // Vincula looks them up again.
    if (traduccion_.preparada != st) {
        traduccion_.preparada = st;
        traduccion_.indices.clear();
    }
    Vincula(c, st, t.nombres, t.marcas, &traduccion_.indices);
    // Any rows a command returns are stepped over and discarded; only SQLITE_DONE counts as
    // success.
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(st);
    if (rc != SQLITE_DONE)
        throw ErrorBaseDatos(TextoSqlite());
    return sqlite3_changes(bd);
}

namespace {

// A list read from SQLite a part at a time; the statement stays open between the parts.
class LecturaEmbebida final : public LecturaPorPartes {
public:
    // The reader owns st_ and finalizes it once, in its destructor, and copying is deleted. rc_
    // holds the latest step's result; SQLITE_ROW there means a row is waiting that has not yet
    // reached the sink.
    LecturaEmbebida(sqlite3* bd, sqlite3_stmt* st, ReceptorFilas& receptor)
        : bd_(bd), st_(st), receptor_(receptor) {}
    ~LecturaEmbebida() override { sqlite3_finalize(st_); }
    LecturaEmbebida(const LecturaEmbebida&) = delete;
    LecturaEmbebida& operator=(const LecturaEmbebida&) = delete;

    // Steps to the first row and declares the fields with their types to the sink.
    void Inicia();
    bool Lee(std::int64_t filas) override;

private:
    // sqlite3_column_text is called before sqlite3_column_bytes so that the count is of the UTF-8
    // text. The view points into SQLite's memory until the next step, so the sink must copy it.
    std::string_view Texto(int k) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, k));
        return {p, size_t(sqlite3_column_bytes(st_, k))};
    }
    void AgregaFila();

    sqlite3* bd_;
    sqlite3_stmt* st_;
    ReceptorFilas& receptor_;
    std::vector<TipoCampo> tipos_;
    int n_ = 0;
    int rc_ = SQLITE_DONE;
};

// A declared type decides the column, tested in order: anything containing INT or BIT is Entero,
// then DATE is Fecha, then REAL, FLOA or DOUB is Real, and any other declared type, such as
// "VARCHAR(20)", stays Texto.
void LecturaEmbebida::Inicia() {
    n_ = sqlite3_column_count(st_);
    QStringList nombres;
    tipos_.assign(size_t(n_), TipoCampo::Texto);
    std::vector<bool> decidido(size_t(n_), false);
    for (int k = 0; k < n_; ++k) {
        nombres << QString::fromUtf8(sqlite3_column_name(st_, k));
        const QByteArray decl = QByteArray(sqlite3_column_decltype(st_, k)).toUpper();
        if (decl.isEmpty())
            continue;
        decidido[size_t(k)] = true;
        if (decl.contains("INT") || decl.contains("BIT"))
            tipos_[size_t(k)] = TipoCampo::Entero;
        else if (decl.contains("DATE"))
            tipos_[size_t(k)] = TipoCampo::Fecha;
        else if (decl.contains("REAL") || decl.contains("FLOA") || decl.contains("DOUB"))
            tipos_[size_t(k)] = TipoCampo::Real;
    }
    // This first step also serves Lee, which begins with the row it leaves. When there is no row,
    // the undecided columns stay Texto.
    rc_ = sqlite3_step(st_);
    // Expressions have no declared type: the first row's values decide.
    for (int k = 0; k < n_ && rc_ == SQLITE_ROW; ++k) {
        if (decidido[size_t(k)])
            continue;
        switch (sqlite3_column_type(st_, k)) {
        case SQLITE_INTEGER:
            tipos_[size_t(k)] = TipoCampo::Entero;
            break;
        case SQLITE_FLOAT:
            tipos_[size_t(k)] = TipoCampo::Real;
            break;
        case SQLITE_TEXT: {
            std::int64_t ms = 0;
            if (MilisegundosDeTextoIso(Texto(k), ms))
                tipos_[size_t(k)] = TipoCampo::Fecha;
            break;
        }
        default:
            break;
        }
    }
    receptor_.Inicia(nombres, tipos_);
}

// A NULL cell is checked before the column's type. A later value of another storage class is
// converted by SQLite to the column's type, and Fecha text that does not parse is passed as null.
void LecturaEmbebida::AgregaFila() {
    for (int k = 0; k < n_; ++k) {
        if (sqlite3_column_type(st_, k) == SQLITE_NULL) {
            receptor_.AgregaNulo(k);
            continue;
        }
        switch (tipos_[size_t(k)]) {
        case TipoCampo::Texto:
            receptor_.AgregaTexto(k, Texto(k));
            break;
        case TipoCampo::Entero:
        case TipoCampo::Logico:
            receptor_.AgregaEntero(k, sqlite3_column_int64(st_, k));
            break;
        case TipoCampo::Real:
            receptor_.AgregaReal(k, sqlite3_column_double(st_, k));
            break;
        case TipoCampo::Fecha: {
            std::int64_t ms = 0;
            if (MilisegundosDeTextoIso(Texto(k), ms))
                receptor_.AgregaFechaMs(k, ms);
            else
                receptor_.AgregaNulo(k);
            break;
        }
        }
    }
}

// Passes up to filas rows to the sink, stepping after each one. For example, 250 rows read 100 at
// a time: two calls return false, and the third passes 50, meets SQLITE_DONE, completes the sink
// and returns true.
bool LecturaEmbebida::Lee(std::int64_t filas) {
    for (std::int64_t hechas = 0; rc_ == SQLITE_ROW && hechas < filas; ++hechas) {
        AgregaFila();
        rc_ = sqlite3_step(st_);
    }
    if (rc_ == SQLITE_ROW)
        return false;
    if (rc_ != SQLITE_DONE) {
        // No partial list: the sink is left empty and the error raised.
        const QString falla =
            TextoErrorSqlite(sqlite3_extended_errcode(bd_), QString::fromUtf8(sqlite3_errmsg(bd_)));
        receptor_.Descarta();
        throw ErrorBaseDatos(falla);
    }
    receptor_.Completa();
    return true;
}

} // namespace

// A fresh statement is prepared rather than the kept one, because it stays open across parts. The
// reader exists before binding, so a throw from Vincula or Inicia still finalizes the statement,
// and a failing first step is raised by the first Lee.
std::unique_ptr<LecturaPorPartes> MotorEmbebido::AbrePorPartes(const Consulta& c,
                                                               ReceptorFilas& receptor) {
    conexion_.EsperaRevision(); // a list is trusted whole: not from a damaged file
    const QByteArray sql = DialectoSqlite::Traduce(c.TextoSql()).toUtf8();
    sqlite3* bd = conexion_.Manejador();
    sqlite3_stmt* st = nullptr;
    if (conexion_.Servidor())
        conexion_.Servidor()->TomaDenegacion();
    if (sqlite3_prepare_v2(bd, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK)
        throw ErrorBaseDatos(TextoSqlite());
    auto lectura = std::make_unique<LecturaEmbebida>(bd, st, receptor);
    const QStringList parametros = DialectoSqlite::NombresParametros(QString::fromUtf8(sql));
    Vincula(c, st, parametros, Marcas(parametros));
    lectura->Inicia();
    return lectura;
}
