#include "shell/report/report_export.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QtMath>
#include <algorithm>
#include <cerrno>
#include <cmath>

#include "shell/text/cp1252.h"
#include "shell/text/system_errors.h"
#include "shell/report/report_render.h"
#include "shell/text/text_file.h"

namespace ReportExport {
namespace {

// Items whose tops lie within this distance print on one line.
constexpr double kSameLine = 60;

struct TextLine {
    double top = 0;
    double height = 0;
    std::vector<const PageItem*> items;
};

std::vector<TextLine> textLines(const ReportDocument& doc, int pageIndex)
{
    std::vector<const PageItem*> texts;
    for (const PageItem& item : doc.pages[size_t(pageIndex)].items)
        if (item.kind == PageItem::Kind::Text) texts.push_back(&item);
    std::stable_sort(texts.begin(), texts.end(),
                     [](const PageItem* a, const PageItem* b) { return a->rect.top() < b->rect.top(); });
    std::vector<TextLine> out;
    for (const PageItem* item : texts) {
        if (out.empty() || item->rect.top() > out.back().top + kSameLine) out.push_back({item->rect.top(), 0, {}});
        out.back().items.push_back(item);
        out.back().height = std::max(out.back().height, item->rect.bottom() - out.back().top);
    }
    for (TextLine& line : out)
        std::stable_sort(line.items.begin(), line.items.end(),
                         [](const PageItem* a, const PageItem* b) { return a->rect.left() < b->rect.left(); });
    return out;
}

Error writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    errno = 0;
    // Flushed before the commit, which takes for whole a file whose buffered bytes the drive refused.
    const bool escrito =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() && file.commit();
    if (escrito) return {};
    Error e = SystemError::ofFile(ErrorNumber::PathNotFound, path, errno, file.errorString());
    e.module = QStringLiteral("ReportExport");
    return e;
}

void appendRtfText(QByteArray& out, const QString& text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u >= 32 && u < 128) {
            out += char(u);
        } else if (u >= 128 && Cp1252::isRepresentable(c)) {
            out += "\\'" + QByteArray::number(Cp1252::byteOf(c), 16).rightJustified(2, '0');
        } else if (u >= 32) {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
}

QByteArray twips(double v) { return QByteArray::number(qRound(v)); }

}  // namespace

QString dump(const ReportDocument& document)
{
    QString out;
    for (int p = 0; p < document.pageCount(); ++p) {
        out += QStringLiteral("page ") + QString::number(p + 1) + QLatin1Char('\n');
        for (const PageItem& item : document.pages[size_t(p)].items) {
            if (item.kind != PageItem::Kind::Text && item.kind != PageItem::Kind::Barcode) continue;
            out += item.name + QStringLiteral(": ") + item.text + QLatin1Char('\n');
        }
    }
    return out;
}

QList<QStringList> lines(const ReportDocument& document, int pageIndex)
{
    QList<QStringList> out;
    if (pageIndex < 0 || pageIndex >= document.pageCount()) return out;
    for (const TextLine& line : textLines(document, pageIndex)) {
        QStringList texts;
        for (const PageItem* item : line.items) texts << item->text;
        out << texts;
    }
    return out;
}

namespace {

// One record a line: a field's own line breaks become blanks.
QStringList delimitedLines(const ReportDocument& document)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList out;
    for (int p = 0; p < document.pageCount(); ++p)
        for (const QStringList& line : lines(document, p)) {
            QString record = line.join(QLatin1Char('|'));
            if (record.contains(QLatin1Char('\n')) || record.contains(QLatin1Char('\r')))
                record.replace(breaks, QStringLiteral(" "));
            out << record;
        }
    return out;
}

}  // namespace

QString delimitedText(const ReportDocument& document)
{
    QString out;
    for (const QString& line : delimitedLines(document)) out += line + QStringLiteral("\r\n");
    return out;
}

Error writeText(const ReportDocument& document, const QString& path)
{
    // Whole or not at all, as the rich text: a drive that fails half way keeps the file that had the name.
    const QStringList lineas = delimitedLines(document);
    QByteArray bytes;
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        QByteArray linea;
        if (Error e = TextFile::encode(
                lineas[i], QStringLiteral("la línea %1 de %2").arg(i + 1).arg(QFileInfo(path).fileName()), linea))
            return e;
        bytes += linea + "\r\n";
    }
    return writeFile(path, bytes);
}

