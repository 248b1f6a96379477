// The data module and the session start.
#include "sesion/TdmDatos.h"

#include "common/Mensajes.h"
#include "common/Utilidades.h"
#include "db/Consulta.h"
#include "sesion/Configuracion.h"
#include "sesion/Globales.h"
#include "sesion/ServiciosSesion.h"

namespace {
// Set by the latest constructor and cleared only by the destructor of that same object.
TdmDatos* instancia = nullptr;
}

QString DecryptIP(const QString& texto) {
    QString r;
    for (QChar c : texto.left(255)) {
        switch (c.unicode()) {
        case '3':
            r += QLatin1Char('9');
            break;
        case '4':
            r += QLatin1Char('8');
            break;
        case '5':
            r += QLatin1Char('7');
            break;
        case '7':
            r += QLatin1Char('5');
            break;
        case '8':
            r += QLatin1Char('4');
            break;
        case '9':
            r += QLatin1Char('3');
            break;
        default:
            r += c;
        }
    }
    return r;
}

QString EncryptIP(const QString& texto) {
    // Because the swap undoes itself, scrambling and unscrambling are the same function.
    return DecryptIP(texto);
}

QString ConsejoCarpeta(const QString& carpetaSistema) {
    // The comparison uses the upper-cased path, so a lower-case "c:\moravel" matches too; the
    // advice then shows the folder in upper case.
    const QString c = carpetaSistema.toUpper();
    if (c == QLatin1String("C:\\MORAVEL\\TARVELION") || c == QLatin1String("C:\\MORAVEL"))
        return {};
    return QStringLiteral("Ud. ha instalado el sistema TELMARO en la carpeta ") + c +
           QStringLiteral("\n") +
           QString::fromUtf8("Aunque tecnicamente no existe ningún problema en eso, le "
                             "solicitamos trasladar todos") +
           QStringLiteral("\n") +
           QStringLiteral("estos archivos a una nueva carpeta llamada MORAVEL (de la unidad "
                          "C:)con el objetivo") +
           QStringLiteral("\n") +
           QString::fromUtf8("simple de que en un futuro podamos darle un soporte técnico "
                             "mucho más rápido.") +
           QStringLiteral("\n\n") + QString::fromUtf8("Gracias por su colaboración");
}

TdmDatos::TdmDatos(QObject* padre) : QObject(padre) {
    // Registers this connection as the program's main one and wires its hooks: before each connect
    // the string is rebuilt from the current globals, and a credential request goes through
    // PideCredenciales.
    instancia = this;
    Conexion::FijaPrincipal(&moravel_);
    moravel_.antesDeConectar = [this] {
        MORAVELBeforeConnect();
        return cadena_;
    };
    moravel_.pideCredenciales = [this](QString& u, QString& c) { return PideCredenciales(u, c); };
}

TdmDatos::~TdmDatos() {
    // The instance is cleared only while it still points here, so destroying an older module does
    // not erase a newer one.
    if (instancia == this)
        instancia = nullptr;
}

TdmDatos* TdmDatos::Instancia() {
    return instancia;
}

void TdmDatos::MORAVELBeforeConnect() {
    // Whether the login prompt appears follows the INI's Dialogo, read again at every connect.
    moravel_.pideLogin = Dialogo;
    moravel_.estacion = NombreComputadora();
    moravel_.carpetaBase = CarpetaSistema;
    // Values from the INI are quoted when needed, so a password holding ";" reaches the server
    // whole instead of cutting the string.
    const auto v = &Conexion::ValorCadena;
    // The INI holds the server in scrambled form and it is unscrambled here; the workstation ID is
    // the local computer name.
    cadena_ = QStringLiteral("Provider=SQLOLEDB.1;Password=") + v(Password) + QStringLiteral(";") +
              QStringLiteral("Persist Security Info=False;") + QStringLiteral("User ID=") +
              v(Usuario) + QStringLiteral(";") + QStringLiteral("Initial Catalog=") + v(BaseDatos) +
              QStringLiteral(";") + QStringLiteral("Data Source=") + v(DecryptIP(Servidor)) +
              QStringLiteral(";") + QStringLiteral("Use Procedure for Prepare=1;") +
              QStringLiteral("Auto Translate=True;") + QStringLiteral("Packet Size=4096;") +
              QStringLiteral("Workstation ID=") + NombreComputadora() + QStringLiteral(";") +
              QStringLiteral("Use Encryption for Data=False;") +
              QStringLiteral("Tag with column collation when possible=False");
}

