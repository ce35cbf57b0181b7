/*
 * Two ways of copying the application database. The exit copy goes through SQLite's online backup
 * into a temporary file beside the target and takes the target's name by a rename, so a failure
 * leaves the previous copy standing. The open copy rebuilds the tables that have rows, one by one,
 * inside a single transaction on a new file, and deletes that file if it fails or is cancelled.
 * Its column types pass through three mappings in a row: declared type to ADO code, ADO code to
 * Jet code, Jet code to the name declared in the copy.
 */
#include "shell/upgrade/copia_bd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <cerrno>
#include <filesystem>
#include <sqlite3.h>

#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/text/funciones_sql.h"
#include "shell/text/interaction.h"
#include "shell/text/paths.h"
#include "shell/text/system_errors.h"

namespace Funciones {

namespace {

QString nativo(const QString& ruta) { return QDir::toNativeSeparators(ruta); }

// With a connection, its extended code and message take precedence over rc. Without one, only
// SQLite's generic text for rc is available.
Error errorDe(sqlite3* db, int rc)
{
    return Sqlite::toError(db ? sqlite3_extended_errcode(db) : rc,
                           db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc)));
}

// A failure of the copy's own file (its drive full, read-only or gone) is told as the failure of that folder, not
// of "the database": SQLite's number and words are kept. Any other is SQLite's own.
Error errorCopia(sqlite3* destino, int rc, const QString& ruta)
{
    // Extended result codes keep the primary code in the low byte: 778 (a write I/O error) & 0xff
    // gives 10, SQLITE_IOERR.
    const int primario = rc & 0xff;
    const int sistema = destino ? sqlite3_system_errno(destino) : 0;
    // A full disk or a file that cannot be opened is put down to the copy without further proof.
    // The other three codes could also come from reading the source, so they count as the copy's
    // only when the destination connection holds a system error number.
    const bool suyo =
        primario == SQLITE_FULL || primario == SQLITE_CANTOPEN ||
        ((primario == SQLITE_IOERR || primario == SQLITE_READONLY || primario == SQLITE_PERM) && sistema != 0);
    if (!suyo) return errorDe(nullptr, rc);
    // A full disk without a system number is given ENOSPC, so that the message still has a system
    // reason to show.
    Error e = SystemError::ofFile(ErrorNumber::DeviceIo, QFileInfo(ruta).absolutePath(),
                                  sistema != 0 ? sistema : (primario == SQLITE_FULL ? ENOSPC : 0),
                                  QString::fromUtf8(sqlite3_errstr(rc)));
    // Puts SQLite's full code, extended bits included, in place of the number passed to ofFile,
    // while the text about the folder stays.
    e.number = rc;
    return e;
}

// Table names come from the database's own catalogue; only plain names are spliced into statements.
bool nombreSeguro(const QString& nombre)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_]{1,128}$"));
    return re.match(nombre).hasMatch();
}

struct Columna {
    QString nombre;
    QString tipo;
};

Error columnas(SqliteDatabase& db, const QString& tabla, QList<Columna>& out)
{
    out.clear();
    Error e;
    SqliteStatement st = db.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), &e);
    if (e) return e;
    if ((e = st.bindAll({tabla}))) return e;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) out.append({st.column(0).toString(), st.column(1).toString()});
    // An end other than SQLITE_DONE is an error, so a list cut short is not taken for the whole
    // table.
    if (rc != SQLITE_DONE) return db.errorFor(rc);
    return {};
}

}  // namespace

// ---- copy on exit

