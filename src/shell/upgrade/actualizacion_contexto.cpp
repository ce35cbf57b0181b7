#include <QRegularExpression>
#include <sqlite3.h>

#include "shell/upgrade/actualizacion_pasos.h"
#include "shell/db/sqlite.h"
#include "shell/upgrade/funciones_actualizar.h"

namespace Actualizacion {

namespace {

QString q(const QString& nombre) { return QLatin1Char('"') + nombre + QLatin1Char('"'); }

QString prefijo(const QString& esquema) { return esquema.isEmpty() ? QString() : esquema + QLatin1Char('.'); }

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
    static const QRegularExpression patron(
        QStringLiteral("^([A-Za-z][A-Za-z ]*(\\(\\s*[0-9]+\\s*(,\\s*[0-9]+\\s*)?\\))?)?$"));
    return patron.match(tipo).hasMatch();
}

// A default that is a plain value: a number, a quoted text, NULL or the current date and time.
bool defectoValido(const QVariant& defecto)
{
    if (defecto.isNull()) return true;
    static const QRegularExpression patron(
        QStringLiteral("^([-+]?[0-9]+(\\.[0-9]+)?|'([^']|'')*'|NULL|CURRENT_TIME|CURRENT_DATE|CURRENT_TIMESTAMP)$"),
        QRegularExpression::CaseInsensitiveOption);
    return patron.match(defecto.toString()).hasMatch();
}

}  // namespace

bool NombreValido(const QString& nombre)
{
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
    if (existeColumna(tabla, columna)) return {};
    return db_.exec(QStringLiteral("ALTER TABLE ") + tabla + QStringLiteral(" ADD COLUMN ") + columna +
                    QLatin1Char(' ') + definicion);
}

