#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "shell/text/error.h"

class SqliteDatabase;

// The search window's rules: which fields of the caller's query it offers, the condition a typed value makes, and
// the query that applies it. The caller's query is wrapped as a sub-select, so its own WHERE, GROUP BY, ORDER BY
// and sub-selects stay as they are, and the typed value is always bound.
namespace Busqueda {

// Texts of the value list.
inline const QString kVacio = QStringLiteral("«vacío»");
inline const QString kVerdadero = QStringLiteral("«verdadero»");
inline const QString kFalso = QStringLiteral("«falso»");

inline const QString kFechaNoValida =
    QStringLiteral("El texto introducido no puede convertirse a una expresión de fecha/hora válida");
inline const QString kNingunaFila = QStringLiteral("Ninguna fila encontrada");

// The output names of the items between SELECT (DISTINCT, DISTINCTROW) and the first FROM of the query's own
// level: the text after " AS ", else after the first ".", brackets removed. "*" or "T.*" gives "*".
QStringList alias(const QString& recordSource);

// The result columns the window offers: each one, except Id, whose name equals an alias (every column when the
// list has "*"), in result order.
QStringList camposOfrecidos(const QStringList& resultColumns, const QStringList& aliases);

enum class Tipo { Texto, Numero, Fecha, Booleano, Otro };
// The kind of a column from its declared type; an expression (no declared type) from a sample value.
Tipo tipoColumna(const QString& declType, const QVariant& sample = {});

// The longest value searched: the value box takes no more, and a longer value is searched by its first characters.
// No text field of the database is longer.
inline constexpr int kLongitudMaxima = 255;

struct Condicion {
    QString sql;                   // over the column; "" when the type adds none
    QVariantList valores;          // bound in order
    std::optional<QString> aviso;  // the value cannot be searched: the warning to show, and no search
};
// The condition for a typed value on a result column. Text is found anywhere in the column, whole and literally
// ("%", "_" and any other character are ordinary ones).
Condicion condicion(const QString& columna, Tipo tipo, const QString& valor);

// The query that runs: the caller's text as a sub-select, filtered by the condition.
QString consulta(const QString& recordSource, const Condicion& condicion);

// The result columns of a query: name, declared type and the first row's value (for expressions, which have no
// declared type).
struct ColumnaResultado {
    QString nombre;
    QString tipoDeclarado;
    QVariant muestra;
};
QList<ColumnaResultado> columnasResultado(SqliteDatabase& db, const QString& sql, Error& error);

// The row the last search picked: field name -> value, names matched without regard to letter case.
class Resultado {
public:
    void clear() { items_.clear(); }
    void add(const QString& name, const QVariant& value) { items_.append({name, value}); }
    bool isEmpty() const { return items_.isEmpty(); }
    int count() const { return static_cast<int>(items_.size()); }
    bool contains(const QString& name) const;
    // Null when there is no such field.
    QVariant value(const QString& name) const;
    QVariant operator[](const QString& name) const { return value(name); }
    const QList<QPair<QString, QVariant>>& items() const { return items_; }

private:
    QList<QPair<QString, QVariant>> items_;
};

}  // namespace Busqueda

namespace Funciones {
// The row picked in the search window; emptied each time the window opens.
Busqueda::Resultado& oResultadoBusqueda();
// True when the last search left a row.
bool HayResultadoBusqueda();
// The last value searched, offered again when the window next opens.
QString& sUltimaBusqueda();
// Set by the windows whose first column the search names bare; with the sub-select the result column's name is
// used for every field, so the flag changes nothing of the query.
bool& bPrimerCampoSinTabla();
}  // namespace Funciones
