/*
 * Lays out a seven-column listing and passes the report's name, title and bracketed source name to
 * the base class; no other behaviour is added here.
 */
#include "applicants/rptrecintossigpac.h"

rptRecintosSIGPAC::rptRecintosSIGPAC(cClaseDatosADO& datos)
    : ListadoDeSolicitante(datos, QStringLiteral("rptRecintosSIGPAC"), QStringLiteral("Listado de recintos SIGPAC"),
                           QStringLiteral("[Listado de Recintos SIGPAC]"))
{
    // The two numbers are left edge and width. Each column starts 100 after the one before it
    // ends, as in 0 + 1700 + 100 = 1800.
    addColumn(QStringLiteral("Provincia"), QStringLiteral("Provincia"), 0, 1700);
    addColumn(QStringLiteral("Comarca"), QStringLiteral("Comarca"), 1800, 2100);
    // The numbers as wide as their headings; the municipality takes what they leave.
    addColumn(QStringLiteral("Municipio"), QStringLiteral("Municipio"), 4000, 2900);
    addColumn(QStringLiteral("Polígono"), QStringLiteral("Polígono"), 7000, 800, Align::Right);
    addColumn(QStringLiteral("Parcela"), QStringLiteral("Parcela"), 7900, 800, Align::Right);
    addColumn(QStringLiteral("Recinto"), QStringLiteral("Recinto"), 8800, 750, Align::Right);
    addColumn(QStringLiteral("Superficie"), QStringLiteral("Superficie"), 9650, 1100, Align::Right,
              QStringLiteral("##,##0.00"));
}
