#pragma once

#include <QString>

#include "shell/text/error.h"

class Prompter;
class RecordLayoutTable;

namespace Remesar {

// Writes the control code into the block just written, in place: from inicioBloque (the file's length before the
// block was appended, where its "*" line starts) every line is upper-cased, each character keeping its one byte,
// and the five columns at the code position of its DG0 and DG7 lines take the code, zero-padded; then the file is
// flushed. The blocks before it are upper case already, so the file ends as a whole-file rewrite would leave it.
// False, with the error reported, when the block is not there or the file cannot be written.
// The same over any file of records: the code goes where the table's layout of each line of the block places it.
Error PatcheaCodigo(const QString& ruta, long codigo, const QString& cifNif, qint64 inicio,
                    const RecordLayoutTable& tabla);
bool GuardaDC(Prompter& prompter, const QString& ruta, long codigo, const QString& cifNif, qint64 inicioBloque);
// The same for the block whose bytes as written are given (they are left as the file then holds them): the file is
// written over from inicioBloque without being read.
bool GuardaDC(Prompter& prompter, const QString& ruta, long codigo, const QString& cifNif, qint64 inicioBloque,
              QByteArray& bloque);

}  // namespace Remesar
