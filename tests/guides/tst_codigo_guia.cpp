// The signed code of a printed guide: its text's round trip, what an alteration or a foreign
// key does, the registry's guide changed, deleted or unknown, the code printed on both
// stationery models and read back from the PDF's picture by zbarimg, the check window and the
// admin tool.
#include "apoyo/BaseDePrueba.h"
#include "apoyo/Grabadora.h"
#include "common/Ed25519.h"
#include "common/ModeloGrilla.h"
#include "db/Consulta.h"
#include "guides/CodigoGuia.h"
#include "guides/ConsultaGuias.h"
#include "guides/ImpresionGuia.h"
#include "guides/RegistroGuia.h"
#include "guides/TfImprimir.h"
#include "guides/TfVerificaGuia.h"
#include "sesion/Globales.h"
#include "sesion/TdmDatos.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// The facts of guide SCZ-563 used by the code-only tests. The origin holds '|', '%' and Spanish
// letters to test escaping, and the total 113 equals the sum of grupos (18+20+10+18+8+10+13+16).
HechosGuia Hechos() {
    HechosGuia h;
    h.distrital = QStringLiteral("SCZ");
    h.nroGuia = 563;
    h.fecha = QDate(2026, 12, 12);
    h.especie = QStringLiteral("BOV");
    h.oriCertificado = QStringLiteral("1008");
    h.oriCiclo = QStringLiteral("25");
    h.oriPredio = QString::fromUtf8("LA CAÑADA | 100% ÑANDÚ");
    h.oriDistrital = QStringLiteral("SCZ");
    h.desPredio = QStringLiteral("FRIGORIFICO");
    h.desDistrital = QStringLiteral("BEN");
    h.total = 113;
    h.grupos = {0, 0, 18, 20, 10, 18, 8, 10, 13, 16};
    h.funcionario = QStringLiteral("operador");
    return h;
}

// A bovine guide numbered nro. Its group counts 3+4+2+1 give the total 10 that the verifications
// quote, and index 2 of cantidadesGrupo is the registry's Grupo_1M.
DatosGuia Guia(std::int32_t nro) {
    DatosGuia g;
    g.nroGuia = nro;
    g.especie = QStringLiteral("BOV");
    g.solicitanteNombre = QStringLiteral("JUAN PEREZ");
    g.oriRubro = QStringLiteral("Feria");
    g.oriCiclo = QStringLiteral("25");
    g.oriEstablecimiento = QString::fromUtf8("FERIA DE MONTERO ÑUFLO");
    g.oriIdDistrital = QStringLiteral("SCZ");
    g.oriIdProvincia = QStringLiteral("01");
    g.oriIdMunicipio = QStringLiteral("01");
    g.desRubro = QStringLiteral("Matadero");
    g.desEstablecimiento = QStringLiteral("FRIGORIFICO");
    g.desIdDistrital = QStringLiteral("SCZ");
    g.desIdProvincia = QStringLiteral("01");
    g.desIdMunicipio = QStringLiteral("02");
    g.cantidadesGrupo = {0, 0, 3, 4, 0, 2, 0, 0, 1, 0};
    g.medioTransporte = QString::fromUtf8("Camión");
    g.medioConductor = QStringLiteral("1234ABC");
    g.autorizaRuta = QStringLiteral("MONTERO - WARNES");
    g.autorizaDadoEn = QStringLiteral("Santa Cruz");
    // Dated today, the day FilaDeConsola gives the console query as both Inic and Fina.
    g.autorizaFecha = QDate::currentDate();
    g.funcionario = QStringLiteral("operador");
    g.objetivos = {false, false, false, false, false, true, false, false};
    return g;
}

// What a scanner reads off a PDF's first page: zbarimg on the page as a picture.
QString LeeQr(const QString& pdf, int* encontrados = nullptr) {
    // With -singlefile, pdftoppm writes its one page as the output root plus ".png". Passing the
    // PDF path as the root therefore gives this name.
    const QString png = pdf + QStringLiteral(".png");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("150"),
             QStringLiteral("-singlefile"), pdf, pdf});
    // On a conversion failure the returned text cannot equal any signed code, so the caller's
    // comparison fails.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("pdftoppm falló");
    // --raw prints each decoded symbol's data alone on a line, with QR decoding enabled.
    p.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"),
                                        QStringLiteral("-Sqrcode.enable"), png});
    p.waitForFinished(60000);
    // Empty lines are skipped, so the number of lines is the number of codes found, and an empty
    // return means none was found.
    const QStringList lineas =
        QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (encontrados)
        *encontrados = int(lineas.size());
    return lineas.value(0);
}

