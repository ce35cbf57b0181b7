#pragma once

#include <QString>

#include "shell/text/error.h"

class Prompter;
class RecordLayoutTable;

namespace Remesar {

// Writes the control code into the block just written, in place: from inicio (the file's length before the block was
// appended, where its "*" line starts) every line is upper-cased, each character keeping its one byte, and the five
// columns at the code position given by the table's layout of each line of the block take the code, zero-padded;
// then the file is flushed. The blocks before it are upper case already, so the file ends as a whole-file rewrite
// would leave it. An error when the block is not there or the file cannot be written.
Error PatcheaCodigo(const QString& ruta, long codigo, const QString& cifNif, qint64 inicio,
                    const RecordLayoutTable& tabla);
// The same for a remittance block whose bytes as written are given (they are left as the file then holds them, with
// the code in its DG0 and DG7 lines): the file is written over from inicioBloque without being read. False, with
// the error reported, when it failed.
bool GuardaDC(Prompter& prompter, const QString& ruta, long codigo, const QString& cifNif, qint64 inicioBloque,
              QByteArray& bloque);

}  // namespace Remesar
