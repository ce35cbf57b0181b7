/*
 * Checks the amounts worked out from the declared areas, first as bare calculations and then
 * through the whole run. The table tests feed the entitlement spread, the crop weights, the IC
 * amount and the totals rows with plain values and need no database. The fixture tests write
 * parcels, lines and entitlements, call valida, and read the result and summary tables back. Rows
 * planted beforehand show whether a run replaced, kept or never reached a table. The IC zones are
 * initialised before the tests that depend on them.
 */
#include <gtest/gtest.h>

#include "shell/session/funciones_globales.h"
#include "validacion_fixture.h"
#include "validation/cierre_resumen.h"
#include "validation/guarda_resumenes.h"
#include "validation/importe_ic.h"
#include "validation/importes_rpu.h"

namespace {

using namespace ResumenSuperficies;

// Doubles are written with at most six significant digits. A percentage of 33.33333 reads 33.3333,
// while an amount of 333.33 can only appear if it was already rounded to cents.
QString usoTexto(const UsoDerecho& u)
{
    return QStringLiteral("%1|%2|%3|%4").arg(u.numOrd).arg(u.importe).arg(u.usa).arg(u.proporcion);
}

// One spread: the declared area, the entitlements from highest to lowest value, and the rows
// expected. An entitlement is given as order number, identifier, type, area, amount and, for the
// special ones, whether it is justified.
struct RepartoCaso {
    const char* nombre;
    double declarada;
    QList<DerechoRPU> derechos;
    QStringList usos;  // order|amount|used|percentage
    double total;
};

class RepartoDerechosTabla : public ::testing::TestWithParam<RepartoCaso> {};

// The area is used up entitlement by entitlement. With 12.5 ha the first takes its 10 ha and the
// second gets 2.5 of its 5 ha, so 50 percent of 1000 is 500 and the total 3500.
TEST_P(RepartoDerechosTabla, SpreadsTheAreaByWholeValueHighestFirst)
{
    const RepartoCaso& c = GetParam();
    const RepartoRPU r = RepartoDerechos(c.declarada, c.derechos);
    QStringList usos;
    for (const UsoDerecho& u : r.usos) usos << usoTexto(u);
    EXPECT_EQ(usos, c.usos);
    // The total keeps the unrounded share: for 1 ha of 3 it must be 1000 / 3, and the 333.33 of
    // the row would fail this comparison.
    EXPECT_DOUBLE_EQ(r.total, c.total);
}

// The unused rows keep their full amount with use and percentage 0, and add nothing to the total.
// An unjustified special entitlement gets no row and takes no area: of 12 ha, 10 go to the first
// and 2 of 4 to the third. Value counts as a whole, so 1000 for 10 ha goes before 900 for 1 ha.
// The case names become test names and must be unique, made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Casos, RepartoDerechosTabla,
    ::testing::Values(RepartoCaso{"UnoEnteroOtroAMedias",
                                  12.5,
                                  {{1, "A", 1, 10, 3000}, {2, "B", 1, 5, 1000}},
                                  {"1|3000|1|100", "2|500|1|50"},
                                  3500},
                      RepartoCaso{"SinSuperficieNadaUsado",
                                  0,
                                  {{1, "A", 1, 10, 3000}, {2, "B", 2, 5, 1000}},
                                  {"1|3000|0|0", "2|1000|0|0"},
                                  0},
                      RepartoCaso{"SobraSuperficie",
                                  40,
                                  {{1, "A", 1, 10, 3000}, {2, "B", 2, 5, 1000}},
                                  {"1|3000|1|100", "2|1000|1|100"},
                                  4000},
                      RepartoCaso{"EspecialSinJustificarSinFila",
                                  12,
                                  {{1, "A", 1, 10, 3000}, {2, "E", 3, 5, 2000, false}, {3, "F", 3, 4, 1000, true}},
                                  {"1|3000|1|100", "3|500|1|50"},
                                  3500},
                      RepartoCaso{"PorValorNoPorHectarea",
                                  10.5,
                                  {{1, "A", 1, 10, 1000}, {2, "B", 1, 1, 900}},
                                  {"1|1000|1|100", "2|450|1|50"},
                                  1450},
                      RepartoCaso{
                          "ParteSinRedondearEnElTotal", 1, {{1, "A", 1, 3, 1000}}, {"1|333.33|1|33.3333"}, 1000.0 / 3},
                      RepartoCaso{"SinDerechos", 5, {}, {}, 0}),
    [](const ::testing::TestParamInfo<RepartoCaso>& i) { return std::string(i.param.nombre); });

