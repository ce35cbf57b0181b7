/*
 * Puts the printing screens and notebook reports into the entry point registry. The preparation
 * window is added with its title and no handler of its own, while the notebook pages come from one
 * ordered list and share a handler that builds the report, gives it the caller's properties and
 * hands it over.
 */
#include "printing/entradas_impresion.h"

#include <algorithm>

#include "printing/forms/rptayufeader.h"
#include "printing/paginacion.h"
#include "shell/session/entry_points.h"

namespace Impresion {

const QStringList& CuadernoExplotacion()
{
    static const QStringList paginas = [] {
        QStringList l;
        for (const char* n : {"1", "2", "3", "4", "5", "50", "51", "52", "6", "7", "8", "9"})
            l << QStringLiteral("rptAyuFeader") + QLatin1String(n);
        return l;
    }();
    return paginas;
}

int HojasCuadernoParcelas(int lineas) { return std::max(1, Paginas(lineas, kLineasCuadernoParcelas)); }

void RegistraEntradas()
{
    EntryPoints::add(kFrmPrepImprimir, QStringLiteral("Preparar para imprimir"));
    // Each notebook page makes its report from the caller's properties and hands it back to be printed.
    for (const QString& rpt : CuadernoExplotacion())
        EntryPoints::add(rpt,
                         QStringLiteral("Cuaderno de explotación ") + rpt.mid(QStringLiteral("rptAyuFeader").size()),
                         [rpt](EntryCall& c) {
                             // The handler holds its own copy of rpt because it can run after the
                             // loop has ended. The report belongs to this call and is destroyed on
                             // return, so entregaInforme must be done with it by then.
                             std::unique_ptr<InformeCuaderno> informe = CreaPaginaCuaderno(rpt, c.datos);
                             if (!informe || !c.entregaInforme) return false;
                             informe->asignaCuaderno(c.propiedades);
                             c.entregaInforme(*informe);
                             return true;
                         });
}

}  // namespace Impresion
