// The tables, indexes and views of the shell, the applicant register, the application file and the area
// declaration, and the rows a new database starts with.
#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "support/table_record.h"
#include "support/test_db.h"

namespace {

using C = TableRecord::Common;

// Every table with its fields in order (the common columns as TableRecord frames them).
const TableRecord kTables[] = {
    // Shell.
    {"M00ENT", C::NoLock,
     "FENTCODIGO FENTNOMBRE FENTRESPON FENTNIFRES FENTCARGO FENTNENVIO FENTREMAMB FENTREMINC FENTREMSIP "
     "FENTIXENWEB FENTVERSION"},
    {"M00USU", C::Full,
     "FUSUCODIGO FUSUNOMBRE FUSUPASS FUSUTIPUSU FUSUSIGPAC FUSUDIRPAN FUSUDIRPSU FUSUDIRENV FUSUDIRDER FUSUDIRIDG "
     "FUSUDIRSRA FUSUNUMINT FUSUMSDOS FUSUINET FUSUMODEM FUSUPROXY fUsuMapas Ultimo_Login"},
    {"M00RED", C::None, "FREDMARCA"},
    {"M00IMP", C::None, "FIMPTABLA fImpSol fImpInc"},

    // Applicant register.
    {"D00SOL", C::Full,
     "FSOLCIFNIF FSOLAPELL1 FSOLAPELL2 FSOLNOMBRE FSOLTRATAM FSOLDIRECC FSOLTELEFO FSOLCODPOS FSOLCODPRV "
     "FSOLCODMUN FSOLNUMEXP FSOLCODENT FSOLNUMINT FSOLNIFCON FSOLAP1CON FSOLAP2CON FSOLNOMCON FSOLTRATAMRL "
     "FSOLNIFCO2 FSOLAP1CO2 FSOLAP2CO2 FSOLNOMCO2 FSOLREGMAT FSOLTIPSOC FSOLNUMSOC FSOLATP FSOLAGREXC FSOLFECNAC "
     "FSOLMOVIL FSOLEMAIL FSOLDERTOD FSOLDERPAR FSOLTODUGM FSOLTODSUP FSOLPARSUP FSOLRESNAC FSOLUGMPRF fSolUGMAct "
     "FSOLERRDIR FSOLVACAS FSOLNOVILLAS FSOLOVINOS FSOLCAPRINOS fsolyadg FSOLCONCON FSOLCONSUR FSOLDERCED "
     "FSOLDERCES"},
    {"D00BSO", C::Full, "FBSOCIFNIF FBSOCODBAN FBSOCODSUC FBSODIGCON FBSOCUENTA"},
    {"D00NOT", C::Full, "FNOTCIFNIF FNOTNOTA"},
    {"D00PCA", C::Full,
     "FPCACIFNIF FPCACODPRV FPCACODMUN FPCAPOLIGO FPCAPARCE FPCARECINT FPCANUMORD FPCASUPCAT FPCACODUSO FPCACAP "
     "FPCACOEAUT FPCAALESIG FPCANUMALM FPCANUMPIS FPCANUMALG FPCANUMAVE FPCANUMNOG FPCANUMCAS FPCASUPADMN "
     "FPCASUPADMM FPCASUPADML FPCASUPADMP FPCAXmin FPCAYmin FPCAXmax FPCAYmax fPCACodSol FPCASIGPAC05"},
    {"D00EXP", C::Full,
     "FEXPCIFNIF FEXPNUMORD FEXPCODEXP FEXPPARAJE FEXPCODPRV FEXPCODMUN FEXPTIPEXP FEXPSUPERF FEXPCENOVI "
     "FEXPCENCAB FEXPCENUGM FEXPCOMLEC"},
    {"D00CRO", C::Full,
     "FCROCIFNIF FCRONUMIDE FCRONUMORD FCROSEXO FCROTIPO FCROTIPPRI FCROPESVIV FCROTORVEL FCROTRAMO"},
    {"D00DER", C::NoLock,
     "FDERNUMORD FDERCIFNIF FDERID FDERNUMDER FDERORIGEN FDERTIPDER FDERIMPORT FDERSUPERF FDERCMAORI FDERJUSSUP "
     "FDERNIFPRO FDERTIPAUX"},
    {"D00DAX", C::NoLock,
     "FDAXNUMORD FDAXCIFNIF FDAXID FDAXNUMDER FDAXORIGEN FDAXTIPDER FDAXIMPORT FDAXSUPERF FDAXCMAORI FDAXJUSSUP "
     "FDAXNIFPRO FDAXTIPAUX"},
    {"D00DPE", C::Full, "FDPECIFNIF"},
    {"M00USS", C::None, "FUSSCODIGO FUSSNOMUSO"},
    {"M00EOC", C::None, "CIFNIF CODEXP"},
    {"M00ANI", C::None, "FANICODIGO FANINOMBRE"},
    {"M00TAN", C::None, "FTANCODIGO FTANNOMBRE"},
    {"M00TDE", C::None, "FTDECODIGO FTDENOMBRE"},
    {"M00ORI", C::None, "FORICODIGO FORINOMBRE"},
    {"M00CEX", C::None, "fCEXCodigo fCEXMatricula"},
    {"M00ALE", C::None, "CEDENTE CESIONARIO"},
    {"M00ARR", C::None, "CIFNIF"},
    {"M00ART", C::None, "CIFNIF"},
    {"M00100", C::None, "CIFNIF TOTAL"},

    // Application file.
    {"D00DEC", C::Full,
     "FDECCIFNIF FDECCODSOL "
     "FDECPUNICO FDECADMRPU FDECFRUCAS FDECALGODO FDECREMAZU FDECFORRAJ FDECSOLIC FDECSOLIC2 FDECNINGUN FDECSOLAMB "
     "FDECSECCAS FDECCALTAB FDECCALLEG FDECROTSEC FDECPAGALG FDECPAGAZU FDECPRIVNO FDECPAGEXP FDECPAGCAR "
     "FDECOVPCAL FDECOVPVUL FDECCAPVUL FDECLACCAL FDECLACVUL FDECFOR1 FDECFOR2 FDECFOR3 "
     "FDECSOLS1A FDECSOLS1B FDECSOLSM2 FDECSOLSM3 FDECSOLSM4 FDECSOLSM5 FDECSOLSM7 FDECSOLS9A FDECSOLS9B "
     "FDECSOLS12 FDECSOLS13 FDECSOLS14 FDECSOLP14 FDECSOLS16 FDECSOLMF FDECSUBROG FDECGANDEC FDECAPI "
     "FDECNELP FDECSOHISC FDECAGROCO FDECLGAI FDECCERES FDECECOAGR FDECOTROS FDECDESOTR "
     "FDECANTCIF FDECCAMFOT FDECANTCER FDECCAMCER FDECANTOBJ FDECCAMDOC FDECANTAZU FDECCAMCOP FDECANTEST "
     "FDECCAMEST "
     "FDECRES204 FDECSUBFOR FDECARRPRO FDECSOLPAC FDECDCDG FDECDCDGF FDECFORPUR FDECMODDG FDECSOLGRB FDECEXPORT "
     "FDECFOTCIF FDECCERBAN FDECPCOMUN FDECCTAB FDECJUSCAN FDECCAZU FDECDOCATP FDECCUAEXP FDECCEROPF FDECDOCAMB "
     "FDECDOCPLA FDECJUSLIN FDECCOPFC FDECCONAMB FDecPASCOM "
     "FDECPRIOYC FDECPRIOCD FDECNUEAMB FDECEROOLI FDECCITRIC FDECUVAPAS FDECDOCTER FDECCIFAAR FDECNOMAAR "
     "FDECCIFALG FDECNOMALG FDECPAGHER FDECSUPTRD FDECSOLCTD FDECSOLENE FDECCONSTA FDECOLIVAR FDECSUPALG "
     "FDECPAGTAB",
     "FDECCAMREP FDECANTREP"},
    {"D00DE1", C::Full,
     "FDE1CIFNIF FDE1CODSOL FDE1MODIFI FDE1COMREM FDE1SUPERFI FDE1GANADE FDE1CONIC FDE1FECIMP FDE1CIFOPC "
     "FDE1NOMOPC FDE1CIFCES FDE1NOMCES FDE1AUTOP FDE1DECAPR FDE1DOCPOD FDE1LEGTIP FDE1LEGNIF FDE1LEGRAZ "
     "FDE1ENTTAB FDE1RAZTAB FDE1APATAB FDE1CIFAPA FDE1REMCOL FDE1REMIND fDe1RelSoc fDe1FotEsc fDe1FotArr "
     "fDe1CerDef fDe1TesDec fDe1ActCon fDe1EstRMC fDe1DNIAct FDE1MEDPDR FDE1SOLMEJ FDE1LMEJSIN "
     "FDE1SOLOCAL FDE1ENTAZU FDE1RAZAZU FDE1RAZPRA FDE1CONTAZU FDE1FACAZU FDE1CIFPRA FDE1CIFASO FDE1RAZSOC "
     "FDE1NUMAPA FDE1NIFREP FDE1NOMREP FDE1DESOTR FDE1ASOALG FDE1SOCASO"},
    {"D00DE2", C::Full,
     "FDE2CIFNIF FDE2CODSOL FDE2ESTPAC FDE2FECMOD fDe2FecAMB FDE2FECPAC FDE2SOLIXE FDE2IDREG FDE2SOLIND "
     "FDE2OBSMOD FDE2AYUDIR FDE2AYUMED FDE2REMPAC FDE2REMORI FDE2SOLORI FDE2DC FDE2DCIMP FDE2NUMVER FDE2FECVER "
     "FDE2VERIMP FDE2FECENT FDe2DesNAl FDe2NoAlim"},
    {"D00DE3", C::Full,
     "FDE3CIFNIF FDE3CODSOL FDE3IMPSUP FDE3IMPVCN FDE3IMPIC FDE3IMPORT FDE3IMPM13 FDE3IMPTAM FDE3IMPRPU "
     "FDE3IMPRPURET FDE3IMPRPUNOR FDE3IMPRPUESP FDE3IMP1A FDE3IMP1B FDE3IMP9A FDE3IMPS2 FDE3IMPS3 FDE3IMPS4 "
     "FDE3IMPS5 FDE3IMPS7 FDE3IMPS9 FDE3IMPS12 FDE3IMPS13 FDE3IMPSR FDE3IMPOYC FDE3TIPPRD FDE3OBSERV"},
    {"D00P17", C::Full, "FP17CIFNIF FP17CODSOL FP17ANO FP17SUP FP17PRD"},
    {"D00DGN", C::Full, "FDGNCIFNIF FDGNCODSOL"},
    {"M00SRA", C::None, "CifNif NUM_EXPTE FEC_PRES"},
    {"M00ADM", C::None, "fAdmCifNif"},
    {"M00CPV", C::None, "FCPVPRDANT FCPVVARANT FCPVPRDACT FCPVVARACT"},

    // Area declaration.
    {"D00PAG", C::Full,
     "FPAGCIFNIF FPAGCODSOL FPAGNUMIMP FPAGNUMPA FPAGNUMORD FPAGCODPRD FPAGCODVAR FPAGSUPPA FPAGSECREG FPAGLINAYU "
     "FPAGAMB1 FPAGAMB2 FPAGZMZD FPAG2078AY FPAGPASCOM FPAGAPARCE FPAGMEDPDR FPAGANCHUR FPAGMETIMP FPAGMETELI "
     "FPAGSEMILL FPAGPODA FPAGTIPCAM FPAGCUAASR FPAGIMPORI FPAGPAORI FPAGMODIFI FPAGALTMOD FPAGCRITERI "
     "FPAGFORNEX FPAGFORCES FPAGFORPES FPAGFORDEN FPAGFORSOP FPAGFORTEX FPAGFORACT FPAGFORTIP FPAGIDCRO "
     "FPAGTIPDER"},
    {"D00PAC", C::Full,
     "FPACCIFNIF FPACCODSOL FPACNUMIMP FPACNUMPA FPACNUMPAC FPACNUMORD FPACCODPRV FPACCODMUN FPACPOLIGO FPACPARCE "
     "FPACRECINT FPACSUPSEM FPACSUPSOL FPACCODUSO FPACNUMALM FPACNUMPIS FPACNUMALG FPACNUMAVE FPACNUMNOG "
     "FPACNIFSUB FPACSUPSUB FPACSUPADMN FPACSUPADML FPACSUPADMM FPACSUPADMP FPACFORNPR FPACFORCAU FPACFOR030 "
     "FPACFOR011 FPACSUPCAT"},
    {"D00DCE", C::Full,
     "FDCECIFNIF FDCECODSOL FDCENUMIMP FDCENUMPA FDCEEXPFOR FDCEREPMAR FDCEAPORCA FDCECONCER FDCELIMCOR "
     "FDCEGRALIN FDCEESCARD FDCEPODFOR FDCEGRACRU FDCEBINA FDCECAVA FDCECOLPRO FDCEOTROS"},
    {"D00TAF", C::Full, "FTAFCIFNIF FTAFCODSOL FTAFNUMIMP FTAFNUMPA FTAFEXPSFO FTAFNIFSFO FTAFSUPSFO"},
    {"M00CPA", C::IdOnly, "FCPALINAYU"},
    {"M00CPM", C::None, "FCPMMEDIDA FCPMCOMPAT"},
    {"M00SMI", C::None, "CIFNIF AÑOSM1 AÑOSM2 AÑOSM3 AÑOSM4 AÑOSM13"},
    {"M00ACT", C::None, "FACTCODCAP FACTNOMBRE"},
    {"M00EFO", C::None, "FEFOCODIGO FEFONOMVUL"},
};

// One expected unique index: its exact name, its table, and the key fields.
struct UniqueKey {
    const char* index;
    // Written in capitals, because the test compares it with the upper-case form of the name in
    // sqlite_master.
    const char* table;
    // Field names in one text separated by spaces; words() splits them before the comparison.
    const char* columns;
};

// Unique keys, by the names the upgrade creates them under where it does.
const UniqueKey kUniqueKeys[] = {
    {"IndiceDEC", "D00DEC", "FDECCIFNIF FDECCODSOL"},
    {"IndiceDE1", "D00DE1", "FDE1CIFNIF FDE1CODSOL"},
    {"IndiceDE2", "D00DE2", "FDE2CIFNIF FDE2CODSOL"},
    {"IndiceDE3", "D00DE3", "FDE3CIFNIF FDE3CODSOL"},
    {"IndicePAG", "D00PAG", "FPAGCIFNIF FPAGCODSOL FPAGNUMIMP FPAGNUMPA"},
    {"IndicePAC", "D00PAC", "FPACCIFNIF FPACCODSOL FPACNUMIMP FPACNUMPA FPACNUMPAC"},
    {"IndicePCA", "D00PCA", "FPCACIFNIF FPCACODPRV FPCACODMUN FPCAPOLIGO FPCAPARCE FPCARECINT"},
    {"D00SOL_CifNif", "D00SOL", "FSOLCIFNIF"},
    {"M00USU_Codigo", "M00USU", "FUSUCODIGO"},
    {"M00IMP_Tabla", "M00IMP", "FIMPTABLA"},
};

// Some of these names contain spaces, so SQL has to quote them, with double quotes or with square
// brackets.
const char* const kViews[] = {
    "Municipios INE",
    "Consulta_Declaracion_de_superficies_DOS",
    "Importar solicitudes de base de datos",
    "Importar incidencias de base de datos",
};

// Empty parts are dropped, so a doubled space or one at the end adds no empty field name. The text
// is read as UTF-8.
QStringList words(const char* text) { return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// The rows of a query, each row's values joined by "|" (nulls as "~").
QStringList rows(TestDb& t, const QString& sql, const QVariantList& params = {})
{
    Error e;
    SqliteStatement st = t.db().prepare(sql, &e);
    // EXPECT and not ASSERT: a function that returns a value cannot use ASSERT, whose failure is a
    // plain return. The failure is recorded here and the next line leaves with an empty list.
    EXPECT_FALSE(e) << e.description.toStdString();
    // bindAll returns an Error that counts as true when binding fails; that too ends with an empty
    // list.
    if (!st.isValid() || st.bindAll(params)) return {};
    QStringList out;
    while (st.step() == SQLITE_ROW) {
        QStringList values;
        // Nulls get their own mark because toString() would turn them into an empty text, and the
        // tests could not tell the two apart. Whole numbers lose their decimals on the way: an
        // area of 5.0 reads as "5".
        for (int i = 0; i < st.columnCount(); ++i)
            values << (st.column(i).isNull() ? QStringLiteral("~") : st.column(i).toString());
        out << values.join(QLatin1Char('|'));
    }
    return out;
}

}  // namespace

TEST(SchemaTables, EveryTableHasItsColumnsInOrder)
{
    TestDb t;
    for (const TableRecord& record : kTables) expectTable(t, record);
}

// Each column must declare one of four type names exactly. A length, as in VARCHAR(10), or a
// missing type fails, and the message names the table and the column.
TEST(SchemaTables, ColumnsHaveAPlainDeclaredType)
{
    TestDb t;
    for (const TableRecord& record : kTables) {
        const QString table = QString::fromLatin1(record.table);
        for (const QString& line : rows(t, QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table})) {
            // The row reads like "FDECCIFNIF|TEXT"; section from part 1 on leaves the type.
            const QString type = line.section(QLatin1Char('|'), 1);
            EXPECT_TRUE(QStringList({"TEXT", "INTEGER", "REAL", "NUMERIC"}).contains(type))
                << record.table << "." << line.toStdString();
        }
    }
}

