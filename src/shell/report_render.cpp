/*
 * Draws the pages of a laid-out report with a QPainter, measures text for the layout, and writes
 * the whole report as a PDF. Coordinates are twips throughout, so the painter handed to drawPage
 * must already map one unit to one twip; writePdf gets this from its resolution. Each page goes
 * through a fresh Painter, which sends every item to the drawing code for its kind. Drawing and
 * measuring build their fonts through the same font function, so measured widths agree with what
 * is drawn.
 */
#include "shell/report_render.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <vector>

#include "shell/product.h"
#include "shell/report_barcode.h"

namespace ReportRender {
namespace {

// Text key for the metrics cache. The styles are packed as bits, bold 1, italic 2 and underline 4,
// so a bold underlined Arial of 10 points gives "Arial|10|5".
QString fontKey(const ReportFont& f)
{
    return f.name + QLatin1Char('|') + QString::number(f.size) + QLatin1Char('|') +
           QString::number(int(f.bold) | int(f.italic) << 1 | int(f.underline) << 2);
}

// Barcode quiet zone on each side, in modules.
constexpr int kQuiet = 10;

struct PageFonts {
    std::vector<QFont> fonts;
    std::vector<QFontMetricsF> metrics;
    std::vector<bool> ready;
};

// Draws the items of one page and remembers the fonts it has built, by style index. It keeps
// references to the painter and the document, so both must outlive it.
class Painter {
public:
    Painter(QPainter& p, const ReportDocument& doc) : p_(p), doc_(doc)
    {
        fonts_.resize(doc.styles.size());
        metrics_.resize(doc.styles.size());
    }

    void draw(const PageItem& item)
    {
        // The style is looked up before the kind is known, so images and barcodes need a valid
        // style index too.
        const ItemStyle& s = doc_.styles[size_t(item.style)];
        switch (item.kind) {
        case PageItem::Kind::Text:
            text(item, s);
            break;
        case PageItem::Kind::Line:
            p_.setPen(QPen(Qt::black, s.lineWidth, Qt::SolidLine, Qt::FlatCap));
            p_.drawLine(item.rect.topLeft(), item.rect.bottomRight());
            break;
        case PageItem::Kind::Rect:
            p_.setPen(s.lineWidth > 0 ? QPen(Qt::black, s.lineWidth) : QPen(Qt::NoPen));
            p_.setBrush(s.fill.isValid() ? QBrush(s.fill) : QBrush(Qt::NoBrush));
            p_.drawRect(item.rect);
            p_.setBrush(Qt::NoBrush);
            break;
        case PageItem::Kind::Image:
            image(item, s);
            break;
        case PageItem::Kind::Barcode:
            barcode(item);
            break;
        }
    }

private:
    // Builds the font of a style on first use and its metrics along with it. Code that reads
    // metrics_ must call this first, as text() does, or the entry may still be empty.
    const QFont& font(int style)
    {
        auto& f = fonts_[size_t(style)];
        if (!f) {
            f = ReportRender::font(doc_.styles[size_t(style)].font);
            metrics_[size_t(style)] = QFontMetricsF(*f);
        }
        return *f;
    }

    void text(const PageItem& item, const ItemStyle& s)
    {
        const QRectF& r = item.rect;
        if (s.fill.isValid()) p_.fillRect(r, s.fill);
        if (s.border) {
            p_.setPen(QPen(Qt::black, s.lineWidth));
            p_.setBrush(Qt::NoBrush);
            p_.drawRect(r);
        }
        // Fill and border are already drawn by now, so an item without text still shows its box.
        if (item.text.isEmpty()) return;
        const QFont& f = font(item.style);
        const QFontMetricsF& fm = *metrics_[size_t(item.style)];
        // Sets the font only when the style changes. The save and restore around squeezed text
        // bring back this same font, so the remembered index stays true.
        if (currentStyleFont_ != item.style) {
            p_.setFont(f);
            currentStyleFont_ = item.style;
        }
        // A border, a line or a barcode drawn earlier may have left another pen, even none at all.
        p_.setPen(Qt::black);

        const double lineHeight = fm.ascent() + fm.descent();
        // Turns the vertical alignment into the y of the baseline, which is where drawText places
        // text given a point. With top 100, height 300, ascent 180 and descent 40, the result is
        // 280 for Top, 320 for Middle and 360 for Bottom.
        auto baseline = [&](double h) {
            switch (s.valign) {
            case VAlign::Middle:
                return r.top() + (h - lineHeight) / 2 + fm.ascent();
            case VAlign::Bottom:
                return r.top() + h - fm.descent();
            case VAlign::Top:
                break;
            }
            return r.top() + fm.ascent();
        };

        if (s.charAdvance > 0) {
            // One character centred in each box of the pre-printed row.
            const double y = baseline(r.height());
            for (int i = 0; i < item.text.size(); ++i) {
                const QChar c = item.text[i];
                // A blank draws nothing but still uses up its position, so the characters after it
                // stay in their own boxes.
                if (c.isSpace()) continue;
                const QString one(c);
                // With boxes 200 wide and a character 120 wide, the third one (i = 2) starts at
                // 400 + 40 = 440 from the left edge.
                const double x = r.left() + i * s.charAdvance + (s.charAdvance - fm.horizontalAdvance(one)) / 2;
                p_.drawText(QPointF(x, y), one);
            }
            return;
        }
        if (s.wrap) {
            int flags = Qt::TextWordWrap;
            flags |= s.align == Align::Center ? Qt::AlignHCenter : s.align == Align::Right ? Qt::AlignRight
                                                                                            : Qt::AlignLeft;
            flags |= s.valign == VAlign::Middle ? Qt::AlignVCenter : s.valign == VAlign::Bottom ? Qt::AlignBottom
                                                                                                : Qt::AlignTop;
            p_.drawText(r, flags, item.text);
            return;
        }
        const FittedLine line = fitLine(fm, r, s.align, item.text);
        const QPointF at(line.x, baseline(r.height()));
        if (line.scale < 1) {
            p_.save();
            // The origin moves to the start of the baseline before scaling; otherwise the squeeze
            // would also shrink the distance from the paper's left edge and shift the text.
            p_.translate(at);
            p_.scale(line.scale, 1);
            p_.drawText(QPointF(0, 0), line.text);
            p_.restore();
        } else {
            p_.drawText(at, line.text);
        }
    }

