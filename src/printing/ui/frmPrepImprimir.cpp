/*
 * Shows one application's findings, documents, plans and undeclared enclosures in tabs, and saves
 * the marks and causes the user gives. Carga has AbrePreparacion fill p_, and the grids are then
 * filled from it row by row, so row n of a grid is item n of its list in p_. Edits travel back
 * through the valueChanged handlers, and Guardar hands over p_, not the grids. cargando_ silences
 * those handlers while code writes to a grid, whereas cambios_ and visitada_ decide when saving is
 * possible and what leaving asks. The caller sets the Let... properties, SetoSIGPAC and
 * banderasError before Carga, and runs the dialog after it.
 */
#include "printing/ui/frmPrepImprimir.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "applications/comprobacion_previa.h"
#include "printing/ui/frmErroresDocumentacion.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_codigos.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/session/entry_points.h"
#include "shell/session/funciones_globales.h"
#include "shell/session/sesion.h"
#include "shell/text/settings.h"
#include "shell/text/row_editor.h"
#include "shell/text/value_readers.h"
#include "shell/ui/cursor_espera.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/formularios.h"
#include "shell/ui/herramientas.h"
#include "shell/ui/navegacion_filas.h"
#include "shell/ui/window_frame.h"
#include "shell/ui/window_prompter.h"
#include "shell/ui/texto_completo.h"
#include "printing/entradas_impresion.h"
#include "shell/text/spanish_text.h"

namespace {

const Qt::Alignment kDerechaPrep = Qt::AlignRight | Qt::AlignVCenter;

// The ids are the keys of herramientas_ and the words pulsaHerramienta compares, so a renamed id
// has to change in the table, in the groups of the bar and in each lookup.
constexpr Toolbar::Herramienta kHerramientasPrep[] = {
    {"ID_Guardar", "&Guardar", "Guardar", QStyle::SP_DialogSaveButton},
    {"ID_Marcar", "&Marcar", "Marcar", QStyle::SP_DialogApplyButton},
    {"ID_Invertir", "&Invertir", "Invertir", QStyle::SP_BrowserReload},
    {"ID_Alegaciones", "&Alegaciones", "Ver las alegaciones", QStyle::SP_FileDialogDetailedView},
    {"ID_Atras", "Atrás", "Atrás", QStyle::SP_ArrowBack},
    {"ID_Salir", "&Salir", "", QStyle::SP_DialogCloseButton},
};

const QString kAunNoHaMarcado = QStringLiteral("Aún no ha marcado que aporta ningún documento ni croquis");

// These indices follow the order of the columns given to both the grid and its RowEditor, and the
// order in which the carga methods append values. A column moved in one place has to move in all
// of them.
enum ColumnaDocumento { kDocMarcado, kDocTexto, kDocCodigo, kDocError };
enum ColumnaCroquis { kCrqMarcado, kCrqImpreso, kCrqParcela, kCrqNumImpreso };
enum ColumnaR38 { kR38Prv, kR38Mun, kR38Pol, kR38Par, kR38Rec, kR38Sup, kR38Causa, kR38Titular, kR38Obs };

// Passing a null editor leaves the grid without one, as the findings grid is built; the other
// three each get their own RowEditor.
DataGrid* rejillaPrep(QWidget* padre, const char* nombre, const QList<GridColumn>& columnas, RowEditor* editor)
{
    auto* g = new DataGrid(padre);
    g->setObjectName(QLatin1String(nombre));
    g->setColumns(columnas);
    g->setGroupBoxVisible(false);
    if (editor) g->setEditor(editor);
    return g;
}

}  // namespace

