#include "remittance/destino_remesa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "shell/text/interaction.h"
#include "shell/text/system_errors.h"

namespace FuncionesDisco {

namespace {

const QString kModuloDisco = QStringLiteral("FuncionesDisco");

QString nativa(const QString& ruta) { return QDir::toNativeSeparators(ruta); }

// The block device's own folder under /sys: a partition's flags are its disk's.
bool dispositivoExtraible(const QString& dispositivo)
{
    const QString nombre = QFileInfo(QFileInfo(dispositivo).canonicalFilePath()).fileName();
    if (nombre.isEmpty()) return false;
    QString sys = QFileInfo(QStringLiteral("/sys/class/block/") + nombre).canonicalFilePath();
    if (sys.isEmpty()) return false;
    if (QFileInfo::exists(sys + QStringLiteral("/partition"))) sys = QFileInfo(sys).absolutePath();
    QFile f(sys + QStringLiteral("/removable"));
    return f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == "1";
}

// A folder made when missing: 0, or the system's error number.
int creaCarpeta(const QString& ruta)
{
    if (QFileInfo(ruta).isDir()) return 0;
    if (::mkdir(QFile::encodeName(ruta).constData(), 0777) == 0) return 0;
    const int e = errno;
    return e == EEXIST && QFileInfo(ruta).isDir() ? 0 : e;
}

// The refusal of a folder that takes nothing; another error goes to the error window.
void rechazaEscritura(int errorSistema, const QString& carpeta, const QString& destino, Prompter& prompter,
                      const QString& modulo, const QString& procedimiento)
{
    const QString mensaje = MensajeErrorEscritura(errorSistema, carpeta, destino);
    if (!mensaje.isEmpty()) {
        prompter.message(mensaje, Icon::Critical);
        return;
    }
    prompter.reportError(Error::make(ErrorNumber::DeviceIo, QString::fromLocal8Bit(std::strerror(errorSistema)) +
                                                                QStringLiteral(": ") + nativa(carpeta))
                             .at(modulo, procedimiento));
}

bool protegido(int errorSistema) { return errorSistema == EACCES || errorSistema == EPERM || errorSistema == EROFS; }

}  // namespace

Soporte SondaSoporte::tipo(const QString& carpeta) const
{
    const QStorageInfo info(carpeta);
    if (!info.isValid()) return Soporte::Desconocido;
    const QByteArray fs = info.fileSystemType().toLower();
    if (fs == "iso9660" || fs == "udf") return Soporte::Optico;
    for (const char* red : {"nfs", "nfs4", "cifs", "smb3", "smbfs", "9p", "fuse.sshfs"})
        if (fs == red) return Soporte::Red;
    return dispositivoExtraible(QString::fromLocal8Bit(info.device())) ? Soporte::Extraible : Soporte::Fijo;
}

int SondaSoporte::pruebaEscritura(const QString& carpeta) const
{
    QByteArray plantilla = QFile::encodeName(QDir(carpeta).filePath(QStringLiteral(".surcano-prueba-XXXXXX")));
    const int fd = ::mkstemp(plantilla.data());
    if (fd < 0) return errno;
    const bool escrito = ::write(fd, "0", 1) == 1;
    const int e = escrito ? 0 : errno;
    ::close(fd);
    ::unlink(plantilla.constData());
    return e;
}

const SondaSoporte& SondaSistema()
{
    static const SondaSoporte sonda;
    return sonda;
}

QString MensajeDirectorioInexistente(const QString& ruta)
{
    return QStringLiteral("El directorio ") + nativa(ruta) + QStringLiteral(" no existe");
}

QString MensajeDispositivo(const QString& ruta)
{
    return QStringLiteral("No se puede remesar en el dispositivo ") + nativa(ruta);
}

QString MensajeErrorEscritura(int errorSistema, const QString& carpeta, const QString& destino)
{
    switch (errorSistema) {
    case EACCES:
    case EPERM:
        return QStringLiteral("Error 53: Permiso denegado.\nNo se puede crear un directorio en ") + nativa(carpeta);
    case EROFS:
        return QStringLiteral("Error 70: Permiso de escritura denegado sobre dispositivo.\nNo se puede crear un "
                              "directorio en ") +
               nativa(carpeta);
    case ENOENT:
    case ENOTDIR: return QStringLiteral("Error 76: Ruta de acceso no encontrada \n") + destino;
    default: return {};
    }
}

bool CompruebaCarpeta(const QString& destino, const SondaSoporte& sonda, Prompter& prompter, const QString& modulo,
                      const QString& procedimiento, QString& carpeta, Soporte& soporte)
{
    carpeta = QDir::cleanPath(QDir(QDir::fromNativeSeparators(destino)).absolutePath());
    if (!QFileInfo(carpeta).isDir()) {
        prompter.message(MensajeDirectorioInexistente(carpeta), Icon::Warning);
        return false;
    }
    soporte = sonda.tipo(carpeta);
    if (soporte == Soporte::Desconocido) return false;
    if (soporte == Soporte::Optico) {
        prompter.message(MensajeDispositivo(carpeta), Icon::Critical);
        return false;
    }
    if (const int e = sonda.pruebaEscritura(carpeta)) {
        rechazaEscritura(e, carpeta, destino, prompter, modulo, procedimiento);
        return false;
    }
    return true;
}

bool DetectaUnidad(const QString& destino, bool formatear, int& numero, const SondaSoporte& sonda, Prompter& prompter,
                   ProgressSink& progreso, Destino& resultado,
                   const std::function<bool(const QString& carpeta, int numero)>& ocupado)
{
    // Media are never formatted here: the box that asks for it stays disabled.
    Q_UNUSED(formatear);
    const QString procedimiento = QStringLiteral("DetectaUnidad");
    QString carpeta;
    Soporte soporte = Soporte::Desconocido;
    if (!CompruebaCarpeta(destino, sonda, prompter, kModuloDisco, procedimiento, carpeta, soporte)) return false;
    const bool extraible = soporte == Soporte::Extraible;
    const auto carpetaDe = [&](int n) {
        return extraible ? carpeta
                         : QDir(carpeta).filePath(QStringLiteral("Remesa.") +
                                                  QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')));
    };
    if (ocupado)
        while (ocupado(carpetaDe(numero), numero)) ++numero;
    if (extraible) {
        if (!BorraDisco(carpeta, prompter, progreso)) return false;
        resultado = {carpeta, true};
        return true;
    }
    const QString subcarpeta = carpetaDe(numero);
    if (const int e = creaCarpeta(subcarpeta)) {
        rechazaEscritura(e, carpeta, destino, prompter, kModuloDisco, procedimiento);
        return false;
    }
    resultado = {subcarpeta, false};
    return true;
}

bool BorraDisco(const QString& carpeta, Prompter& prompter, ProgressSink& progreso)
{
    const QDir dir(carpeta);
    const QFileInfoList ficheros = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    if (ficheros.isEmpty()) return true;
    if (prompter.ask(QStringLiteral("El disco de ") + nativa(carpeta) +
                         QStringLiteral(" contiene información. El proceso de remesa ELIMINARÁ el contenido.\n¿Desea "
                                        "continuar con la remesa?"),
                     Buttons::YesNo, Answer::No, Icon::Question) != Answer::Yes)
        return false;
    const QFileInfoList carpetas =
        dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    progreso.setRange(0, int(ficheros.size() + carpetas.size()));
    progreso.setValue(0);
    int hechos = 0;
    for (const QFileInfoList* lista : {&ficheros, &carpetas}) {
        for (const QFileInfo& f : *lista) {
            progreso.setText(QStringLiteral("Borrando ") + f.fileName());
            progreso.setValue(++hechos);
            for (;;) {
                // Only what lies inside the destination folder: links are removed, never followed.
                std::error_code ec;
                std::filesystem::remove_all(std::filesystem::path(f.absoluteFilePath().toStdU16String()), ec);
                if (!ec) break;
                if (protegido(ec.value())) {
                    if (prompter.ask(QStringLiteral("El disco está protegido contra escritura, si está seguro de que "
                                                    "quiere continuar quite o mueva la pestaña de protección contra "
                                                    "escritura y pulse reintentar"),
                                     Buttons::RetryCancel, Answer::Cancel, Icon::Information) == Answer::Retry)
                        continue;
                    return false;
                }
                prompter.reportError(Error::make(ErrorNumber::DeviceIo, QString::fromStdString(ec.message()) +
                                                                            QStringLiteral(": ") +
                                                                            nativa(f.absoluteFilePath()))
                                         .at(QStringLiteral("Funciones"), QStringLiteral("BorraDisco")));
                return false;
            }
        }
    }
    return true;
}

Error CreaCarpetaEnvio(const QString& carpeta)
{
    if (carpeta.trimmed().isEmpty() || !QDir().mkpath(QDir::fromNativeSeparators(carpeta)))
        return SystemError::make(ErrorNumber::PathNotFoundText, carpeta);
    return {};
}

bool HayCarpetaEnvio(const QString& carpeta, Prompter& prompter)
{
    if (!carpeta.trimmed().isEmpty()) return true;
    prompter.message(kSinCarpetaEnvio, Icon::Warning);
    return false;
}

}  // namespace FuncionesDisco
