/*
 * Fills the official forms from the data of a test office and compares their fields, sheet by
 * sheet, with the text expected on paper. A small line form tests the paging, the totals and the
 * error path of the base class; the real forms are then made by name through FormularioImpreso.
 * Rows, clock and settings have to be in place before a form is built, so a test that changes them
 * builds the document again. The stored page counts add up to the total in the control box, while
 * the code and version given at closing appear in a final copy and not in a draft.
 */
#include <gtest/gtest.h>

#include <QSettings>

#include "printing/forms/formulario_oficial.h"
#include "printing/forms/registro_formularios.h"
#include "printing/forms/rptderechos.h"
#include "printing/forms/rptdg.h"
#include "printing/forms/rptdgrev.h"
#include "printing/propiedades_formulario.h"
#include "shell/text/product.h"
#include "shell/text/spanish_text.h"
#include "support/report_pdf.h"
#include "support/solicitudes_impresion.h"

using namespace Impresion;

// Lets GoogleTest show a QString as quoted text in failure messages instead of as a sequence of
// characters. It stands in the global namespace, beside QString, because GoogleTest finds PrintTo
// by argument-dependent lookup.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// A line form of eleven lines over the applicant's entitlements, their amounts totalled on the last sheet.
class FormaOnce : public FormularioOficial {
public:
    // The blocks are laid one below the other: cabecera and filaControl return the height reached,
    // the next call starts there, and the applicant block's result becomes the height of the
    // header. A block added in between has to take y and pass it on.
    explicit FormaOnce(cClaseDatosADO& datos) : FormularioOficial(QStringLiteral("rptOnce"), datos, Disposicion::Lineas)
    {
        // The paging cases further down count on this number: 12 rows need a second sheet because
        // 11 fit on one.
        linesPerPage = 11;
        double y = cabecera(pageHeader, 0, QStringLiteral("PRU"), QStringLiteral("PRUEBA"));
        y = filaControl(pageHeader, y);
        pageHeader.height = bloqueSolicitante(pageHeader, y);
        detail.height = 300;
        detail.addField(QStringLiteral("txtDerId"), 0, 0, 3000, 300);
        pageFooter.addField(QStringLiteral("txtTotal1"), 0, 0, 2000, 300).formatted(QStringLiteral("###,##0.00"));
        numeroImpreso(pageFooter, 3000, 0);
        pageFooter.height = lineaFecha(pageFooter, 400);
    }
    // Counted from 1, so the starting value 0 matches no line and nothing fails.
    int fallaEn = 0;  // the line whose filling fails

protected:
    QString consulta() const override { return QStringLiteral("[Mantenimiento de Derechos 2]"); }
    // Names the count that serves as this form's page total. The paging test sets it through
    // LetPaginas and finds it again in txtTotImp.
    QString campoPaginas() const override { return QStringLiteral("FIMPNDERDE"); }
    // Fills one line from the row at posicion_ and then moves posicion_ on; without that step the
    // next line would show the same row again. The failure is returned before anything is written
    // or added, so a failing line leaves neither an identifier nor an amount.
    Error rellena() override
    {
        if (posicion_ + 1 == fallaEn) return Error::make(9005, QStringLiteral("El campo FDERID no existe"));
        pon(QStringLiteral("txtDerId"), filas().value(posicion_, QStringLiteral("FDERID")));
        total_ += filas().value(posicion_, QStringLiteral("FDERIMPORT")).toDouble();
        ++posicion_;
        return {};
    }
    void rellenaTotales() override { pon(QStringLiteral("txtTotal1"), total_); }
    // Clears the sum that rellena adds to, or a second run of the same object would carry the
    // first one's total along.
    void inicio() override { total_ = 0; }

private:
    double total_ = 0;
};

class Formularios : public ::testing::Test, public OficinaImpresion {
protected:
    // QSettings are kept outside the process, so the group is removed before a test as well as
    // after it. An addressee left behind would fill lblBorrador, which the final copy expects to
    // be blank.
    void SetUp() override { QSettings().remove(QStringLiteral("Impresos")); }
    void TearDown() override { QSettings().remove(QStringLiteral("Impresos")); }

