#include "remittance/ui/frmRemesarPAC.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "applicants/lista_solicitantes.h"
#include "remittance/ui/frmIncidenciasRemesado.h"
#include "remittance/ui/reloj_remesa.h"
#include "shell/db/busqueda.h"
#include "shell/session/funciones_globales.h"
#include "shell/session/funciones_sesion.h"
#include "shell/session/sesion.h"
#include "shell/session/settings.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/help_texts.h"
#include "shell/text/interaction.h"
#include "shell/ui/campo_ruta.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/formularios.h"
#include "shell/ui/frmNotas.h"
#include "shell/ui/frmQuikFind.h"
#include "shell/ui/herramientas.h"
#include "shell/ui/navegacion_filas.h"
#include "shell/ui/printer_choice_dialog.h"
#include "shell/ui/progress_bar.h"
#include "shell/ui/window_frame.h"
#include "shell/ui/window_prompter.h"

namespace {

const Toolbar::Herramienta kHerramientasRemesar[] = {
    {"ID_Remesar", "&Remesar", "Remesar", QStyle::SP_DialogApplyButton},
    {"ID_Actualizar", "Actuali&zar", "Actualizar filas", QStyle::SP_BrowserReload},
    {"ID_Buscar", "&Buscar ... ", "Buscar", QStyle::SP_FileDialogContentsView},
    {"ID_Incidencias", "&Incidencias", "Incidencias", QStyle::SP_MessageBoxWarning},
    {"ID_Notas", "&Notas", "Notas", QStyle::SP_FileDialogInfoView},
    {"ID_Atras", "Atrás", "Atrás", QStyle::SP_ArrowBack},
    {"ID_Salir", "&Salir", "", QStyle::SP_DialogCloseButton},
};

QList<GridColumn> columnasRemesar()
{
    const auto marca = [](const char* clave, const char* titulo) {
        GridColumn c(QLatin1String(clave), QString::fromUtf8(titulo), 520, Qt::AlignCenter);
        c.checkBox = true;
        return c;
    };
    QList<GridColumn> c = {
        {QStringLiteral("CIFNIF"), QStringLiteral("CIF / NIF"), 1250},
        {QStringLiteral("SOLICITANTE"), QStringLiteral("Solicitante"), 3300},
        {QStringLiteral("SOLICITUD"), QStringLiteral("Solic."), 620, Qt::AlignRight | Qt::AlignVCenter},
        marca("SUPERFICIE", "Sup"),
        marca("GANADERIA", "Gan"),
        marca("IC", "IC"),
        marca("PAC", "PAC"),
        marca("AMB", "AMB"),
        marca("SoloREM", "Sólo REM"),
        {QStringLiteral("FECMOD"), QStringLiteral("Últ. Modif"), 1150},
        {QStringLiteral("ESTADO"), QStringLiteral("Estado"), 2000},
        {QStringLiteral("REMESA"), QStringLiteral("Remesa"), 700, Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("PROVINCIA"), QStringLiteral("Provincia"), 1400},
        {QStringLiteral("fPrvCodCma"), QStringLiteral("fPrvCodCma"), 600},
        marca("MODIFICACION", "Modif."),
    };
    c[Remesar::kComunidad].visible = false;
    c[Remesar::kSolicitante].textTip = true;
    return c;
}

QCheckBox* casillaRemesar(QWidget* padre, const char* nombre, const char* texto, const char* ayuda)
{
    auto* c = new QCheckBox(QString::fromUtf8(texto), padre);
    c->setObjectName(QLatin1String(nombre));
    c->setToolTip(QLatin1String(ayuda));
    return c;
}

}  // namespace