// Only builds the widgets and connects them. No application data is read here, because the
// properties that identify the application are assigned after construction; Carga does the
// loading.
frmPrepImprimir::frmPrepImprimir(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent)
    : QDialog(parent), datos_(datos), prompter_(prompter)
{
    herramientas_ = Toolbar::crea(this, {Toolbar::kHerramientasFilas, kHerramientasPrep},
                                  [this](const QString& id) { pulsaHerramienta(id); }, {.salirEstandar = true});
    Funciones::MenusFilas(this, herramientas_);
    Toolbar::atajosEdicion(herramientas_);
    // ID_Salir is in none of the groups of the bar below, so the dialog itself carries that
    // action, along with the one for saving.
    addActions({herramientas_.value(QStringLiteral("ID_Salir")), herramientas_.value(QStringLiteral("ID_Guardar"))});
    tlbPrepararImprimir = Toolbar::creaBarra(this, QStringLiteral("tlbPrepararImprimir"));
    tlbPrepararImprimir->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Toolbar::agrupa(tlbPrepararImprimir, herramientas_,
                    {{"ID_Guardar"},
                     {"ID_Marcar", "ID_Invertir"},
                     {"ID_Alegaciones"},
                     {"ID_Fila_Anterior", "ID_Fila_Siguiente"},
                     {"ID_Atras"}},
                    false);
    QVBoxLayout* layout =
        WindowFrame::begin(this, QStringLiteral("frmPrepImprimir"), QStringLiteral("Preparar para imprimir"),
                           QSize(980, 620), nullptr, tlbPrepararImprimir, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);  // a dialog: no maximize button

    QVBoxLayout* cuerpo = WindowFrame::body(layout, QMargins(8, 6, 8, 6));
    lblSolicitante = WindowFrame::applicantLine(this, cuerpo);
    lblNoSePodraPreparar = new QLabel(this);
    lblNoSePodraPreparar->setObjectName(QStringLiteral("lblNoSePodraPreparar"));
    lblNoSePodraPreparar->setWordWrap(true);
    lblNoSePodraPreparar->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    // In line with the applicant's, whose text starts with a blank.
    lblNoSePodraPreparar->setContentsMargins(lblSolicitante->fontMetrics().horizontalAdvance(QLatin1Char(' ')), 0, 0,
                                             0);
    // Stays hidden until Carga finds that one of the flags in banderasError rules out the
    // preparation.
    lblNoSePodraPreparar->hide();
    cuerpo->addWidget(lblNoSePodraPreparar);

    vstPrepararImprimir = new QTabWidget(this);
    vstPrepararImprimir->setObjectName(QStringLiteral("vstPrepararImprimir"));

    // Tab 0: the findings.
    auto* errores = new QWidget(this);
    auto* el = new QVBoxLayout(errores);
    el->setContentsMargins(0, 0, 0, 0);
    dbgErrores = rejillaPrep(errores, "dbgErrores",
                             {{QStringLiteral("Criterio"), QStringLiteral("Criterio"), 800, kDerechaPrep},
                              {QStringLiteral("Descripción"), QStringLiteral("Descripción"), 5200},
                              {QStringLiteral("Provincia"), QStringLiteral("Provincia"), 800},
                              {QStringLiteral("Municipio"), QStringLiteral("Municipio"), 850},
                              {QStringLiteral("Polígono"), QStringLiteral("Polígono"), 800, kDerechaPrep},
                              {QStringLiteral("Parcela"), QStringLiteral("Parcela"), 800, kDerechaPrep},
                              {QStringLiteral("Recinto"), QStringLiteral("Recinto"), 750, kDerechaPrep},
                              {QStringLiteral("Crotal"), QStringLiteral("Crotal"), 1300},
                              {QStringLiteral("Impreso"), QStringLiteral("Impreso"), 750},
                              {QStringLiteral("Nº Parcela"), QStringLiteral("Nº Parcela"), 900, kDerechaPrep},
                              {QStringLiteral("Orden"), QStringLiteral("Orden"), 600, kDerechaPrep}},
                             nullptr);
    // Column 1 is the description, the same column that TextoCompleto is given below; both indices
    // must follow it if the columns are reordered.
    dbgErrores->model()->column(1).textTip = true;
    dbgErrores->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    el->addWidget(dbgErrores, 1);
    el->addWidget(new TextoCompleto(dbgErrores->view(), 1, errores));
    vstPrepararImprimir->addTab(errores, QStringLiteral("&Errores"));
    vstPrepararImprimir->addTab(paginaDocumentos(), QStringLiteral("&Documentos y croquis"));
    vstPrepararImprimir->addTab(paginaRecintos(), QStringLiteral("&Recintos no declarados(Incidencia 38)"));
    cuerpo->addWidget(vstPrepararImprimir, 1);

    lblMensajes = WindowFrame::helpLine(this, layout, 1, 8);
    stbPrepararImprimir = WindowFrame::statusBar(this, layout, QStringLiteral("stbPrepararImprimir"));
    lblSigpac = new QLabel(this);
    lblSigpac->setObjectName(QStringLiteral("lblSigpac"));
    stbPrepararImprimir->addPermanentWidget(lblSigpac);

    // Has to come after the three pages are built, since it connects to grids and editors that the
    // page methods create.
    conectaRejillas();
    // Nothing is loaded or selected yet. Carga decides on the allegations tool, ActivaMarcar on
    // the two marking tools and ActivaGuardar on saving.
    for (const char* id : {"ID_Guardar", "ID_Marcar", "ID_Invertir", "ID_Alegaciones"})
        herramientas_.value(QLatin1String(id))->setEnabled(false);
}

