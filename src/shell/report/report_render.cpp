#include "shell/report/report_render.h"

#include <QSaveFile>
#include <QGlyphRun>
#include <QHash>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <algorithm>
#include <array>
#include <cerrno>
#include <vector>

#include "shell/text/product.h"
#include "shell/text/system_errors.h"
#include "shell/report/report_barcode.h"

namespace ReportRender {
namespace {

QString fontKey(const ReportFont& f)
{
    return f.name + QLatin1Char('|') + QString::number(f.size) + QLatin1Char('|') +
           QString::number(int(f.bold) | int(f.italic) << 1 | int(f.underline) << 2);
}

// Barcode quiet zone on each side, in modules.
constexpr int kQuiet = 10;

// Where a text box lays out its text: inside its padding.
QRectF textArea(const QRectF& box, const ItemStyle& s)
{
    return s.padding > 0 ? box.adjusted(s.padding, s.padding, -s.padding, -s.padding) : box;
}

// The baseline of a line of text in its box, as the box's vertical alignment puts it.
double baselineIn(const QRectF& r, VAlign valign, const QFontMetricsF& fm)
{
    switch (valign) {
    case VAlign::Middle: return r.top() + (r.height() - (fm.ascent() + fm.descent())) / 2 + fm.ascent();
    case VAlign::Bottom: return r.bottom() - fm.descent();
    case VAlign::Top: break;
    }
    return r.top() + fm.ascent();
}

// Where a character of a text spaced into pre-printed boxes begins: centred in the box of its position.
double spacedX(const QRectF& r, double advance, qsizetype position, double width)
{
    return r.left() + double(position) * advance + (advance - width) / 2;
}

// How Qt lays out a wrapped text in its box.
int wrapFlags(const ItemStyle& s)
{
    int flags = Qt::TextWordWrap;
    flags |= s.align == Align::Center ? Qt::AlignHCenter : s.align == Align::Right ? Qt::AlignRight : Qt::AlignLeft;
    flags |= s.valign == VAlign::Middle   ? Qt::AlignVCenter
             : s.valign == VAlign::Bottom ? Qt::AlignBottom
                                          : Qt::AlignTop;
    return flags;
}

struct PageFonts {
    std::vector<QFont> fonts;
    std::vector<QFontMetricsF> metrics;
    std::vector<bool> ready;
};

class Painter {
public:
    Painter(QPainter& p, const ReportDocument& doc) : p_(p), doc_(doc)
    {
        fonts_.resize(doc.styles.size());
        metrics_.resize(doc.styles.size());
        glyphs_.resize(doc.styles.size());
    }

    void draw(const PageItem& item)
    {
        const ItemStyle& s = doc_.styles[size_t(item.style)];
        if (item.kind != PageItem::Kind::Text) {
            flush();
            textPen_ = false;
        }
        switch (item.kind) {
        case PageItem::Kind::Text: text(item, s); break;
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
        case PageItem::Kind::Image: image(item, s); break;
        case PageItem::Kind::Barcode: barcode(item); break;
        }
    }

    // Draws the texts still queued; before the painter is handed back.
    void flush()
    {
        if (queuedIds_.isEmpty()) return;
        QGlyphRun run;
        run.setRawFont(glyphs_[size_t(queuedStyle_)]->raw);
        run.setGlyphIndexes(queuedIds_);
        run.setPositions(queuedAt_);
        textPen();
        p_.drawGlyphRun(QPointF(0, 0), run);
        queuedIds_.clear();
        queuedAt_.clear();
    }

private:
    // Texts draw with a black pen; set only when something else changed it.
    void textPen()
    {
        if (textPen_) return;
        p_.setPen(Qt::black);
        textPen_ = true;
    }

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
        if (s.fill.isValid() || s.border || s.charAdvance > 0 || s.wrap) flush();
        if (s.fill.isValid()) p_.fillRect(item.rect, s.fill);
        if (s.border) {
            textPen_ = false;
            p_.setPen(QPen(Qt::black, s.lineWidth));
            p_.setBrush(Qt::NoBrush);
            p_.drawRect(item.rect);
        }
        const QRectF r = textArea(item.rect, s);
        if (item.text.isEmpty()) return;
        const QFont& f = font(item.style);
        const QFontMetricsF& fm = *metrics_[size_t(item.style)];
        if (currentStyleFont_ != item.style) {
            p_.setFont(f);
            currentStyleFont_ = item.style;
        }
        textPen();

