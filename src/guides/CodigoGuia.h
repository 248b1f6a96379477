// The signed code printed on a movement guide, and its check.
//
// The code holds the facts of the guide a forger would change, as one line of printable ASCII
// fields separated by "|", signed with the issuing office's Ed25519 key:
//
//   MGV1|DIS|NRO|AAAAMMDD|ESP|OCERT|OCIC|OPREDIO|ODIS|DCERT|DCIC|DPREDIO|DDIS|TOTAL|G|FUNC|FIRMA
//
//   DIS, NRO   the guide's key: issuing department and number
//   AAAAMMDD   the date of issue (Autoriza_Fecha)
//   ESP        the species code (BOV, BUB, POR, ...)
//   O..., D... origin and destination: certificate number, its cycle, premises, department
//   TOTAL      the animals of the guide; G the ten group counts 0M.0H.1M. ... .4H
//   FUNC       the official who issued it (Autoriza_Funcionario)
//   FIRMA      base64url (no padding) of the Ed25519 signature of every byte before it, the
//              last "|" included
//
// In a value, "%", "|" and every character outside printable ASCII are written as "%XX" per
// byte of their UTF-8 form, so a scanner that types what it reads loses nothing.
#pragma once

#include "guides/ImpresionGuia.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>

class Conexion;

// The guide's ten group counts (Grupo_0M ... Grupo_4H) by their suffix, in column order.
inline constexpr std::array<const char*, 10> kGruposGuia{"0M", "0H", "1M", "1H", "2M",
                                                         "2H", "3M", "3H", "4M", "4H"};

struct HechosGuia {
    QString distrital;
    int nroGuia = 0;
    QDate fecha;
    QString especie;
    QString oriCertificado, oriCiclo, oriPredio, oriDistrital;
    QString desCertificado, desCiclo, desPredio, desDistrital;
    int total = 0;
    std::array<int, 10> grupos{}; // in the order of kGruposGuia
    QString funcionario;

    bool operator==(const HechosGuia&) const = default;
};

// The facts of a guide's row (the console's or the table's).
HechosGuia HechosDeFila(const ValorGuia& v);

// The code's text of the facts without the signature (ending in "|"), and signed.
QString TextoSinFirma(const HechosGuia& h);
// Raises ErrorArchivo when the key cannot be read.
QString CodigoFirmado(const HechosGuia& h, const QByteArray& privadaPem);

// A key an office signs guides with: when `oficina` is set, it vouches only for guides of that
// department.
struct ClaveOficina {
    QString oficina;
    QString publica;
};
// "SCZ:base64, BEN:base64, base64": keys separated by commas, semicolons or blanks, each with
// its department before ":" or for any department.
QList<ClaveOficina> LeeClavesOficinas(const QString& texto);
// The keys this workstation trusts: those of the build (TARVELION_CLAVES_GUIA), those of
// [VERIFICACION] Claves= in Tarvelion.ini, and the public half of its own [IMPRESION] ClaveFirma.
QList<ClaveOficina> ClavesOficinas();
// The private key named by [IMPRESION] ClaveFirma= (a path, relative to the program's folder),
// empty when none is set. Raises ErrorArchivo when it is set but cannot be read.
QByteArray ClaveFirmaDelEquipo();

// The outcome of a check, from the worst to the best: a code that is no genuine guide; a
// genuine guide the registry now holds otherwise (changed after it was printed, deleted, or
// unknown to the database asked); a genuine guide not compared (no registry reachable); a
// genuine guide the registry holds as printed.
enum class EstadoGuia { NoAutentica, Modificada, Borrada, Desconocida, SinRegistro, Vigente };

struct VerificacionGuia {
    EstadoGuia estado = EstadoGuia::NoAutentica;
    QString titulo;          // the outcome in one sentence
    QString detalle;         // why, in plain words
    bool legible = false;    // the facts below were read from the code
    HechosGuia hechos;       // as the code states them
    QString oficina;         // the department of the key that verified it ("" for any)
    QStringList diferencias; // "Campo: impreso … / registro …" for a changed guide
};

// Checks a code's text against the keys and, with a connection, against the registry's guide.
// A registry that cannot be read leaves the outcome SinRegistro, saying why.
VerificacionGuia VerificaCodigo(const QString& texto, const QList<ClaveOficina>& claves,
                                Conexion* registro);
