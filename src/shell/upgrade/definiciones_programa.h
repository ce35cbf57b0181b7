#pragma once

#include <QHash>
#include <QList>
#include <QString>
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
// give or lacks. Each user's parameter table is compared with the built-in administrator's; other tables are not
// looked at. Blanks, comments, quotes and the letter case of names and keywords are no difference. A table whose text
// holds a CHECK, a generated column or a DEFAULT other than a plain value, or is far longer than any of the
// program's, is refused from its text first, before any row is read or the copy made: no expression of the file's
// is ever worked out. Empty when there is none (and on an error).
QString DiferenciaTablas(SqliteDatabase& db, Error* error = nullptr);

// The first object of the database that the program does not make, read from the objects' list once every one of
// them has passed the file's listing (JuzgaCopia): an index of a name the template does not give one, or defined
// otherwise (table, key columns with their order and collation, uniqueness, condition); a view of a name the program
// gives none (its text is never read: the views are written again); one of the template's tables held as something
// else; a virtual table. Empty when there is none (and on an error).
QString DiferenciaObjetos(SqliteDatabase& db, Error* error = nullptr);

// What the file of a backup may hold, all of it far beyond what the program ever writes: objects, the length of any
// one object's definition, and of all of them together.
inline constexpr int kObjetosMaximos = 10000;
inline constexpr int kTextoMaximoObjeto = 64 * 1024;
inline constexpr qint64 kTextoMaximoTotal = 4 * 1024 * 1024;

// The first object of the file that the program does not make, told from the list of its objects before any
// definition is read: more objects, or longer definitions, than the bounds above; a trigger; a table that is neither
// the template's, nor a user's parameters, nor one of SQLite's own as SQLite makes it; any other object of SQLite's
// names but the indexes it makes for a table's keys. Each definition's length is asked of SQLite, and only then is
// a definition read. Empty when there is none (and on an error).
QString DiferenciaListaObjetos(const QString& fichero, Error* error = nullptr);

// How a backup's database came out of the check that both the restore and the import run on it before anything
// else reads it.
struct JuicioCopia {
    enum Clase {
        Aceptada,
        Objeto,     // holds an object the program does not make (diferencia names it)
        Tabla,      // a table is not as the program makes it at the backup's level (diferencia names it)
        Danada,     // not a database, or one that fails the integrity check
        Memoria,    // judging it needs more memory than any of the program's (MemoriaAcotada)
        Longitud,   // it holds a value or text longer than any the program writes (kLongitudAcotada)
        Posterior,  // made by a later release of the program, or at a later level of its own
        Fallo,      // the file could not be read (error says why)
    };
    Clase clase = Aceptada;
    QString diferencia;  // what its refusals name: the object or table, or the bound reached, or the damage
    Error error;
};
// The whole check, from the text to the rows, within bounds (MemoriaAcotada, AcotaConexion): the file's objects
// (DiferenciaListaObjetos, DiferenciaObjetos), the program's key tables, its tables (DiferenciaTablas), SQLite's
// integrity check, and last the version and level that made it.
JuicioCopia JuzgaCopia(const QString& fichero);

// Why a backup is refused when judging it reached a bound, or found it damaged, as its refusals name it.
inline const QString kCopiaPideMemoria =
    QStringLiteral("necesita para comprobarse más memoria que cualquier base de datos del programa");
inline const QString kCopiaValorLargo =
    QStringLiteral("guarda un texto o un valor más largo que cualquiera de los que escribe el programa");
inline const QString kCopiaDanada = QStringLiteral("su contenido está dañado");

// A connection that reads an archive's file or runs anything of its text: no value, row or statement longer than
// kLongitudAcotada, so that a file built to make SQLite work without end fails at the first such value.
inline constexpr int kLongitudAcotada = 4 * 1024 * 1024;
void AcotaConexion(SqliteDatabase& db);
// The database in memory where the steps of an older backup's level run on a copy of its tables, bounded so.
Error AbreCopiaEnMemoria(SqliteDatabase& db);

// While it lives, SQLite's memory in the whole process stays within what it used and kMemoriaAcotada more: an archive
// is judged within the memory of an ordinary one. The process's one thread does nothing else meanwhile.
inline constexpr qint64 kMemoriaAcotada = 256LL * 1024 * 1024;
// Of which the page caches hold at most about this much.
inline constexpr qint64 kMemoriaCache = 32LL * 1024 * 1024;
class MemoriaAcotada {
public:
    MemoriaAcotada();
    ~MemoriaAcotada();
    MemoriaAcotada(const MemoriaAcotada&) = delete;
    MemoriaAcotada& operator=(const MemoriaAcotada&) = delete;

private:
    qint64 anterior_, anteriorBlando_;
};

// How a missing table or column is named: "falta la tabla D00PAG", "falta el campo FDE2DC de D00DE2".
QString FaltaTabla(const QString& tabla);
QString FaltaCampo(const QString& tabla, const QString& campo);

}  // namespace Funciones
