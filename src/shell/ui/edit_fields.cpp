#include "shell/ui/edit_fields.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QRegularExpression>

#include "shell/text/cp1252.h"
#include "shell/text/spanish_text.h"

namespace {
bool representable(const QString& text) { return Cp1252::firstUnrepresentable(text) < 0; }

// Integer: an optional minus and digits.
class IntegerValidator : public Cp1252Validator {
public:
    using Cp1252Validator::Cp1252Validator;
    State validate(QString& input, int& pos) const override
    {
        static const QRegularExpression pattern(QStringLiteral("^-?[0-9]*$"));
        if (Cp1252Validator::validate(input, pos) == Invalid) return Invalid;
        return pattern.match(input).hasMatch() ? Acceptable : Invalid;
    }
};

// Decimal: an optional minus, digits, one comma and at most the field's decimals after it.
class DecimalValidator : public Cp1252Validator {
public:
    DecimalValidator(int decimals, QObject* parent) : Cp1252Validator(parent), decimals_(decimals) {}
    void setDecimals(int d) { decimals_ = d; }
    State validate(QString& input, int& pos) const override
    {
        if (Cp1252Validator::validate(input, pos) == Invalid) return Invalid;
        const QRegularExpression pattern(decimals_ > 0 ? QStringLiteral("^-?[0-9]*(,[0-9]{0,%1})?$").arg(decimals_)
                                                       : QStringLiteral("^-?[0-9]*$"));
        return pattern.match(input).hasMatch() ? Acceptable : Invalid;
    }

private:
    int decimals_;
};

// A date typed as digits only, ddmmyyyy or ddmmyy, read as the date field's mask would: with its separators.
QString withSeparators(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^\\s*(\\d{2})(\\d{2})(\\d{2}|\\d{4})\\s*$"));
    const QRegularExpressionMatch m = digits.match(text);
    if (!m.hasMatch()) return text;
    return m.captured(1) + QLatin1Char('/') + m.captured(2) + QLatin1Char('/') + m.captured(3);
}

// Date: digits and the separators of dd/mm/yyyy.
class DateValidator : public Cp1252Validator {
public:
    using Cp1252Validator::Cp1252Validator;
    State validate(QString& input, int& pos) const override
    {
        static const QRegularExpression pattern(QStringLiteral("^[0-9/\\-]{0,10}$"));
        if (Cp1252Validator::validate(input, pos) == Invalid) return Invalid;
        if (!pattern.match(input).hasMatch()) return Invalid;
        if (input.isEmpty() || SpanishText::parseDate(withSeparators(input)).isValid()) return Acceptable;
        return Intermediate;
    }
};
}  // namespace

namespace {
const QRegularExpression& controlCharacters()
{
    static const QRegularExpression controles(QStringLiteral("[\\x00-\\x1f]"));
    return controles;
}
}  // namespace

QValidator::State Cp1252Validator::validate(QString& input, int&) const
{
    // A single line: a line break or a tab would break the listings and the fixed-width records.
    return representable(input) && !input.contains(controlCharacters()) ? Acceptable : Invalid;
}

void Cp1252Validator::fixup(QString& input) const
{
    // A value stored before fields refused them: its line breaks and tabs become blanks when the field is left.
    input.replace(controlCharacters(), QStringLiteral(" "));
}

EditField::EditField(Kind kind, QWidget* parent) : QLineEdit(parent), kind_(kind) {}

void EditField::focusOutEvent(QFocusEvent* event)
{
    normalise();
    QLineEdit::focusOutEvent(event);
}

TextField::TextField(QWidget* parent) : EditField(Kind::Text, parent) { setValidator(new Cp1252Validator(this)); }

IntegerField::IntegerField(QWidget* parent) : EditField(Kind::Integer, parent)
{
    setValidator(new IntegerValidator(this));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

qlonglong IntegerField::value() const { return text().toLongLong(); }

void IntegerField::setValue(qlonglong value) { setText(QString::number(value)); }

DecimalField::DecimalField(QWidget* parent, int decimals) : EditField(Kind::Decimal, parent), decimals_(decimals)
{
    setValidator(new DecimalValidator(decimals, this));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void DecimalField::setDecimals(int decimals)
{
    decimals_ = decimals;
    static_cast<DecimalValidator*>(const_cast<QValidator*>(validator()))->setDecimals(decimals);
}

double DecimalField::value() const { return SpanishText::parseNumber(text()).value_or(0.0); }

void DecimalField::setValue(double value)
{
    QString picture = QStringLiteral("0");
    if (decimals_ > 0) picture += QStringLiteral(".") + QString(decimals_, QLatin1Char('0'));
    setText(SpanishText::format(value, picture));
}

void DecimalField::keyPressEvent(QKeyEvent* event)
{
    // The point of the numeric keypad writes the decimal comma.
    if (event->text() == QLatin1String(".")) {
        QKeyEvent comma(event->type(), Qt::Key_Comma, event->modifiers(), QStringLiteral(","));
        QLineEdit::keyPressEvent(&comma);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DecimalField::normalise()
{
    if (!text().isEmpty()) setValue(value());
}

DateField::DateField(QWidget* parent) : EditField(Kind::Date, parent)
{
    setValidator(new DateValidator(this));
    setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    // As a masked field: the separators appear once day, month and year have been typed as digits, so whoever
    // reads the text, while typing or on leaving, reads a date.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString conSeparadores = withSeparators(t);
        if (conSeparadores != t && cursorPosition() == t.size()) setText(conSeparadores);
    });
}

QDate DateField::date() const { return text().isEmpty() ? QDate() : SpanishText::parseDate(withSeparators(text())); }

void DateField::setDate(const QDate& date) { setText(date.isValid() ? SpanishText::date(date) : QString()); }

QVariant DateField::value() const
{
    const QDate d = date();
    return d.isValid() ? QVariant(d) : QVariant();
}

void DateField::normalise()
{
    const QDate d = date();
    if (d.isValid()) setText(SpanishText::date(d));
}

MemoField::MemoField(QWidget* parent) : QPlainTextEdit(parent) {}

void MemoField::keyPressEvent(QKeyEvent* event)
{
    if (!event->text().isEmpty() && !representable(event->text()) && event->text().front().isPrint()) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool MemoField::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasText() && representable(source->text());
}

void MemoField::insertFromMimeData(const QMimeData* source)
{
    if (canInsertFromMimeData(source)) QPlainTextEdit::insertFromMimeData(source);
}
