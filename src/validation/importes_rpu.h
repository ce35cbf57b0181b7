#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "shell/text/error.h"
#include "shell/text/settings.h"
#include "validation/conjunto_resumen.h"

class Prompter;
class cClaseDatosADO;

namespace ResumenSuperficies {

// One entitlement of the applicant as the single-payment spread reads it.
struct DerechoRPU {
    qint64 numOrd = 0;
    QString id;
    int tipo = 0;  // 1 and 2 normal and set-aside, 3 special
    double superficie = 0;
    double importe = 0;  // the entitlement's whole value
    bool justificado = false;
};

// The use of one considered entitlement, as stored in T00RDU.
struct UsoDerecho {
    qint64 numOrd = 0;
    QString id;
    double importe = 0;
    int usa = 0;
    double proporcion = 0;
};

// The spread of a declared area over entitlements in the given order: types 1 and 2 always, type 3 only when
// justified. The total is the sum of the amounts used (not rounded).
struct RepartoRPU {
    QList<UsoDerecho> usos;
    double total = 0;
};
RepartoRPU RepartoDerechos(double declarada, const QList<DerechoRPU>& derechos);

// The three amounts of the spread: set-aside, normal and special (only the normal one is ever other than 0).
struct ImportesRPU {
    double retirada = 0, normal = 0, especial = 0;
    double suma() const { return retirada + normal + especial; }
};

// The single-payment summary t00RIP: its columns, in the order of the stored table.
ConjuntoResumen NuevoResumenRIP();

// Adds one enclosure line of a parcel with aid line U: type 1 or otherwise 2, the requested area for crops 059 and
// 060, the sown area for the others.
void AcumulaRPU(ConjuntoResumen& rip, const QString& regimen, const QString& producto, const QString& provincia,
                const QString& municipio, double sembrada, double solicitada, int tipo);

// Appends the total row of a type: "RT" (1), "NT" (2) or "TT" (3, over the other two), under the run's codes of
// total rows; nothing when the sum is 0.
void TotalImporteRPU(int tipo, ConjuntoResumen& rip, const Settings::CodigosTotales& totales);

// The applicant's entitlements, highest value first; equal values by their order number.
[[nodiscard]] Error CreaRecordsetDerechosRPU(cClaseDatosADO& datos, const QString& cifNif, QList<DerechoRPU>& derechos);

// The area the application declares for the single payment, rounded to two decimals (none counts as 0).
[[nodiscard]] Error SuperficieDeclaradaRPU(cClaseDatosADO& datos, const QString& cifNif, int solicitud, double& area);

// Spreads the declared area over the applicant's entitlements and replaces the application's T00RDU rows with one
// row per considered entitlement, all in one transaction. An error is reported and gives false; the rows are then
// left as they were.
// `declarada`, when given, is that area as SuperficieDeclaradaRPU would read it.
bool CalculoFinalImporteRPU(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                            ImportesRPU& importes, std::optional<double> declarada = std::nullopt);

// The entitlement amounts written to D00DE3 (the three parts rounded, the total with the applicant's provisional
// amount of M00IAD when there is one).
[[nodiscard]] Error EscribeImportesRPU(cClaseDatosADO& datos, const QString& cifNif, const ImportesRPU& importes);

}  // namespace ResumenSuperficies
