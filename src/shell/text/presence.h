#pragma once

#include <QString>

#include "shell/text/error.h"
#include "shell/text/system_errors.h"

// A file held under an exclusive open-file-description lock for as long as this object lives. The lock belongs to
// this open file, not to the process: closing another descriptor of the same file does not drop it, and a second
// open of the file in the same process conflicts with it like another workstation would.
class HeldFile {
public:
    HeldFile() = default;
    ~HeldFile();
    HeldFile(HeldFile&& other) noexcept;
    HeldFile& operator=(HeldFile&& other) noexcept;
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    bool isHeld() const { return fd_ >= 0; }
    const QString& path() const { return path_; }
    void release();

    // Creates the file when missing (readable and writable by every user of the folder) and locks it. A file
    // another holder keeps locked gives ErrorNumber::PermissionDenied; one that cannot be made, opened or locked
    // (a read-only or full drive) ErrorNumber::PathFileAccess, and a folder that is gone ErrorNumber::PathNotFound,
    // told by the failure's class naming the file's folder. With truncate the file is emptied once held.
    static HeldFile take(const QString& path, bool truncate, Error* error);

private:
    int fd_ = -1;
    QString path_;
};

// Presence of logged-on users and the exclusive mark, both files in the database folder.
namespace Presence {

// User codes are 1 to 10 letters or digits; nothing else names a presence file.
bool isValidCode(const QString& code);
// "<code>.red"
QString fileName(const QString& code);

// Whether the user's presence file is held by a running session. A leftover file whose lock can be taken is
// deleted on the way; a held one is never touched.
bool isConnected(const QString& folder, const QString& code, Error* error);

// The session's own presence file, created empty (or emptied) and held until the object goes. A failure other than
// another session's hold is told as the mark of the clerk's session that could not be left (kPresenceNotLeft),
// then why, naming the folder: a clerk knows nothing of the file.
HeldFile take(const QString& folder, const QString& code, Error* error);
inline const QString kPresenceNotLeft = QStringLiteral(
    "No se puede dejar en la carpeta de la base de datos la marca que indica a los demás puestos que usted está "
    "conectado. ");

// The exclusive mark: a held marker file in the database folder. Taking it while another session holds it gives
// ErrorNumber::ExclusiveHeld; another failure is told as kMarkNotLeft, then why, naming the folder.
QString markFileName();
HeldFile takeExclusiveMark(const QString& folder, Error* error);
inline const QString kMarkNotLeft = QStringLiteral(
    "No se puede dejar en la carpeta de la base de datos la marca que impide a los demás puestos entrar mientras dura "
    "este proceso. ");
bool isExclusiveMarkHeld(const QString& folder, Error* error);

}  // namespace Presence