QByteArray rtf(const ReportDocument& doc)
{
    // Font table: the faces the pages are drawn with, by the names word processors know them by (the Liberation
    // faces have their widths), so that texts cut to their boxes keep to their tab stops.
    QStringList fonts;
    std::vector<int> fontOf;
    fontOf.reserve(doc.styles.size());
    for (const ItemStyle& s : doc.styles) {
        const QString family = ReportRender::family(s.font.name);
        const QString face = family.endsWith(QLatin1String("Serif"))  ? QStringLiteral("Times New Roman")
                             : family.endsWith(QLatin1String("Mono")) ? QStringLiteral("Courier New")
                                                                      : QStringLiteral("Arial");
        if (!fonts.contains(face)) fonts << face;
        fontOf.push_back(int(fonts.indexOf(face)));
    }
    if (fonts.isEmpty()) fonts << QStringLiteral("Arial");

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n{\\fonttbl";
    for (int i = 0; i < fonts.size(); ++i) {
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
        appendRtfText(out, fonts[i]);
        out += ";}";
    }
    out += "}\r\n";
    // The paper as it lies: a landscape sheet is already the wide way round.
    out += "\\paperw" + twips(doc.paperWidth) + "\\paperh" + twips(doc.paperHeight);
    if (doc.orientation == Orientation::Landscape) out += "\\landscape";
    out += "\\margl" + twips(doc.marginLeft) + "\\margr" + twips(doc.marginRight) + "\\margt" + twips(doc.marginTop) +
           "\\margb" + twips(doc.marginBottom) + "\r\n";

    std::vector<const QFontMetricsF*> metrics(doc.styles.size(), nullptr);
    auto metricsOf = [&](int style) -> const QFontMetricsF& {
        const QFontMetricsF*& fm = metrics[size_t(style)];
        if (!fm) fm = &ReportRender::metrics(doc.styles[size_t(style)].font);
        return *fm;
    };
    for (int p = 0; p < doc.pageCount(); ++p) {
        const std::vector<TextLine> lines = textLines(doc, p);
        // Whole twips from the page's top, so that rounding never adds up down the page.
        int previousBottom = qRound(doc.marginTop);
        for (size_t l = 0; l < lines.size(); ++l) {
            const TextLine& line = lines[l];
            std::vector<const PageItem*> items;
            for (const PageItem* item : line.items)
                if (!item->text.isEmpty()) items.push_back(item);
            out += "\\pard\\plain";
            if (p > 0 && l == 0) out += "\\pagebb";
            const int top = qRound(line.top);
            if (top > previousBottom) out += "\\sb" + QByteArray::number(top - previousBottom);
            // Each line of the paragraph as high as the printed line; a text wrapped in the last box keeps to that
            // box (hanging indent) and its lines take the font's spacing.
            int lineHeight = std::max(qRound(line.height), 1);
            int height = lineHeight;
            const PageItem* last = items.empty() ? nullptr : items.back();
            if (last && doc.styles[size_t(last->style)].wrap) {
                // Whole twips a line, never more than the page gives them, so that long notes do not add up.
                const int count = std::max(1, qRound(last->rect.height() / metricsOf(last->style).lineSpacing()));
                lineHeight = std::max(qFloor(last->rect.height() / count), 1);
                height = count * lineHeight;
                const int left = qRound(last->rect.left() - doc.marginLeft);
                const int right = std::max(0, qRound(doc.paperWidth - doc.marginRight - last->rect.right()));
                out += "\\li" + QByteArray::number(left) + "\\fi-" + QByteArray::number(left) + "\\ri" +
                       QByteArray::number(right);
            }
            out += "\\sl-" + QByteArray::number(lineHeight) + "\\slmult0";
            previousBottom = top + height;

            // One tab stop per field where it stands; a field that would need a stop left of the last one follows
            // after a blank.
            QByteArray stops;
            std::vector<bool> tabbed;
            double lastStop = 0;
            for (const PageItem* item : items) {
                const ItemStyle& s = doc.styles[size_t(item->style)];
                const double x = item->rect.left() - doc.marginLeft;
                double stop = x;
                QByteArray kind;
                if (s.align == Align::Right) {
                    stop = x + item->rect.width();
                    kind = "\\tqr";
                } else if (s.align == Align::Center) {
                    stop = x + item->rect.width() / 2;
                    kind = "\\tqc";
                }
                const bool needsTab = stop > lastStop + 1 || (stop > 1 && tabbed.empty() && lastStop == 0);
                if (needsTab) {
                    stops += kind + "\\tx" + twips(stop);
                    lastStop = stop;
                }
                tabbed.push_back(needsTab);
            }
            out += stops + ' ';
            for (size_t i = 0; i < items.size(); ++i) {
                const PageItem* item = items[i];
                const ItemStyle& s = doc.styles[size_t(item->style)];
                if (tabbed[i])
                    out += "\\tab";
                else if (i > 0)
                    out += ' ';
                out += "{\\f" + QByteArray::number(fontOf[size_t(item->style)]) + "\\fs" +
                       QByteArray::number(qRound(s.font.size * 2));
                if (s.font.bold) out += "\\b";
                if (s.font.italic) out += "\\i";
                // As the page draws it: cut, or squeezed, to its box.
                QString text = item->text;
                if (!s.wrap && s.charAdvance <= 0) {
                    const ReportRender::FittedLine fitted = ReportRender::fitLine(
                        metricsOf(item->style), item->rect.adjusted(s.padding, 0, -s.padding, 0), s.align, text);
                    text = fitted.text;
                    if (fitted.scale < 1) out += "\\charscalex" + QByteArray::number(qFloor(fitted.scale * 100));
                }
                out += ' ';
                appendRtfText(out, text);
                out += '}';
            }
            out += "\\par\r\n";
        }
    }
    out += "}\r\n";
    return out;
}

Error writeRtf(const ReportDocument& document, const QString& path) { return writeFile(path, rtf(document)); }

}  // namespace ReportExport
