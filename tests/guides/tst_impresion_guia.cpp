// Guide printing: both layouts filled for each species family, the movement kinds, the dates,
// the vaccine data, and the print command (cancel, preview, a test print and a print on the
// numbered form to a PDF file, with the print log and the receipt-book number).
#include "apoyo/BaseDePrueba.h"
#include "apoyo/Grabadora.h"
#include "apoyo/Principal.h"
#include "db/Errores.h"
#include "guides/ImpresionGuia.h"
#include "guides/TfGuiaR.h"
#include "guides/TfImprimir.h"
#include "print/AjusteTexto.h"
#include "sesion/Globales.h"
#include "sesion/TdmDatos.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {

// Builds one complete guide record as a map from column name to value, and each test overrides
// single fields. Worked counts: males 3 (Grupo_1M) + 1 (Grupo_4M) = 4, females 4 (Grupo_1H) + 2
// (Grupo_2H) = 6, and Grupo_TT is 10. The origin establishment carries surrounding spaces, and the
// print log later expects it trimmed to "ESTANCIA LA CAÑADA".
QVariantMap Guia(const QString& especie) {
    return {{"NroGuia", 12},
            {"Especie", especie},
            {"SolicitanteNombre", "JUAN PEREZ"},
            {"SolicitanteCarnet", "4455667"},
            {"Ori_Rubro", "Predio"},
            {"Ori_Establecimiento", "  ESTANCIA LA CAÑADA  "},
            {"Ori_Propietario", "ROCA"},
            {"Ori_IdDistrital", "SCZ"},
            {"Ori_IdProvincia", "01"},
            {"Ori_IdMunicipio", "01"},
            {"Ori_NombreProvincia", "Andrés Ibáñez"},
            {"Ori_NombreMunicipio", "Santa Cruz de la Sierra"},
            {"Des_Rubro", "Matadero"},
            {"Des_Establecimiento", "FRIGORIFICO"},
            {"Des_IdDistrital", "SCZ"},
            {"Des_IdProvincia", "01"},
            {"Des_IdMunicipio", "01"},
            {"Des_NombreProvincia", "Andrés Ibáñez"},
            {"Des_NombreMunicipio", "Santa Cruz de la Sierra"},
            {"Grupo_0M", 0},
            {"Grupo_0H", 0},
            {"Grupo_1M", 3},
            {"Grupo_1H", 4},
            {"Grupo_2M", 0},
            {"Grupo_2H", 2},
            {"Grupo_3M", 0},
            {"Grupo_3H", 0},
            {"Grupo_4M", 1},
            {"Grupo_4H", 0},
            {"Grupo_TT", 10},
            {"Medio_Transporte", QString::fromUtf8("Camión")},
            {"Medio_Conductor", "1234ABC"},
            {"Autoriza_Ruta", "SANTA CRUZ - WARNES"},
            {"Autoriza_Fecha", QDateTime(QDate(2026, 12, 25), QTime(0, 0))},
            {"Autoriza_Funcionario", "operador"},
            {"Objetivo_Cria", 1},
            {"Objetivo_Faena", 1},
            {"Objetivo_Transito", 1},
            {"Vacuna_Fecha", "10/05/2026"},
            {"Vacuna_Enfermedad", "FIEBRE AFTOSA"},
            {"Vacuna_Medico", "DR. PEÑA"},
            {"Vacuna_Certificados", "55"},
            {"Comentarios", "SIN NOVEDAD"}};
}

// Wraps the map in the lookup function the guide code reads fields through. The lambda captures
// the map by value, so later edits to the caller's map do not reach an already built lookup. A
// missing key yields an invalid QVariant.
ValorGuia De(const QVariantMap& m) {
    return [m](const QString& c) { return m.value(c); };
}

// Reads back the text that a fill left on the named label of a layout.
QString T(const Informe& i, const char* etiqueta) {
    return i.Etiqueta(QString::fromLatin1(etiqueta)).texto;
}

// The words of a PDF's first page with their boxes in millimetres from the page's corner, as
// `pdftotext -bbox` reads them off the page.
struct Palabra {
    QString texto;
    QRectF mm;
};
// Runs pdftotext in bounding-box mode and parses its XHTML output from stdout. If the tool cannot
// start or does not finish in QProcess's default wait, the list is empty, and the caller's
// word-count check then fails.
QList<Palabra> PalabrasDelPdf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished())
        return {};
    QList<Palabra> r;
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression palabra(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                       "yMax=\"([0-9.]+)\">([^<]*)</word>"));
    // PDF coordinates are points (1/72 inch), so one point is 25.4/72 ≈ 0.353 mm; for example,
    // xMin 72 becomes 25.4 mm.
    const double mm = 25.4 / 72;
    for (auto it = palabra.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // Captures 1 to 4 are xMin, yMin, xMax and yMax, and capture 5 is the word's text as
        // written in the XHTML.
        r.append({m.captured(5),
                  QRectF(QPointF(m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm),
                         QPointF(m.captured(3).toDouble() * mm, m.captured(4).toDouble() * mm))});
    }
    return r;
}

} // namespace