        if (s.charAdvance > 0) {
            // One character centred in each box of the pre-printed row.
            const double y = baselineIn(r, s.valign, fm);
            for (int i = 0; i < item.text.size(); ++i) {
                const QChar c = item.text[i];
                if (c.isSpace()) continue;
                const QString one(c);
                p_.drawText(QPointF(spacedX(r, s.charAdvance, i, fm.horizontalAdvance(one)), y), one);
            }
            return;
        }
        if (s.wrap) {
            p_.drawText(r, wrapFlags(s), item.text);
            return;
        }
        double w = 0;
        if (shape(item.style, f, item.text, w) && w <= r.width() + 1) {
            // The usual case: it fits, and goes to the page's glyph run.
            double x = r.left();
            if (s.align == Align::Right)
                x = r.right() - w;
            else if (s.align == Align::Center)
                x = r.left() + (r.width() - w) / 2;
            queue(item.style, QPointF(x, baselineIn(r, s.valign, fm)));
            return;
        }
        flush();
        const FittedLine line = fitLine(fm, r, s.align, item.text);
        const QPointF at(line.x, baselineIn(r, s.valign, fm));
        if (line.scale < 1) {
            p_.save();
            p_.translate(at);
            p_.scale(line.scale, 1);
            p_.drawText(QPointF(0, 0), line.text);
            p_.restore();
            currentStyleFont_ = -1;
        } else {
            p_.drawText(at, line.text);
        }
    }

    void image(const PageItem& item, const ItemStyle& s)
    {
        if (item.image < 0 || item.image >= int(doc_.images.size())) return;
        const QImage& img = doc_.images[size_t(item.image)];
        QRectF target = item.rect;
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
        const double module = item.rect.width() / total;
        double x = item.rect.left() + kQuiet * module;
        p_.setPen(Qt::NoPen);
        p_.setBrush(Qt::black);
        for (size_t i = 0; i < widths.size(); ++i) {
            const double w = widths[i] * module;
            if (i % 2 == 0) p_.drawRect(QRectF(x, item.rect.top(), w, item.rect.height()));
            x += w;
        }
        p_.setBrush(Qt::NoBrush);
    }

    // One line of text as placed glyphs. drawText shapes every text it draws (and horizontalAdvance shapes it again
    // to measure it), which was most of the time a long listing took to print; the glyph and advance of each
    // character are looked up once per style instead, and the texts of a page that follow one another in one style
    // go to the painter as one run. Texts that need the full path (underlined, characters outside the Basic
    // Multilingual Plane, characters the face lacks) are drawn with drawText.
    struct Glyphs {
        QRawFont raw;
        std::array<quint32, 256> glyph{};
        std::array<double, 256> advance{};
        std::array<bool, 256> known{};
        QHash<char16_t, std::pair<quint32, double>> others;
    };

    // The text's glyphs from x = 0 into shapedIds_ and shapedX_; false when the text needs drawText.
    bool shape(int style, const QFont& f, const QString& text, double& width)
    {
        if (f.underline() || f.strikeOut()) return false;
        auto& slot = glyphs_[size_t(style)];
        if (!slot) {
            slot = std::make_unique<Glyphs>();
            slot->raw = QRawFont::fromFont(f);
        }
        Glyphs& g = *slot;
        if (!g.raw.isValid()) return false;
        auto lookUp = [&g](QChar c) {
            const QList<quint32> ids = g.raw.glyphIndexesForString(QString(c));
            const quint32 id = ids.isEmpty() ? 0 : ids.first();
            const QList<QPointF> adv = g.raw.advancesForGlyphIndexes(QList<quint32>{id}, QRawFont::UseDesignMetrics);
            return std::pair<quint32, double>(id, adv.isEmpty() ? 0.0 : adv.first().x());
        };
        shapedIds_.clear();
        shapedX_.clear();
        double x = 0;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            std::pair<quint32, double> glyph;
            if (u < 256) {
                if (!g.known[u]) {
                    const auto found = lookUp(c);
                    g.glyph[u] = found.first;
                    g.advance[u] = found.second;
                    g.known[u] = true;
                }
                glyph = {g.glyph[u], g.advance[u]};
            } else if (c.isSurrogate()) {
                return false;
            } else {
                auto it = g.others.constFind(u);
                if (it == g.others.constEnd()) it = g.others.insert(u, lookUp(c));
                glyph = it.value();
            }
            // A character the face lacks: drawText finds it in another face.
            if (glyph.first == 0) return false;
            shapedIds_.append(glyph.first);
            shapedX_.push_back(x);
            x += glyph.second;
        }
        width = x;
        return true;
    }

