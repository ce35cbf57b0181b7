/*
 * Builds the checking list of an application, both as plain text lines and as a printed report.
 * LineasListadoGuardado turns stored rows into lines; LineasListadoSolicitud feeds it from the
 * database, and the report's inicio feeds it from its own query. The constructor draws head, line
 * and foot for the bank and non-bank variants, inicio loads what stays the same for the whole
 * print, and rellena then prints one entry of lineas_ at a time. The foot depends on
 * lineasDocumentos_, which inicio sets along with the lines, so inicio has to run before any page
 * is filled.
 */
#include "printing/forms/rptlistado.h"

#include "printing/paginacion.h"
#include "shell/db/cclasedatosado.h"
#include "shell/report/funciones_informes.h"
#include "shell/report/logo.h"
#include "shell/text/product.h"
#include "shell/text/spanish_text.h"
#include "shell/text/value_readers.h"

namespace Impresion {

namespace {

// Height of a printed line: a full page of 25 takes 25 x 230 = 5750. kAltoListado is the height of
// the text boxes in head and foot.
constexpr double kLineaListado = 230;
constexpr double kAltoListado = 260;

// The documents of the earlier-campaign box: mark and campaign fields, the header's mark and campaign columns, and
// the document's caption (the sugar contract's differs between the variants).
struct AnteriorListado {
    // Has to start with a three-letter prefix: mid(3) cuts it off to name the square and the
    // caption, so "txtAntCif" goes with "shpAntCif" and "lblAntCif".
    const char* marca;
    const char* campana;
    const char* columnaMarca;
    const char* columnaCampana;
    const char* texto;
};
// The order sets the place in the foot: the first three go down the left half, the next three down
// the right. A seventh entry would start at x = w, beyond the right edge, and the foot leaves
// height for three rows only.
const AnteriorListado kAnterioresListado[] = {
    {"txtAntCif", "txtAntCifCam", "FDECANTCIF", "FDECCAMFOT", "Fotocopia del CIF"},
    {"txtAntCer", "txtAntCerCam", "FDECANTCER", "FDECCAMCER", "Certificado entidad financiera"},
    {"txtAntObj", "txtAntObjCam", "FDECANTOBJ", "FDECCAMDOC", "Documentación acreditativa del objeto social"},
    {"txtAntAzu", "txtAntAzuCam", "FDECANTAZU", "FDECCAMCOP", nullptr},
    {"txtAntEst", "txtAntEstCam", "FDECANTEST", "FDECCAMEST", "Estatutos asociación"},
    {"txtAntDocJus", "txtAntDocJusCam", "FDECANTREP", "FDECCAMREP",
     "Documentación Justificativa de la representación legal"},
};

// For texts with accents: in UTF-8 an accented letter takes two bytes, which a Latin-1 reading
// would print as two characters. The control and column names are plain ASCII and go through
// QLatin1String instead.
QString textoListado(const char* t) { return QString::fromUtf8(t); }

}  // namespace

// Keeps the rows in the order they arrive and only converts their types; the wording and the order
// of the lines come from LineasListadoComprobacion.
QStringList LineasListadoGuardado(const ReportRows& documentos, const Solicitudes::Alegaciones& textos,
                                  const ReportRows& croquis, int* lineasDocumentos)
{
    QList<DocumentoListado> docs;
    for (int i = 0; i < documentos.size(); ++i)
        docs.append({Values::asFlag(documentos.value(i, QStringLiteral("FDLCMARCA"))),
                     Values::asText(documentos.value(i, QStringLiteral("FLCODOCUM")))});
    QList<CroquisListado> planos;
    for (int i = 0; i < croquis.size(); ++i)
        planos.append({Values::asText(croquis.value(i, QStringLiteral("FCLCMARCA"))),
                       int(Values::asInteger(croquis.value(i, QStringLiteral("FCLCNUMIMP")))),
                       int(Values::asInteger(croquis.value(i, QStringLiteral("FCLCNUMPA"))))});
    // Counts rows, not finished lines, so it stands for the document lines only while each
    // document prints on exactly one. rellenaPieFormulario relies on this.
    if (lineasDocumentos) *lineasDocumentos = int(docs.size());
    return LineasListadoComprobacion(docs, textos.pac, textos.ic, textos.amb, planos);
}

QStringList LineasListadoSolicitud(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error)
{
    // Has to come before the two queries: they are run by name without arguments and take the
    // application from the parameters written here.
    error = Solicitudes::ParametrosComprobacion(datos, cifNif, solicitud);
    if (error) return {};
    const RowList dlc = datos.EjecutaQuery(QStringLiteral("[Consulta Linea DLC]"), error);
    if (error) return {};
    const RowList clc = datos.EjecutaQuery(QStringLiteral("[Consulta Linea CLC]"), error);
    if (error) return {};
    Solicitudes::Alegaciones textos;
    // A failed read ends the call here, while inicio goes on with empty texts. An empty result
    // alone does not tell a failure, so callers have to look at error.
    if ((error = Solicitudes::LeeAlegaciones(datos, cifNif, solicitud, textos))) return {};
    return LineasListadoGuardado(ReportRows::fromList(dlc), textos, ReportRows::fromList(clc));
}

// banco decides the certificate lines in the head, some wordings and the name of the signature
// box; it is kept in banco_ because inicio and the page methods choose by it again.
rptListadoComprobacion::rptListadoComprobacion(const QString& nombre, cClaseDatosADO& datos, bool banco)
    : FormularioOficial(nombre, datos, Disposicion::Lineas, Orientation::Portrait, Partes{true, false, true, true}),
      banco_(banco)
{
    title = QStringLiteral("Listado de Comprobación");
    // rellenaPieFormulario multiplies the page number by the same constant, so the two must stay
    // equal.
    linesPerPage = kLineas;
    // The listing's page, so that the layout takes its width.
    Funciones::FormatoInforme(*this, banco_);
    setFont(ReportFont{QStringLiteral("Arial"), 9});
    // Read after FormatoInforme has set the page, since nearly all positions below are worked out
    // from this width.
    const double w = ancho();
    // Labels made by texto and values made by valor share one height and bottom alignment, so the
    // pieces of a sentence sit on one baseline.
    const auto texto = [](ReportSection& s, const QString& n, double x, double y, double ancho,
                          const QString& t) -> ReportControl& {
        return s.addLabel(n, x, y, ancho, kAltoListado, t).aligned(Align::Left, VAlign::Bottom);
    };
    const auto valor = [](ReportSection& s, const QString& n, double x, double y, double ancho) -> ReportControl& {
        return s.addField(n, x, y, ancho, kAltoListado).bold().aligned(Align::Left, VAlign::Bottom);
    };

    ReportSection& h = pageHeader;
    h.addImage(QStringLiteral("imgLogoVelmar"), 0, 90, 1600, 855, Logo::picture());
    // Left empty here; inicio writes the edition into it.
    h.addLabel(QStringLiteral("lblTitulo1"), 1800, 90, w - 1800, 360, {}).font(QStringLiteral("Arial"), 14, true);
    h.addLabel(QStringLiteral("lblTitulo2"), 1800, 500, w - 1800, 330, textoListado("Listado de Comprobación"))
        .font(QStringLiteral("Arial"), 12, true);
    // From here y runs down the head, and each block adds its own height plus a gap, so a block
    // added or left out moves all that follows.
    double y = 1150;
    texto(h, QStringLiteral("lblD"), 0, y, 300, QStringLiteral("D. "));
    valor(h, QStringLiteral("txtentrespon"), 300, y, 4200);
    texto(h, QStringLiteral("lblConNif"), 4500, y, 1000, QStringLiteral(", con NIF"));
    valor(h, QStringLiteral("txtentnifres"), 5500, y, 1300);
    texto(h, QStringLiteral("lblResponsable"), 6800, y, w - 6800,
          QStringLiteral("responsable de la Entidad Colaboradora"));
    y += kAltoListado + 30;
    valor(h, QStringLiteral("txtentnombre"), 0, y, 6000);
    texto(h, QStringLiteral("lblCodigo"), 6000, y, 1400, textoListado("(nº de código"));
    valor(h, QStringLiteral("txtentcodigo"), 7400, y, 1500);
    texto(h, QStringLiteral("lblCodigoFin"), 8900, y, 200, QStringLiteral(")"));
    y += kAltoListado + 30;
    // The two bank lines add 2 x 290 = 580 to the head: its final height is 3790 for a bank and
    // 3210 otherwise.
    if (banco_) {
        h.addLabel(QStringLiteral("lblCertificaBanco"), 0, y, w, kAltoListado,
                   textoListado("certifica que la codificación bancaria incluida en el impreso DG se corresponde "
                                "fielmente a la cuenta que"))
            .aligned(Align::Left, VAlign::Bottom);
        y += kAltoListado + 30;
        valor(h, QStringLiteral("txtsolnombre"), 0, y, 5600);
        texto(h, QStringLiteral("lblConCif"), 5600, y, 1200, QStringLiteral("con CIF/NIF"));
        valor(h, QStringLiteral("txtsolcifnif"), 6800, y, 1400);
        texto(h, QStringLiteral("lblMantiene"), 8200, y, w - 8200, QStringLiteral("mantiene en esta entidad."));
        y += kAltoListado + 30;
    }
    const QString tachaduras = textoListado(
        "certifica que no existen tachaduras ni enmiendas en la solicitud y que los impresos han sido debidamente "
        "cumplimentados por el declarante.");
    h.addLabel(QStringLiteral("lblTachaduras"), 0, y, w, 2 * kAltoListado,
               banco_ ? QStringLiteral("De igual modo ") + tachaduras : tachaduras)
        .aligned(Align::Left, VAlign::Top)
        .wrapped();
    y += 2 * kAltoListado + 60;
    // The label is given three lines of height and wraps inside them; a longer text needs a larger
    // multiple both here and in the step of y below.
    h.addLabel(QStringLiteral("lblExplicacion"), 0, y, w, 3 * kAltoListado,
               textoListado("Los documentos marcados con una cruz forman parte de la declaración; los no marcados "
                            "deberán presentarse para percibir la ayuda, y los marcados con un asterisco se "
                            "remitirán con prontitud a la delegación provincial."))
        .font(QStringLiteral("Arial"), 8)
        .aligned(Align::Left, VAlign::Top)
        .wrapped();
    y += 3 * kAltoListado + 40;
    h.addLine(QStringLiteral("linCabecera"), 0, y, w, y);
    h.height = y + 80;

    // The line: the fixed-pitch text, its plan columns laid out by character count.
    detail.addField(QStringLiteral("txtTexto"), 0, 0, w, kLineaListado)
        .font(QStringLiteral("Courier New"), 8)
        .aligned(Align::Left, VAlign::Middle);
    // Equal to the height of the field, so consecutive lines follow without a gap.
    detail.height = kLineaListado;

    ReportSection& f = pageFooter;
    f.addLine(QStringLiteral("linPie"), 0, 40, w, 40);
    y = 120;
    f.addLabel(QStringLiteral("lblAnterior"), 0, y, 7000, kAltoListado,
               textoListado("Presentó en la campaña anterior los siguientes documentos:"))
        .bold()
        .aligned(Align::Left, VAlign::Middle);
    const double mitad = w / 2;
    y += kAltoListado;
    // One heading over each column of campaign boxes, at the same offset of mitad - 1200 as the
    // boxes below; the two have to move together.
    for (int c = 0; c < 2; ++c)
        f.addLabel(QStringLiteral("lblAntCampana%1").arg(c + 1), c * mitad + mitad - 1200, y, 1100, kAltoListado,
                   textoListado("Campaña:"))
            .font(QStringLiteral("Arial"), 8, true)
            .aligned(Align::Center, VAlign::Middle);
    y += kAltoListado + 40;
    for (size_t i = 0; i < std::size(kAnterioresListado); ++i) {
        const AnteriorListado& a = kAnterioresListado[i];
        // Whole-number division picks the half and the remainder picks the row: entry 4, the
        // association's statutes, gets 4 / 3 = 1 and 4 % 3 = 1, the right half's second row.
        const double x = (i / 3) * mitad;
        const double ya = y + (i % 3) * (kAltoListado + 60);
        const QString marca = QLatin1String(a.marca);
        // The page format leaves the squares at their place.
        f.addShape(QStringLiteral("shp") + marca.mid(3), x, ya, 240, 240).framed(10).tag = QStringLiteral("False");
        f.addField(marca, x, ya, 240, 240)
            .font(QStringLiteral("Arial"), 8, true)
            .aligned(Align::Center, VAlign::Middle);
        // Only the sugar contract has no text in the table; its caption follows the variant.
        const QString caption =
            a.texto ? textoListado(a.texto)
                    : textoListado(banco_ ? "Copia de contrato con la industria azucarera"
                                          : "Copia del contrato de suministro con la industria azucarera");
        // Starts 320 in, past the square, and ends at x + mitad - 1380, which leaves 180 before
        // the campaign box.
        f.addLabel(QStringLiteral("lbl") + marca.mid(3), x + 320, ya, mitad - 1700, kAltoListado, caption)
            .font(QStringLiteral("Arial"), 7)
            .aligned(Align::Left, VAlign::Middle);
        // A campaign never stored (0) prints empty.
        f.addField(QLatin1String(a.campana), x + mitad - 1200, ya, 1100, kAltoListado)
            .font(QStringLiteral("Arial"), 8)
            .aligned(Align::Center, VAlign::Middle)
            .formatted(QStringLiteral("####"))
            .framed(8);
    }
    // Steps over three rows of 320 whatever the table's length.
    y += 3 * (kAltoListado + 60) + 100;
    // The date line.
    double x = (w - 7000) / 2;
    texto(f, QStringLiteral("lblEn"), x, y, 350, QStringLiteral("En"));
    valor(f, QStringLiteral("txtDecPieMun"), x + 350, y, 3000);
    texto(f, QStringLiteral("lblA"), x + 3350, y, 350, QStringLiteral(", a"));
    valor(f, QStringLiteral("txtDecPieDia"), x + 3700, y, 400).aligned(Align::Center, VAlign::Bottom);
    texto(f, QStringLiteral("lblDe"), x + 4100, y, 300, QStringLiteral("de"));
    valor(f, QStringLiteral("txtDecPieMes"), x + 4400, y, 1500).aligned(Align::Center, VAlign::Bottom);
    // Empty until rellenaPieFormulario writes the year.
    texto(f, QStringLiteral("lblCampana"), x + 5900, y, 1100, {});
    y += kAltoListado + 150;
    // The signatures.
    f.addLabel(QStringLiteral("lblPorEntidad"), 0, y, mitad, kAltoListado,
               QStringLiteral("Por la Entidad Colaboradora"))
        .aligned(Align::Center, VAlign::Middle);
    f.addLabel(QStringLiteral("lblPorAgricultor"), mitad, y, mitad, kAltoListado,
               QStringLiteral("Por el Agricultor/Ganadero"))
        .aligned(Align::Center, VAlign::Middle);
    // The gap leaves room to sign by hand above the names.
    y += 900;
    texto(f, QStringLiteral("lblFdo1"), 300, y, 500, QStringLiteral("Fdo:"));
    valor(f, QStringLiteral("txtFirmado"), 800, y, mitad - 1000);
    texto(f, QStringLiteral("lblFdo2"), mitad + 300, y, 500, QStringLiteral("Fdo:"));
    // In the bank variant the head already has a txtsolnombre, so the signature needs a name of
    // its own; rellenaPieFormulario makes the same choice.
    valor(f, banco_ ? QStringLiteral("txtfirmasol") : QStringLiteral("txtsolnombre"), mitad + 800, y, mitad - 800);
    y += kAltoListado + 150;
    // Control code, page number and the draft label.
    f.addLabel(QStringLiteral("lblDecDC"), 0, y, 1700, kAlto, textoListado("Código de control"))
        .bold()
        .aligned(Align::Left, VAlign::Middle);
    campo(f, QStringLiteral("txtDecDC"), 1700, y, 2200)
        .font(QStringLiteral("Courier New"), 11, true)
        .aligned(Align::Center, VAlign::Middle);
    // The four pieces of the page count are placed from here rightwards: 700 + 500 + 300 + 500 =
    // 2000, which ends 200 short of the right edge.
    x = w - 2200;
    f.addLabel(QStringLiteral("lblImpreso"), x, y, 700, kAlto, QStringLiteral("Impreso"))
        .bold()
        .aligned(Align::Right, VAlign::Middle);
    f.addField(QStringLiteral("txtPageNum"), x + 700, y, 500, kAlto).bold().aligned(Align::Center, VAlign::Middle);
    f.addLabel(QStringLiteral("lblDeTotal"), x + 1200, y, 300, kAlto, QStringLiteral("de"))
        .bold()
        .aligned(Align::Center, VAlign::Middle);
    f.addField(QStringLiteral("txtPageCount"), x + 1500, y, 500, kAlto).bold().aligned(Align::Center, VAlign::Middle);
    y += kAlto + 100;
    f.addLabel(QStringLiteral("lblBorrador"), 0, y, w, 320, QStringLiteral("BORRADOR"))
        .font(QStringLiteral("Arial"), 12, true)
        .aligned(Align::Center, VAlign::Middle);
    f.height = y + 380;
}

void rptListadoComprobacion::inicio()
{
    // Applied again at the start of the print, before the line's font is put back below; the other
    // order would let the page format have the last word.
    Funciones::FormatoInforme(*this, banco_);
    control(QStringLiteral("lblTitulo1"))->text = Product::edition(Product::kCampana);
    // The line keeps its fixed pitch whatever the page format sets.
    campoLinea(QStringLiteral("txtTexto"))->font(QStringLiteral("Courier New"), 8);

    // Leaves out the entity with code '0'; of the rows that remain only the first is used.
    entidad_ = ReportRows::fromQuery(
        datos(),
        QStringLiteral("SELECT FENTRESPON, FENTNIFRES, FENTNOMBRE, FENTCODIGO FROM M00ENT WHERE FENTCODIGO <> '0'"));
    // The values fill the question marks by position: tax number first, then application number.
    const ReportRows de2 = ReportRows::fromQuery(
        datos(), QStringLiteral("SELECT FDE2SOLIND FROM D00DE2 WHERE FDE2CIFNIF = ? AND FDE2CODSOL = ?"),
        {LetCifNif, solicitud()});
    individual_ = Values::asFlag(de2.value(0, 0));
    const ReportRows clc = ReportRows::fromNamedQuery(datos(), QStringLiteral("[Consulta Linea CLC]"));
    // Kept as a member, unlike clc, because the foot reads the earlier-campaign marks and years
    // from its first row on each page it prints.
    dg_ = ReportRows::fromNamedQuery(datos(), QStringLiteral("[Consulta Linea DG]"));
    Solicitudes::Alegaciones textos;
    // A text that cannot be read prints no lines, as a missing one.
    if (Solicitudes::LeeAlegaciones(datos(), LetCifNif, solicitud(), textos)) textos = {};
    // The report's own rows serve only as material for the lines: quedanFilas compares posicion_
    // with lineas_, so texts and plans print even after the last document row.
    lineas_ = LineasListadoGuardado(filas(), textos, clc, &lineasDocumentos_);
    // Set once, as the signatory is the same on all pages.
    control(QStringLiteral("txtFirmado"))->setValue(entidad_.value(0, QStringLiteral("FENTRESPON")));
}

void rptListadoComprobacion::rellenaCabeceraFormulario()
{
    // Undoes the hiding by rellenaPieFormulario on an earlier page; without it the foot would stay
    // hidden to the end.
    pageFooter.visible = true;
    pon(QStringLiteral("txtentrespon"), entidad_.value(0, QStringLiteral("FENTRESPON")));
    pon(QStringLiteral("txtentnifres"), entidad_.value(0, QStringLiteral("FENTNIFRES")));
    pon(QStringLiteral("txtentnombre"), entidad_.value(0, QStringLiteral("FENTNOMBRE")));
    QString codigo = Values::asText(entidad_.value(0, QStringLiteral("FENTCODIGO")));
    // An application filed individually is known by the entity code with "4" first.
    if (individual_ && !codigo.isEmpty()) codigo.replace(0, 1, QLatin1Char('4'));
    pon(QStringLiteral("txtentcodigo"), codigo);
    if (banco_) {
        pon(QStringLiteral("txtsolnombre"), QLatin1Char(' ') + LetNombreSolicitante);
        pon(QStringLiteral("txtsolcifnif"), QLatin1Char(' ') + LetCifNif);
    }
}

Error rptListadoComprobacion::rellena()
{
    // Past the end value() gives an empty string, which prints the blank lines that fill up the
    // last page.
    ponLinea(QStringLiteral("txtTexto"), lineas_.value(posicion_));
    ++posicion_;
    return {};
}

void rptListadoComprobacion::rellenaPieFormulario()
{
    // A page closed while document lines are still to come carries no foot.
    if (lineasDocumentos_ > pageNumber() * kLineas) {
        pageFooter.visible = false;
        return;
    }
    // One marked document is enough to show the whole box with all six entries; with none marked
    // the box disappears, headings included.
    bool alguna = false;
    for (const AnteriorListado& a : kAnterioresListado)
        alguna = alguna || Values::asFlag(dg_.value(0, QLatin1String(a.columnaMarca)));
    for (const AnteriorListado& a : kAnterioresListado) {
        // Not called marca, as in the constructor, because that name would hide the marca()
        // function used below.
        const QString casilla = QLatin1String(a.marca);
        // The same four names the constructor gave to mark, square, caption and campaign;
        // control() finds them by these strings, so both places have to build them alike.
        for (const QString& c : {casilla, QStringLiteral("shp") + casilla.mid(3),
                                 QStringLiteral("lbl") + casilla.mid(3), QString::fromLatin1(a.campana)})
            control(c)->visible = alguna;
        pon(casilla, alguna ? marca(dg_.value(0, QLatin1String(a.columnaMarca))) : QString());
        pon(QLatin1String(a.campana), alguna ? dg_.value(0, QLatin1String(a.columnaCampana)) : QVariant());
    }
    // The headings belong to no single entry, so the loop above does not reach them.
    for (const char* c : {"lblAnterior", "lblAntCampana1", "lblAntCampana2"})
        control(QLatin1String(c))->visible = alguna;
    pon(banco_ ? QStringLiteral("txtfirmasol") : QStringLiteral("txtsolnombre"), LetNombreSolicitante);
    pon(QStringLiteral("txtPageNum"), SpanishText::formatValue(pageNumber(), QStringLiteral("##")));
    pon(QStringLiteral("txtPageCount"), SpanishText::formatValue(totalPaginas(), QStringLiteral("##")));
    // The year prints plainly.
    pon(QStringLiteral("lblCampana"),
        (banco_ ? QStringLiteral(" de ") : QStringLiteral("de ")) + QString::number(hoy().year()));
}

// The two variants differ only in their name and in the banco flag; layout and filling are shared.
rptLCBanco::rptLCBanco(cClaseDatosADO& datos) : rptListadoComprobacion(QStringLiteral("rptLCBanco"), datos, true) {}

rptLCNoBanco::rptLCNoBanco(cClaseDatosADO& datos) : rptListadoComprobacion(QStringLiteral("rptLCNoBanco"), datos, false)
{
}

}  // namespace Impresion
