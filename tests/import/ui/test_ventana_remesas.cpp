// The application import window in its remittance-file mode: pre-load, criteria, the run of one file and of a
// folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "import/importacion_fixture.h"
#include "import/ui/frmImportarSolicitudesPAC.h"
#include "shell/ui/campo_ruta.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/herramientas.h"
#include "support/ventanas_test.h"

using namespace LineasRemesa;

namespace {

// Three distinct identifiers, one per block, so that a listed row or a stored application can be
// traced back to the block it came from.
const QString kCifRemP = QStringLiteral("11111111H");
const QString kCifRemQ = QStringLiteral("B22222222");
const QString kCifRemR = QStringLiteral("33333333P");
const QString kFinalizado = QStringLiteral("Proceso de importación finalizado");

// ImportacionFixture supplies the database, the prompter that records messages and gives queued
// answers, and the builders for remittance files; the helpers below only drive the window and read
// it back.
class VentanaRemesasTest : public ::testing::Test, public ImportacionFixture {
protected:
    // The REM argument puts the window in remittance mode. expandedTo takes the larger of each
    // dimension, so the window is at least 1000 by 680 and larger where its hint asks for it. It
    // is shown here because isVisible is false for the children of a window that isn't shown, and
    // shortcuts need an active one.
    std::unique_ptr<frmImportarSolicitudesPAC> ventana()
    {
        auto w = std::make_unique<frmImportarSolicitudesPAC>(datos, &prompter, nullptr, QStringLiteral("REM"));
        w->resize(w->sizeHint().expandedTo(QSize(1000, 680)));
        VentanasTest::muestraActiva(w.get());
        return w;
    }
    // Setting the path has to enable the tool before it is triggered: a disabled QAction ignores
    // trigger, and the list would then be empty for the wrong reason. A failed ASSERT returns from
    // this helper only, so the calling test goes on to its own checks.
    static void precarga(frmImportarSolicitudesPAC& w, const QString& ruta)
    {
        w.txtOrigen->setText(QDir::toNativeSeparators(ruta));
        ASSERT_TRUE(w.herramienta(QStringLiteral("ID_Precargar"))->isEnabled());
        w.herramienta(QStringLiteral("ID_Precargar"))->trigger();
    }
    // Finds the column by its key, so the tests don't depend on column order, and gives the cells
    // as text in row order: a false flag reads "false" and a zero number "0".
    static QStringList columna(const frmImportarSolicitudesPAC& w, const char* clave)
    {
        const int c = w.jgrImportarSolicitudesPac->columnIndex(QLatin1String(clave));
        QStringList out;
        for (int r = 0; r < w.jgrImportarSolicitudesPac->rowCount(); ++r)
            out << w.jgrImportarSolicitudesPac->model()->value(r, c).toString();
        return out;
    }
    static QStringList provincias(const frmImportarSolicitudesPAC& w)
    {
        QStringList out;
        for (int i = 0; i < w.cbPrv->count(); ++i) out << w.cbPrv->itemText(i);
        return out;
    }
    // Counts in the database rather than in the grid: 0 means that nothing was stored for the
    // applicant and 1 that it was stored once.
    int solicitudes(const QString& cif)
    {
        return valor(QStringLiteral("SELECT count(*) FROM D00DEC WHERE FDECCIFNIF = ?"), {cif}).toInt();
    }
};

// The list of the file's applications is one key away from the mode box: its label's letter, one no tool or other
// control of the window answers.
TEST_F(VentanaRemesasTest, TheListIsReachedByItsLabelsLetter)
{
    auto w = ventana();
    EXPECT_EQ(VentanasTest::listaPorSuLetra(w.get(), w->jgrImportarSolicitudesPac->view(), w->cboImportar),
              QStringList());
    VentanasTest::guardaImagen(w.get(), "frmImportarSolicitudesPAC");
}

TEST_F(VentanaRemesasTest, ListsTheProvincesInFileOrderAndADg7BlockAsBeetOnlyWithArea)
{
    // The complementary block's applicant is known here; the other two are new.
    solicitante(kCifRemQ);
    // Only the first block has 09 set at position 8, and it is the one expected under BRUNEDA; the
    // other two keep the helper's values and fall under ALTAVERA.
    const QString r = fichero(bloque(kCifRemP, {Linea(dg0(kCifRemP)).en(8, QStringLiteral("09"))}) +
                              bloque(kCifRemQ, {dg7(kCifRemQ, QStringLiteral("AZUCARES SA"))}) +
                              bloque(kCifRemR, {dg0(kCifRemR, QStringLiteral("LOPEZ"))}));
    codifica(r);
    auto w = ventana();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Importar remesas PAC"));
    EXPECT_FALSE(w->optBaseDatos->isVisible());
    EXPECT_FALSE(w->optCopia->isVisible());
    EXPECT_TRUE(w->cboImportar->isVisible());
    EXPECT_EQ(w->cboImportar->currentText(), QStringLiteral("Abiertas"));
    EXPECT_FALSE(w->chkPAC->isVisible());
    EXPECT_FALSE(w->chkAMB->isVisible());
    EXPECT_TRUE(w->jgrImportarSolicitudesPac->view()->isColumnHidden(
        w->jgrImportarSolicitudesPac->columnIndex(QStringLiteral("PAC"))));
    EXPECT_TRUE(w->jgrImportarSolicitudesPac->view()->isColumnHidden(
        w->jgrImportarSolicitudesPac->columnIndex(QStringLiteral("AMB"))));
    EXPECT_FALSE(w->chkSuperficie->isEnabled());

    // By keyboard: F4 browses for a remittance file, F5 pre-loads it.
    QStringList dialogo;
    // Stands in for the file dialog, which would wait for a user. It records the title and the
    // filter that the window asks with and gives back the prepared file.
    w->eligeFichero = [&](const QString& titulo, const QString& filtro, const QString&) {
        dialogo << titulo << filtro;
        return r;
    };
    w->txtOrigen->edit()->setFocus();
    QTest::keyClick(w->txtOrigen->edit(), Qt::Key_F4);
    EXPECT_EQ(dialogo, (QStringList{QStringLiteral("Localizar Remesa"), QStringLiteral("Remesa (*.ANE)")}));
    QTest::keyClick(w->txtOrigen->edit(), Qt::Key_F5);

    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_EQ(columna(*w, "CIFNIF"), (QStringList{kCifRemP, kCifRemQ, kCifRemR}));
    EXPECT_EQ(columna(*w, "PROVINCIA"),
              (QStringList{QStringLiteral("BRUNEDA"), QStringLiteral("ALTAVERA"), QStringLiteral("ALTAVERA")}));
    // BRUNEDA comes from the first block and ALTAVERA once for the other two; TODAS is added after
    // them and is the one selected.
    EXPECT_EQ(provincias(*w),
              (QStringList{QStringLiteral("BRUNEDA"), QStringLiteral("ALTAVERA"), QStringLiteral("TODAS")}));
    EXPECT_EQ(w->cbPrv->currentText(), QStringLiteral("TODAS"));
    EXPECT_TRUE(w->chkSuperficie->isEnabled());
    EXPECT_EQ(columna(*w, "SOLICITANTE").value(1), QStringLiteral("AZUCARES SA"));
    EXPECT_EQ(columna(*w, "SOLICITUD"), (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}));
    EXPECT_EQ(columna(*w, "SUPERFICIE"),
              (QStringList{QStringLiteral("false"), QStringLiteral("true"), QStringLiteral("false")}));
    EXPECT_EQ(columna(*w, "SOLOREM"),
              (QStringList{QStringLiteral("false"), QStringLiteral("true"), QStringLiteral("false")}));
    VentanasTest::guardaImagen(w.get(), "frmImportarSolicitudesPAC_remesa");

