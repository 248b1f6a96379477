// Guide console benchmark: a department with 1,000,000 guides over two years; the session's
// first one-month run (list, grid and totals), a second one and the whole two years, each
// beside the same statement through the sqlite3 tool; and printing one guide to PDF.
#include "ApoyoBench.h"
#include "BaseBench.h"
#include "BaseDemo.h"
#include "app/Aplicacion.h"
#include "app/Arranque.h"
#include "common/Editores.h"
#include "common/Grilla.h"
#include "db/DialectoSqlite.h"
#include "db/Esquema.h"
#include "guides/ConsultaGuias.h"
#include "guides/Existencias.h"
#include "guides/ImpresionGuia.h"
#include "guides/TfGuiaR.h"
#include "guides/TfMueveA.h"
#include "guides/TfMueveC.h"
#include "guides/TfTotalBov.h"
#include "reports/GuiasEmitidas.h"
#include "reports/Historial.h"
#include "reports/TfGuias.h"
#include "sesion/Globales.h"
#include "sesion/TdmDatos.h"
#include <QComboBox>
#include <QLabel>

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>
#include <sys/resource.h>

// Builds the database on its own with the sqlite3 library, closes it, then opens the program's
// session on the same folder and times the console, the stock dialog, saving, the reports, the
// edit form and printing. Every timing is printed as it finishes, and the run always returns 0.
int main(int argc, char** argv) {
    // Set before the application object is built, so the windows below can be created and painted
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Aplicacion app(argc, argv);
    // std::atoi gives 0 for text that is not a number, so a bad argument means no guides.
    const int guias = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
    QTemporaryDir carpeta;
    // The same path is later handed to the sqlite3 tool, so both sides read the same file.
    const QString ruta = QDir(carpeta.path()).filePath(QStringLiteral("Moravel.db"));
    sqlite3* bd = CreaBaseBench(ruta, 600);
    QElapsedTimer reloj;
    // The timer leaves out the creation and covers the fill, the extra guides, ANALYZE and the
    // printed plans.
    reloj.start();
    LlenaGuias(bd, guias);
    // Shared by both sqlite3_exec calls below; a failure in either is printed and the run goes on.
    char* error = nullptr;
    // A certificate of the demo named by 50 of those guides: 25 bringing bovines in, 25 taking
    // them out, as the stock dialog reads it.
    QString certificado, ciclo;
    {
        sqlite3_stmt* st = nullptr;
        // The first row of Ciclos supplies the certificate and cycle that the 50 extra guides
        // name.
        sqlite3_prepare_v2(bd, "SELECT CertificadoNro, IdCiclo FROM Ciclos LIMIT 1", -1, &st,
                           nullptr);
        if (sqlite3_step(st) == SQLITE_ROW) {
            certificado = QString::number(sqlite3_column_int(st, 0));
            ciclo = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        }
        sqlite3_finalize(st);
        // The recursive n yields i = 1..50, so NroGuia runs 3000001..3000050. Even i put the
        // certificate in Ori_Certificado and odd i in Des_Certificado, which gives 25 guides each
        // way, each with 1 in Grupo_1M.
        const QByteArray nombrado =
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i "
                           "< 50) INSERT INTO Guias (NroGuia, Especie, SolicitanteNombre, "
                           "Ori_Rubro, Ori_Establecimiento, Ori_IdDistrital, Ori_IdProvincia, "
                           "Ori_IdMunicipio, Ori_Certificado, Ori_Ciclo, Des_Rubro, "
                           "Des_Establecimiento, Des_IdDistrital, Des_IdProvincia, "
                           "Des_IdMunicipio, Des_Certificado, Des_Ciclo, Grupo_1M, "
                           "Medio_Transporte, Medio_Conductor, Autoriza_Ruta, Autoriza_DadoEn, "
                           "Autoriza_Fecha, Autoriza_Funcionario) SELECT 3000000 + i, 'BOV', 'S', "
                           "'Predio', 'E', 'LPZ', '01', '01', CASE WHEN i % 2 = 0 THEN %1 END, "
                           "'%2', 'Predio', 'F', 'LPZ', '01', '01', CASE WHEN i % 2 = 1 THEN %1 "
                           "END, '%2', 1, 'Tren', 'C', 'R', 'D', '2026-06-01 00:00:00.000', 'op' "
                           "FROM n")
                .arg(certificado, ciclo)
                .toUtf8();
        if (sqlite3_exec(bd, nombrado.constData(), nullptr, nullptr, &error) != SQLITE_OK)
            std::printf("error: %s\n", error);
        // A premises (certificate 8888 of cycle 25) named by 200 bovine guides over a year:
        // 100 taking animals out, 100 bringing them in, for its movement history.
        const QByteArray doscientas =
            QByteArray("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i "
                       "< 200) INSERT INTO Guias (NroGuia, Especie, SolicitanteNombre, "
                       "Ori_Rubro, Ori_Establecimiento, Ori_IdDistrital, Ori_IdProvincia, "
                       "Ori_IdMunicipio, Ori_Certificado, Ori_Ciclo, Des_Rubro, "
                       "Des_Establecimiento, Des_IdDistrital, Des_IdProvincia, "
                       "Des_IdMunicipio, Des_Certificado, Des_Ciclo, Grupo_0M, Grupo_0H, "
                       "Grupo_1M, Grupo_1H, Grupo_2M, Grupo_2H, Grupo_3M, Grupo_3H, Grupo_4M, "
                       "Grupo_4H, Medio_Transporte, Medio_Conductor, Autoriza_Ruta, "
                       "Autoriza_DadoEn, Autoriza_Fecha, Autoriza_Funcionario) SELECT 4000000 + "
                       "i, 'BOV', 'S', 'Predio', 'LA HISTORIA', 'SCZ', '01', '01', CASE WHEN i % "
                       "2 = 0 THEN 8888 END, '25', 'Predio', 'VECINO', 'SCZ', '02', '01', CASE "
                       "WHEN i % 2 = 1 THEN 8888 END, '25', 0, 0, 1, 2, 0, 0, 0, 0, 0, 0, 'Tren', "
                       "'C', 'R', 'D', strftime('%Y-%m-%d 00:00:00.000', date('now', '-' || "
                       "(i * 365 / 200) || ' days')), 'op' FROM n; ANALYZE;");
        // Dates go back i * 365 / 200 days in integer arithmetic: i = 1 gives 1 day and i = 200
        // gives 365. The trailing ANALYZE refreshes statistics after every insert, so the plans
        // printed next reflect all the rows.
        if (sqlite3_exec(bd, doscientas.constData(), nullptr, nullptr, &error) != SQLITE_OK)
            std::printf("error: %s\n", error);
        // The plans of the reports' statements: the guides issued by origin and by destination
        // in both variants, and the movement history.
        for (const QStringList& l :
             {LineasGuiasEmitidas(VarianteGuias::Grupos, true),
              LineasGuiasEmitidas(VarianteGuias::Grupos, false),
              LineasGuiasEmitidas(VarianteGuias::Categorias, true),
              LineasHistorial(QStringLiteral("8888"), QStringLiteral("25"))}) {
            // Translated by DialectoSqlite::Traduce, the same translation TiempoSqlite3 applies,
            // so the plan shown is the plan the tool runs.
            const QByteArray plan =
                ("EXPLAIN QUERY PLAN " + DialectoSqlite::Traduce(l.join(QLatin1Char('\n'))))
                    .toUtf8();
            // Parameters are left unbound; in SQLite an unbound parameter is NULL, and EXPLAIN
            // QUERY PLAN still reports the plan.
            sqlite3_prepare_v2(bd, plan.constData(), -1, &st, nullptr);
            std::printf("plan de %s\n", qPrintable(l.mid(l.size() - 3).join(QLatin1Char(' '))));
            // Column 3 of an EXPLAIN QUERY PLAN row is its detail text.
            while (sqlite3_step(st) == SQLITE_ROW)
                std::printf("  %s\n", sqlite3_column_text(st, 3));
            sqlite3_finalize(st);
        }
        // The plans of the three stock statements.
        for (const QStringList& l :
             {LineasVacunados(false), LineasMovidos(true), LineasMovidos(false)}) {
            const QByteArray plan =
                ("EXPLAIN QUERY PLAN " + DialectoSqlite::Traduce(l.join(QLatin1Char('\n'))))
                    .toUtf8();
            sqlite3_prepare_v2(bd, plan.constData(), -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW)
                std::printf("plan: %s\n", sqlite3_column_text(st, 3));
            sqlite3_finalize(st);
        }
    }
    // The benchmark's own handle is closed before the program's session opens the same file.
    sqlite3_close(bd);
    std::printf("%d guías de SCZ creadas en %.1f s\n", guias, reloj.nsecsElapsed() / 1e9);

    // Writes the INI into the temporary folder and makes it the working folder. The returned
    // module keeps the session alive until main returns.
    auto modulo = AbreSesionBench(carpeta.path(), "supervisor", "supervisor2026");

    TfMueveC consola;
    consola.show();
    consola.cUsuarios->setChecked(false);
    // Each run beside the same statement, with the same dates, through the sqlite3 tool. The
    // first one-month run is the session's first.
    auto corrida = [&](int dias, const char* que) {
        // Both ends are relative to today: dias = 30 spans from 30 days ago to today.
        consola.deDesde->setDate(QDate::currentDate().addDays(-dias));
        consola.deHasta->setDate(QDate::currentDate());
        auto fecha = [](const QDate& d) {
            // Midnight of the day, with milliseconds, the text form given to the tool's :Inic and
            // :Fina parameters.
            return d.startOfDay().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        };
        // The tool is timed before the console runs, so the console's first run stays the
        // session's first. A failure returns -1, and ImprimeComparacion then prints a ratio of 0.
        const double sSqlite =
            TiempoSqlite3(ruta, LineasConsultaGuias(consola.Filtros()).join(QLatin1Char('\n')),
                          {{QStringLiteral("Inic"), fecha(consola.deDesde->date())},
                           {QStringLiteral("Fina"), fecha(consola.deHasta->date())}});
        QElapsedTimer r;
        r.start();
        // sLista covers building the list and totals. Painting only happens in the processEvents
        // below, so s - sLista is the painting time.
        consola.ArmaConsultaGuias();
        const double sLista = r.nsecsElapsed() / 1e9;
        QCoreApplication::processEvents();
        const double s = r.nsecsElapsed() / 1e9;
        std::printf("lista y totales %.2f s, pintado %.2f s\n", sLista, s - sLista);
        rusage uso{};
        getrusage(RUSAGE_SELF, &uso);
        // ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives megabytes; it is the
        // process's peak so far, not the run's own.
        std::printf("%d guías (memoria pico %.0f MB)\n", consola.dbGrid1->Modelo().Filas(),
                    double(uso.ru_maxrss) / 1024.0);
        // The program's side is list, totals and painting together.
        ImprimeComparacion(que, s, sSqlite);
    };
    corrida(30, "un mes, primera corrida (lista, grilla y totales)");
    corrida(30, "un mes, segunda corrida");
    // 740 days reaches past the two years of filled guides.
    corrida(740, "dos años");

    // The stock dialog's computation for that certificate, and the whole save of a new guide.
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        QElapsedTimer r;
        r.start();
        // A fresh dialog each round, keyed by "Predio", the certificate, the cycle and BOV, so
        // round one shows the first cost and later rounds the repeated one. The timing includes
        // construction.
        TfTotalBov existencias(
            {QStringLiteral("Predio"), {certificado, ciclo, QStringLiteral("BOV"), {}}});
        existencias.FormActivate();
        std::printf("existencias del certificado %s (50 guías): %.1f ms, %s animales (objetivo "
                    "50 ms)\n",
                    qPrintable(certificado), r.nsecsElapsed() / 1e6,
                    qPrintable(existencias.Celda(TfTotalBov::Existentes, 8)->text()));
    }
    {
        // The same data is saved all 20 times; only the number assigned changes, and g.nroGuia is
        // printed afterwards as the last one.
        DatosGuia g;
        g.especie = QStringLiteral("BOV");
        g.solicitanteNombre = QStringLiteral("SOLICITANTE");
        g.oriRubro = g.desRubro = QStringLiteral("Feria");
        g.oriEstablecimiento = g.desEstablecimiento = QStringLiteral("FERIA");
        g.oriIdDistrital = g.desIdDistrital = QStringLiteral("SCZ");
        g.oriIdProvincia = g.desIdProvincia = QStringLiteral("01");
        g.oriIdMunicipio = g.desIdMunicipio = QStringLiteral("01");
        g.cantidadesGrupo[2] = 3;
        g.medioTransporte = QStringLiteral("Tren");
        g.medioConductor = g.autorizaRuta = g.autorizaDadoEn = QStringLiteral("X");
        g.autorizaFecha = QDate::currentDate();
        g.funcionario = QStringLiteral("supervisor");
        // Mean and worst over n saves: for example, a total of 300 ms over 20 saves prints a mean
        // of 15 ms.
        double peor = 0, suma = 0;
        const int n = 20;
        for (int vuelta = 0; vuelta < n; ++vuelta) {
            QElapsedTimer r;
            r.start();
            // A failed save is reported but still timed and counted in the mean and the worst.
            if (!GuardarGuia(FormaGuia::Bovina, true, g, QStringLiteral("SCZ"), nullptr))
                std::printf("la guía no se guardó\n");
            const double ms = r.nsecsElapsed() / 1e6;
            suma += ms;
            peor = std::max(peor, ms);
        }
        std::printf("guardar una guía nueva (número + inserción), %d veces: media %.1f ms, peor "
                    "%.1f ms (objetivo 20 ms); última %d\n",
                    n, suma / n, peor, g.nroGuia);
    }

    // The reports on the same guides: issued by the district over two years (one of its
    // statements also beside the sqlite3 tool), and the movement history of a premises named by
    // 200 of them.
    {
        // The same two-year window as the console's longest run.
        const QDate desde = QDate::currentDate().addDays(-740), hasta = QDate::currentDate();
        auto fecha = [](const QDate& d) {
            return d.startOfDay().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        };
        // LaDis, FecD and FecH are set as the tool's named parameters, with the same date text the
        // console run uses.
        const double sSqlite = TiempoSqlite3(
            ruta, LineasGuiasEmitidas(VarianteGuias::Grupos, false).join(QLatin1Char('\n')),
            {{QStringLiteral("LaDis"), QStringLiteral("SCZ")},
             {QStringLiteral("FecD"), fecha(desde)},
             {QStringLiteral("FecH"), fecha(hasta)}});
        QElapsedTimer r;
        r.start();
        // Only the time is kept; the rows read are discarded.
        LeeGuiasEmitidas(VarianteGuias::Grupos, false, QStringLiteral("SCZ"), desde, hasta);
        ImprimeComparacion("guías emitidas por destino, grupos, dos años", r.nsecsElapsed() / 1e9,
                           sSqlite);
    }
    // Two rounds, so the second shows the cost with the file already read once.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        QElapsedTimer r;
        r.start();
        // Only the district and the start date are set, 740 days back; the end date stays at the
        // form's own value.
        TfGuias21 reporte;
        reporte.cbJD->setCurrentText(QStringLiteral("SCZ"));
        reporte.deDesde->setDate(QDate::currentDate().addDays(-740));
        const Informe informe = reporte.Reporte();
        std::printf("reporte de guías emitidas, SCZ, dos años: %.2f s, total de origen %s "
                    "(objetivo 2 s)\n",
                    r.nsecsElapsed() / 1e9,
                    qPrintable(informe.Etiqueta(QStringLiteral("qrlTot09")).texto));
        // Restarted so that sLectura is the history read alone. The final elapsed time also covers
        // building the report and writing the PDF.
        r.restart();
        // Certificate 8888 of cycle 25 is named by the 200 guides inserted above.
        const auto filas = LeeHistorial(QStringLiteral("8888"), QStringLiteral("25"));
        const double sLectura = r.nsecsElapsed() / 1e9;
        const Informe historial =
            InformeHistorial({QStringLiteral("LA HISTORIA"), QStringLiteral("SCZ - Warnes"),
                              QStringLiteral("ROCA"), QStringLiteral("25")},
                             filas, QStringLiteral("S"), QDate::currentDate());
        historial.GuardaPdf(QDir(carpeta.path()).filePath(QStringLiteral("historial.pdf")));
        std::printf("historial del certificado 8888, ciclo 25: %zu guías leídas en %.3f s, con el "
                    "informe en PDF %.3f s (objetivo 0,3 s)\n",
                    filas.size(), sLectura, r.nsecsElapsed() / 1e9);
    }

    // The edit form on the console's first guide, read, filled and shown.
    consola.dbGrid1->IrAPrimera();
    // Each round reads the guide at the console's current row, which IrAPrimera set to the first
    // one.
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        QElapsedTimer r;
        r.start();
        DatosGuia guia;
        LeeGuia(consola.Actual(QStringLiteral("NroGuia")).toInt(),
                consola.Actual(QStringLiteral("Ori_IdDistrital")).toString(), guia);
        // Parented to the console but destroyed at the end of each round, so every round builds
        // the form anew.
        TfMueveA forma(&consola);
        forma.AbreEdicion(guia);
        forma.show();
        // Lets the show be painted, so the painting counts in the time.
        QCoreApplication::processEvents();
        std::printf("formulario de edición de la guía %d abierto y mostrado: %.0f ms (objetivo "
                    "200 ms)\n",
                    guia.nroGuia, r.nsecsElapsed() / 1e6);
    }

    // Reads each field from the console's current row, still the first guide.
    ValorGuia v = [&](const QString& campo) { return consola.Actual(campo); };
    const QString pdf = QDir(carpeta.path()).filePath(QStringLiteral("guia.pdf"));
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        QElapsedTimer r;
        r.start();
        TfGuiaR a4;
        // LeeVacunaOrigen(v) runs inside the timing in every round.
        LlenaGuia(a4, false, v, LeeVacunaOrigen(v));
        // Each round overwrites the same PDF file.
        a4.GuardaPdf(pdf);
        std::printf("impresión de una guía a PDF: %.0f ms\n", r.nsecsElapsed() / 1e6);
    }
    return 0;
}
