#include "admin/copia_seguridad.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sqlite3.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <unistd.h>
#include <vector>
#include <zip.h>

#include "remittance/numeracion_remesa.h"
#include "shell/db/lecturas_exteriores.h"
#include "shell/db/schema.h"
#include "shell/db/sqlite.h"
#include "shell/db/tabparams.h"
#include "shell/session/funciones_globales.h"
#include "shell/session/funciones_bd.h"
#include "shell/session/ubicacion_bd.h"
#include "shell/session/funciones_sesion.h"
#include "shell/text/paths.h"
#include "shell/text/presence.h"
#include "shell/text/spanish_text.h"
#include "shell/session/sesion.h"
#include "shell/text/archivo_zip.h"
#include "shell/text/interaction.h"
#include "shell/text/system_errors.h"
#include "shell/upgrade/actualizacion_propia.h"
#include "shell/upgrade/definiciones_programa.h"
#include "shell/upgrade/juicio_copia.h"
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

// The new file takes the group, mode and owner of the one it replaces (the group first: changing it may clear the
// mode's set-group bit; the owner last, after which only the superuser may change the file). A group or owner refused
// for whatever reason, and a mode the file system cannot keep, are left as the file was made; any other failure to
// give the mode fails.
Error tomaModo(const QString& nuevo, const QString& viejo, const Permisos& permisos)
{
    struct stat st;
    if (::stat(QFile::encodeName(viejo).constData(), &st) != 0)
        return SystemError::ofFile(ErrorNumber::DeviceIo, viejo, errno);
    permisos.grupo(nuevo, st.st_gid);
    const int error = permisos.modo(nuevo, st.st_mode & 07777);
    if (error != 0 && !sinModos(error)) return SystemError::ofFile(ErrorNumber::DeviceIo, nuevo, error);
    if (permisos.dueno) permisos.dueno(nuevo, st.st_uid);
    return {};
}

// The name of a system account, or its number where it has none.
QString nombreCuenta(uid_t cuenta)
{
    struct passwd pw {};
    struct passwd* hallada = nullptr;
    std::vector<char> memoria(16384);
    if (::getpwuid_r(cuenta, &pw, memoria.data(), memoria.size(), &hallada) == 0 && hallada)
        return QString::fromLocal8Bit(hallada->pw_name);
    return QString::number(cuenta);
}

// Whether the account is of the group, as its own or among the others it belongs to.
bool cuentaEnGrupo(uid_t cuenta, gid_t grupo)
{
    struct passwd pw {};
    struct passwd* hallada = nullptr;
    std::vector<char> memoria(16384);
    if (::getpwuid_r(cuenta, &pw, memoria.data(), memoria.size(), &hallada) != 0 || !hallada) return false;
    if (hallada->pw_gid == grupo) return true;
    int n = 64;
    std::vector<gid_t> grupos(n);
    if (::getgrouplist(hallada->pw_name, hallada->pw_gid, grupos.data(), &n) < 0) {
        grupos.resize(n);
        if (::getgrouplist(hallada->pw_name, hallada->pw_gid, grupos.data(), &n) < 0) return false;
    }
    return std::find(grupos.begin(), grupos.begin() + n, grupo) != grupos.begin() + n;
}

// A restore run from another system account than the one that owns the live database: the restored file is given
// to that account and its group, as the file it replaces has them. Where the system does not let this process give
// it, the file stays this account's; why that would shut the owning account out is told (empty when it would not).
QString cuentaExcluida(const QString& nuevo, const QString& vivo, const Permisos& permisos)
{
    struct stat viejo;
    if (::stat(QFile::encodeName(vivo).constData(), &viejo) != 0) return {};
    permisos.grupo(nuevo, viejo.st_gid);
    if (permisos.dueno) permisos.dueno(nuevo, viejo.st_uid);
    struct stat st;
    if (::stat(QFile::encodeName(nuevo).constData(), &st) != 0 || st.st_uid == viejo.st_uid || viejo.st_uid == 0)
        return {};
    // The mode is the replaced file's: the others write it through the group or as anyone.
    const mode_t modo = viejo.st_mode;
    if ((modo & S_IWOTH) || ((modo & S_IWGRP) && cuentaEnGrupo(viejo.st_uid, st.st_gid))) return {};
    const QString suya = nombreCuenta(viejo.st_uid), esta = nombreCuenta(st.st_uid);
    return QStringLiteral("La base de datos «%1» es de la cuenta «%2» del sistema. Restaurada desde la cuenta «%3», "
                          "pasaría a ser de esa cuenta y la cuenta «%2» ya no podría abrirla. Restaure la copia de "
                          "seguridad desde la cuenta «%2», o pida a quien administra los equipos que lo haga.")
        .arg(QDir::toNativeSeparators(vivo), suya, esta);
}

