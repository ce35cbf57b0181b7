#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "shell/text/error.h"

class SqliteDatabase;

// The tables and indexes the program makes, compared with a database's by what they define, not by how their text is
// written: a backup holds only what the program, or the upgrade of the backup's level, makes.
namespace Funciones {

// What decides the rows an index holds, which of them it lets be equal and in what order it keeps them. Names in
// lower case, as SQLite compares them.
struct DefinicionIndice {
    struct Clave {
        QString columna;  // empty for an expression, which the program never indexes
        bool descendente = false;
        QString coleccion;
        bool operator==(const Clave&) const = default;
    };
    QString tabla;
    bool unico = false, parcial = false;
    QString condicion;  // what follows the key list (a partial index's WHERE), blanks, quotes and letter case aside
    QList<Clave> claves;
    bool operator==(const DefinicionIndice&) const = default;
};

// The index of the table as the database defines it, its creating statement giving the condition; nothing when it
// cannot be read.
std::optional<DefinicionIndice> LeeIndice(SqliteDatabase& db, const QString& indice, const QString& tabla,
                                          const QString& sql, Error* error = nullptr);

// The template's indexes by their names in lower case; empty when the template cannot be made. The older levels'
// are among them as they are: the upgrade keeps an index it finds by name, and rebuilds none.
const QHash<QString, DefinicionIndice>& IndicesPrograma();

// The first way in which the database's tables differ from those the program makes at the database's level: the
// template's, once the steps the next start would run (every version step from the office's version, then every
// level step) have run on a copy of the tables (their definitions, no rows but the office's version and level). A
// table of the template missing; a column missing, added, out of its place, or declared otherwise (type, NOT NULL,
// DEFAULT, key, COLLATE, CHECK or any other constraint); a table constraint or option that the template does not
// give or lacks. Each user's parameter table is compared with the built-in administrator's, and the tables the
// steps leave (TablasDePasos) with what their steps make; other tables are not looked at. Blanks, comments, quotes
// and the letter case of names and keywords are no difference. A table whose text holds a CHECK, a generated column
// or a DEFAULT other than a plain value, or is far longer than any of the program's, is refused from its text first,
// before any row is read or the copy made: no expression of the file's is ever worked out. Empty when there is none
// (and on an error).
QString DiferenciaTablas(SqliteDatabase& db, Error* error = nullptr);

// The first object of the database under a name the program gives that is not as the program makes it, read from
// the objects' list once every one of them has passed the file's listing (DiferenciaListaObjetos): an index defined
// otherwise than the template's of its name (table, key columns with their order and collation, uniqueness,
// condition); one of the template's tables made virtual. The views' text is never read (they are written again), and
// what the check leaves out is not looked at. Empty when there is none (and on an error).
QString DiferenciaObjetos(SqliteDatabase& db, Error* error = nullptr);

// What the file of a backup may hold, all of it far beyond what the program ever writes: objects, the length of any
// one object's definition, and of all of them together. Each user adds a parameter table and its views, ten objects
// and some 9,100 characters: the bounds admit an office of some 1,350 users, a third more than the largest one the
// program serves (a thousand), which the check judges holding some 80 MB of SQLite's memory, well within
// kMemoriaAcotada.
inline constexpr int kObjetosMaximos = 15000;
inline constexpr int kTextoMaximoObjeto = 64 * 1024;
inline constexpr qint64 kTextoMaximoTotal = 12 * 1024 * 1024;

// An object of a backup under a name the program never gives one (a table, view, index or trigger, whatever its
// name: the program makes no trigger), or under a name that SQLite and the program would read apart (bytes that are
// no UTF-8, or a NUL in it): the check leaves it out of the database rather than refuse it. It is found by its row,
// never by its name.
struct ObjetoAjeno {
    QString tipo;       // as SQLite names its kind: "table", "view", "index", "trigger"
    QString nombre;     // whole, as the clerk is shown it: what is no UTF-8, and any control character, as "\uFFFD"
    qint64 fila = 0;    // its row in the file's list of objects
    bool dicho = true;  // false for the index SQLite made for a key of a table left out, which goes with it untold
};
// How the clerk is told of it, its name quoted: "la tabla «X»", "la vista «X»", "el índice «X»", "el disparador
// «X»", a long name cut.
QString ObjetoDicho(const ObjetoAjeno& objeto);

// The first object of the file that stops the check, told from the list of its objects before any definition is
// read: more objects, or longer definitions, than the bounds above; an object of a kind SQLite does not make; one of
// SQLite's names not as SQLite makes it; one under a name the program gives an object of another kind. The objects
// are counted from the file's pages before SQLite reads any, in the memory of an ordinary file whatever the pages
// say; pages that SQLite would find damaged are an error of SQLite's (SQLITE_CORRUPT), before SQLite reads them. Each
// definition's length is asked of SQLite, and only then is a definition read. The objects under names the program
// never uses go to ajenos. Empty when there is none (and on an error). The connection reads the file with its schema
// writable (PRAGMA writable_schema), so that a definition SQLite cannot make out does not keep the list from being
// read.
QString DiferenciaListaObjetos(SqliteDatabase& db, QList<ObjetoAjeno>& ajenos, Error* error = nullptr);

// Why a backup is refused when judging it reached a bound of the text of its objects, as its refusals name it.
QString CopiaConDemasiadosObjetos();
QString CopiaConDefinicionesLargas();

// A connection that reads an archive's file or runs anything of its text: no value, row or statement longer than
// kLongitudAcotada, so that a file built to make SQLite work without end fails at the first such value.
inline constexpr int kLongitudAcotada = 4 * 1024 * 1024;
void AcotaConexion(SqliteDatabase& db);
// The database in memory where the steps of an older backup's level run on a copy of its tables, bounded so.
Error AbreCopiaEnMemoria(SqliteDatabase& db);

// How a missing table or column is named: "falta la tabla D00PAG", "falta el campo FDE2DC de D00DE2".
QString FaltaTabla(const QString& tabla);
QString FaltaCampo(const QString& tabla, const QString& campo);

}  // namespace Funciones
