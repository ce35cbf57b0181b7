#pragma once

#include "shell/report/report_listing.h"
#include "validation/resumen_superficies_vista.h"

class cClaseDatosADO;

// The single-payment summary of an application, landscape: the areas per crop and municipality in a box at the
// left and the entitlements considered in a box at the right, side by side one row of each per band; the longer
// list sets the bands and the other box goes on with empty cells. The expected amounts head every page.
class rptResumenImportesSupRPU : public ListingReport {
public:
    explicit rptResumenImportesSupRPU(cClaseDatosADO& datos);

    QString LetCifNif;
    QString LetNombreSolicitante;
    int LetSolicitud = 0;

protected:
    void reportStart() override;
    Line formatDetail(const ReportRow& row) override;

private:
    cClaseDatosADO& datos_;
    Validacion::FilasResumen izquierda_, derecha_;
    int filaIzquierda_ = 0, filaDerecha_ = 0;
};
