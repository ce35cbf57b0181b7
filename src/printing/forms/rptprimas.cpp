/*
 * Lays out and fills the livestock premium forms. VN, LAC and OVICAP are single sheets: the
 * constructor places all their controls in the detail section, and rellena then writes the first
 * row's values to them by control name. GAN-1698 is a block form whose page header changes from
 * sheet to sheet, while two blocks below list the holdings of sub-measures 2 and 4. Its number of
 * sheets depends on the sub-measure 1 codes as well as on the blocks, so inicioBloques has to load
 * both before otraHoja can answer. In all four forms a control's name must be the same in layout
 * and fill.
 */
#include "printing/forms/rptprimas.h"

#include "shell/db/cclasedatosado.h"
#include "shell/text/funciones_texto.h"

namespace Impresion {

namespace {

// The statements beside the VN boxes.
struct CasillaVN {
    // The name also steers the layout: the constructor of rptVN compares it to indent an entry or
    // to leave space above it.
    const char* control;
    const char* texto;
};
// The entries print from top to bottom in this order, so the two kinds of sale must stay right
// after the statement that milk is sold.
const CasillaVN kCasillasVN[] = {
    {"txtVN0Venlec", "Que NO vende leche ni productos lácteos procedentes de la explotación"},
    {"txtVN0Venlec2", "Que SÍ vende leche o productos lácteos procedentes de la explotación, y se trata de:"},
    {"txtVN0VenDir", "A) Venta directa exclusivamente."},
    {"txtVN0VenDir2", "B) Entregas a compradores."},
    {"txtVN0NoUsaD", "7. Que por una causa excepcional no utiliza el 90% de sus derechos individuales a prima."},
    {"txtVn0DocNou", "Acompaña los documentos que justifican dicha falta de utilización."},
    {"txtPGRLibReg", "Acompaña copia del libro de registro de las unidades de la explotación situadas en otras "
                     "comunidades autónomas."},
    {"txtPGRRenLec", "Acompaña el certificado oficial del rendimiento lechero de la explotación."},
};

// Marks a box for any value other than zero, so -1 counts as yes just as 1 does. A null or a text
// that is not a number converts to 0 and leaves the box empty.
QString distintoDeCeroVN(const QVariant& v) { return v.toLongLong() != 0 ? QStringLiteral("X") : QString(); }

}  // namespace

rptVN::rptVN(cClaseDatosADO& datos) : FormularioOficial(QStringLiteral("rptVN"), datos, Disposicion::UnaPagina)
{
    title = QStringLiteral("VN");
    ReportSection& s = detail;
    const double w = ancho() - 2 * kMargen;
    double y = cabecera(s, 0, QStringLiteral("VN"), QStringLiteral("PRIMA POR VACA NODRIZA"));
    y = filaControl(s, y);
    y = bloqueSolicitante(s, y);
    y = banda(s, QStringLiteral("lblDeclara"), y, QStringLiteral("DECLARA:"));
    for (const CasillaVN& c : kCasillasVN) {
        // The prefix test matches both txtVN0VenDir and txtVN0VenDir2, and not txtVN0Venlec, which
        // differs in the case of one letter. What the indent adds on the left is taken off the
        // width, so the texts still end at the same right edge.
        const QString n = QLatin1String(c.control);
        // The kinds of sale stand under the statement that milk is sold.
        const double sangria = n.startsWith(QLatin1String("txtVN0VenDir")) ? 600 : 0;
        // Extra space sets the statement on unused premium rights apart from those about milk
        // sales.
        if (n == QLatin1String("txtVN0NoUsaD")) y += 200;
        y = casillaTexto(s, n, kMargen + sangria, y, w - sangria, QString::fromUtf8(c.texto), 400);
    }
    y += 400;
    lineaFecha(s, y);
}

Error rptVN::rellena()
{
    // Without a row nothing may be written: the first box is marked when the field is zero, so a
    // missing value would otherwise print as a declaration that no milk is sold.
    if (filas().isEmpty()) return {};
    const auto v = [&](const char* c) { return filas().value(0, QLatin1String(c)); };
    // One field drives two opposite boxes, so exactly one of them is marked whenever there is a
    // row. The kinds of sale below are marked from their own fields, whatever this one says.
    const bool vende = v("FVN0VENLEC").toLongLong() != 0;
    pon(QStringLiteral("txtVN0Venlec"), vende ? QString() : QStringLiteral("X"));
    pon(QStringLiteral("txtVN0Venlec2"), vende ? QStringLiteral("X") : QString());
    pon(QStringLiteral("txtVN0VenDir"), distintoDeCeroVN(v("FVN0VENDIR")));
    // The second kind of sale comes from FVN0VENCOM, although its control is named after the
    // first.
    pon(QStringLiteral("txtVN0VenDir2"), distintoDeCeroVN(v("FVN0VENCOM")));
    pon(QStringLiteral("txtVN0NoUsaD"), distintoDeCeroVN(v("FVN0NOUSAD")));
    // The control is spelled with a lower-case n here and in kCasillasVN; keep the two alike.
    pon(QStringLiteral("txtVn0DocNou"), distintoDeCeroVN(v("FVN0DOCNOU")));
    pon(QStringLiteral("txtPGRLibReg"), distintoDeCeroVN(v("FPGRLIBREG")));
    pon(QStringLiteral("txtPGRRenLec"), distintoDeCeroVN(v("FPGRRENLEC")));
    return {};
}

// ---------------------------------------------------------------------------------------------------------------
// LAC

rptLAC::rptLAC(cClaseDatosADO& datos) : FormularioOficial(QStringLiteral("rptLAC"), datos, Disposicion::UnaPagina)
{
    title = QStringLiteral("LAC");
    // The whole form goes into the detail section. Each helper hands back the y for the next one,
    // and extra space is added to that value where a new group starts, so an entry can be inserted
    // without recomputing those below it.
    ReportSection& s = detail;
    const double w = ancho() - 2 * kMargen;
    double y = cabecera(s, 0, QStringLiteral("LAC"), QStringLiteral("AYUDAS DESTINADAS AL SECTOR LÁCTEO"));
    y = filaControl(s, y);
    y = bloqueSolicitante(s, y);
    y = banda(s, QStringLiteral("lblSolicita"), y, QStringLiteral("SOLICITA:"));
    y = enunciado(s, QStringLiteral("lblMaxAni1Titulo"), y,
                  QStringLiteral("1. Ayuda especifica a agricultores de vacuno de leche para compensar desventajas "
                                 "específicas."),
                  260, 8, true);
    // Boxes stand 300 to the right of their group's title, and the width shrinks by the same 300
    // to keep the right edge in place.
    y = casillaTexto(s, QStringLiteral("txtMaxAni1"), kMargen + 300, y, w - 300,
                     QStringLiteral("Solicita la ayuda para el número máximo de animales con derecho a ella."));
    y = enunciado(s, QStringLiteral("lblMaxAni2Titulo"), y + 100,
                  QStringLiteral("2. Ayuda para la mejora de la calidad de la leche y productos lácteos de vaca."), 260,
                  8, true);
    y = casillaTexto(s, QStringLiteral("txtMaxAni2"), kMargen + 300, y, w - 300,
                     QStringLiteral("Solicita la ayuda para el número máximo de animales con derecho a ella."));
    y = casillaTexto(s, QStringLiteral("txtPreCer"), kMargen + 300, y + 100, w - 300,
                     QStringLiteral("Presenta certificado oficial del rendimiento lechero expedido por la autoridad "
                                    "competente."));
    lineaFecha(s, y + 500);
}

void rptLAC::inicio()
{
    // The place is the applicant's municipality, whatever the caller gave.
    const ReportRows m = ReportRows::fromNamedQuery(datos(), QStringLiteral("[Municipio de solicitante]"));
    // The value is taken by position, first row and first column, so the query has to keep the
    // municipality as its first column.
    LetMunicipio = m.value(0, 0).toString();
}

Error rptLAC::rellena()
{
    // The three marks are independent: each comes from one field of the first row, and no
    // combination of them is checked here.
    pon(QStringLiteral("txtMaxAni1"), marca(filas().value(0, QStringLiteral("FLACMAXDES"))));
    pon(QStringLiteral("txtMaxAni2"), marca(filas().value(0, QStringLiteral("FLACMAXCAL"))));
    pon(QStringLiteral("txtPreCer"), marca(filas().value(0, QStringLiteral("FLACCEROFI"))));
    return {};
}

// ---------------------------------------------------------------------------------------------------------------
// OVICAP

rptOVICAP::rptOVICAP(cClaseDatosADO& datos)
    : FormularioOficial(QStringLiteral("rptOVICAP"), datos, Disposicion::UnaPagina)
{
    title = QStringLiteral("OVICAP");
    ReportSection& s = detail;
    const double w = ancho() - 2 * kMargen;
    // Common left edge of the boxes and fields under the group titles; the widths of w - 300 below
    // go with this 300.
    const double x = kMargen + 300;
    double y =
        cabecera(s, 0, QStringLiteral("OVICAP"), QStringLiteral("AYUDAS DESTINADAS A PRODUCTORES DE OVINO Y CAPRINO"));
    y = filaControl(s, y);
    y = bloqueSolicitante(s, y);
    y = banda(s, QStringLiteral("lblSolicita"), y, QStringLiteral("SOLICITA:"));
    // Shared by the three requests for the maximum number of animals: quality, sheep and goats.
    const QString maximo = QStringLiteral("Solicita la ayuda para el número máximo de animales con derecho a ella.");
    y = enunciado(s, QStringLiteral("lblCalidad"), y,
                  QStringLiteral("1. Ayuda específica para la mejora de la calidad de las producciones de ovino y "
                                 "caprino."),
                  260, 8, true);
    y = casillaTexto(s, QStringLiteral("txtOVCMAXCAL"), x, y, w - 300, maximo);
    y = casillaTexto(s, QStringLiteral("txtOVCCERLEC"), x, y, w - 300,
                     QStringLiteral("Acompaña el certificado oficial del rendimiento lechero."));
    y = enunciado(s, QStringLiteral("lblOvino"), y + 100,
                  QStringLiteral("2. Ayuda especifica a agricultores de ovino para compensar desventajas específicas."),
                  260, 8, true);
    y = casillaTexto(s, QStringLiteral("txtOVCMAXDES"), x, y, w - 300, maximo);
    y = casillaTexto(s, QStringLiteral("txtOVCLIBACT"), x, y, w - 300,
                     QStringLiteral("Acompaña el libro de registro actualizado a 01/01/2013, por tener unidades de la "
                                    "explotación en otra comunidad autónoma."),
                     400);
    y = enunciado(s, QStringLiteral("lblEntidad"), y + 60,
                  QStringLiteral("Entidad asociativa a la que pertenece el productor:"), 260, 8, true);
    // The association's data fills two rows of two columns. In each row the label stands at y, its
    // field kRotulo lower, and kFila leads to the next row. The right column starts at x + 7100,
    // which is 300 past the end of the 6800 wide field on the left.
    rotulo(s, QStringLiteral("lblOVCRAZAGR"), x, y, 6000, QStringLiteral("RAZÓN SOCIAL:"));
    campo(s, QStringLiteral("txtOVCRAZAGR"), x, y + kRotulo, 6800);
    rotulo(s, QStringLiteral("lblAsoCif"), x + 7100, y, 2600, QStringLiteral("CIF"));
    cajas(s, QStringLiteral("txtAsoCif"), x + 7100, y + kRotulo, 1, 0);
    cajas(s, QStringLiteral("txtAsoDni"), x + 7100 + kCaja + 40, y + kRotulo, 8, 4);
    y += kFila;
    rotulo(s, QStringLiteral("lblDireccion"), x, y, 6000, QStringLiteral("DIRECCIÓN POSTAL:"));
    campo(s, QStringLiteral("txtDireccion"), x, y + kRotulo, 6800);
    rotulo(s, QStringLiteral("lblTelefono"), x + 7100, y, 2600, QStringLiteral("TELÉFONO:"));
    campo(s, QStringLiteral("txtTelefono"), x + 7100, y + kRotulo, 2600);
    y += kFila;
    y = enunciado(s, QStringLiteral("lblCaprino"), y + 60,
                  QStringLiteral("3. Ayuda especifica a agricultores de caprino para compensar desventajas "
                                 "específicas."),
                  260, 8, true);
    y = casillaTexto(s, QStringLiteral("txtOVCCAPMAX"), x, y, w - 300, maximo);
    y = casillaTexto(s, QStringLiteral("txtOVCLIBREG"), x, y, w - 300,
                     QStringLiteral("Acompaña el libro de registro de la explotación."));
    lineaFecha(s, y + 400);
}

void rptOVICAP::inicio()
{
    // LetCifNif and the application number are handed over as query parameters at this point, so
    // both must be set before inicio runs; a later change to LetCifNif would not reach the
    // parameter.
    datos().ParamQuery(QStringLiteral("[CIFNIF]"), LetCifNif);
    datos().ParamQuery(QStringLiteral("[Solicitud]"), solicitud());
    datos().ParamQuery(QStringLiteral("[Impreso]"), 2);
}

Error rptOVICAP::rellena()
{
    const auto v = [&](const char* c) { return filas().value(0, QLatin1String(c)); };
    // Control names are derived from field names by dropping the first four characters: FOVCMAXCAL
    // becomes MAXCAL and goes to txtOVCMAXCAL. A field can join this list only if the layout has a
    // control named by that pattern.
    for (const char* c : {"FOVCMAXCAL", "FOVCCERLEC", "FOVCMAXDES", "FOVCLIBACT", "FOVCCAPMAX", "FOVCLIBREG"})
        pon(QStringLiteral("txtOVC") + QLatin1String(c).mid(4), marca(v(c)));
    pon(QStringLiteral("txtOVCRAZAGR"), v("FOVCRAZAGR"));
    const QString cif = v("FOVCCIFAGR").toString();
    // Only parts 1 and 2 of the association's number are printed, matching the one box and the
    // eight boxes laid out for it.
    pon(QStringLiteral("txtAsoCif"), Funciones::ParteCifNif(cif, 1, true, 4));
    pon(QStringLiteral("txtAsoDni"), Funciones::ParteCifNif(cif, 2, true, 4));
    // Address and postal code are separate fields in the row but share one control on the form.
    pon(QStringLiteral("txtDireccion"),
        v("FOVCDIRAGR").toString() + QStringLiteral(" - ") + v("FOVCCPOAGR").toString());
    pon(QStringLiteral("txtTelefono"), v("FOVCTELAGR"));
    return {};
}

// ---------------------------------------------------------------------------------------------------------------
// GAN-1698

rptGAN1698::rptGAN1698(cClaseDatosADO& datos) : FormularioBloques(QStringLiteral("rptGAN1698"), datos)
{
    title = QStringLiteral("GAN 1698");
    // Sets three margins alike and gives the right one what remains, so the printed width is kept
    // whole. With a page of 12000 and a print width of 11500 the right margin would be 12000 - 200
    // - 11500 = 300. marginLeft must have its value before the next line uses it.
    marginTop = marginBottom = marginLeft = 200;
    marginRight = pageWidth() - marginLeft - printWidth;
    const double w = ancho() - 2 * kMargen;

    ReportSection& h = pageHeader;
    double y = cabecera(h, 0, QStringLiteral("GAN-1698"),
                        QStringLiteral("SOLICITUD DE SUBMEDIDAS GANADERAS Y DECLARACIÓN DE EFECTIVOS DE LA "
                                       "EXPLOTACIÓN"));
    y = filaControl(h, y);
    y = bloqueSolicitante(h, y);
    y = enunciado(h, QStringLiteral("lblSubmedida1"), y,
                  QStringLiteral("1. Para la submedida 1 (apicultura para la conservación de la biodiversidad) y "
                                 "prima adicional de la submedida."),
                  260, 8, true);
    rotulo(h, QStringLiteral("lblSM1CODEXP"), kMargen + 300, y, 3500, QStringLiteral("CÓDIGO DE EXPLOTACIÓN"));
    // The header has room for a single sub-measure 1 holding. Further codes therefore need further
    // sheets, which otraHoja asks for and rellenaCabeceraFormulario fills.
    cajas(h, QStringLiteral("txtSM1CODEXP"), kMargen + 300, y + kRotulo, 14, 2);
    y += kFila;
    y = casillaTexto(h, QStringLiteral("txtGNATRHSM4"), kMargen, y, w,
                     QStringLiteral("Declara que practica la trashumancia con el ganado acogido a la submedida 4."));
    h.height = y + 40;

    ReportSection& f = pageFooter;
    numeroImpreso(f, ancho() - kMargen - 1750, 120);
    f.height = lineaFecha(f, 520);

    // A sub-measure's heading with its column headings, and its line.
    struct ColumnaGan {
        const char* control;
        const char* titulo;
        double ancho;
    };
    // Makes the layout function of a sub-measure from its heading and columns. The function
    // returned is used after this call has ended, so it takes its own copies of both; capturing
    // them by reference would leave it with dangling references.
    const auto disposicion = [this](const QString& titulo, std::vector<ColumnaGan> columnas) {
        return [this, titulo, columnas](BloqueFormulario& b) {
            ReportSection& c = b.reportHeader;
            enunciado(c, QStringLiteral("lblSubmedida"), 120, titulo, 260, 8, true);
            // Headings and line are placed in two passes that start at kMargen and add the same
            // widths, which is what keeps a field under its title.
            double x = kMargen;
            for (const ColumnaGan& col : columnas) {
                etiqueta(c, QStringLiteral("lbl_") + QLatin1String(col.control), x, 440, col.ancho, 260,
                         QString::fromUtf8(col.titulo), 7, true)
                    .aligned(Align::Center, VAlign::Middle);
                x += col.ancho;
            }
            // The column titles start at 440 and are 260 high; a margin of 40 below them gives
            // 740.
            c.height = 740;
            x = kMargen;
            for (const ColumnaGan& col : columnas) {
                const QString n = QLatin1String(col.control);
                // The holding code is printed in 14 boxes from the column's edge; any other column
                // gets a text field set in by 100 on both sides, hence the width less 200.
                if (n == QLatin1String("txtCodigoExplotacion"))
                    cajas(b.detail, n, x, 20, 14, 2);
                else
                    campo(b.detail, n, x + 100, 20, col.ancho - 200);
                x += col.ancho;
            }
            b.detail.height = 310;
        };
    };

    TipoBloque m2;
    m2.control = QStringLiteral("SubMed2");
    m2.informe = QStringLiteral("rptGAN1698Det_M2");
    m2.porHoja = kLineas;
    m2.lista = &razas_;
    m2.cabecera = true;
    // The first two columns take 3700 + 3000 = 6700 and the breed gets the rest, so the columns
    // add up to w. A change to one of the fixed widths has to be repeated in that subtraction.
    m2.disposicion =
        disposicion(QStringLiteral("2. Para la submedida 2 (razas autóctonas puras en peligro de extinción)."),
                    {{"txtCodigoExplotacion", "CÓDIGO DE EXPLOTACIÓN", 3700},
                     {"TxtEspecie", "ESPECIE", 3000},
                     {"txtRaza", "RAZA", w - 6700}});
    // Writes to the controls named in the column list above, and leaves them alone when the line
    // has no row.
    m2.relleno = [](BloqueFormulario& b, const ReportRow& r) {
        if (!r.isValid()) return;
        b.pon(QStringLiteral("txtCodigoExplotacion"), Funciones::Espaciar(r[QStringLiteral("CODEXP")].toString(), 2));
        b.pon(QStringLiteral("TxtEspecie"), r[QStringLiteral("FSPCNOMESP")]);
        b.pon(QStringLiteral("txtRaza"), r[QStringLiteral("FRAZNOMRAZ")]);
    };
    anadeTipo(m2);

    // Copied from sub-measure 2 to keep its lines per sheet and its report header. The fill
    // function is replaced along with the columns, because the second column here has another
    // control and another source field.
    TipoBloque m4 = m2;
    m4.control = QStringLiteral("SubMed4");
    m4.informe = QStringLiteral("rptGAN1698Det_M4");
    m4.lista = &especies_;
    m4.disposicion =
        disposicion(QStringLiteral("3. Para la submedida 4 (ganadería eclógica)."),
                    {{"txtCodigoExplotacion", "CÓDIGO DE EXPLOTACIÓN", 3700}, {"TxtRazaEspecie", "ESPECIE", w - 3700}});
    m4.relleno = [](BloqueFormulario& b, const ReportRow& r) {
        if (!r.isValid()) return;
        b.pon(QStringLiteral("txtCodigoExplotacion"), Funciones::Espaciar(r[QStringLiteral("CODEXP")].toString(), 2));
        b.pon(QStringLiteral("TxtRazaEspecie"), r[QStringLiteral("RazaEspecie")]);
    };
    anadeTipo(m4);
}

// Loads everything the sheets are made from: the rows of the two blocks and the list of
// sub-measure 1 codes, of which each sheet's header shows one.
void rptGAN1698::inicioBloques()
{
    razas_.filas = ReportRows::fromNamedQuery(datos(), QStringLiteral("[Consulta Linea explotaciones SM2]"));
    especies_.filas = ReportRows::fromNamedQuery(datos(), QStringLiteral("[Consulta Linea explotaciones SM4]"));
    const ReportRows sm1 = ReportRows::fromNamedQuery(datos(), QStringLiteral("[Consulta Linea explotaciones SM1]"));
    // The list is filled by appending, so without this a second run would print the codes of the
    // first one again.
    apicultura_.clear();
    for (int i = 0; i < sm1.size(); ++i) apicultura_ << sm1.value(i, QStringLiteral("FSM1CODEXP")).toString();
    // otraHoja compares this with the number of codes, so it has to start from zero on each run.
    hojas_ = 0;
}

// Asks for sheets until the sub-measure 1 codes are used up, even when the blocks have nothing
// left to print. With three codes the first test holds for hojas_ at 0, 1 and 2; at 3 the blocks
// alone decide.
bool rptGAN1698::otraHoja() const { return hojas_ < apicultura_.size() || FormularioBloques::otraHoja(); }

// The header is filled per sheet, since the holding code depends on the page number while the
// transhumance mark is the same throughout. Sheet 1 takes the code at index 0. When the blocks
// need more sheets than there are codes, say a third sheet with two codes, value returns an empty
// string and the boxes get no code.
void rptGAN1698::rellenaCabeceraFormulario()
{
    pon(QStringLiteral("txtGNATRHSM4"), marca(filas().value(0, QStringLiteral("FGANTRHSM4"))));
    // Sheet i carries the i-th sub-measure 1 holding.
    pon(QStringLiteral("txtSM1CODEXP"), Funciones::Espaciar(apicultura_.value(pageNumber() - 1), 2));
}

}  // namespace Impresion
