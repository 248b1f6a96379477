// The guide record: numbering per origin department, the four save statements with their NULL
// and zero columns, and the save protocol with the console.
#include "apoyo/BaseDePrueba.h"
#include "apoyo/Grabadora.h"
#include "apoyo/Principal.h"
#include "db/Errores.h"
#include "guides/RegistroGuia.h"
#include "sesion/TdmDatos.h"
#include <QFile>

namespace {

// Guia builds a complete guide record from only a species and a department. The department goes to
// both origin and destination. The origin municipality is 01 and the destination 02. Every other
// field is fixed, so each test changes only the fields it checks.
DatosGuia Guia(const QString& especie, const QString& distrital) {
    DatosGuia g;
    g.especie = especie;
    g.solicitanteNombre = QStringLiteral("JUAN PEREZ");
    g.solicitanteCarnet = QStringLiteral("123456");
    g.oriCiclo = QStringLiteral("25");
    g.oriRubro = QStringLiteral("Feria");
    g.oriEstablecimiento = QStringLiteral("FERIA BOVINA");
    g.oriIdDistrital = distrital;
    g.oriIdProvincia = QStringLiteral("01");
    g.oriIdMunicipio = QStringLiteral("01");
    g.desRubro = QStringLiteral("Matadero");
    g.desEstablecimiento = QStringLiteral("FRIGORIFICO");
    g.desIdDistrital = distrital;
    g.desIdProvincia = QStringLiteral("01");
    g.desIdMunicipio = QStringLiteral("02");
    // Ten group counts. columnasDeLaGuiaBovina reads Grupo_0M, Grupo_0H and Grupo_1M concatenated
    // as "003", which are the first three entries here.
    g.cantidadesGrupo = {0, 0, 3, 4, 0, 0, 0, 0, 0, 1};
    g.medioTransporte = QString::fromUtf8("Camión");
    // This text is 46 characters long. The bovine test expects Medio_Conductor to hold its first
    // 30, "PLACA 1234ABC - CONDUCTOR MUY " with the trailing blank.
    g.medioConductor = QStringLiteral("PLACA 1234ABC - CONDUCTOR MUY LARGO DE NOMBRE");
    g.autorizaRuta = QStringLiteral("SANTA CRUZ - WARNES");
    g.autorizaDadoEn = QStringLiteral("Santa Cruz");
    // Read back from Autoriza_Fecha as "2026-12-25 00:00:00.000": the date with a midnight time.
    g.autorizaFecha = QDate(2026, 12, 25);
    g.funcionario = QStringLiteral("operador");
    // Three of the eight flags are set. The column checks expect Objetivo_Cria and Objetivo_Faena
    // at 1. They expect Objetivo_Incubacion at 1 only after the other-species form, and NULL after
    // the bovine one.
    g.objetivos = {true, false, false, false, false, true, true, false};
    return g;
}

// Records what the save protocol asks of the console.
class ConsolaFalsa : public ConsolaDeGuias {
public:
    // Every console call is appended in order, and the tests compare the whole list, so a missing,
    // extra or reordered call fails.
    QStringList llamadas;
    void ReestableceControles() override { llamadas << QStringLiteral("reestablece"); }
    void Ejecuta() override { llamadas << QStringLiteral("ejecuta"); }
    // Logs the guide number and department it is asked to position on, and always reports that the
    // guide was found.
    bool Localiza(std::int32_t n, const QString& d) override {
        llamadas << QStringLiteral("localiza %1 %2").arg(n).arg(d);
        return true;
    }
};

} // namespace

// init and cleanup give each test its own database and session, so guide numbering always starts
// from an empty Guias table.
class TstRegistroGuia : public QObject {
    Q_OBJECT
    BaseDePrueba* base_ = nullptr;
    TdmDatos* datos_ = nullptr;

