#pragma once

#include <QString>
#include <functional>

#include "shell/text/error.h"

class Prompter;
class cClaseDatosADO;

// Checks of the identification codes that users type or files bring. Each answers true or false and, unless the
// caller asks for silence, tells the user why through the prompter (none given: nobody to tell).
namespace Funciones {

// Tax identification code of a person (NIF, NIE) or a company (CIF). esCif is set when the first character is a
// company letter; an empty text leaves it untouched and answers permitirVacio.
bool CompruebaCifNif(const QString& cifNif, bool& esCif, bool silencioso, bool permitirVacio, Prompter* prompter);

// A field that must hold a company's code refuses a valid personal one with this (error icon).
inline const QString kNIFNoCIF = QStringLiteral("El dato introducido es un NIF , debe introducir un CIF");
// Such a field: empty passes; otherwise CompruebaCifNif with its messages, then a NIF is refused with kNIFNoCIF.
bool CompruebaCifEmpresa(const QString& cif, Prompter& prompter);

// The CIF control digit of the first seven digits as a one-character text; empty when the text has fewer than
// seven characters or a non-digit.
QString DigitoControlCif(const QString& digitos);

// The Spanish bank account code (CCC): bank, branch, the two control digits and the account number. With a
// mismatch: silent answers aceptarErrores; otherwise the message, with OK and Cancel when errors are acceptable.
bool CompruebaCuentaBancaria(const QString& banco, const QString& sucursal, const QString& digitoControl,
                             const QString& cuenta, bool aceptarErrores, bool silencioso, Prompter* prompter);

// True when the text fits the format, position by position: "9" a digit, "A" a letter, "B" a letter or a blank,
// any other character itself; the lengths must be equal.
bool CoincideFormato(const QString& texto, const QString& formato);

// The look-up checks below read reference tables through LeerFila (the row found stays in the table's buffer). A
// failed read answers false with the error set and shows nothing: the caller reports it.

// A bovine ear tag: the national form "ES" + 12 digits with its check digit, the old provincial forms against the
// province registration letters, or a foreign tag by its country prefix and length. The tag loses its trailing
// blanks and a numeric "084" form is rewritten to "ES0...": the caller's text is updated.
bool CompruebaCrotal(cClaseDatosADO& datos, QString& crotal, bool permitirVacio, bool silencioso, Prompter* prompter,
                     Error& error);

// A holding code "ES" + province + municipality + 7 digits. Messages are always shown.
bool ValidaCodigoExplotacion(cClaseDatosADO& datos, const QString& codigo, bool permitirVacio, Prompter* prompter,
                             Error& error);

// An old regional holding code, whose characters 4-5 are the province registration letters. Messages are always
// shown.
bool CompruebaProvinciaExplotacion(cClaseDatosADO& datos, const QString& codigo, bool permitirVacio, Prompter* prompter,
                                   Error& error);

// The nine-character code of a capturing office: type, province, entity number, office.
bool CompruebaCodigoEntidad(cClaseDatosADO& datos, const QString& codigo, bool permitirVacio, bool silencioso,
                            Prompter* prompter, Error& error);

// The look-up of a code field by its Tag "label|table|key columns|description label", on the field's value: the code
// is padded with zeros to the field's length and must exist ("Código inexistente" otherwise); an empty code passes.
// The earlier key columns are read from the sibling fields that hermano names (txtSolCodMun's FMUNCODPRV from
// txtSolCODPRV). The description found goes to descripcion. A failed read is reported as an error of the window
// ventana and fails the check.
bool CompruebaCodigoValor(cClaseDatosADO& datos, Prompter& prompter, const QString& ventana, const QString& tag,
                          const QString& campo, QString& valor, int longitud,
                          const std::function<QString(const QString&)>& hermano, QString* descripcion = nullptr);

}  // namespace Funciones
