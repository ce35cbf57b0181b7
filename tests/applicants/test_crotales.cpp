/*
 * Checks how the tag toolbar's captions turn into a sex and a type, and how a tag is saved, shown
 * as a grid row and deleted. The first test only calls mapping functions; the second works on the
 * database that RegistroTest sets up.
 */
#include "applicants/crotales.h"
#include "registro_fixture.h"

using namespace Solicitantes;

namespace {
const QString kCif = QStringLiteral("12345678Z");

Crotal crotal(const QString& id, SexoCrotal sexo, const QString& tipo = {}) { return Crotal{id, sexo, tipo}; }
}  // namespace

class CrotalesTab : public RegistroTest {};

TEST_F(CrotalesTab, ToolbarDefaultsAndTypeList)
{
    EXPECT_EQ(SexoNuevoCrotal("Vaca"), kVaca);
    EXPECT_EQ(SexoNuevoCrotal("Bov. Macho"), kMacho);
    // The caption "Sexo", with no sex picked, counts as male.
    EXPECT_EQ(SexoNuevoCrotal("Sexo"), kMacho);
    const std::pair<const char*, int> tipos[] = {{"Elija Tipo", -1}, {"V. Nodriza", 1}, {"Novilla", 2},
                                                 {"Tipo 1", 1},      {"Tipo 2", 2},     {"Ternero", 3}};
    for (const auto& [texto, indice] : tipos) EXPECT_EQ(IndiceTipoNuevoCrotal(texto), indice) << texto;
    EXPECT_TRUE(TiposHerramientaHabilitados("Vaca"));
    EXPECT_FALSE(TiposHerramientaHabilitados("Bov. Macho"));
    // The stored names are in capitals; the list's item is found all the same.
    EXPECT_EQ(TipoVacaDe("V=VACA NODRIZA"), "V=Vaca nodriza");
    EXPECT_EQ(TipoVacaDe("X=OTRO"), "");
}

TEST_F(CrotalesTab, GridRowAndDelete)
{
    Crotal c = crotal("ES071202001234", kVaca, "V=Vaca nodriza");
    ASSERT_TRUE(GuardarCrotal(datos, p, kCif, c).guardado);
    Error e;
    const QVariantList fila = FilaCrotal(datos, 1, crotal("ES071202001234", kVaca, "V=Vaca nodriza"), e);
    ASSERT_FALSE(e);
    // The type is shown in two parts: "V=Vaca nodriza" gives VACA NODRIZA in the fourth column and
    // V in the sixth.
    EXPECT_EQ(fila, (QVariantList{qint64(1), "ES071202001234", "VACA", "VACA NODRIZA", QVariant(), "V"}));
    t.exec("INSERT INTO D00TRC (Id, FTRCCIFNIF, FTRCNUMIDE) VALUES (1, ?, 'ES071202001234')", {kCif});
    EXPECT_FALSE(BorrarCrotal(datos, kCif, "ES071202001234"));
    // Counts cannot be negative, so a sum of 0 means the delete emptied both tables.
    EXPECT_EQ(cuenta("SELECT count(*) FROM D00CRO") + cuenta("SELECT count(*) FROM D00TRC"), 0);
}
