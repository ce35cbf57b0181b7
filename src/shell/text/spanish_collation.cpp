#include "shell/text/spanish_collation.h"

#include <QChar>

#include <array>
#include <cstdint>
#include <sqlite3.h>

namespace SpanishCollation {

namespace {

// A character's weights: the primary one orders letters (the base letter, shifted so that "ñ" fits between "n" and
// "o"); the secondary one tells accented forms apart and only counts when every primary weight is equal.
struct Key {
    uint32_t primary;
    uint32_t secondary;
};

constexpr uint32_t letter(unsigned char lower) { return uint32_t(lower) << 8; }
constexpr uint32_t kEnye = letter('n') | 0x80;

constexpr std::array<uint32_t, 128> asciiTable()
{
    std::array<uint32_t, 128> t{};
    for (unsigned c = 0; c < 128; ++c)
        t[c] = letter(static_cast<unsigned char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c));
    return t;
}
constexpr std::array<uint32_t, 128> kAscii = asciiTable();

// U+00C0..U+00FF: base letter ('.' for a character of its own) and accent (1 grave, 2 acute, 3 circumflex,
// 4 tilde, 5 diaeresis, 6 ring, 7 cedilla, 8 stroke). Ñ and ñ are handled apart.
constexpr char kLatin1Base[] = "aaaaaa.ceeeeiiii.nooooo.ouuuuy.."
                               "aaaaaa.ceeeeiiii.nooooo.ouuuuy.y";
constexpr char kLatin1Accent[] = "12345607123512350012345081235200"
                                 "12345607123512350012345081235205";
static_assert(sizeof(kLatin1Base) == 65 && sizeof(kLatin1Accent) == 65);

// U+0100..U+017F: base letters of Latin Extended-A ('.' for a character of its own).
constexpr char kExtendedBase[] = "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiii..jjkk.llllllllllnnnnnn...oooooo"
                                 "..rrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzz.";
static_assert(sizeof(kExtendedBase) == 129);

Key keyOf(uint32_t cp)
{
    if (cp < 0x80) return {kAscii[cp], 0};
    if (cp == 0xD1 || cp == 0xF1) return {kEnye, 0};
    if (cp >= 0xC0 && cp <= 0xFF) {
        const char base = kLatin1Base[cp - 0xC0];
        if (base != '.') return {letter(static_cast<unsigned char>(base)), uint32_t(kLatin1Accent[cp - 0xC0] - '0')};
    } else if (cp >= 0x100 && cp <= 0x17F) {
        const char base = kExtendedBase[cp - 0x100];
        if (base != '.') return {letter(static_cast<unsigned char>(base)), 16 + QChar::toLower(char32_t(cp))};
    }
    // Any other character by its code point, letter case folded where Unicode folds it to one character.
    const uint32_t folded = QChar::toCaseFolded(char32_t(cp));
    return {folded << 8 | 0xFF, 0};
}

// A UTF-8 text read code point by code point; a malformed byte stands for itself, so that no text is ever read past
// its end.
struct Utf8 {
    const unsigned char* p;
    const unsigned char* end;

    bool done() const { return p >= end; }
    bool ascii() const { return *p < 0x80; }
    // Inside a character: a byte that does not start one.
    bool inside() const { return !done() && (*p & 0xC0) == 0x80; }
    uint32_t next()
    {
        const unsigned char c = *p++;
        int more = 0;
        uint32_t cp = 0;
        if (c >= 0xF0 && c < 0xF8) {
            more = 3;
            cp = c & 0x07;
        } else if (c >= 0xE0 && c < 0xF0) {
            more = 2;
            cp = c & 0x0F;
        } else if (c >= 0xC0 && c < 0xE0) {
            more = 1;
            cp = c & 0x1F;
        } else {
            return c;
        }
        if (end - p < more) return c;
        for (int i = 0; i < more; ++i) {
            if ((p[i] & 0xC0) != 0x80) return c;
            cp = cp << 6 | (p[i] & 0x3F);
        }
        p += more;
        return cp;
    }
};

// A QString's UTF-16 read the same way; a lone surrogate stands for itself.
struct Utf16 {
    const char16_t* p;
    const char16_t* end;

    bool done() const { return p >= end; }
    bool ascii() const { return *p < 0x80; }
    bool inside() const { return !done() && QChar::isLowSurrogate(*p); }
    uint32_t next()
    {
        const char16_t c = *p++;
        if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p)) return QChar::surrogateToUcs4(c, *p++);
        return c;
    }
};

template <class Text>
int compareTexts(Text a, Text b)
{
    // Neighbours in a sorted list share long beginnings: skip what is the same, back to a character both texts
    // start there.
    const auto* start = a.p;
    while (!a.done() && !b.done() && *a.p == *b.p) {
        ++a.p;
        ++b.p;
    }
    while (a.p > start && (a.inside() || b.inside())) {
        --a.p;
        --b.p;
    }
    int tie = 0;  // the first accent difference
    while (!a.done() && !b.done()) {
        if (a.ascii() && b.ascii()) {
            const auto x = *a.p++, y = *b.p++;
            if (x != y && kAscii[x] != kAscii[y]) return kAscii[x] < kAscii[y] ? -1 : 1;
            continue;
        }
        const Key x = keyOf(a.next());
        const Key y = keyOf(b.next());
        if (x.primary != y.primary) return x.primary < y.primary ? -1 : 1;
        if (tie == 0 && x.secondary != y.secondary) tie = x.secondary < y.secondary ? -1 : 1;
    }
    if (!a.done()) return 1;
    if (!b.done()) return -1;
    return tie;
}

int collate(void*, int aBytes, const void* a, int bBytes, const void* b)
{
    return compare(static_cast<const char*>(a), aBytes, static_cast<const char*>(b), bBytes);
}

}  // namespace

int compare(const char* a, int aBytes, const char* b, int bBytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(a);
    const auto* q = reinterpret_cast<const unsigned char*>(b);
    return compareTexts(Utf8{p, p + aBytes}, Utf8{q, q + bBytes});
}

int compare(const QString& a, const QString& b)
{
    const auto* p = reinterpret_cast<const char16_t*>(a.utf16());
    const auto* q = reinterpret_cast<const char16_t*>(b.utf16());
    return compareTexts(Utf16{p, p + a.size()}, Utf16{q, q + b.size()});
}

int registerOn(sqlite3* db) { return sqlite3_create_collation_v2(db, kName, SQLITE_UTF8, nullptr, collate, nullptr); }

}  // namespace SpanishCollation
