/*
 * Turns rows, or lines asked for one at a time, into positioned items on the pages of a
 * ReportDocument. run() and runEmbedded() fire the format events, while walk() steps through the
 * rows and group changes and hands sections to printSection(). That lays a section out at its own
 * origin with layoutSection(), then place() moves the items to their final spot. These methods
 * share y_, the running position, and breakPending_, a page break that waits for the next section
 * that prints. An embedded run writes to its parent's list and just stacks sections, so page state
 * matters to run() alone.
 */
#include "shell/report/report.h"

#include <algorithm>
#include <functional>

#include "shell/report/report_render.h"
#include "shell/text/spanish_text.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/rowlist.h"

// ---------------------------------------------------------------------------------------------------------------
// Rows

ReportRows::ReportRows(QStringList columns, std::vector<QVariantList> rows)
    : columns_(std::move(columns)), rows_(std::move(rows))
{
    // When two columns have the same name apart from case, the later one wins: insert() overwrites
    // the index, and the second loop copies that winner to both spellings.
    for (int i = 0; i < columns_.size(); ++i) index_.insert(columns_[i].toLower(), i);
    // The names as written too, so that the usual look-up (every field of every line) needs no lower-casing.
    for (const QString& c : std::as_const(columns_)) index_.insert(c, index_.value(c.toLower()));
}

ReportRows ReportRows::fromList(const RowList& list)
{
    return ReportRows(list.columns(), std::vector<QVariantList>(list.rows().begin(), list.rows().end()));
}

ReportRows ReportRows::fromQuery(cClaseDatosADO& datos, const QString& sql, const QVariantList& params, Error* error)
{
    // A local error, so that a failure still gives empty rows when the caller passes no error. The
    // caller's object is overwritten on success too.
    Error e;
    const RowList list = datos.LeerLista(sql, params, e);
    if (error) *error = e;
    return e ? ReportRows() : fromList(list);
}

ReportRows ReportRows::fromNamedQuery(cClaseDatosADO& datos, const QString& name)
{
    const std::optional<RowList> list = datos.EjecutaQuery(name);
    return list ? fromList(*list) : ReportRows();
}

int ReportRows::column(const QString& name) const
{
    // The exact spelling is tried first and lower-cased only on a miss, so "TOTAL" still finds a
    // column read as "Total".
    const auto it = index_.constFind(name);
    return it != index_.constEnd() ? it.value() : index_.value(name.toLower(), -1);
}

QVariant ReportRows::value(int row, int column) const
{
    // append() does not check a row's length, so a row may be shorter than the column list. A cell
    // outside the row, or the -1 of an unknown column, gives an invalid QVariant.
    if (row < 0 || row >= size()) return {};
    const QVariantList& r = rows_[size_t(row)];
    return column >= 0 && column < r.size() ? r[column] : QVariant();
}

// ---------------------------------------------------------------------------------------------------------------
// Controls and sections

ReportControl::ReportControl(ControlKind kind, QString name) : kind(kind), name(std::move(name)) {}
// Defined here because the header only forward-declares Report, and the unique_ptr member needs
// the complete type to destroy it.
ReportControl::~ReportControl() = default;

// The pattern is applied now and only the resulting text is kept, so a format set afterwards does
// not change a value already given.
void ReportControl::setValue(const QVariant& value) { text = SpanishText::formatValue(value, format); }

void ReportControl::clear()
{
    if (kind == ControlKind::Field || kind == ControlKind::Barcode) text.clear();
}

ReportControl& ReportControl::font(const QString& fontName, double size, bool isBold)
{
    style.font.name = fontName;
    style.font.size = size;
    style.font.bold = isBold;
    return *this;
}

ReportControl& ReportControl::bold(bool on)
{
    style.font.bold = on;
    return *this;
}

ReportControl& ReportControl::aligned(Align align, VAlign valign)
{
    style.align = align;
    style.valign = valign;
    return *this;
}

// Wrapping stays on whatever the argument is; the argument decides whether the box, and with it
// the section, may grow to the text.
ReportControl& ReportControl::wrapped(bool grow)
{
    style.wrap = true;
    canGrow = grow;
    return *this;
}

// A positive advance also turns off the narrowing asked for with shrinks(), as layoutSection()
// tests both.
ReportControl& ReportControl::spaced(double advance)
{
    style.charAdvance = advance;
    return *this;
}

ReportControl& ReportControl::formatted(const QString& pattern)
{
    format = pattern;
    return *this;
}

