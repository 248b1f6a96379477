// The registry's users: the password rules in their order, sp_password with the due date, a
// 20-character password with quotes, blanks and accents, the lock-out after three failed
// changes end to end (locked, refused at sign-in, unlocked by the admin tool, signed in), and
// the user list.
#include "apoyo/BaseDePrueba.h"
#include "apoyo/Grabadora.h"
#include "apoyo/Principal.h"
#include "app/Aperturas.h"
#include "app/TfPrinc.h"
#include "common/Grilla.h"
#include "db/Consulta.h"
#include "db/Errores.h"
#include "services/TfContrasena.h"
#include "services/TfUsuarios.h"
#include "sesion/Globales.h"
#include "sesion/TdmDatos.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

// Each test gets a new BaseDePrueba and TdmDatos from init and loses them in cleanup, so a
// lock-out, a changed password or a due date set by one test never reaches the next.
class TstUsuarios : public QObject {
    Q_OBJECT
    BaseDePrueba* base_ = nullptr;
    TdmDatos* datos_ = nullptr;

    // The session is opened before the profile is read. Any refusal, such as a wrong or locked
    // password, comes out as an ErrorTarvelion, which cambio and bloqueo catch or expect.
    void Entra(const QString& login, const QString& clave) {
        base_->AbreSesion(login, clave);
        datos_->LeePerfil();
    }
    // Sets the old password, the new one and its confirmation in the dialog, without clicking
    // anything. The loops in bloqueo refill the fields before each click.
    static void Llena(TfContrasena& c, const QString& antigua, const QString& nueva,
                      const QString& confirma) {
        c.eAntigua->setText(antigua);
        c.eNueva->setText(nueva);
        c.eConfirma->setText(confirma);
    }
    // Opens the query and returns the value of its first column from the row Consulta stands on
    // after Abre. It is used for one-value SELECTs such as the due-date difference in cambio.
    QVariant Uno(const QString& sql) {
        Consulta q{sql};
        q.Abre();
        return q.Campo(q.Campos().first());
    }

private Q_SLOTS:
    // Registers three users with a password, a code and permissions. Only jefe has
    // Sis_AdministraUsuarios, which lista needs for the users menu entry. Every test then starts
    // signed in as ana with the password inicial1.
    void init() {
        base_ = new BaseDePrueba;
        base_->Geografia();
        base_->Login(QStringLiteral("ana"), QStringLiteral("inicial1"), QStringLiteral("BEN"),
                     {QStringLiteral("PSi_Lee")});
        base_->Login(QStringLiteral("jefe"), QStringLiteral("jefe1"), QStringLiteral("SCZ"),
                     {QStringLiteral("PSi_Lee"), QStringLiteral("Sis_AdministraUsuarios")});
        base_->Login(QStringLiteral("Guest"), QStringLiteral("guest1"), QStringLiteral("BEN"),
                     {QStringLiteral("PSi_Lee")});
        datos_ = new TdmDatos;
        Entra(QStringLiteral("ana"), QStringLiteral("inicial1"));
    }
    // The users window is deleted before the data module and the database. TerminacionSolicitada
    // is reset because bloqueo leaves it set after the lock-out.
    void cleanup() {
        delete fUsuarios.data();
        delete datos_;
        delete base_;
        TerminacionSolicitada = false;
    }

    // The program's rules, the first that applies deciding; none of them counts as a failure.
    void reglas_data() {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("nueva");
        QTest::addColumn<QString>("confirma");
        QTest::addColumn<int>("regla");
        QTest::addColumn<QString>("texto");
        // Kept in a variable so the three special-user rows share one expected value.
        const int especial = int(ReglaClave::UsuarioEspecial);
        QTest::newRow("SA") << "SA"
                            << "clave123"
                            << "clave123" << especial
                            << QString::fromUtf8("No se puede cambiar la contraseña a SA\npor "
                                                 "pertenecer a una lista de usuarios especiales");
        // The confirmation differs from the new password here, yet the special-user rule is still
        // the answer, because it is checked before the match.
        QTest::newRow("Guest") << "Guest"
                               << "abcde"
                               << "x" << especial
                               << QString::fromUtf8(
                                      "No se puede cambiar la contraseña a GUEST\npor "
                                      "pertenecer a una lista de usuarios especiales");
        // An empty text means only RevisaClave is checked; no dialog is run for this row.
        QTest::newRow("invitado") << "invitado"
                                  << ""
                                  << "" << especial << QString();
        // Differs only in the case of the first letter, so the comparison of the two texts is
        // case-sensitive.
        QTest::newRow("mayúsculas distintas")
            << "ana"
            << "Clave1"
            << "clave1" << int(ReglaClave::NoCoinciden)
            << QString::fromUtf8("La nueva contraseña y su confirmación no coinciden..!!");
        // Shows that the mismatch is found before the forbidden value 48213. With equal texts, the
        // next rows give Corta for four characters and Prohibida for 48213.
        QTest::newRow("48213 sin confirmar igual")
            << "ana"
            << "48213"
            << "48214" << int(ReglaClave::NoCoinciden) << QString();
        QTest::newRow("cuatro") << "ana"
                                << "abcd"
                                << "abcd" << int(ReglaClave::Corta)
                                << QString::fromUtf8("Su nueva contraseña al menos debe tener 5 "
                                                     "caracteres...");
        QTest::newRow("48213") << "ana"
                               << "48213"
                               << "48213" << int(ReglaClave::Prohibida)
                               << QString::fromUtf8("48213 ya no está permitido como password!");
        // Five characters is the shortest length that passes. The empty text keeps reglas from
        // clicking Cambia, which would otherwise change ana's password.
        QTest::newRow("cinco") << "ana"
                               << "abcde"
                               << "abcde" << int(ReglaClave::Valida) << QString();
    }
    // First checks RevisaClave alone. Rows with a text then run the dialog for the same user and
    // must show exactly that one message. The failure count must stay at 0. The dialog must end
    // rejected for special users and stay unfinished (result 0) for the other rules.
    void reglas() {
        QFETCH(QString, usuario);
        QFETCH(QString, nueva);
        QFETCH(QString, confirma);
        QFETCH(int, regla);
        QFETCH(QString, texto);
        QCOMPARE(int(RevisaClave(usuario, nueva, confirma)), regla);
        if (texto.isEmpty())
            return;
        GrabadoraInstalada g;
        // The dialog checks the user named in this global, so setting it lets the SA and Guest
        // rows be tried while ana is signed in.
        UsuarioBase = usuario;
        TfContrasena c;
        Llena(c, QStringLiteral("inicial1"), nueva, confirma);
        c.bbCambia->click();
        QCOMPARE(g->Textos(), QStringList{texto});
        QCOMPARE(c.ContadorFallos, 0);
        QCOMPARE(c.result(), regla == especial() ? int(QDialog::Rejected) : 0);
    }

