#include <gtest/gtest.h>

#include <QSettings>

#include "printing/forms/formulario_oficial.h"
#include "printing/forms/registro_formularios.h"
#include "printing/forms/rptanexo1.h"
#include "schemes/anexos.h"
#include "shell/report/page_format.h"
#include "shell/report/report_export.h"
#include "support/report_pdf.h"
#include "support/solicitudes_impresion.h"

using namespace Impresion;

namespace {

// The applicants' annexes as the annexes window stores them, and the office's capture post.
class AnexosImpresos : public ::testing::Test, public OficinaImpresion {
protected:
    // QSettings persists between tests and between runs, so an addressee left by an earlier run
    // would break the check that the line is empty by default.
    void SetUp() override { QSettings().remove(QStringLiteral("Impresos")); }
    // The certificate test writes Impresos/Destinatario and does not remove it itself; this does,
    // even when an assertion ends that test early.
    void TearDown() override { QSettings().remove(QStringLiteral("Impresos")); }

    // Saves only the branch and the person who signs. The bank account is not passed here: the
    // report finds it in the applicant's own data, which is why the same call serves an applicant
    // without one. The name has a blank at each end on purpose.
    void certificado(const QString& cif)
    {
        const Complementarias::CertificadoBancario c{QStringLiteral("OFICINA CENTRAL"), QStringLiteral("09"),
                                                     QStringLiteral("003"), QStringLiteral(" MARTA DÍAZ "),
                                                     QStringLiteral("DIRECTORA")};
        // ASSERT leaves only this helper, not the test that called it, so after a failed save the
        // test still goes on to its own checks.
        ASSERT_TRUE(Complementarias::GuardaCertificado(datos, prompter, cif, c).guardado);
    }
    // Each annex is run as the print run or the preview runs it: its CIF/NIF (and, for Annex I, the place) given.
    ReportDocument anexo(const QString& informe, const QString& cif, const QString& municipio = {})
    {
        std::unique_ptr<FormularioOficial> f = CreaFormulario(informe, datos);
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // The return below then keeps an unknown report name from dereferencing a null form.
        EXPECT_TRUE(f) << informe.toStdString();
        if (!f) return {};
        // Both fields have to be set before run(), which builds the pages from them.
        f->LetCifNif = cif;
        f->LetMunicipio = municipio;
        ReportDocument d = f->run();
        // Kept for a look by eye when SURCANO_SHOTS names a folder.
        TextoPdf(d, informe + QLatin1Char('_') + cif);
        return d;
    }
    // The texts printed, by control name (trimmed).
    static QMap<QString, QString> textos(const ReportDocument& d)
    {
        QMap<QString, QString> m;
        // Each dump line is cut at its first ": ", so a value that holds the same mark stays
        // whole. For "lblFirma: MARTA DÍAZ" i is 8: the key is the first 8 characters and the
        // value starts at 10. Lines without the mark (-1) or without a name (0) are dropped, and a
        // name that comes twice keeps its last text.
        for (const QString& l : ReportExport::dump(d).split(QLatin1Char('\n'))) {
            const qsizetype i = l.indexOf(QStringLiteral(": "));
            if (i > 0) m.insert(l.left(i), l.mid(i + 2).trimmed());
        }
        // Looking up a name that is not in the map gives a null string, which equals an empty one.
        // A check against QString() thus holds for a blank control and for one missing from the
        // dump; use contains() to tell them apart.
        return m;
    }
    // Call it before running Annex I. The responsible person and his NIF are printed from this
    // row, but the entity's name is not: the tests expect the organisation's name, not OFICINA DE
    // ALTAVERA.
    void entidad()
    {
        // The capture post of a collaborating entity number 10.
        t.exec(QStringLiteral("INSERT INTO M00ENT (Id, FENTCODIGO, FENTNOMBRE, FENTRESPON, FENTNIFRES, FENTCARGO) "
                              "VALUES (1, '203100001', 'OFICINA DE ALTAVERA', 'JUAN MORA', '22222222J', 'GERENTE')"));
    }
};

}  // namespace

