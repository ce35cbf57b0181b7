/*
 * Finds, lists and removes the validations recorded in D00INC. Removal first looks for sheets that
 * answer the validation, then asks the user, and only then changes the table, with its three
 * statements in one transaction. Stored queries take their number through the [NumVal] parameter,
 * which is set before the query runs. A failed query or write is reported through the Prompter
 * with the window and procedure it belongs to.
 */
#include "incidences/validaciones.h"

#include <algorithm>

#include "shell/db/cclasedatosado.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"

namespace Incidencias {

std::optional<int> ValidacionEliminable(cClaseDatosADO& datos, Prompter& prompter)
{
    Error e;
    const RowList filas = datos.EjecutaQuery(QStringLiteral("[Numero validacion maximo]"), e);
    if (e) {
        prompter.reportError(e.at(QStringLiteral("frmPrincipal"), QStringLiteral("esPosibleEliminarValidacion")));
        return std::nullopt;
    }
    // No row at all and a row holding null both mean that there is no validation; a stored 0 would
    // still be returned as a number.
    const QVariant max = filas.isEmpty() ? QVariant() : filas.value(0, 0);
    if (max.isNull()) {
        prompter.message(kSinDiagnostico, Icon::Information);
        return std::nullopt;
    }
    return max.toInt();
}

bool HayFichaValidacion(cClaseDatosADO& datos, Prompter& prompter, int numVal)
{
    datos.ParamQuery(QStringLiteral("[NumVal]"), numVal);
    Error e;
    const RowList filas = datos.EjecutaQuery(QStringLiteral("[Numero de fichas de validacion]"), e);
    if (e) {
        prompter.reportError(e.at(kVentanaEliminar, QStringLiteral("hayFichaValidacion")));
        return false;
    }
    return !filas.isEmpty() && filas.value(0, 0).toInt() != 0;
}

bool EliminarValidacion(cClaseDatosADO& datos, Prompter& prompter, int numVal, const QString& mostrado)
{
    if (HayFichaValidacion(datos, prompter, numVal)) {
        prompter.message(QStringLiteral("Existen fichas creadas para la validación ") + mostrado +
                             QStringLiteral(". Bórrelas antes de eliminar dicha validación."),
                         Icon::Critical);
        return false;
    }
    if (prompter.ask(QStringLiteral("Se va a proceder a eliminar la validación. ¿Desea continuar?"), Buttons::YesNo,
                     Answer::No, Icon::Question) != Answer::Yes)
        return false;
    // One value is enough: each ?1 in the three statements refers to this same number.
    const QVariantList n{numVal};
    Error e = datos.EnTransaccion([&]() -> Error {
        // The deletion has to come before the renumbering, which would otherwise move these rows
        // to the previous validation and keep them. With numVal 5, a row with 5 in all three
        // columns goes, while one with FINCPRIVAL 2 and the other two at 5 stays and ends with 2,
        // 4 and 4.
        if (Error f = datos.Ejecutar(QStringLiteral("DELETE FROM D00INC WHERE FINCPRIVAL = ?1 AND FINCULTVAL = ?1 "
                                                    "AND FINCNUMVAL = ?1"),
                                     false, n))
            return f;
        // 0, not empty: pending in every listing, and not marked solved again by the next import.
        if (Error f =
                datos.Ejecutar(QStringLiteral("UPDATE D00INC SET FINCVALDES = 0 WHERE FINCVALDES = ?1"), false, n))
            return f;
        // Validations are consecutive: the previous one is the number less one.
        return datos.Ejecutar(
            QStringLiteral("UPDATE D00INC SET "
                           "FINCNUMVAL = CASE WHEN FINCNUMVAL = ?1 THEN ?1 - 1 ELSE FINCNUMVAL END, "
                           "FINCPRIVAL = CASE WHEN FINCPRIVAL = ?1 THEN ?1 - 1 ELSE FINCPRIVAL END, "
                           "FINCULTVAL = CASE WHEN FINCULTVAL = ?1 THEN ?1 - 1 ELSE FINCULTVAL END "
                           "WHERE FINCNUMVAL = ?1 OR FINCPRIVAL = ?1 OR FINCULTVAL = ?1 OR FINCVALDES = ?1"),
            false, n);
    });
    if (e) {
        prompter.reportError(e.at(kVentanaEliminar, QStringLiteral("btnAceptar_Click")));
        return false;
    }
    prompter.message(QStringLiteral("La validación se eliminó con éxito."), Icon::Information);
    return true;
}

std::optional<QStringList> ListaValidaciones(cClaseDatosADO& datos, Prompter& prompter)
{
    Error e;
    const RowList filas = datos.EjecutaQuery(QStringLiteral("[Numeros Validaciones de Diagnostico]"), e);
    if (e) {
        prompter.reportError(e.at(kVentanaConsulta, QStringLiteral("Load")));
        return std::nullopt;
    }
    // Both a failed read and an empty table give nullopt, but only the failure is reported to the
    // user.
    if (filas.isEmpty()) return std::nullopt;
    // In increasing order, whatever order the table gives them in.
    QList<qlonglong> numeros;
    // Nulls are skipped because toLongLong would turn them into a validation 0.
    for (int r = 0; r < filas.rowCount(); ++r)
        if (!filas.value(r, 0).isNull()) numeros << filas.value(r, 0).toLongLong();
    // Sorted as numbers, since as text "10" would come before "9". Rows 10, null, 9 give "Todas",
    // "9", "10".
    std::sort(numeros.begin(), numeros.end());
    QStringList lista{kTodas};
    for (qlonglong n : numeros) lista << QString::number(n);
    return lista;
}

void ParametroValidacion(cClaseDatosADO& datos, const QString& eleccion)
{
    // A chosen number is passed as an integer, so "12" goes as 12; "Todas" and an empty choice
    // must be caught first because toInt would make them 0.
    if (eleccion == kTodas || eleccion.isEmpty())
        datos.ParamQuery(QStringLiteral("[NumVal]"), QString(""));
    else
        datos.ParamQuery(QStringLiteral("[NumVal]"), eleccion.toInt());
}

QString TextoIncidencias(int filas)
{
    return SpanishText::count(filas, QStringLiteral("incidencia"), QStringLiteral("incidencias"));
}

}  // namespace Incidencias
