#include "applicants/rptsolicitantesbanco.h"

#include "applicants/listados.h"

namespace {
const QString kCodBanco = QStringLiteral("Código banco");
const QString kBanco = QStringLiteral("Banco");
const QString kSucursal = QStringLiteral("Sucursal");
}  // namespace

rptSolicitantesBanco::rptSolicitantesBanco(cClaseDatosADO& datos)
    : ListingReport(QStringLiteral("rptSolicitantesBanco"), Orientation::Portrait,
                    QStringLiteral("Fichero de Solicitantes"), QStringLiteral("Listado por banco y sucursal")),
      datos_(datos)
{
    // The column headings follow each bank's heading, not the page's.
    pageHeader.height = 1240;
    pageHeader[QStringLiteral("linCabecera2")].visible = false;

    ReportSection& banco = addGroup().header;
    banco.height = 620;
    banco.addLabel(QStringLiteral("lblBanco"), 0, 60, 800, 260, QStringLiteral("Banco:")).font(QStringLiteral("Tahoma"), 9, true);
    banco.addField(QStringLiteral("txtCodBanco"), 800, 60, 700, 260).font(QStringLiteral("Tahoma"), 9, true);
    banco.addField(QStringLiteral("txtBanco"), 1500, 60, 7000, 260).font(QStringLiteral("Tahoma"), 9, true);
    setHeadingBand(banco, 360);
    addColumn(QStringLiteral("Apellidos y Nombre / Razón social"), QStringLiteral("Nombre"), 300, 6300);
    addColumn(QStringLiteral("Sucursal"), QStringLiteral("Sucursal"), 6700, 1000);
    addColumn(QStringLiteral("CIF/NIF"), QStringLiteral("CIF/NIF"), 7800, 1400);
    banco.addLine(QStringLiteral("linBanco"), 300, 600, 9200, 600).tag = QStringLiteral("False");

    addGroup();
    ReportSection& totalSucursal = group(1).footer;
    totalSucursal.height = 320;
    totalSucursal.addLabel(QStringLiteral("lblTotalSucursal"), 300, 40, 1400, 240, QStringLiteral(" Total sucursal:")).bold();
    totalSucursal.addField(QStringLiteral("txtTotalCodSucursal"), 1700, 40, 1000, 240).bold();
    totalSucursal.addField(QStringLiteral("txtTotalSucursal"), 7800, 40, 1400, 240).bold().formatted(QStringLiteral("#,##0"));

    ReportSection& totalBanco = group(0).footer;
    totalBanco.height = 400;
    totalBanco.addLabel(QStringLiteral("lblTotalBanco"), 0, 80, 1200, 260, QStringLiteral("Total banco:"))
        .font(QStringLiteral("Tahoma"), 9, true);
    totalBanco.addField(QStringLiteral("txtTotalNomBanco"), 1200, 80, 6400, 260).font(QStringLiteral("Tahoma"), 9, true);
    totalBanco.addField(QStringLiteral("txtTotalBanco"), 7800, 80, 1400, 260)
        .font(QStringLiteral("Tahoma"), 9, true)
        .formatted(QStringLiteral("#,##0"));
}

void rptSolicitantesBanco::reportStart()
{
    ListingReport::reportStart();
    lineasSucursal_ = lineasBanco_ = 0;
    setRows(Listados::consulta(datos_, QStringLiteral("[Listado de Solicitantes por banco]")));
}

QVariant rptSolicitantesBanco::groupKey(int level, const ReportRow& row) const
{
    return level == 0 ? row[kCodBanco]
                      : QVariant(row[kCodBanco].toString() + QLatin1Char('|') + row[kSucursal].toString());
}

void rptSolicitantesBanco::formatGroupHeader(int level, const ReportRow& row)
{
    if (level != 0) return;
    group(0).header[QStringLiteral("txtCodBanco")].setValue(row[kCodBanco]);
    group(0).header[QStringLiteral("txtBanco")].setValue(row[kBanco]);
}

Report::Line rptSolicitantesBanco::formatDetail(const ReportRow& row)
{
    if (row.isValid()) {
        ++lineasSucursal_;
        ++lineasBanco_;
    }
    return ListingReport::formatDetail(row);
}

void rptSolicitantesBanco::formatGroupFooter(int level, const ReportRow& lastRow)
{
    if (level == 1) {
        group(1).footer[QStringLiteral("txtTotalCodSucursal")].setValue(lastRow[kSucursal]);
        group(1).footer[QStringLiteral("txtTotalSucursal")].setValue(lineasSucursal_);
        lineasSucursal_ = 0;
    } else {
        group(0).footer[QStringLiteral("txtTotalNomBanco")].setValue(lastRow[kBanco]);
        group(0).footer[QStringLiteral("txtTotalBanco")].setValue(lineasBanco_);
        lineasBanco_ = 0;
    }
}
