#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

#include "shell/text/error.h"

class Prompter;
class ProgressSink;
class cClaseDatosADO;

// The pre-load of a remittance file: the applications its blocks hold, as the import window lists them.
namespace Importar {

// One application the source holds, with the columns of the selection grid in their order.
struct Candidato {
    QString cifNif;       // "CIF/NIF"
    QString solicitante;  // "Solicitante"
    int solicitud = 0;    // "Solicitud": 0 for a file
    QString tipo = QStringLiteral("S");
    bool existe = false;  // "Existe": the application, by its control code, is in the database
    QString codigoEntidad;
    QVariant estado;  // not set for a file
    bool superficie = false, ganaderia = false;
    QVariant pac, amb;  // not set for a file
    bool ic = false, modificacion = false, soloRem = false;
    QString provincia;
    // Where the block lies in the file: the byte offset and number of its "*" line, and that line's CIF/NIF.
    qint64 posicion = 0;
    int linea = 0;
    QString cifNifBloque;
};

struct PrecargaRemesa {
    QList<Candidato> candidatos;  // in the order of their blocks
    qint64 tamano = 0;            // of the file, for the run's progress bar
};

// Reads the file's blocks: one candidate per DG0 or DG7 line. A block of another campaign asks "El fichero
// corresponde a la campaña " + its two digits (Cancel ends the reading, OK passes it over); a block without DG0 or
// DG7 asks "El formato del fichero de remesa es incorrecto" likewise. Empty lines are passed over. A file without
// blocks gives no candidate. Nothing when the file cannot be read (the user told).
std::optional<PrecargaRemesa> PreCargarRemesa(cClaseDatosADO& datos, Prompter& prompter, ProgressSink* barra,
                                              const QString& ruta);

// Whether the applicant has an application with this control code as its own or as the code it was imported with
// (false for an empty code).
bool ExisteSolicitudDC(cClaseDatosADO& datos, const QString& cifNif, const QString& codigo, Error& error);

}  // namespace Importar
