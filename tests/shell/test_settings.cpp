/*
 * Checks that the settings layer and the report page format turn stored text into the expected
 * values, and fall back to defaults when a key is absent. The tests share the application's
 * QSettings store, which the fixture empties around each one. A test writes raw text or calls a
 * setter, then reads back through Settings, or runs Funciones::InitInformes() and inspects
 * Funciones::formatoPagina(). InitInformes() has to come after the writes, because it is the step
 * that loads them into the format.
 */
#include <QSettings>

#include <gtest/gtest.h>

#include "shell/report/page_format.h"
#include "shell/text/settings.h"
#include "shell/text/system_errors.h"

namespace {
// Clearing both before and after keeps values left by an earlier run out of a test and its own
// values out of the next. clear() erases everything stored under the current application identity,
// so run these tests only under one whose settings may be lost.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { QSettings().clear(); }
    void TearDown() override { QSettings().clear(); }
    // Bypasses the Settings setters, so a test can store text they might not produce, such as a
    // malformed number. The key has the form "Section/Key".
    static void put(const char* key, const QString& value) { QSettings().setValue(QLatin1String(key), value); }
};
}  // namespace

TEST_F(SettingsTest, DefaultsWhenAbsent)
{
    EXPECT_EQ(Settings::databasePath(), QString());
    EXPECT_EQ(Settings::uid(), QString());
    EXPECT_TRUE(Settings::estadisticas());
    EXPECT_FALSE(Settings::copiaSeguridad());
    EXPECT_FALSE(Settings::compactar());
    EXPECT_EQ(Settings::pathErrores(), QString());
    EXPECT_EQ(Settings::codigoComunidad(), QStringLiteral("01"));
    EXPECT_EQ(Settings::provinciasRegion(),
              (QStringList{QStringLiteral("03"), QStringLiteral("09"), QStringLiteral("16"), QStringLiteral("27"),
                           QStringLiteral("30"), QStringLiteral("37"), QStringLiteral("44"), QStringLiteral("50")}));
    // Membership follows the default list above: 44 is in it, 28 is not.
    EXPECT_TRUE(Settings::esProvinciaRegion(QStringLiteral("44")));
    EXPECT_FALSE(Settings::esProvinciaRegion(QStringLiteral("28")));
    EXPECT_EQ(Settings::codPrvTotales(), QStringLiteral("99"));
    EXPECT_EQ(Settings::codMunTotales(), QStringLiteral("999"));
    EXPECT_EQ(Settings::claveCifrado(), QStringLiteral("tecamo"));
    EXPECT_EQ(Settings::destinatarioImpresos(), QString());
    EXPECT_EQ(Settings::consejeriaCuaderno(), QString());
    EXPECT_EQ(Settings::direccionCuaderno(), QString());
    EXPECT_EQ(Settings::registroCertificados(), QStringLiteral("Registro Oficial del Velmar de Meridania"));
}

TEST_F(SettingsTest, FormTextsAreTheOfficesOwn)
{
    put("Impresos/Destinatario", QStringLiteral("A LA DIRECCIÓN DE AYUDAS"));
    put("Impresos/ConsejeriaCuaderno", QStringLiteral("CONSEJERÍA"));
    put("Impresos/DireccionCuaderno", QStringLiteral("DIRECCIÓN"));
    put("Impresos/RegistroCertificados", QStringLiteral("Registro de la oficina"));
    EXPECT_EQ(Settings::destinatarioImpresos(), QStringLiteral("A LA DIRECCIÓN DE AYUDAS"));
    EXPECT_EQ(Settings::consejeriaCuaderno(), QStringLiteral("CONSEJERÍA"));
    EXPECT_EQ(Settings::direccionCuaderno(), QStringLiteral("DIRECCIÓN"));
    EXPECT_EQ(Settings::registroCertificados(), QStringLiteral("Registro de la oficina"));
    // The certificates need a registry to name.
    put("Impresos/RegistroCertificados", QStringLiteral("  "));
    // Text made only of spaces counts as absent, so the default returns instead of a blank name.
    EXPECT_EQ(Settings::registroCertificados(), QStringLiteral("Registro Oficial del Velmar de Meridania"));
}

