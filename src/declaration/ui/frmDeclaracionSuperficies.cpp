/*
 * Runs the modal window in which an applicant's agricultural parcels are edited in an upper grid,
 * the enclosures of the current parcel in a lower one, and the SIGPAC figures of the current
 * enclosure are shown beneath. The constructor only builds widgets and hooks; Prepara loads the
 * data and must run before each showing. Moving between parcels goes through CambiaFila, which
 * settles unsaved changes, takes a copy of the row for undoing and reloads the enclosures.
 * cambios_, fila_, copiaFila_ and parcelas_->insertando tell where an edit stands, and Guardar,
 * Deshacer, Borrar and Salir end it. cargando_ and moviendo_ silence the grid's signals while code
 * itself moves rows.
 */
#include "declaration/ui/frmDeclaracionSuperficies.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "shell/db/solicitud_cerrada.h"
#include "declaration/entradas_declaracion.h"
#include "declaration/numeracion.h"
#include "declaration/ui/frmDatosCascara.h"
#include "declaration/ui/frmLineaAgroambiental.h"
#include "declaration/ui/frmLineaAyuda.h"
#include "declaration/ui/frmNuevaParcela.h"
#include "declaration/ui/frmPlanExplotacion.h"
#include "declaration/ui/frmSubmedidaAnio.h"
#include "declaration/ui/frmSubrogRecintos.h"
#include "declaration/ui/frmTipoCambio.h"
#include "incidences/entradas_incidencias.h"
#include "schemes/entradas_complementarias.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/sigpac.h"
#include "shell/session/entry_points.h"
#include "shell/text/interaction.h"
#include "shell/text/row_editor.h"
#include "shell/text/spanish_text.h"
#include "shell/text/value_readers.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/formularios.h"
#include "shell/ui/frmNotas.h"
#include "shell/ui/herramientas.h"
#include "shell/ui/iconos.h"
#include "shell/ui/navegacion_filas.h"
#include "shell/ui/tool_states.h"
#include "shell/ui/window_frame.h"
#include "validation/entradas_validacion.h"

using namespace Declaracion;

namespace {

// Appended to the column help of the upper grid only, and there only for cells that can be edited.
const QString kFinAyudaF9 =
    QStringLiteral("\n Pulse F9 para copiar los datos de la última parcela agrícola introducida o modificada");

// Joins the look of the columns (vistas) with their editing rules (reglas) by position: both lists
// must have the same order, and reglas at least as many entries as vistas. A button column is
// centred even when its view asks for the right side.
QList<GridColumn> columnasGrid(const QList<VistaColumna>& vistas, const QList<EditColumn>& reglas)
{
    QList<GridColumn> l;
    for (int i = 0; i < vistas.size(); ++i) {
        const VistaColumna& v = vistas[i];
        const Qt::Alignment lado = reglas[i].kind == EditKind::Button ? Qt::AlignHCenter
                                   : v.right                          ? Qt::AlignRight
                                                                      : Qt::AlignLeft;
        GridColumn c(reglas[i].key, v.caption, v.widthTwips, lado | Qt::AlignVCenter, v.format);
        c.visible = v.visible;
        c.helpText = v.help;
        c.checkBox = v.checkBox;
        l.append(c);
    }
    return l;
}

// The windows a save opens.
class VentanasDeclaracion : public VentanasGuardar {
public:
    VentanasDeclaracion(cClaseDatosADO& datos, Prompter& prompter, QWidget* ventana)
        : datos_(datos), prompter_(prompter), ventana_(ventana)
    {
    }
    // The save gets its windows through this class, so that GuardarParcela can ask for a parcel
    // without knowing about widgets; ventana_ becomes the parent of what is opened.
    ParcelaOriginal NuevaParcela(const QString& cifNif, int solicitud) override
    {
        return frmNuevaParcela::Elige(datos_, prompter_, cifNif, solicitud, ventana_);
    }
    void Tabaco(const QString& cifNif, int solicitud) override { abre(Complementarias::kFrmTabaco, cifNif, solicitud); }
    void OPCascara(const QString& cifNif, int solicitud) override
    {
        abre(Complementarias::kFrmOPCascara, cifNif, solicitud);
    }

private:
    // Passes just the two properties given here. Unlike abreEntrada it sets neither the SIGPAC
    // access nor a progress bar in the call.
    void abre(const QString& nombre, const QString& cifNif, int solicitud)
    {
        EntryCall c(datos_, prompter_);
        c.ventana = ventana_;
        c.propiedades = {{QStringLiteral("LetCifNif"), cifNif}, {QStringLiteral("LetSolicitud"), solicitud}};
        EntryPoints::call(nombre, c);
    }
    cClaseDatosADO& datos_;
    Prompter& prompter_;
    QWidget* ventana_;
};

// Only the program's own pictures: with standard ones the two bars' captions would not fit on a screen.
using Toolbar::kSinIcono;
// Each id is also what pulsaHerramienta receives, so an id changed here must be changed there and
// in the bar groups of construye. Entries absent from both bars, such as ID_Primerafila, still
// become actions in tools_, which is handed whole to MenusFilas.
constexpr Toolbar::Herramienta kHerramientasDeclaracion[] = {
    {"ID_Salir", "&Salir", "", kSinIcono},
    {"ID_Guardar_Cerrar", "&Guardar", "", kSinIcono},
    {"ID_Deshacer", "&Deshacer", "", kSinIcono},
    {"ID_Insertarnuevo", "Insertar nue&vo", "", kSinIcono},
    {"ID_Borrar", "&Borrar", "", kSinIcono},
    {"ID_Fila_Anterior", "Fila_Anterior", "", kSinIcono},
    {"ID_Fila_Siguiente", "Fila_Siguiente", "", kSinIcono},
    {"ID_Filaanterior", "Fila anterior", "", kSinIcono},
    {"ID_Primerafila", "Primera fila", "", kSinIcono},
    {"ID_Siguientefila", "Siguiente fila", "", kSinIcono},
    {"ID_Ultimafila", "Última fila", "", kSinIcono},
    {"ID_Primerregistro", "Primero", "", kSinIcono},
    {"ID_Anterior", "Anterior", "", kSinIcono},
    {"ID_Siguiente", "Siguiente", "", kSinIcono},
    {"ID_Ultimo", "Último", "", kSinIcono},
    {"ID_Ordenarporimpresos", "&Ordenar por impresos", "", kSinIcono},
    {"ID_MostrarTodasLasParcelaCatastrales", "&Mostrar todos los recintos", "", kSinIcono},
    {"ID_ASR", "Impreso &RAS", "", kSinIcono},
    {"ID_ResumenPAC", "&Resumen PAC", "", kSinIcono},
    {"ID_CalculoDeRetiradayBarbecho", "Cálculo de retirada y &barbecho", "", kSinIcono},
    {"ID_DistribucionCatastral", "&Distribución sobre recinto", "", kSinIcono},
    {"ID_PlanExplotacion", "Plan de explotación", "", kSinIcono},
    {"ID_SubmedidaAñoInicio", "SubmedidaAñoInicio", "", kSinIcono},
    {"ID_Alegaciones", "Alegaciones", "", kSinIcono},
    {"ID_Calculadora", "Ca&lculadora", "", kSinIcono},
    {"ID_Notas", "&Notas", "", kSinIcono},
};

}  // namespace

