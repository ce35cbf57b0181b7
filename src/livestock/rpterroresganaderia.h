#pragma once

#include "shell/report/report_listing.h"

class cClaseDatosADO;

// The listing of an application's livestock findings: code (empty on continuation rows), text and ear tag.
class rptErroresGanaderia : public ListingReport {
public:
    explicit rptErroresGanaderia(cClaseDatosADO& datos);

    QString LetCifNif;
    QString LetNombreSolicitante;
    int LetSolicitud = 0;
    QString LetTipo = QStringLiteral("G");

    // "Solicitante:" + CIF/NIF + " " + name, and the application number.
    static QString lineaSolicitante(const QString& cifNif, const QString& nombre, int solicitud,
                                    bool blancoTrasDosPuntos);

protected:
    void reportStart() override;

private:
    cClaseDatosADO& datos_;
};
