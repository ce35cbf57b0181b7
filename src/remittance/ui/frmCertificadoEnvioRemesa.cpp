/*
 * Lists the remittances that can be certified and prints the certificate of the selected one. The
 * kind passed to the constructor is kept in tipo_ and decides the toolbar, the titles, the query
 * and the certificate, so a single class serves applications and incidence sheets. Menu and
 * toolbar share the same actions, which all arrive at tlbImportar_ToolClick. CargaRemesas fills
 * filas_ and the grid together; printing and searching then use the grid's row number as an index
 * into filas_.
 */
#include "remittance/ui/frmCertificadoEnvioRemesa.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "remittance/rptlistadocertificado.h"
#include "shell/session/listas.h"
#include "shell/session/sesion.h"
#include "shell/text/interaction.h"
#include "shell/ui/cursor_espera.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/formularios.h"
#include "shell/ui/frmQuikFind.h"
#include "shell/ui/herramientas.h"
#include "shell/ui/navegacion_filas.h"
#include "shell/ui/window_frame.h"
#include "shell/ui/window_prompter.h"
#include "shell/ui/window_report_sink.h"

using Remesar::CertificadoDe;

namespace {

// The two tables differ only in their first entry. Its id has to match what idCertificar returns
// for the kind, or the menu would look up an action that does not exist and the click would not
// reach ImprimirCertificado.
const Toolbar::Herramienta kHerramientasCertificadoRemesa[] = {
    {"ID_CertificarRemesa", "Certificar Remesa", "Obtener un certificado de envio de la remesa seleccionada",
     QStyle::SP_FileDialogDetailedView},
    {"ID_Buscar", "&Buscar ... ", "Buscar", QStyle::SP_FileDialogContentsView},
    {"ID_Atras", "Atrás", "Atrás", QStyle::SP_ArrowBack},
    {"ID_Salir", "&Salir", "", QStyle::SP_DialogCloseButton},
};
const Toolbar::Herramienta kHerramientasCertificadoFicha[] = {
    {"ID_CertificarFicha", "Certificar Ficha", "Obtener un certificado de envio de la remesa seleccionada",
     QStyle::SP_FileDialogDetailedView},
    {"ID_Buscar", "&Buscar ... ", "Buscar", QStyle::SP_FileDialogContentsView},
    {"ID_Atras", "Atrás", "Atrás", QStyle::SP_ArrowBack},
    {"ID_Salir", "&Salir", "", QStyle::SP_DialogCloseButton},
};

}  // namespace

// The public constructor is for applications; a derived window picks another kind through the
// protected one.
frmCertificadoEnvioRemesa::frmCertificadoEnvioRemesa(cClaseDatosADO& datos, Prompter* prompter, ReportSink* sink,
                                                     QWidget* parent)
    : frmCertificadoEnvioRemesa(CertificadoDe::Solicitudes, datos, prompter, sink, parent)
{
}

