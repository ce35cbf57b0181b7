/*
 * Works out which start year to show beside eleven sub-measures of an application, and formats the
 * applicant text for the windows that show it. A fixed table ties each caption to the header flags
 * that ask for the sub-measure and to its year, either a column or a constant. Two named queries
 * bring the applicant's years and the header, and one pass over the table joins them. The eleven
 * lines come back in table order even when nothing was asked for or a query failed, so the caller
 * must look at error.
 */
#include "declaration/submedidas_anyo.h"

#include <QStringList>

#include "shell/db/cclasedatosado.h"
#include "shell/text/value_readers.h"

namespace Declaracion {

QString TextoSolicitanteSubmedidas(const QString& cifNif, const QString& nombre, const QString& solicitud)
{
    return cifNif + QLatin1Char(' ') + nombre + QStringLiteral(" Solicitud: ") + solicitud;
}

QList<LineaSubmedidaAnyo> SubmedidasAnyoInicio(cClaseDatosADO& datos, const QString& cifNif, int solicitud,
                                               Error& error)
{
    // banderas are alternatives, so one set flag is enough. fijo decides how anyo is read: as the
    // year itself when true, as a column name of the years query when false.
    struct Linea {
        const char* titulo;
        QStringList banderas;
        const char* anyo;  // a column of M00SMI, or the fixed year
        bool fijo;
    };
    static const QList<Linea> lineas = {
        {" Submedida 1: apicultura para la conservación de la biodiversidad.",
         {QStringLiteral("FDECSOLS1A"), QStringLiteral("FDECSOLS1B")},
         "AÑOSM1",
         false},
        {" Submedida 2: razas autóctonas puras en peligro de extinción.",
         {QStringLiteral("FDECSOLSM2")},
         "AÑOSM2",
         false},
        {" Submedida 3: agricultura ecológica.", {QStringLiteral("FDECSOLSM3")}, "AÑOSM3", false},
        {" Submedida 4: ganadería ecológica.", {QStringLiteral("FDECSOLSM4")}, "AÑOSM4", false},
        {" Submedida 5: producción integrada en arroz.", {QStringLiteral("FDECSOLSM5")}, "2009", true},
        {" Submedida 7: producción integrada en olivar en cuencas vertientes",
         {QStringLiteral("FDECSOLSM7")},
         "2009",
         true},
        {" Submedida 9: mantenimiento del castaño.",
         {QStringLiteral("FDECSOLS9A"), QStringLiteral("FDECSOLS9B")},
         "2009",
         true},
        {" Submedida 12: agricultura de conservación en cultivos herbáceos en pendiente.",
         {QStringLiteral("FDECSOLS12")},
         "2010",
         true},
        {" Submedida 13: producción integrada de alfalfa.", {QStringLiteral("FDECSOLS13")}, "AÑOSM13", false},
        {" Submedida 14: agricultura de conservación del viñedo.", {QStringLiteral("FDECSOLS14")}, "2011", true},
        {" Submedida 16: producción integrada para remolacha de siembra otoñal.",
         {QStringLiteral("FDECSOLS16")},
         "2011",
         true},
    };
    // Both parameters have to be in place before the first query; nothing sets them again for the
    // second.
    datos.ParamQuery(QStringLiteral("[CIFNIF]"), cifNif);
    datos.ParamQuery(QStringLiteral("[Solicitud]"), solicitud);
    const RowList anyos = datos.EjecutaQuery(QStringLiteral("[Submedidas declaradas y año de inicio]"), error);
    RowList cabecera;
    // Skipped after a failure so that the first error is the one returned; cabecera then stays
    // empty and no year is filled in.
    if (!error) cabecera = datos.EjecutaQuery(QStringLiteral("[Consulta Linea DG]"), error);

    QList<LineaSubmedidaAnyo> r;
    for (const Linea& l : lineas) {
        LineaSubmedidaAnyo linea{QString::fromUtf8(l.titulo), {}};
        bool pedida = false;
        // Sub-measure 1, for instance, counts as asked for with FDECSOLS1A or FDECSOLS1B alone.
        for (const QString& b : l.banderas) pedida = pedida || Values::asFlag(cabecera.value(b));
        // Column names such as AÑOSM1 hold a non-ASCII letter and need fromUtf8 to match; the
        // fixed years are plain digits, so Latin-1 is enough.
        if (cabecera.hasRow() && pedida) {
            // An applicant without a recorded year shows none.
            linea.anyo = l.fijo ? QString::fromLatin1(l.anyo) : Values::asText(anyos.value(QString::fromUtf8(l.anyo)));
        }
        r << linea;
    }
    return r;
}

}  // namespace Declaracion
