/*
 * Checks how many sheets each form of an application takes and how those counts add up to its
 * total. Most tests create an application with nueva, add the rows a form prints, run the count
 * with cuenta or cuentaCampo and read the result from the D00IMP buffer with pagina. That buffer
 * is shared, so pagina speaks of the application counted last. The plain tests call the paging and
 * line-building functions directly with lists made by hand. Many cases sit on either side of a
 * full sheet, where an error of one line shows.
 */
#include <gtest/gtest.h>

#include "printing/paginacion.h"
#include "printing/paginas_fixture.h"
#include "validation/resumen_sup.h"

using Impresion::Paginas;

TEST(Paginacion, SheetsOfNLinesAtKASheet)
{
    struct Caso {
        int n, k, hojas;
    };
    // Rounds up, and no lines give no sheet. A full sheet must not open another: 25 lines at 25 a
    // sheet stay at 1, and 26 make 2.
    for (const Caso c : {Caso{0, 5, 0}, Caso{0, 25, 0}, Caso{1, 5, 1}, Caso{5, 5, 1}, Caso{6, 5, 2}, Caso{24, 25, 1},
                         Caso{25, 25, 1}, Caso{26, 25, 2}, Caso{64, 64, 1}, Caso{65, 64, 2}}) {
        SCOPED_TRACE(testing::Message() << c.n << "/" << c.k);
        EXPECT_EQ(Paginas(c.n, c.k), c.hojas);
    }
}

class CuentaPaginas : public PaginasFixture {};

TEST_F(CuentaPaginas, ParcelFormsCountTheirEnclosureLines)
{
    struct Caso {
        int impreso, lineas;
        const char* campo;
        int hojas;
    };
    // Gives each case a parcel number of its own, from 101 on, so that the cases do not share
    // parcels.
    int k = 0;
    // The sheets differ in size: form 1 is full at 11 lines and form 3 at 9, and one more line
    // opens a second sheet.
    for (const Caso c : {Caso{1, 11, "FIMPNPAC1", 1}, Caso{1, 12, "FIMPNPAC1", 2}, Caso{3, 9, "FIMPNCAS", 1},
                         Caso{3, 10, "FIMPNCAS", 2}}) {
        SCOPED_TRACE(testing::Message() << c.campo << " " << c.lineas);
        const int sol = nueva(OficinaImpresion::kPersona, {"FDECPUNICO", "FDECFRUCAS"});
        parcelas(OficinaImpresion::kPersona, sol, c.impreso, c.lineas, 100 + ++k);
        EXPECT_EQ(cuentaCampo(OficinaImpresion::kPersona, sol, c.campo), c.hojas);
        // Reads the area summary from the count just made by cuentaCampo, without counting again.
        EXPECT_EQ(pagina("FIMPNRAS"), 1);
    }
}

TEST_F(CuentaPaginas, AnOrdinaryApplicationWithoutLinesKeepsItsStoredAreaSummaryCount)
{
    const int sol = nueva(OficinaImpresion::kPersona, {"FDECPUNICO"});
    // Old counts are stored first to tell what counting replaces from what it keeps: without lines
    // the 3 in FIMPNRAS stays, while the 4 in FIMPNPAC1 goes back to 0.
    o.paginas(OficinaImpresion::kPersona, sol, {{QStringLiteral("FIMPNRAS"), 3}, {QStringLiteral("FIMPNPAC1"), 4}});
    cuenta(OficinaImpresion::kPersona, sol);
    EXPECT_EQ(pagina("FIMPNRAS"), 3);
    for (const char* c : {"FIMPNPAC1", "FIMPNCAS", "FIMPNFOR2080", "FIMPNFOR1257", "FIMPNREM", "FIMPNCER"})
        EXPECT_EQ(pagina(c), 0) << c;
}

TEST_F(CuentaPaginas, CertificateCountsEveryMaintenanceRowWhenAParcelAsksForThePremium)
{
    // Has to come before the cases, one of which puts its parcel on form 4 instead of form 5.
    cultivoFormulario4();
    struct Caso {
        const char* nombre;
        int impreso;
        const char* lineas;
        int mantenimientos, hojas;
    };
    int k = 0;
    // The premium alone is worth one sheet, even without maintenance rows; without premium and
    // rows there is none. Seven rows need a second sheet on either form, so a count that stopped
    // at the first sheet would fail.
    for (const Caso c : {Caso{"form 5 Q, 7 rows", 5, "Q", 7, 2}, Caso{"form 5 Z, no rows", 5, "Z", 0, 1},
                         Caso{"form 4 Q, 7 rows", 4, "Q", 7, 2}, Caso{"no premium, no rows", 5, "S", 0, 0}}) {
        SCOPED_TRACE(c.nombre);
        const QString cif = OficinaImpresion::kPersona;
        const int sol = nueva(cif, {"FDECPUNICO", "FDECFOR1"});
        const int numero = parcelaForestal(cif, sol, 200 + ++k, 1, QLatin1String(c.lineas), c.impreso);
        // The rows hang on the number parcelaForestal returned, and each gets a code of its own,
        // E1 to E7, so that none repeats another.
        for (int i = 1; i <= c.mantenimientos; ++i)
            mantenimiento(cif, sol, c.impreso, numero, QStringLiteral("E%1").arg(i));
        EXPECT_EQ(cuentaCampo(cif, sol, "FIMPNCER"), c.hojas);
    }
}