struct PesoCaso {
    const char* regimen;
    const char* producto;
    const char* variedad;
    double peso;
};

class PesoICTabla : public ::testing::TestWithParam<PesoCaso> {};

TEST_P(PesoICTabla, ByCropListsThenByRegime)
{
    const PesoCaso& c = GetParam();
    // These cases have no names of their own, so the three codes are added to the message to tell
    // which one failed.
    EXPECT_DOUBLE_EQ(PesoIC(QLatin1String(c.regimen), QLatin1String(c.producto), QLatin1String(c.variedad)), c.peso)
        << c.regimen << c.producto << c.variedad;
}

// Crop 001 falls back on the regime, 0.5 for S and 1 for R, and 0 when the regime is empty. For
// listed crops the variety decides: 060 with variety 001 weighs 1 even under S, and with 009 only
// 0.5 under R.
INSTANTIATE_TEST_SUITE_P(Casos, PesoICTabla,
                         ::testing::Values(PesoCaso{"S", "001", "000", 0.5}, PesoCaso{"R", "001", "000", 1},
                                           PesoCaso{"S", "060", "001", 1}, PesoCaso{"R", "060", "009", 0.5},
                                           PesoCaso{"R", "069", "...", 0.5}, PesoCaso{"R", "069", "001", 1},
                                           PesoCaso{"R", "020", "902", 0.15}, PesoCaso{"S", "060", "004", 0.15},
                                           PesoCaso{"R", "114", "...", 0.3}, PesoCaso{"R", "115", "001", 1},
                                           PesoCaso{"", "001", "000", 0}));

struct ImporteICCaso {
    const char* nombre;
    std::array<double, 3> ponderadas;  // M, D, E
    double factor;
    double importe;
    // The areas left in the zones after the call, since ImporteFinalIC overwrites them with the
    // reduced ones.
    std::array<double, 3> bandas;
};

class ImporteICTabla : public ::testing::TestWithParam<ImporteICCaso> {
protected:
    void SetUp() override { Funciones::IniciaZonasIC(); }
};

TEST_P(ImporteICTabla, BandsRatesAndClamp)
{
    // Zones are reduced one by one, then priced and added, and the sum is held between 300 and
    // 2000. The band applies to a zone's whole area: 25 ha count as 18.75 and give 1406.25, while
    // 26 ha count as 13 and give only 975.
    const ImporteICCaso& c = GetParam();
    ZonasIC zonas = ZonasICVacias();
    for (int i = 0; i < 3; ++i) zonas[i].superficie = c.ponderadas[i];
    EXPECT_DOUBLE_EQ(ImporteFinalIC(zonas, c.factor), c.importe);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(zonas[i].superficie, c.bandas[i]) << i;
}

