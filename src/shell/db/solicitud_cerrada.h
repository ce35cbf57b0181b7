#pragma once

#include <QDate>
#include <QString>

#include "shell/db/funciones_solicitud.h"
#include "shell/text/error.h"
#include "shell/text/tool_state.h"

class Prompter;
class cClaseDatosADO;

// The one guard of closed applications. An application is closed from state Cerrada on; a writer of its
// content first asks PermiteCambios (which refuses a closed one with "La declaración está cerrada") and, where it
// reopens the application, stamps its change with SellaCambio.
namespace Funciones {

inline const QString kDeclaracionCerrada = QStringLiteral("La declaración está cerrada");

constexpr bool EsEstadoCerrado(Funciones::EstadoSolicitud estado)
{
    return estado >= Funciones::EstadoSolicitud::Cerrada;
}

// What the silent test found of an application.
struct Cierre {
    bool existe = false;   // it has its D00DE2 row
    bool cerrada = false;  // FDE2ESTPAC is Cerrada or later
    Error error;           // the read failed
};

// The tools of the windows that would write an application's content ("Guardar", "Guardar y nuevo", "Insertar
// nuevo", "Insertar", "Borrar" and the deletes of a form or a contract).
const QStringList& HerramientasEscritura();
// A window's tool steps on its application: on a closed one every tool that would write stays disabled, whatever
// the window's own steps say. The writers refuse a closed application all the same.
ToolStates HerramientasSegunCierre(ToolStates pasos, bool cerrada);

// The silent test: reads the application's D00DE2 row (left in the data object's buffer) and tells nobody.
Cierre EstaCerrada(cClaseDatosADO& datos, const QString& cifNif, int solicitud);

// The control code a closed application keeps (FDE2DC): its final print's, or its last sending's; 0 when none.
long CodigoGuardado(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error);

// The refusal shown to the user: "La declaración está cerrada" (information).
void AvisaCerrada(Prompter& prompter);

// Whether a writer may change the application: on a closed one the refusal is shown and the answer is false; a
// failed read is reported and answers false too. Writes nothing.
bool PermiteCambios(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud);

// The stamp of a change: the application is open again (Abierta) with the given day in its modification date
// (FDE2FECMOD unless the writer stamps another date column, as the livestock line saves stamp fDe2FecAMB). Without
// reabre only the date is stamped and the state stays (a scheme window whose crops the application does not
// declare). The row is read again, so changes waiting in the D00DE2 buffer are dropped: stamp first, then set them.
// Runs in the caller's transaction when there is one; an application without its D00DE2 row is left as it is.
[[nodiscard]] Error SellaCambio(cClaseDatosADO& datos, const QString& cifNif, int solicitud,
                                const QDate& hoy = QDate::currentDate(),
                                const QString& campoFecha = QStringLiteral("FDE2FECMOD"), bool reabre = true);

}  // namespace Funciones
