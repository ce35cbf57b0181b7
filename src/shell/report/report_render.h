#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QString>
#include <vector>

#include "shell/text/error.h"
#include "shell/report/report_page.h"

class QPainter;

namespace ReportRender {

// The installed family that stands for a font name of the layouts: Tahoma, Arial and the other sans faces ->
// Liberation Sans, Arial Narrow -> Liberation Sans Narrow, Times New Roman -> Liberation Serif, Courier New ->
// Liberation Mono.
QString family(const QString& name);
// The font in twips (pixel size = points x 20), so that a painter working in twips draws it at its size on any
// device.
QFont font(const ReportFont& font);
const QFontMetricsF& metrics(const ReportFont& font);
// Height of a text wrapped to the width.
double wrappedHeight(const ReportFont& font, double width, const QString& text);

// How a one-line text stands in its box.
struct FittedLine {
    QString text;      // the text, or as many of its first characters as fit whole
    double x = 0;      // left edge where it is drawn
    double scale = 1;  // horizontal squeeze, 1 when it fits
};
// A text that fits stands as aligned. One too wide for the box: a left-aligned text (names, addresses) is cut after
// its last whole character that fits; a right-aligned or centred one (amounts, codes) keeps every character and its
// right edge or centre, squeezed to the box down to 70 % of its width and running out of the box beyond that.
FittedLine fitLine(const QFontMetricsF& metrics, const QRectF& box, Align align, const QString& text);

// The font in which the text stands whole on one line within width (or, given a height, wrapped at its words within
// width and height): its own; else the narrow cut of a sans face (Arial Narrow) at its size, or smaller by quarter
// points down to leastSize (at leastSize when none fits).
ReportFont fittingFont(const ReportFont& font, double width, const QString& text, double leastSize, double height = 0);

// Where a text item's characters land as drawPage draws them, in twips from the paper's top left corner: the boxes
// their glyphs cover (one for a line, the lines' boxes of a wrapped text as one, one for each character of a text
// spaced into pre-printed boxes; none for an empty text), and whether every character is drawn at its size within
// the sides of the item's box, inside its padding (not so for a one-line text cut or squeezed to its box, letters
// spaced past its end, or a wrapped text whose words or lines run out of it).
struct TextInk {
    std::vector<QRectF> rects;
    bool whole = true;
};
TextInk textInk(const ReportDocument& document, const PageItem& item);

// The document's sheet standing upright (the page layout's orientation turns it).
QPageSize pageSize(const ReportDocument& document);

// Draws one page; the painter's coordinates are twips from the paper's top left corner.
void drawPage(QPainter& painter, const ReportDocument& document, int pageIndex);

// Writes every page to a PDF file with its fonts embedded.
Error writePdf(const ReportDocument& document, const QString& path);

}  // namespace ReportRender
