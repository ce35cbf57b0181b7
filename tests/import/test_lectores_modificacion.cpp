// The modification records of the remittance import: MI and MF lines over the parcels and history copied from the
// application a modification replaces, MRA, MCI, MCF and MDC.
#include <gtest/gtest.h>

#include "importacion_fixture.h"

using namespace LineasRemesa;

namespace {

// The constructor seeds this applicant, and the line builders and modificacion write the same CIF,
// so a test's block falls on the applicant who already has application 1.
const QString kCifMod = QStringLiteral("22222222J");

// The constructor runs anew for each test and seeds application 1. A test builds records with mi
// and mf, wraps them with modificacion, runs importa and reads the outcome with lista or filas.
// The import writes application 2 as a changed copy of application 1, which is why most queries
// select on number 2.
class LectoresModificacion : public ::testing::Test, public ImportacionFixture {
public:
    // The applicant with application 1 remitted with areas: parcel 1/5 (crop 001) on enclosures 1 and 2 of polygon 7
    // parcel 123, and its history as printed.
    LectoresModificacion()
    {
        solicitante(kCifMod);
        solicitud(kCifMod, 1);
        // An application imported as Cerradas has FDE2ESTPAC 2 (see
        // APGRBeforeAnyHeaderMakesTheApplication); the one to be replaced here is seeded with 3.
        pon("D00DE2", {{"FDE2ESTPAC", 3}}, kCifMod, 1);
        pon("D00DE1", {{"FDE1SUPERFI", 1}}, kCifMod, 1);
        // Parcel 1/5 is its own origin: 1 and 5 stand again in FPAGIMPORI and FPAGPAORI. The tests
        // rely on this, since a parcel renumbered to 1/8 must still show 1/5 in those two columns.
        filaSolicitud("D00PAG",
                      {{"FPAGNUMIMP", 1},
                       {"FPAGNUMPA", 5},
                       {"FPAGNUMORD", 1},
                       {"FPAGCODPRD", QStringLiteral("001")},
                       {"FPAGIMPORI", 1},
                       {"FPAGPAORI", 5}},
                      kCifMod, 1);
        filaSolicitud("D00HPA", {{"FHPANUMIMP", 1}, {"FHPANUMPA", 5}, {"FHPACODPRD", QStringLiteral("001")}}, kCifMod,
                      1);
        // r serves as enclosure number, line number and order number at once. Orders 1 and 2 are
        // then taken in D00PCA, so the next enclosure the import creates must get 3.
        for (int r = 1; r <= 2; ++r) {
            fila(QStringLiteral("D00PCA"), {{"FPCACIFNIF", kCifMod},
                                            {"FPCACODPRV", QStringLiteral("03")},
                                            {"FPCACODMUN", QStringLiteral("005")},
                                            {"FPCAPOLIGO", 7},
                                            {"FPCAPARCE", 123},
                                            {"FPCARECINT", r},
                                            {"FPCANUMORD", r}});
            // FPACSUPSOL 0.5 marks these lines. An MF line built here gives no value for that
            // column, so after the import 0.5 means a line carried over from application 1 and 0.0
            // a newly made one.
            filaSolicitud("D00PAC",
                          {{"FPACNUMIMP", 1},
                           {"FPACNUMPA", 5},
                           {"FPACNUMPAC", r},
                           {"FPACCODPRV", QStringLiteral("03")},
                           {"FPACCODMUN", QStringLiteral("005")},
                           {"FPACPOLIGO", 7},
                           {"FPACPARCE", 123},
                           {"FPACRECINT", r},
                           {"FPACSUPSOL", 0.5}},
                          kCifMod, 1);
            // FHPCSUPSEM, FHPCSUPCAT and FHPCNUMALM are not seeded, so the 1.25, 4.0 and 3 found
            // in them later were brought by the MI lines.
            filaSolicitud("D00HPC",
                          {{"FHPCNUMIMP", 1},
                           {"FHPCNUMPA", 5},
                           {"FHPCNUMPAC", r},
                           {"FHPCCODPRV", QStringLiteral("03")},
                           {"FHPCCODMUN", QStringLiteral("005")},
                           {"FHPCPOLIGO", 7},
                           {"FHPCPARCE", 123},
                           {"FHPCRECINT", r}},
                          kCifMod, 1);
        }
    }

