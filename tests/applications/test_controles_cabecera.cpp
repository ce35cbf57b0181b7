#include <gtest/gtest.h>

#include <QSet>

#include <algorithm>

#include "applications/controles_cabecera.h"
#include "shell/ado_fixture.h"

using namespace Solicitudes;

namespace {

struct ControlesCabecera : ::testing::Test, AdoFixture {};

// Every mark stands for a real D00DEC column, and no column has two controls.
TEST_F(ControlesCabecera, EveryMarkIsOneColumnOfTheDeclaration)
{
    QSet<QString> columnas;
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

TEST(ControlesCabeceraMapa, ControlsWithIrregularNames)
{
    const struct {
        const char* control;
        const char* columna;
        int pagina;
    } casos[] = {
        {"chkAUnico", "FDECADMRPU", 1},        {"chkSolIC1", "FDECSOLIC", 1},
        {"ChkFor3", "FDECFOR3", 1},            {"chk204", "FDECRES204", 2},
        {"chkSolMedAgro(6)", "FDECSOLSM7", 3}, {"chkSolMedAgro(12)", "FDECSOLP14", 3},
        {"chkSolMedAgro(13)", "FDECSOLS16", 3}, {"chkOrg(1)", "FDECSOHISC", 4},
        {"chkOrg(6)", "FDECOTROS", 4},
    };
    for (const auto& c : casos) {
        const auto& l = ControlesMarcas();
        const auto it = std::find_if(l.begin(), l.end(), [&](const ControlMarca& m) {
            return QLatin1String(m.control) == QLatin1String(c.control);
        });
        ASSERT_NE(it, l.end()) << c.control;
        EXPECT_STREQ(it->columna, c.columna) << c.control;
        EXPECT_EQ(it->pagina, c.pagina) << c.control;
    }
}

TEST(ControlesCabeceraAnios, StoredYearToComboAndBack)
{
    const struct {
        QVariant anio;
        bool copia;
        int indice;
        int guardado;
    } casos[] = {
        {QVariant(), false, 0, 0},     {2010, false, 1, 2010},  {2011, false, 2, 2011},
        {2012, false, 3, 2012},        {2009, false, 0, 0},     {0, false, 0, 0},
        {QStringLiteral("2011"), false, 2, 2011},               {2012, true, 1, 2012},
        {2011, true, 0, 0},            {QVariant(), true, 0, 0},
    };
    for (const auto& c : casos) {
        const int i = IndiceAnio(c.anio, c.copia);
        EXPECT_EQ(i, c.indice) << c.anio.toString().toStdString() << c.copia;
        EXPECT_EQ(AnioDeIndice(i, c.copia), c.guardado) << c.anio.toString().toStdString() << c.copia;
    }
    EXPECT_EQ(EntradasAnio(false), (QStringList{" ", "2010", "2011", "2012"}));
    EXPECT_EQ(EntradasAnio(true), (QStringList{" ", "2012"}));
    EXPECT_EQ(AnioDeIndice(4, false), 0);
    EXPECT_EQ(AnioDeIndice(-1, true), 0);
}

TEST(ControlesCabeceraTipo, ProducerTypeLabel)
{
    EXPECT_EQ(TextoTipoProductor(QStringLiteral("P")), QStringLiteral("PEQUEÑO"));
    EXPECT_EQ(TextoTipoProductor(QStringLiteral("G")), QStringLiteral("GRANDE"));
    EXPECT_EQ(TextoTipoProductor(QStringLiteral("O")), QStringLiteral("OTROS"));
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
        EXPECT_EQ(c.anios.value(QStringLiteral("FDECCAMFOT")), 0);
        EXPECT_TRUE(c.otroOrganismo.isEmpty() && c.observaciones.isEmpty() && c.motivo.isEmpty());
        EXPECT_FALSE(c.solicitudIndividual || c.ayudasDirectas || c.ayudasMedidas);
        EXPECT_FALSE(c.marcasCambiadas || c.otrosCambiados);
        EXPECT_EQ(c.pendientes, PendCascara | PendAgro);
        EXPECT_EQ(c.cifNif, QStringLiteral("11111111H"));
        EXPECT_EQ(c.solicitud, 3);
    }
}

}  // namespace
