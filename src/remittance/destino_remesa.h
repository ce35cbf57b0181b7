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

// The subfolder of a fixed or network disk's folder that receives remittance numero: "Remesa." + three digits.
QString CarpetaNumerada(const QString& carpeta, int numero);

// What the preparation of a target asks of the run that numbers it: whether a file of the number is anywhere already
// (given the folder of this target that would receive it), what to tell once the number is taken, and which names
// the erase of a removable medium leaves.
struct ReglasDestino {
    std::function<bool(const QString& carpeta, int numero)> ocupado;
    std::function<void(int numero)> tomado;
    std::function<bool(const QString& nombre)> guarda;
};

// Checks and prepares the target of remittance numero: on a fixed or network disk the subfolder CarpetaNumerada,
// made when missing; on a removable medium the destination folder itself, whose content only (nothing above it) is
// erased after the question. Never formatted: formatear is ignored. Before anything is erased or made, while
// ocupado says that the number's file is there already, the number moves on to the next, and tomado is told the
// number taken. False when the target is refused or the user declines; nothing is written then.
bool DetectaUnidad(const QString& destino, bool formatear, int& numero, const SondaSoporte& sonda, Prompter& prompter,
                   ProgressSink& progreso, Destino& resultado, const ReglasDestino& reglas = {});

// Empties the destination folder of a removable medium but the files whose names guarda keeps (wherever they are
// in it; a folder holding one stays with it): a folder without other files is used as it is (its folders left);
// otherwise the question, naming the files it leaves, then every other file and folder inside it removed. False
// when the user declines or a removal fails.
bool BorraDisco(const QString& carpeta, Prompter& prompter, ProgressSink& progreso,
                const std::function<bool(const QString& nombre)>& guarda = {});

// The telematic send folder, made level by level when missing.
Error CreaCarpetaEnvio(const QString& carpeta);

// A telematic run needs the send folder of the user's record (or of this workstation's settings): without one it is
// told where to set it, before anything is begun. False when there is none.
bool HayCarpetaEnvio(const QString& carpeta, Prompter& prompter);
inline const QString kSinCarpetaEnvio = QStringLiteral(
    "No tiene indicado el directorio de envío de la remesa telemática. Indíquelo en Ficheros maestros > Usuarios "
    "(«Directorio envío remesa») antes de remesar.");

}  // namespace FuncionesDisco
