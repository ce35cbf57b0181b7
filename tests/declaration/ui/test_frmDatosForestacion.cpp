/*
 * Tests work the afforestation window of one parcel against real tables. SetUp creates the
 * application, fills the two catalogues and gives the window its input fields. A test then adjusts
 * the flags in D00DEC or D00DE2 and calls Carga, which must come after those changes for the
 * window to reflect them. Results are checked in the grids, in the enabled state of the buttons,
 * in the last message raised and in the rows written.
 */
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include "applications/solicitud.h"
#include "declaration/ui/frmDatosForestacion.h"
#include "shell/ado_fixture.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/ui/edit_fields.h"
#include "support/ventanas_test.h"

namespace {

const QString kCifForDlg = QStringLiteral("12345678Z");

struct VentanaForestacion : ::testing::Test, AdoFixture {
    std::unique_ptr<frmDatosForestacion> d;

    void SetUp() override
    {
        // A fatal failure here keeps gtest from running the test body, which would otherwise use d
        // while it is still null.
        ASSERT_FALSE(Funciones::InicializaDatosSolicitud(datos, kCifForDlg, 1));
        ASSERT_FALSE(Solicitudes::InsertaSolicitudNueva(datos, QDate(2013, 2, 1)));
        // Emptied first, so that the catalogue holds just the two rows inserted below.
        t.exec(QStringLiteral("DELETE FROM M00EFO"));
        t.exec(QStringLiteral("DELETE FROM M00ACT"));
        t.exec(QStringLiteral("INSERT INTO M00EFO VALUES ('21', 'Pino carrasco'), ('45', 'Encina')"));
        t.exec(QStringLiteral("INSERT INTO M00ACT VALUES ('A', 'Repoblación'), ('B', 'Mejora')"));
        // The one holder, with file E1, that the subrogation lists can offer.
        t.exec(QStringLiteral("INSERT INTO D00TSF (Id, FTSFCIFNIF, FTSFCODSOL, FTSFNIFSUB, FTSFNUMEXP) VALUES "
                              "(1, ?, 1, '11111111H', 'E1')"),
               {kCifForDlg});
        d = std::make_unique<frmDatosForestacion>(datos, prompter);
        d->LetCifNif = kCifForDlg;
        d->LetNombreSolicitante = QStringLiteral("PINAR LUIS");
        d->LetSolicitud = 1;
        d->LetImpreso = 4;
        d->letParcela = 1;
        d->letNumeroExpediente = QStringLiteral("EXP00000001");
        d->LetVariedad = QStringLiteral("800");
        d->LetSiemOPlant = QStringLiteral("P");
        d->letTitularidad = QStringLiteral("A");
        // Species, share and density are parallel lists matched by position. Species 21 goes with
        // 07525, shown as 75,25%, and species 45 with 00250, shown as 250 Pies/Ha.
        d->letCodigosEspecies = QStringLiteral("21,45");
        d->letsPartiEspecies = QStringLiteral("07525,02475");
        d->letDensidad = QStringLiteral("01100,00250");
        // One letter per action without separators: AB gives two rows, A and B.
        d->letActuaciones = QStringLiteral("AB");
    }
    QString ultimo() const { return prompter.log.isEmpty() ? QString() : prompter.log.last().text; }
};

TEST_F(VentanaForestacion, ShowsTheParcelsDataAndRefusesEmptyMaintenance)
{
    d->LetMantenimiento = true;
    d->Carga();
    d->resize(1000, 640);
    d->show();
    EXPECT_EQ(d->lblTexto->text(), QStringLiteral(" 12345678Z PINAR LUIS Solicitud: 1"));
    ASSERT_EQ(d->grdEspecies->rowCount(), 2);
    EXPECT_EQ(d->grdEspecies->item(0, 1)->text(), QStringLiteral("Pino carrasco"));
    EXPECT_EQ(d->grdEspecies->item(0, 2)->text(), QStringLiteral("75,25%"));
    EXPECT_EQ(d->grdEspecies->item(1, 3)->text(), QStringLiteral("250 Pies/Ha"));
    ASSERT_EQ(d->grdActuaciones->rowCount(), 2);
    EXPECT_EQ(d->grdActuaciones->item(1, 1)->text(), QStringLiteral("Mejora"));
    EXPECT_TRUE(d->fraMantenimiento->isEnabled());
    EXPECT_FALSE(d->cmdGuardar->isEnabled());
    // Without FDECSUBFOR the subrogation frame is off.
    EXPECT_FALSE(d->fraSubrogacion->isEnabled());

    // A 0 counts as an edit and enables saving, but not as maintenance work, so the save is
    // refused and D00DCE stays empty.
    d->txtLabores[0]->setText(QStringLiteral("0"));
    // click() does nothing on a disabled button, so without this check the missing message would
    // be hard to explain.
    ASSERT_TRUE(d->cmdGuardar->isEnabled());
    d->cmdGuardar->click();
    EXPECT_EQ(ultimo(),
              QStringLiteral("Debe rellenar alguna labor de mantenimiento para parcelas con linea de ayuda Q."));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00DCE")).toInt(), 0);
    // The free text alone satisfies the rule; the labour field still holds 0.
    d->txtOtros->setText(QStringLiteral("Desbroce"));
    d->cmdGuardar->click();
    EXPECT_FALSE(d->cmdGuardar->isEnabled());
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FDCEOTROS FROM D00DCE WHERE FDCEEXPFOR='EXP00000001'")).toString(),
              QStringLiteral("Desbroce"));
    VentanasTest::guardaImagen(d.get(), "frmDatosForestacion");
}