    // Reads the values that a form takes over through asigna. An error marks the test as failed,
    // but the values are returned all the same.
    PropiedadesFormulario propiedades(const QString& cif, int sol, bool borrador)
    {
        PropiedadesFormulario p;
        EXPECT_FALSE(LeePropiedadesFormulario(datos, cif, sol, borrador, p));
        return p;
    }
    // Stores n entitlements of type 2 numbered from desde, so a later call can go on where the
    // last one stopped: derechos(kPersona, 24, 41) adds numbers 41 to 64.
    void derechos(const QString& cif, int n, int desde = 1)
    {
        // Amounts falling with the number: the list's order is the numbers' order.
        for (int i = desde; i < desde + n; ++i) guardaDerecho(cif, i, 2, false, 100000 - i);
    }
    // Drops the blank lines that fill up a sheet and keeps the others in their order.
    static QStringList llenos(QStringList v)
    {
        v.removeAll(QString());
        return v;
    }
    // The identifier expected for an entitlement number, padded with zeros to 12 digits: id(12) is
    // DPU000000000012.
    static QString id(int i) { return QStringLiteral("DPU%1").arg(i, 12, 10, QLatin1Char('0')); }
};

}  // namespace

TEST(CajaControl, DashesInADraftElseTheCodeWithFiveDigitsThenTheTotal)
{
    EXPECT_EQ(TextoCajaControl(true, QString(), 14), QStringLiteral("-----/14"));
    // A draft hides the code even when there is one.
    EXPECT_EQ(TextoCajaControl(true, QStringLiteral("427"), 14), QStringLiteral("-----/14"));
    EXPECT_EQ(TextoCajaControl(false, QStringLiteral("427"), 14), QStringLiteral("00427/14"));
    EXPECT_EQ(TextoCajaControl(false, QStringLiteral("99999"), 3), QStringLiteral("99999/3"));
    // Code 0 counts as a code: it prints five zeros, not the dashes of a draft.
    EXPECT_EQ(TextoCajaControl(false, QStringLiteral("0"), 1), QStringLiteral("00000/1"));
}

TEST_F(Formularios, TheRunsValuesForEveryForm)
{
    // The counts add up to the application's total, 1 + 2 = 3, which is expected in totImp.
    paginas(kPersona, 1, {{QStringLiteral("FIMPNDG"), 1}, {QStringLiteral("FIMPNDERDE"), 2}});
    cierra(kPersona, 1, 427, QStringLiteral("1320"));
    const PropiedadesFormulario f = propiedades(kPersona, 1, false);
    EXPECT_EQ(f.nombre, QStringLiteral("PÉREZ GIL ANA"));
    EXPECT_EQ(f.municipio, QStringLiteral("VILLANUEVA DE ALTAVERA"));
    // A person's number begins with a digit, so the first part stays empty. The eight digits go to
    // the second part, four blanks apart, and the letter to the third.
    EXPECT_EQ(f.cifNif1, QString());
    EXPECT_EQ(f.cifNif2, QStringLiteral("1    2    3    4    5    6    7    8"));
    EXPECT_EQ(f.cifNif3, QStringLiteral("Z"));
    EXPECT_EQ(f.numExp, QStringLiteral("4711"));
    EXPECT_EQ(f.dc, QStringLiteral("427"));
    EXPECT_EQ(f.totImp, 3);
    // Asked for in another letter case than it was stored in: the count has to be found regardless
    // of case.
    EXPECT_EQ(f.paginas[QStringLiteral("fImpNDERDE")], 2);
    EXPECT_EQ(f.solicitud, QStringLiteral("1"));
    // A draft carries no code.
    EXPECT_EQ(propiedades(kPersona, 1, true).dc, QString());
    EXPECT_TRUE(NombresFormularios().contains(QStringLiteral("rptDG")));
    // An unknown name gives a null result instead of a form.
    EXPECT_EQ(CreaFormulario(QStringLiteral("rptNinguno"), datos), nullptr);
}

