/*
 * Gives the maintenance windows their common steps: padding a typed code, looking for a repeated
 * value, deleting a row after a question and wording a count. ExisteOtro hands its error back for
 * the caller to report, while BorraFila reports through the Prompter itself and returns just a
 * bool.
 */
#include "admin/mantenimiento.h"

#include <QDir>
#include <QFileInfo>

#include "shell/db/cclasedatosado.h"
#include "shell/text/funciones_relleno.h"
#include "shell/text/interaction.h"
#include "shell/text/spanish_text.h"

namespace Administracion {

QString RellenaCodigo(const QString& tecleado)
{
    const QString t = tecleado.trimmed();
    if (t.isEmpty()) return {};
    // Typing " 12 " gives "0012".
    return Funciones::RellenarIzquierda(t, 4, QStringLiteral("0"));
}

Error ExisteOtro(cClaseDatosADO& datos, const QString& tabla, const QString& columna, const QString& valor,
                 const QString& columnaCodigo, const QString& codigoLeido, bool& existe, bool sinMayusculas)
{
    existe = false;
    Error error;
    // Table and column names are the callers' constants; only values are bound.
    const RowList filas =
        datos.LeerLista(QStringLiteral("SELECT %1, %2 FROM %3").arg(columnaCodigo, columna, tabla), {}, error);
    if (error) return error;
    const Qt::CaseSensitivity cs = sinMayusculas ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // The comparison runs here rather than in the SELECT, so that blanks around either value and,
    // with sinMayusculas, letter case do not count.
    for (int r = 0; r < filas.rowCount(); ++r) {
        const QString otroCodigo = filas.value(r, 0).toString();
        // The edited row is skipped by its code: with codigoLeido "0003", row 0003 may hold the
        // value but row 0005 may not.
        if (!codigoLeido.isEmpty() && otroCodigo == codigoLeido) continue;
        if (QString::compare(filas.value(r, 1).toString().trimmed(), valor.trimmed(), cs) == 0) {
            existe = true;
            break;
        }
    }
    return {};
}

bool BorraFila(cClaseDatosADO& datos, Prompter& prompter, const QString& tabla, const QString& columnaCodigo,
               const QString& codigo, const QString& ventana, const std::function<Error()>& conLaFila)
{
    if (prompter.ask(kPreguntaBorrar, Buttons::YesNo, Answer::No, Icon::Warning) != Answer::Yes) return false;
    Error e;
    const QString condicion = columnaCodigo + QStringLiteral(" = ?");
    // A false result has two meanings: with e set the read failed, without it the row has gone.
    if (!datos.LeerFila(tabla, condicion, {codigo}, e)) {
        if (e)
            prompter.reportError(e.at(ventana, QStringLiteral("Borrar")));
        else
            prompter.message(kBorradoPorOtro, Icon::Information);
        return false;
    }
    // An error from Borrar returns before conLaFila runs, and an error from either one makes the
    // whole delete fail.
    e = conLaFila ? datos.EnTransaccion([&]() -> Error {
        if (Error x = datos.Borrar(tabla, false)) return x;
        return conLaFila();
    })
                  : datos.Borrar(tabla, true);
    if (e) {
        prompter.reportError(e.at(ventana, QStringLiteral("Borrar")));
        return false;
    }
    return true;
}

QString CarpetaDeFichero(const QString& fichero)
{
    if (fichero.isEmpty()) return {};
    return QDir::toNativeSeparators(QFileInfo(fichero).absolutePath());
}

QString TextoRegistros(int filas)
{
    return SpanishText::count(filas, QStringLiteral("registro"), QStringLiteral("registros"));
}

}  // namespace Administracion
