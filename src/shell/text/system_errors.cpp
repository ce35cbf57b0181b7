/*
 * Works out why a file operation failed and words it in Spanish for an Error. The caller's error
 * number gives only a fallback class: the system's number is asked first, then the state of the
 * path, its folder and its drive. That state is read when the function is called, not when the
 * operation failed, so the call belongs right after the failure. A FolderAtStart has to be built
 * before the work begins, because it can only report a loss by comparing with what it saw then.
 * ownWords() takes the system's words back out of a finished description and depends on the form
 * they were added in.
 */
#include "shell/text/system_errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>

#include "shell/text/error.h"

namespace SystemError {

namespace {

// Below this, a drive is full for whatever the program writes next.
constexpr qint64 kCasiLleno = 64 * 1024;

// Looks at the folder that contains the path, not at the path itself. A relative path is resolved
// against the current directory.
bool carpetaPresente(const QString& path) { return QFileInfo(path).absoluteDir().exists(); }

Kind kindOfNumber(int number)
{
    switch (number) {
    case ErrorNumber::FileNotFoundText:
    case ErrorNumber::FileNotFound: return Kind::NotFound;
    case ErrorNumber::PathNotFoundText:
    case ErrorNumber::PathNotFound: return Kind::Gone;
    case ErrorNumber::PermissionDenied:
    case ErrorNumber::PathFileAccess: return Kind::ReadOnly;
    default: return Kind::DiskError;
    }
}

// The class the system's number gives by itself, whatever the path is like now.
std::optional<Kind> kindOfOwn(int systemError, Access access)
{
    switch (systemError) {
    // A used-up quota and a file too large for the drive count as full too.
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return Kind::Full;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return Kind::ReadOnly;
    // The name itself: taken already, or not one the drive takes.
    case EEXIST:
    case ENOTEMPTY:
    case EISDIR:
    case ENAMETOOLONG:
    // When reading, nothing is being created, so the same numbers mean that no usable file is
    // there under that name.
    case EINVAL: return access == Access::Write ? Kind::Name : Kind::NotFound;
    // A drive unplugged, a network share lost or gone stale.
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM:
    case ESTALE:
    case ENOTCONN:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ENETRESET:
    case ECONNRESET:
    case ECONNABORTED:
    case ESHUTDOWN:
    case ETIMEDOUT:
    case ENOLINK: return Kind::Gone;
    // ENOENT, ENOTDIR and EIO are among those that end here: kindOf() has to look at the path
    // before it can class them.
    default: return std::nullopt;
    }
}

}  // namespace

// Device and inode together identify the folder itself and not just its path. When it cannot be
// read or is no folder, there_ is not set.
FolderAtStart::FolderAtStart(const QString& path) : path_(path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
    there_ = true;
    device_ = st.st_dev;
    inode_ = st.st_ino;
}

// Another folder at the same path counts as gone. After a drive is unmounted, its mount point can
// remain as an ordinary folder, but with a different device number.
bool FolderAtStart::gone() const
{
    // A folder that was not there at the start cannot have been lost since.
    if (!there_) return false;
    struct stat st;
    return ::stat(QFile::encodeName(path_).constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
           quint64(st.st_dev) != device_ || quint64(st.st_ino) != inode_;
}

Kind kindOf(int systemError, const QString& path, Kind otherwise, Access access)
{
    if (const std::optional<Kind> propia = kindOfOwn(systemError, access)) return *propia;
    // The system gives the same number for a missing file and a missing folder; the folder's
    // presence tells them apart.
    if (systemError == ENOENT || systemError == ENOTDIR) return carpetaPresente(path) ? Kind::NotFound : Kind::Gone;
    // The number says little (an input/output error, none kept): what the path's drive is like now says more. A
    // folder is on its own drive (a stick's root is not on the drive of the folder it is mounted in).
    const QFileInfo info(path);
    const bool carpeta = info.isDir();
    // A path that is itself a folder needs no check of its parent.
    if (!carpeta && !carpetaPresente(path)) return Kind::Gone;
    // A read fails alike on a drive that takes no writes.
    if (access == Access::Write) {
        const QStorageInfo unidad(carpeta ? info.absoluteFilePath() : info.absolutePath());
        if (unidad.isValid() && unidad.isReady()) {
            // Asked before the free space, since a read-only drive may also report no room, and
            // "full" would then hide the real cause.
            if (unidad.isReadOnly()) return Kind::ReadOnly;
            if (unidad.bytesAvailable() < kCasiLleno) return Kind::Full;
        }
    }
    return otherwise;
}

// The folder is checked after the system's own number but before the path. Otherwise a mount point
// left behind would pass as a present folder, and ENOENT would come out as NotFound instead of
// Gone.
Kind kindOf(int systemError, const QString& path, const FolderAtStart& folder, Kind otherwise, Access access)
{
    if (const std::optional<Kind> propia = kindOfOwn(systemError, access)) return *propia;
    if (folder.gone()) return Kind::Gone;
    return kindOf(systemError, path, otherwise, access);
}

QString sentence(Kind kind, const QString& path)
{
    const QString ruta = QDir::toNativeSeparators(path);
    switch (kind) {
    case Kind::Gone: return kNoDisponible.arg(ruta);
    case Kind::Full: return kDiscoLleno.arg(ruta);
    case Kind::ReadOnly: return kSinPermiso.arg(ruta);
    case Kind::NotFound: return kNoEncontrado.arg(ruta);
    case Kind::Name: return kNombreNoValido.arg(ruta);
    case Kind::DiskError: break;
    }
    return kErrorDisco.arg(ruta);
}

QString reason(Kind kind)
{
    switch (kind) {
    case Kind::Gone: return QStringLiteral("la carpeta o la unidad no está disponible");
    case Kind::Full: return QStringLiteral("el disco está lleno");
    case Kind::ReadOnly: return QStringLiteral("la unidad o la carpeta son de solo lectura o no hay permiso en ellas");
    case Kind::NotFound: return QStringLiteral("no se encuentra");
    case Kind::Name: return QStringLiteral("ya lo tiene otro fichero o carpeta, o la unidad no lo admite");
    case Kind::DiskError: break;
    }
    return QStringLiteral("la unidad ha fallado");
}

namespace {
// The class's sentence and the system's (or the library's) words after it, under the caller's number.
Error fileErrorOfKind(int number, Kind kind, const QString& path, int systemError, const QString& words)
{
    // The caller's words win over the system's. With neither words nor a number, nothing is added
    // in brackets.
    const QString suyas =
        !words.isEmpty() ? words : (systemError != 0 ? QString::fromLocal8Bit(std::strerror(systemError)) : QString());
    QString texto = sentence(kind, path);
    // ownWords() recognises the words by ". (" and a closing bracket, so the sentence has to end
    // in a full stop and nothing may follow the bracket.
    if (!suyas.isEmpty()) texto += QStringLiteral(" (") + suyas + QLatin1Char(')');
    return Error::make(number, texto);
}
}  // namespace

Error ofFile(int number, const QString& path, int systemError, const QString& words, Access access)
{
    return fileErrorOfKind(number, kindOf(systemError, path, kindOfNumber(number), access), path, systemError, words);
}

Error ofFile(int number, const QString& path, int systemError, const FolderAtStart& folder, const QString& words,
             Access access)
{
    return fileErrorOfKind(number, kindOf(systemError, path, folder, kindOfNumber(number), access), path, systemError,
                           words);
}

QString ownWords(const Error& e)
{
    const qsizetype open = e.description.lastIndexOf(QStringLiteral(". ("));
    if (open < 0 || !e.description.endsWith(QLatin1Char(')'))) return {};
    // Skips the three characters of ". (" and leaves out the final bracket: in "X. (abc)" open is
    // 1 and the size 8, so three characters are taken from position 4.
    return e.description.mid(open + 3, e.description.size() - open - 4);
}

Error make(int number, const QString& detail)
{
    QString text;
    switch (number) {
    case ErrorNumber::FileNotFoundText:
    case ErrorNumber::DeviceIo:
    case ErrorNumber::PermissionDenied:
    case ErrorNumber::PathFileAccess:
    case ErrorNumber::PathNotFoundText:
        // For these numbers the detail is a path. No system number is known, so the class comes
        // from what the path is like now, or else from the error number.
        if (!detail.isEmpty()) return ofFile(number, detail, 0);
        break;
    default: break;
    }
    // The file numbers above get this far only without a detail; for the others the detail is
    // plain text added after a colon.
    switch (number) {
    case ErrorNumber::InvalidCall: text = QStringLiteral("Llamada a procedimiento o argumento no válidos"); break;
    case ErrorNumber::TypeMismatch: text = QStringLiteral("No coinciden los tipos"); break;
    case ErrorNumber::FileNotFoundText: text = QStringLiteral("No se encontró el archivo"); break;
    case ErrorNumber::DeviceIo: text = QStringLiteral("Error de E/S de dispositivo"); break;
    case ErrorNumber::PermissionDenied: text = QStringLiteral("Permiso denegado"); break;
    case ErrorNumber::PathFileAccess: text = QStringLiteral("Error de acceso a la ruta o el archivo"); break;
    case ErrorNumber::PathNotFoundText: text = QStringLiteral("No se encontró la ruta de acceso"); break;
    default: text = QStringLiteral("Error %1").arg(number); break;
    }
    if (!detail.isEmpty()) text += QStringLiteral(": ") + detail;
    return Error::make(number, text);
}

}  // namespace SystemError