    void image(const PageItem& item, const ItemStyle& s)
    {
        if (item.image < 0 || item.image >= int(doc_.images.size())) return;
        const QImage& img = doc_.images[size_t(item.image)];
        QRectF target = item.rect;
        // Without stretch the image takes the largest size that keeps its proportions, up or down,
        // and stays at the top left corner. A 400 x 200 image in a 1000 x 1000 box is drawn 1000 x
        // 500.
        if (!s.stretch && img.width() > 0 && img.height() > 0) {
            const QSizeF fitted = QSizeF(img.size()).scaled(target.size(), Qt::KeepAspectRatio);
            target = QRectF(target.topLeft(), fitted);
        }
        p_.drawImage(target, img);
    }

    void barcode(const PageItem& item)
    {
        const std::vector<int> widths = Code128::modules(item.text);
        if (widths.empty()) return;
        int total = 2 * kQuiet;
        for (int w : widths) total += w;
        // The module width comes from the box, quiet zones included. If the widths add up to 80,
        // the total is 100, so a box 2000 wide gives modules of 20 and the first bar starts 200
        // in.
        const double module = item.rect.width() / total;
        double x = item.rect.left() + kQuiet * module;
        p_.setPen(Qt::NoPen);
        p_.setBrush(Qt::black);
        for (size_t i = 0; i < widths.size(); ++i) {
            const double w = widths[i] * module;
            // Widths alternate between bar and space, beginning with a bar, so even positions are
            // painted and odd ones only move x on.
            if (i % 2 == 0) p_.drawRect(QRectF(x, item.rect.top(), w, item.rect.height()));
            x += w;
        }
        p_.setBrush(Qt::NoBrush);
    }

