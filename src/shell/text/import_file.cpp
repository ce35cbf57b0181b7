#include "shell/text/import_file.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "shell/text/cp1252.h"
#include "shell/text/interaction.h"
#include "shell/text/text_file.h"

namespace ImportFile {

namespace {

// Opens the file for reading; when it cannot, tells the user as the imports do and answers false.
bool open(TextFile::Reader& reader, const QString& path, Prompter& prompter)
{
    if (!reader.open(path)) return true;
    // A drive letter whose drive is gone; elsewhere the file itself is missing.
    const QString root = QFileInfo(path).absoluteFilePath().section(QLatin1Char('/'), 0, 0);
    if (root.size() == 2 && root.at(1) == QLatin1Char(':') && !QDir(root + QLatin1Char('/')).exists())
        prompter.message(QStringLiteral("La unidad ") + path.left(1) + QStringLiteral(" no está disponible"),
                         Icon::Critical);
    else
        prompter.message(QStringLiteral("No se encuentra el fichero ") + path, Icon::Critical);
    return false;
}

}  // namespace

QString fault(const QString& line, const FixedRecord::Layout& layout, FixedRecord::Values* values)
{
    FixedRecord::Values read;
    const FixedRecord::Fault f = FixedRecord::read(layout, line, 0, values ? *values : read, FixedRecord::Ends::MayBeCut);
    if (f.what == FixedRecord::Fault::What::ShortLine)
        return QStringLiteral("la línea está incompleta (tiene %1 caracteres y se leen hasta la columna %2)")
            .arg(f.lineLength)
            .arg(f.needed);
    return f.reason();
}

FixedRecord::Values values(const QString& line, const FixedRecord::Layout& layout)
{
    FixedRecord::Values v;
    (void)FixedRecord::read(layout, line, 0, v, FixedRecord::Ends::MayBeCut);
    return v;
}

QString lineMessage(int lineNumber, const QString& reason)
{
    return formatMessage() + QStringLiteral("\r\nLínea %1: %2.").arg(lineNumber).arg(reason);
}

std::optional<QStringList> readLines(const QString& path, Prompter& prompter, Error& error)
{
    error = {};
    TextFile::Reader reader;
    if (!open(reader, path, prompter)) return std::nullopt;
    QStringList lines;
    QString line;
    for (;;) {
        switch (reader.next(line, kMaxLineLength)) {
        case TextFile::Reader::Status::Line:
            lines.append(Cp1252::toUpper(line));
            continue;
        case TextFile::Reader::Status::End:
            return lines;
        case TextFile::Reader::Status::TooLong:
            prompter.message(
                lineMessage(reader.lineNumber(),
                            QStringLiteral("la línea tiene más de %1 caracteres").arg(kMaxLineLength)),
                Icon::Critical);
            return std::nullopt;
        case TextFile::Reader::Status::Failed:
            error = reader.error();
            return std::nullopt;
        }
    }
}

bool check(const QStringList& lines, Blanks blanks, const std::function<QString(const QString&)>& fault,
           Prompter& prompter)
{
    auto refuse = [&](const QString& message) {
        prompter.message(message, Icon::Critical);
        return false;
    };
    int records = 0;
    int firstBlank = 0;  // of the blank lines since the last record
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int number = int(i) + 1;
        if (lines[i].trimmed().isEmpty()) {
            if (firstBlank == 0) firstBlank = number;
            continue;
        }
        if (firstBlank != 0 && blanks == Blanks::AtEnd)
            return refuse(lineMessage(firstBlank, QStringLiteral("la línea está vacía")));
        firstBlank = 0;
        const QString reason = fault(lines[i]);
        if (!reason.isEmpty()) return refuse(lineMessage(number, reason));
        ++records;
    }
    if (records == 0)
        return refuse(formatMessage() + QStringLiteral("\r\nEl fichero no tiene ninguna línea que importar."));
    return true;
}

}  // namespace ImportFile