// The rates can be read from the cases: 975 / 13 = 75 for the first zone, and (480 - 4 * 75) / 4 =
// 45 for the second. So 5 ha there make 225, which is raised to 300. The minimum does not apply
// when the factor or the area is 0: the amount stays 0, though the areas are still reduced.
INSTANTIATE_TEST_SUITE_P(Casos, ImporteICTabla,
                         ::testing::Values(ImporteICCaso{"BajoElMinimo", {0, 5, 0}, 1, 300, {0, 5, 0}},
                                           ImporteICCaso{"SobreElMaximo", {0, 0, 40}, 1, 2000, {0, 0, 20}},
                                           ImporteICCaso{"SinFactorCeroSigueCero", {0, 5, 40}, 0, 0, {0, 5, 20}},
                                           ImporteICCaso{"VeinticincoHectareas", {25, 0, 0}, 1, 1406.25, {18.75, 0, 0}},
                                           ImporteICCaso{"VeintiseisHectareas", {26, 0, 0}, 1, 975, {13, 0, 0}},
                                           ImporteICCaso{"DosZonasSumadas", {4, 4, 0}, 1, 480, {4, 4, 0}},
                                           ImporteICCaso{"MasDeCienEsCien", {0, 120, 0}, 1, 2000, {0, 100, 0}},
                                           ImporteICCaso{"SinSuperficie", {0, 0, 0}, 1, 0, {0, 0, 0}}),
                         [](const ::testing::TestParamInfo<ImporteICCaso>& i) { return std::string(i.param.nombre); });

