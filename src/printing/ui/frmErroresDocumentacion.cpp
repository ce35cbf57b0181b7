/*
 * Shows the documentation errors handed over by the caller in a grid, under a line that names the
 * applicant. The constructor builds the widgets without reading the Let fields; the caller sets
 * those and then calls Carga, which fills the line and the rows. The tools arrive by id at
 * pulsaHerramienta, which closes the window or moves the grid's row. Closing passes through
 * reject, where the window's position is stored.
 */
#include "printing/ui/frmErroresDocumentacion.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "shell/ui/datagrid.h"
#include "shell/ui/formularios.h"
#include "shell/ui/herramientas.h"
#include "shell/ui/navegacion_filas.h"
#include "shell/ui/window_frame.h"
#include "shell/ui/texto_completo.h"

namespace {

const Qt::Alignment kDerechaErroresDoc = Qt::AlignRight | Qt::AlignVCenter;

// Both of these close the window; the tools that move between rows come from the shared
// kHerramientasFilas.
constexpr Toolbar::Herramienta kHerramientasErroresDoc[] = {
    {"ID_Atras", "Atrás", "Atrás", QStyle::SP_ArrowBack},
    {"ID_Salir", "&Salir", "", QStyle::SP_DialogCloseButton},
};

}  // namespace

frmErroresDocumentacion::frmErroresDocumentacion(QWidget* parent) : QDialog(parent)
{
    // Has to come first: the menus and the toolbar built below take their actions from this table
    // by id.
    herramientas_ = Toolbar::crea(this, {Toolbar::kHerramientasFilas, kHerramientasErroresDoc},
                                  [this](const QString& id) { pulsaHerramienta(id); }, {.salirEstandar = true});
    // ID_Salir is in none of the toolbar groups below; adding it to the dialog ties it to the
    // window, which Qt requires for any shortcut it carries.
    addActions({herramientas_.value(QStringLiteral("ID_Salir"))});
    Funciones::MenusFilas(this, herramientas_);
    tlbErrores = Toolbar::creaBarra(this, QStringLiteral("tlbErrores"));
    tlbErrores->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Toolbar::agrupa(tlbErrores, herramientas_, {{"ID_Fila_Anterior", "ID_Fila_Siguiente"}, {"ID_Atras"}}, false);
    QVBoxLayout* layout =
        WindowFrame::begin(this, QStringLiteral("frmErroresDocumentacion"), QStringLiteral("Errores de documentación"),
                           QSize(900, 460), nullptr, tlbErrores, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);  // a dialog: no maximize button

    QVBoxLayout* cuerpo = WindowFrame::body(layout, QMargins(8, 6, 8, 6));
    Label1 = new QLabel(QStringLiteral("Se han detectado los siguientes errores al no haber marcado la documentación "
                                       "correspondiente en la pantalla de listado de comprobación"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    cuerpo->addWidget(Label1);
    lblSolicitante = WindowFrame::applicantLine(this, cuerpo);
    dbgErrores = new DataGrid(this);
    dbgErrores->setObjectName(QStringLiteral("dbgErrores"));
    dbgErrores->setColumns({{QStringLiteral("Criterio"), QStringLiteral("Criterio"), 800, kDerechaErroresDoc},
                            {QStringLiteral("Descripción"), QStringLiteral("Descripción"), 6500},
                            {QStringLiteral("Impreso"), QStringLiteral("Impreso"), 900},
                            {QStringLiteral("Nº Parcela"), QStringLiteral("Nº Parcela"), 1000, kDerechaErroresDoc}});
    dbgErrores->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgErrores->setGroupBoxVisible(false);
    // The column is looked up by its key, so columns can be moved or added without touching these
    // lines.
    dbgErrores->model()->column(dbgErrores->columnIndex(QStringLiteral("Descripción"))).textTip = true;
    cuerpo->addWidget(dbgErrores, 1);
    cuerpo->addWidget(
        new TextoCompleto(dbgErrores->view(), dbgErrores->columnIndex(QStringLiteral("Descripción")), this));

    stbErrores = WindowFrame::statusBar(this, layout, QStringLiteral("stbErrores"));
}

frmErroresDocumentacion::~frmErroresDocumentacion() = default;

// Needs the Let fields set beforehand. The application number goes through toInt, so "0012" shows
// as 12 and a text that is no number shows as 0.
void frmErroresDocumentacion::Carga()
{
    Funciones::InicializaFormulario(this);
    Funciones::MuestraUsuarioBarraEstado(stbErrores);
    lblSolicitante->setText(QStringLiteral(" Solicitante: ") + LetCifNif + QLatin1Char(' ') + LetNombreSolicitante +
                            QStringLiteral(" Solicitud: ") + QString::number(LetSolicitud.toInt()));
    // The rows are kept in the window, and their count is taken from the error list, one row for
    // each error.
    filas_ = Impresion::FilasErroresDocumentacion(LetErrores);
    dbgErrores->setRows(filas_, int(LetErrores.size()));
}

// An id that is not one of the two closing tools is passed on as a row movement.
void frmErroresDocumentacion::pulsaHerramienta(const QString& id)
{
    if (id == QLatin1String("ID_Atras") || id == QLatin1String("ID_Salir"))
        reject();
    else
        Funciones::MueveFilaGrid(dbgErrores, id);
}

// Qt also calls this for Escape and for the title bar's close button, so those store the position
// too.
void frmErroresDocumentacion::reject()
{
    Funciones::GuardaPosicionFormulario(this);
    QDialog::reject();
}