// QtTest calls init before and cleanup after each private slot, so every test starts from a fresh
// database, login and data module.
class TstImpresionGuia : public QObject {
    Q_OBJECT
    BaseDePrueba* base_ = nullptr;
    TdmDatos* datos_ = nullptr;

private Q_SLOTS:
    // Logs in as "operador" in district SCZ with the PSi_GMA_Escribe permission, then seeds the
    // two rows the tests rely on.
    void init() {
        base_ = new BaseDePrueba;
        base_->Login(QStringLiteral("operador"), QStringLiteral("x"), QStringLiteral("SCZ"),
                     {QStringLiteral("PSi_GMA_Escribe")});
        // Seeds cycle '25' with certificate 1001 and the vaccine data BAGO, P-77, ARGENTINA and
        // 06/2027, which conCertificadoDeOrigen expects to read back.
        base_->Sql(QStringLiteral(
            "INSERT INTO Ciclos (IdCiclo, CertificadoNro, Predio_Cabana, Predio_IdDistrital, "
            "Predio_IdProvincia, Predio_IdMunicipio, Predio_Juridiccion, Dosis_Proveedor, "
            "Dosis_Cantidad, Dosis_Laboratorio, Dosis_Partida, Dosis_Procedencia, "
            "Dosis_Expiracion, "
            "Vacu_Fecha, Vacu_Certifica, Vacu_Ciclo, Vacu_Asistida, Vacu_Fiscalizada, "
            "Vacu_Compulsiva, Vacu_Responsable, Prop_Paterno, Prop_Nombres, Prop_Responsable, "
            "Comp_Nombre, Comp_Direccion, Registro_Por, Registro_Fecha, Registro_Sincronizado) "
            "VALUES ('25', 1001, 'P', 'SCZ', '01', '01', 'L', 'PROV', 10, 'BAGO', 'P-77', "
            "'ARGENTINA', '06/2027', '2026-01-01', '2026-01-01', 1, 0, 0, 0, 'R', 'A', 'B', 'C', "
            "'D', 'E', 'op', '2026-01-01', 0)"));
        // Seeds guide 12 with NroTalonario 555, so a stored form number such as 4711 is visible as
        // a change.
        base_->Sql(QStringLiteral(
            "INSERT INTO Guias (NroGuia, Especie, SolicitanteNombre, Ori_Rubro, "
            "Ori_Establecimiento, "
            "Ori_IdDistrital, Ori_IdProvincia, Ori_IdMunicipio, Des_Rubro, Des_Establecimiento, "
            "Des_IdDistrital, Des_IdProvincia, Des_IdMunicipio, Medio_Transporte, Medio_Conductor, "
            "Autoriza_Ruta, Autoriza_DadoEn, Autoriza_Fecha, Autoriza_Funcionario, NroTalonario) "
            "VALUES (12, 'BOV', 'J', 'Predio', 'E', 'SCZ', '01', '01', 'Predio', 'D', 'SCZ', '01', "
            "'01', 'Tren', 'C', 'R', 'D', '2026-12-25', 'operador', 555)"));
        // Creates the data module after the rows exist, then opens the session with the same
        // credentials as the login.
        datos_ = new TdmDatos;
        base_->AbreSesion(QStringLiteral("operador"), QStringLiteral("x"));
    }
    // Clears the dialog handler first, because the handlers installed by the tests capture the
    // tests' locals by reference and must not outlive them. The two objects are then deleted in
    // reverse order of creation.
    void cleanup() {
        Ventanas::InstalaManejador({});
        delete datos_;
        delete base_;
    }

    // Pins the fixed geometry of both layouts. A4 has 94 named labels and Letter has 18, and boxes
    // are QRectF(x, y, width, height) in millimetres.
    void posiciones() {
        TfGuiaR a4;
        QCOMPARE(a4.Pagina().id(), QPageSize::A4);
        QCOMPARE(a4.Nombres().size(), 94);
        QCOMPARE(a4.Etiqueta(QStringLiteral("qrlGuiaNro")).mm, QRectF(44.5, 22.8, 22.2, 5.3));
        QCOMPARE(a4.Etiqueta(QStringLiteral("qrlComenta")).mm, QRectF(42.3, 277.0, 14.6, 4.0));
        QCOMPARE(a4.Etiqueta(QStringLiteral("qrlValido")).fuente.pointSizeF(), 36.0);
        TfGuiaR2 carta;
        QCOMPARE(carta.Pagina().id(), QPageSize::Letter);
        QCOMPARE(carta.Nombres().size(), 18);
        QCOMPARE(carta.Etiqueta(QStringLiteral("qrlAutorizacion")).mm,
                 QRectF(3.4, 180.7, 113.2, 18.0));
    }

    // The dialog: nothing chosen at first; each type enables its side; the two letterhead
    // models exclude each other; the printers end with the PDF file.
    void dialogo() {
        // Sets the flag to true before constructing the dialog, so the next check proves that
        // construction resets it.
        ImpresionAceptada = true;
        TfImprimir d;
        QVERIFY(!ImpresionAceptada);
        QVERIFY(!d.BitBtn1->isEnabled());
        QCOMPARE(d.cbPrinters->itemText(d.cbPrinters->count() - 1), QStringLiteral("Archivo PDF"));
        // Button 0 is the test print: preview on and enabled, no form number and no copies.
        d.tipo->button(0)->click();
        QVERIFY(d.BitBtn1->isEnabled() && d.cbPrevia->isChecked() && d.cbPrevia->isEnabled());
        QVERIFY(!d.eFinal->isEnabled() && !d.eCopias->isEnabled() && d.lPrueba->isEnabled());
        d.eCopias->setValue(4);
        // Button 1 is the print on the numbered form: preview is cleared and disabled, and the
        // copies fall back from 4 to 1.
        d.tipo->button(1)->click();
        QVERIFY(!d.cbPrevia->isChecked() && !d.cbPrevia->isEnabled());
        QVERIFY(d.eFinal->isEnabled() && d.eCopias->isEnabled() && !d.lPrueba->isEnabled());
        QCOMPARE(d.eCopias->value(), 1);
        QCOMPARE(d.eFinal->maxLength(), 10);
        // Checking the second model while the first is checked unchecks the first, and the reverse
        // also holds.
        d.cbUltimo->setChecked(true);
        d.cbUltimo2->setChecked(true);
        QVERIFY(!d.cbUltimo->isChecked());
        d.cbUltimo->setChecked(true);
        QVERIFY(!d.cbUltimo2->isChecked());
        // 9999999999 is above 2147483647, the largest 32-bit int, so it is refused with the same
        // message as a missing number.
        d.eFinal->setText(QStringLiteral("9999999999")); // beyond 32 bits
        GrabadoraInstalada grabadora;
        d.BitBtn1->click();
        QVERIFY(!ImpresionAceptada);
        QCOMPARE(grabadora->Textos(), QStringList{QString::fromUtf8(
                                          "Debe escribir el número correlativo de certificado !")});
        // A valid number is accepted. No preview is set because the numbered form disables it, and
        // UltimoModelo2 is false because cbUltimo was checked last.
        d.eFinal->setText(QStringLiteral("123"));
        d.BitBtn1->click();
        QVERIFY(ImpresionAceptada && !VistaPrevia && !UltimoModelo2);
        QCOMPARE(NumeroFormulario, 123);
    }

