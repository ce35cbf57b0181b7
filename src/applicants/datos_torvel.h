#pragma once

#include <QString>

class cClaseDatosADO;
class Prompter;
class ProgressSink;

// The livestock register's extract of one holder ("DP0" census and "EXP" holdings) and the holder's holdings in
// other regions, brought into the applicant's row and holdings. The window frmDatosTorvel calls these.
namespace DatosTorvel {

inline const QString kVentana = QStringLiteral("frmDatosTorvel");

enum class Resultado {
    Importado,       // written, and the user told so
    Rechazado,       // refused with a message; nothing written
    RevisarFichero,  // no such file: the window puts the focus back in the file field
    Fallo,           // an error went to the error path and nothing was written; the window closes
};

// The name ends with "2013_", the CIF/NIF and exactly nine more characters (the extension included).
bool NombreFicheroValido(const QString& fichero, const QString& cifNif);

// "&Aceptar": checks the file (present, not empty, its name) and imports it.
Resultado Aceptar(cClaseDatosADO& datos, const QString& cifNif, const QString& fichero, bool reemplazar,
                  Prompter& prompter, ProgressSink& progreso);

// The import itself, in one transaction: every line is checked first (kind, holder, length, numbers) and a file
// with a bad line writes nothing. With reemplazar an existing holding is rewritten and keeps its order number;
// without it, it is left as it is.
Resultado ImportarCrotales(cClaseDatosADO& datos, const QString& cifNif, const QString& fichero, bool reemplazar,
                           Prompter& prompter, ProgressSink& progreso);

// "Importar explotaciones de otras CCAA": the applicant's M00EOC holdings, added or rewritten, in one transaction.
Resultado ImportarOtrasCCAA(cClaseDatosADO& datos, const QString& cifNif, Prompter& prompter);

}  // namespace DatosTorvel
