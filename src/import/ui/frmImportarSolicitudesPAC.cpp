/*
 * Builds one window with two modes, fixed on construction by remesa_: importing applications from
 * a remittance file, or from another database or a backup archive. A remittance is read by
 * PreCargarRemesa, which keeps its candidates in candidatos_ beside the grid rows in filas_; a
 * database is read through leePrecarga. In both modes AplicarFiltro turns criteria into
 * posiciones_, the positions of the rows listed, and leaves filas_ whole. The import takes the
 * selected rows, or, for remittances, a whole folder at once.
 */
#include "import/ui/frmImportarSolicitudesPAC.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "import/importar_base_datos.h"
#include "import/importar_remesa.h"
#include "import/origen_base_datos.h"
#include "shell/db/busqueda.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/text/paths.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"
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

namespace {

// ID_Importar and ID_ImportarVarias are handled in pulsaHerramienta, and both are also looked up
// by id in herramientas_. A renamed id has to change in the table, the toolbar groups and those
// lookups.
const Toolbar::Herramienta kHerramientasImportarPac[] = {
    {"ID_Atras", "Atrás", "Atrás", QStyle::SP_ArrowBack},
    {"ID_Precargar", "&Precargar", "Precargar el origen", QStyle::SP_BrowserReload},
    {"ID_Actualizar", "Actuali&zar", "Precargar el origen", QStyle::SP_BrowserReload},
    {"ID_Importar", "&Importar", "Importar las solicitudes seleccionadas", QStyle::SP_DialogApplyButton},
    {"ID_ImportarVarias", "Importar &varias", "Importar las solicitudes de todas las remesas del directorio",
     QStyle::SP_DirOpenIcon},
    {"ID_Buscar", "&Buscar ... ", "Buscar", QStyle::SP_FileDialogContentsView},
    {"ID_Salir", "&Salir", "", QStyle::SP_DialogCloseButton},
};

// Makes a box with three states: with, without, or no condition. Qt steps a tristate box from
// grayed to checked, then to unchecked, then back to grayed, so the first click asks for
// applications that have the feature.
QCheckBox* cajaCriterio(QWidget* padre, const char* nombre, const QString& texto, const QString& ayuda)
{
    auto* c = new QCheckBox(texto, padre);
    c->setObjectName(QLatin1String(nombre));
    c->setTristate(true);
    // Grayed: the flag sets no condition until the user chooses one.
    c->setCheckState(Qt::PartiallyChecked);
    c->setToolTip(ayuda);
    return c;
}

}  // namespace

