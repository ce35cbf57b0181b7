#pragma once

#include <QByteArray>
#include <QString>

#include "shell/text/error.h"

// The agency's incidences database keeps applicants' CIF/NIF scrambled with a fixed key (Settings::claveCifrado);
// a look-up scrambles the CIF/NIF the same way. The result may hold any byte, the zero byte included, so it
// travels as bytes and is stored and compared as a BLOB, never as text.
namespace Funciones {

// Each byte of the text XOR the key's byte at the same place, the key repeating along the text. Applying it twice
// with the same key restores the text. An empty key is an error and gives an empty result.
QByteArray CifraXor(const QByteArray& clave, const QByteArray& texto, Error* error = nullptr);
// The same over the Windows-1252 bytes of key and text; a character without such a byte is an error.
QByteArray CifraXor(const QString& clave, const QString& texto, Error* error = nullptr);
// The inverse: the text whose Windows-1252 bytes scramble to the given ones.
QString DescifraXor(const QString& clave, const QByteArray& cifrado, Error* error = nullptr);

}  // namespace Funciones
