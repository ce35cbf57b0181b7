/*
 * Exercises copying and deleting saved applications, the incidence rows that go with an
 * allegation, and two look-ups of applicants, all against the database AdoFixture provides. The
 * fixture stores each application through GuardarSolicitud and adds child rows with plain SQL, so
 * the functions under test meet data as the real save leaves it. Results are read back as text
 * rows in which a prefix gives the type, as in i:5, r:0 or t:obs, with | between columns. Where a
 * call must change nothing, a snapshot of the whole database taken just before it is compared with
 * one taken after.
 */
#include <gtest/gtest.h>

#include "applications/copia_solicitud.h"
#include "applications/guardar_solicitud.h"
#include "applications/solicitud.h"
#include "shell/ado_fixture.h"
#include "shell/db_snapshot.h"

using namespace Solicitudes;

namespace {

// Two applicants, so a test can hold the same application number under both and show that work on
// one does not reach the other.
const QString kCifCopia = QStringLiteral("66666666Q");
const QString kOtroCopia = QStringLiteral("77777777B");

class CopiaBorrado : public ::testing::Test, public AdoFixture {
protected:
    // A saved application of the applicant with these marks and one parcel with an enclosure line.
    void crea(const QString& cif, int solicitud, std::initializer_list<const char*> marcas)
    {
        CabeceraSolicitud c;
        c.cifNif = cif;
        c.solicitud = solicitud;
        c.nueva = true;
        for (const char* m : marcas) c.marcas.insert(QLatin1String(m), true);
        // A failed ASSERT in this void helper ends the helper alone; the calling test goes on
        // without the child rows below.
        ASSERT_TRUE(GuardarSolicitud(datos, prompter, c, QDate(2013, 2, 1)));
        // The Id is built from the number and the applicant so that both can own the same number:
        // application 6 gets 1006 for kCifCopia and 1506 for the other. Numbers must stay below
        // 500 for this to hold.
        t.exec(QStringLiteral("INSERT INTO D00PAG (Id, FPAGCIFNIF, FPAGCODSOL, FPAGNUMIMP, FPAGNUMPA, FPAGCRITERI) "
                              "VALUES (?, ?, ?, 1, 1, 'OLD')"),
               {1000 + solicitud + (cif == kCifCopia ? 0 : 500), cif, solicitud});
        t.exec(QStringLiteral("INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACNUMIMP, FPACNUMPA) VALUES "
                              "(?, ?, ?, 1, 1)"),
               {2000 + solicitud + (cif == kCifCopia ? 0 : 500), cif, solicitud});
    }
    QStringList q(const QString& sql) { return DbSnapshot::rows(t.db(), sql); }
    // Every row of every table that belongs to the application, keyed columns aside.
    QStringList filasDe(const QString& cif, int solicitud)
    {
        // The table list comes from the schema itself, so a new table with a matching key column
        // is covered without touching this helper.
        QStringList out;
        for (const QString& tabla : DbSnapshot::names(t.db(), QStringLiteral("table"))) {
            // Column names carry the last three letters of their table: D00PAG gives FPAG, and so
            // FPAGCODSOL.
            const QString pre = QStringLiteral("F") + tabla.mid(3, 3);
            // The name is compared without regard to case because the schema is queried as data
            // here, where SQL's own case-insensitive column matching does not apply. A table
            // lacking the column is skipped.
            const QStringList cols = DbSnapshot::rows(
                t.db(), QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE upper(name)=upper(?)"),
                {tabla, pre + QStringLiteral("CODSOL")});
            if (cols.isEmpty()) continue;
            // Table and column names cannot be bound as parameters, so they are put into the text;
            // the applicant and number are bound.
            for (const QString& f : DbSnapshot::rows(
                     t.db(), QStringLiteral("SELECT * FROM %1 WHERE %2CIFNIF=? AND %2CODSOL=?").arg(tabla, pre),
                     {cif, solicitud}))
                out << tabla + QLatin1Char(':') + f;
        }
        return out;
    }
};

TEST_F(CopiaBorrado, DeletingOneApplicationLeavesTheOthersAndTheLastClearsTheMark)
{
    t.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, fsolyadg) VALUES (1, ?, 1)"), {kCifCopia});
    // The gap at 3 and 4 is deliberate: the next number must come out as 7, one above the highest,
    // and not fill the gap.
    for (int n : {1, 2, 5, 6}) crea(kCifCopia, n, {"FDECNINGUN"});
    crea(kOtroCopia, 6, {"FDECNINGUN"});
    // D00AIN holds the application number in FAINNUMERO, which filasDe does not look for, so its
    // rows are seeded and checked by hand.
    t.exec(QStringLiteral("INSERT INTO D00AIN (Id, FAINCIFNIF, FAINNUMERO) VALUES (3000, ?, 6), (3001, ?, 5)"),
           {kCifCopia, kCifCopia});
    // Covers both neighbours at risk: another number of the same applicant, and the same number of
    // another applicant.
    const QStringList otras = filasDe(kCifCopia, 5) + filasDe(kOtroCopia, 6);
    Error e;
    EXPECT_EQ(SiguienteSolicitud(datos, kCifCopia, e), 7);
    // BorraSolicitud returns an Error that converts to true on failure, hence ASSERT_FALSE for
    // success.
    ASSERT_FALSE(BorraSolicitud(datos, kCifCopia, 6));
    EXPECT_TRUE(filasDe(kCifCopia, 6).isEmpty());
    EXPECT_EQ(q(QStringLiteral("SELECT FAINNUMERO FROM D00AIN")), QStringList{"i:5"});
    EXPECT_EQ(filasDe(kCifCopia, 5) + filasDe(kOtroCopia, 6), otras);
    // With 6 gone the highest is 5, so 6 is given out again.
    EXPECT_EQ(SiguienteSolicitud(datos, kCifCopia, e), 6);
    EXPECT_EQ(q(QStringLiteral("SELECT fsolyadg FROM D00SOL")), QStringList{"i:1"});
    // Removing the remaining three takes the applicant to zero applications, the point at which
    // fsolyadg must drop from 1 to 0 and numbering restart at 1.
    for (int n : {1, 2, 5}) ASSERT_FALSE(BorraSolicitud(datos, kCifCopia, n));
    EXPECT_EQ(q(QStringLiteral("SELECT fsolyadg FROM D00SOL")), QStringList{"i:0"});
    EXPECT_EQ(SiguienteSolicitud(datos, kCifCopia, e), 1);
    EXPECT_FALSE(filasDe(kOtroCopia, 6).isEmpty());
}

