#include <gtest/gtest.h>

#include <QSettings>

#include "printing/forms/rptcom.h"
#include "printing/forms/rptdoc.h"
#include "applicants/guardar_solicitante.h"
#include "schemes/agrupaciones_api.h"
#include "schemes/azucar.h"
#include "schemes/tabaco.h"
#include "shell/text/row_editor.h"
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

// ---------------------------------------------------------------------------------------------------------------
// DOC

namespace {

// The editor's rows as a grid of the contract windows holds them.
struct RejillaDoc {
    RowEditor editor;
    RejillaDoc(const QStringList& claves, const QList<QVariantList>& filas)
    {
        QList<EditColumn> c;
        for (const QString& k : claves) c.append(EditColumn(k));
        editor.setColumns(c);
        editor.setRows(filas);
    }
};

class FormulariosDoc : public FormulariosDeclaracion {
protected:
    // A line of an integrated-production group, as its window saves it.
    void grupo(const QString& cif, const QString& razon, const char* tipo)
    {
        Complementarias::LineaAPI l{cif, razon, QLatin1String(tipo), {}, {}};
        ASSERT_TRUE(Complementarias::GuardaLineaAPI(datos, prompter, kPersona, 1, l, {}).guardado)
            << prompter.texts().join(QStringLiteral(" | ")).toStdString();
    }
    // Sugar contracts of these types, as the sugar window saves them.
    void azucar(std::initializer_list<int> tipos)
    {
        QList<QVariantList> filas;
        int n = 0;
        for (int tipo : tipos) {
            ++n;
            const bool colectivo = tipo == 2;
            filas << QVariantList{QVariant(),
                                  QString::number(tipo),
                                  QStringLiteral("AZUCARERA %1").arg(n),
                                  QStringLiteral("FACTORIA %1").arg(n),
                                  QStringLiteral("C-%1").arg(n),
                                  colectivo ? QStringLiteral("COOP %1").arg(n) : QString(),
                                  colectivo ? QStringLiteral("F03001013") : QString()};
        }
        const RejillaDoc r(Complementarias::ClavesContratoAzucar(), filas);
        ASSERT_TRUE(Complementarias::GuardaAzucar(datos, prompter, kPersona, 1, r.editor, {}).guardado)
            << prompter.texts().join(QStringLiteral(" | ")).toStdString();
    }
    ReportDocument doc(const QString& informe, int total)
    {
        paginas(kPersona, 1, {{QStringLiteral("FIMPNDOC"), total}});
        return FormularioImpreso(datos, informe, kPersona, 1, true);
    }
};

}  // namespace

TEST_F(FormulariosDoc, ReverseWithoutGroupsPrintsOnePageOfTwoEmptyBoxes)
{
    const ReportDocument d = doc(QStringLiteral("rptDOCRev"), 1);
    ASSERT_EQ(d.pageCount(), 1);
    EXPECT_EQ(d.title, QStringLiteral("DOC - Reverso"));
    EXPECT_EQ(d.values(1, QStringLiteral("txtDAPRAZSOC")), (QStringList{kNoDecl, kNoDecl}));
    EXPECT_EQ(d.value(1, QStringLiteral("txtNumImp")), QStringLiteral("1"));
    EXPECT_EQ(d.value(1, QStringLiteral("txtTotImp")), QStringLiteral("1"));
}

TEST_F(FormulariosDoc, OneGroupOfTwoCropsPrintsOneBoxWithBothMarks)
{
    grupo(QStringLiteral("F03000015"), QStringLiteral("API DEL RIO"), "2");
    grupo(QStringLiteral("F03000015"), QStringLiteral("API DEL RIO"), "3");
    const ReportDocument d = doc(QStringLiteral("rptDOCRev"), 1);
    ASSERT_EQ(d.pageCount(), 1);
    EXPECT_EQ(d.values(1, QStringLiteral("txtDAPRAZSOC")), (QStringList{QStringLiteral("API DEL RIO"), kNoDecl}));
    EXPECT_EQ(d.values(1, QStringLiteral("txtDapcif")), (QStringList{QStringLiteral("F"), kNoDecl}));
    EXPECT_EQ(d.values(1, QStringLiteral("txtdapdni")).value(0), QStringLiteral("0    3    0    0    0    0    1    5"));
    EXPECT_EQ(d.values(1, QStringLiteral("txtArroz")), (QStringList{kSiDecl, kNoDecl}));
    EXPECT_EQ(d.values(1, QStringLiteral("txtOlivar")), (QStringList{kSiDecl, kNoDecl}));
    EXPECT_EQ(d.values(1, QStringLiteral("txtAlfalfa")), (QStringList{kNoDecl, kNoDecl}));
    EXPECT_EQ(d.values(1, QStringLiteral("txtRemolacha")), (QStringList{kNoDecl, kNoDecl}));
}