    // "Sólo comp. remolacha" checked: the complementary block alone.
    QTest::mouseClick(w->chkCOMREM, Qt::LeftButton);
    ASSERT_EQ(w->chkCOMREM->checkState(), Qt::Checked);
    w->cmdAplicarCriterio->click();
    EXPECT_EQ(columna(*w, "CIFNIF"), QStringList{kCifRemQ});

    // One province's two blocks, imported closed by keyboard: Ctrl+A chooses, Ctrl+I imports.
    w->cbPrv->setCurrentText(QStringLiteral("ALTAVERA"));
    // The beet box is still checked, yet the other applicant of ALTAVERA, whose SOLOREM is false,
    // is listed too: this button filters by province and leaves the other criteria out.
    w->cmdTodos->click();
    ASSERT_EQ(columna(*w, "CIFNIF"), (QStringList{kCifRemQ, kCifRemR}));
    w->cboImportar->setCurrentText(QStringLiteral("Cerradas"));
    w->jgrImportarSolicitudesPac->view()->setFocus();
    QTest::keyClick(w->jgrImportarSolicitudesPac->view(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w->jgrImportarSolicitudesPac->view(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(prompter.texts(),
              (QStringList{QStringLiteral("Se han seleccionado 2 solicitudes para importar"), kFinalizado}));
    // The BRUNEDA application was not in the filtered list when Ctrl+A chose the rows, so it is
    // not stored.
    EXPECT_EQ(solicitudes(kCifRemP), 0);
    EXPECT_EQ(solicitudes(kCifRemQ), 1);
    EXPECT_EQ(solicitudes(kCifRemR), 1);
    // The application brought in as Cerradas is stored with state 2.
    EXPECT_EQ(valor(QStringLiteral("SELECT FDE2ESTPAC FROM D00DE2 WHERE FDE2CIFNIF = ?"), {kCifRemR}).toInt(), 2);
    EXPECT_TRUE(w->Importado());
    EXPECT_FALSE(w->barTrabajando->isVisible());
    EXPECT_TRUE(w->herramienta(QStringLiteral("ID_Precargar"))->isEnabled());
}

TEST_F(VentanaRemesasTest, ABlockOfAnotherCampaignIsAskedAboutAndPassedOverOrEndsTheReading)
{
    // Position 4 of the first block's record is set to 12, the campaign that the question then
    // quotes; the two blocks after it keep the helper's campaign.
    const QString r = fichero(bloque(kCifRemP, {Linea(dg0(kCifRemP)).en(4, QStringLiteral("12"))}) +
                              bloque(kCifRemQ, {dg0(kCifRemQ)}) + bloque(kCifRemR, {dg0(kCifRemR)}));
    // Ok skips the one block and reads on to the next two. Cancel drops these as well, though they
    // raise no question of their own.
    const struct {
        Answer respuesta;
        QStringList filas;
    } casos[] = {{Answer::Ok, {kCifRemQ, kCifRemR}}, {Answer::Cancel, {}}};
    for (const auto& c : casos) {
        prompter.log.clear();
        prompter.answers = {c.respuesta};
        auto w = ventana();
        precarga(*w, r);
        EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("El fichero corresponde a la campaña 12")});
        EXPECT_EQ(columna(*w, "CIFNIF"), c.filas);
        EXPECT_EQ(w->chkSuperficie->isEnabled(), !c.filas.isEmpty());
    }
}

TEST_F(VentanaRemesasTest, AFileWithoutBlocksListsNothingAndLeavesTheCriteriaDisabled)
{
    const QString conBloques = fichero(bloque(kCifRemP, {dg0(kCifRemP)}));
    // The records without their "*" line.
    const QString sinBloques = fichero({dg0(kCifRemQ), registro("DER", 57, kCifRemQ, 41)}, QStringLiteral("SIN.ANE"));
    auto w = ventana();
    // A good file goes first so that the second pre-load has a row, a province and enabled
    // criteria to clear away.
    precarga(*w, conBloques);
    ASSERT_EQ(w->jgrImportarSolicitudesPac->rowCount(), 1);
    ASSERT_TRUE(w->chkSuperficie->isEnabled());

    precarga(*w, sinBloques);
    EXPECT_EQ(w->jgrImportarSolicitudesPac->rowCount(), 0);
    EXPECT_FALSE(w->chkSuperficie->isEnabled());
    EXPECT_FALSE(w->cmdAplicarCriterio->isEnabled());
    EXPECT_EQ(w->cbPrv->count(), 0);
    EXPECT_TRUE(prompter.log.isEmpty());
    // Nothing to import, whatever the keys.
    w->jgrImportarSolicitudesPac->view()->selectAll();
    // Called directly, as a key or a disabled tool might not reach them: the methods themselves
    // have to return without a message when there are no rows.
    w->ImportarSolicitudes();
    w->ImportarVarias();
    EXPECT_TRUE(prompter.log.isEmpty());
}

TEST_F(VentanaRemesasTest, FolderModeImportsEveryRemittanceFileAndPassesOverATextWithoutBlocks)
{
    // OTRA.ANE is written one level above this subfolder, so the two places can be told apart when
    // the run picks its folder.
    ASSERT_TRUE(QDir(remesas.path()).mkdir(QStringLiteral("carpeta")));
    const QString primero = fichero(bloque(kCifRemP, {dg0(kCifRemP)}), QStringLiteral("carpeta/REM1.ANE"));
    fichero(QStringList{QStringLiteral("notas sin bloques")}, QStringLiteral("carpeta/LEEME.TXT"));
    fichero(bloque(kCifRemQ, {dg0(kCifRemQ)}) + bloque(kCifRemR, {dg0(kCifRemR)}), QStringLiteral("carpeta/REM2.ANE"));
    // A remittance file of another folder stays as it is.
    const QString otra =
        fichero(bloque(QStringLiteral("44444444A"), {dg0(QStringLiteral("44444444A"))}), QStringLiteral("OTRA.ANE"));
    auto w = ventana();
    precarga(*w, primero);
    ASSERT_EQ(w->jgrImportarSolicitudesPac->rowCount(), 1);
    QAction* varias = w->herramienta(QStringLiteral("ID_ImportarVarias"));
    ASSERT_TRUE(varias->isVisible());

    // No row chosen: nothing; the question cancelled: nothing.
    varias->trigger();
    EXPECT_TRUE(prompter.log.isEmpty());
    w->jgrImportarSolicitudesPac->view()->setFocus();
    QTest::keyClick(w->jgrImportarSolicitudesPac->view(), Qt::Key_A, Qt::ControlModifier);
    prompter.answers = {Answer::Cancel};
    QTest::keyClick(w->jgrImportarSolicitudesPac->view(), Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("Se importaran las solicitudes de todas las remesas del directorio.")});
    EXPECT_EQ(solicitudes(kCifRemP), 0);

    // The folder is the pre-loaded file's, whatever the box holds since.
    w->txtOrigen->setText(QDir::toNativeSeparators(otra));
    prompter.log.clear();
    // The row chosen with Ctrl+A is still selected after the cancelled question, and no new answer
    // is queued, so this run goes through to its end.
    QTest::keyClick(w->jgrImportarSolicitudesPac->view(), Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(prompter.texts(),
              (QStringList{QStringLiteral("Se importaran las solicitudes de todas las remesas del directorio."),
                           kFinalizado}));
    // One row was selected, yet three applications are stored: the last two come from REM2.ANE,
    // which was never pre-loaded.
    for (const QString& cif : {kCifRemP, kCifRemQ, kCifRemR}) EXPECT_EQ(solicitudes(cif), 1) << cif.toStdString();
    EXPECT_EQ(solicitudes(QStringLiteral("44444444A")), 0);
    EXPECT_TRUE(w->Importado());
    // The last file's bar was full when the run ended.
    EXPECT_GT(w->barTrabajando->maximum(), 0);
    EXPECT_EQ(w->barTrabajando->value(), w->barTrabajando->maximum());
    EXPECT_FALSE(w->barTrabajando->isVisible());
}

}  // namespace
