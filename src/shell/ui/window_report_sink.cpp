/*
 * Sends a report to a modal preview window or, run into a document, straight to the printer.
 */
#include "shell/ui/window_report_sink.h"

#include "shell/report/report.h"
#include "shell/ui/frmVistaPrevia.h"
#include "shell/ui/report_printer.h"

void WindowReportSink::preview(Report& report, const QString& caption)
{
    frmVistaPrevia w(parent_);
    // The preview borrows the report, which must live until exec returns.
    w.rpt = &report;
    if (!caption.isEmpty()) {
        w.setWindowTitle(caption);
        if (report.title.isEmpty()) report.title = caption;
    }
    w.RunReport();
    w.exec();
}

Error WindowReportSink::print(Report& report, const PrintSettings& settings)
{
    const ReportDocument document = report.run();
    return ReportPrinter::print(document, settings);
}
