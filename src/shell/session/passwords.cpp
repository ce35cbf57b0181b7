/*
 * Sorts a stored password value into a kind, checks typed text against it and makes new Argon2id
 * strings with libsodium. matches() chooses its comparison from kind(), so a string that does not
 * decode is refused before any verification. Hashing, decoding and verifying first pass through
 * ready(), because libsodium must be initialised before use. hash() and matches() must both turn
 * the typed text into UTF-8, or accented passwords would stop matching.
 */
#include "shell/session/passwords.h"

#include <sodium.h>

#include <QByteArray>

namespace Passwords {

namespace {

bool ready()
{
    // The static runs sodium_init() once, at the first call. A repeated initialisation answers 1,
    // so only a negative result is a failure.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

bool isArgon2id(const QString& s) { return s.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX)); }

// libsodium answers -1 when it cannot decode the string, whatever cost it was made with.
bool decodes(const QString& s)
{
    const QByteArray str = s.toLatin1();
    return ready() &&
           crypto_pwhash_argon2id_str_needs_rehash(str.constData(), crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
                                                   crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE) != -1;
}

// Counts code points, not UTF-16 units: a character that takes two QChars counts as one towards
// the limit of ten.
qsizetype characters(const QString& s) { return s.toUcs4().size(); }

}  // namespace

Kind kind(const QVariant& stored)
{
    const QString s = stored.isNull() ? QString() : stored.toString();
    if (s.isEmpty()) return Kind::None;
    if (isArgon2id(s)) return decodes(s) ? Kind::Hashed : Kind::Damaged;
    // A password typed into an older program had at most ten characters and no leading "$" of a hash form.
    if (characters(s) <= kMaxLength && !s.startsWith(QLatin1Char('$'))) return Kind::Legacy;
    return Kind::Damaged;
}

bool isAcceptable(const QString& typed)
{
    const qsizetype n = characters(typed);
    return n >= 1 && n <= kMaxLength;
}

QString hash(const QString& typed)
{
    if (!ready()) return {};
    const QByteArray bytes = typed.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_argon2id_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                                   crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
                                   crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool matches(const QVariant& stored, const QString& typed)
{
    const QString s = stored.toString();
    switch (kind(stored)) {
    case Kind::None:
    case Kind::Damaged: return false;
    case Kind::Legacy: return s == typed;
    case Kind::Hashed: {
        if (!ready()) return false;
        const QByteArray str = s.toLatin1();
        const QByteArray bytes = typed.toUtf8();
        // Salt and cost are read from the stored string itself, so hashes made with other limits
        // still verify.
        return crypto_pwhash_argon2id_str_verify(str.constData(), bytes.constData(),
                                                 static_cast<unsigned long long>(bytes.size())) == 0;
    }
    }
    return false;
}

}  // namespace Passwords
