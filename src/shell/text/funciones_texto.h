#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace Funciones {

// One of "0123456789".
bool EsDigito(QChar c);
// One of the 27 upper-case letters "ABCDEFGHIJKLMNÑOPQRSTUVWXYZ".
bool EsLetra(QChar c);
// 1-based position of the last occurrence of searched in text (case-sensitive); 0 when absent.
int PosicionDesdeDerecha(const QString& searched, const QString& text);
// Splits the trimmed text at each match of the first separatorLength characters of separator into pieces (empty
// pieces kept) and returns their number. A blank text gives 0 and leaves pieces as they were.
int SepararCadena(const QString& text, const QString& separator, int separatorLength, QStringList& pieces);
// How many pieces SepararCadena would give.
int CuentaPiezas(const QString& text, const QString& separator);
// How many times the character occurs in the text.
int CuentaCaracter(const QString& text, QChar c);
// Every character followed by n blanks, the whole trimmed: "12345" with 1 gives "1 2 3 4 5".
QString Espaciar(const QString& text, int n);
// The three boxes of a CIF/NIF on the forms: part 1 the leading letter, part 3 the trailing letter (each empty when
// that end is not a letter), part 2 what lies between them (the whole text when neither end is a letter). Part 2
// is letter-spaced with Espaciar when spaced, with the given blanks (4 when 0).
QString ParteCifNif(const QString& cifNif, int part, bool spaced = false, int blanks = 0);

}  // namespace Funciones