// No data are read here: the window is empty until Prepara runs. prompter_ is kept as a pointer so
// that Ventana can replace it on a later call.
frmDeclaracionSuperficies::frmDeclaracionSuperficies(cClaseDatosADO& datos, Prompter& prompter, QWidget* parent)
    : QDialog(parent), datos_(datos), prompter_(&prompter)
{
    setObjectName(QStringLiteral("frmDeclaracionSuperficies"));
    setWindowTitle(QStringLiteral("Declaración de superficies"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);
    construye();
}

frmDeclaracionSuperficies::~frmDeclaracionSuperficies() = default;

frmDeclaracionSuperficies* frmDeclaracionSuperficies::Ventana(cClaseDatosADO& datos, Prompter& prompter,
                                                              QWidget* parent)
{
    // One window is kept and handed out again while the same datos object is used; the comparison
    // is by address. QPointer turns null when Qt deletes the window, for example with its parent,
    // and the next call then builds a new one. When the window is reused the parent argument has
    // no effect.
    static QPointer<frmDeclaracionSuperficies> cargada;
    if (!cargada || &cargada->datos_ != &datos) cargada = new frmDeclaracionSuperficies(datos, prompter, parent);
    cargada->prompter_ = &prompter;
    return cargada;
}

void frmDeclaracionSuperficies::construye()
{
    // Two rows of tools, the records' and the summaries' and calculators', so that every caption is in sight on a
    // screen of 1280 pixels.
    tools_ = Toolbar::crea(this, kHerramientasDeclaracion, [this](const QString& id) { pulsaHerramienta(id); });
    // The action keeps its state between clicks, and pulsaHerramienta reads it with isChecked().
    // Prepara and CambiaFila switch it off, because the choice holds for one parcel only.
    tools_.value(QStringLiteral("ID_MostrarTodasLasParcelaCatastrales"))->setCheckable(true);
    Funciones::MenusFilas(this, tools_);
    const auto barra = [this](const char* nombre) {
        QToolBar* b = Toolbar::creaBarra(this, QLatin1String(nombre));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setIconSize(QSize(16, 16));
        return b;
    };
    tlbDeclaracionSuperficies = barra("tlbDeclaracionSuperficies");
    Toolbar::agrupa(tlbDeclaracionSuperficies, tools_,
                    {{"ID_Salir"},
                     {"ID_Guardar_Cerrar", "ID_Deshacer", "ID_Insertarnuevo", "ID_Borrar"},
                     {"ID_Fila_Anterior", "ID_Fila_Siguiente"},
                     {"ID_Ordenarporimpresos", "ID_MostrarTodasLasParcelaCatastrales"}},
                    false);
    tlbCalculos = barra("tlbCalculos");
    Toolbar::agrupa(tlbCalculos, tools_,
                    {{"ID_ASR", "ID_ResumenPAC", "ID_CalculoDeRetiradayBarbecho", "ID_DistribucionCatastral",
                      "ID_PlanExplotacion", "ID_SubmedidaAñoInicio", "ID_Alegaciones", "ID_Calculadora", "ID_Notas"}},
                    false);

    lblSolicitante = new QLabel(this);
    lblSolicitante->setObjectName(QStringLiteral("lblSolicitante"));
    QFont negrita = lblSolicitante->font();
    negrita.setBold(true);
    lblSolicitante->setFont(negrita);
    lblSolicitante->setFrameShape(QFrame::StyledPanel);

    // The order of these four lines is fixed: the rule objects are built over the editors, and
    // recintos_ also over parcelas_, so each must exist before the next one refers to it.
    editorPAC_ = new RowEditor(this);
    editorPC_ = new RowEditor(this);
    parcelas_ = std::make_unique<RejillaParcelas>(datos_, *prompter_, *editorPAC_);
    recintos_ = std::make_unique<RejillaRecintos>(datos_, *prompter_, *editorPC_, *parcelas_);

    jgrPAC = new DataGrid(this);
    jgrPAC->setObjectName(QStringLiteral("jgrPAC"));
    jgrPAC->setColumns(columnasGrid(RejillaParcelas::Vistas(), RejillaParcelas::Columnas()));
    jgrPAC->setEditor(editorPAC_);
    jgrPC = new DataGrid(this);
    jgrPC->setObjectName(QStringLiteral("jgrPC"));
    jgrPC->setColumns(columnasGrid(RejillaRecintos::Vistas(), RejillaRecintos::Columnas()));
    jgrPC->setEditor(editorPC_);
    // The filter is needed on two objects per grid: the view receives the keys, while the viewport
    // is the parent of the cell editors and so hears when one is created.
    for (DataGrid* g : {jgrPAC, jgrPC}) {
        g->setPrompter(prompter_);
        g->view()->setAlternatingRowColors(true);
        g->view()->installEventFilter(this);
        g->view()->viewport()->installEventFilter(this);
    }

    // SIGPAC frame: the enclosure's data as SIGPAC has them.
    vseCDROM = new QGroupBox(QStringLiteral(" Datos SIGPAC "), this);
    vseCDROM->setObjectName(QStringLiteral("vseCDROM"));
    // Builds a read-only figure and files it in camposSigpac under its object name. LimpiaSigpac,
    // CargaJgrCDROM and Guardar find the labels by that name and use the result without a null
    // test, so names must agree in all of them.
    const auto campo = [&](const char* nombre) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(nombre));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(60);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        camposSigpac.insert(l->objectName(), l);
        return l;
    };
    // Three figures a row, the land use under them: the frame and the tree tabs share a screen of 1280 pixels.
    auto* g = new QGridLayout;
    int col = 0, fila = 0;
    for (const auto& [etiqueta, nombre] :
         {std::pair{"Sup: ", "txtSigSupTot"}, std::pair{"S Eleg:", "fpdSIGSupEle"}, std::pair{"R:", "fpdSIGCoeReg"},
          std::pair{"P:", "fpdSIGCoePas"}, std::pair{"CAP SIGPAC", "txtSIGCAP"},
          std::pair{"Coef.Aux.Rev:", "txtSIGAutoev"}}) {
        g->addWidget(new QLabel(QString::fromUtf8(etiqueta), this), fila, col++);
        g->addWidget(campo(nombre), fila, col++);
        // Caption and figure take one column each, so three pairs fill columns 0 to 5 and the row
        // wraps. The six pairs end with fila at 2 and col at 0, and the land use below goes into
        // row 2, its name spanning columns 2 to 5.
        if (col == 6) {
            col = 0;
            ++fila;
        }
    }
    g->addWidget(new QLabel(QStringLiteral("USO: "), this), fila, 0);
    QLabel* uso = campo("lblCodUso");
    uso->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    g->addWidget(uso, fila, 1);
    QLabel* nombreUso = campo("lblUssNomUso");
    nombreUso->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    g->addWidget(nombreUso, fila, 2, 1, 4);
    tabSigpac = new QTabWidget(this);
    tabSigpac->setObjectName(QStringLiteral("tabSigpac"));
    auto* cascara = new QWidget(tabSigpac);
    auto* gc = new QGridLayout(cascara);
    col = 0;
    for (const auto& [etiqueta, nombre] :
         {std::pair{"Nº Castaños", "txtSIGNumCas"}, std::pair{"Alm", "txtSIGNumAlm"}, std::pair{"Pis", "txtSIGNumPis"},
          std::pair{"Alg", "txtSIGNumAlg"}, std::pair{"Ave", "txtSIGNumAve"}, std::pair{"Nog", "txtSIGNumNog"}}) {
        gc->addWidget(new QLabel(QString::fromUtf8(etiqueta), cascara), 0, col++);
        gc->addWidget(campo(nombre), 0, col++);
    }
    // The figures of this page are more than display: Guardar reads their texts back into the
    // parcel it saves.
    auto* citricos = new QWidget(tabSigpac);
    auto* gt = new QGridLayout(citricos);
    col = 0;
    for (const auto& [etiqueta, nombre] :
         {std::pair{"Sup.Naranjo: ", "txtSupAdmNar"}, std::pair{"Sup.Limonero: ", "txtSupAdmLim"},
          std::pair{"Sup.Mandarino: ", "txtSupAdmMan"}, std::pair{"Sup.Pomelo: ", "txtSupAdmPom"}}) {
        gt->addWidget(new QLabel(QString::fromUtf8(etiqueta), citricos), 0, col++);
        gt->addWidget(campo(nombre), 0, col++);
    }
    tabSigpac->addTab(cascara, QStringLiteral("Cáscara"));
    tabSigpac->addTab(citricos, QStringLiteral("Cí&tricos"));
    auto* marco = new QHBoxLayout(vseCDROM);
    marco->addLayout(g, 3);
    marco->addWidget(tabSigpac, 2);

    lblMensajes = new QLabel(this);
    lblMensajes->setObjectName(QStringLiteral("lblMensajes"));
    lblMensajes->setMinimumHeight(2 * fontMetrics().height() + 4);
    lblMensajes->setFrameShape(QFrame::StyledPanel);
    lblMensajes->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* partes = new QSplitter(Qt::Vertical, this);
    partes->addWidget(jgrPAC);
    partes->addWidget(jgrPC);
    partes->setStretchFactor(0, 3);
    partes->setStretchFactor(1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(3);
    layout->addWidget(tlbDeclaracionSuperficies);
    layout->addWidget(tlbCalculos);
    layout->addWidget(lblSolicitante);
    layout->addWidget(partes, 1);
    layout->addWidget(vseCDROM);
    layout->addWidget(lblMensajes);
    stbDeclaracionSuperficies = WindowFrame::statusBar(this, layout, QStringLiteral("stbDeclaracionSuperficies"));
    lblSigpac = new QLabel(this);
    lblSigpac->setObjectName(QStringLiteral("lblSigpac"));
    stbDeclaracionSuperficies->addPermanentWidget(lblSigpac);
    resize(1000, 700);

    // The rules' hooks into the window.
    parcelas_->marcaCambio = [this] { MarcaCambio(); };
    recintos_->marcaCambio = [this] { MarcaCambio(); };
    // After a No in CambiaFila, the row check may ask the same thing again. noDescartar_ answers
    // that second question with No, without a message, and is used up by doing so; otherwise the
    // user is asked through Descartar.
    parcelas_->confirmaDescartar = [this] {
        if (noDescartar_) {
            noDescartar_ = false;
            return false;
        }
        return Descartar();
    };
    // The row whose area changed, which a new-row line just made into a row may not yet be the current one.
    parcelas_->cambioSuperficie = [this](int fila) { CargaRecintos(true, true, fila); };
    // Fills the dialog from the row the rules name (p.fila), which need not be the grid's current
    // one, and hands the chosen lines back. This hook and the next two write nothing into the grid
    // themselves.
    parcelas_->dialogos.lineasAyuda = [this](const PeticionDialogo& p) -> std::optional<QString> {
        frmLineaAyuda d(datos_, *prompter_, this);
        d.letPrd = Values::asText(editorPAC_->value(p.fila, ColPag::CodCultivo));
        d.letVar = Values::asText(editorPAC_->value(p.fila, ColPag::CodVariedad));
        d.LetLinAyu = p.permitidas;
        d.letCompREM = parcelas_->solicitud().complementariaRemolacha;
        d.LetLineas = Values::asText(editorPAC_->value(p.fila, ColPag::LinAyu));
        d.LetTexto = p.texto;
        d.exec();
        return d.GetLineas();
    };
    parcelas_->dialogos.tipoCambio = [this](const PeticionDialogo& p) -> std::optional<QString> {
        frmTipoCambio d(this);
        d.LetLineas = d.LetTipCam = Values::asText(editorPAC_->value(p.fila, ColPag::TipCam));
        d.LetTexto = p.texto;
        d.exec();
        return d.GetLineas();
    };
    parcelas_->dialogos.agroambiental = [this](const PeticionDialogo& p, const QString& lineas,
                                               const QString& ayuda) -> std::optional<QPair<QString, QString>> {
        frmLineaAgroambiental d(datos_, *prompter_, this);
        d.LetCifNif = LetCifNif;
        d.LetSolicitud = LetSolicitud;
        d.LetLineas = lineas;
        d.LetCodPrd = Values::asText(editorPAC_->value(p.fila, ColPag::CodCultivo));
        d.LetCodVar = Values::asText(editorPAC_->value(p.fila, ColPag::CodVariedad));
        d.letAyu2078 = ayuda;
        d.LetTexto = p.texto;
        d.exec();
        // The results are copied into r before LetDescargando is set, and r outlives the dialog,
        // which is destroyed when the hook returns.
        const QPair<QString, QString> r{d.GetLineas(), d.GetAyu2078()};
        d.LetDescargando = true;
        return r;
    };
    // The keys are the property names of frmDatosForestacion, with their mixed Let and let
    // spelling; a key spelt otherwise would name no field of it. Applicant, name and application
    // number are added by abreEntrada. Nothing is written back into the parcel's row here.
    parcelas_->dialogos.forestacion = [this](const PeticionDialogo& p) {
        const auto v = [&](int c) { return editorPAC_->value(p.fila, c); };
        abreEntrada(kFrmDatosForestacion, {{QStringLiteral("LetImpreso"), v(ColPag::Impreso)},
                                           {QStringLiteral("letParcela"), v(ColPag::NumPA)},
                                           {QStringLiteral("letNumeroExpediente"), v(ColPag::ForNumExp)},
                                           {QStringLiteral("letCodigosEspecies"), v(ColPag::ForCodEsp)},
                                           {QStringLiteral("letsPartiEspecies"), v(ColPag::ForParEsp)},
                                           {QStringLiteral("letDensidad"), v(ColPag::ForDenSid)},
                                           {QStringLiteral("LetSiemOPlant"), v(ColPag::ForSiePla)},
                                           {QStringLiteral("letTitularidad"), v(ColPag::ForTitExp)},
                                           {QStringLiteral("letActuaciones"), v(ColPag::ForActExp)},
                                           {QStringLiteral("LetVariedad"), v(ColPag::CodVariedad)}});
    };
    parcelas_->dialogos.incidencia = [this](int incidencia) {
        abreEntrada(Incidencias::kFrmDescripcionesIncidencias, {{QStringLiteral("Incidencia"), incidencia}});
    };
    // Unlike the parcel hooks, this one writes the dialog's results into the enclosure's row
    // itself and returns only whether something changed. The dialog is told when the application
    // is closed.
    recintos_->cascara = [this](int f) {
        const auto v = [&](int c) { return editorPC_->value(f, c); };
        frmDatosCascara d(datos_, *prompter_, this);
        d.LetCerrada = Funciones::EsEstadoCerrado(parcelas_->solicitud().estado);
        d.LetCifNif = LetCifNif;
        d.letCodProvincia = Values::asText(v(ColPac::Provincia));
        d.letCodMunicipio = Values::asText(v(ColPac::CodMun));
        d.letPoligono = int(Values::asInteger(v(ColPac::Poligono)));
        d.letParcela = Values::asInteger(v(ColPac::Parcela));
        d.letRecinto = int(Values::asInteger(v(ColPac::Recinto)));
        // Builds a title such as "Toro Pol: 5 Par: 120 Rec: 3" from municipality 'Toro', polygon
        // 5, parcel 120 and enclosure 3.
        d.letTitulo = Values::asText(v(ColPac::Municipio)) + QStringLiteral(" Pol: ") +
                      Values::asText(v(ColPac::Poligono)) + QStringLiteral(" Par: ") +
                      Values::asText(v(ColPac::Parcela)) + QStringLiteral(" Rec: ") +
                      Values::asText(v(ColPac::Recinto));
        d.LetNumAlm = Values::asInteger(v(ColPac::NumAlm));
        d.LetNumPis = Values::asInteger(v(ColPac::NumPis));
        d.LetNumAlg = Values::asInteger(v(ColPac::NumAlg));
        d.LetNumAve = Values::asInteger(v(ColPac::NumAve));
        d.LetNumNog = Values::asInteger(v(ColPac::NumNog));
        d.exec();
        // The five counts are stored after every run of the dialog, whatever GetCambio returns, so
        // the getters must give the original numbers when nothing was edited.
        editorPC_->setValue(f, ColPac::NumAlm, d.GetNumAlm());
        editorPC_->setValue(f, ColPac::NumPis, d.GetNumPis());
        editorPC_->setValue(f, ColPac::NumAlg, d.GetNumAlg());
        editorPC_->setValue(f, ColPac::NumAve, d.GetNumAve());
        editorPC_->setValue(f, ColPac::NumNog, d.GetNumNog());
        d.LetDescargando = true;
        return d.GetCambio();
    };
    // Same pattern as the hook above: the row's values go in, the holder and the area come back
    // into the same row f, and the return value reports a change.
    recintos_->subrogacion = [this](int f) {
        const auto v = [&](int c) { return editorPC_->value(f, c); };
        frmSubrogRecintos d(datos_, *prompter_, this);
        d.LetCerrada = Funciones::EsEstadoCerrado(parcelas_->solicitud().estado);
        d.LetCifNif = LetCifNif;
        d.LetSolicitud = LetSolicitud;
        d.letCodProvincia = Values::asText(v(ColPac::Provincia));
        d.letCodMunicipio = Values::asText(v(ColPac::CodMun));
        d.letPoligono = int(Values::asInteger(v(ColPac::Poligono)));
        d.letParcela = Values::asInteger(v(ColPac::Parcela));
        d.letRecinto = int(Values::asInteger(v(ColPac::Recinto)));
        d.LetNifSub = Values::asText(v(ColPac::NifSub));
        d.LetSupSub = Values::asNumber(v(ColPac::SupSub));
        d.exec();
        editorPC_->setValue(f, ColPac::NifSub, d.GetNifSub());
        editorPC_->setValue(f, ColPac::SupSub, d.GetSupSub());
        d.LetDescargando = true;
        return d.GetCambio();
    };

    connect(jgrPAC, &DataGrid::currentRowChanged, this, &frmDeclaracionSuperficies::CambiaFila);
    connect(jgrPAC->view()->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        // The cell the cursor stands in by now: the row-change question, answered No, has put it back.
        const int c = jgrPAC->view()->currentIndex().column();
        // Column -1 means that there is no current cell; it is tested first so that canEdit is not
        // called with it, and the message line is then emptied.
        const bool editable = c >= 0 && editorPAC_->canEdit(jgrPAC->currentRow(), c);
        lblMensajes->setText(editable ? QStringLiteral(" ") + jgrPAC->columnHelp(c) + kFinAyudaF9 : QString());
    });
    // The SIGPAC figures belong to one enclosure, so each change of row in the lower grid reads
    // them again.
    connect(jgrPC, &DataGrid::currentRowChanged, this, [this](int) { CargaJgrCDROM(); });
    connect(jgrPC->view()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& actual) {
                // With no current cell, as when the grid has been emptied, the last message is
                // left standing.
                if (actual.column() < 0) return;
                QString t = QStringLiteral(" ") + jgrPC->columnHelp(actual.column());
                if (actual.column() == ColPac::BtnCascara)
                    t += QStringLiteral("\nPulse cualquier tecla para introducir los datos del recinto de Olivar");
                lblMensajes->setText(t);
            });
}

