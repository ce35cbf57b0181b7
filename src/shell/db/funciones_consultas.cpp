#include "shell/db/funciones_consultas.h"

#include <QRegularExpression>
#include <sqlite3.h>

#include "shell/db/cclasedatosado.h"
#include "shell/db/query_catalog.h"
#include "shell/session/sesion.h"
#include "shell/session/settings.h"
#include "shell/db/sqlite.h"

namespace Funciones {

namespace {
bool isPlainCode(const QString& code)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9]{1,10}$"));
    return pattern.match(code).hasMatch();
}

Error missingQuery(const QString& nombre)
{
    Error e = ConsultaSinTexto();
    e.description = QStringLiteral("Consulta: ") + nombre + QStringLiteral(", ") + e.description;
    return e;
}
}  // namespace

Error ConsultaSinTexto()
{
    return Error::make(ErrorNumber::ItemNotFound, QStringLiteral("No se ha definido el texto de la consulta"));
}

QString DameConsulta(QString& nombre, const QString& usuario, const QString& region)
{
    QString text = QueryCatalog::instance().lookup(nombre);
    if (text.contains(QLatin1String("{u}"))) {
        if (!TabParams::isValidUserCode(usuario)) return {};
        text.replace(QLatin1String("{u}"), usuario);
    }
    if (text.contains(QLatin1String("{r}"))) {
        const QString code = region.isEmpty() ? Settings::codigoComunidad() : region;
        if (!isPlainCode(code)) return {};
        text.replace(QLatin1String("{r}"), code);
    }
    return text;
}

QString DameConsulta(QString& nombre) { return DameConsulta(nombre, Sesion.sCodigoUsuario); }

Error CrearTablaParametros(SqliteDatabase& db, const QString& codigo)
{
    const QString where = QStringLiteral("CrearTablaParametros");
    if (!TabParams::isValidUserCode(codigo)) {
        return Error::make(TabParams::InvalidName, QStringLiteral("El código de usuario no es válido: ") + codigo,
                           QString(), where);
    }
    Error e;
    const QVariant found = db.scalar(
        QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE tbl_name = ? COLLATE NOCASE"),
        {TabParams::tableName(codigo)}, &e);
    if (e) return e.at(QString(), where);
    if (found.isValid()) return {};

    // A table without its views would never be completed (the next call finds the table), so the objects are
    // created together or not at all.
    const bool outer = !db.inTransaction();
    const QString begin = outer ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT tabparams");
    if ((e = db.execScript(begin))) return e.at(QString(), where);
    e = db.execScript(TabParams::creationScript(codigo));
    if (e) {
        db.execScript(outer ? QStringLiteral("ROLLBACK")
                            : QStringLiteral("ROLLBACK TO tabparams; RELEASE tabparams"));
        return e.at(QString(), where);
    }
    if ((e = db.execScript(outer ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE tabparams")))) {
        if (outer) db.execScript(QStringLiteral("ROLLBACK"));
        return e.at(QString(), where);
    }
    return {};
}

Error GuardaParametros(cClaseDatosADO& datos, const TabParams::Parameters& parametros)
{
    const QString where = QStringLiteral("GuardaParametros");
    QString sql;
    QVariantList values;
    Error e = TabParams::updateStatement(datos.Usuario(), parametros, sql, values);
    if (!e && !sql.isEmpty()) e = datos.Ejecutar(sql, false, values);
    if (e) e.at(QString(), where);
    return e;
}

Error CargaDatosArray(cClaseDatosADO& datos, QString& nombre, RowArray& array)
{
    return CargaDatosArray(datos, nombre, array, {});
}

Error CargaDatosArray(cClaseDatosADO& datos, QString& nombre, RowArray& array, const QVariantList& valores,
                      int* columnas)
{
    const QString where = QStringLiteral("CargaDatosArray");
    const QString sql = DameConsulta(nombre, datos.Usuario());
    if (sql.trimmed().isEmpty()) return missingQuery(nombre).at(QString(), where);
    SqliteDatabase& db = datos.Conexion();
    Error e;
    SqliteStatement st = db.prepare(sql, &e);
    if (e) return e.at(QString(), where);
    if (!st.isValid()) return missingQuery(nombre).at(QString(), where);
    if (!valores.isEmpty() && (e = st.bindAll(valores))) return e.at(QString(), where);
    RowArray out(st.columnCount());
    for (;;) {
        const int rc = st.step();
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) return db.errorFor(rc).at(QString(), where);
        for (int c = 0; c < out.size(); ++c) out[c] << st.column(c);
    }
    if (columnas) *columnas = static_cast<int>(out.size());
    if (!out.isEmpty() && out.first().isEmpty()) out.clear();
    array = out;
    return {};
}

}  // namespace Funciones
