/*
 * Checks the application header: which control stands for which D00DEC column and page, how years
 * turn into combo indexes and back, and how a header is cleared or loaded. ControlesMarcas is the
 * shared table behind most tests, which loop over it so that a newly added mark is covered as
 * well. The load tests first store an application with PreparaCargada, then read it into a header
 * filled with stale values to see what is replaced and what is kept.
 */
#include <gtest/gtest.h>

#include <QSet>

#include <algorithm>

#include "applications/controles_cabecera.h"
#include "applications/guardar_solicitud.h"
#include "shell/ado_fixture.h"

using namespace Solicitudes;

namespace {

// A struct, so both bases are public; the load tests pass themselves to PreparaCargada as an
// AdoFixture.
struct ControlesCabecera : ::testing::Test, AdoFixture {};

// Every mark stands for a real D00DEC column, and no column has two controls.
TEST_F(ControlesCabecera, EveryMarkIsOneColumnOfTheDeclaration)
{
    QSet<QString> columnas;
    // Only the database names are put in upper case, so the columns in ControlesMarcas must
    // already be written that way to match.
    for (const QString& c : t.db().columns(QStringLiteral("D00DEC"))) columnas.insert(c.toUpper());
    QSet<QString> vistas;
    for (const ControlMarca& m : ControlesMarcas()) {
        const QString col = QString::fromLatin1(m.columna);
        EXPECT_TRUE(columnas.contains(col)) << m.control;
        EXPECT_FALSE(vistas.contains(col)) << m.columna;
        vistas.insert(col);
        EXPECT_GE(m.pagina, 1);
        EXPECT_LE(m.pagina, 4);
    }
}

// Needs no database. It has its own suite name because gtest does not let TEST and TEST_F share
// one.
TEST(ControlesCabeceraMapa, ControlsWithIrregularNames)
{
    // The column cannot be worked out from the control's index: chkSolMedAgro(6) goes with a 7,
    // (12) with a 14 and (13) with a 16.
    const struct {
        const char* control;
        const char* columna;
        int pagina;
    } casos[] = {
        {"chkAUnico", "FDECADMRPU", 1},
        {"chkSolIC1", "FDECSOLIC", 1},
        {"ChkFor3", "FDECFOR3", 1},
        {"chk204", "FDECRES204", 2},
        {"chkSolMedAgro(6)", "FDECSOLSM7", 3},
        {"chkSolMedAgro(12)", "FDECSOLP14", 3},
        {"chkSolMedAgro(13)", "FDECSOLS16", 3},
        {"chkOrg(1)", "FDECSOHISC", 4},
        {"chkOrg(6)", "FDECOTROS", 4},
    };
    for (const auto& c : casos) {
        const auto& l = ControlesMarcas();
        const auto it = std::find_if(l.begin(), l.end(), [&](const ControlMarca& m) {
            // Wrapped in QLatin1String to compare the text; a plain == on two const char* would
            // compare addresses.
            return QLatin1String(m.control) == QLatin1String(c.control);
        });
        // Must stop the test here, since the lines below dereference the iterator.
        ASSERT_NE(it, l.end()) << c.control;
        EXPECT_STREQ(it->columna, c.columna) << c.control;
        EXPECT_EQ(it->pagina, c.pagina) << c.control;
    }
}

TEST(ControlesCabeceraAnios, StoredYearToComboAndBack)
{
    // A year that the combo does not offer falls to the blank entry 0 and is saved as 0, so the
    // round trip can lose it. With copia set only 2012 is offered: 2012 gives index 1 and returns
    // as 2012, while 2011 gives 0 and returns as 0. A year stored as text works like a number.
    const struct {
        QVariant anio;
        bool copia;
        int indice;
        int guardado;
    } casos[] = {
        {QVariant(), false, 0, 0},
        {2010, false, 1, 2010},
        {2011, false, 2, 2011},
        {2012, false, 3, 2012},
        {2009, false, 0, 0},
        {0, false, 0, 0},
        {QStringLiteral("2011"), false, 2, 2011},
        {2012, true, 1, 2012},
        {2011, true, 0, 0},
        {QVariant(), true, 0, 0},
    };
    for (const auto& c : casos) {
        const int i = IndiceAnio(c.anio, c.copia);
        EXPECT_EQ(i, c.indice) << c.anio.toString().toStdString() << c.copia;
        EXPECT_EQ(AnioDeIndice(i, c.copia), c.guardado) << c.anio.toString().toStdString() << c.copia;
    }
    EXPECT_EQ(EntradasAnio(false), (QStringList{" ", "2010", "2011", "2012"}));
    EXPECT_EQ(EntradasAnio(true), (QStringList{" ", "2012"}));
    // Indexes outside the list give 0: the full list ends at index 3, and -1 is what a Qt combo
    // reports when nothing is selected.
    EXPECT_EQ(AnioDeIndice(4, false), 0);
    EXPECT_EQ(AnioDeIndice(-1, true), 0);
}

TEST(ControlesCabeceraTipo, ProducerTypeLabel)
{
    EXPECT_EQ(TextoTipoProductor(QStringLiteral("P")), QStringLiteral("PEQUEÑO"));
    EXPECT_EQ(TextoTipoProductor(QStringLiteral("G")), QStringLiteral("GRANDE"));
    EXPECT_EQ(TextoTipoProductor(QStringLiteral("O")), QStringLiteral("OTROS"));
    // The code is case sensitive, and an unknown or null one gives an empty label.
    EXPECT_EQ(TextoTipoProductor(QStringLiteral("p")), QString());
    EXPECT_EQ(TextoTipoProductor(QVariant()), QString());
}

// The cleared header offers only the admission default; pending deletions survive until the save.
TEST(ControlesCabeceraLimpia, ClearsEverythingButAdmissionAndPendingDeletions)
{
    for (const bool admitido : {false, true}) {
        CabeceraSolicitud c;
        c.cifNif = QStringLiteral("11111111H");
        c.solicitud = 3;
        // Every mark starts on, so one that the clearing misses is caught below.
        for (const ControlMarca& m : ControlesMarcas()) c.marcas.insert(QString::fromLatin1(m.columna), true);
        c.anios.insert(QStringLiteral("FDECCAMFOT"), 2012);
        c.otroOrganismo = c.observaciones = c.motivo = QStringLiteral("x");
        c.solicitudIndividual = c.ayudasDirectas = c.ayudasMedidas = true;
        c.marcasCambiadas = c.otrosCambiados = true;
        c.pendientes = PendCascara | PendAgro;

        LimpiaDatosSolicitud(c, admitido);

        EXPECT_TRUE(c.nueva);
        for (const ControlMarca& m : ControlesMarcas())
            EXPECT_EQ(c.marca(m.columna), admitido && QLatin1String(m.columna) == QLatin1String("FDECADMRPU"))
                << m.control;
        // value() gives 0 for a missing key too, so the year may be either removed or set to 0.
        EXPECT_EQ(c.anios.value(QStringLiteral("FDECCAMFOT")), 0);
        EXPECT_TRUE(c.otroOrganismo.isEmpty() && c.observaciones.isEmpty() && c.motivo.isEmpty());
        EXPECT_FALSE(c.solicitudIndividual || c.ayudasDirectas || c.ayudasMedidas);
        EXPECT_FALSE(c.marcasCambiadas || c.otrosCambiados);
        // The pending deletions and the key (NIF and application number) are the parts of the
        // header that clearing must leave alone.
        EXPECT_EQ(c.pendientes, PendCascara | PendAgro);
        EXPECT_EQ(c.cifNif, QStringLiteral("11111111H"));
        EXPECT_EQ(c.solicitud, 3);
    }
}

// A saved application with these marks set and every other mark of the window off.
void PreparaCargada(AdoFixture& f, const QStringList& puestas)
{
    CabeceraSolicitud c;
    c.cifNif = QStringLiteral("22222222J");
    c.solicitud = 4;
    c.nueva = true;
    c.marcas.insert(QStringLiteral("FDECNINGUN"), true);
    // The save creates the header rows that the UPDATE statements below need. Unlike
    // CargaDatosSolicitudes, it returns true on success. A failed ASSERT_TRUE leaves only this
    // function, not the calling test.
    ASSERT_TRUE(GuardarSolicitud(f.datos, f.prompter, c, QDate(2013, 4, 5)));
    // Builds one assignment per mark, such as FDECALGODO=1,FDECOTROS=0, so no mark keeps the value
    // written by the save.
    QStringList asignaciones;
    for (const ControlMarca& m : ControlesMarcas())
        asignaciones << QStringLiteral("%1=%2")
                            .arg(QLatin1String(m.columna))
                            .arg(puestas.contains(QLatin1String(m.columna)) ? 1 : 0);
    // These updates have no WHERE clause and change every row of their tables, so they suit a
    // database holding just the application saved above.
    f.t.exec(QStringLiteral("UPDATE D00DEC SET ") + asignaciones.join(QLatin1Char(',')) +
             QStringLiteral(", FDECCAMREP=2011, FDECCAMFOT=NULL, FDECDESOTR='org'"));
    f.t.exec(QStringLiteral("UPDATE D00DE1 SET FDE1MODIFI=1, FDE1COMREM=1"));
    f.t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2SOLIND=1, FDE2OBSMOD='motivo', FDE2AYUDIR=0, FDE2AYUMED=1"));
    f.t.exec(QStringLiteral("UPDATE D00DE3 SET FDE3OBSERV='obs'"));
}

// Each column of the four header rows lands in its place of the header; stale values and change flags go.
TEST_F(ControlesCabecera, LoadMapsTheFourHeaderRowsToTheHeader)
{
    const QStringList puestas{QStringLiteral("FDECALGODO"), QStringLiteral("FDECSOLS16"), QStringLiteral("FDECOTROS"),
                              QStringLiteral("FDECANTREP"), QStringLiteral("FDECSOLAMB")};
    PreparaCargada(*this, puestas);
    // The header starts with leftovers that differ from the stored rows, so a field the load
    // forgets to write shows up below.
    CabeceraSolicitud c;
    c.nueva = true;
    c.marcas.insert(QStringLiteral("FDECPUNICO"), true);
    c.anios.insert(QStringLiteral("FDECCAMFOT"), 2012);
    c.marcasCambiadas = c.otrosCambiados = c.ayudasDirectas = true;
    c.pendientes = PendAgro;

    ASSERT_FALSE(CargaDatosSolicitudes(datos, QStringLiteral("22222222J"), 4, true, c));

    EXPECT_FALSE(c.nueva);
    EXPECT_EQ(c.cifNif, QStringLiteral("22222222J"));
    EXPECT_EQ(c.solicitud, 4);
    // FDECADMRPU is expected off here although the load is called with true: the stored marks win
    // over the admission default, which applies only to an application opened as new.
    for (const ControlMarca& m : ControlesMarcas())
        EXPECT_EQ(c.marca(m.columna), puestas.contains(QLatin1String(m.columna))) << m.control;
    EXPECT_EQ(c.anios.value(QStringLiteral("FDECCAMREP")), 2011);
    // The stored year is NULL, which must replace the leftover 2012 with 0.
    EXPECT_EQ(c.anios.value(QStringLiteral("FDECCAMFOT")), 0);
    EXPECT_EQ(c.otroOrganismo, QStringLiteral("org"));
    EXPECT_TRUE(c.modificacion && c.complementariaRemolacha && c.solicitudIndividual && c.ayudasMedidas);
    EXPECT_FALSE(c.ayudasDirectas);
    EXPECT_EQ(c.motivo, QStringLiteral("motivo"));
    EXPECT_EQ(c.observaciones, QStringLiteral("obs"));
    EXPECT_FALSE(c.marcasCambiadas || c.otrosCambiados);
    EXPECT_EQ(c.pendientes, PendAgro);
}

// An application short of one of its header rows opens as a new one, cleared with the admission default.
TEST_F(ControlesCabecera, LoadWithoutTheSecondRowOpensAsNew)
{
    PreparaCargada(*this, {QStringLiteral("FDECALGODO")});
    t.exec(QStringLiteral("DELETE FROM D00DE2"));
    CabeceraSolicitud c;
    c.modificacion = true;
    c.observaciones = QStringLiteral("vieja");
    c.marcasCambiadas = true;

    // A missing header row is not reported as an error; the caller learns of it from nueva.
    ASSERT_FALSE(CargaDatosSolicitudes(datos, QStringLiteral("22222222J"), 4, true, c));

    EXPECT_TRUE(c.nueva);
    EXPECT_FALSE(c.modificacion);
    EXPECT_EQ(c.solicitud, 4);
    // FDECALGODO is still 1 in D00DEC but must read as off: the rows that remain are not mixed
    // into the new header.
    for (const ControlMarca& m : ControlesMarcas())
        EXPECT_EQ(c.marca(m.columna), QLatin1String(m.columna) == QLatin1String("FDECADMRPU")) << m.control;
    EXPECT_TRUE(c.observaciones.isEmpty());
    EXPECT_FALSE(c.marcasCambiadas);
}

}  // namespace
