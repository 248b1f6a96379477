// Guides-issued report: statements, sums and layout.
#include "reports/GuiasEmitidas.h"

#include "common/Iconos.h"
#include "db/Consulta.h"
#include "sesion/Configuracion.h"
#include "sesion/Globales.h"
#include "sesion/TdmDatos.h"

#include <QFontMetricsF>

// Builds the SELECT for one side of the movement: that side's kind-of-premises column, then nine
// sums with their Total, then the district, date and grouping lines. Categorias sums the eight
// BOV_ columns over every guide. Grupos sums the eight Grupo_ columns of the 'BOV' guides only, so
// its district filter follows with AND instead of WHERE. The column order matters because
// LeeGuiasEmitidas reads the nine values as the columns after the first.
QStringList LineasGuiasEmitidas(VarianteGuias variante, bool origen) {
    const QString rubro = origen ? QStringLiteral("Ori_Rubro") : QStringLiteral("Des_Rubro");
    QStringList l{QStringLiteral("SELECT ") + rubro + QLatin1Char(',')};
    if (variante == VarianteGuias::Categorias) {
        l << QStringLiteral("       SUM(BOV_Terneros) AS Terneros, SUM(BOV_Vaquillas) AS "
                            "Vaquillas, SUM(BOV_Torillos) As Torillos,")
          << QStringLiteral("       SUM(BOV_Novillos) AS Novillos, SUM(BOV_Vacas) As Vacas, "
                            "SUM(BOV_Toros) AS Toros,")
          << QStringLiteral("       SUM(BOV_Bueyes) AS Bueyes, SUM(BOV_Bufalos) AS Bufalos,")
          << QStringLiteral("       SUM(BOV_Terneros)+SUM(BOV_Vaquillas)+SUM(BOV_Torillos)+SUM("
                            "BOV_Novillos)+")
          << QStringLiteral("       SUM(BOV_Vacas)+SUM(BOV_Toros)+SUM(BOV_Bueyes)+SUM(BOV_"
                            "Bufalos) As Total")
          << QStringLiteral("FROM Guias")
          << (origen ? QStringLiteral("WHERE Ori_IdDistrital = :LaDis")
                     : QStringLiteral("WHERE Des_IdDistrital = :LaDis"));
    } else {
        l << QStringLiteral("       SUM(Grupo_1M) AS Grupo1M, SUM(Grupo_1H) AS Grupo1H, "
                            "SUM(Grupo_2M) As Grupo2M,")
          << QStringLiteral("       SUM(Grupo_2H) AS Grupo2H, SUM(Grupo_3M) As Grupo3M, "
                            "SUM(Grupo_3H) AS Grupo3H,")
          << QStringLiteral("       SUM(Grupo_4M) AS Grupo4M, SUM(Grupo_4H) AS Grupo4H,")
          << QStringLiteral("       SUM(Grupo_1M)+SUM(Grupo_1H)+SUM(Grupo_2M)+SUM(Grupo_2H)+")
          << QStringLiteral("       SUM(Grupo_3M)+SUM(Grupo_3H)+SUM(Grupo_4M)+SUM(Grupo_4H) As "
                            "Total")
          << QStringLiteral("FROM Guias") << QStringLiteral("WHERE especie='BOV'")
          << (origen ? QStringLiteral("AND Ori_IdDistrital = :LaDis")
                     : QStringLiteral("AND Des_IdDistrital= :LaDis"));
    }
    // Both variants share the date and GROUP BY lines. Grouping by the kind column gives one row
    // per kind name found in the range, and LeeGuiasEmitidas relies on this to store each lettered
    // kind only once.
    l << QStringLiteral("AND Autoriza_Fecha>= :FecD AND Autoriza_Fecha <= :FecH")
      << QStringLiteral("GROUP BY ") + rubro;
    return l;
}

// The match against the seven names that have a row in the layout is exact and case-sensitive. For
// example, "Feria" gives 'F', while "feria" or "Importación" give a null QChar, which sends that
// kind to "Otros".
QChar LetraRubro(const QString& rubro) {
    static const std::pair<const char*, char> letras[] = {
        {"Predio", 'P'},  {"Feria", 'F'},    {"Remate", 'R'}, {"Embarcadero", 'E'},
        {"Potrero", 'O'}, {"Matadero", 'M'}, {"Consumo", 'C'}};
    for (const auto& [nombre, letra] : letras)
        if (rubro == QLatin1String(nombre))
            return QLatin1Char(letra);
    return {};
}

