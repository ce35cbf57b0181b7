#pragma once

#include <QString>
#include <QVariantList>

#include "applicants/fichas_solicitante.h"
#include "shell/text/error.h"

class Prompter;
class cClaseDatosADO;

// The applicant's livestock holdings (D00EXP): the holding type of the option buttons, the regional and national
// forms of the holding code, and the delete of a holding, refused while an application's livestock forms use it
// (its save is GuardarExplotacion).
namespace Solicitantes {

// Holding types of the frame "Tipo de explotación", as stored.
enum TipoExplotacion : int { kSinTipo = 0, kBovino = 1, kOvinoCaprino = 2, kBovinoOvinoCaprino = 3, kOtros = 4 };

// The type the four option buttons give: "Otros" first, then the mixed one, then sheep and goats, then cattle.
int ObtieneTipoExplotacion(bool bovino, bool ovinoCaprino, bool bovinoOvinoCaprino, bool otros);

// Regional form (municipality, province letters, seven digits) to national form ("ES", province, municipality, the
// rest) and back, through the province registration letters of M00CEX. Letters no province bears give "ES" and
// five blanks before the rest; a province without letters gives the municipality and the rest alone.
QString PrefijoCodigoExplotacion(cClaseDatosADO& datos, const QString& codigoAutonomico, Error& error);
QString ConvierteCodigoNacional(cClaseDatosADO& datos, const QString& codigoAutonomico, Error& error);
QString ConvierteCodigoAutonomico(cClaseDatosADO& datos, const QString& codigo, Error& error);

// Deletes the holding with its dependants unless a livestock form of an application uses it (the refusal is
// shown). True when deleted.
bool BorrarExplotacion(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, qint64 orden,
                       const QString& codigo, Error& error);

// The comarca of a municipality given by its INE code.
QString ComarcaINE(cClaseDatosADO& datos, const QString& provincia, const QString& municipio, Error& error);

// The grid row of a saved holding, in the grid's column order.
QVariantList FilaExplotacion(const Explotacion& x, qint64 orden, const QString& nombreMunicipio,
                             const QString& nombreProvincia, const QString& comarca);

}  // namespace Solicitantes
