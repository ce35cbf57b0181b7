/*
 * Accepts a file name only when its spelling fits a narrow pattern and the path built from it
 * still lies directly in the given folder.
 */
#include "shell/text/nombres_fichero.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "shell/text/system_errors.h"

namespace Funciones {

Error CompruebaNombreFichero(const QString& carpeta, const QString& nombre)
{
    // "A12" and "A12.txt" match; "a.b.c", ".txt" and an empty name do not.
    static const QRegularExpression valido(QStringLiteral("^[A-Za-z0-9]+(\\.[A-Za-z0-9]+)?$"));
    const QDir dentro(carpeta);
    if (valido.match(nombre).hasMatch() &&
        QFileInfo(dentro.filePath(nombre)).absoluteDir().absolutePath() == dentro.absolutePath())
        return {};
    return Error::make(
        ErrorNumber::PathFileAccess,
        QStringLiteral("El nombre de fichero «%1» no es válido: sólo puede tener letras y dígitos").arg(nombre));
}

}  // namespace Funciones