// What a backup cut short, by its drive or by its end, left in its folder: the archive under its temporary name, which
// carries the program's mark (Zip::esTemporal). No other file, however a clerk named it: not even what earlier
// releases left (the archive's name with six letters or digits after it, a working copy "surcano-copia-" and six
// more), whose names a clerk may have given his own copies.
void quitaRestosDeCopia(const QString& carpeta)
{
    QDir dir(carpeta);
    for (const QString& f : dir.entryList({kFicheroZip + QStringLiteral(".*")}, QDir::Files | QDir::Hidden))
        if (Zip::esTemporal(f, kFicheroZip)) dir.remove(f);
}

// A packing that failed on a file: told by the failure's class, under the packing's code.
Error enFichero(int codigo, Error causa)
{
    causa.description = MensajeErrorZip(codigo, causa);
    causa.number = codigo;
    return causa;
}

// The result code of a packing whose input could not be read.
constexpr int kLectura = 11;

// The database another program has open in write-ahead mode: told by name, with what to do.
Error abiertaPorOtro(const QString& ficheroBD)
{
    return enFichero(kLectura, Error::make(kLectura, MensajeAbiertaPorOtro(ficheroBD)));
}

// The live database file read as it stands under a read transaction, which keeps any other connection from writing
// it meanwhile: the program holds its file out of write-ahead mode, so the file holds every page. The bytes come
// through SQLite's own handle of the file: another descriptor of it opened and closed would drop the locks the
// process holds on it. Read in large blocks, for a database on a network drive, whatever the packing asks for.
class LecturaBD {
public:
    // The file opened and held; a failure is told as the packing's (code 11, the input not read).
    Error abre(const QString& ruta)
    {
        if (Error e = db_.open(ruta, SqliteDatabase::Mode::ExistingReadOnly)) return enFichero(kLectura, e);
        // Another workstation's write holds the file for a moment.
        sqlite3_busy_timeout(db_.handle(), 30000);
        if (Error e = db_.execScript(QStringLiteral("BEGIN; SELECT count(*) FROM sqlite_master;")))
            return enFichero(kLectura, e);
        if (sqlite3_file_control(db_.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &fichero_) != SQLITE_OK ||
            !fichero_ || !fichero_->pMethods)
            return Error::make(kLectura, MensajeErrorZip(kLectura));
        sqlite3_int64 tamano = 0;
        if (const int rc = fichero_->pMethods->xFileSize(fichero_, &tamano); rc != SQLITE_OK)
            return enFichero(kLectura,
                             SystemError::ofFile(ErrorNumber::DeviceIo, ruta, ultimoErrno(),
                                                 QString::fromUtf8(sqlite3_errstr(rc)), SystemError::Access::Read));
        tamano_ = tamano;
        // A file in write-ahead mode keeps pages in its log, which a read of the file alone would leave out.
        char cabecera[20] = {};
        if (tamano_ >= qint64(sizeof cabecera)) {
            int sistema = 0;
            if (lee(0, cabecera, sizeof cabecera, &sistema) < 0)
                return enFichero(
                    kLectura, SystemError::ofFile(ErrorNumber::DeviceIo, ruta, sistema, {}, SystemError::Access::Read));
            if (cabecera[18] == 2 || cabecera[19] == 2) return abiertaPorOtro(ruta);
        }
        return {};
    }

    qint64 tamano() const { return tamano_; }

