#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "import/bloque_remesa.h"
#include "import/origen_base_datos.h"
#include "shell/text/error.h"

class DataAccess;
class Prompter;
class ProgressSink;
class cClaseDatosADO;

// The import of incidence sheets made elsewhere: from a sheet remittance file (pre-load, check, one transaction per
// sheet through the record readers) and the pre-load of a database or backup, whose sheets the database engine
// copies.
namespace Importar {

// One sheet of a remittance file as the pre-load lists it.
struct FichaRemesa {
    QString cifNif;         // FIC 66-75
    QString solicitante;    // the local applicant's name
    int numero = 0;         // the sheet's number in the source (FIC 25-26)
    QString codigoEntidad;  // FIC 53-61
    QString provincia;      // the name of the province of FIC 8-9, empty when unknown
    QString tipFic;         // "PAC" for FIC 614-615 "01", else "IC"
    // Where its block lies: the byte offset and number of its "*" line, and that line's CIF/NIF.
    qint64 posicion = 0;
    int linea = 0;
    QString cifNifBloque;
};

// Every sheet of the file whose applicant is known and whose lines answer incidences of the diagnostics, each
// sheet that fails told (OK goes on, Cancel ends the reading with the sheets listed so far). Nothing when the file
// cannot be read (the user told).
std::optional<QList<FichaRemesa>> PreCargarRemesaIncidencias(cClaseDatosADO& datos, Prompter& prompter,
                                                             ProgressSink* barra, const QString& ruta);

// The sheet as a row of the pre-load: kind empty, its province by name.
FilaPrecarga FilaPrecargaFicha(const FichaRemesa& f);

// The columns of the sheet import window's grid (field by row) for the rows at those positions: CIF/NIF, applicant,
// sheet number, kind, exists, entity code, state by its name (empty for a file), province and kind of document.
QList<QVariantList> FilasGridFichas(const QList<FilaPrecarga>& filas, const QList<int>& posiciones, bool deFichero);
// " " + n + " Fichas"
QString TextoFichas(int filas);

// Imports the chosen sheets of the pre-loaded file, each block once, in the order given. First every line of those
// blocks is read against its description: a line the import cannot read refuses the file before anything is
// written; empty lines are passed over. Imported closed, a sheet whose control code is not the one its data give
// where it lies in the file (or that holds a record of a type without description) is not imported. Then each
// sheet of an applicant of the database: his lock (the retry question; Cancel passes the sheet over), and in one
// transaction his next sheet number and the rows of the block's records that answer incidences of the diagnostics;
// a failing reader rolls the sheet back before its error is shown; a sheet that is in the database by then (by its
// code) writes nothing. A failure of the drive, or a lock that cannot be written, stops the run there. The sheets
// refused for their code and those already there are named in the one box that ends the run, after "Proceso de
// importación finalizado", or after what it imported when stopped. True when the run reached its end.
bool ImportarRemesaIncidencias(cClaseDatosADO& datos, Prompter& prompter, ProgressSink& barra, const QString& ruta,
                               const QList<FichaRemesa>& seleccion, EstadoImportadas estado);

}  // namespace Importar
