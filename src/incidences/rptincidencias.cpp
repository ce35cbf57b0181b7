/*
 * Prints the error review form of one incidence sheet: a header with the applicant's declaration,
 * three grids, and a footer with allegations, documents and signature boxes. The constructor lays
 * out the fixed controls at their largest extent, and reportStart adapts the header to the
 * applicant and fills it in. The body has no data rows of its own: a step counter, paso_, makes
 * formatDetail show one grid per call, and afterDetail reads the same counter to place the page
 * break. Sheet data comes from the base class through ficha() and the Let values.
 */
#include "incidences/rptincidencias.h"

#include "incidences/rptganaderia.h"
#include "incidences/rptotros.h"
#include "incidences/rptsuperficie.h"
#include "shell/db/funciones_codigos.h"
#include "shell/report/emblem.h"
#include "shell/text/funciones_relleno.h"

namespace {

constexpr double kDeclaracionFicha = 1900;  // top of the declaration's first line
constexpr double kRenglonFicha = 260;
// Each name is used twice, to add the grid's place in the constructor and to show the grid in
// formatDetail, so both uses must go through these constants.
const QString kSubSuperficie = QStringLiteral("subSuperficie");
const QString kSubGanaderia = QStringLiteral("subGanaderia");
const QString kSubOtros = QStringLiteral("subOtros");

}  // namespace

