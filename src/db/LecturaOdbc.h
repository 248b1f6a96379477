// A SQL Server result read through the ODBC API itself, in rowsets of bound column arrays
// (SQLBindCol with SQL_ATTR_ROW_ARRAY_SIZE) straight into a row sink: no call per cell and no
// value object per cell. It reads the statement Qt's driver executed, on its handle; the calls
// are taken from the driver manager that driver loaded (see MotorOdbc).
#pragma once

#include <QSqlError>
#include <optional>

class QSqlQuery;
class ReceptorFilas;

namespace LecturaOdbc {

// Whether every column of the executed statement can be bound (whole numbers, reals, dates and
// times, texts of a known width up to 4000 characters); otherwise the caller reads it through
// Qt's driver.
bool Enlazable(QSqlQuery& consulta);
// Reads every row into `receptor` and completes it; the driver's error when a fetch failed
// (the sink then holds no rows: Descarta is the caller's). A text longer than its column's
// declared width raises ErrorBaseDatos, also left to the caller to discard.
std::optional<QSqlError> Lee(QSqlQuery& consulta, ReceptorFilas& receptor);

} // namespace LecturaOdbc
