/*
 * Runs start-up as one fixed sequence of steps, each of which either lets the next begin or ends
 * the program. The command line is read first, then a database is opened or restored, its users
 * and entity code completed, its structure updated and its import table checked, and after that a
 * user is logged on and the main window shown. The order matters because the later steps work on
 * the open database held by oDatos() and on the Sesion record. Exceptions derived from
 * std::exception become a reported error and an exit.
 */
#include "shell/session/inicio.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <exception>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "shell/db/cclasedatosado.h"
#include "shell/upgrade/funciones_actualizar.h"
#include "shell/session/funciones_globales.h"
#include "shell/session/funciones_sesion.h"
#include "shell/text/interaction.h"
#include "shell/report/page_format.h"
#include "shell/text/paths.h"
#include "shell/text/registros_remesa.h"
#include "shell/session/impresion_predireccionada.h"
#include "shell/session/sesion.h"
#include "shell/session/ubicacion_bd.h"
#include "shell/text/settings.h"
#include "shell/text/system_errors.h"

namespace Funciones {

namespace {

const QString kModuloInicio = QStringLiteral("Funciones");

// The name is looked up without regard to letter case, and a folder of that name does not count.
// The path found is stored through ruta even when the result is false, so callers use it only
// after a true result.
bool existeEnCarpeta(const QString& carpeta, const QString& nombre, QString* ruta = nullptr)
{
    const QString encontrado = Paths::findIgnoringCase(QDir(carpeta).filePath(nombre));
    if (ruta) *ruta = encontrado;
    return QFileInfo(encontrado).isFile();
}

// Hands the updater its folders and callbacks. The lambdas capture ui and the prompter by
// reference, so they are valid only while those objects live.
bool actualiza(UiInicio& ui)
{
    Prompter& prompter = ui.prompter();
    EntornoActualizacion entorno;
    entorno.prompter = &prompter;
    entorno.carpetaPrograma = Paths::shareDir();
    entorno.carpetaDatos = oDatos().directorio();
    entorno.estaSoloEnRed = [&] { return EstaSoloEnRed(oDatos(), Sesion, prompter, false); };
    entorno.finProcesoExclusivo = [] { FinProcesoExclusivo(Sesion); };
    entorno.trabajando = ui.trabajando();
    entorno.cursorEspera = [&](bool espera) { ui.cursorEspera(espera); };
    return ActualizarBD(oDatos().Conexion(), entorno);
}

FinInicio pasos(UiInicio& ui, const QString& linea)
{
    Prompter& prompter = ui.prompter();

    // Unlike the switches below, this text is searched for anywhere in the line and in exactly
    // this letter case.
    if (linea.contains(QLatin1String("vbDebug=-1"))) bDepuracion = true;
    IniciaZonasIC();
    // The record layouts of the exchange files, built once for the whole run.
    oRegistrosRemesa();
    oRegistrosFicha();
    QString ayuda;
    if (existeEnCarpeta(QCoreApplication::applicationDirPath(), QStringLiteral("surcano.chm"), &ayuda))
        sArchivoAyuda = ayuda;

    if (ui.otraInstancia()) return FinInicio::Salir;

    const QSize pantalla = ui.tamanoPantalla();
    // Either dimension alone is enough to stop: 1024 x 590 fails on its height.
    if (pantalla.width() < 800 || pantalla.height() < 600) {
        prompter.message(QStringLiteral("La resolución mínima de la pantalla debe ser 800 x 600 pixels"),
                         Icon::Critical);
        return FinInicio::Salir;
    }

    // Switches are compared with the whole line, so only one at a time works. "/RESTAURAR" copied from the message
    // that names it carries the word joiner that keeps it on one line there.
    const QString mayusculas = linea.toUpper().remove(QChar(0x2060));
    if (mayusculas == QLatin1String("/OPTIMIZA")) bOptimiza = true;

    if (Error e = InitInformes()) prompter.reportError(e.at(kModuloInicio, QStringLiteral("InitInformes")));

    if (mayusculas == QLatin1String("/LOCALIZABD") && !LocalizaBD(ui)) return FinInicio::Salir;

    // Without a backup window the switch is ignored and the database is opened in the usual way.
    // DameRutaBD() is called after LocalizaBD has run, not before.
    if (mayusculas == QLatin1String("/RESTAURAR") && ui.hayRestauracion()) {
        if (!ui.restaura()) return FinInicio::Salir;
    } else if (!AbreUbicacion(ui, DameRutaBD(), true)) {
        return FinInicio::Salir;
    }

    if (!CompletaUsuarios(oDatos().Conexion(), prompter)) return FinInicio::Salir;

    bool leido = true;
    if (!HayCodigoEntidad(oDatos(), prompter, &leido)) {
        if (!leido) return FinInicio::Salir;
        // The entity window runs under the user code "0001", since nobody need be logged on yet.
        // The code is cleared whatever the answer, so that the test further down still asks for a
        // log-on.
        oDatos().Usuario(QStringLiteral("0001"));
        const bool identificado = ui.pideEntidad();
        oDatos().Usuario(QString());
        if (!identificado) return FinInicio::Salir;
    }

    if (!actualiza(ui)) return FinInicio::Salir;

    if (!ImportacionConfigurada(oDatos(), prompter)) {
        prompter.message(QStringLiteral("La tabla M00IMP no está configurada para la importación de tablas"),
                         Icon::Warning);
        return FinInicio::Salir;
    }

    if (existeEnCarpeta(oDatos().directorio(), QStringLiteral("Impresion.txt"))) {
        CargaImpresion(oDatos().directorio());
        Sesion.bImpresionPredireccionada = true;
    }

    // A restore may already have logged a user on, and then the window is skipped. The second test
    // ends the program if the log-on reports success but leaves no user.
    if (oDatos().Usuario().isEmpty() && !ui.logon()) return FinInicio::Salir;
    if (oDatos().Usuario().isEmpty()) return FinInicio::Salir;

    ui.cursorEspera(true);
    ui.cargaVentanasOcultas();
    bEstadisticas = Settings::estadisticas();
    ui.muestraPrincipal();
    ui.cursorEspera(false);
    return FinInicio::Principal;
}

}  // namespace

QString LineaComandos(const QStringList& argumentos) { return argumentos.mid(1).join(QLatin1Char(' ')); }

FinInicio Main(UiInicio& ui, const QString& lineaComandos)
{
    try {
        return pasos(ui, lineaComandos);
    } catch (const std::exception& ex) {
        Error e = SystemError::make(ErrorNumber::InvalidCall, QString::fromLocal8Bit(ex.what()));
        ui.prompter().reportError(e.at(kModuloInicio, QStringLiteral("Sub Main")));
        return FinInicio::Salir;
    }
}

void AjustaMemoria()
{
#ifdef __GLIBC__
    // Blocks below 32 MiB come from the heap instead of a mapping of their own, so a freed 10 MiB
    // buffer can be reused.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TOP_PAD, 16 * 1024 * 1024);
#endif
}

}  // namespace Funciones
