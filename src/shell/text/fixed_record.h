#pragma once

#include <QHash>
#include <initializer_list>
#include <memory>
#include <utility>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "shell/text/error.h"

namespace TextFile {
class Writer;
}

// Fixed-width records of the exchange files: one description of a record's fields, one reader and one writer.
// Columns count characters from 1. Values are QVariant: null, text, number or date.
namespace FixedRecord {

enum class Kind {
    Text,     // trimmed when read
    Integer,  // digits, blanks around them allowed when read; an empty field reads 0
    Decimal,  // an integer holding the value times 10^scale
    Date,     // "ddmmyy" (width 6) or "ddmmyyyy" (width 8); zeros or blanks read null
    Flag,     // "S" or "N"; blank reads null
    // Read from files made elsewhere, written as Date: "ddmmyy" that is no valid date (zeros, blanks, letters)
    // reads null and never refuses; two-digit years fall in 1930-2029.
    LooseDate,
    // A LooseDate whose two-digit year takes the century that keeps it in or before the campaign year.
    BirthDate,
    // The digits the field begins with (after blanks), 0 when none; never refuses. Written as Integer.
    LeadingDigits,
};

enum class Align { Left, Right };

struct Field {
    QString name;
    int start = 1;  // 1-based column
    int width = 0;
    Kind kind = Kind::Text;
    Align align = Align::Left;
    QChar fill = QLatin1Char(' ');  // a null fill pads nothing (whole fields: the value's own length)
    int scale = 0;                  // implied decimals of a Decimal
    bool cut = false;               // a longer value keeps its leftmost characters instead of failing
    bool whole = false;      // written as it comes: a longer value lengthens the line and moves the fields after it
    bool otherIsNo = false;  // a Flag read as "S" (markIs) or not, as files from elsewhere hold it
    QVariant constant;       // written when no value is given

    int end() const { return start + width - 1; }
};

// The usual fields: text blank-filled on the right, numbers zero-filled on the left.
Field text(const QString& name, int start, int width);
Field integer(const QString& name, int start, int width);
Field decimal(const QString& name, int start, int width, int scale);
Field date(const QString& name, int start, int width = 6);
Field flag(const QString& name, int start);
Field looseDate(const QString& name, int start);
Field birthDate(const QString& name, int start);
Field leadingDigits(const QString& name, int start, int width);
// A flag read true for "S" and false for any other character, in either case (markIs).
Field flagS(const QString& name, int start);
// Whether the characters of a one-letter mark of a file made elsewhere are that letter, read as the control code
// reads the line: upper-cased, so that "s" is "S". Every import reads its flags and marks so.
bool markIs(QStringView characters, char letter);
// A text that is always the same ("DG0", "000000").
Field constant(const QString& name, int start, const QString& value);
// The field cut to its width instead of failing on a longer value.
Field cut(Field f);
// The field written whole instead of failing on a longer value (the line grows; a reader then refuses its length).
Field whole(Field f);
// The least number a Decimal or Integer field cannot hold, the writer rounding half up to its scale: 10^(width -
// scale) (four digits of hundredths hold up to 99.99: 100).
double numberLimit(const Field& f);
// Whether the writer writes the number whole in a Decimal or Integer field: not below 0, a whole number where the
// field has no decimals, and below numberLimit once rounded to its scale.
bool holdsNumber(const Field& f, double value);

struct Layout {
    QString name;
    int length = 0;  // the line's length without its end; 0 when the lines end where their last field does
    QList<Field> fields;
    bool upperCase = false;  // written upper-cased, Windows-1252 only

    const Field* field(const QString& name) const;
    // The last column of any field.
    int lastColumn() const;

