/*
 * Common base of the remittance windows: it builds the frame, the grid and the destination box,
 * and carries the steps around a selection and a run. A derived window calls monta() from its
 * constructor and adds its controls in the callback; its rows wait for the first show, which calls
 * its Carga(). Clicks, keys, searches and row moves lead to CompruebaSeleccion(), where the
 * derived window supplies the rule and compruebaSeleccion() applies it. ProcesoRemesar() in the
 * derived window passes its work to ejecuta(), which lends it the services of the run.
 */
#include "remittance/ui/ventana_remesa.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "remittance/lista_remesar.h"
#include "remittance/ui/frmIncidenciasRemesado.h"
#include "remittance/ui/reloj_remesa.h"
#include "shell/session/funciones_globales.h"
#include "shell/session/funciones_sesion.h"
#include "shell/session/sesion.h"
#include "shell/text/settings.h"
#include "shell/text/help_texts.h"
#include "shell/text/interaction.h"
#include "shell/ui/campo_ruta.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/formularios.h"
#include "shell/ui/herramientas.h"
#include "shell/ui/navegacion_filas.h"
#include "shell/ui/progress_bar.h"
#include "shell/ui/window_frame.h"

namespace {

// The ids are the keys by which clicks are dispatched and actions are looked up. Lookups are
// dereferenced without a check, so an id changed here must change in every place that uses it.
const Toolbar::Herramienta kHerramientasRemesar[] = {
    {"ID_Remesar", "&Remesar", "Remesar", QStyle::SP_DialogApplyButton},
    {"ID_Actualizar", "Actuali&zar", "Actualizar filas", QStyle::SP_BrowserReload},
    {"ID_Buscar", "&Buscar ... ", "Buscar", QStyle::SP_FileDialogContentsView},
    {"ID_Incidencias", "&Incidencias", "Incidencias", QStyle::SP_MessageBoxWarning},
    {"ID_Notas", "&Notas", "Notas", QStyle::SP_FileDialogInfoView},
    {"ID_Atras", "Atrás", "Atrás", QStyle::SP_ArrowBack},
    {"ID_Salir", "&Salir", "", QStyle::SP_DialogCloseButton},
};

}  // namespace

