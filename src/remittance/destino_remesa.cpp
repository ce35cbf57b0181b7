/*
 * Checks the folder that a remittance is to go to, settles its number and gets the place ready.
 * DetectaUnidad leads: CompruebaCarpeta normalises the path and puts the questions to the probe,
 * the caller's rules move the number on, and then either BorraDisco clears a removable medium or
 * creaCarpeta makes a numbered subfolder. The checks come before any erasing, and that order must
 * stay. System failures travel as errno numbers, with 0 for success, until they are turned into a
 * message or a report.
 */
#include "remittance/destino_remesa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>
#include <cerrno>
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
    // The canonical path follows links such as those of /dev/disk/by-uuid to the real node, whose
    // name is the one used under /sys/class/block. A source that is no existing file, such as
    // tmpfs, gives an empty name and counts as not removable.
    const QString nombre = QFileInfo(QFileInfo(dispositivo).canonicalFilePath()).fileName();
    if (nombre.isEmpty()) return false;
    // Entries of /sys/class/block are links into the device tree, and they must be resolved for
    // the parent folder to mean the disk. For example sdb1 resolves to a path ending in sdb/sdb1;
    // the partition file found there moves the lookup up to sdb, which holds the removable flag.
    QString sys = QFileInfo(QStringLiteral("/sys/class/block/") + nombre).canonicalFilePath();
    if (sys.isEmpty()) return false;
    if (QFileInfo::exists(sys + QStringLiteral("/partition"))) sys = QFileInfo(sys).absolutePath();
    QFile f(sys + QStringLiteral("/removable"));
    // The kernel ends the value with a newline, hence the trim. A flag that cannot be read counts
    // as not removable.
    return f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == "1";
}

// A folder made when missing: 0, or the system's error number.
int creaCarpeta(const QString& ruta)
{
    if (QFileInfo(ruta).isDir()) return 0;
    // mkdir makes one level only, so a missing parent comes back as ENOENT instead of being
    // created.
    if (::mkdir(QFile::encodeName(ruta).constData(), 0777) == 0) return 0;
    // Kept at once, because the QFileInfo check below may change errno. EEXIST is success when a
    // folder has appeared there since the first check, but stays an error when the name belongs to
    // a file.
    const int e = errno;
    return e == EEXIST && QFileInfo(ruta).isDir() ? 0 : e;
}

// The refusal of a folder that takes nothing; another error goes to the error window.
void rechazaEscritura(int errorSistema, const QString& carpeta, const QString& destino, Prompter& prompter,
                      const QString& modulo, const QString& procedimiento)
{
    // An empty text means that the number has no wording of its own, as with ENOSPC, and it then
    // goes out as a reported error.
    const QString mensaje = MensajeErrorEscritura(errorSistema, carpeta, destino);
    if (!mensaje.isEmpty()) {
        prompter.message(mensaje, Icon::Critical);
        return;
    }
    prompter.reportError(SystemError::ofFile(ErrorNumber::DeviceIo, carpeta, errorSistema).at(modulo, procedimiento));
}

// The errors for which BorraDisco offers a retry; the others end the erase.
bool protegido(int errorSistema) { return errorSistema == EACCES || errorSistema == EPERM || errorSistema == EROFS; }

}  // namespace

Soporte SondaSoporte::tipo(const QString& carpeta) const
{
    const QStorageInfo info(carpeta);
    if (!info.isValid()) return Soporte::Desconocido;
    const QByteArray fs = info.fileSystemType().toLower();
    // Tested before the removable flag, which optical drives usually have set too: otherwise a
    // disc would pass for a medium that can be emptied.
    if (fs == "iso9660" || fs == "udf") return Soporte::Optico;
    // A network mount has no block device here, so without this list it would come out as Fijo.
    // DetectaUnidad treats both alike, with a numbered subfolder.
    for (const char* red : {"nfs", "nfs4", "cifs", "smb3", "smbfs", "9p", "fuse.sshfs"})
        if (fs == red) return Soporte::Red;
    return dispositivoExtraible(QString::fromLocal8Bit(info.device())) ? Soporte::Extraible : Soporte::Fijo;
}

