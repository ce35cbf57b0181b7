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

#include "admin/copia_seguridad.h"
#include "import/importar_base_datos.h"
#include "import/origen_base_datos.h"
#include "shell/db/busqueda.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/text/interaction.h"
#include "shell/ui/campo_ruta.h"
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

const Toolbar::Herramienta kHerramientasImportarPac[] = {
    {"ID_Atras", "Atrás", "Atrás", QStyle::SP_ArrowBack},
    {"ID_Precargar", "&Precargar", "Precargar el origen", QStyle::SP_BrowserReload},
    {"ID_Actualizar", "Actuali&zar", "Precargar el origen", QStyle::SP_BrowserReload},
    {"ID_Importar", "&Importar", "Importar las solicitudes seleccionadas", QStyle::SP_DialogApplyButton},
    {"ID_Buscar", "&Buscar ... ", "Buscar", QStyle::SP_FileDialogContentsView},
    {"ID_Salir", "&Salir", "", QStyle::SP_DialogCloseButton},
};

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

frmImportarSolicitudesPAC::frmImportarSolicitudesPAC(cClaseDatosADO& datos, Prompter* prompter, QWidget* parent)
    : QDialog(parent), datos_(datos)
{
    if (!prompter) propio_ = std::make_unique<WindowPrompter>(this);
    prompter_ = prompter ? prompter : propio_.get();
    eligeFichero = [this](const QString& titulo, const QString& filtro, const QString& inicio) {
        return QFileDialog::getOpenFileName(this, titulo, inicio, filtro);
    };
    busca = [this](const QString& origen) { frmQuikFind::Busca(this, origen, datos_, prompter_); };

    QApplication::setOverrideCursor(Qt::WaitCursor);
    herramientas_ = Toolbar::crea(this, {Toolbar::kHerramientasFilas, kHerramientasImportarPac},
                                  [this](const QString& id) { Herramienta(id); }, {.salirEstandar = true});
    Funciones::MenusFilas(this, herramientas_);
    // Within reach of the keyboard: the toolbar takes no focus.
    Toolbar::atajosEdicion(herramientas_);
    herramientas_.value(QStringLiteral("ID_Precargar"))->setShortcut(QKeySequence(Qt::Key_F5));
    herramientas_.value(QStringLiteral("ID_Importar"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    tlbImportar = Toolbar::creaBarra(this, QStringLiteral("tlbImportar"));
    tlbImportar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (const auto& [id, texto] : {std::pair{"ID_Atras", "Atrás"}, std::pair{"ID_Precargar", "Precargar"},
                                    std::pair{"ID_Importar", "Importar"}, std::pair{"ID_Buscar", "Buscar"},
                                    std::pair{"ID_Fila_Anterior", "Fila anterior"},
                                    std::pair{"ID_Fila_Siguiente", "Fila siguiente"}})
        herramientas_.value(QLatin1String(id))->setIconText(QString::fromUtf8(texto));
    Toolbar::agrupa(tlbImportar, herramientas_,
                    {{"ID_Atras"}, {"ID_Precargar", "ID_Importar", "ID_Buscar"}, {"ID_Fila_Anterior", "ID_Fila_Siguiente"}},
                    false);

    QVBoxLayout* layout = WindowFrame::begin(this, QStringLiteral("frmImportarSolicitudesPAC"),
                                             QStringLiteral("Importar solicitudes"), QSize(1000, 680), nullptr,
                                             tlbImportar, false);
    QVBoxLayout* cuerpo = WindowFrame::body(layout, QMargins(8, 6, 8, 6));

    auto* origen = new QGroupBox(QStringLiteral("Origen"), this);
    auto* lo = new QHBoxLayout(origen);
    optBaseDatos = new QRadioButton(QStringLiteral("&Base de datos"), origen);
    optBaseDatos->setObjectName(QStringLiteral("optOrigen1"));
    optBaseDatos->setToolTip(QStringLiteral("Importar de otra base de datos del programa"));
    optCopia = new QRadioButton(QStringLiteral("&Copia de seguridad"), origen);
    optCopia->setObjectName(QStringLiteral("optOrigen2"));
    optCopia->setToolTip(QStringLiteral("Importar de una copia de seguridad"));
    optBaseDatos->setChecked(true);
    txtOrigen = new CampoRuta(QStringLiteral("txtOrigen"), 255, origen);
    txtOrigen->setMinimumWidth(420);
    txtOrigen->edit()->setToolTip(QStringLiteral("Fichero de origen (F4 para buscarlo)"));
    lo->addWidget(optBaseDatos);
    lo->addWidget(optCopia);
    lo->addWidget(txtOrigen, 1);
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
    chkIC = cajaCriterio(vseCriterio, "chkIC", QStringLiteral("I&C"), QStringLiteral("Solicitudes con (marcado) o sin (vacío) IC"));
    chkPAC = cajaCriterio(vseCriterio, "chkPAC", QStringLiteral("P&AC"), QStringLiteral("Solicitudes con (marcado) o sin (vacío) PAC"));
    chkAMB = cajaCriterio(vseCriterio, "chkAMB", QStringLiteral("A&MB"), QStringLiteral("Solicitudes con (marcado) o sin (vacío) AMB"));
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
    for (int c : {4, 7, 8, 9, 10, 11, 12, 13}) columnas[c].checkBox = true;
    jgrImportarSolicitudesPac->setColumns(columnas);
    jgrImportarSolicitudesPac->setPrompter(prompter_);
    jgrImportarSolicitudesPac->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cuerpo->addWidget(jgrImportarSolicitudesPac, 1);
    barTrabajando = new QProgressBar(this);
    barTrabajando->setObjectName(QStringLiteral("barTrabajando"));
    barTrabajando->setVisible(false);
    cuerpo->addWidget(barTrabajando);
    WindowFrame::helpLine(this, layout, 1, 8);
    stbImportar = WindowFrame::statusBar(this, layout, QStringLiteral("stbImportar"));

    Funciones::InicializaFormulario(this);
    Funciones::MuestraUsuarioBarraEstado(stbImportar);
    Funciones::ConfiguraJanusGridEx(jgrImportarSolicitudesPac);
    herramientas_.value(QStringLiteral("ID_Precargar"))->setEnabled(false);
    herramientas_.value(QStringLiteral("ID_Importar"))->setEnabled(false);
    HabilitaCriterios(false);

    connect(optBaseDatos, &QRadioButton::clicked, this, [this] { cambiaOrigen(); });
    connect(optCopia, &QRadioButton::clicked, this, [this] { cambiaOrigen(); });
    connect(txtOrigen->edit(), &QLineEdit::textChanged, this, [this](const QString& t) {
        herramientas_.value(QStringLiteral("ID_Precargar"))->setEnabled(!t.trimmed().isEmpty());
    });
    connect(txtOrigen, &CampoRuta::elegir, this, [this] { buscaFichero(); });
    for (QCheckBox* c : {chkSuperficie, chkGanaderia, chkIC, chkPAC, chkAMB, chkCOMREM})
        connect(c, &QCheckBox::clicked, this, [this, c] { marcaPulsada(c); });
    connect(cbPrv, &QComboBox::activated, this, [this](int) { MuestraCriterio(true); });
    connect(cmdAplicarCriterio, &QPushButton::clicked, this, [this] { aplicarCriterio(); });
    connect(cmdTodos, &QPushButton::clicked, this, [this] { todos(); });
    connect(jgrImportarSolicitudesPac->view()->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        herramientas_.value(QStringLiteral("ID_Importar"))
            ->setEnabled(!jgrImportarSolicitudesPac->selectedRows().isEmpty());
    });
    QApplication::restoreOverrideCursor();
}

frmImportarSolicitudesPAC::~frmImportarSolicitudesPAC() { CierraOrigen(); }

void frmImportarSolicitudesPAC::Herramienta(const QString& id)
{
    if (id == QLatin1String("ID_Atras") || id == QLatin1String("ID_Salir")) {
        reject();
    } else if (id == QLatin1String("ID_Precargar") || id == QLatin1String("ID_Actualizar")) {
        if (!txtOrigen->text().trimmed().isEmpty()) PrecargarOrigen();
    } else if (id == QLatin1String("ID_Importar")) {
        ImportarSolicitudes();
    } else if (id == QLatin1String("ID_Buscar")) {
        buscar();
    } else {
        Funciones::MueveFilaGrid(jgrImportarSolicitudesPac, id);
    }
}

int frmImportarSolicitudesPAC::valorCaja(const QCheckBox* caja)
{
    switch (caja->checkState()) {
    case Qt::Unchecked:
        return 0;
    case Qt::Checked:
        return 1;
    default:
        return 2;
    }
}

void frmImportarSolicitudesPAC::vacia()
{
    filas_.clear();
    precargado_ = false;
    AplicarFiltro({});
}

void frmImportarSolicitudesPAC::cambiaOrigen()
{
    txtOrigen->setText(QString());
    herramientas_.value(QStringLiteral("ID_Precargar"))->setEnabled(false);
    CierraOrigen();
    vacia();
    HabilitaCriterios(false);
}

void frmImportarSolicitudesPAC::buscaFichero()
{
    const QString inicio = QCoreApplication::applicationDirPath();
    // Both kinds of database file are databases of this program in SQLite form.
    const QString elegido =
        optCopia->isChecked()
            ? eligeFichero(QStringLiteral("Localizar copia de seguridad"), QStringLiteral("Copia de seguridad (*.zip)"),
                           QDir(inicio).filePath(CopiaSeguridad::kFicheroZip))
            : eligeFichero(QStringLiteral("Localizar base de datos"), QStringLiteral("Bases de datos (*.db3 *.mdb)"), inicio);
    if (!elegido.isEmpty()) txtOrigen->setText(QDir::toNativeSeparators(elegido));
}

void frmImportarSolicitudesPAC::PrecargarOrigen()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString ruta = QDir::fromNativeSeparators(txtOrigen->text().trimmed());
    if (optCopia->isChecked()) {
        CierraOrigen();
        vacia();
        if (PrecargarCopiaSeguridad(ruta)) PreCargarBaseDatos(Importar::CopiaExtraida(datos_.Usuario()));
    } else {
        PreCargarBaseDatos(ruta);
    }
    HabilitaCriterios(!filas_.isEmpty());
    CargaProvincias();
    QApplication::restoreOverrideCursor();
    txtOrigen->edit()->setFocus();
}

