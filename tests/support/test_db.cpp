/*
 * Gives each fixture its own copy of a template database, so the schema is not rebuilt for every
 * test. The constructor makes the copy, and exec and scalar reach it through db(), which opens the
 * connection on first use. TestEnv::setUp has to run earlier, since the template lives under
 * TestEnv::root().
 */
#include "support/test_db.h"

#include <QFile>
#include <gtest/gtest.h>

#include "shell/db/schema.h"
#include "support/test_env.h"

namespace {
QString templatePath()
{
    static QString path;
    if (path.isEmpty()) {
        const QString candidate = TestEnv::root() + QStringLiteral("/template.db3");
        const Error e = Schema::createFile(candidate);
        if (e) {
            ADD_FAILURE() << "schema: " << e.description.toStdString();
            return {};
        }
        // Remembered only after a successful build; after a failure path stays empty and the next
        // fixture tries again.
        path = candidate;
    }
    return path;
}
}  // namespace

TestDb::TestDb()
{
    path_ = dir_.filePath(QStringLiteral("surcano.db3"));
    const QString tpl = templatePath();
    if (!tpl.isEmpty()) {
        EXPECT_TRUE(QFile::copy(tpl, path_));
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
}

SqliteDatabase& TestDb::db()
{
    if (!db_.isOpen()) {
        const Error e = db_.open(path_);
        EXPECT_FALSE(e) << e.description.toStdString();
    }
    return db_;
}

void TestDb::exec(const QString& sql, const QVariantList& params)
{
    const Error e = db().exec(sql, params);
    ASSERT_FALSE(e) << sql.toStdString() << ": " << e.description.toStdString();
}

QVariant TestDb::scalar(const QString& sql, const QVariantList& params)
{
    Error e;
    const QVariant v = db().scalar(sql, params, &e);
    // EXPECT, because ASSERT returns without a value and would not compile in a function that
    // returns one.
    EXPECT_FALSE(e) << sql.toStdString() << ": " << e.description.toStdString();
    return v;
}

QString TestDb::emptyFile(const QString& name) { return dir_.filePath(name); }
