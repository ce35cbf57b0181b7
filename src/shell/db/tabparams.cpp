/*
 * Derives the SQL for a user's parameter table and views from one script template. The template is
 * loaded once; its column list and its split into table part and views are parsed on first use and
 * kept in function-local statics, so the script is the single definition of both. The creation
 * functions copy that text and put the user code in place of {u} without checking it, so callers
 * must check it first. Writes go from write through updateStatement, which checks the code and
 * each name before splicing them into the UPDATE.
 */
#include "shell/db/tabparams.h"

#include <QRegularExpression>

#include "shell/db/resource_text.h"
#include "shell/db/sqlite.h"

namespace TabParams {

namespace {
const QString& scriptTemplate()
{
    static const QString text = Schema::resourceText(QStringLiteral("shell/data/tabparams.sql"));
    return text;
}

// Takes the text between the first "(" and the next ")", splits it at commas and keeps each
// piece's first word: "(CIFNIF VARCHAR,Solicitud INTEGER)" gives CIFNIF and Solicitud. A type with
// its own parentheses, such as VARCHAR(10), would end the list early. Without both parentheses the
// list is empty, and updateStatement then refuses every name.
QStringList parseColumns()
{
    // First statement: CREATE TABLE TABPARAMS{u} (CIFNIF VARCHAR,Solicitud INTEGER,...)
    const QString& script = scriptTemplate();
    const int open = script.indexOf(QLatin1Char('('));
    const int close = script.indexOf(QLatin1Char(')'), open);
    QStringList out;
    if (open < 0 || close < 0) return out;
    for (const QString& def : script.mid(open + 1, close - open - 1).split(QLatin1Char(','))) {
        const QString name = def.trimmed().section(QLatin1Char(' '), 0, 0);
        if (!name.isEmpty()) out << name;
    }
    return out;
}

// The script in its parts: the table's and its row's statements, then each view's (its name before the code, its
// statement with "{u}" for the code, without the semicolon).
struct ScriptParts {
    QString table;
    QList<QPair<QString, QString>> views;
};

// Works line by line, so each CREATE VIEW must stand whole on one line: a continuation line would
// not match the pattern and would land in the table part. "CREATE VIEW 'Abc{u}' AS ...;" gives the
// name "Abc" and the statement without its semicolon.
const ScriptParts& scriptParts()
{
    static const ScriptParts parts = [] {
        ScriptParts out;
        static const QRegularExpression view(QStringLiteral("^CREATE VIEW '([^']*)\\{u\\}'"));
        for (const QString& line : scriptTemplate().split(QLatin1Char('\n'))) {
            QString statement = line.trimmed();
            const QRegularExpressionMatch m = view.match(statement);
            if (!m.hasMatch()) {
                if (!statement.isEmpty()) out.table += statement + QLatin1Char('\n');
                continue;
            }
            if (statement.endsWith(QLatin1Char(';'))) statement.chop(1);
            out.views.append({m.captured(1), statement.trimmed()});
        }
        return out;
    }();
    return parts;
}
}  // namespace

bool isValidUserCode(const QString& code)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9]{1,10}$"));
    return pattern.match(code).hasMatch();
}

QString tableName(const QString& code) { return QStringLiteral("TABPARAMS") + code; }

const QStringList& columns()
{
    static const QStringList list = parseColumns();
    return list;
}

// Returns the script's own spelling rather than the caller's, so the SQL built from it holds only
// text taken from the script.
QString column(const QString& parameterName)
{
    QString name = parameterName.trimmed();
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')) && name.size() >= 2)
        name = name.mid(1, name.size() - 2);
    for (const QString& c : columns()) {
        if (c.compare(name, Qt::CaseInsensitive) == 0) return c;
    }
    return {};
}

QString creationScript(const QString& code)
{
    QString script = scriptTemplate();
    return script.replace(QStringLiteral("{u}"), code);
}

QString tableScript(const QString& code)
{
    QString script = scriptParts().table;
    return script.replace(QStringLiteral("{u}"), code);
}

QList<View> views(const QString& code)
{
    QList<View> out;
    for (const auto& [name, statement] : scriptParts().views)
        out.append({name + code, QString(statement).replace(QStringLiteral("{u}"), code)});
    return out;
}

// A prefix that matches but leaves no valid code does not end the search, since a longer view name
// may still match.
bool isUserViewName(const QString& name)
{
    for (const auto& view : scriptParts().views)
        if (name.startsWith(view.first, Qt::CaseInsensitive) && isValidUserCode(name.mid(view.first.size())))
            return true;
    return false;
}

QVariant storedValue(const QVariant& value)
{
    // Null and Empty are both written as '' (the row's columns are only NULL before their first write).
    if (!value.isValid() || (value.isNull() && value.typeId() != QMetaType::QString)) return QString(QLatin1String(""));
    return value;
}

// The UPDATE has no WHERE because the table holds a single row. An empty list succeeds and leaves
// sql empty, without looking at the user code.
Error updateStatement(const QString& userCode, const Parameters& parameters, QString& sql, QVariantList& values)
{
    sql.clear();
    values.clear();
    QStringList sets;
    for (const auto& [name, value] : parameters) {
        const QString col = column(name);
        // One bad name refuses the whole list; sql is still empty here, so clearing values leaves
        // the caller nothing half built.
        if (!isValidUserCode(userCode) || col.isEmpty()) {
            values.clear();
            return Error::make(InvalidName, QStringLiteral("No se puede escribir el parámetro ") + name +
                                                QStringLiteral(" del usuario ") + userCode);
        }
        sets << col + QStringLiteral("=?");
        values << storedValue(value);
    }
    if (!sets.isEmpty())
        sql =
            QStringLiteral("UPDATE ") + tableName(userCode) + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "));
    return {};
}

// Only a refused name or code gets the place filled in here; an error from running the statement
// returns as exec gave it.
Error write(SqliteDatabase& db, const QString& userCode, const QString& parameterName, const QVariant& value)
{
    QString sql;
    QVariantList values;
    if (Error e = updateStatement(userCode, {{parameterName, value}}, sql, values))
        return e.at(QStringLiteral("cClaseDatosADO"), QStringLiteral("ParamQuery"));
    return db.exec(sql, values);
}

}  // namespace TabParams