TEST_F(Formularios, LineFormOfElevenLinesSheetByRows)
{
    struct Caso {
        int filas;
        int paginas;
        int blancasUltima;
    };
    // Rows, sheets and blank lines on the last sheet. 11 rows fill one sheet exactly; the twelfth
    // stands on a second sheet above 10 blank lines; no rows still give one sheet of 11 blank
    // lines. The rows build up from case to case, so the numbers must rise and the empty case must
    // come last: it clears the table but leaves guardados as it was.
    const Caso casos[] = {{11, 1, 0}, {12, 2, 10}, {0, 1, 11}};
    int guardados = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.filas);
        if (c.filas == 0) {
            t.exec(QStringLiteral("DELETE FROM D00DER"));
        } else {
            // Adds just the rows still missing: going from 11 to 12 stores one row, with number
            // 12.
            derechos(kPersona, c.filas - guardados, guardados + 1);
            guardados = c.filas;
        }
        FormaOnce f(datos);
        f.asigna(propiedades(kPersona, 1, true));
        f.LetPaginas.set(QStringLiteral("FIMPNDERDE"), c.paginas);
        // The page total comes from the values handed over, whatever the data object's buffer holds.
        datos.Campo(QStringLiteral("D00IMP"), QStringLiteral("FIMPNDERDE"), 7);
        const ReportDocument doc = f.run();
        ASSERT_EQ(doc.pageCount(), c.paginas);
        // The sum of the amounts that derechos stored; for 12 rows that is 12 * 100000 - 78 =
        // 1199922.
        double total = 0;
        for (int i = 1; i <= c.filas; ++i) total += 100000 - i;
        for (int p = 1; p <= c.paginas; ++p) {
            SCOPED_TRACE(p);
            const QStringList lineas = doc.values(p, QStringLiteral("txtDerId"));
            // A sheet carries eleven lines however few rows are left, the remainder being blank
            // lines.
            EXPECT_EQ(lineas.size(), 11);
            EXPECT_EQ(lineas.count(QString()), p == c.paginas ? c.blancasUltima : 0);
            EXPECT_EQ(doc.value(p, QStringLiteral("txtNumImp")), QString::number(p));
            EXPECT_EQ(doc.value(p, QStringLiteral("txtTotImp")), QString::number(c.paginas));
            // The total belongs to the last sheet. Without rows the single sheet is also the last,
            // and a formatted zero is expected there, not a blank.
            EXPECT_EQ(doc.value(p, QStringLiteral("txtTotal1")),
                      p == c.paginas ? SpanishText::formatValue(total, QStringLiteral("###,##0.00")) : QString());
            // The head is filled on every sheet, and left unfilled when there are no rows at all.
            EXPECT_EQ(doc.value(p, QStringLiteral("txtSolNombre")),
                      c.filas > 0 ? QStringLiteral("PÉREZ GIL ANA") : QString());
            // The control box shows the total of the whole application, for which this test stores
            // no page counts, hence 0. txtTotImp above shows the count of this form alone.
            EXPECT_EQ(doc.value(p, QStringLiteral("txtDecDC")), c.filas > 0 ? QStringLiteral("-----/0") : QString());
            EXPECT_EQ(doc.value(p, QStringLiteral("lblBorrador")), QStringLiteral("BORRADOR"));
        }
        if (c.filas == 12) {
            // The second sheet goes on with the twelfth row instead of starting again at the
            // first.
            EXPECT_EQ(doc.values(2, QStringLiteral("txtDerId")).first(), id(12));
        }
    }
}

