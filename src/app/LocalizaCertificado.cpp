// Certificate lookup.
#include "app/LocalizaCertificado.h"

#include "app/Aperturas.h"
#include "common/Mensajes.h"
#include "db/Consulta.h"
#include "sesion/Globales.h"

namespace {

// Asks whether to add the missing certificate; true on OK.
bool OfreceAlta() {
    // Mensajes::Pregunta shows the question with the given title and icon. Both lookups call this
    // only when their query found no row, and on a true answer they open the matching creation
    // window.
    return Mensajes::Pregunta(
        QString::fromUtf8("Certificado inexistente !\nDesea agregar un nuevo certificado con ese "
                          "número ?"),
        QString::fromUtf8("Resultado de la búsqueda"), Mensajes::Icono::Alto);
}

// Binds :ElCer and :ElCic, the placeholders in both queries' WHERE clauses, from the certificate
// number and cycle that TfLocaliza stores in the globals.
void FijaClave(Consulta& q) {
    q.Entero(QStringLiteral("ElCer"), CertificadoLocalizado);
    q.Texto(QStringLiteral("ElCic"), CicloLocalizado, 3);
}

} // namespace

// Looks the certificate up in the Vacunaciones table for the chosen cycle. It shows the number,
// farm, owner, district with province, the sum of the eight cattle categories and who last changed
// the row. When no row is found, it offers AbreAltaCertificadoLegado.
void BuscaCertificado() {
    // The inner join keeps only rows whose province and district pair exists in Provincias. ISNULL
    // turns a missing maternal surname into an empty text, so that surname alone does not null the
    // whole name.
    Consulta qBuscan(
        {QStringLiteral(
             "SELECT V.CertificadoNro, V.NombreCabana, V.IdDistrital, P.NombreProvincia,"),
         QStringLiteral(
             "       (V.Paterno+' '+ISNULL(V.Materno,'')+' '+V.Nombres) AS NombreGanadero,"),
         QStringLiteral("       (V.Terneros + V.Vaquillas + V.Torillos + V.Novillos + V.Vacas +"),
         QStringLiteral("        V.Toros + V.Bueyes + V.Bufalos) AS Total,"),
         QStringLiteral("        ModificadoPor"), QStringLiteral("FROM Vacunaciones V"),
         QStringLiteral("JOIN Provincias P ON(P.Idprovincia=V.IdProvincia AND "
                        "P.IdDistrital=V.IdDistrital)"),
         QStringLiteral("WHERE CertificadoNro = :ElCer"), QStringLiteral("AND IdCiclo = :ElCic")});
    FijaClave(qBuscan);
    qBuscan.Abre();
    if (!qBuscan.Vacia()) {
        // Reads one result column as text by its Latin-1 name, so each name must match a column or
        // alias of the SELECT.
        auto t = [&](const char* campo) { return qBuscan.TextoCampo(QString::fromLatin1(campo)); };
        MuestraInformacion(
            QStringLiteral("Certificado Nro: ") + t("CertificadoNro") +
            QStringLiteral("\nPredio: ") + t("NombreCabana") + QStringLiteral("\nDe: ") +
            t("NombreGanadero") + QStringLiteral("\nEn: ") + t("IdDistrital") +
            QStringLiteral(" - ") + t("NombreProvincia") + QStringLiteral("\nReses vacunadas: ") +
            t("Total") + QStringLiteral("\n\nRegistro modificado por: ") + t("ModificadoPor"));
    } else if (OfreceAlta()) {
        AbreAltaCertificadoLegado(CicloLocalizado, CertificadoLocalizado);
    }
    qBuscan.Cierra();
}

// Same lookup against the Ciclos table, whose columns carry Predio_ and Prop_ prefixes, with no
// head count. A missing row is offered to AbreAltaCertificadoVigente.
void BuscaCertificado_New() {
    Consulta qBuscan_New(
        {QStringLiteral("SELECT C.CertificadoNro, C.Predio_Cabana, C.Predio_IdDistrital, "
                        "P.NombreProvincia,"),
         QStringLiteral("       (C.Prop_Paterno+' '+ISNULL(C.Prop_Materno,'')+' '+C.Prop_Nombres) "
                        "AS NombreGanadero,"),
         QStringLiteral("        Registro_Por"), QStringLiteral("FROM Ciclos C"),
         QStringLiteral("JOIN Provincias P ON(P.Idprovincia=C.Predio_IdProvincia AND "
                        "P.IdDistrital=C.Predio_IdDistrital)"),
         QStringLiteral("WHERE CertificadoNro = :ElCer"), QStringLiteral("AND IdCiclo = :ElCic")});
    FijaClave(qBuscan_New);
    qBuscan_New.Abre();
    if (!qBuscan_New.Vacia()) {
        auto t = [&](const char* campo) {
            return qBuscan_New.TextoCampo(QString::fromLatin1(campo));
        };
        MuestraInformacion(QStringLiteral("Certificado Nro: ") + t("CertificadoNro") +
                           QStringLiteral("\nPredio: ") + t("Predio_Cabana") +
                           QStringLiteral("\nDe: ") + t("NombreGanadero") +
                           QStringLiteral("\nEn: ") + t("Predio_IdDistrital") +
                           QStringLiteral(" - ") + t("NombreProvincia") +
                           QStringLiteral("\nRegistrado por: ") + t("Registro_Por"));
    } else if (OfreceAlta()) {
        AbreAltaCertificadoVigente(CicloLocalizado, CertificadoLocalizado);
    }
    qBuscan_New.Cierra();
}
