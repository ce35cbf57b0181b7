#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "shell/text/error.h"

class cClaseDatosADO;

// frmAlegaInc: the answers of an allegation application to the incidences the agency reported (D00AIN): whether a
// document is presented and the value proposed, one line at a time. The lines are made by the application window;
// the answers are saved in any state of the application and stamp nothing.
namespace Complementarias {

inline const QString kConsultaRespuestas = QStringLiteral("[Mantenimiento de Otras Alegaciones]");
inline constexpr int kLongitudPropuesta = 50;

// The grid's columns, as the named query gives them (the last two are not shown).
enum ColumnaRespuesta {
    kResNumVal,
    kResNumero,
    kResIncidencia,
    kResValor1,
    kResValor2,
    kResValor3,
    kResDocumento,
    kResPropuesta,
    kResAceptado,
    kResCifNif,
    kResSolicitud
};
// Their keys ("fIncNumVal", "fIncNumero", "Incidencia", "Valor1", "Valor2", "Valor3", "Documento", "Propu",
// "Aceptado", "FAINCIFNIF", "FAINNUMERO").
const QStringList& ClavesRespuesta();

QList<QVariantList> LeeRespuestas(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error);

// The save of one line as the grid holds it, found by applicant, application, validation and line number. A line
// that another user deleted since it was read is not written anywhere: RowGone (9000).
[[nodiscard]] Error GuardaRespuesta(cClaseDatosADO& datos, const QString& cifNif, int solicitud,
                                    const QVariantList& fila);

}  // namespace Complementarias