    qint64 lee(qint64 desde, char* datos, qint64 n, int* sistema)
    {
        qint64 dados = 0;
        while (dados < n) {
            if (desde < inicio_ || desde >= inicio_ + bloque_.size()) {
                const qint64 cuantos = std::min<qint64>(kBloque, tamano_ - desde);
                if (cuantos <= 0) break;
                bloque_.resize(cuantos);
                const int rc = fichero_->pMethods->xRead(fichero_, bloque_.data(), int(cuantos), desde);
                if (rc != SQLITE_OK) {
                    *sistema = ultimoErrno();
                    bloque_.clear();
                    return -1;
                }
                inicio_ = desde;
            }
            const qint64 aqui = std::min<qint64>(n - dados, inicio_ + bloque_.size() - desde);
            std::memcpy(datos + dados, bloque_.constData() + (desde - inicio_), size_t(aqui));
            dados += aqui;
            desde += aqui;
        }
        return dados;
    }

private:
    static constexpr qint64 kBloque = 1024 * 1024;

    int ultimoErrno()
    {
        int e = 0;
        sqlite3_file_control(db_.handle(), "main", SQLITE_FCNTL_LAST_ERRNO, &e);
        return e;
    }

    SqliteDatabase db_;
    sqlite3_file* fichero_ = nullptr;
    qint64 tamano_ = 0;
    QByteArray bloque_;
    qint64 inicio_ = 0;
};

// Full copies of the database that a restore or a compaction killed half-way leaves beside it, under names of the
// program's own. Removed only under the exclusive mark, when no other backup or restore can be using them.
void quitaRestos(const QString& carpetaBD)
{
    QDir carpeta(carpetaBD);
    const QStringList restos =
        carpeta.entryList({kFicheroExtraido, kFicheroExtraido + QStringLiteral("-journal"),
                           kFicheroExtraido + QStringLiteral("-wal"), kFicheroExtraido + QStringLiteral("-shm"),
                           kFicheroReemplazado, kFicheroReemplazado + QStringLiteral("-journal"),
                           kFicheroReemplazado + QStringLiteral("-wal"), kFicheroReemplazado + QStringLiteral("-shm")},
                          QDir::Files | QDir::Hidden);
    for (const QString& f : restos) carpeta.remove(f);
    carpeta.remove(kFicheroExtraido + Funciones::kSufijoCompacto);
}

// The database as the start opens it, before it is packed: a file another program left in write-ahead mode keeps
// pages in its log, which the file alone lacks. It is put back to the rollback journal under the exclusive mark the
// backup holds, through the program's own connection where there is one (once that has read the file in that mode,
// no other connection can), else through one of the backup's. Another program that still has it open keeps it so.
Error comoAlAbrir(const QString& ficheroBD, const Funciones::ProcedimientosBD& bd)
{
    Error e;
    if (bd.AjustaBD) {
        e = bd.AjustaBD();
    } else {
        SqliteDatabase db;
        e = db.open(ficheroBD, SqliteDatabase::Mode::ExistingReadWrite);
        if (!e) e = db.applySharedFileSettings(1000, 1);
    }
    if (!e) return {};
    if (Sqlite::isBusyError(e)) return abiertaPorOtro(ficheroBD);
    return enFichero(kLectura, e);
}

void cierraConservandoMarca(tSesion& sesion, const Funciones::ProcedimientosBD& bd)
{
    // Closing the database gives the mark up; the backup and restore keep it until they have finished.
    HeldFile marca = std::move(sesion.rsMarcaExclusiva);
    if (bd.CierraBD) bd.CierraBD();
    sesion.rsMarcaExclusiva = std::move(marca);
}

// The views of the copy, whatever release wrote them, as this one writes them: the next start upgrades the rest.
// Opened as the program opens the database it shares, so that the copy takes its place without a write-ahead log.
Error rehaceVistas(const QString& fichero)
{
    SqliteDatabase db;
    Error e = db.open(fichero);
    if (!e) {
        Funciones::AcotaConexion(db);
        e = db.applySharedFileSettings();
    }
    return e ? e : Schema::rebuildViews(db);
}

// The restore refused, nothing of it left beside the database: told, with its reason.
Restauracion rehusa(Prompter& prompter, const QString& extraido, const QString& mensaje)
{
    QFile::remove(extraido);
    prompter.message(mensaje, Icon::Warning);
    return Restauracion::Rechazada;
}

