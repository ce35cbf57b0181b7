#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "shell/db/bd_campana.h"

class Prompter;
class cClaseDatosADO;

// A new application whose aid marks come from the agency's campaign databases, written at once.
namespace Solicitudes {

inline const QString kAvisoSubmedida14 = QStringLiteral(
    "No puede importar la Declaración de Superficies de la campaña anterior, debe utilizar el Delimitador Gráfico de "
    "Explotaciones para realizar la Declaración. (Ha solicitado Submedida 14: Agricultura de Conservación del Viñedo "
    "y/o Prima voluntaria adicional de la Submedida 14)");

// Whether the previous campaign's row asks for sub-measure 14 or its premium (its declaration must come from the
// graphic delimiter). The row is the one LeeSolicitudCampana left in the buffer.
bool PideSubmedida14(const cClaseDatosDAO& anterior, Error& error);

// The recovery questions (Yes and No) of the user's two folders, the present campaign's first, each behind the
// heading of its campaign (the present campaign's is fixed): the campaign whose question was answered Yes. A folder not set asks nothing.
std::optional<Funciones::Campana> PreguntaRecuperacion(Prompter& prompter, const QString& carpetaActual,
                                                       const QString& carpetaAnterior, const QString& preguntaActual,
                                                       const QString& cabeceraAnterior,
                                                       const QString& preguntaAnterior);

// What a recovery of marks left for the window.
struct MarcasRecuperadas {
    int solicitud = 0;                  // the application written (the window's current one); 0 when nothing was
    bool agroambientales = false;       // FDECSOLAMB: the agri-environmental tabs are enabled
    bool rechazadaSubmedida14 = false;  // refused for sub-measure 14: the toolbar goes back to its saved state
};

// RecuperaDeclaracionPSU (present campaign) and RecuperaDeclaracionAnnoAnterior (previous campaign): the applicant's
// CAP13_SOLIC row of the campaign file in the folder gives the marks of a new application numbered after his last
// one; its six header rows (and, from the previous campaign, the suckler-cow form when those aids are asked for)
// are written in one transaction. Nothing is written when the applicant is not in the file, when the previous
// campaign asks for sub-measure 14, when the user stops a read of the file from its progress window (untold), or on
// a failure (reported with the procedure's name). The window stays in new-application mode unless an application
// was written.
MarcasRecuperadas RecuperaDeclaracion(cClaseDatosADO& datos, Prompter& prompter, Funciones::Campana campana,
                                      const QString& carpeta, const QString& cifNif, bool admitidoPagoUnico,
                                      bool modificacion, const QDate& hoy = QDate::currentDate());

// The offer made right after a new application that is neither a copy nor a complementary sugar-beet one was asked
// for: by the user's two folders, the present campaign's question first; the recovery of the question answered Yes.
// No folder set: no question, nothing done.
MarcasRecuperadas OfreceRecuperarMarcas(cClaseDatosADO& datos, Prompter& prompter, const QString& carpetaActual,
                                        const QString& carpetaAnterior, const QString& cifNif, bool admitidoPagoUnico,
                                        bool modificacion, const QDate& hoy = QDate::currentDate());

}  // namespace Solicitudes