TEST_F(CuentaPaginas, GeneralDataPageAndCommitments)
{
    const QString cif = OficinaImpresion::kPersona;
    struct Caso {
        const char* nombre;
        QString cif;
        int sol;
        int dg, com;
    };
    const int ordinaria = nueva(cif, {"FDECPUNICO"});
    const int calidad = nueva(OficinaImpresion::kGanadero, {"FDECOVPCAL"});
    // Neither mark has a window: the import of applications brings them.
    o.t.exec(QStringLiteral("UPDATE D00DE1 SET FDE1SOLOCAL = 1 WHERE FDE1CIFNIF = ? AND FDE1CODSOL = ?"),
             {OficinaImpresion::kGanadero, calidad});
    // The two counts are not tied together: an application for quality only has no general data
    // page but keeps its commitments. The modification and the beet application are not created in
    // this test; the fixture has to bring them.
    for (const Caso& c :
         {Caso{"ordinary", cif, ordinaria, 1, 1}, Caso{"quality only", OficinaImpresion::kGanadero, calidad, 0, 1},
          Caso{"modification", cif, 2, 0, 0}, Caso{"complementary beet", OficinaImpresion::kRemolacha, 1, 0, 0}}) {
        SCOPED_TRACE(c.nombre);
        cuenta(c.cif, c.sol);
        EXPECT_EQ(pagina("FIMPNDG"), c.dg);
        EXPECT_EQ(pagina("FIMPNCOM"), c.com);
    }
    // Must stay after the loop, because it marks all the applications of this applicant and the
    // ordinary case above still expects 1. The recount shows that the mark alone takes the page
    // away.
    o.t.exec(QStringLiteral("UPDATE D00SOL SET FSOLYADG = 1 WHERE FSOLCIFNIF = ?"), {cif});
    EXPECT_EQ(cuentaCampo(cif, ordinaria, "FIMPNDG"), 0);
}

TEST_F(CuentaPaginas, LivestockAgriEnvironmentFormHasASheetPerSubMeasureOneHolding)
{
    const QString cif = OficinaImpresion::kGanadero;
    const int sol = nueva(cif, {"FDECSOLAMB", "FDECSOLS1A", "FDECSOLSM2"});
    // Starts at 2 because holding 1 is already there. Each new holding gets one line of
    // sub-measure 1.
    for (int i = 2; i <= 4; ++i) {
        explotacion(cif, codigoExplotacion(i), 1);
        lineaGanadera(cif, sol, Ganaderia::kSM1, {{QStringLiteral("Código Explotación"), codigoExplotacion(i)}});
    }
    // Nine breed lines on a single holding, so that they are spread differently from the
    // sub-measure 1 lines. With both kinds present the form is expected to take 3 sheets, as many
    // as there are holdings with a sub-measure 1 line.
    for (int i = 0; i < 9; ++i)
        lineaGanadera(cif, sol, Ganaderia::kRazas,
                      {{QStringLiteral("Especie"), QStringLiteral("BOVINO")},
                       {QStringLiteral("CodEsp"), QStringLiteral("01")},
                       {QStringLiteral("Raza"), QStringLiteral("MERIDANA")},
                       {QStringLiteral("CodRaz"), QStringLiteral("001")},
                       {QStringLiteral("CodExp"), codigoExplotacion(2)}});
    EXPECT_EQ(cuentaCampo(cif, sol, "FIMPNGANA"), 3);
}

