#pragma once

#include <QDate>
#include <QString>

#include "applications/cabecera_solicitud.h"
#include "shell/text/error.h"

class Prompter;
class cClaseDatosADO;

// The save of an application's header as the application window holds it.
namespace Solicitudes {

// Checks and saves the header: creates the six rows of a new application (under the number the window showed or,
// when another workstation has taken it meanwhile, the applicant's next one, read inside the save's transaction and
// given back in cabecera.solicitud) or rewrites the four header rows,
// reopens a changed application, carries out the pending deletions, keeps the livestock forms and totals in step and
// then computes the derived marks. One transaction: a refusal or failure leaves the database as it was (the failure
// is reported). On success the pending deletions are consumed and the window leaves new mode.
bool GuardarSolicitud(cClaseDatosADO& datos, Prompter& prompter, CabeceraSolicitud& cabecera,
                      const QDate& hoy = QDate::currentDate());

// The save's refusal of an agri-environmental application that asks for no sub-measure (nor measure F nor the
// declarative GAN).
bool FaltaSubmedidaAgroambiental(const CabeceraSolicitud& cabecera);

// Removes the agri-environmental data of an application (marks, amount, allegation text, GAN form, parcel
// measures). Joins the caller's transaction.
[[nodiscard]] Error BorraAgroambientales(cClaseDatosADO& datos, const QString& cifNif, int solicitud);

}  // namespace Solicitudes