// Documents and plans, each with its mark.
QWidget* frmPrepImprimir::paginaDocumentos()
{
    auto* pagina1 = new QWidget(this);
    auto* l1 = new QVBoxLayout(pagina1);
    lblDocumentos = new QLabel(QStringLiteral("Documentos (los marcados con * son opcionales)"), pagina1);
    lblDocumentos->setObjectName(QStringLiteral("lblDocumentos"));
    l1->addWidget(lblDocumentos);
    // The editor belongs to the dialog and not to the page, and is kept in a member because the
    // loading, marking and change handlers all work through it.
    documentos_ = new RowEditor(this);
    documentos_->setPrompter(&prompter_);
    {
        QList<EditColumn> reglas = {EditColumn(QStringLiteral("Marcado"), EditKind::Check),
                                    EditColumn(QStringLiteral("Documento"), EditKind::None),
                                    EditColumn(QStringLiteral("Código"), EditKind::None),
                                    EditColumn(QStringLiteral("Error de Documentacion"), EditKind::None)};
        documentos_->setColumns(reglas);
    }
    QList<GridColumn> colDoc = {
        {QStringLiteral("Marcado"), QStringLiteral("Marcado"), 900},
        {QStringLiteral("Documento"), QStringLiteral("Documento"), 9800},
        {QStringLiteral("Código"), QStringLiteral("Código"), 600},
        {QStringLiteral("Error de Documentacion"), QStringLiteral("Error de Documentacion"), 600}};
    // The code and the documentation error are still loaded into each row, but hidden. Keeping
    // them as columns preserves the index order of ColumnaDocumento.
    colDoc[kDocCodigo].visible = false;
    colDoc[kDocError].visible = false;
    colDoc[kDocTexto].textTip = true;
    jgrDocumento = rejillaPrep(pagina1, "jgrDocumento", colDoc, documentos_);
    jgrDocumento->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    jgrDocumento->setToolTip(QStringLiteral("Marque los documentos que se adjuntan a la solicitud"));
    l1->addWidget(jgrDocumento, 3);
    lblCroquis = new QLabel(QStringLiteral("Planos/Croquis"), pagina1);
    lblCroquis->setObjectName(QStringLiteral("lblCroquis"));
    l1->addWidget(lblCroquis);
    croquis_ = new RowEditor(this);
    croquis_->setPrompter(&prompter_);
    {
        EditColumn marca(QStringLiteral("Marcado"), EditKind::List);
        // The first item of each pair is the value held in the cell and in p_.croquis, the second
        // is the text for the user. Marking and inverting therefore work with the letters S, N and
        // E.
        marca.choices = {{QStringLiteral("S"), QStringLiteral("Sí")},
                         {QStringLiteral("N"), QStringLiteral("No")},
                         {QStringLiteral("E"), QStringLiteral("Exento")}};
        croquis_->setColumns({marca, EditColumn(QStringLiteral("Impreso"), EditKind::None),
                              EditColumn(QStringLiteral("Nº Parcela"), EditKind::None),
                              EditColumn(QStringLiteral("Nº Impreso"), EditKind::None)});
    }
    QList<GridColumn> colCrq = {{QStringLiteral("Marcado"), QStringLiteral("Marcado"), 1100},
                                {QStringLiteral("Impreso"), QStringLiteral("Impreso"), 1300},
                                {QStringLiteral("Nº Parcela"), QStringLiteral("Nº Parcela"), 1100, kDerechaPrep},
                                {QStringLiteral("Nº Impreso"), QStringLiteral("Nº Impreso"), 600, kDerechaPrep}};
    // Holds the numeric form type, while the visible column Impreso holds the text derived from
    // it.
    colCrq[kCrqNumImpreso].visible = false;
    jgrCroquis = rejillaPrep(pagina1, "jgrCroquis", colCrq, croquis_);
    jgrCroquis->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    jgrCroquis->setToolTip(QStringLiteral("Marque los croquis de las parcelas que se adjuntan a la solicitud"));
    l1->addWidget(jgrCroquis, 2);
    return pagina1;
}

