/*
 * Checks the database behind the printing screens against a fresh TestDb in each test. The table
 * list gives the field names that expectTable compares for every record. The remaining tests look
 * at what field names alone can't show: unique keys, column defaults and the seeded rows of the
 * checklist catalogue. The seed tests only read, so their counts depend on what TestDb loads, and
 * a change to the catalogue means changing the numbers here too.
 */
#include <gtest/gtest.h>

#include "support/table_record.h"
#include "support/test_db.h"

namespace {
using C = TableRecord::Common;

// The tables of the print preparation, the print run and its history, field by field.
const TableRecord kTables[] = {
    {"D00IMP", C::Full,
     "FIMPCIFNIF FIMPCODSOL FIMPNDG FIMPNDER FIMPNDERDE FIMPNPAC1 FIMPNCAS FIMPNFOR2080 FIMPNFOR1257 FIMPNREM "
     "FIMPNCER FIMPNRAS FIMPNSFO FIMPNPGR FIMPNVN0 FIMPNOVCAL FIMPNLAC FIMPNGANA FIMPNICR FIMPNSUB FIMPNAUT "
     "FIMPNDOC FIMPNCOM FIMPNSOL FIMPNMOD1 FIMPNMCAS FIMPNMGEN FIMPNMDOC FIMPNMSOL FIMPNMOD2 FIMPNMRAS "
     "FIMPNLISTC FIMPTOTIMP FIMPPRODEC FIMPMUNDEC FIMPPROSUP FIMPMUNSUP FIMPSUPSUP FIMPPROGAN FIMPSUPGAN"},
    {"D00HPA", C::Full,
     "FHPACIFNIF FHPACODSOL FHPANUMIMP FHPANUMPA FHPACODPRD FHPACODVAR FHPASUPPA FHPASECREG FHPALINAYU "
     "FHPAAMB1 FHPAAMB2 FHPAZMZD FHPACUAASR FHPAIMPORI FHPAPAORI FHPAMODIFI FHPAALTMOD FHPAMETIMP FHPAMETELI "
     "FHPAANCHUR FHPAAPARCE FHPASEMILL FHPAPASCOM FHPAMEDPDR FHPAPODA FHPA2078AY FHPANUMALM FHPANUMPIS "
     "FHPANUMALG FHPANUMAVE FHPANUMNOG"},
    {"D00HPC", C::Full,
     "FHPCCIFNIF FHPCCODSOL FHPCNUMIMP FHPCNUMPA FHPCNUMPAC FHPCCODPRV FHPCCODMUN FHPCPOLIGO FHPCPARCE "
     "FHPCRECINT FHPCSUPSEM FHPCNUMALM FHPCNUMPIS FHPCNUMALG FHPCNUMAVE FHPCNUMNOG FHPCSUPCAT",
     "FHPCCAP FHPCCOEAUT FHPCSUPSOL"},
    {"D00DLC", C::Full, "FDLCCIFNIF FDLCCODSOL FDLCCODDOC FDLCMARCA"},
    {"M00LCO", C::None, "FLCOCODIGO FLCODOCUM FLCOCODERR FLCOAMB FLCOORDLCO FLCOORDREM FLCOORDCAL"},
    {"D00CLC", C::Full, "FCLCCIFNIF FCLCCODSOL FCLCNUMIMP FCLCNUMPA FCLCMARCA"},
    {"D00R38", C::Full,
     "FR38CIFNIF FR38CODSOL FR38CODPRV FR38CODMUN FR38POLIGO FR38PARCE FR38RECINT FR38SUPRED FR38CAUSA "
     "FR38NIFTIT FR38OBSERV"},
    {"D00ALE", C::Full, "FALECIFNIF FALECODSOL FALETIPO FALETEXTO"},
    {"M00A08", C::None, "Nif"},
};
}  // namespace

TEST(PrintingTables, HaveTheFieldsTheirFormsName)
{
    TestDb t;
    // One database serves all the records, since the loop inserts nothing itself. A new printing
    // table only needs a new entry in kTables to be covered here.
    for (const TableRecord& record : kTables) expectTable(t, record);
}