// The numberings of the remittance runs, kept in the office's row.
struct NumeracionOficina {
    const Remesar::NumeracionRemesa& numeracion;
    QString nombre;  // as the clerk knows its remittances
};
const NumeracionOficina kNumeraciones[] = {
    {Remesar::kNumeracionSolicitudes, QStringLiteral("Remesas de solicitudes")},
    {Remesar::kNumeracionFichas, QStringLiteral("Remesas de fichas de incidencias")},
};

// The last number of a numbering as the runs read it: the office's row that holds one, else 0.
int ultimaRemesa(SqliteDatabase& db, const NumeracionOficina& n, Error& e)
{
    return db
        .scalar(QStringLiteral("SELECT %1 FROM M00ENT WHERE %1 >= 0 ORDER BY Id LIMIT 1")
                    .arg(QLatin1String(n.numeracion.contador)),
                {}, &e)
        .toInt();
}

// The logs SQLite keeps beside a database file.
QStringList registrosDe(const QString& fichero)
{
    return {fichero + QStringLiteral("-journal"), fichero + QStringLiteral("-wal"), fichero + QStringLiteral("-shm")};
}

bool noEsBaseDatos(const Error& e)
{
    const int codigo = e.number & 0xff;
    return codigo == SQLITE_NOTADB || codigo == SQLITE_CORRUPT;
}

// The live database opened as the program opens it, which deals with the logs beside it (a hot journal rolled back,
// a write-ahead log folded in). A file that is not a database has its logs set aside under the replaced file's name
// instead, to go with it: none is ever played into the file that takes its place.
Error abreVivo(const QString& vivo, SqliteDatabase& db)
{
    Error e = db.open(vivo);
    if (!e) e = db.applySharedFileSettings();
    if (!e || !noEsBaseDatos(e)) return e;
    db.close();
    const QString apartado = QDir(QFileInfo(vivo).absolutePath()).filePath(kFicheroReemplazado);
    const QStringList suyos = registrosDe(vivo), apartados = registrosDe(apartado);
    for (qsizetype i = 0; i < suyos.size(); ++i) {
        if (!QFileInfo::exists(suyos[i])) continue;
        std::error_code ec;
        std::filesystem::rename(rutaFs(suyos[i]), rutaFs(apartados[i]), ec);
        if (ec) return SystemError::ofFile(ErrorNumber::DeviceIo, apartados[i], ec.value());
    }
    return e;
}

// The last number of each numbering in the live database, made whole first: what the office sent. Why it could not
// be read goes to motivo.
std::optional<QList<int>> numeracionViva(const QString& vivo, QString& motivo)
{
    SqliteDatabase db;
    Error e = abreVivo(vivo, db);
    QList<int> numeros;
    for (const NumeracionOficina& n : kNumeraciones)
        if (!e) numeros << ultimaRemesa(db, n, e);
    if (!e) return numeros;
    if (e.number == ErrorNumber::FileNotFound || e.number == ErrorNumber::PathNotFound)
        motivo = e.description;
    else if (noEsBaseDatos(e))
        motivo = kVivaIlegible;
    else
        motivo = kVivaSinNumeracion;
    return std::nullopt;
}

// Writes into the extracted copy, apart from the live database, in one transaction.
Error enLaCopia(const QString& fichero, const std::function<Error(SqliteDatabase&)>& escribe)
{
    SqliteDatabase db;
    Error e = db.open(fichero);
    if (!e) {
        Funciones::AcotaConexion(db);
        e = db.execScript(QStringLiteral("BEGIN IMMEDIATE"));
    }
    if (e) return e;
    e = escribe(db);
    if (!e) e = db.execScript(QStringLiteral("COMMIT"));
    if (e) db.execScript(QStringLiteral("ROLLBACK"));
    return e;
}

