#pragma once

#include <QString>

class Prompter;
class cClaseDatosADO;

// The final print of an incidence sheet closes it first: its block is written into a temporary file, its control
// code computed and the block checked; only then is the sheet stamped as printed.
namespace Incidencias {

// The folder of the final print's temporary block files under the user's data folder.
QString CarpetaImpresionFicha(const QString& carpetaDatos);
// The temporary file's name: "FIC" + entity code + "9999" + the sheet's province + ".TXT".
QString NombreFicheroImpresionFicha(const QString& entidad, const QString& provincia);

enum class ResultadoCierreFicha {
    Cerrada,   // stamped; dc holds the code the forms print
    Rehusada,  // the writer or the check refused it: the user was told, nothing stored
    Fallida,   // an unexpected error, reported; nothing stored
};

// Writes the sheet's block into the temporary file in carpetaDatos' print folder (the applicant's D00SOL row is
// read again, as the writer takes the entity code from it), computes the code and checks the block without
// comparing it. When the check passes the sheet's row gets, in one update, today's print date and, unless it was
// remitted (state 3 or 4), the code, state 2 and the program's version and version date. The temporary file is
// removed whatever happens. nombre is the applicant's name as the messages show it.
ResultadoCierreFicha CierraFicha(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int numero,
                                 const QString& nombre, const QString& carpetaDatos, QString& dc);

}  // namespace Incidencias
