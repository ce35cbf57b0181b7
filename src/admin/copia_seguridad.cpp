#include "admin/copia_seguridad.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>
#include <cerrno>
#include <sys/stat.h>
#include <sqlite3.h>
#include <filesystem>
#include <unistd.h>
#include <zip.h>

#include "shell/db/lecturas_exteriores.h"
#include "shell/db/schema.h"
#include "shell/db/sqlite.h"
#include "shell/db/tabparams.h"
#include "shell/session/funciones_globales.h"
#include "shell/session/funciones_sesion.h"
#include "shell/text/paths.h"
#include "shell/text/presence.h"
#include "shell/session/sesion.h"
#include "shell/text/archivo_zip.h"
#include "shell/text/interaction.h"
#include "shell/text/system_errors.h"
#include "shell/upgrade/copia_bd.h"
#include "shell/upgrade/funciones_actualizar.h"
#include "shell/upgrade/funciones_mantenimiento.h"

namespace CopiaSeguridad {

namespace {

const QString kVentanaCopia = QStringLiteral("frmCopiaSeguridad");

const char* const kTextosZip[] = {
    "Éxito",
    "Ocupado, no se puede entrar ahora",
    "Final de fichero Zip inesperado",
    "Estructura de fichero Zip no válida",
    "Memoria insuficiente",
    "Error interno",
    "Entrada demasiado grande",
    "Formato de comentario no válido",
    "Fichero Zip no válido o memoria insuficiente",
    "Operación cancelada",
    "Error en fichero temporal",
    "Error de lectura en el fichero de entrada",
    "No hay nada que hacer",
    "Fichero Zip no especificado o vacío",
    "Error de escritura en el fichero de salida, posiblemente disco lleno",
    "No se puede crear el fichero de salida",
    "Parámetros del control no válidos",
    "No se pudo completar la operación",
    "Fichero no encontrado o sin permiso de lectura",
    "Error en el dispositivo",
    "Parámetros del control multi volumen no válidos",
    "Uso inadecuado del un fichero Zip multi volumen",
};

// The library's error as the packing result codes name it.
int codigoZip(int zipError)
{
    switch (zipError) {
    case ZIP_ER_OK: return 0;
    case ZIP_ER_CANCELLED: return kZipCancelado;
    case ZIP_ER_MEMORY: return 4;
    case ZIP_ER_TMPOPEN: return 10;
    case ZIP_ER_OPEN:
    case ZIP_ER_EXISTS: return 15;
    case ZIP_ER_WRITE:
    case ZIP_ER_CLOSE:
    case ZIP_ER_RENAME: return 14;
    case ZIP_ER_READ: return 11;
    case ZIP_ER_NOENT: return 18;
    case ZIP_ER_INTERNAL: return 5;
    default: return 17;
    }
}

std::filesystem::path rutaFs(const QString& ruta) { return std::filesystem::path(ruta.toStdU16String()); }

// Answers of a file system that keeps no modes of its own (FAT disks, some network shares) to a change of mode.
bool sinModos(int error) { return error == EPERM || error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP; }

// The new file takes the mode and group of the one it replaces (the group first: changing it may clear the mode's
// set-group bit). A group refused for whatever reason, and a mode the file system cannot keep, are left as the file
// was made; any other failure to give the mode fails.
Error tomaModo(const QString& nuevo, const QString& viejo, const Permisos& permisos)
{
    struct stat st;
    if (::stat(QFile::encodeName(viejo).constData(), &st) != 0)
        return SystemError::make(ErrorNumber::DeviceIo, QDir::toNativeSeparators(viejo));
    permisos.grupo(nuevo, st.st_gid);
    const int error = permisos.modo(nuevo, st.st_mode & 07777);
    if (error != 0 && !sinModos(error))
        return SystemError::make(ErrorNumber::DeviceIo, QDir::toNativeSeparators(nuevo));
    return {};
}

// Full copies of the database that a backup or restore killed half-way leaves beside it. Removed only under the
// exclusive mark, when no other backup or restore can be using them.
void quitaRestos(const QString& carpetaBD)
{
    QDir carpeta(carpetaBD);
    const QStringList restos =
        carpeta.entryList({kPrefijoCopia + QStringLiteral("*.db3"), kPrefijoCopia + QStringLiteral("*.db3-journal"),
                           kFicheroExtraido, kFicheroExtraido + QStringLiteral("-journal"), kFicheroReemplazado},
                          QDir::Files | QDir::Hidden);
    for (const QString& f : restos) carpeta.remove(f);
}

void cierraConservandoMarca(tSesion& sesion, const Funciones::ProcedimientosBD& bd)
{
    // Closing the database gives the mark up; the backup and restore keep it until they have finished.
    HeldFile marca = std::move(sesion.rsMarcaExclusiva);
    if (bd.CierraBD) bd.CierraBD();
    sesion.rsMarcaExclusiva = std::move(marca);
}

// The indexes the program makes in a database: the template's.
struct EsquemaPrograma {
    QHash<QString, QString> indices;  // lower-case name -> table, uniqueness, condition and key columns
    bool hecho = false;
};

QStringList filas(SqliteDatabase& db, const QString& sql, const QVariantList& params, Error& e)
{
    QStringList out;
    SqliteStatement st = db.prepare(sql, &e);
    if (e || (e = st.bindAll(params))) return out;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) {
        QStringList celdas;
        for (int i = 0; i < st.columnCount(); ++i) celdas << st.column(i).toString().toLower();
        out << celdas.join(QLatin1Char('|'));
    }
    if (rc != SQLITE_DONE) e = db.errorFor(rc);
    return out;
}

QString describeIndice(SqliteDatabase& db, const QString& indice, const QString& tabla, Error& e)
{
    QStringList d{tabla.toLower()};
    d << filas(db, QStringLiteral("SELECT \"unique\", partial FROM pragma_index_list(?) WHERE name = ?"),
               {tabla, indice}, e);
    if (!e)
        d << filas(db,
                   QStringLiteral("SELECT name, desc, coll FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno"),
                   {indice}, e);
    return d.join(QLatin1Char(';'));
}

const EsquemaPrograma& esquemaPrograma()
{
    static const EsquemaPrograma esquema = [] {
        EsquemaPrograma r;
        SqliteDatabase db;
        if (db.open(QStringLiteral(":memory:"), SqliteDatabase::Mode::Create) || Schema::create(db)) return r;
        Error e;
        for (const QString& f :
             filas(db, QStringLiteral("SELECT name, tbl_name FROM sqlite_master WHERE type = 'index'"), {}, e)) {
            const QStringList c = f.split(QLatin1Char('|'));
            r.indices.insert(c[0], describeIndice(db, c[0], c[1], e));
        }
        r.hecho = !e && !Schema::programTables().isEmpty() && !Schema::programViews().isEmpty();
        return r;
    }();
    return esquema;
}

// A backup holds what the program made and nothing that would run or be read in its place: no trigger, an index
// only as the program makes it, a view only of a name the program gives one (each is written again before the copy
// is used, whatever its text), and every template table a table.
bool soloObjetosDelPrograma(SqliteDatabase& db)
{
    const EsquemaPrograma& programa = esquemaPrograma();
    if (!programa.hecho) return false;
    Error e;
    const QStringList objetos =
        filas(db,
              QStringLiteral("SELECT type, name, tbl_name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_stat%' "
                             "ESCAPE '\\'"),
              {}, e);
    if (e) return false;
    for (const QString& f : objetos) {
        const QStringList c = f.split(QLatin1Char('|'));
        const QString &tipo = c[0], &nombre = c[1];
        if (tipo == QLatin1String("trigger")) return false;
        if (tipo != QLatin1String("table") && Schema::programTables().contains(nombre)) return false;
        if (tipo == QLatin1String("index")) {
            const auto it = programa.indices.constFind(nombre);
            if (it == programa.indices.constEnd() || describeIndice(db, nombre, c[2], e) != *it || e) return false;
        } else if (tipo == QLatin1String("view") && !Schema::programViews().contains(nombre) &&
                   !TabParams::isUserViewName(nombre)) {
            return false;
        }
    }
    return true;
}

// The views of the copy, whatever release wrote them, as this one writes them: the next start upgrades the rest.
Error rehaceVistas(const QString& fichero)
{
    SqliteDatabase db;
    if (Error e = db.open(fichero)) return e;
    return Schema::rebuildViews(db);
}
}  // namespace

