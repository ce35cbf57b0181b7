/*
 * Sets an application's livestock amount to 0 and loads the rows that go with it, working through
 * the buffers of the shared data object. Both functions carry one Error through their steps, so a
 * failure skips the rest and is reported once at the end. The progress bar moves only when that
 * error is empty.
 */
#include "livestock/importes_ganaderia.h"

#include "livestock/formularios_ganaderos.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/barra_progreso.h"
#include "shell/text/funciones_numeros.h"

namespace ResumenGanaderas {

bool GuardaImporteGanaderia(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                            BarraProgreso& barra)
{
    const QString tabla = QStringLiteral("D00DE3");
    Error e;
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    datos.ParamQuery(QStringLiteral("[Solicitud]"), solicitud);
    // The unit amounts are read although no livestock amount is made of them.
    (void)datos.EjecutaQuery(QStringLiteral("[Importes unitarios de ganaderia]"), e);
    const double importe = 0;
    // A missing row is no error: nothing is written, yet the bar advances and the result is true.
    if (!e && datos.LeerFila(tabla, Ganaderia::CondicionSolicitud(tabla), {cifNif, solicitud}, e)) {
        datos.Campo(tabla, QStringLiteral("FDE3IMPVCN"), Funciones::Redondea(importe, 2));
        e = datos.Actualizar(tabla, false);
    }
    if (e) {
        prompter.reportError(e.at(QStringLiteral("ResumenPrimasGanaderas"), QStringLiteral("Importes Ganaderías")));
        return false;
    }
    barra.avanza(1);
    return true;
}

int CalculaImportesGanaderia(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                             BarraProgreso& barra)
{
    Error e;
    (void)datos.LeerFila(QStringLiteral("M00IAG"), QStringLiteral("CLAVE = ?"), {QStringLiteral("1")}, e);
    if (!e)
        (void)datos.LeerFila(QStringLiteral("D00GAN"), Ganaderia::CondicionSolicitud(QStringLiteral("D00GAN")),
                             {cifNif, solicitud}, e);
    if (e) {
        prompter.reportError(e.at(QStringLiteral("Importes"), QStringLiteral("CalculaImportesGanaderia")));
        // The same 0 as on success, so a caller can't detect the failure from the result; only the
        // report and the unmoved bar show it.
        return 0;
    }
    barra.avanza(2);
    return 0;
}

}  // namespace ResumenGanaderas
