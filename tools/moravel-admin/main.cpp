// moravel-admin: creates and seeds the embedded registry database, manages its logins and
// roles, and runs single T-SQL statements through the program's own query layer.
#include "BaseDemo.h"
#include "Rescate.h"
#include "app/FirmaPaquete.h"
#include "common/Utilidades.h"
#include "db/Conexion.h"
#include "db/Consulta.h"
#include "db/Errores.h"
#include "db/Esquema.h"
#include "db/ServidorEmbebido.h"
#include "guides/CodigoGuia.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

namespace {

// Help text printed for "--help", "-h", an empty command line, or a command that matches none of
// the branches in Ejecuta. It also documents the exit codes that VerificaGuia returns.
const char* const kAyuda = R"(Uso: moravel-admin COMANDO ARCHIVO [opciones]

Comandos:
  crear ARCHIVO                       base de datos vacía del registro
  demo ARCHIVO [--guias N] [--certificados N]
                                      base de demostración (geografía real, certificados,
                                      guías, vehículos, foro, usuarios de ejemplo)
  login ARCHIVO LOGIN CLAVE [--distrital DIS] [--paterno P] [--nombres N]
                                      nuevo inicio de sesión; con --distrital también su
                                      registro en Usuarios
  rol ARCHIVO LOGIN ROL               agrega el inicio de sesión a la función de base de datos
  clave ARCHIVO LOGIN CLAVE           cambia la contraseña
  desbloquea ARCHIVO LOGIN            desbloquea la cuenta (Usuarios.Bloqueada = 0)
  usuarios-demo                       lista los usuarios de la base de demostración
  sql ARCHIVO "SENTENCIA" [--usuario LOGIN]
                                      ejecuta una sentencia T-SQL como LOGIN (por defecto
                                      sistemas) e imprime el resultado separado por ";"
  revisa ARCHIVO                      revisión completa del archivo (sale con 1 si está dañado)
  rescata ARCHIVO NUEVO               copia a NUEVO todas las filas que aún se pueden leer

Firma de las actualizaciones:
  claves CARPETA                      nuevo par de claves Ed25519: CARPETA/tarvelion_firma.pem
                                      (privada, solo para su dueño) y tarvelion_firma.pub
  firma PAQUETE CLAVE                 escribe PAQUETE.sig, la firma del paquete con la clave
                                      privada CLAVE

Guías firmadas (la clave de una oficina también se crea con "claves"):
  verifica TEXTO --claves CLAVES [--base ARCHIVO] [--usuario LOGIN]
                                      verifica el código impreso en una guía. CLAVES: las
                                      claves públicas de las oficinas ("SCZ:base64, base64"),
                                      o un archivo .pub; con --base también la compara con la
                                      guía del registro. Sale con 0 si es auténtica (y, con
                                      --base, vigente), 4 si no es auténtica, 5 si es auténtica
                                      pero el registro la tiene modificada, borrada o no la
                                      conoce, 6 si no se pudo leer el registro
)";

// Converts the text to UTF-8 and writes it to stdout as is, with no newline added, so every caller
// ends its own lines with "\n".
void Escribe(const QString& texto) {
    std::fputs(texto.toUtf8().constData(), stdout);
}

// Also runs after "demo" builds its base, so the logins it prints are the ones that base was
// seeded with.
void EscribeUsuariosDemo() {
    Escribe(QStringLiteral("Usuarios de demostración (login / contraseña / perfil):\n"));
    for (const LoginDemo& l : LoginsDemo())
        Escribe(QStringLiteral("  %1 / %2 / %3\n")
                    .arg(QString::fromUtf8(l.login), QString::fromUtf8(l.clave),
                         QString::fromUtf8(l.perfil)));
}

// Takes the first occurrence of the flag `nombre` and returns the element after it. It removes
// both from `args`, so the later takeFirst calls never see them as positional values. For example,
// ["x", "--usuario", "ana", "y"] returns "ana" and leaves ["x", "y"]. If the flag is missing or is
// the last element, `args` is untouched and `defecto` comes back.
QString Opcion(QStringList& args, const QString& nombre, const QString& defecto = {}) {
    const qsizetype i = args.indexOf(nombre);
    if (i < 0 || i + 1 >= args.size())
        return defecto;
    const QString valor = args[i + 1];
    args.remove(i, 2);
    return valor;
}