// Checks the keys in three steps: the name belongs to the right table, a unique index covers the
// fields, and a real duplicate is refused with DuplicateKey.
TEST(SchemaTables, UniqueKeysExistUnderTheirNames)
{
    TestDb t;
    for (const UniqueKey& key : kUniqueKeys) {
        SCOPED_TRACE(key.index);
        // The index is looked up by its exact name, while the table's name is raised to capitals,
        // so the spelling used when the table was created does not matter.
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT upper(tbl_name) FROM sqlite_master WHERE type='index' AND name=?"),
                           {QString::fromLatin1(key.index)})
                      .toString(),
                  QString::fromLatin1(key.table));
        // The look-up by name would also accept an index that is not unique or covers other
        // fields, so those are checked separately.
        EXPECT_TRUE(hasUniqueIndex(t, QString::fromLatin1(key.table), words(key.columns)));
    }
    // A second application with the same number is refused.
    t.exec(QStringLiteral("INSERT INTO D00DEC (Id, FDECCIFNIF, FDECCODSOL) VALUES (100, '00000001R', 1)"));
    // Runs through t.db() because the test needs the Error that exec returns, to read its number.
    EXPECT_EQ(t.db()
                  .exec(QStringLiteral("INSERT INTO D00DEC (Id, FDECCIFNIF, FDECCODSOL) VALUES (200, '00000001R', 1)"))
                  .number,
              ErrorNumber::DuplicateKey);
}

