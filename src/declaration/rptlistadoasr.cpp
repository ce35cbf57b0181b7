/*
 * Prints the dry-land area of one application as a portrait listing with a row per aid regime and
 * a total. The constructor only fixes the layout: captions in the page header and, in the report
 * header, the applicant, the application number, the regime rows and the total. When the report
 * starts, reportStart looks those controls up by name and writes the texts worked out from the
 * grid rows. The caller must therefore fill the Let members and Setjgr before running it.
 */
#include "declaration/rptlistadoasr.h"

#include "declaration/resumen_asr.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/interaction.h"

namespace {
// Row height, y of the first row and width of the right-hand area column, in the report's own
// units. Row i of the loop starts at 700 + 330 * i, so the second one starts at 1030.
constexpr double kFilaASR = 330;
constexpr double kCabeceraASR = 700;
constexpr double kAnchoTotalASR = 1500;
}  // namespace

// Position is what counts here: entry i names the field beside title i, and reportStart fills it
// with row i + 1. Reordering the names would print areas next to the wrong regime, and a new title
// needs a new name because the constructor indexes this list by title.
const QStringList& rptListadoASR::CamposFilas()
{
    static const QStringList c = {
        QStringLiteral("lblRPUSec"),    QStringLiteral("lblCasSec"),    QStringLiteral("lblSectorCascara"),
        QStringLiteral("lblForSec"),    QStringLiteral("lblAlgSec"),    QStringLiteral("lblAmbSec"),
        QStringLiteral("lblAzuSec"),    QStringLiteral("lblRemASec"),   QStringLiteral("lblForesSec"),
        QStringLiteral("lblRotCulSec"), QStringLiteral("lblCalLegSec"), QStringLiteral("lblCalTabSec"),
        QStringLiteral("lblOtrSec"),    QStringLiteral("lblZM"),        QStringLiteral("lblZD"),
        QStringLiteral("lblAlgCal"),
    };
    return c;
}

rptListadoASR::rptListadoASR(cClaseDatosADO& datos)
    : ListingReport(QStringLiteral("rptListadoASR"), Orientation::Portrait,
                    QStringLiteral("Declaración de superficies"), QStringLiteral("Listado RAS")),
      datos_(datos)
{
    // Leaves a gap of 100 between the captions and the area column, which ends at printWidth.
    const double anchoTitulo = printWidth - kAnchoTotalASR - 100;
    pageHeader
        .addLabel(QStringLiteral("lblRegimen"), 0, 1260, anchoTitulo, ListingReport::kLine - 20,
                  QStringLiteral("Superficie de secano por régimen"))
        .bold()
        .aligned(Align::Left, VAlign::Middle);
    pageHeader
        .addLabel(QStringLiteral("lblTotalHa"), printWidth - kAnchoTotalASR, 1260, kAnchoTotalASR,
                  ListingReport::kLine - 20, QStringLiteral("Total (ha)"))
        .bold()
        .aligned(Align::Right, VAlign::Middle);

    reportHeader.addField(QStringLiteral("lblSolicitante"), 0, 120, anchoTitulo, 240).bold().text =
        QStringLiteral("Solicitante:");
    reportHeader.addLabel(QStringLiteral("lblTituloSolicitud"), 0, 380, 1100, 240, QStringLiteral("Solicitud:")).bold();
    reportHeader.addField(QStringLiteral("lblSolicitud"), 1100, 380, 1500, 240).bold();
    const QStringList& titulos = Declaracion::TitulosASR();
    double y = kCabeceraASR;
    for (int i = 0; i < titulos.size(); ++i) {
        reportHeader.addLabel(QStringLiteral("lblFila%1").arg(i + 1), 0, y, anchoTitulo, kFilaASR, titulos[i])
            .aligned(Align::Left, VAlign::Middle);
        reportHeader.addField(CamposFilas()[i], printWidth - kAnchoTotalASR, y, kAnchoTotalASR, kFilaASR)
            .aligned(Align::Right, VAlign::Middle);
        // The rule lies on the lower edge of its row, where the next row begins: 700 + 330 = 1030
        // for the first.
        reportHeader.addLine(QStringLiteral("linFila%1").arg(i + 1), 0, y + kFilaASR, printWidth, y + kFilaASR)
            .style.lineWidth = 5;
        y += kFilaASR;
    }
    reportHeader
        .addLabel(QStringLiteral("lblTituloTotal"), 0, y + 60, anchoTitulo, kFilaASR,
                  QStringLiteral(" Total superficie"))
        .bold()
        .aligned(Align::Left, VAlign::Middle);
    reportHeader
        .addField(QStringLiteral("lblTotalSupSec"), printWidth - kAnchoTotalASR, y + 60, kAnchoTotalASR, kFilaASR)
        .bold()
        .aligned(Align::Right, VAlign::Middle);
    // y now stands below the last row. With sixteen titles it is 700 + 16 * 330 = 5980, so the
    // height comes to 5980 + 60 + 330 + 120 = 6490.
    reportHeader.height = y + 60 + kFilaASR + 120;
}

void rptListadoASR::reportStart()
{
    ListingReport::reportStart();
    // There are no detail rows, as the listing sits wholly in the report header.
    setRows({});
    ReportControl& solicitante = reportHeader[QStringLiteral("lblSolicitante")];
    solicitante.text =
        QStringLiteral("Solicitante:") + QLatin1Char(' ') + LetCifNif + QLatin1Char(' ') + LetNombreSolicitante;
    reportHeader[QStringLiteral("lblSolicitud")].text = LetSolicitud;
    bool algodon = false;
    // A failure here does not stop the listing: it is reported if there is a prompter, and the
    // sums go on with the value algodon then holds. A number text that cannot be converted reaches
    // the query as 0.
    if (Error e = Declaracion::PagoAlgodon(datos_, LetCifNif, LetSolicitud.toInt(), algodon)) {
        if (Prompter* p = datos_.prompter()) p->reportError(e.at(name(), QStringLiteral("Detail_format")));
    }
    const Declaracion::ResumenASR r =
        Declaracion::ResumenListadoASR(Declaracion::FilasParcelasASR(Setjgr, LetPAC, LetMSDOS), algodon);
    // Names count from 0 and regime rows from 1, so lblRPUSec gets row 1 and lblCasSec row 2.
    for (int i = 0; i < Declaracion::kFilasASR; ++i)
        reportHeader[CamposFilas()[i]].text = Declaracion::TextoFilaASR(r, i + 1);
    reportHeader[QStringLiteral("lblTotalSupSec")].text = Declaracion::TextoTotalASR(r);
}
