/*
 * Converts the product version to a number once and resets the shared zone table.
 */
#include "shell/session/funciones_globales.h"

#include "shell/text/product.h"

namespace Funciones {

int iVersionPrograma()
{
    static const int version = Product::versionNumber().toInt();
    return version;
}

void IniciaZonasIC()
{
    // Replaces the whole array, so areas already accumulated go back to zero.
    aZonasIC = {ZonaIC{QStringLiteral("M"), 75, 0}, ZonaIC{QStringLiteral("D"), 45, 0},
                ZonaIC{QStringLiteral("E"), 120, 0}};
}

}  // namespace Funciones
