/*
 * Tests the dialog that decides how a new application starts: blank, copied from an earlier one,
 * or as a special kind. The fixture stores three applications that differ in area and state, hands
 * the dialog its applicant, data and prompter, and loads it. The tests then click as a clerk would
 * and read the decision from the Let fields. LetCopiando carries the result: -1 while nothing is
 * decided, 0 for an application without a source, otherwise the number of the source.
 */
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "applications/copia_solicitud.h"
#include "applications/ui/frmNuevaSolicitud.h"
#include "shell/ado_fixture.h"

namespace {

const QString kCifNueva = QStringLiteral("88888888Y");

// Applications 1 (area, closed), 2 (area, open), 3 (no area, remitted) of the applicant.
class NuevaSolicitudDialogo : public ::testing::Test, public AdoFixture {
protected:
    void SetUp() override
    {
        // The columns are the application number (also used as row Id), the area mark and the
        // state. Only the first row has an area and is no longer open, which makes it the one
        // source offered for an allegation.
        const int filas[][3] = {{1, 1, 2}, {2, 1, 0}, {3, 0, 3}};
        for (const auto& f : filas) {
            t.exec(QStringLiteral("INSERT INTO D00DE1 (Id, FDE1CIFNIF, FDE1CODSOL, FDE1SUPERFI) VALUES (?, ?, ?, ?)"),
                   {f[0], kCifNueva, f[0], f[1]});
            t.exec(QStringLiteral("INSERT INTO D00DE2 (Id, FDE2CIFNIF, FDE2CODSOL, FDE2ESTPAC) VALUES (?, ?, ?, ?)"),
                   {f[0], kCifNueva, f[0], f[2]});
        }
        // Carga comes last because it fills the list for the applicant, from the data given here.
        w.CifNif = kCifNueva;
        w.oDatos = &datos;
        w.prompter = &prompter;
        w.Carga();
    }
    QStringList lista() const
    {
        QStringList l;
        for (int i = 0; i < w.cboSolicitudes->count(); ++i) l << w.cboSolicitudes->itemText(i);
        return l;
    }
    // As a member it is destroyed before the AdoFixture base, whose datos and prompter it points
    // to.
    frmNuevaSolicitud w;
};

TEST_F(NuevaSolicitudDialogo, TheKindDecidesWhichApplicationsMayBeTheSource)
{
    EXPECT_TRUE(w.optTipo[0]->isChecked());
    EXPECT_EQ(w.LetCopiando, -1);
    EXPECT_EQ(lista(), (QStringList{"1", "2", "3"}));
    // Nothing is preselected, so a source is taken only when the clerk picks one.
    EXPECT_EQ(w.cboSolicitudes->currentIndex(), -1);
    EXPECT_TRUE(w.cmdIgnorar->isEnabled());
    w.optTipo[1]->click();
    EXPECT_EQ(lista(), QStringList{"1"});
    EXPECT_TRUE(w.cboSolicitudes->isEnabled());
    EXPECT_FALSE(w.cmdIgnorar->isEnabled());
    w.optTipo[2]->click();
    EXPECT_FALSE(w.cboSolicitudes->isEnabled());
}

TEST_F(NuevaSolicitudDialogo, AnAllegationNeedsItsSource)
{
    w.optTipo[1]->click();
    w.cmdAceptar->click();
    ASSERT_EQ(prompter.log.size(), 1);
    EXPECT_EQ(prompter.log[0].text, QStringLiteral("Debe indicar el número de solicitud"));
    EXPECT_EQ(w.LetCopiando, -1);
    // A result of 0 together with LetCopiando still at -1 shows that the refusal left the dialog
    // undecided.
    EXPECT_EQ(w.result(), 0);
    // Index 0 is application 1, the only entry this kind leaves in the list.
    w.cboSolicitudes->setCurrentIndex(0);
    w.cmdAceptar->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.LetCopiando, 1);
    EXPECT_TRUE(w.LetModifi);
    EXPECT_FALSE(w.LetComplementariaRemolacha);
}

TEST_F(NuevaSolicitudDialogo, ComplementarySugarBeetOnlyForListedApplicantsAndNeverACopy)
{
    w.optTipo[2]->click();
    w.cmdAceptar->click();
    ASSERT_EQ(prompter.log.size(), 1);
    EXPECT_EQ(prompter.log[0].text, Solicitudes::kRemolachaRechazada);
    EXPECT_EQ(prompter.log[0].icon, Icon::Warning);
    EXPECT_EQ(w.LetCopiando, -1);
    t.exec(QStringLiteral("INSERT INTO M00SRA (CifNif) VALUES (?)"), {kCifNueva});
    // The same click now passes although the dialog was loaded before the insert: M00SRA is looked
    // up when the clerk accepts, not in Carga.
    w.cmdAceptar->click();
    EXPECT_EQ(w.LetCopiando, 0);
    EXPECT_FALSE(w.LetModifi);
    EXPECT_TRUE(w.LetComplementariaRemolacha);
}

TEST_F(NuevaSolicitudDialogo, IgnoreMakesABlankApplicationAndCancelNone)
{
    // Application 2 is selected, yet cmdIgnorar must answer 0: the choice in the list is dropped.
    w.cboSolicitudes->setCurrentIndex(1);
    w.cmdIgnorar->click();
    EXPECT_EQ(w.LetCopiando, 0);
    EXPECT_FALSE(w.LetModifi);
    // A second dialog, because the first already holds its decision.
    frmNuevaSolicitud otro;
    otro.CifNif = kCifNueva;
    otro.oDatos = &datos;
    otro.Carga();
    otro.cmdCancelar->click();
    EXPECT_EQ(otro.LetCopiando, -1);
    EXPECT_EQ(otro.result(), QDialog::Rejected);
}

TEST_F(NuevaSolicitudDialogo, AnInTermCopyTakesTheChosenSource)
{
    // Index 2 is application 3, without area and remitted: a source the allegation kind leaves out
    // is accepted here.
    w.cboSolicitudes->setCurrentIndex(2);
    w.cmdAceptar->click();
    EXPECT_EQ(w.LetCopiando, 3);
    EXPECT_FALSE(w.LetModifi);
}

}  // namespace
