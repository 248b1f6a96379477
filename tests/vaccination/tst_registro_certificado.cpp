// The certificate record: the four save statements as the registry writes them, and every
// field of both tables going to its own column and coming back from the console's row.
#include "apoyo/BaseDePrueba.h"
#include "db/Consulta.h"
#include "sesion/TdmDatos.h"
#include "vaccination/ConsolaDeCertificados.h"
#include "vaccination/RegistroCertificado.h"

#include <QFile>
#include <QTest>

namespace {

// A console whose current row is the first row of a table, read through the session.
class ConsolaDeTabla : public ConsolaDeCertificados {
public:
    explicit ConsolaDeTabla(const QString& tabla) : q_({QStringLiteral("SELECT * FROM ") + tabla}) {
        q_.Abre();
    }
    QVariant Actual(const QString& campo) const override { return q_.Campo(campo); }
    void ArmaConsultaVacunas() override {}
    bool Localiza(const QString&, int) override { return false; }

private:
    Consulta q_;
};

QDateTime Dia(int y, int m, int d) {
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

// Every field a value of its own, so a field written to a neighbour's column shows.
DatosCertificado Vigente() {
    DatosCertificado c;
    c.ciclo = QStringLiteral("24");
    c.numero = 1201;
    c.predio = QString::fromUtf8("LA CAÑADA");
    c.codigo = QStringLiteral("UP-77");
    c.distrital = QStringLiteral("SCZ");
    c.provincia = QStringLiteral("02");
    c.municipio = QStringLiteral("01");
    c.localidad = QStringLiteral("WARNES");
    c.proveedor = QStringLiteral("PROVEEDOR");
    c.dosis = 150;
    c.laboratorio = QStringLiteral("LAB");
    c.serie = QStringLiteral("S1");
    c.partida = QStringLiteral("P2");
    c.procedencia = QStringLiteral("ARG");
    c.expiracion = QStringLiteral("12/2027");
    c.fechaCompra = QDateTime(); // no purchase date: NULL
    c.compradorNombre = QStringLiteral("COMPRADOR");
    c.compradorDireccion = QStringLiteral("CALLE 1");
    c.fechaVacuna = Dia(2026, 3, 2);
    c.fechaCertifica = Dia(2026, 3, 3);
    c.tipoCiclo = true;
    c.fiscalizada = true;
    c.responsable = QStringLiteral("DRA. VACA");
    c.actaVacunacion = QStringLiteral("AV-9");
    // The first group empty (NULL), the second 0, then every value apart.
    for (size_t i = 1; i < 8; ++i) {
        c.bovinos[i] = int(i == 1 ? 0 : 10 + i);
        c.bubalinos[i] = int(20 + i);
    }
    c.carnet = QStringLiteral("4455");
    c.paterno = QString::fromUtf8("PEÑA");
    c.materno = QStringLiteral("ROCA");
    c.nombres = QStringLiteral("LUIS");
    c.responsableUnidad = QStringLiteral("ANA");
    c.registroPor = QStringLiteral("operador");
    c.registroFecha = Dia(2026, 3, 5);
    return c;
}

DatosCertificadoLegado Legado() {
    DatosCertificadoLegado c;
    c.ciclo = QStringLiteral("12");
    c.numero = 777;
    c.predio = QStringLiteral("EL PAICHANE");
    c.catastro = QStringLiteral("CAT-1");
    c.distrital = QStringLiteral("BEN");
    c.provincia = QStringLiteral("01");
    c.municipio = QStringLiteral("01");
    c.localidad = QStringLiteral("TRINIDAD");
    c.latitud = QStringLiteral("-14.76342");
    c.longitud = QStringLiteral("-64.90213");
    c.proveedor = QStringLiteral("AAA");
    c.vacunador = QStringLiteral("222");
    c.dosis = 42;
    c.laboratorio = QStringLiteral("LAB");
    c.serie = QStringLiteral("S1");
    c.partida = QStringLiteral("P2");
    c.procedencia = QStringLiteral("ARG");
    c.expiracion = QStringLiteral("12/2019");
    c.fechaVacuna = Dia(2019, 5, 1);
    c.fechaCertifica = Dia(2019, 5, 3);
    for (size_t i = 0; i < 8; ++i)
        c.animales[i] = int(i + 1);
    c.carnet = QStringLiteral("4455");
    c.paterno = QString::fromUtf8("PEÑA");
    c.materno = QString();
    c.nombres = QStringLiteral("LUIS");
    return c;
}

} // namespace

class TstRegistroCertificado : public QObject {
    Q_OBJECT
    BaseDePrueba* base_ = nullptr;
    TdmDatos* datos_ = nullptr;

private Q_SLOTS:
    void init() {
        base_ = new BaseDePrueba;
        base_->Login(QStringLiteral("operador"), QStringLiteral("x"), QStringLiteral("SCZ"),
                     {QStringLiteral("PSi_Ciclos_Escribe")});
        datos_ = new TdmDatos;
        base_->AbreSesion(QStringLiteral("operador"), QStringLiteral("x"));
    }
    void cleanup() {
        delete datos_;
        delete base_;
    }

