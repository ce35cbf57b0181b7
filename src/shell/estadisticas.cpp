/*
 * Defines the rows of a statistics table and reads their counters. Each row pairs three fields
 * (total, PAC and AMB) with the named queries that fill them. ordenActualizacion flattens the rows
 * into the order in which the queries run, and Lee returns its results in that same order, so a
 * caller matches value and field by index.
 */
#include "shell/estadisticas.h"

#include "shell/cclasedatosado.h"

namespace Estadisticas {

namespace {

// The first spelling serves the total and PAC queries, the second only the AMB one.
// "txtNumsolicitudes" thus yields txtNumsolicitudesPAC with "[Numero de Solicitudes PAC]" and
// txtNumsolicitudesAMB with "[Numero de solicitudes AMB]".
Fila fila(const char* etiqueta, const char* campo, const char* consulta, const char* consultaMinusculas)
{
    // The catalogue writes the PAC and AMB names of a row in its own letter case: "[Numero de Solicitudes PAC]"
    // beside "[Numero de solicitudes AMB]".
    const QString c = QLatin1String(campo);
    const QString q = QString::fromUtf8(consulta);
    const QString m = QString::fromUtf8(consultaMinusculas);
    return {QString::fromUtf8(etiqueta),
            {c, QLatin1Char('[') + q + QLatin1Char(']')},
            {c + QStringLiteral("PAC"), QLatin1Char('[') + q + QStringLiteral(" PAC]")},
            {c + QStringLiteral("AMB"), QLatin1Char('[') + m + QStringLiteral(" AMB]")}};
}

}  // namespace

const QList<Fila>& filas()
{
    static const QList<Fila> list{
        fila("Solicitudes grabadas:", "txtNumsolicitudes", "Numero de Solicitudes", "Numero de solicitudes"),
        fila("Solicitudes de Superficies:", "txtNumSuperficie", "Numero de solicitudes de superficies",
             "Numero de solicitudes de superficies"),
        fila("Solicitudes de Ganadería:", "txtNumGanaderas", "Numero de solicitudes de primas ganaderas",
             "Numero de solicitudes de primas ganaderas"),
        fila("Superficies y Ganadería:", "txtNumAmbas", "Numero de solicitudes de ambos tipos",
             "Numero de solicitudes de ambos tipos"),
        fila("Solicitudes abiertas:", "txtNumAbiertas", "Numero de solicitudes abiertas",
             "Numero de solicitudes abiertas"),
        fila("Solicitudes listas para imprimir:", "txtNumListas", "Numero de solicitudes listas",
             "Numero de solicitudes listas"),
        fila("Solicitudes cerradas:", "txtNumcerradas", "Numero de solicitudes cerradas",
             "Numero de solicitudes cerradas"),
        fila("Solicitudes remesadas:", "txtNumRemesadas", "Numero de solicitudes remesadas",
             "Numero de solicitudes remesadas"),
    };
    return list;
}

// The first four rows go row by row, the last four column by column: 12 + 4 + 4 + 4 = 24 counters.
// The fifth row's total, PAC and AMB are therefore at 12, 16 and 20. The bounds are fixed, so a
// row added to filas needs them changed too.
const QList<Contador>& ordenActualizacion()
{
    static const QList<Contador> list = [] {
        QList<Contador> out;
        const QList<Fila>& f = filas();
        for (int i = 0; i < 4; ++i) out << f[i].todas << f[i].pac << f[i].amb;
        for (int i = 4; i < 8; ++i) out << f[i].todas;
        for (int i = 4; i < 8; ++i) out << f[i].pac;
        for (int i = 4; i < 8; ++i) out << f[i].amb;
        return out;
    }();
    return list;
}

// Stops at the first query that fails and fills the rest with nullopt: a failure on the fifth
// leaves 4 values and 20 nullopts. No row or a null value counts as 0, which keeps "none" apart
// from "not read".
QList<std::optional<qint64>> Lee(cClaseDatosADO& datos)
{
    QList<std::optional<qint64>> out;
    for (const Contador& c : ordenActualizacion()) {
        std::optional<RowList> rows = datos.EjecutaQuery(c.consulta);
        if (!rows) break;
        const QVariant v = rows->hasRow() ? rows->value(0) : QVariant();
        out.append(v.isNull() ? std::optional<qint64>(0) : std::optional<qint64>(v.toLongLong()));
    }
    while (out.size() < ordenActualizacion().size()) out.append(std::nullopt);
    return out;
}

}  // namespace Estadisticas
