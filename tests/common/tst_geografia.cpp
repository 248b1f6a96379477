// The province and municipality refill piece, and the vocabulary it serves with.
#include "apoyo/BaseDePrueba.h"
#include "apoyo/Principal.h"
#include "common/RellenoGeografia.h"
#include "common/Vocabulario.h"
#include "sesion/TdmDatos.h"

#include <QComboBox>
#include <QHBoxLayout>

namespace {
// Collects the items in index order, so each comparison checks both which names are listed and
// their order; an empty box gives an empty list.
QStringList Textos(const QComboBox& c) {
    QStringList t;
    for (int i = 0; i < c.count(); ++i)
        t << c.itemText(i);
    return t;
}
} // namespace

// One test database and one session are built once in initTestCase and shared by every test below;
// cleanupTestCase frees them in the reverse order of creation.
class TstGeografia : public QObject {
    Q_OBJECT
    BaseDePrueba* base_ = nullptr;
    TdmDatos* datos_ = nullptr;

private Q_SLOTS:
    void initTestCase() {
        base_ = new BaseDePrueba;
        // The geography rows are put in the database before the login and before the session
        // opens.
        base_->Geografia();
        // The same province code "01" names different provinces in SCZ and BEN; PDO has none.
        base_->Login(QStringLiteral("ana"), QStringLiteral("x"), QStringLiteral("SCZ"));
        datos_ = new TdmDatos;
        base_->AbreSesion(QStringLiteral("ana"), QStringLiteral("x"));
    }
    void cleanupTestCase() {
        delete datos_;
        delete base_;
    }

    void cambioDeDepartamentoRellenaTodo() {
        QWidget forma;
        auto* fila = new QHBoxLayout(&forma);
        auto *dis = new QComboBox, *pro = new QComboBox, *mun = new QComboBox;
        for (QComboBox* c : {dis, pro, mun})
            fila->addWidget(c);
        fila->addStretch(1);
        dis->addItems(Vocabulario::Distritales());
        // With no current item, choosing SCZ below is a real change of index, so the refill runs
        // even if SCZ were the first item.
        dis->setCurrentIndex(-1);
        forma.show();
        // Built after the districts are loaded, so it reacts only to the changes made from here
        // on.
        RellenoGeografia relleno(dis, pro, mun);
        dis->setCurrentText(QStringLiteral("SCZ"));
        QCOMPARE(Textos(*pro), QString::fromUtf8("Andrés Ibáñez,Warnes").split(','));
        // The first province, "01" (Andrés Ibáñez), is selected, and its municipality list is
        // filled and one of them selected.
        QCOMPARE(relleno.IdProvincia(), QStringLiteral("01"));
        QCOMPARE(Textos(*mun), QStringList({"Cotoca", "Santa Cruz de la Sierra"}));
        QCOMPARE(relleno.IdMunicipio(), QStringLiteral("02"));
        // In a form already shown, the closed list grows to its longest name.
        fila->activate();
        QVERIFY(mun->width() >
                mun->fontMetrics().horizontalAdvance(QStringLiteral("Santa Cruz de la Sierra")));

        // A change of province refills only the municipalities.
        QVERIFY(relleno.SeleccionaProvincia(QStringLiteral("02")));
        QCOMPARE(Textos(*mun), QStringList({"Warnes"}));

        // Same province code in another department: only that department's municipalities.
        dis->setCurrentText(QStringLiteral("BEN"));
        // Province ids are per department: the same "02" selected below names Vaca Díez here, not
        // Warnes.
        QCOMPARE(Textos(*pro), QString::fromUtf8("Cercado,Vaca Díez").split(','));
        QCOMPARE(Textos(*mun), QStringList({"Trinidad"}));
        QVERIFY(relleno.SeleccionaProvincia(QStringLiteral("02")));
        QCOMPARE(Textos(*mun), QString::fromUtf8("Guayaramerín,Riberalta").split(','));
    }

    // The boxes are never shown here; the refill works on the lists alone.
    void departamentoSinProvincias() {
        QComboBox dis, pro, mun;
        dis.addItems(Vocabulario::Distritales());
        RellenoGeografia relleno(&dis, &pro, &mun);
        dis.setCurrentText(QStringLiteral("SCZ"));
        // Going from a filled department (SCZ) to PDO must empty both lists and clear both ids,
        // leaving nothing from SCZ behind.
        dis.setCurrentText(QStringLiteral("PDO"));
        QCOMPARE(pro.count(), 0);
        QCOMPARE(pro.currentIndex(), -1);
        QVERIFY(relleno.IdProvincia().isEmpty());
        QCOMPARE(mun.count(), 0);
        QVERIFY(relleno.IdMunicipio().isEmpty());
    }

    void especies_data() {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("impreso");
        // The name in the list and the printed name can differ: "Patos" prints as "Pato".
        QTest::newRow("patos") << "Patos"
                               << "PAT"
                               << "Pato";
        QTest::newRow("camelidos")
            << QString::fromUtf8("Camélidos") << "CAM" << QString::fromUtf8("Camélidos");
        QTest::newRow("bovinos") << "Bovinos"
                                 << "BOV"
                                 << "Bovinos";
    }
    void especies() {
        QFETCH(QString, lista);
        QFETCH(QString, codigo);
        QFETCH(QString, impreso);
        QCOMPARE(Vocabulario::CodigoEspecie(lista), codigo);
        QCOMPARE(Vocabulario::BuscaEspecie(codigo)->nombreImpreso, impreso);
        // The same count of eleven species is checked in every data row.
        QCOMPARE(int(Vocabulario::Especies().size()), 11);
    }

    void textosDeGrupos() {
        using Vocabulario::ClaseEspecie;
        // Index 0 gives no text for bovines but " M < 6 meses" for the other class: the ranges
        // depend on the species class. Every text starts with a blank.
        QVERIFY(Vocabulario::TextoGrupo(ClaseEspecie::Bovina, 0, QLatin1Char('M')).isEmpty());
        QCOMPARE(Vocabulario::TextoGrupo(ClaseEspecie::Bovina, 1, QLatin1Char('H')),
                 QStringLiteral(" H < 12 meses"));
        QCOMPARE(Vocabulario::TextoGrupo(ClaseEspecie::Otra, 0, QLatin1Char('M')),
                 QStringLiteral(" M < 6 meses"));
        QCOMPARE(Vocabulario::TextoGrupo(ClaseEspecie::Otra, 1, QLatin1Char('M')),
                 QStringLiteral(" M 7 - 12 meses"));
        QCOMPARE(Vocabulario::TextoGrupo(ClaseEspecie::Ave, 4, QLatin1Char('H')),
                 QStringLiteral(" H > 36 meses"));
        // The group columns run from Grupo_0M to Grupo_4H.
        QCOMPARE(Vocabulario::ColumnasGrupo().first(), QStringLiteral("Grupo_0M"));
        QCOMPARE(Vocabulario::ColumnasGrupo().last(), QStringLiteral("Grupo_4H"));
        // Consumo is not an origin and Importación is not a destination.
        QVERIFY(!Vocabulario::RubrosOrigen().contains(QStringLiteral("Consumo")));
        QVERIFY(!Vocabulario::RubrosDestino().contains(QString::fromUtf8("Importación")));
    }
};

TARVELION_PRUEBA_MAIN(TstGeografia)
#include "tst_geografia.moc"
