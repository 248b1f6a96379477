// The guides-issued report: the kinds' letters, the sums by origin and destination for both
// variants, the last day counted only at 00:00, NULL sums, kinds without a row kept apart in
// "Otros", the named labels and their totals, and the report written to PDF.
#include "apoyo/BaseDePrueba.h"
#include "apoyo/Fixturas.h"
#include "apoyo/Patrones.h"
#include "apoyo/Principal.h"
#include "common/Editores.h"
#include "reports/TfGuias.h"
#include "reports/TfHisto.h"
#include "sesion/Globales.h"
#include "sesion/TdmDatos.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// Each test slot gets a fresh database from init() and frees it in cleanup(). The six guides
// written there are the figures that every comparison below is traced from.
class TstGuiasEmitidas : public QObject {
    Q_OBJECT
    BaseDePrueba* base_ = nullptr;
    TdmDatos* datos_ = nullptr;

    // Writes one guide through GuiaGuardada with only the first group slot set to grupo1M. It then
    // overwrites the origin and destination kinds, the authorisation date and the eight bovine
    // category columns. terneros goes to BOV_Terneros and the other seven get 0. A null terneros
    // makes all eight NULL, which is how guide 5 yields a NULL sum rather than 0.
    void Guia(int nro, const char* especie, const char* oriRubro, const char* desRubro,
              const char* fecha, QVariant terneros, int grupo1M) {
        GuiaGuardada(*base_, nro, QStringLiteral("SCZ"), QLatin1String(especie), "", "", "", "",
                     {grupo1M, 0, 0, 0, 0, 0, 0, 0});
        // The kinds are passed through fromUtf8 so that accented names such as "Importación" reach
        // the table intact.
        base_->Sql(QStringLiteral("UPDATE Guias SET Ori_Rubro = ?, Des_Rubro = ?, "
                                  "Autoriza_Fecha = ?, BOV_Terneros = ?, BOV_Vaquillas = ?, "
                                  "BOV_Torillos = ?, BOV_Novillos = ?, BOV_Vacas = ?, BOV_Toros = "
                                  "?, BOV_Bueyes = ?, BOV_Bufalos = ? WHERE NroGuia = ?"),
                   {QString::fromUtf8(oriRubro), QString::fromUtf8(desRubro),
                    QString::fromLatin1(fecha), terneros, terneros.isNull() ? QVariant() : 0,
                    terneros.isNull() ? QVariant() : 0, terneros.isNull() ? QVariant() : 0,
                    terneros.isNull() ? QVariant() : 0, terneros.isNull() ? QVariant() : 0,
                    terneros.isNull() ? QVariant() : 0, terneros.isNull() ? QVariant() : 0, nro});
    }

private Q_SLOTS:
    // The dates all fall in June 2026, the range the report tests ask for. Guides 2 and 3 share
    // the last day, so only the time separates them: 00:00 is counted and 10:00 is not.
    void init() {
        base_ = new BaseDePrueba;
        base_->Login(QStringLiteral("operador"), QStringLiteral("x"), QStringLiteral("SCZ"),
                     {QStringLiteral("PSi_Lee")});
        Guia(1, "BOV", "Predio", "Matadero", "2026-06-01 00:00:00.000", 5, 7);
        Guia(2, "BOV", "Predio", "Feria", "2026-06-30 00:00:00.000", 3, 2);     // last day, 00:00
        Guia(3, "BOV", "Predio", "Feria", "2026-06-30 10:00:00.000", 100, 100); // later that day
        Guia(4, "BUB", "Feria", "Consumo", "2026-06-15 00:00:00.000", 4, 9);
        // The pig guide has NULL categories and only group figures, so under Categorias it gives
        // NULL for its kinds ("Remate" and "Incubadora").
        Guia(5, "SUI", "Remate", "Incubadora", "2026-06-15 00:00:00.000", QVariant(), 6);
        // The temporary QByteArray lives until the end of this full expression, so constData stays
        // valid for the whole call. Guia decodes it back with fromUtf8.
        Guia(6, "BOV", QString::fromUtf8("Importación").toUtf8().constData(), "Incubadora",
             "2026-06-16 00:00:00.000", 8, 1);
        // The data module is built only after the fixture rows are written.
        datos_ = new TdmDatos;
        base_->AbreSesion(QStringLiteral("operador"), QStringLiteral("x"));
    }
    void cleanup() {
        // Freed in the reverse order of creation.
        delete datos_;
        delete base_;
    }

