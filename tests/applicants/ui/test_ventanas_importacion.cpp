// The applicant register's import, listing and authorisation windows, driven offscreen.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "applicants/listados_fixture.h"
#include "applicants/ui/frmAutorizacion.h"
#include "applicants/ui/frmDatosDerechos.h"
#include "applicants/ui/frmDatosTorvel.h"
#include "applicants/ui/frmListadoCrotales.h"
#include "applicants/ui/frmListadoSolicitantes.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"
#include "support/fake_report_sink.h"

TEST(frmDatosTorvel, ImportsTheTypedFileAndRefusesAWrongName)
{
    // Declared before the window, so it is destroyed after it: the window holds plain pointers to
    // its data and prompter.
    Oficina o;
    o.solicitante(QStringLiteral("12345678Z"));
    frmDatosTorvel w;
    w.CifNif = QStringLiteral("12345678Z");
    w.oDatos = o.datos.get();
    w.prompter = &o.prompter;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Obtener datos de Torvel"));
    EXPECT_EQ(w.barTrabajando->text(), QStringLiteral("0 de 1 "));

    // The name lacks the "_0001" part of the one accepted below, and the window refuses it with a
    // single message.
    QTest::keyClicks(w.txtFichero, fixture(QStringLiteral("2013_12345678Z.txt")));
    QTest::mouseClick(w.cmdAceptar, Qt::LeftButton);
    EXPECT_EQ(o.prompter.texts(), QStringList{QStringLiteral("Formato de archivo incorrecto")});

    o.prompter.log.clear();
    // keyClicks types after the existing text, so without this the second path would be appended
    // to the first.
    w.txtFichero->clear();
    QTest::keyClicks(w.txtFichero, fixture(QStringLiteral("2013_12345678Z_0001.TXT")));
    QTest::mouseClick(w.cmdAceptar, Qt::LeftButton);
    EXPECT_EQ(o.prompter.texts(), QStringList{QStringLiteral("Datos recuperados correctamente")});
    EXPECT_EQ(o.t.scalar(QStringLiteral("SELECT count(*) FROM D00EXP")), 2);
    // The bar is back at its start after the import, ready for another file.
    EXPECT_EQ(w.barTrabajando->value(), 0);
    EXPECT_TRUE(w.isVisible());  // the window stays open

    o.prompter.log.clear();
    QTest::mouseClick(w.btnOtrasCCAA, Qt::LeftButton);
    // The import brought two holdings, so this message is about their region and not about an
    // empty list.
    EXPECT_EQ(o.prompter.texts(),
              QStringList{QStringLiteral("El solicitante no tiene ninguna explotación de otras CCAA.")});
}

