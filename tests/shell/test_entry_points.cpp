/*
 * Checks a registry that maps entry names to functions run on a shared call object. One test
 * registers a name without a function, then with one, and follows properties into the function and
 * back; the other calls an unregistered name and reads the message shown.
 */
#include <gtest/gtest.h>

#include "ado_fixture.h"
#include "shell/session/entry_points.h"

namespace {

class EntryPointsTest : public ::testing::Test, public AdoFixture {};

TEST_F(EntryPointsTest, ABuiltEntryRunsWithTheCallersPropertiesAndGivesItsAnswerBack)
{
    // With no function given, the name is known but not available.
    EntryPoints::add(QStringLiteral("frmPrueba"), QStringLiteral("Prueba"));
    EXPECT_TRUE(EntryPoints::contains(QStringLiteral("frmPrueba")));
    EXPECT_FALSE(EntryPoints::available(QStringLiteral("frmPrueba")));

    // The subsystem that builds it replaces its entry.
    QString visto;
    EntryPoints::add(QStringLiteral("frmPrueba"), QStringLiteral("Prueba"), [&](EntryCall& c) {
        visto = c.propiedades.value(QStringLiteral("LetCifNif")).toString();
        c.propiedades.insert(QStringLiteral("TipoProducto"), QStringLiteral("O"));
        // The answer is true only while sigpac is null, so the call below also checks that a
        // two-argument EntryCall leaves it unset.
        return c.sigpac == nullptr;
    });
    EXPECT_TRUE(EntryPoints::available(QStringLiteral("frmPrueba")));
    EntryCall llamada(datos, prompter);
    llamada.propiedades.insert(QStringLiteral("LetCifNif"), QStringLiteral("11111111H"));
    EXPECT_TRUE(EntryPoints::call(QStringLiteral("frmPrueba"), llamada));
    EXPECT_EQ(visto, QStringLiteral("11111111H"));
    EXPECT_EQ(llamada.propiedades.value(QStringLiteral("TipoProducto")), QStringLiteral("O"));
    EXPECT_TRUE(prompter.log.isEmpty());
}

TEST_F(EntryPointsTest, ANameNobodyRegisteredIsNotAvailableUnderItsOwnName)
{
    EntryCall llamada(datos, prompter);
    EXPECT_FALSE(EntryPoints::call(QStringLiteral("frmNoRegistrada"), llamada));
    // With no title registered, the message quotes the name itself.
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral(
                                    "La opción «frmNoRegistrada» no está disponible en esta versión del programa.")});
}

}  // namespace