ReportControl& ReportControl::framed(double lineWidth)
{
    style.border = true;
    style.lineWidth = lineWidth;
    return *this;
}

ReportControl& ReportControl::padded(double padding)
{
    style.padding = padding;
    return *this;
}

ReportControl& ReportControl::shrinks(double leastSize)
{
    this->leastSize = leastSize;
    return *this;
}

ReportControl& ReportControl::filled(const QColor& color)
{
    style.fill = color;
    return *this;
}

ReportControl& ReportControl::bound(const QString& column)
{
    dataField = column;
    return *this;
}

ReportSection::ReportSection(QString name) : name(std::move(name)) {}

// The font is copied from the section at this moment, so later changes to the section's font leave
// this control alone. The returned reference survives further additions, because the vector holds
// pointers and not the controls themselves.
ReportControl& ReportSection::add(ControlKind kind, const QString& name, double left, double top, double width,
                                  double height)
{
    auto c = std::make_unique<ReportControl>(kind, name);
    c->left = left;
    c->top = top;
    c->width = width;
    c->height = height;
    c->style.font = font;
    controls.push_back(std::move(c));
    return *controls.back();
}

ReportControl& ReportSection::addLabel(const QString& name, double left, double top, double width, double height,
                                       const QString& caption)
{
    ReportControl& c = add(ControlKind::Label, name, left, top, width, height);
    c.text = caption;
    return c;
}

ReportControl& ReportSection::addField(const QString& name, double left, double top, double width, double height)
{
    return add(ControlKind::Field, name, left, top, width, height);
}

// Width and height are signed: a line from x 100 to x 40 gets the width -60. Code that compares
// item edges therefore normalizes the rectangle first.
ReportControl& ReportSection::addLine(const QString& name, double x1, double y1, double x2, double y2)
{
    return add(ControlKind::Line, name, x1, y1, x2 - x1, y2 - y1);
}

ReportControl& ReportSection::addShape(const QString& name, double left, double top, double width, double height)
{
    return add(ControlKind::Shape, name, left, top, width, height);
}

// A null picture is allowed here; the layout leaves the control out until one is set.
ReportControl& ReportSection::addImage(const QString& name, double left, double top, double width, double height,
                                       const QImage& picture)
{
    ReportControl& c = add(ControlKind::Image, name, left, top, width, height);
    c.picture = picture;
    return c;
}

ReportControl& ReportSection::addBarcode(const QString& name, double left, double top, double width, double height)
{
    return add(ControlKind::Barcode, name, left, top, width, height);
}

// No report is attached yet, and the layout skips the control while its report pointer is empty.
ReportControl& ReportSection::addSubReport(const QString& name, double left, double top, double width, double height)
{
    ReportControl& c = add(ControlKind::SubReport, name, left, top, width, height);
    c.canGrow = true;
    return c;
}

ReportControl* ReportSection::find(const QString& controlName) const
{
    for (const auto& c : controls)
        if (c->name.compare(controlName, Qt::CaseInsensitive) == 0) return c.get();
    return nullptr;
}

ReportControl& ReportSection::operator[](const QString& controlName)
{
    if (ReportControl* c = find(controlName)) return *c;
    Q_ASSERT_X(false, "ReportSection", qPrintable(QStringLiteral("no control ") + controlName));
    scratch_ = std::make_unique<ReportControl>(ControlKind::Field, controlName);
    scratch_->visible = false;
    return *scratch_;
}

void ReportSection::clearFields()
{
    for (auto& c : controls) c->clear();
}

ReportGroup::ReportGroup(const QString& name)
    : header(QStringLiteral("GroupHeader") + name), footer(QStringLiteral("GroupFooter") + name)
{
}

// ---------------------------------------------------------------------------------------------------------------
// Report

Report::Report(QString name) : name_(std::move(name)) {}
Report::~Report() = default;

// The number is taken before the group is stored, so the first group is "1". The fonts come from
// the detail as it is now.
ReportGroup& Report::addGroup()
{
    groups_.push_back(std::make_unique<ReportGroup>(QString::number(groups_.size() + 1)));
    ReportGroup& g = *groups_.back();
    g.header.font = detail.font;
    g.footer.font = detail.font;
    return g;
}

