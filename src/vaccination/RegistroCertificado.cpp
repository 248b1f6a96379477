// Certificate rows: read from the console, bound to the save statements.
#include "vaccination/RegistroCertificado.h"

#include "common/Vocabulario.h"
#include "db/Consulta.h"
#include "vaccination/ConsolaDeCertificados.h"

#include <functional>

namespace {

// Wraps an ASCII literal, such as a parameter or column name, as a QString.
QString P(const char* nombre) {
    return QLatin1String(nombre);
}

// A date the form left empty is a NULL DATETIME.
QVariant Fecha(const QDateTime& f) {
    // An invalid date becomes a null QVariant that still carries the QDateTime type, so the bound
    // parameter keeps its type while being NULL.
    return f.isValid() ? QVariant(f) : QVariant(QMetaType::fromType<QDateTime>());
}

// For example, Cantidad(12) binds 12, while an empty Cantidad binds a typed NULL int. This is used
// only for the Ciclos animal counts.
QVariant Numero(const Cantidad& c) {
    return c ? QVariant(int(*c)) : QVariant(QMetaType::fromType<int>());
}

// How the console's row reads: a text (NULL is empty), a date (NULL is none), a count.
struct Fila {
    // This holds a reference to the console, so a Fila must not outlive it. Every read goes
    // through Actual on the current row.
    const ConsolaDeCertificados& consola;
    QVariant Valor(const char* campo) const { return consola.Actual(P(campo)); }
    QVariant Valor(const QString& campo) const { return consola.Actual(campo); }
    QString Texto(const char* campo) const { return Valor(campo).toString(); }
    // A NULL column reads as an invalid QDateTime, which Fecha above turns back into NULL when
    // saving, so an untouched empty date stays NULL.
    QDateTime Fecha(const char* campo) const {
        const QVariant v = Valor(campo);
        return v.isNull() ? QDateTime() : v.toDateTime();
    }
    // This is a template so the column name can be either a literal from kAnimales or a QString
    // from Vocabulario.
    template <typename C> Cantidad Numero(const C& campo) const {
        const QVariant v = Valor(campo);
        return v.isNull() ? Cantidad() : Cantidad(v.toInt());
    }
    // A NULL column reads as 0 through toInt, so it counts as unmarked.
    bool Marca(const char* campo) const { return Valor(campo).toInt() != 0; }
};

// These are the group suffixes of the aBov/aBub parameters, in the same order as the bovinos and
// bubalinos arrays (1M, 1H, ... 4H).
const char* const kGrupos[] = {"1m", "1h", "2m", "2h", "3m", "3h", "4m", "4h"};
// These are the Vacunaciones column names, and the parameter names below follow the same index
// order. Index i of `animales` is read from kAnimales[i] and written to kParametrosAnimales[i].
const char* const kAnimales[] = {"Terneros", "Vaquillas", "Torillos", "Novillos",
                                 "Vacas",    "Toros",     "Bueyes",   "Bufalos"};
const char* const kParametrosAnimales[] = {"gTerne", "gVaqui", "gToril", "gNovil",
                                           "gVacas", "gToros", "gBueye", "gBufal"};

// The values the insert and the update of a Ciclos row share.
void FijaParametros(Consulta& q, const DatosCertificado& c) {
    q.Texto(P("pCiclo"), c.ciclo, 3);
    q.Entero(P("pCerti"), c.numero);
    q.Texto(P("pCaban"), c.predio, 50);
    q.Texto(P("pCatas"), c.codigo, 20);
    q.Texto(P("pDistr"), c.distrital, 3);
    q.Texto(P("pProvi"), c.provincia, 2);
    q.Texto(P("pMunic"), c.municipio, 2);
    q.Texto(P("pLocal"), c.localidad, 25);
    q.Texto(P("dProve"), c.proveedor, 30);
    q.EnteroCorto(P("dDosis"), c.dosis);
    q.Texto(P("dLabor"), c.laboratorio, 30);
    q.Texto(P("dSerie"), c.serie, 15);
    q.Texto(P("dParti"), c.partida, 10);
    q.Texto(P("dProce"), c.procedencia, 20);
    q.Texto(P("dExpir"), c.expiracion, 10);
    q.FechaHora(P("dCompr"), Fecha(c.fechaCompra));
    q.FechaHora(P("vFecVa"), Fecha(c.fechaVacuna));
    q.FechaHora(P("vFecCe"), Fecha(c.fechaCertifica));
    q.Bit(P("vCiclo"), c.tipoCiclo);
    q.Bit(P("vAsist"), c.asistida);
    q.Bit(P("vFisca"), c.fiscalizada);
    q.Bit(P("vCompu"), c.compulsiva);
    q.Texto(P("vRespo"), c.responsable, 50);
    // Each group binds its bovine and bubaline count together. For i = 0 the names are aBov1m and
    // aBub1m, and an empty count binds NULL.
    for (size_t i = 0; i < 8; ++i) {
        q.EnteroCorto(QStringLiteral("aBov") + P(kGrupos[i]), Numero(c.bovinos[i]));
        q.EnteroCorto(QStringLiteral("aBub") + P(kGrupos[i]), Numero(c.bubalinos[i]));
    }
    q.Texto(P("rCarne"), c.carnet, 15);
    q.Texto(P("rPater"), c.paterno, 25);
    q.Texto(P("rMater"), c.materno, 25);
    q.Texto(P("rNombr"), c.nombres, 25);
    q.Texto(P("rRespo"), c.responsableUnidad, 50);
    q.Texto(P("rReNom"), c.compradorNombre, 50);
    q.Texto(P("rReDir"), c.compradorDireccion, 50);
    q.Texto(P("yDueno"), c.registroPor, 15);
    q.FechaHora(P("yActua"), Fecha(c.registroFecha));
    q.Texto(P("nAV"), c.actaVacunacion, 50);
}

// The values the insert and the update of a Vacunaciones row share; empty numbers are 0.
void FijaParametros(Consulta& q, const DatosCertificadoLegado& c) {
    q.Texto(P("gCiclo"), c.ciclo, 3);
    q.Entero(P("gCerti"), c.numero);
    q.Texto(P("gCaban"), c.predio, 50);
    q.Texto(P("gCatas"), c.catastro, 20);
    q.Texto(P("gDistr"), c.distrital, 3);
    q.Texto(P("gProvi"), c.provincia, 2);
    q.Texto(P("gMunic"), c.municipio, 2);
    q.Texto(P("gLocal"), c.localidad, 25);
    q.Texto(P("gLatit"), c.latitud, 9);
    q.Texto(P("gLongi"), c.longitud, 9);
    q.Texto(P("gProve"), c.proveedor, 3);
    q.Texto(P("gVacun"), c.vacunador, 12);
    // An empty dose count is written as 0 here, while the Ciclos insert and update bind `dosis` as
    // a plain integer.
    q.Entero(P("gDosis"), c.dosis.value_or(0));
    q.Texto(P("gLabor"), c.laboratorio, 30);
    q.Texto(P("gSerie"), c.serie, 15);
    q.Texto(P("gParti"), c.partida, 10);
    q.Texto(P("gProce"), c.procedencia, 20);
    q.Texto(P("gExpir"), c.expiracion, 10);
    q.FechaHora(P("gFecVa"), Fecha(c.fechaVacuna));
    q.FechaHora(P("gFecCe"), Fecha(c.fechaCertifica));
    for (size_t i = 0; i < 8; ++i)
        q.EnteroCorto(P(kParametrosAnimales[i]), c.animales[i].value_or(0));
    q.Texto(P("gIdPro"), c.carnet, 12);
    q.Texto(P("gPater"), c.paterno, 70);
    q.Texto(P("gMater"), c.materno, 25);
    q.Texto(P("gNombr"), c.nombres, 25);
}

// One save statement, sent once: its text, the certificate's values and what only that
// statement binds.
template <class Datos>
void Graba(const QString& texto, const Datos& c, Conexion* conexion,
           const std::function<void(Consulta&)>& agrega) {
    // The order is: the statement text split into lines, then the values both statements share,
    // then the values only this statement binds, then a single execution. Errors from Ejecuta go
    // to the caller.
    Consulta q(conexion);
    q.FijaSql(texto.split(QLatin1Char('\n')));
    FijaParametros(q, c);
    agrega(q);
    q.Ejecuta();
}

// The key an update's WHERE names, under the statement's own parameter names.
void FijaClave(Consulta& q, const char* ciclo, const char* numero, const ClaveCertificado& k) {
    // Each table's update uses its own parameter names for the old key, so the caller passes them
    // in.
    q.Texto(P(ciclo), k.ciclo, 3);
    q.Entero(P(numero), k.numero);
}

} // namespace