// The text "REM" selects the remittance mode, and any other value the database mode. remesa_ is
// set before the body runs because the title, the tools, the sources, the columns and the criteria
// all depend on it.
frmImportarSolicitudesPAC::frmImportarSolicitudesPAC(cClaseDatosADO& datos, Prompter* prompter, QWidget* parent,
                                                     const QString& tipoImportacion)
    : VentanaOrigenBD(datos, prompter, parent), remesa_(tipoImportacion == QLatin1String("REM"))
{
    const CursorEspera espera;
    herramientas_ = ImportarVentanas::creaHerramientas(
        this, kHerramientasImportarPac, [this](const QString& id) { pulsaHerramienta(id); }, tlbImportar,
        {{"ID_Atras"},
         {"ID_Precargar", "ID_Importar", "ID_ImportarVarias", "ID_Buscar"},
         {"ID_Fila_Anterior", "ID_Fila_Siguiente"}},
        "ID_Precargar");
    // The action is made in both modes and hidden for databases, so lookups by id find it either
    // way. The short icon text leaves out the mnemonic mark that the menu text carries.
    QAction* varias = herramientas_.value(QStringLiteral("ID_ImportarVarias"));
    varias->setIconText(QStringLiteral("Importar varias"));
    varias->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
    // Folder mode belongs to remittance files alone.
    varias->setVisible(remesa_);

    QVBoxLayout* layout =
        WindowFrame::begin(this, QStringLiteral("frmImportarSolicitudesPAC"),
                           remesa_ ? QStringLiteral("Importar remesas PAC") : QStringLiteral("Importar solicitudes"),
                           QSize(1000, 680), nullptr, tlbImportar, false);
    QVBoxLayout* cuerpo = WindowFrame::body(layout, QMargins(8, 6, 8, 6));
    // Both kinds of database file are databases of this program in SQLite form.
    QGroupBox* origen = creaOrigen(QStringLiteral("Bases de datos (*.db3 *.mdb)"));
    // The cast is unchecked and relies on creaOrigen giving its box a QHBoxLayout. The label and
    // the combo added below go into that same row.
    auto* lo = static_cast<QHBoxLayout*>(origen->layout());
    cboImportar = new QComboBox(origen);
    cboImportar->setObjectName(QStringLiteral("cboImportar"));
    // estado() depends on this order: index 1 is closed, any other index open.
    cboImportar->addItems({QStringLiteral("Abiertas"), QStringLiteral("Cerradas")});
    cboImportar->setCurrentIndex(0);
    cboImportar->setToolTip(QStringLiteral("Las solicitudes se importan abiertas o cerradas"));
    auto* etiquetaImportar = new QLabel(QStringLiteral("Importar &las solicitudes:"), origen);
    etiquetaImportar->setBuddy(cboImportar);
    lo->addWidget(etiquetaImportar);
    lo->addWidget(cboImportar);
    // The widgets of the other mode are hidden, not left out, so the rest of the class can use its
    // pointers without testing the mode.
    if (remesa_) {
        // The remittance file is the one source.
        optBaseDatos->setVisible(false);
        optCopia->setVisible(false);
        auto* etiqueta = new QLabel(QStringLiteral("&Fichero de remesa:"), origen);
        etiqueta->setBuddy(txtOrigen->edit());
        lo->insertWidget(0, etiqueta);
        txtOrigen->edit()->setToolTip(QStringLiteral("Fichero de remesa (F4 para buscarlo)"));
    } else {
        // A database import is given no open or closed state, so the choice would have no effect
        // in this mode.
        etiquetaImportar->setVisible(false);
        cboImportar->setVisible(false);
    }
    cuerpo->addWidget(origen);

    vseCriterio = new QGroupBox(QStringLiteral("Criterio"), this);
    vseCriterio->setObjectName(QStringLiteral("vseCriterio"));
    auto* lc = new QVBoxLayout(vseCriterio);
    auto* fila = new QHBoxLayout;
    auto* etiqueta = new QLabel(QStringLiteral("P&rovincia:"), vseCriterio);
    cbPrv = new QComboBox(vseCriterio);
    cbPrv->setObjectName(QStringLiteral("cbPrv"));
    cbPrv->setMinimumWidth(160);
    cbPrv->setToolTip(QStringLiteral("Provincia de las solicitudes que se listan"));
    etiqueta->setBuddy(cbPrv);
    fila->addWidget(etiqueta);
    fila->addWidget(cbPrv);
    chkSuperficie = cajaCriterio(vseCriterio, "chkSuperficie", QStringLiteral("&Superficie"),
                                 QStringLiteral("Solicitudes con (marcado) o sin (vacío) superficies"));
    chkGanaderia = cajaCriterio(vseCriterio, "chkGanaderia", QStringLiteral("&Ganadería"),
                                QStringLiteral("Solicitudes con (marcado) o sin (vacío) ganadería"));
    chkIC = cajaCriterio(vseCriterio, "chkIC", QStringLiteral("I&C"),
                         QStringLiteral("Solicitudes con (marcado) o sin (vacío) IC"));
    chkPAC = cajaCriterio(vseCriterio, "chkPAC", QStringLiteral("P&AC"),
                          QStringLiteral("Solicitudes con (marcado) o sin (vacío) PAC"));
    chkAMB = cajaCriterio(vseCriterio, "chkAMB", QStringLiteral("A&MB"),
                          QStringLiteral("Solicitudes con (marcado) o sin (vacío) AMB"));
    chkCOMREM = cajaCriterio(vseCriterio, "chkCOMREM", QStringLiteral("Sólo comp. &remolacha"),
                             QStringLiteral("Solicitudes sólo de complementaria de remolacha (marcado) o no (vacío)"));
    for (QCheckBox* c : {chkSuperficie, chkGanaderia, chkIC, chkPAC, chkAMB, chkCOMREM}) fila->addWidget(c);
    fila->addStretch(1);
    cmdAplicarCriterio = new QPushButton(QStringLiteral("Aplicar cri&terio"), vseCriterio);
    cmdAplicarCriterio->setObjectName(QStringLiteral("cmdAplicarCriterio"));
    cmdAplicarCriterio->setToolTip(QStringLiteral("Lista las solicitudes que cumplen el criterio"));
    cmdTodos = new QPushButton(QStringLiteral("T&odos"), vseCriterio);
    cmdTodos->setObjectName(QStringLiteral("cmdTodos"));
    cmdTodos->setToolTip(QStringLiteral("Lista las solicitudes de la provincia"));
    fila->addWidget(cmdAplicarCriterio);
    fila->addWidget(cmdTodos);
    lc->addLayout(fila);
    lblCriterio = new QLabel(vseCriterio);
    lblCriterio->setObjectName(QStringLiteral("lblCriterio"));
    lc->addWidget(lblCriterio);
    cuerpo->addWidget(vseCriterio);

    jgrImportarSolicitudesPac = new DataGrid(this);
    jgrImportarSolicitudesPac->setObjectName(QStringLiteral("jgrImportarSolicitudesPac"));
    const auto derecha = Qt::AlignRight | Qt::AlignVCenter;
    QList<GridColumn> columnas = {{QStringLiteral("CIFNIF"), QStringLiteral("CIF/NIF"), 1300},
                                  {QStringLiteral("SOLICITANTE"), QStringLiteral("Solicitante"), 3600},
                                  {QStringLiteral("SOLICITUD"), QStringLiteral("Solicitud"), 900, derecha},
                                  {QStringLiteral("TIPO"), QStringLiteral("Tipo"), 600},
                                  {QStringLiteral("EXISTE"), QStringLiteral("Existe"), 700},
                                  {QStringLiteral("ENTIDAD"), QStringLiteral("Código entidad"), 1300},
                                  {QStringLiteral("ESTADO"), QStringLiteral("Estado"), 800},
                                  {QStringLiteral("SUPERFICIE"), QStringLiteral("Superficie"), 900},
                                  {QStringLiteral("GANADERIA"), QStringLiteral("Ganadería"), 900},
                                  {QStringLiteral("PAC"), QStringLiteral("PAC"), 500},
                                  {QStringLiteral("AMB"), QStringLiteral("AMB"), 500},
                                  {QStringLiteral("IC"), QStringLiteral("IC"), 500},
                                  {QStringLiteral("MODIFICACION"), QStringLiteral("Modificación"), 1000},
                                  {QStringLiteral("SOLOREM"), QStringLiteral("Solo REM"), 800},
                                  {QStringLiteral("PROVINCIA"), QStringLiteral("Provincia"), 1600}};
    // Positions in the list above, counted from 0: EXISTE is 4, SUPERFICIE to SOLOREM are 7 to 13,
    // with PAC at 9 and AMB at 10. Those two are hidden for a remittance and not removed, which
    // keeps the later numbers the same in both modes.
    for (int c : {4, 7, 8, 9, 10, 11, 12, 13}) columnas[c].checkBox = true;
    // A remittance file says nothing of PAC and AMB.
    columnas[9].visible = columnas[10].visible = !remesa_;
    jgrImportarSolicitudesPac->setColumns(columnas);
    jgrImportarSolicitudesPac->setPrompter(prompter_);
    jgrImportarSolicitudesPac->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The list is one key away from the boxes above it.
    auto* etiquetaLista = new QLabel(QStringLiteral("Solicitudes &del origen:"), this);
    etiquetaLista->setBuddy(jgrImportarSolicitudesPac->view());
    cuerpo->addWidget(etiquetaLista);
    cuerpo->addWidget(jgrImportarSolicitudesPac, 1);
    cuerpo->addWidget(barTrabajando);
    WindowFrame::helpLine(this, layout, 1, 8);
    stbImportar = WindowFrame::statusBar(this, layout, QStringLiteral("stbImportar"));

    Funciones::InicializaFormulario(this);
    Funciones::MuestraUsuarioBarraEstado(stbImportar);
    Funciones::ConfiguraJanusGridEx(jgrImportarSolicitudesPac);
    conecta(jgrImportarSolicitudesPac);
    // Run once the criteria group has its widgets, since it disables the children it finds at that
    // moment. Nothing can be filtered until a pre-load brings rows.
    HabilitaCriterios(false);
    // Hidden boxes still take part in aplicarCriterio. As the user can't click them they stay
    // grayed, and valorCaja gives 2 for them, which sets no condition.
    chkPAC->setVisible(!remesa_);
    chkAMB->setVisible(!remesa_);
    // clicked is not emitted by setCheckState, so marcaPulsada can change other boxes without
    // being called again for each of them.
    for (QCheckBox* c : {chkSuperficie, chkGanaderia, chkIC, chkPAC, chkAMB, chkCOMREM})
        connect(c, &QCheckBox::clicked, this, [this, c] { marcaPulsada(c); });
    // A new province changes the criterion text alone; the list waits for one of the two buttons.
    // This differs from the incidence sheet window, where choosing a province filters at once.
    connect(cbPrv, &QComboBox::activated, this, [this](int) { MuestraCriterio(true); });
    connect(cmdAplicarCriterio, &QPushButton::clicked, this, [this] { aplicarCriterio(); });
    connect(cmdTodos, &QPushButton::clicked, this, [this] { todos(); });
}

