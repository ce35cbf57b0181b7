// The livestock and area readers of the remittance import, the page counts and the main area of an application.
#include <gtest/gtest.h>

#include "import/lectores_superficies.h"
#include "import/paginas_importacion.h"
#include "importacion_fixture.h"
#include "validation/controles_arables.h"

using namespace LineasRemesa;
using Importar::EstadoImportadas;

namespace {

const QString kCifL = QStringLiteral("11111111H");

// Tests hand importaBloque the records that follow the DG0 line and read the tables afterwards
// with valor and lista. Each call in a test makes a further application of the same applicant, so
// the first is number 1 and the second number 2.
class LectoresRemesa : public ::testing::Test, public ImportacionFixture {
public:
    // Imports one block of the applicant after a DG0 line; true when the run reached its end without errors.
    bool importaBloque(const QList<QString>& lineas, EstadoImportadas estado = EstadoImportadas::Abiertas)
    {
        // DG0 goes first because it opens the application that the later records fill.
        const bool ok = importa(bloque(kCifL, QList<QString>{dg0(kCifL)} + lineas), estado);
        // EXPECT is used because ASSERT macros can only stand in functions that return void;
        // callers wrap the call in ASSERT_TRUE to stop there. The error list is not emptied
        // between calls, so an error of an earlier block would fail a later call too.
        EXPECT_TRUE(prompter.errors.isEmpty())
            << (prompter.errors.isEmpty() ? "" : prompter.errors[0].description.toStdString());
        return ok && prompter.errors.isEmpty();
    }
    QString lista(const QString& sql, const QVariantList& params = {})
    {
        // The params are bound to the question marks in sql, while %1 takes the query itself. As
        // group_concat skips NULL, a row with a NULL in a concatenated column vanishes from the
        // text.
        return valor(QStringLiteral("SELECT group_concat(x, ';') FROM (%1)").arg(sql), params).toString();
    }
};

}  // namespace

TEST_F(LectoresRemesa, ParcelLinesMakeParcelsEnclosuresAndLines)
{
    // PC1 5, PC1 5, PC3 5: the third line begins a parcel of its own form. Two enclosures the applicant lacks.
    ASSERT_TRUE(importaBloque({pc(1, kCifL, 5, 1), pc(1, kCifL, 5, 2), pc(3, kCifL, 5, 2)}));
    // The order number runs on across forms: 1/5 is first and 3/5 second, although both are parcel
    // 5. The form is part of what tells parcels apart.
    EXPECT_EQ(lista(QStringLiteral(
                  "SELECT FPAGNUMIMP || '-' || FPAGNUMPA || '-' || FPAGNUMORD AS x FROM D00PAG ORDER BY FPAGNUMIMP")),
              QStringLiteral("1-5-1;3-5-2"));
    // Line numbers start again at 1 for each parcel. Enclosure 2 is used by lines of both forms,
    // yet the enclosure table checked below has a single row for it.
    EXPECT_EQ(lista(QStringLiteral(
                  "SELECT FPACNUMIMP || '-' || FPACNUMPA || '-' || FPACNUMPAC || '-' || FPACRECINT AS x FROM "
                  "D00PAC ORDER BY FPACNUMIMP, FPACNUMPAC")),
              QStringLiteral("1-5-1-1;1-5-2-2;3-5-1-2"));
    // Each new enclosure of the import takes its own number.
    EXPECT_EQ(lista(QStringLiteral("SELECT FPCARECINT || ':' || FPCANUMORD AS x FROM D00PCA ORDER BY FPCANUMORD")),
              QStringLiteral("1:1;2:2"));
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT FPAGSUPPA FROM D00PAG WHERE FPAGNUMIMP = 1")).toDouble(), 1.0);
}

