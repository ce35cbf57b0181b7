#include "declaration/referencia_cultivo.h"

#include "shell/db/cclasedatosado.h"

namespace Declaracion {

namespace {
// Crops without varieties carry this single variety code.
const QString kSinVariedad = QStringLiteral("...");
}  // namespace

QVariant ReferenciaCultivo::valor(const QString& sufijo) const
{
    return fila.value((deVariedad ? QStringLiteral("FVAR") : QStringLiteral("FPRD")) + sufijo);
}

ReferenciaCultivo LeeReferenciaCultivo(cClaseDatosADO& datos, const QString& producto, const QString& variedad,
                                       Error& error)
{
    ReferenciaCultivo r;
    r.fila = datos.LeerLista(QStringLiteral("SELECT * FROM M00PRD WHERE FPRDCODIGO=?"), {producto}, error);
    if (error) return r;
    r.producto = !r.fila.isEmpty();
    // Whether the crop has varieties is told by the first row read for the product.
    const RowList primera = datos.LeerLista(
        QStringLiteral("SELECT FVARCODIGO FROM M00VAR WHERE FVARCODPRD=? ORDER BY Id LIMIT 1"), {producto}, error);
    if (error) return r;
    r.conVariedades = !primera.isEmpty() && primera.value(0).toString() != kSinVariedad;
    if (!r.conVariedades || variedad.isEmpty()) return r;
    RowList var = datos.LeerLista(QStringLiteral("SELECT * FROM M00VAR WHERE FVARCODPRD=? AND FVARCODIGO=?"),
                                  {producto, variedad}, error);
    if (error || var.isEmpty()) return r;
    r.fila = var;
    r.deVariedad = true;
    return r;
}

}  // namespace Declaracion
