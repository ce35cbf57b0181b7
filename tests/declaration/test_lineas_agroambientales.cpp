/*
 * Exercises the string that packs a parcel's agri-environment codes into two-character slots, and
 * the check boxes behind it. Carga fills string and boxes, clicks change the boxes, and a rebuild
 * turns the boxes back into a string; between those moments the two may differ, which several
 * tests rely on. The plain tests need no database. The fixture tests pass datos to rules read from
 * tables, edit M00CPM to steer the outcome, and read the messages from prompter.
 */
#include <gtest/gtest.h>

#include "declaration/lineas_agroambientales.h"
#include "shell/ado_fixture.h"

using namespace Declaracion;

namespace {

// gtest builds a new object for each TEST_F, so l never carries boxes from one test into another.
struct Agroambientales : ::testing::Test, AdoFixture {
    LineasAgroambientales l;
};

TEST(CadenaAgroambiental, SlotsAreBlankFilledBeforeTheZone)
{
    // Sub-measures come first, then 21 when medidaF is set, and each unused slot before a zone
    // becomes two blanks. With no codes, ZD gets four blanks in front; with S3 alone, ZM gets two
    // after S3; S3 plus 21 fills both slots, so ZM follows directly.
    const struct {
        QStringList submedidas;
        bool medidaF;
        // An empty zone also drops the filling: SA alone stays "SA", without trailing blanks.
        const char* zona;
        const char* esperado;
    } casos[] = {
        {{}, false, "ZD", "    ZD"},
        {{QStringLiteral("S3")}, false, "ZM", "S3  ZM"},
        {{QStringLiteral("S3"), QStringLiteral("12")}, false, "ZD", "S312ZD"},
        {{QStringLiteral("S3"), QStringLiteral("12")}, true, "ZD", "S31221"},  // three codes: no zone
        {{QStringLiteral("S3")}, true, "ZM", "S321ZM"},
        {{}, true, "", "21"},
        {{QStringLiteral("SA")}, false, "", "SA"},
        {{}, false, "", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ConstruyeLineasAgroambientales(c.submedidas, c.medidaF, QString::fromLatin1(c.zona)),
                  QString::fromLatin1(c.esperado));
}

TEST(CadenaAgroambiental, CallerStringHasTheZoneAloneWithoutAFirstCode)
{
    // Unlike ConstruyeLineasAgroambientales, which gives four blanks and ZD here, this string
    // starts with the zone itself when the first code is empty.
    EXPECT_EQ(CadenaLineasParcela(QString(), QString(), QStringLiteral("ZD")), QStringLiteral("ZD"));
    // Once a first code exists, the empty second slot is held by two blanks again.
    EXPECT_EQ(CadenaLineasParcela(QStringLiteral("S3"), QString(), QStringLiteral("ZM")), QStringLiteral("S3  ZM"));
    EXPECT_EQ(CadenaLineasParcela(QStringLiteral("S3"), QStringLiteral("12"), QString()), QStringLiteral("S312"));
}

TEST(CadenaAgroambiental, LoadingChecksTheBoxesOfEachSlot)
{
    LineasAgroambientales l;
    // The outer blanks are dropped but the two inner ones stay, because they mark the empty second
    // slot. The 21 comes in through the second argument and does not enter Lineas() on loading.
    l.Carga(QStringLiteral("  S3  ZM  "), QStringLiteral("21"));
    EXPECT_EQ(l.Lineas(), QStringLiteral("S3  ZM"));
    // Comparing every known code, not just the expected three, also catches a box that was checked
    // by mistake.
    for (const CodigoAgroambiental& c : CodigosAgroambientales())
        EXPECT_EQ(l.marcada(c.codigo),
                  c.codigo == QLatin1String("S3") || c.codigo == kZonaMontana || c.codigo == kMedidaF)
            << c.codigo.toStdString();
    EXPECT_EQ(l.Ayuda2078(), kMedidaF);
    // The unknown XX in the second slot does not stop SA from being checked. Loading again also
    // replaces the earlier state, so the 21 of the first load is gone.
    l.Carga(QStringLiteral("SAXX"), QString());
    EXPECT_TRUE(l.marcada(QStringLiteral("SA")));
    EXPECT_TRUE(l.Ayuda2078().isEmpty());
}

// The zone boxes exclude each other and do not rebuild the string; a sub-measure click does.
TEST_F(Agroambientales, ZonesExcludeEachOtherAndSubMeasuresRebuild)
{
    l.Carga(QString(), QString());
    l.MarcaZona(kZonaMontana, true);
    // Checking the second zone must clear the first without an explicit uncheck.
    l.MarcaZona(kZonaDistinta, true);
    EXPECT_FALSE(l.marcada(kZonaMontana));
    EXPECT_EQ(l.Lineas(), QString());
    // Only now does the zone reach the string, behind four blanks since no sub-measure is checked.
    l.Reconstruye();
    EXPECT_EQ(l.Lineas(), QStringLiteral("    ZD"));
    EXPECT_TRUE(l.MarcaSubmedida(datos, QStringLiteral("S3"), true, prompter));
    EXPECT_EQ(l.Lineas(), QStringLiteral("S3  ZD"));
    EXPECT_TRUE(l.MarcaSubmedida(datos, QStringLiteral("12"), true, prompter));
    EXPECT_EQ(l.Lineas(), QStringLiteral("S312ZD"));
    // The string still ends in ZD after this click; the next sub-measure click brings ZM in.
    l.MarcaZona(kZonaMontana, true);
    // Unchecking rebuilds too: 12 leaves its slot to two blanks and the pending ZM replaces ZD, so
    // S312ZD becomes "S3  ZM".
    EXPECT_TRUE(l.MarcaSubmedida(datos, QStringLiteral("12"), false, prompter));
    EXPECT_EQ(l.Lineas(), QStringLiteral("S3  ZM"));
    EXPECT_TRUE(prompter.log.isEmpty());
}

// With S3 and 12 checked, 16 is refused: by the table when it forbids a pair, else as a third sub-measure.
TEST_F(Agroambientales, ThirdSubMeasureIsRefused)
{
    l.Carga(QStringLiteral("S312ZD"), QString());
    // A refused click must leave both the box and the string as they were, whichever rule refuses
    // it.
    EXPECT_FALSE(l.MarcaSubmedida(datos, QStringLiteral("16"), true, prompter));
    EXPECT_FALSE(l.marcada(QStringLiteral("16")));
    EXPECT_EQ(l.Lineas(), QStringLiteral("S312ZD"));
    ASSERT_EQ(prompter.texts(), QStringList{QStringLiteral(
                                    "La medida Submedida 16 (Solicitud de pago) es incompatible con la Submedida 3 "
                                    "(Solicitud de pago)")});

    // Adding 16 to the list of S3 removes the table's objection, so the same click now reaches the
    // limit of two sub-measures.
    t.exec(QStringLiteral("UPDATE M00CPM SET FCPMCOMPAT=FCPMCOMPAT || '-16' WHERE FCPMMEDIDA='S3'"));
    // Without this the message of the first refusal would be counted with the second.
    prompter.log.clear();
    EXPECT_FALSE(l.MarcaSubmedida(datos, QStringLiteral("16"), true, prompter));
    EXPECT_FALSE(l.marcada(QStringLiteral("16")));
    EXPECT_EQ(l.Lineas(), QStringLiteral("S312ZD"));
    ASSERT_EQ(prompter.log.size(), 1);
    EXPECT_EQ(prompter.log[0].text, kMaximoDosLineas);
    EXPECT_EQ(prompter.log[0].icon, Icon::Information);
}

// The alfalfa box names itself "13" to the table while the string carries "SA".
TEST_F(Agroambientales, AlfalfaIsCheckedUnderItsTableCode)
{
    // The row of 12 lists 13 and not SA, so the click passes only if the lookup uses 13.
    t.exec(QStringLiteral("UPDATE M00CPM SET FCPMCOMPAT='S3-13' WHERE FCPMMEDIDA='12'"));
    l.Carga(QStringLiteral("12"), QString());
    EXPECT_TRUE(l.MarcaSubmedida(datos, QStringLiteral("SA"), true, prompter));
    EXPECT_EQ(l.Lineas(), QStringLiteral("12SA"));
    // The reverse case: SA is listed but 13 is not, so the click is refused and the message speaks
    // of 13.
    t.exec(QStringLiteral("UPDATE M00CPM SET FCPMCOMPAT='S3-SA' WHERE FCPMMEDIDA='12'"));
    // Reloading clears the SA box left checked by the accepted click.
    l.Carga(QStringLiteral("12"), QString());
    EXPECT_FALSE(l.MarcaSubmedida(datos, QStringLiteral("SA"), true, prompter));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("La medida Medida 13 es incompatible con la Submedida 12 "
                                                           "(Solicitud de pago)")});
}

