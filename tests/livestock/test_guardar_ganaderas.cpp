/*
 * Exercises saving, deleting and reading back the livestock forms and lines of one application
 * against a test database, with a recording prompter in place of message boxes. A save first
 * checks its input: a refusal leaves one message in the prompter and no row in the table. A save
 * that passes writes its rows and also stamps D00DE2, the state and date row shared by the forms,
 * which the tests read back with their SQL. State 2 in that row blocks saves and deletes alike.
 * The prompter's log accumulates across calls, so tests clear it before checking the messages of a
 * new step.
 */
#include <gtest/gtest.h>

#include "shell/db/solicitud_cerrada.h"
#include "livestock/ganaderia_fixture.h"
#include "livestock/guardar_ganaderas.h"
#include "livestock/rejillas_ganaderas.h"

using namespace Ganaderia;

namespace {

// Tables, data object and prompter come from GanaderiaFixture; this class adds the application
// under test and two readers that turn stored rows into strings that are easy to compare.
class GuardarGanaderas : public ::testing::Test, public GanaderiaFixture {
protected:
    Solicitud s{cif, sol, QDate(2013, 4, 20)};

    void SetUp() override
    {
        solicitud({QStringLiteral("FDECPRIVNO"), QStringLiteral("FDECOVPVUL"), QStringLiteral("FDECCAPVUL"),
                   QStringLiteral("FDECLACCAL"), QStringLiteral("FDECSOLSM2"), QStringLiteral("FDECSUBROG")});
        // A known starting point for estado(): state 1, an old modification date and no
        // agri-environment date. Any of the three that a save touches then differs visibly from
        // "1|2013-01-01|".
        t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC = 1, FDE2FECMOD = '2013-01-01', fDe2FecAMB = NULL"));
    }
    // Gives state, modification date and agri-environment date joined by bars. In SQL, joining
    // with NULL yields NULL, so the dates go through ifnull; without it one missing date would
    // blank the whole result.
    QString estado()
    {
        return valor(QStringLiteral("SELECT FDE2ESTPAC || '|' || ifnull(FDE2FECMOD, '') || '|' || "
                                    "ifnull(fDe2FecAMB, '') FROM D00DE2 WHERE FDE2CIFNIF = ? AND "
                                    "FDE2CODSOL = ?"))
            .toString();
    }
    // Snapshot cells carry a type prefix. Dropping "t:" keeps expected texts short, while "i:" and
    // "r:" stay, so a number stored with the wrong type still fails the comparison. The removal
    // acts anywhere in a row, so stored text containing "t:" would lose it too.
    QStringList filas(const QString& sql)
    {
        return DbSnapshot::rows(t.db(), sql).replaceInStrings(QStringLiteral("t:"), QString());
    }
};

}  // namespace

