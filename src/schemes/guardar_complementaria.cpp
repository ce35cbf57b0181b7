/*
 * Supplies the common frame in which scheme windows write an application's data, along with access
 * to its D00DE1 header row, the delete questions and the tool states. GuardaEnSolicitud takes the
 * window's checks and writes as callbacks, and BorraLineaSolicitud is built on it. LeeDE1 yields
 * the stamp that EscribeDE1 needs later, inside the write callback. A refusal comes back with
 * guardado false and an empty error, so callers have to look at both.
 */
#include "schemes/guardar_complementaria.h"

#include "shell/db/solicitud_cerrada.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/text/interaction.h"

namespace Complementarias {

namespace {

const QString kTablaCabecera = QStringLiteral("D00DE1");
const QString kSelloCabecera = QStringLiteral("Fecha_Modificacion");

bool leeCabeceraComplementaria(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error)
{
    return datos.LeerFila(kTablaCabecera, QStringLiteral("FDE1CIFNIF=? AND FDE1CODSOL=?"), {cifNif, solicitud}, error);
}

}  // namespace

Guardado GuardaEnSolicitud(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                           const QStringList& cultivos, const std::function<bool()>& comprueba,
                           const std::function<Error()>& escribe)
{
    // Returned as it stands by the two early exits: not saved, and no error to report, since the
    // user has already been told or has answered no.
    Guardado g;
    // The test with its message comes before any question and before the transaction.
    if (!Funciones::PermiteCambios(datos, prompter, cifNif, solicitud)) return g;
    if (comprueba && !comprueba()) return g;

    // Tells the code after the transaction that the rollback came from the closed state. The
    // message can then wait until the transaction is over.
    bool cerrada = false;
    g.error = datos.EnTransaccion([&]() -> Error {
        // Read again inside the write: a final print elsewhere may have closed it since.
        const Funciones::Cierre ahora = Funciones::EstaCerrada(datos, cifNif, solicitud);
        if (ahora.error) return ahora.error;
        if (ahora.cerrada) {
            cerrada = true;
            return Error::make(ErrorNumber::TransactionCancelled, Funciones::kDeclaracionCerrada);
        }
        if (Error e = escribe()) return e;
        // An empty list reopens without a query. With kCultivosAzucar, the state goes back only if
        // the application has a parcel of 082 or 126.
        bool reabre = cultivos.isEmpty();
        if (!reabre) {
            Error e;
            reabre = Funciones::TieneParcelaDeProducto(datos, cifNif, solicitud, cultivos, e);
            if (e) return e;
        }
        // Runs in the same transaction as escribe, so a failed stamp takes the window's writes
        // back too.
        return Funciones::SellaCambio(datos, cifNif, solicitud, datos.hoy(), QStringLiteral("FDE2FECMOD"), reabre);
    });
    if (cerrada) {
        // The cancel error served only to force the rollback; left in place, the window would
        // report it as a failure.
        g.error = {};
        Funciones::AvisaCerrada(prompter);
        return g;
    }
    g.guardado = !g.error;
    return g;
}

bool ConfirmaBorrarDatos(Prompter& prompter)
{
    return prompter.ask(kBorrarDatos, Buttons::YesNo, Answer::No, Icon::Warning) == Answer::Yes;
}

bool ConfirmaBorrarRegistro(Prompter& prompter)
{
    return prompter.ask(kBorrarRegistro, Buttons::YesNo, Answer::No, Icon::Warning) == Answer::Yes;
}

// Shows a message, so it belongs after GuardaEnSolicitud has returned. Any other error is left in
// g untouched for the window to report.
bool AvisaBorradaPorOtro(Guardado& g, Prompter& prompter)
{
    if (g.error.number != ErrorNumber::RowGone) return false;
    g = {};
    prompter.message(kBorradoPorOtro, Icon::Information);
    return true;
}

Guardado BorraLineaSolicitud(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                             const QStringList& cultivos, const QString& tabla, const QString& condicion,
                             const QVariantList& valores, const std::function<bool()>& confirma, bool& borrada)
{
    borrada = false;
    Guardado g = GuardaEnSolicitud(datos, prompter, cifNif, solicitud, cultivos, confirma, [&]() -> Error {
        Error e;
        if (!datos.LeerFila(tabla, condicion, valores, e)) return e ? e : Error::make(ErrorNumber::RowGone, tabla);
        return datos.Borrar(tabla, false);
    });
    // The second test runs only when nothing was deleted here. If another user was first, borrada
    // is true while g.guardado is false and g.error is empty, so a list can drop the line either
    // way.
    borrada = g.guardado || AvisaBorradaPorOtro(g, prompter);
    return g;
}

// False with an empty error means the row does not exist; false with an error means the read
// failed. In both cases fila is empty.
bool LeeDE1(cClaseDatosADO& datos, const QString& cifNif, int solicitud, const QStringList& campos, CabeceraDE1& fila,
            Error& error)
{
    fila = {};
    if (!leeCabeceraComplementaria(datos, cifNif, solicitud, error)) return false;
    for (const QString& c : campos) fila.valores.insert(c, datos.Campo(kTablaCabecera, c));
    fila.sello = datos.Campo(kTablaCabecera, kSelloCabecera);
    return true;
}

Error EscribeDE1(cClaseDatosADO& datos, const QString& cifNif, int solicitud, QVariant& sello,
                 const QVariantMap& valores)
{
    Error e;
    if (!leeCabeceraComplementaria(datos, cifNif, solicitud, e))
        return e ? e : Error::make(ErrorNumber::RowGone, kTablaCabecera);
    // The stamp the window read: a write by somebody else since then fails the update's check.
    datos.Campo(kTablaCabecera, kSelloCabecera, sello);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) datos.Campo(kTablaCabecera, it.key(), it.value());
    if ((e = datos.Actualizar(kTablaCabecera, false))) return e;
    // Set before the frame stamps and commits. If the transaction is then rolled back, the
    // previous value is the one that still matches the row.
    sello = datos.Campo(kTablaCabecera, kSelloCabecera);
    return {};
}

// " 12" gives 12. Text that is no number and numbers beyond 32767, such as "40000", both give 0.
int NumeroSolicitud(const QString& texto) { return texto.trimmed().toShort(); }

// datosNuevos switches the save and undo tools together; ID_Insertarnuevo stays on in both cases.
ToolStates HerramientasSinCambios(bool datosNuevos)
{
    return {{QStringLiteral("ID_Guardar_Cerrar"), datosNuevos},
            {QStringLiteral("ID_Guardar_Nuevo"), datosNuevos},
            {QStringLiteral("ID_Deshacer"), datosNuevos},
            {QStringLiteral("ID_Insertarnuevo"), true}};
}

ToolStates HerramientasModificadas()
{
    return {{QStringLiteral("ID_Guardar_Cerrar"), true},
            {QStringLiteral("ID_Guardar_Nuevo"), true},
            {QStringLiteral("ID_Deshacer"), true},
            {QStringLiteral("ID_Insertarnuevo"), false}};
}

}  // namespace Complementarias