frmCertificadoEnvioRemesa::frmCertificadoEnvioRemesa(CertificadoDe tipo, cClaseDatosADO& datos, Prompter* prompter,
                                                     ReportSink* sink, QWidget* parent)
    : QDialog(parent), tipo_(tipo), datos_(datos)
{
    prompter_ = WindowPrompter::givenOrOwn(prompter, this, prompterPropio_);
    // A sink of the window's own is created only when none is given, and sinkPropio_ keeps it
    // alive as long as the window. A sink passed in stays the caller's and must outlive the
    // window.
    if (!sink) sinkPropio_ = std::make_unique<WindowReportSink>(this);
    sink_ = sink ? sink : sinkPropio_.get();
    // The default search can be replaced after construction, since buscar calls whatever busca
    // holds at that moment.
    busca = [this](const QString& origen) { return BuscaCifNif(this, datos_, prompter_, origen); };

    const bool sol = tipo_ == CertificadoDe::Solicitudes;
    herramientas_ = Toolbar::crea(
        this,
        {Toolbar::kHerramientasFilas, sol ? std::span<const Toolbar::Herramienta>(kHerramientasCertificadoRemesa)
                                          : std::span<const Toolbar::Herramienta>(kHerramientasCertificadoFicha)},
        [this](const QString& id) { tlbImportar_ToolClick(id); }, {.salirEstandar = true});
    const auto h = [this](const QString& id) { return herramientas_.value(id); };
    // The row movement entries come from kHerramientasFilas, so the actions have to be created
    // before they are put into menus.
    Funciones::MenusFilas(this, herramientas_);
    h(QStringLiteral("ID_Buscar"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    mnuCertificado = new QMenuBar(this);
    mnuCertificado->setObjectName(QStringLiteral("mnuCertificado"));
    QMenu* archivo = mnuCertificado->addMenu(QStringLiteral("&Archivo"));
    archivo->addAction(h(idCertificar()));
    archivo->addSeparator();
    archivo->addAction(h(QStringLiteral("ID_Salir")));
    mnuCertificado->addMenu(QStringLiteral("&Edición"))->addAction(h(QStringLiteral("ID_Buscar")));
    QMenu* ir = mnuCertificado->addMenu(QStringLiteral("&Registros"))->addMenu(QStringLiteral("&Ir a"));
    for (const char* id : {"ID_Primerregistro", "ID_Anterior", "ID_Siguiente", "ID_Ultimo"})
        ir->addAction(h(QLatin1String(id)));
    tlbImportar = Toolbar::creaBarra(this, QStringLiteral("tlbImportar"));
    tlbImportar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    h(QStringLiteral("ID_Atras"))->setIconText(QStringLiteral("Atrás"));
    h(QStringLiteral("ID_Buscar"))->setIconText(QStringLiteral("Buscar"));
    h(QStringLiteral("ID_Fila_Anterior"))->setIconText(QStringLiteral("Fila anterior"));
    h(QStringLiteral("ID_Fila_Siguiente"))->setIconText(QStringLiteral("Fila siguiente"));
    // The groups below take plain character pointers, so the bytes are held in a local that lives
    // until the call is over.
    const QByteArray certificar = idCertificar().toLatin1();
    Toolbar::agrupa(tlbImportar, herramientas_,
                    {{"ID_Atras"}, {certificar.constData()}, {"ID_Buscar"}, {"ID_Fila_Anterior", "ID_Fila_Siguiente"}},
                    false);

    QVBoxLayout* layout = WindowFrame::begin(
        this, sol ? QStringLiteral("frmCertificadoEnvioRemesa") : QStringLiteral("frmCertificadoEnvioFicha"),
        sol ? QStringLiteral("Certificado de remesa") : QStringLiteral("Certificado de envio de Ficha"),
        QSize(760, 520), mnuCertificado, tlbImportar, false);
    // The columns are in the order number, entity, date, the three that CargaRemesas keeps in
    // filas_.
    jgrCertificadoRemesa = new DataGrid(this);
    jgrCertificadoRemesa->setObjectName(QStringLiteral("jgrCertificadoRemesa"));
    jgrCertificadoRemesa->setColumns({
        {QStringLiteral("NumeroRemesa"), QStringLiteral("Numero de remesa"), 1500, Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("CodigoEntidad"), QStringLiteral("Codigo de Entidad emisora"), 2600},
        {QStringLiteral("Fecha"), QStringLiteral("Fecha/Hora Remesa"), 2600},
    });
    jgrCertificadoRemesa->setPrompter(prompter_);
    jgrCertificadoRemesa->setMaxGroups(4, QStringLiteral("Sólo se permite agrupar por cuatro campos diferentes"));
    WindowFrame::body(layout, QMargins(8, 6, 8, 4))->addWidget(jgrCertificadoRemesa, 1);
    lblMensajes = WindowFrame::helpLine(this, layout, 1, 8);
    stbCertificado = WindowFrame::statusBar(this, layout, QStringLiteral("stbCertificado"));
    Funciones::InicializaFormulario(this);
    Funciones::MuestraUsuarioBarraEstado(stbCertificado, Sesion.sNombreUsuario);
    // Declared here so that it lasts until the constructor ends and covers the load. The load
    // comes last because it needs the prompter for errors and the finished grid for the rows.
    const CursorEspera espera;
    CargaRemesas();
}

// Defined here and not in the header, where Prompter and ReportSink are only declared: the
// unique_ptr members need the complete types to delete them.
frmCertificadoEnvioRemesa::~frmCertificadoEnvioRemesa() = default;

QString frmCertificadoEnvioRemesa::idCertificar() const
{
    return tipo_ == CertificadoDe::Solicitudes ? QStringLiteral("ID_CertificarRemesa")
                                               : QStringLiteral("ID_CertificarFicha");
}

void frmCertificadoEnvioRemesa::CargaRemesas()
{
    QString consulta = Remesar::ConsultaRemesasCertificables(tipo_);
    Funciones::RowArray filas;
    // On failure the error is shown and the method leaves before touching filas_ or numFilas_, so
    // the previous list stays as it was, or empty on the first load.
    if (Error e = Funciones::CargaDatosArray(datos_, consulta, filas)) {
        prompter_->reportError(e.at(objectName(), QStringLiteral("Load")));
        return;
    }
    // The array goes by column first and row second, so the number of rows is the length of the
    // first column. Five remittances give three lists of five values, not five lists of three.
    numFilas_ = filas.isEmpty() ? 0 : int(filas.first().size());
    // An empty result may bring no columns at all; with three guaranteed, the date column can be
    // indexed below and the others later.
    filas.resize(3);
    // The moment of sending as a date and time.
    for (QVariant& f : filas[Remesar::kCertFecha]) f = Remesar::FechaHoraGuardada(f);
    filas_ = filas;
    jgrCertificadoRemesa->setRows(filas_, numFilas_);
    Funciones::ConfiguraJanusGridEx(jgrCertificadoRemesa);
}

void frmCertificadoEnvioRemesa::ImprimirCertificado()
{
    const int f = jgrCertificadoRemesa->currentRow();
    // A negative row means nothing is selected, and the upper bound keeps the index within the
    // loaded rows; in both cases nothing is printed.
    if (f < 0 || f >= numFilas_) return;
    const int remesa = filas_[Remesar::kCertNumero].value(f).toInt();
    const QString entidad = filas_[Remesar::kCertEntidad].value(f).toString();
    const CursorEspera espera;
    Remesar::ImprimirCertificado(datos_, *prompter_, *sink_, tipo_, remesa, entidad);
}

void frmCertificadoEnvioRemesa::buscar()
{
    // An empty answer means the search was given up: the selection stays where it was, but the
    // status bar is still cleared and the focus still returns to the grid.
    const QString cif = busca(Funciones::kBusquedaSolicitantes);
    Funciones::MuestraMensajeBarraEstado(stbCertificado, QString());
    if (!cif.isEmpty()) {
        // A failed query leaves e set, which stops the loop before its first pass, so no row is
        // selected from an incomplete answer.
        Error e;
        const QList<int> remesas = Remesar::RemesasDelSolicitante(datos_, tipo_, cif, e);
        // The first of them in the list's order (by remittance number).
        for (int fila = 0; !e && fila < numFilas_; ++fila)
            if (remesas.contains(filas_[Remesar::kCertNumero].value(fila).toInt())) {
                // Only the first match is selected; an applicant present in remittances 3 and 7
                // leads to the row of 3 if that comes first in the list.
                jgrCertificadoRemesa->setCurrentRow(fila);
                break;
            }
    }
    jgrCertificadoRemesa->view()->setFocus();
}

void frmCertificadoEnvioRemesa::tlbImportar_ToolClick(const QString& id)
{
    if (id == QLatin1String("ID_Atras") || id == QLatin1String("ID_Salir")) {
        reject();
    } else if (id == idCertificar()) {
        ImprimirCertificado();
    } else if (id == QLatin1String("ID_Buscar")) {
        buscar();
    } else {
        // Whatever is not handled above is taken as a row movement, so a new tool needs its own
        // branch before this one.
        Funciones::MueveFilaGrid(jgrCertificadoRemesa, id);
    }
}

void frmCertificadoEnvioRemesa::reject()
{
    // Escape and the window's close button also end in reject, so the position is saved however
    // the user leaves.
    Funciones::GuardaPosicionFormulario(this);
    QDialog::reject();
}