TEST_F(GuardarGanaderas, LineSavesRefuseWhatTheirFormLacks)
{
    struct Caso {
        const char* nombre;
        Pestana p;
        QVariantMap celdas;
        bool solsm2;
        QString mensaje;  // empty: saved
    };
    // Keys go through fromUtf8 because some column titles have accents, such as "Código
    // Explotación"; read as Latin-1 they would not match the titles the save looks up.
    const auto m = [](std::initializer_list<std::pair<const char*, QVariant>> l) {
        QVariantMap r;
        for (const auto& [k, v] : l) r.insert(QString::fromUtf8(k), v);
        return r;
    };
    // Several rows lack more than one thing, which fixes the order of the checks. A breed line is
    // asked for species, then breed, then holding. In the SM2 rows "abc" and "0" are refused for
    // the units although the holder is missing as well; "12,5" passes with its decimal comma and
    // so reaches the holder check.
    const QList<Caso> casos = {
        {"SM1 without holding", kSM1, m({}), false, QStringLiteral("Debe indicar el código de explotación para SM1.")},
        {"SM1", kSM1, m({{"Código Explotación", "ES090010000001"}}), false, {}},
        {"breed without species", kRazas, m({{"Raza", "MERIDANA"}}), true, QStringLiteral("Debe indicar la Especie")},
        {"breed without breed", kRazas, m({{"Especie", "BOVINO"}, {"CodEsp", "01"}}), true,
         QStringLiteral("Debe indicar la raza")},
        {"breed without holding under SM2", kRazas, m({{"Especie", "BOVINO"}, {"CodEsp", "01"}, {"Raza", "MERIDANA"}}),
         true, QStringLiteral("Debe indicar el código de la explotación")},
        {"breed without holding, no SM2",
         kRazas,
         m({{"Especie", "BOVINO"}, {"CodEsp", "01"}, {"Raza", "MERIDANA"}, {"CodRaz", "001"}}),
         false,
         {}},
        {"SM4 holding without holding", kSM4, m({{"Especie", "OVINO"}}), false,
         QStringLiteral("Debe indicar el código de la explotación")},
        {"SM2 units not a number", kSubrogSM2, m({{"Especie", "OVINO"}, {"Raza", "X"}, {"UGMSUB", "abc"}}), false,
         QStringLiteral("Debe introducir un valor númerico en 'UGM Subrog.'")},
        {"SM2 units 0", kSubrogSM2, m({{"Especie", "OVINO"}, {"Raza", "X"}, {"UGMSUB", "0"}}), false,
         QStringLiteral("Debe introducir un número positivo en 'UGM Subrog.'")},
        {"SM2 without holder", kSubrogSM2, m({{"Especie", "OVINO"}, {"Raza", "X"}, {"UGMSUB", "12,5"}}), false,
         QStringLiteral("Debe indicar el DNI/CIF del titular original del compromiso")},
        {"SM4 units without holder", kSubrogSM4, m({{"Especie", "OVINO"}, {"UGMSUB", "3"}}), false,
         QStringLiteral("Debe indicar el DNI/CIF del titular original del compromiso")},
        {"SM4 no units, no holder", kSubrogSM4, m({{"Especie", "OVINO"}, {"CodEsp", "02"}, {"UGMSUB", ""}}), false, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        prompter.log.clear();
        const Guardado g = GuardaLinea(datos, prompter, s, c.p, c.celdas, true, c.solsm2);
        // A refusal is no error: ok is false while error stays unset. Callers need both to tell
        // rejected input from a failed database operation.
        EXPECT_FALSE(g.error);
        EXPECT_EQ(g.ok, c.mensaje.isEmpty());
        if (c.mensaje.isEmpty()) {
            EXPECT_TRUE(prompter.log.isEmpty());
        } else {
            // ASSERT leaves the test here if the log is empty, before log[0] is read. The size of
            // exactly 1 also shows that checking stops at the first fault.
            ASSERT_EQ(prompter.log.size(), 1);
            EXPECT_EQ(prompter.log[0].text, c.mensaje);
            EXPECT_EQ(prompter.log[0].icon, Icon::Critical);
        }
    }
    // Of the breed rows one was accepted, the one without SM2, and it has number 1: the refused
    // saves before it used up no numbers. Its holding is stored blank.
    EXPECT_EQ(filas(QStringLiteral("SELECT FRAZNUMORD, FRAZESPECI, FRAZRAZA, FRAZCODEXP, FRAZMEDIDA FROM D00RAZ")),
              QStringList{QStringLiteral("i:1|01|001||S2")});
    // Blank units are accepted without a holder and stored as 0, whereas a typed "0" is refused in
    // the SM2 rows above.
    EXPECT_EQ(filas(QStringLiteral("SELECT FSM4NUMORD, FSM4ESPECI, FSM4UGMSUB, FSM4NIFSUB FROM D00SM4")),
              QStringList{QStringLiteral("i:1|02|r:0|")});
    // Line saves stamp the agri-environment date and open the application.
    EXPECT_EQ(estado(), QStringLiteral("0|2013-01-01|2013-04-20"));
}

TEST_F(GuardarGanaderas, NewLinesTakeTheHighestNumberPlusOneAndKeepTheGaps)
{
    // Here the breed code travels under "CodRaza", while the breed lines further down use
    // "CodRaz". The keys depend on the grid the line comes from.
    const QVariantMap linea{{QStringLiteral("Especie"), QStringLiteral("OVINO")},
                            {QStringLiteral("CodEsp"), QStringLiteral("02")},
                            {QStringLiteral("Raza"), QStringLiteral("CHURRA DE LOS LLANOS")},
                            {QStringLiteral("CodRaza"), QStringLiteral("001")},
                            {QStringLiteral("UGMSUB"), QStringLiteral("12,5")},
                            {QStringLiteral("NifSub"), QStringLiteral("22222222J")}};
    for (int i = 1; i <= 3; ++i) {
        const Guardado g = GuardaLinea(datos, prompter, s, kSubrogSM2, linea, true, true);
        ASSERT_TRUE(g.ok);
        EXPECT_EQ(g.numero, i);
    }
    ASSERT_TRUE(BorraLinea(datos, prompter, s, kSubrogSM2, 2).borrada);
    EXPECT_EQ(GuardaLinea(datos, prompter, s, kSubrogSM2, linea, true, true).numero, 4);
    // A stored line keeps its number; a breed line is new only when its number is not stored.
    QVariantMap cambiada = linea;
    cambiada.insert(QStringLiteral("Numero"), 3);
    // The units arrive once as the text "12,5" and once as the integer 7; both end up as reals,
    // 12.5 and 7.
    cambiada.insert(QStringLiteral("UGMSUB"), 7);
    EXPECT_EQ(GuardaLinea(datos, prompter, s, kSubrogSM2, cambiada, false, true).numero, 3);
    EXPECT_EQ(filas(QStringLiteral("SELECT FSM2NUMORD, FSM2UGMSUB FROM D00SM2 ORDER BY FSM2NUMORD")),
              (QStringList{QStringLiteral("i:1|r:12.5"), QStringLiteral("i:3|r:7"), QStringLiteral("i:4|r:12.5")}));
    // Number 9 is not stored, so the line is inserted although the new-line flag is false, and it
    // gets 1 as the first of its table. Sent again with number 1 it is updated in place, which
    // leaves a single row with the second holding.
    QVariantMap raza{
        {QStringLiteral("Especie"), QStringLiteral("BOVINO")},        {QStringLiteral("CodEsp"), QStringLiteral("01")},
        {QStringLiteral("Raza"), QStringLiteral("MERIDANA")},         {QStringLiteral("CodRaz"), QStringLiteral("001")},
        {QStringLiteral("CodExp"), QStringLiteral("ES090010000001")}, {QStringLiteral("Numero"), 9}};
    EXPECT_EQ(GuardaLinea(datos, prompter, s, kRazas, raza, false, true).numero, 1);
    raza.insert(QStringLiteral("Numero"), 1);
    raza.insert(QStringLiteral("CodExp"), QStringLiteral("ES090010000002"));
    EXPECT_EQ(GuardaLinea(datos, prompter, s, kRazas, raza, false, true).numero, 1);
    EXPECT_EQ(filas(QStringLiteral("SELECT FRAZNUMORD, FRAZCODEXP FROM D00RAZ")),
              QStringList{QStringLiteral("i:1|ES090010000002")});
}

TEST_F(GuardarGanaderas, ThePremiumFormRefusesAndItsFirstSaveBringsTheOtherForms)
{
    Formulario cab{{QStringLiteral("FPGRCODCAU"), QStringLiteral("07")},
                   {QStringLiteral("FPGRLISSOC"), false},
                   {QStringLiteral("FPGRCEBCIF"), QString()}};
    // No holding line while the header changed: the catalogue's text of finding 1001.
    EXPECT_FALSE(GuardaPGR(datos, prompter, s, cab, true, true, 0, std::nullopt, false).ok);
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("Error 1001: El impreso PGR no incluye ninguna explotación.")});
    // An individual applicant with a feedlot's CIF, or not registered as a feedlot, attaches no list of partners.
    const QString socios =
        QStringLiteral("No puede ser un solicitante individual y marcar que presenta listado de socios como cebadero.");
    Formulario conCif = cab;
    conCif.insert(QStringLiteral("FPGRLISSOC"), true);
    conCif.insert(QStringLiteral("FPGRCEBCIF"), QStringLiteral("B12345674"));
    Formulario soloLista = cab;
    soloLista.insert(QStringLiteral("FPGRLISSOC"), true);
    const LineaPGR linea{QStringLiteral("ES090010000001"), 1, 1};
    // The first form has both the list and a CIF, the second the list alone. They share one
    // message, and the second is refused just because the applicant is not yet in M00CCA.
    for (const Formulario& f : {conCif, soloLista}) {
        prompter.log.clear();
        EXPECT_FALSE(GuardaPGR(datos, prompter, s, f, true, true, 1, linea, true).ok);
        EXPECT_EQ(prompter.texts(), QStringList{socios});
    }
    // The refusals must not leave a header behind, or the save below would no longer be the first
    // one.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM D00PGR WHERE FPGRCIFNIF = ? AND FPGRCODSOL = ?")).toInt(), 0);
    // This row is the whole difference: the same form soloLista that was refused above is now
    // saved.
    t.exec(QStringLiteral("INSERT INTO M00CCA (FCCACIFCEB) VALUES (?)"), {cif});
    prompter.log.clear();
    const Guardado g = GuardaPGR(datos, prompter, s, soloLista, true, true, 1, linea, true);
    EXPECT_TRUE(g.ok);
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_EQ(filas(QStringLiteral("SELECT FPGRCODCAU, FPGRLISSOC, FPGRCEBCIF FROM D00PGR")),
              QStringList{QStringLiteral("07|i:1|")});
    EXPECT_EQ(filas(QStringLiteral("SELECT FDPGNUMORD, FDPGCODEXP, FDPGORDEXP FROM D00DPG")),
              QStringList{QStringLiteral("i:1|ES090010000001|i:1")});
    // These rows were never sent by the caller. The first premium save creates them with some
    // flags already set, so code that opens those forms later finds a stored row and not an empty
    // table.
    EXPECT_EQ(filas(QStringLiteral("SELECT FOVCMAXDES, FOVCCAPMAX, FOVCMAXCAL FROM D00OVC")),
              QStringList{QStringLiteral("i:1|i:1|i:0")});
    EXPECT_EQ(filas(QStringLiteral("SELECT FLACMAXCAL FROM D00LAC")), QStringList{QStringLiteral("i:1")});
    EXPECT_EQ(filas(QStringLiteral("SELECT count(*) FROM D00VN0")), QStringList{QStringLiteral("i:1")});
    // A form save stamps the modification date and leaves the agri-environment date empty, the
    // reverse of the line saves.
    EXPECT_EQ(estado(), QStringLiteral("0|2013-04-20|"));
    // A stored line that went meanwhile fails silently and keeps nothing of the save.
    prompter.log.clear();
    cab.insert(QStringLiteral("FPGRCODCAU"), QStringLiteral("09"));
    EXPECT_FALSE(GuardaPGR(datos, prompter, s, cab, true, false, 1, LineaPGR{QStringLiteral("X"), 1, 5}, false).ok);
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_EQ(filas(QStringLiteral("SELECT FPGRCODCAU FROM D00PGR")), QStringList{QStringLiteral("07")});
}

