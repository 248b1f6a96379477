// Legacy certificates (cycles before 21): the entry form's checks in order and its coordinate
// rule, the positional insert read back column by column, the edit under the old key, and the
// console's size classes, ownership rule, whole-district question and delete.
#include "apoyo/BaseDePrueba.h"
#include "apoyo/Fixturas.h"
#include "apoyo/Grabadora.h"
#include "apoyo/Principal.h"
#include "app/Aperturas.h"
#include "common/Editores.h"
#include "common/Grilla.h"
#include "db/DialectoSqlite.h"
#include "db/Errores.h"
#include "sesion/Globales.h"
#include "sesion/TdmDatos.h"
#include "vaccination/ConsultaVacunasLegado.h"
#include "vaccination/TfVacunaA.h"
#include "vaccination/TfVacunaC.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>

namespace {

// Fills every field a save needs with values the "válido" row of verificaciones accepts: cycle 20,
// supplier AAA and veterinarian 222 (both inserted by init), coordinates that fit the coordinate
// rule, and a surname with Ñ so insercion can read non-ASCII text back. The two counts 12 and 30
// give the total of 42 that totalVacio expects.
void LlenaValido(TfVacunaA& f) {
    f.ePredio->setText(QStringLiteral("LA ESPERANZA"));
    f.eLocalidad->setText(QStringLiteral("COTOCA"));
    f.SeleccionaCiclo(QStringLiteral("20"));
    f.eCertificado->setText(QStringLiteral("777"));
    // The combos are picked by key with findData. If init had not inserted AAA and 222, findData
    // would return -1 and the combo would be left empty, just as verificaciones empties it on
    // purpose.
    f.dbProveedor->setCurrentIndex(f.dbProveedor->findData(QStringLiteral("AAA")));
    f.dbVeterinario->setCurrentIndex(f.dbVeterinario->findData(QStringLiteral("222")));
    f.deFechaVacuna->setDate(QDate(2020, 5, 1));
    f.deFechaCertifica->setDate(QDate(2020, 5, 3));
    // Only count slots 0 and 4 are filled. insercion therefore expects 12, 0, 0, 0, 30, 0, 0, 0 in
    // the eight count columns.
    f.eAnimales[0]->setText(QStringLiteral("12"));
    f.eAnimales[4]->setText(QStringLiteral("30"));
    f.eDosis->setText(QStringLiteral("42"));
    f.eLaboratorio->setText(QStringLiteral("LAB"));
    f.eProcedencia->setText(QStringLiteral("ARG"));
    f.eExpiracion->setText(QStringLiteral("12/2027"));
    f.eCarnet->setText(QStringLiteral("4455"));
    f.ePaterno->setText(QString::fromUtf8("PEÑA"));
    f.eNombres->setText(QStringLiteral("LUIS"));
    f.eLatitud->setText(QStringLiteral("-14.76342"));
    f.eLongitud->setText(QStringLiteral("-64.90213"));
}

} // namespace

