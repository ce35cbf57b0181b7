/*
 * Drives the validation runs through the entry point registry and checks what comes back to a
 * caller. A test prepares the fixture's database, builds an EntryCall on the same connection and
 * prompter, and calls the entry by its name. The outcome is then read from the boolean answer,
 * from the property map of the call or from the tables the run wrote.
 */
#include <gtest/gtest.h>

#include "shell/session/entry_points.h"
#include "validacion_fixture.h"
#include "validation/entradas_validacion.h"

namespace {

// The validation runs as other subsystems reach them: by name through the registry.
class EntradasValidacion : public ::testing::Test, public ValidacionFixture {
protected:
    void SetUp() override { ::Validacion::RegistraEntradas(); }

    EntryCall llamada(const QString& tipo = {})
    {
        EntryCall c(datos, prompter);
        c.progreso = &progreso;
        c.propiedades = {{QStringLiteral("CifNif"), kCif}, {QStringLiteral("Solicitud"), kSol}};
        // A default QString is null, so without an argument the key is left out altogether; an
        // empty but non-null text would still be inserted.
        if (!tipo.isNull()) c.propiedades.insert(QStringLiteral("TipoProducto"), tipo);
        return c;
    }
};

TEST_F(EntradasValidacion, TheAreaRunStoresTheProductTypeItIsGiven)
{
    ASSERT_TRUE(EntryPoints::available(::Validacion::kResumenSup));
    parcela(1, 1, QStringLiteral("027"), QStringLiteral("A"));
    parcelaSet(1, 1, QStringLiteral("FPAGCODVAR = '904', FPAGPASCOM = 1"));
    lineaSimple(1, 1, 1);
    EntryCall c = llamada(QStringLiteral("M"));
    ASSERT_TRUE(EntryPoints::call(::Validacion::kResumenSup, c));
    // The two tables are read without a join condition, so the single row expected also requires
    // that each of them holds exactly one row.
    EXPECT_EQ(textos(QStringLiteral("SELECT FDECPASCOM, FDE3TIPPRD FROM D00DEC, D00DE3")),
              QStringList{QStringLiteral("1|M")});
    EXPECT_EQ(c.propiedades.value(QStringLiteral("TipoProducto")).toString(), QStringLiteral("M"));
}

TEST_F(EntradasValidacion, TheAreaRunGivesBackTheStoredTypeOfAnApplicationNotOpen)
{
    t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC = 1"));
    t.exec(QStringLiteral("UPDATE D00DE3 SET FDE3TIPPRD = 'O'"));
    // The text passed in differs from the stored O, so the value given back can only come from the
    // database.
    EntryCall c = llamada(QStringLiteral("entrada"));
    EXPECT_TRUE(EntryPoints::call(::Validacion::kResumenSup, c));
    EXPECT_EQ(c.propiedades.value(QStringLiteral("TipoProducto")).toString(), QStringLiteral("O"));
}

TEST_F(EntradasValidacion, ARunThatCannotCompleteAnswersFalse)
{
    t.exec(QStringLiteral("DROP TABLE D00IMP"));
    for (const QString& entrada : {::Validacion::kResumenSup, ::Validacion::kResumenComun}) {
        SCOPED_TRACE(entrada.toStdString());
        EntryCall c = llamada();
        // Without a progress of the caller's the run goes on unwatched.
        c.progreso = nullptr;
        // The area run goes first with only D00IMP gone; this second drop comes just before the
        // common run.
        if (entrada == ::Validacion::kResumenComun) t.exec(QStringLiteral("DROP TABLE IF EXISTS D00BSO"));
        EXPECT_FALSE(EntryPoints::call(entrada, c));
    }
}

TEST_F(EntradasValidacion, TheCommonRunWritesItsFindings)
{
    ASSERT_TRUE(EntryPoints::available(::Validacion::kResumenComun));
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECPUNICO = 1"));
    EntryCall c = llamada();
    ASSERT_TRUE(EntryPoints::call(::Validacion::kResumenComun, c));
    EXPECT_EQ(textos(QStringLiteral("SELECT FERRCODERR || '/' || FERRSUBCOD FROM D00ERR WHERE FERRTIPERR = 'C'")),
              QStringList{QStringLiteral("17/0")});
}

}  // namespace