TEST(ResumenesTotales, RegimeTotalsThenTheOverallTotalOverThem)
{
    ConjuntoResumen rma({QStringLiteral("FRMASecReg"), QStringLiteral("FRMACodPrv"), QStringLiteral("FRMACodMun"),
                         QStringLiteral("FRMARegPro"), QStringLiteral("FRMASUPSM3"), QStringLiteral("FRMASUPSM4")},
                        3);
    const auto fila = [&](const char* r, const char* mun, double s3, double s4) {
        // Finds the row by its three key values or creates it, so repeated keys would add up in
        // one row.
        const int f = rma.buscaOCrea({QLatin1String(r), QStringLiteral("03"), QLatin1String(mun)},
                                     {QStringLiteral("FRMASUPSM3"), QStringLiteral("FRMASUPSM4")});
        rma.suma(f, QStringLiteral("FRMASUPSM3"), s3);
        rma.suma(f, QStringLiteral("FRMASUPSM4"), s4);
    };
    fila("S", "005", 1.111, 2);
    fila("R", "005", 3, 0);
    fila("S", "011", 0.5, 1);
    // A comes last, because it is the overall total over those of S and R. The order S, R, A is
    // also the order of the added rows.
    for (const char* r : {"S", "R", "A"}) SumaMunicipiosAMB(QLatin1String(r), rma, Settings::codigosTotales());
    QStringList filas;
    for (int i = 0; i < rma.numFilas(); ++i) {
        QStringList c;
        for (const QString& col : rma.columnas()) c << rma.valor(i, col).toString();
        filas << c.join(QLatin1Char('|'));
    }
    // The first three rows are the input. For S, 1.111 + 0.5 = 1.611 is rounded to 1.61, and the
    // overall total is 1.61 + 3 = 4.61.
    EXPECT_EQ(filas.mid(3), (QStringList{QStringLiteral("S|99|999|T|1.61|3"), QStringLiteral("R|99|999|T|3|0"),
                                         QStringLiteral("A|99|999|T|4.61|3")}));

    // One regime only: its total and an overall total equal to it; no rows, no totals.
    ConjuntoResumen rem({QStringLiteral("fREMSecReg"), QStringLiteral("fREMCodPrv"), QStringLiteral("fREMCodMun"),
                         QStringLiteral("fREMRegPro"), QStringLiteral("FREMSupPac"), QStringLiteral("FREMSCOPL"),
                         QStringLiteral("FREMSRO"), QStringLiteral("FREMSRV"), QStringLiteral("FREMSupFor"),
                         QStringLiteral("FREMCARGAIC")},
                        3);
    for (const char* r : {"S", "R", "A"}) SumaMunicipios(QLatin1String(r), rem, Settings::codigosTotales());
    EXPECT_EQ(rem.numFilas(), 0);
    const int f = rem.buscaOCrea({QStringLiteral("R"), QStringLiteral("03"), QStringLiteral("005")},
                                 {QStringLiteral("FREMSupPac")});
    rem.suma(f, QStringLiteral("FREMSupPac"), 2.5);
    for (const char* r : {"S", "R", "A"}) SumaMunicipios(QLatin1String(r), rem, Settings::codigosTotales());
    // The input row, the total of R and the overall total. S has no rows and so gets no total.
    ASSERT_EQ(rem.numFilas(), 3);
    EXPECT_EQ(rem.valor(1, QStringLiteral("fREMSecReg")).toString(), QStringLiteral("R"));
    EXPECT_EQ(rem.valor(2, QStringLiteral("fREMSecReg")).toString(), QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(rem.valor(2, QStringLiteral("FREMSupPac")).toDouble(), 2.5);
}

class ImportesSuperficie : public ::testing::Test, public ValidacionFixture {
protected:
    ImportesSuperficie() { Funciones::IniciaZonasIC(); }

    // The identifier follows from the order number, so order 2 is ID2. An empty QVariant for the
    // last field is stored as NULL, which is how pagoUnico makes its special entitlement
    // unjustified.
    void derecho(int numOrd, int tipo, double superficie, double importe, const QVariant& justificado = 0,
                 const QString& cif = kCif)
    {
        t.exec(QStringLiteral("INSERT INTO D00DER (Id, FDERNUMORD, FDERCIFNIF, FDERID, FDERTIPDER, FDERSUPERF, "
                              "FDERIMPORT, FDERJUSSUP) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
               {++id_, numOrd, cif, QStringLiteral("ID%1").arg(numOrd), tipo, superficie, importe, justificado});
    }
    // The single-payment parcel of 12.5 ha, entitlements 3000 EUR/10 ha and 1000 EUR/5 ha and an unjustified special
    // one, and a provisional amount of 200.
    void pagoUnico()
    {
        parcela(1, 1, QStringLiteral("001"), QStringLiteral("AU"), 12.5);
        lineaSimple(1, 1, 1, 12.5);
        // The cheaper entitlement has the lower order number, so a spread that followed the order
        // number instead of the value would give other figures.
        derecho(1, 1, 5, 1000);
        derecho(2, 1, 10, 3000);
        // At 5000 this one would be served first if it counted; its missing row in the results
        // shows that it is passed over.
        derecho(3, 3, 2, 5000, QVariant());
        t.exec(QStringLiteral("INSERT INTO M00IAD (CDN, FIADPROV) VALUES (?, 200)"), {kCif});
    }
    QStringList rdu()
    {
        return textos(QStringLiteral("SELECT FRDUNUMORD, FRDUID, FRDUIMPORT, FRDUUSA, FRDUPROPOR FROM T00RDU ORDER BY "
                                     "FRDUNUMORD"));
    }
    QStringList de3()
    {
        return textos(QStringLiteral("SELECT FDE3IMPRPU, FDE3IMPRPURET, FDE3IMPRPUNOR, FDE3IMPRPUESP, FDE3IMPSUP, "
                                     "FDE3IMPIC, FDE3IMPORT FROM D00DE3"));
    }
};

TEST_F(ImportesSuperficie, EqualValuesGoByTheirOrderNumber)
{
    derecho(3, 1, 1, 900);
    derecho(2, 1, 1, 1000);
    derecho(1, 1, 1, 1000);
    QList<DerechoRPU> lista;
    // The function answers false when it has filled the list, the reverse of
    // CalculoFinalImporteRPU. The rows went in as 3, 2, 1, so the order found cannot be that of
    // insertion.
    ASSERT_FALSE(CreaRecordsetDerechosRPU(datos, kCif, lista));
    ASSERT_EQ(lista.size(), 3);
    EXPECT_EQ(lista[0].numOrd, 1);
    EXPECT_EQ(lista[1].numOrd, 2);
    EXPECT_EQ(lista[2].numOrd, 3);
}

TEST_F(ImportesSuperficie, TheRunSpreadsTheSinglePaymentAndAddsTheProvisionalAmount)
{
    pagoUnico();
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECPUNICO = 1"));
    t.exec(QStringLiteral("INSERT INTO T00RDU (Id, FRDUCIFNIF, FRDUCODSOL, FRDUNUMORD) VALUES (1, ?, ?, 9)"),
           {kCif, kSol});
    ASSERT_TRUE(valida());
    // The old row with order 9 is gone. Order 2 is used in full and order 1 gets the remaining 2.5
    // of its 5 ha.
    EXPECT_EQ(rdu(), (QStringList{QStringLiteral("1|ID1|500|1|50"), QStringLiteral("2|ID2|3000|1|100")}));
    // 3500 from the spread plus the provisional 200 make 3700 in the first column. The last one,
    // the overall amount, stays 0 because it leaves the entitlement amount out.
    EXPECT_EQ(de3(), QStringList{QStringLiteral("3700|0|3500|0|0|0|0")});
    EXPECT_EQ(textos(QStringLiteral("SELECT FRIPSECREG, FRIPCODPRD, FRIPCODPRV, FRIPCODMUN, FRIPTOTAL, FRIPSUPSEM, "
                                    "FRIPTIPO FROM T00RIP WHERE FRIPCIFNIF = ? AND FRIPCODSOL = ? ORDER BY Id"),
                     {kCif, kSol}),
              (QStringList{QStringLiteral("S|001|03|005|001|12.5|2"), QStringLiteral("S|002|99|999|NT|12.5|2"),
                           QStringLiteral("S|002|99|999|TT|12.5|3")}));
}

TEST_F(ImportesSuperficie, ASpreadThatCannotBeWrittenLeavesTheOldEntitlementRows)
{
    pagoUnico();
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECPUNICO = 1"));
    t.exec(QStringLiteral("INSERT INTO T00RDU (Id, FRDUCIFNIF, FRDUCODSOL, FRDUNUMORD, FRDUID) VALUES (1, ?, ?, 9, "
                          "'VIEJO')"),
           {kCif, kSol});
    // The trigger is made after the old row is in, or it would reject that one too. It lets the
    // delete through and fails the insert, so the old row survives only if both are undone
    // together.
    t.exec(QStringLiteral("CREATE TRIGGER sin_reparto BEFORE INSERT ON T00RDU BEGIN SELECT RAISE(ABORT, 'rechazado'); "
                          "END"));
    EXPECT_FALSE(valida());
    EXPECT_EQ(textos(QStringLiteral("SELECT FRDUNUMORD, FRDUID FROM T00RDU")), QStringList{QStringLiteral("9|VIEJO")});
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors[0].procedure, QStringLiteral("CalculoFinalImporteRPU"));
}

// Two workstations spreading the entitlements of two applications of equal size in the same second, their counters
// alike, compute the same identifiers: the second takes the next ones and its spread is stored.
TEST_F(ImportesSuperficie, TwoWorkstationsSpreadingAtOnceStoreBothSpreads)
{
    pagoUnico();
    const QString otro = QStringLiteral("22222222J");
    lineaOtroSolicitante(otro, kSol, QStringLiteral("03"), QStringLiteral("005"), 2, 1, 1, 12.5, QStringLiteral("AU"),
                         12.5);
    derecho(1, 1, 5, 1000, 0, otro);
    derecho(2, 1, 10, 3000, 0, otro);
    // Declared before the connection that is given it, so it is destroyed after it.
    FakePrompter avisos;
    cClaseDatosADO otroPuesto;
    ASSERT_TRUE(ConectaComoVentanas(otroPuesto, t.path(), t.folder(), avisos));
    const QDateTime ahora(QDate(2013, 4, 15), QTime(12, 0));
    // Both connections see the same instant, so identifiers worked out from the time coincide.
    for (cClaseDatosADO* d : {&datos, &otroPuesto}) d->setClock([ahora] { return ahora; });
    ImportesRPU importes;
    ASSERT_TRUE(CalculoFinalImporteRPU(datos, prompter, kCif, kSol, importes));
    EXPECT_TRUE(CalculoFinalImporteRPU(otroPuesto, avisos, otro, kSol, importes))
        << (avisos.errors.isEmpty() ? std::string() : avisos.errors.at(0).description.toStdString());
    // Subtracting the smallest Id leaves only the distances. Each spread stores its rows 100
    // apart, highest value first, and the second workstation lands one further on both times.
    EXPECT_EQ(textos(QStringLiteral("SELECT Id - (SELECT min(Id) FROM T00RDU), FRDUCIFNIF, FRDUNUMORD FROM T00RDU "
                                    "ORDER BY Id")),
              (QStringList{QStringLiteral("0|11111111H|2"), QStringLiteral("1|22222222J|2"),
                           QStringLiteral("100|11111111H|1"), QStringLiteral("101|22222222J|1")}));
}

TEST_F(ImportesSuperficie, WithoutTheSinglePaymentTheEntitlementRowsStay)
{
    pagoUnico();
    t.exec(QStringLiteral("INSERT INTO T00RDU (Id, FRDUCIFNIF, FRDUCODSOL, FRDUNUMORD, FRDUID) VALUES (1, ?, ?, 9, "
                          "'VIEJO')"),
           {kCif, kSol});
    // No line asks for the single payment either, or control 31 would switch it on.
    t.exec(QStringLiteral("UPDATE D00PAG SET FPAGLINAYU = 'A'"));
    ASSERT_TRUE(valida());
    EXPECT_EQ(textos(QStringLiteral("SELECT FRDUNUMORD, FRDUID FROM T00RDU")), QStringList{QStringLiteral("9|VIEJO")});
    // Nothing was spread, so the first column holds the provisional 200 alone.
    EXPECT_EQ(de3(), QStringList{QStringLiteral("200|0|0|0|0|0|0")});
}

struct ICCaso {
    const char* nombre;
    const char* municipio;  // cadastral code in province 03
    const char* zona;       // its zone type
    const char* regimen;
    double sembrada;
    int solicita;
    // A null value and 0 are different cases: null leaves the D00ICR row out, 0 writes one that
    // says the holding is not individual.
    QVariant individual;  // FICREXPIND; null: no D00ICR row
    double importe;
};

class ImportesIC : public ::testing::TestWithParam<ICCaso>, public ValidacionFixture {
protected:
    ImportesIC() { Funciones::IniciaZonasIC(); }
};

TEST_P(ImportesIC, TheRunWritesTheAllowance)
{
    const ICCaso& c = GetParam();
    t.exec(QStringLiteral("UPDATE M00MUN SET FMUNTIPZON = ? WHERE FMUNCODPRV = '03' AND FMUNCATAST = ?"),
           {QLatin1String(c.zona), QLatin1String(c.municipio)});
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECSOLIC = ?"), {c.solicita});
    if (!c.individual.isNull())
        t.exec(QStringLiteral("INSERT INTO D00ICR (Id, FICRCIFNIF, FICRCODSOL, FICREXPIND) VALUES (1, ?, ?, ?)"),
               {kCif, kSol, c.individual});
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("A"), c.sembrada, QLatin1String(c.regimen));
    // Crop 001 with variety 000 takes its weight from the regime, so 10 ha under S count as 5 and
    // 40 ha under R stay 40.
    parcelaSet(1, 1, QStringLiteral("FPAGCODVAR = '000'"));
    linea(1, 1, 1, QStringLiteral("03"), QLatin1String(c.municipio), 1, 1, 1, c.sembrada, c.sembrada);
    // A livestock amount of 10 is planted so that the total can be told from the allowance itself.
    t.exec(QStringLiteral("UPDATE D00DE3 SET FDE3IMPVCN = 10"));
    ASSERT_TRUE(valida());
    EXPECT_DOUBLE_EQ(t.scalar(QStringLiteral("SELECT FDE3IMPIC FROM D00DE3")).toDouble(), c.importe);
    // The total holds the livestock and allowance amounts, not the entitlement amount.
    EXPECT_DOUBLE_EQ(t.scalar(QStringLiteral("SELECT FDE3IMPORT FROM D00DE3")).toDouble(), c.importe + 10);
}

