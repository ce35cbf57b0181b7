#include "shell/db/cclasedatosado.h"

#include "shell/db/query_catalog.h"
#include "shell/db/tabparams.h"
#include "shell/text/interaction.h"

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
    // The refusal says why, as it does over the auxiliary databases: an empty reason tells the user nothing.
    r.changedText = kTextoFilaCambiada;
    return r;
}

cClaseDatosADO::cClaseDatosADO() : DataAccess(adoRules())
{
    // The texts read the parameter table of the user whose table ParamQuery writes.
    resolver_ = [this](QString& name) { return Funciones::DameConsulta(name, Usuario()); };
}

Error cClaseDatosADO::AbrirTransaccion()
{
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

Error cClaseDatosADO::CancelarTransaccion()
{
    if (Error e = rollback()) return sourced(e, QStringLiteral("CDatos: CancelarTransaccion"));
    return {};
}

RowList cClaseDatosADO::EjecutaQuery(QString nombre, Error& e) { return runNamed(nombre, e); }

// The catalogue gives the name its brackets, so that a report names it as written there.
RowList cClaseDatosADO::runNamed(QString& nombre, Error& e)
{
    e = {};
    const QString sql = resolver_ ? resolver_(nombre) : QString();
    if (sql.trimmed().isEmpty()) {
        e = Funciones::ConsultaSinTexto();
        return {};
    }
    Retry retry{rules_.limitOther};
    return readList(sql, {}, retry, e);
}

std::optional<RowList> cClaseDatosADO::EjecutaQuery(QString nombre, Prompter* avisos)
{
    Error e;
    RowList list = runNamed(nombre, e);
    // Busy to the end and the user declined to retry: nothing, and nothing to report.
    if (e && Sqlite::isBusyError(e)) return std::nullopt;
    if (e) {
        Error report = e;
        report.module = QStringLiteral("cClaseDatosADO");
        report.procedure = QStringLiteral("EjecutaQuery");
        report.description = QStringLiteral("Consulta: ") + nombre + QStringLiteral(", ") + e.description;
        if (avisos) avisos->reportError(report);
        return std::nullopt;
    }
    return list;
}

void cClaseDatosADO::ParamQuery(const QString& nombre, const QVariant& valor) { ParamQuery({{nombre, valor}}); }

void cClaseDatosADO::ParamQuery(const TabParams::Parameters& parametros)
{
    for (const auto& [nombre, valor] : parametros) {
        QString kept = nombre.trimmed();
        if (kept.size() >= 2 && kept.startsWith(QLatin1Char('[')) && kept.endsWith(QLatin1Char(']')))
            kept = kept.mid(1, kept.size() - 2);
        params_.insert(NoCase(kept), valor);
    }
    (void)EscribeParametros(parametros, true);  // a failed write: the query then sees the old values
}

Error cClaseDatosADO::EscribeParametros(const TabParams::Parameters& parametros, bool soloCambios)
{
    TabParams::Parameters escritos;
    QStringList columnas;
    QVariantList guardados;
    for (const auto& par : parametros) {
        const QString columna = TabParams::column(par.first);
        const QVariant guardado = TabParams::storedValue(par.second);
        if (soloCambios) {
            if (columna.isEmpty()) continue;  // not a parameter: ParamQuery ignores it
            const QVariant* anterior = keptParam(columna);
            if (anterior && anterior->typeId() == guardado.typeId() && *anterior == guardado) continue;
        }
        escritos.append(par);
        columnas.append(columna);
        guardados.append(guardado);
    }
    if (escritos.isEmpty()) return {};
    // The column and the user code become part of the statement: only the table's own names pass.
    QString sql;
    QVariantList values;
    if (Error e = TabParams::updateStatement(Usuario(), escritos, sql, values)) return e;
    const Error e = Ejecutar(sql, false, values);
    for (int i = 0; i < columnas.size(); ++i) {
        if (e)
            forgetParam(columnas.at(i));
        else
            keepParam(columnas.at(i), guardados.at(i));
    }
    return e;
}