// The words of a PDF's page with their boxes in millimetres, from `pdftotext -bbox`.
QList<QRectF> Palabras(const QString& pdf) {
    QProcess p;
    // -bbox writes each word with its box in PDF points; "-" sends the result to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    static const QRegularExpression palabra(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\""));
    QList<QRectF> r;
    // Converts points to millimetres. 72 points make one inch, which is 25.4 mm, so a coordinate
    // of 144 becomes 50.8 mm.
    const double mm = 25.4 / 72.0;
    auto it = palabra.globalMatch(QString::fromUtf8(p.readAllStandardOutput()));
    while (it.hasNext()) {
        const auto m = it.next();
        // Each match gives two corners, (xMin, yMin) and (xMax, yMax), both converted to
        // millimetres.
        r << QRectF(QPointF(m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm),
                    QPointF(m.captured(3).toDouble() * mm, m.captured(4).toDouble() * mm));
    }
    return r;
}

// The exit code and the combined output of one run of the admin tool.
struct Admin {
    int codigo;
    QString salida;
};
Admin Verifica(const QStringList& argumentos) {
    QProcess p;
    // The tool's program path comes from the MORAVEL_ADMIN environment variable; the first
    // argument is always the verifica command.
    p.start(qEnvironmentVariable("MORAVEL_ADMIN"),
            QStringList{QStringLiteral("verifica")} + argumentos);
    p.waitForFinished(60000);
    // Standard output and standard error are joined, output first, so a message is found whichever
    // stream carries it.
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

} // namespace

// init builds a fresh base, session and office key pair before each test function and data row,
// and cleanup deletes them, so nothing one test writes reaches the next.
class TstCodigoGuia : public QObject {
    Q_OBJECT
    BaseDePrueba* base_ = nullptr;
    // Created in init after base_ and deleted in cleanup before it, the reverse of the creation
    // order.
    TdmDatos* datos_ = nullptr;
    // A new key pair for each test. Its private PEM signs the codes, and its public text is what
    // the tests give as trusted keys.
    Ed25519::Claves oficina_;

    // The workstation signs with `oficina_`, whose key file the INI names.
    void FijaClaveDelEquipo() {
        // Writes the private key into CarpetaSistema under the file name the INI line names. It
        // must run after init, and in codigoEnElPapel only after the keyless print.
        QFile pem(QDir(CarpetaSistema).filePath(QStringLiteral("firma_guias.pem")));
        QVERIFY(pem.open(QIODevice::WriteOnly));
        pem.write(oficina_.privadaPem);
        pem.close();
        QFile ini(ArchivoIni);
        QVERIFY(ini.open(QIODevice::Append));
        // Appended with CRLF line endings. Once this section names the key file, the print puts a
        // code on the sheet.
        ini.write("[IMPRESION]\r\nClaveFirma=firma_guias.pem\r\n");
    }

    // The console's row of a guide, as the console hands it to the print (null when the
    // console does not list it).
    std::unique_ptr<ModeloGrilla> consola_;
    // The model is a member because the returned lambda reads consola_ at each call. A later call
    // replaces the model, so an earlier row then reads the new model at the same index.
    ValorGuia FilaDeConsola(std::int32_t nro) {
        FiltrosGuias f;
        f.distritalOrigen = QStringLiteral("SCZ");
        Consulta q;
        q.FijaSql(LineasConsultaGuias(f));
        // Inic and Fina are both today at midnight; the guides these tests insert are dated today.
        q.FechaHora(QStringLiteral("Inic"), QDateTime(QDate::currentDate(), QTime(0, 0)));
        q.FechaHora(QStringLiteral("Fina"), QDateTime(QDate::currentDate(), QTime(0, 0)));
        consola_ = std::make_unique<ModeloGrilla>();
        consola_->Lee(q, ColumnasGuias());
        // A linear scan by NroGuia where the first match wins. An empty ValorGuia means the
        // console does not list the guide.
        for (int fila = 0; fila < consola_->Filas(); ++fila)
            if (consola_->Valor(fila, QStringLiteral("NroGuia")).toInt() == nro)
                return [this, fila](const QString& c) { return consola_->Valor(fila, c); };
        return {};
    }

