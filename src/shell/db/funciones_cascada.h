#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include "shell/text/error.h"

class cClaseDatosADO;

// The database declares no foreign keys: the dependants of a parent row are deleted or re-keyed by two fixed
// cascades. The caller deletes or updates the parent row itself. Each call runs in one transaction (joining the
// caller's when one is open): a failure undoes the whole cascade and dooms the caller's transaction, so nothing is
// left half-written. Errors are returned, not shown; the caller reports them.
namespace Funciones {

// Deletes the rows of a table that match the condition (SQL with ? placeholders and its values).
[[nodiscard]] Error BorrarDeTabla(cClaseDatosADO& datos, const QString& tabla, const QString& condicion,
                                  const QVariantList& valores);

// Deletes the dependants of the parent row with key K (K0 the CIF/NIF, then the parent's further key elements; a
// shorter key widens the delete). A table that is not a parent deletes nothing.
[[nodiscard]] Error BorrarEnCascada(cClaseDatosADO& datos, const QString& tablaPadre, const QVariantList& clave);

// UPDATE tabla SET c0 = new0, c1 = new1 ... WHERE c0 = old0 AND c1 = old1 ..., one term per column; extra key
// values are ignored.
[[nodiscard]] Error ActualizarTabla(cClaseDatosADO& datos, const QString& tabla, const QStringList& columnas,
                                    const QVariantList& anteriores, const QVariantList& nuevos);

// Rewrites the key columns of the parent's dependants from the old key to the new one; nothing when they are equal.
[[nodiscard]] Error ActualizarEnCascada(cClaseDatosADO& datos, const QString& tablaPadre, const QVariantList& anterior,
                                        const QVariantList& nuevo);

}  // namespace Funciones
