#pragma once

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>
#include <initializer_list>

#include "shell/db/sqlite.h"

// One table and the columns it must have, in their order.
struct TableColumns {
    const char* table;
    std::initializer_list<const char*> columns;
};

// Fails the test unless the table exists with exactly these columns, in this order (names without regard to case).
inline void expectTableColumns(SqliteDatabase& db, const TableColumns& expected)
{
    const QString table = QString::fromLatin1(expected.table);
    ASSERT_TRUE(db.tableExists(table)) << expected.table;
    QStringList want;
    for (const char* c : expected.columns) want << QString::fromLatin1(c).toUpper();
    QStringList have = db.columns(table);
    for (QString& c : have) c = c.toUpper();
    EXPECT_EQ(have.join(u',').toStdString(), want.join(u',').toStdString()) << expected.table;
}