int frmDeclaracionSuperficies::filaParcela() const { return jgrPAC->currentRow(); }

// The new-row line has index rowCount() and holds no stored values, so it gives an invalid
// QVariant, as does a grid without a current row. Callers must cope with that.
QVariant frmDeclaracionSuperficies::celda(const QString& clave) const
{
    const int f = filaParcela();
    return f >= 0 && f < editorPAC_->rowCount() ? editorPAC_->value(f, clave) : QVariant();
}

// Blocks until Salir calls done(). The caller must have set the applicant and the application
// number before, since Prepara reads them.
void frmDeclaracionSuperficies::ConfiguraFormulario()
{
    Prepara();
    exec();
}

// Brings the reused window back to a fresh state for LetCifNif and LetSolicitud. The application
// is read first because its state decides on renumbering and its kind on the visible columns. An
// error in one step is reported and the loading goes on with the next.
void frmDeclaracionSuperficies::Prepara()
{
    LimpiaSigpac();
    Funciones::MuestraUsuarioBarraEstado(stbDeclaracionSuperficies);
    cambios_ = false;
    lblSolicitante->setText(QStringLiteral(" ") + LetCifNif + QStringLiteral(" ") + LetNombreSolicitante +
                            QStringLiteral(" Solicitud: ") + QString::number(LetSolicitud));
    SolicitudRejilla s;
    s.cifNif = LetCifNif;
    s.nombre = LetNombreSolicitante;
    s.solicitud = LetSolicitud;
    if (Error e = LeeSolicitudRejilla(datos_, s)) prompter_->reportError(e.at(objectName(), QStringLiteral("Load")));
    if (Error e = AsignaCuadrosASR(datos_, LetCifNif, LetSolicitud))
        prompter_->reportError(e.at(objectName(), QStringLiteral("Load")));
    // Must come after LeeSolicitudRejilla, which fills s.estado, and before LeeParcelas, so that
    // the grid reads the new numbers. A closed application keeps its numbering. leida_ is not
    // passed because it is read only afterwards.
    if (LetRenumerar && !Funciones::EsEstadoCerrado(s.estado))
        if (Error e = RenumeraParcelas(datos_, LetCifNif, LetSolicitud, kPrimeraParcelaModificacion))
            prompter_->reportError(e.at(objectName(), QStringLiteral("Load")));
    // While these flags are set CambiaFila, CargaRecintos and CargaJgrCDROM return at once.
    // Filling the grid and placing the cursor would otherwise load enclosures for rows passed on
    // the way.
    cargando_ = recintos_->cargando = true;
    if (Error e = LeeParcelas(s)) prompter_->reportError(e.at(objectName(), QStringLiteral("Load")));
    editorPAC_->setNewRowLine(false);
    MuestraNumero(false);
    fila_ = -1;
    jgrPAC->setCurrentRow(0);
    if (editorPAC_->rowCount() > 0)
        jgrPAC->view()->setCurrentIndex(jgrPAC->view()->currentIndex().siblingAtColumn(ColPag::Superficie));
    cargando_ = recintos_->cargando = false;
    jgrPAC->view()->setColumnHidden(ColPag::Criterio, !s.modificacion);
    jgrPAC->view()->setColumnHidden(ColPag::PaOri, !s.modificacion);
    // The signals were silenced, so what CambiaFila does for a new row is done here by hand: note
    // the row, tell recintos_, take the undo copy and load the enclosures. cargando_ must already
    // be false, or CargaRecintos would do nothing.
    fila_ = filaParcela();
    recintos_->filaParcela = fila_;
    GuardaCopiaFila();
    CargaRecintos(false, false);
    // SetoSIGPAC may be null. The window works without it: the icon and its hint say so, and
    // CargaJgrCDROM leaves the figures empty.
    const bool disponible = SetoSIGPAC != nullptr;
    lblSigpac->setPixmap(Iconos::discoSigpac(16, disponible));
    lblSigpac->setToolTip(disponible ? QStringLiteral("CD-ROM catastral disponible")
                                     : QStringLiteral("CD-ROM catastral NO disponible"));
    parcelas_->insertando = false;
    guardado_ = false;
    tools_[QStringLiteral("ID_MostrarTodasLasParcelaCatastrales")]->setChecked(false);
    EstadoBotones(0);
    CargaJgrCDROM();
}