TEST_F(CopiaBorrado, DeletingAnApplicationAnotherWorkstationDeletedSaysSo)
{
    crea(kCifCopia, 1, {"FDECNINGUN"});
    crea(kCifCopia, 2, {"FDECNINGUN"});
    // Removing just the D00DEC row imitates the other workstation. The rest of application 1
    // stays, so the snapshot below would show a deletion that had gone halfway before noticing.
    t.exec(QStringLiteral("DELETE FROM D00DEC WHERE FDECCODSOL=1"));
    const QStringList antes = DbSnapshot::everything(t.db());
    const Error e = BorraSolicitud(datos, kCifCopia, 1);
    EXPECT_EQ(e.number, ErrorNumber::RowGone);
    EXPECT_EQ(e.description, kTextoFilaBorrada);
    EXPECT_EQ(DbSnapshot::everything(t.db()), antes);
}

TEST_F(CopiaBorrado, ACopyOfARemittedApplicationStartsAfresh)
{
    crea(kCifCopia, 1, {"FDECNINGUN", "FDECSOLAMB", "FDECSOLSM3", "FDECNELP"});
    // No WHERE is needed while application 1 is the one stored; these updates must therefore come
    // before the copy.
    t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC=3, FDE2REMPAC=7, FDE2REMORI=2, FDE2DC=12345, "
                          "FDE2DCIMP=12345, FDE2FECPAC='2013-05-01', FDE2SOLIXE='X1', FDE2IDREG='R1', "
                          "FDE2NUMVER='1.0', FDE2VERIMP='V'"));
    t.exec(QStringLiteral("UPDATE D00DE1 SET FDE1FECIMP='2013-04-01'"));
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECDCDG=54321"));
    t.exec(QStringLiteral("UPDATE D00IMP SET FIMPNDG=3"));
    t.exec(QStringLiteral("UPDATE D00DE3 SET FDE3OBSERV='obs', FDE3IMPSUP=1234.5, FDE3IMPORT=1300, FDE3TIPPRD='P'"));
    t.exec(QStringLiteral("INSERT INTO D00GAN (Id, FGANCIFNIF, FGANCODSOL) VALUES (50, ?, 1)"), {kCifCopia});
    // The result is the number given to the copy: 1 exists, so 2. The false asks for a plain copy,
    // not an allegation.
    ASSERT_EQ(CopiaSolicitud(datos, prompter, kCifCopia, 1, false, QDate(2013, 6, 1)), 2);
    // Remittance state goes back to 0 and the print and registry values to NULL, while FDE2FECMOD
    // takes the date passed in and FDE2SOLORI records the source number, 1.
    EXPECT_EQ(q(QStringLiteral("SELECT FDE2ESTPAC, FDE2REMPAC, FDE2REMORI, FDE2DC, FDE2DCIMP, FDE2FECPAC, FDE2SOLIXE, "
                               "FDE2IDREG, FDE2NUMVER, FDE2VERIMP, FDE2FECMOD, FDE2SOLORI FROM D00DE2 WHERE "
                               "FDE2CODSOL=2")),
              QStringList{"i:0|i:0|i:0|NULL|NULL|NULL|NULL|NULL|NULL|NULL|t:2013-06-01|i:1"});
    EXPECT_EQ(q(QStringLiteral("SELECT FDE1FECIMP FROM D00DE1 WHERE FDE1CODSOL=2")), QStringList{"NULL"});
    EXPECT_EQ(q(QStringLiteral("SELECT FDECDCDG, FDECSOLAMB FROM D00DEC WHERE FDECCODSOL=2")), QStringList{"NULL|i:1"});
    EXPECT_EQ(q(QStringLiteral("SELECT FIMPNDG FROM D00IMP WHERE FIMPCODSOL=2")), QStringList{"i:0"});
    // The remark survives the copy, but both amounts return to zero and the producer type to empty
    // text.
    EXPECT_EQ(q(QStringLiteral("SELECT FDE3OBSERV, FDE3IMPSUP, FDE3IMPORT, FDE3TIPPRD FROM D00DE3 WHERE FDE3CODSOL=2")),
              QStringList{"t:obs|r:0|r:0|t:"});
    // Child rows come along in a plain copy, D00GAN included; the allegation copy leaves that
    // table out.
    EXPECT_EQ(q(QStringLiteral("SELECT count(*) FROM D00PAG WHERE FPAGCODSOL=2")), QStringList{"i:1"});
    EXPECT_EQ(q(QStringLiteral("SELECT count(*) FROM D00GAN WHERE FGANCODSOL=2")), QStringList{"i:1"});
    // The source is untouched.
    EXPECT_EQ(q(QStringLiteral("SELECT FDE2ESTPAC, FDE2DC FROM D00DE2 WHERE FDE2CODSOL=1")),
              QStringList{"i:3|i:12345"});
}

