#include "applicants/rptrecintossigpac.h"

rptRecintosSIGPAC::rptRecintosSIGPAC(cClaseDatosADO& datos)
    : ListadoDeSolicitante(datos, QStringLiteral("rptRecintosSIGPAC"), QStringLiteral("Listado de recintos SIGPAC"),
                           QStringLiteral("[Listado de Recintos SIGPAC]"))
{
    addColumn(QStringLiteral("Provincia"), QStringLiteral("Provincia"), 0, 1700);
    addColumn(QStringLiteral("Comarca"), QStringLiteral("Comarca"), 1800, 2100);
    addColumn(QStringLiteral("Municipio"), QStringLiteral("Municipio"), 4000, 2500);
    addColumn(QStringLiteral("Polígono"), QStringLiteral("Polígono"), 6600, 900, Align::Right);
    addColumn(QStringLiteral("Parcela"), QStringLiteral("Parcela"), 7600, 900, Align::Right);
    addColumn(QStringLiteral("Recinto"), QStringLiteral("Recinto"), 8600, 800, Align::Right);
    addColumn(QStringLiteral("Superficie"), QStringLiteral("Superficie"), 9500, 1200, Align::Right,
              QStringLiteral("##,##0.00"));
}
