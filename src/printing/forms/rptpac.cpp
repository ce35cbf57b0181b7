/*
 * Lays out and fills the list of agricultural parcels, one line per SIGPAC enclosure. The
 * constructor builds the table and its four totals; rellena writes the parcel's own data on its
 * first line only, the enclosure's data on each line, and then the pasture columns according to
 * the product. As the same boxes serve line after line, each branch writes or empties the boxes it
 * governs, or values of the line before would remain. CoeficienteDeclarado works out the declared
 * pasture coefficient from the texts of two boxes already filled.
 */
#include "printing/forms/rptpac.h"

#include "shell/text/funciones_numeros.h"
#include "shell/text/spanish_text.h"

namespace Impresion {

namespace {

constexpr double kTitulosPac = 700;
// The least size a name of a parcel line shrinks to (the longest variety names of the reference tables).
constexpr double kLetraMinimaPac = 4;

// Four groups of neighbouring columns whose widths add up to 6000 + 4650 + 2690 + 1900 = 15240.
// The names are the ones rellena writes to, so they must match letter by letter.
const FormularioOficial::Columna kColumnasPac[] = {
    {"txtPAgNumPA", "Nº", 420, Align::Center, "###", "PARCELA AGRÍCOLA"},
    {"txtPAGSupPA", "Superficie\n(ha)", 650, Align::Right, "####0.00", "PARCELA AGRÍCOLA"},
    {"txtPAGCodPrd", "Cód.", 380, Align::Center, "", "PARCELA AGRÍCOLA"},
    {"txtPrdNombreCon", "Producto", 1340, Align::Left, "", "PARCELA AGRÍCOLA"},
    {"txtPAGCodVar", "Cód.", 380, Align::Center, "", "PARCELA AGRÍCOLA"},
    {"txtVarNombre", "Variedad", 1150, Align::Left, "", "PARCELA AGRÍCOLA"},
    {"txtPAGLinAyu", "Líneas\nde\nayuda", 480, Align::Center, "", "PARCELA AGRÍCOLA"},
    {"txtFPAGAMB1", "Agro-\namb. 1", 420, Align::Center, "", "PARCELA AGRÍCOLA"},
    {"txtFPAGAMB2", "Agro-\namb. 2", 420, Align::Center, "", "PARCELA AGRÍCOLA"},
    {"txtFPAGZMZD", "Zona desf.", 360, Align::Center, "", "PARCELA AGRÍCOLA"},
    {"txtPACCodPrv", "Prov.", 330, Align::Center, "", "RECINTO SIGPAC"},
    {"txtMunNombre", "Municipio", 1420, Align::Left, "", "RECINTO SIGPAC"},
    {"txtPACCodMun", "Mun.", 380, Align::Center, "", "RECINTO SIGPAC"},
    {"txtPACPoligo", "Pol.", 380, Align::Center, "###", "RECINTO SIGPAC"},
    {"txtPACParce", "Parc.", 520, Align::Center, "#####", "RECINTO SIGPAC"},
    {"txtPACRecint", "Rec.", 380, Align::Center, "###", "RECINTO SIGPAC"},
    {"txtPACSupSem", "Sup.\ndeclarada", 620, Align::Right, "####0.00", "RECINTO SIGPAC"},
    {"txtPCASupCat", "Sup.\nrecinto", 620, Align::Right, "####0.00", "RECINTO SIGPAC"},
    {"txtPAGSecReg", "S/R", 300, Align::Center, "", "DATOS DEL CULTIVO"},
    {"txtPAGPasCom", "Past.\ncom.", 330, Align::Center, "", "DATOS DEL CULTIVO"},
    {"txtPAGSEMILL", "Semi-\nlla", 370, Align::Center, "", "DATOS DEL CULTIVO"},
    {"txtPCAAleSig", "Aleg.\nSIG.", 330, Align::Center, "", "DATOS DEL CULTIVO"},
    {"txtPagAparce", "Apar-\ncería", 350, Align::Center, "", "DATOS DEL CULTIVO"},
    {"txtFPAGMETIMP", "Impl.\ncub.", 320, Align::Center, "", "DATOS DEL CULTIVO"},
    {"txtFPAGMETELI", "Elim.\ncub.", 330, Align::Center, "", "DATOS DEL CULTIVO"},
    {"txtFPAGANCHUR", "An-\nchura", 360, Align::Center, "###", "DATOS DEL CULTIVO"},
    {"txtPACSupSol", "Sup.\nsolicitada", 620, Align::Right, "####0.00", "PASTOS"},
    {"txtPACCapSigPac", "CAP\n(%)", 400, Align::Center, "", "PASTOS"},
    {"txtPACCauEva", "Coef.\nrev. (%)", 460, Align::Center, "", "PASTOS"},
    {"txtPACCapCal", "Coef.\ndecl.", 420, Align::Center, "", "PASTOS"},
};

// The number a text begins with, read with a point as the decimal separator; 0 when it begins with none.
double numeroInicialPac(const QString& texto)
{
    const QString t = texto.trimmed();
    int i = 0;
    // A sign may come first; alone it leaves no valid number and the result is 0.
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) ++i;
    while (i < t.size() && t[i].isDigit()) ++i;
    // Only a point carries on into decimals. Any other character ends the number, so "85.5 %"
    // reads as 85.5 and "85,5" as 85.
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        ++i;
        while (i < t.size() && t[i].isDigit()) ++i;
    }
    bool ok = false;
    const double v = t.left(i).toDouble(&ok);
    return ok ? v : 0;
}

}  // namespace

