/*
 * Runs a dialog that reads an answer file into a list, shows it in a grid and hands the selected
 * rows to the Incidencias import. The value of tipo_ picks one of two layouts: Expedientes has
 * check columns and a criteria frame, Fichas has neither. Data goes from the path field through
 * PreCargar into lista_, through the filter into vista_, and from vista_ with the selected row
 * numbers into Importar, so a pre-load has to come first. lista_ keeps the whole pre-load, which
 * lets a filter be applied or lifted without reading the file again.
 */
#include "incidences/ui/frmImportarRespuesta.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "incidences/ui/frmNumSol.h"
#include "remittance/ui/reloj_remesa.h"
#include "shell/session/listas.h"
#include "shell/session/sesion.h"
#include "shell/text/help_texts.h"
#include "shell/text/interaction.h"
#include "shell/ui/campo_ruta.h"
#include "shell/ui/cursor_espera.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/formularios.h"
#include "shell/ui/frmQuikFind.h"
#include "shell/ui/herramientas.h"
#include "shell/ui/navegacion_filas.h"
#include "shell/ui/progress_bar.h"
#include "shell/ui/window_frame.h"
#include "shell/ui/window_prompter.h"
#include "shell/ui/window_report_sink.h"

using Incidencias::Respuesta;

namespace {

// The ids are the keys of herramientas_ and the strings that tlbImportar_ToolClick compares. An id
// renamed here has to change there and in the menu and toolbar lists as well.
const Toolbar::Herramienta kHerramientasRespuesta[] = {
    {"ID_Precargar", "&Precargar", "Precargar", QStyle::SP_FileDialogStart},
    {"ID_Importar", "&Importar", "Importar", QStyle::SP_DialogApplyButton},
    {"ID_Buscar", "&Buscar ... ", "Buscar", QStyle::SP_FileDialogContentsView},
    {"ID_Atras", "Atrás", "Atrás", QStyle::SP_ArrowBack},
    {"ID_Salir", "&Salir", "", QStyle::SP_DialogCloseButton},
};

// The key is read as Latin-1 and the title as UTF-8, so accents may stand in the title but not in
// the key.
GridColumn marcaRespuesta(const char* clave, const char* titulo)
{
    GridColumn c(QLatin1String(clave), QString::fromUtf8(titulo), 480, Qt::AlignCenter);
    c.checkBox = true;
    return c;
}

// The columns stand in the order of the kExp field numbers: cargaGrid passes the values by field
// position and the text tip below uses kExpSolicitante as an index into this list. Moving a column
// without its constant would show values under the wrong heading.
QList<GridColumn> columnasExpedientes()
{
    const Qt::Alignment derecha = Qt::AlignRight | Qt::AlignVCenter;
    QList<GridColumn> c = {
        {QStringLiteral("CIF/NIF"), QStringLiteral("CIF / NIF"), 1100},
        {QStringLiteral("Solicitante"), QStringLiteral("Solicitante"), 2600},
        {QStringLiteral("Solicitud"), QStringLiteral("Nº Sol"), 620, derecha, QStringLiteral("###")},
        marcaRespuesta("PAC", "PAC"),
        marcaRespuesta("AMB", "AMB"),
        {QStringLiteral("Codigo entidad"), QStringLiteral("Cód. Entidad"), 1150},
        marcaRespuesta("Pago Unico", "R.P.U."),
        marcaRespuesta("Superficie", "Sup"),
        marcaRespuesta("Ganaderia", "Gan"),
        marcaRespuesta("IC", "IC"),
        {QStringLiteral("Expediente"), QStringLiteral("Nº Exp"), 800, derecha, QStringLiteral("######")},
        {QStringLiteral("Fecha"), QStringLiteral("Fec. Ent"), 1050},
        {QStringLiteral("Id_Reg"), QStringLiteral("Id_Reg"), 1900},
        {QStringLiteral("NumSolIxen"), QStringLiteral("Ixen"), 800},
        {QStringLiteral("DC"), QStringLiteral("DC"), 700},
        {QStringLiteral("N_Remesa"), QStringLiteral("Remesa"), 700},
    };
    c[Incidencias::kExpSolicitante].textTip = true;
    return c;
}

// Same rule as for the other layout, with the kFic field numbers. There are no check columns,
// since the criteria do not apply to this kind of file.
QList<GridColumn> columnasFichas()
{
    QList<GridColumn> c = {
        {QStringLiteral("N_Remesa"), QStringLiteral("N_Remesa"), 900},
        {QStringLiteral("CIF/NIF"), QStringLiteral("CIF / NIF"), 1150},
        {QStringLiteral("Solicitante"), QStringLiteral("Solicitante"), 3600},
        {QStringLiteral("Ficha"), QStringLiteral("Nº ficha"), 750, Qt::AlignRight | Qt::AlignVCenter,
         QStringLiteral("###")},
        {QStringLiteral("Codigo entidad"), QStringLiteral("Cód. Entidad"), 1150},
        {QStringLiteral("Fecha"), QStringLiteral("Fec. Reg"), 1050},
        {QStringLiteral("Id_Reg"), QStringLiteral("ID_REG"), 2200},
        {QStringLiteral("NumIxen"), QStringLiteral("Nº Ixen"), 800},
        {QStringLiteral("DC"), QStringLiteral("Digito Control"), 1100},
    };
    c[Incidencias::kFicSolicitante].textTip = true;
    return c;
}

// setChecked does not emit clicked, the signal creaCuerpo listens to, so the initial state leaves
// lblCriterio empty until a user clicks a box.
QCheckBox* casillaRespuesta(QWidget* padre, const char* nombre, const char* texto, const char* ayuda, bool marcada)
{
    auto* c = new QCheckBox(QString::fromUtf8(texto), padre);
    c->setObjectName(QLatin1String(nombre));
    c->setToolTip(QLatin1String(ayuda));
    c->setChecked(marcada);
    return c;
}


}  // namespace

