/*
 * Drives the conversion window over the M00INC table the way a clerk would, with toolbar tools,
 * keys and list choices, and then checks both the window and the stored rows. The usual path is
 * grid row, detail tab, edit, save, and tab 0 is the grid while tab 1 is the detail. Rows are
 * followed by their Id, since code and field name alone can match several of them. Questions and
 * errors go to the fixture's prompter, so answers have to be queued before the tool that asks is
 * triggered.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "admin/ui/frmConversion.h"
#include "shell/ado_fixture.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"

namespace {

// The window is a member and the database and prompter come from the base class, so the window is
// destroyed first and never outlives what it was built on.
class VentanaConversionTest : public ::testing::Test, public AdoFixture {
protected:
    void SetUp() override
    {
        w = std::make_unique<frmConversion>(datos, &prompter);
        w->show();
        // Focus checks and shortcuts need an active window. The result of the wait is dropped, so
        // a slow activation does not fail here but in the check that depends on it.
        QApplication::setActiveWindow(w.get());
        (void)QTest::qWaitForWindowActive(w.get());
    }
    qint64 idDe(int codigo, const char* dbf, const char* cultivo)
    {
        return t
            .scalar(QStringLiteral("SELECT Id FROM M00INC WHERE FINCCODIGO = ? AND FINCCAMDBF = ? AND Cultivo = ?"),
                    {codigo, QLatin1String(dbf), QLatin1String(cultivo)})
            .toLongLong();
    }
    // The grid row of a table row, made current.
    void vaA(qint64 id)
    {
        // Column 3 of the grid's model carries the row's Id. Looking it up there keeps the tests
        // free of the grid's sort order.
        for (int r = 0; r < w->grid()->rowCount(); ++r)
            if (w->grid()->model()->value(r, 3).toLongLong() == id) {
                w->grid()->setCurrentRow(r);
                return;
            }
        ADD_FAILURE() << "no row " << id;
    }
    // An ASSERT here ends only this helper, not the calling test. Triggering a disabled QAction
    // does nothing, so the enabled check turns a silent no-op into a failure that names the tool.
    void pulsa(const char* id)
    {
        QAction* a = w->herramienta(QLatin1String(id));
        ASSERT_TRUE(a);
        ASSERT_TRUE(a->isEnabled()) << id;
        a->trigger();
    }
    // In SQLite, joining NULL with || gives NULL for the whole text, hence the ifnull calls. They
    // also tell a NULL field, shown as <null>, from an empty one, which leaves nothing between the
    // bars.
    QString fila(qint64 id)
    {
        return t
            .scalar(QStringLiteral("SELECT FINCCODIGO || '|' || ifnull(FINCCAMDBF, '<null>') || '|' || "
                                   "ifnull(FINCCAMMDB, '<null>') || '|' || ifnull(Cultivo, '<null>') FROM M00INC "
                                   "WHERE Id = ?"),
                    {id})
            .toString();
    }
    int cuantas() { return t.scalar(QStringLiteral("SELECT count(*) FROM M00INC")).toInt(); }

    std::unique_ptr<frmConversion> w;
};

TEST_F(VentanaConversionTest, TheGridRowChosenIsTheRowShownAndSaved)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Tabla de conversión de incidencias"));
    EXPECT_EQ(w->grid()->rowCount(), cuantas());
    EXPECT_EQ(w->tabConversion->currentIndex(), 0);
    EXPECT_FALSE(w->herramienta(QStringLiteral("ID_Guardar_Cerrar"))->isEnabled());
    EXPECT_FALSE(w->herramienta(QStringLiteral("ID_Buscar"))->isVisible());
    const QString pantallazo = qEnvironmentVariable("SURCANO_SHOTS");
    if (!pantallazo.isEmpty()) w->grab().save(QDir(pantallazo).filePath(QStringLiteral("frmConversion.png")));

    // These two rows share code and DBF field and differ only in Cultivo, so a save that picked
    // its row by the first two columns would change both. The last checks expect NumPAR in "C" and
    // NumPAC still in "S".
    const qint64 c = idDe(204, "CD_NUMPAC", "C");
    const qint64 s = idDe(204, "CD_NUMPAC", "S");
    vaA(c);
    // Enter on the grid opens the detail.
    QTest::keyClick(w->grid()->view(), Qt::Key_Return);
    ASSERT_EQ(w->tabConversion->currentIndex(), 1);
    EXPECT_EQ(w->txtIncCodigo->text(), QStringLiteral("204"));
    EXPECT_EQ(w->cboIncCamDBF->currentText(), QStringLiteral("CD_NUMPAC"));
    EXPECT_EQ(w->cboIncCamMDB->currentText(), QStringLiteral("NumPAC"));
    if (!pantallazo.isEmpty()) w->grab().save(QDir(pantallazo).filePath(QStringLiteral("frmConversion_detalle.png")));
    // A sheet field chosen by keyboard, then saved.
    w->cboIncCamMDB->setFocus();
    QTest::keyClick(w->cboIncCamMDB, Qt::Key_Down);
    EXPECT_EQ(w->cboIncCamMDB->currentText(), QStringLiteral("NumPAR"));
    EXPECT_TRUE(w->Modificado());
    QTest::keyClick(w.get(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(prompter.errors.isEmpty());
    EXPECT_EQ(fila(c), QStringLiteral("204|CD_NUMPAC|NumPAR|C"));
    EXPECT_EQ(fila(s), QStringLiteral("204|CD_NUMPAC|NumPAC|S"));
    EXPECT_FALSE(w->Modificado());
}

TEST_F(VentanaConversionTest, AStoredSheetFieldOutsideTheListIsKeptWhenSavedUntouched)
{
    const qint64 id = idDe(204, "TX_CVD_1", "C");
    ASSERT_EQ(fila(id), QStringLiteral("204|TX_CVD_1|EspCas|C"));
    vaA(id);
    w->MuestraDetalle();
    EXPECT_EQ(w->cboIncCamMDB->currentText(), QStringLiteral("EspCas"));
    EXPECT_EQ(w->cboIncCamMDB->count(), 34);
    // Saved after a change of the code and back.
    QTest::keyClicks(w->txtIncCodigo, QStringLiteral("5"));
    // The typed 5 is a user edit, while setText puts the stored code back from the program. The
    // save tool must still be enabled afterwards, because pulsa fails on a disabled one, and the
    // save must write EspCas back unchanged.
    w->txtIncCodigo->setText(QStringLiteral("204"));
    pulsa("ID_Guardar_Cerrar");
    EXPECT_EQ(fila(id), QStringLiteral("204|TX_CVD_1|EspCas|C"));
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(VentanaConversionTest, NewRowsGetAnEmptyCropMarkAndADuplicateKeyIsRefused)
{
    // Baseline for the counts below: one more after 999 is saved, two more after 204, and still
    // two more after the refused duplicate.
    const int antes = cuantas();
    pulsa("ID_Insertarnuevo");
    EXPECT_EQ(w->tabConversion->currentIndex(), 1);
    EXPECT_TRUE(w->txtIncCodigo->hasFocus());
    EXPECT_EQ(w->cboIncCamDBF->currentText(), QStringLiteral("<<Seleccione un valor>>"));
    // Both lists on "<<Seleccione un valor>>": empty fields.
    w->txtIncCodigo->selectAll();
    QTest::keyClicks(w->txtIncCodigo, QStringLiteral("999"));
    pulsa("ID_Guardar_Nuevo");
    EXPECT_EQ(cuantas(), antes + 1);
    // No ifnull here on purpose of the check: a single NULL among the three fields would make the
    // result NULL, so "||" proves that all three are empty strings.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FINCCAMDBF || '|' || FINCCAMMDB || '|' || Cultivo FROM M00INC "
                                      "WHERE FINCCODIGO = 999"))
                  .toString(),
              QStringLiteral("||"));
    EXPECT_EQ(w->grid()->rowCount(), antes + 1);
    // 204 and CD_NUMPAC: the "S" and "C" rows hold other keys.
    w->txtIncCodigo->selectAll();
    // No second ID_Insertarnuevo is needed, as ID_Guardar_Nuevo has already left the window on
    // another new row.
    QTest::keyClicks(w->txtIncCodigo, QStringLiteral("204"));
    w->cboIncCamDBF->setCurrentText(QStringLiteral("CD_NUMPAC"));
    // QComboBox emits activated only for a choice made by the user, not for setCurrentText, so the
    // signal is sent by hand to make the window take it as an edit.
    Q_EMIT w->cboIncCamDBF->activated(w->cboIncCamDBF->currentIndex());
    pulsa("ID_Guardar_Cerrar");
    EXPECT_TRUE(prompter.errors.isEmpty());
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM M00INC WHERE FINCCODIGO = 204 AND FINCCAMDBF = 'CD_NUMPAC' "
                                      "AND Cultivo = ''"))
                  .toInt(),
              1);
    // Still a new row: the same again is refused through the error path and nothing is written.
    EXPECT_TRUE(w->Nuevo());
    // Another sheet field does not avoid the clash: code 204, CD_NUMPAC and the empty crop mark
    // are already stored by the save before.
    w->cboIncCamMDB->setCurrentIndex(3);
    Q_EMIT w->cboIncCamMDB->activated(3);
    pulsa("ID_Guardar_Cerrar");
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors[0].number, ErrorNumber::DuplicateKey);
    EXPECT_EQ(prompter.errors[0].procedure, QStringLiteral("Guardar"));
    EXPECT_EQ(cuantas(), antes + 2);
    // After the refusal the entry still counts as unsaved, so the clerk can correct it instead of
    // typing it again.
    EXPECT_TRUE(w->Modificado());
}

TEST_F(VentanaConversionTest, DeletingTheLastRowOnTheDetailBringsTheGridBack)
{
    // The rows go behind the window's back, so the grid shows them until ID_Actualizar reads the
    // table again.
    t.exec(QStringLiteral("DELETE FROM M00INC WHERE Id <> (SELECT min(Id) FROM M00INC)"));
    pulsa("ID_Actualizar");
    ASSERT_EQ(w->grid()->rowCount(), 1);
    w->grid()->setCurrentRow(0);
    w->MuestraDetalle();
    ASSERT_EQ(w->tabConversion->currentIndex(), 1);
    prompter.answers = {Answer::Yes};
    pulsa("ID_Borrar");
    EXPECT_EQ(prompter.texts().first(), QStringLiteral("¿ Está seguro de que desea borrar este registro ?"));
    EXPECT_EQ(cuantas(), 0);
    EXPECT_EQ(w->grid()->rowCount(), 0);
    EXPECT_EQ(w->tabConversion->currentIndex(), 0);
}

TEST_F(VentanaConversionTest, LeavingTheDetailWithChangesAsksFirst)
{
    w->grid()->setCurrentRow(0);
    w->MuestraDetalle();
    w->txtIncCodigo->setFocus();
    QTest::keyClicks(w->txtIncCodigo, QStringLiteral("1"));
    ASSERT_TRUE(w->Modificado());
    prompter.answers = {Answer::No};
    // The tab change itself raises the question, and on No the window has to put the detail tab
    // back, which is why index 1 is expected right after asking for 0.
    w->tabConversion->setCurrentIndex(0);
    EXPECT_EQ(w->tabConversion->currentIndex(), 1);
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("No ha guardado los cambios realizados. ¿Quiere salir sin guardarlos?")});
    // Undo asks too; Yes shows the stored row again.
    prompter.answers = {Answer::Yes};
    pulsa("ID_Deshacer");
    EXPECT_FALSE(w->Modificado());
    EXPECT_EQ(w->txtIncCodigo->text(), w->grid()->model()->value(0, 0).toString());
}

}  // namespace
