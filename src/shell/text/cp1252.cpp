#include "shell/text/cp1252.h"

#include <array>

namespace Cp1252 {

namespace {

// Bytes 80-9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// The whole code page, byte to character.
constexpr std::array<char16_t, 256> makeTable()
{
    std::array<char16_t, 256> t{};
    for (int b = 0; b < 256; ++b) t[b] = static_cast<char16_t>(b);
    for (int i = 0; i < 32; ++i) t[0x80 + i] = kHigh[i];
    return t;
}
constexpr std::array<char16_t, 256> kToUnicode = makeTable();

// Character to byte; -1 when the character has none.
int toByte(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == u) return 0x80 + i;
    }
    // Latin-1 80-9F that the code page puts elsewhere.
    return -1;
}

}  // namespace

bool isRepresentable(QChar c) { return toByte(c.unicode()) >= 0; }

qsizetype firstUnrepresentable(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (toByte(text.at(i).unicode()) < 0) return i;
    }
    return -1;
}

unsigned char byteOf(QChar c)
{
    const int b = toByte(c.unicode());
    return b < 0 ? 0 : static_cast<unsigned char>(b);
}

bool encode(const QString& text, QByteArray& out, qsizetype* badIndex)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = toByte(text.at(i).unicode());
        if (b < 0) {
            if (badIndex) *badIndex = i;
            return false;
        }
        bytes[i] = static_cast<char>(b);
    }
    out = bytes;
    return true;
}

QString decode(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* p = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) p[i] = QChar(kToUnicode[static_cast<unsigned char>(bytes[i])]);
    return text;
}

QString toUpper(const QString& text)
{
    // Files are mostly upper-case ASCII already: the text is copied only when a character changes.
    QString result = text;
    QChar* p = nullptr;
    const QChar* in = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = in[i].unicode();
        char16_t upper;
        if (c < 0x80) {
            if (c < u'a' || c > u'z') continue;
            upper = char16_t(c - (u'a' - u'A'));
        } else {
            if (QChar::isSurrogate(c)) continue;  // nothing outside the BMP is in the code page
            const char32_t u = QChar::toUpper(char32_t(c));
            if (u == c || u > 0xFFFF || toByte(static_cast<char16_t>(u)) < 0) continue;
            upper = static_cast<char16_t>(u);
        }
        if (!p) p = result.data();
        p[i] = QChar(upper);
    }
    return result;
}

}  // namespace Cp1252
