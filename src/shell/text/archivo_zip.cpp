#include "shell/text/archivo_zip.h"

#include <QFile>
#include <cerrno>
#include <zip.h>

#include "shell/text/interaction.h"

namespace Zip {

namespace {

struct Avance {
    ProgressSink* progreso;
    int ultimo = -1;
};

void avanceZip(zip_t*, double fraccion, void* ud)
{
    auto* a = static_cast<Avance*>(ud);
    const int p = static_cast<int>(fraccion * 100.0);
    if (p == a->ultimo) return;
    a->ultimo = p;
    a->progreso->setValue(p);
}

int cancelaZip(zip_t*, void* ud) { return static_cast<Avance*>(ud)->progreso->cancelled() ? 1 : 0; }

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
    int error = 0;
    // ZIP_TRUNCATE: the members of an archive already there are never carried into the new one. The library
    // writes under a temporary name and renames when closing.
    errno = 0;
    zip_t* za = zip_open(QFile::encodeName(destino).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!za) return {false, error, errno, destino};
    Avance avance{progreso};
    if (progreso) {
        zip_register_progress_callback_with_state(za, 0.01, avanceZip, nullptr, &avance);
        zip_register_cancel_callback_with_state(za, cancelaZip, nullptr, &avance);
    }
    for (const Miembro& m : miembros) {
        zip_source_t* fuente = zip_source_file(za, QFile::encodeName(m.fichero).constData(), 0, -1);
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

QString palabras(int error)
{
    zip_error_t e;
    zip_error_init_with_code(&e, error);
    const QString texto = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    return texto;
}

}  // namespace Zip
