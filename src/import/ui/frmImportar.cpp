#include "import/ui/frmImportar.h"

#include <QAction>
#include <QKeySequence>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "admin/copia_seguridad.h"
#include "import/importar_base_datos.h"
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

const Toolbar::Herramienta kHerramientasImportarBD[] = {
    {"ID_Atras", "Atrás", "Atrás", QStyle::SP_ArrowBack},
    {"ID_Precargar", "&Precargar", "Precargar el origen", QStyle::SP_BrowserReload},
    {"ID_Actualizar", "Actuali&zar", "Precargar el origen", QStyle::SP_BrowserReload},
    {"ID_Importar", "&Importar", "Importar las filas seleccionadas", QStyle::SP_DialogApplyButton},
    {"ID_Buscar", "&Buscar ... ", "Buscar", QStyle::SP_FileDialogContentsView},
    {"ID_Salir", "&Salir", "", QStyle::SP_DialogCloseButton},
};

QRadioButton* opcion(QWidget* padre, const char* nombre, const QString& texto, const QString& ayuda)
{
    auto* b = new QRadioButton(texto, padre);
    b->setObjectName(QLatin1String(nombre));
    b->setToolTip(ayuda);
    return b;
}

}  // namespace

frmImportar::frmImportar(cClaseDatosADO& datos, Prompter* prompter, QWidget* parent) : QDialog(parent), datos_(datos)
{
    if (!prompter) propio_ = std::make_unique<WindowPrompter>(this);
    prompter_ = prompter ? prompter : propio_.get();
    eligeFichero = [this](const QString& titulo, const QString& filtro, const QString& inicio) {
        return QFileDialog::getOpenFileName(this, titulo, inicio, filtro);
    };
    busca = [this](const QString& origen) { frmQuikFind::Busca(this, origen, datos_, prompter_); };

    QApplication::setOverrideCursor(Qt::WaitCursor);
    herramientas_ = Toolbar::crea(this, {Toolbar::kHerramientasFilas, kHerramientasImportarBD},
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

    QVBoxLayout* layout = WindowFrame::begin(this, QStringLiteral("frmImportar"), QStringLiteral("Importar"),
                                             QSize(980, 640), nullptr, tlbImportar, false);
    QVBoxLayout* cuerpo = WindowFrame::body(layout, QMargins(8, 6, 8, 6));

    auto* arriba = new QHBoxLayout;
    auto* origen = new QGroupBox(QStringLiteral("Origen"), this);
    auto* lo = new QHBoxLayout(origen);
    optBaseDatos = opcion(origen, "optOrigen0", QStringLiteral("&Base de datos"), QStringLiteral("Importar de otra copia de la base de datos"));
    optCopia = opcion(origen, "optOrigen1", QStringLiteral("&Copia de seguridad"), QStringLiteral("Importar de una copia de seguridad"));
    optBaseDatos->setChecked(true);
    txtOrigen = new CampoRuta(QStringLiteral("txtOrigen"), 255, origen);
    txtOrigen->setMinimumWidth(380);
    txtOrigen->edit()->setToolTip(QStringLiteral("Fichero de origen (F4 para buscarlo)"));
    lo->addWidget(optBaseDatos);
    lo->addWidget(optCopia);
    lo->addWidget(txtOrigen, 1);
    arriba->addWidget(origen, 1);
    auto* tipos = new QGroupBox(QStringLiteral("Importar"), this);
    auto* lt = new QHBoxLayout(tipos);
    optSolicitudes = opcion(tipos, "optTipo0", QStringLiteral("S&olicitudes"), QStringLiteral("Sólo las solicitudes"));
    optIncidencias = opcion(tipos, "optTipo1", QStringLiteral("I&ncidencias"), QStringLiteral("Sólo las fichas de incidencias"));
    optAmbas = opcion(tipos, "optTipo2", QStringLiteral("Solicitudes &e incidencias"),
                      QStringLiteral("Las solicitudes y las fichas de incidencias"));
    optSolicitudes->setChecked(true);
    lt->addWidget(optSolicitudes);
    lt->addWidget(optIncidencias);
    lt->addWidget(optAmbas);
    arriba->addWidget(tipos);
    cuerpo->addLayout(arriba);

    jgrImportar = new DataGrid(this);
    jgrImportar->setObjectName(QStringLiteral("jgrImportar"));
    const auto derecha = Qt::AlignRight | Qt::AlignVCenter;
    QList<GridColumn> columnas = {{QStringLiteral("CIFNIF"), QStringLiteral("CIF/NIF"), 1300},
                                  {QStringLiteral("SOLICITANTE"), QStringLiteral("Solicitante"), 3800},
                                  {QStringLiteral("NUMERO"), QStringLiteral("Número"), 800, derecha},
                                  {QStringLiteral("TIPO"), QStringLiteral("Tipo"), 1100},
                                  {QStringLiteral("EXISTE"), QStringLiteral("Existe"), 700},
                                  {QStringLiteral("ENTIDAD"), QStringLiteral("Código entidad"), 1300},
                                  {QStringLiteral("ESTADO"), QStringLiteral("Estado"), 1800},
                                  {QStringLiteral("SUPERFICIE"), QStringLiteral("Superficie"), 900},
                                  {QStringLiteral("GANADERIA"), QStringLiteral("Ganadería"), 900},
                                  {QStringLiteral("IC"), QStringLiteral("IC"), 500},
                                  {QStringLiteral("SOLOCAL"), QStringLiteral("Solo CAL"), 800},
                                  {QStringLiteral("MODIFICACION"), QStringLiteral("Modificación"), 1000},
                                  {QStringLiteral("PROVINCIA"), QStringLiteral("Provincia"), 1400},
                                  {QStringLiteral("NUMREM"), QStringLiteral("Remesa"), 800, derecha}};
    for (int c : {4, 7, 8, 9, 10, 11}) columnas[c].checkBox = true;
    jgrImportar->setColumns(columnas);
    jgrImportar->setPrompter(prompter_);
    jgrImportar->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cuerpo->addWidget(jgrImportar, 1);
    barTrabajando = new QProgressBar(this);
    barTrabajando->setObjectName(QStringLiteral("barTrabajando"));
    barTrabajando->setVisible(false);
    cuerpo->addWidget(barTrabajando);
    WindowFrame::helpLine(this, layout, 1, 8);
    stbImportar = WindowFrame::statusBar(this, layout, QStringLiteral("stbImportar"));

    Funciones::InicializaFormulario(this);
    Funciones::MuestraUsuarioBarraEstado(stbImportar);
    Funciones::ConfiguraJanusGridEx(jgrImportar);
    herramientas_.value(QStringLiteral("ID_Precargar"))->setEnabled(false);
    herramientas_.value(QStringLiteral("ID_Importar"))->setEnabled(false);

    connect(optBaseDatos, &QRadioButton::clicked, this, [this] { cambiaOrigen(); });
    connect(optCopia, &QRadioButton::clicked, this, [this] { cambiaOrigen(); });
    for (QRadioButton* b : {optSolicitudes, optIncidencias, optAmbas})
        connect(b, &QRadioButton::clicked, this, [this] { FiltraPrecarga(); });
    connect(txtOrigen->edit(), &QLineEdit::textChanged, this, [this](const QString& t) {
        herramientas_.value(QStringLiteral("ID_Precargar"))->setEnabled(!t.trimmed().isEmpty());
    });
    connect(txtOrigen, &CampoRuta::elegir, this, [this] { buscaFichero(); });
    connect(jgrImportar->view()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { seleccionCambiada(); });
    QApplication::restoreOverrideCursor();
}

frmImportar::~frmImportar() { CierraOrigen(); }

Importar::TipoImportacionBD frmImportar::tipo() const
{
    if (optIncidencias->isChecked()) return Importar::TipoImportacionBD::Incidencias;
    if (optAmbas->isChecked()) return Importar::TipoImportacionBD::Todas;
    return Importar::TipoImportacionBD::Solicitudes;
}

void frmImportar::Herramienta(const QString& id)
{
    if (id == QLatin1String("ID_Atras") || id == QLatin1String("ID_Salir")) {
        reject();
    } else if (id == QLatin1String("ID_Precargar") || id == QLatin1String("ID_Actualizar")) {
        if (!txtOrigen->text().trimmed().isEmpty()) PrecargarOrigen();
    } else if (id == QLatin1String("ID_Importar")) {
        ImportarSeleccion();
    } else if (id == QLatin1String("ID_Buscar")) {
        buscar();
    } else {
        Funciones::MueveFilaGrid(jgrImportar, id);
    }
}

void frmImportar::vacia()
{
    filas_.clear();
    precargado_ = false;
    posiciones_.clear();
    jgrImportar->setRows(QList<QVariantList>(jgrImportar->columnCount()), 0);
    herramientas_.value(QStringLiteral("ID_Importar"))->setEnabled(false);
}

void frmImportar::cambiaOrigen()
{
    txtOrigen->setText(QString());
    herramientas_.value(QStringLiteral("ID_Precargar"))->setEnabled(false);
    CierraOrigen();
    vacia();
}

void frmImportar::buscaFichero()
{
    const bool copia = optCopia->isChecked();
    const QString inicio = QCoreApplication::applicationDirPath();
    const QString elegido =
        copia ? eligeFichero(QStringLiteral("Localizar copia de seguridad"), QStringLiteral("Copia de seguridad (*.zip)"),
                             QDir(inicio).filePath(CopiaSeguridad::kFicheroZip))
              : eligeFichero(QStringLiteral("Localizar base de datos"), QStringLiteral("SQLite3 (*.db3)"), inicio);
    if (!elegido.isEmpty()) txtOrigen->setText(QDir::toNativeSeparators(elegido));
}

void frmImportar::PrecargarOrigen()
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
    QApplication::restoreOverrideCursor();
    txtOrigen->edit()->setFocus();
}