// The two imports belong to this window; the remaining ids go to the base with the grid they act
// on.
void frmImportarSolicitudesPAC::pulsaHerramienta(const QString& id)
{
    if (id == QLatin1String("ID_Importar"))
        ImportarSolicitudes();
    else if (id == QLatin1String("ID_ImportarVarias"))
        ImportarVarias();
    else
        herramientaOrigen(id, jgrImportarSolicitudesPac);
}

// Gives a box as the number the criteria use: 0 for applications without the feature, 1 for those
// with it, 2 for no condition. The enumeration can't be cast instead, because Qt numbers the
// grayed state 1 and the checked state 2.
int frmImportarSolicitudesPAC::valorCaja(const QCheckBox* caja)
{
    switch (caja->checkState()) {
    case Qt::Unchecked: return 0;
    case Qt::Checked: return 1;
    default: return 2;
    }
}

// Refills the grid from the rows that meet the criteria. posiciones_ is replaced, never filas_, so
// successive filters start from the whole pre-load and don't narrow each other. If rows 0, 2 and 5
// pass, the grid gets three rows, and its last one stands for row 5.
void frmImportarSolicitudesPAC::AplicarFiltro(const Importar::CriteriosPrecarga& criterios)
{
    const CursorEspera espera;
    posiciones_ = Importar::AplicaCriterios(filas_, criterios);
    // The message needs a successful pre-load: an empty remittance or a window just opened also
    // ends with no positions, and neither is a matter of criteria.
    if (precargado_ && posiciones_.isEmpty())
        prompter_->message(Importar::MensajeSinDatosValidos(origenEscrito()), Icon::Critical);
    jgrImportarSolicitudesPac->setRows(Importar::FilasGridSolicitudes(filas_, posiciones_),
                                       static_cast<int>(posiciones_.size()));
    Funciones::MuestraMensajeBarraEstado(
        stbImportar, QLatin1Char(' ') + SpanishText::count(posiciones_.size(), QStringLiteral("solicitud"),
                                                           QStringLiteral("Solicitudes")));
    // The selection belonged to the former rows. Importar is disabled along with it, so an import
    // can't start from rows that are no longer listed.
    jgrImportarSolicitudesPac->view()->clearSelection();
    herramientas_.value(QStringLiteral("ID_Importar"))->setEnabled(false);
}

