#pragma once

#include <QString>

#include "shell/text/error.h"

class Prompter;
class cClaseDatosADO;

// The page counts that the print preparation computes for one application: how many sheets each official form
// prints (paginacion.h), the province and municipality of the declaration, the documentation form's count and the
// checking list's. They go into the D00IMP buffer of the data object; only the preparation's save writes the row.
namespace Impresion {

// The counts of every form but the documentation form and the checking list, and the province and municipality
// of the declaration, for the application whose header rows are in the buffers (Funciones::LeerDatosSolicitud:
// D00DEC, D00DE1, D00IMP). The applicant's row is read here; codigoEntidad is the capture post's entity code. A
// failed read gives its error; the buffer then holds what was counted so far.
[[nodiscard]] Error CuentaImpresos(cClaseDatosADO& datos, const QString& cifNif, int solicitud,
                                   const QString& codigoEntidad);

// The conditions under which the document checklist lists document 6 (certificate of common pasture: FDECPCOMUN
// or FDECPASCOM) and document 14 (copy of the sugar contract: FDECANTAZU not set, FDECSOLS16 set and the
// application has parcels of sub-measure 16, "[Tiene parcelas SR]"), on the buffered D00DEC row.
bool CondicionDocumento6(const cClaseDatosADO& datos, Error& error);
bool CondicionDocumento14(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error);

// Whether the application needs the documentation form on account of its documents and plans: the condition of
// document 6 or 14, an agri-environment sub-measure asked for, or a plan listed.
bool DocumentacionNecesaria(cClaseDatosADO& datos, const QString& cifNif, int solicitud, bool hayCroquis, Error& error);

// FIMPNDOC, once the plans are known: for an ordinary application that is not a complementary sugar-beet one and
// needs documentation, or that asks for one of the aids whose data the form carries, the sheets of the form (its
// front, and its reverse of integrated-production groups two a sheet); else 0.
[[nodiscard]] Error CuentaImpresoDOC(cClaseDatosADO& datos, const QString& cifNif, int solicitud,
                                     bool documentacionNecesaria);

// FIMPNLISTC from the lines the checking list prints (LineasListadoComprobacion) and FIMPTOTIMP, the total of the
// counts (Funciones::TotalImpresos, whose error is reported and gives 0), into the buffer.
void CuentaListadoComprobacion(cClaseDatosADO& datos, int lineas, Prompter& prompter);

}  // namespace Impresion
