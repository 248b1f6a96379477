// A SQL Server result read through the ODBC API itself, in rowsets of bound column arrays
// (SQLBindCol with SQL_ATTR_ROW_ARRAY_SIZE) straight into a row sink: no call per cell and no
// value object per cell. It reads the statement Qt's driver executed, on its handle; the calls
// are taken from the driver manager that driver loaded (see MotorOdbc).
#pragma once

#include <QSqlError>
#include <cstdint>
#include <memory>

class QSqlQuery;
class ReceptorFilas;

namespace LecturaOdbc {

class LectorEnlazado {
public:
    // Binds the executed statement's columns and declares them to `receptor`; null, touching
    // nothing, when a column cannot be read this way (whole numbers, reals, dates and times,
    // and texts can; a text wider than 8000 characters is read by pieces, one row at a time):
    // the caller reads it through Qt's driver. The statement goes back to Qt's driver when the
    // reader ends.
    static std::unique_ptr<LectorEnlazado> Para(QSqlQuery& consulta, ReceptorFilas& receptor);
    ~LectorEnlazado();

    enum class Paso { Sigue, Fin, Falla };
    // Reads whole rowsets into the sink until at least `filas` more rows have been read (Sigue)
    // or the result ends (Fin; the sink is not completed here). Falla with the driver's error
    // in Falla() when a fetch failed; a text longer than its column's declared width raises
    // ErrorBaseDatos. After a failure the sink holds rows the caller must discard.
    Paso Lee(std::int64_t filas);
    const QSqlError& Falla() const;

    struct Estado; // the read's columns and buffers, known to its file only

private:
    explicit LectorEnlazado(std::unique_ptr<Estado> estado);
    std::unique_ptr<Estado> e_;
};

} // namespace LecturaOdbc