int SondaSoporte::pruebaEscritura(const QString& carpeta) const
{
    // mkstemp needs the six X at the end and overwrites them in place with the name it chose. The
    // array must therefore be writable, and unlink later finds the real name in it.
    QByteArray plantilla = QFile::encodeName(QDir(carpeta).filePath(QStringLiteral(".surcano-prueba-XXXXXX")));
    const int fd = ::mkstemp(plantilla.data());
    if (fd < 0) return errno;
    const bool escrito = ::write(fd, "0", 1) == 1;
    // errno is read before close and unlink, which may change it. Creating the file is not proof
    // enough: a full disk may accept the name and still refuse the byte.
    const int e = escrito ? 0 : errno;
    ::close(fd);
    ::unlink(plantilla.constData());
    return e;
}

const SondaSoporte& SondaSistema()
{
    // Built on the first call and kept until the program ends, so the reference may be held.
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

// The folder in the permission messages is the normalised one in native form, while the path error
// repeats destino as the caller gave it. The empty default is a signal to rechazaEscritura, so a
// new case here also changes which errors are reported.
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

// carpeta is set before the first check and so holds the normalised path even when the answer is
// false; soporte is set only once the folder is known to exist.
bool CompruebaCarpeta(const QString& destino, const SondaSoporte& sonda, Prompter& prompter, const QString& modulo,
                      const QString& procedimiento, QString& carpeta, Soporte& soporte)
{
    // A relative path is taken from the current directory, and doubled separators and dot parts
    // go: "/media/usb/../usb/" becomes "/media/usb".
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
    // This check comes last because it writes to the medium, which must already have passed as an
    // existing, non-optical folder.
    if (const int e = sonda.pruebaEscritura(carpeta)) {
        rechazaEscritura(e, carpeta, destino, prompter, modulo, procedimiento);
        return false;
    }
    return true;
}

// Three is a minimum width: 7 gives "Remesa.007", while 1234 gives "Remesa.1234" uncut.
QString CarpetaNumerada(const QString& carpeta, int numero)
{
    return QDir(carpeta).filePath(QStringLiteral("Remesa.") +
                                  QStringLiteral("%1").arg(numero, 3, 10, QLatin1Char('0')));
}

// numero goes in as the first number to try and comes out as the one taken, and it may have moved
// on even when the result is false. resultado is filled only on success.
bool DetectaUnidad(const QString& destino, bool formatear, int& numero, const SondaSoporte& sonda, Prompter& prompter,
                   ProgressSink& progreso, Destino& resultado, const ReglasDestino& reglas)
{
    // Media are never formatted here: the box that asks for it stays disabled.
    Q_UNUSED(formatear);
    const QString procedimiento = QStringLiteral("DetectaUnidad");
    QString carpeta;
    Soporte soporte = Soporte::Desconocido;
    if (!CompruebaCarpeta(destino, sonda, prompter, kModuloDisco, procedimiento, carpeta, soporte)) return false;
    const bool extraible = soporte == Soporte::Extraible;
    // On a removable medium the folder is the same for every number, so there ocupado can tell
    // numbers apart only by its second argument.
    const auto carpetaDe = [&](int n) { return extraible ? carpeta : CarpetaNumerada(carpeta, n); };
    if (reglas.ocupado)
        while (reglas.ocupado(carpetaDe(numero), numero)) ++numero;
    // Told before the erase's question: what it leaves is the clerk's to know first.
    if (reglas.tomado) reglas.tomado(numero);
    if (extraible) {
        if (!BorraDisco(carpeta, prompter, progreso, reglas.guarda)) return false;
        resultado = {carpeta, true};
        return true;
    }
    // Worked out after the loop, so that it carries the number finally taken. A subfolder that
    // already exists is accepted as it is.
    const QString subcarpeta = carpetaDe(numero);
    if (const int e = creaCarpeta(subcarpeta)) {
        rechazaEscritura(e, carpeta, destino, prompter, kModuloDisco, procedimiento);
        return false;
    }
    resultado = {subcarpeta, false};
    return true;
}

namespace {

// What the erase removes under a folder, files before folders, and the files it leaves (their paths under raiz): a
// folder that holds a file it leaves is not removed, only the rest of what it holds.
void aBorrar(const QString& carpeta, const QDir& raiz, const std::function<bool(const QString&)>& guarda,
             QFileInfoList& borrar, QStringList& dejados)
{
    // Hidden brings in dot files, and System brings in sockets and the like; without them such
    // entries would be neither erased nor offered to guarda.
    const QFileInfoList dentro = QDir(carpeta).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::DirsLast | QDir::Name);
    for (const QFileInfo& f : dentro) {
        // A link to a folder is handled as a file, so the walk never leaves the destination folder
        // through it.
        if (f.isDir() && !f.isSymLink()) {
            // Separate lists let the result below decide. If folder A holds x and y and neither is
            // kept, only A is listed and its inner list is dropped; if y is kept, A/x is listed
            // for removal, A/y is left, and A itself stays.
            QFileInfoList suyo;
            QStringList quedan;
            aBorrar(f.absoluteFilePath(), raiz, guarda, suyo, quedan);
            if (quedan.isEmpty()) {
                borrar << f;
            } else {
                borrar << suyo;
                dejados << quedan;
            }
        } else if (guarda && guarda(f.fileName())) {
            dejados << raiz.relativeFilePath(f.absoluteFilePath());
        } else {
            borrar << f;
        }
    }
}

}  // namespace

