/*
 * Pins down how text goes in and out of the program: Spanish number and date forms, Windows-1252
 * conversion, line-by-line file access, the report on skipped lines and fixed-width columns. The
 * pure conversions are compared with literal results. The file tests write raw bytes into a
 * temporary directory, read them through the reader or produce them through the writer, and
 * compare bytes again, so that line ends and code page are checked exactly. Calls that return an
 * error object count as successful when it tests false. Readers and writers must be opened before
 * use, and a reader keeps its line number and offset from call to call.
 */
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "shell/text/cp1252.h"
#include "shell/text/fixed_width.h"
#include "shell/text/omitted_lines.h"
#include "shell/text/spanish_text.h"
#include "shell/text/system_errors.h"
#include "shell/text/text_file.h"
#include "support/fake_prompter.h"

namespace {
// Expected texts are UTF-8 literals in this source, so accents and signs such as € are decoded
// here before they meet a QString.
QString s(const char* utf8) { return QString::fromUtf8(utf8); }

// Opens without the Text flag, so CR LF arrives untranslated and can be compared. A function that
// returns a value cannot use ASSERT, so a failed open is recorded and the test goes on with an
// empty array.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// ASSERT needs a void function and leaves just this helper, not the test that called it. WriteOnly
// empties an existing file, and the destructor of f closes it, so the bytes are there for the
// caller's next open.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Runs the checks under a locale whose formats differ from Spain's, then puts the default back.
class OtherLocale {
public:
    explicit OtherLocale(QLocale locale) { QLocale::setDefault(locale); }
    ~OtherLocale() { QLocale::setDefault(saved_); }

private:
    // A default-constructed QLocale copies the current default. Members are initialised before the
    // constructor's body runs, so this holds the old locale by the time setDefault replaces it.
    QLocale saved_;
};
}  // namespace

TEST(SpanishText, FormatsAreSpainsWhateverTheLocale)
{
    // Each locale differs from Spain in its own way: the United States swaps point and comma and
    // puts the month first, German dates use points, and Egyptian Arabic has its own digits.
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German),
                                  QLocale(QLocale::Arabic, QLocale::Egypt)}) {
        // Lives for one turn of the loop, so the default is restored before the next locale is
        // installed.
        OtherLocale other(locale);
        EXPECT_EQ(SpanishText::number(1234.56), s("1234,56"));
        EXPECT_EQ(SpanishText::format(1234567.891, s("###,##0.00")), s("1.234.567,89"));
        EXPECT_EQ(SpanishText::date(QDate(2013, 2, 1)), s("01/02/2013"));
        EXPECT_EQ(SpanishText::parseNumber(s("1234,56")), 1234.56);
        EXPECT_EQ(SpanishText::parseDate(s("01/02/2013")), QDate(2013, 2, 1));
        EXPECT_EQ(SpanishText::longDate(QDate(2013, 3, 5)), s("martes, 5 de marzo de 2013"));
    }
}

