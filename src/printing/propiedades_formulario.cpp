/*
 * Gathers the data that the printed forms of one application share, filling a
 * PropiedadesFormulario from a series of small reads. It queries the tables itself instead of
 * using the header buffers. A missing row leaves the defaults in place, while a failed read
 * returns its error at once with the structure partly filled.
 */
#include "printing/propiedades_formulario.h"

#include "shell/db/cclasedatosado.h"
#include "shell/text/funciones_texto.h"

namespace Impresion {

namespace {

// Removes trailing white space only; a text of nothing but spaces comes back empty.
QString recortaDerecha(QString v)
{
    while (!v.isEmpty() && v.back().isSpace()) v.chop(1);
    return v;
}

}  // namespace

Error LeePropiedadesFormulario(cClaseDatosADO& datos, const QString& cifNif, int solicitud, bool borrador,
                               PropiedadesFormulario& p)
{
    p = PropiedadesFormulario();
    p.cifNif = cifNif;
    p.solicitud = QString::number(solicitud);
    p.borrador = borrador;
    p.cifNif1 = Funciones::ParteCifNif(cifNif, 1, true, 4);
    p.cifNif2 = Funciones::ParteCifNif(cifNif, 2, true, 4);
    p.cifNif3 = Funciones::ParteCifNif(cifNif, 3, true, 4);

    Error e;
    const RowList sol =
        datos.LeerLista(QStringLiteral("SELECT FSOLAPELL1, FSOLAPELL2, FSOLNOMBRE, FSOLNUMEXP, FSOLPARSUP FROM D00SOL "
                                       "WHERE FSOLCIFNIF = ?"),
                        {cifNif}, e);
    if (e) return e;
    if (sol.hasRow()) {
        // "LOPEZ  ", "RUIZ" and "ANA " give "LOPEZ RUIZ ANA". When only the first value is filled,
        // the joining spaces left at the end go with trimmed().
        p.nombre =
            (recortaDerecha(sol.value(0).toString()) + QLatin1Char(' ') + recortaDerecha(sol.value(1).toString()) +
             QLatin1Char(' ') + recortaDerecha(sol.value(2).toString()))
                .trimmed();
        p.numExp = sol.value(3).toString();
        p.derB3 = sol.value(4).toLongLong() != 0;
    }

    // A draft does not even read the control code, so dc keeps its default, as it does when the
    // row is missing or FDE2DC is null.
    if (!borrador) {
        const RowList de2 =
            datos.LeerLista(QStringLiteral("SELECT FDE2DC FROM D00DE2 WHERE FDE2CIFNIF = ? AND FDE2CODSOL = ?"),
                            {cifNif, solicitud}, e);
        if (e) return e;
        if (de2.hasRow() && !de2.value(0).isNull()) p.dc = de2.value(0).toString();
    }

    const RowList de1 =
        datos.LeerLista(QStringLiteral("SELECT FDE1MODIFI FROM D00DE1 WHERE FDE1CIFNIF = ? AND FDE1CODSOL = ?"),
                        {cifNif, solicitud}, e);
    if (e) return e;
    // An application without a D00DE1 row counts as not being a modification.
    p.modificacion = de1.hasRow() && de1.value(0).toLongLong() != 0;

    const RowList imp = datos.LeerLista(QStringLiteral("SELECT * FROM D00IMP WHERE FIMPCIFNIF = ? AND FIMPCODSOL = ?"),
                                        {cifNif, solicitud}, e);
    if (e) return e;
    if (imp.hasRow()) {
        // Columns are picked by name, so a new FIMPN... count reaches the forms without a change
        // here. The key columns FIMPCIFNIF and FIMPCODSOL do not match the prefix. Names are put
        // in capitals because the counts are looked up that way, and a null count becomes 0.
        for (int c = 0; c < imp.columnCount(); ++c) {
            const QString campo = imp.columnName(c).toUpper();
            if (campo.startsWith(QLatin1String("FIMPN")) || campo == QLatin1String("FIMPTOTIMP"))
                p.paginas.set(campo, imp.value(c).toInt());
        }
        p.totImp = p.paginas[QStringLiteral("FIMPTOTIMP")];
    }

    // Both parameters must be set before the named query runs.
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    datos.ParamQuery(QStringLiteral("[Solicitud]"), solicitud);
    const RowList municipio = datos.EjecutaQuery(QStringLiteral("[Municipio de solicitante]"), e);
    if (e) return e;
    if (municipio.hasRow()) p.municipio = municipio.value(0).toString();
    return {};
}

}  // namespace Impresion