    // An MI line of parcel 1/5 (ordinal 1) on the enclosure.
    static QString mi(int recinto, std::initializer_list<std::pair<QString, QVariant>> mas = {})
    {
        // Ordinal 1 is the number by which an MF line names this parcel as its origin. The areas
        // 2.5 and 1.25 differ from the 3.0 and 1.5 of mf, so a stored value shows which record it
        // came from. Some values change on the way in: LineaA and LineaG become the letters "AG",
        // variety "000" of crop 001 becomes "...", and width 2.0 is stored as 1.
        QString l = descrita("MI1", kCifMod,
                             {{"Ordinal", 1},
                              {"FHPANUMIMP", 1},
                              {"FHPANUMPA", 5},
                              {"FHPASUPPA", 2.5},
                              {"FHPACODPRD", QStringLiteral("001")},
                              {"FHPACODVAR", QStringLiteral("000")},
                              {"LineaA", true},
                              {"LineaG", true},
                              {"FHPCCODPRV", QStringLiteral("03")},
                              {"FHPCCODMUN", QStringLiteral("005")},
                              {"FHPCPOLIGO", 7},
                              {"FHPCPARCE", 123},
                              {"FHPCRECINT", recinto},
                              {"FHPCSUPSEM", 1.25},
                              {"FPCASUPCAT", 4.0},
                              {"FHPASECREG", QStringLiteral("S")},
                              {"FHPAANCHUR", 2.0},
                              {"FHPCNUMALM", 3}});
        for (const auto& [campo, valor] : mas) {
            const FixedRecord::Field* f = Funciones::oRegistrosRemesa().find(QStringLiteral("MI1"))->field(campo);
            l.replace(f->start - 1, f->width, valor.toString());
        }
        return l;
    }
    // An MF line of form 1 or 3 on the enclosure of polygon 7 parcel 123.
    static QString mf(int ordinal, bool anadida, int impreso, int parcela, int linea, int recinto, const char* cultivo)
    {
        // The ordinal picks the origin: 1 is the parcel of the MI lines, 0 means none, and a
        // number that no MI line gave refuses the block. Only form 3 uses the MF3 layout; another
        // form number would be written as MF1. On import FPAGTIPDER "N" becomes 2 and width 4.0
        // becomes 2.
        return descrita(impreso == 3 ? "MF3" : "MF1", kCifMod,
                        {{"Ordinal", ordinal},
                         {"FPAGALTMOD", anadida},
                         {"FPAGNUMIMP", impreso},
                         {"FPAGNUMPA", parcela},
                         {"FPACNUMPAC", linea},
                         {"FPAGSUPPA", 3.0},
                         {"FPAGCODPRD", QLatin1String(cultivo)},
                         {"FPAGCODVAR", QStringLiteral("000")},
                         {"LineaR", true},
                         {"FPAGTIPDER", QStringLiteral("N")},
                         {"FPACCODPRV", QStringLiteral("03")},
                         {"FPACCODMUN", QStringLiteral("005")},
                         {"FPACPOLIGO", 7},
                         {"FPACPARCE", 123},
                         {"FPACRECINT", recinto},
                         {"FPACSUPSEM", 1.5},
                         {"FPCASUPCAT", 4.0},
                         {"FPAGAPARCE", true},
                         {"FPAGANCHUR", 4.0},
                         {"FPACNUMPIS", 6}});
    }
    QStringList modificacion(const QList<QString>& lineas)
    {
        return bloque(kCifMod, QList<QString>{Linea(dg0(kCifMod)).en(71, QStringLiteral("M"))} + lineas);
    }
    QString lista(const QString& sql)
    {
        // The inner query must name its column x. A NULL in one concatenated column makes the
        // whole x NULL, and group_concat then leaves that row out, so a missing value shows as a
        // missing row. No rows at all give an empty text.
        return valor(QStringLiteral("SELECT group_concat(x, ';') FROM (%1)").arg(sql)).toString();
    }
    // The rows of the application's table as text, without the columns every row has of its own.
    QString filas(const char* tabla, int solicitud)
    {
        // Column names start with F and the table name without its first three characters: D00PAG
        // gives FPAG, hence FPAGCODSOL. A table that breaks this pattern cannot be passed.
        const QString pre = QStringLiteral("F") + QLatin1String(tabla).mid(3);
        Error e;
        // Only the application number is filtered, not the CIF, so rows of two applicants with the
        // same number would be mixed. The order by Id keeps two texts comparable.
        const RowList f = datos.LeerLista(
            QStringLiteral("SELECT * FROM %1 WHERE %2CODSOL = ? ORDER BY Id").arg(QLatin1String(tabla), pre),
            {solicitud}, e);
        // Without this check a failed query could pass for an empty table, and two such texts
        // would compare as equal.
        EXPECT_FALSE(e);
        QString out;
        for (int i = 0; i < f.rowCount(); ++i) {
            for (int c = 0; c < f.columnCount(); ++c) {
                const QString n = f.columnName(c);
                // These columns differ between two otherwise equal copies: the key, the
                // application number, and the user and date of the last write. Leaving them out
                // lets application 3 be compared with application 2.
                if (n == QLatin1String("Id") || n == pre + QStringLiteral("CODSOL") || n == QLatin1String("Usuario") ||
                    n == QLatin1String("Fecha_Modificacion"))
                    continue;
                out += n + QLatin1Char('=') + f.value(i, c).toString() + QLatin1Char('|');
            }
            out += QLatin1Char('\n');
        }
        return out;
    }
};

}  // namespace

