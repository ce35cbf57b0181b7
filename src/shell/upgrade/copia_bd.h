#pragma once

#include <QString>

#include "shell/text/error.h"

class Prompter;
class ProgressSink;
class cClaseDatosADO;

// Copies of the application database: the copy made on exit into the database folder's "CopiaBD", and the open
// copy of every table with rows into a separate database file that the office can browse with desktop tools.
namespace Funciones {

inline const QString kCarpetaCopia = QStringLiteral("CopiaBD");
inline const QString kFicheroCopia = QStringLiteral("Copia_surcano.db3");
inline const QString kFicheroBD = QStringLiteral("surcano.db3");

// A consistent copy of a database file taken through SQLite's online backup, even while another connection
// writes: written beside the target under a temporary name and given the target's name only once complete.
Error CopiaConsistente(const QString& origen, const QString& destino);

// Copies the database file of the folder into <folder>/CopiaBD/Copia_surcano.db3 through SQLite's online backup,
// so that the copy is a consistent database even while another connection writes. The previous copy is replaced
// only once the new one is complete.
Error CopiaSeguridadSalida(const QString& carpetaBD);

// Column types of the open copy. The source column's declared type gives the type code of the ADO numbering that
// the old connection reported for it (an SQLite integer is a big integer, text a long Unicode text, a blob a long
// binary); TipoCampoJet gives the field type of the copy; the copy declares that type by its Jet name.
int TipoAdo(const QString& tipoDeclarado);
int TipoCampoJet(int tipoAdo);
QString TipoDeclaradoJet(int tipoJet);
inline constexpr int kJetTexto = 10;
inline constexpr int kJetMemo = 12;

// Open copy into the file chosen by the user (steps after the file dialog): the question before replacing an
// existing file, one table per source table with rows, every row inserted through the auxiliary data class (which
// stamps Id, user and time anew). Questions, progress and errors go to the user. True when the copy was made; the
// caller tells where it is (TextoCopiaAbierta) once the progress window has gone.
bool CopiaBD(cClaseDatosADO& datos, const QString& ruta, Prompter& prompter, ProgressSink& progreso);

// "La copia abierta de la base de datos se encuentra en " + the path.
QString TextoCopiaAbierta(const QString& ruta);

}  // namespace Funciones
