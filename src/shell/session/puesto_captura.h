#pragma once

#include <QString>
#include <QStringList>

#include "shell/text/error.h"

class cClaseDatosADO;

// The capture post: which office of which entity captures applications in this database, recorded once in M00ENT.
namespace Funciones {

// The entity types offered, collaborating entity first.
QStringList TiposEntidad();

// The chosen type's first character followed by the trimmed province, entity number and office.
QString ComponeCodigoEntidad(const QString& tipo, const QString& provincia, const QString& entidad,
                             const QString& oficina);

// A complete code: nine characters, the type "1" or "2" and eight digits.
bool CodigoEntidadCompleto(const QString& codigo);
inline const QString kCodigoEntidadIncompleto = QStringLiteral(
    "El código de entidad debe tener sus nueve caracteres: tipo, provincia, número de entidad y oficina");

// The version a new capture post records, from which the upgrade starts.
inline const QString kVersionPuestoNuevo = QStringLiteral("1400");

struct PuestoCaptura {
    QString codigo;
    QString nombre;
    QString responsable;
    QString nifResponsable;
    QString cargo;
};

// Writes the capture post (with the data object's user in its stamp) and takes its identity into the process-wide
// values. Should another workstation have written one meanwhile, that one is kept and its identity taken.
Error GuardaPuestoCaptura(cClaseDatosADO& datos, const PuestoCaptura& puesto);

}  // namespace Funciones
