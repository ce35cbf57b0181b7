/*
 * Checks that the toolbar action ID_ResumenPAC, in both declaration windows, opens the area
 * summary exactly once for the application the window is working on. Each test registers a
 * recording handler under the summary's entry point, fills in the window's properties, triggers
 * the tool and then compares what the handler received. The two cases differ in the progress sink:
 * the first window must pass on its own, the DOS one must pass none.
 */
#include <QTest>

#include <gtest/gtest.h>

#include "declaration/declaracion_fixture.h"
#include "declaration/dos_fixture.h"
#include "declaration/ui/frmDeclaracionSuperficies.h"
#include "declaration/ui/frmDeclaracionSuperficiesDOS.h"
#include "shell/session/entry_points.h"
#include "shell/text/interaction.h"
#include "validation/entradas_validacion.h"

namespace {

// Stands in for the area summary window and keeps what each declaration window hands it.
struct ResumenPacVisto {
    // Counts the openings; the other fields keep only the values of the latest one.
    int veces = 0;
    QVariantMap propiedades;
    ProgressSink* progreso = nullptr;
    cClaseDatosDAO* sigpac = nullptr;

    ResumenPacVisto()
    {
        // The handler captures this, so the object has to stay alive and in place while the
        // handler is registered.
        EntryPoints::add(Validacion::kFrmResumenSuperficies, QStringLiteral("Resumen de la declaración de superficies"),
                         [this](EntryCall& c) {
                             ++veces;
                             propiedades = c.propiedades;
                             progreso = c.progreso;
                             sigpac = c.sigpac;
                             return true;
                         });
    }
    ~ResumenPacVisto()
    {
        // Registers the same key and title again, this time without the handler that points into
        // this dying object.
        EntryPoints::add(Validacion::kFrmResumenSuperficies,
                         QStringLiteral("Resumen de la declaración de superficies"));
    }
};

class ResumenPacVentanaWindows : public ::testing::Test, public DeclaracionFixture {};

TEST_F(ResumenPacVentanaWindows, OpensTheSummaryForItsApplicationWithItsBar)
{
    Prepara();
    ResumenPacVisto visto;
    // Declared before the window, so it is destroyed after it and the pointer stored in w.progreso
    // never dangles.
    NullProgress barra;
    frmDeclaracionSuperficies w(datos, prompter);
    w.LetCifNif = cif;
    w.LetNombreSolicitante = QStringLiteral("ROBLEDO ANA");
    w.LetSolicitud = 1;
    w.progreso = &barra;
    w.Prepara();
    w.pulsaHerramienta(QStringLiteral("ID_ResumenPAC"));
    ASSERT_EQ(visto.veces, 1);
    EXPECT_EQ(visto.propiedades.value(QStringLiteral("LetCifNif")).toString(), cif);
    EXPECT_EQ(visto.propiedades.value(QStringLiteral("LetNombreSolicitante")).toString(),
              QStringLiteral("ROBLEDO ANA"));
    EXPECT_EQ(visto.propiedades.value(QStringLiteral("LetSolicitud")).toInt(), 1);
    EXPECT_EQ(visto.progreso, &barra);
}

class ResumenPacVentanaDos : public ::testing::Test, public DosFixture {};

TEST_F(ResumenPacVentanaDos, OpensTheSummaryForItsApplicationWithoutABar)
{
    preparaDos();
    ResumenPacVisto visto;
    frmDeclaracionSuperficiesDOS w(datos);
    w.prompter = &prompter;
    w.LetCifNif = kCif;
    w.LetNombreSolicitante = QStringLiteral("ROBLEDO ANA");
    w.LetSolicitud = 1;
    w.pulsaHerramienta(QStringLiteral("ID_ResumenPAC"));
    // Must come first: progreso starts as null, so without a recorded opening the null check below
    // would pass for nothing.
    ASSERT_EQ(visto.veces, 1);
    EXPECT_EQ(visto.propiedades.value(QStringLiteral("LetCifNif")).toString(), kCif);
    EXPECT_EQ(visto.propiedades.value(QStringLiteral("LetNombreSolicitante")).toString(),
              QStringLiteral("ROBLEDO ANA"));
    EXPECT_EQ(visto.propiedades.value(QStringLiteral("LetSolicitud")).toInt(), 1);
    // Its loading progress is not shown: the Windows-style window is hidden while this one works.
    EXPECT_EQ(visto.progreso, nullptr);
}

}  // namespace
