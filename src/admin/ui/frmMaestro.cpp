#include "admin/ui/frmMaestro.h"

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "admin/ficheros_maestros.h"
#include "admin/mantenimiento.h"
#include "admin/ui/frmRango.h"
#include "shell/db/busqueda.h"
#include "shell/text/interaction.h"
#include "shell/ui/cargas.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/formularios.h"
#include "shell/ui/frmQuikFind.h"
#include "shell/ui/herramientas.h"
#include "shell/ui/navegacion_filas.h"
#include "shell/ui/window_prompter.h"
#include "shell/ui/window_report_sink.h"

using namespace Administracion;

namespace {

// The tools these windows handle; the menus' others (page set-up, help, the toolbar's own) do nothing here and are
// left out.
const Toolbar::Herramienta kHerramientasMaestro[] = {
    {"ID_Imprimir", "&Imprimir ...", "Imprimir", QStyle::SP_FileDialogDetailedView},
    {"ID_Salir", "&Salir", "", QStyle::SP_DialogCloseButton},
    {"ID_Buscar", "&Buscar ... ", "Buscar", QStyle::SP_FileDialogContentsView},
    {"ID_Primerregistro", "&Primer registro", "", QStyle::SP_MediaSkipBackward},
    {"ID_Anterior", "&Anterior", "", QStyle::SP_MediaSeekBackward},
    {"ID_Siguiente", "&Siguiente", "", QStyle::SP_MediaSeekForward},
    {"ID_Ultimo", "Últi&mo ", "", QStyle::SP_MediaSkipForward},
    {"ID_Atras", "Atrás", "Atrás", QStyle::SP_ArrowBack},
    {"ID_Fila_Anterior", "Fila anterior", "Fila anterior", QStyle::SP_ArrowLeft},
    {"ID_Fila_Siguiente", "Fila siguiente", "Fila siguiente", QStyle::SP_ArrowRight},
    {"ID_Primerafila", "Primera fila", "", QStyle::SP_MediaSkipBackward},
    {"ID_Filaanterior", "Fila anterior", "", QStyle::SP_ArrowLeft},
    {"ID_Siguientefila", "Siguiente fila", "", QStyle::SP_ArrowRight},
    {"ID_Ultimafila", "Ultima fila", "", QStyle::SP_MediaSkipForward},
};

QList<GridColumn> columnasMaestro(const FicheroMaestro& m)
{
    QList<GridColumn> columnas;
    for (const ColumnaMaestro& c : m.columnas) {
        GridColumn g(QString::fromUtf8(c.clave), QString::fromUtf8(c.titulo), c.ancho,
                     (c.derecha ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, QLatin1String(c.formato));
        g.checkBox = c.casilla;
        if (c.casilla) g.alignment = Qt::AlignCenter;
        g.visible = !c.oculta;
        g.textTip = !c.derecha && !c.casilla;
        columnas << g;
    }
    return columnas;
}

}  // namespace

frmMaestro::frmMaestro(const FicheroMaestro& maestro, cClaseDatosADO& datos, Prompter* prompter,
                       ReportSink* informes, QWidget* parent)
    : QDialog(parent), maestro_(maestro), datos_(datos)
{
    if (!prompter) prompterPropio_ = std::make_unique<WindowPrompter>(this);
    prompter_ = prompter ? prompter : prompterPropio_.get();
    if (!informes) informesPropios_ = std::make_unique<WindowReportSink>(this);
    informes_ = informes ? informes : informesPropios_.get();
    busca = [this](const QString& origen) {
        frmQuikFind f(this);
        f.sRecordSource = origen;
        f.oDatos = &datos_;
        f.prompter = prompter_;
        f.exec();
    };
    pideRango = [this](const RangoMaestro& rango) {
        frmRango r(rango, datos_, prompter_, informes_, this);
        r.exec();
    };

    QApplication::setOverrideCursor(Qt::WaitCursor);
    setObjectName(QLatin1String(maestro.ventana));
    setWindowTitle(QString::fromUtf8(maestro.titulo));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    creaHerramientas();
    layout->setMenuBar(menu);
    layout->addWidget(barra);

    rejilla = new DataGrid(this);
    rejilla->setObjectName(QLatin1String(maestro.rejilla));
    rejilla->setColumns(columnasMaestro(maestro));
    rejilla->setPrompter(prompter_);
    rejilla->setMaxGroups(maestro.maxGrupos, QString::fromUtf8(maestro.rechazoGrupos));
    rejilla->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* cuerpo = new QVBoxLayout;
    cuerpo->setContentsMargins(8, 6, 8, 6);
    cuerpo->addWidget(rejilla, 1);
    layout->addLayout(cuerpo, 1);

    estado = new QStatusBar(this);
    estado->setObjectName(QStringLiteral("stb") + QLatin1String(maestro.ventana).mid(3));
    estado->setSizeGripEnabled(false);
    layout->addWidget(estado);

    // As wide as its columns, within the screen; a saved size wins.
    int ancho = 60;
    for (const ColumnaMaestro& c : maestro.columnas)
        if (!c.oculta) ancho += c.ancho / 15;
    const QRect pantalla = screen()->availableGeometry();
    resize(std::clamp(ancho, 640, std::max(640, pantalla.width() - 40)), std::min(640, pantalla.height() - 80));
    Funciones::InicializaFormulario(this);
    QString consulta = QLatin1String(maestro.consulta);
    Funciones::CargaDatosGridEx(rejilla, consulta, numFilas_, numColumnas_, filas_, datos_, *prompter_);
    Funciones::MuestraMensajeBarraEstado(estado, TextoRegistros(rejilla->rowCount()));
    Funciones::MuestraUsuarioBarraEstado(estado);
    Funciones::ConfiguraJanusGridEx(rejilla);
    QApplication::restoreOverrideCursor();
    if (maestro.primerCampoSinTabla) Funciones::bPrimerCampoSinTabla() = true;
}

frmMaestro::~frmMaestro()
{
    if (maestro_.primerCampoSinTabla) Funciones::bPrimerCampoSinTabla() = false;
}

void frmMaestro::creaHerramientas()
{
    herramientas_ = Toolbar::crea(this, kHerramientasMaestro, [this](const QString& id) { Herramienta(id); },
                                  {.salirEstandar = true});
    const auto h = [this](const char* id) { return herramientas_.value(QLatin1String(id)); };
    h("ID_Buscar")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));

    menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("mnu") + QLatin1String(maestro_.ventana).mid(3));
    QMenu* archivo = menu->addMenu(QStringLiteral("&Archivo"));
    archivo->addAction(h("ID_Imprimir"));
    archivo->addSeparator();
    archivo->addAction(h("ID_Salir"));
    menu->addMenu(QStringLiteral("&Edición"))->addAction(h("ID_Buscar"));
    QMenu* ir = menu->addMenu(QStringLiteral("&Registros"))->addMenu(QStringLiteral("&Ir a"));
    for (const char* id : {"ID_Primerregistro", "ID_Anterior", "ID_Siguiente", "ID_Ultimo"}) ir->addAction(h(id));

    barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("tlb") + QLatin1String(maestro_.ventana).mid(3));
    barra->setIconSize(QSize(20, 20));
    barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const std::pair<const char*, const char*> botones[] = {{"ID_Atras", "Atrás"},
                                                           {"ID_Imprimir", "Imprimir"},
                                                           {"ID_Buscar", "Buscar"},
                                                           {"ID_Fila_Anterior", "Fila anterior"},
                                                           {"ID_Fila_Siguiente", "Fila siguiente"}};
    Funciones::MenusFilas(this, herramientas_);
    for (const auto& [id, texto] : botones) {
        QAction* a = h(id);
        a->setIconText(QString::fromUtf8(texto));
        barra->addAction(a);
        if (auto* b = qobject_cast<QToolButton*>(barra->widgetForAction(a)); b && a->menu())
            b->setPopupMode(QToolButton::MenuButtonPopup);
    }
}

