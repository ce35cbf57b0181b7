/*
 * Keeps a document's styles and images in tables without repeats, so that page items refer to them
 * by index, and reads placed texts back by control name. Each table and its hash must grow
 * together: indices already handed out rely on entries keeping their place.
 */
#include "shell/report/report_page.h"

#include <QHashFunctions>

size_t qHash(const ItemStyle& s, size_t seed)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, s.font.name);
    seed = combine(seed, s.font.size);
    // Flags take one bit each; align needs two (values 0 to 2), so valign starts at bit 8.
    seed = combine(seed, int(s.font.bold) | int(s.font.italic) << 1 | int(s.font.underline) << 2 | int(s.wrap) << 3 |
                             int(s.border) << 4 | int(s.stretch) << 5 | int(s.align) << 6 | int(s.valign) << 8);
    seed = combine(seed, s.charAdvance);
    seed = combine(seed, s.lineWidth);
    seed = combine(seed, s.padding);
    seed = combine(seed, s.fill.isValid() ? s.fill.rgba() : 0u);
    return seed;
}

int ReportDocument::styleIndex(const ItemStyle& style)
{
    const auto it = styleIndex_.constFind(style);
    if (it != styleIndex_.constEnd()) return it.value();
    const int index = int(styles.size());
    styles.push_back(style);
    styleIndex_.insert(style, index);
    return index;
}

int ReportDocument::imageIndex(const QImage& image)
{
    // The key identifies the image data, not the picture: copies of one QImage share an entry,
    // while the same file loaded twice takes two.
    const auto it = imageIndex_.constFind(image.cacheKey());
    if (it != imageIndex_.constEnd()) return it.value();
    const int index = int(images.size());
    images.push_back(image);
    imageIndex_.insert(image.cacheKey(), index);
    return index;
}

QStringList ReportDocument::values(int page, const QString& name) const
{
    QStringList out;
    if (page < 1 || page > pageCount()) return out;
    for (const PageItem& item : pages[size_t(page - 1)].items) {
        if (item.name == name && (item.kind == PageItem::Kind::Text || item.kind == PageItem::Kind::Barcode))
            out << item.text;
    }
    return out;
}

QString ReportDocument::value(int page, const QString& name) const
{
    const QStringList all = values(page, name);
    // A null result means no such item; an item with empty text gives that text.
    return all.isEmpty() ? QString() : all.first();
}
