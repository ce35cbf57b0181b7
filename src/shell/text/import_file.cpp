/*
 * Reads an import file whole or not at all. readRecords opens it, passes each line that is not
 * blank to the caller's check and hands the records over only at the end of the file; the first
 * fault stops it with a message. fault and values read a line by the same layout, one for the
 * reason of a refusal and the other for the data. BlankLines carries the state about blank lines
 * from one line to the next.
 */
#include "shell/text/import_file.h"

#include <QDir>
#include <QFileInfo>

#include "shell/text/cp1252.h"
#include "shell/text/interaction.h"
#include "shell/text/text_file.h"

namespace ImportFile {

namespace {

// Opens the file for reading; when it cannot, tells the user as the imports do and answers false.
bool open(TextFile::Reader& reader, const QString& path, Prompter& prompter)
{
    // A true result from Reader::open means failure, hence the negation.
    if (!reader.open(path)) return true;
    // A drive letter whose drive is gone; elsewhere the file itself is missing.
    const QString root = QFileInfo(path).absoluteFilePath().section(QLatin1Char('/'), 0, 0);
    // For "C:/datos/a.txt" root is "C:". The slash is added because "C:" alone means the current
    // folder of that drive. A path that starts with "/" gives an empty root and falls to the
    // message about the file.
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
    // The caller's object is filled directly when given; otherwise the values go to a local that
    // is dropped. MayBeCut is also what values() passes, so both read a line alike.
    const FixedRecord::Fault f =
        FixedRecord::read(layout, line, 0, values ? *values : read, FixedRecord::Ends::MayBeCut);
    if (f.what == FixedRecord::Fault::What::ShortLine)
        return QStringLiteral("la línea está incompleta (tiene %1 caracteres y se leen hasta la columna %2)")
            .arg(f.lineLength)
            .arg(f.needed);
    return f.reason();
}

FixedRecord::Values values(const QString& line, const FixedRecord::Layout& layout)
{
    // The fault is discarded and the caller gets no sign of it, so check the line with fault
    // first.
    FixedRecord::Values v;
    (void)FixedRecord::read(layout, line, 0, v, FixedRecord::Ends::MayBeCut);
    return v;
}

QString lineMessage(int lineNumber, const QString& reason)
{
    // reason goes in last, so a percent mark inside it is not taken for a placeholder.
    return formatMessage() + QStringLiteral("\r\nLínea %1: %2.").arg(lineNumber).arg(reason);
}

bool BlankLines::note(const QString& line, int number)
{
    if (!line.trimmed().isEmpty()) return false;
    // Only the first blank line is remembered; 0 stands for none seen.
    if (first_ == 0) first_ = number;
    return true;
}

int BlankLines::refusing()
{
    const int blank = allowed_ == Blanks::AtEnd ? first_ : 0;
    first_ = 0;
    return blank;
}

std::optional<QStringList> readRecords(const QString& path, Blanks blanks,
                                       const std::function<QString(const QString&)>& fault, Prompter& prompter,
                                       Error& error)
{
    // Cleared first so that the caller can tell the two kinds of empty result apart: a refusal has
    // already been shown to the user and leaves error clear, while a failed read sets error and
    // shows nothing.
    error = {};
    auto refuse = [&](const QString& message) -> std::optional<QStringList> {
        prompter.message(message, Icon::Critical);
        return std::nullopt;
    };
    TextFile::Reader reader;
    if (!open(reader, path, prompter)) return std::nullopt;
    BlankLines blank(blanks);
    QStringList records;
    QString line;
    for (;;) {
        switch (reader.next(line, kMaxLineLength)) {
        case TextFile::Reader::Status::Line: {
            const int number = reader.lineNumber();
            // Blank lines never reach the check or the records. Those at the end of the file are
            // simply dropped, as refusing is not called there.
            if (blank.note(line, number)) continue;
            if (const int empty = blank.refusing()) return refuse(lineMessage(empty, BlankLines::reason()));
            // Upper-cased before the check, so the text that is checked is the text that is
            // returned.
            QString record = Cp1252::toUpper(line);
            const QString reason = fault(record);
            if (!reason.isEmpty()) return refuse(lineMessage(number, reason));
            records.append(std::move(record));
            continue;
        }
        case TextFile::Reader::Status::End:
            // A file holding only blank lines ends here as well.
            if (records.isEmpty())
                return refuse(formatMessage() + QStringLiteral("\r\nEl fichero no tiene ninguna línea que importar."));
            return records;
        case TextFile::Reader::Status::TooLong:
            return refuse(lineMessage(reader.lineNumber(),
                                      QStringLiteral("la línea tiene más de %1 caracteres").arg(kMaxLineLength)));
        case TextFile::Reader::Status::Failed: error = reader.error(); return std::nullopt;
        }
    }
}

QString MensajeImportacionDetenida(int importadas, int elegidas)
{
    const QString inicio = QStringLiteral("La importación se ha detenido");
    if (importadas == 0) return inicio + QStringLiteral(" sin importar nada.");
    // With 3 and 5 the message ends ": se han importado 3 de las 5 elegidas y las demás no."; when
    // elegidas is 0 the total is left out.
    const QString de = elegidas > 0 ? QStringLiteral(" de las ") + QString::number(elegidas) +
                                          QStringLiteral(" elegidas y las demás no.")
                                    : QStringLiteral(", y las demás no.");
    return inicio +
           (importadas == 1 ? QStringLiteral(": se ha importado 1")
                            : QStringLiteral(": se han importado ") + QString::number(importadas)) +
           de;
}

}  // namespace ImportFile