TEST_F(LectoresModificacion, InitialAndFinalStatesOverTheCopiedParcels)
{
    const QString mra = descrita("MRA", kCifMod, {{"FASRRPUTOT", 3.5}, {"FASRRMZTOT", 1.25}, {"FASRRETCOP", 0.5}});
    ASSERT_TRUE(importa(modificacion({
        mi(1),
        mi(3),                            // an enclosure the applicant lacks
        mf(1, false, 1, 8, 1, 1, "003"),  // replaces the parcel that came from MI parcel 1/5
        mf(1, false, 1, 8, 2, 2, "003"),
        mf(1, true, 1, 9, 1, 1, "001"),   // added
        mf(0, false, 3, 4, 1, 2, "001"),  // no origin
        mra,
    })));
    // importa also returns true when a block was refused, so the error list has to be checked as
    // well. The message is evaluated only if the assertion fails, and then errors[0] exists.
    ASSERT_TRUE(prompter.errors.isEmpty()) << prompter.errors[0].description.toStdString();
    // The history: the parcel's columns, its lines, the new enclosure with the next order number.
    EXPECT_EQ(lista(QStringLiteral(
                  "SELECT FHPASUPPA || '|' || FHPACODVAR || '|' || FHPALINAYU || '|' || FHPAANCHUR || '|' || "
                  "FHPAIMPORI || '/' || FHPAPAORI || '|' || FHPASECREG AS x FROM D00HPA WHERE FHPACODSOL = 2")),
              QStringLiteral("2.5|...|AG|1|1/5|S"));
    EXPECT_EQ(lista(QStringLiteral(
                  "SELECT FHPCNUMPAC || ':' || FHPCRECINT || ':' || FHPCSUPSEM || ':' || FHPCSUPCAT || ':' || "
                  "FHPCNUMALM AS x FROM D00HPC WHERE FHPCCODSOL = 2 ORDER BY FHPCNUMPAC")),
              QStringLiteral("1:1:1.25:4.0:3;2:3:1.25:4.0:3"));
    // Enclosure 2 was seeded without an area and has no MI line, so its 4.0 was brought by the MF
    // lines.
    EXPECT_EQ(lista(QStringLiteral(
                  "SELECT FPCARECINT || ':' || FPCANUMORD || ':' || FPCASUPCAT AS x FROM D00PCA ORDER BY FPCARECINT")),
              QStringLiteral("1:1:4.0;2:2:4.0;3:3:4.0"));
    // The final state: the replaced parcel keeps its origin and is marked modified; the added one is marked added;
    // the one without origin has 0 and 0. Variety "000" stays for crop 003 only.
    EXPECT_EQ(
        lista(QStringLiteral(
            "SELECT FPAGNUMIMP || '/' || FPAGNUMPA || '|' || FPAGIMPORI || '/' || FPAGPAORI || '|' || "
            "FPAGMODIFI || FPAGALTMOD || '|' || FPAGCODVAR || '|' || FPAGLINAYU || '|' || FPAGTIPDER || "
            "'|' || FPAGANCHUR || FPAGAPARCE AS x FROM D00PAG WHERE FPAGCODSOL = 2 ORDER BY FPAGNUMIMP, FPAGNUMPA")),
        QStringLiteral("1/8|1/5|10|000|R|2|21;1/9|1/5|01|...|R|2|21;3/4|0/0|00|...|R|2|21"));
    // The copied lines follow their parcel to its final number; the others are new.
    EXPECT_EQ(lista(QStringLiteral(
                  "SELECT FPACNUMIMP || '/' || FPACNUMPA || '/' || FPACNUMPAC || ':' || FPACRECINT || ':' || "
                  "FPACSUPSEM || ':' || FPACSUPSOL || ':' || FPACNUMPIS AS x FROM D00PAC WHERE FPACCODSOL = 2 "
                  "ORDER BY FPACNUMIMP, FPACNUMPA, FPACNUMPAC")),
              QStringLiteral("1/8/1:1:1.5:0.5:6;1/8/2:2:1.5:0.5:6;1/9/1:1:1.5:0.0:6;3/4/1:2:1.5:0.0:6"));
    EXPECT_EQ(lista(QStringLiteral(
                  "SELECT FASRRPUTOT || '|' || FASRRMZTOT || '|' || FASRRETCOP AS x FROM D00ASR WHERE FASRCODSOL = 2")),
              QStringLiteral("3.5|1.25|0.5"));
    // The single MRA record is counted as one page of the new application.
    EXPECT_EQ(valor(QStringLiteral("SELECT FIMPNMRAS FROM D00IMP WHERE FIMPCODSOL = 2")).toInt(), 1);
}

