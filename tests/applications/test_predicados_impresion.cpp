/*
 * Checks questions asked about one applicant's application: age, listed reduction codes,
 * integrated production, declared area against entitlements, zones, incidences, pruning and
 * subrogated parcels. The database tests start from the validation fixture, add the rows that
 * matter with small insert helpers, call the predicate and compare its answer. A failure reaches
 * the caller either through the prompter or through an Error argument, so tests look at that
 * channel as well as at the answer, because a plain false or empty result could otherwise hide a
 * failed query. The incidence tests also need a second database file, which has to be created
 * before rows go into it.
 */
#include <gtest/gtest.h>

#include "applications/predicados_impresion.h"
#include "shell/db/funciones_bdincidencias.h"
#include "shell/db/schema.h"
#include "shell/text/settings.h"
#include "shell/text/funciones_cifrado.h"
#include "validation/validacion_fixture.h"

using namespace Solicitudes;

namespace {

// The birth date is a QVariant so that one table can hold ISO text, day/month/year text, a QDate
// and a null. Today's date is passed in too, which keeps the results independent of the clock.
struct EdadCaso {
    const char* nombre;
    QVariant nacimiento;
    QDate hoy;
    int edad;
};

class EdadTabla : public ::testing::TestWithParam<EdadCaso> {};

TEST_P(EdadTabla, WholeYears) { EXPECT_EQ(Calcular_Edad(GetParam().nacimiento, GetParam().hoy), GetParam().edad); }

// Years count only once the birthday is reached: 2013 - 1995 is 18, but on 14 June it is still 17.
// Someone born on 29 February turns a year older on 1 March in a common year, hence 17 on 28
// February 2014 and 18 the day after. A null birth date gives 0. The lambda turns nombre into the
// test's name, so each must be unique and hold just letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Casos, EdadTabla,
    ::testing::Values(EdadCaso{"EighteenthBirthday", QStringLiteral("1995-06-15"), QDate(2013, 6, 15), 18},
                      EdadCaso{"DayBefore", QStringLiteral("1995-06-15"), QDate(2013, 6, 14), 17},
                      EdadCaso{"Null", QVariant(), QDate(2013, 6, 15), 0},
                      EdadCaso{"LeapBirthdayDayBeforeMarch", QStringLiteral("1996-02-29"), QDate(2014, 2, 28), 17},
                      EdadCaso{"LeapBirthdayFirstOfMarch", QStringLiteral("1996-02-29"), QDate(2014, 3, 1), 18},
                      EdadCaso{"LeapBirthdayInALeapYear", QStringLiteral("1996-02-29"), QDate(2016, 2, 29), 20},
                      EdadCaso{"SpanishForm", QStringLiteral("31/12/2000"), QDate(2013, 12, 30), 12},
                      EdadCaso{"DateValue", QDate(2000, 1, 1), QDate(2013, 1, 1), 13}),
    [](const ::testing::TestParamInfo<EdadCaso>& i) { return std::string(i.param.nombre); });

// The application of the validation fixture with the rows these questions read.
struct PredicadosBase : ValidacionFixture {
    void error(int codigo, const QString& tipo = QStringLiteral("S"))
    {
        // A braced list is evaluated from left to right, so the last id_ reads the value that
        // ++id_ has just produced: Id and FERRNUMERO are equal, and repeated codes still get rows
        // of their own.
        t.exec(QStringLiteral("INSERT INTO D00ERR (Id, FERRCIFNIF, FERRCODSOL, FERRCODERR, FERRTIPERR, FERRNUMERO, "
                              "FERRNUMORD) VALUES (?, ?, ?, ?, ?, ?, 0)"),
               {++id_, kCif, kSol, codigo, tipo, id_});
    }
    // The group's type is what ErrorProduccionIntegrada answers with, and its name settles which
    // group is looked at first.
    void grupo(int tipo, const QString& nombre)
    {
        t.exec(QStringLiteral("INSERT INTO D00DAP (Id, FDAPCIFNIF, FDAPCODSOL, FDAPTIPO, FDAPRAZSOC) VALUES (?, ?, ?, "
                              "?, ?)"),
               {++id_, kCif, kSol, tipo, nombre});
    }
    // A parcel of a crop with one of its varieties and its two agri-environment codes.
    void parcelaAmb(int numero, const QString& cultivo, const QString& variedad, const QVariant& amb1,
                    const QVariant& amb2)
    {
        // The parcel row has to exist before its columns are set; both calls address it by the
        // same form, 1, and number.
        parcela(1, numero, cultivo, QStringLiteral("A"));
        parcelaSet(1, numero, QStringLiteral("FPAGCODVAR = ?, FPAGAMB1 = ?, FPAGAMB2 = ?"), {variedad, amb1, amb2});
    }
    QString incidenciasPath() const { return QDir(t.folder()).filePath(QStringLiteral("Incidencias.mdb")); }
    // Needs the incidences file with its table already in place. The applicant's number is stored
    // enciphered with the settings key, so a row written in plain form would not match the one the
    // predicate looks for. A failing ASSERT here leaves this helper but not the test that called
    // it.
    void incidencia(const QString& prv, const QString& mun, int pol, int par, int rec, const QString& codigo)
    {
        SqliteDatabase db;
        ASSERT_FALSE(db.open(incidenciasPath()));
        ASSERT_FALSE(db.exec(QStringLiteral("INSERT INTO Incidencias VALUES (?, ?, ?, ?, ?, ?, ?)"),
                             {Funciones::CifraXor(Settings::claveCifrado(), kCif), prv, mun, pol, par, rec, codigo}));
    }
};

