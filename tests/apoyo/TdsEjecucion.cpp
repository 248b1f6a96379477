// Running a client's requests on the embedded session of the TDS test server.
#include "apoyo/TdsEjecucion.h"

#include "apoyo/TdsFilas.h"

#include "common/ModeloGrilla.h"
#include "db/Conexion.h"
#include "db/Consulta.h"
#include "db/DialectoSqlite.h"
#include "db/Errores.h"
#include "db/FechasTexto.h"
#include "db/FuncionesServidor.h"
#include "db/LoteTsql.h"
#include "db/ServidorEmbebido.h"
#include "db/TextoErrores.h"

#include <QDateTime>
#include <QRegularExpression>
#include <sqlite3.h>
#include <sys/socket.h>

using namespace Tds;

namespace {

// Payload of a 4096-byte packet after its 8-byte header: at most 4088 bytes per packet.
constexpr int kCargaPaquete = 4096 - 8;

// sp_executesql and the prepared-statement procedures, by the numbers FreeTDS sends.
enum : int { kExecuteSql = 10, kPrepare = 11, kExecute = 12, kPrepExec = 13, kUnprepare = 15 };

// "@P1 VARCHAR(7),@P2 INT": the values' names in order.
QStringList NombresDeclarados(const QString& declaracion) {
    // A name counts only at the start or right after a comma, so type arguments are skipped. For
    // example, "@P1 VARCHAR(7),@P2 INT" gives P1 and P2.
    static const QRegularExpression nombre(QStringLiteral("(?:^|,)\\s*@(\\w+)"));
    QStringList nombres;
    for (auto it = nombre.globalMatch(declaracion); it.hasNext();)
        nombres << it.next().captured(1);
    return nombres;
}

// "@name" of a value becomes ":name", the program's placeholders; quoted text, bracketed
// names and "@@" functions are left alone.
QString Marcadores(const QString& sql, const std::vector<ValorRpc>& valores) {
    // Quoted and bracketed spans are copied unchanged up to their closing character, and an
    // unclosed one copies the rest. A name is rewritten only when a value of that name was sent
    // (compared case-insensitively), so local variables stay. Example: with value P1, "WHERE a=@P1
    // AND b='@P1'" becomes "WHERE a=:P1 AND b='@P1'".
    QString r;
    r.reserve(sql.size());
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('[') || c == QLatin1Char('"')) {
            const QChar cierre = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            const qsizetype fin = sql.indexOf(cierre, i + 1);
            const qsizetype hasta = fin < 0 ? sql.size() : fin + 1;
            r += sql.mid(i, hasta - i);
            i = hasta - 1;
            continue;
        }
        // Both neighbour checks skip "@@" names such as @@TRANCOUNT. The first "@" is followed by
        // "@", and the second is preceded by one.
        if (c == QLatin1Char('@') && (i == 0 || sql[i - 1] != QLatin1Char('@')) &&
            i + 1 < sql.size() && sql[i + 1] != QLatin1Char('@')) {
            qsizetype j = i + 1;
            while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
                ++j;
            const QString nombre = sql.mid(i + 1, j - i - 1);
            const bool esValor = std::any_of(valores.begin(), valores.end(), [&](const auto& v) {
                return v.nombre.compare(nombre, Qt::CaseInsensitive) == 0;
            });
            if (esValor) {
                r += QLatin1Char(':') + nombre;
                i = j - 1;
                continue;
            }
        }
        r += c;
    }
    return r;
}

// Whether statements follow (more than blanks and semicolons).
bool HayMas(const char* cola) {
    // Decides whether a statement's DONE must say that more results follow in the same translated
    // text.
    for (; *cola; ++cola)
        if (!isspace(static_cast<unsigned char>(*cola)) && *cola != ';')
            return true;
    return false;
}

