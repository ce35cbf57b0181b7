#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

#include "declaration/guardar_declaracion.h"
#include "shell/text/error.h"

class cClaseDatosADO;

// The applicant's enclosures as the Windows-style window lists them for its current parcel, with the area the parcel
// uses of each and what is left free (an "OC" enclosure carries its area twice).
namespace Declaracion {

// Which enclosures the list holds.
struct FiltroRecintos {
    bool todas = true;             // every enclosure of the applicant, not only those of the parcel
    bool quitarCompletas = false;  // leave out those with nothing free that the parcel does not use
};

// Writes the parameters the per-user enclosure view reads (CIFNIF, Solicitud, Impreso, PA, TODAS, QUITARCOMPLETAS) in
// one statement.
[[nodiscard]] Error ParametrosRecintos(cClaseDatosADO& datos, const QString& cifNif, int solicitud, int impreso,
                                       int parcela, FiltroRecintos filtro);

// The parameters above, then the rows of "[Parcelas agricolas catastrales]" in its order, as the query gives them.
[[nodiscard]] Error FilasRecintos(cClaseDatosADO& datos, const QString& cifNif, int solicitud, int impreso, int parcela,
                                  FiltroRecintos filtro, QList<QVariantList>& filas);

// One row of that query as the save takes it.
RecintoLista RecintoDeFila(const QVariantList& fila);

// The parameters above, then the list "[Parcelas agricolas catastrales]" in its order.
[[nodiscard]] Error CargaRecintos(cClaseDatosADO& datos, const QString& cifNif, int solicitud, int impreso, int parcela,
                                  FiltroRecintos filtro, QList<RecintoLista>& recintos);

}  // namespace Declaracion