frmRemesarPAC::frmRemesarPAC(cClaseDatosADO& datos, tSesion& sesion, Prompter* prompter, PrinterChoice* impresora,
                             QWidget* parent)
    : QDialog(parent), datos_(datos), sesion_(sesion)
{
    if (!prompter) prompterPropio_ = std::make_unique<WindowPrompter>(this);
    prompter_ = prompter ? prompter : prompterPropio_.get();
    if (!impresora) impresoraPropia_ = std::make_unique<DialogPrinterChoice>(this);
    impresora_ = impresora ? impresora : impresoraPropia_.get();
    busca = [this](const QString& origen) { return BuscaCifNif(this, datos_, prompter_, origen); };
    muestraNotas = [this](const QString& cifNif, const QString& nombre) {
        frmNotas::Muestra(this, datos_, prompter_, cifNif, nombre);
    };
    muestraIncidencias = [this](const QList<Remesar::IncidenciaRemesa>& l) {
        frmIncidenciasRemesado v(nullptr, this);
        v.SetIncidencias(l);
        v.exec();
    };
    eligeCarpeta = [](const QString& titulo) { return Funciones::SeleccionaCarpeta(titulo); };
    abreWeb = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

    creaHerramientas();
    QVBoxLayout* layout = WindowFrame::begin(this, QStringLiteral("frmRemesarPAC"), QStringLiteral("Remesar"),
                                             QSize(1220, 760), mnuRemesar, tlbRemesar, false);
    auto* cuerpo = new QWidget(this);
    WindowFrame::body(layout, QMargins(8, 6, 8, 4))->addWidget(cuerpo, 1);
    creaCuerpo(cuerpo);
    lblMensajes = WindowFrame::helpLine(this, layout, 1, 8);
    stbRemesar = WindowFrame::statusBar(this, layout, QStringLiteral("stbRemesar"));
    Funciones::InicializaFormulario(this);
}

frmRemesarPAC::~frmRemesarPAC() = default;

void frmRemesarPAC::creaHerramientas()
{
    herramientas_ = Toolbar::crea(this, {Toolbar::kHerramientasFilas, kHerramientasRemesar},
                                  [this](const QString& id) { tlbRemesar_ToolClick(id); }, {.salirEstandar = true});
    const auto h = [this](const char* id) { return herramientas_.value(QLatin1String(id)); };
    Funciones::MenusFilas(this, herramientas_);
    h("ID_Buscar")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));

    mnuRemesar = Toolbar::menuLista(this, QStringLiteral("mnuRemesar"), herramientas_,
                                    {"ID_Remesar", "ID_Incidencias", "ID_Notas"}, {"ID_Buscar", "ID_Actualizar"});

    tlbRemesar = Toolbar::creaBarra(this, QStringLiteral("tlbRemesar"));
    tlbRemesar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (const auto& [id, texto] :
         {std::pair{"ID_Atras", "Atrás"}, std::pair{"ID_Remesar", "Remesar"}, std::pair{"ID_Actualizar", "Actualizar"},
          std::pair{"ID_Buscar", "Buscar"}, std::pair{"ID_Incidencias", "Incidencias"}, std::pair{"ID_Notas", "Notas"},
          std::pair{"ID_Fila_Anterior", "Fila anterior"}, std::pair{"ID_Fila_Siguiente", "Fila siguiente"}})
        h(id)->setIconText(QString::fromUtf8(texto));
    Toolbar::agrupa(tlbRemesar, herramientas_,
                    {{"ID_Atras"}, {"ID_Remesar", "ID_Incidencias", "ID_Notas"}, {"ID_Actualizar", "ID_Buscar"},
                     {"ID_Fila_Anterior", "ID_Fila_Siguiente"}},
                    false);
    for (const char* id : {"ID_Remesar", "ID_Incidencias", "ID_Notas"}) h(id)->setEnabled(false);
}

