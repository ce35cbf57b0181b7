/*
 * Checks the free functions in Funciones that convert, compare and format loosely typed values:
 * rounding, SQL literals, null handling, dates, flags, padding and splitting text. Most tests walk
 * a table of inputs and expected results, with kNull as the missing value and s() building text
 * from UTF-8 literals. A rule that runs through them is that numbers shown as text use a decimal
 * comma while numbers in SQL use a point. The last test checks this under a different default
 * locale, which it has to restore because the whole process shares it.
 */
#include <QDate>
#include <QLocale>

#include <bit>
#include <cmath>
#include <gtest/gtest.h>

#include "shell/text/funciones_fechas.h"
#include "shell/text/funciones_flags.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/funciones_relleno.h"
#include "shell/text/funciones_sql.h"
#include "shell/text/funciones_texto.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/system_errors.h"

using namespace Funciones;

namespace {
// A default QVariant is invalid and null, which is not the same as an empty string: ValorSQL
// writes the first as Null and the second as ''.
const QVariant kNull;
QString s(const char* utf8) { return QString::fromUtf8(utf8); }
}  // namespace

TEST(Funciones, RedondeaHalvesGoUpAndBinaryNeighboursDoNot)
{
    struct Case {
        QVariant value;
        int decimals;
        double expected;
    };
    // Halves go towards the higher number, not away from zero: -0.125 is -12.5 hundredths and
    // becomes -0.12, and -2.5 becomes -2. The double nearest to 1.005 lies just below it, so it is
    // no half and gives 1.00. Text is accepted with either a comma or a point.
    const Case cases[] = {
        {kNull, 2, 0.0},  {0.125, 2, 0.13}, {-0.125, 2, -0.12},   {2.5, 0, 3.0},        {-2.5, 0, -2.0},
        {1.005, 2, 1.00}, {12, 2, 12.0},    {s("12,5"), 0, 13.0}, {s("12.5"), 0, 13.0}, {s("-0,125"), 2, -0.12},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Redondea(c.value, c.decimals), c.expected) << c.value.toString().toStdString();
    }
}

// The table the rounding reads its scales from gives what pow gives, to the bit, on both sides of it.
TEST(Funciones, PotenciaDiezIsWhatPowGives)
{
    // Comparing the bits demands the identical double, where EXPECT_DOUBLE_EQ would let a
    // difference of a few units in the last place pass.
    for (int n = -4; n <= 30; ++n)
        EXPECT_EQ(std::bit_cast<quint64>(PotenciaDiez(n)), std::bit_cast<quint64>(std::pow(10.0, n))) << n;
}

