// Real file dialogs and the replaceable service behind them.
#include "common/Dialogos.h"

#include "db/ArchivosDeLaBase.h"
#include "db/Errores.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStringList>

namespace Dialogos {
namespace {

// Icons and type names from the file name only; the file itself is never opened.
class ProveedorPorNombre : public QFileIconProvider {
public:
    // This overload is overridden only so that the name-based overload below does not hide it; it
    // hands the request to the base class unchanged.
    QIcon icon(IconType tipo) const override { return QFileIconProvider::icon(tipo); }
    QIcon icon(const QFileInfo& info) const override {
        if (info.isDir())
            return QFileIconProvider::icon(QFileIconProvider::Folder);
        // The type comes from the file name alone, and the theme's icon for that type is used when
        // the theme has one; otherwise the generic file icon is shown.
        const QMimeType tipo = TipoPorNombre(info);
        const QIcon tema = QIcon::fromTheme(tipo.iconName());
        return tema.isNull() ? QFileIconProvider::icon(QFileIconProvider::File) : tema;
    }
    QString type(const QFileInfo& info) const override {
        if (info.isDir())
            return QStringLiteral("Carpeta");
        const QMimeType tipo = TipoPorNombre(info);
        // An extension the MIME database does not know gives its default type, which is shown as
        // "Archivo" instead of that type's comment.
        return tipo.isDefault() ? QStringLiteral("Archivo") : tipo.comment();
    }

private:
    static QMimeType TipoPorNombre(const QFileInfo& info) {
        // MatchExtension makes the database look only at the name, so listing a folder never reads
        // the contents of its files.
        return QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    }
};

// One provider is shared by every dialog for the life of the program; CreaDialogo stores its
// address, so it must outlive each dialog, which a function-local static does.
ProveedorPorNombre& Proveedor() {
    static ProveedorPorNombre proveedor;
    return proveedor;
}

QString Ejecuta(const Peticion& p, QFileDialog::AcceptMode modo) {
    QFileDialog* dialogo = CreaDialogo(QApplication::activeWindow(), p.titulo);
    // CreaDialogo turns delete-on-close on; here it is turned off because selectedFiles is read
    // after exec returns, and the explicit delete below frees the dialog.
    dialogo->setAttribute(Qt::WA_DeleteOnClose, false);
    dialogo->setAcceptMode(modo);
    dialogo->setFileMode(modo == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                         : QFileDialog::ExistingFile);
    dialogo->setNameFilter(FiltroQt(p.filtro));
    dialogo->setDefaultSuffix(p.extensionDefecto);
    QString elegido;
    // A cancelled dialog, or one that returns no file, leaves the result as an empty text.
    if (dialogo->exec() == QDialog::Accepted && !dialogo->selectedFiles().isEmpty())
        elegido = dialogo->selectedFiles().constFirst();
    delete dialogo;
    return elegido;
}

class DialogosQt : public Servicio {
public:
    QString GuardarComo(const Peticion& p) override { return Ejecuta(p, QFileDialog::AcceptSave); }
    QString Abrir(const Peticion& p) override { return Ejecuta(p, QFileDialog::AcceptOpen); }
};

std::shared_ptr<Servicio>& Actual() {
    // The service starts as the real Qt dialogs until Instala replaces it.
    static std::shared_ptr<Servicio> servicio = std::make_shared<DialogosQt>();
    return servicio;
}

} // namespace

QFileDialog* CreaDialogo(QWidget* padre, const QString& titulo) {
    auto* dialogo = new QFileDialog(padre, titulo);
    dialogo->setOption(QFileDialog::DontUseNativeDialog);
    dialogo->setIconProvider(&Proveedor());
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    return dialogo;
}

bool EsArchivoDeLaBase(const QString& ruta) {
    return ArchivosDeLaBase::Es(ruta);
}

std::shared_ptr<Servicio> Instala(std::shared_ptr<Servicio> servicio) {
    auto anterior = Actual();
    // A null service puts the real dialogs back, so Actual() never holds null; the previous
    // service is returned so a caller can restore it.
    Actual() = servicio ? std::move(servicio) : std::make_shared<DialogosQt>();
    return anterior;
}

// Whatever answered the request, the database's own files are refused before anything opens
// them.
QString GuardarComo(const Peticion& peticion) {
    const QString elegido = Actual()->GuardarComo(peticion);
    if (EsArchivoDeLaBase(elegido))
        throw ErrorArchivo(QStringLiteral("El archivo %1 es la base de datos del registro: elija "
                                          "otro nombre para guardar.")
                               .arg(QDir::toNativeSeparators(elegido)));
    return elegido;
}
QString Abrir(const Peticion& peticion) {
    const QString elegido = Actual()->Abrir(peticion);
    // Opening leaves the refusal and its message to ArchivosDeLaBase::Rechaza, while GuardarComo
    // above builds its own.
    ArchivosDeLaBase::Rechaza(elegido, QStringLiteral("abrir"));
    return elegido;
}

QString FiltroQt(const QString& filtro) {
    const QStringList partes = filtro.split(QLatin1Char('|'));
    QStringList filtros;
    for (int i = 0; i + 1 < partes.size(); i += 2) {
        QString patrones = partes[i + 1];
        patrones.replace(QLatin1Char(';'), QLatin1Char(' '));
        filtros << partes[i] + QStringLiteral(" (") + patrones + QLatin1Char(')');
    }
    return filtros.join(QStringLiteral(";;"));
}

} // namespace Dialogos
