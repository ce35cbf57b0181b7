/*
 * Prints remittance certificates from rows laid in a test database and checks what reaches the
 * report sink. The helpers insert the remittance, its applicants and the entity;
 * Remesar::ImprimirCertificado then reads them, speaks through the fixture's prompter and hands
 * the report to the sink, whose text dump is searched for "field: value" pieces. Rows must be in
 * place before the call, since the certificate is made from what the tables hold at that moment.
 * CertificadoDe picks the source: applications in D00DE2 or sheets in D00FIC. The last suite needs
 * no database and checks how saved dates are read and printed.
 */
#include <gtest/gtest.h>

#include "remittance/certificado_envio.h"
#include "remittance/remesa_fixture.h"
#include "remittance/rptlistadocertificado.h"
#include "shell/report/report_export.h"
#include "support/fake_report_sink.h"
#include "support/report_pdf.h"

namespace {

// Remittances 7 (telematic) and 8 (sent as files) of an office whose applicants got their file numbers.
class CertificadoEnvio : public ::testing::Test, public RemesaFixture {
protected:
    FakeReportSink sink;

    // The row carries entity code 103010001 whatever code a test later gives ImprimirCertificado,
    // so a test can tell the stored code from the one passed.
    void remesa(int numero)
    {
        fila(QStringLiteral("D00REM"), {{"FREMCODIGO", numero},
                                        {"FREMCODENT", QStringLiteral("103010001")},
                                        {"FREMFECEMI", QStringLiteral("2013-04-20 11:30:00")},
                                        {"FREMCODUSU", QStringLiteral("0001")}});
    }
    // An applicant with his file number and one application of the remittance, entered when fecha is given.
    void aplicacion(const QString& cif, const QString& expediente, int remesa, int estado, const QString& fecha,
                    const QString& nombre = QStringLiteral("JUAN"))
    {
        solicitante(cif, {{"FSOLNUMEXP", expediente}, {"FSOLNOMBRE", nombre}});
        solicitud(cif, 1);
        Valores v = {{"FDE2ESTPAC", estado},
                     {"FDE2REMPAC", remesa},
                     {"FDE2DC", 427},
                     {"FDE2SOLIXE", QStringLiteral("IX") + expediente}};
        // Entry date and entry number are given together or not at all, so an empty fecha stands
        // for an application that was never entered.
        if (!fecha.isEmpty()) v += {{"FDE2FECPAC", fecha}, {"FDE2IDREG", QStringLiteral("REG-") + expediente}};
        pon("D00DE2", v, cif, 1);
    }
    void entidad()
    {
        t.exec(QStringLiteral("INSERT INTO M00ENT (Id, FENTCODIGO, FENTNOMBRE, FENTRESPON) VALUES (1, '103010001', "
                              "'OFICINA CENTRAL', 'ANA RESPONSABLE')"));
    }
    // Runs the query that lists the remittances open to a certificate and keeps its first column,
    // the remittance number, in the order of the rows. A failed query marks the test as failed
    // without stopping it.
    QList<int> certificables(Remesar::CertificadoDe tipo)
    {
        Error e;
        const RowList l = datos.EjecutaQuery(Remesar::ConsultaRemesasCertificables(tipo), e);
        EXPECT_FALSE(e);
        QList<int> out;
        for (int f = 0; f < l.rowCount(); ++f) out << l.value(f, 0).toInt();
        return out;
    }
    // Takes the last report shown. With none shown it gives an empty string, so the searches of a
    // test fail in the ordinary way instead of calling back() on an empty container.
    QString dump() { return sink.shown.empty() ? QString() : ReportExport::dump(sink.shown.back().document); }
};

}  // namespace

