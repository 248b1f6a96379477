// The premises search and the certificate list of a guide: the search kinds and their status
// texts, the three-character rule, the cycles and their tables, escaping and the number check,
// the hand-back in each mode through the opener's interface, and TfAgrega's three choices.
#include "apoyo/BaseDePrueba.h"
#include "apoyo/Grabadora.h"
#include "apoyo/Principal.h"
#include "common/Grilla.h"
#include "db/Errores.h"
#include "sesion/Globales.h"
#include "sesion/TdmDatos.h"
#include "vaccination/BusquedaPredios.h"
#include "vaccination/ReceptorBusqueda.h"
#include "vaccination/TfAgrega.h"
#include "vaccination/TfBuscar.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// An opener that records, in order, what the search hands it.
class Receptor : public ReceptorBusqueda {
public:
    // Returned by RubroOrigen. The devolucion rows set it to "Predio", "Feria" or empty, which
    // decides which fields the search fills.
    QString rubro = QStringLiteral("Predio");
    // Each hand-back appended in call order. The devolucion rows compare the whole list, so both
    // order and count matter.
    QStringList pasos;
    QString RubroOrigen() const override { return rubro; }
    // Records a field as its enum number, "=", and the value. For example, a field numbered 3 with
    // "4712" becomes "3=4712".
    void Fija(Campo campo, const QString& valor) override {
        pasos << QStringLiteral("%1=%2").arg(int(campo)).arg(valor);
    }
    void RefrescaMunicipios(Lado lado) override {
        pasos << (lado == Lado::Origen ? QStringLiteral("municipios O")
                                       : QStringLiteral("municipios D"));
    }
};

// Builds the same "number=value" text that Receptor::Fija records, so expected steps compare as
// plain strings.
QString Paso(ReceptorBusqueda::Campo c, const QString& v) {
    return QStringLiteral("%1=%2").arg(int(c)).arg(v);
}

// Inserts one certificate into Ciclos. Only cycle, number, premises and owner names vary;
// everything else is fixed (province 01, municipality 02, vaccination 2026-05-10, responsible DR.
// PEREZ). These fixed values reappear in the devolucion steps. An empty maternal name is stored as
// NULL, not as an empty text.
void Certificado(BaseDePrueba& b, const char* ciclo, int nro, const QString& predio,
                 const QString& paterno, const QString& materno, const QString& nombres) {
    b.Sql(QStringLiteral(
              "INSERT INTO Ciclos (IdCiclo, CertificadoNro, Predio_Cabana, Predio_Codigo, "
              "Predio_IdDistrital, Predio_IdProvincia, Predio_IdMunicipio, Predio_Juridiccion, "
              "Dosis_Proveedor, Dosis_Cantidad, Dosis_Laboratorio, Dosis_Procedencia, "
              "Dosis_Expiracion, Vacu_Fecha, Vacu_Certifica, Vacu_Ciclo, Vacu_Asistida, "
              "Vacu_Fiscalizada, Vacu_Compulsiva, Vacu_Responsable, Prop_Paterno, Prop_Materno, "
              "Prop_Nombres, Prop_Responsable, Comp_Nombre, Comp_Direccion, Registro_Por, "
              "Registro_Fecha, Registro_Sincronizado) VALUES (?, ?, ?, 'UP-9', 'SCZ', '01', '02', "
              "'COTOCA', 'P', 1, 'L', 'X', 'E', '2026-05-10', '2026-05-12', 1, 0, 0, 0, 'DR. "
              "PEREZ', ?, ?, ?, 'R', 'C', 'D', 'op', '2026-05-13', 0)"),
          {QString::fromLatin1(ciclo), nro, predio, paterno,
           materno.isEmpty() ? QVariant() : QVariant(materno), nombres});
}

} // namespace

class TstBuscar : public QObject {
    Q_OBJECT
    BaseDePrueba* base_ = nullptr;
    TdmDatos* datos_ = nullptr;

