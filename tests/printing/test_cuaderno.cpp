/*
 * Checks the farm notebook at three depths: the sum that decides how many sheets the parcels take,
 * single pages built from the database, and the whole run with its printer choice and applicant
 * lock. The fixture inherits a test office with its tables and prompter. pagina() runs one report
 * directly with the numbers the caller would pass, while imprime() goes through
 * Solicitudes::CuadernoExplotacion and leaves the jobs in a scripted printer. Both routes are
 * judged by named controls such as fPag. Parcels must be saved before the run they are meant to
 * affect, because the parcels page and the run's totals are worked out from the tables.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "applications/lista_solicitudes.h"
#include "printing/entradas_impresion.h"
#include "printing/forms/rptayufeader.h"
#include "printing/paginacion.h"
#include "shell/db/funciones_nombres.h"
#include "shell/report/emblem.h"
#include "shell/report/report_export.h"
#include "shell/session/entry_points.h"
#include "shell/text/presence.h"
#include "support/fake_printer_choice.h"
#include "support/report_pdf.h"
#include "support/solicitudes_impresion.h"

using namespace Impresion;

namespace {

// The caller hands this name in, surname first; it fills fTitular even when the applicant has no
// row. The holder's page builds its own name from the table and prints "ANA PÉREZ GIL".
const QString kNombreCuaderno = QStringLiteral("PÉREZ GIL ANA");

// The notebook printed through the application window's core: the printer, the lock, the twelve reports.
class Cuaderno : public ::testing::Test, public OficinaImpresion {
protected:
    void SetUp() override
    {
        // QSettings outlive the process, so the group is cleared here as well as in TearDown. A
        // run broken off halfway would otherwise leave captions behind, and the cover test expects
        // none at its start.
        QSettings().remove(QStringLiteral("Impresos"));
        Impresion::RegistraEntradas();
        // The applicant window that saved the applicants is closed.
        t.exec(QStringLiteral("UPDATE D00SOL SET Bloqueo = ''"));
    }
    void TearDown() override { QSettings().remove(QStringLiteral("Impresos")); }

    // A parcel of the applicant's application 1 with `recintos` enclosures of polygon 7.
    void parcela(int impreso, int numero, int recintos, const QString& medida = QString())
    {
        // The notebook counts printed lines and not parcels, and one enclosure gives one line: 8
        // parcels of 3 enclosures are 24 lines.
        QList<LineaParcela> lineas;
        for (int r = 1; r <= recintos; ++r) lineas << LineaParcela{recinto(7, numero, r, 2), 1.25};
        // ASSERT_TRUE leaves this helper but not the test that called it. A refused save is
        // recorded as a failure and the test still runs on without that parcel.
        ASSERT_TRUE(
            guardaParcela(kPersona, 1, impreso, numero, QStringLiteral("101"), QString(), lineas, QString(), medida));
    }
    // One notebook page run as the caller hands it.
    ReportDocument pagina(const QString& rpt, int pag, int total, const QString& cif = kPersona)
    {
        std::unique_ptr<InformeCuaderno> r = CreaPaginaCuaderno(rpt, datos);
        // EXPECT and not ASSERT: a fatal assertion can stand only in a function returning void. A
        // report that was not created therefore yields an empty document.
        EXPECT_TRUE(r) << rpt.toStdString();
        if (!r) return {};
        // What LetiPag means depends on the report. The cover given 1 and the holder's page given
        // 2 print that number as it is; the parcels page given 2 prints 3 on its first sheet and 4
        // on its second.
        r->asignaCuaderno({{QStringLiteral("LetiPag"), pag},
                           {QStringLiteral("LetiPagTot"), total},
                           {QStringLiteral("LetCifNif"), cif},
                           {QStringLiteral("LetNombreSolicitante"), kNombreCuaderno},
                           {QStringLiteral("LetSolicitud"), QStringLiteral("1")}});
        return r->run();
    }
    // Reads the column straight from the table, so the tests see the stored state: empty when
    // unlocked, otherwise the code of the user holding the lock, such as 0002.
    QString bloqueo(const QString& cif = kPersona)
    {
        return t.scalar(QStringLiteral("SELECT Bloqueo FROM D00SOL WHERE FSOLCIFNIF=?"), {cif}).toString();
    }
    // The whole notebook on a scripted printer.
    bool imprime(PrinterChoice& impresora, bool predireccionada = false, const InstalledPrinters* instaladas = nullptr,
                 const QString& carpeta = QString())
    {
        EntryCall llamada(datos, prompter);
        // Without pre-addressing the dialog of `impresora` settles the printer. With it, the
        // branch list in `carpeta` and the printers in `instaladas` settle it, and `impresora`
        // just receives the jobs.
        Solicitudes::DestinoCuaderno destino{impresora, predireccionada, instaladas, carpeta};
        return Solicitudes::CuadernoExplotacion(llamada, destino, kPersona, kNombreCuaderno, 1, true, nullptr);
    }
    // The page number and total of each page of a received document.
    static QStringList numeros(const FakePrinterChoice::Received& r)
    {
        // Numbers and totals are two lists paired by position, which holds as long as a page
        // prints both boxes. A missing total gives an empty text through value(), so the entry
        // reads "3/" and the comparison fails without running off the list.
        QStringList l;
        const QStringList pag = valores(r.dump, QStringLiteral("fPag"));
        const QStringList tot = valores(r.dump, QStringLiteral("fPagTot"));
        for (qsizetype i = 0; i < pag.size(); ++i) l << pag[i] + QLatin1Char('/') + tot.value(i);
        return l;
    }
    static QStringList valores(const QString& dump, const QString& control)
    {
        QStringList l;
        // The dump has one control a line, as "fPag: 3". The colon belongs to the prefix: without
        // it fPag would also pick up the lines of fPagTot. Name and separator are then cut off, 4
        // + 2 characters for fPag, which leaves "3".
        for (const QString& linea : dump.split(QLatin1Char('\n')))
            if (linea.startsWith(control + QStringLiteral(": "))) l << linea.mid(control.size() + 2);
        return l;
    }
};

// A printer dialog that notes whether the applicant was locked when it was asked.
class EleccionVigilada : public FakePrinterChoice {
public:
    // To be set before the run: calling an empty std::function throws.
    std::function<QString()> leeBloqueo;
    // Starts as "?" because the expected value is an empty text. If the dialog were not asked, the
    // "?" would remain and the test would fail.
    QString bloqueoAlElegir = QStringLiteral("?");

protected:
    // The lock is read before the base class answers, so the value is that of the moment the
    // question is put.
    bool askPrinter(PrintSettings& settings, QString& chosenFile) override
    {
        bloqueoAlElegir = leeBloqueo();
        return FakePrinterChoice::askPrinter(settings, chosenFile);
    }
};

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// The page plan

TEST(CuadernoPaginas, TheParcelsPageTakesItsLinesAt23ASheetAndOneSheetAtLeast)
{
    // A sheet is filled by 23 lines, so the 24th opens a second one and 47 = 2 x 23 + 1 needs a
    // third. Zero lines still take a sheet, which rounding the division up would not give.
    const int casos[][2] = {{0, 1}, {1, 1}, {23, 1}, {24, 2}, {46, 2}, {47, 3}};
    for (const auto& c : casos) EXPECT_EQ(HojasCuadernoParcelas(c[0]), c[1]) << c[0];
}

TEST_F(Cuaderno, EightParcelsOfThreeEnclosuresTakeTwoSheetsAndNoParcelsOne)
{
    Error e;
    EXPECT_EQ(Solicitudes::HojasParcelasCuaderno(datos, kPersona, 1, e), 1);
    // 8 x 3 = 24 lines, one more than a sheet holds.
    for (int n = 1; n <= 8; ++n) parcela(1, n, 3);
    EXPECT_EQ(Solicitudes::HojasParcelasCuaderno(datos, kPersona, 1, e), 2);
    EXPECT_FALSE(e);
}

// ---------------------------------------------------------------------------------------------------------------
// The pages

TEST_F(Cuaderno, TheParcelsPagePrintsAFormsNameAndTheFirstTwoSubMeasureCodes)
{
    // The codes are joined by a bar. "S4|14" fills both boxes; of "ZM|S3" the first code is not
    // printed, and S3 moves up into the first box.
    parcela(1, 1, 1, QStringLiteral("S4|14"));
    parcela(1, 2, 1, QStringLiteral("ZM|S3"));
    parcela(3, 1, 1);
    // A parcel of form 2, which no window writes today, still names its form.
    parcela(1, 3, 1);
    // The form number is held in both D00PAG and D00PAC. Both rows have to move, or the two tables
    // would disagree on the parcel's form.
    t.exec(QStringLiteral("UPDATE D00PAG SET FPAGNUMIMP = 2 WHERE FPAGCIFNIF = ? AND FPAGNUMPA = 3 AND FPAGNUMIMP = 1"),
           {kPersona});
    t.exec(QStringLiteral("UPDATE D00PAC SET FPACNUMIMP = 2 WHERE FPACCIFNIF = ? AND FPACNUMPA = 3 AND FPACNUMIMP = 1"),
           {kPersona});
    const ReportDocument doc = pagina(QStringLiteral("rptAyuFeader3"), 2, 18);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.orientation, Orientation::Landscape);
    // Rows run by form number: the parcel moved to form 2 prints OLI ahead of form 3's CAS,
    // although it was saved after it.
    EXPECT_EQ(doc.values(1, QStringLiteral("fImpreso")).mid(0, 4), (QStringList{"PAC", "PAC", "OLI", "CAS"}));
    EXPECT_EQ(doc.values(1, QStringLiteral("fSubmedida")).mid(0, 4), (QStringList{"S4", "S3", "", ""}));
    EXPECT_EQ(doc.values(1, QStringLiteral("fSubMedida2")).mid(0, 4), (QStringList{"14", "", "", ""}));
    // Unused rows print their boxes empty, so a sheet with four lines still gives the full number
    // of values. The checks above cut the lists to four for that reason.
    EXPECT_EQ(doc.values(1, QStringLiteral("fImpreso")).size(), kLineasCuadernoParcelas);
    EXPECT_EQ(doc.value(1, QStringLiteral("fPag")), QStringLiteral("3"));
    EXPECT_EQ(doc.value(1, QStringLiteral("fPagTot")), QStringLiteral("18"));
    EXPECT_EQ(doc.value(1, QStringLiteral("fTitular")), kNombreCuaderno);
    EXPECT_EQ(doc.value(1, QStringLiteral("fCifNif")), kPersona);

    // The rule for the codes alone, as pairs of input and expected output. ZM and ZZ are dropped,
    // and a code in second place moves up when the first is dropped.
    const std::pair<QString, QString> casos[][2] = {
        {{"S4", "14"}, {"S4", "14"}},
        {{"ZM", "S3"}, {"S3", ""}},
        {{"9A", "ZZ"}, {"9A", ""}},
        {{"", ""}, {"", ""}},
    };
    for (const auto& c : casos) EXPECT_EQ(rptAyuFeader3::Submedidas(c[0].first, c[0].second), c[1]);
}

TEST_F(Cuaderno, ThirtyLinesPrintTwoSheetsTheSecondWithSevenRows)
{
    // 10 x 3 = 30 lines: 23 on the first sheet and 7 on the second.
    for (int n = 1; n <= 10; ++n) parcela(1, n, 3);
    const ReportDocument doc = pagina(QStringLiteral("rptAyuFeader3"), 2, 19);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.value(1, QStringLiteral("fPag")), QStringLiteral("3"));
    EXPECT_EQ(doc.value(2, QStringLiteral("fPag")), QStringLiteral("4"));
    const QStringList segunda = doc.values(2, QStringLiteral("fOrden"));
    ASSERT_EQ(segunda.size(), kLineasCuadernoParcelas);
    // 23 - 7 = 16 rows are left blank.
    EXPECT_EQ(segunda.count(QString()), 16);
    EXPECT_EQ(segunda.first(), QStringLiteral("8"));
    // Without parcels one sheet of blank lines.
    t.exec(QStringLiteral("DELETE FROM D00PAG"));
    const ReportDocument vacia = pagina(QStringLiteral("rptAyuFeader3"), 2, 18);
    ASSERT_EQ(vacia.pageCount(), 1);
    EXPECT_EQ(vacia.values(1, QStringLiteral("fOrden")).count(QString()), kLineasCuadernoParcelas);
    EXPECT_EQ(vacia.value(1, QStringLiteral("fTitular")), kNombreCuaderno);
}

TEST_F(Cuaderno, TheHoldersPageReadsTheApplicantAndNamesHisPlaces)
{
    const ReportDocument doc = pagina(QStringLiteral("rptAyuFeader2"), 2, 18);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.value(1, QStringLiteral("fSolicitante")), QStringLiteral("ANA PÉREZ GIL"));
    EXPECT_EQ(doc.value(1, QStringLiteral("fCifNifSol")), kPersona);
    EXPECT_EQ(doc.value(1, QStringLiteral("fDomicilio")), QStringLiteral("C/ MAYOR, 1"));
    EXPECT_EQ(doc.value(1, QStringLiteral("fCodPostal")), QStringLiteral("03010"));
    EXPECT_EQ(doc.value(1, QStringLiteral("fTelefono")), QStringLiteral("912345678"));
    EXPECT_EQ(doc.value(1, QStringLiteral("fEmail")), QStringLiteral("ana@example.org"));
    // The expected names come from the same lookups the form's codes refer to, so the test does
    // not depend on the wording in the tables.
    EXPECT_EQ(doc.value(1, QStringLiteral("fProvincia")), Funciones::NomProvincia(datos, QStringLiteral("03")));
    EXPECT_EQ(doc.value(1, QStringLiteral("fMunicipio")),
              Funciones::NomMunicipio(datos, QStringLiteral("03"), QStringLiteral("001")));
    // Needed beside the comparison above: if the province had no row, both sides would be "0" and
    // would agree.
    EXPECT_NE(doc.value(1, QStringLiteral("fProvincia")), QStringLiteral("0"));
    EXPECT_EQ(doc.value(1, QStringLiteral("fPag")), QStringLiteral("2"));

    // The company's legal representative.
    const ReportDocument empresa = pagina(QStringLiteral("rptAyuFeader2"), 2, 18, kEmpresa);
    EXPECT_EQ(empresa.value(1, QStringLiteral("fRepresentante")), QStringLiteral("LUIS GARCÍA LÓPEZ"));
    EXPECT_EQ(empresa.value(1, QStringLiteral("fCifNifRep")), kGanadero);

    // A code without its row prints "0".
    t.exec(QStringLiteral("UPDATE D00SOL SET FSOLCODMUN = '998', FSOLCODPRV = '98' WHERE FSOLCIFNIF = ?"), {kPersona});
    const ReportDocument sinNombres = pagina(QStringLiteral("rptAyuFeader2"), 2, 18);
    EXPECT_EQ(sinNombres.value(1, QStringLiteral("fMunicipio")), QStringLiteral("0"));
    EXPECT_EQ(sinNombres.value(1, QStringLiteral("fProvincia")), QStringLiteral("0"));
}

TEST_F(Cuaderno, AnApplicantWithoutHisRowPrintsTheHeaderAndPageNumbersOnly)
{
    const ReportDocument doc = pagina(QStringLiteral("rptAyuFeader2"), 2, 18, QStringLiteral("99999999R"));
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.value(1, QStringLiteral("fTitular")), kNombreCuaderno);
    EXPECT_EQ(doc.value(1, QStringLiteral("fCifNif")), QStringLiteral("99999999R"));
    EXPECT_EQ(doc.value(1, QStringLiteral("fPag")), QStringLiteral("2"));
    EXPECT_EQ(doc.value(1, QStringLiteral("fPagTot")), QStringLiteral("18"));
    // These boxes depend on the applicant's row. Without it they stay empty, province and
    // municipality included; the "0" belongs to a row that exists but holds an unknown code.
    for (const char* c : {"fSolicitante", "fCifNifSol", "fDomicilio", "fMunicipio", "fProvincia", "fCodPostal",
                          "fRepresentante", "fCifNifRep", "fTelefono", "fEmail"})
        EXPECT_EQ(doc.value(1, QLatin1String(c)), QString()) << c;
    EXPECT_TRUE(prompter.log.empty());
}

TEST_F(Cuaderno, TheCoverPrintsTheConfiguredCaptionsAndTheEmblem)
{
    // Counts the items on the first page whose picture equals the emblem. An item holds an index
    // into doc.images, so a negative one must be ruled out before the lookup.
    const auto imagenes = [](const ReportDocument& doc) {
        int n = 0;
        for (const PageItem& i : doc.pages[0].items)
            if (i.kind == PageItem::Kind::Image && i.image >= 0 && doc.images[size_t(i.image)] == Emblem::picture())
                ++n;
        return n;
    };
    const ReportDocument sinRotulos = pagina(QStringLiteral("rptAyuFeader1"), 1, 18);
    EXPECT_EQ(imagenes(sinRotulos), 1);
    const QString dump = ReportExport::dump(sinRotulos);
    // Looks for the control's name, not for an empty value: a caption that is not configured
    // leaves its label off the page altogether.
    EXPECT_FALSE(dump.contains(QStringLiteral("lblConsejeria"))) << dump.toStdString();
    EXPECT_FALSE(dump.contains(QStringLiteral("lblDireccion")));
    EXPECT_TRUE(dump.contains(QStringLiteral("CUADERNO DE EXPLOTACIÓN")));
    EXPECT_TRUE(dump.contains(
        QStringLiteral("AYUDAS A LAS SUBMEDIDAS AGROAMBIENTALES DENTRO DEL MARCO FEADER R(CE) 1698/2005")));

    QSettings().setValue(QStringLiteral("Impresos/ConsejeriaCuaderno"), QStringLiteral("CONSEJERÍA DE AGRICULTURA"));
    QSettings().setValue(QStringLiteral("Impresos/DireccionCuaderno"), QStringLiteral("DIRECCIÓN GENERAL"));
    const ReportDocument conRotulos = pagina(QStringLiteral("rptAyuFeader1"), 1, 18);
    EXPECT_EQ(conRotulos.value(1, QStringLiteral("lblConsejeria")), QStringLiteral("CONSEJERÍA DE AGRICULTURA"));
    EXPECT_EQ(conRotulos.value(1, QStringLiteral("lblDireccion")), QStringLiteral("DIRECCIÓN GENERAL"));
    EXPECT_EQ(imagenes(conRotulos), 1);
    EXPECT_EQ(conRotulos.value(1, QStringLiteral("fPag")), QStringLiteral("1"));
    EXPECT_EQ(conRotulos.value(1, QStringLiteral("lblVersion")), QStringLiteral("Versión : 2013"));
    // Landscape A4 inside the notebook's margins.
    EXPECT_EQ(conRotulos.orientation, Orientation::Landscape);
    // Measures are in twips, 1440 to the inch. 16838 is the 297 mm side of A4, here the width
    // because the sheet lies on its side; the 500 on the left is about 8.8 mm, and the 125 above
    // and below about 2.2 mm.
    EXPECT_EQ(conRotulos.paperWidth, 16838);
    EXPECT_EQ(conRotulos.marginLeft, 500);
    EXPECT_EQ(conRotulos.marginTop, 125);
    EXPECT_EQ(conRotulos.marginBottom, 125);
}

// ---------------------------------------------------------------------------------------------------------------
// The run

TEST_F(Cuaderno, TheChosenPrinterReceivesTheTwelveReportsInOrderNumberedForTheParcelSheets)
{
    for (int n = 1; n <= 8; ++n) parcela(1, n, 3);
    EleccionVigilada impresora;
    impresora.leeBloqueo = [this] { return bloqueo(); };
    ASSERT_TRUE(imprime(impresora));
    // The printer is chosen once, before the applicant is locked; the lock goes with the run.
    EXPECT_EQ(impresora.dialogs, 1);
    EXPECT_EQ(impresora.bloqueoAlElegir, QString());
    EXPECT_EQ(bloqueo(), QString());
    // Fatal, because the later checks index into the jobs.
    ASSERT_EQ(impresora.received.size(), 12u);
    const QStringList informes = Impresion::CuadernoExplotacion();
    QStringList trabajos, paginas;
    for (size_t i = 0; i < impresora.received.size(); ++i) {
        const FakePrinterChoice::Received& r = impresora.received[i];
        EXPECT_EQ(r.title, informes[qsizetype(i)]);
        EXPECT_EQ(r.orientation, Orientation::Landscape);
        EXPECT_EQ(r.settings.printer, QStringLiteral("Impresora de la oficina"));
        trabajos << r.settings.jobName;
        // One entry for a job, its sheets joined by commas, so a report of two sheets reads
        // "3/19,4/19".
        paginas << numeros(r).join(QLatin1Char(','));
    }
    // The numbers in the job names are not positions: 50, 51 and 52 stand sixth to eighth, and job
    // 6 comes ninth. Sorting by name or number would not give the printing order.
    EXPECT_EQ(trabajos,
              (QStringList{"(Cuaderno Explotacion 1)", "(Cuaderno Explotacion 2)", "(Cuaderno Explotacion 3)",
                           "(Cuaderno Explotacion 4)", "(Cuaderno Explotacion 5)", "(Cuaderno Explotacion 50)",
                           "(Cuaderno Explotacion 51)", "(Cuaderno Explotacion 52)", "(Cuaderno Explotacion 6)",
                           "(Cuaderno Explotacion 7)", "(Cuaderno Explotacion 8)", "(Cuaderno Explotacion 9)"}));
    // 24 lines take two parcel sheets: every page has its own number, the last in both boxes.
    EXPECT_EQ(paginas, (QStringList{"1/19", "2/19", "3/19,4/19", "5/19,6/19,7/19", "8/19,9/19,10/19,11/19,12/19",
                                    "13/19", "14/19", "15/19", "16/19", "17/19", "18/19", "19/19"}));
    // The blank sheets keep their own numbers of lines.
    EXPECT_EQ(impresora.received[3].pages, 3);
    // The total adds up as 1 + 1 + 2 + 3 + 5 sheets for the first five reports and one for each of
    // the other seven, 19 in all.
    EXPECT_EQ(impresora.received[4].pages, 5);
    EXPECT_TRUE(prompter.log.empty());
}

TEST_F(Cuaderno, WithoutParcelsTheFourthReportStartsAtFour)
{
    FakePrinterChoice impresora;
    ASSERT_TRUE(imprime(impresora));
    ASSERT_EQ(impresora.received.size(), 12u);
    // With no lines the parcels report keeps a single sheet, so the pages after it start one lower
    // than with 24 lines, and the total drops from 19 to 18.
    EXPECT_EQ(numeros(impresora.received[2]), (QStringList{"3/18"}));
    EXPECT_EQ(numeros(impresora.received[3]), (QStringList{"4/18", "5/18", "6/18"}));
    EXPECT_EQ(numeros(impresora.received[11]), (QStringList{"18/18"}));
}

TEST_F(Cuaderno, CancelOfThePrinterPrintsNothingAndTakesNoLock)
{
    FakePrinterChoice impresora;
    // The printer is asked first, so a cancel ends the run before there is a job, a message or a
    // lock to undo.
    impresora.cancel = true;
    EXPECT_FALSE(imprime(impresora));
    EXPECT_TRUE(impresora.received.empty());
    EXPECT_TRUE(prompter.log.empty());
    EXPECT_EQ(bloqueo(), QString());
}

TEST_F(Cuaderno, CancelOfTheLockQuestionPrintsNothingAndHoldsNoLock)
{
    // The other user is shown by two signs: the presence held in `otro`, which stays in scope to
    // the end of the test, and the code 0002 written in the applicant's row.
    HeldFile otro = Presence::take(t.folder(), QStringLiteral("0002"), nullptr);
    ASSERT_TRUE(otro.isHeld());
    t.exec(QStringLiteral("UPDATE D00SOL SET Bloqueo = '0002' WHERE FSOLCIFNIF = ?"), {kPersona});
    // Retry makes a second attempt, which meets the same lock and asks again; Cancel then ends the
    // run. Hence two entries in the log.
    prompter.answers = {Answer::Retry, Answer::Cancel};
    FakePrinterChoice impresora;
    EXPECT_FALSE(imprime(impresora));
    EXPECT_TRUE(impresora.received.empty());
    ASSERT_EQ(prompter.log.size(), 2u);
    EXPECT_EQ(prompter.log[0].text, QStringLiteral("El solicitante ") + kPersona + QStringLiteral(" '") +
                                        kNombreCuaderno +
                                        QStringLiteral("' está actualmente bloqueado por otro usuario.\r¿Desea "
                                                       "intentarlo de nuevo?"));
    // The other user's lock stays as it was.
    EXPECT_EQ(bloqueo(), QStringLiteral("0002"));
}

TEST_F(Cuaderno, AFailedPrintEndsTheRunAndReleasesTheLock)
{
    FakePrinterChoice impresora;
    // The fourth job fails after three were received. The scripted Cancel answers the question
    // that follows, and the eight reports left are not sent.
    impresora.failOn = 4;
    prompter.answers = {Answer::Cancel};
    EXPECT_FALSE(imprime(impresora));
    EXPECT_EQ(impresora.received.size(), 3u);
    // The lock goes on the failing path too; left behind, it would keep the applicant marked as in
    // use.
    EXPECT_EQ(bloqueo(), QString());
}

TEST_F(Cuaderno, PreAddressedPrintingUsesTheBranchPrinterWithoutADialog)
{
    QTemporaryDir carpeta;
    QFile f(carpeta.filePath(QStringLiteral("Impresion.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A line is a branch code, a space and the printer's name, which may hold spaces itself. Case
    // does not count in the match: "impresora sucursal" finds the installed "Impresora Sucursal",
    // and the job carries the installed spelling.
    f.write("0001 Otra\r\n0002 impresora sucursal\r\n");
    // Closing writes out the buffered text, so the run finds the list complete on disk.
    f.close();
    FakePrinters instaladas;
    instaladas.installed = {QStringLiteral("Otra"), QStringLiteral("Impresora Sucursal")};
    instaladas.byDefault = QStringLiteral("Otra");
    FakePrinterChoice impresora;
    ASSERT_TRUE(imprime(impresora, true, &instaladas, carpeta.path()));
    EXPECT_EQ(impresora.dialogs, 0);
    ASSERT_EQ(impresora.received.size(), 12u);
    EXPECT_EQ(impresora.received[0].settings.printer, QStringLiteral("Impresora Sucursal"));
    // A branch not listed prints on the default printer.
    t.exec(QStringLiteral("UPDATE D00BSO SET FBSOCODSUC = '0009' WHERE FBSOCIFNIF = ?"), {kPersona});
    // A fresh printer, since the first one still holds the twelve jobs of the run before.
    FakePrinterChoice otra;
    ASSERT_TRUE(imprime(otra, true, &instaladas, carpeta.path()));
    EXPECT_EQ(otra.received[0].settings.printer, QStringLiteral("Otra"));
}

// The pages as pictures, for a look by eye (SURCANO_SHOTS names the folder).
TEST_F(Cuaderno, EveryPagePrintsAsPdf)
{
    QSettings().setValue(QStringLiteral("Impresos/ConsejeriaCuaderno"), QStringLiteral("CONSEJERÍA DE AGRICULTURA"));
    for (int n = 1; n <= 4; ++n) parcela(1, n, 2, QStringLiteral("S4|14"));
    for (const QString& rpt : Impresion::CuadernoExplotacion()) {
        // The reports all get the same 2 and 18 here: this test looks for the version and the
        // applicant's number in the text of the PDF, not at the numbering.
        const QString texto = TextoPdf(pagina(rpt, 2, 18), QStringLiteral("cuaderno_") + rpt);
        EXPECT_TRUE(texto.contains(QStringLiteral("Versión : 2013"))) << rpt.toStdString();
        EXPECT_TRUE(texto.contains(kPersona)) << rpt.toStdString();
    }
}
