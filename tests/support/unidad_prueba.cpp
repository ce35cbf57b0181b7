#include "support/unidad_prueba.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <fnmatch.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "shell/db/cclasedatosado.h"

namespace {

QByteArray opciones(qint64 bytes) { return "size=" + QByteArray::number(bytes) + ",mode=0777"; }

QString textoError(int numero) { return QString::fromLocal8Bit(std::strerror(numero)); }

// The calling thread's capabilities, in the two words the kernel gives them.
struct Capacidades {
    quint32 efectivas[2] = {};
    quint32 permitidas[2] = {};
};

bool leeCapacidades(Capacidades& c)
{
    __user_cap_header_struct cabecera{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct datos[2] = {};
    if (::syscall(SYS_capget, &cabecera, datos) != 0) return false;
    for (int i = 0; i < 2; ++i) {
        c.efectivas[i] = datos[i].effective;
        c.permitidas[i] = datos[i].permitted;
    }
    return true;
}

bool ponCapacidades(const Capacidades& c)
{
    __user_cap_header_struct cabecera{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct datos[2] = {};
    for (int i = 0; i < 2; ++i) {
        datos[i].effective = c.efectivas[i];
        datos[i].permitted = c.permitidas[i];
    }
    return ::syscall(SYS_capset, &cabecera, datos) == 0;
}

constexpr quint32 kMontar = 1u << CAP_SYS_ADMIN;

// The right to mount, raised for one call where the process keeps it in reserve: in a user namespace of its own it
// holds it there only, so that the rest of the test meets files and permissions as the ordinary user it is.
class ParaMontar {
public:
    ParaMontar()
    {
        if (!leeCapacidades(antes_) || !(antes_.permitidas[0] & kMontar) || (antes_.efectivas[0] & kMontar)) return;
        Capacidades subidas = antes_;
        subidas.efectivas[0] |= kMontar;
        subida_ = ponCapacidades(subidas);
    }
    ~ParaMontar()
    {
        if (subida_) ponCapacidades(antes_);
    }
    ParaMontar(const ParaMontar&) = delete;
    ParaMontar& operator=(const ParaMontar&) = delete;

private:
    Capacidades antes_;
    bool subida_ = false;
};

bool escribe(const char* ruta, const QByteArray& texto)
{
    const int fd = ::open(ruta, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool hecho = ::write(fd, texto.constData(), size_t(texto.size())) == texto.size();
    ::close(fd);
    return hecho;
}

// A user namespace of the process's own, with a mount namespace it owns: there an ordinary user may mount a memory
// drive. Its user and group stay what they were (mapped to themselves), and it keeps only the capabilities it had,
// the right to mount held in reserve (ParaMontar). The kernel allows it only while the process has one thread.
// Returns the error, 0 when done.
int espacioDeUsuarioPropio()
{
    Capacidades fuera;
    if (!leeCapacidades(fuera)) return errno;
    const uid_t usuario = ::geteuid();
    const gid_t grupo = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return errno;
    // Without "deny" an unprivileged process may not map its group; older kernels have no such file.
    if (!escribe("/proc/self/setgroups", "deny") && errno != ENOENT) return errno;
    if (!escribe("/proc/self/uid_map", QByteArray::number(usuario) + ' ' + QByteArray::number(usuario) + " 1"))
        return errno;
    if (!escribe("/proc/self/gid_map", QByteArray::number(grupo) + ' ' + QByteArray::number(grupo) + " 1"))
        return errno;
    fuera.efectivas[0] &= ~kMontar;
    fuera.permitidas[0] |= kMontar;
    if (!ponCapacidades(fuera)) return errno;
    return 0;
}

// The test process's mounts kept to itself, once per process: they go with it however it ends, and a test that dies
// leaves no drive mounted on the machine. The superuser has a mount namespace of its own; an ordinary user, where the
// system allows, a user namespace too. Returns why that was refused, empty when done; the mount is tried all the
// same.
const QString& montajesPropios()
{
    static pid_t aparte = 0;
    static QString motivo;
    if (aparte == ::getpid()) return motivo;
    aparte = ::getpid();
    motivo.clear();
    int error = 0;
    {
        const ParaMontar montar;
        if (::unshare(CLONE_NEWNS) != 0) error = errno;
    }
    if (error == EPERM) {
        error = espacioDeUsuarioPropio();
        if (error == EINVAL)
            motivo = QStringLiteral("el proceso ya tiene varios hilos, y solo con uno puede tener usuarios propios: "
                                    "la prueba va en una serie «...EnUnidad», que los toma al empezar");
        else if (error == ENOSPC)
            motivo = QStringLiteral("el sistema no deja tener usuarios propios (user.max_user_namespaces)");
        else if (error)
            motivo = QStringLiteral("el sistema no deja tener usuarios propios (") + textoError(error) + ')';
    } else if (error) {
        motivo = textoError(error);
    }
    if (!error) {
        const ParaMontar montar;
        (void)::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
    }
    return motivo;
}

// Whether the name matches one of the patterns (separated by ':', '*' and '?' as wildcards), as GoogleTest's filter
// matches.
bool coincide(const std::string& nombre, const std::string& patrones)
{
    for (size_t desde = 0;;) {
        const size_t hasta = patrones.find(':', desde);
        const std::string patron = patrones.substr(desde, hasta == std::string::npos ? hasta : hasta - desde);
        if (!patron.empty() && ::fnmatch(patron.c_str(), nombre.c_str(), 0) == 0) return true;
        if (hasta == std::string::npos) return false;
        desde = hasta + 1;
    }
}

// CI counts the tests on a drive that ran and those that skipped (scripts/test.sh): each notes its name and whether
// its drive was mounted in the file the variable names.
void anota(bool montada, const QString& motivo)
{
    const QByteArray registro = qgetenv("SURCANO_REGISTRO_UNIDADES");
    const ::testing::TestInfo* prueba = ::testing::UnitTest::GetInstance()->current_test_info();
    if (registro.isEmpty() || !prueba) return;
    QByteArray linea = QByteArray(prueba->test_suite_name()) + '.' + prueba->name() + (montada ? "\t1\t" : "\t0\t") +
                       motivo.toUtf8().replace('\n', ' ') + '\n';
    const int fd = ::open(registro.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    (void)!::write(fd, linea.constData(), size_t(linea.size()));
    ::close(fd);
}

}  // namespace

void UnidadPequena::preparaProceso()
{
    const std::string filtro = GTEST_FLAG_GET(filter);
    const size_t menos = filtro.find('-');
    std::string positivos = filtro.substr(0, menos);
    if (positivos.empty()) positivos = "*";
    const std::string negativos = menos == std::string::npos ? std::string() : filtro.substr(menos + 1);
    const ::testing::UnitTest& pruebas = *::testing::UnitTest::GetInstance();
    for (int i = 0; i < pruebas.total_test_suite_count(); ++i) {
        const ::testing::TestSuite& serie = *pruebas.GetTestSuite(i);
        if (!QByteArray(serie.name()).endsWith("EnUnidad")) continue;
        for (int j = 0; j < serie.total_test_count(); ++j) {
            const std::string nombre = std::string(serie.name()) + '.' + serie.GetTestInfo(j)->name();
            if (coincide(nombre, positivos) && !coincide(nombre, negativos)) {
                montajesPropios();
                return;
            }
        }
    }
}

UnidadPequena::UnidadPequena(qint64 bytes)
{
    const QByteArray ruta = QFile::encodeName(dir_.path());
    if (!dir_.isValid()) {
        motivo_ = QStringLiteral("no hay carpeta temporal donde montar la unidad de prueba");
        anota(false, motivo_);
        return;
    }
    const QString aparte = montajesPropios();
    const ParaMontar montar;
    if (::mount("tmpfs", ruta.constData(), "tmpfs", MS_NOSUID | MS_NODEV, opciones(bytes).constData()) != 0) {
        motivo_ = QStringLiteral("no se puede montar una unidad de prueba: ") + textoError(errno);
        if (!aparte.isEmpty()) motivo_ += QStringLiteral("; ") + aparte;
        anota(false, motivo_);
        return;
    }
    montada_ = true;
    anota(true, {});
}

UnidadPequena::~UnidadPequena()
{
    // Detached even while a file of it is open: the folder is then empty again for QTemporaryDir to remove.
    const ParaMontar montar;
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
    const ParaMontar montar;
    const unsigned long marcas = MS_REMOUNT | MS_NOSUID | MS_NODEV | (si ? MS_RDONLY : 0);
    return ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", marcas, nullptr) == 0;
}

int ConDerechoAMontar(const std::function<int()>& llamada)
{
    const ParaMontar montar;
    return llamada();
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