// The first case weighs 10 ha down to 5, worth 225 and raised to 300. The second has 40 ha reduced
// to 20 and is cut at 2000. The last four change one condition of the first each, and any of them
// is enough to bring the allowance to 0.
INSTANTIATE_TEST_SUITE_P(Casos, ImportesIC,
                         ::testing::Values(ICCaso{"ZonaDSecanoAlMinimo", "011", "D", "S", 10, 1, 1, 300},
                                           ICCaso{"ZonaERegadioAlMaximo", "020", "E", "R", 40, 1, 1, 2000},
                                           ICCaso{"SinFilaICR", "011", "D", "S", 10, 1, QVariant(), 0},
                                           ICCaso{"ExplotacionNoIndividual", "011", "D", "S", 10, 1, 0, 0},
                                           ICCaso{"NoSolicitada", "011", "D", "S", 10, 0, 1, 0},
                                           ICCaso{"ZonaFueraDeLaTabla", "011", "X", "S", 10, 1, 1, 0}),
                         [](const ::testing::TestParamInfo<ICCaso>& i) { return std::string(i.param.nombre); });

TEST_F(ImportesSuperficie, TheBoxesGoToTheAreaSummaryByRegime)
{
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("A"), 2);
    parcelaSet(1, 1, QStringLiteral("FPAGCUAASR = '1-13'"));
    lineaSimple(1, 1, 1, 2);
    parcela(1, 2, QStringLiteral("001"), QStringLiteral("A"), 3, QStringLiteral("R"));
    parcelaSet(1, 2, QStringLiteral("FPAGCUAASR = '3-14'"));
    lineaSimple(1, 2, 1, 3);
    parcela(1, 3, QStringLiteral("059"), QStringLiteral("A"), 4);
    parcelaSet(1, 3, QStringLiteral("FPAGCUAASR = '1-2-14'"));
    lineaSimple(1, 3, 1, 4);
    // Parcel 3 has 4 ha sown but asks for 1.5, and the entitlement column has to use the requested
    // figure.
    t.exec(QStringLiteral("UPDATE D00PAC SET FPACSUPSOL = 1.5 WHERE FPACNUMPA = 3"));
    // Values left from before: both columns must be back at 0 after the run, because no parcel
    // contributes to them.
    t.exec(QStringLiteral("UPDATE D00ASR SET FASRFOMCAS = 9, FASRRETCOP = 9"));
    ASSERT_TRUE(valida());
    // The entitlement column is 2 + 1.5 = 3.5 from parcels 1 and 3. The 7 is the 3 ha of parcel 2
    // plus the 4 ha of parcel 3.
    EXPECT_EQ(
        textos(QStringLiteral("SELECT FASRRPUSEC, FASRRPUREG, FASRRPUTOT, FASROTRSEC, FASROTRTOT, FASRCASSEC, "
                              "FASRCASTOT, FASRFOMCAS, FASRFOMTOT, FASRZMSEC, FASRZMTOT, FASRRETCOP FROM D00ASR")),
        QStringList{QStringLiteral("3.5|0|3.5|2|2|4|4|0|0|7|7|0")});
}

