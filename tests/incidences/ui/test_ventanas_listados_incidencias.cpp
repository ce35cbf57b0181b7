/*
 * Checks the window that chooses an incidence listing and the one that lists sheets by state. Each
 * test starts from the same few rows of applicants, sheets and incidences. Reports go to a fake
 * sink that keeps the name and caption of each one, so a test can tell what would have been
 * previewed. Searching and closing are followed through callbacks set on the window before the
 * tool is triggered.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

#include "incidences/listados_incidencias.h"
#include "incidences/ui/frmConsultaIncidencias.h"
#include "incidences/ui/frmEstadoFichas.h"
#include "shell/ado_fixture.h"
#include "shell/db/busqueda.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/datagrid_model.h"
#include "support/fake_report_sink.h"

namespace {

// Without SURCANO_SHOTS this does nothing, so an ordinary run writes no pictures.
void fotoListadosInc(QWidget* w, const char* nombre)
{
    const QString carpeta = qEnvironmentVariable("SURCANO_SHOTS");
    if (carpeta.isEmpty()) return;
    QDir().mkpath(carpeta);
    QApplication::processEvents();
    w->grab().save(QDir(carpeta).filePath(QLatin1String(nombre) + QStringLiteral(".png")));
}

class VentanasListadosIncidencias : public ::testing::Test, public AdoFixture {
protected:
    void SetUp() override
    {
        t.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLAPELL1, FSOLAPELL2, FSOLNOMBRE) VALUES "
                              "(1, '11111111H', 'ALBA', '', 'ANA'), (2, '22222222J', 'BRAVO', '', 'LUIS')"));
        // The states are chosen to tell the filters apart: state 0 has sheet 1 alone, state 3 has
        // sheets 2 and 3, one for each applicant, and sheet 4 is in state 4.
        t.exec(QStringLiteral("INSERT INTO D00FIC (Id, FFICCIFNIF, FFICNUMERO, FFICESTADO) VALUES "
                              "(1, '11111111H', 1, 0), (2, '11111111H', 2, 3), (3, '22222222J', 1, 3), "
                              "(4, '22222222J', 2, 4)"));
        t.exec(QStringLiteral("INSERT INTO D00INC (fIncCifNif, fIncNumDia, CD_CRITERI, FINCNUMVAL, FINCPRIVAL, "
                              "FINCULTVAL, FINCVALDES) VALUES ('11111111H', 1, 120, 1, 1, 1, NULL)"));
    }
    FakeReportSink informes;
};

}  // namespace

TEST_F(VentanasListadosIncidencias, ChoiceWindowAsksForAListingThenPreviewsIt)
{
    frmConsultaIncidencias w;
    // The window is built bare, so its data, prompter and report sink must be set before Aceptar
    // is pressed.
    w.oDatos = &datos;
    w.prompter = &prompter;
    w.informes = &informes;
    w.show();
    fotoListadosInc(&w, "frmConsultaIncidencias");
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Consulta de Incidencias"));
    ASSERT_EQ(w.optIncidencias.size(), 3);
    EXPECT_EQ(w.optIncidencias[2]->text(), QStringLiteral("Incidencias con V en Aceptado"));
    // No option is chosen yet: the press must ask for one, print nothing and leave the window open
    // for another try.
    QTest::mouseClick(w.cmdAceptar, Qt::LeftButton);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Debe seleccionar algún tipo de listado")});
    EXPECT_TRUE(informes.shown.empty());
    EXPECT_TRUE(w.isVisible());
    QTest::mouseClick(w.optIncidencias[1], Qt::LeftButton);
    QTest::mouseClick(w.cmdAceptar, Qt::LeftButton);
    // An ASSERT because the next lines read shown[0], which doesn't exist if nothing was printed.
    ASSERT_EQ(informes.shown.size(), 1u);
    EXPECT_EQ(informes.shown[0].report, QStringLiteral("rptSolicitantesIncidenciasPendientes"));
    EXPECT_EQ(informes.shown[0].caption, QStringLiteral("Listado de Solicitantes con incidencias pendientes"));
    EXPECT_FALSE(w.isVisible());
}

TEST_F(VentanasListadosIncidencias, SheetStateWindowListsSearchesPrintsAndTellsTheWindowBehindOnClosing)
{
    frmEstadoFichas w(datos, &prompter, &informes);
    // A counter and not a flag, so that a second notice on closing would also be caught.
    int cierres = 0;
    w.alCerrar = [&] { ++cierres; };
    w.resize(760, 560);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Consulta de fichas por estado"));
    EXPECT_EQ(w.cboEstado->currentText(), QStringLiteral("ABIERTA"));
    EXPECT_EQ(w.jgrEstadoFichas->rowCount(), 1);
    // One sheet takes the singular; with two the text below becomes "2 fichas".
    EXPECT_EQ(w.stbEstadoFichas->findChildren<QLabel*>().first()->text().trimmed(), QStringLiteral("1 ficha"));
    // "REMESADA": the sheets in state 3, the telematic one left out.
    w.cboEstado->setCurrentIndex(2);
    // setCurrentIndex doesn't emit activated, which Qt keeps for choices made by the user, so it
    // is emitted by hand. The position in the box is not the state: entry 2 stands for state 3.
    Q_EMIT w.cboEstado->activated(2);
    ASSERT_EQ(w.jgrEstadoFichas->rowCount(), 2);
    EXPECT_TRUE(w.stbEstadoFichas->findChildren<QLabel*>().first()->text().contains(QStringLiteral("2 fichas")));
    EXPECT_EQ(w.jgrEstadoFichas->model()->value(1, 0).toString(), QStringLiteral("22222222J"));
    EXPECT_EQ(w.jgrEstadoFichas->model()->value(1, 3).toString(), QStringLiteral("REMESADA"));
    fotoListadosInc(&w, "frmEstadoFichas");

    w.busca = [&](const QString& origen) {
        // The search source carries the state on show, so it can't offer a sheet missing from the
        // list.
        EXPECT_TRUE(origen.endsWith(QStringLiteral("WHERE D00FIC.FFICESTADO=3"))) << origen.toStdString();
        Funciones::oResultadoBusqueda().clear();
        Funciones::oResultadoBusqueda().add(QStringLiteral("CIF/NIF"), QStringLiteral("22222222J"));
    };
    w.herramienta(QStringLiteral("ID_Buscar"))->trigger();
    // Row 0 belongs to 11111111H and row 1 to 22222222J, so the found CIF/NIF leads to row 1.
    EXPECT_EQ(w.jgrEstadoFichas->currentRow(), 1);

    w.herramienta(QStringLiteral("ID_Imprimir"))->trigger();
    ASSERT_EQ(informes.shown.size(), 1u);
    EXPECT_EQ(informes.shown[0].report, QStringLiteral("rptConsultaFichas"));
    EXPECT_EQ(informes.shown[0].caption, QStringLiteral("Consulta de fichas por estado"));

    // Neither searching nor printing may count as closing; the notice comes with ID_Salir, and
    // just once.
    EXPECT_EQ(cierres, 0);
    w.herramienta(QStringLiteral("ID_Salir"))->trigger();
    EXPECT_EQ(cierres, 1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(prompter.errors.isEmpty());
}
