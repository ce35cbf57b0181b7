#include "support/copias_hostiles.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "shell/db/sqlite.h"

namespace CopiasHostiles {

namespace {

void ejecuta(SqliteDatabase& db, const QString& sql, const QVariantList& valores = {})
{
    const Error e = db.exec(sql, valores);
    EXPECT_FALSE(e) << e.description.toStdString();
}

quint32 numero(const QByteArray& b, qsizetype en, int bytes)
{
    quint32 n = 0;
    for (int i = 0; i < bytes; ++i) n = (n << 8) | quint8(b[en + i]);
    return n;
}

void pon(QByteArray& b, qsizetype en, int bytes, quint32 valor)
{
    for (int i = bytes - 1; i >= 0; --i, valor >>= 8) b[en + i] = char(valor & 0xFF);
}

QByteArray leeEntero(const QString& ruta)
{
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
    return f.readAll();
}

void escribeEntero(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << ruta.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

qint64 tamanoPagina(const QByteArray& b) { return numero(b, 16, 2) == 1 ? 65536 : numero(b, 16, 2); }

// Where each child of the list's root is written: each cell's first four bytes, then the header's rightmost child.
QList<qsizetype> hijosDeLaRaiz(const QByteArray& b)
{
    QList<qsizetype> hijos;
    if (quint8(b[100]) != 0x05) return hijos;
    for (quint32 c = 0; c < numero(b, 103, 2); ++c) hijos << numero(b, 112 + 2 * c, 2);
    return hijos << 108;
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

QByteArray marcaDeFila() { return QByteArrayLiteral("FILA-AJENA-NO-RESTAURADA|"); }

QList<TablaDeNombre> tablasDeNombresLeidosAparte()
{
    return {
        // 200 rows of 3 KB, some 200 pages, as an office's archive held them.
        {"un nombre que no es UTF-8", QByteArrayLiteral("PLANTU\xFF"), 200, 3000, false,
         QStringLiteral("la tabla «PLANTU\uFFFD»")},
        {"un nombre que no es UTF-8, con clave", QByteArrayLiteral("PLANTU\xFF"), 60, 3000, true,
         QStringLiteral("la tabla «PLANTU\uFFFD»")},
        {"un nombre con un NUL", QByteArray("AJE\0NA", 6), 60, 3000, true, QStringLiteral("la tabla «AJE\uFFFDNA»")},
        {"un nombre acabado en un blanco", QByteArrayLiteral("D00SOL "), 60, 3000, false,
         QStringLiteral("la tabla «D00SOL »")},
    };
}

void tablaAjenaConNombre(SqliteDatabase& db, const QByteArray& nombre, int filas, int bytes, bool unica)
{
    const QByteArray deSqlite = nombre.left(nombre.indexOf('\0') < 0 ? nombre.size() : nombre.indexOf('\0'));
    const QByteArray citado = '"' + QByteArray(deSqlite).replace('"', "\"\"") + '"';
    const QByteArray fila = marcaDeFila().repeated(bytes / marcaDeFila().size() + 1).left(bytes);
    // The statements as bytes: SQLite takes a name's bytes as they stand.
    const auto ejecutaBytes = [&](const QByteArray& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db.handle(), sql.constData(), nullptr, nullptr, &error), SQLITE_OK) << error;
        sqlite3_free(error);
    };
    ejecutaBytes("CREATE TABLE " + citado + (unica ? " (x UNIQUE)" : " (x)"));
    ejecutaBytes("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                 QByteArray::number(filas) + ") INSERT INTO " + citado + " SELECT i || CAST(x'" + fila.toHex() +
                 "' AS TEXT) FROM n");
    if (deSqlite == nombre) return;
    ejecuta(db, QStringLiteral("PRAGMA writable_schema = ON"));
    ejecuta(db,
            QStringLiteral("UPDATE sqlite_master SET name = CAST(?1 AS TEXT), tbl_name = CAST(?1 AS TEXT) WHERE name "
                           "= CAST(?2 AS TEXT)"),
            {nombre, deSqlite});
    ejecuta(db, QStringLiteral("PRAGMA writable_schema = OFF"));
}

void tablaHuerfana(const QString& ruta, const QString& tabla)
{
    SqliteDatabase db;
    ASSERT_FALSE(db.open(ruta));
    ejecuta(db, QStringLiteral("PRAGMA writable_schema = ON"));
    ejecuta(db, QStringLiteral("DELETE FROM sqlite_master WHERE tbl_name = ?"), {tabla});
    ejecuta(db, QStringLiteral("PRAGMA writable_schema = OFF"));
}

qint64 paginasDeNadie(const QString& ruta)
{
    SqliteDatabase db;
    EXPECT_FALSE(db.open(ruta, SqliteDatabase::Mode::ExistingReadOnly));
    const qint64 tamano = db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    const qint64 paginas = (QFileInfo(ruta).size() + tamano - 1) / tamano;
    const qint64 bloqueo = 0x40000000LL / tamano + 1 <= paginas ? 1 : 0;
    return paginas - bloqueo - db.scalar(QStringLiteral("SELECT count(*) FROM dbstat")).toLongLong() -
           db.scalar(QStringLiteral("PRAGMA freelist_count")).toLongLong();
}

void vistasAjenas(SqliteDatabase& db, int vistas)
{
    ejecuta(db, QStringLiteral("PRAGMA writable_schema = ON"));
    ejecuta(db, QStringLiteral("BEGIN"));
    for (int i = 0; i < vistas; ++i)
        ejecuta(db,
                QStringLiteral("INSERT INTO sqlite_master VALUES ('view', ?1, ?1, 0, 'CREATE VIEW \"' || ?1 || '\" "
                               "AS SELECT 1')"),
                {QStringLiteral("AJENA%1").arg(i)});
    ejecuta(db, QStringLiteral("COMMIT"));
    ejecuta(db, QStringLiteral("PRAGMA writable_schema = OFF"));
}

void tablasAjenas(SqliteDatabase& db, int tablas)
{
    ejecuta(db, QStringLiteral("BEGIN"));
    for (int i = 0; i < tablas; ++i) {
        ejecuta(db, QStringLiteral("CREATE TABLE AJENA%1 (x)").arg(i));
        ejecuta(db, QStringLiteral("INSERT INTO AJENA%1 VALUES (%1)").arg(i));
        ejecuta(db, QStringLiteral("CREATE INDEX AJENA%1_x ON AJENA%1 (x)").arg(i));
    }
    ejecuta(db, QStringLiteral("COMMIT"));
}

void hijosRepetidos(const QString& ruta, int hijos)
{
    QByteArray b = leeEntero(ruta);
    const QList<qsizetype> donde = hijosDeLaRaiz(b);
    ASSERT_GT(donde.size(), 1) << "the list of objects is one page";
    const quint32 primero = numero(b, donde[0], 4);
    for (qsizetype i = 1; i < donde.size() && (hijos < 0 || i <= hijos); ++i) pon(b, donde[i], 4, primero);
    escribeEntero(ruta, b);
}

void hojaConFilasDeMas(const QString& ruta, int filas)
{
    {
        SqliteDatabase db;
        ASSERT_FALSE(db.open(ruta));
        for (int i = 0; i < filas; ++i) ejecuta(db, QStringLiteral("CREATE VIEW BORRADA%1 AS SELECT 1").arg(i));
        for (int i = 0; i < filas; ++i) ejecuta(db, QStringLiteral("DROP VIEW BORRADA%1").arg(i));
    }
    QByteArray b = leeEntero(ruta);
    const QList<qsizetype> donde = hijosDeLaRaiz(b);
    ASSERT_GT(donde.size(), 1) << "the list of objects is one page";
    const qsizetype hoja = (numero(b, donde.last(), 4) - 1) * tamanoPagina(b);
    ASSERT_EQ(quint8(b[hoja]), 0x0D) << "the root's last child is no leaf";
    pon(b, hoja + 3, 2, numero(b, hoja + 3, 2) + filas);
    escribeEntero(ruta, b);
}

void ultimaPaginaCorta(const QString& ruta)
{
    const QByteArray b = leeEntero(ruta);
    ASSERT_GT(hijosDeLaRaiz(b).size(), 1) << "the list of objects is one page";
    // Its last leaf, down the rightmost children.
    qint64 pagina = 1;
    for (qsizetype inicio = 100; quint8(b[inicio]) == 0x05; inicio = (pagina - 1) * tamanoPagina(b))
        pagina = numero(b, inicio + 8, 4);
    ASSERT_EQ(pagina, b.size() / tamanoPagina(b)) << "the list's last page is not the file's";
    escribeEntero(ruta, b.left(b.size() - 1));
}

qint64 ultimaPaginaCortaEnSusCeros(const QString& ruta)
{
    qint64 fila = -1;
    {
        const QByteArray b = leeEntero(ruta);
        EXPECT_GT(hijosDeLaRaiz(b).size(), 1) << "the list of objects is one page";
        const qint64 tamano = tamanoPagina(b);
        qint64 pagina = 1;
        for (qsizetype inicio = 100; quint8(b[inicio]) == 0x05; inicio = (pagina - 1) * tamano)
            pagina = numero(b, inicio + 8, 4);
        EXPECT_EQ(pagina, b.size() / tamano) << "the list's last page is not the file's";
        // The cell that ends the page, and its row's key after its length.
        const qsizetype hoja = (pagina - 1) * tamano;
        quint32 ultima = 0;
        for (quint32 c = 0; c < numero(b, hoja + 3, 2); ++c) ultima = std::max(ultima, numero(b, hoja + 8 + 2 * c, 2));
        qsizetype en = hoja + ultima;
        const auto varint = [&] {
            quint64 v = 0;
            for (int i = 0; i < 9; ++i) {
                const quint8 c = quint8(b[en++]);
                if (i == 8) return (v << 8) | c;
                v = (v << 7) | (c & 0x7F);
                if (!(c & 0x80)) break;
            }
            return v;
        };
        varint();
        fila = qint64(varint());
    }
    {
        SqliteDatabase db;
        EXPECT_FALSE(db.open(ruta));
        ejecuta(db, QStringLiteral("PRAGMA secure_delete = ON"));
        ejecuta(db, QStringLiteral("PRAGMA writable_schema = ON"));
        ejecuta(db, QStringLiteral("DELETE FROM sqlite_master WHERE rowid = ?"), {fila});
        ejecuta(db, QStringLiteral("PRAGMA writable_schema = OFF"));
    }
    const QByteArray b = leeEntero(ruta);
    qint64 ceros = 0;
    while (ceros < b.size() && b[b.size() - 1 - ceros] == 0) ++ceros;
    EXPECT_LT(ceros, tamanoPagina(b)) << "the list's last page is empty";
    escribeEntero(ruta, b.left(b.size() - ceros));
    return ceros;
}

void paginasEncadenadas(const QString& ruta, int paginas)
{
    constexpr int kTamano = 65536;
    QFile::remove(ruta);
    {
        SqliteDatabase db;
        ASSERT_FALSE(db.open(ruta, SqliteDatabase::Mode::Create));
        ASSERT_FALSE(db.execScript(QStringLiteral("PRAGMA page_size = 65536; CREATE TABLE t (x)")));
    }
    QByteArray b = leeEntero(ruta).left(kTamano);
    ASSERT_EQ(tamanoPagina(b), kTamano);
    // An inner page at inicio whose cells (a child and a key of one byte each) all name the page hijo.
    const auto interior = [](QByteArray& pagina, qsizetype inicio, quint32 hijo) {
        const quint32 celdas = (kTamano - inicio - 12) / 7;
        const quint32 contenido = kTamano - 5 * celdas;
        pagina[inicio] = char(0x05);
        pon(pagina, inicio + 1, 2, 0);
        pon(pagina, inicio + 3, 2, celdas);
        pon(pagina, inicio + 5, 2, contenido);
        pagina[inicio + 7] = 0;
        pon(pagina, inicio + 8, 4, hijo);
        for (quint32 c = 0; c < celdas; ++c) {
            const quint32 celda = contenido + 5 * c;
            pon(pagina, inicio + 12 + 2 * c, 2, celda);
            pon(pagina, celda, 4, hijo);
            pagina[celda + 4] = char(1 + c % 127);
        }
    };
    interior(b, 100, 2);
    for (int n = 2; n <= paginas + 1; ++n) {
        QByteArray pagina(kTamano, '\0');
        if (n <= paginas)
            interior(pagina, 0, quint32(n + 1));
        else
            pagina[0] = char(0x0D);  // the empty leaf at the end
        b += pagina;
    }
    pon(b, 28, 4, quint32(paginas + 1));
    escribeEntero(ruta, b);
}

}  // namespace CopiasHostiles