TEST(SpanishText, NumberTextForm)
{
    // The values sit where a plain conversion goes wrong: 0.1 + 0.2 is 0.30000000000000004 in
    // binary and must show as 0,3, a third stops at fifteen digits, minus zero loses its sign, and
    // neither very large nor very small values turn to exponents.
    const std::pair<double, QString> cases[] = {
        {0.0, s("0")},
        {-0.0, s("0")},
        {12.0, s("12")},
        {-0.5, s("-0,5")},
        {0.1 + 0.2, s("0,3")},
        {1.0 / 3.0, s("0,333333333333333")},
        {1e16, s("10000000000000000")},
        {0.00001, s("0,00001")},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(SpanishText::number(value), text) << text.toStdString();
    EXPECT_EQ(SpanishText::valueText(true), s("Verdadero"));
    // The time is written with its seconds, but midnight counts as no time at all, so the next
    // value shows just the date.
    EXPECT_EQ(SpanishText::valueText(QDateTime(QDate(2013, 2, 1), QTime(9, 5))), s("01/02/2013 09:05:00"));
    EXPECT_EQ(SpanishText::valueText(QDateTime(QDate(2013, 2, 1), QTime(0, 0))), s("01/02/2013"));
}

TEST(SpanishText, Pictures)
{
    struct Case {
        double value;
        const char* picture;
        const char* expected;
    };
    // Pictures are written with a point for decimals and a comma for groups, while the result uses
    // the Spanish signs. A 0 forces a digit and a # drops a missing one, so 0.5 under #.## gives
    // ",5". Halves round away from zero, a negative that rounds to zero loses its sign, 999.996
    // may outgrow its picture, and the percent sign is copied without multiplying by 100.
    const Case cases[] = {
        {1234.5, "#####0.00", "1234,50"},
        {0, "#####0.00", "0,00"},
        {0.5, "#.##", ",5"},
        {1234.5, "###,##0.00", "1.234,50"},
        {-1234.567, "###,##0.00", "-1.234,57"},
        {1.005, "0.00", "1,01"},  // rounds the decimal the user sees, not its binary neighbour
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {-0.001, "0.00", "0,00"},
        {999.996, "0.00", "1000,00"},
        {12, "0.0#", "12,0"},
        {12.345, "0.0#", "12,35"},
        {7, "00", "07"},
        {5, "0 %", "5 %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpanishText::format(c.value, s(c.picture)), s(c.expected)) << c.picture << " " << c.value;
}

TEST(SpanishText, Parsing)
{
    // A point is accepted as a group mark before three digits: "1.234,5" is 1234.5, but "12.5" and
    // "1.23" are refused rather than read as decimals. Outer spaces are ignored, and text without
    // a number gives nullopt, not zero.
    const std::pair<QString, std::optional<double>> numbers[] = {
        {s("1234,56"), 1234.56},    {s(" -0,5 "), -0.5},       {s(",5"), 0.5},
        {s("1.234,5"), 1234.5},     {s("12"), 12.0},           {s("12.5"), std::nullopt},
        {s("1,2,3"), std::nullopt}, {s(""), std::nullopt},     {s("abc"), std::nullopt},
        {s("-"), std::nullopt},     {s("1.23"), std::nullopt},
    };
    for (const auto& [text, value] : numbers) EXPECT_EQ(SpanishText::parseNumber(text), value) << text.toStdString();

    EXPECT_EQ(SpanishText::parseDate(s("1/2/13")), QDate(2013, 2, 1));
    // Two-digit years fall in a window: 13 becomes 2013 but 30 becomes 1930.
    EXPECT_EQ(SpanishText::parseDate(s("01/02/30")), QDate(1930, 2, 1));
    // A day the month lacks is refused, not carried over into March.
    EXPECT_FALSE(SpanishText::parseDate(s("31/02/2013")).isValid());
    EXPECT_FALSE(SpanishText::parseDate(s("2013-02-01")).isValid());
    EXPECT_EQ(SpanishText::parseDateTime(s("01/02/2013 09:05:07")), QDateTime(QDate(2013, 2, 1), QTime(9, 5, 7)));
    // toDate takes the year-first form that parseDate refuses just above, and drops the time.
    EXPECT_EQ(SpanishText::toDate(s("2013-02-01 10:00:00")), QDate(2013, 2, 1));
    EXPECT_EQ(SpanishText::toBoolean(s("falso")), false);
    EXPECT_EQ(SpanishText::toBoolean(s("S")), std::nullopt);
    EXPECT_EQ(SpanishText::monthName(9).toUpper(), s("SEPTIEMBRE"));
}

// The rows a status bar counts and the questions before a run over the selected rows: one row takes the singular
// verb and noun, none and many the plural.
TEST(SpanishText, CountAndSelectedAgreeWithTheCount)
{
    struct Case {
        int count;
        const char* singular;
        const char* plural;
        const char* counted;
        const char* expected;
    };
    // The whole number decides, so 21 is plural although it ends in one. Callers pass both forms
    // because a phrase such as "ficha de incidencias" changes in its middle.
    const Case cases[] = {
        {1, "solicitud", "solicitudes", "1 solicitud", "Se ha seleccionado 1 solicitud"},
        {1, "ficha", "fichas", "1 ficha", "Se ha seleccionado 1 ficha"},
        {2, "solicitud", "solicitudes", "2 solicitudes", "Se han seleccionado 2 solicitudes"},
        {11, "puesto", "puestos", "11 puestos", "Se han seleccionado 11 puestos"},
        {21, "fila", "filas", "21 filas", "Se han seleccionado 21 filas"},
        {0, "registro", "registros", "0 registros", "Se han seleccionado 0 registros"},
        {1, "ficha de incidencias", "fichas de incidencias", "1 ficha de incidencias",
         "Se ha seleccionado 1 ficha de incidencias"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpanishText::count(c.count, s(c.singular), s(c.plural)), s(c.counted)) << c.counted;
        EXPECT_EQ(SpanishText::selected(c.count, s(c.singular), s(c.plural)), s(c.expected)) << c.expected;
    }
}

TEST(Cp1252, TableAndUpperCase)
{
    QByteArray bytes;
    ASSERT_TRUE(Cp1252::encode(s("€‚ƒŸÑºñ"), bytes));
    // The first four bytes lie between 80 and 9F, where Windows-1252 departs from Latin-1; the
    // last three are the same in both.
    EXPECT_EQ(bytes, QByteArray("\x80\x82\x83\x9F\xD1\xBA\xF1"));
    // Every byte reads back to a character that writes the same byte.
    QByteArray all(256, '\0');
    // Covers also 81, 8D, 8F, 90 and 9D, to which Windows-1252 assigns no character: decoding must
    // still give them something that encodes back.
    for (int b = 0; b < 256; ++b) all[b] = static_cast<char>(b);
    QByteArray again;
    ASSERT_TRUE(Cp1252::encode(Cp1252::decode(all), again));
    EXPECT_EQ(again, all);

    EXPECT_TRUE(Cp1252::isRepresentable(QChar(0x20AC)));   // €
    EXPECT_FALSE(Cp1252::isRepresentable(QChar(0x0101)));  // ā
    EXPECT_FALSE(Cp1252::isRepresentable(QChar(0x0080)));  // the C1 control 80 is not the byte 80
    qsizetype bad = 0;
    EXPECT_FALSE(Cp1252::encode(s("abāc"), bytes, &bad));
    // The position counts characters from zero: a is 0, b is 1 and ā is 2.
    EXPECT_EQ(bad, 2);

    // The last letters have no fixed distance to their capitals: ÿ is FF and Ÿ is 9F, so
    // subtracting 20 hex would be wrong.
    EXPECT_EQ(Cp1252::toUpper(s("peñíçœšÿ")), s("PEÑÍÇŒŠŸ"));
    // One character gives one character, so the text keeps its length; a Unicode conversion would
    // turn ß into SS.
    EXPECT_EQ(Cp1252::toUpper(s("straße µ ā")), s("STRAßE µ ā"));  // no single Windows-1252 upper case
}

// GoogleTest builds a new fixture for each test, so files of the same name in two tests do not
// meet, and the directory is removed with it.
class TextFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(TextFileTest, RoundTripsByteForByteWithCrlf)
{
    // The literal is split after \xD1 because the A that follows is a hex digit and would be taken
    // into the escape.
    const QByteArray bytes("CALLE ESPA\xD1"
                           "A N\xBA 3\r\n\x80 100\r\n\r\nfin\r\n");
    writeBytes(path("in.txt"), bytes);
    QStringList lines;
    ASSERT_FALSE(TextFile::readLines(path("in.txt"), lines));
    // The blank line is kept as an empty string, while the line end that closes the file adds no
    // further line.
    EXPECT_EQ(lines, (QStringList{s("CALLE ESPAÑA Nº 3"), s("€ 100"), QString(), s("fin")}));
    ASSERT_FALSE(TextFile::writeLines(path("out.txt"), lines));
    EXPECT_EQ(readBytes(path("out.txt")), bytes);
}

TEST_F(TextFileTest, ReadsBareLineFeedsAndALastLineWithoutEnd)
{
    writeBytes(path("lf.txt"), QByteArray("uno\ndos\r\ntres"));
    QStringList lines;
    ASSERT_FALSE(TextFile::readLines(path("lf.txt"), lines));
    EXPECT_EQ(lines, (QStringList{s("uno"), s("dos"), s("tres")}));
}

TEST_F(TextFileTest, LinesEndAtCrLfLfOrCrAlsoWhereTheyMeetABlockEdge)
{
    // The reader takes the file in blocks of 64 KiB: a CR LF split by a block edge is one line end, a CR that
    // closes a block and is followed by a line is one too.
    const QByteArray filler(64 * 1024 - 1, 'x');
    // The filler has 65535 bytes, so the CR after it is the last byte of the first block. Its LF,
    // or the text of the next line, then opens the second block. In "lfcr" the two bytes are two
    // line ends, hence the empty line between.
    const struct {
        const char* name;
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"cr", "uno\rdos\r\rtres\r", {s("uno"), s("dos"), QString(), s("tres")}},
        {"mixed", "uno\r\ndos\nCAF\xc9\rcuatro", {s("uno"), s("dos"), s("CAFÉ"), s("cuatro")}},
        {"lfcr", "uno\n\rdos", {s("uno"), QString(), s("dos")}},
        {"blank", "\r\n", {QString()}},
        {"crlf-split", filler + "\r\nfin\r\n", {QString::fromLatin1(filler), s("fin")}},
        {"cr-at-edge", filler + "\rfin", {QString::fromLatin1(filler), s("fin")}},
        {"cr-last", filler + "\r", {QString::fromLatin1(filler)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path(c.name), c.bytes);
        QStringList lines;
        ASSERT_FALSE(TextFile::readLines(path(c.name), lines));
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(TextFileTest, ALineOverTheLimitIsGivenUpByItsNumber)
{
    // Three good lines, then 4 MB without a line end.
    QByteArray bytes = "uno\rdos\r\ntres\n";
    bytes.append(QByteArray(4 * 1024 * 1024, 'A'));
    bytes.append("\r\nfin\r\n");
    writeBytes(path("long.txt"), bytes);
    TextFile::Reader reader;
    ASSERT_FALSE(reader.open(path("long.txt")));
    QString line;
    for (const char* expected : {"uno", "dos", "tres"}) {
        ASSERT_EQ(reader.next(line, 10), TextFile::Reader::Status::Line);
        EXPECT_EQ(line, s(expected));
    }
    // Reading stops for good here: the next call gives End, although "fin" still follows in the
    // file.
    EXPECT_EQ(reader.next(line, 10), TextFile::Reader::Status::TooLong);
    EXPECT_EQ(reader.lineNumber(), 4);
    EXPECT_EQ(line, s("tres"));  // the long line is not handed out
    EXPECT_EQ(reader.next(line, 10), TextFile::Reader::Status::End);

    // A line of exactly the limit is read.
    writeBytes(path("limit.txt"), "1234567890\r\n12345678901");
    // Opening again resets the reader: the End state is gone and line numbers start from one.
    ASSERT_FALSE(reader.open(path("limit.txt")));
    // The limit counts the text without its line end: ten characters plus CR LF pass, eleven do
    // not.
    EXPECT_EQ(reader.next(line, 10), TextFile::Reader::Status::Line);
    EXPECT_EQ(line, s("1234567890"));
    EXPECT_EQ(reader.next(line, 10), TextFile::Reader::Status::TooLong);
    EXPECT_EQ(reader.lineNumber(), 2);
}

TEST_F(TextFileTest, LineOffsetsLeadBackToTheirLines)
{
    // Every kind of line end, a CR LF split over two blocks of the reader, and a last line without its end.
    QByteArray bytes("uno\r\ndos\nres\rcuatro\r\n");
    // The text so far has 21 bytes, so the filler brings the total to 65535 and the CR appended
    // next closes the first block.
    bytes.append(QByteArray(64 * 1024 - bytes.size() - 1, 'x'));
    bytes.append("\r\nseis\r\nsiete");
    writeBytes(path("offsets.txt"), bytes);
    TextFile::Reader reader;
    ASSERT_FALSE(reader.open(path("offsets.txt")));
    QList<std::pair<qint64, QString>> lines;
    QString line;
    while (reader.readLine(line)) lines.append({reader.lineOffset(), line});
    ASSERT_EQ(lines.size(), 7);
    // Offsets are bytes from the start of the file to the start of the line: "uno" and its CR LF
    // take 5, "dos" and its LF take 4 more.
    EXPECT_EQ(lines[1].first, 5);
    EXPECT_EQ(lines[2].first, 9);
    for (const auto& [offset, text] : lines) {
        TextFile::Reader again;
        ASSERT_FALSE(again.open(path("offsets.txt")));
        ASSERT_TRUE(again.seek(offset));
        ASSERT_TRUE(again.readLine(line));
        EXPECT_EQ(line, text) << offset;
        EXPECT_EQ(again.lineOffset(), offset);
    }
}

TEST_F(TextFileTest, CharacterOutsideTheCodePageIsAnErrorNamingWhere)
{
    TextFile::Writer w;
    ASSERT_FALSE(w.open(path("w.txt"), TextFile::Writer::Mode::Replace));
    ASSERT_FALSE(w.writeLine(s("primera")));
    const Error named = w.writeLine(s("Łukasz"), s("el campo FSOLNOMBRE"));
    ASSERT_TRUE(named);
    EXPECT_TRUE(named.description.contains(s("el campo FSOLNOMBRE"))) << named.description.toStdString();
    EXPECT_TRUE(named.description.contains(s("U+0141")));
    // Without a name the error gives the line number. It is still 2, because the refused line
    // before was neither written nor counted.
    const Error numbered = w.writeLine(s("a → b"));
    ASSERT_TRUE(numbered);
    EXPECT_TRUE(numbered.description.contains(s("la línea 2 de w.txt"))) << numbered.description.toStdString();
    ASSERT_FALSE(w.close());
    EXPECT_EQ(readBytes(path("w.txt")), QByteArray("primera\r\n"));  // no "?" written

    writeBytes(path("keep.txt"), "old\r\n");
    EXPECT_TRUE(TextFile::writeLines(path("keep.txt"), {s("ok"), s("日本")}));
    EXPECT_EQ(readBytes(path("keep.txt")), QByteArray("old\r\n"));  // refused before touching the file
    EXPECT_TRUE(TextFile::check(s("Nº ñ €"), s("x")).number == 0);
}

TEST_F(TextFileTest, OpenErrors)
{
    TextFile::Writer w;
    // Append does not create a file, whereas Replace does so as long as the directory exists.
    EXPECT_EQ(w.open(path("missing.txt"), TextFile::Writer::Mode::Append).number, ErrorNumber::FileNotFoundText);
    EXPECT_EQ(w.open(path("no/such/dir/a.txt"), TextFile::Writer::Mode::Replace).number, ErrorNumber::PathNotFoundText);
    QStringList lines;
    EXPECT_EQ(TextFile::readLines(path("missing.txt"), lines).number, ErrorNumber::FileNotFoundText);

    writeBytes(path("a.txt"), "1\r\n");
    ASSERT_FALSE(TextFile::writeLines(path("a.txt"), {s("2")}, TextFile::Writer::Mode::Append));
    EXPECT_EQ(readBytes(path("a.txt")), QByteArray("1\r\n2\r\n"));
}

TEST_F(TextFileTest, EmptyLinesArePassedOverAndCountedWhenAsked)
{
    // Runs of every kind of line end around lines and at the file's ends; a CR LF split by the reader's block edge, and
    // a CR that closes a block before a line.
    const QByteArray filler(64 * 1024 - 4, 'x');
    // Skipped lines still count. In "ends" three empty lines come first, so "uno" is 4, and two
    // more put "dos" at 7. The filler is 65532 bytes here: CR, LF and LF follow, and the next CR
    // is the last byte of the block.
    const struct {
        const char* name;
        QByteArray bytes;
        QList<std::pair<int, QString>> lines;  // number and text
    } cases[] = {
        {"ends", "\r\n\n\runo\r\n\r\n\ndos\r\r\n", {{4, s("uno")}, {7, s("dos")}}},
        {"only", "\r\n\r\n\n\r", {}},
        {"lfcr", "uno\n\rdos\n", {{1, s("uno")}, {3, s("dos")}}},
        {"crlf-split", filler + "\r\n\n\r\nfin", {{1, QString::fromLatin1(filler)}, {4, s("fin")}}},
        {"cr-at-edge", filler + "\r\n\n\rfin\n", {{1, QString::fromLatin1(filler)}, {4, s("fin")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path(c.name), c.bytes);
        TextFile::Reader reader;
        ASSERT_FALSE(reader.open(path(c.name)));
        reader.skipEmptyLines();
        QList<std::pair<int, QString>> lines;
        QString line;
        while (reader.readLine(line)) lines.append({reader.lineNumber(), line});
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(OmittedLines, EachReasonIsToldOnceWithItsLinesNumbersCutAfterTwenty)
{
    ImportFile::OmittedLines none;
    EXPECT_EQ(none.message(), QString());
    FakePrompter prompter;
    // With nothing noted no message is shown.
    none.tell(prompter);
    EXPECT_TRUE(prompter.log.isEmpty());

    ImportFile::OmittedLines o;
    o.note(3, s("Longitud de línea incorrecta"), Icon::Critical);
    o.note(5, s("Solicitante (1) no encontrado"), Icon::Information);
    for (int n = 7; n < 7 + 25; ++n) o.note(n, s("Longitud de línea incorrecta"), Icon::Critical);
    EXPECT_EQ(o.count(), 27);
    EXPECT_EQ(o.message(), s("Longitud de línea incorrecta: 26 líneas (3, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, "
                             "19, 20, 21, 22, 23, 24, 25, …)\r\nSolicitante (1) no encontrado: 1 línea (5)"));
    EXPECT_EQ(o.icon(), Icon::Critical);
    o.tell(prompter);
    EXPECT_EQ(prompter.texts(), QStringList{o.message()});
    EXPECT_EQ(prompter.log.value(0).icon, Icon::Critical);

    // Reasons past twenty are cut too; more than a thousand lines refuse the file.
    ImportFile::OmittedLines many;
    for (int n = 1; n <= ImportFile::kMaxOmittedLines; ++n)
        many.note(n, s("Solicitante (%1) no encontrado").arg(n), Icon::None);
    // Reaching the limit is still accepted; the one noted further down goes over it.
    EXPECT_FALSE(many.tooMany());
    const QStringList told = many.message().split(s("\r\n"));
    ASSERT_EQ(told.size(), 21);
    EXPECT_EQ(told[19], s("Solicitante (20) no encontrado: 1 línea (20)"));
    EXPECT_EQ(told[20], s("…"));
    EXPECT_EQ(many.icon(), Icon::None);
    many.note(1001, s("Longitud de línea incorrecta"), Icon::Critical);
    EXPECT_TRUE(many.tooMany());
    EXPECT_EQ(ImportFile::OmittedLines::tooManyMessage(),
              s("El fichero seleccionado no es válido.\r\nMás de 1.000 líneas incorrectas"));
}

TEST(FixedWidth, ColumnsCountCharacters)
{
    const QString line = s("DG0ÑÑÑ12345");
    // Columns count from one: ÑÑÑ fills 4 to 6, and the digits 7 to 11.
    EXPECT_EQ(FixedWidth::field(line, 4, 3), s("ÑÑÑ"));
    // A field that runs past the end gives what is there, columns 10 and 11, without padding.
    EXPECT_EQ(FixedWidth::field(line, 10, 5), s("45"));
    EXPECT_EQ(FixedWidth::cut(s("ñandúes"), 5), s("ñandú"));
    EXPECT_EQ(FixedWidth::slot(s("ab"), 4), s("ab  "));
    EXPECT_EQ(FixedWidth::slot(s("abcdef"), 4), s("abcd"));
    QString patched = line;
    EXPECT_TRUE(FixedWidth::replaceAt(patched, 7, s("00000")));
    EXPECT_EQ(patched, s("DG0ÑÑÑ00000"));
    // Five characters from column 8 would need column 12. The replacement is refused whole and the
    // line stays as it was.
    EXPECT_FALSE(FixedWidth::replaceAt(patched, 8, s("00000")));
    EXPECT_EQ(patched, s("DG0ÑÑÑ00000"));
}
