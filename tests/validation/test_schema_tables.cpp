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
    {"M00IAD", C::None, "CDN FIADPROV"},
    {"M00SMA", C::None, "FSMACOD FSMAMED FSMAPRD FSMASUPMIN"},
    {"M00AYU", C::None, "FAYUCODIGO FAYUUSOSIG"},
    {"M00CAD", C::None, "FCADCIFNIF"},
};
}  // namespace

TEST(ValidationTables, HaveTheFieldsTheirFormsName)
{
    TestDb t;
    for (const TableRecord& record : kTables) expectTable(t, record);
}

TEST(ValidationTables, CatalogueTakesTheUpgradesPositionalRows)
{
    TestDb t;
    t.exec(QStringLiteral("INSERT OR REPLACE INTO M00ERR VALUES ('9990','266','7','Parcelas.','Recintos.',Null,Null)"));
    t.exec(QStringLiteral("INSERT OR REPLACE INTO M00ERR VALUES ('9990','266','7','Otra.','Texto.',Null,Null)"));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM M00ERR WHERE Id = 9990")).toInt(), 1);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FERRNOMBRE FROM M00ERR WHERE FERRCODERR = 266 AND FERRSUBCOD = 7 "
                                      "AND Id = 9990"))
                  .toString(),
              QStringLiteral("Otra."));
}

TEST(ValidationTables, EntitlementUseTakesTenQuotedValues)
{
    TestDb t;
    t.exec(QStringLiteral("INSERT INTO T00RDU VALUES ('100','12345678Z','1','1','ES-1','500.5','1','50','0001',"
                          "'01/02/2013 10:00:00')"));
    EXPECT_DOUBLE_EQ(t.scalar(QStringLiteral("SELECT FRDUIMPORT FROM T00RDU")).toDouble(), 500.5);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT typeof(FRDUIMPORT) FROM T00RDU")).toString(), QStringLiteral("real"));
}
