#pragma once

#include <QMap>
#include <QString>
#include <functional>

class TestDb;

// Databases of earlier releases made from the template: what later steps add taken away again.
namespace BasesAnteriores {

// The level of the step that gives lines saved without their crop's only variety that variety.
inline constexpr int kNivelVariedadUnica = 13;
// The level of the step that gives sheets stored before what a sheet stored now holds.
inline constexpr int kNivelFichas = 17;

// The template as a database of release 14.0.1 had it: what the version steps add taken away.
void toStructure1401(TestDb& t);
// One of the tables step 1402 rebuilds as release 14.0.1 made it: its columns without declared types, its rows kept.
void tablaDe1401(TestDb& t, const QString& tabla);
// The rebuild of such a table (as release 14.0.1 made it) by step 1402 as an earlier release ran it, outside a
// transaction, cut after its first `sentencias` statements: 1 the table renamed to its copy, 2 the typed table made,
// 3 the rows copied (only the copy's drop left).
void reconstruccionCortada(TestDb& t, const QString& tabla, int sentencias);

// For each of the program's own levels, what takes a database of that level to the one below.
const QMap<int, std::function<void(TestDb&)>>& nivelAnterior();

// The template brought down to a level of the program's own list. A level without its entry in nivelAnterior()
// fails naming it, and its callers stop there.
void aNivel(TestDb& t, int nivel);

}  // namespace BasesAnteriores
