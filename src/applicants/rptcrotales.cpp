/*
 * Lists an applicant's ear tags by sex, type and tag, with the choice of sexes handed to the query
 * as two parameters.
 */
#include "applicants/rptcrotales.h"

#include "shell/db/cclasedatosado.h"

rptCrotales::rptCrotales(cClaseDatosADO& datos)
    : ListadoDeSolicitante(datos, QStringLiteral("rptCrotales"), QStringLiteral("Listado de crotales"),
                           QStringLiteral("[Listado de crotales]"))
{
    reservaCondiciones();
    addColumn(QStringLiteral("Sexo"), QStringLiteral("Sexo"), 0, 3000);
    addColumn(QStringLiteral("Tipo"), QStringLiteral("Tipo"), 3100, 4000);
    addColumn(QStringLiteral("Crotal"), QStringLiteral("Crotal"), 7200, 2500);
}

void rptCrotales::parametros()
{
    // Each flag fills its own parameter: with LetVacas alone, the first gets "V" and the second an
    // empty string.
    datos_.ParamQuery(QStringLiteral("[Sexo1]"), LetVacas ? QStringLiteral("V") : QString());
    datos_.ParamQuery(QStringLiteral("[Sexo2]"), LetTerneros ? QStringLiteral("T") : QString());
    // The caller sets at least one flag, since the last caption is chosen whenever LetVacas is
    // false.
    pageHeader[QStringLiteral("lblCondiciones")].text = LetVacas && LetTerneros
                                                            ? QStringLiteral("Vacas y Bovinos machos")
                                                        : LetVacas ? QStringLiteral("Sólo Vacas")
                                                                   : QStringLiteral("Sólo Bovinos machos");
}