// Runs the statement for one side and splits its rows. A kind with a row in that side's section is
// stored under its letter. Every other kind is added into the shared "Otros" sums, and its name is
// kept for the caption.
SumasRubros LeeGuiasEmitidas(VarianteGuias variante, bool origen, const QString& distrital,
                             const QDate& desde, const QDate& hasta) {
    Consulta q;
    q.FijaSql(LineasGuiasEmitidas(variante, origen));
    q.Texto(QStringLiteral("LaDis"), distrital, 3);
    q.FechaHora(QStringLiteral("FecD"), QDateTime(desde, QTime(0, 0)));
    q.FechaHora(QStringLiteral("FecH"), QDateTime(hasta, QTime(0, 0)));
    q.Abre();
    SumasRubros s;
    const QString rubro = origen ? QStringLiteral("Ori_Rubro") : QStringLiteral("Des_Rubro");
    for (q.Primero(); !q.Eof(); q.Siguiente()) {
        std::array<QVariant, 9> v;
        // Column 0 is the kind name, so the nine sums are read from columns 1 to 9 in the order
        // the statement lists them, with Total last.
        for (int c = 0; c < 9; ++c)
            v[size_t(c)] = q.Campo(q.Campos().at(c + 1));
        const QString nombre = q.TextoCampo(rubro);
        // The section's kinds are those of its rows; the rest go to "Otros".
        const QChar letra = LetraRubro(nombre);
        // The origin section prints only Predio, Feria, Remate, Embarcadero and Potrero, so at
        // origin a Matadero or Consumo row counts as "Otros". At destination all seven letters
        // have rows.
        const bool tieneFila =
            !letra.isNull() && (!origen || QStringLiteral("PFREO").contains(letra));
        if (tieneFila) {
            s.porLetra[letra] = v;
        } else {
            // A row whose kind is empty is still listed in the caption, as "sin rubro".
            s.nombresOtros << (nombre.isEmpty() ? QStringLiteral("sin rubro") : nombre);
            // Keeps SUM()'s NULL rule. A null value is skipped, and a null running sum plus a
            // value becomes that value, since a null QVariant converts to 0. For example, Otros
            // rows of null and 5 in one column leave 5; a column with only nulls stays null.
            for (int c = 0; c < 9; ++c)
                if (!v[size_t(c)].isNull())
                    s.otros[size_t(c)] =
                        s.otros[size_t(c)].toLongLong() + v[size_t(c)].toLongLong();
        }
    }
    return s;
}

// Starts from the built-in texts, with the emblem as the left logo and no right logo, and returns
// them unchanged when no INI file is set. Each INI key that is present replaces its default.
TextosInforme LeeTextosInforme() {
    TextosInforme t{QString::fromUtf8("SERVICIO NACIONAL DE SANIDAD ANIMAL"),
                    QString::fromUtf8("JEFATURA DISTRITAL DE SANIDAD ANIMAL"),
                    QString::fromUtf8("MINISTERIO DE DESARROLLO"),
                    QString::fromUtf8("RURAL Y AGROPECUARIO"),
                    Iconos::Emblema(120).toImage(),
                    {}};
    if (ArchivoIni.isEmpty())
        return t;
    // The program's own INI reading: a Windows path keeps its backslashes as written.
    const ArchivoConfiguracion ini(ArchivoIni);
    const QString s = QStringLiteral("INFORMES");
    t.servicio1 = ini.Texto(s, QStringLiteral("Servicio1"), t.servicio1);
    t.servicio2 = ini.Texto(s, QStringLiteral("Servicio2"), t.servicio2);
    t.ministerio1 = ini.Texto(s, QStringLiteral("Ministerio1"), t.ministerio1);
    t.ministerio2 = ini.Texto(s, QStringLiteral("Ministerio2"), t.ministerio2);
    // A logo path that is empty, or names a file QImage cannot read, leaves that side's current
    // picture: the emblem on the left, nothing on the right.
    for (auto [clave, imagen] :
         {std::pair{"LogoIzquierdo", &t.logoIzquierdo}, std::pair{"LogoDerecho", &t.logoDerecho}}) {
        const QString ruta = ini.Texto(s, QLatin1String(clave), QString());
        if (!ruta.isEmpty()) {
            QImage leida(ruta);
            if (!leida.isNull())
                *imagen = leida;
        }
    }
    return t;
}

