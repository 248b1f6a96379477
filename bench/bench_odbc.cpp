// What the ODBC layer costs per row: the one-month guide console of a department with
// 1,000,000 guides over two years, run on the embedded file and then through QODBC,
// unixODBC and FreeTDS to the TDS test server serving the same file, in rows per second.
// The test server runs the statement on the same embedded database, so the difference is the
// wire (encoding, packets, the driver's decoding and Qt's value objects), not the database.
#include "ApoyoBench.h"
#include "BaseBench.h"
#include "apoyo/ServidorTds.h"
#include "app/Aplicacion.h"
#include "common/Editores.h"
#include "common/Grilla.h"
#include "db/Consulta.h"
#include "guides/ConsultaGuias.h"
#include "guides/TfMueveC.h"
#include "sesion/TdmDatos.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

struct Tiempos {
    double primeras = 1e9, completa = 1e9, entera = 1e9;
    int filas = 0;
};

// The console over `dias` days, `vueltas` times, the best of each: the first rows shown and
// the last row read as the console reads now, and the list read whole before it is shown, as
// the console read it before. Each way has a console of its own, so that neither reads into
// memory the other has already mapped.
Tiempos Corre(int dias, int vueltas) {
    TfMueveC consola, otra;
    for (TfMueveC* c : {&consola, &otra}) {
        c->show();
        c->cUsuarios->setChecked(false);
        c->deDesde->setDate(QDate::currentDate().addDays(-dias));
        c->deHasta->setDate(QDate::currentDate());
    }
    Tiempos t;
    for (int vuelta = 0; vuelta < vueltas; ++vuelta) {
        LecturaEnCurso& lectura = consola.dbGrid1->Lectura();
        consola.ArmaConsultaGuias();
        QCoreApplication::processEvents();
        // BENCH_CAPTURA=FILE.png: the console as it looks while a long list is still read.
        if (const QString captura = qEnvironmentVariable("BENCH_CAPTURA");
            !captura.isEmpty() && lectura.EnCurso() && vuelta == 0) {
            consola.resize(1366, 700);
            for (int i = 0; i < 20 && lectura.EnCurso(); ++i)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            consola.grab().save(captura);
        }
        while (lectura.EnCurso())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        t.primeras = std::min(t.primeras, lectura.MsPrimeras() / 1e3);
        t.completa = std::min(t.completa, lectura.MsCompleta() / 1e3);
        t.filas = consola.dbGrid1->Modelo().Filas();

        Consulta q;
        q.FijaSql(LineasConsultaGuias(consola.Filtros()));
        q.FechaHora(QStringLiteral("Inic"), QDateTime(consola.deDesde->date(), QTime(0, 0)));
        q.FechaHora(QStringLiteral("Fina"), QDateTime(consola.deHasta->date(), QTime(0, 0)));
        QElapsedTimer r;
        r.start();
        otra.dbGrid1->Modelo().Lee(q, ColumnasGuias());
        QCoreApplication::processEvents();
        t.entera = std::min(t.entera, r.nsecsElapsed() / 1e9);
    }
    return t;
}

Tiempos Informa(const char* que, int dias, int vueltas) {
    const Tiempos t = Corre(dias, vueltas);
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    std::printf("%s, %d días: %d guías; primeras filas %.3f s, completa %.2f s (%.0f filas/s); "
                "leída entera antes de mostrarla %.2f s (memoria pico %.0f MB)\n",
                que, dias, t.filas, t.primeras, t.completa, t.filas / t.completa, t.entera,
                double(uso.ru_maxrss) / 1024.0);
    return t;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Aplicacion app(argc, argv);
    const int guias = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
    QTemporaryDir carpeta;
    const QString ruta = QDir(carpeta.path()).filePath(QStringLiteral("Moravel.db"));
    sqlite3* bd = CreaBaseBench(ruta, 600);
    LlenaGuias(bd, guias);
    sqlite3_close(bd);
    std::printf("%d guías de SCZ en dos años\n", guias);
    Tiempos embebido;
    {
        auto modulo = AbreSesionBench(carpeta.path(), "supervisor", "supervisor2026");
        embebido = Informa("archivo embebido", 30, 3);
        Informa("archivo embebido", 730, 1);
    }
    {
        ServidorTds servidor(carpeta.path());
        auto modulo = AbreSesionBench(
            carpeta.path(), "supervisor", "supervisor2026",
            EncryptIP(QStringLiteral("127.0.0.1,%1").arg(servidor.Puerto())).toLatin1());
        const double antes = servidor.SegundosCpu();
        const Tiempos odbc = Informa("ODBC y FreeTDS al servidor de prueba", 30, 3);
        // The server answers on its own core: its time per run (a streamed read and a whole
        // one), beside the client's.
        std::printf("servidor de prueba: %.2f s de procesador por vuelta\n",
                    (servidor.SegundosCpu() - antes) / 6);
        std::printf("un mes por SQL Server frente al archivo: %.2fx\n",
                    odbc.completa / embebido.completa);
        Informa("ODBC y FreeTDS al servidor de prueba", 730, 1);
    }
    return 0;
}