    QPainter& p_;
    const ReportDocument& doc_;
    std::vector<std::optional<QFont>> fonts_;
    // QFontMetricsF has no default constructor; the optional lets the vector be sized before any
    // font is built.
    std::vector<std::optional<QFontMetricsF>> metrics_;
    int currentStyleFont_ = -1;
};

}  // namespace

FittedLine fitLine(const QFontMetricsF& fm, const QRectF& box, Align align, const QString& text)
{
    constexpr double kSlack = 1;        // twips of rounding a text may pass its box by
    constexpr double kLeastScale = 0.7;  // narrower than this a squeezed text no longer reads well
    const double w = fm.horizontalAdvance(text);
    FittedLine line{text, box.left(), 1};
    if (w <= box.width() + kSlack) {
        if (align == Align::Right) line.x = box.right() - w;
        else if (align == Align::Center) line.x = box.left() + (box.width() - w) / 2;
        return line;
    }
    if (align == Align::Left) {
        // The longest start of the text that fits.
        qsizetype lo = 0, hi = text.size() - 1;
        // Binary search in which lo characters are taken to fit and more than hi are known not to.
        // Rounding mid up makes lo = mid always advance, so the loop ends. With 8 characters of
        // which 5 fit, it tries 4, 6 and 5.
        while (lo < hi) {
            const qsizetype mid = (lo + hi + 1) / 2;
            if (fm.horizontalAdvance(text.left(mid)) <= box.width() + kSlack) lo = mid;
            else hi = mid - 1;
        }
        // Avoids cutting between the two halves of a surrogate pair, which would leave half a
        // character at the end.
        if (lo > 0 && text[lo - 1].isHighSurrogate()) --lo;
        line.text = text.left(lo);
        return line;
    }
    // A text 1250 wide in a box of 1000 gets scale 0.8 and fills it exactly. One 2000 wide would
    // need 0.5 but stops at 0.7, so it is drawn 1400 wide and passes the box by 400, to the left
    // when right-aligned and on both sides when centred.
    line.scale = std::max(kLeastScale, box.width() / w);
    const double drawn = w * line.scale;
    line.x = align == Align::Right ? box.right() - drawn : box.left() + (box.width() - drawn) / 2;
    return line;
}

QString family(const QString& name)
{
    const QString n = name.trimmed().toLower();
    if (n.startsWith(QLatin1String("liberation "))) {
        if (n.contains(QLatin1String("serif"))) return QStringLiteral("Liberation Serif");
        if (n.contains(QLatin1String("mono"))) return QStringLiteral("Liberation Mono");
        return QStringLiteral("Liberation Sans");
    }
    // These names must match whole, apart from case and outer blanks; any other name, "Times New
    // Roman Bold" included, ends up as the sans family.
    if (n == QLatin1String("times new roman") || n == QLatin1String("times") || n == QLatin1String("serif"))
        return QStringLiteral("Liberation Serif");
    if (n == QLatin1String("courier new") || n == QLatin1String("courier") || n == QLatin1String("monospace"))
        return QStringLiteral("Liberation Mono");
    return QStringLiteral("Liberation Sans");
}

QFont font(const ReportFont& f)
{
    QFont q(family(f.name));
    // A twip is a twentieth of a point, so 8.25 points become 165 pixels. The minimum of 1 is
    // there because Qt does not accept a pixel size of zero or less.
    q.setPixelSize(std::max(1, qRound(f.size * 20)));
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    // Hinting would fit glyph widths to the device's pixels; without it they scale evenly, so a
    // layout measured once holds at other resolutions.
    q.setHintingPreference(QFont::PreferNoHinting);
    q.setStyleStrategy(QFont::PreferOutline);
    return q;
}

const QFontMetricsF& metrics(const ReportFont& f)
{
    // The entries are pointers that are never deleted or replaced, so a returned reference stays
    // valid when the hash grows and moves its contents.
    static QHash<QString, QFontMetricsF*> cache;
    const QString key = fontKey(f);
    auto it = cache.constFind(key);
    if (it != cache.constEnd()) return **it;
    auto* m = new QFontMetricsF(font(f));
    cache.insert(key, m);
    return *m;
}

double wrappedHeight(const ReportFont& f, double width, const QString& text)
{
    const QFontMetricsF& fm = metrics(f);
    // The height of 1e7 is in effect unlimited, so only the width decides where lines break.
    return fm.boundingRect(QRectF(0, 0, width, 1e7), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text).height();
}

void drawPage(QPainter& painter, const ReportDocument& document, int pageIndex)
{
    if (pageIndex < 0 || pageIndex >= document.pageCount()) return;
    painter.save();
    // A new Painter for each page starts with no remembered font, which must be so because
    // restore() puts back the caller's font after every page.
    Painter p(painter, document);
    for (const PageItem& item : document.pages[size_t(pageIndex)].items) p.draw(item);
    painter.restore();
}

QPageSize pageSize(const ReportDocument& document)
{
    // A landscape sheet has its sides swapped back to upright here: 16840 x 11900 twips give 595 x
    // 842 points. Turning it here and again through the page orientation would cancel out.
    const bool landscape = document.orientation == Orientation::Landscape;
    const double w = landscape ? document.paperHeight : document.paperWidth;
    const double h = landscape ? document.paperWidth : document.paperHeight;
    return QPageSize(QSizeF(w / 20.0, h / 20.0), QPageSize::Point, QString(), QPageSize::FuzzyOrientationMatch);
}

Error writePdf(const ReportDocument& document, const QString& path)
{
    QPdfWriter writer(path);
    writer.setPageSize(pageSize(document));
    writer.setPageOrientation(document.orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                               : QPageLayout::Portrait);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // At 1440 dots per inch one painter unit is one twip, and with zero margins the origin is the
    // paper's corner, as drawPage expects.
    writer.setResolution(1440);
    writer.setTitle(document.title);
    writer.setCreator(Product::name());
    QPainter painter;
    if (!painter.begin(&writer))
        return Error::make(ErrorNumber::PathNotFound,
                           QCoreApplication::translate("Report", "No se puede escribir el archivo %1").arg(path));
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < document.pageCount(); ++i) {
        // Beginning the painter already opens the first page, so a new one is asked for only
        // between pages; otherwise the PDF would start with a blank sheet.
        if (i > 0) writer.newPage();
        drawPage(painter, document, i);
    }
    if (!painter.end())
        return Error::make(ErrorNumber::PathNotFound,
                           QCoreApplication::translate("Report", "No se puede escribir el archivo %1").arg(path));
    if (document.pageCount() == 0 && !QFile::exists(path))
        return Error::make(ErrorNumber::PathNotFound,
                           QCoreApplication::translate("Report", "No se puede escribir el archivo %1").arg(path));
    return {};
}

}  // namespace ReportRender
