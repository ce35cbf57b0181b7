/*
 * Finds what an old enclosure reference became by matching it against the old side of the
 * ConvSigPac table. The query is registered under its name, the five parts of the reference go in
 * as parameters, and each row found becomes one RecintoCambiado, in rowid order. A reference with
 * no match gives an empty list and no error, so callers must look at `error` to tell that from a
 * failed read.
 */
#include "declaration/recintos_cambiados.h"

#include "shell/db/cclasedatosdao.h"
#include "shell/text/funciones_formularios.h"
#include "shell/text/funciones_numeros.h"
#include "shell/text/value_readers.h"

namespace Declaracion {

namespace {

const QString kConsultaRecintos = QStringLiteral("Consulta Recintos");

// The agency's stored query, kept here as the program's own text. The conversion table carries no area of the new
// enclosure, so it reads as null.
void registraConsultaRecintos()
{
    // A function-local static is initialized once, on the first call, so later lookups don't
    // register the query again.
    static const bool hecho = [] {
        cClaseDatosDAO::registerStoredQuery(
            kConsultaRecintos,
            QStringLiteral("SELECT PROV_N, MUN_N, POL_N, PARC_N, RECINTO_N, USO_N, NULL AS SUP_N, NU_AREA_CORTE FROM "
                           "ConvSigPac WHERE PROV_A = :PROV AND MUN_A = :MUNI AND POL_A = :POL AND PARC_A = :PARC AND "
                           "RECINTO_A = :RECINTO ORDER BY rowid"));
        return true;
    }();
    (void)hecho;
}

// The stored figure is divided by 100: 12345 becomes 123.45.
double hectareas(const QVariant& v) { return Funciones::Redondea(Values::asNumber(v) / 100.0, 2); }

}  // namespace

QList<RecintoCambiado> ConsultaRecintosCambiados(cClaseDatosDAO& incidencias, const QString& provincia,
                                                 const QString& municipio, qint64 poligono, qint64 parcela,
                                                 qint64 recinto, Error& error)
{
    registraConsultaRecintos();
    incidencias.ParamQuery(QStringLiteral("PROV"), Funciones::RellenaCerosTexto(provincia.trimmed(), 2));
    incidencias.ParamQuery(QStringLiteral("MUNI"), Funciones::RellenaCerosTexto(municipio.trimmed(), 3));
    incidencias.ParamQuery(QStringLiteral("POL"), poligono);
    incidencias.ParamQuery(QStringLiteral("PARC"), parcela);
    incidencias.ParamQuery(QStringLiteral("RECINTO"), recinto);
    const RowList l = incidencias.EjecutaQuery(kConsultaRecintos, error);
    QList<RecintoCambiado> out;
    if (error) return out;
    // Values are taken by position, so this list, the SELECT and the field order of
    // RecintoCambiado must change together.
    for (const QVariantList& r : l.rows())
        out.append({Values::asText(r.value(0)), Values::asText(r.value(1)), Values::asInteger(r.value(2)),
                    Values::asInteger(r.value(3)), Values::asInteger(r.value(4)), Values::asText(r.value(5)),
                    hectareas(r.value(6)), hectareas(r.value(7))});
    return out;
}

}  // namespace Declaracion
