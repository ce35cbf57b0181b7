/*
 * Maintains the table that pairs an incidence code with a DBF field and an MDB field, on top of
 * the generic maintenance window. The grid sits on one tab and the edited row on the other; fila_
 * holds the row as last read or saved, and Guardar writes a copy of it with the fields' values.
 * pestana_ remembers the tab the window is really in, so that a tab change by the user can be told
 * from one made in code. Loading, new-row mode and saving all go through the overrides that the
 * base window calls.
 */
#include "admin/ui/frmConversion.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>

#include "shell/text/interaction.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/formularios.h"

using namespace Administracion;

namespace {

constexpr int kPestanaGeneral = 0;
constexpr int kPestanaDetalles = 1;
// The list's column that holds the row's Id.
constexpr int kColumnaIdConversion = 3;

// The first entry counts as no choice, just like an index of -1, so both give an empty string.
QString campoElegido(const QComboBox* c) { return c->currentIndex() <= 0 ? QString() : c->currentText(); }

}  // namespace

frmConversion::frmConversion(cClaseDatosADO& datos, Prompter* prompter, QWidget* parent)
    : VentanaMantenimiento(
          datos, prompter, parent, QStringLiteral("frmConversion"),
          QStringLiteral("Tabla de conversión de incidencias"), QStringLiteral("tlbConversion"),
          QStringLiteral("jgrConversion"),
          {{QStringLiteral("Codigo"), QStringLiteral("Código error"), 1500, Qt::AlignRight | Qt::AlignVCenter},
           {QStringLiteral("DBF"), QStringLiteral("Campo DBF"), 2600},
           {QStringLiteral("MDB"), QStringLiteral("Campo MDB"), 2600},
           [] {
               // The Id travels in the grid as a hidden fourth column, index 3, which is what
               // kColumnaIdConversion names. Moving or adding columns before it means changing
               // that constant.
               GridColumn id(QStringLiteral("Id"), QStringLiteral("Id"), 0);
               id.visible = false;
               return id;
           }()},
          QStringLiteral("Mantenimiento de conversion"), QString())
{
    // Makes the row's Id, not the visible error code, the code that the base window hands to
    // CargaDatos and Borrar.
    setColumnaCodigo(kColumnaIdConversion);
    resize(640, 560);
    // This window neither searches nor prints.
    for (const char* id : {"ID_Buscar", "ID_Imprimir"})
        if (QAction* a = herramienta(QLatin1String(id))) a->setVisible(false);

    tabConversion = new QTabWidget(this);
    tabConversion->setObjectName(QStringLiteral("tabConversion"));
    auto* general = new QWidget(tabConversion);
    auto* lg = new QVBoxLayout(general);
    lg->setContentsMargins(4, 4, 4, 4);
    // The grid leaves the base window's layout for the first tab; the tab widget then takes its
    // place in the body.
    cuerpo()->removeWidget(grid());
    grid()->setParent(general);
    lg->addWidget(grid());
    tabConversion->addTab(general, QStringLiteral("Ge&neral"));

    auto* detalles = new QWidget(tabConversion);
    detalles->setObjectName(QStringLiteral("fraDetalles"));
    auto* f = new QFormLayout(detalles);
    f->setContentsMargins(16, 16, 16, 16);
    f->setVerticalSpacing(10);
    txtIncCodigo = new IntegerField(detalles);
    txtIncCodigo->setObjectName(QStringLiteral("txtIncCodigo"));
    txtIncCodigo->setMaxLength(5);
    txtIncCodigo->setMaximumWidth(90);
    txtIncCodigo->setToolTip(QStringLiteral("Introduzca el código de la incidencia"));
    Funciones::setTag(txtIncCodigo, QStringLiteral("Código:"));
    cboIncCamDBF = new QComboBox(detalles);
    cboIncCamDBF->setObjectName(QStringLiteral("cboIncCamDBF"));
    cboIncCamDBF->setMinimumWidth(220);
    cboIncCamDBF->setToolTip(QStringLiteral("Seleccione el campo del fichero de diagnóstico"));
    cboIncCamMDB = new QComboBox(detalles);
    cboIncCamMDB->setObjectName(QStringLiteral("cboIncCamMDB"));
    cboIncCamMDB->setMinimumWidth(220);
    cboIncCamMDB->setToolTip(QStringLiteral("Seleccione el campo de la ficha de incidencias"));
    f->addRow(QStringLiteral("Código:"), txtIncCodigo);
    f->addRow(QStringLiteral("Campo del DBF:"), cboIncCamDBF);
    f->addRow(QStringLiteral("Campo del MDB:"), cboIncCamMDB);
    tabConversion->addTab(detalles, QStringLiteral("D&etalles"));
    cuerpo()->addWidget(tabConversion, 1);

    // Read once and kept: CargaDatos and NuevoRegistro fill the combo again from this list without
    // another query.
    camposDbf_ = CamposDiagnostico(datos_);
    Funciones::RellenaCombo(cboIncCamDBF, camposDbf_, QString(), false);
    Funciones::RellenaCombo(cboIncCamMDB, CamposFicha(), QString(), false);
    conectaCambios(detalles);
    connect(tabConversion, &QTabWidget::currentChanged, this, [this](int p) { cambiaPestana(p); });
    connect(grid(), &DataGrid::rowActivated, this, [this](int) { MuestraDetalle(); });
    Inicia();
}

QWidget* frmConversion::campoCodigo() const { return txtIncCodigo; }

bool frmConversion::enDetalle() const { return tabConversion->currentIndex() == kPestanaDetalles; }