// Last campaign's enclosures no longer declared, with the cause the user gives.
QWidget* frmPrepImprimir::paginaRecintos()
{
    recintos_ = new RowEditor(this);
    recintos_->setPrompter(&prompter_);
    {
        EditColumn causa(QStringLiteral("Causa"), EditKind::List);
        // The values are the integers stored in causa. A cause of 0 means none given yet and is
        // loaded as an empty cell, so it needs no choice here.
        causa.choices = {{1, QStringLiteral("1=Cambio de titularidad")},
                         {2, QStringLiteral("2=Error en la campaña anterior")}};
        EditColumn titular(QStringLiteral("NuevoTitular"));
        titular.maxLength = 9;
        titular.upperCase = true;
        EditColumn obs(QStringLiteral("Observaciones"));
        obs.maxLength = 50;
        recintos_->setColumns({EditColumn(QStringLiteral("Provincia"), EditKind::None),
                               EditColumn(QStringLiteral("Municipio"), EditKind::None),
                               EditColumn(QStringLiteral("Poligono"), EditKind::None),
                               EditColumn(QStringLiteral("Parcela"), EditKind::None),
                               EditColumn(QStringLiteral("Recinto"), EditKind::None),
                               EditColumn(QStringLiteral("Sup Reducida"), EditKind::None), causa, titular, obs});
    }
    // The new holder can be edited only when the cause of the same row is 1, the change of holder.
    // With cause 2 the comparison fails and the cell is not opened; the other columns are not
    // restricted by this check.
    recintos_->setEditCheck([this](int fila, int columna) {
        return columna != kR38Titular || Values::asInteger(recintos_->value(fila, kR38Causa)) == 1;
    });
    // The check tells the user itself; it is not entered again while its message is shown.
    recintos_->setCellCheck([this](int, int columna, const QVariant& valor) -> std::optional<Refusal> {
        // Static, so the flag is shared by all windows of this type. It is set just before the
        // check that may show a message and cleared right after it.
        static bool comprobando = false;
        // Returning nullopt accepts the value. A blank holder is accepted without a check, so the
        // user can empty the cell again.
        if (columna != kR38Titular || comprobando || valor.toString().trimmed().isEmpty()) return std::nullopt;
        comprobando = true;
        bool esCif = false;
        const bool valido =
            Funciones::CompruebaCifNif(valor.toString().trimmed().toUpper(), esCif, false, true, &prompter_);
        comprobando = false;
        if (valido) return std::nullopt;
        return Refusal{};
    });
    jgrR38 = rejillaPrep(this, "jgrR38",
                         {{QStringLiteral("Provincia"), QStringLiteral("Provincia"), 800},
                          {QStringLiteral("Municipio"), QStringLiteral("Municipio"), 850},
                          {QStringLiteral("Poligono"), QStringLiteral("Poligono"), 850, kDerechaPrep},
                          {QStringLiteral("Parcela"), QStringLiteral("Parcela"), 850, kDerechaPrep},
                          {QStringLiteral("Recinto"), QStringLiteral("Recinto"), 800, kDerechaPrep},
                          {QStringLiteral("Sup Reducida"), QStringLiteral("Sup Reducida"), 1200, kDerechaPrep,
                           QStringLiteral("###,##0.00")},
                          {QStringLiteral("Causa"), QStringLiteral("Causa"), 2700},
                          {QStringLiteral("NuevoTitular"), QStringLiteral("CIF/NIF Nuevo Titular"), 1700},
                          {QStringLiteral("Observaciones"), QStringLiteral("Observaciones"), 3800}},
                         recintos_);
    return jgrR38;
}

void frmPrepImprimir::conectaRejillas()
{
    // Both the view and its viewport are watched, because in a Qt scroll area the keyboard focus
    // goes to the view while mouse presses arrive at the viewport.
    for (DataGrid* g : {jgrDocumento, jgrCroquis}) {
        g->view()->installEventFilter(this);
        g->view()->viewport()->installEventFilter(this);
        // Bound to the selection model the view has at this moment. Giving the view another model
        // later would create a new selection model, and this connection would no longer report
        // changes.
        connect(g->view()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this](const QItemSelection&, const QItemSelection&) { ActivaMarcar(); });
    }
    // The documents grid is the target of marking and row moves until the user enters the plans
    // grid, so rejillaActiva has a grid from the start.
    ultimaRejilla_ = jgrDocumento;
    // The first visit to a tab other than the findings counts as a change by itself: it enables
    // saving even if nothing is marked, unless an error flag blocks it. Later visits only refresh
    // the marking tools.
    connect(vstPrepararImprimir, &QTabWidget::currentChanged, this, [this](int pestana) {
        if (pestana != 0 && !visitada_ && !cargando_) {
            visitada_ = true;
            ActivaGuardar();
        }
        ActivaMarcar();
    });
    connect(documentos_, &RowEditor::valueChanged, this, [this](int fila, int columna) {
        if (cargando_) return;
        // The mark is copied to p_ first, and the allegation check may take it back, before saving
        // is enabled.
        if (columna == kDocMarcado) documentoCambiado(fila);
        ActivaGuardar();
    });
    connect(croquis_, &RowEditor::valueChanged, this, [this](int fila, int) {
        // cargando_ is set while the code fills or marks the grid, and those paths update p_
        // themselves. The row limit ignores a cell with no plan behind it in p_.
        if (cargando_ || fila >= p_.croquis.size()) return;
        p_.croquis[fila].marca = croquis_->value(fila, kCrqMarcado).toString();
        ActivaGuardar();
    });
    connect(recintos_, &RowEditor::valueChanged, this, [this](int fila, int) {
        if (cargando_ || fila >= p_.recintos.size()) return;
        // Copies the three editable columns whichever of them changed; the other six cannot be
        // edited, so p_ already agrees with them.
        Impresion::RecintoNoDeclarado& r = p_.recintos[fila];
        r.causa = int(Values::asInteger(recintos_->value(fila, kR38Causa)));
        r.nuevoTitular = recintos_->value(fila, kR38Titular).toString().trimmed().toUpper();
        r.observaciones = recintos_->value(fila, kR38Obs).toString();
        ActivaGuardar();
    });
}

