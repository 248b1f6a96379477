// The program's print destinations.
#include "print/DestinoImpresion.h"

#include "common/Dialogos.h"
#include "print/Informe.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace DestinoImpresion {

// The PDF entry is appended after the system's printer names, so its index is always the list's
// size minus one, which IndiceArchivoPdf relies on.
QStringList Impresoras() {
    QStringList lista = QPrinterInfo::availablePrinterNames();
    lista << QStringLiteral("Archivo PDF");
    return lista;
}

bool Imprime(const Informe& informe, int indice) {
    QPrinter impresora(QPrinter::HighResolution);
    // Any index at or past the PDF entry's goes to a file; Impresoras() is queried again here, so
    // the list must match the one the index was chosen from.
    if (indice >= IndiceArchivoPdf()) {
        const QString archivo =
            Dialogos::GuardarComo({QStringLiteral("Guardar como"), QStringLiteral("pdf"),
                                   QStringLiteral("Documento PDF (.pdf)|*.pdf")});
        // An empty name means the user cancelled the dialog; nothing is printed.
        if (archivo.isEmpty())
            return false;
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(archivo);
    } else {
        impresora.setPrinterName(Impresoras().value(indice));
    }
    informe.Imprime(impresora);
    return true;
}

} // namespace DestinoImpresion