TEST_F(CuentaPaginas, PremiumFormCountsTheLargerOfItsFrontAndReverse)
{
    const QString cif = OficinaImpresion::kGanadero;
    // Holds the order number of each holding: 1 for the one that already exists, then those
    // explotacion returns. Index i therefore belongs to codigoExplotacion(i + 1), and the loops
    // below depend on that match.
    QList<qint64> ordenes{1};
    for (int i = 2; i <= 3; ++i) ordenes << explotacion(cif, codigoExplotacion(i), 1);
    // 3 bovine holdings (one of them mixed) and 6 partners: the partners need a second front sheet.
    const int socios = nueva(cif, {"FDECPRIVNO", "FDECPAGEXP"});
    for (int i = 0; i < 3; ++i) lineaPGR(cif, socios, codigoExplotacion(i + 1), ordenes[i]);
    profesionales(cif, socios, 6);
    // Front and reverse share the same paper, so the result is the larger of the two and not their
    // sum: two fronts and one reverse make 2 sheets.
    EXPECT_EQ(cuentaCampo(cif, socios, "FIMPNPGR"), 2);
    // 2 bovine holdings and 25 pasture enclosures: a second reverse sheet.
    const int recintos = nueva(cif, {"FDECPRIVNO", "FDECPUNICO"});
    for (int i = 0; i < 2; ++i) lineaPGR(cif, recintos, codigoExplotacion(i + 1), ordenes[i]);
    QList<Linea> lineas;
    // Each enclosure is created before parcela refers to it. All 25 belong to one parcel, so it is
    // the enclosures that fill the reverse, not the parcels.
    for (int i = 1; i <= 25; ++i) {
        recinto(cif, 300, i);
        lineas << Linea{300, i};
    }
    parcela(cif, recintos, Parcela{}, lineas);
    recintosPGR(cif, recintos, codigoExplotacion(1));
    EXPECT_EQ(cuentaCampo(cif, recintos, "FIMPNPGR"), 2);
    // Partners without holdings print no form.
    const int soloSocios = nueva(cif, {"FDECPRIVNO", "FDECPAGEXP"});
    profesionales(cif, soloSocios, 3);
    EXPECT_EQ(cuentaCampo(cif, soloSocios, "FIMPNPGR"), 0);
    EXPECT_EQ(pagina("FIMPNVN0"), 0);
}

TEST_F(CuentaPaginas, DocumentationFormPrintsTwoGroupsASheetOnItsReverse)
{
    const QString cif = OficinaImpresion::kPersona;
    Error e;
    const RowList api = datos.LeerLista(QStringLiteral("SELECT CIF, TIPO FROM M00API ORDER BY ID"), e);
    // The cases pick rows 0 to 4 of this list, so fewer than five would read past its end.
    ASSERT_GE(api.rowCount(), 5);
    struct Caso {
        const char* nombre;
        QList<QPair<int, int>> lineas;  // row of M00API, type
        int hojas;
    };
    // A group is one entity, whatever the number of types it has: rows {0, 2} and {0, 3} count
    // once, so three rows make 2 groups and 1 sheet. Five groups at two a sheet make 3.
    for (const Caso& c : {Caso{"no group", {}, 1}, Caso{"3 rows of 2 groups", {{0, 2}, {0, 3}, {1, 3}}, 1},
                          Caso{"5 groups", {{0, 2}, {1, 3}, {2, 4}, {3, 2}, {4, 3}}, 3}}) {
        SCOPED_TRACE(c.nombre);
        const int sol = nueva(cif, {"FDECPUNICO", "FDECFRUCAS"});
        for (const auto& [fila, tipo] : c.lineas) grupoAPI(cif, sol, Values::asText(api.value(fila, 0)), tipo);
        cuenta(cif, sol);
        // The documentation form is counted in a step of its own after cuenta. The last argument
        // says whether documentation is needed for another reason; with false the result rests on
        // the application and its groups. A returned error would convert to true.
        ASSERT_FALSE(Impresion::CuentaImpresoDOC(datos, cif, sol, false));
        EXPECT_EQ(pagina("FIMPNDOC"), c.hojas);
    }
}

TEST_F(CuentaPaginas, DocumentationNeededByTheCommonPastureCertificateAlone)
{
    const QString cif = OficinaImpresion::kPersona;
    // Follows the order the counting needs: count the application, ask whether documentation is
    // needed, hand that answer to the count of the form, and read the field. It returns 1 or 0 in
    // the cases below, which add no groups.
    const auto documentacion = [&](int sol) {
        cuenta(cif, sol);
        Error e;
        const bool necesaria = Impresion::DocumentacionNecesaria(datos, cif, sol, false, e);
        EXPECT_FALSE(e);
        EXPECT_FALSE(Impresion::CuentaImpresoDOC(datos, cif, sol, necesaria));
        return pagina("FIMPNDOC");
    };
    NullProgress progreso;
    QString tipo;
    const int comunal = nueva(cif, {"FDECPUNICO"});
    recinto(cif, 400, 1);
    // A parcel declared as common pasture is the only reason for documentation in this
    // application.
    Parcela pasto;
    pasto.producto = QStringLiteral("059");
    pasto.variedad = QStringLiteral("000");
    pasto.lineas = QStringLiteral("O");
    pasto.pastosComun = true;
    parcela(cif, comunal, pasto, {Linea{400, 1}});
    // The area validation marks the application as declaring common pasture.
    ResumenSuperficies::ResumenSup(datos, prompter, progreso, nullptr, cif, comunal, tipo);
    // Drops the messages of the area validation, which are not what this test looks at.
    prompter.log.clear();
    // Makes sure the mark was really stored. Without it the count below could be wrong for a
    // reason that has nothing to do with paging.
    ASSERT_TRUE(Values::asFlag(o.t.scalar(QStringLiteral("SELECT FDECPASCOM FROM D00DEC WHERE FDECCIFNIF = ? AND "
                                                         "FDECCODSOL = ?"),
                                          {cif, comunal})));
    EXPECT_EQ(documentacion(comunal), 1);
    // The counterpart: the same kind of application with an ordinary parcel needs no
    // documentation, so its form is not counted at all.
    const int ninguna = nueva(cif, {"FDECPUNICO"});
    recinto(cif, 401, 1);
    parcela(cif, ninguna, Parcela{}, {Linea{401, 1}});
    EXPECT_EQ(documentacion(ninguna), 0);
}

