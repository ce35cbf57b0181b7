/*
 * Runs the user maintenance window: a grid of users and a panel of boxes for the selected one. The
 * base window drives it, calling CargaDatos when the row changes and Guardar, Borrar,
 * NuevoRegistro or Imprimir from its tools, while the checks on users and the database work sit in
 * functions called from here. codigoLeido_ and sello_ carry what was read from the row over to the
 * next save, and guardado_ tells the base which row to select afterwards. The boxes have to exist
 * and the type list be filled before Inicia makes the first load.
 */
#include "admin/ui/frmUsuarios.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "admin/mantenimiento.h"
#include "admin/rptusuarios.h"
#include "shell/ui/campo_ruta.h"
#include "admin/usuarios.h"
#include "shell/session/passwords.h"
#include "shell/session/sesion.h"
#include "shell/text/settings.h"
#include "shell/text/interaction.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/field_factory.h"
#include "shell/ui/formularios.h"
#include "shell/ui/window_report_sink.h"

using namespace Administracion;

namespace {

// Columns are reached by position further down: index 7 gets the check box and 8 to 10 are hidden.
// A column inserted before them means changing those numbers too.
QList<GridColumn> columnasUsuarios()
{
    QList<GridColumn> c{
        {QStringLiteral("Código"), QStringLiteral("Código"), 800},
        {QStringLiteral("Nombre"), QStringLiteral("Nombre"), 2600},
        {QStringLiteral("Tipo"), QStringLiteral("Tipo"), 1400},
        {QStringLiteral("Datos CD-ROM SIGPAC"), QStringLiteral("Datos CD-ROM SIGPAC"), 2400},
        {QStringLiteral("Directorio de PAC anterior"), QStringLiteral("Directorio de PAC anterior"), 2400},
        {QStringLiteral("Directorio envío remesa"), QStringLiteral("Directorio envío remesa"), 2400},
        {QStringLiteral("Directorio Datos Derechos"), QStringLiteral("Directorio Datos Derechos"), 2400},
        {QStringLiteral("Nº interno obligatorio"), QStringLiteral("Nº interno obligatorio"), 1300, Qt::AlignCenter},
        {QStringLiteral("FUSUINET"), QString(), 600},
        {QStringLiteral("FUSUDIRPSU"), QString(), 600},
        {QStringLiteral("FUSUDIRSRA"), QString(), 600},
    };
    c[7].checkBox = true;
    // Shown without a heading they would only puzzle.
    for (int i = 8; i < 11; ++i) c[i].visible = false;
    return c;
}

// Cuts a file path to its folder, so datos.mdb inside sig gives sig. An empty box stays empty, and
// the dialog then gets no starting folder.
QString carpetaDe(const QString& ruta) { return ruta.isEmpty() ? QString() : QFileInfo(ruta).absolutePath(); }

}  // namespace

