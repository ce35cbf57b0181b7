#pragma once

#include <QList>
#include <QString>

#include "shell/text/error.h"

class cClaseDatosADO;

namespace Declaracion {

// One line of the window of sub-measure start years: its caption and the year shown (empty when the application
// does not ask for the sub-measure or the applicant has no recorded year).
struct LineaSubmedidaAnyo {
    QString titulo;
    QString anyo;
};

// " Solicitante: " is followed by this: CIF/NIF, a blank, the name, " Solicitud: " and the number.
QString TextoSolicitanteSubmedidas(const QString& cifNif, const QString& nombre, const QString& solicitud);

// The eleven lines for the application: a year where the header asks for the sub-measure, from the applicant's
// M00SMI row for sub-measures 1, 2, 3, 4 and 13, a fixed year for the others. Without a header row no year shows.
QList<LineaSubmedidaAnyo> SubmedidasAnyoInicio(cClaseDatosADO& datos, const QString& cifNif, int solicitud,
                                               Error& error);

}  // namespace Declaracion
