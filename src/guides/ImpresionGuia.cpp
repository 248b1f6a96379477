// Guide printing.
#include "guides/ImpresionGuia.h"

#include "common/Utilidades.h"
#include "common/Ventanas.h"
#include "common/Vocabulario.h"
#include "db/Consulta.h"
#include "db/Errores.h"
#include "guides/CodigoGuia.h"
#include "guides/TfGuiaR.h"
#include "guides/TfImprimir.h"
#include "print/CodigoQr.h"
#include "print/DestinoImpresion.h"
#include "sesion/Configuracion.h"
#include "sesion/Globales.h"
#include "sesion/TdmDatos.h"

#include <QApplication>
#include <QDateTime>
#include <memory>

namespace {

// Null gives an empty string; a date-time whose time is exactly 00:00:00 prints as dd/MM/yyyy, any
// other time adds HH:mm:ss; every other type uses QVariant::toString.
QString Texto(const ValorGuia& v, const char* campo) {
    const QVariant x = v(QString::fromLatin1(campo));
    if (x.isNull())
        return {};
    if (x.metaType().id() == QMetaType::QDateTime) {
        const QDateTime f = x.toDateTime();
        return f.time() == QTime(0, 0) ? f.toString(QStringLiteral("dd/MM/yyyy"))
                                       : f.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    return x.toString();
}

// A null or non-numeric value converts to 0, so a missing count adds nothing to sums and fails the
// positive checks.
qint64 Numero(const ValorGuia& v, const QString& campo) {
    return v(campo).toLongLong();
}

// Boxes on the paper are marked with an X; an empty text leaves the box blank.
QString Marca(bool si) {
    return si ? QStringLiteral("X") : QString();
}

void Fija(Informe& i, const char* etiqueta, const QString& texto) {
    i.Etiqueta(QString::fromLatin1(etiqueta)).texto = texto;
}

// Per-sex sums of a guide's group counts, with their combined total.
struct Totales {
    qint64 machos = 0, hembras = 0;
    qint64 Total() const { return machos + hembras; }
};

// Groups 0 to 4 for each sex, whatever the species: with Grupo_0M = 1, Grupo_1M = 3 and Grupo_4M =
// 2, machos is 6. The bovine lines print only groups 1 to 4, yet their totals still include group
// 0.
Totales SumaGrupos(const ValorGuia& v) {
    Totales t;
    for (int g = 0; g <= 4; ++g) {
        t.machos += Numero(v, QStringLiteral("Grupo_%1M").arg(g));
        t.hembras += Numero(v, QStringLiteral("Grupo_%1H").arg(g));
    }
    return t;
}

// "[1001  del 25 avo ciclo]" when the guide names an origin certificate.
QString ReferenciaCertificado(const ValorGuia& v) {
    // Empty when no origin certificate is stored, so the certificate line then carries only the
    // typed certificates; the cycle is added as stored, even if empty.
    const QString cert = Texto(v, "Ori_Certificado");
    if (cert.isEmpty())
        return {};
    return QStringLiteral("[") + cert + QStringLiteral(" ") + QStringLiteral(" del ") +
           Texto(v, "Ori_Ciclo") + QStringLiteral(" avo ciclo]");
}

// The authorisation is valid for seven days: the stored date plus 7, printed with the same
// midnight rule as Texto; no stored date gives an empty expiry.
QString Vence(const ValorGuia& v) {
    const QVariant f = v(QStringLiteral("Autoriza_Fecha"));
    if (f.isNull())
        return {};
    const QDateTime d = f.toDateTime().addDays(7);
    return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("dd/MM/yyyy"))
                                   : d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

} // namespace

// Districts are compared first, so a different district is InterDEPA even when province and
// municipality match; within one district a change of province or of municipality alone gives
// InterPROV; only when all three are equal is it IntraMUNI. Values are compared as printed text.
QString TipoMovimiento(const ValorGuia& v) {
    if (Texto(v, "Ori_IdDistrital") != Texto(v, "Des_IdDistrital"))
        return QStringLiteral("InterDEPA");
    if (Texto(v, "Ori_IdProvincia") != Texto(v, "Des_IdProvincia") ||
        Texto(v, "Ori_IdMunicipio") != Texto(v, "Des_IdMunicipio"))
        return QStringLiteral("InterPROV");
    return QStringLiteral("IntraMUNI");
}

VacunaOrigen LeeVacunaOrigen(const ValorGuia& v) {
    VacunaOrigen r;
    // Without both the cycle and the certificate no query runs and the default-built result is
    // returned.
    if (Texto(v, "Ori_Ciclo").isEmpty() || Texto(v, "Ori_Certificado").isEmpty())
        return r;
    Consulta qVacuna({QStringLiteral("SELECT Dosis_Laboratorio, Dosis_Serie, Dosis_Partida, "
                                     "Dosis_Procedencia, Dosis_Expiracion"),
                      QStringLiteral("FROM Ciclos"), QStringLiteral("WHERE IdCiclo = :Ciclito"),
                      QStringLiteral("AND CertificadoNro = :Certificadito")});
    qVacuna.Texto(QStringLiteral("Ciclito"), Texto(v, "Ori_Ciclo"), 3);
    // The certificate is stored as text and is bound as an integer after TextoAEntero.
    qVacuna.Entero(QStringLiteral("Certificadito"), TextoAEntero(Texto(v, "Ori_Certificado")));
    qVacuna.Abre();
    // leida records that the lookup ran; LlenaGuia fills the dose fields only when it is set.
    r.leida = true;
    r.laboratorio = qVacuna.TextoCampo(QStringLiteral("Dosis_Laboratorio"));
    r.partida = qVacuna.TextoCampo(QStringLiteral("Dosis_Partida"));
    r.procedencia = qVacuna.TextoCampo(QStringLiteral("Dosis_Procedencia"));
    r.expiracion = qVacuna.TextoCampo(QStringLiteral("Dosis_Expiracion"));
    return r;
}

void LlenaEtiquetasTotales(Informe& i, const ValorGuia& v) {
    const QString especie = Texto(v, "Especie");
    const Totales t = SumaGrupos(v);
    // Tested with Tiene first, so a species code with no qrl box on the layout marks nothing.
    if (i.Tiene(QStringLiteral("qrl") + especie))
        i.Etiqueta(QStringLiteral("qrl") + especie).texto = QStringLiteral("X");
    const Vocabulario::Especie* e = Vocabulario::BuscaEspecie(especie);
    // A species missing from the vocabulary is laid out as Otra.
    const auto clase = e ? e->clase : Vocabulario::ClaseEspecie::Otra;
    if (clase == Vocabulario::ClaseEspecie::Bovina) {
        // Bovine groups 1 to 4 go to the q labels, one per sex, then the per-sex totals.
        for (int g = 1; g <= 4; ++g)
            for (QChar s : {QLatin1Char('M'), QLatin1Char('H')})
                i.Etiqueta(QStringLiteral("qGrupo%1%2").arg(g).arg(s)).texto =
                    Texto(v, QStringLiteral("Grupo_%1%2").arg(g).arg(s).toLatin1().constData());
        Fija(i, "qGrupoTM", QString::number(t.machos));
        Fija(i, "qGrupoTH", QString::number(t.hembras));
    } else if (clase == Vocabulario::ClaseEspecie::Ave) {
        // Birds have a single group per sex on this layout, and one combined total.
        Fija(i, "aGrupo1M", Texto(v, "Grupo_1M"));
        Fija(i, "aGrupo1H", Texto(v, "Grupo_1H"));
        Fija(i, "aGrupoT", QString::number(t.Total()));
    } else {
        // Other species use groups 0 to 4 on the s labels.
        for (int g = 0; g <= 4; ++g)
            for (QChar s : {QLatin1Char('M'), QLatin1Char('H')})
                i.Etiqueta(QStringLiteral("sGrupo%1%2").arg(g).arg(s)).texto =
                    Texto(v, QStringLiteral("Grupo_%1%2").arg(g).arg(s).toLatin1().constData());
        Fija(i, "sGrupoTM", QString::number(t.machos));
        Fija(i, "sGrupoTH", QString::number(t.hembras));
    }
    // The amount in words is built from the combined total, the same figure the second layout
    // writes out.
    Fija(i, "qrlLiteral", CantidadEnLetras(1, double(t.Total())) + QStringLiteral(" ANIMALES(S)"));
}

// For the second layout the animals are written as text lines per sex rather than in boxes: each
// group with a count above zero gives one line of its count and its group text, and zero groups
// are left out. For bovines, Grupo_0M = 0, Grupo_1M = 3, Grupo_2M = 0 and Grupo_4M = 2 give two
// male lines, then Total Machos: 5.
void LlenaEtiquetasTotales2(Informe& i, const ValorGuia& v) {
    const QString especie = Texto(v, "Especie");
    const Totales t = SumaGrupos(v);
    const Vocabulario::Especie* e = Vocabulario::BuscaEspecie(especie);
    const auto clase = e ? e->clase : Vocabulario::ClaseEspecie::Otra;
    // An unknown species prints its stored code as its name.
    const QString nombre = e ? e->nombreImpreso : especie;
    QString machos, hembras;
    auto lineasGrupo = [&](int desde) {
        for (int g = desde; g <= 4; ++g) {
            const qint64 m = Numero(v, QStringLiteral("Grupo_%1M").arg(g));
            const qint64 h = Numero(v, QStringLiteral("Grupo_%1H").arg(g));
            if (m > 0)
                machos += QString::number(m) + Vocabulario::TextoGrupo(clase, g, QLatin1Char('M')) +
                          QLatin1Char('\n');
            if (h > 0)
                hembras += QString::number(h) +
                           Vocabulario::TextoGrupo(clase, g, QLatin1Char('H')) + QLatin1Char('\n');
        }
    };
    // Bovine lines start at group 1; their total lines end without a newline, while the
    // other-species ones end with one.
    if (clase == Vocabulario::ClaseEspecie::Bovina) {
        lineasGrupo(1);
        if (t.machos > 0)
            machos += QStringLiteral("Total Machos: ") + QString::number(t.machos);
        if (t.hembras > 0)
            hembras += QStringLiteral("Total Hembras: ") + QString::number(t.hembras);
    } else if (clase == Vocabulario::ClaseEspecie::Ave) {
        // Birds get only a per-sex count, which replaces rather than appends to the text.
        if (t.machos > 0)
            machos = QString::number(t.machos) + QStringLiteral(" Machos\n");
        if (t.hembras > 0)
            hembras = QString::number(t.hembras) + QStringLiteral(" Hembras\n");
    } else {
        lineasGrupo(0);
        if (t.machos > 0)
            machos +=
                QStringLiteral("Total Machos: ") + QString::number(t.machos) + QLatin1Char('\n');
        if (t.hembras > 0)
            hembras +=
                QStringLiteral("Total Hembras: ") + QString::number(t.hembras) + QLatin1Char('\n');
    }
    Fija(i, "qrlEspecie", Vocabulario::EncabezadoClase(clase) + nombre);
    Fija(i, "qrlGrupoM", machos);
    Fija(i, "qrlGrupoH", hembras);
    // The combined total, in figures and in words, goes into a single label.
    Fija(i, "qrlGrupoL",
         QStringLiteral("Total : ") + QString::number(t.Total()) +
             QStringLiteral(" ANIMALES(S)\nTotal Literal: ") +
             CantidadEnLetras(1, double(t.Total())) + QStringLiteral(" ANIMALES(S)"));
}

// The two paper layouts take the same guide differently: the first (segunda false) sets one label
// per field and an X per chosen option, the second composes whole paragraphs per section; both end
// with the animals' totals and the watermark colour.
void LlenaGuia(Informe& i, bool segunda, const ValorGuia& v, const VacunaOrigen& vacuna) {
    const QString tipo = TipoMovimiento(v);
    // Typed certificates followed by the origin certificate reference, shared by both layouts.
    const QString certificados = Texto(v, "Vacuna_Certificados") + ReferenciaCertificado(v);
    if (!segunda) {
        // The guide number is printed with its origin district, as district-number.
        Fija(i, "qrlGuiaNro",
             QString::fromUtf8("GUÍA NRO: ") + Texto(v, "Ori_IdDistrital") + QLatin1Char('-') +
                 Texto(v, "NroGuia"));
        Fija(i, "qrlSolicitanteNombre", Texto(v, "SolicitanteNombre"));
        Fija(i, "qrlSolicitanteCarnet", Texto(v, "SolicitanteCarnet"));
        // Exactly one of the three movement boxes gets an X, since TipoMovimiento returns one of
        // these three codes.
        Fija(i, "qrlDepa", Marca(tipo == QLatin1String("InterDEPA")));
        Fija(i, "qrlProv", Marca(tipo == QLatin1String("InterPROV")));
        Fija(i, "qrlMuni", Marca(tipo == QLatin1String("IntraMUNI")));
        const QString ori = Texto(v, "Ori_Rubro"), des = Texto(v, "Des_Rubro");
        // Origin and destination kinds are matched as exact text; a kind outside these lists marks
        // no box.
        Fija(i, "qrlOriIncubadora", Marca(ori == QLatin1String("Incubadora")));
        Fija(i, "qrlOriPredio", Marca(ori == QLatin1String("Predio")));
        Fija(i, "qrlOriFeria", Marca(ori == QLatin1String("Feria")));
        Fija(i, "qrlOriRemate", Marca(ori == QLatin1String("Remate")));
        Fija(i, "qrlOriImportacion", Marca(ori == QString::fromUtf8("Importación")));
        Fija(i, "qrlDesIncubadora", Marca(des == QLatin1String("Incubadora")));
        Fija(i, "qrlDesMatadero", Marca(des == QLatin1String("Matadero")));
        Fija(i, "qrlDesFeria", Marca(des == QLatin1String("Feria")));
        Fija(i, "qrlDesPredio", Marca(des == QLatin1String("Predio")));
        Fija(i, "qrlDesRemate", Marca(des == QLatin1String("Remate")));
        Fija(i, "qrlOriEstablecimiento", Texto(v, "Ori_Establecimiento"));
        Fija(i, "qrlDesEstablecimiento", Texto(v, "Des_Establecimiento"));
        Fija(i, "qrlOriPropietario", Texto(v, "Ori_Propietario"));
        Fija(i, "qrlDesPropietario", Texto(v, "Des_Propietario"));
        Fija(i, "qrlOriMunicipio", Texto(v, "Ori_NombreMunicipio"));
        Fija(i, "qrlOriProvincia", Texto(v, "Ori_NombreProvincia"));
        Fija(i, "qrlOriDpto", Texto(v, "Ori_IdDistrital"));
        Fija(i, "qrlDesMunicipio", Texto(v, "Des_NombreMunicipio"));
        Fija(i, "qrlDesProvincia", Texto(v, "Des_NombreProvincia"));
        Fija(i, "qrlDesDpto", Texto(v, "Des_IdDistrital"));
        // Each pair is a layout label and its Objetivo_ column; Objetivo_Transito has no pair, so
        // this layout marks seven objectives.
        const std::pair<const char*, const char*> objetivos[] = {
            {"qrlObjRecria", "Objetivo_Cria"},
            {"qrlObjEngorde", "Objetivo_Engorde"},
            {"qrlObjReproduccion", "Objetivo_Reproduccion"},
            {"qrlObjExposicion", "Objetivo_Exposicion"},
            {"qrlObjFeria", "Objetivo_Feria"},
            {"qrlObjFaena", "Objetivo_Faena"},
            {"qrlObjIncubacion", "Objetivo_Incubacion"}};
        for (auto [etiqueta, campo] : objetivos)
            Fija(i, etiqueta, Marca(v(QString::fromLatin1(campo)).toInt() != 0));
        const QString medio = Texto(v, "Medio_Transporte");
        Fija(i, "qrlMedioCamion", Marca(medio == QString::fromUtf8("Camión")));
        Fija(i, "qrlMedioTren", Marca(medio == QLatin1String("Tren")));
        Fija(i, "qrlMedioBarco", Marca(medio == QLatin1String("Barco")));
        Fija(i, "qrlMedioArreo", Marca(medio == QLatin1String("Arreo")));
        Fija(i, "qrlMedioAereo", Marca(medio == QString::fromUtf8("Aéreo")));
        Fija(i, "qrlMedioConductor", Texto(v, "Medio_Conductor"));
        // The plate and registration are not read from the guide: a fixed inspection notice and a
        // dash are printed instead.
        Fija(i, "qrlMedioPlaca", QString::fromUtf8("SUJETO A INSPECCIÓN EN P.C."));
        Fija(i, "qrlMedioRegistroNro", QStringLiteral("-"));
        Fija(i, "qrlVacunaFecha",
             Texto(v, "Vacuna_Fecha") + QStringLiteral(" - ") + Texto(v, "Vacuna_Enfermedad"));
        // Without a lookup the dose labels keep whatever text the layout gives them.
        if (vacuna.leida) {
            Fija(i, "qrlVacunaLaboratorio", vacuna.laboratorio);
            Fija(i, "qrlVacunaPartida", vacuna.partida);
            Fija(i, "qrlVacunaProcedencia", vacuna.procedencia);
            Fija(i, "qrlVacunaVencimiento", vacuna.expiracion);
        }
        Fija(i, "qrlVacunaCertificado", certificados);
        Fija(i, "qrlVacunaVeterinario", Texto(v, "Vacuna_Medico"));
        Fija(i, "qrlAutorizaRuta", Texto(v, "Autoriza_Ruta"));
        Fija(i, "qrlAutorizaFecha", Texto(v, "Autoriza_Fecha"));
        Fija(i, "qrlAutorizaVence", Vence(v));
        Fija(i, "qrlAutorizaFuncionario", Texto(v, "Autoriza_Funcionario"));
        Fija(i, "qrlComenta", Texto(v, "Comentarios"));
        LlenaEtiquetasTotales(i, v);
    } else {
        Fija(i, "qrlSolicitud",
             QStringLiteral("Nombre del Solicitante: ") + Texto(v, "SolicitanteNombre") +
                 QString::fromUtf8("\nNº de C.I.: ") + Texto(v, "SolicitanteCarnet"));
        // InterPROV prints as Intermunicipal, since it also covers a change of municipality within
        // one province.
        Fija(i, "qrlTipoMovimiento",
             tipo == QLatin1String("InterDEPA")   ? QStringLiteral("Interdepartamental")
             : tipo == QLatin1String("InterPROV") ? QStringLiteral("Intermunicipal")
                                                  : QStringLiteral("Intramunicipal"));
        Fija(i, "qrlNroTelmaro",
             Texto(v, "Ori_IdDistrital") + QLatin1Char('-') + Texto(v, "NroGuia"));
        // bloque builds one side's paragraph from the column prefix: with lado Ori_ it reads
        // Ori_Rubro, Ori_Establecimiento, Ori_Propietario and so on, one line each.
        auto bloque = [&](const char* cabecera, const char* lado) {
            auto t = [&](const char* campo) {
                return Texto(
                    v, (QString::fromLatin1(lado) + QLatin1String(campo)).toLatin1().constData());
            };
            return QString::fromUtf8(cabecera) + t("Rubro") + QStringLiteral("\nNombre: ") +
                   t("Establecimiento") + QStringLiteral("\nPropietario(s): ") + t("Propietario") +
                   QStringLiteral("\nMunicipio: ") + t("NombreMunicipio") +
                   QStringLiteral("\nProv.: ") + t("NombreProvincia") +
                   QStringLiteral("\nDepto.: ") + t("IdDistrital") + QLatin1Char('\n');
        };
        Fija(i, "qrlOrigen", bloque("Origen: ", "Ori_"));
        Fija(i, "qrlDestino", bloque("Destino: ", "Des_"));
        QString objetivos;
        const std::pair<const char*, const char*> lista[] = {
            {"Objetivo_Cria", "Recría"},
            {"Objetivo_Engorde", "Engorde"},
            {"Objetivo_Reproduccion", "Reproducción"},
            {"Objetivo_Exposicion", "Expocición"},
            {"Objetivo_Feria", "Feria Mercado"},
            {"Objetivo_Faena", "Faena"},
            {"Objetivo_Incubacion", "Incubación"}};
        // Each nonzero objective adds its name and a newline; Tránsito, read apart, comes last
        // without one.
        for (auto [campo, texto] : lista)
            if (v(QString::fromLatin1(campo)).toInt() != 0)
                objetivos += QString::fromUtf8(texto) + QLatin1Char('\n');
        if (v(QStringLiteral("Objetivo_Transito")).toInt() != 0)
            objetivos += QString::fromUtf8("Tránsito");
        Fija(i, "qrlObjetivoMov", objetivos);
        // The driver's name and identity number are left as dotted blanks to fill by hand; the
        // stored Medio_Conductor goes to its own label.
        Fija(i, "qrlMedioTransporte",
             Texto(v, "Medio_Transporte") +
                 QStringLiteral("\nNombre Conductor/Transportador: "
                                ".....................................\nC.I.: .............."));
        Fija(i, "qrlTransporteRta", Texto(v, "Medio_Conductor"));
        Fija(i, "qrlVacunaciones",
             QString::fromUtf8("Fecha de vacunación: ") + Texto(v, "Vacuna_Fecha") +
                 QStringLiteral(" - ") + Texto(v, "Vacuna_Enfermedad") +
                 QString::fromUtf8("\nCertificado Nº: ") + certificados +
                 QStringLiteral("\nFiscalizado por el veterinario oficial Dr.: ") +
                 Texto(v, "Vacuna_Medico"));
        // Empty when no dose lookup ran.
        Fija(i, "qrlVacuna",
             vacuna.leida ? QStringLiteral("Laboratorio: ") + vacuna.laboratorio +
                                QStringLiteral(" Partida: ") + vacuna.partida +
                                QStringLiteral("\nProcedencia: ") + vacuna.procedencia +
                                QStringLiteral("\nVencimiento: ") + vacuna.expiracion
                          : QString());
        Fija(i, "qrlAutorizacion",
             QStringLiteral("Ruta autorizada: ") + Texto(v, "Autoriza_Ruta") +
                 QStringLiteral("  Fecha: ") + Texto(v, "Autoriza_Fecha") +
                 QString::fromUtf8("\nVálido hasta el: ") + Vence(v) +
                 QStringLiteral("\nNombre del funcionario que emite: ") +
                 Texto(v, "Autoriza_Funcionario"));
        Fija(i, "qrlComenta", Texto(v, "Comentarios"));
        LlenaEtiquetasTotales2(i, v);
    }
    // The watermark never shows on paper.
    i.Etiqueta(QStringLiteral("qrlValido")).color = Qt::white;
}

// Where the signed code is drawn: each layout's default, overridden from the INI's IMPRESION
// section by CodigoModelo1 or CodigoModelo2 written as x,y. There must be exactly two parts and
// both must parse: 140, 190 moves it to 140 and 190, while 140 alone or 140,a keeps the default.
// CodigoLado sets the side, clamped to 20..60, so 80 draws at 60. Without an INI path the defaults
// stand.
LugarCodigo LugarDelCodigo(bool segunda) {
    // Blank on both layouts: right of the authorisation, below the vaccine's data.
    LugarCodigo l = segunda ? LugarCodigo{150.0, 195.0, 28.0} : LugarCodigo{150.0, 200.0, 28.0};
    if (ArchivoIni.isEmpty())
        return l;
    const ArchivoConfiguracion ini(ArchivoIni);
    const QStringList xy =
        ini.Texto(QStringLiteral("IMPRESION"),
                  segunda ? QStringLiteral("CodigoModelo2") : QStringLiteral("CodigoModelo1"), {})
            .split(QLatin1Char(','));
    bool okX = false, okY = false;
    const double x = xy.value(0).trimmed().toDouble(&okX);
    const double y = xy.value(1).trimmed().toDouble(&okY);
    if (xy.size() == 2 && okX && okY) {
        l.izquierda = x;
        l.arriba = y;
    }
    l.lado = std::clamp(ini.Real(QStringLiteral("IMPRESION"), QStringLiteral("CodigoLado"), l.lado),
                        20.0, 60.0);
    return l;
}

void AgregaCodigo(Informe& informe, const LugarCodigo& lugar, const QString& codigo) {
    // The code is drawn in a square of the given side, from the text's Latin-1 bytes.
    informe.AgregaImagen(QStringLiteral("qrCodigo"),
                         QRectF(lugar.izquierda, lugar.arriba, lugar.lado, lugar.lado),
                         CodigoQr::Imagen(codigo.toLatin1()));
}

// Stores the printed form's number on the guide keyed by number and origin district; the caller
// reads the returned count, and treats 0 as the guide being gone.
int InsertaNroTalonario(int nroGuia, const QString& distrital, int numero) {
    Consulta cInsertaTalon({QStringLiteral("UPDATE Guias SET"),
                            QStringLiteral("NroTalonario = :ElTalon"),
                            QStringLiteral("WHERE NroGuia = :ElNumero"),
                            QStringLiteral("AND Ori_IdDistrital = :LaDistrital")});
    cInsertaTalon.Entero(QStringLiteral("ElTalon"), numero);
    cInsertaTalon.Entero(QStringLiteral("ElNumero"), nroGuia);
    cInsertaTalon.Texto(QStringLiteral("LaDistrital"), distrital, 3);
    return cInsertaTalon.Ejecuta();
}

// A log reference of at most 10 characters: district-number when it fits, then without the hyphen,
// else the number alone. With district ABC: 1234 gives ABC-1234; 1234567 gives ABC1234567 (the
// hyphenated form would be 11); 12345678 gives 12345678.
QString ReferenciaImpresion(const QString& distrital, qint64 nroGuia) {
    const QString numero = QString::number(nroGuia);
    const QString completa = distrital + QLatin1Char('-') + numero;
    if (completa.size() <= 10)
        return completa;
    if (distrital.size() + numero.size() <= 10)
        return distrital + numero;
    return numero;
}

namespace {

// A count above zero means the guide row is still there.
bool GuiaExiste(int nroGuia, const QString& distrital) {
    Consulta q({QStringLiteral("SELECT COUNT(*) AS Cuantas FROM Guias"),
                QStringLiteral("WHERE NroGuia = :ElNumero"),
                QStringLiteral("AND Ori_IdDistrital = :LaDistrital")});
    q.Entero(QStringLiteral("ElNumero"), nroGuia);
    q.Texto(QStringLiteral("LaDistrital"), distrital, 3);
    q.Abre();
    return q.EnteroCampo(QStringLiteral("Cuantas")) > 0;
}

// After the page went out: the form number first (it cannot be recovered from the paper
// otherwise), then the log row; both are tried and every failure is reported together.
void RegistraImpresion(const ValorGuia& v, const QString& distrital, int nro) {
    // Failures are collected rather than thrown at once, so a failed form-number update still lets
    // the log row be tried.
    QStringList fallas;
    // The form number is stored only for a print on the certificate form; a test print only logs.
    if (ImpresionAlCertificado) {
        try {
            if (InsertaNroTalonario(nro, distrital, NumeroFormulario) == 0)
                fallas << QString::fromUtf8("La guía ya no existe en la base de datos.");
        } catch (const ErrorTarvelion& e) {
            fallas << e.Texto();
        }
    }
    try {
        // The log row records the CGMA kind, the short reference and the origin establishment cut
        // to 60 characters and trimmed.
        TdmDatos::Instancia()->InsertaTablaImpresiones(
            QStringLiteral("CGMA"), ReferenciaImpresion(distrital, nro),
            Texto(v, "Ori_Establecimiento").left(60).trimmed());
    } catch (const ErrorTarvelion& e) {
        fallas << e.Texto();
    }
    if (fallas.isEmpty())
        return;
    // The message says whether the page went onto form NumeroFormulario or was a test, and lists
    // each failure on its own line, so the operator can note the form by hand.
    const QString que = ImpresionAlCertificado
                            ? QString::fromUtf8("en el formulario Nº %1").arg(NumeroFormulario)
                            : QStringLiteral("como prueba");
    throw ErrorBaseDatos(
        QString::fromUtf8("La guía %1-%2 se imprimió %3, pero la impresión no "
                          "quedó registrada por completo. Anote el número del "
                          "formulario y avise al administrador.\n\n%4")
            .arg(distrital, QString::number(nro), que, fallas.join(QLatin1Char('\n'))));
}

} // namespace

void ImprimeGuia(const ValorGuia& v) {
    // A guide with no animals in Grupo_TT, or none stored, is not printed at all.
    if (Numero(v, QStringLiteral("Grupo_TT")) <= 0)
        return;
    TfImprimir dialogo;
    Ventanas::MuestraModal(dialogo);
    // The choice is read from ImpresionAceptada once the dialog has closed.
    if (!ImpresionAceptada)
        return;
    const QString distrital = Texto(v, "Ori_IdDistrital");
    const int nro = int(Numero(v, QStringLiteral("NroGuia")));
    // UltimoModelo2 picks the second layout, and the same flag tells LlenaGuia and LugarDelCodigo
    // which labels and default position apply.
    std::unique_ptr<Informe> informe = UltimoModelo2 ? std::unique_ptr<Informe>(new TfGuiaR2)
                                                     : std::unique_ptr<Informe>(new TfGuiaR);
    LlenaGuia(*informe, UltimoModelo2, v, LeeVacunaOrigen(v));
    // With the office's signing key the guide carries its signed code, so a checkpoint can tell
    // it from a forged or altered one.
    if (const QByteArray clave = ClaveFirmaDelEquipo(); !clave.isEmpty())
        AgregaCodigo(*informe, LugarDelCodigo(UltimoModelo2),
                     CodigoFirmado(HechosDeFila(v), clave));
    // Stationery that does not line up on this workstation's printer is shifted as the INI says.
    const ArchivoConfiguracion ini(ArchivoIni);
    // Both offsets default to 0, leaving the layout where it is when the INI has no entry.
    informe->Desplaza(ini.Real(QStringLiteral("IMPRESION"), QStringLiteral("DesplazamientoX"), 0),
                      ini.Real(QStringLiteral("IMPRESION"), QStringLiteral("DesplazamientoY"), 0));
    // Printed from the preview or at once, to the destination of the print dialog; the print is
    // logged once it went out.
    auto imprime = [&] {
        // Checked right before printing, so a guide deleted since it was read does not use up a
        // certificate form; the error reaches whoever called imprime.
        if (ImpresionAlCertificado && !GuiaExiste(nro, distrital))
            throw ErrorBaseDatos(QString::fromUtf8("La guía %1-%2 ya no existe en la base de "
                                                   "datos; no se imprimió en el formulario.")
                                     .arg(distrital, QString::number(nro)));
        // When nothing went out no log is written and false is returned.
        if (!DestinoImpresion::Imprime(*informe, IndiceImpresora))
            return false;
        RegistraImpresion(v, distrital, nro);
        return true;
    };
    // The preview receives imprime and runs it on its print action; otherwise it runs once here
    // and its result is not looked at.
    if (VistaPrevia)
        informe->VistaPrevia(QApplication::activeWindow(), imprime);
    else
        imprime();
}
