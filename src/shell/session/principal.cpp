/*
 * Gathers start-up's process-wide values into the main window's context and builds the texts and
 * the printing-file path it uses. The context points at the shared session record but copies the
 * other values, so a later change to those globals does not reach a context already made.
 */
#include "shell/session/principal.h"

#include <QDir>
#include <QFileInfo>

#include "shell/session/funciones_globales.h"
#include "shell/text/paths.h"
#include "shell/text/product.h"
#include "shell/session/sesion.h"
#include "shell/text/spanish_text.h"

namespace Principal {

Contexto DesdeGlobales()
{
    Contexto c;
    c.sesion = &Sesion;
    c.sCodigoEntidad = Funciones::sCodigoEntidad;
    c.sNombreEntidad = Funciones::sNombreEntidad;
    c.sVersionBD = Funciones::sVersionBD;
    c.bEntidadColaboradora = Funciones::bEntidadColaboradora;
    c.bEntidadRestringida = Funciones::bEntidadRestringida;
    c.bOptimiza = Funciones::bOptimiza;
    c.bDepuracion = Funciones::bDepuracion;
    c.bEstadisticas = Funciones::bEstadisticas;
    return c;
}

QString TextoVersion() { return QStringLiteral("Versión ") + Product::versionText(); }

QString TextoFecha(const QDate& fecha)
{
    return QStringLiteral("%1 de %2 de %3")
        .arg(fecha.day(), 2, 10, QLatin1Char('0'))
        .arg(SpanishText::monthName(fecha.month()))
        .arg(fecha.year(), 4, 10, QLatin1Char('0'));
}

// "203140012" gives "0012"; a code of four characters or fewer comes back whole.
QString TextoPuesto(const QString& codigoEntidad) { return codigoEntidad.right(4); }

QString FicheroImpresion(const QString& carpetaBD)
{
    // QDir takes an empty path as the current directory, which would then be searched.
    if (carpetaBD.isEmpty()) return {};
    const QString ruta = Paths::findIgnoringCase(QDir(carpetaBD).filePath(QStringLiteral("Impresion.txt")));
    return QFileInfo(ruta).isFile() ? ruta : QString();
}

}  // namespace Principal
