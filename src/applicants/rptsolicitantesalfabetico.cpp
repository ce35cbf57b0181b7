#include "applicants/rptsolicitantesalfabetico.h"


namespace {

// The name as the applicant lists show it: both surnames and the first name, each trimmed, joined by blanks.
const char* const kSql =
    "SELECT trim(trim(ifnull(S.FSOLAPELL1, '')) || ' ' || trim(ifnull(S.FSOLAPELL2, '')) || ' ' || "
    "trim(ifnull(S.FSOLNOMBRE, ''))) AS Nombre, S.FSOLCIFNIF AS CifNif, S.FSOLDIRECC AS Domicilio, "
    "M.FMUNNOMBRE AS Municipio, P.FPRVNOMBRE AS Provincia, S.FSOLCODPOS AS CP, S.FSOLNUMEXP AS Expediente "
    "FROM D00SOL S "
    "LEFT JOIN M00MUN M ON M.FMUNCODPRV = S.FSOLCODPRV AND M.FMUNCODMUN = S.FSOLCODMUN "
    "LEFT JOIN M00PRV P ON P.FPRVCODPRV = S.FSOLCODPRV "
    "ORDER BY Nombre COLLATE ESPANOL, S.FSOLCIFNIF";

}  // namespace

rptSolicitantesAlfabetico::rptSolicitantesAlfabetico(cClaseDatosADO& datos)
    : ListingReport(QStringLiteral("rptSolicitantesAlfabetico"), Orientation::Landscape,
                    QStringLiteral("Fichero de Solicitantes"), QStringLiteral("Listado Alfabético")),
      datos_(datos)
{
    // Codes as wide as they are; the rest of the width shared so that names and places of usual length fit.
    addColumn(QStringLiteral("Apellidos y Nombre / Razón social"), QStringLiteral("Nombre"), 0, 4600);
    addColumn(QStringLiteral("CIF/NIF"), QStringLiteral("CifNif"), 4700, 880);
    addColumn(QStringLiteral("Domicilio"), QStringLiteral("Domicilio"), 5680, 3400);
    addColumn(QStringLiteral("Municipio"), QStringLiteral("Municipio"), 9180, 2900);
    addColumn(QStringLiteral("Provincia"), QStringLiteral("Provincia"), 12180, 1700);
    addColumn(QStringLiteral("CP"), QStringLiteral("CP"), 13980, 480);
    addColumn(QStringLiteral("Nº Expediente"), QStringLiteral("Expediente"), 14560, 1100);
}

void rptSolicitantesAlfabetico::reportStart()
{
    ListingReport::reportStart();
    setRows(ReportRows::fromQuery(datos_, QString::fromLatin1(kSql), {}, &error_));
}
