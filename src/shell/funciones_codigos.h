#pragma once

#include <QString>

class Prompter;

// Checks of the identification codes that users type or files bring. Each answers true or false and, unless the
// caller asks for silence, tells the user why through the prompter (none given: nobody to tell).
namespace Funciones {

// Tax identification code of a person (NIF, NIE) or a company (CIF). esCif is set when the first character is a
// company letter; an empty text leaves it untouched and answers permitirVacio.
bool CompruebaCifNif(const QString& cifNif, bool& esCif, bool silencioso, bool permitirVacio,
                     Prompter* prompter);

// The CIF control digit of the first seven digits as a one-character text; empty when the text has fewer than
// seven characters or a non-digit.
QString DigitoControlCif(const QString& digitos);

// The Spanish bank account code (CCC): bank, branch, the two control digits and the account number. With a
// mismatch: silent answers aceptarErrores; otherwise the message, with OK and Cancel when errors are acceptable.
bool CompruebaCuentaBancaria(const QString& banco, const QString& sucursal, const QString& digitoControl,
                             const QString& cuenta, bool aceptarErrores, bool silencioso, Prompter* prompter);

}  // namespace Funciones
