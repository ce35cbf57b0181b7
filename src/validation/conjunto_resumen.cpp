#include "validation/conjunto_resumen.h"

#include "shell/text/funciones_numeros.h"
#include "shell/text/value_readers.h"

namespace ResumenSuperficies {

namespace {
QString claveUnida(const QStringList& clave) { return clave.join(QChar(0x1f)); }
}  // namespace

ConjuntoResumen::ConjuntoResumen(const QStringList& columnas, int claves) : columnas_(columnas), claves_(claves) {}

int ConjuntoResumen::busca(const QStringList& clave) const { return indice_.value(claveUnida(clave), -1); }

int ConjuntoResumen::buscaOCrea(const QStringList& clave, const QStringList& ceros)
{
    const QString unida = claveUnida(clave);
    const auto it = indice_.constFind(unida);
    if (it != indice_.constEnd()) return *it;
    QVariantList fila(columnas_.size());
    for (int i = 0; i < claves_ && i < clave.size(); ++i) fila[i] = clave.at(i);
    for (const QString& c : ceros) fila[posicion(c)] = 0.0;
    filas_.append(fila);
    const int n = static_cast<int>(filas_.size()) - 1;
    indice_.insert(unida, n);
    return n;
}

int ConjuntoResumen::posicion(const QString& columna) const
{
    const int i = static_cast<int>(columnas_.indexOf(columna));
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

void ConjuntoResumen::suma(int fila, const QString& columna, double cantidad, bool redondea)
{
    QVariant& v = filas_[fila][posicion(columna)];
    const double total = Values::asNumber(v) + cantidad;
    v = redondea ? Funciones::Redondea(total, 2) : total;
}

}  // namespace ResumenSuperficies