bool TdmDatos::PideCredenciales(QString& usuario, QString& clave) {
    const auto& pide = Servicios().pideCredenciales;
    // With no credential service set this reports a cancel, just as a refused prompt does.
    return pide && pide(moravel_.Nombre(), usuario, clave);
}

void TdmDatos::DataModuleCreate() {
    // Configuration must come first, because the connection string built before the first connect
    // reads the globals it sets; the version check is then the first step that queries the
    // database.
    LeeConfiguracion();
    RevisarDetalles();
    LeePerfil();
    // An empty database login after the profile read is taken as a login with no registered user.
    if (UsuarioBase.isEmpty()) {
        Mensajes::Muestra(QStringLiteral("Acceso del usuario"), Mensajes::Icono::Error,
                          QStringLiteral("No se encuentra ese usuario registrado\no no pertenece a "
                                         "Dadudoz Urever !\npor favor verifique"));
        // SolicitaTerminacion only queues the quit, so the entry log and the folder advice below
        // still run in this call.
        SolicitaTerminacion();
    }
    RegistraLogs(QStringLiteral("ENTRADA"));
#ifdef Q_OS_WIN
    // Only Windows has the drive C: that the advice speaks of.
    if (const QString consejo = ConsejoCarpeta(CarpetaSistema); !consejo.isEmpty())
        MuestraInformacion(consejo);
#endif
}

void TdmDatos::RevisarDetalles() {
    Consulta qRevisa({QStringLiteral("SELECT *"), QStringLiteral("FROM Actualizacion"),
                      QStringLiteral("WHERE Modulo='Tarvelion'")},
                     &moravel_);
    qRevisa.Abre();
    const QString nroVersion = qRevisa.TextoCampo(QStringLiteral("NroVersion"));
    const QString direccion = qRevisa.TextoCampo(QStringLiteral("DireccionFTP"));
    const QString novedades = qRevisa.TextoCampo(QStringLiteral("NuevasUtilidades"));
    qRevisa.Cierra();
    // Any difference counts, an older published version too.
    if (nroVersion.trimmed() != VersionModulo().trimmed() && Servicios().ofreceActualizacion)
        Servicios().ofreceActualizacion(nroVersion, direccion, novedades);
}

void TdmDatos::LeePerfil() {
    Consulta qVariables(
        {QStringLiteral("SELECT SUSER_SNAME() AS UsuarioBase,"),
         QStringLiteral("       DB_NAME() AS NombreBase,"),
         QStringLiteral("       IdUsuario, Paterno, Materno, Nombres,"),
         QStringLiteral("       IdDistrital, Localidad,"),
         QStringLiteral("       IS_MEMBER('Sis_AdministraUsuarios') AS Sis_AdministraUsuarios,"),
         QStringLiteral("       IS_MEMBER('Sis_RespondeForo') AS Sis_RespondeForo,"),
         QStringLiteral("       IS_MEMBER('PSi_Lee') AS PSi_Lee,"),
         QStringLiteral("       IS_MEMBER('PSi_GMA_Escribe') AS PSi_GMA_Escribe,"),
         QStringLiteral("       IS_MEMBER('PSi_GMA_Elimina') As PSi_GMA_Elimina,"),
         QStringLiteral("       IS_MEMBER('PSi_GMA_MiraOtras') As PSi_GMA_MiraOtras,"),
         QStringLiteral("       IS_MEMBER('PSi_Ciclos_Escribe') As PSi_Ciclos_Escribe"),
         QStringLiteral("FROM Usuarios"), QStringLiteral("WHERE IdUsuario=SUSER_SNAME()")},
        &moravel_);
    qVariables.Abre();
    // Lower-cased and trimmed so that it compares directly with kCuentaDesarrollador.
    UsuarioBase = qVariables.TextoCampo(QStringLiteral("UsuarioBase")).toLower().trimmed();
    NombreBase = qVariables.TextoCampo(QStringLiteral("NombreBase"));
    Paterno = qVariables.TextoCampo(QStringLiteral("Paterno"));
    Materno = qVariables.TextoCampo(QStringLiteral("Materno"));
    Nombres = qVariables.TextoCampo(QStringLiteral("Nombres"));
    IdDistrital = qVariables.TextoCampo(QStringLiteral("IdDistrital"));
    Localidad = qVariables.TextoCampo(QStringLiteral("Localidad"));
    // IS_MEMBER gives 1 for a member, 0 for a non-member and NULL when the role does not exist, so
    // only 1 grants the right.
    auto derecho = [&](const char* rol) {
        return qVariables.EnteroCampo(QString::fromLatin1(rol)) == 1;
    };
    Sis_AdministraUsuarios = derecho("Sis_AdministraUsuarios");
    Sis_RespondeForo = derecho("Sis_RespondeForo");
    PSi_Ciclos_Escribe = derecho("PSi_Ciclos_Escribe");
    PSi_GMA_Escribe = derecho("PSi_GMA_Escribe");
    PSi_GMA_MiraOtras = derecho("PSi_GMA_MiraOtras");
    PSi_GMA_Elimina = derecho("PSi_GMA_Elimina");
    qVariables.Cierra();
}