// Both texts are percentages, hence the division by 100: 85 and 90 give 85 x 90 / 100 = 76.5,
// still a percentage, rounded to two decimals. An empty text counts as 0 and makes the result 0.
QString rptPAC::CoeficienteDeclarado(const QString& cap, const QString& revision)
{
    return SpanishText::number(Funciones::Redondea(numeroInicialPac(cap) * numeroInicialPac(revision) / 100, 2));
}

rptPAC::rptPAC(cClaseDatosADO& datos) : FormularioParcelas(QStringLiteral("rptPAC"), datos, 1, kLineas)
{
    title = QStringLiteral("PAC");
    cabeceraParcelas(QStringLiteral("PAC"), QStringLiteral("RELACIÓN DE PARCELAS AGRÍCOLAS"), kColumnasPac, kTitulosPac,
                     kLineaParcelas, 0, 5.5);
    // Long names take two lines of their box, in the narrow face and smaller where two lines cannot hold them.
    for (const char* c : {"txtPrdNombreCon", "txtVarNombre", "txtMunNombre"})
        campoLinea(QLatin1String(c))->wrapped().shrinks(kLetraMinimaPac);
    // With no variety the product's name runs across the product and variety columns.
    const double x = izquierda(QStringLiteral("txtPrdNombreCon"));
    // Spans 1340 + 380 + 1150 = 2870 of column width, less a margin of 40 on either side. It lies
    // over the boxes of name, code and variety, so rellena must never fill both sets on one line.
    detail
        .addField(QStringLiteral("txtPrdNombreSin"), x + 40, 0,
                  izquierda(QStringLiteral("txtVarNombre")) + anchura(QStringLiteral("txtVarNombre")) - x - 80,
                  kLineaParcelas)
        .font(QStringLiteral("Arial"), 7)
        .aligned(Align::Left, VAlign::Middle)
        .wrapped();
    // The positions are the indexes rellena gives to suma: 0 parcel area, 1 declared area, 2
    // enclosure area, 3 requested area.
    pieParcelas({"txtPAGSupPA", "txtPACSupSem", "txtPCASupCat", "txtPACSupSol"}, QStringLiteral("#####0.00"));
}