// The helpers sit in a base that is not itself a test class, so they can be combined with Test
// here and with TestWithParam in the tables below.
class Predicados : public ::testing::Test, public PredicadosBase {};

TEST_F(Predicados, ReductionCodesOnceEachInTheirOrder)
{
    // The repeated 204 must appear once, 101 must come before it although it was stored later, and
    // 999 must be left out.
    for (int c : {204, 101, 204, 999}) error(c);
    EXPECT_EQ(CalculaMensajeReduccionSuperficies(datos, prompter, kCif, kSol), QStringLiteral("101, 204"));
    // Without its print row the application has no listed error.
    t.exec(QStringLiteral("DELETE FROM D00IMP"));
    // A missing print row is an ordinary empty answer, not a failure, so the prompter must stay
    // silent.
    EXPECT_EQ(CalculaMensajeReduccionSuperficies(datos, prompter, kCif, kSol), QString());
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(Predicados, ReductionCodesReportTheirErrorAsTheWindowsAndGiveNothing)
{
    // The stored code would be listed if the query worked; with the table dropped the answer must
    // be empty and the failure must show up in the prompter.
    error(101);
    t.exec(QStringLiteral("DROP TABLE D00IMP"));
    EXPECT_EQ(CalculaMensajeReduccionSuperficies(datos, prompter, kCif, kSol), QString());
    // ASSERT rather than EXPECT, since at(0) on an empty list would abort the whole run.
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors.at(0).module, QStringLiteral("frmSolicitudes"));
    EXPECT_EQ(prompter.errors.at(0).procedure, QStringLiteral("CalculaMensajeReduccionSuperficies"));
}

TEST(ColeccionErrores, FindsTheCode)
{
    EXPECT_TRUE(ExisteEnColeccion({101, 204}, 204));
    EXPECT_FALSE(ExisteEnColeccion({101, 204}, 17));
    EXPECT_FALSE(ExisteEnColeccion({}, 17));
}

// esperado is 0 when nothing is wrong, otherwise the same number as tipo.
struct IntegradaCaso {
    const char* nombre;
    int tipo;
    const char* cultivo;
    const char* variedad;
    QVariant amb1, amb2;
    int esperado;
};

class IntegradaTabla : public ::testing::TestWithParam<IntegradaCaso>, public PredicadosBase {};

TEST_P(IntegradaTabla, GroupType)
{
    PredicadosBase& f = *this;
    const IntegradaCaso& c = GetParam();
    f.grupo(c.tipo, QStringLiteral("GRUPO"));
    f.parcelaAmb(1, QLatin1String(c.cultivo), QLatin1String(c.variedad), c.amb1, c.amb2);
    EXPECT_EQ(ErrorProduccionIntegrada(f.datos, f.prompter, f.kCif, f.kSol), c.esperado);
    EXPECT_TRUE(f.prompter.errors.isEmpty());
}

