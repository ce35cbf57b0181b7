#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include "shell/text/error.h"

// Text files as the program exchanges them: Windows-1252, CRLF after every line. The conversion happens here, at
// the file boundary; a character that Windows-1252 lacks is an error naming where it is, never a silent "?".
namespace TextFile {

// The bytes of a text; where ("campo FSOLNOMBRE", "línea 12") is named in the error of a character without a byte.
Error encode(const QString& text, const QString& where, QByteArray& out);
// The same check without the bytes, for a value before it goes into a line.
Error check(const QString& text, const QString& where);

class Writer {
public:
    enum class Mode {
        Replace,  // create, or empty an existing file
        Append,   // the file must exist
        AppendOrCreate,
    };

    Writer() = default;
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    Error open(const QString& path, Mode mode);
    // Writes the line and CRLF. A failed line writes nothing; where defaults to the line's number in this run.
    Error writeLine(const QString& line, const QString& where = {});
    // Flushes and closes; the error of a failed flush.
    Error close();
    bool isOpen() const { return file_.isOpen(); }
    int linesWritten() const { return lines_; }
    // From now on every line written is also appended to copy, in the file's bytes (nullptr stops it).
    void keepCopy(QByteArray* copy) { copy_ = copy; }

private:
    QFile file_;
    int lines_ = 0;
    QByteArray* copy_ = nullptr;
};

// Reads a file line by line. A line ends at CR LF, LF or a lone CR, as files written on any system do.
class Reader {
public:
    enum class Status {
        Line,     // a line was read
        End,      // no more lines
        TooLong,  // the line has more characters than the limit: it was not read on, nor will the file be
        Failed,   // the file could not be read: error()
    };

    Error open(const QString& path);
    // Reads the bytes given, as a file holding them would be read.
    void openBytes(const QByteArray& bytes);
    // From now on next() passes over empty lines as it meets them, before any other work on them; they still count
    // in lineNumber().
    void skipEmptyLines() { skipEmpty_ = true; }
    // Goes on reading from a byte offset of the open file, lines counted from there; false when it cannot.
    bool seek(qint64 offset);
    // The next line without its line end. With a limit (>= 0) a longer line is given up after at most one block of
    // the file past the limit, so a file without line ends is never read whole into memory.
    Status next(QString& line, qsizetype maxLength = -1);
    // The next line; false at the end of the file (or when it cannot be read).
    bool readLine(QString& line) { return next(line) == Status::Line; }
    // 1-based number of the line last read (or given up as too long).
    int lineNumber() const { return lines_; }
    // Byte offset in the file at which the line last read begins, for a later seek to it.
    qint64 lineOffset() const { return lineStart_; }
    Error error() const { return error_; }
    void close();

private:
    bool fill();

    QFile file_;
    QByteArray block_;
    qsizetype pos_ = 0;
    bool skipLf_ = false;  // the last line ended with the CR that closed a block: an LF after it belongs to it
    bool skipEmpty_ = false;
    int lines_ = 0;
    qint64 lineStart_ = 0;
    Error error_;
};

// The whole file as lines; a line end after the last line adds no empty line.
Error readLines(const QString& path, QStringList& lines);
// Every line followed by CRLF; nothing is written when a line holds a character without a byte.
Error writeLines(const QString& path, const QStringList& lines, Writer::Mode mode = Writer::Mode::Replace);

}  // namespace TextFile
