#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include "shell/db/funciones_consultas.h"
#include "shell/text/error.h"

class Prompter;
class ProgressSink;
class RowList;
class cClaseDatosADO;
class cClaseDatosDAO;

// What the area summary window and its two listings show of an application after its validation run: the type S
// findings, the single-payment areas (t00RIP), the entitlements that justify them (T00RDU) and the expected
// single-payment amounts. The rows come as the grids show them: zero cells blanked, totals captioned, and each row
// with its named style.
namespace Validacion {

extern const QString kTextoErroresSuperficie;  // the notice above the findings
extern const QString kTextoImportesRPU;        // the notice under the amounts, lines joined by CR LF

// A grid's rows, field by row as the grids take them, and the style of each row (none for the findings).
struct FilasResumen {
    QStringList columnas;
    Funciones::RowArray campos;
    int filas = 0;
    QStringList estilos;

    QVariant valor(int fila, const QString& columna) const;
};

// Columns of the findings: Criterio, Descripcion, Provincia, Municipio, Poligono, Parcela, Recinto, Impreso, NumPar,
// Orden. A zero number is blank; a continuation row (order not 0) has no code.
FilasResumen FilasErroresSuperficie(const RowList& consulta);
// Columns of the single-payment areas: Tipo, SR, Total, Cultivo, Municipio, Superficie. Styles "Retirada" (type
// 1), "Normales" (2), "Total" (other); a total row has no crop nor regime, its caption under Municipio and the
// style of its code. A zero area is blank.
FilasResumen FilasImporteRPU(const RowList& consulta);
// Columns of the entitlements: Derecho, CodTipo, Tipo, Superficie, Importe, Justifica, Usado, Cobra. Style
// "Normales" for a used entitlement of type 1, 2 or 3, else "Normal".
FilasResumen FilasDerechosUsados(const RowList& consulta);

// The caption of a total row of t00RIP ("RT", "NT", "TT"); empty for a detail row.
QString TextoTotalRPU(const QString& codigoTotal);
// The style of a total row of t00RIP; empty for a detail row.
QString EstiloTotalRPU(const QString& codigoTotal);

// The named queries as the window and the listings run them, parameters written first.
RowList ConsultaErroresSuperficie(cClaseDatosADO& datos, const QString& tipo, const QString& cifNif, int solicitud,
                                  Error& error);
RowList ConsultaImporteRPU(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error);
RowList ConsultaDerechosUsados(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error);

// The application's single-payment amounts of D00DE3 (null when there is no row or the field is empty).
struct ImportesResumenRPU {
    QVariant retirada, normales, especiales, total;
};
ImportesResumenRPU LeeImportesResumenRPU(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error);
// The applicant's provisional amount of M00IAD; null when the applicant has no row.
QVariant LeeImporteProvisional(cClaseDatosADO& datos, const QString& cifNif, Error& error);
// An amount as the window and the listing show it: "#,##0.00", and "0,00" when missing.
QString TextoImporteResumen(const QVariant& importe);

// Everything the window shows, as loading leaves it.
struct ContenidoResumenSup {
    FilasResumen errores, importeRPU, derechosUsados;
    // Empty until read: "0,00" for a missing amount once read.
    QString retirada, normales, especiales, total, provisional;
};

// Loading of the window: the validation run (whatever it answers), then the findings, the amounts, the
// single-payment areas and the entitlements, the progress going over its seven steps. The first failed read
// stops the loading; what was read before stays in `contenido` and the error is returned.
Error CargaResumenSuperficies(cClaseDatosADO& datos, Prompter& prompter, ProgressSink* progreso, cClaseDatosDAO* sigpac,
                              const QString& cifNif, int solicitud, ContenidoResumenSup& contenido);

}  // namespace Validacion