void frmRemesarPAC::creaCuerpo(QWidget* cuerpo)
{
    auto* v = new QVBoxLayout(cuerpo);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);

    vseCriterios = new QGroupBox(cuerpo);
    vseCriterios->setObjectName(QStringLiteral("vseCriterios"));
    auto* g = new QGridLayout(vseCriterios);
    g->setContentsMargins(8, 6, 8, 6);
    g->setHorizontalSpacing(14);
    auto* lblPrv = new QLabel(QStringLiteral("&Provincia:"), vseCriterios);
    cbPrv = new QComboBox(vseCriterios);
    cbPrv->setObjectName(QStringLiteral("cbPrv"));
    cbPrv->setMinimumWidth(170);
    cbPrv->setToolTip(QStringLiteral("5102"));
    lblPrv->setBuddy(cbPrv);
    chkPAC = casillaRemesar(vseCriterios, "chkPAC", "PAC", "5115");
    chkAMB = casillaRemesar(vseCriterios, "chkAMB", "AMB", "5116");
    chkSuperficie = casillaRemesar(vseCriterios, "chkSuperficie", "Superficie", "5106");
    chkGanaderia = casillaRemesar(vseCriterios, "chkGanaderia", "Ganadería", "5107");
    chkIC = casillaRemesar(vseCriterios, "chkIC", "IC", "5114");
    chkRemesadas = casillaRemesar(vseCriterios, "chkRemesadas", "Incluir REMESADAS", "5103");
    chkComREM = casillaRemesar(vseCriterios, "chkComREM", "Sólo comp. remolacha", "5104");
    cmdAplicarCriterio = new QPushButton(QStringLiteral("&Aplicar Selección..."), vseCriterios);
    cmdAplicarCriterio->setObjectName(QStringLiteral("cmdAplicarCriterio"));
    cmdAplicarCriterio->setToolTip(QStringLiteral("5110"));
    cmdTodos = new QPushButton(QStringLiteral("&Mostrar Todas"), vseCriterios);
    cmdTodos->setObjectName(QStringLiteral("cmdTodos"));
    cmdTodos->setToolTip(QStringLiteral("5111"));
    g->addWidget(lblPrv, 0, 0);
    g->addWidget(cbPrv, 0, 1);
    int col = 2;
    for (QCheckBox* c : {chkPAC, chkAMB, chkSuperficie, chkGanaderia, chkIC}) g->addWidget(c, 0, col++);
    g->addWidget(chkRemesadas, 1, 2, 1, 2);
    g->addWidget(chkComREM, 1, 4, 1, 2);
    g->setColumnStretch(col, 1);
    g->addWidget(cmdAplicarCriterio, 0, col + 1);
    g->addWidget(cmdTodos, 1, col + 1);
    v->addWidget(vseCriterios);

    auto* fila = new QHBoxLayout;
    lblCriterio = new QLabel(cuerpo);
    lblCriterio->setObjectName(QStringLiteral("lblCriterio"));
    lblCriterio->setWordWrap(true);
    QFont negrita = lblCriterio->font();
    negrita.setBold(true);
    lblCriterio->setFont(negrita);
    lblNumero = new QLabel(cuerpo);
    lblNumero->setObjectName(QStringLiteral("lblNumero"));
    lblNumero->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fila->addWidget(lblCriterio, 1);
    fila->addWidget(lblNumero);
    v->addLayout(fila);

    jgrRemesar = new DataGrid(cuerpo);
    jgrRemesar->setObjectName(QStringLiteral("jgrRemesar"));
    jgrRemesar->setColumns(columnasRemesar());
    jgrRemesar->setPrompter(prompter_);
    jgrRemesar->setMaxGroups(4, QStringLiteral("Sólo se permite agrupar por cuatro campos diferentes"));
    jgrRemesar->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    jgrRemesar->view()->setToolTip(HelpTexts::text(5105));
    jgrRemesar->view()->installEventFilter(this);
    jgrRemesar->view()->viewport()->installEventFilter(this);
    v->addWidget(jgrRemesar, 1);

    fraDestino = new QGroupBox(cuerpo);
    fraDestino->setObjectName(QStringLiteral("fraDestino"));
    auto* d = new QHBoxLayout(fraDestino);
    d->setContentsMargins(8, 6, 8, 6);
    optFichero = new QRadioButton(QStringLiteral("&Ficheros"), fraDestino);
    optFichero->setObjectName(QStringLiteral("optFichero"));
    optFichero->setToolTip(QStringLiteral("5108"));
    optFichero->setChecked(true);
    optInternet = new QRadioButton(QStringLiteral("&Telemática"), fraDestino);
    optInternet->setObjectName(QStringLiteral("optInternet"));
    optInternet->setToolTip(QStringLiteral("5109"));
    txtDestino = new CampoRuta(QStringLiteral("txtDestino"), 255, fraDestino);
    txtDestino->edit()->setToolTip(QStringLiteral("5112"));
    txtDestino->setMinimumWidth(360);
    chkFormatear = casillaRemesar(fraDestino, "chkFormatear", "Formatear", "5113");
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
    v->addWidget(fraDestino);

    barTrabajando = new QProgressBar(cuerpo);
    barTrabajando->setObjectName(QStringLiteral("barTrabajando"));
    barTrabajando->setVisible(false);
    v->addWidget(barTrabajando);

    HabilitaFormatear();
    connect(cmdAplicarCriterio, &QPushButton::clicked, this, [this] { AplicarCriterio(); });
    connect(cmdTodos, &QPushButton::clicked, this, [this] { MostrarTodas(); });
    for (QCheckBox* c : {chkPAC, chkAMB, chkSuperficie, chkGanaderia, chkIC, chkRemesadas, chkComREM})
        connect(c, &QCheckBox::clicked, this, [this] { MuestraCriterio(); });
    connect(cbPrv, &QComboBox::activated, this, [this] { MuestraCriterio(); });
    connect(optFichero, &QRadioButton::toggled, this, [this] { cambiaDestino(); });
    connect(txtDestino->edit(), &QLineEdit::textChanged, this, [this] {
        HabilitaFormatear();
        habilitaHerramientas();
    });
    connect(txtDestino->edit(), &QLineEdit::editingFinished, this, [this] { validaDestino(); });
    connect(txtDestino, &CampoRuta::elegir, this, [this] {
        const QString c = eligeCarpeta(QStringLiteral("Seleccione el directorio donde se creará la remesa"));
        if (!c.isEmpty()) txtDestino->setText(QDir::toNativeSeparators(c));
    });
    connect(sspIxenWEB, &QToolButton::clicked, this, [this] { AbreWebTelematica(false); });
}

