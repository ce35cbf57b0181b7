#pragma once

#include "incidences/ui/frmImportarRespuesta.h"

// "Importar número de expediente y fecha de registro": the agency's file of file numbers and entry dates of the
// remitted applications.
class frmImportarNumeroFechaPAC : public frmImportarRespuesta {
    Q_OBJECT
public:
    explicit frmImportarNumeroFechaPAC(cClaseDatosADO& datos, Prompter* prompter = nullptr, ReportSink* sink = nullptr,
                                       QWidget* parent = nullptr);
    DataGrid* jgrImportarNumero() const { return grid; }
};
