#pragma once

#include <QString>

#include "shell/text/error.h"

// The temporary block file of a final print (an application's or an incidence sheet's): the block is written into
// it, its control code computed and the block checked before anything is stored.
namespace Remesar {

// The folder of those files under the user's data folder.
QString CarpetaBloquesImpresion(const QString& carpetaDatos);

// One such file, created empty (replacing one left over) and removed when this goes out of scope, unless kept.
class BloqueTemporal {
public:
    BloqueTemporal() = default;
    ~BloqueTemporal();
    BloqueTemporal(const BloqueTemporal&) = delete;
    BloqueTemporal& operator=(const BloqueTemporal&) = delete;

    // Makes the folder when missing and the empty file of that name in it; a name that is not letters and digits
    // with an extension is refused (Funciones::CompruebaNombreFichero) before anything is made.
    [[nodiscard]] Error crea(const QString& carpetaDatos, const QString& nombre);
    // Leaves the file where it is.
    void conserva() { ruta_.clear(); }

    const QString& carpeta() const { return carpeta_; }
    const QString& nombre() const { return nombre_; }
    QString ruta() const;

private:
    QString carpeta_;
    QString nombre_;
    QString ruta_;  // what the destructor removes
};

}  // namespace Remesar
