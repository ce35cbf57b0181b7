#pragma once

#include <QHash>
#include <QString>

// A text used as the key of a look-up table searched on every line of a run: codes, column names. Qt hashes a text
// with the processor's AES instructions where it has them, which on processors with the wider vector units costs
// more than the rest of the look-up and slows the arithmetic that follows it; these keys are hashed by a seeded
// multiply-xor over their characters instead, as NoCase is.
struct ClaveTexto : QString {
    ClaveTexto() = default;
    ClaveTexto(const QString& t) : QString(t) {}                  // NOLINT: used as a key, converts freely
    ClaveTexto(QString&& t) noexcept : QString(std::move(t)) {}   // NOLINT
    ClaveTexto(QLatin1String t) : QString(t) {}                   // NOLINT
    ClaveTexto(const char* t) : QString(QString::fromUtf8(t)) {}  // NOLINT
};

inline size_t qHash(const ClaveTexto& key, size_t seed = 0) noexcept
{
    quint64 h = 0xcbf29ce484222325ull ^ seed;
    for (const QChar c : key) {
        h ^= c.unicode();
        h *= 0x100000001b3ull;
    }
    return static_cast<size_t>(h ^ (h >> 32));
}