QString TextoZip(int codigo)
{
    constexpr int n = sizeof(kTextosZip) / sizeof(kTextosZip[0]);
    return codigo >= 0 && codigo < n ? QString::fromUtf8(kTextosZip[codigo]) : QString();
}

QString MensajeErrorZip(int codigo)
{
    return QStringLiteral("Error al comprimir: ") + TextoZip(codigo) + QStringLiteral(" (") + QString::number(codigo) +
           QLatin1Char(')');
}

QString TextoConfirmacion()
{
    return QStringLiteral("Si decide continuar, se borrarán todos los datos introducidos o modificados desde la fecha "
                          "que hizo la copia de seguridad de forma irrecuperable.\n\nESCRIBA\n**CORRECTO**\n(NO "
                          "OLVIDE LOS ASTERISCOS) PARA RESTAURAR LA COPIA DE SEGURIDAD");
}

int Comprime(const QString& ficheroBD, const QString& carpeta, ProgressSink& progreso)
{
    if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir()) return 15;
    if (!QFileInfo::exists(ficheroBD)) return 18;
    progreso.setRange(0, 100);
    progreso.setValue(0);
    progreso.setText(kMiembro);

    // The copy is taken beside the database, where there is room for one.
    QTemporaryFile copia(
        QDir(QFileInfo(ficheroBD).absolutePath()).filePath(kPrefijoCopia + QStringLiteral("XXXXXX.db3")));
    if (!copia.open()) return 10;
    const QString rutaCopia = copia.fileName();
    copia.close();
    if (Error e = Funciones::CopiaConsistente(ficheroBD, rutaCopia)) return 11;
    if (progreso.cancelled()) return kZipCancelado;

    const Zip::Resultado r = Zip::Comprime({{rutaCopia, kMiembro}}, QDir(carpeta).filePath(kFicheroZip), &progreso);
    if (!r.hecho) {
        const int codigo = codigoZip(r.error);
        return codigo == 0 ? 17 : codigo;
    }
    progreso.setValue(100);
    return 0;
}