TEST(SchemaTables, ColumnsAddedByLaterVersionsDefaultToZero)
{
    TestDb t;
    t.exec(QStringLiteral("INSERT INTO D00DEC (Id, FDECCIFNIF, FDECCODSOL) VALUES (100, '00000001R', 1)"));
    // The insert names none of these columns, so what comes back are the defaults. A column
    // without one would show as "~" and not as 0.
    EXPECT_EQ(rows(t, QStringLiteral("SELECT FDECCAMREP, FDECANTREP, Bloqueo FROM D00DEC")), QStringList({"0|0|"}));
}

// SQLite accepts a view without checking the tables and fields it names, so a wrong one shows up
// when it is used. Each view is therefore prepared and stepped once.
TEST(SchemaTables, ViewsSelectWithoutError)
{
    TestDb t;
    for (const char* view : kViews) {
        SCOPED_TRACE(view);
        const QString name = QString::fromUtf8(view);
        // Checked before the SELECT, so that a missing view is reported as such and not just as a
        // failed statement.
        EXPECT_TRUE(t.db().viewExists(name));
        Error e;
        // Preparing the SELECT makes SQLite resolve each field the view refers to; a renamed or
        // missing one fails here.
        SqliteStatement st = t.db().prepare(QStringLiteral("SELECT * FROM \"%1\"").arg(name), &e);
        // ASSERT leaves the whole test, so the views after a failing one are not tried; the trace
        // above names the view.
        ASSERT_FALSE(e) << e.description.toStdString();
        // The seed rows give some views rows; none may fail.
        const int rc = st.step();
        // Both results are a success: SQLITE_DONE is a view with no rows, and another code is an
        // error while reading.
        EXPECT_TRUE(rc == SQLITE_ROW || rc == SQLITE_DONE) << rc;
    }
}

