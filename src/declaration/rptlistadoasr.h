#pragma once

#include <QList>
#include <QStringList>
#include <QVariantList>

#include "shell/report/report_listing.h"

class cClaseDatosADO;

// "Listado RAS": the dry-land area of the application per aid regime, from the declaration window's parcel rows.
class rptListadoASR : public ListingReport {
public:
    explicit rptListadoASR(cClaseDatosADO& datos);

    QString LetCifNif;
    QString LetNombreSolicitante;
    QString LetSolicitud;
    QStringList Setjgr;          // the grid's column keys, in the order of the matrix's columns
    QList<QVariantList> LetPAC;  // the grid's rows
    bool LetMSDOS = false;

    // The field of each regime row, 1 to 16.
    static const QStringList& CamposFilas();

protected:
    void reportStart() override;

private:
    cClaseDatosADO& datos_;
};