// An administration session on the file, with the server functions registered.
struct Sesion {
    // The fixed connection name under which QSqlDatabase registers the file; the destructor
    // removes the connection by this same name.
    QString nombre = QStringLiteral("admin");
    QSqlDatabase bd;
    // The existence check comes first because the QSQLITE driver creates an empty database file
    // when it opens a path that does not exist.
    explicit Sesion(const QString& ruta) {
        if (!QFileInfo::exists(ruta))
            throw ErrorArchivo(QStringLiteral("No existe la base de datos %1.").arg(ruta));
        bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
        bd.setDatabaseName(ruta);
        if (!bd.open())
            throw ErrorBaseDatos(QStringLiteral("No se pudo abrir %1.").arg(ruta));
        Esquema::PreparaConexion(bd);
        // The driver handle is a QVariant holding a sqlite3 pointer. constData points at that
        // pointer, so it is cast to sqlite3* const* and dereferenced before the schema update
        // receives the raw handle.
        const QVariant h = bd.driver()->handle();
        Esquema::Actualiza(*static_cast<sqlite3* const*>(h.constData()));
    }
    // `bd` is reset before removeDatabase so no QSqlDatabase object still refers to the connection
    // when Qt drops it.
    ~Sesion() {
        bd.close();
        bd = QSqlDatabase();
        QSqlDatabase::removeDatabase(nombre);
    }
};

// Runs one statement through Conexion/Consulta as `usuario`, instead of through a raw SQLite
// connection.
int Sql(const QString& ruta, const QString& sentencia, const QString& usuario) {
    Conexion conexion(QStringLiteral("admin-sql"));
    conexion.AbreConfiable(ruta, usuario, NombreComputadora(), QStringLiteral("Moravel"));
    Consulta q(&conexion);
    q.Agrega(sentencia);
    // The branch is chosen by the first six characters, trimmed and upper-cased. For example, "
    // select 1" gives "SELECT" and prints a result set, while "WITH ..." or "UPDATE ..." go to
    // Ejecuta and print only a count.
    const QString inicio = sentencia.trimmed().left(6).toUpper();
    if (inicio == QLatin1String("SELECT")) {
        q.Abre();
        // The first line holds the field names. Each row then prints its values in the same field
        // order, with the literal NULL for null fields.
        Escribe(q.Campos().join(QLatin1Char(';')) + QLatin1Char('\n'));
        for (q.Primero(); !q.Eof(); q.Siguiente()) {
            QStringList valores;
            for (const QString& c : q.Campos())
                valores << (q.EsNulo(c) ? QStringLiteral("NULL") : q.TextoCampo(c));
            Escribe(valores.join(QLatin1Char(';')) + QLatin1Char('\n'));
        }
    } else {
        const int n = q.Ejecuta();
        Escribe(QStringLiteral("filas afectadas\n%1\n").arg(n));
    }
    return 0;
}

// A new key pair in `carpeta`; an existing key is never replaced.
int Claves(const QString& carpeta) {
    // mkpath makes any missing parent folders. If the folder still cannot be created, the error
    // shows up when the private key file fails to open.
    QDir().mkpath(carpeta);
    const QString privada = QDir(carpeta).filePath(QStringLiteral("tarvelion_firma.pem"));
    const QString publica = QDir(carpeta).filePath(QStringLiteral("tarvelion_firma.pub"));
    // The refusal covers only the private key; the public file next to it is simply truncated and
    // rewritten below.
    if (QFileInfo::exists(privada))
        throw ErrorArchivo(
            QString::fromUtf8("Ya existe %1: no se reemplaza una clave.").arg(privada));
    const FirmaPaquete::Claves c = FirmaPaquete::GeneraClaves();
    // Created readable by its owner only, before the key is written into it.
    QFile f(privada);
    // NewOnly makes the open fail if the file appeared after the check above. Passing owner-only
    // permissions at creation means the key bytes never sit in a file that others can read. The
    // write must cover the whole PEM and then flush.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        f.write(c.privadaPem) != c.privadaPem.size() || !f.flush())
        throw ErrorArchivo(QString::fromUtf8("No se pudo escribir %1.").arg(privada));
    f.close();
    QFile p(publica);
    // The public key is written as a single line of text followed by a newline.
    if (!p.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        p.write(c.publica.toLatin1() + "\n") <= 0)
        throw ErrorArchivo(QString::fromUtf8("No se pudo escribir %1.").arg(publica));
    Escribe(QString::fromUtf8("Clave privada: %1 (guárdela fuera de los equipos de las oficinas)\n"
                              "Clave pública: %2\n%3\n")
                .arg(privada, publica, c.publica));
    return 0;
}

