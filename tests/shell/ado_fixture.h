#pragma once

#include <ostream>

#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_consultas.h"
#include "support/fake_prompter.h"
#include "support/test_db.h"

// A fresh database of the real schema with the data-access object of user 0001 over it, as the windows use it.
struct AdoFixture {
    TestDb t;
    FakePrompter prompter;
    cClaseDatosADO datos;

    AdoFixture()
    {
        SqliteDatabase db;
        EXPECT_FALSE(db.open(t.path()));
        EXPECT_FALSE(db.applySharedFileSettings());
        datos.Conexion(std::move(db));
        datos.directorio(t.folder());
        datos.Usuario(QStringLiteral("0001"));
        datos.setPrompter(&prompter);
        datos.setSleeper([](int) {});
    }
};

// Texts read in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
