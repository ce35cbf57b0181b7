#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252, the code page of every text file the program exchanges, through our own table. The five bytes the
// code page leaves undefined (81, 8D, 8F, 90, 9D) map to the control characters of the same number, as Windows does,
// so any file reads and writes back byte for byte.
namespace Cp1252 {

// True when the character has a Windows-1252 byte.
bool isRepresentable(QChar c);
// Index of the first character of the text without a Windows-1252 byte, or -1.
qsizetype firstUnrepresentable(const QString& text);

// The bytes of the text; false (and out untouched) when a character has no byte, its index in *badIndex.
bool encode(const QString& text, QByteArray& out, qsizetype* badIndex = nullptr);
QString decode(const QByteArray& bytes);

// The Windows-1252 byte of a representable character (0 for any other).
unsigned char byteOf(QChar c);

// Upper case restricted to Windows-1252: a character whose upper case is not one Windows-1252 character stays as it
// is (ß and µ do). Used for files and the control code.
QString toUpper(const QString& text);

}  // namespace Cp1252
