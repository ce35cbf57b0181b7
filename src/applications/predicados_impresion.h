#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include "shell/text/error.h"

class Prompter;
class cClaseDatosADO;

namespace Funciones {

// Whether an enclosure of the application had incidence 204 in the agency's incidences database. Each enclosure
// is decided by its first incidence row for the applicant (scrambled CIF/NIF, compared as bytes). Without
// enclosure lines the incidences database is not opened; when it cannot be opened the opener has told the user and
// the answer is false.
bool TieneIncidencia204(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud, Error& error);

// The species' name from M00SPC (kind "SPC") or M00SP4 (any other kind); "" when there is none.
QString NomEspecie(cClaseDatosADO& datos, const QString& codigo, const QString& tipo, Error& error);

}  // namespace Funciones

// The small questions the pre-print checks ask about one application. They only read.
namespace Solicitudes {

bool EsCerealOleaginosa(cClaseDatosADO& datos, const QString& cultivo, Error& error);

// A parcel whose pruning residues are managed as biomass.
bool TieneParcelasPodaBiomasa(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error);

// The area declared for the single payment below the applicant's entitlement area, both to 2 decimals.
bool DeclaraMenosSuperficieQueDerechos(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error);

// The first enclosure line asking for an allowance zone its municipality does not belong to; at most one is set.
struct ZonasSinRecintos {
    bool montana = false;        // "ZM" outside a municipality of zone "M"
    bool desfavorecida = false;  // "ZD" outside zones "D" and "E"
};
ZonasSinRecintos CompruebaRecintosZMZD(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error);

// These three report their own errors (as the application window's) and then answer no finding.

// An afforestation-subrogated parcel naming a previous holder not among the application's subrogated holders.
bool TieneParcelasSubrogadasSinTitular(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud);
// The type (1 to 5) of the first integrated-production group with a parcel of its crop outside its measure; 0.
int ErrorProduccionIntegrada(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud);
// The application's codes that imply area reductions, each once in order of appearance, joined by ", ".
QString CalculaMensajeReduccionSuperficies(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif,
                                           int solicitud);
bool ExisteEnColeccion(const QList<int>& coleccion, int codigo);

// Age in whole years on `hoy`; 0 for a missing date. A 29 February birthday falls on 1 March in other years.
int Calcular_Edad(const QVariant& nacimiento, const QDate& hoy = QDate::currentDate());

}  // namespace Solicitudes