    // Prints the guide to a PDF through the print command, on the chosen stationery.
    QString Imprime(const ValorGuia& fila, bool segunda, const QString& pdf) {
        // The recorder exists only for this print and receives the PDF path before ImprimeGuia
        // runs.
        GrabadoraInstalada grabadora;
        grabadora->archivos.enqueue(pdf);
        // Drives the print dialog: chooses the PDF file printer, turns off the preview, sets
        // cbUltimo2 for the second stationery model, and accepts with BitBtn1. The dynamic_cast to
        // a reference throws std::bad_cast if any other dialog appears.
        Ventanas::InstalaManejador([&](QDialog& d) {
            auto& imp = dynamic_cast<TfImprimir&>(d);
            imp.cbPrinters->setCurrentIndex(TfImprimir::IndiceArchivoPdf());
            imp.tipo->button(0)->click(); // a test print, not on a numbered form
            imp.cbPrevia->setChecked(false);
            imp.cbUltimo2->setChecked(segunda);
            imp.BitBtn1->click();
            return d.result();
        });
        ImprimeGuia(fila);
        // The handler is removed so later dialogs in the same test are not driven by this one.
        Ventanas::InstalaManejador({});
        // Returning the path lets a caller hand the print straight to LeeQr.
        return pdf;
    }

private Q_SLOTS:
    // A login with the guide-writing role in SCZ, the geography, then the session. AbreSesion
    // comes after TdmDatos exists.
    void init() {
        base_ = new BaseDePrueba;
        base_->Login(QStringLiteral("operador"), QStringLiteral("x"), QStringLiteral("SCZ"),
                     {QStringLiteral("PSi_GMA_Escribe")});
        base_->Geografia();
        datos_ = new TdmDatos;
        base_->AbreSesion(QStringLiteral("operador"), QStringLiteral("x"));
        // A fresh key pair; nothing of it is written to disk until FijaClaveDelEquipo runs.
        oficina_ = Ed25519::Genera();
    }
    void cleanup() {
        delete datos_;
        delete base_;
    }

    // The code is one line of printable ASCII that gives back every fact, separators and
    // Spanish letters in names included; the keys' list reads departments and bare keys.
    void idaYVuelta() {
        const QString codigo = CodigoFirmado(Hechos(), oficina_.privadaPem);
        // Each character must lie between space (0x20) and tilde (0x7E), so a scanner can hand the
        // code over as one typed line.
        for (const QChar c : codigo)
            QVERIFY2(c.unicode() >= 0x20 && c.unicode() < 0x7F, qPrintable(codigo));
        // Text fields are percent-escaped as UTF-8: 'Ñ' becomes %C3%91, '|' becomes %7C and '%'
        // becomes %25, so the '|' separators stay unambiguous. Empty fields leave nothing between
        // separators, and the text ends with a separator before the signature.
        QCOMPARE(TextoSinFirma(Hechos()),
                 QStringLiteral("MGV1|SCZ|563|20261212|BOV|1008|25|LA CA%C3%91ADA %7C 100%25 "
                                "%C3%91AND%C3%9A|SCZ|||FRIGORIFICO|BEN|113|"
                                "0.0.18.20.10.18.8.10.13.16|operador|"));
        QVERIFY(codigo.startsWith(TextoSinFirma(Hechos())));
        // The 64-byte signature in unpadded base64url: 512 bits at 6 bits per character is 85.3,
        // rounded up to 86 characters.
        QCOMPARE(codigo.size() - TextoSinFirma(Hechos()).size(), 86); // 64 bytes in base64url
        // Leading spaces and a trailing CRLF, as a scanner may add them, are tolerated. With no
        // registry (nullptr), the state is SinRegistro.
        const VerificacionGuia v =
            VerificaCodigo(QStringLiteral("  ") + codigo + QStringLiteral("\r\n"),
                           LeeClavesOficinas(QStringLiteral("SCZ:") + oficina_.publica), nullptr);
        QCOMPARE(int(v.estado), int(EstadoGuia::SinRegistro));
        QVERIFY(v.legible);
        QVERIFY(v.hechos == Hechos());
        QCOMPARE(v.oficina, QStringLiteral("SCZ"));
        // Entries are split at commas, semicolons and line breaks. The department prefix is
        // upper-cased, and an entry without a prefix gets an empty office.
        const QList<ClaveOficina> claves =
            LeeClavesOficinas(QStringLiteral("scz:AAA=, BBB=;\n CCC"));
        QCOMPARE(claves.size(), 3);
        QCOMPARE(claves[0].oficina, QStringLiteral("SCZ"));
        QCOMPARE(claves[0].publica, QStringLiteral("AAA="));
        QCOMPARE(claves[2].oficina, QString());
    }

