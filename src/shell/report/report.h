#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "shell/text/error.h"
#include "shell/report/report_page.h"

class Report;
class RowList;
class cClaseDatosADO;

// The rows a report walks: a query's result held in memory.
class ReportRows {
public:
    ReportRows() = default;
    ReportRows(QStringList columns, std::vector<QVariantList> rows);

    // The rows of a list as a report walks them.
    static ReportRows fromList(const RowList& list);
    // Reports read their rows through the data object, so that a busy database is retried as every read is.
    // One statement with bound values; on an error the rows are empty and the error is returned.
    static ReportRows fromQuery(cClaseDatosADO& datos, const QString& sql, const QVariantList& params = {},
                                Error* error = nullptr);
    // A named query run for the data object's user; no rows when it failed (the data object has told the user).
    static ReportRows fromNamedQuery(cClaseDatosADO& datos, const QString& name);

    const QStringList& columns() const { return columns_; }
    int size() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }
    // Column index by name, without regard to case; -1 when missing.
    int column(const QString& name) const;
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& column) const { return value(row, this->column(column)); }
    void append(QVariantList row) { rows_.push_back(std::move(row)); }

private:
    QStringList columns_;
    std::vector<QVariantList> rows_;
    QHash<QString, int> index_;
};

// One row of a report's rows, or none (reports that read their data themselves, and the lines after the last row).
class ReportRow {
public:
    ReportRow() = default;
    ReportRow(const ReportRows* rows, int index) : rows_(rows), index_(index) {}
    bool isValid() const { return rows_ && index_ >= 0 && index_ < rows_->size(); }
    int index() const { return index_; }
    QVariant operator[](const QString& column) const { return isValid() ? rows_->value(index_, column) : QVariant(); }
    QVariant operator[](int column) const { return isValid() ? rows_->value(index_, column) : QVariant(); }

private:
    const ReportRows* rows_ = nullptr;
    int index_ = -1;
};

enum class ControlKind : quint8 { Label, Field, Line, Shape, Image, Barcode, SubReport };
enum class Summary : quint8 { None, PageNumber, PageCount };
enum class NewPage : quint8 { None, Before, After, BeforeAfter };

// A control of a section, placed in twips from the section's top left corner. A line runs from (left, top) to
// (left + width, top + height).
class ReportControl {
public:
    ReportControl(ControlKind kind, QString name);
    ~ReportControl();
    ReportControl(const ReportControl&) = delete;
    ReportControl& operator=(const ReportControl&) = delete;

    ControlKind kind;
    QString name;
    double left = 0, top = 0, width = 0, height = 0;
    QString text;  // caption of a label, value of a field, data of a barcode
    ItemStyle style;
    bool visible = true;
    bool canGrow = false;  // a wrapped text box grows to its text; a sub-report always grows to its block
    double leastSize = 0;  // a one-line text too wide for its box is drawn narrower, down to this size; 0: never
    QString tag;
    QString format;     // number or date pattern applied by setValue
    QString dataField;  // column that the default line fills the field from
    Summary summary = Summary::None;
    QImage picture;
    std::unique_ptr<Report> report;  // a sub-report's block; a fresh one for every block

    double x1() const { return left; }
    double y1() const { return top; }
    double x2() const { return left + width; }
    double y2() const { return top + height; }

    // The value as text through the pattern; Null gives an empty text.
    void setValue(const QVariant& value);
    // A blank line: fields and barcodes lose their value; labels keep their captions.
    void clear();

    // Chained set-up for layouts.
    ReportControl& font(const QString& name, double size, bool bold = false);
    ReportControl& bold(bool on = true);
    ReportControl& aligned(Align align, VAlign valign = VAlign::Top);
    ReportControl& wrapped(bool grow = false);
    ReportControl& spaced(double advance);
    ReportControl& formatted(const QString& pattern);
    ReportControl& framed(double lineWidth = 15);
    ReportControl& padded(double padding);
    ReportControl& shrinks(double leastSize);
    ReportControl& filled(const QColor& color);
    ReportControl& bound(const QString& column);
};

class ReportSection {
public:
    explicit ReportSection(QString name);
    ReportSection(const ReportSection&) = delete;
    ReportSection& operator=(const ReportSection&) = delete;

    QString name;
    double height = 0;
    bool visible = true;
    NewPage newPage = NewPage::None;
    // A section taller than the room left on the page (a sub-report of many rows) starts there and is cut between
    // its items onto the pages after; a rule lying on a cut is drawn on both pages.
    bool splits = false;
    ReportFont font;  // font of the controls added from now on
    std::vector<std::unique_ptr<ReportControl>> controls;

    ReportControl& addLabel(const QString& name, double left, double top, double width, double height,
                            const QString& caption);
    ReportControl& addField(const QString& name, double left, double top, double width, double height);
    ReportControl& addLine(const QString& name, double x1, double y1, double x2, double y2);
    ReportControl& addShape(const QString& name, double left, double top, double width, double height);
    ReportControl& addImage(const QString& name, double left, double top, double width, double height,
                            const QImage& picture = {});
    ReportControl& addBarcode(const QString& name, double left, double top, double width, double height);
    ReportControl& addSubReport(const QString& name, double left, double top, double width, double height);

