/*
 * Fills the EntryPoints table, which ties an identifier to a caption and a function that opens a
 * window. The subsystems' own registrations run first and those that bring windows follow, since a
 * later registration takes the place of an earlier one. The five windows registered here draw what
 * they need from the EntryCall: data, prompter, owner window and named properties. A call builds
 * its window, copies in the properties it uses, loads it where it has a Carga step, runs it
 * modally and destroys it on return.
 */
#include "shell/ui/registro_entradas.h"

#include "applications/entradas_solicitudes.h"
#include "applications/ui/frmAlegaciones.h"
#include "applications/ui/importa_delimitador_ventana.h"
#include "declaration/entradas_declaracion.h"
#include "declaration/ui/frmDatosForestacion.h"
#include "declaration/ui/ventanas_declaracion.h"
#include "declaration/ui/ventana_declaracion_dos.h"
#include "incidences/entradas_incidencias.h"
#include "incidences/ui/entradas_ventanas_incidencias.h"
#include "livestock/entradas_ganaderia.h"
#include "livestock/ui/ventanas_ganaderia.h"
#include "livestock/ui/entradas_ventanas_ganaderas.h"
#include "printing/entradas_impresion.h"
#include "printing/ui/frmPrepImprimir.h"
#include "schemes/entradas_complementarias.h"
#include "schemes/ui/entradas_ventanas_complementarias.h"
#include "validation/entradas_validacion.h"

// The application file's consultations and the declaration's area calculators.
#include <QWidget>

#include "applications/ui/frmEstSolPAC.h"
#include "applications/ui/frmListadoComprobacionPAC.h"
#include "declaration/ui/frmASR.h"
#include "declaration/ui/frmBalanceRetirada.h"
#include "declaration/ui/frmDistribucionCatastral.h"
#include "shell/session/entry_points.h"

// The area summary window.
#include "validation/ui/entrada_resumen_superficies.h"

namespace {

// Null when the call carries no window or an object that is not a widget; the new window then gets
// a null parent.
QWidget* ventanaDe(const EntryCall& c) { return qobject_cast<QWidget*>(c.ventana); }
// A property the caller left out is an invalid QVariant and so reads as an empty text, with no
// error raised.
QString propiedad(const EntryCall& c, const char* nombre)
{
    return c.propiedades.value(QLatin1String(nombre)).toString();
}

// The applicant, the name and the application every one of these windows shows.
template <class Ventana>
void solicitante(Ventana& v, const EntryCall& c)
{
    // A template, so that the window classes need only share these three member names, not a base
    // class.
    v.LetCifNif = propiedad(c, "LetCifNif");
    v.LetNombreSolicitante = propiedad(c, "LetNombreSolicitante");
    v.LetSolicitud = propiedad(c, "LetSolicitud");
}

// The lambdas capture nothing: whatever a window needs travels in the EntryCall, so one
// registration serves later calls whatever their data.
void RegistraConsultasYCalculadoras()
{
    EntryPoints::add(Solicitudes::kFrmEstSolPAC, EntryPoints::caption(Solicitudes::kFrmEstSolPAC), [](EntryCall& c) {
        // On the stack: the window, and what it borrows from the call, need last only until exec
        // returns.
        frmEstSolPAC v(c.datos, &c.prompter, c.informes, ventanaDe(c));
        v.exec();
        // True means that the window was shown, not how it was closed: exec's result is dropped,
        // so a cancelled window also answers true.
        return true;
    });
    EntryPoints::add(Solicitudes::kFrmListadoComprobacionPAC,
                     EntryPoints::caption(Solicitudes::kFrmListadoComprobacionPAC), [](EntryCall& c) {
                         frmListadoComprobacionPAC v(c.datos, &c.prompter, ventanaDe(c));
                         solicitante(v, c);
                         // Carga comes once the properties are in place and before exec, which
                         // does not return until the window closes.
                         v.Carga();
                         v.exec();
                         return true;
                     });
    EntryPoints::add(Declaracion::kFrmDistribucionCatastral,
                     EntryPoints::caption(Declaracion::kFrmDistribucionCatastral), [](EntryCall& c) {
                         frmDistribucionCatastral v(c.datos, &c.prompter, ventanaDe(c));
                         solicitante(v, c);
                         v.LetProvincia = propiedad(c, "LetProvincia");
                         v.LetMunicipio = propiedad(c, "LetMunicipio");
                         // A number that is missing or unreadable becomes 0 without an error: "12"
                         // gives 12, "12a" gives 0.
                         v.letPoligono = c.propiedades.value(QStringLiteral("letPoligono")).toInt();
                         v.letParcela = c.propiedades.value(QStringLiteral("letParcela")).toLongLong();
                         v.letRecinto = c.propiedades.value(QStringLiteral("letRecinto")).toInt();
                         v.LetSupCat = c.propiedades.value(QStringLiteral("LetSupCat")).toDouble();
                         v.Carga();
                         v.exec();
                         return true;
                     });
    EntryPoints::add(Declaracion::kFrmBalanceRetirada, EntryPoints::caption(Declaracion::kFrmBalanceRetirada),
                     [](EntryCall& c) {
                         frmBalanceRetirada v(c.datos, &c.prompter, ventanaDe(c));
                         solicitante(v, c);
                         v.LetProvincia = propiedad(c, "LetProvincia");
                         v.LetMunicipio = propiedad(c, "LetMunicipio");
                         v.LetSecReg = propiedad(c, "LetSecReg");
                         v.Carga();
                         v.exec();
                         return true;
                     });
    EntryPoints::add(Declaracion::kFrmASR, EntryPoints::caption(Declaracion::kFrmASR), [](EntryCall& c) {
        frmASR v(c.datos, &c.prompter, c.informes, ventanaDe(c));
        solicitante(v, c);
        v.LetMSDOS = c.propiedades.value(QStringLiteral("LetMSDOS")).toBool();
        v.Setjgr = c.propiedades.value(QStringLiteral("Setjgr")).toStringList();
        // Each item is itself a list, the values of one row. Without a LetPAC property the list is
        // empty and the loop adds nothing.
        for (const QVariant& fila : c.propiedades.value(QStringLiteral("LetPAC")).toList()) v.LetPAC << fila.toList();
        v.Carga();
        v.exec();
        return true;
    });
}

}  // namespace

void RegistraEntradasPrograma()
{
    // The core registers every entry; a subsystem's windows, once built, replace their entries after it.
    Validacion::RegistraEntradas();
    Ganaderia::RegistraEntradas();
    Complementarias::RegistraEntradas();
    Impresion::RegistraEntradas();
    Declaracion::RegistraEntradas();
    Incidencias::RegistraEntradas();
    Solicitudes::RegistraEntradas();
    // After Solicitudes and Declaracion, whose identifiers its entries carry: run before them, its
    // windows would give way to the core's entries.
    RegistraConsultasYCalculadoras();
    // Windows built since.
    Solicitudes::RegistraImportaDelimitador();
    Solicitudes::RegistraVentanaAlegaciones();
    Declaracion::RegistraDatosForestacion();
    Declaracion::RegistraVentanas();
    Declaracion::RegistraVentanaDOS();
    // The livestock windows built so far.
    Ganaderia::RegistraVentanas();
    Ganaderia::RegistraVentanasGanaderas();
    // The area summary window.
    Validacion::RegistraResumenSuperficies();
    // The scheme windows built so far.
    Complementarias::RegistraVentanas();
    // The incidence windows built so far.
    Incidencias::RegistraVentanas();
    // The print preparation.
    Impresion::RegistraVentanaPreparacion();
}