// Virtual calls made by the base constructor would not reach this class, so the first load waits
// for Inicia on the last line. The session is kept by reference and has to outlive the window.
frmUsuarios::frmUsuarios(cClaseDatosADO& datos, tSesion& sesion, Prompter* prompter, QWidget* parent,
                         ReportSink* informes)
    : VentanaMantenimiento(datos, prompter, parent, QStringLiteral("frmUsuarios"),
                           QStringLiteral("Mantenimiento de Usuarios"), QStringLiteral("tlbUsuarios"),
                           QStringLiteral("jgrUsuarios"), columnasUsuarios(),
                           QStringLiteral("Mantenimiento de Usuarios"), kBusquedaUsuarios),
      sesion_(sesion)
{
    // informes_ owns nothing: it points at the caller's sink, which then has to outlive the
    // window, or at the one held by informesPropios_.
    if (!informes) informesPropios_ = std::make_unique<WindowReportSink>(this);
    informes_ = informes ? informes : informesPropios_.get();
    // The filter comes before the starting folder here, but Qt takes them the other way round.
    eligeFichero = [this](const QString& titulo, const QString& filtro, const QString& inicio) {
        return QFileDialog::getOpenFileName(this, titulo, inicio, filtro);
    };
    eligeCarpeta = [](const QString& titulo) { return Funciones::SeleccionaCarpeta(titulo); };
    resize(900, 680);
    QWidget* campos = creaCampos();
    cuerpo()->addWidget(campos);
    // Only the boxes that exist at this moment get connected, so this has to follow creaCampos.
    conectaCambios(campos);
    Funciones::MuestraUsuarioBarraEstado(barraEstado(), sesion_.sNombreUsuario);

    // On this workstation these folders come from its settings and are not edited here.
    const struct {
        CampoRuta* campo;
        QString valor;
    } fijos[] = {{txtUsuSIGPAC, Settings::pathSigPac()},
                 {txtUsuDirEnv, Settings::pathEnvioRem()},
                 {txtUsuDirIdg, Settings::pathDelimitadorGrafico()},
                 {txtSolDirAzu, Settings::pathRemAzu()}};
    for (const auto& f : fijos) {
        if (f.valor.isEmpty()) continue;
        f.campo->setText(f.valor);
        f.campo->hide();
        if (QWidget* e = etiquetas_.value(f.campo)) e->hide();
    }

    // A failed read is reported and the window still opens, with whatever types were obtained. The
    // list is filled before Inicia because CargaDatos picks the user's type by searching it.
    QStringList tipos;
    if (Error e = TiposUsuario(datos_, tipos)) prompter_->reportError(e.at(objectName(), QStringLiteral("Load")));
    optUsuTipUsu->addItems(tipos);
    Inicia();
}