// CertificadoNro and Dosis_Cantidad are read with toInt, so NULL becomes 0. Text columns read as
// empty when NULL.
DatosCertificado CertificadoDeConsola(const ConsolaDeCertificados& consola) {
    const Fila f{consola};
    DatosCertificado c;
    c.ciclo = f.Texto("IdCiclo");
    c.numero = f.Valor("CertificadoNro").toInt();
    c.predio = f.Texto("Predio_Cabana");
    c.codigo = f.Texto("Predio_Codigo");
    c.distrital = f.Texto("Predio_IdDistrital");
    c.provincia = f.Texto("Predio_IdProvincia");
    c.municipio = f.Texto("Predio_IdMunicipio");
    c.localidad = f.Texto("Predio_Juridiccion");
    c.proveedor = f.Texto("Dosis_Proveedor");
    c.dosis = f.Valor("Dosis_Cantidad").toInt();
    c.laboratorio = f.Texto("Dosis_Laboratorio");
    c.serie = f.Texto("Dosis_Serie");
    c.partida = f.Texto("Dosis_Partida");
    c.procedencia = f.Texto("Dosis_Procedencia");
    c.expiracion = f.Texto("Dosis_Expiracion");
    c.fechaCompra = f.Fecha("Dosis_FechaCompra");
    c.compradorNombre = f.Texto("Comp_Nombre");
    c.compradorDireccion = f.Texto("Comp_Direccion");
    c.fechaVacuna = f.Fecha("Vacu_Fecha");
    c.fechaCertifica = f.Fecha("Vacu_Certifica");
    c.tipoCiclo = f.Marca("Vacu_Ciclo");
    c.asistida = f.Marca("Vacu_Asistida");
    c.fiscalizada = f.Marca("Vacu_Fiscalizada");
    c.compulsiva = f.Marca("Vacu_Compulsiva");
    c.responsable = f.Texto("Vacu_Responsable");
    c.actaVacunacion = f.Texto("Nro_Acta_Vacunacion");
    // Both group lists are indexed from 0 to 7, so Vocabulario must return at least eight names
    // for each prefix.
    const QStringList bov = Vocabulario::ColumnasGrupoCertificado(QStringLiteral("BOV_Grupo_"));
    const QStringList bub = Vocabulario::ColumnasGrupoCertificado(QStringLiteral("BUB_Grupo_"));
    for (size_t i = 0; i < 8; ++i) {
        c.bovinos[i] = f.Numero(bov[qsizetype(i)]);
        c.bubalinos[i] = f.Numero(bub[qsizetype(i)]);
    }
    c.carnet = f.Texto("Prop_Carnet");
    c.paterno = f.Texto("Prop_Paterno");
    c.materno = f.Texto("Prop_Materno");
    c.nombres = f.Texto("Prop_Nombres");
    c.responsableUnidad = f.Texto("Prop_Responsable");
    c.registroPor = f.Texto("Registro_Por");
    c.registroFecha = f.Fecha("Registro_Fecha");
    return c;
}