// With two groups the order is header 1, header 2, detail, footer 2, footer 1 between the page and
// report sections. The pointers stay valid when more groups are added, since each group is
// allocated separately.
std::vector<ReportSection*> Report::sections()
{
    std::vector<ReportSection*> out{&reportHeader, &pageHeader};
    for (auto& g : groups_) out.push_back(&g->header);
    out.push_back(&detail);
    for (auto it = groups_.rbegin(); it != groups_.rend(); ++it) out.push_back(&(*it)->footer);
    out.push_back(&pageFooter);
    out.push_back(&reportFooter);
    return out;
}

void Report::setFont(const ReportFont& font)
{
    for (ReportSection* s : sections()) s->font = font;
}

// An empty set still counts as given: walk() then ends at once, without asking formatDetail() for
// a line.
void Report::setRows(ReportRows rows)
{
    rows_ = std::move(rows);
    hasRows_ = true;
}

// The same invalid key for each row means that a level without its own groupKey() opens at the
// first row and closes after the last.
QVariant Report::groupKey(int, const ReportRow&) const { return {}; }
void Report::formatGroupHeader(int, const ReportRow&) {}
void Report::formatGroupFooter(int, const ReportRow&) {}

// Controls without a bound column keep what they hold. A report without rows must override this,
// or it ends before its first line.
Report::Line Report::formatDetail(const ReportRow& row)
{
    if (!row.isValid()) return Line::End;
    for (auto& c : detail.controls)
        if (!c->dataField.isEmpty()) c->setValue(row[c->dataField]);
    return Line::Next;
}

void Report::formatBlank() { detail.clearFields(); }

ReportDocument Report::run(ReportObserver* observer)
{
    ReportDocument doc;
    doc_ = &doc;
    observer_ = observer;
    embeddedOut_ = nullptr;
    pageNumber_ = 0;
    linesOnPage_ = 0;
    linesPrinted_ = 0;
    breakPending_ = false;
    atEnd_ = false;
    stopped_ = false;
    // A run that was cancelled can leave headings held, and they must not turn up in the next
    // document.
    held_.clear();
    heldHeight_ = 0;

    reportStart();
    // The start event applies the page format: the document takes the page as it is then.
    doc.title = title.isEmpty() ? name_ : title;
    doc.orientation = orientation;
    doc.paperWidth = pageWidth();
    doc.paperHeight = pageHeight();
    doc.marginLeft = marginLeft;
    doc.marginTop = marginTop;
    doc.marginRight = marginRight;
    doc.marginBottom = marginBottom;
    // Sections are placed on the last page of the document, so a page has to exist before the
    // report header prints. The page header thus stands above the report header.
    openPage();
    formatReportHeader();
    printSection(reportHeader);
    walk();
    if (!stopped_) {
        formatReportFooter();
        printSection(reportFooter);
        // Headings that no later section has followed are still waiting here and would otherwise
        // be lost.
        placeHeld();
        closePage();
    }
    reportEnd();

    // The page count is known only now.
    const QString total = QString::number(doc.pageCount());
    for (ReportPage& page : doc.pages)
        for (PageItem& item : page.items)
            if (item.late == PageItem::Late::PageCount) {
                // A throwaway control sends the number through the same pattern code as a field's
                // value, using the pattern saved with the item.
                ReportControl scratch(ControlKind::Field, {});
                scratch.format = item.lateFormat;
                scratch.setValue(doc.pageCount());
                item.text = scratch.text;
            }
    doc.complete = !stopped_;
    doc_ = nullptr;
    observer_ = nullptr;
    return doc;
}

