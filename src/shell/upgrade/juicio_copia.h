#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "shell/text/error.h"

class ProgressSink;

// The judgement of a backup's database, which both the restore and the import of a backup run on the file before
// anything else reads it.
namespace Funciones {

// How a backup's database came out of the check that both the restore and the import run on it before anything
// else reads it.
struct JuicioCopia {
    enum Clase {
        Aceptada,
        Objeto,     // holds an object the program would make otherwise, or one it cannot leave out (diferencia)
        Tabla,      // a table is not as the program makes it at the backup's level (diferencia names it)
        Danada,     // not a database, or one that fails the integrity check
        Memoria,    // judging it needs more memory than any of the program's (MemoriaAcotada)
        Longitud,   // it holds a value or text longer than any the program writes (kLongitudAcotada)
        Posterior,  // made by a later release of the program, or at a later level of its own
        Cancelada,  // the clerk stopped the check (error tells it: Sqlite::isInterrupted)
        Fallo,      // the file could not be read (error says why)
    };
    Clase clase = Aceptada;
    QString diferencia;  // what its refusals name: the object or table, or the bound reached, or the damage
    Error error;
    // The objects left out of the file, each as ObjetoDicho tells it, in the file's order.
    QStringList dejados;
};
// The whole check, from the text to the rows, within bounds (MemoriaAcotada, AcotaConexion): the file's objects
// (DiferenciaListaObjetos, DiferenciaObjetos), those under names the program never uses left out of the file, the
// program's key tables, its tables (DiferenciaTablas), the count of its pages, SQLite's integrity check, and last the
// version and level that made it. The file is the caller's own copy of the archive's database: what is left out is
// taken out of its list of objects at once (on a bounded connection, by their rows: nothing of the file's text is
// run, no name of theirs read again), before its rows are read; the trees of a few tables and indexes among them are
// dropped from the root pages their rows name, their pages given back to the free list and cleared. Before the
// integrity check the file's pages are counted (CuentaPaginas): a page that nothing owns (those of more objects left
// out, or that the archive brought), or a header that counts otherwise than the pages, has the file written again
// (kSufijoCompacto) once the check of its trees finds every one whole, and refused as damaged otherwise; the file is
// never used as it stood. The integrity check is one, whatever the file's size: table by table with their indexes and
// the list of objects (which reads the free list), on as many connections at once as the machine's processors, the
// file's trees (kBytesPorConexion) and the memory bound allow, one for an ordinary office. The progress shows its
// window from the start, and its Cancel stops the check at once, wherever it is, SQLite's reading of the schema
// included.
JuicioCopia JuzgaCopia(const QString& fichero, ProgressSink& progreso);
// The bytes of trees worth a connection of their own in SQLite's integrity check, which reads the file's objects first:
// a file of fewer is checked on one.
inline constexpr qint64 kBytesPorConexion = 32LL * 1024 * 1024;
// What the progress shows while the check runs.
inline const QString kComprobandoCopia = QStringLiteral("Comprobando la copia de seguridad");

// Why a backup is refused when judging it needed more memory, met a value too long, or found it damaged, as its
// refusals name it.
inline const QString kCopiaPideMemoria =
    QStringLiteral("necesita para comprobarse más memoria que cualquier base de datos del programa");
inline const QString kCopiaValorLargo =
    QStringLiteral("guarda un texto o un valor más largo que cualquiera de los que escribe el programa");
inline const QString kCopiaDanada = QStringLiteral("su contenido está dañado");

// Where the check writes a file again without what it left out (its name and this), before it takes the file's place.
inline const QString kSufijoCompacto = QStringLiteral("-compacto");

// While it lives, SQLite's memory in the whole process stays within what it used and kMemoriaAcotada more: an archive
// is judged within the memory of an ordinary one. Nothing else of the process uses SQLite meanwhile.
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

}  // namespace Funciones
