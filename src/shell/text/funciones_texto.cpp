/*
 * Classifies characters, finds and splits text, and takes tax numbers apart for display.
 * SepararCadena does the splitting and CuentaPiezas only counts its result; ParteCifNif relies on
 * EsLetra to find the ends and on Espaciar to spread the middle. Trimming is done by
 * QuitaEspacios, so it touches spaces only.
 */
#include "shell/text/funciones_texto.h"

#include "shell/text/funciones_valores.h"

namespace Funciones {

bool EsDigito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// 0x00D1 is Ñ, which lies outside A to Z. Lower-case letters fail, so ParteCifNif leaves them in
// the middle part.
bool EsLetra(QChar c) { return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QChar(0x00D1); }

int PosicionDesdeDerecha(const QString& searched, const QString& text)
{
    if (searched.isEmpty()) return 0;
    // Adding 1 turns the index into a position and the -1 of a failed search into 0.
    return static_cast<int>(text.lastIndexOf(searched, -1, Qt::CaseSensitive)) + 1;
}

int SepararCadena(const QString& text, const QString& separator, int separatorLength, QStringList& pieces)
{
    const QString s = QuitaEspacios(text);
    if (s.isEmpty()) return 0;
    const QString sep = separator.left(separatorLength);
    QStringList result;
    QString current;
    qsizetype i = 0;
    while (i < s.size()) {
        // With an empty separator nothing matches and the whole text becomes one piece.
        if (!sep.isEmpty() && QStringView(s).mid(i, sep.size()) == sep) {
            result.append(current);
            current.clear();
            i += sep.size();  // a longer separator is consumed whole
        } else {
            current += s[i];
            ++i;
        }
    }
    // The last piece has no separator after it, so it is added here, even when empty: "a;b;" gives
    // "a", "b" and "".
    result.append(current);
    pieces = result;
    return static_cast<int>(result.size());
}

int CuentaPiezas(const QString& text, const QString& separator)
{
    QStringList pieces;
    return SepararCadena(text, separator, static_cast<int>(separator.size()), pieces);
}

int CuentaCaracter(const QString& text, QChar c) { return static_cast<int>(text.count(c)); }

QString Espaciar(const QString& text, int n)
{
    const QString blanks(std::max(0, n), QLatin1Char(' '));
    QString out;
    out.reserve(text.size() * (blanks.size() + 1));
    for (QChar c : text) out += c + blanks;
    return QuitaEspacios(out);
}

QString ParteCifNif(const QString& cifNif, int part, bool spaced, int blanks)
{
    if (cifNif.isEmpty()) return {};
    const bool first = EsLetra(cifNif.front());
    const bool last = EsLetra(cifNif.back());
    switch (part) {
    case 1: return first ? QString(cifNif.front()) : QString();
    case 3: return last ? QString(cifNif.back()) : QString();
    default: break;
    }
    const qsizetype from = first ? 1 : 0;
    const qsizetype to = cifNif.size() - (last ? 1 : 0);
    // A lone letter is both first and last, so from is 1 and to is 0 and the middle is empty. For
    // "B12345678" they are 1 and 9, giving "12345678".
    const QString middle = to > from ? cifNif.mid(from, to - from) : QString();
    return spaced ? Espaciar(middle, blanks == 0 ? 4 : blanks) : middle;
}

}  // namespace Funciones
