#pragma once

#include <QList>
#include <QString>

#include "shell/text/error.h"

class cClaseDatosADO;
class cClaseDatosDAO;
class Prompter;

// What the agency's incidences database says of an applicant's declared enclosures: references that changed
// between the SIGPAC of the previous campaign and the current one (ConvSigPac), and incidence 204 of the previous
// campaign's validation, kept under the applicant's scrambled CIF/NIF.
namespace IncidenciasRecintos {

// An enclosure reference as the lists keep it, its parts as text.
struct Referencia {
    QString provincia, municipio, poligono, parcela, recinto;
    bool operator==(const Referencia&) const = default;
};

struct Incidencia204 {
    QString incidencia;
    Referencia recinto;
};

struct CambioGeometria {
    Referencia anterior;
    Referencia nueva;
    QString uso;
    double superficie = 0;  // ares: the square metres the old and the new enclosure share, / 100
};

// The applicant's declared enclosures that ConvSigPac lists. incidencias is the open incidences database.
QList<Referencia> RecintosCambiados(cClaseDatosADO& datos, cClaseDatosDAO& incidencias, const QString& cifNif,
                                    Error& error);
// The applicant's 204 incidences on enclosures he declared; with soloPrimera the walk ends at the first.
QList<Incidencia204> Incidencias204(cClaseDatosADO& datos, cClaseDatosDAO& incidencias, const QString& cifNif,
                                    bool soloPrimera, Error& error);
// The pieces of each changed enclosure, when the first new enclosure changed its geometry in the current SIGPAC
// (CAMBIO > 0); without a SIGPAC database none did.
QList<CambioGeometria> CambiosGeometria(cClaseDatosDAO& incidencias, cClaseDatosDAO* sigpac,
                                        const QList<Referencia>& cambiados, Error& error);

}  // namespace IncidenciasRecintos