// Qt Test calls init before and cleanup after each private slot. Every test therefore starts from
// a new BaseDePrueba, its own rows and freshly set globals.
class TstLegado : public QObject {
    Q_OBJECT
    BaseDePrueba* base_ = nullptr;
    // Created in init after the fixture rows and deleted in cleanup before base_, the reverse of
    // creation.
    TdmDatos* datos_ = nullptr;

private Q_SLOTS:
    // Builds the geography and logs in an SCZ operator with the cycles write right. It adds one
    // veterinarian and one supplier in each of SCZ and BEN, then sets the session globals with
    // current cycle 25.
    void init() {
        base_ = new BaseDePrueba;
        base_->Geografia();
        base_->Login(QStringLiteral("operador"), QStringLiteral("x"), QStringLiteral("SCZ"),
                     {QStringLiteral("PSi_Ciclos_Escribe")});
        // The BEN veterinarian 333 is the one propiedadYBorrado attaches to its other-district
        // row.
        base_->Sql(QStringLiteral("INSERT INTO Veterinarios VALUES ('222', 'VACA', NULL, 'LUIS', "
                                  "'M', 'SCZ'), ('333', 'ARZE', 'LIMA', 'EVA', 'F', 'BEN')"));
        // The doubled quote in the SQL literal stores the supplier key B'C, which edicionDelNumero
        // filters by.
        base_->Sql(QStringLiteral("INSERT INTO Veterinarias VALUES ('AAA', 'AGROVET', NULL, NULL, "
                                  "'SCZ'), ('B''C', 'BIOVET', NULL, NULL, 'BEN')"));
        datos_ = new TdmDatos;
        base_->AbreSesion(QStringLiteral("operador"), QStringLiteral("x"));
        IdDistrital = QStringLiteral("SCZ");
        UsuarioBase = QStringLiteral("operador");
        PSi_Ciclos_Escribe = true;
        // Cycle 25 is above 20, so a new console starts with no cycle selected, as categorias
        // checks.
        CicloActual = QStringLiteral("25");
    }
    // Removes the dialog handler so a lambda holding a finished test's locals is not reached by
    // the next test. It then frees the objects in reverse order of creation; deleting a null
    // pointer does nothing.
    void cleanup() {
        delete fVacunaC.data();
        Ventanas::InstalaManejador({});
        delete datos_;
        delete base_;
    }