    // Fila returns one value from the guide identified by number and origin department. columnas
    // is pasted into the SELECT, so callers can pass a concatenation of expressions to read
    // several columns as one string.
    QString Fila(int nro, const QString& dis, const QString& columnas) {
        return base_
            ->Valor(QStringLiteral("SELECT %1 FROM Guias WHERE NroGuia = ? AND "
                                   "Ori_IdDistrital = ?")
                        .arg(columnas),
                    {nro, dis})
            .toString();
    }

private Q_SLOTS:
    // The session is opened as an operator who holds PSi_GMA_Escribe, the role used for every save
    // in these tests.
    void init() {
        base_ = new BaseDePrueba;
        base_->Login(QStringLiteral("operador"), QStringLiteral("x"), QStringLiteral("SCZ"),
                     {QStringLiteral("PSi_GMA_Escribe")});
        datos_ = new TdmDatos;
        base_->AbreSesion(QStringLiteral("operador"), QStringLiteral("x"));
    }
    // Deletes in the reverse order of creation in init.
    void cleanup() {
        delete datos_;
        delete base_;
    }

    // The four save statements go out exactly as the registry writes them: blank lines,
    // alignment and the other-species spellings included.
    void sentenciasComoEstanEscritas() {
        QFile archivo(QFINDTESTDATA("sentencias_guia.sql"));
        QVERIFY(archivo.open(QIODevice::ReadOnly));
        // chopped(1) drops the file's last character before splitting on the separator line.
        // Without it, the fourth expected statement would keep a character the generated text
        // lacks.
        const QStringList esperadas = QString::fromUtf8(archivo.readAll())
                                          .chopped(1)
                                          .split(QStringLiteral("\n-- siguiente\n"));
        // The order is bovine insert, other-species insert, bovine edit, other-species edit,
        // matching enviadas below.
        QCOMPARE(esperadas.size(), 4);
        const QStringList enviadas{TextoInsercion(FormaGuia::Bovina),
                                   TextoInsercion(FormaGuia::Otras),
                                   TextoEdicion(FormaGuia::Bovina), TextoEdicion(FormaGuia::Otras)};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(enviadas[i], esperadas[i]);
    }

    // First guide of a department: 1; with 1, 2 and 5 of any species: 6; departments apart.
    void numeracion() {
        // With no guides in SCZ the first number is 1.
        QCOMPARE(NuevoNumeroGuia(QStringLiteral("SCZ")), 1);
        // The stored numbers 1, 2 and 5 leave a gap. The expected 6 is the highest number plus
        // one, where a row count plus one would give 4. The species are mixed because numbering
        // spans them.
        for (auto [n, especie] : {std::pair{1, "BOV"}, std::pair{2, "GAL"}, std::pair{5, "SUI"}}) {
            DatosGuia g = Guia(QString::fromLatin1(especie), QStringLiteral("SCZ"));
            g.nroGuia = n;
            // BOV is saved through the bovine form and every other species through the
            // other-species form.
            InsertaGuia(especie == QLatin1String("BOV") ? FormaGuia::Bovina : FormaGuia::Otras, g);
        }
        QCOMPARE(NuevoNumeroGuia(QStringLiteral("SCZ")), 6);
        // A lower-case department gives the same 6, so the department match ignores case.
        QCOMPARE(NuevoNumeroGuia(QStringLiteral("scz")), 6);
        // BEN has no guides and starts at 1, even though SCZ holds three.
        QCOMPARE(NuevoNumeroGuia(QStringLiteral("BEN")), 1);
    }