// One municipality is built with its province and its comarca under codes of its own, and the view
// must join the three: PRUEBA comes from the province row and VEGA from the comarca row.
TEST(SchemaTables, MunicipalitiesByIneCodeCarryProvinceAndComarcaNames)
{
    TestDb t;
    t.exec(QStringLiteral("INSERT INTO M00PRV (FPRVCODPRV, FPRVNOMBRE) VALUES ('98', 'PRUEBA')"));
    // The comarca carries the province's code as well as its own, so this row is 98 and 02, the
    // same pair the municipality holds.
    t.exec(QStringLiteral("INSERT INTO M00COM (FCOMCODPRV, FCOMCODCOM, FCOMNOMBRE) VALUES ('98', '02', 'VEGA')"));
    t.exec(QStringLiteral("INSERT INTO M00MUN (Id, FMUNCODPRV, FMUNCODMUN, FMUNNOMBRE, FMUNCODCOM, FMUNCATAST, "
                          "FMUNDESFAV) VALUES (987654300, '98', '004', 'VILLA', '02', '017', 'S')"));
    // The condition on province 98 keeps other municipalities in the database out of the
    // comparison. The name of the view has a space, hence the brackets.
    EXPECT_EQ(rows(t, QStringLiteral("SELECT FMUNCODPRV, FMUNCODMUN, FMUNNOMBRE, FPRVCODPRV, FPRVNOMBRE, FCOMNOMBRE, "
                                     "FMUNDESFAV, FMUNCODCOM FROM [Municipios INE] WHERE FMUNCODPRV='98'")),
              QStringList({"98|004|VILLA|98|PRUEBA|VEGA|S|02"}));
}