// Each applicant lacks one of the two things needed: the first has file number 9 but no entry
// date, the second an entry date but no file number. Neither half is enough, so no report is made
// and the only text is the notice.
TEST_F(CertificadoEnvio, ARemittanceWithoutFileNumbersAndEntryDatesSaysSoAndPrintsNothing)
{
    remesa(7);
    aplicacion(QStringLiteral("11111111H"), QStringLiteral("9"), 7, 4, {});
    aplicacion(QStringLiteral("22222222J"), QString(), 7, 4, QStringLiteral("2013-03-05 09:15:02"));
    EXPECT_FALSE(Remesar::ImprimirCertificado(datos, prompter, sink, Remesar::CertificadoDe::Solicitudes, 7,
                                              QStringLiteral("103010001")));
    EXPECT_EQ(prompter.texts(), QStringList{Remesar::kSinFechasNiExpedientes});
    EXPECT_EQ(prompter.log.value(0).icon, Icon::Information);
    EXPECT_TRUE(sink.shown.empty());
}

// The applicants differ by one condition at a time. 11111111H has state 4 and an entry date;
// 22222222J has state 3, 33333333P has no entry date, and 44444444A is in remittance 8 with state
// 3. Only the first is certified, and remittance 8, with no application in state 4, is not listed.
TEST_F(CertificadoEnvio, OnlyTelematicRemittancesAreListedAndOnlyTheirEnteredTelematicApplicationsCertified)
{
    remesa(7);
    remesa(8);
    aplicacion(QStringLiteral("11111111H"), QStringLiteral("31"), 7, 4, QStringLiteral("2013-03-05 09:15:02"));
    aplicacion(QStringLiteral("22222222J"), QStringLiteral("32"), 7, 3, QStringLiteral("2013-03-05 09:15:02"));
    aplicacion(QStringLiteral("33333333P"), QStringLiteral("33"), 7, 4, {});
    aplicacion(QStringLiteral("44444444A"), QStringLiteral("34"), 8, 3, QStringLiteral("2013-03-05 09:15:02"));
    EXPECT_EQ(certificables(Remesar::CertificadoDe::Solicitudes), QList<int>{7});
    ASSERT_TRUE(Remesar::ImprimirCertificado(datos, prompter, sink, Remesar::CertificadoDe::Solicitudes, 7,
                                             QStringLiteral("103010001")));
    const QString d = dump();
    // The label is printed once for each row, so a count of 1 proves that the other two applicants
    // of remittance 7 were left out.
    EXPECT_EQ(d.count(QStringLiteral("fldCIFNIF: ")), 1) << d.toStdString();
    EXPECT_TRUE(d.contains(QStringLiteral("fldCIFNIF: 11111111H")));
    // FDE2DC is stored as the number 427 and printed filled with zeros to five digits.
    EXPECT_TRUE(d.contains(QStringLiteral("fldDC: 00427")));
    EXPECT_TRUE(d.contains(QStringLiteral("fldIxen: IX31")));
}

// The file numbers are "10" and "9", which sort the other way round as text. By value 9 comes
// first, so its row leads and the heading takes that application's entry: REG-9, 5-3-2013, 9:05.
TEST_F(CertificadoEnvio, TheHeadingIsTheLowestFileNumbersAndTheRowsGoInNumericOrder)
{
    remesa(7);
    entidad();
    aplicacion(QStringLiteral("11111111H"), QStringLiteral("10"), 7, 4, QStringLiteral("2013-03-06 16:40:00"),
               QStringLiteral("DIEZ"));
    aplicacion(QStringLiteral("22222222J"), QStringLiteral("9"), 7, 4, QStringLiteral("2013-03-05 09:05:00"),
               QStringLiteral("NUEVE"));
    // The code passed, 103010009, differs from the stored 103010001. The heading prints the one
    // passed, yet still finds the name and the person responsible in the row of 103010001. The
    // date is passed too, so that day, month and year do not depend on when the test runs.
    ASSERT_TRUE(Remesar::ImprimirCertificado(datos, prompter, sink, Remesar::CertificadoDe::Solicitudes, 7,
                                             QStringLiteral("103010009"), QDate(2013, 6, 14)));
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].report, QStringLiteral("rptListadoCertificadoRemesa"));
    const QString d = dump();
    for (const char* v : {"fldFecha: 5-3-2013", "fldHora: 9:05", "fldRegistro: REG-9", "fldRemesa: 7", "fldRemesa2: 7",
                          "fldCodEntidad: 103010009", "fldResponsable: ANA RESPONSABLE", "fldEntidad: OFICINA CENTRAL",
                          "fldDia: 14", "fldMes: JUNIO", "fldAno: 2013"})
        EXPECT_TRUE(d.contains(QString::fromUtf8(v))) << v << "\n" << d.toStdString();
    // The line break in the searched text keeps 9 from matching a longer number that begins with
    // 9. As indexOf gives -1 for a missing text, which would also be less than the other position,
    // the next check asks for a position of 0 or more.
    EXPECT_LT(d.indexOf(QStringLiteral("fldExpediente: 9\n")), d.indexOf(QStringLiteral("fldExpediente: 10\n")));
    EXPECT_GE(d.indexOf(QStringLiteral("fldExpediente: 9\n")), 0);
    EXPECT_FALSE(TextoPdf(sink.shown[0].document, QStringLiteral("rptListadoCertificadoRemesa")).isEmpty());
}