// Without rows the loop runs until formatDetail() answers End, and no group sections print because
// no row is ever valid. Again and Blank keep the row index, so an override has to answer Next or
// End at some point for the walk to finish.
void Report::walk()
{
    const int levels = groupCount();
    int index = 0;
    int groupedIndex = -1;  // row whose group headers have printed
    ReportRow last;         // the last row a line was printed for
    for (;;) {
        if (stopped_) return;
        ReportRow row;
        if (hasRows_) {
            if (index >= rows_.size()) break;
            row = ReportRow(&rows_, index);
            // After Again or Blank the index is unchanged, and this test keeps the headings from
            // printing a second time for the same row.
            if (groupedIndex != index && levels > 0) {
                int from = 0;  // outermost level that changes
                if (last.isValid()) {
                    from = levels;
                    // A change at one level also reopens the levels inside it. With keys (A,1),
                    // (A,2), (B,2), the second row closes and opens level 1 alone; the third
                    // closes levels 1 and 0 and opens both, though its inner key is the same.
                    for (int l = 0; l < levels; ++l)
                        if (groupKey(l, row) != groupKey(l, last)) {
                            from = l;
                            break;
                        }
                    for (int l = levels - 1; l >= from; --l) {
                        // The footer gets the last row of the group that is closing, since the
                        // current row already belongs to the next one.
                        formatGroupFooter(l, last);
                        printSection(group(l).footer);
                    }
                }
                // A group's heading keeps to the page of its first line.
                for (int l = from; l < levels; ++l) {
                    formatGroupHeader(l, row);
                    printSection(group(l).header, false, true);
                }
            }
            groupedIndex = index;
        }
        const Line action = formatDetail(row);
        if (action == Line::End) break;
        // Runs after formatDetail(), so values that it filled in are emptied again before the line
        // prints.
        if (action == Line::Blank) formatBlank();
        printSection(detail, true);
        afterDetail();
        if (action == Line::Next) {
            last = row;
            ++index;
        }
    }
    // Set before the closing footers, so that events fired from here on, including those of a page
    // break, see atEnd() as true.
    atEnd_ = true;
    if (last.isValid())
        for (int l = levels - 1; l >= 0; --l) {
            formatGroupFooter(l, last);
            printSection(group(l).footer);
        }
    // With 20 lines per page, 45 lines leave 5 on the third page and 15 blanks are added; 40 lines
    // add none. A report without lines gets a whole page of blanks, while a last page that holds
    // just closing sections is not filled.
    if (linesPerPage > 0 && embeddedOut_ == nullptr && (linesOnPage_ > 0 || linesPrinted_ == 0)) {
        while (!stopped_ && linesOnPage_ < linesPerPage) {
            formatBlank();
            printSection(detail, true);
        }
    }
}

void Report::openPage()
{
    doc_->pages.emplace_back();
    ++pageNumber_;
    linesOnPage_ = 0;
    breakPending_ = false;
    y_ = marginTop;
    // Called before the visibility test, so the event may hide or show the header for this page.
    // The page number has already moved on.
    formatPageHeader();
    if (pageHeader.visible) {
        scratch_.clear();
        const double h = layoutSection(pageHeader, scratch_);
        place(scratch_, marginLeft, y_);
        y_ += h;
    }
    bodyTop_ = y_;
    // The footer's set height is reserved, not its laid-out height. With the default portrait page
    // and a footer of 600, the body ends at 16838 - 1440 - 600 = 14798.
    bodyBottom_ = pageHeight() - marginBottom - (pageFooter.visible ? pageFooter.height : 0);
}

void Report::closePage()
{
    formatPageFooter();
    if (pageFooter.visible) {
        scratch_.clear();
        const double h = layoutSection(pageFooter, scratch_);
        // The footer stands on the bottom margin, or below the body where that has run past it.
        place(scratch_, marginLeft, std::max(y_, pageHeight() - marginBottom - h));
    }
    if (observer_) {
        // The page has its footer by now, but page-count items are still empty; run() fills them
        // after the last page.
        observer_->pageAdded(*doc_, doc_->pageCount());
        if (observer_->cancelled()) stopped_ = true;
    }
}

// A cancelled run gets no new page, so callers have to test stopped_ before they place anything
// more.
void Report::breakPage()
{
    closePage();
    if (!stopped_) openPage();
}

bool Report::printSection(ReportSection& section, bool isDetail, bool keepWithNext)
{
    // A hidden or empty section returns before a pending page break is looked at, so the break
    // waits for one that prints.
    if (stopped_ || !section.visible) return false;
    if (section.height <= 0 && section.controls.empty()) return false;
    // A local list, because a page break further down reuses scratch_ for the page footer and
    // header.
    std::vector<PageItem> items;
    items.reserve(section.controls.size());
    const double h = layoutSection(section, items);
    // In a block nothing is held back, cut or counted as a line, and the newPage settings have no
    // effect.
    if (embeddedOut_) {
        place(items, 0, y_);
        y_ += h;
        return true;
    }
    const bool after = section.newPage == NewPage::After || section.newPage == NewPage::BeforeAfter;
    // Headings held back stand above this section and move to a new page with it.
    const bool bodyEmpty = y_ <= bodyTop_;
    // With the body ending at 14798, y_ at 14000, 300 held and a section of 600, 14900 is too low
    // and both move to a new page. The half twip absorbs rounding. On an empty body a section that
    // is too tall prints anyway, as another page would give it no more room.
    if (breakPending_ ||
        ((section.newPage == NewPage::Before || section.newPage == NewPage::BeforeAfter) && !bodyEmpty) ||
        (!section.splits && y_ + heldHeight_ + h > bodyBottom_ + 0.5 && !bodyEmpty)) {
        breakPage();
        if (stopped_) return false;
    }
    // A heading that ends its page is placed at once; if it were held, the break would come
    // between it and the place it was meant for.
    if (keepWithNext && !after) {
        for (PageItem& item : items) {
            // Held items are stacked from 0, so place() can move them as one block. After a
            // heading of 400, the items of the next one shift by 400.
            item.rect.translate(0, heldHeight_);
            held_.push_back(std::move(item));
        }
        heldHeight_ += h;
        return true;
    }
    placeHeld();
    if (section.splits) {
        placeSplit(items, h);
    } else {
        place(items, marginLeft, y_);
        y_ += h;
    }
    if (isDetail) {
        ++linesOnPage_;
        ++linesPrinted_;
        if (linesPerPage > 0 && linesOnPage_ >= linesPerPage) breakPending_ = true;
    }
    if (section.newPage == NewPage::After || section.newPage == NewPage::BeforeAfter) breakPending_ = true;
    return true;
}