    // Needs the search window already open through AbreBusqueda. It sets kind, cycle (25 by
    // default), district SCZ and the criterion, then clicks Buscar and returns the shared window.
    TfBuscar* Busca(const char* criterio, int tipo, const char* ciclo = "25") {
        fBuscar->cbTipo->setCurrentIndex(tipo);
        fBuscar->SeleccionaCiclo(QLatin1String(ciclo));
        fBuscar->SeleccionaDistrital(QStringLiteral("SCZ"));
        fBuscar->eBuscar->setText(QString::fromUtf8(criterio));
        fBuscar->bbBuscar->click();
        return fBuscar;
    }
    // The first grid column of every result row, in the grid's order.
    QStringList Predios() const {
        QStringList r;
        for (int i = 0; i < fBuscar->DBGrid1->Modelo().Filas(); ++i)
            r << fBuscar->DBGrid1->Modelo().Texto(i, 0);
        return r;
    }

private Q_SLOTS:
    // Three certificates are in cycle 25 and one in cycle 24, so the cycle filter can be seen.
    // 4713's premises carries a quote for the escaping checks. The legacy table gets two cycle-20
    // rows; only 800 has vaccinator 222, which is in Veterinarios, while 801 names 999.
    void init() {
        base_ = new BaseDePrueba;
        base_->Geografia();
        base_->Login(QStringLiteral("operador"), QStringLiteral("x"), QStringLiteral("SCZ"),
                     {QStringLiteral("PSi_GMA_Escribe")});
        Certificado(*base_, "25", 4711, QStringLiteral("LA ROJEÑA"), QStringLiteral("PEREZ"),
                    QString(), QStringLiteral("ANA"));
        Certificado(*base_, "25", 4712, QStringLiteral("EL TAJIBO"), QString::fromUtf8("AÑEZ"),
                    QStringLiteral("ROJAS"), QStringLiteral("LUIS"));
        Certificado(*base_, "25", 4713, QStringLiteral("O'BRIEN"), QStringLiteral("ORTIZ"),
                    QString(), QStringLiteral("ROJELIO"));
        Certificado(*base_, "24", 4714, QStringLiteral("OTRO CICLO"), QStringLiteral("ROJO"),
                    QString(), QStringLiteral("EVA"));
        base_->Sql(QStringLiteral("INSERT INTO Veterinarios VALUES ('222', 'VACA', NULL, 'LUIS', "
                                  "'M', 'SCZ')"));
        base_->Sql(QStringLiteral(
            "INSERT INTO Vacunaciones (IdCiclo, CertificadoNro, NombreCabana, IdDistrital, "
            "IdProvincia, IdMunicipio, IdProveedor, IdVacunador, CantidadDosis, Laboratorio, "
            "Partida, Procedencia, Expiracion, FechaVacunacion, FechaCertificacion, Paterno, "
            "Nombres, Localidad) VALUES ('20', 800, 'LA ROJA VIEJA', 'SCZ', '01', '01', 'AAA', "
            "'222', 1, 'L', 'P', 'X', 'E', '2019-05-01', '2019-05-02', 'ROCA', 'ANA', 'CENTRO'), "
            "('20', 801, 'SIN VACUNADOR', 'SCZ', '01', '01', 'AAA', '999', 1, 'L', 'P', 'X', 'E', "
            "'2019-05-01', '2019-05-02', 'ROCA', 'ANA', 'CENTRO')"));
        datos_ = new TdmDatos;
        base_->AbreSesion(QStringLiteral("operador"), QStringLiteral("x"));
    }
    void cleanup() {
        // The search window is deleted before the data module and the database it reads.
        delete fBuscar.data();
        delete datos_;
        delete base_;
    }

