#pragma once

#include <QString>
#include <QVariant>

#include "shell/db/rowlist.h"
#include "shell/text/error.h"

class cClaseDatosADO;

namespace Declaracion {

// The reference row of a parcel's crop: the variety's M00VAR row when the crop has varieties and that row exists,
// otherwise the product's M00PRD row. The aid letters and the agri-environmental columns are read from it.
struct ReferenciaCultivo {
    bool producto = false;       // the product's M00PRD row exists
    bool conVariedades = false;  // the product's first M00VAR row carries a real variety code (not "...")
    bool deVariedad = false;     // the reference row is the variety's
    RowList fila;                // the reference row, on its only row (empty when the product has none)

    // A column of the reference row by its suffix: "LinAyu" reads FVARLINAYU or FPRDLINAYU.
    QVariant valor(const QString& sufijo) const;
};

ReferenciaCultivo LeeReferenciaCultivo(cClaseDatosADO& datos, const QString& producto, const QString& variedad,
                                       Error& error);

}  // namespace Declaracion
