// The program's own upgrade steps: changes made to the template after the release whose version the database
// carries in M00ENT.FENTVERSION. Their level is kept in M00NIV, so that FENTVERSION, which the agency's files carry,
// never moves.
#include "shell/upgrade/actualizacion_propia.h"

#include "shell/db/sqlite.h"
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

}  // namespace

const QList<PasoPropio>& PasosPropios()
{
    static const QList<PasoPropio> lista = {
        {1, indicesDeImportes},
    };
    return lista;
}

}  // namespace Actualizacion
