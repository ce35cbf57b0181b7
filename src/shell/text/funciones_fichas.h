#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

// The province of an incidence sheet (D00FIC.FFICPROFIC): its remittance file's name and every record of the sheet
// begin with it. A new sheet and the upgrade of a sheet stored before take it by the same rule.
namespace Funciones {

// The first digit d from 1 to 8 of an agency file number picks the d-th of the region's province codes; none
// (empty) for any other first digit or no number.
QString ProvinciaExpediente(const QVariant& numExpte, const QStringList& provinciasRegion);

// Two digits that name a row of the province table (enTabla): the province the file number of the applicant's first
// diagnosed incidence gives, else the applicant's own; empty when neither does.
QString ProvinciaFicha(const QVariant& numExpte, const QVariant& provinciaSolicitante,
                       const QStringList& provinciasRegion, const std::function<bool(const QString&)>& enTabla);

}  // namespace Funciones
