// The developer's free query console: the statement's lines, the first-six-characters rule
// with its surprising cases, T-SQL run on the embedded database, a failing statement, the
// export, and that no other login opens it.
#include "apoyo/BaseDePrueba.h"
#include "apoyo/Fixturas.h"
#include "apoyo/Grabadora.h"
#include "apoyo/Principal.h"
#include "app/Aperturas.h"
#include "common/Grilla.h"
#include "db/Errores.h"
#include "reports/TfAvanzada.h"
#include "sesion/Globales.h"
#include "sesion/TdmDatos.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

// Two accounts share one database: sistemas, with read and write roles, and operador, with reading
// only. The session opens as sistemas and LeePerfil loads its profile before any window is opened.
class TstAvanzada : public QObject {
    Q_OBJECT
    BaseDePrueba* base_ = nullptr;
    TdmDatos* datos_ = nullptr;

private Q_SLOTS:
    void init() {
        base_ = new BaseDePrueba;
        // Loads the provinces that the queries below read.
        base_->Geografia();
        base_->Login(QStringLiteral("sistemas"), QStringLiteral("x"), QStringLiteral("SCZ"),
                     {QStringLiteral("PSi_Lee"), QStringLiteral("PSi_GMA_Escribe")});
        base_->Login(QStringLiteral("operador"), QStringLiteral("x"), QStringLiteral("SCZ"),
                     {QStringLiteral("PSi_Lee")});
        datos_ = new TdmDatos;
        base_->AbreSesion(QStringLiteral("sistemas"), QStringLiteral("x"));
        datos_->LeePerfil();
    }
    void cleanup() {
        // Deletes the window opened during the test, if any, before its data module and database.
        delete fAvanzada.data();
        delete datos_;
        delete base_;
    }