TEST(SchemaTables, DeclarationLinesCarryTheAreaUsedOfTheirEnclosureAndParcel)
{
    TestDb t;
    const QString cif = QStringLiteral("00000001R");
    // Enclosures 7 and 8 of polygon 1, parcel 10; the second application's line must not count.
    t.exec(
        QStringLiteral("INSERT INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, FPCAPARCE, FPCARECINT, "
                       "FPCASUPCAT, FPCACAP, FPCACOEAUT) VALUES (1, ?, '03', '005', 1, 10, 7, 5.0, 80, 100), "
                       "(2, ?, '03', '005', 1, 10, 8, 1.0, 100, 100)"),
        {cif, cif});
    // The seven bound values are, in order, Id, applicant, application, FPACNUMPA, FPACNUMPAC,
    // enclosure and area. Province, municipality, polygon and parcel are fixed, so the lines
    // differ just in what the sums depend on.
    const QString line = QStringLiteral(
        "INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACNUMIMP, FPACNUMPA, FPACNUMPAC, FPACCODPRV, FPACCODMUN, "
        "FPACPOLIGO, FPACPARCE, FPACRECINT, FPACSUPSEM) VALUES (?, ?, ?, 1, ?, ?, '03', '005', 1, 10, ?, ?)");
    t.exec(line, {10, cif, 1, 1, 1, 7, 2.0});
    t.exec(line, {11, cif, 1, 2, 1, 7, 1.5});
    // Shares FPACNUMPA 2 with the line before but lies on enclosure 8, so it counts with that line
    // in one sum and alone in the other.
    t.exec(line, {12, cif, 1, 2, 2, 8, 0.25});
    // The same enclosure and FPACNUMPA as the first line, in application 2. If the view ignored
    // the application, Usada for enclosure 7 would be 7.5.
    t.exec(line, {13, cif, 2, 1, 1, 7, 4.0});
    // A line on an enclosure the applicant does not have is left out.
    t.exec(line, {14, cif, 1, 3, 1, 9, 1.0});
    // The order by both numbers fixes the sequence of the three rows, which the comparison of
    // lists depends on.
    EXPECT_EQ(rows(t,
                   QStringLiteral("SELECT FPACNUMPA, FPACNUMPAC, FPACRECINT, FPCASUPCAT, FPACSUPSEM, Usada, "
                                  "[Usada agricola], FPCACAP FROM Consulta_Declaracion_de_superficies_DOS "
                                  "WHERE FPCACIFNIF=? AND FPACCODSOL=1 ORDER BY FPACNUMPA, FPACNUMPAC"),
                   {cif}),
              QStringList({"1|1|7|5|2|3.5|2|80", "2|1|7|5|1.5|3.5|1.75|80", "2|2|8|1|0.25|0.25|1.75|100"}));
}

