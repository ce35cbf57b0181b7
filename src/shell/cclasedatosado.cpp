/*
 * Sets the retry and comparison rules of the general data access and adds transactions, named
 * queries and query parameters on top. Transaction failures go back to the caller marked with the
 * procedure's name, whereas EjecutaQuery reports its own through the prompter. ParamQuery stores
 * values in the user's parameter table, so it has to be called before the query that reads them.
 */
#include "shell/cclasedatosado.h"

#include <QRegularExpression>

#include "shell/interaction.h"
#include "shell/presence.h"

// Runs while the base class is being constructed, so it must not depend on any state of the
// object.
DataAccess::Rules cClaseDatosADO::adoRules()
{
    DataAccess::Rules r;
    r.roundDoubles = true;
    r.compareLastRowId = true;
    r.exemptD00DEC = true;
    r.limitLeerFila = 10;
    r.limitNuevo = 10;
    r.limitActualizar = 5;
    r.limitOther = 5;
    r.lockedNumber = ErrorNumber::RowChanged;
    return r;
}

cClaseDatosADO::cClaseDatosADO() : DataAccess(adoRules()) {}

Error cClaseDatosADO::AbrirTransaccion()
{
    // The allowance is local: each call starts again with the full limit.
    Retry retry{rules_.limitOther};
    if (Error e = begin(retry)) return sourced(e, QStringLiteral("CDatos: AbrirTransaccion"));
    return {};
}

Error cClaseDatosADO::ConfirmarTransaccion()
{
    Retry retry{rules_.limitOther};
    if (Error e = commit(retry)) return sourced(e, QStringLiteral("CDatos: ConfirmarTransaccion"));
    return {};
}

// Unlike begin and commit, the rollback is given no retry allowance.
Error cClaseDatosADO::CancelarTransaccion()
{
    if (Error e = rollback()) return sourced(e, QStringLiteral("CDatos: CancelarTransaccion"));
    return {};
}

// An empty list means the query ran and found nothing; no value means it did not run to its end.
// Without a resolver, or with a name it gives no text for, the outcome is a reported ItemNotFound.
std::optional<RowList> cClaseDatosADO::EjecutaQuery(QString nombre)
{
    const QString sql = resolver_ ? resolver_(nombre) : QString();
    Error e;
    RowList list;
    if (sql.trimmed().isEmpty()) {
        e = Error::make(ErrorNumber::ItemNotFound, QStringLiteral("No se ha definido el texto de la consulta"));
    } else {
        Retry retry{rules_.limitOther};
        list = readList(sql, {}, retry, e);
        // Busy to the end and the user declined to retry: nothing, and nothing to report.
        if (e && Sqlite::isBusyError(e)) return std::nullopt;
    }
    if (e) {
        Error report = e;
        report.module = QStringLiteral("cClaseDatosADO");
        report.procedure = QStringLiteral("EjecutaQuery");
        report.description = QStringLiteral("Consulta: ") + nombre + QStringLiteral(", ") + e.description;
        if (prompter()) prompter()->reportError(report);
        return std::nullopt;
    }
    return list;
}

// The value is kept in params_ under the trimmed name without brackets, "[Campo]" as "Campo", even
// when the checks below then stop the write to the table.
void cClaseDatosADO::ParamQuery(const QString& nombre, const QVariant& valor)
{
    QString column = nombre.trimmed();
    if (column.startsWith(QLatin1Char('[')) && column.endsWith(QLatin1Char(']')))
        column = column.mid(1, column.size() - 2);
    params_.insert(NoCase(column), valor);

    // The column and the user code become part of the statement: only known names pass.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
    bool allowed = identifier.match(column).hasMatch();
    // An empty column list adds no restriction, and the pattern alone decides.
    if (allowed && !parameterColumns_.isEmpty()) allowed = parameterColumns_.contains(column, Qt::CaseInsensitive);
    if (!allowed || !Presence::isValidCode(Usuario())) return;

    // Text as text, numbers as numbers, an empty or null value as an empty text.
    QVariant bound = valor;
    if (!valor.isValid() || (valor.isNull() && valor.typeId() != QMetaType::QString) ||
        (valor.typeId() == QMetaType::QString && valor.toString().isEmpty()))
        bound = QStringLiteral("");
    const QString sql = QStringLiteral("UPDATE \"TABPARAMS") + Usuario() + QStringLiteral("\" SET \"") + column +
                        QStringLiteral("\"=?");
    (void)Ejecutar(sql, false, {bound});  // the query then sees the old value
}