TEST_F(ImportesSuperficie, TheMeasureSummaryIsStoredWithItsTotals)
{
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("A"), 2);
    parcelaSet(1, 1, QStringLiteral("FPAGAMB1 = 'S3'"));
    lineaSimple(1, 1, 1, 2);
    parcela(1, 2, QStringLiteral("001"), QStringLiteral("A"), 3, QStringLiteral("R"));
    parcelaSet(1, 2, QStringLiteral("FPAGAMB1 = 'S3'"));
    lineaSimple(1, 2, 1, 3);
    // A row of an earlier run with a regime that cannot arise here; it must be deleted and not
    // added to.
    t.exec(QStringLiteral("INSERT INTO T00RMA (Id, FRMACIFNIF, FRMACODSOL, FRMASECREG) VALUES (1, ?, ?, 'X')"),
           {kCif, kSol});
    ASSERT_TRUE(valida());
    // Sorted by Id, the rows show the order of writing: the municipalities first, then the totals
    // of S, R and A with the codes 99 and 999.
    EXPECT_EQ(textos(QStringLiteral("SELECT FRMASECREG, FRMACODPRV, FRMACODMUN, FRMAREGPRO, FRMASUPSM3 FROM T00RMA "
                                    "ORDER BY Id")),
              (QStringList{QStringLiteral("S|03|005||2"), QStringLiteral("R|03|005||3"), QStringLiteral("S|99|999|T|2"),
                           QStringLiteral("R|99|999|T|3"), QStringLiteral("A|99|999|T|5")}));
    // Only irrigated lines would store no comarca or fallow rows; here the dry line stores one of each.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM T00REC")).toInt(), 1);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM T00REM")).toInt(), 0);
}

