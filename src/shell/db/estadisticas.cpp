/*
 * Builds the table of application counters and reads their values from the database. The rows
 * assembled by fila are kept by filas, and ordenActualizacion flattens them into the refresh
 * order. Lee runs the statements from consultasContadores and returns bare numbers that are tied
 * to their counters by position alone. The row order, the flattening and the column order of the
 * SQL therefore have to change together.
 */
#include "shell/db/estadisticas.h"

#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/text/interaction.h"
#include "shell/db/sqlite.h"

namespace Estadisticas {

namespace {

// Derives a row's three counters from one field name and two spellings of the query. With
// "txtNumsolicitudes" the AMB counter gets the field "txtNumsolicitudesAMB" and the query "[Numero
// de solicitudes AMB]"; consultaMinusculas serves that counter alone.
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
    // Positions matter here: ordenActualizacion treats rows 0 to 3 and rows 4 to 7 differently,
    // and the SQL columns follow the same split.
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

const QList<Contador>& ordenActualizacion()
{
    static const QList<Contador> list = [] {
        QList<Contador> out;
        const QList<Fila>& f = filas();
        for (int i = 0; i < 4; ++i) out << f[i].todas << f[i].pac << f[i].amb;
        // The state rows go in by column, not by row, filling positions 12 to 23. "Solicitudes
        // cerradas", row 6, thus lands at 14 for all, 18 for PAC and 22 for AMB.
        for (int i = 4; i < 8; ++i) out << f[i].todas;
        for (int i = 4; i < 8; ++i) out << f[i].pac;
        for (int i = 4; i < 8; ++i) out << f[i].amb;
        return out;
    }();
    return list;
}

namespace {

// A CASE without ELSE yields NULL when the condition is false or NULL, and count skips NULLs. An
// empty table therefore gives 0, not NULL.
QString cuenta(const QString& condicion)
{
    return QStringLiteral("count(CASE WHEN ") + condicion + QStringLiteral(" THEN 1 END)");
}

// The 24 counters in refresh order from three statements, one scan of a table each instead of a query per
// counter: the applications; their kinds; their states. Each counts what the catalogue's query of its counter
// counts (the unique keys make the join with the applications add no rows).
QStringList consultasContadores()
{
    // The later statements use a LEFT JOIN, so a row without its application has NULL here: it
    // counts in the total but in neither PAC nor AMB.
    const QString pac = QStringLiteral(" AND D.FDECSOLPAC<>0");
    const QString amb = QStringLiteral(" AND D.FDECSOLAMB<>0");
    QStringList tipos;
    for (const char* c : {"E.FDE1SUPERFI<>0 AND E.FDE1GANADE=0", "E.FDE1GANADE<>0 AND E.FDE1SUPERFI=0",
                          "E.FDE1SUPERFI<>0 AND E.FDE1GANADE<>0"}) {
        const QString condicion = QLatin1String(c);
        // Total, PAC and AMB of one kind stay together, as in positions 3 to 11 of the refresh
        // order.
        tipos << cuenta(condicion) << cuenta(condicion + pac) << cuenta(condicion + amb);
    }
    using Funciones::EstadoSolicitud;
    const auto en = [](EstadoSolicitud e) { return QStringLiteral("E.FDE2ESTPAC=") + QString::number(int(e)); };
    // Same order as rows 4 to 7. The parentheses around the two sent states are needed because AND
    // binds tighter than OR: without them the PAC suffix would restrict only the second state.
    const QStringList porEstado = {en(EstadoSolicitud::Abierta), en(EstadoSolicitud::ListaParaImprimir),
                                   en(EstadoSolicitud::Cerrada),
                                   QLatin1Char('(') + en(EstadoSolicitud::RemesadaDisco) + QStringLiteral(" OR ") +
                                       en(EstadoSolicitud::RemesadaTelematica) + QLatin1Char(')')};
    QStringList estados;
    // The empty string comes first and leaves the condition bare, which gives the totals. The line
    // is the outer loop so that the four states of each line come out side by side.
    for (const QString& linea : {QString(), pac, amb})
        for (const QString& c : porEstado) estados << cuenta(c + linea);
    // The statements give 3, 9 and 12 columns, in that order, which makes the 24 counters.
    return {
        QStringLiteral("SELECT count(*), ") + cuenta(QStringLiteral("D.FDECSOLPAC<>0")) + QStringLiteral(", ") +
            cuenta(QStringLiteral("D.FDECSOLAMB<>0")) + QStringLiteral(" FROM D00DEC D"),
        QStringLiteral("SELECT ") + tipos.join(QStringLiteral(", ")) +
            QStringLiteral(" FROM D00DE1 E LEFT JOIN D00DEC D ON D.FDECCIFNIF = E.FDE1CIFNIF AND "
                           "D.FDECCODSOL = E.FDE1CODSOL"),
        QStringLiteral("SELECT ") + estados.join(QStringLiteral(", ")) +
            QStringLiteral(" FROM D00DE2 E LEFT JOIN D00DEC D ON D.FDECCIFNIF = E.FDE2CIFNIF AND "
                           "D.FDECCODSOL = E.FDE2CODSOL"),
    };
}

}  // namespace

QList<std::optional<qint64>> Lee(cClaseDatosADO& datos)
{
    static const QStringList consultas = consultasContadores();
    QList<std::optional<qint64>> out;
    for (const QString& sql : consultas) {
        Error e;
        const RowList filas = datos.LeerLista(sql, e);
        if (e) {
            // Busy to the end and the user declined to retry: nothing to report.
            if (!Sqlite::isBusyError(e) && datos.prompter())
                datos.prompter()->reportError(e.at(QStringLiteral("Estadisticas"), QStringLiteral("Lee")));
            // Going on would shift the positions: if the second statement failed and the third
            // ran, its values would start at 3 instead of 12.
            break;
        }
        for (int c = 0; c < filas.columnCount(); ++c) {
            // A missing row or a NULL becomes 0, which stays distinct from the empty optional of a
            // counter that was not read.
            const QVariant v = filas.hasRow() ? filas.value(c) : QVariant();
            out.append(v.isNull() ? std::optional<qint64>(0) : std::optional<qint64>(v.toLongLong()));
        }
    }
    while (out.size() < ordenActualizacion().size()) out.append(std::nullopt);
    return out;
}

}  // namespace Estadisticas
