/*
 * Draws two boxes of amounts side by side in a single detail band and fills the first from a named
 * query. The constructor creates labels and fields under names built from a key, reportStart binds
 * the applicant and loads the rows, and formatDetail finds the fields again by those names. A key
 * changed in the constructor therefore has to change in formatDetail as well.
 */
#include "livestock/rptresumenimportesgan.h"

#include "livestock/rpterroresganaderia.h"
#include "shell/db/cclasedatosado.h"

namespace {

constexpr double kAlto = 300;
constexpr double kCaja = 5200;

// A box headed "IMPORTES TOTALES" / "Euros" with one line per caption; the value fields are named txt<key>.
void caja(ReportSection& s, const QString& nombre, double x, const QList<QPair<QString, QString>>& lineas)
{
    // The height counts the heading, one row per line and 100 spare: four lines give 300 * 5 + 100
    // = 1600, so the box runs from 200 to 1800.
    s.addShape(QStringLiteral("shp") + nombre, x, 200, kCaja, kAlto * (lineas.size() + 1) + 100).framed();
    s.addLabel(QStringLiteral("lblTitulo") + nombre, x, 200, kCaja - 1500, kAlto, QStringLiteral(" IMPORTES TOTALES"))
        .bold()
        .aligned(Align::Left, VAlign::Middle)
        .filled(QColor(225, 225, 225))
        .framed();
    s.addLabel(QStringLiteral("lblEuros") + nombre, x + kCaja - 1500, 200, 1500, kAlto, QStringLiteral("Euros"))
        .bold()
        .aligned(Align::Center, VAlign::Middle)
        .filled(QColor(225, 225, 225))
        .framed();
    // The first line starts at 550, 50 below the heading; a fourth one ends at 1750, still inside
    // the frame.
    double y = 200 + kAlto + 50;
    for (const auto& [clave, texto] : lineas) {
        // The caption itself decides the bold type, so a total worded otherwise would print as a
        // normal line.
        const bool total = texto == QLatin1String("TOTAL:");
        s.addLabel(QStringLiteral("lbl") + clave, x + 100, y, kCaja - 1700, kAlto, texto).bold(total);
        s.addField(QStringLiteral("txt") + clave, x + kCaja - 1500, y, 1400, kAlto)
            .aligned(Align::Right)
            .formatted(QStringLiteral("#,###.##"))
            .bold(total);
        y += kAlto;
    }
}

}  // namespace

rptResumenImportesGan::rptResumenImportesGan(cClaseDatosADO& datos)
    : ListingReport(QStringLiteral("rptResumenImportesGan"), Orientation::Portrait,
                    QStringLiteral("Resumen de Importes de Primas Ganaderas"), QString()),
      datos_(datos)
{
    pageHeader[QStringLiteral("linCabecera2")].visible = false;
    // Holds boxes that end at 1800; a fifth line would take them to 2100 and need a taller band.
    detail.height = 1900;
    caja(detail, QStringLiteral("Primas"), 0,
         {{QStringLiteral("ImpVacas"), QStringLiteral("Prima vacas nodrizas:")},
          {QStringLiteral("ImpOviCap"), QStringLiteral("Prima ovino y caprino:")},
          {QStringLiteral("ImpSacrificio"), QStringLiteral("Prima sacrificio:")},
          {QStringLiteral("TotalPrimas"), QStringLiteral("TOTAL:")}});
    caja(detail, QStringLiteral("Medidas"), kCaja + 300,
         {{QStringLiteral("Medida6"), QStringLiteral("Medida 6:")},
          {QStringLiteral("Medida10"), QStringLiteral("Medida 10:")},
          {QStringLiteral("Medida11"), QStringLiteral("Medida 11:")},
          {QStringLiteral("TotalMedidas"), QStringLiteral("TOTAL:")}});
}

void rptResumenImportesGan::reportStart()
{
    ListingReport::reportStart();
    pageHeader[QStringLiteral("lblTitulo3")].text =
        rptErroresGanaderia::lineaSolicitante(LetCifNif, LetNombreSolicitante, LetSolicitud, true);
    // Both parameters are bound before the query runs on the same datos_.
    datos_.ParamQuery(QStringLiteral("[CIFNIF]"), LetCifNif);
    datos_.ParamQuery(QStringLiteral("[Solicitud]"), LetSolicitud);
    setRows(ReportRows::fromNamedQuery(datos_, QStringLiteral("[Importes primas ganaderas]")));
}

Report::Line rptResumenImportesGan::formatDetail(const ReportRow& row)
{
    // One band, from the first row.
    if (!row.isValid() || row.index() > 0) return Line::End;
    // A null amount converts to 0 as well, so it is treated like a zero and passed on as a null
    // value.
    const double vacas = row[QStringLiteral("FDE3IMPVCN")].toDouble();
    const QVariant valor = vacas == 0 ? QVariant() : QVariant(vacas);
    detail[QStringLiteral("txtImpVacas")].setValue(valor);
    // The cow premium is the one amount read here, so it is also the total.
    detail[QStringLiteral("txtTotalPrimas")].setValue(valor);
    return Line::Next;
}
