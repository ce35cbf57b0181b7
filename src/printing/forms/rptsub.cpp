/*
 * Prints two applications to take over a previous holder's commitments, paged in different ways.
 * rptSUB is a block form: inicioBloques loads three lists for all holders, filtra cuts them down
 * to one holder, the block types print them, and hojaCompleta moves on to the next holder when
 * they run out. rptSUBFOR prints lines: inicio plans every sheet beforehand in hojas_, and head,
 * foot and rellena look up their sheet in that plan. In both, tables of control, column and
 * caption drive the layout as well as the filling.
 */
#include "printing/forms/rptsub.h"

#include "shell/db/cclasedatosado.h"
#include "shell/db/rowlist.h"
#include "shell/text/funciones_texto.h"
#include "shell/text/spanish_text.h"

namespace Impresion {

namespace {

// Shared by the lines of all three block types of rptSUB.
constexpr double kLineaSub = 300;

// Used twice, for the headings in the page header and for the fields of the parcel block. The area
// column has no format because SuperficieSubrogada already delivers finished text.
const FormularioOficial::Columna kColumnasSub[] = {
    {"txtImpreso", "IMPRESO", 800, Align::Center, "", ""},
    {"txtPAgNumPA", "NUM ORDEN PARCELA", 900, Align::Center, "", ""},
    {"txtPACCODPRV", "PROV", 550, Align::Center, "", "REFERENCIAS SIGPAC"},
    {"txtPACCODMUN", "MUN", 600, Align::Center, "", "REFERENCIAS SIGPAC"},
    {"txtPACPOLIGO", "POL", 650, Align::Center, "###", "REFERENCIAS SIGPAC"},
    {"txtPACPARCE", "PAR", 850, Align::Center, "#####", "REFERENCIAS SIGPAC"},
    {"txtPACRECINT", "REC", 550, Align::Center, "###", "REFERENCIAS SIGPAC"},
    {"txtPAGSupSub", "SUPERFICIE SOLICITADA EN SUBROGACIÓN", 1900, Align::Right, "", ""},
    {"txtPAGAmb1", "CÓDIGO MEDIDA/SUBMEDIDA SOLICITADA", 2270, Align::Center, "", ""},
    {"txtPAGAmb2", "CÓDIGO MEDIDA/SUBMEDIDA SOLICITADA", 2270, Align::Center, "", ""},
};

// The UGM column and the name column of the breed and species lines.
const FormularioOficial::Columna kColumnasRazasSub[] = {
    {"txtRAZUGMSub", "UGM SUBROGADAS", 2000, Align::Right, "#####0.00", ""},
    {"txtRAZNomRaz", "ESPECIE - RAZA SUBROGADA", 7000, Align::Left, "", ""},
};
// Keeps the widths of the breed table, 2000 and 7000, so that the columns of the two livestock
// blocks stand under each other.
const FormularioOficial::Columna kColumnasEspeciesSub[] = {
    {"txtESPUGMSub", "UGM SUBROGADAS", 2000, Align::Right, "#####0.00", ""},
    {"txtESPNomEsp", "ESPECIE SUBROGADA (1)", 7000, Align::Left, "", ""},
};

// One tick box: the control to create, the column that decides its mark and the caption beside it.
// The caption holds accented letters and so is read as UTF-8, while the two names are plain ASCII.
struct MarcaSub {
    const char* control;
    const char* columna;
    const char* texto;
};
// The order sets the place, three to a row. The last entry has to stay sixth, since the free text
// field is put beside it by fixed coordinates.
const MarcaSub kMotivosSub[] = {
    {"txtTSUCesSub", "FTSUCESSUB", "Cesión"},
    {"txtTSUCveSub", "FTSUCVESUB", "Compra-Venta"},
    {"txtTSUFalSub", "FTSUFALSUB", "Fallecimiento"},
    {"txtTSUArrSub", "FTSUARRSUB", "Arrendamiento"},
    {"txtAutSub", "FTSUAUTSUB", "Autorización del titular anterior"},
    {"txtTSUOtrSub", "FTSUOTRSUB", "Otros:"},
};
// Eight entries, two to a row, fill the four rows that the constructor leaves for them.
const MarcaSub kDocumentosSub[] = {
    {"txtTSUFotEsc", "FTSUFOTESC", "Fot. Escritura cesión o c/v"},
    {"txtTSUFotArr", "FTSUFOTARR", "Fot. contrato de arrendamiento"},
    {"txtTSUCerDef", "FTSUCERDEF", "Certificado de defunción"},
    {"txtTSUTesDec", "FTSUTESDEC", "Testamento o dec. de herederos"},
    {"txtTSUActCon", "FTSUACTCON", "Acta const. sociedad o C.B."},
    {"txtTSUEstRmc", "FTSUESTRMC", "Est. ins. Registro Mercantil"},
    {"txtTSURelSoc", "FTSURELSOC", "Relación de los socios"},
    {"txtTSUDniAct", "FTSUDNIACT", "DNI titular actual comp."},
};

// The rows of a list whose column holds that CIF/NIF, compared whole.
ReportRows delTitularSub(const ReportRows& filas, const QString& columna, const QString& nif)
{
    std::vector<QVariantList> quedan;
    const int c = filas.column(columna);
    for (int i = 0; i < filas.size(); ++i) {
        // Without the test for an empty nif, rows with no holder would match a holder with no
        // number. Only the row's value is trimmed here; the caller trims its own.
        if (nif.isEmpty() || filas.value(i, c).toString().trimmed() != nif) continue;
        QVariantList fila;
        for (int k = 0; k < filas.columns().size(); ++k) fila << filas.value(i, k);
        quedan.push_back(std::move(fila));
    }
    // The column names go along even when no row is left, so lookups by name still work on an
    // empty list.
    return ReportRows(filas.columns(), std::move(quedan));
}

}  // namespace

QString rptSUB::SuperficieSubrogada(const QVariant& superficie)
{
    if (superficie.isNull() || superficie.toDouble() == 0) return QString();
    return SpanishText::formatValue(superficie, QStringLiteral("####0.00"));
}

// Builds head and foot first, then registers the parcel, breed and species blocks. The types keep
// pointers to this object's lists and some of their functions capture this, so the form has to
// stay at one address while they are in use.
rptSUB::rptSUB(cClaseDatosADO& datos) : FormularioBloques(QStringLiteral("rptSUB"), datos)
{
    title = QStringLiteral("SUB");
    const double w = ancho() - 2 * kMargen;

    ReportSection& h = pageHeader;
    double y =
        cabecera(h, 0, QStringLiteral("SUB"),
                 QStringLiteral("SOLICITUD DE SUBROGACIÓN DE COMPROMISOS DEL RÉGIMEN DE AYUDAS AGROAMBIENTALES"));
    y = filaControl(h, y);
    y = bloqueSolicitante(h, y);
    etiqueta(h, QStringLiteral("lblSolicita"), kMargen, y, w, 260, QStringLiteral("SOLICITA:"), 9, true);
    y += 300;
    etiqueta(h, QStringLiteral("lblSolicitaTexto"), kMargen, y, w, 260,
             QStringLiteral("La subrogación en los compromisos agroambientales que se relacionan, de forma:"), 8);
    y += 300;
    casilla(h, QStringLiteral("txtSubTot"), kMargen + 200, y);
    etiqueta(h, QStringLiteral("lblSubTot"), kMargen + 550, y, 1200, kAlto, QStringLiteral("Total"), 8);
    casilla(h, QStringLiteral("txtSubPar"), kMargen + 2000, y);
    etiqueta(h, QStringLiteral("lblSubPar"), kMargen + 2350, y, 1200, kAlto, QStringLiteral("Parcial"), 8);
    y += kAlto + 120;
    // The parcel headings stand in the page header and their fields in the block, so both need the
    // same left edge and the same column table to line up.
    titulosColumnas(h, kMargen, y, 620, kColumnasSub);
    h.height = y + 620;

    ReportSection& f = pageFooter;
    y = 100;
    y = banda(f, QStringLiteral("lblTitularAnterior"), y, QStringLiteral("DATOS DEL TITULAR ANTERIOR"));
    y = bloquePersona(f, y, {"txtTSUNomSub", "txtTSUCifSub", "txtTSUDniSub", "txtTSUNifSub"}, 7000);
    rotulo(f, QStringLiteral("lblEXPCODEXP"), kMargen, y, 3500, QStringLiteral("Código de explotación"));
    // The 2 given here is matched by the 2 with which rellenaPieFormulario spaces out the code;
    // the two have to change together.
    cajas(f, QStringLiteral("txtEXPCODEXP"), kMargen, y + kRotulo, 14, 2);
    rotulo(f, QStringLiteral("lblDGNColSub"), kMargen + 3900, y, 1800, QStringLiteral("Colmenas subrogadas"));
    campo(f, QStringLiteral("txtDGNColSub"), kMargen + 3900, y + kRotulo, 1500).aligned(Align::Right, VAlign::Middle);
    rotulo(f, QStringLiteral("lblDGNMedida"), kMargen + 5800, y, 1800, QStringLiteral("Medida"));
    campo(f, QStringLiteral("txtDGNMedida"), kMargen + 5800, y + kRotulo, 1200).aligned(Align::Center, VAlign::Middle);
    y += kFila;
    etiqueta(f, QStringLiteral("lblMotivo"), kMargen, y, 3000, kAlto, QStringLiteral("MOTIVO DE LA SUBROGACIÓN:"), 8,
             true);
    y += kAlto + 40;
    const double anchoMarca = w / 3;
    int i = 0;
    for (const MarcaSub& m : kMotivosSub) {
        // Remainder and quotient by 3 give column and row: entry 4 goes to column 1 of row 1,
        // counting both from 0.
        casillaTexto(f, QLatin1String(m.control), kMargen + (i % 3) * anchoMarca, y + (i / 3) * (kAlto + 40),
                     anchoMarca - 60, QString::fromUtf8(m.texto));
        ++i;
    }
    // Falls in the cell of entry 5, column 2 of row 1, moved 1000 to the right to leave room for
    // the caption. It ends 100 short of the cell's edge.
    campo(f, QStringLiteral("txtTSUDotSub"), kMargen + 2 * anchoMarca + 1000, y + kAlto + 40, anchoMarca - 1100);
    // Two rows for the six reasons. A seventh would start a third row and run into the documents
    // unless this factor grows too.
    y += 2 * (kAlto + 40) + 60;
    etiqueta(f, QStringLiteral("lblDocumentos"), kMargen, y, 4000, kAlto, QStringLiteral("DOCUMENTACIÓN QUE APORTA:"),
             8, true);
    y += kAlto + 40;
    i = 0;
    for (const MarcaSub& m : kDocumentosSub) {
        // Same scheme with two to a row: entry 5 goes to column 1 of row 2.
        casillaTexto(f, QLatin1String(m.control), kMargen + (i % 2) * (w / 2), y + (i / 2) * (kAlto + 40), w / 2 - 60,
                     QString::fromUtf8(m.texto));
        ++i;
    }
    // Four rows for the eight documents; the factor has to follow the length of the table.
    y += 4 * (kAlto + 40) + 60;
    numeroImpreso(f, ancho() - kMargen - 1750, y);
    f.height = lineaFecha(f, y + 400);

    TipoBloque parcelas;
    parcelas.control = QStringLiteral("subParcelas");
    parcelas.informe = QStringLiteral("rptDetalleParcelasSub");
    parcelas.porHoja = kParcelas;
    // The address is kept, not the rows. filtra later assigns new contents to the same member, and
    // the block sees them without being registered again.
    parcelas.lista = &parcelas_;
    parcelas.disposicion = [](BloqueFormulario& b) { camposColumnas(b.detail, kMargen, kColumnasSub, kLineaSub); };
    parcelas.relleno = [](BloqueFormulario& b, const ReportRow& r) {
        // An invalid row writes nothing, so its line keeps its empty fields.
        if (!r.isValid()) return;
        b.pon(QStringLiteral("txtImpreso"), r[QStringLiteral("FPAGNUMIMP")]);
        b.pon(QStringLiteral("txtPAgNumPA"), r[QStringLiteral("FPAGNUMPA")]);
        b.pon(QStringLiteral("txtPAGSupSub"), SuperficieSubrogada(r[QStringLiteral("FPACSUPSUB")]));
        b.pon(QStringLiteral("txtPACCODPRV"), r[QStringLiteral("FPACCODPRV")]);
        b.pon(QStringLiteral("txtPACCODMUN"), r[QStringLiteral("FPACCODMUN")]);
        b.pon(QStringLiteral("txtPACPOLIGO"), r[QStringLiteral("FPACPOLIGO")]);
        b.pon(QStringLiteral("txtPACPARCE"), r[QStringLiteral("FPACPARCE")]);
        b.pon(QStringLiteral("txtPACRECINT"), r[QStringLiteral("FPACRECINT")]);
        b.pon(QStringLiteral("txtPAGAmb1"), r[QStringLiteral("FPAGAMB1")]);
        b.pon(QStringLiteral("txtPAGAmb2"), r[QStringLiteral("FPAGAMB2")]);
    };
    anadeTipo(parcelas);

    // A livestock kind: its statement and column headings, then its line.
    const auto ganado = [this](const QString& texto, std::span<const Columna> columnas) {
        // The returned function is kept for later use, so it holds its own copy of the text. The
        // span only points at the column table, which works because both tables live as long as
        // the program.
        return [this, texto, columnas](BloqueFormulario& b) {
            ReportSection& c = b.reportHeader;
            etiqueta(c, QStringLiteral("lblCambioTitular"), kMargen, 160, ancho() - 2 * kMargen, 400, texto, 8)
                .aligned(Align::Left, VAlign::Middle)
                .wrapped();
            // The text above takes 160 to 560, so the headings at 600 leave 40 free; the header
            // then ends with them at 880.
            titulosColumnas(c, kMargen, 600, 280, columnas, 6.5);
            c.height = 600 + 280;
            camposColumnas(b.detail, kMargen, columnas, kLineaSub, 8);
        };
    };
    TipoBloque razas;
    razas.control = QStringLiteral("subRazas");
    razas.informe = QStringLiteral("rptDetalleRazasSub");
    razas.porHoja = kRazas;
    razas.lista = &razasTitular_;
    // Unlike the parcel block, this one carries its own header, the one that ganado fills with the
    // sentence and the column headings.
    razas.cabecera = true;
    razas.disposicion = ganado(QStringLiteral("El solicitante pasa a ser titular de las UGM acogidas a la submedida 2 "
                                              "(razas autóctonas puras en peligro de extinción) que se indican:"),
                               kColumnasRazasSub);
    razas.relleno = [](BloqueFormulario& b, const ReportRow& r) {
        if (!r.isValid()) return;
        // The separator is added whatever the names hold, so a row without a breed prints the
        // species followed by the dash.
        b.pon(QStringLiteral("txtRAZNomRaz"), r[QStringLiteral("FSPCNOMESP")].toString() + QStringLiteral(" - ") +
                                                  r[QStringLiteral("FRAZNOMRAZ")].toString());
        b.pon(QStringLiteral("txtRAZUGMSub"), r[QStringLiteral("FSM2UGMSUB")]);
    };
    anadeTipo(razas);

    // Built like the breed block, but its name is a single column, so nothing is joined.
    TipoBloque especies;
    especies.control = QStringLiteral("SubEspecies");
    especies.informe = QStringLiteral("rptDetalleEspeciesSub");
    especies.porHoja = kEspecies;
    especies.lista = &especiesTitular_;
    especies.cabecera = true;
    especies.disposicion = ganado(QStringLiteral("El solicitante pasa a ser titular de las UGM acogidas a la "
                                                 "submedida 4 (ganadería ecológica) que se indican:"),
                                  kColumnasEspeciesSub);
    especies.relleno = [](BloqueFormulario& b, const ReportRow& r) {
        if (!r.isValid()) return;
        b.pon(QStringLiteral("txtESPNomEsp"), r[QStringLiteral("FSP4NOMESP")]);
        b.pon(QStringLiteral("txtESPUGMSub"), r[QStringLiteral("FSM4UGMSUB")]);
    };
    anadeTipo(especies);
}

// The three lists are read once for all holders; changing holder later only filters them again and
// needs no query. filtra comes last because it uses both the lists and titular_, which have to be
// set by then.
void rptSUB::inicioBloques()
{
    recintos_ = ReportRows::fromNamedQuery(datos(), QStringLiteral("[Recintos subrogados]"));
    razas_ = ReportRows::fromNamedQuery(datos(), QStringLiteral("[Consulta Linea Razas Subrogadas]"));
    especies_ = ReportRows::fromNamedQuery(datos(), QStringLiteral("[Consulta Linea Especies Subrogadas]"));
    titular_ = titularPie_ = 0;
    cambio_ = false;
    filtra();
}

void rptSUB::filtra()
{
    // Trimmed here because delTitularSub compares it with trimmed values; a trailing space would
    // otherwise match no row.
    const QString nif = filas().value(titular_, QStringLiteral("FTSUNIFSUB")).toString().trimmed();
    // The lists are replaced whole, with their position back at 0, so the new holder starts from
    // the first row of each.
    parcelas_ = {delTitularSub(recintos_, QStringLiteral("FPACNIFSUB"), nif), 0};
    razasTitular_ = {delTitularSub(razas_, QStringLiteral("FSM2NIFSUB"), nif), 0};
    especiesTitular_ = {delTitularSub(especies_, QStringLiteral("FSM4NIFSUB"), nif), 0};
}

// Decides what the next sheet shows. Take two holders: when the first one's lists run out,
// titularPie_ stays 0 for the foot of this sheet, titular_ becomes 1 for the next head and cambio_
// asks for that sheet. After the second one's last sheet cambio_ stays false and the base class
// decides. While any list has rows left, the holder doesn't change.
void rptSUB::hojaCompleta()
{
    // Has to be saved before titular_ can move, or the foot would name the next holder under the
    // current one's parcels.
    titularPie_ = titular_;
    cambio_ = false;
    // The holder's lists done, the next holder's sheets follow.
    if (!parcelas_.quedan() && !razasTitular_.quedan() && !especiesTitular_.quedan() && titular_ + 1 < filas().size()) {
        ++titular_;
        filtra();
        cambio_ = true;
    }
}

// cambio_ is enough by itself, so a holder whose three lists are all empty still gets a sheet with
// its own head and foot.
bool rptSUB::otraHoja() const { return cambio_ || FormularioBloques::otraHoja(); }

// Reads titular_, so it has to run before hojaCompleta closes the same sheet; afterwards titular_
// may already be the next holder.
void rptSUB::rellenaCabeceraFormulario()
{
    // The marks of the sheet's own holder.
    pon(QStringLiteral("txtSubTot"), marca(filas().value(titular_, QStringLiteral("FTSUSUBTOT"))));
    pon(QStringLiteral("txtSubPar"), marca(filas().value(titular_, QStringLiteral("FTSUSUBPAR"))));
}

// Reads titularPie_ and not titular_, so it has to run after hojaCompleta, which sets it for the
// sheet being closed.
void rptSUB::rellenaPieFormulario()
{
    const int t = titularPie_;
    const auto v = [&](const char* c) { return filas().value(t, QLatin1String(c)); };
    // With no holder rows at all, nothing is written to the foot. v is defined above but reads
    // only when called, so this test comes in time.
    if (t >= filas().size()) return;
    pon(QStringLiteral("txtDGNColSub"), v("FTSUCOLSUB"));
    pon(QStringLiteral("txtDGNMedida"), v("FTSUMEDIDA"));
    pon(QStringLiteral("txtEXPCODEXP"), Funciones::Espaciar(v("FTSUCODEXP").toString(), 2));
    pon(QStringLiteral("txtTSUNomSub"), v("Solicitante"));
    const QString nif = v("FTSUNIFSUB").toString();
    // The same number is offered to three fields, and the second argument picks which one: 1 for
    // the CIF, 2 for the DNI, 3 for the NIF.
    pon(QStringLiteral("txtTSUCifSub"), Funciones::ParteCifNif(nif, 1, true, 4));
    pon(QStringLiteral("txtTSUDniSub"), Funciones::ParteCifNif(nif, 2, true, 4));
    pon(QStringLiteral("txtTSUNifSub"), Funciones::ParteCifNif(nif, 3, true, 4));
    // The marks come from the same tables that placed the boxes, so an entry added there gets its
    // value with no change here.
    for (const MarcaSub& m : kMotivosSub) pon(QLatin1String(m.control), marca(v(m.columna)));
    for (const MarcaSub& m : kDocumentosSub) pon(QLatin1String(m.control), marca(v(m.columna)));
    pon(QStringLiteral("txtTSUDotSub"), v("FTSUDOTSUB"));
}

// ---------------------------------------------------------------------------------------------------------------
// SUB-FOR

namespace {

// The first eight entries repeat the controls and captions of the SUB form but read other columns.
// The previous holder's authorisation counts as a document here, while there it's among the
// reasons. Ten entries take five rows of two.
const MarcaSub kDocumentosSubFor[] = {
    {"txtTSUFotEsc", "FTSFFOTESC", "Fot. Escritura cesión o c/v"},
    {"txtTSUFotArr", "FTSFFOTARR", "Fot. contrato de arrendamiento"},
    {"txtTSUCerDef", "FTSFCERDEF", "Certificado de defunción"},
    {"txtTSUTesDec", "FTSFTESDEC", "Testamento o dec. de herederos"},
    {"txtTSUActCon", "FTSFACTCON", "Acta const. sociedad o C.B."},
    {"txtTSUEstRmc", "FTSFESTRMC", "Est. ins. Registro Mercantil"},
    {"txtTSURelSoc", "FTSFRELSOC", "Relación de los socios"},
    {"txtTSUDniAct", "FTSFDNIACT", "DNI titular actual comp."},
    {"txtTSUSegSoc", "FTSFSEGSOC", "Certificado de la Seguridad Social"},
    {"txtAutSub", "FTSFAUTSUB", "Autorización del titular anterior"},
};

// A reason with its details. The list type lets each reason have a different number of them.
struct MotivoSubFor {
    const char* motivo;
    std::initializer_list<const char*> detalles;
};
// Positions are the printed codes, counted from 1: reason 2 with detail 4 is a transfer of the
// property by inheritance. Reordering would change what the codes in the two boxes of the foot
// mean.
const MotivoSubFor kMotivosSubFor[] = {
    {"FUERZA MAYOR", {"Defunción", "Incapacidad laboral permanente", "Otros"}},
    {"TRASMISIÓN DEL BIEN",
     {"Venta", "Arrendamiento", "Cesión", "Herencia", "Cese anticipado activ. agraria", "Otros"}},
    {"CAMBIOS MERCANTILES",
     {"Fusión, absorción, escisión", "Cambio de personalidad jurídica", "Transformación societaria", "Otros"}},
};

constexpr double kLineaSubFor = 420;

// Keeps the last character of the trimmed code, to fit a single box: "02" gives "2". A blank code
// gives an empty text.
QString ultimoSubFor(const QVariant& v)
{
    const QString t = v.toString().trimmed();
    return t.isEmpty() ? QString() : t.right(1);
}

}  // namespace

rptSUBFOR::rptSUBFOR(cClaseDatosADO& datos) : FormularioOficial(QStringLiteral("rptSUBFOR"), datos, Disposicion::Lineas)
{
    title = QStringLiteral("SUB-FOR");
    // inicio and rellena divide by the same kLineas, so the page length has to equal it for the
    // planned sheets and the printed ones to match.
    linesPerPage = kLineas;
    const double w = ancho() - 2 * kMargen;

    ReportSection& h = pageHeader;
    double y = cabecera(h, 0, QStringLiteral("SUB-FOR"),
                        QStringLiteral("SOLICITUD DE SUBROGACIÓN DE COMPROMISOS DE AYUDAS A LA FORESTACIÓN DE "
                                       "TIERRAS AGRÍCOLAS"));
    y = filaControl(h, y);
    y = bloqueSolicitante(h, y);
    etiqueta(h, QStringLiteral("lblSolicita"), kMargen, y, w, 260,
             QStringLiteral("Solicita la subrogación en los compromisos de forestación del expediente siguiente, de "
                            "forma:"),
             8);
    y += 300;
    rotulo(h, QStringLiteral("lblExpFor"), kMargen, y, 3000, QStringLiteral("Nº de expediente de forestación"));
    campo(h, QStringLiteral("txtExpFor"), kMargen, y + kRotulo, 3000);
    casilla(h, QStringLiteral("txtSubTot"), kMargen + 3500, y + kRotulo);
    etiqueta(h, QStringLiteral("lblSubTot"), kMargen + 3850, y + kRotulo, 1200, kAlto, QStringLiteral("Total"), 8);
    casilla(h, QStringLiteral("txtSubPar"), kMargen + 5200, y + kRotulo);
    etiqueta(h, QStringLiteral("lblSubPar"), kMargen + 5550, y + kRotulo, 1200, kAlto, QStringLiteral("Parcial"), 8);
    y += kFila;
    // Four parcels a line: form, parcel number and subrogated area of each.
    std::vector<Columna> lista;
    // Static because the columns receive bare pointers into these strings. The final digit is the
    // parcel's place on the line, and rellena builds the same names from it.
    static const QByteArray nombres[] = {"NumImp1", "NumPar1", "SupSub1", "NumImp2", "NumPar2", "SupSub2",
                                         "NumImp3", "NumPar3", "SupSub3", "NumImp4", "NumPar4", "SupSub4"};
    const double anchoParcela = w / kParcelasLinea;
    static const char* const grupos[] = {"PARCELA 1", "PARCELA 2", "PARCELA 3", "PARCELA 4"};
    for (int i = 0; i < kParcelasLinea; ++i) {
        // Three names per parcel: for i = 2 they are entries 6, 7 and 8, NumImp3, NumPar3 and
        // SupSub3. The shares 0.3, 0.3 and 0.4 add up to the parcel's full quarter of the width.
        lista.push_back({nombres[3 * i].constData(), "Impreso", anchoParcela * 0.3, Align::Center, "", grupos[i]});
        lista.push_back(
            {nombres[3 * i + 1].constData(), "Nº de orden", anchoParcela * 0.3, Align::Center, "", grupos[i]});
        lista.push_back(
            {nombres[3 * i + 2].constData(), "Superficie (ha)", anchoParcela * 0.4, Align::Right, "", grupos[i]});
    }
    columnas(h, kMargen, y, 560, lista, kLineaSubFor, 8);
    h.height = y + 560;

    ReportSection& f = pageFooter;
    y = 100;
    y = banda(f, QStringLiteral("lblTitularAnterior"), y, QStringLiteral("DATOS DEL TITULAR ANTERIOR"));
    y = bloquePersona(f, y, {"txtNombreTit", "txtCifT", "txtDniT", "txtNifT"}, 7000);
    etiqueta(f, QStringLiteral("lblMotSub"), kMargen, y, 1600, kAlto, QStringLiteral("Motivo"), 8, true);
    casilla(f, QStringLiteral("txtMotSub"), kMargen + 1600, y);
    etiqueta(f, QStringLiteral("lblDetMot"), kMargen + 2300, y, 1600, kAlto, QStringLiteral("Detalle"), 8, true);
    casilla(f, QStringLiteral("txtDetMot"), kMargen + 3900, y);
    y += kAlto + 100;
    etiqueta(f, QStringLiteral("lblCuadro"), kMargen, y, w, 260,
             QStringLiteral("CUADRO DE CÓDIGOS (Se definen 3 motivos con sus respectivos detalles):"), 8, true);
    y += 280;
    double alto = 0;
    int m = 0;
    for (const MotivoSubFor& motivo : kMotivosSubFor) {
        // Taken before m goes up, so the first reason stands at the margin while its caption
        // already says 1.
        const double x = kMargen + m * (w / 3);
        ++m;
        etiqueta(f, QStringLiteral("lblMotivo%1").arg(m), x, y, w / 3 - 60, 240,
                 QStringLiteral("%1 %2").arg(m).arg(QString::fromUtf8(motivo.motivo)), 7, true);
        int d = 0;
        for (const char* detalle : motivo.detalles) {
            ++d;
            etiqueta(f, QStringLiteral("lblDetalle%1_%2").arg(m).arg(d), x + 200, y + 240 * d, w / 3 - 260, 240,
                     QStringLiteral("%1 %2").arg(d).arg(QString::fromUtf8(detalle)), 7);
        }
        // Each column needs its title plus one line of 240 per detail. The tallest, with six
        // details, sets 1680, and what follows starts below that one.
        alto = std::max(alto, 240.0 * (d + 1));
    }
    y += alto + 80;
    etiqueta(f, QStringLiteral("lblDocumentos"), kMargen, y, 4000, kAlto, QStringLiteral("DOCUMENTACIÓN QUE APORTA:"),
             8, true);
    y += kAlto + 40;
    int i = 0;
    for (const MarcaSub& d : kDocumentosSubFor) {
        casillaTexto(f, QLatin1String(d.control), kMargen + (i % 2) * (w / 2), y + (i / 2) * (kAlto + 40), w / 2 - 60,
                     QString::fromUtf8(d.texto));
        ++i;
    }
    // Five rows for the ten documents of the table.
    y += 5 * (kAlto + 40) + 60;
    numeroImpreso(f, ancho() - kMargen - 1750, y);
    f.height = lineaFecha(f, y + 400);
}

// Splits the rows into sheets in a single pass. It compares each row only with the last sheet, so
// the parcels of one holder's file need to come together; if they were scattered, each return to
// the file would open another sheet. With 16 parcels a sheet, a file of 20 gives one sheet
// starting at row 0 with 16 and another starting at row 16 with 4.
void rptSUBFOR::inicio()
{
    hojas_.clear();
    linea_ = 0;
    columnasTitular_.clear();
    const ReportRows& p = filas();
    const int cNif = p.column(QStringLiteral("FTAFNIFSFO"));
    const int cExp = p.column(QStringLiteral("FTAFEXPSFO"));
    // Holders already read, by number, so that several sheets or files of one holder cost one
    // query. An error isn't passed on: without rows the sheet's holder data stays empty and prints
    // blank.
    QHash<QString, RowList> titulares;
    for (int i = 0; i < p.size(); ++i) {
        const QString nif = p.value(i, cNif).toString();
        const QString exp = p.value(i, cExp).toString();
        // A holder's file begins a sheet, and so does every 16th parcel of it.
        if (hojas_.empty() || hojas_.back().nif != nif || hojas_.back().expediente != exp ||
            hojas_.back().parcelas == kLineas * kParcelasLinea) {
            HojaSubFor h;
            h.nif = nif;
            h.expediente = exp;
            h.primera = i;
            if (!titulares.contains(nif)) {
                // The parameter has to be set before the query runs, since the query takes the
                // holder from it.
                datos().ParamQuery(QStringLiteral("[CifNifTitular]"), nif);
                Error e;
                titulares.insert(nif, datos().EjecutaQuery(QStringLiteral("[Consulta linea SubFor]"), e));
            }
            const RowList& t = titulares[nif];
            // Taken once, from the first result that has columns; the later ones come from the
            // same query.
            if (columnasTitular_.isEmpty()) columnasTitular_ = t.columns();
            const int cNumExp = t.columnIndex(QStringLiteral("FTSFNUMEXP"));
            // The row with the same file number is wanted; if several have it, the last one stays.
            for (int k = 0; k < t.rowCount(); ++k)
                if (t.value(k, cNumExp).toString() == exp) h.titular = t.rows()[k];
            // With no row for this file, the holder's first row is used, so the foot still shows
            // the name.
            if (h.titular.isEmpty() && t.rowCount() > 0) h.titular = t.rows().front();
            hojas_.push_back(std::move(h));
        }
        // Outside the test, so the parcel that opens a sheet is counted as well.
        ++hojas_.back().parcelas;
    }
}

// Pages count from 1 and the plan from 0. A page outside the plan gives null, which callers have
// to check.
const rptSUBFOR::HojaSubFor* rptSUBFOR::hoja(int pagina) const
{
    return pagina >= 1 && pagina <= int(hojas_.size()) ? &hojas_[size_t(pagina - 1)] : nullptr;
}

// Column names are compared without regard to case. An empty holder row or an unknown column gives
// a null value, which prints as a blank.
QVariant rptSUBFOR::deTitular(const HojaSubFor& h, const QString& columna) const
{
    for (int i = 0; i < columnasTitular_.size(); ++i)
        if (columnasTitular_[i].compare(columna, Qt::CaseInsensitive) == 0) return h.titular.value(i);
    return {};
}

// A page without a planned sheet has its three fields emptied, whereas the foot leaves its own
// untouched.
void rptSUBFOR::rellenaCabeceraFormulario()
{
    const HojaSubFor* h = hoja(pageNumber());
    pon(QStringLiteral("txtExpFor"), h ? h->expediente : QString());
    pon(QStringLiteral("txtSubTot"), h ? marca(deTitular(*h, QStringLiteral("FTSFSUBTOT"))) : QString());
    pon(QStringLiteral("txtSubPar"), h ? marca(deTitular(*h, QStringLiteral("FTSFSUBPAR"))) : QString());
}

void rptSUBFOR::rellenaPieFormulario()
{
    const HojaSubFor* h = hoja(pageNumber());
    if (!h) return;
    pon(QStringLiteral("txtMotSub"), ultimoSubFor(deTitular(*h, QStringLiteral("FTSFMOTSUB"))));
    pon(QStringLiteral("txtDetMot"), ultimoSubFor(deTitular(*h, QStringLiteral("FTSFDETMOT"))));
    pon(QStringLiteral("txtNombreTit"), deTitular(*h, QStringLiteral("Nombre")).toString().trimmed());
    pon(QStringLiteral("txtCifT"), Funciones::ParteCifNif(h->nif, 1, true, 4));
    pon(QStringLiteral("txtDniT"), Funciones::ParteCifNif(h->nif, 2, true, 4));
    pon(QStringLiteral("txtNifT"), Funciones::ParteCifNif(h->nif, 3, true, 4));
    // Some document controls carry the names used in rptSUB, but the marks come from this form's
    // own table and columns.
    for (const MarcaSub& d : kDocumentosSubFor)
        pon(QLatin1String(d.control), marca(deTitular(*h, QLatin1String(d.columna))));
}

Error rptSUBFOR::rellena()
{
    const HojaSubFor& h = hojas_[size_t(linea_ / kLineas)];
    const int desde = (linea_ % kLineas) * kParcelasLinea;
    for (int i = 0; i < kParcelasLinea; ++i) {
        const int k = desde + i;
        // On a sheet of 6 parcels, places 6 and 7 stay blank. Without this test they would show
        // rows of the next sheet, as filas() runs on across holders.
        const bool hay = k < h.parcelas;
        const int fila = h.primera + k;
        const QString n = QString::number(i + 1);
        // An empty value is written to unused places so that nothing of the previous line remains
        // in them.
        ponLinea(QStringLiteral("NumImp") + n, hay ? filas().value(fila, QStringLiteral("FTAFNUMIMP")) : QVariant());
        ponLinea(QStringLiteral("NumPar") + n, hay ? filas().value(fila, QStringLiteral("FTAFNUMPA")) : QVariant());
        ponLinea(QStringLiteral("SupSub") + n, hay ? filas().value(fila, QStringLiteral("FTAFSUPSFO")) : QVariant());
    }
    // Moves on only after all the places of the line are written, since sheet and line are both
    // worked out from it.
    ++linea_;
    return {};
}

}  // namespace Impresion
