#pragma once

#include <QString>
#include <functional>

#include "applications/comprobacion_previa.h"

class ProgressWindow;
class Prompter;
class ProgressSink;
class QObject;
class cClaseDatosADO;

// IrAForm: the one way from the application window into an application's area declaration and its print
// preparation. It opens SIGPAC for the call, holds the applicant's lock while the window is open, runs what the
// target needs first (the pre-print checks; the delimiter import and the recovery offer) and opens the window
// through the registry.
namespace Solicitudes {

// The checks run before the print preparation; the window passes ComprobacionesPrevias.
using Comprobaciones = std::function<ResultadoPrevio(cClaseDatosADO&, Prompter&, ProgressSink&, const EntradaPrevia&)>;

struct LlamadaIrAForm {
    // Impresion::kFrmPrepImprimir, or a declaration window: which of the two styles opens follows modoMsDos.
    QString destino;
    QString cifNif;
    int solicitud = 0;
    bool letModifi = false;                // the loaded application is a modification
    bool complementariaRemolacha = false;  // the loaded application is a complementary sugar-beet one
    // From the user record.
    QString rutaSigpac;
    bool modoMsDos = false;
    QString dirDatosActuales;
    QString dirDatosAnteriores;
    QString dirDeclaracionGrafica;
    // The delimiter file the import command chose; empty when this call imports nothing.
    QString rutaDelimitador;
    QObject* ventana = nullptr;        // the windows opened are modal to it
    ProgressWindow* barra = nullptr;   // the window's progress bar; may be absent
    ProgressWindow* espera = nullptr;  // the progress window whose cancel stops a read of an agency file; may be absent
};

// Runs the call. Gives the entry name of the window it opened (the registry answers for one not built), or the
// empty text when it refused to open one. The applicant's lock taken here is given back on every way out; the
// caller then refreshes its list and header.
QString IrAForm(cClaseDatosADO& datos, Prompter& prompter, const LlamadaIrAForm& llamada,
                const Comprobaciones& comprobaciones);

}  // namespace Solicitudes