    // "Buscar" from 3 trimmed characters, whatever the kind; the kind's status text; Enter.
    void criterio() {
        Receptor r;
        // Arguments are parent, mode and the opener. A second call must return the same window,
        // now in mode 1, with kind 0 still chosen and both buttons disabled.
        TfBuscar* b = AbreBusqueda(nullptr, 0, &r);
        QCOMPARE(AbreBusqueda(nullptr, 1, &r), b); // one window, reused
        QCOMPARE(b->ModoBusqueda, 1);
        QCOMPARE(b->windowTitle(), QStringLiteral("Buscar registro de establecimiento"));
        QCOMPARE(b->cbTipo->currentIndex(), 0);
        QVERIFY(!b->bbBuscar->isEnabled());
        QVERIFY(!b->bbInsertar->isEnabled());
        // Each of these has fewer than three characters once trimmed, so Buscar stays disabled.
        for (const char* t : {"ab", " ab", "ab ", "12"}) {
            b->eBuscar->setText(QLatin1String(t));
            QVERIFY2(!b->bbBuscar->isEnabled(), t);
        }
        b->eBuscar->setText(QStringLiteral("roj"));
        QVERIFY(b->bbBuscar->isEnabled());
        b->cbTipo->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which happens only on user choice, so the
        // signal is sent by hand to update the status text.
        emit b->cbTipo->activated(1);
        QVERIFY(b->StatusBar1->text().endsWith(QStringLiteral("nombre del propietario")));
        b->cbTipo->setCurrentIndex(2);
        emit b->cbTipo->activated(2);
        QVERIFY(b->StatusBar1->text().endsWith(QStringLiteral("nombre del propietario")));
        b->cbTipo->setCurrentIndex(0);
        emit b->cbTipo->activated(0);
        QVERIFY(b->StatusBar1->text().endsWith(QString::fromUtf8("nombre de la cabaña")));
        b->SeleccionaCiclo(QStringLiteral("25"));
        b->SeleccionaDistrital(QStringLiteral("SCZ"));
        // "roj" as a premises name in cycle 25 matches only LA ROJEÑA. One hit gives this status
        // text and enables Insertar.
        QTest::keyClick(b->eBuscar, Qt::Key_Return);
        QCOMPARE(b->StatusBar1->text(), QStringLiteral("1 registro(s) encontrado(s) ..."));
        QVERIFY(b->bbInsertar->isEnabled());
    }

    // The kinds on both tables, with the server's folding; cycles 13 to 19 start nothing;
    // a quote is text; a certificate criterion must be a whole number, nothing run otherwise.
    void busquedas() {
        Receptor r;
        AbreBusqueda(nullptr, 0, &r);
        // "roj" on the owner's names finds AÑEZ ROJAS and ORTIZ ROJELIO. ROJO is in cycle 24 and
        // is not searched.
        Busca("roj", 1);
        QCOMPARE(Predios(), (QStringList{"EL TAJIBO", "O'BRIEN"})); // ORDER BY NombreGanadero
        // Lower-case criteria with ñ still find upper-case names with Ñ.
        Busca("añe", 1);
        QCOMPARE(Predios(), QStringList{"EL TAJIBO"});
        Busca("rojeña", 0);
        QCOMPARE(Predios(), QStringList{QString::fromUtf8("LA ROJEÑA")});
        // The quote inside "o'b" is matched as a character of O'BRIEN.
        Busca("o'b", 0);
        QCOMPARE(Predios(), QStringList{"O'BRIEN"});
        Busca("4712", 2);
        QCOMPARE(Predios(), QStringList{"EL TAJIBO"});
        // Cycle 20 reads the legacy table. Row 801 names vaccinator 999, who is not in
        // Veterinarios, so "sin vacunador" finds nothing and Insertar stays disabled.
        Busca("roj", 0,
              "20"); // the legacy table; a certificate without its vaccinator is not found
        QCOMPARE(Predios(), QStringList{"LA ROJA VIEJA"});
        Busca("sin vacunador", 0, "20");
        QCOMPARE(fBuscar->StatusBar1->text(), QStringLiteral("0 registro(s) encontrado(s) ..."));
        QVERIFY(!fBuscar->bbInsertar->isEnabled());

        // Cycle 19 gives a status naming the cycle, kept to show that the next, refused search
        // leaves it unchanged.
        Busca("roj", 0, "19");
        QVERIFY(fBuscar->StatusBar1->text().contains(QStringLiteral("ciclo 19")));
        const QString antes = fBuscar->StatusBar1->text();
        fBuscar->cbTipo->setCurrentIndex(2);
        fBuscar->SeleccionaCiclo(QStringLiteral("25"));
        // A certificate criterion that is not a whole number throws ErrorConversion from
        // bbBuscarClick. The unchanged status shows no query ran.
        fBuscar->eBuscar->setText(QStringLiteral("1 OR 1=1"));
        QVERIFY_THROWS_EXCEPTION(ErrorConversion, fBuscar->bbBuscarClick());
        QCOMPARE(fBuscar->StatusBar1->text(), antes);
        // In the generated lines the quote is doubled and the criterion wrapped in % for LIKE,
        // here on the maternal name.
        QVERIFY(LineasBusqueda(false, QStringLiteral("25"), QStringLiteral("SCZ"),
                               TipoBusqueda::Propietario, QStringLiteral("o'b"))
                    .contains(QStringLiteral("  OR C.Prop_Materno LIKE '%o''b%'")));
    }

