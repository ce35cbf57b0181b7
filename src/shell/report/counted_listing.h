#pragma once

#include <vector>

#include "shell/report/report_listing.h"

// A listing whose groups count their lines. Each level is keyed by one column (within the outer levels' keys); its
// header fields are filled from the group's first row, its footer fields from its last row, and one footer field
// takes the number of the group's lines.
class CountedListing : public ListingReport {
public:
    using ListingReport::ListingReport;

protected:
    struct Field {
        QString control;
        QString column;
    };
    // The next level, outermost first; its group must be added already.
    void countGroup(const QString& keyColumn, QList<Field> header, QList<Field> footer, const QString& countField);

    void reportStart() override;
    QVariant groupKey(int level, const ReportRow& row) const override;
    void formatGroupHeader(int level, const ReportRow& row) override;
    Line formatDetail(const ReportRow& row) override;
    void formatGroupFooter(int level, const ReportRow& lastRow) override;

private:
    struct Level {
        QString key;
        QList<Field> header;
        QList<Field> footer;
        QString count;
        int lines = 0;
    };
    std::vector<Level> levels_;
};
