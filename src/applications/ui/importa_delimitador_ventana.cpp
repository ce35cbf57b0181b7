#include "applications/ui/importa_delimitador_ventana.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QProgressBar>
#include <QWidget>

#include "applications/entradas_solicitudes.h"
#include "applications/importa_delimitador.h"
#include "applications/ui/recuperaciones_ventana.h"
#include "declaration/entradas_declaracion.h"
#include "shell/db/cclasedatosado.h"
#include "shell/session/entry_points.h"
#include "shell/session/sesion.h"

namespace Solicitudes {

namespace {

bool importaDesdeVentana(EntryCall& llamada)
{
    const QString cif = llamada.propiedades.value(QStringLiteral("LetCifNif")).toString();
    const int solicitud = llamada.propiedades.value(QStringLiteral("LetSolicitud")).toInt();
    if (!PreguntaImportarDelimitador(llamada.prompter)) return false;
    auto* ventana = qobject_cast<QWidget*>(llamada.ventana);
    QString ruta;
    if (!Sesion.sDirDeclaracionGrafica.isEmpty()) {
        ruta = RutaDelimitador(Sesion.sDirDeclaracionGrafica, cif);
    } else {
        // A cancelled dialog changes nothing.
        const QString elegido = QFileDialog::getOpenFileName(
            ventana, QStringLiteral("Localizar fichero de declarción gráfica"), QCoreApplication::applicationDirPath(),
            QStringLiteral("Fichero de declaración gráfica (*.rec)"), nullptr, QFileDialog::DontUseNativeDialog);
        if (elegido.isEmpty()) return false;
        const auto r = EligeDelimitador(llamada.datos, llamada.prompter, elegido, cif, llamada.datos.Usuario(),
                                        Sesion.sDirDeclaracionGrafica);
        if (!r) return false;
        ruta = *r;
    }
    QProgressBar* barra = ventana ? ventana->findChild<QProgressBar*>(QStringLiteral("barTrabajando")) : nullptr;
    BarraTrabajando trabajando(barra);
    if (!ImportaDelimitador(llamada.datos, llamada.prompter, barra ? &trabajando : nullptr, llamada.sigpac, ruta,
                            Sesion.sDirDeclaracionGrafica, cif, solicitud))
        return false;
    const QString declaracion =
        Sesion.bModoMsDos ? Declaracion::kFrmDeclaracionSuperficiesDOS : Declaracion::kFrmDeclaracionSuperficies;
    if (EntryPoints::available(declaracion)) (void)EntryPoints::call(declaracion, llamada);
    return true;
}

}  // namespace

void RegistraImportaDelimitador()
{
    EntryPoints::add(kImportaDelimitador, EntryPoints::caption(kImportaDelimitador), importaDesdeVentana);
}

}  // namespace Solicitudes
