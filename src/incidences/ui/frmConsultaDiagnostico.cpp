/*
 * Lists the diagnostic's incidences by applicant in a grid filtered by validation number. The
 * constructor builds the toolbar, the combo and the grid, and loads the rows before the window is
 * shown; choosing another validation loads them again through CargaJgrDiagnostico. That method
 * also fills filas_, the copy of the data in which buscar looks for the applicant picked in the
 * search window. Toolbar actions arrive by id at pulsaHerramienta, which opens other windows
 * through entry points.
 */
#include "incidences/ui/frmConsultaDiagnostico.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "incidences/entradas_incidencias.h"
#include "incidences/validaciones.h"
#include "shell/db/busqueda.h"
#include "shell/session/entry_points.h"
#include "shell/text/interaction.h"
#include "shell/ui/cargas.h"
#include "shell/ui/cursor_espera.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/formularios.h"
#include "shell/ui/frmQuikFind.h"
#include "shell/ui/herramientas.h"
#include "shell/ui/navegacion_filas.h"
#include "shell/ui/window_frame.h"
#include "shell/ui/window_prompter.h"

using namespace Incidencias;

namespace {

const Toolbar::Herramienta kHerramientasConsulta[] = {
    {"ID_Atras", "Atrás", "Atrás", QStyle::SP_ArrowBack},
    {"ID_Buscar", "&Buscar ... ", "Buscar", QStyle::SP_FileDialogContentsView},
    {"ID_Descripciondeincidencias", "&Descripción de incidencias", "Descripción de incidencias",
     QStyle::SP_MessageBoxInformation},
    {"ID_ConsultasdeIncidencias", "&Consultas de incidencias", "Consultas de incidencias",
     QStyle::SP_FileDialogDetailedView},
    {"ID_Salir", "&Salir", "", QStyle::SP_DialogCloseButton},
};

}  // namespace

frmConsultaDiagnostico::frmConsultaDiagnostico(cClaseDatosADO& datos, Prompter* prompter, QWidget* parent)
    : QDialog(parent), datos_(datos)
{
    prompter_ = WindowPrompter::givenOrOwn(prompter, this, propio_);
    // Search and entry points are held as functions that read datos_ and prompter_ when called, so
    // the rest of the window never names the windows they open.
    busca = [this](const QString& origen) { frmQuikFind::Busca(this, origen, datos_, prompter_); };
    abreEntrada = [this](const QString& entrada, const QVariantMap& propiedades) {
        EntryCall c(datos_, *prompter_);
        c.ventana = this;
        c.propiedades = propiedades;
        EntryPoints::call(entrada, c);
    };

    const CursorEspera espera;
    herramientas_ = Toolbar::crea(this, {Toolbar::kHerramientasFilas, kHerramientasConsulta},
                                  [this](const QString& id) { pulsaHerramienta(id); }, {.salirEstandar = true});
    Toolbar::atajosEdicion(herramientas_);
    Funciones::MenusFilas(this, herramientas_);
    tlbDiagnostico = Toolbar::creaBarra(this, QStringLiteral("tlbDiagnostico"));
    tlbDiagnostico->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Gives the buttons shorter texts than the menu has: "Consultas de incidencias" reads
    // "Listados" on the bar. Each id must exist in herramientas_, because value returns null for
    // an unknown one and the pointer is used directly.
    for (const auto& [id, texto] :
         {std::pair{"ID_Atras", "Atrás"}, std::pair{"ID_Buscar", "Buscar"},
          std::pair{"ID_Descripciondeincidencias", "Descripción"}, std::pair{"ID_ConsultasdeIncidencias", "Listados"},
          std::pair{"ID_Fila_Anterior", "Fila anterior"}, std::pair{"ID_Fila_Siguiente", "Fila siguiente"}})
        herramientas_.value(QLatin1String(id))->setIconText(QString::fromUtf8(texto));
    Toolbar::agrupa(tlbDiagnostico, herramientas_,
                    {{"ID_Atras"},
                     {"ID_Buscar", "ID_Descripciondeincidencias", "ID_ConsultasdeIncidencias"},
                     {"ID_Fila_Anterior", "ID_Fila_Siguiente"}},
                    false);

    QVBoxLayout* layout =
        WindowFrame::begin(this, kVentanaConsulta, QStringLiteral("Consulta de ficheros de diagnóstico"),
                           QSize(900, 640), nullptr, tlbDiagnostico, false);
    QVBoxLayout* cuerpo = WindowFrame::body(layout, QMargins(8, 6, 8, 6));
    auto* arriba = new QHBoxLayout;
    auto* etiqueta = new QLabel(QStringLiteral("Nº de validación:"), this);
    cboNumVal = new QComboBox(this);
    cboNumVal->setObjectName(QStringLiteral("cboNumVal"));
    cboNumVal->setMinimumWidth(120);
    cboNumVal->setToolTip(QStringLiteral("Validación cuyas incidencias se muestran"));
    etiqueta->setBuddy(cboNumVal);
    arriba->addWidget(etiqueta);
    arriba->addWidget(cboNumVal);
    arriba->addStretch(1);
    cuerpo->addLayout(arriba);
    jgrDiagnostico = new DataGrid(this);
    jgrDiagnostico->setObjectName(QStringLiteral("jgrDiagnostico"));
    // CIFNIF has to stay first, in step with the query: buscar compares against column 0 of the
    // loaded data.
    jgrDiagnostico->setColumns(
        {{QStringLiteral("CIFNIF"), QStringLiteral("CIF/NIF"), 1400},
         {QStringLiteral("SOLICITANTE"), QStringLiteral("Solicitante"), 4400},
         {QStringLiteral("CRITERIO"), QStringLiteral("Criterio"), 1000, Qt::AlignRight | Qt::AlignVCenter},
         {QStringLiteral("INCPRIVAL"), QStringLiteral("Valid. Inicial"), 1200, Qt::AlignRight | Qt::AlignVCenter},
         {QStringLiteral("INCULTVAL"), QStringLiteral("Valid. Última"), 1200, Qt::AlignRight | Qt::AlignVCenter},
         {QStringLiteral("INCVALDES"), QStringLiteral("Valid. Desaparece"), 1500, Qt::AlignRight | Qt::AlignVCenter}});
    jgrDiagnostico->setPrompter(prompter_);
    // One row at a time, as the description command and the search both work on a single current
    // row.
    jgrDiagnostico->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    cuerpo->addWidget(jgrDiagnostico, 1);
    stbDiagnostico = WindowFrame::statusBar(this, layout, QStringLiteral("stbDiagnostico"));

    Funciones::InicializaFormulario(this);
    Funciones::MuestraUsuarioBarraEstado(stbDiagnostico);
    // The combo has to be filled before the first load, which takes the validation from its
    // current text.
    Funciones::RellenaCombo(cboNumVal, ListaValidaciones(datos_, *prompter_), kTodas, true);
    CargaJgrDiagnostico();
    Funciones::ConfiguraJanusGridEx(jgrDiagnostico);
    // activated fires only when the user chooses, not when code fills the combo, so opening the
    // window loads the grid just once. Choosing the same item again reloads it.
    connect(cboNumVal, &QComboBox::activated, this, [this](int) { CargaJgrDiagnostico(); });
}