frmPrepImprimir::~frmPrepImprimir() = default;

// Loads everything with cargando_ set, so that filling the grids and changing tabs do not count as
// user edits. The state of the tools is settled only at the end, once p_ is complete.
void frmPrepImprimir::Carga()
{
    cargando_ = true;
    CursorEspera espera;
    Funciones::InicializaFormulario(this);
    Funciones::MuestraUsuarioBarraEstado(stbPrepararImprimir);
    lblSolicitante->setText(QStringLiteral(" Solicitante: ") + LetCifNif + QLatin1Char(' ') + LetNombreSolicitante +
                            QStringLiteral(" Solicitud: ") + QString::number(LetSolicitud.toInt()));
    const bool sigpac = SetoSIGPAC != nullptr;
    lblSigpac->setPixmap(
        style()->standardIcon(sigpac ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton).pixmap(16, 16));
    lblSigpac->setToolTip(sigpac ? QStringLiteral("SIGPAC disponible") : QStringLiteral("SIGPAC NO disponible"));
    // The bar stays disabled while the stages run, so its buttons cannot act on half-loaded data;
    // it is enabled again once the enclosures are in their grid.
    tlbPrepararImprimir->setEnabled(false);

    p_.cifNif = LetCifNif;
    p_.solicitud = int(qint16(LetSolicitud.toInt()));
    Impresion::EntornoPreparacion entorno;
    entorno.sigpac = SetoSIGPAC;
    entorno.documentos.codigoEntidad = Funciones::sCodigoEntidad;
    entorno.documentos.carpetaAnterior = Sesion.sDirDatosAnteriores;
    entorno.documentos.provinciasRegion = Settings::provinciasRegion();
    const QStringList& etapas = Impresion::EtapasPreparacion();
    if (progreso) {
        // One step more than there are stages: with 5 stages the range is 0 to 6, the callback
        // advances to 5, and the last step is set after the opening has returned and the grids are
        // filled.
        progreso->setRange(0, int(etapas.size()) + 1);
        progreso->setValue(0);
    }
    int paso = 0;
    // Called by AbrePreparacion with the name of each stage. Besides moving the progress, it fills
    // the documents and plans grids at their own stages, which makes the stage names part of the
    // control flow and not just text for the user.
    const auto etapa = [&](const QString& nombre) {
        if (progreso) {
            progreso->setText(nombre);
            progreso->setValue(++paso);
        }
        if (nombre == Impresion::kEtapaCargaDocumentos) cargaDocumentos();
        if (nombre == Impresion::kEtapaCargaCroquis) cargaCroquis();
    };
    const Impresion::ResultadoApertura r = Impresion::AbrePreparacion(datos_, prompter_, entorno, p_, etapa);
    // The column count is taken from the first finding. An empty list gives 0, because first() may
    // not be called on it.
    dbgErrores->setRows(p_.errores, p_.errores.isEmpty() ? 0 : int(p_.errores.first().size()));
    // With findings or a failed opening, the grids are filled here whether or not their stages
    // were reached.
    if (!p_.errores.isEmpty() || r.fallida()) {
        // What was loaded so far stays shown.
        cargaDocumentos();
        cargaCroquis();
    }
    if (progreso) progreso->setValue(int(etapas.size()) + 1);
    cargaRecintos();
    tlbPrepararImprimir->setEnabled(true);
    // The error is shown after the loaded data is in place and the bar is enabled again, so
    // loading carries on to a usable window instead of stopping here.
    if (r.error) prompter_.reportError(Error(r.error).at(objectName(), QStringLiteral("Load")));
    herramientas_.value(QStringLiteral("ID_Alegaciones"))->setEnabled(p_.alegaciones.hayAlguna());
    // A freshly loaded application has no changes and no visited tab, so leaving at once asks
    // nothing and saving waits for the first edit or visit.
    cambios_ = false;
    visitada_ = false;
    herramientas_.value(QStringLiteral("ID_Guardar"))->setEnabled(false);
    // The save never comes for an error the checks refused: the window says which, as they did.
    const QStringList bloqueos = Solicitudes::NoSePodraPreparar(banderasError);
    lblNoSePodraPreparar->setText(bloqueos.join(QLatin1Char('\n')));
    lblNoSePodraPreparar->setVisible(!bloqueos.isEmpty());
    espera.quita();
    cargando_ = false;
    ActivaMarcar();
}