rptIncidencias::rptIncidencias(cClaseDatosADO& datos, Prompter* prompter)
    : ImpresoFicha(QStringLiteral("rptIncidencias"), QStringLiteral("IMPRESO DE REVISIÓN DE ERRORES."), datos, prompter)
{
    ReportSection& h = reportHeader;
    h.addImage(QStringLiteral("imgEmblema"), kAncho - 900, 0, 900, 600, Emblem::picture());
    // The value returned is the top at which the two type boxes are placed, so they follow the
    // heading.
    const double y = cabecera(1000);
    h.addBarcode(QStringLiteral("barNIFyDC"), kAncho - 4300, 950, 3300, 420);

    // The sheet's type.
    h.addField(QStringLiteral("chkFicTipFic01"), 0, y, 220, 220).aligned(Align::Center, VAlign::Middle).framed();
    h.addLabel(QStringLiteral("lblFicTipFic01"), 320, y, 5000, 260,
               QStringLiteral("Ayudas Superficie, P. Ganaderas y Dec. Sup."));
    h.addField(QStringLiteral("chkFicTipFic02"), 5600, y, 220, 220).aligned(Align::Center, VAlign::Middle).framed();
    h.addLabel(QStringLiteral("lblFicTipFic02"), 5920, y, 7000, 260,
               QStringLiteral("Zonas de montaña, Zonas desfavorecidas y Medidas Agroambientales"));

    // The declaration: four lines, the second naming the represented applicant.
    double l = kDeclaracionFicha;
    h.addLabel(QStringLiteral("lblD"), 0, l, 300, kRenglonFicha, QStringLiteral("D."));
    h.addField(QStringLiteral("txtDecNombre"), 300, l, 5200, kRenglonFicha).bold();
    h.addLabel(QStringLiteral("lblConDni"), 5500, l, 900, kRenglonFicha, QStringLiteral(", con DNI"));
    h.addField(QStringLiteral("txtDecNif"), 6400, l, 1300, kRenglonFicha).bold();
    h.addLabel(QStringLiteral("lblComaDni"), 7700, l, 150, kRenglonFicha, QStringLiteral(","));
    h.addLabel(QStringLiteral("lblTitular"), 7900, l, kAncho - 7900, kRenglonFicha,
               QStringLiteral("en calidad de titular o representante legal de"));
    // l holds the top of the current line and moves down by one line height after each, from 1900
    // to 2160, 2420 and 2680.
    l += kRenglonFicha;
    h.addField(QStringLiteral("txtRepNombre"), 0, l, 5500, kRenglonFicha).bold();
    h.addLabel(QStringLiteral("lblConCif"), 5500, l, 1300, kRenglonFicha, QStringLiteral(", con CIF/DNI"));
    h.addField(QStringLiteral("txtRepCif"), 6800, l, 1300, kRenglonFicha).bold();
    h.addLabel(QStringLiteral("lblComaCif"), 8100, l, 150, kRenglonFicha, QStringLiteral(","));
    l += kRenglonFicha;
    h.addLabel(
        QStringLiteral("lblDecTexto1"), 0, l, kAncho, kRenglonFicha,
        QStringLiteral("habiendo  sido   informado   de   las   incidencias   que   presenta   el  expediente  "
                       "referenciado  correspondiente  a  las  ayudas   arriba   indicadas,   de   la   campaña   "
                       "de"));
    l += kRenglonFicha;
    h.addLabel(QStringLiteral("lblDecTexto2"), 0, l, 1450, kRenglonFicha, QStringLiteral("comercialización"));
    h.addField(QStringLiteral("txtCampana2"), 1450, l, 850, kRenglonFicha).bold();
    h.addLabel(
        QStringLiteral("lblDecTexto3"), 2300, l, kAncho - 2300, kRenglonFicha,
        QStringLiteral(", solicita  se  tengan  en  cuenta  las  alegaciones  siguientes  y  en consecuencia, se "
                       "acepten las correcciones que se detallan a continuación."));
    // With all four lines this gives 2680 + 260 + 100 = 3040, the height reportStart arrives at
    // again for an applicant with a CIF.
    h.height = l + kRenglonFicha + 100;

    // The page number and count in the middle of the footer, the DC box at the right.
    const double c = kAncho / 2;
    // Label, number, "de" and count are placed around the middle c; the two numbers carry no text
    // of their own but a summary kind, which supplies the value.
    pageFooter.addLabel(QStringLiteral("lblPagina"), c - 1300, 80, 800, 260, QStringLiteral("Página:"))
        .aligned(Align::Right);
    pageFooter.addField(QStringLiteral("txtPagina"), c - 450, 80, 450, 260)
        .aligned(Align::Center)
        .formatted(QStringLiteral("#,##0"))
        .summary = Summary::PageNumber;
    pageFooter.addLabel(QStringLiteral("lblDePaginas"), c, 80, 300, 260, QStringLiteral("de")).aligned(Align::Center);
    pageFooter.addField(QStringLiteral("txtPaginas"), c + 300, 80, 450, 260)
        .aligned(Align::Center)
        .formatted(QStringLiteral("#,##0"))
        .summary = Summary::PageCount;

    anadeRejilla(kSubSuperficie);
    anadeRejilla(kSubGanaderia);
    anadeRejilla(kSubOtros);

    // Allegations, documents, the signature and the agency's box.
    ReportSection& f = reportFooter;
    f.addLabel(QStringLiteral("lblAlegaciones"), 0, 200, 6000, 260, QStringLiteral("4.- OBSERVACIONES/ALEGACIONES:"))
        .bold();
    f.addShape(QStringLiteral("shpFicAlega"), 0, 480, kAncho, 680);
    f.addField(QStringLiteral("txtFicAlega"), 80, 530, kAncho - 160, 600).wrapped();
    f.addLabel(QStringLiteral("lblDocumentacion"), 0, 1260, 6000, 260, QStringLiteral("5.- DOCUMENTACIÓN QUE ADJUNTA:"))
        .bold();
    f.addShape(QStringLiteral("shpFicDocAdj"), 0, 1540, kAncho, 680);
    f.addField(QStringLiteral("txtFicDocAdj"), 80, 1590, kAncho - 160, 600).wrapped();
    // Starts at the same top, 2450, as the agency's box drawn next, which takes the right-hand
    // side from 8200 on; moving one means moving the other.
    pie(0, 2450);
    const double x = 8200, arriba = 2450, ancho = kAncho - x;
    f.addShape(QStringLiteral("shpSeccion6"), x, arriba, ancho, 1900);
    f.addLabel(QStringLiteral("lblSeccion6"), x + 100, arriba + 60, 600, 260, QStringLiteral("6.-")).bold();
    // Six ruled lines for handwriting, at 2870 to 3720, ending just above the date line at 3810.
    for (int i = 0; i < 6; ++i) {
        const double r = arriba + 420 + i * 170;
        f.addLine(QStringLiteral("lnSeccion6"), x + 100, r, x + ancho - 100, r);
    }
    f.addLabel(QStringLiteral("lblFecha6"), x + 100, arriba + 1360, 1500, 260, QStringLiteral("FECHA:"));
    f.addLabel(QStringLiteral("lblConforme6"), x + 3200, arriba + 1360, ancho - 3300, 260,
               QStringLiteral("CONFORME: EL JEFE DEL DEPARTAMENTO"));
    f.addLabel(QStringLiteral("lblFdo6a"), x + 100, arriba + 1640, 1500, 260, QStringLiteral("FDO:"));
    f.addLabel(QStringLiteral("lblFdo6b"), x + 3200, arriba + 1640, 1500, 260, QStringLiteral("FDO:"));
    f.height = arriba + 2000;
    fijaDisposicion();
}

// The second part is filled with zeros on the left to five characters, so a dc of "12" is appended
// as "00012". A fixed width lets a reader of the code split it from the end, whatever the length
// of the first part.
QString rptIncidencias::codigoBarras(const QString& cifNif, const QString& dc)
{
    return cifNif + Funciones::RellenarIzquierda(dc, 5, QStringLiteral("0"));
}

