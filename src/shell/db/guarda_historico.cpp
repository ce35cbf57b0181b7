/*
 * Copies the parcels of one application into history tables. GuardaHPA and GuardaHPC each read
 * their rows, from a table or from a named query, and pass them to copia, which pairs source and
 * history columns by name suffix and inserts row by row. No transaction is opened here and rows
 * inserted before a failure are not taken back, so a caller that needs all or nothing must provide
 * for it.
 */
#include "shell/db/guarda_historico.h"

#include <QSet>

#include "shell/db/cclasedatosado.h"

namespace Importar {

namespace {

// The columns of a history table, in capitals.
QSet<QString> columnasHistorico(cClaseDatosADO& datos, const QString& tabla, Error& e)
{
    // Capitals on both sides make the later match independent of how either table spells its
    // column names.
    QSet<QString> columnas;
    const RowList info = datos.LeerLista(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {tabla}, e);
    for (const QVariantList& fila : info.rows()) columnas.insert(fila.value(0).toString().toUpper());
    return columnas;
}

// Each row of the list into the history table: every column but the common ones, its name's prefix (four
// characters) replaced by the history's, a later column of the same suffix replacing an earlier one.
Error copia(cClaseDatosADO& datos, const RowList& filas, const QString& tabla, const QString& prefijo)
{
    Error e;
    const QSet<QString> destino = columnasHistorico(datos, tabla, e);
    if (e) return e;
    QList<std::pair<int, QString>> campos;
    for (int c = 0; c < filas.columnCount(); ++c) {
        const QString nombre = filas.columnName(c).toUpper();
        if (nombre == QLatin1String("ID") || nombre == QLatin1String("USUARIO") ||
            nombre == QLatin1String("FECHA_MODIFICACION"))
            continue;
        // FPAGCODPRD copied with prefix FHPA becomes FHPACODPRD. A column whose new name the
        // history table lacks is left out without an error.
        const QString campo = prefijo + nombre.mid(4);
        if (destino.contains(campo)) campos.append({c, campo});
    }
    // The buffer is emptied once, before the loop; that is enough because each row writes the same
    // set of columns again, Nulls included.
    if ((e = datos.InicializaTabla(tabla))) return e;
    for (const QVariantList& fila : filas.rows()) {
        for (const auto& [c, campo] : campos) datos.Campo(tabla, campo, fila.value(c));
        if ((e = datos.Nuevo(tabla, false))) return e;
    }
    return {};
}

}  // namespace

// An application without parcels is no error: nothing is inserted and the result is empty.
Error GuardaHPA(cClaseDatosADO& datos, const QString& cifNif, int solicitud)
{
    Error e;
    const RowList filas = datos.LeerLista(
        QStringLiteral("SELECT * FROM D00PAG WHERE FPAGCIFNIF = ? AND FPAGCODSOL = ?"), {cifNif, solicitud}, e);
    if (e) return e.at(QStringLiteral("Importar"), QStringLiteral("GuardaHPA"));
    if (Error c = copia(datos, filas, QStringLiteral("D00HPA"), QStringLiteral("FHPA")))
        return c.at(QStringLiteral("Importar"), QStringLiteral("GuardaHPA"));
    return {};
}

Error GuardaHPC(cClaseDatosADO& datos, const QString& cifNif, int solicitud)
{
    // Both parameters must be in place before EjecutaQuery runs the named query, which receives no
    // values of its own.
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    datos.ParamQuery(QStringLiteral("[Solicitud]"), solicitud);
    Error e;
    const RowList filas = datos.EjecutaQuery(QStringLiteral("[Guarda historico de parcelas catastrales]"), e);
    if (e) return e.at(QStringLiteral("Importar"), QStringLiteral("GuardaHPC"));
    if (Error c = copia(datos, filas, QStringLiteral("D00HPC"), QStringLiteral("FHPC")))
        return c.at(QStringLiteral("Importar"), QStringLiteral("GuardaHPC"));
    return {};
}

}  // namespace Importar