// Case-insensitive lookup that returns the first value with that name, or null.
const ValorRpc* ValorDe(const std::vector<ValorRpc>& valores, const QString& nombre) {
    for (const ValorRpc& v : valores)
        if (v.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

TipoParametro TipoDe(ClaseValor c) {
    switch (c) {
    case ClaseValor::Entero:
        return TipoParametro::Entero;
    case ClaseValor::Real:
        return TipoParametro::Real;
    case ClaseValor::Fecha:
        return TipoParametro::FechaHora;
    case ClaseValor::Bit:
        return TipoParametro::Bit;
    case ClaseValor::Texto:
        break;
    }
    return TipoParametro::Texto;
}

// SQLite numbers parameters from 1. The name it reports keeps its ":" prefix, which marca + 1
// drops. Unnamed parameters, names with no value and null values are all bound as NULL. Dates go
// in as text through TextoFecha. SQLITE_TRANSIENT makes SQLite copy t, which is destroyed at the
// end of the block.
void Vincula(sqlite3_stmt* st, const std::vector<ValorRpc>& valores) {
    for (int i = 1; i <= sqlite3_bind_parameter_count(st); ++i) {
        const char* marca = sqlite3_bind_parameter_name(st, i);
        const ValorRpc* v = marca ? ValorDe(valores, QString::fromUtf8(marca + 1)) : nullptr;
        if (!v || v->valor.isNull()) {
            sqlite3_bind_null(st, i);
            continue;
        }
        switch (v->clase) {
        case ClaseValor::Entero:
        case ClaseValor::Bit:
            sqlite3_bind_int64(st, i, v->valor.toLongLong());
            break;
        case ClaseValor::Real:
            sqlite3_bind_double(st, i, v->valor.toDouble());
            break;
        case ClaseValor::Fecha:
        case ClaseValor::Texto: {
            const QByteArray t = (v->clase == ClaseValor::Fecha ? TextoFecha(v->valor.toDateTime())
                                                                : v->valor.toString())
                                     .toUtf8();
            sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
}

// SQL Server's number and class for the embedded server's texts.
std::pair<int, int> NumeroError(const QString& texto) {
    // The class is chosen by number: two numbers get class 14, three get 15, and every other
    // number gets 16.
    const int numero = NumeroErrorServidor(texto);
    switch (numero) {
    case 2627:
    case 229:
        return {numero, 14};
    case 102:
    case 156:
    case 195:
        return {numero, 15};
    default:
        return {numero, 16};
    }
}

} // namespace

// When fin is set and cortaSinResponder is on, the statement has already run, but nothing is sent.
// The socket is shut down and CorteTds unwinds to Sesion, which ends. The flag is cleared first so
// the cut happens once.
void SalidaTds::Envia(bool fin) {
    if (fin && cortaSinResponder) {
        cortaSinResponder = false;
        ::shutdown(socket_, SHUT_RDWR);
        throw CorteTds{};
    }
    // The full packets (and with `fin` the rest, the last marked end-of-message) are framed
    // into one buffer and leave in one send; a part of a packet waits for more.
    paquetes_.clear();
    const qsizetype total = e.b.size();
    qsizetype desde = 0;
    // Example with 10000 bytes buffered. Without fin, two packets of 4088 are framed and the last
    // 1824 bytes wait. With fin, three packets go out (4088, 4088 and 1824), and only the last has
    // status 1. With fin and an empty buffer, a single header-only packet of length 8 is sent.
    for (;;) {
        const qsizetype n = std::min<qsizetype>(kCargaPaquete, total - desde);
        if (!fin && total - desde <= kCargaPaquete)
            break;
        const bool ultimo = fin && desde + n >= total;
        const int largo = int(n) + 8;
        // Header: type, status, big-endian length, two zero bytes, the packet number (wrapping
        // within a byte), then a zero byte.
        const char h[8] = {char(kRespuesta),
                           char(ultimo ? 1 : 0),
                           char(largo >> 8),
                           char(largo & 0xff),
                           0,
                           0,
                           char(numero_++),
                           0};
        paquetes_.append(h, 8);
        paquetes_.append(e.b.constData() + desde, n);
        desde += n;
        if (ultimo)
            break;
    }
    // Partial sends are continued from where they stopped, and an error stops the loop.
    // MSG_NOSIGNAL avoids SIGPIPE when the client has gone.
    for (qsizetype enviado = 0; enviado < paquetes_.size();) {
        const ssize_t r = ::send(socket_, paquetes_.constData() + enviado,
                                 size_t(paquetes_.size() - enviado), MSG_NOSIGNAL);
        if (r <= 0)
            break;
        enviado += r;
    }
    // Only the framed bytes leave the buffer; an unframed tail stays for the next call.
    e.b.remove(0, desde);
    if (fin)
        numero_ = 1;
}

// -1 turns the cut off. With filasHastaCorte 2, the first two rows count it down to 0. At the
// third row, what is buffered goes out as far as full packets reach, and the connection is
// dropped, so the client sees its result break off mid-stream.
void SalidaTds::FilaEscrita() {
    if (filasHastaCorte < 0)
        return;
    if (filasHastaCorte-- > 0)
        return;
    Envia(false);
    ::shutdown(socket_, SHUT_RDWR);
    throw CorteTds{};
}

// With no handle, no transaction is open. Otherwise SQLite's autocommit flag is 0 exactly while a
// transaction is open.
bool EjecutorTds::EnTransaccion() const {
    sqlite3* bd = conexion_.Manejador();
    return bd && sqlite3_get_autocommit(bd) == 0;
}

// Runs text directly on SQLite. A failure becomes ErrorBaseDatos carrying SQLite's message, which
// is copied before it is freed.
void EjecutorTds::Sqlite(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(conexion_.Manejador(), sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const QString texto = QString::fromUtf8(error ? error : "");
        sqlite3_free(error);
        throw ErrorBaseDatos(texto);
    }
}

// Resetting the counter tells BloqueaSiPide that the new transaction has not run anything yet.
void EjecutorTds::Comienza() {
    Sqlite("BEGIN");
    sentenciasEnTransaccion_ = 0;
}

void EjecutorTds::BloqueaSiPide(const QString& sql) {
    // SQL Server's UPDLOCK or XLOCK holds the rows read until the transaction ends, and a second
    // session asking for them waits. SQLite locks the whole file: a transaction that has not run
    // anything yet takes the writer lock now (waiting for another session's), which orders the
    // two sessions the same way. Later in a transaction the hint cannot be honoured here.
    static const QRegularExpression bloqueo(QStringLiteral("\\b(UPDLOCK|XLOCK|TABLOCKX)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (EnTransaccion() && sentenciasEnTransaccion_ == 0 && bloqueo.match(sql).hasMatch()) {
        Sqlite("ROLLBACK");
        Sqlite("BEGIN IMMEDIATE");
    }
    // Every statement reaching this point is counted, so only the first statement of a transaction
    // can take the writer lock.
    ++sentenciasEnTransaccion_;
}

// With implicit transactions on, the first statement outside a transaction opens one. It is
// reported as an ENVCHANGE of type 8 with a new descriptor.
void EjecutorTds::IniciaImplicita() {
    if (implicitas_ && !EnTransaccion()) {
        Comienza();
        CambioTransaccion(salida_.e, 8, ++descriptor_);
    }
}

// The "more" bit is added to whatever status bits the caller passes in.
void EjecutorTds::FinSentencia(bool enProc, int estado, quint64 filas, bool siguen) {
    // Inside a procedure the DONEPROC follows, so a statement's end always says "more".
    Hecho(salida_.e, enProc ? kHechoEnProc : kHecho, estado | (enProc || siguen ? kMas : 0), filas);
}

// Sets fallo_, so EjecutaUna reports failure even when the statement was answered by Opcion or
// ControlTransaccion.
void EjecutorTds::Falla(const QString& texto, bool enProc) {
    fallo_ = true;
    const auto [numero, clase] = NumeroError(texto);
    Error(salida_.e, numero, clase, texto);
    FinSentencia(enProc, kConError, 0);
}

// A true answer from the delay check means an attention cancelled the statement before it ran. A
// Cancelada thrown while running already wrote its acknowledgement, so it is only swallowed here.
void EjecutorTds::Lote(const QString& sql) {
    if (antesDeEjecutar && antesDeEjecutar(sql)) {
        Hecho(salida_.e, kHecho, kAtendida, 0);
        return;
    }
    try {
        Ejecuta(sql.trimmed(), {}, false);
    } catch (const Cancelada&) {
    }
}

// Answers the transaction statements that SQLite cannot run as written, and returns true when it
// did. BEGIN inside a transaction adds nothing, because nesting is not tracked. COMMIT or ROLLBACK
// with no transaction is an error only without the "IF @@TRANCOUNT > 0" guard; with the guard a
// plain DONE goes out. Named SAVE and ROLLBACK become SAVEPOINT and ROLLBACK TO, with the name
// quoted.
bool EjecutorTds::ControlTransaccion(const QString& sql, bool enProc, bool siguen) {
    static const QRegularExpression inicio(QStringLiteral("^BEGIN\\s+TRAN(SACTION)?\\s*;?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression fin(
        QStringLiteral("^(IF\\s+@@TRANCOUNT\\s*>\\s*0\\s+)?(COMMIT|ROLLBACK)(\\s+(TRAN|TRANSACTION|"
                       "WORK))?\\s*;?$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression punto(
        QStringLiteral("^(SAVE|ROLLBACK)\\s+TRAN(SACTION)?\\s+(\\w+)\\s*;?$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression cuenta(QStringLiteral("^SELECT\\s+@@TRANCOUNT\\s*;?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (inicio.match(sql).hasMatch()) {
        if (!EnTransaccion()) {
            Comienza();
            CambioTransaccion(salida_.e, 8, ++descriptor_);
        }
    } else if (const auto m = fin.match(sql); m.hasMatch()) {
        const bool confirma =
            m.captured(2).compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0;
        if (EnTransaccion()) {
            Sqlite(confirma ? "COMMIT" : "ROLLBACK");
            CambioTransaccion(salida_.e, confirma ? 9 : 10, descriptor_);
        } else if (m.captured(1).isEmpty()) {
            // The server speaks Spanish, as the embedded server it stands on.
            Falla(QStringLiteral("La solicitud %1 TRANSACTION no tiene la correspondiente BEGIN "
                                 "TRANSACTION.")
                      .arg(confirma ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK")),
                  enProc);
            return true;
        }
    } else if (const auto m = punto.match(sql); m.hasMatch()) {
        if (!EnTransaccion()) {
            Falla(QString::fromUtf8("No se puede emitir SAVE TRANSACTION cuando no hay ninguna "
                                    "transacción activa."),
                  enProc);
            return true;
        }
        const bool guarda = m.captured(1).compare(QLatin1String("SAVE"), Qt::CaseInsensitive) == 0;
        Sqlite(QStringLiteral("%1 \"%2\"")
                   .arg(guarda ? QStringLiteral("SAVEPOINT") : QStringLiteral("ROLLBACK TO"),
                        m.captured(3))
                   .toUtf8()
                   .constData());
    } else if (cuenta.match(sql).hasMatch()) {
        // @@TRANCOUNT is answered as one unnamed int column holding 1 or 0, since there is at most
        // one level.
        Metadatos(salida_.e, {QString()}, {TipoColumna::Entero4});
        salida_.e.U8(kFila);
        Valor(salida_.e, TipoColumna::Entero4, qint64(EnTransaccion() ? 1 : 0));
        FinSentencia(enProc, kConCuenta, 1, siguen);
        return true;
    } else {
        return false;
    }
    FinSentencia(enProc, 0, 0, siguen);
    return true;
}

// Returns SQLite's final step code. That is SQLITE_DONE after the last row, or an error or
// SQLITE_INTERRUPT. Example: for an expression column that is NULL in its first two rows and 5 in
// the third, those three rows are held and then typed from the 5. If every row is NULL, the column
// stays NVarchar.
int EjecutorTds::Resultado(sqlite3_stmt* st, int rc, quint64& filas) {
    // The types: declared columns by the schema, expressions by their first value that is not
    // NULL (rows are held back until every column is known).
    const int n = sqlite3_column_count(st);
    std::vector<TipoColumna> tipos(size_t(n), TipoColumna::NVarchar);
    std::vector<bool> conocido(size_t(n), false);
    std::vector<int> escalas(size_t(n), 0);
    std::vector<int> anchos(size_t(n), 0);
    QStringList nombres;
    for (int c = 0; c < n; ++c) {
        nombres << QString::fromUtf8(sqlite3_column_name(st, c));
        conocido[size_t(c)] =
            TipoDeclarado(sqlite3_column_decltype(st, c), tipos[size_t(c)], anchos[size_t(c)]);
    }
    std::vector<QVariantList> retenidas;
    // Held rows were read as QVariants before their types were final, so Ajusta converts them on
    // output. Later rows are encoded straight from the statement by FilaSqlite.
    while (rc == SQLITE_ROW && std::count(conocido.begin(), conocido.end(), false) > 0) {
        QVariantList fila;
        fila.reserve(n);
        for (int c = 0; c < n; ++c) {
            if (!conocido[size_t(c)])
                conocido[size_t(c)] = TipoPorValor(st, c, tipos[size_t(c)], escalas[size_t(c)]);
            fila << ValorSqlite(st, c);
        }
        retenidas.push_back(std::move(fila));
        rc = sqlite3_step(st);
    }
    Metadatos(salida_.e, nombres, tipos, escalas, anchos);
    // Each row is encoded once into the outgoing buffer, which leaves in sends of many packets.
    auto escrita = [&] {
        ++filas;
        salida_.FilaEscrita();
        // Past 16 packets' payload (65408 bytes) the full packets are sent, which keeps memory
        // bounded for large results. Envia(false) keeps the unfinished packet.
        if (salida_.e.b.size() > 16 * kCargaPaquete)
            salida_.Envia(false);
    };
    for (const QVariantList& fila : retenidas) {
        salida_.e.U8(kFila);
        for (int c = 0; c < n; ++c)
            Valor(salida_.e, tipos[size_t(c)], Ajusta(tipos[size_t(c)], fila[c]),
                  escalas[size_t(c)]);
        escrita();
    }
    for (; rc == SQLITE_ROW; rc = sqlite3_step(st)) {
        salida_.e.U8(kFila);
        FilaSqlite(salida_.e, st, tipos, escalas);
        escrita();
    }
    return rc;
}

// Returns false at the first failed part, and the parts after it do not run. An empty batch still
// gets one DONE, so the client has an answer. siguen is true for every part but the last.
bool EjecutorTds::Ejecuta(const QString& texto, const std::vector<ValorRpc>& valores, bool enProc) {
    // The batch statement by statement, as the server reads it: a ";" is not needed between
    // them, and a batch stops at its first failed statement.
    const QString sql = Marcadores(texto, valores);
    QStringList partes;
    try {
        partes = DialectoSqlite::PartesLote(sql);
    } catch (const ErrorTarvelion& e) {
        Falla(e.Texto(), enProc);
        return false;
    }
    if (partes.isEmpty()) {
        FinSentencia(enProc, 0, 0);
        return true;
    }
    for (qsizetype i = 0; i < partes.size(); ++i)
        if (!EjecutaUna(partes[i], valores, enProc, i + 1 < partes.size()))
            return false;
    return true;
}

// Installed through sqlite3_progress_handler and called every 20000 virtual-machine steps.
// MSG_PEEK with MSG_DONTWAIT looks without consuming or blocking, so the attention is still there
// to be read after the interrupt. A nonzero return makes SQLite stop with SQLITE_INTERRUPT.
int EjecutorTds::Progreso(void* datos) {
    // An attention that has arrived while the statement runs interrupts it.
    auto* yo = static_cast<EjecutorTds*>(datos);
    unsigned char h[8];
    const ssize_t n = ::recv(yo->salida_.Socket(), h, sizeof h, MSG_PEEK | MSG_DONTWAIT);
    if (n >= 1 && h[0] == kAtencion) {
        yo->cancelada_ = true;
        return 1;
    }
    return 0;
}

// The order is session options, then transaction control, then TiposDeDatos, each returning true
// when it answered the statement. Only then come the implicit begin, the lock and the actual run.
bool EjecutorTds::EjecutaUna(const QString& sql, const std::vector<ValorRpc>& valores, bool enProc,
                             bool siguen) {
    fallo_ = false;
    try {
        if (Opcion(sql, enProc, siguen) || ControlTransaccion(sql, enProc, siguen) ||
            TiposDeDatos(sql, enProc, siguen))
            return !fallo_;
        IniciaImplicita();
        BloqueaSiPide(sql);
        if (const auto llamada = DialectoSqlite::LeeExec(sql)) {
            // A stored procedure runs on the embedded server, its values bound by name.
            Consulta q({sql}, &conexion_);
            for (const ValorRpc& v : valores)
                q.Parametro(v.nombre, TipoDe(v.clase), v.valor);
            q.Ejecuta();
            FinSentencia(enProc, 0, 0, siguen);
            return true;
        }
        bool nada = true;
        // One T-SQL statement may translate into several SQLite statements, which run in turn from
        // resto.
        const QByteArray todo = DialectoSqlite::Traduce(sql).toUtf8();
        const char* resto = todo.constData();
        sqlite3* bd = conexion_.Manejador();
        cancelada_ = false;
        sqlite3_progress_handler(bd, 20000, &EjecutorTds::Progreso, this);
        struct SinProgreso {
            sqlite3* bd;
            ~SinProgreso() { sqlite3_progress_handler(bd, 0, nullptr, nullptr); }
        } sinProgreso{bd};
        while (*resto) {
            sqlite3_stmt* st = nullptr;
            const char* cola = nullptr;
            // The value taken here is discarded. The call inside falla reads it after a failure,
            // and a non-empty one replaces SQLite's message.
            conexion_.Servidor()->TomaDenegacion();
            auto falla = [&] {
                const QString denegado = conexion_.Servidor()->TomaDenegacion();
                return ErrorBaseDatos(
                    !denegado.isEmpty() ? denegado
                                        : TextoErrorSqlite(sqlite3_extended_errcode(bd),
                                                           QString::fromUtf8(sqlite3_errmsg(bd))));
            };
            // A prepare failure ends this statement. Statements of the same translation that
            // already ran stay done.
            if (sqlite3_prepare_v2(bd, resto, -1, &st, &cola) != SQLITE_OK)
                throw falla();
            resto = cola;
            if (!st)
                continue; // blanks or a comment after the last statement
            // Fin finalizes the statement on every path, including the throws below.
            struct Fin {
                sqlite3_stmt* st;
                ~Fin() { sqlite3_finalize(st); }
            } fin{st};
            Vincula(st, valores);
            nada = false;
            int rc = sqlite3_step(st);
            quint64 filas = 0;
            // Statements without columns are stepped to the end and report SQLite's changed-row
            // count. Statements with columns are streamed by Resultado.
            if (sqlite3_column_count(st) == 0) {
                while (rc == SQLITE_ROW)
                    rc = sqlite3_step(st);
                filas = quint64(sqlite3_changes(bd));
            } else {
                rc = Resultado(st, rc, filas);
            }
            // cancelada_ tells an attention apart from any other interrupt.
            if (rc == SQLITE_INTERRUPT && cancelada_) {
                // The rest of the answer is dropped; the attention is read and acknowledged. The
                // rows already written go out whole: a row half sent in the last packet ends
                // before the acknowledgement, as the client reads tokens while it discards.
                quint8 tipo = 0;
                QByteArray datos;
                // The attention Progreso only peeked at is read now, so it is not taken as the
                // next request.
                LeeMensaje(salida_.Socket(), tipo, datos);
                Hecho(salida_.e, kHecho, kAtendida, 0);
                throw Cancelada{};
            }
            if (rc != SQLITE_DONE)
                throw falla();
            // The count goes out with the DONE, and "more" is set when another part of the batch
            // or more translated text follows.
            FinSentencia(enProc, kConCuenta, filas, siguen || HayMas(cola));
        }
        if (nada)
            FinSentencia(enProc, 0, 0, siguen);
        return true;
    } catch (const ErrorTarvelion& e) {
        Falla(e.Texto(), enProc);
        return false;
    }
}

void EjecutorTds::Llamada(const Rpc& rpc) {
    try {
        LlamadaCancelable(rpc);
    } catch (const Cancelada&) {
    }
}

// FreeTDS's positional layout. sp_executesql sends the text, then the declaration, then the values
// from index 2. sp_prepexec sends the handle, the declaration and the text, with values from index
// 3. sp_execute sends the handle, with values from index 1.
void EjecutorTds::LlamadaCancelable(const Rpc& rpc) {
    auto texto = [&](size_t i) {
        return i < rpc.valores.size() ? rpc.valores[i].valor.toString() : QString();
    };
    // The values after the fixed ones, named by the declaration.
    auto valores = [&](size_t desde, const QStringList& nombres) {
        // Values without a name take the declared names in order. For example, "@P1 INT,@P2
        // VARCHAR(7)" names the first two unnamed values P1 and P2.
        std::vector<ValorRpc> v(rpc.valores.begin() +
                                    qsizetype(std::min(desde, rpc.valores.size())),
                                rpc.valores.end());
        for (size_t k = 0; k < v.size() && k < size_t(nombres.size()); ++k)
            if (v[k].nombre.isEmpty())
                v[k].nombre = nombres[qsizetype(k)];
        return v;
    };
    int manejador = 0;
    bool conManejador = false;
    // The fault check and the delay see the SQL text of the call, never its procedure number.
    QString cancelable = rpc.procedimiento == kExecuteSql ? texto(0)
                         : rpc.procedimiento == kPrepExec ? texto(2)
                                                          : QString();
    if (rpc.procedimiento == kExecute && !rpc.valores.empty())
        if (const auto it = preparadas_.find(rpc.valores[0].valor.toInt()); it != preparadas_.end())
            cancelable = it->second.sql;
    // Cancelled during the delay: only a DONEPROC with the attention status goes out, and no
    // return status.
    if (antesDeEjecutar && !cancelable.isEmpty() && antesDeEjecutar(cancelable)) {
        Hecho(salida_.e, kHechoProc, kAtendida, 0);
        return;
    }
    bool bien = true;
    switch (rpc.procedimiento) {
    case kExecuteSql:
        bien = Ejecuta(texto(0), valores(2, NombresDeclarados(texto(1))), true);
        break;
    case kPrepare:
    case kPrepExec: {
        // The handle is stored before the run, so a failing sp_prepexec still leaves it prepared.
        manejador = siguienteManejador_++;
        conManejador = true;
        preparadas_[manejador] = {texto(2), NombresDeclarados(texto(1))};
        if (rpc.procedimiento == kPrepExec)
            bien = Ejecuta(texto(2), valores(3, preparadas_[manejador].nombres), true);
        break;
    }
    case kExecute: {
        const auto it = preparadas_.find(rpc.valores.empty() ? 0 : rpc.valores[0].valor.toInt());
        if (it == preparadas_.end()) {
            Falla(QString::fromUtf8(
                      "No se encontró la instrucción preparada con el identificador %1.")
                      .arg(texto(0)),
                  true);
            bien = false;
        } else {
            bien = Ejecuta(it->second.sql, valores(1, it->second.nombres), true);
        }
        break;
    }
    case kUnprepare:
        // Unpreparing an unknown handle does nothing and reports no error.
        preparadas_.erase(rpc.valores.empty() ? 0 : rpc.valores[0].valor.toInt());
        break;
    default:
        // Unnamed values get the names V1, V2 and so on by position. For example, an unnamed value
        // and a value named x produce "EXEC Proc @V1,@x=@x" before Marcadores.
        if (!rpc.nombre.isEmpty()) {
            // A procedure called by name: its values in order, by name when they have one.
            QStringList argumentos;
            std::vector<ValorRpc> v = rpc.valores;
            for (size_t k = 0; k < v.size(); ++k) {
                if (v[k].nombre.isEmpty()) {
                    v[k].nombre = QStringLiteral("V%1").arg(k + 1);
                    argumentos << QLatin1Char('@') + v[k].nombre;
                } else {
                    argumentos << QStringLiteral("@%1=@%1").arg(v[k].nombre);
                }
            }
            bien = Ejecuta(QStringLiteral("EXEC %1 %2").arg(rpc.nombre, argumentos.join(u',')), v,
                           true);
        } else {
            Falla(QStringLiteral("El servidor de prueba no atiende el procedimiento %1.")
                      .arg(rpc.procedimiento),
                  true);
            bien = false;
        }
    }
    // Every call ends with a RETURNSTATUS of 0, or -6 on failure. Prepare calls add the handle as
    // a return value named like the first value. The DONEPROC comes last.
    Escritor& e = salida_.e;
    e.U8(kRetornoEstado);
    e.U32(bien ? 0 : quint32(-6));
    if (conManejador)
        ValorRetornoEntero(e, 0, rpc.valores.empty() ? QString() : rpc.valores[0].nombre,
                           manejador);
    Hecho(e, kHechoProc, bien ? 0 : kConError, 0);
}

void EjecutorTds::Transaccion(const QByteArray& datos) {
    // Transaction-manager request: 5 begins, 7 commits, 8 rolls back. Commit and rollback carry a
    // name, which is skipped, and a flag byte whose bit 0 asks for a new transaction at once.
    // Commit or rollback with no transaction open is silent here, unlike the SQL statement.
    Lector l(datos, FinCabeceras(datos));
    const int pedido = l.U16();
    try {
        switch (pedido) {
        case 5: // begin
            if (!EnTransaccion()) {
                Comienza();
                CambioTransaccion(salida_.e, 8, ++descriptor_);
            }
            break;
        case 7:   // commit
        case 8: { // rollback
            l.BVarchar();
            const bool otra = l.U8() & 0x01;
            if (EnTransaccion()) {
                Sqlite(pedido == 7 ? "COMMIT" : "ROLLBACK");
                CambioTransaccion(salida_.e, pedido == 7 ? 9 : 10, descriptor_);
            }
            if (otra) {
                Comienza();
                CambioTransaccion(salida_.e, 8, ++descriptor_);
            }
            break;
        }
        default:
            Falla(QStringLiteral("El servidor de prueba no atiende el pedido de transacción %1.")
                      .arg(pedido),
                  false);
            return;
        }
    } catch (const ErrorTarvelion& e) {
        Falla(e.Texto(), false);
        return;
    }
    // Failures return earlier because Falla wrote its own DONE. Success answers with a plain DONE.
    Hecho(salida_.e, kHecho, 0, 0);
}