TEST_F(LectoresRemesa, AidLettersVarietiesAndTheSummaryBoxes)
{
    // Each case sits at the index one below its parcel number, because the check looks up parcel i
    // + 1; a new case must keep to that. Column 56 holds three characters of crop and three of
    // variety, so "083000" is crop 083 with variety 000.
    const struct {
        Linea linea;
        const char* letras;
        const char* variedad;
    } casos[] = {
        {Linea(pc(1, kCifL, 1)).en(71, QStringLiteral("S")), "R", "..."},  // S only in column 71
        {Linea(pc(1, kCifL, 2)).en(62, QStringLiteral("S")).en(64, QStringLiteral("S")).en(65, QStringLiteral("S")),
         "AHG", "..."},                                                        // read A G H, stored A H G
        {Linea(pc(1, kCifL, 3)).en(56, QStringLiteral("083000")), "", "000"},  // "000" is a variety of 083
        {Linea(pc(1, kCifL, 4)).en(56, QStringLiteral("001000")), "", "..."},
        {Linea(pc(1, kCifL, 5)).en(56, QStringLiteral("001   ")), "", "..."},
        {Linea(pc7(kCifL, 6)).en(56, QStringLiteral("083000")).en(62, QStringLiteral("N")), "V", "..."},  // form 7
    };
    QList<QString> lineas;
    for (const auto& c : casos) lineas << c.linea;
    // All cases go in as a single block, so their parcels belong to application 1 and the parcel
    // number alone finds each row.
    ASSERT_TRUE(importaBloque(lineas));
    for (int i = 0; i < int(std::size(casos)); ++i)
        EXPECT_EQ(lista(QStringLiteral("SELECT FPAGLINAYU || '|' || FPAGCODVAR AS x FROM D00PAG WHERE FPAGNUMPA = ?"),
                        {i + 1}),
                  QLatin1String(casos[i].letras) + QLatin1Char('|') + QLatin1String(casos[i].variedad))
            << i;
    // With true as the last argument, 083 with variety 000 gives "...", the result the form 7 line
    // had above, whereas the form 1 line with the same six characters keeps "000".
    EXPECT_EQ(Importar::VariedadImportada(QStringLiteral("083"), QStringLiteral("000"), true), QStringLiteral("..."));
    // Box 6 from column 160, zones from 168-169, over the crop's boxes.
    ASSERT_TRUE(importaBloque({Linea(pc(1, kCifL, 9)).en(160, QStringLiteral("S")).en(168, QStringLiteral("ZD"))}));
    // The block just imported is the second of this test, hence application 2. The boxes are
    // stored as numbers joined by a hyphen.
    EXPECT_EQ(valor(QStringLiteral("SELECT FPAGCUAASR FROM D00PAG WHERE FPAGCODSOL = 2")), QStringLiteral("6-15"));
}

TEST_F(LectoresRemesa, ParcelsAreInTheDatabaseWhenTheNextRecordIsRead)
{
    // The progress caption names each record once it is handled: the RAS reader runs over the block's parcels.
    struct Espia : NullProgress {
        cClaseDatosADO* datos = nullptr;
        // Starting at -1 tells a caption that never came from a query that counted no rows.
        int alLeerRAS = -1;
        QString ultimo;
        void setText(const QString& t) override
        {
            // Stored before the early return, so that the last caption is kept whichever record it
            // names.
            ultimo = t;
            if (!t.contains(QStringLiteral("Importando RAS"))) return;
            Error e;
            // The count runs on the importer's own connection in the middle of the import, so it
            // also sees rows that are not yet committed. If parcels were held back until the end
            // of the block, it would be 0.
            alLeerRAS = datos->LeerLista(QStringLiteral("SELECT count(*) FROM D00PAC"), e).value(0, 0).toInt();
        }
    } espia;
    espia.datos = &datos;
    const QString r =
        fichero(bloque(kCifL, {dg0(kCifL), pc(1, kCifL, 1), pc(1, kCifL, 2),
                               Linea(registro("RAS", 439, kCifL, 413)).en(29, QStringLiteral("00000200"))}));
    // The test makes the two calls itself because it has to pass its own progress object. The
    // pre-load supplies the candidates and the size that the import takes.
    const auto p = Importar::PreCargarRemesa(datos, prompter, &espia, r);
    // p is tested first, so a failed pre-load fails the assertion instead of being dereferenced.
    ASSERT_TRUE(p && Importar::ImportarRemesaSolicitudes(datos, prompter, espia, r, p->candidatos, p->tamano,
                                                         EstadoImportadas::Abiertas));
    // Two PC lines with different parcels give two rows in D00PAC.
    EXPECT_EQ(espia.alLeerRAS, 2);
    // RAS is the last record of the block, so its caption is the last one and stands at 100%.
    EXPECT_EQ(espia.ultimo, kCifL + QStringLiteral(" GARCIA  JUAN   Importando RAS ... (100%)"));
    // The eight digits 00000200 carry two decimals, which gives 2.0.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT FASRRPUTOT FROM D00ASR")).toDouble(), 2.0);
    EXPECT_EQ(valor(QStringLiteral("SELECT FIMPNRAS FROM D00IMP")).toInt(), 1);
}

