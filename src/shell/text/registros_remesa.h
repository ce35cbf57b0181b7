#pragma once

#include <QString>

#include "shell/text/record_layout.h"

namespace Funciones {
// Records of the application remittance file.
const RecordLayoutTable& oRegistrosRemesa();
// Records of the incidence-sheet remittance file.
const RecordLayoutTable& oRegistrosFicha();
// Application records that no command writes and the table has no entry for (P17, P31, SOL, AED, SLC), described
// for the files of other offices that may hold them; the check of a block refuses them by length.
const RecordLayout* RegistroSinEntrada(const QString& type);

// The five-digit control code of the counted text, upper-cased first: over the Windows-1252 byte b of each
// character, h = (h * 31 + b) mod 100000 from h = 0.
QString CodigoControl(const QString& counted);
// The running h after the characters of counted, from the h of those before them: a text counted in pieces.
int CodigoControlSigue(int h, QStringView counted);
}  // namespace Funciones