// The application has its entry date and number, yet the heading leaves them blank along with the
// entity's own fields: without the M00ENT row only the values known from the call are filled in.
TEST_F(CertificadoEnvio, WithoutTheEntityRowTheHeadingKeepsOnlyTheRemittanceAndEntityCode)
{
    remesa(7);
    aplicacion(QStringLiteral("11111111H"), QStringLiteral("9"), 7, 4, QStringLiteral("2013-03-05 09:05:00"));
    ASSERT_TRUE(Remesar::ImprimirCertificado(datos, prompter, sink, Remesar::CertificadoDe::Solicitudes, 7,
                                             QStringLiteral("103010001")));
    const QString d = dump();
    EXPECT_TRUE(d.contains(QStringLiteral("fldRemesa: 7\n")));
    EXPECT_TRUE(d.contains(QStringLiteral("fldCodEntidad: 103010001\n")));
    // Looking for the label with nothing after it proves that the field is in the report and
    // empty; a field missing altogether would fail.
    for (const char* c : {"fldRegistro", "fldFecha", "fldHora", "fldResponsable", "fldEntidad", "fldResponsable2"})
        EXPECT_TRUE(d.contains(QLatin1String(c) + QStringLiteral(": \n"))) << c;
}

TEST_F(CertificadoEnvio, SheetsPrintTheFileNumberOfTheApplicantsFirstIncidence)
{
    entidad();
    fila(QStringLiteral("D00RFI"), {{"FRFICODIGO", 3},
                                    {"FRFICODENT", QStringLiteral("103010001")},
                                    {"FRFIFECEMI", QStringLiteral("2013-06-01 10:00:00")},
                                    {"FRFIIDREG", QStringLiteral("REGFIC-1")}});
    // The sheets are alike but for the applicant and the registration date, so any difference
    // between their rows comes from those two.
    const auto conFicha = [&](const QString& cif, const QString& expediente, const QString& fechaReg) {
        solicitante(cif, {{"FSOLNUMEXP", expediente}});
        fila(QStringLiteral("D00FIC"), {{"FFICCIFNIF", cif},
                                        {"FFICNUMERO", 1},
                                        {"FFICESTADO", 4},
                                        {"FFICNUMREM", 3},
                                        {"FFICDC", QStringLiteral("01234")},
                                        {"FFICIXEN", QStringLiteral("FX1")},
                                        {"FFICFECREM", QStringLiteral("2013-06-01")},
                                        {"FFICFECREG", fechaReg}});
    };
    conFicha(QStringLiteral("11111111H"), QStringLiteral("5"), QStringLiteral("2013-06-10"));
    conFicha(QStringLiteral("22222222J"), QStringLiteral("6"), QStringLiteral("2013-06-11"));
    conFicha(QStringLiteral("33333333P"), QStringLiteral("7"), QString());  // not registered yet
    // Only 11111111H gets an incidence. His row prints its number, 4321, and not the 5 saved with
    // the applicant; 22222222J has none and prints an empty file number.
    t.exec(QStringLiteral(
        "INSERT INTO D00INC (FINCNUMVAL, fIncNumDia, fIncCifNif, NU_EXPTE) VALUES (1, 1, '11111111H', 4321)"));
    EXPECT_EQ(certificables(Remesar::CertificadoDe::Fichas), QList<int>{3});
    ASSERT_TRUE(Remesar::ImprimirCertificado(datos, prompter, sink, Remesar::CertificadoDe::Fichas, 3,
                                             QStringLiteral("103010001"), QDate(2013, 6, 14)));
    EXPECT_EQ(sink.shown[0].report, QStringLiteral("rptListadoCertificadoFicha"));
    const QString d = dump();
    // A registration date carries no time: midnight.
    EXPECT_TRUE(d.contains(QStringLiteral("fldFecha: 10-6-2013\n"))) << d.toStdString();
    EXPECT_TRUE(d.contains(QStringLiteral("fldHora: 0:00\n")));
    EXPECT_TRUE(d.contains(QStringLiteral("fldRegistro: REGFIC-1\n")));
    EXPECT_EQ(d.count(QStringLiteral("fldCIFNIF: ")), 2);
    const qsizetype primera = d.indexOf(QStringLiteral("fldExpediente: 4321\n"));
    EXPECT_GE(primera, 0);
    EXPECT_GT(d.indexOf(QStringLiteral("fldExpediente: \n")), primera);
    EXPECT_FALSE(TextoPdf(sink.shown[0].document, QStringLiteral("rptListadoCertificadoFicha")).isEmpty());
}