TEST_F(LectoresRemesa, AreaRecordsOfTheApplication)
{
    ASSERT_TRUE(importaBloque({
        Linea(registro("CRQ", 88, kCifL, 82))
            .en(29, QStringLiteral("1000200300004"))
            .en(42, QStringLiteral("00000000007123456702"))
            .en(62, QStringLiteral("00000000000440123400")),
        Linea(registro("CRS", 99, kCifL, 93))
            .en(29, QStringLiteral("10002030050070012300001O"))
            .en(53, QStringLiteral("00000000000000123401"))
            .en(73, QStringLiteral("00000000000000000500")),
        Linea(registro("P31", 86, kCifL, 80)).en(29, QStringLiteral(" 00000000OPFH NUEZ")).en(78, QStringLiteral("SS")),
        Linea(registro("P17", 88, kCifL, 59)).en(29, QStringLiteral("201400000250")).en(56, QStringLiteral("001")),
        Linea(registro("PCE", 182, kCifL, 156))
            .en(29, QStringLiteral("1000500000000123120"))
            .en(56, QStringLiteral("DESBROCE")),
        registro("CER", 58, kCifL, 32),
    }));
    // The 13 digits from column 29 split into form 1, parcel 0002, polygon 003 and order 00004. A
    // coordinate takes 20 digits, of which the last two say how many of the others are decimals:
    // 000000000071234567 with 02 gives 712345.67, and 000000000004401234 with 00 gives 4401234.0.
    EXPECT_EQ(
        lista(QStringLiteral("SELECT FCRQNUMIMP || '|' || FCRQPARCE || '|' || FCRQPOLIGO || '|' || FCRQORDEN || '|' || "
                             "FCRQUTM_X || '|' || FCRQUTM_Y AS x FROM D00CRQ")),
        QStringLiteral("1|2|3|4|712345.67|4401234.0"));
    // The same coordinate rule applies here: 1234 with 01 is 123.4 and 5 with 00 is 5.0. Province
    // 03 and municipality 005 follow the form and the parcel number, and the type O is the last
    // character of that run.
    EXPECT_EQ(lista(QStringLiteral(
                  "SELECT FCRSCODPRV || FCRSCODMUN || '|' || FCRSTIPOLI || '|' || FCRSUTM_X || '|' || FCRSUTM_Y AS x "
                  "FROM D00CRS")),
              QStringLiteral("03005|O|123.4|5.0"));
    // A blank and eight zeros clear the organisation's CIF; the authorisation flag is read where it is written.
    EXPECT_EQ(lista(QStringLiteral("SELECT FDE1CIFOPC || '|' || FDE1NOMOPC || '|' || FDE1AUTOP AS x FROM D00DE1")),
              QStringLiteral("|OPFH NUEZ|1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT FDECCOPFC FROM D00DEC")).toInt(), 1);
    // Four digits of year are followed by eight of area with two decimals: 00000250 is 2.5.
    EXPECT_EQ(lista(QStringLiteral("SELECT FP17ANO || '|' || FP17SUP || '|' || FP17PRD AS x FROM D00P17")),
              QStringLiteral("2014|2.5|001"));
    // After form 1 and parcel 0005 come eleven characters of file number, kept as text with its
    // leading zeros, and then one digit for each of the three columns: 1, 2 and 0.
    EXPECT_EQ(lista(QStringLiteral(
                  "SELECT FDCENUMPA || '|' || FDCEEXPFOR || '|' || FDCEREPMAR || FDCEAPORCA || FDCECONCER || '|' "
                  "|| FDCEOTROS AS x FROM D00DCE")),
              QStringLiteral("5|00000000123|120|DESBROCE"));
    // The maintenance lines count for the form whatever their parcels' letters (the import alone would say 0).
    EXPECT_EQ(valor(QStringLiteral("SELECT FIMPNCER FROM D00IMP")).toInt(), 1);
}