void Report::placeHeld()
{
    if (held_.empty()) return;
    // place() empties the list, which leaves just the height to reset.
    place(held_, marginLeft, y_);
    y_ += heldHeight_;
    heldHeight_ = 0;
}

namespace {

// The lowest point from `from` down to `limit` where the section can be cut without cutting an item; `from` when
// there is none.
double cutAbove(const std::vector<PageItem>& items, double from, double limit)
{
    // An item's edges are tried as well as the page limit. With items at 0-300, 300-600 and
    // 600-900 and a limit of 700, the cut at 700 crosses the third item, so 600 is the answer.
    std::vector<double> candidates{limit};
    for (const PageItem& item : items) {
        const QRectF r = item.rect.normalized();
        // Edges at the starting point are left out, since a cut there would put nothing on the
        // page.
        for (double y : {r.top(), r.bottom()})
            if (y > from + 0.5 && y < limit) candidates.push_back(y);
    }
    std::sort(candidates.begin(), candidates.end(), std::greater<double>());
    for (double c : candidates) {
        const bool crossed = std::any_of(items.begin(), items.end(), [c](const PageItem& item) {
            const QRectF r = item.rect.normalized();
            return r.top() < c - 0.5 && r.bottom() > c + 0.5;
        });
        if (!crossed) return c;
    }
    return from;
}

}  // namespace

// A section of 900 made of three items of 300, with room for 700, is cut at 600: two items go on
// this page, and offset becomes 600. On the next page the third is placed at y_ - 600, which puts
// it at the top of the body, and y_ then advances by the remaining 300.
void Report::placeSplit(std::vector<PageItem>& items, double height)
{
    double offset = 0;  // the section's coordinate that stands at y_
    while (!stopped_ && height - offset > bodyBottom_ - y_ + 0.5) {
        const double cut = cutAbove(items, offset, offset + bodyBottom_ - y_);
        if (cut <= offset + 0.5) {
            // Not even its first item fits: on an empty page it stands whole, running over the bottom.
            if (y_ <= bodyTop_) break;
            breakPage();
            continue;
        }
        std::vector<PageItem> now, later;
        for (PageItem& item : items) {
            const QRectF r = item.rect.normalized();
            // The cut crosses no item, so one that ends below it also starts at or below it and
            // can move on whole.
            if (r.bottom() > cut + 0.5) {
                later.push_back(std::move(item));
                continue;
            }
            // The copy for the next page has to be taken before the item is moved into this page's
            // list.
            if (r.height() < 0.5 && r.top() > cut - 0.5) later.push_back(item);
            now.push_back(std::move(item));
        }
        place(now, marginLeft, y_ - offset);
        items = std::move(later);
        y_ += cut - offset;
        offset = cut;
        breakPage();
    }
    place(items, marginLeft, y_ - offset);
    y_ += height - offset;
}

// The items are moved out and the list is left empty, so callers can reuse it straight away.
// Rectangles must still be relative to the section or block, as the offset is added once here.
void Report::place(std::vector<PageItem>& items, double dx, double dy)
{
    std::vector<PageItem>& target = embeddedOut_ ? *embeddedOut_ : doc_->pages.back().items;
    for (PageItem& item : items) {
        item.rect.translate(dx, dy);
        target.push_back(std::move(item));
    }
    items.clear();
}