Error rptPAC::rellena()
{
    if (primeraLinea()) {
        // Added on the first line only: a parcel of 10 ha spread over three enclosures counts 10,
        // not 30.
        suma(0, fila(QStringLiteral("FPAGSUPPA")));
        ponLinea(QStringLiteral("txtPAgNumPA"), fila(QStringLiteral("FPAGNUMPA")));
        ponLinea(QStringLiteral("txtPAGSupPA"), fila(QStringLiteral("FPAGSUPPA")));
        ponLinea(QStringLiteral("txtPAGCodPrd"), fila(QStringLiteral("FPAGCODPRD")));
        const QVariant variedad = fila(QStringLiteral("FPAGCODVAR"));
        // Three dots stand for no variety. The product's name then goes to the wide box and the
        // three boxes beneath it are emptied; the other branch does the reverse.
        if (variedad.toString() == QLatin1String("...")) {
            ponLinea(QStringLiteral("txtPrdNombreSin"), fila(QStringLiteral("FPRDNOMBRE")));
            vacia({"txtPrdNombreCon", "txtPAGCodVar", "txtVarNombre"});
        } else {
            ponLinea(QStringLiteral("txtPrdNombreCon"), fila(QStringLiteral("FPRDNOMBRE")));
            ponLinea(QStringLiteral("txtPrdNombreSin"), QVariant());
            ponLinea(QStringLiteral("txtPAGCodVar"), variedad);
            ponLinea(QStringLiteral("txtVarNombre"), fila(QStringLiteral("FVARNOMBRE")));
        }
        ponLinea(QStringLiteral("txtPAGLinAyu"), fila(QStringLiteral("FPAGLINAYU")));
        ponLinea(QStringLiteral("txtFPAGAMB1"), fila(QStringLiteral("FPAGAMB1")));
        ponLinea(QStringLiteral("txtFPAGAMB2"), fila(QStringLiteral("FPAGAMB2")));
        ponLinea(QStringLiteral("txtFPAGZMZD"), fila(QStringLiteral("FPAGZMZD")));
    } else {
        // Further enclosures of the same parcel leave its columns blank, the wide name box
        // included.
        vacia({"txtPAgNumPA", "txtPAGSupPA", "txtPAGCodPrd", "txtPrdNombreCon", "txtPrdNombreSin", "txtPAGCodVar",
               "txtVarNombre", "txtPAGLinAyu", "txtFPAGAMB1", "txtFPAGAMB2", "txtFPAGZMZD"});
    }

    // Outside the branch because each enclosure has its own declared area, and so does the recinto
    // total further down.
    suma(1, fila(QStringLiteral("FPACSUPSEM")));
    ponRecinto();
    // Polygon 0 prints "0", not an empty box.
    ReportControl* poligono = campoLinea(QStringLiteral("txtPACPoligo"));
    // Has to follow ponRecinto, since it looks at the text already in the box. The "###" format
    // shows no digit for zero; a missing polygon also ends up as "0".
    if (poligono->text.isEmpty()) poligono->text = QStringLiteral("0");
    ponLinea(QStringLiteral("txtPAGSecReg"), fila(QStringLiteral("FPAGSECREG")));
    // Any mark prints as "S" here, while the sharecropping box below shows the mark itself.
    ponLinea(QStringLiteral("txtPAGPasCom"),
             marca(fila(QStringLiteral("FPAGPASCOM"))).isEmpty() ? QString() : QStringLiteral("S"));
    ponLinea(QStringLiteral("txtPAGSEMILL"), fila(QStringLiteral("FPAGSEMILL")));
    ponLinea(QStringLiteral("txtPagAparce"), marca(fila(QStringLiteral("FPAGAPARCE"))));
    ponLinea(QStringLiteral("txtFPAGMETIMP"), fila(QStringLiteral("FPAGMETIMP")));
    ponLinea(QStringLiteral("txtFPAGMETELI"), fila(QStringLiteral("FPAGMETELI")));
    ponLinea(QStringLiteral("txtFPAGANCHUR"), fila(QStringLiteral("FPAGANCHUR")));
    suma(2, fila(QStringLiteral("FPCASUPCAT")));

    // Pastures (permanent, and of under five years): the requested area and the coefficients.
    const int producto = fila(QStringLiteral("FPAGCODPRD")).toString().trimmed().toInt();
    if (EsProductoPastos(producto)) {
        ponLinea(QStringLiteral("txtPACSupSol"), fila(QStringLiteral("FPACSUPSOL")));
        ReportControl* cap = campoLinea(QStringLiteral("txtPACCapSigPac"));
        ReportControl* revision = campoLinea(QStringLiteral("txtPACCauEva"));
        // Both boxes are filled before the coefficient is worked out, because it is calculated
        // from their texts and not from the row.
        cap->setValue(fila(QStringLiteral("FPCACAP")));
        revision->setValue(fila(QStringLiteral("FPCACOEAUT")));
        ponLinea(QStringLiteral("txtPACCapCal"), CoeficienteDeclarado(cap->text, revision->text));
        suma(3, fila(QStringLiteral("FPACSUPSOL")));
    } else {
        // Other products have no separate requested area, so the declared one stands in for it.
        ponLinea(QStringLiteral("txtPACSupSol"), fila(QStringLiteral("FPACSUPSEM")));
        vacia({"txtPACCapSigPac", "txtPACCauEva", "txtPACCapCal"});
        // Box and total use the same column in either branch. A pasture line with 5 declared and 3
        // requested plus a crop line of 2 gives 5 requested against 7 declared.
        suma(3, fila(QStringLiteral("FPACSUPSEM")));
    }
    ++posicion_;
    return {};
}

}  // namespace Impresion
