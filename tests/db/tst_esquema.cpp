// The registry's schema: column orders of the positional tables in both dialects, keys that
// refuse a second row, and the indexes the program's statements rely on.
#include "apoyo/BaseDePrueba.h"
#include "apoyo/Principal.h"
#include "db/Conexion.h"
#include "db/Consulta.h"
#include "db/Errores.h"
#include "db/Esquema.h"
#include "db/ServidorEmbebido.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace {

// The order in which the program writes these tables (inserts without a column list).
const char* const kCiclos[] = {"IdCiclo",
                               "CertificadoNro",
                               "Predio_Cabana",
                               "Predio_Codigo",
                               "Predio_Latitud",
                               "Predio_Longitud",
                               "Predio_IdDistrital",
                               "Predio_IdProvincia",
                               "Predio_IdMunicipio",
                               "Predio_Juridiccion",
                               "Dosis_Proveedor",
                               "Dosis_Cantidad",
                               "Dosis_Laboratorio",
                               "Dosis_Serie",
                               "Dosis_Partida",
                               "Dosis_Procedencia",
                               "Dosis_Expiracion",
                               "Dosis_FechaCompra",
                               "Vacu_Fecha",
                               "Vacu_Certifica",
                               "Vacu_Ciclo",
                               "Vacu_Asistida",
                               "Vacu_Fiscalizada",
                               "Vacu_Compulsiva",
                               "Vacu_Responsable",
                               "BOV_Grupo_1M",
                               "BOV_Grupo_1H",
                               "BOV_Grupo_2M",
                               "BOV_Grupo_2H",
                               "BOV_Grupo_3M",
                               "BOV_Grupo_3H",
                               "BOV_Grupo_4M",
                               "BOV_Grupo_4H",
                               "BUB_Grupo_1M",
                               "BUB_Grupo_1H",
                               "BUB_Grupo_2M",
                               "BUB_Grupo_2H",
                               "BUB_Grupo_3M",
                               "BUB_Grupo_3H",
                               "BUB_Grupo_4M",
                               "BUB_Grupo_4H",
                               "Prop_Carnet",
                               "Prop_Paterno",
                               "Prop_Materno",
                               "Prop_Nombres",
                               "Prop_Responsable",
                               "Comp_Nombre",
                               "Comp_Direccion",
                               "Registro_Por",
                               "Registro_Fecha",
                               "Nro_Acta_Vacunacion",
                               "Registro_Sincronizado"};
const char* const kVacunaciones[] = {"IdCiclo",
                                     "CertificadoNro",
                                     "NombreCabana",
                                     "IdPadron",
                                     "CodigoCatastro",
                                     "IdDistrital",
                                     "IdProvincia",
                                     "IdMunicipio",
                                     "Localidad",
                                     "Latitud",
                                     "Longitud",
                                     "IdProveedor",
                                     "IdVacunador",
                                     "CantidadDosis",
                                     "Laboratorio",
                                     "Serie",
                                     "Partida",
                                     "Procedencia",
                                     "Expiracion",
                                     "FechaVacunacion",
                                     "FechaCertificacion",
                                     "Terneros",
                                     "Vaquillas",
                                     "Torillos",
                                     "Novillos",
                                     "Vacas",
                                     "Toros",
                                     "Bueyes",
                                     "Bufalos",
                                     "IdPropietario",
                                     "Paterno",
                                     "Materno",
                                     "Nombres",
                                     "ModificadoPor",
                                     "FechaModificacion"};