bool frmImportarSolicitudesPAC::PrecargarCopiaSeguridad(const QString& archivo)
{
    ProgressBarSink barra(barTrabajando);
    barTrabajando->setVisible(true);
    const int codigo = Importar::ExtraeCopiaSeguridad(archivo, Importar::CopiaExtraida(datos_.Usuario()), barra);
    barTrabajando->setVisible(false);
    if (codigo != 0) {
        prompter_->message(CopiaSeguridad::MensajeErrorUnzip(codigo), Icon::Warning);
        return false;
    }
    return true;
}

void frmImportarSolicitudesPAC::PreCargarBaseDatos(const QString& ruta)
{
    filas_.clear();
    precargado_ = false;
    origen_.reset();
    auto origen = std::make_unique<cClaseDatosDAO>();
    Error e = Importar::AbreOrigenBD(ruta, true, *origen);
    if (!e) {
        origen_ = std::move(origen);
        if (Importar::CompruebaOrigen(datos_, *origen_, *prompter_, e)) {
            ProgressBarSink barra(barTrabajando);
            barTrabajando->setVisible(true);
            QList<Importar::FilaPrecarga> filas = Importar::PrecargaSolicitudes(datos_, *origen_, barra, e);
            barTrabajando->setVisible(false);
            if (!e && filas.isEmpty()) {
                prompter_->message(QStringLiteral("No hay solicitudes en el fichero ") + txtOrigen->text().trimmed(), Icon::None);
            } else if (!e) {
                // The grid and the criteria show the province by its local name.
                const QHash<QString, QString> nombres = Importar::NombresProvincia(datos_, e);
                for (Importar::FilaPrecarga& f : filas) f.provincia = nombres.value(f.provincia);
                filas_ = std::move(filas);
                precargado_ = true;
            }
        }
    }
    if (e) prompter_->reportError(e.at(QStringLiteral("frmImportarSolicitudesPAC"), QStringLiteral("PreCargarBaseDatos")));
    AplicarFiltro({});
}