    // The origin is always SCZ/01/01, and each row changes one part of the destination. A
    // different province and a different municipality both give InterPROV and "Intermunicipal".
    void tipoDeMovimiento_data() {
        QTest::addColumn<QString>("desDis");
        QTest::addColumn<QString>("desPro");
        QTest::addColumn<QString>("desMun");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("texto");
        QTest::newRow("otro departamento") << "LPZ"
                                           << "01"
                                           << "01"
                                           << "InterDEPA"
                                           << "Interdepartamental";
        QTest::newRow("otra provincia") << "SCZ"
                                        << "02"
                                        << "01"
                                        << "InterPROV"
                                        << "Intermunicipal";
        QTest::newRow("otro municipio") << "SCZ"
                                        << "01"
                                        << "02"
                                        << "InterPROV"
                                        << "Intermunicipal";
        QTest::newRow("mismo municipio") << "SCZ"
                                         << "01"
                                         << "01"
                                         << "IntraMUNI"
                                         << "Intramunicipal";
    }
    void tipoDeMovimiento() {
        QFETCH(QString, desDis);
        QFETCH(QString, desPro);
        QFETCH(QString, desMun);
        QFETCH(QString, tipo);
        QFETCH(QString, texto);
        QVariantMap g = Guia(QStringLiteral("BOV"));
        g["Des_IdDistrital"] = desDis;
        g["Des_IdProvincia"] = desPro;
        g["Des_IdMunicipio"] = desMun;
        QCOMPARE(TipoMovimiento(De(g)), tipo);
        TfGuiaR a4;
        LlenaGuia(a4, false, De(g), {});
        // Exactly one of the three A4 movement marks carries an X, so their concatenation is a
        // single "X".
        QCOMPARE(T(a4, "qrlDepa") + T(a4, "qrlProv") + T(a4, "qrlMuni"), QStringLiteral("X"));
        // Picks the A4 label that matches the expected type, for example qrlProv for InterPROV.
        QCOMPARE(T(a4, tipo == "InterDEPA"   ? "qrlDepa"
                       : tipo == "InterPROV" ? "qrlProv"
                                             : "qrlMuni"),
                 QStringLiteral("X"));
        // The Letter layout writes the movement kind as a word instead of marking a box.
        TfGuiaR2 carta;
        LlenaGuia(carta, true, De(g), {});
        QCOMPARE(T(carta, "qrlTipoMovimiento"), texto);
    }

    // A bovine guide on the A4 layout, without an origin certificate.
    void bovinaA4() {
        TfGuiaR a4;
        const QVariantMap g = Guia(QStringLiteral("BOV"));
        LlenaGuia(a4, false, De(g), LeeVacunaOrigen(De(g)));
        // The guide number is printed as district, hyphen, number, here SCZ-12.
        QCOMPARE(T(a4, "qrlGuiaNro"), QString::fromUtf8("GUÍA NRO: SCZ-12"));
        QCOMPARE(T(a4, "qrlBOV"), QStringLiteral("X"));
        QCOMPARE(T(a4, "qrlBUB"), QString());
        // The A4 totals are the sums of the bovine groups: 3 + 1 = 4 males and 4 + 2 = 6 females.
        QCOMPARE(T(a4, "qGrupo1M") + "|" + T(a4, "qGrupo2H") + "|" + T(a4, "qGrupoTM") + "|" +
                     T(a4, "qGrupoTH"),
                 QStringLiteral("3|2|4|6"));
        QCOMPARE(T(a4, "sGrupo0M"), QString()); // other families stay blank
        QCOMPARE(T(a4, "qrlLiteral"), QStringLiteral("DIEZ ANIMALES(S)"));
        // Origin rubro Predio and destination rubro Matadero each mark one box, so the three
        // labels together read "XX".
        QCOMPARE(T(a4, "qrlOriPredio") + T(a4, "qrlDesMatadero") + T(a4, "qrlDesPredio"),
                 QStringLiteral("XX"));
        QCOMPARE(T(a4, "qrlObjRecria") + T(a4, "qrlObjFaena") + T(a4, "qrlObjEngorde"),
                 QStringLiteral("XX"));
        QCOMPARE(T(a4, "qrlMedioCamion"), QStringLiteral("X"));
        QCOMPARE(T(a4, "qrlAutorizaFecha"), QStringLiteral("25/12/2026"));
        // The validity date is seven days after the authorisation: 25/12/2026 + 7 days =
        // 01/01/2027.
        QCOMPARE(T(a4, "qrlAutorizaVence"), QStringLiteral("01/01/2027"));
        QCOMPARE(T(a4, "qrlVacunaFecha"), QStringLiteral("10/05/2026 - FIEBRE AFTOSA"));
        QCOMPARE(T(a4, "qrlVacunaCertificado"), QStringLiteral("55"));
        for (const char* n : {"qrlVacunaLaboratorio", "qrlVacunaPartida", "qrlVacunaProcedencia",
                              "qrlVacunaVencimiento"})
            QCOMPARE(T(a4, n), QStringLiteral("-----"));
        QCOMPARE(a4.Etiqueta(QStringLiteral("qrlValido")).color, QColor(Qt::white));
        QCOMPARE(T(a4, "qrlMedioPlaca"), QString::fromUtf8("SUJETO A INSPECCIÓN EN P.C."));
    }