TEST_F(Agroambientales, CompatibilityFollowsTheFirstCodesRow)
{
    // The row of the first code decides: S3 lists 12 and 21, so 12 is accepted and S4 is not.
    t.exec(QStringLiteral("UPDATE M00CPM SET FCPMCOMPAT='12-21' WHERE FCPMMEDIDA='S3'"));
    EXPECT_TRUE(MedidasCompatibles(datos, QStringLiteral("S3"), QStringLiteral("12"), false, prompter));
    // The fourth argument silences the message for an unlisted pair; the answer stays false.
    EXPECT_FALSE(MedidasCompatibles(datos, QStringLiteral("S3"), QStringLiteral("S4"), true, prompter));
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_FALSE(MedidasCompatibles(datos, QStringLiteral("S3"), QStringLiteral("S4"), false, prompter));
    // A code the table lacks is incompatible, and says so even when silent.
    EXPECT_FALSE(MedidasCompatibles(datos, QStringLiteral("X1"), QStringLiteral("S3"), true, prompter));
    // Two messages from three refusals: the silent S3 and S4 call adds none, the loud one and the
    // unknown X1 add one each.
    EXPECT_EQ(
        prompter.texts(),
        (QStringList{QStringLiteral("La medida Submedida 4 (Solicitud de pago) es incompatible con la Submedida 3 "
                                    "(Solicitud de pago)"),
                     QStringLiteral("La medida X1 no se encuentra en la tabla de compatibilidades.")}));
    EXPECT_EQ(prompter.log[0].icon, Icon::Warning);
    EXPECT_EQ(DescripcionMedida(QStringLiteral("SA")),
              QStringLiteral("Submedida de Producción Integrada de Alfalfa (Solicitud de pago)"));
    // A zone code has no description and yields an empty string.
    EXPECT_EQ(DescripcionMedida(QStringLiteral("ZM")), QString());
}

