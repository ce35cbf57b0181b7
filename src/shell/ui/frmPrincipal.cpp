/*
 * Builds the main window, keeps its indicators current and runs the program's commands. The
 * constructor makes the actions, the toolbar and the panels, then fills them from a copy of the
 * start-up context and the session that context points to. Menu and toolbar clicks meet in one
 * dispatcher, which checks the database, opens the additional databases a command needs and calls
 * the function found in the command table. Showing or activating the window refreshes the
 * indicators and, when switched on, the counters. Closing runs the maintenance first, saves the
 * window position and then ends the application.
 */
#include "shell/ui/frmPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QShowEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <exception>

#include "shell/db/bd_auxiliares.h"
#include "shell/db/bd_campana.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/ui/herramientas.h"
#include "shell/upgrade/copia_bd.h"
#include "shell/db/estadisticas.h"
#include "shell/db/funciones_bdincidencias.h"
#include "shell/session/funciones_globales.h"
#include "shell/upgrade/funciones_mantenimiento.h"
#include "shell/session/funciones_sesion.h"
#include "shell/report/logo.h"
#include "shell/session/menu_principal.h"
#include "shell/text/paths.h"
#include "shell/text/funciones_confirmacion.h"
#include "shell/text/product.h"
#include "shell/report/report.h"
#include "shell/session/sesion.h"
#include "shell/text/settings.h"
#include "shell/report/solicitudes_5ha.h"
#include "shell/ui/comandos_principal.h"
#include "shell/ui/cursor_espera.h"
#include "shell/ui/frmAyuda.h"
#include "shell/ui/formularios.h"
#include "shell/ui/frmTrabajando.h"
#include "shell/ui/iconos.h"
#include "shell/ui/window_prompter.h"
#include "shell/ui/window_report_sink.h"

