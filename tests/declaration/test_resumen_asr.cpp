/*
 * Checks how parcel rows of the grid become the area summary by numbered rows, on screen and in
 * print. FilasParcelasASR finds the columns by their keys and turns the matrix into parcels;
 * CalculaResumenASR adds them up and looks in the database for the requested area of pasture
 * parcels. The printed list takes the same matrix but counts dry land and sown area only, so the
 * two totals differ for the same data. The fixture provides the matrix and the matching database
 * rows.
 */
#include <gtest/gtest.h>

#include "declaration/resumen_asr.h"
#include "declaration/rptlistadoasr.h"
#include "shell/ado_fixture.h"
#include "shell/db/funciones_consultas.h"
#include "support/report_pdf.h"

using namespace Declaracion;

namespace {

const QString kCifAsr = QStringLiteral("44444444A");
// The keys follow the order of the columns in the rows of `matriz`. Columns are looked up by these
// texts, so a key that differs by one character leaves its column unread.
const QStringList kClavesWindows = {QStringLiteral("Impreso"),
                                    QStringLiteral("Nº Parcela Ag"),
                                    QStringLiteral("Código Cultivo"),
                                    QStringLiteral("Superficie sembrada"),
                                    QStringLiteral("S/R"),
                                    QStringLiteral("LinAyu"),
                                    QStringLiteral("Cuadro ASR")};

// Four parcels as the Windows-style grid hands them: a dry one for rows 1, 6 and 14; a pasture one ("059") asking
// with U, sown 5,00 ha but requested 3,20 + 1,10 ha on its two enclosures; an irrigated one for rows 1 and 5; a
// pasture one ("060") without U or O.
class ResumenRegimen : public ::testing::Test, public AdoFixture {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(Funciones::CrearTablaParametros(t.db(), QStringLiteral("0001")));
        t.exec(QStringLiteral("INSERT INTO M00COM (FCOMCODPRV, FCOMCODCOM, FCOMNOMBRE) VALUES ('99', '01', 'C')"));
        t.exec(QStringLiteral("INSERT INTO M00MUN (Id, FMUNCODPRV, FMUNCODMUN, FMUNNOMBRE, FMUNCODCOM, FMUNCATAST) "
                              "VALUES (990, '99', '001', 'M', '01', '901')"));
        t.exec(QStringLiteral("INSERT INTO D00DEC (Id, FDECCIFNIF, FDECCODSOL) VALUES (1, ?, 1)"), {kCifAsr});
        int id = 0;
        // Enclosure, sown area and requested area. The sown areas add up to 5,00 ha, as in the
        // grid, and the requested ones to 4,30 ha, so the result shows which of the two was used.
        for (const auto& [rec, sem, sol] : {std::tuple{1, 3.0, 3.2}, std::tuple{2, 2.0, 1.1}}) {
            t.exec(QStringLiteral("INSERT INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, FPCAPARCE, "
                                  "FPCARECINT, FPCANUMORD, FPCASUPCAT) VALUES (?, ?, '99', '901', 1, 1, ?, ?, 4)"),
                   {++id, kCifAsr, rec, rec});
            // Both lines carry parcel number 2, which ties them to the second row of `matriz`.
            // Their sum is the requested area of that parcel.
            t.exec(QStringLiteral("INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACNUMIMP, FPACNUMPA, FPACNUMPAC, "
                                  "FPACCODPRV, FPACCODMUN, FPACPOLIGO, FPACPARCE, FPACRECINT, FPACSUPSEM, FPACSUPSOL) "
                                  "VALUES (?, ?, 1, 1, 2, ?, '99', '901', 1, 1, ?, ?, ?)"),
                   {++id, kCifAsr, rec, rec, sem, sol});
        }
        matriz = {
            {1, 1, QStringLiteral("001"), 2.5, QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("1-6-14")},
            {1, 2, QStringLiteral("059"), 5.0, QStringLiteral("S"), QStringLiteral("AU"), QStringLiteral("1-4")},
            {1, 3, QStringLiteral("001"), 1.25, QStringLiteral("R"), QStringLiteral("A"), QStringLiteral("1-5")},
            {1, 4, QStringLiteral("060"), 0.75, QStringLiteral("S"), QString(), QStringLiteral("13")},
        };
    }
    QList<QVariantList> matriz;
};

