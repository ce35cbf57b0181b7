/*
 * Reads, replaces and deletes the numbered partner rows of an application in D00PRO. Reading
 * follows FPRONUMORD, the number that saving assigns from the list's position, so a saved list
 * comes back in its order. Both writing functions first ask whether the application may be changed
 * and stop without touching the table when it may not.
 */
#include "livestock/profesionales.h"

#include "shell/db/solicitud_cerrada.h"
#include "livestock/formularios_ganaderos.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/rowlist.h"
#include "shell/text/interaction.h"

namespace Ganaderia {

QStringList LeeProfesionales(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error)
{
    QStringList out;
    const RowList filas =
        datos.LeerLista(QStringLiteral("SELECT FPRODNIPRO FROM D00PRO WHERE ") +
                            CondicionSolicitud(QStringLiteral("D00PRO")) + QStringLiteral(" ORDER BY FPRONUMORD"),
                        {cifNif, solicitud}, error);
    for (int i = 0; i < filas.rowCount(); ++i) out << filas.value(i, 0).toString();
    return out;
}

GuardadoProfesionales GuardaProfesionales(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif,
                                          int solicitud, const QStringList& socios, const QDate& hoy)
{
    GuardadoProfesionales r;
    if (!Funciones::PermiteCambios(datos, prompter, cifNif, solicitud)) return r;
    // Checked before the transaction starts, so a refused list leaves the stored partners as they
    // were. Upper and lower case count as equal.
    if (socios.contains(cifNif.trimmed(), Qt::CaseInsensitive)) {
        prompter.message(kNifSolicitanteEnSocios, Icon::Warning);
        return r;
    }
    const QString tabla = QStringLiteral("D00PRO");
    r.error = datos.EnTransaccion([&]() -> Error {
        // The stamp reads the header again, so it goes first.
        if (Error e = Funciones::SellaCambio(datos, cifNif, solicitud, hoy)) return e;
        // The old rows go before the new ones are numbered from 1 again. With three stored
        // partners and a list of two, rows 1 and 2 remain; an empty list leaves none.
        if (Error e = datos.Ejecutar(QStringLiteral("DELETE FROM D00PRO WHERE ") + CondicionSolicitud(tabla), false,
                                     {cifNif, solicitud}))
            return e;
        for (int i = 0; i < socios.size(); ++i) {
            if (Error e = datos.InicializaTabla(tabla)) return e;
            datos.Campo(tabla, QStringLiteral("FPROCIFNIF"), cifNif);
            datos.Campo(tabla, QStringLiteral("FPROCODSOL"), solicitud);
            datos.Campo(tabla, QStringLiteral("FPRONUMORD"), i + 1);
            datos.Campo(tabla, QStringLiteral("FPRODNIPRO"), socios[i]);
            if (Error e = datos.Nuevo(tabla, false)) return e;
        }
        return {};
    });
    // The refusals above return with guardado false and an empty error, which is how a caller
    // tells them from a failed write.
    r.guardado = !r.error;
    return r;
}

bool BorraProfesional(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud, int numero,
                      Error& error)
{
    if (!Funciones::PermiteCambios(datos, prompter, cifNif, solicitud)) return false;
    const QString tabla = QStringLiteral("D00PRO");
    // False with an empty error means no partner has that number; a failed read also ends here,
    // but with error set.
    if (!datos.LeerFila(tabla, CondicionSolicitud(tabla) + QStringLiteral(" AND FPRONUMORD = ?"),
                        {cifNif, solicitud, numero}, error))
        return false;
    // The other partners keep their numbers: deleting 2 out of 1, 2, 3 leaves 1 and 3, and the
    // next GuardaProfesionales closes the gap.
    error = datos.Borrar(tabla, true);
    return !error;
}

}  // namespace Ganaderia
