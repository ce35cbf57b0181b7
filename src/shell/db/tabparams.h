#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "shell/text/error.h"

class SqliteDatabase;

// The per-user parameter table TABPARAMS + user code (one row) that the named queries read their values from,
// and its nine per-user views. Their creating statements live in the resource "shell/data/tabparams.sql".
namespace TabParams {

// Jet's number for a name with characters it does not accept: here, a user code that is not 1-10 letters or
// digits, or a parameter that is not a column of the table.
inline constexpr int InvalidName = 3125;

// User codes are 1 to 10 ASCII letters or digits; only such codes are spliced into a table or view name.
bool isValidUserCode(const QString& code);
// "TABPARAMS" + code.
QString tableName(const QString& code);

// The table's 58 columns in their order, as the creating statement declares them.
const QStringList& columns();
// The column a parameter name writes: "[cifnif]", "CifNif" and "[CIFNIF]" all give "CIFNIF"; empty when the name
// is not one of the columns.
QString column(const QString& parameterName);

// Creating statements (table, its row, the nine views) with the user code filled in.
QString creationScript(const QString& code);
// The table's and its row's statements alone, with the user code filled in.
QString tableScript(const QString& code);

// One of the nine views of a user: its name and its creating statement, as the creating script writes them.
struct View {
    QString name;
    QString statement;
};
QList<View> views(const QString& code);
// Whether the name is a per-user view's (one of the nine names followed by a valid user code), letter case aside.
bool isUserViewName(const QString& name);

// The value bound for a parameter: an empty text for null, else the value itself (Booleans bind as 1/0).
QVariant storedValue(const QVariant& value);

// Name -> value pairs, written together by Funciones::GuardaParametros.
using Parameters = QList<QPair<QString, QVariant>>;

// The one statement that writes parameters into the user's row: "UPDATE TABPARAMS<code> SET column=?, ..." and the
// values to bind. InvalidName when the code is not acceptable or a name is not one of the columns.
Error updateStatement(const QString& userCode, const Parameters& parameters, QString& sql, QVariantList& values);

// Writes one parameter into the user's row with a bound value.
Error write(SqliteDatabase& db, const QString& userCode, const QString& parameterName, const QVariant& value);

}  // namespace TabParams