// vista_ is copied from lista_, which works because lista_ is declared before it; both start with
// the field count of the chosen kind and no pre-loaded rows.
frmImportarRespuesta::frmImportarRespuesta(Respuesta tipo, cClaseDatosADO& datos, Prompter* prompter, ReportSink* sink,
                                           QWidget* parent)
    : QDialog(parent),
      tipo_(tipo),
      datos_(datos),
      lista_(tipo == Respuesta::Expedientes ? Incidencias::kExpCampos : Incidencias::kFicCampos),
      vista_(lista_)
{
    prompter_ = WindowPrompter::givenOrOwn(prompter, this, prompterPropio_);
    // A sink passed in is held as a plain pointer, so it has to outlive the window; the window's
    // own one is owned by sinkPropio_.
    if (!sink) sinkPropio_ = std::make_unique<WindowReportSink>(this);
    sink_ = sink ? sink : sinkPropio_.get();
    // The hook takes title, filter, start folder, whereas getOpenFileName wants the start folder
    // before the filter, hence the changed order.
    eligeFichero = [this](const QString& titulo, const QString& filtro, const QString& inicio) {
        return QFileDialog::getOpenFileName(this, titulo, inicio, filtro);
    };
    busca = [this](const QString& origen) { return BuscaCifNif(this, datos_, prompter_, origen); };
    // Called from within the import when a row has several possible destinations. frmNumFic is
    // used through its base frmNumSol, so both kinds share the code below, and the fields are
    // filled before exec shows the dialog. The SinReloj guard lasts until the lambda returns,
    // because Importar holds a CursorEspera meanwhile.
    eligeDestino = [this](const QString& solicitante, const QList<int>& candidatos) {
        std::unique_ptr<frmNumSol> d = tipo_ == Respuesta::Expedientes ? std::make_unique<frmNumSol>(prompter_, this)
                                                                       : std::make_unique<frmNumFic>(prompter_, this);
        d->Solicitante = solicitante;
        d->Solicitudes = candidatos;
        Remesar::SinReloj flecha;
        d->exec();
        return d->SolDestino();
    };

    const bool exp = tipo_ == Respuesta::Expedientes;
    // Has to come first: WindowFrame::begin receives the menu bar and the toolbar that are created
    // here.
    creaHerramientas();
    QVBoxLayout* layout = WindowFrame::begin(
        this, exp ? QStringLiteral("frmImportarNumeroFechaPAC") : QStringLiteral("frmImportarFechaIncidencias"),
        exp ? QStringLiteral("Importar número de expediente y fecha de registro")
            : QStringLiteral("Importar fecha de registro de fichas de incidencias"),
        exp ? QSize(1250, 720) : QSize(1080, 640), mnuImportar, tlbImportar, false);
    auto* cuerpo = new QWidget(this);
    WindowFrame::body(layout, QMargins(8, 6, 8, 4))->addWidget(cuerpo, 1);
    creaCuerpo(cuerpo);
    lblMensajes = WindowFrame::helpLine(this, layout, 1, 8);
    stbImportar = WindowFrame::statusBar(this, layout, QStringLiteral("stbImportar"));
    Funciones::InicializaFormulario(this);
    Funciones::MuestraUsuarioBarraEstado(stbImportar, Sesion.sNombreUsuario);
    Funciones::ConfiguraJanusGridEx(grid);
    // Needs the path field and the grid from creaCuerpo. With no path and no selection both
    // Precargar and Importar start disabled.
    habilitaHerramientas();
}