// Builds the panel in a four-column grid: captions in columns 0 and 2, boxes in 1 and 3. The
// widgets belong to the returned frame through Qt's parent links, so the members only point at
// them.
QWidget* frmUsuarios::creaCampos()
{
    auto* marco = new QGroupBox(QStringLiteral(" Datos del usuario "), this);
    marco->setObjectName(QStringLiteral("fraUsuario"));
    auto* g = new QGridLayout(marco);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(5);

    // Takes the caption's column and puts the box in the next one. The buddy makes the letter
    // after & jump to the box, and the entry in etiquetas_ lets a caption be hidden along with its
    // box.
    auto etiqueta = [&](const QString& texto, QWidget* campo, int fila, int col) {
        auto* l = new QLabel(texto + QLatin1Char(':'), marco);
        // A path box takes no focus itself: its text does.
        l->setBuddy(campo->focusProxy() ? campo->focusProxy() : campo);
        g->addWidget(l, fila, col);
        g->addWidget(campo, fila, col + 1);
        etiquetas_.insert(campo, l);
    };
    auto texto = [&](const char* nombre, int longitud, const QString& tag, const QString& ayuda) {
        return FieldFactory::textoAyuda(marco, QLatin1String(nombre), longitud, tag, ayuda);
    };
    auto ruta = [&](const char* nombre, int longitud, const QString& tag, const QString& ayuda) {
        auto* r = new CampoRuta(QLatin1String(nombre), longitud, marco);
        r->edit()->setToolTip(ayuda);
        Funciones::setTag(r->edit(), tag);
        // The box passes itself along because eligeRuta chooses the dialog by comparing pointers.
        connect(r, &CampoRuta::elegir, this, [this, r] { eligeRuta(r); });
        // Only the SIGPAC box names a file; the others keep folders.
        r->compruebaAlSalir(prompter_, qstrcmp(nombre, "txtUsuSIGPAC") != 0);
        return r;
    };

    txtUsuCodigo =
        texto("txtUsuCodigo", 4, QStringLiteral("Código"), QStringLiteral("Introduzca el código del usuario"));
    // From none to four digits are accepted; none is allowed so that the box can be emptied while
    // typing.
    txtUsuCodigo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), txtUsuCodigo));
    txtUsuCodigo->setMaximumWidth(80);
    // Together with the type list below, this is one of the two boxes that eventFilter checks when
    // the focus leaves them.
    txtUsuCodigo->installEventFilter(this);
    txtUsuNombre =
        texto("txtUsuNombre", 30, QStringLiteral("Nombre"), QStringLiteral("Introduzca el nombre asignado al usuario"));
    optUsuTipUsu = new QComboBox(marco);
    optUsuTipUsu->setObjectName(QStringLiteral("optUsuTipUsu"));
    optUsuTipUsu->setToolTip(QStringLiteral("Seleccione el tipo de usuario: SUPERVISOR - NORMAL"));
    Funciones::setTag(optUsuTipUsu, QStringLiteral("Tipo de usuario"));
    optUsuTipUsu->installEventFilter(this);
    txtUsuPass = new QLineEdit(marco);
    txtUsuPass->setObjectName(QStringLiteral("txtUsuPass"));
    txtUsuPass->setEchoMode(QLineEdit::Password);
    txtUsuPass->setMaxLength(Passwords::kMaxLength);
    txtUsuPass->setToolTip(QStringLiteral("Introduzca la CONTRASEÑA de acceso al Programa"));
    Funciones::setTag(txtUsuPass, QStringLiteral("Contraseña"));
    chkUsuNumInt = new QCheckBox(QStringLiteral("Nº interno obligatorio"), marco);
    chkUsuNumInt->setObjectName(QStringLiteral("chkUsuNumInt"));
    chkUsuNumInt->setToolTip(
        QStringLiteral("Marque la casilla si desea que el campo NÚMERO INTERNO del solicitante sea obligatorio"));

    auto* declaracion = new QGroupBox(QStringLiteral("Declaración de superficies"), marco);
    declaracion->setObjectName(QStringLiteral("optUsuTipDec"));
    auto* dl = new QHBoxLayout(declaracion);
    // Both buttons share one parent, so Qt keeps them exclusive: checking one unchecks the other,
    // and a load needs to set only one.
    optModoWindows = new QRadioButton(QStringLiteral("Modo &Windows"), declaracion);
    optModoWindows->setObjectName(QStringLiteral("optModoWindows"));
    optModoMsDos = new QRadioButton(QStringLiteral("Modo MS-DOS"), declaracion);
    optModoMsDos->setObjectName(QStringLiteral("optModoMsDos"));
    const QString ayudaDec =
        QStringLiteral("Seleccione el formato de introducción de datos para la declaración de superficies");
    optModoWindows->setToolTip(ayudaDec);
    optModoMsDos->setToolTip(ayudaDec);
    dl->addWidget(optModoWindows);
    dl->addWidget(optModoMsDos);
    dl->addStretch(1);

    txtUsuSIGPAC = ruta(
        "txtUsuSIGPAC", 150, QStringLiteral("Directorio CD-ROM SIGPAC"),
        QStringLiteral("Especifique el directorio o unidad donde residen los datos del CD-ROM de recintos SIGPAC"));
    txtUsuDirPAn =
        ruta("txtUsuDirPAn", 255, QStringLiteral("Directorio campaña anterior"),
             QStringLiteral("Especifique el directorio o unidad donde residen los datos de la campaña anterior"));
    txtUsuDirPSU =
        ruta("txtUsuDirPSU", 255, QStringLiteral("Directorio campaña actual"),
             QStringLiteral("Especifique el directorio o unidad donde residen los datos de la campaña actual"));
    txtUsuDirEnv = ruta("txtUsuDirEnv", 255, QStringLiteral("Directorio envío remesa"),
                        QStringLiteral("Especifique el directorio o unidad para el envío de la remesa"));
    txtUsuDirDer = ruta("txtUsuDirDer", 255, QStringLiteral("Directorio Datos Derechos"),
                        QStringLiteral("Especifique el directorio o unidad para los Datos de Derechos"));
    txtUsuDirIdg =
        ruta("txtUsuDirIdg", 255, QStringLiteral("Directorio Delimitador Grafi."),
             QStringLiteral("Especifique el directorio de los ficheros remesados por el delimitador gráfico"));
    txtSolDirAzu = ruta("txtSolDirAzu", 255, QStringLiteral("Directorio Datos Sol. Azucar"),
                        QStringLiteral("Directorio datos remolacha azucarera"));

    // The letters the toolbar leaves free (C, E, H, N, O, R, W) go to the fields a clerk comes back to; the other
    // captions hold none of them.
    etiqueta(QStringLiteral("&Código"), txtUsuCodigo, 0, 0);
    etiqueta(QStringLiteral("&Nombre"), txtUsuNombre, 1, 0);
    etiqueta(QStringLiteral("Tipo de usua&rio"), optUsuTipUsu, 2, 0);
    etiqueta(QStringLiteral("Contras&eña"), txtUsuPass, 3, 0);
    g->addWidget(chkUsuNumInt, 4, 1);
    // Spans rows 5 and 6 and both left columns, next to the last two path boxes on the right.
    g->addWidget(declaracion, 5, 0, 2, 2);
    etiqueta(QStringLiteral("Directorio CD-ROM SIGPAC"), txtUsuSIGPAC, 0, 2);
    etiqueta(QStringLiteral("Directorio campaña anterior"), txtUsuDirPAn, 1, 2);
    etiqueta(QStringLiteral("Directorio campaña actual"), txtUsuDirPSU, 2, 2);
    etiqueta(QStringLiteral("Direct&orio envío remesa"), txtUsuDirEnv, 3, 2);
    etiqueta(QStringLiteral("Directorio Datos Derec&hos"), txtUsuDirDer, 4, 2);
    etiqueta(QStringLiteral("Directorio Delimitador Grafi."), txtUsuDirIdg, 5, 2);
    etiqueta(QStringLiteral("Directorio Datos Sol. Azucar"), txtSolDirAzu, 6, 2);
    // The box columns share the width left by the captions at about 2 to 3, giving the long paths
    // more room.
    g->setColumnStretch(1, 2);
    g->setColumnStretch(3, 3);
    g->setColumnMinimumWidth(2, 10);
    return marco;
}

