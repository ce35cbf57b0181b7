#pragma once

#include <QString>

// One error value travels from where an error happens to the error record and the error window.
struct Error {
    int number = 0;
    QString description;
    QString module;     // window or module name, as the handler writes it
    QString procedure;  // procedure name
    QString source;     // where the data layer raised it ("CDatos: LeerFila"); the handler's place stays apart

    bool isSet() const { return number != 0 || !description.isEmpty(); }
    explicit operator bool() const { return isSet(); }

    static Error make(int number, const QString& description, const QString& module = {}, const QString& procedure = {})
    {
        Error e;
        e.number = number;
        e.description = description;
        e.module = module;
        e.procedure = procedure;
        return e;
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
inline constexpr int RowGone = 9000;           // row no longer exists
inline constexpr int RowChanged = 9001;        // changed or locked by another user
inline constexpr int RowLockedAux = 9003;      // locked by a connected user (auxiliary databases)
inline constexpr int DeleteLocked = 9004;      // delete of a row locked by a connected user
inline constexpr int FieldNotInBuffer = 9005;  // field not in the row buffer
inline constexpr int DuplicateKey = 3022;
inline constexpr int FileNotFound = 3024;
inline constexpr int PathNotFound = 3044;
inline constexpr int Locked = 3260;                // busy or locked after the retries
inline constexpr int TransactionCancelled = 9002;  // an inner part cancelled: the whole transaction rolled back
inline constexpr int ExclusiveHeld = 3261;         // the exclusive mark is held by another session
inline constexpr int NoTransaction = 3034;         // commit or roll back without a transaction
inline constexpr int ItemNotFound = 3265;          // a column the table does not have
inline constexpr int NotSqliteDatabase = 3343;     // a file that is not in the program's database format
inline constexpr int NotExpectedFormat = 3274;     // an outside table that is not in the format it should have
}  // namespace ErrorNumber
