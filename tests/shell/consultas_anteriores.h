#pragma once

#include <QFile>
#include <gtest/gtest.h>

#include "shell/db/query_catalog.h"
#include "shell/db/sqlite.h"

// The named queries and per-user views of one applicant or application as the release of own level 11 shipped them,
// before they looked the applicant up first, with the other named queries that the indexes added since run
// otherwise, and the indexes that release lacked: kept as delivered (tests/shell/fixtures/consultas_anteriores.sql),
// a view by its name with "{u}" and its CREATE VIEW statement, the indexes as the DROP INDEX statements of the entry
// "[Índices]".
namespace ConsultasAnteriores {

inline const QString kIndices = QStringLiteral("[Índices]");

inline const QueryCatalog& Textos()
{
    static const QueryCatalog c = [] {
        QFile f(QStringLiteral(SURCANO_TESTS_DIR "/shell/fixtures/consultas_anteriores.sql"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        return QueryCatalog::fromText(QString::fromUtf8(f.readAll()));
    }();
    return c;
}

inline bool EsVista(const QString& texto) { return texto.startsWith(QLatin1String("CREATE VIEW")); }

// Takes a database of the present template back to them for the user's views: the indexes dropped, the views as
// they were.
inline void Restaura(SqliteDatabase& db, const QString& usuario)
{
    ASSERT_FALSE(db.execScript(Textos().text(kIndices)));
    for (const QString& nombre : Textos().names()) {
        const QString texto = Textos().text(nombre);
        if (!EsVista(texto)) continue;
        const QString vista = nombre.mid(1, nombre.size() - 2).replace(QStringLiteral("{u}"), usuario);
        ASSERT_FALSE(db.exec(QStringLiteral("DROP VIEW [%1]").arg(vista))) << vista.toStdString();
        ASSERT_FALSE(db.execScript(QString(texto).replace(QStringLiteral("{u}"), usuario))) << vista.toStdString();
    }
}

}  // namespace ConsultasAnteriores
