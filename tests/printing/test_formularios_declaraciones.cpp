#include <gtest/gtest.h>

#include <QSettings>

#include "printing/forms/rptcom.h"
#include "support/report_pdf.h"
#include "support/solicitudes_impresion.h"

using namespace Impresion;

namespace {

class FormulariosDeclaracion : public ::testing::Test, public OficinaImpresion {
protected:
    void SetUp() override { QSettings().remove(QStringLiteral("Impresos")); }
    void TearDown() override { QSettings().remove(QStringLiteral("Impresos")); }

    // The six boxes of COND-COM as printed, in the form's order.
    QStringList casillasCom(const QString& cif, int sol)
    {
        const ReportDocument doc = FormularioImpreso(datos, QStringLiteral("rptCom"), cif, sol, true);
        EXPECT_EQ(doc.pageCount(), 1);
        QStringList v;
        for (const char* c : {"txtSolAyu1", "txtSolAyu2", "txtSolAmb", "txtSolAmb1698A", "txtSolAmb1698B", "txtSolAmbSm"})
            v << doc.value(1, QLatin1String(c));
        return v;
    }
    // A parcel of the company under these rural-development codes with one enclosure taken over from a holder.
    void parcelaSubrogada(int numero, const QString& medidas)
    {
        ASSERT_TRUE(guardaParcela(kEmpresa, 1, 1, numero, QStringLiteral("101"), QString(),
                                  {LineaParcela{recinto(7, numero, 1, 2), 1.5}}, QString(), medidas,
                                  {Subrogada{QStringLiteral("33333333P"), 0.5}}));
    }
};

const QString kSiDecl = QStringLiteral("X");
const QString kNoDecl;

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// COND-COM

TEST_F(FormulariosDeclaracion, ComSinglePaymentOnlyTicksTheTwoCrossComplianceBoxes)
{
    // The modification of kPersona asks for the single payment alone.
    EXPECT_EQ(casillasCom(kPersona, 2), (QStringList{kSiDecl, kSiDecl, kNoDecl, kNoDecl, kNoDecl, kNoDecl}));
    // An application asking for no aid at all ticks nothing.
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECPUNICO = 0 WHERE FDECCIFNIF = ? AND FDECCODSOL = 2"), {kPersona});
    EXPECT_EQ(casillasCom(kPersona, 2), (QStringList{kNoDecl, kNoDecl, kNoDecl, kNoDecl, kNoDecl, kNoDecl}));
}

TEST_F(FormulariosDeclaracion, ComApplicantListedIn2008TicksTheAgriEnvironmentalAndCrossComplianceBoxes)
{
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECPRIVNO = 0, FDECPAGEXP = 0, FDECOVPCAL = 0 WHERE FDECCIFNIF = ?"),
           {kGanadero});
    EXPECT_EQ(casillasCom(kGanadero, 1), (QStringList{kNoDecl, kNoDecl, kNoDecl, kNoDecl, kNoDecl, kNoDecl}));
    // Another applicant's number, or one that merely contains this one, lists nobody.
    t.exec(QStringLiteral("INSERT INTO M00A08 (Nif) VALUES ('X11111111H'), ('22222222J')"));
    EXPECT_EQ(casillasCom(kGanadero, 1), (QStringList{kNoDecl, kNoDecl, kNoDecl, kNoDecl, kNoDecl, kNoDecl}));
    t.exec(QStringLiteral("INSERT INTO M00A08 (Nif) VALUES (?)"), {kGanadero});
    EXPECT_EQ(casillasCom(kGanadero, 1), (QStringList{kSiDecl, kSiDecl, kSiDecl, kNoDecl, kNoDecl, kSiDecl}));
}

TEST_F(FormulariosDeclaracion, ComSubrogationOfTheSevenCodesInEitherColumnTicksBothSubrogationBoxes)
{
    // The company asks for sub-measure 2: agri-environmental, without subrogated enclosures.
    EXPECT_EQ(casillasCom(kEmpresa, 1), (QStringList{kSiDecl, kSiDecl, kSiDecl, kNoDecl, kNoDecl, kNoDecl}));
    parcelaSubrogada(1, QStringLiteral("21|SA"));
    EXPECT_EQ(casillasCom(kEmpresa, 1), (QStringList{kSiDecl, kSiDecl, kSiDecl, kNoDecl, kNoDecl, kNoDecl}));
    parcelaSubrogada(2, QStringLiteral("21|9A"));
    EXPECT_EQ(casillasCom(kEmpresa, 1), (QStringList{kSiDecl, kSiDecl, kSiDecl, kSiDecl, kSiDecl, kNoDecl}));
    const ReportDocument doc = FormularioImpreso(datos, QStringLiteral("rptCom"), kEmpresa, 1, true);
    EXPECT_EQ(doc.title, QStringLiteral("COND-COM"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSolNombre")), QStringLiteral("AGRÍCOLA DEL SUR SL"));
    const QString texto = TextoPdf(doc, QStringLiteral("rptCom"));
    EXPECT_TRUE(texto.contains(QStringLiteral("CONDICIONALIDAD Y COMPROMISOS"))) << texto.toStdString();
}
