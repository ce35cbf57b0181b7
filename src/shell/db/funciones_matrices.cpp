/*
 * Finds the position of a value, or of a combination of values, in tables held in memory: a plain
 * list, a table stored field by row, or a list of rows. The searches run from the start, stop at
 * the first match and give -1 when there is none. They all compare cells through MismoValor, so a
 * change to its rules on Null, numbers and texts changes every search here.
 */
#include "shell/db/funciones_matrices.h"

#include "shell/text/spanish_text.h"

namespace Funciones {

namespace {
bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong: return true;
    default: return false;
    }
}
// True counts as 1 and False as 0, so a flag equals a numeric cell or text holding the same
// figure.
double asNumber(const QVariant& v) { return v.typeId() == QMetaType::Bool ? (v.toBool() ? 1.0 : 0.0) : v.toDouble(); }
}  // namespace

bool MismoValor(const QVariant& a, const QVariant& b)
{
    // Null does not even equal Null, so a search for a Null value ends in -1.
    if (a.isNull() || b.isNull()) return false;
    const bool na = isNumber(a), nb = isNumber(b);
    if (na && nb) return asNumber(a) == asNumber(b);
    if (na || nb) {
        // A number against a text compares as numbers when the text reads as one.
        const QString text = (na ? b : a).toString().trimmed();
        std::optional<double> n = SpanishText::parseNumber(text);
        if (!n) {
            bool ok = false;
            const double d = text.toDouble(&ok);
            if (ok) n = d;
        }
        return n && *n == asNumber(na ? a : b);
    }
    // Neither side is a number here, so "1" and "01" differ although both are numeric texts. Other
    // types, such as dates, are compared by their text form.
    return a.toString() == b.toString();
}

int BuscarEnMatrizSimple(const QVariantList& lista, const QVariant& valor)
{
    for (int i = 0; i < lista.size(); ++i)
        if (MismoValor(lista[i], valor)) return i;
    return -1;
}

int BuscarEnMatrizDoble(const RowArray& tabla, const QVariantList& valores, int columna)
{
    if (tabla.isEmpty() || valores.isEmpty()) return -1;
    const int rows = static_cast<int>(tabla.first().size());
    if (columna > 0) {
        // columna counts from 1: with 2 the search runs through tabla[1].
        if (columna > tabla.size()) return -1;
        const QVariantList& field = tabla[columna - 1];
        for (int r = 0; r < rows && r < field.size(); ++r)
            if (MismoValor(field[r], valores.first())) return r;
        return -1;
    }
    // With more values than fields no row can match, and the check keeps tabla[k] below within
    // range.
    if (valores.size() > tabla.size()) return -1;
    for (int r = 0; r < rows; ++r) {
        bool all = true;
        for (int k = 0; k < valores.size() && all; ++k)
            all = r < tabla[k].size() && MismoValor(tabla[k][r], valores[k]);
        if (all) return r;
    }
    return -1;
}

int BuscarEnMatrizDoble(const RowArray& tabla, const QVariant& valor, int columna)
{
    return BuscarEnMatrizDoble(tabla, QVariantList{valor}, columna);
}

int BuscarEnMatrizDoble(const FilasTabla& filas, const QVariantList& valores)
{
    // Without this check an empty list of values would match row 0, as no comparison could fail.
    if (valores.isEmpty()) return -1;
    for (int r = 0; r < static_cast<int>(filas.size()); ++r) {
        const QVariantList& row = filas[r];
        bool all = true;
        for (int k = 0; k < valores.size() && all; ++k) all = k < row.size() && MismoValor(row[k], valores[k]);
        if (all) return r;
    }
    return -1;
}

}  // namespace Funciones
