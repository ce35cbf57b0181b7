#pragma once

#include <QList>
#include <QString>

#include "shell/text_file.h"

class Prompter;

// Fixed-column text files that the agency and the livestock register deliver for one holder: every line is
// checked before anything is written, so a damaged file changes nothing.
namespace ImportFile {

enum class Kind {
    Text,    // trimmed; may lose its trailing blanks, as an agency file may have stripped them
    Number,  // digits, blanks around them allowed; an empty field reads 0
};

struct Field {
    int column;  // 1-based
    int width;
    Kind kind;
};

// What keeps the line from being read, or an empty text. A line is short when it ends before the last column of
// a number field it should hold; text fields at its end may have lost their trailing blanks.
QString fault(const QString& line, const QList<Field>& fields);

// A text field, trimmed.
QString text(const QString& line, int column, int width);
// A number field read as "0" followed by the trimmed text (an empty field gives 0); the line passed fault().
qint64 number(const QString& line, int column, int width);

// The message of a file refused for one of its lines: "Formato de archivo incorrecto", then the line and why.
QString lineMessage(int lineNumber, const QString& reason);
inline QString formatMessage() { return QStringLiteral("Formato de archivo incorrecto"); }

// Opens the file for reading; when it cannot, tells the user as the imports do ("La unidad X no está disponible",
// "No se encuentra el fichero ...") and answers false.
bool open(TextFile::Reader& reader, const QString& path, Prompter& prompter);

}  // namespace ImportFile
