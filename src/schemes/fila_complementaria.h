#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include "shell/text/error.h"

class cClaseDatosADO;

// The one row that some scheme windows keep per application in a table of their own (D00ICR, D00ADI, D00ALD), keyed
// by F + the table's code + CIFNIF and CODSOL: read into plain values with the stamp it was read with, and written
// back as a new row or over the row read.
namespace Complementarias {

struct FilaSolicitud {
    QString tabla;
    bool existe = false;  // the application has the row
    QVariantMap valores;  // the fields read or to write, by name
    QVariant sello;       // Fecha_Modificacion of the row as read or last written

    QVariant valor(const QString& campo) const { return valores.value(campo); }
    bool marca(const QString& campo) const;
    QString texto(const QString& campo) const;
};

// Reads the application's row with the named fields; existe false (and the fields Null) when it has none.
[[nodiscard]] Error LeeFilaSolicitud(cClaseDatosADO& datos, const QString& tabla, const QString& cifNif, int solicitud,
                                     const QStringList& campos, FilaSolicitud& fila);
// Writes the values: a new row (every other column at its empty value) when the row read did not exist, else over
// it, held against the stamp read (another user's write since is refused as a changed row, 9001; a row gone, 9000;
// a row another user inserted meanwhile, 9001). The row then exists and carries its new stamp. For a transaction of
// the caller's.
[[nodiscard]] Error EscribeFilaSolicitud(cClaseDatosADO& datos, const QString& cifNif, int solicitud,
                                         FilaSolicitud& fila);
// Deletes the row read (9000 when it is gone). The row then no longer exists.
[[nodiscard]] Error BorraFilaSolicitud(cClaseDatosADO& datos, const QString& cifNif, int solicitud,
                                       FilaSolicitud& fila);

}  // namespace Complementarias
