#pragma once

#include <QString>
#include <functional>

#include "shell/text/error.h"

class ProgressSink;

// The unpacking of the backup archive "surcano.zip", which the restore and the import of a backup share.
namespace CopiaSeguridad {

inline const QString kFicheroZip = QStringLiteral("surcano.zip");
inline const QString kMiembro = QStringLiteral("surcano.db3");

// Result codes of unpacking (0 to 50) and their texts; a code without a text gives an empty one.
QString TextoUnzip(int codigo);
inline constexpr int kUnzipCancelado = 40;
inline constexpr int kUnzipSinMiembro = 11;
inline constexpr int kUnzipNoValido = 3;
inline constexpr int kUnzipDiscoLleno = 50;

// "Error al descomprimir: " + the code's text + " (" + code + ")"
QString MensajeErrorUnzip(int codigo);
// An unpacking that failed on a file: "Error " + code + " al descomprimir. " and the failure told by its class.
QString MensajeErrorUnzip(int codigo, const Error& causa);

// Bytes free for the program in a folder; -1 when the system cannot tell.
using EspacioLibre = std::function<qint64(const QString& carpeta)>;
qint64 EspacioLibreSistema(const QString& carpeta);

// Extracts the member "surcano.db3" (letter case aside) of the archive into the file destino and no other place:
// the names inside the archive never choose where anything goes. A member larger than the free space of destino's
// folder is refused before anything is written ("Disco lleno"), and one whose data go on past the size the archive
// declares for it stops there (an archive not valid); the progress's Cancel is polled throughout. Nothing when done;
// else the error whose number is the result code and whose description is what the clerk is told (MensajeErrorUnzip,
// the archive or destino's folder named by the failure's class when a file failed). The file is removed when the run
// fails. Its writing to the drive is begun, not waited for: a caller that keeps the file makes it survive a crash of
// the machine (Sincroniza), telling a failure then as Descomprime tells one (FalloAlEscribir).
[[nodiscard]] Error Descomprime(const QString& archivo, const QString& destino, ProgressSink& progreso,
                                const EspacioLibre& espacioLibre = EspacioLibreSistema);

// Makes what was written to the file, or the names of a folder, survive a crash of the machine.
bool Sincroniza(const QString& ruta, bool carpeta);
// A file extracted into the folder that could not be written to its drive, told as Descomprime tells it; errno as
// the call that failed left it.
Error FalloAlEscribir(const QString& carpeta, int sistema);

}  // namespace CopiaSeguridad