namespace {

// Module name stamped on the errors this window reports itself.
const QString kModulo = QStringLiteral("frmPrincipal");

// Default for eligeFicheroCopia, set in the constructor; a caller can put another function in its
// place and CopiaBD will use that instead. Cancelling gives nullopt, which is different from an
// accepted but empty name.
std::optional<QString> dialogoCopia(QWidget* parent, const SaveFileRequest& request)
{
    QFileDialog dialog(parent, request.title, request.folder, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Qt adds the suffix when the typed name has none: with "mdb", "copia" comes back as
    // "copia.mdb".
    dialog.setDefaultSuffix(request.suffix);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The command asks its own question before replacing a file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // value(0) gives an empty string instead of failing if the list is empty; CopiaBD treats a
    // blank path as a reason to ask again.
    return dialog.selectedFiles().value(0);
}

// The object name does double duty: it identifies the frame and it limits the style to it. QLabel
// derives from QFrame, so a plain "QFrame" selector would also draw the border and background
// around the labels inside the panel.
QFrame* panel(const char* nombre, QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(nombre));
    f->setStyleSheet(QStringLiteral("QFrame#%1 { background: rgba(255, 255, 255, 215); border: 1px solid #a9bb8f; "
                                    "border-radius: 8px; }")
                         .arg(QLatin1String(nombre)));
    return f;
}

QLabel* rotulo(const QString& texto, QWidget* parent, bool negrita = false)
{
    auto* l = new QLabel(texto, parent);
    if (negrita) {
        // font() gives a read-only reference, so the bold version is made on a copy and set back.
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

}  // namespace

// The order matters. bEstadisticas must be set before Form_Load copies it to its check box, and
// Form_Load needs the actions and widgets that the two building steps create. The context is
// copied, so later changes have to go through contexto().
frmPrincipal::frmPrincipal(const Principal::Contexto& contexto, QWidget* parent) : QMainWindow(parent), ctx_(contexto)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(Product::name());
    setWindowIcon(Iconos::programa());
    setMinimumSize(800, 560);
    resize(880, 640);
    eligeFicheroCopia = dialogoCopia;
    bEstadisticas = ctx_.bEstadisticas;
    construyeMenus();
    construyeContenido();
    Form_Load();
}

frmPrincipal::~frmPrincipal() = default;

// Commands ask for the prompter at the moment they need it, so one assigned after construction
// still takes effect. ownPrompter_ holds the window's own for the case where none was given.
Prompter& frmPrincipal::avisos() { return *WindowPrompter::givenOrOwn(prompter, this, ownPrompter_); }

ReportSink& frmPrincipal::sinkInformes()
{
    // A given sink wins and stays the property of whoever gave it. The window's own is created on
    // the first report that needs it and is then reused.
    if (informes) return *informes;
    if (!ownSink_) ownSink_ = std::make_unique<WindowReportSink>(this);
    return *ownSink_;
}

// Falls back to the global session when the context carries none. It returns a reference because
// callers also write through it: Form_Activate stores the printing flag there.
static tSesion& sesionDe(const Principal::Contexto& ctx) { return ctx.sesion ? *ctx.sesion : Sesion; }

// ---- building

void frmPrincipal::construyeMenus()
{
    using MenuPrincipal::Herramienta;
    // Menus made so far, by identifier. A parent is looked up here while the list is walked, so it
    // must come before its children in herramientas(); a child met earlier would find no parent
    // and end up directly on the menu bar.
    QHash<QString, QMenu*> menus;
    for (const Herramienta& t : MenuPrincipal::herramientas()) {
        QMenu* padre = t.padre.isEmpty() ? nullptr : menus.value(t.padre);
        // A separator is only added inside a menu; for entries placed on the menu bar the mark has
        // no effect.
        if (t.separadorAntes && padre) padre->addSeparator();
        QAction* accion = nullptr;
        if (MenuPrincipal::esMenu(t.id)) {
            QMenu* m = padre ? padre->addMenu(t.caption) : menuBar()->addMenu(t.caption);
            m->setObjectName(t.id + QStringLiteral("_menu"));
            m->setToolTipsVisible(true);
            menus.insert(t.id, m);
            // The action that stands for the menu is registered like a command's, so Form_Load can
            // hide a whole menu by its identifier.
            accion = m->menuAction();
        } else if (padre) {
            accion = padre->addAction(t.caption);
        } else {
            // A command directly on the menu bar.
            accion = menuBar()->addAction(t.caption);
        }
        accion->setObjectName(t.id);
        accion->setIcon(Iconos::herramienta(t.id));
        if (!t.tooltip.isEmpty()) accion->setToolTip(t.tooltip);
        acciones_.insert(t.id, accion);
    }
    // These tools have no menu entry, so nothing else would create their action. They join the
    // same table and from there on get the same enabling, visibility and click handling as the
    // others.
    for (const Herramienta& t : MenuPrincipal::soloBarra()) {
        auto* accion = new QAction(Iconos::herramienta(t.id), t.caption, this);
        accion->setObjectName(t.id);
        accion->setToolTip(t.tooltip.isEmpty() ? MenuPrincipal::sinAcceso(t.caption) : t.tooltip);
        acciones_.insert(t.id, accion);
    }
    // Tools the program keeps without a command show as unavailable.
    for (auto it = acciones_.cbegin(); it != acciones_.cend(); ++it) {
        // Menus are left enabled even if they have no command of their own, since disabling one
        // would make its entries unreachable.
        if (!MenuPrincipal::esMenu(it.key()) && MenuPrincipal::sinComando(it.key())) it.value()->setEnabled(false);
    }

    atbPrincipal = addToolBar(QStringLiteral("Principal"));
    Toolbar::teclas(atbPrincipal);
    atbPrincipal->setObjectName(QStringLiteral("atbPrincipal"));
    atbPrincipal->setMovable(false);
    atbPrincipal->setIconSize(QSize(32, 32));
    atbPrincipal->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Its menus keep the letters clerks know ("&Solicitantes" Alt+S): the exit is Alt+L and "S", never one key.
    Toolbar::teclaDelMenu(acciones_.value(QStringLiteral("ID_Salir")));
    // An empty identifier in the list stands for a separator; an identifier without an action is
    // passed over. The toolbar shares the QAction objects with the menus, so enabling or hiding
    // one changes both places.
    for (const QString& id : MenuPrincipal::barra()) {
        if (id.isEmpty()) {
            atbPrincipal->addSeparator();
            continue;
        }
        QAction* a = acciones_.value(id);
        if (!a) continue;
        if (a->toolTip() == a->text()) a->setToolTip(MenuPrincipal::sinAcceso(a->text()));
        atbPrincipal->addAction(a);
    }

    // One connection per action serves its menu entry and its toolbar button. The identifier is
    // captured by value because the loop variable is gone when the click comes. Menus are skipped:
    // opening one is not a command.
    for (auto it = acciones_.cbegin(); it != acciones_.cend(); ++it) {
        const QString id = it.key();
        if (MenuPrincipal::esMenu(id)) continue;
        connect(it.value(), &QAction::triggered, this, [this, id] { atbPrincipal_ToolClick(id); });
    }
}

void frmPrincipal::construyeContenido()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("fraPrincipal"));
    setCentralWidget(central);

    // The background picture is kept out of the layouts: pintaFondo gives it the full size of the
    // central widget and places it under everything else.
    Image1 = new QLabel(central);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(false);
    Image1->lower();

    auto* raiz = new QVBoxLayout(central);
    raiz->setContentsMargins(20, 14, 20, 14);
    raiz->setSpacing(12);

    // Heading: the logo, the version with its shadow and the date.
    auto* cabecera = new QHBoxLayout;
    auto* logo = new QLabel(central);
    logo->setObjectName(QStringLiteral("imgLogo"));
    logo->setPixmap(QPixmap::fromImage(Logo::picture()).scaledToHeight(88, Qt::SmoothTransformation));
    cabecera->addWidget(logo, 0, Qt::AlignTop);
    auto* version = new QWidget(central);
    // The two version labels overlap by design, so they are placed by hand in a small widget
    // without a layout. Each is 258 by 32 and the shadow is moved 2 pixels right and down, which
    // makes 260 by 34.
    version->setFixedSize(260, 34);
    QFont fv = font();
    fv.setPointSize(15);
    fv.setBold(true);
    lblSombraVersion = new QLabel(Principal::TextoVersion(), version);
    lblSombraVersion->setObjectName(QStringLiteral("lblSombraVersion"));
    lblSombraVersion->setFont(fv);
    lblSombraVersion->setStyleSheet(QStringLiteral("color: rgba(40, 60, 30, 90);"));
    lblSombraVersion->setGeometry(2, 2, 258, 32);
    // Created after the shadow, so it is drawn on top of it. Both labels must show the same text.
    lblVersion = new QLabel(Principal::TextoVersion(), version);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setFont(fv);
    lblVersion->setStyleSheet(QStringLiteral("color: #3d621b;"));
    lblVersion->setGeometry(0, 0, 258, 32);
    auto* titulo = new QVBoxLayout;
    titulo->addStretch();
    titulo->addWidget(version);
    cabecera->addLayout(titulo);
    cabecera->addStretch();
    lblfecha = new QLabel(central);
    lblfecha->setObjectName(QStringLiteral("lblfecha"));
    QFont ff = font();
    ff.setPointSize(12);
    lblfecha->setFont(ff);
    lblfecha->setStyleSheet(QStringLiteral("color: #2f3b48;"));
    cabecera->addWidget(lblfecha, 0, Qt::AlignBottom);
    raiz->addLayout(cabecera);

    auto* cuerpo = new QHBoxLayout;
    cuerpo->setSpacing(14);

    // Who works where, and what the workstation has at hand.
    QFrame* datosPuesto = panel("fraPuesto", central);
    auto* g = new QGridLayout(datosPuesto);
    g->setContentsMargins(16, 14, 16, 14);
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(8);
    // The texts stay empty here; Form_Load fills in the user, the entity and the post, and
    // Form_Activate the SIGPAC line further down.
    lblUsuario = rotulo(QString(), datosPuesto, true);
    lblUsuario->setObjectName(QStringLiteral("lblUsuario"));
    lblEntidad = rotulo(QString(), datosPuesto, true);
    lblEntidad->setObjectName(QStringLiteral("lblEntidad"));
    lblEntidad->setWordWrap(true);
    lblPuesto = rotulo(QString(), datosPuesto, true);
    lblPuesto->setObjectName(QStringLiteral("lblPuesto"));
    g->addWidget(rotulo(QStringLiteral("Usuario:"), datosPuesto), 0, 0);
    g->addWidget(lblUsuario, 0, 1);
    g->addWidget(rotulo(QStringLiteral("Entidad:"), datosPuesto), 1, 0, Qt::AlignTop);
    g->addWidget(lblEntidad, 1, 1);
    g->addWidget(rotulo(QStringLiteral("Puesto:"), datosPuesto), 2, 0);
    g->addWidget(lblPuesto, 2, 1);
    auto* linea = new QFrame(datosPuesto);
    linea->setFrameShape(QFrame::HLine);
    linea->setStyleSheet(QStringLiteral("color: #c9d6b4;"));
    g->addWidget(linea, 3, 0, 1, 2);
    imgCD = new QLabel(datosPuesto);
    imgCD->setObjectName(QStringLiteral("imgCD"));
    imgCD->setFixedSize(32, 32);
    lblSigpac = rotulo(QString(), datosPuesto, true);
    lblSigpac->setObjectName(QStringLiteral("lblSigpac"));
    g->addWidget(imgCD, 4, 0);
    g->addWidget(lblSigpac, 4, 1);
    imgImpresion = new QLabel(datosPuesto);
    imgImpresion->setObjectName(QStringLiteral("imgImpresion"));
    imgImpresion->setFixedSize(32, 32);
    imgImpresion->setPixmap(Iconos::impresion(32));
    lblImpresion = rotulo(QStringLiteral("Impresión predireccionada"), datosPuesto, true);
    lblImpresion->setObjectName(QStringLiteral("lblImpresion"));
    g->addWidget(imgImpresion, 5, 0);
    g->addWidget(lblImpresion, 5, 1);
    g->setColumnStretch(1, 1);
    datosPuesto->setMinimumWidth(280);

    // The counters.
    QFrame* estadisticas = panel("fraEstadisticas", central);
    auto* e = new QGridLayout(estadisticas);
    e->setContentsMargins(16, 12, 16, 14);
    e->setHorizontalSpacing(8);
    e->setVerticalSpacing(6);
    QLabel* cabeceraEst = rotulo(Estadisticas::kTitulo, estadisticas, true);
    cabeceraEst->setObjectName(QStringLiteral("lblEstadisticas"));
    cabeceraEst->setStyleSheet(QStringLiteral("color: #3d621b;"));
    e->addWidget(cabeceraEst, 0, 0, 1, 4);
    const QStringList columnas{QStringLiteral("Todas"), QStringLiteral("PAC"), QStringLiteral("AMB")};
    for (int c = 0; c < 3; ++c) {
        QLabel* l = rotulo(columnas[c], estadisticas, true);
        l->setAlignment(Qt::AlignCenter);
        e->addWidget(l, 1, c + 1);
    }
    // Row 0 holds the title and row 1 the column headings, so the counters start at row 2. After
    // the loop the number is that of the first free row, which takes the spare height.
    int fila = 2;
    for (const Estadisticas::Fila& f : Estadisticas::filas()) {
        e->addWidget(rotulo(f.etiqueta, estadisticas), fila, 0);
        // The order has to match the headings above: all, PAC, AMB. Index c goes to grid column c
        // + 1 because column 0 has the row's label.
        const Estadisticas::Contador cs[] = {f.todas, f.pac, f.amb};
        for (int c = 0; c < 3; ++c) {
            auto* t = new QLineEdit(estadisticas);
            t->setObjectName(cs[c].campo);
            t->setReadOnly(true);
            // The fields only display figures, so they stay out of the keyboard's path.
            t->setFocusPolicy(Qt::NoFocus);
            t->setAlignment(Qt::AlignRight);
            t->setFixedWidth(72);
            t->setStyleSheet(QStringLiteral("QLineEdit { background: #ffffff; border: 1px solid #b7c2cc; "
                                            "border-radius: 3px; padding: 1px 4px; }"));
            e->addWidget(t, fila, c + 1);
            // The field name is the link to the statistics: ActualizaEstadisticas finds the field
            // to fill by it, and contador() offers the same lookup to callers.
            contadores_.insert(cs[c].campo, t);
        }
        ++fila;
    }
    e->setColumnStretch(0, 1);
    e->setRowStretch(fila, 1);

    // The three check boxes, under the post's data.
    QFrame* opciones = panel("fraOpciones", central);
    auto* o = new QVBoxLayout(opciones);
    o->setContentsMargins(16, 10, 16, 10);
    o->setSpacing(6);
    chkEstadisticas = new QCheckBox(QStringLiteral("Actualizar estadísticas automáticamente"), opciones);
    chkEstadisticas->setObjectName(QStringLiteral("chkEstadisticas"));
    chkCopia = new QCheckBox(QStringLiteral("Copia de seguridad automática"), opciones);
    chkCopia->setObjectName(QStringLiteral("chkCopia"));
    chkCompactar = new QCheckBox(QStringLiteral("Optimización de datos automática"), opciones);
    chkCompactar->setObjectName(QStringLiteral("chkCompactar"));
    o->addWidget(chkEstadisticas);
    o->addWidget(chkCopia);
    o->addWidget(chkCompactar);

    auto* izquierda = new QVBoxLayout;
    izquierda->setSpacing(14);
    izquierda->addWidget(datosPuesto);
    izquierda->addWidget(opciones);
    izquierda->addStretch();
    // Stretch factors 4 and 5 share the width between the left column and the counters: of 900
    // spare pixels, the left would get about 400 and the counters about 500, as far as the minimum
    // widths allow.
    cuerpo->addLayout(izquierda, 4);
    cuerpo->addWidget(estadisticas, 5, Qt::AlignTop);
    raiz->addLayout(cuerpo, 1);

    stbPrincipal = statusBar();
    stbPrincipal->setObjectName(QStringLiteral("stbPrincipal"));
}

