/*
 * Makes one file unwritable for this process and undoes it on request or at destruction. An
 * ordinary user loses the write permission bits; for root the file is bind-mounted read-only over
 * itself, after trying to give the process its own mount namespace. hecho_ and montado_ record how
 * far that got, and quita uses them to choose what to undo.
 */
#include "support/fichero_solo_lectura.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// The mount goes with the test process however it ends, where the process may keep its mounts to itself.
void montajesAparte()
{
    // Kept by pid, so a forked child asks for its own namespace while one process asks just once,
    // even when refused.
    static pid_t aparte = 0;
    if (aparte == ::getpid()) return;
    aparte = ::getpid();
    if (::unshare(CLONE_NEWNS) == 0) (void)::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
}

QString textoError() { return QString::fromLocal8Bit(std::strerror(errno)); }

}  // namespace

FicheroSoloLectura::FicheroSoloLectura(const QString& ruta) : ruta_(ruta)
{
    if (::geteuid() != 0) {
        hecho_ = QFile::setPermissions(ruta_, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        if (!hecho_) motivo_ = QStringLiteral("no se pueden quitar los permisos de escritura de ") + ruta_;
        return;
    }
    montajesAparte();
    const QByteArray nativa = QFile::encodeName(ruta_);
    if (::mount(nativa.constData(), nativa.constData(), nullptr, MS_BIND, nullptr) != 0) {
        motivo_ =
            QStringLiteral("no se puede montar el fichero sobre sí mismo (hace falta poder montar, como en CI): ") +
            textoError();
        return;
    }
    // Linux ignores the read-only flag on the first bind, hence the remount; marking the mount now
    // lets quita remove it if that fails.
    montado_ = true;
    if (::mount(nullptr, nativa.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        motivo_ = QStringLiteral("no se puede montar el fichero como de solo lectura: ") + textoError();
        quita();
        return;
    }
    hecho_ = true;
}

FicheroSoloLectura::~FicheroSoloLectura() { quita(); }

// A second call does nothing, since both flags end up false.
void FicheroSoloLectura::quita()
{
    if (montado_) {
        ::umount2(QFile::encodeName(ruta_).constData(), MNT_DETACH);
        montado_ = false;
    } else if (hecho_) {
        QFile::setPermissions(ruta_, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    hecho_ = false;
}
