#pragma once

#include <QList>
#include <QString>

class ProgressSink;

// Packing files into a ZIP archive, for the backup and the exchange archives.
namespace Zip {

// A file to pack and the name it takes in the archive.
struct Miembro {
    QString fichero;
    QString nombre;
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
// written under a temporary name beside it and takes its name only when complete, so a failed or cancelled run
// leaves a previous archive as it was. With progreso, its value goes from 0 to 100 and its cancel is polled.
Resultado Comprime(const QList<Miembro>& miembros, const QString& destino, ProgressSink* progreso = nullptr);

// The library's own words for one of its error codes.
QString palabras(int error);

}  // namespace Zip