TEST_F(CuentaPaginas, SubrogationCountsTheHoldersItsFormPrints)
{
    const QString cif = OficinaImpresion::kGanadero;
    const int sol = nueva(cif, {"FDECPUNICO", "FDECSOLAMB", "FDECSOLSM2", "FDECSOLS12", "FDECSOLSM4", "FDECSOLS1A",
                                "FDECNELP", "FDECSUBROG"});
    // Three holders with a different outcome each: one with enclosures, breeds and species, one
    // with beehives only, and one whose only breed line ends up without units.
    const QString recintosRazas = nif(51000001), colmenas = nif(51000002), sinUnidades = nif(51000003);
    subrogado(cif, sol, recintosRazas);
    subrogado(cif, sol, colmenas, 40, codigoExplotacion(1), 1);
    subrogado(cif, sol, sinUnidades);
    QList<Linea> lineas;
    for (int i = 1; i <= 6; ++i) {
        recinto(cif, 500, i);
        // The fifth value names the holder the enclosure is subrogated from, so all six lines
        // count for the first one.
        lineas << Linea{500, i, 1, 1, recintosRazas, 0.5};
    }
    Parcela p;
    p.medida1 = QStringLiteral("12");
    parcela(cif, sol, p, lineas);
    // Writes a breed line of 2 units for the given holder. The line without units has to be
    // written this way too and set to 0 afterwards.
    const auto raza = [&](const QString& titular) {
        lineaGanadera(cif, sol, Ganaderia::kSubrogSM2,
                      {{QStringLiteral("Especie"), QStringLiteral("OVINO")},
                       {QStringLiteral("CodEsp"), QStringLiteral("02")},
                       {QStringLiteral("Raza"), QStringLiteral("CHURRA DE LOS LLANOS")},
                       {QStringLiteral("CodRaza"), QStringLiteral("001")},
                       {QStringLiteral("UGMSUB"), QStringLiteral("2")},
                       {QStringLiteral("NifSub"), titular}});
    };
    for (int i = 0; i < 3; ++i) raza(recintosRazas);
    lineaGanadera(cif, sol, Ganaderia::kSubrogSM4,
                  {{QStringLiteral("Especie"), QStringLiteral("OVINO")},
                   {QStringLiteral("CodEsp"), QStringLiteral("02")},
                   {QStringLiteral("UGMSUB"), QStringLiteral("3")},
                   {QStringLiteral("NifSub"), recintosRazas}});
    // A breed line without livestock units (the window refuses them; an imported application may bring one).
    raza(sinUnidades);
    o.t.exec(QStringLiteral("UPDATE D00SM2 SET FSM2UGMSUB = 0 WHERE FSM2NIFSUB = ?"), {sinUnidades});
    // 2 sheets for the enclosures and breeds, 1 for the beehives; none for the holder the form leaves out.
    EXPECT_EQ(cuentaCampo(cif, sol, "FIMPNSUB"), 3);
}

