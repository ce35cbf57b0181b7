#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <memory>

#include "shell/db/cclasedatosado.h"
#include "shell/text/interaction.h"
#include "support/fake_prompter.h"
#include "support/test_db.h"

// A fresh database and the data object of the logged-on user "0001" over it, as the applicant window has it.
struct Oficina {
    TestDb t;
    FakePrompter prompter;
    std::unique_ptr<cClaseDatosADO> datos = std::make_unique<cClaseDatosADO>();

    Oficina()
    {
        SqliteDatabase db;
        EXPECT_FALSE(db.open(t.path()));
        EXPECT_FALSE(db.applySharedFileSettings());
        datos->Conexion(std::move(db));
        datos->directorio(t.folder());
        datos->Usuario(QStringLiteral("0001"));
        datos->setPrompter(&prompter);
    }

    void solicitante(const QString& cif, const QString& apell1 = QStringLiteral("PÉREZ"),
                     const QString& apell2 = QStringLiteral("GIL"), const QString& nombre = QStringLiteral("ANA"))
    {
        t.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLAPELL1, FSOLAPELL2, FSOLNOMBRE, Usuario, "
                              "Fecha_Modificacion) VALUES ((SELECT ifnull(max(Id), 0) + 100 FROM D00SOL), ?, ?, ?, ?, "
                              "'0001', '01/02/2013 10:00:00')"),
               {cif, apell1, apell2, nombre});
    }
};

// The fixture files of this folder; found through the source tree's path, since __FILE__ may be relative
// (ccache's base folder rewrites it).
inline QString fixture(const QString& name)
{
    return QDir(QStringLiteral(SURCANO_TESTS_DIR "/applicants/fixtures")).filePath(name);
}

// A copy of a fixture under another name in the test's folder.
inline QString copyFixture(const TestDb& t, const QString& name, const QString& as)
{
    const QString target = QDir(t.folder()).filePath(as);
    QFile::remove(target);
    EXPECT_TRUE(QFile::copy(fixture(name), target)) << name.toStdString();
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

// The lines, each followed by the given line end.
inline QByteArray joinLines(const QStringList& lines, const char* end)
{
    QByteArray out;
    for (const QString& l : lines) out += l.toLatin1() + end;
    return out;
}

// A file of exactly these bytes.
inline QString writeBytes(const TestDb& t, const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(t.folder()).filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return path;
}

// A file of the given lines, Windows-1252 with CRLF.
inline QString writeLines(const TestDb& t, const QString& name, const QStringList& lines)
{
    return writeBytes(t, name, joinLines(lines, "\r\n"));
}

// The lines of a fixture.
inline QStringList fixtureLines(const QString& name)
{
    QFile f(fixture(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList out;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (!l.isEmpty()) out << QString::fromLatin1(l.endsWith('\r') ? l.chopped(1) : l);
    return out;
}