// Defined here because the unique_ptr members hold types that the header only forward declares,
// and deleting them needs the full types.
frmImportarRespuesta::~frmImportarRespuesta() = default;

// One action per id serves the menus, the toolbar and the shortcut, so a click arrives at
// tlbImportar_ToolClick with the same id wherever it was made.
void frmImportarRespuesta::creaHerramientas()
{
    herramientas_ = Toolbar::crea(this, {Toolbar::kHerramientasFilas, kHerramientasRespuesta},
                                  [this](const QString& id) { tlbImportar_ToolClick(id); }, {.salirEstandar = true});
    // An id absent from both tool lists gives a null pointer, which the calls below would
    // dereference.
    const auto h = [this](const char* id) { return herramientas_.value(QLatin1String(id)); };
    Funciones::MenusFilas(this, herramientas_);
    h("ID_Buscar")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));

    mnuImportar = new QMenuBar(this);
    mnuImportar->setObjectName(QStringLiteral("mnuImportar"));
    QMenu* archivo = mnuImportar->addMenu(QStringLiteral("&Archivo"));
    for (const char* id : {"ID_Precargar", "ID_Importar"}) archivo->addAction(h(id));
    archivo->addSeparator();
    archivo->addAction(h("ID_Salir"));
    mnuImportar->addMenu(QStringLiteral("&Edición"))->addAction(h("ID_Buscar"));
    QMenu* ir = mnuImportar->addMenu(QStringLiteral("&Registros"))->addMenu(QStringLiteral("&Ir a"));
    for (const char* id : {"ID_Primerregistro", "ID_Anterior", "ID_Siguiente", "ID_Ultimo"}) ir->addAction(h(id));

    tlbImportar = Toolbar::creaBarra(this, QStringLiteral("tlbImportar"));
    tlbImportar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The icon text is what the toolbar buttons show; the menus keep the action's own text with
    // its mnemonic.
    for (const auto& [id, texto] :
         {std::pair{"ID_Atras", "Atrás"}, std::pair{"ID_Precargar", "Precargar"}, std::pair{"ID_Importar", "Importar"},
          std::pair{"ID_Buscar", "Buscar"}, std::pair{"ID_Fila_Anterior", "Fila anterior"},
          std::pair{"ID_Fila_Siguiente", "Fila siguiente"}})
        h(id)->setIconText(QString::fromUtf8(texto));
    Toolbar::agrupa(
        tlbImportar, herramientas_,
        {{"ID_Atras"}, {"ID_Precargar", "ID_Importar"}, {"ID_Buscar"}, {"ID_Fila_Anterior", "ID_Fila_Siguiente"}},
        false);
}