// A growing control makes the section taller but does not push down the controls below it. A
// section of 400 with a field at 50 that needs 600 comes out 650 high.
double Report::layoutSection(ReportSection& section, std::vector<PageItem>& out)
{
    double height = section.height;
    for (auto& cp : section.controls) {
        ReportControl& c = *cp;
        if (!c.visible) continue;
        PageItem item;
        item.name = c.name;
        item.rect = QRectF(c.left, c.top, c.width, c.height);
        double bottom = c.top + c.height;
        switch (c.kind) {
        case ControlKind::Label:
        case ControlKind::Field:
            item.kind = PageItem::Kind::Text;
            switch (c.summary) {
            case Summary::PageNumber: {
                ReportControl scratch(ControlKind::Field, {});
                scratch.format = c.format;
                scratch.setValue(pageNumber_);
                item.text = scratch.text;
                break;
            }
            case Summary::PageCount:
                // The text stays empty until run() knows the count, so growing and narrowing do
                // not apply to this item.
                item.late = PageItem::Late::PageCount;
                item.lateFormat = c.format;
                break;
            case Summary::None: item.text = c.text; break;
            }
            if (c.canGrow && c.style.wrap && !item.text.isEmpty()) {
                const double p = c.style.padding;
                // The text wraps within the width less the padding on both sides, and the padding
                // is added back to the height. A box gets taller when needed but not shorter than
                // its set height.
                const double need = ReportRender::wrappedHeight(c.style.font, c.width - 2 * p, item.text) + 2 * p;
                if (need > c.height) {
                    item.rect.setHeight(need);
                    bottom = c.top + need;
                }
            }
            break;
        case ControlKind::Line:
            item.kind = PageItem::Kind::Line;
            bottom = std::max(c.y1(), c.y2());
            break;
        case ControlKind::Shape: item.kind = PageItem::Kind::Rect; break;
        case ControlKind::Image:
            if (c.picture.isNull()) continue;
            item.kind = PageItem::Kind::Image;
            item.image = doc_->imageIndex(c.picture);
            break;
        case ControlKind::Barcode:
            if (c.text.isEmpty()) continue;
            item.kind = PageItem::Kind::Barcode;
            item.text = c.text;
            break;
        case ControlKind::SubReport: {
            if (!c.report) continue;
            std::vector<PageItem> block;
            // The block uses the parent's document, so its style and image indexes fit the page it
            // lands on. Its items come back relative to the block, already styled, and skip the
            // common steps below. The section grows here without regard to canGrow.
            const double h = c.report->runEmbedded(*doc_, block);
            for (PageItem& b : block) {
                b.rect.translate(c.left, c.top);
                out.push_back(std::move(b));
            }
            bottom = c.top + std::max(c.height, h);
            height = std::max(height, bottom);
            continue;
        }
        }
        // Runs after growth, so a wrapped text is fitted to the final box height; 0 is passed for
        // an unwrapped one. The style is copied because the control must keep its full size for
        // the next line.
        if (item.kind == PageItem::Kind::Text && c.leastSize > 0 && c.style.charAdvance <= 0 && !item.text.isEmpty()) {
            ItemStyle s = c.style;
            s.font = ReportRender::fittingFont(s.font, c.width - 2 * s.padding, item.text, c.leastSize,
                                               s.wrap ? item.rect.height() - 2 * s.padding : 0);
            item.style = doc_->styleIndex(s);
        } else {
            item.style = doc_->styleIndex(c.style);
        }
        out.push_back(std::move(item));
        if (c.canGrow) height = std::max(height, bottom);
    }
    return height;
}

// No page is opened, so page header and footer events do not fire and the page number stays 1.
// With no observer, a cancel takes effect only when the parent closes a page. The final y_ is the
// total height of the stacked sections, which the parent uses to grow its own.
double Report::runEmbedded(ReportDocument& document, std::vector<PageItem>& out)
{
    doc_ = &document;
    observer_ = nullptr;
    embeddedOut_ = &out;
    pageNumber_ = 1;
    linesOnPage_ = 0;
    linesPrinted_ = 0;
    breakPending_ = false;
    atEnd_ = false;
    stopped_ = false;
    y_ = 0;

    reportStart();
    formatReportHeader();
    printSection(reportHeader);
    walk();
    formatReportFooter();
    printSection(reportFooter);
    reportEnd();

    doc_ = nullptr;
    embeddedOut_ = nullptr;
    return y_;
}
