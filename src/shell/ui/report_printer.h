#pragma once

#include "shell/text/error.h"
#include "shell/report/report_page.h"
#include "shell/report/report_sink.h"

class QPrinter;

// Reports on paper through QPrinter: each page drawn at the printer's resolution from the paper's edge.
namespace ReportPrinter {

// Prepares the printer for the document: the named printer (the default one when empty), copies, pages,
// orientation (the document's unless forced) and job name. An unknown printer name is an error.
Error configure(QPrinter& printer, const ReportDocument& document, const PrintSettings& settings);

// Prints the pages the printer's range asks for (all when it asks for none).
Error print(const ReportDocument& document, QPrinter& printer);

// configure() then print(), without a dialog.
Error print(const ReportDocument& document, const PrintSettings& settings);

}  // namespace ReportPrinter
