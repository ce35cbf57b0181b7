#pragma once

#include <QList>
#include <QString>
#include <vector>

#include "shell/report/report.h"
#include "shell/report/report_sink.h"

// Runs every report it is handed and keeps what came out, with the caption or print settings it came with.
class FakeReportSink : public ReportSink {
public:
    struct Shown {
        QString report;   // the report's name
        QString caption;  // preview caption
        bool printed = false;
        PrintSettings settings;
        ReportDocument document;
    };
    std::vector<Shown> shown;
    Error printError;  // what print() answers

    void preview(Report& report, const QString& caption) override
    {
        shown.push_back({report.name(), caption, false, {}, report.run()});
    }
    Error print(Report& report, const PrintSettings& settings) override
    {
        shown.push_back({report.name(), {}, true, settings, report.run()});
        return printError;
    }
};