void frmMaestro::Herramienta(const QString& id)
{
    if (id == QLatin1String("ID_Atras") || id == QLatin1String("ID_Salir")) reject();
    else if (id == QLatin1String("ID_Buscar")) buscar();
    else if (id == QLatin1String("ID_Imprimir")) imprimir();
    else Funciones::MueveFilaGrid(rejilla, id);
}

void frmMaestro::buscar()
{
    busca(QString::fromUtf8(maestro_.busqueda));
    // The row count gives way to " Preparado" whatever the search found.
    Funciones::MuestraMensajeBarraEstado(estado, QString());
    if (!Funciones::HayResultadoBusqueda()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int fila = FilaDeClave(filas_, ClaveBusqueda(maestro_, Funciones::oResultadoBusqueda()));
    if (fila >= 0) rejilla->setCurrentRow(fila);
    QApplication::restoreOverrideCursor();
}

void frmMaestro::imprimir()
{
    if (const RangoMaestro* rango = RangoDe(maestro_.listado)) {
        pideRango(*rango);
        return;
    }
    std::unique_ptr<Report> informe = CreaListado(maestro_.listado, datos_);
    informes_->preview(*informe, TituloListado(maestro_.listado));
}

void frmMaestro::reject()
{
    Funciones::GuardaPosicionFormulario(this);
    if (maestro_.primerCampoSinTabla) Funciones::bPrimerCampoSinTabla() = false;
    QDialog::reject();
}
