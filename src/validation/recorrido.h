#pragma once

#include <QList>
#include <QString>

#include "shell/db/rowlist.h"
#include "shell/text/error.h"
#include "validation/ejecucion.h"
#include "validation/saca_error.h"

class cClaseDatosDAO;

// Small pieces the later controls of the run share: walking a row list in groups, locating findings at an
// enclosure and reading the SIGPAC row of an enclosure with its nulls.
namespace ResumenSuperficies {

// Rounded to the nearest with halves to even.
double RedondeaPar(double valor, int decimales);

// A finding without location.
void SacaSinUbicacion(Ejecucion& run, long codigo, int subcodigo = 0, const QString& texto2 = {},
                      const QString& texto3 = {});

// The enclosure of a row (columns FPACCODPRV ... FPACRECINT).
RecintoRef RecintoDeFila(const RowList& filas, int fila);
// A finding located at the enclosure; the family decides what the writer stores.
Hallazgo HallazgoEnRecinto(long codigo, const RecintoRef& r, int subcodigo = 0);

// The rows taken in runs of adjacent rows of one enclosure (FPACCODPRV ... FPACRECINT), or of one agricultural
// parcel (FPAGNUMIMP, FPAGNUMPA): [first, end) of each run. Each row's key is read once.
QList<std::pair<int, int>> GruposPorRecinto(const RowList& filas);
QList<std::pair<int, int>> GruposPorParcela(const RowList& filas);

// A text column of a row; null as empty text.
QString Texto(const RowList& filas, int fila, const char* columna);
QVariant Valor(const RowList& filas, int fila, const char* columna);

// Reads the enclosure's SIGPAC row into the data object's buffer; false when there is no data object or no row.
bool LeeSigpac(Ejecucion& run, const RecintoRef& r, Error& error);
// A value of the SIGPAC row last read, null as it is stored.
QVariant CampoSigpac(Ejecucion& run, const char* campo);
// The SIGPAC land use of the row last read, trimmed; empty when null.
QString UsoSigpac(Ejecucion& run);
// For an enclosure SIGPAC lacks: 202 when its polygon is missing (located with parcel and enclosure 0), 203 when
// its parcel is (enclosure 0), 208 otherwise (the full key); 0 for an enclosure outside the region or on a failed
// read (error).
long FaltaEnSigpac(cClaseDatosDAO& sigpac, const RecintoRef& r, RecintoRef& lugar, Error& error);
// SIGPAC area in hectares (the table keeps hundredths), rounded half up to two decimals.
double SuperficieSigpac(Ejecucion& run);

}  // namespace ResumenSuperficies