TEST_F(AnexosImpresos, TheBankCertificateIsDatedInTheBranchsMunicipality)
{
    certificado(kPersona);
    const ReportDocument d = anexo(QStringLiteral("rptCertiban"), kPersona);
    ASSERT_EQ(d.pageCount(), 1);
    const QMap<QString, QString> v = textos(d);
    EXPECT_EQ(v.value(QStringLiteral("lblTitulo")), QStringLiteral("CERTIFICADO BANCARIO"));
    EXPECT_EQ(v.value(QStringLiteral("lblEntidad")), QStringLiteral("BANCO MERIDIANO"));
    EXPECT_EQ(v.value(QStringLiteral("lblSucursal")), QStringLiteral("OFICINA CENTRAL"));
    EXPECT_EQ(v.value(QStringLiteral("lblMunicipio")), QStringLiteral("CASTRILLO DE BRUNEDA"));
    EXPECT_EQ(v.value(QStringLiteral("lblProvincia")), QStringLiteral("BRUNEDA"));
    EXPECT_EQ(v.value(QStringLiteral("lblDonComo")), QStringLiteral("D./Dña.  MARTA DÍAZ  como  DIRECTORA"));
    EXPECT_EQ(v.value(QStringLiteral("lblCertifica")), Complementarias::kCertificaCodificacion);
    // Codes are printed one digit per box, so entity 0001 becomes "0 0 0 1" and the check digits
    // 05 become "0 5".
    EXPECT_EQ(v.value(QStringLiteral("lblCodent")), QStringLiteral("0 0 0 1"));
    EXPECT_EQ(v.value(QStringLiteral("lblCodsuc")), QStringLiteral("0 0 0 2"));
    EXPECT_EQ(v.value(QStringLiteral("lblDigcon")), QStringLiteral("0 5"));
    EXPECT_EQ(v.value(QStringLiteral("lblCuenta")), QStringLiteral("0 0 0 0 0 0 0 0 0 1"));
    // Only the ends of a value are trimmed, so the runs of blanks inside this sentence are part of
    // what is compared.
    EXPECT_EQ(v.value(QStringLiteral("lblSolicitante")),
              QStringLiteral("Corresponde fielmente a la cuenta que D./Dña.   ANA  PÉREZ  GIL  con CIF/NIF  12345678Z "
                             "mantiene en esta entidad."));
    EXPECT_EQ(v.value(QStringLiteral("lblFinalidad")), Complementarias::kFinalidadCertificado);
    // The branch's municipality, not the applicant's.
    EXPECT_EQ(v.value(QStringLiteral("lblLugar")), QStringLiteral("En  CASTRILLO DE BRUNEDA  a  15 de ABRIL de 2013"));
    EXPECT_EQ(v.value(QStringLiteral("lblFirma")), QStringLiteral("MARTA DÍAZ"));
    // The addressee line is the office's setting: empty by default, printed when set.
    EXPECT_EQ(v.value(QStringLiteral("lblDestinatario")), QString());
    // A second form is created and run after the setting is written, so the new addressee has to
    // show without restarting anything.
    QSettings().setValue(QStringLiteral("Impresos/Destinatario"), QStringLiteral("DIRECCIÓN GENERAL DE PAGOS"));
    EXPECT_EQ(textos(anexo(QStringLiteral("rptCertiban"), kPersona)).value(QStringLiteral("lblDestinatario")),
              QStringLiteral("DIRECCIÓN GENERAL DE PAGOS"));
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(AnexosImpresos, AnApplicantWithoutABankAccountGetsTheCertificateWithEmptyBoxesAndNoError)
{
    certificado(kGanadero);
    const ReportDocument d = anexo(QStringLiteral("rptCertiban"), kGanadero);
    ASSERT_EQ(d.pageCount(), 1);
    const QMap<QString, QString> v = textos(d);
    // The entity's name belongs with the account boxes: it is blank too when there is no account,
    // while the branch comes from the saved certificate.
    for (const char* caja : {"lblEntidad", "lblCodent", "lblCodsuc", "lblDigcon", "lblCuenta"})
        EXPECT_EQ(v.value(QLatin1String(caja)), QString()) << caja;
    // The rest of the page is filled.
    EXPECT_EQ(v.value(QStringLiteral("lblSucursal")), QStringLiteral("OFICINA CENTRAL"));
    EXPECT_TRUE(v.value(QStringLiteral("lblSolicitante"))
                    .endsWith(QStringLiteral("con CIF/NIF  11111111H mantiene en esta entidad.")));
    EXPECT_EQ(v.value(QStringLiteral("lblLugar")), QStringLiteral("En  CASTRILLO DE BRUNEDA  a  15 de ABRIL de 2013"));
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(AnexosImpresos, TheCommitmentIsDatedInTheApplicantsMunicipality)
{
    const Complementarias::CompromisoNoAlimentario c{
        QStringLiteral("COLZA"), 12.5, QStringLiteral("ANUAL"), QStringLiteral("UNA AL AÑO"), {}};
    // The name is handed over surname first and is expected back unchanged, both in the name box
    // and under the signature.
    ASSERT_TRUE(
        Complementarias::GuardaCompromiso(datos, prompter, kPersona, QStringLiteral("PÉREZ GIL ANA"), c).guardado);
    const ReportDocument d = anexo(QStringLiteral("rptCompromiso"), kPersona);
    ASSERT_EQ(d.pageCount(), 1);
    const QMap<QString, QString> v = textos(d);
    EXPECT_EQ(v.value(QStringLiteral("lblCompNombre")), QStringLiteral("PÉREZ GIL ANA"));
    EXPECT_EQ(v.value(QStringLiteral("lblCompCifnif")), kPersona);
    EXPECT_EQ(v.value(QStringLiteral("lblCompEspecie")), QStringLiteral("COLZA"));
    // The number 12.5 is printed with a decimal comma.
    EXPECT_EQ(v.value(QStringLiteral("lblCompSuperficie")), QStringLiteral("12,5"));
    EXPECT_EQ(v.value(QStringLiteral("lblCompFrecuencia")), QStringLiteral("UNA AL AÑO"));
    EXPECT_EQ(v.value(QStringLiteral("lblCompObservaciones")), QString());
    EXPECT_EQ(v.value(QStringLiteral("lblTextoCompromiso")), Complementarias::kTextoCompromiso);
    EXPECT_EQ(v.value(QStringLiteral("lblLugar")),
              QStringLiteral("En  VILLANUEVA DE ALTAVERA  a  15 de ABRIL de 2013"));
    EXPECT_EQ(v.value(QStringLiteral("lblFirmado")), QStringLiteral("PÉREZ GIL ANA"));
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(AnexosImpresos, AnnexOneFillsTheLegalPersonBlockForACifAndTheNaturalPersonBlockForANif)
{
    entidad();
    const QStringList fisica{QStringLiteral("txtNomSol"), QStringLiteral("txtDniSol")};
    const QStringList juridica{QStringLiteral("txtNomSol2"), QStringLiteral("txtDniSol2"), QStringLiteral("txtNomRL"),
                               QStringLiteral("txtDniRL")};

    // For a company the applicant's name and the representative's go in separate boxes; the
    // representative here is the person whose NIF is kGanadero.
    QMap<QString, QString> v = textos(anexo(QStringLiteral("rptAnexo1"), kEmpresa, QStringLiteral("BRUNEDA")));
    EXPECT_EQ(v.value(QStringLiteral("txtNomSol2")), QStringLiteral("AGRÍCOLA DEL SUR SL"));
    EXPECT_EQ(v.value(QStringLiteral("txtDniSol2")), kEmpresa);
    EXPECT_EQ(v.value(QStringLiteral("txtNomRL")), QStringLiteral("LUIS GARCÍA LÓPEZ"));
    EXPECT_EQ(v.value(QStringLiteral("txtDniRL")), kGanadero);
    for (const QString& c : fisica) EXPECT_EQ(v.value(c), QString()) << c.toStdString();
    EXPECT_EQ(v.value(QStringLiteral("txtSolRep")), QStringLiteral("LUIS GARCÍA LÓPEZ"));
    EXPECT_EQ(v.value(QStringLiteral("txtSolRep2")), QStringLiteral("LUIS GARCÍA LÓPEZ"));
    // The entity: number 10 of the capture post's code, and its responsible person.
    EXPECT_EQ(v.value(QStringLiteral("txtNomEnt")), QStringLiteral("ORGANIZACIÓN AGRARIA DE LOS LLANOS"));
    EXPECT_EQ(v.value(QStringLiteral("txtCifEnt")), QStringLiteral("G03000104"));
    EXPECT_EQ(v.value(QStringLiteral("txtRepNomEnt")), QStringLiteral("JUAN MORA"));
    EXPECT_EQ(v.value(QStringLiteral("txtRepDniEnt")), QStringLiteral("22222222J"));
    EXPECT_EQ(v.value(QStringLiteral("txtNomEnt2")), QStringLiteral("ORGANIZACIÓN AGRARIA DE LOS LLANOS"));
    EXPECT_EQ(v.value(QStringLiteral("txtRepNomEnt2")), QStringLiteral("JUAN MORA"));
    // The place and date line, the year plain.
    EXPECT_EQ(v.value(QStringLiteral("txtDecPieMun")), QStringLiteral("BRUNEDA"));
    EXPECT_EQ(v.value(QStringLiteral("txtDecPieDia")), QStringLiteral("15"));
    EXPECT_EQ(v.value(QStringLiteral("txtDecPieMes")), QStringLiteral("ABRIL"));
    EXPECT_EQ(v.value(QStringLiteral("lblAnoFecha")), QStringLiteral("2013"));
    EXPECT_EQ(v.value(QStringLiteral("lblEncargo")), rptAnexo1::kEncargo);

    // The map is replaced whole, so no text of the company's run can satisfy or spoil the checks
    // on the natural person.
    v = textos(anexo(QStringLiteral("rptAnexo1"), kPersona, QStringLiteral("ALTAVERA")));
    EXPECT_EQ(v.value(QStringLiteral("txtNomSol")), QStringLiteral("ANA PÉREZ GIL"));
    EXPECT_EQ(v.value(QStringLiteral("txtDniSol")), kPersona);
    for (const QString& c : juridica) EXPECT_EQ(v.value(c), QString()) << c.toStdString();
    EXPECT_EQ(v.value(QStringLiteral("txtSolRep")), QStringLiteral("ANA PÉREZ GIL"));
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(AnexosImpresos, AnnexOnesStipulationsPrintTheirNumeralsWithTheNamesAndNoSentence)
{
    entidad();
    const ReportDocument d = anexo(QStringLiteral("rptAnexo1"), kPersona, QStringLiteral("ALTAVERA"));
    ASSERT_EQ(d.pageCount(), 1);
    // Every text on the stipulations' lines: the numeral and the two names.
    QStringList lineas;
    // value(0) gives an empty string for a line without texts, where an index would be out of
    // range. The whole line is joined, so an extra sentence beside the names would break the
    // comparison below.
    for (const QStringList& l : ReportExport::lines(d, 0))
        if (l.value(0) == QLatin1String("I.") || l.value(0) == QLatin1String("II.")) lineas << l.join(QLatin1Char('|'));
    EXPECT_EQ(lineas, (QStringList{QStringLiteral("I.|ANA PÉREZ GIL|ORGANIZACIÓN AGRARIA DE LOS LLANOS"),
                                   QStringLiteral("II.|ANA PÉREZ GIL|JUAN MORA")}));
    const QMap<QString, QString> v = textos(d);
    QStringList rotulos;
    // QMap walks its keys in sorted order, so the numerals come out by control name and not by
    // their place on the page.
    for (auto it = v.cbegin(); it != v.cend(); ++it)
        if (it.key().startsWith(QStringLiteral("lblEstipulacion"))) rotulos << it.value();
    EXPECT_EQ(rotulos, (QStringList{QStringLiteral("I."), QStringLiteral("II.")}));
    EXPECT_EQ(v.value(QStringLiteral("lblInteresado")), QStringLiteral("EL INTERESADO"));
    EXPECT_EQ(v.value(QStringLiteral("lblLaEntidad")), QStringLiteral("LA ENTIDAD"));
    // Tests for absence with contains(), since value() would also be empty for a control that is
    // there but blank.
    EXPECT_FALSE(v.contains(QStringLiteral("lblFirma")));
}

TEST_F(AnexosImpresos, TheAnnexesFollowTheListingPageFormat)
{
    certificado(kPersona);
    // The setting takes effect only when InitInformes() reads it, so both steps come before the
    // form is created. The form is run here without the anexo helper because its margins and
    // controls are examined after the run.
    QSettings().setValue(QStringLiteral("Formato_Pagina/MargenLeft"), 3);
    ASSERT_FALSE(Funciones::InitInformes());
    std::unique_ptr<FormularioOficial> f = CreaFormulario(QStringLiteral("rptCertiban"), datos);
    f->LetCifNif = kPersona;
    const ReportDocument d = f->run();
    QSettings().remove(QStringLiteral("Formato_Pagina"));
    // Read while the changed format is still loaded; the second InitInformes() goes back to the
    // format without the setting, for this test's comparison and for later tests.
    const double margen = Funciones::formatoPagina().lMargenLeft;
    ASSERT_FALSE(Funciones::InitInformes());
    // Proves that the setting really moved the margin. Without it the next check could pass with
    // the default on both sides.
    EXPECT_NE(margen, Funciones::formatoPagina().lMargenLeft);
    EXPECT_DOUBLE_EQ(f->marginLeft, margen);
    EXPECT_DOUBLE_EQ(f->printWidth, f->pageWidth() - margen - f->marginRight);
    ASSERT_EQ(d.pageCount(), 1);
    // Laid out on that width: the title spans it.
    const ReportControl* titulo = f->detail.find(QStringLiteral("lblTitulo"));
    // Stops here if the control is missing, before the pointer is used.
    ASSERT_TRUE(titulo);
    EXPECT_DOUBLE_EQ(titulo->width, f->printWidth);
}
