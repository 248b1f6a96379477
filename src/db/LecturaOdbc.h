// A SQL Server result read through the ODBC API itself, in rowsets of bound column arrays
// (SQLBindCol with SQL_ATTR_ROW_ARRAY_SIZE) straight into a row sink: no call per cell and no
// value object per cell. It reads the statement Qt's driver executed, on its handle; the calls
// are taken from the driver manager that driver loaded (see MotorOdbc).
#pragma once

#include <QSqlError>

class QSqlQuery;
class ReceptorFilas;

namespace LecturaOdbc {

enum class Resultado { NoEnlazable, Leida, Fallida };
// Reads every row of the executed statement into `receptor` and completes it. NoEnlazable,
// touching nothing, when a column cannot be bound (only whole numbers, reals, dates and times,
// and texts of a known width up to 8000 characters can): the caller reads it through Qt's
// driver. Fallida with the driver's error in `falla` when a fetch failed; a text longer than
// its column's declared width raises ErrorBaseDatos. After a failure the sink holds rows the
// caller must discard.
Resultado Lee(QSqlQuery& consulta, ReceptorFilas& receptor, QSqlError& falla);

} // namespace LecturaOdbc
