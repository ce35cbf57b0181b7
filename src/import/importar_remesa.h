#pragma once

#include <QList>
#include <QString>

#include "import/bloque_remesa.h"
#include "import/precarga_remesa.h"
#include "shell/text/error.h"

class Prompter;
class ProgressSink;
class cClaseDatosADO;

// The import run of remittance files: the chosen blocks of one file, or every block of every file of a folder,
// each turned into a new application of its applicant.
namespace Importar {

// Imports the chosen candidates of the pre-loaded file (their blocks found by their positions, each block once, in
// the order given). First every line of those blocks is read against its description: a line the import cannot
// read, or a DG7 block of an applicant who does not exist, refuses the file before anything is written; empty
// lines are passed over. Imported closed, a block whose control code is not the one its data give where it lies in
// the file (or that holds a record of a type without description) is not imported. Then each block: the
// applicant's lock (the retry question; Cancel passes the block over) and, for a modification, the application it
// replaces (none: the message, and the block is passed over) are settled with no transaction open; the block's rows
// are written in one transaction, which a failing reader rolls back before its error is shown, the run going on with
// the next block; a block whose application is in the database by then (by its code) writes nothing. A failure of
// the drive, or a lock that cannot be written, stops the run there. The blocks refused for their code and those
// already there are named in the one box that ends the run, after "Proceso de importación finalizado", or after what
// it imported when stopped (MensajeImportacionDetenida). The progress bar advances by the characters read and is full
// once the file is done. True when the run reached its end.
bool ImportarRemesaSolicitudes(cClaseDatosADO& datos, Prompter& prompter, ProgressSink& barra, const QString& ruta,
                               const QList<Candidato>& seleccion, qint64 tamano, EstadoImportadas estado);

// Every file of the folder of ruta, in the order of their names: each pre-loaded (a file that lists no
// application is passed over), checked and imported in turn, so that a block may need an applicant that an earlier
// file creates. A refused file ends the run, its refusal told with what the files before it passed over; the files
// before it stay imported.
bool ImportarRemesaCarpeta(cClaseDatosADO& datos, Prompter& prompter, ProgressSink& barra, const QString& ruta,
                           EstadoImportadas estado);

// The procedure the run hands a record line of the type to ("ImportaDG" for DG0); empty for a type it passes over.
QString LectorRegistro(const QString& tipo);

// The applicant's highest remitted application with areas that is no modification itself ("[Solicitudes
// modificables]"): true with its number, false with 0 when there is none.
bool SolicitudModificable(cClaseDatosADO& datos, const QString& cifNif, int& numero, Error& error);

}  // namespace Importar
