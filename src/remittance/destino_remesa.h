#pragma once

#include <QString>

#include <functional>

#include "shell/text/error.h"

class Prompter;
class ProgressSink;

// Where a remittance file goes: a folder on a fixed or network disk (into a numbered subfolder), a folder on a
// removable medium (emptied first), never an optical medium. The backup and the geographic export check their
// folders the same way.
namespace FuncionesDisco {

// The medium under a folder.
enum class Soporte { Desconocido, Extraible, Fijo, Red, Optico };

// What the program asks of the medium: its kind and whether it takes a file. The system's answers by default;
// tests replace them.
class SondaSoporte {
public:
    virtual ~SondaSoporte() = default;
    // Optical from its file system (ISO 9660, UDF); removable from the block device's flag; network file systems
    // apart; unknown when the folder's file system cannot be found.
    virtual Soporte tipo(const QString& carpeta) const;
    // Writes and removes a temporary file of the program's own in the folder: 0, or the system's error number.
    virtual int pruebaEscritura(const QString& carpeta) const;
};
const SondaSoporte& SondaSistema();

// The folder that receives the file, and whether it is on a removable medium.
struct Destino {
    QString carpeta;
    bool extraible = false;
};

QString MensajeDirectorioInexistente(const QString& ruta);  // "El directorio <ruta> no existe"
QString MensajeDispositivo(const QString& ruta);            // "No se puede remesar en el dispositivo <ruta>"
// The refusals of a folder that takes no file: permission denied (53), read-only file system (70), missing path
// (76); empty for another error number.
QString MensajeErrorEscritura(int errorSistema, const QString& carpeta, const QString& destino);

// The folder as the user typed it checked: it must exist, its medium must not be optical and must take a file.
// True with the medium's kind; false when refused (told to the user, an unexpected error reported with
// procedimiento).
bool CompruebaCarpeta(const QString& destino, const SondaSoporte& sonda, Prompter& prompter, const QString& modulo,
                      const QString& procedimiento, QString& carpeta, Soporte& soporte);

// Checks and prepares the target of remittance numero: on a fixed or network disk the subfolder "Remesa." + the
// number in three digits, made when missing; on a removable medium the destination folder itself, whose content
// only (nothing above it) is erased after the question. Never formatted: formatear is ignored. Before anything is
// erased or made, while ocupado says that the folder that would receive the number's file has it already, the
// number moves on to the next. False when the target is refused or the user declines; nothing is written then.
bool DetectaUnidad(const QString& destino, bool formatear, int& numero, const SondaSoporte& sonda, Prompter& prompter,
                   ProgressSink& progreso, Destino& resultado,
                   const std::function<bool(const QString& carpeta, int numero)>& ocupado = {});

// Empties the destination folder of a removable medium: a folder without files is used as it is (its folders
// left); otherwise the question, then every file and folder inside it removed. False when the user declines or a
// removal fails.
bool BorraDisco(const QString& carpeta, Prompter& prompter, ProgressSink& progreso);

// The telematic send folder, made level by level when missing.
Error CreaCarpetaEnvio(const QString& carpeta);

// A telematic run needs the send folder of the user's record (or of this workstation's settings): without one it is
// told where to set it, before anything is begun. False when there is none.
bool HayCarpetaEnvio(const QString& carpeta, Prompter& prompter);
inline const QString kSinCarpetaEnvio = QStringLiteral(
    "No tiene indicado el directorio de envío de la remesa telemática. Indíquelo en Ficheros maestros > Usuarios "
    "(«Directorio envío remesa») antes de remesar.");

}  // namespace FuncionesDisco