    // With an origin certificate: its vaccine data and the reference.
    void conCertificadoDeOrigen() {
        // Certificate 1001 and cycle "25" match the Ciclos row seeded in init, so the origin
        // vaccine is found and marked as read.
        QVariantMap g = Guia(QStringLiteral("BUB"));
        g["Ori_Certificado"] = 1001;
        g["Ori_Ciclo"] = "25";
        const VacunaOrigen vacuna = LeeVacunaOrigen(De(g));
        QVERIFY(vacuna.leida);
        TfGuiaR a4;
        LlenaGuia(a4, false, De(g), vacuna);
        QCOMPARE(T(a4, "qrlVacunaLaboratorio") + "|" + T(a4, "qrlVacunaPartida") + "|" +
                     T(a4, "qrlVacunaProcedencia") + "|" + T(a4, "qrlVacunaVencimiento"),
                 QStringLiteral("BAGO|P-77|ARGENTINA|06/2027"));
        // The certificate field appends the origin reference after the vaccine certificate 55,
        // with two spaces before "del".
        QCOMPARE(T(a4, "qrlVacunaCertificado"), QStringLiteral("55[1001  del 25 avo ciclo]"));
        QCOMPARE(T(a4, "qrlBUB"), QStringLiteral("X"));
        TfGuiaR2 carta;
        LlenaGuia(carta, true, De(g), vacuna);
        QCOMPARE(T(carta, "qrlVacuna"),
                 QStringLiteral("Laboratorio: BAGO Partida: P-77\n"
                                "Procedencia: ARGENTINA\nVencimiento: 06/2027"));
        QVERIFY(T(carta, "qrlVacunaciones").contains(QStringLiteral("55[1001  del 25 avo ciclo]")));
    }

    // Long names from the geography, a long laboratory and a long route on both layouts: every
    // printed word lies inside the box of a label (a wrapped line never falls below it), no two
    // words overlap, and a value that does not fit shrinks, then is cut at a word with "…".
    void nombresLargosEnElPapel_data() {
        // The "segunda" flag selects the Letter layout when true and A4 when false.
        QTest::addColumn<bool>("segunda");
        QTest::newRow("A4") << false;
        QTest::newRow("Carta") << true;
    }
    void nombresLargosEnElPapel() {
        QFETCH(bool, segunda);
        QVariantMap g = Guia(QStringLiteral("BOV"));
        g["Ori_NombreMunicipio"] = QString::fromUtf8("Cantón Ñuflo de Chávez");
        g["Ori_NombreProvincia"] = QString::fromUtf8("José Miguel de Velasco");
        g["Des_NombreMunicipio"] = QStringLiteral("Salinas de Garci Mendoza");
        g["Des_NombreProvincia"] = QString::fromUtf8("Manuel María Caballero");
        // Destination district ORU differs from the origin's SCZ, which makes this an
        // interdepartmental movement.
        g["Des_IdDistrital"] = QStringLiteral("ORU");
        g["Autoriza_Ruta"] = QString::fromUtf8(
            "SANTA CRUZ - SAN IGNACIO DE VELASCO - SAN MATÍAS - ÁNGEL SANDÓVAL - PUERTO SUÁREZ");
        g["Ori_Certificado"] = 1001;
        g["Ori_Ciclo"] = "25";
        // The vaccine is built by hand, so the long laboratory name does not depend on database
        // content.
        VacunaOrigen vacuna;
        vacuna.leida = true;
        vacuna.laboratorio = QString::fromUtf8("BIOGÉNESIS BAGÓ");
        vacuna.partida = QStringLiteral("P-77");
        vacuna.procedencia = QStringLiteral("ARGENTINA");
        vacuna.expiracion = QStringLiteral("06/2027");
        // Holding both layouts through the Informe base type lets one code path fill, save and
        // inspect either of them.
        std::unique_ptr<Informe> guia;
        if (segunda)
            guia = std::make_unique<TfGuiaR2>();
        else
            guia = std::make_unique<TfGuiaR>();
        LlenaGuia(*guia, segunda, De(g), vacuna);
        // QTemporaryDir deletes its folder, and the PDF in it, when the test returns.
        QTemporaryDir carpeta;
        const QString pdf = carpeta.filePath(QStringLiteral("larga.pdf"));
        guia->GuardaPdf(pdf);
        const QList<Palabra> palabras = PalabrasDelPdf(pdf);
        // Requiring more than 40 words guards against an empty list from a missing or failed
        // pdftotext.
        QVERIFY(palabras.size() > 40);

        // Label boxes are measured from the printable area, so they are shifted by the page margin
        // on both axes before being compared with page coordinates. The 0.4 mm slack absorbs
        // rounding in the PDF.
        const double margen = guia->Margen(), holgura = 0.4;
        QString todo;
        for (const Palabra& w : palabras) {
            todo += w.texto + QLatin1Char(' ');
            bool dentro = false;
            for (const QString& n : guia->Nombres()) {
                const ElementoInforme& e = guia->Etiqueta(n);
                const QRectF caja = e.mm.translated(margen, margen);
                // A word belongs to a label only if the label has text and the word's left, top
                // and bottom edges lie within the box plus the slack.
                if (e.texto.isEmpty() || w.mm.left() < caja.left() - holgura ||
                    w.mm.top() < caja.top() - holgura || w.mm.bottom() > caja.bottom() + holgura)
                    continue;
                // Labels with autoAncho may grow to the right, so the right edge is checked only
                // for fixed-width labels.
                if (e.autoAncho || w.mm.right() <= caja.right() + holgura) {
                    dentro = true;
                    break;
                }
            }
            QVERIFY2(dentro, qPrintable(QStringLiteral("%1 en %2,%3 a %4,%5")
                                            .arg(w.texto)
                                            .arg(w.mm.left())
                                            .arg(w.mm.top())
                                            .arg(w.mm.right())
                                            .arg(w.mm.bottom())));
        }
        // Compares every pair of words. Shrinking each box by 0.1 mm per side keeps words that
        // merely touch from counting as overlapping.
        for (qsizetype i = 0; i < palabras.size(); ++i)
            for (qsizetype j = i + 1; j < palabras.size(); ++j) {
                const QRectF a = palabras[i].mm.adjusted(0.1, 0.1, -0.1, -0.1);
                QVERIFY2(
                    !a.intersects(palabras[j].mm.adjusted(0.1, 0.1, -0.1, -0.1)),
                    qPrintable(palabras[i].texto + QStringLiteral(" sobre ") + palabras[j].texto));
            }
        // Each long value is there whole, smaller, or cut at a word with "…".
        for (const QString& valor :
             {QString::fromUtf8("Cantón Ñuflo de Chávez"),
              QStringLiteral("Salinas de Garci Mendoza"),
              QString::fromUtf8("Manuel María Caballero"), QString::fromUtf8("BIOGÉNESIS BAGÓ")}) {
            const QString primera = valor.section(QLatin1Char(' '), 0, 0);
            QVERIFY2(todo.contains(valor) || todo.contains(primera + QChar(0x2026)) ||
                         todo.contains(primera + QLatin1Char(' ')),
                     qPrintable(valor + QStringLiteral(" en: ") + todo));
        }
        // The untouched ARGENTINA and the authorisation date are checked only on A4.
        if (!segunda) {
            QVERIFY(todo.contains(QStringLiteral("ARGENTINA")));
            QVERIFY(todo.contains(QStringLiteral("25/12/2026")));
        }
    }

