#pragma once

#include <QString>

class cClaseDatosADO;

// The names of a province and a municipality by their codes, read through LeerFila (the row found stays in its
// table's buffer). A code without a row gives "0"; an unexpected error is reported through the data object's
// prompter and gives an empty text.
namespace Funciones {

QString NomProvincia(cClaseDatosADO& datos, const QString& provincia);
QString NomMunicipio(cClaseDatosADO& datos, const QString& provincia, const QString& municipio);

}  // namespace Funciones
