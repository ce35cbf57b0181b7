#include "shell/session/ubicacion_bd.h"

#include <QDir>
#include <QFileInfo>

#include "shell/db/cclasedatosado.h"
#include "shell/upgrade/funciones_actualizar.h"
#include "shell/session/funciones_bd.h"
#include "shell/session/funciones_globales.h"
#include "shell/text/interaction.h"
#include "shell/text/paths.h"
#include "shell/text/settings.h"

namespace Funciones {

QString TextoUbicacionElegida(const QString& archivo)
{
    const QFileInfo info(archivo);
    if (info.fileName().compare(kNombreBD, Qt::CaseInsensitive) == 0 && archivo.size() > kNombreBD.size() + 1)
        return QDir::toNativeSeparators(info.absolutePath());
    return archivo;
}

QString MensajeVersionMasAntigua(const QString& versionBD)
{
    return QStringLiteral("La versión de la base de datos (") + versionBD +
           QStringLiteral(") es más antigua que la versión del programa (") + QString::number(iVersionPrograma()) +
           QStringLiteral(")\r\nEjecute de nuevo el programa para que pueda actualizar la base de datos.");
}

ResultadoUbicacion AceptaUbicacionBD(UiSesion& ui, const QString& campo)
{
    Prompter& prompter = ui.prompter();
    // The database file's own path, as the window once showed it, is taken as its folder.
    const QString carpeta = TextoUbicacionElegida(campo);
    if (carpeta == TextoUbicacionElegida(sRutaBD)) return ResultadoUbicacion::Cierra;
    if (campo.trimmed().isEmpty()) {
        prompter.message(QStringLiteral("No está seleccionando una base de datos surcano.db3"), Icon::Critical);
        return ResultadoUbicacion::Sigue;
    }
    if (!QFileInfo(Paths::findIgnoringCase(QDir(carpeta).filePath(kNombreBD))).isFile()) {
        prompter.message(QStringLiteral("No existe ese fichero"), Icon::Critical);
        return ResultadoUbicacion::Sigue;
    }

    ui.cursorEspera(true);
    CierraBD();
    const bool abierta = AbreBD(ui, carpeta);
    ui.cursorEspera(false);
    if (!abierta) return ResultadoUbicacion::Salir;
    prompter.message(QStringLiteral("Antes de continuar debe conectarse de nuevo a la base de datos"),
                     Icon::Information);

    bool leido = true;
    if (!HayCodigoEntidad(oDatos(), prompter, &leido)) {
        if (!leido) return ResultadoUbicacion::Salir;
        oDatos().Usuario(QStringLiteral("01"));
        const bool identificado = ui.pideEntidad();
        oDatos().Usuario(QString());
        if (!identificado) return ResultadoUbicacion::Salir;
    }
    if (!ui.logon() || oDatos().Usuario().isEmpty()) return ResultadoUbicacion::Salir;

    const int version = sVersionBD.trimmed().toInt();
    if (version > iVersionPrograma()) {
        // The folder stored stays the old one.
        prompter.message(MensajeVersionMasModerna(sVersionBD), Icon::Critical);
        return ResultadoUbicacion::Salir;
    }
    Error e;
    const int nivel = NivelPropioBD(oDatos().Conexion(), &e);
    if (e) {
        prompter.reportError(e.at(QStringLiteral("Funciones"), QStringLiteral("AceptaUbicacionBD")));
        return ResultadoUbicacion::Salir;
    }
    if (nivel > NivelPropioPrograma()) {
        prompter.message(MensajeNivelMasModerno(), Icon::Critical);
        return ResultadoUbicacion::Salir;
    }
    // sRutaBD stays the file AbreBD opened, as start-up leaves it: the databases beside it are found from it.
    Settings::setDatabasePath(carpeta);
    if (iVersionPrograma() > version) {
        // The next start upgrades it.
        prompter.message(MensajeVersionMasAntigua(sVersionBD), Icon::Critical);
        return ResultadoUbicacion::Salir;
    }
    if (nivel < NivelPropioPrograma()) {
        prompter.message(QStringLiteral("La base de datos es de una versión anterior del programa.\r\nEjecute de "
                                        "nuevo el programa para que pueda actualizar la base de datos."),
                         Icon::Critical);
        return ResultadoUbicacion::Salir;
    }
    return ResultadoUbicacion::Cierra;
}

}  // namespace Funciones