TEST_F(GuardarGanaderas, FormSavesRefuseAndWriteTrueAsOne)
{
    // The marks say which aids the application asks for, and the sheep and goat checks depend on
    // them. With both set, a kOVICAP form has to satisfy both.
    MarcasGanaderas m;
    m.ovpvul = m.capvul = true;
    const QString docu = QStringLiteral("Si se marca el no uso del 90% de los derechos, debe marcarse la casilla de "
                                        "Documentación acreditativa de no uso mínimo de derechos.");
    struct Caso {
        const char* nombre;
        Pestana p;
        Formulario f;
        QString mensaje;
    };
    const QList<Caso> casos = {
        {"no use without documents", kVN, {{QStringLiteral("FVN0NOUSAD"), true}}, docu},
        {"sells milk without how",
         kVN,
         {{QStringLiteral("FVN0VENLEC"), true}},
         QStringLiteral("Error 1159: Vende leche y no indica si la venta es directa o a compradores.")},
        {"sheep without associative holding",
         kOVICAP,
         {{QStringLiteral("FOVCRAZAGR"), QStringLiteral("SAT")}, {QStringLiteral("FOVCCAPMAX"), true}},
         QStringLiteral("Ha seleccionado la ayuda a agricultores de ovino para compensar desventajas específicas y no "
                        "ha rellenado la razón social, el CIF, la dirección, el teléfono y/o código postal.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        prompter.log.clear();
        EXPECT_FALSE(GuardaFormulario(datos, prompter, s, c.p, c.f, m).ok);
        EXPECT_EQ(prompter.texts(), QStringList{c.mensaje});
    }
    // The associative holding is now complete, which satisfies the sheep check and lets the goat
    // check speak. Adding FOVCLIBREG alone is enough to turn that refusal into a save.
    Formulario ovc{{QStringLiteral("FOVCRAZAGR"), QStringLiteral("SAT LOS LLANOS")},
                   {QStringLiteral("FOVCCIFAGR"), QStringLiteral("B12345674")},
                   {QStringLiteral("FOVCDIRAGR"), QStringLiteral("CAMINO REAL 4")},
                   {QStringLiteral("FOVCTELAGR"), QStringLiteral("975000000")},
                   {QStringLiteral("FOVCCPOAGR"), QStringLiteral("09001")}};
    prompter.log.clear();
    EXPECT_FALSE(GuardaFormulario(datos, prompter, s, kOVICAP, ovc, m).ok);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral(
                                    "Ha seleccionado la ayuda a agricultores de caprino para compensar desventajas "
                                    "específicas y no ha rellenado los datos correspondientes.")});
    ovc.insert(QStringLiteral("FOVCLIBREG"), true);
    EXPECT_TRUE(GuardaFormulario(datos, prompter, s, kOVICAP, ovc, m).ok);
    EXPECT_TRUE(GuardaFormulario(datos, prompter, s, kVN,
                                 {{QStringLiteral("FVN0VENLEC"), true}, {QStringLiteral("FVN0VENDIR"), true}}, m)
                    .ok);
    EXPECT_TRUE(GuardaFormulario(datos, prompter, s, kSM4, {{QStringLiteral("FGANTRHSM4"), true}}, m).ok);
    EXPECT_EQ(filas(QStringLiteral("SELECT FOVCRAZAGR, FOVCLIBREG, FOVCCAPMAX FROM D00OVC")),
              QStringList{QStringLiteral("SAT LOS LLANOS|i:1|i:0")});
    // Flags the form leaves out, here FVN0VENCOM and FVN0NUMVLE, are written as 0.
    EXPECT_EQ(filas(QStringLiteral("SELECT FVN0VENLEC, FVN0VENDIR, FVN0VENCOM, FVN0NUMVLE FROM D00VN0")),
              QStringList{QStringLiteral("i:1|i:1|i:0|i:0")});
    EXPECT_EQ(filas(QStringLiteral("SELECT FGANTRHSM4 FROM D00GAN")), QStringList{QStringLiteral("i:1")});
    EXPECT_EQ(estado(), QStringLiteral("0|2013-04-20|"));
    // Read back, any non-zero flag is true: the -1 an older version stored too.
    t.exec(QStringLiteral("UPDATE D00VN0 SET FVN0NUMMAX = -1"));
    Error e;
    const auto vn = LeeFormulario(datos, kVN, s, e);
    ASSERT_TRUE(vn);
    EXPECT_TRUE(vn->value(QStringLiteral("FVN0NUMMAX")).toBool());
    EXPECT_FALSE(vn->value(QStringLiteral("FVN0VENCOM")).toBool());
    // This test never saves kLAC, and the read answers with an empty optional. Callers have to
    // test the result before using it, as done for vn.
    EXPECT_FALSE(LeeFormulario(datos, kLAC, s, e));
}

