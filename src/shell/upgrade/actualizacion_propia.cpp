// The program's own upgrade steps: changes made to the template after the release whose version the database
// carries in M00ENT.FENTVERSION. Their level is kept in M00NIV, so that FENTVERSION, which the agency's files carry,
// never moves.
#include "shell/upgrade/actualizacion_propia.h"

#include <QDate>
#include <sqlite3.h>

#include "shell/db/sqlite.h"
#include "shell/text/spanish_text.h"
#include "shell/upgrade/actualizacion_pasos.h"

namespace Actualizacion {

namespace {

// Indexes of the per-application rows that the amounts are computed from and written to.
Error indicesDeImportes(Contexto& c)
{
    const QList<QPair<QString, QString>> indices = {
        {QStringLiteral("D00GAN_Solicitud"), QStringLiteral("CREATE INDEX D00GAN_Solicitud ON D00GAN (FGANCIFNIF, FGANCODSOL)")},
        {QStringLiteral("D00ICR_Solicitud"), QStringLiteral("CREATE INDEX D00ICR_Solicitud ON D00ICR (FICRCIFNIF, FICRCODSOL)")},
        {QStringLiteral("T00RIP_Solicitud"), QStringLiteral("CREATE INDEX T00RIP_Solicitud ON T00RIP (FRIPCIFNIF, FRIPCODSOL)")},
        {QStringLiteral("T00REI_Solicitud"), QStringLiteral("CREATE INDEX T00REI_Solicitud ON T00REI (FREICIFNIF, FREICODSOL)")},
        {QStringLiteral("T00RDU_Solicitud"), QStringLiteral("CREATE INDEX T00RDU_Solicitud ON T00RDU (FRDUCIFNIF, FRDUCODSOL)")},
        {QStringLiteral("M00IAD_CDN"), QStringLiteral("CREATE INDEX M00IAD_CDN ON M00IAD (CDN)")},
    };
    for (const auto& [nombre, sql] : indices)
        if (Error e = c.creaIndice(nombre, sql)) return e;
    return {};
}

// Entry dates of remitted applications typed as d/m/y are stored as dates: yyyy-mm-dd, read as the window's date
// check reads them (two-digit years in 1930-2029). Dates already stored as dates and texts that are none stay.
Error fechasDePresentacion(Contexto& c)
{
    Error e;
    SqliteStatement filas =
        c.db().prepare(QStringLiteral("SELECT Id, FDE2FECPAC FROM D00DE2 WHERE FDE2FECPAC LIKE '%/%'"), &e);
    if (e) return e;
    QList<QPair<QVariant, QString>> cambios;
    int rc = SQLITE_ROW;
    while ((rc = filas.step()) == SQLITE_ROW) {
        const QDate d = SpanishText::parseDate(filas.column(1).toString());
        if (d.isValid()) cambios.append({filas.column(0), d.toString(Qt::ISODate)});
    }
    if (rc != SQLITE_DONE) return c.db().errorFor(rc);
    filas = SqliteStatement();
    for (const auto& [id, fecha] : cambios)
        if ((e = c.ejecuta(QStringLiteral("UPDATE D00DE2 SET FDE2FECPAC = ? WHERE Id = ?"), {fecha, id}))) return e;
    return {};
}

}  // namespace

const QList<PasoPropio>& PasosPropios()
{
    static const QList<PasoPropio> lista = {
        {1, indicesDeImportes},
        {2, fechasDePresentacion},
    };
    return lista;
}

}  // namespace Actualizacion
