#pragma once

#include <QString>
#include <functional>

class Prompter;
class QWidget;
class cClaseDatosADO;

// The main window's commands over the diagnostics and the incidence descriptions.
namespace Incidencias {

// The import dialog and, when accepted, the import (the caller holds the exclusive mark).
void ImportaDiagnostico(cClaseDatosADO& datos, Prompter& prompter, QWidget* padre);
// The split dialog and, when accepted, the split.
void TroceaFichero(Prompter& prompter, QWidget* padre);
// The removal dialog of the last validation, when there is one.
void EliminaDiagnostico(cClaseDatosADO& datos, Prompter& prompter, QWidget* padre);
void ConsultaDiagnostico(cClaseDatosADO& datos, Prompter& prompter, QWidget* padre);
// The incidence-sheet window (the caller has checked that a diagnostic is loaded).
void FichasIncidencias(cClaseDatosADO& datos, Prompter& prompter, QWidget* padre);
// The file dialog (title, filter, starting folder) and the import of the descriptions.
using EligeFichero = std::function<QString(const QString&, const QString&, const QString&)>;
void ImportaDescripciones(cClaseDatosADO& datos, Prompter& prompter, QWidget* padre, EligeFichero elige = {});

}  // namespace Incidencias
