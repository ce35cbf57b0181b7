/*
 * Fills group headers and footers from lists of fields and counts each group's detail lines.
 * countGroup appends one level per call, and the level numbers used later are positions in that
 * order. formatDetail raises the counters of all levels together, while formatGroupFooter writes
 * and clears only its own.
 */
#include "shell/report/counted_listing.h"

void CountedListing::countGroup(const QString& keyColumn, QList<Field> header, QList<Field> footer,
                                const QString& countField)
{
    levels_.push_back({keyColumn, std::move(header), std::move(footer), countField});
}

void CountedListing::reportStart()
{
    ListingReport::reportStart();
    for (Level& l : levels_) l.lines = 0;
}

QVariant CountedListing::groupKey(int level, const ReportRow& row) const
{
    if (level == 0) return row[levels_[0].key];
    // The outer keys go in front, so the same value under another outer key is a different group:
    // A|1 and B|1.
    QString key = row[levels_[0].key].toString();
    for (int l = 1; l <= level; ++l) key += QLatin1Char('|') + row[levels_[size_t(l)].key].toString();
    return key;
}

void CountedListing::formatGroupHeader(int level, const ReportRow& row)
{
    for (const Field& f : levels_[size_t(level)].header) group(level).header[f.control].setValue(row[f.column]);
}

Report::Line CountedListing::formatDetail(const ReportRow& row)
{
    if (row.isValid())
        for (Level& l : levels_) ++l.lines;
    return ListingReport::formatDetail(row);
}

void CountedListing::formatGroupFooter(int level, const ReportRow& lastRow)
{
    Level& l = levels_[size_t(level)];
    for (const Field& f : l.footer) group(level).footer[f.control].setValue(lastRow[f.column]);
    group(level).footer[l.count].setValue(l.lines);
    l.lines = 0;
}