void rptIncidencias::reportStart()
{
    // Starting again from zero lets the same object print its three grids on another run.
    paso_ = 0;
    ImpresoFicha::reportStart();
    ReportSection& h = reportHeader;
    h[QStringLiteral("txtCampana2")].text = kCampanaFicha;

    bool esCif = false;
    // Only esCif is used, not the call's result; it starts as false, so the layout for a person
    // applies unless the check sets it.
    Funciones::CompruebaCifNif(LetCifNif, esCif, true, true, nullptr);
    // Hidden for a person; the two text lines then move up one line.
    for (const char* c : {"txtRepNombre", "lblConCif", "txtRepCif", "lblComaCif"}) h[QLatin1String(c)].visible = esCif;
    // Positions are computed from the constants and not shifted from their current values, so a
    // second run cannot move them twice. With a CIF the third line is at 1900 + 2 * 260 = 2420 and
    // the header 3040 high; for a person they are 2160 and 2780, which closes the gap left by the
    // hidden line.
    const double linea3 = kDeclaracionFicha + (esCif ? 2 : 1) * kRenglonFicha;
    h[QStringLiteral("lblDecTexto1")].top = linea3;
    for (const char* c : {"lblDecTexto2", "txtCampana2", "lblDecTexto3"})
        h[QLatin1String(c)].top = linea3 + kRenglonFicha;
    h.height = linea3 + 2 * kRenglonFicha + 100;
    // With a CIF the representative declares on behalf of the applicant, who is named in the
    // second line; a person declares for himself. Both branches write the declarant and
    // lblTitular, so nothing remains from an earlier run, while the second line's old texts are
    // harmless when hidden.
    if (esCif) {
        h[QStringLiteral("txtDecNombre")].text = ficha().representante;
        h[QStringLiteral("txtDecNif")].text = ficha().nifRepresentante;
        h[QStringLiteral("lblTitular")].text = QStringLiteral("en calidad de representante legal de");
        h[QStringLiteral("txtRepNombre")].text = LetNombreSolicitante;
        h[QStringLiteral("txtRepCif")].text = LetCifNif;
    } else {
        h[QStringLiteral("txtDecNombre")].text = LetNombreSolicitante;
        h[QStringLiteral("txtDecNif")].text = LetCifNif;
        h[QStringLiteral("lblTitular")].text = QStringLiteral("en calidad de titular");
    }

    // The boxes are framed text fields ticked with an X. A type other than "01" or "02" leaves
    // both empty.
    h[QStringLiteral("chkFicTipFic01")].text = ficha().tipo == QLatin1String("01") ? QStringLiteral("X") : QString();
    h[QStringLiteral("chkFicTipFic02")].text = ficha().tipo == QLatin1String("02") ? QStringLiteral("X") : QString();
    ReportControl& barras = h[QStringLiteral("barNIFyDC")];
    // A draft carries no barcode: the control is hidden and its text emptied too, so a code from
    // an earlier run is not kept.
    barras.visible = !LetBorrador;
    barras.text = LetBorrador ? QString() : codigoBarras(LetCifNif, LetDC);
}

// The row argument is ignored; the counter alone decides. It is advanced while being read, so the
// calls see 0, 1 and 2, and the fourth ends the report. Each grid is a new report object whose
// ownership passes to muestraRejilla.
Report::Line rptIncidencias::formatDetail(const ReportRow&)
{
    // The parcel grid, the livestock grid right below it, then on a new page the other incidences.
    switch (paso_++) {
    case 0: muestraRejilla(kSubSuperficie, std::make_unique<rptSuperficie>(datos_, prompter_)); return Line::Next;
    case 1: muestraRejilla(kSubGanaderia, std::make_unique<rptGanaderia>(datos_, prompter_)); return Line::Next;
    case 2: muestraRejilla(kSubOtros, std::make_unique<rptOtros>(datos_, prompter_)); return Line::Next;
    default: return Line::End;
    }
}

void rptIncidencias::afterDetail()
{
    // formatDetail has already advanced the counter, so 2 means that the livestock grid was just
    // shown. Adding or reordering steps there requires changing this number.
    if (paso_ == 2) newPage();
}

// Only the two free texts are added here, after the base class has done its own part of the
// footer.
void rptIncidencias::formatReportFooter()
{
    ImpresoFicha::formatReportFooter();
    reportFooter[QStringLiteral("txtFicAlega")].text = ficha().alegaciones;
    reportFooter[QStringLiteral("txtFicDocAdj")].text = ficha().documentos;
}
