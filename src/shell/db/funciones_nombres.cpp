/*
 * Looks up the name of a province or a municipality by code, with one shared reader that takes
 * table, condition, values and name column. The public functions differ only in those arguments
 * and in the procedure name put on an error.
 */
#include "shell/db/funciones_nombres.h"

#include "shell/db/cclasedatosado.h"
#include "shell/text/interaction.h"

namespace Funciones {

namespace {

// A read that fails and a column that cannot be fetched both leave e set and end in the same
// report; without a prompter the empty text is the only sign.
QString nombreLeido(cClaseDatosADO& datos, const QString& tabla, const QString& condicion, const QVariantList& valores,
                    const QString& columna, const QString& procedimiento)
{
    Error e;
    if (datos.LeerFila(tabla, condicion, valores, e)) {
        const QVariant v = datos.Campo(tabla, columna, e);
        if (!e) return v.toString();
    }
    // No error at this point means that the read worked but found no row.
    if (!e) return QStringLiteral("0");
    if (Prompter* p = datos.prompter()) p->reportError(e.at(QStringLiteral("Funciones"), procedimiento));
    return {};
}

}  // namespace

QString NomProvincia(cClaseDatosADO& datos, const QString& provincia)
{
    return nombreLeido(datos, QStringLiteral("M00PRV"), QStringLiteral("FPRVCODPRV = ?"), {provincia},
                       QStringLiteral("FPRVNOMBRE"), QStringLiteral("NomProvincia"));
}

QString NomMunicipio(cClaseDatosADO& datos, const QString& provincia, const QString& municipio)
{
    return nombreLeido(datos, QStringLiteral("M00MUN"), QStringLiteral("FMUNCODPRV = ? AND FMUNCODMUN = ?"),
                       {provincia, municipio}, QStringLiteral("FMUNNOMBRE"), QStringLiteral("NomMunicipio"));
}

}  // namespace Funciones