Error CopiaConsistente(const QString& origen, const QString& destino)
{
    // Being in the same folder as the target keeps the final rename within one file system.
    const QString temporal = destino + QStringLiteral(".nueva");
    // A temporary left by an interrupted run must go first, or the copy would start on an old
    // file.
    QFile::remove(temporal);

    SqliteDatabase src;
    if (Error e = src.open(origen, SqliteDatabase::Mode::ExistingReadOnly)) return e;
    Error e;
    {
        // This scope ends the destination connection before the rename or removal below; Windows
        // refuses both on a file that is still open.
        SqliteDatabase dst;
        if ((e = dst.open(temporal, SqliteDatabase::Mode::Create))) {
            // Not found, for a file about to be created, means its folder cannot be reached.
            // SQLITE_CANTOPEN makes errorCopia blame the folder even with no connection to ask for
            // a system number.
            const int rc = e.number == ErrorNumber::FileNotFound ? SQLITE_CANTOPEN : e.number;
            return errorCopia(nullptr, rc, temporal);
        }
        sqlite3_backup* backup = sqlite3_backup_init(dst.handle(), "main", src.handle(), "main");
        if (!backup) {
            e = errorDe(dst.handle(), SQLITE_ERROR);
        } else {
            // Another workstation writing holds the file for a moment; the backup waits for it and starts again
            // by itself when the source changes under it.
            int rc;
            // The count is not reset between waits: 300 pauses of 100 ms allow about 30 seconds
            // for the whole copy, after which the busy error stands.
            int esperas = 0;
            // A step of -1 asks for all the remaining pages at once, so the loop repeats only
            // after a busy result.
            while ((rc = sqlite3_backup_step(backup, -1)) != SQLITE_DONE) {
                if (Sqlite::isBusy(rc) && esperas < 300) {
                    ++esperas;
                    QThread::msleep(100);
                    continue;
                }
                break;
            }
            // Called whatever the outcome, since it releases the backup. Its own result counts
            // only when the steps reached SQLITE_DONE; otherwise the step's error is the one told.
            const int fin = sqlite3_backup_finish(backup);
            if (rc != SQLITE_DONE)
                e = errorCopia(dst.handle(), rc, temporal);
            else if (fin != SQLITE_OK)
                e = errorCopia(dst.handle(), sqlite3_extended_errcode(dst.handle()), temporal);
        }
    }
    if (!e) {
        std::error_code ec;
        // Going through UTF-16 keeps accented letters in the path whatever the system's narrow
        // encoding. The rename replaces an existing target.
        std::filesystem::rename(std::filesystem::path(temporal.toStdU16String()),
                                std::filesystem::path(destino.toStdU16String()), ec);
        if (ec) e = SystemError::ofFile(ErrorNumber::DeviceIo, destino, ec.value());
    }
    if (e) QFile::remove(temporal);
    return e;
}

Error CopiaSeguridadSalida(const QString& carpetaBD)
{
    const QString origen = Paths::findIgnoringCase(QDir(carpetaBD).filePath(kFicheroBD));
    if (!QFileInfo::exists(origen)) return SystemError::ofFile(ErrorNumber::FileNotFoundText, origen, ENOENT);
    const QString carpeta = QDir(carpetaBD).filePath(kCarpetaCopia);
    // Cleared so that a failed mkpath does not report a number left by some earlier call.
    errno = 0;
    if (!QDir().mkpath(carpeta)) return SystemError::ofFile(ErrorNumber::PathNotFoundText, carpeta, errno);
    return CopiaConsistente(origen, QDir(carpeta).filePath(kFicheroCopia));
}

// ---- open copy

int TipoAdo(const QString& tipoDeclarado)
{
    // The tests look for fragments, so their order decides: DATETIME contains both DATE and TIME,
    // and VARCHAR contains CHAR, so the longer names come first. "VARCHAR(40)" gives 202,
    // "CHAR(9)" gives 130.
    const QString t = tipoDeclarado.trimmed().toUpper();
    if (t.contains(QLatin1String("BOOL")) || t == QLatin1String("BIT") || t.contains(QLatin1String("YESNO")))
        return 11;  // adBoolean
    if (t.contains(QLatin1String("DATETIME")) || t.contains(QLatin1String("TIMESTAMP"))) return 135;
    if (t.contains(QLatin1String("DATE"))) return 133;
    if (t.contains(QLatin1String("TIME"))) return 134;
    if (t.contains(QLatin1String("INT"))) return 20;  // adBigInt: SQLite integers are 64 bits
    if (t.contains(QLatin1String("VARCHAR"))) return 202;
    if (t.contains(QLatin1String("CHAR"))) return 130;
    if (t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("MEMO")))
        return 203;  // adLongVarWChar
    if (t.isEmpty() || t.contains(QLatin1String("BLOB"))) return 205;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return 5;  // adDouble
    if (t.contains(QLatin1String("CURRENCY")) || t.contains(QLatin1String("MONEY"))) return 6;
    return 131;  // adNumeric
}

