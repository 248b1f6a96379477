// The vaccination certificate as the entry forms write it: one row of Ciclos (cycles 21 on) or
// of Vacunaciones (the legacy table), read from the console's current row, inserted, or updated
// under the key the console showed. The forms only map their controls to these structs.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <optional>

class Conexion;
class ConsolaDeCertificados;

enum class TablaCertificado { Ciclos, Vacunaciones };

// A count or number the form may leave empty: stored NULL, shown empty.
using Cantidad = std::optional<std::int32_t>;

// A Ciclos row. Dates without a value (invalid) are stored NULL.
struct DatosCertificado {
    QString ciclo;
    std::int32_t numero = 0;
    // Establishment.
    QString predio;
    QString codigo;
    QString distrital;
    QString provincia;
    QString municipio;
    QString localidad;
    // Vaccine and its buyer.
    QString proveedor;
    std::int32_t dosis = 0;
    QString laboratorio;
    QString serie;
    QString partida;
    QString procedencia;
    QString expiracion;
    QDateTime fechaCompra;
    QString compradorNombre;
    QString compradorDireccion;
    // Certification.
    QDateTime fechaVacuna;
    QDateTime fechaCertifica;
    bool tipoCiclo = false;
    bool asistida = false;
    bool fiscalizada = false;
    bool compulsiva = false;
    QString responsable; // the vaccinating veterinarian
    QString actaVacunacion;
    // Animals by group, 1M, 1H, 2M, 2H, 3M, 3H, 4M, 4H.
    std::array<Cantidad, 8> bovinos;
    std::array<Cantidad, 8> bubalinos;
    // Owner.
    QString carnet;
    QString paterno;
    QString materno;
    QString nombres;
    QString responsableUnidad;
    // Who registered or last changed the row, and when.
    QString registroPor;
    QDateTime registroFecha;

    bool operator==(const DatosCertificado&) const = default;
};

// A Vacunaciones row, without the register number (always NULL from the form) and the server's
// stamp of who changed it and when.
struct DatosCertificadoLegado {
    QString ciclo;
    std::int32_t numero = 0;
    QString predio;
    QString catastro;
    QString distrital;
    QString provincia;
    QString municipio;
    QString localidad;
    QString latitud;
    QString longitud;
    QString proveedor; // IdVeterinaria of the supplier
    QString vacunador; // IdCarnet of the veterinarian
    Cantidad dosis;
    QString laboratorio;
    QString serie;
    QString partida;
    QString procedencia;
    QString expiracion;
    QDateTime fechaVacuna;
    QDateTime fechaCertifica;
    // Terneros, Vaquillas, Torillos, Novillos, Vacas, Toros, Bueyes, Bufalos.
    std::array<Cantidad, 8> animales;
    QString carnet;
    QString paterno;
    QString materno;
    QString nombres;

    bool operator==(const DatosCertificadoLegado&) const = default;
};

// The key a certificate was listed under, before the edit.
struct ClaveCertificado {
    QString ciclo;
    QVariant numero;
};

// The console's current row.
DatosCertificado CertificadoDeConsola(const ConsolaDeCertificados& consola);
DatosCertificadoLegado CertificadoLegadoDeConsola(const ConsolaDeCertificados& consola);

// The text of each table's insert and update, line by line as the registry writes them.
QString TextoInsercion(TablaCertificado tabla);
QString TextoEdicion(TablaCertificado tabla);

// The statements, sent once each; errors raise ErrorBaseDatos with the database's text.
// Every empty count of a legacy row is written as 0; a Ciclos row keeps it NULL.
void InsertaCertificado(const DatosCertificado& c, Conexion* conexion = nullptr);
void EditaCertificado(const DatosCertificado& c, const ClaveCertificado& anterior,
                      Conexion* conexion = nullptr);
void InsertaCertificado(const DatosCertificadoLegado& c, Conexion* conexion = nullptr);
void EditaCertificado(const DatosCertificadoLegado& c, const ClaveCertificado& anterior,
                      Conexion* conexion = nullptr);
