/*
 * Turns text into the symbol values and bar widths of a Code 128 barcode. The encoder chooses
 * between sets B and C as it walks the text and closes the values with the check symbol; the width
 * builder adds the stop symbol and looks each value up in a fixed table. An empty value list means
 * the text cannot be encoded, and it passes on as an empty width list.
 */
#include "shell/report/report_barcode.h"

namespace Code128 {
namespace {

// Indexed by symbol value. Each digit is a width in modules, bar and space by turns: six widths
// adding up to 11, except the stop symbol at 106, whose seventh width ends it on a bar.
const char* const kPatterns[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", "221312",
    "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132", "221231", "213212",
    "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321", "232121",
    "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",
    "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131", "311123",
    "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224", "111422", "121124",
    "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112", "142211", "241211", "221114",
    "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

constexpr int kCodeB = 100;  // switch to set B (from set C)
constexpr int kCodeC = 99;   // switch to set C (from set B)
constexpr int kStartB = 104;
constexpr int kStartC = 105;

int digitsFrom(const QString& text, int i)
{
    int n = 0;
    while (i + n < text.size() && text[i + n].isDigit() && text[i + n].unicode() < 128) ++n;
    return n;
}

}  // namespace

const char* pattern(int value) { return value >= 0 && value < 107 ? kPatterns[value] : ""; }

std::vector<int> encode(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() < 32 || c.unicode() > 126) return {};
    std::vector<int> values;
    bool setC = false;
    int i = 0;
    const int leading = digitsFrom(text, 0);
    // Set C pays from the start for four digits or more, or for a text of two digits.
    if (leading >= 4 || (leading == 2 && text.size() == 2)) {
        setC = true;
        values.push_back(kStartC);
    } else {
        values.push_back(kStartB);
    }
    // For "AB12345" the values run 104, 33, 34, then 17 for the "1" that makes the run even, 99,
    // 23 and 45.
    while (i < text.size()) {
        const int run = digitsFrom(text, i);
        if (setC) {
            if (run >= 2) {
                values.push_back((text[i].unicode() - '0') * 10 + (text[i + 1].unicode() - '0'));
                i += 2;
                continue;
            }
            // The run is 0 or 1 here, so the test below cannot switch straight back to set C.
            values.push_back(kCodeB);
            setC = false;
        }
        // In set B: a run of four or more digits goes over to set C (an odd run leaves its first digit in B).
        if (run >= 4) {
            if (run % 2 == 1) {
                values.push_back(text[i].unicode() - 32);
                ++i;
            }
            values.push_back(kCodeC);
            setC = true;
            continue;
        }
        values.push_back(text[i].unicode() - 32);
        ++i;
    }
    int sum = values.front();
    // The start symbol counts once, each later value times its position: "AB12345" adds up to
    // 1037, which leaves 7 as check value.
    for (size_t k = 1; k < values.size(); ++k) sum += values[k] * int(k);
    values.push_back(sum % 103);
    return values;
}

std::vector<int> modules(const QString& text)
{
    std::vector<int> out;
    std::vector<int> values = encode(text);
    if (values.empty()) return out;
    values.push_back(106);
    for (int v : values)
        for (const char* p = kPatterns[v]; *p; ++p) out.push_back(*p - '0');
    return out;
}

}  // namespace Code128
