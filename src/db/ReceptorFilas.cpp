// Reading a driver's result into a row sink.
#include "db/ReceptorFilas.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <limits>

// Field names are read from the record before any row. Inicia gets an empty type list, so each
// field's type comes from the FijaTipo calls below or, failing those, from the values.
void IniciaResultado(QSqlQuery& consulta, ReceptorFilas& receptor) {
    const QSqlRecord registro = consulta.record();
    QStringList nombres;
    for (int i = 0; i < registro.count(); ++i)
        nombres << registro.fieldName(i);
    receptor.Inicia(nombres, {});
    // Declared types that say something fix the field's kind; text is decided by the values.
    for (int i = 0; i < registro.count(); ++i) {
        // For example, a column Qt reports as Short becomes Entero. A QString column falls to
        // default and gets no FijaTipo call, so the sink decides its kind from the values.
        switch (registro.field(i).metaType().id()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UInt:
            receptor.FijaTipo(i, TipoCampo::Entero);
            break;
        case QMetaType::Double:
            receptor.FijaTipo(i, TipoCampo::Real);
            break;
        case QMetaType::Bool:
            receptor.FijaTipo(i, TipoCampo::Logico);
            break;
        case QMetaType::QDate:
        case QMetaType::QDateTime:
            receptor.FijaTipo(i, TipoCampo::Fecha);
            break;
        default:
            break;
        }
    }
}

// Returns true only when all `filas` rows were read, meaning more may follow. Each row's values go
// in field order from 0, so a sink that starts a row at field 0 gets one row per pass.
bool LeeFilasDe(QSqlQuery& consulta, ReceptorFilas& receptor, std::int64_t filas) {
    const int campos = consulta.record().count();
    for (std::int64_t hechas = 0; hechas < filas; ++hechas) {
        if (!consulta.next())
            return false;
        for (int i = 0; i < campos; ++i)
            receptor.AgregaValor(i, consulta.value(i));
    }
    return true;
}

bool LeeResultado(QSqlQuery& consulta, ReceptorFilas& receptor) {
    IniciaResultado(consulta, receptor);
    // With a limit of the largest int64, one call reads everything. The loop stops on false, which
    // the check below splits into end or failure.
    while (LeeFilasDe(consulta, receptor, std::numeric_limits<std::int64_t>::max())) {
    }
    if (consulta.lastError().isValid())
        return false;
    // The statement is finished before Completa. On the failure path above, neither finish nor
    // Completa runs.
    consulta.finish();
    receptor.Completa();
    return true;
}
