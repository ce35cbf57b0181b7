/*
 * Tests of the import of an applicant's .rec file into the declaration tables. A test builds
 * fixed-width records, puts a header with matching check values before them, writes the file and
 * hands its path to ImportaDelimitador. It then compares the stored rows, the stamps in D00DEC and
 * the last message of the scripted prompter with the expected ones. The first fixture replaces the
 * reference rows with a few of its own and supplies a SIGPAC database of one row; the last one
 * keeps the template's rows and passes no SIGPAC data. Both SetUp methods create the application
 * that the import fills.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "applications/importa_delimitador.h"
#include "applications/solicitud.h"
#include "shell/ado_fixture.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/db_snapshot.h"
#include "support/fichero_rec.h"

using namespace Solicitudes;
using FixedRecord::Values;

namespace {

// The applicant also names the .rec file and takes part in its check values, so the header, the
// path and the import call have to agree on this value.
const QString kCifRec = QStringLiteral("12345678Z");

// Runs imports against known products and one known enclosure, so that the expected areas,
// varieties and refusals can be worked out by hand from the records of each test.
class ImportaRec : public ::testing::Test, public AdoFixture {
protected:
    // Owned here for the whole test; the import only receives the bare pointer. It has no
    // connection until the end of SetUp gives it one.
    std::unique_ptr<cClaseDatosDAO> sigpac = std::make_unique<cClaseDatosDAO>();

    void SetUp() override
    {
        // Emptying both tables makes the products below the complete reference list. The test of
        // refused files depends on that: product 777 is unknown because nothing here inserts it.
        for (const char* tabla : {"M00PRD", "M00VAR"}) t.exec(QStringLiteral("DELETE FROM ") + QLatin1String(tabla));
        // Products with the summary rows of their aid letters; 104 has none.
        const QList<std::tuple<const char*, const char*, const char*, QStringList>> productos = {
            {"001", "1", "3", {"..."}},
            {"003", "1", nullptr, {"000"}},
            {"104", nullptr, nullptr, {"..."}},
            {"400", "9", nullptr, {"800", "001"}},
        };
        // The ids run on across the products instead of restarting at each: 001, 003 and 104 take
        // 1, 2 and 3, and the two varieties of 400 take 4 and 5.
        int id = 0;
        for (const auto& [codigo, a, b, variedades] : productos) {
            // A null pointer in the list becomes an invalid QVariant, so a missing aid letter is
            // bound as null and not as an empty text. Product 003, for instance, gets letter 1 and
            // no second one.
            t.exec(QStringLiteral(
                       "INSERT INTO M00PRD (FPRDCODIGO, FPRDIMPRES, FPRDAAYUDA, FPRDAAYUDB) VALUES (?, 1, ?, ?)"),
                   {QLatin1String(codigo), a ? QVariant(QLatin1String(a)) : QVariant(),
                    b ? QVariant(QLatin1String(b)) : QVariant()});
            for (const QString& v : variedades)
                t.exec(QStringLiteral("INSERT INTO M00VAR (Id, FVARCODPRD, FVARCODIGO) VALUES (?, ?, ?)"),
                       {++id, QLatin1String(codigo), v});
        }
        // Both calls give an error that tests false on success, hence ASSERT_FALSE. The buffers
        // are prepared first and the application, number 1, is inserted from them; every import
        // below writes into that application.
        ASSERT_FALSE(Funciones::InicializaDatosSolicitud(datos, kCifRec, 1));
        ASSERT_FALSE(InsertaSolicitudNueva(datos, QDate(2013, 2, 1)));

        // The file is built with one connection and read through another: the first creates the
        // table and is closed, then the file is opened again the way the DAO opens it.
        const QString ruta = QDir(t.folder()).filePath(QStringLiteral("SIGPAC13.MDB"));
        SqliteDatabase s;
        ASSERT_FALSE(s.open(ruta, SqliteDatabase::Mode::Create));
        // The only enclosure SIGPAC knows is number 1 of this parcel. The records that give no
        // RECINTO of their own fall on it, and its 1000.4 is read as 10 ha, the limit the overlap
        // tests work with.
        ASSERT_FALSE(s.execScript(QStringLiteral(
            "CREATE TABLE SigPac2013 (FSIGCODMUN TEXT, FSIGPOLIGO INTEGER, FSIGPARCE INTEGER, FSIGRECINT INTEGER, "
            "FSIGSUPTOT REAL);"
            "INSERT INTO SigPac2013 VALUES ('03005', 1, 20, 1, 1000.4);")));
        s.close();
        SqliteDatabase db;
        ASSERT_FALSE(cClaseDatosDAO::openFile(ruta, true, db));
        // The connection is moved into the DAO, so the local variable must not be used after this.
        sigpac->Conexion(std::move(db));
    }

    // Writes the records behind a header whose check values fit them, so a test that changes a
    // record must do so before this call. The folder and the applicant are the same each time:
    // import one file before writing the next.
    QString fichero(const QStringList& registros, bool soloForestacion = false)
    {
        return FicheroRec::escribe(t.folder(), kCifRec, FicheroRec::conCabecera(kCifRec, registros, soloForestacion));
    }
    // Passes no progress window; TheBarShowsTheLinesImported calls the import directly to give it
    // one.
    bool importa(const QString& ruta)
    {
        return ImportaDelimitador(datos, prompter, nullptr, sigpac.get(), ruta, t.folder(), kCifRec, 1);
    }
    // Each row comes back as one text, its columns joined by a bar and marked with their type: i
    // for integer, r for real, t for text. A value stored with the wrong type therefore fails the
    // comparison too, as r:1 is not i:1.
    QStringList q(const QString& sql) { return DbSnapshot::rows(t.db(), sql); }
    // Everything an import may touch.
    QStringList declaracion()
    {
        // Rows are ordered by Id so that two snapshots can be compared as plain lists. D00DEC is
        // among the tables, so a changed stamp or flag counts as a change just as a parcel does.
        QStringList l;
        for (const char* tabla : {"D00PAG", "D00PAC", "D00PCA", "D00DCE", "D00TAF", "D00P17", "D00DEC"})
            l << q(QStringLiteral("SELECT * FROM ") + QLatin1String(tabla) + QStringLiteral(" ORDER BY Id"));
        return l;
    }
    // The empty case is handled apart because last() may not be called on an empty list; a test
    // that expected a message then fails with an empty text.
    QString ultimoMensaje() const { return prompter.log.isEmpty() ? QString() : prompter.log.last().text; }
};

TEST_F(ImportaRec, ConsecutiveLinesMakeOneParcelWithItsAreaLinesAndSharecropping)
{
    // The first three lines belong to parcel 1-1 and differ in enclosure, area and marks; the
    // fourth is parcel 1-2 with area 0, which leaves no row in D00PAG or D00PAC. The marks of the
    // parcel are gathered from its lines: CUAASR comes from the first and APARCE from the second.
    const QString ruta = fichero({
        FicheroRec::rec(1, 1, QStringLiteral("001"), QStringLiteral("..."), 125,
                        {{QStringLiteral("LINEAS"), QStringLiteral("SSSSNNNNNNNNNNNN")},
                         {QStringLiteral("CUAASR"), QStringLiteral("S")},
                         {QStringLiteral("ANCHURA"), 250},
                         {QStringLiteral("SUPRECINTO"), 999},
                         {QStringLiteral("SUPSOL"), 12345}}),
        FicheroRec::rec(1, 1, QStringLiteral("001"), QStringLiteral("..."), 50,
                        {{QStringLiteral("APARCE"), QStringLiteral("S")},
                         {QStringLiteral("RECINTO"), 2},
                         {QStringLiteral("SUPRECINTO"), 777},
                         {QStringLiteral("ANCHURA"), 400}}),
        FicheroRec::rec(1, 1, QStringLiteral("001"), QStringLiteral("..."), 200, {{QStringLiteral("RECINTO"), 2}}),
        FicheroRec::rec(1, 2, QStringLiteral("001"), QStringLiteral("..."), 0),
    });
    ASSERT_TRUE(importa(ruta)) << ultimoMensaje().toStdString();
    EXPECT_EQ(ultimoMensaje(), QStringLiteral("Se han importado las parcelas satisfactoriamente."));
    // Areas in the file are hundredths of a hectare, so the parcel has 125 + 50 + 200 = 375,
    // stored as 3.75. The four leading S of LINEAS become the letters ABHG.
    EXPECT_EQ(
        q(QStringLiteral("SELECT FPAGNUMIMP, FPAGNUMPA, FPAGNUMORD, FPAGSUPPA, FPAGAPARCE, FPAGLINAYU, FPAGCUAASR, "
                         "FPAGSECREG, FPAGANCHUR FROM D00PAG")),
        QStringList{QStringLiteral("i:1|i:1|i:1|r:3.75|i:1|t:ABHG|t:1-3-6|t:S|i:1")});
    EXPECT_EQ(
        q(QStringLiteral("SELECT FPACNUMPAC, FPACRECINT, FPACSUPSEM, FPACSUPSOL FROM D00PAC ORDER BY FPACNUMPAC")),
        (QStringList{QStringLiteral("i:1|i:1|r:1.25|r:1.23"), QStringLiteral("i:2|i:2|r:0.5|r:0"),
                     QStringLiteral("i:3|i:2|r:2|r:0")}));
    // Enclosure 1 takes SIGPAC's area; enclosure 2, missing there, the file's (the later line's).
    EXPECT_EQ(q(QStringLiteral("SELECT FPCARECINT, FPCASUPCAT, FPCANUMORD FROM D00PCA ORDER BY FPCARECINT")),
              (QStringList{QStringLiteral("i:1|r:10|i:1"), QStringLiteral("i:2|r:0|i:2")}));
    // The import leaves a positive check value in FDECDCDG as its stamp. FDECFORPUR stays 0
    // because this file is not one of afforestation only.
    const QStringList sellos = q(QStringLiteral("SELECT FDECDCDG > 0, FDECFORPUR FROM D00DEC"));
    EXPECT_EQ(sellos, QStringList{QStringLiteral("i:1|i:0")});
}

TEST_F(ImportaRec, VarietiesFollowTheirProduct)
{
    // The variety is settled by product before anything is stored. Zeros or blanks become 800 for
    // product 400 and "..." for 104, while 003 keeps 000. A variety can also fall back to "..."
    // for certain pairs, as 123 with 120 does, though 123 with 121 is left alone.
    const QList<std::tuple<const char*, const char*, const char*>> casos = {
        {"400", "000", "800"}, {"400", "   ", "800"}, {"400", "001", "001"},
        {"003", "000", "000"}, {"104", "000", "..."}, {"104", "   ", "..."},
        {"036", "036", "..."}, {"123", "120", "..."}, {"123", "121", "121"},
    };
    for (const auto& [producto, variedad, guardada] : casos)
        EXPECT_EQ(VariedadDelimitador(QLatin1String(producto), QLatin1String(variedad)), QLatin1String(guardada))
            << producto << "/" << variedad;

    // The same rule seen through a whole import: three products that all carry 000 in the file end
    // up with three different varieties.
    ASSERT_TRUE(importa(fichero({FicheroRec::rec(1, 1, QStringLiteral("400"), QStringLiteral("000"), 100),
                                 FicheroRec::rec(1, 2, QStringLiteral("003"), QStringLiteral("000"), 100),
                                 FicheroRec::rec(1, 3, QStringLiteral("104"), QStringLiteral("000"), 100)})));
    EXPECT_EQ(q(QStringLiteral("SELECT FPAGCODVAR FROM D00PAG ORDER BY FPAGNUMPA")),
              (QStringList{QStringLiteral("t:800"), QStringLiteral("t:000"), QStringLiteral("t:...")}));
}

TEST_F(ImportaRec, SubrogationNifsAreRightAlignedAndMarkTheApplication)
{
    // The PSF record names parcel 4-7, which no REC line of this file declares; it is stored all
    // the same. The PSF and P17 records follow the REC line they are imported with.
    ASSERT_TRUE(importa(fichero({
        FicheroRec::rec(1, 1, QStringLiteral("001"), QStringLiteral("..."), 100,
                        {{QStringLiteral("SUPSUB"), 50}, {QStringLiteral("NIFSUB"), QStringLiteral("  1234567Z")}}),
        FicheroRec::linea(RegistroPSF(), {{QStringLiteral("FTAFNUMIMP"), 4},
                                          {QStringLiteral("FTAFNUMPA"), 7},
                                          {QStringLiteral("FTAFSUPSFO"), 150},
                                          {QStringLiteral("FTAFNIFSFO"), QStringLiteral("X1234")},
                                          {QStringLiteral("FTAFEXPSFO"), QStringLiteral("EXP1")}}),
        FicheroRec::linea(RegistroP17(), {{QStringLiteral("FP17ANO"), 2013},
                                          {QStringLiteral("FP17SUP"), 1234},
                                          {QStringLiteral("FP17PRD"), QStringLiteral("001")}}),
    })));
    // The NIF is stored in nine places, padded on the left. The file's field has two leading
    // blanks before eight characters, and one of them goes; X1234 below has five characters and
    // gets four blanks.
    EXPECT_EQ(q(QStringLiteral("SELECT FPACNIFSUB, FPACSUPSUB FROM D00PAC")),
              QStringList{QStringLiteral("t: 1234567Z|r:0.5")});
    EXPECT_EQ(q(QStringLiteral("SELECT FTAFNUMIMP, FTAFNUMPA, FTAFNIFSFO, FTAFSUPSFO, FTAFEXPSFO FROM D00TAF")),
              QStringList{QStringLiteral("i:4|i:7|t:    X1234|r:1.5|t:EXP1")});
    // The plan's area uses hundredths as well: 1234 is stored as 12.34.
    EXPECT_EQ(q(QStringLiteral("SELECT FP17ANO, FP17SUP, FP17PRD FROM D00P17")),
              QStringList{QStringLiteral("i:2013|r:12.34|t:001")});
    EXPECT_EQ(q(QStringLiteral("SELECT FDECSUBROG FROM D00DEC")), QStringList{QStringLiteral("i:1")});
}

TEST_F(ImportaRec, SubMeasuresSetTheApplicationFlags)
{
    // Each case gives the two AMB fields and the flags they must raise. PV raises three flags, 14
    // two of those three, and S9 in the second field raises the common FDECSOLAMB with a flag of
    // its own.
    const QList<std::tuple<const char*, const char*, QStringList>> casos = {
        {"PV", "", {"FDECSOLAMB", "FDECSOLS14", "FDECSOLP14"}},
        {"14", "", {"FDECSOLAMB", "FDECSOLS14"}},
        {"", "S9", {"FDECSOLAMB", "FDECSOLS9A"}},
    };
    // Every flag is looked at in every case, so one that is raised without need is found as well
    // as one that is missing.
    const QStringList todos{"FDECSOLAMB", "FDECSOLS14", "FDECSOLP14", "FDECSOLS9A",
                            "FDECSOLIC",  "FDECSOLIC2", "FDECSUBROG"};
    for (const auto& [amb1, amb2, puestos] : casos) {
        // The parcels, the stamp and the flags go back to nothing before each case, so a flag
        // found at 1 afterwards was raised by the import of that case. Without this, the
        // FDECSOLP14 raised by PV could still be there when 14 is checked.
        t.exec(QStringLiteral("DELETE FROM D00PAG"));
        t.exec(QStringLiteral("DELETE FROM D00PAC"));
        t.exec(QStringLiteral("UPDATE D00DEC SET FDECDCDG = 0, FDECSOLAMB = 0, FDECSOLS14 = 0, FDECSOLP14 = 0, "
                              "FDECSOLS9A = 0, FDECSOLIC = 0, FDECSOLIC2 = 0, FDECSUBROG = 0"));
        prompter.answers = {Answer::Ok};
        ASSERT_TRUE(importa(fichero({FicheroRec::rec(1, 1, QStringLiteral("001"), QStringLiteral("..."), 100,
                                                     {{QStringLiteral("AMB1"), QLatin1String(amb1)},
                                                      {QStringLiteral("AMB2"), QLatin1String(amb2)},
                                                      {QStringLiteral("ZMZD"), QStringLiteral("ZD")}})})))
            << ultimoMensaje().toStdString()
            << (prompter.errors.isEmpty() ? "" : prompter.errors.last().description.toStdString());
        for (const QString& flag : todos) {
            // FDECSOLIC2 is expected in all the cases because each record carries zone ZD,
            // whatever its AMB fields say. FDECSOLIC, which zone ZM raises, must stay at 0.
            const bool esperado = puestos.contains(flag) || flag == QLatin1String("FDECSOLIC2");
            EXPECT_EQ(t.scalar(QStringLiteral("SELECT coalesce(") + flag + QStringLiteral(", 0) FROM D00DEC")).toInt(),
                      esperado ? 1 : 0)
                << amb1 << amb2 << " " << flag.toStdString();
        }
    }
}

TEST_F(ImportaRec, AFileRefusedLeavesTheDeclarationAsItWas)
{
    // A declaration already there, which the user agrees to replace each time.
    ASSERT_TRUE(importa(fichero({FicheroRec::rec(1, 1, QStringLiteral("001"), QStringLiteral("..."), 100)})));
    // With the stamp cleared, the import is not stopped for having been done before and gets as
    // far as the checks under test. The snapshot is taken after this, so that it holds the cleared
    // stamp.
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECDCDG = 0"));
    const QStringList antes = declaracion();

    const QString bueno = FicheroRec::rec(1, 1, QStringLiteral("001"), QStringLiteral("..."), 300);
    // Element 0 is the header and the records start at 1. The record is altered after the header
    // was computed, so the check value written there no longer fits.
    QStringList cambiado = FicheroRec::conCabecera(kCifRec, {bueno});
    cambiado[1].replace(57, 1, QLatin1Char('9'));
    const QString corta = bueno.left(100);
    // The file has no afforestation record, so the value calculated for it is 0 and a 1 in the
    // header cannot match. Position 39 lies beyond the first 24 characters of the header, the part
    // that counts for the other check value, so that one still agrees.
    QStringList forestalCambiado = FicheroRec::conCabecera(kCifRec, {bueno});
    forestalCambiado[0].replace(39, 1, QLatin1Char('1'));
    const QList<std::tuple<const char*, QStringList, QString>> casos = {
        {"check value", cambiado,
         QStringLiteral("El digito de control inscrito en la remesa no coincide con el calculado. No podrá importar la "
                        "remesa.")},
        {"afforestation check value", forestalCambiado,
         QStringLiteral("El digito de control de forestación inscrito en la remesa no coincide con el calculado. No "
                        "podrá importar la remesa.")},
        {"unknown product",
         FicheroRec::conCabecera(kCifRec,
                                 {bueno, FicheroRec::rec(1, 2, QStringLiteral("777"), QStringLiteral("..."), 5)}),
         QStringLiteral("Formato de archivo incorrecto\r\nLínea 3: registro REC, el producto 777 no existe.")},
        {"short line", FicheroRec::conCabecera(kCifRec, {bueno, corta}),
         QStringLiteral("Formato de archivo incorrecto\r\nLínea 3: registro REC, ")},
        {"split parcel",
         FicheroRec::conCabecera(
             kCifRec, {bueno, FicheroRec::rec(1, 2, QStringLiteral("001"), QStringLiteral("..."), 5), bueno}),
         QStringLiteral("Formato de archivo incorrecto\r\nLínea 4: registro REC, las líneas de la parcela 1-1 no van "
                        "seguidas.")},
    };
    for (const auto& [caso, lineas, mensaje] : casos) {
        prompter.log.clear();
        prompter.answers = {Answer::Ok};
        EXPECT_FALSE(importa(FicheroRec::escribe(t.folder(), kCifRec, lineas))) << caso;
        // Only the start is compared, because the text for the short line goes on with details
        // that the case does not fix.
        EXPECT_TRUE(ultimoMensaje().startsWith(mensaje)) << caso << ": " << ultimoMensaje().toStdString();
        EXPECT_EQ(declaracion(), antes) << caso;
    }
}

TEST_F(ImportaRec, AnAfforestationFileOverlappingTheDeclarationIsRefused)
{
    // 10 ha in SIGPAC, 9 declared; the file adds 2 on the same enclosure.
    ASSERT_TRUE(importa(fichero({FicheroRec::rec(1, 1, QStringLiteral("001"), QStringLiteral("..."), 900)})));
    const QStringList antes = declaracion();
    prompter.log.clear();
    // The stamp of the first import is still there, so the user is asked, and Cancel ends the
    // import with the message below before the overlap is looked at.
    prompter.answers = {Answer::Cancel};
    EXPECT_FALSE(importa(fichero({FicheroRec::rec(4, 1, QStringLiteral("400"), QStringLiteral("001"), 200)}, true)));
    EXPECT_EQ(ultimoMensaje(), QStringLiteral("Ya se han importado datos del delimitador gráfico para esta solicitud. "
                                              "No podrá importalos de nuevo."));
    // Without the stamp the import goes on to the overlap check, where 9 + 2 = 11 ha exceed the 10
    // of the enclosure. A new snapshot is needed because the cleared stamp is itself a change in
    // D00DEC.
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECDCDG = 0"));
    const QStringList sinSello = declaracion();
    EXPECT_FALSE(importa(fichero({FicheroRec::rec(4, 1, QStringLiteral("400"), QStringLiteral("001"), 200)}, true)));
    EXPECT_EQ(ultimoMensaje(), QStringLiteral("Se ha encontrado solapamiento con las parcelas declaradas, no podrá "
                                              "realizar la importación del delimitador."));
    EXPECT_EQ(declaracion(), sinSello);
    // 1 ha fits; flag X set means no overlap check for the line.
    ASSERT_TRUE(importa(fichero({FicheroRec::rec(4, 1, QStringLiteral("400"), QStringLiteral("001"), 100)}, true)));
    // The afforestation parcel joins the one already declared instead of replacing it, since 9 + 1
    // = 10 ha just fit.
    EXPECT_EQ(q(QStringLiteral("SELECT FPAGNUMIMP, FPAGCODPRD FROM D00PAG ORDER BY FPAGNUMIMP")),
              (QStringList{QStringLiteral("i:1|t:001"), QStringLiteral("i:4|t:400")}));
    // An afforestation import has its own stamp, FDECDCDGF, and sets FDECFORPUR, which stays 0
    // after an ordinary import.
    EXPECT_EQ(q(QStringLiteral("SELECT FDECDCDGF > 0, FDECFORPUR FROM D00DEC")),
              QStringList{QStringLiteral("i:1|i:1")});
}

TEST_F(ImportaRec, ReplacingTheAfforestationKeepsTheOtherParcels)
{
    ASSERT_TRUE(importa(fichero({FicheroRec::rec(1, 1, QStringLiteral("001"), QStringLiteral("..."), 100)})));
    // Clears the ordinary stamp, so that the afforestation file is imported without a question.
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECDCDG = 0"));
    ASSERT_TRUE(
        importa(fichero({FicheroRec::rec(4, 1, QStringLiteral("400"), QStringLiteral("001"), 100),
                         FicheroRec::linea(RegistroPCE(), {{QStringLiteral("FDCENUMIMP"), 4},
                                                           {QStringLiteral("FDCENUMPA"), 1},
                                                           {QStringLiteral("FDCEREPMAR"), 1},
                                                           {QStringLiteral("FDCEOTROS"), QStringLiteral("Poda")}})},
                        true)));
    // FDCEAPORCA is not given in the record and is stored as 0.
    EXPECT_EQ(q(QStringLiteral("SELECT FDCENUMIMP, FDCEREPMAR, FDCEAPORCA, FDCEOTROS FROM D00DCE")),
              QStringList{QStringLiteral("i:4|i:1|i:0|t:Poda")});
    // The stamp is there now: the user agrees to replace the afforestation parcels.
    prompter.answers = {Answer::Ok};
    // Enclosure 5 is not in SIGPAC. The file brings another parcel, 4-2, and no PCE record, so
    // both the old parcel 4-1 and its row in D00DCE have to go, while parcel 1-1 stays.
    ASSERT_TRUE(importa(fichero(
        {FicheroRec::rec(4, 2, QStringLiteral("400"), QStringLiteral("001"), 100, {{QStringLiteral("RECINTO"), 5}})},
        true)));
    EXPECT_EQ(q(QStringLiteral("SELECT FPACNUMIMP, FPACNUMPA FROM D00PAC ORDER BY FPACNUMIMP")),
              (QStringList{QStringLiteral("i:1|i:1"), QStringLiteral("i:4|i:2")}));
    EXPECT_EQ(q(QStringLiteral("SELECT count(*) FROM D00DCE")), QStringList{QStringLiteral("i:0")});
}

// Importing the same afforestation file again replaces what the first import wrote: one file taken over per parcel
// and one plan line per year, not two.
TEST_F(ImportaRec, ASecondAfforestationImportReplacesTheFilesTakenOverAndThePlan)
{
    // One parcel with its file taken over, and a plan of two years. The same list is written and
    // imported twice, so any row that is added instead of replaced shows up as a count of 2.
    const QStringList registros = {
        FicheroRec::rec(4, 1, QStringLiteral("400"), QStringLiteral("001"), 100),
        FicheroRec::linea(RegistroPSF(), {{QStringLiteral("FTAFNUMIMP"), 4},
                                          {QStringLiteral("FTAFNUMPA"), 1},
                                          {QStringLiteral("FTAFSUPSFO"), 100},
                                          {QStringLiteral("FTAFNIFSFO"), QStringLiteral("11111111H")},
                                          {QStringLiteral("FTAFEXPSFO"), QStringLiteral("EXP1")}}),
        FicheroRec::linea(RegistroP17(), {{QStringLiteral("FP17ANO"), 2013},
                                          {QStringLiteral("FP17SUP"), 100},
                                          {QStringLiteral("FP17PRD"), QStringLiteral("400")}}),
        FicheroRec::linea(RegistroP17(), {{QStringLiteral("FP17ANO"), 2014},
                                          {QStringLiteral("FP17SUP"), 100},
                                          {QStringLiteral("FP17PRD"), QStringLiteral("400")}}),
    };
    ASSERT_TRUE(importa(fichero(registros, true)));
    // The first import left its stamp; this answer agrees to the replacement.
    prompter.answers = {Answer::Ok};
    ASSERT_TRUE(importa(fichero(registros, true)));
    EXPECT_EQ(q(QStringLiteral("SELECT FTAFNUMIMP, FTAFNUMPA, count(*) FROM D00TAF GROUP BY 1, 2")),
              QStringList{QStringLiteral("i:4|i:1|i:1")});
    EXPECT_EQ(q(QStringLiteral("SELECT FP17ANO, count(*) FROM D00P17 GROUP BY 1 ORDER BY 1")),
              (QStringList{QStringLiteral("i:2013|i:1"), QStringLiteral("i:2014|i:1")}));
}

TEST_F(ImportaRec, CheckValuesCoverWhatTheyShould)
{
    const QString rec1 = FicheroRec::rec(1, 1, QStringLiteral("001"), QStringLiteral("..."), 100);
    const QString rec4 = FicheroRec::rec(4, 1, QStringLiteral("400"), QStringLiteral("001"), 100);
    // Three lists whose value is 0: a header alone, a first line that does not begin with CAB
    // although an afforestation record follows, and a header followed by a record of import number
    // 1, which is not afforestation.
    EXPECT_EQ(DigitoControlDG(kCifRec, {QStringLiteral("CAB")}), 0);
    EXPECT_EQ(DigitoControlDGForestacion(kCifRec, {QStringLiteral("CA"), rec4}), 0);
    EXPECT_EQ(DigitoControlDGForestacion(kCifRec, {QStringLiteral("CAB 1"), rec1}), 0);
    // The header has 3 + 21 = 24 characters before the final 111. The second list changes the
    // letter case inside those 24 and the digits after them, and neither change may alter the
    // value.
    const QStringList a{QStringLiteral("CAB") + QString(21, QLatin1Char('x')) + QStringLiteral("111"), rec1, rec4};
    QStringList b = a;
    b[0] = QStringLiteral("CAB") + QString(21, QLatin1Char('X')) + QStringLiteral("999");  // past 24, upper-cased
    EXPECT_EQ(DigitoControlDG(kCifRec, a), DigitoControlDG(kCifRec, b));
    // The applicant enters the calculation, so a file does not pass under another applicant's
    // number.
    EXPECT_NE(DigitoControlDG(kCifRec, a), DigitoControlDG(QStringLiteral("00000000T"), a));
    // Leaving out the record of import number 1 does not change the afforestation value. The check
    // that it is above 0 shows that the two sides are not equal merely for both being 0.
    EXPECT_EQ(DigitoControlDGForestacion(kCifRec, a), DigitoControlDGForestacion(kCifRec, {b[0], rec4}));
    EXPECT_GT(DigitoControlDGForestacion(kCifRec, a), 0);
}

TEST_F(ImportaRec, BlankLinesMayOnlyFollowTheLastRecord)
{
    const QString uno = FicheroRec::rec(1, 1, QStringLiteral("001"), QStringLiteral("..."), 100);
    const QString dos = FicheroRec::rec(1, 2, QStringLiteral("001"), QStringLiteral("..."), 100);
    // Nothing has been imported yet, so this is the application as SetUp left it.
    const QStringList antes = declaracion();
    // Records after blank lines: the file, whose check values count them, is refused at the first blank line.
    for (const QStringList& registros : {QStringList{uno, QString(), QStringLiteral("   "), dos},
                                         QStringList{uno, QString(), QStringLiteral("XYZ")}}) {
        prompter.log.clear();
        EXPECT_FALSE(importa(fichero(registros)));
        EXPECT_EQ(ultimoMensaje(), QStringLiteral("Formato de archivo incorrecto\r\nLínea 3: la línea está vacía."));
        EXPECT_EQ(declaracion(), antes);
    }
    // Blank lines at the end are accepted, whether empty or made of spaces, and they add no
    // parcel.
    ASSERT_TRUE(importa(fichero({uno, dos, QString(), QStringLiteral("  ")}))) << ultimoMensaje().toStdString();
    EXPECT_EQ(q(QStringLiteral("SELECT FPAGNUMPA FROM D00PAG ORDER BY FPAGNUMPA")),
              (QStringList{QStringLiteral("i:1"), QStringLiteral("i:2")}));
}

TEST_F(ImportaRec, FlagXIsReadWhereTheFileHasIt)
{
    // 10 ha in SIGPAC, 9 declared; the file adds 2 on the same enclosure with flag X "N" behind a leading blank.
    ASSERT_TRUE(importa(fichero({FicheroRec::rec(1, 1, QStringLiteral("001"), QStringLiteral("..."), 900)})));
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECDCDG = 0"));
    const QStringList antes = declaracion();
    // Sixteen characters: a blank, fourteen N and an S. Flag X is the one at index 14, here an N.
    // If the leading blank were trimmed, everything would move one place, the S would be read
    // there and the overlap check would be skipped.
    const QString banderas = QStringLiteral(" ") + QString(14, QLatin1Char('N')) + QStringLiteral("S");
    ASSERT_EQ(banderas.mid(14, 1), QStringLiteral("N"));
    QString linea = FicheroRec::rec(4, 1, QStringLiteral("400"), QStringLiteral("001"), 200);
    // The flags take up columns 22 to 37 of the line, counted from 0. The replacement has the same
    // length, so the later fields keep their places, and the check values are computed afterwards
    // in fichero.
    linea.replace(22, 16, banderas);
    EXPECT_FALSE(importa(fichero({linea}, true)));
    // The overlap, 9 + 2 = 11 ha against 10, is found only if flag X was read as N.
    EXPECT_EQ(ultimoMensaje(), QStringLiteral("Se ha encontrado solapamiento con las parcelas declaradas, no podrá "
                                              "realizar la importación del delimitador."));
    EXPECT_EQ(declaracion(), antes);
}

TEST_F(ImportaRec, AMissingFileOrAClosedApplicationChangesNothing)
{
    EXPECT_FALSE(importa(QDir(t.folder()).filePath(QStringLiteral("no.rec"))));
    // The message is made from the applicant and the folder passed to the import, not from the
    // path that failed: it speaks of 12345678Z.rec although no.rec was asked for.
    EXPECT_EQ(ultimoMensaje(), QStringLiteral("No se encontró el fichero 12345678Z.rec en el directorio:\r") +
                                   t.folder() +
                                   QStringLiteral("\rque tiene configurado en Ficheros Maestros/Usuarios."));
    // State 2 is a closed application. The file itself is good, so the refusal can only come from
    // the state.
    t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC = 2"));
    EXPECT_FALSE(importa(fichero({FicheroRec::rec(1, 1, QStringLiteral("001"), QStringLiteral("..."), 100)})));
    EXPECT_EQ(ultimoMensaje(), QStringLiteral("La declaración está cerrada"));
    EXPECT_EQ(q(QStringLiteral("SELECT count(*) FROM D00PAG")), QStringList{QStringLiteral("i:0")});
}

}  // namespace

namespace {

TEST_F(ImportaRec, TheChosenFileMustBeTheApplicantsAndItsFolderIsKept)
{
    // Passed by reference and written only when the choice is accepted; the starting text shows
    // that a refusal leaves it alone.
    QString carpeta = QStringLiteral("sin cambiar");
    const QString otro = QDir(t.folder()).filePath(QStringLiteral("87654321X.rec"));
    EXPECT_FALSE(EligeDelimitador(datos, prompter, otro, kCifRec, QStringLiteral("0001"), carpeta));
    EXPECT_EQ(ultimoMensaje(), QStringLiteral("El Cif / Nif del fichero seleccionado es distinto del solicitante al "
                                              "que quiere importar la solicitud."));
    EXPECT_EQ(carpeta, QStringLiteral("sin cambiar"));
    const QString propio = QDir(t.folder()).filePath(kCifRec + QStringLiteral(".rec"));
    // The test writes neither of the two files, so the choice is decided by the name, which must
    // be the applicant's.
    const auto ruta = EligeDelimitador(datos, prompter, propio, kCifRec, QStringLiteral("0001"), carpeta);
    ASSERT_TRUE(ruta);
    EXPECT_EQ(*ruta, QDir::toNativeSeparators(propio));
    EXPECT_EQ(carpeta, QDir::toNativeSeparators(t.folder()));
    // The accepted folder is also saved in the row of user 0001, and RutaDelimitador builds the
    // same path again from it.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FUSUDIRIDG FROM M00USU WHERE FUSUCODIGO='0001'")).toString(), carpeta);
    EXPECT_EQ(RutaDelimitador(carpeta, kCifRec), QDir::toNativeSeparators(propio));
}

}  // namespace

namespace {

// The window's bar as the import drives it.
class BarraDelimitador : public ProgressWindow, public ProgressSink {
public:
    QStringList log;
    ProgressSink& Muestra(const QString&, const QString& etiqueta, bool) override
    {
        log << QStringLiteral("muestra ") + etiqueta;
        return *this;
    }
    void Oculta() override { log << QStringLiteral("oculta"); }
    void setRange(int minimo, int maximo) override { log << QStringLiteral("rango %1-%2").arg(minimo).arg(maximo); }
    // Values are not logged, which keeps the texts and the final hiding next to each other at the
    // end of the log.
    void setValue(int) override {}
    void setText(const QString& texto) override { log << texto; }
    bool cancelled() const override { return false; }
};

TEST_F(ImportaRec, TheBarShowsTheLinesImported)
{
    BarraDelimitador barra;
    const QString ruta = fichero({FicheroRec::rec(1, 1, QStringLiteral("001"), QStringLiteral("..."), 100),
                                  FicheroRec::rec(1, 2, QStringLiteral("001"), QStringLiteral("..."), 100),
                                  FicheroRec::rec(1, 3, QStringLiteral("001"), QStringLiteral("..."), 100)});
    ASSERT_TRUE(ImportaDelimitador(datos, prompter, &barra, sigpac.get(), ruta, t.folder(), kCifRec, 1));
    // The range counts the lines of the file with its header: three records and one header give
    // 0-4.
    EXPECT_EQ(barra.log.mid(0, 2), (QStringList{QStringLiteral("muestra Importando datos del delimitador gráfico"),
                                                QStringLiteral("rango 0-4")}));
    // The steps between are not compared; what counts is that the bar reaches 100% and is hidden
    // after that.
    EXPECT_EQ(barra.log.mid(barra.log.size() - 2),
              (QStringList{QStringLiteral("Importando recintos del delimitador gráfico ... 100%"),
                           QStringLiteral("oculta")}));
}

}  // namespace

namespace {

// The import over the template's own reference rows, without SIGPAC data.
class ImportaRecPlantilla : public ::testing::Test, public AdoFixture {
protected:
    void SetUp() override
    {
        // The reference tables are left as they come, so these tests depend on the products and
        // varieties of the template.
        ASSERT_FALSE(Funciones::InicializaDatosSolicitud(datos, kCifRec, 1));
        ASSERT_FALSE(InsertaSolicitudNueva(datos, QDate(2013, 2, 1)));
    }
    // Takes the records themselves and writes the file on the way. Both null pointers are allowed:
    // the first means no progress window, the second no SIGPAC data.
    bool importa(const QStringList& registros)
    {
        return ImportaDelimitador(datos, prompter, nullptr, nullptr,
                                  FicheroRec::escribe(t.folder(), kCifRec, FicheroRec::conCabecera(kCifRec, registros)),
                                  t.folder(), kCifRec, 1);
    }
    QStringList q(const QString& sql) { return DbSnapshot::rows(t.db(), sql); }
    QString ultimoMensaje() const { return prompter.log.isEmpty() ? QString() : prompter.log.last().text; }
};

TEST_F(ImportaRecPlantilla, ProductsThatKeepVarietyZeroFindIt)
{
    QStringList registros;
    const QStringList productos{"003", "080", "081", "083"};
    // The parcel number is the index plus one, so ordering by FPAGNUMPA gives the products back in
    // the order of the list.
    for (qsizetype i = 0; i < productos.size(); ++i)
        registros << FicheroRec::rec(1, int(i) + 1, productos[i], QStringLiteral("000"), 100);
    ASSERT_TRUE(importa(registros)) << ultimoMensaje().toStdString();
    EXPECT_EQ(q(QStringLiteral("SELECT FPAGCODPRD, FPAGCODVAR FROM D00PAG ORDER BY FPAGNUMPA")),
              (QStringList{QStringLiteral("t:003|t:000"), QStringLiteral("t:080|t:000"), QStringLiteral("t:081|t:000"),
                           QStringLiteral("t:083|t:000")}));
    // The parcels' variety has its reference row, which the declaration's grid joins.
    EXPECT_EQ(q(QStringLiteral("SELECT count(*) FROM D00PAG INNER JOIN M00VAR ON FVARCODPRD = FPAGCODPRD AND "
                               "FVARCODIGO = FPAGCODVAR")),
              QStringList{QStringLiteral("i:4")});
}

TEST_F(ImportaRecPlantilla, ALineThatLostItsTrailingBlanksIsImported)
{
    // No pruning digit and no afforestation data: the line ends with the line's tree counts, at column 209.
    QString linea = FicheroRec::rec(1, 1, QStringLiteral("081"), QStringLiteral("000"), 125);
    // Blanks the first column after the tree counts, so that the trimming below can run back to
    // them and leave columns 0 to 208.
    linea[209] = QLatin1Char(' ');
    while (linea.endsWith(QLatin1Char(' '))) linea.chop(1);
    ASSERT_EQ(linea.size(), 209);
    ASSERT_TRUE(importa({linea})) << ultimoMensaje().toStdString();
    // The fields past the end of the shortened line are read as blank: the pruning digit becomes 0
    // and the afforestation text is empty.
    EXPECT_EQ(q(QStringLiteral("SELECT FPAGSUPPA, FPAGPODA, FPAGFORNEX FROM D00PAG")),
              QStringList{QStringLiteral("r:1.25|i:0|t:")});
}

TEST_F(ImportaRecPlantilla, TheApplicationsMarksFollowTheFlagsAndItsChangeIsStamped)
{
    // A state other than 0 and an old date are set beforehand, since otherwise the change made by
    // the import could not be seen.
    t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC = 1, FDE2FECMOD = '2013-02-01'"));
    EXPECT_EQ(q(QStringLiteral("SELECT FDECSOLPAC, FDE1SUPERFI, FDE1GANADE FROM D00DEC, D00DE1")),
              QStringList{QStringLiteral("i:0|i:0|i:0")});
    // Zone ZM asks for the natural-handicap allowance, an aid of every kind of declaration.
    ASSERT_TRUE(importa({FicheroRec::rec(1, 1, QStringLiteral("081"), QStringLiteral("000"), 100,
                                         {{QStringLiteral("ZMZD"), QStringLiteral("ZM")}})}))
        << ultimoMensaje().toStdString();
    // The one flag raised by the zone brings three further marks with it, one in D00DEC and two in
    // D00DE1, all at 0 before.
    EXPECT_EQ(q(QStringLiteral("SELECT FDECSOLIC, FDECSOLPAC, FDE1SUPERFI, FDE1GANADE FROM D00DEC, D00DE1")),
              QStringList{QStringLiteral("i:1|i:1|i:1|i:1")});
    // An application that was ready to print, state 1, can still be imported into, but it goes
    // back to open, state 0, with the day of the import as its date of change.
    EXPECT_EQ(q(QStringLiteral("SELECT FDE2ESTPAC, FDE2FECMOD FROM D00DE2")),
              QStringList{QStringLiteral("i:0|t:") + QDate::currentDate().toString(Qt::ISODate)});
}

}  // namespace
