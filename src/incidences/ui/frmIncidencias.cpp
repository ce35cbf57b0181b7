#include "incidences/ui/frmIncidencias.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "applicants/lista_solicitantes.h"
#include "declaration/ui/frmConsultasSigpac.h"
#include "declaration/ui/frmLineaAyuda.h"
#include "incidences/borrar_ficha.h"
#include "incidences/composicion.h"
#include "incidences/edicion_lineas.h"
#include "incidences/entradas_incidencias.h"
#include "incidences/listados_incidencias.h"
#include "incidences/ui/frmDescripcionesIncidencias.h"
#include "shell/session/entry_points.h"
#include "incidences/ui/rejilla_lineas_ficha.h"
#include "incidences/validaciones.h"
#include "incidences/ui/opciones_diagnostico.h"
#include "shell/db/bd_auxiliares.h"
#include "shell/db/busqueda.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/session/sesion.h"
#include "shell/session/funciones_sesion.h"
#include "shell/session/settings.h"
#include "shell/text/interaction.h"
#include "shell/text/funciones_confirmacion.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/spanish_text.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/formularios.h"
#include "shell/ui/frmNotas.h"
#include "shell/ui/frmQuikFind.h"
#include "shell/ui/herramientas.h"
#include "shell/ui/navegacion_filas.h"
#include "shell/ui/tool_states.h"
#include "shell/ui/window_frame.h"
#include "shell/ui/window_prompter.h"

using namespace Incidencias;

namespace {

const Toolbar::Herramienta kHerramientasFichas[] = {
    {"ID_Atras", "Atras", "Atrás", QStyle::SP_ArrowBack},
    {"ID_Borrar", "&Borrar", "Anular", QStyle::SP_TrashIcon},
    {"ID_Buscar", "&Buscar ...", "Buscar", QStyle::SP_FileDialogContentsView},
    {"ID_MenuImprimir", "&Imprimir", "", QStyle::SP_FileDialogDetailedView},
    {"ID_ImprimirBorrador", "Imprimir &borrador", "", QStyle::SP_FileDialogDetailedView},
    {"ID_ImprimirDefinitivo", "&Imprimir definitivo", "Imprimir", QStyle::SP_FileDialogDetailedView},
    {"ID_Notas", "&Notas", "Notas sobre este solicitante", QStyle::SP_FileDialogInfoView},
    {"ID_Descripciondeincidencias", "&Descripcion de incidencias", "Descripción de incidencias",
     QStyle::SP_MessageBoxInformation},
    {"ID_ConsultasdeIncidencias", "&Consultas de Incidencias", "Consultas de Incidencias", QStyle::SP_FileDialogListView},
    {"ID_Fichasporestado", "&Fichas por estado", "", QStyle::SP_FileDialogStart},
    {"ID_ConsultaSIGPAC", "ConsultaSIGPAC", "", QStyle::SP_DriveCDIcon},
};

// The tools of the sheet list, enabled on General and Detalles only.
constexpr const char* kHerramientasNavegacionFicha[] = {"ID_Buscar", "ID_Fila_Anterior", "ID_Fila_Siguiente", "ID_Actualizar"};

// The sheet list as the grid shows it: the hidden columns last, so that the group rows, which show their caption in
// the first column, are read.
constexpr int kOrdenLista[kNumColumnasFichas] = {kColFicNumero,  kColFicEstado,      kColFicFecMod, kColFicFecImp,
                                                kColFicFecRem,  kColFicNumRem,      kColFicNumVal, kColFicCifNif,
                                                kColFicSolicitante, kColFicNombre, kColFicTotFic};
int columnaVista(int columna)
{
    for (int i = 0; i < kNumColumnasFichas; ++i)
        if (kOrdenLista[i] == columna) return i;
    return -1;
}

// The diagnostic list's columns from ID_PROV on are hidden when empty in every row.
constexpr int kPrimeraColumnaOcultable = kColDiagIdProv;

QList<GridColumn> columnasDiagnosticoRejilla()
{
    QList<GridColumn> l;
    for (const ColumnaDiagnostico& c : ColumnasDiagnostico()) {
        GridColumn g(QLatin1String(c.clave), QString::fromUtf8(c.titulo), 1100);
        if (l.size() <= kColTratada) {
            g.checkBox = true;
            g.editable = l.isEmpty();
            g.widthTwips = 1000;
        }
        if (l.size() == kColSolucionar) g.helpText = QStringLiteral("Marque la incidencia que desea resolver");
        g.visible = l.size() != kColDiagCifNif;
        l << g;
    }
    return l;
}

}  // namespace

frmIncidencias::frmIncidencias(cClaseDatosADO& datos, Prompter* prompter, QWidget* parent)
    : QDialog(parent), datos_(datos)
{
    prompter_ = WindowPrompter::givenOrOwn(prompter, this, propio_);
    QApplication::setOverrideCursor(Qt::WaitCursor);

    herramientas_ = Toolbar::crea(this, {Toolbar::kHerramientasEdicion, Toolbar::kHerramientasFilas, kHerramientasFichas},
                                  [this](const QString& id) { Herramienta(id); });
    Toolbar::atajosEdicion(herramientas_);
    Funciones::MenusFilas(this, herramientas_);
    creaMenus();
    tlbIncidencias = Toolbar::creaBarra(this, QStringLiteral("tlbIncidencias"), QStringLiteral("Herramientas"));
    Toolbar::agrupa(tlbIncidencias, herramientas_,
                    {{"ID_Atras"},
                     {"ID_Guardar_Cerrar"},
                     {"ID_Deshacer"},
                     {"ID_Insertarnuevo", "ID_Borrar"},
                     {"ID_MenuImprimir", "ID_Buscar"},
                     {"ID_Fila_Anterior", "ID_Fila_Siguiente"},
                     {"ID_Actualizar"},
                     {"ID_Notas"},
                     {"ID_Descripciondeincidencias", "ID_ConsultasdeIncidencias", "ID_Fichasporestado",
                      "ID_ConsultaSIGPAC"}},
                    false);
    for (const char* id : {"ID_Guardar_Cerrar", "ID_Deshacer", "ID_Borrar", "ID_MenuImprimir"})
        herramientas_.value(QLatin1String(id))->setEnabled(false);

    QVBoxLayout* layout = WindowFrame::begin(this, kVentanaFichas, kTituloFichas, QSize(1000, 700), mnuIncidencias,
                                             tlbIncidencias, false);
    QVBoxLayout* cuerpo = WindowFrame::body(layout, QMargins(6, 4, 6, 4));
    vstIncidencias = new QTabWidget(this);
    vstIncidencias->setObjectName(QStringLiteral("vstIncidencias"));
    vstIncidencias->addTab(paginaGeneral(), TitulosPestanas().at(kFichaGeneral));
    vstIncidencias->addTab(paginaDetalles(), TitulosPestanas().at(kFichaDetalles));
    vstIncidencias->addTab(paginaDiagnostico(), TitulosPestanas().at(kFichaDiagnostico));
    vstIncidencias->addTab(paginaLineas(jgrActual, jgrPropuesta, RejillaFicha::Actual),
                           TitulosPestanas().at(kFichaSuperficies));
    RejillaLineasFicha* ninguna = nullptr;
    vstIncidencias->addTab(paginaLineas(jgrGanaderia, ninguna, RejillaFicha::Ganaderia),
                           TitulosPestanas().at(kFichaGanaderia));
    vstIncidencias->addTab(paginaLineas(jgrOtros, ninguna, RejillaFicha::Otros), TitulosPestanas().at(kFichaOtros));
    vstIncidencias->addTab(paginaLineas(jgrCasActual, jgrCasPropuesto, RejillaFicha::CasActual),
                           TitulosPestanas().at(kFichaCascara));
    cuerpo->addWidget(vstIncidencias, 1);
    lblMensajes = WindowFrame::helpLine(this, layout, 1, 6);
    stbIncidencias = WindowFrame::statusBar(this, layout, QStringLiteral("stbIncidencias"));

    // Value lists.
    ListaValores productos, tipos;
    if (Error e = ListaProductos(datos_, productos)) error(e, QStringLiteral("Load"));
    if (Error e = ListaTiposAnimal(datos_, tipos)) error(e, QStringLiteral("Load"));
    for (RejillaLineasFicha* r : {jgrPropuesta, jgrCasPropuesto}) {
        r->ponLista(QStringLiteral("SecReg"), ListaSecanoRegadio());
        r->ponLista(QStringLiteral("Cultivo"), productos);
    }
    jgrPropuesta->ponLista(QStringLiteral("TipDer"), ListaTiposDerecho());
    jgrGanaderia->ponLista(QStringLiteral("Linea"), ListaLineasGanaderas());
    jgrGanaderia->ponLista(QStringLiteral("fFigTipo"), tipos);
    reglasPropuestas(jgrPropuesta);
    reglasPropuestas(jgrCasPropuesto);
    reglasLineas(jgrGanaderia);
    reglasLineas(jgrOtros);
    jgrIncidencias->view()->installEventFilter(this);
    for (QWidget* w : {static_cast<QWidget*>(txtFicFecReg), static_cast<QWidget*>(txtFicAlega),
                       static_cast<QWidget*>(txtFicDocAdj)})
        w->installEventFilter(this);
    connect(jgrIncidencias, &DataGrid::rowActivated, this, [this](int) {
        if (vstIncidencias->isTabEnabled(kFichaDetalles)) vstIncidencias->setCurrentIndex(kFichaDetalles);
    });
    Funciones::RellenaCombo(cboNumVal, ListaValidaciones(datos_, *prompter_), kTodas, true);

    Funciones::InicializaFormulario(this);
    Funciones::MuestraUsuarioBarraEstado(stbIncidencias);
    CargaSolicitantes();
    for (DataGrid* g : {jgrIncidencias, jgrRecintos, jgrDiagnosticoRecintos}) Funciones::ConfiguraJanusGridEx(g);
    for (RejillaLineasFicha* r : {jgrActual, jgrPropuesta, jgrGanaderia, jgrOtros, jgrCasActual, jgrCasPropuesto})
        Funciones::ConfiguraJanusGridEx(r->grid);
    // Grouped by applicant ("Nombre"), sheets in number order.
    jgrIncidencias->model()->setGroupCaption([](const QVariant& v) { return TextoGrupoFicha(v.toString()); });
    jgrIncidencias->model()->setGroups({{columnaVista(kColFicNombre), Qt::AscendingOrder}});
    jgrIncidencias->model()->setSortKeys({{columnaVista(kColFicNumero), Qt::AscendingOrder}});
    jgrIncidencias->refresh();
    if (jgrIncidencias->rowCount() > 0) jgrIncidencias->setCurrentRow(jgrIncidencias->model()->dataRow(jgrIncidencias->model()->firstDataIndex()));
    filaLista(jgrIncidencias->currentRow());

    // The help line follows the pointer over the columns of every grid.
    for (DataGrid* g : findChildren<DataGrid*>()) g->setColumnHelpOnHover(true);
    setWhatsThis(QString::number(TemaAyudaFicha(kFichaGeneral, 0)));
    connect(vstIncidencias, &QTabWidget::currentChanged, this, &frmIncidencias::cambioPestana);
    connect(jgrIncidencias, &DataGrid::currentRowChanged, this, &frmIncidencias::filaLista);
    EstadoBotones(kModoNormal);
    QApplication::restoreOverrideCursor();
}

