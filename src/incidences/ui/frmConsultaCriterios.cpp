/*
 * Shows the incidences of one applicant in a page shared with other windows, and holds a lock on
 * that applicant meanwhile. The constructor builds the controls and fills the validation list, but
 * loads no rows, because the caller sets the applicant's properties only afterwards. The rows come
 * with Activa, run at each window activation, which writes the header, takes the lock and resets
 * the page. done gives the lock back.
 */
#include "incidences/ui/frmConsultaCriterios.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "incidences/entradas_incidencias.h"
#include "incidences/listados_incidencias.h"
#include "incidences/validaciones.h"
#include "shell/db/cclasedatosado.h"
#include "shell/session/entry_points.h"
#include "shell/text/interaction.h"
#include "shell/ui/cursor_espera.h"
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

}  // namespace

frmConsultaCriterios::frmConsultaCriterios(cClaseDatosADO& datos, Prompter* prompter, QWidget* parent)
    : QDialog(parent), datos_(datos)
{
    prompter_ = WindowPrompter::givenOrOwn(prompter, this, propio_);
    // Goes through the entry point, so this window does not depend on the description dialog's
    // class. The call carries this window as the parent.
    abreDescripcion = [this](qint64 incidencia) {
        EntryCall c(datos_, *prompter_);
        c.ventana = this;
        c.propiedades = {{QStringLiteral("Incidencia"), incidencia}};
        EntryPoints::call(kFrmDescripcionesIncidencias, c);
    };

    herramientas_ = Toolbar::crea(this, {kHerramientasCriterios}, [this](const QString& id) { pulsaHerramienta(id); },
                                  {.salirEstandar = true});
    tlbLinAyu = Toolbar::creaBarra(this, QStringLiteral("tlbLinAyu"));
    tlbLinAyu->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    herramientas_.value(QStringLiteral("ID_Descripciondeincidencias"))->setIconText(QStringLiteral("Descripción"));
    Toolbar::agrupa(tlbLinAyu, herramientas_, {{"ID_Deshacer"}, {"ID_Descripciondeincidencias"}}, false);

    QVBoxLayout* layout = WindowFrame::begin(this, kVentanaCriterios, QStringLiteral("Consulta código de error"),
                                             QSize(980, 680), nullptr, tlbLinAyu, false);
    QVBoxLayout* cuerpo = WindowFrame::body(layout, QMargins(8, 6, 8, 6));
    lblSolicitante = WindowFrame::applicantLine(this, cuerpo);

    auto* pestanas = new QTabWidget(this);
    // The lambda reads LetCifNif each time the page prepares a request, not now, when the property
    // is still empty.
    pagina_ = new PaginaDiagnostico(
        PaginaDiagnostico::Forma::Consulta, datos_, *prompter_, kVentanaCriterios,
        [this](PeticionDiagnostico& p) { p.cifNif = LetCifNif; }, pestanas);
    // Copies the page's control pointers into the window's own ControlesDiagnostico base. It must
    // come before cboNumVal and the grids are used below; the page keeps owning its widgets.
    static_cast<ControlesDiagnostico&>(*this) = *pagina_;
    pestanas->addTab(pagina_, QStringLiteral("&Alegaciones"));
    cuerpo->addWidget(pestanas, 1);

    Funciones::InicializaFormulario(this);
    const std::optional<QStringList> validaciones = ListaValidaciones(datos_, *prompter_);
    // No list at all and an empty list end alike: the combo has no items and is disabled.
    if (validaciones) cboNumVal->addItems(*validaciones);
    cboNumVal->setEnabled(cboNumVal->count() > 0);
    Funciones::ConfiguraJanusGridEx(jgrRecintos);
    Funciones::ConfiguraJanusGridEx(jgrDiagnosticoRecintos);

    // The code column's description: the row's incidence code.
    connect(jgrDiagnosticoRecintos, &DataGrid::rowActivated, this, [this](int fila) {
        const QVariant codigo = pagina_->valor(fila, kColDiagCriterio);
        if (!codigo.isNull()) abreDescripcion(codigo.toLongLong());
    });
}

frmConsultaCriterios::~frmConsultaCriterios() = default;

bool frmConsultaCriterios::event(QEvent* e)
{
    const bool r = QDialog::event(e);
    // The base class handles the event first. Activation also happens on coming back from another
    // window, such as the description dialog, so Activa has to bear being repeated.
    if (e->type() == QEvent::WindowActivate) Activa();
    return r;
}

void frmConsultaCriterios::Activa()
{
    lblSolicitante->setText(QLatin1Char(' ') + LetCifNif + QLatin1Char(' ') + LetNombreSolicitante +
                            QStringLiteral(" Solicitud: ") + LetSolicitud);
    // Asked only once, before the window takes its first lock. On a later activation the window's
    // own lock would be found and taken for one the user already held.
    if (!comprobadoAntes_) {
        comprobadoAntes_ = true;
        yaEraDelUsuario_ = BloqueadoPorUsuario(datos_, LetCifNif);
    }
    BloqueoSolicitante bloqueo(datos_, *prompter_, LetCifNif);
    // Without the lock the lists are not loaded; the header has been written already.
    if (!bloqueo.tomado()) return;
    // A lock the user held before opening the window stays with the user.
    if (yaEraDelUsuario_)
        bloqueo.conserva();
    else
        bloqueo_ = std::move(bloqueo);
    const CursorEspera espera;
    // A kind of "Generales" chosen stays chosen.
    pagina_->Restablece(true);
}

void frmConsultaCriterios::pulsaHerramienta(const QString& id)
{
    if (id == QLatin1String("ID_Salir")) {
        reject();
    } else if (id == QLatin1String("ID_Descripciondeincidencias")) {
        // The toolbar opens the descriptions at code 1, whatever row is current; activating a row
        // opens that row's own code.
        abreDescripcion(1);
    }
    // ID_Deshacer does nothing in a read-only window.
}

void frmConsultaCriterios::done(int r)
{
    Funciones::GuardaPosicionFormulario(this);
    // Released here because accepting and rejecting both pass through done, so the applicant is
    // free as soon as the window closes, even if the object lives on.
    bloqueo_.suelta();
    QDialog::done(r);
}
