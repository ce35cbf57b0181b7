#pragma once

#include <QString>
#include <QStringList>

class Prompter;
class ProgressSink;
class cClaseDatosADO;
class cClaseDatosDAO;

namespace ResumenSuperficies {

// The validation run of one application's area declaration: prepares its parcels, checks its enclosure lines,
// writes the findings as type "S" rows and accumulates its area summaries. Its writes are one transaction, committed
// at its end and before it tells or asks the user anything: a run stopped by an answer or a message keeps what it
// wrote before, one that fails (or is killed) leaves the results of the run before it. An application that is not
// open is not checked: tipoProducto receives its stored product type and the answer is true. Otherwise tipoProducto
// is stored as the product type. False when the header rows cannot be read or the run stopped before its end. With
// `tiempos` the five timings are written into it. The SIGPAC data object may be absent.
bool ResumenSup(cClaseDatosADO& datos, Prompter& prompter, ProgressSink& progreso, cClaseDatosDAO* sigpac,
                const QString& cifNif, int solicitud, QString& tipoProducto, QStringList* tiempos = nullptr);

}  // namespace ResumenSuperficies