// The applicant's own file is imported at once, while another farmer's file goes through a picking
// grid backed by the staging table D00DAX. Follows both routes in one window, then closes it
// halfway through a pick.
TEST(frmDatosDerechos, OwnFileThenAnotherFarmersPickedInTheGrid)
{
    Oficina o;
    o.solicitante(QStringLiteral("12345678Z"));
    frmDatosDerechos w;
    w.CifNif = QStringLiteral("12345678Z");
    w.oDatos = o.datos.get();
    w.prompter = &o.prompter;
    w.show();
    EXPECT_TRUE(w.chkArrendados->isEnabled());
    QTest::mouseClick(w.optFichero, Qt::LeftButton);
    // chkArrendados is available for the source selected on opening and is disabled once a file is
    // chosen.
    EXPECT_FALSE(w.chkArrendados->isEnabled());
    QTest::keyClicks(w.txtFichero, fixture(QStringLiteral("DPU12345678Z13.TXT")));
    QTest::mouseClick(w.cmdAceptar, Qt::LeftButton);
    EXPECT_EQ(o.prompter.texts(), QStringList{QStringLiteral("2 Derechos importados con éxito")});
    // No picking panel appears for the applicant's own file; both entitlements went straight in.
    EXPECT_FALSE(w.vsePrecarga->isVisible());

    o.prompter.log.clear();
    // Queued before the click, because a file with another farmer's identifier asks before it
    // opens the picking panel.
    o.prompter.answers = {Answer::Yes};
    w.txtFichero->clear();
    QTest::keyClicks(w.txtFichero, fixture(QStringLiteral("DPU87654321X13.TXT")));
    QTest::mouseClick(w.cmdAceptar, Qt::LeftButton);
    ASSERT_TRUE(w.vsePrecarga->isVisible());
    // A second import cannot start while a pick is pending; the button comes back once the pick is
    // added.
    EXPECT_FALSE(w.cmdAceptar->isEnabled());
    EXPECT_EQ(w.lblSeleccion->text(), QStringLiteral("Seleccione los derechos de 87654321X que quiere incorporar"));
    ASSERT_EQ(w.jgrAddDerechos->rowCount(), 2);
    // Data row 1 is the second of the two staged entitlements. Column 1 holds its identifier and
    // column 4 the tick.
    const QModelIndex fila = w.jgrAddDerechos->model()->indexOfDataRow(1);
    EXPECT_EQ(fila.siblingAtColumn(1).data().toString(), QStringLiteral("E13000000000202"));
    ASSERT_TRUE(w.jgrAddDerechos->model()->setData(fila.siblingAtColumn(4), Qt::Checked, Qt::CheckStateRole));
    o.prompter.log.clear();
    QTest::mouseClick(w.cmdAnadir, Qt::LeftButton);
    EXPECT_EQ(o.prompter.texts(), QStringList{QStringLiteral("1 Derechos importados con éxito")});
    EXPECT_FALSE(w.vsePrecarga->isVisible());
    EXPECT_TRUE(w.cmdAceptar->isEnabled());
    // Two from the applicant's own file plus the one ticked; the unticked row was not imported.
    EXPECT_EQ(o.t.scalar(QStringLiteral("SELECT count(*) FROM D00DER")), 3);
    EXPECT_EQ(o.t.scalar(QStringLiteral("SELECT count(*) FROM D00DAX")), 0);

    // Closing while picking empties the staging.
    o.prompter.answers = {Answer::Yes};
    // The path typed earlier is still in the field, so accepting again stages the same file.
    QTest::mouseClick(w.cmdAceptar, Qt::LeftButton);
    ASSERT_TRUE(w.vsePrecarga->isVisible());
    // Shows that the staging holds rows before the close; without it, the zero below would prove
    // nothing.
    EXPECT_GT(o.t.scalar(QStringLiteral("SELECT count(*) FROM D00DAX")).toInt(), 0);
    QTest::mouseClick(w.cmdCerrar, Qt::LeftButton);
    EXPECT_EQ(o.t.scalar(QStringLiteral("SELECT count(*) FROM D00DAX")), 0);
}

TEST(frmDatosDerechos, OnlyTheTickChangesInThePickingGridWhoseColumnOrderIsKept)
{
    Oficina o;
    o.solicitante(QStringLiteral("12345678Z"));
    // Takes a fresh window as far as the picking panel. It is used twice, so the second window can
    // show what the first one left behind.
    const auto elegir = [&](frmDatosDerechos& w) {
        w.CifNif = QStringLiteral("12345678Z");
        w.oDatos = o.datos.get();
        w.prompter = &o.prompter;
        w.show();
        QTest::mouseClick(w.optFichero, Qt::LeftButton);
        QTest::keyClicks(w.txtFichero, fixture(QStringLiteral("DPU87654321X13.TXT")));
        o.prompter.answers = {Answer::Yes};
        QTest::mouseClick(w.cmdAceptar, Qt::LeftButton);
    };
    {
        // The block destroys the first window before the second is built, so the column order
        // found later must have been stored outside the window.
        frmDatosDerechos w;
        elegir(w);
        ASSERT_TRUE(w.vsePrecarga->isVisible());
        GridModel* m = w.jgrAddDerechos->model();
        const QModelIndex fila = m->indexOfDataRow(0);
        // Columns 0 to 3 are read-only in two ways: their flags offer no editing or ticking, and
        // setData refuses a value even when it is called directly.
        for (int c = 0; c < 4; ++c) {
            EXPECT_FALSE(m->flags(fila.siblingAtColumn(c)) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)) << c;
            EXPECT_FALSE(m->setData(fila.siblingAtColumn(c), QStringLiteral("X"), Qt::EditRole)) << c;
        }
        EXPECT_TRUE(m->flags(fila.siblingAtColumn(4)) & Qt::ItemIsUserCheckable);
        // Moves the tick column to the front, then leaves through cancel: the order is kept
        // although nothing was imported.
        w.jgrAddDerechos->moveColumn(4, 0);
        QTest::mouseClick(w.cmdCancelar1, Qt::LeftButton);
    }
    frmDatosDerechos w;
    elegir(w);
    ASSERT_TRUE(w.vsePrecarga->isVisible());
    // columnPosition takes the original column number and gives its place on screen. With column 4
    // moved to place 0, column 0 shifts to place 1.
    EXPECT_EQ(w.jgrAddDerechos->columnPosition(4), 0);
    EXPECT_EQ(w.jgrAddDerechos->columnPosition(0), 1);
}