void TdmDatos::RegistraLogs(const QString& evento) {
    // Only the event "ENTRADA" is logged, and never for the developer's login or workstation.
    if (UsuarioBase == QLatin1String(kCuentaDesarrollador) ||
        NombreComputadora() == QLatin1String(kEquipoDesarrollador) ||
        evento != QLatin1String("ENTRADA"))
        return;
    // The procedure is called with no parameters.
    Consulta stEntrando({QStringLiteral("EXEC LogEntrada;1")}, &moravel_);
    stEntrando.Ejecuta();
}

void TdmDatos::InsertaTablaImpresiones(const QString& xTipo, const QString& xSolicitud,
                                       const QString& xEmpresa) {
    // The insert names no columns, so the values must follow the table's column order: index,
    // login, type, request, server time, form number and company.
    Consulta cInserta({QStringLiteral("INSERT INTO Impresiones VALUES"), QStringLiteral("("),
                       QStringLiteral(":xIndice,"), QStringLiteral("SUSER_SNAME(),"),
                       QStringLiteral(":xTipo,"), QStringLiteral(":xSolicitud,"),
                       QStringLiteral("GETDATE(),"), QStringLiteral(":xNro,"),
                       QStringLiteral(":xEmpresa"), QStringLiteral(")")},
                      &moravel_);
    // The row's index is a random 10-character string; type, request and company are bound with
    // lengths 4, 10 and 60, and the form number comes from the print dialog's global.
    cInserta.Texto(QStringLiteral("xIndice"), CadenaAleatoria(10), 10);
    cInserta.Texto(QStringLiteral("xTipo"), xTipo, 4);
    cInserta.Texto(QStringLiteral("xSolicitud"), xSolicitud, 10);
    cInserta.Entero(QStringLiteral("xNro"), NumeroFormulario);
    cInserta.Texto(QStringLiteral("xEmpresa"), xEmpresa, 60);
    cInserta.Ejecuta();
}

int TdmDatos::qGestion() {
    // The year comes from the server's clock, not the workstation's.
    Consulta q({QStringLiteral("SELECT YEAR(GETDATE()) AS anio")}, &moravel_);
    q.Abre();
    return int(q.EnteroCampo(QStringLiteral("anio")));
}

void TdmDatos::RefrescaCaptionPrincipal() {
    // With no caption service set, this does nothing.
    if (Servicios().tituloPrincipal)
        Servicios().tituloPrincipal(QStringLiteral("GRAN MORAVEL - ") + TituloCompleto());
}

QString TdmDatos::TituloCompleto() {
    return QString::fromUtf8("TELMARO - Registro de Vacunación y Tránsito de Ganado");
}
