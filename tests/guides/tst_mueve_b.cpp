// The species picker and the other-species guide form: the codes and the form each opens, the
// pictures, the destination rules and objectives, the save checks in their order, a save with
// no vaccination data and no destination kind, the free origin district of a new guide and the
// fixed one of an edit, and the stored counts shown again on edit.
#include "apoyo/BaseDePrueba.h"
#include "apoyo/Fixturas.h"
#include "apoyo/Grabadora.h"
#include "apoyo/Principal.h"
#include "common/Iconos.h"
#include "guides/TfEspecie.h"
#include "guides/TfMueveB.h"
#include "guides/TfTotalOtrB.h"
#include "sesion/Globales.h"
#include "sesion/TdmDatos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

// Checks the species picker TfEspecie and the other-species form TfMueveB. Qt Test calls init
// before each slot and cleanup after it, so every slot gets a fresh database, login and session,
// while this object and its consola_ live across all slots.
class TstMueveB : public QObject {
    Q_OBJECT
    BaseDePrueba* base_ = nullptr;
    // Built after the geography and login exist and before the session opens; cleanup deletes it
    // before base_, the reverse of creation.
    TdmDatos* datos_ = nullptr;
    // Handed to each form as its console; revisionesYGuardado reads its pasos list after a save to
    // see what the form asked of the console.
    ConsolaGrabada consola_;

    // Everything the checks ask for, by hand; 4 piglets through the count dialog.
    void Llena(TfMueveB& f) {
        Elige(f.cRubroO, QStringLiteral("Feria"));
        Elige(f.cProvinciaO, QString::fromUtf8("Andrés Ibáñez"));
        Elige(f.cMunicipioO, QStringLiteral("Cotoca"));
        f.ePredioO->setText(QStringLiteral("FERIA DE COTOCA"));
        Elige(f.cDistritalD, QStringLiteral("BEN"));
        Elige(f.cProvinciaD, QStringLiteral("Cercado"));
        Elige(f.cMunicipioD, QStringLiteral("Trinidad"));
        f.ePredioD->setText(QStringLiteral("GRANJA 'EL SOL'"));
        f.cMedio->setCurrentIndex(1);
        f.eSolicitante->setText(QStringLiteral("ROCA"));
        // Each dialog the form opens is passed to the handler; its return value stands in for the
        // dialog's result, so Accepted keeps the typed count.
        const auto anterior = Ventanas::InstalaManejador([](QDialog& d) {
            auto& t = dynamic_cast<TfTotalOtrB&>(d);
            t.Cantidad(0)->setText(QStringLiteral("4"));
            return int(QDialog::Accepted);
        });
        f.sbBoton->click();
        // Restored before anything else can open a dialog; leaving the lambda installed would
        // answer every later dialog in the slot.
        Ventanas::InstalaManejador(anterior);
        // Objectives need a destination kind to be enabled; checked from code here.
        f.cRecri->setChecked(true);
    }

private Q_SLOTS:
    // Loads the geography, creates user "operador" in district SCZ with only the write right,
    // opens the session and reads its profile into the globals the forms use.
    void init() {
        base_ = new BaseDePrueba;
        base_->Geografia();
        base_->Login(QStringLiteral("operador"), QStringLiteral("x"), QStringLiteral("SCZ"),
                     {QStringLiteral("PSi_GMA_Escribe")});
        datos_ = new TdmDatos;
        base_->AbreSesion(QStringLiteral("operador"), QStringLiteral("x"));
        datos_->LeePerfil();
        // consola_ outlives each slot, so its recorded steps are cleared here, or one slot's steps
        // would show up in the next.
        consola_.pasos.clear();
    }
    // datos_ is deleted before base_, the reverse of the order in init.
    void cleanup() {
        delete datos_;
        delete base_;
    }

