/*
 * Sends a report to a QPrinter in two stages: configure turns the settings into printer state, and
 * print reads orientation and page range back from the printer, not from the settings. A printer
 * set up by other means, such as a dialog, can therefore go straight to the second stage.
 */
#include "shell/ui/report_printer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

#include "shell/report/report_render.h"

namespace ReportPrinter {

Error configure(QPrinter& printer, const ReportDocument& document, const PrintSettings& settings)
{
    if (!settings.printer.isEmpty()) {
        if (!QPrinterInfo::availablePrinterNames().contains(settings.printer))
            return Error::make(ErrorNumber::FileNotFound,
                               QStringLiteral("No se encuentra la impresora %1").arg(settings.printer),
                               QStringLiteral("ReportPrinter"), QStringLiteral("configure"));
        printer.setPrinterName(settings.printer);
    }
    printer.setCopyCount(std::max(1, settings.copies));
    if (settings.fromPage > 0 || settings.toPage > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        // An open end is filled in: with 10 pages, from 4 and to 0 gives 4 to 10, while from 0 and
        // to 3 gives 1 to 3.
        printer.setFromTo(std::max(1, settings.fromPage),
                          settings.toPage > 0 ? settings.toPage : std::max(1, document.pageCount()));
    } else {
        printer.setPrintRange(QPrinter::AllPages);
    }
    const Orientation o = settings.forceOrientation ? settings.orientation : document.orientation;
    printer.setPageOrientation(o == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setDocName(settings.jobName.isEmpty() ? document.title : settings.jobName);
    return {};
}

Error print(const ReportDocument& document, QPrinter& printer)
{
    printer.setFullPage(true);
    // Read before the page size is set and put back after it, so that the orientation already
    // chosen outlasts the change of paper.
    const bool landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    printer.setPageSize(ReportRender::pageSize(document));
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    int first = 1;
    int last = document.pageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage();
        last = std::min(last, printer.toPage() > 0 ? printer.toPage() : last);
    }
    // An empty document (1 > 0) or a range past the end (5 > 3) counts as success, with no print
    // job begun.
    if (first > last) return {};
    QPainter painter;
    if (!painter.begin(&printer))
        return Error::make(ErrorNumber::FileNotFound,
                           QStringLiteral("No se puede imprimir en %1").arg(printer.printerName()),
                           QStringLiteral("ReportPrinter"), QStringLiteral("print"));
    // Pages are drawn in units of 1440 to the inch: at 600 dots per inch the factor is 0.4167, and
    // 1440 units cover 600 dots.
    const double scale = printer.resolution() / 1440.0;
    for (int page = first; page <= last; ++page) {
        // begin has already opened the first page; a call for it too would put out a blank sheet.
        if (page > first) printer.newPage();
        // Without save and restore the factor would multiply from page to page.
        painter.save();
        painter.scale(scale, scale);
        ReportRender::drawPage(painter, document, page - 1);
        painter.restore();
    }
    painter.end();
    return {};
}

Error print(const ReportDocument& document, const PrintSettings& settings)
{
    QPrinter printer(QPrinter::HighResolution);
    if (Error e = configure(printer, document, settings)) return e;
    return print(document, printer);
}

}  // namespace ReportPrinter
