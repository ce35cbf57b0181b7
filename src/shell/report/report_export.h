#pragma once

#include <QString>
#include <QStringList>

#include "shell/text/error.h"
#include "shell/report/report_page.h"

namespace ReportExport {

// Page by page, every text and barcode with the name of the control that placed it:
//   page 1
//   lblTitulo1: Surcano
// Tests read it to see which value landed in which box.
QString dump(const ReportDocument& document);

// The texts of each printed line of every page (items whose tops are within a line of each other), left to right.
QList<QStringList> lines(const ReportDocument& document, int pageIndex);

// Every page as text, the fields of a line separated by "|", a field's line breaks as blanks; the file in
// Windows-1252 with CRLF line ends.
QString delimitedText(const ReportDocument& document);
Error writeText(const ReportDocument& document, const QString& path);

// Every page as rich text: one paragraph per printed line, tab stops where the fields stand, a page break between
// pages.
QByteArray rtf(const ReportDocument& document);
Error writeRtf(const ReportDocument& document, const QString& path);

}  // namespace ReportExport
