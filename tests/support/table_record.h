#pragma once

#include <QString>
#include <QStringList>

class TestDb;

// The columns a table is expected to have, as a readable record: the table's own fields in their order,
// framed by the common columns the table carries.
struct TableRecord {
    enum class Common {
        None,    // exactly the listed fields
        IdOnly,  // Id first
        NoLock,  // Id first; Usuario, Fecha_Modificacion last
        Full,    // Id first; Usuario, Fecha_Modificacion, Bloqueo last
    };
    const char* table;
    Common common;
    const char* fields;      // blank-separated, in the table's order
    const char* added = "";  // columns added by later versions, after everything else

    QStringList expectedColumns() const;
};

// Non-fatal checks: the table exists with exactly the expected columns (names compared without regard to
// letter case), and a table with an Id has a unique index on it.
void expectTable(TestDb& db, const TableRecord& record);

// Whether the table has a unique index whose columns are exactly these, in this order.
bool hasUniqueIndex(TestDb& db, const QString& table, const QStringList& columns);
