/*
 * Creates the empty block file and removes it on destruction, unless conserva has emptied ruta_
 * first.
 */
#include "remittance/bloque_temporal.h"

#include <QDir>
#include <QFile>
#include <cerrno>

#include "shell/text/nombres_fichero.h"
#include "shell/text/system_errors.h"
#include "shell/text/text_file.h"

namespace Remesar {

QString CarpetaBloquesImpresion(const QString& carpetaDatos)
{
    return QDir(carpetaDatos).filePath(QStringLiteral("RemesasPAC/RemImp"));
}

BloqueTemporal::~BloqueTemporal()
{
    if (!ruta_.isEmpty()) QFile::remove(ruta_);
}

QString BloqueTemporal::ruta() const { return QDir(carpeta_).filePath(nombre_); }

Error BloqueTemporal::crea(const QString& carpetaDatos, const QString& nombre)
{
    carpeta_ = CarpetaBloquesImpresion(carpetaDatos);
    // Built from the application's province and the entity's code.
    if (Error e = Funciones::CompruebaNombreFichero(carpeta_, nombre)) return e;
    nombre_ = nombre;
    // Cleared so that a failure is not reported with an error number left by an earlier call.
    errno = 0;
    if (!QDir().mkpath(carpeta_)) return SystemError::ofFile(ErrorNumber::PermissionDenied, carpeta_, errno);
    TextFile::Writer vacio;
    if (Error e = vacio.open(ruta(), TextFile::Writer::Mode::Replace)) return e;
    // Set once the file is open and before closing it, so the destructor also removes it when
    // close fails, and touches nothing when an earlier step did.
    ruta_ = ruta();
    return vacio.close();
}

}  // namespace Remesar
