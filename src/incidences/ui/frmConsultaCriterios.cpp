#include "incidences/ui/frmConsultaCriterios.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <iterator>

#include "incidences/entradas_incidencias.h"
#include "incidences/listados_incidencias.h"
#include "incidences/lista_diagnostico.h"
#include "incidences/validaciones.h"
#include "incidences/ui/opciones_diagnostico.h"
#include "shell/db/cclasedatosado.h"
#include "shell/session/entry_points.h"
#include "shell/session/funciones_sesion.h"
#include "shell/text/interaction.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/formularios.h"
#include "shell/ui/herramientas.h"
#include "shell/ui/window_frame.h"
#include "shell/ui/window_prompter.h"

using namespace Incidencias;

namespace {

const QString kVentanaCriterios = QStringLiteral("frmConsultaCriterios");
const Toolbar::Herramienta kHerramientasCriterios[] = {
    {"ID_Deshacer", "&Deshacer", "Deshacer", QStyle::SP_ArrowBack},
    {"ID_Descripciondeincidencias", "&Descripción de incidencias", "Descripción de incidencias",
     QStyle::SP_MessageBoxInformation},
    {"ID_Salir", "&Salir", "", QStyle::SP_DialogCloseButton},
};

// The form column shows the form by name.
QString nombreImpresoCriterios(const QVariant& v)
{
    switch (v.toInt()) {
    case 1: return QStringLiteral("PAC");
    case 3: return QStringLiteral("CAS");
    case 4: return QStringLiteral("FOR2080");
    case 5: return QStringLiteral("FOR1257");
    default: return v.isNull() || v.toInt() == 0 ? QString() : v.toString();
    }
}

// The incidence columns of this window: those of the sheet's list without its two marks.
constexpr int kPrimeraColumnaCriterios = kColDiagNumVal;

// The incidence grid's columns (key, caption), in the order of the incidence queries' columns.
const char* const kColumnasCriterios[][2] = {
    {"fIncNumVal", "Valid. Inicial"}, {"fIncUltVal", "Valid. Última"}, {"fIncValDes", "Valid. Desaparece"},
    {"fIncNumero", "Nº orden"},       {"fIncCifNif", ""},               {"ID_PROV", "NU_IDPROV"},
    {"CD_CRITERIO", "CRITERIO"},      {"FH_VALID", "FH_VALID"},         {"CD_NUMPAC", "CD_NUMPAC"},
    {"NU_IDPARC", "NU_IDPARC"},       {"CD_PROVINCIA", "CD_PROVINCIA"}, {"CD_MUNICIPIO", "CD_MUNICIPIO"},
    {"CD_POLIGONO", "CD_POLIGONO"},   {"CD_PARCELA", "CD_PARCELA"},     {"CD_RECINTO", "CD_RECINTO"},
    {"CD_CULTIVO", "CD_CULTIVO"},     {"CD_SOL_AYUDAS", "CD_SOL_AYUDAS"}, {"NU_SUPDEC", "NU_SUPDEC"},
    {"NU_SUP_1", "SUP_1"},            {"NU_SUP_2", "SUP_2"},            {"NU_SUP_3", "SUP_3"},
    {"CD_SECREG", "SEC_REG"},         {"TX_CVD_2", "SR_1"},             {"NU_CVD_4", "COMARCA"},
    {"TX_CVD_3", "CODIGO_1"},         {"NU_CVD_5", "CODIGO_2"},         {"NU_CVD_7", "TIPO_PROD"},
    {"TX_CVD_4", "RESERVA"},          {"LG_ACEPTADO", "ACEPTADO"},      {"TX_CVD_5", "RESERVA_1"},
    {"FH_CVD_1", "FECHA_1"},          {"FH_CVD_2", "FECHA_2"},          {"TX_CVD_1", "DER_TIPO"},
    {"NU_CVD_6", "CODIGO_3"},
};
static_assert(std::size(kColumnasCriterios) == kNumColumnasDiagnostico - kPrimeraColumnaCriterios);

}  // namespace

