/*
 * Lays out the page of a column listing and keeps headings and detail fields lined up. The
 * constructor fills the page header and footer; columns added afterwards each put a label in the
 * current heading band and a bound field in the detail, tied together by names built from the same
 * field name. Formatting is applied when the report starts, and the page number parts of the
 * footer get their final places each time the footer is formatted.
 */
#include "shell/report/report_listing.h"

#include "shell/report/funciones_informes.h"
#include "shell/report/report_render.h"

#include <algorithm>

namespace {
constexpr double kTitleLeft = 1800;
constexpr double kHeadingTop = 1260;
}  // namespace

ListingReport::ListingReport(const QString& name, Orientation orient, const QString& titulo2, const QString& titulo3)
    : Report(name), headings_(&pageHeader), headingTop_(kHeadingTop)
{
    orientation = orient;
    // The print job and the saved document are named after the listing's own title lines.
    QStringList lines;
    // Blank titles are left out, so a single title stands without the dash.
    for (const QString& t : {titulo2, titulo3})
        if (!t.trimmed().isEmpty()) lines << t.trimmed();
    title = lines.join(QStringLiteral(" - "));
    // Set before the controls below, which take their widths from it.
    printWidth = pageWidth() - 2 * 567;
    setFont(ReportFont{QStringLiteral("Tahoma"), 8, false});

    // 1260 + 240 + 60 gives a band 1560 high, with room for one line of headings between the rules
    // at 1230 and 1500.
    pageHeader.height = kHeadingTop + kLine + 60;
    pageHeader.addImage(QStringLiteral("imgLogoVelmar"), 0, 90, 1600, 855);
    pageHeader.addLabel(QStringLiteral("lblTitulo1"), kTitleLeft, 90, printWidth - kTitleLeft, 330, {})
        .font(QStringLiteral("Tahoma"), 14, true);
    pageHeader.addLabel(QStringLiteral("lblTitulo2"), kTitleLeft, 450, printWidth - kTitleLeft, 270, titulo2)
        .font(QStringLiteral("Tahoma"), 11, true);
    pageHeader.addLabel(QStringLiteral("lblTitulo3"), kTitleLeft, 730, printWidth - kTitleLeft, 250, titulo3)
        .font(QStringLiteral("Tahoma"), 10, true);
    pageHeader.addLabel(QStringLiteral("lblCondiciones"), 0, 990, printWidth, 220, {}).bold();
    pageHeader.addLine(QStringLiteral("linCabecera1"), 0, kHeadingTop - 30, printWidth, kHeadingTop - 30);
    pageHeader.addLine(QStringLiteral("linCabecera2"), 0, kHeadingTop + kLine, printWidth, kHeadingTop + kLine);

    detail.height = kLine;

    pageFooter.height = 420;
    pageFooter.addLine(QStringLiteral("linPie"), 0, 60, printWidth, 60);
    pageFooter.addLabel(QStringLiteral("lblFLEft"), 0, 150, 4200, 220, {}).bold();
    // The left edges of the four page number parts are provisional; formatPageFooter() places them
    // side by side.
    pageFooter.addLabel(QStringLiteral("lblPagina"), 0, 150, 700, 220, QStringLiteral("Página:")).aligned(Align::Right);
    ReportControl& n = pageFooter.addField(QStringLiteral("txtPagina"), 0, 150, 600, 220)
                           .aligned(Align::Center)
                           .formatted(QStringLiteral("#,##0"));
    n.summary = Summary::PageNumber;
    pageFooter.addLabel(QStringLiteral("lblDe"), 0, 150, 300, 220, QStringLiteral("de")).aligned(Align::Center);
    ReportControl& m = pageFooter.addField(QStringLiteral("txtPaginas"), 0, 150, 600, 220)
                           .aligned(Align::Center)
                           .formatted(QStringLiteral("#,##0"));
    m.summary = Summary::PageCount;
    pageFooter.addLabel(QStringLiteral("lblFRight"), 0, 150, 4200, 220, {}).bold().aligned(Align::Right);
}