// Reads the whole private key file. It computes the package's huella (size and SHA-256, as printed
// below) and signs that huella rather than the raw bytes.
int Firma(const QString& paquete, const QString& clave) {
    QFile k(clave);
    if (!k.open(QIODevice::ReadOnly))
        throw ErrorArchivo(QString::fromUtf8("No se pudo leer la clave %1.").arg(clave));
    const FirmaPaquete::Huella h = FirmaPaquete::HuellaDe(paquete);
    const QByteArray firma = FirmaPaquete::Firma(h, k.readAll());
    // QSaveFile writes to a temporary file and replaces PAQUETE.sig only on commit, so a failed
    // write leaves any earlier signature in place.
    QSaveFile s(paquete + QStringLiteral(".sig"));
    if (!s.open(QIODevice::WriteOnly) || s.write(firma) != firma.size() || !s.commit())
        throw ErrorArchivo(QString::fromUtf8("No se pudo escribir %1.sig.").arg(paquete));
    Escribe(QString::fromUtf8("Firma escrita: %1.sig (%2 bytes, SHA-256 %3)\n")
                .arg(paquete)
                .arg(h.tamano)
                .arg(QString::fromLatin1(h.sha256.toHex())));
    return 0;
}

// The check of a guide's code, as the "Verificar guía" window makes it.
int VerificaGuia(const QString& texto, QStringList& args) {
    // CLAVES can be the key list itself or a path. When it names a readable regular file, that
    // file's contents, read as Latin-1, replace it; otherwise the argument is parsed as the list.
    QString claves = Opcion(args, QStringLiteral("--claves"));
    if (claves.isEmpty())
        throw ErrorArchivo(QString::fromUtf8("Falta --claves: las claves públicas de las "
                                             "oficinas."));
    if (QFile f(claves); QFileInfo(claves).isFile() && f.open(QIODevice::ReadOnly))
        claves = QString::fromLatin1(f.readAll());
    const QString base = Opcion(args, QStringLiteral("--base"));
    std::unique_ptr<Conexion> conexion;
    // The registry connection is opened only when --base is given, and --usuario is consumed only
    // then. Without it, VerificaCodigo receives a null connection and checks the signature alone.
    if (!base.isEmpty()) {
        conexion = std::make_unique<Conexion>(QStringLiteral("admin-verifica"));
        conexion->AbreConfiable(
            base, Opcion(args, QStringLiteral("--usuario"), QStringLiteral("sistemas")),
            NombreComputadora(), QStringLiteral("Moravel"));
    }
    const VerificacionGuia v = VerificaCodigo(texto, LeeClavesOficinas(claves), conexion.get());
    Escribe(v.titulo + QLatin1Char('\n') + v.detalle + QLatin1Char('\n'));
    for (const QString& d : v.diferencias)
        Escribe(QStringLiteral("  ") + d + QLatin1Char('\n'));
    // Exit codes: Vigente gives 0. NoAutentica gives 4. Any other state gives 5. SinRegistro gives
    // 0 when no base was requested, since there was nothing to compare, and 6 when a base was
    // given.
    switch (v.estado) {
    case EstadoGuia::Vigente:
        return 0;
    case EstadoGuia::SinRegistro:
        return base.isEmpty() ? 0 : 6;
    case EstadoGuia::NoAutentica:
        return 4;
    default:
        return 5;
    }
}