// The first view lists applications as type S and the second lists sheets as type I. Values are
// compared by position, so moving a column in a view breaks the test even if its name stays.
TEST(SchemaTables, ImportViewsListApplicationsAndSheetsColumnByColumn)
{
    TestDb t;
    // The names carry trailing spaces on purpose: the view must trim each part before joining
    // them, so that "GARCIA LOPEZ ANA" has single spaces.
    t.exec(QStringLiteral(
        "INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLAPELL1, FSOLAPELL2, FSOLNOMBRE, FSOLCODENT, FSOLCODPRV) "
        "VALUES (1, '00000001R', 'GARCIA  ', 'LOPEZ ', 'ANA ', '203010001', '03')"));
    // Application 2 goes in first, while the view is expected to list 1 first. FDECSOLPAC differs
    // between them, so the tenth column shows which row is which.
    t.exec(QStringLiteral("INSERT INTO D00DEC (Id, FDECCIFNIF, FDECCODSOL, FDECSOLPAC) VALUES (1, '00000001R', 2, 1), "
                          "(2, '00000001R', 1, 0)"));
    // Application 2 has no D00DE1, D00DE2 or D00IMP rows and is still listed.
    t.exec(
        QStringLiteral("INSERT INTO D00DE1 (Id, FDE1CIFNIF, FDE1CODSOL, FDE1SUPERFI) VALUES (1, '00000001R', 1, 1)"));
    // The values 3, 12345 and 7 are distinct so that each can be found in its place: columns 7, 18
    // and 19 of application 1. Application 2 has "~" there.
    t.exec(QStringLiteral("INSERT INTO D00DE2 (Id, FDE2CIFNIF, FDE2CODSOL, FDE2ESTPAC, FDE2DC, FDE2REMPAC) "
                          "VALUES (1, '00000001R', 1, 3, 12345, 7)"));
    EXPECT_EQ(rows(t, QStringLiteral("SELECT * FROM [Importar solicitudes de base de datos]")),
              QStringList({"00000001R|GARCIA LOPEZ ANA|1|S|0|203010001|3|1|~|0|~|~|~|~|~|~|03|12345|7",
                           "00000001R|GARCIA LOPEZ ANA|2|S|0|203010001|~|~|~|1|~|~|~|~|~|~|03|~|~"}));

    // Two sheets with different states, types and remittance numbers; the type 01 of the first
    // comes out of the view as PAC.
    t.exec(QStringLiteral("INSERT INTO D00FIC (Id, FFICCIFNIF, FFICNUMERO, FFICESTADO, FFICTIPFIC, FFICNUMREM) "
                          "VALUES (1, '00000001R', 1, 2, '01', 4), (2, '00000001R', 2, 0, '03', 0)"));
    EXPECT_EQ(
        rows(t, QStringLiteral("SELECT Numero, TipFic, NumRem, Tipo FROM [Importar incidencias de base de datos]")),
        QStringList({"1|PAC|4|I", "2||0|I"}));
    // Both are read as one list: the same number of columns.
    EXPECT_EQ(rows(t, QStringLiteral("SELECT Tipo, Numero FROM (SELECT * FROM [Importar solicitudes de base de datos] "
                                     "UNION ALL SELECT * FROM [Importar incidencias de base de datos]) "
                                     "ORDER BY Solicitante, Numero, Tipo")),
              QStringList({"I|1", "S|1", "I|2", "S|2"}));
}

