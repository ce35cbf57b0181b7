/*
 * Hashes a typed text's UTF-8 bytes with libsodium's Argon2id at its minimum limits, returning an
 * empty string if the library cannot start or the hash fails.
 */
#include "support/passwords_test.h"

#include <sodium.h>

#include <QByteArray>

namespace Passwords {

QString hashAtLowCost(const QString& typed)
{
    if (sodium_init() < 0) return {};
    const QByteArray bytes = typed.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_argon2id_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                                   crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN) != 0)
        return {};
    return QString::fromLatin1(out);
}

}  // namespace Passwords
