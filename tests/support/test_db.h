#pragma once

#include <QString>
#include <QTemporaryDir>

#include "shell/db/sqlite.h"

// A fresh database built from the real schema and seed scripts, in a temporary folder of its own.
// The schema is built once per test program and copied for each fixture.
class TestDb {
public:
    TestDb();
    // The temporary folder that holds the database (presence files and auxiliary files go beside it).
    QString folder() const { return dir_.path(); }
    QString path() const { return path_; }
    // A connection of the test's own, for setting up rows and reading back results.
    SqliteDatabase& db();
    // Runs SQL with bound values and fails the test on error.
    void exec(const QString& sql, const QVariantList& params = {});
    QVariant scalar(const QString& sql, const QVariantList& params = {});

    // A path of a fresh, empty database file (no schema) in the folder.
    QString emptyFile(const QString& name);

private:
    QTemporaryDir dir_;
    QString path_;
    SqliteDatabase db_;
};