void frmPrincipal::Form_Load()
{
    // The first time the window opens where the system puts it; afterwards where it was left.
    Funciones::InicializaFormulario(this, !QSettings().childGroups().contains(objectName()));
    const tSesion& s = sesionDe(ctx_);
    lblUsuario->setText(s.sNombreUsuario);
    lblEntidad->setText(ctx_.sNombreEntidad);
    lblPuesto->setText(Principal::TextoPuesto(ctx_.sCodigoEntidad));
    // In optimised mode the background is switched off here, and pintaFondo also returns early, so
    // later resizes do not compute the picture.
    if (ctx_.bOptimiza) {
        Image1->hide();
        Image1->setEnabled(false);
    } else {
        pintaFondo();
    }

    // A restricted entity sees fewer tools; the rule is asked for by identifier, for menus and
    // commands alike.
    for (auto it = acciones_.cbegin(); it != acciones_.cend(); ++it)
        it.value()->setVisible(MenuPrincipal::visible(it.key(), ctx_.bEntidadRestringida));
    // Toolbar tools whose menu is hidden go with it.
    for (QAction* a : atbPrincipal->actions()) {
        // Actions without a name are the separators. They are left alone here and put right in the
        // next step, which has to come after the visibility of the tools is settled.
        if (!a->objectName().isEmpty())
            a->setVisible(MenuPrincipal::visible(a->objectName(), ctx_.bEntidadRestringida));
    }
    Toolbar::ajustaSeparadores(atbPrincipal);

    // Loading the stored choices must not look like a click by the user, which would save them
    // again. The blockers last until the end of the method.
    QSignalBlocker b1(chkCopia), b2(chkCompactar), b3(chkEstadisticas);
    chkCopia->setChecked(Settings::copiaSeguridad());
    chkCompactar->setChecked(Settings::compactar());
    chkEstadisticas->setChecked(bEstadisticas);
    connect(chkEstadisticas, &QCheckBox::toggled, this, [this] { chkEstadisticas_Click(); });
    // The choice is saved as soon as the box changes, not on closing. Form_QueryUnload reads the
    // box itself, so a change made just before leaving counts for that same closing.
    connect(chkCopia, &QCheckBox::toggled, this, [](bool on) { Settings::setCopiaSeguridad(on); });
    connect(chkCompactar, &QCheckBox::toggled, this, [](bool on) { Settings::setCompactar(on); });

    MuestraBarraEstado();
}

