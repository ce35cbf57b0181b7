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

enum class Blanks {
    Anywhere,  // blank lines are passed over wherever they are
    AtEnd,     // only after the last record
};

// The blank lines (empty, or blanks only) of a file read line by line.
class BlankLines {
public:
    explicit BlankLines(Blanks allowed) : allowed_(allowed) {}
    // Notes the line when it is blank; false for a record.
    bool note(const QString& line, int number);
    // For the record that follows the lines noted: the number of the blank line that refuses it, or 0.
    int refusing();
    static QString reason() { return QStringLiteral("la línea está vacía"); }

private:
    Blanks allowed_;
    int first_ = 0;  // of the blank lines since the last record
};

// The file's records (its lines other than blank ones), Windows-1252, upper-cased; lines end at CR LF, LF or CR.
// The file is read as a stream and each record checked as it is read, so that only the records are kept: false, the
// user told, when the file cannot be opened ("La unidad X no está disponible", "No se encuentra el fichero ..."), at
// a line longer than kMaxLineLength (not read whole), at the first record whose fault (an empty text when it can be
// imported) says why, at a blank line where blanks are not allowed, or when no line holds a record at all. A failed
// read sets error instead, for the error path.
std::optional<QStringList> readRecords(const QString& path, Blanks blanks,
                                       const std::function<QString(const QString&)>& fault, Prompter& prompter,
                                       Error& error);

// How an import that a failure stopped ends, after the failure is told: how many of the chosen it imported and that
// the others were not (elegidas 0 when the run did not know how many there were).
QString MensajeImportacionDetenida(int importadas, int elegidas);

}  // namespace ImportFile