TEST_F(GuardarGanaderas, AClosedApplicationRefusesEverySaveAndDelete)
{
    // The delete needs a stored line as its target; otherwise it would report false for lack of a
    // row and prove nothing about the closed state.
    fila(QStringLiteral("D00SM1"), {{QStringLiteral("FSM1NUMORD"), 1}});
    t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC = 2"));
    // UNION ALL keeps one row per table. Plain UNION would merge equal counts and could hide a
    // change.
    const auto antes = filas(QStringLiteral("SELECT count(*) FROM D00SM1 UNION ALL SELECT count(*) FROM D00PGR UNION "
                                            "ALL SELECT count(*) FROM D00LAC"));
    const Formulario cab{{QStringLiteral("FPGRCODCAU"), QStringLiteral("07")}};
    EXPECT_FALSE(GuardaPGR(datos, prompter, s, cab, true, true, 1, LineaPGR{QStringLiteral("X"), 1, 1}, true).ok);
    EXPECT_FALSE(GuardaFormulario(datos, prompter, s, kLAC, {}, {}).ok);
    EXPECT_FALSE(GuardaLinea(datos, prompter, s, kSM1, {{QStringLiteral("Código Explotación"), QStringLiteral("X")}},
                             true, false)
                     .ok);
    EXPECT_FALSE(BorraLinea(datos, prompter, s, kSM1, 1).borrada);
    // The log is not cleared between the calls, so four equal texts mean one message for each of
    // the three saves and the delete.
    EXPECT_EQ(prompter.texts(), QStringList(4, Funciones::kDeclaracionCerrada));
    EXPECT_EQ(filas(QStringLiteral("SELECT count(*) FROM D00SM1 UNION ALL SELECT count(*) FROM D00PGR UNION ALL "
                                   "SELECT count(*) FROM D00LAC")),
              antes);
}