void frmPrincipal::MuestraBarraEstado()
{
    // An empty text asks for the database folder; see muestraCarpeta.
    muestraCarpeta({});
    Funciones::MuestraUsuarioBarraEstado(stbPrincipal, sesionDe(ctx_).sNombreUsuario);
}

void frmPrincipal::VentanasOcultas(const QList<QWidget*>& ventanas)
{
    // Replaces the earlier list. The windows are held through QPointer, so one destroyed elsewhere
    // turns into null and Salir can skip it.
    ocultas_.clear();
    for (QWidget* w : ventanas) ocultas_.append(w);
}

QAction* frmPrincipal::herramienta(const QString& id) const { return acciones_.value(id, nullptr); }

QLineEdit* frmPrincipal::contador(const QString& campo) const { return contadores_.value(campo, nullptr); }

void frmPrincipal::muestraCarpeta(const QString& texto)
{
    // An empty text stands for the database folder, which is how the message of a finished step is
    // replaced. Without a data object the empty text itself is shown.
    Funciones::MuestraMensajeBarraEstado(
        stbPrincipal, texto.isEmpty() && datos() ? QDir::toNativeSeparators(datos()->directorio()) : texto);
}

void frmPrincipal::pintaFondo()
{
    // A resize may come when there is no picture label or central widget to work with, hence the
    // null checks.
    if (ctx_.bOptimiza || !Image1 || !centralWidget()) return;
    Image1->setGeometry(centralWidget()->rect());
    // The picture is asked for at the exact size of the central widget, as the label does not
    // scale its contents.
    Image1->setPixmap(Iconos::fondo(centralWidget()->size()));
    Image1->lower();
}

