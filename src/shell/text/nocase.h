#pragma once

#include <QHash>
#include <QString>

// A name that hashes and compares without regard to letter case: table, column and parameter names are written
// "d00Sol" and "D00SOL" for the same thing.
struct NoCase {
    QString text;

    NoCase() = default;
    NoCase(const QString& t) : text(t) {}  // NOLINT: used as a key, converts freely
};

inline bool operator==(const NoCase& a, const NoCase& b) { return a.text.compare(b.text, Qt::CaseInsensitive) == 0; }

inline size_t qHash(const NoCase& key, size_t seed = 0) noexcept
{
    size_t h = seed ^ 0x9e3779b9u;
    for (const QChar c : key.text) h = h * 31 + c.toCaseFolded().unicode();
    return h;
}
