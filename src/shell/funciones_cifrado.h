#pragma once

#include <QByteArray>
#include <QString>

#include "shell/error.h"

// The agency's incidences database keeps applicants' CIF/NIF scrambled with a fixed key; a look-up scrambles the
// CIF/NIF the same way. The result may hold any byte, so it travels as bytes (stored and compared as a BLOB).
namespace Funciones {

// Each byte of the text XOR the key's byte at the same place, the key repeating along the text. Applying it twice
// with the same key restores the text. An empty key is an error (the text comes back unchanged).
QByteArray CifraXor(const QByteArray& clave, const QByteArray& texto, Error* error = nullptr);

}  // namespace Funciones
