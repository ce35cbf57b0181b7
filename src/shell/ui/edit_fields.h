#pragma once

#include <QDate>
#include <QLineEdit>
#include <QValidator>
#include <QVariant>

// The edit fields every window uses: text, integer, decimal (with a comma) and date. All of them refuse, as they
// are typed or pasted, characters that Windows-1252 cannot hold and line breaks, tabs and other control characters,
// so that whatever is stored can be written to the exchange files on one line.
class Cp1252Validator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
};

class EditField : public QLineEdit {
    Q_OBJECT
public:
    enum class Kind { Text, Integer, Decimal, Date };
    Kind kind() const { return kind_; }
    // Text and date fields are empty when their text is; integer and decimal fields when their value is 0.
    virtual bool isFilled() const { return !text().isEmpty(); }

protected:
    EditField(Kind kind, QWidget* parent);
    void focusOutEvent(QFocusEvent* event) override;
    virtual void normalise() {}

private:
    Kind kind_;
};

class TextField : public EditField {
    Q_OBJECT
public:
    explicit TextField(QWidget* parent = nullptr);
};

class IntegerField : public EditField {
    Q_OBJECT
public:
    explicit IntegerField(QWidget* parent = nullptr);
    qlonglong value() const;
    void setValue(qlonglong value);
    bool isFilled() const override { return value() != 0; }
};

class DecimalField : public EditField {
    Q_OBJECT
public:
    explicit DecimalField(QWidget* parent = nullptr, int decimals = 2);
    double value() const;
    void setValue(double value);
    int decimals() const { return decimals_; }
    void setDecimals(int decimals);
    bool isFilled() const override { return value() != 0.0; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void normalise() override;

private:
    int decimals_;
};

class DateField : public EditField {
    Q_OBJECT
public:
    explicit DateField(QWidget* parent = nullptr);
    // An invalid date when the text is empty or is no date.
    QDate date() const;
    void setDate(const QDate& date);
    // Null when empty or no date.
    QVariant value() const;

protected:
    void normalise() override;
};

#include <QPlainTextEdit>

// A multi-line text (notes) with the same refusal of characters outside Windows-1252.
class MemoField : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MemoField(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};