    // Adds the shaped text at the point (its baseline's start) to the run being gathered.
    void queue(int style, const QPointF& at)
    {
        if (style != queuedStyle_) flush();
        queuedStyle_ = style;
        queuedIds_.append(shapedIds_);
        for (double x : shapedX_) queuedAt_.append(QPointF(at.x() + x, at.y()));
    }

    QPainter& p_;
    const ReportDocument& doc_;
    std::vector<std::optional<QFont>> fonts_;
    std::vector<std::optional<QFontMetricsF>> metrics_;
    std::vector<std::unique_ptr<Glyphs>> glyphs_;
    QList<quint32> shapedIds_;
    std::vector<double> shapedX_;
    int queuedStyle_ = -1;
    QList<quint32> queuedIds_;
    QList<QPointF> queuedAt_;
    int currentStyleFont_ = -1;
    bool textPen_ = false;
};

}  // namespace

FittedLine fitLine(const QFontMetricsF& fm, const QRectF& box, Align align, const QString& text)
{
    constexpr double kSlack = 1;         // twips of rounding a text may pass its box by
    constexpr double kLeastScale = 0.7;  // narrower than this a squeezed text no longer reads well
    const double w = fm.horizontalAdvance(text);
    FittedLine line{text, box.left(), 1};
    if (w <= box.width() + kSlack) {
        if (align == Align::Right)
            line.x = box.right() - w;
        else if (align == Align::Center)
            line.x = box.left() + (box.width() - w) / 2;
        return line;
    }
    if (align == Align::Left) {
        // The longest start of the text that fits.
        qsizetype lo = 0, hi = text.size() - 1;
        while (lo < hi) {
            const qsizetype mid = (lo + hi + 1) / 2;
            if (fm.horizontalAdvance(text.left(mid)) <= box.width() + kSlack)
                lo = mid;
            else
                hi = mid - 1;
        }
        if (lo > 0 && text[lo - 1].isHighSurrogate()) --lo;
        line.text = text.left(lo);
        return line;
    }
    line.scale = std::max(kLeastScale, box.width() / w);
    const double drawn = w * line.scale;
    line.x = align == Align::Right ? box.right() - drawn : box.left() + (box.width() - drawn) / 2;
    return line;
}

