/*
 * Gives the steps of an update their tools for changing tables, indexes, views and rows through
 * db_. The helpers that add or change structure or rows compare with what is already stored and
 * skip a write that would change nothing, while ejecuta and script pass their work straight on.
 * Failures come back as an Error, where an empty one means success. reconstruye and
 * copiaTablaIncidencias run several statements, stop at the first that fails and undo nothing
 * themselves, so all-or-nothing depends on a transaction held by the caller.
 */
#include <sqlite3.h>

#include "shell/actualizacion_pasos.h"
#include "shell/sqlite.h"

namespace Actualizacion {

namespace {

// Quoting lets a column whose name is a reserved word stand in a statement. The name is wrapped as
// it is, so it must hold no double quote.
QString q(const QString& nombre) { return QLatin1Char('"') + nombre + QLatin1Char('"'); }

// An empty schema gives no prefix, and SQLite then resolves the table name by its usual search.
QString prefijo(const QString& esquema) { return esquema.isEmpty() ? QString() : esquema + QLatin1Char('.'); }

struct InfoColumna {
    QString nombre;
    // Declared type, empty for a column created without one.
    QString tipo;
    // The default as SQL text, with the quotes of a text literal included; null when the column
    // has none.
    QVariant defecto;
};

QList<InfoColumna> infoColumnas(SqliteDatabase& db, const QString& tabla, const QString& esquema = {})
{
    QList<InfoColumna> out;
    const QString sql = esquema.isEmpty()
                            ? QStringLiteral("SELECT name, type, dflt_value FROM pragma_table_info(?)")
                            : QStringLiteral("SELECT name, type, dflt_value FROM pragma_table_info(?, ?)");
    SqliteStatement st = db.prepare(sql);
    if (!st.isValid()) return out;
    st.bindAll(esquema.isEmpty() ? QVariantList{tabla} : QVariantList{tabla, esquema});
    while (st.step() == SQLITE_ROW) out.append({st.column(0).toString(), st.column(1).toString(), st.column(2)});
    return out;
}

}  // namespace

Error Contexto::ejecuta(const QString& sql, const QVariantList& params) { return db_.exec(sql, params); }

QStringList Contexto::columnas(const QString& tabla) { return db_.columns(tabla); }

bool Contexto::existeColumna(const QString& tabla, const QString& columna)
{
    return Funciones::ExisteCampo(db_.columns(tabla), columna);
}

// SQLite has no "IF NOT EXISTS" for columns, so the look-up comes first. A new column goes to the
// end of the table, which matters to tieneColumnas because it compares by position. Names and
// definition enter the statement unquoted and must be valid SQL as given.
Error Contexto::añadeColumna(const QString& tabla, const QString& columna, const QString& definicion)
{
    if (existeColumna(tabla, columna)) return {};
    return db_.exec(QStringLiteral("ALTER TABLE ") + tabla + QStringLiteral(" ADD COLUMN ") + columna +
                    QLatin1Char(' ') + definicion);
}

// Compares names and declared types position by position, letter case aside: the same columns in
// another order do not match. Defaults and constraints are not looked at.
bool Contexto::tieneColumnas(const QString& tabla, const QList<Columna>& columnas, const QString& esquema)
{
    const QList<InfoColumna> actuales = infoColumnas(db_, tabla, esquema);
    // Equal sizes are what makes the shared index of the loop valid; a missing table has size 0
    // and fails here when columns are expected.
    if (actuales.size() != columnas.size()) return false;
    for (qsizetype i = 0; i < columnas.size(); ++i) {
        if (actuales[i].nombre.compare(columnas[i].nombre, Qt::CaseInsensitive) != 0 ||
            actuales[i].tipo.compare(columnas[i].tipo, Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

// Table "T" becomes "Tvieja", a new "T" is created, the rows are copied and "Tvieja" is dropped.
// Each name in columnas must already exist in the old table, because the copy selects by those
// names. Indexes of the old table disappear with it, so they have to be created after this call.
Error Contexto::reconstruye(const QString& tabla, const QList<Columna>& columnas)
{
    if (tieneColumnas(tabla, columnas)) return {};
    const QString vieja = tabla + QStringLiteral("vieja");
    QStringList definiciones, nombres;
    for (const Columna& c : columnas) {
        definiciones << (c.tipo.isEmpty() ? c.nombre : c.nombre + QLatin1Char(' ') + c.tipo);
        nombres << c.nombre;
    }
    if (Error e = db_.exec(QStringLiteral("ALTER TABLE ") + tabla + QStringLiteral(" RENAME TO ") + vieja)) return e;
    if (Error e = db_.exec(QStringLiteral("CREATE TABLE ") + tabla + QStringLiteral(" (") +
                           definiciones.join(QStringLiteral(", ")) + QLatin1Char(')')))
        return e;
    // The INSERT names no columns and so fills by position; nombres and definiciones were filled
    // in the same loop, which keeps both orders equal.
    if (Error e = db_.exec(QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" SELECT ") +
                           nombres.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + vieja))
        return e;
    return db_.exec(QStringLiteral("DROP TABLE ") + vieja);
}

// nombre serves for the look-up alone and sql runs as given, so both must name the same index. An
// index already there stays, even when its definition differs from sql.
Error Contexto::creaIndice(const QString& nombre, const QString& sql)
{
    if (db_.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE"),
                   {nombre})
            .toInt() > 0)
        return {};
    return db_.exec(sql);
}

// As with creaIndice, an existing view keeps its present definition; changing one takes a drop
// beforehand.
Error Contexto::creaVista(const QString& nombre, const QString& sql)
{
    if (db_.viewExists(nombre)) return {};
    return db_.exec(sql);
}

// The first claves columns identify the row and the others are its data: insert when no row has
// the key, otherwise update what differs. With columns A, B, C, values 1, x, y and claves 1, the
// key is A = 1 and the update sets B and C. claves must be at least 1, or the WHERE would have no
// condition, and valores needs one value per column.
Error Contexto::fila(const QString& tabla, const QStringList& columnas, const QVariantList& valores, int claves)
{
    QStringList clave, iguales, asignaciones, marcas;
    QVariantList paramsClave;
    for (int i = 0; i < columnas.size(); ++i) {
        const QString c = q(columnas[i]);
        if (i < claves) {
            // IS also matches a null with a null, where "=" would never find a row whose key holds
            // one.
            clave << c + QStringLiteral(" IS ?");
            paramsClave << valores[i];
        } else {
            iguales << c + QStringLiteral(" IS ?");
            asignaciones << c + QStringLiteral(" = ?");
        }
        marcas << QStringLiteral("?");
    }
    const QString dondeClave = clave.join(QStringLiteral(" AND "));
    Error e;
    const int existentes =
        db_.scalar(QStringLiteral("SELECT count(*) FROM ") + tabla + QStringLiteral(" WHERE ") + dondeClave, paramsClave, &e)
            .toInt();
    // Checked before the count is used, so that a failed read is not taken for a missing row and
    // answered with an insert.
    if (e) return e;
    if (existentes == 0) {
        QStringList todas;
        for (const QString& c : columnas) todas << q(c);
        return db_.exec(QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + todas.join(QLatin1Char(',')) +
                            QStringLiteral(") VALUES (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')'),
                        valores);
    }
    // When all the columns are key there is nothing to set, and an UPDATE with an empty SET would
    // be a syntax error.
    if (asignaciones.isEmpty()) return {};
    const QVariantList resto = valores.mid(claves);
    // The NOT part leaves rows that already hold these values unwritten. Parameters follow the
    // order of the marks: new values, key, new values again; in the example above x, y, 1, x, y.
    return db_.exec(QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + asignaciones.join(QLatin1Char(',')) +
                        QStringLiteral(" WHERE ") + dondeClave + QStringLiteral(" AND NOT (") +
                        iguales.join(QStringLiteral(" AND ")) + QLatin1Char(')'),
                    resto + paramsClave + resto);
}

// Unlike fila, a row with the key is left alone whatever its other columns hold, so values already
// stored there survive.
Error Contexto::filaSiFalta(const QString& tabla, const QStringList& columnas, const QVariantList& valores, int claves)
{
    QStringList clave, todas, marcas;
    for (int i = 0; i < columnas.size(); ++i) {
        if (i < claves) clave << q(columnas[i]) + QStringLiteral(" IS ?");
        todas << q(columnas[i]);
        marcas << QStringLiteral("?");
    }
    Error e;
    const int existentes = db_.scalar(QStringLiteral("SELECT count(*) FROM ") + tabla + QStringLiteral(" WHERE ") +
                                          clave.join(QStringLiteral(" AND ")),
                                      valores.mid(0, claves), &e)
                               .toInt();
    // With the row present e is empty, so this return means success in that case and the failure
    // in the other.
    if (e || existentes > 0) return e;
    return db_.exec(QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + todas.join(QLatin1Char(',')) +
                        QStringLiteral(") VALUES (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')'),
                    valores);
}

// Sets the same values in the rows that meet condicion and do not hold them all yet. The
// parentheses keep an OR inside condicion from mixing with the AND NOT. Setting A to 1 where "B=?
// OR C=?" with 2 and 3 binds 1, 2, 3, 1. valores must not be empty.
Error Contexto::cambia(const QString& tabla, const QList<QPair<QString, QVariant>>& valores, const QString& condicion,
                       const QVariantList& params)
{
    QStringList asignaciones, iguales;
    QVariantList nuevos;
    for (const auto& [columna, valor] : valores) {
        asignaciones << q(columna) + QStringLiteral(" = ?");
        iguales << q(columna) + QStringLiteral(" IS ?");
        nuevos << valor;
    }
    return db_.exec(QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + asignaciones.join(QLatin1Char(',')) +
                        QStringLiteral(" WHERE (") + condicion + QStringLiteral(") AND NOT (") +
                        iguales.join(QStringLiteral(" AND ")) + QLatin1Char(')'),
                    nuevos + params + nuevos);
}

// Makes the table in the incidents schema equal to the one in the update schema, replacing it
// whole when columns or rows differ. Both schemas must be attached to this connection.
Error Contexto::copiaTablaIncidencias(const QString& tabla)
{
    const QList<InfoColumna> origen = infoColumnas(db_, tabla, kEsquemaActualizacion);
    if (origen.isEmpty())
        return Error::make(ErrorNumber::ItemNotFound,
                           QStringLiteral("La base de datos de actualización no tiene la tabla ") + tabla);
    QList<Columna> esperadas;
    for (const InfoColumna& c : origen) esperadas.append({c.nombre, c.tipo});

    const QString inc = prefijo(kEsquemaIncidencias) + q(tabla);
    const QString act = prefijo(kEsquemaActualizacion) + q(tabla);
    if (tieneColumnas(tabla, esperadas, kEsquemaIncidencias)) {
        // Same rows, counted with their repetitions.
        Error e;
        // EXCEPT works on sets and would hide repeated rows, so each distinct row carries its
        // count: a row held twice in one table and once in the other gives (row, 2) against (row,
        // 1), which differ.
        const QString agrupadas = QStringLiteral("SELECT *, count(*) FROM %1 GROUP BY ") + [&] {
            QStringList n;
            for (const InfoColumna& c : origen) n << q(c.nombre);
            return n.join(QLatin1Char(','));
        }();
        // Both directions are needed: one EXCEPT finds what the update has and the copy lacks, the
        // other what is left over in the copy.
        const int distintas =
            db_.scalar(QStringLiteral("SELECT count(*) FROM (") + agrupadas.arg(act) + QStringLiteral(" EXCEPT ") +
                           agrupadas.arg(inc) + QStringLiteral(") "),
                       {}, &e)
                .toInt() +
            db_.scalar(QStringLiteral("SELECT count(*) FROM (") + agrupadas.arg(inc) + QStringLiteral(" EXCEPT ") +
                           agrupadas.arg(act) + QStringLiteral(") "),
                       {}, &e)
                .toInt();
        if (e) return e;
        if (distintas == 0) return {};
    }
    // The new table takes names, types and defaults from the source; keys and NOT NULL are not
    // carried over.
    QStringList definiciones;
    for (const InfoColumna& c : origen) {
        QString d = q(c.nombre);
        if (!c.tipo.isEmpty()) d += QLatin1Char(' ') + c.tipo;
        if (!c.defecto.isNull()) d += QStringLiteral(" DEFAULT ") + c.defecto.toString();
        definiciones << d;
    }
    if (Error e = db_.exec(QStringLiteral("DROP TABLE IF EXISTS ") + inc)) return e;
    if (Error e = db_.exec(QStringLiteral("CREATE TABLE ") + inc + QStringLiteral(" (") +
                           definiciones.join(QStringLiteral(", ")) + QLatin1Char(')')))
        return e;
    // SELECT * fits by position because the table was just created from the source's own column
    // order.
    return db_.exec(QStringLiteral("INSERT INTO ") + inc + QStringLiteral(" SELECT * FROM ") + act);
}

// The prompter of entorno_ is dereferenced here, so it must be set before a script runs.
Error Contexto::script(const QString& nombre)
{
    return Funciones::EjecutaScript(db_, entorno_.carpetaPrograma, nombre, *entorno_.prompter);
}

}  // namespace Actualizacion
