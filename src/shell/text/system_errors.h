#pragma once

#include <QString>

#include "shell/text/error.h"

// Run-time error numbers of values and text files, with the texts the error window shows for them. Callers test
// the numbers (a missing file is 53, a missing folder 76).
namespace ErrorNumber {
inline constexpr int InvalidCall = 5;        // argument out of its domain
inline constexpr int TypeMismatch = 13;      // a text that does not read as the number, date or flag asked for
inline constexpr int FileNotFoundText = 53;  // text file not found
inline constexpr int DeviceIo = 57;          // read or write failed
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccess = 75;    // a file that cannot be made or opened where it belongs
inline constexpr int PathNotFoundText = 76;  // folder not found
}  // namespace ErrorNumber

namespace SystemError {
// The error value for one of the numbers above; detail (a path, a field) follows the standard text.
Error make(int number, const QString& detail = {});
}  // namespace SystemError
