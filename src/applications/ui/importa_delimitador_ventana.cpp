#include "applications/ui/importa_delimitador_ventana.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QWidget>

#include "applications/entradas_solicitudes.h"
#include "applications/importa_delimitador.h"
#include "shell/db/cclasedatosado.h"
#include "shell/session/entry_points.h"
#include "shell/session/sesion.h"

namespace Solicitudes {

namespace {

// The file of the import: the applicant's in the user's delimiter folder, or the one chosen in the open-file
// dialog. The gateway imports it ("sRutaDelimitador").
bool eligeDesdeVentana(EntryCall& llamada)
{
    const QString cif = llamada.propiedades.value(QStringLiteral("LetCifNif")).toString();
    if (!PreguntaImportarDelimitador(llamada.prompter)) return false;
    QString ruta;
    if (!Sesion.sDirDeclaracionGrafica.isEmpty()) {
        ruta = RutaDelimitador(Sesion.sDirDeclaracionGrafica, cif);
    } else {
        // A cancelled dialog changes nothing.
        const QString elegido = QFileDialog::getOpenFileName(
            qobject_cast<QWidget*>(llamada.ventana), QStringLiteral("Localizar fichero de declarción gráfica"),
            QCoreApplication::applicationDirPath(), QStringLiteral("Fichero de declaración gráfica (*.rec)"), nullptr,
            QFileDialog::DontUseNativeDialog);
        if (elegido.isEmpty()) return false;
        const auto r = EligeDelimitador(llamada.datos, llamada.prompter, elegido, cif, llamada.datos.Usuario(),
                                        Sesion.sDirDeclaracionGrafica);
        if (!r) return false;
        ruta = *r;
    }
    llamada.propiedades.insert(QStringLiteral("sRutaDelimitador"), ruta);
    return true;
}

}  // namespace

void RegistraImportaDelimitador()
{
    EntryPoints::add(kImportaDelimitador, EntryPoints::caption(kImportaDelimitador), eligeDesdeVentana);
}

}  // namespace Solicitudes
