/*
 * Loads the livestock window for prepared applications and checks which tabs and tools it offers,
 * how it saves, undoes and deletes, and when it refuses to. A case stores the application flags
 * with solicitud, optionally adds the stored forms with formularios, opens the window with abre
 * and then works through tabs, grids and tools. The window is a shared member that later calls of
 * abre load again without rebuilding it, so data left from an earlier application would show.
 * Flags decide which tabs are asked for, the premium form unlocks those that depend on it, and the
 * application's state decides whether writing is possible.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include "shell/db/solicitud_cerrada.h"
#include "livestock/ganaderia_fixture.h"
#include "livestock/ui/frmPrimasGanaderas.h"
#include "livestock/ui/paginas_ganaderas.h"
#include "shell/session/sesion.h"
#include "shell/text/row_editor.h"
#include "shell/ui/datagrid.h"

using namespace Ganaderia;

namespace {

// The livestock window over an applicant with four holdings (one of them in two places), two subrogation holders
// and an application asking for suckler cows, sheep and goats, dairy quality, quality beef and sub-measures 2 and
// 4 with subrogation.
class VentanaGanadera : public ::testing::Test, public GanaderiaFixture {
protected:
    // Empty until abre or the case itself creates it. It outlives a single load on purpose, since
    // the same window is reused for another application.
    std::unique_ptr<frmPrimasGanaderas> w;

    // Flag columns of the application header that together ask for all the tabs; a case that needs
    // fewer passes its own list to solicitud.
    const QStringList todas{QStringLiteral("FDECPRIVNO"), QStringLiteral("FDECPAGCAR"), QStringLiteral("FDECOVPCAL"),
                            QStringLiteral("FDECOVPVUL"), QStringLiteral("FDECCAPVUL"), QStringLiteral("FDECLACCAL"),
                            QStringLiteral("FDECLACVUL"), QStringLiteral("FDECSOLSM2"), QStringLiteral("FDECSOLSM4"),
                            QStringLiteral("FDECSUBROG"), QStringLiteral("FDECSOLS1A"), QStringLiteral("FDECPAGEXP")};

    void SetUp() override
    {
        // Settings outlast a run, so they are emptied before each case and again after it;
        // otherwise values stored by one case could reach the next.
        QSettings().clear();
        Sesion.sNombreUsuario = QStringLiteral("ADMINISTRADOR");
        explotacion(cif, 1, QStringLiteral("ES090010000101"), 1);
        explotacion(cif, 2, QStringLiteral("ES090010000102"), 2);
        explotacion(cif, 3, QStringLiteral("ES090010000103"), 3);
        // Same holding code as order number 3 but a separate row: this is the holding in two
        // places, and only the order number tells the two apart.
        explotacion(cif, 4, QStringLiteral("ES090010000103"), 3);
        explotacion(cif, 5, QStringLiteral("ES090010000105"), 4);
        const char* parajes[] = {"LA DEHESA", "VALDELOBOS", "EL REGAJO", "CASA BLANCA", "LAS ERAS"};
        // Places are assigned by order number, i + 1, because the code would match two rows for
        // the repeated holding.
        for (int i = 0; i < 5; ++i)
            t.exec(QStringLiteral("UPDATE D00EXP SET FEXPPARAJE = ? WHERE FEXPNUMORD = ?"),
                   {QString::fromLatin1(parajes[i]), i + 1});
        // Both holders are named by the subrogation lines that formularios stores, one for each
        // sub-measure.
        for (const auto& [nif, apellido] : {std::pair{"22222222J", "ALONSO"}, std::pair{"33333333P", "BARRIO"}})
            t.exec(QStringLiteral("INSERT INTO D00TSU (Id, FTSUCIFNIF, FTSUCODSOL, FTSUNIFSUB, FTSUAPELL1) VALUES "
                                  "(?, ?, ?, ?, ?)"),
                   {nextId++, cif, sol, QString::fromLatin1(nif), QString::fromLatin1(apellido)});
    }
    void TearDown() override
    {
        // The window goes first, so that whatever it may store while being destroyed is cleared as
        // well.
        w.reset();
        QSettings().clear();
    }

    // A stored premium form with three holding lines and the forms its first save brought.
    void formularios()
    {
        // The rows are given without applicant or application, which fila fills in itself.
        // Community 07 is the code whose name the window is later expected to show.
        fila(QStringLiteral("D00PGR"), {{QStringLiteral("FPGRCODCAU"), QStringLiteral("07")}});
        linea(cif, sol, 1, QStringLiteral("ES090010000101"), 1);
        linea(cif, sol, 2, QStringLiteral("ES090010000102"), 2);
        linea(cif, sol, 3, QStringLiteral("ES090010000103"), 4);
        // Yes/no columns hold -1 here while the window writes 1 when it saves. Both must read as
        // checked, so a test on these columns has to be for non-zero and not for 1.
        fila(QStringLiteral("D00VN0"), {{QStringLiteral("FVN0VENLEC"), -1},
                                        {QStringLiteral("FVN0VENCOM"), -1},
                                        {QStringLiteral("FVN0NUMMAX"), 1}});
        fila(QStringLiteral("D00OVC"), {{QStringLiteral("FOVCRAZAGR"), QStringLiteral("SAT LOS LLANOS")},
                                        {QStringLiteral("FOVCCIFAGR"), QStringLiteral("B12345674")},
                                        {QStringLiteral("FOVCDIRAGR"), QStringLiteral("CAMINO REAL 4")},
                                        {QStringLiteral("FOVCTELAGR"), QStringLiteral("975112233")},
                                        {QStringLiteral("FOVCCPOAGR"), QStringLiteral("09001")},
                                        {QStringLiteral("FOVCMAXDES"), -1},
                                        {QStringLiteral("FOVCCAPMAX"), -1},
                                        {QStringLiteral("FOVCMAXCAL"), -1}});
        fila(QStringLiteral("D00LAC"), {{QStringLiteral("FLACMAXCAL"), -1}, {QStringLiteral("FLACCEROFI"), -1}});
        fila(QStringLiteral("D00SM1"),
             {{QStringLiteral("FSM1NUMORD"), 1}, {QStringLiteral("FSM1CODEXP"), QStringLiteral("ES090010000101")}});
        // The two breed lines use different species, and each breed code belongs to its species:
        // 002 under 01 and 001 under 02.
        fila(QStringLiteral("D00RAZ"), {{QStringLiteral("FRAZNUMORD"), 1},
                                        {QStringLiteral("FRAZESPECI"), QStringLiteral("01")},
                                        {QStringLiteral("FRAZRAZA"), QStringLiteral("002")},
                                        {QStringLiteral("FRAZCODEXP"), QStringLiteral("ES090010000101")}});
        fila(QStringLiteral("D00RAZ"), {{QStringLiteral("FRAZNUMORD"), 2},
                                        {QStringLiteral("FRAZESPECI"), QStringLiteral("02")},
                                        {QStringLiteral("FRAZRAZA"), QStringLiteral("001")},
                                        {QStringLiteral("FRAZCODEXP"), QStringLiteral("ES090010000102")}});
        fila(QStringLiteral("D00EX4"), {{QStringLiteral("FEX4NUMORD"), 1},
                                        {QStringLiteral("FEX4ESPECI"), QStringLiteral("02")},
                                        {QStringLiteral("FEX4CODEXP"), QStringLiteral("ES090010000102")}});
        // The 12.5 units are the value that undo has to bring back after an edit.
        fila(QStringLiteral("D00SM2"), {{QStringLiteral("FSM2NUMORD"), 1},
                                        {QStringLiteral("FSM2ESPECI"), QStringLiteral("02")},
                                        {QStringLiteral("FSM2RAZA"), QStringLiteral("001")},
                                        {QStringLiteral("FSM2UGMSUB"), 12.5},
                                        {QStringLiteral("FSM2NIFSUB"), QStringLiteral("22222222J")}});
        fila(QStringLiteral("D00SM4"), {{QStringLiteral("FSM4NUMORD"), 1},
                                        {QStringLiteral("FSM4ESPECI"), QStringLiteral("03")},
                                        {QStringLiteral("FSM4UGMSUB"), 4.2},
                                        {QStringLiteral("FSM4NIFSUB"), QStringLiteral("33333333P")}});
        // The transhumance flag sits in a table of its own, which is why it can outlive the
        // premium form.
        fila(QStringLiteral("D00GAN"), {{QStringLiteral("FGANTRHSM4"), -1}});
    }

    void abre(const QString& cifNif = {}, int numero = 0)
    {
        // Created on the first call and reused afterwards. Cases call this again after changing
        // rows, to see what a fresh load into the same window shows.
        if (!w) {
            w = std::make_unique<frmPrimasGanaderas>(datos, &prompter);
            w->resize(1000, 660);
        }
        // An empty NIF and a zero number stand for the fixture's own applicant and application.
        // All three values have to be set before Carga, which reads by them.
        w->LetCifNif(cifNif.isEmpty() ? cif : cifNif);
        w->LetNombreSolicitante(QStringLiteral("GARCÍA PEÑA LUIS"));
        w->LetSolicitud(QString::number(numero ? numero : sol));
        // An assertion like this leaves only the function it stands in and needs a void return
        // type, so the helper returns nothing and the calling case goes on after a failure.
        ASSERT_TRUE(w->Carga());
        w->show();
        // Needed by the cases that check the keyboard focus.
        QApplication::setActiveWindow(w.get());
    }
    void herramienta(const char* id)
    {
        // Fails with the tool's name when the window does not know the id, instead of going
        // through a null pointer.
        QAction* a = w->herramienta(QString::fromLatin1(id));
        ASSERT_TRUE(a) << id;
        a->trigger();
    }
    // The id must belong to an existing tool, since the result is used directly.
    bool activa(const char* id) { return w->herramienta(QString::fromLatin1(id))->isEnabled(); }
    // Enabled tabs as their numbers, hidden ones left out.
    QString pestanas()
    {
        // The digits are joined without a separator, so "01278" means tabs 0, 1, 2, 7 and 8. This
        // stays readable as long as tab numbers have a single digit.
        QString s;
        for (int i = 0; i < kNumPestanas; ++i)
            if (w->vstPrimasGanaderas->isTabVisible(i) && w->vstPrimasGanaderas->isTabEnabled(i))
                s += QString::number(i);
        return s;
    }
    // Looks a check box up by its object name, so renaming the widget breaks the lookup at run
    // time and not at compile time. The result is null when nothing matches.
    QCheckBox* marca(const char* nombre) { return w->findChild<QCheckBox*>(QString::fromLatin1(nombre)); }
    int cuenta(const char* tabla)
    {
        // Column names carry three letters of the table name: "D00PGR" gives "PGR" and so
        // FPGRCIFNIF and FPGRCODSOL. A table that does not follow this pattern cannot be counted
        // here.
        const QString t3 = QString::fromLatin1(tabla).mid(3, 3);
        return valor(QStringLiteral("SELECT count(*) FROM %1 WHERE F%2CIFNIF = ? AND F%2CODSOL = ?")
                         .arg(QString::fromLatin1(tabla), t3))
            .toInt();
    }
    // Meant for tabs with a grid; rejilla gives null for the others.
    RowEditor* editor(Pestana p) { return w->rejilla(p)->editor; }
};

}  // namespace

TEST_F(VentanaGanadera, AnApplicationWithoutItsHeaderIsNotLoaded)
{
    // Built by hand because abre asserts that loading succeeds, and here it must fail: no
    // application row has been stored.
    w = std::make_unique<frmPrimasGanaderas>(datos, &prompter);
    w->LetCifNif(cif);
    w->LetSolicitud(QStringLiteral("1"));
    EXPECT_FALSE(w->Carga());
    // Asserted so that the next line has an element to read. The failure is both returned as false
    // and reported once.
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors[0].number, ErrorNumber::FieldNotInBuffer);
}

TEST_F(VentanaGanadera, LoadingEnablesTheTabsTheFlagsAskFor)
{
    solicitud({QStringLiteral("FDECSOLS1A")});
    abre();
    // Tab 2 is sub-measure 1. The premium form's tab stays off because no premium is asked for.
    EXPECT_EQ(pestanas(), QStringLiteral("2"));
    EXPECT_EQ(w->pestana(), kSM1);  // only sub-measure 1: straight to its tab
    EXPECT_EQ(w->lblSolicitante->text(), QStringLiteral(" 11111111H GARCÍA PEÑA LUIS Solicitud: 1"));

    // Premiums before the premium form exists: only its own tab.
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECPRIVNO = 1, FDECOVPCAL = 1, FDECLACVUL = 1"));
    abre();
    // The premium flags add tab 0 alone; the tabs for cows, sheep and goats, and dairy wait for
    // the form to be stored. Tab 2 needs no premium form and stays, but the window now starts on
    // the form.
    EXPECT_EQ(pestanas(), QStringLiteral("02"));
    EXPECT_EQ(w->pestana(), kPGR);
    // With the form: suckler cows, sheep and goats, dairy.
    formularios();
    abre();
    // Rows for the other sub-measures are stored by now too, yet tabs 3 to 6 stay off: flags open
    // a tab, not the presence of data.
    EXPECT_EQ(pestanas(), QStringLiteral("01278"));
    EXPECT_EQ(editor(kPGR)->rowCount(), 3);
    EXPECT_EQ(w->paginaPGR->lblCmaNombre->text(), QStringLiteral("FONDARA"));  // the template's community 07
    EXPECT_FALSE(w->paginaPGR->vsCebadero->isEnabled());                       // no quality beef
    // "Sólo CAL" hides tabs 1 to 6.
    t.exec(QStringLiteral("UPDATE D00DE1 SET FDE1SOLOCAL = 1"));
    abre();
    // Sub-measure 1 is still asked for, but this setting overrides its flag.
    EXPECT_EQ(pestanas(), QStringLiteral("078"));
    // Checked apart, because pestanas leaves a tab out whether it is hidden or merely disabled.
    for (int i = 1; i <= 6; ++i) EXPECT_FALSE(w->vstPrimasGanaderas->isTabVisible(i)) << i;
}

TEST_F(VentanaGanadera, ASucklerCowFormThatCannotBeLoadedIsNotEnteredWhileThatAidIsAsked)
{
    solicitudGuardada({QStringLiteral("FDECPRIVNO")});
    fila(QStringLiteral("D00PGR"), {{QStringLiteral("FPGRCODCAU"), QStringLiteral("07")}});
    abre();
    // The tab must be open to begin with, or the return to the first tab below would prove
    // nothing.
    ASSERT_TRUE(w->vstPrimasGanaderas->isTabEnabled(kVN));
    // The form's row cannot be read.
    t.exec(QStringLiteral("ALTER TABLE D00VN0 RENAME TO D00VN0_"));
    // Only the message log is emptied; the error list is not, so the count of one below also shows
    // that loading raised no error.
    prompter.log.clear();
    w->vstPrimasGanaderas->setCurrentIndex(kVN);
    // The tab widget has already switched when the form fails to load, so it has to be set back.
    // Its index and the window's own idea of the current tab must agree afterwards.
    EXPECT_EQ(w->vstPrimasGanaderas->currentIndex(), int(kPGR));
    EXPECT_EQ(w->pestana(), kPGR);
    EXPECT_EQ(prompter.errors.size(), 1);
    // The failed read is reported as an error, and the explanation for the user comes as a
    // separate information message.
    ASSERT_EQ(prompter.log.size(), 1);
    EXPECT_EQ(prompter.log[0].text, QStringLiteral("No ha introducido crotales de vacas para este solicitante, o los "
                                                   "tiene seleccionados en otra solicitud de vacas"));
    EXPECT_EQ(prompter.log[0].icon, Icon::Information);
    w->grab().save(QDir::temp().filePath(QStringLiteral("surcano_frmPrimasGanaderas_VN.png")));

    // Without the suckler-cow premium (only the suckler-cow holdings aid) the tab is entered, its error reported.
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECPRIVNO = 0, FDECPAGEXP = 1"));
    abre();
    prompter.log.clear();
    prompter.errors.clear();
    w->vstPrimasGanaderas->setCurrentIndex(kVN);
    // The same read fails again, but now the switch is kept and the error is the only report.
    EXPECT_EQ(w->pestana(), kVN);
    EXPECT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.log.isEmpty());
}

TEST_F(VentanaGanadera, TheWindowIsKeptBetweenApplicationsAndShowsTheOneLoaded)
{
    // The first application has all its forms; the second gets header rows alone, so any form data
    // seen with it would be left over from the first.
    solicitud(todas);
    formularios();
    t.exec(QStringLiteral(
               "INSERT INTO D00DEC (Id, FDECCIFNIF, FDECCODSOL, FDECPRIVNO, FDECLACCAL) VALUES (90, ?, 2, 1, 1)"),
           {cif});
    t.exec(QStringLiteral("INSERT INTO D00DE1 (Id, FDE1CIFNIF, FDE1CODSOL) VALUES (91, ?, 2)"), {cif});
    t.exec(QStringLiteral("INSERT INTO D00DE2 (Id, FDE2CIFNIF, FDE2CODSOL, FDE2ESTPAC) VALUES (92, ?, 2, 0)"), {cif});
    abre();
    w->vstPrimasGanaderas->setCurrentIndex(kLAC);
    EXPECT_TRUE(marca("chkLACCEROFI")->isChecked());
    // Hides the window without destroying it, and answers whether it may be left.
    ASSERT_TRUE(w->Ocultar());
    EXPECT_FALSE(w->isVisible());

    // The second application has no forms: the tab kept shows its empty form, the grids its lines.
    frmPrimasGanaderas* antes = w.get();
    abre(cif, 2);
    EXPECT_EQ(w.get(), antes);
    EXPECT_EQ(editor(kPGR)->rowCount(), 0);
    // Cows and quality dairy are asked for, but with no premium form stored only its own tab
    // opens.
    EXPECT_EQ(pestanas(), QStringLiteral("0"));
    // Opened by force, since this application would not offer the tab, to look at what the fields
    // hold after the change.
    w->vstPrimasGanaderas->setTabEnabled(kLAC, true);
    w->vstPrimasGanaderas->setCurrentIndex(kLAC);
    EXPECT_FALSE(marca("chkLACCEROFI")->isChecked());
    // No stored row for this form, so it counts as a new one.
    EXPECT_TRUE(w->estado().bNuevo);

    // Back to the first: its data again.
    ASSERT_TRUE(w->Ocultar());
    abre();
    // The three holding lines and the check box return from the database, not from fields left in
    // place.
    EXPECT_EQ(editor(kPGR)->rowCount(), 3);
    w->vstPrimasGanaderas->setCurrentIndex(kLAC);
    EXPECT_TRUE(marca("chkLACCEROFI")->isChecked());
}

TEST_F(VentanaGanadera, UndoPutsBackTheFormAndTheLine)
{
    solicitud(todas);
    formularios();
    abre();
    // The sheep and goat form is stored without this check box, so it starts clear and one click
    // is a real change.
    w->vstPrimasGanaderas->setCurrentIndex(kOVICAP);
    QCheckBox* libro = marca("chkOVCLIBACT");
    libro->click();
    EXPECT_TRUE(w->estado().bModificado);
    EXPECT_TRUE(activa("ID_Deshacer") && activa("ID_Guardar_Cerrar"));
    // Answers are queued before the tool runs, because the question is asked while it is running.
    prompter.answers = {Answer::Yes};  // leave without saving
    herramienta("ID_Deshacer");
    EXPECT_FALSE(libro->isChecked());
    EXPECT_FALSE(w->estado().bModificado);
    EXPECT_FALSE(activa("ID_Deshacer"));

    // A changed subrogation line gets its values back.
    w->vstPrimasGanaderas->setCurrentIndex(kSubrogSM2);
    RowEditor* e = editor(kSubrogSM2);
    ASSERT_EQ(e->rowCount(), 1);
    // The line is made current before it is edited, so that the change and the undo concern the
    // same line.
    w->rejilla(kSubrogSM2)->grid->setCurrentRow(0);
    // Committing a cell marks the form as modified; the units go from 12.5 to 99 in the grid.
    ASSERT_TRUE(e->commitCell(0, e->columnIndex(QStringLiteral("UGMSUB")), QStringLiteral("99")));
    EXPECT_TRUE(w->estado().bModificado);
    prompter.answers = {Answer::Yes};
    herramienta("ID_Deshacer");
    EXPECT_DOUBLE_EQ(e->value(0, QStringLiteral("UGMSUB")).toDouble(), 12.5);
    // The stored row is read as well, to make sure that grid and database agree after the undo.
    EXPECT_DOUBLE_EQ(
        valor(QStringLiteral("SELECT FSM2UGMSUB FROM D00SM2 WHERE FSM2CIFNIF = ? AND FSM2CODSOL = ?")).toDouble(),
        12.5);

    // A new line being added goes away.
    herramienta("ID_Insertarnuevo");
    EXPECT_TRUE(w->estado().bNuevo);
    // Row 0 is the stored line, so the new one is written at index 1. Its first value makes the
    // row count go from 1 to 2.
    ASSERT_TRUE(e->commitCell(1, e->columnIndex(QStringLiteral("Especie")), QStringLiteral("OVINO")));
    EXPECT_EQ(e->rowCount(), 2);
    prompter.answers = {Answer::Yes};
    herramienta("ID_Deshacer");
    // The added row disappears and the window leaves its new-line state, so the next insert starts
    // afresh.
    EXPECT_EQ(e->rowCount(), 1);
    EXPECT_FALSE(w->estado().bNuevo);
}

TEST_F(VentanaGanadera, SavingALineGivesItTheNextNumberAndTheFirstPremiumSaveOpensTheTabs)
{
    solicitud(todas);
    abre();
    // No premium form yet, so tabs 1, 7 and 8 are missing although their aids are asked for.
    EXPECT_EQ(pestanas(), QStringLiteral("023456"));
    // The premium form: a holding line and the community.
    herramienta("ID_Insertarnuevo");
    RowEditor* e = editor(kPGR);
    // Column 0 is the holding code, and row 0 is the new line since the grid is still empty.
    ASSERT_TRUE(e->commitCell(0, 0, QStringLiteral("ES090010000101")));
    w->paginaPGR->txtPGRCODCAU->setText(QStringLiteral("07"));
    herramienta("ID_Guardar_Cerrar");
    EXPECT_TRUE(prompter.log.isEmpty()) << prompter.texts().join(u'|').toStdString();
    // Saving the premium form opens the tabs that depend on it at once, without loading the
    // application again.
    EXPECT_EQ(pestanas(), QStringLiteral("012345678"));
    EXPECT_EQ(cuenta("D00DPG"), 1);
    // The first save also creates the rows for sheep and goats, dairy and suckler cows, one in
    // each table.
    EXPECT_EQ(cuenta("D00OVC") + cuenta("D00LAC") + cuenta("D00VN0"), 3);
    EXPECT_FALSE(activa("ID_Guardar_Cerrar"));

    // A breed line after a gap in the numbers.
    fila(QStringLiteral("D00RAZ"),
         {{QStringLiteral("FRAZNUMORD"), 6}, {QStringLiteral("FRAZESPECI"), QStringLiteral("01")}});
    // The line with number 6 was stored behind the window's back; the tab is entered after that,
    // so the grid can pick it up.
    w->vstPrimasGanaderas->setCurrentIndex(kRazas);
    RowEditor* r = editor(kRazas);
    herramienta("ID_Insertarnuevo");
    // The new line is not yet counted, so the present row count is its index.
    const int nueva = r->rowCount();
    // Species and breed are entered as the names shown but stored as codes: these two end up as
    // "02/001".
    ASSERT_TRUE(r->commitCell(nueva, r->columnIndex(QStringLiteral("Especie")), QStringLiteral("OVINO")));
    // The breed becomes editable once the species is known, so the order of these commits matters.
    ASSERT_TRUE(r->canEdit(nueva, r->columnIndex(QStringLiteral("Raza"))));
    ASSERT_TRUE(r->commitCell(nueva, r->columnIndex(QStringLiteral("Raza")), QStringLiteral("CHURRA DE LOS LLANOS")));
    ASSERT_TRUE(r->commitCell(nueva, r->columnIndex(QStringLiteral("CodExp")), QStringLiteral("ES090010000102")));
    herramienta("ID_Guardar_Cerrar");
    // The next number follows the highest one in use, 6 + 1, and not the count of lines, which
    // would have given 2.
    EXPECT_EQ(r->value(nueva, QStringLiteral("Numero")).toInt(), 7);
    EXPECT_EQ(valor(QStringLiteral("SELECT FRAZESPECI || '/' || FRAZRAZA FROM D00RAZ WHERE FRAZCIFNIF = ? AND "
                                   "FRAZCODSOL = ? AND FRAZNUMORD = 7"))
                  .toString(),
              QStringLiteral("02/001"));
}

TEST_F(VentanaGanadera, DeletingAHoldingLineRenumbersTheRest)
{
    solicitud(todas);
    formularios();
    abre();
    // The middle one of three lines, so that there is a following line to renumber.
    w->rejilla(kPGR)->grid->setCurrentRow(1);
    prompter.answers = {Answer::Yes};
    herramienta("ID_Borrar");
    EXPECT_EQ(prompter.texts().first(), QStringLiteral("¿ Está seguro de que desea borrar este registro ?"));
    RowEditor* e = editor(kPGR);
    ASSERT_EQ(e->rowCount(), 2);
    // The line that was third is now at index 1 and numbered 2.
    EXPECT_EQ(e->value(1, QStringLiteral("Orden")).toInt(), 2);
    EXPECT_EQ(e->value(1, 0).toString(), QStringLiteral("ES090010000103"));
    // The stored rows are renumbered too, not only the grid. These texts keep the type prefixes, i
    // for a whole number and t for text.
    EXPECT_EQ(DbSnapshot::rows(t.db(), QStringLiteral("SELECT FDPGNUMORD, FDPGCODEXP FROM D00DPG ORDER BY 1")),
              (QStringList{QStringLiteral("i:1|t:ES090010000101"), QStringLiteral("i:2|t:ES090010000103")}));
    EXPECT_EQ(valor(QStringLiteral("SELECT FDE2ESTPAC FROM D00DE2 WHERE FDE2CIFNIF = ? AND FDE2CODSOL = ?")).toInt(),
              0);
}

TEST_F(VentanaGanadera, DeletingThePremiumFormTakesEveryFormButTheTranshumance)
{
    solicitud(todas);
    formularios();
    abre();
    // Deleting the form asks for confirmation, and the queued answer accepts it.
    prompter.answers = {Answer::Yes};
    herramienta("ID_BorraImpreso");
    for (const char* tabla :
         {"D00PGR", "D00DPG", "D00VN0", "D00OVC", "D00LAC", "D00SM1", "D00RAZ", "D00EX4", "D00SM2", "D00SM4"})
        EXPECT_EQ(cuenta(tabla), 0) << tabla;
    // The transhumance row is the exception: it must remain after all the other forms are gone.
    EXPECT_EQ(cuenta("D00GAN"), 1);
    EXPECT_EQ(editor(kPGR)->rowCount(), 0);
    EXPECT_EQ(pestanas(), QStringLiteral("023456"));  // the sub-measures do not hang on the premium form
    // With the form deleted there is nothing left for this tool to delete.
    EXPECT_FALSE(activa("ID_BorraImpreso"));
}

TEST_F(VentanaGanadera, AClosedApplicationRefusesEveryWriteTool)
{
    // The second argument is the state; the forms are stored directly, so a closed application can
    // still have data to protect.
    solicitud(todas, 2);
    formularios();
    abre();
    // UNION ALL keeps one row for each part even when two values are equal, so three values are
    // compared: holding lines, premium forms and state. With the data above they are 3, 1 and 2.
    const auto antes =
        DbSnapshot::rows(t.db(), QStringLiteral("SELECT count(*) FROM D00DPG UNION ALL SELECT "
                                                "count(*) FROM D00PGR UNION ALL SELECT FDE2ESTPAC FROM D00DE2"));
    // Leaves a change pending, so the save tools would have something to write.
    w->paginaPGR->txtPGRCODCAU->setText(QStringLiteral("09"));
    for (const char* id :
         {"ID_Guardar_Cerrar", "ID_Guardar_Nuevo", "ID_Insertarnuevo", "ID_Borrar", "ID_BorraImpreso"}) {
        SCOPED_TRACE(id);
        prompter.log.clear();
        // Calls the window's handler directly, so the refusal is tested there and does not depend
        // on whether the toolbar action is enabled.
        w->tlbPrimasGanaderas_ToolClick(QString::fromLatin1(id));
        // One message per tool and nothing else: the refusal comes before any question about
        // deleting.
        EXPECT_EQ(prompter.texts(), QStringList{Funciones::kDeclaracionCerrada});
    }
    EXPECT_EQ(DbSnapshot::rows(t.db(), QStringLiteral("SELECT count(*) FROM D00DPG UNION ALL SELECT count(*) FROM "
                                                      "D00PGR UNION ALL SELECT FDE2ESTPAC FROM D00DE2")),
              antes);
}

// A remitted application: on every tab the tools that would write stay off, even once a field has been changed;
// undo and the summary stay.
TEST_F(VentanaGanadera, ARemittedApplicationOffersNoToolThatWrites)
{
    solicitud(todas, 3);
    formularios();
    abre();
    const char* escritura[] = {"ID_Guardar_Cerrar", "ID_Guardar_Nuevo", "ID_Insertarnuevo", "ID_Borrar",
                               "ID_BorraImpreso"};
    // Counts the tabs looked at. Without it the loop would pass just as well if every tab were
    // skipped.
    int vistas = 0;
    for (int i = 0; i < kNumPestanas; ++i) {
        if (!w->vstPrimasGanaderas->isTabVisible(i) || !w->vstPrimasGanaderas->isTabEnabled(i)) continue;
        SCOPED_TRACE(i);
        // The tools are examined after each switch, because their state may differ from tab to
        // tab.
        w->vstPrimasGanaderas->setCurrentIndex(i);
        ++vistas;
        for (const char* id : escritura) EXPECT_FALSE(activa(id)) << id;
    }
    EXPECT_GE(vistas, 6);
    w->vstPrimasGanaderas->setCurrentIndex(kPGR);
    // A changed field would normally turn saving on; here it may turn on undo and nothing that
    // writes.
    w->paginaPGR->txtPGRCODCAU->setText(QStringLiteral("09"));
    for (const char* id : escritura) EXPECT_FALSE(activa(id)) << id;
    EXPECT_TRUE(activa("ID_Deshacer"));
    EXPECT_TRUE(activa("ID_ResumenPAC"));
}

TEST_F(VentanaGanadera, TheFeedlotCifRefusesANifAndKeepsTheFocus)
{
    solicitud(todas);
    formularios();
    abre();
    QLineEdit* cebadero = w->paginaPGR->txtPGRCEBCIF;
    // The field is checked when it loses the focus, so it must have it first, and moving to the
    // community field below sets the check off.
    cebadero->setFocus();
    cebadero->setText(QStringLiteral("11111111H"));
    w->paginaPGR->txtPGRCODCAU->setFocus();
    // Gives queued events time to run before the focus is read, in case it is handed back from the
    // event loop.
    QTest::qWait(20);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("El dato introducido es un NIF , debe introducir un CIF")});
    // The refused field takes the focus back, so the user cannot go on with the wrong kind of
    // identifier in it.
    EXPECT_EQ(QApplication::focusWidget(), cebadero);
    // A CIF passes; the change of the header alone enables saving but leaves bModificado false.
    prompter.log.clear();
    cebadero->setText(QStringLiteral("B12345674"));
    w->paginaPGR->txtPGRCODCAU->setFocus();
    QTest::qWait(20);
    EXPECT_TRUE(prompter.log.isEmpty());
    // The header of the premium form has a changed flag of its own, apart from the one for lines
    // and other forms, and the save tool has to honour both.
    EXPECT_TRUE(w->estado().bModificadoPGR);
    EXPECT_FALSE(w->estado().bModificado);
    EXPECT_TRUE(activa("ID_Guardar_Cerrar"));
}

TEST_F(VentanaGanadera, EveryTabLooksFinishedWithRealisticData)
{
    solicitud(todas);
    formularios();
    abre();
    // When this environment variable names a folder, a picture of each tab is saved there,
    // pestana0.png for the first one. Unset, the checks run all the same and no file is written.
    const QString carpeta = qEnvironmentVariable("SURCANO_SHOTS");
    if (!carpeta.isEmpty()) QDir().mkpath(carpeta);
    for (int i = 0; i < kNumPestanas; ++i) {
        SCOPED_TRACE(i);
        // All flags and all forms are in place, so the switch must succeed for each tab.
        w->vstPrimasGanaderas->setCurrentIndex(i);
        EXPECT_EQ(w->vstPrimasGanaderas->currentIndex(), i);
        QApplication::processEvents();
        const QPixmap p = w->grab();
        EXPECT_FALSE(p.isNull());
        // Tabs without a grid give null here and skip the checks on lines.
        if (RejillaGanadera* r = w->rejilla(static_cast<Pestana>(i))) {
            EXPECT_GT(r->lineas(), 0);
            // Every visible cell shows a value.
            for (int c = 0; c < r->editor->columnCount(); ++c) {
                // Hidden columns may be empty, so they are passed over. Row 0 stands for the grid:
                // the cells of further lines are not looked at.
                if (r->grid->model()->columns()[c].visible) {
                    EXPECT_FALSE(r->grid->model()->data(r->grid->model()->index(0, c)).toString().isEmpty()) << c;
                }
            }
        }
        if (!carpeta.isEmpty()) p.save(QDir(carpeta).filePath(QStringLiteral("pestana%1.png").arg(i)));
    }
}

TEST_F(VentanaGanadera, TheSaleOptionsFollowSellsMilkAndNoUseChecksItsDocuments)
{
    solicitud(todas);
    formularios();
    abre();
    w->vstPrimasGanaderas->setCurrentIndex(kVN);
    PaginaVN* vn = w->paginaVN;
    // The stored form sells milk and has the second sale option set, so the first click switches
    // milk sales off.
    EXPECT_TRUE(vn->optVencom->isChecked());
    vn->chkVenlec->click();
    EXPECT_FALSE(vn->optVendir->isEnabled() || vn->optVencom->isEnabled());
    EXPECT_FALSE(vn->optVendir->isChecked() || vn->optVencom->isChecked());
    vn->chkVenlec->click();
    // Switching milk sales on again selects the first option, not the one that was set before the
    // options were cleared.
    EXPECT_TRUE(vn->optVendir->isChecked());
    EXPECT_TRUE(w->estado().bModificado);
    // Saving and starting a new record makes no sense for this form, so the tool stays off even
    // with changes pending.
    EXPECT_FALSE(activa("ID_Guardar_Nuevo"));

    EXPECT_FALSE(vn->chkVNDocNou->isEnabled());
    vn->chkVNnousad->click();
    // The log has not been cleared since the window opened, so the earlier clicks on milk sales
    // raised no message.
    ASSERT_EQ(prompter.log.size(), 1);
    EXPECT_TRUE(prompter.log[0].text.startsWith(QStringLiteral("Los productores que no puedan utilizar")));
    // Declaring no use ticks the matching document box by itself and makes it available.
    EXPECT_TRUE(vn->chkVNDocNou->isChecked() && vn->chkVNDocNou->isEnabled());
    herramienta("ID_Guardar_Cerrar");
    // The four flags are joined in the order direct sale, other sale, no use, document: "1011" is
    // all set but the second. A null in any of them would make the whole result null, so this also
    // shows that each one was written.
    EXPECT_EQ(valor(QStringLiteral("SELECT FVN0VENDIR || FVN0VENCOM || FVN0NOUSAD || FVN0DOCNOU FROM D00VN0 WHERE "
                                   "FVN0CIFNIF = ? AND FVN0CODSOL = ?"))
                  .toString(),
              QStringLiteral("1011"));
    // Saving a form also stamps the application with the day of the change.
    EXPECT_EQ(valor(QStringLiteral("SELECT FDE2FECMOD FROM D00DE2 WHERE FDE2CIFNIF = ? AND FDE2CODSOL = ?")).toString(),
              QDate::currentDate().toString(Qt::ISODate));
}

TEST_F(VentanaGanadera, APointTypedIntoLivestockUnitsIsEnteredAsAComma)
{
    solicitud(todas);
    formularios();
    abre();
    w->vstPrimasGanaderas->setCurrentIndex(kSubrogSM2);
    RejillaGanadera* r = w->rejilla(kSubrogSM2);
    QTreeView* vista = r->grid->view();
    const QModelIndex celda = r->grid->model()->index(0, r->editor->columnIndex(QStringLiteral("UGMSUB")));
    vista->setCurrentIndex(celda);
    // Opens the in-place editor, which Qt creates as a child of the view's viewport; that is where
    // it is looked for below.
    vista->edit(celda);
    QApplication::processEvents();
    auto* editor = vista->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    // Emptied first, so the text compared at the end consists of the typed keys alone.
    editor->clear();
    // Sent as key presses because the point is replaced while typing; setting the text directly
    // would not exercise that.
    QTest::keyClicks(editor, QStringLiteral("1.5"));
    EXPECT_EQ(editor->text(), QStringLiteral("1,5"));
}
