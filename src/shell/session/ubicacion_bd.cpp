#include "shell/session/ubicacion_bd.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <sqlite3.h>

#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db/sqlite.h"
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
const QString kNoEsDelPrograma =
    QStringLiteral("El fichero «%1» está dañado o no es una base de datos de este programa.");
const QString kNoSeLee = QStringLiteral("No se ha podido leer la base de datos «%1».");
const QString kNoEsIncidencias =
    QStringLiteral("El fichero «%1» está dañado o no es una base de datos de incidencias.");
// The agency's file as it was delivered for Access: the same file again would be refused again.
const QString kIncidenciasJet =
    QStringLiteral("El fichero «%1» es una base de datos de Access, que el programa no puede usar.");
// A folder with nothing in it is most often where a drive is mounted when it is there.
const QString kCarpetaVacia = QStringLiteral(
    "La carpeta «%1» está vacía: si la base de datos de la oficina está en un disco, una memoria USB o una unidad de "
    "red, puede que no esté conectada la unidad que la guarda. Compruébelo y vuelva a intentarlo.");
// The words of old for a folder without the database, before the sentence that names it.
const QString kNoExiste = QStringLiteral("No existe ese fichero");

// What an opening adds: what to do, and the three ways on.
const QString kColoque = QStringLiteral("Si lo ha movido, vuelva a colocarlo en esa carpeta y pulse Reintentar.");
// Only where the folder judged is the configured one, which "/RESTAURAR" restores into. A word joiner after each
// slash: a message box would otherwise break the line there, leaving "RESTAURAR" alone on the next.
const QString kRestaure = QStringLiteral(
    "Si es la base de datos de la oficina, restaure la última copia de seguridad: salga del programa y vuelva a "
    "iniciarlo con la opción /\u2060RESTAURAR («surcano /\u2060RESTAURAR»).");
// The backup holds only the database: the incidences database comes again from the paying agency. "%1" is the button
// that tries the folder again: Reintentar at an opening, Aceptar in the location window.
const QString kCopieIncidencias = QStringLiteral(
    "Vuelva a copiar en esa carpeta el fichero Incidencias.mdb que le entregó el organismo pagador y pulse %1.");
const QString kConviertaIncidencias = QStringLiteral(
    "Debe suministrarse convertido en una base de datos SQLite de este programa: pida al organismo pagador el fichero "
    "Incidencias.mdb convertido, cópielo en esa carpeta y pulse %1.");
const QString kOtraUbicacion = QStringLiteral(
    "Pulse Elegir ubicación para usar la base de datos de otra carpeta, o Cancelar para salir del programa.");
const QString kModuloUbicacion = QStringLiteral("Funciones");

// A database that a start brings up to date: what it is, then what switching to it means.
const QString kSinPuesto = QStringLiteral(
    "La base de datos aún no tiene identificado su puesto de captura, que se pedirá antes de actualizarla.");
const QString kNivelAnterior = QStringLiteral("La base de datos es de una versión anterior del programa.");
const QString kActualizaAlContinuar =
    QStringLiteral("El programa la actualizará al continuar. ¿Desea usar esta base de datos?");
const QString kActualizaProximoInicio = QStringLiteral(
    "El programa se cerrará y la actualizará la próxima vez que se inicie. ¿Desea usar esta base de datos?");

QString nativa(const QString& ruta) { return QDir::toNativeSeparators(ruta); }

