/*
 * Takes an application through export, code, verification and sealing for a test, each step
 * starting only once the one before it succeeded, so a refusal earlier on leaves the closing
 * unsealed.
 */
#include "support/cierre_solicitud.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "printing/cierre_impresion.h"
#include "remittance/calcula_dc.h"
#include "remittance/remesar.h"
#include "remittance/verificacion.h"
#include "shell/db/cclasedatosado.h"
#include "shell/session/funciones_globales.h"
#include "shell/text/interaction.h"
#include "shell/text/product.h"
#include "shell/text/text_file.h"

long CierraSolicitud(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                     const QString& carpeta, bool modificacion)
{
    // The name is fixed, so closings that run at the same time each need their own carpeta.
    const QString nombre = QStringLiteral("REM9999.TXT");
    const QString ruta = QDir(carpeta).filePath(nombre);
    // Writing an empty file first makes an unusable folder fail here, before Exportar runs.
    if (TextFile::writeLines(ruta, {})) {
        ADD_FAILURE() << "no working file " << ruta.toStdString();
        return -1;
    }
    NullProgress barra;
    Remesar::BarraProgreso progreso{barra, 0, 100};
    // ADD_FAILURE records the failure without leaving the function, so each caller returns the -1
    // given here; the working file goes too.
    const auto falla = [&](const char* paso) {
        ADD_FAILURE() << cifNif.toStdString() << " " << solicitud << ": " << paso;
        QFile::remove(ruta);
        return -1L;
    };
    if (!Remesar::Exportar(datos, prompter, cifNif, solicitud, ruta, progreso, modificacion)) return falla("Exportar");
    const long codigo = Funciones::CalculaDC(cifNif, carpeta, nombre);
    // Only a negative code is a refusal; 0 goes on to be sealed.
    if (codigo < 0) return falla("CalculaDC");
    QList<Remesar::IncidenciaRemesa> incidencias;
    if (!Remesar::VerificacionPOSTERIOR(datos, prompter, cifNif, solicitud, ruta, incidencias, false, carpeta,
                                        nombre)) {
        for (const auto& i : incidencias) ADD_FAILURE() << i.texto.toStdString();
        return falla("VerificacionPOSTERIOR");
    }
    // From here no working file is left, so the failure below returns without falla.
    QFile::remove(ruta);
    const Error e = datos.EnTransaccion([&] { return Impresion::SellaCierre(datos, cifNif, solicitud, codigo); });
    if (e) {
        ADD_FAILURE() << e.description.toStdString();
        return -1;
    }
    return codigo;
}