frmConsultaCriterios::frmConsultaCriterios(cClaseDatosADO& datos, Prompter* prompter, QWidget* parent)
    : QDialog(parent), datos_(datos)
{
    prompter_ = WindowPrompter::givenOrOwn(prompter, this, propio_);
    abreDescripcion = [this](qint64 incidencia) {
        EntryCall c(datos_, *prompter_);
        c.ventana = this;
        c.propiedades = {{QStringLiteral("Incidencia"), incidencia}};
        EntryPoints::call(kFrmDescripcionesIncidencias, c);
    };

    herramientas_ = Toolbar::crea(this, {kHerramientasCriterios}, [this](const QString& id) { Herramienta(id); },
                                  {.salirEstandar = true});
    tlbLinAyu = Toolbar::creaBarra(this, QStringLiteral("tlbLinAyu"));
    tlbLinAyu->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    herramientas_.value(QStringLiteral("ID_Descripciondeincidencias"))->setIconText(QStringLiteral("Descripción"));
    Toolbar::agrupa(tlbLinAyu, herramientas_, {{"ID_Deshacer"}, {"ID_Descripciondeincidencias"}}, false);

    QVBoxLayout* layout = WindowFrame::begin(this, kVentanaCriterios, QStringLiteral("Consulta código de error"),
                                             QSize(980, 680), nullptr, tlbLinAyu, false);
    QVBoxLayout* cuerpo = WindowFrame::body(layout, QMargins(8, 6, 8, 6));
    lblSolicitante = new QLabel(this);
    lblSolicitante->setObjectName(QStringLiteral("lblSolicitante"));
    QFont negrita = lblSolicitante->font();
    negrita.setBold(true);
    lblSolicitante->setFont(negrita);
    cuerpo->addWidget(lblSolicitante);

    auto* pestanas = new QTabWidget(this);
    auto* pagina = new QWidget(pestanas);
    pestanas->addTab(pagina, QStringLiteral("Alegaciones"));
    cuerpo->addWidget(pestanas, 1);
    auto* l = new QVBoxLayout(pagina);

    auto* arriba = new QHBoxLayout;
    auto opcion = [this](QWidget* marco, QLayout* lo, QRadioButton*& o, const char* nombre, const char* texto) {
        o = new QRadioButton(QString::fromUtf8(texto), marco);
        o->setObjectName(QLatin1String(nombre));
        lo->addWidget(o);
    };
    auto* tipo = new QGroupBox(QStringLiteral("Tipo de incidencias"), pagina);
    auto* lt = new QVBoxLayout(tipo);
    opcion(tipo, lt, optGenerales, "optGenerales", "Generales");
    opcion(tipo, lt, optRecintos, "optRecintos", "Por recintos");
    auto* clase = new QGroupBox(QStringLiteral("Incidencias a mostrar"), pagina);
    auto* lc = new QGridLayout(clase);
    auto* lc1 = new QVBoxLayout;
    auto* lc2 = new QVBoxLayout;
    lc->addLayout(lc1, 0, 0);
    lc->addLayout(lc2, 0, 1);
    opcion(clase, lc1, optTodas, "optTodas", "Todas");
    opcion(clase, lc1, optTratadas, "optTratadas", "Ya tratadas");
    opcion(clase, lc1, optNoTratadas, "optNoTratadas", "No tratadas");
    opcion(clase, lc2, optEfectoPago, "optEfectoPago", "Sólo con efecto sobre pago");
    opcion(clase, lc2, optSinEfectoPago, "optSinEfectoPago", "Sin efecto sobre pago");
    lc2->addStretch(1);
    auto* validacion = new QGroupBox(QStringLiteral("Ult. Validac. del diagnóstico"), pagina);
    auto* lv = new QVBoxLayout(validacion);
    cboNumVal = new QComboBox(validacion);
    cboNumVal->setObjectName(QStringLiteral("cboNumVal"));
    cboNumVal->setMinimumWidth(90);
    lv->addWidget(cboNumVal);
    lv->addStretch(1);
    auto* grupoTipo = new QButtonGroup(this);
    grupoTipo->addButton(optGenerales);
    grupoTipo->addButton(optRecintos);
    auto* grupoClase = new QButtonGroup(this);
    for (QRadioButton* o : {optTodas, optTratadas, optNoTratadas, optEfectoPago, optSinEfectoPago})
        grupoClase->addButton(o);
    arriba->addWidget(tipo);
    arriba->addWidget(clase);
    arriba->addWidget(validacion);
    arriba->addStretch(1);
    l->addLayout(arriba);

    jgrRecintos = new DataGrid(pagina);
    jgrRecintos->setObjectName(QStringLiteral("jgrRecintos"));
    jgrRecintos->setPrompter(prompter_);
    jgrRecintos->setGroupBoxVisible(false);
    QList<GridColumn> cr;
    for (const ColumnaRecinto& c : ColumnasRecintos()) {
        // Every enclosure value is shown here, the form by name.
        cr << GridColumn(QLatin1String(c.clave), QLatin1String(c.columna), 1300, Qt::AlignRight | Qt::AlignVCenter);
    }
    jgrRecintos->setColumns(cr);
    jgrDiagnosticoRecintos = new DataGrid(pagina);
    jgrDiagnosticoRecintos->setObjectName(QStringLiteral("jgrDiagnosticoRecintos"));
    jgrDiagnosticoRecintos->setPrompter(prompter_);
    jgrDiagnosticoRecintos->setGroupBoxVisible(false);
    QList<GridColumn> cd;
    for (int i = 0; i < int(std::size(kColumnasCriterios)); ++i) {
        GridColumn g(QLatin1String(kColumnasCriterios[i][0]), QString::fromUtf8(kColumnasCriterios[i][1]), 1100);
        g.visible = i + kPrimeraColumnaCriterios != kColDiagCifNif;
        if (i + kPrimeraColumnaCriterios == kColDiagCriterio)
            g.helpText = QStringLiteral("Doble clic: descripción de la incidencia");
        cd << g;
    }
    jgrDiagnosticoRecintos->setColumns(cd);
    for (DataGrid* g : {jgrRecintos, jgrDiagnosticoRecintos})
        g->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* partes = new QSplitter(Qt::Vertical, pagina);
    partes->addWidget(jgrRecintos);
    partes->addWidget(jgrDiagnosticoRecintos);
    partes->setStretchFactor(0, 1);
    partes->setStretchFactor(1, 3);
    l->addWidget(partes, 1);

    Funciones::InicializaFormulario(this);
    const std::optional<QStringList> validaciones = ListaValidaciones(datos_, *prompter_);
    if (validaciones) cboNumVal->addItems(*validaciones);
    cboNumVal->setEnabled(cboNumVal->count() > 0);
    Funciones::ConfiguraJanusGridEx(jgrRecintos);
    Funciones::ConfiguraJanusGridEx(jgrDiagnosticoRecintos);

    connect(jgrRecintos, &DataGrid::currentRowChanged, this, [this](int) { CargaDiagnostico(); });
    // The code column's description: the row's incidence code.
    connect(jgrDiagnosticoRecintos, &DataGrid::rowActivated, this, [this](int fila) {
        const QVariant codigo = jgrDiagnosticoRecintos->model()->value(fila, kColDiagCriterio - kPrimeraColumnaCriterios);
        if (!codigo.isNull()) abreDescripcion(codigo.toLongLong());
    });
    for (QRadioButton* o : {optRecintos, optGenerales, optTodas, optTratadas, optNoTratadas, optEfectoPago,
                            optSinEfectoPago})
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on) reacciona();
        });
    connect(cboNumVal, &QComboBox::activated, this, [this](int) {
        CargaRecintos();
        CargaDiagnostico();
    });
}