// Guias is written positionally like the others, so one column out of place in either dialect
// shifts every later value of an insert without a column list.
const char* const kGuias[] = {"NroGuia",
                              "Especie",
                              "SolicitanteNombre",
                              "SolicitanteCarnet",
                              "Ori_Certificado",
                              "Ori_Ciclo",
                              "Ori_Rubro",
                              "Ori_Establecimiento",
                              "Ori_Propietario",
                              "Ori_IdDistrital",
                              "Ori_IdProvincia",
                              "Ori_IdMunicipio",
                              "Des_Certificado",
                              "Des_Ciclo",
                              "Des_Rubro",
                              "Des_Establecimiento",
                              "Des_Propietario",
                              "Des_IdDistrital",
                              "Des_IdProvincia",
                              "Des_IdMunicipio",
                              "BOV_Terneros",
                              "BOV_Vaquillas",
                              "BOV_Torillos",
                              "BOV_Novillos",
                              "BOV_Vacas",
                              "BOV_Toros",
                              "BOV_Bueyes",
                              "BOV_Bufalos",
                              "OTR_Porcinos",
                              "OTR_Caprinos",
                              "OTR_Ovinos",
                              "OTR_Equinos",
                              "OTR_Camelidos",
                              "OTR_Aves",
                              "OTR_Huevos",
                              "Grupo_0M",
                              "Grupo_0H",
                              "Grupo_1M",
                              "Grupo_1H",
                              "Grupo_2M",
                              "Grupo_2H",
                              "Grupo_3M",
                              "Grupo_3H",
                              "Grupo_4M",
                              "Grupo_4H",
                              "Medio_Transporte",
                              "Medio_Conductor",
                              "Autoriza_Ruta",
                              "Autoriza_DadoEn",
                              "Autoriza_Fecha",
                              "Autoriza_Funcionario",
                              "Objetivo_Cria",
                              "Objetivo_Engorde",
                              "Objetivo_Reproduccion",
                              "Objetivo_Exposicion",
                              "Objetivo_Feria",
                              "Objetivo_Faena",
                              "Objetivo_Incubacion",
                              "Objetivo_Transito",
                              "Vacuna_Enfermedad",
                              "Vacuna_Fecha",
                              "Vacuna_Medico",
                              "Vacuna_Certificados",
                              "Comentarios",
                              "NroTalonario"};
// The array order is what counts; the tabular layout reads left to right, row by row, so
// IdImpresion, ImpresoPor, TipoDocumento, Solicitud, FechaImpresion and so on.
const char* const kImpresiones[] = {"IdImpresion",    "ImpresoPor",    "TipoDocumento", "Solicitud",
                                    "FechaImpresion", "NroFormulario", "Empresa"};
// Same reading order as above: IdPregunta, Pregunta, Respuesta, Categoria, then the next row.
const char* const kForos[] = {"IdPregunta",    "Pregunta",      "Respuesta",
                              "Categoria",     "IdServicio",    "PreguntadaPor",
                              "FechaPregunta", "RespondidaPor", "FechaRespuesta"};

// Copies n C strings into a QStringList and keeps their order, which the comparisons in
// ordenDeColumnas depend on; Latin-1 is enough because every name listed is plain ASCII.
QStringList Lista(const char* const* c, size_t n) {
    QStringList l;
    for (size_t i = 0; i < n; ++i)
        l << QString::fromLatin1(c[i]);
    return l;
}
// std::size takes the length from the array itself, so adding a column to an array needs no count
// elsewhere; passing a decayed pointer instead of an array would not compile.
#define LISTA(x) Lista(x, std::size(x))

// Column names of a CREATE TABLE in a schema text, in order.
QStringList ColumnasDe(const QString& esquema, const QString& tabla) {
    // The lazy capture runs from "CREATE TABLE name (" to the first newline followed by ");", and
    // DotMatchesEverything lets it span lines. The space and parenthesis after the name stop, for
    // example, "Guias" from matching a longer table name that starts with it.
    const QRegularExpression bloque(QStringLiteral("CREATE TABLE %1 \\((.*?)\\n\\);").arg(tabla),
                                    QRegularExpression::DotMatchesEverythingOption);
    // With no match, captured(1) is empty and splits into a single empty line that the loop skips,
    // so an absent table yields an empty list and the caller's QCOMPARE fails, showing which
    // columns were expected.
    const auto m = bloque.match(esquema);
    QStringList columnas;
    // Each line of the block is expected to hold one column definition, or a table constraint.
    for (const QString& linea : m.captured(1).split(QLatin1Char('\n'))) {
        const QString l = linea.trimmed();
        // Table-level CONSTRAINT clauses name no column, and blank lines come from the block's
        // layout; both are dropped so only columns are counted.
        if (l.isEmpty() || l.startsWith(QLatin1String("CONSTRAINT")))
            continue;
        // Takes the text before the first space, so "IdCiclo CHAR(2) NOT NULL," yields "IdCiclo".
        columnas << l.section(QLatin1Char(' '), 0, 0);
    }
    return columnas;
}

} // namespace