VentanaRemesa::VentanaRemesa(cClaseDatosADO& datos, tSesion& sesion, Prompter* prompter, PrinterChoice* impresora,
                             QWidget* parent)
    : VentanaLista(datos, prompter, impresora, parent), sesion_(sesion)
{
    // These three defaults are held as callables and the rest of the class goes through them, so
    // each can be replaced without touching its callers. exec() returns only when the incidence
    // window is closed, which is why it can live on the stack.
    muestraIncidencias = [this](const QList<Remesar::IncidenciaRemesa>& l) {
        frmIncidenciasRemesado v(nullptr, this);
        v.SetIncidencias(l);
        v.exec();
    };
    eligeCarpeta = [](const QString& titulo) { return Funciones::SeleccionaCarpeta(titulo); };
    abreWeb = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

VentanaRemesa::~VentanaRemesa() = default;

void VentanaRemesa::monta(const QString& nombre, const QString& titulo, const QSize& tamano,
                          const std::function<void(QWidget*, QVBoxLayout*)>& cuerpo)
{
    // The menu and the toolbar must exist before WindowFrame::begin() takes them. Clicks go
    // through the virtual tlbRemesar_ToolClick(), so a derived window sees an id first and passes
    // on what it does not handle.
    std::tie(mnuRemesar, tlbRemesar) = montaHerramientas(
        kHerramientasRemesar, [this](const QString& id) { tlbRemesar_ToolClick(id); }, QStringLiteral("mnuRemesar"),
        QStringLiteral("tlbRemesar"), {"ID_Remesar", "ID_Incidencias", "ID_Notas"},
        {{"ID_Atras", "Atrás"},
         {"ID_Remesar", "Remesar"},
         {"ID_Actualizar", "Actualizar"},
         {"ID_Buscar", "Buscar"},
         {"ID_Incidencias", "Incidencias"},
         {"ID_Notas", "Notas"},
         {"ID_Fila_Anterior", "Fila anterior"},
         {"ID_Fila_Siguiente", "Fila siguiente"}},
        {{"ID_Atras"},
         {"ID_Remesar", "ID_Incidencias", "ID_Notas"},
         {"ID_Actualizar", "ID_Buscar"},
         {"ID_Fila_Anterior", "ID_Fila_Siguiente"}});

    QVBoxLayout* layout = WindowFrame::begin(this, nombre, titulo, tamano, mnuRemesar, tlbRemesar, false);
    auto* widget = new QWidget(this);
    WindowFrame::body(layout, QMargins(8, 6, 8, 4))->addWidget(widget, 1);
    auto* v = new QVBoxLayout(widget);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    // Runs at once, so the derived window's controls lie between the toolbar and the help and
    // status lines added next.
    cuerpo(widget, v);
    lblMensajes = WindowFrame::helpLine(this, layout, 1, 8);
    stbRemesar = WindowFrame::statusBar(this, layout, QStringLiteral("stbRemesar"));
    // Kept to the end, when the controls of the derived window exist as well.
    Funciones::InicializaFormulario(this);
}

void VentanaRemesa::creaGrid(QWidget* padre, QVBoxLayout* capas, const QList<GridColumn>& columnas, int columnaCif)
{
    jgrRemesar = creaRejilla(padre, QStringLiteral("jgrRemesar"), columnas, columnaCif);
    jgrRemesar->view()->setToolTip(HelpTexts::text(5105));
    // Two filters are needed because Qt delivers key events to the view but mouse events to its
    // viewport.
    jgrRemesar->view()->installEventFilter(this);
    jgrRemesar->view()->viewport()->installEventFilter(this);
    capas->addWidget(jgrRemesar, 1);
}

void VentanaRemesa::creaDestino(QWidget* padre, QVBoxLayout* capas)
{
    fraDestino = new QGroupBox(padre);
    fraDestino->setObjectName(QStringLiteral("fraDestino"));
    auto* d = new QHBoxLayout(fraDestino);
    d->setContentsMargins(8, 6, 8, 6);
    optFichero = new QRadioButton(QStringLiteral("&Ficheros"), fraDestino);
    optFichero->setObjectName(QStringLiteral("optFichero"));
    optFichero->setToolTip(QStringLiteral("5108"));
    // Set before the signal is connected below, so cambiaDestino() does not run while the window
    // is still being built.
    optFichero->setChecked(true);
    optInternet = new QRadioButton(QStringLiteral("&Telemática"), fraDestino);
    optInternet->setObjectName(QStringLiteral("optInternet"));
    optInternet->setToolTip(QStringLiteral("5109"));
    txtDestino = new CampoRuta(QStringLiteral("txtDestino"), 255, fraDestino);
    txtDestino->edit()->setToolTip(QStringLiteral("5112"));
    txtDestino->setMinimumWidth(360);
    chkFormatear = new QCheckBox(QStringLiteral("Formatear"), fraDestino);
    chkFormatear->setObjectName(QStringLiteral("chkFormatear"));
    chkFormatear->setToolTip(QStringLiteral("5113"));
    sspIxenWEB = new QToolButton(fraDestino);
    sspIxenWEB->setObjectName(QStringLiteral("sspIxenWEB"));
    sspIxenWEB->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    sspIxenWEB->setIconSize(QSize(24, 24));
    sspIxenWEB->setAutoRaise(true);
    sspIxenWEB->setCursor(Qt::PointingHandCursor);
    sspIxenWEB->setToolTip(QStringLiteral("Pulse para acceder a la web de remesa telemática"));
    d->addWidget(optFichero);
    d->addWidget(txtDestino, 1);
    d->addWidget(chkFormatear);
    d->addSpacing(16);
    d->addWidget(optInternet);
    d->addWidget(sspIxenWEB);
    capas->addWidget(fraDestino);

    barTrabajando = new QProgressBar(padre);
    barTrabajando->setObjectName(QStringLiteral("barTrabajando"));
    barTrabajando->setVisible(false);
    capas->addWidget(barTrabajando);

    habilitaFormatear();
    // One connection covers both targets: radio buttons of the same parent exclude each other, so
    // choosing optInternet also toggles optFichero.
    connect(optFichero, &QRadioButton::toggled, this, [this] { cambiaDestino(); });
    connect(txtDestino->edit(), &QLineEdit::textChanged, this, [this] {
        habilitaFormatear();
        habilitaHerramientas();
    });
    // The path is tidied only when editing ends; done on each change, it would remove the
    // separator the user has just typed before the next folder name.
    connect(txtDestino->edit(), &QLineEdit::editingFinished, this, [this] { validaDestino(); });
    connect(txtDestino, &CampoRuta::elegir, this, [this] {
        // An empty result means no folder was chosen, and the destination stays as it was.
        const QString c = eligeCarpeta(QStringLiteral("Seleccione el directorio donde se creará la remesa"));
        if (!c.isEmpty()) txtDestino->setText(QDir::toNativeSeparators(c));
    });
    connect(sspIxenWEB, &QToolButton::clicked, this, [this] { AbreWebTelematica(false); });
}

void VentanaRemesa::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window can be shown more than once, but is loaded only the first time. The load waits
    // until here because Carga() belongs to the derived class, and because options such as
    // Especial are set between construction and showing. The flag goes up before the load, so
    // another show event during it does not start a second one.
    if (cargada_) return;
    cargada_ = true;
    Carga();
}