frmConsultaCriterios::~frmConsultaCriterios() = default;

bool frmConsultaCriterios::event(QEvent* e)
{
    const bool r = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate) Activa();
    return r;
}

void frmConsultaCriterios::Activa()
{
    lblSolicitante->setText(QLatin1Char(' ') + LetCifNif + QLatin1Char(' ') + LetNombreSolicitante +
                            QStringLiteral(" Solicitud: ") + LetSolicitud);
    if (!comprobadoAntes_) {
        comprobadoAntes_ = true;
        yaEraDelUsuario_ = BloqueadoPorUsuario(datos_, LetCifNif);
    }
    if (!Funciones::BloquearSolicitante(datos_, *prompter_, LetCifNif, false)) return;
    bloqueado_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    reacciones_ = true;
    optTodas->setChecked(true);
    if (!optGenerales->isChecked()) optRecintos->setChecked(true);
    if (cboNumVal->count() > 0) cboNumVal->setCurrentIndex(0);
    reacciones_ = false;
    negritas();
    jgrRecintos->setVisible(optRecintos->isChecked());
    CargaRecintos();
    CargaDiagnostico();
    QApplication::restoreOverrideCursor();
}

void frmConsultaCriterios::negritas()
{
    ResaltaElegidas({optRecintos, optGenerales, optTodas, optTratadas, optNoTratadas, optEfectoPago, optSinEfectoPago});
}

