#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

class SqliteDatabase;

// A copy of an office's database changed as an archive built to make its check hold memory or work without end
// would be: what the restore and the import of a backup must refuse within the memory of an ordinary one.
namespace CopiasHostiles {

// Tables of no name of the program's, each defined by a text that carries a comment of that many characters.
void tablasAjenasConComentario(SqliteDatabase& db, int tablas, int caracteres);
// The program's index D00NOT_CifNif made partial, its condition of many short pieces that many characters long.
void indiceConCondicionLarga(SqliteDatabase& db, int caracteres);
// The office's version, a text of that many characters.
void versionLarga(SqliteDatabase& db, int caracteres);
// Tables of no name of the program's, each within the length of a definition of the program's, whose defaults
// SQLite keeps, expression by expression, in far more memory than their text takes: together, more than the check
// may hold.
void tablasQueLlenanMemoria(SqliteDatabase& db);
// The first page of the table's rows made no page SQLite knows: the file still opens, and only what reads the table
// (the integrity check, an import) finds it damaged.
void danaTabla(const QString& ruta, const QString& tabla);

// Views of no name of the program's, each "SELECT 1", written straight into the schema.
void vistasAjenas(SqliteDatabase& db, int vistas);
// Tables of no name of the program's, each with a row and an index.
void tablasAjenas(SqliteDatabase& db, int tablas);

// A table of no name of the program's, of that many rows of that many bytes each (a mark that the file holds them),
// under the name's bytes as they stand: SQLite makes it under them, as another program would whose names are no
// UTF-8; a name with a NUL in it is written straight into the schema, over the table SQLite made under what comes
// before the NUL.
void tablaAjenaConNombre(SqliteDatabase& db, const QByteArray& nombre, int filas, int bytes, bool unica = false);
// Names of such tables that may read otherwise than the program reads them, or than SQLite does, and how the clerk
// is told each table left out; unica: its rows with a unique key, whose index SQLite makes.
struct TablaDeNombre {
    const char* caso;
    QByteArray nombre;
    int filas, bytes;
    bool unica;
    QString dicha;
};
QList<TablaDeNombre> tablasDeNombresLeidosAparte();
// What each row of tablaAjenaConNombre holds over and over: found in a file, the file holds such a row.
QByteArray marcaDeFila();
// The table's rows left in the file's pages, its row in the list of objects taken out (as a release that dropped it by
// a name that named nothing left it): the file closed.
void tablaHuerfana(const QString& ruta, const QString& tabla);

// The pages of the file that neither an object of its list (SQLite's own count of their pages, dbstat) nor its free
// list owns: its page count less both, and less the page of the lock byte when the file reaches it.
qint64 paginasDeNadie(const QString& ruta);

// The file's list of objects (the table whose root is its first page, which must hold more than one page) changed in
// its pages as no SQLite writes it, the file closed:
// - the first so many children of the root after its first (-1: all of them) name the first one again;
void hijosRepetidos(const QString& ruta, int hijos);
// - its last leaf says it still holds the last so many rows it held, which were deleted (SQLite would read what is
//   left of them where they were);
void hojaConFilasDeMas(const QString& ruta, int filas);
// - its last page, the file's last, one byte short, as a copy cut at its end leaves it (SQLite reads the byte as 0).
void ultimaPaginaCorta(const QString& ruta);
// - the row whose cell ends its last page, the file's last, deleted leaving zeros where it was (secure_delete), and the
//   file cut where those zeros begin: SQLite reads the bytes a file lacks as zeros, and the file reads as before the
//   cut. Gives how many bytes were cut.
qint64 ultimaPaginaCortaEnSusCeros(const QString& ruta);
// A file of pages of 64 KiB whose list of objects is a chain of that many inner pages, every cell of each naming the
// next page, down to an empty leaf: its pages name some 9,000 times as many pages as the file holds, and the chain
// runs deeper than SQLite reads a table.
void paginasEncadenadas(const QString& ruta, int paginas);

// How an office's file vacuums itself (PRAGMA auto_vacuum).
enum class Vaciado { Ninguno, Completo, Incremental };
// An office's database for a damage below to change, made once in the process and kept: the office's row at this
// release; rows of declarations, then applicants after them (the file's last page is theirs), and half the
// declarations deleted, their pages on the free list (none is left in a file that vacuums itself whole). A large one
// holds some 70 MB of applicants' rows: SQLite's integrity check of it runs on several connections, as on an office
// of that size (Funciones::kBytesPorConexion); a small one is an ordinary office's. The test copies the file before it
// damages the copy.
QString oficinaParaDanar(bool grande, Vaciado vaciado);
// The largest table of such a file, as the integrity check weighs it (its pages and its indexes'), and its index
// whose leaf a damage puts out of order: of another table.
inline const QString kMayorTabla = QStringLiteral("D00SOL");
inline const QString kIndiceDanado = QStringLiteral("IndiceDE2");

// A damage of such a file, the file closed, and how the restore and the import of a backup take it.
struct CopiaDanada {
    const char* caso;
    Vaciado vaciado;
    std::function<void(const QString&)> dana;
    enum Juicio {
        Entera,     // whole, used as it stands
        Reescrita,  // its header counts otherwise than its pages, its trees whole: written again whole, and used
        Rechazada,  // a tree damaged: refused as damaged
    } juicio;
};
// The header's counts, each one off (the free pages, a free-list trunk's leaves, the file's pages, the largest root of
// a file that vacuums itself), rows out of their order in the largest table, in an index and in the list of objects,
// an empty leaf in the largest table (which SQLite's check stops at, an error rather than a finding), and a file whose
// last page is free and short, as a copy cut in its zeros leaves it.
QList<CopiaDanada> copiasDanadas();

// SQLite's own integrity check of a copy of the file with its views taken out, whose first place in the schema makes
// SQLite 3.40's check of the whole file skip its free list: "ok", what it found, or why it could not check.
QString integridadSinVistas(const QString& ruta);

}  // namespace CopiasHostiles