    // The fit of a value to its box: whole when it fits, smaller down to the legible minimum,
    // then cut after the last word that fits, with "…".
    void ajusteDelTexto() {
        // The image serves as a 300 dpi paint device, since 11811 dots per metre ≈ 300 dots per
        // inch. The pixels per millimetre are then 300 / 25.4 ≈ 11.81, so the 24.1 × 4.5 mm box is
        // about 284.6 × 53.1 px.
        QImage lienzo(100, 100, QImage::Format_RGB32);
        lienzo.setDotsPerMeterX(11811); // 300 dpi
        lienzo.setDotsPerMeterY(11811);
        const double px = 300 / 25.4;
        const QFont f = Informe::Fuente(8.25);
        const QSizeF caja(24.1 * px, 4.5 * px);
        // A short word fits at the requested 8.25 pt, so it comes back unchanged, not reduced and
        // not cut.
        TextoAjustado a = AjustaTexto(QStringLiteral("BAGO"), f, caja, true, &lienzo);
        QVERIFY(!a.reducido && !a.cortado && a.texto == QStringLiteral("BAGO"));
        // The longer name fits only at a smaller size, which stays at or above the legible
        // minimum, so it is reduced but not cut.
        a = AjustaTexto(QString::fromUtf8("BIOGÉNESIS BAGÓ"), f, caja, true, &lienzo);
        QVERIFY(a.reducido && !a.cortado);
        QVERIFY(a.fuente.pointSizeF() >= PuntosMinimosLegibles && a.fuente.pointSizeF() < 8.25);
        // The route is too long even at the minimum size, so it is cut after a whole word and "…"
        // is appended.
        a = AjustaTexto(QStringLiteral("SANTA CRUZ DE LA SIERRA - WARNES - MONTERO - PORTACHUELO"),
                        f, caja, false, &lienzo);
        QVERIFY(a.cortado && a.texto.endsWith(QChar(0x2026)));
        QVERIFY2(!a.texto.chopped(1).endsWith(QLatin1Char('-')) &&
                     !a.texto.chopped(1).endsWith(QLatin1Char(' ')),
                 qPrintable(a.texto)); // never cut after a separator
        QCOMPARE(a.fuente.pointSizeF(), PuntosMinimosLegibles);
        // The kept part must be the start of the original, ending at or after "WARNES" or
        // somewhere before it.
        QVERIFY(QStringLiteral("SANTA CRUZ DE LA SIERRA - WARNES").startsWith(a.texto.chopped(1)) ||
                a.texto.chopped(1).startsWith(QStringLiteral("SANTA CRUZ DE LA SIERRA - WARNES")));
        // The cut text, ellipsis included, fits the box width, with half a pixel allowed for
        // rounding.
        QVERIFY(QFontMetricsF(a.fuente, &lienzo).horizontalAdvance(a.texto) <= caja.width() + 0.5);
        // Two lines fit a box twice a line's height: the text wraps whole at its own size.
        a = AjustaTexto(QString::fromUtf8("BIOGÉNESIS BAGÓ"), f, QSizeF(caja.width(), 9 * px), true,
                        &lienzo);
        QVERIFY(!a.reducido);
    }

