/*
 * Checks how passwords are stored and compared: hashing, sorting a stored value into a kind,
 * matching typed text against it, and the length rule for a new one. The kind decides how the
 * comparison goes: legacy text is compared as it stands, a hashed value through the salt and cost
 * written in its own string, and an empty or damaged value matches nothing. The tests use no
 * fixture and share no state.
 */
#include <gtest/gtest.h>

#include "shell/session/passwords.h"
#include "support/passwords_test.h"

TEST(PasswordsTest, StoredFormIsASaltedArgon2idStringThatOnlyTheTypedTextMatches)
{
    const QString typed = QStringLiteral("Señor1");
    const QString a = Passwords::hash(typed);
    const QString b = Passwords::hash(typed);
    ASSERT_FALSE(a.isEmpty());
    EXPECT_TRUE(a.startsWith(QLatin1String("$argon2id$")));
    EXPECT_TRUE(a.contains(QLatin1String("$m=65536,t=2,p=1$")));  // the library's interactive cost
    EXPECT_NE(a, typed);
    EXPECT_FALSE(a.contains(typed));
    EXPECT_NE(a, b);  // a fresh salt each time
    EXPECT_EQ(Passwords::kind(a), Passwords::Kind::Hashed);
    EXPECT_TRUE(Passwords::matches(a, typed));
    EXPECT_TRUE(Passwords::matches(b, typed));
    // Differs from the typed text in the case of its first letter, so matching must not fold case.
    EXPECT_FALSE(Passwords::matches(a, QStringLiteral("señor1")));
    EXPECT_FALSE(Passwords::matches(a, QString()));
    // Typing the stored string itself is refused: a hashed value is never compared as plain text.
    EXPECT_FALSE(Passwords::matches(a, a));
}

TEST(PasswordsTest, TheTestsLowCostFormIsCheckedLikeTheProgramsOwn)
{
    // The cost travels inside the string, so a hash made with other parameters is checked without
    // telling matches about them.
    const QString cheap = Passwords::hashAtLowCost(QStringLiteral("clave"));
    ASSERT_FALSE(cheap.isEmpty());
    EXPECT_FALSE(cheap.contains(QLatin1String("$m=65536,t=2,p=1$")));
    EXPECT_EQ(Passwords::kind(cheap), Passwords::Kind::Hashed);
    EXPECT_TRUE(Passwords::matches(cheap, QStringLiteral("clave")));
    EXPECT_FALSE(Passwords::matches(cheap, QStringLiteral("Clave")));
}

TEST(PasswordsTest, WhatAStoredValueCountsAs)
{
    using K = Passwords::Kind;
    // Length alone does not separate legacy from damaged. "$2y$10$abc" and "$argon2id$" have
    // exactly ten characters, as many as a legacy value may have, and still count as damaged.
    const struct {
        QVariant stored;
        K kind;
    } cases[] = {
        {QVariant(), K::None},
        {QString(), K::None},
        {QStringLiteral("clave"), K::Legacy},
        {QStringLiteral("1234567890"), K::Legacy},
        {QStringLiteral("12345678901"), K::Damaged},  // longer than anyone could type
        {QStringLiteral("$2y$10$abc"), K::Damaged},   // another hash's text
        {QStringLiteral("$argon2i$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA"), K::Damaged},
        {QStringLiteral("$argon2id$"), K::Damaged},
        {QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHRzYWx0$"), K::Damaged},  // hash part lost
        {QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHRzYWx0$aGFzaGhhc2hoYXNoaGFzaA"), K::Hashed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        EXPECT_EQ(Passwords::kind(c.stored), c.kind);
    }
    EXPECT_TRUE(Passwords::matches(QStringLiteral("clave"), QStringLiteral("clave")));
    EXPECT_FALSE(Passwords::matches(QStringLiteral("clave"), QStringLiteral("CLAVE")));
    // No stored password is not an empty password: empty typed text does not match it.
    EXPECT_FALSE(Passwords::matches(QString(), QString()));
    EXPECT_FALSE(Passwords::matches(QStringLiteral("12345678901"), QStringLiteral("12345678901")));
    // A damaged value is refused even when the very same text is typed.
    EXPECT_FALSE(Passwords::matches(QStringLiteral("$argon2id$"), QStringLiteral("$argon2id$")));
}

TEST(PasswordsTest, ANewPasswordHasOneToTenCharacters)
{
    EXPECT_FALSE(Passwords::isAcceptable(QString()));
    EXPECT_TRUE(Passwords::isAcceptable(QStringLiteral("a")));
    // Five ñ and five a make 15 bytes in UTF-8, so a limit counted in bytes would refuse it.
    EXPECT_TRUE(Passwords::isAcceptable(QStringLiteral("ñañañañaña")));  // ten characters, more bytes
    EXPECT_FALSE(Passwords::isAcceptable(QStringLiteral("12345678901")));
}