TEST_F(CopiaBorrado, AnAllegationCopyDropsWhatItMustAndNumbersItsIncidences)
{
    crea(kCifCopia, 1, {"FDECNINGUN", "FDECSOLAMB", "FDECSOLSM3", "FDECNELP"});
    // One row to be dropped and one to be kept in each table: document 99 goes and 5 stays, while
    // in D00ALE type 99 goes and 98 stays.
    t.exec(QStringLiteral("INSERT INTO D00DLC (Id, FDLCCIFNIF, FDLCCODSOL, FDLCCODDOC) VALUES (60, ?, 1, 99), "
                          "(61, ?, 1, 5)"),
           {kCifCopia, kCifCopia});
    t.exec(QStringLiteral("INSERT INTO D00ALE (Id, FALECIFNIF, FALECODSOL, FALETIPO) VALUES (62, ?, 1, 98), "
                          "(63, ?, 1, 99)"),
           {kCifCopia, kCifCopia});
    t.exec(QStringLiteral("INSERT INTO D00GAN (Id, FGANCIFNIF, FGANCODSOL) VALUES (64, ?, 1)"), {kCifCopia});
    // Three general incidences at validation 4; one on the parcel.
    t.exec(QStringLiteral("INSERT INTO D00INC (FINCNUMVAL, fIncNumDia, fIncCifNif, CD_CRITERI, FINCPRIVAL, "
                          "FINCULTVAL, TX_CVD_1) VALUES (4, 1, ?, '101', 4, 4, 'a'), (4, 2, ?, '102', 4, 4, 'b'), "
                          "(4, 3, ?, '103', 4, 4, 'c')"),
           {kCifCopia, kCifCopia, kCifCopia});
    // CD_NUMPAC and NU_IDPARC are both 1, the same pair crea gives the D00PAG row in FPAGNUMIMP
    // and FPAGNUMPA.
    t.exec(QStringLiteral("INSERT INTO D00INC (FINCNUMVAL, fIncNumDia, fIncCifNif, CD_CRITERI, CD_NUMPAC, NU_IDPARC, "
                          "CD_POLIGON, CD_PARCELA, CD_RECINTO, FINCPRIVAL, FINCULTVAL) VALUES "
                          "(4, 4, ?, '205', 1, 1, 3, 4, 5, 4, 4)"),
           {kCifCopia});
    // Maps criterion 101 to a source column and a target: the value of CD_CRITERI is to land in
    // Valor2. Criteria 102 and 103 get no mapping.
    t.exec(QStringLiteral("INSERT INTO M00INC (Id, FINCCODIGO, FINCCAMDBF, FINCCAMMDB) VALUES (1, '101', 'CD_CRITERI', "
                          "'Valor2')"));
    ASSERT_EQ(CopiaSolicitud(datos, prompter, kCifCopia, 1, true, QDate(2013, 6, 1)), 2);
    EXPECT_EQ(q(QStringLiteral("SELECT FDLCCODDOC FROM D00DLC WHERE FDLCCODSOL=2")), QStringList{"i:5"});
    EXPECT_EQ(q(QStringLiteral("SELECT FALETIPO FROM D00ALE WHERE FALECODSOL=2")), QStringList{"i:98"});
    EXPECT_EQ(q(QStringLiteral("SELECT count(*) FROM D00GAN WHERE FGANCODSOL=2")), QStringList{"i:0"});
    EXPECT_EQ(q(QStringLiteral("SELECT FDECSOLAMB, FDE1MODIFI FROM D00DEC, D00DE1 WHERE FDECCODSOL=2 AND "
                               "FDE1CODSOL=2")),
              QStringList{"i:0|i:1"});
    // The copied parcel shows the criterion of its own incidence, 205, in place of the OLD that
    // the source holds.
    EXPECT_EQ(q(QStringLiteral("SELECT FPAGCRITERI FROM D00PAG WHERE FPAGCODSOL=2")), QStringList{"t:205"});
    // The three general incidences become rows 1 to 3 under application 2, and the parcel one
    // gives none. Through the mapping, 101 fills FAINVALOR2; the unmapped ones leave both values
    // empty.
    EXPECT_EQ(q(QStringLiteral("SELECT FAINNUMERO, FAINNUMDIA, FAININCIDE, FAINVALOR1, FAINVALOR2, FAINNUMVAL FROM "
                               "D00AIN ORDER BY FAINNUMDIA")),
              (QStringList{"i:2|i:1|i:101|t:|t:101|i:4", "i:2|i:2|i:102|t:|t:|i:4", "i:2|i:3|i:103|t:|t:|i:4"}));
}

