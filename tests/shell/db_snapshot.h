#pragma once

#include <QString>
#include <QStringList>
#include <ostream>
#include <sqlite3.h>

#include "shell/db/sqlite.h"

// Readable dumps of a database for comparing it before and after an operation.
namespace DbSnapshot {

inline QString valueText(const QVariant& v)
{
    if (v.isNull()) return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::LongLong: return QStringLiteral("i:") + QString::number(v.toLongLong());
    case QMetaType::Double: return QStringLiteral("r:") + QString::number(v.toDouble(), 'g', 17);
    case QMetaType::QByteArray: return QStringLiteral("b:") + QString::fromLatin1(v.toByteArray().toHex());
    default: return QStringLiteral("t:") + v.toString();
    }
}

inline QStringList rows(SqliteDatabase& db, const QString& sql, const QVariantList& params = {})
{
    QStringList out;
    SqliteStatement st = db.prepare(sql);
    if (!st.isValid() || st.bindAll(params)) return {QStringLiteral("<error> ") + sql};
    while (st.step() == SQLITE_ROW) {
        QStringList cells;
        for (int i = 0; i < st.columnCount(); ++i) cells << valueText(st.column(i));
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

inline QStringList names(SqliteDatabase& db, const QString& type)
{
    QStringList out;
    for (const QString& r : rows(db,
                                 QStringLiteral("SELECT name FROM sqlite_master WHERE type = ? AND name NOT LIKE "
                                                "'sqlite\\_%' ESCAPE '\\' ORDER BY name"),
                                 {type}))
        out << r.mid(2);
    return out;
}

inline QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

// Tables with their columns (name, declared type, default), indexes with their table, uniqueness and key columns
// (with their order), views with their columns, and the file's user version.
inline QStringList structure(SqliteDatabase& db)
{
    QStringList out;
    for (const QString& t : names(db, QStringLiteral("table"))) {
        out << QStringLiteral("table ") + t;
        for (const QString& c :
             rows(db, QStringLiteral("SELECT name, upper(type), dflt_value FROM pragma_table_info(?)"), {t}))
            out << QStringLiteral("  ") + c;
    }
    for (const QString& i : names(db, QStringLiteral("index"))) {
        out << QStringLiteral("index ") + i + QLatin1Char(' ') +
                   rows(db, QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE name = ?"), {i}).join(QString());
        out << QStringLiteral("  ") +
                   rows(db, QStringLiteral("SELECT name, desc FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno"),
                        {i})
                       .join(QLatin1Char(','));
        out << QStringLiteral("  unique ") +
                   rows(db,
                        QStringLiteral("SELECT \"unique\" FROM pragma_index_list((SELECT tbl_name FROM sqlite_master "
                                       "WHERE name = ?)) WHERE name = ?"),
                        {i, i})
                       .join(QString());
    }
    for (const QString& v : names(db, QStringLiteral("view"))) {
        out << QStringLiteral("view ") + v + QLatin1Char(' ') +
                   rows(db, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {v}).join(QLatin1Char(','));
    }
    out << QStringLiteral("user_version ") + rows(db, QStringLiteral("PRAGMA user_version")).join(QString());
    return out;
}

// The whole file: the schema's statements and every row of every table in stored order, tables left out by name.
inline QStringList everything(SqliteDatabase& db, const QStringList& except = {})
{
    QStringList out = rows(db, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name"));
    out << QStringLiteral("user_version ") + rows(db, QStringLiteral("PRAGMA user_version")).join(QString());
    for (const QString& t : names(db, QStringLiteral("table"))) {
        if (except.contains(t, Qt::CaseInsensitive)) continue;
        out << QStringLiteral("rows of ") + t;
        out << rows(db, QStringLiteral("SELECT rowid, * FROM ") + quoted(t) + QStringLiteral(" ORDER BY rowid"));
    }
    return out;
}

}  // namespace DbSnapshot
