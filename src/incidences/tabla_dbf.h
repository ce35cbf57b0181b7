#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "shell/text/error.h"
#include "shell/text/system_errors.h"

// A dBASE III table (the agency's diagnostics and their split copies) through shapelib: its fields, its records
// as the file holds them, and copies of records into tables of the same structure. Character fields are
// Windows-1252; every value is read as the text the record holds, trimmed, and as a number or a date from it.
// What shapelib has to say comes with the errors, never on standard error.
class DbfTable {
public:
    enum class Lectura { Leido, Borrado, Ilegible };

    DbfTable() = default;
    ~DbfTable();
    DbfTable(DbfTable&& other) noexcept;
    DbfTable& operator=(DbfTable&& other) noexcept;
    DbfTable(const DbfTable&) = delete;
    DbfTable& operator=(const DbfTable&) = delete;

    // Opens the file read-only (or, to append records, read-write), whatever the letter case of its extension.
    // A missing file is 3024; a file that is not a dBASE table 3274. Before anything else is read, the header's
    // length plus its record count times its record length (an end mark 0x1A may follow) must be the file's size:
    // otherwise the error has number 0 and says so for the user ("La cabecera declara n registros y el fichero
    // contiene m.", m the whole records the size holds), and nothing is kept for the count it declares.
    Error open(const QString& path, bool escritura = false);
    // Makes a new table at path (a file of that very name is replaced) with the fields of this one, names, types,
    // widths and decimals as they are, open for appending.
    Error cloneEmpty(const QString& path, DbfTable& copia) const;
    // Writes what is pending and closes; an error when the file could not be written.
    Error close();
    bool isOpen() const { return h_ != nullptr; }
    const QString& path() const { return path_; }

    int fieldCount() const { return static_cast<int>(nombres_.size()); }
    const QStringList& fieldNames() const { return nombres_; }
    // 'C' character, 'N' or 'F' numeric, 'D' date, 'L' logical, as the header says.
    char fieldType(int campo) const;
    int fieldWidth(int campo) const;
    int fieldDecimals(int campo) const;
    // The field's position by name, without regard to letter case; -1 when the table has none.
    int fieldIndex(const QString& nombre) const;

    // Records in the file, those marked deleted included.
    int recordCount() const;
    // Makes a record current (0-based) when it is read and not marked deleted. A record out of range or that
    // cannot be read is Ilegible, and lastError() says why.
    Lectura read(int registro);
    const Error& lastError() const { return error_; }

    // Values of the current record.
    // The field's bytes as the record holds them, blanks trimmed on both sides.
    QByteArray raw(int campo) const;
    // The text of the field, decoded from Windows-1252 and trimmed.
    QString text(int campo) const;
    // Blank, a date of zeros or a logical "?".
    bool isEmpty(int campo) const;
    // The field read as a number (a point before the decimals); nothing when it is empty or does not read.
    std::optional<double> number(int campo) const;
    // The field read as a date: "yyyymmdd" as dBASE keeps dates, or "dd/mm/yyyy" in a character field; nothing
    // when it is empty or does not read.
    std::optional<QDate> date(int campo) const;

    // Appends the current record of another table of the same structure, byte for byte.
    Error append(const DbfTable& origen);

private:
    Error error(int numero, const QString& texto) const;
    // The table's file failing (errno as the call left it), told by the failure's class; palabras in parentheses.
    Error falloFichero(int numero, int sistema, const QString& palabras,
                       SystemError::Access acceso = SystemError::Access::Write) const;
    Error noEsTabla() const;
    Error compruebaCabecera() const;
    void adopta(void* handle);
    const char* field(int campo, int& ancho) const;

    void* h_ = nullptr;  // shapelib's DBFHandle
    QString path_;
    QStringList nombres_;
    QList<int> offsets_;
    const char* actual_ = nullptr;  // the current record, deletion flag first
    Error error_;
    bool escrita_ = false;  // records were appended since it was opened
};
