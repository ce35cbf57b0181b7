/*
 * Presses the draft and final print tools of the incidence window and compares what the list shows
 * with what the database holds afterwards. Both tests open the window through abre, which leaves
 * the fixture's sheet as the current row, then read the sheet's state, its row and the applicant's
 * Bloqueo. The draft runs with real preview windows, which a timer closes, while the final print
 * goes to fakes that record what reaches them.
 */
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "shell/session/sesion.h"
#include "incidences/ficha_impresa_fixture.h"
#include "incidences/ui/frmIncidencias.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/datagrid_model.h"
#include "support/fake_printer_choice.h"
#include "support/fake_report_sink.h"

using namespace Incidencias;

namespace {

// Closes every modal window as it opens, keeping its title.
class CierraVistas {
public:
    CierraVistas()
    {
        // A modal window keeps the call that opened it from returning, so the test can't close it
        // on its next line. The timer still fires inside the modal event loop and does it from
        // there.
        QObject::connect(&reloj_, &QTimer::timeout, [this] {
            if (QWidget* m = QApplication::activeModalWidget()) {
                abiertas << QString::fromLatin1(m->metaObject()->className()) + QLatin1Char(':') + m->windowTitle();
                // With SURCANO_SHOTS naming a folder, each window is kept there for a look.
                const QString carpeta = qEnvironmentVariable("SURCANO_SHOTS");
                if (!carpeta.isEmpty()) {
                    m->resize(1280, 1000);
                    QApplication::processEvents();
                    // The window is already in abiertas at this point, so the first picture is
                    // vista1.png, not vista0.png.
                    m->grab().save(QDir(carpeta).filePath(QStringLiteral("vista%1.png").arg(abiertas.size())));
                }
                m->close();
            }
        });
        reloj_.start(10);
    }
    QStringList abiertas;

private:
    QTimer reloj_;
};

class VentanaImprimirFicha : public FichaImpresaBase {
protected:
    void SetUp() override
    {
        // The session outlives each test, so a CIF/NIF left by an earlier one would still be
        // current here. It is cleared before the base fixture sets itself up, and again on the way
        // out.
        Sesion.sCifNifActual.clear();
        FichaImpresaBase::SetUp();
    }
    void TearDown() override { Sesion.sCifNifActual.clear(); }

    std::unique_ptr<frmIncidencias> abre(bool fakes = true)
    {
        auto w = std::make_unique<frmIncidencias>(datos, &prompter);
        if (fakes) {
            // Both fakes belong to the fixture and outlive the window, which is local to the test
            // body, so these pointers stay valid.
            w->informes = &vista;
            w->impresora = &impresora;
        }
        w->carpetaDatos = carpeta.path();
        w->show();
        QApplication::setActiveWindow(w.get());
        (void)QTest::qWaitForWindowExposed(w.get());
        // The first sheet's row.
        DataGrid* g = w->jgrIncidencias;
        // The row is found by its Numero and not by position, so the order of the list doesn't
        // matter. With no match the current row stays as it was.
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->model()->value(r, g->columnIndex(QStringLiteral("Numero"))).toInt() == numero) g->setCurrentRow(r);
        return w;
    }
    QString celda(frmIncidencias& w, const char* columna)
    {
        DataGrid* g = w.jgrIncidencias;
        return g->model()->value(g->currentRow(), g->columnIndex(QLatin1String(columna))).toString();
    }
    // NULL and '' both come back as an empty text, so either one passes as not locked. There is no
    // WHERE, so this suits data with a single applicant.
    QString bloqueo() { return t.scalar(QStringLiteral("SELECT ifnull(Bloqueo, '') FROM D00SOL")).toString(); }

    FakeReportSink vista;
    FakePrinterChoice impresora;
    QTemporaryDir carpeta;
};

TEST_F(VentanaImprimirFicha, TheDraftOpensBothFormsInThePreviewOneAfterTheOther)
{
    auto w = abre(false);
    // The timer must be running before the tool is pressed, since the press doesn't return until
    // both previews are closed.
    CierraVistas vistas;
    w->pulsaHerramienta(QStringLiteral("ID_ImprimirBorrador"));
    EXPECT_EQ(vistas.abiertas, QStringList(2, QStringLiteral("frmVistaPrevia:Impreso de revisión de errores")));
    EXPECT_EQ(fic("FFICESTADO"), QStringLiteral("0"));
    EXPECT_EQ(celda(*w, "Estado"), QStringLiteral("ABIERTA"));
    EXPECT_EQ(bloqueo(), QString());
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(VentanaImprimirFicha, TheFinalPrintUpdatesTheListRowInPlace)
{
    auto w = abre();
    ASSERT_TRUE(w->herramienta(QStringLiteral("ID_MenuImprimir"))->isEnabled());
    const int filas = w->jgrIncidencias->rowCount();
    w->pulsaHerramienta(QStringLiteral("ID_ImprimirDefinitivo"));
    EXPECT_EQ(impresora.received.size(), 2u);
    EXPECT_EQ(fic("FFICESTADO"), QStringLiteral("2"));
    EXPECT_EQ(celda(*w, "Estado"), QStringLiteral("CERRADA"));
    // The cell is text, and QVariant reads it as an ISO date; another format would give an invalid
    // date and fail here.
    EXPECT_EQ(QVariant(celda(*w, "FecImp")).toDate(), datos.hoy());
    EXPECT_EQ(w->jgrIncidencias->rowCount(), filas);
    EXPECT_EQ(bloqueo(), QString());
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_TRUE(prompter.errors.isEmpty());

    // Cancel in the printer dialog: nothing more printed or stored.
    impresora.cancel = true;
    // Joining both columns lets one comparison cover them. In SQL the result is NULL if either one
    // is NULL.
    const QString antes = fic("FFICDC || Fecha_Modificacion");
    w->pulsaHerramienta(QStringLiteral("ID_ImprimirDefinitivo"));
    // Still the two forms of the first print.
    EXPECT_EQ(impresora.received.size(), 2u);
    EXPECT_EQ(fic("FFICDC || Fecha_Modificacion"), antes);
    EXPECT_EQ(bloqueo(), QString());
}

}  // namespace