    // Anything changed in the code, a key no office of the list has, or the key of another
    // department's office: not genuine, said so.
    void alteraciones_data() {
        // motivo is a word that the refusal's detail text must contain.
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("claves");
        QTest::addColumn<QString>("motivo");
        const Ed25519::Claves otra = Ed25519::Genera();
        const QString bueno = CodigoFirmado(Hechos(), oficina_.privadaPem);
        const QString mias = oficina_.publica;
        // Changing 113 to 118 or 563 to 564 keeps the code's form valid, so only the signature
        // check can catch the change.
        QTest::newRow("un dígito del total")
            << QString(bueno).replace(QStringLiteral("|113|"), QStringLiteral("|118|")) << mias
            << "alterados";
        QTest::newRow("el número de la guía")
            << QString(bueno).replace(QStringLiteral("|563|"), QStringLiteral("|564|")) << mias
            << "alterados";
        // The signature's last three characters are replaced.
        QTest::newRow("la firma") << bueno.left(bueno.size() - 3) + QStringLiteral("AAA") << mias
                                  << "alterados";
        // Half the code no longer has the expected form, so it is refused for its form.
        QTest::newRow("cortado") << bueno.left(bueno.size() / 2) << mias << "forma";
        // The untouched code is checked against a key that did not sign it.
        QTest::newRow("otra clave") << bueno << otra.publica << "alterados";
        // Validly signed by otra, whose key the list gives to BEN, while the code names SCZ. A
        // right signature from the wrong department's office is still not genuine.
        QTest::newRow("firmado por otra oficina")
            << CodigoFirmado(Hechos(), otra.privadaPem)
            << QStringLiteral("BEN:%1, SCZ:%2").arg(otra.publica, mias) << "otra distrital";
        // An empty key list leaves nothing to verify against.
        QTest::newRow("sin claves") << bueno << QString() << "ninguna clave";
        // %G3 is not a valid hex escape, so the text fails to decode.
        QTest::newRow("escape roto")
            << QString(bueno).replace(QStringLiteral("%C3%91"), QStringLiteral("%G3%91")) << mias
            << "forma";
    }
    void alteraciones() {
        QFETCH(QString, codigo);
        QFETCH(QString, claves);
        QFETCH(QString, motivo);
        // No registry is given, so the result rests on the code and the keys alone.
        const VerificacionGuia v = VerificaCodigo(codigo, LeeClavesOficinas(claves), nullptr);
        QCOMPARE(int(v.estado), int(EstadoGuia::NoAutentica));
        QVERIFY2(v.titulo.startsWith(QString::fromUtf8("NO ES UNA GUÍA AUTÉNTICA")),
                 qPrintable(v.titulo));
        QVERIFY2(v.detalle.contains(motivo), qPrintable(v.detalle));
    }

