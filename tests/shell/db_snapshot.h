#pragma once

#include <QMap>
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

// Every piece of a database under a name that says what it is, for comparing two databases piece by piece:
// "table T"; "column T.C" (position, declared type, not null, default, key); "index I" (table, uniqueness,
// origin, condition, key columns); "view V" and "trigger R" (their statements, blanks simplified); "row of T:
// values" (how many times the row is there, the rowid left out); and the user version.
inline QMap<QString, QString> pieces(SqliteDatabase& db)
{
    QMap<QString, QString> out;
    out[QStringLiteral("user_version")] = rows(db, QStringLiteral("PRAGMA user_version")).join(QString());
    const auto condition = [&](const QString& index) {
        const QString sql =
            rows(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {index}).join(QString());
        const qsizetype where = sql.lastIndexOf(QStringLiteral(" WHERE "), -1, Qt::CaseInsensitive);
        return where < 0 ? QString() : sql.mid(where + 7).simplified();
    };
    for (const QString& t : names(db, QStringLiteral("table"))) {
        out[QStringLiteral("table ") + t] = QStringLiteral("present");
        for (const QString& c :
             rows(db,
                  QStringLiteral(
                      "SELECT name, cid, upper(type), \"notnull\", dflt_value, pk FROM pragma_table_xinfo(?)"),
                  {t}))
            out[QStringLiteral("column ") + t + QLatin1Char('.') + c.section(QLatin1Char('|'), 0, 0).mid(2)] =
                c.section(QLatin1Char('|'), 1);
        for (const QString& i :
             rows(db, QStringLiteral("SELECT name, \"unique\", origin FROM pragma_index_list(?)"), {t})) {
            const QString index = i.section(QLatin1Char('|'), 0, 0).mid(2);
            out[QStringLiteral("index ") + index] =
                t + QLatin1Char('|') + i.section(QLatin1Char('|'), 1) + QLatin1Char('|') + condition(index) +
                QLatin1Char('|') +
                rows(db,
                     QStringLiteral("SELECT name, desc, coll FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno"),
                     {index})
                    .join(QLatin1Char(','));
        }
        for (const QString& r : rows(db, QStringLiteral("SELECT * FROM ") + quoted(t))) {
            QString& count = out[QStringLiteral("row of ") + t + QStringLiteral(": ") + r];
            count = QString::number(count.toInt() + 1);
        }
    }
    for (const char* type : {"view", "trigger"}) {
        for (const QString& n : names(db, QLatin1String(type)))
            out[QLatin1String(type) + QLatin1Char(' ') + n] =
                rows(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {n})
                    .join(QString())
                    .simplified();
    }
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