    // Where the values of a line read through the layout lie: one per name, in the fields' order (a name given to
    // two fields keeps the first one's place and the last one's value), so that a line is read without searching
    // its names.
    struct Index {
        QList<QString> names;        // each field's name as the index was made for it
        QList<int> position;         // of each field's value
        QStringList distinct;        // the names of the values, in their order
        QHash<QString, int> byName;  // position of each name
    };
    // Made at the first read and again whenever the fields' names are no longer those it was made for.
    std::shared_ptr<const Index> index() const;
};

// The values of one record by field name. Values read through a layout are found through the layout's index; others
// are a short list searched in order, cheaper than hashing the few names they hold.
class Values {
public:
    Values() = default;
    Values(std::initializer_list<std::pair<QString, QVariant>> items);

    // Null for a name without a value.
    QVariant value(const QString& name) const;
    QVariant operator[](const QString& name) const { return value(name); }
    // Sets the name's value, replacing any it had.
    void insert(const QString& name, const QVariant& value);
    // Adds the value of a name that has none yet, without looking.
    void append(const QString& name, const QVariant& value)
    {
        index_.reset();
        items_.append({name, value});
    }
    void clear()
    {
        items_.clear();
        index_.reset();
    }
    void reserve(qsizetype n) { items_.reserve(n); }
    qsizetype size() const { return items_.size(); }

    // Readies the values of a line read through the layout: one null value per name of its index, set by position.
    void prepare(std::shared_ptr<const Layout::Index> index);
    void setAt(qsizetype position, const QVariant& value) { items_[position].second = value; }

private:
    QList<std::pair<QString, QVariant>> items_;
    std::shared_ptr<const Layout::Index> index_;  // of the layout they were read through, while no name is added
    // Where the next look-up starts: values given in the layout's order are found at once as the line is written.
    mutable qsizetype next_ = 0;
};

// Why a line could not be read: where, which field and what was wrong.
struct Fault {
    enum class What { None, ShortLine, LongLine, BadNumber, BadDate, BadFlag };
    What what = What::None;
    int line = 0;
    QString field;
    int firstColumn = 0;  // of the field
    int lastColumn = 0;
    int lineLength = 0;
    int needed = 0;  // the line length the reader needed

    explicit operator bool() const { return what != What::None; }
    // What was wrong, without where: "las columnas 5 a 9 no tienen un número".
    QString reason() const;
    // "Línea 3, campo Importe: " and the reason; a line too long names no field.
    QString message() const;
};

enum class Ends {
    Exact,         // a line of a layout with a length has exactly that length; otherwise it holds every field
    MayBeCut,      // files whose trailing blanks may have been stripped: the columns missing at the end read as
                   // blanks; a number or date that the line ends inside of, with characters other than blanks, is short
    TextMayBeCut,  // only the text after the last field of another kind may be missing (read as blanks): a line that
                   // ends before that field's end is short, one longer than the layout's length is long
};

// Reads the fields of the line into values (every field of the layout, by name). lineNumber is 1-based.
Fault read(const Layout& layout, const QString& line, int lineNumber, Values& values, Ends ends = Ends::Exact);
// The same check without the values.
Fault check(const Layout& layout, const QString& line, int lineNumber, Ends ends = Ends::Exact);

// The line of the values (a missing value is null: blanks, zeros, "000000" or "N" by kind). Fails, naming the
// line and the field, on a value that does not fit, a number that is not one, or a character without a
// Windows-1252 byte. Fields are placed in column order; each whole field shifts the rest of the line by the
// difference between its text and its width.
Error write(const Layout& layout, const Values& values, int lineNumber, QString& line);
// The same line written to the file.
Error write(TextFile::Writer& writer, const Layout& layout, const Values& values);
// The same from one value per field of the layout, in the fields' order (null: none), for a writer that knows where
// each value goes and so need not look it up by name.
Error writeFields(TextFile::Writer& writer, const Layout& layout, const QList<QVariant>& byField);

// The date of "ddmmyy" as a LooseDate or a BirthDate field reads it; an invalid date when it is none.
QDate looseDate(QStringView text, bool birth = false);

}  // namespace FixedRecord
