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

void danaPagina(const QString& ruta)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    ASSERT_GT(bytes.size(), 16384);
    for (qsizetype i = 8192; i < bytes.size() - 4096; i += 1024) bytes[i + 100] = char(0x5A);
    ASSERT_TRUE(f.seek(0));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

}  // namespace CopiasHostiles