frmIncidencias::~frmIncidencias() = default;

// ---- Pages

QWidget* frmIncidencias::paginaGeneral()
{
    auto* p = new QWidget(this);
    auto* l = new QVBoxLayout(p);
    auto* arriba = new QHBoxLayout;
    auto campo = [&](const char* nombre, const char* etiqueta, int ancho) {
        auto* e = new QLineEdit(p);
        e->setObjectName(QLatin1String(nombre));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        if (ancho) e->setMaximumWidth(ancho);
        arriba->addWidget(new QLabel(QString::fromUtf8(etiqueta), p));
        arriba->addWidget(e, ancho ? 0 : 1);
        return e;
    };
    txtSolicitante = campo("txtSolicitante", "Solicitante:", 0);
    txtFicFichas = campo("txtFicFichas", "Nº fichas:", 60);
    txtFicNumero = campo("txtFicNumero", "Nº ficha:", 60);
    l->addLayout(arriba);
    jgrIncidencias = new DataGrid(p);
    jgrIncidencias->setObjectName(QStringLiteral("jgrIncidencias"));
    jgrIncidencias->setPrompter(prompter_);
    QList<GridColumn> columnas;
    for (int i : kOrdenLista) {
        const ColumnaListaFichas& c = ColumnasListaFichas().at(i);
        GridColumn g(QLatin1String(c.clave), QString::fromUtf8(c.titulo), c.ancho);
        g.visible = c.visible;
        if (i == kColFicNumRem) g.format = QStringLiteral("####");
        columnas << g;
    }
    jgrIncidencias->setColumns(columnas);
    // The group captions line up the CIF/NIF: a fixed-width font.
    jgrIncidencias->view()->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    jgrIncidencias->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    l->addWidget(jgrIncidencias, 1);
    return p;
}

QWidget* frmIncidencias::paginaDetalles()
{
    auto* p = new QWidget(this);
    auto* l = new QGridLayout(p);
    lblSolicitante = new QLabel(p);
    lblSolicitante->setObjectName(QStringLiteral("lblSolicitante"));
    lblSolicitante->setFrameShape(QFrame::StyledPanel);
    l->addWidget(lblSolicitante, 0, 0, 1, 2);
    txtFicAlega = new QPlainTextEdit(p);
    txtFicAlega->setObjectName(QStringLiteral("txtFicAlega"));
    txtFicAlega->setTabChangesFocus(true);
    txtFicDocAdj = new QPlainTextEdit(p);
    txtFicDocAdj->setObjectName(QStringLiteral("txtFicDocAdj"));
    txtFicDocAdj->setTabChangesFocus(true);
    txtFicFecReg = new QLineEdit(p);
    txtFicFecReg->setObjectName(QStringLiteral("txtFicFecReg"));
    txtFicFecReg->setMaxLength(10);
    txtFicFecReg->setMaximumWidth(110);
    auto etiqueta = [&](const QString& texto, QWidget* buddy, int fila) {
        auto* e = new QLabel(texto, p);
        e->setBuddy(buddy);
        l->addWidget(e, fila, 0, Qt::AlignTop);
        l->addWidget(buddy, fila, 1);
    };
    etiqueta(QStringLiteral("&Alegaciones:"), txtFicAlega, 1);
    etiqueta(QStringLiteral("&Documentación adjunta:"), txtFicDocAdj, 2);
    etiqueta(QStringLiteral("&Fecha de registro:"), txtFicFecReg, 3);
    l->setRowStretch(1, 1);
    l->setRowStretch(2, 1);
    connect(txtFicAlega, &QPlainTextEdit::textChanged, this, [this] { if (!reacciones_) MarcaCambios(); });
    connect(txtFicDocAdj, &QPlainTextEdit::textChanged, this, [this] { if (!reacciones_) MarcaCambios(); });
    connect(txtFicFecReg, &QLineEdit::textEdited, this, [this] {
        fechaCambiada_ = true;
        MarcaCambios();
    });
    return p;
}

QWidget* frmIncidencias::paginaDiagnostico()
{
    auto* p = new QWidget(this);
    auto* l = new QVBoxLayout(p);
    auto* arriba = new QHBoxLayout;
    auto* tipo = new QGroupBox(QStringLiteral("Tipo de incidencias"), p);
    auto* tl = new QHBoxLayout(tipo);
    optRecintos = new QRadioButton(QStringLiteral("Por &recintos"), tipo);
    optRecintos->setObjectName(QStringLiteral("optRecintos"));
    optGenerales = new QRadioButton(QStringLiteral("&Generales"), tipo);
    optGenerales->setObjectName(QStringLiteral("optGenerales"));
    tl->addWidget(optRecintos);
    tl->addWidget(optGenerales);
    arriba->addWidget(tipo);
    auto* filtro = new QGroupBox(p);
    auto* fl = new QHBoxLayout(filtro);
    auto* filtros = new QButtonGroup(this);
    auto opcion = [&](QRadioButton*& o, const char* nombre, const char* texto) {
        o = new QRadioButton(QString::fromUtf8(texto), filtro);
        o->setObjectName(QLatin1String(nombre));
        filtros->addButton(o);
        fl->addWidget(o);
    };
    opcion(optTodas, "optTodas", "&Todas");
    opcion(optTratadas, "optTratadas", "&Ya tratadas");
    opcion(optNoTratadas, "optNoTratadas", "&No tratadas");
    opcion(optEfectoPago, "optEfectoPago", "Sólo con &efecto sobre pago");
    opcion(optSinEfectoPago, "optSinEfectoPago", "Sin e&fecto sobre pago");
    arriba->addWidget(filtro, 1);
    auto* val = new QLabel(QStringLiteral("&Validación:"), p);
    cboNumVal = new QComboBox(p);
    cboNumVal->setObjectName(QStringLiteral("cboNumVal"));
    cboNumVal->setMinimumWidth(90);
    val->setBuddy(cboNumVal);
    arriba->addWidget(val);
    arriba->addWidget(cboNumVal);
    l->addLayout(arriba);

    jgrRecintos = new DataGrid(p);
    jgrRecintos->setObjectName(QStringLiteral("jgrRecintos"));
    jgrRecintos->setPrompter(prompter_);
    jgrRecintos->setGroupBoxVisible(false);
    QList<GridColumn> cr;
    for (const ColumnaRecinto& c : ColumnasRecintos()) {
        GridColumn g(QLatin1String(c.clave), QLatin1String(c.clave), 1000, Qt::AlignRight | Qt::AlignVCenter);
        g.visible = c.visible;
        cr << g;
    }
    jgrRecintos->setColumns(cr);
    jgrDiagnosticoRecintos = new DataGrid(p);
    jgrDiagnosticoRecintos->setObjectName(QStringLiteral("jgrDiagnosticoRecintos"));
    jgrDiagnosticoRecintos->setPrompter(prompter_);
    jgrDiagnosticoRecintos->setGroupBoxVisible(false);
    jgrDiagnosticoRecintos->setColumns(columnasDiagnosticoRejilla());
    for (DataGrid* g : {jgrRecintos, jgrDiagnosticoRecintos})
        g->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* partes = new QSplitter(Qt::Vertical, p);
    partes->addWidget(jgrRecintos);
    partes->addWidget(jgrDiagnosticoRecintos);
    partes->setStretchFactor(0, 1);
    partes->setStretchFactor(1, 3);
    l->addWidget(partes, 1);

    reacciones_ = true;
    optRecintos->setChecked(true);
    optTodas->setChecked(true);
    reacciones_ = false;
    negritas();
    // The box is never changed by the user: the rules place the incidence and the save or delete marks it.
    jgrDiagnosticoRecintos->model()->setCheckHook([this](int fila, int columna, bool) {
        if (columna == kColSolucionar) SolucionarIncidencia(fila);
        return false;
    });
    connect(jgrDiagnosticoRecintos, &DataGrid::rowActivated, this, &frmIncidencias::IrALinea);
    connect(jgrRecintos, &DataGrid::currentRowChanged, this, [this](int) { CargaDiagnostico(); });
    for (QRadioButton* o : {optRecintos, optGenerales, optTodas, optTratadas, optNoTratadas, optEfectoPago,
                            optSinEfectoPago})
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on) reacciona();
        });
    connect(cboNumVal, &QComboBox::activated, this, [this](int) {
        CargaRecintos();
        CargaDiagnostico();
    });
    return p;
}

