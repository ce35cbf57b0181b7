#pragma once

#include "shell/report/report.h"

#include <functional>
#include <span>

// The page every listing shares: logo, three title lines, the condition line and the column headings above; the
// print date and time, "Página: n de m" and the user's name below. The page format is applied when the listing
// starts; subclasses that override reportStart() call ListingReport::reportStart() first.
class ListingReport : public Report {
public:
    ListingReport(const QString& name, Orientation orientation, const QString& titulo2, const QString& titulo3);

    // Keep the detail fonts of the layout (the page format then leaves the detail alone).
    bool keepDetailFonts = false;

    // A column: its heading in the headings band (a line of the band for each line of a heading broken with "\n"),
    // its field in the detail (filled from the row's column `field`).
    ReportControl& addColumn(const QString& heading, const QString& field, double left, double width,
                             Align align = Align::Left, const QString& format = {});
    // One column of a table of columns laid side by side.
    struct Column {
        const char* heading;  // UTF-8
        const char* field;
        double width;
        Align align;
        const char* format;
    };
    // The columns side by side from `left`, each field kept `fieldInset` and each heading `headingInset` inside the
    // column's width; `each` (when given) then sees the column, its heading, its detail field and its left edge.
    // Returns the right edge of the last column.
    using EachColumn = std::function<void(const Column&, ReportControl& heading, ReportControl& field, double left)>;
    double addColumns(std::span<const Column> columns, double left, double fieldInset, double headingInset,
                      const EachColumn& each = {});
    // Column headings go to this section at this height from now on (default: the page header's band).
    void setHeadingBand(ReportSection& section, double top);

    // Height of a detail line.
    static constexpr double kLine = 240;

protected:
    void reportStart() override;
    void formatPageFooter() override;

private:
    ReportSection* headings_;
    double headingTop_;
};