TEST_F(SettingsTest, WrittenValuesAreTextUnderTheirSectionAndKey)
{
    Settings::setDatabasePath(QStringLiteral("/datos/surcano"));
    Settings::setUid(QStringLiteral("ANA"));
    Settings::setEstadisticas(false);
    Settings::setCompactar(true);
    // Reads the store directly to pin the saved form: flags are the text "0" and "1", where a
    // stored bool would read back as "false" or "true".
    const QSettings raw;
    EXPECT_EQ(raw.value(QStringLiteral("General/Database_Path")).toString(), QStringLiteral("/datos/surcano"));
    EXPECT_EQ(raw.value(QStringLiteral("General/Estadisticas")).toString(), QStringLiteral("0"));
    EXPECT_EQ(raw.value(QStringLiteral("General/Compactar")).toString(), QStringLiteral("1"));
    EXPECT_EQ(Settings::uid(), QStringLiteral("ANA"));
    EXPECT_FALSE(Settings::estadisticas());
    EXPECT_TRUE(Settings::compactar());

    put("General/PathRemesaPAC", QStringLiteral("/remesas"));
    // A stored list replaces the default one, so 03 drops out, and the space after the comma must
    // not stop 46 from matching.
    put("General/ProvinciasRegion", QStringLiteral("12, 46"));
    EXPECT_EQ(Settings::pathRemesaPAC(), QStringLiteral("/remesas"));
    EXPECT_TRUE(Settings::esProvinciaRegion(QStringLiteral("46")));
    EXPECT_FALSE(Settings::esProvinciaRegion(QStringLiteral("03")));
}

TEST_F(SettingsTest, PageFormatDefaults)
{
    // The returned Error tests true on failure. ASSERT stops here because the checks below depend
    // on a successful load.
    ASSERT_FALSE(Funciones::InitInformes());
    const FormatoPagina& f = Funciones::formatoPagina();
    EXPECT_EQ(f.lMargenTop, 283);
    EXPECT_EQ(f.lMargenBottom, 850);
    EXPECT_EQ(f.lMargenLeft, 567);
    EXPECT_EQ(f.lMargenRight, 567);
    for (const QString& name : {f.sHeadFontName, f.sTitleFontName, f.sFieldFontName, f.sFootFontName})
        EXPECT_EQ(name, QStringLiteral("Tahoma"));
    EXPECT_EQ(f.iHeadFontSize, 8);
    EXPECT_EQ(f.iFieldFontSize, 8);
    EXPECT_EQ(f.iFootFontSize, 8);
    EXPECT_TRUE(f.bHeadFontBold);
    EXPECT_FALSE(f.bFieldFontBold);
    EXPECT_TRUE(f.bFootFontBold);
}

TEST_F(SettingsTest, MarginsRoundHalfToEvenCentimetres)
{
    // Centimetres are first rounded to a whole number, ties going to the even one, then converted:
    // 1.5 and 2.5 both become 2 and give 567, 3.5 becomes 4 and gives 1134, 0.4 becomes 0.
    const std::pair<double, int> cases[] = {{1, 283},   {3, 850},    {2, 567}, {1.5, 567},
                                            {2.5, 567}, {3.5, 1134}, {0.4, 0}, {2.6, 850}};
    for (const auto& [cm, twips] : cases) EXPECT_EQ(Funciones::MargenEnTwips(cm), twips) << cm;

    // Comma and point both work as the decimal separator.
    put("Formato_Pagina/MargenTop", QStringLiteral("1,5"));
    put("Formato_Pagina/MargenLeft", QStringLiteral("2.5"));
    // Only a capital "V" turns bold on. "S" and "v" give false even though head and foot default
    // to bold.
    put("Formato_Pagina/HeadFontBold", QStringLiteral("S"));
    put("Formato_Pagina/FootFontBold", QStringLiteral("v"));
    put("Formato_Pagina/FieldFontBold", QStringLiteral("V"));
    put("Formato_Pagina/FieldFontSize", QStringLiteral("10,5"));
    put("Formato_Pagina/HeadFontName", QStringLiteral("Arial"));
    ASSERT_FALSE(Funciones::InitInformes());
    const FormatoPagina& f = Funciones::formatoPagina();
    EXPECT_EQ(f.lMargenTop, 567);
    EXPECT_EQ(f.lMargenLeft, 567);
    EXPECT_FALSE(f.bHeadFontBold);
    EXPECT_FALSE(f.bFootFontBold);
    EXPECT_TRUE(f.bFieldFontBold);
    EXPECT_EQ(f.iFieldFontSize, 10);
    EXPECT_EQ(f.sHeadFontName, QStringLiteral("Arial"));
    EXPECT_EQ(f.sFootFontName, QStringLiteral("Tahoma"));
}

TEST_F(SettingsTest, ABadNumberKeepsItsDefaultAndIsReported)
{
    put("Formato_Pagina/HeadFontSize", QStringLiteral("grande"));
    put("Formato_Pagina/MargenBottom", QStringLiteral("1"));
    // The unreadable size yields an error naming its key, yet loading goes on: the size stays at 8
    // and the bottom margin becomes 283 instead of its default 850.
    const Error e = Funciones::InitInformes();
    EXPECT_EQ(e.number, ErrorNumber::TypeMismatch);
    EXPECT_TRUE(e.description.contains(QStringLiteral("HeadFontSize")));
    EXPECT_EQ(e.module, QStringLiteral("Funciones"));
    EXPECT_EQ(e.procedure, QStringLiteral("InitInformes"));
    EXPECT_EQ(Funciones::formatoPagina().iHeadFontSize, 8);
    EXPECT_EQ(Funciones::formatoPagina().lMargenBottom, 283);  // the rest is still read
}
