/*
 * Checks the table of named entries that start-up fills for the subsystems. The fixture registers
 * the program's entries and stores one application, then a single test calls the notebook's report
 * entries with no caller to take their output and compares the names in the table with a list
 * written out here. Both parts share one list of names: the loop adds the reports, the later code
 * adds the other windows and runs, and the sorted result must equal the sorted table. Adding or
 * removing an entry therefore means changing this list too.
 */
#include <gtest/gtest.h>

#include "applications/entradas_solicitudes.h"
#include "declaration/entradas_declaracion.h"
#include "incidences/entradas_incidencias.h"
#include "incidences/listados_incidencias.h"
#include "livestock/entradas_ganaderia.h"
#include "printing/entradas_impresion.h"
#include "schemes/entradas_complementarias.h"
#include "shell/ado_fixture.h"
#include "shell/db_snapshot.h"
#include "shell/session/entry_points.h"
#include "shell/ui/registro_entradas.h"
#include "validation/entradas_validacion.h"

namespace {

// Every subsystem's entries, as start-up registers them.
class EntradasNoConstruidas : public ::testing::Test, public AdoFixture {
protected:
    void SetUp() override
    {
        // Registered before each test, so that the table holds the program's own handlers when the
        // calls start.
        RegistraEntradasPrograma();
        t.exec(QStringLiteral("INSERT INTO D00DE2 (Id, FDE2CIFNIF, FDE2CODSOL, FDE2ESTPAC) VALUES "
                              "(1, '11111111H', 1, 0)"));
    }
};

TEST_F(EntradasNoConstruidas, EveryRegisteredEntryIsBuilt)
{
    // The notebook's pages hand their reports to the caller; without a caller to take them they print nothing and
    // change nothing.
    const QStringList cuaderno = Impresion::CuadernoExplotacion();
    // Taken after the insert in SetUp and before the first call, so a difference at the end can
    // only come from the calls.
    const QStringList antes = DbSnapshot::everything(t.db());
    QStringList nombres;
    for (const QString& nombre : cuaderno) {
        SCOPED_TRACE(nombre.toStdString());
        nombres << nombre;
        EXPECT_TRUE(EntryPoints::available(nombre));
        // The caption ends with what follows rptAyuFeader in the name: rptAyuFeader50 leaves 50,
        // which gives "Cuaderno de explotación 50".
        EXPECT_EQ(EntryPoints::caption(nombre),
                  QStringLiteral("Cuaderno de explotación ") + nombre.mid(QStringLiteral("rptAyuFeader").size()));
        EntryCall llamada(datos, prompter);
        // Applicant and application match the row stored in SetUp, so the false answer below does
        // not stem from a missing application.
        llamada.propiedades = {{QStringLiteral("LetCifNif"), QStringLiteral("11111111H")},
                               {QStringLiteral("LetSolicitud"), 1}};
        EXPECT_FALSE(EntryPoints::call(nombre, llamada));
    }
    // Checked once after the loop: the log and the errors gather over the calls, so one message
    // from one report is enough to fail here.
    EXPECT_TRUE(prompter.log.empty());
    EXPECT_TRUE(prompter.errors.isEmpty());
    EXPECT_EQ(DbSnapshot::everything(t.db()), antes);
    // No entry is left out of the table, and the notebook's pages come in their print order.
    QStringList registradas = EntryPoints::names();
    // Both lists are sorted before they are compared. That leaves the order of registration out of
    // it and still catches a missing, an extra or a repeated name.
    registradas.sort();
    // Besides those, the entries already built.
    const QStringList construidas = {
        Ganaderia::kResumen, Solicitudes::kFrmEstSolPAC, Solicitudes::kFrmListadoComprobacionPAC,
        Declaracion::kFrmDistribucionCatastral, Declaracion::kFrmBalanceRetirada, Declaracion::kFrmASR,
        Solicitudes::kImportaDelimitador, Solicitudes::kFrmAlegaciones, Declaracion::kFrmDatosForestacion,
        Declaracion::kFrmDeclaracionSuperficies, Declaracion::kFrmDeclaracionSuperficiesDOS, Declaracion::kFrmCSigPAC,
        Declaracion::kFrmLineaAyuda, Ganaderia::kFrmPrimasGanaderas, Ganaderia::kFrmBajas, Ganaderia::kFrmTraslados,
        Ganaderia::kFrmResumenGanaderas, Ganaderia::kFrmAgricultores, Ganaderia::kFrmRecintosPGR3,
        Validacion::kFrmResumenSuperficies,
        // The scheme windows built so far.
        Complementarias::kFrmRemolachaAzucarera, Complementarias::kFrmLegumbres, Complementarias::kFrmOPCascara,
        Complementarias::kFrmICR, Complementarias::kFrmAlegaDatos, Complementarias::kFrmControlAdmIC,
        Complementarias::kFrmTabaco, Complementarias::kFrmAzucar, Complementarias::kFrmDatosAPI,
        Complementarias::kFrmAut, Complementarias::kFrmAlegaInc, Complementarias::kFrmSubrogacion,
        Complementarias::kFrmSubrogacionForestacion, Complementarias::kFrmAnexos,
        // The incidence windows built so far.
        Incidencias::kFrmDescripcionesIncidencias, Incidencias::kFrmConsultaCriterios,
        Incidencias::kFrmConsultaIncidencias, Incidencias::kVentanaEstadoFichas,
        // The print preparation.
        Impresion::kFrmPrepImprimir,
        // The validation runs the gateway's checks reach.
        Validacion::kResumenSup, Validacion::kResumenComun};
    nombres << construidas;
    nombres.sort();
    // Being in the table is not enough: a name can be registered with a caption and no handler, so
    // each one is also asked whether it can be called.
    for (const QString& n : construidas) EXPECT_TRUE(EntryPoints::available(n)) << n.toStdString();
    EXPECT_EQ(EntryPoints::caption(Declaracion::kFrmDeclaracionSuperficies),
              QStringLiteral("Declaración de superficies"));
    EXPECT_EQ(EntryPoints::caption(Complementarias::kFrmOPCascara), QStringLiteral("Datos OP de Frutos Cáscara"));
    EXPECT_EQ(registradas, nombres);
    EXPECT_EQ(Impresion::CuadernoExplotacion().first(), QStringLiteral("rptAyuFeader1"));
    // mid(4, 4) takes the fifth to the eighth name. 50, 51 and 52 must come straight after 5; a
    // numeric sort would put a 6 before them.
    EXPECT_EQ(Impresion::CuadernoExplotacion().mid(4, 4),
              (QStringList{QStringLiteral("rptAyuFeader5"), QStringLiteral("rptAyuFeader50"),
                           QStringLiteral("rptAyuFeader51"), QStringLiteral("rptAyuFeader52")}));
}

}  // namespace