    void letras() {
        // Kinds map to a letter that names their row in the report. A kind with no letter gives a
        // null QChar and goes to "Otros".
        QCOMPARE(LetraRubro(QStringLiteral("Potrero")), QLatin1Char('O'));
        QCOMPARE(LetraRubro(QStringLiteral("Consumo")), QLatin1Char('C'));
        QVERIFY(LetraRubro(QString::fromUtf8("Importación")).isNull());
        // The Grupos variant filters to bovine guides, which is why the buffalo and pig guides
        // drop out of its sums.
        QCOMPARE(LineasGuiasEmitidas(VarianteGuias::Grupos, false).at(7),
                 QStringLiteral("WHERE especie='BOV'"));
        // With true the statement groups by the origin kind, so the boolean picks origin (true) or
        // destination (false).
        QCOMPARE(LineasGuiasEmitidas(VarianteGuias::Categorias, true).last(),
                 QStringLiteral("GROUP BY Ori_Rubro"));
    }

    void sumas() {
        const QDate d(2026, 6, 1), h(2026, 6, 30);
        const SumasRubros o = LeeGuiasEmitidas(VarianteGuias::Categorias, true, "SCZ", d, h);
        // Categorias by origin: Predio holds guides 1 and 2 (5 + 3). Guide 3 on 30/06 at 10:00 is
        // past the end of the range.
        QCOMPARE(o.porLetra.at('P')[0].toInt(), 8); // 5 + 3; not the 100 at 10:00
        QCOMPARE(o.porLetra.at('F')[0].toInt(), 4); // a buffalo guide counts here
        QVERIFY(o.porLetra.at('R')[0].isNull());    // other species: NULL, printed empty
        QCOMPARE(o.nombresOtros, QStringList{QString::fromUtf8("Importación")});
        // "Importación" has no letter, so guide 6's 8 calves are summed apart under its own name.
        QCOMPARE(o.otros[0].toLongLong(), 8);
        const SumasRubros g = LeeGuiasEmitidas(VarianteGuias::Grupos, false, "SCZ", d, h);
        // Grupos by destination: Matadero gets guide 1's grupo1M of 7.
        QCOMPARE(g.porLetra.at('M')[0].toInt(), 7);
        QCOMPARE(g.porLetra.count('C'), size_t(0)); // the buffalo guide is left out
        // Only guides 5 and 6 go to "Incubadora". The Grupos species filter removes the pig guide,
        // so only guide 6 contributes.
        QCOMPARE(g.nombresOtros, QStringList{"Incubadora"});
        QCOMPARE(g.otros[8].toLongLong(), 1); // only the bovine one
    }

