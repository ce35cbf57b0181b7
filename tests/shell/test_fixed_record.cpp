/*
 * Exercises a fixed-width text format: a Layout gives each field a 1-based column and a width,
 * write() turns a Values map into one line, and read() turns a line back into Values. Both return
 * an object that tests false on success and otherwise tells the line and, where one is to blame,
 * the field. Most of the early tests share sampleLayout() and sampleValues() and change one value
 * or a few columns to provoke a single outcome. The later ones send records through a TextFile
 * writer, round-trip the layouts of two record tables and check the hash computed by
 * CodigoControl.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "shell/text/fixed_record.h"
#include "shell/text/registros_remesa.h"
#include "shell/text/text_file.h"

using namespace FixedRecord;

namespace {

// One field of each kind, with a gap between two of them.
Layout sampleLayout()
{
    // Numbers are zero-filled unless the field's fill is changed, so 7 in these four columns is
    // written as three blanks and a 7, not as "0007".
    Field blanksLeft = integer(QStringLiteral("Paginas"), 35, 4);
    blanksLeft.fill = QLatin1Char(' ');
    // The fields cover columns 1 to 38 and the length is 40, so columns 39 and 40 belong to no
    // field and are written as blanks. Tests below use these column numbers in their expected
    // lines and messages, so moving a field means changing them too.
    return {QStringLiteral("XYZ"),
            40,
            {constant(QStringLiteral("Tipo"), 1, QStringLiteral("XYZ")), text(QStringLiteral("Nombre"), 4, 6),
             integer(QStringLiteral("Numero"), 10, 4), decimal(QStringLiteral("Importe"), 14, 6, 2),
             date(QStringLiteral("Fecha"), 20), date(QStringLiteral("FechaLarga"), 26, 8),
             flag(QStringLiteral("Marca"), 34), blanksLeft}};
}

// Tipo has no entry because a constant field takes its text from the layout. Importe has one
// decimal more than its field keeps, to force rounding, and FechaLarga is given as ISO text to
// show that a date need not arrive as a QDate.
Values sampleValues()
{
    return {{QStringLiteral("Nombre"), QStringLiteral("Peña")},
            {QStringLiteral("Numero"), 42},
            {QStringLiteral("Importe"), 12.345},
            {QStringLiteral("Fecha"), QDate(2013, 3, 5)},
            {QStringLiteral("FechaLarga"), QStringLiteral("2013-12-31")},
            {QStringLiteral("Marca"), true},
            {QStringLiteral("Paginas"), 7}};
}

// A value of the field's kind that fits it.
QVariant sampleFor(const Field& f)
{
    switch (f.kind) {
    // Twelve characters repeated 30 times give 360, cut to the field's width. The text has no
    // blanks that trimming could remove and no lower case that an upper-casing layout would
    // change, so it can come back exactly as given.
    case Kind::Text: return QStringLiteral("AÑB7CDEFGHIJ").repeated(30).left(f.width);
    // Taking the leftmost digits keeps the number within a narrow field: width 3 gives 987. Fields
    // wider than seven columns get 9876543 and leave the rest to the fill.
    case Kind::Integer: return QStringLiteral("9876543").left(f.width).toLongLong();
    case Kind::Decimal: return 1.25;
    case Kind::Date:
    case Kind::LooseDate:
    // The year 13 means 2013 in the ordinary, loose and birth date readings, so a two-digit year
    // does not change this date on the way back.
    case Kind::BirthDate: return QDate(2013, 3, 5);
    case Kind::LeadingDigits: return QStringLiteral("9876543").left(f.width).toLongLong();
    case Kind::Flag: return true;
    }
    // Reached only by a kind that has no case above; the value is then an invalid QVariant.
    return {};
}

}  // namespace

TEST(FixedRecord, WritesEachKindAtItsColumns)
{
    QString line;
    // ASSERT rather than EXPECT, since the checks that follow mean nothing if no line was written.
    ASSERT_FALSE(write(sampleLayout(), sampleValues(), 1, line));
    // Text blank-filled, numbers zero-filled, 12.345 rounded half up to 1235, "ddmmyy", "ddmmyyyy", "S", then a
    // number right-aligned in blanks and the line blank-filled to its length.
    EXPECT_EQ(line, QStringLiteral("XYZPeña  004200123505031331122013S   7  "));
    EXPECT_EQ(line.size(), 40);

    Values back;
    ASSERT_FALSE(read(sampleLayout(), line, 1, back));
    EXPECT_EQ(back.value(QStringLiteral("Nombre")), QStringLiteral("Peña"));
    EXPECT_EQ(back.value(QStringLiteral("Numero")).toLongLong(), 42);
    // The line holds 001235, so what comes back is the rounded 12.35 and not the 12.345 that was
    // given.
    EXPECT_DOUBLE_EQ(back.value(QStringLiteral("Importe")).toDouble(), 12.35);
    EXPECT_EQ(back.value(QStringLiteral("Fecha")).toDate(), QDate(2013, 3, 5));
    EXPECT_EQ(back.value(QStringLiteral("FechaLarga")).toDate(), QDate(2013, 12, 31));
    EXPECT_EQ(back.value(QStringLiteral("Marca")), QVariant(true));
    EXPECT_EQ(back.value(QStringLiteral("Paginas")).toLongLong(), 7);
}

// An empty Values is no error: each field without a value is filled with its own blank form, and a
// zero-filled date reads back as null rather than as a bad date.
TEST(FixedRecord, MissingValuesAreBlanksZerosAndN)
{
    QString line;
    ASSERT_FALSE(write(sampleLayout(), {}, 1, line));
    // The 24 zeros are Numero (4), Importe (6), Fecha (6) and FechaLarga (8). The six blanks after
    // the N are the four of Paginas, whose fill is a blank, and the two columns after it.
    EXPECT_EQ(line, QStringLiteral("XYZ      ") + QString(24, QLatin1Char('0')) + QStringLiteral("N      "));
    Values back;
    ASSERT_FALSE(read(sampleLayout(), line, 1, back));
    EXPECT_TRUE(back.value(QStringLiteral("Fecha")).isNull());
    EXPECT_TRUE(back.value(QStringLiteral("FechaLarga")).isNull());
    EXPECT_EQ(back.value(QStringLiteral("Nombre")), QString());
}

TEST(FixedRecord, UpperCaseLayoutsStayWithinWindows1252)
{
    // A length of 0 lets the line end with its last field, here at column 8. The last member turns
    // on upper-casing.
    Layout l{QStringLiteral("U"), 0, {text(QStringLiteral("Texto"), 1, 8)}, true};
    QString line;
    ASSERT_FALSE(write(l, {{QStringLiteral("Texto"), QStringLiteral("ñandú ß")}}, 1, line));
    // The ß stays as it is, although full Unicode upper-casing would turn it into "SS" and so
    // change the number of characters.
    EXPECT_EQ(line, QStringLiteral("ÑANDÚ ß "));
}

TEST(FixedRecord, WriteErrorsNameLineAndField)
{
    // One bad value for one field of the sample, with the complete message expected for it.
    struct Case {
        const char* field;
        QVariant value;
        QString expected;
    };
    const Case cases[] = {
        {"Nombre", QStringLiteral("Demasiado"),
         QStringLiteral("Línea 4, campo Nombre: «Demasiado» no cabe en 6 caracteres")},
        {"Numero", QStringLiteral("12a"),
         QStringLiteral("Línea 4, campo Numero: «12a» no es un número entero sin signo")},
        {"Numero", -3, QStringLiteral("Línea 4, campo Numero: «-3» no es un número entero sin signo")},
        {"Importe", QStringLiteral("mucho"),
         QStringLiteral("Línea 4, campo Importe: «mucho» no es un número sin signo")},
        {"Fecha", QStringLiteral("ayer"), QStringLiteral("Línea 4, campo Fecha: «ayer» no es una fecha")},
        {"Marca", QStringLiteral("quizá"), QStringLiteral("Línea 4, campo Marca: «quizá» no es un valor sí o no")},
    };
    // Each round starts from good values and spoils just one, so the error can only come from that
    // field.
    for (const Case& c : cases) {
        Values v = sampleValues();
        v.insert(QString::fromLatin1(c.field), c.value);
        // A line that already holds text shows that a failed write leaves its output argument
        // alone.
        QString line = QStringLiteral("untouched");
        const Error e = write(sampleLayout(), v, 4, line);
        EXPECT_EQ(e.description, c.expected) << c.field;
        EXPECT_EQ(line, QStringLiteral("untouched"));
    }
    Values v = sampleValues();
    // Three characters fit the field's six, so width is not the problem. The euro sign exists in
    // Windows-1252 but U+0101 does not, and that one is refused.
    v.insert(QStringLiteral("Nombre"), QStringLiteral("a€\u0101"));
    QString line;
    const Error e = write(sampleLayout(), v, 4, line);
    ASSERT_TRUE(e);
    EXPECT_TRUE(e.description.contains(QStringLiteral("la línea 4, campo Nombre"))) << e.description.toStdString();
}

// A field marked with cut() shortens a value that is too long, where a plain field reports an
// error. For numbers this drops the last digits, not the first: 12345 in three columns becomes
// 123.
TEST(FixedRecord, CutFieldsKeepTheirLeftmostCharacters)
{
    Layout l{
        QStringLiteral("C"), 0, {cut(text(QStringLiteral("Nombre"), 1, 4)), cut(integer(QStringLiteral("Exp"), 5, 3))}};
    QString line;
    ASSERT_FALSE(
        write(l, {{QStringLiteral("Nombre"), QStringLiteral("Gonzalo")}, {QStringLiteral("Exp"), 12345}}, 1, line));
    EXPECT_EQ(line, QStringLiteral("Gonz123"));
}

TEST(FixedRecord, ReadErrorsNameLineAndField)
{
    QString good;
    ASSERT_FALSE(write(sampleLayout(), sampleValues(), 1, good));
    // Overwrites part of a copy from a 1-based column and keeps the length, so the fault lies in
    // the content. The lambda returns by value, which matters because replace() returns a
    // reference to the temporary copy.
    auto with = [&](int column, const QString& text) { return QString(good).replace(column - 1, text.size(), text); };
    struct Case {
        QString line;
        Fault::What what;
        QString message;
    };
    // A short line names the field in which it ends: 30 characters stop inside FechaLarga, columns
    // 26 to 33. A line that is too long has no such field, so its message names only the line. The
    // other cases keep the length of 40 and break one field each, among them a signed amount and a
    // 31 February.
    const Case cases[] = {
        {good.left(30), Fault::What::ShortLine,
         QStringLiteral("Línea 9, campo FechaLarga: la línea tiene 30 caracteres y debe tener 40")},
        {good + QLatin1Char(' '), Fault::What::LongLine,
         QStringLiteral("Línea 9: la línea tiene 41 caracteres y debe tener 40")},
        {with(11, QStringLiteral("x")), Fault::What::BadNumber,
         QStringLiteral("Línea 9, campo Numero: las columnas 10 a 13 no tienen un número")},
        {with(14, QStringLiteral("-1")), Fault::What::BadNumber,
         QStringLiteral("Línea 9, campo Importe: las columnas 14 a 19 no tienen un número")},
        {with(20, QStringLiteral("310213")), Fault::What::BadDate,
         QStringLiteral("Línea 9, campo Fecha: las columnas 20 a 25 no tienen una fecha")},
        {with(26, QStringLiteral("3112201 ")), Fault::What::BadDate,
         QStringLiteral("Línea 9, campo FechaLarga: las columnas 26 a 33 no tienen una fecha")},
        {with(34, QStringLiteral("X")), Fault::What::BadFlag,
         QStringLiteral("Línea 9, campo Marca: la columna 34 no tiene S ni N")},
    };
    for (const Case& c : cases) {
        Values v;
        // The 9 is only the number to report; read() gets a single line and has no position of its
        // own.
        const Fault f = read(sampleLayout(), c.line, 9, v);
        EXPECT_EQ(f.what, c.what) << c.message.toStdString();
        EXPECT_EQ(f.line, 9);
        EXPECT_EQ(f.message(), c.message);
    }
}

TEST(FixedRecord, ValuesReadFollowTheLayoutAsItStands)
{
    // A name given to two fields holds the last one's value.
    Layout l{QStringLiteral("ABC"),
             9,
             {text(QStringLiteral("A"), 1, 3), integer(QStringLiteral("B"), 4, 3), text(QStringLiteral("A"), 7, 3)}};
    Values v;
    // Both A fields are read, "uno" and then "tre", but a name holds one value, which is why the
    // size is 2 with three fields.
    ASSERT_FALSE(read(l, QStringLiteral("uno002tre"), 1, v));
    EXPECT_EQ(v.value(QStringLiteral("A")), QVariant(QStringLiteral("tre")));
    EXPECT_EQ(v.value(QStringLiteral("B")), QVariant(qint64(2)));
    EXPECT_EQ(v.size(), 2);
    // A name set after the read, and one set again.
    v.insert(QStringLiteral("B"), 7);
    v.insert(QStringLiteral("Otro"), QStringLiteral("x"));
    EXPECT_EQ(v.value(QStringLiteral("B")), QVariant(7));
    EXPECT_EQ(v.value(QStringLiteral("Otro")), QVariant(QStringLiteral("x")));
    EXPECT_EQ(v.value(QStringLiteral("A")), QVariant(QStringLiteral("tre")));
    // The same layout with a field renamed reads by the new name.
    l.fields[2].name = QStringLiteral("C");
    ASSERT_FALSE(read(l, QStringLiteral("uno002tre"), 2, v));
    // With the third field renamed, A belongs to the first field alone and gives "uno" again.
    EXPECT_EQ(v.value(QStringLiteral("A")), QVariant(QStringLiteral("uno")));
    EXPECT_EQ(v.value(QStringLiteral("C")), QVariant(QStringLiteral("tre")));
    // The second read went into the same Values, so the name added by hand is gone: read()
    // replaces the contents instead of merging into them.
    EXPECT_FALSE(v.value(QStringLiteral("Otro")).isValid());
}

TEST(FixedRecord, LinesThatLostTrailingBlanks)
{
    // A takes columns 1 to 3, N 4 to 5 and B 6 to 15, so a complete line has 15 characters.
    const Layout l{
        QStringLiteral("T"),
        0,
        {text(QStringLiteral("A"), 1, 3), integer(QStringLiteral("N"), 4, 2), text(QStringLiteral("B"), 6, 10)}};
    Values v;
    // Seven characters end inside B. With Ends::MayBeCut the missing columns count as blanks, and
    // B is the "xy" that is left.
    EXPECT_FALSE(read(l, QStringLiteral("ab 07xy"), 1, v, Ends::MayBeCut));
    EXPECT_EQ(v.value(QStringLiteral("B")), QStringLiteral("xy"));
    EXPECT_EQ(v.value(QStringLiteral("N")).toLongLong(), 7);
    // Exact lines must hold every field.
    EXPECT_EQ(read(l, QStringLiteral("ab 07xy"), 1, v).what, Fault::What::ShortLine);
    // The line stops after the first digit of N. The fault carries both numbers, 5 columns needed
    // and 4 present, because "0" could be the start of any number from 00 to 09.
    const Fault f = read(l, QStringLiteral("ab 0"), 2, v, Ends::MayBeCut);
    EXPECT_EQ(f.what, Fault::What::ShortLine);
    EXPECT_EQ(f.field, QStringLiteral("N"));
    EXPECT_EQ(f.needed, 5);
    EXPECT_EQ(f.lineLength, 4);
}

TEST(FixedRecord, ColumnsMissingAtTheEndReadAsBlanks)
{
    // Each kind read from the line cut after the text "ab": as when its columns hold blanks.
    const Layout l = sampleLayout();
    // Five characters and 35 blanks make the full 40. The values read from this line are the
    // reference for the shortened ones.
    const QString blanks = QStringLiteral("XYZab") + QString(35, QLatin1Char(' '));
    Values full;
    ASSERT_FALSE(read(l, blanks, 1, full));
    // The line "ab" ending with these characters from the column.
    auto endsWith = [](int column, const char* last) {
        return QStringLiteral("XYZab").leftJustified(column - 1, QLatin1Char(' ')) + QLatin1String(last);
    };
    // A number or date that is cut off is accepted while what remains of it is blank. Once a digit
    // is there the rest may be lost, so even "00" in the four columns of Numero is refused.
    const struct {
        QString line;
        const char* field;  // short at this field; nullptr: read as blanks
    } cases[] = {
        {QStringLiteral("XYZab"), nullptr},      {endsWith(14, "   "), nullptr},  // inside a blank Importe
        {endsWith(10, "00"), "Numero"},          {endsWith(14, "0001"), "Importe"}, {endsWith(20, "310"), "Fecha"},
        {endsWith(26, "3112201"), "FechaLarga"}, {endsWith(35, " 1"), "Paginas"},
    };
    for (const auto& c : cases) {
        Values v;
        const Fault f = read(l, c.line, 3, v, Ends::MayBeCut);
        if (!c.field) {
            EXPECT_FALSE(f) << f.message().toStdString();
            for (const char* name : {"Nombre", "Numero", "Importe", "Fecha", "FechaLarga", "Marca", "Paginas"})
                EXPECT_EQ(v.value(QLatin1String(name)), full.value(QLatin1String(name))) << name;
            // These fixed expectations are needed besides the comparison, which would also pass if
            // both reads went wrong in the same way. Blank columns give 0 for a number and null
            // for a date or a flag.
            EXPECT_EQ(v.value(QStringLiteral("Numero")), QVariant(qint64(0)));
            EXPECT_TRUE(v.value(QStringLiteral("Fecha")).isNull());
            EXPECT_TRUE(v.value(QStringLiteral("Marca")).isNull());
            EXPECT_EQ(v.value(QStringLiteral("Nombre")), QStringLiteral("ab"));
        } else {
            EXPECT_EQ(f.what, Fault::What::ShortLine) << c.field;
            EXPECT_EQ(f.field, QLatin1String(c.field));
            EXPECT_EQ(f.lineLength, c.line.size());
        }
    }
}

// These two kinds turn an impossible date into a null value, where an ordinary date field reports
// BadDate. They differ in how they choose the century of a two-digit year.
TEST(FixedRecord, LooseAndBirthDatesNeverRefuse)
{
    const Layout l{QStringLiteral("D"), 0, {looseDate(QStringLiteral("F"), 1), birthDate(QStringLiteral("N"), 7)}};
    const struct {
        const char* line;
        QDate fecha, nacimiento;
    } cases[] = {
        {"150720010125", QDate(2020, 7, 15), QDate(1925, 1, 1)},  // two-digit years: 1930-2029, births up to 2013
        {"010130010113", QDate(1930, 1, 1), QDate(2013, 1, 1)},
        {"311229010114", QDate(2029, 12, 31), QDate(1914, 1, 1)},
        {"000000      ", QDate(), QDate()},
        {"310213AB0101", QDate(), QDate()},  // 31 February, letters
    };
    for (const auto& c : cases) {
        Values v;
        ASSERT_FALSE(read(l, QLatin1String(c.line), 1, v)) << c.line;
        EXPECT_EQ(v.value(QStringLiteral("F")).toDate(), c.fecha) << c.line;
        EXPECT_EQ(v.value(QStringLiteral("N")).toDate(), c.nacimiento) << c.line;
        // The value itself must be null, since toDate() alone gives an invalid QDate for other
        // unusable values too.
        EXPECT_EQ(v.value(QStringLiteral("F")).isNull(), !c.fecha.isValid()) << c.line;
    }
    // Written as dates are.
    QString line;
    // Writing keeps only the last two digits of the year and does not check the window: 1925
    // becomes "25", which the loose date would read as 2025.
    ASSERT_FALSE(write(l, {{QStringLiteral("F"), QDate(1925, 1, 1)}, {QStringLiteral("N"), QVariant()}}, 1, line));
    EXPECT_EQ(line, QStringLiteral("010125000000"));
}

// Blanks before the number are skipped and reading stops at the first character that is no digit:
// " 7 9 " gives 7 and "12A45" gives 12. No digit at the start gives 0 instead of an error.
TEST(FixedRecord, LeadingDigitsNeverRefuse)
{
    const Layout l{QStringLiteral("L"), 0, {leadingDigits(QStringLiteral("P"), 1, 5)}};
    for (const auto& [text, n] : {std::pair{"00123", 123}, {"12A45", 12}, {" 7 9 ", 7}, {"A1234", 0}, {"     ", 0}}) {
        Values v;
        ASSERT_FALSE(read(l, QString::fromLatin1(text), 1, v)) << text;
        EXPECT_EQ(v.value(QStringLiteral("P")).toLongLong(), n) << text;
    }
    QString line;
    ASSERT_FALSE(write(l, {{QStringLiteral("P"), 42}}, 1, line));
    EXPECT_EQ(line, QStringLiteral("00042"));
}

TEST(FixedRecord, OnlyTrailingTextMayBeCut)
{
    // A number at 4-5, text after it up to a length of 15.
    const Layout l{QStringLiteral("T"),
                   15,
                   {text(QStringLiteral("A"), 1, 3), text(QStringLiteral("B"), 4, 2),
                    integer(QStringLiteral("N"), 6, 2), text(QStringLiteral("C"), 8, 8)}};
    Values v;
    // A, B and N fill columns 1 to 7, so this line ends just before C, which may be missing
    // altogether and reads as empty text.
    EXPECT_FALSE(read(l, QStringLiteral("abcde07"), 1, v, Ends::TextMayBeCut));
    EXPECT_EQ(v.value(QStringLiteral("C")), QString());
    EXPECT_FALSE(read(l, QStringLiteral("abcde07xyz"), 1, v, Ends::TextMayBeCut));
    EXPECT_EQ(v.value(QStringLiteral("C")), QStringLiteral("xyz"));
    // Cut before the number ends, even inside blanks: the field where the line ends is named.
    for (const char* cut : {"abcde0", "abc", "abcd"}) {
        const Fault f = read(l, QLatin1String(cut), 2, v, Ends::TextMayBeCut);
        EXPECT_EQ(f.what, Fault::What::ShortLine) << cut;
        // B covers columns 4 and 5, so a line of 3 or 4 characters ends before B is complete. Only
        // "abcde0", with 6, gets as far as N. Text is refused here because a number still follows
        // it.
        EXPECT_EQ(f.field, QLatin1String(QByteArray(cut).size() >= 5 ? "N" : "B")) << cut;
    }
    // Leniency at the end does not extend to extra columns: 16 characters exceed the length of 15,
    // even though the surplus is blank.
    EXPECT_EQ(read(l, QStringLiteral("abcde07").leftJustified(16, QLatin1Char(' ')), 3, v, Ends::TextMayBeCut).what,
              Fault::What::LongLine);
}

// Read as the control code reads a line, upper-cased: "s" is yes too.
TEST(FixedRecord, LooseFlagsAreYesOnlyForSInEitherCase)
{
    // Unlike flag(), which reports BadFlag for an X, flagS() accepts any character and treats all
    // but S and s as no, a blank included.
    const Layout l{QStringLiteral("F"), 0, {flagS(QStringLiteral("M"), 1)}};
    for (const auto& [text, yes] :
         {std::pair{"S", true}, {"s", true}, {"N", false}, {"n", false}, {"X", false}, {" ", false}}) {
        Values v;
        ASSERT_FALSE(read(l, QString::fromLatin1(text), 1, v)) << text;
        EXPECT_EQ(v.value(QStringLiteral("M")), QVariant(yes)) << text;
    }
}

TEST(FixedRecord, FileLinesAreWindows1252WithCrLf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.txt"));
    TextFile::Writer w;
    ASSERT_FALSE(w.open(path, TextFile::Writer::Mode::Replace));
    ASSERT_FALSE(write(w, sampleLayout(), sampleValues()));
    Values bad = sampleValues();
    bad.insert(QStringLiteral("Numero"), QStringLiteral("x"));
    const Error e = write(w, sampleLayout(), bad);
    EXPECT_TRUE(e.description.startsWith(QStringLiteral("Línea 2, campo Numero:"))) << e.description.toStdString();
    // Closing comes before reading the file back, so that nothing is still held in the writer.
    ASSERT_FALSE(w.close());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The literal is split after \xF1 because a hex escape takes in every hex digit that follows,
    // and the "a" would become part of it. Only the first record is in the file: the failed one
    // left no partial line.
    EXPECT_EQ(bytes, QByteArray("XYZPe\xF1"
                                "a  004200123505031331122013S   7  \r\n"));
}

TEST(RecordLayouts, EveryTypeReadsBackWhatItWrote)
{
    // Pointers, because an initializer list cannot hold references to the two tables.
    for (const RecordLayoutTable* table : {&Funciones::oRegistrosRemesa(), &Funciones::oRegistrosFicha()}) {
        for (const RecordLayout& layout : table->all()) {
            Values given;
            for (const Field& f : layout.fields)
                if (f.constant.isNull()) given.insert(f.name, sampleFor(f));
            QString line;
            ASSERT_FALSE(write(layout, given, 1, line)) << layout.type().toStdString();
            EXPECT_EQ(line.size(), layout.length) << layout.type().toStdString();
            EXPECT_FALSE(table->checkLine(line, 1));
            Values back;
            ASSERT_FALSE(read(layout, line, 1, back)) << layout.type().toStdString();
            for (const Field& f : layout.fields) {
                // A constant padded with blanks comes back trimmed like other text, so the
                // expected value is trimmed as well.
                const QVariant expected =
                    f.constant.isNull() ? given.value(f.name) : QVariant(f.constant.toString().trimmed());
                if (f.kind == Kind::Decimal)
                    EXPECT_DOUBLE_EQ(back.value(f.name).toDouble(), expected.toDouble()) << f.name.toStdString();
                else
                    EXPECT_EQ(back.value(f.name).toString(), expected.toString())
                        << layout.type().toStdString() << " " << f.name.toStdString();
            }
        }
    }
}

TEST(RecordLayouts, KeyAndDataAtTheirColumns)
{
    const RecordLayout* der = Funciones::oRegistrosRemesa().find(QStringLiteral("DER"));
    ASSERT_NE(der, nullptr);
    // Covers several ways of giving a flag: true and the text "1" are written as S, false and 0 as
    // N. The amount 0.005 rounds up to 0.01 and appears as 0000001, without a decimal point.
    const Values v{{QStringLiteral("ProvinciaDec"), QStringLiteral("41")},
                   {QStringLiteral("NumExpediente"), 123456789},  // keeps its first seven
                   {QStringLiteral("NifLetraIni"), QStringLiteral(" ")},
                   {QStringLiteral("NifCuerpo"), QStringLiteral("12345678")},
                   {QStringLiteral("NifLetraFin"), QStringLiteral("Z")},
                   {QStringLiteral("FSOLDERTOD"), true},
                   {QStringLiteral("FSOLDERPAR"), false},
                   {QStringLiteral("FSOLTODSUP"), QStringLiteral("1")},
                   {QStringLiteral("FSOLPARSUP"), 0},
                   {QStringLiteral("FSOLUGMPRF"), 0.005}};
    QString line;
    ASSERT_FALSE(write(*der, v, 1, line));
    EXPECT_EQ(line, QStringLiteral("DER411234567 12345678Z000000SNNSN0000001 000000          "));

    const RecordLayout* dg0 = Funciones::oRegistrosRemesa().find(QStringLiteral("DG0"));
    ASSERT_NE(dg0, nullptr);
    ASSERT_FALSE(write(*dg0,
                       {{QStringLiteral("ProvinciaDec"), QStringLiteral("06")},
                        {QStringLiteral("NumExpediente"), 77},
                        {QStringLiteral("EntidadBloque"), QStringLiteral("E1       0000")}},
                       1, line));
    // NumExpediente 77 is zero-filled to its seven columns, 0000077, and the blanks inside
    // EntidadBloque are kept.
    EXPECT_EQ(line.left(70), QStringLiteral("DG0130106000007700000000000000000000000000000000000000000E1       0000"));
    // mid() counts from 0, so this is columns 840 to 844, which no given value fills.
    EXPECT_EQ(line.mid(839, 5), QStringLiteral("00000"));
    EXPECT_EQ(line.size(), 900);
}

// Each step multiplies the running value by 31 and adds the next byte, and the result is given as
// five digits with leading zeros. Beyond five digits only the last ones stay: 2001986 gives 01986.
// Bytes count as 0 to 255, so the euro sign adds 128 and not a negative number.
TEST(ControlCode, HashOverWindows1252BytesOfUpperCase)
{
    const std::pair<QString, QString> cases[] = {
        {QString(), QStringLiteral("00000")},
        {QStringLiteral("A"), QStringLiteral("00065")},     // 65
        {QStringLiteral("AB"), QStringLiteral("02081")},    // 65*31 + 66
        {QStringLiteral("ab"), QStringLiteral("02081")},    // counted upper-cased
        {QStringLiteral("ABCD"), QStringLiteral("01986")},  // (2081*31 + 67)*31 + 68 = 2001986
        {QStringLiteral("ñ"), QStringLiteral("00209")},     // Ñ is byte D1
        {QStringLiteral("€"), QStringLiteral("00128")},     // byte 80
        {QStringLiteral("ß"), QStringLiteral("00223")},     // stays ß, byte DF
    };
    for (const auto& [text, code] : cases) EXPECT_EQ(Funciones::CodigoControl(text), code) << text.toStdString();
}
