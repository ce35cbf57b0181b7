/*
 * Turns a livestock finding into one or two rows and hands them to the shared batch; the catalogue
 * text is fetched before the rows are built.
 */
#include "livestock/errores_ganaderia.h"

namespace ResumenGanaderas {

ResumenSuperficies::FilaError EscritorErrores::fila(const QString& cifNif, int solicitud, long codigo, int subcodigo,
                                                    int orden, const QString& texto)
{
    ResumenSuperficies::FilaError f =
        ResumenSuperficies::FilaHallazgo(cifNif, solicitud, codigo, subcodigo, numero_++, orden, kTipoErrorGanaderia);
    f.texto = texto;
    return f;
}

void EscritorErrores::SacaError(const QString& cifNif, int solicitud, long codigo, int subcodigo, const QString& extra)
{
    QString texto;
    // Leaving here, before fila runs, uses up no number.
    if (Error e = hallazgos_.textoCatalogo(codigo, subcodigo, texto)) {
        hallazgos_.avisos().reportError(e.at(QStringLiteral("ResumenGanaderas"), QStringLiteral("SacaError")));
        return;
    }
    // Both rows take consecutive numbers: 4 with order 0, then 5 with order 1.
    QList<ResumenSuperficies::FilaError> filas{fila(cifNif, solicitud, codigo, subcodigo, 0, texto)};
    if (!extra.isEmpty()) filas.append(fila(cifNif, solicitud, codigo, subcodigo, 1, extra));
    hallazgos_.anade(std::move(filas));
}

}  // namespace ResumenGanaderas
