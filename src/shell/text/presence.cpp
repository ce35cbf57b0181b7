#include "shell/text/presence.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A failure on one of these files, told by its class. They are the program's own, which the clerk knows nothing of:
// the folder they are in is named.
Error failure(int number, const QString& path, int err, SystemError::Kind otherwise,
              SystemError::Access access = SystemError::Access::Write)
{
    QString text =
        SystemError::sentence(SystemError::kindOf(err, path, otherwise, access), QFileInfo(path).absolutePath());
    if (err != 0) text += QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(err)) + QLatin1Char(')');
    return Error::make(number, text);
}

// A file that could not be opened, locked or emptied: told by its class, never as another holder's lock.
Error systemError(int err, const QString& path)
{
    return err == ENOENT ? failure(ErrorNumber::PathNotFound, path, err, SystemError::Kind::Gone)
                         : failure(ErrorNumber::PathFileAccess, path, err, SystemError::Kind::ReadOnly);
}

bool lockBusy(int err) { return err == EAGAIN || err == EACCES; }

// Another session's hold: the callers tell it in their own words, by its number.
Error heldElsewhere(const QString& path)
{
    return Error::make(ErrorNumber::PermissionDenied,
                       QStringLiteral("Otra sesión del programa tiene en uso %1.").arg(QDir::toNativeSeparators(path)));
}

// Whether the open file is still the file the folder names (it may have been deleted as a leftover and made
// again between our open and our lock).
enum class Same { Yes, No, Gone };
Same sameFile(int fd, const QByteArray& path)
{
    struct stat a {};
    struct stat b {};
    if (fstat(fd, &a) != 0) return Same::No;
    if (stat(path.constData(), &b) != 0) return Same::Gone;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino ? Same::Yes : Same::No;
}

int setLock(int fd, short type)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;  // the whole file
    fl.l_pid = 0;  // required for open-file-description locks
    return fcntl(fd, F_OFD_SETLK, &fl);
}

enum class Probe { Absent, Held, Free, Failed };

// Tests a lock file without keeping anything; a free one is deleted when asked.
Probe probe(const QString& path, bool deleteWhenFree, Error* error)
{
    const QByteArray native = QFile::encodeName(path);
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT) return Probe::Absent;
            if (error) *error = systemError(errno, path);
            return Probe::Failed;
        }
        // A shared lock conflicts with the holder's exclusive one and needs no write access to the file.
        if (setLock(fd, F_RDLCK) != 0) {
            const int err = errno;
            ::close(fd);
            if (lockBusy(err)) return Probe::Held;
            if (error) *error = systemError(err, path);
            return Probe::Failed;
        }
        const Same same = sameFile(fd, native);
        if (same == Same::Gone) {
            ::close(fd);
            return Probe::Absent;
        }
        if (same == Same::No) {  // replaced meanwhile: test the new one
            ::close(fd);
            continue;
        }
        if (deleteWhenFree) ::unlink(native.constData());
        ::close(fd);
        return Probe::Free;
    }
    // Replaced every time it was looked at: a share that does not keep its files, no holder's lock.
    if (error)
        *error = failure(ErrorNumber::DeviceIo, path, 0, SystemError::Kind::DiskError, SystemError::Access::Read);
    return Probe::Failed;
}

}  // namespace

// ---- HeldFile

HeldFile::~HeldFile() { release(); }

HeldFile::HeldFile(HeldFile&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) { other.fd_ = -1; }

HeldFile& HeldFile::operator=(HeldFile&& other) noexcept
{
    if (this != &other) {
        release();
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

void HeldFile::release()
{
    if (fd_ >= 0) {
        ::close(fd_);  // drops the lock with the last descriptor of this open file
        fd_ = -1;
    }
}

HeldFile HeldFile::take(const QString& path, bool truncate, Error* error)
{
    if (error) *error = {};
    const QByteArray native = QFile::encodeName(path);
    int conflicts = 0;
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) {
            // Not a holder's lock (a read-only folder, say): told apart from one.
            if (error) *error = systemError(errno, path);
            return {};
        }
        // Every user of the folder must be able to test and take it later; only the owner can widen it.
        fchmod(fd, 0666);
        if (setLock(fd, F_WRLCK) != 0) {
            const int err = errno;
            ::close(fd);
            if (!lockBusy(err)) {
                if (error) *error = systemError(err, path);
                return {};
            }
            // Another session holds it, or someone testing it holds it for an instant.
            if (++conflicts >= 3) {
                if (error) *error = heldElsewhere(path);
                return {};
            }
            QThread::msleep(20);
            continue;
        }
        if (sameFile(fd, native) != Same::Yes) {  // deleted as a leftover before we locked it: make it again
            ::close(fd);
            continue;
        }
        if (truncate && ftruncate(fd, 0) != 0) {
            const int err = errno;
            ::close(fd);
            if (error) *error = systemError(err, path);
            return {};
        }
        HeldFile held;
        held.fd_ = fd;
        held.path_ = path;
        return held;
    }
    // Gone every time it was locked: a share that does not keep its files, no holder's lock.
    if (error) *error = failure(ErrorNumber::DeviceIo, path, 0, SystemError::Kind::DiskError);
    return {};
}

// ---- Presence

namespace Presence {

bool isValidCode(const QString& code)
{
    if (code.isEmpty() || code.size() > 10) return false;
    for (const QChar c : code) {
        const ushort u = c.unicode();
        const bool ok = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
        if (!ok) return false;
    }
    return true;
}

QString fileName(const QString& code) { return code + QStringLiteral(".red"); }

bool isConnected(const QString& folder, const QString& code, Error* error)
{
    if (error) *error = {};
    if (!isValidCode(code)) return false;
    return probe(QDir(folder).filePath(fileName(code)), true, error) == Probe::Held;
}

HeldFile take(const QString& folder, const QString& code, Error* error)
{
    if (!isValidCode(code)) {
        if (error) *error = Error::make(ErrorNumber::ItemNotFound, QStringLiteral("Código de usuario no válido"));
        return {};
    }
    HeldFile held = HeldFile::take(QDir(folder).filePath(fileName(code)), true, error);
    if (!held.isHeld() && error && error->number != ErrorNumber::PermissionDenied)
        error->description = kPresenceNotLeft + error->description;
    return held;
}

QString markFileName() { return QStringLiteral("surcano.exclusivo"); }

HeldFile takeExclusiveMark(const QString& folder, Error* error)
{
    HeldFile held = HeldFile::take(QDir(folder).filePath(markFileName()), false, error);
    if (!held.isHeld() && error && error->number == ErrorNumber::PermissionDenied)
        error->number = ErrorNumber::ExclusiveHeld;
    else if (!held.isHeld() && error && *error)
        error->description = kMarkNotLeft + error->description;
    return held;
}

bool isExclusiveMarkHeld(const QString& folder, Error* error)
{
    if (error) *error = {};
    return probe(QDir(folder).filePath(markFileName()), false, error) == Probe::Held;
}

}  // namespace Presence