void frmImportarSolicitudesPAC::AplicarFiltro(const Importar::CriteriosPrecarga& criterios)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    posiciones_ = Importar::AplicaCriterios(filas_, criterios);
    if (precargado_ && posiciones_.isEmpty())
        prompter_->message(Importar::MensajeSinDatosValidos(txtOrigen->text().trimmed()), Icon::Critical);
    jgrImportarSolicitudesPac->setRows(Importar::FilasGridSolicitudes(filas_, posiciones_),
                                       static_cast<int>(posiciones_.size()));
    Funciones::MuestraMensajeBarraEstado(stbImportar,
                                         QLatin1Char(' ') + QString::number(posiciones_.size()) + QStringLiteral(" Solicitudes"));
    jgrImportarSolicitudesPac->view()->clearSelection();
    herramientas_.value(QStringLiteral("ID_Importar"))->setEnabled(false);
    QApplication::restoreOverrideCursor();
}

void frmImportarSolicitudesPAC::HabilitaCriterios(bool habilitar)
{
    cbPrv->clear();
    for (QWidget* w : vseCriterio->findChildren<QWidget*>()) w->setEnabled(habilitar);
}

void frmImportarSolicitudesPAC::CargaProvincias()
{
    if (posiciones_.isEmpty()) return;
    cbPrv->clear();
    cbPrv->addItems(Importar::ProvinciasPrecarga(filas_, posiciones_));
    cbPrv->setCurrentIndex(cbPrv->count() - 1);
}

