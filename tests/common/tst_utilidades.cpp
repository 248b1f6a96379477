// Utility routines: numbers and amounts in words, conversions, dates, codes, machine facts.
#include "apoyo/Grabadora.h"
#include "apoyo/Principal.h"
#include "common/Utilidades.h"
#include "db/Errores.h"

#include <QDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

// Each *_data slot fills a table, and the slot of the same name without the suffix runs once per
// row. Two slots drive a real button click, so that an exception leaves a Qt slot the way it would
// in the running program.
class TstUtilidades : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void numeroEnLetras_data() {
        QTest::addColumn<qlonglong>("numero");
        QTest::addColumn<QString>("palabras");
        // UNO stays whole before MIL (VEINTIUNO MIL) but drops to VEINTIUN before MILLONES. A
        // thousand millions is written MIL MILLONES, and 999999999999, twelve digits, is the
        // largest case.
        const std::pair<qlonglong, const char*> casos[] = {
            {0, "CERO"},
            {1, "UNO"},
            {16, "DIECISEIS"},
            {21, "VEINTIUNO"},
            {31, "TREINTA Y UNO"},
            {100, "CIEN"},
            {101, "CIENTO UNO"},
            {1000, "MIL"},
            {1100, "MIL CIEN"},
            {21000, "VEINTIUNO MIL"},
            {101000, "CIENTO UNO MIL"},
            {1000000, "UN MILLON"},
            {2000000, "DOS MILLONES"},
            {21000000, "VEINTIUN MILLONES"},
            {1000000000, "MIL MILLONES"},
            {1001000000, "MIL UN MILLONES"},
            {987654321, "NOVECIENTOS OCHENTA Y SIETE MILLONES SEISCIENTOS CINCUENTA Y CUATRO "
                        "MIL TRESCIENTOS VEINTIUNO"},
            {999999999999, "NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE "
                           "MILLONES NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y "
                           "NUEVE"},
            {10, "DIEZ"},
            {15, "QUINCE"},
            {20, "VEINTE"},
            {110, "CIENTO DIEZ"},
            {2001, "DOS MIL UNO"},
        };
        // Each row is named by its number, so a failure names the case.
        for (const auto& [n, p] : casos)
            QTest::newRow(QByteArray::number(n).constData()) << n << QString::fromLatin1(p);
    }
    void numeroEnLetras() {
        QFETCH(qlonglong, numero);
        QFETCH(QString, palabras);
        QCOMPARE(NumeroEnLetras(numero), palabras);
    }

    void cantidadEnLetras_data() {
        QTest::addColumn<int>("modo");
        QTest::addColumn<double>("cantidad");
        QTest::addColumn<QString>("palabras");
        // Mode 1 gives only the whole part. Mode 0 adds "CON cc/100" with the cents always in two
        // digits, as 3.05 giving 05/100 and 7 giving 00/100 show.
        QTest::newRow("0 modo 1") << 1 << 0.0 << "CERO";
        QTest::newRow("2000 modo 1") << 1 << 2000.0 << "DOS MIL";
        // The top of the range, 999999999999.99, is still accepted in mode 1 and loses its cents,
        // so its words equal the integer's.
        QTest::newRow("maximo modo 1") << 1 << 999999999999.99 << NumeroEnLetras(999999999999);
        QTest::newRow("125.5 modo 0") << 0 << 125.5 << "CIENTO VEINTICINCO CON 50/100";
        QTest::newRow("7 modo 0") << 0 << 7.0 << "SIETE CON 00/100";
        QTest::newRow("3.05 modo 0") << 0 << 3.05 << "TRES CON 05/100";
        // 12.999 gives DOCE, not TRECE: the fraction is cut off, never rounded.
        QTest::newRow("12.999 modo 1 trunca") << 1 << 12.999 << "DOCE";
    }
    void cantidadEnLetras() {
        QFETCH(int, modo);
        QFETCH(double, cantidad);
        QFETCH(QString, palabras);
        QCOMPARE(CantidadEnLetras(modo, cantidad), palabras);
    }

    // Out of range, the caller's action stops without a message: the rest of a click handler
    // that asked for the words never runs.
    void cantidadFueraDeRangoAbandonaAlLlamador() {
        // The installed recorder collects the boxes the program would show, so the check after the
        // loop can prove that none appeared.
        GrabadoraInstalada grabadora;
        // Both sides of the range are tried: 10^12 is one past the twelve-digit maximum, and a
        // negative amount is below zero.
        for (double cantidad : {1000000000000.0, -1.0}) {
            QPushButton boton;
            bool terminado = false;
            QObject::connect(&boton, &QPushButton::clicked, [&] {
                const QString texto = CantidadEnLetras(1, cantidad);
                terminado = true;
                Q_UNUSED(texto);
            });
            boton.show();
            // The click runs the lambda through Qt's signal, so the abandon is handled there and
            // never reaches this slot.
            QTest::mouseClick(&boton, Qt::LeftButton);
            // terminado stays false only if CantidadEnLetras left the lambda by an exception
            // before the assignment.
            QVERIFY(!terminado);
        }
        QVERIFY(grabadora->cajas.isEmpty());
        // Called directly, outside any slot, the same input surfaces as AccionAbandonada, so its
        // reason can be read.
        try {
            CantidadEnLetras(1, 1e12);
            QFAIL("sin abandono");
        } catch (const AccionAbandonada& e) {
            QCOMPARE(e.Motivo(), QStringLiteral("ERROR EN ARGUMENTOS"));
        }
    }

    void textoAEntero_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("error");
        QTest::addColumn<int>("valor");
        // Empty text and text of only blanks read as 0 rather than failing.
        QTest::newRow("vacio") << "" << false << 0;
        QTest::newRow("blancos") << "   " << false << 0;
        QTest::newRow("cero") << "0" << false << 0;
        // Leading blanks are skipped but trailing ones are not: " 12" gives 12, while "12 " fails
        // like "12a".
        QTest::newRow("blanco delante") << " 12" << false << 12;
        QTest::newRow("blanco detras") << "12 " << true << 0;
        QTest::newRow("letras") << "12a" << true << 0;
        // 2147483647 is the largest 32-bit int; one more fails instead of wrapping.
        QTest::newRow("maximo") << "2147483647" << false << 2147483647;
        QTest::newRow("fuera de 32 bits") << "2147483648" << true << 0;
        QTest::newRow("negativo") << "-5" << false << -5;
    }
    void textoAEntero() {
        QFETCH(QString, texto);
        QFETCH(bool, error);
        QFETCH(int, valor);
        if (error) {
            // Both routines refuse the same texts with ErrorConversion.
            QVERIFY_THROWS_EXCEPTION(ErrorConversion, TextoAEntero(texto));
            QVERIFY_THROWS_EXCEPTION(ErrorConversion, TextoAEnteroONulo(texto));
        } else {
            QCOMPARE(TextoAEntero(texto), valor);
        }
    }

    void textoAEnteroONulo() {
        // An empty QString gives a null QVariant that still carries int as its type, not an
        // invalid one, while "0" gives a real zero.
        const QVariant nulo = TextoAEnteroONulo(QString());
        QVERIFY(nulo.isNull());
        QCOMPARE(nulo.metaType(), QMetaType::fromType<int>());
        QCOMPARE(TextoAEnteroONulo(QStringLiteral("0")), QVariant(0));
        QCOMPARE(TextoAEnteroONulo(QStringLiteral("35")), QVariant(35));
    }

    // A conversion error that no handler catches reaches the application's error box with its
    // own text, and the rest of the handler does not run.
    void errorDeConversionLlegaALaCajaDeError() {
        GrabadoraInstalada grabadora;
        QPushButton boton;
        bool terminado = false;
        QObject::connect(&boton, &QPushButton::clicked, [&] {
            // "12 " fails for its trailing blank, as in the textoAEntero rows.
            TextoAEntero(QStringLiteral("12 "));
            terminado = true;
        });
        boton.show();
        QTest::mouseClick(&boton, Qt::LeftButton);
        QVERIFY(!terminado);
        // Exactly one box must appear, titled Error with the error icon, and its text quotes the
        // input including the blank.
        QCOMPARE(grabadora->cajas.size(), 1);
        QCOMPARE(grabadora->cajas[0].titulo, QStringLiteral("Error"));
        QCOMPARE(grabadora->cajas[0].icono, Mensajes::Icono::Error);
        QCOMPARE(grabadora->cajas[0].texto, QStringLiteral("'12 ' no es un valor entero válido"));
    }

    void fechaEnLetras_data() {
        QTest::addColumn<bool>("diaSemana");
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<QString>("texto");
        // 2026-12-08 is a Tuesday. With the weekday flag the day name comes first in lower case,
        // and names such as miércoles and sábado keep their accents.
        QTest::newRow("con dia") << true << QDate(2026, 12, 8) << "martes 8 de diciembre de 2026";
        QTest::newRow("sin dia") << false << QDate(2026, 12, 8) << "8 de diciembre de 2026";
        QTest::newRow("1 enero") << false << QDate(2026, 1, 1) << "1 de enero de 2026";
        QTest::newRow("domingo") << true << QDate(2026, 12, 6) << "domingo 6 de diciembre de 2026";
        QTest::newRow("miercoles") << true << QDate(2026, 9, 16)
                                   << QString::fromUtf8("miércoles 16 de septiembre de 2026");
        QTest::newRow("sabado") << true << QDate(2026, 5, 2)
                                << QString::fromUtf8("sábado 2 de mayo de 2026");
    }
    void fechaEnLetras() {
        QFETCH(bool, diaSemana);
        QFETCH(QDate, fecha);
        QFETCH(QString, texto);
        QCOMPARE(FechaEnLetras(diaSemana, fecha), texto);
    }

    void capitalDepartamento_data() {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("capital");
        // Nine codes map to capitals. An unknown code and a right code in lower case both give an
        // empty text, so the lookup is exact and case-sensitive.
        const char* casos[][2] = {
            {"BEN", "Trinidad"},   {"CBB", "Cochabamba"}, {"CHU", "Sucre"},  {"LPZ", "La Paz"},
            {"SCZ", "Santa Cruz"}, {"PDO", "Cobija"},     {"PTS", "Potosí"}, {"TJA", "Tarija"},
            {"ORU", "Oruro"},      {"XXX", ""},           {"scz", ""}};
        for (auto& c : casos)
            QTest::newRow(c[0]) << QString::fromUtf8(c[0]) << QString::fromUtf8(c[1]);
    }
    void capitalDepartamento() {
        QFETCH(QString, codigo);
        QFETCH(QString, capital);
        QCOMPARE(CapitalDepartamento(codigo), capital);
    }

    void sistemaOperativo_data() {
        QTest::addColumn<int>("plataforma");
        QTest::addColumn<int>("mayor");
        QTest::addColumn<int>("menor");
        QTest::addColumn<QString>("sp");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("nombre");
        // Plataforma values travel through the table as ints and are cast back when VersionSistema
        // is built.
        const int w9x = VersionSistema::Windows9x, nt = VersionSistema::WindowsNT,
                  otra = VersionSistema::Otra;
        // On the 9x platform, 4.0 gives 95 and 4.90 gives ME. 4.10 is split by the service-pack
        // text: " B" gives code 1 and " A" gives code 2, while 4.50 gives -1.
        QTest::newRow("95") << w9x << 4 << 0 << "" << 0 << "Microsoft Windows 95";
        QTest::newRow("98") << w9x << 4 << 10 << " B" << 1 << "Microsoft Windows 98";
        QTest::newRow("98 SE") << w9x << 4 << 10 << " A" << 2
                               << "Microsoft Windows 98 Second Edition";
        QTest::newRow("ME") << w9x << 4 << 90 << "" << 3 << "Microsoft Windows Millennium Edition";
        QTest::newRow("9x otra") << w9x << 4 << 50 << "" << -1 << "(OS Desconocido)";
        // On NT, majors 3 and 4 both give code 4, and 5.0 and 5.1 give 5 and 6. Major 10, and any
        // other platform, give -1, whose name is "(OS Desconocido)".
        QTest::newRow("NT 4") << nt << 4 << 0 << "" << 4 << "Microsoft Windows New Technology";
        QTest::newRow("NT 3") << nt << 3 << 51 << "" << 4 << "Microsoft Windows New Technology";
        QTest::newRow("2000") << nt << 5 << 0 << "" << 5 << "Microsoft Windows 2000 / NT 5";
        QTest::newRow("XP") << nt << 5 << 1 << "" << 6 << "Microsoft Windows XP";
        QTest::newRow("NT 10") << nt << 10 << 0 << "" << -1 << "(OS Desconocido)";
        QTest::newRow("otra") << otra << 5 << 1 << "" << -1 << "(OS Desconocido)";
    }
    void sistemaOperativo() {
        QFETCH(int, plataforma);
        QFETCH(int, mayor);
        QFETCH(int, menor);
        QFETCH(QString, sp);
        QFETCH(int, codigo);
        QFETCH(QString, nombre);
        // The code is computed from the version and then named, so each row checks both routines
        // end to end.
        VersionSistema v{VersionSistema::Plataforma(plataforma), mayor, menor, sp};
        QCOMPARE(CodigoSistemaOperativo(v), codigo);
        QCOMPARE(NombreSistemaOperativo(codigo), nombre);
    }

    void hechosDeLaMaquina() {
        // Code 7 has no row above, yet it gets a name of its own, distinct from the unknown name
        // of -1.
        QCOMPARE(NombreSistemaOperativo(7), QStringLiteral("Microsoft Windows ???"));
#ifndef Q_OS_WIN
        // Off Windows, the machine's identifier is expected to be -1.
        QCOMPARE(IdSistemaOperativo(), -1);
#endif
        // The module version must be four dot-separated numbers and equal the build's
        // TARVELION_VERSION.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$"))
                    .match(VersionModulo())
                    .hasMatch());
        QCOMPARE(VersionModulo(), QStringLiteral(TARVELION_VERSION));
        const QString equipo = NombreComputadora();
        // The computer name must be upper case and at most 15 characters.
        QVERIFY(!equipo.isEmpty());
        QVERIFY(equipo.size() <= 15);
        QCOMPARE(equipo, equipo.toUpper());

        QTemporaryDir carpeta;
        const QString antes = QDir::currentPath();
        QDir::setCurrent(carpeta.path());
        // Canonical paths are compared so that a symbolic link in the temporary folder's path does
        // not make the same folder look different.
        QCOMPARE(QDir(CarpetaActual()).canonicalPath(), QDir(carpeta.path()).canonicalPath());
        // The old current folder is restored before carpeta is destroyed, so later slots do not
        // run inside a removed folder.
        QDir::setCurrent(antes);
    }

    void cadenaAleatoria() {
        const QRegularExpression simbolos(QStringLiteral("^[0-9A-Z]*$"));
        // Lengths run from 0 to 255, and each text may hold only digits and capital letters.
        for (int n : {0, 1, 3, 10, 255}) {
            const QString c = CadenaAleatoria(n);
            QCOMPARE(c.size(), n);
            QVERIFY(simbolos.match(c).hasMatch());
        }
        // Same seed (same millisecond of the day), same text; another seed, another text.
        QCOMPARE(CadenaAleatoria(10, 12345), CadenaAleatoria(10, 12345));
        // The neighbouring seeds 12345 and 12346 must not give the same ten symbols.
        QVERIFY(CadenaAleatoria(10, 12345) != CadenaAleatoria(10, 12346));
        // Every one of the 36 symbols is drawn.
        const QString largo = CadenaAleatoria(255, 1) + CadenaAleatoria(255, 2);
        // 510 symbols drawn from two seeds must cover all 36 of 0-9 and A-Z.
        QSet<QChar> vistos(largo.begin(), largo.end());
        QCOMPARE(vistos.size(), 36);
        // Retries drawn at once (a supplier code that is taken) give other codes: of 200
        // three-symbol codes drawn in a row, nearly all differ (46,656 are possible).
        QSet<QString> codigos;
        // About 0.43 collisions are expected among 200 draws from 46,656 codes (200·199/2 = 19,900
        // pairs, divided by 46,656), so requiring at least 190 distinct codes leaves wide room.
        for (int i = 0; i < 200; ++i)
            codigos.insert(CadenaAleatoria(3));
        QVERIFY2(codigos.size() >= 190, qPrintable(QString::number(codigos.size())));
    }
};

TARVELION_PRUEBA_MAIN(TstUtilidades)
#include "tst_utilidades.moc"
