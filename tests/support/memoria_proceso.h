#pragma once

#include <QtGlobal>

// The process's resident memory as the system counts it, whoever holds it (SQLite, Qt's strings, the program's own
// lists): what a check of an archive held at its most is measured against what it held before.
namespace MemoriaProceso {

// Sets the peak back to what the process holds now; false where the system does not let it.
bool reiniciaPico();
// The peak since it was set back, in bytes (0 where it cannot be read).
qint64 pico();
// What the process holds now, in bytes.
qint64 actual();

// In a build with AddressSanitizer the process also holds the sanitizer's own memory (the shadow of every block, the
// red zones around it, freed blocks kept in quarantine): a bound on the whole process's memory says nothing there.
constexpr bool conAddressSanitizer()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}
inline constexpr const char* kSinCotaConAddressSanitizer =
    "the process's memory under AddressSanitizer holds the sanitizer's own, which passes the bound";

}  // namespace MemoriaProceso
