/*
 * Reads, saves and deletes the D00ALD row with an application's allegation documents. Save and
 * delete hand the row function to GuardaEnSolicitud as its write step, so the row and the
 * application's stamp succeed or roll back together. Both work on a copy and give it back only
 * when guardado is true, which keeps existe and sello in fila true to the stored row.
 */
#include "schemes/documentos_alegacion.h"

#include <utility>

namespace Complementarias {

const QStringList& MarcasAlegacion()
{
    // Built once, on the first call. Numbers carry no leading zero, so the names run from
    // FALDOCGEN1 to FALDOCAMB23, and the groups add up to 5 + 5 + 3 + 5 + 23 = 41.
    static const QStringList marcas = [] {
        QStringList m;
        const std::pair<const char*, int> grupos[] = {{"GEN", 5}, {"GAN", 5}, {"SUP", 3}, {"ZMD", 5}, {"AMB", 23}};
        for (const auto& [grupo, n] : grupos)
            for (int i = 1; i <= n; ++i) m << QStringLiteral("FALDOC%1%2").arg(QLatin1String(grupo)).arg(i);
        return m;
    }();
    return marcas;
}

Error LeeDocumentosAlegacion(cClaseDatosADO& datos, const QString& cifNif, int solicitud, FilaSolicitud& fila)
{
    return LeeFilaSolicitud(datos, kTablaAlegaDoc, cifNif, solicitud, MarcasAlegacion() + QStringList{kOtrosDocumentos},
                            fila);
}

Guardado GuardaDocumentosAlegacion(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                                   FilaSolicitud& fila)
{
    FilaSolicitud nueva = fila;
    // The empty argument is comprueba: a save has no question, so the closed test leads straight
    // to the transaction.
    const Guardado g = GuardaEnSolicitud(datos, prompter, cifNif, solicitud, kReabreSiempre, {},
                                         [&] { return EscribeFilaSolicitud(datos, cifNif, solicitud, nueva); });
    if (g.guardado) fila = nueva;
    return g;
}

Guardado BorraDocumentosAlegacion(cClaseDatosADO& datos, Prompter& prompter, const QString& cifNif, int solicitud,
                                  FilaSolicitud& fila, const std::function<bool()>& confirma)
{
    FilaSolicitud borrada = fila;
    const Guardado g = GuardaEnSolicitud(datos, prompter, cifNif, solicitud, kReabreSiempre, confirma,
                                         [&] { return BorraFilaSolicitud(datos, cifNif, solicitud, borrada); });
    if (g.guardado) fila = borrada;
    return g;
}

}  // namespace Complementarias