// Returns the process exit code. Commands that need no database file are handled first; ARCHIVO is
// required only after them.
int Ejecuta(QStringList args) {
    // A help flag anywhere in the arguments wins over the command. An empty command line returns
    // 2, while an explicit help request returns 0.
    if (args.isEmpty() || args.contains(QStringLiteral("--help")) ||
        args.contains(QStringLiteral("-h"))) {
        Escribe(QString::fromUtf8(kAyuda));
        return args.isEmpty() ? 2 : 0;
    }
    const QString comando = args.takeFirst();
    if (comando == QLatin1String("usuarios-demo")) {
        EscribeUsuariosDemo();
        return 0;
    }
    if (comando == QLatin1String("claves")) {
        if (args.isEmpty())
            throw ErrorArchivo(QStringLiteral("Falta la CARPETA de las claves."));
        // Only the first argument is used as the folder; anything after it is ignored.
        return Claves(args.first());
    }
    if (comando == QLatin1String("firma")) {
        if (args.size() < 2)
            throw ErrorArchivo(QStringLiteral("Uso: firma PAQUETE CLAVE"));
        return Firma(args[0], args[1]);
    }
    if (comando == QLatin1String("verifica")) {
        if (args.isEmpty())
            throw ErrorArchivo(QString::fromUtf8("Falta el TEXTO del código de la guía."));
        const QString texto = args.takeFirst();
        return VerificaGuia(texto, args);
    }
    if (args.isEmpty())
        throw ErrorArchivo(QStringLiteral("Falta el ARCHIVO de la base de datos."));
    const QString ruta = args.takeFirst();
    if (comando == QLatin1String("crear")) {
        Esquema::CreaBaseEmbebida(ruta);
        Escribe(QStringLiteral("Base de datos creada: %1\n").arg(ruta));
        return 0;
    }
    if (comando == QLatin1String("demo")) {
        OpcionesDemo o;
        // The defaults come from OpcionesDemo's own values. A non-numeric value, for example
        // "--guias abc", becomes 0 through toInt.
        o.guias = Opcion(args, QStringLiteral("--guias"), QString::number(o.guias)).toInt();
        o.certificados =
            Opcion(args, QStringLiteral("--certificados"), QString::number(o.certificados)).toInt();
        QElapsedTimer reloj;
        reloj.start();
        CreaBaseDemo(ruta, o);
        Escribe(QStringLiteral("Base de demostración creada: %1 (%2 guías, %3 certificados, "
                               "%4 s)\n")
                    .arg(ruta)
                    .arg(o.guias)
                    .arg(o.certificados)
                    .arg(double(reloj.elapsed()) / 1000.0, 0, 'f', 1));
        EscribeUsuariosDemo();
        return 0;
    }
    // RevisaArchivo's result becomes the exit code directly; the help text gives 1 for a damaged
    // file.
    if (comando == QLatin1String("revisa"))
        return RevisaArchivo(ruta);
    if (comando == QLatin1String("rescata")) {
        if (args.isEmpty())
            throw ErrorArchivo(QStringLiteral("Falta el archivo NUEVO."));
        return RescataArchivo(ruta, args.takeFirst());
    }
    if (comando == QLatin1String("sql")) {
        if (args.isEmpty())
            throw ErrorArchivo(QStringLiteral("Falta la SENTENCIA."));
        const QString sentencia = args.takeFirst();
        // The statement is taken before the --usuario lookup. A "--usuario" placed first would
        // therefore be treated as the statement.
        return Sql(ruta, sentencia,
                   Opcion(args, QStringLiteral("--usuario"), QStringLiteral("sistemas")));
    }
    if (comando == QLatin1String("login")) {
        if (args.size() < 2)
            throw ErrorArchivo(QStringLiteral("Uso: login ARCHIVO LOGIN CLAVE"));
        // LOGIN and CLAVE are the next two positional values, so the options must come after them.
        // The district is upper-cased; --paterno and --nombres default to the upper-cased login,
        // for example "jperez" gives "JPEREZ".
        const QString login = args.takeFirst(), clave = args.takeFirst();
        const QString distrital = Opcion(args, QStringLiteral("--distrital"));
        AgregaUsuario(ruta, login, clave, distrital.toUpper(),
                      Opcion(args, QStringLiteral("--paterno"), login.toUpper()),
                      Opcion(args, QStringLiteral("--nombres"), login.toUpper()));
        Escribe(QStringLiteral("Inicio de sesión creado: %1\n").arg(login));
        return 0;
    }
    // The session is opened for "rol", "clave" and "desbloquea", and also for any unrecognized
    // command. An unknown command on an existing file therefore still opens it and runs the schema
    // update before the help is printed. On a missing file it fails with the ErrorArchivo from
    // Sesion instead.
    Sesion sesion(ruta);
    // With fewer than two arguments this falls through to the help text and exit code 2, just like
    // an unknown command.
    if (comando == QLatin1String("rol") && args.size() >= 2) {
        ServidorEmbebido::AsignaRol(sesion.bd, args[0], args[1]);
        Escribe(QStringLiteral("%1 es miembro de %2\n").arg(args[0], args[1]));
        return 0;
    }
    if (comando == QLatin1String("clave") && args.size() >= 2) {
        ServidorEmbebido::CambiaClave(sesion.bd, args[0], args[1]);
        Escribe(QStringLiteral("Contraseña cambiada: %1\n").arg(args[0]));
        return 0;
    }
    if (comando == QLatin1String("desbloquea") && !args.isEmpty()) {
        ServidorEmbebido::Desbloquea(sesion.bd, args[0]);
        Escribe(QStringLiteral("Cuenta desbloqueada: %1\n").arg(args[0]));
        return 0;
    }
    // Exit code 2 marks a usage error, the same code used when the command line is empty.
    Escribe(QString::fromUtf8(kAyuda));
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    // Drops the program path so Ejecuta sees the command as its first element.
    args.removeFirst();
    try {
        return Ejecuta(args);
    } catch (const ErrorTarvelion& e) {
        std::fprintf(stderr, "Error: %s\n", e.Texto().toUtf8().constData());
        return 1;
    }
}