// For Fichas the criteria controls are never created and stay null, which is why other methods
// test vseCriterio and lblCriterio before using them.
void frmImportarRespuesta::creaCuerpo(QWidget* cuerpo)
{
    const bool exp = tipo_ == Respuesta::Expedientes;
    auto* v = new QVBoxLayout(cuerpo);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);

    auto* origen = new QGroupBox(QStringLiteral("Origen"), cuerpo);
    origen->setObjectName(QStringLiteral("fraOrigen"));
    auto* o = new QHBoxLayout(origen);
    o->setContentsMargins(8, 6, 8, 6);
    optOrigen0 = new QRadioButton(QStringLiteral("&Disquete"), origen);
    optOrigen0->setObjectName(QStringLiteral("optOrigen0"));
    optOrigen1 = new QRadioButton(QStringLiteral("&Telemática"), origen);
    optOrigen1->setObjectName(QStringLiteral("optOrigen1"));
    // This choice has two effects: it picks the label of the file filter in eligeOrigen, and
    // Importar prints the listing only while it is checked.
    optOrigen1->setChecked(true);
    auto* lblOrigen = new QLabel(QStringLiteral("&Fichero:"), origen);
    txtOrigen = new CampoRuta(QStringLiteral("txtOrigen"), 255, origen);
    txtOrigen->setMinimumWidth(420);
    txtOrigen->edit()->setToolTip(QStringLiteral("Fichero que se va a importar"));
    lblOrigen->setBuddy(txtOrigen->edit());
    o->addWidget(optOrigen0);
    o->addWidget(optOrigen1);
    o->addSpacing(16);
    o->addWidget(lblOrigen);
    o->addWidget(txtOrigen, 1);
    v->addWidget(origen);

    if (exp) {
        vseCriterio = new QGroupBox(QStringLiteral("Criterios"), cuerpo);
        vseCriterio->setObjectName(QStringLiteral("vseCriterio"));
        auto* g = new QGridLayout(vseCriterio);
        g->setContentsMargins(8, 6, 8, 6);
        g->setHorizontalSpacing(14);
        chkPAC = casillaRespuesta(vseCriterio, "chkPAC", "PAC", "5115", false);
        chkAMB = casillaRespuesta(vseCriterio, "chkAMB", "AMB", "5116", false);
        chkRPU = casillaRespuesta(vseCriterio, "chkRPU", "Pago Único", "Ver Solicitudes de Pago Único", true);
        chkSuperficie = casillaRespuesta(vseCriterio, "chkSuperficie", "Superficie", "5106", true);
        chkGanaderia = casillaRespuesta(vseCriterio, "chkGanaderia", "Ganadería", "5107", true);
        chkIC = casillaRespuesta(vseCriterio, "chkIC", "IC", "5114", false);
        cmdAplicarCriterio = new QPushButton(QStringLiteral("&Aplicar Selección..."), vseCriterio);
        cmdAplicarCriterio->setObjectName(QStringLiteral("cmdAplicarCriterio"));
        cmdAplicarCriterio->setToolTip(QStringLiteral("5110"));
        cmdTodos = new QPushButton(QStringLiteral("&Mostrar Todas"), vseCriterio);
        cmdTodos->setObjectName(QStringLiteral("cmdTodos"));
        cmdTodos->setToolTip(QStringLiteral("5111"));
        int col = 0;
        for (QCheckBox* c : {chkPAC, chkAMB, chkRPU, chkSuperficie, chkGanaderia, chkIC}) g->addWidget(c, 0, col++);
        // The six boxes take columns 0 to 5, so col is 6 here: column 6 stretches and pushes the
        // two buttons into columns 7 and 8 at the right edge.
        g->setColumnStretch(col, 1);
        g->addWidget(cmdAplicarCriterio, 0, col + 1);
        g->addWidget(cmdTodos, 0, col + 2);
        // There is nothing to filter until PreCargar brings in at least one row.
        vseCriterio->setEnabled(false);
        v->addWidget(vseCriterio);

        lblCriterio = new QLabel(cuerpo);
        lblCriterio->setObjectName(QStringLiteral("lblCriterio"));
        QFont negrita = lblCriterio->font();
        negrita.setBold(true);
        lblCriterio->setFont(negrita);
        v->addWidget(lblCriterio);
        connect(cmdAplicarCriterio, &QPushButton::clicked, this, [this] { AplicarCriterio(); });
        connect(cmdTodos, &QPushButton::clicked, this, [this] { MostrarTodas(); });
        // A click on a box changes the label alone; the rows stay as they are until
        // cmdAplicarCriterio is pressed.
        for (QCheckBox* c : {chkPAC, chkAMB, chkRPU, chkSuperficie, chkGanaderia, chkIC})
            connect(c, &QCheckBox::clicked, this, [this] { MuestraCriterio(); });
    }

    grid = new DataGrid(cuerpo);
    grid->setObjectName(exp ? QStringLiteral("jgrImportarNumero") : QStringLiteral("jgrImportarFecha"));
    grid->setColumns(exp ? columnasExpedientes() : columnasFichas());
    grid->setPrompter(prompter_);
    grid->setMaxGroups(4, QStringLiteral("Sólo se permite agrupar por cuatro campos diferentes"));
    grid->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The import follows the selection however it changes: the mouse, the keys, the row tools, select all.
    connect(grid->view()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { habilitaHerramientas(); });
    v->addWidget(grid, 1);

    barTrabajando = new QProgressBar(cuerpo);
    barTrabajando->setObjectName(QStringLiteral("barTrabajando"));
    // Shown by the bar object in Importar and hidden again when the run ends.
    barTrabajando->setVisible(false);
    v->addWidget(barTrabajando);

    connect(txtOrigen, &CampoRuta::elegir, this, [this] { eligeOrigen(); });
    connect(txtOrigen->edit(), &QLineEdit::textChanged, this, [this] { habilitaHerramientas(); });
}

