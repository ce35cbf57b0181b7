#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class Prompter;
class cClaseDatosADO;

// The validations of D00INC: the removal of the last one and what the diagnostic browser lists.
namespace Incidencias {

inline const QString kVentanaEliminar = QStringLiteral("frmEliminarValidacion");
inline const QString kVentanaConsulta = QStringLiteral("frmConsultaDiagnostico");

// The highest imported validation, the only one that can be removed; nothing, after telling the user, when none
// has been imported or it cannot be read (reported).
std::optional<int> ValidacionEliminable(cClaseDatosADO& datos, Prompter& prompter);
inline const QString kSinDiagnostico = QStringLiteral("No existe ningún diagnóstico importado.");

// Whether incidence sheets answer the validation; an error counting them is reported and counts as none.
bool HayFichaValidacion(cClaseDatosADO& datos, Prompter& prompter, int numVal);

// Removes validation numVal (mostrado is the number the dialog shows, named in the refusal): refused while sheets
// answer it; after the question, in one transaction, the incidences first and last delivered in it go, those it
// found absent are pending again and the others move back to numVal - 1. True when removed.
bool EliminarValidacion(cClaseDatosADO& datos, Prompter& prompter, int numVal, const QString& mostrado);

// The browser's validation list: "Todas" and the last validations of D00INC; empty when the table is.
std::optional<QStringList> ListaValidaciones(cClaseDatosADO& datos, Prompter& prompter);
inline const QString kTodas = QStringLiteral("Todas");
// The validation the browser's grid query lists: "Todas" any.
void ParametroValidacion(cClaseDatosADO& datos, const QString& eleccion);
inline const QString kConsultaDiagnostico = QStringLiteral("Consulta Fichero Diagnostico");
// The search's rows: the CIF/NIF of every incidence.
inline const QString kBusquedaDiagnostico = QStringLiteral("SELECT D00INC.fIncCifNif AS [CIF/NIF] FROM D00INC");
QString TextoIncidencias(int filas);

}  // namespace Incidencias
