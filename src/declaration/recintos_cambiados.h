#pragma once

#include <QList>
#include <QString>

#include "shell/text/error.h"

class cClaseDatosDAO;

namespace Declaracion {

// One enclosure an old SIGPAC enclosure became after a change of geometry: its reference, land use, area and the
// area shared with the old one, in hectares rounded to two decimals.
struct RecintoCambiado {
    QString provincia, municipio;
    qint64 poligono = 0, parcela = 0, recinto = 0;
    QString uso;
    double superficie = 0;
    double areaCorte = 0;
};

// The incidences database's "[Consulta Recintos]" for the old reference [PROV], [MUNI], [POL], [PARC], [RECINTO].
QList<RecintoCambiado> ConsultaRecintosCambiados(cClaseDatosDAO& incidencias, const QString& provincia,
                                                 const QString& municipio, qint64 poligono, qint64 parcela,
                                                 qint64 recinto, Error& error);

}  // namespace Declaracion
