#pragma once

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

#include "shell/text/error.h"
#include "shell/text/fixed_record.h"

// Layout of one record type of the remittance files: one record per line, the line starting with its three-letter
// type (the field "Tipo"). Columns count characters from 1.
struct RecordLayout : FixedRecord::Layout {
    std::optional<int> controlRangeEnd;  // last column counted into the control code

    const QString& type() const { return name; }
    // First column of the five-digit control code (field "CodigoControl").
    std::optional<int> controlCodeAt() const;
    // First column of the thirteen-character entity code (field "EntidadBloque").
    std::optional<int> entityCodeAt() const;
};

// The record types of one kind of remittance file, built once and never changed.
class RecordLayoutTable {
public:
    explicit RecordLayoutTable(std::vector<RecordLayout> layouts);

    // The layout of a type in any letter case; nullptr when the table has no entry for it.
    const RecordLayout* find(const QString& type) const;
    // The same look-up failing with an error (ErrorNumber::InvalidCall) for a type without an entry.
    Error lookup(const QString& type, RecordLayout& layout) const;
    // True when the line's length is its type's length; false for a type without an entry.
    bool lengthOk(const QString& line) const;
    // Names the line (1-based lineNumber), its type and, for a wrong length, the expected and actual lengths.
    Error checkLine(const QString& line, int lineNumber) const;
    // Every layout in the order the table was built.
    const std::vector<RecordLayout>& all() const { return layouts_; }

private:
    std::vector<RecordLayout> layouts_;
    QHash<QString, qsizetype> index_;  // upper-case type -> position in layouts_
};
