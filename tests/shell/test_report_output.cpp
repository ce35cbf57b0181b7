/*
 * Runs small listings through layout and output, then reads the results back to check what a user
 * would get. A listing is given its columns and rows, `run()` turns it into a `ReportDocument`,
 * and that document is written as PDF, bar-separated text or RTF. PDF files are read back through
 * the external programs pdftotext, pdffonts and pdfinfo, which must be installed; RTF goes through
 * the small reader and the page-height counter below. Other tests work on single steps without a
 * file: page format, field patterns, barcode symbols, and the fitting or padding of text in a box.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "shell/text/cp1252.h"
#include "shell/report/funciones_informes.h"
#include "shell/report/page_format.h"
#include "shell/report/report_barcode.h"
#include "shell/report/report_export.h"
#include "shell/report/report_listing.h"
#include "shell/report/report_render.h"
#include "shell/text/spanish_text.h"

namespace {

// A two-column listing of n rows on the shared listing page.
class Listado : public ListingReport {
public:
    // The rows depend on n alone, so a test can work out any of them: row 70 holds 70 * 1000.5,
    // printed as 70.035,00. With n = 0 the listing starts empty and the test hands over its own
    // rows through `setRows` before `run()`.
    explicit Listado(int n)
        : ListingReport(QStringLiteral("rptPrueba"), Orientation::Portrait, QStringLiteral("Ficheros Maestros"),
                        QStringLiteral("Listado de prueba"))
    {
        // The column name also names its controls: the tests reach this one as `txtNombre` in the
        // detail and `lblNombre` in the page header. Renaming it breaks those lookups.
        addColumn(QStringLiteral("Nombre"), QStringLiteral("Nombre"), 0, 5000);
        // Starts at 5200, which leaves a gap of 200 after the name column ending at 5000. The
        // pattern gives every amount two decimals and dots between thousands.
        addColumn(QStringLiteral("Importe"), QStringLiteral("Importe"), 5200, 2000, Align::Right,
                  QStringLiteral("###,##0.00"));
        std::vector<QVariantList> rows;
        // Ñ, Ó and º lie outside ASCII but have one byte each in Windows-1252, so a wrong encoding
        // shows up in each export.
        for (int i = 1; i <= n; ++i) rows.push_back({QStringLiteral("MUÑOZ GÓMEZ, Nº %1").arg(i), i * 1000.5});
        setRows(ReportRows({QStringLiteral("Nombre"), QStringLiteral("Importe")}, std::move(rows)));
    }
};

// Returns the text of one page: -f and -l get the same number, and the final "-" sends the output
// to stdout instead of a file. With -layout, values printed side by side stay on one line. If the
// program can't start, takes over 30 seconds or exits with an error, the result is a fixed message
// that holds none of the values looked for.
QString pdfText(const QString& pdf, int page)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                          QString::number(page), QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return QStringLiteral("pdftotext failed");
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Just enough of an RTF reader to prove the file is well formed: groups balance, control words and escapes are
// legal, and the document is one group starting with \rtf1. Returns the visible text (font table skipped).
bool readRtf(const QByteArray& rtf, QString& text, int& pageBreaks)
{
    if (!rtf.startsWith("{\\rtf1")) return false;
    int depth = 0;
    // -1 means nothing is being skipped. Otherwise it is the depth at which \fonttbl was met, and
    // text is dropped until a closing brace takes the depth below it. In {\rtf1{\fonttbl{...}}} it
    // becomes 2; the inner font group closes back to 2 and skipping goes on, the table closes to 1
    // and skipping ends.
    int skipDepth = -1;
    // Only the count is reset. Text is appended to what the caller passes, so it should come in
    // empty.
    pageBreaks = 0;
    // Starts again at the first byte although the prefix is already checked, because its opening
    // brace has to be counted as depth 1.
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth < 0) return false;
            if (depth < skipDepth) skipDepth = -1;
            // Once the outermost group has closed, only white space may follow.
            if (depth == 0 && rtf.mid(i + 1).trimmed().size() > 0) return false;
        } else if (c == '\\') {
            // A backslash as the last byte escapes nothing, so the file is malformed.
            if (++i >= rtf.size()) return false;
            const char d = rtf[i];
            if (d == '\\' || d == '{' || d == '}') {
                if (skipDepth < 0) text += QLatin1Char(d);
            } else if (d == '\'') {
                bool ok = false;
                // Two hex digits stand for one Windows-1252 byte: \'d1 gives Ñ. Skipping two more
                // leaves i on the second digit, and the loop's own step moves past it.
                const int byte = rtf.mid(i + 1, 2).toInt(&ok, 16);
                if (!ok) return false;
                if (skipDepth < 0) text += Cp1252::decode(QByteArray(1, char(byte)));
                i += 2;
            } else if (std::isalpha(static_cast<unsigned char>(d))) {
                // A control word is a run of letters, then an optional signed number: \sl-240
                // splits into "sl" and "-240". From here j marks the end of the letters and k the
                // end of the whole word.
                qsizetype j = i;
                while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j]))) ++j;
                const QByteArray word = rtf.mid(i, j - i);
                qsizetype k = j;
                if (k < rtf.size() && rtf[k] == '-') ++k;
                while (k < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[k]))) ++k;
                const QByteArray param = rtf.mid(j, k - j);
                if (param == "-") return false;
                // One space after a control word is its delimiter and not text. Without this step
                // each word would leave a stray space in the result and the exact matches on rows
                // would fail.
                if (k < rtf.size() && rtf[k] == ' ') ++k;
                if (word == "fonttbl") skipDepth = depth;
                if (word == "pagebb") ++pageBreaks;
                // Paragraph ends and tabs become real characters, so a test can look for a whole
                // row as name, tab, amount, newline. Other layout words add nothing to the text.
                if (skipDepth < 0 && (word == "par" || word == "tab"))
                    text += word == "par" ? QLatin1Char('\n') : QLatin1Char('\t');
                if (word == "u") {
                    // RTF writes this number as a signed 16-bit value, so code units above 32767
                    // appear negative. The cast brings them back: -3913 becomes 61623.
                    if (skipDepth < 0) text += QChar(ushort(param.toShort()));
                    ++k;  // the one fallback character
                }
                // k is the first character after the word; one is taken off because the loop adds
                // it again.
                i = k - 1;
            } else {
                return false;
            }
        } else if (c != '\r' && c != '\n' && skipDepth < 0) {
            text += QLatin1Char(c);
        }
    }
    return depth == 0;
}

// The height each page's paragraphs take: space before plus exact line height times the lines (forced breaks
// counted; the texts are short enough not to wrap).
QList<double> rtfPageHeights(const QByteArray& rtf)
{
    // The words must come in this order: page break, space before, indents, line height. Group 1
    // is the break, group 2 the space before and group 3 the exact height, which RTF marks with a
    // negative \sl. A missing optional part is captured as empty and counts as 0.
    static const QRegularExpression spacing(
        QStringLiteral("^(\\\\pagebb)?(?:\\\\sb(\\d+))?(?:\\\\li\\d+\\\\fi-\\d+\\\\ri\\d+)?\\\\sl-(\\d+)"));
    // Begins with one page at height 0, so a document without breaks still yields one entry.
    QList<double> pages{0};
    for (const QByteArray& par : rtf.split('\n')) {
        // Relies on each paragraph having a line of the file to itself. Lines with another start,
        // such as the document setup, take no height.
        if (!par.startsWith("\\pard\\plain")) continue;
        // 11 is the length of \pard\plain, so the pattern's anchor falls right after it.
        const QRegularExpressionMatch m = spacing.match(QString::fromLatin1(par.mid(11)));
        EXPECT_TRUE(m.hasMatch()) << par.toStdString();
        // \pagebb moves its own paragraph to a new page, so the new entry has to exist before the
        // height is added.
        if (!m.captured(1).isEmpty()) pages << 0;
        // A paragraph with \sb120, \sl-240 and one \line takes 120 + 240 * 2 = 600.
        pages.last() += m.captured(2).toDouble() + m.captured(3).toDouble() * (1 + par.count("\\line "));
    }
    return pages;
}

}  // namespace

// The dump serves as the list of expected values: each line names the page it belongs to, and the
// value is searched for in the text pdftotext finds on that same page.
TEST(ReportOutput, PdfShowsEveryValueOnThePageTheDumpSays)
{
    Listado r(70);
    const ReportDocument doc = r.run();
    ASSERT_EQ(doc.pageCount(), 2);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("listado.pdf"));
    // The writers return something that is false when the file was written, hence ASSERT_FALSE
    // here and in the other export tests.
    ASSERT_FALSE(ReportRender::writePdf(doc, pdf));
    // The dump lists each page's values under its name; each must be in that page's text.
    const QStringList dump = ReportExport::dump(doc).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The loop takes its page text from the "page N" lines. Without one at the top, the first
    // values would be compared with an empty text.
    ASSERT_EQ(dump.first(), QStringLiteral("page 1"));
    int page = 0;
    QString text;
    int checked = 0;
    for (const QString& line : dump) {
        if (line.startsWith(QStringLiteral("page "))) {
            page = line.mid(5).toInt();
            text = pdfText(pdf, page);
            continue;
        }
        // Everything after the first ": " is kept, so a value that has a colon and space of its
        // own stays whole.
        const QString value = line.section(QStringLiteral(": "), 1);
        // An empty string is contained in any text; it would prove nothing and still raise the
        // count.
        if (value.isEmpty()) continue;
        EXPECT_TRUE(text.contains(value)) << "page " << page << ": " << line.toStdString();
        ++checked;
    }
    // 70 rows with two values make 140, and titles and headings come on top. A dump that lost its
    // rows would otherwise pass the loop unnoticed.
    EXPECT_GT(checked, 140);
    EXPECT_TRUE(pdfText(pdf, 2).contains(QStringLiteral("MUÑOZ GÓMEZ, Nº 70")));
    EXPECT_FALSE(pdfText(pdf, 1).contains(QStringLiteral("Nº 70 ")));
    EXPECT_TRUE(pdfText(pdf, 2).contains(QStringLiteral("70.035,00")));

    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), {pdf});
    ASSERT_TRUE(fonts.waitForFinished(30000));
    const QString list = QString::fromUtf8(fonts.readAllStandardOutput());
    EXPECT_TRUE(list.contains(QStringLiteral("LiberationSans"))) << list.toStdString();
    // pdffonts prints two heading lines before the fonts, which mid(2) drops. The final newline
    // leaves an empty piece, so blank lines are passed over.
    for (const QString& l : list.split(QLatin1Char('\n')).mid(2))
        if (!l.trimmed().isEmpty()) {
            EXPECT_TRUE(l.contains(QStringLiteral(" yes "))) << "not embedded: " << l.toStdString();
        }
}

TEST(ReportOutput, TextExportSeparatesFieldsWithBarsInWindows1252)
{
    Listado r(70);
    const ReportDocument doc = r.run();
    ASSERT_EQ(doc.pageCount(), 2);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("listado.txt"));
    ASSERT_FALSE(ReportExport::writeText(doc, path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The escapes are the Windows-1252 bytes of Ñ, Ó and º. In C++ a hex escape swallows all the
    // hex digits that follow it, so the next character must not be a digit or a letter from A to
    // F.
    EXPECT_TRUE(bytes.contains(QByteArray("MU\xd1OZ G\xd3MEZ, N\xba 1|1.000,50\r\n")));
    EXPECT_TRUE(bytes.contains(QByteArray("MU\xd1OZ G\xd3MEZ, N\xba 70|70.035,00\r\n")));
    EXPECT_TRUE(bytes.contains(QByteArray("Nombre|Importe\r\n")));
    EXPECT_EQ(bytes.count("Nombre|Importe\r\n"), 2);  // the headings of both pages
    EXPECT_FALSE(bytes.contains(QByteArray("\n\n")));
    // Equal counts mean that no line feed stands without its carriage return.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
}

TEST(ReportOutput, RtfExportIsWellFormedWithAPageBreakBetweenPages)
{
    Listado r(70);
    const ReportDocument doc = r.run();
    ASSERT_EQ(doc.pageCount(), 2);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("listado.rtf"));
    ASSERT_FALSE(ReportExport::writeRtf(doc, path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString text;
    int breaks = 0;
    ASSERT_TRUE(readRtf(f.readAll(), text, breaks));
    // Two pages need one break, carried by the first paragraph of the second page; a break on the
    // first page would make it 2.
    EXPECT_EQ(breaks, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("MUÑOZ GÓMEZ, Nº 1\t1.000,50\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("MUÑOZ GÓMEZ, Nº 70\t70.035,00\n")));
    // The title belongs to the page heading, so it appears once per page.
    EXPECT_EQ(text.count(QStringLiteral("Listado de prueba")), 2);
}

TEST(ReportFormat, DefaultPageFormatOfAPortraitAndALandscapeListing)
{
    ASSERT_FALSE(Funciones::InitInformes());  // no "Formato_Pagina" settings in the test folder
    Listado portrait(1);
    // A font unlike the default is set first, so the checks show whether `FormatoInforme` replaced
    // it. Passing false puts Tahoma 8 in the detail; passing true, further down, leaves this font
    // alone.
    portrait.detail[QStringLiteral("txtNombre")].font(QStringLiteral("Courier New"), 12, true);
    Funciones::FormatoInforme(portrait, false);
    EXPECT_EQ(portrait.marginTop, 283);
    EXPECT_EQ(portrait.marginBottom, 850);
    EXPECT_EQ(portrait.marginLeft, 567);
    EXPECT_EQ(portrait.marginRight, 567);
    // The width is what the paper leaves between the side margins: 11906 - 1134 = 10772 upright,
    // 16838 - 1134 = 15704 in landscape.
    EXPECT_EQ(portrait.printWidth, 11906 - 2 * 567);
    const ReportFont head = portrait.pageHeader[QStringLiteral("lblCondiciones")].style.font;
    EXPECT_EQ(head.name, QStringLiteral("Tahoma"));
    EXPECT_EQ(head.size, 8);
    EXPECT_TRUE(head.bold);
    const ReportFont field = portrait.detail[QStringLiteral("txtNombre")].style.font;
    EXPECT_EQ(field, (ReportFont{QStringLiteral("Tahoma"), 8, false}));
    EXPECT_EQ(portrait.pageFooter[QStringLiteral("lblFRight")].style.font,
              (ReportFont{QStringLiteral("Tahoma"), 8, true}));
    EXPECT_EQ(portrait.pageFooter[QStringLiteral("lblFLEft")].left, 0);
    // The right label is moved so that its right edge meets the print width; its own width stays
    // as it was.
    EXPECT_EQ(portrait.pageFooter[QStringLiteral("lblFRight")].left,
              portrait.printWidth - portrait.pageFooter[QStringLiteral("lblFRight")].width);
    EXPECT_EQ(portrait.pageHeader[QStringLiteral("lblTitulo1")].text, QStringLiteral("Surcano"));
    EXPECT_FALSE(portrait.pageHeader[QStringLiteral("imgLogoVelmar")].picture.isNull());

    Listado landscape(1);
    // Must be set before the call below, which takes both the print width and the margins from it.
    // Top and bottom are half the portrait ones: 283 / 2 = 141.5 and 850 / 2 = 425.
    landscape.orientation = Orientation::Landscape;
    landscape.detail[QStringLiteral("txtNombre")].font(QStringLiteral("Courier New"), 12, true);
    Funciones::FormatoInforme(landscape, true);
    EXPECT_DOUBLE_EQ(landscape.marginTop, 141.5);
    EXPECT_DOUBLE_EQ(landscape.marginBottom, 425);
    EXPECT_EQ(landscape.printWidth, 16838 - 2 * 567);
    // Kept detail fonts; the headings still change.
    EXPECT_EQ(landscape.detail[QStringLiteral("txtNombre")].style.font,
              (ReportFont{QStringLiteral("Courier New"), 12, true}));
    EXPECT_EQ(landscape.pageHeader[QStringLiteral("lblNombre")].style.font.name, QStringLiteral("Tahoma"));
    EXPECT_EQ(landscape.pageHeader[QStringLiteral("lblTitulo3")].width,
              landscape.printWidth - landscape.pageHeader[QStringLiteral("lblTitulo3")].left);
}

TEST(ReportFormat, HeadingLinesAndShapesStretchUnlessTheirTagSaysFalse)
{
    // Each control shows one rule. An untagged horizontal line in the page header stretches from 0
    // to the print width, and so does a shape tagged "True". A line tagged "False", one with a tag
    // that is neither word, a vertical line, and a line in the detail all keep their ends.
    Listado r(1);
    r.pageHeader.addLine(QStringLiteral("linLibre"), 100, 50, 900, 50);
    r.pageHeader.addLine(QStringLiteral("linFija"), 100, 60, 900, 60).tag = QStringLiteral("False");
    r.pageHeader.addLine(QStringLiteral("linVertical"), 100, 0, 100, 500);
    r.pageHeader.addShape(QStringLiteral("shpMarco"), 300, 0, 500, 500).tag = QStringLiteral("True");
    r.pageHeader.addLine(QStringLiteral("linRara"), 100, 70, 900, 70).tag = QStringLiteral("tal vez");
    r.detail.addLine(QStringLiteral("linDetalle"), 100, 10, 900, 10);
    Funciones::FormatoInforme(r, false);
    auto span = [&](ReportSection& s, const char* n) {
        return std::pair<double, double>(s[QLatin1String(n)].x1(), s[QLatin1String(n)].x2());
    };
    EXPECT_EQ(span(r.pageHeader, "linLibre"), std::make_pair(0.0, r.printWidth));
    EXPECT_EQ(span(r.pageHeader, "linFija"), std::make_pair(100.0, 900.0));
    EXPECT_EQ(span(r.pageHeader, "linVertical"), std::make_pair(100.0, 100.0));
    EXPECT_EQ(span(r.pageHeader, "shpMarco"), std::make_pair(0.0, r.printWidth));
    EXPECT_EQ(span(r.pageHeader, "linRara"), std::make_pair(100.0, 900.0));
    EXPECT_EQ(span(r.detail, "linDetalle"), std::make_pair(100.0, 900.0));
}

TEST(ReportFormat, FieldPatterns)
{
    // A value, the pattern it is shown with, and the expected text. Both strings are UTF-8 and are
    // converted when used, so accented letters compare correctly.
    struct Case {
        QVariant value;
        const char* picture;
        const char* text;
    };
    // In number patterns # prints nothing for a zero, while 0 forces a digit. Rounding follows the
    // decimal form: 2.675 gives 2,68 although the stored double lies slightly below it, and -0.004
    // loses its sign. Text that reads as a number with a decimal comma is formatted; other text
    // passes unchanged, and null gives an empty text. After hours mm means minutes, elsewhere the
    // month; nn is minutes too. @ places fill from the right and pad with spaces, so AB in @@-@@
    // becomes two spaces, a hyphen and AB.
    const Case cases[] = {
        {1234.5, "#####0.00", "1234,50"},
        {-0.004, "#####0.00", "0,00"},
        {1234567.891, "###,##0.00", "1.234.567,89"},
        {2.675, "###,###,##0.00", "2,68"},
        {0, "##", ""},
        {0, "#,###", ""},
        {7, "##", "7"},
        {2013, "#,###", "2.013"},
        {0, "#,##0", "0"},
        {QStringLiteral("12,5"), "#0.00", "12,50"},
        {QStringLiteral("sin número"), "#0.00", "sin número"},
        {QVariant(), "#0.00", ""},
        {QString(), "", ""},
        {QStringLiteral("2013-03-05"), "dd/mm/yyyy", "05/03/2013"},
        {QDate(2013, 3, 5), "d", "5"},
        {QDate(2013, 3, 5), "mmmm", "marzo"},
        {QDateTime(QDate(2013, 11, 5), QTime(9, 7, 3)), "dd/mm/yyyy hh:mm:ss", "05/11/2013 09:07:03"},
        {QStringLiteral("2013-12-31 23:59:00"), "hh:nn", "23:59"},
        {3.5, "", "3,5"},
        {true, "", "Verdadero"},
        // Every pattern the layouts use, in the Spanish forms.
        {12, "###", "12"},
        {0, "###", ""},
        {12345, "#####", "12345"},
        {1234.5, "####0.00", "1234,50"},
        {0.5, "###0.00", "0,50"},
        {1234567.891, "###0.00", "1234567,89"},
        {111111268.55, "###,##0.00", "111.111.268,55"},
        {0, "###,##0.00", "0,00"},
        {1234567, "#,###", "1.234.567"},
        {0.5, "#0.00", "0,50"},
        {0, "0.00", "0,00"},
        {-3.456, "0.00", "-3,46"},
        {QStringLiteral("7"), "@@@@", "   7"},
        {1234, "@@@@", "1234"},
        {QStringLiteral("12345"), "@@@@", "12345"},
        {QStringLiteral("AB"), "@@-@@", "  -AB"},
        {QDate(2013, 3, 5), "dd/mm/yyyy", "05/03/2013"},
        {QStringLiteral("2013-03-05"), "dd/mm/yy", "05/03/13"},
        {QDate(2013, 3, 5), "Short Date", "05/03/2013"},
        {QStringLiteral("2013-12-01 10:00:00"), "Short Date", "01/12/2013"},
        {1234.5, "General Number", "1234,5"},
        {7, "General Number", "7"},
        {QStringLiteral("12,50"), "General Number", "12,5"},
        {QStringLiteral("sin número"), "General Number", "sin número"},
        {QDate(2013, 3, 5), "dd", "05"},
        {QDate(2013, 9, 5), "mmmm", "septiembre"},
        {QDate(2013, 3, 5), "yyyy", "2013"},
    };
    for (const Case& c : cases) {
        ReportControl field(ControlKind::Field, QStringLiteral("txt"));
        // The pattern goes in before the value, because the text is read straight after
        // `setValue`.
        field.format = QString::fromUtf8(c.picture);
        field.setValue(c.value);
        EXPECT_EQ(field.text, QString::fromUtf8(c.text)) << c.picture << " of " << c.value.toString().toStdString();
    }
    EXPECT_EQ(SpanishText::monthName(3).toUpper(), QStringLiteral("MARZO"));
}

TEST(ReportBarcode, Code128SymbolsAndSetSwitching)
{
    // Values 0 to 106 are all the symbols of Code 128. A pattern is a string of width digits, bars
    // at the even places and spaces at the odd ones. Widths add up to 11 modules, or 13 for the
    // stop symbol 106, and the bars alone to an even number. The inner loop compares each pattern
    // with all earlier ones, so no two may match.
    for (int v = 0; v < 107; ++v) {
        const QByteArray p(Code128::pattern(v));
        int modules = 0, bars = 0;
        for (int i = 0; i < p.size(); ++i) {
            modules += p[i] - '0';
            if (i % 2 == 0) bars += p[i] - '0';
        }
        EXPECT_EQ(modules, v == 106 ? 13 : 11) << v;
        EXPECT_EQ(bars % 2, 0) << v;
        for (int w = 0; w < v; ++w) EXPECT_NE(p, QByteArray(Code128::pattern(w))) << v << " " << w;
    }
    // A CIF/NIF and a control code: the letter in set B, then the digits; an odd run leaves one digit in B. The
    // check symbol is (start + sum of value x position) mod 103: 2150 mod 103 = 90, 2865 mod 103 = 84.
    EXPECT_EQ(Code128::encode(QStringLiteral("B1234567801234")),
              (std::vector<int>{104, 34, 17, 99, 23, 45, 67, 80, 12, 34, 90}));
    // Starts in set C (105) with the pairs 12 34 56 78, goes to B (100) for Z, whose value is 90 -
    // 32 = 58, and for the odd 0 (16), then returns to C (99) for 12 34.
    EXPECT_EQ(Code128::encode(QStringLiteral("12345678Z01234")),
              (std::vector<int>{105, 12, 34, 56, 78, 100, 58, 16, 99, 12, 34, 84}));
    // Three digits between letters aren't worth a switch, so all stays in set B. The check symbol
    // is 879 mod 103 = 55.
    EXPECT_EQ(Code128::encode(QStringLiteral("PJJ123C")), (std::vector<int>{104, 48, 42, 42, 17, 18, 19, 35, 55}));
    // A character that can't be encoded gives an empty result rather than a partial code.
    EXPECT_TRUE(Code128::encode(QStringLiteral("Ñ")).empty());
    // Nine symbols of six widths plus the seven of the stop symbol, which `modules` adds and
    // `encode` leaves out: 61.
    EXPECT_EQ(Code128::modules(QStringLiteral("PJJ123C")).size(), size_t(9 * 6 + 7));
}

TEST(ReportOutput, RtfKeepsThePaperOrientationAndMarginsOfTheListing)
{
    ASSERT_FALSE(Funciones::InitInformes());
    const struct {
        Orientation orientation;
        const char* setup;
    } cases[] = {
        {Orientation::Portrait, "\\paperw11906\\paperh16838\\margl567\\margr567\\margt283\\margb850"},
        {Orientation::Landscape, "\\paperw16838\\paperh11906\\landscape\\margl567\\margr567\\margt142\\margb425"},
    };
    for (const auto& c : cases) {
        // A landscape page holds fewer rows, so 50 already fill more than one page where portrait
        // gets 70.
        Listado r(c.orientation == Orientation::Portrait ? 70 : 50);
        r.orientation = c.orientation;
        const ReportDocument doc = r.run();
        ASSERT_EQ(doc.pageCount(), 2);
        const QByteArray rtf = ReportExport::rtf(doc);
        EXPECT_TRUE(rtf.contains(c.setup)) << rtf.left(400).toStdString();
        EXPECT_EQ(rtf.contains("\\landscape"), c.orientation == Orientation::Landscape);
        // Each page's paragraphs stay within the page's margins, so a word processor breaks nowhere but at the
        // page breaks.
        const double room = doc.paperHeight - doc.marginTop - doc.marginBottom;
        const QList<double> pages = rtfPageHeights(rtf);
        ASSERT_EQ(pages.size(), 2);
        for (double used : pages) {
            EXPECT_LE(used, room);
            // The lower bound applies to the last page too, so the space before its paragraphs has
            // to be counted as well; leaving it out would make the first check pass too easily.
            EXPECT_GT(used, room * 0.9);
        }
    }
}

TEST(ReportOutput, TextExportKeepsEachRecordOnOneLine)
{
    Listado r(0);
    // One field holds all three kinds of line break. Each becomes a single space, the CR LF pair
    // included, since a break left in the field would split the record in two.
    r.setRows(
        ReportRows({QStringLiteral("Nombre"), QStringLiteral("Importe")},
                   {{QStringLiteral("PRIMERA LÍNEA\r\nSEGUNDA\nTERCERA\rCUARTA"), 1.5}, {QStringLiteral("OTRO"), 2}}));
    const ReportDocument doc = r.run();
    const QStringList lines = ReportExport::delimitedText(doc).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.contains(QStringLiteral("PRIMERA LÍNEA SEGUNDA TERCERA CUARTA|1,50")));
    EXPECT_EQ(lines.indexOf(QStringLiteral("OTRO|2,00")),
              lines.indexOf(QStringLiteral("PRIMERA LÍNEA SEGUNDA TERCERA CUARTA|1,50")) + 1);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("listado.txt"));
    ASSERT_FALSE(ReportExport::writeText(doc, path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("PRIMERA L\xcdNEA SEGUNDA TERCERA CUARTA|1,50\r\nOTRO|2,00\r\n"));
    EXPECT_EQ(bytes.count('\r'), bytes.count('\n'));
}

TEST(ReportOutput, SavedPdfCarriesTheListingsTitle)
{
    Listado r(3);
    const ReportDocument doc = r.run();
    EXPECT_EQ(doc.title, QStringLiteral("Ficheros Maestros - Listado de prueba"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("listado.pdf"));
    ASSERT_FALSE(ReportRender::writePdf(doc, pdf));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    // pdfinfo pads its labels into a column, hence \s+; the newline at the end makes sure nothing
    // follows the title.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Title:\\s+Ficheros Maestros - Listado de prueba\\n"))))
        << text.toStdString();

    // A report without a title of its own goes by its name.
    Report plain(QStringLiteral("rptSinTitulo"));
    EXPECT_EQ(plain.run().title, QStringLiteral("rptSinTitulo"));
}

TEST(ReportOutput, TextWiderThanItsBoxKeepsWholeCharactersAndNumbersKeepEveryDigit)
{
    const QFontMetricsF& fm = ReportRender::metrics(ReportFont{QStringLiteral("Tahoma"), 8, false});
    const QString amount = QStringLiteral("111.111.268,55");
    const QString name = QStringLiteral("FERNÁNDEZ DE LA TORRE GÓMEZ DE LAS HERAS MARÍA DE LOS ÁNGELES");
    // Box widths are fractions of the measured text, so the expected scales hold whatever font the
    // machine supplies. A box of 0.85 times the text gives scale 0.85. At half the width squeezing
    // stops at 0.7: the right end stays on the box edge and the text starts 0.2 of its width left
    // of the box.
    const double wAmount = fm.horizontalAdvance(amount);
    const struct {
        QString text;
        Align align;
        double width;  // of the box, which starts at 1000
        double scale;  // 0: the text is cut
        double right;  // where the drawn text ends
    } cases[] = {
        {amount, Align::Right, wAmount + 200, 1, 1000 + wAmount + 200},
        {amount, Align::Right, wAmount * 0.85, 0.85, 1000 + wAmount * 0.85},
        {amount, Align::Right, wAmount * 0.5, 0.7, 1000 + wAmount * 0.5},  // squeezed no further: runs out left
        {amount, Align::Center, wAmount * 0.8, 0.8, 1000 + wAmount * 0.8},
        {name, Align::Left, 2000, 0, 0},
        {QStringLiteral("ARENAL"), Align::Left, 2000, 1, 1000 + fm.horizontalAdvance(QStringLiteral("ARENAL"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " in " + std::to_string(c.width));
        const QRectF box(1000, 0, c.width, 240);
        const ReportRender::FittedLine line = ReportRender::fitLine(fm, box, c.align, c.text);
        if (c.scale == 0) {
            // Cut after the last whole character that fits.
            ASSERT_LT(line.text.size(), c.text.size());
            EXPECT_TRUE(c.text.startsWith(line.text));
            EXPECT_LE(fm.horizontalAdvance(line.text), c.width + 1);
            // One more character would no longer fit, so the cut isn't shorter than it needs to
            // be. The same slack of 1 is used in both width checks.
            EXPECT_GT(fm.horizontalAdvance(c.text.left(line.text.size() + 1)), c.width + 1);
            EXPECT_DOUBLE_EQ(line.x, box.left());
            EXPECT_EQ(line.scale, 1);
            continue;
        }
        EXPECT_EQ(line.text, c.text);
        EXPECT_NEAR(line.scale, c.scale, 1e-9);
        const double drawn = fm.horizontalAdvance(c.text) * line.scale;
        // Centred text is compared by its middle, the rest by where its last character ends, with
        // the scale applied to the measured width.
        if (c.align == Align::Center) {
            EXPECT_NEAR(line.x + drawn / 2, box.center().x(), 1e-6);
        } else {
            EXPECT_NEAR(line.x + drawn, c.right, 1e-6);
        }
    }
}

TEST(ReportOutput, RtfRowsStayWithinTheirColumnsInTheFaceThePagesUse)
{
    Listado r(0);
    const QString largo =
        QStringLiteral("FERNÁNDEZ DE LA TORRE GÓMEZ DE LAS HERAS MARTÍNEZ-VILLALOBOS MARÍA DE LOS ÁNGELES");
    r.setRows(ReportRows({QStringLiteral("Nombre"), QStringLiteral("Importe")},
                         {{largo, 1.11111111111111e20}, {QStringLiteral("ANA"), 1.5}}));
    const ReportDocument doc = r.run();
    QString text;
    int breaks = 0;
    const QByteArray rtf = ReportExport::rtf(doc);
    ASSERT_TRUE(readRtf(rtf, text, breaks));
    EXPECT_TRUE(rtf.contains("{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}")) << rtf.left(200).toStdString();
    // The name cut where the page cuts it; the amount whole, squeezed as on the page.
    const QRectF nameBox(r.marginLeft, 0, 5000, 240);
    // The expected cut comes from `fitLine` with the detail's own font and the column's width of
    // 5000, so the RTF is held to the same rule as the page instead of to a fixed length.
    const QString cut = ReportRender::fitLine(ReportRender::metrics(r.detail[QStringLiteral("txtNombre")].style.font),
                                              nameBox, Align::Left, largo)
                            .text;
    ASSERT_LT(cut.size(), largo.size());
    // The amount has 15 significant digits followed by six zeros. All must appear, as a number is
    // squeezed and never cut.
    EXPECT_TRUE(text.contains(cut + QLatin1Char('\t') + QStringLiteral("111.111.111.111.111.000.000,00\n")));
    EXPECT_FALSE(text.contains(largo));
    EXPECT_TRUE(rtf.contains("\\charscalex"));
    EXPECT_TRUE(text.contains(QStringLiteral("ANA\t1,50\n")));
}

TEST(ReportOutput, RtfWrappedTextKeepsToItsBoxAndItsPage)
{
    // Notes of three lines in the last column, forty to the listing.
    ListingReport r(QStringLiteral("rptNotas"), Orientation::Landscape, QStringLiteral("Ficheros"),
                    QStringLiteral("Notas"));
    r.addColumn(QStringLiteral("Nombre"), QStringLiteral("Nombre"), 0, 4000);
    // The notes column takes all the width left after 4100, which is why its right indent is
    // expected to be 0.
    r.addColumn(QStringLiteral("Notas"), QStringLiteral("Notas"), 4100, r.printWidth - 4100).wrapped(true);
    std::vector<QVariantList> rows;
    for (int i = 1; i <= 40; ++i)
        rows.push_back({QStringLiteral("NOMBRE %1").arg(i), QStringLiteral("Uno\nDos\nTres")});
    r.setRows(ReportRows({QStringLiteral("Nombre"), QStringLiteral("Notas")}, std::move(rows)));
    const ReportDocument doc = r.run();
    ASSERT_GT(doc.pageCount(), 2);
    const QByteArray rtf = ReportExport::rtf(doc);
    // Wrapped lines start under the notes column.
    const QByteArray indent = "\\li" + QByteArray::number(4100) + "\\fi-4100\\ri0";
    // One hanging indent per row: \li4100 with \fi-4100 starts the first line at the left margin,
    // where the name goes, and later lines at 4100.
    EXPECT_EQ(rtf.count(indent), 40);
    const QList<double> pages = rtfPageHeights(rtf);
    ASSERT_EQ(pages.size(), doc.pageCount());
    for (double used : pages) EXPECT_LE(used, doc.paperHeight - doc.marginTop - doc.marginBottom);
}

TEST(ReportOutput, APaddedTextKeepsThatFarInsideItsFrame)
{
    Report r(QStringLiteral("rptMargen"));
    r.reportHeader.height = 2000;
    const QString nombre = QStringLiteral("MUÑOZ");
    const double w = ReportRender::metrics(ReportFont{QStringLiteral("Arial"), 10}).horizontalAdvance(nombre);
    // Padding takes 60 on each side, 120 in all. With w + 200 the text fits whole; with w + 50 it
    // fits the box but not the padded space, so it is squeezed.
    const struct {
        const char* control;
        Align align;
        double ancho;
        bool entero;
    } casos[] = {{"lblIzquierda", Align::Left, w + 200, true},
                 {"lblDerecha", Align::Right, w + 200, true},
                 // Room for the text in the box, not inside its padding: squeezed.
                 {"lblEstrecha", Align::Center, w + 50, false}};
    double y = 0;
    for (const auto& c : casos) {
        r.reportHeader.addLabel(QLatin1String(c.control), 500, y, c.ancho, 400, nombre)
            .font(QStringLiteral("Arial"), 10)
            .aligned(c.align, VAlign::Middle)
            .framed(10)
            .padded(60);
        // Boxes are 400 high and 500 apart, so the frames don't touch and all three fit in the
        // header's 2000.
        y += 500;
    }
    const ReportDocument doc = r.run();
    ASSERT_EQ(doc.pageCount(), 1);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.control);
        const auto it = std::find_if(doc.pages[0].items.begin(), doc.pages[0].items.end(),
                                     [&](const PageItem& i) { return i.name == QLatin1String(c.control); });
        ASSERT_NE(it, doc.pages[0].items.end());
        const ReportRender::TextInk tinta = ReportRender::textInk(doc, *it);
        ASSERT_EQ(tinta.rects.size(), 1u);
        EXPECT_EQ(tinta.whole, c.entero);
        // The ink must stay 60 inside the frame on both sides, give or take 1 for rounding, and
        // this holds for the squeezed text too.
        EXPECT_GE(tinta.rects[0].left(), it->rect.left() + 60 - 1);
        EXPECT_LE(tinta.rects[0].right(), it->rect.right() - 60 + 1);
    }
}
