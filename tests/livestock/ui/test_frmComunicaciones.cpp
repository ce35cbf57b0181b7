/*
 * Drives the deregistration and transfer notice windows the way a user would, filling fields,
 * marking grid cells and pressing tools, then checks the messages, the enabled controls and the
 * stored rows. The fixture gives the applicant four ear tags, and abre hands the applicant to a
 * window before loading it. Each notice then goes through Nueva, the fields and marks, and
 * Guardar, which refuses with messages until the required data is there. Deregistrations keep the
 * number typed by the user and hold an ear tag in one notice at a time; transfers are numbered on
 * saving and may repeat an ear tag.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>
#include <QApplication>

#include "livestock/ganaderia_fixture.h"
#include "livestock/ui/frmBajas.h"
#include "livestock/ui/frmTraslados.h"
#include "shell/ui/datagrid.h"
#include "support/ventanas_test.h"

namespace {

// Both windows are built on the same datos and prompter, so a case reads a window's messages from
// prompter and its rows through t.
class VentanasComunicaciones : public ::testing::Test, public GanaderiaFixture {
protected:
    void SetUp() override
    {
        // Stores ear tags ES03000000001 to ES03000000004 in order, so grid row 0 is tag 1 and row
        // 3 is tag 4 when the grid lists them all.
        for (int i = 1; i <= 4; ++i)
            t.exec(QStringLiteral("INSERT INTO D00CRO (Id, FCROCIFNIF, FCRONUMORD, FCRONUMIDE, FCROTIPO) VALUES "
                                  "(?, ?, ?, ?, 'V')"),
                   {nextId++, cif, i, QStringLiteral("ES0300000000%1").arg(i)});
    }
    static bool marca(DataGrid* g, int fila, int columna, bool on)
    {
        // Writes through the model with the check-state role, as a click on the box would, and
        // returns the model's answer: false means the mark was refused. The row is a data row,
        // translated by indexOfDataRow before the column is chosen.
        return g->model()->setData(g->model()->indexOfDataRow(fila).siblingAtColumn(columna),
                                   on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    static QStringList crotales(DataGrid* g)
    {
        // Column 1 holds the ear tag and column 2 its mark, so a marked tag reads
        // "ES03000000002*".
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->model()->value(r, 1).toString() + (g->model()->value(r, 2).toInt() ? "*" : "");
        return out;
    }
    template <typename W>
    void abre(W& w)
    {
        // The applicant is set before Carga, which loads by it. As a template this serves both
        // windows, which share these member names without needing a common base here.
        w.LetCifNif = cif;
        w.LetSolicitante = QStringLiteral("ROBLES ANA");
        w.Carga();
    }
};

TEST_F(VentanasComunicaciones, DeregistrationNoticesAreCreatedAndAnEarTagInAnotherIsRefused)
{
    frmBajas w(datos, prompter);
    abre(w);
    // No notice yet: nothing shown, the number frame disabled, only a new notice offered.
    EXPECT_FALSE(w.fraNumero->isEnabled());
    // The ear-tag grid is off as well, since there is no notice to attach a mark to.
    EXPECT_FALSE(w.jgrCroBajas->isEnabled());
    EXPECT_TRUE(w.barra.tools.value("ID_Insertarnuevo")->isEnabled());
    EXPECT_FALSE(w.barra.tools.value("ID_Borrar")->isEnabled());

    w.Nueva();
    EXPECT_TRUE(w.txtBajNumCom->isVisibleTo(&w));
    w.txtBajNumCom->setText("5");
    w.txtBajBovBaj->setText("2");
    w.txtBajFecBaj->setText("03/02/2013");
    w.chkBajEpizoo->setChecked(true);
    w.cboCodPrv->setCurrentIndex(2);
    // Grid rows 0 and 2 are ear tags 1 and 3, the two expected in the stored notice below.
    ASSERT_TRUE(marca(w.jgrCroBajas, 0, 2, true));
    ASSERT_TRUE(marca(w.jgrCroBajas, 2, 2, true));
    ASSERT_TRUE(w.Guardar()) << prompter.texts().join("; ").toStdString();
    EXPECT_EQ(w.numero(), 5);
    EXPECT_EQ(w.cboNumCom->currentText(), "5");
    EXPECT_TRUE(w.barra.tools.value("ID_Imprimir")->isEnabled());
    EXPECT_EQ(t.scalar("SELECT group_concat(FBACNUMBAJ, ',') FROM D00BAC WHERE FBACNUMCOM = 5").toString(),
              "ES03000000001,ES03000000003");

    // A second notice lists only the free ear tags.
    w.Nueva();
    // Tags 1 and 3 are taken by notice 5, so only 2 and 4 remain.
    EXPECT_EQ(crotales(w.jgrCroBajas), (QStringList{"ES03000000002", "ES03000000004"}));
    // Undoing a new notice that was never saved returns to the one shown before it. That notice
    // lists its own tags, marked, together with the free ones.
    w.Deshacer();
    EXPECT_EQ(w.numero(), 5);
    EXPECT_EQ(crotales(w.jgrCroBajas),
              (QStringList{"ES03000000001*", "ES03000000002", "ES03000000003*", "ES03000000004"}));
    w.resize(820, 640);
    VentanasTest::guardaImagen(&w, "frmBajas");

    // Another notice made elsewhere holds ear tag 4: marking it here is refused.
    t.exec("INSERT INTO D00BAC (Id, FBACCIFNIF, FBACNUMCOM, FBACNUMORD, FBACNUMBAJ) VALUES (900, ?, 9, 1, "
           "'ES03000000004')",
           {cif});
    prompter.log.clear();
    // The grid was filled before the row above was inserted and still offers tag 4, so the refusal
    // depends on a check made when the cell is marked, not when the grid is loaded.
    EXPECT_FALSE(marca(w.jgrCroBajas, 3, 2, true));
    EXPECT_EQ(prompter.texts(), QStringList{Ganaderia::kCrotalYaDadoDeBaja});
    // Removing a mark is accepted, and this is the change that makes the notice modified; printing
    // stays off while there are unsaved changes.
    EXPECT_TRUE(marca(w.jgrCroBajas, 0, 2, false));
    EXPECT_TRUE(w.cambiado());
    EXPECT_FALSE(w.barra.tools.value("ID_Imprimir")->isEnabled());
}

TEST_F(VentanasComunicaciones, TheFirstNoticeIsTypedIntoTheNumberFieldAfterNew)
{
    frmBajas w(datos, prompter);
    abre(w);
    w.resize(820, 640);
    w.show();
    // A widget reports the keyboard focus only in an active window, so the window is shown and
    // activated before focus is checked.
    QApplication::setActiveWindow(&w);
    ASSERT_FALSE(w.fraNumero->isEnabled());
    w.barra.tools.value("ID_Insertarnuevo")->trigger();
    EXPECT_TRUE(w.fraNumero->isEnabled());
    EXPECT_TRUE(w.txtBajNumCom->isEnabled());
    EXPECT_TRUE(w.txtBajNumCom->isVisible());
    // Checked before events are processed: the tool itself must move the focus, without waiting
    // for the event loop.
    EXPECT_EQ(QApplication::focusWidget(), w.txtBajNumCom);
    QApplication::processEvents();
    w.grab().save(QDir::temp().filePath(QStringLiteral("surcano_frmBajas_nueva.png")));
    // The keys go to whichever widget has the focus, not to the number field by name, so the
    // number arrives only if the focus is right.
    QTest::keyClicks(QApplication::focusWidget(), "12");
    QTest::keyClicks(w.txtBajBovBaj, "1");
    QTest::keyClicks(w.txtBajFecBaj, "03/02/2013");
    w.chkBajNatBaj->click();
    ASSERT_TRUE(marca(w.jgrCroBajas, 1, 2, true));

    // A province not chosen: the required-field warning, then the notice's own.
    prompter.log.clear();
    // The refused save keeps what was typed; choosing a province is enough for the next attempt to
    // succeed.
    w.barra.tools.value("ID_Guardar_Cerrar")->trigger();
    EXPECT_EQ(prompter.texts(), (QStringList{QStringLiteral("El campo Prov. Destino es obligatorio. Debe rellenarlo"),
                                             Ganaderia::kProvinciaComunicacion}));
    w.cboCodPrv->setCurrentIndex(1);
    prompter.log.clear();
    w.barra.tools.value("ID_Guardar_Cerrar")->trigger();
    EXPECT_TRUE(prompter.log.isEmpty()) << prompter.texts().join("; ").toStdString();
    // The typed 12 is kept even though this is the applicant's first notice.
    EXPECT_EQ(w.numero(), 12);
    EXPECT_EQ(t.scalar("SELECT FBAJNUMCOM FROM D00BAJ").toInt(), 12);
    EXPECT_EQ(w.cboNumCom->currentText(), "12");
    EXPECT_TRUE(w.fraNumero->isEnabled());
    // A second new notice: its number is typed in the same place.
    w.barra.tools.value("ID_Insertarnuevo")->trigger();
    EXPECT_TRUE(w.txtBajNumCom->isVisible() && w.txtBajNumCom->isEnabled());
    // The list of numbers and the text field take turns: the list hides while a new number is
    // being typed.
    EXPECT_FALSE(w.cboNumCom->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w.txtBajNumCom);
}

TEST_F(VentanasComunicaciones, ATransferWithoutDateOrProvinceGetsTheRequiredFieldWarnings)
{
    explotacion(cif, 1, QStringLiteral("ES030010000001"), 1);
    frmTraslados w(datos, prompter);
    abre(w);
    w.Nueva();
    // Zero animals goes with no ear tag marked, and the last save of this case accepts that
    // combination.
    w.txtTraNumAni->setText("0");
    w.chkTraOtras->setChecked(true);
    ASSERT_TRUE(marca(w.jgrExpTraslados, 0, 2, true));
    prompter.log.clear();
    EXPECT_FALSE(w.Guardar());
    // The province is missing too, but checking stops at the date, so a single warning appears.
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("El campo Fecha es obligatorio. Debe rellenarlo")});
    // Six digits are enough for a date: "010613" is stored as 2013-06-01.
    w.txtTraFecha->setText("010613");
    prompter.log.clear();
    EXPECT_FALSE(w.Guardar());
    // With the date given, the province is reported twice, first as a required field and then by
    // the notice's own rule.
    EXPECT_EQ(prompter.texts(),
              (QStringList{QStringLiteral("El campo Provincia destino es obligatorio. Debe rellenarlo"),
                           Ganaderia::kProvinciaComunicacion}));
    for (const auto& a : prompter.log) EXPECT_EQ(a.icon, Icon::Warning);
    w.cboCodPrv->setCurrentIndex(1);
    EXPECT_TRUE(w.Guardar());
    EXPECT_EQ(t.scalar("SELECT FTRAFECHA FROM D00TRA").toString(), "2013-06-01");
}

TEST_F(VentanasComunicaciones, TransferNoticesTakeTheNextNumberOnTheirFirstSave)
{
    explotacion(cif, 1, QStringLiteral("ES030010000001"), 1);
    explotacion(cif, 2, QStringLiteral("ES030010000002"), 1);
    frmTraslados w(datos, prompter);
    abre(w);
    // Pass n marks holding row n - 1 but ear-tag row 1 both times. No number is typed: the first
    // save gives 1 and the second gives 2.
    for (int n = 1; n <= 2; ++n) {
        w.Nueva();
        w.chkTraPagVNO->setChecked(true);
        w.txtTraNumAni->setText("1");
        w.txtTraFecha->setText("010613");
        w.chkTraTrashu->setChecked(true);
        w.cboCodPrv->setCurrentIndex(1);
        ASSERT_TRUE(marca(w.jgrExpTraslados, n - 1, 2, true));
        ASSERT_TRUE(marca(w.jgrCroTraslados, 1, 2, true));
        ASSERT_TRUE(w.Guardar()) << prompter.texts().join("; ").toStdString();
        EXPECT_EQ(w.numero(), n);
    }
    EXPECT_EQ(w.cboNumCom->count(), 2);
    EXPECT_TRUE(w.fraNumero->isEnabled());
    EXPECT_EQ(w.txtTraFecha->text(), "01/06/2013");
    // Row 1 is still tag 2 in the second notice, so a tag used in one transfer stays available for
    // another.
    EXPECT_EQ(crotales(w.jgrCroTraslados).value(1), "ES03000000002*");
    w.resize(900, 700);
    VentanasTest::guardaImagen(&w, "frmTraslados");

    // A notice without a holding is refused with its message.
    w.Nueva();
    w.txtTraNumAni->setText("0");
    w.txtTraFecha->setText("010613");
    w.chkTraOtras->setChecked(true);
    w.cboCodPrv->setCurrentIndex(1);
    prompter.log.clear();
    EXPECT_FALSE(w.Guardar());
    EXPECT_EQ(prompter.texts(), QStringList{"Debe marcar alguna explotación"});
}

}  // namespace
