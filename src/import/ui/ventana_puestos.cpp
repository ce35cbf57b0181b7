/*
 * Builds the shared shell of a window that lists workstations and imports from the chosen ones. A
 * derived class calls creaMarco first: its callback makes the body, jgrImportar included, and
 * leePuestos then fills that grid. Toolbar clicks come back through the virtual pulsaHerramienta,
 * so each window decides what its tools do. All questions go through prompter_, whether the caller
 * supplied it or propio_ owns it.
 */
#include "import/ui/ventana_puestos.h"

#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "import/ui/ventana_origen_bd.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"
#include "shell/ui/cargas.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/formularios.h"
#include "shell/ui/window_frame.h"
#include "shell/ui/window_prompter.h"

VentanaPuestos::VentanaPuestos(cClaseDatosADO& datos, Prompter* prompter, QWidget* parent)
    : QDialog(parent), datos_(datos)
{
    prompter_ = WindowPrompter::givenOrOwn(prompter, this, propio_);
}

// Defaulted here and not in the header, where Prompter is only forward declared: propio_ needs the
// complete type to delete it.
VentanaPuestos::~VentanaPuestos() = default;

void VentanaPuestos::creaMarco(const QString& nombre, const QString& titulo, const QSize& tamano,
                               std::span<const Toolbar::Herramienta> propias,
                               std::initializer_list<std::initializer_list<const char*>> grupos,
                               const std::function<QWidget*()>& cuerpo)
{
    // Must run before the frame is begun, since it sets tlbImportar, which the next call places in
    // the window.
    herramientas_ = ImportarVentanas::creaHerramientas(
        this, propias, [this](const QString& id) { pulsaHerramienta(id); }, tlbImportar, grupos, "ID_Actualizar");
    QVBoxLayout* layout = WindowFrame::begin(this, nombre, titulo, tamano, nullptr, tlbImportar, false);
    QVBoxLayout* caja = WindowFrame::body(layout, QMargins(8, 6, 8, 6));
    // The stretch of 1 gives the body the spare height; the working bar below it stays hidden
    // until an import shows it.
    caja->addWidget(cuerpo(), 1);
    barTrabajando = new QProgressBar(this);
    barTrabajando->setObjectName(QStringLiteral("barTrabajando"));
    barTrabajando->setVisible(false);
    caja->addWidget(barTrabajando);
    WindowFrame::helpLine(this, layout, 1, 8);
    stbImportar = WindowFrame::statusBar(this, layout, QStringLiteral("stbImportar"));

    Funciones::InicializaFormulario(this);
    Funciones::MuestraUsuarioBarraEstado(stbImportar);
}

void VentanaPuestos::leePuestos()
{
    QString consulta = QStringLiteral("Mantenimiento de importar por puesto");
    Funciones::CargaDatosGridEx(jgrImportar, consulta, numFilas_, numColumnas_, puestos_, datos_, *prompter_);
}

bool VentanaPuestos::confirmaSeleccion(int n, const QString& singular, const QString& plural)
{
    return prompter_->ask(SpanishText::selected(n, singular, plural), Buttons::OkCancel, Answer::Ok,
                          Icon::Information) == Answer::Ok;
}

void VentanaPuestos::reject()
{
    // Qt also sends Escape and the title bar's close button through reject, so the position is
    // kept on those paths too.
    Funciones::GuardaPosicionFormulario(this);
    QDialog::reject();
}
