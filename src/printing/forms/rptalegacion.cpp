/*
 * Lays out and fills the forms on which an applicant asks for changes to an application already
 * made. Two landscape forms, one over parcels and one over nut trees, share AlegacionParcelas:
 * their constructors describe columns, blocks and foot, inicioBloques later reads both sides'
 * lines into inicial_ and final_, and the block functions fill the lines from there. A portrait
 * line form lists incidents under a head with free-text claims, and a one-page form ticks the
 * documents handed in. Controls are tied to data by name through constant tables, so a control
 * renamed in a column table must be renamed in its field table too.
 */
#include "printing/forms/rptalegacion.h"

#include "printing/forms/rptpac.h"
#include "printing/paginacion.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/rowlist.h"
#include "shell/report/emblem.h"
#include "shell/report/report_render.h"
#include "shell/text/funciones_texto.h"
#include "shell/text/interaction.h"

namespace Impresion {

namespace {

// Columns added to a side's lines: the line draws its row's variety, and the row's variety line follows it.
const QString kColVariedadAlegacion = QStringLiteral("LINEA_VARIEDAD");
// Both marks are columns of the row itself, because a block's fill function is handed one row and
// can't look at the line after it.
const QString kColSigueAlegacion = QStringLiteral("LINEA_SIGUE");

// Heights in twips of a line, of the column headings and, further down, of one printed line of a
// note. lineaConReglaAlegacion and camposColumnas both get kLineaAlegacion, so ruled and boxed
// lines are equally high.
constexpr double kLineaAlegacion = 300;
constexpr double kTitulosAlegacion = 760;
// Thirty columns across the sheet: their headings' longest words fit their boxes only in a narrow face.
constexpr double kPuntosTitulosAlegacion = 4.5;
const QString kFamiliaTitulosAlegacion = QStringLiteral("Arial Narrow");
constexpr double kNotaAlegacion = 170;
// A value wider than its column (the longest crop, variety and municipality names) prints in the narrow face, and
// smaller down to this.
constexpr double kLetraMinimaAlegacion = 4;

using Col = FormularioOficial::Columna;

// ALEGA-PAC: the final side; the initial one has the error code and its own order number in the first two places.
// The crop and municipality names take what the other columns' headings leave.
const Col kColumnasModPac[] = {
    {"txtTipCam", "TIPO CAMBIO (11)", 360, Align::Center, "", ""},
    {"txtNumPARORI", "Nº DE ORDEN", 340, Align::Center, "###", ""},
    {"txtCodPrd", "CÓDIGO", 360, Align::Center, "", "PRODUCTO CULTIVADO"},
    {"txtCultivo", "CULTIVO", 1200, Align::Left, "", "PRODUCTO CULTIVADO"},
    {"txtCodVar", "VARIEDAD", 440, Align::Center, "", "PRODUCTO CULTIVADO"},
    {"txtSupPA", "SUPERFICIE TOTAL CULTIVADA (ha)", 520, Align::Right, "###0.00", ""},
    {"txtSecReg", "S/R", 200, Align::Center, "", ""},
    {"txtPasCom", "PASTOS COM.", 370, Align::Center, "", ""},
    {"txtLinAyu", "AYUDAS FEAGA SOLICITADAS (1)", 570, Align::Center, "", ""},
    {"txtAMB1", "AMB 1", 440, Align::Center, "", "AYUDAS FEADER SOLICITADAS (1)"},
    {"txtAMB2", "AMB 2", 440, Align::Center, "", "AYUDAS FEADER SOLICITADAS (1)"},
    {"txtZMZD", "ZMZD", 440, Align::Center, "", "AYUDAS FEADER SOLICITADAS (1)"},
    {"txtCodPrv", "PROVINCIA", 480, Align::Center, "", ""},
    {"txtCodMun", "CÓDIGO", 380, Align::Center, "", "MUNICIPIO"},
    {"txtMunNombre", "NOMBRE", 1060, Align::Left, "", "MUNICIPIO"},
    {"txtPoligo", "POLÍGONO", 480, Align::Center, "###", ""},
    {"txtParce", "PARCELA", 440, Align::Center, "#####", ""},
    {"txtRecint", "RECINTO", 400, Align::Center, "#####", ""},
    {"txtSupCat", "SUPERFICIE TOTAL RECINTO SIGPAC   (ha)", 520, Align::Right, "###0.00", ""},
    {"txtSupSem", "SUPERFICIE DECLARADA EN RECINTO SIGPAC    (ha)", 550, Align::Right, "###0.00", ""},
    {"txtSupSol", "SUPERFICIE SOLICITADA EN RECINTO SIGPAC    (ha)", 530, Align::Right, "####0.00", ""},
    {"txtCapSigPac", "CAP SIGPAC (2)", 340, Align::Center, "", ""},
    {"txtCauEva", "COEFICIENTE REVISIÓN (3)", 560, Align::Center, "", ""},
    {"txtCapCal", "CAP DECLARADO (4)", 540, Align::Center, "", ""},
    {"txtAleSig", "ALEGACIÓN AL SIGPAC (6)", 530, Align::Center, "", ""},
    {"txtAparce", "EXPLOTACIÓN EN APARCERÍA(7)", 610, Align::Center, "", ""},
    {"txtSemill", "SEMILLA UTILIZADA (5)", 470, Align::Center, "", ""},
    {"txtMetImp", "MÉTODO DE IMPLANTACIÓN (8)", 640, Align::Center, "", ""},
    {"txtMetEli", "MÉTODO DE ELIMINACIÓN (9)", 570, Align::Center, "", ""},
    {"txtAnchur", "ANCHURA EN METROS (10)", 460, Align::Center, "", ""},
};

// The widths add up to 15240 twips, as those of kColumnasModPac do, so from the margin of 80 both
// forms end at 15320. Widening one column moves that edge unless another gives way. Columns of one
// group must stay side by side, since the band above them covers consecutive columns.
const Col kColumnasModCas[] = {
    {"txtTipCam", "TIPO DE CAMBIO (4)", 430, Align::Center, "", ""},
    {"txtNumPARORI", "Nº DE ORDEN", 400, Align::Center, "###", ""},
    {"txtSupPA", "SUPERFICIE TOTAL PLANTADA (ha)", 570, Align::Right, "###0.00", ""},
    {"txtSecReg", "S/R", 250, Align::Center, "", ""},
    {"txtCultivo", "ESPECIE POR LA QUE SOLICITA AYUDA", 1470, Align::Left, "", ""},
    {"txtCodPrd", "CODIGO", 430, Align::Center, "", ""},
    {"txtLinAyu", "Ayudas FEAGA solicitadas(1)", 600, Align::Center, "", ""},
    {"txtAMB1", "AMB 1", 440, Align::Center, "", "Ayudas FEADER solicitadas(1)"},
    {"txtAMB2", "AMB 2", 440, Align::Center, "", "Ayudas FEADER solicitadas(1)"},
    {"txtZMZD", "ZMZD", 440, Align::Center, "", "Ayudas FEADER solicitadas(1)"},
    {"txtCodPrv", "PROVINCIA", 540, Align::Center, "", ""},
    {"txtCodMun", "MUNICIPIO", 520, Align::Center, "", ""},
    {"txtPoligo", "POLIGONO", 530, Align::Center, "###", ""},
    {"txtParce", "PARCELA", 480, Align::Center, "#####", ""},
    {"txtRecint", "RECINTO", 460, Align::Center, "#####", ""},
    {"txtSupCat", "SUPERFICIE TOTAL RECINTO SIGPAC   (ha)", 570, Align::Right, "###0.00", ""},
    {"txtSupSem", "SUPERFICIE PLANTADA EN RECINTO SIGPAC    (ha)", 570, Align::Right, "###0.00", ""},
    {"txtPCANumAlm", "NÚMERO DE ARBOLES DE ALMENDRO", 550, Align::Right, "######", "RECINTO SIGPAC"},
    {"txtPCANumNog", "NOGAL", 400, Align::Right, "######", "RECINTO SIGPAC"},
    {"txtPCANumAve", "AVELLANO", 530, Align::Right, "######", "RECINTO SIGPAC"},
    {"txtPCANumAlg", "ALGARROBO", 610, Align::Right, "######", "RECINTO SIGPAC"},
    {"txtPCANumPis", "PISTACHO", 500, Align::Right, "######", "RECINTO SIGPAC"},
    {"txtNumAlm", "ALMENDRO", 550, Align::Right, "######", "DATOS DECLARADOS EN RECINTO SIGPAC"},
    {"txtNumNog", "NOGAL", 400, Align::Right, "######", "DATOS DECLARADOS EN RECINTO SIGPAC"},
    {"txtNumAve", "AVELLANO", 530, Align::Right, "######", "DATOS DECLARADOS EN RECINTO SIGPAC"},
    {"txtNumPis", "PISTACHO", 500, Align::Right, "######", "DATOS DECLARADOS EN RECINTO SIGPAC"},
    {"txtNumAlg", "ALGARROBO", 610, Align::Right, "######", "DATOS DECLARADOS EN RECINTO SIGPAC"},
    {"txtPCAAleSig", "ALEGA AL SIGPAC EN 2013 (2)", 410, Align::Center, "", ""},
    {"txtPODA", "GESTION RESIDUOS PODA (3)", 510, Align::Center, "", ""},
};

// The initial side's columns: the error code in place of the change type, the history's order number.
std::vector<Col> ladoInicialAlegacion(std::span<const Col> final_, const char* tituloError)
{
    // A copy, so the final side's table stays as it is. The titles are stored as pointers, so
    // tituloError must outlive the list; the callers pass string literals.
    std::vector<Col> l(final_.begin(), final_.end());
    for (Col& c : l) {
        const QLatin1String n(c.control);
        // The new control names must match kCamposModPac and kCamposModCas, which carry entries
        // for both the old and the new ones. ALEGA-CAS calls its mark txtPCAAleSig, so the last
        // branch changes a heading of ALEGA-PAC alone.
        if (n == QLatin1String("txtTipCam")) {
            c.control = "txtCriterio";
            c.titulo = tituloError;
        } else if (n == QLatin1String("txtNumPARORI")) {
            c.control = "txtNumPA";
        } else if (n == QLatin1String("txtAleSig")) {
            c.titulo = "INDICA ALEGACIÓN AL SIGPAC (6)";
        }
    }
    return l;
}

using Campo = AlegacionParcelas::CampoLinea;

// An entry gives the control, its column on the initial side, its column on the final side,
// whether it prints on the parcel's first line only, and how the value is turned into text. A null
// column means that side doesn't have the field. The requested area and the three pasture
// coefficients are absent here because rellenaPastosAlegacion sets them.
const Campo kCamposModPac[] = {
    {"txtTipCam", nullptr, "FPAGTIPCAM", false},
    {"txtCriterio", "FPAGCRITERI", nullptr, true},
    {"txtNumPA", "FHPANUMPA", nullptr, true},
    {"txtNumPARORI", nullptr, "FPAGPAORI", true},
    {"txtCodPrd", "FHPACODPRD", "FPAGCODPRD", true},
    {"txtCultivo", "FPRDNOMBRE", "FPRDNOMBRE", true},
    {"txtCodVar", "FHPACODVAR", "FPAGCODVAR", true, AlegacionParcelas::Valor::SinVariedad},
    {"txtSupPA", "FHPASUPPA", "FPAGSUPPA", true},
    {"txtSecReg", "FHPASECREG", "FPAGSECREG", false},
    {"txtPasCom", "FHPAPASCOM", "FPAGPASCOM", false, AlegacionParcelas::Valor::MarcaX},
    {"txtLinAyu", "FHPALINAYU", "FPAGLINAYU", true},
    {"txtAMB1", "FHPAAMB1", "FPAGAMB1", true},
    {"txtAMB2", "FHPAAMB2", "FPAGAMB2", true},
    {"txtZMZD", "FHPAZMZD", "FPAGZMZD", true},
    {"txtCodPrv", "FHPCCODPRV", "FPACCODPRV", false},
    {"txtCodMun", "FHPCCODMUN", "FPACCODMUN", false},
    {"txtMunNombre", "FMUNNOMBRE", "FMUNNOMBRE", false},
    {"txtPoligo", "FHPCPOLIGO", "FPACPOLIGO", false},
    {"txtParce", "FHPCPARCE", "FPACPARCE", false},
    {"txtRecint", "FHPCRECINT", "FPACRECINT", false},
    {"txtSupCat", "FHPCSUPCAT", "FPCASUPCAT", false},
    {"txtSupSem", "FHPCSUPSEM", "FPACSUPSEM", false},
    {"txtAleSig", "FPCAALESIG", "FPCAALESIG", false, AlegacionParcelas::Valor::MarcaS},
    {"txtAparce", "FHPAAPARCE", "FPAGAPARCE", false, AlegacionParcelas::Valor::MarcaS},
    {"txtSemill", "FHPASEMILL", "FPAGSEMILL", false},
    {"txtMetImp", "FHPAMETIMP", "FPAGMETIMP", false},
    {"txtMetEli", "FHPAMETELI", "FPAGMETELI", false},
    {"txtAnchur", "FHPAANCHUR", "FPAGANCHUR", false, AlegacionParcelas::Valor::SinCero},
};

// The order of the entries is free, since fields are set by name. Unlike in ALEGA-PAC, txtSecReg
// prints on the parcel's first line only. The FPCA tree counts come from the same column on both
// sides, while the declared counts come from FHPC columns on the initial side and FPAC columns on
// the final one.
const Campo kCamposModCas[] = {
    {"txtTipCam", nullptr, "FPAGTIPCAM", false},
    {"txtCriterio", "FPAGCRITERI", nullptr, true},
    {"txtNumPA", "FHPANUMPA", nullptr, true},
    {"txtNumPARORI", nullptr, "FPAGPAORI", true},
    {"txtSupPA", "FHPASUPPA", "FPAGSUPPA", true},
    {"txtSecReg", "FHPASECREG", "FPAGSECREG", true},
    {"txtCultivo", "FPRDNOMBRE", "FPRDNOMBRE", true},
    {"txtCodPrd", "FHPACODPRD", "FPAGCODPRD", true},
    {"txtLinAyu", "FHPALINAYU", "FPAGLINAYU", true},
    {"txtAMB1", "FHPAAMB1", "FPAGAMB1", true},
    {"txtAMB2", "FHPAAMB2", "FPAGAMB2", true},
    {"txtZMZD", "FHPAZMZD", "FPAGZMZD", true},
    {"txtCodPrv", "FHPCCODPRV", "FPACCODPRV", false},
    {"txtCodMun", "FHPCCODMUN", "FPACCODMUN", false},
    {"txtPoligo", "FHPCPOLIGO", "FPACPOLIGO", false},
    {"txtParce", "FHPCPARCE", "FPACPARCE", false},
    {"txtRecint", "FHPCRECINT", "FPACRECINT", false},
    {"txtSupCat", "FHPCSUPCAT", "FPCASUPCAT", false},
    {"txtSupSem", "FHPCSUPSEM", "FPACSUPSEM", false},
    {"txtPCANumAlm", "FPCANUMALM", "FPCANUMALM", false},
    {"txtPCANumNog", "FPCANUMNOG", "FPCANUMNOG", false},
    {"txtPCANumAve", "FPCANUMAVE", "FPCANUMAVE", false},
    {"txtPCANumAlg", "FPCANUMALG", "FPCANUMALG", false},
    {"txtPCANumPis", "FPCANUMPIS", "FPCANUMPIS", false},
    {"txtNumAlm", "FHPCNUMALM", "FPACNUMALM", false},
    {"txtNumNog", "FHPCNUMNOG", "FPACNUMNOG", false},
    {"txtNumAve", "FHPCNUMAVE", "FPACNUMAVE", false},
    {"txtNumPis", "FHPCNUMPIS", "FPACNUMPIS", false},
    {"txtNumAlg", "FHPCNUMALG", "FPACNUMALG", false},
    {"txtPCAAleSig", "FPCAALESIG", "FPCAALESIG", false, AlegacionParcelas::Valor::MarcaS},
    {"txtPODA", "FHPAPODA", "FPAGPODA", false, AlegacionParcelas::Valor::SinCero},
};

// A line without boxes: its fields between column rules, and the rule under it (`linlinea`), which a parcel's line
// hides when its variety line follows.
void lineaConReglaAlegacion(ReportSection& d, double x, std::span<const Col> lista)
{
    const double x0 = x;
    for (const Col& c : lista) {
        const QString nombre = QLatin1String(c.control);
        // The rule stands on the column's left edge and the field is set in 40 twips from both
        // edges: a column 360 wide at 80 has its rule at 80 and its field from 120 to 400.
        d.addLine(nombre + QStringLiteral("_regla"), x, 0, x, kLineaAlegacion).framed(8);
        d.addField(nombre, x + 40, 0, c.ancho - 80, kLineaAlegacion)
            .font(QStringLiteral("Arial"), 7)
            .aligned(c.alineacion, VAlign::Middle)
            .formatted(QLatin1String(c.formato));
        x += c.ancho;
    }
    // Closes the last column; x is now the right edge of the line.
    d.addLine(QStringLiteral("linFin"), x, 0, x, kLineaAlegacion).framed(8);
    d.addLine(QStringLiteral("linlinea"), x0, kLineaAlegacion, x, kLineaAlegacion).framed(8);
    d.height = kLineaAlegacion;
}

// The pasture columns of the pasture products: the requested area, CAP, revision coefficient and declared CAP.
void rellenaPastosAlegacion(BloqueFormulario& b, const ReportRow& r, bool inicial)
{
    const auto v = [&](const char* ini, const char* fin) { return r[QLatin1String(inicial ? ini : fin)]; };
    // The product code is read on later enclosure lines too, though the code itself prints on the
    // parcel's first line only, because the fields set here belong to the enclosure.
    const int producto = v("FHPACODPRD", "FPAGCODPRD").toString().trimmed().toInt();
    // For other products the whole declared area counts as requested, and the three coefficient
    // fields are left untouched.
    if (!rptPAC::EsProductoPastos(producto)) {
        b.pon(QStringLiteral("txtSupSol"), v("FHPCSUPSEM", "FPACSUPSEM"));
        return;
    }
    b.pon(QStringLiteral("txtSupSol"), v("FHPCSUPSOL", "FPACSUPSOL"));
    const QVariant cap = v("FHPCCAP", "FPCACAP");
    const QVariant coeficiente = v("FHPCCOEAUT", "FPCACOEAUT");
    b.pon(QStringLiteral("txtCapSigPac"), cap);
    b.pon(QStringLiteral("txtCauEva"), coeficiente);
    // The declared coefficient is worked out from the texts just set in these two fields, so both
    // must be set first. The line must have both controls, which kColumnasModPac gives and
    // kColumnasModCas doesn't.
    ReportControl* c = b.detail.find(QStringLiteral("txtCapSigPac"));
    ReportControl* k = b.detail.find(QStringLiteral("txtCauEva"));
    b.pon(QStringLiteral("txtCapCal"), rptPAC::CoeficienteDeclarado(c->text, k->text));
}

// The sheet's box "01" under the form's long code (the title band from y 380), and the administration's
// entry-registry box.
void marcasCabeceraAlegacion(ReportSection& h, double x, double y, double w, double alto)
{
    // "ALEGA-PAC" has 9 characters and gets 10 points; "ALEGA-GENERAL" has 13 and drops to 8. The
    // text moves to the top of its box to leave room for the "01".
    if (ReportControl* codigo = h.find(QStringLiteral("lblImpreso")))
        codigo->font(QStringLiteral("Arial"), codigo->text.size() > 10 ? 8 : 10, true)
            .aligned(Align::Center, VAlign::Top);
    // A fixed place, not one worked out from the title band: it fits as long as the callers start
    // cabecera at y 0, as they do here.
    h.addLabel(QStringLiteral("lbl01"), 630, 900, 400, 300, QStringLiteral("01"))
        .font(QStringLiteral("Arial"), 10, true)
        .aligned(Align::Center, VAlign::Middle)
        .framed(15);
    h.addShape(QStringLiteral("shpRegistro"), x, y, w, alto).framed(10);
    h.addLabel(QStringLiteral("lblRegistro"), x + 60, y, w - 120, 220,
               QStringLiteral("Registro de entrada de la Administración"))
        .font(QStringLiteral("Arial"), 7)
        .aligned(Align::Left, VAlign::Middle);
}

// The head's captions as the general and the documents forms print them: the file number's, the name's, and one
// over each part of the CIF/NIF's boxes.
void rotulosCabeceraAlegacion(ReportSection& s, const QString& expediente)
{
    // These captions must exist already, so filaControl and bloqueSolicitante have to run on the
    // section first.
    s[QStringLiteral("lblNumExp")].text = expediente;
    s[QStringLiteral("lblSolNombre")].text = QStringLiteral("APELLIDOS Y NOMBRE O RAZÓN SOCIAL");
    const struct {
        const char* rotulo;
        const char* texto;
        const char* primera;
        const char* ultima;
    } partes[] = {{"lblSolCif", "CIF", "txtSolCif_caja1", "txtSolCif_caja1"},
                  {"lblSolDNI", "DNI", "txtSolDNI_caja1", "txtSolDNI_caja8"},
                  {"lblSolNif", "NIF", "txtSolNif_caja1", "txtSolNif_caja1"}};
    const ReportControl& cif = s[QStringLiteral("lblSolCif")];
    const double arriba = cif.top, alto = cif.height;
    const ReportFont letra = cif.style.font;
    for (const auto& p : partes) {
        // A caption spans the boxes of its part, from the left of the first to the right of the
        // last: boxes 1 to 8 for the DNI, a single box for the CIF and the NIF.
        const double x = s[QLatin1String(p.primera)].left;
        const double w = s[QLatin1String(p.ultima)].x2() - x;
        ReportControl* r = s.find(QLatin1String(p.rotulo));
        // A caption the section doesn't have yet is added at the height of lblSolCif, so the three
        // end up on one line in one letter.
        if (!r) r = &s.addLabel(QLatin1String(p.rotulo), x, arriba, w, alto, QString());
        r->left = x;
        r->width = w;
        r->text = QLatin1String(p.texto);
        r->style.font = letra;
        r->aligned(Align::Center, VAlign::Bottom);
    }
}

// Brings the form's own rows into the same shape as the initial query's result, so both sides can
// go through lineasDeLadoAlegacion. Column order is kept, as values are copied by index.
RowList listaDeFilasAlegacion(const ReportRows& filas)
{
    QList<QVariantList> l;
    for (int i = 0; i < filas.size(); ++i) {
        QVariantList fila;
        for (int c = 0; c < filas.columns().size(); ++c) fila << filas.value(i, c);
        l << fila;
    }
    return RowList(filas.columns(), l);
}

// A side's lines as rows of a block list: each line's row with its two marks.
ReportRows lineasDeLadoAlegacion(const RowList& filas, const QList<LineaAlegacion>& lineas)
{
    QStringList columnas;
    for (int c = 0; c < filas.columnCount(); ++c) columnas << filas.columnName(c);
    columnas << kColVariedadAlegacion << kColSigueAlegacion;
    std::vector<QVariantList> out;
    for (int i = 0; i < lineas.size(); ++i) {
        // l.fila is a row of the query and i a line of the side: a row whose variety gets a line
        // of its own appears twice, with different marks.
        const LineaAlegacion& l = lineas[i];
        QVariantList fila;
        for (int c = 0; c < filas.columnCount(); ++c) fila << filas.value(l.fila, c);
        // The rule under a parcel's line goes only where its variety line stands right below, on the same sheet.
        const bool sigue = !l.variedad && i + 1 < lineas.size() && lineas[i + 1].variedad &&
                           i % AlegacionParcelas::kLineasLado != AlegacionParcelas::kLineasLado - 1;
        // With n lines a sheet, a parcel at line n - 1 keeps its rule although its variety comes
        // next, because that variety line opens the following sheet.
        fila << l.variedad << sigue;
        out.push_back(std::move(fila));
    }
    return ReportRows(columnas, std::move(out));
}

}  // namespace

// impreso is the form number handed to the functions that pick a side's lines, and campoPaginas
// names the count for the form's page total. The layout is left to the derived constructors, which
// call disponeLados and pieAlegacion.
AlegacionParcelas::AlegacionParcelas(const QString& nombre, cClaseDatosADO& datos, int impreso,
                                     const QString& campoPaginas)
    : FormularioBloques(nombre, datos, Partes(), Orientation::Landscape), impreso_(impreso), campoPaginas_(campoPaginas)
{
}

// Fills the two lists that disponeLados registered as the blocks' sources. The final side comes
// from the form's main rows, so those must have been read before; the initial side has a query of
// its own, run here.
void AlegacionParcelas::inicioBloques()
{
    Error e;
    // The query takes its parameters from datos(), so they must be written before it runs.
    datos().ParamQuery(QStringLiteral("[CIFNIF]"), LetCifNif);
    datos().ParamQuery(QStringLiteral("[Solicitud]"), solicitud());
    const RowList inicial = datos().EjecutaQuery(QStringLiteral("[Consulta Linea MOD (Inicial)]"), e);
    // A failed query goes to the prompter, when there is one, and doesn't stop the form: the
    // initial side is built from what came back and the final side as usual.
    if (e) {
        e.module = name();
        e.procedure = QStringLiteral("ActiveReport_ReportStart");
        if (Prompter* p = datos().prompter()) p->reportError(e);
    }
    inicial_.filas = lineasDeLadoAlegacion(inicial, LineasAlegacionInicial(inicial, impreso_));
    const RowList actual = listaDeFilasAlegacion(filas());
    final_.filas = lineasDeLadoAlegacion(actual, LineasAlegacionFinal(actual, impreso_));
}

// Both tests read the marks lineasDeLadoAlegacion appends, so they need a row from inicial_ or
// final_, not one straight from a query.
bool AlegacionParcelas::esVariedad(const ReportRow& r) { return r[kColVariedadAlegacion].toBool(); }
bool AlegacionParcelas::sigueVariedad(const ReportRow& r) { return r[kColSigueAlegacion].toBool(); }

// The two sides keep the enclosure's order number within its parcel in different columns. A null
// number reads as 0, so that line isn't taken as a first one.
bool AlegacionParcelas::primeraLinea(const ReportRow& r, bool inicial)
{
    return r[inicial ? QStringLiteral("FHPCNUMPAC") : QStringLiteral("FPACNUMPAC")].toInt() == 1;
}

// Copies a row into a line by the form's field table. Fields of the parcel as a whole are skipped
// on later enclosure lines, so a parcel over three enclosures shows its crop once and its three
// plot references.
void AlegacionParcelas::rellenaCampos(BloqueFormulario& b, const ReportRow& r, bool inicial,
                                      std::span<const CampoLinea> campos)
{
    const bool primera = primeraLinea(r, inicial);
    for (const CampoLinea& c : campos) {
        const char* columna = inicial ? c.inicial : c.final;
        if (!columna || (c.primera && !primera)) continue;
        const QVariant v = r[QLatin1String(columna)];
        QVariant valor = v;
        switch (c.valor) {
        case Valor::Texto: break;
        case Valor::MarcaX: valor = marca(v); break;
        // marca gives "X" or nothing; this kind turns that "X" into "S".
        case Valor::MarcaS: valor = marca(v).isEmpty() ? QString() : QStringLiteral("S"); break;
        case Valor::SinVariedad:
            if (v.toString().trimmed() == QLatin1String("...")) valor = QString();
            break;
        case Valor::SinCero:
            // A value is blanked when its text without outer spaces is exactly "0"; "00" or "10"
            // stays.
            if (v.toString().trimmed() == QLatin1String("0")) valor = QString();
            break;
        }
        b.pon(QLatin1String(c.control), valor);
    }
}

// Builds the sheet of both sides: the initial side's heading sits in the page header, and two
// block types follow, one a side, with kLineasLado lines a sheet. regla chooses ruled lines over
// boxed ones, and relleno fills a parcel's line. The column spans are kept inside the stored
// functions, so the arrays behind them must live as long as the form.
void AlegacionParcelas::disponeLados(const QString& codigo, const QString& titulo, const QString& informe,
                                     std::span<const Columna> iniciales, std::span<const Columna> finales, bool regla,
                                     const RellenoLinea& relleno)
{
    // y runs down the header: title, file number and applicant, then the side's band, then the
    // column headings, whose bottom becomes the header's height.
    double y = cabeceraAlegacion(codigo, titulo);
    y = rotuloLado(pageHeader, QStringLiteral("lblSituacionInicial"), y,
                   QStringLiteral("1. SITUACIÓN INICIAL DE LAS PARCELAS AGRÍCOLAS"));
    titulosColumnas(pageHeader, kMargen, y, kTitulosAlegacion, iniciales, kPuntosTitulosAlegacion,
                    kFamiliaTitulosAlegacion);
    pageHeader.height = y + kTitulosAlegacion;

    // A side's line; the final side's heading above its first line of a sheet.
    const auto disposicion = [this, iniciales, finales, regla](BloqueFormulario& b, bool inicial) {
        // The initial side's headings are already in the page header, so the block draws headings
        // for the final side alone.
        if (!inicial) {
            ReportSection& c = b.reportHeader;
            const double yt = rotuloLado(c, QStringLiteral("lblSituacionFinal"), 60,
                                         QStringLiteral("2. SITUACIÓN FINAL DE LAS PARCELAS AGRÍCOLAS"));
            titulosColumnas(c, kMargen, yt, kTitulosAlegacion, finales, kPuntosTitulosAlegacion,
                            kFamiliaTitulosAlegacion);
            c.height = yt + kTitulosAlegacion;
        }
        const std::span<const Columna> lista = inicial ? iniciales : finales;
        if (regla)
            lineaConReglaAlegacion(b.detail, kMargen, lista);
        else
            camposColumnas(b.detail, kMargen, lista, kLineaAlegacion);
        for (const Columna& c : lista) b.detail[QLatin1String(c.control)].shrinks(kLetraMinimaAlegacion);
    };
    // A variety line prints the variety's name under the crop's.
    const auto rellenoLado = [relleno](bool inicial) {
        // relleno and the side are captured by value, since the returned function outlives this
        // call.
        return [relleno, inicial](BloqueFormulario& b, const ReportRow& r) {
            // A line without a row gets no values, and its rules or boxes stay empty.
            if (!r.isValid()) return;
            // A variety line shows the name alone; the parcel's values stand on the line before
            // it.
            if (esVariedad(r))
                b.pon(QStringLiteral("txtCultivo"), r[QStringLiteral("FVARNOMBRE")]);
            else
                relleno(b, r, inicial);
        };
    };
    TipoBloque ini;
    ini.control = QStringLiteral("SubInicial");
    ini.informe = informe + QStringLiteral("Inicial");
    ini.porHoja = kLineasLado;
    // The address of a member that is still empty now; inicioBloques fills it before the blocks
    // print. The form must therefore stay where it was built.
    ini.lista = &inicial_;
    ini.disposicion = [disposicion](BloqueFormulario& b) { disposicion(b, true); };
    ini.relleno = rellenoLado(true);
    anadeTipo(ini);

    // Starts as a copy, so the lines per sheet are the same on both sides; what differs is
    // replaced below.
    TipoBloque fin = ini;
    fin.control = QStringLiteral("SubFinal");
    fin.informe = informe + QStringLiteral("Final");
    fin.lista = &final_;
    fin.cabecera = true;
    fin.disposicion = [disposicion](BloqueFormulario& b) { disposicion(b, false); };
    fin.relleno = rellenoLado(false);
    anadeTipo(fin);
}

double AlegacionParcelas::cabeceraAlegacion(const QString& codigo, const QString& titulo)
{
    ReportSection& h = pageHeader;
    double y = cabecera(h, 0, codigo, titulo);
    y = filaControl(h, y);
    // The registry box stands beside the applicant block and can be sized only once that block has
    // returned its bottom: if it runs from 1500 to 2100, the box is 2100 - 1500 - 60 = 540 high.
    const double yRegistro = y;
    y = bloqueSolicitante(h, y);
    const double xRegistro = 10800;
    marcasCabeceraAlegacion(h, xRegistro, yRegistro, ancho() - kMargen - xRegistro, y - yRegistro - 60);
    return y;
}

double AlegacionParcelas::rotuloLado(ReportSection& s, const QString& nombre, double y, const QString& texto)
{
    const double abajo = banda(s, nombre, y, texto);
    etiqueta(s, nombre + QStringLiteral("_objeto"), 6000, y, 3000, 260, QStringLiteral("OBJETO DE CAMBIOS:"), 8, true);
    return abajo - 60;
}

// Lays out the foot from y down: notes, emblem, date, page number and signature box. Callers can
// put fields of their own above y. It sets the section's height, so it has to come last, and
// returns that height.
double AlegacionParcelas::pieAlegacion(ReportSection& f, double y, const QStringList& notas)
{
    // The notes in two columns.
    const double w = (ancho() - 2 * kMargen) / 2;
    // The odd note goes left: 11 notes give 12 / 2 = 6 on the left and 5 on the right, and 4 give
    // 5 / 2 = 2 on both sides.
    const int porColumna = int(notas.size() + 1) / 2;
    double yIzquierda = y, yDerecha = y;
    for (int i = 0; i < notas.size(); ++i) {
        const bool izquierda = i < porColumna;
        double& yn = izquierda ? yIzquierda : yDerecha;
        // An estimate by length, not a measurement: a note of more than 120 characters gets two
        // lines, 340 instead of 170.
        const double alto = kNotaAlegacion * (notas[i].size() > 120 ? 2 : 1);
        etiqueta(f, QStringLiteral("lblNota%1").arg(i + 1), kMargen + (izquierda ? 0 : w), yn, w - 100, alto, notas[i],
                 6)
            .aligned(Align::Left, VAlign::Top)
            .wrapped();
        yn += alto;
    }
    y = std::max(yIzquierda, yDerecha) + 100;
    // The emblem, place and date, page number, and the signature under the date.
    f.addImage(QStringLiteral("imgEmblema"), kMargen, y, 900, 600, Emblem::picture());
    numeroImpreso(f, ancho() - kMargen - 1750, y);
    // false leaves out the base's signature, as this foot draws its own box below.
    const double yFirma = lineaFecha(f, y, false);
    const double anchoFirma = 4600;
    const double xf = (ancho() - anchoFirma) / 2;
    etiqueta(f, QStringLiteral("lblFirma"), xf, yFirma, anchoFirma, 220, QStringLiteral("Firma"), 8)
        .aligned(Align::Center, VAlign::Middle);
    f.addShape(QStringLiteral("shpFirma"), xf, yFirma + 230, anchoFirma, 520).framed(10);
    f.height = yFirma + 230 + 520 + 40;
    return f.height;
}

// ---------------------------------------------------------------------------------------------------------------
// ALEGA-PAC

rptMODPAC::rptMODPAC(cClaseDatosADO& datos)
    : AlegacionParcelas(QStringLiteral("rptMODPAC"), datos, 1, QStringLiteral("fImpNMOD1"))
{
    title = QStringLiteral("ALEGA-PAC");
    // Static because disponeLados keeps spans of it in the block functions, which are still needed
    // after this constructor has returned.
    static const std::vector<Col> inicial = ladoInicialAlegacion(kColumnasModPac, "CÓD. ERROR");
    disponeLados(QStringLiteral("ALEGA-PAC"),
                 QStringLiteral("SOLICITUD DE CAMBIOS DE LA SOLICITUD DECLARACIÓN DE SUPERFICIES"),
                 QStringLiteral("rptModPAC"), inicial, kColumnasModPac, true,
                 [](BloqueFormulario& b, const ReportRow& r, bool esInicial) {
                     // The pasture fields aren't in kCamposModPac, so the two calls don't write to
                     // the same controls.
                     rellenaCampos(b, r, esInicial, kCamposModPac);
                     rellenaPastosAlegacion(b, r, esInicial);
                     // A variety line doesn't come through this function and keeps its rule, so
                     // the parcel and its variety are closed by one rule under the pair.
                     if (sigueVariedad(r)) b.detail[QStringLiteral("linlinea")].visible = false;
                 });

    // The numbers in brackets are those in the headings of kColumnasModPac, so a note that is
    // moved or dropped means changing the headings too.
    pieAlegacion(pageFooter, 100,
                 {QStringLiteral("(1) Códigos de las ayudas según el manual de cumplimentación."),
                  QStringLiteral("(2) Coeficiente de admisibilidad de pastos del recinto; sólo para los productos 59 "
                                 "y 60."),
                  QStringLiteral("(3) Coeficiente de revisión del recinto; sólo para los productos 59 y 60."),
                  QStringLiteral("(4) Coeficiente declarado: CAP por coeficiente de revisión; sólo para los productos "
                                 "59 y 60."),
                  QStringLiteral("(5) C certificada; R proviene de reempleo; O otros."),
                  QStringLiteral("(6) Marcar S en caso de haber presentado alegación al SIGPAC."),
                  QStringLiteral("(7) Marcar S en caso de olivar en aparcería."),
                  QStringLiteral("(8) Método de implantación de la cubierta vegetal: S o E."),
                  QStringLiteral("(9) Método de eliminación de la cubierta vegetal: M o H."),
                  QStringLiteral("(10) Anchura de la cubierta vegetal: código 1 o 2."),
                  QStringLiteral("(11) Marca según el tipo de cambio solicitado: A alta, B baja, C cultivo, D ayudas "
                                 "solicitadas; S referencias SIGPAC; P admisibilidad de pastos; O otros cambios. Se "
                                 "podrá marcar más de un tipo de cambio.")});
}

// ---------------------------------------------------------------------------------------------------------------
// ALEGA-CAS

rptModCAS::rptModCAS(cClaseDatosADO& datos)
    : AlegacionParcelas(QStringLiteral("rptModCAS"), datos, 3, QStringLiteral("fImpNMCAS"))
{
    title = QStringLiteral("ALEGA-CAS");
    static const std::vector<Col> inicial = ladoInicialAlegacion(kColumnasModCas, "CÓDIGO ERROR");
    // The false asks for boxed lines. They have no linlinea to hide, so filling needs no more than
    // the field table.
    disponeLados(
        QStringLiteral("ALEGA-CAS"), QStringLiteral("SOLICITUD DE CAMBIOS DE LA SOLICITUD FRUTOS DE CÁSCARA CAMPAÑA"),
        QStringLiteral("rptModCAS"), inicial, kColumnasModCas, false,
        [](BloqueFormulario& b, const ReportRow& r, bool esInicial) { rellenaCampos(b, r, esInicial, kCamposModCas); });

    // The producer organisation the applicant belongs to.
    ReportSection& f = pageFooter;
    const double w = ancho() - 2 * kMargen;
    etiqueta(f, QStringLiteral("lblRazSocFC"), kMargen, 80, w, 220,
             QStringLiteral("En caso de dar de alta por vez primera parcelas de frutos de cáscara: RAZÓN SOCIAL DE LA "
                            "ORGANIZACIÓN DE PRODUCTORES A LA QUE PERTENECE EL SOLICITANTE"),
             7, true);
    campo(f, QStringLiteral("txtRazSocFC"), kMargen, 320, 8000);
    // The name field ends at 80 + 8000 = 8080 and the CIF caption starts at 8380. The CIF's box
    // follows at 8780, and the DNI's eight boxes of 250 run from 9580 to 11580.
    const double x = kMargen + 8300;
    etiqueta(f, QStringLiteral("lblCifRazSocFC"), x, 320, 400, kAlto, QStringLiteral("CIF"), 8, true);
    cajas(f, QStringLiteral("txtCifRazSocFC"), x + 400, 320, 1, 4);
    etiqueta(f, QStringLiteral("lblDniRazSocFC"), x + 800, 320, 400, kAlto, QStringLiteral("DNI"), 8, true);
    cajas(f, QStringLiteral("txtDniRazSocFC"), x + 1200, 320, 8, 4);
    // 320 + 270 + 100 = 690: the shared foot starts under the organisation's row and sets the
    // foot's final height.
    pieAlegacion(f, 320 + kAlto + 100,
                 {QStringLiteral("(1) Códigos de las ayudas según el manual de cumplimentación."),
                  QStringLiteral("(2) Marcar (S) en caso de haber presentado alegaciones al SIGPAC en esta campaña."),
                  QStringLiteral("(3) Gestión de los residuos de poda: 1 cesión para biomasa; 2 retirada, triturado y "
                                 "esparcido en la parcela."),
                  QStringLiteral("(4) Tipo de cambio: A alta, B baja, C cultivo, D ayudas solicitadas, S referencias "
                                 "SIGPAC, O otros cambios.")});
}

// Runs for the foot of each sheet and reads the organisation anew each time, from the first row of
// the query. With no row the name gets a null value and the CIF's parts are taken from an empty
// string.
void rptModCAS::rellenaPieFormulario()
{
    const ReportRows op = ReportRows::fromNamedQuery(datos(), QStringLiteral("[Consulta Linea DOC]"));
    const QString cif = op.isEmpty() ? QString() : op.value(0, QStringLiteral("FDE1CIFOPC")).toString();
    pon(QStringLiteral("txtRazSocFC"), op.isEmpty() ? QVariant() : op.value(0, QStringLiteral("FDE1NOMOPC")));
    // Parts 1 and 2 go to the single CIF box and the eight DNI boxes laid out in the constructor.
    pon(QStringLiteral("txtCifRazSocFC"), Funciones::ParteCifNif(cif, 1, true, 0));
    pon(QStringLiteral("txtDniRazSocFC"), Funciones::ParteCifNif(cif, 2, true, 0));
}

// ---------------------------------------------------------------------------------------------------------------
// ALEGA-GENERAL

namespace {

// Higher than the parcel forms' lines because the incident and the proposed value wrap.
constexpr double kLineaGeneral = 560;

// The widths add up to 11340 twips. rellena writes to these control names, and the constructor
// reaches a column's box by adding "_caja" and its heading by putting "lbl_" in front.
const Col kColumnasAlegaGeneral[] = {
    {"txtIncidencia", "INCIDENCIA", 2920, Align::Left, "", ""},
    {"txtValor1", "VALOR 1 (1)", 1400, Align::Center, "", ""},
    {"txtValor2", "VALOR 2 (1)", 1400, Align::Center, "", ""},
    {"txtValor3", "VALOR 3 (1)", 1400, Align::Center, "", ""},
    {"txtDocumento", "¿Presenta Documento? (2)\n(S/N)", 1380, Align::Center, "", ""},
    {"txtValorPropuesto", "VALOR PROPUESTO", 2000, Align::Left, "", ""},
    {"txtAceptado", "Aceptado (S/N)", 840, Align::Center, "", ""},
};

// Marks what the administration fills in: the "Aceptado" column and the provincial office's area.
const QColor kSombraAlegacion(215, 215, 215);

}  // namespace

// Builds the sheet from the top: a head with the applicant's claims, the incident lines, and a
// foot with notes, date and the provincial office's area. The base takes its parts as a
// constructor argument, so a function called on the spot supplies them, with the page number left
// out.
rptAlegaGeneral::rptAlegaGeneral(cClaseDatosADO& datos)
    : FormularioOficial(QStringLiteral("rptAlegaGeneral"), datos, Disposicion::Lineas, Orientation::Portrait, [] {
          Partes p;
          p.numeroPagina = false;
          return p;
      }())
{
    title = QStringLiteral("ALEGA-GENERAL");
    linesPerPage = kLineas;
    const double w = ancho() - 2 * kMargen;
    ReportSection& h = pageHeader;
    double y =
        cabecera(h, 0, QStringLiteral("ALEGA-GENERAL"), QStringLiteral("SOLICITUD DE CAMBIOS DE LA SOLICITUD ÚNICA"));
    y = filaControl(h, y);
    y = bloqueSolicitante(h, y);
    rotulosCabeceraAlegacion(h, QStringLiteral("Nº EXPEDIENTE"));
    const double anchoRegistro = 3800;
    const double xRegistro = ancho() - kMargen - anchoRegistro;
    marcasCabeceraAlegacion(h, xRegistro, y, anchoRegistro, 1000);
    etiqueta(h, QStringLiteral("lblSolicita"), kMargen, y, 1500, 240, QStringLiteral("SOLICITA:"), 9, true);
    etiqueta(h, QStringLiteral("lblSolicitaTexto"), kMargen, y + 260, xRegistro - kMargen - 200, 700,
             QStringLiteral("Que se tengan en cuenta las siguientes alegaciones y cambios en su solicitud única y "
                            "declaración de superficies de la campaña 2013/2014, conforme al Reglamento (CE) nº "
                            "1122/2009 de la Comisión."),
             8)
        .aligned(Align::Left, VAlign::Top)
        .wrapped();
    y += 1100;
    const struct {
        const char* campo;
        const char* texto;
    } regimenes[] = {
        {"txtDE2AYUDIR", "Ayudas Directas ( Declaraciones de Superficies y Primas Ganaderas)"},
        {"txtDE2AYUMED", "Ayudas Medidas de Acompañamiento ( Agroambientales, ZMZD, Forestación)"},
    };
    for (const auto& r : regimenes) {
        // Inside this loop the name hides the base's campo(), so a field has to be added outside
        // it.
        const QString campo = QLatin1String(r.campo);
        // Dots lead from the text to its box, as many as the line holds whole.
        const double anchoTexto = w - 900;
        const QString texto = QString::fromUtf8(r.texto) + QLatin1Char(' ');
        const QFontMetricsF& fm = ReportRender::metrics(ReportFont{QStringLiteral("Arial"), 8});
        // Counts the whole dots that fit in the rest of the width: with 1000 left and dots 45
        // wide, 22.2 is cut to 22.
        const int puntos = int((anchoTexto - fm.horizontalAdvance(texto)) / fm.horizontalAdvance(QLatin1Char('.')));
        // "txtDE2AYUDIR" gives the label "lblDE2AYUDIR". A text wider than the line makes the
        // count negative, which std::max turns into no dots.
        etiqueta(h, QStringLiteral("lbl") + campo.mid(3), kMargen + 200, y, anchoTexto, kAlto,
                 texto + QString(std::max(0, puntos), QLatin1Char('.')), 8);
        // The text ends 700 from the right margin and the box starts 500 from it, which leaves 200
        // between them.
        casilla(h, campo, ancho() - kMargen - 500, y);
        y += kAlto + 80;
    }
    y += 60;
    etiqueta(h, QStringLiteral("lblObservaciones"), kMargen, y, w, 240,
             QStringLiteral("ALEGACIONES, CAMBIOS Y MODIFICACIONES PROPUESTAS:"), 8, true);
    y += 260;
    campo(h, QStringLiteral("txtDE2OBSMOD"), kMargen, y, w, 2400).aligned(Align::Left, VAlign::Top).wrapped();
    y += 2400 + 120;
    etiqueta(h, QStringLiteral("lblIncidencias"), kMargen, y, w, 240,
             QStringLiteral("INCIDENCIAS QUE AFECTAN AL EXPEDIENTE:"), 8, true);
    y += 260;
    // Creates the line's fields and the heading labels that the adjustments below look up by name,
    // so it must come before them.
    columnas(h, kMargen, y, 520, kColumnasAlegaGeneral, kLineaGeneral, 8, 7);
    // The document heading's first line fits its column only in a smaller letter.
    h[QStringLiteral("lbl_txtDocumento")].font(QStringLiteral("Arial"), 5, true);
    campoLinea(QStringLiteral("txtIncidencia"))->wrapped();
    campoLinea(QStringLiteral("txtValorPropuesto"))->wrapped();
    detail[QStringLiteral("txtAceptado_caja")].filled(kSombraAlegacion);
    h[QStringLiteral("lbl_txtAceptado")].filled(kSombraAlegacion);
    // 520 is the headings' height given to columnas above; the two must change together.
    h.height = y + 520;

    ReportSection& f = pageFooter;
    y = 100;
    etiqueta(f, QStringLiteral("lblNotaSombra"), kMargen, y, w, 220,
             QStringLiteral("Nota: los espacios sombreados se reservan para la Administración."), 7);
    y += 220;
    etiqueta(f, QStringLiteral("lblNota1"), kMargen, y, w, 220,
             QStringLiteral("(1) Los tres valores son datos de referencia del error detectado; se leen con la "
                            "descripción de los campos variables de las incidencias del diagnóstico."),
             7);
    y += 220;
    etiqueta(f, QStringLiteral("lblNota2"), kMargen, y, w, 220,
             QStringLiteral("(2) Se rellenará este apartado sólo para incidencias que aporten documentación."), 7);
    // The office's area starts where the date line and the signature end, at the y returned.
    y = lineaFecha(f, y + 200);
    // The provincial office's area.
    f.addShape(QStringLiteral("shpDelegacion"), kMargen, y, w, 2300).filled(kSombraAlegacion).framed(10);
    etiqueta(f, QStringLiteral("lblDelegacion"), kMargen + 100, y + 40, w - 200, 240,
             QStringLiteral("ESPACIO RESERVADO PARA LA DELEGACIÓN PROVINCIAL:"), 8, true);
    etiqueta(f, QStringLiteral("lblFechaDelegacion"), kMargen + 100, y + 340, 7000, kAlto,
             QStringLiteral("En ...................................... a ........ de ........................... de"),
             9);
    // Left empty here; rellenaPieFormulario writes the year at printing.
    f.addLabel(QStringLiteral("lblAnoFecha2"), kMargen + 6300, y + 340, 800, kAlto, QString())
        .font(QStringLiteral("Arial"), 9, true)
        .aligned(Align::Left, VAlign::Middle);
    const double mitad = w / 2;
    etiqueta(f, QStringLiteral("lblConforme"), kMargen + 100, y + 800, mitad - 200, 240,
             QStringLiteral("CONFORME EL TÉCNICO,"), 8, true);
    etiqueta(
        f, QStringLiteral("lblJefe"), kMargen + mitad, y + 800, mitad - 100, 480,
        QStringLiteral("POR EL JEFE DE DEPARTAMENTO DE...........................................................,"), 8,
        true)
        .aligned(Align::Left, VAlign::Top)
        .wrapped();
    etiqueta(f, QStringLiteral("lblFdo1"), kMargen + 100, y + 1900, mitad - 200, 240, QStringLiteral("Fdo.:"), 8);
    etiqueta(f, QStringLiteral("lblFdo2"), kMargen + mitad, y + 1900, mitad - 100, 240, QStringLiteral("Fdo.:"), 8);
    f.height = y + 2300 + 40;
}

void rptAlegaGeneral::inicio()
{
    // Read once into a member, because the head is filled again on every sheet. The head's data
    // come from this query, not from the rows the lines print.
    cabeza_ = ReportRows::fromNamedQuery(datos(), QStringLiteral("[Consulta Linea ALEGA GENERAL]"));
}

void rptAlegaGeneral::rellenaCabeceraFormulario()
{
    // The head's data stand in the first row, whichever incident the sheet starts with.
    pon(QStringLiteral("txtDE2AYUDIR"), marca(cabeza_.value(0, QStringLiteral("FDE2AYUDIR"))));
    pon(QStringLiteral("txtDE2AYUMED"), marca(cabeza_.value(0, QStringLiteral("FDE2AYUMED"))));
    pon(QStringLiteral("txtDE2OBSMOD"), cabeza_.value(0, QStringLiteral("FDE2OBSMOD")).toString());
}

void rptAlegaGeneral::rellenaPieFormulario() { pon(QStringLiteral("lblAnoFecha2"), QString::number(hoy().year())); }

// Prints the row at posicion_ on one line. Values are set as they come, except the document mark,
// which becomes a letter, and the administration's box, which is emptied.
Error rptAlegaGeneral::rellena()
{
    const auto v = [&](const char* c) { return filas().value(posicion_, QLatin1String(c)); };
    ponLinea(QStringLiteral("txtIncidencia"), v("FAININCIDE"));
    ponLinea(QStringLiteral("txtValor1"), v("FAINVALOR1"));
    ponLinea(QStringLiteral("txtValor2"), v("FAINVALOR2"));
    ponLinea(QStringLiteral("txtValor3"), v("FAINVALOR3"));
    // This column always holds a letter: where marca gives nothing, "N" prints instead of a blank.
    ponLinea(QStringLiteral("txtDocumento"),
             marca(v("FAINPREDOC")).isEmpty() ? QStringLiteral("N") : QStringLiteral("S"));
    ponLinea(QStringLiteral("txtValorPropuesto"), v("FAINPROPU"));
    // A box for the administration only.
    ponLinea(QStringLiteral("txtAceptado"), QString());
    // Without this step the same row would print again and the form would still have rows left.
    ++posicion_;
    return {};
}

// ---------------------------------------------------------------------------------------------------------------
// ALEGA-DOC

namespace {

// marca is a column of the query and, through casillaDocumentoAlegacion, gives the name of the
// box; texto is the statement beside it.
struct DocumentoAlegacion {
    const char* marca;
    const char* texto;
};
// A block of documents: its heading, and how many of its documents stand in the left column (all: one column).
struct BloqueDocumentosAlegacion {
    const char* titulo;
    // The first izquierda documents go left and the rest right: 3 of 5 gives 3 and 2, 13 of 23
    // gives 13 and 10, and 5 of 5 gives one full-width column.
    int izquierda;
    std::vector<DocumentoAlegacion> documentos;
};

// Shared by the constructor, which draws a box per document, and rellena, which ticks it, so a
// document added here shows up in both. The form's rows must have a column of that name.
const std::vector<BloqueDocumentosAlegacion>& bloquesDocumentosAlegacion()
{
    // The order is that of printing, and values are found by name, so FALDOCSUP3 can stand before
    // FALDOCSUP2.
    static const std::vector<BloqueDocumentosAlegacion> b = {
        {"DOCUMENTACIÓN GENERAL:",
         3,
         {{"FALDOCGEN1", "Fotocopia del NIF."},
          {"FALDOCGEN2", "Certificado de entidad financiera."},
          {"FALDOCGEN3", "Fotocopia del NIF del representante legal."},
          {"FALDOCGEN4", "Documentación acreditativa de la representación legal."},
          {"FALDOCGEN5", "Certificado de aprovechamiento de pastos en común."}}},
        {"DOCUMENTACIÓN DE GANADERAS:",
         5,
         {{"FALDOCGAN1", "Documentación justificativa de no uso del porcentaje mínimo de derechos a la prima de vacas "
                         "nodrizas."},
          {"FALDOCGAN2", "Documentación justificativa de ser Profesional de la agricultura en caso de explotación "
                         "asociativa (a los efectos de la ayuda desventajas específicas VN)"},
          {"FALDOCGAN3", "Fotocopia del Libro de Registro de explotaciones de otras CC.AA (a los efectos de la ayuda "
                         "Vaca Nodriza, Ayuda específica ovino y caprino para compensar desventajas específicas)."},
          {"FALDOCGAN4", "Certificado de Rendimiento lechero (a los efectos de la ayuda Vaca Nodriza, Ayuda "
                         "específica para la mejora calidad ovino-carpino, ayuda especifica para la mejora de la "
                         "calidad de la leche y productos lácteos de vaca)."},
          {"FALDOCGAN5", "Lista de socios (a los efectos de la ayuda específica para la mejora de la calidad de la "
                         "carne de vacuno)."}}},
        {"DOCUMENTACIÓN DECLARACIÓN Y SUPERFICIES:",
         3,
         {{"FALDOCSUP1", "Copia de contrato de suministro con la industria azucarera."},
          {"FALDOCSUP3", "Documentación que acredita la cesión de los residuos vegetales de poda para aprovechamiento "
                         "como biomasa."},
          {"FALDOCSUP2", "Documentación acreditativa del tipo de tercero y del Nº de socios que lo integran, para "
                         "justificar la excepción a la obligación de rotar el cultivo de algodón."}}},
        {"DOCUMENTACIÓN ZMZD:",
         3,
         {{"FALDOCZMD1", "Certificado del SEPE de no percepción de desempleo en los últimos 12 meses."},
          {"FALDOCZMD2", "Certificado de empadronamiento del Ayuntamiento de residencia."},
          {"FALDOCZMD3", "Certificado de la cooperativa que indique el porcentaje de participación del socio."},
          {"FALDOCZMD4", "Certificado de retenciones y pagos a cuenta del solicitante / socio / comunero."},
          {"FALDOCZMD5", "Certificado de retenciones y pagos a cuenta IRPF 2011 del cónyuge."}}},
        {"DOCUMENTACIÓN AGROAMBIENTALES:",
         13,
         {{"FALDOCAMB1", "Pacto de indivisión."},
          {"FALDOCAMB2", "Acuerdo para solicitar las ayudas."},
          {"FALDOCAMB3", "Fotocopia comp. de la escritura de cesión o de la escritura de compra-venta."},
          {"FALDOCAMB4", "Fotocopia de comp. del contrato de arrendamiento"},
          {"FALDOCAMB5", "Certificado de defunción del titular originario."},
          {"FALDOCAMB6", "Testamento, escritura, declaración de herederos y aceptación de la herencia."},
          {"FALDOCAMB7", "Acta o escritura de constitución de la sociedad  o CB."},
          {"FALDOCAMB8", "Estatutos inscritos en el Registro Mercantil."},
          {"FALDOCAMB9", "Relación de socios."},
          {"FALDOCAMB10", "DNI del titular actual del compromiso."},
          {"FALDOCAMB11", "Documentación acreditativa de realizar trashumancia para la SM4."},
          {"FALDOCAMB12", "(*) Certificado de retenciones y pagos a cuenta del solicitante/socio/comunero de 2011."},
          {"FALDOCAMB13", "(*) Certificado de retenciones e ingresos en cuenta del cónyuge del "
                          "solicitante/socio/comunero de 2011."},
          {"FALDOCAMB14", "(*)Acta notarial con % agrario de la sociedad en últimos 3 años."},
          {"FALDOCAMB15", "Justificación de que las acciones de la sociedad sean nominativas."},
          {"FALDOCAMB16", "Estatuto donde se justifique que el objeto exclusivo es la actividad agraria."},
          {"FALDOCAMB17", "Acta del pleno donde se apruebe solicitar la ayuda."},
          {"FALDOCAMB18", "Acreditación del nombramiento de la persona fisica autorizada como representación legal."},
          {"FALDOCAMB19", "Poder inscrito en Registro Mercantil o poder especial para el acto concreto."},
          {"FALDOCAMB20", "Certificado del Secretario acreditativo de la personalidad del Alcalde o Presidente"},
          {"FALDOCAMB21", "Certificado del Registro de Fundaciones en el que se acredite la inscripción de la "
                          "escritura pública de constitución."},
          {"FALDOCAMB22", "Acreditación del cumplimento de los requisitos especificos para la solicitud de la ayuda, "
                          "cuando los estatutos la exijan."},
          {"FALDOCAMB23", "Autorización del titular original de la solicitud de subrogación de compromisos para la "
                          "campaña 2013."}}},
    };
    return b;
}

// A document's box is named after its mark.
QString casillaDocumentoAlegacion(const char* marca) { return QStringLiteral("txt") + QLatin1String(marca); }

}  // namespace

// A one-page form whose whole sheet is the detail section. y runs down from the title through the
// document blocks, which vary in height, to the free-text box, the note and the date line.
rptAlegaDOC::rptAlegaDOC(cClaseDatosADO& datos)
    : FormularioOficial(QStringLiteral("rptAlegaDOC"), datos, Disposicion::UnaPagina)
{
    title = QStringLiteral("ALEGA-DOC");
    const double w = ancho() - 2 * kMargen;
    ReportSection& s = detail;
    double y = cabecera(s, 0, QStringLiteral("ALEGA-DOC"),
                        QStringLiteral("SOLICITUD DE CAMBIOS DE LA SOLICITUD ÚNICA CAMPAÑA"));
    y = filaControl(s, y);
    y = bloqueSolicitante(s, y);
    rotulosCabeceraAlegacion(s, QStringLiteral("Nº   EXPEDIENTE"));
    marcasCabeceraAlegacion(s, ancho() - kMargen - 3800, y, 3800, 700);
    etiqueta(s, QStringLiteral("lblMarcar"), kMargen, y + 400, 6000, 260,
             QStringLiteral("Marcar con X la documentación a aportar:"), 9, true);
    y += 760;
    const double mitad = w / 2;
    for (const BloqueDocumentosAlegacion& b : bloquesDocumentosAlegacion()) {
        const QString titulo = QString::fromUtf8(b.titulo);
        // The band's name comes from its first document: "FALDOCGEN1", cut to 8 characters from
        // the second one, gives "lblALDOCGEN". The five blocks' prefixes differ, so the names do
        // too. A block needs at least one document for this.
        y = banda(s, QStringLiteral("lbl") + QLatin1String(b.documentos.front().marca).mid(1, 8), y, titulo) - 40;
        const bool dosColumnas = b.izquierda < int(b.documentos.size());
        double yIzquierda = y, yDerecha = y;
        for (int i = 0; i < int(b.documentos.size()); ++i) {
            const DocumentoAlegacion& d = b.documentos[size_t(i)];
            const bool izquierda = i < b.izquierda;
            double& yd = izquierda ? yIzquierda : yDerecha;
            const QString texto = QString::fromUtf8(d.texto);
            const double anchoTexto = dosColumnas ? mitad - 100 : w;
            // Texts longer than a line take two.
            const double alto = texto.size() * 62.0 > anchoTexto - 400 ? 400 : 250;
            // The height is guessed from the length, at 62 twips a character with 400 kept free:
            // in a width of 5500, 82 characters (5084) take one line and 83 (5146) take two.
            // Taking 50 off the returned y draws the rows closer together.
            yd = casillaTexto(s, casillaDocumentoAlegacion(d.marca), kMargen + (izquierda ? 0 : mitad), yd, anchoTexto,
                              texto, alto) -
                 50;
            // casillaTexto names the statement after its box with "lbl" in front, so that of
            // FALDOCGEN1 is "lbltxtFALDOCGEN1". The label has to exist before its font can be
            // changed.
            s[QStringLiteral("lbl") + casillaDocumentoAlegacion(d.marca)].font(QStringLiteral("Arial"), 7);
        }
        y = std::max(yIzquierda, yDerecha) + 40;
    }
    etiqueta(s, QStringLiteral("lblOtros"), kMargen, y, w, 240, QStringLiteral("OTROS DOCUMENTOS (indicar cuáles):"), 8,
             true);
    campo(s, QStringLiteral("txtDocOtros"), kMargen, y + 250, w, 420).aligned(Align::Left, VAlign::Top).wrapped();
    y += 250 + 420 + 60;
    etiqueta(s, QStringLiteral("lblNotaAsterisco"), kMargen, y, w, 240,
             QStringLiteral("(*) Adjuntar si el solicitante desea que se le calcule la condición de profesional de la "
                            "agricultura y agricultor a título principal a efectos de priorizar."),
             7)
        .wrapped();
    y += 320;
    s.addImage(QStringLiteral("imgEmblema"), kMargen, y, 900, 600, Emblem::picture());
    lineaFecha(s, y);
}

void rptAlegaDOC::inicio()
{
    // The place of the date line is the applicant's municipality.
    const ReportRows m = ReportRows::fromNamedQuery(datos(), QStringLiteral("[Municipio de solicitante]"));
    // The first column of the first row replaces the municipality the caller gave; with no row the
    // caller's stays. This must be done before the date line is filled.
    if (!m.isEmpty()) LetMunicipio = m.value(0, 0).toString();
}

// Ticks the boxes from the first row, walking through the same blocks as the constructor and
// naming the boxes with the same function, so a box and its mark can't drift apart.
Error rptAlegaDOC::rellena()
{
    // With no row the boxes and the free text are left as laid out.
    if (filas().isEmpty()) return {};
    for (const BloqueDocumentosAlegacion& b : bloquesDocumentosAlegacion())
        for (const DocumentoAlegacion& d : b.documentos)
            pon(casillaDocumentoAlegacion(d.marca), marca(filas().value(0, QLatin1String(d.marca))));
    pon(QStringLiteral("txtDocOtros"), filas().value(0, QStringLiteral("FALDOCOTRO")).toString());
    return {};
}

}  // namespace Impresion
