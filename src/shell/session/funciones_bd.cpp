#include "shell/session/funciones_bd.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <cstdlib>
#include <sqlite3.h>

#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_bdincidencias.h"
#include "shell/session/funciones_globales.h"
#include "shell/session/funciones_sesion.h"
#include "shell/text/interaction.h"
#include "shell/text/paths.h"
#include "shell/session/sesion.h"
#include "shell/text/settings.h"
#include "shell/text/system_errors.h"

namespace Funciones {

namespace {

const QString kModuloBd = QStringLiteral("Funciones");
const QString kNoEncontrada = QStringLiteral(
    "No se encontró la base de datos Surcano.DB3. Presione el botón Aceptar para intentar localizarla usted mismo");

QString carpetaDe(const QString& archivo) { return QFileInfo(archivo).absolutePath(); }

// Opens the file as the shared database: rollback journal, full sync, the busy wait and its retries. A file that
// cannot be read and written is a permission error, not a missing one.
Error conecta(const QString& archivo, SqliteDatabase& db)
{
    const QFileInfo info(archivo);
    if (!info.absoluteDir().exists())
        return Error::make(ErrorNumber::PathNotFound, QStringLiteral("No se encuentra la ruta '%1'.").arg(archivo));
    if (!info.exists())
        return Error::make(ErrorNumber::FileNotFound, QStringLiteral("No se encuentra el archivo '%1'.").arg(archivo));
    if (!PuedeEscribirBD(archivo)) return SystemError::make(ErrorNumber::PermissionDenied, archivo);
    if (Error e = db.open(archivo, SqliteDatabase::Mode::ExistingReadWrite)) return e;
    if (sqlite3_db_readonly(db.handle(), "main") == 1) return SystemError::make(ErrorNumber::PermissionDenied, archivo);
    // Waits on other workstations' writes; a file that is not a database fails here, at its first read.
    return db.applySharedFileSettings();
}

// What the clerk is told of a file of the office's database he may not write.
const QString kSinPermisoFichero = QStringLiteral(
    ": su usuario no puede escribir en el fichero «%1». Pida ese permiso a quien administra los equipos de la "
    "oficina, y vuelva a intentarlo.");

}  // namespace

bool PuedeEscribirBD(const QString& archivo)
{
    const QFileInfo info(archivo);
    return info.isReadable() && info.isWritable();
}

cClaseDatosADO& oDatos()
{
    static cClaseDatosADO datos;
    return datos;
}

QString DameRutaBD() { return Settings::databasePath(); }

QString MotivoSinPermiso(const QString& fichero)
{
    const QFileInfo info(fichero);
    if (!info.exists() || (info.isReadable() && info.isWritable())) return {};
    // A drive that takes no writes is no matter of permissions.
    const QStorageInfo unidad(info.absolutePath());
    if (unidad.isValid() && unidad.isReady() && unidad.isReadOnly())
        return SystemError::sentence(SystemError::Kind::ReadOnly, info.absolutePath());
    return kSinPermisosBD + kSinPermisoFichero.arg(QDir::toNativeSeparators(fichero));
}

Error AjustaBD(cClaseDatosADO& datos)
{
    SqliteDatabase& db = datos.Conexion();
    if (!db.isOpen()) return {};
    // A connection learns the file's mode only as it reads it: one that has not read since another program switched
    // it would take its own mode for the file's, and change nothing. A failure of that read comes again below.
    (void)db.execScript(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    // Under the exclusive mark no workstation of the office writes: what keeps the file busy is another program, which
    // one more wait will not move.
    return db.applySharedFileSettings(1000, 1);
}

bool ConectaBD(UiBaseDatos& ui, const QString& archivo, Error& fallo)
{
    fallo = {};
    for (;;) {
        SqliteDatabase db;
        Error e = conecta(archivo, db);
        if (!e) {
            cClaseDatosADO& datos = oDatos();
            datos.Conexion(std::move(db));
            datos.setPrompter(&ui.prompter());
            datos.directorio(carpetaDe(archivo));
            sRutaBD = archivo;
            return true;
        }
        if (!Sqlite::isBusyError(e)) {
            fallo = e;
            return false;
        }
        // Another program holds the file to itself.
        ui.pitido();
        if (ui.prompter().ask(
                QStringLiteral("No se pudo establecer conexión con la fuente de datos\rError devuelto por "
                               "el controlador: ") +
                    QString::number(e.number) + QStringLiteral("\rLa base de datos está abierta exclusivamente"),
                Buttons::RetryCancel, Answer::Retry, Icon::Critical) != Answer::Retry)
            return false;
    }
}

bool PreguntaLocalizaBD(UiBaseDatos& ui)
{
    return ui.prompter().ask(kNoEncontrada, Buttons::OkCancel, Answer::Ok, Icon::Information) == Answer::Ok &&
           LocalizaBD(ui);
}

bool CompruebaRutaBD(UiBaseDatos& ui, QString& ruta)
{
    if (!ruta.toUpper().endsWith(QLatin1String(".DB3"))) ruta = QDir(ruta).filePath(QStringLiteral("SURCANO.DB3"));
    ruta = Paths::findIgnoringCase(ruta);
    if (!QFileInfo(ruta).isFile()) {
        if (ui.prompter().ask(kNoEncontrada + QLatin1Char('.'), Buttons::OkCancel, Answer::Ok, Icon::Information) !=
            Answer::Ok)
            return false;
        if (!LocalizaBD(ui)) return false;
        ruta = sRutaBD;
        return true;
    }
    sRutaBD = ruta;
    return true;
}

bool LocalizaBD(UiBaseDatos& ui)
{
    // Where the settings say the database is, rather than the program's folder, which never holds it.
    QString carpeta = DameRutaBD();
    if (carpeta.isEmpty()) carpeta = QCoreApplication::applicationDirPath();
    for (;;) {
        sRutaBD = ui.eligeArchivo(QStringLiteral("Localizar ubicación de Base de Datos de Surcano"),
                                  QStringLiteral("SQLite3 (*.db3)|*.db3"), carpeta);
        const QString nombre = QFileInfo(sRutaBD).fileName();
        if (nombre.compare(kNombreBD, Qt::CaseInsensitive) == 0) break;
        if (ui.prompter().ask(QStringLiteral("Ha seleccionado una Base de datos con nombre incorrecto: (") + nombre +
                                  QStringLiteral(") \rDebe seleccionar la base de datos con nombre: Surcano.DB3.\r"
                                                 "Presione el botón Aceptar para intentar localizarla usted mismo."),
                              Buttons::OkCancel, Answer::Ok, Icon::Information) != Answer::Ok)
            return false;
    }
    QString ruta = sRutaBD;
    if (!CompruebaRutaBD(ui, ruta)) return false;
    Settings::setDatabasePath(QDir::toNativeSeparators(carpetaDe(sRutaBD)));
    return true;
}

void TomaIdentidadPuesto(const QString& codigo, const QString& nombre, const QString& version, const QString& ixenWeb)
{
    bEntidadColaboradora = codigo.startsWith(QLatin1Char('2'));
    sCodigoEntidad = codigo;
    sNombreEntidad = nombre;
    sVersionBD = version;
    sIxenWeb = ixenWeb;
    const QString tipoYNumero = codigo.left(1) + codigo.mid(3, 2);
    bEntidadRestringida = tipoYNumero == QLatin1String("198") || tipoYNumero == QLatin1String("199");
}

Error LeePuestoCaptura(cClaseDatosADO& datos, bool& hay)
{
    hay = false;
    Error e;
    const RowList filas = datos.LeerLista(QStringLiteral("select * from M00ENT"), e);
    if (e || filas.isEmpty()) return e;
    hay = true;
    auto valor = [&](const char* columna) {
        return filas.value(0, filas.columnIndex(QLatin1String(columna))).toString();
    };
    TomaIdentidadPuesto(valor("FENTCODIGO"), valor("FENTNOMBRE"), valor("FENTVERSION"), valor("FENTIXENWEB"));
    return {};
}

bool HayCodigoEntidad(cClaseDatosADO& datos, Prompter& prompter, bool* ok)
{
    bool hay = false;
    Error e = LeePuestoCaptura(datos, hay);
    if (ok) *ok = !e;
    if (e) prompter.reportError(e.at(kModuloBd, QStringLiteral("HayCodigoEntidad")));
    return hay;
}

bool ImportacionConfigurada(cClaseDatosADO& datos, Prompter& prompter)
{
    Error e;
    const RowList tablas = datos.LeerLista(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND substr(name, 1, 1) = 'D' "
                       "AND substr(name, 4) NOT IN (SELECT FIMPTABLA FROM M00IMP WHERE FIMPTABLA IS NOT NULL) "
                       "ORDER BY name"),
        e);
    if (e) {
        prompter.reportError(e.at(kModuloBd, QStringLiteral("ImportacionConfigurada")));
        return false;
    }
    return tablas.isEmpty();
}

void CierraBD()
{
    FinProcesoExclusivo(Sesion);
    cClaseDatosADO& datos = oDatos();
    if (Sesion.iFicheroRed.isHeld()) {
        // Deleted while still held, so that nobody takes it in between.
        QFile::remove(Sesion.iFicheroRed.path());
        endSession(datos, Sesion);
    }
    datos.Conexion(SqliteDatabase());
    datos.Usuario(QString());
    datos.directorio(QString());
}

void SalirAplicacion()
{
    CierraBD();
    CierraBDIncidencias();
    std::exit(0);
}

}  // namespace Funciones
