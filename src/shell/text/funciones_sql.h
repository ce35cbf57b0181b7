#pragma once

#include <QString>
#include <QVariant>

// SQL literals for the few places that must write SQL text; everything else binds its values.
namespace Funciones {

// "Null" (unquoted) for Null; otherwise the value quoted with its apostrophes doubled: '12', '12.5' (a decimal point:
// SQL text never carries a decimal comma), '' for Empty, dates as the database keeps them ('2013-02-01'), flags as
// '1' and '0'.
QString ValorSQL(const QVariant& value);
// The text with every apostrophe doubled.
QString DuplicaComillas(const QString& text);
// The text as an SQL string literal: 'd''Ors'.
QString EntreComillas(const QString& text);
// A name as an SQL identifier, whatever it holds: "a""b".
QString NombreSQL(const QString& name);

}  // namespace Funciones