bool frmImportar::PrecargarCopiaSeguridad(const QString& archivo)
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

void frmImportar::PreCargarBaseDatos(const QString& ruta)
{
    vacia();
    origen_.reset();
    auto origen = std::make_unique<cClaseDatosDAO>();
    Error e = Importar::AbreOrigenBD(ruta, true, *origen);
    if (!e) {
        origen_ = std::move(origen);
        if (Importar::CompruebaOrigen(datos_, *origen_, *prompter_, e)) {
            ProgressBarSink barra(barTrabajando);
            barTrabajando->setVisible(true);
            QList<Importar::FilaPrecarga> filas = Importar::PrecargaImportar(datos_, *origen_, barra, e);
            barTrabajando->setVisible(false);
            if (!e && filas.isEmpty()) {
                prompter_->message(QStringLiteral("No hay solicitudes en el fichero ") + txtOrigen->text().trimmed(), Icon::None);
            } else if (!e) {
                filas_ = std::move(filas);
                precargado_ = true;
            }
        }
    }
    if (e) prompter_->reportError(e.at(QStringLiteral("frmImportar"), QStringLiteral("PreCargarBaseDatos")));
    FiltraPrecarga();
}

void frmImportar::FiltraPrecarga()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    posiciones_ = Importar::FiltraPrecarga(filas_, tipo());
    if (precargado_ && posiciones_.isEmpty())
        prompter_->message(Importar::MensajeSinDatosValidos(txtOrigen->text().trimmed()), Icon::Critical);
    Error e;
    const QHash<QString, QString> provincias = Importar::NombresProvincia(datos_, e);
    jgrImportar->setRows(Importar::FilasGridImportar(filas_, posiciones_, provincias), static_cast<int>(posiciones_.size()));
    Funciones::MuestraMensajeBarraEstado(stbImportar, QString::number(posiciones_.size()) + QStringLiteral(" filas"));
    jgrImportar->view()->clearSelection();
    herramientas_.value(QStringLiteral("ID_Importar"))->setEnabled(false);
    QApplication::restoreOverrideCursor();
}