// The order counts: the fixed folder is put into txtDestino first, since the recovery reads the
// destination from there. A derived Carga() calls this before it fills its list.
void VentanaRemesa::preparaCarga()
{
    Funciones::MuestraUsuarioBarraEstado(stbRemesar, sesion_.sNombreUsuario);
    // A fixed remittance folder cannot be changed.
    fijaRuta(Settings::pathRemesaPAC());
    // What a run stopped before its file took its final name left, before anything is sent again.
    recuperaCopias(QStringLiteral("Load"));
    Error e;
    // A failure here is reported but does not stop the window from loading.
    provincias_ = Remesar::NombresProvincias(datos_, e);
    if (e) prompter_->reportError(e.at(objectName(), QStringLiteral("Load")));
}

// procedimiento only names the calling step in an error report; the recovery itself depends on the
// destination now in txtDestino.
void VentanaRemesa::recuperaCopias(const QString& procedimiento)
{
    if (Error e = Remesar::RecuperaCopias(datos_, sesion_, *prompter_, {txtDestino->text()}))
        prompter_->reportError(e.at(objectName(), procedimiento));
}

void VentanaRemesa::tlbRemesar_ToolClick(const QString& id)
{
    if (id == QLatin1String("ID_Atras") || id == QLatin1String("ID_Salir")) {
        reject();
    } else if (id == QLatin1String("ID_Remesar")) {
        ProcesoRemesar();
        if (optInternet->isChecked()) AbreWebTelematica(true);
    } else if (id == QLatin1String("ID_Incidencias")) {
        muestraIncidencias(incidencias_);
    } else {
        Navegar(id);
    }
}

// An empty path leaves the destination free. Otherwise disabling the whole group also takes the
// choice of target from the user, so the file target set at construction stays.
void VentanaRemesa::fijaRuta(const QString& ruta)
{
    if (ruta.isEmpty()) return;
    rutaFija_ = true;
    txtDestino->setText(ruta);
    txtDestino->setVisible(false);
    chkFormatear->setVisible(false);
    fraDestino->setEnabled(false);
}

void VentanaRemesa::habilitaFormatear()
{
    chkFormatear->setChecked(false);
    chkFormatear->setEnabled(false);
}

void VentanaRemesa::validaDestino()
{
    const QString t = txtDestino->text();
    // Removes one trailing separator of either kind, so "remesas/" becomes "remesas", while a lone
    // "/" is kept because it is the root.
    if (t.size() > 1 && (t.endsWith(QLatin1Char('\\')) || t.endsWith(QLatin1Char('/'))))
        txtDestino->setText(t.chopped(1));
    habilitaFormatear();
}

void VentanaRemesa::cambiaDestino()
{
    if (optInternet->isChecked()) {
        // A fixed folder must survive the change of target, because the user has no field to enter
        // it again. A free one is cleared, and is still empty when the user goes back to files.
        if (!rutaFija_) txtDestino->setText(QString());
        txtDestino->setEnabled(false);
    } else {
        txtDestino->setEnabled(true);
    }
    // Called outright, as the target itself decides which tools are available and textChanged does
    // not fire if the text stayed the same.
    habilitaHerramientas();
}

Remesar::OpcionesDestino VentanaRemesa::opcionesDestino() const
{
    return {optInternet->isChecked(), txtDestino->text(), chkFormatear->isChecked()};
}

void VentanaRemesa::habilitaHerramientas()
{
    // ID_Incidencias is left alone here: it depends on the last run's outcome, not on the
    // selection count or the destination.
    const Remesar::HerramientasRemesar h = Remesar::EstadoHerramientas(int(jgrRemesar->selectedRows().size()),
                                                                       optInternet->isChecked(), txtDestino->text());
    herramientas_.value(QStringLiteral("ID_Remesar"))->setEnabled(h.remesar);
    herramientas_.value(QStringLiteral("ID_Notas"))->setEnabled(h.notas);
}

bool VentanaRemesa::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the event before the view does, so the check is queued and reads the
    // selection after the view has dealt with it. Auto-repeated releases are ignored: holding an
    // arrow key down over ten rows leads to one check, when the key is let go. Giving this as the
    // context drops a pending call if the window is destroyed.
    if (jgrRemesar && ((watched == jgrRemesar->view()->viewport() && event->type() == QEvent::MouseButtonRelease) ||
                       (watched == jgrRemesar->view() && event->type() == QEvent::KeyRelease &&
                        !static_cast<QKeyEvent*>(event)->isAutoRepeat())))
        QMetaObject::invokeMethod(
            this, [this] { CompruebaSeleccion(); }, Qt::QueuedConnection);
    return QDialog::eventFilter(watched, event);
}

