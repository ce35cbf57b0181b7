/*
 * Lays out the sheet once in the constructor and fills it per run in three steps. inicioParcelas
 * runs three lookups by LetCifNif and keeps their values, rellenaCabeceraFormulario writes the
 * kept date and address to the head, and rellena turns the current row into one detail line.
 * Values reach their controls only by name, so the strings in the constructor, in the two tables
 * and in the fill methods have to agree.
 */
#include "printing/forms/rptrem.h"

#include "shell/db/cclasedatosado.h"
#include "shell/text/funciones_relleno.h"
#include "shell/text/spanish_text.h"
#include "shell/text/value_readers.h"

namespace Impresion {

namespace {

constexpr double kTitulosRem = 700;
// Both heights go to the same columnas call; the heading height is also added to the page
// header's, so the two uses have to change together.
constexpr double kLineaRem = 440;

// The widths add up to 15240, 6190 for the parcel group and 9050 for the enclosure group, so
// widening one column takes room from the line as a whole.
const FormularioOficial::Columna kColumnasRem[] = {
    {"txtPAgNumPA", "Nº", 450, Align::Center, "###", "PARCELA AGRÍCOLA"},
    {"txtPAGSupPA", "Superficie\n(ha)", 800, Align::Right, "####0.00", "PARCELA AGRÍCOLA"},
    {"txtPAGCodPrd", "Cód.", 450, Align::Center, "", "PARCELA AGRÍCOLA"},
    {"txtPrdNombre", "Producto", 2700, Align::Left, "", "PARCELA AGRÍCOLA"},
    {"txtPAGCodVar", "Variedad", 990, Align::Center, "", "PARCELA AGRÍCOLA"},
    {"txtPAGLinAyu", "Líneas de ayuda", 800, Align::Center, "", "PARCELA AGRÍCOLA"},
    {"txtPACCodPrv", "Prov.", 450, Align::Center, "", "RECINTO SIGPAC"},
    {"txtMunNombre", "Municipio", 3100, Align::Left, "", "RECINTO SIGPAC"},
    {"txtPACCodMun", "Mun.", 500, Align::Center, "", "RECINTO SIGPAC"},
    {"txtPACPoligo", "Pol.", 550, Align::Center, "###", "RECINTO SIGPAC"},
    {"txtPACParce", "Parc.", 700, Align::Center, "#####", "RECINTO SIGPAC"},
    {"txtPACRecint", "Rec.", 550, Align::Center, "###", "RECINTO SIGPAC"},
    {"txtPACSupSem", "Sup. sembrada\n(ha)", 1000, Align::Right, "####0.00", "RECINTO SIGPAC"},
    {"txtPCASupCat", "Sup. recinto\n(ha)", 1000, Align::Right, "####0.00", "RECINTO SIGPAC"},
    {"txtREMSR", "S/R", 500, Align::Center, "", "RECINTO SIGPAC"},
    {"txtPCAAleSig", "Aleg.\nSIGPAC", 700, Align::Center, "", "RECINTO SIGPAC"},
};

// The address block's fields, in the order of domicilio_.
const char* const kDomicilioRem[] = {"txtDomNot",  "txtTelefono",  "txtCodPost",  "txtMunNot",
                                     "txtProvNot", "txtMunicipio", "txtProvincia"};

}  // namespace

// The 7 is the form whose parcels are listed, and kLineas is worked out from that same 7 in the
// header; changing one without the other would put the wrong number of lines on a sheet.
rptREM::rptREM(cClaseDatosADO& datos) : FormularioParcelas(QStringLiteral("rptREM"), datos, 7, kLineas)
{
    title = QStringLiteral("REM");
    ReportSection& h = pageHeader;
    // From here y is a running position: each block is placed at y and gives back the y for the
    // next, so the order of the calls is the order on paper.
    double y = cabecera(h, 0, QStringLiteral("REM"),
                        QStringLiteral("SOLICITUD DE AYUDA A LOS PRODUCTORES DE REMOLACHA AZUCARERA"));
    y = filaControl(h, y);
    etiqueta(h, QStringLiteral("lblFecPresent"), kMargen, y, 1800, kAlto, QStringLiteral("Fecha de presentación"), 8,
             true);
    campo(h, QStringLiteral("txtFecPresent"), kMargen + 1800, y, 1400).aligned(Align::Center, VAlign::Middle);
    // The left edge is the right margin less the width of 3800, so the barcode ends at the margin.
    // It covers y - 60 to y + 440, and the applicant's block at y + 520 clears it by 80.
    h.addBarcode(QStringLiteral("barNIFyDC"), ancho() - kMargen - 3800, y - 60, 3800, 500);
    y = bloqueSolicitante(h, y + 520);

    // The notification address.
    struct Pieza {
        const char* control;
        const char* rotulo;
        double ancho;
    };
    const Pieza piezas[] = {{"txtDomNot", "Domicilio a efectos de notificación", 4400},
                            {"txtCodPost", "C. postal", 900},
                            {"txtMunNot", "Mun.", 550},
                            {"txtMunicipio", "Municipio", 3100},
                            {"txtProvNot", "Prov.", 500},
                            {"txtProvincia", "Provincia", 2400},
                            {"txtTelefono", "Teléfono", 1500}};
    double x = kMargen;
    for (const Pieza& p : piezas) {
        // The label takes the field's name with its first three letters changed: txtDomNot gives
        // lblDomNot. The field is 60 narrower than its slot, which leaves a gap before the next
        // one.
        rotulo(h, QStringLiteral("lbl") + QLatin1String(p.control).mid(3), x, y, p.ancho, QString::fromUtf8(p.rotulo));
        campo(h, QLatin1String(p.control), x, y + kRotulo, p.ancho - 60);
        x += p.ancho;
    }
    y = banda(h, QStringLiteral("lblRelacion"), y + kFila,
              QStringLiteral("RELACIÓN DE PARCELAS AGRÍCOLAS CULTIVADAS DE REMOLACHA AZUCARERA"));
    columnas(h, kMargen, y - 40, kTitulosRem, kColumnasRem, kLineaRem);
    // Repeats the y - 40 at which the headings were placed, so that the header ends exactly at
    // their foot.
    h.height = y - 40 + kTitulosRem;

    // The order of these names is the index used by suma in rellena: 0 for the parcel area, 1 for
    // the sown area.
    pieParcelas({"txtPAGSupPA", "txtPACSupSem"}, QStringLiteral("###,##0.00"));
    ReportSection& f = pageFooter;
    const double yc = kAlto + 160;
    casilla(f, QStringLiteral("chkREMIND"), kMargen, yc);
    etiqueta(f, QStringLiteral("lblREMIND"), kMargen + 350, yc, 3400, kAlto - 20,
             QStringLiteral("Se adjunta copia del contrato individual."), 7);
    casilla(f, QStringLiteral("chkREMCOL"), kMargen, yc + 340);
    etiqueta(f, QStringLiteral("lblREMCOL"), kMargen + 350, yc + 340, 3400, kAlto - 20,
             QStringLiteral("Se adjunta copia del contrato colectivo."), 7);
}

// Everything kept is cleared first, so a lookup that fails or finds no row leaves blanks and not
// the previous applicant's data. No error is passed on from here.
void rptREM::inicioParcelas()
{
    fechaPresentacion_.clear();
    domicilio_.clear();
    individual_ = colectivo_ = false;
    Error e;
    // The beet list's file number stands for the applicant's on every sheet of this form only.
    const RowList sra =
        datos().LeerLista(QStringLiteral("SELECT NUM_EXPTE, FEC_PRES FROM M00SRA WHERE CifNif = ?"), {LetCifNif}, e);
    if (!e && sra.hasRow()) {
        LetNumExp = Values::asText(sra.value(0));
        const QDate fecha = SpanishText::toDate(sra.value(1));
        // A value that can't be read as a date prints as it is stored and isn't dropped.
        fechaPresentacion_ = fecha.isValid() ? SpanishText::date(fecha) : Values::asText(sra.value(1));
    }
    // The left joins keep the address when a province or municipality has no entry in its table;
    // only the name is then missing. Municipalities are matched on both codes, since a
    // municipality code repeats from one province to another. The selected columns follow the
    // order of kDomicilioRem.
    const RowList sol = datos().LeerLista(
        QStringLiteral("SELECT S.FSOLDIRECC, S.FSOLTELEFO, S.FSOLCODPOS, S.FSOLCODMUN, S.FSOLCODPRV, M.FMUNNOMBRE, "
                       "P.FPRVNOMBRE FROM D00SOL S LEFT JOIN M00PRV P ON P.FPRVCODPRV = S.FSOLCODPRV "
                       "LEFT JOIN M00MUN M ON M.FMUNCODPRV = S.FSOLCODPRV AND M.FMUNCODMUN = S.FSOLCODMUN "
                       "WHERE S.FSOLCIFNIF = ? LIMIT 1"),
        {LetCifNif}, e);
    if (!e && sol.hasRow())
        for (int i = 0; i < 7; ++i) domicilio_ << sol.value(i);
    const RowList de1 = datos().LeerLista(
        QStringLiteral("SELECT FDE1REMIND, FDE1REMCOL FROM D00DE1 WHERE FDE1CIFNIF = ? AND FDE1CODSOL = ?"),
        {LetCifNif, solicitud()}, e);
    if (!e && de1.hasRow()) {
        individual_ = Values::asFlag(de1.value(0));
        colectivo_ = Values::asFlag(de1.value(1));
    }
    // An empty text is written when the flag is off, so that an X from an earlier run doesn't stay
    // in the box.
    pon(QStringLiteral("chkREMIND"), individual_ ? QStringLiteral("X") : QString());
    pon(QStringLiteral("chkREMCOL"), colectivo_ ? QStringLiteral("X") : QString());
}

void rptREM::rellenaCabeceraFormulario()
{
    ReportControl* barras = control(QStringLiteral("barNIFyDC"));
    barras->visible = !LetBorrador;
    // The control code is filled with zeros on the left up to five places, so 42 becomes 00042. In
    // a draft the barcode is both hidden and emptied.
    barras->text = LetBorrador ? QString() : LetCifNif + Funciones::RellenarIzquierda(LetDC, 5, QStringLiteral("0"));
    pon(QStringLiteral("txtFecPresent"), fechaPresentacion_);
    // Goes by the size of the list, which is empty when no address row was found, so no index is
    // read past its end.
    for (int i = 0; i < domicilio_.size(); ++i) pon(QLatin1String(kDomicilioRem[i]), domicilio_[i]);
}

Error rptREM::rellena()
{
    if (primeraLinea()) {
        // Added only on a parcel's first line, so its area counts once: 5 ha over three enclosures
        // add 5 to the total, not 15.
        suma(0, fila(QStringLiteral("FPAGSUPPA")));
        ponLinea(QStringLiteral("txtPAgNumPA"), fila(QStringLiteral("FPAGNUMPA")));
        ponLinea(QStringLiteral("txtPAGSupPA"), fila(QStringLiteral("FPAGSUPPA")));
        const QVariant variedad = fila(QStringLiteral("FPAGCODVAR"));
        // A variety stored as three dots prints as a blank.
        ponLinea(QStringLiteral("txtPAGCodVar"), variedad.toString() == QLatin1String("...") ? QVariant() : variedad);
        ponLinea(QStringLiteral("txtPAGLinAyu"), fila(QStringLiteral("FPAGLINAYU")));
    } else {
        // Further enclosures of the same parcel leave its own columns empty, so that its area
        // isn't read as declared again.
        vacia({"txtPAgNumPA", "txtPAGSupPA", "txtPAGCodVar", "txtPAGLinAyu"});
    }
    // The product on every line of its parcel.
    ponLinea(QStringLiteral("txtPAGCodPrd"), fila(QStringLiteral("FPAGCODPRD")));
    ponLinea(QStringLiteral("txtPrdNombre"), fila(QStringLiteral("FPRDNOMBRE")));
    // Belongs to the enclosure, so unlike the parcel area it's added on every line.
    suma(1, fila(QStringLiteral("FPACSUPSEM")));
    ponRecinto();
    ponLinea(QStringLiteral("txtREMSR"), fila(QStringLiteral("FPAGSECREG")));
    ++posicion_;
    return {};
}

}  // namespace Impresion