frmConsultaDiagnostico::~frmConsultaDiagnostico() = default;

// The query text is the same for every validation: the choice goes in beforehand through
// ParametroValidacion, so that call has to stay ahead of the load. Besides the grid, the load
// refills numFilas_, numColumnas_ and filas_.
void frmConsultaDiagnostico::CargaJgrDiagnostico()
{
    ParametroValidacion(datos_, cboNumVal->currentText());
    QString consulta = kConsultaDiagnostico;
    Funciones::CargaDatosGridEx(jgrDiagnostico, consulta, numFilas_, numColumnas_, filas_, datos_, *prompter_);
    // Counted from the grid after loading, so the status bar always tells the number of rows now
    // listed.
    Funciones::MuestraMensajeBarraEstado(stbDiagnostico, TextoIncidencias(jgrDiagnostico->rowCount()));
}

void frmConsultaDiagnostico::pulsaHerramienta(const QString& id)
{
    if (id == QLatin1String("ID_Atras") || id == QLatin1String("ID_Salir")) {
        reject();
    } else if (id == QLatin1String("ID_Buscar")) {
        buscar();
    } else if (id == QLatin1String("ID_Descripciondeincidencias")) {
        // The code comes from the grid's CRITERIO cell; an empty value would convert to 0.
        const QVariant criterio = Funciones::ValorCelda(jgrDiagnostico, QStringLiteral("CRITERIO"));
        abreEntrada(kFrmDescripcionesIncidencias, {{QStringLiteral("Incidencia"), criterio.toLongLong()}});
    } else if (id == QLatin1String("ID_ConsultasdeIncidencias")) {
        abreEntrada(kFrmConsultaIncidencias, {});
    } else {
        // Ids not handled above, such as ID_Fila_Anterior and ID_Fila_Siguiente, are left to the
        // grid's row movement.
        Funciones::MueveFilaGrid(jgrDiagnostico, id);
    }
}

void frmConsultaDiagnostico::buscar()
{
    busca(kBusquedaDiagnostico);
    // The search leaves its outcome in state shared through Funciones, not in a return value, so
    // it has to be checked before it is read. With no result the current row stays.
    if (!Funciones::HayResultadoBusqueda()) return;
    const QString cif = Funciones::oResultadoBusqueda().value(QStringLiteral("CIF/NIF")).toString();
    // filas_ is indexed by column and then by row, so this is the whole CIFNIF column and r is
    // also the grid's row. If nothing was loaded the list is empty and the loop does not run.
    const QVariantList cifs = filas_.value(0);
    for (int r = 0; r < cifs.size(); ++r)
        if (cifs.at(r).toString() == cif) {
            jgrDiagnostico->setCurrentRow(r);
            return;
        }
}

// Escape, the title bar's close button and the toolbar's Atrás and Salir all arrive here, so the
// position is saved whichever way the user leaves.
void frmConsultaDiagnostico::reject()
{
    Funciones::GuardaPosicionFormulario(this);
    QDialog::reject();
}
