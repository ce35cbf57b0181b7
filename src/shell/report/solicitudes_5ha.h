#pragma once

#include <QString>

#include "shell/text/error.h"

class cClaseDatosADO;

// The applications of 5 ha or less: a tab-separated file for the agency and the listing's caption.
namespace Funciones {

inline const QString kTituloSolicitudes5ha =
    QStringLiteral("Listado de solicitudes con superficie declarada menor o igual a 5ha");

// "d5_" + the entity code + ".txt" in the database folder.
QString RutaFicheroSolicitudes5ha(const QString& carpetaBD, const QString& codigoEntidad);

// Writes (replacing) the file: for every row of "[Listado solicitudes <=5]", in its order, the CIF/NIF, a tab,
// the declared area in hundredths of a hectare, a tab and the applicant's entity code; Windows-1252 with CRLF.
// A query that cannot run has been reported by the data object: the file is left as it was and escrito is false,
// so the caller tells nothing more. A file that cannot be written whole is removed.
Error FicheroSolicitudes5ha(cClaseDatosADO& datos, const QString& ruta, bool* escrito = nullptr);

}  // namespace Funciones
