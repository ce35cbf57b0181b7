#pragma once

#include <QString>
#include <QVariant>

// Users' passwords as M00USU.FUSUPASS keeps them: an Argon2id string with its own random salt, never the typed text.
namespace Passwords {

// What a stored value is. Only an empty value (or Null) is no password. An Argon2id string is checked against it. A
// short value that is not a hash is a password kept as typed by an older program: it is checked by plain comparison
// once and rehashed. Anything else (a damaged Argon2id string, another hash's text) cannot be checked: the
// administrator must set the password again.
enum class Kind { None, Hashed, Legacy, Damaged };
Kind kind(const QVariant& stored);

// Longest password a user may choose or type.
inline constexpr int kMaxLength = 10;

// 1 to 10 characters.
bool isAcceptable(const QString& typed);

// A fresh Argon2id string of the typed text (random salt); empty when the hashing could not run (out of memory).
QString hash(const QString& typed);

// Whether the typed text is the stored password (false for a value that counts as no password).
bool matches(const QVariant& stored, const QString& typed);

}  // namespace Passwords
