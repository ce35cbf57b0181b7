#pragma once

#include <QString>

// One error value travels from where an error happens to the error record and the error window.
struct Error {
    int number = 0;
    QString description;
    QString module;     // window or module name, as the handler writes it
    QString procedure;  // procedure name

    bool isSet() const { return number != 0 || !description.isEmpty(); }
    explicit operator bool() const { return isSet(); }

    static Error make(int number, const QString& description, const QString& module = {},
                      const QString& procedure = {})
    {
        return Error{number, description, module, procedure};
    }

    // Fills in where the error happened unless an inner handler already did.
    Error& at(const QString& mod, const QString& proc)
    {
        if (module.isEmpty()) module = mod;
        if (procedure.isEmpty()) procedure = proc;
        return *this;
    }
};

// Error numbers the data-access layer raises of its own.
namespace ErrorNumber {
inline constexpr int RowGone = 9000;          // row no longer exists
inline constexpr int RowChanged = 9001;       // changed or locked by another user
inline constexpr int RowLockedAux = 9003;     // locked by a connected user (auxiliary databases)
inline constexpr int DeleteLocked = 9004;     // delete of a row locked by a connected user
inline constexpr int FieldNotInBuffer = 9005; // field not in the row buffer
inline constexpr int DuplicateKey = 3022;
inline constexpr int FileNotFound = 3024;
inline constexpr int PathNotFound = 3044;
inline constexpr int Locked = 3260;           // busy or locked after the retries
}  // namespace ErrorNumber