    // Each family writes its groups differently. Bovines list age bands, pato (birds) lists only
    // the totals 4 and 6, and suinos list their own age bands. The last two rows end with a
    // newline that the bovine row does not.
    void familiasEnCarta_data() {
        QTest::addColumn<QString>("especie");
        QTest::addColumn<QString>("linea");
        QTest::addColumn<QString>("machos");
        QTest::addColumn<QString>("hembras");
        QTest::newRow("bovinos") << "BOV"
                                 << "Especie: Bovinos"
                                 << "3 M < 12 meses\n1 M > 36 meses\nTotal Machos: 4"
                                 << "4 H < 12 meses\n2 H 13 - 24 meses\nTotal Hembras: 6";
        QTest::newRow("aves") << "PAT"
                              << "AVES: Pato"
                              << "4 Machos\n"
                              << "6 Hembras\n";
        QTest::newRow("otras") << "SUI"
                               << "OTRAS ESPECIES: Suinos"
                               << "3 M 7 - 12 meses\n1 M > 36 meses\nTotal Machos: 4\n"
                               << "4 H 7 - 12 meses\n2 H 13 - 24 meses\nTotal Hembras: 6\n";
    }
    void familiasEnCarta() {
        QFETCH(QString, especie);
        QFETCH(QString, linea);
        QFETCH(QString, machos);
        QFETCH(QString, hembras);
        TfGuiaR2 carta;
        // An empty VacunaOrigen stands for a guide with no origin vaccine read.
        LlenaGuia(carta, true, De(Guia(especie)), {});
        QCOMPARE(T(carta, "qrlEspecie"), linea);
        QCOMPARE(T(carta, "qrlGrupoM"), machos);
        QCOMPARE(T(carta, "qrlGrupoH"), hembras);
        // Total and literal come from the same counts: 10 animals, written as DIEZ.
        QCOMPARE(T(carta, "qrlGrupoL"),
                 QStringLiteral("Total : 10 ANIMALES(S)\nTotal Literal: DIEZ ANIMALES(S)"));
        QCOMPARE(T(carta, "qrlObjetivoMov"), QString::fromUtf8("Recría\nFaena\nTránsito"));
        QVERIFY(
            T(carta, "qrlAutorizacion").contains(QString::fromUtf8("Válido hasta el: 01/01/2027")));
        TfGuiaR a4;
        LlenaGuia(a4, false, De(Guia(especie)), {});
        // The A4 species mark is the label named "qrl" followed by the species code, for example
        // qrlPAT.
        QCOMPARE(T(a4, QStringLiteral("qrl%1").arg(especie).toLatin1().constData()),
                 QStringLiteral("X"));
    }

    // Only group 0 counted: no group line, the male total and a total of 5.
    void soloGrupoCeroBovino() {
        // Grupo_TT is left at 10, yet the printed total is 5, so the total shown follows the group
        // counts.
        QVariantMap g = Guia(QStringLiteral("BOV"));
        for (const char* c : {"Grupo_1M", "Grupo_1H", "Grupo_2H", "Grupo_4M"})
            g[c] = 0;
        g["Grupo_0M"] = 5;
        TfGuiaR2 carta;
        LlenaGuia(carta, true, De(g), {});
        // Group 0 gives no age line, so only the male total remains, and with every female count
        // at zero the female text is empty.
        QCOMPARE(T(carta, "qrlGrupoM"), QStringLiteral("Total Machos: 5"));
        QCOMPARE(T(carta, "qrlGrupoH"), QString());
        QVERIFY(T(carta, "qrlGrupoL").startsWith(QStringLiteral("Total : 5 ANIMALES(S)")));
    }

