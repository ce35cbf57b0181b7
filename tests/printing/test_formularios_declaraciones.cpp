/*
 * Prints the cross-compliance form, both faces of the DOC form and the checking list from a test
 * database, and reads the printed boxes back by page and name. A test first writes its data,
 * through the windows' own save functions or by direct SQL, then stores the number of sheets, and
 * then prints. That order matters, because the box with the total of sheets shows the stored
 * number and not the number of pages produced. Some tests also turn the document into PDF text, to
 * look for fixed wording or for data that must not appear.
 */
#include <gtest/gtest.h>

#include <QSettings>

#include "printing/forms/rptcom.h"
#include "printing/croquis.h"
#include "printing/forms/rptdoc.h"
#include "printing/forms/rptlistado.h"
#include "printing/paginas_impresos.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/session/puesto_captura.h"
#include "applicants/guardar_solicitante.h"
#include "schemes/agrupaciones_api.h"
#include "schemes/azucar.h"
#include "schemes/tabaco.h"
#include "shell/text/row_editor.h"
#include "support/report_pdf.h"
#include "support/solicitudes_impresion.h"

using namespace Impresion;

namespace {

// Base of the other fixtures here. It empties the "Impresos" settings group before and after each
// test, so a print setting left by one test can't change what the next one prints.
class FormulariosDeclaracion : public ::testing::Test, public OficinaImpresion {
protected:
    void SetUp() override { QSettings().remove(QStringLiteral("Impresos")); }
    void TearDown() override { QSettings().remove(QStringLiteral("Impresos")); }

    // The six boxes of COND-COM as printed, in the form's order.
    QStringList casillasCom(const QString& cif, int sol)
    {
        // The form is printed anew on each call, so a test can change a row and call this again to
        // see the effect. The check below is an EXPECT because a function that returns a value
        // can't use ASSERT.
        const ReportDocument doc = FormularioImpreso(datos, QStringLiteral("rptCom"), cif, sol, true);
        EXPECT_EQ(doc.pageCount(), 1);
        QStringList v;
        // The order of these names is the order of the expected lists in the tests. Places 1 and 2
        // are the cross-compliance boxes, 3 the agri-environmental one, 4 and 5 the two
        // subrogation boxes, and 6 the one ticked for applicants listed in M00A08. Moving a name
        // here means moving its place in each list.
        for (const char* c :
             {"txtSolAyu1", "txtSolAyu2", "txtSolAmb", "txtSolAmb1698A", "txtSolAmb1698B", "txtSolAmbSm"})
            v << doc.value(1, QLatin1String(c));
        return v;
    }
    // A parcel of the company under these rural-development codes with one enclosure taken over from a holder.
    void parcelaSubrogada(int numero, const QString& medidas)
    {
        // The parcel number also serves as the cadastral parcel of the enclosure, so calls with
        // numbers 1 and 2 declare different enclosures. A failed ASSERT leaves this helper alone;
        // the calling test goes on and then fails at its own comparison.
        ASSERT_TRUE(guardaParcela(kEmpresa, 1, 1, numero, QStringLiteral("101"), QString(),
                                  {LineaParcela{recinto(7, numero, 1, 2), 1.5}}, QString(), medidas,
                                  {Subrogada{QStringLiteral("33333333P"), 0.5}}));
    }
};

const QString kSiDecl = QStringLiteral("X");
// A null QString equals an empty one, so this value matches a box printed without text whichever
// of the two the document holds.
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
    // Same application, second print: with the flag at 0 the two ticks disappear, so they come
    // from the row as it stands at printing time.
    EXPECT_EQ(casillasCom(kPersona, 2), (QStringList{kNoDecl, kNoDecl, kNoDecl, kNoDecl, kNoDecl, kNoDecl}));
}

