#include "support/table_record.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "support/test_db.h"

// Full with fields "A B" and added "C" gives Id, A, B, Usuario, Fecha_Modificacion, Bloqueo, C.
// SkipEmptyParts keeps an empty added from yielding a column without a name.
QStringList TableRecord::expectedColumns() const
{
    QStringList out;
    if (common != Common::None) out << QStringLiteral("Id");
    out << QString::fromUtf8(fields).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (common == Common::NoLock || common == Common::Full)
        out << QStringLiteral("Usuario") << QStringLiteral("Fecha_Modificacion");
    if (common == Common::Full) out << QStringLiteral("Bloqueo");
    out << QString::fromLatin1(added).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return out;
}

namespace {
QStringList upper(const QStringList& names)
{
    QStringList out;
    for (const QString& n : names) out << n.toUpper();
    return out;
}
}  // namespace

bool hasUniqueIndex(TestDb& db, const QString& table, const QStringList& columns)
{
    SqliteStatement list =
        db.db().prepare(QStringLiteral("SELECT name FROM pragma_index_list(?) WHERE \"unique\" = 1"));
    if (!list.isValid() || list.bindAll({table})) return false;
    QStringList indexes;
    while (list.step() == SQLITE_ROW) indexes << list.column(0).toString();
    for (const QString& index : indexes) {
        // seqno is the column's place within the index, so an index on (B, A) does not answer for
        // (A, B).
        SqliteStatement info = db.db().prepare(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"));
        if (!info.isValid() || info.bindAll({index})) continue;
        QStringList indexColumns;
        while (info.step() == SQLITE_ROW) indexColumns << info.column(0).toString();
        if (upper(indexColumns) == upper(columns)) return true;
    }
    return false;
}

void expectTable(TestDb& db, const TableRecord& record)
{
    const QString table = QString::fromLatin1(record.table);
    // ASSERT leaves the function, so a missing table is not reported a second time as a column
    // mismatch.
    ASSERT_TRUE(db.db().tableExists(table)) << record.table;
    EXPECT_EQ(upper(db.db().columns(table)).join(QLatin1Char(' ')).toStdString(),
              upper(record.expectedColumns()).join(QLatin1Char(' ')).toStdString())
        << record.table;
    if (record.common != TableRecord::Common::None)
        EXPECT_TRUE(hasUniqueIndex(db, table, {QStringLiteral("Id")})) << record.table << ": no unique index on Id";
}