void frmPrincipal::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    pintaFondo();
}

// ---- activation and counters

bool frmPrincipal::event(QEvent* e)
{
    // Qt handles the event first, so the window's own state is up to date when the refresh runs.
    // Once closing has begun no refresh is started, as the database may be under maintenance.
    const bool handled = QMainWindow::event(e);
    if (e->type() == QEvent::WindowActivate && !cerrando_) {
        // The first show has just refreshed the window: the activation that follows it at once does not repeat it.
        const bool reciente = mostradaHace_.isValid() && mostradaHace_.elapsed() < 1500;
        // The timer excuses one activation only. If the window is shown at 0 ms and activated at
        // 200 ms, that one is skipped; a second activation at 900 ms finds the timer invalid and
        // refreshes.
        mostradaHace_.invalidate();
        if (!reciente) Form_Activate();
    }
    return handled;
}

void frmPrincipal::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // The first screen is right even where the window is not activated (no window manager, another window
    // keeping the focus).
    if (!e->spontaneous() && !mostrada_ && !cerrando_) {
        // Set before the refresh, so another show event arriving meanwhile does not start a second
        // one. Spontaneous events, those sent by the window system, do not count as the first
        // show.
        mostrada_ = true;
        Form_Activate();
        // The timer is only needed when the activation is still to come. If the window is active
        // already, the next activation is a real return to it and must refresh.
        if (!isActiveWindow()) mostradaHace_.start();
    }
}