// The start folder depends on the current text: empty gives the program's folder, a text with a
// dot counts as a file and gives its folder, anything else is taken as a folder. So
// "datos/resp.ane" starts in "datos", and "datos" starts there too.
void frmImportarRespuesta::eligeOrigen()
{
    const QString actual = txtOrigen->text();
    QString inicio;
    if (actual.isEmpty())
        inicio = QCoreApplication::applicationDirPath();
    else if (actual.contains(QLatin1Char('.')))
        inicio = QFileInfo(actual).path();
    else
        inicio = actual;
    // Both filters for Expedientes accept *.ane; the radio button changes just the wording.
    QString filtro;
    if (tipo_ == Respuesta::Fichas)
        filtro = QStringLiteral("Archivo de Texto (*.txt)");
    else
        filtro = optOrigen0->isChecked() ? QStringLiteral("Archivo de Texto (*.ane)")
                                         : QStringLiteral("Expedientes (*.ane)");
    const QString elegido = eligeFichero(QStringLiteral("Fichero"), filtro, inicio);
    // A cancelled dialog returns an empty string and leaves the path as it was.
    if (!elegido.isEmpty()) txtOrigen->setText(QDir::toNativeSeparators(elegido));
}

// While importando_ is set both tools stay off, so neither can be started again from a dialog that
// opens during the import.
void frmImportarRespuesta::habilitaHerramientas()
{
    herramientas_.value(QStringLiteral("ID_Precargar"))->setEnabled(!importando_ && !txtOrigen->text().isEmpty());
    herramientas_.value(QStringLiteral("ID_Importar"))->setEnabled(!importando_ && !grid->selectedRows().isEmpty());
}

void frmImportarRespuesta::PreCargar()
{
    // A text of blanks enables the tool but ends here after trimming.
    const QString ruta = txtOrigen->text().trimmed();
    if (ruta.isEmpty()) return;
    CursorEspera espera;
    Remesar::AvisosSinReloj normal(*prompter_);
    std::optional<Incidencias::ListaRespuesta> l = Incidencias::PreCarga(tipo_, datos_, normal, ruta);
    // The wait cursor goes before cargaGrid, which may open a message box.
    espera.quita();
    barTrabajando->setVisible(false);
    // Without a result the earlier list, its path and the grid stay as they were.
    if (!l) return;
    lista_ = std::move(*l);
    // Kept apart from the path field, which the user may edit afterwards, so that the message in
    // cargaGrid names the file that was really loaded.
    ruta_ = ruta;
    if (vseCriterio) vseCriterio->setEnabled(lista_.filas > 0);
    // A new pre-load shows all its rows, whatever boxes are ticked.
    cargaGrid(std::nullopt);
}

// Rebuilds vista_ from the rows of lista_ that pass the filter and fills the grid from it. Row n
// of the grid's data is then row n of vista_, on which buscar and Importar depend; nullopt means
// no filter.
void frmImportarRespuesta::cargaGrid(const std::optional<Incidencias::Criterios>& criterios)
{
    const QList<int> filas = Incidencias::Filtra(lista_, tipo_ == Respuesta::Expedientes ? criterios : std::nullopt);
    // No return here: an empty result also empties the grid and sets the row count in the status
    // bar.
    if (filas.isEmpty()) prompter_->message(Incidencias::SinDatos(ruta_), Icon::Critical);
    vista_ = lista_.subconjunto(filas);
    // The grid shows the entry's date alone.
    Funciones::RowArray mostradas = vista_.campos;
    const int fecha = tipo_ == Respuesta::Expedientes ? Incidencias::kExpFecha : Incidencias::kFicFecha;
    // mostradas is a copy indexed by field and then by row. Cutting the time here leaves the full
    // value in vista_, from which the import works.
    for (QVariant& f : mostradas[fecha]) f = QVariant(f.toDate());
    grid->setRows(mostradas, vista_.filas);
    Funciones::ConfiguraJanusGridEx(grid);
    Funciones::MuestraMensajeBarraEstado(stbImportar, Incidencias::TextoFilas(tipo_, vista_.filas));
    // Row numbers selected in the previous list would point at other rows now. The call after it
    // is needed because clearing an empty selection emits no signal.
    grid->view()->clearSelection();
    habilitaHerramientas();
}