    // Against the registry: as printed, edited after printing (the changed facts listed),
    // deleted, and past the department's last guide.
    void contraElRegistro() {
        // Guide 7 is the one verified. Guide 8 makes it not the department's last, so number 9
        // below lies past the last.
        DatosGuia g = Guia(7);
        InsertaGuia(FormaGuia::Bovina, g);
        InsertaGuia(FormaGuia::Bovina, Guia(8));
        const QList<ClaveOficina> claves = LeeClavesOficinas(oficina_.publica);
        const ValorGuia fila = FilaDeConsola(7);
        QVERIFY(fila);
        // Signed from the console's row, the same facts a printed guide carries.
        const QString codigo = CodigoFirmado(HechosDeFila(fila), oficina_.privadaPem);
        Conexion* registro = &TdmDatos::Instancia()->MORAVEL();
        QCOMPARE(int(VerificaCodigo(codigo, claves, registro).estado), int(EstadoGuia::Vigente));

        // Group 1M goes from 3 to 5 and the destination changes, so the total becomes 12. The
        // differences must come in the order destination, total, group.
        g.cantidadesGrupo[2] = 5;
        g.desEstablecimiento = QStringLiteral("OTRO");
        EditaGuia(FormaGuia::Bovina, g, 7, QStringLiteral("SCZ"));
        VerificacionGuia v = VerificaCodigo(codigo, claves, registro);
        QCOMPARE(int(v.estado), int(EstadoGuia::Modificada));
        QCOMPARE(v.diferencias,
                 QStringList({QString::fromUtf8("Establecimiento de destino: impreso "
                                                "«FRIGORIFICO», en el registro «OTRO»"),
                              QString::fromUtf8("Total de animales: impreso «10», en el "
                                                "registro «12»"),
                              QString::fromUtf8("Grupo 1M: impreso «3», en el registro «5»")}));

        // Deleted straight in the table, so the code now refers to a guide the registry no longer
        // has.
        base_->Sql(QStringLiteral("DELETE FROM Guias WHERE NroGuia = 7"));
        QCOMPARE(int(VerificaCodigo(codigo, claves, registro).estado), int(EstadoGuia::Borrada));

        // The same facts with number 9, above the last guide 8, validly signed.
        HechosGuia futura = HechosDeFila(fila);
        futura.nroGuia = 9;
        v = VerificaCodigo(CodigoFirmado(futura, oficina_.privadaPem), claves, registro);
        QCOMPARE(int(v.estado), int(EstadoGuia::Desconocida));
        QVERIFY(v.titulo.contains(QStringLiteral("SCZ-9")));
    }

    // The code printed on each stationery model is read back from the PDF's picture by a
    // scanner program, stands clear of every printed word, and verifies; without a key the
    // sheet has no code.
    void codigoEnElPapel_data() {
        // segunda false prints on model 1 (A4), true on model 2 (letter).
        QTest::addColumn<bool>("segunda");
        QTest::newRow("modelo 1 (A4)") << false;
        QTest::newRow("modelo 2 (carta)") << true;
    }
    void codigoEnElPapel() {
        QFETCH(bool, segunda);
        // Inserted again for each row, since init gives each row a fresh base.
        InsertaGuia(FormaGuia::Bovina, Guia(7));
        const ValorGuia fila = FilaDeConsola(7);
        QVERIFY(fila);
        QTemporaryDir carpeta;
        int encontrados = -1;
        // Printed before FijaClaveDelEquipo, so no key is set and no code must be found on the
        // sheet.
        LeeQr(Imprime(fila, segunda, carpeta.filePath(QStringLiteral("sin_clave.pdf"))),
              &encontrados);
        QCOMPARE(encontrados, 0);

        FijaClaveDelEquipo();
        // The key is now written, and the same guide is printed again.
        const QString pdf = Imprime(fila, segunda, carpeta.filePath(QStringLiteral("guia.pdf")));
        const QString leido = LeeQr(pdf);
        QCOMPARE(leido, CodigoFirmado(HechosDeFila(fila), oficina_.privadaPem));
        // No printed word under the code (10 mm margin to the printable area).
        const LugarCodigo l = LugarDelCodigo(segunda);
        // The code's square is placed from LugarDelCodigo plus the 10 mm margin, in the same
        // millimetres that Palabras returns.
        const QRectF codigo(l.izquierda + 10, l.arriba + 10, l.lado, l.lado);
        for (const QRectF& palabra : Palabras(pdf))
            QVERIFY(!palabra.intersects(codigo));
        // The workstation trusts its own key: the window shows the guide as genuine and current.
        TfVerificaGuia ventana;
        ventana.eCodigo->setText(leido);
        // Pressing Return in the code field runs the verification, as the button click later does.
        QTest::keyClick(ventana.eCodigo, Qt::Key_Return);
        QCOMPARE(int(ventana.Ultima().estado), int(EstadoGuia::Vigente));
        QVERIFY(ventana.lResultado->text().startsWith(
            QString::fromUtf8("GUÍA AUTÉNTICA Y VIGENTE SCZ-7")));
        QVERIFY(ventana.lHechos->text().contains(QString::fromUtf8("FERIA DE MONTERO ÑUFLO")));
        // The total 10 is changed to 19, so the signature no longer matches.
        ventana.eCodigo->setText(
            QString(leido).replace(QStringLiteral("|10|"), QStringLiteral("|19|")));
        ventana.bVerificar->click();
        QCOMPARE(int(ventana.Ultima().estado), int(EstadoGuia::NoAutentica));
        QVERIFY(
            ventana.lResultado->text().startsWith(QString::fromUtf8("NO ES UNA GUÍA AUTÉNTICA")));
    }

