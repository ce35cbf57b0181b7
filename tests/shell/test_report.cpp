/*
 * Checks the report engine through small reports defined here. Each one sets up its sections and
 * controls in the constructor and overrides the format functions, which run() calls while it lays
 * the sections out into a ReportDocument; the tests then read values and positions back from the
 * pages. The answer of formatDetail steers the run: take the next row, take the same one again,
 * print a blank line or end. The reports keep their progress in members that a run uses up, so
 * each object is run once. Measures are twips, 1440 to the inch, and pages are numbered from 1.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "shell/report/report.h"
#include "shell/report/report_barcode.h"
#include "shell/report/report_export.h"
#include "shell/report/report_render.h"

namespace {

// Rows numbered from 1 to n, so that a lost, repeated or misplaced line shows in the printed
// values. With n = 0 the columns exist but there are no rows.
ReportRows numbers(int n)
{
    std::vector<QVariantList> rows;
    for (int i = 1; i <= n; ++i) rows.push_back({i, QStringLiteral("Fila %1").arg(i)});
    return ReportRows({QStringLiteral("Num"), QStringLiteral("Texto")}, std::move(rows));
}

// A line form: a head and a foot on every sheet, N lines between them.
class LineForm : public Report {
public:
    explicit LineForm(int n) : Report(QStringLiteral("rptLineas"))
    {
        // A number above 0 fixes the lines of a sheet and has the last one filled up with blanks;
        // 0 lets the lines flow until the page is full.
        linesPerPage = n;
        pageHeader.height = 500;
        pageHeader.addLabel(QStringLiteral("lblTitulo"), 0, 0, 4000, 300, QStringLiteral("RELACIÓN"));
        detail.height = 300;
        detail.addField(QStringLiteral("txtNum"), 0, 0, 1000, 300).bound(QStringLiteral("Num"));
        detail.addField(QStringLiteral("txtTexto"), 1000, 0, 3000, 300).bound(QStringLiteral("Texto"));
        pageFooter.height = 400;
        // formatted() hands back the field itself, so the summary is set on the same control. The
        // page number then needs no code in formatPageFooter.
        pageFooter.addField(QStringLiteral("txtNumImp"), 0, 0, 600, 300).formatted(QStringLiteral("##")).summary =
            Summary::PageNumber;
        pageFooter.addField(QStringLiteral("txtTotal"), 1000, 0, 2000, 300);
    }
    int footersAtEnd = 0;

protected:
    void formatPageFooter() override
    {
        // Totals only on the last sheet.
        pageFooter[QStringLiteral("txtTotal")].setValue(atEnd() ? QVariant(rows().size()) : QVariant());
    }
};

// A null QString equals an empty one, so this counts the lines printed without a value.
int blanks(const QStringList& values) { return int(values.count(QString())); }

}  // namespace

TEST(ReportPages, LineFormBreaksAfterNLinesAndFillsTheLastSheet)
{
    struct Case {
        int rows, perPage, pages, blanksOnLast;
    };
    // The blanks are what the sheets hold less the rows: 23 rows at 11 a sheet need 3 sheets, and
    // 33 - 23 leaves 10. No rows still give one sheet, all blank, and 10 rows at 5 must not open a
    // third.
    const Case cases[] = {{0, 5, 1, 5},  {1, 5, 1, 4},  {5, 5, 1, 0},   {6, 5, 2, 4},
                          {10, 5, 2, 0}, {11, 5, 3, 4}, {23, 11, 3, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, " << c.perPage << " a sheet");
        LineForm form(c.perPage);
        form.setRows(numbers(c.rows));
        const ReportDocument doc = form.run();
        ASSERT_EQ(doc.pageCount(), c.pages);
        // Runs on across the sheets, so the numbers must go up by one over each break too.
        int filled = 0;
        for (int p = 1; p <= c.pages; ++p) {
            const QStringList nums = doc.values(p, QStringLiteral("txtNum"));
            EXPECT_EQ(nums.size(), c.perPage) << "page " << p;
            EXPECT_EQ(blanks(nums), p == c.pages ? c.blanksOnLast : 0) << "page " << p;
            for (const QString& v : nums) {
                if (!v.isEmpty()) {
                    EXPECT_EQ(v, QString::number(++filled));
                }
            }
            EXPECT_EQ(doc.value(p, QStringLiteral("txtNumImp")), QString::number(p));
            EXPECT_EQ(doc.value(p, QStringLiteral("lblTitulo")), QStringLiteral("RELACIÓN"));
            EXPECT_EQ(doc.value(p, QStringLiteral("txtTotal")), p == c.pages ? QString::number(c.rows) : QString());
        }
        EXPECT_EQ(filled, c.rows);
    }
}

TEST(ReportPages, FlowingListingFillsEachPageToItsFooter)
{
    // Body: 16838 - 2 x 1440 margins - 500 head - 400 foot = 13058 twips, 43 lines of 300.
    struct Case {
        int rows, pages, onLast;
    };
    // 43 lines take 12900 of the 13058 twips, and the 158 left do not hold another. So 44 rows put
    // one on a second page, and 100 rows split into 43, 43 and 14. Unlike the line form, a short
    // last page gets no blanks, and without rows the page has no lines.
    const Case cases[] = {{0, 1, 0}, {43, 1, 43}, {44, 2, 1}, {86, 2, 43}, {100, 3, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows");
        LineForm listing(0);
        listing.setRows(numbers(c.rows));
        const ReportDocument doc = listing.run();
        ASSERT_EQ(doc.pageCount(), c.pages);
        EXPECT_EQ(doc.values(c.pages, QStringLiteral("txtNum")).size(), c.onLast);
        EXPECT_EQ(blanks(doc.values(c.pages, QStringLiteral("txtNum"))), 0);
    }
}

namespace {

// Lines that ask for the same row again (a continuation line) and for a blank line before a given row.
class ContinuedLines : public Report {
public:
    ContinuedLines() : Report(QStringLiteral("rptContinuadas"))
    {
        detail.height = 300;
        detail.addField(QStringLiteral("txtLinea"), 0, 0, 4000, 300);
    }

protected:
    Line formatDetail(const ReportRow& row) override
    {
        // Once the rows are used up the function is called with an invalid row, so this check must
        // come before the row is read.
        if (!row.isValid()) return Line::End;
        const int n = row[QStringLiteral("Num")].toInt();
        if (n == 3 && !blankDone_) {
            blankDone_ = true;
            // The field still holds "2b" from the line before; Blank has to print it empty
            // nevertheless.
            return Line::Blank;
        }
        if (n == 2 && !secondDone_) {
            secondDone_ = true;
            detail[QStringLiteral("txtLinea")].setValue(QStringLiteral("2a"));
            return Line::Again;
        }
        detail[QStringLiteral("txtLinea")].setValue(n == 2 ? QStringLiteral("2b") : QString::number(n));
        return Line::Next;
    }

private:
    bool secondDone_ = false;
    bool blankDone_ = false;
};

}  // namespace

TEST(ReportPages, LineMayTakeTheSameRowAgainOrPrintBlank)
{
    ContinuedLines r;
    r.setRows(numbers(3));
    const ReportDocument doc = r.run();
    EXPECT_EQ(
        doc.values(1, QStringLiteral("txtLinea")),
        (QStringList{QStringLiteral("1"), QStringLiteral("2a"), QStringLiteral("2b"), QString(), QStringLiteral("3")}));
}

namespace {

// A block: a heading printed only when asked, one line from the row handed to it (or empty), a closing section
// printed only when asked.
class Block : public Report {
public:
    Block(const QString& kind, const QVariant& value, bool heading, bool closing)
        : Report(QStringLiteral("rptBloque") + kind), value_(value)
    {
        reportHeader.height = 300;
        reportHeader.addLabel(QStringLiteral("lblCabecera") + kind, 0, 0, 4000, 300,
                              QStringLiteral("CABECERA ") + kind);
        reportHeader.visible = heading;
        detail.height = 300;
        detail.addField(QStringLiteral("txtBloque") + kind, 0, 0, 4000, 300);
        reportFooter.height = 300;
        reportFooter.addLabel(QStringLiteral("lblCierre") + kind, 0, 0, 4000, 300, QStringLiteral("CIERRE"));
        reportFooter.visible = closing;
    }

protected:
    Line formatDetail(const ReportRow&) override
    {
        // The block has no rows of its own and pays no heed to the one it is given. The flag alone
        // ends it after one line, which prints even when the value is empty.
        if (done_) return Line::End;
        done_ = true;
        detail[QStringLiteral("txtBloque") + name().right(1)].setValue(value_);
        return Line::Next;
    }

private:
    QVariant value_;
    bool done_ = false;
};

// A block form: three blocks of kind A, then two of kind B on every sheet; a new sheet while either list has rows.
class BlockForm : public Report {
public:
    BlockForm(QStringList a, QStringList b) : Report(QStringLiteral("rptBloques")), a_(a), b_(b)
    {
        pageHeader.height = 400;
        pageHeader.addField(QStringLiteral("txtHoja"), 0, 0, 1000, 300).summary = Summary::PageNumber;
        // No height of its own: each pass grows to the height of the block it shows. Both controls
        // can sit at the same place because only one is visible in a pass.
        detail.height = 0;
        detail.addSubReport(QStringLiteral("subA"), 500, 0, 5000, 300);
        detail.addSubReport(QStringLiteral("subB"), 500, 0, 5000, 300);
    }

protected:
    Line formatDetail(const ReportRow&) override
    {
        ReportControl& subA = detail[QStringLiteral("subA")];
        ReportControl& subB = detail[QStringLiteral("subB")];
        // The counters tell which of the five blocks of a sheet comes next. Each call takes an
        // entry off a list, so a call stands for exactly one printed block. Again is the answer
        // because the form has no rows to move through; End comes when both counters are full and
        // afterDetail has not set them back.
        if (countA_ < 3) {
            subA.visible = true;
            subB.visible = false;
            subA.report = std::make_unique<Block>(QStringLiteral("A"), take(a_), countA_ == 0, false);
            ++countA_;
            return Line::Again;
        }
        if (countB_ < 2) {
            subA.visible = false;
            subB.visible = true;
            // With two blocks of kind B, the first carries the heading and the second the closing
            // section.
            subB.report = std::make_unique<Block>(QStringLiteral("B"), take(b_), countB_ == 0, countB_ == 1);
            ++countB_;
            return Line::Again;
        }
        return Line::End;
    }
    // Runs after each printed pass. The blocks are released here, not in formatDetail, since they
    // are needed until they have been printed.
    void afterDetail() override
    {
        detail[QStringLiteral("subA")].report.reset();
        detail[QStringLiteral("subB")].report.reset();
        // A new sheet starts only once the current one has its five blocks and a list still has
        // entries. The counters go back to 0 so that formatDetail begins again with the first
        // block of kind A. With both lists empty they stay full and the next call ends the report.
        if (countA_ == 3 && countB_ == 2 && (!a_.isEmpty() || !b_.isEmpty())) {
            countA_ = countB_ = 0;
            newPage();
        }
    }

private:
    // An exhausted list gives an invalid value, which makes an empty block, so that each sheet
    // keeps its three and two blocks.
    static QVariant take(QStringList& list) { return list.isEmpty() ? QVariant() : QVariant(list.takeFirst()); }
    QStringList a_, b_;
    int countA_ = 0, countB_ = 0;
};

// Gives the top of the nth item of that name on a page, with nth counted from 0, or -1 if there
// are not so many. The count goes down only on a name that matches, because && skips the second
// part otherwise.
double topOf(const ReportDocument& doc, int page, const QString& name, int nth = 0)
{
    for (const PageItem& item : doc.pages[size_t(page - 1)].items)
        if (item.name == name && nth-- == 0) return item.rect.top();
    return -1;
}

}  // namespace

TEST(ReportBlocks, FreshBlockPerPassHeadingsOnlyOnTheFirstOfItsKind)
{
    // Four values of kind A need a second sheet, since one takes three. The only value of kind B
    // is used up on the first, so on the second both B blocks print empty, but with heading and
    // closing section.
    BlockForm form({QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3"), QStringLiteral("a4")},
                   {QStringLiteral("b1")});
    const ReportDocument doc = form.run();
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.values(1, QStringLiteral("txtBloqueA")),
              (QStringList{QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3")}));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtBloqueB")), (QStringList{QStringLiteral("b1"), QString()}));
    EXPECT_EQ(doc.values(2, QStringLiteral("txtBloqueA")), (QStringList{QStringLiteral("a4"), QString(), QString()}));
    EXPECT_EQ(doc.values(2, QStringLiteral("txtBloqueB")), (QStringList{QString(), QString()}));
    for (int p = 1; p <= 2; ++p) {
        EXPECT_EQ(doc.values(p, QStringLiteral("lblCabeceraA")).size(), 1);
        EXPECT_EQ(doc.values(p, QStringLiteral("lblCabeceraB")).size(), 1);
        EXPECT_EQ(doc.values(p, QStringLiteral("lblCierreB")).size(), 1);
        EXPECT_TRUE(doc.values(p, QStringLiteral("lblCierreA")).isEmpty());
        EXPECT_EQ(doc.value(p, QStringLiteral("txtHoja")), QString::number(p));
    }
    // Each pass is as high as the block it shows: the blocks follow one another with no gap, inside the control.
    const double body = 1440 + 400;
    EXPECT_DOUBLE_EQ(topOf(doc, 1, QStringLiteral("lblCabeceraA")), body);
    EXPECT_DOUBLE_EQ(topOf(doc, 1, QStringLiteral("txtBloqueA"), 0), body + 300);
    EXPECT_DOUBLE_EQ(topOf(doc, 1, QStringLiteral("txtBloqueA"), 1), body + 600);
    EXPECT_DOUBLE_EQ(topOf(doc, 1, QStringLiteral("txtBloqueA"), 2), body + 900);
    EXPECT_DOUBLE_EQ(topOf(doc, 1, QStringLiteral("lblCabeceraB")), body + 1200);
    EXPECT_DOUBLE_EQ(topOf(doc, 1, QStringLiteral("lblCierreB")), body + 2100);
}

namespace {

// Applicants grouped by province; a province of one line hides its total, and the detail hides its code field.
class Grouped : public Report {
public:
    Grouped() : Report(QStringLiteral("rptAgrupado"))
    {
        ReportGroup& g = addGroup();
        g.header.height = 300;
        g.header.addField(QStringLiteral("txtProvincia"), 0, 0, 3000, 300);
        g.footer.height = 300;
        g.footer.addField(QStringLiteral("txtTotal"), 0, 0, 3000, 300);
        detail.height = 300;
        detail.addField(QStringLiteral("txtCodigo"), 0, 0, 1000, 300).bound(QStringLiteral("Codigo")).visible = false;
        detail.addField(QStringLiteral("txtNombre"), 1000, 0, 3000, 300).bound(QStringLiteral("Nombre"));
    }

protected:
    QVariant groupKey(int, const ReportRow& row) const override { return row[QStringLiteral("Provincia")]; }
    void formatGroupHeader(int, const ReportRow& row) override
    {
        group(0).header[QStringLiteral("txtProvincia")].setValue(row[QStringLiteral("Provincia")]);
        count_ = 0;
    }
    Line formatDetail(const ReportRow& row) override
    {
        ++count_;
        // The base class decides whether to go on or to end; the override only counts.
        return Report::formatDetail(row);
    }
    void formatGroupFooter(int, const ReportRow&) override
    {
        // Visibility is decided anew for each group, in both directions, or a total hidden for one
        // province would stay hidden for the next.
        group(0).footer.visible = count_ > 1;
        group(0).footer[QStringLiteral("txtTotal")].setValue(count_);
    }

private:
    int count_ = 0;
};

}  // namespace

TEST(ReportSections, GroupsBreakOnTheirKeyAndHiddenSectionsAndFieldsDoNotPrint)
{
    Grouped r;
    // Province 09 has one line, so it must have a heading but no total. The rows come sorted by
    // province, as a group breaks when the key changes from one row to the next.
    r.setRows(ReportRows({QStringLiteral("Provincia"), QStringLiteral("Codigo"), QStringLiteral("Nombre")},
                         {{QStringLiteral("03"), 1, QStringLiteral("ANA")},
                          {QStringLiteral("03"), 2, QStringLiteral("LUIS")},
                          {QStringLiteral("09"), 3, QStringLiteral("EVA")},
                          {QStringLiteral("16"), 4, QStringLiteral("JUAN")},
                          {QStringLiteral("16"), 5, QStringLiteral("PEDRO")},
                          {QStringLiteral("16"), 6, QStringLiteral("ROSA")}}));
    const ReportDocument doc = r.run();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.values(1, QStringLiteral("txtProvincia")),
              (QStringList{QStringLiteral("03"), QStringLiteral("09"), QStringLiteral("16")}));
    EXPECT_EQ(doc.values(1, QStringLiteral("txtTotal")), (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_TRUE(doc.values(1, QStringLiteral("txtCodigo")).isEmpty());
    const QList<QStringList> lines = ReportExport::lines(doc, 0);
    QStringList flat;
    // Each section prints one visible field, so each exported line has a single cell. A hidden
    // code field that got through would show as "1|ANA".
    for (const QStringList& l : lines) flat << l.join(QLatin1Char('|'));
    EXPECT_EQ(flat,
              (QStringList{QStringLiteral("03"), QStringLiteral("ANA"), QStringLiteral("LUIS"), QStringLiteral("2"),
                           QStringLiteral("09"), QStringLiteral("EVA"), QStringLiteral("16"), QStringLiteral("JUAN"),
                           QStringLiteral("PEDRO"), QStringLiteral("ROSA"), QStringLiteral("3")}));
}

TEST(ReportSections, NewPageBeforeASectionOpensASheetUnlessTheSheetIsEmpty)
{
    Grouped r;
    // The first heading also asks for a new page, but the sheet is still empty there, so the count
    // stays at two instead of starting with an empty page.
    r.group(0).header.newPage = NewPage::Before;
    r.setRows(ReportRows(
        {QStringLiteral("Provincia"), QStringLiteral("Codigo"), QStringLiteral("Nombre")},
        {{QStringLiteral("03"), 1, QStringLiteral("ANA")}, {QStringLiteral("09"), 3, QStringLiteral("EVA")}}));
    const ReportDocument doc = r.run();
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.value(1, QStringLiteral("txtProvincia")), QStringLiteral("03"));
    EXPECT_EQ(doc.value(2, QStringLiteral("txtProvincia")), QStringLiteral("09"));
}

TEST(ReportSections, GroupHeadingKeepsToThePageOfItsFirstLine)
{
    // A page holds 46 sections of 300 twips: "03" takes its heading, n lines and its total; "09" follows.
    for (const int n : {42, 43}) {
        SCOPED_TRACE(n);
        std::vector<QVariantList> rows;
        for (int i = 0; i < n; ++i) rows.push_back({QStringLiteral("03"), i, QStringLiteral("ANA %1").arg(i)});
        rows.push_back({QStringLiteral("09"), 100, QStringLiteral("EVA")});
        rows.push_back({QStringLiteral("09"), 101, QStringLiteral("LUIS")});
        Grouped r;
        r.setRows(ReportRows({QStringLiteral("Provincia"), QStringLiteral("Codigo"), QStringLiteral("Nombre")},
                             std::move(rows)));
        const ReportDocument doc = r.run();
        ASSERT_EQ(doc.pageCount(), 2);
        EXPECT_EQ(doc.values(1, QStringLiteral("txtTotal")), QStringList{QString::number(n)});
        if (n == 42) {
            // Room for the heading and its first line at the foot of the first page.
            EXPECT_EQ(doc.values(1, QStringLiteral("txtProvincia")),
                      (QStringList{QStringLiteral("03"), QStringLiteral("09")}));
            EXPECT_EQ(doc.values(1, QStringLiteral("txtNombre")).last(), QStringLiteral("EVA"));
            EXPECT_EQ(doc.values(2, QStringLiteral("txtNombre")), QStringList{QStringLiteral("LUIS")});
        } else {
            // Room for the heading only: it goes over with its line.
            EXPECT_EQ(doc.values(1, QStringLiteral("txtProvincia")), QStringList{QStringLiteral("03")});
            EXPECT_EQ(doc.values(2, QStringLiteral("txtProvincia")), QStringList{QStringLiteral("09")});
            EXPECT_EQ(doc.values(2, QStringLiteral("txtNombre")),
                      (QStringList{QStringLiteral("EVA"), QStringLiteral("LUIS")}));
            // This report has no page header, so the heading moved over starts right at the top
            // margin.
            EXPECT_DOUBLE_EQ(topOf(doc, 2, QStringLiteral("txtProvincia")), r.marginTop);
            EXPECT_DOUBLE_EQ(topOf(doc, 2, QStringLiteral("txtNombre")), r.marginTop + 300);
        }
    }
}

namespace {

// Numbered rows of 300 twips, each with its rule below, as a grid that a form embeds.
class RowsBlock : public Report {
public:
    explicit RowsBlock(int n) : Report(QStringLiteral("rptFilas")), n_(n)
    {
        detail.height = 300;
        detail.addField(QStringLiteral("txtFila"), 0, 0, 2000, 300);
        // The rule lies at 300, on the very edge between a row and the next. When a page is cut
        // there, the rule belongs to both sides.
        detail.addLine(QStringLiteral("lnFila"), 0, 300, 5000, 300);
    }

protected:
    Line formatDetail(const ReportRow&) override
    {
        if (i_ >= n_) return Line::End;
        detail[QStringLiteral("txtFila")].setValue(++i_);
        return Line::Next;
    }

private:
    int n_, i_ = 0;
};

// A form whose single detail pass holds a grid below a tall heading.
class GridForm : public Report {
public:
    GridForm(int rows, bool splits) : Report(QStringLiteral("rptRejilla")), rows_(rows)
    {
        pageHeader.height = 400;
        reportHeader.height = 2000;
        reportHeader.addLabel(QStringLiteral("lblCabecera"), 0, 0, 4000, 300, QStringLiteral("CABECERA"));
        // Section and control have no height of their own, so the pass is as tall as the grid put
        // into it: 60 rows make 18000 twips, more than a page can hold.
        detail.height = 0;
        detail.splits = splits;
        detail.addSubReport(QStringLiteral("subFilas"), 0, 0, 5000, 0);
    }

protected:
    Line formatDetail(const ReportRow&) override
    {
        if (done_) return Line::End;
        done_ = true;
        // The grid is made during the pass, so the section's real height is known only after
        // formatDetail, not from the design.
        detail[QStringLiteral("subFilas")].report = std::make_unique<RowsBlock>(rows_);
        return Line::Next;
    }

private:
    int rows_;
    bool done_ = false;
};

}  // namespace

TEST(ReportSections, ATallSplittingSectionStartsWhereItIsAndRunsOnOverThePagesAfter)
{
    // The first page has 16838 - 2880 - 400 - 2000 = 11558 twips under the heading, room for 38
    // rows; the other 22 go on the second page.
    GridForm form(60, true);
    const ReportDocument doc = form.run();
    ASSERT_GE(doc.pageCount(), 2);
    QStringList all;
    for (int p = 1; p <= doc.pageCount(); ++p) {
        SCOPED_TRACE(p);
        all += doc.values(p, QStringLiteral("txtFila"));
        for (const PageItem& item : doc.pages[size_t(p - 1)].items)
            EXPECT_LE(item.rect.normalized().bottom(), 16838 - 1440 + 0.5) << item.name.toStdString();
    }
    QStringList expected;
    for (int i = 1; i <= 60; ++i) expected << QString::number(i);
    // Joined over the pages, the rows must be 1 to 60 in order: none is lost or printed twice at
    // the cut.
    EXPECT_EQ(all, expected);
    // The grid starts on the first page under the heading, which fits 38 of its rows.
    EXPECT_DOUBLE_EQ(topOf(doc, 1, QStringLiteral("txtFila")), 1440 + 400 + 2000);
    EXPECT_EQ(doc.values(1, QStringLiteral("txtFila")).size(), 38);
    // The next page goes on under its page header; the rule on the cut is drawn at its top too.
    EXPECT_DOUBLE_EQ(topOf(doc, 2, QStringLiteral("lnFila")), 1440 + 400);
    EXPECT_DOUBLE_EQ(topOf(doc, 2, QStringLiteral("txtFila")), 1440 + 400);
    // The rules have no value to read, so they are counted by their item name.
    const auto rules = [&](int page) {
        return std::count_if(doc.pages[size_t(page - 1)].items.begin(), doc.pages[size_t(page - 1)].items.end(),
                             [](const PageItem& i) { return i.name == QLatin1String("lnFila"); });
    };
    EXPECT_EQ(rules(1), 38);
    // The extra one is the rule of row 38, which lies on the cut and is drawn again at the top of
    // this page.
    EXPECT_EQ(rules(2), doc.values(2, QStringLiteral("txtFila")).size() + 1);

    // A section that does not split moves whole to the next page.
    GridForm whole(40, false);
    const ReportDocument moved = whole.run();
    ASSERT_EQ(moved.pageCount(), 2);
    EXPECT_TRUE(moved.values(1, QStringLiteral("txtFila")).isEmpty());
    EXPECT_EQ(moved.values(2, QStringLiteral("txtFila")).size(), 40);
}
