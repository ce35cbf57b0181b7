#pragma once

#include <QList>
#include <QString>
#include <functional>

class ProgressSink;

// Packing files into a ZIP archive, for the backup and the exchange archives.
namespace Zip {

// Where a member's bytes come from when they are not read from its file by the library: their number, and a read of
// up to n of them from an offset, giving how many it read (0 past the end), or -1 with the system's error number in
// *sistema (0 when there is none).
struct Lectura {
    qint64 tamano = 0;
    std::function<qint64(qint64 desde, char* datos, qint64 n, int* sistema)> lee;
};

// A file to pack and the name it takes in the archive; with a reader, the bytes come from it, the file only naming
// what failed.
struct Miembro {
    QString fichero;
    QString nombre;
    Lectura lectura = {};
};

// How a packing ended: done, or the library's error code (ZIP_ER_*, which may be ZIP_ER_OK when it gave none). A
// failure of a file carries its cause: the system's error number (errno, 0 when the library kept none) and the file
// it failed on (the archive, or the member it was reading).
struct Resultado {
    bool hecho = false;
    int error = 0;
    int sistema = 0;
    QString fichero;
};

// Packs the files, and only them, into the archive at destino, replacing an archive of that name. The archive is
// written in blocks of 1 MiB under a temporary name beside it (esTemporal) and takes its name only when complete and
// on the drive, so a failed or cancelled run, or a machine stopped meanwhile, leaves a previous archive as it was.
// With progreso, its cancel is polled and its value follows the bytes the readers give, below 100 until the archive
// has its name.
Resultado Comprime(const QList<Miembro>& miembros, const QString& destino, ProgressSink* progreso = nullptr);

// Whether a file name is one Comprime writes the archive of that file name under: the archive's name, a dot, the
// program's own mark "~surcano-" and six small letters or digits ("surcano.zip.~surcano-k3x9q2"). A clerk's own copy
// kept beside it ("surcano.zip.181226", "surcano.zip.martes") never has that form, so only such a name may be removed
// as what a cut run left.
bool esTemporal(const QString& nombre, const QString& archivo);

// The library's own words for one of its error codes.
QString palabras(int error);

}  // namespace Zip