// Changes tab from code. pestana_ is set first and the signals are blocked, so cambiaPestana, with
// its question and its loading, runs only for changes that come through the signal.
void frmConversion::muestraPestana(int pestana)
{
    pestana_ = pestana;
    const QSignalBlocker bloqueo(tabConversion);
    tabConversion->setCurrentIndex(pestana);
}

void frmConversion::cambiaPestana(int pestana)
{
    if (pestana == pestana_) return;
    if (pestana == kPestanaGeneral) {
        // Leaving the detail with changes asks first; it ends new-row mode.
        if (Modificado() && !Funciones::ConfirmaSalirSinGuardar(*prompter_)) {
            // The signal arrives when the tab has already moved, so staying in the detail means
            // going back to it. pestana_ still says detail at this point.
            muestraPestana(kPestanaDetalles);
            return;
        }
        pestana_ = kPestanaGeneral;
        SetNuevo(false);
        Limpia();
        Estado(2);
        Estado(0);
        return;
    }
    pestana_ = kPestanaDetalles;
    // In new-row mode there is no stored row to read, and loading one would end the mode.
    if (!Nuevo()) CargaDatos();
}

void frmConversion::MuestraDetalle()
{
    if (grid()->currentRow() < 0) return;
    muestraPestana(kPestanaDetalles);
    CargaDatos();
    // CargaDatos goes back to the list when the row cannot be shown, so the focus moves only if
    // the detail is still in front.
    if (enDetalle()) txtIncCodigo->setFocus();
}

void frmConversion::CargaDatos()
{
    // The list shows the row just saved in new-row mode: the detail stays ready for another one.
    if (std::exchange(nuevaGuardada_, false) && Nuevo()) return;
    if (!enDetalle()) {
        Estado(2);
        Estado(0);
        return;
    }
    const qint64 id = codigoActual().toLongLong();
    bool hay = false;
    // An empty or non-numeric code converts to 0, which skips the read: leida is false and the
    // window returns to the list without the warning. The warning is kept for a read that worked
    // and found no row.
    const bool leida = id != 0 && LeeConversion(datos_, *prompter_, id, fila_, hay);
    if (!leida || !hay) {
        // Gone meanwhile: the grid again.
        if (leida) prompter_->message(kRegistroNoExiste, Icon::Warning);
        SetNuevo(false);
        Limpia();
        muestraPestana(kPestanaGeneral);
        Estado(2);
        Estado(0);
        return;
    }
    SetCargando(true);
    txtIncCodigo->setValue(fila_.codigo);
    // The entries are built from the known fields together with the row's own value, which is then
    // the one selected.
    Funciones::RellenaCombo(cboIncCamDBF, EntradasLista(camposDbf_, fila_.campoDbf), fila_.campoDbf, false);
    Funciones::RellenaCombo(cboIncCamMDB, EntradasLista(CamposFicha(), fila_.campoMdb), fila_.campoMdb, false);
    SetNuevo(false);
    Limpia();
    Estado(2);
    Estado(0);
}

void frmConversion::NuevoRegistro()
{
    SetCargando(true);
    // Guardar starts from fila_, so a blank one keeps the values of the row shown before out of
    // the new row.
    fila_ = FilaConversion();
    txtIncCodigo->setValue(0);
    Funciones::RellenaCombo(cboIncCamDBF, camposDbf_, QString(), false);
    Funciones::RellenaCombo(cboIncCamMDB, CamposFicha(), QString(), false);
    SetNuevo(true);
    muestraPestana(kPestanaDetalles);
    Limpia();
}

bool frmConversion::Guardar()
{
    if (!Funciones::Relleno(txtIncCodigo, tabConversion, kPestanaDetalles, *prompter_)) {
        // Relleno is given the tab widget and the page, so the tab in front may have changed;
        // pestana_ is brought back in step with it.
        pestana_ = tabConversion->currentIndex();
        return false;
    }
    // Works on a copy, so that what has no field on the tab is passed on unchanged and a failed
    // save leaves fila_ as it was. A new row goes in with Id 0; guardado_ takes the Id after the
    // call, for codigoGuardado.
    FilaConversion fila = fila_;
    if (Nuevo()) fila.id = 0;
    fila.codigo = txtIncCodigo->value();
    fila.campoDbf = campoElegido(cboIncCamDBF);
    fila.campoMdb = campoElegido(cboIncCamMDB);
    if (!GuardaConversion(datos_, *prompter_, fila)) return false;
    guardado_ = fila.id;
    fila_ = fila;
    // CargaDatos uses this mark up the next time it runs, and so leaves the fields of new-row mode
    // alone.
    nuevaGuardada_ = Nuevo();
    return true;
}

bool frmConversion::Borrar(const QString& codigo) { return BorraConversion(datos_, *prompter_, codigo.toLongLong()); }

void frmConversion::pulsaHerramienta(const QString& id)
{
    // Undo asks before the base window acts on it, and a disabled tool must not bring up the
    // question.
    if (id == QLatin1String("ID_Deshacer")) {
        QAction* a = herramienta(id);
        if (a && !a->isEnabled()) return;
        if (Modificado() && !Funciones::ConfirmaSalirSinGuardar(*prompter_)) return;
    }
    VentanaMantenimiento::pulsaHerramienta(id);
    // A mark that no CargaDatos used up during this tool would make a later load be skipped.
    nuevaGuardada_ = false;
}

bool frmConversion::eventFilter(QObject* watched, QEvent* event)
{
    // Enter is consumed here to open the detail; other events go on to the base window.
    if (watched == grid()->view() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            MuestraDetalle();
            return true;
        }
    }
    return VentanaMantenimiento::eventFilter(watched, event);
}
