/*
 * Runs the two applicant listings, alphabetical and by municipality, and reads the printed values
 * back from the ReportDocument that run() returns. Each test makes its own Oficina, replaces the
 * provinces and municipalities through addPlaces, adds applicants, and builds the report on
 * o.datos. The rows go in before run(), and errorInicio() is asserted before the document is
 * examined. Values are asked for by page and control name and compared as lists, so the printing
 * order is checked together with the content.
 */
#include <gtest/gtest.h>

#include "applicants/rptsolicitantesalfabetico.h"
#include "applicants/rptsolicitantesmunicipio.h"
#include "shell/report/report_export.h"
#include "applicants/applicants_support.h"
#include "support/test_db.h"

namespace {

void addApplicant(TestDb& t, const QString& cif, const QString& apell1, const QString& apell2, const QString& nombre,
                  const QString& prv, const QString& mun, const QString& numExp = {})
{
    // The counter is static and outlives a test, so Ids keep rising from one test to the next.
    // They are unique, but no expectation can rely on a particular Id.
    static int id = 0;
    t.exec(
        QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLAPELL1, FSOLAPELL2, FSOLNOMBRE, FSOLDIRECC, "
                       "FSOLCODPOS, FSOLCODPRV, FSOLCODMUN, FSOLNUMEXP) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {++id, cif, apell1, apell2, nombre, QStringLiteral("C/ Mayor 1"), QStringLiteral("09001"), prv, mun, numExp});
}

// Places of their own, in place of the reference rows of the template.
void addPlaces(TestDb& t)
{
    // Both tables are emptied first, so the fixed Ids and codes below cannot collide with rows
    // already there. Municipality codes repeat between provinces: 001 is ARENAL in 03 and
    // VALDEMORA in 09, so a report that looked up the municipality without its province would
    // print a wrong name.
    t.exec(QStringLiteral("DELETE FROM M00MUN"));
    t.exec(QStringLiteral("DELETE FROM M00PRV"));
    t.exec(QStringLiteral("INSERT INTO M00PRV (FPRVCODPRV, FPRVNOMBRE) VALUES ('03', 'ALTAMIRA'), ('09', 'BREÑA')"));
    t.exec(QStringLiteral("INSERT INTO M00MUN (Id, FMUNCODPRV, FMUNCODMUN, FMUNNOMBRE) VALUES "
                          "(1, '03', '001', 'ARENAL'), (2, '03', '002', 'CASTRO'), (3, '09', '001', 'VALDEMORA')"));
}

}  // namespace

TEST(ListadosSolicitantes, AlfabeticoListsEveryApplicantByNameWithItsPlace)
{
    Oficina o;
    TestDb& t = o.t;
    addPlaces(t);
    addApplicant(t, QStringLiteral("12345678Z"), QStringLiteral("PÉREZ"), QStringLiteral("GIL"), QStringLiteral("ANA"),
                 QStringLiteral("03"), QStringLiteral("002"), QStringLiteral("E-7"));
    // The blanks around the name must be gone in the printed value, and the missing second surname
    // and name must leave no trailing space.
    addApplicant(t, QStringLiteral("B09000001"), QStringLiteral("  AGRÍCOLA DEL SUR SL "), QString(), QString(),
                 QStringLiteral("09"), QStringLiteral("001"));
    // Province 27 has no row in addPlaces. The applicant must still be listed, with both place
    // columns empty, instead of dropping out because the lookup finds nothing.
    addApplicant(t, QStringLiteral("11111111H"), QStringLiteral("GARCÍA"), QStringLiteral("LÓPEZ"),
                 QStringLiteral("LUIS"), QStringLiteral("27"), QStringLiteral("005"));
    rptSolicitantesAlfabetico r(*o.datos);
    const ReportDocument doc = r.run();
    ASSERT_FALSE(r.errorInicio()) << r.errorInicio().description.toStdString();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.orientation, Orientation::Landscape);
    // The applicants were inserted in another order, so this also proves the sorting. The same
    // position in each list below is the same applicant: position 1 is GARCÍA, whose municipality
    // and province are the empty strings.
    EXPECT_EQ(doc.values(1, QStringLiteral("txtNombre")),
              (QStringList{QStringLiteral("AGRÍCOLA DEL SUR SL"), QStringLiteral("GARCÍA LÓPEZ LUIS"),
                           QStringLiteral("PÉREZ GIL ANA")}));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtMunicipio")),
              (QStringList{QStringLiteral("VALDEMORA"), QString(), QStringLiteral("CASTRO")}));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtProvincia")),
              (QStringList{QStringLiteral("BREÑA"), QString(), QStringLiteral("ALTAMIRA")}));
    // The first applicant printed was added without a file number and the last, PÉREZ, with E-7.
    EXPECT_EQ(doc.value(1, QStringLiteral("txtExpediente")), QString());
    EXPECT_EQ(doc.values(1, QStringLiteral("txtExpediente")).last(), QStringLiteral("E-7"));
    EXPECT_EQ(doc.value(1, QStringLiteral("lblTitulo1")), QStringLiteral("Surcano"));
    EXPECT_EQ(doc.value(1, QStringLiteral("lblTitulo3")), QStringLiteral("Listado Alfabético"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtPagina")), QStringLiteral("1"));
    EXPECT_EQ(doc.value(1, QStringLiteral("txtPaginas")), QStringLiteral("1"));
}

TEST(ListadosSolicitantes, AlfabeticoOrdersAccentedNamesAndEnyeAsASpanishReaderDoes)
{
    Oficina o;
    TestDb& t = o.t;
    addPlaces(t);
    int n = 0;
    // The surnames come shuffled, and n only gives each a different identifier, from 00000001A to
    // 00000007A. Ordering by character code would put Á and Ñ after ZAPATA; here Ábalos precedes
    // ALONSO whatever its accent and case, and ÑÚÑEZ falls between NÚÑEZ and OLIVA.
    for (const char* apellido : {"ZAPATA", "ÑÚÑEZ", "OLIVA", "ÁLVAREZ", "NÚÑEZ", "ALONSO", "Ábalos"})
        addApplicant(t, QStringLiteral("%1A").arg(++n, 8, 10, QLatin1Char('0')), QString::fromUtf8(apellido),
                     QStringLiteral("GIL"), QStringLiteral("ANA"), QStringLiteral("03"), QStringLiteral("001"));
    rptSolicitantesAlfabetico r(*o.datos);
    const ReportDocument doc = r.run();
    ASSERT_FALSE(r.errorInicio()) << r.errorInicio().description.toStdString();
    EXPECT_EQ(doc.values(1, QStringLiteral("txtNombre")).join(QLatin1Char(',')),
              QStringLiteral("Ábalos GIL ANA,ALONSO GIL ANA,ÁLVAREZ GIL ANA,NÚÑEZ GIL ANA,ÑÚÑEZ GIL ANA,OLIVA GIL ANA,"
                             "ZAPATA GIL ANA"));
}

TEST(ListadosSolicitantes, MunicipioCountsEachMunicipalityAndProvinceAndRestartsTheCount)
{
    Oficina o;
    TestDb& t = o.t;
    addPlaces(t);
    addApplicant(t, QStringLiteral("00000001R"), QStringLiteral("UNO"), QStringLiteral("A"), QStringLiteral("A"),
                 QStringLiteral("03"), QStringLiteral("001"));
    addApplicant(t, QStringLiteral("00000002W"), QStringLiteral("DOS"), QStringLiteral("B"), QStringLiteral("B"),
                 QStringLiteral("03"), QStringLiteral("001"));
    addApplicant(t, QStringLiteral("00000003A"), QStringLiteral("TRES"), QStringLiteral("C"), QStringLiteral("C"),
                 QStringLiteral("03"), QStringLiteral("002"));
    addApplicant(t, QStringLiteral("00000004G"), QStringLiteral("CUATRO"), QStringLiteral("D"), QStringLiteral("D"),
                 QStringLiteral("09"), QStringLiteral("001"));
    rptSolicitantesMunicipio r(*o.datos);
    const ReportDocument doc = r.run();
    ASSERT_FALSE(r.errorInicio()) << r.errorInicio().description.toStdString();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.values(1, QStringLiteral("txtProvincia")),
              (QStringList{QStringLiteral("ALTAMIRA"), QStringLiteral("BREÑA")}));
    // Four applicants give three municipality headings, because UNO and DOS share ARENAL.
    EXPECT_EQ(doc.values(1, QStringLiteral("txtMunicipio")),
              (QStringList{QStringLiteral("ARENAL"), QStringLiteral("CASTRO"), QStringLiteral("VALDEMORA")}));
    // The counts start again at each municipality: 2, 1, 1. A counter that was not reset would
    // print 2, 3, 4.
    EXPECT_EQ(doc.values(1, QStringLiteral("txtTotalMunicipio")),
              (QStringList{QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("1")}));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtTotalNomMunicipio")),
              (QStringList{QStringLiteral("ARENAL"), QStringLiteral("CASTRO"), QStringLiteral("VALDEMORA")}));
    // The province total adds up its municipalities, 2 + 1 = 3 for ALTAMIRA, and starts again for
    // BREÑA.
    EXPECT_EQ(doc.values(1, QStringLiteral("txtTotalProvincia")),
              (QStringList{QStringLiteral("3"), QStringLiteral("1")}));
    // Column headings under every municipality.
    EXPECT_EQ(doc.values(1, QStringLiteral("lblCIF/NIF")).size(), 3);
}
