// User list.
#include "services/TfUsuarios.h"

#include "common/Grilla.h"
#include "common/Ventanas.h"
#include "db/Consulta.h"

#include <QFrame>
#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

// Builds a fixed layout of a toolbar panel, the grid and a status bar whose single label holds the
// row count, then fills the list at once, so the window opens already populated.
TfUsuarios::TfUsuarios(QWidget* padre) : QWidget(padre) {
    setObjectName(QStringLiteral("fUsuarios"));
    setWindowTitle(QStringLiteral("Administrador de usuarios"));
    auto* herramientas = new QFrame(this);
    herramientas->setObjectName(QStringLiteral("Panel1"));
    herramientas->setFrameShape(QFrame::StyledPanel);
    herramientas->setMinimumHeight(30);
    DBGrid1 = new Grilla(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    cuenta_ = new QLabel(StatusBar1);
    StatusBar1->addWidget(cuenta_, 1);
    auto* todo = new QVBoxLayout(this);
    todo->setContentsMargins(0, 0, 0, 0);
    todo->setSpacing(0);
    todo->addWidget(herramientas);
    todo->addWidget(DBGrid1, 1);
    todo->addWidget(StatusBar1);
    // The column widths given in RefrescaListaUsers add up to 45+90+220+110+120+160+90+110 = 945,
    // which leaves 65 pixels of this width for the rest of the window.
    resize(1010, 480); // every column in view
    RefrescaListaUsers();
}

// The grid and the count are cleared before the query, so a failing read leaves neither old rows
// nor an old count; the wait cursor lasts until the method returns.
void TfUsuarios::RefrescaListaUsers() {
    Ventanas::CursorEspera espera;
    DBGrid1->Modelo().Vacia();
    cuenta_->clear();
    // ISNULL keeps a missing second surname from turning the whole name NULL, since + with a NULL
    // gives NULL in SQL Server; surname P, no second surname and name N give "P  N", with two
    // spaces.
    Consulta q{QStringLiteral("SELECT (Paterno + ' '+ISNULL(Materno,'')+' '+Nombres) AS Nombre,"),
               QStringLiteral("       IdDistrital, IdUsuario, CorreoE, Telefono,"),
               QStringLiteral("       Localidad, Cargo, Servicio"), QStringLiteral("FROM Usuarios"),
               QStringLiteral("ORDER BY IdUsuario")};
    // A failing list is shown by the application's error display; the grid stays empty.
    DBGrid1->Modelo().Lee(q, {Columna("IdDistrital", "J.D.", 45, Qt::AlignCenter),
                              Columna("IdUsuario", "Login", 90), Columna("Nombre", "", 220),
                              Columna("Localidad", "", 110), Columna("Cargo", "", 120),
                              Columna("CorreoE", "e-mail", 160), Columna("Telefono", "", 90),
                              Columna("Servicio", "", 110)});
    // Runs after Lee, which received the column list, so that list is applied to the view.
    DBGrid1->AplicaColumnas();
    // The count is that of the rows just read, or 0 when the list came back empty.
    cuenta_->setText(QString::number(DBGrid1->Modelo().Filas()) +
                     QStringLiteral(" registros encontrados"));
}