void frmRemesarPAC::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (cargada_) return;
    cargada_ = true;
    Carga();
}

void frmRemesarPAC::Carga()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (Especial) setWindowTitle(QStringLiteral("Remesa de solicitudes incompletas"));
    vseCriterios->setVisible(!Especial);
    Funciones::MuestraMensajeBarraEstado(stbRemesar, QString());
    Funciones::MuestraUsuarioBarraEstado(stbRemesar, sesion_.sNombreUsuario);
    const QString fija = Settings::pathRemesaPAC();
    if (!fija.isEmpty()) {
        // A fixed remittance folder cannot be changed.
        rutaFija_ = true;
        txtDestino->setText(fija);
        txtDestino->setVisible(false);
        chkFormatear->setVisible(false);
        fraDestino->setEnabled(false);
    }
    Error e;
    provincias_ = Remesar::NombresProvincias(datos_, e);
    if (e) prompter_->reportError(e.at(objectName(), QStringLiteral("Load")));
    if (Especial)
        CargaSolicitudesEspecial();
    else
        CargaSolicitudes({});
    lblCriterio->setText(Remesar::TextoCriterio(Remesar::kTodas, {}, Especial));
    // The applicant last worked on.
    const int col = Remesar::kCifNif;
    for (int f = 0; f < numFilas_ && !Solicitantes::sCifNifActual.isEmpty(); ++f)
        if (jgrRemesar->model()->value(f, col).toString() == Solicitantes::sCifNifActual) {
            jgrRemesar->setCurrentRow(f);
            break;
        }
    QApplication::restoreOverrideCursor();
}