    // The admin tool says the same for a script, with its exit code: current, altered, and
    // changed in the registry.
    void herramienta() {
        // base_->Ruta() is the embedded file the tool opens; over ODBC there is no such file.
        if (BaseDePrueba::PorOdbc())
            QSKIP("the tool reads the embedded file");
        InsertaGuia(FormaGuia::Bovina, Guia(7));
        const ValorGuia fila = FilaDeConsola(7);
        QVERIFY(fila);
        const QString codigo = CodigoFirmado(HechosDeFila(fila), oficina_.privadaPem);
        QTemporaryDir carpeta;
        const QString pub = carpeta.filePath(QStringLiteral("oficina.pub"));
        QFile f(pub);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The key file uses the same "department:key" form that LeeClavesOficinas reads.
        f.write(QByteArray("SCZ:") + oficina_.publica.toLatin1() + "\n");
        f.close();
        const QStringList conBase{QStringLiteral("--claves"), pub, QStringLiteral("--base"),
                                  base_->Ruta()};
        // With keys and the base, a current guide gives exit code 0 and the current-guide line.
        Admin a = Verifica(QStringList{codigo} + conBase);
        QCOMPARE(a.codigo, 0);
        QVERIFY2(a.salida.startsWith(QString::fromUtf8("GUÍA AUTÉNTICA Y VIGENTE SCZ-7")),
                 qPrintable(a.salida));
        // --claves also takes the bare key text. Without --base the guide is not compared with the
        // registry, and the exit code is still 0.
        a = Verifica({codigo, QStringLiteral("--claves"), oficina_.publica});
        QCOMPARE(a.codigo, 0);
        QVERIFY(a.salida.contains(QString::fromUtf8("no se comparó con el registro")));
        // Number 7 changed to 8 is not genuine, which gives exit code 4.
        a = Verifica(QStringList{QString(codigo).replace(QStringLiteral("|SCZ|7|"),
                                                         QStringLiteral("|SCZ|8|"))} +
                     conBase);
        QCOMPARE(a.codigo, 4);
        QVERIFY(a.salida.startsWith(QString::fromUtf8("NO ES UNA GUÍA AUTÉNTICA")));
        // Grupo_1M set straight in the table from 3 to 9. The code stays genuine but the guide has
        // changed, which gives exit code 5 with the difference listed.
        base_->Sql(QStringLiteral("UPDATE Guias SET Grupo_1M = 9 WHERE NroGuia = 7"));
        a = Verifica(QStringList{codigo} + conBase);
        QCOMPARE(a.codigo, 5);
        QVERIFY2(a.salida.contains(QString::fromUtf8("Grupo 1M: impreso «3», en el registro «9»")),
                 qPrintable(a.salida));
    }
};

// QTEST_MAIN supplies main and creates the application object before the tests run, which the
// print dialog and the TfVerificaGuia widgets need.
QTEST_MAIN(TstCodigoGuia)
#include "tst_codigo_guia.moc"