// A table such as D00SOL is listed in M00IMP as SOL, which is why the first three characters are
// cut off. The query returns the tables that are missing, so a failure prints their names. GLOB,
// unlike LIKE, tells capitals from small letters.
TEST(SchemaTables, EveryDataTableIsInTheImportList)
{
    TestDb t;
    EXPECT_EQ(rows(t, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name GLOB 'D*' "
                                     "AND substr(name, 4) NOT IN (SELECT FIMPTABLA FROM M00IMP)")),
              QStringList());
}

// Checks the starting state: no row in M00ENT, the schema number, and one user.
TEST(SchemaTables, NewDatabaseHasTheAdministratorAndNoCapturePost)
{
    TestDb t;
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM M00ENT")).toInt(), 0);
    // SQLite leaves user_version at 0 until something sets it, so this shows that creating the
    // database writes the number.
    EXPECT_EQ(t.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 1450);
    // Compares the whole table, so a second starting user would fail the test as much as a missing
    // one.
    EXPECT_EQ(rows(t, QStringLiteral("SELECT FUSUCODIGO, FUSUNOMBRE, FUSUTIPUSU, FUSUPASS, FUSUNUMINT FROM M00USU")),
              QStringList({"0001|ADMINISTRADOR|S||0"}));
}

TEST(SchemaTables, CodeListsHoldTheValuesTheProgramWrites)
{
    TestDb t;
    // The remittance file takes the first letter of the type and origin names.
    EXPECT_EQ(rows(t, QStringLiteral("SELECT FTDECODIGO, substr(FTDENOMBRE, 1, 1) FROM M00TDE ORDER BY 1")),
              QStringList({"1|R", "2|N", "3|E"}));
    EXPECT_EQ(rows(t, QStringLiteral("SELECT FORICODIGO, substr(FORINOMBRE, 1, 1) FROM M00ORI ORDER BY 1")),
              QStringList({"01|A", "02|R"}));
    // The whole name counts here, but upper() lets it be stored in capitals or small letters.
    EXPECT_EQ(rows(t, QStringLiteral("SELECT FANICODIGO, upper(FANINOMBRE) FROM M00ANI ORDER BY 1")),
              QStringList({"T|BOV. MACHO", "V|VACA"}));
    EXPECT_EQ(
        rows(t, QStringLiteral("SELECT FTANCODIGO, upper(FTANNOMBRE) FROM M00TAN WHERE FTANCODIGO<>'' ORDER BY 1")),
        QStringList({"N|NOVILLA", "V|VACA NODRIZA"}));
    // Eight codes are listed and eight rows are expected. A code that is missing, or whose
    // fCEXMatricula does not have two characters, lowers the count.
    EXPECT_EQ(rows(t, QStringLiteral("SELECT count(*) FROM M00CEX WHERE fCEXCodigo IN "
                                     "('03','09','16','27','30','37','44','50') AND length(fCEXMatricula)=2")),
              QStringList({"8"}));
    // The row that version 14.0.5 adds: the letter S alone.
    EXPECT_EQ(rows(t, QStringLiteral("SELECT FCPALINAYU FROM M00CPA WHERE Id=113")), QStringList({"S"}));
}