// leida_ keeps the declaration as it was read. Renumera, Borrar and Guardar pass it on, which is
// how a change by another workstation is noticed. A failure to read the parcels skips the second
// read and ends the transaction with that error.
Error frmDeclaracionSuperficies::LeeParcelas(const SolicitudRejilla& s)
{
    // One transaction, so that no other save falls between what the grid shows and what the saves check.
    return datos_.EnTransaccion([&]() -> Error {
        if (Error e = parcelas_->Carga(s)) return e;
        return leida_.Lee(datos_, s.cifNif, s.solicitud);
    });
}

void frmDeclaracionSuperficies::MuestraNumero(bool agricolas)
{
    Funciones::MuestraMensajeBarraEstado(stbDeclaracionSuperficies, TextoParcelas(editorPAC_->rowCount(), agricolas));
}

// Reads the parcels again and stands on filaActual or the nearest row left. insertando and
// renumerarPendiente are saved and put back, so a reload does not alter them whatever Carga does.
// The lower grid is not reloaded here, since the signals are silenced; Guardar and Borrar do it
// afterwards.
void frmDeclaracionSuperficies::CargaParcelas(int filaActual)
{
    cargando_ = recintos_->cargando = true;
    const SolicitudRejilla s = parcelas_->solicitud();
    const bool insertando = parcelas_->insertando, renumerar = parcelas_->renumerarPendiente;
    if (Error e = LeeParcelas(s)) prompter_->reportError(e.at(objectName(), QStringLiteral("Load")));
    parcelas_->insertando = insertando;
    parcelas_->renumerarPendiente = renumerar;
    editorPAC_->setNewRowLine(false);
    fila_ = -1;
    // With 5 rows left, a wish for row 7 gives row 4. With none, the inner max keeps the upper
    // limit at 0, because clamp needs a range that is not reversed.
    jgrPAC->setCurrentRow(std::clamp(filaActual, 0, std::max(0, editorPAC_->rowCount() - 1)));
    fila_ = filaParcela();
    recintos_->filaParcela = fila_;
    cargando_ = recintos_->cargando = false;
    GuardaCopiaFila();
}