// Clears the provinces whether it enables or disables, so a caller that wants them must fill the
// box afterwards. The children are switched one by one, nested ones and labels included, while the
// group box itself is not touched.
void frmImportarSolicitudesPAC::HabilitaCriterios(bool habilitar)
{
    cbPrv->clear();
    for (QWidget* w : vseCriterio->findChildren<QWidget*>()) w->setEnabled(habilitar);
}

// Takes the provinces from the rows now listed, so posiciones_ has to be up to date when it is
// called. With no rows listed it leaves the box as it is; otherwise the last entry becomes the
// current one.
void frmImportarSolicitudesPAC::CargaProvincias()
{
    if (posiciones_.isEmpty()) return;
    cbPrv->clear();
    cbPrv->addItems(Importar::ProvinciasPrecarga(filas_, posiciones_));
    cbPrv->setCurrentIndex(cbPrv->count() - 1);
}

// Writes the criterion line from the controls as they stand, without filtering. TextoCriterio
// takes the flag the other way round, hence the negation.
void frmImportarSolicitudesPAC::MuestraCriterio(bool criterio)
{
    lblCriterio->setText(Importar::TextoCriterio(!criterio, cbPrv->currentText(), valorCaja(chkSuperficie),
                                                 valorCaja(chkGanaderia), valorCaja(chkIC), valorCaja(chkCOMREM)));
}

