#pragma once

#include "shell/report/report_listing.h"

class cClaseDatosADO;

// The listing of an application's area findings of one type: code (empty on continuation rows), text, location
// (empty when 0), form and parcel number.
class rptErroresSuperficie : public ListingReport {
public:
    explicit rptErroresSuperficie(cClaseDatosADO& datos);

    QString LetCifNif;
    QString LetNombreSolicitante;
    int LetSolicitud = 0;
    QString LetTipo = QStringLiteral("S");

    // The applicant line of both area summary listings, and the application number at its right.
    static void PonSolicitante(ListingReport& informe, const QString& solicitante, int solicitud);

protected:
    void reportStart() override;

private:
    cClaseDatosADO& datos_;
};
