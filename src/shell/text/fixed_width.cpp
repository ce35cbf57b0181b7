/*
 * Cuts, pads and overwrites parts of a line, taking one from each 1-based column to get Qt's
 * 0-based index.
 */
#include "shell/text/fixed_width.h"

namespace FixedWidth {

QString field(const QString& line, int column, int width)
{
    if (column < 1 || width <= 0) return {};
    return line.mid(column - 1, width);
}

QString cut(const QString& text, int width) { return text.left(std::max(0, width)); }

QString slot(const QString& text, int width) { return text.leftJustified(std::max(0, width), QLatin1Char(' '), true); }

bool replaceAt(QString& line, int column, const QString& text)
{
    // Text may reach the line's end exactly: three characters at column 8 need ten.
    if (column < 1 || column - 1 + text.size() > line.size()) return false;
    line.replace(column - 1, text.size(), text);
    return true;
}

}  // namespace FixedWidth
