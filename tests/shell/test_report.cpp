#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "shell/report.h"
#include "shell/report_barcode.h"
#include "shell/report_export.h"
#include "shell/report_render.h"

namespace {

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
        linesPerPage = n;
        pageHeader.height = 500;
        pageHeader.addLabel(QStringLiteral("lblTitulo"), 0, 0, 4000, 300, QStringLiteral("RELACIÓN"));
        detail.height = 300;
        detail.addField(QStringLiteral("txtNum"), 0, 0, 1000, 300).bound(QStringLiteral("Num"));
        detail.addField(QStringLiteral("txtTexto"), 1000, 0, 3000, 300).bound(QStringLiteral("Texto"));
        pageFooter.height = 400;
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

int blanks(const QStringList& values) { return int(values.count(QString())); }

}  // namespace

TEST(ReportPages, LineFormBreaksAfterNLinesAndFillsTheLastSheet)
{
    struct Case {
        int rows, perPage, pages, blanksOnLast;
    };
    const Case cases[] = {{0, 5, 1, 5}, {1, 5, 1, 4}, {5, 5, 1, 0}, {6, 5, 2, 4}, {10, 5, 2, 0}, {11, 5, 3, 4},
                          {23, 11, 3, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, " << c.perPage << " a sheet");
        LineForm form(c.perPage);
        form.setRows(numbers(c.rows));
        const ReportDocument doc = form.run();
        ASSERT_EQ(doc.pageCount(), c.pages);
        int filled = 0;
        for (int p = 1; p <= c.pages; ++p) {
            const QStringList nums = doc.values(p, QStringLiteral("txtNum"));
            EXPECT_EQ(nums.size(), c.perPage) << "page " << p;
            EXPECT_EQ(blanks(nums), p == c.pages ? c.blanksOnLast : 0) << "page " << p;
            for (const QString& v : nums) {
                if (!v.isEmpty()) EXPECT_EQ(v, QString::number(++filled));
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
        if (!row.isValid()) return Line::End;
        const int n = row[QStringLiteral("Num")].toInt();
        if (n == 3 && !blankDone_) {
            blankDone_ = true;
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
    EXPECT_EQ(doc.values(1, QStringLiteral("txtLinea")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2a"), QStringLiteral("2b"), QString(),
                           QStringLiteral("3")}));
}