// Keeps the order of p_.documentos, on which documentoCambiado and marcaDocumentos rely when they
// use a grid row as an index. The previous value of cargando_ is restored instead of false, so a
// call from within Carga does not switch the handlers back on too early.
void frmPrepImprimir::cargaDocumentos()
{
    const bool antes = cargando_;
    cargando_ = true;
    QList<QVariantList> filas;
    for (const Impresion::FilaDocumento& d : p_.documentos)
        filas.append({d.marcado ? 1 : 0, d.documento, d.codigo, d.errorDocumentacion});
    documentos_->setRows(filas);
    Funciones::MuestraMensajeBarraEstado(
        stbPrepararImprimir,
        SpanishText::count(filas.size(), QStringLiteral("documento"), QStringLiteral("documentos")));
    cargando_ = antes;
}

void frmPrepImprimir::cargaCroquis()
{
    const bool antes = cargando_;
    cargando_ = true;
    QList<QVariantList> filas;
    for (const Impresion::Croquis& c : p_.croquis)
        filas.append({c.marca, Funciones::TipoImpreso(c.impreso, true).leftJustified(9), c.parcela, c.impreso});
    croquis_->setRows(filas);
    Funciones::MuestraMensajeBarraEstado(
        stbPrepararImprimir, SpanishText::count(filas.size(), QStringLiteral("croquis"), QStringLiteral("Croquis")));
    cargando_ = antes;
}

// Runs last of the three loaders in Carga, so its count is the one written last to the status bar.
// The reduced area is left empty and so is a cause of 0.
void frmPrepImprimir::cargaRecintos()
{
    const bool antes = cargando_;
    cargando_ = true;
    QList<QVariantList> filas;
    for (const Impresion::RecintoNoDeclarado& r : p_.recintos)
        filas.append({r.provincia, r.municipio, r.poligono, r.parcela, r.recinto, QVariant(),
                      r.causa ? QVariant(r.causa) : QVariant(), r.nuevoTitular, r.observaciones});
    recintos_->setRows(filas);
    if (!filas.isEmpty()) jgrR38->setCurrentRow(0);
    Funciones::MuestraMensajeBarraEstado(stbPrepararImprimir, Impresion::TextoRecintosNoDeclarados(int(filas.size())));
    cargando_ = antes;
}

// Turns the first change into an enabled save tool; further calls return at once. A single true
// flag in banderasError stops it before cambios_ is set, so a blocked application cannot be saved
// and puedeSalir lets the user out without a question.
void frmPrepImprimir::ActivaGuardar()
{
    if (cambios_) return;
    for (auto it = banderasError.cbegin(); it != banderasError.cend(); ++it)
        if (it.value()) return;
    cambios_ = true;
    herramientas_.value(QStringLiteral("ID_Guardar"))->setEnabled(true);
}

// The last of the two marking grids to be used, not the one that has the focus now, so the choice
// survives a click on the toolbar.
DataGrid* frmPrepImprimir::rejillaActiva() const { return ultimaRejilla_; }

// Needs a tab other than the findings and at least one selected row in either grid. It is called
// again on each change of tab or selection, since both conditions vary on their own.
void frmPrepImprimir::ActivaMarcar()
{
    const bool pestana = vstPrepararImprimir->currentIndex() != 0;
    const bool seleccion = !jgrDocumento->selectedRows().isEmpty() || !jgrCroquis->selectedRows().isEmpty();
    herramientas_.value(QStringLiteral("ID_Marcar"))->setEnabled(pestana && seleccion);
    herramientas_.value(QStringLiteral("ID_Invertir"))->setEnabled(pestana && seleccion);
}

// Only remembers which grid was entered and passes the event on, so the grids still react as
// usual. A filter runs before the grid handles the press, so the selection seen here is the
// earlier one; the selectionChanged connection corrects the tools afterwards.
bool frmPrepImprimir::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress) {
        for (DataGrid* g : {jgrDocumento, jgrCroquis})
            if (watched == g->view() || watched == g->view()->viewport()) ultimaRejilla_ = g;
        if (event->type() == QEvent::MouseButtonPress) ActivaMarcar();
    }
    return QDialog::eventFilter(watched, event);
}

