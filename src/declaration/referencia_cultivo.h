#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include "shell/db/rowlist.h"
#include "shell/text/error.h"

class cClaseDatosADO;

namespace Declaracion {

// The code of a crop without varieties.
inline const QString kSinVariedad = QStringLiteral("...");

// The varieties of a crop as its M00VAR rows give them. Every window, save and check of the declaration asks this
// whether the clerk chooses a variety and which one a parcel of the crop carries otherwise, so that they agree.
struct VariedadesCultivo {
    QList<QPair<QString, QString>> filas;  // code and name, in the order of the names
    QString primera;                       // the code of the first row the table holds for the crop

    // The clerk chooses one of several varieties (the variety takes input) and a parcel must name it. The "000"
    // that a crop without varieties carries beside its "..." is no second one: the agency's files write "..." so.
    bool aElegir() const;
    // The code a parcel of a crop without a choice takes when the crop is chosen: its only variety ("..." for a
    // crop without varieties); empty when the clerk chooses.
    QString unica() const;
    // The code a parcel carries: the one given, else the crop's only one (empty when the clerk must choose).
    QString DeParcela(const QString& dada) const;
    // The code a parcel stores: that one, in three digits.
    QString Guardada(const QString& dada) const;
    // The crop's rows carry real varieties: a parcel's reference row is its variety's.
    bool conVariedades() const { return !primera.isEmpty() && primera != kSinVariedad; }
    QString nombre(const QString& codigo) const;
};

// The crop's varieties into `variedades` (empty when the read fails).
[[nodiscard]] Error LeeVariedadesCultivo(cClaseDatosADO& datos, const QString& producto, VariedadesCultivo& variedades);

// The reference row of a parcel's crop: the variety's M00VAR row when the crop has varieties and that row exists,
// otherwise the product's M00PRD row. The aid letters and the agri-environmental columns are read from it.
struct ReferenciaCultivo {
    bool producto = false;  // the product's M00PRD row exists
    VariedadesCultivo variedades;
    bool deVariedad = false;  // the reference row is the variety's
    RowList fila;             // the reference row, on its only row (empty when the product has none)

    // A column of the reference row by its suffix: "LinAyu" reads FVARLINAYU or FPRDLINAYU.
    QVariant valor(const QString& sufijo) const;
};

// `variedad` is the parcel's; empty takes the crop's only one.
ReferenciaCultivo LeeReferenciaCultivo(cClaseDatosADO& datos, const QString& producto, const QString& variedad,
                                       Error& error);

}  // namespace Declaracion