// Keeps the boxes from asking for things that exclude each other. Checking surface, livestock or
// IC unchecks the beet-only box; checking that one unchecks livestock and IC but leaves surface
// alone. Moving a box to unchecked or grayed changes no other box.
void frmImportarSolicitudesPAC::marcaPulsada(QCheckBox* caja)
{
    if (caja->checkState() == Qt::Checked) {
        // Unchecked is a condition, not the absence of one. With the beet-only box at 1, a click
        // that checks IC leaves IC at 1 and beet-only at 0, so beet-only applications are then
        // left out.
        if (caja == chkSuperficie || caja == chkGanaderia || caja == chkIC) chkCOMREM->setCheckState(Qt::Unchecked);
        if (caja == chkCOMREM) {
            chkGanaderia->setCheckState(Qt::Unchecked);
            chkIC->setCheckState(Qt::Unchecked);
        }
    }
    MuestraCriterio(true);
}

void frmImportarSolicitudesPAC::aplicarCriterio()
{
    const QString p = cbPrv->currentText();
    MuestraCriterio(true);
    Importar::CriteriosPrecarga c;
    // The entry for all provinces is a label of the box and not a name found in the rows, so it is
    // passed as the wildcard and not compared literally.
    c.provincia = p == Importar::kTodasProvincias ? QStringLiteral("%") : p;
    c.superficie = valorCaja(chkSuperficie);
    c.ganaderia = valorCaja(chkGanaderia);
    c.ic = valorCaja(chkIC);
    c.pac = valorCaja(chkPAC);
    c.amb = valorCaja(chkAMB);
    c.soloRem = valorCaja(chkCOMREM);
    AplicarFiltro(c);
}

// Filters by province alone. The boxes keep their marks but are not read, and the line is
// rewritten to say so: with IC checked and one province chosen, the province is the single
// condition set here.
void frmImportarSolicitudesPAC::todos()
{
    const QString p = cbPrv->currentText();
    Importar::CriteriosPrecarga c;
    if (p == Importar::kTodasProvincias) {
        lblCriterio->setText(Importar::kCriterioTodas);
    } else {
        lblCriterio->setText(Importar::TextoCriterioProvincia(p));
        c.provincia = p;
    }
    AplicarFiltro(c);
}

// A database or archive selection goes to the base with the kind fixed to applications. A
// remittance is imported from the candidates in memory, with the path and size kept from its
// pre-load.
void frmImportarSolicitudesPAC::ImportarSolicitudes()
{
    const auto pregunta = [](int n) {
        return SpanishText::selected(n, QStringLiteral("solicitud"), QStringLiteral("solicitudes")) +
               QStringLiteral(" para importar");
    };
    if (!remesa_) {
        importaSeleccion(jgrImportarSolicitudesPac, pregunta, Importar::TipoImportacionBD::Solicitudes);
        return;
    }
    // candidatos_ is indexed with positions of filas_, so the two lists must have the same length.
    // If they don't, the method stops before asking anything.
    if (candidatos_.size() != filas_.size()) return;
    const QList<int> elegidas = eligeFilas(jgrImportarSolicitudesPac, pregunta);
    if (elegidas.isEmpty()) return;
    QList<Importar::Candidato> seleccion;
    // Copies the chosen candidates in the order eligeFilas gives them. The index refers to the
    // full pre-load: with posiciones_ {0, 2, 5}, the third grid row stands for candidate 5.
    for (const int i : elegidas) seleccion << candidatos_.at(i);
    // seleccion is captured by reference, so the lambda has to finish before this method returns.
    ejecutaImportacion(static_cast<int>(seleccion.size()), [&](ProgressSink& barra) {
        Importar::ImportarRemesaSolicitudes(datos_, *prompter_, barra, rutaRemesa_, seleccion, tamanoRemesa_, estado());
    });
}

