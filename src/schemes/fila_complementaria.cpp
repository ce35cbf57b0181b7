/*
 * Moves one application's row between its table and a FilaSolicitud through the data object, which
 * holds the current row of each table: LeerFila loads it, Campo gets or sets a column, and
 * Actualizar, Nuevo or Borrar store the result. Write and delete therefore read the row again
 * first. existe decides between insert and update, and sello says which version an update may
 * replace. No transaction is opened here; the caller supplies it.
 */
#include "schemes/fila_complementaria.h"

#include "shell/db/cclasedatosado.h"
#include "shell/text/value_readers.h"

namespace Complementarias {

namespace {

const QString kSelloFila = QStringLiteral("Fecha_Modificacion");

// The key condition of a table of the family: D00ICR -> "FICRCIFNIF=? AND FICRCODSOL=?".
QString condicionFila(const QString& tabla)
{
    // Drops the first three characters, so D00ADI gives "ADI". One arg call fills both %1 places,
    // and the question marks take the CIF/NIF and then the application number.
    const QString codigo = tabla.mid(3).toUpper();
    return QStringLiteral("F%1CIFNIF=? AND F%1CODSOL=?").arg(codigo);
}

// False means either no row or a failed read; only e tells them apart.
bool leeFila(cClaseDatosADO& datos, const QString& tabla, const QString& cifNif, int solicitud, Error& e)
{
    return datos.LeerFila(tabla, condicionFila(tabla), {cifNif, solicitud}, e);
}

}  // namespace

bool FilaSolicitud::marca(const QString& campo) const { return Values::asFlag(valores.value(campo)); }

QString FilaSolicitud::texto(const QString& campo) const { return Values::asText(valores.value(campo)); }

Error LeeFilaSolicitud(cClaseDatosADO& datos, const QString& tabla, const QString& cifNif, int solicitud,
                       const QStringList& campos, FilaSolicitud& fila)
{
    // Starts from an empty fila, so after a failed read no values or stamp of an earlier
    // application remain.
    fila = {};
    fila.tabla = tabla;
    Error e;
    fila.existe = leeFila(datos, tabla, cifNif, solicitud, e);
    if (e) return e;
    for (const QString& c : campos) fila.valores.insert(c, fila.existe ? datos.Campo(tabla, c) : QVariant());
    if (fila.existe) fila.sello = datos.Campo(tabla, kSelloFila);
    return {};
}

Error EscribeFilaSolicitud(cClaseDatosADO& datos, const QString& cifNif, int solicitud, FilaSolicitud& fila)
{
    const QString& tabla = fila.tabla;
    Error e;
    const bool hay = leeFila(datos, tabla, cifNif, solicitud, e);
    if (e) return e;
    if (fila.existe && !hay) return Error::make(ErrorNumber::RowGone, tabla);
    // Somebody else gave the application its row since it was read.
    if (!fila.existe && hay) return datos.FilaCambiada();
    if (!fila.existe) {
        // The key columns are set here because valores carries only the fields the window works
        // with.
        if ((e = datos.InicializaTabla(tabla))) return e;
        const QString codigo = tabla.mid(3).toUpper();
        datos.Campo(tabla, QStringLiteral("F%1CIFNIF").arg(codigo), cifNif);
        datos.Campo(tabla, QStringLiteral("F%1CODSOL").arg(codigo), solicitud);
    } else {
        // Replaces the stamp leeFila has just loaded with the one the window read. With the fresh
        // stamp, the update would pass its check and overwrite another user's change.
        datos.Campo(tabla, kSelloFila, fila.sello);
    }
    for (auto it = fila.valores.cbegin(); it != fila.valores.cend(); ++it) datos.Campo(tabla, it.key(), it.value());
    if ((e = fila.existe ? datos.Actualizar(tabla, false) : datos.Nuevo(tabla, false))) return e;
    fila.existe = true;
    // Picks up the stamp of this write, so the same fila can be saved again without a new read.
    fila.sello = datos.Campo(tabla, kSelloFila);
    return {};
}

Error BorraFilaSolicitud(cClaseDatosADO& datos, const QString& cifNif, int solicitud, FilaSolicitud& fila)
{
    Error e;
    if (!leeFila(datos, fila.tabla, cifNif, solicitud, e)) return e ? e : Error::make(ErrorNumber::RowGone, fila.tabla);
    if ((e = datos.Borrar(fila.tabla, false))) return e;
    fila.existe = false;
    fila.sello = {};
    return {};
}

}  // namespace Complementarias
