#pragma once

#include <ostream>

#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_consultas.h"
#include "support/fake_prompter.h"
#include "support/test_db.h"

// The data-access object of user 0001 over the database file in `folder`, on a connection of its own, as the
// windows use it; busy waits are not slept. False when the file cannot be opened so.
inline bool ConectaComoVentanas(cClaseDatosADO& datos, const QString& path, const QString& folder, Prompter& prompter)
{
    SqliteDatabase db;
    if (db.open(path) || db.applySharedFileSettings()) return false;
    datos.Conexion(std::move(db));
    datos.directorio(folder);
    datos.Usuario(QStringLiteral("0001"));
    datos.setPrompter(&prompter);
    datos.setSleeper([](int) {});
    return true;
}

// A fresh database of the real schema with the data-access object of user 0001 over it, as the windows use it.
struct AdoFixture {
    TestDb t;
    FakePrompter prompter;
    cClaseDatosADO datos;

    AdoFixture() { EXPECT_TRUE(ConectaComoVentanas(datos, t.path(), t.folder(), prompter)); }
};

// Texts read in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
