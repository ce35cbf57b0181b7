/*
 * Finds record layouts by type and checks lines against them. The constructor indexes the layouts
 * under their upper-cased type and find() upper-cases its argument, which is why the checks ignore
 * letter case. lookup(), lengthOk() and checkLine() all go through find(), the last two with the
 * line's first three characters.
 */
#include "shell/text/record_layout.h"

#include "shell/text/system_errors.h"

namespace {

// A layout without the field gives nullopt, so callers can tell it from a real column.
std::optional<int> startOf(const FixedRecord::Layout& layout, const QString& field)
{
    const FixedRecord::Field* f = layout.field(field);
    return f ? std::optional<int>(f->start) : std::nullopt;
}

}  // namespace

std::optional<int> RecordLayout::controlCodeAt() const { return startOf(*this, QStringLiteral("CodigoControl")); }

std::optional<int> RecordLayout::entityCodeAt() const { return startOf(*this, QStringLiteral("EntidadBloque")); }

RecordLayoutTable::RecordLayoutTable(std::vector<RecordLayout> layouts) : layouts_(std::move(layouts))
{
    // If two layouts shared a type, the later one would be found, though all() would still list
    // both.
    for (qsizetype i = 0; i < static_cast<qsizetype>(layouts_.size()); ++i)
        index_.insert(layouts_[i].type().toUpper(), i);
}

const RecordLayout* RecordLayoutTable::find(const QString& type) const
{
    // The pointer returned goes into layouts_, so it must not outlive the table.
    const auto it = index_.constFind(type.toUpper());
    return it == index_.constEnd() ? nullptr : &layouts_[*it];
}

Error RecordLayoutTable::lookup(const QString& type, RecordLayout& layout) const
{
    const RecordLayout* found = find(type);
    if (!found)
        return Error::make(ErrorNumber::InvalidCall, QStringLiteral("Tipo de registro desconocido: «%1»").arg(type));
    // Copied only on success: after an error the caller's layout is as it was.
    layout = *found;
    return {};
}

bool RecordLayoutTable::lengthOk(const QString& line) const
{
    const RecordLayout* layout = find(line.left(3));
    return layout && line.size() == layout->length;
}

Error RecordLayoutTable::checkLine(const QString& line, int lineNumber) const
{
    // The type comes first because the expected length depends on it; a line under three
    // characters is looked up whole.
    const QString type = line.left(3);
    const RecordLayout* layout = find(type);
    if (!layout)
        return Error::make(ErrorNumber::InvalidCall,
                           QStringLiteral("Línea %1: tipo de registro desconocido «%2»").arg(lineNumber).arg(type));
    if (line.size() != layout->length)
        return Error::make(ErrorNumber::InvalidCall,
                           QStringLiteral("Línea %1: el registro %2 tiene %3 caracteres y debe tener %4")
                               .arg(lineNumber)
                               .arg(layout->type())
                               .arg(line.size())
                               .arg(layout->length));
    return {};
}