// Copies the grid's mark to p_ for a single edited row. Codes 97, 98 and 99 then go through the
// allegation check, while 96 or 100 would only be copied.
void frmPrepImprimir::documentoCambiado(int fila)
{
    if (fila < 0 || fila >= p_.documentos.size()) return;
    p_.documentos[fila].marcado = Values::asInteger(documentos_->value(fila, kDocMarcado)) != 0;
    const int codigo = p_.documentos[fila].codigo;
    if (codigo >= 97 && codigo <= 99) compruebaAlegacion(fila);
}

// The check receives the document by reference and may change its mark, so the mark is compared
// with its earlier value and the grid is rewritten only if they differ.
void frmPrepImprimir::compruebaAlegacion(int fila)
{
    Impresion::FilaDocumento& d = p_.documentos[fila];
    const bool antes = d.marcado;
    const bool hay = Impresion::CompruebaAlegacionesDocumento({datos_, prompter_, this}, d, p_.alegaciones);
    herramientas_.value(QStringLiteral("ID_Alegaciones"))->setEnabled(hay);
    if (d.marcado != antes) {
        const bool c = cargando_;
        // Without this the write would fire valueChanged, enter documentoCambiado again and repeat
        // the allegation check.
        cargando_ = true;
        documentos_->setValue(fila, kDocMarcado, d.marcado ? 1 : 0);
        cargando_ = c;
    }
}

// Updates p_ and the grid together for the selected rows. With cargando_ set the handler does not
// run for each row, so several selected allegation documents lead to one check after the loop
// instead of one apiece.
void frmPrepImprimir::marcaDocumentos(bool invertir)
{
    const QList<int> filas = jgrDocumento->selectedRows();
    bool alegacion = false;
    cargando_ = true;
    for (int f : filas) {
        if (f < 0 || f >= p_.documentos.size()) continue;
        Impresion::FilaDocumento& d = p_.documentos[f];
        d.marcado = invertir ? !d.marcado : true;
        documentos_->setValue(f, kDocMarcado, d.marcado ? 1 : 0);
        alegacion = alegacion || (d.codigo >= 97 && d.codigo <= 99);
    }
    cargando_ = false;
    if (alegacion && !p_.documentos.isEmpty()) {
        // The single check is made on the last row of the whole list, which becomes the current
        // row first.
        const int ultima = int(p_.documentos.size()) - 1;
        jgrDocumento->setCurrentRow(ultima);
        compruebaAlegacion(ultima);
    }
    if (!invertir) ActivaGuardar();
}

// Marking sets S on every selected plan, whatever it had. Inverting swaps only S and N: a
// selection of S, N and E becomes N, S and E, so an exempt plan stays exempt.
void frmPrepImprimir::marcaCroquis(bool invertir)
{
    cargando_ = true;
    for (int f : jgrCroquis->selectedRows()) {
        if (f < 0 || f >= p_.croquis.size()) continue;
        QString& m = p_.croquis[f].marca;
        if (!invertir)
            m = QStringLiteral("S");
        else if (m == QLatin1String("S"))
            m = QStringLiteral("N");
        else if (m == QLatin1String("N"))
            m = QStringLiteral("S");
        croquis_->setValue(f, kCrqMarcado, m);
    }
    cargando_ = false;
    if (!invertir) ActivaGuardar();
}

// Closes any cell still being edited first, because its value reaches p_ only through
// valueChanged. If a grid refuses its pending value, nothing is saved and the result is false.
bool frmPrepImprimir::Guardar()
{
    for (DataGrid* g : {jgrDocumento, jgrCroquis, jgrR38})
        if (!g->commitEdit()) return false;
    CursorEspera espera;
    // The callback shows the documentation errors that the save reports. It holds a reference to
    // the local espera, so it must not be kept beyond this call.
    const bool ok = Impresion::GuardaPreparacion(datos_, prompter_, p_,
                                                 [this, &espera](const QList<Impresion::ErrorDocumentacion>& errores) {
                                                     // The normal pointer while the window waits for the user.
                                                     espera.quita();
                                                     // The error window follows the same order as this
                                                     // one: properties, then Carga, then exec, which
                                                     // returns when the user closes it.
                                                     frmErroresDocumentacion d(this);
                                                     d.LetCifNif = LetCifNif;
                                                     d.LetSolicitud = LetSolicitud;
                                                     d.LetNombreSolicitante = LetNombreSolicitante;
                                                     d.LetErrores = errores;
                                                     d.Carga();
                                                     d.exec();
                                                     espera.pon();
                                                 });
    return ok;
}