DatosCertificadoLegado CertificadoLegadoDeConsola(const ConsolaDeCertificados& consola) {
    const Fila f{consola};
    DatosCertificadoLegado c;
    c.ciclo = f.Texto("IdCiclo");
    c.numero = f.Valor("CertificadoNro").toInt();
    c.predio = f.Texto("NombreCabana");
    c.catastro = f.Texto("CodigoCatastro");
    c.distrital = f.Texto("IdDistrital");
    c.provincia = f.Texto("IdProvincia");
    c.municipio = f.Texto("IdMunicipio");
    c.localidad = f.Texto("Localidad");
    c.latitud = f.Texto("Latitud");
    c.longitud = f.Texto("Longitud");
    c.proveedor = f.Texto("IdProveedor");
    c.vacunador = f.Texto("IdVacunador");
    // The legacy dose is read through Numero, so NULL stays empty here even though saving writes
    // it as 0.
    c.dosis = f.Numero("CantidadDosis");
    c.laboratorio = f.Texto("Laboratorio");
    c.serie = f.Texto("Serie");
    c.partida = f.Texto("Partida");
    c.procedencia = f.Texto("Procedencia");
    c.expiracion = f.Texto("Expiracion");
    c.fechaVacuna = f.Fecha("FechaVacunacion");
    c.fechaCertifica = f.Fecha("FechaCertificacion");
    for (size_t i = 0; i < 8; ++i)
        c.animales[i] = f.Numero(kAnimales[i]);
    c.carnet = f.Texto("IdPropietario");
    c.paterno = f.Texto("Paterno");
    c.materno = f.Texto("Materno");
    c.nombres = f.Texto("Nombres");
    return c;
}

void InsertaCertificado(const DatosCertificado& c, Conexion* conexion) {
    // An insert binds only the shared values.
    Graba(TextoInsercion(TablaCertificado::Ciclos), c, conexion, [](Consulta&) {});
}

void EditaCertificado(const DatosCertificado& c, const ClaveCertificado& anterior,
                      Conexion* conexion) {
    // The old key is bound under ElCiclo and ElCerti, apart from the new pCiclo and pCerti. This
    // lets the update find the row even when the edit changes its cycle or number.
    Graba(TextoEdicion(TablaCertificado::Ciclos), c, conexion,
          [&](Consulta& q) { FijaClave(q, "ElCiclo", "ElCerti", anterior); });
}

void InsertaCertificado(const DatosCertificadoLegado& c, Conexion* conexion) {
    // The legacy insert also binds gPadro, always as a NULL text value.
    Graba(TextoInsercion(TablaCertificado::Vacunaciones), c, conexion, [](Consulta& q) {
        q.Nulo(P("gPadro"), TipoParametro::Texto); // the register number: NULL
    });
}

void EditaCertificado(const DatosCertificadoLegado& c, const ClaveCertificado& anterior,
                      Conexion* conexion) {
    // In the legacy update the old key goes under ElCic and Elcer, names that differ from the
    // Ciclos update.
    Graba(TextoEdicion(TablaCertificado::Vacunaciones), c, conexion,
          [&](Consulta& q) { FijaClave(q, "ElCic", "Elcer", anterior); });
}
