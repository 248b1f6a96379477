// The workbook reader on a folder of damaged workbooks, built with the address and
// undefined-behaviour sanitizers: files a real spreadsheet program wrote, cut at many offsets
// and with bytes flipped, and zips whose XML parts are damaged or claim absurd sizes (rows and
// columns repeated billions of times, row numbers past any sheet, day numbers past any
// calendar). Every file is either read or refused with ErrorArchivo; nothing else escapes and
// the sanitizers report nothing (any finding aborts the run). Workbooks built to exhaust memory
// (parts that inflate to hundreds of megabytes, millions of shared strings, a cell of 140,000
// characters) are refused with a Spanish reason, and a reader that asks to stop is obeyed
// where no row ends.
#include "apoyo/Zip.h"
#include "common/LibroCalculo.h"
#include "db/Errores.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <cctype>
#include <functional>

namespace {

// Touches every cell, so that what the reader built is read back.
struct Recorre : LibroCalculo::Lector {
    qsizetype caracteres = 0;
    bool Fila(int, const std::vector<LibroCalculo::Celda>& celdas) override {
        for (const LibroCalculo::Celda& c : celdas)
            caracteres += c.ComoTexto().size();
        return true;
    }
};

QByteArray Lee(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void Escribe(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

// Every quoted number after the XML declaration (when `atributos`) and every value <v>...</v>
// (when `valores`) set to `valor`.
QByteArray Absurdo(const QByteArray& xml, const char* valor, bool atributos, bool valores) {
    const qsizetype prologo = xml.startsWith("<?xml") ? xml.indexOf("?>") + 2 : 0;
    QByteArray nuevo = xml.left(prologo);
    for (qsizetype i = prologo; i < xml.size(); ++i) {
        const bool comilla =
            atributos && xml[i] == '"' && i + 1 < xml.size() && std::isdigit(xml[i + 1]);
        const bool v = valores && xml.mid(i, 3) == "<v>";
        if (!comilla && !v) {
            nuevo += xml[i];
            continue;
        }
        const char* cierre = comilla ? "\"" : "</v>";
        const qsizetype fin = xml.indexOf(cierre, i + 1);
        if (fin < 0) {
            nuevo += xml.mid(i);
            break;
        }
        nuevo += (comilla ? QByteArray("\"") : QByteArray("<v>")) + valor;
        i = fin - 1; // the closing quote or tag is copied next
    }
    return nuevo;
}

// Counts what it is handed and how often it is asked to go on; says stop at once when told.
struct Cuenta : LibroCalculo::Lector {
    bool parar = false;
    int filas = 0, consultas = 0;
    bool Fila(int, const std::vector<LibroCalculo::Celda>&) override {
        ++filas;
        return true;
    }
    bool Sigue() override {
        ++consultas;
        return !parar;
    }
};

// A copy of a fixture with `cambio` applied to its part `parte` (the part's text and the
// inserted bytes), written to `destino`.
bool Altera(const QString& original, const QString& parte,
            const std::function<void(QByteArray&)>& cambio, const QString& destino) {
    PartesZip partes = LeeZip(original);
    QByteArray* xml = ParteZip(partes, parte);
    if (!xml)
        return false;
    cambio(*xml);
    return EscribeZip(destino, partes);
}

// `bytes` inserted right after the first `tras` of the part.
std::function<void(QByteArray&)> Inserta(const char* tras, QByteArray bytes) {
    return [tras, bytes = std::move(bytes)](QByteArray& xml) {
        const qsizetype i = xml.indexOf(tras);
        if (i >= 0)
            xml.insert(i + qsizetype(qstrlen(tras)), bytes);
    };
}

} // namespace

class TstLibroDanado : public QObject {
    Q_OBJECT
    QTemporaryDir carpeta_;
    int archivos_ = 0;

    QString Nuevo(const QString& original, const QString& como) {
        return carpeta_.filePath(
            QStringLiteral("%1-%2.%3")
                .arg(QFileInfo(original).completeBaseName(), como, QFileInfo(original).suffix()));
    }

    // The fixtures, then every damage of each into the folder.
    void LlenaCarpeta() {
        QRandomGenerator azar(2026);
        const QStringList originales{QFINDTESTDATA("libros/listado.xlsx"),
                                     QFINDTESTDATA("libros/listado.ods"),
                                     QFINDTESTDATA("libros/listado.xls"),
                                     QFINDTESTDATA("../vaccination/libros/importa.xlsx")};
        for (const QString& original : originales) {
            const QByteArray datos = Lee(original);
            QVERIFY2(!datos.isEmpty(), qPrintable(original));
            // Cut at many offsets, among them every one of the first bytes.
            for (qsizetype corte = 0; corte < datos.size();
                 corte += corte < 64 ? 1 : qMax<qsizetype>(1, datos.size() / 120))
                Escribe(Nuevo(original, QStringLiteral("corte%1").arg(corte)), datos.left(corte));
            // One byte flipped, at random places.
            for (int k = 0; k < 150; ++k) {
                QByteArray d = datos;
                const qsizetype i = azar.bounded(qsizetype(d.size()));
                d[i] = char(d[i] ^ char(1 + azar.bounded(255)));
                Escribe(Nuevo(original, QStringLiteral("byte%1").arg(k)), d);
            }
            if (original.endsWith(QLatin1String(".xls")))
                continue;
            // A well-formed zip whose XML parts are damaged: cut, flipped, or with absurd
            // numbers in their attributes.
            const PartesZip partes = LeeZip(original);
            for (size_t p = 0; p < partes.size(); ++p) {
                if (!partes[p].first.endsWith(QLatin1String(".xml")) &&
                    !partes[p].first.endsWith(QLatin1String(".rels")))
                    continue;
                for (int k = 0; k < 40; ++k) {
                    auto otras = partes;
                    QByteArray& xml = otras[p].second;
                    if (k % 2 == 0) {
                        xml = xml.left(azar.bounded(qsizetype(xml.size()) + 1));
                    } else {
                        const qsizetype i = azar.bounded(qsizetype(xml.size()));
                        xml[i] = char(xml[i] ^ char(1 + azar.bounded(255)));
                    }
                    QVERIFY(EscribeZip(Nuevo(original, QStringLiteral("parte%1-%2").arg(p).arg(k)),
                                       otras));
                }
                static const char* const absurdos[] = {
                    "2147483647", "-2147483648", "0", "99999999999999999999", "1e308", "nan"};
                for (const char* absurdo : absurdos)
                    for (int modo = 1; modo <= 3; ++modo) {
                        auto otras = partes;
                        otras[p].second = Absurdo(otras[p].second, absurdo, modo & 1, modo & 2);
                        QVERIFY(EscribeZip(
                            Nuevo(original,
                                  QStringLiteral("absurdo%1-%2-%3").arg(p).arg(absurdo).arg(modo)),
                            otras));
                    }
            }
        }
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(carpeta_.isValid());
        LlenaCarpeta();
    }

    void agotadores_data() {
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("parte");
        QTest::addColumn<std::function<void(QByteArray&)>>("cambio");
        QTest::addColumn<QString>("motivo");
        const QString xlsx = QFINDTESTDATA("libros/listado.xlsx");
        const QString ods = QFINDTESTDATA("libros/listado.ods");
        const qsizetype mb = 1024 * 1024;
        const std::function<void(QByteArray&)> inflaFin = [mb](QByteArray& x) {
            x += QByteArray(40 * mb, ' ');
        };
        QTest::newRow("workbook.xml de 40 MB")
            << xlsx << "xl/workbook.xml" << inflaFin << "sin comprimir";
        QTest::newRow("styles.xml de 40 MB")
            << xlsx << "xl/styles.xml" << inflaFin << "sin comprimir";
        const QString listado = QStringLiteral("xl/worksheets/sheet2.xml"); // sheet "Listado"
        QTest::newRow("hoja inflada")
            << xlsx << listado << Inserta("<sheetData>", QByteArray(80 * mb, ' ')) << "se infla";
        QByteArray muchos;
        for (int i = 0; i < 2'100'000; ++i)
            muchos += "<si><t>a</t></si>";
        QTest::newRow("2,1 millones de textos compartidos")
            << xlsx << "xl/sharedStrings.xml" << Inserta("uniqueCount=\"5\">", muchos)
            << "más textos";
        QTest::newRow("texto compartido de 40.000 caracteres")
            << xlsx << "xl/sharedStrings.xml"
            << Inserta("<t xml:space=\"preserve\">", QByteArray(40000, 'x')) << "32767";
        QTest::newRow("celda enorme")
            << xlsx << listado << Inserta("<v>", QByteArray(140000, '1')) << "32767";
        QTest::newRow("content.xml inflado")
            << ods << "content.xml" << Inserta("<office:spreadsheet>", QByteArray(80 * mb, ' '))
            << "se infla";
        QByteArray espacios;
        for (int i = 0; i < 3; ++i)
            espacios += "<text:s text:c=\"32767\"/>";
        QTest::newRow("celda ods de 98.000 espacios")
            << ods << "content.xml" << std::function<void(QByteArray&)>([espacios](QByteArray& x) {
                   const qsizetype hoja = x.indexOf("table:name=\"Listado\"");
                   const qsizetype p = x.indexOf("<text:p>", hoja);
                   if (hoja >= 0 && p >= 0)
                       x.insert(p + 8, espacios);
               })
            << "32767";
    }
    void agotadores() {
        QFETCH(QString, original);
        QFETCH(QString, parte);
        QFETCH(std::function<void(QByteArray&)>, cambio);
        QFETCH(QString, motivo);
        QTemporaryDir d;
        const QString ruta = d.filePath(QStringLiteral("agotador.") + QFileInfo(original).suffix());
        QVERIFY(Altera(original, parte, cambio, ruta));
        Cuenta c;
        try {
            LibroCalculo::LeeHoja(ruta, QStringLiteral("Listado"), c);
            QFAIL("leído");
        } catch (const ErrorArchivo& e) {
            QVERIFY2(e.Texto().contains(motivo), qPrintable(e.Texto()));
        }
    }

    // A part that keeps the reader busy where no row ends (two million empty elements before
    // the first row) asks the reader's owner whether to go on; told to stop, it stops there.
    void parada() {
        QTemporaryDir d;
        for (const QString& original :
             {QFINDTESTDATA("libros/listado.xlsx"), QFINDTESTDATA("libros/listado.ods")}) {
            const bool esOds = original.endsWith(QLatin1String(".ods"));
            const QString ruta =
                d.filePath(QStringLiteral("lento.") + QFileInfo(original).suffix());
            const QByteArray blancos = QByteArray("<x/>").repeated(2'000'000);
            if (esOds)
                QVERIFY(Altera(original, QStringLiteral("content.xml"),
                               Inserta("<office:spreadsheet>", blancos), ruta));
            else
                QVERIFY(Altera(original, QStringLiteral("xl/worksheets/sheet2.xml"),
                               Inserta("<sheetData>", blancos), ruta));
            Cuenta sigue;
            LibroCalculo::LeeHoja(ruta, QStringLiteral("Listado"), sigue);
            QVERIFY2(sigue.filas > 0 && sigue.consultas > 10,
                     qPrintable(QStringLiteral("%1 filas, %2 consultas")
                                    .arg(sigue.filas)
                                    .arg(sigue.consultas)));
            Cuenta para;
            para.parar = true;
            LibroCalculo::LeeHoja(ruta, QStringLiteral("Listado"), para);
            QCOMPARE(para.filas, 0);
            QCOMPARE(para.consultas, 1);
        }
    }

    void carpeta() {
        const QStringList archivos = QDir(carpeta_.path()).entryList(QDir::Files);
        QVERIFY(archivos.size() > 1000);
        int leidos = 0, rechazados = 0;
        for (const QString& a : archivos) {
            Recorre r;
            try {
                LibroCalculo::LeeHoja(carpeta_.filePath(a), QStringLiteral("Listado"), r);
                ++leidos;
            } catch (const ErrorArchivo& e) {
                QVERIFY2(!e.Texto().isEmpty(), qPrintable(a));
                ++rechazados;
            } catch (const std::exception& e) {
                QFAIL(qPrintable(a + QStringLiteral(": ") + QString::fromUtf8(e.what())));
            }
        }
        // Both outcomes occur: a flipped byte in a text is still a workbook, a cut zip is not.
        QVERIFY(leidos > 0);
        QVERIFY(rechazados > 0);
        qInfo("%d archivos dañados: %d leídos, %d rechazados", int(archivos.size()), leidos,
              rechazados);
    }
};

QTEST_GUILESS_MAIN(TstLibroDanado)
#include "tst_libro_danado.moc"
