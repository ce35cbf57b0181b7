/*
 * Reads the complementary scheme lines of one application block into database rows. Most readers
 * give NuevaFila a table name and a filler that puts the line's fields in that table's buffer; the
 * others load or reuse a buffered row, change some columns and save it with Actualizar. They share
 * the block state b: the database object with its row buffers, the applicant and application that
 * key the lookups, and the counters and lists that some readers add to. ICR and DOC also write to
 * header rows, so they ask RequiereCabecera first. A reader returns at the first error it meets.
 */
#include "import/lectores_complementos.h"

#include "import/bloque_remesa.h"
#include "import/registros_importacion.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/cp1252.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/system_errors.h"

namespace Importar {

namespace {

// ICR, DOC and AED share this table's buffer. Each of them loads the row through
// leeSolicitanteCompl before it sets a column, so that the update starts from the stored values of
// this block's applicant.
const QString kSolCompl = QStringLiteral("D00SOL");

// One name serves as both the column and the field of the line, so a name can be listed here only
// when the table and the record's layout spell it alike. Each mark is stored as the value that
// marca gives, not as its letter.
void marcasCompl(cClaseDatosADO& d, const QString& tabla, const LineaRemesa& l,
                 std::initializer_list<const char*> campos)
{
    for (const char* c : campos) d.Campo(tabla, QLatin1String(c), l.marca(c));
}

// The same pairing of names as in marcasCompl, for fields stored as text. Codes wanted just as the
// line carries them do not go through here: their readers call bruto.
void textosCompl(cClaseDatosADO& d, const QString& tabla, const LineaRemesa& l,
                 std::initializer_list<const char*> campos)
{
    for (const char* c : campos) d.Campo(tabla, QLatin1String(c), l.texto(c));
}

// The applicant's row in its buffer, read inside the block's transaction.
Error leeSolicitanteCompl(EstadoBloque& b)
{
    // LeerFila also returns false without an error when there is no such row. That case is made an
    // InvalidCall error here, because the callers go on to change and update the row; a database
    // error is passed on unchanged.
    Error e;
    if (!b.datos.LeerFila(kSolCompl, QStringLiteral("FSOLCIFNIF = ?"), {b.cifNif}, e) && !e)
        e = Error::make(ErrorNumber::InvalidCall, QStringLiteral("El solicitante %1 no existe").arg(b.cifNif));
    return e;
}

// The holders of a subrogation carry no order number: numbered 1, 2, ... in file order, as the windows number them.
int siguienteTitular(EstadoBloque& b, const char* tabla) { return ++b.titulares[QLatin1String(tabla)]; }

}  // namespace

Error ImportaICR(EstadoBloque& b, const LineaRemesa& l)
{
    // Checked before anything is written, because the last step sets a column in the D00DE1 buffer
    // and counts on the header row being there.
    if (Error e = RequiereCabecera(b, l)) return e;
    cClaseDatosADO& d = b.datos;
    if (Error e = leeSolicitanteCompl(b)) return e;
    d.Campo(kSolCompl, QStringLiteral("FSOLFECNAC"), l.fecha("FSOLFECNAC"));
    if (Error e = d.Actualizar(kSolCompl, false)) return e;
    // The filler takes l and the other locals by reference, here and in the readers below, so it
    // can be used only while the NuevaFila call lasts. Its own parameter d hides the outer d.
    if (Error e = NuevaFila(b, "D00ICR", [&](cClaseDatosADO& d, const QString& t) {
            textosCompl(d, t, l, {"FICRDOMICI", "FICRDESREG", "FICRRAZCOO", "FICRRAZSAT", "FICRDESDOC"});
            // Province and municipality are stored as the characters of the line, not as numbers,
            // so a code such as "08" keeps its zero.
            d.Campo(t, QStringLiteral("FICRCODMUN"), l.bruto("FICRCODMUN"));
            d.Campo(t, QStringLiteral("FICRCODPRV"), l.bruto("FICRCODPRV"));
            marcasCompl(d, t, l,
                        {"FICRJOVAGR", "FICRCAMANT", "FICREXPIND", "FICREXPPRI", "FICRREGPRO", "FICRREGARR",
                         "FICRREGOTR", "FICREXPCOO", "FICREXPSAT", "FICRCEINEM", "FICRCERSAT", "FICRCERSAT2",
                         "FICRCERRET", "FICRCERRET2", "FICRCERCON", "FICROTROS"});
            // NifLeido stands between the line and the column because an identifier field filled
            // with zeros has to be stored empty, not as zeros.
            d.Campo(t, QStringLiteral("FICRCIFCOO"), NifLeido(l.partesNif("FICRCIFCOO")));
            d.Campo(t, QStringLiteral("FICRCIFSAT"), NifLeido(l.partesNif("FICRCIFSAT")));
            d.Campo(t, QStringLiteral("FICRCUOCOO"), l.area("FICRCUOCOO"));
            d.Campo(t, QStringLiteral("FICRCUOSAT"), l.area("FICRCUOSAT"));
        }))
        return e;
    // Saved with the header rows at the end of the block.
    d.Campo(QStringLiteral("D00DE1"), QStringLiteral("FDE1CONIC"), true);
    return {};
}

Error ImportaSUB(EstadoBloque& b, const LineaRemesa& l)
{
    // The count is kept by table name, so SUB and SFO lines number independently: the sequence
    // SUB, SFO, SUB gives 1 and 2 in D00TSU and 1 in D00TSF. The number is taken before the row is
    // written, so it is used up even if NuevaFila then fails.
    const int orden = siguienteTitular(b, "D00TSU");
    return NuevaFila(b, "D00TSU", [&](cClaseDatosADO& d, const QString& t) {
        d.Campo(t, QStringLiteral("FTSUNUMORD"), orden);
        d.Campo(t, QStringLiteral("FTSUCOLSUB"), l.entero("FTSUCOLSUB"));
        textosCompl(d, t, l, {"FTSUMEDIDA", "FTSUCODEXP", "FTSUAPELL1", "FTSUAPELL2", "FTSUNOMBRE"});
        d.Campo(t, QStringLiteral("FTSUNIFSUB"), NifLeido(l.partesNif("FTSUNIFSUB")));
        d.Campo(t, QStringLiteral("FTSUDOTSUB"), l.bruto("FTSUDOTSUB"));
        marcasCompl(d, t, l,
                    {"FTSUCESSUB", "FTSUCVESUB", "FTSUFALSUB", "FTSUARRSUB", "FTSUOTRSUB", "FTSUFOTESC", "FTSUFOTARR",
                     "FTSUCERDEF", "FTSUTESDEC", "FTSUACTCON", "FTSURELSOC", "FTSUESTRMC", "FTSUDNIACT", "FTSUAUTSUB",
                     "FTSUSUBTOT", "FTSUSUBPAR"});
    });
}

Error ImportaSFO(EstadoBloque& b, const LineaRemesa& l)
{
    const int orden = siguienteTitular(b, "D00TSF");
    return NuevaFila(b, "D00TSF", [&](cClaseDatosADO& d, const QString& t) {
        d.Campo(t, QStringLiteral("FTSFNUMORD"), orden);
        textosCompl(d, t, l, {"FTSFAPELL1", "FTSFAPELL2", "FTSFNOMBRE", "FTSFMOTSUB", "FTSFDETMOT"});
        d.Campo(t, QStringLiteral("FTSFNIFSUB"), NifLeido(l.partesNif("FTSFNIFSUB")));
        // Going through a number drops leading zeros and padding: "000123" is stored as the text
        // "123", and a blank field as "0".
        d.Campo(t, QStringLiteral("FTSFNUMEXP"), QString::number(l.entero("FTSFNUMEXP")));
        marcasCompl(d, t, l,
                    {"FTSFFOTESC", "FTSFFOTARR", "FTSFCERDEF", "FTSFTESDEC", "FTSFACTCON", "FTSFRELSOC", "FTSFESTRMC",
                     "FTSFDNIACT", "FTSFSEGSOC", "FTSFAUTSUB", "FTSFSUBTOT", "FTSFSUBPAR"});
    });
}

// The enclosure line is looked up before anything is changed, so a line that matches none leaves
// the parcel row untouched as well. Only then are the parcel row in D00PAG and the enclosure row
// in D00PAC updated, in that order.
Error ImportaPSU(EstadoBloque& b, const LineaRemesa& l)
{
    cClaseDatosADO& d = b.datos;
    const QString pag = QStringLiteral("D00PAG");
    const QString pac = QStringLiteral("D00PAC");
    // The parcel number and form number are read once from the FPAG fields and serve as keys in
    // both tables, since D00PAC repeats them under its own column names.
    const qint64 impreso = l.entero("FPAGNUMIMP");
    const qint64 parcela = l.entero("FPAGNUMPA");
    Error e;
    // The line that carries the reference: two lines of one parcel each reach their own.
    const RowList linea = d.LeerLista(
        QStringLiteral(
            "SELECT Id FROM D00PAC WHERE FPACCIFNIF = ? AND FPACCODSOL = ? AND FPACNUMIMP = ? AND FPACNUMPA = ? "
            "AND FPACCODPRV = ? AND FPACCODMUN = ? AND FPACPOLIGO = ? AND FPACPARCE = ? AND FPACRECINT = ? "
            "ORDER BY FPACNUMPAC, Id LIMIT 1"),
        {b.cifNif, b.solicitud, impreso, parcela, l.bruto("FPACCODPRV"), l.bruto("FPACCODMUN"), l.entero("FPACPOLIGO"),
         l.entero("FPACPARCE"), l.entero("FPACRECINT")},
        e);
    // One return covers two cases: with a database error e carries it, and with no matching
    // enclosure e is empty, so the line is passed over as a success.
    if (e || linea.isEmpty()) return e;
    // A missing parcel row ends the same way: false with an empty e, and nothing is saved.
    if (!d.LeerFila(pag, QStringLiteral("FPAGCIFNIF = ? AND FPAGCODSOL = ? AND FPAGNUMIMP = ? AND FPAGNUMPA = ?"),
                    {b.cifNif, b.solicitud, impreso, parcela}, e))
        return e;
    textosCompl(d, pag, l, {"FPAGAMB1", "FPAGAMB2"});
    if ((e = d.Actualizar(pag, false))) return e;
    // Loaded by Id because the reference alone may fit several rows. The query took the one with
    // the lowest FPACNUMPAC, then the lowest Id: of two matching rows numbered 2 and 5, row 2
    // receives the area and the holder.
    if (!d.LeerFila(pac, QStringLiteral("Id = ?"), {linea.value(0, 0)}, e)) return e;
    d.Campo(pac, QStringLiteral("FPACSUPSUB"), l.area("FPACSUPSUB"));
    d.Campo(pac, QStringLiteral("FPACNIFSUB"), NifLeido(l.partesNif("FPACNIFSUB")));
    return d.Actualizar(pac, false);
}

Error ImportaDSU(EstadoBloque& b, const LineaRemesa& l)
{
    cClaseDatosADO& d = b.datos;
    const QString raza = l.bruto("FSM2RAZA");
    // The parameter has to be set before the named query runs. In its result column 0 is the
    // species and column 1 the breed name.
    d.ParamQuery(QStringLiteral("[Raza]"), raza);
    Error e;
    const RowList razas = d.EjecutaQuery(QStringLiteral("[Consulta especie segun raza]"), e);
    if (e) return e;
    // Breed codes repeat across species: the breed is the one of the code whose name the line carries, as the
    // writer put it in its field.
    const int ancho = l.layout->field(QStringLiteral("FRAZNOMRAZ"))->width;
    const QString nombre = l.texto("FRAZNOMRAZ");
    int fila = -1;
    // The catalogue name is cut to the width of the line's field before comparing, since a longer
    // name cannot have fitted there. With a width of 5, "Rubia gallega" becomes "Rubia" and
    // matches a line that carries "RUBIA". Both sides are upper-cased and the first match ends the
    // search.
    for (int i = 0; i < razas.rowCount() && fila < 0; ++i)
        if (Cp1252::toUpper(Funciones::NuloACadena(razas.value(i, 1)).left(ancho).trimmed()) == Cp1252::toUpper(nombre))
            fila = i;
    if (fila < 0) {
        // The note holds the applicant, the breed code and the name as read, then the species that
        // will be used or "sin especie" when the code has no rows. It does not stop the import:
        // the row is still written below.
        b.razasSinNombre << b.cifNif + QStringLiteral(": raza ") + raza + QLatin1Char(' ') + nombre +
                                (razas.isEmpty()
                                     ? QStringLiteral(", sin especie")
                                     : QStringLiteral(", especie ") + Funciones::NuloACadena(razas.value(0, 0)));
        // Row 0 is the fallback. When the query gave no rows there is no row 0 either, which is
        // why the species below is guarded by isEmpty.
        fila = 0;
    }
    const QString especie = razas.isEmpty() ? QString() : Funciones::NuloACadena(razas.value(fila, 0));
    return NuevaFila(b, "D00SM2", [&](cClaseDatosADO& d, const QString& t) {
        d.Campo(t, QStringLiteral("FSM2NUMORD"), l.entero("FSM2NUMORD"));
        d.Campo(t, QStringLiteral("FSM2RAZA"), raza);
        d.Campo(t, QStringLiteral("FSM2ESPECI"), especie);
        d.Campo(t, QStringLiteral("FSM2UGMSUB"), l.area("FSM2UGMSUB"));
        d.Campo(t, QStringLiteral("FSM2NIFSUB"), NifLeido(l.partesNif("FSM2NIFSUB")));
    });
}

// Unlike DSU, the line carries the species itself, so no breed catalogue is consulted.
Error ImportaESU(EstadoBloque& b, const LineaRemesa& l)
{
    return NuevaFila(b, "D00SM4", [&](cClaseDatosADO& d, const QString& t) {
        d.Campo(t, QStringLiteral("FSM4NUMORD"), l.entero("FSM4NUMORD"));
        d.Campo(t, QStringLiteral("FSM4ESPECI"), l.bruto("FSM4ESPECI"));
        d.Campo(t, QStringLiteral("FSM4UGMSUB"), l.area("FSM4UGMSUB"));
        d.Campo(t, QStringLiteral("FSM4NIFSUB"), NifLeido(l.partesNif("FSM4NIFSUB")));
    });
}

// The row refers to its parcel by form and parcel number only; whether the block declared that
// parcel is not checked in this reader.
Error ImportaPSF(EstadoBloque& b, const LineaRemesa& l)
{
    return NuevaFila(b, "D00TAF", [&](cClaseDatosADO& d, const QString& t) {
        d.Campo(t, QStringLiteral("FTAFNUMIMP"), l.entero("FTAFNUMIMP"));
        d.Campo(t, QStringLiteral("FTAFNUMPA"), l.entero("FTAFNUMPA"));
        d.Campo(t, QStringLiteral("FTAFSUPSFO"), l.area("FTAFSUPSFO"));
        d.Campo(t, QStringLiteral("FTAFNIFSFO"), NifLeido(l.partesNif("FTAFNIFSFO")));
        d.Campo(t, QStringLiteral("FTAFEXPSFO"), QString::number(l.entero("FTAFEXPSFO")));
    });
}

Error ImportaDOC(EstadoBloque& b, const LineaRemesa& l)
{
    if (Error e = RequiereCabecera(b, l)) return e;
    cClaseDatosADO& d = b.datos;
    const QString dec = QStringLiteral("D00DEC");
    const QString de1 = QStringLiteral("D00DE1");
    const QString imp = QStringLiteral("D00IMP");
    // The three header buffers are filled without loading them first: RequiereCabecera has vouched
    // that the block's header is there, and the columns not named here keep what the buffers hold.
    marcasCompl(d, dec, l,
                {"FDECDOCPLA", "FDECPCOMUN", "FDECCTAB", "FDECCAZU", "FDECDOCAMB", "FDECDOCATP", "FDECCOPFC",
                 "FDECDOCTER", "FDECAPI", "FDECNELP", "FDECSOHISC", "FDECAGROCO", "FDECLGAI", "FDECCERES", "FDECECOAGR",
                 "FDECOTROS"});
    d.Campo(dec, QStringLiteral("FDECDESOTR"), l.texto("FDECDESOTR"));
    textosCompl(d, de1, l, {"FDE1NOMOPC", "FDE1NOMCES", "FDE1RAZTAB", "FDE1LEGRAZ"});
    for (const char* c : {"FDE1CIFOPC", "FDE1CIFCES", "FDE1CIFAPA", "FDE1LEGNIF"})
        d.Campo(de1, QLatin1String(c), NifLeido(l.partesNif(c)));
    marcasCompl(d, de1, l, {"FDE1AUTOP", "FDE1DOCPOD", "FDE1DECAPR"});
    // A blank tobacco or pulse number reads 0.
    for (const char* c : {"FDE1ENTTAB", "FDE1APATAB", "FDE1LEGTIP"}) d.Campo(de1, QLatin1String(c), l.entero(c));
    d.Campo(imp, QStringLiteral("FIMPMUNDEC"), l.texto("FIMPMUNDEC"));
    // The applicant's row must be loaded before its columns are set, as loading fills the same
    // buffer and would overwrite them.
    if (Error e = leeSolicitanteCompl(b)) return e;
    d.Campo(kSolCompl, QStringLiteral("FSOLNUMSOC"), l.entero("FSOLNUMSOC"));
    d.Campo(kSolCompl, QStringLiteral("FSOLTIPSOC"), l.entero("FSOLTIPSOC"));
    marcasCompl(d, kSolCompl, l, {"FSOLAGREXC", "FSOLATP"});
    // The rows are saved one after another and the first failure ends the loop, so the tables
    // after it in this list are not updated.
    for (const QString& t : {dec, de1, kSolCompl, imp})
        if (Error e = d.Actualizar(t, false)) return e;
    return {};
}

// The product code is a constant and not a field of the line, so each contract row gets it
// whatever the line holds.
Error ImportaCTR(EstadoBloque& b, const LineaRemesa& l)
{
    return NuevaFila(b, "D00CTR", [&](cClaseDatosADO& d, const QString& t) {
        d.Campo(t, QStringLiteral("FCTRNUMORD"), l.entero("FCTRNUMORD"));
        for (const char* c : {"FCTRCODCMA", "FCTRNUMREG", "FCTRCODVAR"}) d.Campo(t, QLatin1String(c), l.bruto(c));
        d.Campo(t, QStringLiteral("FCTRFECREG"), l.fecha("FCTRFECREG"));
        d.Campo(t, QStringLiteral("FCTRCODPRD"), QStringLiteral("083"));  // tobacco
        d.Campo(t, QStringLiteral("FCTRKILOS"), l.entero("FCTRKILOS"));
    });
}

Error ImportaDAP(EstadoBloque& b, const LineaRemesa& l)
{
    const QString apicultor = l.partesNif("FDAPCIFAPI");
    // The block remembers the identifier in the same form in which the row stores it. A beekeeper
    // repeated in the block is one entry of the set, yet each of his lines asks for a row of its
    // own.
    b.apicultores.insert(apicultor);
    return NuevaFila(b, "D00DAP", [&](cClaseDatosADO& d, const QString& t) {
        d.Campo(t, QStringLiteral("FDAPCIFAPI"), apicultor);
        d.Campo(t, QStringLiteral("FDAPRAZSOC"), l.bruto("FDAPRAZSOC"));
        d.Campo(t, QStringLiteral("FDAPTIPO"), QString::number(l.entero("FDAPTIPO")));
    });
}

// The line carries one character per document and no document code. Which document a character
// belongs to follows from its place: the k-th mark is that of the k-th document in the catalogue
// order of the list, so the catalogue must rank the documents as the writer did.
Error ImportaLCO(EstadoBloque& b, const LineaRemesa& l)
{
    struct Lista {
        // The record type that selects the list.
        const char* tipo;
        // The column of M00LCO that ranks the documents of this list; a document with 0 or less
        // there is not part of it and takes up no place in the line.
        const char* orden;
        // Position of the first mark in the line, counted from 1.
        int primera;
    };
    static constexpr Lista kListas[] = {
        {"LCO", "FLCOORDLCO", 29}, {"SLC", "FLCOORDCAL", 32}, {"LC7", "FLCOORDREM", 29}};
    const Lista* lista = nullptr;
    for (const Lista& c : kListas)
        if (l.tipo == QLatin1String(c.tipo)) lista = &c;
    // An SLS line names no list of documents.
    if (!lista) return {};
    cClaseDatosADO& d = b.datos;
    Error e;
    // The column names are our own constants.
    const RowList documentos = d.LeerLista(
        QStringLiteral("SELECT FLCOCODIGO, EXISTS (SELECT 1 FROM D00DLC WHERE FDLCCIFNIF = ? AND FDLCCODSOL = ? AND "
                       "FDLCCODDOC = L.FLCOCODIGO) FROM M00LCO L WHERE L.%1 > 0 ORDER BY L.%1, L.FLCOCODIGO")
            .arg(QLatin1String(lista->orden)),
        {b.cifNif, b.solicitud}, e);
    if (e) return e;
    for (int k = 0; k < documentos.rowCount(); ++k) {
        // The position counts from 1 and mid from 0, hence the minus 1. For SLC, whose marks begin
        // at 32, the third document (k = 2) is read at index 33, the 34th character. Past the end
        // of a short line mid gives an empty view.
        const QStringView marca = QStringView(l.linea).mid(lista->primera - 1 + k, 1);
        const bool si = FixedRecord::markIs(marca, 'S');
        // A skipped document still uses up its place, because k advances with the catalogue and
        // not with the rows stored. Anything other than "S" or "N" leaves the document without a
        // row, whereas "N" stores a row with false.
        if (documentos.value(k, 1).toBool() || (!si && !FixedRecord::markIs(marca, 'N'))) continue;
        if ((e = NuevaFila(b, "D00DLC", [&](cClaseDatosADO& d, const QString& t) {
                 d.Campo(t, QStringLiteral("FDLCCODDOC"), documentos.value(k, 0));
                 d.Campo(t, QStringLiteral("FDLCMARCA"), si);
             })))
            return e;
    }
    return {};
}

Error ImportaCLC(EstadoBloque& b, const LineaRemesa& l)
{
    return NuevaFila(b, "D00CLC", [&](cClaseDatosADO& d, const QString& t) {
        d.Campo(t, QStringLiteral("FCLCNUMIMP"), l.entero("FCLCNUMIMP"));
        d.Campo(t, QStringLiteral("FCLCNUMPA"), l.entero("FCLCNUMPA"));
        // The character itself is stored, not a yes or no as marcasCompl would give.
        d.Campo(t, QStringLiteral("FCLCMARCA"), l.bruto("FCLCMARCA"));
    });
}

Error ImportaADI(EstadoBloque& b, const LineaRemesa& l)
{
    return NuevaFila(b, "D00ADI", [&](cClaseDatosADO& d, const QString& t) {
        for (const char* c : {"FADIFECCON", "FADIFECADU", "FADIFERENO", "FADIEXPEMP", "FADIEXPINEM"})
            d.Campo(t, QLatin1String(c), l.fecha(c));
        marcasCompl(d, t, l,
                    {"FADIIMPFIR", "FADICERBAN", "FADICUENOK", "FADITITCOK", "FADILISCOM", "FADIFOTDNI", "FADIDNIOK",
                     "FADITITUOK", "FADIFIRMOK", "FADIDOCREP", "FADIFREPOK", "FADIALEGAC", "FADIDOMDNI", "FADICEREMP",
                     "FADIMUNICR", "FADIFECNAC", "FADICERINEM", "FADIPERDES"});
        d.Campo(t, QStringLiteral("FADIANO1"), l.texto("FADIANO1"));
        for (const char* c : {"FADIMESES1", "FADIANO2", "FADIMESES2"}) d.Campo(t, QLatin1String(c), l.bruto(c));
    });
}

Error ImportaAED(EstadoBloque& b, const LineaRemesa& l)
{
    // No header row is touched, so only the applicant has to exist. His row is loaded first so
    // that the update changes these two columns and keeps the rest.
    if (Error e = leeSolicitanteCompl(b)) return e;
    textosCompl(b.datos, kSolCompl, l, {"FSOLEMAIL", "FSOLMOVIL"});
    return b.datos.Actualizar(kSolCompl, false);
}

}  // namespace Importar
