/*
 * Fixes the kind of response to Expedientes and passes the other arguments unchanged to
 * frmImportarRespuesta.
 */
#include "incidences/ui/frmImportarNumeroFechaPAC.h"

frmImportarNumeroFechaPAC::frmImportarNumeroFechaPAC(cClaseDatosADO& datos, Prompter* prompter, ReportSink* sink,
                                                     QWidget* parent)
    : frmImportarRespuesta(Incidencias::Respuesta::Expedientes, datos, prompter, sink, parent)
{
}