void frmPrincipal::Form_Activate()
{
    if (bEstadisticas) {
        // Without the blocker, ticking the box here would run chkEstadisticas_Click and store the
        // setting as if the user had chosen it.
        QSignalBlocker b(chkEstadisticas);
        chkEstadisticas->setChecked(true);
        ActualizaEstadisticas();
    }
    lblfecha->setText(Principal::TextoFecha(QDate::currentDate()));

    // Taken by reference: the method reads the SIGPAC path from the session and writes the
    // printing flag back to it below.
    tSesion& s = sesionDe(ctx_);
    const bool sigpac = Funciones::SigpacDisponible(s.sRutaSigpac);
    lblSigpac->setText(sigpac ? QStringLiteral("SIGPAC Disponible") : QStringLiteral("SIGPAC NO Disponible"));
    lblSigpac->setStyleSheet(sigpac ? QStringLiteral("color: black;") : QStringLiteral("color: #c00000;"));
    imgCD->setPixmap(Iconos::discoSigpac(32, sigpac));
    imgCD->setToolTip(sigpac ? QDir::toNativeSeparators(s.sRutaSigpac) : Funciones::kSigpacNoDisponibleAyuda);

    // An empty result means there is no pre-addressed printing. That one value decides the icon,
    // the label and the session flag, so the three cannot disagree.
    const QString impresion = Principal::FicheroImpresion(datos() ? datos()->directorio() : QString());
    imgImpresion->setVisible(!impresion.isEmpty());
    lblImpresion->setVisible(!impresion.isEmpty());
    imgImpresion->setToolTip(QDir::toNativeSeparators(impresion));
    s.bImpresionPredireccionada = !impresion.isEmpty();
}

void frmPrincipal::ActualizaEstadisticas()
{
    if (!datos()) return;
    // Draws the window at once, before the queries keep the interface thread busy.
    repaint();
    // The values come back in the order of ordenActualizacion(), and both lists are read with the
    // same index; changing the order in one place only would put figures in the wrong fields.
    const QList<std::optional<qint64>> valores = Estadisticas::Lee(*datos());
    const QList<Estadisticas::Contador>& orden = Estadisticas::ordenActualizacion();
    for (int i = 0; i < orden.size(); ++i) {
        QLineEdit* t = contadores_.value(orden[i].campo);
        // A counter without a value leaves its field blank, so it can be told apart from a real
        // zero, shown as "0".
        if (t) t->setText(valores[i] ? QString::number(*valores[i]) : QString());
    }
}

void frmPrincipal::chkEstadisticas_Click()
{
    if (chkEstadisticas->isChecked()) {
        Settings::setEstadisticas(true);
        // The figures are read only when going from off to on. The flag must therefore still have
        // its old value at this point and is changed afterwards.
        if (!bEstadisticas) ActualizaEstadisticas();
        bEstadisticas = true;
    } else {
        Settings::setEstadisticas(false);
        bEstadisticas = false;
    }
    // Keeps the global switch equal to the window's own.
    Funciones::bEstadisticas = bEstadisticas;
}

// ---- dispatch

void frmPrincipal::NoDisponible(const QString& id)
{
    // The name shown is the tooltip, or the caption when there is none, or the bare identifier for
    // a tool that is not in the list.
    const MenuPrincipal::Herramienta* t = MenuPrincipal::busca(id);
    const QString nombre = t ? MenuPrincipal::sinAcceso(t->tooltip.isEmpty() ? t->caption : t->tooltip) : id;
    Funciones::NoDisponible(avisos(), nombre);
}

bool frmPrincipal::PreguntaProcesoLargo()
{
    // Both No and Cancel stop the process, as does any answer other than Yes.
    return avisos().ask(MenuPrincipal::kTextoProcesoLargo, Buttons::YesNoCancel, Answer::Yes, Icon::Question) ==
           Answer::Yes;
}

void frmPrincipal::atbPrincipal_ToolClick(const QString& id)
{
    // The checks go from cheap to costly: tools without a command and unknown identifiers are
    // ignored silently, while an entry in the table with no function behind it tells the user it
    // is not available. Questions are asked and databases opened only after that.
    if (MenuPrincipal::sinComando(id)) return;
    const auto& tabla = comandosPrincipal();
    const auto it = tabla.constFind(id);
    if (it == tabla.cend()) return;
    if (!*it) {
        NoDisponible(id);
        return;
    }
    // Everything but help, about and exit works on the database.
    if (!datos() && id != QLatin1String("ID_Contenido") && id != QLatin1String("ID_Acercade...") &&
        id != QLatin1String("ID_Salir"))
        return;

    // Qt does not support exceptions leaving a slot, so whatever a command throws has to be caught
    // here and turned into a reported error.
    try {
        if (MenuPrincipal::preguntaProcesoLargo(id) && !PreguntaProcesoLargo()) return;
        // Holds the databases opened for this one command. It belongs to the try block, so it goes
        // away when the command ends, when the user cancels half-way and when something throws.
        BasesAbiertas bases;
        tSesion& s = sesionDe(ctx_);
        if (MenuPrincipal::abreSigpac(id)) {
            const CursorEspera reloj;
            // Only Cancelar stops the command. With any other outcome it runs, so the command has
            // to cope with bases.sigpac not being open.
            if (Funciones::AbreSigpac(s.sRutaSigpac, avisos(), bases.sigpac) == Funciones::Apertura::Cancelar) return;
        }
        // Applicant maintenance needs two more databases, opened one after the other; cancelling
        // either of them abandons the command. The block keeps the wait cursor from staying on
        // while the command runs.
        if (id == MenuPrincipal::kMantenimientoSolicitantes) {
            const CursorEspera reloj;
            if (Funciones::AbreDatosAnteriores(s.sDirDatosAnteriores, avisos(), bases.anteriores) ==
                Funciones::Apertura::Cancelar)
                return;
            if (Funciones::AbreRemolacha(s.sDirRemolacha, avisos(), bases.remolacha) == Funciones::Apertura::Cancelar)
                return;
        }
        (*it)(*this, bases);
    } catch (const std::exception& ex) {
        // An exception can cut a command off before it has closed the incidents database, so that
        // is done here before the error is shown.
        Funciones::CierraBDIncidencias();
        avisos().reportError(
            Error::make(0, QString::fromLocal8Bit(ex.what()), kModulo, QStringLiteral("atbPrincipal_ToolClick")));
    }
}

