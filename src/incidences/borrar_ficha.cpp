/*
 * Deletes a whole sheet or one of its lines and tells the window what to drop from its grids. Both
 * deletes follow one pattern inside a transaction: a row is read first, which makes it the current
 * record of its table, and the delete then acts on that record. The outcome is gathered in a local
 * while the transaction runs and is reported as done only when it ends without error. A row that
 * is already gone is an outcome, not an error.
 */
#include "incidences/borrar_ficha.h"

#include "incidences/fichas.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/db/rowlist.h"
#include "shell/db/funciones_cascada.h"

namespace Incidencias {

// A Null state counts as open, so a sheet without a state still takes changes.
bool FichaCerrada(const QVariant& estado)
{
    return !estado.isNull() && estado.toInt() >= int(Funciones::EstadoSolicitud::Cerrada);
}

Error ExisteFicha(cClaseDatosADO& datos, const QString& cifNif, int numero, bool& existe)
{
    Error e;
    const RowList l = datos.LeerLista(QStringLiteral("SELECT 1 FROM D00FIC WHERE FFICCIFNIF = ? AND FFICNUMERO = ?"),
                                      {cifNif, numero}, e);
    // Also false when the query fails, so the returned error must be checked before existe is
    // relied on.
    existe = !e && !l.isEmpty();
    return e;
}

Error BorraFicha(cClaseDatosADO& datos, const QString& cifNif, int numero, bool& borrada)
{
    borrada = false;
    bool hecho = false;
    const Error e = datos.EnTransaccion([&]() -> Error {
        Error f;
        // With no row and no error, f is empty here: the transaction ends normally and hecho stays
        // false.
        if (!datos.LeerFila(kTablaFichas, QStringLiteral("FFICCIFNIF = ? AND FFICNUMERO = ?"), {cifNif, numero}, f))
            return f;
        // The key is taken from the record before its delete, because the cascade needs it
        // afterwards to find the sheet's other rows.
        const QVariantList clave{datos.Campo(kTablaFichas, QStringLiteral("FFICCIFNIF")),
                                 datos.Campo(kTablaFichas, QStringLiteral("FFICNUMERO"))};
        if ((f = datos.Borrar(kTablaFichas, false))) return f;
        hecho = true;
        return Funciones::BorrarEnCascada(datos, kTablaFichas, clave);
    });
    borrada = !e && hecho;
    return e;
}

namespace {

// The table and column prefix of a line's rows.
struct TablaLinea {
    QString tabla;
    QString prefijo;
};
TablaLinea tablaDeLineaBorrada(RejillaFicha r)
{
    switch (r) {
    case RejillaFicha::Ganaderia: return {QStringLiteral("D00FIG"), QStringLiteral("FFIG")};
    case RejillaFicha::Otros: return {QStringLiteral("D00FIO"), QStringLiteral("FFIO")};
    default: return {QStringLiteral("D00FIP"), QStringLiteral("FFIP")};
    }
}

// Deletes the row of the table with the sheet's and incidence's key (and the order when given); false when none.
bool borraFilaLinea(cClaseDatosADO& datos, const TablaLinea& t, const LineaABorrar& l, const QVariant& orden, Error& e)
{
    QString condicion =
        QStringLiteral("%1CIFNIF = ? AND %1NUMERO = ? AND %1NUMVAL = ? AND %1NUMDIA = ?").arg(t.prefijo);
    QVariantList valores{l.cifNif, l.numero, l.numVal, l.numDia};
    // Validity decides, not Null: an invalid order leaves the condition on the four key columns
    // alone.
    if (orden.isValid()) {
        condicion += QStringLiteral(" AND %1ORDEN = ?").arg(t.prefijo);
        valores << orden;
    }
    if (!datos.LeerFila(t.tabla, condicion, valores, e)) return false;
    e = datos.Borrar(t.tabla, false);
    return !e;
}

}  // namespace

Error BorraLineaFicha(cClaseDatosADO& datos, const LineaABorrar& l, LineaBorrada& r)
{
    LineaBorrada hecho;
    const bool propuesta = l.rejilla == RejillaFicha::Propuesta || l.rejilla == RejillaFicha::CasPropuesto;
    const Error e = datos.EnTransaccion([&]() -> Error {
        Error f;
        // A proposal with a Null order is looked up under order 0; the other lines pass an invalid
        // order, which is left out of the condition.
        hecho.encontrada =
            borraFilaLinea(datos, tablaDeLineaBorrada(l.rejilla), l,
                           propuesta ? QVariant(l.orden.isNull() ? QVariant(0) : l.orden) : QVariant(), f);
        if (f) return f;
        if (hecho.encontrada && l.enLista) {
            hecho.quitaLinea = true;
            if (propuesta && l.ultima) {
                // The result is ignored because absent current data is no failure; an error in f
                // still undoes the whole delete.
                borraFilaLinea(datos, {QStringLiteral("D00FIA"), QStringLiteral("FFIA")}, l, QVariant(), f);
                if (f) return f;
                hecho.quitaActual = true;
            }
        }
        // A correction already gone still revises the type; a line already gone does not.
        if (!hecho.encontrada && !propuesta) return {};
        return RevisaTipoFicha(datos, l.cifNif, l.numero, l.validacionLista);
    });
    r = e ? LineaBorrada() : hecho;
    return e;
}

}  // namespace Incidencias