TEST_F(GuardarGanaderas, DeletingAHoldingLineRenumbersTheOthers)
{
    pgr(cif, sol);
    for (int i = 1; i <= 4; ++i) linea(cif, sol, i, QStringLiteral("ES09001000000%1").arg(i), i);
    QList<int> ordenes{1, 3, 4};  // the grid after removing line 2
    const Borrado b = BorraLinea(datos, prompter, s, kPGR, 2, &ordenes);
    EXPECT_TRUE(b.borrada);
    EXPECT_FALSE(b.error);
    EXPECT_EQ(ordenes, (QList<int>{1, 2, 3}));
    EXPECT_EQ(filas(QStringLiteral("SELECT FDPGNUMORD, FDPGCODEXP FROM D00DPG ORDER BY FDPGNUMORD")),
              (QStringList{QStringLiteral("i:1|ES090010000001"), QStringLiteral("i:2|ES090010000003"),
                           QStringLiteral("i:3|ES090010000004")}));
    EXPECT_EQ(estado(), QStringLiteral("0|2013-04-20|"));
    // A line no longer stored: nothing.
    EXPECT_FALSE(BorraLinea(datos, prompter, s, kPGR, 9, &ordenes).borrada);

    // Shown in another order (sorted by a column), the lines take their numbers from it.
    ordenes = {2, 1};
    ASSERT_TRUE(BorraLinea(datos, prompter, s, kPGR, 3, &ordenes).borrada);
    EXPECT_EQ(ordenes, (QList<int>{1, 2}));
    EXPECT_EQ(filas(QStringLiteral("SELECT FDPGNUMORD, FDPGCODEXP FROM D00DPG ORDER BY FDPGNUMORD")),
              (QStringList{QStringLiteral("i:1|ES090010000003"), QStringLiteral("i:2|ES090010000001")}));
}