    // A bovine guide from a fair: NULL certificate, the cycle's text, zeros in the legacy
    // categories and groups 0, NULL in the other-species columns and the hatchery objective,
    // the driver cut to 30 characters.
    void columnasDeLaGuiaBovina() {
        ConsolaFalsa consola;
        DatosGuia g = Guia(QStringLiteral("BOV"), QStringLiteral("SCZ"));
        // true marks a new guide. On insertion the stored department argument is empty; the edits
        // below pass "SCZ".
        QVERIFY(GuardarGuia(FormaGuia::Bovina, true, g, QString(), &consola));
        // GuardarGuia writes the number it assigned back into g: the first SCZ guide gets 1.
        QCOMPARE(g.nroGuia, 1);
        // Saving a new bovine guide resets the console's controls, runs it, and then positions it
        // on the new guide, number 1 in SCZ.
        QCOMPARE(consola.llamadas, QStringList({"reestablece", "ejecuta", "localiza 1 SCZ"}));
        // Concatenating a NULL in SQL makes the whole result NULL, so each nullable column is
        // wrapped in IFNULL to show as the text NULL. The expected "00" is BOV_Terneros and
        // BOV_Bufalos written as zeros.
        QCOMPARE(
            Fila(1, QStringLiteral("SCZ"),
                 QStringLiteral("IFNULL(Ori_Certificado, 'NULL') || '|' || Ori_Ciclo || '|' || "
                                "BOV_Terneros || BOV_Bufalos || '|' || "
                                "IFNULL(OTR_Porcinos, 'NULL') || '|' || "
                                "IFNULL(Objetivo_Incubacion, 'NULL') || '|' || Grupo_0M || "
                                "Grupo_0H || Grupo_1M || '|' || Objetivo_Cria || "
                                "Objetivo_Faena || '|' || IFNULL(NroTalonario, 'NULL') || "
                                "'|' || Autoriza_Fecha")),
            QStringLiteral("NULL|25|00|NULL|NULL|003|11|NULL|2026-12-25 00:00:00.000"));
        // The stored driver text is the first 30 characters of the value set in Guia.
        QCOMPARE(Fila(1, QStringLiteral("SCZ"), QStringLiteral("Medio_Conductor")),
                 QStringLiteral("PLACA 1234ABC - CONDUCTOR MUY "));
    }

    // Other species: NULL certificates, cycles, legacy categories; the console not moved;
    // an edit keeps what the other-species form does not write.
    void guiaDeOtrasEspecies() {
        ConsolaFalsa consola;
        DatosGuia g = Guia(QStringLiteral("GAL"), QStringLiteral("SCZ"));
        g.oriCertificado = QStringLiteral("1001");
        // The certificate is set to 1001, yet the check below expects NULL: the other-species
        // insert does not write it.
        QVERIFY(GuardarGuia(FormaGuia::Otras, true, g, QString(), &consola));
        // Unlike the bovine insert, the other-species insert never asks the console to position on
        // the new guide.
        QCOMPARE(consola.llamadas, QStringList({"reestablece", "ejecuta"}));
        // Six N for the six columns the form leaves NULL, then 1 for Objetivo_Incubacion.
        QCOMPARE(Fila(1, QStringLiteral("SCZ"),
                      QStringLiteral("IFNULL(Ori_Certificado, 'N') || IFNULL(Ori_Ciclo, 'N') || "
                                     "IFNULL(Des_Certificado, 'N') || IFNULL(Des_Ciclo, 'N') || "
                                     "IFNULL(BOV_Terneros, 'N') || IFNULL(OTR_Aves, 'N') || "
                                     "Objetivo_Incubacion")),
                 QStringLiteral("NNNNNN1"));
        // A stored certificate and category survive the other-species edit.
        base_->Sql(QStringLiteral("UPDATE Guias SET Ori_Certificado = 77, BOV_Vacas = 5"));
        // The log is cleared so the edit's calls are checked on their own.
        consola.llamadas.clear();
        g.comentarios = QStringLiteral("EDITADA");
        // false marks an edit; "SCZ" is the department the guide is stored under.
        QVERIFY(GuardarGuia(FormaGuia::Otras, false, g, QStringLiteral("SCZ"), &consola));
        // An edit runs the console and positions it without the reset that an insertion does
        // first.
        QCOMPARE(consola.llamadas, QStringList({"ejecuta", "localiza 1 SCZ"}));
        // Ori_Certificado 77 and BOV_Vacas 5 come from the direct UPDATE above and survive,
        // because the other-species edit statement does not write them.
        QCOMPARE(Fila(1, QStringLiteral("SCZ"),
                      QStringLiteral("Ori_Certificado || '|' || BOV_Vacas || '|' || Comentarios")),
                 QStringLiteral("77|5|EDITADA"));
    }

