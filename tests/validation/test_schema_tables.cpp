/*
 * These tests check the validation tables and the error catalogue that a TestDb holds when it is
 * opened. The first group compares the tables with the field lists in kTables and inserts rows by
 * position, as those inserts break if a column is added or moved. The second group reads the
 * seeded M00ERR and M00SMA rows, comparing the catalogue with kStepRows for exact texts and with
 * kRaisedCodes for coverage. Each test opens its own TestDb, and they share only those constant
 * lists.
 */
#include <gtest/gtest.h>

#include "support/table_record.h"
#include "support/test_db.h"

namespace {
using C = TableRecord::Common;

// The tables of the area validation and aid amounts, field by field.
const TableRecord kTables[] = {
    {"D00ERR", C::Full,
     "FERRCIFNIF FERRCODSOL FERRCODERR FERRSUBCOD FERRNUMERO FERRNUMORD FERRTIPERR FERRCODPRV FERRCODMUN "
     "FERRPOLIGO FERRPARCE FERRRECINT FERRNUMIDE FERRNUMIMP FERRNUMPA FERRNOMBRE"},
    {"D00ASR", C::Full,
     "FASRCIFNIF FASRCODSOL fASRRPUSec fASRRPUReg fASRRPUTot fASRCasSec fASRCasReg fASRCasTot FASRFOMCAS FASRFOMTOT "
     "fASRForSec fASRForReg fASRForTot fASRAlgSec fASRAlgReg fASRAlgTot fASRAmbSec fASRAmbReg fASRAmbTot FASRAZUSEC "
     "FASRAZUReg FASRAZUTot FASRRMZSEC FASRRMZREG FASRRMZTOT FASRFRTSEC FASRFRTREG FASRFRTTOT FASRROTSEC FASRROTREG "
     "FASRROTTOT FASRCLESEC FASRCLEREG FASRCLETOT FASRCTASEC FASRCTAREG FASRCTATOT fASROtrSec fASROtrReg fASROtrTot "
     "FASRZMSEC FASRZMTOT FASRZDSEC FASRZDTOT FASRALG2SEC FASRALG2REG FASRALG2Tot fASRRetCop FASRPROSEC FASRPATSEC "
     "FASRSEMSEC FASRBARSEC FASRDESSEC FASRPROREG FASRARRREG FASRPATREG FASRSEMREG FASRDESREG FASRPROTOT FASRARRTOT "
     "FASRPATTOT FASRSEMTOT FASRDESTOT FASRRETTOT FASRTOMSEC FASRTOMREG FASRTOMTOT"},
    {"M00ERR", C::None, "Id FERRCODERR FERRSUBCOD FERRNOMBRE FERRNOMSUB Usuario Fecha_Modificacion"},
    {"T00REM", C::NoLock,
     "FREMCIFNIF FREMCODSOL fREMSecReg fREMCodPrv fREMCodMun fREMRegPro FREMSupPac FREMSCOPL FREMSRO FREMSRV "
     "FREMSupFor FREMCARGAIC FREMRENMED FREMSBARBE FREMSUPOLI FREMPRODUC"},
    {"T00REC", C::NoLock,
     "fRECCifNif fRECCodSol fRECCodPrv fRECCodCom FRECSupTot FRECSBARBE FRECSTeori FRECINDBAR FRECCTBARB"},
    {"T00RBA", C::NoLock, "FRBACIFNIF FRBACODSOL FRBACODIGO fRBAIRC fRBAIBS FRBASupTot FRBASBARBE FRBASTeori"},
    {"T00RMA", C::NoLock,
     "FRMACIFNIF FRMACODSOL FRMASecReg FRMACodPrv FRMACodMun FRMARegPro FRMASUPM21 FRMASUPM22 FRMASUPM23 "
     "FRMASUPSM3 FRMASUPSM4 FRMASUPSM5 FRMASUPSM7 FRMASUPSM9 FRMASUPS9A FRMASUPS12 FRMASUPS14 FRMASUPP14 "
     "FRMASUPS13 FRMASUPSR"},
    {"T00RIP", C::NoLock,
     "FRIPCIFNIF FRIPCODSOL fRIPSecReg fRIPCodPrd fRIPCodPrv fRIPCodMun fRIPTotal fRIPSupSem fRIPTipo"},
    {"T00REI", C::NoLock,
     "FREICIFNIF FREICODSOL fREISecReg fREICodPrd fREICodPrv fREICodMun fREITotal fREISupSem fREIEuros "
     "fREIImpTM fREIImpHa fREIRendim"},
    {"T00RER", C::NoLock, "FRERCIFNIF FRERCODSOL"},
    {"T00RDU", C::NoLock, "FRDUCIFNIF FRDUCODSOL FRDUNumOrd FRDUID FRDUIMPORT FRDUUSA FRDUPROPOR"},
    {"M00962", C::None, "COD_PROV COD_MUN COD_POLIG COD_PARC"},
    {"M00963", C::None, "ID COD_PROV COD_MUN COD_POLIG COD_PARC COD_REC SUP_SEM"},
    {"M00IAD", C::None, "CDN FIADPROV"},
    {"M00SMA", C::None, "FSMACOD FSMAMED FSMAPRD FSMASUPMIN"},
    {"M00AYU", C::None, "FAYUCODIGO FAYUUSOSIG"},
    {"M00CAD", C::None, "FCADCIFNIF"},
};
}  // namespace

