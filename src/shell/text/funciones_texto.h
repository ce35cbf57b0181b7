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

}  // namespace Funciones
