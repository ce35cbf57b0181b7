#include "shell/session/ubicacion_bd.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

#include "shell/db/cclasedatosado.h"
#include "shell/upgrade/funciones_actualizar.h"
#include "shell/session/funciones_bd.h"
#include "shell/session/funciones_globales.h"
#include "shell/text/interaction.h"
#include "shell/text/paths.h"
#include "shell/text/settings.h"
#include "shell/text/system_errors.h"

namespace Funciones {

namespace {

// What the clerk is told of a folder that cannot be used; "%1" is the folder or the file. A folder that cannot be
// reached and a file that cannot be written are told as every failure of the drive is.
const QString kSinFichero =
    QStringLiteral("En la carpeta «%1» no está el fichero %2, que forma parte de la base de datos de la oficina.");
const QString kNoEsDelPrograma = QStringLiteral("El fichero «%1» no es una base de datos de este programa.");
const QString kNoSeLee = QStringLiteral("No se ha podido leer la base de datos «%1».");
// The Part's words for a folder without the database.
const QString kNoExiste = QStringLiteral("No existe ese fichero");

// What start-up adds: what to do, and the three ways on.
const QString kColoque = QStringLiteral("Si lo ha movido, vuelva a colocarlo en esa carpeta y pulse Reintentar.");
const QString kOtraUbicacion = QStringLiteral(
    "Pulse Elegir ubicación para usar la base de datos de otra carpeta, o Cancelar para salir del programa.");

// A database that a start brings up to date: what it is, then what switching to it means.
const QString kSinPuesto = QStringLiteral(
    "La base de datos aún no tiene identificado su puesto de captura, que se pedirá antes de actualizarla.");
const QString kNivelAnterior = QStringLiteral("La base de datos es de una versión anterior del programa.");
const QString kActualizaAlContinuar =
    QStringLiteral("El programa la actualizará al continuar. ¿Desea usar esta base de datos?");
const QString kActualizaProximoInicio = QStringLiteral(
    "El programa se cerrará y la actualizará la próxima vez que se inicie. ¿Desea usar esta base de datos?");

QString nativa(const QString& ruta) { return QDir::toNativeSeparators(ruta); }

QString archivoEn(const QString& carpeta, const QString& nombre)
{
    return Paths::findIgnoringCase(QDir(carpeta).filePath(nombre));
}

UbicacionJuzgada juicio(const QString& carpeta, EstadoUbicacion estado, const QString& archivo, const QString& motivo)
{
    return {estado, carpeta, archivo, motivo};
}

// The database's version and level against the program's, read on a connection that writes nothing.
UbicacionJuzgada juzgaBaseDatos(const QString& carpeta, const QString& archivo)
{
    SqliteDatabase db;
    Error e = db.open(archivo, SqliteDatabase::Mode::ExistingReadOnly);
    // Waits on other workstations' writes; a file that is not a database fails at this first read.
    if (!e) e = db.applySharedFileSettings();
    const bool noEsBaseDatos =
        e ? e.number == SQLITE_NOTADB
          : !db.tableExists(QStringLiteral("M00ENT")) || !db.tableExists(QStringLiteral("M00USU"));
    if (noEsBaseDatos)
        return juicio(carpeta, EstadoUbicacion::NoEsDelPrograma, archivo, kNoEsDelPrograma.arg(nativa(archivo)));
    std::optional<int> version;
    int nivel = 0;
    if (!e) version = VersionBD(db, &e);
    if (!e) nivel = NivelPropioBD(db, &e);
    if (e)
        return juicio(carpeta, EstadoUbicacion::NoSeLee, archivo,
                      kNoSeLee.arg(nativa(archivo)) + QStringLiteral("\r\n") + e.description);

    const int programa = iVersionPrograma();
    if (version.value_or(0) > programa)
        return juicio(carpeta, EstadoUbicacion::MasModerna, archivo,
                      MensajeVersionMasModerna(QString::number(*version)));
    if (nivel > NivelPropioPrograma())
        return juicio(carpeta, EstadoUbicacion::MasModerna, archivo, MensajeNivelMasModerno());
    // Without its capture post the start asks for it and then runs every version step.
    if (!version) return juicio(carpeta, EstadoUbicacion::PorActualizar, archivo, kSinPuesto);
    if (*version < programa)
        return juicio(carpeta, EstadoUbicacion::PorActualizar, archivo,
                      QStringLiteral("La versión de la base de datos (") + QString::number(*version) +
                          QStringLiteral(") es más antigua que la versión del programa (") + QString::number(programa) +
                          QStringLiteral(")"));
    if (nivel < NivelPropioPrograma()) return juicio(carpeta, EstadoUbicacion::PorActualizar, archivo, kNivelAnterior);
    return juicio(carpeta, EstadoUbicacion::Usable, archivo, {});
}

// A database to bring up to date is switched to only when the clerk agrees.
bool aceptaActualizar(Prompter& prompter, const UbicacionJuzgada& j, const QString& queSupone)
{
    return prompter.ask(j.motivo + QStringLiteral("\r\n") + queSupone, Buttons::YesNo, Answer::No, Icon::Question) ==
           Answer::Yes;
}

// A refusal of the window, which stays open for another folder.
ResultadoUbicacion rechaza(Prompter& prompter, const UbicacionJuzgada& j)
{
    prompter.message(j.estado == EstadoUbicacion::SinBaseDatos ? kNoExiste : j.motivo, Icon::Critical);
    return ResultadoUbicacion::Sigue;
}

}  // namespace

QString TextoUbicacionElegida(const QString& archivo)
{
    const QFileInfo info(archivo);
    if (info.fileName().compare(kNombreBD, Qt::CaseInsensitive) == 0 && archivo.size() > kNombreBD.size() + 1)
        return QDir::toNativeSeparators(info.absolutePath());
    return archivo;
}

UbicacionJuzgada CompruebaArchivosUbicacion(const QString& carpeta)
{
    const QFileInfo info(carpeta);
    if (carpeta.trimmed().isEmpty() || !info.isDir() || !info.isReadable())
        return juicio(carpeta, EstadoUbicacion::Inalcanzable, carpeta,
                      SystemError::sentence(SystemError::Kind::Gone, carpeta));
    const QString bd = archivoEn(carpeta, kNombreBD);
    if (!QFileInfo(bd).isFile())
        return juicio(carpeta, EstadoUbicacion::SinBaseDatos, bd, kSinFichero.arg(nativa(carpeta), kNombreBD));
    const QString incidencias = archivoEn(carpeta, kNombreBDIncidencias);
    if (!QFileInfo(incidencias).isFile())
        return juicio(carpeta, EstadoUbicacion::SinIncidencias, incidencias,
                      kSinFichero.arg(nativa(carpeta), kNombreBDIncidencias));
    return juicio(carpeta, EstadoUbicacion::Usable, bd, {});
}

UbicacionJuzgada JuzgaUbicacion(const QString& carpeta)
{
    const UbicacionJuzgada archivos = CompruebaArchivosUbicacion(carpeta);
    if (archivos.estado != EstadoUbicacion::Usable) return archivos;
    // The journal and the presence files are written beside the database.
    for (const QString& ruta : {archivos.archivo, archivoEn(carpeta, kNombreBDIncidencias), carpeta}) {
        const QFileInfo info(ruta);
        if (!info.isReadable() || !info.isWritable())
            return juicio(carpeta, EstadoUbicacion::SinPermiso, ruta,
                          SystemError::sentence(SystemError::Kind::ReadOnly, ruta));
    }
    return juzgaBaseDatos(carpeta, archivos.archivo);
}

QString MensajeUbicacionInicio(const UbicacionJuzgada& juicio)
{
    // The sentence of a folder gone already says what to do.
    if (juicio.estado == EstadoUbicacion::Inalcanzable) return juicio.motivo + QStringLiteral("\r\n") + kOtraUbicacion;
    return juicio.motivo + QStringLiteral("\r\n") + kColoque + QStringLiteral("\r\n") + kOtraUbicacion;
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
    // Judged before the database in use is closed: a folder refused leaves the program as it was.
    ui.cursorEspera(true);
    const UbicacionJuzgada j = JuzgaUbicacion(carpeta);
    ui.cursorEspera(false);
    if (j.estado == EstadoUbicacion::PorActualizar) {
        if (!aceptaActualizar(prompter, j, kActualizaProximoInicio)) return ResultadoUbicacion::Sigue;
        // Nothing is written into it: the next start upgrades it, asking first for its capture post if it has none.
        Settings::setDatabasePath(carpeta);
        return ResultadoUbicacion::Salir;
    }
    if (j.estado != EstadoUbicacion::Usable) return rechaza(prompter, j);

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
        // Its post went between the judgement and the opening.
        oDatos().Usuario(QStringLiteral("01"));
        const bool identificado = ui.pideEntidad();
        oDatos().Usuario(QString());
        if (!identificado) return ResultadoUbicacion::Salir;
    }
    // A cancelled log-on ends the program with the folder stored still the old one.
    if (!ui.logon() || oDatos().Usuario().isEmpty()) return ResultadoUbicacion::Salir;
    // sRutaBD stays the file AbreBD opened, as start-up leaves it: the databases beside it are found from it.
    Settings::setDatabasePath(carpeta);
    return ResultadoUbicacion::Cierra;
}

ResultadoUbicacion AceptaUbicacionInicio(UiBaseDatos& ui, const QString& campo)
{
    Prompter& prompter = ui.prompter();
    const QString carpeta = TextoUbicacionElegida(campo);
    if (campo.trimmed().isEmpty()) {
        prompter.message(QStringLiteral("No está seleccionando una base de datos surcano.db3"), Icon::Critical);
        return ResultadoUbicacion::Sigue;
    }
    const UbicacionJuzgada j = JuzgaUbicacion(carpeta);
    if (j.estado == EstadoUbicacion::PorActualizar && !aceptaActualizar(prompter, j, kActualizaAlContinuar))
        return ResultadoUbicacion::Sigue;
    if (j.estado != EstadoUbicacion::Usable && j.estado != EstadoUbicacion::PorActualizar) return rechaza(prompter, j);
    Settings::setDatabasePath(carpeta);
    return ResultadoUbicacion::Cierra;
}

}  // namespace Funciones