// The lists leave out the common columns, which the C value of each record stands for. T00RDU, for
// instance, names seven fields under NoLock but takes ten values in a positional insert, while
// M00ERR under None names all seven of its own.
TEST(ValidationTables, HaveTheFieldsTheirFormsName)
{
    TestDb t;
    for (const TableRecord& record : kTables) expectTable(t, record);
}

TEST(ValidationTables, AreaSummaryIsOneRowPerApplication)
{
    TestDb t;
    // The index has to cover the pair, since one applicant may have several applications; it is
    // what stops a second summary row for the same one.
    EXPECT_TRUE(
        hasUniqueIndex(t, QStringLiteral("D00ASR"), {QStringLiteral("FASRCIFNIF"), QStringLiteral("FASRCODSOL")}));
}

TEST(ValidationTables, CatalogueTakesTheUpgradesPositionalRows)
{
    TestDb t;
    // No column list is given, so the seven values must match the columns of M00ERR in number and
    // order: Id, code, subcode, the two texts, user and modification date.
    t.exec(QStringLiteral("INSERT OR REPLACE INTO M00ERR VALUES ('9990','266','7','Parcelas.','Recintos.',Null,Null)"));
    // Same Id with other texts. OR REPLACE removes the earlier row only if a unique key collides,
    // so the count of 1 and the text "Otra." together prove that the Id is such a key.
    t.exec(QStringLiteral("INSERT OR REPLACE INTO M00ERR VALUES ('9990','266','7','Otra.','Texto.',Null,Null)"));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM M00ERR WHERE Id = 9990")).toInt(), 1);
    // The Id is part of the condition because the catalogue has a row of its own for 266/7, under
    // Id 2010.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FERRNOMBRE FROM M00ERR WHERE FERRCODERR = 266 AND FERRSUBCOD = 7 "
                                      "AND Id = 9990"))
                  .toString(),
              QStringLiteral("Otra."));
}

TEST(ValidationTables, EntitlementUseTakesTenQuotedValues)
{
    TestDb t;
    // Ten values by position: one ahead of the seven fields listed in kTables, and two after them,
    // a user and a date. All of them are quoted, numbers included.
    t.exec(QStringLiteral("INSERT INTO T00RDU VALUES ('100','12345678Z','1','1','ES-1','500.5','1','50','0001',"
                          "'01/02/2013 10:00:00')"));
    EXPECT_DOUBLE_EQ(t.scalar(QStringLiteral("SELECT FRDUIMPORT FROM T00RDU")).toDouble(), 500.5);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT typeof(FRDUIMPORT) FROM T00RDU")).toString(), QStringLiteral("real"));
}

namespace {
// One expected catalogue row. A long message is split between name and subname, sometimes in
// mid-sentence, so a trailing space in name is part of the data and must stay.
struct CatalogueRow {
    int id;
    int code;
    int subcode;
    const char* name;
    const char* subname;  // nullptr: NULL
};

// Rows the version steps write, byte for byte: the template must already hold them.
const CatalogueRow kStepRows[] = {
    {2010, 266, 7, "Parcelas con ayudas en tierras de abandono.",
     "Solicita ayuda en recintos con la incidencia 117 en el SigPac."},
    {2011, 847, 0, "Recinto declarado sólo por su expte. que no cumple con el fomento de ",
     "beneficio agroambiental en el sector de los frutos cascara"},
    {2012, 131, 0, "Ha solicitado ayuda G y no ha indicado la gestión de residuos", " de poda."},
    {1093, 31, 80, "Solicita ayuda para compensar desventajas específicas que afectan a los agricultores que ",
     "mantienen vacas nodrizas (Art. 68), debe tener parcelas con ayuda O."},
    {2015, 2436, 0,
     "Impreso ZMZD, el domicilio de residencia no pertenece a la explotación desfavorecida o no es colindante "
     "desfavorecido.",
     nullptr},
};

// Code and subcode of every finding the area, common, livestock and documentation checks write or show.
const char* const kRaisedCodes =
    "31/3 31/5 31/6 31/7 31/9 31/12 31/15 31/18 31/39 31/41 31/43 31/48 31/55 31/56 31/57 31/58 31/59 31/60 "
    "31/61 31/62 31/63 31/64 31/65 31/66 31/67 31/68 31/69 31/70 31/72 31/73 31/75 31/76 31/77 31/78 31/79 "
    "17/0 57/0 101/0 102/0 105/0 106/0 107/0 108/0 109/0 110/0 111/0 112/0 113/0 114/0 115/0 127/0 128/0 129/0 "
    "130/0 131/0 202/0 203/0 204/0 204/6 204/7 206/0 208/0 214/0 226/0 227/0 264/0 265/0 266/7 310/0 311/0 "
    "312/0 313/0 314/0 315/0 317/0 405/0 801/0 810/0 811/0 812/0 815/0 816/0 818/0 819/0 847/0 961/0 962/0 "
    "963/0 964/0 967/0 968/0 1060/0 2436/0 3015/0 3025/0 3026/0 3027/0 3030/0 3031/0 3032/0 3100/0 3102/0 "
    "3264/0 5004/0 7901/0 9600/0 72000/0 72010/0 73000/0 1001/0 1015/0 1017/0 1020/0 1159/0 1224/0 1400/0 "
    "1401/0 1402/0 6002/0 7001/0 2101/0 2445/0 4007/0 4008/0 4009/0 5311/0";
}  // namespace

