#include "support/copias_hostiles.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include "shell/db/sqlite.h"

namespace CopiasHostiles {

namespace {

void ejecuta(SqliteDatabase& db, const QString& sql, const QVariantList& valores = {})
{
    const Error e = db.exec(sql, valores);
    EXPECT_FALSE(e) << e.description.toStdString();
}

}  // namespace

void tablasAjenasConComentario(SqliteDatabase& db, int tablas, int caracteres)
{
    const QString comentario = QStringLiteral("/*") + QString(caracteres - 4, u'x') + QStringLiteral("*/");
    for (int i = 0; i < tablas; ++i) ejecuta(db, QStringLiteral("CREATE TABLE AJENA%1 (x)").arg(i));
    // The comment written straight into the schema: SQLite would take its time to read it in a statement.
    ejecuta(db, QStringLiteral("PRAGMA writable_schema = ON"));
    ejecuta(db,
            QStringLiteral("UPDATE sqlite_master SET sql = 'CREATE TABLE ' || name || ' (x ' || ? || ')' WHERE name "
                           "LIKE 'AJENA%'"),
            {comentario});
    ejecuta(db, QStringLiteral("PRAGMA writable_schema = OFF"));
}

void indiceConCondicionLarga(SqliteDatabase& db, int caracteres)
{
    // Of many short pieces, as a condition read piece by piece would hold them; written straight into the schema.
    const QString pieza = QStringLiteral(",1");
    ejecuta(db, QStringLiteral("PRAGMA writable_schema = ON"));
    ejecuta(db, QStringLiteral("UPDATE sqlite_master SET sql = ? WHERE name = 'D00NOT_CifNif'"),
            {QStringLiteral("CREATE INDEX D00NOT_CifNif ON D00NOT (FNOTCIFNIF) WHERE FNOTCIFNIF NOT IN (0") +
             pieza.repeated(caracteres / pieza.size()) + QLatin1Char(')')});
    ejecuta(db, QStringLiteral("PRAGMA writable_schema = OFF"));
}

void versionLarga(SqliteDatabase& db, int caracteres)
{
    ejecuta(db, QStringLiteral("UPDATE M00ENT SET FENTVERSION = ?"), {QString(caracteres, u'1')});
}

void tablasQueLlenanMemoria(SqliteDatabase& db)
{
    // Each some 60 KB of text, which SQLite keeps in some 600 KB; written straight into the schema, as only a file
    // built for it would be.
    QStringList ramas;
    for (int i = 0; i < 4500; ++i) ramas << QStringLiteral("WHEN 1 THEN 1");
    const QString definicion = QStringLiteral("(x DEFAULT (CASE ") + ramas.join(u' ') + QStringLiteral(" END))");
    ejecuta(db, QStringLiteral("CREATE TABLE LLENA (x)"));
    const int raiz = db.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'LLENA'")).toInt();
    ejecuta(db, QStringLiteral("PRAGMA writable_schema = ON"));
    ejecuta(db, QStringLiteral("BEGIN"));
    for (int i = 0; i < 600; ++i)
        ejecuta(db, QStringLiteral("INSERT INTO sqlite_master VALUES ('table', ?1, ?1, ?2, ?3)"),
                {QStringLiteral("LLENA%1").arg(i), raiz, QStringLiteral("CREATE TABLE LLENA%1 ").arg(i) + definicion});
    ejecuta(db, QStringLiteral("COMMIT"));
    ejecuta(db, QStringLiteral("PRAGMA writable_schema = OFF"));
}

void danaTabla(const QString& ruta, const QString& tabla)
{
    qint64 raiz = 0, pagina = 0;
    {
        SqliteDatabase db;
        ASSERT_FALSE(db.open(ruta, SqliteDatabase::Mode::ExistingReadOnly));
        raiz = db.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"), {tabla}).toLongLong();
        pagina = db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    }
    ASSERT_GT(raiz, 1);
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek((raiz - 1) * pagina));
    ASSERT_EQ(f.write(QByteArray(1, char(0x7F))), 1);  // no kind of page
}

}  // namespace CopiasHostiles
