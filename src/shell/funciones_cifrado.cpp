/*
 * XORs a text with a repeating key: under a three-byte key, text index 4 meets key index 1.
 */
#include "shell/funciones_cifrado.h"

namespace Funciones {

QByteArray CifraXor(const QByteArray& clave, const QByteArray& texto, Error* error)
{
    // Must come before the loop, where an empty key would make i % 0.
    if (clave.isEmpty()) {
        if (error)
            *error = Error::make(5, QStringLiteral("La clave de cifrado está vacía"), QStringLiteral("Funciones.bas"),
                                 QStringLiteral("CifraXor"));
        return texto;
    }
    QByteArray salida(texto.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < texto.size(); ++i) salida[i] = char(texto.at(i) ^ clave.at(i % clave.size()));
    return salida;
}

}  // namespace Funciones
