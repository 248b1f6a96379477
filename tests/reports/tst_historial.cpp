// The movement history of a premises: the statement as written for both cycle ranges, which
// guides it lists and in what order, the report's named labels and its PDF, and the dialog's
// refusals and hand-back from the premises search.
#include "apoyo/BaseDePrueba.h"
#include "apoyo/Fixturas.h"
#include "apoyo/Grabadora.h"
#include "apoyo/Patrones.h"
#include "apoyo/Principal.h"
#include "common/Grilla.h"
#include "db/Errores.h"
#include "reports/Historial.h"
#include "reports/TfHisto.h"
#include "sesion/Globales.h"
#include "sesion/TdmDatos.h"
#include "vaccination/TfBuscar.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

// Each slot gets a fresh database with geography and the guides written in init(). cleanup() also
// removes any search window a dialog opened.
class TstHistorial : public QObject {
    Q_OBJECT
    BaseDePrueba* base_ = nullptr;
    TdmDatos* datos_ = nullptr;

    // The update is restricted by NroGuia and the origin department, so only that department's
    // guide with the number gets the new date.
    void Fecha(int nro, const QString& dis, const char* fecha) {
        base_->Sql(QStringLiteral("UPDATE Guias SET Autoriza_Fecha = ? WHERE NroGuia = ? AND "
                                  "Ori_IdDistrital = ?"),
                   {QString::fromLatin1(fecha), nro, dis});
    }

private Q_SLOTS:
    void init() {
        base_ = new BaseDePrueba;
        // The geography rows supply the municipality names such as "Cotoca".
        base_->Geografia();
        base_->Login(QStringLiteral("operador"), QStringLiteral("x"), QStringLiteral("SCZ"),
                     {QStringLiteral("PSi_Lee"), QStringLiteral("PSi_GMA_Escribe")});
        // This is premises 500 for cycle 25, the certificate the history is asked about.
        CertificadoCiclo(*base_, QStringLiteral("25"), 500, QStringLiteral("LA ESPERANZA"));
        const QString c25 = QStringLiteral("25");
        // Out of 500/25 (later), into it (earlier), a buffalo guide, another cycle on both
        // sides, the certificate on one side and the cycle only on the other.
        GuiaGuardada(*base_, 1, QStringLiteral("SCZ"), QStringLiteral("BOV"), "500", c25, "900",
                     c25, {3, 0, 0, 0, 0, 0, 0, 1});
        GuiaGuardada(*base_, 2, QStringLiteral("SCZ"), QStringLiteral("BOV"), "900", c25, "500",
                     c25, {2, 0, 0, 0, 0, 0, 0, 0});
        // The buffalo guide is dropped by the bovine filter.
        GuiaGuardada(*base_, 3, QStringLiteral("SCZ"), QStringLiteral("BUB"), "500", c25, "900",
                     c25, {1, 0, 0, 0, 0, 0, 0, 0});
        // Guide 4 names cycle 24 on both sides, so it is dropped by the cycle filter.
        GuiaGuardada(*base_, 4, QStringLiteral("SCZ"), QStringLiteral("BOV"), "500", "24", "900",
                     "24", {9, 0, 0, 0, 0, 0, 0, 0});
        // Guide 5 has cycle 24 at origin but 25 at destination, so it matches.
        GuiaGuardada(*base_, 5, QStringLiteral("SCZ"), QStringLiteral("BOV"), "500", "24", "900",
                     c25, {4, 0, 0, 0, 0, 0, 0, 0});
        // The dates put guide 2 first, then 1, then 5, giving the list order checked in lista().
        Fecha(1, QStringLiteral("SCZ"), "2026-06-10 00:00:00.000");
        Fecha(2, QStringLiteral("SCZ"), "2026-06-01 00:00:00.000");
        Fecha(5, QStringLiteral("SCZ"), "2026-06-20 00:00:00.000");
        datos_ = new TdmDatos;
        base_->AbreSesion(QStringLiteral("operador"), QStringLiteral("x"));
        datos_->LeePerfil();
        // The dialog's cycle combo starts on this global's value.
        CicloActual = QStringLiteral("25");
    }
    void cleanup() {
        // A search window opened by the dialog is deleted here. When none was opened the pointer
        // is null and the delete does nothing.
        delete fBuscar.data();
        delete datos_;
        delete base_;
    }

    void sentencia() {
        const QStringList l25 = LineasHistorial(QStringLiteral("500"), QStringLiteral("25"));
        // For cycle 25 the bovine total is summed from the ten Grupo_ columns.
        QCOMPARE(l25.at(3), QStringLiteral("(G.Grupo_0M+G.Grupo_0H+G.Grupo_1M+G.Grupo_1H+G.Grupo_"
                                           "2M+G.Grupo_2H+G.Grupo_3M+G.Grupo_3H+G.Grupo_4M+G."
                                           "Grupo_4H) AS BOV_Total"));
        QCOMPARE(l25.mid(7), (QStringList{"WHERE G.Especie='BOV'",
                                          "and (G.Ori_Certificado=500 OR G.Des_Certificado=500)",
                                          "AND (G.Ori_Ciclo='25' OR G.Des_Ciclo='25')",
                                          "ORDER BY G.Autoriza_Fecha"}));
        const QStringList l20 = LineasHistorial(QStringLiteral("500"), QStringLiteral("20"));
        // For cycle 20 the total is built from the BOV_ category columns and the WHERE has only
        // the certificate condition.
        QVERIFY(l20.at(3).startsWith(QStringLiteral("(G.BOV_Terneros+G.BOV_Vaquillas")));
        QCOMPARE(l20.at(7),
                 QStringLiteral("WHERE (G.Ori_Certificado=500 OR G.Des_Certificado=500)"));
        // The certificate goes into the statement unquoted, so text that does not convert to a
        // number throws ErrorConversion.
        QVERIFY_THROWS_EXCEPTION(ErrorConversion,
                                 LineasHistorial(QStringLiteral("5 OR 1=1"), QStringLiteral("25")));
    }