// An added parcel's lines are its own even when it names an origin: the origin's lines stay for the parcel that
// replaces it. Box 6 of the final state comes from column 163.
TEST_F(LectoresModificacion, AnAddedParcelTakesNoLineOfItsOrigin)
{
    QString conSeis = mf(1, true, 1, 9, 1, 1, "001");
    // QString counts from 0, so index 162 is column 163. One character replaces another and the
    // later columns stay in place.
    conSeis[162] = QLatin1Char('S');
    // The lines of added parcel 1/9 come before those of 1/8, though both name ordinal 1. Were
    // lines handed to whichever parcel comes first, 9 would show 0.5 and 8 would show 0.0.
    ASSERT_TRUE(importa(modificacion({mi(1), mi(2), conSeis, mf(1, true, 1, 9, 2, 2, "001"),
                                      mf(1, false, 1, 8, 1, 1, "001"), mf(1, false, 1, 8, 2, 2, "001")})));
    ASSERT_TRUE(prompter.errors.isEmpty()) << prompter.errors[0].description.toStdString();
    EXPECT_EQ(lista(QStringLiteral(
                  "SELECT FPACNUMPA || '/' || FPACNUMPAC || ':' || FPACSUPSOL AS x FROM D00PAC WHERE FPACCODSOL = 2 "
                  "ORDER BY FPACNUMPA, FPACNUMPAC")),
              QStringLiteral("8/1:0.5;8/2:0.5;9/1:0.0;9/2:0.0"));
    const QString nueve =
        valor(QStringLiteral("SELECT FPAGCUAASR FROM D00PAG WHERE FPAGCODSOL = 2 AND FPAGNUMPA = 9")).toString();
    const QString ocho =
        valor(QStringLiteral("SELECT FPAGCUAASR FROM D00PAG WHERE FPAGCODSOL = 2 AND FPAGNUMPA = 8")).toString();
    // FPAGCUAASR joins box numbers with hyphens. Splitting it first keeps a 6 inside another
    // number, such as 16, from counting as box 6.
    EXPECT_TRUE(nueve.split(QLatin1Char('-')).contains(QStringLiteral("6")))
        << nueve.toStdString() << "/" << conSeis.mid(150, 20).toStdString();
    // Only the first line of parcel 9 carries the S, so parcel 8 must not get the box, even though
    // both parcels share an origin.
    EXPECT_FALSE(ocho.split(QLatin1Char('-')).contains(QStringLiteral("6"))) << ocho.toStdString();
}