TEST_F(CopiaBorrado, AFailedCopyLeavesNothingOfIt)
{
    crea(kCifCopia, 1, {"FDECNINGUN"});
    // This row has to go in before the trigger exists, since the trigger aborts every insert into
    // D00R38. It gives the copy something to fail on.
    t.exec(QStringLiteral("INSERT INTO D00R38 (Id, FR38CIFNIF, FR38CODSOL) VALUES (70, ?, 1)"), {kCifCopia});
    t.exec(QStringLiteral("CREATE TRIGGER falla_r38 BEFORE INSERT ON D00R38 BEGIN SELECT RAISE(ABORT, 'x'); END"));
    const QStringList antes = DbSnapshot::everything(t.db());
    // Failure is reported as 0, which is no application number, along with a message to the user.
    EXPECT_EQ(CopiaSolicitud(datos, prompter, kCifCopia, 1, false), 0);
    ASSERT_FALSE(prompter.log.isEmpty());
    EXPECT_EQ(prompter.log.last().text, QStringLiteral("No se ha podido realizar la copia de la solicitud"));
    EXPECT_EQ(DbSnapshot::everything(t.db()), antes);
    // Only the fixed table list is copied.
    EXPECT_TRUE(CopiaTablaSolicitud(datos, QStringLiteral("SOL"), kCifCopia, 1, 2));
}

