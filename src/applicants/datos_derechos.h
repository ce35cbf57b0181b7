#pragma once

#include <QString>
#include <QStringList>

#include "shell/text/error.h"
#include "shell/db/rowlist.h"

class cClaseDatosADO;
class Prompter;
class ProgressSink;

// An applicant's single-payment entitlements and reference-period livestock units from the paying agency: its
// entitlement database, the applicant's own "DPU" file, or another farmer's "DPU" file whose entitlements are
// staged in D00DAX for the user to pick. The window frmDatosDerechos calls these.
namespace DatosDerechos {

inline const QString kVentana = QStringLiteral("frmDatosDerechos");

enum class Origen { BaseDatos, Fichero };

enum class Resultado {
    Importado,       // the run ended with its count message (nothing to import counts too)
    Rechazado,       // refused with a message, or the user said No; nothing written
    RevisarFichero,  // no such file, or a name it refuses: the window puts the focus back in the file field
    Seleccion,       // another farmer's entitlements are staged for picking
    Fallo,           // an error went to the error path and nothing was written; the window closes
};

// Another farmer's staged entitlements, as the picking grid shows them.
struct Seleccion {
    QString titular;   // the farmer of the file
    QString texto;     // "Seleccione los derechos de " + titular + " que quiere incorporar"
    RowList derechos;  // "[Precarga de derechos]": FDAXNUMORD, FDAXID, FDAXTIPDER, FTDENOMBRE, Aux, ...
};

// "DPU" + a valid CIF/NIF (characters 4 to 12 of the name) + ... + "13.TXT", letter case aside. The CIF/NIF of
// the name goes to cifNif when given.
bool NombreFicheroValido(const QString& fichero, QString* cifNif = nullptr);

// "&Aceptar": the database import, or the checks of a text file and then the own-file import or, after the
// question, another farmer's file.
Resultado Aceptar(cClaseDatosADO& datos, const QString& cifNif, Origen origen, const QString& fichero, bool reemplazar,
                  bool arrendados, Prompter& prompter, ProgressSink& progreso, Seleccion& seleccion);

// The agency's database (a SQLite file with DERECHOS_2013 and UGM_ENT): the applicant's entitlements (and those
// he leases, with arrendados) and his livestock units, in one transaction.
Resultado PreCargarBaseDatos(cClaseDatosADO& datos, const QString& cifNif, const QString& fichero, bool reemplazar,
                             bool arrendados, Prompter& prompter, ProgressSink& progreso);

// The applicant's own "DPU" file, in one transaction after every line was checked.
Resultado ImportarDerechos(cClaseDatosADO& datos, const QString& cifNif, const QString& fichero, bool reemplazar,
                           Prompter& prompter, ProgressSink& progreso);

// Another farmer's "DPU" file: its entitlements staged in D00DAX for the applicant and read back for picking.
Resultado ImportarDerechosDeOtro(cClaseDatosADO& datos, const QString& cifNif, const QString& fichero,
                                 Prompter& prompter, ProgressSink& progreso, Seleccion& seleccion);

// "Aña&dir": the staged entitlements whose identifiers were ticked become the applicant's, then the staging is
// emptied. False when it failed (its message shown, nothing added).
bool AnadirDerechos(cClaseDatosADO& datos, const QString& cifNif, const QStringList& identificadores, bool reemplazar,
                    Prompter& prompter);

// Empties the applicant's staging.
[[nodiscard]] Error BorrarPrecarga(cClaseDatosADO& datos, const QString& cifNif);

}  // namespace DatosDerechos
