/*
 * Lists an applicant's livestock holdings by setting a title and four columns on
 * ListadoDeSolicitante, from which the rest is inherited.
 */
#include "applicants/rptexplotacionesganaderas.h"

rptExplotacionesGanaderas::rptExplotacionesGanaderas(cClaseDatosADO& datos)
    : ListadoDeSolicitante(datos, QStringLiteral("rptExplotacionesGanaderas"),
                           QStringLiteral("Listado de explotaciones ganaderas"),
                           QStringLiteral("[Listado de explotaciones ganaderas]"))
{
    addColumn(QStringLiteral("Finca, lugar o paraje"), QStringLiteral("Finca o paraje"), 0, 3600);
    addColumn(QStringLiteral("Municipio"), QStringLiteral("Municipio"), 3700, 3000);
    addColumn(QStringLiteral("Código Explotación"), QStringLiteral("Código Explotación"), 6800, 2000);
    // Right-aligned with two fixed decimals, so the areas line up on the decimal separator, ending
    // at 10700.
    addColumn(QStringLiteral("Superficie"), QStringLiteral("Superficie"), 9000, 1700, Align::Right,
              QStringLiteral("##,##0.00"));
}