void frmConsultaCriterios::reacciona()
{
    if (reacciones_) return;
    negritas();
    jgrRecintos->setVisible(optRecintos->isChecked());
    if (sender() == optRecintos) CargaRecintos();
    CargaDiagnostico();
}

void frmConsultaCriterios::CargaRecintos()
{
    if (reacciones_ || !optRecintos->isChecked()) return;
    Funciones::RowArray filas;
    int n = 0;
    if (Error e = Incidencias::CargaRecintos(datos_, LetCifNif, filas, n)) {
        prompter_->reportError(e.at(kVentanaCriterios, QStringLiteral("CargaRecintos")));
        return;
    }
    recintos_ = filas;
    // The form by name; the enclosure values are read from the rows as loaded.
    Funciones::RowArray vista = filas;
    if (!vista.isEmpty())
        for (QVariant& v : vista[0]) v = nombreImpresoCriterios(v);
    reacciones_ = true;
    jgrRecintos->setRows(vista, n);
    if (n > 0) jgrRecintos->setCurrentRow(0);
    reacciones_ = false;
}

void frmConsultaCriterios::CargaDiagnostico()
{
    if (reacciones_) return;
    PeticionDiagnostico p;
    p.cifNif = LetCifNif;
    LeeOpciones(p, cboNumVal, optGenerales, optTratadas, optNoTratadas, optEfectoPago, optSinEfectoPago);
    Funciones::RowArray filas;
    int n = 0;
    if (p.modo == ModoDiagnostico::Recintos && jgrRecintos->currentRow() < 0) {
        for (int c = 0; c < kNumColumnasDiagnostico; ++c) filas << QVariantList();
    } else {
        if (p.modo == ModoDiagnostico::Recintos) p.recinto = RecintoDeFila(recintos_, jgrRecintos->currentRow());
        if (Error e = Incidencias::CargaDiagnostico(datos_, p, filas, n)) {
            prompter_->reportError(e.at(kVentanaCriterios, QStringLiteral("CargaDiagnostico")));
            return;
        }
    }
    const QList<bool> visibles = ColumnasConValor(filas, n);
    filas.erase(filas.begin(), filas.begin() + std::min<qsizetype>(kPrimeraColumnaCriterios, filas.size()));
    jgrDiagnosticoRecintos->setRows(filas, n);
    for (int c = kColDiagIdProv; c < visibles.size(); ++c)
        jgrDiagnosticoRecintos->view()->setColumnHidden(c - kPrimeraColumnaCriterios, !visibles[c]);
}

void frmConsultaCriterios::Herramienta(const QString& id)
{
    if (id == QLatin1String("ID_Salir")) {
        reject();
    } else if (id == QLatin1String("ID_Descripciondeincidencias")) {
        abreDescripcion(1);
    }
    // ID_Deshacer does nothing in a read-only window.
}

void frmConsultaCriterios::done(int r)
{
    Funciones::GuardaPosicionFormulario(this);
    // A lock the window took is given back; one the user held before opening it stays with the user.
    if (bloqueado_ && !yaEraDelUsuario_) (void)Funciones::DesbloquearSolicitante(datos_, LetCifNif);
    bloqueado_ = false;
    QDialog::done(r);
}