ReportControl& ListingReport::addColumn(const QString& heading, const QString& field, double left, double width,
                                        Align align, const QString& format)
{
    // A heading broken with "\n" takes a line of the band for each of its lines, its first beside the one-line
    // headings.
    const int lines = int(heading.count(QLatin1Char('\n'))) + 1;
    // A heading of two lines is 2 * 240 - 20 = 460 high, so the band it goes to needs that room
    // below headingTop_.
    ReportControl& h =
        headings_->addLabel(QStringLiteral("lbl") + field, left, headingTop_, width, lines * kLine - 20, heading);
    h.bold().aligned(align, lines > 1 ? VAlign::Top : VAlign::Middle);
    if (lines > 1) h.wrapped();
    return detail.addField(QStringLiteral("txt") + field, left, 0, width, kLine)
        .aligned(align, VAlign::Middle)
        .formatted(format)
        .bound(field);
}

// With a width of 1000 at left 0, a heading inset of 20 and a field inset of 50, the heading spans
// 20 to 980 and the field 50 to 950; the next column starts at 1000, whatever the insets.
double ListingReport::addColumns(std::span<const Column> columns, double left, double fieldInset, double headingInset,
                                 const EachColumn& each)
{
    double x = left;
    for (const Column& c : columns) {
        const QString field = QLatin1String(c.field);
        ReportControl& f = addColumn(QString::fromUtf8(c.heading), field, x + headingInset, c.width - 2 * headingInset,
                                     c.align, QLatin1String(c.format));
        // addColumn() gave the field the heading's inset; its own replaces it before `each` runs,
        // so the callback has the last word.
        f.left = x + fieldInset;
        f.width = c.width - 2 * fieldInset;
        if (each) each(c, (*headings_)[QStringLiteral("lbl") + field], f, x);
        x += c.width;
    }
    return x;
}

void ListingReport::setHeadingBand(ReportSection& section, double top)
{
    // Only the address is kept, so the section must outlive the adding of columns. Columns already
    // added stay where they are.
    headings_ = &section;
    headingTop_ = top;
}

// keepDetailFonts is read here, so it has to be set before the report starts.
void ListingReport::reportStart() { Funciones::FormatoInforme(*this, keepDetailFonts); }

void ListingReport::formatPageFooter()
{
    // "Página: n de m" centred in the footer, each part as wide as its text (m taken as wide as n).
    ReportControl* parts[] = {pageFooter.find(QStringLiteral("lblPagina")),
                              pageFooter.find(QStringLiteral("txtPagina")), pageFooter.find(QStringLiteral("lblDe")),
                              pageFooter.find(QStringLiteral("txtPaginas"))};
    for (ReportControl* c : parts)
        if (!c) return;
    // A scratch field turns the page number into text with the footer's own pattern, so that the
    // width measured is that of the text as printed.
    ReportControl number(ControlKind::Field, {});
    number.format = parts[1]->format;
    number.setValue(pageNumber());
    const QString texts[] = {parts[0]->text, number.text, parts[2]->text, number.text};
    const double gap = 80;
    double widths[4];
    double total = 3 * gap;
    for (int i = 0; i < 4; ++i) {
        widths[i] = ReportRender::metrics(parts[i]->style.font).horizontalAdvance(texts[i]) + 20;
        total += widths[i];
    }
    // With widths 600, 200, 200 and 200 the total is 1440; a print width of 10000 then puts the
    // parts at 4280, 4960, 5240 and 5520.
    double x = (printWidth - total) / 2;
    for (int i = 0; i < 4; ++i) {
        parts[i]->left = x;
        // The page count may have more digits than the page number, so its box gets at least 1200.
        // Being last and left aligned, it can be wider without moving the other parts.
        parts[i]->width = i == 3 ? std::max(widths[i], 1200.0) : widths[i];
        parts[i]->style.align = Align::Left;
        x += widths[i] + gap;
    }
}
