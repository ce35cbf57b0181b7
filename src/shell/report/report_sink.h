#pragma once

#include <QString>

#include "shell/text/error.h"
#include "shell/report/report_page.h"

class Report;

// How a report goes to paper when no dialog is shown: the printer (empty: the default one), copies, pages (0: from
// the first / to the last), orientation (the report's own when not forced) and the print job's name.
struct PrintSettings {
    QString printer;
    int copies = 1;
    int fromPage = 0;
    int toPage = 0;
    bool forceOrientation = false;
    Orientation orientation = Orientation::Portrait;
    QString jobName;
};

// The core hands reports to the user through this: the windows show them in the preview or print them; tests
// record them.
class ReportSink {
public:
    virtual ~ReportSink() = default;
    // Runs the report in the preview window, shown modally; the caption is "Vista Previa" when empty.
    virtual void preview(Report& report, const QString& caption = {}) = 0;
    // Runs the report and prints it without a dialog.
    virtual Error print(Report& report, const PrintSettings& settings) = 0;
};
