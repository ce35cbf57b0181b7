#pragma once

#include <QString>
#include <QVariant>

// Small pieces the applicant window's rules share.
namespace Solicitantes::Detalle {

// A value as a whole number or a double; Null, Empty and other texts give 0.
qint64 Entero(const QVariant& v);
double Doble(const QVariant& v);
// A value as text: Null gives the empty text.
QString Texto(const QVariant& v);
// A stored flag: non-zero is true.
bool Marca(const QVariant& v);

}  // namespace Solicitantes::Detalle