    // Each row gives the index of the radio button to check, the code the picker must write and
    // the form that code selects. Indexes 0 and 1 lead to the bovine form; 6 and 10 lead to the
    // other-species form.
    void especies_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<int>("forma");
        QTest::newRow("Bovinos, el primero") << 0 << "BOV" << int(FormaDeEspecie::Bovina);
        QTest::newRow("Bubalinos") << 1 << "BUB" << int(FormaDeEspecie::Bovina);
        QTest::newRow("Camélidos") << 6 << "CAM" << int(FormaDeEspecie::Otras);
        QTest::newRow("Equidos") << 10 << "EQU" << int(FormaDeEspecie::Otras);
    }
    // The picker starts with 11 buttons and the first one checked. Checking a row's button and
    // clicking BitBtn1 must write that row's code into EspecieMovilizar.
    void especies() {
        QFETCH(int, item);
        QFETCH(QString, codigo);
        QFETCH(int, forma);
        TfEspecie e;
        QCOMPARE(e.windowTitle(), QStringLiteral("Especie a movilizar"));
        QCOMPARE(e.rgEspecie.size(), 11);
        QVERIFY(e.rgEspecie.first()->isChecked());
        e.rgEspecie[item]->setChecked(true);
        // Cleared first, so the value compared after the click can only have come from the picker.
        EspecieMovilizar.clear();
        e.BitBtn1->click();
        QCOMPARE(EspecieMovilizar, codigo);
        QCOMPARE(int(FormaParaEspecie(EspecieMovilizar)), forma);
        // An empty code selects no form at all.
        QCOMPARE(int(FormaParaEspecie(QString())), int(FormaDeEspecie::Ninguna));
        // The count button's picture: six species have one, the birds but hens none.
        QCOMPARE(Iconos::DeEspecie(QStringLiteral("PAT")).isNull(), true);
        QCOMPARE(Iconos::DeEspecie(QStringLiteral("SUI")).isNull(), false);
    }

    // objetivos holds one character per objective box, in the loop's order from cRecri to cIncub:
    // the first letter of the box's text if it is enabled, otherwise a dot. bloqueado tells
    // whether the kind locks the owner field.
    void destino_data() {
        QTest::addColumn<QString>("rubro");
        QTest::addColumn<QString>("objetivos"); // enabled boxes in the form's order
        QTest::addColumn<bool>("bloqueado");
        // With Incubadora only the last box, cIncub, is enabled.
        QTest::newRow("Incubadora") << "Incubadora"
                                    << ".......I" << false;
        QTest::newRow("Consumo") << "Consumo"
                                 << ".....F.." << true;
        // "RER...T." means cRecri, cEngor, cRepro and cTrans are enabled and the other four are
        // not.
        QTest::newRow("Potrero") << "Potrero"
                                 << "RER...T." << false;
    }
    // The district, province and owner are set before the destination kind, so the slot can see
    // which fields the kind changes and which it leaves alone.
    void destino() {
        QFETCH(QString, rubro);
        QFETCH(QString, objetivos);
        QFETCH(bool, bloqueado);
        TfMueveB f(&consola_);
        f.AbreNueva(QStringLiteral("GAL"));
        Elige(f.cDistritalD, QStringLiteral("SCZ"));
        Elige(f.cProvinciaD, QStringLiteral("Warnes"));
        // The owner is typed before the kind is chosen, so the empty field checked later shows
        // that choosing the kind cleared it.
        f.ePropietarioD->setText(QStringLiteral("X"));
        Elige(f.cRubroD, rubro);
        QString activos;
        for (QCheckBox* c :
             {f.cRecri, f.cEngor, f.cRepro, f.cExpos, f.cFeria, f.cFaena, f.cTrans, f.cIncub})
            activos += c->isEnabled() ? c->text().at(0) : QLatin1Char('.');
        QCOMPARE(activos, objetivos);
        // The owner is emptied for every kind in the table, not only the one that locks it.
        QVERIFY(f.ePropietarioD->text().isEmpty());
        QCOMPARE(f.ePropietarioD->isReadOnly(), bloqueado);
        // Consumo writes a fixed spaced text into the destination premises; the other kinds leave
        // it empty.
        QCOMPARE(f.ePredioD->text(), bloqueado ? QStringLiteral("C O N S U M O") : QString());
        QCOMPARE(f.cProvinciaD->currentText(), QStringLiteral("Warnes")); // not touched
    }

    // The checks in order; then a save with no vaccination data, no destination kind and the
    // origin district changed, which takes that district's next number.
    void revisionesYGuardado() {
        // Records the message boxes shown while g lives. Textos returns their texts and Limpia
        // empties the record.
        GrabadoraInstalada g;
        // Guide 7 of BEN already exists, so a new guide saved with BEN as origin must get number
        // 8.
        GuiaGuardada(*base_, 7, QStringLiteral("BEN"), QStringLiteral("BOV"), "", "", "", "", {});
        // Made on the heap with WA_DeleteOnClose so that a successful save, which closes the form,
        // also deletes it. The QPointer becomes null when that happens.
        auto* f = new TfMueveB(&consola_);
        f->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<TfMueveB> vivo(f);
        f->AbreNueva(QStringLiteral("SUI"));
        f->show();
        QCOMPARE(f->windowTitle(), QString::fromUtf8("Añadir nuevo registro de otras especies"));
        // A new guide starts with the user's district SCZ as origin and lets it be changed.
        QCOMPARE(f->cDistritalO->currentText(), QStringLiteral("SCZ"));
        QVERIFY(f->cDistritalO->isEnabled());
        const QStringList esperados{"Debe especificar un predio de Origen !",
                                    "Debe especificar un predio de Destino !",
                                    "Debe especificar el medio de transporte y conductor !",
                                    "Debe especificar el nombre del solicitante !",
                                    "Debe especificar las provincias !",
                                    "Debe especificar municipios !",
                                    "Debe especificar la cantidad de animales a movilizar !",
                                    "Debe especificar el objetivo del movimiento !"};
        QStringList vistos;
        // Each fix removes only the error the save has just reported, so each click shows the next
        // check in order. Eight clicks therefore record the eight messages in esperados, one per
        // click.
        const std::vector<std::function<void()>> arreglos{
            [&] { f->ePredioO->setText(QStringLiteral("FERIA")); },
            [&] { f->ePredioD->setText(QStringLiteral("GRANJA")); },
            [&] { f->cMedio->setCurrentIndex(0); },
            [&] { f->eSolicitante->setText(QStringLiteral("ROCA")); },
            [&] {
                // The origin district moves from SCZ to BEN, which decides the number the saved
                // guide takes.
                Elige(f->cDistritalO, QStringLiteral("BEN"));
                Elige(f->cProvinciaO, QStringLiteral("Cercado"));
                Elige(f->cDistritalD, QStringLiteral("BEN"));
                Elige(f->cProvinciaD, QStringLiteral("Cercado"));
            },
            [&] {
                Elige(f->cMunicipioO, QStringLiteral("Trinidad"));
                Elige(f->cMunicipioD, QStringLiteral("Trinidad"));
            },
            [&] {
                // The count is set straight into CantidadesGrupo and the total label, without
                // going through the count dialog.
                f->CantidadesGrupo[0] = 4;
                f->stTotal->setText(QStringLiteral("4"));
            },
            [&] { f->cRecri->setChecked(true); }};
        for (const auto& arregla : arreglos) {
            g->Limpia();
            f->BitBtn1->click();
            vistos << g->Textos();
            arregla();
        }
        QCOMPARE(vistos, esperados);
        g->Limpia();
        // With every check met, the save shows no message at all. On failure the joined texts are
        // printed.
        f->BitBtn1->click();
        QVERIFY2(g->Textos().isEmpty(), qPrintable(g->Textos().join('|')));
        // After the save the console was asked only for its filters and then its list.
        QCOMPARE(consola_.pasos, (QStringList{"filtros", "lista"})); // stays where it was
        // Deletion on close is deferred, so this waits for the event loop to run it.
        QTRY_VERIFY(!vivo);
        DatosGuia d;
        // The saved guide is number 8 of BEN, the one after the existing guide 7.
        QVERIFY(LeeGuia(8, QStringLiteral("BEN"), d));
        QCOMPARE(d.especie, QStringLiteral("SUI"));
        // No destination kind and no vaccine disease were stored.
        QVERIFY(d.desRubro.isEmpty());
        QVERIFY(d.vacunaEnfermedad.isEmpty());
        QCOMPARE(d.cantidadesGrupo[0], 4);
        // Slot 0 of the objectives is the one cRecri set.
        QCOMPARE(d.objetivos[0], true);
    }

    // An edit shows the stored counts in the count dialog and keeps its district and number.
    void edicion() {
        // The inner block saves a new sheep guide, keeping origin SCZ, and destroys that form. In
        // a fresh database this guide is number 1 of SCZ.
        GrabadoraInstalada g;
        {
            TfMueveB f(&consola_);
            f.AbreNueva(QStringLiteral("OVI"));
            Llena(f);
            // Llena chose another destination kind, so Incubadora is selected here and its box
            // checked.
            f.cRubroD->setCurrentIndex(f.cRubroD->findText(QStringLiteral("Incubadora")));
            f.cIncub->setChecked(true);
            f.BitBtn1->click();
            QVERIFY2(g->Textos().isEmpty(), qPrintable(g->Textos().join('|')));
        }
        DatosGuia d;
        // Read back from the database and used to open the edit.
        QVERIFY(LeeGuia(1, QStringLiteral("SCZ"), d));
        QVERIFY(d.objetivos[6]); // Incubacion
        TfMueveB f(&consola_);
        f.AbreEdicion(d);
        f.show();
        QCOMPARE(f.windowTitle(), QStringLiteral("Modificar datos del registro de otras especies"));
        // An edit keeps the stored origin district, so the district box is disabled.
        QVERIFY(!f.cDistritalO->isEnabled());
        QVERIFY(f.cIncub->isChecked());
        QCOMPARE(f.stTotal->text(), QStringLiteral("4"));
        QCOMPARE(f.cMunicipioD->currentText(), QStringLiteral("Trinidad"));
        QString visto;
        // This handler only copies the total the count dialog shows and rejects the dialog, so the
        // form's counts stay as they were.
        const auto anterior = Ventanas::InstalaManejador([&](QDialog& dlg) {
            visto = dynamic_cast<TfTotalOtrB&>(dlg).eOTR_Total->text();
            return int(QDialog::Rejected);
        });
        f.sbBoton->click();
        Ventanas::InstalaManejador(anterior);
        QCOMPARE(visto, QStringLiteral("4"));
        // Only the applicant is changed. The row count staying at 1 shows the save updated the
        // guide instead of adding one.
        f.eSolicitante->setText(QStringLiteral("OTRO"));
        f.BitBtn1->click();
        QVERIFY(g->Textos().isEmpty());
        QCOMPARE(base_->Valor(QStringLiteral("SELECT COUNT(*) FROM Guias")).toInt(), 1);
        QCOMPARE(base_->Valor(QStringLiteral("SELECT SolicitanteNombre FROM Guias")).toString(),
                 QStringLiteral("OTRO"));
    }
};

TARVELION_PRUEBA_MAIN(TstMueveB)
#include "tst_mueve_b.moc"
