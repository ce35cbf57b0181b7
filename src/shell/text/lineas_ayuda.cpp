#include "shell/text/lineas_ayuda.h"

#include <algorithm>

namespace Funciones {

QString OrdenaLineasAyuda(const QString& letras)
{
    // The stored order with the other letters of the alphabet slotted in where they fall alphabetically.
    static const QString orden = QStringLiteral("ABCDEFHGIJKLMNOPQSRTUVWXYZ");
    auto posicion = [](QChar c) {
        const qsizetype i = orden.indexOf(c.toUpper());
        return i < 0 ? orden.size() : i;
    };
    QString out = letras;
    std::stable_sort(out.begin(), out.end(), [&](QChar a, QChar b) { return posicion(a) < posicion(b); });
    return out;
}

}  // namespace Funciones