// Every code that TipoAdo returns has a case here, and each result has a name in TipoDeclaradoJet.
// "INTEGER" goes 20, 16, BIGINT; "DATE" goes 133, 8, DATETIME; "DATETIME" goes 135, 22, TIME.
int TipoCampoJet(int tipoAdo)
{
    switch (tipoAdo) {
    case 0:
    case 17:
    case 200:
    case 201:
    case 202:
    case 203: return 10;
    case 2:
    case 18:
    case 19:
    case 20:
    case 21: return 16;
    case 3:
    case 5: return 7;
    case 4: return 21;
    case 6: return 5;
    case 7:
    case 133: return 8;
    case 11: return 1;
    case 12:
    case 16:
    case 72: return 12;
    case 13: return 4;
    case 14: return 11;
    case 128: return 9;
    case 129:
    case 130: return 18;
    case 131:
    case 132: return 19;
    case 134:
    case 135: return 22;
    case 204:
    case 205: return 17;
    default: return tipoAdo;
    }
}

QString TipoDeclaradoJet(int tipoJet)
{
    // Jet's own names; each keeps the values it receives as they are (texts stay texts).
    switch (tipoJet) {
    case 1: return QStringLiteral("BIT");
    case 4: return QStringLiteral("LONG");
    case 5: return QStringLiteral("CURRENCY");
    case 7: return QStringLiteral("DOUBLE");
    case 8: return QStringLiteral("DATETIME");
    case 9: return QStringLiteral("BINARY");
    case 10: return QStringLiteral("TEXT(255)");
    case 11: return QStringLiteral("LONGBINARY");
    case 12: return QStringLiteral("LONGTEXT");
    case 16: return QStringLiteral("BIGINT");
    case 17: return QStringLiteral("VARBINARY");
    case 18: return QStringLiteral("CHAR");
    case 19: return QStringLiteral("NUMERIC");
    case 21: return QStringLiteral("FLOAT");
    case 22: return QStringLiteral("TIME");
    // An empty name makes CopiaBD declare the column without a type, which SQLite accepts.
    default: return QString();
    }
}