TEST_F(FormulariosDeclaracion, ComApplicantListedIn2008TicksTheAgriEnvironmentalAndCrossComplianceBoxes)
{
    // The update names no application number, so it reaches every application of this applicant.
    // With the three flags at 0 the form starts blank, and a tick seen later can come from nothing
    // but the M00A08 rows.
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECPRIVNO = 0, FDECPAGEXP = 0, FDECOVPCAL = 0 WHERE FDECCIFNIF = ?"),
           {kGanadero});
    EXPECT_EQ(casillasCom(kGanadero, 1), (QStringList{kNoDecl, kNoDecl, kNoDecl, kNoDecl, kNoDecl, kNoDecl}));
    // Another applicant's number, or one that merely contains this one, lists nobody.
    t.exec(QStringLiteral("INSERT INTO M00A08 (Nif) VALUES ('X11111111H'), ('22222222J')"));
    // The lookup has to compare the whole number. A search for the number inside the column would
    // already find 'X11111111H' and tick boxes here.
    EXPECT_EQ(casillasCom(kGanadero, 1), (QStringList{kNoDecl, kNoDecl, kNoDecl, kNoDecl, kNoDecl, kNoDecl}));
    t.exec(QStringLiteral("INSERT INTO M00A08 (Nif) VALUES (?)"), {kGanadero});
    // One listed number ticks four boxes: both cross-compliance ones, the agri-environmental one
    // and the sixth. The subrogation boxes stay empty because they depend on taken-over
    // enclosures, not on the list.
    EXPECT_EQ(casillasCom(kGanadero, 1), (QStringList{kSiDecl, kSiDecl, kSiDecl, kNoDecl, kNoDecl, kSiDecl}));
}

TEST_F(FormulariosDeclaracion, ComSubrogationOfTheSevenCodesInEitherColumnTicksBothSubrogationBoxes)
{
    // The company asks for sub-measure 2: agri-environmental, without subrogated enclosures.
    EXPECT_EQ(casillasCom(kEmpresa, 1), (QStringList{kSiDecl, kSiDecl, kSiDecl, kNoDecl, kNoDecl, kNoDecl}));
    // This parcel does have an enclosure taken over from a holder, but neither of its codes is one
    // that counts, so the six boxes stay as they were.
    parcelaSubrogada(1, QStringLiteral("21|SA"));
    EXPECT_EQ(casillasCom(kEmpresa, 1), (QStringList{kSiDecl, kSiDecl, kSiDecl, kNoDecl, kNoDecl, kNoDecl}));
    // Differs from the parcel before in its number and in the second code, 9A instead of SA. The
    // new ticks therefore come from the code together with the subrogated enclosure, not from the
    // enclosure alone.
    parcelaSubrogada(2, QStringLiteral("21|9A"));
    EXPECT_EQ(casillasCom(kEmpresa, 1), (QStringList{kSiDecl, kSiDecl, kSiDecl, kSiDecl, kSiDecl, kNoDecl}));
    // Printed once more because casillasCom hands back the six boxes and drops the document, while
    // the title, the name and the PDF text are needed here.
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
    // Values in a row have no names: the value at place i belongs to the key at place i. Whoever
    // builds the rows must follow the order of the key list passed with them.
    RejillaDoc(const QStringList& claves, const QList<QVariantList>& filas)
    {
        QList<EditColumn> c;
        for (const QString& k : claves) c.append(EditColumn(k));
        editor.setColumns(c);
        editor.setRows(filas);
    }
};