// The base puts the focus here when a new record starts.
QWidget* frmUsuarios::campoCodigo() const { return txtUsuCodigo; }

// Fills the boxes from the selected grid row. A failed read is reported and then treated like a
// missing row: hay stays false, and FinCarga turns the panel into an empty new record instead of
// leaving the previous user's data on screen.
void frmUsuarios::CargaDatos()
{
    SetCargando(true);
    optUsuTipUsu->setEnabled(true);
    for (CampoRuta* c : {txtUsuDirPAn, txtUsuDirPSU, txtUsuDirEnv, txtUsuDirDer, txtSolDirAzu}) c->setEnabled(true);
    DatosUsuario u;
    bool hay = false;
    // Empty when the grid has no current row.
    const QString codigo = codigoActual();
    if (Error e = LeeUsuario(datos_, codigo, u, hay)) {
        prompter_->reportError(e.at(objectName(), QStringLiteral("CargaDatos")));
        hay = false;
    }
    if (hay) {
        // Caption and box are shown or hidden together. The box is cleared on every successful
        // load and nothing from the row is put in it, so its text is only what has been typed
        // since.
        const bool ve = VeContrasena(sesion_, u.codigo);
        txtUsuPass->setVisible(ve);
        if (QWidget* e = etiquetas_.value(txtUsuPass)) e->setVisible(ve);
        txtUsuPass->clear();
        txtUsuCodigo->setText(u.codigo);
        txtUsuNombre->setText(u.nombre);
        // A type that is not in the list gives -1, which leaves the combo without a selection and
        // its text empty.
        optUsuTipUsu->setCurrentIndex(optUsuTipUsu->findText(u.tipo));
        txtUsuSIGPAC->setText(u.sigpac);
        txtUsuDirPAn->setText(u.dirAnterior);
        txtUsuDirPSU->setText(u.dirActual);
        txtUsuDirEnv->setText(u.dirEnvio);
        txtUsuDirDer->setText(u.dirDerechos);
        txtUsuDirIdg->setText(u.dirDelimitador);
        txtSolDirAzu->setText(u.dirRemolacha);
        (u.modoMsDos ? optModoMsDos : optModoWindows)->setChecked(true);
        chkUsuNumInt->setChecked(u.numeroInterno);
        // Remembers the code as read, because the box may hold another one by the time of the
        // save; both are then handed to GuardaUsuario.
        codigoLeido_ = u.codigo;
        sello_ = u.sello;
    }
    FinCarga(hay);
    // Comes after FinCarga so that it holds on both of its paths, the loaded user and the empty
    // record.
    if (!EsAdministrador(sesion_)) optUsuTipUsu->setEnabled(false);
}