TEST(frmListadoSolicitantes, AsksForAnOptionThenPreviewsItsListing)
{
    OficinaListados o;
    FakeReportSink informes;
    frmListadoSolicitantes w;
    w.oDatos = o.datos.get();
    w.prompter = &o.prompter;
    w.informes = &informes;
    w.show();
    ASSERT_EQ(w.optListado.size(), 7);
    // Nothing is selected yet, so accepting must warn, produce no report and leave the window
    // open.
    QTest::mouseClick(w.cmdAceptar, Qt::LeftButton);
    EXPECT_EQ(o.prompter.texts(), QStringList{QStringLiteral("Debe seleccionar algún tipo de listado")});
    EXPECT_TRUE(informes.shown.empty());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.optListado[4]->text(), QStringLiteral("Por banco y sucursal"));
    // The label of option 4 was checked just above, which ties the index to the bank and branch
    // listing expected below.
    QTest::mouseClick(w.optListado[4], Qt::LeftButton);
    QTest::mouseClick(w.cmdAceptar, Qt::LeftButton);
    ASSERT_EQ(informes.shown.size(), 1u);
    EXPECT_EQ(informes.shown[0].report, QStringLiteral("rptSolicitantesBanco"));
    EXPECT_EQ(informes.shown[0].caption, QStringLiteral("Listado de Solicitantes por banco y sucursal"));
    // A listing that was produced closes the window, unlike the refused attempt before it.
    EXPECT_FALSE(w.isVisible());
}

TEST(frmListadoCrotales, AsksForAKindOfAnimalThenListsIt)
{
    OficinaListados o;
    FakeReportSink informes;
    frmListadoCrotales w;
    w.CifNif = QStringLiteral("12345678Z");
    w.Nombre = QStringLiteral("ANA PÉREZ GIL");
    w.oDatos = o.datos.get();
    w.prompter = &o.prompter;
    w.informes = &informes;
    w.show();
    QTest::mouseClick(w.cmdAceptar, Qt::LeftButton);
    EXPECT_EQ(o.prompter.texts(), QStringList{QStringLiteral("Debe seleccionar algún tipo de animal")});
    // Clicks near the left edge, where the tick box is. A click in the centre of a check box wider
    // than its label can miss the part that reacts.
    QTest::mouseClick(w.chkVacas, Qt::LeftButton, {}, QPoint(6, w.chkVacas->height() / 2));
    QTest::mouseClick(w.cmdAceptar, Qt::LeftButton);
    ASSERT_EQ(informes.shown.size(), 1u);
    EXPECT_EQ(informes.shown[0].caption, QStringLiteral("Listado de crotales"));
    // The condition printed on the listing follows the ticked box, and the two tags counted next
    // are the ones it selects.
    EXPECT_EQ(informes.shown[0].document.value(1, QStringLiteral("lblCondiciones")), QStringLiteral("Sólo Vacas"));
    EXPECT_EQ(informes.shown[0].document.values(1, QStringLiteral("txtCrotal")).size(), 2);
}