    // The rows pin the shape the rule accepts: minus sign, two digits, point, five decimals, nine
    // characters. "-9.876543" has its point in third place, "14.763421" has no sign, "-14.7634"
    // has only eight characters, and an empty text passes.
    void coordenadas_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valida");
        QTest::newRow("latitud") << "-14.76342" << true;
        QTest::newRow("punto en el tercer lugar") << "-9.876543" << false;
        QTest::newRow("sin signo") << "14.763421" << false;
        QTest::newRow("8 caracteres") << "-14.7634" << false;
        QTest::newRow("vacía") << "" << true;
        QTest::newRow("longitud") << "-64.90213" << true;
        QTest::newRow("longitud corta") << "-64.9021" << false;
    }
    // Calls CoordenadaValida directly, without a form.
    void coordenadas() {
        QFETCH(QString, texto);
        QFETCH(bool, valida);
        QCOMPARE(CoordenadaValida(texto), valida);
    }

    // The eight checks in their order; each row spoils one field of a valid form.
    void verificaciones_data() {
        // campo is the object name of the widget to spoil and mensaje the text Verifica must
        // return. The empty row is the untouched valid form, which must give an empty text.
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("mensaje");
        const QString predio = QStringLiteral("Debe especificar los datos del \"establecimiento "
                                              "ganadero\"!!");
        const QString ciclo =
            QString::fromUtf8("Debe especificar los datos del \"ciclo de vacunación\"!!");
        const QString cert = QString::fromUtf8("Debe especificar los datos de \"certificación\"!!");
        const QString vacuna = QStringLiteral("Debe especificar los \"datos de la vacuna\"!!");
        // The rule text starts with a newline and is appended to both coordinate messages.
        const QString regla = QString::fromUtf8(
            "\nDebe utilizar el sistema SEXAGESIMAL respetando el signo negativo, punto y cinco "
            "decimales, como por ejemplo -14.76342");
        // Each pair of fields shares one section message. Emptying either predio or localidad
        // gives the establishment message, and so on for each section.
        QTest::newRow("predio") << "ePredio" << predio;
        QTest::newRow("localidad") << "eLocalidad" << predio;
        QTest::newRow("certificado") << "eCertificado" << ciclo;
        QTest::newRow("proveedor") << "dbProveedor" << ciclo;
        QTest::newRow("veterinario") << "dbVeterinario" << cert;
        QTest::newRow("fecha de vacunación") << "deFechaVacuna" << cert;
        QTest::newRow("dosis") << "eDosis" << vacuna;
        QTest::newRow("expiración") << "eExpiracion" << vacuna;
        QTest::newRow("latitud") << "eLatitud"
                                 << QString::fromUtf8("La coordenada de LATITUD es inválida!") +
                                        regla;
        QTest::newRow("longitud") << "eLongitud"
                                  << QString::fromUtf8("La coordenada de LONGITUD es inválida!") +
                                         regla;
        QTest::newRow("válido") << ""
                                << "";
    }
    // Combos are spoiled with index -1 and the date with Limpia. Coordinates get a malformed value
    // instead of being cleared, because an empty coordinate passes the rule. Other fields are
    // found with findChild by object name, so campo must match the widget's objectName exactly.
    void verificaciones() {
        QFETCH(QString, campo);
        QFETCH(QString, mensaje);
        TfVacunaA f;
        LlenaValido(f);
        if (campo == QLatin1String("dbProveedor"))
            f.dbProveedor->setCurrentIndex(-1);
        else if (campo == QLatin1String("dbVeterinario"))
            f.dbVeterinario->setCurrentIndex(-1);
        else if (campo == QLatin1String("deFechaVacuna"))
            f.deFechaVacuna->Limpia();
        else if (campo == QLatin1String("eLatitud"))
            f.eLatitud->setText(QStringLiteral("-9.876543"));
        else if (campo == QLatin1String("eLongitud"))
            f.eLongitud->setText(QStringLiteral("-64.9021"));
        else if (!campo.isEmpty())
            f.findChild<QLineEdit*>(campo)->clear();
        // Verifica returns the first failing section's message, or an empty string when all checks
        // pass.
        QCOMPARE(f.Verifica(), mensaje);
    }

    // The total stays empty until a count changes; typing and erasing one leaves 0, enough.
    void totalVacio() {
        // f is filled and holds 12 + 30 = 42. g stays fresh to show the untouched state.
        TfVacunaA f;
        LlenaValido(f);
        TfVacunaA g;
        for (QLineEdit* e : g.eAnimales)
            QVERIFY(e->text().isEmpty());
        // A fresh form shows an empty total, not "0".
        QVERIFY(g.eTotal->text().isEmpty());
        g.ePredio->setText(QStringLiteral("X"));
        g.eLocalidad->setText(QStringLiteral("Y"));
        g.eCertificado->setText(QStringLiteral("1"));
        // Index 0 picks the first row of each combo, whichever key that is.
        g.dbProveedor->setCurrentIndex(0);
        g.dbVeterinario->setCurrentIndex(0);
        g.deFechaVacuna->setDate(QDate(2020, 1, 1));
        g.deFechaCertifica->setDate(QDate(2020, 1, 1));
        // g's dose and expiration are still empty, yet the animals message comes back. So the
        // animals check runs before the vaccine-data check.
        QCOMPARE(g.Verifica(),
                 QStringLiteral("Debe especificar los datos de \"animales vacunados\"!!"));
        // Typing and then clearing one count triggers the recount, which now shows 0 instead of an
        // empty text.
        g.eAnimales[2]->setText(QStringLiteral("5"));
        g.eAnimales[2]->clear();
        QCOMPARE(g.eTotal->text(), QStringLiteral("0"));
        QCOMPARE(f.eTotal->text(), QStringLiteral("42"));
    }

    // The insert from the lookup: the 35 columns in physical order, the server's stamp, empty
    // counts as 0, the text typed with its quote stored as text, and the closing message.
    void insercion() {
        // Records each message box shown, with its texto and titulo, and answers questions from
        // respuestas, so no box waits for a user.
        GrabadoraInstalada grabadora;
        TfVacunaA f;
        // Modo 0 is the mode the lookup opens for a new number, as desdeLaBusqueda shows.
        f.Modo = 0;
        LlenaValido(f);
        // A text that reads as SQL comes back uppercased, whole, in both the message and the
        // stored row. The later SELECT on Vacunaciones only succeeds because the table still
        // exists.
        f.ePredio->setText(QStringLiteral("'; drop table Vacunaciones; --"));
        f.BitBtn1->click();
        QCOMPARE(grabadora->Textos(),
                 QStringList{QString::fromUtf8("Se agregó el certificado Nro. 777 de '; DROP TABLE "
                                               "VACUNACIONES; -- a la base de datos")});
        // The row as the file keeps it, whichever way the program reached it.
        const QVariantList fila = base_->Fila(QStringLiteral("SELECT * FROM Vacunaciones"));
        // The first 34 columns are compared as text. The 35th, index 34, is the timestamp and is
        // checked on its own.
        QVERIFY(fila.size() >= 34);
        QStringList v;
        // NULL is rendered as the word NULL so it differs from an empty string: the fourth column
        // is NULL while the fifth is "".
        for (int i = 0; i < 34; ++i)
            v << (fila[i].isNull() ? QStringLiteral("NULL") : fila[i].toString());
        // Dates are stored with milliseconds. Counts left empty are stored as 0, the empty
        // maternal surname as "", and the user name goes last before the stamp.
        QCOMPARE(v, (QStringList{"20",
                                 "777",
                                 "'; DROP TABLE VACUNACIONES; --",
                                 "NULL",
                                 "",
                                 "SCZ",
                                 "01",
                                 "02",
                                 "COTOCA",
                                 "-14.76342",
                                 "-64.90213",
                                 "AAA",
                                 "222",
                                 "42",
                                 "LAB",
                                 "",
                                 "",
                                 "ARG",
                                 "12/2027",
                                 "2020-05-01 00:00:00.000",
                                 "2020-05-03 00:00:00.000",
                                 "12",
                                 "0",
                                 "0",
                                 "0",
                                 "30",
                                 "0",
                                 "0",
                                 "0",
                                 "4455",
                                 QString::fromUtf8("PEÑA"),
                                 "",
                                 "LUIS",
                                 "operador"}));
        // The last column is the server's stamp. It is parsed with FechaDeTexto and must lie less
        // than 60 seconds before now.
        QVERIFY(FechaDeTexto(fila[34].toString()).secsTo(QDateTime::currentDateTime()) < 60);
    }

    // A refused insert shows the database's text; a refused edit its own sentence; the form
    // stays open with what was typed. Without the cycles right the console only looks.
    void rechazos() {
        // Certificates 777 and 778 of cycle 20 already exist in SCZ. LlenaValido's 777 then
        // collides on insert, and editing 778 to 777 collides on edit.
        CertificadoLegado(*base_, QStringLiteral("20"), 777, QStringLiteral("YA ESTA"),
                          QStringLiteral("SCZ"), QStringLiteral("01"), {1, 1, 1, 1, 1, 1, 1, 1});
        CertificadoLegado(*base_, QStringLiteral("20"), 778, QStringLiteral("OTRO"),
                          QStringLiteral("SCZ"), QStringLiteral("01"), {1, 1, 1, 1, 1, 1, 1, 1});
        GrabadoraInstalada grabadora;
        {
            // The braces destroy this form before the console is built.
            TfVacunaA f;
            LlenaValido(f);
            f.BitBtn1->click();
            QCOMPARE(grabadora->cajas.size(), 1);
            QVERIFY2(grabadora->cajas[0].texto.startsWith(
                         QStringLiteral("No se ha podido insertar el registro !\nInfracción")),
                     qPrintable(grabadora->cajas[0].texto));
            // Result 0 is QDialog::Rejected: the form was not accepted and keeps what was typed.
            QCOMPARE(f.result(), 0);
        }
        TfVacunaC c;
        c.cbCiclo->setCurrentText(QStringLiteral("20"));
        c.sbEjecutar->click();
        // Localiza moves the console's current row to certificate 778, the row sbEditar will open.
        QVERIFY(c.Localiza(QStringLiteral("20"), 778));
        grabadora->Limpia();
        // The handler stands in for the modal run of each dialog: it gets the dialog and returns
        // its result code.
        Ventanas::InstalaManejador([](QDialog& d) {
            auto& f = dynamic_cast<TfVacunaA&>(d);
            f.eCertificado->setText(QStringLiteral("777")); // a number already taken
            f.BitBtn1->click();
            return f.result();
        });
        c.sbEditar->click();
        // The edit refusal is one fixed sentence, without the database text the insert refusal
        // carries.
        QCOMPARE(grabadora->Textos(), QStringList{QStringLiteral("No se ha podido editar el "
                                                                 "registro !")});

        // Without the right the list still loads (a current row exists), but insert, edit and
        // delete are disabled and only export stays enabled.
        PSi_Ciclos_Escribe = false;
        TfVacunaC lector;
        lector.cbCiclo->setCurrentText(QStringLiteral("20"));
        lector.sbEjecutar->click();
        QVERIFY(lector.dbGrid1->FilaActual() >= 0);
        QVERIFY(!lector.sbInsertar->isEnabled());
        QVERIFY(!lector.sbEditar->isEnabled());
        QVERIFY(!lector.sbEliminar->isEnabled());
        QVERIFY(lector.sbExportar->isEnabled());
    }

    // The certificate lookup opens the form for a number of cycle 20 that does not exist yet.
    void desdeLaBusqueda() {
        // The handler records Modo, cycle and number, then rejects so nothing is saved.
        QString visto;
        Ventanas::InstalaManejador([&](QDialog& d) {
            auto& f = dynamic_cast<TfVacunaA&>(d);
            visto = QStringLiteral("%1|%2|%3")
                        .arg(f.Modo)
                        .arg(f.cbCiclo->currentText(), f.eCertificado->text());
            return int(QDialog::Rejected);
        });
        AbreAltaCertificadoLegado(QStringLiteral("20"), 4711);
        // Mode 0, cycle 20 and number 4711 show the form was opened to add that certificate.
        QCOMPARE(visto, QStringLiteral("0|20|4711"));
    }

    // A number that does not fit an integer stops the save with the conversion error.
    void numeroQueNoCabe() {
        TfVacunaA f;
        LlenaValido(f);
        // 9999999999 is above 2147483647, the largest 32-bit int.
        f.eCertificado->setText(QStringLiteral("9999999999"));
        // The slot is called directly so the exception reaches the macro instead of passing
        // through Qt's signal dispatch.
        QVERIFY_THROWS_EXCEPTION(ErrorTarvelion, f.BitBtn1Click());
        // Nothing was written before the conversion failed.
        QCOMPARE(base_->Valor(QStringLiteral("SELECT COUNT(*) FROM Vacunaciones")).toInt(), 0);
    }

    // The console: cycle none while the current one is above 20, the province filter on; the
    // size classes at their boundaries (a NULL count excluded by all); the count line and
    // the totals.
    void categorias_data() {
        // clase is the index chosen in cbCategoria. predios are the names expected in grid column
        // 2, in grid order.
        QTest::addColumn<int>("clase");
        QTest::addColumn<QStringList>("predios");
        QTest::newRow("pequeños") << 0 << QStringList{"CERO", "QUINIENTOS"};
        QTest::newRow("medianos") << 1 << QStringList{"DOS MIL QUINIENTOS", "QUINIENTOS UNO"};
        QTest::newRow("grandes") << 2 << QStringList{"DIEZ MIL"};
        QTest::newRow("empresas") << 3 << QStringList{"DIEZ MIL UNO"};
    }
    void categorias() {
        QFETCH(int, clase);
        QFETCH(QStringList, predios);
        // Each boundary value and the one just above it: 500 and 501, 10000 and 10001, plus 0 and
        // 2500. Each total goes into the first count slot.
        const std::pair<const char*, int> herds[] = {{"CERO", 0},
                                                     {"QUINIENTOS", 500},
                                                     {"QUINIENTOS UNO", 501},
                                                     {"DOS MIL QUINIENTOS", 2500},
                                                     {"DIEZ MIL", 10000},
                                                     {"DIEZ MIL UNO", 10001}};
        int n = 1;
        for (const auto& [nombre, total] : herds)
            CertificadoLegado(*base_, QStringLiteral("20"), n++, QLatin1String(nombre),
                              QStringLiteral("SCZ"), QStringLiteral("01"),
                              {total, 0, 0, 0, 0, 0, 0, 0});
        // SIN CONTEO is in no class's expected list, though it still counts among the listed rows
        // and in the first total.
        CertificadoLegado(*base_, QStringLiteral("20"), n++, QStringLiteral("SIN CONTEO"),
                          QStringLiteral("SCZ"), QStringLiteral("01"), {5, -1, 0, 0, 0, 0, 0, 0});
        TfVacunaC c;
        // Current cycle 25 is not offered, so no cycle is selected at start.
        QCOMPARE(c.cbCiclo->currentIndex(), -1);
        QVERIFY(c.cProvincias->isChecked());
        // Edit is disabled before any list has been run.
        QVERIFY(!c.sbEditar->isEnabled());
        c.cbCiclo->setCurrentText(QStringLiteral("20"));
        c.sbEjecutar->click();
        // Seven rows. The first total is 0 + 500 + 501 + 2500 + 10000 + 10001 + 5 = 23507.
        QCOMPARE(c.lTotal->text(), QStringLiteral("7 registros encontrados"));
        QCOMPARE(c.stTotales[0]->text(), QStringLiteral("23507"));
        // The category filter only takes effect on the next run of the list.
        c.cCategoria->setChecked(true);
        c.cbCategoria->setCurrentIndex(clase);
        c.sbEjecutar->click();
        QStringList vistos;
        for (int i = 0; i < c.dbGrid1->Modelo().Filas(); ++i)
            vistos << c.dbGrid1->Modelo().Texto(i, 2);
        QCOMPARE(vistos, predios);
    }

    // Another department's row is refused before any question; the whole-district question
    // cancelled leaves the list as it was; a delete runs the list again, asking again.
    void propiedadYBorrado() {
        // PROPIO belongs to the operator's district SCZ, AJENO to BEN with BEN's veterinarian 333.
        CertificadoLegado(*base_, QStringLiteral("20"), 1, QStringLiteral("PROPIO"),
                          QStringLiteral("SCZ"), QStringLiteral("01"), {1, 1, 1, 1, 1, 1, 1, 1});
        CertificadoLegado(*base_, QStringLiteral("20"), 2, QStringLiteral("AJENO"),
                          QStringLiteral("BEN"), QStringLiteral("01"), {1, 1, 1, 1, 1, 1, 1, 1},
                          QStringLiteral("333"));
        GrabadoraInstalada grabadora;
        TfVacunaC c;
        c.cbCiclo->setCurrentText(QStringLiteral("20"));
        c.cbDistrital->setCurrentText(QStringLiteral("BEN"));
        // With BEN chosen only AJENO is listed.
        c.sbEjecutar->click();
        QCOMPARE(c.dbGrid1->Modelo().Filas(), 1);
        // The operator is from SCZ, so deleting the BEN row is refused with the ownership message.
        c.sbEliminar->click();
        QCOMPARE(grabadora->Textos(),
                 QStringList{QString::fromUtf8("Ud. no puede efectuar esta operación porque el "
                                               "registro es de otra distrital !")});
        grabadora->Limpia();
        bool abierta = false;
        // The flag shows whether any form was opened.
        Ventanas::InstalaManejador([&](QDialog&) {
            abierta = true;
            return int(QDialog::Rejected);
        });
        // Edit is refused before the form opens. The single box is that same refusal.
        c.sbEditar->click();
        QVERIFY(!abierta);
        QCOMPARE(grabadora->cajas.size(), 1);

        grabadora->Limpia();
        c.cbDistrital->setCurrentText(QStringLiteral("SCZ"));
        // With SCZ and the province filter off, running the list asks a question first. The
        // recorded answer false cancels it and the grid keeps the AJENO row.
        c.cProvincias->setChecked(false);
        grabadora->respuestas << false;
        c.sbEjecutar->click();
        QCOMPARE(grabadora->cajas.size(), 1);
        QCOMPARE(grabadora->cajas[0].titulo, QStringLiteral("Pregunta"));
        QCOMPARE(c.dbGrid1->Modelo().Texto(0, 2), QStringLiteral("AJENO")); // as it was
        // Answering true runs the query, and the SCZ list shows PROPIO.
        grabadora->respuestas << true;
        c.sbEjecutar->click();
        QCOMPARE(c.dbGrid1->Modelo().Texto(0, 2), QStringLiteral("PROPIO"));
        // The row is the operator's own, so the form now opens (and is rejected by the handler).
        c.sbEditar->click();
        QVERIFY(abierta);
        grabadora->Limpia();
        // One answer confirms the delete. The other answers the district question asked again when
        // the list reruns after the delete.
        grabadora->respuestas << true << true;
        c.sbEliminar->click();
        QCOMPARE(grabadora->cajas.size(), 2); // the delete question, then the district's again
        QCOMPARE(grabadora->cajas[0].texto, QStringLiteral("Eliminar el certificado Nro: 1 ?"));
        QCOMPARE(c.lTotal->text(), QStringLiteral("0 registros encontrados"));
        // Only PROPIO was deleted; AJENO remains.
        QCOMPARE(base_->Valor(QStringLiteral("SELECT COUNT(*) FROM Vacunaciones")).toInt(), 1);
    }

    // An edit that changes the certificate number writes under the old key and the console
    // lands on the new number; the statement's values are bound or escaped (a supplier key
    // with a quote filters like any other).
    void edicionDelNumero() {
        GrabadoraInstalada grabadora;
        CertificadoLegado(*base_, QStringLiteral("20"), 5, QStringLiteral("EL CEIBO"),
                          QStringLiteral("SCZ"), QStringLiteral("01"), {1, 2, 3, 4, 5, 6, 7, 8});
        TfVacunaC c;
        // Registered in fVacunaC for the edit. The console's new position is read with Actual
        // afterwards.
        fVacunaC = &c;
        c.cbCiclo->setCurrentText(QStringLiteral("20"));
        c.sbEjecutar->click();
        Ventanas::InstalaManejador([](QDialog& d) {
            auto& f = dynamic_cast<TfVacunaA&>(d);
            // The handler rejects unless the form loaded the stored row: name, total 1+2+…+8 = 36,
            // veterinarian 222.
            if (f.ePredio->text() != QLatin1String("EL CEIBO") ||
                f.eTotal->text() != QLatin1String("36") ||
                f.dbVeterinario->currentData().toString() != QLatin1String("222"))
                return int(QDialog::Rejected);
            // Changes number 5 to 55 in the form.
            f.eCertificado->setText(QStringLiteral("55"));
            f.BitBtn1->click();
            return f.result();
        });
        c.sbEditar->click();
        // The save must show no box at all. If it does, the recorded texts become the failure
        // message.
        QVERIFY2(grabadora->cajas.isEmpty(), qPrintable(grabadora->Textos().join('|')));
        // The table holds a single row, so these unfiltered SELECTs read it. Its number is now 55
        // and ModificadoPor is the session user.
        QCOMPARE(base_->Valor(QStringLiteral("SELECT CertificadoNro FROM Vacunaciones")).toInt(),
                 55);
        QCOMPARE(base_->Valor(QStringLiteral("SELECT ModificadoPor FROM Vacunaciones")).toString(),
                 QStringLiteral("operador"));
        QCOMPARE(c.Actual(QStringLiteral("CertificadoNro")).toInt(), 55);
        fVacunaC = nullptr;

        // Filters are built directly to check the produced text: the key B'C appears with its
        // quote doubled.
        FiltrosLegado f;
        f.ciclo = QStringLiteral("20");
        f.distrital = QStringLiteral("SCZ");
        f.proveedor = QStringLiteral("B'C");
        QVERIFY(LineasConsultaLegado(f).contains(QStringLiteral("AND V.IdProveedor = 'B''C'")));
        // The same filter through the console runs and lists no row, since EL CEIBO was not given
        // supplier B'C.
        c.cProveedor->setChecked(true);
        c.cbProveedor->setCurrentIndex(c.cbProveedor->findData(QStringLiteral("B'C")));
        c.sbEjecutar->click();
        QCOMPARE(c.lTotal->text(), QStringLiteral("0 registros encontrados"));
    }
    // Cycles 11 and 12 are listed by the console: an edit shows and keeps them. With the
    // console on a current cycle the form does not hold, the insert is refused before any
    // statement runs instead of filing the certificate under no cycle.
    void ciclosDelListado() {
        GrabadoraInstalada grabadora;
        CertificadoLegado(*base_, QStringLiteral("11"), 1, QStringLiteral("ONCE"),
                          QStringLiteral("SCZ"), QStringLiteral("01"), {1, 1, 1, 1, 1, 1, 1, 1});
        CertificadoLegado(*base_, QStringLiteral("12"), 2, QStringLiteral("DOCE"),
                          QStringLiteral("SCZ"), QStringLiteral("01"), {1, 1, 1, 1, 1, 1, 1, 1});
        TfVacunaC c;
        fVacunaC = &c;
        // For each cycle the list is run and the current row edited. The form must show that
        // cycle, and the name gets "EDITADO" and the cycle appended.
        for (const char* ciclo : {"11", "12"}) {
            c.cbCiclo->setCurrentText(QLatin1String(ciclo));
            c.sbEjecutar->click();
            QString visto;
            Ventanas::InstalaManejador([&](QDialog& d) {
                auto& f = dynamic_cast<TfVacunaA&>(d);
                visto = f.cbCiclo->currentText();
                f.ePredio->setText(QStringLiteral("EDITADO ") + visto);
                f.BitBtn1->click();
                return f.result();
            });
            c.sbEditar->click();
            QCOMPARE(visto, QLatin1String(ciclo));
        }
        QVERIFY2(grabadora->cajas.isEmpty(), qPrintable(grabadora->Textos().join('|')));
        // Both rows kept their cycles 11 and 12 and took the new names.
        QCOMPARE(base_
                     ->Valor(QStringLiteral("SELECT IdCiclo || '|' || NombreCabana FROM "
                                            "Vacunaciones WHERE CertificadoNro = 1"))
                     .toString(),
                 QStringLiteral("11|EDITADO 11"));
        QCOMPARE(base_
                     ->Valor(QStringLiteral("SELECT IdCiclo || '|' || NombreCabana FROM "
                                            "Vacunaciones WHERE CertificadoNro = 2"))
                     .toString(),
                 QStringLiteral("12|EDITADO 12"));

        // With current cycle 25 the console's insert leaves the form's cycle unset. The handler
        // reproduces this with index -1 after LlenaValido had set 20.
        CicloActual = QStringLiteral("25");
        Ventanas::InstalaManejador([](QDialog& d) {
            auto& f = dynamic_cast<TfVacunaA&>(d);
            LlenaValido(f);
            f.cbCiclo->setCurrentIndex(-1); // as the console leaves it on cycle 25
            f.eCertificado->setText(QStringLiteral("900"));
            f.BitBtn1->click();
            return f.result();
        });
        c.sbInsertar->click();
        // The insert stops at the cycle check, so its message is the only box.
        QCOMPARE(grabadora->Textos(),
                 QStringList{QString::fromUtf8(
                     "Debe especificar los datos del \"ciclo de vacunación\"!!")});
        // The count is still 2: no statement ran for certificate 900.
        QCOMPARE(base_->Valor(QStringLiteral("SELECT COUNT(*) FROM Vacunaciones")).toInt(), 2);
        // Cleared before c goes out of scope.
        fVacunaC = nullptr;
    }
};

TARVELION_PRUEBA_MAIN(TstLegado)
#include "tst_legado.moc"