// regla receives the selected data rows, ascending but with the current one last, and returns
// those that may stay selected. It is not called for an empty selection, though the tools are
// still updated.
void VentanaRemesa::compruebaSeleccion(const std::function<QList<int>(const QList<int>&, int)>& regla)
{
    // A rule can ask the user something, and events go on being handled while the box is open; a
    // check queued in that time must not start inside this one.
    if (comprobando_) return;
    comprobando_ = true;
    const int actual = jgrRemesar->currentRow();
    QList<int> seleccion = jgrRemesar->selectedRows();
    // Rows 7, 2 and 5 with 5 current become 2, 5, 7 here and 2, 7, 5 after the next step. If the
    // current row is not selected, the list stays ascending.
    std::sort(seleccion.begin(), seleccion.end());
    // The current row is the one selected last.
    if (seleccion.removeAll(actual) > 0) seleccion << actual;
    if (!seleccion.isEmpty()) {
        // Starting a new selection closes the way to the last run's incidences until a run enables
        // the tool again.
        herramientas_.value(QStringLiteral("ID_Incidencias"))->setEnabled(false);
        const QList<int> queda = regla(seleccion, actual);
        // The comparison heeds order as well; the same rows returned in another order merely
        // select the same set again.
        if (queda != seleccion) {
            QItemSelection nueva;
            for (int f : queda) {
                // The rule speaks in data rows, the selection model in positions of the view, so
                // each row is translated; one without a valid position is passed over.
                const QModelIndex i = jgrRemesar->model()->indexOfDataRow(f);
                if (i.isValid()) nueva.select(i, i);
            }
            // With the Rows flag one cell per row is enough to select the whole row, and an empty
            // result from the rule clears the selection.
            jgrRemesar->view()->selectionModel()->select(nueva, QItemSelectionModel::ClearAndSelect |
                                                                    QItemSelectionModel::Rows);
        }
    }
    habilitaHerramientas();
    jgrRemesar->view()->setFocus();
    comprobando_ = false;
}

void VentanaRemesa::AbreWebTelematica(bool trasRemesa)
{
    const QString direccion = Funciones::sIxenWeb.trimmed();
    if (direccion.isEmpty()) {
        // Someone who pressed the web button is told why nothing opens; after a run the missing
        // address passes without a message.
        if (!trasRemesa)
            prompter_->message(QStringLiteral("La dirección de la web de remesa telemática no está configurada."),
                               Icon::Warning);
        return;
    }
    // fromUserInput() also accepts an address written without its scheme.
    if (!abreWeb(QUrl::fromUserInput(direccion)))
        prompter_->message(QStringLiteral("EL programa no ha podido acceder a la página web de remesa telemática , "
                                          "intente acceder a la siguiente dirección ") +
                               direccion + QStringLiteral(" usando su navegador de internet habitual"),
                           Icon::Critical);
}

void VentanaRemesa::Navegar(const QString& id)
{
    // The row a tool makes current is selected alone, wherever the focus was (the destination just typed): the
    // tools follow it as after a click.
    if (Funciones::MueveFilaGrid(jgrRemesar, id)) CompruebaSeleccion();
}

void VentanaRemesa::ejecuta(const std::function<void(Remesar::ServiciosRemesa&)>& corre)
{
    // corre runs to its end within this call, so callers may capture locals by reference. It must
    // not keep the services, as several of them are locals of the block below.
    barTrabajando->setVisible(true);
    {
        // The inner block ends the hourglass and the sink before the bar is hidden.
        // RelojAlTrabajar refers to barraSimple, so it has to be declared after it and is
        // destroyed before it.
        ProgressBarSink barraSimple(barTrabajando);
        Remesar::RelojAlTrabajar reloj(barraSimple);
        Remesar::AvisosSinReloj avisos(*prompter_);
        // The run gets the wrapped prompter and progress, not the plain ones, so its questions
        // show the arrow and its reports the hourglass. The incidence window does not go through
        // the prompter and therefore takes the hourglass off itself. Without a sonda of its own
        // the window uses the system's.
        Remesar::ServiciosRemesa s{datos_,
                                   sesion_,
                                   avisos,
                                   reloj,
                                   *impresora_,
                                   sonda ? *sonda : FuncionesDisco::SondaSistema(),
                                   [this](const QList<Remesar::IncidenciaRemesa>& l) {
                                       Remesar::SinReloj flecha;
                                       muestraIncidencias(l);
                                   },
                                   carpetaDatos};
        corre(s);
    }
    barTrabajando->setVisible(false);
}