TEST(PrintingTables, ChecklistKeysAreUnique)
{
    TestDb t;
    // The mark, FDLCMARCA, stays outside the key, so a document has one row per application and a
    // changed mark has to update that row instead of adding another.
    EXPECT_TRUE(
        hasUniqueIndex(t, QStringLiteral("D00DLC"),
                       {QStringLiteral("FDLCCIFNIF"), QStringLiteral("FDLCCODSOL"), QStringLiteral("FDLCCODDOC")}));
    EXPECT_TRUE(hasUniqueIndex(t, QStringLiteral("D00CLC"),
                               {QStringLiteral("FCLCCIFNIF"), QStringLiteral("FCLCCODSOL"),
                                QStringLiteral("FCLCNUMIMP"), QStringLiteral("FCLCNUMPA")}));
    t.exec(QStringLiteral("INSERT INTO D00DLC (Id, FDLCCIFNIF, FDLCCODSOL, FDLCCODDOC, FDLCMARCA) "
                          "VALUES (100, '12345678Z', 1, 51, 1)"));
    // Only Id and the mark differ from the first row, so the clash can come only from the three
    // key fields. This insert goes through t.db() to get the Error back and compare its number,
    // which proves the index is enforced as well as declared.
    const Error e = t.db().exec(QStringLiteral("INSERT INTO D00DLC (Id, FDLCCIFNIF, FDLCCODSOL, FDLCCODDOC, FDLCMARCA) "
                                               "VALUES (200, '12345678Z', 1, 51, 0)"));
    EXPECT_EQ(e.number, ErrorNumber::DuplicateKey);
}

TEST(PrintingTables, EnclosureHistoryCoefficientsDefaultToZero)
{
    TestDb t;
    // Leaves out the three fields under test, so that the database has to fill them in from their
    // defaults.
    t.exec(QStringLiteral("INSERT INTO D00HPC (Id, FHPCCIFNIF, FHPCCODSOL) VALUES (100, '12345678Z', 1)"));
    // Joining the values with || checks all three at once: a NULL in one of them would make the
    // whole text NULL and fail the comparison. The text also shows the kind of number, 0 for the
    // first two and 0.0 for the last.
    EXPECT_EQ(
        t.scalar(QStringLiteral("SELECT FHPCCAP || '/' || FHPCCOEAUT || '/' || FHPCSUPSOL FROM D00HPC")).toString(),
        QStringLiteral("0/0/0.0"));
}

TEST(PrintingSeed, ChecklistCataloguesFitTheirRecords)
{
    TestDb t;
    // The LCO record holds one mark per ordered document in 53 columns, LC7 in 3.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM M00LCO WHERE FLCOORDLCO > 0")).toInt(), 53);
    // Together with the count above, this rules out two documents sharing a position: 53 rows with
    // 53 different values leave no room for a repeat. It doesn't prove that the positions run from
    // 1 to 53.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(DISTINCT FLCOORDLCO) FROM M00LCO WHERE FLCOORDLCO > 0")).toInt(),
              53);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM M00LCO WHERE FLCOORDREM > 0")).toInt(), 3);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FLCOCODERR FROM M00LCO WHERE FLCOCODIGO = 51")).toInt(), 2445);
    // A document left unmarked raises its check with the catalogue's text.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM M00LCO WHERE FLCOCODERR <> 0 AND FLCOCODERR NOT IN "
                                      "(SELECT FERRCODERR FROM M00ERR WHERE FERRSUBCOD = 0)"))
                  .toInt(),
              0);
}

TEST(PrintingSeed, EveryDocumentTheChecklistRulesNameIsCatalogued)
{
    TestDb t;
    const int codes[] = {1,  2,  4,  5,  6,  12, 14, 16, 17, 20, 21, 32, 33, 40, 46, 48, 49, 50,
                         51, 52, 53, 54, 55, 56, 57, 58, 60, 61, 64, 67, 69, 72, 74, 77, 78, 79,
                         81, 84, 85, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99};
    // Exactly one row is required, so a missing code (0) and a repeated one (2) both fail. The
    // code is added to the message because the loop would otherwise not tell which one it was.
    for (int code : codes)
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM M00LCO WHERE FLCOCODIGO = ?"), {code}).toInt(), 1)
            << code;
}
