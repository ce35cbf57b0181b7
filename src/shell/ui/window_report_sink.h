#pragma once

#include <QPointer>
#include <QWidget>

#include "shell/report/report_sink.h"

// The windows' report sink: the preview window, or the printer without a dialog.
class WindowReportSink : public ReportSink {
public:
    explicit WindowReportSink(QWidget* parent = nullptr) : parent_(parent) {}
    void preview(Report& report, const QString& caption = {}) override;
    Error print(Report& report, const PrintSettings& settings) override;

private:
    QPointer<QWidget> parent_;
};
