#pragma once

#include <QString>
#include <QStringList>

class Prompter;
class ProgressWindow;
class cClaseDatosADO;

// The descriptions of the incidence codes (M00VAL): their import from the agency's database and what the
// description dialog shows of a code.
namespace Incidencias {

inline const QString kTituloDescripciones = QStringLiteral("Importar tabla de descripciones de validaciones");
// The agency's database, in SQLite form, under its own name.
inline const QString kFicheroDescripciones = QStringLiteral("validaciones13.mdb");

enum class ResultadoDescripciones { Importado, Vacio, Cancelado, Fallido };

// Replaces M00VAL with the rows of the database's table "validaciones", in one transaction: each code keeps the
// sheet kind and payment flag it had (a code new to the table gets them empty); codes the database lacks go. An
// empty table changes nothing and says nothing; Cancel leaves M00VAL as it was.
ResultadoDescripciones ImportarDescripciones(cClaseDatosADO& datos, Prompter& prompter, ProgressWindow& ventana,
                                             const QString& fichero);

// What the dialog shows of one code.
struct DescripcionIncidencia {
    QString descripcion;
    QString efecto;
    QString campos;          // the meanings of the code-dependent fields
    QStringList conversion;  // "FINCCAMDBF = FINCCAMMDB" per pair of M00INC
};
// The code's row; false, after "No existe el numero de incidencia", when there is none (or it cannot be read,
// reported). The pairs are left out when the meanings say that no field is needed.
bool LeeDescripcion(cClaseDatosADO& datos, Prompter& prompter, qint64 codigo, DescripcionIncidencia& d);

inline const QString kVentanaDescripciones = QStringLiteral("frmDescripcionesIncidencias");
inline const QString kFaltaIncidencia = QStringLiteral("Debe introducir un número de incidencia");
inline const QString kNoExisteIncidencia = QStringLiteral("No existe el numero de incidencia");

}  // namespace Incidencias
