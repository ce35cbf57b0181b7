#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class QObject;
class Prompter;
class ProgressSink;
class Report;
class ReportSink;
class cClaseDatosADO;
class cClaseDatosDAO;

// One call of an entry point that a subsystem offers the others (the windows the application window and its
// gateway open, the checks they run, the farm-notebook pages): the caller's services, the SIGPAC data object and
// the properties the caller sets before, named as the window or procedure names them ("LetCifNif", "LetSolicitud",
// "LetNombreSolicitante", ...). What the entry gives back it writes into the same properties.
struct EntryCall {
    EntryCall(cClaseDatosADO& datos, Prompter& prompter) : datos(datos), prompter(prompter) {}

    cClaseDatosADO& datos;
    Prompter& prompter;
    ProgressSink* progreso = nullptr;
    ReportSink* informes = nullptr;
    QObject* ventana = nullptr;        // the calling window: a window opened is modal to it
    cClaseDatosDAO* sigpac = nullptr;  // SetoSIGPAC: nullptr when the SIGPAC data are not available
    // A report entry hands the report it made here; the caller prints or previews it.
    std::function<void(Report&)> entregaInforme;
    QVariantMap propiedades;
};

// True when the entry ran to its end (for a check: it ran and wrote its findings; for a window: it was shown).
using EntryPoint = std::function<bool(EntryCall&)>;

// The one registry of entry points by name ("frmPrepImprimir", "ResumenSuperficies.ResumenSup", ...). Each
// subsystem registers its own; callers reach them only through here and never include a subsystem's windows. An
// entry without a function is not part of this version: calling it gives the "not available" answer and changes
// nothing.
namespace EntryPoints {

// Registers or replaces an entry; caption names it in the "not available" answer.
void add(const QString& name, const QString& caption, EntryPoint entry = {});
bool contains(const QString& name);
// Whether the entry is built (it has a function).
bool available(const QString& name);
QString caption(const QString& name);
QStringList names();

// Runs the entry. One not built (or not registered) answers "not available" through the call's prompter and
// gives false.
bool call(const QString& name, EntryCall& call);

}  // namespace EntryPoints