QWidget* frmIncidencias::paginaLineas(RejillaLineasFicha*& actual, RejillaLineasFicha*& propuesta, RejillaFicha tipo)
{
    auto* p = new QWidget(this);
    auto* l = new QVBoxLayout(p);
    actual = new RejillaLineasFicha(tipo, *prompter_, p);
    connect(actual, &RejillaLineasFicha::cambiado, this, &frmIncidencias::MarcaCambios);
    if (!TienePropuestas(tipo)) {
        l->addWidget(actual, 1);
        if (tipo == RejillaFicha::Ganaderia)
            connect(actual->grid, &DataGrid::currentRowChanged, this, [this](int) { EdicionGanaderia(); });
        return p;
    }
    auto* partes = new QSplitter(Qt::Vertical, p);
    partes->addWidget(actual);
    propuesta = new RejillaLineasFicha(RejillaPropuestas(tipo), *prompter_, p);
    partes->addWidget(propuesta);
    l->addWidget(partes, 1);
    connect(propuesta, &RejillaLineasFicha::cambiado, this, &frmIncidencias::MarcaCambios);
    RejillaLineasFicha* a = actual;
    RejillaLineasFicha* pr = propuesta;
    connect(actual, &RejillaLineasFicha::filaCambiada, this,
            [this, a, pr](int fila, int anterior) { filaActualCambiada(a, pr, fila, anterior); });
    return p;
}

void frmIncidencias::filaActualCambiada(RejillaLineasFicha* actual, RejillaLineasFicha* propuesta, int fila,
                                        int anterior)
{
    if (reacciones_ || cambiandoFila_ || fila == anterior || fila < 0 || fila >= actual->filas()) return;
    cambiandoFila_ = true;
    const bool descartar = cambios_ && Funciones::ConfirmaSalirSinGuardar(*prompter_);
    const CambioFilaActual r = DecideCambioFilaActual(cambios_, descartar, ficha_.nuevo, propuesta->filas());
    if (r.limpia) ficha_.nuevo = false;
    if (r.quitaActual && anterior >= 0 && anterior < actual->filas()) {
        actual->quita(anterior);
        actual->irAFila(anterior < fila ? fila - 1 : fila);
    }
    if (r.vuelve) actual->irAFila(anterior);
    if (r.cargaPropuestas) {
        const int f = actual->filaActual();
        cargaPropuestas(propuesta, actual->valor(f, QStringLiteral("fIncNumVal")),
                        actual->valor(f, QStringLiteral("fIncNumero")));
        EstadoBotones(kModoLimpio);
        EstadoBotones(kModoNormal);
    }
    cambiandoFila_ = false;
}

// ---- The list

void frmIncidencias::CargaSolicitantes()
{
    Funciones::RowArray filas;
    int n = 0;
    if (Error e = Incidencias::CargaSolicitantes(datos_, filas, n)) {
        error(e, QStringLiteral("CargaSolicitantes"));
        return;
    }
    lista_ = filas;
    filasLista_ = n;
    // The state is shown by its name.
    Funciones::RowArray vista(kNumColumnasFichas);
    for (int r = 0; r < n; ++r) {
        const QVariantList v = filaVista(r);
        for (int c = 0; c < kNumColumnasFichas; ++c) vista[c] << v[c];
    }
    jgrIncidencias->setRows(vista, n);
    Funciones::MuestraMensajeBarraEstado(stbIncidencias, TextoSolicitantes(n));
}

QVariant frmIncidencias::valorLista(int columna) const
{
    const int f = jgrIncidencias->currentRow();
    return f < 0 ? QVariant() : lista_.value(columna).value(f);
}

QString frmIncidencias::cifNifFila() const { return valorLista(kColFicCifNif).toString(); }

int frmIncidencias::filaDeFicha(const QString& cifNif, int numero) const
{
    for (int r = 0; r < filasLista_; ++r) {
        if (lista_[kColFicCifNif][r].toString() != cifNif) continue;
        const QVariant n = lista_[kColFicNumero][r];
        if (numero == 0 ? !EsNumeroFicha(n) : n.toInt() == numero) return r;
    }
    return -1;
}

void frmIncidencias::filaLista(int fila)
{
    const bool ficha = fila >= 0 && EsNumeroFicha(lista_.value(kColFicNumero).value(fila));
    txtSolicitante->setText(fila < 0 ? QString() : lista_[kColFicSolicitante].value(fila).toString());
    txtFicFichas->setText(fila < 0 ? QString() : QString::number(lista_[kColFicTotFic].value(fila).toInt()));
    txtFicNumero->setText(ficha ? lista_[kColFicNumero].value(fila).toString() : QString());
    for (int t = kFichaDetalles; t < kNumPestanasFicha; ++t) vstIncidencias->setTabEnabled(t, ficha);
    if (vstIncidencias->currentIndex() == kFichaGeneral && !ficha_.nuevo) EstadoBotones(kModoNormal);
}

QVariantList frmIncidencias::filaVista(int fila) const
{
    QVariantList v;
    for (int i : kOrdenLista) {
        QVariant x = lista_.value(i).value(fila);
        if (i == kColFicEstado && !x.isNull() && !x.toString().isEmpty())
            for (const auto& [codigo, nombre] : EstadosFicha())
                if (x.toInt() == codigo.toInt()) x = nombre;
        v << x;
    }
    return v;
}

void frmIncidencias::RefrescaIncidencias(bool nueva, bool borrada, bool modificada)
{
    const bool antes = propio_cambio_;
    propio_cambio_ = true;
    if (!nueva && !borrada && !modificada) {
        const QString cif = cifNifFila();
        const int numero = valorLista(kColFicNumero).toInt();
        CargaSolicitantes();
        Funciones::ConfiguraJanusGridEx(jgrIncidencias);
        jgrIncidencias->model()->setGroups({{columnaVista(kColFicNombre), Qt::AscendingOrder}});
        jgrIncidencias->model()->setSortKeys({{columnaVista(kColFicNumero), Qt::AscendingOrder}});
        jgrIncidencias->refresh();
        const int fila = filaDeFicha(cif, numero);
        if (fila >= 0) jgrIncidencias->setCurrentRow(fila);
        propio_cambio_ = antes;
        filaLista(jgrIncidencias->currentRow());
        return;
    }
    int fila = jgrIncidencias->currentRow();
    if (fila < 0) {
        propio_cambio_ = antes;
        return;
    }
    const QString cif = lista_[kColFicCifNif][fila].toString();
    const int n = txtFicFichas->text().toInt();  // the applicant's sheets before the change
    if (nueva && lista_[kColFicTotFic][fila].toInt() != 0 && n != 0) {
        // Another sheet of the applicant: a row of its own.
        for (int c = 0; c < kNumColumnasFichas; ++c) lista_[c].append(c <= kColFicNombre ? lista_[c][fila] : QVariant());
        fila = filasLista_++;
        jgrIncidencias->model()->appendRow(filaVista(fila));
    }
    if (borrada) {
        if (n < 2) {
            // The applicant stays in the list without sheets.
            const QVariantList vacias = ColumnasSinFicha();
            for (int c = kColFicNumero; c <= kColFicNumVal; ++c) lista_[c][fila] = vacias.value(c - kColFicNumero);
            lista_[kColFicTotFic][fila] = 0;
            jgrIncidencias->model()->updateRow(fila, filaVista(fila));
            jgrIncidencias->setCurrentRow(fila);
        } else {
            // The previous row when there is no next one of the same applicant.
            const QModelIndex siguiente = jgrIncidencias->view()->indexBelow(jgrIncidencias->model()->indexOfDataRow(fila));
            const int otra = jgrIncidencias->model()->dataRow(siguiente);
            const bool mismo = otra >= 0 && lista_[kColFicCifNif][otra].toString() == cif;
            const QModelIndex anterior = jgrIncidencias->view()->indexAbove(jgrIncidencias->model()->indexOfDataRow(fila));
            const int previa = jgrIncidencias->model()->dataRow(anterior);
            int destino = mismo ? otra : previa;
            for (QVariantList& c : lista_) c.removeAt(fila);
            --filasLista_;
            jgrIncidencias->model()->removeDataRow(fila);
            if (destino > fila) --destino;
            if (destino >= 0) jgrIncidencias->setCurrentRow(destino);
        }
    }
    if (nueva || modificada) {
        Error e;
        const QVariantList columnas = ColumnasFicha(datos_, cif, ficha_.numero, e);
        if (e) error(e, QStringLiteral("RefrescaIncidencias"));
        for (int c = 0; c < columnas.size(); ++c) lista_[kColFicNumero + c][fila] = columnas[c];
        jgrIncidencias->model()->updateRow(fila, filaVista(fila));
        jgrIncidencias->setCurrentRow(fila);
    }
    if (nueva || (borrada && n > 1)) {
        const int total = nueva ? n + 1 : n - 1;
        const int actual = jgrIncidencias->currentRow();
        for (int r = 0; r < filasLista_; ++r) {
            if (lista_[kColFicCifNif][r].toString() != cif) continue;
            lista_[kColFicTotFic][r] = total;
            jgrIncidencias->model()->updateRow(r, filaVista(r));
        }
        jgrIncidencias->setCurrentRow(actual);
    }
    propio_cambio_ = antes;
    filaLista(jgrIncidencias->currentRow());
}

