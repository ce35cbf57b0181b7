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

// Imports a diagnostic file under validation numVal and tells the user the outcome. A file whose header disagrees
// with its size is refused before any record is read; then every record is read and checked (one that cannot be
// read refuses the file naming it; a damaged one (LeeRegistro), or one whose key names no applicant of the register
// and fails ClaveValida, naming it and the field); then, read
// again one record at a time, in one transaction: the rows of the number are replaced when a whole file comes
// again under it, each record updates the earliest stored incidence with the same values (rows of this import
// included) or is inserted with the next running number, and the incidences of earlier validations the file no
// longer holds are marked solved in numVal. Cancel or an error leaves D00INC as it was.
ResultadoImportacion ImportarDiagnostico(cClaseDatosADO& datos, Prompter& prompter, ProgressWindow& ventana,
                                         const QString& fichero, int numVal, bool troceado, bool existe);

// The closing message of an import: "La importación ... correctamente." and, on a new line, what it did.
QString TextoFinImportacion(int nuevas, int actualizadas);

}  // namespace Incidencias
