#pragma once

#include <QString>

class cClaseDatosADO;
class Prompter;

// Procedures kept with the applicant window that no operation of the register calls: tests of a CIF/NIF against
// reference lists (a query that fails is reported by the data object and gives false), and the livestock flag of
// an applicant's applications (errors go to the error path).
namespace Solicitantes {

bool EsCedente(cClaseDatosADO& datos, const QString& cifNif);
bool EsCesionario(cClaseDatosADO& datos, const QString& cifNif);
bool EsArrendatario(cClaseDatosADO& datos, const QString& cifNif);
bool EsArrendador(cClaseDatosADO& datos, const QString& cifNif);
// total: the matching row's TOTAL, 0 when none.
bool EsAgricultor100(cClaseDatosADO& datos, const QString& cifNif, double& total);

// Sets the livestock flag of each application of the applicant that asks for the single payment.
void ActivarBotonGanaderia(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif);
// Clears it in each application that asks for none of the livestock aid lines.
void DesactivarBotonGanaderia(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif);

}  // namespace Solicitantes
