#include "support/copias_hostiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>

#include "shell/db/sqlite.h"
#include "shell/session/funciones_globales.h"
#include "support/test_db.h"
#include "support/test_env.h"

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

// A database file read and written by its pages, as a damage touches few of them: each page read is written back as
// it stands then.
class PaginasEnFichero {
public:
    explicit PaginasEnFichero(const QString& ruta) : f_(ruta)
    {
        EXPECT_TRUE(f_.open(QIODevice::ReadWrite)) << ruta.toStdString();
        const QByteArray cabecera = f_.read(100);
        tamano_ = cabecera.size() == 100 ? tamanoPagina(cabecera) : 4096;
    }
    ~PaginasEnFichero()
    {
        for (auto p = leidas_.cbegin(); p != leidas_.cend(); ++p)
            EXPECT_TRUE(f_.seek(qint64(p.key() - 1) * tamano_) && f_.write(*p) == p->size());
    }
    // The page's bytes, and where its b-tree header begins (after the file's header on the first page).
    QByteArray& pagina(quint32 n)
    {
        if (!leidas_.contains(n)) {
            EXPECT_TRUE(f_.seek(qint64(n - 1) * tamano_));
            leidas_.insert(n, f_.read(tamano_));
        }
        return leidas_[n];
    }
    static qsizetype cabecera(quint32 n) { return n == 1 ? 100 : 0; }
    // The pages's cell c, where its pointer names it.
    qsizetype celda(quint32 n, quint32 c)
    {
        const QByteArray& p = pagina(n);
        return numero(p, cabecera(n) + (esHoja(n) ? 8 : 12) + 2 * c, 2);
    }
    bool esHoja(quint32 n)
    {
        const quint8 clase = quint8(pagina(n)[cabecera(n)]);
        return clase == 0x0D || clase == 0x0A;
    }
    quint32 celdas(quint32 n) { return numero(pagina(n), cabecera(n) + 3, 2); }
    quint32 ultimoHijo(quint32 n) { return numero(pagina(n), cabecera(n) + 8, 4); }

private:
    QFile f_;
    qint64 tamano_ = 0;
    QMap<quint32, QByteArray> leidas_;
};

quint64 varint(const QByteArray& b, qsizetype& en)
{
    quint64 v = 0;
    for (int i = 0; i < 9; ++i) {
        const quint8 c = quint8(b[en++]);
        if (i == 8) return (v << 8) | c;
        v = (v << 7) | (c & 0x7F);
        if (!(c & 0x80)) break;
    }
    return v;
}

// The key of a table's cell at en: after the child of an inner page's, after the row's length of a leaf's.
qint64 claveDeCelda(const QByteArray& b, qsizetype en, bool hoja)
{
    if (hoja)
        varint(b, en);
    else
        en += 4;
    return qint64(varint(b, en));
}

qint64 raizDe(const QString& ruta, const QString& nombre)
{
    SqliteDatabase db;
    EXPECT_FALSE(db.open(ruta, SqliteDatabase::Mode::ExistingReadOnly));
    return db.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"), {nombre}).toLongLong();
}

// The number of four bytes at en of the file's header changed by cuanto.
void sumaEnCabecera(const QString& ruta, int en, int cuanto)
{
    PaginasEnFichero f(ruta);
    QByteArray& primera = f.pagina(1);
    pon(primera, en, 4, numero(primera, en, 4) + quint32(cuanto));
}

// The first trunk of the free list says it holds one leaf less: the last it names is nobody's, and the header counts
// one free page more than the list holds.
void troncoConHojaDeMenos(const QString& ruta)
{
    PaginasEnFichero f(ruta);
    const quint32 tronco = numero(f.pagina(1), 32, 4);
    ASSERT_GT(tronco, 0u) << "no free list";
    QByteArray& t = f.pagina(tronco);
    ASSERT_GT(numero(t, 4, 4), 0u) << "a trunk without leaves";
    pon(t, 4, 4, numero(t, 4, 4) - 1);
}

