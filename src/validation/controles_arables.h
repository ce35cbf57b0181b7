#pragma once

#include <QList>
#include <QString>

#include "shell/db/rowlist.h"
#include "shell/text/error.h"
#include "validation/ejecucion.h"

// The arable, fallow and sector controls that follow the SIGPAC enclosure controls, the header flags of the
// declaration and the per-line controls of the province computation.
namespace ResumenSuperficies {

// True when the first three characters of the crop are in the list of arable crops.
bool CultivoArable(const QString& cultivo);
// 310 over the lines of control 204 (LineasControl204): own arable A lines of an enclosure, in whole hundredths,
// against its eligible "TA" area in SIGPAC.
[[nodiscard]] Error Errores310(Ejecucion& run, const RowList& lineas204);
// 314, and with dry arable lines 311 and 312 (the theoretical fallow is written into the fallow balance).
void Errores314(Ejecucion& run);
void Errores311(Ejecucion& run);
void Errores312(Ejecucion& run);
// The zones of the allowance the applicant asked for in the previous campaign and not now: "", "ZM", "ZD",
// "ZMZD"; any failure gives "".
QString ZonasICCampanaAnterior(const QString& carpeta, Prompter& prompter, const QString& cifNif, bool solIC,
                               bool solIC2);
// The notice on the allowance of the previous campaign.
[[nodiscard]] Error AvisoICCampanaAnterior(Ejecucion& run);
// FDE1MEDPDR, FDE1DOCPOD and FDE1DECAPR in the D00DE1 buffer.
[[nodiscard]] Error MarcasCabecera(Ejecucion& run);
// The community with the largest declared area; the region's own wins a tie; "" when no province is known. The run's
// form reports a failed read in the error window and gives "".
QString calculaComunidad(Ejecucion& run, const QList<SuperficieLugar>& provincias);
QString calculaComunidad(cClaseDatosADO& datos, const QList<SuperficieLugar>& provincias, Error& e);
// The community of a province in M00PRV; false when the province is not listed (or on a read error, in e).
bool ComunidadDeProvincia(Ejecucion& run, const QString& provincia, QString& comunidad, Error& e);
bool ComunidadDeProvincia(cClaseDatosADO& datos, const QString& provincia, QString& comunidad, Error& e);
// 962, 127 and 1060 over the run's line set; each reports its own failure and the run goes on.
void Error962(Ejecucion& run, const RowList& lineas);
void Error127(Ejecucion& run, const RowList& lineas);
void Error1060(Ejecucion& run, const RowList& lineas);

// The block from 310 to the header flags, in the run's order, control 31 included.
[[nodiscard]] Error ControlesArables(Ejecucion& run, const RowList& lineas204);

}  // namespace ResumenSuperficies
