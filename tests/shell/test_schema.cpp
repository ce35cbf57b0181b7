/*
 * A new database passes SQLite's integrity check, and Schema::createFile returns an error when the
 * file already exists.
 */
#include <gtest/gtest.h>

#include "shell/db/schema.h"
#include "support/test_db.h"

TEST(Schema, FreshDatabasePassesIntegrityCheck)
{
    TestDb t;
    EXPECT_EQ(t.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

TEST(Schema, RefusesToOverwriteAnExistingFile)
{
    TestDb t;
    const Error e = Schema::createFile(t.path());
    EXPECT_TRUE(e.isSet());
}