// The applicant is in remittance 8 only, so 7 must not come back. He has no sheet, so the same
// search among the sheets finds nothing.
TEST_F(CertificadoEnvio, TheSearchFindsTheRemittancesOfTheApplicant)
{
    remesa(7);
    remesa(8);
    aplicacion(QStringLiteral("11111111H"), QStringLiteral("9"), 8, 4, QStringLiteral("2013-03-05 09:05:00"));
    Error e;
    EXPECT_EQ(
        Remesar::RemesasDelSolicitante(datos, Remesar::CertificadoDe::Solicitudes, QStringLiteral("11111111H"), e),
        QList<int>{8});
    EXPECT_FALSE(e);
    EXPECT_TRUE(Remesar::RemesasDelSolicitante(datos, Remesar::CertificadoDe::Fichas, QStringLiteral("11111111H"), e)
                    .isEmpty());
}

// A value saved with a date alone is read as midnight, and an empty one gives an invalid
// QDateTime, which callers have to test for. When printed, 09:05 becomes 9:05: the hour loses its
// zero and the minutes keep theirs.
TEST(CertificadoEnvioFechas, DatesAndTimesPrintWithoutLeadingZerosButTheMinutes)
{
    EXPECT_EQ(Remesar::FechaHoraGuardada(QStringLiteral("2013-03-05 09:05:00")),
              QDateTime(QDate(2013, 3, 5), QTime(9, 5)));
    EXPECT_EQ(Remesar::FechaHoraGuardada(QStringLiteral("2013-06-10")), QDateTime(QDate(2013, 6, 10), QTime(0, 0)));
    EXPECT_FALSE(Remesar::FechaHoraGuardada(QString()).isValid());
    EXPECT_EQ(Remesar::FechaCertificado(QDateTime(QDate(2013, 3, 5), QTime(9, 5))), QStringLiteral("5-3-2013"));
    EXPECT_EQ(Remesar::HoraCertificado(QDateTime(QDate(2013, 3, 5), QTime(9, 5))), QStringLiteral("9:05"));
    EXPECT_EQ(Remesar::HoraCertificado(QDateTime(QDate(2013, 12, 25), QTime(15, 30))), QStringLiteral("15:30"));
}
