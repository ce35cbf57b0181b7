/*
 * Replaces the table of incidence descriptions from an outside SQLite file, and reads one code's
 * texts and field pairs for display. The import loads the whole source and closes it before it
 * touches the local table. It then remembers the two local marks of each code, deletes all rows
 * and inserts the new ones in one transaction. Cancelling, or a failed delete or insert, rolls
 * that transaction back.
 */
#include "incidences/descripciones.h"

#include <QHash>
#include <sqlite3.h>
#include <utility>

#include "incidences/diagnostico.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/text/interaction.h"

namespace Incidencias {

namespace {

const QString kTablaDescripciones = QStringLiteral("M00VAL");

QString textoDescripcion(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

}  // namespace

ResultadoDescripciones ImportarDescripciones(cClaseDatosADO& datos, Prompter& prompter, ProgressWindow& ventana,
                                             const QString& fichero)
{
    // Hides the progress window before the error is shown. It does not roll back, so a caller
    // inside the transaction must cancel it first.
    const auto falla = [&](Error e) {
        ventana.Oculta();
        prompter.reportError(e.at(QStringLiteral("Funciones"), QStringLiteral("ImportarDescripciones")));
        return ResultadoDescripciones::Fallido;
    };
    ProgressSink& progreso = ventana.Muestra(kTituloDescripciones, QString(), true);
    SqliteDatabase origen;
    if (Error e = cClaseDatosDAO::openFile(fichero, true, origen)) return falla(e);
    Error e;
    SqliteStatement st = origen.prepareSingle(
        QStringLiteral("SELECT INCIDENCIA, DESCRIPCION, DESC_EFECTO, CVD FROM validaciones ORDER BY INCIDENCIA"), &e);
    if (e) return falla(e);
    QList<QVariantList> filas;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) filas.append({st.column(0), st.column(1), st.column(2), st.column(3)});
    // Any end other than SQLITE_DONE means the read broke off; going on would replace the table
    // with part of the descriptions.
    if (rc != SQLITE_DONE) return falla(origen.errorFor(rc));
    // The statement is released first because SQLite does not fully close a connection that still
    // has a live statement.
    st = SqliteStatement();
    origen.close();
    if (filas.isEmpty()) {
        ventana.Oculta();
        return ResultadoDescripciones::Vacio;
    }
    progreso.setRange(0, int(filas.size()));

    // The sheet kind and payment flag of each code stay with it.
    const RowList antes =
        datos.LeerLista(QStringLiteral("SELECT FVALNUMINC, FVALINCDES, FVALEFEPAG FROM M00VAL ORDER BY rowid"), {}, e);
    if (e) return falla(e);
    // Must be filled before the DELETE, which removes the marks with their rows. If a code is
    // repeated, the row with the lowest rowid wins; rows with a Null code are passed over.
    QHash<qint64, std::pair<QVariant, QVariant>> marcas;
    for (int r = 0; r < antes.rowCount(); ++r)
        if (!antes.value(r, 0).isNull() && !marcas.contains(antes.value(r, 0).toLongLong()))
            marcas.insert(antes.value(r, 0).toLongLong(), {antes.value(r, 1), antes.value(r, 2)});

    if ((e = datos.AbrirTransaccion())) return falla(e);
    if ((e = datos.Ejecutar(QStringLiteral("DELETE FROM M00VAL"), false))) {
        (void)datos.CancelarTransaccion();
        return falla(e);
    }
    for (int i = 0; i < filas.size(); ++i) {
        // Checked before each insert. Once the last row is in there is no further check, and the
        // import is committed.
        if (progreso.cancelled()) {
            (void)datos.CancelarTransaccion();
            ventana.Oculta();
            prompter.message(kProcesoCancelado, Icon::Warning);
            return ResultadoDescripciones::Cancelado;
        }
        const QVariantList& f = filas.at(i);
        progreso.setText(QStringLiteral("Incidencia ") + textoDescripcion(f.at(0)));
        // A code that is not in the hash yields a pair of Null values, so new codes are stored
        // with both marks empty.
        const auto marca = marcas.value(f.at(0).toLongLong());
        datos.Campo(kTablaDescripciones, QStringLiteral("FVALNUMINC"), f.at(0));
        datos.Campo(kTablaDescripciones, QStringLiteral("FVALDESCRI"), f.at(1));
        datos.Campo(kTablaDescripciones, QStringLiteral("FVALCVD"), f.at(3));
        // Two column names differ by little: FVALEFPAGO takes the effect text of the source, while
        // FVALEFEPAG below takes the mark kept from the old row.
        datos.Campo(kTablaDescripciones, QStringLiteral("FVALEFPAGO"), f.at(2));
        datos.Campo(kTablaDescripciones, QStringLiteral("FVALINCDES"), marca.first);
        datos.Campo(kTablaDescripciones, QStringLiteral("FVALEFEPAG"), marca.second);
        if ((e = datos.Nuevo(kTablaDescripciones, false))) {
            (void)datos.CancelarTransaccion();
            return falla(e);
        }
        progreso.setValue(i + 1);
    }
    if ((e = datos.ConfirmarTransaccion())) return falla(e);
    ventana.Oculta();
    prompter.message(QStringLiteral("Se han importado ") + QString::number(filas.size()) +
                         QStringLiteral(" descripciones de incidencias"),
                     Icon::Information);
    return ResultadoDescripciones::Importado;
}

bool LeeDescripcion(cClaseDatosADO& datos, Prompter& prompter, qint64 codigo, DescripcionIncidencia& d)
{
    Error e;
    // False stands for both a failed read and a missing row; e tells them apart, and with it which
    // message is shown.
    if (!datos.LeerFila(kTablaDescripciones, QStringLiteral("FVALNUMINC = ?"), {codigo}, e)) {
        if (e)
            prompter.reportError(e.at(kVentanaDescripciones, QStringLiteral("cmdAceptar_Click")));
        else
            prompter.message(kNoExisteIncidencia, Icon::Information);
        return false;
    }
    // Reset once the row is found, so that no pairs of an earlier code remain; if there is no row,
    // the caller's d is unchanged.
    d = DescripcionIncidencia();
    d.descripcion = textoDescripcion(datos.Campo(kTablaDescripciones, QStringLiteral("FVALDESCRI")));
    d.efecto = textoDescripcion(datos.Campo(kTablaDescripciones, QStringLiteral("FVALEFPAGO")));
    d.campos = textoDescripcion(datos.Campo(kTablaDescripciones, QStringLiteral("FVALCVD")));
    // This is a success with an empty conversion list: the texts are filled and M00INC is not
    // read.
    if (d.campos.contains(QStringLiteral("NO SE REQUIEREN"), Qt::CaseInsensitive)) return true;
    const RowList pares = datos.LeerLista(
        QStringLiteral("SELECT FINCCAMDBF, FINCCAMMDB FROM M00INC WHERE FINCCODIGO = ? ORDER BY rowid"), {codigo}, e);
    // The three texts are already in d at this point, so after a false result d must not be taken
    // as complete.
    if (e) {
        prompter.reportError(e.at(kVentanaDescripciones, QStringLiteral("cmdAceptar_Click")));
        return false;
    }
    for (int r = 0; r < pares.rowCount(); ++r)
        d.conversion << textoDescripcion(pares.value(r, 0)) + QStringLiteral(" = ") +
                            textoDescripcion(pares.value(r, 1));
    return true;
}

}  // namespace Incidencias
