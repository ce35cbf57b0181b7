#pragma once

#include <QString>

class Prompter;
class ProgressWindow;
class cClaseDatosADO;

namespace Incidencias {

struct ResultadoImportacion {
    enum class Estado { Importado, Rechazado, Cancelado, Fallido };
    Estado estado = Estado::Fallido;
    int nuevas = 0;
    int actualizadas = 0;
};

// Imports a diagnostic file under validation numVal and tells the user the outcome. Every record is read and
// checked first (a number or date that does not read refuses the file naming the record and the field); then, in
// one transaction: the rows of the number are replaced when a whole file comes again under it, each record updates
// the earliest stored incidence with the same values (rows of this import included) or is inserted with the next
// running number, and the incidences of earlier validations the file no longer holds are marked solved in numVal.
// Cancel or an error leaves D00INC as it was.
ResultadoImportacion ImportarDiagnostico(cClaseDatosADO& datos, Prompter& prompter, ProgressWindow& ventana,
                                         const QString& fichero, int numVal, bool troceado, bool existe);

// The closing message of an import: "La importación ... correctamente." and, on a new line, what it did.
QString TextoFinImportacion(int nuevas, int actualizadas);

}  // namespace Incidencias