TEST_F(CopiaBorrado, ABlankAllegationGetsItsIncidenceRowsWithItsFirstSave)
{
    t.exec(QStringLiteral("INSERT INTO D00INC (FINCNUMVAL, fIncNumDia, fIncCifNif, CD_CRITERI, FINCPRIVAL, "
                          "FINCULTVAL) VALUES (2, 1, ?, '101', 2, 2)"),
           {kCifCopia});
    CabeceraSolicitud c;
    c.cifNif = kCifCopia;
    c.solicitud = 1;
    c.nueva = true;
    c.modificacion = true;
    // With no mark set the save is refused, and the incidence rows must not be written ahead of
    // it.
    EXPECT_FALSE(GuardarSolicitud(datos, prompter, c, QDate(2013, 2, 1)));
    EXPECT_EQ(q(QStringLiteral("SELECT count(*) FROM D00AIN")), QStringList{"i:0"});
    c.marcas.insert(QStringLiteral("FDECNINGUN"), true);
    // The same header with one mark is accepted, and the incidence from validation 2 arrives as
    // row 1 of application 1.
    ASSERT_TRUE(GuardarSolicitud(datos, prompter, c, QDate(2013, 2, 1)));
    EXPECT_EQ(q(QStringLiteral("SELECT FAINNUMERO, FAINNUMDIA, FAININCIDE FROM D00AIN")), QStringList{"i:1|i:1|i:101"});
}

TEST_F(CopiaBorrado, ListsOfEntitledApplicants)
{
    // Each applicant is put in one list only, so the crossed checks below prove that each function
    // reads its own table.
    t.exec(QStringLiteral("INSERT INTO M00SRA (CifNif) VALUES (?)"), {kCifCopia});
    t.exec(QStringLiteral("INSERT INTO M00ADM (fAdmCifNif) VALUES (?)"), {kOtroCopia});
    Error e;
    EXPECT_TRUE(EnListaRemolacha(datos, kCifCopia, e));
    EXPECT_FALSE(EnListaRemolacha(datos, kOtroCopia, e));
    EXPECT_TRUE(AdmitidoPagoUnico(datos, kOtroCopia, e));
    EXPECT_FALSE(AdmitidoPagoUnico(datos, kCifCopia, e));
    EXPECT_FALSE(e);
}

}  // namespace
