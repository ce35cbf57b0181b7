#include "shell/text/archivo_zip.h"

#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zip.h>

#include "shell/text/interaction.h"

namespace Zip {

namespace {

// The bar of a run: it only moves on, and stays short of the end until the archive has its name, so that a run that
// fails last, as it gives the archive its name, never shows a bar at its end.
struct Avance {
    ProgressSink* progreso = nullptr;
    qint64 total = 0;  // the bytes the readers give
    qint64 leidos = 0;
    int ultimo = -1;

    void muestra(int p)
    {
        p = std::min(p, 99);
        if (!progreso || p <= ultimo) return;
        ultimo = p;
        progreso->setValue(p);
    }
    void suma(qint64 n)
    {
        leidos += n;
        if (total > 0) muestra(int(leidos * 100 / total));
    }
    bool cancelado() const { return progreso && progreso->cancelled(); }
};

// The library moves its own progress by what it has written, which a member that packs well hardly does: the
// readers' bytes move the bar instead.
void avanceZip(zip_t*, double fraccion, void* ud) { static_cast<Avance*>(ud)->muestra(int(fraccion * 100.0)); }

int cancelaZip(zip_t*, void* ud) { return static_cast<Avance*>(ud)->cancelado() ? 1 : 0; }

// A member whose bytes come from its reader, read from the start once, in order.
struct Fuente {
    const Lectura* lectura = nullptr;
    Avance* avance = nullptr;
    qint64 posicion = 0;
    zip_error_t error;
};

zip_int64_t leeFuente(void* ud, void* datos, zip_uint64_t n, zip_source_cmd_t orden)
{
    auto* f = static_cast<Fuente*>(ud);
    switch (orden) {
    case ZIP_SOURCE_OPEN: f->posicion = 0; return 0;
    case ZIP_SOURCE_READ: {
        if (f->avance->cancelado()) {
            zip_error_set(&f->error, ZIP_ER_CANCELLED, 0);
            return -1;
        }
        const qint64 pedidos = std::min<qint64>(qint64(n), f->lectura->tamano - f->posicion);
        if (pedidos <= 0) return 0;
        int sistema = 0;
        const qint64 leidos = f->lectura->lee(f->posicion, static_cast<char*>(datos), pedidos, &sistema);
        if (leidos < 0) {
            zip_error_set(&f->error, ZIP_ER_READ, sistema);
            return -1;
        }
        f->posicion += leidos;
        f->avance->suma(leidos);
        return leidos;
    }
    case ZIP_SOURCE_CLOSE: return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(datos);
        zip_stat_init(st);
        st->size = zip_uint64_t(f->lectura->tamano);
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&f->error, datos, n);
    case ZIP_SOURCE_FREE: zip_error_fini(&f->error); return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default: zip_error_set(&f->error, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
}

// The mark of the temporary name, after the archive's name and a dot: the tilde of a file being written and the
// program's name, which no clerk gives a copy he keeps.
const char kMarcaTemporal[] = "~surcano-";
const char kLetrasTemporal[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kLargoAzar = 6;

// The archive as it is written: under a temporary name beside it (esTemporal), in blocks of 1 MiB, which a drive behind
// a slow link takes in few calls, and on the drive before it takes its name, so that a machine that stops then keeps
// the archive that had the name. The library reads nothing of an archive it replaces.
struct Salida {
    QByteArray destino;
    QByteArray temporal;
    int fd = -1;
    std::vector<char> bloque = std::vector<char>(1024 * 1024);
    size_t lleno = 0;
    zip_int64_t posicion = 0;  // where the next byte goes
    zip_int64_t fin = 0;       // the bytes the file holds, with those still in the block
    zip_error_t error;

    zip_int64_t falla(int codigo, int sistema)
    {
        zip_error_set(&error, codigo, sistema);
        return -1;
    }
    bool vacia()
    {
        for (size_t hecho = 0; hecho < lleno;) {
            const ssize_t n = ::pwrite(fd, bloque.data() + hecho, lleno - hecho,
                                       off_t(posicion - zip_int64_t(lleno) + zip_int64_t(hecho)));
            if (n < 0 && errno == EINTR) continue;
            if (n == 0) errno = ENOSPC;
            if (n <= 0) return false;
            hecho += size_t(n);
        }
        lleno = 0;
        return true;
    }
    zip_int64_t empieza()
    {
        struct stat anterior;
        const bool habia = ::stat(destino.constData(), &anterior) == 0;
        for (int intento = 0; fd < 0; ++intento) {
            QByteArray nombre = destino + '.' + kMarcaTemporal;
            for (int i = 0; i < kLargoAzar; ++i)
                nombre += kLetrasTemporal[QRandomGenerator::global()->bounded(int(sizeof kLetrasTemporal) - 1)];
            fd = ::open(nombre.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) temporal = nombre;
            if (fd < 0 && (errno != EEXIST || intento > 100)) return falla(ZIP_ER_TMPOPEN, errno);
        }
        // The archive keeps the mode of the one it replaces.
        if (habia) (void)::fchmod(fd, anterior.st_mode & 07777);
        lleno = 0;
        posicion = fin = 0;
        return 0;
    }
    zip_int64_t escribe(const char* datos, zip_uint64_t n)
    {
        for (zip_uint64_t dado = 0; dado < n;) {
            if (lleno == bloque.size() && !vacia()) return falla(ZIP_ER_WRITE, errno);
            const size_t aqui = std::min<size_t>(bloque.size() - lleno, size_t(n - dado));
            std::memcpy(bloque.data() + lleno, datos + dado, aqui);
            lleno += aqui;
            dado += aqui;
            posicion += zip_int64_t(aqui);
        }
        fin = std::max(fin, posicion);
        return zip_int64_t(n);
    }
    zip_int64_t busca(void* datos, zip_uint64_t n)
    {
        if (!vacia()) return falla(ZIP_ER_WRITE, errno);
        const zip_int64_t nueva =
            zip_source_seek_compute_offset(zip_uint64_t(posicion), zip_uint64_t(fin), datos, n, &error);
        if (nueva < 0) return -1;
        posicion = nueva;
        return 0;
    }
    zip_int64_t cierra()
    {
        const bool escrito = vacia() && ::fsync(fd) == 0;
        const int sistema = escrito ? 0 : errno;
        const bool cerrado = ::close(fd) == 0;
        fd = -1;
        if (!escrito || !cerrado) return falla(ZIP_ER_WRITE, escrito ? errno : sistema);
        if (::rename(temporal.constData(), destino.constData()) != 0) return falla(ZIP_ER_RENAME, errno);
        return 0;
    }
    zip_int64_t deshace()
    {
        if (fd >= 0) ::close(fd);
        fd = -1;
        if (!temporal.isEmpty()) ::unlink(temporal.constData());
        temporal.clear();
        return 0;
    }
};

zip_int64_t escribeSalida(void* ud, void* datos, zip_uint64_t n, zip_source_cmd_t orden)
{
    auto* s = static_cast<Salida*>(ud);
    switch (orden) {
    case ZIP_SOURCE_STAT: {
        // No archive to read: the one there is replaced whole.
        struct stat st;
        if (::stat(s->destino.constData(), &st) != 0) return s->falla(ZIP_ER_READ, errno);
        auto* zst = static_cast<zip_stat_t*>(datos);
        zip_stat_init(zst);
        zst->size = zip_uint64_t(st.st_size);
        zst->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_OPEN:
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_SEEK:
    case ZIP_SOURCE_TELL:
    case ZIP_SOURCE_READ: return 0;
    case ZIP_SOURCE_BEGIN_WRITE: return s->empieza();
    case ZIP_SOURCE_WRITE: return s->escribe(static_cast<const char*>(datos), n);
    case ZIP_SOURCE_SEEK_WRITE: return s->busca(datos, n);
    case ZIP_SOURCE_TELL_WRITE: return s->posicion;
    case ZIP_SOURCE_COMMIT_WRITE: return s->cierra();
    case ZIP_SOURCE_ROLLBACK_WRITE: return s->deshace();
    case ZIP_SOURCE_REMOVE:
        if (::unlink(s->destino.constData()) != 0 && errno != ENOENT) return s->falla(ZIP_ER_REMOVE, errno);
        return 0;
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&s->error, datos, n);
    case ZIP_SOURCE_FREE: return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                              ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_WRITE,
                                              ZIP_SOURCE_COMMIT_WRITE, ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_SEEK_WRITE,
                                              ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_REMOVE, -1);
    default: return s->falla(ZIP_ER_OPNOTSUPP, 0);
    }
}

// The library's failure carried back to its cause: what the system said, and on which file. A failure to read
// comes from a member; any other from the archive being written.
Resultado fallo(zip_t* za, const QList<Miembro>& miembros, const QString& destino)
{
    const zip_error_t* e = zip_get_error(za);
    const int codigo = zip_error_code_zip(e);
    const int sistema = zip_error_system_type(e) == ZIP_ET_SYS ? zip_error_code_system(e) : 0;
    const bool lectura = codigo == ZIP_ER_READ || codigo == ZIP_ER_OPEN || codigo == ZIP_ER_NOENT;
    const QString fichero = lectura && miembros.size() == 1 ? miembros.first().fichero : destino;
    zip_discard(za);
    return {false, codigo, sistema, fichero};
}

}  // namespace

Resultado Comprime(const QList<Miembro>& miembros, const QString& destino, ProgressSink* progreso)
{
    // ZIP_TRUNCATE: the members of an archive already there are never carried into the new one.
    Salida salida;
    salida.destino = QFile::encodeName(destino);
    zip_error_init(&salida.error);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* archivo = zip_source_function_create(escribeSalida, &salida, &error);
    zip_t* za = archivo ? zip_open_from_source(archivo, ZIP_CREATE | ZIP_TRUNCATE, &error) : nullptr;
    if (!za) {
        if (archivo) zip_source_free(archivo);
        const Resultado r{false, zip_error_code_zip(&error),
                          zip_error_system_type(&error) == ZIP_ET_SYS ? zip_error_code_system(&error) : 0, destino};
        zip_error_fini(&error);
        return r;
    }
    zip_error_fini(&error);
    Avance avance{progreso};
    if (progreso) {
        zip_register_progress_callback_with_state(za, 0.01, avanceZip, nullptr, &avance);
        zip_register_cancel_callback_with_state(za, cancelaZip, nullptr, &avance);
    }
    // The library reads the members while it closes the archive: each reader's state lives until then.
    std::vector<Fuente> fuentes(size_t(miembros.size()));
    for (qsizetype i = 0; i < miembros.size(); ++i) {
        const Miembro& m = miembros[i];
        zip_source_t* fuente = nullptr;
        if (m.lectura.lee) {
            avance.total += m.lectura.tamano;
            Fuente& f = fuentes[size_t(i)];
            f.lectura = &m.lectura;
            f.avance = &avance;
            zip_error_init(&f.error);
            fuente = zip_source_function(za, leeFuente, &f);
        } else {
            fuente = zip_source_file(za, QFile::encodeName(m.fichero).constData(), 0, -1);
        }
        if (!fuente) return fallo(za, miembros, destino);
        if (zip_file_add(za, m.nombre.toUtf8().constData(), fuente, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(fuente);
            return fallo(za, miembros, destino);
        }
    }
    if (zip_close(za) < 0) return fallo(za, miembros, destino);
    if (progreso) progreso->setValue(100);
    return {true, 0, 0, {}};
}

bool esTemporal(const QString& nombre, const QString& archivo)
{
    const QString inicio = archivo + QLatin1Char('.') + QLatin1String(kMarcaTemporal);
    if (nombre.size() != inicio.size() + kLargoAzar || !nombre.startsWith(inicio)) return false;
    for (qsizetype i = inicio.size(); i < nombre.size(); ++i) {
        const QChar c = nombre[i];
        if (!(c >= u'a' && c <= u'z') && !(c >= u'0' && c <= u'9')) return false;
    }
    return true;
}

QString palabras(int error)
{
    zip_error_t e;
    zip_error_init_with_code(&e, error);
    const QString texto = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    return texto;
}

}  // namespace Zip