TEST_F(Agroambientales, CropColumnsAdmitTheCodes)
{
    const struct {
        // The crop is checked before the variety, and both before the codes: the last two rows are
        // refused although they carry no code at all.
        const char* producto;
        const char* variedad;
        const char* codigos;
        const char* mensaje;  // empty: admitted
    } casos[] = {
        {"001", "...", "S312ZD", ""},
        {"001", "...", "", ""},
        {"001", "...", "S4", "Medida agroambiental incompatible con producto"},
        {"001", "...", "S321", ""},
        {"101", "...", "S7ZM", ""},
        {"036", "...", "12", "Medida agroambiental incompatible con producto"},  // emptied column
        {"080", "083", "S5", ""},                                                // the variety's column
        {"080", "083", "S4", "Medida agroambiental incompatible con producto"},
        {"080", "", "", "Antes debe especificar la variedad"},
        {"", "", "", "Antes debe especificar el cultivo"},
    };
    for (const auto& c : casos) {
        // Each row is judged on its own messages, so those of the row before must go.
        prompter.log.clear();
        const bool admitido =
            MedidasCompatiblesCultivo(datos, QString::fromLatin1(c.producto), QString::fromLatin1(c.variedad),
                                      QString::fromLatin1(c.codigos), prompter);
        const QString mensaje = QString::fromUtf8(c.mensaje);
        EXPECT_EQ(admitido, mensaje.isEmpty()) << c.producto << " " << c.codigos;
        // The answer and the messages go together: an admitted row stays silent, a refused one
        // says exactly one thing.
        EXPECT_EQ(prompter.texts(), mensaje.isEmpty() ? QStringList() : QStringList{mensaje}) << c.producto;
    }
}

// Leaving checks the rebuilt string against the crop; an empty string leaves even when the check complains.
TEST_F(Agroambientales, LeavingChecksTheCrop)
{
    l.Carga(QString(), QString());
    // True here does not mean the check passed: without a crop it still complains, but there is no
    // code to hold the user back.
    EXPECT_TRUE(l.PuedeSalir(datos, QString(), QString(), prompter));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Antes debe especificar el cultivo")});

    l.Carga(QStringLiteral("S4"), QString());
    EXPECT_FALSE(l.PuedeSalir(datos, QStringLiteral("001"), QStringLiteral("..."), prompter));
    // The loaded string lacks 21, which is only a checked box. PuedeSalir rebuilds first, so 21
    // takes the second slot and "S3  ZM" becomes S321ZM.
    l.Carga(QStringLiteral("S3  ZM"), QStringLiteral("21"));
    EXPECT_TRUE(l.PuedeSalir(datos, QStringLiteral("001"), QStringLiteral("..."), prompter));
    EXPECT_EQ(l.Lineas(), QStringLiteral("S321ZM"));
}

TEST_F(Agroambientales, HeaderFlagsEnableTheBoxes)
{
    // One header row with a flag per column. The three flags set to 1 open S3, SA and the ZD zone,
    // the 0 keeps S4 closed, and boxes whose column is absent stay closed too.
    const RowList cabecera({QStringLiteral("FDECSOLSM3"), QStringLiteral("FDECSOLS13"), QStringLiteral("FDECSOLIC2"),
                            QStringLiteral("FDECSOLSM4")},
                           {{1, 1, 1, 0}});
    l.Habilita(cabecera);
    QStringList abiertas;
    for (const CodigoAgroambiental& c : CodigosAgroambientales())
        if (l.habilitada(c.codigo)) abiertas << c.codigo;
    EXPECT_EQ(abiertas, (QStringList{QStringLiteral("S3"), QStringLiteral("SA"), kZonaDistinta}));
    // A header without rows closes even the boxes opened just before.
    l.Habilita(RowList());
    for (const CodigoAgroambiental& c : CodigosAgroambientales()) EXPECT_FALSE(l.habilitada(c.codigo));
}

}  // namespace
