// Where a result's rows go as they are read: the grid's column store, or any table of values
// that takes them. The database layer fills it and knows nothing of what shows it.
#pragma once

#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <string_view>
#include <vector>

class QSqlQuery;

enum class TipoCampo { Texto, Entero, Real, Fecha, Logico };

class ReceptorFilas {
public:
    virtual ~ReceptorFilas() = default;
    // The result's fields with their types; an empty `tipos` leaves every type to FijaTipo or,
    // failing that, to the values.
    virtual void Inicia(const QStringList& campos, const std::vector<TipoCampo>& tipos) = 0;
    // A field's type as the driver declares it.
    virtual void FijaTipo(int campo, TipoCampo tipo) = 0;
    virtual void AgregaNulo(int campo) = 0;
    virtual void AgregaTexto(int campo, std::string_view utf8) = 0;
    virtual void AgregaEntero(int campo, std::int64_t valor) = 0;
    virtual void AgregaReal(int campo, double valor) = 0;
    virtual void AgregaFechaMs(int campo, std::int64_t msDesde0001) = 0;
    // A value as a driver hands it, stored as its field's type says.
    virtual void AgregaValor(int campo, const QVariant& valor) = 0;
    // Every row is there, and is shown; or the read failed, and nothing is.
    virtual void Completa() = 0;
    virtual void Descarta() = 0;
};

// Declares an executed query's fields to `receptor`, with the types the driver gives.
void IniciaResultado(QSqlQuery& consulta, ReceptorFilas& receptor);
// Reads up to `filas` more rows of it into `receptor`; false when the rows have ended (or a
// fetch failed: the query's error says so).
bool LeeFilasDe(QSqlQuery& consulta, ReceptorFilas& receptor, std::int64_t filas);
// Reads the whole result of an executed query into `receptor`, the statement finished at once
// (SQLite blocks writers while a read is open); false when a fetch failed half-way: the query's
// error says why and nothing is completed.
bool LeeResultado(QSqlQuery& consulta, ReceptorFilas& receptor);
