#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <utility>

#include "shell/db/resource_text.h"
#include "shell/text/error.h"

class SqliteDatabase;

// The delivered database: every subsystem's tables.sql, then every seed.sql, from the program's resources.
namespace Schema {

// Resource paths of the schema and seed scripts, in the order they are run.
QStringList scriptFiles();

// Runs every script on an open, empty database inside one transaction.
Error create(SqliteDatabase& db);

// Scripts of the auxiliary databases shipped beside the template ("incidences/aux/Incidencias.mdb.sql").
QStringList auxScriptFiles();
// File name an auxiliary script builds: "Incidencias.mdb".
QString auxFileName(const QString& script);
// Creates the auxiliary database of one script at path.
Error createAuxFile(const QString& script, const QString& path);

// Creates a new database file at path (which must not exist yet) with the whole schema and seed rows.
Error createFile(const QString& path);

// The tables of the delivered database, by their names in lower case.
const QSet<QString>& programTables();
// The names of the delivered database's views but the per-user ones, in lower case.
QSet<QString> programViews();
// Drops every view of the database and writes the delivered database's views, and each parameter table's per-user
// views, from this release's texts, in one transaction: a view is never read as a file brought it.
Error rebuildViews(SqliteDatabase& db);
// The first of the tables by which a database of the program is known (users and their kinds, the entity, the
// import list, applicants and applications) that the file does not hold as a table; empty when it holds them all.
QString missingKeyTable(SqliteDatabase& db);
// The first (by name) of the delivered database's tables that the file holds as a view, under the file's own
// spelling; empty when none is.
QString programTableAsView(SqliteDatabase& db, Error* error = nullptr);

// A table and one of its columns; an empty column stands for the table alone (read as by count(*), or written).
using TableColumn = std::pair<QString, QString>;
// The tables and columns that the statements read or change, as SQLite names them while it prepares each on db
// (nothing is run), in the order first met and each once; a view read, and the tables it reads. It takes the
// connection's authorizer and leaves it without one: give it a connection of its own.
QList<TableColumn> columnsUsed(SqliteDatabase& db, const QStringList& statements, Error* error = nullptr);
// The first of those tables (or views) that the file does not hold, as (table, ""), else the first of those columns
// that its table lacks, as (table, column); empty when the file holds them all. Whether a table is held as a view
// instead is programTableAsView's to say.
TableColumn firstMissing(SqliteDatabase& db, const QList<TableColumn>& used, Error* error = nullptr);

}  // namespace Schema
