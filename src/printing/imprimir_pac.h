#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "printing/cierre_impresion.h"
#include "printing/orden_impresion.h"

class InstalledPrinters;
class PrinterChoice;
class ProgressSink;
class Prompter;
class cClaseDatosADO;

// The print run of applications in draft or final mode.
namespace Impresion {

// A selected row of the print window, in the order of the selection.
struct SolicitudImprimir {
    QString cifNif;
    int solicitud = 0;
};

struct OpcionesImprimir {
    bool borrador = true;
    SeleccionImpresos seleccion;
    bool predireccionada = false;  // each applicant's branch printer, no dialog
    QString carpetaBD;             // where Impresion.txt lies
    QString carpetaDatos;          // the user's data folder: the temporary block files
    QString codigoEntidad;         // the capture post: the checking list of a bank branch or not
};

struct ServiciosImprimir {
    ServiciosImprimir(cClaseDatosADO& d, Prompter& p, ProgressSink& b, PrinterChoice& i,
                      const InstalledPrinters* instaladas = nullptr)
        : datos(d), prompter(p), progreso(b), impresora(i), impresoras(instaladas)
    {
    }
    cClaseDatosADO& datos;
    Prompter& prompter;
    ProgressSink& progreso;
    PrinterChoice& impresora;
    const InstalledPrinters* impresoras = nullptr;  // pre-addressed printing chooses among them
    PasosCierre pasos = PasosCierre::programa();
    // An application of the selection (its position in it) closed: its list row reads "CERRADA".
    std::function<void(int)> alCerrar;
};

struct ResultadoImprimir {
    bool iniciada = false;   // the checks, the confirmation and the printer passed
    bool cancelada = false;  // ended by Cancel of a printer error, a cancel of the progress, or an error
    int cerradas = 0;
    int impresas = 0;  // applications whose forms were printed
};

// "Se ha seleccionado 1 solicitud" or "Se han seleccionado N solicitudes", then " para imprimir en modo " + the mode's
// text.
QString ConfirmacionImprimir(int solicitudes, bool borrador);
// The progress bar's maximum: 33 per application, 62 in final mode.
int MaximoProgresoImprimir(int solicitudes, bool borrador);

// The run: the selection checked, the confirmation, the printer chosen once (or each applicant's branch printer);
// then each application locked (asking while another user holds it), in final mode closed when it is ready for
// printing or reprinted with its stored code when closed or remitted, its forms printed in the fixed order, and
// unlocked on every path. The forms are handed what was read under the lock.
ResultadoImprimir Imprimir(ServiciosImprimir& s, const QList<SolicitudImprimir>& seleccion, const OpcionesImprimir& o);

}  // namespace Impresion