void frmDeclaracionSuperficies::Renumera()
{
    if (Error e = RenumeraParcelas(datos_, LetCifNif, LetSolicitud, kPrimeraParcelaModificacion, &leida_)) {
        prompter_->reportError(e.at(objectName(), QStringLiteral("RenumeraParcelas")));
        // Another workstation changed the declaration: the grid shows it as it is now.
        if (e.number == ErrorNumber::RowChanged) CargaParcelas(filaParcela());
        return;
    }
    // Reached only on success. After an error the flag stays set, also across the reload above, so
    // the next completed Guardar tries the renumbering again.
    parcelas_->renumerarPendiente = false;
    CargaParcelas(filaParcela());
}

// Loads the enclosures for fila, or for the current row when fila is negative. The new-row line
// has no form or parcel number yet and is loaded as 0 and 0: with 4 parcels, index 4 gives 0/0
// while index 3 reads its own numbers.
void frmDeclaracionSuperficies::CargaRecintos(bool conservar, bool ocultarCompletas, int fila)
{
    if (cargando_) return;
    const int f = fila >= 0 ? fila : filaParcela();
    const bool nueva = f >= editorPAC_->rowCount() || f < 0;
    const int impreso = nueva ? 0 : int(Values::asInteger(editorPAC_->value(f, ColPag::Impreso)));
    const int numero = nueva ? 0 : int(Values::asInteger(editorPAC_->value(f, ColPag::NumPA)));
    recintos_->filaParcela = f;
    if (Error e = recintos_->Carga(impreso, numero, conservar, ocultarCompletas))
        prompter_->reportError(e.at(objectName(), QStringLiteral("CargaRecintos")));
    jgrPC->setCurrentRow(0);
    // Called directly so that the SIGPAC figures are refreshed even when row 0 was already current
    // and the move brings no signal.
    CargaJgrCDROM();
}

// modo 1 marks unsaved changes, 2 clears the mark, and 0 leaves it alone but decides whether the
// lower grid is enabled. As 2 does not touch that grid, callers that end an edit use 2 and then 0.
// All three work out the tool states again and pass the mark to parcelas_.
void frmDeclaracionSuperficies::EstadoBotones(int modo)
{
    if (modo == 1) cambios_ = true;
    if (modo == 2) cambios_ = false;
    const bool hayFilas = editorPAC_->rowCount() > 0;
    if (modo == 0) jgrPC->setEnabled(hayFilas || parcelas_->insertando);
    Error e;
    EstadoDeclaracion estado;
    estado.cambios = cambios_;
    estado.insertando = parcelas_->insertando;
    estado.hayFilas = hayFilas;
    estado.parcelasGuardadas = TieneParcelasGuardadas(datos_, LetCifNif, LetSolicitud, e);
    estado.modificacion = parcelas_->solicitud().modificacion;
    estado.cerrada = Funciones::EsEstadoCerrado(parcelas_->solicitud().estado);
    Toolbar::apply(tools_, HerramientasDeclaracion(estado));
    parcelas_->cambiosSinGuardar = cambios_;
}

// Called for every change the rules report. Only the first one goes on, because EstadoBotones asks
// datos_ for the stored parcels each time.
void frmDeclaracionSuperficies::MarcaCambio()
{
    if (!cambios_) EstadoBotones(1);
}

// Takes the values RestauraFila will put back, so it must run whenever a row becomes current or
// has just been saved. For the new-row line the copy is empty, which means that there is nothing
// to restore.
void frmDeclaracionSuperficies::GuardaCopiaFila()
{
    const int f = filaParcela();
    copiaFila_ = f >= 0 && f < editorPAC_->rowCount() ? editorPAC_->row(f) : QVariantList();
}

void frmDeclaracionSuperficies::RestauraFila()
{
    // fila_ and not the grid's current row: when called through CambiaFila the grid already stands
    // on the next row, while the changes and the copy belong to the one being left.
    const int f = fila_;
    if (copiaFila_.isEmpty() || f < 0 || f >= editorPAC_->rowCount()) return;
    // Only cells that differ are written, so the rules attached to setValue do not run for
    // untouched ones.
    for (int c = 0; c < copiaFila_.size(); ++c)
        if (editorPAC_->value(f, c) != copiaFila_[c]) editorPAC_->setValue(f, c, copiaFila_[c]);
    parcelas_->restaurando = true;
    (void)editorPAC_->commitRow(f);
    // The flag covers just the commit, so that the parcel rules can tell values being put back
    // from values the user entered. The outcome of the commit is ignored on purpose, as the cast
    // to void shows.
    parcelas_->restaurando = false;
    EstadoBotones(2);
}

void frmDeclaracionSuperficies::lineaNueva(bool si)
{
    if (editorPAC_->hasNewRowLine() == si) return;
    const int f = filaParcela();
    editorPAC_->setNewRowLine(si);
    // The grid shows the line (or drops it) when it reads the rows again.
    QList<QVariantList> filas;
    filas.reserve(editorPAC_->rowCount());
    for (int i = 0; i < editorPAC_->rowCount(); ++i) filas.append(editorPAC_->row(i));
    // The former value is kept and put back, instead of plain false, so that a caller that had
    // already silenced the signals stays silenced after this call.
    const bool moviendo = moviendo_;
    moviendo_ = true;
    editorPAC_->setRows(filas);
    // When the line being dropped was the current one, f equals rowCount() and no row is chosen
    // here; the caller has to place the cursor.
    if (f >= 0 && f < editorPAC_->rowCount()) jgrPAC->setCurrentRow(f);
    moviendo_ = moviendo;
}

void frmDeclaracionSuperficies::QuitaNueva()
{
    // A new parcel is the last row, and without a stored ParcelaOriginal it was never saved. The
    // test on that column protects an existing parcel: if the new line was never made into a row,
    // the last row is one already stored and must stay.
    const int nueva = editorPAC_->rowCount() - 1;
    if (parcelas_->insertando && nueva >= 0 &&
        Values::asText(editorPAC_->value(nueva, ColPag::ParcelaOriginal)).isEmpty())
        editorPAC_->removeRow(nueva);
    lineaNueva(false);
    parcelas_->insertando = false;
    EstadoBotones(2);
}

// The user leaves a parcel with unsaved changes: Yes drops them.
bool frmDeclaracionSuperficies::Descartar()
{
    // On No nothing has been touched yet, so the caller can simply go on with the edit.
    if (!Funciones::ConfirmaSalirSinGuardar(*prompter_)) return false;
    parcelas_->declaracionModificada = false;
    // A new parcel has no earlier values to go back to, so its row is removed; an existing one
    // gets its copy back.
    if (parcelas_->insertando)
        QuitaNueva();
    else
        RestauraFila();
    return true;
}