// A fitting code in either column is enough: rice passes with S5 in the first or in the second,
// while S3 gives 2. Cotton with both codes null counts as outside and gives 1. A crop that does
// not belong to the group, or a group type that is not known, gives 0 even with S3.
INSTANTIATE_TEST_SUITE_P(
    Casos, IntegradaTabla,
    ::testing::Values(IntegradaCaso{"RiceInItsMeasure", 2, "080", "083", QStringLiteral("S5"), QString(), 0},
                      IntegradaCaso{"RiceOutside", 2, "080", "083", QStringLiteral("S3"), QString(), 2},
                      IntegradaCaso{"RiceSecondCode", 2, "080", "083", QVariant(), QStringLiteral("S5"), 0},
                      IntegradaCaso{"BeetCodeInsideMeasureText", 5, "082", "000", QStringLiteral("16"), QVariant(), 0},
                      IntegradaCaso{"BeetOutside", 5, "082", "000", QStringLiteral("S3"), QVariant(), 5},
                      IntegradaCaso{"CottonOutside", 1, "081", "189", QVariant(), QVariant(), 1},
                      IntegradaCaso{"OtherCropNotLooked", 2, "001", "...", QStringLiteral("S3"), QVariant(), 0},
                      IntegradaCaso{"UnknownGroupType", 9, "080", "083", QStringLiteral("S3"), QVariant(), 0}),
    [](const ::testing::TestParamInfo<IntegradaCaso>& i) { return std::string(i.param.nombre); });

TEST_F(Predicados, TheFirstGroupByNameDecides)
{
    // Both groups have a parcel outside their measure, so each alone would give its own type. The
    // beet group is stored first; an answer of 2 shows that the name decides and not the order of
    // insertion.
    grupo(5, QStringLiteral("B REMOLACHA"));
    grupo(2, QStringLiteral("A ARROZ"));
    parcelaAmb(1, QStringLiteral("080"), QStringLiteral("083"), QStringLiteral("S3"), QVariant());
    parcelaAmb(2, QStringLiteral("082"), QStringLiteral("000"), QStringLiteral("S3"), QVariant());
    EXPECT_EQ(ErrorProduccionIntegrada(datos, prompter, kCif, kSol), 2);
}

// lineas holds the letters of the parcel's aid lines, and menos tells whether the declared area
// falls short of the entitlements.
struct DerechosCaso {
    const char* nombre;
    const char* lineas;
    double sembrada;
    QList<std::pair<int, double>> derechos;  // type, area
    bool menos;
};

class DerechosTabla : public ::testing::TestWithParam<DerechosCaso>, public PredicadosBase {};

TEST_P(DerechosTabla, DeclaredAgainstEntitlements)
{
    PredicadosBase& f = *this;
    const DerechosCaso& c = GetParam();
    // A sown area of 0 creates no parcel at all, so the sum has to cope with having no rows.
    if (c.sembrada > 0) {
        f.parcela(1, 1, QStringLiteral("001"), QLatin1String(c.lineas), c.sembrada);
        f.lineaSimple(1, 1, 1, c.sembrada);
    }
    // Incremented before use, so the first entitlement gets Id 501.
    int id = 500;
    for (const auto& [tipo, superficie] : c.derechos)
        f.t.exec(QStringLiteral("INSERT INTO D00DER (Id, FDERCIFNIF, FDERTIPDER, FDERSUPERF) VALUES (?, ?, ?, ?)"),
                 {++id, f.kCif, tipo, superficie});
    Error e;
    EXPECT_EQ(DeclaraMenosSuperficieQueDerechos(f.datos, f.kCif, f.kSol, e), c.menos);
    // Checked apart from the answer, because a failed query could also return the expected false.
    EXPECT_FALSE(e) << e.description.toStdString();
}

// Types 1 and 2 are added up: 1.5 sown against 1.0 + 1.0 is less. The 5.0 of type 3 is ignored,
// leaving 1.5 against 0. A parcel with line A adds nothing, so its 5 counts as 0 against 1.0 and
// the answer is true. Equal areas, such as 0 and 0, are not less.
INSTANTIATE_TEST_SUITE_P(Casos, DerechosTabla,
                         ::testing::Values(DerechosCaso{"BothZero", "U", 0, {}, false},
                                           DerechosCaso{"BelowEntitlements", "U", 1.5, {{1, 1.0}, {2, 1.0}}, true},
                                           DerechosCaso{"EqualToTwoDecimals", "U", 2.004, {{1, 2.0}}, false},
                                           DerechosCaso{"OtherEntitlementTypesIgnored", "U", 1.5, {{3, 5.0}}, false},
                                           DerechosCaso{"ParcelsWithoutLineUDoNotCount", "A", 5, {{1, 1.0}}, true}),
                         [](const ::testing::TestParamInfo<DerechosCaso>& i) { return std::string(i.param.nombre); });

