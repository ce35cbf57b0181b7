/*
 * Lays out and fills the notice of cattle deregistered in other autonomous communities. The
 * constructor adds this notice's own boxes to the page header and report footer that the base
 * class provides, and reportStart later fills them by name from two named queries, one for the
 * notice and one for its ear tags. LetCifNif and LetComunicacion select the notice, so they have
 * to be set before the report starts. The ear-tag lines themselves are printed by the base class
 * from the list loaded at the end of reportStart.
 */
#include "livestock/rptbajas.h"

#include "shell/db/cclasedatosado.h"
#include "shell/text/funciones_fechas.h"

rptBajas::rptBajas(cClaseDatosADO& datos)
    : rptComunicacion(QStringLiteral("rptBajas"),
                      QStringLiteral("COMUNICACIÓN DE BAJAS GANADERAS DE OTRAS COMUNIDADES AUTÓNOMAS"), datos)
{
    ReportSection& h = pageHeader;
    constexpr double y = kFinSolicitante + 150;
    h.addLabel(QStringLiteral("lblBloque"), 0, y, 11500, 300,
               QStringLiteral(" 1. BAJAS BOVINOS DE OTRAS COMUNIDADES AUTÓNOMAS:"))
        .bold()
        .aligned(Align::Left, VAlign::Middle)
        .filled(QColor(220, 220, 220))
        .framed();
    h.addLabel(QStringLiteral("lblBovBaj"), 100, y + 450, 4300, 300,
               QStringLiteral("Nº de bovinos primables que han causado baja:"));
    h.addField(QStringLiteral("txtBovBaj"), 4400, y + 420, 1200, 300)
        .framed()
        .aligned(Align::Right, VAlign::Middle)
        .formatted(QStringLiteral("######"));
    h.addLabel(QStringLiteral("lblCrotales"), 100, y + 900, 8000, 300,
               QStringLiteral("Identificación de los animales (V: vaca nodriza, N: novilla):"));
    // Goes below everything else in the page header, because it also sets the header's height from
    // this position: 3150 + 1250 = 4400 gives 4720.
    cabeceraCrotales(y + 1250);

    ReportSection& f = reportFooter;
    f.addLabel(QStringLiteral("lblFecha"), 100, 250, 700, 300, QStringLiteral("Fecha:"));
    f.addField(QStringLiteral("txtFecBaj"), 800, 220, 1500, 300).framed().aligned(Align::Center, VAlign::Middle);
    f.addLabel(QStringLiteral("lblCausas"), 100, 700, 1000, 300, QStringLiteral("Causas:")).bold();
    casilla(f, QStringLiteral("txtNatBaj"), 1100, 700,
            QStringLiteral("Naturales en la vida del rebaño y/o manejo de la explotación"));
    casilla(f, QStringLiteral("txtEpizoo"), 1100, 1050, QStringLiteral("Epizootias total o parcial"));
    casilla(f, QStringLiteral("txtCatast"), 1100, 1400, QStringLiteral("Catástrofe natural grave"));
    f.addLabel(QStringLiteral("lblDocAdj"), 100, 1850, 3000, 300, QStringLiteral("Documentación aportada:")).bold();
    f.addField(QStringLiteral("txtDocAdj"), 100, 2150, 11300, 700).framed().wrapped();
    f.addLabel(QStringLiteral("lblProvincia"), 100, 3050, 1800, 300, QStringLiteral("Prov. Destino:")).bold();
    f.addField(QStringLiteral("txtProvinciaDestino"), 1900, 3020, 4000, 300)
        .framed()
        .aligned(Align::Left, VAlign::Middle);
    // Placed under the province box, which ends at 3320; the call also fixes the footer's height,
    // here 5200.
    lineaLugarFecha(3700);
}

void rptBajas::reportStart()
{
    datos_.ParamQuery(QStringLiteral("[CIFNIF]"), LetCifNif);
    datos_.ParamQuery(QStringLiteral("[Comunicacion]"), LetComunicacion);
    const ReportRows cabecera = ReportRows::fromNamedQuery(datos_, QStringLiteral("[Consulta Bajas]"));
    rellenaSolicitante(cabecera);
    // Without a notice row each column reads as a null value, so the boxes stay blank and row 0 is
    // not touched.
    const auto valor = [&](const char* c) {
        return cabecera.isEmpty() ? QVariant() : cabecera.value(0, QLatin1String(c));
    };
    const QVariant bovinos = valor("FBAJBOVBAJ");
    // A count that is 0 or null prints as a blank box, not as "0".
    pageHeader[QStringLiteral("txtBovBaj")].setValue(bovinos.toLongLong() == 0 ? QVariant() : bovinos);
    // A text that does not parse as day/month/year is printed as it was read instead of being
    // dropped.
    const QDate fecha = QDate::fromString(valor("FBAJFECBAJ").toString(), QStringLiteral("dd/MM/yyyy"));
    reportFooter[QStringLiteral("txtFecBaj")].setValue(fecha.isValid() ? fecha.toString(QStringLiteral("dd/MM/yyyy"))
                                                                       : valor("FBAJFECBAJ").toString());
    // Any non-zero number ticks the box, so 1 and -1 both give "X"; 0 and null leave it empty.
    const auto x = [&](const char* c) { return valor(c).toInt() != 0 ? QStringLiteral("X") : QString(); };
    reportFooter[QStringLiteral("txtNatBaj")].setValue(x("FBAJNATBAJ"));
    reportFooter[QStringLiteral("txtEpizoo")].setValue(x("FBAJEPIZOO"));
    reportFooter[QStringLiteral("txtCatast")].setValue(x("FBAJCATAST"));
    reportFooter[QStringLiteral("txtDocAdj")].setValue(valor("FBAJDOCADJ"));
    reportFooter[QStringLiteral("txtProvinciaDestino")].setValue(valor("DP"));
    rellenaPie(valor("FMUNNOMBRE").toString());
    cargaCrotales(ReportRows::fromNamedQuery(datos_, QStringLiteral("[Consulta Linea BAJAS]")),
                  QStringLiteral("FBACNUMBAJ"), QStringLiteral("TipBaj"));
}