    // The hand-back of each mode, in the Part's order, then the window closes.
    void devolucion_data() {
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("rubro");
        QTest::addColumn<QStringList>("pasos");
        using C = ReceptorBusqueda::Campo;
        // Shared by both origin rows. The date appears as day/month/year of the stored 2026-05-10,
        // and the responsible appears with an "M.V.Z. " prefix.
        const QStringList vacuna{Paso(C::Enfermedad, "FIEBRE AFTOSA"),
                                 Paso(C::Vacunacion, "10/05/2026"),
                                 Paso(C::Veterinario, "M.V.Z. DR. PEREZ")};
        // Mode 0 from a premises: the owner's full name is paternal, maternal and given names.
        // Municipalities are refreshed between province and municipality.
        QTest::newRow("origen predio")
            << 0 << "Predio"
            << QStringList{Paso(C::CertificadoO, "4712"),
                           Paso(C::CicloO, "25"),
                           Paso(C::PropietarioO, QString::fromUtf8("AÑEZ ROJAS LUIS")),
                           Paso(C::PredioO, "EL TAJIBO"),
                           Paso(C::ProvinciaO, "01"),
                           "municipios O",
                           Paso(C::MunicipioO, "02")} +
                   vacuna;
        // From a fair, only the certificate is added to the list text, with its cycle, followed by
        // the vaccination fields.
        QTest::newRow("origen feria")
            << 0 << "Feria" << QStringList{Paso(C::Certificados, "4712 [25 avo Ciclo], ")} + vacuna;
        // Mode 1 fills the destination fields, with the cycle last and no vaccination fields.
        QTest::newRow("destino") << 1 << "Predio"
                                 << QStringList{
                                        Paso(C::CertificadoD, "4712"),
                                        Paso(C::PropietarioD, QString::fromUtf8("AÑEZ ROJAS LUIS")),
                                        Paso(C::PredioD, "EL TAJIBO"),
                                        Paso(C::ProvinciaD, "01"),
                                        "municipios D",
                                        Paso(C::MunicipioD, "02"),
                                        Paso(C::CicloD, "25")};
        // Mode 3 hands back certificate, premises, owner and location only.
        QTest::newRow("historial")
            << 3 << ""
            << QStringList{Paso(C::Certif, "4712"), Paso(C::Predio, "EL TAJIBO"),
                           Paso(C::Propietario, QString::fromUtf8("AÑEZ ROJAS LUIS")),
                           Paso(C::Ubicacion, "SCZ - Cotoca")};
    }
    void devolucion() {
        QFETCH(int, modo);
        QFETCH(QString, rubro);
        QFETCH(QStringList, pasos);
        Receptor r;
        r.rubro = rubro;
        // The mode is passed as an 8-bit value.
        AbreBusqueda(nullptr, std::uint8_t(modo), &r);
        Busca("4712", 2);
        fBuscar->bbInsertar->click();
        QCOMPARE(r.pasos, pasos);
        // Runs pending deferred deletions so the closed window is destroyed and the guarded
        // fBuscar turns null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!fBuscar); // closed and destroyed
    }

