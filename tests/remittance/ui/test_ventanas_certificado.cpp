/*
 * Opens the two certificate windows over a test database and checks what they list, how the search
 * moves the current row and what gets printed. The rows are stored before the window is made.
 * Reports end in a sink and messages in the prompter, so a test can tell a certificate printed
 * from a command that did nothing.
 */
#include <QAction>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "remittance/remesa_fixture.h"
#include "remittance/ui/frmCertificadoEnvioFicha.h"
#include "remittance/ui/frmCertificadoEnvioRemesa.h"
#include "shell/ui/datagrid.h"
#include "support/fake_report_sink.h"
#include "support/ventanas_test.h"

namespace {

class VentanaCertificado : public ::testing::Test, public RemesaFixture {
protected:
    FakeReportSink sink;

    // One remittance with one applicant and one application in it. The application's FDE2REMPAC
    // repeats the remittance's number, which ties the two together, and state 4 is the one for
    // applications sent telematically. A second call needs another number and another applicant.
    void remesaTelematica(int numero, const QString& cif, const QString& expediente)
    {
        fila(QStringLiteral("D00REM"), {{"FREMCODIGO", numero},
                                        {"FREMCODENT", QStringLiteral("103010001")},
                                        {"FREMFECEMI", QStringLiteral("2013-04-20 11:30:00")}});
        solicitante(cif, {{"FSOLNUMEXP", expediente}});
        solicitud(cif, 1);
        pon("D00DE2",
            {{"FDE2ESTPAC", 4},
             {"FDE2REMPAC", numero},
             {"FDE2DC", 427},
             {"FDE2FECPAC", QStringLiteral("2013-03-05 09:05:00")}},
            cif, 1);
    }
};

}  // namespace

TEST_F(VentanaCertificado, TheWindowListsTheRemittancesSearchesAndPrintsTheCertificate)
{
    remesaTelematica(7, QStringLiteral("11111111H"), QStringLiteral("9"));
    remesaTelematica(8, QStringLiteral("22222222J"), QStringLiteral("10"));
    frmCertificadoEnvioRemesa w(datos, &prompter, &sink);
    VentanasTest::muestraActiva(&w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Certificado de remesa"));
    ASSERT_EQ(w.jgrCertificadoRemesa->rowCount(), 2);
    // Stored as 2013-04-20 11:30:00 and shown day first, with the time kept.
    EXPECT_EQ(w.jgrCertificadoRemesa->model()->indexOfDataRow(0).siblingAtColumn(2).data().toString(),
              QStringLiteral("20/04/2013 11:30:00"));
    VentanasTest::guardaImagen(&w, "frmCertificadoEnvioRemesa");

    // Replaces the search dialog, which would wait for a user, with an answer at once. The search
    // makes row 1 current, and the command that follows certifies with that row.
    w.busca = [](const QString&) { return QStringLiteral("22222222J"); };
    w.herramienta(QStringLiteral("ID_Buscar"))->trigger();
    EXPECT_EQ(w.jgrCertificadoRemesa->currentRow(), 1);
    w.herramienta(QStringLiteral("ID_CertificarRemesa"))->trigger();
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].report, QStringLiteral("rptListadoCertificadoRemesa"));
    EXPECT_TRUE(prompter.log.isEmpty());
}

TEST_F(VentanaCertificado, WithAnEmptyGridTheCommandDoesNothing)
{
    frmCertificadoEnvioFicha w(datos, &prompter, &sink);
    VentanasTest::muestraActiva(&w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Certificado de envio de Ficha"));
    EXPECT_EQ(w.jgrCertificadoRemesa->rowCount(), 0);
    // No row is current, so the command has nothing to certify: no report, no message and no
    // error.
    w.herramienta(QStringLiteral("ID_CertificarFicha"))->trigger();
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_TRUE(prompter.errors.isEmpty());
}