// "row:value" of the rows that show a value, then the total.
QString filasASR(const ResumenASR& r)
{
    QStringList l;
    for (int i = 1; i <= kFilasASR; ++i)
        if (!TextoFilaASR(r, i).isEmpty()) l << QStringLiteral("%1:%2").arg(i).arg(TextoFilaASR(r, i));
    return l.join(QLatin1Char(' ')) + QStringLiteral(" total:") + TextoTotalASR(r);
}

TEST_F(ResumenRegimen, APastureParcelRequestedWithUCountsItsRequestedArea)
{
    ResumenASR r;
    ASSERT_FALSE(CalculaResumenASR(datos, kCifAsr, 1, FilasParcelasASR(kClavesWindows, matriz, false), r));
    // Row 1 adds 2,50 + 4,30 + 1,25 = 8,05, with the requested area for the pasture parcel. The
    // total is 8,05 + 0,75 = 8,80: it counts a parcel once, however many rows it appears in, so it
    // is not the sum of the rows.
    EXPECT_EQ(filasASR(r), QStringLiteral("1:8,05 4:4,30 5:1,25 6:2,50 13:0,75 14:2,50 total:8,80"));
}

TEST_F(ResumenRegimen, TheMsDosGridIsReadThroughItsOwnKeys)
{
    const QStringList claves = {QStringLiteral("IMP"),       QStringLiteral("Nº PA"),
                                QStringLiteral("CP"),        QStringLiteral("Superficie sembrada"),
                                QStringLiteral("S/R"),       QStringLiteral("LinAyu"),
                                QStringLiteral("Cuadro ASR")};
    const QList<FilaParcelaASR> f = FilasParcelasASR(claves, matriz, true);
    ASSERT_EQ(f.size(), 4);
    EXPECT_EQ(f[1].parcela, 2);
    EXPECT_EQ(f[1].cultivo, QStringLiteral("059"));
    // Parcel 2 is pasture asked for with U and takes its requested area. Parcel 4 is pasture too
    // but has no line U or O, so its sown area stands.
    EXPECT_TRUE(PastoConSolicitada(f[1]));
    EXPECT_FALSE(PastoConSolicitada(f[3]));
    // The pasture parcel's two enclosure lines are two rows: its requested area counts once.
    QList<QVariantList> lineas = matriz;
    lineas.insert(2,
                  {1, 2, QStringLiteral("059"), 2.0, QStringLiteral("S"), QStringLiteral("AU"), QStringLiteral("1-4")});
    // The first line drops to 3,00 ha so that the two lines still add up to the 5,00 ha sown.
    // Adding the requested area once per line would give 8,60 in row 4 instead of 4,30.
    lineas[1][3] = 3.0;
    ResumenASR r;
    ASSERT_FALSE(CalculaResumenASR(datos, kCifAsr, 1, FilasParcelasASR(claves, lineas, true), r));
    EXPECT_EQ(filasASR(r), QStringLiteral("1:8,05 4:4,30 5:1,25 6:2,50 13:0,75 14:2,50 total:8,80"));
    // Read through the other style's keys, the parcel and crop are not found.
    EXPECT_EQ(FilasParcelasASR(claves, matriz, false)[1].cultivo, QString());
}

TEST(CuadroASR, ItsRowNumbersAreTheOnesBetweenOneAndSixteen)
{
    // Pieces that are not numbers from 1 to 16 are skipped without spoiling the rest: "0-13"
    // leaves 13, and "17-x-2" leaves 2. The case "16" holds the upper limit.
    const std::pair<const char*, QList<int>> casos[] = {
        {"1-6-14", {1, 6, 14}}, {"0-13", {13}}, {"", {}}, {"16", {16}}, {"17-x-2", {2}}};
    for (const auto& [cuadro, numeros] : casos)
        EXPECT_EQ(NumerosCuadroASR(QString::fromLatin1(cuadro)), numeros) << cuadro;
}