// Parcel numbers count per form: a line is summed once, under its own form's parcel.
class DerechosFormas : public ::testing::Test, public PredicadosBase {};

TEST_F(DerechosFormas, DeclaredAreaCountsALineOnceWhenAnotherFormHasItsParcelNumber)
{
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("U"), 1.5);
    lineaSimple(1, 1, 1, 1.5);
    // This parcel has no line of its own. Joining by parcel number alone would match the 1.5 line
    // to both forms and give 3.0, above the 2.0 of entitlements, and the answer would turn false;
    // counted once, 1.5 is less than 2.0.
    parcela(2, 1, QStringLiteral("001"), QStringLiteral("U"), 0.5);
    t.exec(QStringLiteral("INSERT INTO D00DER (Id, FDERCIFNIF, FDERTIPDER, FDERSUPERF) VALUES (900, ?, 1, 2.0)"),
           {kCif});
    Error e;
    EXPECT_TRUE(DeclaraMenosSuperficieQueDerechos(datos, kCif, kSol, e));
    EXPECT_FALSE(e) << e.description.toStdString();
}

// pedida is the zone the parcel asks for and zona the one its municipality has; the two flags are
// the expected findings.
struct ZonaCaso {
    const char* nombre;
    const char* pedida;
    QVariant zona;
    bool montana, desfavorecida;
};

class ZonaTabla : public ::testing::TestWithParam<ZonaCaso>, public PredicadosBase {};

TEST_P(ZonaTabla, FirstLineOutsideItsZone)
{
    PredicadosBase& f = *this;
    const ZonaCaso& c = GetParam();
    f.parcela(1, 1, QStringLiteral("001"), QStringLiteral("A"));
    f.parcelaSet(1, 1, QStringLiteral("FPAGZMZD = ?"), {QLatin1String(c.pedida)});
    f.lineaSimple(1, 1, 1);
    // Municipality 005 of province 03 is where the simple line lies, so this sets the zone the
    // request is compared with. A null QVariant stores NULL.
    f.t.exec(QStringLiteral("UPDATE M00MUN SET FMUNTIPZON = ? WHERE FMUNCODPRV = '03' AND FMUNCATAST = '005'"),
             {c.zona});
    Error e;
    const ZonasSinRecintos z = CompruebaRecintosZMZD(f.datos, f.kCif, f.kSol, e);
    EXPECT_FALSE(e) << e.description.toStdString();
    EXPECT_EQ(z.montana, c.montana);
    EXPECT_EQ(z.desfavorecida, c.desfavorecida);
}

// ZM is met by M and fails in D, raising montana. ZD is met by E or D and fails in M or with no
// zone, raising desfavorecida. The finding follows the zone asked for, not the one found.
INSTANTIATE_TEST_SUITE_P(Casos, ZonaTabla,
                         ::testing::Values(ZonaCaso{"MountainInM", "ZM", QStringLiteral("M"), false, false},
                                           ZonaCaso{"MountainInD", "ZM", QStringLiteral("D"), true, false},
                                           ZonaCaso{"OtherInE", "ZD", QStringLiteral("E"), false, false},
                                           ZonaCaso{"OtherInD", "ZD", QStringLiteral("D"), false, false},
                                           ZonaCaso{"OtherInM", "ZD", QStringLiteral("M"), false, true},
                                           ZonaCaso{"OtherWithoutZone", "ZD", QVariant(), false, true},
                                           ZonaCaso{"NoZoneAsked", "", QStringLiteral("N"), false, false}),
                         [](const ::testing::TestParamInfo<ZonaCaso>& i) { return std::string(i.param.nombre); });

