#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "shell/text/fixed_record.h"

class ProgressWindow;
class Prompter;
class cClaseDatosADO;
class cClaseDatosDAO;

// The area declaration that the graphic delimiter writes for one applicant to "<CIF/NIF>.rec": a header line and
// REC (parcel lines), PCE (afforestation maintenance works), PSF (afforestation files taken over) and P17
// (exploitation plan) records in fixed columns, Windows-1252.
namespace Solicitudes {

// The record layouts, also used by whoever writes such a file.
const FixedRecord::Layout& RegistroCAB();
const FixedRecord::Layout& RegistroREC();
const FixedRecord::Layout& RegistroPCE();
const FixedRecord::Layout& RegistroPSF();
const FixedRecord::Layout& RegistroP17();

// The aid-line letters in the order of the REC record's 16 flags.
inline const QString kLetrasREC = QStringLiteral("ABGHKLMOQRSUVWXZ");

// The two check values of the file's lines (header first): DigitoControlDG over the CIF/NIF, the first 24
// characters of CAB lines and every other line whole; DigitoControlDGForestacion over the CIF/NIF and the REC lines
// of forms 4 and 5 (0 without such lines). Both 0 when the first line has fewer than four characters.
int DigitoControlDG(const QString& cifNif, const QStringList& lineas);
int DigitoControlDGForestacion(const QString& cifNif, const QStringList& lineas);

// The variety stored for a product and the variety read from the file.
QString VariedadDelimitador(const QString& producto, const QString& variedad);

// The import run from the application window for the file at ruta (folder: the user's delimiter folder, named in
// the missing-file message): the replace questions, the repeat refusal, the check values, every line checked
// (layout, products and varieties known, a parcel's lines together, blank lines only after the last record), the
// overlap of an afforestation-only file; only then the replaced rows deleted and the file written, with the
// application's derived marks and its change stamped, all in one transaction. The file is read once, as a stream.
// sigpac may be nullptr: every enclosure is then taken as missing from SIGPAC. True when the file was imported.
bool ImportaDelimitador(cClaseDatosADO& datos, Prompter& prompter, ProgressWindow* barra, cClaseDatosDAO* sigpac,
                        const QString& ruta, const QString& carpeta, const QString& cifNif, int solicitud);

// The question that opens the command; false when the user cancels.
bool PreguntaImportarDelimitador(Prompter& prompter);
// The applicant's file in the user's delimiter folder.
QString RutaDelimitador(const QString& carpeta, const QString& cifNif);
// The file chosen in the open-file dialog: refused (the user told) when its name does not begin with the CIF/NIF;
// otherwise its folder becomes the user's delimiter folder, in M00USU and in carpetaSesion. Its path, or nothing.
std::optional<QString> EligeDelimitador(cClaseDatosADO& datos, Prompter& prompter, const QString& elegido,
                                        const QString& cifNif, const QString& usuario, QString& carpetaSesion);

}  // namespace Solicitudes