// ---- Loading a sheet

bool frmIncidencias::CargaDatos()
{
    const QString cif = cifNifFila();
    if (cif.isEmpty()) return false;
    if (!Funciones::BloquearSolicitante(datos_, *prompter_, cif, false)) return false;
    ficha_.cifNif = cif;
    nombre_ = valorLista(kColFicSolicitante).toString();
    if (ficha_.nuevo) {
        ficha_.numero = 0;
        LimpiaDetalles();
    } else {
        ficha_.numero = valorLista(kColFicNumero).toInt();
        CabeceraFicha c;
        bool existe = false;
        if (Error e = LeeFicha(datos_, cif, ficha_.numero, c, existe)) {
            error(e, QStringLiteral("CargaDatos"));
            Funciones::DesbloquearSolicitante(datos_, cif);
            return false;
        }
        if (!existe) {
            prompter_->message(kFichaNoExiste, Icon::Warning);
            Funciones::DesbloquearSolicitante(datos_, cif);
            return false;
        }
        ficha_.sello = c.sello;
        validacionFicha_ = valorLista(kColFicNumVal);
        reacciones_ = true;
        txtFicAlega->setPlainText(c.alegaciones);
        txtFicDocAdj->setPlainText(c.documentos);
        txtFicFecReg->setText(c.fechaRegistro.isNull()
                                  ? QString()
                                  : SpanishText::date(QDate::fromString(c.fechaRegistro.toString().left(10), Qt::ISODate)));
        txtFicFecReg->setReadOnly(c.estado != 3);
        optTodas->setChecked(true);
        optRecintos->setChecked(true);
        cboNumVal->setCurrentIndex(0);
        reacciones_ = false;
        negritas();
        jgrRecintos->show();
        CargaRecintos();
        CargaDiagnostico();
        cargaTodasLineas();
        lblSolicitante->setText(TextoSolicitanteFicha(cif, nombre_, ficha_.numero));
        EstadoBotones(kModoLimpio);
        EstadoBotones(kModoNormal);
        Solicitantes::sCifNifActual = cif;
    }
    cambios_ = false;
    fechaCambiada_ = false;
    return true;
}

void frmIncidencias::cargaTodasLineas()
{
    CargaActual();
    CargaGanaderia();
    EdicionGanaderia();
    CargaOtros();
    CargaCasActual();
}

void frmIncidencias::cargaLineas(RejillaLineasFicha* r)
{
    QList<FilaLinea> filas;
    if (Error e = CargaLineas(datos_, r->tipo(), ficha_.cifNif, ficha_.numero, filas)) {
        error(e, QStringLiteral("CargaDatos"));
        return;
    }
    reacciones_ = true;
    r->carga(filas);
    reacciones_ = false;
}

void frmIncidencias::CargaActual()
{
    cargaLineas(jgrActual);
    const int f = jgrActual->filaActual();
    CargaPropuesta(jgrActual->valor(f, QStringLiteral("fIncNumVal")), jgrActual->valor(f, QStringLiteral("fIncNumero")));
}

void frmIncidencias::CargaCasActual()
{
    cargaLineas(jgrCasActual);
    const int f = jgrCasActual->filaActual();
    CargaCasPropuesto(jgrCasActual->valor(f, QStringLiteral("fIncNumVal")),
                      jgrCasActual->valor(f, QStringLiteral("fIncNumero")));
}

void frmIncidencias::CargaPropuesta(const QVariant& numVal, const QVariant& numDia)
{
    cargaPropuestas(jgrPropuesta, numVal, numDia);
}

void frmIncidencias::CargaCasPropuesto(const QVariant& numVal, const QVariant& numDia)
{
    cargaPropuestas(jgrCasPropuesto, numVal, numDia);
}

void frmIncidencias::cargaPropuestas(RejillaLineasFicha* rejilla, const QVariant& numVal, const QVariant& numDia)
{
    QList<FilaLinea> filas;
    if (Error e = CargaLineas(datos_, rejilla->tipo(), ficha_.cifNif, ficha_.numero, filas,
                              Funciones::NuloACero(numVal), Funciones::NuloACero(numDia))) {
        error(e, QStringLiteral("CargaDatos"));
        return;
    }
    rejilla->carga(filas);
    rejilla->salvaFila();
}

void frmIncidencias::CargaGanaderia()
{
    cargaLineas(jgrGanaderia);
    jgrGanaderia->salvaFila();
}

void frmIncidencias::CargaOtros()
{
    cargaLineas(jgrOtros);
    jgrOtros->salvaFila();
}

void frmIncidencias::EdicionGanaderia()
{
    const int f = jgrGanaderia->filaActual();
    const bool explotacion = f < 0 || jgrGanaderia->valor(f, QStringLiteral("Crotal")).toString().isEmpty();
    for (const char* k : {"fFigNumOrd", "fFigCrotal", "fFigTramo", "fFigTipo"})
        jgrGanaderia->editable(QLatin1String(k), !explotacion);
    jgrGanaderia->editable(QStringLiteral("fFigCodExp"), explotacion);
}

bool frmIncidencias::CargaVariedades(const QString& producto)
{
    // The list is read again only for another crop; the row's mark and the columns follow it every time.
    if (producto != productoVariedades_) {
        productoVariedades_ = producto;
        ListaValores variedades;
        if (Error e = ListaVariedades(datos_, producto, variedades)) {
            error(e, QStringLiteral("CargaVariedades"));
            productoVariedades_.clear();
            return false;
        }
        jgrPropuesta->ponLista(QStringLiteral("Variedad"), variedades);
        variedadLista_ = variedades.size() > 1;
    }
    const int f = jgrPropuesta->filaActual();
    if (f >= 0 && jgrPropuesta->valor(f, QStringLiteral("Tiene variedad")).toInt() != (variedadLista_ ? 1 : 0))
        jgrPropuesta->ponValor(f, QStringLiteral("Tiene variedad"), variedadLista_ ? 1 : 0);
    jgrPropuesta->editable(QStringLiteral("CodVar"), variedadLista_);
    jgrPropuesta->editable(QStringLiteral("Variedad"), variedadLista_);
    return variedadLista_;
}

// ---- The diagnostic tab

void frmIncidencias::negritas()
{
    ResaltaElegidas({optRecintos, optGenerales, optTodas, optTratadas, optNoTratadas, optEfectoPago, optSinEfectoPago});
}

void frmIncidencias::reacciona()
{
    if (reacciones_) return;
    negritas();
    jgrRecintos->setVisible(optRecintos->isChecked());
    if (sender() == optRecintos) CargaRecintos();
    CargaDiagnostico();
}

void frmIncidencias::CargaRecintos()
{
    if (reacciones_ || !optRecintos->isChecked()) return;
    Funciones::RowArray filas;
    int n = 0;
    if (Error e = Incidencias::CargaRecintos(datos_, ficha_.cifNif, filas, n)) {
        error(e, QStringLiteral("CargaRecintos"));
        return;
    }
    recintos_ = filas;
    filasRecintos_ = n;
    const bool antes = reacciones_;
    reacciones_ = true;
    jgrRecintos->setRows(filas, n);
    if (n > 0 && jgrRecintos->currentRow() < 0) jgrRecintos->setCurrentRow(0);
    reacciones_ = antes;
}

void frmIncidencias::CargaDiagnostico()
{
    if (reacciones_) return;
    PeticionDiagnostico p;
    p.cifNif = ficha_.cifNif;
    p.numFic = ficha_.numero;
    LeeOpciones(p, cboNumVal, optGenerales, optTratadas, optNoTratadas, optEfectoPago, optSinEfectoPago);
    if (p.modo == ModoDiagnostico::Recintos) p.recinto = RecintoDeFila(recintos_, jgrRecintos->currentRow());
    Funciones::RowArray filas;
    int n = 0;
    if (p.modo == ModoDiagnostico::Recintos && jgrRecintos->currentRow() < 0) {
        // No enclosure chosen: nothing to list.
        for (int c = 0; c < kNumColumnasDiagnostico; ++c) filas << QVariantList();
    } else if (Error e = Incidencias::CargaDiagnostico(datos_, p, filas, n)) {
        error(e, QStringLiteral("CargaDiagnostico"));
        return;
    }
    diagnostico_ = filas;
    filasDiagnostico_ = n;
    jgrDiagnosticoRecintos->setRows(filas, n);
    const QList<bool> visibles = ColumnasConValor(filas, n);
    for (int c = kPrimeraColumnaOcultable; c < visibles.size(); ++c)
        jgrDiagnosticoRecintos->view()->setColumnHidden(c, !visibles[c]);
}