TEST_F(Predicados, ZonesStopAtTheFirstFinding)
{
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("A"));
    parcelaSet(1, 1, QStringLiteral("FPAGZMZD = 'ZM'"));
    lineaSimple(1, 1, 1);
    parcela(1, 2, QStringLiteral("001"), QStringLiteral("A"));
    parcelaSet(1, 2, QStringLiteral("FPAGZMZD = 'ZD'"));
    lineaSimple(1, 2, 1);
    // Both parcels lie in this municipality and zone N fails the ZM request of parcel 1. The check
    // ends there, so parcel 2 and its ZD request leave desfavorecida false.
    t.exec(QStringLiteral("UPDATE M00MUN SET FMUNTIPZON = 'N' WHERE FMUNCODPRV = '03' AND FMUNCATAST = '005'"));
    Error e;
    const ZonasSinRecintos z = CompruebaRecintosZMZD(datos, kCif, kSol, e);
    EXPECT_TRUE(z.montana);
    EXPECT_FALSE(z.desfavorecida);
}

TEST_F(Predicados, ZonesSkipALineWhoseMunicipalityIsUnknown)
{
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("A"));
    parcelaSet(1, 1, QStringLiteral("FPAGZMZD = 'ZM'"));
    lineaSimple(1, 1, 1);
    t.exec(QStringLiteral("UPDATE M00MUN SET FMUNTIPZON = 'N' WHERE FMUNCODPRV = '03' AND FMUNCATAST = '005'"));
    // A municipality without a row is different from one whose zone is null: the line is passed
    // over, with neither a finding nor an error.
    t.exec(QStringLiteral("DELETE FROM M00MUN WHERE FMUNCODPRV = '03' AND FMUNCATAST = '005'"));
    Error e;
    const ZonasSinRecintos z = CompruebaRecintosZMZD(datos, kCif, kSol, e);
    EXPECT_FALSE(e);
    EXPECT_FALSE(z.montana);
}

TEST_F(Predicados, Incidence204WithoutLinesDoesNotOpenTheIncidencesDatabase)
{
    // No file: opening it would tell the user.
    Error e;
    EXPECT_FALSE(Funciones::TieneIncidencia204(datos, prompter, kCif, kSol, e));
    EXPECT_FALSE(e);
    EXPECT_TRUE(prompter.log.isEmpty());
}

// The order of codigos matters, since only the enclosure's first row counts.
struct Caso204Previo {
    const char* nombre;
    QStringList codigos;  // incidence rows of the enclosure, in stored order
    bool hay;
};

class Incidencia204Tabla : public ::testing::TestWithParam<Caso204Previo>, public PredicadosBase {};

