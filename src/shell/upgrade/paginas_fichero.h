#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>
#include <functional>

#include "shell/text/error.h"

class SqliteDatabase;

// A database file's pages read as SQLite lays them out, without SQLite: what an archive's file holds is counted before
// SQLite reads any of it, and judged as SQLite would judge each page it reads.
namespace Funciones {

// What the pages of the file's list of objects (the table whose root is its first page) tell of it.
struct ListaDePaginas {
    enum Estado {
        Contada,     // objetos holds its rows, every page read as SQLite reads it
        Demasiados,  // more rows than the bound given, the count stopped there
        Danada,      // a page is not as SQLite writes one: SQLite would find the file damaged
        SinLeer,     // no header of SQLite's: SQLite tells at once what the file is
    } estado = SinLeer;
    qint64 objetos = 0;
};
// The rows of the file's list of objects, counted from its pages as SQLite reads them, each page judged as it is
// read: each child within the file and named once, none deeper than SQLite goes, a short last page read as SQLite
// reads it (the bytes it lacks as zeros), and no further once there are more rows than maximo. What is held meanwhile
// is the path from the root and a bit for each page of the file, whatever the pages name; each page is read once.
ListaDePaginas ObjetosDelFichero(const QString& fichero, qint64 maximo);

// How the pages of a database file are owned, counted from the file's pages as SQLite lays them out: by the trees of
// the tables and indexes of its list of objects (each from the root page its row names, with the overflow pages its
// rows run on to; the list's own from the first page), by its free list, and by SQLite itself (the page of its lock
// byte, the pointer maps of a file that vacuums itself). The pages past a count its header keeps are nobody's.
struct PaginasFichero {
    qint64 total = 0;
    qint64 objetos = 0;
    qint64 libres = 0;
    qint64 sqlite = 0;
    QHash<qint64, qint64> porRaiz;  // the pages of each tree, by its root page
    // Whether the header says what was counted: the pages on the free list (bytes 36-39), the file's pages (bytes
    // 28-31, where valid) and, in a file that vacuums itself, its largest root (bytes 52-55).
    bool cabeceraCabal = true;
    // The pages none of them owns: the rows of an object whose row in the list was taken out, or of nothing.
    qint64 deNadie() const { return total - objetos - libres - sqlite; }
    // Every page owned, and the header as counted: the file may be used as it stands.
    bool cabal() const { return cabeceraCabal && deNadie() == 0; }
};
// The count of the file the connection reads; a page owned twice, named out of the file or not as SQLite writes one,
// or a header that counts more pages than the file holds, is damage (an error of SQLite's, SQLITE_CORRUPT). A header
// that counts otherwise than the pages (cabeceraCabal) is not: a file whose trees are whole is written again right.
// Each page is read at most once; the last page may be short, as SQLite reads it (the bytes it lacks as zeros).
// cancelada, asked now and then, stops it (the error is then Sqlite::isInterrupted).
PaginasFichero CuentaPaginas(SqliteDatabase& db, Error* error = nullptr, const std::function<bool()>& cancelada = {});

}  // namespace Funciones
