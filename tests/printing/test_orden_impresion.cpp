/*
 * Checks which rows of the print order come out for an application, with which page, copies,
 * report and inputs, and that an incomplete selection is refused. The plain tests build a
 * selection, the facts of an application and its sheet counts by hand and pass them straight to
 * the rule functions. The fixture tests work with the data of an office: one fills the form of
 * each row directly, the others prepare applications with cierra, set the options, run imprime and
 * read the jobs the printer object received. Rows are addressed by their number, which starts at
 * 1, not by their index.
 */
#include <gtest/gtest.h>

#include "printing/forms/registro_formularios.h"
#include "printing/lista_documentos.h"
#include "printing/oficina_imprimir.h"
#include "printing/orden_impresion.h"

using namespace Impresion;

namespace {

// Turns a row number into an index, so row 25 is element 24. There is no range check: callers must
// stay within 1 to 33, the rows the steps test walks through.
const FilaOrden& fila(int numero) { return OrdenImpresion()[numero - 1]; }

// Boxes that are not listed keep the default of SeleccionImpresos. A pagina of 0 stands for no
// page given, which CompruebaSeleccion refuses in Pagina mode.
SeleccionImpresos seleccion(ModoSeleccion modo, std::initializer_list<CajaImpreso> cajas = {}, int pagina = 0)
{
    SeleccionImpresos s;
    s.modo = modo;
    for (CajaImpreso c : cajas) s.cajas[c] = true;
    s.pagina = pagina;
    return s;
}

// Sets the counts by field name. A field left out is not set at all, and the cases below expect
// its form not to print, just as with a count of 0.
PaginasImpresos cuentas(std::initializer_list<std::pair<const char*, int>> l)
{
    PaginasImpresos p;
    for (const auto& [campo, n] : l) p.set(QLatin1String(campo), n);
    return p;
}

TEST(OrdenImpresion, TheRowsThatPrintForAnApplicationInAMode)
{
    // The variants are copied from one another, so the order matters: each flag has to be set
    // before the next copy is taken. The object borrador is left with its defaults, so the draft
    // cases rely on a default DatosOrden being a draft.
    DatosOrden ordinaria;
    ordinaria.borrador = false;
    DatosOrden modificacion = ordinaria;
    modificacion.modificacion = true;
    DatosOrden con5311 = modificacion;
    con5311.error5311 = true;
    DatosOrden borrador;
    DatosOrden remolacha = ordinaria;
    remolacha.remolachaComplementaria = true;
    DatosOrden conCertificados = ordinaria;
    conCertificados.certificadoBancario = conCertificados.compromiso = true;
    DatosOrden modificacionCertificados = conCertificados;
    modificacionCertificados.modificacion = true;
    // Only some forms have a count here. That is why row 31 is expected not to print for a
    // modification while row 30 is, although both get the same selection and the same application.
    const PaginasImpresos todas = cuentas({{"FIMPNDG", 1},
                                           {"FIMPNDER", 2},
                                           {"FIMPNLAC", 3},
                                           {"FIMPNAUT", 1},
                                           {"FIMPNDOC", 1},
                                           {"FIMPNMOD1", 2},
                                           {"FIMPNPGR", 1}});
    const PaginasImpresos ninguna;
    struct Caso {
        const char* nombre;
        int fila;
        SeleccionImpresos s;
        DatosOrden d;
        PaginasImpresos p;
        bool imprime;
    };
    const Caso casos[] = {
        {"DG in Todos", 1, seleccion(ModoSeleccion::Todos), ordinaria, todas, true},
        {"DG back evaluated again", 2, seleccion(ModoSeleccion::Todos), ordinaria, todas, true},
        {"no DG for complementary beet", 1, seleccion(ModoSeleccion::Todos), remolacha, todas, false},
        {"no DG back for complementary beet", 2, seleccion(ModoSeleccion::Todos), remolacha, todas, false},
        {"a ticked form with count 0", 3, seleccion(ModoSeleccion::Alguno, {optDER}), ordinaria, ninguna, false},
        {"a form not ticked", 3, seleccion(ModoSeleccion::Alguno, {optPAC}), ordinaria, todas, false},
        {"DER by its page", 3, seleccion(ModoSeleccion::Pagina, {optDER}, 2), ordinaria, todas, true},
        {"DG not by page", 1, seleccion(ModoSeleccion::Pagina, {optDG}, 1), ordinaria, todas, false},
        {"PGR not by page", 8, seleccion(ModoSeleccion::Pagina, {optPGR}, 1), ordinaria, todas, false},
        {"DOC not by page", 20, seleccion(ModoSeleccion::Pagina, {optDOC}, 1), ordinaria, todas, false},
        {"DOC back not by page", 21, seleccion(ModoSeleccion::Pagina, {optDOC}, 1), ordinaria, todas, false},
        {"annex not by page", 29, seleccion(ModoSeleccion::Pagina, {optAnexo}, 1), ordinaria, todas, false},
        {"allegation not by page", 30, seleccion(ModoSeleccion::Pagina, {optMODPAC}, 1), modificacion, todas, false},
        {"LAC whole by page", 17, seleccion(ModoSeleccion::Pagina, {optLac}, 2), ordinaria, todas, true},
        {"AUT counted", 22, seleccion(ModoSeleccion::Todos), ordinaria, todas, true},
        {"AUT counted for a modification", 22, seleccion(ModoSeleccion::Todos), modificacion, todas, true},
        {"AUT not counted", 22, seleccion(ModoSeleccion::Todos), ordinaria, ninguna, false},
        {"error list of an ordinary application", 26, seleccion(ModoSeleccion::Todos), ordinaria, ninguna, true},
        {"error list of a modification without 5311", 26, seleccion(ModoSeleccion::Todos), modificacion, ninguna,
         false},
        {"error list of a modification with 5311", 26, seleccion(ModoSeleccion::Todos), con5311, ninguna, true},
        {"bank certificate", 27, seleccion(ModoSeleccion::Todos), conCertificados, ninguna, true},
        {"no bank certificate without its row", 27, seleccion(ModoSeleccion::Todos), ordinaria, ninguna, false},
        {"no bank certificate for a modification", 27, seleccion(ModoSeleccion::Todos), modificacionCertificados,
         ninguna, false},
        {"commitment", 28, seleccion(ModoSeleccion::Alguno, {optComNAL}), conCertificados, ninguna, true},
        {"annex in a final Todos", 29, seleccion(ModoSeleccion::Todos), ordinaria, ninguna, true},
        {"no annex in a draft Todos", 29, seleccion(ModoSeleccion::Todos), borrador, ninguna, false},
        {"annex ticked in a draft", 29, seleccion(ModoSeleccion::Alguno, {optAnexo}), borrador, ninguna, true},
        {"no annex for a modification", 29, seleccion(ModoSeleccion::Todos), modificacion, ninguna, false},
        {"allegation of a modification", 30, seleccion(ModoSeleccion::Todos), modificacion, todas, true},
        {"no allegation for an ordinary application", 30, seleccion(ModoSeleccion::Todos), ordinaria, todas, false},
        {"allegation not counted", 31, seleccion(ModoSeleccion::Todos), modificacion, todas, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(FilaImprime(fila(c.fila), c.s, c.d, c.p), c.imprime);
    }
}

TEST(OrdenImpresion, PagesJobsAndProgressOfTheRows)
{
    // PaginaFila answers 0 for the whole form. Page 4 reaches row 3, but row 17 gets 0 from the
    // same selection because it cannot be split.
    const SeleccionImpresos pagina = seleccion(ModoSeleccion::Pagina, {optDER}, 4);
    EXPECT_EQ(PaginaFila(fila(3), pagina), 4);
    EXPECT_EQ(PaginaFila(fila(17), pagina), 0);  // LAC whole
    EXPECT_EQ(PaginaFila(fila(3), seleccion(ModoSeleccion::Alguno, {optDER})), 0);
    EXPECT_STREQ(fila(6).trabajo, " (CASCARA)");
    EXPECT_STREQ(fila(25).progreso, "   Imprimiendo LISTADO DE COMPROBACIÓN PAC...");
    // Steps after rows 1-5, 12, 20-21, 24, 25 and 30-33.
    const int pasos[] = {1, 1, 1, 1, 4, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1,
                         1, 1, 0, 1, 1, 1, 0, 2, 1, 1, 1, 1, 0, 0, 0, 1};
    for (int i = 0; i < 33; ++i) EXPECT_EQ(OrdenImpresion()[i].pasos, pasos[i]) << i + 1;
}

TEST(OrdenImpresion, TheCheckingListOfABankBranchOrNot)
{
    // The kind of entity only chooses the report of row 25. A leading 2 does not make a bank
    // branch: 203300001 gets the ordinary list and 203990001 the bank one.
    DatosOrden d;
    for (const auto& [entidad, informe] :
         {std::pair{"103010001", "rptLCNoBanco"}, std::pair{"203300001", "rptLCNoBanco"},
          std::pair{"203990001", "rptLCBanco"}}) {
        d.entidadBancaria = EsEntidadBancaria(QLatin1String(entidad));
        EXPECT_EQ(InformeFila(fila(25), d), QLatin1String(informe)) << entidad;
    }
}

TEST(OrdenImpresion, TheSelectionIsCheckedBeforeTheRun)
{
    FakePrompter p;
    EXPECT_TRUE(CompruebaSeleccion(seleccion(ModoSeleccion::Todos), p));
    // Two boxes with one page number are refused without a message, so the log has to be looked at
    // here, before the calls that do write to it.
    EXPECT_FALSE(CompruebaSeleccion(seleccion(ModoSeleccion::Pagina, {optDER, optPAC}, 1), p));
    EXPECT_TRUE(p.log.isEmpty());
    EXPECT_FALSE(CompruebaSeleccion(seleccion(ModoSeleccion::Alguno), p));
    bool foco = false;
    // A missing page also sets the optional flag, which lets the caller move the focus to the page
    // box. The earlier calls leave that argument out.
    EXPECT_FALSE(CompruebaSeleccion(seleccion(ModoSeleccion::Pagina, {optDER}, 0), p, &foco));
    EXPECT_TRUE(foco);
    EXPECT_EQ(p.texts(), QStringList({QStringLiteral("No ha marcado ningún impreso"),
                                      QStringLiteral("No ha indicado el número de página a imprimir")}));
    EXPECT_TRUE(CompruebaSeleccion(seleccion(ModoSeleccion::Pagina, {optDER}, 3), p));
    // CajaSinPagina answers for the box, not for the row. DOC, annex and allegation are not among
    // the boxes without a page, yet FilaImprime still refuses their rows 20, 21, 29 and 30 in
    // Pagina mode, so both answers have to be kept in step with the first test.
    for (CajaImpreso c : {optDG, optPGR, optVN, optICR, optCerBan, optComNAL}) EXPECT_TRUE(CajaSinPagina(c));
    for (CajaImpreso c : {optDOC, optAnexo, optMODPAC, optDER, optLac}) EXPECT_FALSE(CajaSinPagina(c));
}

// Joins the office data and helpers with the gtest fixture, so the tests call cierra, imprime or
// trabajos without a qualifier.
class OrdenEnCorrida : public OficinaImprimir, public ::testing::Test {};

TEST_F(OrdenEnCorrida, EveryFormGetsItsInputs)
{
    PropiedadesFormulario p;
    p.cifNif = kPersona;
    p.nombre = QStringLiteral("PÉREZ GIL ANA");
    p.municipio = QStringLiteral("ALCOY");
    p.numExp = QStringLiteral("4711");
    p.totImp = 9;
    p.borrador = false;
    p.dc = QStringLiteral("427");
    for (const FilaOrden& f : OrdenImpresion()) {
        SCOPED_TRACE(f.numero);
        std::unique_ptr<FormularioOficial> form = CreaFormulario(QLatin1String(f.informe), datos);
        // Stops the test here, since the next line dereferences the form.
        ASSERT_TRUE(form);
        AsignaEntradas(*form, f, p);
        EXPECT_EQ(form->LetCifNif, kPersona);
        // Both of these input kinds leave out file number, DC and total. They differ in the
        // municipality, which CifNifMunicipio still receives.
        const bool soloCif = f.entradas == Entradas::SoloCifNif || f.entradas == Entradas::CifNifMunicipio;
        EXPECT_EQ(form->LetNumExp, soloCif ? QString() : QStringLiteral("4711"));
        EXPECT_EQ(form->LetDC, soloCif ? QString() : QStringLiteral("427"));
        // The conditional applies to the whole chain of alternatives: 0 for the short input kinds
        // and for rows 17 and 18, otherwise 9.
        EXPECT_EQ(form->LetTotImp, soloCif || f.numero == 17 || f.numero == 18 ? 0 : 9);
        EXPECT_EQ(form->LetMunicipio,
                  f.numero == 22 || f.entradas == Entradas::SoloCifNif ? QString() : QStringLiteral("ALCOY"));
    }
}

TEST_F(OrdenEnCorrida, ThreeCopiesOfEveryFormAndOneOfTheAnnex)
{
    ASSERT_GE(cierra(kPersona), 0);
    ASSERT_GE(cierra(kOtra), 0);
    opciones.seleccion.copias = 3;
    imprime({{kPersona, 1}, {kOtra, 1}});
    // Only a lower limit, so that the test does not depend on the exact set of forms two
    // applications produce.
    ASSERT_GE(impresora.received.size(), 4u);
    EXPECT_EQ(impresora.presetCopies, 3);
    int anexos = 0;
    for (const auto& d : impresora.received) {
        SCOPED_TRACE(d.settings.jobName.toStdString());
        // The annex is recognised by the end of its job name. It goes out once whatever the copies
        // asked for, and the total of 2 below means one annex for each application.
        const bool anexo = d.settings.jobName.endsWith(QStringLiteral("(Anexo 1)"));
        anexos += anexo;
        EXPECT_EQ(d.settings.copies, anexo ? 1 : 3);
    }
    EXPECT_EQ(anexos, 2);
}

TEST_F(OrdenEnCorrida, APageOfAFormIsItsFirstAndLastPage)
{
    ASSERT_GE(cierra(kPersona), 0);
    paginas(kPersona, 1,
            {{QStringLiteral("FIMPNDG"), 1}, {QStringLiteral("FIMPNLISTC"), 1}, {QStringLiteral("FIMPNAUT"), 0}},
            QStringLiteral("03"));
    // One page is asked for, so the job must carry it as both ends of its range, 1 to 1, and no
    // other form may be sent.
    opciones.seleccion = seleccion(ModoSeleccion::Pagina, {optLCPAC}, 1);
    imprime({{kPersona, 1}});
    ASSERT_EQ(impresora.received.size(), 1u);
    EXPECT_EQ(impresora.received[0].settings.jobName, QStringLiteral("PÉREZ GIL ANA (Listado comprobación PAC)"));
    EXPECT_EQ(impresora.received[0].settings.fromPage, 1);
    EXPECT_EQ(impresora.received[0].settings.toPage, 1);
}

TEST_F(OrdenEnCorrida, AModificationWithoutError5311GetsNoErrorListAfterOneThatHadIt)
{
    // The first application of the run has the finding; the modification after it has none.
    ASSERT_GE(cierra(kPersona), 0);
    ASSERT_GE(cierra(kPersona, 2, true), 0);
    // This is the inherited fila, which hides the free function of the same name inside the
    // fixture. The finding belongs to application 1 only.
    fila(QStringLiteral("D00ERR"), {{"FERRCIFNIF", kPersona}, {"FERRCODSOL", 1}, {"FERRCODERR", 5311}});
    opciones.seleccion = seleccion(ModoSeleccion::Alguno, {optLisErr});
    // Application 1 must come first: if its finding were still remembered when application 2 is
    // handled, a second job would appear in the list.
    imprime({{kPersona, 1}, {kPersona, 2}});
    EXPECT_EQ(trabajos(), QStringList({QStringLiteral("PÉREZ GIL ANA (Listado errores)")}));
}

}  // namespace
