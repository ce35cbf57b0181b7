/*
 * Runs the main window's incidence commands, each as a modal dialog built on the stack. Import and
 * split use the dialog only to collect the request: once it closes accepted, its getters supply
 * the arguments and the work runs under a wait cursor and a progress window. The removal, sheet
 * and query commands leave everything to their dialog, and the descriptions command needs just a
 * chosen file.
 */
#include "incidences/ui/comandos_incidencias.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>

#include "incidences/descripciones.h"
#include "incidences/importar_diagnostico.h"
#include "incidences/trocear.h"
#include "incidences/ui/frmConsultaDiagnostico.h"
#include "incidences/ui/frmEliminarValidacion.h"
#include "incidences/ui/frmIncidencias.h"
#include "incidences/ui/frmImportarDiagnostico.h"
#include "incidences/ui/frmTrocear.h"
#include "incidences/validaciones.h"
#include "shell/ui/cursor_espera.h"
#include "shell/ui/progress_window.h"

namespace Incidencias {

void ImportaDiagnostico(cClaseDatosADO& datos, Prompter& prompter, QWidget* padre)
{
    frmImportarDiagnostico v(datos, &prompter, padre);
    v.exec();
    // Acceptance is read from the dialog's own flag, not from exec's result. The dialog stays
    // alive until the function ends, so its getters still answer after it has closed.
    if (!v.GetImportar()) return;
    const CursorEspera ocupado;
    TrabajandoWindow ventana;
    ImportarDiagnostico(datos, prompter, ventana, v.GetFichero(), v.GetNumValidacion(), v.FicheroTroceado(),
                        v.ExisteNumVal());
}

void TroceaFichero(Prompter& prompter, QWidget* padre)
{
    frmTrocear v(&prompter, padre);
    v.exec();
    if (!v.GetTrocear()) return;
    const CursorEspera ocupado;
    TrabajandoWindow ventana;
    Trocear(prompter, ventana, v.Peticion());
}

void EliminaDiagnostico(cClaseDatosADO& datos, Prompter& prompter, QWidget* padre)
{
    const std::optional<int> numVal = ValidacionEliminable(datos, prompter);
    // With no validation to remove the dialog is never built; otherwise the number has to be set
    // before exec shows it.
    if (!numVal) return;
    frmEliminarValidacion v(datos, &prompter, padre);
    v.LetNumVal(QString::number(*numVal));
    v.exec();
}

void FichasIncidencias(cClaseDatosADO& datos, Prompter& prompter, QWidget* padre)
{
    frmIncidencias v(datos, &prompter, padre);
    v.exec();
}

void ConsultaDiagnostico(cClaseDatosADO& datos, Prompter& prompter, QWidget* padre)
{
    frmConsultaDiagnostico v(datos, &prompter, padre);
    v.exec();
}

void ImportaDescripciones(cClaseDatosADO& datos, Prompter& prompter, QWidget* padre, EligeFichero elige)
{
    // An empty function means the standard file dialog. The lambda swaps the last two arguments,
    // since getOpenFileName takes the starting folder before the filter.
    if (!elige)
        elige = [padre](const QString& titulo, const QString& filtro, const QString& inicio) {
            return QFileDialog::getOpenFileName(padre, titulo, inicio, filtro);
        };
    // Only the agency's file is offered, by its name in either letter case.
    const QString fichero = elige(kTituloDescripciones,
                                  QStringLiteral("validaciones13 (*.mdb) (") + kFicheroDescripciones +
                                      QLatin1Char(' ') + kFicheroDescripciones.toUpper() + QLatin1Char(')'),
                                  QCoreApplication::applicationDirPath());
    // A cancelled file dialog returns an empty name, and the command ends before any progress
    // window appears.
    if (fichero.isEmpty()) return;
    const CursorEspera ocupado;
    TrabajandoWindow ventana;
    ImportarDescripciones(datos, prompter, ventana, fichero);
}

}  // namespace Incidencias
