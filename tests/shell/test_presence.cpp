/*
 * Checks that an open, held file in the database folder tells whether a user is connected and
 * whether somebody has the exclusive mark. The file's existence proves nothing by itself: asking
 * about a user tries the hold, and a file nobody holds is deleted by that very question. A
 * HeldFile keeps its hold until it is released or destroyed, so the scopes and the order of the
 * calls matter in these tests. The last test repeats the checks against separate processes that
 * are killed.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "dataaccess_support.h"
#include "shell/text/presence.h"
#include "shell/text/system_errors.h"

namespace {

TEST(Presence, HeldFileMeansConnectedALeftoverIsDeleted)
{
    TestDb t;
    const QString file = t.folder() + QStringLiteral("/0007.red");
    Error e;
    EXPECT_FALSE(Presence::isConnected(t.folder(), QStringLiteral("0007"), &e));  // no file
    // A missing file is an ordinary "not connected", so the error stays unset.
    EXPECT_FALSE(e);
    {
        // The inner block bounds the hold: session lets go at its closing brace, and the checks
        // after it see a leftover file.
        HeldFile session = Presence::take(t.folder(), QStringLiteral("0007"), &e);
        ASSERT_TRUE(session.isHeld()) << e.description.toStdString();
        // Masking both bits and comparing with both makes the check fail if either one is missing.
        EXPECT_EQ(QFileInfo(file).permissions() & (QFile::ReadOther | QFile::WriteOther),
                  QFile::ReadOther | QFile::WriteOther);
        // Another open of the file, even in this process, finds it held; a held file is never deleted.
        EXPECT_TRUE(Presence::isConnected(t.folder(), QStringLiteral("0007"), &e));
        EXPECT_TRUE(QFile::exists(file));
        // A second session of the same user cannot take it.
        HeldFile second = Presence::take(t.folder(), QStringLiteral("0007"), &e);
        EXPECT_FALSE(second.isHeld());
        EXPECT_EQ(e.number, ErrorNumber::PermissionDenied);
        // Told as the hold it is, never as a permission the user lacks.
        EXPECT_EQ(e.description.toStdString(), (QStringLiteral("Otra sesión del programa tiene en uso ") +
                                                QDir::toNativeSeparators(file) + QLatin1Char('.'))
                                                   .toStdString());
    }
    EXPECT_TRUE(QFile::exists(file));  // the session ended without removing it
    // The question itself cleans up, so the check that the file still exists has to come before
    // this call and the check that it is gone after it.
    EXPECT_FALSE(Presence::isConnected(t.folder(), QStringLiteral("0007"), &e));
    EXPECT_FALSE(QFile::exists(file));

    // Codes that are not 1 to 10 letters or digits name no file.
    for (const char* code : {"", "../x", "a.b", "ABCDEFGHIJK"}) {
        // The last code has eleven letters, one over the limit; "../x" would otherwise lead out of
        // the folder.
        EXPECT_FALSE(Presence::isConnected(t.folder(), QString::fromLatin1(code), &e)) << code;
        EXPECT_FALSE(Presence::take(t.folder(), QString::fromLatin1(code), &e).isHeld()) << code;
    }
}

TEST(Presence, ALeftoverFileIsTakenOverAndEmptied)
{
    TestDb t;
    QFile leftover(t.folder() + QStringLiteral("/0008.red"));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write("old");
    leftover.close();
    Error e;
    HeldFile session = Presence::take(t.folder(), QStringLiteral("0008"), &e);
    ASSERT_TRUE(session.isHeld());
    // The three bytes written above are gone. The size is read through a new QFileInfo, after the
    // file was taken.
    EXPECT_EQ(QFileInfo(leftover.fileName()).size(), 0);
}

TEST(Presence, ExclusiveMarkIsHeldByOneAtATime)
{
    TestDb t;
    Error e;
    EXPECT_FALSE(Presence::isExclusiveMarkHeld(t.folder(), &e));
    HeldFile mark = Presence::takeExclusiveMark(t.folder(), &e);
    ASSERT_TRUE(mark.isHeld());
    EXPECT_TRUE(Presence::isExclusiveMarkHeld(t.folder(), &e));
    HeldFile second = Presence::takeExclusiveMark(t.folder(), &e);
    EXPECT_FALSE(second.isHeld());
    EXPECT_EQ(e.number, ErrorNumber::ExclusiveHeld);
    mark.release();
    EXPECT_FALSE(Presence::isExclusiveMarkHeld(t.folder(), &e));
    // The HeldFile returned here is a temporary, so the mark is free again at the end of the
    // statement.
    EXPECT_TRUE(Presence::takeExclusiveMark(t.folder(), &e).isHeld());
}

TEST(PresenceProcess, AnotherProcessHoldsUntilItIsKilled)
{
    TestDb t;
    cClaseDatosADO datos;
    datos.directorio(t.folder());
    Error e;
    {
        Helper child({QStringLiteral("hold"), t.folder(), QStringLiteral("0009")});
        // Waiting until the child reports ready avoids asking before it has taken the file.
        ASSERT_TRUE(child.ready());
        EXPECT_TRUE(datos.UsuarioConectado(QStringLiteral("0009"), e));
        EXPECT_FALSE(e);
        Helper mark({QStringLiteral("mark"), t.folder()});
        ASSERT_TRUE(mark.ready());
        EXPECT_TRUE(Presence::isExclusiveMarkHeld(t.folder(), &e));
        EXPECT_FALSE(Presence::takeExclusiveMark(t.folder(), &e).isHeld());
        // A killed process runs no clean-up of its own, so its hold can end only because the
        // system closes its files.
        child.kill();
        mark.kill();
    }
    EXPECT_FALSE(datos.UsuarioConectado(QStringLiteral("0009"), e));
    // Deleted by the question about user 0009 just above, not by the killed process.
    EXPECT_FALSE(QFile::exists(t.folder() + QStringLiteral("/0009.red")));
    EXPECT_FALSE(Presence::isExclusiveMarkHeld(t.folder(), &e));
    EXPECT_FALSE(datos.UsuarioConectado(QString(), e));
}

}  // namespace