    // The control of that name, or nullptr.
    ReportControl* find(const QString& name) const;
    // The control of that name; a missing name is a layout fault (asserts, then answers a scratch control).
    ReportControl& operator[](const QString& name);
    // Fields of a blank line.
    void clearFields();

private:
    ReportControl& add(ControlKind kind, const QString& name, double left, double top, double width, double height);
    std::unique_ptr<ReportControl> scratch_;
};

struct ReportGroup {
    explicit ReportGroup(const QString& name);
    ReportSection header;
    ReportSection footer;
};

// Told of each finished page; a report stops at the next page when cancelled() turns true.
class ReportObserver {
public:
    virtual ~ReportObserver() = default;
    virtual void pageAdded(const ReportDocument& document, int pages) = 0;
    virtual bool cancelled() const { return false; }
};

// A report: sections of controls (page header, report header, groups, detail, report footer, page footer) filled
// in its format events and laid onto pages. A report either walks the rows given with setRows (one line per row
// unless a line asks for the same row again) or, without rows, is asked for lines until it answers End.
class Report {
public:
    explicit Report(QString name);
    virtual ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    const QString& name() const { return name_; }

    // Page settings; paper sizes are those of the portrait sheet, margins in twips.
    Orientation orientation = Orientation::Portrait;
    double paperWidth = 11906;
    double paperHeight = 16838;
    double marginTop = 1440, marginBottom = 1440, marginLeft = 1440, marginRight = 1440;
    double printWidth = 0;  // width of the sections
    QString title;          // job name and title of the printed or saved document (the report's name when empty)

    double pageWidth() const { return orientation == Orientation::Portrait ? paperWidth : paperHeight; }
    double pageHeight() const { return orientation == Orientation::Portrait ? paperHeight : paperWidth; }

    ReportSection reportHeader{QStringLiteral("ReportHeader")};
    ReportSection pageHeader{QStringLiteral("PageHeader")};
    ReportSection detail{QStringLiteral("Detail")};
    ReportSection pageFooter{QStringLiteral("PageFooter")};
    ReportSection reportFooter{QStringLiteral("ReportFooter")};

    // Groups nest in the order added: level 0 is the outermost. Names "GroupHeader1"/"GroupFooter1", ...
    ReportGroup& addGroup();
    ReportGroup& group(int level) { return *groups_[size_t(level)]; }
    int groupCount() const { return int(groups_.size()); }
    // Every section in designer order: report header, page header, group headers, detail, group footers (inner
    // first), page footer, report footer.
    std::vector<ReportSection*> sections();
    // The font of every section's new controls.
    void setFont(const ReportFont& font);

    // Line forms: a page ends after this many lines, and the last page is filled with blank lines to it.
    int linesPerPage = 0;

    void setRows(ReportRows rows);
    const ReportRows& rows() const { return rows_; }

    // Runs the report from its start event to its end event.
    ReportDocument run(ReportObserver* observer = nullptr);

protected:
    // What a line asks for after it is printed.
    enum class Line {
        Next,   // the next line takes the next row
        Again,  // the next line takes the same row
        Blank,  // print a blank line in place of this one (the fields emptied), and keep the row
        End     // print nothing: the data has ended
    };

    virtual void reportStart() {}
    virtual void reportEnd() {}
    virtual void formatReportHeader() {}
    virtual void formatReportFooter() {}
    virtual void formatPageHeader() {}
    virtual void formatPageFooter() {}
    virtual QVariant groupKey(int level, const ReportRow& row) const;
    virtual void formatGroupHeader(int level, const ReportRow& row);
    virtual void formatGroupFooter(int level, const ReportRow& lastRow);
    // Fills the detail; by default every bound field takes its column of the row (End when there is no row).
    virtual Line formatDetail(const ReportRow& row);
    // Empties the detail for a blank line.
    virtual void formatBlank();
    virtual void afterDetail() {}

    // Ends the page after the section being formatted (the next section that prints opens a new page).
    void newPage() { breakPending_ = true; }
    int pageNumber() const { return pageNumber_; }
    int linesOnPage() const { return linesOnPage_; }
    // True once the data has ended: the sections printed from then on close the report.
    bool atEnd() const { return atEnd_; }

private:
    void openPage();
    void closePage();
    void breakPage();
    // A section kept with the next one is held back until that one prints, and goes to a new page with it.
    bool printSection(ReportSection& section, bool isDetail = false, bool keepWithNext = false);
    void placeHeld();
    void placeSplit(std::vector<PageItem>& items, double height);
    // Lays the section out at (0, 0); returns the height it takes.
    double layoutSection(ReportSection& section, std::vector<PageItem>& out);
    void place(std::vector<PageItem>& items, double dx, double dy);
    void walk();
    // Runs as a block inside a parent's section: sections stacked, no pages.
    double runEmbedded(ReportDocument& document, std::vector<PageItem>& out);

    QString name_;
    std::vector<std::unique_ptr<ReportGroup>> groups_;
    ReportRows rows_;
    bool hasRows_ = false;

    // State of one run.
    ReportDocument* doc_ = nullptr;
    ReportObserver* observer_ = nullptr;
    std::vector<PageItem>* embeddedOut_ = nullptr;
    int pageNumber_ = 0;
    int linesOnPage_ = 0;
    int linesPrinted_ = 0;
    double y_ = 0;
    double bodyTop_ = 0;
    double bodyBottom_ = 0;
    bool breakPending_ = false;
    bool atEnd_ = false;
    bool stopped_ = false;
    std::vector<PageItem> scratch_;
    std::vector<PageItem> held_;
    double heldHeight_ = 0;
};