// ---- commands of the shell

void frmPrincipal::MuestraInforme(const QString& informe, const QString& titulo, const QString& tipo)
{
    // Reports are made by functions looked up by name. A name that is not in the table gives an
    // empty function, and the user gets a message instead of a report.
    const InformePrincipal crea = informesPrincipal().value(informe);
    if (!crea) {
        avisos().message(QStringLiteral("El informe «%1» no está disponible en esta versión del programa.").arg(titulo),
                         Icon::Information);
        return;
    }
    std::unique_ptr<Report> rpt;
    {
        // The inner block limits the wait cursor to building the report; the preview, where the
        // user works, comes after it.
        const CursorEspera reloj;
        rpt = crea(*this, tipo);
    }
    // The function may give back no report, and then nothing is previewed.
    if (rpt) sinkInformes().preview(*rpt, titulo);
}

void frmPrincipal::ListadoPendientes(const QString& tipo)
{
    // The type picks the title and also goes on to the report: "2" gives the list of incomplete
    // sent applications. A type outside the table would give an empty title.
    static const QHash<QString, QString> titulos{
        {QStringLiteral("1"), QStringLiteral("Solicitudes pendientes de remesar")},
        {QStringLiteral("2"), QStringLiteral("Listado de solicitudes remesadas incompletas")},
        {QStringLiteral("3"), QStringLiteral("Listado de solicitudes incompletas pendientes de remesa complementaria")},
    };
    MuestraInforme(QStringLiteral("rptPendientes"), titulos.value(tipo), tipo);
}

void frmPrincipal::IntegridadSolicitudes()
{
    const CursorEspera reloj;
    // Needs a data object, since the pointer is followed unchecked. The dispatcher stops this
    // command when there is none; another caller has to check it first.
    Funciones::IntegridadSolicitudes(*datos(), avisos());
}

void frmPrincipal::IntegridadParcelas()
{
    const CursorEspera reloj;
    Funciones::IntegridadParcelas(*datos(), avisos());
}

void frmPrincipal::Solicitudesinferioresa5ha()
{
    // The path is worked out once and used for writing the file and for telling the user where it
    // is.
    const QString ruta = Funciones::RutaFicheroSolicitudes5ha(datos()->directorio(), ctx_.sCodigoEntidad);
    Error e;
    bool escrito = false;
    {
        const CursorEspera reloj;
        e = Funciones::FicheroSolicitudes5ha(*datos(), ruta, &escrito);
    }
    if (e) {
        // The error carries the place where the command was started, so it reads the same as those
        // caught by the dispatcher.
        e.module = kModulo;
        e.procedure = QStringLiteral("atbPrincipal_ToolClick");
        avisos().reportError(e);
        return;
    }
    if (!escrito) return;  // the failed query has been reported
    avisos().message(QStringLiteral("Se ha generado un archivo con los datos de esta consulta en ") +
                         QDir::toNativeSeparators(ruta),
                     Icon::Information);
    // The report follows the message about the file and is reached only if the file was written.
    MuestraInforme(QStringLiteral("rptSolicitudes5ha"), Funciones::kTituloSolicitudes5ha);
}

void frmPrincipal::CompactarBD()
{
    Funciones::CompactarBD(*datos(), sesionDe(ctx_), avisos(), false, ctx_.bd);
    // The status bar is filled again because compacting can leave its text out of date.
    MuestraBarraEstado();
}

