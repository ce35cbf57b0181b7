#pragma once

#include <QString>

#include "applicants/solicitante.h"

class cClaseDatosADO;
class Prompter;
class RowList;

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

// Whose data a save changes that go into the control code of the applicant's applications.
enum class DatosDelCodigo { Solicitante, Explotacion };

// The save's warning when those data go into the code of closed or remitted applications and allegations, each of
// `filas` (FDE2CODSOL, and Modificacion true for an allegation) named: its forms, and the agency's file of a remitted
// one, carry the code the old data gave. "la solicitud nº 2", "las solicitudes nº 1 y 3 y de la alegación nº 4".
QString AvisoCodigoControl(DatosDelCodigo de, const RowList& filas);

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
