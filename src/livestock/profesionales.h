#pragma once

#include <QDate>
#include <QStringList>

#include "shell/text/error.h"

class Prompter;
class cClaseDatosADO;

// The professional farmers who are partners of a suckler-cow holding, kept per application in D00PRO.
namespace Ganaderia {

inline const QString kNifSolicitanteEnSocios =
    QStringLiteral("El NIF del solicitante no puede aparecer en la lista de NIF de socios profesionales de la "
                   "agricultura");

// The partners' CIF/NIFs in their line order.
QStringList LeeProfesionales(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error);

struct GuardadoProfesionales {
    bool guardado = false;  // false: refused (told) or failed (error)
    Error error;
};
// Replaces the application's partners by the list, numbered 1 to n. A closed application is refused, and so is a
// list holding the applicant's own CIF/NIF; both are told. One transaction, the application open again.
GuardadoProfesionales GuardaProfesionales(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif,
                                          int solicitud, const QStringList& socios,
                                          const QDate& hoy = QDate::currentDate());

// Deletes the stored partner of that line number, at once. False when there was none or the application is closed
// (told); a failure comes back in error.
bool BorraProfesional(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud, int numero,
                      Error& error);

}  // namespace Ganaderia
