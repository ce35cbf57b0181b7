#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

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
// Where those columns lie in a row list, found once for all its rows.
struct ColumnasRecinto {
    explicit ColumnasRecinto(const RowList& filas);
    int provincia, municipio, poligono, parcela, recinto;
};
RecintoRef RecintoDeFila(const RowList& filas, int fila, const ColumnasRecinto& columnas);
// Every line of the application in D00PAC by its form, parcel and line numbers, with its rowid (the order the lines
// were stored in), read once per run; null when a line is not numbered by whole numbers of its own (the checks then
// ask the database for the order) or on a failed read (error).
const QHash<NumerosLinea, qint64>* OrdenLineas(Ejecucion& run, Error& e);
// The rowid of a line of the run's line set (columns FPAGNUMIMP, FPAGNUMPA, FPACNUMPAC); null as OrdenLineas.
std::optional<qint64> OrdenLinea(Ejecucion& run, const QVariant& impreso, const QVariant& parcela,
                                 const QVariant& linea, Error& e);

// The crop and variety catalogues as a query joins a parcel to them (by crop, and by crop and variety: the texts
// as they are stored), read once per run; null on a failed read (error).
const Ejecucion::Catalogos* CatalogosCultivo(Ejecucion& run, Error& e);
// How many rows of the variety catalogue a parcel of this crop and variety joins.
int VariedadesDe(const Ejecucion::Catalogos& c, const QVariant& cultivo, const QVariant& variedad);

// A finding located at the enclosure; the family decides what the writer stores.
Hallazgo HallazgoEnRecinto(long codigo, const RecintoRef& r, int subcodigo = 0);

// The rows taken in runs of adjacent rows of one enclosure (FPACCODPRV ... FPACRECINT), or of one agricultural
// parcel (FPAGNUMIMP, FPAGNUMPA): [first, end) of each run. Each row's key is read once.
QList<std::pair<int, int>> GruposPorRecinto(const RowList& filas);
QList<std::pair<int, int>> GruposPorParcela(const RowList& filas);

// Whether a value holds the letter as LIKE '%x%' tells, ignoring the case of the (ASCII) letter; null for null.
std::optional<bool> TieneComoLike(const QVariant& v, char letra);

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
