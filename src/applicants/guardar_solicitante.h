#pragma once

#include <QString>

#include "applicants/solicitante.h"

class cClaseDatosADO;
class Prompter;

// Saving the applicant data tab and the entitlement options tab of the applicant window.
namespace Solicitantes {

struct ResultadoGuardar {
    bool guardado = false;
    QString campo;               // the field that gets the focus after a failed check; empty when none does
    bool tieneDerechos = false;  // the entitlements tab is offered after the save
};

// The checks of the save in their order: the first failure shows its message and names the field to focus;
// warnings found on the way are confirmed once at the end. The record is adapted as the checks adapt the fields
// (codes padded, a company's second surname and name emptied).
ResultadoGuardar CompruebaSolicitante(cClaseDatosADO& datos, Prompter& prompter, DatosSolicitante& d,
                                      EstadoSolicitante& estado, const Contexto& contexto);

// Guardar on the data tab: the checks, then in one transaction the move of the dependants to a changed CIF/NIF,
// the applicant row (a new one inserted locked by the user) and its bank row. Any error undoes all of it and goes
// to the error path. After a save the state holds the stored values and the special-situation notice is shown
// when the applicant is listed.
ResultadoGuardar GuardarSolicitante(cClaseDatosADO& datos, Prompter& prompter, DatosSolicitante& d,
                                    EstadoSolicitante& estado, const Contexto& contexto);

// Guardar on the options tab: A1 or A2 must be checked; the five options are written in the stored applicant row.
ResultadoGuardar GuardarOpcionesDerechos(cClaseDatosADO& datos, Prompter& prompter, const DatosSolicitante& d,
                                         EstadoSolicitante& estado);

// With no option checked, asks whether to delete the applicant's entitlements (OK deletes them). The answer is
// whether the entitlements tab stays offered.
bool CompruebaOpcionesDerechos(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif,
                               const OpcionesDerechos& opciones, Error& error);

// The window's own writes to the stored applicant row (the livestock and entitlement imports, the current livestock
// units, the authorisation's e-mail and mobile) are bracketed by these two: when the row still had the stamp the
// window read before them, the stamp it has after them is the one the next save checks. A row someone else wrote
// before keeps failing that check.
bool SelloAlDia(cClaseDatosADO& datos, const EstadoSolicitante& estado);
void TomaSello(cClaseDatosADO& datos, EstadoSolicitante& estado);

// Whether the applicant's row has any entitlement option set ("[Tiene Der]").
bool TieneDerechos(cClaseDatosADO& datos, const QString& cifNif);

// Whether the applicant is listed among the farmers in a special situation (M00AFE of the incidences database,
// created from the template when missing). Errors are reported and answer false.
bool EsAfectado(Prompter& prompter, const QString& cifNif, const Contexto& contexto);

}  // namespace Solicitantes
