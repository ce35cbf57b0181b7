/*
 * Prints the listing of one remittance of incidence sheets, borrowing its header boxes, signed
 * footer, name and CIF/NIF handling from the static helpers of rptListadoRemesa. The constructor
 * creates the controls, reportStart loads the rows for LetRemesa and fills header and footer from
 * them, and formatDetail writes one numbered line per row. LetRemesa and fecha must be set before
 * the run starts.
 */
#include "remittance/rptlistadoremesaincidencias.h"

#include "remittance/rptcertificadoremesaincidencias.h"
#include "remittance/rptlistadoremesa.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/funciones_relleno.h"
#include "shell/text/funciones_texto.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/spanish_text.h"

namespace {

// Here the CIF/NIF boxes come before the name. CabeceraConCasillas finds them by name and not by
// position, but it needs Cif1, Cif2 and Cif3 to stay next to each other in this order.
const ListingReport::Column kColumnasListadoFichas[] = {
    {"Nº Orden", "Orden", 900, Align::Center, ""},           {"", "Cif1", 400, Align::Center, ""},
    {"CIF / NIF", "Cif2", 1400, Align::Center, ""},          {"", "Cif3", 400, Align::Center, ""},
    {"Apellidos y nombre", "Nombre", 5200, Align::Left, ""}, {"Dígito de control", "DC", 1400, Align::Center, ""},
};

}  // namespace

rptListadoRemesaIncidencias::rptListadoRemesaIncidencias(cClaseDatosADO& datos)
    : ListingReport(QStringLiteral("rptListadoRemesaIncidencias"), Orientation::Portrait, Titulo(), QString()),
      datos_(datos)
{
    // The names given to the boxes are the ones reportStart uses to set their texts, so they must
    // change together.
    rptListadoRemesa::CabeceraConCasillas(*this, QStringLiteral("lblPAC"), QStringLiteral("lblIC"),
                                          kColumnasListadoFichas);
    rptListadoRemesa::PieFirmado(*this);
    // Today's date in full beside the page.
    pageFooter.addField(QStringLiteral("txtFechaLarga"), 0, 450, 4000, 220).aligned(Align::Right);
}

void rptListadoRemesaIncidencias::reportStart()
{
    ListingReport::reportStart();
    orden_ = 0;
    const QString relacion =
        QStringLiteral("Relación de fichas remesadas con el número de remesa ") + QString::number(LetRemesa);
    pageHeader[QStringLiteral("lblTitulo3")].text = relacion;
    title = Titulo() + QStringLiteral(" - ") + relacion;

    // The rows come before the header texts because the entity's data and both boxes are worked
    // out from them.
    setRows(FichasDeRemesa(datos_, LetRemesa));
    const ReportRows& f = rows();
    const auto valor = [&](const char* columna) { return Funciones::NuloACadena(f.value(0, QLatin1String(columna))); };
    const QDate d = fecha.isValid() ? fecha : QDate::currentDate();
    pageHeader[QStringLiteral("lblCondiciones")].text = QStringLiteral("Entidad Colaboradora ") + valor("FENTNOMBRE") +
                                                        QStringLiteral("  ") + valor("FENTCODIGO") +
                                                        QStringLiteral("     Remesa nº ") + QString::number(LetRemesa) +
                                                        QStringLiteral("     Fecha: ") + SpanishText::date(d);
    // Each box is decided by the loaded rows, not by a flag set by the caller as in the listing of
    // applications.
    pageHeader[QStringLiteral("lblPAC")].text = CasillaTipoFicha(f, QStringLiteral("PAC"));
    pageHeader[QStringLiteral("lblIC")].text = CasillaTipoFicha(f, QStringLiteral("IC"));
    rptListadoRemesa::RellenaPieFirmado(*this, d, valor("FENTRESPON"));
    // The constructor leaves this field at the left edge, where it would cover the signer's row at
    // 450. It is moved so that its right edge meets the print width: a width of 10000 less the
    // field's 4000 gives a left of 6000.
    ReportControl& larga = pageFooter[QStringLiteral("txtFechaLarga")];
    larga.left = printWidth - larga.width;
    larga.setValue(SpanishText::longDate(d));
}

Report::Line rptListadoRemesaIncidencias::formatDetail(const ReportRow& row)
{
    // An invalid row closes the listing before the counter moves.
    if (!row.isValid()) return Line::End;
    const QString cif = Funciones::NuloACadena(row[QStringLiteral("FSOLCIFNIF")]);
    const auto pon = [&](const char* campo, const QVariant& v) {
        detail[QStringLiteral("txt") + QLatin1String(campo)].setValue(v);
    };
    // reportStart has set the counter to 0, so the first sheet is number 1.
    pon("Orden", ++orden_);
    rptListadoRemesa::PonCifNif(detail, {}, cif);
    pon("Nombre", rptListadoRemesa::Nombre(row[QStringLiteral("FSOLAPELL1")], row[QStringLiteral("FSOLAPELL2")],
                                           row[QStringLiteral("FSOLNOMBRE")]));
    pon("DC", Funciones::RellenaCeros(row[QStringLiteral("FFICDC")], 5));
    return Line::Next;
}