TEST(Paginacion, SubrogationHoldersTakeOnlyTheRowsThatNameThemWhole)
{
    // Builds a list of one column, as a query would return it, so the matching can be tried
    // without a database.
    const auto lista = [](const char* columna, const QStringList& nifs) {
        QList<QVariantList> filas;
        for (const QString& n : nifs) filas << QVariantList{n};
        return RowList({QLatin1String(columna)}, filas);
    };
    // A NIF that holds another one, and a holder row without a NIF.
    const RowList titulares = lista("FTSUNIFSUB", {QStringLiteral("1234567L"), QString()});
    const RowList recintos =
        lista("FPACNIFSUB", {QStringLiteral("1234567L"), QStringLiteral("01234567L"), QStringLiteral("1234567L "),
                             QStringLiteral("1234567L"), QStringLiteral("1234567L"), QStringLiteral("1234567L")});
    const RowList razas =
        lista("FSM2NIFSUB", {QStringLiteral("01234567L"), QStringLiteral("01234567L"), QStringLiteral("01234567L")});
    const RowList especies = lista("FSM4NIFSUB", {});
    const QList<Impresion::TitularSUB> t = Impresion::TitularesSUB(titulares, recintos, razas, especies);
    ASSERT_EQ(t.size(), 2);
    // Rows are matched by the whole NIF, with surrounding blanks ignored: row 2 has a trailing
    // blank and is taken, while row 1 only contains the holder's NIF and is not. The values are
    // indexes into recintos, not the rows themselves.
    EXPECT_EQ(t[0].recintos, (QList<int>{0, 2, 3, 4, 5}));
    EXPECT_TRUE(t[0].razas.isEmpty());
    EXPECT_EQ(t[0].hojas, 2);
    // An empty NIF must not match everything. This holder gets no rows but still takes one sheet,
    // which brings the total to 2 + 1 = 3.
    EXPECT_TRUE(t[1].recintos.isEmpty());
    EXPECT_EQ(t[1].hojas, 1);
    EXPECT_EQ(Impresion::HojasSUB(t), 3);
}

TEST_F(CuentaPaginas, AfforestationSubrogationCountsEachHolderAndFileWhole)
{
    const QString cif = OficinaImpresion::kPersona;
    const QString titular = nif(52000001);
    struct Caso {
        const char* nombre;
        QList<QPair<QString, int>> expedientes;  // file, parcels
        int hojas;
    };
    int k = 600;
    // Sheets are not shared between files: 10 parcels fit on one sheet, so two files of 10 make 2.
    // File 12 is also the beginning of 123; if it were matched by its beginning it would collect
    // all 20 parcels, take two sheets and raise the total to 3.
    for (const Caso& c : {Caso{"17 parcels of one file", {{QStringLiteral("12"), 17}}, 2},
                          Caso{"files 12 and 123", {{QStringLiteral("12"), 10}, {QStringLiteral("123"), 10}}, 2}}) {
        SCOPED_TRACE(c.nombre);
        const int sol = nueva(cif, {"FDECPUNICO", "FDECFOR1", "FDECSUBFOR"});
        for (const auto& [expediente, parcelas] : c.expedientes) {
            subrogadoForestal(cif, sol, titular, expediente);
            // A new parcel number for each file, continued across the cases, keeps their parcels
            // apart; i then tells those of one file from each other.
            ++k;
            for (int i = 1; i <= parcelas; ++i) {
                const int numero = parcelaForestal(cif, sol, k, i, QStringLiteral("Q"));
                // The holder and file are added to each parcel separately, after subrogadoForestal
                // has registered the pair. If one is refused, the messages shown are printed with
                // the failure.
                EXPECT_TRUE(
                    Declaracion::AgregaSubrogacion(datos, prompter, {cif, sol, 5, numero}, {titular, expediente, 1}))
                    << textos();
            }
        }
        EXPECT_EQ(cuentaCampo(cif, sol, "FIMPNSFO"), c.hojas);
    }
}

TEST_F(CuentaPaginas, EntitlementDetailCountsTheListItsFormPrints)
{
    const QString cif = OficinaImpresion::kPersona;
    // The first ten entitlements differ from the rest in type and flag. They are the ones the case
    // with B.3 is expected to select, 10 out of 70.
    for (int i = 1; i <= 70; ++i) ASSERT_TRUE(o.guardaDerecho(cif, i, i <= 10 ? 3 : 1, i <= 10, 100 + i));
    const int sol = nueva(cif, {"FDECPUNICO"});
    struct Caso {
        const char* nombre;
        Solicitantes::OpcionesDerechos opciones;
        int der, derde;
    };
    Solicitantes::OpcionesDerechos todas, parte, ambas;
    todas.a1 = true;
    parte.a2 = true;
    ambas.a2 = ambas.b3 = true;
    // The detail depends on the options: with A.1 there is no list, with A.2 all 70 take 2 sheets,
    // and with A.2 and B.3 the ten selected take 1. The main form stays at one sheet throughout.
    for (const Caso& c : {Caso{"all entitlements", todas, 1, 0}, Caso{"a part: all 70", parte, 1, 2},
                          Caso{"a part and B.3: the 10 justified with area", ambas, 1, 1}}) {
        SCOPED_TRACE(c.nombre);
        // The options belong to the applicant, so the same application is counted again after each
        // change.
        ASSERT_TRUE(o.guardaOpciones(cif, c.opciones));
        cuenta(cif, sol);
        EXPECT_EQ(pagina("FIMPNDER"), c.der);
        EXPECT_EQ(pagina("FIMPNDERDE"), c.derde);
    }
}