namespace {

// A rectangle element placed in millimetres within its band, with no fill set here.
ElementoInforme Caja(double x, double y, double w, double h) {
    ElementoInforme e;
    e.tipo = ElementoInforme::Rectangulo;
    e.mm = QRectF(x, y, w, h);
    return e;
}

// A picture element placed and sized in millimetres within its band.
ElementoInforme Imagen(const QImage& i, double x, double y, double w, double h) {
    ElementoInforme e;
    e.tipo = ElementoInforme::Imagen;
    e.mm = QRectF(x, y, w, h);
    e.imagen = i;
    return e;
}

// Right edges, in millimetres, of the nine value columns. Each value label is 15 mm wide and
// right-aligned to its edge, so column 1 spans 35.8 to 50.8 mm and the Total column spans 162.8 to
// 177.8 mm.
const double kDerechas[9] = {50.8, 66.7, 82.5, 98.4, 114.3, 130.2, 146.0, 161.9, 177.8};

} // namespace

// Lays out a single A4 page: a title band, a detail band holding both sections already filled with
// figures, and a footer. The title band has the logos, the service and ministry texts and the
// framed `etiqueta`. Each section has a title box, a header box, one row per lettered kind, a
// TOTAL row and an "Otros" line. Labels carry the section prefix, so origin and destination labels
// never share a name.
Informe InformeGuiasEmitidas(VarianteGuias variante, const QString& etiqueta,
                             const SumasRubros& origen, const SumasRubros& destino,
                             const TextosInforme& textos) {
    Informe inf(QString::fromUtf8("Estadísticas sobre guías de movimiento bovino"), QPageSize::A4,
                10.0);
    const double ancho = 190.0; // A4 less the margins
    BandaInforme& titulo = inf.AgregaBanda(BandaInforme::Titulo, 34.7);
    if (!textos.logoIzquierdo.isNull())
        titulo.elementos.push_back(Imagen(textos.logoIzquierdo, 11.9, 0.8, 29.9, 24.1));
    if (!textos.logoDerecho.isNull())
        titulo.elementos.push_back(Imagen(textos.logoDerecho, 159.8, 1.3, 28.3, 27.0));
    // Adds a transparent label at x, y in millimetres with a height of pt × 0.45 mm, so 12 pt
    // gives 5.4 mm. Its ajusta is off. It returns the label so a caller can change its height,
    // ajusta or autoAncho.
    auto texto = [&](const QString& nombre, double x, double y, double w, double pt, bool negrita,
                     const QString& t, Qt::Alignment a = Qt::AlignLeft) {
        ElementoInforme& e =
            inf.AgregaEtiqueta(nombre, x, y, w, pt * 0.45, Informe::Fuente(pt, negrita), a);
        e.texto = t;
        e.opaco = false;
        e.ajusta = false;
        return &e;
    };
    texto(QStringLiteral("qrlServicio1"), 0, 0.3, ancho, 12, true, textos.servicio1,
          Qt::AlignHCenter);
    texto(QStringLiteral("qrlServicio2"), 0, 5.3, ancho, 12, true, textos.servicio2,
          Qt::AlignHCenter);
    texto(QStringLiteral("qrlReporte"), 0, 10.8, ancho, 9, true,
          QString::fromUtf8("REPORTE ESTADÍSTICO SOBRE ORIGEN Y DESTINO DE GMA'S"),
          Qt::AlignHCenter);
    texto(QStringLiteral("qrlMinisterio1"), 4.5, 24.1, 60, 8.25, true, textos.ministerio1);
    texto(QStringLiteral("qrlMinisterio2"), 20.1, 27.0, 45, 8.25, true, textos.ministerio2);
    // The caption box sits between the ministry texts and the right logo. The label inside it is
    // set 0.8 mm in, keeps a fixed 8.2 mm height and, unlike the other texts, has ajusta set.
    titulo.elementos.push_back(Caja(65.6, 21.4, 87.0, 9.8));
    ElementoInforme* e =
        texto(QStringLiteral("lEtiqueta"), 66.4, 22.2, 85.5, 8.25, false, etiqueta);
    e->mm.setHeight(8.2);
    e->ajusta = true;

    BandaInforme& detalle = inf.AgregaBanda(BandaInforme::Detalle, 160.0);
    const bool grupos = variante == VarianteGuias::Grupos;
    struct Seccion {
        const char* titulo;
        double cajaTitulo, cajaCabeza, total;
        QString prefijo;
        const SumasRubros* sumas;
        std::vector<std::pair<QChar, double>> filas;
        bool origen;
    };
    // The origin section shows five kinds and the destination seven. Row tops step about 6.35 mm,
    // and `total` is the top of the TOTAL row's text.
    const Seccion secciones[] = {{"SEGÚN ORIGEN",
                                  5.0,
                                  13.5,
                                  57.1,
                                  QStringLiteral("qrl"),
                                  &origen,
                                  {{'P', 23.3}, {'F', 29.6}, {'R', 36.0}, {'E', 42.3}, {'O', 48.7}},
                                  true},
                                 {"SEGÚN DESTINO",
                                  79.1,
                                  87.6,
                                  143.9,
                                  QStringLiteral("qr"),
                                  &destino,
                                  {{'P', 97.4},
                                   {'F', 103.7},
                                   {'R', 110.1},
                                   {'E', 116.4},
                                   {'O', 122.8},
                                   {'M', 129.1},
                                   {'C', 135.5}},
                                  false}};
    const char* nombresRubro[] = {"Predio",  "Feria",    "Remate", "Embarcadero",
                                  "Potrero", "Matadero", "Consumo"};
    for (const Seccion& s : secciones) {
        detalle.elementos.push_back(Caja(6.3, s.cajaTitulo, 175.9, 7.1));
        texto(s.prefijo + QStringLiteral("Titulo"), 6.3, s.cajaTitulo + 0.6, 175.9, 14, true,
              QString::fromUtf8(s.titulo), Qt::AlignHCenter);
        detalle.elementos.push_back(Caja(6.3, s.cajaCabeza, 175.9, 7.1));
        const char* titulos[9] = {"Terneros", "Vaquillas", "Torillos", "Novillos", "Vacas",
                                  "Toros",    "Bueyes",    "Búfalos",  "Total"};
        const char* titulosGrupo[9] = {"< 12 M",  "< 12 H", "13-24 M", "13-24 H", "25-36 M",
                                       "25-36 H", "> 36 M", "> 36 H",  "Total"};
        const double xs[9] = {37.3, 52.4, 71.4, 86.5, 104.2, 121.4, 134.1, 150.3, 170.1};
        // In the Grupos variant, several header positions differ slightly between the origin and
        // destination sections.
        const double xsGrupo[9] = {40.0,
                                   s.origen ? 56.4 : 56.9,
                                   71.4,
                                   86.5,
                                   s.origen ? 102.9 : 104.2,
                                   s.origen ? 119.6 : 121.4,
                                   s.origen ? 134.9 : 135.2,
                                   150.3,
                                   170.1};
        // Header labels are named prefix + Cab + two digits, for example qrlCab01 to qrCab09, and
        // take their width from their text.
        for (int c = 0; c < 9; ++c)
            texto(s.prefijo + QStringLiteral("Cab%1").arg(c + 1, 2, 10, QLatin1Char('0')),
                  grupos ? xsGrupo[c] : xs[c], s.cajaCabeza + 1.3, 20, 9.75, true,
                  QString::fromUtf8(grupos ? titulosGrupo[c] : titulos[c]))
                ->autoAncho = true;
        // The kinds' rows, then TOTAL: the sum of the kinds' rows, an empty value as 0.
        std::array<qint64, 9> total{};
        for (const auto& [letra, arriba] : s.filas) {
            // k indexes nombresRubro, whose order matches "PFREOMC". For example, 'M' gives 5,
            // which is "Matadero".
            const int k = QStringLiteral("PFREOMC").indexOf(letra);
            texto(s.prefijo + QStringLiteral("Rubro") + letra, 8.5, arriba, 30, 9.75, false,
                  QString::fromLatin1(nombresRubro[k]));
            const auto it = s.sumas->porLetra.find(letra);
            for (int c = 0; c < 9; ++c) {
                // Each cell has three cases. A kind with no row in the results prints "0". A kind
                // whose sum is NULL prints empty. Otherwise the cell prints its number. TOTAL adds
                // toLongLong, which is 0 for NULL, so a NULL cell counts as 0.
                QString valor = QStringLiteral("0");
                if (it != s.sumas->porLetra.end()) {
                    const QVariant& v = it->second[size_t(c)];
                    valor = v.isNull() ? QString() : QString::number(v.toLongLong());
                    total[size_t(c)] += v.toLongLong();
                }
                // Value labels are named prefix + letter + column, for example qrlP01 or qrC09.
                texto(s.prefijo + letra + QStringLiteral("%1").arg(c + 1, 2, 10, QLatin1Char('0')),
                      kDerechas[c] - 15, arriba, 15, 9.75, false, valor, Qt::AlignRight);
            }
        }
        // The TOTAL box starts 1.3 mm above its text, matching how the header box sits around its
        // texts.
        detalle.elementos.push_back(Caja(6.3, s.total - 1.3, 175.9, 7.1));
        texto(s.prefijo + QStringLiteral("TotTitulo"), 8.5, s.total, 30, 9.75, true,
              QStringLiteral("TOTAL"));
        for (int c = 0; c < 9; ++c)
            texto(s.prefijo + QStringLiteral("Tot%1").arg(c + 1, 2, 10, QLatin1Char('0')),
                  kDerechas[c] - 15, s.total, 15, 9.75, true, QString::number(total[size_t(c)]),
                  Qt::AlignRight);
        // Kinds with no row of their own, on a line below the total (not in it).
        const double yOtros = s.total + 7.0;
        // The caption stays inside its column, before the first figures: in two lines of
        // smaller type when the kinds' names need them.
        const QString otros = s.sumas->nombresOtros.isEmpty()
                                  ? QStringLiteral("Otros")
                                  : QStringLiteral("Otros (") +
                                        s.sumas->nombresOtros.join(QStringLiteral(", ")) +
                                        QLatin1Char(')');
        // The caption's room runs from the row names' left edge at 8.5 mm to the first value
        // column's left edge at 35.8 mm, less 0.5 mm, which gives 26.8 mm.
        const double anchoOtros = kDerechas[0] - 15 - 8.5 - 0.5;
        // Treats the advance at 8.25 pt as points, converts it to millimetres (× 25.4 / 72) and
        // allows 95% of the room. For example, an advance of 72 is 25.4 mm, just under the 25.46
        // mm limit, so that caption keeps 8.25 pt.
        const bool cabe =
            QFontMetricsF(Informe::Fuente(8.25, false)).horizontalAdvance(otros) * 25.4 / 72.0 <=
            anchoOtros * 0.95;
        ElementoInforme* titulo = texto(s.prefijo + QStringLiteral("OtrosTitulo"), 8.5, yOtros,
                                        anchoOtros, cabe ? 8.25 : 6.0, false, otros);
        // The 6 pt caption gets ajusta and a 6.2 mm height, which is enough for two lines.
        if (!cabe) {
            titulo->ajusta = true;
            titulo->mm.setHeight(6.2);
        }
        for (int c = 0; c < 9; ++c) {
            // Each cell reads the summed "Otros" value of its column, which is null when every
            // such value was null or when no other kind exists.
            const QVariant& v = s.sumas->otros[size_t(c)];
            texto(s.prefijo + QStringLiteral("Otros%1").arg(c + 1, 2, 10, QLatin1Char('0')),
                  kDerechas[c] - 15, yOtros, 15, 8.25, false,
                  // No other kind: 0, as a kind's row without guides; others whose counts
                  // are all empty: empty, as on their rows.
                  v.isNull() && !s.sumas->nombresOtros.isEmpty() ? QString()
                                                                 : QString::number(v.toLongLong()),
                  Qt::AlignRight);
        }
    }

    // No data set: the detail band prints once, already filled.
    inf.FijaDetalle(1, [](int, BandaInforme&) {});

    // The footer holds a black-filled rule 0.3 mm high across the page, with the program's full
    // title under it.
    BandaInforme& pie = inf.AgregaBanda(BandaInforme::Pie, 5.6);
    ElementoInforme regla = Caja(0.5, 0.5, 188.9, 0.3);
    regla.relleno = Qt::black;
    pie.elementos.push_back(regla);
    texto(QStringLiteral("qrlPie"), 4.2, 0.8, 120, 8.25, false, TdmDatos::TituloCompleto())
        ->autoAncho = true;
    return inf;
}
