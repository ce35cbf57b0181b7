/*
 * Exercises the partner list of an application and the enclosures declared for a holding, against
 * a database that each case fills for itself. A case creates the application with solicitud, adds
 * parcels where it needs them, calls the functions under test and reads the tables back by SQL, so
 * stored rows are checked apart from return values. The applicant, the application number and the
 * message log in prompter are shared fixture state, and the log piles up until a case clears it.
 * The stored state decides the outcome: in these cases 0 and 1 accept a write, while 2 and 3
 * refuse it with a message.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "shell/db/solicitud_cerrada.h"
#include "livestock/ganaderia_fixture.h"
#include "livestock/profesionales.h"
#include "livestock/recintos_pgr.h"

using namespace Ganaderia;

namespace {

// Joins Google Test's life cycle to the livestock fixture, whose cif, sol, nextId and t the
// helpers use without being passed them. The rows they read or write by applicant therefore belong
// to one application.
class SociosRecintos : public ::testing::Test, public GanaderiaFixture {
protected:
    // Rows of a query as "a|b|c", without the value-type prefixes.
    QStringList filas(const QString& sql, const QVariantList& params = {})
    {
        // The captured start of text or bar is put back by \1, so only the type letter and its
        // colon go: "i:1|t:22222222J" becomes "1|22222222J". A colon inside a value survives,
        // since no bar precedes its letter.
        static const QRegularExpression prefijo(QStringLiteral("(^|\\|)[a-z]:"));
        return DbSnapshot::rows(t.db(), sql, params).replaceInStrings(prefijo, QStringLiteral("\\1"));
    }
    QStringList socios()
    {
        // Sorted by line number, because the cases compare the whole list and SQL promises no
        // order without it.
        return filas(QStringLiteral("SELECT FPRONUMORD, FPRODNIPRO FROM D00PRO WHERE FPROCIFNIF = ? AND FPROCODSOL = ? "
                                    "ORDER BY FPRONUMORD"),
                     {cif, sol});
    }
    int estado()
    {
        // No values are passed for the two placeholders; valor supplies them, so they have to stay
        // in the order applicant, then application.
        return valor(QStringLiteral("SELECT FDE2ESTPAC FROM D00DE2 WHERE FDE2CIFNIF = ? AND FDE2CODSOL = ?")).toInt();
    }

    // A parcel of the application with its aid line and one enclosure line per area given.
    void parcela(int pa, const QString& linea, const QList<double>& areas)
    {
        // Ids come from the shared counter, which keeps them distinct across parcels and enclosure
        // lines.
        t.exec(QStringLiteral("INSERT INTO D00PAG (Id, FPAGCIFNIF, FPAGCODSOL, FPAGNUMIMP, FPAGNUMPA, FPAGLINAYU) "
                              "VALUES (?, ?, ?, 1, ?, ?)"),
               {nextId++, cif, sol, pa, linea});
        // Parcel and enclosure numbers are derived so that expected rows can be worked out:
        // parcela(1, "O", {1.5, 2}) stores parcel 101 with enclosures 1 and 2, areas 1.5 and 2. An
        // empty list of areas would leave the aid line without enclosures.
        for (int i = 0; i < areas.size(); ++i)
            t.exec(QStringLiteral("INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACNUMIMP, FPACNUMPA, FPACNUMPAC, "
                                  "FPACCODPRV, FPACCODMUN, FPACPOLIGO, FPACPARCE, FPACRECINT, FPACSUPSEM) VALUES "
                                  "(?, ?, ?, 1, ?, ?, '03', '014', 5, ?, ?, ?)"),
                   {nextId++, cif, sol, pa, i + 1, 100 + pa, i + 1, areas[i]});
    }
    static QStringList resumen(const std::vector<RecintoPGR>& rs)
    {
        // One text per enclosure, such as "1/2 O 0.76 *": parcel, enclosure line, aid line, area
        // and a star when marked. The area uses the default number format, so 2 appears as "2" and
        // an unrounded 0.755 would show up as such.
        QStringList out;
        for (const RecintoPGR& r : rs)
            out << QStringLiteral("%1/%2 %3 %4%5")
                       .arg(r.numPA)
                       .arg(r.numPAC)
                       .arg(r.linAyu)
                       .arg(r.superficie)
                       .arg(r.marcado ? QStringLiteral(" *") : QString());
        return out;
    }
};

TEST_F(SociosRecintos, PartnersAreRenumberedOneToNAndTheApplicationReopens)
{
    // Starts in state 1, so the 0 expected after the save can only come from the save itself.
    solicitud({QStringLiteral("FDECPAGEXP")}, 1);
    ASSERT_TRUE(
        GuardaProfesionales(datos, prompter, cif, sol,
                            {QStringLiteral("22222222J"), QStringLiteral("33333333P"), QStringLiteral("B12345674")},
                            QDate(2013, 4, 2))
            .guardado);
    // Numbers follow the order of the list passed in, not the order of the NIFs.
    EXPECT_EQ(socios(), (QStringList{QStringLiteral("1|22222222J"), QStringLiteral("2|33333333P"),
                                     QStringLiteral("3|B12345674")}));
    EXPECT_EQ(estado(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT FDE2FECMOD FROM D00DE2 WHERE FDE2CIFNIF = ? AND FDE2CODSOL = ?")).toString(),
              QStringLiteral("2013-04-02"));

    // The middle one removed: two rows, numbered 1 and 2; an empty list removes them all.
    ASSERT_TRUE(
        GuardaProfesionales(datos, prompter, cif, sol, {QStringLiteral("22222222J"), QStringLiteral("B12345674")})
            .guardado);
    // The last partner moves from 3 to 2: the numbers are closed up after a removal, with no gap
    // left.
    EXPECT_EQ(socios(), (QStringList{QStringLiteral("1|22222222J"), QStringLiteral("2|B12345674")}));
    Error e;
    EXPECT_EQ(LeeProfesionales(datos, cif, sol, e),
              (QStringList{QStringLiteral("22222222J"), QStringLiteral("B12345674")}));
    // An empty list counts as a successful save, not as a refusal.
    ASSERT_TRUE(GuardaProfesionales(datos, prompter, cif, sol, {}).guardado);
    EXPECT_TRUE(socios().isEmpty());
    // The log was never cleared, so this covers all three saves.
    EXPECT_TRUE(prompter.texts().isEmpty());
}

TEST_F(SociosRecintos, PartnersRefuseTheApplicantsNifAndAClosedApplication)
{
    solicitud({QStringLiteral("FDECPAGEXP")});
    ASSERT_TRUE(GuardaProfesionales(datos, prompter, cif, sol, {QStringLiteral("22222222J")}).guardado);
    // The applicant's NIF goes first in one pass and last in the other, inserting at index 1 of a
    // one-element list being an append. A check that looked at a single position would miss one of
    // them.
    for (int linea = 0; linea < 2; ++linea) {
        QStringList lista{QStringLiteral("33333333P")};
        lista.insert(linea, cif);
        const auto r = GuardaProfesionales(datos, prompter, cif, sol, lista);
        EXPECT_FALSE(r.guardado);
        // A refusal by rule is not an error: guardado is false while error stays empty, and the
        // reason reaches the user through the prompter.
        EXPECT_FALSE(r.error);
    }
    EXPECT_EQ(prompter.texts(), QStringList(2, kNifSolicitanteEnSocios));
    // The partner saved at the start is still there, so a refused list must not clear the old rows
    // first.
    EXPECT_EQ(socios(), QStringList{QStringLiteral("1|22222222J")});

    t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC = 3"));
    prompter.log.clear();
    EXPECT_FALSE(GuardaProfesionales(datos, prompter, cif, sol, {QStringLiteral("33333333P")}).guardado);
    Error e;
    // Deleting a single line obeys the same closed-state rule as saving the list, with the same
    // message.
    EXPECT_FALSE(BorraProfesional(datos, prompter, cif, sol, 1, e));
    EXPECT_EQ(prompter.texts(), QStringList(2, Funciones::kDeclaracionCerrada));
    EXPECT_EQ(socios(), QStringList{QStringLiteral("1|22222222J")});

    // Only the state changes here, so the deletion that now succeeds shows that the state was what
    // blocked it.
    t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC = 0"));
    EXPECT_TRUE(BorraProfesional(datos, prompter, cif, sol, 1, e));
    EXPECT_FALSE(e);
    EXPECT_TRUE(socios().isEmpty());
    EXPECT_FALSE(BorraProfesional(datos, prompter, cif, sol, 1, e));  // a line never saved
}

TEST_F(SociosRecintos, OnlyTheFourPastureAidLinesAreOffered)
{
    // The match is exact: lower case, a leading space, swapped letters and the empty code are all
    // refused, although "OU" itself passes.
    for (const char* l : {"O", "OU", "U", "R"}) EXPECT_TRUE(LineaDePastos(QLatin1String(l))) << l;
    for (const char* l : {"OR", "A", "", "o", "UO", " O"}) EXPECT_FALSE(LineaDePastos(QLatin1String(l))) << l;

    solicitud({});
    parcela(1, QStringLiteral("OU"), {1.5, 2});
    parcela(2, QStringLiteral("OR"), {3});
    parcela(3, QStringLiteral("R"), {4.25});
    Error e;
    // Parcel 2 is left out because its line is "OR". The rest come by parcel and then enclosure,
    // unmarked, with the sown area of the parcel as their starting value.
    EXPECT_EQ(resumen(RecintosDeExplotacion(datos, cif, sol, QStringLiteral("ES030140000001"), e)),
              (QStringList{QStringLiteral("1/1 OU 1.5"), QStringLiteral("1/2 OU 2"), QStringLiteral("3/1 R 4.25")}));
    EXPECT_FALSE(e);
}

TEST_F(SociosRecintos, SavedEnclosuresComeBackWithTheirStoredAreaAndASecondSaveKeepsIt)
{
    solicitud({}, 1);
    parcela(1, QStringLiteral("O"), {1.5, 2});
    const QString exp1 = QStringLiteral("ES030140000001");
    const QString exp2 = QStringLiteral("ES030140000002");
    Error e;
    std::vector<RecintoPGR> filasExp = RecintosDeExplotacion(datos, cif, sol, exp1, e);
    // Asserted, not just expected, because the next lines index the second element.
    ASSERT_EQ(filasExp.size(), 2u);
    filasExp[1].marcado = true;
    filasExp[1].superficie = 0.755;  // rounded half up
    ASSERT_TRUE(GuardaRecintos(datos, prompter, cif, sol, exp1, filasExp, QDate(2013, 5, 1)).guardado);
    EXPECT_EQ(estado(), 0);
    // The same line for a second holding: nothing prevents it.
    std::vector<RecintoPGR> otra = RecintosDeExplotacion(datos, cif, sol, exp2, e);
    // The area is left as offered, 2, which is why this holding stores 2.00 while the first one
    // stores 0.76.
    otra[1].marcado = true;
    ASSERT_TRUE(GuardaRecintos(datos, prompter, cif, sol, exp2, otra).guardado);

    const QString rpg =
        QStringLiteral("SELECT FRPGCODEXP, FRPGNUMPA, FRPGNUMPAC, FRPGCODPRV, FRPGCODMUN, FRPGPOLIGO, "
                       "FRPGPARCE, FRPGRECINT, printf('%.2f', FRPGSUPDEC) FROM D00RPG ORDER BY FRPGCODEXP");
    // One row per holding: the unmarked enclosure 1 leaves none.
    const QStringList guardado{exp1 + QStringLiteral("|1|2|03|014|5|101|2|0.76"),
                               exp2 + QStringLiteral("|1|2|03|014|5|101|2|2.00")};
    EXPECT_EQ(filas(rpg), guardado);

    // Reopened: the stored area is shown, and saving again untouched stores it again.
    std::vector<RecintoPGR> otraVez = RecintosDeExplotacion(datos, cif, sol, exp1, e);
    // The area is 0.76 and not 0.755, so the rounding was applied to the stored value and not just
    // by the printf in the query.
    EXPECT_EQ(resumen(otraVez), (QStringList{QStringLiteral("1/1 O 1.5"), QStringLiteral("1/2 O 0.76 *")}));
    ASSERT_TRUE(GuardaRecintos(datos, prompter, cif, sol, exp1, otraVez).guardado);
    EXPECT_EQ(filas(rpg), guardado);

    // Nothing marked: the holding's rows go, the other holding's stay.
    for (RecintoPGR& r : otraVez) r.marcado = false;
    ASSERT_TRUE(GuardaRecintos(datos, prompter, cif, sol, exp1, otraVez).guardado);
    EXPECT_EQ(filas(rpg), QStringList{guardado[1]});

    t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC = 2"));
    // On an open application an empty list would remove this holding's row; here the row has to
    // survive, so the state must be checked before anything is deleted.
    EXPECT_FALSE(GuardaRecintos(datos, prompter, cif, sol, exp2, {}).guardado);
    EXPECT_EQ(prompter.texts(), QStringList{Funciones::kDeclaracionCerrada});
    EXPECT_EQ(filas(rpg), QStringList{guardado[1]});
}

}  // namespace
