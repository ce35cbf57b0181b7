#pragma once

#include <QString>

// Kept apart from the schema so that the catalogue and the parameter table can read their texts without it.
namespace Schema {

// Text of a data file kept in the resources, by its path under src/ ("shell/queries.sql").
QString resourceText(const QString& relativePath, bool* found = nullptr);

}  // namespace Schema
