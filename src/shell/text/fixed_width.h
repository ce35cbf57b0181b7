#pragma once

#include <QString>

// Columns of fixed-width records, counted in characters from 1 as the record layouts give them.
namespace FixedWidth {

// The width characters from column on (fewer where the line ends first).
QString field(const QString& line, int column, int width);
// The text cut to the width, for the records whose fields sit in slots of fixed size.
QString cut(const QString& text, int width);
// The text left-aligned in exactly width characters: padded with blanks or cut.
QString slot(const QString& text, int width);
// Overwrites the line from column on with text; false (line untouched) when the line is too short for it.
bool replaceAt(QString& line, int column, const QString& text);

}  // namespace FixedWidth
