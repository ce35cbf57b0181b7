#pragma once

#include <QString>

#include "shell/text/error.h"

// Run-time error numbers of values and text files, with the texts the error window shows for them. Callers test
// the numbers (a missing file is 53, a missing folder 76).
namespace ErrorNumber {
inline constexpr int InvalidCall = 5;        // argument out of its domain
inline constexpr int TypeMismatch = 13;      // a text that does not read as the number, date or flag asked for
inline constexpr int FileNotFoundText = 53;  // text file not found
inline constexpr int DeviceIo = 57;          // read or write failed
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccess = 75;    // a file that cannot be made or opened where it belongs
inline constexpr int PathNotFoundText = 76;  // folder not found
}  // namespace ErrorNumber

// Every failure of a file or folder the program reads or writes is told here, by the sentence of its class: what
// happened to which path, then what the clerk can do. The system's (or a library's) own words follow it in
// parentheses; the error's number is the caller's, so that code testing numbers reads them as before.
//
//   if (!f.open(QIODevice::WriteOnly)) return SystemError::ofFile(ErrorNumber::PathFileAccess, path, errno);
//   SystemError::sentence(SystemError::Kind::Gone, folder)   // the sentence alone, for a message of one's own
namespace SystemError {

enum class Kind {
    Gone,       // the folder, or the drive that holds it, is not there (disconnected, removed meanwhile)
    Full,       // no room left on the drive
    ReadOnly,   // no permission, or a read-only drive or folder
    DiskError,  // the drive failed to read or write
    NotFound,   // the file is not there; its folder is
    Name,       // the name cannot be given: a file or folder has it already, or the drive takes no such name
};

// Whether the call that failed read or wrote: a read is never blamed on a drive that is read-only or full.
enum class Access { Write, Read };

// What a clerk reads for each class; %1 is the path. None holds a parenthesis: the system's words follow in one.
inline const QString kNoDisponible = QStringLiteral(
    "La carpeta o la unidad de %1 no está disponible: compruebe que el disco, la memoria USB o la unidad de red estén "
    "conectados y que la carpeta existe, y vuelva a intentarlo.");
inline const QString kDiscoLleno =
    QStringLiteral("El disco de %1 está lleno: libere espacio en él o elija otro destino, y vuelva a intentarlo.");
inline const QString kSinPermiso = QStringLiteral(
    "No se puede usar %1: la unidad o la carpeta son de solo lectura o no tiene permiso en ellas. Pida ese permiso o "
    "elija otra carpeta, y vuelva a intentarlo.");
inline const QString kErrorDisco = QStringLiteral(
    "No se ha podido leer o escribir %1: la unidad ha fallado. Compruebe que sigue conectada y vuelva a intentarlo; "
    "si se repite, avise al servicio técnico.");
inline const QString kNoEncontrado =
    QStringLiteral("No se encuentra %1: compruebe su nombre y la carpeta en que está, y vuelva a intentarlo.");
inline const QString kNombreNoValido = QStringLiteral(
    "No se puede dar el nombre %1: ya lo tiene otro fichero o carpeta, o la unidad no lo admite. Elija otro nombre o "
    "destino, y vuelva a intentarlo.");

// A folder as it was found when an operation began. A drive lost meanwhile leaves behind the folder it was mounted
// on, so a name that is not found there afterwards does not say that the name was wrong: whether the folder is still
// the one found at the start does.
class FolderAtStart {
public:
    FolderAtStart() = default;
    // The folder at path, as it is now.
    explicit FolderAtStart(const QString& path);
    const QString& path() const { return path_; }
    // It was there when taken, and the path no longer leads to it (gone, or another folder in its place).
    bool gone() const;

private:
    QString path_;
    bool there_ = false;
    quint64 device_ = 0;
    quint64 inode_ = 0;
};

// The class of a failure on path, from the system's error number (errno) of the call that failed. Where that number
// says little (0, an input/output error, one of no class), the path is looked at: its folder gone, or, for a write,
// its drive full or read-only (a folder's own drive); failing all, `otherwise`. A name that cannot be given is told
// so for a write, and as not found for a read.
Kind kindOf(int systemError, const QString& path, Kind otherwise = Kind::DiskError, Access access = Access::Write);
// kindOf for a path in a folder that was there when the operation began: a failure whose number has no class of its
// own (a name not found among them) while that folder is gone is the drive gone.
Kind kindOf(int systemError, const QString& path, const FolderAtStart& folder, Kind otherwise = Kind::DiskError,
            Access access = Access::Write);

// The class's sentence naming the path (with the system's separators).
QString sentence(Kind kind, const QString& path);
// The class in a few words, for a text of the caller's own that names the path itself.
QString reason(Kind kind);

// The error of a failed operation on a file or folder: the caller's number, and the sentence of the failure's class
// with the system's words in parentheses (words, or those of systemError when none are given; nothing when neither).
// The class a number that says nothing falls back on follows the number: a file not found (53), a folder not found
// (76), no permission (70, 75), a disk error (any other).
Error ofFile(int number, const QString& path, int systemError, const QString& words = {},
             Access access = Access::Write);
// ofFile for a path in a folder that was there when the operation began (kindOf with the folder).
Error ofFile(int number, const QString& path, int systemError, const FolderAtStart& folder, const QString& words = {},
             Access access = Access::Write);


// The system's words in an error made above (empty when it had none).
QString ownWords(const Error& e);

// The error value for one of the numbers above; detail (a path, a field) follows the standard text. A number of a
// file (53, 57, 70, 75, 76) is told by its class, detail taken as the path (ofFile without the system's number).
Error make(int number, const QString& detail = {});

}  // namespace SystemError
