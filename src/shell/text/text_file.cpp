/*
 * Writes lines as Windows-1252 with CRLF and reads them back from blocks of bytes, returning an
 * Error for each failure instead of throwing. A written line is encoded whole before it reaches
 * the file, which buffers it, so the outcome of a run is known only once close() has flushed.
 * Reading keeps a block and a position in it; next() takes pieces from it, calls fill() when it is
 * used up, and decodes the line once complete. End of data and a read failure both stop
 * readLine(), so error() must be asked afterwards.
 */
#include "shell/text/text_file.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>

#include "shell/text/cp1252.h"
#include "shell/text/system_errors.h"

namespace TextFile {

namespace {

// systemError is errno as the failed open left it.
Error openError(const QString& path, bool mustExist, int systemError,
                SystemError::Access access = SystemError::Access::Write)
{
    // The folder is looked at first, since a file in a missing folder is missing too. With
    // mustExist false, a missing file in an existing folder counts as refused permission, because
    // the open was meant to create it.
    const QFileInfo info(path);
    const int number = !info.absoluteDir().exists()  ? ErrorNumber::PathNotFoundText
                       : !info.exists() && mustExist ? ErrorNumber::FileNotFoundText
                                                     : ErrorNumber::PermissionDenied;
    return SystemError::ofFile(number, path, systemError, {}, access);
}

}  // namespace

Error encode(const QString& text, const QString& where, QByteArray& out)
{
    qsizetype bad = -1;
    if (Cp1252::encode(text, out, &bad)) return {};
    const QChar c = text.at(bad);
    // A character beyond U+FFFF takes two QChars, so both halves are shown and joined into one
    // code. The code is padded to four digits: Ω, 0x3A9, reads U+03A9. The position is 1-based and
    // counts QChars.
    const QString shown = c.isSurrogate() && bad + 1 < text.size() ? text.mid(bad, 2) : QString(c);
    const char32_t code = c.isHighSurrogate() && bad + 1 < text.size() ? QChar::surrogateToUcs4(c, text.at(bad + 1))
                                                                       : static_cast<char32_t>(c.unicode());
    return Error::make(ErrorNumber::InvalidCall,
                       QStringLiteral("El carácter «%1» (U+%2) de %3, posición %4, no existe en el juego de caracteres "
                                      "Windows-1252 de los ficheros")
                           .arg(shown)
                           .arg(QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0')))
                           .arg(where)
                           .arg(bad + 1));
}

Error check(const QString& text, const QString& where)
{
    // The bytes are built only for a text already known to fail, to get encode()'s message.
    if (Cp1252::firstUnrepresentable(text) < 0) return {};
    QByteArray unused;
    return encode(text, where, unused);
}

// An error of this close is lost, so a caller who needs it calls close() first; a second close
// does nothing.
Writer::~Writer() { close(); }

Error Writer::open(const QString& path, Mode mode)
{
    close();
    lines_ = 0;
    file_.setFileName(path);
    // Qt creates a missing file when opening for append, so Append has to test for it beforehand.
    // No system call has failed here, hence the explicit ENOENT.
    if (mode == Mode::Append && !QFileInfo::exists(path)) return openError(path, true, ENOENT);
    const QIODevice::OpenMode how = mode == Mode::Replace ? (QIODevice::WriteOnly | QIODevice::Truncate)
                                                          : (QIODevice::WriteOnly | QIODevice::Append);
    // Cleared so that a number left by an earlier call is not taken for this failure's.
    errno = 0;
    if (!file_.open(how)) return openError(path, mode == Mode::Append, errno);
    return {};
}

Error Writer::writeLine(const QString& line, const QString& where)
{
    const int number = lines_ + 1;
    QByteArray bytes;
    if (!Cp1252::encode(line, bytes)) {
        const QString place =
            where.isEmpty()
                ? QStringLiteral("la línea %1 de %2").arg(number).arg(QFileInfo(file_.fileName()).fileName())
                : where;
        return encode(line, place, bytes);
    }
    bytes.append("\r\n", 2);
    errno = 0;
    if (file_.write(bytes) != bytes.size())
        return SystemError::ofFile(ErrorNumber::DeviceIo, file_.fileName(), errno, file_.errorString());
    if (copy_) copy_->append(bytes);
    // Counted only after the write succeeded, so a refused line leaves its number to the next one.
    lines_ = number;
    return {};
}

Error Writer::close()
{
    if (!file_.isOpen()) return {};
    errno = 0;
    const bool flushed = file_.flush();
    // Kept at once, because closing the file can overwrite errno before the error is built.
    const int sistema = errno;
    const QString name = file_.fileName();
    file_.close();
    if (!flushed || file_.error() != QFileDevice::NoError)
        return SystemError::ofFile(ErrorNumber::DeviceIo, name, flushed ? errno : sistema, file_.errorString());
    return {};
}

Error Reader::open(const QString& path)
{
    close();
    lines_ = 0;
    skipLf_ = false;
    error_ = {};
    file_.setFileName(path);
    if (!QFileInfo(path).isFile()) return openError(path, true, ENOENT, SystemError::Access::Read);
    errno = 0;
    if (!file_.open(QIODevice::ReadOnly)) return openError(path, true, errno, SystemError::Access::Read);
    return {};
}

void Reader::openBytes(const QByteArray& bytes)
{
    close();
    lines_ = 0;
    skipLf_ = false;
    error_ = {};
    block_ = bytes;  // no file behind it: the first block is the last
}

bool Reader::seek(qint64 offset)
{
    // The bytes held belong to the old offset, so they and a pending LF are dropped before the
    // file moves.
    block_.clear();
    pos_ = 0;
    skipLf_ = false;
    lines_ = 0;
    return file_.isOpen() && file_.seek(offset);
}

void Reader::close()
{
    file_.close();
    block_.clear();
    pos_ = 0;
}

bool Reader::fill()
{
    static constexpr qint64 kBlock = 64 * 1024;
    if (!file_.isOpen()) return false;
    errno = 0;
    block_ = file_.read(kBlock);
    const int sistema = errno;
    pos_ = 0;
    // An empty block without a file error is the plain end of the file; only a real failure sets
    // error_, which next() uses to tell the two apart.
    if (block_.isEmpty() && file_.error() != QFileDevice::NoError)
        error_ = SystemError::ofFile(ErrorNumber::DeviceIo, file_.fileName(), sistema, file_.errorString(),
                                     SystemError::Access::Read);
    return !block_.isEmpty();
}

Reader::Status Reader::next(QString& line, qsizetype maxLength)
{
    QByteArray bytes;
    bool started = false;
    for (;;) {
        if (pos_ >= block_.size() && !fill()) {
            // A failure in the middle of a line discards the piece gathered so far, so a cut line
            // is never handed on as a whole one.
            if (error_) return Status::Failed;
            if (!started) return Status::End;
            break;  // the last line, without a line end
        }
        // For blocks "a\r" and "\nb", the first call returns "a" and leaves skipLf_ set; the next
        // drops the LF, which would otherwise read as an empty line, and returns "b".
        if (skipLf_) {
            skipLf_ = false;
            if (block_.at(pos_) == '\n') {
                ++pos_;
                continue;
            }
        }
        if (!started && skipEmpty_) {
            // A run of line ends is a run of empty lines: counted on the bytes, nothing built for them.
            const char* b = block_.constData();
            const qsizetype n = block_.size();
            qsizetype p = pos_;
            while (p < n && (b[p] == '\n' || b[p] == '\r')) {
                ++lines_;
                if (b[p++] == '\r') {
                    if (p == n)
                        skipLf_ = true;
                    else if (b[p] == '\n')
                        ++p;
                }
            }
            pos_ = p;
            // The run reached the block's end and may go on in the next, so nothing has started
            // yet.
            if (pos_ == n) continue;
        }
        // The file stands at the end of the block, so its position less the block's size is where
        // the block begins: at 131072 with a block of 65536 and pos_ 10, the line starts at 65546.
        // Taken only for the first piece, as a line may span blocks.
        if (!started) lineStart_ = (file_.isOpen() ? file_.pos() - block_.size() : 0) + pos_;
        started = true;
        const char* from = block_.constData() + pos_;
        const qsizetype left = block_.size() - pos_;
        qsizetype end = 0;
        while (end < left && from[end] != '\n' && from[end] != '\r') ++end;
        bytes.append(from, end);
        if (maxLength >= 0 && bytes.size() > maxLength) {
            // Each byte is one character in Windows-1252.
            ++lines_;
            // Closing empties the block too, so a further call gives End; line keeps its former
            // value.
            close();
            return Status::TooLong;
        }
        // No line end in the rest of the block: the line goes on in the next one.
        if (end == left) {
            pos_ = block_.size();
            continue;
        }
        pos_ += end + 1;
        if (from[end] == '\r') {
            if (pos_ < block_.size())
                pos_ += block_.at(pos_) == '\n' ? 1 : 0;
            else
                skipLf_ = true;
        }
        break;
    }
    line = Cp1252::decode(bytes);
    ++lines_;
    return Status::Line;
}

Error readLines(const QString& path, QStringList& lines)
{
    Reader reader;
    if (Error e = reader.open(path)) return e;
    QStringList result;
    QString line;
    while (reader.readLine(line)) result.append(line);
    if (Error e = reader.error()) return e;
    // Assigned only after a complete read, so on an error the caller's list stays as it was.
    lines = result;
    return {};
}

Error writeLines(const QString& path, const QStringList& lines, Writer::Mode mode)
{
    // Checked before the file is touched, so a refused line leaves the file as it was.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (Error e = check(lines[i], QStringLiteral("la línea %1 de %2").arg(i + 1).arg(QFileInfo(path).fileName())))
            return e;
    }
    Writer writer;
    if (Error e = writer.open(path, mode)) return e;
    for (const QString& line : lines) {
        if (Error e = writer.writeLine(line)) return e;
    }
    // Buffered lines may fail only now, so this result decides whether the file was written.
    return writer.close();
}

}  // namespace TextFile