// Dispatches the tools by id. An id that matches none of the named branches is taken as a row move
// and goes to the grid of the current tab.
void frmPrepImprimir::pulsaHerramienta(const QString& id)
{
    if (id == QLatin1String("ID_Guardar")) {
        if (!Funciones::ValidarControles()) return;
        // The change flag is cleared only after a successful save. If it fails, the tool stays
        // enabled and leaving still asks.
        if (Guardar()) {
            cambios_ = false;
            herramientas_.value(QStringLiteral("ID_Guardar"))->setEnabled(false);
        }
    } else if (id == QLatin1String("ID_Alegaciones")) {
        Solicitudes::Alegaciones& t = p_.alegaciones;
        // The three flags say which kinds of allegation have content, in the order pac, ic, amb.
        // The result then decides whether the tool stays enabled.
        const bool hay = Impresion::MuestraAlegaciones({datos_, prompter_, this}, t, !t.pac.isEmpty(), !t.ic.isEmpty(),
                                                       !t.amb.isEmpty());
        herramientas_.value(QStringLiteral("ID_Alegaciones"))->setEnabled(hay);
    } else if (id == QLatin1String("ID_Marcar") || id == QLatin1String("ID_Invertir")) {
        const bool invertir = id == QLatin1String("ID_Invertir");
        if (rejillaActiva() == jgrCroquis)
            marcaCroquis(invertir);
        else
            marcaDocumentos(invertir);
    } else if (id == QLatin1String("ID_Atras") || id == QLatin1String("ID_Salir")) {
        reject();
    } else {
        // Tab 0 moves in the findings, tab 2 in the enclosures, and tab 1 in whichever of its two
        // grids was used last.
        DataGrid* g = dbgErrores;
        if (vstPrepararImprimir->currentIndex() == 2)
            g = jgrR38;
        else if (vstPrepararImprimir->currentIndex() == 1)
            g = rejillaActiva();
        Funciones::MueveFilaGrid(g, id);
    }
}

// Lets the window go at once when there are no changes. Otherwise it depends on whether the other
// tabs were ever opened: if so, the user confirms leaving without saving; if not, a warning is
// shown and the window stays.
bool frmPrepImprimir::puedeSalir()
{
    if (!cambios_) return true;
    if (!visitada_) {
        prompter_.message(kAunNoHaMarcado, Icon::Warning);
        // Moving to the documents tab also sets visitada_ through currentChanged, so the next
        // attempt to leave gets the confirmation and not this warning again.
        vstPrepararImprimir->setCurrentIndex(1);
        return false;
    }
    return Funciones::ConfirmaSalirSinGuardar(prompter_);
}

void frmPrepImprimir::closeEvent(QCloseEvent* event)
{
    if (!puedeSalir()) {
        // An ignored close event keeps the window open with its changes.
        event->ignore();
        return;
    }
    Funciones::GuardaPosicionFormulario(this);
    QDialog::closeEvent(event);
}

// Reached from the back and exit tools, and from Escape as in any QDialog. Returning before the
// base call keeps the dialog running when the user chooses to stay.
void frmPrepImprimir::reject()
{
    if (!puedeSalir()) return;
    // The pending events are processed after hiding, so the window leaves the screen before the
    // position is saved and exec returns.
    hide();
    QApplication::processEvents();
    Funciones::GuardaPosicionFormulario(this);
    // Only drops the pointer; the object came from the caller and is not deleted here.
    SetoSIGPAC = nullptr;
    QDialog::reject();
}

// Registers the function that opens this window from an EntryCall. The window lives on the stack
// and exec blocks, so the prompter, the data and the progress of the call must remain valid until
// the user leaves.
void Impresion::RegistraVentanaPreparacion()
{
    EntryPoints::add(kFrmPrepImprimir, EntryPoints::caption(kFrmPrepImprimir), [](EntryCall& c) {
        // The cast gives null when the calling window is not a QWidget, and the dialog then has no
        // parent.
        frmPrepImprimir w(c.datos, c.prompter, qobject_cast<QWidget*>(c.ventana));
        w.LetCifNif = c.propiedades.value(QStringLiteral("LetCifNif")).toString();
        w.LetNombreSolicitante = c.propiedades.value(QStringLiteral("LetNombreSolicitante")).toString();
        w.LetSolicitud = c.propiedades.value(QStringLiteral("LetSolicitud")).toString();
        w.SetoSIGPAC = c.sigpac;
        w.progreso = c.progreso;
        // Each property whose name starts with LetError, in any case, becomes a flag under its
        // name as written. They are collected before Carga, which reads them to decide on the
        // notice that blocks the preparation.
        for (auto it = c.propiedades.cbegin(); it != c.propiedades.cend(); ++it)
            if (it.key().startsWith(QLatin1String("LetError"), Qt::CaseInsensitive))
                w.banderasError.insert(it.key(), it.value().toBool());
        w.Carga();
        w.exec();
        // Reports the call as handled however the user left the window; it does not tell whether
        // anything was saved.
        return true;
    });
}
