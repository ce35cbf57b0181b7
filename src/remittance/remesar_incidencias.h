#pragma once

#include <QString>

#include <optional>
#include <utility>

class Prompter;
class cClaseDatosADO;

// The block of an incidence sheet in a remittance file of sheets: its writer, its control code, the patch of the
// code into the block and the check of the written block. The final print of a sheet uses them on a temporary file.
namespace RemesarIncidencias {

inline const QString kModuloFichas = QStringLiteral("RemesarIncidencias");

// Appends the sheet's block ("*" + CIF/NIF, FIC, a USO per proposal, GAN, OIN) to the existing file at ruta. The
// entity code comes from the applicant's D00SOL row that the caller loaded into the data object. True when the
// whole block was written; on a failure the error is reported (under the failing writer's name) and false returned.
bool ExportarIncidencias(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int numero,
                         const QString& ruta);

// The aid-line flag columns of a sheet line: for each of A B H (none) J K L M O P Q R U V W X Z whether the letters
// set it; R only when the letters are exactly "R"; the fourth never.
bool MarcaLineaFicha(const QString& letras, QChar letra);

// The columns of a sheet line that enter its code: FIC 53-585, USO, GAN and OIN from 37 to the end.
std::optional<std::pair<int, int>> ColumnasDCFicha(const QString& linea);
// The code (0-99999) of the first block of the CIF/NIF in carpeta/nombre, or of the block whose "*" line starts at
// byte posicion; negative on every failure, as Funciones::CalculaDC.
long CalculaDCIncidencias(const QString& cifNif, const QString& carpeta, const QString& nombre,
                          std::optional<qint64> posicion = std::nullopt);

// Writes the code into the FIC line of the block just written from byte inicioBloque, upper-casing the block's
// lines in place. False, with the error reported, when the block is not there or the file cannot be written.
bool GuardaDCIncidencias(Prompter& prompter, const QString& ruta, long codigo, const QString& cifNif,
                         qint64 inicioBloque);

// Checks the CIF/NIF's blocks in the file at ruta (carpeta and nombre name the same file for the code), or only the
// block whose "*" line starts at byte posicion. True when they pass; false with the reason in mensaje, or with
// mensaje empty when an unexpected error was reported.
bool ComprobarRemesaIncidencias(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, const QString& ruta,
                                QString& mensaje, bool compararCodigo, const QString& carpeta, const QString& nombre,
                                std::optional<qint64> posicion = std::nullopt);

}  // namespace RemesarIncidencias