RejillaLineasFicha* frmIncidencias::rejillaDe(RejillaFicha tipo) const
{
    switch (tipo) {
    case RejillaFicha::Actual: return jgrActual;
    case RejillaFicha::Propuesta: return jgrPropuesta;
    case RejillaFicha::CasActual: return jgrCasActual;
    case RejillaFicha::CasPropuesto: return jgrCasPropuesto;
    case RejillaFicha::Ganaderia: return jgrGanaderia;
    case RejillaFicha::Otros: return jgrOtros;
    }
    return nullptr;
}

void frmIncidencias::SolucionarIncidencia(int fila)
{
    if (fila < 0 || fila >= filasDiagnostico_) return;
    IncidenciaMarcada m;
    m.cifNif = ficha_.cifNif;
    m.numVal = diagnostico_[kColDiagNumVal][fila].toLongLong();
    m.numDia = diagnostico_[kColDiagNumero][fila].toLongLong();
    m.codigo = diagnostico_[kColDiagCriterio][fila].toLongLong();
    m.solucionar = diagnostico_[kColSolucionar][fila].toInt() != 0;
    m.tratada = diagnostico_[kColTratada][fila].toInt() != 0;
    const Composicion r = Incidencias::SolucionarIncidencia(datos_, *prompter_, m, ficha_.numero, [&](RejillaFicha t) {
        return rejillaDe(t)->buscaIncidencia(m.numVal, m.numDia);
    });
    if (r.pestana == 0) return;
    RejillaLineasFicha* rejilla = rejillaDe(RejillaDePestana(r.pestana));
    propio_cambio_ = true;
    vstIncidencias->setCurrentIndex(r.pestana);
    propio_cambio_ = false;
    if (!r.nueva) {
        rejilla->irAFila(r.lineaExistente, true);
        return;
    }
    reacciones_ = true;
    rejilla->agrega(r.linea);
    reacciones_ = false;
    if (r.pestana == kFichaSuperficies) {
        jgrPropuesta->carga({});
        NuevaPropuesta();
    } else if (r.pestana == kFichaCascara) {
        jgrCasPropuesto->carga({});
        NuevaPropuestaCas();
    }
    MarcaCambios();
    ficha_.nuevo = true;
}

void frmIncidencias::IrALinea(int fila)
{
    if (fila < 0 || fila >= filasDiagnostico_ || diagnostico_[kColSolucionar][fila].toInt() == 0) return;
    const QVariant numVal = diagnostico_[kColDiagNumVal][fila], numDia = diagnostico_[kColDiagNumero][fila];
    const std::pair<RejillaLineasFicha*, int> orden[] = {{jgrCasActual, kFichaCascara},
                                                         {jgrOtros, kFichaOtros},
                                                         {jgrGanaderia, kFichaGanaderia},
                                                         {jgrActual, kFichaSuperficies}};
    for (const auto& [rejilla, pestana] : orden) {
        if (rejilla->filas() == 0) continue;
        const int f = rejilla->buscaIncidencia(numVal, numDia);
        if (f < 0) continue;
        propio_cambio_ = true;
        vstIncidencias->setCurrentIndex(pestana);
        propio_cambio_ = false;
        rejilla->irAFila(f, true);
        return;
    }
}

void frmIncidencias::NuevaPropuesta()
{
    const int f = jgrActual->filaActual();
    if (f < 0) return;
    reacciones_ = true;
    jgrPropuesta->agrega(Incidencias::NuevaPropuesta(RejillaFicha::Actual, jgrActual->fila(f)));
    reacciones_ = false;
}

void frmIncidencias::NuevaPropuestaCas()
{
    const int f = jgrCasActual->filaActual();
    if (f < 0) return;
    reacciones_ = true;
    jgrCasPropuesto->agrega(Incidencias::NuevaPropuesta(RejillaFicha::CasActual, jgrCasActual->fila(f)));
    reacciones_ = false;
}

// ---- Tabs, tools and navigation

void frmIncidencias::cambioPestana(int pestana)
{
    const int anterior = pestana_;
    pestana_ = pestana;
    setWhatsThis(QString::number(TemaAyudaFicha(pestana, whatsThis().toInt())));
    if (propio_cambio_) {
        EstadoBotones(cambios_ ? kModoCambios : kModoNormal);
        return;
    }
    if (anterior == kFichaGeneral && pestana != kFichaGeneral) {
        if (!CargaDatos()) {
            propio_cambio_ = true;
            vstIncidencias->setCurrentIndex(kFichaGeneral);
            propio_cambio_ = false;
            pestana_ = kFichaGeneral;
        }
    } else if (pestana == kFichaGeneral && anterior != kFichaGeneral) {
        if (cambios_ && !Funciones::ConfirmaSalirSinGuardar(*prompter_)) {
            propio_cambio_ = true;
            vstIncidencias->setCurrentIndex(anterior);
            propio_cambio_ = false;
            pestana_ = anterior;
            return;
        }
        Funciones::DesbloquearSolicitante(datos_, ficha_.cifNif);
        const bool nueva = ficha_.nuevo && ficha_.numero == 0;
        ficha_ = FichaEnCurso();
        cambios_ = false;
        fechaCambiada_ = false;
        if (nueva) filaLista(jgrIncidencias->currentRow());
    } else if (cambios_ && ficha_.nuevo && ficha_.numero != 0) {
        // A seeded line left unsaved for another tab is dropped.
        if (!Funciones::ConfirmaSalirSinGuardar(*prompter_)) {
            propio_cambio_ = true;
            vstIncidencias->setCurrentIndex(anterior);
            propio_cambio_ = false;
            pestana_ = anterior;
            return;
        }
        ficha_.nuevo = false;
        cambios_ = false;
        cargaTodasLineas();
    }
    const QString texto = pestana == kFichaGeneral   ? TextoSolicitantes(filasLista_)
                          : pestana == kFichaDetalles ? QString()
                                                        : lblSolicitante->text();
    Funciones::MuestraMensajeBarraEstado(stbIncidencias, texto);
    EstadoBotones(cambios_ ? kModoCambios : kModoNormal);
}

void frmIncidencias::EstadoBotones(int modo)
{
    if (modo == kModoCambios) cambios_ = true;
    if (modo == kModoLimpio) {
        cambios_ = false;
        fechaCambiada_ = false;
    }
    ContextoBotones c;
    c.pestana = vstIncidencias->currentIndex();
    c.nuevo = ficha_.nuevo;
    c.filaFicha = EsNumeroFicha(valorLista(kColFicNumero));
    c.totalFichas = valorLista(kColFicTotFic).toInt();
    c.propuestas = jgrPropuesta->filas();
    c.casPropuestas = jgrCasPropuesto->filas();
    c.ganaderia = jgrGanaderia->filas();
    c.otros = jgrOtros->filas();
    tlbIncidencias->setUpdatesEnabled(false);
    Toolbar::apply(herramientas_, Incidencias::EstadoBotones(modo, c));
    for (const char* id : {"ID_Guardar_Nuevo", "ID_Imprimir"})
        if (QAction* a = herramientas_.value(QLatin1String(id))) a->setVisible(false);
    for (const char* id : kHerramientasNavegacionFicha)
        if (QAction* a = herramientas_.value(QLatin1String(id))) a->setEnabled(c.pestana <= kFichaDetalles);
    tlbIncidencias->setUpdatesEnabled(true);
}

void frmIncidencias::MarcaCambios()
{
    if (!cambios_) EstadoBotones(kModoCambios);
}

void frmIncidencias::LimpiaDetalles()
{
    reacciones_ = true;
    txtFicAlega->clear();
    txtFicDocAdj->clear();
    txtFicFecReg->clear();
    reacciones_ = false;
    optTodas->setChecked(true);
    optRecintos->setChecked(true);
}

void frmIncidencias::Navegar(const QString& id, const QString& cifNifAnterior)
{
    if (cambios_) {
        if (!Funciones::ConfirmaSalirSinGuardar(*prompter_)) return;
        cambios_ = false;
        fechaCambiada_ = false;
    }
    const int antes = jgrIncidencias->currentRow();
    if (!Funciones::MueveFilaGrid(jgrIncidencias, id) || jgrIncidencias->currentRow() == antes) return;
    if (vstIncidencias->currentIndex() == kFichaGeneral) return;
    Funciones::DesbloquearSolicitante(datos_, cifNifAnterior);
    ficha_.nuevo = false;
    // An applicant without sheets has nothing to open: the list again.
    if (!EsNumeroFicha(valorLista(kColFicNumero)) || !CargaDatos()) vstIncidencias->setCurrentIndex(kFichaGeneral);
}

