/*
 * Carries out the changes that the version steps ask for: adding columns, rebuilding tables,
 * writing rows and copying tables from the update database. Most of these methods first compare
 * what is stored with what is wanted and write only the difference, so a step that was cut short
 * can be run again. Data flows through SQL on the database being updated, while
 * copiaTablaIncidencias reads from a second, optional one. Values are bound as parameters, but
 * table names, conditions and definitions go into the SQL as text and must come from the code or
 * be checked first.
 */
#include <QRegularExpression>
#include <sqlite3.h>

#include "shell/upgrade/actualizacion_pasos.h"
#include "shell/db/sqlite.h"
#include "shell/upgrade/funciones_actualizar.h"

namespace Actualizacion {

namespace {

// The name must not contain a double quote, as none is doubled here. Column names read from the
// update database pass NombreValido before they get this far.
QString q(const QString& nombre) { return QLatin1Char('"') + nombre + QLatin1Char('"'); }

QString prefijo(const QString& esquema) { return esquema.isEmpty() ? QString() : esquema + QLatin1Char('.'); }

// defecto is null for a column without a default. Otherwise it holds the default as SQL text, so a
// text default comes with its quotes, as in 'N'.
struct InfoColumna {
    QString nombre;
    QString tipo;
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

// A declared type as a table definition may carry it: words, and a size in brackets.
bool tipoValido(const QString& tipo)
{
    // TEXT, VARCHAR(20) and DECIMAL(10, 2) match. So does an empty text, because SQLite allows
    // columns without a type.
    static const QRegularExpression patron(
        QStringLiteral("^([A-Za-z][A-Za-z ]*(\\(\\s*[0-9]+\\s*(,\\s*[0-9]+\\s*)?\\))?)?$"));
    return patron.match(tipo).hasMatch();
}

// A default that is a plain value: a number, a quoted text, NULL or the current date and time.
bool defectoValido(const QVariant& defecto)
{
    if (defecto.isNull()) return true;
    // -1.5 and 'it''s' match, the inner quote being doubled. An expression such as datetime('now')
    // doesn't, nor does 1e3.
    static const QRegularExpression patron(
        QStringLiteral("^([-+]?[0-9]+(\\.[0-9]+)?|'([^']|'')*'|NULL|CURRENT_TIME|CURRENT_DATE|CURRENT_TIMESTAMP)$"),
        QRegularExpression::CaseInsensitiveOption);
    return patron.match(defecto.toString()).hasMatch();
}

}  // namespace

bool NombreValido(const QString& nombre)
{
    // Letters of other alphabets and accented ones count, so año is accepted. An empty name, a
    // leading digit, a space, a dot or a quote is refused.
    static const QRegularExpression patron(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_]*$"));
    return patron.match(nombre).hasMatch();
}

Error Contexto::ejecuta(const QString& sql, const QVariantList& params) { return db_.exec(sql, params); }

QStringList Contexto::columnas(const QString& tabla) { return db_.columns(tabla); }

bool Contexto::existeColumna(const QString& tabla, const QString& columna)
{
    return Funciones::ExisteCampo(db_.columns(tabla), columna);
}

Error Contexto::añadeColumna(const QString& tabla, const QString& columna, const QString& definicion)
{
    // SQLite reports an error when a column is added twice, so an existing one ends the call with
    // success. Its type and default are not compared with definicion.
    if (existeColumna(tabla, columna)) return {};
    return db_.exec(QStringLiteral("ALTER TABLE ") + tabla + QStringLiteral(" ADD COLUMN ") + columna +
                    QLatin1Char(' ') + definicion);
}

bool Contexto::tieneColumnas(const QString& tabla, const QList<Columna>& columnas, const QString& esquema)
{
    const QList<InfoColumna> actuales = infoColumnas(db_, tabla, esquema);
    // Order counts as well as content, because the columns are compared place by place. Defaults
    // and constraints play no part. An absent table reads as having no columns and so fails
    // against a list that isn't empty.
    if (actuales.size() != columnas.size()) return false;
    for (qsizetype i = 0; i < columnas.size(); ++i) {
        if (actuales[i].nombre.compare(columnas[i].nombre, Qt::CaseInsensitive) != 0 ||
            actuales[i].tipo.compare(columnas[i].tipo, Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

Error Contexto::reconstruye(const QString& tabla, const QList<Columna>& columnas, int claves)
{
    const QString vieja = tabla + QStringLiteral("vieja");
    // A table with the suffix is the sign of a rebuild that was cut short, so it is looked for
    // first. By then the new table may already have the right columns but lack rows, and the
    // column check alone would take the work as done.
    if (db_.tableExists(vieja)) return completaReconstruccion(tabla, columnas, claves);
    if (tieneColumnas(tabla, columnas)) return {};
    if (Error e = db_.exec(QStringLiteral("ALTER TABLE ") + tabla + QStringLiteral(" RENAME TO ") + vieja)) return e;
    return completaReconstruccion(tabla, columnas, claves);
}

Error Contexto::completaReconstruccion(const QString& tabla, const QList<Columna>& columnas, int claves,
                                       const std::function<Error(const QString& filas)>& corrige)
{
    // The renamed table stays the source until the last statement drops it. A cut at an earlier
    // point therefore leaves the rows there, and the next call can begin this method again.
    const QString vieja = tabla + QStringLiteral("vieja");
    QStringList definiciones, nombres;
    for (const Columna& c : columnas) {
        definiciones << (c.tipo.isEmpty() ? c.nombre : c.nombre + QLatin1Char(' ') + c.tipo);
        nombres << c.nombre;
    }
    const QString lista = nombres.join(QLatin1Char(','));
    // After a cut the new table may exist with some rows in it. It is kept, and the steps below
    // add what it lacks.
    if (!db_.tableExists(tabla)) {
        if (Error e = db_.exec(QStringLiteral("CREATE TABLE ") + tabla + QStringLiteral(" (") +
                               definiciones.join(QStringLiteral(", ")) + QLatin1Char(')')))
            return e;
    }
    // The copy's rows, typed as the table types them and put right as the later steps put the table right, then
    // those whose key the table holds left out. Duplicates stay: an uncut rebuild copies every row.
    const QString tipadas = QStringLiteral("temp.reconstruida");
    // Passing through a table with the new types makes the values comparable with those stored:
    // the text '5' becomes 5 in an INTEGER column. From here errors are kept in e instead of being
    // returned, so that the temporary table gets dropped.
    Error e = db_.exec(QStringLiteral("CREATE TABLE ") + tipadas + QStringLiteral(" (") +
                       definiciones.join(QStringLiteral(", ")) + QLatin1Char(')'));
    if (!e)
        e = db_.exec(QStringLiteral("INSERT INTO ") + tipadas + QStringLiteral(" (") + lista +
                     QStringLiteral(") SELECT ") + lista + QStringLiteral(" FROM ") + vieja +
                     QStringLiteral(" ORDER BY rowid"));
    // The correction comes before the comparison, so that rows are matched and inserted in their
    // corrected form.
    if (!e && corrige) e = corrige(tipadas);
    if (!e) {
        // A join, which SQLite indexes, rather than a look-up of each row that would read the whole table each time.
        QStringList clave, todas, sinNulos;
        // The first claves columns form the key, so claves must be at least 1; with 0 the
        // conditions would come out empty. IS also matches null with null, which = doesn't.
        for (qsizetype i = 0; i < nombres.size(); ++i) {
            const QString igual = QStringLiteral("t.%1 IS r.%1").arg(nombres[i]);
            todas << igual;
            if (i < claves) {
                clave << igual;
                sinNulos << QStringLiteral("r.%1 IS NOT NULL").arg(nombres[i]);
            }
        }
        const auto quitaLasQueTiene = [&](const QStringList& iguales, const QString& donde) {
            return db_.exec(
                QStringLiteral("DELETE FROM ") + tipadas + QStringLiteral(" WHERE rowid IN (SELECT r.rowid FROM ") +
                tipadas + QStringLiteral(" AS r JOIN ") + tabla + QStringLiteral(" AS t ON ") +
                iguales.join(QStringLiteral(" AND ")) + QStringLiteral(" WHERE ") + donde + QLatin1Char(')'));
        };
        // A row whose key is complete is left out when the table has that key, even if other
        // columns differ. A key with a null in it doesn't identify a row, so such a row is left
        // out only when the table holds one equal in every listed column.
        const QString conClave = sinNulos.join(QStringLiteral(" AND "));
        e = quitaLasQueTiene(clave, conClave);
        if (!e) e = quitaLasQueTiene(todas, QStringLiteral("NOT (") + conClave + QLatin1Char(')'));
    }
    if (!e)
        e = db_.exec(QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + lista +
                     QStringLiteral(") SELECT ") + lista + QStringLiteral(" FROM ") + tipadas +
                     QStringLiteral(" ORDER BY rowid"));
    // Runs after a failure too, since a temporary table left behind would make the next CREATE on
    // this connection fail. Its own error is reported only if nothing failed before, so the first
    // cause isn't hidden.
    if (Error x = db_.exec(QStringLiteral("DROP TABLE IF EXISTS ") + tipadas); !e) e = x;
    if (e) return e;
    return db_.exec(QStringLiteral("DROP TABLE ") + vieja);
}

Error Contexto::creaIndice(const QString& nombre, const QString& sql)
{
    // The name is compared without regard to case, as SQLite does with its own names. Just the
    // name decides: an index that exists under it with other columns is kept.
    if (db_.scalar(
               QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE"),
               {nombre})
            .toInt() > 0)
        return {};
    return db_.exec(sql);
}

Error Contexto::creaVista(const QString& nombre, const QString& sql)
{
    // A view of that name is kept whatever its text, so a new definition takes effect only once
    // the old view has been dropped.
    if (db_.viewExists(nombre)) return {};
    return db_.exec(sql);
}

Error Contexto::fila(const QString& tabla, const QStringList& columnas, const QVariantList& valores, int claves)
{
    // Inserts the row, or updates it where the key exists. The first claves columns are the key,
    // and valores must have a value for each column, in the same order.
    QStringList clave, iguales, asignaciones, marcas;
    QVariantList paramsClave;
    for (int i = 0; i < columnas.size(); ++i) {
        const QString c = q(columnas[i]);
        if (i < claves) {
            // IS lets a null in the key find a row that has a null there, where = would find none
            // and lead to a second insert.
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
        db_.scalar(QStringLiteral("SELECT count(*) FROM ") + tabla + QStringLiteral(" WHERE ") + dondeClave,
                   paramsClave, &e)
            .toInt();
    if (e) return e;
    if (existentes == 0) {
        QStringList todas;
        for (const QString& c : columnas) todas << q(c);
        return db_.exec(QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + todas.join(QLatin1Char(',')) +
                            QStringLiteral(") VALUES (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')'),
                        valores);
    }
    // With nothing beyond the key there is nothing to update, and SET would be empty.
    if (asignaciones.isEmpty()) return {};
    const QVariantList resto = valores.mid(claves);
    // The last condition skips rows that already hold the values. For columns Id, A and B with Id
    // as key, the bound values are A, B, Id, A, B: first for SET, then for the key, then for the
    // comparison. The order must follow that of the question marks.
    return db_.exec(QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + asignaciones.join(QLatin1Char(',')) +
                        QStringLiteral(" WHERE ") + dondeClave + QStringLiteral(" AND NOT (") +
                        iguales.join(QStringLiteral(" AND ")) + QLatin1Char(')'),
                    resto + paramsClave + resto);
}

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
    // One return serves two cases: a failed count gives its error, and an existing row gives an
    // empty error, which means success. The row's other columns aren't compared.
    if (e || existentes > 0) return e;
    return db_.exec(QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + todas.join(QLatin1Char(',')) +
                        QStringLiteral(") VALUES (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')'),
                    valores);
}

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
    // condicion is SQL text with its own question marks, and the brackets keep an OR inside it
    // from escaping the second test. The parameters go in as new values, condition values, new
    // values; changing a name by CIF binds name, CIF, name. Rows that already hold the values are
    // skipped.
    return db_.exec(QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + asignaciones.join(QLatin1Char(',')) +
                        QStringLiteral(" WHERE (") + condicion + QStringLiteral(") AND NOT (") +
                        iguales.join(QStringLiteral(" AND ")) + QLatin1Char(')'),
                    nuevos + params + nuevos);
}

Error Contexto::copiaTablaIncidencias(const QString& tabla)
{
    // The update database is optional for a Contexto, so a step that needs it fails here with an
    // error before using the pointer.
    if (!actualizacion_)
        return Error::make(ErrorNumber::ItemNotFound, QStringLiteral("No hay base de datos de actualización"));
    SqliteDatabase& act = *actualizacion_;
    const QList<InfoColumna> origen = infoColumnas(act, tabla);
    if (origen.isEmpty())
        return Error::make(ErrorNumber::ItemNotFound,
                           QStringLiteral("La base de datos de actualización no tiene la tabla ") + tabla);
    // The update database is a file: its names, types and defaults reach the table definition only when plain.
    QList<Columna> esperadas;
    for (const InfoColumna& c : origen) {
        // These checks come before the DROP, so a refused column leaves the present incidences
        // table as it was.
        if (!NombreValido(c.nombre) || !tipoValido(c.tipo) || !defectoValido(c.defecto))
            return Error::make(ErrorNumber::ItemNotFound,
                               QStringLiteral("La base de datos de actualización tiene una columna no válida en la "
                                              "tabla ") +
                                   tabla + QStringLiteral(": ") + c.nombre);
        esperadas.append({c.nombre, c.tipo});
    }

    // Every row of a table, each as one comparable text, in stored order; the values themselves beside.
    auto lee = [&](SqliteDatabase& db, const QString& nombre, QList<QVariantList>* valores, Error& e) {
        // The type number in front of each value keeps the number 5 and the text 5 from comparing
        // equal. valores may be null when the caller needs just the texts for comparison.
        QStringList filas;
        SqliteStatement st =
            db.prepare(QStringLiteral("SELECT * FROM ") + nombre + QStringLiteral(" ORDER BY rowid"), &e);
        if (e) return filas;
        for (;;) {
            const int rc = st.step();
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) {
                e = db.errorFor(rc);
                break;
            }
            QVariantList fila;
            QString texto;
            for (int i = 0; i < st.columnCount(); ++i) {
                const QVariant v = st.column(i);
                fila << v;
                texto += QString::number(v.typeId()) + QLatin1Char(':') + v.toString() + QChar(0x1f);
            }
            filas << texto;
            if (valores) valores->append(fila);
        }
        return filas;
    };

    const QString inc = prefijo(kEsquemaIncidencias) + q(tabla);
    Error e;
    QList<QVariantList> nuevas;
    // The source is read in full before the target is dropped, so a read error leaves the target
    // untouched.
    QStringList deOrigen = lee(act, q(tabla), &nuevas, e);
    if (e) return e;
    if (tieneColumnas(tabla, esperadas, kEsquemaIncidencias)) {
        QStringList actuales = lee(db_, inc, nullptr, e);
        if (e) return e;
        // Sorting makes the comparison independent of stored order while still counting
        // duplicates. Only the texts are sorted; nuevas keeps the source order for the inserts
        // below. If both lists agree, nothing is written.
        deOrigen.sort();
        actuales.sort();
        if (deOrigen == actuales) return {};
    }
    QStringList definiciones, marcas;
    for (const InfoColumna& c : origen) {
        QString d = q(c.nombre);
        if (!c.tipo.isEmpty()) d += QLatin1Char(' ') + c.tipo;
        if (!c.defecto.isNull()) d += QStringLiteral(" DEFAULT ") + c.defecto.toString();
        definiciones << d;
        marcas << QStringLiteral("?");
    }
    // A failure after this point can leave the table absent or partly filled. The next run then
    // finds a difference from the source and copies it again from the start.
    if ((e = db_.exec(QStringLiteral("DROP TABLE IF EXISTS ") + inc))) return e;
    if ((e = db_.exec(QStringLiteral("CREATE TABLE ") + inc + QStringLiteral(" (") +
                      definiciones.join(QStringLiteral(", ")) + QLatin1Char(')'))))
        return e;
    // No column names are given because the table was just created from the same list, so values
    // and columns agree by position.
    SqliteStatement insercion = db_.prepare(QStringLiteral("INSERT INTO ") + inc + QStringLiteral(" VALUES (") +
                                                marcas.join(QLatin1Char(',')) + QLatin1Char(')'),
                                            &e);
    if (e) return e;
    for (const QVariantList& fila : nuevas) {
        // The statement is reused for each row and must be reset before new values are bound.
        insercion.reset();
        if ((e = insercion.bindAll(fila))) return e;
        if ((e = insercion.execute())) return e;
    }
    return {};
}

Error Contexto::script(const QString& nombre)
{
    // The prompter is dereferenced here, so the environment must hold one before a step runs a
    // script. The script is looked for by name with the program folder, and its error goes back to
    // the step.
    return Funciones::EjecutaScript(db_, entorno_.carpetaPrograma, nombre, *entorno_.prompter);
}

}  // namespace Actualizacion