TEST_P(Incidencia204Tabla, TheEnclosuresFirstRowDecides)
{
    PredicadosBase& f = *this;
    // The file and its table must exist before the inserts below open it.
    ASSERT_FALSE(Schema::createAuxFile(QStringLiteral("incidences/aux/Incidencias.mdb.sql"), f.incidenciasPath()));
    f.parcela(1, 1, QStringLiteral("001"), QStringLiteral("A"));
    f.lineaSimple(1, 1, 1);  // 03/005, polygon 1, parcel 1, enclosure 1
    // Another applicant's 204 on the same enclosure and a 204 of another enclosure do not count.
    SqliteDatabase db;
    // Inserted by hand because incidencia() always writes the fixture's own applicant.
    ASSERT_FALSE(db.open(f.incidenciasPath()));
    ASSERT_FALSE(db.exec(QStringLiteral("INSERT INTO Incidencias VALUES (?, '03', '005', 1, 1, 1, '204')"),
                         {Funciones::CifraXor(Settings::claveCifrado(), QStringLiteral("22222222J"))}));
    db.close();
    // Stored ahead of the rows of enclosure 1, so a lookup that ignored the enclosure number would
    // find this 204 first and break the cases that expect false.
    f.incidencia(QStringLiteral("03"), QStringLiteral("005"), 1, 1, 2, QStringLiteral("204"));
    for (const QString& c : GetParam().codigos) f.incidencia(QStringLiteral("03"), QStringLiteral("005"), 1, 1, 1, c);
    Error e;
    EXPECT_EQ(Funciones::TieneIncidencia204(f.datos, f.prompter, f.kCif, f.kSol, e), GetParam().hay);
    EXPECT_FALSE(e) << e.description.toStdString();
    // The call must not leave the shared incidences database set once it has answered.
    EXPECT_EQ(Funciones::oDatosIncidencias(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Casos, Incidencia204Tabla,
                         ::testing::Values(Caso204Previo{"None", {}, false},
                                           Caso204Previo{"First204", {"204", "101"}, true},
                                           Caso204Previo{"LaterRow204", {"101", "204"}, false}),
                         [](const ::testing::TestParamInfo<Caso204Previo>& i) { return std::string(i.param.nombre); });

TEST_F(Predicados, PruningBiomassCerealAndSpecies)
{
    Error e;
    // FPAGPODA is tried as the fixture leaves it, then as 2 and as 1; only 1 counts as pruning
    // biomass.
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("A"));
    EXPECT_FALSE(TieneParcelasPodaBiomasa(datos, kCif, kSol, e));
    parcelaSet(1, 1, QStringLiteral("FPAGPODA = 2"));
    EXPECT_FALSE(TieneParcelasPodaBiomasa(datos, kCif, kSol, e));
    parcelaSet(1, 1, QStringLiteral("FPAGPODA = 1"));
    EXPECT_TRUE(TieneParcelasPodaBiomasa(datos, kCif, kSol, e));

    EXPECT_TRUE(EsCerealOleaginosa(datos, QStringLiteral("001"), e));   // wheat
    EXPECT_FALSE(EsCerealOleaginosa(datos, QStringLiteral("059"), e));  // pasture
    EXPECT_FALSE(EsCerealOleaginosa(datos, QStringLiteral("XYZ"), e));

    // The same code gets a different name in each table, so the name returned shows which one was
    // read: M00SPC when SPC is asked for, M00SP4 when no table is given. An unknown code gives an
    // empty name without an error.
    t.exec(QStringLiteral("INSERT INTO M00SP4 (FSP4CODESP, FSP4NOMESP) VALUES ('Z1', 'CUATRO')"));
    t.exec(QStringLiteral("INSERT INTO M00SPC (FSPCCODESP, FSPCNOMESP) VALUES ('Z1', 'ESPECIE')"));
    EXPECT_EQ(Funciones::NomEspecie(datos, QStringLiteral("Z1"), QStringLiteral("SPC"), e), QStringLiteral("ESPECIE"));
    EXPECT_EQ(Funciones::NomEspecie(datos, QStringLiteral("Z1"), QString(), e), QStringLiteral("CUATRO"));
    EXPECT_EQ(Funciones::NomEspecie(datos, QStringLiteral("Z9"), QString(), e), QString());
    EXPECT_FALSE(e);
}

TEST_F(Predicados, SubrogatedParcelsNeedTheirPreviousHolder)
{
    // Adds a parcel of this application taken over from the holder nif; no holder row is added
    // with it.
    const auto subrogada = [&](int numero, const QString& nif) {
        t.exec(QStringLiteral("INSERT INTO D00TAF (Id, FTAFCIFNIF, FTAFCODSOL, FTAFNUMIMP, FTAFNUMPA, FTAFNIFSFO) "
                              "VALUES (?, ?, ?, 1, ?, ?)"),
               {++id_, kCif, kSol, numero, nif});
    };
    EXPECT_FALSE(TieneParcelasSubrogadasSinTitular(datos, prompter, kCif, kSol));
    subrogada(1, QStringLiteral("33333333P"));
    EXPECT_TRUE(TieneParcelasSubrogadasSinTitular(datos, prompter, kCif, kSol));
    // The holder is matched by its number, so this row settles parcel 1 and the answer goes back
    // to false.
    t.exec(QStringLiteral("INSERT INTO D00TSF (Id, FTSFCIFNIF, FTSFCODSOL, FTSFNIFSUB) VALUES (?, ?, ?, "
                          "'33333333P')"),
           {++id_, kCif, kSol});
    EXPECT_FALSE(TieneParcelasSubrogadasSinTitular(datos, prompter, kCif, kSol));
    // A holder of another application of the applicant does not count.
    t.exec(QStringLiteral("INSERT INTO D00TSF (Id, FTSFCIFNIF, FTSFCODSOL, FTSFNIFSUB) VALUES (?, ?, 2, "
                          "'44444444A')"),
           {++id_, kCif});
    // Parcel 1 still has its holder, so the true below comes from parcel 2 alone: one parcel
    // without a holder in this same application is enough.
    subrogada(2, QStringLiteral("44444444A"));
    EXPECT_TRUE(TieneParcelasSubrogadasSinTitular(datos, prompter, kCif, kSol));
    EXPECT_TRUE(prompter.errors.isEmpty());
}

}  // namespace