TEST_F(VentanaForestacion, AssignsSubrogatedFilesWithItsRefusals)
{
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECSUBFOR = 1"));
    d->Carga();
    d->show();
    EXPECT_FALSE(d->fraMantenimiento->isEnabled());
    ASSERT_TRUE(d->fraSubrogacion->isEnabled());
    // The inserted holder plus the empty first entry.
    EXPECT_EQ(d->cboNifSub->count(), 2);
    d->cmdAgregar->click();
    EXPECT_EQ(ultimo(), QStringLiteral("Debe de seleccionar un Nif / Cif de un titular de subrogación"));
    d->cboNifSub->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so it is
    // emitted by hand to make the window list the holder's files.
    Q_EMIT d->cboNifSub->activated(1);
    EXPECT_EQ(d->cboExpediente->currentText(), QStringLiteral("E1"));
    // The holder is now chosen, so the next refusal is about the area.
    d->cmdAgregar->click();
    EXPECT_EQ(ultimo(), QStringLiteral("Debe de rellenar la superficie de forestación de subrogación"));
    d->txtSupSub->setValue(0.5);
    d->cmdAgregar->click();
    ASSERT_EQ(d->grdSubrogaciones->rowCount(), 1);
    EXPECT_EQ(d->grdSubrogaciones->item(0, 2)->text(), QStringLiteral("0,50"));
    EXPECT_FALSE(d->cmdAgregar->isEnabled());
    EXPECT_TRUE(d->cmdBorrar->isEnabled());
    VentanasTest::guardaImagen(d.get(), "frmDatosForestacion_subrogacion");
    // Queued before the click, because the deletion asks for confirmation while the click is being
    // handled.
    prompter.answers = {Answer::Yes};
    d->cmdBorrar->click();
    EXPECT_EQ(d->grdSubrogaciones->rowCount(), 0);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00TAF")).toInt(), 0);
}

TEST_F(VentanaForestacion, ARemittedApplicationOffersNoButtonThatWrites)
{
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECSUBFOR = 1"));
    d->LetMantenimiento = true;
    d->Carga();
    // The subrogation is added while the application still accepts changes, so that the second
    // half has a row to select.
    d->cboNifSub->setCurrentIndex(1);
    Q_EMIT d->cboNifSub->activated(1);
    d->txtSupSub->setValue(0.5);
    d->cmdAgregar->click();
    ASSERT_EQ(d->grdSubrogaciones->rowCount(), 1);

    t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC = 3"));
    // Loading again makes the window take up state 3; the saved subrogation is still listed.
    d->Carga();
    d->show();
    ASSERT_EQ(d->grdSubrogaciones->rowCount(), 1);
    // Selecting a row and editing a text would normally offer deleting and saving, so the disabled
    // buttons below are due to the state.
    d->grdSubrogaciones->setCurrentCell(0, 0);
    d->txtOtros->setText(QStringLiteral("Desbroce"));
    for (QPushButton* b : {d->cmdGuardar, d->cmdAgregar, d->cmdActualizar, d->cmdBorrar})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // Choosing a holder runs its handler again, which must not turn cmdAgregar back on.
    Q_EMIT d->cboNifSub->activated(1);
    EXPECT_FALSE(d->cmdAgregar->isEnabled());
}

}  // namespace
