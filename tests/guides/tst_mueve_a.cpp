// The bovine guide entry form: its opening, the origin and destination rubro rules and the
// objectives as tables of cases, the route proposal, the search and stock buttons, the whole
// road of a new guide from a premises to the console landing on it, the save checks in their
// order, an edit that keeps its number, and two officials saving at the same moment.
#include "apoyo/BaseDePrueba.h"
#include "apoyo/Fixturas.h"
#include "apoyo/Grabadora.h"
#include "apoyo/Principal.h"
#include "common/Editores.h"
#include "common/Grilla.h"
#include "db/Conexion.h"
#include "db/Errores.h"
#include "db/Esquema.h"
#include "guides/TfMueveA.h"
#include "guides/TfTotalBov.h"
#include "sesion/Globales.h"
#include "sesion/TdmDatos.h"
#include "vaccination/TfBuscar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <latch>
#include <sqlite3.h>
#include <thread>

namespace {

// Counts a field as greyed only when it is both read-only and painted with a base colour other
// than white, so a read-only field still shown white fails the check.
bool Gris(const QLineEdit* e) {
    return e->isReadOnly() && e->palette().color(QPalette::Base) != QColor(Qt::white);
}

} // namespace

// Each test slot gets a fresh database from init and loses it in cleanup, so no guide, trigger or
// stock change carries from one test to the next.
class TstMueveA : public QObject {
    Q_OBJECT
    BaseDePrueba* base_ = nullptr;
    // Reads the signed-in user's profile; created after the session opens and deleted in cleanup.
    TdmDatos* datos_ = nullptr;
    // Collects the steps the form reports to the console in pasos; tests compare that list to see
    // where the console landed after a save.
    ConsolaGrabada consola_;

    // A failed QVERIFY here returns only from this helper: the failure is recorded, but the
    // calling test keeps running its later checks.
    void Llena(TfMueveA& f) { QVERIFY(LlenaGuiaBovina(f)); }

private Q_SLOTS:
    // Builds the district geography and two users with the same write permission in different
    // districts. It then stores a cycle-25 certificate numbered 500 for LA ESPERANZA and opens the
    // session as the SCZ user. The session must be open before LeePerfil reads the profile.
    void init() {
        base_ = new BaseDePrueba;
        base_->Geografia();
        base_->Login(QStringLiteral("operador"), QStringLiteral("x"), QStringLiteral("SCZ"),
                     {QStringLiteral("PSi_GMA_Escribe")});
        base_->Login(QStringLiteral("beni"), QStringLiteral("x"), QStringLiteral("BEN"),
                     {QStringLiteral("PSi_GMA_Escribe")});
        // The 10 in the first slot is the stock that later refusals quote as "existen 10" for the
        // group that guides store at index 2 of their ten counts.
        CertificadoCiclo(*base_, QStringLiteral("25"), 500, QStringLiteral("LA ESPERANZA"),
                         {10, 0, 0, 0, 0, 0, 0, 0});
        datos_ = new TdmDatos;
        base_->AbreSesion(QStringLiteral("operador"), QStringLiteral("x"));
        datos_->LeePerfil(); // the user's district and locality
        // The form copies this cycle into the origin cycle field, which nueva and rubroOrigen
        // expect to read "25".
        CicloActual = QStringLiteral("25");
        // Steps recorded by earlier tests on the shared console would otherwise show up in this
        // test's comparisons.
        consola_.pasos.clear();
    }
    void cleanup() {
        // fBuscar is read through data(), so it may be null when no search dialog was opened, and
        // deleting null does nothing. It is released before the data module and the database it
        // may use.
        delete fBuscar.data();
        delete datos_;
        delete base_;
    }