void frmImportarSolicitudesPAC::MuestraCriterio(bool criterio)
{
    lblCriterio->setText(Importar::TextoCriterio(!criterio, cbPrv->currentText(), valorCaja(chkSuperficie),
                                                 valorCaja(chkGanaderia), valorCaja(chkIC), valorCaja(chkCOMREM)));
}

void frmImportarSolicitudesPAC::marcaPulsada(QCheckBox* caja)
{
    if (caja->checkState() == Qt::Checked) {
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
    c.provincia = p == Importar::kTodasProvincias ? QStringLiteral("%") : p;
    c.superficie = valorCaja(chkSuperficie);
    c.ganaderia = valorCaja(chkGanaderia);
    c.ic = valorCaja(chkIC);
    c.pac = valorCaja(chkPAC);
    c.amb = valorCaja(chkAMB);
    c.soloRem = valorCaja(chkCOMREM);
    AplicarFiltro(c);
}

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

void frmImportarSolicitudesPAC::ImportarSolicitudes()
{
    QList<int> filas = jgrImportarSolicitudesPac->selectedRows();
    if (filas.isEmpty() || !origen_) return;
    std::sort(filas.begin(), filas.end());
    const int n = static_cast<int>(filas.size());
    if (prompter_->ask(QStringLiteral("Se han seleccionado ") + QString::number(n) + QStringLiteral(" solicitud") +
                           (n == 1 ? QString() : QStringLiteral("es")) + QStringLiteral(" para importar"),
                       Buttons::OkCancel, Answer::Ok, Icon::Information) != Answer::Ok)
        return;
    QList<Importar::CandidatoBD> candidatos;
    QList<int> seleccion;
    for (const int r : filas) {
        candidatos << filas_.at(posiciones_.at(r)).candidato;
        seleccion << static_cast<int>(candidatos.size());
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ProgressBarSink barra(barTrabajando);
    barTrabajando->setValue(0);
    barTrabajando->setVisible(true);
    Importar::ImportarBaseDatos(datos_, *prompter_, barra, candidatos, seleccion, *origen_,
                                Importar::TipoImportacionBD::Solicitudes);
    importado_ = true;
    barTrabajando->setVisible(false);
    QApplication::restoreOverrideCursor();
}

void frmImportarSolicitudesPAC::buscar()
{
    busca(Importar::kBusquedaSolicitantesImportar);
    Funciones::MuestraMensajeBarraEstado(stbImportar, QString());
    if (Funciones::HayResultadoBusqueda()) {
        const QString cif = Funciones::oResultadoBusqueda().value(QStringLiteral("CIF/NIF")).toString();
        for (int r = 0; r < posiciones_.size(); ++r)
            if (filas_.at(posiciones_.at(r)).candidato.cifNif == cif) {
                jgrImportarSolicitudesPac->setCurrentRow(r);
                break;
            }
    }
    jgrImportarSolicitudesPac->view()->setFocus();
}

void frmImportarSolicitudesPAC::CierraOrigen()
{
    origen_.reset();
    const QString copia = Importar::CopiaExtraida(datos_.Usuario());
    if (QFile::exists(copia)) QFile::remove(copia);
}

void frmImportarSolicitudesPAC::reject()
{
    Funciones::GuardaPosicionFormulario(this);
    CierraOrigen();
    QDialog::reject();
}
