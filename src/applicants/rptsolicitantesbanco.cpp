/*
 * Builds a listing with two nested groups, bank outside and branch inside, each closed by a count
 * in its footer. The constructor lays out the page header, the group bands and the columns, then
 * ties both groups to fields of the rows with countGroup. reportStart lets the base class start
 * first and then supplies the rows of a named query. The field names given in the constructor have
 * to match the columns of that query.
 */
#include "applicants/rptsolicitantesbanco.h"

namespace {
const QString kCodBanco = QStringLiteral("Código banco");
const QString kBanco = QStringLiteral("Banco");
const QString kSucursal = QStringLiteral("Sucursal");
}  // namespace

rptSolicitantesBanco::rptSolicitantesBanco(cClaseDatosADO& datos)
    : CountedListing(QStringLiteral("rptSolicitantesBanco"), Orientation::Portrait,
                     QStringLiteral("Fichero de Solicitantes"), QStringLiteral("Listado por banco y sucursal")),
      datos_(datos)
{
    // The column headings follow each bank's heading, not the page's. The CIF/NIF and the counts stand at the right
    // edge, the branch before them; names take the rest of the width.
    const double cif = printWidth - 1400;
    // The branch column is 900 wide and ends 100 before the CIF/NIF column.
    const double sucursal = cif - 100 - 900;
    pageHeader.height = 1240;
    pageHeader[QStringLiteral("linCabecera2")].visible = false;

    ReportSection& banco = addGroup().header;
    banco.height = 620;
    banco.addLabel(QStringLiteral("lblBanco"), 0, 60, 800, 260, QStringLiteral("Banco:"))
        .font(QStringLiteral("Tahoma"), 9, true);
    banco.addField(QStringLiteral("txtCodBanco"), 800, 60, 700, 260).font(QStringLiteral("Tahoma"), 9, true);
    banco.addField(QStringLiteral("txtBanco"), 1500, 60, printWidth - 1500, 260)
        .font(QStringLiteral("Tahoma"), 9, true);
    // Set before the addColumn calls, so that their headings land in the bank's header, at 360,
    // and not in the page header.
    setHeadingBand(banco, 360);
    addColumn(QStringLiteral("Apellidos y Nombre / Razón social"), QStringLiteral("Nombre"), 300, sucursal - 100 - 300);
    addColumn(QStringLiteral("Sucursal"), QStringLiteral("Sucursal"), sucursal, 900);
    addColumn(QStringLiteral("CIF/NIF"), QStringLiteral("CIF/NIF"), cif, 1400);
    banco.addLine(QStringLiteral("linBanco"), 300, 600, printWidth, 600).tag = QStringLiteral("False");

    // The inner group has no header content: the branch code shows in its own column and again in
    // the footer below.
    addGroup();
    ReportSection& totalSucursal = group(1).footer;
    totalSucursal.height = 320;
    totalSucursal.addLabel(QStringLiteral("lblTotalSucursal"), 300, 40, 1400, 240, QStringLiteral(" Total sucursal:"))
        .bold();
    totalSucursal.addField(QStringLiteral("txtTotalCodSucursal"), 1700, 40, 1000, 240).bold();
    totalSucursal.addField(QStringLiteral("txtTotalSucursal"), cif, 40, 1400, 240)
        .bold()
        .formatted(QStringLiteral("#,##0"));

    ReportSection& totalBanco = group(0).footer;
    totalBanco.height = 400;
    totalBanco.addLabel(QStringLiteral("lblTotalBanco"), 0, 80, 1200, 260, QStringLiteral("Total banco:"))
        .font(QStringLiteral("Tahoma"), 9, true);
    totalBanco.addField(QStringLiteral("txtTotalNomBanco"), 1200, 80, cif - 200 - 1200, 260)
        .font(QStringLiteral("Tahoma"), 9, true);
    totalBanco.addField(QStringLiteral("txtTotalBanco"), cif, 80, 1400, 260)
        .font(QStringLiteral("Tahoma"), 9, true)
        .formatted(QStringLiteral("#,##0"));

    // The first list fills the header's fields, the second the footer's, and the last argument
    // names the field that shows the count. The calls follow the order of the groups, outer first.
    countGroup(kCodBanco, {{QStringLiteral("txtCodBanco"), kCodBanco}, {QStringLiteral("txtBanco"), kBanco}},
               {{QStringLiteral("txtTotalNomBanco"), kBanco}}, QStringLiteral("txtTotalBanco"));
    countGroup(kSucursal, {}, {{QStringLiteral("txtTotalCodSucursal"), kSucursal}}, QStringLiteral("txtTotalSucursal"));
}

void rptSolicitantesBanco::reportStart()
{
    CountedListing::reportStart();
    setRows(ReportRows::fromNamedQuery(datos_, QStringLiteral("[Listado de Solicitantes por banco]")));
}