    // The dialog's report: labels by name, totals of the kinds' rows only, written to PDF.
    void reporte() {
        TfGuias t;
        QCOMPARE(t.windowTitle(),
                 QString::fromUtf8("Reporte estadístico sobre guías de movimiento"));
        // The department combo starts on "BEN" and must be switched to the fixture's department.
        QCOMPARE(t.cbJD->currentText(), QStringLiteral("BEN"));
        t.cbJD->setCurrentText(QStringLiteral("SCZ"));
        t.deDesde->setDate(QDate(2026, 6, 1));
        t.deHasta->setDate(QDate(2026, 6, 30));
        const Informe inf = t.Reporte();
        // Labels beginning "qrl" are the origin rows and those beginning "qr" the destination
        // rows, each ending in a two-digit column.
        QCOMPARE(inf.Etiqueta(QStringLiteral("qrlP01")).texto, QStringLiteral("8"));
        // A NULL sum prints as an empty label, while a kind with no guides at all (E, next line)
        // prints "0".
        QCOMPARE(inf.Etiqueta(QStringLiteral("qrlR01")).texto, QString());
        QCOMPARE(inf.Etiqueta(QStringLiteral("qrlE01")).texto, QStringLiteral("0"));
        // The origin total is 8 (P) + 4 (F) = 12. It leaves out the 8 in "Otros" and the empty R.
        QCOMPARE(inf.Etiqueta(QStringLiteral("qrlTot01")).texto, QStringLiteral("12"));
        QCOMPARE(inf.Etiqueta(QStringLiteral("qrlOtros01")).texto, QStringLiteral("8"));
        // The caption of "Otros" ends before the first figures' column.
        QVERIFY(inf.Etiqueta(QStringLiteral("qrlOtrosTitulo")).mm.right() <=
                inf.Etiqueta(QStringLiteral("qrlOtros01")).mm.left());
        QVERIFY(inf.Etiqueta(QStringLiteral("qrOtrosTitulo")).mm.right() <=
                inf.Etiqueta(QStringLiteral("qrOtros01")).mm.left());
        // Consumo receives the buffalo guide's 4 calves as a destination.
        QCOMPARE(inf.Etiqueta(QStringLiteral("qrC09")).texto, QStringLiteral("4"));
        QCOMPARE(inf.Etiqueta(QStringLiteral("qrTot01")).texto, QStringLiteral("12"));
        // The dates are printed as dd/MM/yy, followed by the department on a second line.
        QCOMPARE(inf.Etiqueta(QStringLiteral("lEtiqueta")).texto,
                 QStringLiteral("GUIAS EMITIDAS DESDE EL 01/06/26 AL 30/06/26\nDISTRITAL : SCZ"));
        // The regex counts numeric cells: 5 origin letters, 7 destination letters and 2 total rows
        // give 14 prefixes. 126 matches fourteen rows of nine cells.
        int valores = 0;
        for (const QString& n : inf.Nombres())
            if (QRegularExpression(QStringLiteral("^(qrl[PFREO]|qr[PFREOMC]|qrlTot|qrTot)\\d\\d$"))
                    .match(n)
                    .hasMatch())
                ++valores;
        QCOMPARE(valores, 126);
        QTemporaryDir carpeta;
        const QString pdf = carpeta.filePath(QStringLiteral("guias.pdf"));
        // The PDF is converted to text with the external pdftotext tool. A failure prints the
        // whole extracted text.
        inf.GuardaPdf(pdf);
        QProcess texto;
        texto.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(texto.waitForFinished());
        const QString salida = QString::fromUtf8(texto.readAllStandardOutput());
        QVERIFY2(salida.contains(QString::fromUtf8("SEGÚN ORIGEN")) &&
                     salida.contains(QString::fromUtf8("SEGÚN DESTINO")) &&
                     salida.contains(QString::fromUtf8("Otros (Importación)")),
                 qPrintable(salida));
        // The "new guides" dialog shares the form, differing here only in its title.
        TfGuias21 t21;
        QCOMPARE(t21.windowTitle(),
                 QString::fromUtf8("Reporte estadístico sobre nuevas guías de movimiento"));
    }

    // Dates the wrong way round, or a department without guides, find nothing: the report
    // still shows every kind's row at 0, for the first department of the list as for any
    // other. An emptied start date is the editor's day zero (30/12/1899): from the beginning.
    void sinGuias_data() {
        // In each row, predios is the expected origin Predio cell (qrlP01).
        QTest::addColumn<QDate>("desde");
        QTest::addColumn<QDate>("hasta");
        QTest::addColumn<QString>("distrital");
        QTest::addColumn<QString>("predios");
        QTest::newRow("al revés") << QDate(2026, 6, 30) << QDate(2026, 6, 1) << "SCZ"
                                  << "0";
        QTest::newRow("distrital sin guías") << QDate(2026, 6, 1) << QDate(2026, 6, 30) << "BEN"
                                             << "0";
        // A cleared start date takes in every earlier guide, so guides 1 and 2 give 8 again.
        QTest::newRow("desde vacía") << QDate() << QDate(2026, 6, 30) << "SCZ"
                                     << "8";
    }
    void sinGuias() {
        QFETCH(QDate, desde);
        QFETCH(QDate, hasta);
        QFETCH(QString, distrital);
        QFETCH(QString, predios);
        TfGuias t;
        t.cbJD->setCurrentText(distrital);
        if (desde.isValid())
            t.deDesde->setDate(desde);
        else
            t.deDesde->Limpia();
        t.deHasta->setDate(hasta);
        const Informe inf = t.Reporte();
        QCOMPARE(inf.Etiqueta(QStringLiteral("qrlP01")).texto, predios);
        // Only the empty results check that other rows and totals still print "0" and not blank.
        if (predios == QLatin1String("0"))
            for (const char* n : {"qrlF09", "qrlTot09", "qrP01", "qrC09", "qrTot09"})
                QCOMPARE(inf.Etiqueta(QLatin1String(n)).texto, QStringLiteral("0"));
    }

