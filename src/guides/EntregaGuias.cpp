// Guide console hand-off to the entry forms.
#include "guides/EntregaGuias.h"

#include "common/Mensajes.h"
#include "common/Ventanas.h"
#include "guides/ConsultaGuias.h"
#include "guides/TfEspecie.h"
#include "guides/TfMueveA.h"
#include "guides/TfMueveB.h"
#include "guides/TfMueveC.h"
#include "sesion/Globales.h"

#include <memory>

namespace {

// Shows a form of one kind, one at a time, and releases it when it closes.
template <class Forma, class Prepara>
void Muestra(QPointer<Forma>& unica, TfMueveC& consola, Prepara prepara) {
    // The form is owned by this unique_ptr, so it is destroyed when Muestra returns after the
    // modal call; unica is a QPointer, which Qt resets to null on that destruction, so the global
    // never points at a deleted form. prepara runs before the form is shown.
    auto forma = std::make_unique<Forma>(&consola, &consola);
    unica = forma.get();
    prepara(*forma);
    Ventanas::MuestraModal(*forma);
}

// The console's current guide, read whole by its key; false (and nothing shown) without one.
bool GuiaActual(TfMueveC& consola, DatosGuia& guia) {
    // A null NroGuia means the console has no current row; otherwise the guide is read by its
    // number together with its origin district.
    const QVariant nro = consola.Actual(QStringLiteral("NroGuia"));
    if (nro.isNull())
        return false;
    return LeeGuia(std::int32_t(nro.toInt()),
                   consola.Actual(QStringLiteral("Ori_IdDistrital")).toString(), guia);
}

const QString kOtraDistrital = QString::fromUtf8(
    "Ud. no puede efectuar esta operación porque el registro es de otra distrital !");

} // namespace

void CreaGMA(TfMueveC& consola) {
    // Cleared first so that the switch below sees only a species chosen in this call's picker.
    EspecieMovilizar.clear();
    {
        // Scoped so the picker is destroyed before any entry form opens.
        TfEspecie especie(&consola);
        Ventanas::MuestraModal(especie);
    }
    const QString codigo = EspecieMovilizar;
    switch (FormaParaEspecie(codigo)) {
    case FormaDeEspecie::Bovina:
        Muestra(fMueveA, consola, [&](TfMueveA& f) { f.AbreNueva(codigo); });
        break;
    case FormaDeEspecie::Otras:
        Muestra(fMueveB, consola, [&](TfMueveB& f) { f.AbreNueva(codigo); });
        break;
    case FormaDeEspecie::Ninguna:
        break; // the picker was cancelled
    }
}

void EditaGMA(TfMueveC& consola) {
    // The check uses the console row's official and district before the guide is read; a non-empty
    // result is the refusal text and stops here.
    const QString falla =
        VerificaPropiedad(consola.Actual(QStringLiteral("Autoriza_Funcionario")).toString(),
                          consola.Actual(QStringLiteral("Ori_IdDistrital")).toString());
    if (!falla.isEmpty()) {
        MuestraError(falla);
        return;
    }
    DatosGuia guia;
    if (!GuiaActual(consola, guia))
        return;
    switch (FormaParaEspecie(guia.especie)) {
    case FormaDeEspecie::Bovina:
        Muestra(fMueveA, consola, [&](TfMueveA& f) { f.AbreEdicion(guia); });
        break;
    case FormaDeEspecie::Otras:
        Muestra(fMueveB, consola, [&](TfMueveB& f) { f.AbreEdicion(guia); });
        break;
    case FormaDeEspecie::Ninguna:
        break;
    }
}

void DuplicaGMA(TfMueveC& consola) {
    // Any official of the district may duplicate a guide of the district.
    if (consola.Actual(QStringLiteral("Ori_IdDistrital")).toString() != IdDistrital) {
        MuestraError(kOtraDistrital);
        return;
    }
    DatosGuia guia;
    if (!GuiaActual(consola, guia))
        return;
    // Only the codes BOV and SUI open a form here; any other species opens nothing, while editing
    // chooses by FormaParaEspecie.
    if (guia.especie == QLatin1String("BOV"))
        Muestra(fMueveA, consola, [&](TfMueveA& f) { f.AbreDuplicado(guia); });
    else if (guia.especie == QLatin1String("SUI"))
        Muestra(fMueveB, consola, [&](TfMueveB& f) { f.AbreDuplicado(guia); });
}
