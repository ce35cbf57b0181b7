#pragma once

#include <QString>
#include <QVariant>

#include "shell/text/error.h"

class cClaseDatosADO;

// Next free order numbers of an applicant's or an application's rows, and the expired-document list.
namespace Funciones {

// The highest order number + 1 of the applicant's enclosures (D00PCA), ear tags (D00CRO), and of the application's
// agricultural parcels (D00PAG) and enclosure lines (D00PAC), through the named queries with the parameters
// written; 1 when there is none, the highest is Null or the query failed (EjecutaQuery has reported it).
long SiguienteParcelaCatastral(cClaseDatosADO& datos, const QString& cifNif);
long SiguienteCrotal(cClaseDatosADO& datos, const QString& cifNif);
// The same for a caller inside a write transaction, where nobody may be asked: a failed read is given back in
// error (and the result is 0) instead of being reported.
long SiguienteParcelaCatastral(cClaseDatosADO& datos, const QString& cifNif, Error& error);
long SiguienteCrotal(cClaseDatosADO& datos, const QString& cifNif, Error& error);
// The same for the applicant's livestock holdings (D00EXP).
long SiguienteOrdenExplotacion(cClaseDatosADO& datos, const QString& cifNif, Error& error);
long SiguienteParcelaAgricola(cClaseDatosADO& datos, const QString& cifNif, const QVariant& solicitud);
long SiguienteParcelaAgricolaCatastral(cClaseDatosADO& datos, const QString& cifNif, const QVariant& solicitud);

// The highest parcel number + 1 of one form of an application; in a modification only numbers above 1500 count,
// so its parcels are numbered from 1501. 1 (1501 in a modification) when there is none or the read failed.
int SiguienteNumeroPA(cClaseDatosADO& datos, int impreso, const QString& cifNif, int solicitud, bool modificacion);

// True when the CIF/NIF is listed in M00CAD, compared exactly (letter case included). A failed read is given to
// the caller in error.
bool DniCaducado(cClaseDatosADO& datos, const QString& cifNif, Error& error);

// Names of the data-access field types: 2 "Entero corto", 3 "Entero Largo", ... ; any other number as its text.
QString NombreTipoDato(int tipo);

}  // namespace Funciones
