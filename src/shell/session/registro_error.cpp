/*
 * Turns an error report into the values shown to the user and appends them to a log file. record()
 * runs the chain: prepare() chooses the text, logLines() lays out the entry, and appendToLog()
 * encodes it in the code page and tries two folders in turn. The shown values come back even when
 * neither folder could be written.
 */
#include "shell/session/registro_error.h"

#include <QDir>
#include <QFile>

#include "shell/text/cp1252.h"
#include "shell/text/paths.h"
#include "shell/text/settings.h"
#include "shell/text/spanish_text.h"

tRegistroError tRegistroError::desde(const Error& error)
{
    // sDescripcion stays empty, so prepare() falls back on the error's own text.
    tRegistroError r;
    r.sModulo = error.module;
    r.sProcedimiento = error.procedure;
    r.numero = error.number;
    r.textoError = error.description;
    return r;
}

namespace ErrorReport {

namespace {

// A log entry must never be lost to a character the code page lacks: such a character is logged as "?".
QByteArray logBytes(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A surrogate pair is one character: it becomes a single "?" and its second half is
        // skipped. A lone surrogate goes on to the tests below.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out.append('?');
            ++i;
        } else if (Cp1252::isRepresentable(c)) {
            out.append(static_cast<char>(Cp1252::byteOf(c)));
        } else {
            out.append('?');
        }
    }
    return out;
}

QString oneLine(QString text)
{
    // The pair goes first; otherwise one Windows line break would become two blanks.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

bool appendTo(const QString& folder, const QByteArray& bytes, QString& path)
{
    if (folder.isEmpty() || !QDir(folder).exists()) return false;
    // Set before the file is opened, so the path means something to the caller only when the
    // result is true.
    path = QDir(folder).filePath(QLatin1String(kLogFileName));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    // One write for the whole entry, so that workstations sharing the folder do not interleave their lines.
    const bool written = file.write(bytes) == bytes.size();
    // QFile buffers its writes, so a full disk may show only at the flush; both results must be
    // good.
    return file.flush() && written;
}

}  // namespace

QString stripBrackets(const QString& text)
{
    const qsizetype last = text.lastIndexOf(QLatin1Char(']'));
    // "[Driver][Source]Table locked" gives "Table locked"; a text that ends in "]" gives an empty
    // one.
    return last < 0 ? text : text.mid(last + 1);
}

Shown prepare(const tRegistroError& report)
{
    Shown s;
    s.module = report.sModulo;
    s.procedure = report.sProcedimiento;
    s.number = report.numero;
    QString text = report.sDescripcion;
    // For these two numbers the fixed text replaces even the handler's own description, and since
    // it is not empty the fallback below leaves it alone.
    if (s.number == ErrorNumber::DuplicateKey) {
        text = QStringLiteral("Ese registro ya existe");
        s.plainMessage = true;
    } else if (s.number == PrimaryKeyChange) {
        text = QStringLiteral("No se puede cambiar la clave primaria de una tabla porque existirían filas duplicadas");
        s.plainMessage = true;
    }
    if (text.isEmpty()) text = report.textoError;
    s.text = stripBrackets(text);
    return s;
}

QStringList logLines(const Shown& shown, const QString& userName, const QDateTime& when)
{
    // kLogLines states the length of this list, so the two must change together. The date and the
    // number need no oneLine(), having no line breaks.
    return {
        QStringLiteral("Fecha: ") + SpanishText::dateTime(when),
        QStringLiteral("Número: ") + QString::number(shown.number),
        oneLine(shown.text),
        QStringLiteral("Formulario o módulo: ") + oneLine(shown.module),
        QStringLiteral("Procedimiento o función: ") + oneLine(shown.procedure),
        QStringLiteral("Usuario: ") + oneLine(userName),
        QString(68, QLatin1Char('-')),
    };
}

QString appendToLog(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += logBytes(line);
        bytes.append("\r\n", 2);
    }
    QString path;
    if (appendTo(Settings::pathErrores(), bytes, path)) return path;
    if (appendTo(Paths::userDataDir(), bytes, path)) return path;
    return {};
}

Shown record(const tRegistroError& report, const QString& userName, const QDateTime& when)
{
    Shown s = prepare(report);
    appendToLog(logLines(s, userName, when));
    return s;
}

}  // namespace ErrorReport