TEST_F(Formularios, AFailingLineGoesToTheErrorPathAndTheFormEndsWithWhatItPrinted)
{
    derechos(kPersona, 5);
    FormaOnce f(datos);
    f.asigna(propiedades(kPersona, 1, true));
    // The third line fails while posicion_ is 2, so two lines are printed and rows 3 to 5 are not.
    // The run still hands back its one sheet.
    f.fallaEn = 3;
    const ReportDocument doc = f.run();
    // The run returns a document, not an error, so the failure is found at the prompter: under the
    // form's name from the constructor and with the number that rellena returned.
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors[0].module, QStringLiteral("rptOnce"));
    EXPECT_EQ(prompter.errors[0].procedure, QStringLiteral("Detail_format"));
    EXPECT_EQ(prompter.errors[0].number, 9005);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(llenos(doc.values(1, QStringLiteral("txtDerId"))), (QStringList{id(1), id(2)}));
}

TEST_F(Formularios, DraftGeneralDataPage)
{
    // 1 + 12 + 1 = 14 sheets, the number expected behind the slash in the control box.
    paginas(kEmpresa, 1,
            {{QStringLiteral("FIMPNDG"), 1}, {QStringLiteral("FIMPNDER"), 1}, {QStringLiteral("FIMPNPAC1"), 12}});
    // Closed with a code and a version, so that the draft has something to leave out: it prints
    // dashes for the code and the running program's version instead of the stored one.
    cierra(kEmpresa, 1, 427, QStringLiteral("1320"));
    const ReportDocument doc = FormularioImpreso(datos, QStringLiteral("rptDG"), kEmpresa, 1, true);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.title, QStringLiteral("DG - Anverso"));
    EXPECT_EQ(doc.value(1, QStringLiteral("lblBorrador")), QStringLiteral("BORRADOR"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtDecDC")), QStringLiteral("-----/14"));
    // An empty list, not a blank value: blank fields do appear as entries in such lists, so the
    // barcode must be absent from the draft.
    EXPECT_TRUE(doc.values(1, QStringLiteral("barNIFyDC")).isEmpty());
    EXPECT_EQ(doc.value(1, QStringLiteral("txtVersion")), Product::versionText());
    EXPECT_EQ(doc.value(1, QStringLiteral("lblCampana")), QStringLiteral("2013"));
    EXPECT_EQ(doc.value(1, QStringLiteral("lblCampanaCorta")), QStringLiteral("13"));
    EXPECT_EQ(doc.value(1, QStringLiteral("lblCampana2")), QStringLiteral("SOLICITUD ÚNICA 2013\nDATOS GENERALES"));
}

TEST_F(Formularios, FinalGeneralDataPage)
{
    paginas(kEmpresa, 1,
            {{QStringLiteral("FIMPNDG"), 1}, {QStringLiteral("FIMPNDER"), 1}, {QStringLiteral("FIMPNPAC1"), 12}});
    cierra(kEmpresa, 1, 427, QStringLiteral("1320"));
    ReportDocument doc = FormularioImpreso(datos, QStringLiteral("rptDG"), kEmpresa, 1, false);
    ASSERT_EQ(doc.pageCount(), 1);
    // No addressee configured: nothing in place of the draft label.
    EXPECT_EQ(doc.value(1, QStringLiteral("lblBorrador")), QString());
    EXPECT_EQ(doc.value(1, QStringLiteral("txtDecDC")), QStringLiteral("00427/14"));
    // The applicant's number followed by the code in five digits: B12345674 and 00427.
    EXPECT_EQ(doc.value(1, QStringLiteral("barNIFyDC")), QStringLiteral("B1234567400427"));
    // The version given at closing, "1320", written with dots, and not that of the running
    // program.
    EXPECT_EQ(doc.value(1, QStringLiteral("txtVersion")), QStringLiteral("13.2.0"));
    // Filed individually: "4" and the entity code from its second character, four blanks between characters.
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSOLcodent")),
              QStringLiteral("4    2    3    4    5    0    0    0    1"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSolNombre")), QStringLiteral("AGRÍCOLA DEL SUR SL"));
    // A company's letter goes to the first box and the eight characters behind it to the digits,
    // so the box for a trailing letter stays empty. For a person it is the other way round, as the
    // next test shows.
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSolCif")), QStringLiteral("B"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSolDNI")), QStringLiteral("1    2    3    4    5    6    7    4"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSolNif")), QString());
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSolNumExp")), QStringLiteral("9 0 2 1 0"));
    // The company's legal representative, split as a NIF; a company has neither sex nor spouse.
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSOLnomCon")), QStringLiteral("GARCÍA LÓPEZ LUIS"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtsoldnicon")), QStringLiteral("1    1    1    1    1    1    1    1"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSOLNifCon")), QStringLiteral("H"));
    EXPECT_EQ(doc.value(1, QStringLiteral("lblrepresentantevaron")), QStringLiteral("X"));
    EXPECT_EQ(doc.value(1, QStringLiteral("lblrepresentantemujer")), QString());
    EXPECT_EQ(doc.value(1, QStringLiteral("lblsolicitantevaron")), QString());
    EXPECT_EQ(doc.value(1, QStringLiteral("lblsolicitantemujer")), QString());
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSolNomCo2")), QString());
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSolDNICo2")), QString());
    // The aid boxes of the application, and no other.
    QStringList marcadas;
    for (const rptDG::Ayuda& a : rptDG::Ayudas())
        if (doc.value(1, QLatin1String(a.control)) == QLatin1String("X")) marcadas << QLatin1String(a.control);
    EXPECT_EQ(marcadas, (QStringList{QStringLiteral("txtDECPUnico"), QStringLiteral("txtDecSubMed2Raz"),
                                     QStringLiteral("txtDECSubrog")}));
    // Guards the size of the table: the loop above would not notice a box dropped from it unless
    // it were one of the three marked.
    EXPECT_EQ(rptDG::Ayudas().size(), 42u);

    // With an addressee line configured it takes the draft label's place.
    QSettings().setValue(QStringLiteral("Impresos/Destinatario"), QStringLiteral("A LA DIRECCIÓN DE AYUDAS"));
    // Made again, because the document built before the setting changed still has the blank label.
    // TearDown removes the setting for the next test.
    doc = FormularioImpreso(datos, QStringLiteral("rptDG"), kEmpresa, 1, false);
    EXPECT_EQ(doc.value(1, QStringLiteral("lblBorrador")), QStringLiteral("A LA DIRECCIÓN DE AYUDAS"));
    // Looks for the values once more in the text that TextoPdf returns, since a field can hold a
    // value that does not reach the output.
    const QString texto = TextoPdf(doc, QStringLiteral("rptDG_final"));
    EXPECT_TRUE(texto.contains(QStringLiteral("AGRÍCOLA DEL SUR SL"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("A LA DIRECCIÓN DE AYUDAS")));
    EXPECT_TRUE(texto.contains(QStringLiteral("00427/14")));
    EXPECT_TRUE(texto.contains(QStringLiteral("GARCÍA LÓPEZ LUIS")));
}

TEST_F(Formularios, GeneralDataPageOfAPersonWithSpouseAndBank)
{
    // Set before the form is built, so that the date line does not depend on the day the test is
    // run.
    datos.setClock([] { return QDateTime(QDate(2026, 3, 5), QTime(9, 0)); });
    const ReportDocument doc = FormularioImpreso(datos, QStringLiteral("rptDG"), kPersona, 1, true);
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSolNombre")), QStringLiteral("PÉREZ GIL ANA"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSolCif")), QString());
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSolDNI")), QStringLiteral("1    2    3    4    5    6    7    8"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSolNif")), QStringLiteral("Z"));
    EXPECT_EQ(doc.value(1, QStringLiteral("lblsolicitantemujer")), QStringLiteral("X"));
    EXPECT_EQ(doc.value(1, QStringLiteral("lblsolicitantevaron")), QString());
    // Day and month are padded here, while the date line further down prints its day as a plain 5.
    EXPECT_EQ(doc.value(1, QStringLiteral("lblfechanac")), QStringLiteral("05/03/1970"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSOLcodent")),
              QStringLiteral("1    0    3    0    1    0    0    0    1"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSolDirecc")), QStringLiteral("C/ MAYOR, 1"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtsolcodpos")), QStringLiteral("0    3    0    1    0"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtsolcodprv")), QStringLiteral("0    3"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtsolcodmun")), QStringLiteral("0    0    1"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtprvnombre")), QStringLiteral("ALTAVERA"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtmunnombre")), QStringLiteral("VILLANUEVA DE ALTAVERA"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtsoltelefo")),
              QStringLiteral("9    1    2    3    4    5    6    7    8"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSolMovil")), QStringLiteral("6    0    0    1    1    1    2    2    2"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSolEmail")), QStringLiteral("ana@example.org"));
    // The four parts of the account fill 4, 4, 2 and 10 boxes, so their leading zeros must be
    // kept.
    EXPECT_EQ(doc.value(1, QStringLiteral("txtbsocodban")), QStringLiteral("0    0    0    1"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtbsocodsuc")), QStringLiteral("0    0    0    2"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtbsodigcon")), QStringLiteral("0    5"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtbsocuenta")),
              QStringLiteral("0    0    0    0    0    0    0    0    0    1"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSolNomCo2")), QStringLiteral("RUIZ SANZ EVA"));
    // The spouse's number is split like the applicant's, eight digits and then the letter, and
    // zeros keep their boxes.
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSolDNICo2")), QStringLiteral("0    0    0    0    0    0    0    0"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSolNIFCo2")), QStringLiteral("T"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSolRegMat")), QStringLiteral("1"));
    // This applicant has no representative, so the boxes that the company fills stay blank.
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSOLnomCon")), QString());
    EXPECT_EQ(doc.value(1, QStringLiteral("txtsoldnicon")), QString());
    // The date line by the data object's clock; the year plain.
    EXPECT_EQ(doc.value(1, QStringLiteral("txtDecPieMun")), QStringLiteral("VILLANUEVA DE ALTAVERA"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtDecPieDia")), QStringLiteral("5"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtDecPieMes")), QStringLiteral("MARZO"));
    EXPECT_EQ(doc.value(1, QStringLiteral("lblAnoFecha")), QStringLiteral("2026"));
    const QString texto = TextoPdf(doc, QStringLiteral("rptDG_borrador"));
    EXPECT_TRUE(texto.contains(QStringLiteral("PÉREZ GIL ANA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("BORRADOR")));
    // The boxed digits, one a box.
    EXPECT_TRUE(texto.contains(QStringLiteral("1 2 3 4 5 6 7 8"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("MARZO")));
}

TEST_F(Formularios, GeneralDataPageWithoutBankOrKnownSex)
{
    // With 3 in FSOLTRATAM neither of the two sex boxes may be marked. The loop below checks them
    // together with the bank boxes of an applicant without an account.
    t.exec(QStringLiteral("UPDATE D00SOL SET FSOLTRATAM = 3 WHERE FSOLCIFNIF = ?"), {kGanadero});
    const ReportDocument doc = FormularioImpreso(datos, QStringLiteral("rptDG"), kGanadero, 1, true);
    // One loop checks several boxes, so the control's name is added to the message to tell which
    // one failed.
    for (const char* c : {"txtbsocodban", "txtbsocodsuc", "txtbsodigcon", "txtbsocuenta", "lblsolicitantevaron",
                          "lblsolicitantemujer", "txtSolNumExp", "txtSolRegMat"})
        EXPECT_EQ(doc.value(1, QLatin1String(c)), QString()) << c;
    // Boxes that are marked for this applicant. They show that the page was filled, so the blanks
    // above do not come from an empty form.
    EXPECT_EQ(doc.value(1, QStringLiteral("txtDECprivno")), QStringLiteral("X"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtDECPagExp")), QStringLiteral("X"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtDECOVPCAL")), QStringLiteral("X"));
}

TEST_F(Formularios, GeneralDataPageReverse)
{
    // Both updates come before the form is built: FDECCERBAN is to mark lblcbanco, and FDE1MEDPDR
    // the box that bears its name.
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECCERBAN = 1 WHERE FDECCIFNIF = ?"), {kPersona});
    t.exec(QStringLiteral("UPDATE D00DE1 SET FDE1MEDPDR = 1 WHERE FDE1CIFNIF = ? AND FDE1CODSOL = 1"), {kPersona});
    paginas(kPersona, 1, {{QStringLiteral("FIMPNDG"), 1}, {QStringLiteral("FIMPNDER"), 1}});
    cierra(kPersona, 1, 12345, QStringLiteral("1450"));
    const ReportDocument doc = FormularioImpreso(datos, QStringLiteral("rptDGRev"), kPersona, 1, false);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.title, QStringLiteral("DG - Reverso"));
    // The code already has five digits and is printed as it stands; the total is 1 + 1 = 2.
    EXPECT_EQ(doc.value(1, QStringLiteral("txtDecDC")), QStringLiteral("12345/2"));
    EXPECT_EQ(doc.value(1, QStringLiteral("lblFDE1MEDPDR")), QStringLiteral("X"));
    EXPECT_EQ(doc.value(1, QStringLiteral("lblffotcif")), QString());
    EXPECT_EQ(doc.value(1, QStringLiteral("lblcbanco")), QStringLiteral("X"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSolNumExp")), QStringLiteral("4 7 1 1"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSolNif")), QStringLiteral("Z"));
    // The blank in front is part of the expected caption.
    EXPECT_EQ(doc.value(1, QStringLiteral("lblDeclaraciones")), QStringLiteral(" DECLARACIONES"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtDecPieDia")), QStringLiteral("15"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtDecPieMes")), QStringLiteral("ABRIL"));
    // The returned text is not looked at; the call just takes the page through the PDF output as
    // well.
    TextoPdf(doc, QStringLiteral("rptDGRev"));
}

