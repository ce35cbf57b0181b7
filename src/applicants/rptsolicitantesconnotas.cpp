#include "applicants/rptsolicitantesconnotas.h"

#include "shell/db/cclasedatosado.h"
#include "shell/text/interaction.h"

namespace {
// The applicant's display name; the notes in the order the database keeps them.
const char* const kSqlConNotas =
    "SELECT trim(trim(ifnull(S.FSOLAPELL1, '')) || ' ' || trim(ifnull(S.FSOLAPELL2, '')) || ' ' || "
    "trim(ifnull(S.FSOLNOMBRE, ''))) AS Nombre, S.FSOLCIFNIF AS CifNif, N.FNOTNOTA AS Notas "
    "FROM D00SOL S INNER JOIN D00NOT N ON N.FNOTCIFNIF = S.FSOLCIFNIF "
    "WHERE trim(ifnull(N.FNOTNOTA, '')) <> ''";
}  // namespace

rptSolicitantesConNotas::rptSolicitantesConNotas(cClaseDatosADO& datos)
    : ListingReport(QStringLiteral("rptSolicitantesConNotas"), Orientation::Landscape,
                    QStringLiteral("Fichero de Solicitantes"), QStringLiteral("Listado de solicitantes con notas")),
      datos_(datos)
{
    // Name and CIF/NIF as the alphabetical listing has them; a long note takes as many lines as it needs.
    addColumn(QStringLiteral("Apellidos y Nombre / Razón social"), QStringLiteral("Nombre"), 0, 4600);
    addColumn(QStringLiteral("CIF/NIF"), QStringLiteral("CifNif"), 4700, 880);
    addColumn(QStringLiteral("Notas"), QStringLiteral("Notas"), 5680, printWidth - 5680)
        .wrapped(true)
        .aligned(Align::Left, VAlign::Top);
}

void rptSolicitantesConNotas::reportStart()
{
    ListingReport::reportStart();
    Error e;
    setRows(ReportRows::fromQuery(datos_, QString::fromLatin1(kSqlConNotas), {}, &e));
    if (e && datos_.prompter())
        datos_.prompter()->reportError(e.at(name(), QStringLiteral("ActiveReport_ReportStart")));
}
