#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "shell/db/bd_auxiliares.h"
#include "shell/db/rowlist.h"
#include "shell/text/error.h"

class Prompter;
class cClaseDatosDAO;

// The agency's two campaign databases: the present campaign's declarations captured elsewhere and the previous
// campaign's applications. The program only reads them. Their tables are "CAP" + the campaign's two digits + a
// suffix in both files (the previous campaign's file names them with the present campaign's digits), one applicant
// per CIFNIF, whose first index is led by CIFNIF.
namespace Funciones {

enum class Campana {
    Actual,    // "DatosCampañaActual.mdb", in the user's present-campaign folder
    Anterior,  // "DatosAnteriores.mdb", in the user's previous-campaign folder
};

inline const QString kCampanaSolicitudes = QStringLiteral("_SOLIC");
inline const QString kCampanaParcelas = QStringLiteral("_PARCELAS");
inline const QString kCampanaRecintos = QStringLiteral("_RECINTOS");
inline const QString kCampanaExplotaciones = QStringLiteral("_EXPLOT");

QString FicheroCampana(Campana campana);
// The file in the folder; empty when the folder is not set (the database is then not available).
QString RutaCampana(const QString& carpeta, Campana campana);
// "CAP13" + the suffix.
QString TablaCampana(const QString& sufijo);

// Opens the file of the folder read-only into a data object of its own; the failure goes to the caller untold.
std::unique_ptr<cClaseDatosDAO> AbreCampana(const QString& carpeta, Campana campana, Prompter& prompter, Error& error);

// Tells that the file could not be opened ("No se puede abrir el fichero " and its path, or the text that names a file
// in the old format) and asks with OK and Cancel, under the warning aviso, whether to go on without it: true for OK.
bool AvisaCampanaNoDisponible(const Error& error, const QString& ruta, Prompter& prompter, const QString& aviso);

// Reads the applicant's row of CAP13_SOLIC into the data object's buffer of that table; false when the applicant is
// not in the file.
bool LeeSolicitudCampana(cClaseDatosDAO& campana, const QString& cifNif, Error& error);
// A column of that row; a column the file lacks is an error of the read.
QVariant CampoSolicitudCampana(const cClaseDatosDAO& campana, const QString& columna, Error& error);

// The applicant's rows of a table with these columns, in the order of the table's first index (the file's own order
// when it has none), or in the order given. A table or column the file lacks is an error of the read.
RowList FilasCampana(cClaseDatosDAO& campana, const QString& sufijo, const QString& cifNif, const QStringList& columnas,
                     Error& error, const QString& orden = {});

// Yes/no columns of parcels: "N" is no, Null is not given (no), anything else yes.
bool SiNoCampana(const QVariant& valor);

// "DatosAnteriores.mdb" of the previous-campaign folder; nothing when the folder is not set.
Apertura AbreDatosAnteriores(const QString& carpeta, Prompter& prompter, std::unique_ptr<cClaseDatosDAO>& datos);
}  // namespace Funciones