void frmImportar::seleccionCambiada()
{
    herramientas_.value(QStringLiteral("ID_Importar"))->setEnabled(!jgrImportar->selectedRows().isEmpty());
}

void frmImportar::ImportarSeleccion()
{
    QList<int> filas = jgrImportar->selectedRows();
    if (filas.isEmpty() || !origen_) return;
    std::sort(filas.begin(), filas.end());
    const int n = static_cast<int>(filas.size());
    if (prompter_->ask(QStringLiteral("Se han seleccionado ") + QString::number(n) + QStringLiteral(" fila") +
                           (n == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" para importar"),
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
    Importar::ImportarBaseDatos(datos_, *prompter_, barra, candidatos, seleccion, *origen_, tipo());
    importado_ = true;
    barTrabajando->setVisible(false);
    QApplication::restoreOverrideCursor();
}

void frmImportar::buscar()
{
    busca(Importar::kBusquedaSolicitantesImportar);
    if (!Funciones::HayResultadoBusqueda()) return;
    const QString cif = Funciones::oResultadoBusqueda().value(QStringLiteral("CIF/NIF")).toString();
    for (int r = 0; r < posiciones_.size(); ++r)
        if (filas_.at(posiciones_.at(r)).candidato.cifNif == cif) {
            jgrImportar->setCurrentRow(r);
            break;
        }
    jgrImportar->view()->setFocus();
}

void frmImportar::CierraOrigen()
{
    origen_.reset();
    const QString copia = Importar::CopiaExtraida(datos_.Usuario());
    if (QFile::exists(copia)) QFile::remove(copia);
}

void frmImportar::reject()
{
    Funciones::GuardaPosicionFormulario(this);
    CierraOrigen();
    QDialog::reject();
}
