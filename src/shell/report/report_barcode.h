#pragma once

#include <QString>
#include <vector>

// Code 128 symbols: sets B and C (digit pairs), with the start, check and stop symbols.
namespace Code128 {

// Symbol values from the start symbol to the check symbol (the stop symbol is not a value); empty when the text
// holds a character outside printable ASCII.
std::vector<int> encode(const QString& text);

// Widths in modules of the bars and spaces, starting with a bar, from the start symbol to the stop symbol.
std::vector<int> modules(const QString& text);

// Bar and space widths of one symbol value (0-105), or of the stop symbol (106).
const char* pattern(int value);

}  // namespace Code128