TEST_F(CuentaPaginas, PartnersAuthorisationOfEveryOrdinaryApplication)
{
    const QString cif = OficinaImpresion::kEmpresa;
    const int sol = nueva(cif, {"FDECPUNICO"});
    sociosAutorizacion(cif, sol, 20);
    EXPECT_EQ(cuentaCampo(cif, sol, "FIMPNAUT"), 2);
    const QString persona = OficinaImpresion::kPersona;
    // Application 2 of this person is a modification. It has partners as well, so the 0 comes from
    // the kind of application and not from an empty list.
    sociosAutorizacion(persona, 2, 3);
    EXPECT_EQ(cuentaCampo(persona, 2, "FIMPNAUT"), 0);
}

// Starts from the allegation fixture, which supplies the applicant cif and the helpers for
// findings and origin parcels used below.
class CuentaAlegacion : public AlegacionFixture {};

TEST_F(CuentaAlegacion, SevenLinesOfAParcelWithAVarietyFillTwoSheetsOfEachSide)
{
    // Five answers fill a second general sheet, while no answers still leave one. The other counts
    // must be the same in both passes.
    for (const int respuestas : {5, 0}) {
        SCOPED_TRACE(respuestas);
        // Removes the findings of the previous pass, which would otherwise be counted again in the
        // pass with no answers.
        o.t.exec(QStringLiteral("DELETE FROM D00INC"));
        incidencias(cif, respuestas);
        // The first line number depends on the pass, 51 with five answers and 1 with none, so the
        // two passes use different enclosures.
        const int sol = alegacion({{guisantes(1), lineas(1 + 10 * respuestas, 7)}});
        // The parcel changed in the allegation: 7 lines and its variety on each side.
        parcela(cif, sol, guisantes(1, false), lineas(1 + 10 * respuestas, 7));
        cuenta(cif, sol);
        // Seven lines and the line of the variety make 8 on each side, which no longer fit on one
        // sheet. Both sides are equally long, so neither hides an error in the other.
        EXPECT_EQ(pagina("FIMPNMOD1"), 2);
        EXPECT_EQ(pagina("FIMPNMCAS"), 0);
        EXPECT_EQ(pagina("FIMPNMGEN"), respuestas ? 2 : 1);
        EXPECT_EQ(pagina("FIMPNMDOC"), 1);
        EXPECT_EQ(pagina("FIMPNMSOL"), 1);
        // An allegation prints its own forms only, so the forms of an ordinary application must be
        // at 0 although the parcel has lines.
        for (const char* c : {"FIMPNDG", "FIMPNCOM", "FIMPNPAC1", "FIMPNRAS", "FIMPNAUT", "FIMPNDER"})
            EXPECT_EQ(pagina(c), 0) << c;
    }
}

TEST_F(CuentaAlegacion, AnOriginParcelSharedByTwoChangedParcelsPrintsItsVarietyTwice)
{
    const int sol = origenCompartido();
    ASSERT_TRUE(Funciones::LeerDatosSolicitud(datos, cif, sol));
    // The named query takes its values from these parameters, so they have to be set before
    // EjecutaQuery.
    datos.ParamQuery(QStringLiteral("CIFNIF"), cif);
    datos.ParamQuery(QStringLiteral("Solicitud"), sol);
    Error e;
    const RowList inicial = datos.EjecutaQuery(QStringLiteral("[Consulta Linea MOD (Inicial)]"), e);
    ASSERT_EQ(inicial.rowCount(), 5);
    const QList<Impresion::LineaAlegacion> l = Impresion::LineasAlegacionInicial(inicial, 1);
    // The query returns 5 rows, but the form prints 7 lines: the shared origin parcel appears
    // under both changed parcels and its variety line is added each time, 5 + 2. Counting the rows
    // alone would come out too low.
    EXPECT_EQ(l.size(), 7);
    EXPECT_EQ(std::count_if(l.cbegin(), l.cend(), [](const Impresion::LineaAlegacion& x) { return x.variedad; }), 2);
    EXPECT_EQ(cuentaCampo(cif, sol, "FIMPNMOD1"), 2);
}

