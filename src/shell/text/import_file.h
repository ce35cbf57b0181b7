#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "shell/text/error.h"
#include "shell/text/fixed_record.h"

class Prompter;

// Fixed-column text files that the agency and the livestock register deliver for one holder: every line is
// checked before anything is written, so a damaged file changes nothing.
namespace ImportFile {

// What keeps the line from being read, or an empty text. The columns missing at the line's end read as blanks, as
// an agency file may have stripped its trailing blanks; a line is short only when it ends inside a number or date
// whose characters there are not blanks. The fields read go into values when given.
QString fault(const QString& line, const FixedRecord::Layout& layout, FixedRecord::Values* values = nullptr);

// The fields of a line that fault() passed, by name.
FixedRecord::Values values(const QString& line, const FixedRecord::Layout& layout);

// The message of a file refused for one of its lines: "Formato de archivo incorrecto", then the line and why.
QString lineMessage(int lineNumber, const QString& reason);
inline QString formatMessage() { return QStringLiteral("Formato de archivo incorrecto"); }

// The longest line read: no record of the files imported comes near it.
inline constexpr int kMaxLineLength = 1024;

// Every line of the file, read once, Windows-1252, upper-cased; lines end at CR LF, LF or CR. Nothing when the file
// is refused, the user told why: it cannot be opened ("La unidad X no está disponible", "No se encuentra el
// fichero ...") or a line is longer than kMaxLineLength (by its number, without reading it whole). A failed read
// sets error instead, for the error path.
std::optional<QStringList> readLines(const QString& path, Prompter& prompter, Error& error);

enum class Blanks {
    Anywhere,  // blank lines are passed over wherever they are
    AtEnd,     // only after the last record
};

// The check pass over the lines read: false, the user told, at the first line whose fault (an empty text when it
// can be imported) says why, at a blank line where blanks are not allowed, or when no line holds a record at all.
bool check(const QStringList& lines, Blanks blanks, const std::function<QString(const QString&)>& fault,
           Prompter& prompter);

}  // namespace ImportFile
