/*
 * Lays out and fills the two printed lists of afforested parcels, the second built as an extension
 * of the first. A column table and the shared constructor set up the headings, the line and the
 * totals; rellena then fills one line from the current row, adds its areas to the totals and moves
 * posicion_ on. rptFOR1257 places its type and species boxes first and leaves the rest to the
 * rellena it inherits. The box names tie the tables to rellena, so a name changed in one must
 * change in the other.
 */
#include "printing/forms/rptfor.h"

#include "shell/text/funciones_texto.h"

namespace Impresion {

namespace {

// Height of the column headings, handed to cabeceraParcelas together with kLineaFor, the height of
// a line; both forms share the pair.
constexpr double kTitulosFor = 800;
constexpr double kLineaFor = 440;

// The widths add up to 15240, as do those of kColumnasFor1257, so room given to one column has to
// come from another to keep both tables equally wide.
const FormularioOficial::Columna kColumnasFor2080[] = {
    {"txtPAgNumPA", "Nº parcela agrícola", 650, Align::Center, "###", ""},
    {"txtSupTotFOR", "Superficie total forestada (ha)", 1150, Align::Right, "####0.00", ""},
    {"txtExpteFor", "Nº de expediente de forestación", 2300, Align::Left, "", ""},
    {"txtCodPrv", "Prov.", 450, Align::Center, "", "RECINTO SIGPAC"},
    {"txtMunNombre", "Municipio", 2900, Align::Left, "", "RECINTO SIGPAC"},
    {"txtPacCodMun", "Mun.", 500, Align::Center, "", "RECINTO SIGPAC"},
    {"txtPACPoligo", "Pol.", 550, Align::Center, "###", "RECINTO SIGPAC"},
    {"txtPACParce", "Parc.", 700, Align::Center, "#####", "RECINTO SIGPAC"},
    {"txtPACRecint", "Rec.", 550, Align::Center, "###", "RECINTO SIGPAC"},
    {"txtPACSupCat", "Sup. del recinto (ha)", 1150, Align::Right, "####0.00", "RECINTO SIGPAC"},
    {"txtSupRecFOR", "Sup. forestada\nen el recinto (ha)", 1150, Align::Right, "####0.00", "RECINTO SIGPAC"},
    {"txtPagosFOR", "Pagos solicitados", 1790, Align::Center, "", ""},
    {"txtTitularidad", "Titularidad", 1400, Align::Center, "", ""},
};

// The type and species columns take 500 + 500 + 1640 = 2640, exactly what the other columns give
// up against kColumnasFor2080, 600 of it from the municipality.
const FormularioOficial::Columna kColumnasFor1257[] = {
    {"txtPAgNumPA", "Nº parcela agrícola", 650, Align::Center, "###", ""},
    {"txtSupTotFOR", "Superficie total forestada (ha)", 1100, Align::Right, "####0.00", ""},
    {"txtExpteFor", "Nº de expediente de forestación", 1800, Align::Left, "", ""},
    {"txtCodPrv", "Prov.", 450, Align::Center, "", "RECINTO SIGPAC"},
    {"txtMunNombre", "Municipio", 2300, Align::Left, "", "RECINTO SIGPAC"},
    {"txtPacCodMun", "Mun.", 500, Align::Center, "", "RECINTO SIGPAC"},
    {"txtPACPoligo", "Pol.", 550, Align::Center, "###", "RECINTO SIGPAC"},
    {"txtPACParce", "Parc.", 700, Align::Center, "#####", "RECINTO SIGPAC"},
    {"txtPACRecint", "Rec.", 550, Align::Center, "###", "RECINTO SIGPAC"},
    {"txtPACSupCat", "Sup. del recinto (ha)", 1100, Align::Right, "####0.00", "RECINTO SIGPAC"},
    {"txtSupRecFOR", "Sup. forestada en el recinto (ha)", 1100, Align::Right, "####0.00", "RECINTO SIGPAC"},
    {"txtCodTipoFor", "Cód.", 500, Align::Center, "###", "TIPO"},
    {"txtTipoFor", "Tipo", 500, Align::Center, "", "TIPO"},
    {"txtCodEspecieFor", "Especies forestales", 1640, Align::Left, "", ""},
    {"txtPagosFOR", "Pagos solicitados", 1000, Align::Center, "", ""},
    {"txtTitularidad", "Titularidad", 800, Align::Center, "", ""},
};

}  // namespace

rptFOR2080::rptFOR2080(cClaseDatosADO& datos)
    : rptFOR2080(QStringLiteral("rptFOR2080"), datos, 4, QStringLiteral("FOR-2080"),
                 QStringLiteral("RELACIÓN DE PARCELAS DE FORESTACIONES DEL RÉGIMEN DE 1992"), kColumnasFor2080)
{
}

// Both forms pass through here with the same kLineas, so changing that constant moves FOR-1257 as
// well.
rptFOR2080::rptFOR2080(const QString& nombre, cClaseDatosADO& datos, int impreso, const QString& codigo,
                       const QString& titulo, std::span<const Columna> columnas)
    : FormularioParcelas(nombre, datos, impreso, kLineas)
{
    title = codigo;
    cabeceraParcelas(codigo, titulo, columnas, kTitulosFor, kLineaFor);
    // The order counts: rellena adds to these totals by position, 0 for the enclosure's area and 1
    // for the afforested area.
    pieParcelas({"txtPACSupCat", "txtSupRecFOR"}, QStringLiteral("###,##0.00"));
}

Error rptFOR2080::rellena()
{
    ponLinea(QStringLiteral("txtPAgNumPA"), fila(QStringLiteral("FPAGNUMPA")));
    // The parcel's area is repeated on each of its enclosures' lines, so it has no total: a parcel
    // with three enclosures would count three times.
    ponLinea(QStringLiteral("txtSupTotFOR"), fila(QStringLiteral("FPAGSUPPA")));
    ponLinea(QStringLiteral("txtExpteFor"), fila(QStringLiteral("FPAGFORNEX")));
    // The municipality, polygon, parcel and enclosure boxes have no ponLinea of their own here and
    // are left to this call.
    ponRecinto();
    ponLinea(QStringLiteral("txtCodPrv"), fila(QStringLiteral("FPACCODPRV")));
    ponLinea(QStringLiteral("txtPACSupCat"), fila(QStringLiteral("FPCASUPCAT")));
    ponLinea(QStringLiteral("txtSupRecFOR"), fila(QStringLiteral("FPACSUPSEM")));
    ponLinea(QStringLiteral("txtPagosFOR"), fila(QStringLiteral("FPAGLINAYU")));
    ponLinea(QStringLiteral("txtTitularidad"), fila(QStringLiteral("FPAGFORTEX")));
    suma(0, fila(QStringLiteral("FPCASUPCAT")));
    suma(1, fila(QStringLiteral("FPACSUPSEM")));
    ++posicion_;
    return {};
}

rptFOR1257::rptFOR1257(cClaseDatosADO& datos)
    : rptFOR2080(QStringLiteral("rptFOR1257"), datos, 5, QStringLiteral("FOR-1257"),
                 QStringLiteral("RELACIÓN DE PARCELAS DE FORESTACIONES DE LOS REGÍMENES DE 1999 Y 2005"),
                 kColumnasFor1257)
{
}

// Goes through text, so " 300 " still gives "R"; a null, empty or non-numeric code gives an empty
// string.
QString rptFOR1257::LetrasTipo(const QVariant& codigo)
{
    bool ok = false;
    const int c = codigo.toString().trimmed().toInt(&ok);
    if (!ok) return {};
    switch (c) {
    case 100: return QStringLiteral("F");
    case 200: return QStringLiteral("FF");
    case 300: return QStringLiteral("R");
    case 400: return QStringLiteral("RR");
    case 500: return QStringLiteral("RF");
    case 600: return QStringLiteral("AE");
    case 700: return QStringLiteral("CR");
    default: return {};
    }
}

QString rptFOR1257::Especies(const QString& lista)
{
    QStringList codigos;
    // An empty split returns at once. Otherwise "12,34" becomes "12, 34", which leaves the narrow
    // box a blank to break at.
    if (Funciones::SepararCadena(lista, QStringLiteral(","), 1, codigos) == 0) return {};
    return codigos.join(QStringLiteral(", ")).trimmed();
}

Error rptFOR1257::rellena()
{
    const QVariant tipo = fila(QStringLiteral("FPAGCODVAR"));
    ponLinea(QStringLiteral("txtCodTipoFor"), tipo);
    ponLinea(QStringLiteral("txtTipoFor"), LetrasTipo(tipo));
    ponLinea(QStringLiteral("txtCodEspecieFor"), Especies(fila(QStringLiteral("FPAGFORCES")).toString()));
    // Comes last because it advances posicion_, and the boxes above belong to the row before that
    // step.
    return rptFOR2080::rellena();
}

}  // namespace Impresion