TEST(ValidationSeed, CatalogueHoldsTheRowsTheVersionStepsWrite)
{
    TestDb t;
    for (const CatalogueRow& row : kStepRows) {
        SCOPED_TRACE(row.id);
        // The pair must be found exactly once before its Id is read below, otherwise that lookup
        // could return whichever row came first. EXPECT lets the loop go on, so one run reports
        // every row that differs.
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM M00ERR WHERE FERRCODERR = ? AND FERRSUBCOD = ?"),
                           {row.code, row.subcode})
                      .toInt(),
                  1);
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT Id FROM M00ERR WHERE FERRCODERR = ? AND FERRSUBCOD = ?"),
                           {row.code, row.subcode}),
                  QVariant(row.id));
        // From here the row is looked up by Id, which ties the Id and the texts together. The
        // literals hold accented letters, hence fromUtf8.
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT FERRNOMBRE FROM M00ERR WHERE Id = ?"), {row.id}).toString(),
                  QString::fromUtf8(row.name));
        // Kept as a QVariant because toString() gives an empty string for NULL, which would hide
        // the difference between a NULL second text and an empty one.
        const QVariant sub = t.scalar(QStringLiteral("SELECT FERRNOMSUB FROM M00ERR WHERE Id = ?"), {row.id});
        if (row.subname)
            EXPECT_EQ(sub.toString(), QString::fromUtf8(row.subname));
        else
            EXPECT_TRUE(sub.isNull());
    }
}

TEST(ValidationSeed, EveryRaisedCodeHasOneCatalogueRow)
{
    TestDb t;
    // The pieces of kRaisedCodes join into a single string, so the space that ends a piece is what
    // keeps 31/60 apart from 31/61. Keep it when adding codes.
    for (const QString& pair : QString::fromLatin1(kRaisedCodes).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Every entry needs its slash, even with subcode 0: "31/3" gives code 31 and subcode 3,
        // and without the slash there would be no parts[1] to read.
        const QStringList parts = pair.split(QLatin1Char('/'));
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM M00ERR WHERE FERRCODERR = ? AND FERRSUBCOD = ?"),
                           {parts[0].toInt(), parts[1].toInt()})
                      .toInt(),
                  1)
            << pair.toStdString();
    }
    // The loop covers only the listed codes; this query looks for repeated code and subcode pairs
    // in the whole catalogue.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM M00ERR GROUP BY FERRCODERR, FERRSUBCOD "
                                      "HAVING count(*) > 1)"))
                  .toInt(),
              0);
}

TEST(ValidationSeed, MinimumAreaTextsCarryTheirPlaceholders)
{
    TestDb t;
    // Both texts are joined, so a placeholder may be in either. In SQL a NULL half makes the whole
    // result NULL, and the checks below then fail.
    const QString t72000 =
        t.scalar(QStringLiteral("SELECT FERRNOMBRE || ' ' || FERRNOMSUB FROM M00ERR WHERE FERRCODERR = 72000"))
            .toString();
    const QString t73000 =
        t.scalar(QStringLiteral("SELECT FERRNOMBRE || ' ' || FERRNOMSUB FROM M00ERR WHERE FERRCODERR = 73000"))
            .toString();
    // The two messages differ in what they take: 72000 needs three values filled in and 73000 only
    // two.
    for (const char* p : {"{0}", "{1}", "{2}"}) EXPECT_TRUE(t72000.contains(QLatin1String(p))) << p;
    for (const char* p : {"{0}", "{1}"}) EXPECT_TRUE(t73000.contains(QLatin1String(p))) << p;
    // Every minimum-area key is a two-character measure and a three-character crop class.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM M00SMA WHERE length(FSMACOD) <> 5 "
                                      "OR substr(FSMACOD, 1, 2) <> FSMAMED"))
                  .toInt(),
              0);
}
