// The guide console: creation, each filter, the date range, totals by species, row colours,
// ownership refusals, delete, and the hand-back of the save protocol.
#include "apoyo/BaseDePrueba.h"
#include "apoyo/Grabadora.h"
#include "apoyo/Principal.h"
#include "app/Aperturas.h"
#include "common/Editores.h"
#include "common/Grilla.h"
#include "common/PanelTotales.h"
#include "guides/TfMueveC.h"
#include "sesion/Globales.h"
#include "sesion/TdmDatos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QToolButton>

namespace {

// One Guias row as Inserta writes it: number, species, origin and destination district, province
// and municipality codes, origin and destination kind, issuing official and date.
struct Fila {
    int nro;
    const char* especie;
    const char* oriDis;
    const char* oriPro;
    const char* oriMun;
    const char* desDis;
    const char* desPro;
    const char* desMun;
    const char* oriRubro;
    const char* desRubro;
    const char* funcionario;
    QDate fecha;
    int terneros; // < 0: NULL (other-species form)
    // The ten Grupo_ columns in Inserta's order: 0M, 0H, 1M, 1H up to 4M, 4H.
    std::array<int, 10> grupos;
};

const QDate kHoy = QDate::currentDate();

// The fixture: guides of SCZ by two officials, one of BEN, some that are never listed.
const Fila kFilas[] = {
    {1,
     "BOV",
     "SCZ",
     "01",
     "01",
     "SCZ",
     "02",
     "01",
     "Predio",
     "Matadero",
     "operador",
     kHoy,
     0,
     {5, 5, 1, 2, 3, 4, 0, 0, 0, 1}},
    {2,
     "BUB",
     "SCZ",
     "01",
     "02",
     "BEN",
     "01",
     "01",
     "Feria",
     "Predio",
     "operador",
     kHoy,
     0,
     {0, 0, 7, 0, 0, 0, 0, 0, 0, 0}},
    {3,
     "GAL",
     "SCZ",
     "02",
     "01",
     "SCZ",
     "01",
     "01",
     "Incubadora",
     "Consumo",
     "operador",
     kHoy,
     -1,
     {9, 9, 9, 9, 9, 9, 9, 9, 9, 9}},
    {4,
     "BOV",
     "SCZ",
     "01",
     "01",
     "SCZ",
     "01",
     "01",
     "Predio",
     "Predio",
     "otro",
     kHoy,
     0,
     {0, 0, 1, 1, 1, 1, 1, 1, 1, 1}},
    {5,
     "BOV",
     "SCZ",
     "01",
     "01",
     "SCZ",
     "01",
     "01",
     "Predio",
     "Predio",
     "operador",
     kHoy.addDays(-1),
     0,
     {0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
    {6,
     "BOV",
     "SCZ",
     "01",
     "09",
     "SCZ",
     "01",
     "01",
     "Predio",
     "Predio",
     "operador",
     kHoy,
     0,
     {0, 0, 1, 0, 0, 0, 0, 0, 0, 0}}, // its municipality does not exist
    {0,
     "BOV",
     "SCZ",
     "01",
     "01",
     "SCZ",
     "01",
     "01",
     "Predio",
     "Predio",
     "operador",
     kHoy,
     0,
     {0, 0, 1, 0, 0, 0, 0, 0, 0, 0}}, // number 0: never listed
    {7,
     "BOV",
     "BEN",
     "01",
     "01",
     "BEN",
     "01",
     "01",
     "Predio",
     "Predio",
     "operador",
     kHoy,
     0,
     {0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
};

// Binds 26 values in the order of the column list; transport, driver, route and place of issue are
// fixed literals in the statement. The date is written as text with the time given, 00:00 by
// default, which rangoALasCero relies on.
void Inserta(BaseDePrueba& b, const Fila& f, const QTime& hora = QTime(0, 0)) {
    // A negative terneros is bound as a null QVariant, which stores NULL, as for other-species
    // guides.
    QVariantList v{f.nro,
                   QString::fromLatin1(f.especie),
                   QStringLiteral("SOLICITANTE"),
                   QString::fromLatin1(f.oriRubro),
                   QStringLiteral("ORIGEN"),
                   QString::fromLatin1(f.oriDis),
                   QString::fromLatin1(f.oriPro),
                   QString::fromLatin1(f.oriMun),
                   QString::fromLatin1(f.desRubro),
                   QStringLiteral("DESTINO"),
                   QString::fromLatin1(f.desDis),
                   QString::fromLatin1(f.desPro),
                   QString::fromLatin1(f.desMun),
                   f.terneros < 0 ? QVariant() : QVariant(f.terneros)};
    // The ten group counts follow BOV_Terneros, matching Grupo_0M to Grupo_4H in the column list.
    for (int g : f.grupos)
        v << g;
    v << QString::fromLatin1(f.funcionario)
      << QDateTime(f.fecha, hora).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    b.Sql(
        QStringLiteral(
            "INSERT INTO Guias (NroGuia, Especie, SolicitanteNombre, Ori_Rubro, "
            "Ori_Establecimiento, Ori_IdDistrital, Ori_IdProvincia, Ori_IdMunicipio, Des_Rubro, "
            "Des_Establecimiento, Des_IdDistrital, Des_IdProvincia, Des_IdMunicipio, BOV_Terneros, "
            "Grupo_0M, Grupo_0H, Grupo_1M, Grupo_1H, Grupo_2M, Grupo_2H, Grupo_3M, Grupo_3H, "
            "Grupo_4M, Grupo_4H, Autoriza_Funcionario, Autoriza_Fecha, Medio_Transporte, "
            "Medio_Conductor, Autoriza_Ruta, Autoriza_DadoEn) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Tren', 'C', 'R', 'D')"),
        v);
}

// Returns column 0, the guide number, of each row the grid model holds, in display order; during a
// long read that is only the rows read so far.
QStringList Numeros(const TfMueveC& c) {
    QStringList r;
    for (int i = 0; i < c.dbGrid1->Modelo().Filas(); ++i)
        r << c.dbGrid1->Modelo().Texto(i, 0);
    return r;
}

} // namespace

// Checks the guide console TfMueveC against the kFilas fixture. init resets the session globals
// each slot changes, so no slot's settings carry over.
class TstMueveC : public QObject {
    Q_OBJECT
    BaseDePrueba* base_ = nullptr;
    TdmDatos* datos_ = nullptr;

private Q_SLOTS:
    // Creates two SCZ users with the write, delete and see-others rights, inserts every fixture
    // row, and opens the session as "operador". The profile is not read, so the globals are set by
    // hand.
    void init() {
        base_ = new BaseDePrueba;
        base_->Geografia();
        const QStringList roles{QStringLiteral("PSi_GMA_Escribe"),
                                QStringLiteral("PSi_GMA_Elimina"),
                                QStringLiteral("PSi_GMA_MiraOtras")};
        base_->Login(QStringLiteral("operador"), QStringLiteral("x"), QStringLiteral("SCZ"), roles);
        base_->Login(QStringLiteral("otro"), QStringLiteral("x"), QStringLiteral("SCZ"), roles);
        for (const Fila& f : kFilas)
            Inserta(*base_, f);
        datos_ = new TdmDatos;
        base_->AbreSesion(QStringLiteral("operador"), QStringLiteral("x"));
        // Slots change these globals, so they are set again before every slot.
        UsuarioBase = QStringLiteral("operador");
        IdDistrital = QStringLiteral("SCZ");
        PSi_GMA_MiraOtras = true;
        PSi_GMA_Elimina = true;
    }
    void cleanup() {
        delete datos_;
        delete base_;
    }

    // Opened from the main window's command: one console, brought back on a second request.
    void unaSolaConsola() {
        // The console is kept in the guarded pointer fMueveC. A second request brings back the
        // same window, and deleting it sets the pointer to null.
        AbreConsolaGuias();
        TfMueveC* primera = fMueveC;
        QVERIFY(primera);
        AbreConsolaGuias();
        QCOMPARE(fMueveC.data(), primera);
        delete primera;
        QVERIFY(fMueveC.isNull());
    }

    void alCrear() {
        // Without the see-others right the user filter is checked, locked, and set to the session
        // user.
        PSi_GMA_MiraOtras = false;
        TfMueveC c;
        QCOMPARE(c.windowTitle(), QString::fromUtf8("Guías de Movimiento Animal"));
        QCOMPARE(c.deDesde->date(), kHoy);
        QCOMPARE(c.deHasta->date(), kHoy);
        QCOMPARE(c.cbDistritalO->currentText(), QStringLiteral("SCZ"));
        QVERIFY(c.cDistritalO->isChecked() && !c.cDistritalO->isEnabled());
        QCOMPARE(c.cbRubroD->currentText(), QStringLiteral("Predio"));
        QCOMPARE(c.cbDistritalD->currentText(), QStringLiteral("BEN"));
        QVERIFY(!c.cbDistritalD->isEnabled());
        QVERIFY(c.cUsuarios->isChecked());
        QVERIFY(!c.cUsuarios->isEnabled() && !c.cbUsuarios->isEnabled());
        QCOMPARE(c.cbUsuarios->currentText(), QStringLiteral("operador"));
        QCOMPARE(c.cbProvinciasO->count(), 2);
        QCOMPARE(c.cbMunicipiosD->currentText(), QStringLiteral("Trinidad"));
        QCOMPARE(c.lTotali->text(), QStringLiteral("0 registros"));
        QVERIFY(!c.sbImprimir->isEnabled() && !c.sbExportar->isEnabled());
        QVERIFY(!c.sbInsertar->isEnabled() && !c.sbEditar->isEnabled() &&
                !c.sbDuplicar->isEnabled());
        // A disabled button's picture is washed out to grey; the enabled one has colour.
        const QIcon icono = c.sbImprimir->icon();
        // True when every pixel that is not fully transparent has equal red, green and blue, that
        // is, pure grey.
        auto gris = [](const QImage& i) {
            for (int y = 0; y < i.height(); ++y)
                for (int x = 0; x < i.width(); ++x) {
                    const QColor p = i.pixelColor(x, y);
                    if (p.alpha() > 0 && (p.red() != p.green() || p.green() != p.blue()))
                        return false;
                }
            return true;
        };
        QVERIFY(gris(icono.pixmap(24, QIcon::Disabled).toImage()));
        QVERIFY(!gris(icono.pixmap(24, QIcon::Normal).toImage()));
        QVERIFY(!c.cbRubroO->isEnabled());
        QVERIFY(!c.cMunicipioO->isEnabled());
        // Without the right to see others', only his own guides.
        c.sbEjecutar->click();
        QCOMPARE(Numeros(c), QStringList({"3", "2", "1"}));
        QCOMPARE(c.lTotali->text(), QStringLiteral("3 registros(s)"));
        QVERIFY(c.sbImprimir->isEnabled() && c.sbExportar->isEnabled());
    }

    // A user of BEN, the first department of the list: both sides' lists are filled.
    void usuarioDelPrimerDistrito() {
        // The user's district decides the default origin district and, from it, the default
        // province and municipality on both sides.
        IdDistrital = QStringLiteral("BEN");
        TfMueveC c;
        QCOMPARE(c.cbDistritalO->currentText(), QStringLiteral("BEN"));
        QCOMPARE(c.cbProvinciasO->currentText(), QStringLiteral("Cercado"));
        QCOMPARE(c.cbMunicipiosO->currentText(), QStringLiteral("Trinidad"));
        QCOMPARE(c.cbprovinciasD->currentText(), QStringLiteral("Cercado"));
    }

    // caso picks the filter set in filtros. With the user filter off and today's range, the base
    // list is 4, 3, 2, 1, and each filter narrows it to the guides whose fixture values match.
    void filtros_data() {
        QTest::addColumn<int>("caso");
        QTest::addColumn<QStringList>("numeros");
        QTest::newRow("todos los responsables") << 0 << QStringList{"4", "3", "2", "1"};
        QTest::newRow("rubro origen Feria") << 1 << QStringList{"2"};
        QTest::newRow("rubro destino Consumo") << 2 << QStringList{"3"};
        QTest::newRow("provincia origen 02") << 3 << QStringList{"3"};
        QTest::newRow("municipio origen 02") << 4 << QStringList{"2"};
        QTest::newRow("distrital destino BEN") << 5 << QStringList{"2"};
        QTest::newRow("provincia destino 02") << 6 << QStringList{"1"};
        QTest::newRow("otro responsable") << 7 << QStringList{"4"};
        QTest::newRow("otro departamento") << 8 << QStringList{"7"};
        QTest::newRow("fechas invertidas") << 9 << QStringList{};
        QTest::newRow("desde ayer") << 10 << QStringList{"5", "4", "3", "2", "1"};
    }
    // The user filter is switched off first, so every case starts from both officials' guides.
    void filtros() {
        QFETCH(int, caso);
        QFETCH(QStringList, numeros);
        TfMueveC c;
        c.cUsuarios->setChecked(false);
        switch (caso) {
        case 1:
            c.cRubroO->setChecked(true);
            c.cbRubroO->setCurrentText(QStringLiteral("Feria"));
            break;
        case 2:
            c.cRubroD->setChecked(true);
            c.cbRubroD->setCurrentText(QStringLiteral("Consumo"));
            break;
        case 3:
            c.cProvinciaO->setChecked(true);
            // The province items carry their code as data, so the code is searched instead of a
            // shown name.
            c.cbProvinciasO->setCurrentIndex(c.cbProvinciasO->findData(QStringLiteral("02")));
            break;
        case 4:
            c.cProvinciaO->setChecked(true);
            // The municipality box only becomes enabled once the province box is checked, so the
            // province box is checked first.
            c.cMunicipioO->setChecked(true);
            c.cbMunicipiosO->setCurrentIndex(c.cbMunicipiosO->findData(QStringLiteral("02")));
            break;
        case 5:
            // Only the box is checked; the destination district keeps its default BEN, which
            // leaves only guide 2.
            c.cDistritalD->setChecked(true);
            break;
        case 6:
            c.cDistritalD->setChecked(true);
            // The destination district is switched to SCZ before province 02 is chosen, which
            // leaves guide 1.
            c.cbDistritalD->setCurrentText(QStringLiteral("SCZ"));
            c.cProvinciaD->setChecked(true);
            c.cbprovinciasD->setCurrentIndex(c.cbprovinciasD->findData(QStringLiteral("02")));
            break;
        case 7:
            c.cUsuarios->setChecked(true);
            c.cbUsuarios->setCurrentText(QStringLiteral("otro"));
            break;
        case 8:
            // The origin district filter is always checked, so changing its value alone moves the
            // list to BEN's guide 7.
            c.cbDistritalO->setCurrentText(QStringLiteral("BEN"));
            break;
        case 9:
            // From tomorrow to today is an empty range: no rows, and printing stays off.
            c.deDesde->setDate(kHoy.addDays(1));
            break;
        case 10:
            // Starting the range a day earlier adds yesterday's guide 5.
            c.deDesde->setDate(kHoy.addDays(-1));
            break;
        }
        c.sbEjecutar->click();
        QCOMPARE(Numeros(c), numeros);
        QCOMPARE(c.sbImprimir->isEnabled(), !numeros.isEmpty());
    }

    // A range ending on a day at 00:00 holds that day's guides at 00:00, not later ones.
    void rangoALasCero() {
        // A copy of guide 1 is stored at 10:00 as guide 8. With the default range of today to
        // today, guide 1 at 00:00 is listed and guide 8 is not.
        Fila tarde = kFilas[0];
        tarde.nro = 8;
        Inserta(*base_, tarde, QTime(10, 0));
        TfMueveC c;
        c.sbEjecutar->click();
        QVERIFY(!Numeros(c).contains(QStringLiteral("8")));
        QVERIFY(Numeros(c).contains(QStringLiteral("1")));
    }

    // Unchecking the province also unchecks and disables the municipality, and the filters then
    // carry no origin municipality.
    void provinciaDesmarcaMunicipio() {
        TfMueveC c;
        c.cProvinciaO->setChecked(true);
        QVERIFY(c.cMunicipioO->isEnabled());
        c.cMunicipioO->setChecked(true);
        QVERIFY(c.cbMunicipiosO->isEnabled());
        c.cProvinciaO->setChecked(false);
        QVERIFY(!c.cMunicipioO->isChecked() && !c.cMunicipioO->isEnabled());
        QVERIFY(!c.Filtros().municipioOrigen.has_value());
    }

    // Bovine and bubaline guides add their groups 1 to 4; other species and groups 0 never.
    void totalesYColores() {
        // Guides 1 to 4 are listed. Bovine totals take groups 1M to 4H of guides 1 and 4: for
        // example 1M is 1+1=2 and 1H is 2+1=3, with an overall 19. Group 0, with 5 and 5 in guide
        // 1, and the chicken guide 3 are left out. Buffalo guide 2 gives 7 in 1M.
        TfMueveC c;
        c.cUsuarios->setChecked(false);
        c.sbEjecutar->click();
        QStringList bov, bub;
        for (QLabel* l : c.pTotales->stBOV)
            bov << l->text();
        for (QLabel* l : c.pTotales->stBUB)
            bub << l->text();
        QCOMPARE(bov, QStringList({"2", "3", "4", "5", "1", "1", "1", "2", "19"}));
        QCOMPARE(bub, QStringList({"7", "0", "0", "0", "0", "0", "0", "0", "7"}));
        const ModeloGrilla& m = c.dbGrid1->Modelo();
        QCOMPARE(m.columnCount(), 53);
        QCOMPARE(m.Titulo(0), QString::fromUtf8("Nro.Guía"));
        QCOMPARE(m.Titulo(52), QStringLiteral("NroTalonario"));
        // Row of guide 3 (other species): blue; guide 2: black.
        QCOMPARE(m.data(m.index(1, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
        QCOMPARE(m.data(m.index(2, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
        QCOMPARE(m.data(m.index(0, 2), Qt::BackgroundRole).value<QColor>(), QColor(192, 220, 192));
        // Grupo_TT and BOV_Total: NULL when an addend is NULL.
        QCOMPARE(m.Texto(1, 25), QString());
        QCOMPARE(m.Texto(0, 43), QStringLiteral("8"));
    }

    // A list longer than its first part is shown while it is read: the count says so and
    // printing and export wait; the last row brings the count, the totals and the commands.
    void listaLarga() {
        // A first run records the row count and bovine total. Then 1200 copies of guide 1 are
        // inserted in one transaction. Each copy adds 1+2+3+4+0+0+0+1 = 11 bovines, so the total
        // must grow by 13200.
        TfMueveC c;
        c.cUsuarios->setChecked(false);
        c.sbEjecutar->click();
        const int antes = c.dbGrid1->Modelo().Filas();
        const int bovinos = c.pTotales->stBOV.back()->text().toInt();
        base_->Sql(QStringLiteral("BEGIN"));
        Fila f = kFilas[0]; // 11 bovines in the console's total
        for (int i = 0; i < 1200; ++i) {
            f.nro = 1000 + i;
            Inserta(*base_, f);
        }
        base_->Sql(QStringLiteral("COMMIT"));
        c.sbEjecutar->click();
        // Right after the click the read is still going: the label shows the progress text,
        // printing and export are off, and the bovine total shows 0 until the last row arrives.
        QVERIFY(c.dbGrid1->Lectura().EnCurso());
        QVERIFY2(c.lTotali->text().endsWith(QString::fromUtf8(" registros(s) leídos…")),
                 qPrintable(c.lTotali->text()));
        QVERIFY(!c.sbImprimir->isEnabled());
        QVERIFY(!c.sbExportar->isEnabled());
        QCOMPARE(c.pTotales->stBOV.back()->text(), QStringLiteral("0"));
        QTRY_VERIFY(!c.dbGrid1->Lectura().EnCurso());
        QCOMPARE(c.lTotali->text(), QStringLiteral("%1 registros(s)").arg(antes + 1200));
        QCOMPARE(c.pTotales->stBOV.back()->text(), QString::number(bovinos + 1200 * 11));
        QVERIFY(c.sbImprimir->isEnabled());
        QVERIFY(c.sbExportar->isEnabled());
        // A form's hand-back looks for its guide at once: far down, it is found all the same.
        c.sbEjecutar->click();
        QVERIFY(c.dbGrid1->Lectura().EnCurso());
        QVERIFY(c.Localiza(1000, QStringLiteral("SCZ")));
        QVERIFY(!c.dbGrid1->Lectura().EnCurso());
        QCOMPARE(c.Actual(QStringLiteral("NroGuia")).toInt(), 1000);
    }

    // Deletion is refused for another official's guide and, with the user moved to BEN, for an SCZ
    // guide. Otherwise it asks for confirmation first.
    void propiedadYEliminacion() {
        GrabadoraInstalada grabadora;
        TfMueveC c;
        c.cUsuarios->setChecked(false);
        c.sbEjecutar->click();
        QVERIFY(c.Localiza(4, QStringLiteral("SCZ"))); // issued by "otro"
        QVERIFY(c.sbEliminar->isEnabled());
        c.sbEliminar->click();
        QCOMPARE(grabadora->Textos(),
                 QStringList{QString::fromUtf8("Ud. no puede efectuar esta operación porque no es "
                                               "el propietario del registro !")});
        grabadora->Limpia();
        IdDistrital = QStringLiteral("BEN");
        QVERIFY(c.Localiza(1, QStringLiteral("SCZ")));
        c.sbEliminar->click();
        QCOMPARE(grabadora->Textos(),
                 QStringList{QString::fromUtf8("Ud. no puede efectuar esta operación porque el "
                                               "registro es de otra distrital !")});
        IdDistrital = QStringLiteral("SCZ");
        grabadora->Limpia();
        // The recorder answers the confirmation boxes in order: the first is cancelled, the second
        // accepted.
        grabadora->respuestas << false << true;
        c.sbEliminar->click(); // Cancel
        QCOMPARE(grabadora->cajas[0].titulo, QStringLiteral("Eliminar"));
        QCOMPARE(grabadora->cajas[0].texto, QString::fromUtf8("Seguro de eliminar la guía nro. 1"));
        QCOMPARE(Numeros(c).size(), 4);
        c.sbEliminar->click(); // OK
        QCOMPARE(Numeros(c), QStringList({"4", "3", "2"}));
        QCOMPARE(
            base_->Valor(QStringLiteral("SELECT COUNT(*) FROM Guias WHERE NroGuia = 1")).toInt(),
            0);
        // A database refusal: the message with its text, the list kept.
        base_->Sql(QStringLiteral("CREATE TRIGGER NoBorrar BEFORE DELETE ON Guias BEGIN "
                                  "SELECT RAISE(ABORT, 'prohibido'); END"));
        QVERIFY(c.Localiza(2, QStringLiteral("SCZ")));
        grabadora->Limpia();
        c.sbEliminar->click();
        QCOMPARE(grabadora->Textos().last(),
                 QStringLiteral("No se ha podido eliminar el registro !\nprohibido"));
        QCOMPARE(Numeros(c).size(), 3);
        // Without the delete right the command stays off.
        PSi_GMA_Elimina = false;
        TfMueveC lector;
        lector.sbEjecutar->click();
        QVERIFY(!lector.sbEliminar->isEnabled());
    }

    // A login with a quote is data in the list statement, not statement text.
    void valoresEscapados() {
        // Guide 4 is given to a login with an apostrophe, which must match exactly one row.
        base_->Sql(
            QStringLiteral("UPDATE Guias SET Autoriza_Funcionario = 'o''brien' WHERE NroGuia = 4"));
        base_->Login(QStringLiteral("o'brien"), QStringLiteral("x"), QStringLiteral("SCZ"));
        TfMueveC c;
        // Reloads the user list so the login created after the console can be chosen.
        c.llenaUsuarios();
        c.cbUsuarios->setCurrentText(QStringLiteral("o'brien"));
        c.sbEjecutar->click();
        QCOMPARE(Numeros(c), QStringList{"4"});
    }

    // The save protocol's hand-back: filters reset, list re-run, the new guide current.
    void devolucionDelGuardado() {
        // The console starts with the origin-kind filter on and a range from 30 days back, so the
        // hand-back can be seen resetting both.
        GrabadoraInstalada grabadora;
        TfMueveC c;
        c.cRubroO->setChecked(true);
        c.deDesde->setDate(kHoy.addDays(-30));
        DatosGuia g;
        g.especie = QStringLiteral("BOV");
        g.solicitanteNombre = QStringLiteral("X");
        g.oriRubro = QStringLiteral("Predio");
        g.oriEstablecimiento = QStringLiteral("O");
        g.oriIdDistrital = QStringLiteral("SCZ");
        g.oriIdProvincia = QStringLiteral("01");
        g.oriIdMunicipio = QStringLiteral("01");
        g.desRubro = QStringLiteral("Predio");
        g.desEstablecimiento = QStringLiteral("D");
        g.desIdDistrital = QStringLiteral("SCZ");
        g.desIdProvincia = QStringLiteral("01");
        g.desIdMunicipio = QStringLiteral("01");
        g.medioTransporte = QStringLiteral("Tren");
        g.autorizaFecha = kHoy;
        g.funcionario = QStringLiteral("operador");
        // Four animals in group 1M (index 2), one of the groups the bovine totals count.
        g.cantidadesGrupo[2] = 4;
        // On failure the recorded message texts are printed, joined by "|".
        QVERIFY2(GuardarGuia(FormaGuia::Bovina, true, g, QString(), &c),
                 qPrintable(grabadora->Textos().join('|')));
        QCOMPARE(g.nroGuia, 7); // after guide 6 of SCZ (guide 7 of BEN is another department's)
        QVERIFY(!c.cRubroO->isChecked());
        QCOMPARE(c.deDesde->date(), kHoy);
        QCOMPARE(c.Actual(QStringLiteral("NroGuia")).toInt(), 7);
    }
};

TARVELION_PRUEBA_MAIN(TstMueveC)
#include "tst_mueve_c.moc"