// Reacts to the grid having already moved. With unsaved changes the user decides: Yes drops them
// and the new row is loaded, No sends the cursor back to the row being left. The guards matter
// because this method and those it calls move the cursor themselves.
void frmDeclaracionSuperficies::CambiaFila(int fila)
{
    if (moviendo_ || cargando_ || fila == fila_) return;
    const int de = fila_;
    if (cambios_) {
        if (!Descartar()) {
            // The row check that follows keeps the user's changes without asking again.
            noDescartar_ = true;
            // If no row check follows, the flag would survive and silently answer a later,
            // unrelated question. The zero timer clears it as soon as control returns to the event
            // loop.
            QTimer::singleShot(0, this, [this] { noDescartar_ = false; });
            // Without this guard the move back would enter CambiaFila again.
            moviendo_ = true;
            jgrPAC->setCurrentRow(de);
            moviendo_ = false;
            // The view highlights the cell it was going to once this returns: the highlight goes back to the cell
            // that takes the keys.
            QTimer::singleShot(0, jgrPAC, [v = jgrPAC->view()] {
                v->selectionModel()->select(v->currentIndex(), QItemSelectionModel::ClearAndSelect);
            });
            return;
        }
    }
    noDescartar_ = false;
    // Read afresh instead of using the argument, because Descartar may have removed the new row or
    // set the rows again, so the position announced by the signal may no longer hold.
    fila_ = filaParcela();
    recintos_->filaParcela = fila_;
    GuardaCopiaFila();
    tools_[QStringLiteral("ID_MostrarTodasLasParcelaCatastrales")]->setChecked(false);
    // The new-row line comes after the stored rows. It starts from an emptied set of used
    // enclosures and loads with both flags on, whereas an existing parcel loads with both off.
    if (fila_ >= editorPAC_->rowCount()) {
        recintos_->VaciaUsadas();
        CargaRecintos(true, true);
    } else {
        CargaRecintos(false, false);
    }
}

// Single entry for the bars' tools and the row menus, chosen by id. An id that matches nothing
// falls through to the end without effect.
void frmDeclaracionSuperficies::pulsaHerramienta(const QString& id)
{
    const auto propiedades = [&] {
        return QVariantMap{{QStringLiteral("LetCifNif"), LetCifNif},
                           {QStringLiteral("LetNombreSolicitante"), LetNombreSolicitante},
                           {QStringLiteral("LetSolicitud"), LetSolicitud}};
    };
    const auto recinto = [&](int c) { return editorPC_->value(jgrPC->currentRow(), c); };
    if (id == QLatin1String("ID_Salir")) return Salir();
    if (id == QLatin1String("ID_Guardar_Cerrar")) {
        Guardar();
        return;
    }
    if (id == QLatin1String("ID_Deshacer")) return Deshacer();
    if (id == QLatin1String("ID_Insertarnuevo")) return Insertar();
    if (id == QLatin1String("ID_Borrar")) return Borrar();
    if (id == QLatin1String("ID_Ordenarporimpresos")) return CargaParcelas(0);
    if (id == QLatin1String("ID_MostrarTodasLasParcelaCatastrales")) {
        // Qt flips a checkable action before announcing the click, so isChecked() is already the
        // state the user wants.
        const bool todas = tools_[id]->isChecked();
        return CargaRecintos(todas, false);
    }
    // The bar's two arrows are translated into the ids MoverRegistro is given for previous and
    // next. The result is worked out for every id that gets this far, but used only inside the
    // test below.
    const int n = Funciones::MoverRegistro(id == QLatin1String("ID_Fila_Anterior")    ? QStringLiteral("ID_Anterior")
                                           : id == QLatin1String("ID_Fila_Siguiente") ? QStringLiteral("ID_Siguiente")
                                                                                      : id,
                                           filaParcela(), editorPAC_->rowCount());
    if (Funciones::EsNavegacion(id) || id == QLatin1String("ID_Fila_Anterior") ||
        id == QLatin1String("ID_Fila_Siguiente")) {
        // A negative result means no move. Going through setCurrentRow makes CambiaFila run, so
        // the arrows ask about unsaved changes just as a click on a row does.
        if (n >= 0) jgrPAC->setCurrentRow(n);
        return;
    }
    if (id == QLatin1String("ID_ASR")) {
        // The summary reads the parcels as this grid shows them, by the grid's column keys.
        QVariantMap p = propiedades();
        QStringList claves;
        for (const EditColumn& c : editorPAC_->columns()) claves << c.key;
        QVariantList tabla;
        // The cells of a row match the keys in claves by position. Wrapping the row in a QVariant
        // keeps it as one element: appending a QVariantList directly would join its cells to the
        // table, and 3 rows of 20 cells would become 60 loose values.
        for (int r = 0; r < editorPAC_->rowCount(); ++r) tabla << QVariant(editorPAC_->row(r));
        p.insert(QStringLiteral("LetMSDOS"), false);
        p.insert(QStringLiteral("Setjgr"), claves);
        p.insert(QStringLiteral("LetPAC"), tabla);
        return abreEntrada(kFrmASR, p);
    }
    // The summary's loading shows its progress on this window's bar.
    if (id == QLatin1String("ID_ResumenPAC"))
        return abreEntrada(Validacion::kFrmResumenSuperficies, propiedades(), progreso);
    if (id == QLatin1String("ID_CalculoDeRetiradayBarbecho")) {
        QVariantMap p = propiedades();
        p.insert(QStringLiteral("LetProvincia"), recinto(ColPac::Provincia));
        p.insert(QStringLiteral("LetMunicipio"), recinto(ColPac::CodMun));
        p.insert(QStringLiteral("LetSecReg"), celda(QStringLiteral("S/R")));
        return abreEntrada(kFrmBalanceRetirada, p);
    }
    if (id == QLatin1String("ID_DistribucionCatastral")) {
        QVariantMap p = propiedades();
        p.insert(QStringLiteral("LetProvincia"), recinto(ColPac::Provincia));
        p.insert(QStringLiteral("LetMunicipio"), recinto(ColPac::CodMun));
        p.insert(QStringLiteral("letPoligono"), recinto(ColPac::Poligono));
        p.insert(QStringLiteral("letParcela"), recinto(ColPac::Parcela));
        p.insert(QStringLiteral("letRecinto"), recinto(ColPac::Recinto));
        p.insert(QStringLiteral("LetSupCat"), recinto(ColPac::SupCat));
        abreEntrada(kFrmDistribucionCatastral, p);
        // The distribution dialog works on the same enclosures, so they are read again once the
        // call returns.
        return CargaRecintos(false, false);
    }
    if (id == QLatin1String("ID_PlanExplotacion")) {
        frmPlanExplotacion d(datos_, *prompter_, this);
        d.LetCifNif = LetCifNif;
        d.LetNombreSolicitante = LetNombreSolicitante;
        d.LetSolicitud = QString::number(LetSolicitud);
        d.exec();
        return;
    }
    // The ñ is why this comparison uses QStringLiteral. In UTF-8 it takes two bytes, which
    // QLatin1String would read as two characters, and the id would not match.
    if (id == QStringLiteral("ID_SubmedidaAñoInicio")) {
        frmSubmedidaAnio d(datos_, *prompter_, this);
        d.LetCifNif = LetCifNif;
        d.LetNombreSolicitante = LetNombreSolicitante;
        d.LetSolicitud = QString::number(LetSolicitud);
        d.exec();
        return;
    }
    if (id == QLatin1String("ID_Alegaciones")) {
        QVariantMap p = propiedades();
        p.insert(QStringLiteral("LetImpreso"), Values::asInteger(celda(QStringLiteral("Impreso"))));
        p.insert(QStringLiteral("letParcela"), Values::asInteger(celda(QStringLiteral("Nº Parcela Ag"))));
        return abreEntrada(Incidencias::kFrmConsultaCriterios, p);
    }
    if (id == QLatin1String("ID_Calculadora")) return Funciones::AbreCalculadora(*prompter_);
    if (id == QLatin1String("ID_Notas")) {
        frmNotas notas(this);
        notas.CifNif = LetCifNif;
        notas.nombre = LetNombreSolicitante;
        notas.oDatos = &datos_;
        notas.prompter = prompter_;
        notas.exec();
    }
}