TEST_F(Formularios, EntitlementOptionsPage)
{
    Solicitantes::OpcionesDerechos o;
    o.a2 = true;
    o.b3 = true;
    ASSERT_TRUE(guardaOpciones(kPersona, o));
    ReportDocument doc = FormularioImpreso(datos, QStringLiteral("rptDerechos"), kPersona, 1, true);
    ASSERT_EQ(doc.pageCount(), 1);
    // Reads the boxes in the order of the form's own table. It holds doc by reference, so after
    // doc is assigned again the same call shows the boxes of the new page.
    const auto casillas = [&] {
        QStringList v;
        for (const rptDerechos::Opcion& op : rptDerechos::Opciones()) v << doc.value(1, QLatin1String(op.control));
        return v;
    };
    EXPECT_EQ(casillas(), (QStringList{QString(), QStringLiteral("X"), QString(), QString(), QStringLiteral("X")}));
    // Emptied first, or the options of the first page would be saved again with the new ones.
    // Saving replaces the earlier choice, as its boxes must come back blank.
    o = {};
    o.a1 = true;
    o.b1 = true;
    ASSERT_TRUE(guardaOpciones(kPersona, o));
    doc = FormularioImpreso(datos, QStringLiteral("rptDerechos"), kPersona, 1, true);
    EXPECT_EQ(casillas(), (QStringList{QStringLiteral("X"), QString(), QStringLiteral("X"), QString(), QString()}));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtSolNombre")), QStringLiteral("PÉREZ GIL ANA"));
    TextoPdf(doc, QStringLiteral("rptDerechos"));
}

