/*
 * Fixes the kind of response to Fichas and leaves the rest of the work to frmImportarRespuesta.
 */
#include "incidences/ui/frmImportarFechaIncidencias.h"

frmImportarFechaIncidencias::frmImportarFechaIncidencias(cClaseDatosADO& datos, Prompter* prompter, ReportSink* sink,
                                                         QWidget* parent)
    : frmImportarRespuesta(Incidencias::Respuesta::Fichas, datos, prompter, sink, parent)
{
}