// The copy, once its views are written, keeps for each numbering the higher of its own last number and the live
// database's, in one transaction; those it takes from the live database are added to conservadas. A copy without the
// office's row cannot keep one: its reason goes to motivo.
Error conservaNumeracion(const QString& fichero, const QList<int>& vivos, QList<NumeracionConservada>& conservadas,
                         QString& motivo)
{
    QList<NumeracionConservada> tomadas;
    const Error e = enLaCopia(fichero, [&](SqliteDatabase& db) {
        Error x;
        for (qsizetype i = 0; i < vivos.size() && !x; ++i) {
            const NumeracionOficina& n = kNumeraciones[i];
            const int propia = ultimaRemesa(db, n, x);
            if (x || propia >= vivos[i]) continue;
            x = db.exec(QStringLiteral("UPDATE M00ENT SET %1 = ? WHERE ifnull(%1, 0) < ?")
                            .arg(QLatin1String(n.numeracion.contador)),
                        {vivos[i], vivos[i]});
            if (!x && db.changes() == 0) motivo = kCopiaSinEntidad;
            if (!x && db.changes() > 0) tomadas.append({n.nombre, vivos[i], propia});
        }
        return x;
    });
    if (!e) conservadas += tomadas;
    return e;
}

// The copy, whose numbering could not follow the replaced database's, is marked so for each kind: until a run of the
// kind records, the office may have sent numbers past its counter (Remesar::NumeracionPerdida).
Error marcaNumeracionPerdida(const QString& fichero)
{
    return enLaCopia(fichero, [](SqliteDatabase& db) {
        // A copy of an earlier level lacks the table, which its upgrade step makes as here.
        Error e = db.execScript(QString::fromUtf8(Actualizacion::kCreaNumeracionesPerdidas));
        for (const NumeracionOficina& n : kNumeraciones) {
            if (e) break;
            e = db.exec(QStringLiteral("INSERT INTO M00NNC (FNNCCLASE) SELECT ?1 WHERE NOT EXISTS (SELECT 1 FROM "
                                       "M00NNC WHERE FNNCCLASE = ?1)"),
                        {QLatin1String(n.numeracion.prefijo)});
        }
        return e;
    });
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

QString MensajeErrorZip(int codigo, const Error& causa)
{
    return QStringLiteral("Error %1 al comprimir. ").arg(codigo) + causa.description;
}

QString MensajeAbiertaPorOtro(const QString& ficheroBD)
{
    return QStringLiteral("La base de datos «%1» está abierta en otro programa, que no deja copiarla: cierre ese "
                          "programa, en este equipo y en los demás de la oficina, y vuelva a hacer la copia de "
                          "seguridad.")
        .arg(QDir::toNativeSeparators(ficheroBD));
}

QString MensajeNoRestaurada(const QString& motivo) { return motivo + QLatin1Char('\n') + kNadaRestaurado; }

QString MensajeTablasDistintas(const QString& diferencia)
{
    return QStringLiteral("Las tablas de la copia de seguridad no son las del programa: ") + diferencia +
           QLatin1Char('.');
}

QString MensajeObjetosDejados(const QStringList& objetos)
{
    constexpr qsizetype kNombrados = 10;
    QString lista;
    if (objetos.size() > kNombrados)
        lista = objetos.mid(0, kNombrados).join(QStringLiteral(", ")) +
                QStringLiteral(" y %1 más")
                    .arg(SpanishText::format(double(objetos.size() - kNombrados), QStringLiteral("#,##0")));
    else if (objetos.size() > 1)
        lista = objetos.mid(0, objetos.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" y ") + objetos.last();
    else
        lista = objetos.value(0);
    if (objetos.size() == 1)
        return QStringLiteral("La copia de seguridad guarda un objeto que el programa no hace, y no se restaurará: ") +
               lista + QLatin1Char('.');
    return QStringLiteral("La copia de seguridad guarda objetos que el programa no hace, y no se restaurarán: ") +
           lista + QLatin1Char('.');
}

QString MensajeObjetosDistintos(const QString& diferencia)
{
    return QStringLiteral("La base de datos de la copia de seguridad no es como la hace el programa: ") + diferencia +
           QLatin1Char('.');
}

QString MensajeNumeracionConservada(const QList<NumeracionConservada>& numeraciones)
{
    QString texto = QStringLiteral("Después de hacer la copia de seguridad se enviaron más remesas. Para que ninguna "
                                   "repita un número ya enviado, la base de datos restaurada sigue la numeración "
                                   "de la que se ha sustituido:");
    for (const NumeracionConservada& n : numeraciones)
        texto += QStringLiteral("\n- %1: la última enviada es la %2 (en la copia de seguridad, la %3).")
                     .arg(n.remesas)
                     .arg(n.ultima)
                     .arg(n.enCopia);
    return texto;
}

QString MensajeNumeracionNoConservada(const QString& motivo)
{
    return QStringLiteral("No se ha podido conservar la numeración de las remesas de la base de datos sustituida (") +
           motivo +
           QStringLiteral("). La base de datos restaurada sigue la numeración de la copia de seguridad. Para no "
                          "repetir un número ya enviado, la próxima remesa de cada clase tomará un número mayor que el "
                          "de cualquier remesa de esta oficina que haya en las carpetas de envío y de remesa, y las "
                          "copias de remesas que queden en ellas se enviarán indicando qué debe remesarse de nuevo. Si "
                          "desde otro puesto se enviaron remesas a un disco o una memoria USB, compruebe con el "
                          "organismo pagador el último número que recibió.");
}

QString MensajeVistasNoEscritas(const QString& detalle)
{
    return QStringLiteral("Las vistas de la copia de seguridad no se pueden escribir de nuevo. ") + detalle;
}

QString TextoConfirmacion()
{
    return QStringLiteral("Si decide continuar, se borrarán todos los datos introducidos o modificados desde la fecha "
                          "que hizo la copia de seguridad de forma irrecuperable.\n\nESCRIBA\n**CORRECTO**\n(NO "
                          "OLVIDE LOS ASTERISCOS) PARA RESTAURAR LA COPIA DE SEGURIDAD");
}

Error Comprime(const QString& ficheroBD, const QString& carpeta, ProgressSink& progreso)
{
    if (carpeta.isEmpty()) return Error::make(15, MensajeErrorZip(15));
    if (!QFileInfo(carpeta).isDir())
        return enFichero(15, SystemError::ofFile(ErrorNumber::PathNotFoundText, carpeta, 0));
    if (!QFileInfo::exists(ficheroBD))
        return enFichero(18, SystemError::ofFile(ErrorNumber::FileNotFoundText, ficheroBD, ENOENT));
    // The folder as it is now: one gone by the end is its drive lost, not a name that is not found.
    const SystemError::FolderAtStart destino(carpeta);
    progreso.setRange(0, 100);
    progreso.setValue(0);
    progreso.setText(kMiembro);
    quitaRestosDeCopia(carpeta);

    // Only the archive crosses to the target: the database's pages go from its file into the packing, and its drive
    // is only read.
    LecturaBD lectura;
    if (Error e = lectura.abre(ficheroBD)) return e;
    Zip::Miembro miembro{ficheroBD, kMiembro};
    miembro.lectura = {lectura.tamano(), [&lectura](qint64 desde, char* datos, qint64 n, int* sistema) {
                           return lectura.lee(desde, datos, n, sistema);
                       }};
    const Zip::Resultado r = Zip::Comprime({miembro}, QDir(carpeta).filePath(kFicheroZip), &progreso);
    if (!r.hecho) {
        const int codigo = codigoZip(r.error) == 0 ? 17 : codigoZip(r.error);
        // A file the library could not read or write: told as what happened to it, the library's words kept.
        if (r.sistema != 0 || r.error == ZIP_ER_WRITE || r.error == ZIP_ER_TMPOPEN || r.error == ZIP_ER_RENAME ||
            r.error == ZIP_ER_CLOSE || r.error == ZIP_ER_READ || r.error == ZIP_ER_OPEN) {
            const QString palabras = r.sistema != 0 ? QString() : TextoZip(codigo);
            if (r.fichero == ficheroBD)
                return enFichero(codigo, SystemError::ofFile(ErrorNumber::DeviceIo, ficheroBD, r.sistema, palabras,
                                                             SystemError::Access::Read));
            return enFichero(codigo, SystemError::ofFile(ErrorNumber::DeviceIo, carpeta, r.sistema, destino, palabras));
        }
        return Error::make(codigo, MensajeErrorZip(codigo));
    }
    return {};
}

bool EsBaseDatosPrograma(const QString& fichero, ProgressSink& progreso, QString* motivo, QStringList* dejados)
{
    const Funciones::JuicioCopia juicio = Funciones::JuzgaCopia(fichero, progreso);
    if (dejados) *dejados = juicio.dejados;
    QString dicho;
    switch (juicio.clase) {
    case Funciones::JuicioCopia::Aceptada: return true;
    case Funciones::JuicioCopia::Objeto:
    case Funciones::JuicioCopia::Memoria:
    case Funciones::JuicioCopia::Longitud: dicho = MensajeObjetosDistintos(juicio.diferencia); break;
    case Funciones::JuicioCopia::Tabla: dicho = MensajeTablasDistintas(juicio.diferencia); break;
    case Funciones::JuicioCopia::Cancelada: dicho = kComprobacionCancelada; break;
    case Funciones::JuicioCopia::Fallo: dicho = juicio.error.description; break;
    case Funciones::JuicioCopia::Danada:
    case Funciones::JuicioCopia::Posterior: break;
    }
    if (motivo) *motivo = dicho;
    return false;
}

Permisos PermisosSistema()
{
    return {[](const QString& fichero, gid_t grupo) {
                return ::chown(QFile::encodeName(fichero).constData(), uid_t(-1), grupo) == 0 ? 0 : errno;
            },
            [](const QString& fichero, mode_t modo) {
                return ::chmod(QFile::encodeName(fichero).constData(), modo) == 0 ? 0 : errno;
            },
            [](const QString& fichero, uid_t dueno) {
                return ::chown(QFile::encodeName(fichero).constData(), dueno, gid_t(-1)) == 0 ? 0 : errno;
            }};
}

Error Reemplaza(const QString& nuevo, const QString& vivo, const Permisos& permisos)
{
    const QString carpeta = QFileInfo(vivo).absolutePath();
    const QString anterior = QDir(carpeta).filePath(kFicheroReemplazado);
    QFile::remove(anterior);
    std::error_code ec;
    // A journal or write-ahead log beside the live name would be played back into the new file by its first open:
    // dealt with first, as the program's own open does, and none left. Without an old file there is nothing to keep
    // of them.
    const QStringList registros = registrosDe(vivo);
    const auto hayRegistro = [&] {
        return std::any_of(registros.begin(), registros.end(), [](const QString& f) { return QFileInfo::exists(f); });
    };
    if (hayRegistro()) {
        if (QFileInfo::exists(vivo)) {
            SqliteDatabase db;
            const Error e = abreVivo(vivo, db);
            if (e && !noEsBaseDatos(e)) return e;
        }
        for (const QString& f : registros) {
            if (!std::filesystem::remove(rutaFs(f), ec) && ec)
                return SystemError::ofFile(ErrorNumber::DeviceIo, f, ec.value());
        }
    }
    if (QFileInfo::exists(vivo)) {
        if (Error e = tomaModo(nuevo, vivo, permisos)) return e;
        std::filesystem::create_hard_link(rutaFs(vivo), rutaFs(anterior), ec);
        if (ec && !std::filesystem::copy_file(rutaFs(vivo), rutaFs(anterior), ec))
            return SystemError::ofFile(ErrorNumber::DeviceIo, anterior, ec.value());
    }
    std::filesystem::rename(rutaFs(nuevo), rutaFs(vivo), ec);
    if (ec) return SystemError::ofFile(ErrorNumber::DeviceIo, vivo, ec.value());
    Sincroniza(carpeta, true);
    QFile::remove(anterior);
    for (const QString& f : registrosDe(anterior)) QFile::remove(f);
    return {};
}

bool HacerCopia(tSesion& sesion, const Funciones::ProcedimientosBD& bd, const QString& ficheroBD,
                const QString& carpeta, Prompter& prompter, ProgressSink& progreso)
{
    quitaRestos(QFileInfo(ficheroBD).absolutePath());
    // Read under a read transaction of its own, which needs nothing closed: the session stays as it was until the
    // backup is made, and a failed one leaves the user where he was.
    Error e = comoAlAbrir(ficheroBD, bd);
    if (!e) e = Comprime(ficheroBD, carpeta, progreso);
    if (e) {
        prompter.message(e.description, Icon::Warning);
        return false;
    }
    cierraConservandoMarca(sesion, bd);
    prompter.message(kCopiaHecha, Icon::Information);
    return true;
}

Restauracion Restaurar(tSesion& sesion, const Funciones::ProcedimientosBD& bd, bool desdeFuera, const QString& archivo,
                       const QString& carpetaBD, Prompter& prompter, ProgressSink& progreso, const Permisos& permisos)
{
    if (QFileInfo(archivo).isDir()) {
        prompter.message(MensajeNoRestaurada(kIndiqueArchivo), Icon::Warning);
        return Restauracion::Rechazada;
    }
    // What the clerk could not open afterwards is not put in place for him: told as the start tells it.
    const QString vivo = Paths::findIgnoringCase(QDir(carpetaBD).filePath(kMiembro));
    const Funciones::UbicacionJuzgada lugar = Funciones::CompruebaUbicacionRestauracion(carpetaBD);
    if (lugar.estado != Funciones::EstadoUbicacion::Usable) {
        prompter.message(MensajeNoRestaurada(lugar.motivo), Icon::Warning);
        return Restauracion::Rechazada;
    }
    // The copy is extracted and checked beside the live database, which stays open until it is replaced: a
    // restore that fails before leaves the program as it was, and no clerk is asked to give up his data for a file
    // that is no backup.
    quitaRestos(carpetaBD);
    const QString extraido = QDir(carpetaBD).filePath(kFicheroExtraido);
    if (const Error e = Descomprime(archivo, extraido, progreso))
        return rehusa(prompter, extraido, MensajeNoRestaurada(e.description));
    QString motivo;
    QStringList dejados;
    if (!EsBaseDatosPrograma(extraido, progreso, &motivo, &dejados))
        return rehusa(prompter, extraido, motivo.isEmpty() ? kCopiaNoValida : MensajeNoRestaurada(motivo));
    // On its drive before it may take the live database's place: written there while it was checked.
    errno = 0;
    if (!Sincroniza(extraido, false))
        return rehusa(prompter, extraido, MensajeNoRestaurada(FalloAlEscribir(carpetaBD, errno).description));
    // Nor what the office's own account could not open: asked before the clerk is.
    if (const QString excluida = cuentaExcluida(extraido, vivo, permisos); !excluida.isEmpty())
        return rehusa(prompter, extraido, MensajeNoRestaurada(excluida));
    if (!dejados.isEmpty()) prompter.message(MensajeObjetosDejados(dejados), Icon::Information);
    const std::optional<QString> palabra = prompter.input(TextoConfirmacion());
    if (!palabra || *palabra != kPreguntaCorrecto ||
        (!desdeFuera && prompter.ask(kPreguntaRestaurar, Buttons::YesNo, Answer::No, Icon::Question) != Answer::Yes)) {
        QFile::remove(extraido);
        return Restauracion::NoIniciada;
    }
    // Written while the copy is still apart, in one transaction: the live database never holds the backup's own.
    if (Error e = rehaceVistas(extraido))
        return rehusa(prompter, extraido, MensajeNoRestaurada(MensajeVistasNoEscritas(e.description)));
    // What the office sent is not taken back: the numbers the live database gave stay given, whichever workstation
    // sent them and wherever their files went.
    QList<NumeracionConservada> conservadas;
    QString sinNumeracion;
    if (const std::optional<QList<int>> vivos = numeracionViva(vivo, sinNumeracion)) {
        if (Error e = conservaNumeracion(extraido, *vivos, conservadas, sinNumeracion))
            return rehusa(prompter, extraido, MensajeNoRestaurada(e.description));
    }
    if (Error e; !sinNumeracion.isEmpty() && (e = marcaNumeracionPerdida(extraido)))
        return rehusa(prompter, extraido, MensajeNoRestaurada(e.description));
    if (!desdeFuera) cierraConservandoMarca(sesion, bd);
    if (Error e = Reemplaza(extraido, vivo, permisos)) {
        QFile::remove(extraido);
        e.description = MensajeNoRestaurada(e.description);
        prompter.reportError(e.at(kVentanaCopia, QStringLiteral("cmdInicio_click")));
        return Restauracion::Fallida;
    }
    prompter.message(kRestauracionHecha, Icon::Information);
    if (!conservadas.isEmpty()) prompter.message(MensajeNumeracionConservada(conservadas), Icon::Information);
    if (!sinNumeracion.isEmpty()) prompter.message(MensajeNumeracionNoConservada(sinNumeracion), Icon::Warning);
    // However it was started, the program ends here.
    prompter.message(kEntreDeNuevo, Icon::Information);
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
