#pragma once

#include <QString>
#include <QStringList>

#include "shell/text/error.h"

class Prompter;
class ProgressSink;
class cClaseDatosADO;

// Commands of the applicant window's toolbar that work on the database: deleting applicants from the list,
// clearing the entitlement options, and what the search offers on each tab.
namespace Solicitantes {

struct ResultadoBorrarSolicitantes {
    QStringList borrados;   // CIF/NIF of the applicants deleted, in order
    bool detenido = false;  // an error stopped the command (it was shown)
};

// Deletes each applicant with its dependants, in order: each is locked first (a refusal skips it, with the lock's
// message) and deleted in one transaction; a failed delete releases the lock. After each one the progress shows
// "Borrando i de n solicitantes". A delete refused because another user holds the lock names him and stops.
ResultadoBorrarSolicitantes BorrarSolicitantes(cClaseDatosADO& datos, Prompter& prompter, ProgressSink& progreso,
                                               const QStringList& cifNifs);

// The message of a delete refused because another user holds the applicant's lock.
QString MensajeSolicitanteBloqueado(cClaseDatosADO& datos, const QString& cifNif, Error& error);

// "ID_Borrar" on tab "Der": the five options of the applicant cleared.
[[nodiscard]] Error BorrarOpcionesDerechos(cClaseDatosADO& datos, const QString& cifNif);

// The rows the search window offers on a tab (SQL text for the search window, the applicant's CIF/NIF written as
// a literal), and the column whose value is looked for in the tab's grid; empty on tab "Der".
QString OrigenBusqueda(int pestana, const QString& cifNif);
QString ClaveBusqueda(int pestana);

}  // namespace Solicitantes