    // A new guide as the console opens it, for a user of the first district in the list too.
    void nueva_data() {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("distrital");
        QTest::newRow("SCZ") << "operador"
                             << "SCZ";
        // The second row uses the district that comes first in the district list, so the selection
        // is checked at the list's first entry as well as at a later one.
        QTest::newRow("BEN, la primera") << "beni"
                                         << "BEN";
    }
    void nueva() {
        QFETCH(QString, usuario);
        QFETCH(QString, distrital);
        // Reopens the session as the row's user, then rereads the profile so that IdDistrital and
        // Localidad belong to that user before the form opens.
        base_->AbreSesion(usuario, QStringLiteral("x"));
        datos_->LeePerfil();
        CicloActual = QStringLiteral("25");
        TfMueveA f(&consola_);
        f.AbreNueva(QStringLiteral("BOV"));
        f.show();
        QCOMPARE(f.windowTitle(), QString::fromUtf8("Añadir nuevo registro de GMA de bovinos"));
        QCOMPARE(f.deFecha->date(), QDate::currentDate());
        QCOMPARE(f.eConductor->text(), QString::fromUtf8("SUJETO A INSPECCIÓN EN P.C."));
        QVERIFY(!f.eConductor->isEnabled());
        QCOMPARE(f.eDado->text(), Localidad);
        QCOMPARE(f.eCicloO->text(), QStringLiteral("25"));
        QCOMPARE(IdDistrital, distrital);
        QCOMPARE(f.cDistritalO->currentText(), distrital);
        QVERIFY(!f.cDistritalO->isEnabled());
        QCOMPARE(f.cProvinciaO->count(), 2);
        // An index of -1 means no rubro is chosen yet, so nothing that depends on the origin rubro
        // has been switched on.
        QCOMPARE(f.cRubroO->currentIndex(), -1);
        QCOMPARE(f.cMedio->currentIndex(), -1);
        QCOMPARE(f.stTotalBov->text(), QStringLiteral("0"));
        QCOMPARE(f.stEspecie->text(), QStringLiteral("BOV"));
        // The objective boxes stay disabled until a destination rubro enables its own subset, as
        // rubroDestino tabulates.
        for (QCheckBox* c : {f.cRecri, f.cEngor, f.cRepro, f.cExpos, f.cFeria, f.cFaena, f.cTrans})
            QVERIFY(!c->isEnabled());
        QVERIFY(!f.sbBuscaO->isEnabled());
        QVERIFY(Gris(f.eCertificados));
        QCOMPARE(f.eSolicitante->maxLength(), 40);
        QCOMPARE(f.eRuta->maxLength(), 50);
        // Upper case as typed; a ";" in the comment becomes ",".
        QTest::keyClicks(f.eSolicitante, QStringLiteral("pe"));
        QCOMPARE(f.eSolicitante->text(), QStringLiteral("PE"));
        // setText is upper-cased as well as typing, including the Ñ, so the conversion is not
        // limited to key events.
        f.eSolicitante->setText(QStringLiteral("peña"));
        QCOMPARE(f.eSolicitante->text(), QString::fromUtf8("PEÑA"));
        QTest::keyClicks(f.eComenta, QStringLiteral("a;b"));
        QCOMPARE(f.eComenta->text(), QStringLiteral("A,B"));
        // The transport lookup's hand-back, the registry's upper-case types matched as the
        // registry compares texts; a type outside the list selects nothing and says so.
        GrabadoraInstalada g;
        f.FijaTransporte(QStringLiteral("Tren"), QStringLiteral("RTA:SCZ-15, PLACA:2345ABC"));
        QCOMPARE(f.cMedio->currentText(), QStringLiteral("Tren"));
        QCOMPARE(f.eConductor->text(), QStringLiteral("RTA:SCZ-15, PLACA:2345ABC"));
        // The trailing space and the upper case still select "Camión", and no message is recorded,
        // so the match ignores case and surrounding spaces.
        f.FijaTransporte(QString::fromUtf8("CAMIÓN "), QStringLiteral("RTA:SCZ-17, PLACA:2"));
        QCOMPARE(f.cMedio->currentText(), QString::fromUtf8("Camión"));
        QVERIFY(g->Textos().isEmpty());
        // A type outside the form's list leaves the medium unselected and records exactly one
        // message naming the rejected text.
        f.FijaTransporte(QString::fromUtf8("CAMIÓN JAULA"), QStringLiteral("RTA:SCZ-16, PLACA:1"));
        QCOMPARE(f.cMedio->currentIndex(), -1);
        QVERIFY(g->Textos().value(0).contains(QString::fromUtf8("\"CAMIÓN JAULA\" no es uno de "
                                                                "los medios de la guía")));
    }

