#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include "shell/error.h"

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

private:
    QFile file_;
    int lines_ = 0;
};

class Reader {
public:
    Error open(const QString& path);
    // The next line without its line end (CRLF or a bare LF); false at the end of the file.
    bool readLine(QString& line);
    // 1-based number of the line last read.
    int lineNumber() const { return lines_; }
    void close() { file_.close(); }

private:
    QFile file_;
    int lines_ = 0;
};

// The whole file as lines; a line end after the last line adds no empty line.
Error readLines(const QString& path, QStringList& lines);
// Every line followed by CRLF; nothing is written when a line holds a character without a byte.
Error writeLines(const QString& path, const QStringList& lines, Writer::Mode mode = Writer::Mode::Replace);

}  // namespace TextFile
