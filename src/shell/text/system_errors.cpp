#include "shell/text/system_errors.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <cerrno>
#include <cstring>

#include "shell/text/error.h"

namespace SystemError {

namespace {

// Below this, a drive is full for whatever the program writes next.
constexpr qint64 kCasiLleno = 64 * 1024;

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

}  // namespace

Kind kindOf(int systemError, const QString& path, Kind otherwise, Access access)
{
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return Kind::Full;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return Kind::ReadOnly;
    case ENOENT:
    case ENOTDIR: return carpetaPresente(path) ? Kind::NotFound : Kind::Gone;
    // The name itself: taken already, or not one the drive takes.
    case EEXIST:
    case ENOTEMPTY:
    case EISDIR:
    case ENAMETOOLONG:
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
    default: break;
    }
    // The number says little (an input/output error, none kept): what the path's drive is like now says more. A
    // folder is on its own drive (a stick's root is not on the drive of the folder it is mounted in).
    const QFileInfo info(path);
    const bool carpeta = info.isDir();
    if (!carpeta && !carpetaPresente(path)) return Kind::Gone;
    // A read fails alike on a drive that takes no writes.
    if (access == Access::Write) {
        const QStorageInfo unidad(carpeta ? info.absoluteFilePath() : info.absolutePath());
        if (unidad.isValid() && unidad.isReady()) {
            if (unidad.isReadOnly()) return Kind::ReadOnly;
            if (unidad.bytesAvailable() < kCasiLleno) return Kind::Full;
        }
    }
    return otherwise;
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

Error ofFile(int number, const QString& path, int systemError, const QString& words, Access access)
{
    const QString suyas =
        !words.isEmpty() ? words : (systemError != 0 ? QString::fromLocal8Bit(std::strerror(systemError)) : QString());
    QString texto = sentence(kindOf(systemError, path, kindOfNumber(number), access), path);
    if (!suyas.isEmpty()) texto += QStringLiteral(" (") + suyas + QLatin1Char(')');
    return Error::make(number, texto);
}

QString ownWords(const Error& e)
{
    const qsizetype open = e.description.lastIndexOf(QStringLiteral(". ("));
    if (open < 0 || !e.description.endsWith(QLatin1Char(')'))) return {};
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
        if (!detail.isEmpty()) return ofFile(number, detail, 0);
        break;
    default: break;
    }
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