    // Tab walks the fields the user fills, never a read-only one; a field that becomes
    // writable (the destination of a non-premises kind) joins the walk.
    void tabSaltaSoloLectura() {
        TfMueveA f(&consola_);
        f.AbreNueva(QStringLiteral("BOV"));
        f.show();
        // Tab moves focus only in an active window, so the test waits for activation before
        // walking.
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // Starts at the applicant field and presses Tab until a widget comes round a second time,
        // which closes the cycle. The limit of 60 presses stops the walk if focus never returns.
        // The list comes back in visiting order.
        auto recorrido = [&f] {
            QList<QWidget*> vistos;
            f.eSolicitante->setFocus();
            for (int i = 0; i < 60 && !vistos.contains(QApplication::focusWidget()); ++i) {
                vistos << QApplication::focusWidget();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            return vistos;
        };
        QList<QWidget*> vistos = recorrido();
        QVERIFY(vistos.contains(f.eRuta) && vistos.contains(f.eComenta));
        // Any line edit reached by Tab must be writable; the field's objectName goes into the
        // failure text.
        for (QWidget* w : vistos)
            if (auto* e = qobject_cast<QLineEdit*>(w))
                QVERIFY2(!e->isReadOnly(), qPrintable(e->objectName()));
        QVERIFY(!vistos.contains(f.ePredioD));
        // The test calls the destination refresh itself after changing the index, then walks again
        // to see the premises field join once Feria makes it writable.
        f.cRubroD->setCurrentIndex(f.cRubroD->findText(QStringLiteral("Feria")));
        f.RefrescaControlesRubroD();
        QVERIFY(recorrido().contains(f.ePredioD));
    }

    // busca means the origin search button is enabled. lugarLibre means owner, premises and
    // province are editable, and that the vaccination field is not greyed. Only Importación turns
    // the search off, and only Predio locks the place.
    void rubroOrigen_data() {
        QTest::addColumn<QString>("rubro");
        QTest::addColumn<bool>("busca");
        QTest::addColumn<bool>("lugarLibre"); // owner, establishment, province editable
        QTest::newRow("Predio") << "Predio" << true << false;
        QTest::newRow("Feria") << "Feria" << true << true;
        QTest::newRow("Potrero") << "Potrero" << true << true;
        QTest::newRow("Importación") << QString::fromUtf8("Importación") << false << true;
    }
    void rubroOrigen() {
        QFETCH(QString, rubro);
        QFETCH(bool, busca);
        QFETCH(bool, lugarLibre);
        TfMueveA f(&consola_);
        f.AbreNueva(QStringLiteral("BOV"));
        // Owner, certificate and certificate list are filled first, so the rubro change can be
        // seen to clear them while the cycle stays at 25.
        f.ePropietarioO->setText(QStringLiteral("ALGUIEN"));
        f.eCertificadoO->setText(QStringLiteral("12"));
        f.eCertificados->setText(QStringLiteral("1 [25 avo Ciclo], "));
        Elige(f.cRubroO, rubro);
        QCOMPARE(f.sbBuscaO->isEnabled(), busca);
        QCOMPARE(Gris(f.ePropietarioO), !lugarLibre);
        QCOMPARE(Gris(f.ePredioO), !lugarLibre);
        QCOMPARE(f.cProvinciaO->isEnabled(), lugarLibre);
        QCOMPARE(Gris(f.eVacunacion), !lugarLibre);
        QVERIFY(f.ePropietarioO->text().isEmpty());
        QVERIFY(f.eCertificadoO->text().isEmpty());
        QVERIFY(f.eCertificados->text().isEmpty());
        QCOMPARE(f.eCicloO->text(), QStringLiteral("25"));
        QCOMPARE(f.cProvinciaO->currentIndex(), -1);
    }

    void rubroDestino_data() {
        QTest::addColumn<QString>("rubro");
        QTest::addColumn<bool>("busca");
        QTest::addColumn<QString>("propietario");
        QTest::addColumn<QString>("predio");
        // One character per box in the order Recri, Engor, Repro, Expos, Feria, Faena, Trans: the
        // box text's first letter when enabled, '.' when not. For example, "RER...." enables only
        // the first three, and ".....F." only Faena.
        QTest::addColumn<QString>("objetivos"); // the enabled boxes, in the form's order
        QTest::newRow("Predio") << "Predio" << true << ""
                                << ""
                                << "RER....";
        QTest::newRow("Feria") << "Feria" << false << ""
                               << ""
                               << "...EF..";
        QTest::newRow("Remate") << "Remate" << false << ""
                                << ""
                                << "...EF..";
        QTest::newRow("Matadero") << "Matadero" << false << ""
                                  << ""
                                  << ".....F.";
        // Consumo alone fills the owner with "-" and the premises with a fixed text, and it alone
        // greys the premises field.
        QTest::newRow("Consumo") << "Consumo" << false << "-"
                                 << "C O N S U M O"
                                 << ".....F.";
        QTest::newRow("Embarcadero") << "Embarcadero" << false << ""
                                     << ""
                                     << "RER...T";
        QTest::newRow("Potrero") << "Potrero" << false << ""
                                 << ""
                                 << "RER...T";
    }
    void rubroDestino() {
        QFETCH(QString, rubro);
        QFETCH(bool, busca);
        QFETCH(QString, propietario);
        QFETCH(QString, predio);
        QFETCH(QString, objetivos);
        TfMueveA f(&consola_);
        f.AbreNueva(QStringLiteral("BOV"));
        Elige(f.cDistritalD, QStringLiteral("SCZ"));
        f.eCertificadoD->setText(QStringLiteral("9"));
        f.ePropietarioD->setText(QStringLiteral("X"));
        // Feria is chosen and its box ticked before the row's rubro, so every row shows the switch
        // clearing the tick and the certificate. The Feria row picks the same text again and still
        // expects that reset.
        Elige(f.cRubroD, QStringLiteral("Feria"));
        f.cFeria->setChecked(true);
        Elige(f.cRubroD, rubro);
        QCOMPARE(f.sbBuscaD->isEnabled(), busca);
        QCOMPARE(f.ePropietarioD->text(), propietario);
        QCOMPARE(f.ePredioD->text(), predio);
        QCOMPARE(Gris(f.ePredioD), rubro == QLatin1String("Consumo"));
        QVERIFY(f.eCertificadoD->text().isEmpty());
        QVERIFY(f.cProvinciaD->isEnabled());
        QString activos;
        const QList<QCheckBox*> c{f.cRecri, f.cEngor, f.cRepro, f.cExpos,
                                  f.cFeria, f.cFaena, f.cTrans};
        for (QCheckBox* x : c) {
            // Builds the pattern compared with the row's objetivos string, and on the way requires
            // every box to be unticked.
            activos += x->isEnabled() ? x->text().at(0) : QLatin1Char('.');
            QVERIFY(!x->isChecked());
        }
        QCOMPARE(activos, objetivos);
    }

    // Changing the destination district clears its place; the route follows the municipalities.
    void distritoYRuta() {
        TfMueveA f(&consola_);
        f.AbreNueva(QStringLiteral("BOV"));
        f.show();
        f.activateWindow();
        // The route is proposed when eRuta gains focus, so the window must be active for setFocus
        // to take effect.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        Elige(f.cRubroO, QStringLiteral("Feria"));
        Elige(f.cProvinciaO, QString::fromUtf8("Andrés Ibáñez"));
        Elige(f.cMunicipioO, QStringLiteral("Cotoca"));
        Elige(f.cRubroD, QStringLiteral("Feria"));
        Elige(f.cDistritalD, QStringLiteral("SCZ"));
        Elige(f.cProvinciaD, QStringLiteral("Warnes"));
        Elige(f.cMunicipioD, QStringLiteral("Warnes"));
        f.ePredioD->setText(QStringLiteral("LA FERIA"));
        f.eRuta->setFocus();
        // Different municipalities give "ORIGIN - DESTINATION" in upper case: Cotoca to Warnes
        // becomes "COTOCA - WARNES".
        QCOMPARE(f.eRuta->text(), QStringLiteral("COTOCA - WARNES"));
        // Focus leaves the route so the next setFocus gains it again and the route is proposed
        // anew.
        f.eSolicitante->setFocus();
        Elige(f.cProvinciaD, QString::fromUtf8("Andrés Ibáñez"));
        Elige(f.cMunicipioD, QStringLiteral("Cotoca"));
        f.eRuta->setFocus();
        // When both municipalities are Cotoca, the destination premises name takes the place of
        // the repeated municipality: "COTOCA - LA FERIA".
        QCOMPARE(f.eRuta->text(), QStringLiteral("COTOCA - LA FERIA"));
        // Changing the destination district to BEN clears the premises, province and
        // municipalities, and refills the provinces with BEN's two.
        Elige(f.cDistritalD, QStringLiteral("BEN"));
        QVERIFY(f.ePredioD->text().isEmpty());
        QCOMPARE(f.cProvinciaD->currentIndex(), -1);
        QCOMPARE(f.cProvinciaD->count(), 2);
        QCOMPARE(f.cMunicipioD->count(), 0);
    }

    // The buttons' refusals before any dialog opens.
    void rechazosDeBotones() {
        GrabadoraInstalada g;
        TfMueveA f(&consola_);
        f.AbreNueva(QStringLiteral("BOV"));
        // The first click has no origin rubro. The second has Predio with no certificate. Then the
        // destination search is forced on with no district chosen. Each click records its own
        // refusal, in that order.
        f.sbEspecie->click();
        Elige(f.cRubroO, QStringLiteral("Predio"));
        f.sbEspecie->click();
        f.sbBuscaD->setEnabled(true);
        f.sbBuscaD->click();
        QCOMPARE(g->Textos(),
                 (QStringList{QString::fromUtf8("Debe especificar el rubro de origen antes de "
                                                "realizar esta operación !"),
                              QString::fromUtf8("Ha especificado como rubro de origen un predio, "
                                                "\rpor tanto, debe especificar el certificado de "
                                                "vacunación del predio\rantes de realizar esta "
                                                "operación"),
                              "Debe seleccionar una distrital de destino antes de buscar un "
                              "predio"}));
        // Each refusal comes before any search dialog is created, so fBuscar is still null.
        QVERIFY(!fBuscar);
    }

    // The whole road: search, stock, save; typed SQL stored as text; the console lands on it.
    void camino() {
        GrabadoraInstalada g;
        // A sheep guide numbered 41 in SCZ already exists; the new bovine guide then takes 42, so
        // the number follows the district's highest number whatever the species.
        GuiaGuardada(*base_, 41, QStringLiteral("SCZ"), QStringLiteral("OVI"), "", "", "", "", {});
        auto* f = new TfMueveA(&consola_);
        // With delete-on-close, the QPointer turns null once the form has closed itself after
        // saving and been released; QTRY_VERIFY keeps processing events until that happens.
        f->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<TfMueveA> vivo(f);
        f->AbreNueva(QStringLiteral("BOV"));
        f->show();
        Llena(*f);
        QCOMPARE(f->eCertificadoO->text(), QStringLiteral("500"));
        QCOMPARE(f->ePredioO->text(), QStringLiteral("LA ESPERANZA"));
        QCOMPARE(f->cMunicipioO->currentText(), QStringLiteral("Cotoca"));
        QCOMPARE(f->eEnfermedad->text(), QStringLiteral("FIEBRE AFTOSA"));
        // The three animals picked in the stock dialog show as the bovine total.
        QCOMPARE(f->stTotalBov->text(), QStringLiteral("3"));
        f->BitBtn1->click();
        QVERIFY2(g->Textos().isEmpty(), qPrintable(g->Textos().join('|')));
        // A new guide drives the console through its filters, then the list, then lands on the
        // guide as "number/district".
        QCOMPARE(consola_.pasos, (QStringList{"filtros", "lista", "42/SCZ"}));
        QTRY_VERIFY(!vivo); // closed and released
        DatosGuia d;
        QVERIFY(LeeGuia(42, QStringLiteral("SCZ"), d));
        QCOMPARE(d.solicitanteNombre, QStringLiteral("O'HARA'); DROP TABLE GUIAS; --"));
        QCOMPARE(d.oriCertificado, QStringLiteral("500"));
        QCOMPARE(d.oriIdMunicipio, QStringLiteral("02"));
        QCOMPARE(d.desIdProvincia, QStringLiteral("02"));
        // The three animals are stored at index 2 of the ten group counts; every other group is 0.
        QCOMPARE(d.cantidadesGrupo, (std::array<std::int32_t, 10>{0, 0, 3, 0, 0, 0, 0, 0, 0, 0}));
        // Only the fifth objective, Feria, is set; the aggregate initializer leaves the three
        // flags not written at false.
        QCOMPARE(d.objetivos, (std::array<bool, 8>{false, false, false, false, true}));
        QCOMPARE(d.funcionario, UsuarioBase);
        // A column the bovine form does not fill stays NULL, not 0.
        QCOMPARE(base_
                     ->Valor(QStringLiteral("SELECT Objetivo_Incubacion FROM Guias WHERE "
                                            "NroGuia = 42"))
                     .isNull(),
                 true);
    }

    // Each check in its order, the form staying open with nothing written.
    void revisiones() {
        GrabadoraInstalada g;
        TfMueveA f(&consola_);
        f.AbreNueva(QStringLiteral("BOV"));
        f.show();
        Llena(f);
        // Revisa returns the first failing check's text, or an empty string when the form would
        // save; a fully filled form must pass.
        const QString limpio = f.Revisa();
        QVERIFY2(limpio.isEmpty(), qPrintable(limpio));
        // Undo the filled form one field at a time, from the last check to the first.
        struct Paso {
            std::function<void()> deshace;
            const char* texto;
        };
        // The message for the first check, used where a step's texto is null; its line breaks are
        // "\r".
        const QString vacuna = QString::fromUtf8("Debe especificar los \"datos de la vacunación\" "
                                                 "...\r( utilice el botón de localización de "
                                                 "certificado de vacunación de origen )");
        // Each step breaks one more field and leaves the earlier ones broken. Because the steps go
        // from the last check to the first, each click reports exactly the newly broken check. For
        // example, after clearing the certificate only its message appears. After also clearing
        // the destination rubro, the rubro message wins, because that check runs earlier.
        const std::vector<Paso> pasos{
            {[&] { f.eCertificadoO->clear(); },
             "Debe especificar número(s) de certificado(s) de vacunación !"},
            {[&] { f.cRubroD->setCurrentIndex(-1); }, "Debe especificar el rubro de destino !"},
            {[&] { f.stTotalBov->setText(QStringLiteral("0")); },
             "Debe especificar la cantidad de ganado a movilizar !"},
            {[&] { f.cMunicipioD->setCurrentIndex(-1); }, "Debe especificar los municipios !"},
            {[&] { f.cProvinciaO->setCurrentIndex(-1); }, "Debe especificar las provincias !"},
            {[&] { f.eSolicitante->clear(); }, "Debe especificar el nombre del solicitante !"},
            {[&] { f.cMedio->setCurrentIndex(-1); },
             "Debe especificar el medio de transporte y conductor !"},
            {[&] { f.cFeria->setChecked(false); }, "Debe especificar el objetivo del movimiento !"},
            {[&] { f.ePredioD->clear(); }, "Debe especificar un predio de Destino !"},
            {[&] { f.ePredioO->clear(); }, "Debe especificar un predio de Origen !"},
            {[&] { f.eVeterinario->clear(); }, nullptr},
        };
        for (const Paso& p : pasos) {
            p.deshace();
            // Clearing the recorder before each click makes the comparison see only that click's
            // single message.
            g->Limpia();
            f.BitBtn1->click();
            QCOMPARE(g->Textos(), QStringList{p.texto ? QString::fromUtf8(p.texto) : vacuna});
            QVERIFY(f.isVisible());
        }
        // None of the eleven refused saves wrote a row.
        QCOMPARE(base_->Valor(QStringLiteral("SELECT COUNT(*) FROM Guias")).toInt(), 0);
        // Both premises with the same number, whatever their cycles.
        f.cRubroD->setCurrentIndex(f.cRubroD->findText(QStringLiteral("Predio")));
        f.eCertificadoO->setText(QStringLiteral("500"));
        f.eCertificadoD->setText(QStringLiteral("500"));
        f.eCicloD->setText(QStringLiteral("24"));
        QCOMPARE(
            f.Revisa(),
            QStringLiteral("Origen y Destino NO deben ser iguales en el número de certificado!"));
    }

    // An edit opens in the stored state, keeps its number and writes no second row.
    void edicion() {
        GrabadoraInstalada g;
        {
            TfMueveA f(&consola_);
            f.AbreNueva(QStringLiteral("BOV"));
            Llena(f);
            f.BitBtn1->click();
            QVERIFY2(g->Textos().isEmpty(), qPrintable(g->Textos().join('|')));
        }
        DatosGuia d;
        QVERIFY(LeeGuia(1, QStringLiteral("SCZ"), d));
        // Only the edit's console steps are compared below.
        consola_.pasos.clear();
        TfMueveA f(&consola_);
        f.AbreEdicion(d);
        f.show();
        QCOMPARE(f.windowTitle(), QStringLiteral("Modificar datos del registro de GMA de bovinos"));
        QCOMPARE(f.eNro->text(), QStringLiteral("1"));
        QCOMPARE(f.cMunicipioO->currentText(), QStringLiteral("Cotoca"));
        QCOMPARE(f.cMunicipioD->currentText(), QStringLiteral("Warnes"));
        QCOMPARE(f.ePredioD->text(), QStringLiteral("FERIA DE WARNES"));
        QVERIFY(f.cFeria->isChecked());
        QCOMPARE(f.stTotalBov->text(), QStringLiteral("3"));
        // A guide loaded from storage passes every check unchanged.
        QCOMPARE(f.Revisa(), QString());
        f.eSolicitante->setText(QStringLiteral("OTRO"));
        f.BitBtn1->click();
        QVERIFY2(g->Textos().isEmpty(), qPrintable(g->Textos().join('|')));
        // An edit skips the console's filters step that a new guide triggers, and lands on the
        // same number, 1/SCZ.
        QCOMPARE(consola_.pasos, (QStringList{"lista", "1/SCZ"}));
        // One row only: the save updated guide 1 in place rather than inserting a second row.
        QCOMPARE(base_->Valor(QStringLiteral("SELECT COUNT(*) FROM Guias")).toInt(), 1);
        QCOMPARE(base_->Valor(QStringLiteral("SELECT SolicitanteNombre FROM Guias")).toString(),
                 QStringLiteral("OTRO"));
    }

    // Another official of the district is writing guide 1 while this form saves from a
    // premises: the save waits for the other station's write, then numbers after it.
    void carrera() {
        GrabadoraInstalada g;
        TfMueveA f(&consola_);
        f.AbreNueva(QStringLiteral("BOV"));
        Llena(f);
        std::atomic<bool> escrita{false};
        // The other station uses its own SQLite connection. BEGIN IMMEDIATE takes the write lock
        // before the insert, and the lock is held for 400 ms after the flag is raised.
        std::thread otra([&] {
            sqlite3* bd = nullptr;
            sqlite3_open(base_->Ruta().toUtf8().constData(), &bd);
            Esquema::PreparaConexion(bd);
            sqlite3_exec(bd,
                         "BEGIN IMMEDIATE; INSERT INTO Guias (NroGuia, Especie, "
                         "SolicitanteNombre, Ori_Rubro, Ori_Establecimiento, Ori_IdDistrital, "
                         "Ori_IdProvincia, Ori_IdMunicipio, Des_Rubro, Des_Establecimiento, "
                         "Des_IdDistrital, Des_IdProvincia, Des_IdMunicipio, Autoriza_Funcionario, "
                         "Autoriza_Fecha, Medio_Transporte, Medio_Conductor, Autoriza_Ruta, "
                         "Autoriza_DadoEn) VALUES (1, 'BOV', 'LA OTRA', 'Feria', 'E', 'SCZ', '01', "
                         "'01', 'Feria', 'F', 'SCZ', '01', '01', 'otra', "
                         "'2026-06-01 00:00:00.000', 'Tren', 'C', 'R', 'D')",
                         nullptr, nullptr, nullptr);
            // Raised only after the insert has run inside the open transaction, so the click below
            // happens while the other write is still uncommitted.
            escrita = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            sqlite3_exec(bd, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(bd);
        });
        // The atomic flag is shared across threads; the main thread polls it every 5 ms until the
        // other side holds the lock.
        while (!escrita)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        f.show();
        f.BitBtn1->click(); // waits for the other's commit
        otra.join();
        QVERIFY2(g->Textos().isEmpty(), qPrintable(g->Textos().join('|')));
        // The form shows the number it actually stored, 2, the one after the other station's
        // committed guide 1.
        QCOMPARE(f.eNro->text(), QStringLiteral("2"));
        QCOMPARE(base_->Valor(QStringLiteral("SELECT COUNT(*) FROM Guias")).toInt(), 2);
        QCOMPARE(base_
                     ->Valor(QStringLiteral("SELECT SolicitanteNombre FROM Guias WHERE NroGuia "
                                            "= 1"))
                     .toString(),
                 QStringLiteral("LA OTRA"));
    }

    // A refused insert leaves the form open showing the number it tried.
    void insercionRechazada() {
        GrabadoraInstalada g;
        // The trigger aborts every insert into Guias, so the save fails inside the database after
        // all form checks have passed.
        base_->Sql(QStringLiteral("CREATE TRIGGER rechaza BEFORE INSERT ON Guias BEGIN SELECT "
                                  "RAISE(ABORT, 'guía rechazada'); END"));
        TfMueveA f(&consola_);
        f.AbreNueva(QStringLiteral("BOV"));
        Llena(f);
        f.show();
        f.BitBtn1->click();
        // Exactly one message, starting with the fixed refusal and a newline, followed by the
        // database's own text.
        QCOMPARE(g->Textos().size(), 1);
        QVERIFY2(g->Textos().first().startsWith(
                     QStringLiteral("No se ha podido guardar el registro !\n")),
                 qPrintable(g->Textos().first()));
        QVERIFY(f.isVisible());
        // The form keeps showing 1, the number it tried, and it stays open for another attempt.
        QCOMPARE(f.eNro->text(), QStringLiteral("1"));
        QCOMPARE(base_->Valor(QStringLiteral("SELECT COUNT(*) FROM Guias")).toInt(), 0);
    }
    // A guide of the old scheme keeps its animals in the eight categories: the edit shows their
    // total and the save leaves them as stored.
    void edicionEsquemaAntiguo() {
        GrabadoraInstalada g;
        GuiaGuardada(*base_, 7, QStringLiteral("SCZ"), QStringLiteral("BOV"), QString(),
                     QStringLiteral("25"), QString(), QString(), {});
        // Fills the eight per-category BOV_ columns instead of the group counts: 4+1+0+0+6+2+0+0
        // gives the 13 the edit must show.
        base_->Sql(QStringLiteral("UPDATE Guias SET Ori_Rubro = 'Feria', Des_Rubro = 'Feria', "
                                  "Objetivo_Feria = 1, Vacuna_Enfermedad = 'FIEBRE AFTOSA', "
                                  "Vacuna_Fecha = '01/05/2026', Vacuna_Medico = 'M.V.Z. X', "
                                  "Vacuna_Certificados = '9 [25 avo Ciclo], ', BOV_Terneros = 4, "
                                  "BOV_Vaquillas = 1, BOV_Torillos = 0, BOV_Novillos = 0, "
                                  "BOV_Vacas = 6, BOV_Toros = 2, BOV_Bueyes = 0, BOV_Bufalos = 0"));
        DatosGuia d;
        QVERIFY(LeeGuia(7, QStringLiteral("SCZ"), d));
        TfMueveA f(&consola_);
        f.AbreEdicion(d);
        f.show();
        QCOMPARE(f.stTotalBov->text(), QStringLiteral("13"));
        f.eSolicitante->setText(QStringLiteral("CORREGIDO"));
        QCOMPARE(f.Revisa(), QString());
        f.BitBtn1->click();
        QVERIFY2(g->Textos().isEmpty(), qPrintable(g->Textos().join('|')));
        const QVariant fila = base_->Valor(QStringLiteral(
            "SELECT SolicitanteNombre || '|' || BOV_Terneros || '|' || BOV_Vaquillas || '|' || "
            "BOV_Vacas || '|' || BOV_Toros FROM Guias"));
        // Only the applicant changed; the category columns read back as stored, 4, 1, 6 and 2.
        QCOMPARE(fila.toString(), QStringLiteral("CORREGIDO|4|1|6|2"));
    }
    // The stock is checked again at save, from what is stored then: counts typed under another
    // origin are refused, naming the group, and nothing is written.
    void existenciasAlGuardar() {
        GrabadoraInstalada g;
        TfMueveA f(&consola_);
        f.AbreNueva(QStringLiteral("BOV"));
        Llena(f);
        // Writes the count straight into the form's group array and total, skipping the stock
        // dialog, so only the save-time check can stop it.
        f.CantidadesGrupo[2] = 999; // as typed with origin "Feria"
        f.stTotalBov->setText(QStringLiteral("999"));
        f.show();
        f.BitBtn1->click();
        // The save reads the certificate's stock as stored, 10 for this group, and refuses the
        // 999, naming the group.
        QCOMPARE(g->Textos(), QStringList{QString::fromUtf8(
                                  "No puede movilizar mas de lo que tiene!\nGrupo < 12, machos: "
                                  "se quieren movilizar 999 y existen 10.")});
        QVERIFY(f.isVisible());
        QCOMPARE(base_->Valor(QStringLiteral("SELECT COUNT(*) FROM Guias")).toInt(), 0);
    }

    // An edit gives back what the stored guide took: a guide of all 10 shows them available,
    // and keeps or lowers its count.
    void edicionDevuelveLoSuyo() {
        GrabadoraInstalada g;
        {
            TfMueveA f(&consola_);
            f.AbreNueva(QStringLiteral("BOV"));
            Llena(f);
            f.BitBtn1->click();
        }
        // The stored guide now takes the certificate's whole 10 in this column.
        base_->Sql(QStringLiteral("UPDATE Guias SET Grupo_1M = 10"));
        for (const char* nuevo : {"10", "9"}) {
            DatosGuia d;
            QVERIFY(LeeGuia(1, QStringLiteral("SCZ"), d));
            TfMueveA f(&consola_);
            f.AbreEdicion(d);
            f.show();
            QString existentes;
            // The handler answers the stock dialog without showing it. It calls FormActivate
            // itself before reading the first row's existing count, types the new count and
            // accepts.
            Ventanas::InstalaManejador([&](QDialog& dialogo) {
                auto& t = dynamic_cast<TfTotalBov&>(dialogo);
                t.FormActivate();
                existentes = t.Celda(TfTotalBov::Existentes, 0)->text();
                t.Movimiento(0)->setText(QLatin1String(nuevo));
                return int(QDialog::Accepted);
            });
            f.sbEspecie->click();
            // Removes the handler so later dialogs are not answered by this iteration's lambda,
            // which captures locals of this loop pass.
            Ventanas::InstalaManejador({});
            // The certificate has 10 and the stored guide took 10, yet 10 show as available: the
            // edited guide's own animals are counted back.
            QCOMPARE(existentes, QStringLiteral("10"));
            f.BitBtn1->click();
            QVERIFY2(g->Textos().isEmpty(), qPrintable(g->Textos().join('|')));
            // The first pass keeps 10, the second lowers it to 9; both saves pass the stock check.
            QCOMPARE(base_->Valor(QStringLiteral("SELECT Grupo_1M FROM Guias")).toString(),
                     QLatin1String(nuevo));
        }
    }

    // Three stations save from one certificate at the same moment: the saves are serialised,
    // never more animals leave than the certificate has, and the last one is refused in words.
    void existenciasEnCarrera() {
        GrabadoraInstalada g;
        {
            TfMueveA f(&consola_);
            f.AbreNueva(QStringLiteral("BOV"));
            Llena(f); // 3 of the 10
            f.BitBtn1->click();
            QVERIFY2(g->Textos().isEmpty(), qPrintable(g->Textos().join('|')));
        }
        DatosGuia modelo;
        QVERIFY(LeeGuia(1, QStringLiteral("SCZ"), modelo));
        // Each station saves a copy of guide 1 with only the group at index 2 set to 3, against
        // the 7 left after the first guide's 3.
        modelo.cantidadesGrupo.fill(0);
        modelo.cantidadesGrupo[2] = 3; // three guides of 3 against the 7 left
        // The latch holds the three threads until all have opened their connections, so the saves
        // start together.
        std::latch salida(3);
        // Each thread writes only its own slot, so the lists need no lock.
        QStringList resultados[3];
        std::vector<std::thread> puestos;
        for (int p = 0; p < 3; ++p)
            puestos.emplace_back([&, p] {
                // Each station has its own named connection, closed after the try block whether
                // the save returned or threw.
                Conexion c(QStringLiteral("puesto%1").arg(p));
                try {
                    base_->AbreConexion(c, QStringLiteral("operador"), QStringLiteral("x"));
                    DatosGuia d = modelo;
                    salida.arrive_and_wait();
                    // An empty string from GrabaGuia counts as a saved guide; any other text is a
                    // refusal. Exceptions are recorded with an "error: " prefix so they fail the
                    // counts below.
                    resultados[p] << GrabaGuia({FormaGuia::Bovina, true, QStringLiteral("SCZ")}, d,
                                               &c);
                } catch (const ErrorTarvelion& e) {
                    resultados[p] << QStringLiteral("error: ") + e.Texto();
                }
                c.Cierra();
            });
        for (std::thread& t : puestos)
            t.join();
        QStringList todos;
        for (const QStringList& r : resultados)
            todos += r;
        QCOMPARE(todos.count(QString()), 2);
        // With the saves one after another, 7 - 3 - 3 leaves 1, so the third save is refused with
        // "existen 1".
        QCOMPARE(todos.count(QString::fromUtf8("No puede movilizar mas de lo que tiene!\nGrupo < "
                                               "12, machos: se quieren movilizar 3 y existen 1.")),
                 1);
        // 3 from the first guide plus two stations' 3 each gives 9, within the certificate's 10.
        QCOMPARE(base_->Valor(QStringLiteral("SELECT SUM(Grupo_1M) FROM Guias")).toInt(), 9);
        // Guide 1 plus the two accepted saves, numbered 2 and 3 with no gap or duplicate.
        QCOMPARE(base_->Valor(QStringLiteral("SELECT MAX(NroGuia) FROM Guias")).toInt(), 3);
    }
};

TARVELION_PRUEBA_MAIN(TstMueveA)
#include "tst_mueve_a.moc"
