#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "shell/db/funciones_solicitud.h"
#include "shell/text/error.h"

class Prompter;
class cClaseDatosADO;

// Copy, allegation rows and deletion of an applicant's applications.
namespace Solicitudes {

// Whether the applicant is listed in M00SRA (complementary sugar beet) or M00ADM (admitted to the single payment).
bool EnListaRemolacha(cClaseDatosADO& datos, const QString& cifNif, Error& error);
bool AdmitidoPagoUnico(cClaseDatosADO& datos, const QString& cifNif, Error& error);

inline const QString kRemolachaRechazada = QStringLiteral(
    "Se ha detectado que no se marcó la Solicitud de Ayuda a los Productores de Remolacha Azucarera en su Solicitud "
    "Única, por lo que no tiene derecho a presentar la correspondiente declaración en el plazo  habilitado para ello. "
    "En caso de insistir en su presentación, debe dirigirse a la Delegación Provincial de  Tesmaria que le "
    "corresponda.");

// An application that a new one may start from.
struct OrigenCopia {
    int numero = 0;
    bool superficies = false;                                                 // FDE1SUPERFI
    Funciones::EstadoSolicitud estado = Funciones::EstadoSolicitud::Abierta;  // FDE2ESTPAC
};
// The applicant's applications in number order.
QList<OrigenCopia> SolicitudesParaCopiar(cClaseDatosADO& datos, const QString& cifNif, Error& error);

// One D00AIN row per general incidence of the applicant for the allegation numbered `numero`, numbered 1..n, with
// the values M00INC names. Joins the caller's transaction (the one that creates the application).
[[nodiscard]] Error InsertaAlegaciones(cClaseDatosADO& datos, const QString& cifNif, int numero);

// Copies every row of table "D00" + codigo of application `origen` to `destino`. Only the codes of the copy's
// fixed lists are accepted.
[[nodiscard]] Error CopiaTablaSolicitud(cClaseDatosADO& datos, const QString& codigo, const QString& cifNif, int origen,
                                        int destino);

// Writes into the parcels of the application the incidence criteria of the latest validation.
[[nodiscard]] Error AsignaCriteriosAlegaEnParcelas(cClaseDatosADO& datos, const QString& cifNif, int destino);

// Copies application `origen` as a new application of the applicant (an allegation when `alegacion`), open and
// without registration, print or control-code values, and gives its number, the applicant's next one taken inside
// the copy's transaction. One transaction: on failure nothing of the copy is left, the error is reported with "No se
// ha podido realizar la copia de la solicitud" and the answer is 0.
int CopiaSolicitud(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int origen, bool alegacion,
                   const QDate& hoy = QDate::currentDate());

// Deletes the application with its dependent rows; the applicant's general-data mark is cleared when it was his last
// one. One transaction. An application another workstation deleted meanwhile is error 9000 (kTextoFilaBorrada).
[[nodiscard]] Error BorraSolicitud(cClaseDatosADO& datos, const QString& cifNif, int solicitud);

}  // namespace Solicitudes