ReportFont fittingFont(const ReportFont& font, double width, const QString& text, double leastSize, double height)
{
    const auto cabe = [&](const ReportFont& f) {
        if (height <= 0) return metrics(f).horizontalAdvance(text) <= width;
        // Every word within the width, and its lines within the height.
        const QRectF lineas =
            metrics(f).boundingRect(QRectF(0, 0, width, 1e7), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
        return lineas.width() <= width && lineas.height() <= height;
    };
    ReportFont f = font;
    if (cabe(f)) return f;
    if (family(f.name) == QLatin1String("Liberation Sans")) f.name = QStringLiteral("Arial Narrow");
    while (f.size > leastSize && !cabe(f)) f.size = std::max(leastSize, f.size - 0.25);
    return f;
}

TextInk textInk(const ReportDocument& document, const PageItem& item)
{
    TextInk ink;
    if (item.kind != PageItem::Kind::Text || item.text.isEmpty() || item.style < 0 ||
        item.style >= int(document.styles.size()))
        return ink;
    const ItemStyle& s = document.styles[size_t(item.style)];
    const QFontMetricsF& fm = metrics(s.font);
    const QRectF r = textArea(item.rect, s);
    constexpr double kSlack = 1;
    if (s.wrap) {
        // Qt lays out whole lines: their boxes, and a word longer than the box runs out of it.
        const QRectF lines = fm.boundingRect(r, wrapFlags(s), item.text);
        ink.rects.push_back(lines);
        ink.whole = lines.width() <= r.width() + kSlack && lines.height() <= r.height() + kSlack;
        return ink;
    }
    const double y = baselineIn(r, s.valign, fm);
    if (s.charAdvance > 0) {
        for (qsizetype i = 0; i < item.text.size(); ++i) {
            if (item.text[i].isSpace()) continue;
            const QString one(item.text[i]);
            ink.rects.push_back(
                fm.tightBoundingRect(one).translated(spacedX(r, s.charAdvance, i, fm.horizontalAdvance(one)), y));
            if (double(i + 1) * s.charAdvance > r.width() + kSlack) ink.whole = false;
        }
        return ink;
    }
    const FittedLine line = fitLine(fm, r, s.align, item.text);
    if (line.scale < 1 || line.text.size() < item.text.size()) ink.whole = false;
    // Blanks before the text move it on without leaving ink.
    qsizetype blanks = 0;
    while (blanks < line.text.size() && line.text[blanks].isSpace()) ++blanks;
    const double x = line.x + fm.horizontalAdvance(line.text.left(blanks)) * line.scale;
    const QRectF t = fm.tightBoundingRect(line.text.mid(blanks));
    if (!t.isEmpty())
        ink.rects.push_back(QRectF(x + t.left() * line.scale, y + t.top(), t.width() * line.scale, t.height()));
    return ink;
}

QString family(const QString& name)
{
    const QString n = name.trimmed().toLower();
    if (n.startsWith(QLatin1String("liberation "))) {
        if (n.contains(QLatin1String("serif"))) return QStringLiteral("Liberation Serif");
        if (n.contains(QLatin1String("mono"))) return QStringLiteral("Liberation Mono");
        if (n.contains(QLatin1String("narrow"))) return QStringLiteral("Liberation Sans Narrow");
        return QStringLiteral("Liberation Sans");
    }
    if (n == QLatin1String("arial narrow")) return QStringLiteral("Liberation Sans Narrow");
    if (n == QLatin1String("times new roman") || n == QLatin1String("times") || n == QLatin1String("serif"))
        return QStringLiteral("Liberation Serif");
    if (n == QLatin1String("courier new") || n == QLatin1String("courier") || n == QLatin1String("monospace"))
        return QStringLiteral("Liberation Mono");
    return QStringLiteral("Liberation Sans");
}

QFont font(const ReportFont& f)
{
    QFont q(family(f.name));
    q.setPixelSize(std::max(1, qRound(f.size * 20)));
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    q.setHintingPreference(QFont::PreferNoHinting);
    q.setStyleStrategy(QFont::PreferOutline);
    return q;
}

const QFontMetricsF& metrics(const ReportFont& f)
{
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
    return fm.boundingRect(QRectF(0, 0, width, 1e7), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text).height();
}

void drawPage(QPainter& painter, const ReportDocument& document, int pageIndex)
{
    if (pageIndex < 0 || pageIndex >= document.pageCount()) return;
    painter.save();
    Painter p(painter, document);
    for (const PageItem& item : document.pages[size_t(pageIndex)].items) p.draw(item);
    p.flush();
    painter.restore();
}

QPageSize pageSize(const ReportDocument& document)
{
    const bool landscape = document.orientation == Orientation::Landscape;
    const double w = landscape ? document.paperHeight : document.paperWidth;
    const double h = landscape ? document.paperWidth : document.paperHeight;
    return QPageSize(QSizeF(w / 20.0, h / 20.0), QPageSize::Point, QString(), QPageSize::FuzzyOrientationMatch);
}

Error writePdf(const ReportDocument& document, const QString& path)
{
    // The file is ours: the writer does not report what it could not write. It takes its name only when written
    // whole, so a drive that fails half way keeps the file that had it; one not committed is discarded.
    QSaveFile file(path);
    const auto falla = [&](int sistema) {
        return SystemError::ofFile(ErrorNumber::PathNotFound, path, sistema,
                                   file.error() != QFileDevice::NoError ? file.errorString() : QString());
    };
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) return falla(errno);
    QPdfWriter writer(&file);
    writer.setPageSize(pageSize(document));
    writer.setPageOrientation(document.orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                             : QPageLayout::Portrait);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(1440);
    writer.setTitle(document.title);
    writer.setCreator(Product::name());
    QPainter painter;
    if (!painter.begin(&writer)) return falla(0);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < document.pageCount(); ++i) {
        if (i > 0) writer.newPage();
        drawPage(painter, document, i);
    }
    const bool terminado = painter.end();
    errno = 0;
    // Flushed before the commit, which would take for whole a file whose buffered bytes the drive refused.
    if (!terminado || !file.flush() || !file.commit()) return falla(errno);
    return {};
}

}  // namespace ReportRender
