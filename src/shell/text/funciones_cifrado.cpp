/*
 * XORs bytes with a repeating key. The text overloads first turn their strings into Windows-1252
 * bytes, then hand them to the byte overload, which does the work for both directions. Failures
 * come back as an empty result, with the reason in error when the caller gave one.
 */
#include "shell/text/funciones_cifrado.h"

#include "shell/text/cp1252.h"

namespace Funciones {

namespace {

Error fallo(const QString& texto)
{
    return Error::make(5, texto, QStringLiteral("Funciones.bas"), QStringLiteral("CifraXor"));
}

bool aBytes(const QString& texto, QByteArray& bytes, Error* error)
{
    if (Cp1252::encode(texto, bytes)) return true;
    if (error) *error = fallo(QStringLiteral("El texto tiene caracteres que no se pueden cifrar"));
    return false;
}

}  // namespace

QByteArray CifraXor(const QByteArray& clave, const QByteArray& texto, Error* error)
{
    if (clave.isEmpty()) {
        if (error) *error = fallo(QStringLiteral("La clave de cifrado está vacía"));
        return {};
    }
    QByteArray salida(texto.size(), Qt::Uninitialized);
    // With a three-byte key, the text byte at index 4 meets the key byte at index 1.
    for (qsizetype i = 0; i < texto.size(); ++i) salida[i] = char(texto.at(i) ^ clave.at(i % clave.size()));
    return salida;
}

QByteArray CifraXor(const QString& clave, const QString& texto, Error* error)
{
    QByteArray c, t;
    if (!aBytes(clave, c, error) || !aBytes(texto, t, error)) return {};
    return CifraXor(c, t, error);
}

QString DescifraXor(const QString& clave, const QByteArray& cifrado, Error* error)
{
    QByteArray c;
    if (!aBytes(clave, c, error)) return {};
    // An empty result also comes from empty input, so a local error tells failure apart even when
    // the caller passed none.
    Error e;
    const QByteArray claro = CifraXor(c, cifrado, &e);
    if (e) {
        if (error) *error = e;
        return {};
    }
    return Cp1252::decode(claro);
}

}  // namespace Funciones
