/*
 * Gives each admin test its own database file, settings and logged-on user. SetUp adds the second
 * user, then connects through conecta and logs on as the administrator; a test can switch user
 * with comoUsuario or read the user table directly.
 */
#pragma once

#include <QSettings>
#include <gtest/gtest.h>
#include <memory>

#include "shell/db/cclasedatosado.h"
#include "shell/session/sesion.h"
#include "support/fake_prompter.h"
#include "support/passwords_test.h"
#include "support/test_db.h"

// A fresh database with the built-in administrator and the ordinary user ANA ("0002", password "ana"); the data
// object and the session record of one workstation, logged on as the user the test chooses.
class Oficina : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings().clear();
        // The new Id is one above the highest present, which relies on the built-in
        // administrator's row being there: max over no rows is null.
        t.exec(QStringLiteral("INSERT INTO M00USU (Id, FUSUCODIGO, FUSUNOMBRE, FUSUPASS, FUSUTIPUSU, "
                              "Fecha_Modificacion) VALUES ((SELECT max(Id) + 1 FROM M00USU), '0002', 'ANA', ?, 'N', "
                              "'01/02/2013 10:00:00')"),
               {Passwords::hashAtLowCost(QStringLiteral("ana"))});
        datos = conecta(prompter);
        comoUsuario(QStringLiteral("0001"), QStringLiteral("S"));
    }
    void TearDown() override { QSettings().clear(); }

    // Opens another connection to the same file, so a test can call it again to act as a second
    // workstation. The prompter is kept by address and has to outlive the result. The empty
    // sleeper removes real waiting.
    std::unique_ptr<cClaseDatosADO> conecta(Prompter& p)
    {
        SqliteDatabase db;
        EXPECT_FALSE(db.open(t.path()));
        EXPECT_FALSE(db.applySharedFileSettings());
        auto d = std::make_unique<cClaseDatosADO>();
        d->Conexion(std::move(db));
        d->directorio(t.folder());
        d->setPrompter(&p);
        d->setSleeper([](int) {});
        return d;
    }

    // Sets the session record and the data object together so that both name the same user; datos
    // has to exist already.
    void comoUsuario(const QString& codigo, const QString& tipo)
    {
        sesion.sCodigoUsuario = codigo;
        sesion.sTipoUsuario = tipo;
        datos->Usuario(codigo);
    }

    QVariant usuario(const QString& codigo, const char* campo)
    {
        // A column name cannot be bound as a parameter, so it is placed in the text, while the
        // user code is bound.
        return t.scalar(QStringLiteral("SELECT %1 FROM M00USU WHERE FUSUCODIGO = ?").arg(QLatin1String(campo)),
                        {codigo});
    }
    int usuarios() { return t.scalar(QStringLiteral("SELECT count(*) FROM M00USU")).toInt(); }

    TestDb t;
    FakePrompter prompter;
    std::unique_ptr<cClaseDatosADO> datos;
    tSesion sesion;
};
