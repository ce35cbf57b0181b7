/*
 * Builds and inserts the rows of one applicant's block in a remittance. FilaSolicitud prepares a
 * table's buffer with the application's key, and NuevaFila adds the caller's values, inserts the
 * row and counts it in the shared block state.
 */
#include "import/bloque_remesa.h"

#include "import/registros_importacion.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/system_errors.h"

namespace Importar {

Error FilaSolicitud(EstadoBloque& b, const QString& tabla)
{
    if (Error e = b.datos.InicializaTabla(tabla)) return e;
    // The column prefix comes from the table name: "D00DEC" gives "DEC" and so "FDEC", hence
    // FDECCIFNIF and FDECCODSOL.
    const QString pre = QLatin1Char('F') + tabla.mid(3, 3);
    b.datos.Campo(tabla, pre + QStringLiteral("CIFNIF"), b.cifNif);
    b.datos.Campo(tabla, pre + QStringLiteral("CODSOL"), b.solicitud);
    return {};
}

Error NuevaFila(EstadoBloque& b, const char* tabla, const std::function<void(cClaseDatosADO&, const QString&)>& pon)
{
    const QString t = QLatin1String(tabla);
    if (Error e = FilaSolicitud(b, t)) return e;
    pon(b.datos, t);
    if (Error e = b.datos.Nuevo(t, false)) return e;
    // Counted after the insert succeeded, so a failed row leaves the count as it was.
    ++b.filas[t];
    return {};
}

QString NifLeido(const QString& partes)
{
    const QString nif = partes.trimmed();
    // " 00000000" gives an empty text, but "00000000" without the leading blank is returned as
    // read.
    return partes.startsWith(QLatin1Char(' ')) && nif == QLatin1String("00000000") ? QString() : nif;
}

Error RequiereCabecera(const EstadoBloque& b, const LineaRemesa& l)
{
    if (b.cabecera) return {};
    return Error::make(ErrorNumber::InvalidCall,
                       QStringLiteral("Línea %1: el registro %2 va antes del registro DG0 o DG7 de la solicitud")
                           .arg(l.numero)
                           .arg(l.tipo));
}

Error Reemplaza(cClaseDatosADO& datos, const QString& tabla, const QString& clave, const QVariantList& valores)
{
    // Table names are the program's own; the key's values are bound.
    if (Error e =
            datos.Ejecutar(QStringLiteral("DELETE FROM ") + tabla + QStringLiteral(" WHERE ") + clave, false, valores))
        return e;
    return datos.Nuevo(tabla, false);
}

}  // namespace Importar
