#pragma once

#include <QString>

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

}  // namespace CopiasHostiles
