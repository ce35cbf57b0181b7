#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>

#include "shell/text/error.h"
#include "shell/text/tool_state.h"

class Prompter;
class cClaseDatosADO;

// What the scheme windows of an application share without widgets: the frame of every save and delete of their
// data, the application's header row they edit, and the tool states of an unchanged or modified window.
namespace Complementarias {

// The crops whose parcel reopens the application when a window saves; kReabreSiempre: every save reopens it.
inline const QStringList kReabreSiempre{};
inline const QStringList kCultivosTabaco{QStringLiteral("083")};
inline const QStringList kCultivosAzucar{QStringLiteral("082"), QStringLiteral("126")};
inline const QStringList kCultivosRemolacha{QStringLiteral("082")};
inline const QStringList kCultivosCascara{QStringLiteral("104"), QStringLiteral("112"), QStringLiteral("125"),
                                          QStringLiteral("135"), QStringLiteral("134")};

// How a save or a delete ended. Refusals are told to the user by the frame or the window's checks; a failure is
// left in error for the window to report, and then nothing was written.
struct Guardado {
    bool guardado = false;
    Error error;
};

// The frame of every save and every delete of a scheme window's data of an application:
//  1. the closed test (Funciones::PermiteCambios): an application in state 2 or more is refused with "La
//     declaración está cerrada" before anything else is asked (a failed read is reported there);
//  2. comprueba (may be empty): the window's checks and questions with their messages; false stops, nothing written;
//  3. one transaction: the state read again without telling anyone (closed meanwhile, by a final print on another
//     workstation: rolled back, then the same refusal), the window's writes (escribe) and the stamp: FDE2FECMOD the
//     data object's today and, when cultivos is kReabreSiempre or the application has a parcel of one of them, the
//     state back to 0.
// Nothing is asked or told while the transaction is open.
Guardado GuardaEnSolicitud(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                           const QStringList& cultivos, const std::function<bool()>& comprueba,
                           const std::function<Error()>& escribe);

// The question before a window's header data are deleted (tobacco, pulses, nuts): warning, Yes/No, No by default.
inline const QString kBorrarDatos = QStringLiteral("¿ Está seguro de que desea borrar estos datos ?");
bool ConfirmaBorrarDatos(Prompter& prompter);
// The question before a row of a window's list or an annex is deleted (warning, Yes/No, No by default), and what a
// delete says when the row was gone already (information icon).
inline const QString kBorrarRegistro = QStringLiteral("¿ Está seguro de que desea borrar este registro ?");
inline const QString kBorradoPorOtro = QStringLiteral("El registro ha sido borrado por otro usuario");
bool ConfirmaBorrarRegistro(Prompter& prompter);

// A save or delete that ended on a row no longer there (RowGone, 9000): told with kBorradoPorOtro instead of the
// error path, and not saved. True when it was that.
bool AvisaBorradaPorOtro(Guardado& g, Prompter& prompter);

// The delete of one line of the application (the row of tabla that meets the condition with its values) through
// the frame: refused on a closed application, then the question (confirma), then in the transaction the line read
// again and deleted, and the stamp by the window's crops. A line that is no longer there is told with
// kBorradoPorOtro and nothing is written. borrada: the line is gone now, deleted here or by the other user.
Guardado BorraLineaSolicitud(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                             const QStringList& cultivos, const QString& tabla, const QString& condicion,
                             const QVariantList& valores, const std::function<bool()>& confirma, bool& borrada);

// The application's first header row (D00DE1) as a window shows it: the named fields and the row's
// Fecha_Modificacion, which the write holds against the stored one (another user's write since is refused as a
// changed row, 9001). False when the application has no such row.
struct CabeceraDE1 {
    QVariantMap valores;
    QVariant sello;
};
bool LeeDE1(cClaseDatosADO& datos, const QString& cifNif, int solicitud, const QStringList& campos, CabeceraDE1& fila,
            Error& error);
// Writes the values over the row read with that stamp; the row's new stamp goes back into sello. For the frame's
// escribe.
[[nodiscard]] Error EscribeDE1(cClaseDatosADO& datos, const QString& cifNif, int solicitud, QVariant& sello,
                               const QVariantMap& valores);

// The application number a window is given as text ("LetSolicitud"; a leading blank, as the callers write it, is
// accepted), as a 16-bit integer; 0 when it is none.
int NumeroSolicitud(const QString& texto);

// Tool states of a window after a load, a save, an undo or a delete: save and undo off (on while the window holds new
// data after a delete), a new line may be started. The window adds the tools that depend on what is stored.
ToolStates HerramientasSinCambios(bool datosNuevos = false);
// After the user's first change: save and undo on, no new line until this one is saved or undone.
ToolStates HerramientasModificadas();

}  // namespace Complementarias