TEST_F(ResumenRegimen, ThePrintedListCountsDryLandOnlyAndItsSownArea)
{
    rptListadoASR r(datos);
    // The applicant, the keys and the matrix have to be in place before run(), which builds the
    // pages from them.
    r.LetCifNif = kCifAsr;
    r.LetNombreSolicitante = QStringLiteral("ROBLEDO ANA");
    r.LetSolicitud = QStringLiteral("1");
    r.Setjgr = kClavesWindows;
    r.LetPAC = matriz;
    const ReportDocument doc = r.run();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.value(1, QStringLiteral("lblSolicitante")), QStringLiteral("Solicitante: 44444444A ROBLEDO ANA"));
    EXPECT_EQ(doc.value(1, QStringLiteral("lblSolicitud")), QStringLiteral("1"));
    EXPECT_EQ(doc.value(1, QStringLiteral("lblTitulo1")), QStringLiteral("Surcano"));
    EXPECT_EQ(doc.value(1, QStringLiteral("lblFila1")), QStringLiteral(" Pago de la ayuda del régimen de pago único"));
    // Dry parcels 1 and 2 give 2,50 + 5,00 = 7,50, with the pasture parcel at its sown area. The
    // irrigated 1,25 ha is left out here and in the total, 2,50 + 5,00 + 0,75 = 8,25.
    EXPECT_EQ(doc.value(1, QStringLiteral("lblRPUSec")), QStringLiteral("7,50"));
    EXPECT_EQ(doc.value(1, QStringLiteral("lblForSec")), QStringLiteral("5,00"));
    EXPECT_EQ(doc.value(1, QStringLiteral("lblAlgSec")), QString());
    EXPECT_EQ(doc.value(1, QStringLiteral("lblZM")), QStringLiteral("2,50"));
    EXPECT_EQ(doc.value(1, QStringLiteral("lblOtrSec")), QStringLiteral("0,75"));
    EXPECT_EQ(doc.value(1, QStringLiteral("lblTotalSupSec")), QStringLiteral("8,25"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtPagina")), QStringLiteral("1"));
    EXPECT_TRUE(prompter.errors.isEmpty());
    // The values above come from the document in memory; this looks for the fixed captions in the
    // text of the finished PDF.
    const QString pdf = TextoPdf(doc, QStringLiteral("rptListadoASR"));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Total superficie"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("Superficie por la que no solicita ayuda")));
}

TEST(ListadoASR, RowSixteenRepeatsRowFiveOnlyWithCottonPayment)
{
    // A dry parcel of 1,50 ha in rows 5 and 16, and an irrigated one of 2 ha in row 5. The
    // irrigated one does not count in either call. The flag decides whether row 16 appears, and
    // the total stays at 1,50 both ways.
    QList<FilaParcelaASR> f(2);
    f[0].sembrada = 1.5;
    f[0].secReg = QStringLiteral("S");
    f[0].cuadroASR = QStringLiteral("5-16");
    f[1].sembrada = 2;
    f[1].secReg = QStringLiteral("R");
    f[1].cuadroASR = QStringLiteral("5");
    EXPECT_EQ(filasASR(ResumenListadoASR(f, true)), QStringLiteral("5:1,50 16:1,50 total:1,50"));
    EXPECT_EQ(filasASR(ResumenListadoASR(f, false)), QStringLiteral("5:1,50 total:1,50"));
}

TEST_F(ResumenRegimen, CottonPaymentIsTheApplicationsFlag)
{
    // Starts as true so that the false seen next must have been written by the call. Application 2
    // has no row in D00DEC, which counts as no payment and not as an error.
    bool pago = true;
    ASSERT_FALSE(PagoAlgodon(datos, kCifAsr, 2, pago));
    EXPECT_FALSE(pago);
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECPAGALG=1"));
    ASSERT_FALSE(PagoAlgodon(datos, kCifAsr, 1, pago));
    EXPECT_TRUE(pago);
}

}  // namespace
