#pragma once

#include "incidences/ui/frmImportarRespuesta.h"

// "Importar fecha de registro de fichas de incidencias": the agency's file of the registration of remitted sheets.
class frmImportarFechaIncidencias : public frmImportarRespuesta {
    Q_OBJECT
public:
    explicit frmImportarFechaIncidencias(cClaseDatosADO& datos, Prompter* prompter = nullptr,
                                         ReportSink* sink = nullptr, QWidget* parent = nullptr);
    DataGrid* jgrImportarFecha() const { return grid; }
};