// Without the criteria frame the default criteria are returned, as the boxes are null then.
Incidencias::Criterios frmImportarRespuesta::criterios() const
{
    Incidencias::Criterios c;
    if (!vseCriterio) return c;
    c.pac = chkPAC->isChecked();
    c.amb = chkAMB->isChecked();
    c.pagoUnico = chkRPU->isChecked();
    c.superficie = chkSuperficie->isChecked();
    c.ganaderia = chkGanaderia->isChecked();
    c.ic = chkIC->isChecked();
    return c;
}

void frmImportarRespuesta::MuestraCriterio()
{
    if (lblCriterio) lblCriterio->setText(Incidencias::TextoCriterio(criterios()));
}

// Works on lista_, not on the rows now shown, so a second filter replaces the first instead of
// narrowing it.
void frmImportarRespuesta::AplicarCriterio()
{
    MuestraCriterio();
    cargaGrid(criterios());
}

// Leaves the boxes and the criteria label untouched.
void frmImportarRespuesta::MostrarTodas() { cargaGrid(std::nullopt); }

void frmImportarRespuesta::Importar()
{
    QList<int> seleccion = grid->selectedRows();
    if (seleccion.isEmpty()) return;
    // Puts the rows in list order instead of the order of the clicks: 7, 2, 5 becomes 2, 5, 7.
    std::sort(seleccion.begin(), seleccion.end());
    importando_ = true;
    habilitaHerramientas();
    // The bar shows once the user has confirmed the import.
    class BarraImportar : public ProgressBarSink {
    public:
        explicit BarraImportar(QProgressBar* b) : ProgressBarSink(b), b_(b) {}
        void setRange(int minimo, int maximo) override
        {
            b_->setVisible(true);
            ProgressBarSink::setRange(minimo, maximo);
        }

    private:
        QProgressBar* b_;
    } barra(barTrabajando);
    CursorEspera espera;
    Remesar::AvisosSinReloj normal(*prompter_);
    Incidencias::ServiciosRespuesta s{datos_, normal, barra, eligeDestino};
    // The selected numbers count rows of vista_, so the filtered copy has to go with them. If the
    // filter kept rows 3, 8 and 9 of lista_, grid row 1 is row 8 there.
    const Incidencias::ResultadoRespuesta r = Incidencias::Importar(tipo_, s, vista_, seleccion);
    // Cursor, bar and importando_ are put back before the result is looked at, so the window is
    // usable again when it stays open.
    espera.quita();
    barTrabajando->setVisible(false);
    importando_ = false;
    habilitaHerramientas();
    // The rows written before a failure stopped the run have their certificates as well; the window stays for the
    // rest.
    if (optOrigen1->isChecked()) {
        CursorEspera espera;
        Incidencias::ImprimeListado(tipo_, datos_, *prompter_, *sink_, r);
    }
    // An import that did not finish keeps the window and its list.
    if (!r.terminada) return;
    // accept does not pass through reject, so the position is saved on this way out too.
    Funciones::GuardaPosicionFormulario(this);
    accept();
}

// Looks in vista_, so an applicant hidden by the filter is not found and the current row stays.
// The status text is cleared even if the search was cancelled.
void frmImportarRespuesta::buscar()
{
    const QString cif = busca(Funciones::kBusquedaSolicitantes);
    Funciones::MuestraMensajeBarraEstado(stbImportar, QString());
    if (!cif.isEmpty()) {
        const int f = vista_.buscaCifNif(tipo_, cif);
        if (f >= 0) grid->setCurrentRow(f);
    }
    grid->view()->setFocus();
}

// An id without a branch of its own falls through to the row movement, so a new tool needs its
// branch before the last else.
void frmImportarRespuesta::tlbImportar_ToolClick(const QString& id)
{
    if (id == QLatin1String("ID_Atras") || id == QLatin1String("ID_Salir")) {
        reject();
    } else if (id == QLatin1String("ID_Precargar")) {
        PreCargar();
    } else if (id == QLatin1String("ID_Importar")) {
        Importar();
    } else if (id == QLatin1String("ID_Buscar")) {
        buscar();
    } else {
        Funciones::MueveFilaGrid(grid, id);
    }
}

// QDialog also comes here for Escape and the close button, so the position is saved on those ways
// out as well.
void frmImportarRespuesta::reject()
{
    Funciones::GuardaPosicionFormulario(this);
    QDialog::reject();
}
