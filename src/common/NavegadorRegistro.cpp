// The registries' record navigator.
#include "common/NavegadorRegistro.h"

#include "common/EditorRegistro.h"
#include "common/Iconos.h"
#include "common/Mensajes.h"
#include "common/PanelTotales.h"
#include "db/Errores.h"

#include <QHBoxLayout>
#include <QToolButton>

// Builds the eight buttons in one row with no margins and a stretch after them, and wires each to
// its editor action. The enabled state is set once here; after that it follows the editor's Cambio
// signal.
NavegadorRegistro::NavegadorRegistro(EditorRegistro* editor, QWidget* padre)
    : QWidget(padre), editor_(editor) {
    setObjectName(QStringLiteral("DBNavigator1"));
    using Iconos::Dibujo;
    sbAnterior = BotonConsola(this, "sbAnterior", Dibujo::Anterior, QStringLiteral("anterior"));
    sbSiguiente = BotonConsola(this, "sbSiguiente", Dibujo::Siguiente, QStringLiteral("siguiente"));
    sbInsertar = BotonConsola(this, "sbInsertar", Dibujo::Insertar, QStringLiteral("insertar"));
    sbEliminar = BotonConsola(this, "sbEliminar", Dibujo::Eliminar, QStringLiteral("eliminar"));
    sbEditar = BotonConsola(this, "sbEditar", Dibujo::Editar, QStringLiteral("modificar"));
    sbGrabar = BotonConsola(this, "sbGrabar", Dibujo::Grabar, QStringLiteral("grabar"));
    sbCancelar = BotonConsola(this, "sbCancelar", Dibujo::Cancelar, QStringLiteral("cancelar"));
    sbRefrescar =
        BotonConsola(this, "sbRefrescar", Dibujo::Ejecutar, QStringLiteral("refrescar datos"));
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(1);
    for (QToolButton* b : {sbAnterior, sbSiguiente, sbInsertar, sbEliminar, sbEditar, sbGrabar,
                           sbCancelar, sbRefrescar})
        fila->addWidget(b);
    fila->addStretch(1);

    connect(sbAnterior, &QToolButton::clicked, this,
            [this] { Ejecuta(&EditorRegistro::Anterior); });
    connect(sbSiguiente, &QToolButton::clicked, this,
            [this] { Ejecuta(&EditorRegistro::Siguiente); });
    connect(sbInsertar, &QToolButton::clicked, this,
            [this] { Ejecuta(&EditorRegistro::Insertar); });
    connect(sbEditar, &QToolButton::clicked, this, [this] { Ejecuta(&EditorRegistro::Editar); });
    connect(sbGrabar, &QToolButton::clicked, this, [this] { Ejecuta(&EditorRegistro::Grabar); });
    connect(sbCancelar, &QToolButton::clicked, this,
            [this] { Ejecuta(&EditorRegistro::Cancelar); });
    connect(sbRefrescar, &QToolButton::clicked, this,
            [this] { Ejecuta(&EditorRegistro::Refresca); });
    // Deleting asks for confirmation first. A refusal leaves the record and the buttons as they
    // are.
    connect(sbEliminar, &QToolButton::clicked, this, [this] {
        if (Mensajes::Pregunta(QStringLiteral("¿Eliminar el registro?"),
                               QStringLiteral("Confirmar")))
            Ejecuta(&EditorRegistro::Eliminar);
    });
    connect(editor_, &EditorRegistro::Cambio, this, &NavegadorRegistro::Actualiza);
    Actualiza();
}

// Runs one editor action. An ErrorTarvelion it throws is shown as a message instead of passed on,
// and the buttons are updated afterwards in either case. Other exception types pass through
// without the update.
void NavegadorRegistro::Ejecuta(void (EditorRegistro::*accion)()) {
    try {
        (editor_->*accion)();
    } catch (const ErrorTarvelion& e) {
        Mensajes::MuestraError(e.Texto());
    }
    Actualiza();
}

// While navigating, the buttons for moving, inserting and refreshing are on, and deleting and
// editing need a current record; otherwise only saving and cancelling are on. Example: at row 0 of
// 5, Anterior is off and Siguiente on; at row 4 it is the reverse. A negative Actual() means no
// current record.
void NavegadorRegistro::Actualiza() {
    const bool navega = editor_->EstadoActual() == EditorRegistro::Estado::Navegando;
    const bool fila = editor_->Actual() >= 0;
    sbAnterior->setEnabled(navega && editor_->Actual() > 0);
    sbSiguiente->setEnabled(navega && editor_->Actual() + 1 < editor_->Filas());
    sbInsertar->setEnabled(navega);
    sbEliminar->setEnabled(navega && fila);
    sbEditar->setEnabled(navega && fila);
    sbGrabar->setEnabled(!navega);
    sbCancelar->setEnabled(!navega);
    sbRefrescar->setEnabled(navega);
}