    // Only the raw text's first six characters decide whether it is a query, case ignored.
    // "select*" starts with "select" and counts. " select" starts with " selec" and does not. A
    // leading comment fails even though its remaining line starts with SELECT. Lines drop blank
    // and comment-only lines but keep a comment after code.
    void regla_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("lineas");
        QTest::addColumn<bool>("consulta");
        QTest::newRow("select* en minúsculas")
            << "select* from Provincias" << QStringList{"select* from Provincias"} << true;
        QTest::newRow("comentario primero") << "-- provincias\nSELECT * FROM Provincias"
                                            << QStringList{"SELECT * FROM Provincias"} << false;
        QTest::newRow("un blanco delante")
            << " select * from Provincias" << QStringList{" select * from Provincias"} << false;
        QTest::newRow("líneas vacías y comentario tras el código")
            << "SELECT *\n\n   \nFROM Provincias -- todas\n  -- fin"
            << QStringList{"SELECT *", "FROM Provincias -- todas"} << true;
        QTest::newRow("orden") << "UPDATE Provincias SET NombreProvincia = 'X'"
                               << QStringList{"UPDATE Provincias SET NombreProvincia = 'X'"}
                               << false;
    }
    void regla() {
        QFETCH(QString, texto);
        QFETCH(QStringList, lineas);
        QFETCH(bool, consulta);
        QCOMPARE(LineasAvanzadas(texto), lineas);
        QCOMPARE(EsConsultaAvanzada(texto), consulta);
    }

    // T-SQL runs on the embedded database; a command empties the grid; a failure shows the
    // database's text and leaves the grid empty.
    void ejecucion() {
        // sistemas is allowed, so the window opens and fAvanzada points to it.
        AbreConsultaAvanzada();
        QVERIFY(fAvanzada);
        TfAvanzada& a = *fAvanzada;
        QCOMPARE(a.windowTitle(), QStringLiteral("Consulta avanzada a la base de datos"));
        // Two rows come back. Column 1 of the first holds the upper-cased name with its accented
        // letters, "ANDRÉS IBÁÑEZ".
        a.mTexto->setPlainText(QStringLiteral("SELECT TOP 2 IdProvincia, UPPER(NombreProvincia) AS "
                                              "N\nFROM Provincias WHERE IdDistrital = 'SCZ'\n"
                                              "ORDER BY IdProvincia"));
        a.sbEjecuta->click();
        QCOMPARE(a.DBGrid1->Modelo().Filas(), 2);
        QCOMPARE(a.DBGrid1->Modelo().Texto(0, 1), QString::fromUtf8("ANDRÉS IBÁÑEZ"));
        // A command, with the rights of the session (the developer issues guides here).
        GuiaGuardada(*base_, 1, QStringLiteral("SCZ"), QStringLiteral("BOV"), "", "", "", "", {});
        a.mTexto->setPlainText(
            QStringLiteral("UPDATE Guias SET SolicitanteNombre = 'O''Connor' WHERE NroGuia = 1"));
        // A command leaves the grid with no rows. The doubled quote is stored as a single
        // apostrophe.
        a.sbEjecuta->click();
        QCOMPARE(a.DBGrid1->Modelo().Filas(), 0);
        QCOMPARE(base_->Valor(QStringLiteral("SELECT SolicitanteNombre FROM Guias")).toString(),
                 QStringLiteral("O'Connor"));
        // A query right after refills the grid.
        a.mTexto->setPlainText(QStringLiteral("SELECT * FROM Provincias"));
        a.sbEjecuta->click();
        QVERIFY(a.DBGrid1->Modelo().Filas() > 0);
        a.mTexto->setPlainText(QStringLiteral("SELECT * FROM NoExiste"));
        // Calling the handler directly lets the test catch the ErrorBaseDatos it throws.
        try {
            a.sbEjecutaClick();
            QFAIL("la sentencia debía fallar");
        } catch (const ErrorBaseDatos& e) {
            QVERIFY2(e.Texto().contains(QStringLiteral("NoExiste")), qPrintable(e.Texto()));
        }
        // After the failure the grid is empty, although the previous query had filled it.
        QCOMPARE(a.DBGrid1->Modelo().Filas(), 0);
        // "SELEC " fails the six-character rule, so it is sent as a command; the database's error
        // names SELEC.
        a.mTexto->setPlainText(QStringLiteral("SELEC * FROM Provincias"));
        try {
            a.sbEjecutaClick();
            QFAIL("la sentencia debía fallar");
        } catch (const ErrorBaseDatos& e) {
            QVERIFY2(e.Texto().contains(QStringLiteral("SELEC")), qPrintable(e.Texto()));
        }
        QCOMPARE(a.DBGrid1->Modelo().Filas(), 0);
        // A DROP is sent as typed; the embedded server lets no session change the structure
        // and says so in its own terms; the table stays.
        a.mTexto->setPlainText(QStringLiteral("DROP TABLE Talonarios"));
        try {
            a.sbEjecutaClick();
            QFAIL("el DROP debía negarse");
        } catch (const ErrorBaseDatos& e) {
            QVERIFY2(e.Texto().contains(QStringLiteral("cambiar la estructura")) &&
                         !e.Texto().contains(QStringLiteral("sqlite")),
                     qPrintable(e.Texto()));
        }
        // Talonarios is still in the schema after the refused DROP.
        QCOMPARE(base_
                     ->Valor(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = "
                                            "'Talonarios'"))
                     .toInt(),
                 1);
    }

    // The export writes the grid; before any query it writes nothing and says so all the same.
    void exportacion() {
        // Each file name queued in archivos answers one save dialog, in order.
        GrabadoraInstalada g;
        QTemporaryDir carpeta;
        AbreConsultaAvanzada();
        TfAvanzada& a = *fAvanzada;
        const QString vacio = carpeta.filePath(QStringLiteral("vacio.csv"));
        g->archivos.enqueue(vacio);
        // Before any query, Export creates no file but still shows its saved message.
        a.SpeedButton1->click();
        QVERIFY(!QFile::exists(vacio));
        QVERIFY(g->Textos().last().startsWith(QStringLiteral("Se guardó el archivo ")));
        a.mTexto->setPlainText(QStringLiteral("SELECT IdProvincia FROM Provincias WHERE "
                                              "IdDistrital = 'BEN' ORDER BY IdProvincia"));
        a.sbEjecuta->click();
        const QString csv = carpeta.filePath(QStringLiteral("provincias.csv"));
        g->archivos.enqueue(csv);
        a.SpeedButton1->click();
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A header line, then one line per row, each ending in CRLF. The codes keep their leading
        // zero as text.
        QCOMPARE(f.readAll(), QByteArray("IdProvincia\r\n01\r\n02\r\n"));
    }

    // Nobody else opens it, whatever the caller.
    void soloSistemas() {
        // The session switches to operador and the profile is read again. The window then refuses
        // to open and shows one message.
        GrabadoraInstalada g;
        base_->AbreSesion(QStringLiteral("operador"), QStringLiteral("x"));
        datos_->LeePerfil();
        AbreConsultaAvanzada();
        QVERIFY(!fAvanzada);
        QCOMPARE(g->Textos().size(), 1);
    }
    // A batch runs whole, as the server runs it, whether or not ";" separates its statements;
    // the grid shows its first result; a failing statement stops it and says what ran before.
    void lotes() {
        AbreConsultaAvanzada();
        TfAvanzada& a = *fAvanzada;
        // Stores guides 1 and 2 in SCZ for the batch updates.
        for (int n : {1, 2})
            GuiaGuardada(*base_, n, QStringLiteral("SCZ"), QStringLiteral("BOV"), "", "", "", "",
                         {});
        // Applicant names joined by commas in guide number order, e.g. "A,B".
        auto nombres = [&] {
            return base_
                ->Valor(QStringLiteral("SELECT group_concat(SolicitanteNombre, ',') FROM (SELECT "
                                       "SolicitanteNombre FROM Guias ORDER BY NroGuia)"))
                .toString();
        };
        // Two statements separated by a semicolon both run.
        a.mTexto->setPlainText(QStringLiteral(
            "UPDATE Guias SET SolicitanteNombre = 'A' WHERE NroGuia = 1; UPDATE Guias SET "
            "SolicitanteNombre = 'B' WHERE NroGuia = 2"));
        a.sbEjecutaClick();
        QCOMPARE(nombres(), QStringLiteral("A,B"));
        // Two statements on separate lines with no semicolon also both run.
        a.mTexto->setPlainText(
            QStringLiteral("UPDATE Guias SET SolicitanteNombre = 'C' WHERE NroGuia = 1\n"
                           "UPDATE Guias SET SolicitanteNombre = 'D' WHERE NroGuia = 2"));
        a.sbEjecutaClick();
        QCOMPARE(nombres(), QStringLiteral("C,D"));

        // The first statement sets E and the second fails. The third never runs, so guide 2 keeps
        // D from the previous batch: "E,D".
        a.mTexto->setPlainText(
            QStringLiteral("UPDATE Guias SET SolicitanteNombre = 'E' WHERE NroGuia = 1\n"
                           "INSERT INTO NoExiste VALUES (1)\n"
                           "UPDATE Guias SET SolicitanteNombre = 'F' WHERE NroGuia = 2"));
        QString error;
        try {
            a.sbEjecutaClick();
        } catch (const ErrorBaseDatos& e) {
            error = e.Texto();
        }
        QVERIFY2(error.contains(QStringLiteral("NoExiste")) &&
                     error.endsWith(QString::fromUtf8("Se ejecutó la sentencia 1 del lote; la "
                                                      "sentencia 2 falló y las siguientes no se "
                                                      "ejecutaron.")),
                 qPrintable(error));
        QCOMPARE(nombres(), QStringLiteral("E,D"));

        // The grid shows the SELECT's single row, and the UPDATE after it still runs, renaming
        // both guides to G.
        a.mTexto->setPlainText(
            QStringLiteral("SELECT 1 AS a; UPDATE Guias SET SolicitanteNombre = 'G'"));
        a.sbEjecutaClick();
        QCOMPARE(a.DBGrid1->Modelo().Filas(), 1);
        QCOMPARE(a.DBGrid1->Modelo().Texto(0, 0), QStringLiteral("1"));
        QCOMPARE(nombres(), QStringLiteral("G,G"));
    }
};

// Supplies the test program's main for this class.
TARVELION_PRUEBA_MAIN(TstAvanzada)
#include "tst_avanzada.moc"
