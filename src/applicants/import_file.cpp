/*
 * Checks and reads the fields of fixed-column text lines, and tells the user about a file that
 * cannot be opened. A caller opens the file, passes each line through fault() with its field list,
 * and only then takes values with text() and number(), which check nothing themselves. Nothing is
 * kept between calls.
 */
#include "applicants/import_file.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "shell/fixed_width.h"
#include "shell/interaction.h"

namespace ImportFile {

namespace {

// An empty text passes, which is what lets a blank number field through fault().
bool isDigits(const QString& text)
{
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

}  // namespace

QString fault(const QString& line, const QList<Field>& fields)
{
    // Only number fields set the minimum length: one at column 10 with width 4 needs 10 + 4 - 1 =
    // 13 characters.
    int needed = 0;
    for (const Field& f : fields)
        if (f.kind == Kind::Number) needed = std::max(needed, f.column + f.width - 1);
    if (line.size() < needed)
        return QStringLiteral("la línea está incompleta (tiene %1 caracteres y se leen hasta la columna %2)")
            .arg(line.size())
            .arg(needed);
    for (const Field& f : fields) {
        if (f.kind == Kind::Number && !isDigits(FixedWidth::field(line, f.column, f.width).trimmed()))
            return QStringLiteral("las columnas %1 a %2 no tienen un número").arg(f.column).arg(f.column + f.width - 1);
    }
    return {};
}

QString text(const QString& line, int column, int width) { return FixedWidth::field(line, column, width).trimmed(); }

qint64 number(const QString& line, int column, int width)
{
    // The leading zero keeps the conversion valid for a blank field: "" becomes "0", and "42"
    // becomes "042", still read in base 10.
    return (QLatin1Char('0') + FixedWidth::field(line, column, width).trimmed()).toLongLong();
}

QString lineMessage(int lineNumber, const QString& reason)
{
    return formatMessage() + QStringLiteral("\nLínea %1: %2.").arg(lineNumber).arg(reason);
}

bool open(TextFile::Reader& reader, const QString& path, Prompter& prompter)
{
    // The reader's open() yields an error value, so the negation means success.
    if (!reader.open(path)) return true;
    // A drive letter whose drive is gone; elsewhere the file itself is missing.
    const QString root = QFileInfo(path).absoluteFilePath().section(QLatin1Char('/'), 0, 0);
    // "D:/datos/a.txt" gives the root "D:"; a path that starts with a slash gives an empty root
    // and gets the missing-file message.
    if (root.size() == 2 && root.at(1) == QLatin1Char(':') && !QDir(root + QLatin1Char('/')).exists())
        prompter.message(QStringLiteral("La unidad ") + path.left(1) + QStringLiteral(" no está disponible"),
                         Icon::Critical);
    else
        prompter.message(QStringLiteral("No se encuentra el fichero ") + path, Icon::Critical);
    return false;
}

}  // namespace ImportFile