TEST(frmAutorizacion, TypingSavingPrintingAndClearing)
{
    Oficina o;
    o.solicitante(QStringLiteral("12345678Z"));
    FakeReportSink informes;
    frmAutorizacion w;
    w.CifNif = QStringLiteral("12345678Z");
    w.Solicitante = QStringLiteral("PÉREZ GIL ANA");
    w.oDatos = o.datos.get();
    w.prompter = &o.prompter;
    w.informes = &informes;
    // Carga reads the applicant, so it has to follow the settings above it. The checks below are
    // on what it put in the fields and on the tools it left enabled.
    w.Carga();
    w.show();
    const auto enabled = [&](const char* id) { return w.action(QLatin1String(id))->isEnabled(); };
    EXPECT_EQ(w.txtSolicitante->text(), QStringLiteral("PÉREZ GIL ANA"));
    // Nothing is stored or typed yet, so there is nothing to print, delete or save.
    EXPECT_FALSE(enabled("ID_Imprimir"));
    EXPECT_FALSE(enabled("ID_Borrar"));
    EXPECT_FALSE(enabled("ID_Guardar_Cerrar"));

    // The keys are typed one by one, as a user would, and that alone must mark the window as
    // modified and enable save and undo.
    QTest::keyClicks(w.txtSolMovil, QStringLiteral("600111222"));
    EXPECT_TRUE(w.modificado());
    EXPECT_TRUE(enabled("ID_Guardar_Cerrar"));
    EXPECT_TRUE(enabled("ID_Deshacer"));
    w.action(QStringLiteral("ID_Guardar_Cerrar"))->trigger();
    EXPECT_FALSE(w.modificado());
    EXPECT_TRUE(enabled("ID_Imprimir"));
    // In this window ID_Guardar_Cerrar saves and leaves it open; ID_Salir is what closes it.
    EXPECT_TRUE(w.isVisible());
    // In SQL, joining anything with NULL gives NULL, so this text also shows that the missing
    // address is stored as an empty string.
    EXPECT_EQ(o.t.scalar(QStringLiteral("SELECT FSOLMOVIL || '/' || FSOLEMAIL FROM D00SOL")),
              QStringLiteral("600111222/"));

    // The letter takes an address typed and not saved.
    QTest::keyClicks(w.txtSolEmail, QStringLiteral("ana@correo.es"));
    w.action(QStringLiteral("ID_Imprimir"))->trigger();
    ASSERT_EQ(informes.shown.size(), 1u);
    EXPECT_EQ(informes.shown[0].caption, QStringLiteral("Autorización de remisión de datos"));
    EXPECT_TRUE(
        informes.shown[0].document.value(1, QStringLiteral("lblTexto")).contains(QStringLiteral("ana@correo.es")));

    // Undo asks first; No keeps the typing.
    o.prompter.answers = {Answer::No};
    // The address typed before printing is still unsaved, so undo has something to lose and asks.
    w.action(QStringLiteral("ID_Deshacer"))->trigger();
    EXPECT_EQ(w.txtSolEmail->text(), QStringLiteral("ana@correo.es"));

    w.action(QStringLiteral("ID_Borrar"))->trigger();
    EXPECT_TRUE(w.txtSolEmail->text().isEmpty() && w.txtSolMovil->text().isEmpty());
    EXPECT_FALSE(enabled("ID_Imprimir"));
    EXPECT_FALSE(enabled("ID_Borrar"));
    // Deleting empties the two contact columns and keeps the applicant's row, which is why the
    // query still returns a value.
    EXPECT_EQ(o.t.scalar(QStringLiteral("SELECT FSOLMOVIL || '/' || FSOLEMAIL FROM D00SOL")), QStringLiteral("/"));

    QTest::mouseClick(w.txtSolEmail, Qt::LeftButton);
    w.action(QStringLiteral("ID_Salir"))->trigger();
    EXPECT_FALSE(w.isVisible());
}

TEST(frmAutorizacion, TypingStartsInTheAddressAndTheHelpLineFollowsTheFocus)
{
    Oficina o;
    o.solicitante(QStringLiteral("12345678Z"));
    frmAutorizacion w;
    w.CifNif = QStringLiteral("12345678Z");
    w.Solicitante = QStringLiteral("PÉREZ GIL ANA");
    w.oDatos = o.datos.get();
    w.prompter = &o.prompter;
    // Queued before exec, which does not return until the dialog closes; the checks run inside its
    // event loop.
    QTimer::singleShot(0, &w, [&] {
        // Focus is only given within the active window, so the window is activated and waited for
        // before the focus is checked.
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        EXPECT_EQ(QApplication::focusWidget(), w.txtSolEmail);
        EXPECT_EQ(w.lblMensajes->text(), QStringLiteral(" Introduzca la dirección de correo electrónico"));
        // Tab goes from the address to the mobile number, and the help line has to change with it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), w.txtSolMovil);
        EXPECT_EQ(w.lblMensajes->text(), QStringLiteral(" Introduzca el número de teléfono móvil"));
        // Ends the exec below; otherwise the dialog would stay open and the test would never
        // finish.
        w.done(QDialog::Rejected);
    });
    w.exec();
}
