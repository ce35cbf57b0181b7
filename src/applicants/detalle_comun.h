#pragma once

#include <QString>
#include <QVariant>

#include "shell/error.h"

class cClaseDatosADO;

// Small pieces the applicant window's rules share.
namespace Solicitantes::Detalle {

// Ends a transaction the caller opened: rolled back when e is set (e is returned), else committed.
[[nodiscard]] Error Terminar(cClaseDatosADO& datos, const Error& e);

// A value as a whole number or a double; Null, Empty and other texts give 0.
qint64 Entero(const QVariant& v);
double Doble(const QVariant& v);
// A value as text: Null gives the empty text.
QString Texto(const QVariant& v);
// A stored flag: non-zero is true.
bool Marca(const QVariant& v);

}  // namespace Solicitantes::Detalle