// Starts from solicitudGuardada with other marks and leaves the state row as that call made it, so
// there is no estado() here.
class LineasGanaderas : public ::testing::Test, public GanaderiaFixture {
protected:
    Solicitud s{cif, sol, QDate(2013, 4, 20)};
    void SetUp() override { solicitudGuardada({QStringLiteral("FDECPRIVNO"), QStringLiteral("FDECSOLS1A")}); }
    QStringList lineas(const QString& sql)
    {
        return DbSnapshot::rows(t.db(), sql).replaceInStrings(QStringLiteral("t:"), QString());
    }
};

TEST_F(LineasGanaderas, ANewLineTakesTheNumberAfterTheStoredOnesInsideItsSave)
{
    const Formulario cab{{QStringLiteral("FPGRCODCAU"), QStringLiteral("07")}};
    // The window offers line 1 for the first holding and, for the next one, believes line 2 is free while another
    // workstation has stored it meanwhile.
    Guardado g =
        GuardaPGR(datos, prompter, s, cab, true, true, 1, LineaPGR{QStringLiteral("ES090010000001"), 1, 1}, true);
    ASSERT_TRUE(g.ok);
    EXPECT_EQ(g.numero, 1);
    ASSERT_TRUE(
        GuardaPGR(datos, prompter, s, cab, false, false, 2, LineaPGR{QStringLiteral("ES090010000002"), 2, 2}, true).ok);
    // The line asks for number 2, the last field, but 2 is taken, so the save gives it 3. Callers
    // must go on with g.numero and not with the number they offered.
    g = GuardaPGR(datos, prompter, s, cab, false, false, 2, LineaPGR{QStringLiteral("ES090010000003"), 3, 2}, true);
    ASSERT_TRUE(g.ok) << g.error.description.toStdString();
    EXPECT_EQ(g.numero, 3);
    EXPECT_EQ(lineas(QStringLiteral("SELECT FDPGNUMORD, FDPGCODEXP FROM D00DPG ORDER BY FDPGNUMORD")),
              (QStringList{QStringLiteral("i:1|ES090010000001"), QStringLiteral("i:2|ES090010000002"),
                           QStringLiteral("i:3|ES090010000003")}));
    // The sub-measure lines the same way; a number twice in an application is refused by the database itself.
    const QVariantMap sm1{{QStringLiteral("Código Explotación"), QStringLiteral("ES090010000001")}};
    ASSERT_TRUE(GuardaLinea(datos, prompter, s, kSM1, sm1, true, false).ok);
    g = GuardaLinea(datos, prompter, s, kSM1, sm1, true, false);
    EXPECT_EQ(g.numero, 2);
    for (const char* tabla : {"DPG", "SM1", "RAZ", "EX4", "SM2", "SM4"}) {
        const QString c = QLatin1String(tabla);
        // The three letters name both the table and its column prefix, as in D00DPG and
        // FDPGNUMORD. Number 7 is above those used so far, so this first insert is no duplicate.
        t.exec(QStringLiteral("INSERT INTO D00%1 (F%1CIFNIF, F%1CODSOL, F%1NUMORD) VALUES (?, ?, 7)").arg(c),
               {cif, sol});
        // exec returns an Error that is true when set, so EXPECT_TRUE here demands that the second
        // insert fail.
        EXPECT_TRUE(t.db().exec(
            QStringLiteral("INSERT INTO D00%1 (F%1CIFNIF, F%1CODSOL, F%1NUMORD) VALUES (?, ?, 7)").arg(c), {cif, sol}))
            << tabla;
    }
}

