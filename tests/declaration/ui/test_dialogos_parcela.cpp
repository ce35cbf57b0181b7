/*
 * Tests open the parcel dialogs of the declaration as modal windows and drive them as a user
 * would. A test inserts the rows a dialog needs through t, fills its public Let fields and hands
 * it to abre, which runs the given steps inside exec(). The Let fields have to be set before that,
 * because the steps start by checking what they produced on screen. Once the dialog has closed,
 * its Get methods and the prompter's log show what the caller would receive and which messages
 * were raised.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <functional>

#include <gtest/gtest.h>

#include "declaration/cabecera_fixture.h"
#include "declaration/ui/frmDatosCascara.h"
#include "declaration/ui/frmLineaAgroambiental.h"
#include "declaration/ui/frmLineaAyuda.h"
#include "declaration/ui/frmNuevaParcela.h"
#include "declaration/ui/frmPlanExplotacion.h"
#include "declaration/ui/frmSubmedidaAnio.h"
#include "declaration/ui/frmSubrogRecintos.h"
#include "declaration/ui/frmTipoCambio.h"
#include "shell/ado_fixture.h"
#include "shell/db/busqueda.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"

namespace {

// Ties rows to dialogs: the same value goes into the CIFNIF columns and into LetCifNif.
const QString kCifDlg = QStringLiteral("77777777B");

struct DialogosParcela : ::testing::Test, AdoFixture {
    // Runs the steps once the dialog is open; a dialog still open afterwards is a failure and is closed.
    template <typename Dialogo>
    int abre(Dialogo& d, std::function<void()> pasos)
    {
        // Queued before exec(), which blocks until the dialog closes, so the steps run in the
        // dialog's own event loop. With &d as context the call is dropped if the dialog is
        // destroyed first.
        QTimer::singleShot(0, &d, [&d, pasos] {
            // Focus checks in the steps need an active window. EXPECT and not ASSERT: an early
            // return here would leave the dialog open and exec() waiting.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            // An ASSERT that fails inside the steps returns from their lambda alone, so the check
            // below still closes the dialog.
            pasos();
            if (d.isVisible()) {
                ADD_FAILURE() << d.objectName().toStdString() << " did not close";
                // The qualified call bypasses any override of done(), so a dialog that refuses to
                // close cannot keep exec() from returning.
                d.QDialog::done(QDialog::Rejected);
            }
        });
        return d.exec();
    }
};

// Looks for the object name at any depth below the dialog. An unknown name gives null, and callers
// use the result directly, so the id must exist.
QAction* accion(QWidget* d, const char* id) { return d->findChild<QAction*>(QLatin1String(id)); }

TEST_F(DialogosParcela, AidLinesDefaultsAndLeavingWithAListedCombination)
{
    frmLineaAyuda w(datos, prompter);
    // The letters listed here decide which boxes can be used: K is enabled, while H, which is not
    // listed, is disabled.
    w.LetLinAyu = QStringLiteral("KLRU");
    w.letPrd = QStringLiteral("081");
    w.letVar = QStringLiteral("000");
    w.LetTexto = QStringLiteral(" Parcela agrícola 3 ALGODÓN");
    const int r = abre(w, [&] {
        // LetLineas was not set, so the checked U is the dialog's own proposal.
        EXPECT_EQ(w.GetLineas(), QStringLiteral("U"));
        EXPECT_TRUE(w.casilla(QLatin1Char('U'))->isChecked());
        EXPECT_TRUE(w.casilla(QLatin1Char('K'))->isEnabled());
        EXPECT_FALSE(w.casilla(QLatin1Char('H'))->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), w.casilla(QLatin1Char('K')));
        EXPECT_EQ(w.lblTexto->text(), w.LetTexto);
        EXPECT_EQ(w.lblMensajes->text(),
                  QStringLiteral(" Seleccione esta casilla si solicita Ayuda Especifica al cultivo del ALGODÓN"));
        EXPECT_TRUE(accion(&w, "ID_Guardar_Cerrar")->isEnabled());
        w.casilla(QLatin1Char('K'))->click();
        // K was checked after U but comes first in the result.
        EXPECT_EQ(w.GetLineas(), QStringLiteral("KU"));
        accion(&w, "ID_Guardar_Cerrar")->trigger();
    });
    EXPECT_EQ(r, QDialog::Accepted);
    EXPECT_EQ(w.GetLineas(), QStringLiteral("KU"));
    // Leaving through the save action leaves GetEscape false; the next test leaves with close()
    // and gets true.
    EXPECT_FALSE(w.GetEscape());
    EXPECT_TRUE(prompter.log.isEmpty());
}

TEST_F(DialogosParcela, AidLinesStayOpenOnACombinationNotListed)
{
    frmLineaAyuda w(datos, prompter);
    w.LetLinAyu = QStringLiteral("RU");
    w.LetLineas = QStringLiteral("RU");
    w.letPrd = QStringLiteral("999");
    abre(w, [&] {
        EXPECT_FALSE(accion(&w, "ID_Guardar_Cerrar")->isEnabled());
        // Escape does not close this dialog while RU is checked.
        QTest::keyClick(w.casilla(QLatin1Char('U')), Qt::Key_Escape);
        EXPECT_TRUE(w.isVisible());
        // One click on R takes U out, and R alone is what GetLineas returns after closing.
        w.casilla(QLatin1Char('R'))->click();
        EXPECT_FALSE(w.casilla(QLatin1Char('U'))->isChecked());
        w.close();
    });
    // Exactly one message, naming RU: leaving with R adds none.
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("La combinación de líneas de ayuda RU no es compatible")});
    EXPECT_EQ(w.GetLineas(), QStringLiteral("R"));
    EXPECT_TRUE(w.GetEscape());
}

TEST_F(DialogosParcela, AgriEnvironmentalBoxesFollowTheHeaderAndTheRules)
{
    // The columns named here drive the boxes: FDECSOLS16 is among them and box 16 is enabled,
    // while S4 and 14 have no column in the list and stay disabled.
    CreaCabeceraDeclaracion(t, kCifDlg, 4,
                            {QStringLiteral("FDECSOLSM3"), QStringLiteral("FDECSOLS12"), QStringLiteral("FDECSOLS16"),
                             QStringLiteral("FDECSOLS13"), QStringLiteral("FDECSOLIC"), QStringLiteral("FDECSOLIC2")});
    frmLineaAgroambiental w(datos, prompter);
    w.LetCifNif = kCifDlg;
    w.LetSolicitud = 4;
    // Codes are two characters wide. The two blanks between S3 and ZM are the place 12 takes once
    // it is clicked, which gives S312ZM.
    w.LetLineas = QStringLiteral("S3  ZM");
    w.LetCodPrd = QStringLiteral("001");
    w.LetCodVar = QStringLiteral("...");
    const int r = abre(w, [&] {
        EXPECT_TRUE(w.casilla(QStringLiteral("S3"))->isChecked());
        EXPECT_TRUE(w.casilla(QStringLiteral("ZM"))->isChecked());
        EXPECT_TRUE(w.casilla(QStringLiteral("16"))->isEnabled());
        EXPECT_FALSE(w.casilla(QStringLiteral("S4"))->isEnabled());
        EXPECT_FALSE(w.casilla(QStringLiteral("14"))->isEnabled());
        EXPECT_FALSE(w.casilla(QStringLiteral("21"))->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), w.casilla(QStringLiteral("SA")));
        EXPECT_EQ(w.casilla(QStringLiteral("SA"))->text(), QStringLiteral("*"));
        w.casilla(QStringLiteral("12"))->click();
        EXPECT_EQ(w.GetLineas(), QStringLiteral("S312ZM"));
        // Box 16 is enabled but clashes with the checked S3, so the click raises the message
        // checked at the end and the box does not stay checked.
        w.casilla(QStringLiteral("16"))->click();
        EXPECT_FALSE(w.casilla(QStringLiteral("16"))->isChecked());
        // ZD and ZM exclude each other as well, but here the new choice wins and the old one goes
        // without a message.
        w.casilla(QStringLiteral("ZD"))->click();
        EXPECT_FALSE(w.casilla(QStringLiteral("ZM"))->isChecked());
        w.close();
    });
    // Plain close() counts as acceptance in this dialog; no save action is triggered.
    EXPECT_EQ(r, QDialog::Accepted);
    EXPECT_EQ(w.GetLineas(), QStringLiteral("S312ZD"));
    EXPECT_TRUE(w.GetAyu2078().isEmpty());
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("La medida Submedida 16 (Solicitud de pago) es incompatible "
                                                           "con la Submedida 3 (Solicitud de pago)")});
}

// A code the crop does not admit keeps the dialog open; only the caller's unloading closes it then.
TEST_F(DialogosParcela, AgriEnvironmentalRefusesACodeTheCropDoesNotAdmit)
{
    frmLineaAgroambiental w(datos, prompter);
    w.LetCifNif = kCifDlg;
    w.LetSolicitud = 4;
    w.LetLineas = QStringLiteral("S4");
    // Code 21 travels in its own field, apart from LetLineas, and comes back through GetAyu2078.
    w.letAyu2078 = QStringLiteral("21");
    w.LetCodPrd = QStringLiteral("001");
    abre(w, [&] {
        EXPECT_TRUE(w.casilla(QStringLiteral("21"))->isChecked());
        w.close();
        EXPECT_TRUE(w.isVisible());
        // With this flag set the same close() goes through, and without repeating the message: the
        // log holds just the one from the refused attempt.
        w.LetDescargando = true;
        w.close();
    });
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Medida agroambiental incompatible con producto")});
    EXPECT_EQ(w.GetAyu2078(), QStringLiteral("21"));
}

TEST_F(DialogosParcela, SubMeasureYearsShowForTheApplicantsSubMeasures)
{
    CreaCabeceraDeclaracion(t, kCifDlg, 4, {QStringLiteral("FDECSOLSM4"), QStringLiteral("FDECSOLS12")});
    t.exec(QStringLiteral("INSERT INTO M00SMI (CIFNIF, AÑOSM4) VALUES (?, 2012)"), {kCifDlg});
    frmSubmedidaAnio w(datos, prompter);
    w.LetCifNif = kCifDlg;
    w.LetNombreSolicitante = QStringLiteral("ANA ROBLEDO");
    w.LetSolicitud = QStringLiteral("4");
    // The object name is spelt with ñ although the class name is not, so a lookup by object name
    // has to use the ñ.
    EXPECT_EQ(w.objectName(), QStringLiteral("frmSubmedidaAño"));
    const int r = abre(w, [&] {
        EXPECT_EQ(w.lblSolicitante->text(), QStringLiteral("77777777B ANA ROBLEDO Solicitud: 4"));
        // 2012 is the AÑOSM4 value stored above, so index 3 is the label of that sub-measure.
        EXPECT_EQ(w.lblAnio[3]->text(), QStringLiteral("2012"));
        EXPECT_EQ(w.lblAnio[7]->text(), QStringLiteral("2010"));
        EXPECT_EQ(w.lblAnio[0]->text(), QString());
        w.cmdCerrar->click();
    });
    EXPECT_EQ(r, QDialog::Accepted);
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(DialogosParcela, ChangeTypesComeBackInTheirOrderOnceTouched)
{
    // Builds a fresh dialog for each case, with CA both offered and selected, and returns what
    // GetLineas gives after it closes.
    const auto tipo = [&](std::function<void(frmTipoCambio&)> pasos) {
        frmTipoCambio w;
        w.LetLineas = w.LetTipCam = QStringLiteral("CA");
        abre(w, [&] { pasos(w); });
        return w.GetLineas();
    };
    // Untouched, the value comes back exactly as it was given, CA, and is not put in order.
    EXPECT_EQ(tipo([](frmTipoCambio& w) {
                  EXPECT_EQ(QApplication::focusWidget(), w.casilla(QLatin1Char('A')));
                  accion(&w, "ID_Salir")->trigger();
              }),
              QStringLiteral("CA"));
    // Two clicks leave O as it was, yet the result is now built from the boxes in their own order:
    // CA becomes AC. Escape does close this dialog.
    EXPECT_EQ(tipo([](frmTipoCambio& w) {
                  w.casilla(QLatin1Char('O'))->click();
                  w.casilla(QLatin1Char('O'))->click();
                  QTest::keyClick(w.casilla(QLatin1Char('O')), Qt::Key_Escape);
              }),
              QStringLiteral("AC"));
    EXPECT_EQ(tipo([](frmTipoCambio& w) {
                  EXPECT_FALSE(accion(&w, "ID_Deshacer")->isEnabled());
                  w.casilla(QLatin1Char('D'))->click();
                  // Undo clears the boxes and does not bring back the initial CA: C is unchecked
                  // and the result is empty.
                  accion(&w, "ID_Deshacer")->trigger();
                  EXPECT_FALSE(w.casilla(QLatin1Char('C'))->isChecked());
                  accion(&w, "ID_Salir")->trigger();
              }),
              QString());
}

TEST_F(DialogosParcela, NutTreesBesideTheRegister)
{
    t.exec(QStringLiteral("INSERT INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, FPCAPARCE, "
                          "FPCARECINT, FPCANUMALM, FPCANUMPIS, FPCANUMALG, FPCANUMAVE, FPCANUMNOG) VALUES "
                          "(1, ?, '09', '010', 2, 15, 1, 40, 3, 0, 0, 1)"),
           {kCifDlg});
    // The key matches the register row except for the enclosure: 1 finds it and 2 finds nothing.
    // The declared 12 differs from the registered 40, so the two columns can be told apart.
    const auto prepara = [&](frmDatosCascara& w, int recinto) {
        w.LetCifNif = kCifDlg;
        w.letCodProvincia = QStringLiteral("09");
        w.letCodMunicipio = QStringLiteral("010");
        w.letPoligono = 2;
        w.letParcela = 15;
        w.letRecinto = recinto;
        w.LetNumAlm = 12;
    };
    frmDatosCascara w(datos, prompter);
    prepara(w, 1);
    abre(w, [&] {
        EXPECT_EQ(w.lblRegistro[0]->text(), QStringLiteral("40"));
        EXPECT_EQ(w.txtDeclarados[0]->text(), QStringLiteral("12"));
        EXPECT_FALSE(w.GetCambio());
        // Copying overwrites the declared figures with the register's: 12 becomes 40, and the 3
        // and the 1 come along. This counts as a change, which also enables undo.
        w.cmdCopiar->click();
        EXPECT_EQ(w.GetNumPis(), 3);
        EXPECT_TRUE(w.GetCambio());
        EXPECT_TRUE(accion(&w, "ID_Deshacer")->isEnabled());
        w.close();
    });
    // close() keeps the copied figures; the getters still return them afterwards.
    EXPECT_EQ(w.GetNumAlm(), 40);
    EXPECT_EQ(w.GetNumNog(), 1);

    // Closed: both columns show and the declared ones take no typing; no register row: an empty column.
    frmDatosCascara cerrada(datos, prompter);
    prepara(cerrada, 2);
    cerrada.LetCerrada = true;
    abre(cerrada, [&] {
        EXPECT_EQ(cerrada.lblRegistro[0]->text(), QString());
        // Had the key been taken, the text would no longer be 12.
        QTest::keyClicks(cerrada.txtDeclarados[0], QStringLiteral("5"));
        EXPECT_EQ(cerrada.txtDeclarados[0]->text(), QStringLiteral("12"));
        accion(&cerrada, "ID_Salir")->trigger();
    });
    EXPECT_FALSE(cerrada.GetCambio());
    EXPECT_TRUE(cerrada.GetCerrada());
}

TEST_F(DialogosParcela, SubrogationNeedsHolderAndAreaToLeave)
{
    t.exec(QStringLiteral("INSERT INTO D00TSU (Id, FTSUCIFNIF, FTSUCODSOL, FTSUNIFSUB, FTSUAPELL1) VALUES "
                          "(1, ?, 4, '44444444A', 'ZAFRA'), (2, ?, 4, '55555555K', 'ALBA')"),
           {kCifDlg, kCifDlg});
    frmSubrogRecintos w(datos, prompter);
    w.LetCifNif = kCifDlg;
    w.LetSolicitud = 4;
    w.LetNifSub = QStringLiteral("44444444A");
    w.LetSupSub = 0.5;
    abre(w, [&] {
        // Two holders plus entry 0, which stands for no holder.
        EXPECT_EQ(w.cboNifSub->count(), 3);
        // The list follows neither Id nor NIF: ALBA's 55555555K comes ahead of ZAFRA's 44444444A,
        // which is therefore at index 2.
        EXPECT_EQ(w.cboNifSub->itemText(1), QStringLiteral("55555555K"));
        EXPECT_EQ(w.cboNifSub->currentText(), QStringLiteral("44444444A"));
        w.txtSupSub->setFocus();
        // One Backspace empties the field: nothing of the initial 0.5 remains in the text checked
        // below. The typed point turns into the decimal comma.
        QTest::keyClick(w.txtSupSub, Qt::Key_Backspace);
        QTest::keyClicks(w.txtSupSub, QStringLiteral("1.25"));
        EXPECT_EQ(w.txtSupSub->text(), QStringLiteral("1,25"));
        EXPECT_TRUE(w.GetCambio());
        // Without a holder the dialog refuses to close; choosing index 2 again lets it go.
        w.cboNifSub->setCurrentIndex(0);
        w.close();
        EXPECT_TRUE(w.isVisible());
        w.cboNifSub->setCurrentIndex(2);
        accion(&w, "ID_Salir")->trigger();
    });
    // ASSERT, because log[0] is read next. A size of 1 also shows that the second, valid exit
    // raised no message.
    ASSERT_EQ(prompter.log.size(), 1);
    EXPECT_TRUE(prompter.log[0].text.startsWith(QStringLiteral("No ha seleccionado ningún titular.")));
    EXPECT_EQ(w.GetNifSub(), QStringLiteral("44444444A"));
    EXPECT_DOUBLE_EQ(w.GetSupSub(), 1.25);

    frmSubrogRecintos vacia(datos, prompter);
    vacia.LetCifNif = kCifDlg;
    // Application 9 has no holders, so the list lacks even the empty entry. Being closed, the
    // dialog can be left without holder or area.
    vacia.LetSolicitud = 9;
    vacia.LetCerrada = true;
    abre(vacia, [&] {
        EXPECT_EQ(vacia.cboNifSub->count(), 0);
        EXPECT_FALSE(vacia.cboNifSub->isEnabled());
        EXPECT_TRUE(vacia.txtSupSub->isReadOnly());
        vacia.close();
    });
    EXPECT_TRUE(vacia.GetNifSub().isEmpty());
}

TEST_F(DialogosParcela, ExploitationPlanListsAreaPerCropAndYear)
{
    // Rows 1 and 2 share crop and year and add up to 2.5 + 1.0 = 3.5. Row 3 is the second crop,
    // and row 4 belongs to application 5 and must stay out.
    t.exec(QStringLiteral("INSERT INTO D00P17 (Id, FP17CIFNIF, FP17CODSOL, FP17ANO, FP17SUP, FP17PRD) VALUES "
                          "(1, ?, 4, 2012, 2.5, '001'), (2, ?, 4, 2012, 1.0, '001'), (3, ?, 4, 2014, 3.0, '101'), "
                          "(4, ?, 5, 2013, 9.0, '001')"),
           {kCifDlg, kCifDlg, kCifDlg, kCifDlg});
    frmPlanExplotacion w(datos, prompter);
    w.LetCifNif = kCifDlg;
    w.LetSolicitud = QStringLiteral("4");
    abre(w, [&] {
        DataGrid* g = w.jgrPlanExplotacion;
        // A flag outside the dialog, on while it is open and off again after it closes, as the
        // check after abre confirms.
        EXPECT_TRUE(Funciones::bPrimerCampoSinTabla());
        ASSERT_EQ(g->rowCount(), 2);
        // The order of the two crops is not assumed: the wheat row is found by its name.
        const int trigo = g->model()->value(0, 0).toString() == QLatin1String("TRIGO BLANDO") ? 0 : 1;
        EXPECT_DOUBLE_EQ(g->model()->value(trigo, g->columnIndex(QStringLiteral("A2012"))).toDouble(), 3.5);
        // Null and not 0 for a year without area; 9.0 here would mean that row 4 of the other
        // application had been read.
        EXPECT_TRUE(g->model()->value(trigo, g->columnIndex(QStringLiteral("A2013"))).isNull());
        EXPECT_TRUE(w.stbPlanExplotacion->findChild<QLabel*>(QStringLiteral("parte1"))
                        ->text()
                        .contains(QStringLiteral("2 registros")));
        accion(&w, "ID_Ultimo")->trigger();
        const int ultima = g->currentRow();
        accion(&w, "ID_Fila_Anterior")->trigger();
        EXPECT_NE(g->currentRow(), ultima);
        accion(&w, "ID_Atras")->trigger();
    });
    EXPECT_FALSE(Funciones::bPrimerCampoSinTabla());
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(DialogosParcela, NewParcelTakesTheChosenRowOfTheHistory)
{
    t.exec(QStringLiteral("INSERT INTO D00HPA (Id, FHPACIFNIF, FHPACODSOL, FHPANUMIMP, FHPANUMPA) VALUES "
                          "(1, ?, 4, 3, 2), (2, ?, 4, 1, 7)"),
           {kCifDlg, kCifDlg});
    frmNuevaParcela w(datos, prompter);
    w.LetCifNif = kCifDlg;
    w.setLetSolicitud(QStringLiteral("4"));
    abre(w, [&] {
        DataGrid* g = w.jgrParcelas;
        ASSERT_EQ(g->rowCount(), 2);
        EXPECT_EQ(g->model()->value(0, 0).toString(), QStringLiteral("PAC"));
        EXPECT_EQ(g->model()->value(1, 0).toString(), QStringLiteral("CAS"));
        EXPECT_FALSE(w.cmdAceptar->isEnabled());
        // visualRect gives viewport coordinates, so the click has to be sent to the viewport and
        // not to the view.
        const QModelIndex segunda = g->model()->indexOfDataRow(1);
        QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {}, g->view()->visualRect(segunda).center());
        EXPECT_TRUE(w.cmdAceptar->isEnabled());
        w.cmdAceptar->click();
    });
    // The second row listed is form 3, parcel 2, although it was inserted first: form 1 is shown
    // ahead of it.
    EXPECT_EQ(w.GetImpreso(), 3);
    EXPECT_EQ(w.GetParcela(), 2);

    // Cancelled, or without history rows: form and parcel 0, and nothing to accept.
    QTimer::singleShot(0, [] {
        // Elige makes its own dialog, so abre cannot be used; the queued call finds it as the
        // active modal widget.
        auto* d = qobject_cast<frmNuevaParcela*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->jgrParcelas->rowCount(), 0);
        // Moving the cursor in an empty grid must not enable the accept button.
        QTest::keyClick(d->jgrParcelas->view(), Qt::Key_Down);
        EXPECT_FALSE(d->cmdAceptar->isEnabled());
        d->cmdCancelar->click();
    });
    // Application 8 has no history rows, and cancelling returns a default ParcelaOriginal.
    EXPECT_EQ(frmNuevaParcela::Elige(datos, prompter, kCifDlg, 8), Declaracion::ParcelaOriginal{});
}

}  // namespace