bool EsBaseDatosPrograma(const QString& fichero)
{
    SqliteDatabase db;
    if (db.open(fichero, SqliteDatabase::Mode::ExistingReadOnly)) return false;
    Funciones::VigilaLecturas(db);
    Error e;
    if (db.scalar(QStringLiteral("PRAGMA integrity_check"), {}, &e).toString() != QLatin1String("ok") || e)
        return false;
    if (!Schema::holdsProgramTables(db)) return false;
    // Made by this program or an older one, which the next start upgrades; a newer one's would be refused then.
    const std::optional<int> version = Funciones::VersionBD(db, &e);
    if (e || version.value_or(0) > Funciones::iVersionPrograma()) return false;
    if (Funciones::NivelPropioBD(db, &e) > Funciones::NivelPropioPrograma() || e) return false;
    return soloObjetosDelPrograma(db);
}

Permisos PermisosSistema()
{
    return {[](const QString& fichero, gid_t grupo) {
                return ::chown(QFile::encodeName(fichero).constData(), uid_t(-1), grupo) == 0 ? 0 : errno;
            },
            [](const QString& fichero, mode_t modo) {
                return ::chmod(QFile::encodeName(fichero).constData(), modo) == 0 ? 0 : errno;
            }};
}

Error Reemplaza(const QString& nuevo, const QString& vivo, const Permisos& permisos)
{
    const QString carpeta = QFileInfo(vivo).absolutePath();
    const QString anterior = QDir(carpeta).filePath(kFicheroReemplazado);
    QFile::remove(anterior);
    std::error_code ec;
    if (QFileInfo::exists(vivo)) {
        // A journal left by a writer that died would be played back into the new file: roll it back into the old
        // one first (opening and reading does it).
        if (QFileInfo::exists(vivo + QStringLiteral("-journal"))) {
            SqliteDatabase db;
            if (Error e = db.open(vivo)) return e;
            Error e;
            db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"), {}, &e);
            if (e) return e;
        }
        if (Error e = tomaModo(nuevo, vivo, permisos)) return e;
        std::filesystem::create_hard_link(rutaFs(vivo), rutaFs(anterior), ec);
        if (ec && !QFile::copy(vivo, anterior))
            return SystemError::make(ErrorNumber::DeviceIo, QDir::toNativeSeparators(anterior));
    }
    std::filesystem::rename(rutaFs(nuevo), rutaFs(vivo), ec);
    if (ec) return SystemError::make(ErrorNumber::DeviceIo, QDir::toNativeSeparators(vivo));
    Sincroniza(carpeta, true);
    QFile::remove(anterior);
    return {};
}