TEST_F(GuardarGanaderas, CifFieldsRefuseANif)
{
    // An empty field passes both CIF checks without a message, so it can be left blank.
    EXPECT_TRUE(CompruebaCifCebadero(QString(), prompter));
    EXPECT_TRUE(CompruebaCifCebadero(QStringLiteral("B12345674"), prompter));
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_FALSE(CompruebaCifCebadero(QStringLiteral("11111111H"), prompter));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("El dato introducido es un NIF , debe introducir un CIF")});

    prompter.log.clear();
    EXPECT_TRUE(CompruebaCifAsociativa(QString(), prompter));
    // A CIF with a wrong control character and a NIF get different texts, in the order of the
    // calls.
    EXPECT_FALSE(CompruebaCifAsociativa(QStringLiteral("B1234567X"), prompter));
    EXPECT_FALSE(CompruebaCifAsociativa(QStringLiteral("11111111H"), prompter));
    EXPECT_EQ(prompter.texts(),
              (QStringList{QStringLiteral("El CIF introducido no es correcto"),
                           QStringLiteral("El dato introducido es un NIF , debe introducir un CIF")}));
}

TEST_F(GuardarGanaderas, TheAssociativeHoldingIsRecoveredAfterAsking)
{
    Error e;
    // With no holding linked to the applicant the user is told so and gets no question; the result
    // is empty.
    EXPECT_FALSE(RecuperaAsociativa(datos, prompter, cif, e));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral(
                                    "No existe explotación asociativa asociada al solicitante en la base de datos.")});
    t.exec(QStringLiteral("INSERT INTO M00EAS (FEASCIFNIF, FEASRAZSOC, FEASDIRPOS, FEASCODPOS) VALUES "
                          "('B12345674', 'SAT LOS LLANOS', 'CAMINO REAL 4', '09001')"));
    // The applicant reaches the holding through this link row: FSAECIFSOL holds the applicant,
    // FSAECIFEA the CIF of the M00EAS row.
    t.exec(QStringLiteral("INSERT INTO M00SAE (FSAECIFSOL, FSAECIFEA) VALUES (?, 'B12345674')"), {cif});
    prompter.log.clear();
    // The answers are used up in order, one per call: the first call is declined and returns
    // nothing, the second is accepted and returns the fields.
    prompter.answers = {Answer::No, Answer::Yes};
    EXPECT_FALSE(RecuperaAsociativa(datos, prompter, cif, e));
    const auto f = RecuperaAsociativa(datos, prompter, cif, e);
    ASSERT_TRUE(f);
    EXPECT_FALSE(e);
    EXPECT_EQ(f->value(QStringLiteral("FOVCRAZAGR")).toString(), QStringLiteral("SAT LOS LLANOS"));
    EXPECT_EQ(f->value(QStringLiteral("FOVCCPOAGR")).toString(), QStringLiteral("09001"));
    // The telephone key is absent and not blank, so the form has no value to take from it; the
    // last message asks the user to fill it in.
    EXPECT_FALSE(f->contains(QStringLiteral("FOVCTELAGR")));
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Explotación recuperada. Recuerde rellenar el teléfono."));
}