// Everything these helpers save belongs to application 1 of kPersona, which is also the one that
// doc() prints. Data for another applicant must be saved and printed without them, as the holder
// type test does for the company.
class FormulariosDoc : public FormulariosDeclaracion {
protected:
    // A line of an integrated-production group, as its window saves it.
    void grupo(const QString& cif, const QString& razon, const char* tipo)
    {
        Complementarias::LineaAPI l{cif, razon, QLatin1String(tipo), {}, {}};
        // One call saves one crop of one group. A group with two crops needs two calls with the
        // same number and name. If the save is refused, the messages given to the prompter are
        // shown in the failure.
        ASSERT_TRUE(Complementarias::GuardaLineaAPI(datos, prompter, kPersona, 1, l, {}).guardado)
            << prompter.texts().join(QStringLiteral(" | ")).toStdString();
    }
    // Sugar contracts of these types, as the sugar window saves them.
    void azucar(std::initializer_list<int> tipos)
    {
        QList<QVariantList> filas;
        // The counter runs over all types together and goes into the names, so each contract can
        // be told apart on paper. For {1, 1, 1, 2} the individual contracts are AZUCARERA 1 to 3
        // and the collective one is AZUCARERA 4 with COOP 4.
        int n = 0;
        for (int tipo : tipos) {
            ++n;
            // Type 2 is the collective contract. It alone carries the name and tax number of a
            // cooperative; for the other types both cells stay empty.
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
        // The total must be stored before printing, since it is what txtTotImp shows. FIMPNDOC
        // serves both faces of the form.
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
    // A reverse page has two group boxes, and an unused one is still printed, blank. That is why
    // two empty values are expected here and not an empty list.
    EXPECT_EQ(d.values(1, QStringLiteral("txtDAPRAZSOC")), (QStringList{kNoDecl, kNoDecl}));
    EXPECT_EQ(d.value(1, QStringLiteral("txtNumImp")), QStringLiteral("1"));
    EXPECT_EQ(d.value(1, QStringLiteral("txtTotImp")), QStringLiteral("1"));
}

TEST_F(FormulariosDoc, OneGroupOfTwoCropsPrintsOneBoxWithBothMarks)
{
    // Both lines have the same tax number and name and differ in the crop type. They must come out
    // as one box with two marks, not as two boxes.
    grupo(QStringLiteral("F03000015"), QStringLiteral("API DEL RIO"), "2");
    grupo(QStringLiteral("F03000015"), QStringLiteral("API DEL RIO"), "3");
    const ReportDocument d = doc(QStringLiteral("rptDOCRev"), 1);
    ASSERT_EQ(d.pageCount(), 1);
    EXPECT_EQ(d.values(1, QStringLiteral("txtDAPRAZSOC")), (QStringList{QStringLiteral("API DEL RIO"), kNoDecl}));
    EXPECT_EQ(d.values(1, QStringLiteral("txtDapcif")), (QStringList{QStringLiteral("F"), kNoDecl}));
    // The tax number is split over two boxes: the letter F goes to txtDapcif and the digits
    // 03000015 go here, set apart by four blanks to fall into the printed squares. value(0) gives
    // an empty string if the list is empty, so a missing box fails the test without a crash.
    EXPECT_EQ(d.values(1, QStringLiteral("txtdapdni")).value(0),
              QStringLiteral("0    3    0    0    0    0    1    5"));
    // Crop type 2 marks rice and type 3 marks olive. The second value of each pair belongs to the
    // unused box.
    EXPECT_EQ(d.values(1, QStringLiteral("txtArroz")), (QStringList{kSiDecl, kNoDecl}));
    EXPECT_EQ(d.values(1, QStringLiteral("txtOlivar")), (QStringList{kSiDecl, kNoDecl}));
    EXPECT_EQ(d.values(1, QStringLiteral("txtAlfalfa")), (QStringList{kNoDecl, kNoDecl}));
    EXPECT_EQ(d.values(1, QStringLiteral("txtRemolacha")), (QStringList{kNoDecl, kNoDecl}));
}

TEST_F(FormulariosDoc, ThreeGroupsPrintTwoReversePagesEachWithTheSugarContractsAndOneFrontPage)
{
    // Three different groups at two boxes a page make two pages, 2 + 1.
    grupo(QStringLiteral("F03000015"), QStringLiteral("API UNO"), "2");
    grupo(QStringLiteral("F03001013"), QStringLiteral("API DOS"), "4");
    grupo(QStringLiteral("G03000009"), QStringLiteral("API TRES"), "5");
    // A third individual contract is left out; individual and collective print together.
    azucar({1, 1, 1, 2});
    paginas(kPersona, 1, {{QStringLiteral("FIMPNDOC"), 2}});
    const ReportDocument rev = FormularioImpreso(datos, QStringLiteral("rptDOCRev"), kPersona, 1, true);
    // The loop below reads pages 1 and 2, so a wrong page count has to stop the test here.
    ASSERT_EQ(rev.pageCount(), 2);
    EXPECT_EQ(rev.values(1, QStringLiteral("txtDAPRAZSOC")),
              (QStringList{QStringLiteral("API UNO"), QStringLiteral("API DOS")}));
    EXPECT_EQ(rev.values(2, QStringLiteral("txtDAPRAZSOC")), (QStringList{QStringLiteral("API TRES"), kNoDecl}));
    // Type 5 marks the sugar beet box. API TRES is the first group of page 2, so its mark is the
    // first value there.
    EXPECT_EQ(rev.values(2, QStringLiteral("txtRemolacha")), (QStringList{kSiDecl, kNoDecl}));
    // The groups continue from page to page, but the sugar contracts are repeated in full on both
    // pages. The same contract values are therefore expected for p = 1 and p = 2.
    for (int p = 1; p <= 2; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(rev.value(p, QStringLiteral("txtNumImp")), QString::number(p));
        EXPECT_EQ(rev.value(p, QStringLiteral("txtTotImp")), QStringLiteral("2"));
        EXPECT_EQ(rev.value(p, QStringLiteral("txtCtaCtrInd")), kSiDecl);
        EXPECT_EQ(rev.value(p, QStringLiteral("txtCtaRazSocInd1")), QStringLiteral("AZUCARERA 1"));
        EXPECT_EQ(rev.value(p, QStringLiteral("txtCtaNumCtrInd2")), QStringLiteral("C-2"));
        EXPECT_EQ(rev.value(p, QStringLiteral("txtCtaCtrCol")), kSiDecl);
        // The collective contract was saved fourth, yet it takes the first place of the collective
        // part: the two kinds are numbered separately on the form. The 4 in the name is just the
        // counter of the azucar helper.
        EXPECT_EQ(rev.value(p, QStringLiteral("txtCtaRazPRA1")), QStringLiteral("COOP 4"));
        EXPECT_EQ(rev.value(p, QStringLiteral("txtCtaCIFPRACIF1")), QStringLiteral("F"));
        EXPECT_EQ(rev.value(p, QStringLiteral("txtCtaRazSocCol1")), QStringLiteral("AZUCARERA 4"));
        EXPECT_EQ(rev.value(p, QStringLiteral("txtCtaFacCol1")), QStringLiteral("FACTORIA 4"));
        EXPECT_EQ(rev.value(p, QStringLiteral("txtCtaRazPRA2")), kNoDecl);
    }
    const QString texto = TextoPdf(rev, QStringLiteral("rptDOCRev"));
    // The individual part has room for contracts 1 and 2. Searching the text of the whole PDF
    // shows that the third has not slipped into another box either.
    EXPECT_FALSE(texto.contains(QStringLiteral("AZUCARERA 3"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("OLIVAR"))) << texto.toStdString();

    const ReportDocument anverso = FormularioImpreso(datos, QStringLiteral("rptDOC"), kPersona, 1, true);
    ASSERT_EQ(anverso.pageCount(), 1);
    EXPECT_EQ(anverso.title, QStringLiteral("DOC - Anverso"));
    EXPECT_EQ(anverso.value(1, QStringLiteral("txtNumImp")), QStringLiteral("1"));
    // The front has one page but says "1 of 2": the total is the stored FIMPNDOC, set to 2 for the
    // reverse, and not the page count of the front itself.
    EXPECT_EQ(anverso.value(1, QStringLiteral("txtTotImp")), QStringLiteral("2"));
}

TEST_F(FormulariosDoc, FrontPrintsTheFirstThreeTobaccoContractsWithTheirDates)
{
    Complementarias::DatosTabaco t;
    Error e;
    // The data are read before they are replaced because the save needs the stamp that comes with
    // them. The assignment below changes the other fields and passes t.sello on as it was read.
    ASSERT_TRUE(Complementarias::LeeTabaco(datos, kPersona, 1, t, e));
    t = {Complementarias::kTabacoColectivo, QStringLiteral("APT DEL VALLE"), QStringLiteral("F03001013"),
         QStringLiteral("7"), t.sello};
    QList<QVariantList> contratos;
    // The counter is visible in three values, so each place on the form can be traced to its
    // contract: number 2 has the date 02/03/2013, register number R-2 and 2000 kilos.
    for (int i = 1; i <= 4; ++i)
        contratos << QVariantList{QVariant(),
                                  QStringLiteral("04"),
                                  QString(),
                                  QDate(2013, 3, i),
                                  QStringLiteral("R-%1").arg(i),
                                  QStringLiteral("002"),
                                  QString(),
                                  1000 * i};
    const RejillaDoc r(Complementarias::ClavesContratoTabaco(), contratos);
    Complementarias::CampoTabaco fallo;
    ASSERT_TRUE(Complementarias::GuardaTabaco(datos, prompter, kPersona, 1, t, r.editor, {}, fallo).guardado)
        << prompter.texts().join(QStringLiteral(" | ")).toStdString();
    // The save receives t itself, so this makes sure that the number is still 7 before the printed
    // box is compared with it.
    ASSERT_EQ(t.numero, QStringLiteral("7"));
    const ReportDocument d = doc(QStringLiteral("rptDOC"), 1);
    ASSERT_EQ(d.pageCount(), 1);
    EXPECT_EQ(d.value(1, QStringLiteral("txtCTRFECREG1")), QStringLiteral("01/03/2013"));
    EXPECT_EQ(d.value(1, QStringLiteral("txtCTRNUMREG1")), QStringLiteral("R-1"));
    EXPECT_EQ(d.value(1, QStringLiteral("txtCTRNUMREG3")), QStringLiteral("R-3"));
    EXPECT_EQ(d.value(1, QStringLiteral("txtCTRKILOS2")), QStringLiteral("2000"));
    // The collective kind chosen above marks the first of the two delivery boxes and leaves the
    // second empty.
    EXPECT_EQ(d.value(1, QStringLiteral("txtDECEntTab1")), kSiDecl);
    EXPECT_EQ(d.value(1, QStringLiteral("txtDECEntTab2")), kNoDecl);
    EXPECT_EQ(d.value(1, QStringLiteral("txtDECApaTab")), QStringLiteral("7"));
    EXPECT_EQ(d.value(1, QStringLiteral("txtdeccifapa")), QStringLiteral("F"));
    const QString texto = TextoPdf(d, QStringLiteral("rptDOC"));
    // Four contracts were saved and the form has three places. The fourth is left out without a
    // further page, as the page count of 1 shows.
    EXPECT_FALSE(texto.contains(QStringLiteral("R-4"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("DOCUMENTACIÓN QUE ADJUNTA:"))) << texto.toStdString();
}

TEST_F(FormulariosDoc, HolderTypeZeroPrintsAnEmptyBoxAndTwoPrintsTwo)
{
    // A person has no holder type; the company's type is its window's choice.
    const ReportDocument persona = doc(QStringLiteral("rptDOC"), 1);
    // Zero or no type must give an empty box. A printed "0" would read as a type the applicant has
    // declared.
    EXPECT_EQ(persona.value(1, QStringLiteral("txtSolTipSoc")), kNoDecl);
    EXPECT_EQ(persona.value(1, QStringLiteral("txtSolNumSoc")), kNoDecl);
    // The company's type changed in the applicant window.
    Error e;
    Solicitantes::DatosSolicitante d0;
    Solicitantes::EstadoSolicitante s;
    // Brings the company's row of D00SOL into datos first; the LeerSolicitante call after it is
    // not given the company's number.
    ASSERT_TRUE(datos.LeerFila(QStringLiteral("D00SOL"), QStringLiteral("FSOLCIFNIF=?"), {kEmpresa}, e));
    // The function returns an error, so false means that the read went well. It fills both d0 and
    // s, and s has to go back unchanged to the save.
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

// ---------------------------------------------------------------------------------------------------------------
// Checking list

namespace {

class FormulariosListado : public FormulariosDeclaracion {
protected:
    void SetUp() override
    {
        // This override replaces the base SetUp, so without the call the "Impresos" settings would
        // not be emptied before a list test.
        FormulariosDeclaracion::SetUp();
        Funciones::PuestoCaptura p;
        // Code, name and person in charge come back in the head of the list, and the last also as
        // the signature on the form without bank. The tests compare them literally, so a change
        // here must be made there too.
        p.codigo = QStringLiteral("103010001");
        p.nombre = QStringLiteral("CAJA RURAL DEL VALLE");
        p.responsable = QStringLiteral("MARTA SOLER");
        p.nifResponsable = QStringLiteral("44444444A");
        ASSERT_FALSE(Funciones::GuardaPuestoCaptura(datos, p));
    }
    // n documents of the checklist, the even ones delivered, as the preparation's save stores them.
    void documentos(const QString& cif, int sol, int n)
    {
        for (int i = 0; i < n; ++i) {
            const QString t = QStringLiteral("D00DLC");
            // Starts a new row on each turn, so no value of the previous document is carried into
            // the next. Nuevo then writes it.
            ASSERT_FALSE(datos.InicializaTabla(t));
            datos.Campo(t, QStringLiteral("FDLCCIFNIF"), cif);
            datos.Campo(t, QStringLiteral("FDLCCODSOL"), sol);
            datos.Campo(t, QStringLiteral("FDLCCODDOC"), i + 1);
            // The counter starts at 0 while the document codes start at 1. The marked documents
            // are thus those with codes 1, 3, 5 and so on, printed as [X]; codes 2, 4 and 26 print
            // as [ ].
            datos.Campo(t, QStringLiteral("FDLCMARCA"), i % 2 == 0);
            ASSERT_FALSE(datos.Nuevo(t, false));
        }
        // Clears the codes that are about to be inserted, so they can't clash with catalogue rows
        // already there and the printed texts are the ones given here. Codes above n are left
        // alone.
        t.exec(QStringLiteral("DELETE FROM M00LCO WHERE FLCOCODIGO <= ?"), {n});
        for (int i = 1; i <= n; ++i)
            t.exec(QStringLiteral("INSERT INTO M00LCO (FLCOCODIGO, FLCODOCUM) VALUES (?, ?)"),
                   {i, QStringLiteral("Documento %1").arg(i)});
    }
    // The list as printed, its page count stored from the lines the list prints.
    ReportDocument listado(const QString& informe, const QString& cif, int sol, bool borrador = true)
    {
        Error e;
        const QStringList lineas = LineasListadoSolicitud(datos, cif, sol, e);
        EXPECT_FALSE(e) << e.description.toStdString();
        // Loads the rows of this application before the count. The two calls that follow take no
        // applicant or application number and work on what datos holds.
        EXPECT_TRUE(Funciones::LeerDatosSolicitud(datos, cif, sol));
        CuentaListadoComprobacion(datos, int(lineas.size()), prompter);
        // The count must reach the table before printing, because the check after the print reads
        // it back from D00IMP.
        EXPECT_FALSE(datos.Actualizar(QStringLiteral("D00IMP"), true));
        const ReportDocument d = FormularioImpreso(datos, informe, cif, sol, borrador);
        // The sheets printed are the stored count.
        EXPECT_EQ(d.pageCount(), pagina(cif, sol));
        return d;
    }
    int pagina(const QString& cif, int sol)
    {
        // Asks the database directly instead of datos, so the check sees what was really stored
        // and not a value still waiting in memory.
        return t
            .scalar(QStringLiteral("SELECT FIMPNLISTC FROM D00IMP WHERE FIMPCIFNIF = ? AND FIMPCODSOL = ?"), {cif, sol})
            .toInt();
    }
    static QStringList blancos(int n) { return QStringList(n, QString()); }
};

}  // namespace

TEST_F(FormulariosListado, ThreeDocumentsPrintOnePageOfThreeLinesAndTwentyTwoBlankOnes)
{
    documentos(kPersona, 1, 3);
    const ReportDocument d = listado(QStringLiteral("rptLCNoBanco"), kPersona, 1);
    ASSERT_EQ(d.pageCount(), 1);
    // A page has 25 lines and the unused ones are printed blank: 3 documents + 22 blanks.
    EXPECT_EQ(d.values(1, QStringLiteral("txtTexto")),
              QStringList({QStringLiteral("[X] Documento 1"), QStringLiteral("[ ] Documento 2"),
                           QStringLiteral("[X] Documento 3")}) +
                  blancos(22));
    EXPECT_EQ(d.value(1, QStringLiteral("txtPageNum")), QStringLiteral("1"));
    EXPECT_EQ(d.value(1, QStringLiteral("txtPageCount")), QStringLiteral("1"));
    EXPECT_EQ(d.value(1, QStringLiteral("txtentcodigo")), QStringLiteral("103010001"));
    EXPECT_EQ(d.value(1, QStringLiteral("txtentrespon")), QStringLiteral("MARTA SOLER"));
    EXPECT_EQ(d.value(1, QStringLiteral("txtFirmado")), QStringLiteral("MARTA SOLER"));
    EXPECT_EQ(d.value(1, QStringLiteral("txtsolnombre")), QStringLiteral("PÉREZ GIL ANA"));
    EXPECT_EQ(d.value(1, QStringLiteral("lblCampana")), QStringLiteral("de 2013"));
    EXPECT_EQ(d.value(1, QStringLiteral("txtDecDC")), QStringLiteral("-----/1"));
    // No earlier-campaign mark: the box is hidden.
    EXPECT_TRUE(d.values(1, QStringLiteral("lblAnterior")).isEmpty());
    const QString texto = TextoPdf(d, QStringLiteral("rptLCNoBanco"));
    // This wording belongs to the form with bank. Its absence shows that the right one of the two
    // layouts was printed; the next test looks for it in rptLCBanco.
    EXPECT_FALSE(texto.contains(QStringLiteral("codificación bancaria"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("[X] Documento 1"))) << texto.toStdString();
}

TEST_F(FormulariosListado, TwentySixLinesPrintASecondPageAndTheFirstClosesWithoutItsFoot)
{
    // One line more than a page holds, 26 = 25 + 1, the smallest list that needs a second page.
    documentos(kPersona, 1, 26);
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECANTCER = 1, FDECCAMCER = '2011' WHERE FDECCIFNIF = ?"), {kPersona});
    const ReportDocument d = listado(QStringLiteral("rptLCBanco"), kPersona, 1);
    ASSERT_EQ(d.pageCount(), 2);
    EXPECT_EQ(d.values(1, QStringLiteral("txtTexto")).size(), 25);
    EXPECT_EQ(d.values(2, QStringLiteral("txtTexto")), QStringList{QStringLiteral("[ ] Documento 26")} + blancos(24));
    // Page 1 closed with a document still to come: no foot.
    EXPECT_TRUE(d.values(1, QStringLiteral("lblImpreso")).isEmpty());
    // An empty list from values() means that the label was not printed at all. value() could not
    // tell that from a label printed without text.
    EXPECT_TRUE(d.values(1, QStringLiteral("lblPorEntidad")).isEmpty());
    EXPECT_EQ(d.value(2, QStringLiteral("txtPageNum")), QStringLiteral("2"));
    EXPECT_EQ(d.value(2, QStringLiteral("txtPageCount")), QStringLiteral("2"));
    // The head repeats; the bank certifies the account and the farmer signs with his name.
    for (int p = 1; p <= 2; ++p) {
        EXPECT_EQ(d.value(p, QStringLiteral("txtentnombre")), QStringLiteral("CAJA RURAL DEL VALLE"));
        // The form with bank puts a blank before the name and the number in its head, but not
        // before the name under the signature.
        EXPECT_EQ(d.value(p, QStringLiteral("txtsolnombre")), QStringLiteral(" PÉREZ GIL ANA"));
        EXPECT_EQ(d.value(p, QStringLiteral("txtsolcifnif")), QStringLiteral(" 12345678Z"));
    }
    EXPECT_EQ(d.value(2, QStringLiteral("txtfirmasol")), QStringLiteral("PÉREZ GIL ANA"));
    EXPECT_EQ(d.value(2, QStringLiteral("lblCampana")), QStringLiteral(" de 2013"));
    // One mark set: the box shows every square and campaign.
    EXPECT_EQ(d.value(2, QStringLiteral("txtAntCer")), kSiDecl);
    EXPECT_EQ(d.value(2, QStringLiteral("txtAntCerCam")), QStringLiteral("2011"));
    // This mark is not set. Its square is still part of the box, and stays empty, because one mark
    // is enough to show the whole box.
    EXPECT_EQ(d.value(2, QStringLiteral("txtAntCif")), kNoDecl);
    EXPECT_FALSE(d.values(2, QStringLiteral("lblAnterior")).isEmpty());
    const QString texto = TextoPdf(d, QStringLiteral("rptLCBanco"));
    EXPECT_TRUE(texto.contains(QStringLiteral("codificación bancaria"))) << texto.toStdString();
}

TEST_F(FormulariosListado, PlansOnlyPrintARuleTheHeadingARuleAndFivePlansALine)
{
    QList<Croquis> croquis;
    // Seven plans are one full line and a part, 5 + 2. The second has the letter N, so the test
    // can see that each plan prints its own letter. No documents are saved, so the list starts
    // directly with the plans.
    for (int i = 1; i <= 7; ++i) croquis.append({i == 2 ? QStringLiteral("N") : QStringLiteral("S"), 1, i});
    ASSERT_FALSE(GuardaCroquis(datos, kPersona, 1, croquis));
    const ReportDocument d = listado(QStringLiteral("rptLCNoBanco"), kPersona, 1);
    ASSERT_EQ(d.pageCount(), 1);
    const QStringList l = d.values(1, QStringLiteral("txtTexto"));
    ASSERT_EQ(l.size(), 25);
    // Seven dashes stand under "Croquis", then five columns of a blank and 18 dashes. Each heading
    // "     IMPRESO  Nº PA" is also 19 characters wide, so rules and headings line up.
    const QString regla = QStringLiteral("-------") + QStringLiteral(" ------------------").repeated(5);
    EXPECT_EQ(l[0], regla);
    EXPECT_EQ(l[1], QStringLiteral("Croquis") + QStringLiteral("     IMPRESO  Nº PA").repeated(5));
    EXPECT_EQ(l[2], regla);
    // Each plan prints one bracketed letter, so counting " [" counts the plans on the line.
    EXPECT_EQ(l[3].count(QStringLiteral(" [")), 5);
    EXPECT_TRUE(l[3].startsWith(QStringLiteral("        [S] "))) << l[3].toStdString();
    EXPECT_TRUE(l[3].contains(QStringLiteral("[N] "))) << l[3].toStdString();
    EXPECT_EQ(l[4].count(QStringLiteral(" [")), 2);
    EXPECT_TRUE(l[4].endsWith(QStringLiteral("   7"))) << l[4].toStdString();
    // Two rules, the heading and two lines of plans take 5 of the 25 lines, which leaves 20 blank.
    EXPECT_EQ(l.mid(5), blancos(20));
    // The text is not looked at; the call makes sure that a list of plans can be turned into PDF.
    // The name passed need not be that of the form.
    TextoPdf(d, QStringLiteral("rptLCPlanos"));
}

TEST_F(FormulariosListado, AnIndividuallyFiledApplicationPrintsTheEntityCodeWithFourFirst)
{
    documentos(kEmpresa, 1, 1);
    const ReportDocument d = listado(QStringLiteral("rptLCNoBanco"), kEmpresa, 1);
    // The post was saved as 103010001. For this application the first digit is printed as 4 and
    // the other eight stay as they are.
    EXPECT_EQ(d.value(1, QStringLiteral("txtentcodigo")), QStringLiteral("403010001"));
}
