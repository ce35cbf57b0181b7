#include "support/unidad_prueba.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include "shell/db/cclasedatosado.h"

namespace {

QByteArray opciones(qint64 bytes) { return "size=" + QByteArray::number(bytes) + ",mode=0777"; }

// The test process's mounts kept to itself, once per process: they go with it however it ends, and a test that dies
// leaves no drive mounted on the machine. Where that is refused the drive is mounted as before.
void montajesPropios()
{
    static pid_t aparte = 0;
    if (aparte == ::getpid()) return;
    aparte = ::getpid();
    if (::unshare(CLONE_NEWNS) == 0) (void)::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
}

}  // namespace

UnidadPequena::UnidadPequena(qint64 bytes)
{
    const QByteArray ruta = QFile::encodeName(dir_.path());
    if (!dir_.isValid()) {
        motivo_ = QStringLiteral("no hay carpeta temporal donde montar la unidad de prueba");
        return;
    }
    montajesPropios();
    if (::mount("tmpfs", ruta.constData(), "tmpfs", MS_NOSUID | MS_NODEV, opciones(bytes).constData()) != 0) {
        motivo_ = QStringLiteral("no se puede montar una unidad de prueba (hace falta poder montar, como en CI): ") +
                  QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    montada_ = true;
}

UnidadPequena::~UnidadPequena()
{
    // Detached even while a file of it is open: the folder is then empty again for QTemporaryDir to remove.
    if (montada_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
}

void UnidadPequena::llena()
{
    // Never the machine's own temporary folder.
    ASSERT_TRUE(montada_) << "nada montado que llenar en " << dir_.path().toStdString();
    QFile f(QDir(dir_.path()).filePath(QStringLiteral("relleno")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered));
    const QByteArray bloque(64 * 1024, 'x');
    while (f.write(bloque) == bloque.size()) {
    }
    // What is left is less than a block: filled byte by byte.
    while (f.write("x", 1) == 1) {
    }
}

bool UnidadPequena::soloLectura(bool si)
{
    const unsigned long marcas = MS_REMOUNT | MS_NOSUID | MS_NODEV | (si ? MS_RDONLY : 0);
    return ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", marcas, nullptr) == 0;
}

Error AbreBaseDatosEn(cClaseDatosADO& datos, const QString& ruta)
{
    SqliteDatabase db;
    if (Error e = db.open(ruta)) return e;
    if (Error e = db.applySharedFileSettings()) return e;
    datos.Conexion(std::move(db));
    datos.directorio(QFileInfo(ruta).absolutePath());
    return {};
}