    // The command: nothing without group counts; cancel and preview log nothing; a print on
    // the numbered form logs one row and stores the number; a test print logs 0 and keeps it.
    void comandoDeImpresion() {
        // The recorder collects the messages shown to the user, and the paths queued in archivos
        // are where each PDF print goes, in order, as the file checks below show.
        GrabadoraInstalada grabadora;
        QTemporaryDir carpeta;
        int dialogos = 0;
        QString accion;
        QSize vista;
        // Answers each modal dialog in place of a user. A preview is rejected after its size is
        // recorded. The print dialog is counted and driven according to the current accion.
        Ventanas::InstalaManejador([&](QDialog& d) {
            if (qobject_cast<QPrintPreviewDialog*>(&d)) {
                vista = d.size();
                return int(QDialog::Rejected);
            }
            ++dialogos;
            auto& imp = dynamic_cast<TfImprimir&>(d);
            if (accion == QLatin1String("cancelar"))
                return int(QDialog::Rejected);
            // Chooses the PDF-file printer entry, which dialogo shows to be the last one in the
            // list.
            imp.cbPrinters->setCurrentIndex(TfImprimir::IndiceArchivoPdf());
            const bool prueba = accion.startsWith(QLatin1String("prueba"));
            // A test print uses type button 0, and every other accion uses the numbered form,
            // button 1.
            imp.tipo->button(prueba ? 0 : 1)->click();
            if (accion == QLatin1String("prueba sin vista"))
                imp.cbPrevia->setChecked(false);
            if (!prueba)
                imp.eFinal->setText(accion == QLatin1String("sin numero") ? QString()
                                                                          : QStringLiteral("4711"));
            imp.BitBtn1->click();
            return d.result();
        });
        QVariantMap g = Guia(QStringLiteral("BOV"));
        auto registros = [&] {
            return base_->Valor(QStringLiteral("SELECT COUNT(*) FROM Impresiones")).toInt();
        };
        auto talonario = [&] {
            return base_->Valor(QStringLiteral("SELECT NroTalonario FROM Guias WHERE NroGuia = 12"))
                .toInt();
        };

        // With no total in Grupo_TT, ImprimeGuia returns without opening the print dialog.
        g["Grupo_TT"] = QVariant();
        ImprimeGuia(De(g));
        QCOMPARE(dialogos, 0);
        g["Grupo_TT"] = 10;

        // A cancel and a test print shown only in preview both reach the dialog (2 dialogs) but
        // log no rows.
        accion = QStringLiteral("cancelar");
        ImprimeGuia(De(g));
        accion = QStringLiteral("prueba");
        ImprimeGuia(De(g)); // with preview
        QCOMPARE(dialogos, 2);
        QCOMPARE(registros(), 0);
        // The preview opens large enough to read a guide: most of the screen's height.
        const QRect pantalla = QGuiApplication::primaryScreen()->availableGeometry();
        // The preview must take at least 80% of the available screen height and be at least half
        // as wide as it is tall.
        QVERIFY2(vista.height() >= pantalla.height() * 8 / 10 &&
                     vista.width() >= vista.height() / 2,
                 qPrintable(QStringLiteral("%1x%2").arg(vista.width()).arg(vista.height())));

        // An empty form number is refused with a message, and nothing is logged.
        accion = QStringLiteral("sin numero");
        ImprimeGuia(De(g));
        QCOMPARE(grabadora->Textos().last(),
                 QString::fromUtf8("Debe escribir el número correlativo de certificado !"));
        QCOMPARE(registros(), 0);

        const QString pdf = carpeta.filePath(QStringLiteral("guia.pdf"));
        grabadora->archivos.enqueue(pdf);
        accion = QStringLiteral("final");
        ImprimeGuia(De(g));
        QVERIFY(QFileInfo(pdf).size() > 1000);
        QCOMPARE(registros(), 1);
        // The log row holds the document type, the reference SCZ-12, the form number and the
        // trimmed establishment name.
        QCOMPARE(base_
                     ->Valor(QStringLiteral("SELECT TipoDocumento || '|' || Solicitud || '|' || "
                                            "NroFormulario || '|' || Empresa FROM Impresiones"))
                     .toString(),
                 QString::fromUtf8("CGMA|SCZ-12|4711|ESTANCIA LA CAÑADA"));
        // The number typed on the numbered form replaces the guide's seeded 555.
        QCOMPARE(talonario(), 4711);

        // A test print still logs a row, but with form number 0, and it leaves the stored form
        // number at 4711.
        grabadora->archivos.enqueue(carpeta.filePath(QStringLiteral("prueba.pdf")));
        accion = QStringLiteral("prueba sin vista");
        ImprimeGuia(De(g));
        QCOMPARE(registros(), 2);
        QCOMPARE(base_->Valor(QStringLiteral("SELECT MIN(NroFormulario) FROM Impresiones")).toInt(),
                 0);
        QCOMPARE(talonario(), 4711);

        // The PDF carries the guide's texts at their places.
        QProcess texto;
        texto.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // If pdftotext cannot be started, these text checks are skipped rather than failed.
        if (texto.waitForStarted() && texto.waitForFinished()) {
            const QString contenido = QString::fromUtf8(texto.readAllStandardOutput());
            QVERIFY2(contenido.contains(QString::fromUtf8("GUÍA NRO: SCZ-12")),
                     qPrintable(contenido));
            QVERIFY(contenido.contains(QStringLiteral("DIEZ ANIMALES(S)")));
        }
    }

    // The preview's print command prints where the program's print dialog says ("Archivo PDF"
    // here, a workstation without printers) and logs the print; a file that cannot be written
    // is said in Spanish and the preview stays open for another try.
    void imprimirDesdeLaVista() {
        GrabadoraInstalada grabadora;
        QTemporaryDir carpeta;
        const QString pdf = carpeta.filePath(QStringLiteral("vista.pdf"));
        // The first path lies in a folder that does not exist, so the first print from the preview
        // fails, and the second path succeeds.
        grabadora->archivos.enqueue(carpeta.filePath(QStringLiteral("no/existe/vista.pdf")));
        grabadora->archivos.enqueue(pdf);
        int intentos = 0;
        bool cerrada = false;
        Ventanas::InstalaManejador([&](QDialog& d) {
            if (auto* vista = qobject_cast<QPrintPreviewDialog*>(&d)) {
                // The preview's print action is found by its object name, and if it is absent the
                // preview is rejected and the attempt count stays at 0.
                auto* imprimir = vista->findChild<QAction*>(QStringLiteral("imprimir"));
                if (!imprimir)
                    return int(QDialog::Rejected);
                // Triggers print until the dialog is accepted, at most twice. The failed write
                // leaves the preview open, and the second write accepts it.
                for (; intentos < 2 && d.result() != QDialog::Accepted; ++intentos)
                    imprimir->trigger();
                cerrada = d.result() == QDialog::Accepted;
                return d.result();
            }
            auto& imp = dynamic_cast<TfImprimir&>(d);
            imp.cbPrinters->setCurrentIndex(TfImprimir::IndiceArchivoPdf());
            imp.tipo->button(0)->click(); // a test print, with its preview
            imp.BitBtn1->click();
            return d.result();
        });
        ImprimeGuia(De(Guia(QStringLiteral("BOV"))));
        QCOMPARE(intentos, 2);
        QVERIFY(cerrada);
        QVERIFY2(grabadora->Textos().value(0).contains(QString::fromUtf8("No se pudo escribir")),
                 qPrintable(grabadora->Textos().join(QLatin1Char('|'))));
        QVERIFY(QFileInfo(pdf).size() > 1000);
        // Only the successful attempt is logged, so there is exactly one row.
        QCOMPARE(base_->Valor(QStringLiteral("SELECT COUNT(*) FROM Impresiones")).toInt(), 1);
    }

