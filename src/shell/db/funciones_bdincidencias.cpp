/*
 * Keeps at most one incidences database open, in a single owning pointer shared by the functions
 * that open, close and hand it out. A new data object is fully set up before it takes the place of
 * the old one. The pointer from oDatosIncidencias is not owned by its caller and goes stale after
 * a close or another successful open.
 */
#include "shell/db/funciones_bdincidencias.h"
#include "shell/text/system_errors.h"

#include <memory>

#include "shell/db/cclasedatosdao.h"
#include "shell/text/interaction.h"

namespace Funciones {

namespace {
// Returns a reference to the owner itself, so that callers can replace or reset it; it is empty
// until the first successful open.
std::unique_ptr<cClaseDatosDAO>& incidencias()
{
    static std::unique_ptr<cClaseDatosDAO> data;
    return data;
}
}  // namespace

void AbreBDIncidencias(Prompter& prompter, const QString& path)
{
    // The default argument ends here too, since it is an empty path.
    if (path.isEmpty()) {
        prompter.message(
            QStringLiteral("No se encuentra la BD, por favor configura su directorio de Datos Anteriores."),
            Icon::Information);
        return;
    }
    SqliteDatabase db;
    Error e = cClaseDatosDAO::openFile(path, false, db);
    if (!e) {
        auto data = std::make_unique<cClaseDatosDAO>();
        data->Conexion(std::move(db));
        data->directorio(path);
        data->setPrompter(&prompter);
        // The assignment destroys any object held before.
        incidencias() = std::move(data);
        return;
    }
    switch (e.number) {
    case ErrorNumber::FileNotFound:
    case ErrorNumber::PathNotFound:
        prompter.message(QStringLiteral("No se encontró la base de datos, debe colocar la BD de incidencias en el "
                                        "mismo lugar que la BD de surcano.db3"),
                         Icon::Information);
        break;
    case ErrorNumber::Locked:
        // Another program holds the file to itself.
        (void)prompter.ask(QStringLiteral("No se pudo establecer conexión con la fuente de datos\r") +
                               QStringLiteral("Error devuelto por el controlador: ") + QString::number(e.number) +
                               QStringLiteral("\rLa base de datos está abierta exclusivamente"),
                           Buttons::RetryCancel, Answer::Retry, Icon::Critical);
        break;
    case ErrorNumber::PermissionDenied:
        prompter.message(QStringLiteral("No dispone de permisos de red para poder abrir la base de datos"),
                         Icon::Critical);
        break;
    default:
        // Names this function as the origin, replacing whatever the failed open had set.
        e.module = QStringLiteral("Funciones");
        e.procedure = QStringLiteral("AbreBDIncidencias");
        prompter.reportError(e);
        break;
    }
}

void CierraBDIncidencias() { incidencias().reset(); }

cClaseDatosDAO* oDatosIncidencias() { return incidencias().get(); }

}  // namespace Funciones
