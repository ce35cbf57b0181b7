#include "printing/entradas_impresion.h"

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

void RegistraEntradas()
{
    EntryPoints::add(kFrmPrepImprimir, QStringLiteral("Preparar para imprimir"));
    for (const QString& rpt : CuadernoExplotacion())
        EntryPoints::add(rpt, QStringLiteral("Cuaderno de explotación ") + rpt.mid(QStringLiteral("rptAyuFeader").size()));
}

}  // namespace Impresion