void frmPrincipal::CopiaBD()
{
    SaveFileRequest peticion;
    peticion.title = QStringLiteral("Selección de la ubicacion de la copia en access de la base de datos");
    peticion.folder = Paths::userDataDir();
    peticion.filter = QStringLiteral("Bases de datos Microsoft Access (*.mdb)");
    peticion.suffix = QStringLiteral("mdb");
    QString ruta;
    // Repeats until there is a name or the user cancels. A name of spaces only, such as "   ",
    // counts as empty and brings the dialog back after the message.
    for (;;) {
        const std::optional<QString> elegido = eligeFicheroCopia(this, peticion);
        if (!elegido) return;
        ruta = *elegido;
        if (!ruta.trimmed().isEmpty()) break;
        avisos().message(QStringLiteral("Debe escribir o seleccionar un nombre de archivo"), Icon::Critical);
    }
    bool hecha = false;
    {
        const CursorEspera reloj;
        // The progress window lives in this block, so it is gone before the result is announced;
        // the repaint below redraws the area it covered.
        frmTrabajando progreso(this);
        progreso.setWindowTitle(Product::name());
        progreso.show();
        hecha = Funciones::CopiaBD(*datos(), ruta, avisos(), progreso);
    }
    repaint();
    // Nothing is announced when the copy fails or is abandoned.
    if (hecha) avisos().message(Funciones::TextoCopiaAbierta(ruta), Icon::Information);
}

void frmPrincipal::AbreAyuda()
{
    // The help window is kept for later calls. The QPointer becomes null if that window is
    // destroyed, and the next call then makes a new one.
    if (!ayuda_) ayuda_ = new frmAyuda(this);
    ayuda_->MuestraContenido();
}

frmAyuda* frmPrincipal::ventanaAyuda() const { return ayuda_.data(); }

bool frmPrincipal::EstaSoloEnRed()
{
    // Without a data object the answer is no, and the check is not attempted.
    return datos() && Funciones::EstaSoloEnRed(*datos(), sesionDe(ctx_), avisos(), false);
}

// Counterpart of EstaSoloEnRed; it must work on the same session, which is why both take it from
// sesionDe.
void frmPrincipal::FinProcesoExclusivo() { Funciones::FinProcesoExclusivo(sesionDe(ctx_)); }

bool frmPrincipal::HayIncidenciasCargadas() { return datos() && Funciones::HayIncidenciasCargadas(*datos(), avisos()); }

bool frmPrincipal::AbreSigpacConsulta(std::unique_ptr<cClaseDatosDAO>& datosSigpac)
{
    const CursorEspera reloj;
    // The opened database is handed over through the parameter, so the caller owns it and decides
    // when it closes.
    return Funciones::AbreSigpacConsulta(sesionDe(ctx_).sRutaSigpac, avisos(), datosSigpac);
}

// ---- closing

void frmPrincipal::Salir()
{
    // Tells the hidden windows that the program is leaving while they are being closed. It is
    // cleared again before the main window closes, so it covers just this loop.
    Principal::bSaliendo = true;
    for (const QPointer<QWidget>& w : ocultas_) {
        if (!w) continue;
        w->close();
        // close() may already have destroyed the window. The QPointer is null in that case, and
        // deleting null does nothing.
        delete w.data();
    }
    ocultas_.clear();
    Principal::bSaliendo = false;
    // Leads to closeEvent, so the exit command and the close box share the same maintenance and
    // saving.
    close();
}

void frmPrincipal::Form_QueryUnload()
{
    // With no database, or with its connection already closed, there is nothing to maintain and
    // closing simply goes on.
    if (!datos() || !datos()->Conexion().isOpen()) return;
    Funciones::MantenimientoAlCerrar(
        *datos(), sesionDe(ctx_), avisos(), chkCompactar->isChecked(), chkCopia->isChecked(), ctx_.bd,
        [this](Funciones::PasoCierre paso, const QString& texto) {
            // Each step is shown by turning its check box green: compacting marks chkCompactar,
            // and any other step marks chkCopia.
            QCheckBox* box = paso == Funciones::PasoCierre::Compactar ? chkCompactar : chkCopia;
            box->setStyleSheet(QStringLiteral("color: #008000;"));
            // repaint() draws immediately. update() would wait for the event loop, which does not
            // run again until the maintenance returns.
            box->repaint();
            muestraCarpeta(texto);
            stbPrincipal->repaint();
        });
}

void frmPrincipal::closeEvent(QCloseEvent* event)
{
    // A further close event can arrive while the maintenance shows messages or while the
    // application quits. It is accepted without repeating the work.
    if (cerrando_) {
        event->accept();
        return;
    }
    cerrando_ = true;
    Form_QueryUnload();
    // Done while the window still has its final size and place; Form_Load uses the stored position
    // at the next start.
    Funciones::GuardaPosicionFormulario(this);
    event->accept();
    // The context may bring its own way of ending the program; otherwise the Qt event loop is told
    // to finish.
    if (ctx_.bd.SalirAplicacion)
        ctx_.bd.SalirAplicacion();
    else
        QCoreApplication::quit();
}
