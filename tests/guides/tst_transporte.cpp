// The transport registry lookup: the years offered, the search by owner and by plate with the
// criterion as typed, the row colours, the two refusals and the hand-back to the guide form.
#include "apoyo/BaseDePrueba.h"
#include "apoyo/Grabadora.h"
#include "apoyo/Principal.h"
#include "common/Grilla.h"
#include "guides/TfSearch.h"
#include "guides/Transporte.h"
#include "sesion/TdmDatos.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

// Receives what the search dialog hands back. Each call appends the vehicle type, then the driver
// text, so the list shows both values and the order they came in.
struct Forma : ReceptorTransporte {
    QStringList recibido;
    void FijaTransporte(const QString& tipo, const QString& conductor) override {
        recibido << tipo << conductor;
    }
};

} // namespace

class TstTransporte : public QObject {
    Q_OBJECT
    BaseDePrueba* base_ = nullptr;
    TdmDatos* datos_ = nullptr;

    // Reads column 0, the plate, of every grid row in display order.
    QStringList Placas(const TfSearch& s) const {
        QStringList r;
        for (int i = 0; i < s.DBGrid1->Modelo().Filas(); ++i)
            r << s.DBGrid1->Modelo().Texto(i, 0);
        return r;
    }
    // Sets the search type, the year and the criterion, then clicks Execute. It first verifies the
    // button is enabled, since a disabled button's click would search nothing. In these tests
    // index 0 searches by owner and index 1 by plate.
    void Busca(TfSearch& s, int tipo, const QString& criterio, const QString& anio) {
        s.cbTipo->setCurrentIndex(tipo);
        s.cbAnio->setCurrentText(anio);
        s.eCriterio->setText(criterio);
        QVERIFY(s.sbEjecutar->isEnabled());
        s.sbEjecutar->click();
    }
    // Makes current the row whose plate matches. If no row matches, the selection is left as it
    // was.
    void Elige(TfSearch& s, const QString& placa) {
        for (int i = 0; i < s.DBGrid1->Modelo().Filas(); ++i)
            if (s.DBGrid1->Modelo().Texto(i, 0) == placa)
                s.DBGrid1->setCurrentIndex(s.DBGrid1->model()->index(i, 0));
    }

private Q_SLOTS:
    void init() {
        base_ = new BaseDePrueba;
        base_->Login(QStringLiteral("operador"), QStringLiteral("x"), QStringLiteral("SCZ"),
                     {QStringLiteral("PSi_GMA_Escribe")});
        // Vehicle years follow the current date, so the searches below find the current year's
        // vehicles and the previous year's separately.
        const int y = QDate::currentDate().year();
        auto vehiculo = [&](const char* placa, const char* tipo, const char* dueno, int nro,
                            const char* estado, int baja, const char* motivo, int anio) {
            // Each vehicle is dated March 1 of its year, which the YEAR filter on the supervision
            // date matches.
            base_->Sql(QStringLiteral("INSERT INTO Transporta VALUES (?, ?, ?, NULL, 'SCZ', "
                                      "'VOLVO', ?, ?, ?, ?, ?)"),
                       {QString::fromUtf8(placa), QString::fromUtf8(tipo), QString::fromUtf8(dueno),
                        nro, QString::fromLatin1(estado), baja, QString::fromUtf8(motivo),
                        QStringLiteral("%1-03-01 00:00:00.000").arg(anio)});
        };
        // The four vehicles: 2345ABC is approved and in service. 1123XYZ is approved but out of
        // service for the reason VENDIDO. 9123QQQ has state X. 8123RRR is from the previous year.
        vehiculo("2345ABC", "Camión", "ZAPATA LUIS", 15, "A", 0, "", y);
        // The apostrophe in the owner's name is searched for in busqueda, and AÑEZ sorts before
        // BARBA.
        vehiculo("1123XYZ", "Camión", "AÑEZ O'HARA", 16, "A", 1, "VENDIDO", y);
        vehiculo("9123QQQ", "Carreta", "BARBA JUAN", 17, "X", 0, "", y);
        vehiculo("8123RRR", "Tren", "CRUZ ANA", 18, "A", 0, "", y - 1);
        datos_ = new TdmDatos;
        base_->AbreSesion(QStringLiteral("operador"), QStringLiteral("x"));
    }
    void cleanup() {
        delete datos_;
        delete base_;
    }

    // From 2026 the list counts down to 2012, giving 15 entries. From 2012 it holds that year
    // alone, so 2012 is the earliest year offered.
    void anios_data() {
        QTest::addColumn<int>("actual");
        QTest::addColumn<QStringList>("esperados");
        QTest::newRow("2026") << 2026 << QStringList{"2026", "2025", "2024", "2023", "2022",
                                                     "2021", "2020", "2019", "2018", "2017",
                                                     "2016", "2015", "2014", "2013", "2012"};
        QTest::newRow("2012") << 2012 << QStringList{"2012"};
    }
    void anios() {
        QFETCH(int, actual);
        QFETCH(QStringList, esperados);
        QCOMPARE(AniosGestion(actual), esperados);
    }