    // The reference keeps the district and a hyphen up to 6 digits, drops the hyphen at 7 digits,
    // and keeps only the number from 8 digits on. Every expected result is at most 10 characters,
    // as in "SCZ-123456" and "SCZ1234567".
    void referenciaDelRegistro_data() {
        QTest::addColumn<QString>("distrital");
        QTest::addColumn<qint64>("nro");
        QTest::addColumn<QString>("referencia");
        QTest::newRow("corta") << "SCZ" << qint64(1234) << "SCZ-1234";
        QTest::newRow("justa") << "SCZ" << qint64(123456) << "SCZ-123456";
        QTest::newRow("sin guion") << "SCZ" << qint64(1234567) << "SCZ1234567";
        QTest::newRow("solo numero") << "SCZ" << qint64(12345678) << "12345678";
        // 2147483647, the largest 32-bit int, has ten digits and is printed alone.
        QTest::newRow("diez cifras") << "BEN" << qint64(2147483647) << "2147483647";
    }
    void referenciaDelRegistro() {
        QFETCH(QString, distrital);
        QFETCH(qint64, nro);
        QFETCH(QString, referencia);
        QCOMPARE(ReferenciaImpresion(distrital, nro), referencia);
    }

    // A print on a numbered form never loses its number: 0 typed is stored; a long guide number
    // is logged; a guide gone from the database is refused before the page goes out; a PDF that
    // cannot be written records nothing; a log that cannot be written still keeps the number
    // and says so.
    void numeroDelFormulario() {
        GrabadoraInstalada grabadora;
        QTemporaryDir carpeta;
        QString numero;
        Ventanas::InstalaManejador([&](QDialog& d) {
            auto& imp = dynamic_cast<TfImprimir&>(d);
            imp.cbPrinters->setCurrentIndex(TfImprimir::IndiceArchivoPdf());
            imp.tipo->button(1)->click();
            imp.eFinal->setText(numero);
            imp.BitBtn1->click();
            return d.result();
        });
        auto talonario = [&](int nro) {
            return base_
                ->Valor(
                    QStringLiteral("SELECT NroTalonario FROM Guias WHERE NroGuia = %1").arg(nro))
                .toInt();
        };
        auto registros = [&] {
            return base_->Valor(QStringLiteral("SELECT COUNT(*) FROM Impresiones")).toInt();
        };
        // Clears the path queue so each print goes to its own file. Returns the text of an
        // ErrorTarvelion thrown by ImprimeGuia, or an empty string when none is thrown.
        auto imprime = [&](const QVariantMap& g, const QString& pdf) -> QString {
            grabadora->archivos.clear();
            grabadora->archivos.enqueue(pdf);
            try {
                ImprimeGuia(De(g));
            } catch (const ErrorTarvelion& e) {
                return e.Texto();
            }
            return {};
        };
        QVariantMap g = Guia(QStringLiteral("BOV"));

        // "0" is a typed number and is stored, unlike an empty field, which is refused.
        numero = QStringLiteral("0");
        QCOMPARE(imprime(g, carpeta.filePath(QStringLiteral("cero.pdf"))), QString());
        QCOMPARE(talonario(12), 0);
        QCOMPARE(registros(), 1);

        // Renumbers the seeded guide to seven digits, so its log reference loses the hyphen
        // (SCZ1234567).
        base_->Sql(QStringLiteral("UPDATE Guias SET NroGuia = 1234567 WHERE NroGuia = 12"));
        g["NroGuia"] = 1234567;
        numero = QStringLiteral("88");
        QCOMPARE(imprime(g, carpeta.filePath(QStringLiteral("larga.pdf"))), QString());
        QCOMPARE(talonario(1234567), 88);
        QCOMPARE(base_
                     ->Valor(QStringLiteral("SELECT Solicitud FROM Impresiones "
                                            "WHERE NroFormulario = 88"))
                     .toString(),
                 QStringLiteral("SCZ1234567"));

        // Guide 99 is not in the database, so the print fails with its reference in the error and
        // no file is written.
        g["NroGuia"] = 99;
        const QString ausente = carpeta.filePath(QStringLiteral("ausente.pdf"));
        QVERIFY(imprime(g, ausente).contains(QStringLiteral("SCZ-99 ya no existe")));
        QVERIFY(!QFile::exists(ausente));
        g["NroGuia"] = 1234567;

        // The PDF cannot be written, so the stored number stays 88 and the log stays at 2 rows.
        numero = QStringLiteral("90");
        const QString error = imprime(g, carpeta.filePath(QStringLiteral("no/existe/x.pdf")));
        QVERIFY2(error.contains(QStringLiteral("No se pudo escribir")), qPrintable(error));
        QCOMPARE(talonario(1234567), 88);
        QCOMPARE(registros(), 2);

        // The trigger makes every insert into Impresiones fail with 'registro lleno'. The PDF is
        // still written and number 91 is still stored, and the error names both the form number
        // and the database message.
        base_->Sql(QStringLiteral("CREATE TRIGGER sin_registro BEFORE INSERT ON Impresiones "
                                  "BEGIN SELECT RAISE(ABORT, 'registro lleno'); END"));
        numero = QStringLiteral("91");
        const QString pdf = carpeta.filePath(QStringLiteral("sin_registro.pdf"));
        const QString aviso = imprime(g, pdf);
        QVERIFY(QFileInfo(pdf).size() > 1000);
        QVERIFY2(aviso.contains(QString::fromUtf8("formulario Nº 91")), qPrintable(aviso));
        QVERIFY2(aviso.contains(QStringLiteral("registro lleno")), qPrintable(aviso));
        QCOMPARE(talonario(1234567), 91);
    }
};

// Expands to the test program's entry point for this class. The .moc include below is needed
// because a Q_OBJECT class is declared in this .cpp file.
TARVELION_PRUEBA_MAIN(TstImpresionGuia)
#include "tst_impresion_guia.moc"