void frmRemesarPAC::cargaGrid(QString consulta)
{
    Funciones::RowArray filas;
    if (Error e = Funciones::CargaDatosArray(datos_, consulta, filas)) {
        prompter_->reportError(e.at(objectName(), QStringLiteral("CargaSolicitudes")));
        return;
    }
    numFilas_ = filas.isEmpty() ? 0 : int(filas.first().size());
    Remesar::PreparaFilas(filas, numFilas_, Especial && consulta == Remesar::kConsultaEspecial, provincias_);
    filas_ = filas;
    numColumnas_ = int(filas_.size());
    jgrRemesar->setRows(filas_, numFilas_);
    lblNumero->setText(Remesar::TextoSolicitudes(numFilas_));
    if (cbPrv->count() == 0) {
        cbPrv->addItems(Remesar::ProvinciasDeFilas(filas_, numFilas_));
        cbPrv->setCurrentIndex(cbPrv->count() - 1);
    }
    jgrRemesar->view()->clearSelection();
    herramientas_.value(QStringLiteral("ID_Remesar"))->setEnabled(false);
    herramientas_.value(QStringLiteral("ID_Incidencias"))->setEnabled(false);
    herramientas_.value(QStringLiteral("ID_Notas"))->setEnabled(false);
    Funciones::ConfiguraJanusGridEx(jgrRemesar);
    jgrRemesar->view()->clearSelection();
}

void frmRemesarPAC::CargaSolicitudes(const Remesar::FiltroRemesa& filtro)
{
    if (Error e = Remesar::ParametrosLista(datos_, sesion_, filtro)) {
        prompter_->reportError(e.at(objectName(), QStringLiteral("CargaSolicitudes")));
        return;
    }
    cargaGrid(Remesar::kConsultaRemesar);
}

void frmRemesarPAC::CargaSolicitudesEspecial()
{
    if (Error e = Remesar::ParametrosListaEspecial(datos_, sesion_, QStringLiteral("%"))) {
        prompter_->reportError(e.at(objectName(), QStringLiteral("CargaSolicitudesEspecial")));
        return;
    }
    cargaGrid(Remesar::kConsultaEspecial);
}

void frmRemesarPAC::valoresCriterio(Remesar::CriteriosRemesa& c) const
{
    c.pac = chkPAC->isChecked();
    c.amb = chkAMB->isChecked();
    c.superficie = chkSuperficie->isChecked();
    c.ganaderia = chkGanaderia->isChecked();
    c.ic = chkIC->isChecked();
    c.remesadas = chkRemesadas->isChecked();
    c.soloRemolacha = chkComREM->isChecked();
}

QString frmRemesarPAC::provinciaElegida() const { return cbPrv->currentText(); }

void frmRemesarPAC::MuestraCriterio()
{
    Remesar::CriteriosRemesa c;
    valoresCriterio(c);
    lblCriterio->setText(Remesar::TextoCriterio(provinciaElegida(), c, Especial));
}

void frmRemesarPAC::AplicarCriterio()
{
    if (cbPrv->currentIndex() < 0) {
        prompter_->message(QStringLiteral("Seleccione una Provincia de la lista, por favor"), Icon::Critical);
        return;
    }
    MuestraCriterio();
    Remesar::CriteriosRemesa c;
    valoresCriterio(c);
    Error e;
    const QString codigo = Remesar::CodigoProvincia(datos_, provinciaElegida(), e);
    if (e) prompter_->reportError(e.at(objectName(), QStringLiteral("CargaSolicitudes")));
    CargaSolicitudes(Remesar::FiltroRemesa::de(codigo, c));
}

void frmRemesarPAC::MostrarTodas()
{
    const QString p = provinciaElegida();
    Remesar::FiltroRemesa f;
    f.remesadas = chkRemesadas->isChecked();
    if (p.isEmpty() || p == Remesar::kTodas) {
        lblCriterio->setText(Remesar::TextoCriterio(Remesar::kTodas, {}, Especial));
    } else {
        lblCriterio->setText(Remesar::TextoProvinciaDisponible(p, Especial));
        Error e;
        f.provincia = Remesar::CodigoProvincia(datos_, p, e);
        if (e) prompter_->reportError(e.at(objectName(), QStringLiteral("CargaSolicitudes")));
    }
    CargaSolicitudes(f);
}

