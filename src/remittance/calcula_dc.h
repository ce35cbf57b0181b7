#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <utility>

#include "shell/text/text_file.h"

// The five-digit control code of an application block, computed over the written file: the final print stores and
// prints it, the remittance run writes it into the block, the verification compares it.
namespace Funciones {

// What CalculaDC answers when it computes no code: every failure is negative, never a code.
inline constexpr long kDCCifNifIncorrecto = -2;  // a character other than A-Z and 0-9
inline constexpr long kDCSinFichero = -3;        // no file at the path
inline constexpr long kDCNoSeAbre = -4;          // the file cannot be opened for reading
inline constexpr long kDCSinBloque = -5;         // no block of the CIF/NIF, or its first record under four characters
inline constexpr long kDCErrorLectura = -6;      // the file could not be read to the block's end

// The code (0 to 99999) of the first block of the CIF/NIF in the file carpeta/nombre, or a failure above.
long CalculaDC(const QString& cifNif, const QString& carpeta, const QString& nombre);
// The same for the block whose "*" line starts at byte posicion (the run knows where it began writing it); -5 when
// the line there is not the CIF/NIF's.
long CalculaDC(const QString& cifNif, const QString& carpeta, const QString& nombre, qint64 posicion);

// The same over the block's bytes as written (from its "*" line), without reading the file.
long CalculaDC(const QString& cifNif, const QByteArray& bloque);

// The columns of an upper-cased record line that enter the code, from first to last (1-based, a last past the line's
// end meaning its end); nothing when the line is not counted.
using ColumnasDC = std::function<std::optional<std::pair<int, int>>(const QString& linea)>;
// Those of an application block: DG0 and DG7 from 49, PGR from 31, the others from 29, to the end of the counted
// range the record-layout table gives the type or else to the line's end; ERR, ALE, IMP, ADI and I38 not at all.
std::optional<std::pair<int, int>> ColumnasDCSolicitud(const QString& linea);

// The code of a block whose lines count over the given columns (an incidence sheet's), from the file's start or
// from the byte posicion, with the failures of CalculaDC.
long CalculaDC(const QString& cifNif, const QString& carpeta, const QString& nombre, std::optional<qint64> posicion,
               const ColumnasDC& columnas);

// The next line of a file: Line, End or Failed, as TextFile::Reader::next gives them.
using LeeLineaDC = std::function<TextFile::Reader::Status(QString&)>;
// The code of the CIF/NIF's block over the lines (the CIF/NIF checked and upper-cased by the caller): the first
// "*" line of the CIF/NIF opens the block, or with enPrimeraLinea only the first line may; each record line to the
// next "*" line or the end counts over its columns, upper-cased.
long CodigoDeBloque(const QString& cifNif, const LeeLineaDC& lee, bool enPrimeraLinea, const ColumnasDC& columnas);

}  // namespace Funciones
