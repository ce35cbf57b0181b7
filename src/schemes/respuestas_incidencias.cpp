/*
 * Loads the answer lines of an application through a named query and writes one of them back to
 * D00AIN. A line travels as a plain list of values whose positions are the ColumnaRespuesta
 * constants, so the query's column order, that enum and the key list must stay in step. The save
 * reads the stored row before changing it, both inside one transaction.
 */
#include "schemes/respuestas_incidencias.h"

#include "schemes/lineas_complementarias.h"
#include "shell/db/cclasedatosado.h"
#include "shell/text/value_readers.h"

namespace Complementarias {

const QStringList& ClavesRespuesta()
{
    static const QStringList claves{
        QStringLiteral("fIncNumVal"), QStringLiteral("fIncNumero"), QStringLiteral("Incidencia"),
        QStringLiteral("Valor1"),     QStringLiteral("Valor2"),     QStringLiteral("Valor3"),
        QStringLiteral("Documento"),  QStringLiteral("Propu"),      QStringLiteral("Aceptado"),
        QStringLiteral("FAINCIFNIF"), QStringLiteral("FAINNUMERO")};
    return claves;
}

QList<QVariantList> LeeRespuestas(cClaseDatosADO& datos, const QString& cifNif, int solicitud, Error& error)
{
    return LeeLineas(datos, kConsultaRespuestas, cifNif, solicitud, error);
}

Error GuardaRespuesta(cClaseDatosADO& datos, const QString& cifNif, int solicitud, const QVariantList& fila)
{
    const QString tabla = QStringLiteral("D00AIN");
    return datos.EnTransaccion([&]() -> Error {
        Error e;
        // LeerFila answers false on an error and also when no row matches; an unset error
        // therefore means the row is gone, and the update is not reached.
        if (!datos.LeerFila(tabla, QStringLiteral("FAINCIFNIF=? AND FAINNUMERO=? AND FAINNUMVAL=? AND FAINNUMDIA=?"),
                            {cifNif, solicitud, fila.value(kResNumVal), fila.value(kResNumero)}, e))
            return e ? e : Error::make(ErrorNumber::RowGone, tabla);
        const auto marca = [&](int c) { return Values::asFlag(fila.value(c)) ? 1 : 0; };
        datos.Campo(tabla, QStringLiteral("FAINNUMVAL"), fila.value(kResNumVal));
        datos.Campo(tabla, QStringLiteral("FAINNUMDIA"), fila.value(kResNumero));
        datos.Campo(tabla, QStringLiteral("FAININCIDE"), fila.value(kResIncidencia));
        // n = 0, 1, 2 takes columns 3, 4, 5 into FAINVALOR1 to FAINVALOR3, so kResValor1 to
        // kResValor3 must stay consecutive.
        for (int n = 0; n < 3; ++n)
            datos.Campo(tabla, QStringLiteral("FAINVALOR%1").arg(n + 1), Values::asText(fila.value(kResValor1 + n)));
        datos.Campo(tabla, QStringLiteral("FAINPREDOC"), marca(kResDocumento));
        datos.Campo(tabla, QStringLiteral("FAINPROPU"), Values::asText(fila.value(kResPropuesta)));
        datos.Campo(tabla, QStringLiteral("FAINACEPTA"), marca(kResAceptado));
        return datos.Actualizar(tabla, false);
    });
}

}  // namespace Complementarias