TEST_F(Formularios, EntitlementListTwoColumnsOf32)
{
    // The rows run down the left column before the right one begins: 1 to 32 on the left, 33 to 40
    // on the right, which leaves 32 - 8 = 24 blank lines.
    derechos(kPersona, 40);
    paginas(kPersona, 1, {{QStringLiteral("FIMPNDERDE"), 1}});
    ReportDocument doc = FormularioImpreso(datos, QStringLiteral("rptDERDE"), kPersona, 1, true);
    ASSERT_EQ(doc.pageCount(), 1);
    QStringList izquierda = doc.values(1, QStringLiteral("txtDERId1"));
    QStringList derecha = doc.values(1, QStringLiteral("txtDERId2"));
    // The sizes are asserted, not merely expected, because first(), last() and derecha[7] below
    // need those lines to exist.
    ASSERT_EQ(izquierda.size(), 32);
    ASSERT_EQ(derecha.size(), 32);
    EXPECT_EQ(izquierda.first(), id(1));
    EXPECT_EQ(izquierda.last(), id(32));
    EXPECT_EQ(derecha.first(), id(33));
    EXPECT_EQ(derecha[7], id(40));
    EXPECT_EQ(derecha.count(QString()), 24);
    // Type 2, which derechos stores, prints as N.
    EXPECT_EQ(doc.value(1, QStringLiteral("txtDERTipDer1")), QStringLiteral("N"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtNumImp")), QStringLiteral("1"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtTotImp")), QStringLiteral("1"));

    // 64 fill one sheet exactly; the 65th stands alone on the second, with 31 blank lines.
    derechos(kPersona, 24, 41);
    doc = FormularioImpreso(datos, QStringLiteral("rptDERDE"), kPersona, 1, true);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.values(1, QStringLiteral("txtDERId1")).count(QString()), 0);
    EXPECT_EQ(doc.values(1, QStringLiteral("txtDERId2")).count(QString()), 0);
    EXPECT_EQ(doc.values(1, QStringLiteral("txtDERId2")).last(), id(64));
    TextoPdf(doc, QStringLiteral("rptDERDE"));
    derechos(kPersona, 1, 65);
    doc = FormularioImpreso(datos, QStringLiteral("rptDERDE"), kPersona, 1, true);
    ASSERT_EQ(doc.pageCount(), 2);
    izquierda = doc.values(2, QStringLiteral("txtDERId1"));
    derecha = doc.values(2, QStringLiteral("txtDERId2"));
    EXPECT_EQ(izquierda.first(), id(65));
    EXPECT_EQ(izquierda.count(QString()), 31);
    // The right column is printed although no row reaches it, as 32 blank lines.
    EXPECT_EQ(derecha.count(QString()), 32);
    EXPECT_EQ(doc.value(2, QStringLiteral("txtNumImp")), QStringLiteral("2"));
}

