/*
 * Builds three aid forms: a one-page application (rptICR), a list of members with room to sign
 * (rptAUT) and a one-page table of areas (rptRAS). Each constructor places named controls, passing
 * a running y from helper to helper, and each rellena later writes query values into the same
 * names, so the two must agree. For the documents of rptICR and the areas of rptRAS, one static
 * table drives both steps. rptICR and rptRAS print from a single row, while rptAUT takes one row
 * per line and moves posicion_ on itself.
 */
#include "printing/forms/rptayudas.h"

#include "shell/text/settings.h"
#include "shell/text/funciones_texto.h"
#include "shell/text/product.h"
#include "shell/text/spanish_text.h"

namespace Impresion {

namespace {

// A cooperative's share: two decimals, nothing when 0.
QString cuotaIcr(const QVariant& v)
{
    return v.isNull() || v.toDouble() == 0 ? QString() : SpanishText::formatValue(v, QStringLiteral("#0.00"));
}

// One document box: the control's name, the column that marks it, and its wording. The wording is
// UTF-8 and has to go through fromUtf8; the two names are plain ASCII.
struct DocumentoIcr {
    const char* control;
    const char* columna;
    const char* texto;
};
// The order is the order on the page. A new row gets both its box and its mark from here, provided
// the query returns its column, but txtICROtros has to stay last: the constructor places the
// free-text field beside whichever row was laid out last.
const DocumentoIcr kDocumentosIcr[] = {
    {"txtICRCeINEM", "FICRCEINEM",
     "Certificado del servicio público de empleo de no haber percibido prestación por desempleo en los últimos doce "
     "meses."},
    {"txtICRCerSAT", "FICRCERSAT",
     "Certificado de la cooperativa de explotación comunitaria de la tierra con la participación del socio."},
    {"txtICRCerSAT2", "FICRCERSAT2",
     "Certificado de la cooperativa de trabajo asociado con la participación del socio."},
    {"txtICRCerRet", "FICRCERRET",
     "Certificado de retenciones de los rendimientos abonados por la cooperativa de explotación comunitaria."},
    {"txtICRCerRet2", "FICRCERRET2",
     "Certificado de retenciones de los rendimientos abonados por la cooperativa de trabajo asociado."},
    {"txtICRCerCon", "FICRCERCON", "Certificados de retenciones del cónyuge."},
    {"txtICROtros", "FICROTROS", "Otros"},
};

}  // namespace

// y is the top of the next free row. Captioned fields put the caption at y and the field at y +
// kRotulo, and y moves by kFila only once the whole row is placed, so controls side by side share
// one y.
rptICR::rptICR(cClaseDatosADO& datos) : FormularioOficial(QStringLiteral("rptICR"), datos, Disposicion::UnaPagina)
{
    title = QStringLiteral("ZMZD");
    ReportSection& s = detail;
    const double w = ancho() - 2 * kMargen;
    double y = cabecera(s, 0, QStringLiteral("ZMZD"),
                        QStringLiteral("AYUDAS ZONAS DE MONTAÑA Y OTRAS ZONAS DISTINTAS A LAS DE MONTAÑA"));
    y = filaControl(s, y);
    y = bloqueSolicitante(s, y);
    y = banda(s, QStringLiteral("lblTitular"), y, QStringLiteral("DATOS DEL TITULAR Y DE LA EXPLOTACIÓN"));
    rotulo(s, QStringLiteral("lblSolFecNac"), kMargen, y, 2000, QStringLiteral("FECHA DE NACIMIENTO"));
    campo(s, QStringLiteral("txtSolFecNac"), kMargen, y + kRotulo, 1600).aligned(Align::Center, VAlign::Middle);
    rotulo(s, QStringLiteral("lblICRDomici"), kMargen + 2000, y, 6000, QStringLiteral("DOMICILIO DE RESIDENCIA"));
    campo(s, QStringLiteral("txtICRDomici"), kMargen + 2000, y + kRotulo, w - 2000);
    y += kFila;
    rotulo(s, QStringLiteral("lblICRCodPrv"), kMargen, y, 4000, QStringLiteral("PROVINCIA DE RESIDENCIA"));
    campo(s, QStringLiteral("txtICRCodPrv"), kMargen, y + kRotulo, 600).aligned(Align::Center, VAlign::Middle);
    campo(s, QStringLiteral("txtPrvNombre"), kMargen + 650, y + kRotulo, 3800);
    rotulo(s, QStringLiteral("lblICRCodMun"), kMargen + 4700, y, 4000, QStringLiteral("MUNICIPIO DE RESIDENCIA"));
    campo(s, QStringLiteral("txtICRCodMun"), kMargen + 4700, y + kRotulo, 700).aligned(Align::Center, VAlign::Middle);
    campo(s, QStringLiteral("txtMunNombre"), kMargen + 5450, y + kRotulo, w - 5450);
    y += kFila;
    // Places a question with its SI and NO boxes at the current y, without moving y; the caller
    // does that. The base name yields the controls rellena looks for: ICRExpInd gives
    // txtICRExpIndSI and txtICRExpIndNO.
    const auto siNo = [&](const char* base, const QString& texto, double x) {
        etiqueta(s, QStringLiteral("lbl") + QLatin1String(base), x, y, 4800, kAlto, texto, 8, true);
        etiqueta(s, QStringLiteral("lbl") + QLatin1String(base) + QStringLiteral("SI_"), x + 4900, y, 300, kAlto,
                 QStringLiteral("SI"), 8);
        casilla(s, QStringLiteral("txt") + QLatin1String(base) + QStringLiteral("SI"), x + 5200, y);
        etiqueta(s, QStringLiteral("lbl") + QLatin1String(base) + QStringLiteral("NO_"), x + 5600, y, 400, kAlto,
                 QStringLiteral("NO"), 8);
        casilla(s, QStringLiteral("txt") + QLatin1String(base) + QStringLiteral("NO"), x + 6000, y);
    };
    siNo("ICRExpInd", QStringLiteral("PROPIETARIO INDIVIDUAL"), kMargen);
    y += kAlto + 80;
    siNo("ICRExpPri", QStringLiteral("REGISTRADA COMO EXPLOTACIÓN PRIORITARIA"), kMargen);
    y += kAlto + 120;
    etiqueta(s, QStringLiteral("lblRegimen"), kMargen, y, 2400, kAlto, QStringLiteral("RÉGIMEN DE TENENCIA"), 8, true);
    // The y returned by these three calls is dropped because the boxes and the description field
    // share one row; y moves on after the last of them.
    casillaTexto(s, QStringLiteral("txtICRRegPro"), kMargen + 2400, y, 1700, QStringLiteral("Propiedad"));
    casillaTexto(s, QStringLiteral("txtICRRegArr"), kMargen + 4200, y, 2000, QStringLiteral("Arrendamiento"));
    casillaTexto(s, QStringLiteral("txtICRRegOtr"), kMargen + 6300, y, 1900, QStringLiteral("Otros, indicar"));
    campo(s, QStringLiteral("txtICRDesReg"), kMargen + 8250, y, w - 8250);
    y += kAlto + 120;
    // Lays out one cooperative and moves y past it. The suffix keeps the controls of the two
    // blocks apart (txtICRRazSAT, txtICRRazCoo), and rellena loops over the same two suffixes, so
    // their spelling and case must match there.
    const auto cooperativa = [&](const QString& titulo, const char* sufijo) {
        const QString n = QLatin1String(sufijo);
        y = enunciado(s, QStringLiteral("lblCooperativa") + n, y, titulo, 260, 8, true);
        rotulo(s, QStringLiteral("lblICRRaz") + n, kMargen, y, 5000, QStringLiteral("RAZÓN SOCIAL"));
        campo(s, QStringLiteral("txtICRRaz") + n, kMargen, y + kRotulo, 5000);
        rotulo(s, QStringLiteral("lblICRCif") + n, kMargen + 5200, y, 2500, QStringLiteral("NIF"));
        // The number is split over two controls: one box of 200, a gap of 40, then eight boxes
        // from 5440 to 7040, which stays clear of the share at 7300.
        cajas(s, QStringLiteral("txtICRCif") + n, kMargen + 5200, y + kRotulo, 1, 3, 200);
        cajas(s, QStringLiteral("txtICRDni") + n, kMargen + 5440, y + kRotulo, 8, 3, 200);
        rotulo(s, QStringLiteral("lblICRCuo") + n, kMargen + 7300, y, 3000,
               QStringLiteral("CUOTA DE PARTICIPACIÓN (%):"));
        campo(s, QStringLiteral("txtICRCuo") + n, kMargen + 7300, y + kRotulo, 1400)
            .aligned(Align::Right, VAlign::Middle);
        y += kFila;
    };
    cooperativa(QStringLiteral("Cooperativa de explotación comunitaria de la tierra"), "SAT");
    cooperativa(QStringLiteral("Cooperativa de trabajo asociado"), "Coo");
    y = casillaTexto(s, QStringLiteral("txtICRJovAgr"), kMargen, y, w,
                     QStringLiteral("Joven agricultor que se ha instalado en el último año."));
    y = banda(s, QStringLiteral("lblDocumentos"), y + 60, QStringLiteral("DOCUMENTACIÓN QUE ACOMPAÑA"));
    for (const DocumentoIcr& d : kDocumentosIcr) {
        const QString n = QLatin1String(d.control);
        // This row is built from separate labels so that rellena can set the year in each gap. The
        // continue skips the common placement below, so the branch has to move y itself.
        if (n == QLatin1String("txtICRCerCon")) {
            // The spouse's certificates name the income-tax year twice.
            casilla(s, n, kMargen, y);
            double x = kMargen + 350;
            // Sets one piece of the sentence and moves x by its width, so the pieces follow each
            // other. From the margin, the year labels land at 4700 and 8670; widening an earlier
            // piece pushes the later ones right.
            const auto texto = [&](const QString& nombre, double ancho, const QString& t, bool negrita) {
                etiqueta(s, nombre, x, y, ancho, kAlto, t, 8, negrita);
                x += ancho;
            };
            texto(QStringLiteral("lblICRCerCon"), 4350,
                  QStringLiteral("En caso de declaración conjunta del impuesto sobre la renta de"), false);
            texto(QStringLiteral("lblCampanaRenta1"), 420, QString(), true);
            texto(QStringLiteral("lblICRCerCon2"), 3550, QStringLiteral(", certificados de retenciones del cónyuge de"),
                  false);
            texto(QStringLiteral("lblCampanaRenta2"), 420, QString(), true);
            y += kAlto + 60;
            continue;
        }
        // "Otros" gets only 1500 of the width, which leaves the rest of its row for the
        // description field placed after the loop.
        y = casillaTexto(s, n, kMargen, y, n == QLatin1String("txtICROtros") ? 1500 : w, QString::fromUtf8(d.texto));
    }
    // Steps back up one row, kAlto + 60, to stand beside the "Otros" box. This holds only while
    // that box is the last one laid out.
    campo(s, QStringLiteral("txtICRDesDoc"), kMargen + 1500, y - kAlto - 60, w - 1500);
    y += 300;
    lineaFecha(s, y);
}

// Fills the page from the row at posicion_, which it leaves where it is. The year labels come from
// the product's campaign instead of the row.
Error rptICR::rellena()
{
    const auto v = [&](const char* c) { return filas().value(posicion_, QLatin1String(c)); };
    // The income-tax year is two before the campaign: a kCampana of 2012 prints 2010 in both gaps.
    const QString renta = QString::number(Product::kCampana - 2);
    pon(QStringLiteral("lblCampanaRenta1"), renta);
    pon(QStringLiteral("lblCampanaRenta2"), renta);
    pon(QStringLiteral("txtSolFecNac"), SpanishText::formatValue(v("FSOLFECNAC"), QStringLiteral("dd/mm/yyyy")));
    pon(QStringLiteral("txtICRDomici"), v("FICRDOMICI"));
    pon(QStringLiteral("txtICRCodPrv"), v("FICRCODPRV"));
    pon(QStringLiteral("txtPrvNombre"), v("FPRVNOMBRE"));
    pon(QStringLiteral("txtICRCodMun"), v("FICRCODMUN"));
    pon(QStringLiteral("txtMunNombre"), v("FMUNNOMBRE"));
    // Exactly one box of each pair gets the "X", and the other is set to empty. A null converts to
    // 0, so an unanswered question prints as NO.
    const bool individual = v("FICREXPIND").toLongLong() != 0;
    pon(QStringLiteral("txtICRExpIndSI"), individual ? QStringLiteral("X") : QString());
    pon(QStringLiteral("txtICRExpIndNO"), individual ? QString() : QStringLiteral("X"));
    const bool prioritaria = v("FICREXPPRI").toLongLong() != 0;
    pon(QStringLiteral("txtICRExpPriSI"), prioritaria ? QStringLiteral("X") : QString());
    pon(QStringLiteral("txtICRExpPriNO"), prioritaria ? QString() : QStringLiteral("X"));
    pon(QStringLiteral("txtICRRegPro"), marca(v("FICRREGPRO")));
    pon(QStringLiteral("txtICRRegArr"), marca(v("FICRREGARR")));
    pon(QStringLiteral("txtICRRegOtr"), marca(v("FICRREGOTR")));
    pon(QStringLiteral("txtICRDesReg"), v("FICRDESREG"));
    // Controls keep the suffix as written while columns take it in capitals: "Coo" fills
    // txtICRRazCoo from FICRRAZCOO.
    for (const char* n : {"SAT", "Coo"}) {
        const QString c = QString::fromLatin1(n).toUpper();
        pon(QStringLiteral("txtICRRaz") + QLatin1String(n), filas().value(posicion_, QStringLiteral("FICRRAZ") + c));
        const QString cif = filas().value(posicion_, QStringLiteral("FICRCIF") + c).toString();
        // Parts 1 and 2 of the number go to the single box and the row of eight that the
        // constructor laid side by side.
        pon(QStringLiteral("txtICRCif") + QLatin1String(n), Funciones::ParteCifNif(cif, 1, true, 3));
        pon(QStringLiteral("txtICRDni") + QLatin1String(n), Funciones::ParteCifNif(cif, 2, true, 3));
        pon(QStringLiteral("txtICRCuo") + QLatin1String(n),
            cuotaIcr(filas().value(posicion_, QStringLiteral("FICRCUO") + c)));
    }
    pon(QStringLiteral("txtICRJovAgr"), marca(v("FICRJOVAGR")));
    for (const DocumentoIcr& d : kDocumentosIcr) pon(QLatin1String(d.control), marca(v(d.columna)));
    pon(QStringLiteral("txtICRDesDoc"), v("FICRDESDOC"));
    return {};
}

// ---------------------------------------------------------------------------------------------------------------
// AUT

namespace {

// Height of one member's line. The frame, the name field and the column rules all take it, and the
// detail section is exactly as high, so consecutive lines join into one table.
constexpr double kLineaAut = 520;

}  // namespace

// The wording, applicant, date line and column headings go in the page header, and the detail
// section holds a single member's line, printed up to kLineas times a page.
rptAUT::rptAUT(cClaseDatosADO& datos) : FormularioOficial(QStringLiteral("rptAUT"), datos, Disposicion::Lineas)
{
    title = QStringLiteral("AUT");
    linesPerPage = kLineas;
    const double w = ancho() - 2 * kMargen;
    ReportSection& h = pageHeader;
    double y =
        cabecera(h, 0, QStringLiteral("AUT"), QStringLiteral("AUTORIZACIÓN PARA LA OBTENCIÓN DE DATOS TRIBUTARIOS"));
    y = filaControl(h, y);
    y = enunciado(h, QStringLiteral("lblAbajoFirmantes"), y,
                  QStringLiteral("Los abajo firmantes, miembros de la cooperativa, sociedad o comunidad siguiente:"));
    y = bloqueSolicitante(h, y);
    y = enunciado(h, QStringLiteral("lblAutoriza"), y,
                  QStringLiteral("Autorizan a la administración a solicitar a la agencia tributaria del Estado los "
                                 "datos tributarios de cada uno de ellos necesarios para la "
                                 "tramitación de esta solicitud."),
                  420);
    y = lineaFecha(h, y, false);
    // Used for the headings only; the fields below are placed by hand. The widths add up to w
    // (2800 + 5000 + w - 7800), and the vertical rules at 2800 and 7800 repeat these borders, so a
    // change of width must be made in both places.
    const Columna lista[] = {
        {"txtautnif", "DNI/NIF", 2800, Align::Left, "", ""},
        {"txtautnomape", "NOMBRE Y APELLIDOS", 5000, Align::Left, "", ""},
        {"shpFirma", "FIRMA", w - 7800, Align::Left, "", ""},
    };
    titulosColumnas(h, kMargen, y, 300, lista, 7);
    // The headings are 300 high and end the header, so the first member's line starts right under
    // them.
    h.height = y + 300;
    // The member's CIF/NIF in three boxes, the name, and the signature box.
    const double x = kMargen + 100;
    detail.addShape(QStringLiteral("shpLineaAut"), kMargen, 0, w, kLineaAut).framed(8);
    // Measured from the margin, the first box starts at 100, the eight at 340 and the last at
    // 2120, ending at 2340, inside the 2800 of the first column.
    cajas(detail, QStringLiteral("txtautcif"), x, (kLineaAut - kAlto) / 2, 1, 0, 220);
    cajas(detail, QStringLiteral("txtautdni"), x + 240, (kLineaAut - kAlto) / 2, 8, 4, 220);
    cajas(detail, QStringLiteral("txtautnif"), x + 240 + 8 * 220 + 20, (kLineaAut - kAlto) / 2, 1, 0, 220);
    detail.addField(QStringLiteral("txtautnomape"), kMargen + 2850, 0, 4900, kLineaAut)
        .font(QStringLiteral("Arial"), 8)
        .aligned(Align::Left, VAlign::Middle);
    detail.addLine(QStringLiteral("linNombreAut"), kMargen + 2800, 0, kMargen + 2800, kLineaAut).framed(8);
    detail.addLine(QStringLiteral("linFirmaAut"), kMargen + 7800, 0, kMargen + 7800, kLineaAut).framed(8);
    detail.height = kLineaAut;

    ReportSection& f = pageFooter;
    numeroImpreso(f, ancho() - kMargen - 1750, 120);
    // Laid out without text; inicio puts the addressee in by this name.
    etiqueta(f, QStringLiteral("lblDestinatario"), kMargen, 500, w, 300, QString(), 9, true)
        .aligned(Align::Center, VAlign::Middle);
    f.height = 900;
}

// Sets what does not depend on the member rows: the place, taken from the first cell of its own
// query, and the addressee in the foot.
void rptAUT::inicio()
{
    // The place is the applicant's municipality.
    const ReportRows m = ReportRows::fromNamedQuery(datos(), QStringLiteral("[Municipio de solicitante]"));
    LetMunicipio = m.value(0, 0).toString();
    pon(QStringLiteral("lblDestinatario"), Settings::destinatarioImpresos());
}

// The date line was laid out in the page header, so it is filled with the header and not line by
// line in rellena.
void rptAUT::rellenaCabeceraFormulario() { rellenaFecha(); }

// Prints one member per call, through ponLinea where the one-page forms use pon.
Error rptAUT::rellena()
{
    const auto v = [&](const char* c) { return filas().value(posicion_, QLatin1String(c)).toString(); };
    const QString nif = v("FAUTNIFSOC");
    // The three parts of the number go to the boxes in their order from left to right: one, eight
    // and one.
    ponLinea(QStringLiteral("txtautcif"), Funciones::ParteCifNif(nif, 1, true, 4));
    ponLinea(QStringLiteral("txtautdni"), Funciones::ParteCifNif(nif, 2, true, 4));
    ponLinea(QStringLiteral("txtautnif"), Funciones::ParteCifNif(nif, 3, true, 4));
    ponLinea(QStringLiteral("txtautnomape"),
             v("FAUTNOMBRE") + QLatin1Char(' ') + v("FAUTAPE1SOC") + QLatin1Char(' ') + v("FAUTAPE2SOC"));
    // Moves to the next member; without it the next call would print the same one again.
    ++posicion_;
    return {};
}

// ---------------------------------------------------------------------------------------------------------------
// RAS

namespace {

// One row of the area table: the control that shows the figure, the query column it comes from,
// and the UTF-8 wording of the scheme.
struct LineaRas {
    const char* control;
    const char* columna;
    const char* texto;
};
// The constructor draws these rows in this order and rellena fills them from the same entries, so
// a scheme is added or moved here alone. Each column name must match one the query returns.
const LineaRas kLineasRas[] = {
    {"txtPunico", "RPU", "Pago de la ayuda del régimen de pago único"},
    {"txtAyuFru", "CAS", "Ayuda nacional a los frutos de cáscara"},
    {"txtSupAlg", "ALG", "Ayuda específica al cultivo del algodón"},
    {"txtSupAlg2", "ALG2", "Programa Nacional para el Fomento de la Calidad del Algodón"},
    {"txtAyuRem", "REM", "Ayuda a los productores de remolacha azucarera"},
    {"txtAyuAzu", "AZU", "Programa nacional para la mejora de la calidad de la remolacha azucarera"},
    {"txtRotaciones", "ROT", "Programa nacional para el fomento de rotaciones de cultivo en tierras de secano"},
    {"txtLegumbres", "LEG", "Programa Nacional para el Fomento de la Calidad de las Legumbres"},
    {"txtTabaco", "TAB", "Programa Nacional para el Fomento de la Calidad del Tabaco"},
    {"txtFomentoCascara", "FASRFOMTOT",
     "Programa nacional de fomento del beneficio agroambiental en el sector de los frutos de cáscara"},
    {"txtConSupFor", "FOR", "Superficies forrajeras a tener en cuenta para el factor de densidad"},
    {"txtZM", "FASRZMTOT", "Indemnización compensatoria en zonas de montaña"},
    {"txtZD", "FASRZDTOT", "Indemnización compensatoria en zonas distintas a las de montaña"},
    {"txtSupAgro", "AMB", "Régimen de ayudas agroambientales"},
    {"txtAyuFores", "FORES", "Régimen de ayudas a la forestación de tierras agrícolas"},
    {"txtNoAyu", "OTR", "Superficie por la que no solicita ayuda"},
};

}  // namespace

// Unlike cuotaIcr, which leaves a zero blank, this turns a null into 0 and prints it.
QString rptRAS::Superficie(const QVariant& valor)
{
    return SpanishText::number(valor.isNull() ? 0.0 : valor.toDouble());
}

rptRAS::rptRAS(cClaseDatosADO& datos)
    : FormularioOficial(QStringLiteral("rptRAS"), datos, Disposicion::UnaPagina, Orientation::Portrait,
                        Partes{false, false, true, true})
{
    title = QStringLiteral("RAS");
    ReportSection& s = detail;
    const double w = ancho() - 2 * kMargen;
    double y = cabecera(s, 0, QStringLiteral("RAS"), QStringLiteral("DATOS RESUMEN"));
    y = filaControl(s, y);
    y = bloqueSolicitante(s, y);
    // Width of the figures' column. The wording takes w - anchoSup, in the headings as in the
    // rows, so the two columns keep filling the full width if this changes.
    const double anchoSup = 1800;
    etiqueta(s, QStringLiteral("lblRegimen"), kMargen, y, w - anchoSup, 300, QStringLiteral(" RÉGIMEN DE AYUDA"), 8,
             true)
        .framed(10)
        .filled(QColor(225, 225, 225));
    etiqueta(s, QStringLiteral("lblSuperficie"), kMargen + w - anchoSup, y, anchoSup, 300,
             QStringLiteral("SUPERFICIE(ha)"), 8, true)
        .framed(10)
        .filled(QColor(225, 225, 225))
        .aligned(Align::Center, VAlign::Middle);
    y += 300;
    // Sixteen rows of 360 take 5760 below the headings. Each added row pushes the date line down
    // by another 360 on the same single page.
    for (const LineaRas& l : kLineasRas) {
        const QString n = QLatin1String(l.control);
        // The label takes the control's name without its "txt": txtZM gives lblZM. The space
        // before the wording keeps it off the frame.
        etiqueta(s, QStringLiteral("lbl") + n.mid(3), kMargen, y, w - anchoSup, 360,
                 QStringLiteral(" ") + QString::fromUtf8(l.texto), 8)
            .framed(8);
        // The field is 100 narrower than its column so that the right-aligned figure does not
        // touch the border; the frame is a separate shape of the full width.
        s.addField(n, kMargen + w - anchoSup, y, anchoSup - 100, 360)
            .font(QStringLiteral("Arial"), 9)
            .aligned(Align::Right, VAlign::Middle);
        s.addShape(n + QStringLiteral("_caja"), kMargen + w - anchoSup, y, anchoSup, 360).framed(8);
        y += 360;
    }
    lineaFecha(s, y + 600);
}

// Reads row 0 directly, since the whole summary comes from one row.
Error rptRAS::rellena()
{
    // A missing area prints 0: the page is filled whole.
    for (const LineaRas& l : kLineasRas)
        pon(QLatin1String(l.control), Superficie(filas().value(0, QLatin1String(l.columna))));
    return {};
}

}  // namespace Impresion