    // The statement line by line; a quote in the criterion stays inside the literal.
    void sentencia() {
        // true means a search by plate. The criterion's apostrophe is doubled inside the literal
        // and its trailing blank is kept, giving '%1''2 %'.
        QCOMPARE(LineasTransporte(QStringLiteral("2026"), true, QStringLiteral("1'2 ")),
                 (QStringList{"SELECT NroPlaca, TipoVehiculo, NombreSolicitante, BajaFecha,",
                              "SolicitudIdDistrital, Marca, SolicitudNro, SolicitudEstado, BajaDe,",
                              "BajaMotivo", "FROM Transporta",
                              "WHERE YEAR(SolicitudFechaSupervision)=2026",
                              "AND NroPlaca LIKE '%1''2 %'", "ORDER BY NombreSolicitante"}));
        // false means a search by owner. Index 5 is the filter line.
        QCOMPARE(LineasTransporte(QStringLiteral("2026"), false, QStringLiteral("ana")).at(5),
                 QStringLiteral("AND NombreSolicitante LIKE '%ana%'"));
    }

    // The years on opening, the criterion's rule, a search by plate in the chosen year ordered
    // by owner, a quote typed by the user, the colours.
    void busqueda() {
        Forma forma;
        TfSearch s(&forma);
        s.show();
        const QString y = QString::number(QDate::currentDate().year());
        QCOMPARE(s.cbAnio->currentText(), y);
        QCOMPARE(s.cbAnio->itemText(s.cbAnio->count() - 1), QStringLiteral("2012"));
        QCOMPARE(s.cbTipo->currentText(), QStringLiteral("propietario"));
        // Before any search the status bar reports zero records.
        QCOMPARE(s.StatusBar1->text(), QStringLiteral("0 registro(s) encontrado(s) ..."));
        // Two characters leave Execute disabled while three blanks enable it, so the rule counts
        // characters as typed, blanks included.
        s.eCriterio->setText(QStringLiteral("12"));
        QVERIFY(!s.sbEjecutar->isEnabled());
        s.eCriterio->setText(QStringLiteral("   "));
        QVERIFY(s.sbEjecutar->isEnabled());

        // Plate "123" in the current year matches 1123XYZ and 9123QQQ. 8123RRR contains it too but
        // is from the previous year.
        Busca(s, 1, QStringLiteral("123"), y);
        QCOMPARE(Placas(s), (QStringList{"1123XYZ", "9123QQQ"})); // AÑEZ before BARBA
        QCOMPARE(s.StatusBar1->text(), QStringLiteral("2 registro(s) encontrado(s) ..."));
        QVERIFY(s.sbInsertar->isEnabled());
        const ModeloGrilla& m = s.DBGrid1->Modelo();
        const int estado = m.CampoPorNombre(QStringLiteral("SolicitudEstado"));
        auto color = [&](int fila) {
            return s.DBGrid1->model()->index(fila, 0).data(Qt::ForegroundRole).value<QColor>();
        };
        QCOMPARE(color(0), QColor(Qt::red));   // out of service, state "A"
        QCOMPARE(color(1), QColor(Qt::black)); // state "X": black, refused all the same
        QVERIFY(estado >= 0);

        // The owner search with an apostrophe still finds AÑEZ O'HARA.
        Busca(s, 0, QStringLiteral("O'HARA"), y);
        QCOMPARE(Placas(s), QStringList{"1123XYZ"});
        // The previous year's search finds only 8123RRR.
        Busca(s, 1, QStringLiteral("123"), QString::number(QDate::currentDate().year() - 1));
        QCOMPARE(Placas(s), QStringList{"8123RRR"});
        // With no rows, Insert is disabled.
        Busca(s, 0, QStringLiteral("NADIE"), y);
        QVERIFY(!s.sbInsertar->isEnabled());
    }

    // Out of service first (its reason shown), then not approved; the dialog stays open and
    // nothing reaches the form. An approved vehicle is handed back and the dialog closes.
    void eleccion() {
        GrabadoraInstalada g;
        Forma forma;
        TfSearch s(&forma);
        s.show();
        const QString y = QString::number(QDate::currentDate().year());
        Busca(s, 1, QStringLiteral("123"), y);
        // Two refused picks in a row: first the out-of-service vehicle, then the one with state X.
        Elige(s, QStringLiteral("1123XYZ"));
        s.sbInsertar->click();
        Elige(s, QStringLiteral("9123QQQ"));
        s.sbInsertar->click();
        QCOMPARE(g->Textos().size(), 2);
        // The first message is exactly what RechazoTransporte builds for an out-of-service vehicle
        // in state A with reason VENDIDO. The reason is framed by carriage returns.
        QCOMPARE(g->Textos().at(0),
                 RechazoTransporte(true, QStringLiteral("A"), QStringLiteral("VENDIDO")));
        QVERIFY(g->Textos().at(0).contains(QStringLiteral("MOTIVO:\rVENDIDO\r\r")));
        QVERIFY(g->Textos().at(1).startsWith(QStringLiteral(
            "No puede utilizar este registro de RTA debido a que la solicitud no está")));
        // After both refusals the form has received nothing and the dialog is still visible.
        QVERIFY(forma.recibido.isEmpty());
        QVERIFY(s.isVisible());

        Busca(s, 1, QStringLiteral("2345"), y);
        Elige(s, QStringLiteral("2345ABC"));
        s.sbInsertar->click();
        // The driver text is built from the department SCZ, request number 15 and the plate:
        // "RTA:SCZ-15, PLACA:2345ABC".
        QCOMPARE(forma.recibido,
                 (QStringList{QString::fromUtf8("Camión"), "RTA:SCZ-15, PLACA:2345ABC"}));
        // Handing back a vehicle accepts the dialog.
        QCOMPARE(s.result(), int(QDialog::Accepted));
    }
};

TARVELION_PRUEBA_MAIN(TstTransporte)
#include "tst_transporte.moc"
