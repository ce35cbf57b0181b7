/*
 * Moves the line grids of the scheme windows between their tables and memory. LeeLineas loads the
 * rows, ReemplazaLineas writes them all back, BorraLinea removes a single stored one, and
 * NumeraLineas brings the grid's numbers in line with the stored ones. The table is described by
 * its name and field prefix, from which the key fields are built. ReemplazaLineas opens no
 * transaction and counts on the caller's.
 */
#include "schemes/lineas_complementarias.h"

#include <QRegularExpression>

#include "shell/db/cclasedatosado.h"

namespace Complementarias {

QList<QVariantList> LeeLineas(cClaseDatosADO& datos, const QString& consulta, const QString& cifNif, int solicitud,
                              Error& error)
{
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    datos.ParamQuery(QStringLiteral("[Solicitud]"), solicitud);
    const RowList filas = datos.EjecutaQuery(consulta, error);
    if (error) return {};
    return filas.rows();
}

namespace {

// Table and field names are the program's own, never typed: a name of another shape is a fault of the caller.
Error nombresPropios(const QString& tabla, const QString& prefijo)
{
    // Both names become part of the statement text, where a ? placeholder cannot stand for them.
    // An empty name is refused too, as + asks for at least one character.
    static const QRegularExpression nombre(QStringLiteral("^[A-Za-z0-9]+$"));
    if (!nombre.match(tabla).hasMatch() || !nombre.match(prefijo).hasMatch())
        return Error::make(ErrorNumber::ItemNotFound, tabla + QStringLiteral(" ") + prefijo);
    return {};
}

QString claveLinea(const QString& prefijo)
{
    // Each %1 takes the prefix, so "FCTR" gives FCTRCIFNIF, FCTRCODSOL and FCTRNUMORD. The values
    // must be bound in that order.
    return QStringLiteral("%1CIFNIF=? AND %1CODSOL=? AND %1NUMORD=?").arg(prefijo);
}

}  // namespace

Error ReemplazaLineas(cClaseDatosADO& datos, const QString& tabla, const QString& prefijo, const QString& cifNif,
                      int solicitud, const QList<QVariantMap>& filas)
{
    if (Error e = nombresPropios(tabla, prefijo)) return e;
    const QString cif = prefijo + QStringLiteral("CIFNIF");
    const QString sol = prefijo + QStringLiteral("CODSOL");
    // Runs even when filas is empty, which is how a grid emptied by the user is saved. An insert
    // that fails later leaves the old lines deleted unless the transaction is rolled back.
    if (Error e = datos.Ejecutar(QStringLiteral("DELETE FROM %1 WHERE %2=? AND %3=?").arg(tabla, cif, sol), false,
                                 {cifNif, solicitud}))
        return e;
    int orden = 0;
    for (const QVariantMap& fila : filas) {
        if (Error e = datos.InicializaTabla(tabla)) return e;
        for (auto it = fila.cbegin(); it != fila.cend(); ++it) datos.Campo(tabla, it.key(), it.value());
        datos.Campo(tabla, cif, cifNif);
        datos.Campo(tabla, sol, solicitud);
        datos.Campo(tabla, prefijo + QStringLiteral("NUMORD"), ++orden);
        if (Error e = datos.Nuevo(tabla, false)) return e;
    }
    return {};
}

Guardado BorraLinea(cClaseDatosADO& datos, Prompter& prompter, const QString& tabla, const QString& prefijo,
                    const QString& cifNif, int solicitud, const QVariant& numero, const QStringList& cultivos,
                    bool& guardada)
{
    Guardado g;
    guardada = false;
    if ((g.error = nombresPropios(tabla, prefijo))) return g;
    const QVariantList clave{cifNif, solicitud, numero};
    const RowList r =
        datos.LeerLista(QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(tabla, claveLinea(prefijo)), clave, g.error);
    // With no error set, guardada false means the line was never stored, and the caller has only
    // its grid to update.
    if (g.error || r.isEmpty()) return g;
    // Says that the line was found, not that it was deleted: the frame may still refuse, and the
    // returned Guardado tells. The other lines keep their numbers, so deleting 2 of 3 leaves 1 and
    // 3 until the next full save.
    guardada = true;
    return GuardaEnSolicitud(datos, prompter, cifNif, solicitud, cultivos, {}, [&] {
        return datos.Ejecutar(QStringLiteral("DELETE FROM %1 WHERE %2").arg(tabla, claveLinea(prefijo)), false, clave);
    });
}

void NumeraLineas(RowEditor& editor, int columna)
{
    for (int r = 0; r < editor.rowCount(); ++r)
        if (editor.value(r, columna) != QVariant(r + 1)) editor.setValue(r, columna, r + 1);
}

RowEditor::RowCheck ComprobacionLinea(RowEditor::RowCheck propia, std::function<bool()> preguntar,
                                      std::function<bool()> confirma, std::function<void()> descarta)
{
    // The functions are moved into the check, which outlives this call. propia and preguntar may
    // be empty, but confirma and descarta are called untested and must be given whenever preguntar
    // is.
    return [propia = std::move(propia), preguntar = std::move(preguntar), confirma = std::move(confirma),
            descarta = std::move(descarta)](int fila) -> std::optional<Refusal> {
        if (propia)
            if (auto r = propia(fila)) return r;
        if (!preguntar || !preguntar()) return std::nullopt;
        if (!confirma()) return Refusal{};  // the question was the message
        descarta();
        return std::nullopt;
    };
}

}  // namespace Complementarias
