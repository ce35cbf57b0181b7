/*
 * Keeps one applicant's note in step with its stored row: Carga reads it and sets nueva_, while
 * Guarda and Borra change texto_ and nueva_ only once the database call has succeeded.
 */
#include "shell/db/notas.h"

#include "shell/db/cclasedatosado.h"

namespace {
const QString kTabla = QStringLiteral("D00NOT");
}

Error NotaSolicitante::Carga()
{
    Error e;
    const bool found = datos_.LeerFila(kTabla, QStringLiteral("FNOTCIFNIF=?"), {cifNif_}, e);
    if (e) return e;
    nueva_ = !found;
    texto_ = found ? datos_.Campo(kTabla, QStringLiteral("FNOTNOTA")).toString() : QString();
    return {};
}

Error NotaSolicitante::Guarda(const QString& texto)
{
    datos_.Campo(kTabla, QStringLiteral("FNOTCIFNIF"), cifNif_);
    datos_.Campo(kTabla, QStringLiteral("FNOTNOTA"), texto);
    // nueva_ alone chooses between insert and update, so Carga must run first where a row may
    // already exist.
    const Error e = nueva_ ? datos_.Nuevo(kTabla, false) : datos_.Actualizar(kTabla, false);
    if (e) return e;
    nueva_ = false;
    texto_ = texto;
    return {};
}

Error NotaSolicitante::Borra()
{
    const Error e = datos_.Borrar(kTabla, false);
    if (e) return e;
    nueva_ = true;
    texto_.clear();
    return {};
}