// Needs remittance mode, a pre-loaded file and at least one selected row, though the rows selected
// don't limit what is imported. Their number is just the count given to ejecutaImportacion, and
// the folder comes from rutaRemesa_.
void frmImportarSolicitudesPAC::ImportarVarias()
{
    const int n = static_cast<int>(jgrImportarSolicitudesPac->selectedRows().size());
    if (!remesa_ || n == 0 || rutaRemesa_.isEmpty()) return;
    // Asked because the run goes well beyond the rows on screen. Any answer other than Ok leaves
    // without importing.
    if (prompter_->ask(QStringLiteral("Se importaran las solicitudes de todas las remesas del directorio."),
                       Buttons::OkCancel, Answer::Ok, Icon::Information) != Answer::Ok)
        return;
    // The folder of the file pre-loaded (the box may hold anything typed since).
    ejecutaImportacion(n, [&](ProgressSink& barra) {
        Importar::ImportarRemesaCarpeta(datos_, *prompter_, barra, rutaRemesa_, estado());
    });
}

// An empty selection in the combo has index -1 and therefore counts as open.
Importar::EstadoImportadas frmImportarSolicitudesPAC::estado() const
{
    return cboImportar->currentIndex() == 1 ? Importar::EstadoImportadas::Cerradas
                                            : Importar::EstadoImportadas::Abiertas;
}

// Returns true once a remittance has been dealt with here, even if it could not be read, so that
// it is not then taken for a database. False leaves the reading to the base.
bool frmImportarSolicitudesPAC::precargaPropia(const QString& ruta)
{
    if (!remesa_) return false;
    PreCargarRemesa(ruta);
    return true;
}

// Drops the former pre-load before reading, so after a failure no old candidates can be imported.
// On success filas_ and candidatos_ have the same order and length, which ImportarSolicitudes
// depends on, and the path and size are kept with them.
void frmImportarSolicitudesPAC::PreCargarRemesa(const QString& ruta)
{
    filas_.clear();
    candidatos_.clear();
    precargado_ = false;
    rutaRemesa_.clear();
    ProgressBarSink barra(barTrabajando);
    barTrabajando->setVisible(true);
    std::optional<Importar::PrecargaRemesa> p = Importar::PreCargarRemesa(datos_, *prompter_, &barra, ruta);
    barTrabajando->setVisible(false);
    // An unreadable file was told; a file without applications lists nothing, with no further message.
    if (p && !p->candidatos.isEmpty()) {
        // The grid rows have to be made first, as the next line moves the candidates out of p.
        for (const Importar::Candidato& c : p->candidatos) filas_ << Importar::FilaPrecargaRemesa(c);
        candidatos_ = std::move(p->candidatos);
        tamanoRemesa_ = p->tamano;
        rutaRemesa_ = ruta;
        precargado_ = true;
    }
    // Called whatever the result, since it is also what clears the rows of the former file from
    // the grid.
    muestra();
}

// Remittances get their own dialog, opened in the RemesasPac folder of the user's data; databases
// and archives use that of the base. An empty answer leaves the path in the box as it was.
void frmImportarSolicitudesPAC::buscaFichero()
{
    if (!remesa_) {
        VentanaOrigenBD::buscaFichero();
        return;
    }
    const QString elegido = eligeFichero(QStringLiteral("Localizar Remesa"), QStringLiteral("Remesa (*.ANE)"),
                                         QDir(Paths::userDataDir()).filePath(QStringLiteral("RemesasPac")));
    if (!elegido.isEmpty()) txtOrigen->setText(QDir::toNativeSeparators(elegido));
}

// Reads the applications of the open source, so origen_ must be set. The provinces are replaced
// here, before any filter runs, because CargaProvincias and the criteria both work on the text
// stored in the rows.
QList<Importar::FilaPrecarga> frmImportarSolicitudesPAC::leePrecarga(ProgressSink& barra, Error& error)
{
    QList<Importar::FilaPrecarga> filas = Importar::PrecargaSolicitudes(datos_, *origen_, barra, error);
    // The grid and the criteria show the province by its local name.
    const QHash<QString, QString> nombres = Importar::NombresProvincia(datos_, error);
    // The value read serves as the key and is overwritten by the name found. A key that is not in
    // the map gives an empty province.
    for (Importar::FilaPrecarga& f : filas) f.provincia = nombres.value(f.provincia);
    return filas;
}

// The order counts: HabilitaCriterios clears the province box and CargaProvincias fills it, so the
// other way round the box would end up empty.
void frmImportarSolicitudesPAC::despuesDePrecargar()
{
    HabilitaCriterios(!filas_.isEmpty());
    CargaProvincias();
}
