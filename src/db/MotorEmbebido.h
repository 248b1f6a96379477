// The embedded file's engine: T-SQL translated to SQLite's dialect, stored procedures run by
// the embedded server, commands on statements the connection keeps prepared, lists read from
// SQLite straight into a sink, and the server's refusal of a statement the session may not run
// told in its own words.
#pragma once

#include "db/Consulta.h"
#include "db/MotorConsulta.h"

#include <QByteArray>
#include <QList>

struct sqlite3_stmt;

class MotorEmbebido : public MotorConsulta {
public:
    explicit MotorEmbebido(Conexion& conexion) : MotorConsulta(conexion) {}
    bool Embebido() const override { return true; }
    void Abre(const Consulta& c, QStringList& campos, std::vector<QVariantList>& filas) override;
    int Ejecuta(const Consulta& c) override;
    std::unique_ptr<LecturaPorPartes> AbrePorPartes(const Consulta& c,
                                                    ReceptorFilas& receptor) override;
    bool LoteConVariablesEntero() const override { return false; }

private:
    // The statement's SQLite text and its parameters' names, translated once while the
    // statement's text stays the same.
    struct Traduccion {
        QString original;
        QByteArray sql;
        QStringList nombres;
        QList<QByteArray> marcas;   // the names as SQLite spells them (":Nombre")
        bool procedimiento = false; // EXEC of a stored procedure, run by the embedded server
        // The statement the connection keeps for it, and the names' positions in it.
        sqlite3_stmt* preparada = nullptr;
        std::vector<int> indices;
        std::vector<qsizetype> ranuras; // each name's place among the query's values
    };
    const Traduccion& Traducida(const Consulta& c);
    // A parameter's value as SQLite takes it: dates as the stored text, bits as 0 or 1.
    static QVariant Valor(const Consulta& c, const QString& nombre);
    static QVariant Valor(const Consulta::ValorRevisado& v);
    void Vincula(const Consulta& c, sqlite3_stmt* st, const QStringList& nombres,
                 const QList<QByteArray>& marcas, std::vector<int>* indices = nullptr);
    // A statement run through Qt's driver: a query, or a stored procedure (no rows).
    bool CorreConQt(const Consulta& c, class QSqlQuery& q);
    // A statement without rows to keep, on a statement the connection keeps prepared.
    int EjecutaPreparada(const Consulta& c);
    // The error's text: the server's refusal when the session's grants refused the statement.
    QString TextoFalla(const QString& texto) const;
    QString TextoSqlite() const;

    Traduccion traduccion_;
};
