/*
 * Serves numbered texts from a resource that is read on the first call and kept in memory from
 * then on. The three public functions all go through table(), so none needs a prior loading step.
 */
#include "shell/text/help_texts.h"

#include <QFile>
#include <QHash>

namespace HelpTexts {

namespace {
const QHash<int, QString>& table()
{
    // Runs once; a resource that fails to open leaves an empty table that is not read again.
    static const QHash<int, QString> texts = [] {
        QHash<int, QString> out;
        QFile file(QStringLiteral(":/surcano/shell/data/ayudas.txt"));
        if (!file.open(QIODevice::ReadOnly)) return out;
        const QString all = QString::fromUtf8(file.readAll());
        for (const QString& line : all.split(QLatin1Char('\n'))) {
            if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
            const qsizetype bar = line.indexOf(QLatin1Char('|'));
            // Skips lines with no bar or with nothing before it.
            if (bar <= 0) continue;
            bool ok = false;
            const int number = line.left(bar).toInt(&ok);
            // A repeated number keeps its last text; trimming also removes the carriage return of
            // a CRLF line.
            if (ok) out.insert(number, line.mid(bar + 1).trimmed());
        }
        return out;
    }();
    return texts;
}
}  // namespace

QString text(int number) { return table().value(number); }
bool contains(int number) { return table().contains(number); }
int count() { return static_cast<int>(table().size()); }

}  // namespace HelpTexts