void frmIncidencias::Herramienta(const QString& id)
{
    if (id == QLatin1String("ID_Salir") || id == QLatin1String("ID_Atras")) {
        reject();
    } else if (id == QLatin1String("ID_Guardar_Cerrar")) {
        Guardar();
    } else if (id == QLatin1String("ID_Deshacer")) {
        Deshacer();
    } else if (id == QLatin1String("ID_Borrar")) {
        Borrar();
    } else if (id == QLatin1String("ID_Buscar")) {
        Buscar();
    } else if (id == QLatin1String("ID_Actualizar")) {
        if (cambios_ && !Funciones::ConfirmaSalirSinGuardar(*prompter_)) return;
        RefrescaIncidencias(false, false, false);
    } else if (id == QLatin1String("ID_Notas")) {
        Notas();
    } else if (id == QLatin1String("ID_Descripciondeincidencias")) {
        DescripcionIncidencia();
    } else if (id == QLatin1String("ID_ConsultaSIGPAC")) {
        ConsultaSigpac();
    } else if (id == QLatin1String("ID_Insertarnuevo")) {
        if (cambios_ && !Funciones::ConfirmaSalirSinGuardar(*prompter_)) return;
        const int t = vstIncidencias->currentIndex();
        if (t == kFichaSuperficies || t == kFichaCascara) {
            if (t == kFichaSuperficies) NuevaPropuesta(); else NuevaPropuestaCas();
            ficha_.nuevo = true;
            MarcaCambios();
            return;
        }
        if (t > kFichaDetalles) return;
        // On an applicant's group row: the first row under it.
        const QModelIndex grupo = jgrIncidencias->view()->currentIndex().siblingAtColumn(0);
        if (jgrIncidencias->currentRow() < 0 && grupo.isValid() && jgrIncidencias->model()->isGroupRow(grupo) &&
            jgrIncidencias->model()->rowCount(grupo) > 0) {
            jgrIncidencias->view()->expand(grupo);
            jgrIncidencias->setCurrentRow(jgrIncidencias->model()->dataRow(jgrIncidencias->model()->index(0, 0, grupo)));
        }
        const QString cif = cifNifFila();
        bool hay = false;
        QString provincia;
        QVariant validacion;
        if (Error e = DatosNuevaFicha(datos_, cif, Settings::provinciasRegion(), hay, provincia, validacion)) {
            error(e, QStringLiteral("CargaDatos"));
            return;
        }
        if (!hay) {
            prompter_->message(kSinIncidencias, Icon::Warning);
            return;
        }
        if (t == kFichaDetalles) Funciones::DesbloquearSolicitante(datos_, ficha_.cifNif);
        ficha_ = FichaEnCurso();
        ficha_.nuevo = true;
        ficha_.provinciaNueva = provincia;
        ficha_.validacionNueva = validacion;
        if (!CargaDatos()) {
            ficha_ = FichaEnCurso();
            return;
        }
        lblSolicitante->setText(TextoSolicitanteFicha(cif, nombre_, 0));
        vstIncidencias->setTabEnabled(kFichaDetalles, true);
        propio_cambio_ = true;
        vstIncidencias->setCurrentIndex(kFichaDetalles);
        propio_cambio_ = false;
        for (int p = kFichaDiagnostico; p < kNumPestanasFicha; ++p) vstIncidencias->setTabEnabled(p, false);
        txtFicAlega->setFocus();
        EstadoBotones(kModoLimpio);
        EstadoBotones(kModoNormal);
    } else if (Funciones::EsNavegacion(id)) {
        Navegar(id, cifNifFila());
    } else if (id == QLatin1String("ID_ConsultasdeIncidencias") || id == QLatin1String("ID_Fichasporestado")) {
        EntryCall c(datos_, *prompter_);
        c.ventana = this;
        EntryPoints::call(id == QLatin1String("ID_Fichasporestado") ? kVentanaEstadoFichas : kFrmConsultaIncidencias, c);
    } else if (id == QLatin1String("ID_ImprimirBorrador") || id == QLatin1String("ID_ImprimirDefinitivo")) {
        ImprimeFicha(id == QLatin1String("ID_ImprimirBorrador"));
    }
}