    // The operator's texts and pictures from [INFORMES], read as written (a backslash stays a
    // backslash); an absent or unreadable picture keeps the default.
    void textosDelOperador() {
        QTemporaryDir carpeta;
        const QString logo = carpeta.filePath(QStringLiteral("logo.png"));
        // A real 40×20 image, so a successful load can be recognised by its size.
        QImage rojo(40, 20, QImage::Format_RGB32);
        rojo.fill(Qt::red);
        QVERIFY(rojo.save(logo));
        // The section is appended to the application's ini file with CRLF line ends.
        QFile ini(ArchivoIni);
        QVERIFY(ini.open(QIODevice::Append));
        // The doubled backslashes in C++ put a literal backslash into the file. The reader must
        // leave "\r" and "\BENI" as plain characters.
        ini.write(QStringLiteral("[INFORMES]\r\nServicio=SENASAG\\BENI\r\nServicio1=JEFATURA "
                                 "\\r DISTRITAL\r\nMinisterio2=AGROPECUARIO Y ÑANDÚ\r\n"
                                 "LogoIzquierdo=%1\r\nLogoDerecho=%1.no\r\n")
                      .arg(logo)
                      .toUtf8());
        ini.close();
        const TextosInforme t = LeeTextosInforme();
        QCOMPARE(t.servicio1, QStringLiteral("JEFATURA \\r DISTRITAL"));
        // Servicio2 is not written, so its default text is expected.
        QCOMPARE(t.servicio2, QStringLiteral("JEFATURA DISTRITAL DE SANIDAD ANIMAL"));
        QCOMPARE(t.ministerio2, QString::fromUtf8("AGROPECUARIO Y ÑANDÚ"));
        QCOMPARE(t.logoIzquierdo.size(), QSize(40, 20));
        // LogoDerecho names a file that does not exist, so it stays a null image.
        QVERIFY(t.logoDerecho.isNull());
        QCOMPARE(NombreServicio(), QStringLiteral("SENASAG\\BENI"));
    }

    // Both layouts, element by element at their millimetre positions with the fixture's
    // values, against the kept ones.
    void disposicion() {
        TfGuias t;
        TfGuias21 t21;
        // TfGuias21 is used through a TfGuias pointer, so both dialogs get the same department and
        // range.
        for (TfGuias* d : std::initializer_list<TfGuias*>{&t, &t21}) {
            d->cbJD->setCurrentText(QStringLiteral("SCZ"));
            d->deDesde->setDate(QDate(2026, 6, 1));
            d->deHasta->setDate(QDate(2026, 6, 30));
        }
        // ComparaConPatron returns an empty string on a match, or else a description of the
        // differences, which is printed on failure.
        const QString r = ComparaConPatron(t.Reporte().Disposicion(),
                                           QStringLiteral("reports/patrones/guias_emitidas.txt"));
        QVERIFY2(r.isEmpty(), qPrintable(r));
        const QString r21 = ComparaConPatron(
            t21.Reporte().Disposicion(), QStringLiteral("reports/patrones/guias_emitidas21.txt"));
        QVERIFY2(r21.isEmpty(), qPrintable(r21));
    }
};

TARVELION_PRUEBA_MAIN(TstGuiasEmitidas)
#include "tst_guias_emitidas.moc"
