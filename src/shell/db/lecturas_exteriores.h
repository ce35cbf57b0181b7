#pragma once

class ProgressWindow;
class SqliteDatabase;

// Reads of files from outside (import sources, backups, the agency's campaign files, SIGPAC and the other auxiliary
// files) can be stopped by the user: such a file may hold, where a table should be, a view that never ends.
namespace Funciones {

// The progress window those reads show; the program's windows set it once (nullptr: the reads cannot be stopped).
void EstableceVentanaLecturas(ProgressWindow* ventana);
// That window (nullptr when none is set): a long read of another kind (a backup unpacked) shows it too.
ProgressWindow* VentanaLecturas();

// A statement of the connection that keeps working for more than a moment shows the progress window with
// "Leyendo " and the file's name; its Cancel stops the statement (whose error is then Sqlite::isInterrupted). The
// window goes when the statement ends.
void VigilaLecturas(SqliteDatabase& db);

}  // namespace Funciones