TEST_F(LectoresRemesa, SolLinesCompleteTheirParcel)
{
    // 100041A9B122 reads as form 1, parcel 0004, then 1A, 9B, 1, 2 and 2. The second SOL line
    // names parcel 9, which the block does not have: it is passed over without an error and
    // creates no parcel.
    ASSERT_TRUE(
        importaBloque({pc(1, kCifL, 4), Linea(registro("SOL", 47, kCifL, 41)).en(29, QStringLiteral("100041A9B122")),
                       Linea(registro("SOL", 47, kCifL, 41)).en(29, QStringLiteral("10009"))}));
    EXPECT_EQ(lista(QStringLiteral(
                  "SELECT FPAGAMB1 || '|' || FPAGAMB2 || '|' || FPAGMETIMP || FPAGMETELI || '|' || FPAGANCHUR AS x "
                  "FROM D00PAG")),
              QStringLiteral("1A|9B|12|2"));
}

TEST_F(LectoresRemesa, LivestockRecords)
{
    // A DPG holding the applicant lacks is created and a second application's DPG finds it again.
    const Linea dpg = Linea(registro("DPG", 107, kCifL, 81))
                          .en(29, QStringLiteral("01ES030010000001"))
                          .en(45, QStringLiteral("03"))
                          .en(77, QStringLiteral("0052"));
    // The pieces follow the fields of the record and are joined by the compiler into one text. The
    // last eight digits are the area with two decimals, 2.5 here.
    const Linea rpg = Linea(registro("RPG", 120, kCifL, 94))
                          .en(29, QStringLiteral("001"
                                                 "0001"
                                                 "0001"
                                                 "03"
                                                 "005"
                                                 "007"
                                                 "00123"
                                                 "00001"
                                                 "00000250"));
    // Measure holdings of another application of the applicant do not count.
    fila(QStringLiteral("D00SM1"), {{"FSM1CIFNIF", kCifL},
                                    {"FSM1CODSOL", 9},
                                    {"FSM1NUMORD", 7},
                                    {"FSM1CODEXP", QStringLiteral("ES030010000009")}});
    // Three measure holdings are declared, but only the first has a DPG line. This separates what
    // is stored, all three, from what counts towards the pages.
    QList<QString> gaa;
    for (const char* exp : {"ES030010000001", "ES030010000002", "ES030010000003"})
        gaa << Linea(registro("GAA", 70, kCifL, 44)).en(29, QStringLiteral("S")).en(30, QLatin1String(exp));
    // The DPG line comes before the GAA lines and creates holding ES030010000001 in D00EXP.
    ASSERT_TRUE(importaBloque(
        QList<QString>{pgr(kCifL), dpg, rpg,
                       Linea(registro("PPG", 67, kCifL, 41)).en(29, QStringLiteral("01 00000000 ")),
                       Linea(registro("VN0", 69, kCifL, 39)).en(29, QStringLiteral("NSNNNNNSN")),
                       Linea(registro("OVC", 174, kCifL, 148)).en(29, QStringLiteral("SNSASOCIACION")),
                       Linea(registro("LAC", 59, kCifL, 33)).en(29, QStringLiteral("NSN")),
                       Linea(registro("ES2", 116, kCifL, 90)).en(29, QStringLiteral("01ES030010000001001")),
                       Linea(registro("ES4", 88, kCifL, 62)).en(29, QStringLiteral("01ES03001000000102"))} +
        gaa));
    // The same DPG line makes a second application. D00EXP must keep its one row, while D00DPG
    // gains a row that points to the same holding number 1.
    ASSERT_TRUE(importaBloque({dpg}));
    // The "0052" from column 77 is municipality 005 followed by holding type 2.
    EXPECT_EQ(lista(QStringLiteral(
                  "SELECT FEXPNUMORD || '|' || FEXPCODEXP || '|' || FEXPCODPRV || FEXPCODMUN || '|' || FEXPTIPEXP AS x "
                  "FROM D00EXP")),
              QStringLiteral("1|ES030010000001|03005|2"));
    EXPECT_EQ(lista(QStringLiteral("SELECT FDPGCODSOL || ':' || FDPGORDEXP AS x FROM D00DPG ORDER BY FDPGCODSOL")),
              QStringLiteral("1:1;2:1"));
    // Both holding codes blank: none stored.
    EXPECT_EQ(lista(QStringLiteral(
                  "SELECT FRPGNUMPA || '|' || FRPGCODPRV || FRPGCODMUN || '|' || FRPGSUPDEC || '|' || FRPGCODEXP AS x "
                  "FROM D00RPG")),
              QStringLiteral("1|03005|2.5|"));
    // Numbering starts at 1 although application 9 already has a row numbered 7, so the next
    // number is sought within the application.
    EXPECT_EQ(lista(QStringLiteral(
                  "SELECT FSM1NUMORD || ':' || FSM1CODEXP AS x FROM D00SM1 WHERE FSM1CODSOL = 1 ORDER BY FSM1NUMORD")),
              QStringLiteral("1:ES030010000001;2:ES030010000002;3:ES030010000003"));
    // Three GAA lines make three holdings but a single D00GAN row.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) || ':' || max(FGANTRHSM4) FROM D00GAN")), QStringLiteral("1:1"));
    // A blank, eight zeros and a blank after the 01 leave the number empty, as happens to the
    // organisation's CIF in the P31 record.
    EXPECT_EQ(valor(QStringLiteral("SELECT FPRODNIPRO FROM D00PRO")).toString(), QString());
    EXPECT_EQ(lista(QStringLiteral("SELECT FVN0VENLEC || FVN0VENDIR || FVN0NUMMAX AS x FROM D00VN0")),
              QStringLiteral("100"));
    EXPECT_EQ(lista(QStringLiteral("SELECT FPGRLIBREG || FPGRRENLEC AS x FROM D00PGR")), QStringLiteral("01"));
    EXPECT_EQ(lista(QStringLiteral("SELECT FRAZMEDIDA || '|' || FRAZRAZA || '|' || FRAZCODEXP AS x FROM D00RAZ")),
              QStringLiteral("S2|001|ES030010000001"));
    // The measure holdings count where the applicant has the holding (the one DPG line made).
    EXPECT_EQ(lista(QStringLiteral(
                  "SELECT FIMPNPGR || FIMPNVN0 || FIMPNOVCAL || FIMPNLAC || FIMPNGANA AS x FROM D00IMP WHERE "
                  "FIMPCODSOL = 1")),
              QStringLiteral("11111"));
}

