#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include "shell/text/interaction.h"

// The lines an import leaves out while it reads a file. Rather than a message per line (a damaged file would ask
// thousands of times), they are gathered and told once when the file has been read: each reason followed by how
// many lines it left out and their first numbers. A file that leaves out more lines than any file of the agency
// could is not one of its files: the import stops reading it and refuses it whole.
namespace ImportFile {

inline constexpr int kMaxOmittedLines = 1000;

// "El fichero seleccionado no es válido."
inline const QString kInvalidFile = QStringLiteral("El fichero seleccionado no es válido.");

class OmittedLines {
public:
    // Notes the line (its number in the file) and why it was left out: the text the user reads, without the line's
    // number, so that lines of one reason are told together.
    void note(int lineNumber, const QString& reason, Icon icon);
    int count() const { return count_; }
    // More than kMaxOmittedLines lines left out: the file is to be refused.
    bool tooMany() const { return count_ > kMaxOmittedLines; }
    // One line per reason in the order met: "Longitud de línea incorrecta: 3 líneas (3, 7, 9)", the numbers cut
    // after twenty and the reasons after twenty; empty when no line was left out.
    QString message() const;
    // The gravest icon of the reasons.
    Icon icon() const;
    // Tells the user the message, once, when any line was left out.
    void tell(Prompter& prompter) const;
    // The refusal of a file with too many lines left out.
    static QString tooManyMessage();

private:
    struct Reason {
        QString text;
        Icon icon = Icon::None;
        int lines = 0;
        QList<int> numbers;  // the first ones only
    };
    QList<Reason> reasons_;
    QHash<QString, qsizetype> index_;
    int count_ = 0;
};

}  // namespace ImportFile
