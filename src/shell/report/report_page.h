#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

// The pages a report produces: lists of placed items in twips (1/1440 inch), measured from the paper's top left
// corner. A page holds no pixels; each renderer draws one page at a time.

enum class Align : quint8 { Left, Center, Right };
enum class VAlign : quint8 { Top, Middle, Bottom };
enum class Orientation : quint8 { Portrait, Landscape };

struct ReportFont {
    QString name = QStringLiteral("Arial");
    double size = 10;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const ReportFont&) const = default;
};

// How one item looks; items of the same control share one entry of the document's style table.
struct ItemStyle {
    ReportFont font;
    Align align = Align::Left;
    VAlign valign = VAlign::Top;
    bool wrap = false;       // word wrap inside the box (else one line, clipped to the box)
    double charAdvance = 0;  // twips per character for values spaced into pre-printed boxes; 0: normal text
    double lineWidth = 15;   // twips, lines and borders
    double padding = 0;      // text boxes: twips the text keeps inside the box on every side (clear of a frame)
    bool border = false;     // text boxes: a frame around the box
    QColor fill;             // shapes and text boxes: invalid means none
    bool stretch = true;     // images: stretch to the box, else keep the picture's aspect ratio

    bool operator==(const ItemStyle&) const = default;
};
size_t qHash(const ItemStyle& s, size_t seed = 0);

struct PageItem {
    enum class Kind : quint8 { Text, Line, Rect, Image, Barcode };
    // Text whose value is only known when the report ends (the page count).
    enum class Late : quint8 { None, PageCount };

    QRectF rect;        // a line runs from rect.topLeft() to rect.bottomRight()
    QString text;       // text, or the barcode's data
    QString name;       // name of the control that placed it
    qint32 style = 0;   // index into the document's styles
    qint32 image = -1;  // index into the document's images
    Kind kind = Kind::Text;
    Late late = Late::None;
    QString lateFormat;  // number pattern of a late value
};

struct ReportPage {
    std::vector<PageItem> items;
};

class ReportDocument {
public:
    QString title;  // job name and window caption
    Orientation orientation = Orientation::Portrait;
    double paperWidth = 11906;  // twips, as the paper lies (A4 portrait by default)
    double paperHeight = 16838;
    double marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
    std::vector<ReportPage> pages;
    std::vector<ItemStyle> styles;
    std::vector<QImage> images;
    bool complete = false;  // the report ran to its end (not cancelled)

    int pageCount() const { return int(pages.size()); }
    int styleIndex(const ItemStyle& style);
    int imageIndex(const QImage& image);

    // Every text a control of that name placed on a page (1-based), in placing order.
    QStringList values(int page, const QString& name) const;
    // The first such text, or a null string.
    QString value(int page, const QString& name) const;

private:
    QHash<ItemStyle, int> styleIndex_;
    QHash<qint64, int> imageIndex_;
};
