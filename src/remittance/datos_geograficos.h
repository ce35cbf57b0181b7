#pragma once

#include <QString>

#include "remittance/destino_remesa.h"
#include "shell/text/fixed_record.h"

class Prompter;
class ProgressSink;
class cClaseDatosADO;

// The export of every applicant's SIGPAC enclosures for the paying agency's geography: one fixed-width text file
// named after the office's entity code, packed alone into a ZIP archive of the same name in a folder
// "DatosGeograficos" + entity code of a fixed or network disk.
namespace Remesar {

// The 35 columns of an enclosure's line: CIF/NIF, province, municipality, polygon, parcel, enclosure (each
// zero-padded on the left and cut to its width) and the cadastral area in hundredths of a hectare.
const FixedRecord::Layout& RegistroGeografico();

inline const QString kModuloGeografico = QStringLiteral("ExportarDatosGeograficos");

// The destination checked (it must exist and lie on a fixed or network disk: removable and optical media are
// refused) and the export folder made in it. False when refused (told to the user).
bool VerificaUnidad(const QString& destino, const QString& entidad, const FuncionesDisco::SondaSoporte& sonda,
                    Prompter& prompter, QString& carpetaExportacion);

// The export as its window runs it: the destination asked for, the question, the folder checked, the lines
// written with progress, the archive built holding the text file only (replacing one of the same name), the text
// file removed and the success told. An office without enclosures gets an archive holding the empty file. True
// when the archive was made.
bool ExportarDatosGeograficos(cClaseDatosADO& datos, const QString& destino, const FuncionesDisco::SondaSoporte& sonda,
                              Prompter& prompter, ProgressSink& progreso);

}  // namespace Remesar
