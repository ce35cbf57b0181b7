#pragma once

#include <QString>

struct sqlite3;

// Order of texts as a Spanish reader expects it: letters compare by their base letter with case ignored, an accent
// only breaks a tie ("abaco" < "ábaco" < "abad"), and "ñ" is a letter of its own between "n" and "o". Registered
// on every connection under kName; queries ask for it with "ORDER BY <text> COLLATE ESPANOL".
namespace SpanishCollation {

inline constexpr const char* kName = "ESPANOL";

// <0, 0 or >0 for two UTF-8 texts (not NUL-terminated).
int compare(const char* a, int aBytes, const char* b, int bBytes);
int compare(const QString& a, const QString& b);

// Registers the collation on the connection; an SQLite result code.
int registerOn(sqlite3* db);

}  // namespace SpanishCollation
