/*
 * Checks a cipher that combines each byte of a text, in Windows-1252, with the byte of a repeating
 * key by exclusive or. Applying it twice with the same key restores the input, so the tests
 * compare known bytes, round trips and storage in a BLOB column.
 */
#include <gtest/gtest.h>

#include "shell/text/funciones_cifrado.h"
#include "shell/text/settings.h"
#include "support/test_db.h"

using namespace Funciones;

TEST(CifraXor, ScramblesByteByByteWithTheKeyRepeating)
{
    // With six key letters, '1' (31) and 't' (74) give 45, and '7' (37) meets 't' again and gives
    // 43.
    const QString clave = QStringLiteral("tecamo");
    // The seventh character takes the key's first again.
    EXPECT_EQ(CifraXor(clave, QStringLiteral("12345678Z")).toHex(), QByteArray("455750555859435d39"));
    // Windows-1252 bytes above 127: Ñ is D1, € is 80.
    EXPECT_EQ(CifraXor(clave, QStringLiteral("Ñ€")).toHex(), QByteArray("a5e5"));
    EXPECT_TRUE(CifraXor(clave, QString()).isEmpty());
}

TEST(CifraXor, ZeroByteIsKeptAndEveryByteRoundTrips)
{
    const QByteArray clave("tecamo");
    // A character equal to the key's gives the zero byte, which stays part of the result.
    const QByteArray cero = CifraXor(QStringLiteral("tecamo"), QStringLiteral("te'"));
    ASSERT_EQ(cero.size(), 3);
    EXPECT_EQ(cero.at(0), '\0');
    EXPECT_EQ(cero.at(1), '\0');

    QByteArray todos;
    for (int b = 0; b < 256; ++b) todos.append(char(b));
    const QByteArray cifrado = CifraXor(clave, todos);
    EXPECT_EQ(cifrado.size(), 256);
    EXPECT_NE(cifrado, todos);
    EXPECT_EQ(CifraXor(clave, cifrado), todos);

    const QString texto = QStringLiteral("X1234567L ÁÉÍÓÚÑü€'");
    EXPECT_EQ(DescifraXor(QStringLiteral("tecamo"), CifraXor(QStringLiteral("tecamo"), texto)), texto);
}

TEST(CifraXor, ScrambledValueIsStoredAndFoundAsABlob)
{
    TestDb t;
    t.exec(QStringLiteral("CREATE TABLE Cifrados (c BLOB)"));
    const QByteArray cifrado = CifraXor(Settings::claveCifrado(), QStringLiteral("tecamo12Z"));
    // The text is chosen so that the result opens with six zero bytes, where handling it as
    // terminated text would lose the rest. The length of 9 read back shows nothing was cut.
    ASSERT_EQ(cifrado.left(6), QByteArray(6, '\0'));
    t.exec(QStringLiteral("INSERT INTO Cifrados VALUES (?)"), {cifrado});
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT length(c) FROM Cifrados WHERE c = ?"), {cifrado}).toInt(), 9);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM Cifrados WHERE c = ?"), {QByteArray(6, '\0')}).toInt(), 0);
}

TEST(CifraXor, EmptyKeyOrUnencodableTextIsAnError)
{
    Error e;
    EXPECT_TRUE(CifraXor(QByteArray(), QByteArray("abc"), &e).isEmpty());
    EXPECT_TRUE(e.isSet());
    Error e2;
    // Omega has no Windows-1252 byte.
    CifraXor(QStringLiteral("tecamo"), QStringLiteral("Ω"), &e2);
    EXPECT_TRUE(e2.isSet());
}
