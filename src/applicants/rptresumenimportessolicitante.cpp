#include "applicants/rptresumenimportessolicitante.h"

namespace {

// The table's columns, left to right across the print width; the first two under "SOLICITANTE", the others under
// "IMPORTES ESTIMADOS". The amount columns hold amounts below ten million; a greater one is squeezed into its box.
constexpr ListingReport::Column kColumnas[] = {
    {"CIF/NIF", "CIF/NIF", 1050, Align::Center, ""},
    {"APELLIDOS Y NOMBRE", "Nombre", 3072, Align::Left, ""},
    {"Sol.", "Numsol", 400, Align::Center, ""},
    {"Sup. PAC", "Importesup", 1030, Align::Right, "###,###,##0.00"},
    {"Ganad.PAC", "Importegan", 1030, Align::Right, "###,###,##0.00"},
    {"IC", "ImporteIC", 1030, Align::Right, "###,###,##0.00"},
    {"Agroamb.", "ImporteAMB", 1030, Align::Right, "###,###,##0.00"},
    {"P.U.", "ImportePU", 1030, Align::Right, "###,###,##0.00"},
    {"Tot. Euros", "Importetotal", 1100, Align::Right, "#,###,##0.00"},
};
constexpr double kFila1 = 1000;
constexpr double kFila2 = 1240;
constexpr double kAlto = 240;
constexpr double kMargen = 45;  // between a rule and the text beside it

}  // namespace

rptResumenImportesSolicitante::rptResumenImportesSolicitante(cClaseDatosADO& datos)
    : ListingReport(QStringLiteral("rptResumenImportesSolicitante"), Orientation::Portrait,
                    QStringLiteral("Resumen de Importes por Solicitante (alfabético)"), QString()),
      datos_(datos)
{
    pageHeader.height = kFila2 + kAlto;
    pageHeader[QStringLiteral("lblCondiciones")].visible = false;
    pageHeader[QStringLiteral("linCabecera1")].visible = false;
    pageHeader[QStringLiteral("linCabecera2")].visible = false;
    setHeadingBand(pageHeader, kFila2);
    double anchoSolicitante = 0;
    int n = 0;
    // The text keeps clear of the rules on either side.
    const double x =
        addColumns(kColumnas, 0, kMargen, 0, [&](const Column& c, ReportControl& h, ReportControl&, double izquierda) {
            h.style.border = true;
            h.style.align = Align::Center;
            h.height = kAlto;
            detail.addLine(QStringLiteral("linV%1").arg(n++), izquierda, 0, izquierda, ListingReport::kLine);
            if (n == 2) anchoSolicitante = izquierda + c.width;
        });
    detail.addLine(QStringLiteral("linV%1").arg(n), x, 0, x, ListingReport::kLine);
    pageHeader
        .addLabel(QStringLiteral("lblSolicitante"), 0, kFila1, anchoSolicitante, kAlto, QStringLiteral("SOLICITANTE"))
        .bold()
        .aligned(Align::Center, VAlign::Middle)
        .framed();
    pageHeader
        .addLabel(QStringLiteral("lblImportes"), anchoSolicitante, kFila1, x - anchoSolicitante, kAlto,
                  QStringLiteral("IMPORTES ESTIMADOS"))
        .bold()
        .aligned(Align::Center, VAlign::Middle)
        .framed();
    // The closing rule under the last line.
    reportFooter.height = 150;
    reportFooter.addLine(QStringLiteral("linCierre"), 0, 0, x, 0).tag = QStringLiteral("False");
}

void rptResumenImportesSolicitante::reportStart()
{
    ListingReport::reportStart();
    setRows(ReportRows::fromNamedQuery(datos_, QStringLiteral("[Listado de importes por solicitante]")));
}