void frmDeclaracionSuperficies::abreEntrada(const QString& nombre, const QVariantMap& propiedades, ProgressSink* barra)
{
    EntryCall c(datos_, *prompter_);
    c.ventana = this;
    c.progreso = barra;
    c.sigpac = SetoSIGPAC;
    c.propiedades = propiedades;
    c.propiedades.insert(QStringLiteral("LetCifNif"), LetCifNif);
    c.propiedades.insert(QStringLiteral("LetNombreSolicitante"), LetNombreSolicitante);
    c.propiedades.insert(QStringLiteral("LetSolicitud"), LetSolicitud);
    EntryPoints::call(nombre, c);
}

void frmDeclaracionSuperficies::Insertar()
{
    if (Error e = AseguraFilaASR(datos_, LetCifNif, LetSolicitud))
        prompter_->reportError(e.at(objectName(), QStringLiteral("tlbDeclaracionSuperficies_ToolClick")));
    if (cambios_) {
        if (!Funciones::ConfirmaSalirSinGuardar(*prompter_)) return;
        // Restoring also clears the change mark through EstadoBotones(2), so the move to the new
        // line further down passes CambiaFila without a second question.
        RestauraFila();
        parcelas_->declaracionModificada = false;
    }
    jgrPAC->view()->setFocus();
    // Set before the line is shown, because the tool states and QuitaNueva depend on it.
    parcelas_->insertando = true;
    lineaNueva(true);
    // The grid's model counts the new-row line, the editor does not: with 4 parcels the model has
    // 5 rows and the line is index 4.
    const QModelIndex linea = jgrPAC->model()->index(jgrPAC->model()->rowCount() - 1, ColPag::Superficie);
    jgrPAC->view()->setCurrentIndex(linea);
    EstadoBotones(0);
    // MarcaCambio does nothing when the mark is already set, so it is cleared first and then set
    // anew. A parcel being inserted thus counts as unsaved from the start, and leaving it asks for
    // confirmation.
    EstadoBotones(2);
    MarcaCambio();
    jgrPC->setEnabled(true);
    jgrPAC->view()->edit(linea);
}

void frmDeclaracionSuperficies::Deshacer()
{
    if (cambios_) {
        if (!Funciones::ConfirmaSalirSinGuardar(*prompter_)) return;
        parcelas_->declaracionModificada = false;
    }
    if (parcelas_->insertando) {
        QuitaNueva();
        // With -1 CambiaFila treats whatever row comes next as a different one, even if its index
        // is the old one. The lines after the move set the row, its copy and the enclosures
        // directly, so the result does not depend on a signal arriving.
        fila_ = -1;
        jgrPAC->setCurrentRow(std::max(0, editorPAC_->rowCount() - 1));
        fila_ = filaParcela();
        GuardaCopiaFila();
        CargaRecintos(false, false);
    } else {
        RestauraFila();
        // The restored row needs its enclosures as well: they are loaded again with conservar off,
        // which brings back the parcel's own.
        CargaRecintos(false, false);
        EstadoBotones(2);
    }
    jgrPC->setEnabled(editorPAC_->rowCount() > 0);
}

void frmDeclaracionSuperficies::Borrar()
{
    const int f = filaParcela();
    // The new-row line is not a stored parcel, so there is nothing to delete; Deshacer is the way
    // out of it.
    if (f < 0 || f >= editorPAC_->rowCount()) return;
    const auto v = [&](int c) { return editorPAC_->value(f, c); };
    QApplication::beep();
    // The parcel is looked up by its original form and number, the references it was stored under,
    // and not by the visible ones. leida_ goes along so that the deletion is checked against what
    // was read.
    const Borrado r =
        BorraParcela(datos_, *prompter_, parcelas_->solicitud(), Values::asInteger(v(ColPag::AltMod)) != 0,
                     int(Values::asInteger(v(ColPag::ImpresoOriginal))),
                     int(Values::asInteger(v(ColPag::ParcelaOriginal))), QDate::currentDate(), &leida_);
    if (r == Borrado::Rechazada) return;
    if (r == Borrado::NoEncontrada) {
        // Nothing was deleted, so the row stays; only the insertion state and the change mark are
        // cleared.
        parcelas_->insertando = false;
        EstadoBotones(2);
        EstadoBotones(0);
        return;
    }
    // Must run while recintos_ still holds the enclosures of the deleted parcel; the reload at the
    // end replaces them.
    recintos_->DevuelveSuperficies();
    // Removing the row makes the grid move to another one. cambios_ may still be true here, and
    // without this guard CambiaFila would ask about changes to a parcel that no longer exists.
    cargando_ = true;
    editorPAC_->removeRow(f);
    cargando_ = false;
    parcelas_->insertando = false;
    cambios_ = false;
    Renumera();
    MuestraNumero(true);
    EstadoBotones(2);
    EstadoBotones(0);
    CargaRecintos(false, false);
}

// Saves the current parcel: finish open cells, check the row, hand parcel and enclosures to
// GuardarParcela, write the stored references back, then renumber if pending and reload. A false
// return leaves the edit open with its changes, so the user can correct and save again.
bool frmDeclaracionSuperficies::Guardar()
{
    // A cell still being edited (the toolbar takes no focus) counts as typed before the save.
    if (!jgrPC->commitEdit() || !jgrPAC->commitEdit()) return false;
    if (!Funciones::ValidarControles()) return false;
    // On the new-row line the index equals rowCount(), so min brings it back to the last row: with
    // 5 parcels, index 5 becomes 4. No rows, or no current row, gives a negative f and no save.
    const int f = editorPAC_->rowCount() > 0 ? std::min(filaParcela(), editorPAC_->rowCount() - 1) : -1;
    if (f < 0) return false;
    // Set only around the commit, so that the row rules know they are run by a save and not by the
    // user leaving the row.
    parcelas_->guardando = true;
    const bool aceptada = editorPAC_->commitRow(f);
    parcelas_->guardando = false;
    // A refused parcel: the user goes on at the cell the message named.
    const auto vuelve = [&](DataGrid* grid, int fila, int columna) {
        // A negative column means that the refusal named none: the cursor then stays in the grid's
        // current column, or goes to column 0 if there is none.
        grid->focusCell(fila, columna >= 0 ? columna : std::max(0, grid->view()->currentIndex().column()));
    };
    if (!aceptada) {
        vuelve(jgrPAC, f, editorPAC_->lastRefusal() ? editorPAC_->lastRefusal()->column : -1);
        return false;
    }
    DeclaracionVentana d;
    d.cifNif = LetCifNif;
    d.solicitud = LetSolicitud;
    d.parcela = parcelas_->Parcela(f);
    d.recintos = recintos_->Recintos();
    d.insertando = parcelas_->insertando;
    d.editado = parcelas_->declaracionModificada;
    d.leida = &leida_;
    const auto& w = camposSigpac;
    // Taken from the label texts with Spanish number rules; a text that is no number counts as 0.
    d.parcela.supAdmNar = SpanishText::toNumber(w.value(QStringLiteral("txtSupAdmNar"))->text()).value_or(0);
    d.parcela.supAdmLim = SpanishText::toNumber(w.value(QStringLiteral("txtSupAdmLim"))->text()).value_or(0);
    d.parcela.supAdmMan = SpanishText::toNumber(w.value(QStringLiteral("txtSupAdmMan"))->text()).value_or(0);
    d.parcela.supAdmPom = SpanishText::toNumber(w.value(QStringLiteral("txtSupAdmPom"))->text()).value_or(0);
    VentanasDeclaracion ventanas(datos_, *prompter_, this);
    const ResultadoGuardar r = GuardarParcela(datos_, *prompter_, ventanas, d);
    if (!r.guardado) {
        // An empty foco means that the save stopped without a cell to point at, so the cursor is
        // left where it is.
        if (r.foco.isEmpty()) return false;
        // foco is a column key. It is sought in the parcels' grid first and, failing that, in the
        // enclosures' one, where r.recinto picks the row, or the current row when it is negative.
        if (const int c = jgrPAC->columnIndex(r.foco); c >= 0)
            vuelve(jgrPAC, f, c);
        else
            vuelve(jgrPC, r.recinto >= 0 ? r.recinto : std::max(0, jgrPC->currentRow()), jgrPC->columnIndex(r.foco));
        return false;
    }
    guardado_ = true;
    parcelas_->declaracionModificada = false;
    const bool renumerar = parcelas_->renumerarPendiente;
    // The row takes its stored references.
    editorPAC_->setValue(f, ColPag::Impreso, d.parcela.impreso);
    editorPAC_->setValue(f, ColPag::NumPA, d.parcela.numero);
    editorPAC_->setValue(f, ColPag::ImpresoOriginal, d.parcela.impresoOriginal);
    // From here on the row counts as stored: QuitaNueva removes only rows whose ParcelaOriginal is
    // empty, and Borrar searches by these original references.
    editorPAC_->setValue(f, ColPag::ParcelaOriginal, d.parcela.parcelaOriginal);
    parcelas_->insertando = false;
    lineaNueva(false);
    EstadoBotones(2);
    EstadoBotones(0);
    if (renumerar) Renumera();
    MuestraNumero(false);
    // Rows may have been set again or renumbered above, so the row, the undo copy and the
    // enclosures are taken anew; a later undo then returns to the saved values.
    fila_ = filaParcela();
    GuardaCopiaFila();
    CargaRecintos(false, false);
    // Has to come after EstadoBotones(0), which enables the lower grid whenever there are rows.
    if (d.parcela.impreso > 3) jgrPC->setEnabled(false);
    return true;
}