bool frmIncidencias::Guardar()
{
    const int t = vstIncidencias->currentIndex();
    if (!ficha_.nuevo && fechaCambiada_) {
        GuardaFechaRegistro(datos_, *prompter_, ficha_, txtFicFecReg->text());
        fechaCambiada_ = false;
        EstadoBotones(kModoLimpio);
        EstadoBotones(kModoNormal);
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Cursor {
        ~Cursor() { QApplication::restoreOverrideCursor(); }
    } cursor;
    ResultadoGuardar r = ResultadoGuardar::Guardado;
    if (t == kFichaDetalles) {
        const bool nueva = ficha_.nuevo;
        r = GuardaDetalles(datos_, *prompter_, ficha_, txtFicAlega->toPlainText(), txtFicDocAdj->toPlainText());
        if (r != ResultadoGuardar::Guardado) return false;
        RefrescaIncidencias(nueva, false, !nueva);
        if (nueva) {
            lblSolicitante->setText(TextoSolicitanteFicha(ficha_.cifNif, nombre_, ficha_.numero));
            for (int p = kFichaDiagnostico; p < kNumPestanasFicha; ++p) vstIncidencias->setTabEnabled(p, true);
            validacionFicha_ = ficha_.validacionNueva;
            CargaRecintos();
            CargaDiagnostico();
            cargaTodasLineas();
        }
    } else if (t == kFichaSuperficies || t == kFichaCascara) {
        RejillaLineasFicha* a = t == kFichaSuperficies ? jgrActual : jgrCasActual;
        RejillaLineasFicha* p = t == kFichaSuperficies ? jgrPropuesta : jgrCasPropuesto;
        p->grid->commitEdit();
        const int fa = a->filaActual(), fp = p->filaActual();
        if (fa < 0 || fp < 0) return true;
        FilaLinea propuesta = p->fila(fp);
        r = GuardaSuperficie(datos_, *prompter_, ficha_, a->tipo(), a->fila(fa), propuesta);
        if (r != ResultadoGuardar::Guardado) return false;
        p->ponFila(fp, propuesta);
        p->salvaFila();
        CargaDiagnostico();
        RefrescaIncidencias(false, false, true);
    } else if (t == kFichaGanaderia || t == kFichaOtros) {
        RejillaLineasFicha* g = t == kFichaGanaderia ? jgrGanaderia : jgrOtros;
        g->grid->commitEdit();
        const int f = g->filaActual();
        if (f < 0) return true;
        r = GuardaLinea(datos_, *prompter_, ficha_, g->tipo(), g->fila(f));
        if (r != ResultadoGuardar::Guardado) return false;
        g->salvaFila();
        CargaDiagnostico();
        RefrescaIncidencias(false, false, true);
    }
    Solicitantes::sCifNifActual = ficha_.cifNif;
    ficha_.nuevo = false;
    EstadoBotones(kModoLimpio);
    EstadoBotones(kModoNormal);
    return true;
}

// ---- Menus and commands

void frmIncidencias::creaMenus()
{
    auto h = [this](const char* id) { return herramientas_.value(QLatin1String(id)); };
    auto* imprimir = new QMenu(QStringLiteral("&Imprimir"), this);
    imprimir->setObjectName(QStringLiteral("ID_MenuImprimir"));
    imprimir->addAction(h("ID_ImprimirBorrador"));
    imprimir->addAction(h("ID_ImprimirDefinitivo"));
    h("ID_MenuImprimir")->setMenu(imprimir);

    mnuIncidencias = new QMenuBar(this);
    mnuIncidencias->setObjectName(QStringLiteral("mnuIncidencias"));
    auto menu = [this](const char* id, const char* texto) {
        QMenu* m = mnuIncidencias->addMenu(QString::fromUtf8(texto));
        m->setObjectName(QLatin1String(id));
        return m;
    };
    QMenu* archivo = menu("ID_Archivo", "&Archivo");
    archivo->addAction(h("ID_Guardar_Cerrar"));
    archivo->addSeparator();
    archivo->addAction(h("ID_MenuImprimir"));
    archivo->addSeparator();
    archivo->addAction(h("ID_Salir"));
    QMenu* edicion = menu("ID_Edicion", "&Edición");
    edicion->addAction(h("ID_Deshacer"));
    edicion->addSeparator();
    edicion->addAction(h("ID_Buscar"));
    QMenu* registros = menu("ID_Registros", "&Registros");
    QMenu* ir = registros->addMenu(QStringLiteral("&Ir a"));
    ir->setObjectName(QStringLiteral("ID_Ira"));
    for (const char* id : {"ID_Primerregistro", "ID_Anterior", "ID_Siguiente", "ID_Ultimo"}) ir->addAction(h(id));
    registros->addSeparator();
    registros->addAction(h("ID_Insertarnuevo"));
    registros->addAction(h("ID_Borrar"));
    registros->addSeparator();
    registros->addAction(h("ID_Actualizar"));
    QMenu* varios = menu("ID_Varios", "&Varios");
    for (const char* id : {"ID_Notas", "ID_Descripciondeincidencias", "ID_ConsultasdeIncidencias", "ID_Fichasporestado"})
        varios->addAction(h(id));
}

void frmIncidencias::Deshacer()
{
    if (cambios_ && !Funciones::ConfirmaSalirSinGuardar(*prompter_)) return;
    const int t = vstIncidencias->currentIndex();
    if (ficha_.nuevo) {
        if (t == kFichaDetalles) {
            LimpiaDetalles();
        } else if (t >= kFichaSuperficies) {
            ficha_.nuevo = false;
            cambios_ = false;
            if (t == kFichaSuperficies) CargaActual();
            else if (t == kFichaCascara) CargaCasActual();
            else if (RejillaLineasFicha* g = t == kFichaGanaderia ? jgrGanaderia : jgrOtros) g->quita(g->filaActual());
        }
    } else if (t == kFichaDetalles) {
        CargaDatos();
    } else if (t == kFichaSuperficies) {
        jgrPropuesta->cargaFila();
    } else if (t == kFichaGanaderia) {
        jgrGanaderia->cargaFila();
    } else if (t == kFichaOtros) {
        jgrOtros->cargaFila();
    } else if (t == kFichaCascara) {
        jgrCasPropuesto->cargaFila();
    }
    EstadoBotones(kModoLimpio);
    EstadoBotones(kModoNormal);
}

void frmIncidencias::Borrar()
{
    const int t = vstIncidencias->currentIndex();
    if (t == kFichaDiagnostico) return;
    if (t <= kFichaDetalles) borraFicha();
    else borraLinea(t);
    EstadoBotones(kModoLimpio);
    EstadoBotones(kModoNormal);
}

void frmIncidencias::borraFicha()
{
    const QString cif = cifNifFila();
    const int numero = valorLista(kColFicNumero).toInt();
    if (cif.isEmpty() || numero == 0) return;
    bool existe = false;
    if (Error e = ExisteFicha(datos_, cif, numero, existe)) return error(e, QStringLiteral("toolclick"));
    if (!existe) return prompter_->message(kFichaBorradaPorOtro, Icon::Warning);
    if (prompter_->ask(kPreguntaBorrarFicha, Buttons::YesNo, Answer::No, Icon::Question) != Answer::Yes) return;
    if (!CargaDatos()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool borrada = false;
    const Error e = BorraFicha(datos_, cif, numero, borrada);
    QApplication::restoreOverrideCursor();
    if (e) return error(e, QStringLiteral("toolclick"));
    if (!borrada) return prompter_->message(kFichaBorradaPorOtro, Icon::Warning);
    // Back on the list the applicant is released (the load above locked him on General too).
    if (vstIncidencias->currentIndex() != kFichaGeneral) {
        vstIncidencias->setCurrentIndex(kFichaGeneral);
    } else {
        Funciones::DesbloquearSolicitante(datos_, cif);
        ficha_ = FichaEnCurso();
    }
    RefrescaIncidencias(false, true, false);
    Solicitantes::sCifNifActual.clear();
    Funciones::MuestraMensajeBarraEstado(stbIncidencias, QString::number(filasLista_) + QStringLiteral(" Fichas"));
}

int frmIncidencias::filaDiagnosticoDe(const QVariant& numVal, const QVariant& numDia) const
{
    for (int r = 0; r < filasDiagnostico_; ++r)
        if (diagnostico_[kColDiagNumVal][r].toLongLong() == numVal.toLongLong() &&
            diagnostico_[kColDiagNumero][r].toLongLong() == numDia.toLongLong())
            return r;
    return -1;
}

void frmIncidencias::borraLinea(int t)
{
    if (FichaCerrada(valorLista(kColFicEstado))) return prompter_->message(kFichaCerrada, Icon::Information);
    RejillaLineasFicha* actual = rejillaDe(RejillaDePestana(t));
    const bool propuestas = TienePropuestas(actual->tipo());
    RejillaLineasFicha* linea = propuestas ? rejillaDe(RejillaPropuestas(actual->tipo())) : actual;
    const int fa = actual->filaActual(), fl = linea->filaActual();
    if (fa < 0 || fl < 0) return;
    if (prompter_->ask(kPreguntaBorrarCorreccion, Buttons::YesNo, Answer::No, Icon::Question) != Answer::Yes) return;
    LineaABorrar l;
    l.rejilla = linea->tipo();
    l.cifNif = ficha_.cifNif;
    l.numero = ficha_.numero;
    l.numVal = Funciones::NuloACero(actual->valor(fa, QStringLiteral("fIncNumVal")));
    l.numDia = Funciones::NuloACero(actual->valor(fa, QStringLiteral("fIncNumero")));
    if (propuestas) l.orden = Funciones::NuloACero(linea->valor(fl, QStringLiteral("Orden")));
    const int fd = filaDiagnosticoDe(l.numVal, l.numDia);
    l.enLista = fd >= 0;
    l.ultima = linea->filas() == 1;
    const int dc = jgrDiagnosticoRecintos->currentRow();
    l.validacionLista = dc >= 0 && dc < filasDiagnostico_ ? diagnostico_[kColDiagNumVal][dc] : QVariant();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LineaBorrada r;
    const Error e = BorraLineaFicha(datos_, l, r);
    QApplication::restoreOverrideCursor();
    if (e) return error(e, QStringLiteral("toolclick"));
    if (!r.quitaLinea) return;
    reacciones_ = true;
    linea->quita(fl);
    if (r.quitaActual) actual->quita(fa);
    reacciones_ = false;
    if (propuestas && r.quitaActual) {
        // The proposals of the incidence that is current now.
        const int f = actual->filaActual();
        cargaPropuestas(linea, actual->valor(f, QStringLiteral("fIncNumVal")), actual->valor(f, QStringLiteral("fIncNumero")));
    }
    if (propuestas ? r.quitaActual : r.quitaLinea) {
        diagnostico_[kColSolucionar][fd] = 0;
        jgrDiagnosticoRecintos->model()->setValue(fd, kColSolucionar, 0);
    }
    linea->salvaFila();
}

void frmIncidencias::Buscar()
{
    if (cambios_) {
        if (!Funciones::ConfirmaSalirSinGuardar(*prompter_)) return;
        EstadoBotones(kModoLimpio);
    }
    frmQuikFind::Busca(this, kBusquedaSolicitantesFichas, datos_, prompter_);
    Funciones::MuestraMensajeBarraEstado(stbIncidencias, QString());
    if (!Funciones::HayResultadoBusqueda()) return;
    const QString cif = Funciones::oResultadoBusqueda().value(QStringLiteral("CIF/NIF")).toString();
    int fila = -1;
    for (int r = 0; r < filasLista_ && fila < 0; ++r)
        if (lista_[kColFicCifNif][r].toString() == cif) fila = r;
    if (fila < 0) return;
    const bool general = vstIncidencias->currentIndex() == kFichaGeneral;
    if (!general) Funciones::DesbloquearSolicitante(datos_, ficha_.cifNif);
    jgrIncidencias->setCurrentRow(fila);
    if (general) return;
    ficha_.nuevo = false;
    if (!EsNumeroFicha(valorLista(kColFicNumero)) || !CargaDatos()) vstIncidencias->setCurrentIndex(kFichaGeneral);
}

void frmIncidencias::Notas()
{
    const QString cif = cifNifFila();
    if (cif.isEmpty()) return;
    frmNotas notas(this);
    notas.CifNif = cif;
    notas.oDatos = &datos_;
    notas.prompter = prompter_;
    Error e;
    if (datos_.LeerFila(QStringLiteral("D00SOL"), QStringLiteral("FSOLCIFNIF = ?"), {cif}, e)) {
        auto campo = [&](const char* c) { return datos_.Campo(QStringLiteral("D00SOL"), QLatin1String(c)).toString(); };
        auto derecha = [](QString t) {
            while (t.endsWith(QLatin1Char(' '))) t.chop(1);
            return t;
        };
        notas.nombre = campo("FSOLNOMBRE").trimmed() + QLatin1Char(' ') + derecha(campo("FSOLAPELL1")) +
                       QLatin1Char(' ') + derecha(campo("FSOLAPELL2"));
    } else if (e) {
        return error(e, QStringLiteral("toolclick"));
    }
    if (vstIncidencias->currentIndex() != kFichaGeneral) {
        notas.exec();
        return;
    }
    if (!Funciones::BloquearSolicitante(datos_, *prompter_, cif, false)) return;
    notas.exec();
    Solicitantes::sCifNifActual = cif;
    Funciones::DesbloquearSolicitante(datos_, cif);
}

void frmIncidencias::DescripcionIncidencia()
{
    qint64 codigo = 0;
    const int t = vstIncidencias->currentIndex();
    if (t == kFichaDiagnostico) {
        const int f = jgrDiagnosticoRecintos->currentRow();
        if (f >= 0 && f < filasDiagnostico_) codigo = diagnostico_[kColDiagCriterio][f].toLongLong();
    } else if (t >= kFichaSuperficies) {
        RejillaLineasFicha* g = rejillaDe(RejillaDePestana(t));
        const QString clave = TienePropuestas(g->tipo()) ? QStringLiteral("Codigo") : QStringLiteral("Incidencia");
        codigo = g->valor(g->filaActual(), clave).toLongLong();
    }
    frmDescripcionesIncidencias d(datos_, prompter_, this);
    d.Incidencia = qint16(codigo);
    d.Carga();
    d.exec();
}

void frmIncidencias::ConsultaSigpac()
{
    if (!Funciones::AbreSigpacConsulta(Sesion.sRutaSigpac, *prompter_, sigpac_)) return;
    frmCSigPAC v(sigpac_.get(), datos_, prompter_, this);
    v.exec();
}

// ---- Editing rules of the grids

void frmIncidencias::reglasPropuestas(RejillaLineasFicha* rejilla)
{
    RowEditor* ed = rejilla->editor;
    const RejillaFicha tipo = rejilla->tipo();
    const bool superficie = tipo == RejillaFicha::Propuesta;
    ed->setStartCheck([this, rejilla, tipo, superficie](int fila, int columna) -> std::optional<Refusal> {
        const QString clave = rejilla->editor->columns().at(columna).key;
        lblMensajes->setText(ColumnasLinea(tipo).value(columna).ayuda);
        QString mensaje;
        std::optional<Refusal> no;
        if (!EmpiezaEdicionPropuesta(tipo, rejilla->fila(fila), clave, mensaje))
            no = Refusal{mensaje, Icon::Critical};
        else if (superficie && (clave == QLatin1String("CodVar") || clave == QLatin1String("Variedad")) &&
                 !CargaVariedades(rejilla->valor(fila, QStringLiteral("CodPrd")).toString()))
            no = Refusal{};
        if (no) lblMensajes->clear();
        return no;
    });
    ed->setCellCheck([this, rejilla, tipo](int fila, int columna, const QVariant& valor) -> std::optional<Refusal> {
        if (reacciones_) return std::nullopt;
        ComprobacionPropuesta r;
        if (Error e = CompruebaPropuesta(datos_, prompter_, tipo, rejilla->fila(fila),
                                         rejilla->editor->columns().at(columna).key, valor, r)) {
            error(e, QStringLiteral("BeforeColUpdate"));
            return Refusal{};
        }
        if (r.rechazo) return r.rechazo;
        if (!r.aviso.isEmpty()) prompter_->message(r.aviso, Icon::Critical);
        tomado_ = r.valor;
        return std::nullopt;
    });
    ed->addDerivation(-1, [this, rejilla, tipo](int fila, int columna) {
        if (reacciones_) return;
        const QString clave = rejilla->editor->columns().at(columna).key;
        FilaLinea valores = rejilla->fila(fila);
        if (tomado_.isValid()) PonValorLinea(tipo, valores, clave, tomado_);
        tomado_ = QVariant();
        bool variedades = false;
        if (Error e = DerivaPropuesta(datos_, tipo, ficha_.cifNif, valores, clave, variedades))
            error(e, QStringLiteral("AfterColUpdate"));
        reacciones_ = true;
        rejilla->ponFila(fila, valores);
        reacciones_ = false;
        if (variedades) CargaVariedades(ValorLinea(tipo, valores, QStringLiteral("CodPrd")).toString());
    });
    const int linAyu = ed->columnIndex(QStringLiteral("LinAyu"));
    ed->setHandler(linAyu, [this, rejilla](int fila, int) { return lineaAyuda(rejilla, fila); });
    rejilla->grid->setKeyHook(
        [this, rejilla](QKeyEvent* tecla, QWidget* celda) { return teclaPropuesta(rejilla, tecla, celda); });
    // A refused value keeps the focus in the grid.
    rejilla->grid->setHoldsRefusedCell(true);
    dejaFila(rejilla);
}

bool frmIncidencias::teclaPropuesta(RejillaLineasFicha* rejilla, QKeyEvent* tecla, QWidget* celda)
{
    const QModelIndex en = rejilla->grid->view()->currentIndex();
    const int fila = rejilla->grid->model()->dataRow(en);
    const int columna = en.column();
    const bool editable = fila >= 0 && columna >= 0 && rejilla->editor->canEdit(fila, columna);
    auto* linea = qobject_cast<QLineEdit*>(celda);
    switch (TeclaAbajoPropuesta(tecla->key(), editable, celda != nullptr)) {
    case AccionTecla::Tomada: return true;
    case AccionTecla::Coma:
        // Typed as a comma into the text being edited; on the aid lines it starts their dialog, as any key would.
        // A comma alone in place of a value that is not being edited would only be refused.
        if (linea) linea->insert(QStringLiteral(","));
        else if (!celda && rejilla->editor->columns().at(columna).kind == EditKind::Dialog)
            rejilla->editor->activate(fila, columna);
        return true;
    case AccionTecla::Rejilla: break;
    }
    const QString texto = tecla->text();
    if (!linea || texto.isEmpty() || !texto.at(0).isPrint()) return false;
    QString tecleado;
    for (QChar c : texto) tecleado += TeclaPropuesta(c);
    if (tecleado == texto) return false;
    linea->insert(tecleado);
    return true;
}

std::optional<QVariant> frmIncidencias::lineaAyuda(RejillaLineasFicha* rejilla, int fila)
{
    const QString producto = rejilla->valor(fila, QStringLiteral("CodPrd")).toString();
    if (producto.isEmpty()) {
        prompter_->message(kAntesCultivo, Icon::Critical);
        return std::nullopt;
    }
    const QString variedad = rejilla->valor(fila, QStringLiteral("CodVar")).toString();
    const QString actuales = rejilla->valor(fila, QStringLiteral("LinAyu")).toString();
    QString letras, nombre;
    if (Error e = LetrasLineaAyuda(datos_, producto, variedad, letras, nombre)) {
        error(e, rejilla == jgrPropuesta ? QStringLiteral("jgrPropuesta_InitCustomEdit")
                                         : QStringLiteral("jgrCasPropuesto_InitCustomEdit"));
        return std::nullopt;
    }
    switch (ModoLineaAyuda(letras)) {
    case EdicionLineaAyuda::Nada: return std::nullopt;
    case EdicionLineaAyuda::UnaLetra:
        if (actuales == letras) return std::nullopt;
        return QVariant(letras);
    case EdicionLineaAyuda::Dialogo: break;
    }
    frmLineaAyuda d(datos_, *prompter_, this);
    d.letPrd = producto;
    d.letVar = variedad;
    d.LetLinAyu = letras;
    d.LetLineas = actuales;
    d.LetTexto = nombre;
    d.exec();
    const QString nuevas = d.GetLineas();
    if (nuevas == actuales) return std::nullopt;
    return QVariant(nuevas);
}

void frmIncidencias::reglasLineas(RejillaLineasFicha* rejilla)
{
    RowEditor* ed = rejilla->editor;
    for (int c = 0; c < ed->columnCount(); ++c)
        if (ed->column(c).kind == EditKind::Text) ed->column(c).upperCase = true;
    if (rejilla == jgrGanaderia)
        ed->setCellCheck([this, rejilla](int, int columna, const QVariant& valor) -> std::optional<Refusal> {
            if (reacciones_) return std::nullopt;
            bool aceptado = true;
            if (Error e = CompruebaGanaderia(datos_, *prompter_, rejilla->editor->columns().at(columna).key, valor,
                                             aceptado)) {
                error(e, QStringLiteral("BeforeColUpdate"));
                return Refusal{};
            }
            return aceptado ? std::nullopt : std::optional<Refusal>(Refusal{});
        });
    dejaFila(rejilla);
}

void frmIncidencias::dejaFila(RejillaLineasFicha* rejilla)
{
    // Leaving a changed row asks; Yes puts the row back as it was loaded and keeps it current (a pending new
    // proposal goes instead).
    rejilla->editor->setRowCheck([this, rejilla](int fila) -> std::optional<Refusal> {
        if (!cambios_ || reacciones_) return std::nullopt;
        if (!Funciones::ConfirmaSalirSinGuardar(*prompter_)) return Refusal{};
        const bool nueva = ficha_.nuevo;
        ficha_.nuevo = false;
        reacciones_ = true;
        if (!nueva) rejilla->cargaFila(fila);
        else if (rejilla == jgrPropuesta) rejilla->quita(fila);
        reacciones_ = false;
        EstadoBotones(kModoLimpio);
        EstadoBotones(kModoNormal);
        return nueva ? std::nullopt : std::optional<Refusal>(Refusal{});
    });
    connect(rejilla->grid, &DataGrid::currentRowChanged, this, [this, rejilla](int) {
        if (!cambios_) rejilla->salvaFila();
    });
}

bool frmIncidencias::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == jgrIncidencias->view() && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Delete) {
            Herramienta(QStringLiteral("ID_Borrar"));
            return true;
        }
        if (tecla == Qt::Key_Insert) {
            Herramienta(QStringLiteral("ID_Insertarnuevo"));
            return true;
        }
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && jgrIncidencias->currentRow() >= 0) {
            if (vstIncidencias->isTabEnabled(kFichaDetalles)) vstIncidencias->setCurrentIndex(kFichaDetalles);
            return true;
        }
    }
    if ((objeto == txtFicAlega || objeto == txtFicDocAdj) && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) return true;
    }
    if (objeto == txtFicFecReg && evento->type() == QEvent::FocusOut && !txtFicFecReg->isReadOnly() &&
        !FechaRegistroValida(txtFicFecReg->text())) {
        prompter_->message(kFechaIncorrecta, Icon::Critical);
        QTimer::singleShot(0, txtFicFecReg, [this] { txtFicFecReg->setFocus(); });
    }
    return QDialog::eventFilter(objeto, evento);
}

void frmIncidencias::error(const Error& e, const QString& procedimiento)
{
    Error copia = e;
    prompter_->reportError(copia.at(kVentanaFichas, procedimiento));
}

void frmIncidencias::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (activado_) return;
    activado_ = true;
    const QString cif = Solicitantes::sCifNifActual;
    if (cif.isEmpty()) return;
    for (int r = 0; r < filasLista_; ++r)
        if (lista_[kColFicCifNif][r].toString() == cif) {
            jgrIncidencias->setCurrentRow(r);
            jgrIncidencias->view()->scrollTo(jgrIncidencias->model()->indexOfDataRow(r), QAbstractItemView::PositionAtTop);
            return;
        }
}

void frmIncidencias::reject()
{
    if (cambios_ && !Funciones::ConfirmaSalirSinGuardar(*prompter_)) return;
    Funciones::GuardaPosicionFormulario(this);
    const QString cif = ficha_.cifNif.isEmpty() ? cifNifFila() : ficha_.cifNif;
    if (!cif.isEmpty()) Funciones::DesbloquearSolicitante(datos_, cif);
    QDialog::reject();
}
