#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>

#include "shell/text/clave_texto.h"

namespace ResumenSuperficies {

// The module the run, its summaries and their saves report their errors under.
inline const QString kModulo = QStringLiteral("ResumenSuperficies");

// One in-memory summary of the run (t00ReM, t00ReC, ...): named columns, the first `claves` of them the texts a
// row is found by, in the order the rows were made.
class ConjuntoResumen {
public:
    ConjuntoResumen(const QStringList& columnas, int claves);

    // The row of the key; a new row gets the key, 0 in the `ceros` columns and nothing in the others.
    int buscaOCrea(std::initializer_list<QString> clave, const QStringList& ceros);
    // -1 when there is none.
    int busca(std::initializer_list<QString> clave) const;

    QVariant valor(int fila, const QString& columna) const;
    void pon(int fila, const QString& columna, const QVariant& valor);
    // Adds to a column, rounding the sum half up to two decimals when asked; a column without a value counts as 0.
    void suma(int fila, const QString& columna, double cantidad, bool redondea = true);

    const QStringList& columnas() const { return columnas_; }
    const QList<QVariantList>& filas() const { return filas_; }
    int numFilas() const { return static_cast<int>(filas_.size()); }

private:
    int posicion(const QString& columna) const;
    const QString& unida(std::initializer_list<QString> clave) const;

    QStringList columnas_;
    QHash<ClaveTexto, int> posiciones_;  // of each column's first occurrence
    int claves_;
    QHash<ClaveTexto, int> indice_;
    mutable QString unida_;  // the key being looked up, its room kept from call to call
    QList<QVariantList> filas_;
};

}  // namespace ResumenSuperficies