TEST_F(FormulariosDoc, ThreeGroupsPrintTwoReversePagesEachWithTheSugarContractsAndOneFrontPage)
{
    grupo(QStringLiteral("F03000015"), QStringLiteral("API UNO"), "2");
    grupo(QStringLiteral("F03001013"), QStringLiteral("API DOS"), "4");
    grupo(QStringLiteral("G03000009"), QStringLiteral("API TRES"), "5");
    // A third individual contract is left out; individual and collective print together.
    azucar({1, 1, 1, 2});
    paginas(kPersona, 1, {{QStringLiteral("FIMPNDOC"), 2}});
    const ReportDocument rev = FormularioImpreso(datos, QStringLiteral("rptDOCRev"), kPersona, 1, true);
    ASSERT_EQ(rev.pageCount(), 2);
    EXPECT_EQ(rev.values(1, QStringLiteral("txtDAPRAZSOC")),
              (QStringList{QStringLiteral("API UNO"), QStringLiteral("API DOS")}));
    EXPECT_EQ(rev.values(2, QStringLiteral("txtDAPRAZSOC")), (QStringList{QStringLiteral("API TRES"), kNoDecl}));
    EXPECT_EQ(rev.values(2, QStringLiteral("txtRemolacha")), (QStringList{kSiDecl, kNoDecl}));
    for (int p = 1; p <= 2; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(rev.value(p, QStringLiteral("txtNumImp")), QString::number(p));
        EXPECT_EQ(rev.value(p, QStringLiteral("txtTotImp")), QStringLiteral("2"));
        EXPECT_EQ(rev.value(p, QStringLiteral("txtCtaCtrInd")), kSiDecl);
        EXPECT_EQ(rev.value(p, QStringLiteral("txtCtaRazSocInd1")), QStringLiteral("AZUCARERA 1"));
        EXPECT_EQ(rev.value(p, QStringLiteral("txtCtaNumCtrInd2")), QStringLiteral("C-2"));
        EXPECT_EQ(rev.value(p, QStringLiteral("txtCtaCtrCol")), kSiDecl);
        EXPECT_EQ(rev.value(p, QStringLiteral("txtCtaRazPRA1")), QStringLiteral("COOP 4"));
        EXPECT_EQ(rev.value(p, QStringLiteral("txtCtaCIFPRACIF1")), QStringLiteral("F"));
        EXPECT_EQ(rev.value(p, QStringLiteral("txtCtaRazSocCol1")), QStringLiteral("AZUCARERA 4"));
        EXPECT_EQ(rev.value(p, QStringLiteral("txtCtaFacCol1")), QStringLiteral("FACTORIA 4"));
        EXPECT_EQ(rev.value(p, QStringLiteral("txtCtaRazPRA2")), kNoDecl);
    }
    const QString texto = TextoPdf(rev, QStringLiteral("rptDOCRev"));
    EXPECT_FALSE(texto.contains(QStringLiteral("AZUCARERA 3"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("OLIVAR"))) << texto.toStdString();

    const ReportDocument anverso = FormularioImpreso(datos, QStringLiteral("rptDOC"), kPersona, 1, true);
    ASSERT_EQ(anverso.pageCount(), 1);
    EXPECT_EQ(anverso.title, QStringLiteral("DOC - Anverso"));
    EXPECT_EQ(anverso.value(1, QStringLiteral("txtNumImp")), QStringLiteral("1"));
    EXPECT_EQ(anverso.value(1, QStringLiteral("txtTotImp")), QStringLiteral("2"));
}

TEST_F(FormulariosDoc, FrontPrintsTheFirstThreeTobaccoContractsWithTheirDates)
{
    Complementarias::DatosTabaco t;
    Error e;
    ASSERT_TRUE(Complementarias::LeeTabaco(datos, kPersona, 1, t, e));
    t = {Complementarias::kTabacoColectivo, QStringLiteral("APT DEL VALLE"), QStringLiteral("F03001013"),
         QStringLiteral("7"), t.sello};
    QList<QVariantList> contratos;
    for (int i = 1; i <= 4; ++i)
        contratos << QVariantList{QVariant(),          QStringLiteral("04"), QString(), QDate(2013, 3, i),
                                  QStringLiteral("R-%1").arg(i), QStringLiteral("002"), QString(), 1000 * i};
    const RejillaDoc r(Complementarias::ClavesContratoTabaco(), contratos);
    Complementarias::CampoTabaco fallo;
    ASSERT_TRUE(Complementarias::GuardaTabaco(datos, prompter, kPersona, 1, t, r.editor, {}, fallo).guardado)
        << prompter.texts().join(QStringLiteral(" | ")).toStdString();
    ASSERT_EQ(t.numero, QStringLiteral("7"));
    const ReportDocument d = doc(QStringLiteral("rptDOC"), 1);
    ASSERT_EQ(d.pageCount(), 1);
    EXPECT_EQ(d.value(1, QStringLiteral("txtCTRFECREG1")), QStringLiteral("01/03/2013"));
    EXPECT_EQ(d.value(1, QStringLiteral("txtCTRNUMREG1")), QStringLiteral("R-1"));
    EXPECT_EQ(d.value(1, QStringLiteral("txtCTRNUMREG3")), QStringLiteral("R-3"));
    EXPECT_EQ(d.value(1, QStringLiteral("txtCTRKILOS2")), QStringLiteral("2000"));
    EXPECT_EQ(d.value(1, QStringLiteral("txtDECEntTab1")), kSiDecl);
    EXPECT_EQ(d.value(1, QStringLiteral("txtDECEntTab2")), kNoDecl);
    EXPECT_EQ(d.value(1, QStringLiteral("txtDECApaTab")), QStringLiteral("7"));
    EXPECT_EQ(d.value(1, QStringLiteral("txtdeccifapa")), QStringLiteral("F"));
    const QString texto = TextoPdf(d, QStringLiteral("rptDOC"));
    EXPECT_FALSE(texto.contains(QStringLiteral("R-4"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("DOCUMENTACIÓN QUE ADJUNTA:"))) << texto.toStdString();
}

TEST_F(FormulariosDoc, HolderTypeZeroPrintsAnEmptyBoxAndTwoPrintsTwo)
{
    // A person has no holder type; the company's type is its window's choice.
    const ReportDocument persona = doc(QStringLiteral("rptDOC"), 1);
    EXPECT_EQ(persona.value(1, QStringLiteral("txtSolTipSoc")), kNoDecl);
    EXPECT_EQ(persona.value(1, QStringLiteral("txtSolNumSoc")), kNoDecl);
    // The company's type changed in the applicant window.
    Error e;
    Solicitantes::DatosSolicitante d0;
    Solicitantes::EstadoSolicitante s;
    ASSERT_TRUE(datos.LeerFila(QStringLiteral("D00SOL"), QStringLiteral("FSOLCIFNIF=?"), {kEmpresa}, e));
    ASSERT_FALSE(Solicitantes::LeerSolicitante(datos, contexto, d0, s));
    d0.tipoSociedad = 2;
    d0.numeroSocios = 5;
    ASSERT_TRUE(Solicitantes::GuardarSolicitante(datos, prompter, d0, s, contexto).guardado)
        << prompter.texts().join(QStringLiteral(" | ")).toStdString();
    paginas(kEmpresa, 1, {{QStringLiteral("FIMPNDOC"), 1}});
    const ReportDocument d = FormularioImpreso(datos, QStringLiteral("rptDOC"), kEmpresa, 1, true);
    EXPECT_EQ(d.value(1, QStringLiteral("txtSolTipSoc")), QStringLiteral("2"));
    EXPECT_EQ(d.value(1, QStringLiteral("txtSolNumSoc")), QStringLiteral("5"));
}
