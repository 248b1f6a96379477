// How a query runs on its backend: the embedded file through SQLite and the embedded server
// (MotorEmbebido), or SQL Server through ODBC (MotorOdbc). Consulta keeps the statement, its
// parameters, the batch and the rows; an engine runs one statement and says what failed in the
// backend's terms.
#pragma once

#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

class Conexion;
class Consulta;
class ReceptorFilas;
class QSqlQuery;

// A result read a part at a time into its sink, so that a long list shows its first rows
// while the rest is read. The statement stays open between the parts, and is finished at the
// end, on a failure, or when the reading is dropped (its object destroyed).
class LecturaPorPartes {
public:
    virtual ~LecturaPorPartes() = default;
    // Reads about `filas` more rows (whole rowsets) into the sink; true when the result has
    // ended, its sink completed. On a failure the sink is discarded and the error raised.
    virtual bool Lee(std::int64_t filas) = 0;
    static constexpr std::int64_t kTodas = std::numeric_limits<std::int64_t>::max();
    // Reads every row that is left.
    void LeeTodo() {
        while (!Lee(kTodas)) {
        }
    }
};

class MotorConsulta {
public:
    virtual ~MotorConsulta() = default;
    // The engine of the connection's backend.
    static std::unique_ptr<MotorConsulta> Para(Conexion& conexion);
    virtual bool Embebido() const = 0;

    // The query has made sure its connection is open before each of these.
    // A result read whole into names and rows.
    virtual void Abre(const Consulta& c, QStringList& campos, std::vector<QVariantList>& filas) = 0;
    // A command; the rows affected.
    virtual int Ejecuta(const Consulta& c) = 0;
    // The statement run and its rows read into a sink a part at a time; raises when the
    // statement fails, the sink left with no rows.
    virtual std::unique_ptr<LecturaPorPartes> AbrePorPartes(const Consulta& c,
                                                            ReceptorFilas& receptor) = 0;
    // A batch that declares variables goes to SQL Server whole (they live for one batch); the
    // embedded server runs every batch statement by statement.
    virtual bool LoteConVariablesEntero() const = 0;

protected:
    explicit MotorConsulta(Conexion& conexion) : conexion_(conexion) {}
    // Binds every named parameter of `sql` (":Nombre", each name once) with `valor`.
    static void Vincula(QSqlQuery& q, const QString& sql,
                        const std::function<QVariant(const QString&)>& valor);
    // Every row of an executed statement.
    static void LeeFilas(QSqlQuery& q, QStringList& campos, std::vector<QVariantList>& filas);

    Conexion& conexion_;
};

// What a batch had done when one of its statements failed.
QString AntesDeLaFalla(int hechas);
