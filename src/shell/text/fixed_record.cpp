/*
 * Turns lines of text with fields at fixed columns, counted from 1, into named values and back, as
 * a Layout describes them. Reading and checking share scanRecord, which tests the line's length
 * and then passes each field's characters to parseField, stopping at the first fault. Writing goes
 * through writeLine, which has formatField make each field's characters and sets them into a blank
 * line in column order. The small builder functions fix a field's kind, alignment and fill. An
 * index kept for each layout gives every distinct name one slot in Values, so values are stored by
 * position while reading and found by hash afterwards.
 */
#include "shell/text/fixed_record.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "shell/text/cp1252.h"
#include "shell/text/fixed_width.h"
#include "shell/text/funciones_fechas.h"
#include "shell/text/funciones_flags.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/funciones_relleno.h"
#include "shell/text/funciones_valores.h"
#include "shell/text/product.h"
#include "shell/text/spanish_text.h"
#include "shell/text/system_errors.h"
#include "shell/text/text_file.h"

namespace FixedRecord {

namespace {

Field makeField(const QString& name, int start, int width, Kind kind, Align align, QChar fill)
{
    Field f;
    f.name = name;
    f.start = start;
    f.width = width;
    f.kind = kind;
    f.align = align;
    f.fill = fill;
    return f;
}

// Only 0 to 9 count, not the digits of other scripts, nor signs or separators. An empty text
// passes, so callers decide themselves what empty means.
bool recordDigits(QStringView text)
{
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// The value read from the field's characters, or a fault's kind.
Fault::What parseField(const Field& f, QStringView raw, QVariant& out)
{
    // Blanks around the value are dropped for every kind, so a number padded with blanks reads
    // like one padded with zeros, and a blank number is 0.
    const QStringView t = raw.trimmed();
    switch (f.kind) {
    case Kind::Text: out = t.toString(); return Fault::What::None;
    case Kind::Integer:
    case Kind::Decimal: {
        if (!recordDigits(t)) return Fault::What::BadNumber;
        // A decimal is stored without its point: with scale 2, "0001250" is 1250 / 100 = 12.5.
        const qint64 n = t.isEmpty() ? 0 : t.toLongLong();
        if (f.kind == Kind::Integer)
            out = n;
        else
            out = double(n) / Funciones::PotenciaDiez(f.scale);
        return Fault::What::None;
    }
    case Kind::Date: {
        // Blanks and zeros both stand for no date and give a null value, not a fault.
        if (t.isEmpty() || (recordDigits(t) && t.toLongLong() == 0)) {
            out = QVariant();
            return Fault::What::None;
        }
        QDate d;
        // The trimmed text must still fill the field, so "10113 " in six columns is a bad date and
        // not the 1st of some month.
        if (t.size() == f.width && recordDigits(t)) {
            d = f.width == 8 ? QDate::fromString(t.toString(), QStringLiteral("ddMMyyyy"))
                             : Funciones::FechaDesdeTexto(t.toString());
        }
        if (!d.isValid()) return Fault::What::BadDate;
        out = d;
        return Fault::What::None;
    }
    case Kind::LooseDate:
    case Kind::BirthDate: {
        // These two kinds do not fault: what cannot be read as a date becomes null.
        const QDate d = looseDate(t, f.kind == Kind::BirthDate);
        out = d.isValid() ? QVariant(d) : QVariant();
        return Fault::What::None;
    }
    case Kind::LeadingDigits: {
        // Takes the digits up to the first other character: "12A4" gives 12 and "A12" gives 0.
        // Eighteen digits is a length that surely fits in 64 bits.
        qsizetype n = 0;
        while (n < t.size() && n < 18 && t[n] >= QLatin1Char('0') && t[n] <= QLatin1Char('9')) ++n;
        out = n == 0 ? qint64(0) : t.left(n).toLongLong();
        return Fault::What::None;
    }
    case Kind::Flag:
        // With otherIsNo an "S" or "s" is yes and anything else, blank included, is no. Without it
        // the field is strict: blank is null, and a lower-case letter is a fault.
        if (f.otherIsNo)
            out = markIs(t, 'S');
        else if (t.isEmpty())
            out = QVariant();
        else if (t == u"S" || t == u"N")
            out = t == u"S";
        else
            return Fault::What::BadFlag;
        return Fault::What::None;
    }
    return Fault::What::None;
}

// The line length the reader needs: the layout's, or up to the last field other than text.
int recordNeeded(const Layout& layout, Ends ends)
{
    // For text at 1-10, a number at 11-15 and text at 16-40, an exact line needs 40 characters,
    // while the other modes need 15, because text missing at the end reads as blank.
    if (ends == Ends::Exact) return layout.length > 0 ? layout.length : layout.lastColumn();
    int needed = 0;
    for (const Field& f : layout.fields)
        if (f.kind != Kind::Text) needed = std::max(needed, f.end());
    return needed;
}

// The length is judged before any field is read, and fields are read in layout order, so the fault
// returned is the first in that order. With values null the line is only checked. After a fault in
// a field, values holds what was read before it and nulls for the rest.
Fault scanRecord(const Layout& layout, const QString& line, int lineNumber, Values* values, Ends ends)
{
    Fault fault;
    fault.line = lineNumber;
    fault.lineLength = int(line.size());
    fault.needed = recordNeeded(layout, ends);
    auto at = [&](Fault::What what, const Field* f) {
        fault.what = what;
        if (f) {
            fault.field = f->name;
            fault.firstColumn = f->start;
            fault.lastColumn = f->end();
        }
        return fault;
    };
    if (line.size() < fault.needed) {
        // Name the first field the line does not hold whole. Where trailing blanks may have been stripped, a field
        // missing at the end reads as blanks; only a number or date that the line ends inside of is cut short.
        const Field* missing = nullptr;
        // When the line may have been cut, take a number at 11-15: a line of 12 characters with
        // digits in 11 and 12 is refused, for the number is broken off, but a line of 10 passes
        // and the number reads as 0.
        for (const Field& f : layout.fields)
            if (f.end() > line.size() &&
                (ends != Ends::MayBeCut ||
                 (f.kind != Kind::Text && !QStringView(line).mid(f.start - 1).trimmed().isEmpty()))) {
                missing = &f;
                break;
            }
        // No field is named when all of them fit and the line is short only of the layout's
        // declared length.
        if (ends != Ends::MayBeCut || missing) return at(Fault::What::ShortLine, missing);
    }
    if (ends != Ends::MayBeCut && layout.length > 0 && line.size() > layout.length)
        return at(Fault::What::LongLine, nullptr);
    const std::shared_ptr<const Layout::Index> index = values ? layout.index() : nullptr;
    // Gives every name a null value first, so no value of an earlier line can survive into this
    // one.
    if (values) values->prepare(index);
    for (qsizetype i = 0; i < layout.fields.size(); ++i) {
        const Field& f = layout.fields[i];
        QVariant v;
        const Fault::What what = parseField(f, QStringView(line).mid(f.start - 1, f.width), v);
        if (what != Fault::What::None) return at(what, &f);
        // Two fields of the same name have the same position and so share one slot.
        if (values) values->setAt(index->position[i], v);
    }
    return fault;
}

Error fieldError(int lineNumber, const Field& f, const QString& why)
{
    // Name and reason are put in by a single arg() call, so a percent sign inside a quoted value
    // is not replaced in its turn.
    return Error::make(ErrorNumber::InvalidCall,
                       QStringLiteral("Línea %1, campo %2: %3").arg(lineNumber).arg(f.name, why));
}

// The field's characters for the value, or an error naming the line and the field.
Error formatField(const Field& f, const QVariant& given, int lineNumber, QString& out)
{
    // The constant stands in only for a null: a value given for a constant field is written
    // instead of the constant.
    const QVariant v = given.isNull() ? f.constant : given;
    // The value as text, worked out only where a kind or a message needs it: a line has many fields.
    const auto shown = [&v] { return Funciones::NuloACadena(v); };
    switch (f.kind) {
    case Kind::Text: out = shown(); break;
    case Kind::Integer:
    case Kind::LeadingDigits: {
        const QString t = shown().trimmed();
        // Neither a sign nor a decimal point is accepted: "-5" and "3.0" are errors. An empty text
        // passes and comes out as fill alone, "0000" in four columns.
        if (!recordDigits(t))
            return fieldError(lineNumber, f, QStringLiteral("«%1» no es un número entero sin signo").arg(t));
        out = t;
        break;
    }
    case Kind::Decimal: {
        // A null is written as 0, but a value that is not a number, or is below zero, is an error.
        const std::optional<double> d = v.isNull() ? std::optional<double>(0.0) : SpanishText::toNumber(v);
        if (!d || *d < 0)
            return fieldError(lineNumber, f, QStringLiteral("«%1» no es un número sin signo").arg(shown()));
        // Rounded to its decimals first, then scaled and rounded again to drop the binary
        // remainder: 0.29 * 100 is 28.999999999999996 as a double and must come out as 29.
        out = QString::number(qRound64(Funciones::Redondea(*d, f.scale) * Funciones::PotenciaDiez(f.scale)));
        break;
    }
    case Kind::Date:
    case Kind::LooseDate:
    case Kind::BirthDate: {
        if (v.isNull() || shown().trimmed().isEmpty()) {
            // The same zeros that parseField reads back as no date.
            out = QString(f.width, QLatin1Char('0'));
            break;
        }
        const QDate d = SpanishText::toDate(v);
        if (!d.isValid()) return fieldError(lineNumber, f, QStringLiteral("«%1» no es una fecha").arg(shown()));
        out = f.width == 8 ? d.toString(QStringLiteral("ddMMyyyy")) : SpanishText::ddmmyy(d);
        break;
    }
    case Kind::Flag: {
        Error bad;
        // The error of ValorSN serves only as a sign; the message is made here so that it names
        // the line and the field.
        out = Funciones::ValorSN(v, &bad);
        if (bad) return fieldError(lineNumber, f, QStringLiteral("«%1» no es un valor sí o no").arg(shown()));
        break;
    }
    }
    // A field with a null fill is not padded, so a short value stays short; in a whole field that
    // shortens the line.
    if (!f.fill.isNull())
        out = f.align == Align::Left ? Funciones::RellenarDerecha(out, f.width, f.fill)
                                     : Funciones::RellenarIzquierda(out, f.width, f.fill);
    // A value too long for its field has three outcomes: a whole field keeps it entire, a cut
    // field loses what does not fit, and any other field gives an error. When both marks are set,
    // whole wins.
    if (out.size() > f.width && !f.whole) {
        if (!f.cut)
            return fieldError(lineNumber, f, QStringLiteral("«%1» no cabe en %2 caracteres").arg(shown()).arg(f.width));
        out = FixedWidth::cut(out, f.width);
    }
    // The usual case ends here; TextFile::check is called just for a character Windows-1252 lacks,
    // to make the error that names the place.
    if (Cp1252::firstUnrepresentable(out) < 0) return {};
    return TextFile::check(out, QStringLiteral("la línea %1, campo %2").arg(lineNumber).arg(f.name));
}

}  // namespace

Field text(const QString& name, int start, int width)
{
    return makeField(name, start, width, Kind::Text, Align::Left, QLatin1Char(' '));
}

Field integer(const QString& name, int start, int width)
{
    return makeField(name, start, width, Kind::Integer, Align::Right, QLatin1Char('0'));
}

Field decimal(const QString& name, int start, int width, int scale)
{
    Field f = makeField(name, start, width, Kind::Decimal, Align::Right, QLatin1Char('0'));
    f.scale = scale;
    return f;
}

Field date(const QString& name, int start, int width)
{
    return makeField(name, start, width, Kind::Date, Align::Left, QLatin1Char(' '));
}

Field flag(const QString& name, int start)
{
    return makeField(name, start, 1, Kind::Flag, Align::Left, QLatin1Char(' '));
}

// The width is fixed at 6 because the reading of loose dates takes exactly six digits.
Field looseDate(const QString& name, int start)
{
    return makeField(name, start, 6, Kind::LooseDate, Align::Left, QLatin1Char(' '));
}

Field birthDate(const QString& name, int start)
{
    return makeField(name, start, 6, Kind::BirthDate, Align::Left, QLatin1Char(' '));
}

// The leniency is for reading alone: on writing, formatField treats this kind like an integer and
// refuses anything but digits.
Field leadingDigits(const QString& name, int start, int width)
{
    return makeField(name, start, width, Kind::LeadingDigits, Align::Right, QLatin1Char('0'));
}

// The letter must be passed in upper case, since only the character read is raised. The size is
// tested first, so at(0) is not reached on an empty text.
bool markIs(QStringView characters, char letter)
{
    return characters.size() == 1 && Cp1252::toUpper(characters.toString()).at(0) == QLatin1Char(letter);
}

// The mark changes how the field is read; writing does not look at it.
Field flagS(const QString& name, int start)
{
    Field f = flag(name, start);
    f.otherIsNo = true;
    return f;
}

// Takes its width from the value. Reading returns whatever text stands in those columns, without
// comparing it with the constant.
Field constant(const QString& name, int start, const QString& value)
{
    Field f = text(name, start, int(value.size()));
    f.constant = value;
    return f;
}

// Works on its own copy and returns it, so the builders can be nested, as in cut(integer(...)).
Field cut(Field f)
{
    f.cut = true;
    return f;
}

Field whole(Field f)
{
    f.whole = true;
    return f;
}

// The first value that no longer fits: seven columns with two decimals give 10^5, so 99999.99 is
// the largest.
double numberLimit(const Field& f) { return std::pow(10.0, f.width - f.scale); }

bool holdsNumber(const Field& f, double value)
{
    // No field is that wide: what passes can be scaled without overflow.
    if (!(value >= 0) || value >= 1e15) return false;
    const int scale = f.kind == Kind::Decimal ? f.scale : 0;
    if (scale == 0 && value != std::floor(value)) return false;
    // Compared after rounding, because rounding can add a digit: 99.996 in four columns with two
    // decimals becomes 100.00, which needs five.
    return Funciones::Redondea(value, scale) < numberLimit(f);
}

// A name given twice keeps the last value, as insert replaces.
Values::Values(std::initializer_list<std::pair<QString, QVariant>> items)
{
    for (const auto& [name, v] : items) insert(name, v);
}

// With an index the name is found by hash. Without one the search starts after the last name found
// and wraps round, so values asked for in the order they were inserted are found at the first
// comparison. A name not there gives a null. The look-up moves next_ even though the method is
// const.
QVariant Values::value(const QString& name) const
{
    if (index_) {
        const auto it = index_->byName.constFind(name);
        return it == index_->byName.cend() ? QVariant() : items_[*it].second;
    }
    const qsizetype n = items_.size();
    for (qsizetype k = 0; k < n; ++k) {
        const qsizetype i = (next_ + k) % n;
        if (items_[i].first == name) {
            next_ = i + 1;
            return items_[i].second;
        }
    }
    return {};
}

// Replaces the value of a name already there, so a name appears once in items_, which value() and
// the slots rely on.
void Values::insert(const QString& name, const QVariant& v)
{
    if (index_) {
        if (const auto it = index_->byName.constFind(name); it != index_->byName.cend()) {
            items_[*it].second = v;
            return;
        }
        index_.reset();  // a name the layout lacks: searched in order from now on
        items_.append({name, v});
        return;
    }
    for (auto& item : items_)
        if (item.first == name) {
            item.second = v;
            return;
        }
    items_.append({name, v});
}

// The slots are laid out in the order of distinct, the order that the numbers in byName and
// position refer to. The index is moved in last because the loop still needs it.
void Values::prepare(std::shared_ptr<const Layout::Index> index)
{
    items_.clear();
    items_.reserve(index->distinct.size());
    for (const QString& name : index->distinct) items_.append({name, QVariant()});
    index_ = std::move(index);
    next_ = 0;
}

// Returns the table that maps field positions and names to slots, making it when there is none or
// the fields have changed. The shared pointer handed out keeps an index alive for the Values using
// it, even after the cache drops it.
std::shared_ptr<const Layout::Index> Layout::index() const
{
    // Kept by the layout's address, for each thread that reads. The names are compared by where their text lies: a
    // field renamed since, or another layout at the same address, holds other text (the index keeps the text it was
    // made for alive, so no new name takes its place).
    thread_local QHash<const Layout*, std::shared_ptr<const Index>> kept;
    // Adds an empty entry for a layout not seen before, which current() then reports as out of
    // date.
    std::shared_ptr<const Index>& index = kept[this];
    const auto current = [&] {
        if (!index || index->names.size() != fields.size()) return false;
        for (qsizetype i = 0; i < fields.size(); ++i)
            if (fields[i].name.constData() != index->names[i].constData() ||
                fields[i].name.size() != index->names[i].size())
                return false;
        return true;
    };
    if (current()) return index;
    if (kept.size() > 256) {  // layouts made and dropped: start again rather than grow
        // Clearing destroys the entry that the reference index points to, so the method starts
        // afresh instead of going on. The map is then empty, so this happens once at most.
        kept.clear();
        return this->index();
    }
    auto made = std::make_shared<Index>();
    made->names.reserve(fields.size());
    made->position.reserve(fields.size());
    // Fields named A, B, A give distinct {A, B} and position {0, 1, 0}.
    for (const Field& f : fields) {
        made->names.append(f.name);
        auto it = made->byName.constFind(f.name);
        if (it == made->byName.cend()) {
            it = made->byName.insert(f.name, int(made->distinct.size()));
            made->distinct.append(f.name);
        }
        made->position.append(*it);
    }
    index = std::move(made);
    return index;
}

// The first field of that name, or null. The pointer leads into fields, so it holds only until
// that list is changed.
const Field* Layout::field(const QString& fieldName) const
{
    for (const Field& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

int Layout::lastColumn() const
{
    // Fields may stand in any order, so the largest end is sought; a layout without fields gives
    // 0.
    int last = 0;
    for (const Field& f : fields) last = std::max(last, f.end());
    return last;
}

QString Fault::reason() const
{
    switch (what) {
    case What::None: return {};
    case What::ShortLine:
    case What::LongLine:
        return QStringLiteral("la línea tiene %1 caracteres y debe tener %2").arg(lineLength).arg(needed);
    case What::BadNumber:
        return QStringLiteral("las columnas %1 a %2 no tienen un número").arg(firstColumn).arg(lastColumn);
    case What::BadDate:
        return QStringLiteral("las columnas %1 a %2 no tienen una fecha").arg(firstColumn).arg(lastColumn);
    case What::BadFlag: return QStringLiteral("la columna %1 no tiene S ni N").arg(firstColumn);
    }
    return {};
}

QString Fault::message() const
{
    if (what == What::None) return {};
    // Without a field the fault concerns the line as a whole, its length.
    if (field.isEmpty()) return QStringLiteral("Línea %1: %2").arg(line).arg(reason());
    return QStringLiteral("Línea %1, campo %2: %3").arg(line).arg(field, reason());
}

Fault read(const Layout& layout, const QString& line, int lineNumber, Values& values, Ends ends)
{
    // Cleared here because a line refused for its length returns before the values are prepared
    // and would otherwise leave those of the line before.
    values.clear();
    return scanRecord(layout, line, lineNumber, &values, ends);
}

// Finds the same faults as read, without making an index or storing values.
Fault check(const Layout& layout, const QString& line, int lineNumber, Ends ends)
{
    return scanRecord(layout, line, lineNumber, nullptr, ends);
}

namespace {

// The line of the value of each field, given by the field's position in the layout.
template <typename ValueOf>
Error writeLine(const Layout& layout, const ValueOf& valueOf, int lineNumber, QString& line)
{
    // Columns that no field covers stay blank.
    QString out(layout.length > 0 ? layout.length : layout.lastColumn(), QLatin1Char(' '));
    // A whole field moves the fields after it, so they are placed in column order.
    const qsizetype n = layout.fields.size();
    QVarLengthArray<qsizetype, 128> order(n);
    std::iota(order.begin(), order.end(), qsizetype(0));
    const auto antes = [&](qsizetype a, qsizetype b) { return layout.fields[a].start < layout.fields[b].start; };
    // Layouts already in column order skip the sort. A stable one keeps fields that start at the
    // same column in the layout's order.
    if (!std::is_sorted(order.begin(), order.end(), antes)) std::stable_sort(order.begin(), order.end(), antes);
    // How far the fields to come have moved. A whole field at column 5, four wide, given six
    // characters lengthens the line by 2, so the field of column 9 goes to column 11; a value
    // shorter than its field moves them left.
    qsizetype shift = 0;
    for (const qsizetype i : order) {
        const Field* f = &layout.fields[i];
        QString text;
        if (Error e = formatField(*f, valueOf(i), lineNumber, text)) return e;
        const qsizetype at = f->start - 1 + shift;
        // The field's columns are exchanged for the text, so the line grows or shrinks. Other
        // fields, and a whole one whose columns run past the line's end, are laid over the line
        // and must fit in it.
        if (f->whole && at + f->width <= out.size()) {
            out.replace(at, f->width, text);
            shift += text.size() - f->width;
        } else if (!FixedWidth::replaceAt(out, int(at + 1), text)) {
            return fieldError(lineNumber, *f, QStringLiteral("el campo pasa de la columna %1").arg(out.size()));
        }
    }
    // The caller's line is set only at this point, so an error leaves it as it was.
    line = layout.upperCase ? Cp1252::toUpper(out) : out;
    return {};
}

}  // namespace

// Values are looked up by name: fields of the same name are given the same value, and a name that
// values lacks is null, which writes the field's constant or its empty form.
Error write(const Layout& layout, const Values& values, int lineNumber, QString& line)
{
    return writeLine(
        layout, [&](qsizetype i) { return values.value(layout.fields[i].name); }, lineNumber, line);
}

Error write(TextFile::Writer& writer, const Layout& layout, const Values& values)
{
    // The number this line will have in the file, so that an error points at the line that could
    // not be written.
    const int lineNumber = writer.linesWritten() + 1;
    QString line;
    if (Error e = write(layout, values, lineNumber, line)) return e;
    return writer.writeLine(line);
}

// Takes the values by position, without any search by name. The list must hold one for each field
// of the layout, in its order, repeated names and constants included; a null lets the constant
// through.
Error writeFields(TextFile::Writer& writer, const Layout& layout, const QList<QVariant>& byField)
{
    const int lineNumber = writer.linesWritten() + 1;
    QString line;
    if (Error e = writeLine(
            layout, [&](qsizetype i) -> const QVariant& { return byField[i]; }, lineNumber, line))
        return e;
    return writer.writeLine(line);
}

QDate looseDate(QStringView text, bool birth)
{
    const QStringView t = text.trimmed();
    // Exactly six digits are needed; anything else gives an invalid date, which parseField turns
    // into null.
    if (t.size() != 6 || !recordDigits(t)) return {};
    if (!birth) return Funciones::FechaDesdeTexto(t.toString());
    // Nobody applying can be born after the campaign: "010113" is 2013, "010114" 1914.
    int year = 2000 + t.mid(4, 2).toInt();
    // The year is first taken as 20yy and moved back a century if it lies past the campaign's. An
    // impossible day or month gives an invalid QDate.
    if (year > Product::kCampana) year -= 100;
    return QDate(year, t.mid(2, 2).toInt(), t.left(2).toInt());
}

}  // namespace FixedRecord
