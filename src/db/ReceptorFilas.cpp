// Reading a driver's result into a row sink.
#include "db/ReceptorFilas.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

bool LeeResultado(QSqlQuery& consulta, ReceptorFilas& receptor) {
    const QSqlRecord registro = consulta.record();
    QStringList nombres;
    for (int i = 0; i < registro.count(); ++i)
        nombres << registro.fieldName(i);
    receptor.Inicia(nombres, {});
    // Declared types that say something fix the field's kind; text is decided by the values.
    for (int i = 0; i < registro.count(); ++i) {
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
    while (consulta.next())
        for (int i = 0; i < registro.count(); ++i)
            receptor.AgregaValor(i, consulta.value(i));
    if (consulta.lastError().isValid())
        return false;
    consulta.finish();
    receptor.Completa();
    return true;
}