TEST_F(LectoresModificacion, ARowTheCopyLacksRefusesTheBlock)
{
    // The applicant's parcels, enclosures and applications, which the rolled-back block leaves as they were (the
    // lock taken and released around it stamps his row).
    const auto estado = [&] {
        QString s;
        // Application 2 does not exist yet and gives empty texts, so a row left behind by a
        // refused block would change the result. D00PCA has no application number in this fixture
        // and is read separately below.
        for (const char* tabla : {"D00DEC", "D00PAG", "D00PAC", "D00HPA", "D00HPC"})
            s += filas(tabla, 1) + filas(tabla, 2);
        return s + lista(QStringLiteral("SELECT FPCARECINT || ':' || FPCANUMORD AS x FROM D00PCA"));
    };
    const QString antes = estado();
    // Parcel 1/7 has no history row in the application the modification replaces.
    QString otra = mi(1);
    // Index 32 is column 33, where the four-digit parcel number starts: 0005 becomes 0007. The
    // replacement must also have four digits, or the later fields would shift.
    otra.replace(32, 4, QStringLiteral("0007"));
    ASSERT_TRUE(importa(modificacion({mi(1), otra})));
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors[0].description.startsWith(QStringLiteral("Línea 4: ")))
        << prompter.errors[0].description.toStdString();
    EXPECT_EQ(prompter.errors[0].procedure, QStringLiteral("ImportaMODPAC_Inicial"));
    // So does an MF line whose origin no copied parcel has.
    prompter.errors.clear();
    // The only MI line has ordinal 1, so ordinal 2 leads to no parcel.
    ASSERT_TRUE(importa(modificacion({mi(1), mf(2, false, 1, 8, 1, 1, "001")})));
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors[0].procedure, QStringLiteral("ImportaMODPAC_Final"));
    EXPECT_EQ(estado(), antes);
    // The comparison above shows only that nothing changed; this shows that no header row of
    // application 2 is there, although each block began with a DG0 line.
    EXPECT_TRUE(filas("D00DEC", 2).isEmpty());
}

TEST_F(LectoresModificacion, AnMILineAsLongAsTheAgencyTableRefusesTheFile)
{
    const QString antes = instantanea();
    // Cut at 278 characters, the line ends before FHPAANCHUR is complete. Unlike a row the copy
    // lacks, which refuses one block while importa returns true, a line too short for its layout
    // makes importa return false.
    ASSERT_FALSE(importa(modificacion({mi(1).left(278)})));
    // The refusal is reported through the log and not the error list; last() needs at least one
    // entry.
    ASSERT_FALSE(prompter.log.isEmpty());
    const QString m = prompter.log.last().text;
    EXPECT_TRUE(m.contains(QStringLiteral("3")) && m.contains(QStringLiteral("campo FHPAANCHUR"))) << m.toStdString();
    EXPECT_EQ(instantanea(), antes);
}

TEST_F(LectoresModificacion, FormTwoLinesAndDocumentsChangeNothing)
{
    // This empty modification makes application 2 as the yardstick. Applications 2 and 3 both come
    // from a modification block, so whatever the DG0 line writes is the same in both and only the
    // effect of the records below could differ.
    ASSERT_TRUE(importa(modificacion({})));
    ASSERT_TRUE(importa(modificacion({
        descrita("MCI", kCifMod,
                 {{"FHPCNUMPA", 5},
                  {"FHPCCODPRV", QStringLiteral("03")},
                  {"FHPCCODMUN", QStringLiteral("005")},
                  {"FHPCPOLIGO", 7},
                  {"FHPCPARCE", 123},
                  {"FHPCRECINT", 1}}),
        descrita("MCF", kCifMod,
                 {{"FPACNUMPA", 5},
                  {"FPACNUMPAC", 1},
                  {"FPACCODPRV", QStringLiteral("03")},
                  {"FPACCODMUN", QStringLiteral("005")},
                  {"FPACPOLIGO", 7},
                  {"FPACPARCE", 123},
                  {"FPACRECINT", 1}}),
        descrita("MDC", kCifMod,
                 {{"FDECDOCPLA", true}, {"FDECCTAB", true}, {"FDE2OBSMOD", QStringLiteral("OBSERVACIONES")}}),
    })));
    ASSERT_TRUE(prompter.errors.isEmpty()) << prompter.errors[0].description.toStdString();
    // The enclosure lines exist in form 1 only: application 3 is as application 2, which had no such lines.
    for (const char* tabla : {"D00PAG", "D00PAC", "D00HPA", "D00HPC", "D00DEC", "D00DE2"})
        EXPECT_EQ(filas(tabla, 3), filas(tabla, 2)) << tabla;
    // Two empty texts would also be equal; this shows that parcel lines were really copied and
    // compared.
    EXPECT_FALSE(filas("D00PAC", 3).isEmpty());
}