    // The bovine guides that name the certificate on a side and the cycle on a side, by date.
    void lista() {
        const auto filas = LeeHistorial(QStringLiteral("500"), QStringLiteral("25"));
        QStringList r;
        for (const FilaHistorial& f : filas)
            r << f.nroGuia + QLatin1Char(':') + f.total.toString();
        // Each entry is the guide number and its total, in date order.
        QCOMPARE(r, (QStringList{"2:2", "1:4", "5:4"}));
        // The first row is guide 2, whose origin premises 900 lies in Cotoca.
        QCOMPARE(filas.front().oriMunicipio, QStringLiteral("Cotoca"));
    }

    // The report: its named labels filled and a PDF whose text holds the header and the rows.
    void informe() {
        const auto filas = LeeHistorial(QStringLiteral("500"), QStringLiteral("25"));
        // The arguments are header fields, the rows, the service name and the print date.
        const Informe inf = InformeHistorial(
            {QStringLiteral("LA ESPERANZA"), QStringLiteral("SCZ - Cotoca"),
             QStringLiteral("ROCA ANA"), QStringLiteral("Corresponde al 25 avo ciclo")},
            filas, QStringLiteral("SERVICIO DE PRUEBA"), QDate(2026, 12, 10));
        QCOMPARE(inf.Etiqueta(QStringLiteral("qrlCiclo")).texto,
                 QStringLiteral("Corresponde al 25 avo ciclo"));
        QCOMPARE(inf.Etiqueta(QStringLiteral("qrlImpresion")).texto,
                 QString::fromUtf8("Fecha de impresión: 10/12/2026"));
        // This is the label's position in millimetres.
        QCOMPARE(inf.Etiqueta(QStringLiteral("qrlPredio")).mm.topLeft(), QPointF(3.2, 21.2));
        const QString patron =
            ComparaConPatron(inf.Disposicion(), QStringLiteral("reports/patrones/historial.txt"));
        QVERIFY2(patron.isEmpty(), qPrintable(patron));
        QTemporaryDir carpeta;
        const QString pdf = carpeta.filePath(QStringLiteral("historial.pdf"));
        inf.GuardaPdf(pdf);
        QProcess texto;
        texto.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(texto.waitForFinished());
        const QString t = QString::fromUtf8(texto.readAllStandardOutput());
        QVERIFY2(t.contains(QStringLiteral("REGISTRO DE MOVIMIENTO DE GANADO BOVINO")),
                 qPrintable(t));
        QVERIFY(t.contains(QStringLiteral("01/06/2026")));
        QVERIFY(t.contains(QStringLiteral("LA ESPERANZA")));
        // No guide: title, header and summary all the same.
        const Informe vacio = InformeHistorial({}, {}, QStringLiteral("S"), QDate(2026, 12, 10));
        vacio.GuardaPdf(pdf);
        // Even with no rows the PDF carries the title, header and summary, so it is far from
        // empty.
        QVERIFY(QFile(pdf).size() > 500);
    }

    // No premises: the message and the dialog ends; cycles the search cannot serve are said;
    // the search hands back mode 3.
    void dialogo() {
        // The recorder captures the message texts the dialogs would show.
        GrabadoraInstalada g;
        {
            TfHisto h;
            QCOMPARE(h.windowTitle(), QStringLiteral("Historial del movimiento de ganado"));
            QCOMPARE(h.cCiclo->currentText(), QStringLiteral("25"));
            QCOMPARE(h.cJD->currentText(), QStringLiteral("BEN"));
            // With no premises chosen, the button gives the message and the dialog still ends as
            // Accepted.
            h.BitBtn2->click();
            QCOMPARE(g->Textos(), QStringList{"Debe seleccionar un establecimiento ganadero !"});
            QCOMPARE(h.result(), int(QDialog::Accepted));
            h.cCiclo->setCurrentText(QStringLiteral("15"));
            // The search button refuses cycle 15 with a second message and opens no search window.
            h.SpeedButton3->click();
            QCOMPARE(g->Textos().size(), 2);
            QVERIFY(g->Textos().last().contains(QStringLiteral("ciclo 15")));
            QVERIFY(!fBuscar);
        }
        TfHisto h;
        h.cJD->setCurrentText(QStringLiteral("SCZ"));
        // With a department that has premises, the search window opens in mode 3.
        h.SpeedButton3->click();
        QVERIFY(fBuscar);
        QCOMPARE(fBuscar->ModoBusqueda, 3);
        // The lowercase "esperanza" still finds "LA ESPERANZA". Inserting fills certificate, name
        // and location back into the dialog.
        fBuscar->eBuscar->setText(QStringLiteral("esperanza"));
        fBuscar->bbBuscar->click();
        fBuscar->bbInsertar->click();
        QCOMPARE(h.eCertif->text(), QStringLiteral("500"));
        QCOMPARE(h.ePredio->text(), QStringLiteral("LA ESPERANZA"));
        QCOMPARE(h.eUbica->text(), QStringLiteral("SCZ - Cotoca"));
        int vistas = 0;
        // Every dialog shown is counted and rejected at once. The handler is cleared straight
        // after so later code is unaffected.
        Ventanas::InstalaManejador([&](QDialog&) {
            ++vistas;
            return int(QDialog::Rejected);
        });
        h.BitBtn2->click();
        Ventanas::InstalaManejador({});
        QCOMPARE(vistas, 1); // the preview
    }
};

TARVELION_PRUEBA_MAIN(TstHistorial)
#include "tst_historial.moc"