TEST_F(LectoresRemesa, APGRBeforeAnyHeaderMakesTheApplication)
{
    // A block without DG0 (which no pre-load lists): its PGR line makes the header rows.
    const QString r = fichero(bloque(kCifL, {pgr(kCifL), Linea(registro("LAC", 59, kCifL, 33))}));
    // The candidate is filled by hand and passed straight to the import, because the pre-load
    // would not offer a block without DG0.
    Importar::Candidato c;
    c.cifNifBloque = kCifL;
    c.linea = 1;
    ASSERT_TRUE(
        Importar::ImportarRemesaSolicitudes(datos, prompter, progreso, r, {c}, 100, EstadoImportadas::Cerradas));
    EXPECT_TRUE(prompter.errors.isEmpty());
    // Each header table must have exactly one row, so the LAC line that follows has to use the
    // application made by PGR and not create another.
    for (const char* t : {"D00DEC", "D00DE1", "D00DE2", "D00DE3", "D00IMP", "D00ASR"})
        EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(t))).toInt(), 1) << t;
    // The text is the province 03 followed by one page for PGR and one for LAC.
    EXPECT_EQ(valor(QStringLiteral("SELECT FIMPPRODEC || FIMPNPGR || FIMPNLAC FROM D00IMP")), QStringLiteral("0311"));
    // Passing Cerradas leaves the application in state 2.
    EXPECT_EQ(valor(QStringLiteral("SELECT FDE2ESTPAC FROM D00DE2")).toInt(), 2);

    // After a DG7 the header rows exist: a PGR line adds its own row only.
    solicitante(QStringLiteral("22222222J"));
    ASSERT_TRUE(importa(
        bloque(QStringLiteral("22222222J"), {dg7(QStringLiteral("22222222J")), pgr(QStringLiteral("22222222J"))})));
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.value(0).description.toStdString();
    // The CIF filter is needed because the first applicant's PGR row is in the same table.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM D00PGR WHERE FPGRCIFNIF = '22222222J'")).toInt(), 1);
}

