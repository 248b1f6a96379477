// What both engines share: binding by name and reading rows through Qt's drivers.
#include "db/MotorConsulta.h"

#include "db/Conexion.h"
#include "db/DialectoSqlite.h"
#include "db/MotorEmbebido.h"
#include "db/MotorOdbc.h"

#include <QSqlQuery>
#include <QSqlRecord>

// An embedded connection gets MotorEmbebido and any other gets MotorOdbc; either engine keeps a
// reference to the connection, so the connection must outlive it.
std::unique_ptr<MotorConsulta> MotorConsulta::Para(Conexion& conexion) {
    if (conexion.Embebida())
        return std::make_unique<MotorEmbebido>(conexion);
    return std::make_unique<MotorOdbc>(conexion);
}

void MotorConsulta::Vincula(QSqlQuery& q, const QString& sql,
                            const std::function<QVariant(const QString&)>& valor) {
    // Names may repeat in a statement and are compared without case, so ":Id" and ":ID" call valor
    // only once, with the first spelling seen.
    QStringList vistos;
    for (const QString& n : DialectoSqlite::NombresParametros(sql)) {
        if (vistos.contains(n, Qt::CaseInsensitive))
            continue;
        vistos << n;
        q.bindValue(QLatin1Char(':') + n, valor(n));
    }
}

// Field names come from the record before the first row; both lists are only appended to, never
// cleared, and a failed fetch is left in q.lastError() for the caller to check.
void MotorConsulta::LeeFilas(QSqlQuery& q, QStringList& campos, std::vector<QVariantList>& filas) {
    const QSqlRecord registro = q.record();
    for (int i = 0; i < registro.count(); ++i)
        campos << registro.fieldName(i);
    while (q.next()) {
        QVariantList fila;
        fila.reserve(registro.count());
        for (int i = 0; i < registro.count(); ++i)
            fila << q.value(i);
        filas.push_back(std::move(fila));
    }
}

// hechas counts the statements that ran: 1 gives the singular text, and 3 gives statements 1 to 3
// done and statement 4 failed.
QString AntesDeLaFalla(int hechas) {
    return hechas == 1 ? QString::fromUtf8("Se ejecutó la sentencia 1 del lote; la sentencia 2 "
                                           "falló y las siguientes no se ejecutaron.")
                       : QString::fromUtf8("Se ejecutaron las sentencias 1 a %1 del lote; la "
                                           "sentencia %2 falló y las siguientes no se ejecutaron.")
                             .arg(hechas)
                             .arg(hechas + 1);
}