// Empties the panel for a new user. It is reached from the insert tool, from undo on a new record,
// after save-and-new, and from FinCarga when no row could be read, so it must not rely on a
// selected row.
void frmUsuarios::NuevoRegistro()
{
    SetCargando(true);
    // The casts give the list a single element type; without them the mix of TextField and
    // QLineEdit pointers would not compile.
    for (QLineEdit* e : {static_cast<QLineEdit*>(txtUsuCodigo), static_cast<QLineEdit*>(txtUsuNombre), txtUsuPass})
        e->clear();
    for (CampoRuta* c :
         {txtUsuSIGPAC, txtUsuDirPAn, txtUsuDirPSU, txtUsuDirEnv, txtUsuDirDer, txtUsuDirIdg, txtSolDirAzu})
        c->setText(QString());
    // Starts on the second type when there are at least two, otherwise on the first: two types
    // give index 1, one gives 0.
    optUsuTipUsu->setCurrentIndex(optUsuTipUsu->count() > 1 ? 1 : 0);
    optModoWindows->setChecked(true);
    chkUsuNumInt->setChecked(false);
    // There is no row to compare with the session yet, so the administrator test alone decides
    // here, unlike in CargaDatos.
    const bool ve = EsAdministrador(sesion_);
    txtUsuPass->setVisible(ve);
    if (QWidget* e = etiquetas_.value(txtUsuPass)) e->setVisible(ve);
    // An empty code is how the later checks and the save are told that no existing row stands
    // behind the boxes.
    codigoLeido_.clear();
    sello_ = QVariant();
    SetNuevo(true);
    Limpia();
}

// Asked before the question about unsaved changes, so a refusal leaves the current edits as they
// are.
bool frmUsuarios::PuedeInsertar() { return PuedeDarDeAlta(sesion_, *prompter_); }

// Rewrites the box through RellenaCodigo first, so that the check sees the same form of the code
// that Guardar will store. The function it calls differs from this one only in its capital C.
bool frmUsuarios::compruebaCodigo()
{
    txtUsuCodigo->setText(RellenaCodigo(txtUsuCodigo->text()));
    return CompruebaCodigo(datos_, sesion_, *prompter_, codigoLeido_, txtUsuCodigo->text());
}

// Judges the chosen type together with the code in the box, so changing either one can alter the
// answer.
bool frmUsuarios::compruebaTipo()
{
    return CompruebaTipo(*prompter_, txtUsuCodigo->text(), optUsuTipUsu->currentText());
}

// Checks the code or the type when the focus leaves its box for another place in the window, and
// brings the focus back if the check fails. The event still goes on to the base class, which
// handles the grid's keys.
bool frmUsuarios::eventFilter(QObject* watched, QEvent* event)
{
    // The visibility test keeps the checks from running while the window is hidden.
    if (Funciones::SaleDentroDeVentana(event) && isVisible()) {
        bool ok = true;
        if (watched == txtUsuCodigo)
            ok = compruebaCodigo();
        else if (watched == optUsuTipUsu)
            ok = compruebaTipo();
        // The focus change is still under way here, so setting it back at once could be undone;
        // the zero timer waits until the event has been handled. Using the box as the timer's
        // context drops the call if the box is destroyed first.
        if (!ok)
            QTimer::singleShot(0, static_cast<QWidget*>(watched),
                               [w = static_cast<QWidget*>(watched)] { w->setFocus(); });
    }
    return VentanaMantenimiento::eventFilter(watched, event);
}