TEST_F(LectoresRemesa, PageCountsOfTheImportedApplication)
{
    // 23 lines of form 1 (11 a page) and 9 of form 7 (9 a page), one parcel each.
    QList<QString> lineas;
    for (int p = 1; p <= 23; ++p) lineas << pc(1, kCifL, p);
    for (int p = 1; p <= 9; ++p) lineas << pc7(kCifL, 100 + p);
    ASSERT_TRUE(importaBloque(lineas));
    // 23 lines fill two pages of 11 and start a third, 9 lines fill one page of form 7, and no
    // page goes to FIMPNCAS. With the DG0 page the total is 3 + 1 + 0 + 1 = 5.
    EXPECT_EQ(valor(QStringLiteral(
                  "SELECT FIMPNPAC1 || '|' || FIMPNREM || '|' || FIMPNCAS || '|' || FIMPTOTIMP FROM D00IMP")),
              QStringLiteral("3|1|0|5"));  // with the DG0 page
    // The division rounds up: nothing needs no page, 11 lines exactly fill one, and the twelfth
    // opens a second.
    EXPECT_EQ(Importar::Paginas(0, 11), 0);
    EXPECT_EQ(Importar::Paginas(11, 11), 1);
    EXPECT_EQ(Importar::Paginas(12, 11), 2);
}

TEST_F(LectoresRemesa, MainAreaAndProvinceOfAClosedApplication)
{
    // Province 60 of another community takes no part; of 03 (10 ha), 09 (5 ha) and 16 (20 ha) 16 is the largest and
    // the figure adds the provinces that were the largest in turn.
    fila(QStringLiteral("M00PRV"), {{"FPRVCODPRV", QStringLiteral("60")},
                                    {"FPRVNOMBRE", QStringLiteral("OTRA")},
                                    {"FPRVCODCMA", QStringLiteral("02")}});
    // Province goes in column 78 and area in column 126, as eight digits with two decimals:
    // 00001000 is 10 ha.
    auto en = [&](int parcela, const char* prv, const char* area) {
        return Linea(pc(1, kCifL, parcela)).en(78, QLatin1String(prv)).en(126, QLatin1String(area));
    };
    ASSERT_TRUE(importaBloque(
        {en(1, "03", "00001000"), en(2, "09", "00000500"), en(3, "16", "00002000"), en(4, "60", "00001500")},
        EstadoImportadas::Cerradas));
    // Taken in turn, 03 leads with 10, 09 with 5 does not pass it, and 16 with 20 does. The figure
    // is 10 + 20 = 30, neither the total of 35 nor the 20 of the winner.
    EXPECT_EQ(valor(QStringLiteral("SELECT FIMPPROSUP || '|' || FIMPSUPSUP FROM D00IMP")), QStringLiteral("16|30.0"));

    // The region's community wins a tie, in either order; an empty list has none.
    Error e;
    using Lugar = ResumenSuperficies::SuperficieLugar;
    // Province 03 belongs to community 01 and province 60 to 02, both with 10 ha. Expecting 01 in
    // both orders shows that the tie is not settled by whichever place comes first.
    EXPECT_EQ(ResumenSuperficies::calculaComunidad(
                  datos, {Lugar{QStringLiteral("60"), 10, 0}, Lugar{QStringLiteral("03"), 10, 0}}, e),
              QStringLiteral("01"));
    EXPECT_EQ(ResumenSuperficies::calculaComunidad(
                  datos, {Lugar{QStringLiteral("03"), 10, 0}, Lugar{QStringLiteral("60"), 10, 0}}, e),
              QStringLiteral("01"));
    EXPECT_EQ(ResumenSuperficies::calculaComunidad(datos, {}, e), QString());
    // One check covers the three calls above: an empty list is an ordinary input that gives an
    // empty code and no error.
    EXPECT_FALSE(e);
}