// Qt Test runs each private slot as a test; a slot with a _data twin runs once per row that the
// twin adds.
class TstEsquema : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One row per positional table; each pairs the table name with the column order the program
    // writes.
    void ordenDeColumnas_data() {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QStringList>("columnas");
        QTest::newRow("Ciclos") << "Ciclos" << LISTA(kCiclos);
        QTest::newRow("Vacunaciones") << "Vacunaciones" << LISTA(kVacunaciones);
        QTest::newRow("Guias") << "Guias" << LISTA(kGuias);
        QTest::newRow("Impresiones") << "Impresiones" << LISTA(kImpresiones);
        QTest::newRow("Foros") << "Foros" << LISTA(kForos);
    }
    // The physical order in the embedded database and in the SQL Server script.
    void ordenDeColumnas() {
        QFETCH(QString, tabla);
        QFETCH(QStringList, columnas);
        BaseDePrueba base;
        // A named connection ("o") keeps this test off the default connection and lets it be
        // removed afterwards without affecting other tests.
        QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("o"));
        bd.setDatabaseName(base.Ruta());
        QVERIFY(bd.open());
        QStringList fisicas;
        {
            // The query lives in its own scope so it is destroyed before close and removeDatabase;
            // Qt warns when a connection is removed while a query still uses it.
            QSqlQuery q(bd);
            // table_info returns one row per column in declaration order; value 1 is the column
            // name.
            QVERIFY(q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(tabla)));
            while (q.next())
                fisicas << q.value(1).toString();
        }
        bd.close();
        // Dropping this last QSqlDatabase handle is needed before removeDatabase can release the
        // connection cleanly.
        bd = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("o"));
        // Comparing only after cleanup matters: a failing QCOMPARE returns from the slot, and the
        // named connection would otherwise stay registered for the next data row.
        QCOMPARE(fisicas, columnas);
        // The same expected list must also come out of the SQL Server script, so both dialects
        // agree column for column.
        QCOMPARE(ColumnasDe(Esquema::Texto(QStringLiteral("moravel.mssql.sql")), tabla), columnas);
    }

    // Every table of the embedded schema exists in the SQL Server script with the same columns.
    void dialectosConLasMismasTablas() {
        // Both schema texts come from Esquema::Texto; the loop below walks the SQL Server script
        // and looks each table up in the embedded one.
        const QString lite = Esquema::Texto(QStringLiteral("moravel.sqlite.sql"));
        const QString ms = Esquema::Texto(QStringLiteral("moravel.mssql.sql"));
        // Captures the name of each created table; \w+ covers letters, digits and underscores.
        const QRegularExpression tablas(QStringLiteral("CREATE TABLE (\\w+) \\("));
        int n = 0;
        // n is incremented in the for's step clause, so it ends equal to the number of tables
        // found in the SQL Server script.
        for (auto it = tablas.globalMatch(ms); it.hasNext(); ++n) {
            const QString t = it.next().captured(1);
            // A table missing from the embedded text gives an empty list there and fails this
            // comparison.
            QCOMPARE(ColumnasDe(lite, t), ColumnasDe(ms, t));
        }
        // Without a fixed count the loop could pass vacuously, for example if the pattern stopped
        // matching and no table was compared at all.
        QCOMPARE(n, 15);
        // The ";1" suffix is SQL Server's numbered-procedure form.
        QVERIFY(ms.contains(QStringLiteral("CREATE PROCEDURE LogEntrada;1")));
        // Each role is looked for as the exact text "CREATE ROLE name;", so a differently spaced
        // declaration would not count.
        for (const char* rol :
             {"Sis_AdministraUsuarios", "Sis_RespondeForo", "PSi_Lee", "PSi_GMA_Escribe",
              "PSi_GMA_Elimina", "PSi_GMA_MiraOtras", "PSi_Ciclos_Escribe"})
            QVERIFY(ms.contains(QStringLiteral("CREATE ROLE %1;").arg(QLatin1String(rol))));
    }

    // A second row with a taken key is refused; the same guide number in another department,
    // and the same certificate number in another cycle or table, are fine.
    void clavesPrimarias() {
        BaseDePrueba base;
        // Each insert gets its own fresh connection named "k", prepared by
        // Esquema::PreparaConexion, and reports whether exec succeeded; rows from earlier calls
        // remain in the file, which is what makes the duplicate cases fail.
        auto inserta = [&](const QString& sql) {
            QSqlDatabase bd =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("k"));
            bd.setDatabaseName(base.Ruta());
            bd.open();
            Esquema::PreparaConexion(bd);
            bool ok;
            {
                QSqlQuery q(bd);
                ok = q.exec(sql);
            }
            bd.close();
            bd = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("k"));
            return ok;
        };
        // The guide number is fixed at 7 and %1 fills Ori_IdDistrital, so the cases below vary
        // only the origin department.
        const QString guia = QStringLiteral(
            "INSERT INTO Guias (NroGuia, SolicitanteNombre, Ori_Rubro, Ori_Establecimiento, "
            "Ori_IdDistrital, Ori_IdProvincia, Ori_IdMunicipio, Des_Rubro, Des_Establecimiento, "
            "Des_IdDistrital, Des_IdProvincia, Des_IdMunicipio, Medio_Transporte, "
            "Medio_Conductor, Autoriza_Ruta, Autoriza_DadoEn, Autoriza_Fecha, "
            "Autoriza_Funcionario) VALUES (7, 'A', 'Predio', 'X', '%1', '01', '01', 'Feria', 'Y', "
            "'SCZ', '01', '01', 'Tren', 'C', 'R', 'D', '2026-01-01 00:00:00.000', 'op')");
        // Sequence: 7 in SCZ is accepted, 7 in BEN is accepted as a different key, a second 7 in
        // SCZ is refused, and 7 in "scz" is refused as well.
        QVERIFY(inserta(guia.arg(QStringLiteral("SCZ"))));
        QVERIFY(inserta(guia.arg(QStringLiteral("BEN"))));
        QVERIFY(!inserta(guia.arg(QStringLiteral("SCZ"))));
        QVERIFY(!inserta(guia.arg(QStringLiteral("scz")))); // codes compare without case
        // CertificadoNro is fixed at 500 and %1 fills IdCiclo, so the key under test combines
        // cycle and certificate.
        const QString vac = QStringLiteral(
            "INSERT INTO Vacunaciones (IdCiclo, CertificadoNro, NombreCabana, IdDistrital, "
            "IdProvincia, IdMunicipio, IdProveedor, IdVacunador, CantidadDosis, Laboratorio, "
            "Partida, Procedencia, Expiracion, FechaVacunacion, FechaCertificacion, Paterno, "
            "Nombres) VALUES ('%1', 500, 'P', 'SCZ', '01', '01', 'ABC', '1', 1, 'L', 'P', 'X', "
            "'E', '2020-01-01', '2020-01-01', 'A', 'B')");
        // Certificate 500 in cycle 20 and in cycle 19 are both accepted; a second 500 in cycle 20
        // is refused.
        QVERIFY(inserta(vac.arg(QStringLiteral("20"))));
        QVERIFY(inserta(vac.arg(QStringLiteral("19"))));
        QVERIFY(!inserta(vac.arg(QStringLiteral("20"))));
    }

    // Both schema files grant the same rights: every GRANT of the SQL Server script is a row of
    // the embedded server's grants and the other way round.
    void mismosPermisos() {
        // Each entry is "role right object columns", one per right and role, so a GRANT naming two
        // rights to three roles adds six entries.
        QStringList ms;
        // Groups: 1 the upper-case rights list, 2 the optional column list in parentheses, 3 the
        // object, 4 the roles. "GRANT SELECT, UPDATE (A, B) ON T TO R1, R2;" yields entries such
        // as "R1 UPDATE T A,B". MultilineOption anchors ^ at each line start, so only GRANTs that
        // begin a line are counted.
        const QRegularExpression grant(
            QStringLiteral("^GRANT ([A-Z, ]+?)(?: \\(([^)]*)\\))? ON (\\w+) TO ([\\w, ]+);"),
            QRegularExpression::MultilineOption);
        for (auto it = grant.globalMatch(Esquema::Texto(QStringLiteral("moravel.mssql.sql")));
             it.hasNext();) {
            const auto m = it.next();
            // Splitting both lists on commas and nesting the loops expands the cross product of
            // rights and roles.
            for (const QString& permiso : m.captured(1).split(QLatin1Char(',')))
                for (const QString& rol : m.captured(4).split(QLatin1Char(',')))
                    ms << QStringLiteral("%1 %2 %3 %4")
                              .arg(rol.trimmed(), permiso.trimmed(), m.captured(3),
                                   m.captured(2).remove(QLatin1Char(' ')));
        }
        BaseDePrueba base;
        QStringList lite;
        QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("g"));
        bd.setDatabaseName(base.Ruta());
        QVERIFY(bd.open());
        {
            QSqlQuery q(bd);
            // IFNULL turns a grant without a column list into an empty string, matching the empty
            // fourth field built from the script.
            QVERIFY(q.exec(QStringLiteral("SELECT Rol, Permiso, Objeto, IFNULL(Columnas, '') FROM "
                                          "SrvPermisos")));
            while (q.next())
                lite << QStringLiteral("%1 %2 %3 %4")
                            .arg(q.value(0).toString(), q.value(1).toString(),
                                 q.value(2).toString(), q.value(3).toString());
        }
        bd.close();
        bd = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("g"));
        // Sorting makes the comparison independent of row and statement order while still counting
        // duplicates, so a right granted twice on one side only is caught.
        ms.sort();
        lite.sort();
        QCOMPARE(lite, ms);
        // Guards against both lists being empty, which would compare equal if the pattern stopped
        // matching.
        QVERIFY(ms.size() > 40);
    }

    // A file made by the earlier version, with rows in every kind of table, is upgraded in
    // place on first open: nothing lost, the login still signs in, and the Spanish collation,
    // the type checks and the grants are in force. A file whose rows collide under the new
    // collation is left as it was, with the reason.
    void actualizacion() {
        // QTemporaryDir deletes the folder and the database files inside it when the slot ends.
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("Moravel.db"));
        // Rebuilds an earlier-version file from scratch: runs the old script with seed rows plus
        // any extra statements, switches to WAL, adds a login, then releases the connection so
        // Conexion can open the file alone.
        auto creaAntigua = [&](const QString& extra) {
            QFile::remove(ruta);
            QFile guion(QFINDTESTDATA("esquema_version1.sql"));
            QVERIFY(guion.open(QIODevice::ReadOnly));
            QSqlDatabase bd =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("v1"));
            bd.setDatabaseName(ruta);
            QVERIFY(bd.open());
            // The QSQLITE driver exposes its sqlite3* inside the handle QVariant; the raw handle
            // is used because sqlite3_exec runs a whole multi-statement script, while a QSqlQuery
            // exec runs a single statement.
            const QVariant h = bd.driver()->handle();
            sqlite3* s = *static_cast<sqlite3* const*>(h.constData());
            // Seed rows: one department, a province with accented letters, user "ana" whose
            // surname contains Ñ, an Actualizacion row, and ana's membership in PSi_GMA_Escribe;
            // extra is appended last so it can add colliding rows.
            const QByteArray sql =
                guion.readAll() +
                QString::fromUtf8("INSERT INTO Distritales VALUES ('SCZ', 'Santa Cruz');"
                                  "INSERT INTO Provincias VALUES ('SCZ', '01', 'Ángel Sandóval');"
                                  "INSERT INTO Usuarios (IdUsuario, Paterno, Nombres, "
                                  "IdDistrital, Bloqueada) VALUES ('ana', 'PEÑA', 'ANA', 'SCZ', 0);"
                                  "INSERT INTO Actualizacion VALUES ('Tarvelion', '1', '', '');"
                                  "INSERT INTO SrvMiembros VALUES ('PSi_GMA_Escribe', 'ana');")
                    .toUtf8() +
                extra.toUtf8();
            QCOMPARE(sqlite3_exec(s, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
            // WAL mode makes the -wal and -shm files appear once the file is opened, which the
            // permission check below inspects.
            QCOMPARE(sqlite3_exec(s, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr),
                     SQLITE_OK);
            // Creates the login that the connection strings below sign in with as ana / clave.
            ServidorEmbebido::CreaLogin(bd, QStringLiteral("ana"), QStringLiteral("clave"), 1000);
            bd.close();
            bd = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("v1"));
        };
        creaAntigua(QString());
        // Made as earlier versions made it: readable by everyone on the machine.
        const QFileDevice::Permissions todos = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ReadGroup | QFileDevice::ReadOther;
        // Opens the file to group and others for reading before the upgrade, so the check after
        // Abre shows the upgrade narrowed it.
        QVERIFY(QFile::setPermissions(ruta, todos));
        // carpetaBase points the connection at the temporary folder where Moravel.db was just
        // made.
        Conexion c(QStringLiteral("actualiza"));
        c.carpetaBase = carpeta.path();
        c.Abre(QStringLiteral("Data Source=Moravel.db;User ID=ana;Password=clave;Initial "
                              "Catalog=Moravel"));
        // The upgrade leaves the file and its working files to their owner alone.
        const QFileDevice::Permissions ajenos = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ReadOther | QFileDevice::WriteOther;
        QVERIFY(QFile::exists(ruta + QStringLiteral("-wal")) &&
                QFile::exists(ruta + QStringLiteral("-shm")));
        // Every one of the three files must lack group and other read and write bits; the failure
        // message names the file.
        for (const QString& f :
             {ruta, ruta + QStringLiteral("-wal"), ruta + QStringLiteral("-shm")})
            QVERIFY2(!(QFile::permissions(f) & ajenos), qPrintable(f));
        // Runs a query and returns the first field of its first row.
        auto uno = [&](const QString& sql) {
            Consulta q({sql}, &c);
            q.Abre();
            return q.Campo(q.Campos().first());
        };
        // The stored name is 'Ángel Sandóval'; matching the lower-case 'ángel sandóval' shows
        // comparisons ignore case, accented capitals included.
        QCOMPARE(uno(QStringLiteral("SELECT COUNT(*) FROM Provincias WHERE NombreProvincia = "
                                    "'ángel sandóval'"))
                     .toInt(),
                 1);
        // 'ANA ' with a trailing space and upper case still finds 'ana', and the surname comes
        // back unchanged as PEÑA.
        QCOMPARE(
            uno(QStringLiteral("SELECT Paterno FROM Usuarios WHERE IdUsuario = 'ANA '")).toString(),
            QString::fromUtf8("PEÑA"));
        // IS_MEMBER answers 1 from the SrvMiembros row seeded for ana.
        QCOMPARE(uno(QStringLiteral("SELECT IS_MEMBER('PSi_GMA_Escribe')")).toInt(), 1);
        // The WHERE targets the signed-in login's own row; the test needs Ejecuta to raise
        // ErrorBaseDatos for this value rather than let the update through.
        Consulta largo({QStringLiteral("UPDATE Usuarios SET NuevoPassword = 'x' WHERE IdUsuario = "
                                       "SUSER_SNAME()")},
                       &c);
        QVERIFY_THROWS_EXCEPTION(ErrorBaseDatos, largo.Ejecuta());
        // The login table must not be readable by the signed-in user after the upgrade.
        Consulta secreto({QStringLiteral("SELECT * FROM SrvLogins")}, &c);
        QVERIFY_THROWS_EXCEPTION(ErrorBaseDatos, secreto.Abre());
        // Closing before the second Abre makes it a genuine reopen of the upgraded file.
        c.Cierra();
        // Opening again changes nothing.
        c.Abre(QStringLiteral("Data Source=Moravel.db;User ID=ana;Password=clave"));
        QCOMPARE(uno(QStringLiteral("SELECT COUNT(*) FROM Provincias")).toInt(), 1);
        QCOMPARE(uno(QStringLiteral("SELECT COUNT(*) FROM Actualizacion")).toInt(), 1);
        c.Cierra();

        // 'SCZ' and 'SCZ ' were two departments; under the server's collation they are one key.
        creaAntigua(QStringLiteral("INSERT INTO Distritales VALUES ('SCZ ', 'Otra');"));
        // Abre must throw; reaching QFAIL means the colliding file was upgraded anyway.
        try {
            c.Abre(QStringLiteral("Data Source=Moravel.db;User ID=ana;Password=clave"));
            QFAIL("actualizada");
        } catch (const ErrorBaseDatos& e) {
            // The error text has to say the file was left as it was.
            QVERIFY2(e.Texto().contains(QStringLiteral("quedó como estaba")),
                     qPrintable(e.Texto()));
        }
        // A raw sqlite3 handle inspects the file without Conexion, so opening it cannot trigger
        // another upgrade.
        sqlite3* s = nullptr;
        QCOMPARE(sqlite3_open(ruta.toUtf8().constData(), &s), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(s, "SELECT COUNT(*) FROM Distritales", -1, &st, nullptr);
        QCOMPARE(sqlite3_step(st), SQLITE_ROW);
        // Both departments are still there, so the failed upgrade dropped no row.
        QCOMPARE(sqlite3_column_int(st, 0), 2);
        sqlite3_finalize(st);
        sqlite3_prepare_v2(s, "PRAGMA user_version", -1, &st, nullptr);
        QCOMPARE(sqlite3_step(st), SQLITE_ROW);
        // user_version still reads 0, so no upgrade was recorded in the file.
        QCOMPARE(sqlite3_column_int(st, 0), 0);
        sqlite3_finalize(st);
        sqlite3_close(s);
    }

    // A file of the version before the last, which lacked only an index, gets it in place:
    // its tables are not rebuilt (a rebuilt table would have a new root page) and keep their
    // rows.
    void actualizacionIndices() {
        QTemporaryDir carpeta;
        const QString ruta = carpeta.filePath(QStringLiteral("Moravel.db"));
        // Builds a file with the current schema, which is then turned back into the earlier
        // version.
        Esquema::CreaBaseEmbebida(ruta);
        sqlite3* s = nullptr;
        QCOMPARE(sqlite3_open(ruta.toUtf8().constData(), &s), SQLITE_OK);
        // The raw handle gets the same preparation the program gives its connections before the
        // upgrade runs on it.
        Esquema::PreparaConexion(s);
        // Returns the first integer column of the first row, or -1 when the statement yields no
        // row.
        auto entero = [&](const char* sql) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(s, sql, -1, &st, nullptr);
            const int v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
            sqlite3_finalize(st);
            return v;
        };
        // Mimics the earlier version: drops the one index it lacked, marks the file as version 2,
        // and adds a row to check later.
        QCOMPARE(sqlite3_exec(s,
                              "DROP INDEX IX_Guias_DestinoFecha; PRAGMA user_version = 2; "
                              "INSERT INTO Distritales VALUES ('SCZ', 'Santa Cruz');",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        // A rebuilt table would get a new root page, so recording it here lets the check after
        // Actualiza prove Guias was left in place.
        const int raiz = entero("SELECT rootpage FROM sqlite_master WHERE name = 'Guias'");
        Esquema::Actualiza(s);
        // After the upgrade the file carries the current version, Esquema::kVersion.
        QCOMPARE(entero("PRAGMA user_version"), Esquema::kVersion);
        QCOMPARE(entero("SELECT COUNT(*) FROM sqlite_master WHERE name = 'IX_Guias_DestinoFecha'"),
                 1);
        QCOMPARE(entero("SELECT rootpage FROM sqlite_master WHERE name = 'Guias'"), raiz);
        QCOMPARE(entero("SELECT COUNT(*) FROM Distritales"), 1);
        sqlite3_close(s);
    }

    // The next guide number of a department and a department's guides by date are found
    // through indexes, not by reading the whole table.
    void indices_data() {
        // Each row pairs a statement the program runs with the index its plan must name.
        QTest::addColumn<QString>("consulta");
        QTest::addColumn<QString>("indice");
        // The highest guide number of a department is looked up through the index on origin
        // department and number.
        QTest::newRow("numero") << "SELECT MAX(NroGuia) FROM Guias WHERE Ori_IdDistrital = 'SCZ'"
                                << "IX_Guias_OrigenNumero";
        QTest::newRow("fecha")
            << "SELECT * FROM Guias WHERE Ori_IdDistrital = 'SCZ' AND "
               "Autoriza_Fecha >= '2026-01-01' AND Autoriza_Fecha <= '2026-02-01'"
            << "IX_Guias_OrigenFecha";
        QTest::newRow("fecha de destino")
            << "SELECT * FROM Guias WHERE Des_IdDistrital = 'SCZ' AND "
               "Autoriza_Fecha >= '2026-01-01' AND Autoriza_Fecha <= '2026-02-01'"
            << "IX_Guias_DestinoFecha";
        QTest::newRow("certificado") << "SELECT * FROM Guias WHERE Ori_Certificado = 5 AND "
                                        "Ori_Ciclo = '25' AND Especie = 'BOV'"
                                     << "IX_Guias_CertificadoOrigen";
        QTest::newRow("destino") << "SELECT * FROM Guias WHERE Des_Certificado = 5 AND "
                                    "Des_Ciclo = '25' AND Especie = 'BOV'"
                                 << "IX_Guias_CertificadoDestino";
        QTest::newRow("ciclos") << "SELECT * FROM Ciclos WHERE IdCiclo = '25' AND "
                                   "Predio_IdDistrital = 'SCZ'"
                                << "IX_Ciclos_CicloDistrital";
    }
    // Runs EXPLAIN QUERY PLAN on each statement and checks that the plan mentions the expected
    // index.
    void indices() {
        QFETCH(QString, consulta);
        QFETCH(QString, indice);
        BaseDePrueba base;
        QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("p"));
        bd.setDatabaseName(base.Ruta());
        bd.open();
        // The plan is taken on a connection prepared like the program's own, as in
        // clavesPrimarias.
        Esquema::PreparaConexion(bd);
        QString detalle;
        {
            QSqlQuery q(bd);
            // Each plan row's value 3 is SQLite's description, such as "SEARCH Guias USING INDEX
            // ..."; every row is joined so the whole plan can be searched.
            QVERIFY(q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + consulta));
            while (q.next())
                detalle += q.value(3).toString() + QLatin1Char('\n');
        }
        bd.close();
        bd = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("p"));
        // On failure the full plan is printed, showing which index or scan was chosen instead.
        QVERIFY2(detalle.contains(indice), qPrintable(detalle));
    }
};

// With Q_OBJECT declared in this .cpp, the moc output included below must be compiled into it.
TARVELION_PRUEBA_MAIN(TstEsquema)
#include "tst_esquema.moc"