bool frmRemesarPAC::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == jgrRemesar->view()->viewport() && event->type() == QEvent::MouseButtonRelease) ||
        (watched == jgrRemesar->view() && event->type() == QEvent::KeyRelease &&
         !static_cast<QKeyEvent*>(event)->isAutoRepeat()))
        QMetaObject::invokeMethod(this, [this] { CompruebaSeleccion(); }, Qt::QueuedConnection);
    return QDialog::eventFilter(watched, event);
}

void frmRemesarPAC::CompruebaSeleccion()
{
    if (comprobando_) return;
    comprobando_ = true;
    const int actual = jgrRemesar->currentRow();
    QList<int> seleccion = jgrRemesar->selectedRows();
    std::sort(seleccion.begin(), seleccion.end());
    // The current row is the one selected last.
    if (seleccion.removeAll(actual) > 0) seleccion << actual;
    if (!seleccion.isEmpty()) {
        herramientas_.value(QStringLiteral("ID_Incidencias"))->setEnabled(false);
        const QList<int> queda = Remesar::CompruebaSeleccion(Remesar::FilasSeleccion(filas_, numFilas_), seleccion, actual,
                                                             Especial, *prompter_, Funciones::FilasEnOrden(jgrRemesar));
        if (queda != seleccion) {
            QItemSelectionModel* s = jgrRemesar->view()->selectionModel();
            QItemSelection nueva;
            for (int f : queda) {
                const QModelIndex i = jgrRemesar->model()->indexOfDataRow(f);
                if (i.isValid()) nueva.select(i, i);
            }
            s->select(nueva, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
    }
    habilitaHerramientas();
    jgrRemesar->view()->setFocus();
    comprobando_ = false;
}

void frmRemesarPAC::habilitaHerramientas()
{
    const Remesar::HerramientasRemesar h = Remesar::EstadoHerramientas(
        int(jgrRemesar->selectedRows().size()), optInternet->isChecked(), txtDestino->text());
    herramientas_.value(QStringLiteral("ID_Remesar"))->setEnabled(h.remesar);
    herramientas_.value(QStringLiteral("ID_Notas"))->setEnabled(h.notas);
}

void frmRemesarPAC::HabilitaFormatear()
{
    chkFormatear->setChecked(false);
    chkFormatear->setEnabled(false);
}

void frmRemesarPAC::validaDestino()
{
    const QString t = txtDestino->text();
    if (t.size() > 1 && (t.endsWith(QLatin1Char('\\')) || t.endsWith(QLatin1Char('/')))) txtDestino->setText(t.chopped(1));
    HabilitaFormatear();
}

void frmRemesarPAC::cambiaDestino()
{
    if (optInternet->isChecked()) {
        if (!rutaFija_) txtDestino->setText(QString());
        txtDestino->setEnabled(false);
    } else {
        txtDestino->setEnabled(true);
    }
    habilitaHerramientas();
}

void frmRemesarPAC::ProcesoRemesar()
{
    validaDestino();
    QList<int> filas = jgrRemesar->selectedRows();
    std::sort(filas.begin(), filas.end());
    QList<Remesar::SolicitudRemesa> seleccion;
    for (int f : filas)
        seleccion.append({filas_[Remesar::kCifNif].value(f).toString(), filas_[Remesar::kSolicitante].value(f).toString(),
                          filas_[Remesar::kSolicitud].value(f).toInt(),
                          Funciones::NuloACeroDoble(filas_[Remesar::kModificacion].value(f)) != 0});
    if (seleccion.isEmpty()) return;
    barTrabajando->setVisible(true);
    Remesar::ResultadoRemesa r;
    {
        ProgressBarSink barraSimple(barTrabajando);
        Remesar::RelojAlTrabajar barra(barraSimple);
        Remesar::AvisosSinReloj avisos(*prompter_);
        Remesar::ServiciosRemesa s{datos_, sesion_, avisos, barra, *impresora_,
                                   sonda ? *sonda : FuncionesDisco::SondaSistema(),
                                   [this](const QList<Remesar::IncidenciaRemesa>& l) {
                                       Remesar::SinReloj r;
                                       muestraIncidencias(l);
                                   },
                                   carpetaDatos};
        r = Remesar::ProcesoRemesar(s, seleccion, {optInternet->isChecked(), txtDestino->text(), chkFormatear->isChecked()},
                                    Especial);
    }
    ultima_ = r;
    barTrabajando->setVisible(false);
    incidencias_ = ultima_.incidencias;
    herramientas_.value(QStringLiteral("ID_Incidencias"))->setEnabled(!incidencias_.isEmpty());
    // The remitted rows show their new state and number.
    const QString estado = optInternet->isChecked() ? QStringLiteral("REMESADA TELEMATICAMENTE") : QStringLiteral("REMESADA");
    for (const Remesar::SolicitudRemesada& r : ultima_.remesadas)
        for (int f : filas)
            if (filas_[Remesar::kCifNif].value(f).toString() == r.cifNif &&
                filas_[Remesar::kSolicitud].value(f).toInt() == r.solicitud) {
                jgrRemesar->model()->setValue(f, Remesar::kEstado, estado);
                jgrRemesar->model()->setValue(f, Remesar::kRemesa, ultima_.numero);
                filas_[Remesar::kEstado][f] = estado;
                filas_[Remesar::kRemesa][f] = ultima_.numero;
            }
}

void frmRemesarPAC::AbreWebTelematica(bool trasRemesa)
{
    const QString direccion = Funciones::sIxenWeb.trimmed();
    if (direccion.isEmpty()) {
        if (!trasRemesa)
            prompter_->message(QStringLiteral("La dirección de la web de remesa telemática no está configurada."),
                               Icon::Warning);
        return;
    }
    if (!abreWeb(QUrl::fromUserInput(direccion)))
        prompter_->message(QStringLiteral("EL programa no ha podido acceder a la página web de remesa telemática , "
                                          "intente acceder a la siguiente dirección ") +
                               direccion + QStringLiteral(" usando su navegador de internet habitual"),
                           Icon::Critical);
}

void frmRemesarPAC::buscar()
{
    const QString cif = busca(Remesar::kBusquedaRemesar);
    Funciones::MuestraMensajeBarraEstado(stbRemesar, QString());
    if (!cif.isEmpty())
        for (int f = 0; f < numFilas_; ++f)
            if (filas_[Remesar::kCifNif].value(f).toString() == cif) {
                jgrRemesar->setCurrentRow(f);
                break;
            }
    jgrRemesar->view()->setFocus();
}

void frmRemesarPAC::notas()
{
    const int f = jgrRemesar->currentRow();
    if (f < 0) return;
    Remesar::NotasSolicitante(datos_, *prompter_, filas_[Remesar::kCifNif].value(f).toString(), objectName(), muestraNotas);
}

void frmRemesarPAC::Navegar(const QString& id) { Funciones::MueveFilaGrid(jgrRemesar, id); }

void frmRemesarPAC::tlbRemesar_ToolClick(const QString& id)
{
    if (id == QLatin1String("ID_Atras") || id == QLatin1String("ID_Salir")) {
        reject();
    } else if (id == QLatin1String("ID_Remesar")) {
        ProcesoRemesar();
        if (optInternet->isChecked()) AbreWebTelematica(true);
    } else if (id == QLatin1String("ID_Actualizar")) {
        const QString p = provinciaElegida();
        if (p.isEmpty() || p == Remesar::kTodas) {
            CargaSolicitudes({});
        } else {
            Remesar::CriteriosRemesa c;
            valoresCriterio(c);
            Error e;
            CargaSolicitudes(Remesar::FiltroRemesa::de(Remesar::CodigoProvincia(datos_, p, e), c));
        }
    } else if (id == QLatin1String("ID_Buscar")) {
        buscar();
    } else if (id == QLatin1String("ID_Incidencias")) {
        muestraIncidencias(incidencias_);
    } else if (id == QLatin1String("ID_Notas")) {
        notas();
    } else {
        Navegar(id);
    }
}

void frmRemesarPAC::reject()
{
    Funciones::GuardaPosicionFormulario(this);
    QDialog::reject();
}