bool Contexto::tieneColumnas(const QString& tabla, const QList<Columna>& columnas, const QString& esquema)
{
    const QList<InfoColumna> actuales = infoColumnas(db_, tabla, esquema);
    if (actuales.size() != columnas.size()) return false;
    for (qsizetype i = 0; i < columnas.size(); ++i) {
        if (actuales[i].nombre.compare(columnas[i].nombre, Qt::CaseInsensitive) != 0 ||
            actuales[i].tipo.compare(columnas[i].tipo, Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

Error Contexto::reconstruye(const QString& tabla, const QList<Columna>& columnas)
{
    const QString vieja = tabla + QStringLiteral("vieja");
    if (db_.tableExists(vieja)) return completaReconstruccion(tabla, columnas);
    if (tieneColumnas(tabla, columnas)) return {};
    if (Error e = db_.exec(QStringLiteral("ALTER TABLE ") + tabla + QStringLiteral(" RENAME TO ") + vieja)) return e;
    return completaReconstruccion(tabla, columnas);
}

Error Contexto::completaReconstruccion(const QString& tabla, const QList<Columna>& columnas)
{
    const QString vieja = tabla + QStringLiteral("vieja");
    QStringList definiciones, nombres;
    for (const Columna& c : columnas) {
        definiciones << (c.tipo.isEmpty() ? c.nombre : c.nombre + QLatin1Char(' ') + c.tipo);
        nombres << c.nombre;
    }
    const QString lista = nombres.join(QLatin1Char(','));
    if (!db_.tableExists(tabla)) {
        if (Error e = db_.exec(QStringLiteral("CREATE TABLE ") + tabla + QStringLiteral(" (") +
                               definiciones.join(QStringLiteral(", ")) + QLatin1Char(')')))
            return e;
    }
    Error e;
    const bool conFilas =
        db_.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM ") + tabla + QLatin1Char(')'), {}, &e).toBool();
    if (e) return e;
    if (!conFilas) {
        e = db_.exec(QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + lista +
                     QStringLiteral(") SELECT ") + lista + QStringLiteral(" FROM ") + vieja);
    } else {
        // The copy's rows the table lacks, compared as the table holds them: through a table of its types.
        const QString tipadas = QStringLiteral("temp.reconstruida");
        e = db_.exec(QStringLiteral("CREATE TABLE ") + tipadas + QStringLiteral(" (") +
                     definiciones.join(QStringLiteral(", ")) + QLatin1Char(')'));
        if (!e)
            e = db_.exec(QStringLiteral("INSERT INTO ") + tipadas + QStringLiteral(" SELECT ") + lista +
                         QStringLiteral(" FROM ") + vieja);
        if (!e)
            e = db_.exec(QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + lista +
                         QStringLiteral(") SELECT * FROM ") + tipadas + QStringLiteral(" EXCEPT SELECT ") + lista +
                         QStringLiteral(" FROM ") + tabla);
        if (Error x = db_.exec(QStringLiteral("DROP TABLE IF EXISTS ") + tipadas); !e) e = x;
    }
    if (e) return e;
    return db_.exec(QStringLiteral("DROP TABLE ") + vieja);
}

Error Contexto::creaIndice(const QString& nombre, const QString& sql)
{
    if (db_.scalar(
               QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE"),
               {nombre})
            .toInt() > 0)
        return {};
    return db_.exec(sql);
}

Error Contexto::creaVista(const QString& nombre, const QString& sql)
{
    if (db_.viewExists(nombre)) return {};
    return db_.exec(sql);
}

Error Contexto::fila(const QString& tabla, const QStringList& columnas, const QVariantList& valores, int claves)
{
    QStringList clave, iguales, asignaciones, marcas;
    QVariantList paramsClave;
    for (int i = 0; i < columnas.size(); ++i) {
        const QString c = q(columnas[i]);
        if (i < claves) {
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
    if (asignaciones.isEmpty()) return {};
    const QVariantList resto = valores.mid(claves);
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
    return db_.exec(QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + asignaciones.join(QLatin1Char(',')) +
                        QStringLiteral(" WHERE (") + condicion + QStringLiteral(") AND NOT (") +
                        iguales.join(QStringLiteral(" AND ")) + QLatin1Char(')'),
                    nuevos + params + nuevos);
}

Error Contexto::copiaTablaIncidencias(const QString& tabla)
{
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
        if (!NombreValido(c.nombre) || !tipoValido(c.tipo) || !defectoValido(c.defecto))
            return Error::make(ErrorNumber::ItemNotFound,
                               QStringLiteral("La base de datos de actualización tiene una columna no válida en la "
                                              "tabla ") +
                                   tabla + QStringLiteral(": ") + c.nombre);
        esperadas.append({c.nombre, c.tipo});
    }

    // Every row of a table, each as one comparable text, in stored order; the values themselves beside.
    auto lee = [&](SqliteDatabase& db, const QString& nombre, QList<QVariantList>* valores, Error& e) {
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
    QStringList deOrigen = lee(act, q(tabla), &nuevas, e);
    if (e) return e;
    if (tieneColumnas(tabla, esperadas, kEsquemaIncidencias)) {
        QStringList actuales = lee(db_, inc, nullptr, e);
        if (e) return e;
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
    if ((e = db_.exec(QStringLiteral("DROP TABLE IF EXISTS ") + inc))) return e;
    if ((e = db_.exec(QStringLiteral("CREATE TABLE ") + inc + QStringLiteral(" (") +
                      definiciones.join(QStringLiteral(", ")) + QLatin1Char(')'))))
        return e;
    SqliteStatement insercion = db_.prepare(QStringLiteral("INSERT INTO ") + inc + QStringLiteral(" VALUES (") +
                                                marcas.join(QLatin1Char(',')) + QLatin1Char(')'),
                                            &e);
    if (e) return e;
    for (const QVariantList& fila : nuevas) {
        insercion.reset();
        if ((e = insercion.bindAll(fila))) return e;
        if ((e = insercion.execute())) return e;
    }
    return {};
}

Error Contexto::script(const QString& nombre)
{
    return Funciones::EjecutaScript(db_, entorno_.carpetaPrograma, nombre, *entorno_.prompter);
}

}  // namespace Actualizacion