// Two cells of a leaf of the tree whose root is raiz swapped in its list of cells, out of the order of their keys: the
// cell of the row of key fila (a table's tree) and the one before it, or after it when it is its leaf's first; without
// a key (an index), its first leaf's first two.
void filasDesordenadas(const QString& ruta, quint32 raiz, std::optional<qint64> fila = std::nullopt)
{
    PaginasEnFichero f(ruta);
    quint32 n = raiz;
    while (!f.esHoja(n)) {
        quint32 hijo = fila ? f.ultimoHijo(n) : numero(f.pagina(n), f.celda(n, 0), 4);
        for (quint32 c = 0; fila && c < f.celdas(n); ++c)
            if (*fila <= claveDeCelda(f.pagina(n), f.celda(n, c), false)) {
                hijo = numero(f.pagina(n), f.celda(n, c), 4);
                break;
            }
        n = hijo;
    }
    ASSERT_GE(f.celdas(n), 2u) << "a leaf of one row";
    quint32 i = 0;
    while (fila && i < f.celdas(n) && claveDeCelda(f.pagina(n), f.celda(n, i), true) != *fila) ++i;
    ASSERT_LT(i, f.celdas(n)) << "no row " << *fila;
    const quint32 j = i > 0 ? i - 1 : i + 1;
    QByteArray& hoja = f.pagina(n);
    const qsizetype punteros = PaginasEnFichero::cabecera(n) + 8;
    const quint32 a = numero(hoja, punteros + 2 * i, 2);
    pon(hoja, punteros + 2 * i, 2, numero(hoja, punteros + 2 * j, 2));
    pon(hoja, punteros + 2 * j, 2, a);
}

// The last leaf of the tree whose root is raiz, an inner page, says it holds no rows: no page but a root is empty, and
// SQLite stops at it as it reads the table.
void hojaVacia(const QString& ruta, quint32 raiz)
{
    PaginasEnFichero f(ruta);
    ASSERT_FALSE(f.esHoja(raiz)) << "a tree of one page";
    quint32 n = raiz;
    while (!f.esHoja(n)) n = f.ultimoHijo(n);
    pon(f.pagina(n), PaginasEnFichero::cabecera(n) + 3, 2, 0);
}

// The file's last page freed and cleared (a note whose row runs on past every free page, deleted), and the file cut
// in the zeros that end it, as a copy cut short may leave it: SQLite reads the bytes a file lacks as zeros.
void ultimaPaginaLibreCorta(const QString& ruta)
{
    qint64 tamano = 0;
    {
        SqliteDatabase db;
        ASSERT_FALSE(db.open(ruta));
        tamano = db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        const qint64 libres = db.scalar(QStringLiteral("PRAGMA freelist_count")).toLongLong();
        ASSERT_FALSE(db.execScript(QStringLiteral("PRAGMA secure_delete = ON")));
        ejecuta(db,
                QStringLiteral("INSERT INTO D00NOT (Id, FNOTCIFNIF, FNOTNOTA) VALUES (1, '00000001A', zeroblob(?))"),
                {(libres + 4) * tamano});
        ejecuta(db, QStringLiteral("DELETE FROM D00NOT WHERE Id = 1"));
    }
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(f.size() - tamano));
    const QByteArray ultima = f.read(tamano);
    qint64 ceros = 0;
    while (ceros < tamano - 1 && ultima[ultima.size() - 1 - ceros] == 0) ++ceros;
    ASSERT_GT(ceros, 0) << "the last page ends in no zeros";
    ASSERT_TRUE(f.resize(f.size() - ceros));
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
        varint(b, en);
        fila = qint64(varint(b, en));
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

QString oficinaParaDanar(bool grande, Vaciado vaciado)
{
    static QHash<QString, QString> hechas;
    const QString nombre = QStringLiteral("oficina-%1-%2.db3").arg(grande ? 70 : 0).arg(int(vaciado));
    if (hechas.contains(nombre)) return hechas.value(nombre);
    const int filas = grande ? 20000 : 1500;
    TestDb t;
    if (vaciado != Vaciado::Ninguno)
        EXPECT_FALSE(t.db().execScript(QStringLiteral("PRAGMA auto_vacuum = %1; VACUUM").arg(int(vaciado))));
    t.exec(QStringLiteral("INSERT INTO M00ENT (Id, FENTCODIGO, FENTVERSION) VALUES (1, '203100001', ?)"),
           {QString::number(Funciones::iVersionPrograma())});
    t.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) INSERT INTO "
                          "D00DE2 (Id, FDE2CIFNIF, FDE2CODSOL, FDE2ESTPAC) SELECT i, printf('%08dA', i), 1, 2 FROM n"),
           {filas});
    t.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) INSERT INTO "
                          "D00SOL (Id, FSOLCIFNIF, FSOLNOMBRE, FSOLAPELL1, FSOLDIRECC) SELECT i, printf('%08dA', i), "
                          "'ANA', 'PEÑA ' || i, CASE WHEN i <= ? THEN zeroblob(1000000) END FROM n"),
           {filas, grande ? 70 : 0});
    t.exec(QStringLiteral("DELETE FROM D00DE2 WHERE Id > ?"), {filas / 2});
    t.db().close();
    const QString ruta = QDir(TestEnv::root()).filePath(nombre);
    QFile::remove(ruta);
    EXPECT_TRUE(QFile::copy(t.path(), ruta));
    hechas.insert(nombre, ruta);
    return ruta;
}