// The one way out of the window, used by the tool and by the title bar's close button. A No to the
// question, or a refusal from OcultarFormulario, leaves the window open.
void frmDeclaracionSuperficies::Salir()
{
    if (cambios_) {
        if (!Funciones::ConfirmaSalirSinGuardar(*prompter_)) return;
        cambios_ = false;
        parcelas_->declaracionModificada = false;
        if (parcelas_->insertando)
            QuitaNueva();
        else
            RestauraFila();
    }
    // OcultarFormulario takes a progress object by reference, so this empty one stands in when the
    // caller supplied none, and it must live until the call ends.
    NullProgress sinProgreso;
    if (!OcultarFormulario(datos_, *prompter_, progreso ? *progreso : sinProgreso, objectName(), LetCifNif,
                           LetSolicitud, guardado_))
        return;
    // Cleared only once the closing was accepted; after a refusal the next attempt still knows
    // that something was saved.
    guardado_ = false;
    Funciones::GuardaPosicionFormulario(this);
    done(QDialog::Accepted);
}

void frmDeclaracionSuperficies::closeEvent(QCloseEvent* event)
{
    // The close is always refused, so that it cannot get past Salir's questions; if they are
    // passed, Salir ends the dialog itself with done().
    event->ignore();
    Salir();
}

void frmDeclaracionSuperficies::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Index 1 is the citrus page, in the order the tabs were added in construye. Both settings are
    // renewed at every showing because the window is reused, and the second needs the application
    // that Prepara has read.
    tabSigpac->setTabEnabled(1, false);
    tools_[QStringLiteral("ID_Alegaciones")]->setEnabled(parcelas_->solicitud().modificacion);
}

// QDialog would take Esc as a rejection and hide the window without Salir's questions, and Enter
// as a press of the default button.
void frmDeclaracionSuperficies::keyPressEvent(QKeyEvent* event)
{
    // Esc and Enter do not close the window.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(event);
}

// Works in two stages: when a line edit appears inside a viewport this filter is installed on it
// too, and from then on its keys arrive here. It also handles the Delete key of the two views.
bool frmDeclaracionSuperficies::eventFilter(QObject* watched, QEvent* event)
{
    // The cell editors: "." types the decimal comma.
    if (event->type() == QEvent::ChildPolished &&
        (watched == jgrPAC->view()->viewport() || watched == jgrPC->view()->viewport()))
        if (auto* editor = qobject_cast<QLineEdit*>(static_cast<QChildEvent*>(event)->child()))
            editor->installEventFilter(this);
    if (event->type() == QEvent::KeyPress)
        if (auto* editor = qobject_cast<QLineEdit*>(watched);
            editor && static_cast<QKeyEvent*>(event)->text() == QLatin1String(".")) {
            // insert() replaces the selected text, just as typing would, so 12.5 typed in a cell
            // becomes 12,5. Returning true stops the point itself from arriving.
            editor->insert(QStringLiteral(","));
            return true;
        }
    if (event->type() == QEvent::KeyPress && (watched == jgrPC->view() || watched == jgrPAC->view())) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Delete) {
            auto* view = static_cast<QAbstractItemView*>(watched);
            // A cell without an open editor swallows Delete, so the view does nothing with it.
            // With an editor open the key goes on.
            if (!view->indexWidget(view->currentIndex())) return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmDeclaracionSuperficies::LimpiaSigpac()
{
    for (QLabel* l : camposSigpac) l->clear();
    // These four start at 0 and not blank because Guardar reads them back as numbers.
    for (const char* n : {"txtSupAdmNar", "txtSupAdmLim", "txtSupAdmMan", "txtSupAdmPom"})
        camposSigpac.value(QLatin1String(n))->setText(QStringLiteral("0"));
}

// Shows the SIGPAC data of the current enclosure. The labels are emptied first, so every early
// return after that leaves blanks and not the figures of the enclosure shown before.
void frmDeclaracionSuperficies::CargaJgrCDROM()
{
    if (!SetoSIGPAC || cargando_) return;
    LimpiaSigpac();
    const int f = jgrPC->currentRow();
    if (f < 0 || f >= editorPC_->rowCount()) return;
    const auto v = [&](int c) { return editorPC_->value(f, c); };
    Funciones::RecintoSigpac r;
    Error e;
    if (!Funciones::LeeRecintoSigpac(*SetoSIGPAC, Values::asText(v(ColPac::Provincia)),
                                     Values::asText(v(ColPac::CodMun)), int(Values::asInteger(v(ColPac::Poligono))),
                                     Values::asInteger(v(ColPac::Parcela)), int(Values::asInteger(v(ColPac::Recinto))),
                                     r, e)) {
        // A false result without an error just means that no data were found, and the user is not
        // told.
        if (e) prompter_->reportError(e.at(objectName(), QStringLiteral("CargaJgrCDROM")));
        return;
    }
    // A total area of 0 is taken as no data, and the remaining figures are not shown either.
    if (r.supTot == 0) return;
    const auto pon = [&](const char* campo, double valor, const QString& formato = {}) {
        // Zero leaves the label blank. Areas are passed with the two-decimal pattern ha; values
        // without a pattern go through QString::number, so a coefficient of 0.85 shows as 0.85,
        // with a point.
        if (valor != 0)
            camposSigpac.value(QLatin1String(campo))
                ->setText(formato.isEmpty() ? QString::number(valor) : SpanishText::format(valor, formato));
    };
    const QString ha = QStringLiteral("##,##0.00");
    pon("txtSigSupTot", r.supTot, ha);
    pon("fpdSIGSupEle", r.supEle, ha);
    pon("fpdSIGCoeReg", r.coeReg);
    // The name of the use is looked up through datos_, not in the SIGPAC data, and only when there
    // is a code.
    if (!r.codUso.isEmpty()) {
        camposSigpac.value(QStringLiteral("lblCodUso"))->setText(QStringLiteral(" ") + r.codUso);
        camposSigpac.value(QStringLiteral("lblUssNomUso"))
            ->setText(QStringLiteral(" ") + NombreUsoSigpac(datos_, r.codUso));
    }
    pon("txtSIGCAP", r.cap);
    pon("txtSIGAutoev", r.autoev);
    pon("txtSIGNumCas", r.numCas);
    pon("txtSIGNumAlm", r.numAlm);
    pon("txtSIGNumPis", r.numPis);
    pon("txtSIGNumAlg", r.numAlg);
    pon("txtSIGNumAve", r.numAve);
    pon("txtSIGNumNog", r.numNog);
}
