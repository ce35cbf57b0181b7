/*
 * Prints a ready-made list of findings under two nested headings, the kind and the ear tag,
 * without querying anything itself. The caller fills LetrsCrotales first; reportStart turns it
 * into the report's rows, groupKey tells one group from the next and formatGroupHeader writes the
 * heading text.
 */
#include "applicants/rptctrlcrotales.h"

#include "applicants/listados.h"

rptCtrlCrotales::rptCtrlCrotales()
    : ListingReport(QStringLiteral("rptCtrlCrotales"), Orientation::Portrait,
                    QStringLiteral("Listado de control de crotales"), QString())
{
    pageHeader.height = 1240;
    pageHeader[QStringLiteral("linCabecera2")].visible = false;
    ReportSection& tipo = addGroup().header;
    tipo.height = 320;
    tipo.addField(QStringLiteral("txtTIPO"), 0, 60, 10000, 240).bold();
    ReportSection& crotal = addGroup().header;
    crotal.height = 260;
    crotal.addField(QStringLiteral("txtCROTAL"), 300, 20, 4000, 240).bold();
    detail.addField(QStringLiteral("txtLINEA"), 600, 0, 10000, ListingReport::kLine).bound(QStringLiteral("LINEA"));
}

void rptCtrlCrotales::reportStart()
{
    ListingReport::reportStart();
    setRows(ReportRows::fromList(LetrsCrotales));
}

QVariant rptCtrlCrotales::groupKey(int level, const ReportRow& row) const
{
    // The inner key carries the kind too, so the same tag under two kinds makes two groups: tag 7
    // under A and B gives "A|7" and "B|7".
    return level == 0 ? row[QStringLiteral("TIPO")]
                      : QVariant(row[QStringLiteral("TIPO")].toString() + QLatin1Char('|') +
                                 row[QStringLiteral("CROTAL")].toString());
}

void rptCtrlCrotales::formatGroupHeader(int level, const ReportRow& row)
{
    if (level == 0)
        group(0).header[QStringLiteral("txtTIPO")].setValue(row[QStringLiteral("TIPO")]);
    else
        group(1).header[QStringLiteral("txtCROTAL")].setValue(row[QStringLiteral("CROTAL")]);
}
