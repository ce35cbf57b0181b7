/*
 * Checks the area calculators: how one enclosure is shared out among the applicants who declare
 * it, and how much fallow an area calls for. The fixture puts two applicants with two applications
 * each on the same enclosure, and the tests load the list, work out the free areas from it and
 * only then turn it into its display form, because that last step rewrites the array in place. The
 * remaining tests look up names, codes and comarca indices, where a missing row gives empty values
 * and no error.
 */
#include <gtest/gtest.h>

#include "declaration/calculadoras_superficie.h"
#include "shell/ado_fixture.h"
#include "shell/db/funciones_consultas.h"

using namespace Declaracion;

namespace {

const QString kCifDistribucion = QStringLiteral("12345678Z");
const QString kCifOtroDistribucion = QStringLiteral("B09000001");

// One enclosure of 2,00 ha (province 03, cadastral municipality 101, 5/12/1) declared by the current application
// (1,50 ha) and by the applicant's earlier one (0,70 ha); the other applicant declares it in his earlier application
// (0,80 ha) and in his latest one (1,00 ha).
class Distribucion : public ::testing::Test, public AdoFixture {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(Funciones::CrearTablaParametros(t.db(), QStringLiteral("0001")));
        // Province 03 is emptied in all three tables before it is filled, so the lookups can meet
        // only the names, codes and indices written here.
        t.exec(QStringLiteral("DELETE FROM M00PRV WHERE FPRVCODPRV='03'"));
        t.exec(QStringLiteral("DELETE FROM M00MUN WHERE FMUNCODPRV='03'"));
        t.exec(QStringLiteral("DELETE FROM M00COM WHERE FCOMCODPRV='03'"));
        t.exec(QStringLiteral("INSERT INTO M00PRV (FPRVCODPRV, FPRVNOMBRE) VALUES ('03', 'ALTAMIRA')"));
        t.exec(QStringLiteral("INSERT INTO M00COM (FCOMCODPRV, FCOMCODCOM, FCOMNOMBRE, FCOMIBS, FCOMIRC) VALUES "
                              "('03', '01', 'VEGA', 12.5, 1.85), ('03', '02', 'PÁRAMO', 0, 2)"));
        // Each municipality has two codes, its own and the cadastral one: 001 is 101 in the
        // cadastre, 002 is 102. The enclosures and their lines below use the cadastral code, so
        // names and indices are reached through FMUNCATAST.
        t.exec(QStringLiteral("INSERT INTO M00MUN (Id, FMUNCODPRV, FMUNCODMUN, FMUNNOMBRE, FMUNCODCOM, FMUNCATAST) "
                              "VALUES (90901, '03', '001', 'ARENAL', '01', '101'), (90902, '03', '002', 'CASTRO', "
                              "'02', '102')"));
        t.exec(QStringLiteral("DELETE FROM M00PRD WHERE FPRDCODIGO IN ('998', '999')"));
        t.exec(QStringLiteral("INSERT INTO M00PRD (FPRDCODIGO, FPRDNOMBRE) VALUES ('998', 'TRIGO'), ('999', 'VEZA')"));
        t.exec(QStringLiteral("INSERT INTO M00VAR (Id, FVARCODPRD, FVARCODIGO, FVARNOMBRE) VALUES "
                              "(9001, '998', '...', 'NINGUNA'), (9002, '999', 'V1', 'VILLOSA')"));
        t.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLAPELL1, FSOLAPELL2, FSOLNOMBRE) VALUES "
                              "(1, ?, 'PÉREZ', 'GIL', 'ANA'), (2, ?, 'AGRÍCOLA DEL SUR SL', '', '')"),
               {kCifDistribucion, kCifOtroDistribucion});
        // One counter numbers both tables: the first applicant takes 1 for his enclosure and 2 and
        // 3 for his applications, the second 4, 5 and 6.
        int id = 0;
        for (const QString& cif : {kCifDistribucion, kCifOtroDistribucion}) {
            t.exec(QStringLiteral("INSERT INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, FPCAPARCE, "
                                  "FPCARECINT, FPCANUMORD, FPCASUPCAT) VALUES (?, ?, '03', '101', 5, 12, 1, 1, 2)"),
                   {++id, cif});
            for (int sol : {1, 2})
                t.exec(QStringLiteral("INSERT INTO D00DEC (Id, FDECCIFNIF, FDECCODSOL) VALUES (?, ?, ?)"),
                       {++id, cif, sol});
        }
        // The two older applications, 0.7 and 0.8 ha, are there to be left out of the list; only
        // the 1.5 and 1.0 ha of the applications numbered 2 should count.
        linea(kCifDistribucion, 1, 1, 3, "998", "...", "S", 0.7);
        linea(kCifDistribucion, 2, 1, 1, "998", "...", "S", 1.5);
        linea(kCifOtroDistribucion, 1, 1, 2, "998", "...", "S", 0.8);
        linea(kCifOtroDistribucion, 2, 7, 4, "999", "V1", "R", 1.0);
    }
    void linea(const QString& cif, int sol, int imp, int pa, const char* prd, const char* var, const char* sr,
               double sup)
    {
        // The counter is static, so it runs on from test to test in the same process; the parcel
        // and its line share each value, being in different tables.
        static int id = 100;
        ++id;
        t.exec(
            QStringLiteral("INSERT INTO D00PAG (Id, FPAGCIFNIF, FPAGCODSOL, FPAGNUMIMP, FPAGNUMPA, FPAGCODPRD, "
                           "FPAGCODVAR, FPAGSECREG, FPAGSUPPA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {id, cif, sol, imp, pa, QString::fromLatin1(prd), QString::fromLatin1(var), QString::fromLatin1(sr), sup});
        t.exec(QStringLiteral("INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACNUMIMP, FPACNUMPA, FPACNUMPAC, "
                              "FPACCODPRV, FPACCODMUN, FPACPOLIGO, FPACPARCE, FPACRECINT, FPACSUPSEM) VALUES "
                              "(?, ?, ?, ?, ?, 1, '03', '101', 5, 12, 1, ?)"),
               {id, cif, sol, imp, pa, sup});
    }
    // The query takes its applicant, application and enclosure from the parameters, so these have
    // to be written before it is loaded. The checks are EXPECT because a function that returns a
    // value cannot use ASSERT.
    Funciones::RowArray lista()
    {
        EXPECT_FALSE(
            ParametrosDistribucion(datos, kCifDistribucion, 2, QStringLiteral("03"), QStringLiteral("101"), 5, 12, 1));
        QString nombre = kConsultaDistribucion;
        Funciones::RowArray f;
        EXPECT_FALSE(Funciones::CargaDatosArray(datos, nombre, f));
        return f;
    }
};

TEST_F(Distribucion, ListsThisApplicationAndTheOtherApplicantsLatestOneOnly)
{
    // The array is indexed by column first and row second, so its size is the number of columns
    // and each column holds one value per applicant's line.
    Funciones::RowArray f = lista();
    ASSERT_EQ(f.size(), kDisColumnas);
    EXPECT_EQ(f[kDisInvisible], (QVariantList{kCifDistribucion, kCifOtroDistribucion}));
    EXPECT_EQ(f[kDisSolicitud], (QVariantList{2, 2}));
    EXPECT_EQ(f[kDisSembrada], (QVariantList{1.5, 1.0}));
    // The '...' variety shows as empty although its reference row is named NINGUNA; V1 shows its
    // name.
    EXPECT_EQ(f[kDisVariedad], (QVariantList{QString(), QStringLiteral("VILLOSA")}));

    // The applicant has 2.0 - 1.5 = 0.5 ha left. Both together declare 2.5 of the 2.0 ha, and the
    // 0.5 too much shows as 0.00, not as a negative area.
    const LibresDistribucion l = CalculaLibres(2.0, f, kCifDistribucion);
    EXPECT_EQ(TextoSuperficie(l.solicitante), QStringLiteral("0,50"));
    EXPECT_EQ(TextoLibreConjunto(l.conjunto), QStringLiteral("0.00"));

    // The flags mark the applicant's own rows. On those rows the name and application number are
    // blanked, while the other applicant's row keeps both.
    const QList<bool> propias = MuestraDistribucion(f, kCifDistribucion);
    EXPECT_EQ(propias, (QList<bool>{true, false}));
    EXPECT_EQ(f[kDisCifNif], (QVariantList{QString(), kCifOtroDistribucion}));
    EXPECT_EQ(f[kDisSolicitud], (QVariantList{QString(), 2}));
    // Form 7 is none of the three: form and parcel number show empty.
    EXPECT_EQ(f[kDisImpreso], (QVariantList{QStringLiteral("PAC"), QString()}));
    EXPECT_EQ(f[kDisParcela], (QVariantList{1, QString()}));
    EXPECT_EQ(f[kDisSecReg], (QVariantList{QStringLiteral("Secano"), QStringLiteral("Regadío")}));
}

TEST(DistribucionLibres, TheApplicantsFreeAreaMayBeNegativeAndTheWholeStopsAtZero)
{
    // Rows of one applicant (his second row shows no name) and another.
    Funciones::RowArray f(kDisColumnas);
    const struct {
        const char* cif;
        double sup;
        int impreso;
    } filas[] = {{"A", 1.25, 1}, {"B", 0.5, 2}, {"B", 0.25, 3}};
    for (const auto& r : filas) {
        // Each column gets an empty value first, so all of them stay the same length and last()
        // below means the row being added.
        for (int c = 0; c < kDisColumnas; ++c) f[c] << QVariant();
        f[kDisInvisible].last() = QString::fromLatin1(r.cif);
        f[kDisCifNif].last() = QString::fromLatin1(r.cif);
        f[kDisSembrada].last() = r.sup;
        f[kDisImpreso].last() = r.impreso;
    }
    LibresDistribucion l = CalculaLibres(1.0, f, QStringLiteral("A"));
    // The rows add up to 1.25 + 0.5 + 0.25 = 2.0 ha. With an enclosure of 1.0 the applicant is at
    // 1.0 - 1.25 = -0.25, and the whole, at -1.0, shows as 0.00.
    EXPECT_EQ(TextoSuperficie(l.solicitante), QStringLiteral("-0,25"));
    EXPECT_EQ(TextoLibreConjunto(l.conjunto), QStringLiteral("0.00"));
    l = CalculaLibres(12345.678, f, QStringLiteral("A"));
    // 12345.678 - 2.0 = 12343.678, rounded to two decimals with a point for thousands and a comma
    // for decimals.
    EXPECT_EQ(TextoLibreConjunto(l.conjunto), QStringLiteral("12.343,68"));
    MuestraDistribucion(f, QStringLiteral("A"));
    // The second row of B repeats the name above it and is blanked, as is the applicant's own.
    EXPECT_EQ(f[kDisCifNif], (QVariantList{QString(), QStringLiteral("B"), QString()}));
    EXPECT_EQ(f[kDisImpreso], (QVariantList{QStringLiteral("PAC"), QStringLiteral("OLI"), QStringLiteral("CAS")}));
}

TEST_F(Distribucion, EnclosureNamesComeFromTheReferenceTables)
{
    QString prv, mun;
    ASSERT_FALSE(NombresRecinto(datos, QStringLiteral("03"), QStringLiteral("101"), prv, mun));
    EXPECT_EQ(prv, QStringLiteral("ALTAMIRA"));
    EXPECT_EQ(mun, QStringLiteral("ARENAL"));
    ASSERT_FALSE(NombresRecinto(datos, QStringLiteral("03"), QStringLiteral("001"), prv, mun));
    // 001 is not a cadastral code, so the name left in mun by the call before has to be cleared,
    // not kept.
    EXPECT_EQ(mun, QString());
    QString catastral;
    ASSERT_FALSE(CatastralMunicipio(datos, QStringLiteral("03"), QStringLiteral("002"), catastral));
    EXPECT_EQ(catastral, QStringLiteral("102"));
    ASSERT_FALSE(CatastralMunicipio(datos, QStringLiteral("03"), QStringLiteral("009"), catastral));
    EXPECT_EQ(catastral, QString());
}

TEST_F(Distribucion, FallowIsTheAreaTimesTheComarcasIndexRounded)
{
    IndicesComarca i;
    ASSERT_FALSE(LeeIndicesComarca(datos, QStringLiteral("03"), QStringLiteral("101"), i));
    EXPECT_EQ(TextoIndice(i.ibs), QStringLiteral("12,50"));
    EXPECT_EQ(TextoIndice(i.irc), QStringLiteral("1,85"));
    // The index is a percentage: 33,33 x 12.5 / 100 = 4.16625 gives 4,17, and 0,1 gives 0.0125, so
    // 0,01. The area is read as typed, so 1.234,5 is 1234.5 and at 10 per cent gives 123,45. An
    // empty area or index counts as zero.
    const std::tuple<const char*, QVariant, const char*> casos[] = {
        {"100", i.ibs, "12,50"}, {"100,00", 12.5, "12,50"},   {"33,33", 12.5, "4,17"},     {"", 12.5, "0,00"},
        {"100", 0.0, "0,00"},    {"100", QVariant(), "0,00"}, {"1.234,5", 10.0, "123,45"}, {"0,1", 12.5, "0,01"},
    };
    for (const auto& [area, ibs, barbecho] : casos)
        EXPECT_EQ(TextoBarbecho(QString::fromUtf8(area), ibs), QString::fromUtf8(barbecho)) << area;
    // A municipality whose comarca has no fallow index, and one missing from the reference tables.
    ASSERT_FALSE(LeeIndicesComarca(datos, QStringLiteral("03"), QStringLiteral("102"), i));
    EXPECT_EQ(TextoBarbecho(QStringLiteral("100"), i.ibs), QStringLiteral("0,00"));
    // The same struct is reused, so the indices of the comarca read before must not survive a
    // municipality that is not found.
    ASSERT_FALSE(LeeIndicesComarca(datos, QStringLiteral("03"), QStringLiteral("555"), i));
    EXPECT_EQ(TextoIndice(i.ibs), QString());
    EXPECT_EQ(TextoBarbecho(QStringLiteral("100"), i.ibs), QStringLiteral("0,00"));
}

}  // namespace