    // The insert and the update of each table go out exactly as the registry writes them.
    void sentenciasComoEstanEscritas() {
        QFile archivo(QFINDTESTDATA("sentencias_certificado.sql"));
        QVERIFY(archivo.open(QIODevice::ReadOnly));
        const QStringList esperadas = QString::fromUtf8(archivo.readAll())
                                          .chopped(1)
                                          .split(QStringLiteral("\n-- siguiente\n"));
        QCOMPARE(esperadas.size(), 4);
        const QStringList enviadas{TextoInsercion(TablaCertificado::Ciclos),
                                   TextoInsercion(TablaCertificado::Vacunaciones),
                                   TextoEdicion(TablaCertificado::Ciclos),
                                   TextoEdicion(TablaCertificado::Vacunaciones)};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(enviadas[i], esperadas[i]);
    }

    // A current certificate comes back from its row as it went in: NULL counts and dates
    // stay NULL, a 0 stays 0; an edit under the old key moves it to the new one.
    void vigenteIdaYVuelta() {
        DatosCertificado c = Vigente();
        InsertaCertificado(c);
        QVERIFY(CertificadoDeConsola(ConsolaDeTabla(QStringLiteral("Ciclos"))) == c);
        QCOMPARE(base_
                     ->Valor(QStringLiteral("SELECT COUNT(*) FROM Ciclos WHERE BOV_Grupo_1M IS "
                                            "NULL AND BOV_Grupo_1H = 0 AND Dosis_FechaCompra IS "
                                            "NULL AND Registro_Sincronizado = 0"))
                     .toInt(),
                 1);

        const ClaveCertificado anterior{c.ciclo, c.numero};
        c.ciclo = QStringLiteral("25");
        c.numero = 1;
        c.bubalinos[7] = std::nullopt;
        c.fechaCompra = Dia(2026, 3, 9);
        EditaCertificado(c, anterior);
        QVERIFY(CertificadoDeConsola(ConsolaDeTabla(QStringLiteral("Ciclos"))) == c);
        QCOMPARE(base_->Valor(QStringLiteral("SELECT COUNT(*) FROM Ciclos")).toInt(), 1);
    }

    // A legacy certificate (cycle 12) the same way; its empty counts and dose are written 0,
    // and the server stamps who changed it.
    void legadoIdaYVuelta() {
        DatosCertificadoLegado c = Legado();
        InsertaCertificado(c);
        QVERIFY(CertificadoLegadoDeConsola(ConsolaDeTabla(QStringLiteral("Vacunaciones"))) == c);
        QVERIFY(base_->Valor(QStringLiteral("SELECT IdPadron FROM Vacunaciones")).isNull());

        const ClaveCertificado anterior{c.ciclo, c.numero};
        c.numero = 778;
        c.dosis = std::nullopt;
        c.animales[0] = std::nullopt;
        EditaCertificado(c, anterior);
        DatosCertificadoLegado esperado = c;
        esperado.dosis = 0;
        esperado.animales[0] = 0;
        QVERIFY(CertificadoLegadoDeConsola(ConsolaDeTabla(QStringLiteral("Vacunaciones"))) ==
                esperado);
        QCOMPARE(base_->Valor(QStringLiteral("SELECT ModificadoPor FROM Vacunaciones")).toString(),
                 QStringLiteral("operador"));
    }
};

QTEST_MAIN(TstRegistroCertificado)
#include "tst_registro_certificado.moc"
