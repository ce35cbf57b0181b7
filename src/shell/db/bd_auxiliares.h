#pragma once

#include <QString>
#include <memory>

#include "shell/text/error.h"

class Prompter;
class cClaseDatosDAO;

// The auxiliary databases the main window opens for its commands (SIGPAC, the agency's previous-campaign data and
// the sugar-beet producers), each into a data object of its own, with the messages the user gets when one cannot
// be used.
namespace Funciones {

// What the command does after an opening.
enum class Apertura {
    Abierta,   // the data object is there
    Sin,       // the command goes on without that database
    Cancelar,  // the user chose to stop the command
};

// "SIGPAC13.MDB": the SIGPAC file of the campaign.
QString FicheroSigpac();
// "SigPac2013": the enclosure table of the campaign's SIGPAC file.
QString TablaSigpac();
// The SIGPAC data is available when the path names the campaign's file (letter case aside) and that file exists.
bool SigpacDisponible(const QString& ruta);
inline const QString kSigpacNoDisponibleAyuda =
    QStringLiteral("Asegúrese de que ha indicado correctamente la ubicación de la información SIGPAC");

// Opens an auxiliary file read-only into a data object. The failures the user must hear of are told: a missing
// file, the file held by another program (Retry repeats the opening), no permission, a file in the old Jet format,
// anything else as "No se puede abrir el fichero". Nothing when it could not be opened.
std::unique_ptr<cClaseDatosDAO> AbreBDAuxiliar(const QString& ruta, Prompter& prompter);
// The same without telling anything: the failure goes to the caller.
std::unique_ptr<cClaseDatosDAO> AbreFicheroAuxiliar(const QString& ruta, Prompter& prompter, Error& error);

// SIGPAC for the applicant window and the global checks: no path, no database and no message; a file without the
// campaign's enclosure table or one that cannot be opened makes SIGPAC unusable, and the user chooses whether the
// command goes on without it.
Apertura AbreSigpac(const QString& ruta, Prompter& prompter, std::unique_ptr<cClaseDatosDAO>& datos);
// SIGPAC for the application window's gateway to the declaration and print windows: as above, without the format
// check and with the gateway's own question.
Apertura AbreSigpacPasarela(const QString& ruta, Prompter& prompter, std::unique_ptr<cClaseDatosDAO>& datos);
// SIGPAC for the look-up windows: no path or no database tells the user and ends the command (false).
bool AbreSigpacConsulta(const QString& ruta, Prompter& prompter, std::unique_ptr<cClaseDatosDAO>& datos);
// "DatosRemAzu.mdb" of the sugar-beet folder; nothing when the folder is not set.
Apertura AbreRemolacha(const QString& carpeta, Prompter& prompter, std::unique_ptr<cClaseDatosDAO>& datos);

}  // namespace Funciones
