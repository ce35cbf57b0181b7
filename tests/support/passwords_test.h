#pragma once

#include <QString>

namespace Passwords {

// For tests that only need a user's password to exist: an Argon2id string of the typed text at the library's
// lowest cost, which matches() checks like any other. Only the test programs have it; the program always hashes
// at its own cost (hash()), and the password tests keep that cost.
QString hashAtLowCost(const QString& typed);

}  // namespace Passwords
