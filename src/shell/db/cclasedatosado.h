#pragma once

#include <QStringList>
#include <functional>
#include <optional>

#include "shell/db/dataaccess.h"
#include "shell/db/tabparams.h"

// The one object through which the program reads and writes the application database.
class cClaseDatosADO : public DataAccess {
public:
    cClaseDatosADO();

    // Gives the SQL text of a named query ("" when the catalogue has no such name); the name is left normalised in
    // the caller's variable. Funciones::DameConsulta unless set otherwise.
    using QueryResolver = std::function<QString(QString& name)>;
    void setQueryResolver(QueryResolver resolver) { resolver_ = std::move(resolver); }

    // A new row identifier: seconds since 1999 and the daily counter, times 100.
    qint64 CalculaRowId() { return CalculaRowIdImpl(); }

    // Counted: only the outermost begins (IMMEDIATE) and commits; a cancel inside makes the outermost commit
    // roll everything back and report it (ErrorNumber::TransactionCancelled).
    [[nodiscard]] Error AbrirTransaccion();
    [[nodiscard]] Error ConfirmarTransaccion();
    [[nodiscard]] Error CancelarTransaccion();
    int nivelTransaccion() const { return depth(); }

    // Runs the writes of escribe() in one counted transaction: committed when they all went through; otherwise
    // cancelled (dooming a caller's enclosing transaction) and the writes' error returned.
    template <typename F>
    [[nodiscard]] Error EnTransaccion(F&& escribe)
    {
        if (Error e = AbrirTransaccion()) return e;
        if (Error e = escribe()) {
            (void)CancelarTransaccion();
            return e;
        }
        return ConfirmarTransaccion();
    }

    // Inside an open transaction: runs the writes of escribe() under a savepoint, so that when they fail only they
    // are undone and the transaction goes on (a part of them cancelled inside goes with them); outside one, as
    // EnTransaccion.
    template <typename F>
    [[nodiscard]] Error EnPuntoDeRetorno(F&& escribe)
    {
        if (nivelTransaccion() == 0) return EnTransaccion(std::forward<F>(escribe));
        if (Error e = savepoint()) return sourced(e, QStringLiteral("CDatos: AbrirTransaccion"));
        const bool condenada = doomed_;
        if (Error e = escribe()) {
            rollbackToSavepoint();
            if (db_.inTransaction()) doomed_ = condenada;
            return e;
        }
        if (Error e = releaseSavepoint()) return sourced(e, QStringLiteral("CDatos: ConfirmarTransaccion"));
        return {};
    }

    // Runs a named query of the catalogue. Errors are reported through the prompter; nothing comes back then.
    std::optional<RowList> EjecutaQuery(QString nombre) { return EjecutaQuery(std::move(nombre), prompter()); }
    // The same, reported through `avisos` (a caller's that holds them while its transaction is open).
    std::optional<RowList> EjecutaQuery(QString nombre, Prompter* avisos);
    // The same, for a caller that reports the error itself.
    RowList EjecutaQuery(QString nombre, Error& error);

    // Keeps the value and writes it into the user's parameter table, unless the table already holds it (as far as
    // this object wrote it for this database and user); a failed write is ignored, and so is a name that is not one
    // of the table's columns. Inside an open transaction the write is part of it.
    void ParamQuery(const QString& nombre, const QVariant& valor);
    // Several at once, those that change written in one statement (outside a transaction, one commit).
    void ParamQuery(const TabParams::Parameters& parametros);
    using DataAccess::ParamQuery;

    // Writes the parameters into the user's parameter table in one statement, and keeps what was written; with
    // soloCambios only those whose value differs from the kept one, names that are not columns passed over;
    // without, InvalidName for such a name and nothing written.
    [[nodiscard]] Error EscribeParametros(const TabParams::Parameters& parametros, bool soloCambios);

    QDate DameFecha() const { return counterDay_; }
    RowCounter& DameTimer() { return *counter_; }
    QString DameUsuario() const { return Usuario(); }

private:
    static Rules adoRules();
    RowList runNamed(QString& nombre, Error& error);
    QueryResolver resolver_;
};