// Each combination must have its letters in strictly rising position within this order. It is not
// alphabetical: H stands before G, so "HG" passes with positions 2 and 3 and "GH" fails.
TEST(SchemaTables, AidLineCombinationsFollowTheFixedLetterOrder)
{
    TestDb t;
    const QString order = QStringLiteral("ABHGKLMOQSRUVWXZ");
    const QStringList combinations = rows(t, QStringLiteral("SELECT FCPALINAYU FROM M00CPA"));
    // The order has 16 letters, so more rows than that are needed before the list can hold more
    // than one entry per letter.
    EXPECT_GT(combinations.size(), 16);
    for (const QString& letters : combinations) {
        // Starting at -1 lets the first letter be at position 0. A letter outside the order gives
        // -1, which is not greater than last, so it fails as well; a repeated letter fails because
        // its position is equal.
        int last = -1;
        for (const QChar c : letters) {
            EXPECT_GT(order.indexOf(c), last) << letters.toStdString();
            last = order.indexOf(c);
        }
    }
}

// Each measure has a row with the list of those it goes with. The test reads the lists from both
// sides: if a names b, then b has to name a.
TEST(SchemaTables, AgriEnvironmentalCompatibilityGoesBothWays)
{
    TestDb t;
    // Sub-measure 13 is "SA" in a parcel and "13" in the dialog; both must answer alike.
    const QStringList codes = rows(t, QStringLiteral("SELECT FCPMMEDIDA FROM M00CPM"));
    // Without both codes in the table, the comparison between them at the end would not test the
    // pair.
    EXPECT_TRUE(codes.contains(QStringLiteral("SA")) && codes.contains(QStringLiteral("13")));
    // Looks for the code b in the list of a. The bound values go in the order b, a because the
    // text sought comes first in the SQL. instr gives 0 when the text is not found, so the
    // comparison turns its position into yes or no.
    auto compatible = [&](const QString& a, const QString& b) {
        return t.scalar(QStringLiteral("SELECT instr(FCPMCOMPAT, ?) > 0 FROM M00CPM WHERE FCPMMEDIDA=?"), {b, a})
            .toBool();
    };
    for (const QString& a : codes)
        for (const QString& b : codes) {
            // Whether a measure goes with itself is not compared, as both sides would be the same
            // question.
            if (a == b) continue;
            // The two loops meet each pair twice, once from each side, so a pair that disagrees is
            // reported two times.
            EXPECT_EQ(compatible(a, b), compatible(b, a)) << a.toStdString() << " " << b.toStdString();
            if (b == QLatin1String("13")) {
                // A list must hold both spellings or neither: one that has 13 without SA would
                // give a different answer in the parcel and in the dialog.
                EXPECT_EQ(compatible(a, b), compatible(a, QStringLiteral("SA")));
            }
        }
}

TEST(SchemaTables, FreshDatabaseIsIntact)
{
    TestDb t;
    EXPECT_EQ(t.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}