bool vacia(const QString& carpeta)
{
    return QDir(carpeta).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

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

// What to do with an incidences database that cannot be used, whatever folder it is in; boton tries the folder again.
QString queHacerIncidencias(const UbicacionJuzgada& j, const QString& boton)
{
    if (j.estado == EstadoUbicacion::NoEsIncidencias) return kCopieIncidencias.arg(boton);
    if (j.estado == EstadoUbicacion::IncidenciasJet) return kConviertaIncidencias.arg(boton);
    return {};
}

// A refusal of the window, which stays open for another folder: an incidences database is told with what to do, as
// an opening tells it.
ResultadoUbicacion rechaza(Prompter& prompter, const UbicacionJuzgada& j)
{
    const QString crlf = QStringLiteral("\r\n");
    QString texto = j.estado == EstadoUbicacion::SinBaseDatos ? kNoExiste + crlf + j.motivo : j.motivo;
    if (const QString queHacer = queHacerIncidencias(j, QStringLiteral("Aceptar")); !queHacer.isEmpty())
        texto += crlf + queHacer;
    prompter.message(texto, Icon::Critical);
    return ResultadoUbicacion::Sigue;
}

// Whether the clerk may read and write the office's files and the folder, where the journal and the marks of the
// sessions are written.
UbicacionJuzgada compruebaPermisos(const QString& carpeta, const QStringList& ficheros, const QString& archivo)
{
    for (const QString& f : ficheros) {
        const QString motivo = MotivoSinPermiso(f);
        if (!motivo.isEmpty()) return juicio(carpeta, EstadoUbicacion::SinPermiso, f, motivo);
    }
    const QFileInfo info(carpeta);
    if (!info.isReadable() || !info.isWritable())
        return juicio(carpeta, EstadoUbicacion::SinPermiso, carpeta,
                      SystemError::sentence(SystemError::Kind::ReadOnly, carpeta));
    return juicio(carpeta, EstadoUbicacion::Usable, archivo, {});
}

// The incidences database beside the database, read as its users open it: one that is no database, or damaged, would
// first show when an applicant is saved. One that another workstation holds for a moment is in use, so it is one.
UbicacionJuzgada juzgaIncidencias(const QString& carpeta, const QString& archivo)
{
    const QString incidencias = archivoEn(carpeta, kNombreBDIncidencias);
    SqliteDatabase db;
    const Error e = cClaseDatosDAO::openFile(incidencias, true, db);
    const int primario = e.number & 0xff;
    if (e.number == ErrorNumber::NotSqliteDatabase && cClaseDatosDAO::isJetFile(incidencias))
        return juicio(carpeta, EstadoUbicacion::IncidenciasJet, incidencias, kIncidenciasJet.arg(nativa(incidencias)));
    if (e.number == ErrorNumber::NotSqliteDatabase ||
        (e.number < 1024 && (primario == SQLITE_NOTADB || primario == SQLITE_CORRUPT)))
        return juicio(carpeta, EstadoUbicacion::NoEsIncidencias, incidencias,
                      kNoEsIncidencias.arg(nativa(incidencias)));
    if (e && Sqlite::isDriveFailure(e))
        return juicio(carpeta, EstadoUbicacion::NoSeLee, incidencias,
                      kNoSeLee.arg(nativa(incidencias)) + QStringLiteral("\r\n") + e.description);
    return juicio(carpeta, EstadoUbicacion::Usable, archivo, {});
}

// What an opening looks at before it connects: the office's files of the folder a path stands for, or the database
// file alone where the path names one of another name, and their permissions. abierta: the database was open there
// a moment ago, so that a folder left empty is a drive gone.
UbicacionJuzgada juzgaParaAbrir(const QString& ruta, bool abierta)
{
    const QFileInfo info(ruta);
    const bool otroNombre = ruta.endsWith(QLatin1String(".db3"), Qt::CaseInsensitive) &&
                            info.fileName().compare(kNombreBD, Qt::CaseInsensitive) != 0;
    if (otroNombre) {
        const QString carpeta = info.absolutePath();
        if (!QFileInfo(carpeta).isDir())
            return juicio(ruta, EstadoUbicacion::Inalcanzable, carpeta,
                          SystemError::sentence(SystemError::Kind::Gone, carpeta));
        if (!info.isFile())
            return juicio(ruta, EstadoUbicacion::SinBaseDatos, ruta, kSinFichero.arg(nativa(carpeta), info.fileName()));
        return compruebaPermisos(carpeta, {ruta}, ruta);
    }
    const QString carpeta = ruta.endsWith(QLatin1String(".db3"), Qt::CaseInsensitive) ? info.absolutePath() : ruta;
    // Where the database was open a moment ago, a folder left empty is where its drive was mounted: the drive is
    // away, not the file moved.
    if (abierta && QFileInfo(carpeta).isDir() && vacia(carpeta))
        return juicio(carpeta, EstadoUbicacion::Inalcanzable, carpeta,
                      SystemError::sentence(SystemError::Kind::Gone, carpeta));
    const UbicacionJuzgada archivos = CompruebaArchivosUbicacion(carpeta);
    if (archivos.estado != EstadoUbicacion::Usable) return archivos;
    const UbicacionJuzgada permisos =
        compruebaPermisos(carpeta, {archivos.archivo, archivoEn(carpeta, kNombreBDIncidencias)}, archivos.archivo);
    if (permisos.estado != EstadoUbicacion::Usable) return permisos;
    return juzgaIncidencias(carpeta, archivos.archivo);
}

// Why a database file that was judged could not be opened: what the judgement finds now, or the failure's class.
// Usable for a failure of no class of the location's.
UbicacionJuzgada juzgaFallo(const QString& ruta, bool abierta, const QString& archivo, const Error& fallo)
{
    const UbicacionJuzgada ahora = juzgaParaAbrir(ruta, abierta);
    if (ahora.estado != EstadoUbicacion::Usable) return ahora;
    const QString carpeta = QFileInfo(archivo).absolutePath();
    const int primario = fallo.number & 0xff;
    if (fallo.number > 255 ? primario == SQLITE_NOTADB || primario == SQLITE_CORRUPT
                           : fallo.number == SQLITE_NOTADB || fallo.number == SQLITE_CORRUPT)
        return juicio(carpeta, EstadoUbicacion::NoEsDelPrograma, archivo, kNoEsDelPrograma.arg(nativa(archivo)));
    if (fallo.number == ErrorNumber::PermissionDenied || primario == SQLITE_READONLY)
        return juicio(carpeta, EstadoUbicacion::SinPermiso, archivo, fallo.description);
    if (Sqlite::isDriveFailure(fallo))
        return juicio(carpeta, EstadoUbicacion::NoSeLee, archivo,
                      kNoSeLee.arg(nativa(archivo)) + QStringLiteral("\r\n") + fallo.description);
    return ahora;
}

// What one attempt at a place came to.
struct Intento {
    enum Fin { Hecho, Abandonado, Rechazado } fin = Rechazado;
    UbicacionJuzgada juicio;
};

// The way back of every opening: a place that cannot be used is told, and the clerk chooses the location again (the
// location window, whose folder is tried next), tries again or gives up.
bool conRetorno(UiSesion& ui, QString& donde, bool alIniciar, const std::function<Intento(const QString&)>& intenta)
{
    for (;;) {
        const Intento i = intenta(donde);
        if (i.fin != Intento::Rechazado) return i.fin == Intento::Hecho;
        ui.pitido();
        switch (ui.prompter().ask(MensajeUbicacionInicio(i.juicio), Buttons::LocateRetryCancel, Answer::Retry,
                                  Icon::Critical)) {
        case Answer::Locate:
            switch (ui.eligeUbicacion(alIniciar)) {
            case ResultadoUbicacion::Cierra: donde = DameRutaBD(); break;
            case ResultadoUbicacion::Salir: return false;
            case ResultadoUbicacion::Sigue: break;
            }
            break;
        case Answer::Retry: break;
        default: return false;
        }
    }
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
    if (!QFileInfo(bd).isFile() && vacia(carpeta))
        return juicio(carpeta, EstadoUbicacion::Inalcanzable, carpeta, kCarpetaVacia.arg(nativa(carpeta)));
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
    const UbicacionJuzgada permisos =
        compruebaPermisos(carpeta, {archivos.archivo, archivoEn(carpeta, kNombreBDIncidencias)}, archivos.archivo);
    if (permisos.estado != EstadoUbicacion::Usable) return permisos;
    const UbicacionJuzgada incidencias = juzgaIncidencias(carpeta, archivos.archivo);
    if (incidencias.estado != EstadoUbicacion::Usable) return incidencias;
    return juzgaBaseDatos(carpeta, archivos.archivo);
}

UbicacionJuzgada CompruebaUbicacionRestauracion(const QString& carpeta)
{
    const QFileInfo info(carpeta);
    if (carpeta.trimmed().isEmpty() || !info.isDir())
        return juicio(carpeta, EstadoUbicacion::Inalcanzable, carpeta,
                      SystemError::sentence(SystemError::Kind::Gone, carpeta));
    const QString bd = archivoEn(carpeta, kNombreBD);
    return compruebaPermisos(carpeta, {bd}, bd);
}

QString MensajeUbicacionInicio(const UbicacionJuzgada& juicio)
{
    const QString crlf = QStringLiteral("\r\n");
    QString texto = juicio.motivo + crlf;
    // The sentences of a folder gone and of a permission already say what to do.
    if (juicio.estado == EstadoUbicacion::SinBaseDatos || juicio.estado == EstadoUbicacion::SinIncidencias)
        texto += kColoque + crlf;
    else if (juicio.estado == EstadoUbicacion::NoEsDelPrograma)
        texto += kRestaure + crlf;
    else if (const QString queHacer = queHacerIncidencias(juicio, QStringLiteral("Reintentar")); !queHacer.isEmpty())
        texto += queHacer + crlf;
    return texto + kOtraUbicacion;
}

bool AbreUbicacion(UiSesion& ui, const QString& ruta, bool alIniciar)
{
    QString donde = ruta;
    if (donde.isEmpty()) {
        if (!PreguntaLocalizaBD(ui)) return false;
        donde = sRutaBD;
    }
    return conRetorno(ui, donde, alIniciar, [&ui, alIniciar](const QString& lugar) {
        Intento i;
        i.juicio = juzgaParaAbrir(lugar, !alIniciar);
        if (i.juicio.estado != EstadoUbicacion::Usable) return i;
        Error fallo;
        if (ConectaBD(ui, i.juicio.archivo, fallo)) {
            SqliteDatabase& db = oDatos().Conexion();
            if (db.tableExists(QStringLiteral("M00ENT")) && db.tableExists(QStringLiteral("M00USU"))) {
                i.fin = Intento::Hecho;
                return i;
            }
            oDatos().Conexion(SqliteDatabase());
            oDatos().directorio(QString());
            i.juicio = juicio(i.juicio.carpeta, EstadoUbicacion::NoEsDelPrograma, i.juicio.archivo,
                              kNoEsDelPrograma.arg(nativa(i.juicio.archivo)));
            return i;
        }
        if (!fallo) {
            i.fin = Intento::Abandonado;
            return i;
        }
        i.juicio = juzgaFallo(lugar, !alIniciar, i.juicio.archivo, fallo);
        if (i.juicio.estado == EstadoUbicacion::Usable) {
            // No failure of the place: the error path, as for any other.
            ui.prompter().reportError(fallo.at(kModuloUbicacion, QStringLiteral("AbreBD")));
            i.fin = Intento::Abandonado;
        }
        return i;
    });
}

bool UbicacionParaRestaurar(UiSesion& ui, QString& carpeta)
{
    return conRetorno(ui, carpeta, true, [](const QString& lugar) {
        Intento i;
        i.juicio = CompruebaUbicacionRestauracion(lugar);
        if (i.juicio.estado == EstadoUbicacion::Usable) i.fin = Intento::Hecho;
        return i;
    });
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
    ui.cursorEspera(false);
    // A location chosen again on the way back is stored by its window.
    const QString configurada = DameRutaBD();
    if (!AbreUbicacion(ui, carpeta, false)) return ResultadoUbicacion::Salir;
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
    // sRutaBD stays the file opened, as start-up leaves it: the databases beside it are found from it.
    if (DameRutaBD() == configurada) Settings::setDatabasePath(carpeta);
    return ResultadoUbicacion::Cierra;
}

ResultadoUbicacion AceptaUbicacionSinBD(UiBaseDatos& ui, const QString& campo, bool alIniciar)
{
    Prompter& prompter = ui.prompter();
    const QString carpeta = TextoUbicacionElegida(campo);
    if (campo.trimmed().isEmpty()) {
        prompter.message(QStringLiteral("No está seleccionando una base de datos surcano.db3"), Icon::Critical);
        return ResultadoUbicacion::Sigue;
    }
    const UbicacionJuzgada j = JuzgaUbicacion(carpeta);
    if (j.estado == EstadoUbicacion::PorActualizar) {
        if (!aceptaActualizar(prompter, j, alIniciar ? kActualizaAlContinuar : kActualizaProximoInicio))
            return ResultadoUbicacion::Sigue;
        // Nothing is written into it here: the start that opens it upgrades it.
        Settings::setDatabasePath(carpeta);
        return alIniciar ? ResultadoUbicacion::Cierra : ResultadoUbicacion::Salir;
    }
    if (j.estado != EstadoUbicacion::Usable) return rechaza(prompter, j);
    Settings::setDatabasePath(carpeta);
    return ResultadoUbicacion::Cierra;
}

}  // namespace Funciones
