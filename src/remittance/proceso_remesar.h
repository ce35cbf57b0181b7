#pragma once

#include <QList>
#include <QString>

#include "remittance/marco_remesa.h"

// The remittance run of closed applications.
namespace Remesar {

// A selected row of the remittance window, in the grid's order.
struct SolicitudRemesa {
    QString cifNif;
    QString nombre;  // surnames and name, as the list shows them
    int solicitud = 0;
    bool modificacion = false;
};

// An application the run remitted, with its control code.
struct SolicitudRemesada {
    QString cifNif;
    int solicitud = 0;
    long codigo = 0;
};

struct ResultadoRemesa {
    bool registrada = false;  // the remittance was recorded
    int numero = 0;
    QList<SolicitudRemesada> remesadas;
    QList<IncidenciaRemesa> incidencias;
};

// The window's name, under which an unexpected error of the run is reported.
inline const QString kVentanaRemesar = QStringLiteral("frmRemesarPAC");

// "Se ha seleccionado 1 solicitud para remesar", "Se han seleccionado N solicitudes para remesar"
QString ConfirmacionRemesa(int solicitudes);
// The incidence of a closed application whose block gives another code than the one it keeps, the code its final
// forms carry (and its last sending): what to do, and both codes as the forms print them.
QString IncidenciaCodigoImpreso(long calculado, long guardado);
// The same words for what cual names ("Solicitud", "Ficha N").
QString NoRemesadaPorCodigo(const QString& cual, long calculado, long guardado);
// What a final print tells the clerk when it gives a remitted application or sheet a new code (cual: "La solicitud
// N de NOMBRE (CIF)", or "La ficha …"): the agency holds the code it was remitted with; it must be remitted again.
QString AvisoRemesadaConOtroCodigo(const QString& cual, long nuevo, long remesado);
// The remittance file's name: "REM" + entity code + the number in four digits + province + ".ANE".
QString NombreFicheroRemesa(const QString& entidad, int numero, const QString& provincia);

// Sends the selected applications: the exclusive mark, the question, the printer, the number and the target; each
// application, in the order of its applicant's name, written into the working file, its code computed from where
// its block begins, patched in and checked (a failure cut out of the file, its applicant unlocked, the user asked
// whether to go on), and held back unless the code is the one it keeps (cut out and unlocked likewise, named with
// IncidenciaCodigoImpreso, and the run goes on without a question); then the file copied to the target and, in one
// transaction, the marks of the applications that passed (state 3, or 4 telematically, the number, the version date
// and number and the code), the remittance row (special or not), the counter and, in a run without modifications,
// the applicants' histories of delivered documents; every applicant unlocked; the certificate (not telematically)
// and the listing printed; the incidences told.
ResultadoRemesa ProcesoRemesar(ServiciosRemesa& servicios, const QList<SolicitudRemesa>& seleccion,
                               const OpcionesDestino& destino, bool especial);

}  // namespace Remesar
