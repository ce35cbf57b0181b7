#pragma once

#include <gtest/gtest.h>
#include <memory>

#include "shell/db/cclasedatosado.h"
#include "support/fake_prompter.h"
#include "support/test_db.h"

// A fresh database of the real schema, the data object over a connection of its own and a scripted prompter.
class ConDatos : public ::testing::Test {
protected:
    void SetUp() override
    {
        SqliteDatabase db;
        ASSERT_FALSE(db.open(t.path()));
        ASSERT_FALSE(db.applySharedFileSettings(0));
        datos = std::make_unique<cClaseDatosADO>();
        datos->Conexion(std::move(db));
        datos->directorio(t.folder());
        datos->Usuario(QStringLiteral("0001"));
        datos->setPrompter(&prompter);
        datos->setSleeper([](int) {});
    }

    int cuenta(const QString& sql, const QVariantList& valores = {}) { return t.scalar(sql, valores).toInt(); }

    TestDb t;
    FakePrompter prompter;
    std::unique_ptr<cClaseDatosADO> datos;
};
