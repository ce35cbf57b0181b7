#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "shell/text/error.h"

// The report of one unexpected error, handed from the failing procedure's handler to the error window. It is a
// value passed along, never a global: there is no "last error" to go stale between reports.
struct tRegistroError {
    QString sModulo;         // window or module that handled the error
    QString sProcedimiento;  // procedure that handled it
    QString sDescripcion;    // the handler's own text; empty: the error's own text is shown
    int numero = 0;          // number of the error being reported
    QString textoError;      // text of the error being reported

    // A report of an error value: its place and its text.
    static tRegistroError desde(const Error& error);
};

// What the error path shows and logs for a report.
namespace ErrorReport {

// Driver number of a primary-key change that would leave duplicate rows.
inline constexpr int PrimaryKeyChange = -2147217887;

inline constexpr int kLogLines = 7;

struct Shown {
    QString module;
    QString procedure;
    int number = 0;
    QString text;               // brackets stripped
    bool plainMessage = false;  // a duplicate key or a key change: a message box, not the window
};

// The window's values: the plain-message numbers get their own texts, an empty description takes the error's own
// text, and everything up to the last "]" is dropped.
Shown prepare(const tRegistroError& report);

// The text after its last "]": drops the driver's and data source's bracketed names.
QString stripBrackets(const QString& text);

// The seven lines of a log entry; a line break inside a value becomes a blank so that an entry stays seven lines.
QStringList logLines(const Shown& shown, const QString& userName, const QDateTime& when);

inline constexpr const char* kLogFileName = "Errores.log";

// Appends the entry to Errores.log in the configured folder (General\PathErrores) or, when none is configured or it
// cannot be written, in the user's data folder. The path written, or empty when neither could be.
QString appendToLog(const QStringList& lines);

// prepare() and the log entry together, as the window does when it loads.
Shown record(const tRegistroError& report, const QString& userName,
             const QDateTime& when = QDateTime::currentDateTime());

}  // namespace ErrorReport
