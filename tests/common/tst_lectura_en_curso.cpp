// A console's list read while it is shown: the first rows at once and the rest between
// events, with no row lost or shown twice (against a whole read, also when sorted half-way),
// a new run cancelling the read in progress, another statement reading it to its end first,
// and a read broken half-way leaving an empty list and a Spanish message. On both backends.
#include "apoyo/BaseDePrueba.h"
#include "apoyo/Grabadora.h"
#include "apoyo/Principal.h"
#include "apoyo/ServidorTds.h"
#include "common/LecturaEnCurso.h"
#include "common/ModeloGrilla.h"
#include "db/Consulta.h"
#include "db/Errores.h"
#include "sesion/TdmDatos.h"

#include <QSet>
#include <QTest>

namespace {

constexpr int kPreguntas = 6000;

// The forum's questions with texts that sort otherwise than their numbers.
void LlenaForo(BaseDePrueba& base) {
    base.Sql(QStringLiteral(
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                 "INSERT INTO Foros SELECT i, 'Pregunta ' || ((i * 7919) % 1000), "
                 "CASE WHEN i % 5 = 0 THEN NULL ELSE 'r' || i END, 'T', NULL, 'ana', "
                 "'2026-01-01 00:00:00.000', NULL, NULL FROM n"),
             {kPreguntas});
}

Consulta Lista(const QString& donde = {}) {
    return Consulta({QStringLiteral("SELECT IdPregunta, Pregunta, Respuesta, FechaPregunta"),
                     QStringLiteral("FROM Foros") + donde,
                     QStringLiteral("ORDER BY IdPregunta DESC")});
}

// Waits for the read to end, serving events as the window would.
bool Espera(const LecturaEnCurso& lectura) {
    for (int i = 0; i < 3000 && lectura.EnCurso(); ++i)
        QTest::qWait(5);
    return !lectura.EnCurso();
}

} // namespace

class TstLecturaEnCurso : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        base_ = std::make_unique<BaseDePrueba>();
        base_->Login(QStringLiteral("ana"), QStringLiteral("x"), QStringLiteral("SCZ"));
        LlenaForo(*base_);
        datos_ = std::make_unique<TdmDatos>();
        base_->AbreSesion(QStringLiteral("ana"), QStringLiteral("x"));
    }
    void cleanup() {
        datos_.reset();
        base_.reset();
    }

    // Sorted by the question's text while rows still arrive, the completed list holds every
    // row once, in the order of a whole read sorted the same way, cell by cell.
    void comoLeidaEntera() {
        ModeloGrilla partes, entera;
        LecturaEnCurso lectura;
        int terminadas = 0;
        Consulta q = Lista();
        lectura.Inicia(q, partes, {}, [&] { ++terminadas; });
        QVERIFY(lectura.EnCurso());
        QVERIFY(partes.Activo());
        QVERIFY(partes.Filas() >= LecturaEnCurso::kPrimeras);
        QVERIFY(partes.Filas() < kPreguntas);
        QCOMPARE(partes.Valor(partes.FilaOrigen(0), QStringLiteral("IdPregunta")).toInt(),
                 kPreguntas);
        partes.OrdenaPorClic(1);
        QVERIFY(Espera(lectura));
        QCOMPARE(terminadas, 1);

        Consulta qe = Lista();
        qe.AbreEn(entera);
        entera.OrdenaPorClic(1);
        QCOMPARE(partes.Filas(), kPreguntas);
        QCOMPARE(entera.Filas(), kPreguntas);
        QSet<int> vistas;
        for (int f = 0; f < kPreguntas; ++f) {
            vistas.insert(partes.Valor(partes.FilaOrigen(f), 0).toInt());
            for (int c = 0; c < 4; ++c)
                QCOMPARE(partes.Valor(partes.FilaOrigen(f), c),
                         entera.Valor(entera.FilaOrigen(f), c));
        }
        QCOMPARE(vistas.size(), kPreguntas);
    }

    // "Buscar" again: the read in progress is dropped (its end never announced) and the new
    // list is read whole; the connection answers the next statement.
    void otraBusquedaLaCancela() {
        ModeloGrilla modelo;
        LecturaEnCurso lectura;
        QStringList fines;
        Consulta q = Lista();
        lectura.Inicia(q, modelo, {}, [&] { fines << QStringLiteral("primera"); });
        QVERIFY(lectura.EnCurso());
        Consulta q2 = Lista(QStringLiteral(" WHERE IdPregunta <= 10"));
        try {
            lectura.Inicia(q2, modelo, {}, [&] { fines << QStringLiteral("segunda"); });
        } catch (const ErrorTarvelion& e) {
            QFAIL(qPrintable(e.Texto()));
        }
        QVERIFY(Espera(lectura));
        QTest::qWait(20);
        QCOMPARE(fines, QStringList{QStringLiteral("segunda")});
        QCOMPARE(modelo.Filas(), 10);
        Consulta cuenta({QStringLiteral("SELECT COUNT(*) AS n FROM Foros")});
        cuenta.Abre();
        QCOMPARE(cuenta.EnteroCampo(QStringLiteral("n")), kPreguntas);
    }

    // Another statement on the connection while the list is read: the list is read to its end
    // first, its end announced, and the statement then runs.
    void otraSentenciaLaTermina() {
        ModeloGrilla modelo;
        LecturaEnCurso lectura;
        int terminadas = 0;
        Consulta q = Lista();
        lectura.Inicia(q, modelo, {}, [&] { ++terminadas; });
        QVERIFY(lectura.EnCurso());
        Consulta cuenta({QStringLiteral("SELECT COUNT(*) AS n FROM Foros")});
        cuenta.Abre();
        QVERIFY(!lectura.EnCurso());
        QCOMPARE(terminadas, 1);
        QCOMPARE(modelo.Filas(), kPreguntas);
        QCOMPARE(cuenta.EnteroCampo(QStringLiteral("n")), kPreguntas);
    }

    // The server's connection drops half-way through the rows: no half list is left, the
    // message says why, and the owner hears the end.
    void cortadaAMitad() {
        if (!BaseDePrueba::PorOdbc())
            QSKIP("the file cannot be cut half-way through a read");
        GrabadoraInstalada grabadora;
        base_->Tds()->FijaFalla({QStringLiteral("FROM Foros"), 0, 4000});
        ModeloGrilla modelo;
        LecturaEnCurso lectura;
        int terminadas = 0;
        Consulta q = Lista();
        lectura.Inicia(q, modelo, {}, [&] { ++terminadas; });
        QVERIFY(Espera(lectura));
        QCOMPARE(terminadas, 1);
        QCOMPARE(modelo.Filas(), 0);
        QCOMPARE(grabadora->cajas.size(), 1);
        QVERIFY2(grabadora->cajas[0].texto.startsWith(
                     QString::fromUtf8("Se perdió o no se pudo establecer la conexión")),
                 qPrintable(grabadora->cajas[0].texto));
    }

private:
    std::unique_ptr<BaseDePrueba> base_;
    std::unique_ptr<TdmDatos> datos_;
};

TARVELION_PRUEBA_MAIN(TstLecturaEnCurso)
#include "tst_lectura_en_curso.moc"