    // A double-click on a found premises is "Insertar".
    void dobleClicInserta() {
        Receptor r;
        r.rubro = QStringLiteral("Predio");
        AbreBusqueda(nullptr, 1, &r);
        Busca("4712", 2);
        // A search alone hands nothing back; only the double-click on row 0 does, and the window
        // then closes as after Insertar.
        QVERIFY(r.pasos.isEmpty());
        emit fBuscar->DBGrid1->doubleClicked(fBuscar->DBGrid1->model()->index(0, 0));
        QVERIFY(!r.pasos.isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!fBuscar);
    }

    // A second opener reuses the open search with its criterion and results; the choice goes
    // to the second opener, and the first one's window is left alone.
    void segundoAbridorLaReusa() {
        Receptor primero, segundo;
        // Held in a unique_ptr so the first opener's form can be destroyed partway through the
        // test.
        auto formaA = std::make_unique<QWidget>();
        QWidget formaB;
        AbreBusqueda(formaA.get(), 0, &primero);
        TfBuscar* abierta = Busca("4712", 2);
        QCOMPARE(abierta->DBGrid1->Modelo().Filas(), 1);
        // The second opener gets the same window in mode 3, still visible, with its criterion and
        // its one result.
        QCOMPARE(AbreBusqueda(&formaB, 3, &segundo), abierta);
        QVERIFY(abierta->isVisible());
        QCOMPARE(abierta->eBuscar->text(), QStringLiteral("4712"));
        QCOMPARE(abierta->DBGrid1->Modelo().Filas(), 1);
        QCOMPARE(abierta->ModoBusqueda, 3);
        // After the first form is destroyed, fBuscar still points to the same window.
        formaA.reset(); // the first form closes: the search now belongs to the second
        QCOMPARE(fBuscar.data(), abierta);
        abierta->bbInsertar->click();
        // The choice goes only to the second opener, and mode 3 starts with Certif.
        QVERIFY(primero.pasos.isEmpty());
        QCOMPARE(segundo.pasos.value(0), Paso(ReceptorBusqueda::Campo::Certif, "4712"));
    }

    // TfAgrega: one number, another appended, the field cleared; an empty number refused.
    void agrega() {
        GrabadoraInstalada grabadora;
        QLineEdit lista;
        // Writes into the given line edit. With no number it only shows the message.
        TfAgrega a(&lista);
        QCOMPARE(a.windowTitle(),
                 QString::fromUtf8("Agregar un número de certificado de vacunación"));
        a.BitBtn1->click();
        QCOMPARE(grabadora->Textos(), QStringList{QString::fromUtf8("Debe especificar un número "
                                                                    "válido !")});
        a.eNumero->setText(QStringLiteral("4711"));
        a.BitBtn1->click();
        // Each number added is followed by ", ". The second dialog, in append mode, gives "4711,
        // 12, ".
        QCOMPARE(lista.text(), QStringLiteral("4711, "));
        TfAgrega b(&lista);
        b.rgAnexar->click();
        QCOMPARE(b.Label1->text(), QString::fromUtf8("Ingrese otro número de certificado"));
        b.eNumero->setText(QStringLiteral("12"));
        b.BitBtn1->click();
        QCOMPARE(lista.text(), QStringLiteral("4711, 12, "));
        TfAgrega c(&lista);
        // Erase mode relabels the button and disables the number field; clicking empties the list.
        c.rgBorrar->click();
        QCOMPARE(c.BitBtn1->text(), QStringLiteral("Borrar"));
        QVERIFY(!c.eNumero->isEnabled());
        c.BitBtn1->click();
        QVERIFY(lista.text().isEmpty());
    }
};

TARVELION_PRUEBA_MAIN(TstBuscar)
#include "tst_buscar.moc"
