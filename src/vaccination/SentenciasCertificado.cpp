// The four save statements of a vaccination certificate, kept exactly as the registry writes
// them (line breaks, blank lines, alignment and the column spellings included): other modules of
// the family and the server's traces compare them as text.
#include "vaccination/RegistroCertificado.h"

namespace {

// The insert of a certificate of cycle 21 on.
const char* const kInsercionCiclos = R"sql(INSERT INTO Ciclos VALUES
(
:pCiclo,
:pCerti,
:pCaban,
:pCatas,
NULL,
NULL,
:pDistr,
:pProvi,
:pMunic,
:pLocal,
:dProve,
:dDosis,
:dLabor,
:dSerie,
:dParti,
:dProce,
:dExpir,
:dCompr,
:vFecVa,
:vFecCe,
:vCiclo,
:vAsist,
:vFisca,
:vCompu,
:vRespo,
:aBov1m,
:aBov1h,
:aBov2m,
:aBov2h,
:aBov3m,
:aBov3h,
:aBov4m,
:aBov4h,
:aBub1m,
:aBub1h,
:aBub2m,
:aBub2h,
:aBub3m,
:aBub3h,
:aBub4m,
:aBub4h,
:rCarne,
:rPater,
:rMater,
:rNombr,
:rRespo,
:rReNom,
:rReDir,
:yDueno,
:yActua,
:nAV,
0
))sql";

// The insert of a legacy certificate: the server stamps who and when.
const char* const kInsercionVacunaciones = R"sql(INSERT INTO Vacunaciones
VALUES (
:gCiclo,
:gCerti,
:gCaban,
:gPadro,
:gCatas,
:gDistr,
:gProvi,
:gMunic,
:gLocal,
:gLatit,
:gLongi,
:gProve,
:gVacun,
:gDosis,
:gLabor,
:gSerie,
:gParti,
:gProce,
:gExpir,
:gFecVa,
:gFecCe,
:gTerne,
:gVaqui,
:gToril,
:gNovil,
:gVacas,
:gToros,
:gBueye,
:gBufal,
:gIdPro,
:gPater,
:gMater,
:gNombr,
SUSER_SNAME(),
GETDATE()
))sql";

// The update of a certificate of cycle 21 on, under its old key.
const char* const kEdicionCiclos = R"sql(UPDATE Ciclos SET

IdCiclo            = :pCiclo,
CertificadoNro     = :pCerti,
Predio_Cabana      = :pCaban,
Predio_Codigo      = :pCatas,
Predio_IdDistrital = :pDistr,
Predio_IdProvincia = :pProvi,
Predio_IdMunicipio = :pMunic,
Predio_juridiccion = :pLocal,

Dosis_Proveedor   = :dProve,
Dosis_cantidad    = :dDosis,
Dosis_Laboratorio = :dLabor,
Dosis_Serie       = :dSerie,
Dosis_Partida     = :dParti,
Dosis_Procedencia = :dProce,
Dosis_Expiracion  = :dExpir,
Dosis_FechaCompra = :dCompr,

Vacu_Fecha       = :vFecVa,
Vacu_Certifica   = :vFecCe,
Vacu_Ciclo       = :vCiclo,
Vacu_Asistida    = :vAsist,
Vacu_Fiscalizada = :vFisca,
Vacu_Compulsiva  = :vCompu,
Vacu_Responsable = :vRespo,

BOV_Grupo_1M = :aBov1m,
BOV_Grupo_1H = :aBov1h,
BOV_Grupo_2M = :aBov2m,
BOV_Grupo_2H = :aBov2h,
BOV_Grupo_3M = :aBov3m,
BOV_Grupo_3H = :aBov3h,
BOV_Grupo_4M = :aBov4m,
BOV_Grupo_4H = :aBov4h,

BUB_Grupo_1M = :aBub1m,
BUB_Grupo_1H = :aBub1h,
BUB_Grupo_2M = :aBub2m,
BUB_Grupo_2H = :aBub2h,
BUB_Grupo_3M = :aBub3m,
BUB_Grupo_3H = :aBub3h,
BUB_Grupo_4M = :aBub4m,
BUB_Grupo_4H = :aBub4h,

Prop_Carnet      = :rCarne,
Prop_Paterno    = :rPater,
Prop_Materno     = :rMater,
Prop_Nombres     = :rNombr,
Prop_Responsable = :rRespo,
Comp_Nombre    = :rReNom,
Comp_Direccion = :rReDir,

Registro_Por = :yDueno,
Registro_Fecha = :yActua,
Nro_Acta_Vacunacion=:nAV,
Registro_Sincronizado   = 0
WHERE IdCiclo      = :ElCiclo
AND CertificadoNro = :ElCerti)sql";

// The update of a legacy certificate, under its old key; the server stamps who and when.
const char* const kEdicionVacunaciones = R"sql(UPDATE Vacunaciones
SET
IdCiclo            = :gCiclo,
CertificadoNro     = :gCerti,
NombreCabana       = :gCaban,
CodigoCatastro     = :gCatas,
IdDistrital        = :gDistr,
IdProvincia        = :gProvi,
IdMunicipio        = :gMunic,
Localidad          = :gLocal,
Latitud            = :gLatit,
Longitud           = :gLongi,
IdProveedor        = :gProve,
IdVacunador        = :gVacun,
CantidadDosis      = :gDosis,
Laboratorio        = :gLabor,
Serie              = :gSerie,
Partida            = :gParti,
Procedencia        = :gProce,
Expiracion         = :gExpir,
FechaVacunacion    = :gFecVa,
FechaCertificacion = :gFecCe,
Terneros           = :gTerne,
Vaquillas          = :gVaqui,
Torillos           = :gToril,
Novillos           = :gNovil,
Vacas              = :gVacas,
Toros              = :gToros,
Bueyes             = :gBueye,
Bufalos            = :gBufal,
IdPropietario      = :gIdPro,
Paterno            = :gPater,
Materno            = :gMater,
Nombres            = :gNombr,
ModificadoPor      = SUSER_SNAME(),
FechaModificacion  = GETDATE()
WHERE IdCiclo      = :ElCic
AND CertificadoNro = :Elcer)sql";

} // namespace

QString TextoInsercion(TablaCertificado tabla) {
    return QString::fromLatin1(tabla == TablaCertificado::Ciclos ? kInsercionCiclos
                                                                 : kInsercionVacunaciones);
}

QString TextoEdicion(TablaCertificado tabla) {
    return QString::fromLatin1(tabla == TablaCertificado::Ciclos ? kEdicionCiclos
                                                                 : kEdicionVacunaciones);
}