bool HacerCopia(tSesion& sesion, const Funciones::ProcedimientosBD& bd, const QString& ficheroBD,
                const QString& carpeta, Prompter& prompter, ProgressSink& progreso)
{
    cierraConservandoMarca(sesion, bd);
    quitaRestos(QFileInfo(ficheroBD).absolutePath());
    const int codigo = Comprime(ficheroBD, carpeta, progreso);
    if (codigo != 0) {
        prompter.message(MensajeErrorZip(codigo), Icon::Warning);
        return false;
    }
    prompter.message(kCopiaHecha, Icon::Information);
    return true;
}

Restauracion Restaurar(tSesion& sesion, const Funciones::ProcedimientosBD& bd, bool desdeFuera, const QString& archivo,
                       const QString& carpetaBD, Prompter& prompter, ProgressSink& progreso)
{
    if (QFileInfo(archivo).isDir()) {
        prompter.message(kIndiqueArchivo, Icon::Warning);
        return Restauracion::Rechazada;
    }
    const std::optional<QString> palabra = prompter.input(TextoConfirmacion());
    if (!palabra || *palabra != kPreguntaCorrecto) return Restauracion::NoIniciada;
    if (!desdeFuera && prompter.ask(kPreguntaRestaurar, Buttons::YesNo, Answer::No, Icon::Question) != Answer::Yes)
        return Restauracion::NoIniciada;
    // The copy is extracted and checked beside the live database, which stays open until it is replaced: a
    // restore that fails before leaves the program as it was.
    quitaRestos(carpetaBD);
    const QString extraido = QDir(carpetaBD).filePath(kFicheroExtraido);
    const int codigo = Descomprime(archivo, extraido, progreso);
    if (codigo != 0) {
        prompter.message(MensajeErrorUnzip(codigo), Icon::Warning);
        return Restauracion::Rechazada;
    }
    if (!EsBaseDatosPrograma(extraido)) {
        QFile::remove(extraido);
        prompter.message(kCopiaNoValida, Icon::Warning);
        return Restauracion::Rechazada;
    }
    if (Error e = rehaceVistas(extraido)) {
        QFile::remove(extraido);
        prompter.reportError(e.at(kVentanaCopia, QStringLiteral("cmdInicio_click")));
        return Restauracion::Rechazada;
    }
    if (!desdeFuera) cierraConservandoMarca(sesion, bd);
    const QString vivo = Paths::findIgnoringCase(QDir(carpetaBD).filePath(kMiembro));
    if (Error e = Reemplaza(extraido, vivo)) {
        QFile::remove(extraido);
        prompter.reportError(e.at(kVentanaCopia, QStringLiteral("cmdInicio_click")));
        return Restauracion::Fallida;
    }
    prompter.message(kRestauracionHecha, Icon::Information);
    return Restauracion::Hecha;
}

bool TomaMarcaRestauracion(const QString& carpetaBD, tSesion& sesion, Prompter& prompter)
{
    Error e;
    HeldFile marca = Presence::takeExclusiveMark(carpetaBD, &e);
    if (!marca.isHeld()) {
        if (e.number == ErrorNumber::ExclusiveHeld)
            prompter.message(Funciones::MensajeProgramaBloqueado(), Icon::Warning);
        else
            prompter.reportError(e.at(kVentanaCopia, QStringLiteral("Load")));
        return false;
    }
    // With the mark held no session can start; those already running hold their presence files.
    const QStringList presencias = QDir(carpetaBD).entryList({QStringLiteral("*.red")}, QDir::Files);
    for (const QString& f : presencias) {
        const QString codigo = QFileInfo(f).completeBaseName();
        if (!Presence::isValidCode(codigo)) continue;
        Error x;
        if (Presence::isConnected(carpetaBD, codigo, &x) || x) {
            prompter.message(Funciones::MensajeSoloEnRed(), Icon::Warning);
            return false;
        }
    }
    sesion.rsMarcaExclusiva = std::move(marca);
    return true;
}

}  // namespace CopiaSeguridad
