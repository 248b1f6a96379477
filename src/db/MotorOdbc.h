// SQL Server's engine, through Qt's ODBC driver: texts checked against the columns' code page,
// the query timeout on the statement's handle, every result of a batch read so that an error in
// any of them raises, and a lost connection marked to be made again.
#pragma once

#include "db/MotorConsulta.h"

class MotorOdbc : public MotorConsulta {
public:
    explicit MotorOdbc(Conexion& conexion) : MotorConsulta(conexion) {}
    bool Embebido() const override { return false; }
    void Abre(const Consulta& c, QStringList& campos, std::vector<QVariantList>& filas) override;
    int Ejecuta(const Consulta& c) override;
    std::unique_ptr<LecturaPorPartes> AbrePorPartes(const Consulta& c,
                                                    ReceptorFilas& receptor) override;
    bool LoteConVariablesEntero() const override { return true; }

private:
    // Prepares, binds and runs the statement.
    class QSqlQuery Corre(const Consulta& c);
    // A parameter's value as the driver binds it.
    static QVariant Valor(const Consulta& c, const QString& nombre);
};