TEST_F(CuentaPaginas, ProvinceOfTheDeclaration)
{
    const QString puesto = QStringLiteral("109000001");
    // A complementary application of an applicant without an earlier area or livestock application: the capture
    // post's province.
    const int complementaria = nueva(OficinaImpresion::kEmpresa, {"FDECSOLAMB", "FDECSOLS1B", "FDECNELP"});
    ASSERT_TRUE(Funciones::LeerDatosSolicitud(datos, OficinaImpresion::kEmpresa, complementaria));
    // These two checks confirm the starting point: neither area nor livestock is marked, so the
    // province has to come from the capture post, 09 for the post 109000001.
    ASSERT_FALSE(Values::asFlag(datos.Campo(QStringLiteral("D00DE1"), QStringLiteral("FDE1SUPERFI"))));
    ASSERT_FALSE(Values::asFlag(datos.Campo(QStringLiteral("D00DE1"), QStringLiteral("FDE1GANADE"))));
    ASSERT_FALSE(Impresion::CuentaImpresos(datos, OficinaImpresion::kEmpresa, complementaria, puesto));
    EXPECT_EQ(Values::asText(datos.Campo(QStringLiteral("D00IMP"), QStringLiteral("FIMPPRODEC"))),
              QStringLiteral("09"));
    // An area application without area summed yet: the applicant's place and, without livestock, the post's province.
    const int superficie = nueva(OficinaImpresion::kPersona, {"FDECPUNICO"});
    ASSERT_TRUE(Funciones::LeerDatosSolicitud(datos, OficinaImpresion::kPersona, superficie));
    // CuentaImpresos works on the application that LeerDatosSolicitud has just read into the
    // buffer, and leaves province and place in D00IMP. The two can disagree, as here: province 09
    // from the post and place 03001 from the applicant.
    ASSERT_FALSE(Impresion::CuentaImpresos(datos, OficinaImpresion::kPersona, superficie, puesto));
    EXPECT_EQ(Values::asText(datos.Campo(QStringLiteral("D00IMP"), QStringLiteral("FIMPPRODEC"))),
              QStringLiteral("09"));
    EXPECT_EQ(Values::asText(datos.Campo(QStringLiteral("D00IMP"), QStringLiteral("FIMPMUNDEC"))),
              QStringLiteral("03001"));
}

TEST(ListadoComprobacion, LinesAsTheListPrintsThem)
{
    using namespace Impresion;
    // A PAC text of 110 characters wraps at its last blank within the first 105 characters of "PAC: " + text.
    const QString pac = QString(QStringLiteral("palabra ")).repeated(14).left(110);
    const QStringList lineasPAC = LineasTextoAlegacion(QStringLiteral("PAC: "), pac);
    ASSERT_EQ(lineasPAC.size(), 2);
    // With the prefix the text has 115 characters. The last blank among the first 105 is the
    // 101st, so the first line keeps twelve words and loses that blank, and the remaining 14
    // characters go to the second line.
    EXPECT_EQ(lineasPAC[0], (QStringLiteral("PAC: ") + pac).left(101).trimmed());
    // Prefix and text make exactly 105 characters, which still fit on one line.
    EXPECT_EQ(LineasTextoAlegacion(QStringLiteral("PAC: "), QString(100, QLatin1Char('x'))).size(), 1);
    // Without a blank the line is cut at its 105th character; the IC prefix's own blank is a place to cut.
    EXPECT_EQ(
        LineasTextoAlegacion(QStringLiteral("AMB: "), QString(150, QLatin1Char('y'))),
        (QStringList{QStringLiteral("AMB:"), QString(150, QLatin1Char('y')).left(105), QString(45, QLatin1Char('y'))}));
    // Each plan holds a letter, the number of a form and a parcel number. The form is printed by
    // name, 1 as PAC, 3 as CAS, 5 as FOR1257 and 7 as REM. Six plans are one more than a line
    // holds, so the last one starts a new line.
    const QList<CroquisListado> croquis{{"S", 1, 3}, {"N", 3, 12}, {"E", 1, 4},
                                        {"N", 1, 5}, {"S", 5, 1},  {"N", 7, 1021}};
    // The IC text is passed before the AMB text, but the list prints PAC, AMB and then IC.
    // Swapping the two arguments would still compile.
    const QStringList lineas = LineasListadoComprobacion(
        {{true, QStringLiteral("Fotocopia del CIF")}, {false, QStringLiteral("Certificado bancario")}}, pac,
        QStringLiteral("texto ic"), QStringLiteral("texto amb"), croquis);
    const QString regla = QStringLiteral("------- ------------------ ------------------ ------------------ "
                                         "------------------ ------------------");
    EXPECT_EQ(lineas,
              (QStringList{QStringLiteral("[X] Fotocopia del CIF"), QStringLiteral("[ ] Certificado bancario"),
                           QStringLiteral("    ") + lineasPAC[0], QStringLiteral("    ") + lineasPAC[1],
                           QStringLiteral("    AMB: texto amb"), QStringLiteral("    IC: texto ic"), regla,
                           QStringLiteral("Croquis     IMPRESO  Nº PA     IMPRESO  Nº PA     IMPRESO  Nº PA     "
                                          "IMPRESO  Nº PA     IMPRESO  Nº PA"),
                           regla,
                           QStringLiteral("        [S] PAC          3 [N] CAS         12 [E] PAC          4 [N] "
                                          "PAC          5 [S] FOR1257      1"),
                           QStringLiteral("        [N] REM       1021")}));
}

