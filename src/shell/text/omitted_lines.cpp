/*
 * Gathers left-out lines by the text of their reason and turns the groups into one message with
 * one icon. note() fills the groups while a file is read; tell() later reads them without changing
 * them. index_ holds each reason's position in reasons_, so both must grow together.
 */
#include "shell/text/omitted_lines.h"

#include <QStringList>

namespace ImportFile {

namespace {

// Numbers and reasons shown: enough to find the lines in the file, few enough for a message box.
constexpr int kListed = 20;

int gravity(Icon icon)
{
    switch (icon) {
    case Icon::Critical: return 3;
    case Icon::Warning: return 2;
    case Icon::Information:
    case Icon::Question: return 1;
    case Icon::None: break;
    }
    return 0;
}

}  // namespace

void OmittedLines::note(int lineNumber, const QString& reason, Icon icon)
{
    ++count_;
    auto found = index_.constFind(reason);
    // The position is the size before the append. The icon is the one given with the reason's
    // first line; later lines of that reason do not change it.
    if (found == index_.constEnd()) {
        found = index_.insert(reason, reasons_.size());
        reasons_.append(Reason{reason, icon, 0, {}});
    }
    Reason& r = reasons_[*found];
    ++r.lines;
    if (r.numbers.size() < kListed) r.numbers.append(lineNumber);
}

QString OmittedLines::message() const
{
    QStringList out;
    for (const Reason& r : reasons_) {
        if (out.size() == kListed) {
            out << QStringLiteral("…");
            break;
        }
        QStringList numbers;
        for (int n : r.numbers) numbers << QString::number(n);
        // The count goes on after the numbers stop: 25 lines give "25 líneas", twenty numbers and
        // "…".
        if (r.lines > r.numbers.size()) numbers << QStringLiteral("…");
        out << r.text + (r.lines == 1 ? QStringLiteral(": 1 línea (") : QStringLiteral(": %1 líneas (").arg(r.lines)) +
                   numbers.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return out.join(QStringLiteral("\r\n"));
}

Icon OmittedLines::icon() const
{
    Icon gravest = Icon::None;
    // Only a strictly graver icon replaces the current one, so between Information and Question
    // the first met stays.
    for (const Reason& r : reasons_)
        if (gravity(r.icon) > gravity(gravest)) gravest = r.icon;
    return gravest;
}

void OmittedLines::tell(Prompter& prompter) const
{
    if (count_ > 0) prompter.message(message(), icon());
}

QString OmittedLines::tooManyMessage() { return kInvalidFile + QStringLiteral("\r\nMás de 1.000 líneas incorrectas"); }

}  // namespace ImportFile
