#pragma once

#include <QString>

#include "shell/text/error.h"

class cClaseDatosADO;

// What the remittance import works out of an application once its lines are read: the header flags, the page
// counts, the main area and province, and the total of pages.
namespace Importar {

struct EstadoBloque;

// Areas declared, livestock declared and neither, in the D00DE1 and D00DEC buffers, from the buffered aid flags.
[[nodiscard]] Error MarcasCabecera(EstadoBloque& b);

// The end of a block: the header rows saved; the page counts of an ordinary application (or of a modification's
// allegation forms); every form whose records the block held counted at least once, so that the application is
// remitted again with them; the main area and province of a closed one; and the total of pages.
[[nodiscard]] Error CompletaSolicitud(EstadoBloque& b);

// The application's main area and province: over its enclosure lines, the province totals of the community with
// most area, each province larger than the ones before it taking the place and adding its area.
[[nodiscard]] Error CalculaSuperficieTotal(cClaseDatosADO& datos, const QString& cifNif, int solicitud, double& total,
                                           QString& provincia);

// Pages of n lines at k a page.
inline int Paginas(int n, int k) { return n <= 0 ? 0 : (n - 1) / k + 1; }

}  // namespace Importar
