/*
 * Binds a mounted test drive's folder onto a second temporary folder and detaches it on demand,
 * with montada_ recording which state holds.
 */
#include "support/unidad_perdida.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>

#include "support/unidad_prueba.h"

UnidadPerdida::UnidadPerdida(const UnidadPequena& unidad) : origen_(unidad.carpeta())
{
    if (!unidad.montada()) {
        motivo_ = unidad.motivo();
        return;
    }
    if (!punto_.isValid()) {
        motivo_ = QStringLiteral("no hay carpeta temporal donde montar de nuevo la unidad de prueba");
        return;
    }
    if (!vuelve())
        motivo_ = QStringLiteral("no se puede montar de nuevo la unidad de prueba: ") +
                  QString::fromLocal8Bit(std::strerror(errno));
}

// Runs before punto_ is destroyed: with the bind still in place, QTemporaryDir's removal would
// delete the drive's own files.
UnidadPerdida::~UnidadPerdida() { pierde(); }

bool UnidadPerdida::pierde()
{
    if (!montada_) return true;
    const QByteArray punto = QFile::encodeName(punto_.path());
    // Without MNT_DETACH, a file open on the mount would make this fail with EBUSY.
    if (ConDerechoAMontar([&] { return ::umount2(punto.constData(), MNT_DETACH); }) != 0) return false;
    montada_ = false;
    return true;
}

bool UnidadPerdida::vuelve()
{
    // A second bind would stack on the first, and one pierde would then leave the drive still
    // showing.
    if (montada_) return true;
    const QByteArray origen = QFile::encodeName(origen_), punto = QFile::encodeName(punto_.path());
    if (ConDerechoAMontar([&] { return ::mount(origen.constData(), punto.constData(), nullptr, MS_BIND, nullptr); }) !=
        0)
        return false;
    montada_ = true;
    return true;
}
