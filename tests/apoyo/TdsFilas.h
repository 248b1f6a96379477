// Test equipment: a result's columns and rows as the TDS test server sends them, taken from
// the statement it ran on the embedded database.
#pragma once

#include "apoyo/TdsProtocolo.h"

#include <QVariant>
#include <vector>

struct sqlite3_stmt;

namespace Tds {

// A column's wire type from the schema's declaration, and for a text its declared width in
// bytes on the wire (0: none declared); false for an expression, decided by its values.
bool TipoDeclarado(const char* declaracion, TipoColumna& tipo, int& ancho);
// An expression's wire type from its value in the current row; false while it is NULL.
bool TipoPorValor(sqlite3_stmt* st, int c, TipoColumna& tipo, int& escala);
// A value of the current row as a QVariant (qint64, double, QString; NULL invalid).
QVariant ValorSqlite(sqlite3_stmt* st, int c);
// The value as its column's type carries it (a date's stored text as a QDateTime).
QVariant Ajusta(TipoColumna tipo, const QVariant& v);
// The current row written straight from SQLite's values into its ROW token's body: whole
// numbers, reals, stored date texts and texts are encoded without a value object, as a real
// server answers from its pages; anything else goes through Valor.
void FilaSqlite(Escritor& e, sqlite3_stmt* st, const std::vector<TipoColumna>& tipos,
                const std::vector<int>& escalas);

} // namespace Tds
