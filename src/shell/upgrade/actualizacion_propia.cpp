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

// The variety "000" for the products that keep it in the agency's campaign files and the graphic delimiter's file,
// so that their parcels find it: named as the product, with the values of the product's first variety.
Error variedadesCero(Contexto& c)
{
    static const char* const productos[] = {"003", "020", "040", "041", "042", "043", "052", "055", "059", "060",
                                            "061", "063", "064", "065", "066", "073", "074", "077", "078", "080",
                                            "081", "082", "083", "086", "090", "095", "097", "100", "102", "103",
                                            "113", "117", "122", "210", "237"};
    const QString valores = QStringLiteral(
        "FVARISM1, FVARISM3, FVARISM4, FVARISM5, FVARISM7, FVARISM9, FVARIS9A, FVARISM12, FVARISM13, FVARISM14, "
        "FVARISMPV, FVARISM16, FVARIMED21, FVARISM2, FVARISM6, FVARISM8, FVARISM10, FVARIZM, FVARIZD, FVARUSOSIG, "
        "FVARLINAYU, FVARISM11, FVARISM15");
    for (const char* producto : productos) {
        const QString codigo = QLatin1String(producto);
        Error e;
        const bool falta =
            c.db().scalar(QStringLiteral("SELECT count(*) FROM M00PRD WHERE FPRDCODIGO = ?"), {codigo}, &e).toInt() > 0 &&
            !e &&
            c.db().scalar(QStringLiteral("SELECT count(*) FROM M00VAR WHERE FVARCODPRD = ? AND FVARCODIGO = '000'"),
                          {codigo}, &e)
                    .toInt() == 0;
        if (e) return e;
        if (!falta) continue;
        if ((e = c.ejecuta(QStringLiteral("INSERT INTO M00VAR (Id, FVARCODPRD, FVARCODIGO, FVARNOMBRE, ") + valores +
                               QStringLiteral(") SELECT (SELECT coalesce(max(Id), 0) + 1 FROM M00VAR), P.FPRDCODIGO, "
                                              "'000', P.FPRDNOMBRE, ") +
                               valores +
                               QStringLiteral(" FROM M00PRD P LEFT JOIN (SELECT * FROM M00VAR WHERE FVARCODPRD = ? "
                                              "ORDER BY Id LIMIT 1) ON 1 WHERE P.FPRDCODIGO = ? LIMIT 1"),
                           {codigo, codigo})))
            return e;
    }
    return {};
}

// The other communities, which the look-ups of a community of origin offer (the region's own is left out there).
Error otrasComunidades(Contexto& c)
{
    static const char* const comunidades[][2] = {
        {"02", "ALBERANIA"}, {"03", "BALDESCA"}, {"04", "CASTRELIA"}, {"05", "DUMANCIA"}, {"06", "ESTREMIA"},
        {"07", "FONDARA"},   {"08", "GALVENTIA"}, {"09", "HORNALIA"}, {"10", "ISTRAVIA"}, {"11", "LORMANCIA"},
        {"12", "MONDELIA"},  {"13", "NAVERIA"},   {"14", "OSMARIA"},  {"15", "PERDANIA"}, {"16", "RIVANCIA"},
        {"17", "SOLVARIA"},  {"18", "TREMANIA"},  {"19", "VELDANIA"},
    };
    for (const auto& [codigo, nombre] : comunidades)
        if (Error e = c.filaSiFalta(QStringLiteral("M00CMA"), {QStringLiteral("FCMACODIGO"), QStringLiteral("FCMANOMBRE")},
                                    {QLatin1String(codigo), QLatin1String(nombre)}))
            return e;
    return {};
}

}  // namespace

const QList<PasoPropio>& PasosPropios()
{
    static const QList<PasoPropio> lista = {
        {1, indicesDeImportes},
        {2, variedadesCero},
        {3, otrasComunidades},
    };
    return lista;
}

}  // namespace Actualizacion