TEST_F(Formularios, EntitlementListOfOptionB3AndItsTypes)
{
    // Behind the number come the type, whether the entitlement is justified with area, and the
    // amount. Types 1 and 3 print as R and E, and type 4 prints no letter.
    guardaDerecho(kPersona, 1, 1, false, 300);
    guardaDerecho(kPersona, 2, 3, true, 200);
    guardaDerecho(kPersona, 3, 3, false, 100);
    guardaDerecho(kPersona, 4, 4, true, 50);
    // Number 4 must come before 3 although its amount is smaller, 50 against 100, because the
    // justification with area is compared before the amount.
    ReportDocument doc = FormularioImpreso(datos, QStringLiteral("rptDERDE"), kPersona, 1, true);
    // Ordered by origin, then withdrawn, justified with area, the others, then amount.
    EXPECT_EQ(llenos(doc.values(1, QStringLiteral("txtDERId1"))), (QStringList{id(1), id(2), id(4), id(3)}));
    // The first four lines are taken by position, since llenos would drop the blank that type 4
    // prints and shift the others.
    EXPECT_EQ(doc.values(1, QStringLiteral("txtDERTipDer1")).mid(0, 4),
              (QStringList{QStringLiteral("R"), QStringLiteral("E"), QString(), QStringLiteral("E")}));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtDERJusSup1")).mid(0, 4),
              (QStringList{QString(), QStringLiteral("X"), QStringLiteral("X"), QString()}));
    // With option B.3 only the special entitlements justified with area.
    Solicitantes::OpcionesDerechos o;
    o.a1 = true;
    o.b3 = true;
    ASSERT_TRUE(guardaOpciones(kPersona, o));
    // Number 1 is of another type, 3 is not justified with area, and 4 is justified but not of
    // type 3, so 2 alone is left.
    doc = FormularioImpreso(datos, QStringLiteral("rptDERDE"), kPersona, 1, true);
    EXPECT_EQ(llenos(doc.values(1, QStringLiteral("txtDERId1"))), QStringList{id(2)});
}