// False covers a refusal, a cancellation and a failure alike; only failures are reported to the
// user.
bool CopiaBD(cClaseDatosADO& datos, const QString& ruta, Prompter& prompter, ProgressSink& progreso)
{
    const QString nat = nativo(ruta);
    auto informa = [&](Error e) {
        e.module = QStringLiteral("Funciones");
        e.procedure = QStringLiteral("CopiaBD");
        prompter.reportError(e);
    };

    if (QFileInfo::exists(ruta)) {
        if (prompter.ask(QStringLiteral("El archivo ") + nat +
                             QStringLiteral(" ya existe  ¿ está seguro de querer remplazarlo ?"),
                         Buttons::YesNo, Answer::Yes, Icon::Warning) != Answer::Yes)
            return false;
        if (!QFile::remove(ruta)) {
            prompter.message(QStringLiteral("No se puede sustituir el archivo ") + nat +
                                 QStringLiteral(" asegurese de que no esta en uso actualmente"),
                             Icon::Critical);
            informa(SystemError::make(ErrorNumber::FileNotFoundText, nat));
            return false;
        }
    }
    progreso.setText(QStringLiteral("Crando Copia de Base de Datos: ") + nat);

    SqliteDatabase nueva;
    if (Error e = nueva.open(ruta, SqliteDatabase::Mode::Create)) {
        informa(e);
        return false;
    }
    cClaseDatosDAO copia;
    copia.Conexion(std::move(nueva));
    copia.directorio(ruta);
    copia.Usuario(datos.Usuario());
    copia.setPrompter(&prompter);

    // Nothing half-made is left behind: a copy that fails is removed.
    auto abandona = [&](const Error& e) {
        (void)copia.Conexion().exec(QStringLiteral("ROLLBACK"));
        // Closed before the file is removed. The result of the ROLLBACK above is ignored because
        // this also runs before BEGIN, when there is no transaction to undo.
        copia.Conexion().close();
        QFile::remove(ruta);
        // Cancelling passes an empty error, so the file goes without a message.
        if (e) informa(e);
        return false;
    };

    Error e;
    // An underscore in LIKE matches any character, so it is escaped with '!' to leave out only
    // names that really start with "sqlite_".
    const RowList tablas = datos.LeerLista(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite!_%' ESCAPE '!' "
                       "ORDER BY name"),
        e);
    if (e) return abandona(e);
    const int total = tablas.rowCount();
    progreso.setRange(0, total);
    progreso.setText(QStringLiteral("Crando estructura de Base de Datos: ") + QString::number(total) +
                     QStringLiteral(" Tablas."));
    // One transaction holds all the tables and rows, which spares a disk sync for each insert.
    if ((e = copia.Conexion().exec(QStringLiteral("BEGIN")))) return abandona(e);

    for (int i = 0; i < total; ++i) {
        // Looked at between tables only, so a table already begun is finished before the
        // cancellation takes effect.
        if (progreso.cancelled()) return abandona({});
        const QString tabla = tablas.value(i, 0).toString();
        // The count leaves out the current table: with 12 tables, the first shows 11 remaining.
        progreso.setText(QStringLiteral("Copiando Tabla: ") + tabla + QStringLiteral(". Tablas restantes [") +
                         QString::number(total - i - 1) + QStringLiteral("]."));
        progreso.setValue(i);
        if (!nombreSeguro(tabla)) continue;

        const RowList filas = datos.LeerLista(QStringLiteral("SELECT * FROM  ") + NombreSQL(tabla), e);
        if (e) return abandona(e);
        if (filas.isEmpty()) continue;
        QList<Columna> cols;
        if ((e = columnas(datos.Conexion(), tabla, cols))) return abandona(e);

        QStringList definicion;
        for (int c = 0; c < cols.size(); ++c) {
            const int ado = TipoAdo(cols[c].tipo);
            // For code 203 the text in the first row decides: up to 254 characters keeps
            // TEXT(255), 255 or more becomes LONGTEXT. FNOTNOTA becomes LONGTEXT whatever its type
            // or contents. SQLite does not enforce the declared length, so longer texts in later
            // rows are not cut.
            int jet = TipoCampoJet(ado);
            if ((ado == 203 && filas.value(0, c).toString().size() > 254) ||
                cols[c].nombre.compare(QLatin1String("FNOTNOTA"), Qt::CaseInsensitive) == 0)
                jet = kJetMemo;
            const QString tipo = TipoDeclaradoJet(jet);
            definicion << (tipo.isEmpty() ? NombreSQL(cols[c].nombre)
                                          : NombreSQL(cols[c].nombre) + QLatin1Char(' ') + tipo);
        }
        if ((e = copia.Conexion().exec(QStringLiteral("CREATE TABLE ") + NombreSQL(tabla) + QStringLiteral(" (") +
                                       definicion.join(QStringLiteral(", ")) + QLatin1Char(')'))))
            return abandona(e);

        for (int r = 0; r < filas.rowCount(); ++r) {
            // Column names and values come from two separate queries, so the shorter of the two
            // counts bounds the loop. All the fields of a row must be set before Nuevo inserts it.
            for (int c = 0; c < cols.size() && c < filas.columnCount(); ++c)
                copia.Campo(tabla, cols[c].nombre, filas.value(r, c));
            if ((e = copia.Nuevo(tabla, false))) return abandona(e);
        }
    }
    progreso.setValue(total);
    // A failed COMMIT also goes through abandona, so true is returned only once the data is
    // committed.
    if ((e = copia.Conexion().exec(QStringLiteral("COMMIT")))) return abandona(e);
    copia.Conexion().close();
    return true;
}

QString TextoCopiaAbierta(const QString& ruta)
{
    return QStringLiteral("La copia abierta de la base de datos se encuentra en ") + nativo(ruta);
}

}  // namespace Funciones
