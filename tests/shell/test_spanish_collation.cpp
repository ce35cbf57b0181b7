#include <gtest/gtest.h>
#include <sqlite3.h>

#include "shell/db/funciones_consultas.h"
#include "shell/text/spanish_collation.h"
#include "shell/db/sqlite.h"
#include "support/test_db.h"

namespace {

int sign(int c) { return c < 0 ? -1 : c > 0 ? 1 : 0; }

int compareUtf8(const QString& a, const QString& b)
{
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    return SpanishCollation::compare(x.constData(), int(x.size()), y.constData(), int(y.size()));
}

QStringList firstColumn(SqliteDatabase& db, const QString& sql)
{
    Error e;
    SqliteStatement st = db.prepare(sql, &e);
    EXPECT_FALSE(e) << e.description.toStdString();
    QStringList out;
    if (!st.isValid()) return out;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) out << st.column(0).toString();
    EXPECT_EQ(rc, SQLITE_DONE) << db.errorFor(rc).description.toStdString();
    return out;
}

}  // namespace

TEST(SpanishCollation, OrdersByBaseLetterWithAccentsBreakingTiesAndEnyeAfterN)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"Álvarez", "Zapata", -1},  // binary order puts every accented capital after "Z"
        {"Ñúñez", "Zapata", -1},
        {"Ñúñez", "Oliva", -1},  // "ñ" before "o"...
        {"Ñúñez", "Nuñez", 1},   // ...and after every "n"
        {"Ñu", "Nz", 1},
        {"Nuñez", "Núñez", -1},  // the accent only breaks the tie
        {"Núñez", "Nuño", -1},   // and never outweighs a later letter
        {"Manzano", "Mañas", -1},
        {"abaco", "ábaco", -1},
        {"ábaco", "abad", -1},
        {"ábaco", "Abad", -1},
        {"Alvarez", "alvarez", 0},  // case ignored
        {"ALVAREZ", "álvarez", -1},
        {"álvarez", "ÁLVAREZ", 0},
        {"Ébano", "ebano", 1},
        {"Çelik", "Cid", -1},
        {"Müller", "Muñoz", -1},
        {"Ana", "Ana María", -1},         // a prefix first
        {"De la Fuente", "Del Río", -1},  // the blank before letters
        {"", "a", -1},
        {"Zapata", "Zapata", 0},
        {"ZAPATA 2", "ZAPATA 10", 1},  // digits as text
        {"Pérez Ñ", "Pérez O", -1},    // a shared beginning with an accented letter in it
        {"Pérez", "Pérez", 0},
        {"Ωmega", "Zapata", 1},  // letters outside the Latin alphabets after it
        {"ωmega", "ΩMEGA", 0},
    };
    for (const Case& c : cases) {
        const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
        EXPECT_EQ(sign(SpanishCollation::compare(a, b)), c.expected) << c.a << " / " << c.b;
        EXPECT_EQ(sign(SpanishCollation::compare(b, a)), -c.expected) << c.b << " / " << c.a;
        EXPECT_EQ(sign(compareUtf8(a, b)), c.expected) << c.a << " / " << c.b << " (UTF-8)";
    }
}

TEST(SpanishCollation, MalformedUtf8NeverReadsPastTheText)
{
    // A lead byte cut short at the end of the text, and one followed by a non-continuation byte.
    const char cut[] = {'a', char(0xC3)};
    const char bad[] = {'a', char(0xC3), 'b'};
    EXPECT_EQ(sign(SpanishCollation::compare(cut, 2, "a", 1)), 1);
    EXPECT_EQ(sign(SpanishCollation::compare(bad, 3, bad, 3)), 0);
    EXPECT_EQ(sign(SpanishCollation::compare(cut, 2, bad, 3)), -1);
    // The same first byte, one text's character ending there and the other's going on: "Ã" + "A" against "á".
    const char broken[] = {char(0xC3), 'A'};
    EXPECT_EQ(sign(SpanishCollation::compare(broken, 2, "\xC3\xA1", 2)), 1);
    EXPECT_EQ(sign(SpanishCollation::compare("\xC3\xA1", 2, broken, 2)), -1);
}

TEST(SpanishCollation, EveryConnectionOfOurLayerSortsWithIt)
{
    // A database other than the application one, opened through the layer.
    TestDb t;
    SqliteDatabase db;
    ASSERT_FALSE(db.open(t.emptyFile(QStringLiteral("aux.db3")), SqliteDatabase::Mode::Create));
    ASSERT_FALSE(db.execScript(QStringLiteral(
        "CREATE TABLE n (v TEXT); INSERT INTO n VALUES ('Zapata'), ('Ñúñez'), ('ábaco'), ('Nuñez'), ('Álvarez'), "
        "('Oliva'), ('abad'), ('MUÑOZ'), ('Muro');")));
    EXPECT_EQ(firstColumn(db, QStringLiteral("SELECT v FROM n ORDER BY v COLLATE ESPANOL")).join(QLatin1Char(',')),
              QStringLiteral("ábaco,abad,Álvarez,MUÑOZ,Muro,Nuñez,Ñúñez,Oliva,Zapata"));
    // Codes keep their binary order where no collation is asked for.
    EXPECT_EQ(firstColumn(db, QStringLiteral("SELECT v FROM n ORDER BY v")).last(), QStringLiteral("ábaco"));
}

TEST(SpanishCollation, CatalogueListingReturnsNamesInSpanishOrder)
{
    TestDb t;
    const char* const apellidos[] = {"ZAPATA", "ÑÚÑEZ", "ÁLVAREZ", "NÚÑEZ", "ALONSO", "OLIVA", "Álvarez", "NUÑEZ"};
    int id = 900;
    for (const char* a : apellidos) {
        ++id;
        t.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLAPELL1, FSOLAPELL2, FSOLNOMBRE, Usuario) "
                              "VALUES (?, ?, ?, 'GIL', 'ANA', '0001')"),
               {id, QStringLiteral("%1A").arg(id, 8, 10, QLatin1Char('0')), QString::fromUtf8(a)});
    }
    QString nombre = QStringLiteral("[Solicitantes sin solicitud]");
    const QString sql = Funciones::DameConsulta(nombre, QStringLiteral("0001"), QStringLiteral("01"));
    ASSERT_FALSE(sql.isEmpty());
    QStringList got = firstColumn(t.db(), sql);
    got.removeIf([](const QString& n) { return !n.endsWith(QLatin1String(" GIL ANA")); });
    for (QString& n : got) n.chop(8);
    const QStringList want = {QStringLiteral("ALONSO"), QStringLiteral("ÁLVAREZ"), QStringLiteral("Álvarez"),
                              QStringLiteral("NUÑEZ"),  QStringLiteral("NÚÑEZ"),   QStringLiteral("ÑÚÑEZ"),
                              QStringLiteral("OLIVA"),  QStringLiteral("ZAPATA")};
    // The two that differ only in case may come either way.
    ASSERT_EQ(got.size(), want.size()) << got.join(QLatin1Char(',')).toStdString();
    for (int i = 0; i < want.size(); ++i)
        EXPECT_EQ(got[i].compare(want[i], Qt::CaseInsensitive), 0) << got.join(QLatin1Char(',')).toStdString();
}