    // A password of 20 characters with quotes, blanks and accents goes through sp_password as
    // text; the due date is the server's day + 30; the new password signs in, the old not.
    void cambio() {
        // The recorder collects the texts the dialog shows, read back with Textos.
        GrabadoraInstalada g;
        // The procedure itself refuses what the window refuses, also when called directly.
        Consulta directa({QStringLiteral("EXEC sp_password :Vieja, :Nueva")});
        // Both parameters are bound as text of size 128, and the new one is empty. The server
        // procedure must raise the same five-character rule that the window shows.
        directa.Texto(QStringLiteral("Vieja"), QStringLiteral("inicial1"), 128);
        directa.Texto(QStringLiteral("Nueva"), QString(), 128);
        try {
            directa.Ejecuta();
            QFAIL("aceptada");
        } catch (const ErrorBaseDatos& e) {
            QVERIFY2(e.Texto().contains(QString::fromUtf8("al menos debe tener 5 caracteres")),
                     qPrintable(e.Texto()));
        }
        TfContrasena c;
        QCOMPARE(c.eUsuario->text(), QStringLiteral("ana"));
        QCOMPARE(c.eNueva->echoMode(), QLineEdit::Password);
        QCOMPARE(c.eNueva->maxLength(), 20);
        // Twenty characters in all: a single quote, double quotes, a semicolon, a double dash,
        // blanks and accented letters. They go in as bound text, so none of it is read as SQL.
        const QString nueva = QString::fromUtf8("Ñu' \"x\"; DROP--é á12");
        QCOMPARE(nueva.size(), 20);
        Llena(c, QStringLiteral("inicial1"), nueva, nueva);
        // A masked field gives nothing to the clipboard.
        QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
        c.eNueva->selectAll();
        c.eNueva->copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("antes"));
        c.bbCambia->click();
        QCOMPARE(g->Textos(), QStringList{QString::fromUtf8("Nueva contraseña registrada..!!")});
        QCOMPARE(g->cajas.first().titulo, QString::fromUtf8("Contraseña"));
        QCOMPARE(c.result(), int(QDialog::Accepted));
        // The difference in days between NuevoPassword and the server's current day. For example,
        // a change made on server day D stores D + 30, giving 30.
        QCOMPARE(Uno(QStringLiteral("SELECT NuevoPassword - CAST(GETDATE() AS INT) FROM Usuarios "
                                    "WHERE IdUsuario = 'ana'"))
                     .toInt(),
                 30);
        // After the change, signing in with the old password must fail, and the new one, with its
        // quotes and accents, must succeed.
        QVERIFY_THROWS_EXCEPTION(ErrorTarvelion,
                                 Entra(QStringLiteral("ana"), QStringLiteral("inicial1")));
        try {
            Entra(QStringLiteral("ana"), nueva);
        } catch (const ErrorTarvelion& e) {
            QFAIL(qPrintable(e.Texto()));
        }
        QCOMPARE(UsuarioBase, QStringLiteral("ana"));
    }

    // Two wrong old passwords, a new opening (the count starts again), three more: the third
    // is followed by the lock-out and the end of the program; the account cannot sign in until
    // the admin tool unlocks it. The passwords typed are in no message.
    void bloqueo() {
        GrabadoraInstalada g;
        {
            // This dialog lives only inside this block. Two failures count 2 and end nothing, and
            // the next dialog starts its count at 0.
            TfContrasena c;
            for (int i = 0; i < 2; ++i) {
                Llena(c, QStringLiteral("mala-clave"), QStringLiteral("nueva123"),
                      QStringLiteral("nueva123"));
                c.bbCambia->click();
            }
            QCOMPARE(c.ContadorFallos, 2);
        }
        QVERIFY(!TerminacionSolicitada);
        // Clears the texts of the first round so the checks below count only the second dialog's
        // messages.
        g->Limpia();
        TfContrasena c;
        for (int i = 0; i < 3; ++i) {
            Llena(c, QStringLiteral("mala-clave"), QStringLiteral("nueva123"),
                  QStringLiteral("nueva123"));
            c.bbCambia->click();
        }
        const QStringList textos = g->Textos();
        // Three failure messages plus the lock-out notice. The first is checked only at its start
        // and end, because the database's error text sits in between.
        QCOMPARE(textos.size(), 4);
        QVERIFY2(textos[0].startsWith(QString::fromUtf8("Error al cambiar su contraseña..!!!\n")) &&
                     textos[0].endsWith(QStringLiteral("\n\npor favor verifique ...")),
                 qPrintable(textos[0]));
        QCOMPARE(textos[3], QStringLiteral("Ha fallado 3 veces en cambiar su password, por tanto "
                                           "su\ncuenta de usuario para acceder al sistema ha sido "
                                           "bloqueada !"));
        // No message may contain the old or new password that was typed.
        for (const QString& t : textos)
            QVERIFY(!t.contains(QStringLiteral("mala-clave")) &&
                    !t.contains(QStringLiteral("nueva123")));
        QVERIFY(TerminacionSolicitada);
        // The lock-out is stored as Bloqueada = 1, and sign-in then fails with a text naming the
        // lock.
        QCOMPARE(base_
                     ->Valor(QStringLiteral("SELECT Bloqueada FROM Usuarios WHERE IdUsuario = "
                                            "'ana'"))
                     .toInt(),
                 1);
        try {
            Entra(QStringLiteral("ana"), QStringLiteral("inicial1"));
            QFAIL("la cuenta bloqueada inició sesión");
        } catch (const ErrorTarvelion& e) {
            QVERIFY2(e.Texto().contains(QStringLiteral("bloqueada")), qPrintable(e.Texto()));
        }
        // The unlock step needs the tool's path from the environment; without it the test stops
        // here as skipped.
        if (qEnvironmentVariable("MORAVEL_ADMIN").isEmpty())
            QSKIP("sin ruta de moravel-admin");
        // Runs the tool with the command desbloquea, the test database's path and the login. It
        // waits up to 60 seconds and expects exit code 0.
        QProcess admin;
        admin.start(qEnvironmentVariable("MORAVEL_ADMIN"),
                    {QStringLiteral("desbloquea"), base_->Ruta(), QStringLiteral("ana")});
        QVERIFY(admin.waitForFinished(60000));
        QCOMPARE(admin.exitCode(), 0);
        // The password was never changed during the failed attempts, so inicial1 signs in again
        // once the account is unlocked.
        Entra(QStringLiteral("ana"), QStringLiteral("inicial1"));
        QCOMPARE(UsuarioBase, QStringLiteral("ana"));
    }

    // The list, for the administrator from the menu: one row per user, the count below.
    void lista() {
        // Signs in as jefe, whose permission enables the menu entry. Triggering the entry must
        // leave the global fUsuarios set.
        Entra(QStringLiteral("jefe"), QStringLiteral("jefe1"));
        TfPrinc principal;
        QVERIFY(principal.Usuarios1->isEnabled());
        principal.Usuarios1->trigger();
        QVERIFY(fUsuarios);
        const ModeloGrilla& m = fUsuarios->DBGrid1->Modelo();
        // The three users from init, with ana in the first row's Login column and the count shown
        // in the window's label.
        QCOMPARE(m.Filas(), 3);
        QCOMPARE(m.Titulo(0), QStringLiteral("J.D."));
        QCOMPARE(m.Titulo(1), QStringLiteral("Login"));
        QCOMPARE(m.Texto(0, 1), QStringLiteral("ana"));
        QCOMPARE(fUsuarios->findChild<QLabel*>()->text(),
                 QStringLiteral("3 registros encontrados"));
        // Under ana, who lacks the permission, a new main window shows the entry disabled.
        Entra(QStringLiteral("ana"), QStringLiteral("inicial1"));
        TfPrinc deAna;
        QVERIFY(!deAna.Usuarios1->isEnabled());
        // The open list is deleted so AbreUsuarios cannot reuse it. Called directly under ana, it
        // must leave fUsuarios empty and show exactly one message.
        delete fUsuarios.data();
        GrabadoraInstalada g;
        AbreUsuarios();
        QVERIFY(!fUsuarios);
        QCOMPARE(g->Textos().size(), 1);
    }

private:
    // Gives reglas the special-user value, since the variable in reglas_data is local to it.
    static int especial() { return int(ReglaClave::UsuarioEspecial); }
};

TARVELION_PRUEBA_MAIN(TstUsuarios)
#include "tst_usuarios.moc"