TEST(Funciones, ValorSqlQuotesEveryValueAndWritesNullBare)
{
    // The text made of two quotes shows the doubling: two become four, and the enclosing pair
    // makes six.
    const std::pair<QVariant, QString> cases[] = {
        {kNull, s("Null")},
        {QString(""), s("''")},
        {12, s("'12'")},
        {12.5, s("'12.5'")},  // never a decimal comma in SQL text
        {s("O'Neil"), s("'O''Neil'")},
        {s("''"), s("''''''")},
        {QDate(2013, 2, 1), s("'2013-02-01'")},
        {true, s("'1'")},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(ValorSQL(value), expected) << expected.toStdString();
    // EntreComillas doubles the inner quotes and encloses the text, while DuplicaComillas only
    // doubles them, so its result still needs enclosing. NombreSQL does the same for identifiers
    // with double quotes.
    EXPECT_EQ(EntreComillas(s("d'Ors")), s("'d''Ors'"));
    EXPECT_EQ(DuplicaComillas(s("a'b'c")), s("a''b''c"));
    EXPECT_EQ(NombreSQL(s("a\"b c")), s("\"a\"\"b c\""));
}

TEST(Funciones, NuloGuards)
{
    EXPECT_EQ(NuloACadena(kNull), QString());
    EXPECT_EQ(NuloACadena(12.5), s("12,5"));
    EXPECT_EQ(NuloACadena(QDate(2013, 2, 1)), s("01/02/2013"));

    // A value that can be read as a number comes back unchanged in its own type, so callers may
    // receive text and must convert it themselves. Null, empty text, other text and dates all
    // become 0.
    const QVariant twelve = NuloACero(s("12"));
    EXPECT_EQ(twelve.typeId(), QMetaType::QString);  // returned as the text it is
    EXPECT_EQ(twelve.toString(), s("12"));
    EXPECT_EQ(NuloACero(3.5).toDouble(), 3.5);
    for (const QVariant& v : {kNull, QVariant(QString()), QVariant(s("abc")), QVariant(QDate(2013, 2, 1))})
        EXPECT_EQ(NuloACero(v), QVariant(0)) << v.toString().toStdString();
    // With a comma present, the point separates thousands.
    EXPECT_EQ(NuloACeroDoble(s("1.234,5")), 1234.5);
    EXPECT_EQ(QuitaEspacios(s("  a b  ")), s("a b"));
}

TEST(Funciones, MinimoMaximo)
{
    // Numbers are compared by value; compared as text, "10" would come before "2".
    EXPECT_EQ(Minimo(2, 10), QVariant(2));
    EXPECT_EQ(Maximo(2, 10), QVariant(10));
    EXPECT_EQ(Minimo(s("b"), s("a")), QVariant(s("a")));
    EXPECT_EQ(Minimo(s("B"), s("a")), QVariant(s("B")));  // character codes, not dictionary order
    // With a null on either side the second argument is returned in these calls, so the order of
    // the arguments decides whether the result is 5 or null.
    EXPECT_EQ(Minimo(kNull, 5), QVariant(5));
    EXPECT_EQ(Maximo(5, kNull), QVariant());
    EXPECT_EQ(Maximo(7, 7.0).typeId(), QMetaType::Double);  // equal values give b
}

TEST(Funciones, ComaAPunto)
{
    // The text "0,0" comes back with its comma, whereas "-0,5" gets a point. Empty text passes
    // without an error.
    const std::pair<QString, QString> cases[] = {
        {s("0,0"), s("0,0")},         {s("7"), s("7")},       {s("12,5"), s("12.5")}, {s(""), s("")},
        {s("1234,56"), s("1234.56")}, {s("-0,5"), s("-0.5")},
    };
    for (const auto& [in, out] : cases) {
        Error e;
        EXPECT_EQ(ComaAPunto(in, &e), out);
        EXPECT_EQ(ComaAPuntoDosDecimales(in, &e), out);
        EXPECT_FALSE(e.isSet());
    }
    Error e;
    // Text that is no number is returned as it was, so the Error is the only sign of failure.
    EXPECT_EQ(ComaAPunto(s("abc"), &e), s("abc"));
    EXPECT_EQ(e.number, ErrorNumber::TypeMismatch);
}

TEST(Funciones, TextoAFecha)
{
    // Starts from an unrelated date, so the check below can only pass if the call really stored
    // its result.
    QDate d(1999, 9, 9);
    EXPECT_TRUE(TextoAFecha(s("010213"), d));
    EXPECT_EQ(d, QDate(2013, 2, 1));
    // Cleared because the eight-digit form must give the same date as before, and a leftover value
    // would hide a failure.
    d = {};
    EXPECT_TRUE(TextoAFecha(s("01022013"), d));
    EXPECT_EQ(d, QDate(2013, 2, 1));
    EXPECT_TRUE(TextoAFecha(s("311230"), d));
    EXPECT_EQ(d, QDate(1930, 12, 31));  // century window 1930-2029

    const QDate untouched(2000, 1, 1);
    // An impossible day, empty text, 31 February and a letter among the digits all return false
    // and leave the caller's date as it was.
    for (const QString& bad : {s("999999"), s(""), s("310213"), s("0a0213")}) {
        d = untouched;
        EXPECT_FALSE(TextoAFecha(bad, d)) << bad.toStdString();
        EXPECT_EQ(d, untouched);
    }
    // Returns the date directly, so failure shows as an invalid QDate: 29 February exists in 2012
    // but not in 2013.
    EXPECT_EQ(FechaDesdeTexto(s("290212")), QDate(2012, 2, 29));
    EXPECT_FALSE(FechaDesdeTexto(s("290213")).isValid());
}

TEST(Funciones, FechasDeFicheroYDeImpreso)
{
    EXPECT_EQ(FechaDDMMAA(kNull), s("000000"));
    EXPECT_EQ(FechaDDMMAA(s("  ")), s("000000"));
    EXPECT_EQ(FechaDDMMAA(QDate(2013, 3, 5)), s("050313"));
    EXPECT_EQ(FechaDDMMAA(s("2013-03-05")), s("050313"));  // as the database keeps dates
    EXPECT_EQ(FechaDDMMAA(s("05/03/2013")), s("050313"));
    // Text that is not recognised as a date is passed through, so the result is not certain to be
    // six digits.
    EXPECT_EQ(FechaDDMMAA(s("abc")), s("abc"));
    EXPECT_EQ(FechaConMesEnLetra(QDate(2013, 3, 5)), s("5 de MARZO de 2013"));
    EXPECT_EQ(FechaConMesEnLetra(QDate(2013, 12, 25)), s("25 de DICIEMBRE de 2013"));
}

TEST(Funciones, FlagsAndCheckBoxes)
{
    // Only 1 counts as checked; 2 does not. In the other direction -1 gives 1, although
    // EnteroABooleano takes -1 as false.
    EXPECT_FALSE(CheckABooleano(2));
    EXPECT_FALSE(CheckABooleano(0));
    EXPECT_TRUE(CheckABooleano(1));
    EXPECT_EQ(BooleanoACheck(-1), 1);
    EXPECT_EQ(BooleanoACheck(0), 0);
    EXPECT_FALSE(EnteroABooleano(-1));

    EXPECT_EQ(BooleanoSN(true), s("S"));
    EXPECT_EQ(BooleanoSN(0), s("N"));
    // The three functions differ on null: BooleanoSN gives empty text, ValorSNBlanco one blank and
    // ValorSN "N".
    EXPECT_EQ(BooleanoSN(kNull), QString());
    EXPECT_EQ(BooleanoSN(s("xyz")), QString());
    EXPECT_EQ(ValorSNBlanco(kNull), s(" "));
    EXPECT_EQ(ValorSNBlanco(-1), s("S"));

    EXPECT_EQ(ValorSN(kNull), s("N"));
    EXPECT_EQ(ValorSN(s(" ")), s("N"));
    EXPECT_EQ(ValorSN(1), s("S"));
    EXPECT_EQ(ValorSN(s("True")), s("S"));
    EXPECT_EQ(ValorSN(0), s("N"));
    Error e;
    EXPECT_EQ(ValorSN(s("quizá"), &e), s("N"));
    EXPECT_EQ(e.number, ErrorNumber::TypeMismatch);  // reported, not silently turned into a flag

    EXPECT_TRUE(SNABooleano(s("S")));
    EXPECT_FALSE(SNABooleano(s("s")));
    EXPECT_EQ(SNASiNo(s("S")), s("Si"));
    EXPECT_EQ(SNASiNo(s("x")), s("No"));
}

TEST(Funciones, CharactersAndPositions)
{
    EXPECT_TRUE(EsDigito(u'0'));
    EXPECT_FALSE(EsDigito(u'a'));
    // Only upper-case letters count, with Ñ among them. ParteCifNif below shows the same rule for
    // its end letters.
    EXPECT_TRUE(EsLetra(QChar(0x00D1)));   // Ñ
    EXPECT_FALSE(EsLetra(QChar(0x00F1)));  // ñ
    EXPECT_FALSE(EsLetra(u'a'));
    EXPECT_TRUE(EsLetra(u'Z'));
    // Searches from the right but counts from the left, starting at 1: the last backslash is the
    // fifth character. Text that is not found gives 0.
    EXPECT_EQ(PosicionDesdeDerecha(s("\\"), s("C:\\a\\b.txt")), 5);
    EXPECT_EQ(PosicionDesdeDerecha(s("A"), s("banana")), 0);  // case-sensitive
    EXPECT_EQ(CuentaCaracter(s("a,b,,c"), u','), 3);
    EXPECT_EQ(Espaciar(s("12345"), 1), s("1 2 3 4 5"));
    EXPECT_EQ(Espaciar(s(""), 4), QString());
}

TEST(Funciones, ParteCifNifSplitsTheThreeBoxes)
{
    // One call of ParteCifNif: part 1 is a letter at the start, part 2 what lies between and part
    // 3 a letter at the end. The flag spreads the characters of part 2 apart, with blancos blanks
    // between them.
    struct Caso {
        const char* cif;
        int parte;
        bool espaciado;
        int blancos;
        const char* esperado;
    };
    // A single letter is both start and end, so "B" gives B for parts 1 and 3 and nothing for part
    // 2.
    const Caso casos[] = {
        {"B12345678", 1, true, 4, "B"},
        {"B12345678", 2, true, 4, "1    2    3    4    5    6    7    8"},
        {"B12345678", 3, true, 4, ""},
        {"B12345678", 2, true, 0, "1    2    3    4    5    6    7    8"},  // 0 blanks means four
        {"B12345678", 2, false, 0, "12345678"},
        {"B12345678", 2, true, 1, "1 2 3 4 5 6 7 8"},
        {"12345678Z", 1, true, 4, ""},
        {"12345678Z", 2, false, 0, "12345678"},
        {"12345678Z", 3, true, 4, "Z"},
        {"X1234567L", 1, false, 0, "X"},
        {"X1234567L", 2, false, 0, "1234567"},
        {"X1234567L", 3, false, 0, "L"},
        {"Ñ1234567T", 1, false, 0, "Ñ"},
        {"b12345678", 1, false, 0, ""},  // lower case is not a letter here
        {"b12345678", 2, false, 0, "b12345678"},
        // A letter at neither end: the whole text.
        {"123456789", 2, false, 0, "123456789"},
        {"123456789", 1, false, 0, ""},
        {"123456789", 3, false, 0, ""},
        {"B", 1, false, 0, "B"},
        {"B", 2, true, 4, ""},
        {"B", 3, false, 0, "B"},
        {"", 1, true, 4, ""},
        {"", 2, true, 4, ""},
        {"", 3, true, 4, ""},
    };
    for (const Caso& c : casos) {
        // Adds the text and the part to any failure, since all cases share the same EXPECT line.
        SCOPED_TRACE(std::string(c.cif) + " " + std::to_string(c.parte));
        EXPECT_EQ(ParteCifNif(QString::fromUtf8(c.cif), c.parte, c.espaciado, c.blancos),
                  QString::fromUtf8(c.esperado));
    }
}

TEST(Funciones, SepararCadena)
{
    struct Case {
        QString text;
        QStringList pieces;
    };
    const Case cases[] = {
        {s("a,,b"), {s("a"), s(""), s("b")}},
        {s("a,"), {s("a"), s("")}},
        {s(" a,b "), {s("a"), s("b")}},
        {s("abc"), {s("abc")}},
    };
    for (const Case& c : cases) {
        // The old entry shows that the pieces replace what the list held and are not appended to
        // it.
        QStringList pieces{s("old")};
        EXPECT_EQ(SepararCadena(c.text, s(","), 1, pieces), c.pieces.size());
        EXPECT_EQ(pieces, c.pieces) << c.text.toStdString();
        EXPECT_EQ(CuentaPiezas(c.text, s(",")), c.pieces.size());
    }
    QStringList kept{s("old")};
    // Blank text gives 0 pieces and leaves the list alone, so after a 0 the caller still has the
    // earlier contents.
    EXPECT_EQ(SepararCadena(s("   "), s(","), 1, kept), 0);
    EXPECT_EQ(kept, QStringList{s("old")});
    QStringList two;
    // The third argument equals the length of the separator in each of these calls, 2 for ";;".
    EXPECT_EQ(SepararCadena(s("a;;b;;c"), s(";;"), 2, two), 3);
    EXPECT_EQ(two, (QStringList{s("a"), s("b"), s("c")}));
}

TEST(Funciones, PaddingNeverCuts)
{
    struct Case {
        QString result;
        QString expected;
    };
    // The width is a minimum, so 12345 in three columns stays whole. Zeros go in front of a minus
    // sign too, giving 00-5. With a fill of two characters the result can pass the width: two
    // missing characters add "xy" twice, for a length of six.
    const Case cases[] = {
        {RellenaCeros(kNull, 3), s("000")},
        {RellenaCeros(12345, 3), s("12345")},
        {RellenaCeros(-5, 4), s("00-5")},
        {RellenaCeros(s(" 7 "), 3), s("007")},
        {RellenaCerosCopia(7, 2), s("07")},
        {RellenaEspacios(s(" ab "), 4), s("ab  ")},
        {RellenaEspacios(s("abcdef"), 4), s("abcdef")},
        {RellenaEspacios(kNull, 2), s("  ")},
        {RellenarDerecha(s("ab"), 4, s("xy")), s("abxyxy")},  // the fill repeated whole
        {RellenarIzquierda(s("ab"), 4, s("xy")), s("xyxyab")},
        {RellenaCeros(12.5, 6), s("0012,5")},
        {FormateaVariedad(s("...")), s("000")},
        {FormateaVariedad(s("7")), s("007")},
        {FormateaNumero(12.6, 5), s("   13")},
        {FormateaNumero(kNull, 3), s("   ")},
        {FormateaNumero(123456, 3), s("123456")},
        {FormateaNumero(0, 3), s("  0")},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, c.expected);
}

TEST(Funciones, PorcentajeSobreTotal)
{
    // The share is taken of 100 plus the value: 25 of 125 is 20 percent, and 10 of 110 is 9.0909,
    // rounded to 9.09. With true, 35 gives the same 20 as 25 does, which fits taking 10 off first;
    // 5 would then be negative and gives 0.
    EXPECT_DOUBLE_EQ(PorcentajeSobreTotal(25, false), 20.0);
    EXPECT_DOUBLE_EQ(PorcentajeSobreTotal(35, true), 20.0);
    EXPECT_DOUBLE_EQ(PorcentajeSobreTotal(5, true), 0.0);  // never below 0
    EXPECT_DOUBLE_EQ(PorcentajeSobreTotal(-5, false), 0.0);
    EXPECT_DOUBLE_EQ(PorcentajeSobreTotal(10, false), 9.09);
}

TEST(Funciones, TextFormIgnoresTheProcessLocale)
{
    // A default-constructed QLocale copies the current default, so it must be taken before
    // setDefault() changes it.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // EXPECT rather than ASSERT matters here: a failed ASSERT would return before the locale is
    // restored and affect later tests.
    EXPECT_EQ(NuloACadena(1234.56), s("1234,56"));
    EXPECT_EQ(RellenaCeros(0.5, 5), s("000,5"));
    EXPECT_EQ(ValorSQL(1234.56), s("'1234.56'"));
    EXPECT_EQ(ComaAPunto(s("1234,56")), s("1234.56"));
    QLocale::setDefault(saved);
}