TEST_F(ImportesSuperficie, BoxA2WithoutEntitlementsStopsTheRunBeforeTheAmounts)
{
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("AU"), 2);
    lineaSimple(1, 1, 1, 2);
    t.exec(QStringLiteral("UPDATE D00SOL SET FSOLPARSUP = 1"));
    // Two marker amounts: finding them unchanged proves that the run stopped before the amounts
    // were written.
    t.exec(QStringLiteral("UPDATE D00DE3 SET FDE3IMPRPU = 77, FDE3IMPORT = 5"));
    EXPECT_FALSE(valida());
    EXPECT_EQ(prompter.texts().count(kAvisoDerSinDerechos), 1);
    EXPECT_EQ(textos(QStringLiteral("SELECT FDE3IMPRPU, FDE3IMPORT FROM D00DE3")), QStringList{QStringLiteral("77|5")});
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM T00RIP")).toInt(), 0);
}

TEST_F(ImportesSuperficie, AfforestationNeedsAMaintenanceCertificationPerParcelWithLineQ)
{
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("AQ"), 2);
    lineaSimple(1, 1, 1, 2);
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECFOR1 = 1"));
    t.exec(QStringLiteral("UPDATE D00DE3 SET FDE3IMPORT = 5"));
    t.exec(QStringLiteral("INSERT INTO D00DCE (Id, FDCECIFNIF, FDCECODSOL, FDCENUMIMP, FDCENUMPA, FDCEREPMAR) VALUES "
                          "(1, ?, ?, 1, 1, 0)"),
           {kCif, kSol});
    // The certification row exists but none of its marks is set, which counts as no certification
    // for the parcel with line Q.
    EXPECT_FALSE(valida());
    EXPECT_EQ(prompter.texts(), QStringList{kAvisoMantenimientoQ});
    EXPECT_EQ(prompter.log.at(0).icon, Icon::Critical);
    EXPECT_DOUBLE_EQ(t.scalar(QStringLiteral("SELECT FDE3IMPORT FROM D00DE3")).toDouble(), 5);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM T00RIP")).toInt(), 0);
    // The comarca summary is already stored when the run stops, while the T00RIP rows are not: the
    // check sits between the two.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM T00REC")).toInt(), 1);

    // The log gathers the messages of both runs, so it is emptied for the second to be judged
    // alone.
    prompter.log.clear();
    t.exec(QStringLiteral("UPDATE D00DCE SET FDCECOLPRO = 1"));
    EXPECT_TRUE(valida());
    EXPECT_TRUE(prompter.texts().isEmpty());
    // The planted 5 is replaced now that the run reaches the amounts.
    EXPECT_DOUBLE_EQ(t.scalar(QStringLiteral("SELECT FDE3IMPORT FROM D00DE3")).toDouble(), 0);
}

}  // namespace
