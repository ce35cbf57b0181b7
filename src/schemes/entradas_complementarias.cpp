/*
 * Hands the names and titles of the complementary scheme windows to the EntryPoints registry, one
 * call for each pair.
 */
#include "schemes/entradas_complementarias.h"

#include <utility>

#include "shell/session/entry_points.h"

namespace Complementarias {

// A new window needs both its name constant in the header and a line in this table; with the
// constant alone, its name is not registered here.
void RegistraEntradas()
{
    // The title of kFrmAut is written as two adjacent literals that the compiler joins, so the
    // blank that ends the first one is part of the text.
    const std::pair<QString, QString> ventanas[] = {
        {kFrmTabaco, QStringLiteral("Datos del Tabaco")},
        {kFrmAzucar, QStringLiteral("Datos del Azúcar")},
        {kFrmRemolachaAzucarera, QStringLiteral("Complementaria de Remolacha")},
        {kFrmLegumbres, QStringLiteral("Datos de legumbres")},
        {kFrmOPCascara, QStringLiteral("Datos OP de Frutos Cáscara")},
        {kFrmICR, QStringLiteral("Ayudas ZMZD")},
        {kFrmSubrogacion, QStringLiteral("Datos de subrogación de compromisos de las medidas agroambientales")},
        {kFrmSubrogacionForestacion, QStringLiteral("Datos de subrogación de compromisos de Forestación")},
        {kFrmDatosAPI, QStringLiteral("Datos de la Agrupación de producción integrada")},
        {kFrmAlegaDatos, QStringLiteral("Documentos de la alegación")},
        {kFrmAnexos, QStringLiteral("Documentos Anexos")},
        {kFrmAut, QStringLiteral("Autorización solicitud información tributaria a la Tesorería General de la "
                                 "Seguridad Social")},
        {kFrmControlAdmIC, QStringLiteral("Control Administrativo IC")},
        {kFrmAlegaInc, QStringLiteral("Incidencias que afectan al expediente")},
    };
    for (const auto& [nombre, titulo] : ventanas) EntryPoints::add(nombre, titulo);
}

}  // namespace Complementarias
