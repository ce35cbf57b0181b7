/*
 * Drives the graphic declaration import from a real applications window, against a test database
 * and an input file written to the fixture's folder. The setup points the session at that folder,
 * saves one application and leaves a single product and variety for the file to refer to. A test
 * then selects the applicant's row and triggers the tool, with the prompter standing in for the
 * user. What happened is read back from the database, the prompter's log and the window itself.
 * One path goes through a good import and a repeated one, the other stops at the first question.
 */
#include <QAction>
#include <QProgressBar>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "applications/guardar_solicitud.h"
#include "applications/lista_solicitudes.h"
#include "applications/ui/frmSolicitudes.h"
#include "declaration/entradas_declaracion.h"
#include "shell/ado_fixture.h"
#include "shell/session/entry_points.h"
#include "shell/session/sesion.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/registro_entradas.h"
#include "support/fichero_rec.h"
#include "support/ventanas_test.h"

namespace {

const QString kCifVentanaRec = QStringLiteral("22222222J");

class ImportaDesdeVentana : public ::testing::Test, public AdoFixture {
protected:
    std::unique_ptr<frmSolicitudes> w;

    void SetUp() override
    {
        QSettings().clear();
        RegistraEntradasPrograma();
        Sesion.sCodigoUsuario = QStringLiteral("0001");
        Sesion.sTipoUsuario = QStringLiteral("S");
        Sesion.sDirDeclaracionGrafica = t.folder();
        Sesion.sCifNifActual.clear();
        t.exec(
            QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLAPELL1, FSOLAPELL2, FSOLNOMBRE, Usuario, Bloqueo) "
                           "VALUES (1, ?, 'BENÍTEZ', 'CANO', 'ROSA', '0001', '')"),
            {kCifVentanaRec});
        // The application is stored through GuardarSolicitud and not by SQL, so the import finds
        // the rows that the program's own save writes. A failed save ends the setup here, before
        // any window exists.
        Solicitudes::CabeceraSolicitud c;
        c.cifNif = kCifVentanaRec;
        c.solicitud = 1;
        c.nueva = true;
        c.marcas.insert(QStringLiteral("FDECALGODO"), true);
        ASSERT_TRUE(Solicitudes::GuardarSolicitud(datos, prompter, c, QDate(2013, 4, 5)));
        // Both tables are emptied first, so '001' with '...' is the one product and variety pair
        // left. The records of the import file carry these same two codes.
        t.exec(QStringLiteral("DELETE FROM M00PRD"));
        t.exec(QStringLiteral("DELETE FROM M00VAR"));
        t.exec(QStringLiteral("INSERT INTO M00PRD (FPRDCODIGO, FPRDIMPRES, FPRDAAYUDA) VALUES ('001', 1, '3')"));
        t.exec(QStringLiteral("INSERT INTO M00VAR (Id, FVARCODPRD, FVARCODIGO) VALUES (1, '001', '...')"));
        // Drops what the save may have logged, so that log[0] in a test is the first message of
        // the tool.
        prompter.log.clear();
        w = std::make_unique<frmSolicitudes>(datos, &prompter);
        w->resize(1100, 720);
        w->show();
        (void)QTest::qWaitForWindowExposed(w.get());
    }
    void TearDown() override
    {
        w.reset();
        Sesion.sDirDeclaracionGrafica.clear();
        QSettings().clear();
        // The windows a test recorded instead of showing go back to the program's.
        RegistraEntradasPrograma();
    }
    void eligeSolicitud()
    {
        GridModel* m = w->jgrSolicitudes->model();
        for (int r = 0; r < m->dataRowCount(); ++r)
            if (m->value(r, Solicitudes::kColCifNif).toString() == kCifVentanaRec) w->jgrSolicitudes->setCurrentRow(r);
    }
};

TEST_F(ImportaDesdeVentana, TheToolImportsTheApplicantsFileFromTheUsersFolder)
{
    FicheroRec::escribe(t.folder(), kCifVentanaRec,
                        FicheroRec::conCabecera(
                            kCifVentanaRec, {FicheroRec::rec(1, 1, QStringLiteral("001"), QStringLiteral("..."), 125),
                                             FicheroRec::rec(1, 1, QStringLiteral("001"), QStringLiteral("..."), 250,
                                                             {{QStringLiteral("RECINTO"), 2}})}));
    // The declaration window that follows a good import, recorded instead of shown, with the parcels it finds.
    int abierta = 0;
    // No count can be -1, so this value tells a window that was never opened from one opened with
    // no parcels.
    int parcelasAlAbrir = -1;
    // Both declaration windows get the recorder, so an opening is counted whichever of the two is
    // chosen. The handlers refer to locals of this test and must not be called after it ends.
    for (const QString& v : {Declaracion::kFrmDeclaracionSuperficies, Declaracion::kFrmDeclaracionSuperficiesDOS})
        EntryPoints::add(v, v, [&](EntryCall&) {
            ++abierta;
            parcelasAlAbrir = t.scalar(QStringLiteral("SELECT count(*) FROM D00PAC")).toInt();
            return true;
        });
    eligeSolicitud();
    QAction* a = w->herramienta(QStringLiteral("ID_ImpDeclaracionGrafica"));
    ASSERT_TRUE(a->isEnabled());
    a->trigger();
    EXPECT_EQ(abierta, 1);
    EXPECT_EQ(parcelasAlAbrir, 2);  // opened after the import
    ASSERT_GE(prompter.log.size(), 2);
    EXPECT_TRUE(prompter.log[0].question);
    EXPECT_TRUE(prompter.log[0].text.startsWith(QStringLiteral(
        "Puede realizar la importación de la declaración de superficies mediante ficheros generados\r\n")));
    EXPECT_EQ(prompter.log.last().text, QStringLiteral("Se han importado las parcelas satisfactoriamente."));
    // The two records carry 125 and 250, which add up to 375 and are stored as 3.75, a hundredth
    // of the figure in the file.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FPAGSUPPA FROM D00PAG WHERE FPAGCIFNIF=?"), {kCifVentanaRec}).toDouble(),
              3.75);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00PAC")).toInt(), 2);
    // The lock taken for the import is given back, and the bar hidden.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT Bloqueo FROM D00SOL")).toString(), QString());
    EXPECT_FALSE(w->findChild<QProgressBar*>(QStringLiteral("barTrabajando"))->isVisible());
    VentanasTest::guardaImagen(w.get(), "frmSolicitudes_importada");

    // Again: the declaration is only replaced when the user agrees, and he does not.
    prompter.log.clear();
    a->trigger();
    EXPECT_TRUE(prompter.log.last().text.startsWith(QStringLiteral("Esta solicitud ya tiene parcelas declaradas.")));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00PAC")).toInt(), 2);
}

TEST_F(ImportaDesdeVentana, CancellingTheQuestionChangesNothing)
{
    eligeSolicitud();
    prompter.answers = {Answer::Cancel};
    w->herramienta(QStringLiteral("ID_ImpDeclaracionGrafica"))->trigger();
    // The single entry is the question itself: no result or error message follows a cancelled
    // import.
    EXPECT_EQ(prompter.log.size(), 1);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00PAG")).toInt(), 0);
}

}  // namespace