    // Guide 7 in two departments: editing one leaves the other untouched.
    void mismaGuiaEnDosDepartamentos() {
        // The same number 7 is inserted in two departments, which the key accepts.
        for (const char* d : {"SCZ", "BEN"}) {
            DatosGuia g = Guia(QStringLiteral("BOV"), QString::fromLatin1(d));
            g.nroGuia = 7;
            InsertaGuia(FormaGuia::Bovina, g);
        }
        DatosGuia g = Guia(QStringLiteral("BOV"), QStringLiteral("SCZ"));
        g.nroGuia = 7;
        g.comentarios = QStringLiteral("CAMBIADA");
        // The number and department passed here select the row to rewrite.
        EditaGuia(FormaGuia::Bovina, g, 7, QStringLiteral("SCZ"));
        QCOMPARE(Fila(7, QStringLiteral("SCZ"), QStringLiteral("Comentarios")),
                 QStringLiteral("CAMBIADA"));
        // The BEN guide's Comentarios still reads empty, the value it had before the SCZ edit.
        QCOMPARE(Fila(7, QStringLiteral("BEN"), QStringLiteral("Comentarios")), QString());
    }

    // A taken number (two stations saving at once) is refused by the key; a failed save is
    // reported with the form's message, nothing written, the tried number kept.
    void numeroTomadoYFallas() {
        DatosGuia g = Guia(QStringLiteral("BOV"), QStringLiteral("SCZ"));
        g.nroGuia = 1;
        // Takes number 1 in SCZ.
        InsertaGuia(FormaGuia::Bovina, g);
        try {
            // The same number and department through the other form must be refused by the key,
            // whichever form saves.
            InsertaGuia(FormaGuia::Otras, g);
            QFAIL("aceptada");
        } catch (const ErrorBaseDatos& e) {
            QVERIFY2(e.Texto().contains(QStringLiteral("clave duplicada")), qPrintable(e.Texto()));
        }
        // The recorder captures each message shown to the user; Textos returns them in order.
        GrabadoraInstalada grabadora;
        // From here on the trigger aborts every insert into Guias with the text 'rechazada'.
        base_->Sql(QStringLiteral("CREATE TRIGGER Rechazo BEFORE INSERT ON Guias BEGIN "
                                  "SELECT RAISE(ABORT, 'rechazada'); END"));
        DatosGuia bovina = Guia(QStringLiteral("BOV"), QStringLiteral("SCZ"));
        // No console is passed. The failed save returns false.
        QVERIFY(!GuardarGuia(FormaGuia::Bovina, true, bovina, QString(), nullptr));
        // Number 2, the next after the stored guide 1, stays in the record although nothing was
        // written.
        QCOMPARE(bovina.nroGuia, 2);
        DatosGuia otra = Guia(QStringLiteral("PAV"), QStringLiteral("SCZ"));
        QVERIFY(!GuardarGuia(FormaGuia::Otras, true, otra, QString(), nullptr));
        // The bovine form's message carries the database text after a newline. The other-species
        // form shows only its own fixed message.
        QCOMPARE(grabadora->Textos(),
                 QStringList({QStringLiteral("No se ha podido guardar el registro !\nrechazada"),
                              QStringLiteral("No se ha podido insertar el registro !")}));
        // Only the guide saved before the trigger remains.
        QCOMPARE(base_->Valor(QStringLiteral("SELECT COUNT(*) FROM Guias")).toInt(), 1);
    }
};

// Supplies the test program's main for this class.
TARVELION_PRUEBA_MAIN(TstRegistroGuia)
#include "tst_registro_guia.moc"