// Collects the boxes and hands them to GuardaUsuario. Any false return makes the base stop before
// it reloads the list, so the typed data stays on screen and remains marked as changed.
bool frmUsuarios::Guardar()
{
    // A shortcut or a click on a tool button does not move the focus, so the box being edited has
    // not had its leaving check yet. Only that box is checked here.
    QWidget* foco = focusWidget();
    if (foco == txtUsuCodigo && !compruebaCodigo()) return false;
    if (foco == optUsuTipUsu && !compruebaTipo()) return false;
    // Needed even after the check above, which is skipped when the focus is elsewhere.
    txtUsuCodigo->setText(RellenaCodigo(txtUsuCodigo->text()));
    if (!Funciones::Relleno(txtUsuCodigo, nullptr, 0, *prompter_)) return false;
    if (!Funciones::Relleno(txtUsuNombre, nullptr, 0, *prompter_)) return false;
    DatosUsuario u;
    u.codigo = txtUsuCodigo->text();
    u.nombre = txtUsuNombre->text();
    u.tipo = optUsuTipUsu->currentText();
    u.contrasena = txtUsuPass->text();
    u.sigpac = txtUsuSIGPAC->text();
    u.dirAnterior = txtUsuDirPAn->text();
    u.dirActual = txtUsuDirPSU->text();
    u.dirEnvio = txtUsuDirEnv->text();
    u.dirDerechos = txtUsuDirDer->text();
    u.dirDelimitador = txtUsuDirIdg->text();
    u.dirRemolacha = txtSolDirAzu->text();
    u.numeroInterno = chkUsuNumInt->isChecked();
    u.modoMsDos = optModoMsDos->isChecked();
    // Returns the value that came with the row; for a new record it is a null QVariant.
    u.sello = sello_;
    if (!GuardaUsuario(datos_, sesion_, *prompter_, codigoLeido_, u)) return false;
    // The typed password is not kept in the window.
    txtUsuPass->clear();
    // Has to be set before returning true, because the base asks codigoGuardado for it to find the
    // row again after reloading.
    guardado_ = u.codigo;
    return true;
}

// The base reloads the list only when this returns true, but it reads the selected record again in
// either case.
bool frmUsuarios::Borrar(const QString& codigo) { return BorraUsuario(datos_, sesion_, *prompter_, codigo); }

// The report lives on the stack, so preview has to be finished with it by the time it returns.
void frmUsuarios::Imprimir()
{
    rptUsuarios informe(datos_);
    informes_->preview(informe, QStringLiteral("Listado de Usuarios"));
}

// Opens the dialog that suits the box: the SIGPAC box keeps a file's path, the two campaign boxes
// ask for a file but keep its folder, and the others ask for a folder directly.
void frmUsuarios::eligeRuta(CampoRuta* campo)
{
    const QString actual = campo->text();
    if (campo == txtUsuSIGPAC) {
        const QString elegido = eligeFichero(QStringLiteral("Localizar ubicación de los datos SIGPAC"),
                                             QStringLiteral("Datos SIGPAC (*.mdb)"), carpetaDe(actual));
        // A cancelled dialog returns an empty string, and the box then keeps its path.
        if (!elegido.isEmpty()) campo->setText(QDir::toNativeSeparators(elegido));
    } else if (campo == txtUsuDirPAn || campo == txtUsuDirPSU) {
        const bool anterior = campo == txtUsuDirPAn;
        // Text with a dot is taken as a file path and cut to its folder, while text without one is
        // used as it stands: pac/datos.mdb and pac both start the dialog in pac.
        const QString inicio = actual.contains(QLatin1Char('.')) ? carpetaDe(actual) : actual;
        const QString elegido = eligeFichero(
            anterior ? QStringLiteral("Directorio de datos de la campaña anterior")
                     : QStringLiteral("Directorio de datos de la campaña actual."),
            anterior ? QStringLiteral("DatosAnteriores.mdb") : QStringLiteral("DatosCampañaActual.mdb"), inicio);
        if (!elegido.isEmpty()) campo->setText(CarpetaDeFichero(elegido));
    } else {
        QString titulo;
        if (campo == txtUsuDirEnv)
            titulo = QStringLiteral("Seleccione el directorio de envío de la remesa");
        else if (campo == txtUsuDirDer)
            titulo = QStringLiteral("Seleccione el directorio de Datos de Derechos");
        else if (campo == txtUsuDirIdg)
            titulo = QStringLiteral("Seleccione el directorio de ficheros remesados por el delimitador gráfico.");
        else
            titulo = QStringLiteral("Seleccione el directorio de Datos de Solicitantes");
        campo->setText(QDir::toNativeSeparators(eligeCarpeta(titulo)));
    }
    // Setting the text from code does not emit textEdited, so the connection made by
    // conectaCambios stays silent and the change has to be marked by hand.
    MarcaModificado();
}