bool BorraDisco(const QString& carpeta, Prompter& prompter, ProgressSink& progreso,
                const std::function<bool(const QString&)>& guarda)
{
    const QDir dir(carpeta);
    QFileInfoList borrar;
    QStringList dejados;
    // Everything is listed before the question, so that it can name what stays and a refusal
    // leaves the medium untouched. The test that follows looks only at files lying directly in the
    // folder: what sits in subfolders does not raise the question by itself.
    aBorrar(carpeta, dir, guarda, borrar, dejados);
    // Folders alone are no content to erase.
    if (std::none_of(borrar.begin(), borrar.end(),
                     [&](const QFileInfo& f) { return !f.isDir() && f.absolutePath() == dir.absolutePath(); }))
        return true;
    QString pregunta = QStringLiteral("El disco de ") + nativa(carpeta) +
                       QStringLiteral(" contiene información. El proceso de remesa ELIMINARÁ el contenido.");
    if (!dejados.isEmpty())
        pregunta += QStringLiteral("\nSe dejarán en él estos ficheros de remesas de esta oficina:\n") +
                    nativa(dejados.join(QLatin1Char('\n')));
    // Any answer but Yes ends here, before the first removal.
    if (prompter.ask(pregunta + QStringLiteral("\n¿Desea continuar con la remesa?"), Buttons::YesNo, Answer::No,
                     Icon::Question) != Answer::Yes)
        return false;
    // Each entry of the list is one step, so a whole folder counts as one however much it holds.
    progreso.setRange(0, int(borrar.size()));
    progreso.setValue(0);
    int hechos = 0;
    for (const QFileInfo& f : borrar) {
        progreso.setText(QStringLiteral("Borrando ") + f.fileName());
        progreso.setValue(++hechos);
        // Retry repeats the same entry without moving the progress on. Cancel returns false, and
        // the entries removed before it are not restored.
        for (;;) {
            // Only what lies inside the destination folder: links are removed, never followed.
            std::error_code ec;
            // Takes a folder with all it holds and reports through ec instead of throwing. A path
            // that is already gone is no error, so a retry after a partial removal can finish.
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
            prompter.reportError(SystemError::ofFile(ErrorNumber::DeviceIo, f.absoluteFilePath(), ec.value())
                                     .at(QStringLiteral("Funciones"), QStringLiteral("BorraDisco")));
            return false;
        }
    }
    return true;
}

Error CreaCarpetaEnvio(const QString& carpeta)
{
    if (carpeta.trimmed().isEmpty()) return SystemError::make(ErrorNumber::PathNotFoundText, carpeta);
    // mkpath returns only true or false, so the reason is read from errno afterwards. Clearing it
    // first keeps the number of some earlier, unrelated failure out of the error.
    errno = 0;
    if (!QDir().mkpath(QDir::fromNativeSeparators(carpeta)))
        return SystemError::ofFile(ErrorNumber::PathNotFoundText, QDir::fromNativeSeparators(carpeta), errno);
    return {};
}

bool HayCarpetaEnvio(const QString& carpeta, Prompter& prompter)
{
    // Only the text is looked at, with blanks counting as none; whether the folder exists on disk
    // is left to CreaCarpetaEnvio.
    if (!carpeta.trimmed().isEmpty()) return true;
    prompter.message(kSinCarpetaEnvio, Icon::Warning);
    return false;
}

}  // namespace FuncionesDisco
