#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include "shell/error.h"
#include "shell/report_page.h"

class QPainter;

namespace ReportRender {

// The installed family that stands for a font name of the layouts: Tahoma, Arial and the other sans faces ->
// Liberation Sans, Times New Roman -> Liberation Serif, Courier New -> Liberation Mono.
QString family(const QString& name);
// The font in twips (pixel size = points x 20), so that a painter working in twips draws it at its size on any
// device.
QFont font(const ReportFont& font);
const QFontMetricsF& metrics(const ReportFont& font);
// Height of a text wrapped to the width.
double wrappedHeight(const ReportFont& font, double width, const QString& text);

// Draws one page; the painter's coordinates are twips from the paper's top left corner.
void drawPage(QPainter& painter, const ReportDocument& document, int pageIndex);

// Writes every page to a PDF file with its fonts embedded.
Error writePdf(const ReportDocument& document, const QString& path);

}  // namespace ReportRender
