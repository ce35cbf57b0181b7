#pragma once

#include <QString>
#include <QVariant>

// A field value read into a plain C++ value, for rules that work on whole numbers, doubles, texts and flags.
namespace Values {

// A value as a whole number or a double; Null, Empty and other texts give 0.
qint64 asInteger(const QVariant& v);
double asNumber(const QVariant& v);
// A value as text: Null gives the empty text.
QString asText(const QVariant& v);
// A stored flag: non-zero is true.
bool asFlag(const QVariant& v);

}  // namespace Values