TEST(ListadoComprobacion, TwentyFiveLinesASheet)
{
    using namespace Impresion;
    struct Caso {
        int documentos, croquis;
        QString pac;
        int lineas, hojas;
    };
    // 110 characters in words: two lines.
    const QString largo = QString(QStringLiteral("palabra ")).repeated(14).left(110);
    // Plans cost three lines for the heading and its two rules, plus one line for every five
    // plans. So 20 documents and 6 plans give 20 + 3 + 2 = 25 lines, one sheet; 19 documents with
    // a text of two lines give 19 + 2 + 5 = 26 and need a second. Without plans there is no
    // heading.
    for (const Caso& c : {Caso{0, 0, {}, 0, 0}, Caso{24, 0, {}, 24, 1}, Caso{25, 0, {}, 25, 1}, Caso{26, 0, {}, 26, 2},
                          Caso{20, 6, {}, 25, 1}, Caso{19, 6, largo, 26, 2}}) {
        SCOPED_TRACE(testing::Message() << c.documentos << " documents, " << c.croquis << " plans");
        const QList<DocumentoListado> documentos(c.documentos, DocumentoListado{false, QStringLiteral("Documento")});
        const QList<CroquisListado> croquis(c.croquis, CroquisListado{QStringLiteral("N"), 1, 1});
        const QStringList l = LineasListadoComprobacion(documentos, c.pac, {}, {}, croquis);
        // The line count is checked apart from the sheets, because a wrong number of lines can
        // still round to the right number of sheets.
        EXPECT_EQ(l.size(), c.lineas);
        EXPECT_EQ(HojasListadoComprobacion(int(l.size())), c.hojas);
    }
}

TEST_F(CuentaPaginas, TotalOfTheApplicationIsTheSumOfItsFormCounts)
{
    const QString cif = OficinaImpresion::kPersona;
    const QStringList contadas{"FIMPNDG",      "FIMPNDER",     "FIMPNDERDE", "FIMPNPAC1", "FIMPNCAS",   "FIMPNDOC",
                               "FIMPNMOD1",    "FIMPNMCAS",    "FIMPNPGR",   "FIMPNVN0",  "FIMPNICR",   "FIMPNSOL",
                               "FIMPNSUB",     "FIMPNAUT",     "FIMPNRAS",   "FIMPNGANA", "FIMPNLISTC", "FIMPNCOM",
                               "FIMPNFOR2080", "FIMPNFOR1257", "FIMPNSFO",   "FIMPNCER",  "FIMPNOVCAL", "FIMPNLAC",
                               "FIMPNREM",     "FIMPNMGEN",    "FIMPNMDOC"};
    ASSERT_EQ(contadas.size(), 27);
    ASSERT_TRUE(Funciones::LeerDatosSolicitud(datos, cif, 1));
    int esperado = 0;
    // Gives the fields the values 1 to 27, which add up to 378. As they all differ, leaving out
    // one field or adding it twice changes the total.
    for (int i = 0; i < contadas.size(); ++i) {
        datos.Campo(QStringLiteral("D00IMP"), contadas[i], i + 1);
        esperado += i + 1;
    }
    // These fields are not part of the total. A value of 1000 makes it obvious if one of them is
    // added.
    for (const char* fuera : {"FIMPNMSOL", "FIMPNMOD2", "FIMPNMRAS"})
        datos.Campo(QStringLiteral("D00IMP"), QLatin1String(fuera), 1000);
    // Stores the sheets of the checking list and then works out the total again. 26 lines make 2
    // sheets, which replace the 17 put in FIMPNLISTC, so the total is 378 - 17 + 2 = 363.
    Impresion::CuentaListadoComprobacion(datos, 26, prompter);
    EXPECT_EQ(pagina("FIMPNLISTC"), 2);
    EXPECT_EQ(pagina("FIMPTOTIMP"), esperado - 17 + 2);
    EXPECT_TRUE(prompter.errors.isEmpty());
    // An empty count is an error: reported, and the total is 0.
    datos.Campo(QStringLiteral("D00IMP"), QStringLiteral("FIMPNREM"), QVariant());
    Error e;
    EXPECT_EQ(Funciones::TotalImpresos(datos, e), 0);
    EXPECT_EQ(e.procedure, QStringLiteral("TotalImpresos"));
    EXPECT_EQ(e.module, QStringLiteral("Funciones"));
    // The same failure seen from the caller: CuentaListadoComprobacion stores 0 as the total and
    // reports the error once through the prompter.
    Impresion::CuentaListadoComprobacion(datos, 3, prompter);
    EXPECT_EQ(pagina("FIMPTOTIMP"), 0);
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors[0].procedure, QStringLiteral("TotalImpresos"));
    // So is a buffer without the row.
    cClaseDatosADO otro;
    EXPECT_EQ(Funciones::TotalImpresos(otro, e), 0);
    EXPECT_EQ(e.number, ErrorNumber::FieldNotInBuffer);
}
