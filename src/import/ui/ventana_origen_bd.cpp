/*
 * Supplies the common behaviour of the windows that import from another database or a backup
 * archive, plus two builders of tools and grids. A written path goes through PrecargarOrigen,
 * which lets the derived window take it, unpacks an archive or opens a database directly.
 * PreCargarBaseDatos then keeps the open source in origen_ and the rows read by leePrecarga in
 * filas_, and muestra displays them. An import maps grid rows through posiciones_ to filas_ and
 * reads from origen_, which therefore has to stay open until then. CierraOrigen ends the cycle and
 * deletes the unpacked copy.
 */
#include "import/ui/ventana_origen_bd.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QProgressBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolBar>

#include "import/importar_base_datos.h"
#include "shell/db/busqueda.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db/lecturas_exteriores.h"
#include "shell/db/sqlite.h"
#include "shell/text/extraccion_copia.h"
#include "shell/text/interaction.h"
#include "shell/ui/campo_ruta.h"
#include "shell/ui/cursor_espera.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/formularios.h"
#include "shell/ui/frmQuikFind.h"
#include "shell/ui/navegacion_filas.h"
#include "shell/ui/progress_bar.h"
#include "shell/ui/window_prompter.h"
#include "shell/upgrade/juicio_copia.h"

namespace ImportarVentanas {

// Joins the row tools with the window's own, returns the actions keyed by id and hands the new
// toolbar back through barra. The window must define both ID_Importar and the action named by
// recarga, because their shortcuts are set without a null check.
QHash<QString, QAction*> creaHerramientas(QDialog* ventana, std::span<const Toolbar::Herramienta> propias,
                                          const std::function<void(const QString&)>& pulsada, QToolBar*& barra,
                                          std::initializer_list<std::initializer_list<const char*>> grupos,
                                          const char* recarga)
{
    QHash<QString, QAction*> h =
        Toolbar::crea(ventana, {Toolbar::kHerramientasFilas, propias}, pulsada, {.salirEstandar = true});
    Funciones::MenusFilas(ventana, h);
    Toolbar::atajosEdicion(h);
    h.value(QLatin1String(recarga))->setShortcut(QKeySequence(Qt::Key_F5));
    h.value(QStringLiteral("ID_Importar"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    barra = Toolbar::creaBarra(ventana, QStringLiteral("tlbImportar"));
    barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The icon text is what the toolbar buttons show, while the menus keep the full text. Not
    // every window has all of these ids, so absent ones are skipped.
    for (const auto& [id, texto] : {std::pair{"ID_Atras", "Atrás"}, std::pair{"ID_Precargar", "Precargar"},
                                    std::pair{"ID_Actualizar", "Actualizar"}, std::pair{"ID_Importar", "Importar"},
                                    std::pair{"ID_Buscar", "Buscar"}, std::pair{"ID_Fila_Anterior", "Fila anterior"},
                                    std::pair{"ID_Fila_Siguiente", "Fila siguiente"}})
        if (QAction* a = h.value(QLatin1String(id))) a->setIconText(QString::fromUtf8(texto));
    Toolbar::agrupa(barra, h, grupos, false);
    return h;
}

DataGrid* creaGridPuestos(QWidget* ventana, Prompter* prompter, QAbstractItemView::SelectionMode seleccion)
{
    auto* g = new DataGrid(ventana);
    g->setObjectName(QStringLiteral("jgrImportar"));
    // Users of this grid rely on the order: they read the name from position 0 of their column
    // data and the path from position 2.
    g->setColumns({{QStringLiteral("PUESTO"), QStringLiteral("Puesto"), 2600},
                   {QStringLiteral("Correcto"), QStringLiteral("Importado"), 1300},
                   {QStringLiteral("RUTA"), QStringLiteral("Ruta"), 5200}});
    g->setPrompter(prompter);
    g->view()->setSelectionMode(seleccion);
    return g;
}

}  // namespace ImportarVentanas

VentanaOrigenBD::VentanaOrigenBD(cClaseDatosADO& datos, Prompter* prompter, QWidget* parent)
    : QDialog(parent), datos_(datos)
{
    prompter_ = WindowPrompter::givenOrOwn(prompter, this, propio_);
    // Kept as a replaceable function. Its filter comes before the starting folder, the reverse of
    // QFileDialog, so the two are swapped in the call.
    eligeFichero = [this](const QString& titulo, const QString& filtro, const QString& inicio) {
        return QFileDialog::getOpenFileName(this, titulo, inicio, filtro);
    };
    busca = [this](const QString& origen) { frmQuikFind::Busca(this, origen, datos_, prompter_); };
    barTrabajando = new QProgressBar(this);
    barTrabajando->setObjectName(QStringLiteral("barTrabajando"));
    barTrabajando->setVisible(false);
}

// Covers a window destroyed without passing through reject. The database object in datos_ is still
// used here, so it has to outlive the window.
VentanaOrigenBD::~VentanaOrigenBD() { CierraOrigen(); }

// Builds the choice of source and the path field. Call it before conecta, which connects these
// widgets, and keep the filter for buscaFichero.
QGroupBox* VentanaOrigenBD::creaOrigen(const QString& filtroBD)
{
    filtroBD_ = filtroBD;
    auto* origen = new QGroupBox(QStringLiteral("Origen"), this);
    auto* lo = new QHBoxLayout(origen);
    optBaseDatos = new QRadioButton(QStringLiteral("&Base de datos"), origen);
    optBaseDatos->setObjectName(QStringLiteral("optBaseDatos"));
    optBaseDatos->setToolTip(QStringLiteral("Importar de otra copia de la base de datos"));
    optCopia = new QRadioButton(QStringLiteral("&Copia de seguridad"), origen);
    optCopia->setObjectName(QStringLiteral("optCopia"));
    optCopia->setToolTip(QStringLiteral("Importar de una copia de seguridad"));
    optBaseDatos->setChecked(true);
    txtOrigen = new CampoRuta(QStringLiteral("txtOrigen"), 255, origen);
    txtOrigen->setMinimumWidth(380);
    txtOrigen->edit()->setToolTip(QStringLiteral("Fichero de origen (F4 para buscarlo)"));
    lo->addWidget(optBaseDatos);
    lo->addWidget(optCopia);
    lo->addWidget(txtOrigen, 1);
    return origen;
}

// Needs the actions, the source widgets and the grid to exist already. From here on, pre-loading
// depends on a written path and importing on a selected row.
void VentanaOrigenBD::conecta(DataGrid* grid)
{
    herramientas_.value(QStringLiteral("ID_Precargar"))->setEnabled(false);
    herramientas_.value(QStringLiteral("ID_Importar"))->setEnabled(false);
    // A path written for one kind of source means nothing for the other, so changing the kind
    // drops the path, the open source and the listed rows together.
    auto cambia = [this] {
        txtOrigen->setText(QString());
        herramientas_.value(QStringLiteral("ID_Precargar"))->setEnabled(false);
        CierraOrigen();
        vaciaPrecarga();
        origenCambiado();
    };
    // clicked comes only from the user, even on the button already chosen, so a setChecked in code
    // does not empty the window.
    connect(optBaseDatos, &QRadioButton::clicked, this, cambia);
    connect(optCopia, &QRadioButton::clicked, this, cambia);
    connect(txtOrigen->edit(), &QLineEdit::textChanged, this, [this](const QString& t) {
        // A path of blanks alone counts as empty, as it does in origenEscrito.
        herramientas_.value(QStringLiteral("ID_Precargar"))->setEnabled(!t.trimmed().isEmpty());
    });
    connect(txtOrigen, &CampoRuta::elegir, this, [this] { buscaFichero(); });
    connect(grid->view()->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, grid] {
        herramientas_.value(QStringLiteral("ID_Importar"))->setEnabled(!grid->selectedRows().isEmpty());
    });
}

QString VentanaOrigenBD::origenEscrito() const { return txtOrigen->text().trimmed(); }

// Empties the list and has the derived window redraw it. The source is not closed here; callers
// that need that call CierraOrigen first.
void VentanaOrigenBD::vaciaPrecarga()
{
    filas_.clear();
    precargado_ = false;
    muestra();
}

void VentanaOrigenBD::buscaFichero()
{
    const QString inicio = QCoreApplication::applicationDirPath();
    const QString elegido =
        optCopia->isChecked()
            ? eligeFichero(QStringLiteral("Localizar copia de seguridad"), QStringLiteral("Copia de seguridad (*.zip)"),
                           QDir(inicio).filePath(CopiaSeguridad::kFicheroZip))
            : eligeFichero(QStringLiteral("Localizar base de datos"), filtroBD_, inicio);
    // A cancelled dialog returns an empty string and leaves the written path as it was.
    if (!elegido.isEmpty()) txtOrigen->setText(QDir::toNativeSeparators(elegido));
}

void VentanaOrigenBD::PrecargarOrigen()
{
    if (origenEscrito().isEmpty()) return;
    CursorEspera espera;
    const QString ruta = QDir::fromNativeSeparators(origenEscrito());
    // When the derived window answers true it has dealt with the path itself, and neither route
    // below runs.
    if (precargaPropia(ruta)) {
        // the window's own source
    } else if (optCopia->isChecked()) {
        // The unpacked copy has one fixed path per user. Closing first releases the previous copy
        // and deletes it before the new one is written there, and emptying the list means a failed
        // extraction shows no old rows.
        CierraOrigen();
        vaciaPrecarga();
        if (PrecargarCopiaSeguridad(ruta)) PreCargarBaseDatos(Importar::CopiaExtraida(datos_.Usuario()), true);
    } else {
        PreCargarBaseDatos(ruta);
    }
    // Runs after a failed or cancelled pre-load too, so an override has to check what was really
    // loaded.
    despuesDePrecargar();
    espera.quita();
    txtOrigen->edit()->setFocus();
}

bool VentanaOrigenBD::PrecargarCopiaSeguridad(const QString& archivo)
{
    // Unpacked under the reads' progress window, whose Cancel stops it (an archive may claim gigabytes); without
    // one, on the window's own bar.
    ProgressWindow* ventana = Funciones::VentanaLecturas();
    ProgressBarSink barra(barTrabajando);
    ProgressSink& progreso =
        ventana ? ventana->Muestra(QString(), QStringLiteral("Leyendo ") + QFileInfo(archivo).fileName(), true) : barra;
    barTrabajando->setVisible(!ventana);
    const Error e = Importar::ExtraeCopiaSeguridad(archivo, Importar::CopiaExtraida(datos_.Usuario()), progreso);
    // Both indicators are hidden before the result is examined, so none of the returns below
    // leaves one on screen.
    if (ventana) ventana->Oculta();
    barTrabajando->setVisible(false);
    // Stopped by the user: nothing listed, untold, as a read stopped from that window.
    if (e.number == CopiaSeguridad::kUnzipCancelado) return false;
    if (e) {
        prompter_->message(e.description, Icon::Warning);
        return false;
    }
    return true;
}

Error VentanaOrigenBD::abreCopia(const QString& ruta, cClaseDatosDAO& origen)
{
    // Judged under the reads' progress window from its start, whose Cancel stops the check wherever it is; without
    // one, on the window's own bar.
    ProgressWindow* ventana = Funciones::VentanaLecturas();
    ProgressBarSink barra(barTrabajando);
    ProgressSink& progreso = ventana ? ventana->Muestra(QString(), Funciones::kComprobandoCopia, true) : barra;
    barTrabajando->setVisible(!ventana);
    const Error e = Importar::AbreCopiaSeguridad(datos_, ruta, origen, progreso);
    if (ventana) ventana->Oculta();
    barTrabajando->setVisible(false);
    // The error goes back unreported: PreCargarBaseDatos tells an interruption from a real
    // failure.
    return e;
}

void VentanaOrigenBD::PreCargarBaseDatos(const QString& ruta, bool copia)
{
    filas_.clear();
    precargado_ = false;
    // CierraOrigen must not be used here: for a backup it would delete the file that has just been
    // unpacked and is about to be opened.
    origen_.reset();
    auto origen = std::make_unique<cClaseDatosDAO>();
    Error e = copia ? abreCopia(ruta, *origen) : Importar::AbreOrigenBD(datos_, ruta, true, *origen);
    if (!e) {
        origen_ = std::move(origen);
        // The check can refuse the source without setting e. In that case nothing is reported from
        // here and the list stays empty.
        if (Importar::CompruebaOrigen(datos_, *origen_, *prompter_, e)) {
            ProgressBarSink barra(barTrabajando);
            barTrabajando->setVisible(true);
            QList<Importar::FilaPrecarga> filas = leePrecarga(barra, e);
            barTrabajando->setVisible(false);
            // A source that opens but has no rows is told as a message, not an error, and
            // precargado_ stays false. The path shown is the one the user wrote, not that of the
            // unpacked copy.
            if (!e && filas.isEmpty()) {
                prompter_->message(sinFilas_ + origenEscrito(), Icon::None);
            } else if (!e) {
                filas_ = std::move(filas);
                precargado_ = true;
            }
        }
    }
    // A read the user stopped from the progress window lists nothing, untold.
    if (e && !Sqlite::isInterrupted(e))
        prompter_->reportError(e.at(objectName(), QStringLiteral("PreCargarBaseDatos")));
    // Reached on every outcome, so the grid never keeps rows that filas_ no longer holds.
    muestra();
}

// Returns indexes into filas_, or an empty list when nothing is selected or the user cancels. With
// posiciones_ {0, 3, 7}, selecting rows 2 and 0 gives {0, 7}.
QList<int> VentanaOrigenBD::eligeFilas(DataGrid* grid, const std::function<QString(int n)>& pregunta)
{
    QList<int> filas = grid->selectedRows();
    if (filas.isEmpty()) return {};
    std::sort(filas.begin(), filas.end());
    if (prompter_->ask(pregunta(static_cast<int>(filas.size())), Buttons::OkCancel, Answer::Ok, Icon::Information) !=
        Answer::Ok)
        return {};
    QList<int> elegidas;
    for (const int r : filas) elegidas << posiciones_.at(r);
    return elegidas;
}

void VentanaOrigenBD::importaSeleccion(DataGrid* grid, const std::function<QString(int n)>& pregunta,
                                       Importar::TipoImportacionBD tipo)
{
    // The engine reads from the open source, so without one there is nothing to import.
    if (!origen_) return;
    const QList<int> elegidas = eligeFilas(grid, pregunta);
    if (elegidas.isEmpty()) return;
    if (!avisoImportar_.isEmpty()) prompter_->message(avisoImportar_, Icon::Information);
    QList<Importar::CandidatoBD> candidatos;
    QList<int> seleccion;
    for (const int i : elegidas) {
        candidatos << filas_.at(i).candidato;
        // The size is taken after the append, so the numbers start at 1. For elegidas {4, 9},
        // candidatos holds two entries and seleccion is {1, 2}: positions in the new list, not in
        // filas_.
        seleccion << static_cast<int>(candidatos.size());
    }
    const CursorEspera espera;
    ProgressBarSink barra(barTrabajando);
    barTrabajando->setValue(0);
    barTrabajando->setVisible(true);
    Importar::ImportarBaseDatos(datos_, *prompter_, barra, candidatos, seleccion, *origen_, tipo);
    importado_ = true;
    barTrabajando->setVisible(false);
}

void VentanaOrigenBD::buscaSolicitante(DataGrid* grid)
{
    busca(Importar::kBusquedaSolicitantesImportar);
    if (Funciones::HayResultadoBusqueda()) {
        const QString cif = Funciones::oResultadoBusqueda().value(QStringLiteral("CIF/NIF")).toString();
        // Looks only through the rows on display, so an applicant left out of posiciones_ is not
        // found. The first match wins.
        for (int r = 0; r < posiciones_.size(); ++r)
            if (filas_.at(posiciones_.at(r)).candidato.cifNif == cif) {
                grid->setCurrentRow(r);
                break;
            }
    }
    grid->view()->setFocus();
}

// Handles what these windows share. ID_Importar has no branch here, so each window must take it
// before passing the id on.
void VentanaOrigenBD::herramientaOrigen(const QString& id, DataGrid* grid)
{
    if (id == QLatin1String("ID_Atras") || id == QLatin1String("ID_Salir")) {
        reject();
    } else if (id == QLatin1String("ID_Precargar") || id == QLatin1String("ID_Actualizar")) {
        PrecargarOrigen();
    } else if (id == QLatin1String("ID_Buscar")) {
        buscaSolicitante(grid);
        Funciones::MuestraMensajeBarraEstado(stbImportar, QString());
    } else {
        Funciones::MueveFilaGrid(grid, id);
    }
}

// Wraps a derived window's own import, with n as the end of the bar's range. An n of 0 makes a
// QProgressBar show a busy indicator instead of a percentage.
void VentanaOrigenBD::ejecutaImportacion(int n, const std::function<void(ProgressSink& barra)>& run)
{
    const CursorEspera espera;
    ProgressBarSink barra(barTrabajando);
    barTrabajando->setRange(0, n);
    barTrabajando->setValue(0);
    barra.setText(QString());
    barTrabajando->setVisible(true);
    QAction* precargar = herramientas_.value(QStringLiteral("ID_Precargar"));
    QAction* importar = herramientas_.value(QStringLiteral("ID_Importar"));
    // Disabling the actions also stops their buttons and shortcuts, so neither can start other
    // work while run is busy.
    precargar->setEnabled(false);
    importar->setEnabled(false);
    run(barra);
    importado_ = true;
    precargar->setEnabled(true);
    importar->setEnabled(true);
    barTrabajando->setVisible(false);
}

// The connection goes before the file, since Windows does not normally delete a file that is open.
// The path does not depend on the kind of source, so a leftover copy is also removed when a plain
// database was in use. A second call finds nothing to do.
void VentanaOrigenBD::CierraOrigen()
{
    origen_.reset();
    const QString copia = Importar::CopiaExtraida(datos_.Usuario());
    if (QFile::exists(copia)) QFile::remove(copia);
}

void VentanaOrigenBD::reject()
{
    Funciones::GuardaPosicionFormulario(this);
    CierraOrigen();
    QDialog::reject();
}