QList<CopiaDanada> copiasDanadas()
{
    using V = Vaciado;
    using J = CopiaDanada::Juicio;
    const auto cabecera = [](int en, int cuanto) {
        return [=](const QString& ruta) { sumaEnCabecera(ruta, en, cuanto); };
    };
    return {
        {"sin daño", V::Ninguno, [](const QString&) {}, J::Entera},
        {"la última página, libre, corta", V::Ninguno, ultimaPaginaLibreCorta, J::Entera},
        {"una página libre más en la cabecera", V::Ninguno, cabecera(36, 1), J::Reescrita},
        {"una página libre menos en la cabecera", V::Ninguno, cabecera(36, -1), J::Reescrita},
        {"un tronco de la lista libre con una hoja menos", V::Ninguno, troncoConHojaDeMenos, J::Reescrita},
        // The file's last page is an applicant's.
        {"una página menos en la cabecera", V::Ninguno, cabecera(28, -1), J::Rechazada},
        {"la mayor raíz una menos en la cabecera, vaciándose a pasos", V::Incremental, cabecera(52, -1), J::Reescrita},
        {"la mayor raíz una más en la cabecera, vaciándose entera", V::Completo, cabecera(52, 1), J::Reescrita},
        // Rows past the first 70, which hold no long value of their own.
        {"dos filas de la mayor tabla fuera de su orden", V::Ninguno,
         [](const QString& ruta) { filasDesordenadas(ruta, quint32(raizDe(ruta, kMayorTabla)), 100); }, J::Rechazada},
        {"una hoja vacía en la mayor tabla", V::Ninguno,
         [](const QString& ruta) { hojaVacia(ruta, quint32(raizDe(ruta, kMayorTabla))); }, J::Rechazada},
        {"dos filas de un índice fuera de su orden", V::Ninguno,
         [](const QString& ruta) { filasDesordenadas(ruta, quint32(raizDe(ruta, kIndiceDanado))); }, J::Rechazada},
        // Two indexes of one table, or an index and the next table: the list still reads.
        {"dos filas de la lista de objetos fuera de su orden", V::Ninguno,
         [](const QString& ruta) {
             SqliteDatabase db;
             ASSERT_FALSE(db.open(ruta, SqliteDatabase::Mode::ExistingReadOnly));
             const qint64 fila =
                 db.scalar(QStringLiteral("SELECT rowid FROM sqlite_master WHERE name = 'D00SOL_CifNif'")).toLongLong();
             db.close();
             filasDesordenadas(ruta, 1, fila);
         },
         J::Rechazada},
    };
}

QString integridadSinVistas(const QString& ruta)
{
    const QString copia = ruta + QStringLiteral(".sinvistas");
    QFile::remove(copia);
    if (!QFile::copy(ruta, copia)) return QStringLiteral("<no se copia>");
    QString juicio;
    {
        SqliteDatabase db;
        Error e = db.open(copia);
        if (!e)
            e = db.execScript(QStringLiteral("PRAGMA writable_schema = ON; DELETE FROM sqlite_master WHERE type = "
                                             "'view'; PRAGMA writable_schema = OFF"));
        if (e) juicio = e.description;
    }
    if (juicio.isEmpty()) {
        SqliteDatabase db;
        Error e = db.open(copia);
        QStringList hallado;
        if (!e)
            for (const QVariantList& fila : db.rows(QStringLiteral("PRAGMA integrity_check"), {}, &e))
                hallado << fila.value(0).toString();
        juicio = e ? e.description : hallado.join(QLatin1Char('\n'));
    }
    QFile::remove(copia);
    QFile::remove(copia + QStringLiteral("-journal"));
    return juicio;
}

}  // namespace CopiasHostiles
