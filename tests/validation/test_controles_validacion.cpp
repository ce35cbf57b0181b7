/*
 * Runs the checks on an aid application against small databases and compares the findings they
 * leave. Pure field checks are driven from a table of cases; the code families are compared with
 * the shipped catalogue; the remaining tests insert parcels and their lines, run one check or a
 * whole pass, and read back D00ERR, the messages of the prompter or the areas added up in memory.
 * Rows have to be in place before the pass that reads them, and a line's extra columns are set by
 * an UPDATE after its insertion. Many expected lists also fix the order in which findings are
 * written.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "shell/db/sqlite.h"
#include "validation/controles_campos.h"
#include "validation/controles_frutos.h"
#include "validation/medidas.h"
#include "validation/preparacion.h"
#include "validation/saca_error.h"
#include "validacion_fixture.h"

namespace ResumenSuperficies {
// A family by its letter in a failure's message.
inline void PrintTo(FamiliaHallazgo f, std::ostream* os)
{
    // Indexed by the enumerator's numeric value, so the names must stand in the order of the enum.
    // A new enumerator needs its name here too, or printing it would read past the end of the
    // array.
    static const char* const nombres[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "Otra"};
    *os << nombres[static_cast<int>(f)];
}
}  // namespace ResumenSuperficies

using namespace ResumenSuperficies;

namespace {

// One row of the table below. The check is kept as a callable and not as its result, so it runs
// inside the test that reports it.
struct CampoCaso {
    // Becomes the last part of the test's name, so it has to be unique in the table and hold only
    // characters GoogleTest accepts there, without spaces or hyphens.
    const char* nombre;
    std::function<bool()> falla;
    // True when the value must be rejected: the checks answer whether there is an error, not
    // whether the field is right.
    bool esperado;
};

class ChequeoCampo : public ::testing::TestWithParam<CampoCaso> {};

// The callable runs here and not when the table is built, so a failure or an exception belongs to
// the one named case.
TEST_P(ChequeoCampo, Verdict) { EXPECT_EQ(GetParam().falla(), GetParam().esperado); }

// The crop list handed to Error101. It lacks 999, which is well formed, so that code fails with
// this list and passes with an empty one.
const QSet<ClaveTexto> kProductos = {QStringLiteral("001"), QStringLiteral("025"), QStringLiteral("104")};
// The aid-line combinations handed to Error105. RH is among them, yet crop 104 is still refused
// with it, which shows that being listed is not enough.
const QSet<ClaveTexto> kCombinaciones = {QStringLiteral("A"), QStringLiteral("H"), QStringLiteral("RH")};

// The pairs of near-equal cases mark the limits. An empty crop list turns off the lookup but not
// the format check: 999 passes, 1a3 and 12 fail. Polygon 0 is accepted where parcel 0 and
// enclosure 0 are not, but a missing polygon fails. For the regime an empty string is an error and
// a null QVariant is not, so callers must not turn one into the other.
INSTANTIATE_TEST_SUITE_P(
    Tabla, ChequeoCampo,
    ::testing::Values(
        CampoCaso{"Cultivo1a3", [] { return Error101(QStringLiteral("1a3"), {}); }, true},
        CampoCaso{"CultivoCorto", [] { return Error101(QStringLiteral("12"), {}); }, true},
        CampoCaso{"CultivoFueraDeLista", [] { return Error101(QStringLiteral("999"), kProductos); }, true},
        CampoCaso{"CultivoSinLista", [] { return Error101(QStringLiteral("999"), {}); }, false},
        CampoCaso{"CultivoListado", [] { return Error101(QStringLiteral("001"), kProductos); }, false},
        CampoCaso{"VariedadPuntosConVariedades",
                  [] { return Error102(QStringLiteral("..."), {QStringLiteral("905")}); }, true},
        CampoCaso{"VariedadPuntosSinVariedades", [] { return Error102(QStringLiteral("..."), {}); }, false},
        CampoCaso{"VariedadCorta", [] { return Error102(QStringLiteral("9"), {}); }, true},
        CampoCaso{"LineasMinusculas",
                  [] { return Error105(QStringLiteral("hr"), QStringLiteral("001"), kCombinaciones); }, true},
        CampoCaso{"LineasVacias", [] { return Error105(QString(), QStringLiteral("001"), kCombinaciones); }, true},
        CampoCaso{"RHEnFrutoCascara",
                  [] { return Error105(QStringLiteral("RH"), QStringLiteral("104"), kCombinaciones); }, true},
        CampoCaso{"RHAdmitida", [] { return Error105(QStringLiteral("RH"), QStringLiteral("001"), kCombinaciones); },
                  false},
        CampoCaso{"CombinacionNoAdmitida",
                  [] { return Error105(QStringLiteral("AH"), QStringLiteral("001"), kCombinaciones); }, true},
        CampoCaso{"Provincia4", [] { return Error106(QStringLiteral("4")); }, true},
        CampoCaso{"Provincia04", [] { return Error106(QStringLiteral("04")); }, false},
        CampoCaso{"Provincia53", [] { return Error106(QStringLiteral("53")); }, true},
        CampoCaso{"Provincia00", [] { return Error106(QStringLiteral("00")); }, true},
        CampoCaso{"MunicipioNoNumerico", [] { return Error107(QStringLiteral("0a5")); }, true},
        CampoCaso{"MunicipioVacio", [] { return Error107(QString()); }, true},
        CampoCaso{"SinPoligono", [] { return Error108(QVariant()); }, true},
        CampoCaso{"Poligono0", [] { return Error108(0); }, false},
        CampoCaso{"Parcela0", [] { return Error109(0); }, true},
        CampoCaso{"Recinto0", [] { return Error110(0); }, true},
        CampoCaso{"Recinto3", [] { return Error110(3); }, false},
        CampoCaso{"Impreso1Sembrada0", [] { return Error111(1, 0); }, true},
        CampoCaso{"Impreso5Sembrada0", [] { return Error111(5, 0); }, false},
        CampoCaso{"Impreso3SigpacCero", [] { return Error112(3, 0); }, true},
        CampoCaso{"ParcelaSinSuperficie", [] { return Error113(QVariant()); }, true},
        CampoCaso{"Cultivo303SinRegimen", [] { return Error114(QStringLiteral("303"), QString()); }, false},
        CampoCaso{"RegimenMinuscula", [] { return Error114(QStringLiteral("001"), QStringLiteral("s")); }, true},
        CampoCaso{"RegimenVacio", [] { return Error114(QStringLiteral("001"), QString()); }, true},
        CampoCaso{"RegimenNulo", [] { return Error114(QStringLiteral("001"), QVariant()); }, false}),
    [](const ::testing::TestParamInfo<CampoCaso>& i) { return std::string(i.param.nombre); });

// The distinct codes of the shipped error catalogue, in ascending order.
QList<long> codigosDelCatalogo()
{
    // Opened read-only because this is the shipped template itself and not a copy: a test must not
    // be able to change it. The call returns an error object, so false means that it opened.
    SqliteDatabase plantilla;
    EXPECT_FALSE(
        plantilla.open(QStringLiteral(SURCANO_SHARE_DIR "/surcano.db3"), SqliteDatabase::Mode::ExistingReadOnly));
    Error e;
    // group_concat brings the whole list back as one scalar, such as "101,57,204". SQLite promises
    // no order for it, hence the numeric sort further down.
    const QString codigos = plantilla
                                .scalar(QStringLiteral("SELECT group_concat(FERRCODERR) FROM "
                                                       "(SELECT DISTINCT FERRCODERR FROM M00ERR)"),
                                        {}, &e)
                                .toString();
    EXPECT_FALSE(e);
    QList<long> catalogo;
    // Skipping empty parts makes a null or empty result an empty list instead of a list holding a
    // single 0. The callers assert that the list is not empty before they rely on it.
    for (const QString& c : codigos.split(QLatin1Char(','), Qt::SkipEmptyParts)) catalogo << c.toLong();
    std::sort(catalogo.begin(), catalogo.end());
    return catalogo;
}

// Every code of the shipped error catalogue has its family in the writer's table, once, and the table names no code
// the catalogue lacks.
TEST(FamiliasHallazgos, EveryCodeOfTheCatalogueHasExactlyOneFamily)
{
    const QList<long> catalogo = codigosDelCatalogo();
    // Without this stop, a catalogue that could not be read and an empty table would compare equal
    // and the test would pass.
    ASSERT_FALSE(catalogo.isEmpty());
    QList<long> tabla;
    // The families are concatenated with their repetitions kept. A code in two families stands
    // twice in the sorted list, while the catalogue has it once, so a single comparison finds
    // missing, surplus and repeated codes.
    for (const FamiliaCodigos& f : FamiliasHallazgos()) tabla << QList<long>(f.codigos.begin(), f.codigos.end());
    std::sort(tabla.begin(), tabla.end());
    EXPECT_EQ(tabla, catalogo);
    // A code outside the table has no family at all, which is a different answer from the family
    // Otra.
    EXPECT_EQ(FamiliaDe(99999), std::nullopt);
}

// Each code the area checks raise is in the family that says where the writer puts its numbers and how it builds
// its text (202 keeps no parcel, 203 does); every other code of the catalogue gets the catalogue text alone.
TEST(FamiliasHallazgos, EachCodeIsInTheFamilyThatSaysWhereItsNumbersGo)
{
    using F = FamiliaHallazgo;
    // clang-format off
    const std::pair<F, std::vector<long>> familias[] = {
        {F::A,    {101, 102, 105, 113, 130, 801, 7901}},
        {F::B,    {264, 265, 3264}},
        {F::C,    {106, 107, 108, 109, 110, 111, 112, 114, 127, 128, 129, 131, 317, 405, 847, 962, 963, 964, 1060}},
        {F::D,    {202}},
        {F::E,    {203}},
        {F::F,    {204, 206, 208, 214, 226, 227, 310, 315, 810, 815, 816, 967, 968, 3100, 3102}},
        {F::G,    {811, 812, 818, 819}},
        {F::H,    {9600}},
        {F::I,    {57, 115}},
        {F::J,    {72000}},
        {F::K,    {73000}},
        {F::Otra, {31, 266, 311, 312, 314, 961, 3015, 3025, 3026, 3027, 3030, 3031, 3032}},
    };
    // clang-format on
    QSet<long> nombrados;
    for (const auto& [familia, codigos] : familias)
        for (const long c : codigos) {
            // The family comes back as an optional, so a code missing from the table also fails
            // here, and the message names the code.
            EXPECT_EQ(FamiliaDe(c), familia) << "code " << c;
            // Remembers what the table above has covered, so that the second loop can ask about
            // the remaining codes.
            nombrados.insert(c);
        }
    const QList<long> catalogo = codigosDelCatalogo();
    ASSERT_FALSE(catalogo.isEmpty());
    for (const long c : catalogo) {
        // A catalogue code that is not listed above must be in Otra. Moving a code into a lettered
        // family without adding it to this table therefore fails here.
        if (!nombrados.contains(c)) {
            EXPECT_EQ(FamiliaDe(c), F::Otra) << "code " << c;
        }
    }
}

// The base for tests that call single checks directly, with a run of their own; tests of a whole
// pass get theirs from pasada().
class Validacion : public ::testing::Test, public ValidacionFixture {
protected:
    // Built from members of ValidacionFixture, which as a base class is constructed first. Tests
    // that store the result of pasada() in a local called run hide this member and look at that
    // pass instead.
    Ejecucion run{datos, prompter, progreso, nullptr, kCif, kSol};
    // The rows of a finding: code, subcode, number, order, province, municipality, polygon, parcel, enclosure,
    // form, parcel number, text.
    QStringList filas(long codigo)
    {
        // Each row comes back as one string with its cells joined by bars, the order within the
        // finding first: "0|04|012|7|25|3|0|0|text". Sorting by number and then by order puts a
        // continuation row after its main row. The code is cast because QVariant has no
        // constructor for long.
        return textos(QStringLiteral("SELECT FERRNUMORD, FERRCODPRV, FERRCODMUN, FERRPOLIGO, FERRPARCE, FERRRECINT, "
                                     "FERRNUMIMP, FERRNUMPA, FERRNOMBRE FROM D00ERR WHERE FERRCODERR = ? ORDER BY "
                                     "FERRNUMERO, FERRNUMORD"),
                      {static_cast<qint64>(codigo)});
    }
};

// Padded to two and three characters, a minus sign before the zeros; the whole part alone, and a longer number whole.
TEST_F(Validacion, ProvinceAndMunicipalityArePaddedOnlyInTheFamilyOf204)
{
    // The expected text is read from the catalogue of the test database, so rewording an entry
    // there does not break the test.
    const QString texto204 = t.scalar(QStringLiteral("SELECT FERRNOMBRE || ' ' || FERRNOMSUB FROM M00ERR WHERE "
                                                     "FERRCODERR = 204 AND FERRSUBCOD = 0"))
                                 .toString();
    // The width counts the minus sign: -7 in three characters is -07, and -3 in two is already
    // full. Decimals are cut and not rounded, so -1.9 gives -1 and 4.7 gives 4. A number wider
    // than its field, such as 4567 in three characters, is not shortened.
    const struct {
        double provincia, municipio;
        const char* de204;  // province|municipality
        const char* de114;
    } casos[] = {
        {4, 12, "04|012", "4|12"}, {-3, -7, "-3|-07", "-3|-7"},   {-1, -1.9, "-1|-01", "-1|-1"},
        {0, 0, "00|000", "0|0"},   {4.7, 12.2, "04|012", "4|12"}, {123, 4567, "123|4567", "123|4567"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.de204);
        // Each case starts with an empty table, because the comparisons below expect a single row
        // of code 204 and look only at the first row of 114.
        t.exec(QStringLiteral("DELETE FROM D00ERR"));
        Hallazgo h;
        h.n1 = c.provincia;
        h.n2 = c.municipio;
        h.n3 = 7;
        h.n4 = 25;
        h.n5 = 3;
        h.k1 = 9;
        h.k2 = 1;
        h.codigo = 204;
        SacaError(run, h);
        h.codigo = 114;
        SacaError(run, h);
        // The same finding is written under both codes. Under 204 the form and parcel number are
        // stored as 0, while under 114 they come out as 1 and 9; only 204 pads the province and
        // municipality.
        EXPECT_EQ(filas(204), QStringList{QStringLiteral("0|%1|7|25|3|0|0|").arg(QLatin1String(c.de204)) + texto204});
        // value(0) gives an empty string when no row was written, so the check fails with a
        // message where at(0) would stop the program.
        EXPECT_TRUE(filas(114).value(0).startsWith(QStringLiteral("0|%1|7|25|3|1|9|").arg(QLatin1String(c.de114))))
            << filas(114).value(0).toStdString();
    }
}

TEST_F(Validacion, A264WritesItsDetailOnAContinuationRow)
{
    Hallazgo h;
    h.codigo = 264;
    h.n1 = 3;
    h.n2 = 5;
    h.n3 = 1;
    h.n4 = 10;
    h.n5 = 2;
    h.texto = QStringLiteral("Recinto con exceso");
    SacaError(run, h);
    const QStringList f = filas(264);
    ASSERT_EQ(f.size(), 2);
    // The main row leaves province and municipality empty and the other numbers at 0. The location
    // goes to the second row together with the caller's text.
    EXPECT_TRUE(f.at(0).startsWith(QStringLiteral("0|||0|0|0|0|0|"))) << f.at(0).toStdString();
    EXPECT_EQ(f.at(1), QStringLiteral("1|3|5|1|10|2|0|0|Recinto con exceso"));
    const QStringList numeros = textos(QStringLiteral("SELECT FERRNUMERO FROM D00ERR ORDER BY FERRNUMORD"));
    // The continuation takes the next finding number as well as order 1, so the two rows do not
    // share FERRNUMERO.
    EXPECT_EQ(numeros.at(1).toInt(), numeros.at(0).toInt() + 1);
}

TEST_F(Validacion, CatalogueTextsByFamily)
{
    // In SQL a null operand makes the whole concatenation null, so a missing second part is
    // replaced by an empty string, and trim removes the space left behind.
    const auto catalogo = [&](long codigo) {
        return t
            .scalar(QStringLiteral("SELECT trim(FERRNOMBRE || ' ' || ifnull(FERRNOMSUB, '')) FROM M00ERR WHERE "
                                   "FERRCODERR = ? AND FERRSUBCOD = 0"),
                    {static_cast<qint64>(codigo)})
            .toString();
    };
    Hallazgo h;
    // This code has no entry in the catalogue. It is still written, with the fixed not-found text,
    // so a finding is not lost for want of a description.
    h.codigo = 99999;
    SacaError(run, h);
    h.codigo = 811;
    h.texto = QStringLiteral("Almendros");
    SacaError(run, h);
    // The same object serves for three findings, so its text has to be replaced before each call
    // that uses it; otherwise Almendros would appear as the density.
    h.codigo = 9600;
    h.texto = QStringLiteral("85");
    SacaError(run, h);
    EXPECT_TRUE(filas(99999).value(0).endsWith(QLatin1Char('|') + kErrorNoEncontrado));
    EXPECT_TRUE(filas(811).value(0).endsWith(QLatin1Char('|') + catalogo(811) + QStringLiteral(" (Almendros)")));
    EXPECT_TRUE(filas(9600).value(0).endsWith(QLatin1Char('|') + catalogo(9600) +
                                              QStringLiteral(" (Densidad: 85 árboles/ha)")));
}

TEST_F(Validacion, PlaceholdersOfTheMinimumAreaFindings)
{
    Hallazgo h;
    h.codigo = 72000;
    h.texto = QStringLiteral("0,50");
    h.texto3 = QStringLiteral("002");
    // The sub-measure and the group are joined into one key. A is written as S13, giving S13002,
    // while S4 goes in unchanged and gives S4002.
    for (const char* submedida : {"A", "S4"}) {
        h.texto2 = QLatin1String(submedida);
        SacaError(run, h);
    }
    // Starts from a blank finding, so the minimum area 0,50 of the previous code cannot reach the
    // text of 73000.
    h = Hallazgo{};
    h.codigo = 73000;
    h.texto2 = QStringLiteral("S5");
    h.texto3 = QStringLiteral("arroz");
    SacaError(run, h);
    EXPECT_EQ(textos(QStringLiteral("SELECT FERRNOMBRE FROM D00ERR ORDER BY FERRNUMERO")),
              (QStringList{QStringLiteral("La superficie de la submedida S13002 no alcanza la mínima de 0,50 ha. "),
                           QStringLiteral("La superficie de la submedida S4002 no alcanza la mínima de 0,50 ha. "),
                           QStringLiteral("Solicita la submedida S5 y no indica su agrupación de producción integrada "
                                          "de arroz.")}));
}

TEST_F(Validacion, Code31OfAModificationWritesNothing)
{
    // The flag is changed in the table first and the application is then read again, so that datos
    // holds it when the findings are raised.
    t.exec(QStringLiteral("UPDATE D00DE1 SET FDE1MODIFI = 1"));
    ASSERT_TRUE(Funciones::LeerDatosSolicitud(datos, kCif, kSol));
    Hallazgo h;
    h.codigo = 31;
    h.subcodigo = 48;
    SacaError(run, h);
    // A second code of the same family is written as usual, which shows that the modification
    // silences code 31 and not its whole family.
    h.codigo = 3027;
    h.subcodigo = 0;
    SacaError(run, h);
    EXPECT_EQ(codigos(), QStringList{QStringLiteral("3027/0")});
}

TEST_F(Validacion, ParcelFindingsOncePerParcelEnclosureFindingsPerLine)
{
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("hr"), 0);
    // Three lines of one parcel, each on its own enclosure and all with the badly formed province
    // 4, under a parcel whose aid lines are in lower case and whose area is 0.
    for (int pac = 1; pac <= 3; ++pac) linea(1, 1, pac, QStringLiteral("4"), QStringLiteral("005"), 1, 1, pac, 1);
    parcela(1, 2, QStringLiteral("001"), QStringLiteral("A"));
    linea(1, 2, 1, QStringLiteral("03"), QStringLiteral("005"), 1, 2, 0, 1);
    // The field checks alone: the run would stop at the first line, whose municipality it cannot look up.
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), kCif);
    // The named query takes its values from the parameters held by datos, so both must be set
    // before it is executed.
    datos.ParamQuery(QStringLiteral("[Solicitud]"), kSol);
    const auto lineas = datos.EjecutaQuery(QStringLiteral("[Resumen de superficie]"));
    ASSERT_TRUE(lineas);
    ASSERT_EQ(lineas->rowCount(), 4);
    // The return value says that the line could be examined, not that it is right: it is true here
    // for lines that raise findings.
    for (int i = 0; i < lineas->rowCount(); ++i) EXPECT_TRUE(ValidacionesPantalla(run, LeeLinea(*lineas, i)));
    // The first line gives 105 and 113 for the parcel and 106 for itself, the next two give only
    // 106, and the line of the second parcel gives 110 for enclosure 0.
    EXPECT_EQ(codigos(), (QStringList{QStringLiteral("105/0"), QStringLiteral("106/0"), QStringLiteral("113/0"),
                                      QStringLiteral("106/0"), QStringLiteral("106/0"), QStringLiteral("110/0")}));
}

// A step's findings go in together when it ends: one that the database refuses is left out, whole, and reported; the
// others, before and after it, are written in their order.
TEST_F(Validacion, AFindingTheDatabaseRefusesIsLeftOutAndTheStepsOthersAreWritten)
{
    // The trigger stands in for a database failure that depends only on the code, so the test
    // decides exactly which findings are refused.
    t.exec(QStringLiteral("CREATE TRIGGER rechaza BEFORE INSERT ON D00ERR WHEN NEW.FERRCODERR IN (2, 5) BEGIN "
                          "SELECT RAISE(ABORT, 'rechazado'); END"));
    const auto hallazgo = [&](long codigo, int filas) {
        QList<FilaError> h;
        for (int orden = 0; orden < filas; ++orden) {
            // The code also serves as the finding number, which keeps the expected order readable;
            // the rows of one finding differ in their order.
            h.append(FilaHallazgo(kCif, kSol, codigo, 0, static_cast<qint32>(codigo), orden, QStringLiteral("S")));
            h.last().texto = QStringLiteral("hallazgo %1.%2").arg(codigo).arg(orden);
        }
        return h;
    };
    {
        // The inner block matters: the batch is written when this object is destroyed at its
        // closing brace. Reading the table for the final result before that would find it empty.
        const LoteErrores::Paso paso(run.hallazgos);
        // Rows of one finding each around a refused one, then a finding of two rows whose second is refused.
        const std::pair<long, int> hallazgos[] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 1}};
        for (const auto& [codigo, filas] : hallazgos) run.hallazgos.anade(hallazgo(codigo, filas));
        // Nothing may reach the table while the step is open, not even the findings that will be
        // accepted.
        EXPECT_EQ(codigos(), QStringList());
    }
    EXPECT_EQ(codigos(), (QStringList{QStringLiteral("1/0"), QStringLiteral("3/0"), QStringLiteral("4/0"),
                                      QStringLiteral("6/0")}));
    // Joining with bars in SQL also shows that the identifier column holds an empty string and not
    // null, since a null would have made the whole result null.
    EXPECT_EQ(textos(QStringLiteral("SELECT FERRNOMBRE || '|' || FERRNUMIDE || '|' || Usuario FROM D00ERR WHERE "
                                    "FERRCODERR = 3")),
              QStringList{QStringLiteral("hallazgo 3.0||0001")});
    // The refused ones are told, each once.
    EXPECT_EQ(prompter.errors.size(), 2) << prompter.texts().join(QLatin1Char('\n')).toStdString();
    // Each row has an identifier of its own.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(DISTINCT Id) FROM D00ERR")).toInt(), 4);
}

TEST_F(Validacion, TheASRListOfAParcelComesFromItsCropAidLinesMeasureAndZone)
{
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("AO"));
    parcelaSet(1, 1, QStringLiteral("FPAGAMB1 = 'S3', FPAGZMZD = 'ZM'"));
    parcela(1, 2, QStringLiteral("001"), QStringLiteral("X"));
    // Only the A of this combination adds something, hence the single 10 expected below; the X
    // adds nothing and does not prevent it.
    parcela(1, 3, QStringLiteral("001"), QStringLiteral("AX"));  // the crop has no ASR row for X
    parcela(1, 4, QStringLiteral("001"), QStringLiteral("A"));
    parcelaSet(1, 4, QStringLiteral("FPAGCUAASR = '5'"));
    // Parcel 1 gathers 10-9-6-14 from its aid lines, measure and zone. Parcel 4 would get 10 like
    // any parcel with crop 001 and line A, but its list is already filled in and stays at 5.
    ASSERT_FALSE(CompletarCuadrosASR(datos, kCif, kSol));
    EXPECT_EQ(textos(QStringLiteral("SELECT FPAGCUAASR FROM D00PAG ORDER BY FPAGNUMPA")),
              (QStringList{QStringLiteral("10-9-6-14"), QString(), QStringLiteral("10"), QStringLiteral("5")}));
}

// Nut parcels on enclosures of 03/005 with their SIGPAC tree counts.
class Frutos : public ::testing::Test, public ValidacionFixture {
protected:
    // Call it after linea(): an UPDATE of a line that does not exist changes nothing and raises no
    // error. The column name is put into the statement because SQL cannot bind names, so it must
    // be a literal of the test; the values are bound.
    void arboles(int numero, int pac, const char* campo, int cuantos)
    {
        t.exec(
            QStringLiteral("UPDATE D00PAC SET %1 = ? WHERE FPACNUMPA = ? AND FPACNUMPAC = ?").arg(QLatin1String(campo)),
            {cuantos, numero, pac});
    }
    // The findings of the first pass (nut-tree and field checks); the later controls of the run have their own
    // tests.
    QStringList codigosPrimeraPasada()
    {
        // Limits the list to the codes of the first pass, so findings from later controls on the
        // same data do not disturb the comparison.
        return textos(QStringLiteral("SELECT FERRCODERR || '/' || FERRSUBCOD FROM D00ERR WHERE FERRTIPERR = 'S' AND "
                                     "FERRCODERR IN (105, 801, 810, 811, 812, 818) ORDER BY FERRNUMERO, FERRNUMORD"));
    }
};

TEST_F(Frutos, ALowSigpacDensityGives811AndNothingMore)
{
    abreSigpac({{QStringLiteral("03005"), 1, 1, 1, 0, 0, 29, 0, 0}});
    parcela(1, 1, QStringLiteral("125"), QStringLiteral("H"));
    linea(1, 1, 1, QStringLiteral("03"), QStringLiteral("005"), 1, 1, 1, 1, 1);
    // The 50 declared trees exceed the 29 of SIGPAC, yet no 818 is expected: once the density is
    // found too low, the tree counts are not compared.
    arboles(1, 1, "FPACNUMALG", 50);
    ASSERT_TRUE(valida());
    EXPECT_EQ(codigosPrimeraPasada(), QStringList{QStringLiteral("811/0")});
    EXPECT_TRUE(
        t.scalar(QStringLiteral("SELECT FERRNOMBRE FROM D00ERR")).toString().endsWith(QStringLiteral(" (Algarrobos)")));
}

TEST_F(Frutos, MoreTreesThanSigpacGive818AndMarkTheEnclosure)
{
    // Eight trees on 0.1 ha are 80 per hectare, so the density raises no 811 and the excess of 10
    // declared over 8 is seen alone.
    abreSigpac({{QStringLiteral("03005"), 1, 1, 1, 8, 0, 0, 0, 0}});
    parcela(1, 1, QStringLiteral("104"), QStringLiteral("H"), 0.1);
    linea(1, 1, 1, QStringLiteral("03"), QStringLiteral("005"), 1, 1, 1, 0.1, 0.1);
    arboles(1, 1, "FPACNUMALM", 10);
    // The pass is kept because the marked enclosures live in it and not in the database.
    auto pasadaHecha = pasada();
    EXPECT_EQ(codigos(), QStringList{QStringLiteral("818/0")});
    EXPECT_TRUE(
        t.scalar(QStringLiteral("SELECT FERRNOMBRE FROM D00ERR")).toString().endsWith(QStringLiteral(" (Almendros)")));
    EXPECT_TRUE(EnRecintos818(*pasadaHecha, {QStringLiteral("03"), QStringLiteral("005"), 1, 1, 1}));
    // The mark goes down to the enclosure: another one of the same parcel is not affected.
    EXPECT_FALSE(EnRecintos818(*pasadaHecha, {QStringLiteral("03"), QStringLiteral("005"), 1, 1, 2}));
}

TEST_F(Frutos, OnlyTheFirstEnclosureLineDecidesForTheParcel)
{
    abreSigpac(
        {{QStringLiteral("03005"), 1, 1, 1, 0, 0, 100, 0, 0}, {QStringLiteral("03005"), 1, 1, 2, 0, 0, 0, 0, 0}});
    parcela(1, 1, QStringLiteral("125"), QStringLiteral("H"), 2);
    linea(1, 1, 1, QStringLiteral("03"), QStringLiteral("005"), 1, 1, 1, 1, 1);
    linea(1, 1, 2, QStringLiteral("03"), QStringLiteral("005"), 1, 1, 2, 1, 1);
    arboles(1, 1, "FPACNUMALG", 40);
    // One declared tree against none in SIGPAC would be an excess if this line were examined. The
    // first line, with 40 against 100, is in order and settles the whole parcel.
    arboles(1, 2, "FPACNUMALG", 1);
    ASSERT_TRUE(valida());
    EXPECT_TRUE(codigosPrimeraPasada().isEmpty()) << codigosPrimeraPasada().join(QLatin1Char(' ')).toStdString();
}

TEST_F(Frutos, EveryNutLineIsCheckedForTreesAndParcelAreaButNotInAModification)
{
    // No tree counts are set on these lines. Each of the two gives 810 and 801, while 812 comes
    // once, with the first line of the parcel.
    parcela(1, 1, QStringLiteral("104"), QStringLiteral("H"), 0.05);
    linea(1, 1, 1, QStringLiteral("03"), QStringLiteral("005"), 1, 1, 1, 0.02);
    linea(1, 1, 2, QStringLiteral("03"), QStringLiteral("005"), 1, 1, 2, 0.03);
    parcela(1, 2, QStringLiteral("104"), QStringLiteral("A"));
    lineaSimple(1, 2, 1);
    ASSERT_TRUE(valida());
    // Crop 104 with aid line A is not a nut line; it fails only the aid-line check.
    EXPECT_EQ(codigosPrimeraPasada().join(QLatin1Char(' ')), QStringLiteral("810/0 801/0 812/0 810/0 801/0 105/0"));
    t.exec(QStringLiteral("UPDATE D00DE1 SET FDE1MODIFI = 1"));
    ASSERT_TRUE(valida());
    // The second run starts afresh: the earlier findings are gone, and of the new ones only the
    // aid-line check of the second parcel remains.
    EXPECT_EQ(codigos(), QStringList{QStringLiteral("105/0")});
}

TEST_F(Validacion, WorkSetsOfTheFirstPass)
{
    // Each parcel has its own area, so a figure in the expected sets can be traced to the parcel
    // it comes from.
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("U"));  // single payment only: no summary row
    linea(1, 1, 1, QStringLiteral("03"), QStringLiteral("011"), 1, 1, 1, 1.5);
    parcela(1, 2, QStringLiteral("025"), QStringLiteral("U"));
    linea(1, 2, 1, QStringLiteral("03"), QStringLiteral("005"), 1, 2, 1, 0.4);
    parcela(1, 3, QStringLiteral("001"), QStringLiteral("A"));  // yield index 1.5: class 2
    linea(1, 3, 1, QStringLiteral("03"), QStringLiteral("020"), 1, 3, 1, 2.25);
    parcela(1, 4, QStringLiteral("001"), QStringLiteral("A"));  // yield index 1.6: no class
    linea(1, 4, 1, QStringLiteral("16"), QStringLiteral("005"), 1, 4, 1, 3);
    parcela(1, 5, QStringLiteral("023"), QStringLiteral("A"), 1, QStringLiteral("R"));  // irrigated fallow
    linea(1, 5, 1, QStringLiteral("03"), QStringLiteral("020"), 1, 5, 1, 0.7);
    parcela(1, 6, QStringLiteral("001"), QStringLiteral("AO"), 1, QStringLiteral("R"));
    linea(1, 6, 1, QStringLiteral("03"), QStringLiteral("005"), 1, 6, 1, 0.5);
    const auto run = pasada();
    // Turns a work set into comparable text, one string per row in the order the set holds them.
    // Inside this test it hides the fixture's method of the same name.
    const auto filas = [](const ConjuntoResumen& c) {
        QStringList out;
        for (const QVariantList& f : c.filas()) {
            QStringList celdas;
            for (const QVariant& v : f) celdas << v.toString();
            out << celdas.join(QLatin1Char('|'));
        }
        return out;
    };
    // Dry and irrigated land of one municipality stay in separate rows, as 03/020 shows. The
    // irrigated fallow adds its 0.7 to the first area column but not to the second, and the AO
    // parcel puts its 0.5 in a further column as well.
    EXPECT_EQ(filas(run->reM),
              (QStringList{QStringLiteral("S|03|005||0|0|0.4|0|0|0"), QStringLiteral("S|03|020||2.25|2.25|0|0|0|0"),
                           QStringLiteral("S|16|005||3|3|0|0|0|0"), QStringLiteral("R|03|020||0.7|0|0|0|0|0"),
                           QStringLiteral("R|03|005||0.5|0.5|0|0|0.5|0")}));
    // Only dry areas are added here: the irrigated 0.7 and 0.5 appear nowhere. A row can exist
    // with all its areas at 0.
    EXPECT_EQ(filas(run->reC), (QStringList{QStringLiteral("03|01|0|0|0"), QStringLiteral("03|02|2.25|0|0"),
                                            QStringLiteral("16|01|3|0|0")}));
    // The 3 ha with index 1.6 are in neither row, and class 1 is present though nothing was added
    // to it.
    EXPECT_EQ(filas(run->rBA), (QStringList{QStringLiteral("1|1.2|15|0|0|0"), QStringLiteral("2|1.5|25|2.25|0|0")}));
    // 2.25 + 3 + 0.5: the parcels of crop 001 with aid line A. The single-payment parcels and the
    // fallow stay out.
    EXPECT_EQ(run->totales.supGrupo[0], 5.75);
    EXPECT_TRUE(run->totales.secanoArable);
    EXPECT_DOUBLE_EQ(run->totales.supForrajes, 0.5);
    // The sum of all six lines, including the 1.5 ha of the parcel that has no summary row.
    EXPECT_DOUBLE_EQ(run->totales.superficieTotal, 8.35);
}

TEST(ClaseRendimiento, OnlyTheListedIndexesHaveAClass)
{
    // An index is matched with a small tolerance and is not rounded: 1.19999999999 is still class
    // 1, while 1.16 and 1.24 have none although both round to 1.2. Text with a decimal comma is
    // understood, and zero or null gives an empty class.
    const struct {
        QVariant indice;
        const char* clase;
    } casos[] = {{1.2, "1"}, {1.5, "2"},      {1.8, "3"}, {2, "4"},  {QStringLiteral("1,5"), "2"},
                 {1.24, ""}, {1.16, ""},      {1.45, ""}, {1.6, ""}, {1.19999999999, "1"},
                 {0, ""},    {QVariant(), ""}};
    for (const auto& c : casos)
        EXPECT_EQ(ClaseRendimiento(c.indice), QLatin1String(c.clase)) << c.indice.toString().toStdString();
}

TEST_F(Validacion, PastureLinesGiveTheirRequestedAreaToASRRows1And4)
{
    parcela(1, 1, QStringLiteral("059"), QStringLiteral("U"));
    parcelaSet(1, 1, QStringLiteral("FPAGCUAASR = '1-6'"));
    lineaSimple(1, 1, 1, 2.5);
    // This has no WHERE, so it must run before the second parcel's line is inserted; otherwise
    // that line would get a requested area of 1.75 too.
    t.exec(QStringLiteral("UPDATE D00PAC SET FPACSUPSOL = 1.75"));
    parcela(1, 2, QStringLiteral("001"), QStringLiteral("A"), 1, QStringLiteral("R"));
    parcelaSet(1, 2, QStringLiteral("FPAGCUAASR = '1'"));
    lineaSimple(1, 2, 1, 0.5);
    const auto run = pasada();
    // Row 1 takes the 1.75 requested and row 6 the whole 2.5 of the line. The second index
    // separates dry land, 0, from irrigated, 1.
    EXPECT_DOUBLE_EQ(run->totales.cuadroASR[1][0], 1.75);
    EXPECT_DOUBLE_EQ(run->totales.cuadroASR[6][0], 2.5);
    EXPECT_DOUBLE_EQ(run->totales.cuadroASR[1][1], 0.5);
}

TEST_F(Validacion, ALineWithoutCropIsReportedAndItsFieldChecksSkipped)
{
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("hr"));
    // The crop is removed after the parcel is created. Its lower-case aid lines and the province 4
    // of its line would otherwise give 105 and 106, so an empty list proves that the field checks
    // did not run.
    parcelaSet(1, 1, QStringLiteral("FPAGCODPRD = NULL"));
    linea(1, 1, 1, QStringLiteral("4"), QStringLiteral("005"), 1, 1, 1, 1);
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), kCif);
    datos.ParamQuery(QStringLiteral("[Solicitud]"), kSol);
    const auto lineas = datos.EjecutaQuery(QStringLiteral("[Resumen de superficie]"));
    ASSERT_TRUE(lineas && lineas->rowCount() == 1);
    // False tells the caller that the line could not be examined. The reason goes to the prompter
    // and not to the table of findings.
    EXPECT_FALSE(ValidacionesPantalla(run, LeeLinea(*lineas, 0)));
    EXPECT_TRUE(codigos().isEmpty());
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors.at(0).procedure, QStringLiteral("ValidacionesPantalla"));
}

TEST_F(Validacion, MeasureKeysOfTheAccumulator)
{
    // The key is the measure and three more characters. AT is keyed as 17 with the crop code, S3
    // with a crop group that can depend on dry or irrigated land (105 gives 003 or 004), and S5
    // with 000 whatever the crop. An empty crop also gives 000.
    const struct {
        const char* medida;
        const char* producto;
        bool secano;
        const char* clave;
    } casos[] = {{"AT", "045", true, "17045"}, {"S3", "001", true, "S3002"}, {"S3", "105", false, "S3004"},
                 {"S3", "105", true, "S3003"}, {"S3", "080", true, "S3001"}, {"S3", "101", true, "S3005"},
                 {"S5", "001", true, "S5000"}, {"17", "", true, "17000"}};
    for (const auto& c : casos) {
        QString clave;
        ASSERT_FALSE(GrupoSMA(run, QLatin1String(c.medida), QLatin1String(c.producto), c.secano, clave));
        EXPECT_EQ(clave, QLatin1String(c.clave)) << c.medida << " " << c.producto;
    }
    AcumulaSMA(run, QStringLiteral("S5"), QStringLiteral("001"), true, 1.25);
    AcumulaSMA(run, QStringLiteral("S5"), QStringLiteral("002"), false, 0.5);
    AcumulaSMA(run, QStringLiteral("S3"), QStringLiteral("998"), true, 2);  // no crop type: reported, left out
    // The two S5 areas, 1.25 and 0.5, meet under one key although crop and regime differ. The crop
    // that failed leaves no entry behind, not even one at 0.
    EXPECT_EQ(run.acumuladorSMA, (QMap<QString, double>{{QStringLiteral("S5000"), 1.75}}));
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors.at(0).procedure, QStringLiteral("AcumulaSMA"));
}

TEST_F(Validacion, MeasureAreasOfTheLines)
{
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("A"));
    parcelaSet(1, 1, QStringLiteral("FPAGAMB1 = 'S9', FPAGAMB2 = 'A3'"));
    lineaSimple(1, 1, 1, 1.5);
    // Only the line of the first parcel gets a subrogated area. It is totalled separately and does
    // not reduce the 1.5 ha counted for S9.
    t.exec(QStringLiteral("UPDATE D00PAC SET FPACSUPSUB = 0.5 WHERE FPACNUMPA = 1"));
    parcela(1, 2, QStringLiteral("001"), QStringLiteral("A"));
    parcelaSet(1, 2, QStringLiteral("FPAG2078AY = 'X'"));
    linea(1, 2, 1, QStringLiteral("03"), QStringLiteral("011"), 1, 2, 1, 1);
    parcela(1, 3, QStringLiteral("001"), QStringLiteral("A"));
    parcelaSet(1, 3, QStringLiteral("FPAGAMB1 = 'S3', FPAGAMB2 = 'S4'"));
    lineaSimple(1, 3, 1, 2);
    const auto run = pasada();
    // There is one row per municipality: parcels 1 and 3 share the first, and parcel 2, in 011,
    // has the second.
    ASSERT_EQ(run->rMA.numFilas(), 2);
    const auto v = [&](int fila, const char* c) { return run->rMA.valor(fila, QLatin1String(c)); };
    EXPECT_DOUBLE_EQ(v(0, "FRMASUPSM9").toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(v(0, "FRMASUPS9A").toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(v(0, "FRMASUPSM3").toDouble(), 2);
    EXPECT_DOUBLE_EQ(v(0, "FRMASUPSM4").toDouble(), 2);
    EXPECT_TRUE(v(0, "FRMASUPM22").isNull());
    EXPECT_EQ(v(1, "FRMACodMun").toString(), QStringLiteral("011"));
    EXPECT_EQ(v(1, "FRMASUPSM9").toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(run->medidas.s9, 1.5);
    EXPECT_DOUBLE_EQ(run->medidas.m9A, 1.5);
    EXPECT_DOUBLE_EQ(run->medidas.s3, 2);
    EXPECT_DOUBLE_EQ(run->medidas.subrogada, 0.5);
    // S4 and A3 have areas in the set above but no key here; only S9 and S3 reach the accumulator.
    EXPECT_EQ(run->acumuladorSMA,
              (QMap<QString, double>{{QStringLiteral("S9000"), 1.5}, {QStringLiteral("S3002"), 2}}));
}

}  // namespace
