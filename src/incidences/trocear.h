#pragma once

#include <QString>
#include <optional>

class Prompter;
class ProgressWindow;

// The split of a diagnostic file into dBASE III tables per province, capture post, both, or posts in a range.
namespace Incidencias {

enum class ModoTroceado { Provincias = 0, Puestos = 1, ProvinciasPuestos = 2, RangoPuestos = 3 };

inline const QString kTituloTrocear = QStringLiteral("Trocear fichero de diagnóstico");

// What the dialog hands over; tipo is -1 when no option is chosen.
struct PeticionTroceado {
    QString fichero;
    int tipo = -1;
    QString directorio;
    QString desde;
    QString hasta;
};

// The dialog's checks at Aceptar, in order: the control that takes the focus and the warning of the first that
// fails; nothing when all pass.
struct FalloPeticion {
    QString control;
    QString mensaje;
};
std::optional<FalloPeticion> CompruebaPeticion(const PeticionTroceado& p);

// The key of a row for the mode, from positions 2-3 (province) and 6-9 (post) of its CD_CER.
QString ClaveTroceado(const QString& cdCer, ModoTroceado modo);
// The output table's name: positions 4-5 (entity) of CD_CER, the mode's key and ".dbf"; empty when a position it
// takes is missing or not a letter or a digit.
QString NombreTroceado(const QString& cdCer, ModoTroceado modo);
// The output table's path in the folder; empty when the name would lead out of it.
QString RutaTroceado(const QString& carpeta, const QString& nombre);
// The post of CD_CER lies between the bounds, compared as text.
bool PuestoEnRango(const QString& cdCer, const QString& desde, const QString& hasta);

enum class ResultadoTroceado { Troceado, SinFilas, Cancelado, Rechazado, Fallido };

// Splits the file into the folder and tells the user the outcome. The file is refused as the import refuses it
// (its header disagrees with its size, a record cannot be read) and when a record's CD_CER gives no name. The
// tables are written aside and put in the folder, each replacing one of its name, only once the whole file is
// split: a refusal, a cancel or an error leaves the folder as it was.
ResultadoTroceado Trocear(Prompter& prompter, ProgressWindow& ventana, const PeticionTroceado& peticion);

inline const QString kSinPuestos = QStringLiteral("No existen puestos dentro del rango especificado");
QString TextoFinTroceado(int filas);

}  // namespace Incidencias
