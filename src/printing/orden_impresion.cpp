/*
 * Decides, row by row, what is printed for one application, from a constant table that pairs each
 * report with its box, its page count, its condition and its inputs. CompruebaSeleccion vets the
 * window's choice and LeeDatosOrden reads the facts that the conditions need; both belong before
 * the walk over OrdenImpresion. For each row FilaImprime then answers whether it prints, and
 * InformeFila, PaginaFila and AsignaEntradas give the report, the page and the form's inputs.
 * Nothing is remembered between calls: the selection, the facts and the page counts come in as
 * arguments each time.
 */
#include "printing/orden_impresion.h"

#include "shell/db/cclasedatosado.h"
#include "shell/text/interaction.h"

namespace Impresion {

namespace {

using C = Condicion;
using P = ModoPagina;
using E = Entradas;

// Steps: one after each of rows 1-4, four after row 5, one after each of rows 6-11, two after row 12, one after
// each of rows 13-19, one after rows 20 and 21 together, one after rows 22 and 23, none after row 24, two after
// row 25, one after each of rows 26-29, one after rows 30-33 together: 33.
constexpr FilaOrden kOrden[] = {
    {1, "rptDG", optDG, "FIMPNDG", C::PaginasDG, P::No, E::Comunes, " (DG - Anverso)", "   Imprimiendo DG Anverso...",
     1},
    {2, "rptDGRev", optDG, "FIMPNDG", C::PaginasDG, P::No, E::Comunes, " (DG - Reverso)",
     "   Imprimiendo DG Reverso...", 1},
    {3, "rptDerechos", optDER, "FIMPNDER", C::Paginas, P::Elegida, E::Comunes, " (DER)", "   Imprimiendo DER ...", 1},
    {4, "rptDERDE", optDERDE, "FIMPNDERDE", C::Paginas, P::Elegida, E::Comunes, " (DERDE)", "   Imprimiendo DERDE ...",
     1},
    {5, "rptPAC", optPAC, "FIMPNPAC1", C::Paginas, P::Elegida, E::Comunes, " (PAC)", "   Imprimiendo PAC ...", 4},
    {6, "rptCascara", optCAS, "FIMPNCAS", C::Paginas, P::Elegida, E::Comunes, " (CASCARA)",
     "   Imprimiendo CÁSCARA ...", 1},
    {7, "rptREM", optREM, "FIMPNREM", C::Paginas, P::Elegida, E::Comunes, " (REM)", "   Imprimiendo REM ...", 1},
    {8, "rptPGR", optPGR, "FIMPNPGR", C::Paginas, P::No, E::Comunes, " (PGR)", "   Imprimiendo PGR ...", 1},
    {9, "rptPGRRev", optPGR, "FIMPNPGR", C::Paginas, P::No, E::Comunes, " (PGR-Rev)", "   Imprimiendo PGR-Rev ...", 1},
    {10, "rptVN", optVN, "FIMPNVN0", C::Paginas, P::No, E::Comunes, " (VN)", "   Imprimiendo VN ...", 1},
    {11, "rptGAN1698", optGAN1698, "FIMPNGANA", C::Paginas, P::Elegida, E::Comunes, " (GAN 1698)",
     "   Imprimiendo GAN-1698 ...", 1},
    {12, "rptICR", optICR, "FIMPNICR", C::Paginas, P::Elegida, E::Comunes, " (ICR)", "   Imprimiendo ICR ...", 2},
    {13, "rptSUB", optSUB, "FIMPNSUB", C::Paginas, P::Elegida, E::Comunes, " (SUB)", "   Imprimiendo SUB ...", 1},
    {14, "rptFOR2080", optFOR0, "FIMPNFOR2080", C::Paginas, P::Elegida, E::Comunes, " (FOR-2080)",
     "   Imprimiendo FOR-2080 ...", 1},
    {15, "rptFOR1257", optFOR1, "FIMPNFOR1257", C::Paginas, P::Elegida, E::Comunes, " (FOR-1257)",
     "   Imprimiendo FOR-1257 ...", 1},
    {16, "rptCER", optCER, "FIMPNCER", C::Paginas, P::Elegida, E::Comunes, " (CER)", "   Imprimiendo CER ...", 1},
    {17, "rptLAC", optLac, "FIMPNLAC", C::Paginas, P::Entera, E::SinTotImp, " (LAC)", "   Imprimiendo LAC ...", 1},
    {18, "rptOVICAP", optOviCap, "FIMPNOVCAL", C::Paginas, P::Entera, E::SinTotImp, " (OVICAP)",
     "   Imprimiendo OVICAP ...", 1},
    // Every common input: the form fills its file-number boxes and its date line.
    {19, "rptSUBFOR", optSUBFOR, "FIMPNSFO", C::Paginas, P::Elegida, E::Comunes, " (SUB-FOR)",
     "   Imprimiendo SUB-FOR ...", 1},
    {20, "rptDOC", optDOC, "FIMPNDOC", C::Paginas, P::No, E::Comunes, " (DOC)", "   Imprimiendo DOC ...", 0},
    {21, "rptDOCRev", optDOC, "FIMPNDOC", C::Paginas, P::No, E::Comunes, " (DOC - Rev)", "   Imprimiendo DOC - Rev ...",
     1},
    // Printed when counted, as every counted form: the count is the pages printed.
    {22, "rptAUT", optAUT, "FIMPNAUT", C::Paginas, P::Elegida, E::SinMunicipio, " (AUT)", "   Imprimiendo AUT ...", 1},
    {23, "rptRAS", optRAS, "FIMPNRAS", C::Paginas, P::Elegida, E::Comunes, " (RAS)", "   Imprimiendo RAS ...", 1},
    {24, "rptCom", optCOND, "FIMPNCOM", C::Paginas, P::Elegida, E::Comunes, " (COND-COM)",
     "   Imprimiendo COND-COM ...", 0},
    {25, "rptLCBanco", optLCPAC, "FIMPNLISTC", C::Paginas, P::Elegida, E::Comunes, " (Listado comprobación PAC)",
     "   Imprimiendo LISTADO DE COMPROBACIÓN PAC...", 2},
    {26, "rptErrores", optLisErr, "", C::Errores, P::Elegida, E::Comunes, " (Listado errores)",
     "   Imprimiendo LISTADO DE ERRORES ...", 1},
    {27, "rptCertiban", optCerBan, "", C::CertBan, P::No, E::SoloCifNif, " (Certificado bancario)",
     "   Imprimiendo CERTIFICADO BANCARIO ...", 1},
    {28, "rptCompromiso", optComNAL, "", C::Compromiso, P::No, E::SoloCifNif, " (Compromiso no alimentario)",
     "   Imprimiendo COMPROMISO NO ALIMENTARIO ...", 1},
    {29, "rptAnexo1", optAnexo, "", C::Anexo, P::No, E::CifNifMunicipio, " (Anexo 1)", "   Imprimiendo ANEXO 1...", 1},
    {30, "rptMODPAC", optMODPAC, "FIMPNMOD1", C::Alegacion, P::No, E::Comunes, " (ALEGA-PAC)",
     "   Imprimiendo ALEGA-PAC ...", 0},
    {31, "rptAlegaGeneral", optALEGEN, "FIMPNMGEN", C::Alegacion, P::No, E::Comunes, " (ALEGA-GENERAL)",
     "   Imprimiendo ALEGA-GENERAL ...", 0},
    {32, "rptAlegaDOC", optALEDOC, "FIMPNMDOC", C::Alegacion, P::No, E::Comunes, " (ALEGA-DOCUMENTOS)",
     "   Imprimiendo ALEGA-DOC ...", 0},
    {33, "rptModCAS", optMODCAS, "FIMPNMCAS", C::Alegacion, P::No, E::Comunes, " (ALEGA-CAS)",
     "   Imprimiendo ALEGA-CAS ...", 1},
};

// Being constexpr, it lets the compiler add up the pasos column for the assertion below.
constexpr int sumaPasos()
{
    int n = 0;
    for (const FilaOrden& f : kOrden) n += f.pasos;
    return n;
}
// A row added or a pasos value changed without its counterpart stops the build. The steps add up
// as 4 + 4 + 6 + 2 + 7 + 1 + 2 + 2 + 4 + 1 = 33, in the groups listed above the table.
static_assert(std::size(kOrden) == 33 && sumaPasos() == kPasosImpresion);

// The answer in hay counts only when the returned error is clear, so callers test the error first.
Error existe(cClaseDatosADO& datos, const QString& sql, const QVariantList& valores, bool& hay)
{
    Error e;
    hay = !datos.LeerLista(sql, valores, e).isEmpty();
    return e;
}

}  // namespace

// Paired with CajaImpreso by position alone. One caption too many does not compile, but one too
// few would leave a null pointer at the end, and two swapped captions go unnoticed.
const std::array<const char*, kCajasImpreso> kTitulosCajas = {
    "DG",         "DER",          "DERDE",   "PAC", "CAS",         "FOR2080",       "FOR1257",
    "CER",        "SUBFOR",       "PGR",     "VN",  "GAN-1698",    "ZMZD",          "SUB",
    "DOC",        "AUT",          "COND",    "RAS", "OVICAP",      "LAC",           "ALE-PAC",
    "ALE-CAS",    "ALE-DOC",      "ALE-GEN", "REM", "L.Comp. PAC", "List. Errores", "Anexo Represent.",
    "Cert. Ban.", "Comp.No Alim."};

bool CajaSinPagina(CajaImpreso caja)
{
    return caja == optDG || caja == optPGR || caja == optVN || caja == optICR || caja == optCerBan || caja == optComNAL;
}

bool CompruebaSeleccion(const SeleccionImpresos& s, Prompter& prompter, bool* pideFocoPagina)
{
    // Cleared before the first return, so the caller finds a definite value on every path; the
    // pointer itself may be null.
    if (pideFocoPagina) *pideFocoPagina = false;
    if (s.modo == ModoSeleccion::Todos) return true;
    int marcadas = 0;
    // The count is raised inside the condition, ahead of the mode test, so it is also right for
    // "Alguno", where several boxes are allowed. In page mode the second ticked box ends the check
    // at once.
    for (bool c : s.cajas)
        if (c && ++marcadas > 1 && s.modo == ModoSeleccion::Pagina) return false;
    if (marcadas == 0) {
        prompter.message(QStringLiteral("No ha marcado ningún impreso"), Icon::Warning);
        return false;
    }
    // Tested after the boxes, so with neither box nor page given only the warning about the boxes
    // appears. Just 0 is refused here; the upper limit is not checked.
    if (s.modo == ModoSeleccion::Pagina && s.pagina == 0) {
        prompter.message(QStringLiteral("No ha indicado el número de página a imprimir"), Icon::Warning);
        if (pideFocoPagina) *pideFocoPagina = true;
        return false;
    }
    return true;
}

// The span points at a table with static lifetime, so it can be kept without copying the rows.
std::span<const FilaOrden> OrdenImpresion() { return kOrden; }

// Two filters in turn: the user's selection first, then the row's own condition. A ticked box
// therefore does not force a form out: with a count of 0, a row under Paginas stays unprinted in
// each mode.
bool FilaImprime(const FilaOrden& fila, const SeleccionImpresos& s, const DatosOrden& d, const PaginasImpresos& paginas)
{
    switch (s.modo) {
    // The boxes are not looked at in this mode, whatever ticks they still hold.
    case ModoSeleccion::Todos: break;
    case ModoSeleccion::Alguno:
        if (!s.cajas[fila.caja]) return false;
        break;
    case ModoSeleccion::Pagina:
        // A ticked box is not enough here: a row marked No cannot print by page and drops out.
        if (!s.cajas[fila.caja] || fila.pagina == ModoPagina::No) return false;
        break;
    }
    // Rows 26 to 29 have an empty campo; testing its first character skips the lookup for them,
    // and their conditions do not use cuenta.
    const bool cuenta = *fila.campo && paginas[QLatin1String(fila.campo)] > 0;
    switch (fila.condicion) {
    case C::Paginas: return cuenta;
    case C::PaginasDG: return cuenta && !d.remolachaComplementaria;
    case C::Errores: return !d.modificacion || d.error5311;
    case C::CertBan: return !d.modificacion && d.certificadoBancario;
    case C::Compromiso: return !d.modificacion && d.compromiso;
    case C::Anexo: return !d.modificacion && !(s.modo == ModoSeleccion::Todos && d.borrador);
    case C::Alegacion: return d.modificacion && cuenta;
    }
    // Each Condicion returns above, so this is reached only by a value outside the enumeration. A
    // new condition needs its own case, or its rows will not print.
    return false;
}

// For the checking list the capture post decides and the name in the table is not read, so
// changing that report means changing it here.
QString InformeFila(const FilaOrden& fila, const DatosOrden& d)
{
    if (fila.caja == optLCPAC) return d.entidadBancaria ? QStringLiteral("rptLCBanco") : QStringLiteral("rptLCNoBanco");
    return QLatin1String(fila.informe);
}

int PaginaFila(const FilaOrden& fila, const SeleccionImpresos& s)
{
    // With page 3 chosen, row 5 gives 3 while row 17, marked Entera, gives 0 and prints whole.
    // Rows marked No also give 0, though FilaImprime has already refused them in page mode.
    return s.modo == ModoSeleccion::Pagina && fila.pagina == ModoPagina::Elegida ? s.pagina : 0;
}

// The exceptions come after asigna because it hands over the common inputs; set earlier, they
// could be overwritten. The last two cases do not call it, so the form's other inputs stay as they
// were.
void AsignaEntradas(FormularioOficial& f, const FilaOrden& fila, const PropiedadesFormulario& p)
{
    switch (fila.entradas) {
    case E::Comunes: f.asigna(p); return;
    case E::SinTotImp:
        f.asigna(p);
        f.LetTotImp = 0;
        return;
    case E::SinMunicipio:
        f.asigna(p);
        f.LetMunicipio.clear();
        return;
    case E::SoloCifNif: f.LetCifNif = p.cifNif; return;
    case E::CifNifMunicipio:
        f.LetCifNif = p.cifNif;
        f.LetMunicipio = p.municipio;
        return;
    }
}

Error HayError5311(cClaseDatosADO& datos, const QString& cifNif, int solicitud, bool& hay)
{
    Error e;
    hay = !datos
               .LeerLista(QStringLiteral("SELECT 1 FROM D00ERR WHERE FERRCIFNIF = ? AND FERRCODSOL = ? AND "
                                         "FERRCODERR = 5311 LIMIT 1"),
                          {cifNif, solicitud}, e)
               .isEmpty();
    return e;
}

// Leaves borrador and entidadBancaria untouched: the caller has to set them, or the draft default
// of true and the non-bank list apply. After an error d may be only partly filled.
Error LeeDatosOrden(cClaseDatosADO& datos, const QString& cifNif, int solicitud, DatosOrden& d)
{
    Error e;
    const RowList de1 = datos.LeerLista(
        QStringLiteral("SELECT FDE1MODIFI, FDE1COMREM FROM D00DE1 WHERE FDE1CIFNIF = ? AND FDE1CODSOL = ?"),
        {cifNif, solicitud}, e);
    if (e) return e;
    // The values are read by position, so the order of the columns in the SELECT must stay as it
    // is.
    d.modificacion = de1.value(0).toLongLong() != 0;
    d.remolachaComplementaria = de1.value(1).toLongLong() != 0;
    // Taken afresh for each application: it belongs to that one only.
    d.error5311 = false;
    // Asked only for a modification, since FilaImprime looks at error5311 in no other case.
    if (d.modificacion && (e = HayError5311(datos, cifNif, solicitud, d.error5311))) return e;
    // The certificate and the commitment are looked up by CIF/NIF alone, so the applicant's
    // applications share the same answer.
    if ((e = existe(datos, QStringLiteral("SELECT 1 FROM D00CBN WHERE FCBNCIFNIF = ? LIMIT 1"), {cifNif},
                    d.certificadoBancario)))
        return e;
    return existe(datos, QStringLiteral("SELECT 1 FROM D00CNL WHERE FCNLCIFNIF = ? LIMIT 1"), {cifNif}, d.compromiso);
}

}  // namespace Impresion
