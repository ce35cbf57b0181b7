/*
 * Copies one member of a ZIP archive into a given file through libzip, in blocks of 64 KiB, moving
 * a progress bar and polling its cancel. A failure of libzip is reduced to one of a small set of
 * numeric codes, which has a Spanish text and becomes the number of the returned Error. Where a
 * file or drive failed, the system's errno is kept apart and told as the cause. The extraction
 * only starts the writing to the drive; a caller that keeps the file then calls Sincroniza and, if
 * that fails, builds the matching error with FalloAlEscribir from errno.
 */
#include "shell/text/extraccion_copia.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStorageInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include "shell/text/interaction.h"
#include "shell/text/system_errors.h"

namespace CopiaSeguridad {

namespace {

// The numbering has gaps: a code missing here gives an empty text through TextoUnzip, so a code
// newly returned by codigoUnzip needs its line in this table too.
const QHash<int, const char*>& textosUnzip()
{
    static const QHash<int, const char*> t{
        {0, "Éxito"},
        {2, "Final de fichero Zip inesperado"},
        {3, "Estructura de fichero Zip no válida"},
        {4, "Memoria insuficiente"},
        {5, "Memoria insuficiente"},
        {9, "Fichero no encontrado"},
        {11, "No hay ficheros para comprobar, extraer, etc."},
        {25, "Índice fuera de rango"},
        {28, "Error al crear el fichero de salida"},
        {29, "Error al abrir el fichero"},
        {39, "CRC incorrecto"},
        {40, "Operación cancelada"},
        {41, "Fichero no procesado, encriptado"},
        {42, "Fichero no procesado, método de compresión desconocido"},
        {44, "Código de desencriptación incorrecto o ausente"},
        {45, "Ocupado, no se puede entrar ahora"},
        {46, "No se puede extraer el elemento con ese Volume ID"},
        {47, "Error en la sintáxis del comando"},
        {48, "Operación cancelada"},
        {49, "Operación obviada"},
        {50, "Disco lleno"},
    };
    return t;
}

// The same for unpacking.
int codigoUnzip(int zipError)
{
    // Several library errors share one code. An error without a case of its own, such as
    // ZIP_ER_NOZIP, falls to 3, an archive that is not valid.
    switch (zipError) {
    case ZIP_ER_OK: return 0;
    case ZIP_ER_CANCELLED: return kUnzipCancelado;
    case ZIP_ER_MEMORY: return 4;
    case ZIP_ER_NOENT: return 9;
    case ZIP_ER_EOF: return 2;
    case ZIP_ER_CRC: return 39;
    case ZIP_ER_COMPNOTSUPP: return 42;
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD: return 41;
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK: return 29;
    default: return 3;
    }
}

// Why the extracted file could not be written: the failure's class, or "Disco lleno" where the system said nothing.
Error escrituraDe(const QString& carpeta, int sistema)
{
    return SystemError::ofFile(ErrorNumber::DeviceIo, carpeta, sistema,
                               sistema != 0 ? QString() : TextoUnzip(kUnzipDiscoLleno));
}

}  // namespace

QString TextoUnzip(int codigo) { return QString::fromUtf8(textosUnzip().value(codigo, "")); }

QString MensajeErrorUnzip(int codigo)
{
    return QStringLiteral("Error al descomprimir: ") + TextoUnzip(codigo) + QStringLiteral(" (") +
           QString::number(codigo) + QLatin1Char(')');
}

// The code's own text is left out, since the cause takes its place. The description is joined on
// after arg() has run, so a percent sign in a file name is not taken for a place marker.
QString MensajeErrorUnzip(int codigo, const Error& causa)
{
    return QStringLiteral("Error %1 al descomprimir. ").arg(codigo) + causa.description;
}

bool Sincroniza(const QString& ruta, bool carpeta)
{
    // A folder can be opened for reading only, hence the two modes. The file is opened anew by its
    // path: fsync works on the file, whichever descriptor wrote the data.
    const int fd = ::open(QFile::encodeName(ruta).constData(), (carpeta ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    // close() may change errno, and the caller needs the one fsync left to tell the failure.
    const int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

// The code is 50 whatever the cause, as for a write that fails inside Descomprime; a sistema of 0
// is worded "Disco lleno".
Error FalloAlEscribir(const QString& carpeta, int sistema)
{
    return Error::make(kUnzipDiscoLleno, MensajeErrorUnzip(kUnzipDiscoLleno, escrituraDe(carpeta, sistema)));
}

qint64 EspacioLibreSistema(const QString& carpeta)
{
    // bytesAvailable counts what this user may take, which can be less than all that is free. The
    // -1 makes Descomprime go on without its check of the space.
    const QStorageInfo info(carpeta);
    return info.isValid() && info.isReady() ? info.bytesAvailable() : -1;
}

// Opens the archive, finds the member, compares its declared size with the free space, and only
// then creates destino and copies. Up to the opening of the archive destino is not touched; from
// there on each failure leaves through termina, which removes it, even if the file was there
// before the run.
Error Descomprime(const QString& archivo, const QString& destino, ProgressSink& progreso,
                  const EspacioLibre& espacioLibre)
{
    const QString carpeta = QFileInfo(destino).absolutePath();
    // A code alone, or a file's failure told by its class under the code.
    const auto resultado = [](int codigo, const Error& causa = {}) {
        if (codigo == 0) return Error();
        return Error::make(codigo, causa ? MensajeErrorUnzip(codigo, causa) : MensajeErrorUnzip(codigo));
    };
    progreso.setRange(0, 100);
    progreso.setValue(0);
    if (!QFileInfo::exists(archivo))
        return resultado(9, SystemError::ofFile(ErrorNumber::FileNotFoundText, archivo, ENOENT));
    int error = 0;
    // Cleared so that a failure of zip_open without a system error does not report a number left
    // by an earlier call.
    errno = 0;
    zip_t* za = zip_open(QFile::encodeName(archivo).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!za) {
        const int sistema = errno;
        const int codigo = codigoUnzip(error);
        // The archive that could not be opened or read, as opposed to one that is no valid archive.
        if (error == ZIP_ER_OPEN || error == ZIP_ER_READ || error == ZIP_ER_SEEK)
            return resultado(codigo, SystemError::ofFile(ErrorNumber::DeviceIo, archivo, sistema, TextoUnzip(codigo),
                                                         SystemError::Access::Read));
        return resultado(codigo);
    }
    // The one way out once the archive is open. zip_discard closes it without writing anything
    // back; the member and the output file are closed before this is called.
    auto termina = [&](int codigo, const Error& causa = {}) {
        zip_discard(za);
        if (codigo != 0) QFile::remove(destino);
        return resultado(codigo, causa);
    };
    // The folder part and the letter case of the stored name are ignored, so "datos/SURCANO.DB3"
    // is found as well.
    const zip_int64_t indice = zip_name_locate(za, kMiembro.toUtf8().constData(), ZIP_FL_NOCASE | ZIP_FL_NODIR);
    if (indice < 0) return termina(kUnzipSinMiembro);
    zip_stat_t st;
    zip_stat_init(&st);
    // libzip marks in st.valid which data it could fill in. The size is indispensable: the space
    // check, the end of the loop and the percentage all rest on it.
    if (zip_stat_index(za, static_cast<zip_uint64_t>(indice), 0, &st) < 0 || !(st.valid & ZIP_STAT_SIZE))
        return termina(kUnzipNoValido);
    progreso.setText(QString::fromUtf8(st.name));
    // The size the archive declares is all that is written: a member claiming more than the folder can take is
    // refused before the first byte.
    const quint64 total = st.size;
    const qint64 libre = espacioLibre(carpeta);
    if (libre >= 0 && total > quint64(libre))
        return termina(kUnzipDiscoLleno,
                       SystemError::ofFile(ErrorNumber::DeviceIo, carpeta, ENOSPC, TextoUnzip(kUnzipDiscoLleno)));

    zip_file_t* zf = zip_fopen_index(za, static_cast<zip_uint64_t>(indice), 0);
    // An encrypted member or an unknown compression method shows up here, as codes 41 and 42.
    if (!zf) return termina(codigoUnzip(zip_error_code_zip(zip_get_error(za))));
    QFile salida(destino);
    errno = 0;
    if (!salida.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // The cause is taken before zip_fclose, which could change errno.
        const Error causa = SystemError::ofFile(ErrorNumber::PathFileAccess, carpeta, errno);
        zip_fclose(zf);
        return termina(28, causa);
    }
    quint64 leidos = 0;
    int ultimo = 0;
    QByteArray bloque(1 << 16, Qt::Uninitialized);
    int codigo = 0;
    Error causa;
    const auto escrituraFallida = [&](int sistema) {
        codigo = kUnzipDiscoLleno;
        causa = escrituraDe(carpeta, sistema);
    };
    // For a declared size of 100,000 bytes the requests are 65,536, then 34,464, then 1. The last
    // should give 0 and end the loop; if it gives a byte, the data go on past the declared size. A
    // read that returns less than asked just leads to another round.
    for (;;) {
        // Up to the declared size, then one byte more to see the data end there (the CRC is checked at the end).
        const quint64 pide = std::min<quint64>(quint64(bloque.size()), total > leidos ? total - leidos : 1);
        const zip_int64_t n = zip_fread(zf, bloque.data(), pide);
        if (n < 0) {
            const zip_error_t* e = zip_file_get_error(zf);
            codigo = codigoUnzip(zip_error_code_zip(e));
            // The archive's drive failing under the read, as opposed to data that are not valid.
            if (zip_error_system_type(e) == ZIP_ET_SYS && zip_error_code_system(e) != 0)
                causa = SystemError::ofFile(ErrorNumber::DeviceIo, archivo, zip_error_code_system(e),
                                            TextoUnzip(codigo), SystemError::Access::Read);
            break;
        }
        if (n == 0) break;
        // With a declared size of 0 this also ends the loop at the first byte, so the division by
        // total below is not reached with a zero.
        if (leidos == total) {
            codigo = kUnzipNoValido;
            break;
        }
        errno = 0;
        if (salida.write(bloque.constData(), n) != n) {
            escrituraFallida(errno);
            break;
        }
        leidos += static_cast<quint64>(n);
        // Worked out in 64 bits, so a large file does not overflow the product. The bar is set
        // only when the whole percentage changes, not for each block.
        const int p = static_cast<int>(leidos * 100 / total);
        if (p != ultimo) progreso.setValue(ultimo = p);
        if (progreso.cancelled()) {
            codigo = kUnzipCancelado;
            break;
        }
    }
    // An earlier failure or a cancel keeps its own code; an error seen only on closing the member
    // counts as bad data.
    if (zip_fclose(zf) != 0 && codigo == 0) codigo = 39;
    errno = 0;
    // Its writing to the drive begun, not waited for: the check that reads it next runs meanwhile (Sincroniza).
    if (codigo == 0 && (!salida.flush() || ::sync_file_range(salida.handle(), 0, 0, SYNC_FILE_RANGE_WRITE) != 0))
        escrituraFallida(errno);
    salida.close();
    if (codigo == 0) progreso.setValue(100);
    return termina(codigo, causa);
}

}  // namespace CopiaSeguridad
