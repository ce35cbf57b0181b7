/*
 * Keeps a summary as rows in memory, with one hash from joined key to row number and another from
 * column name to position. Callers get a row number from busca or buscaOCrea and pass it to valor,
 * pon and suma.
 */
#include "validation/conjunto_resumen.h"

#include "shell/text/funciones_numeros.h"
#include "shell/text/value_readers.h"

namespace ResumenSuperficies {

ConjuntoResumen::ConjuntoResumen(const QStringList& columnas, int claves) : columnas_(columnas), claves_(claves)
{
    // Runs backwards because insert overwrites: with a repeated name, as in A, B, A, the first
    // position (0) wins.
    for (int i = static_cast<int>(columnas_.size()) - 1; i >= 0; --i) posiciones_.insert(columnas_[i], i);
}

// The key's texts joined by a separator no code holds.
const QString& ConjuntoResumen::unida(std::initializer_list<QString> clave) const
{
    // The buffer is shared between calls, so the reference returned holds only until the next key
    // is built.
    unida_.resize(0);
    for (const QString& c : clave) {
        if (&c != clave.begin()) unida_ += QChar(0x1f);
        unida_ += c;
    }
    return unida_;
}

int ConjuntoResumen::busca(std::initializer_list<QString> clave) const { return indice_.value(unida(clave), -1); }

int ConjuntoResumen::buscaOCrea(std::initializer_list<QString> clave, const QStringList& ceros)
{
    const auto it = indice_.constFind(unida(clave));
    if (it != indice_.constEnd()) return *it;
    QVariantList fila(columnas_.size());
    // Key parts beyond claves_ get no column but still tell rows apart in the index.
    int i = 0;
    for (const QString& c : clave)
        if (i < claves_) fila[i++] = c;
    for (const QString& c : ceros) fila[posicion(c)] = 0.0;
    filas_.append(fila);
    const int n = static_cast<int>(filas_.size()) - 1;
    // unida_ still holds the key built for the search above.
    indice_.insert(unida_, n);
    return n;
}

int ConjuntoResumen::posicion(const QString& columna) const
{
    const int i = posiciones_.value(columna, -1);
    Q_ASSERT(i >= 0);
    return i;
}

QVariant ConjuntoResumen::valor(int fila, const QString& columna) const
{
    return filas_.at(fila).at(posicion(columna));
}

void ConjuntoResumen::pon(int fila, const QString& columna, const QVariant& valor)
{
    filas_[fila][posicion(columna)] = valor;
}

// With redondea each step is rounded: adding 0.004 twice to 0 leaves 0, not 0.008.
void ConjuntoResumen::suma(int fila, const QString& columna, double cantidad, bool redondea)
{
    QVariant& v = filas_[fila][posicion(columna)];
    const double total = Values::asNumber(v) + cantidad;
    v = redondea ? Funciones::Redondea(total, 2) : total;
}

}  // namespace ResumenSuperficies
