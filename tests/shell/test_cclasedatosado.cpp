/*
 * Drives cClaseDatosADO against SQLite files: rows read into a buffer per table, writes made from
 * that buffer, identifiers, locks, transactions, lists, catalogue queries and the user's parameter
 * row. The usual path is to seed rows through DataFile, connect with a fixed clock, change the
 * buffer with Campo, call a writer, and check the stored row through the fixture's own handle
 * instead of the object. Clock, waits and the user's answers are set by the tests, so stamps,
 * identifiers and retry counts can be stated exactly. Two tests start other processes, for real
 * contention and for a writer killed midway.
 */
#include <QFileInfo>
#include <cstdio>
#include <vector>
#include <gtest/gtest.h>

#include "dataaccess_support.h"
#include "db_snapshot.h"
#include "shell/db/cclasedatosado.h"
#include "shell/db/funciones_consultas.h"
#include "shell/text/presence.h"

namespace {

// The tests rely on how these tables differ. D00SOL is unique on Id and on FSOLCIFNIF, so an
// insert can clash on either; D00DEC is unique on Id alone; D00DER has no unique index and no
// Bloqueo, so it cannot take the lock option. TABPARAMS0001 belongs to user 0001 and holds one
// row. The trigger fires for an UPDATE whose SET list names FSOLNOMBRE, even if the value stays
// the same, and so shows which columns a statement wrote.
const QString kSchema = QStringLiteral(R"(
CREATE TABLE D00SOL (Id INTEGER, FSOLCIFNIF VARCHAR(9), FSOLNOMBRE VARCHAR(30), FSOLSUPERF DOUBLE,
                     FSOLFECALT DATE, FSOLACTIVO BOOLEAN, FSOLNUMERO INTEGER, FSOLFOTO BLOB,
                     Usuario VARCHAR(10), Fecha_Modificacion VARCHAR(19), Bloqueo VARCHAR(10));
CREATE UNIQUE INDEX D00SOL_Id ON D00SOL (Id);
CREATE UNIQUE INDEX D00SOL_CifNif ON D00SOL (FSOLCIFNIF);
CREATE TABLE D00DEC (Id INTEGER, FDECCIFNIF VARCHAR(9), Usuario VARCHAR(10), Fecha_Modificacion VARCHAR(19),
                     Bloqueo VARCHAR(10));
CREATE UNIQUE INDEX D00DEC_Id ON D00DEC (Id);
CREATE TABLE D00DER (Id INTEGER, FDERIMPORT DOUBLE, Usuario VARCHAR(10), Fecha_Modificacion VARCHAR(19));
CREATE TABLE TABPARAMS0001 (CIFNIF VARCHAR, Solicitud INTEGER, PROVINCIA TEXT);
INSERT INTO TABPARAMS0001 (CIFNIF) VALUES ('');
CREATE TABLE Escrituras (Columna TEXT);
CREATE TRIGGER D00SOL_Nombre AFTER UPDATE OF FSOLNOMBRE ON D00SOL BEGIN
  INSERT INTO Escrituras VALUES ('FSOLNOMBRE');
END;
)");

// The stamps and identifiers expected below come from this instant: it is stored as 15/04/2013
// 12:00:00 and lies 450878400 seconds after the start of 1999.
const QDateTime kNoon(QDate(2013, 4, 15), QTime(12, 0, 0));

// Gives each test a new database file and data objects on it. Two calls of connect make two
// workstations on one file, and their clocks agree unless another time is passed.
class Ado : public ::testing::Test {
protected:
    DataFile f{kSchema};

    std::unique_ptr<cClaseDatosADO> connect(const QString& user, const QDateTime& when = kNoon)
    {
        auto d = f.connect<cClaseDatosADO>(user);
        // The clock stands still, so successive writes of a test fall in the same second unless
        // the test supplies another time.
        d->setClock(fixedClock(when));
        return d;
    }

    // Writes the row without the object under test. Its stamp is older than kNoon and its user is
    // 0001, so a later write by the object can be told from the seeded state. Both id and cif must
    // be new, as each has a unique index; lockHolder is the user who has the row locked.
    void insertApplicant(qint64 id, const QString& cif, const QString& lockHolder = QString())
    {
        f.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLNOMBRE, FSOLSUPERF, Usuario, "
                              "Fecha_Modificacion, Bloqueo) VALUES (?, ?, 'ANA', 1.5, '0001', "
                              "'01/04/2013 10:00:00', ?)"),
               {id, cif, lockHolder});
    }
};

TEST_F(Ado, LeerFilaFillsTheBufferAndAMissingRowDropsIt)
{
    insertApplicant(100, QStringLiteral("12345678Z"));
    auto d = connect(QStringLiteral("0001"));
    Error e;
    // Names are matched without regard to case: the row is read as d00Sol and found as D00SOL. A
    // column read as NULL is in the buffer with a null value, as FSOLFECALT shows, which is not
    // the same as a field that is absent.
    ASSERT_TRUE(
        d->LeerFila(QStringLiteral("d00Sol"), QStringLiteral("FSOLCIFNIF=?"), {QStringLiteral("12345678Z")}, e));
    EXPECT_FALSE(e);
    EXPECT_EQ(d->Campo(QStringLiteral("D00SOL"), QStringLiteral("fsolnombre"), e).toString(), QStringLiteral("ANA"));
    EXPECT_FALSE(e);
    EXPECT_EQ(d->Campo(QStringLiteral("D00SOL"), QStringLiteral("Id")).toLongLong(), 100);
    EXPECT_TRUE(d->Campo(QStringLiteral("D00SOL"), QStringLiteral("FSOLFECALT")).isNull());

    // No matching row is false without an error, yet the buffer filled before is dropped.
    // FSOLNOMBRE, readable a moment ago, becomes FieldNotInBuffer, so a caller cannot go on with
    // the values of the former row.
    EXPECT_FALSE(d->LeerFila(QStringLiteral("D00SOL"), QStringLiteral("FSOLCIFNIF=?"), {QStringLiteral("X")}, e));
    EXPECT_FALSE(e);
    d->Campo(QStringLiteral("D00SOL"), QStringLiteral("FSOLNOMBRE"), e);
    EXPECT_EQ(e.number, ErrorNumber::FieldNotInBuffer);
    EXPECT_EQ(e.description, QStringLiteral("El campo FSOLNOMBRE no existe en la tabla D00SOL"));
    EXPECT_EQ(e.source, QStringLiteral("CDatos: GetCampo"));

    // A bad condition is the database's error, with the member as its source.
    EXPECT_FALSE(d->LeerFila(QStringLiteral("D00SOL"), QStringLiteral("NoSuchColumn=1"), e));
    EXPECT_TRUE(e);
    EXPECT_EQ(e.source, QStringLiteral("CDatos: LeerFila"));
    // Table names that could carry SQL are refused before any SQL is built.
    EXPECT_FALSE(d->LeerFila(QStringLiteral("D00SOL; DROP TABLE D00SOL"), QStringLiteral("1=1"), e));
    EXPECT_EQ(e.number, ErrorNumber::ItemNotFound);
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT count(*) FROM D00SOL")).toInt(), 1);
}

// Nuevo takes the table, whether to use a transaction of its own, whether to lock the row and,
// optionally, the first identifier to try. With the lock asked for, the user goes into Bloqueo as
// well as Usuario. The values come from the buffer, which afterwards holds the Id that was stored.
TEST_F(Ado, NuevoWritesTheSetValuesWithIdStampAndLock)
{
    auto d = connect(QStringLiteral("0002"));
    d->DameTimer().reset();
    d->Campo(QStringLiteral("D00SOL"), QStringLiteral("FSOLCIFNIF"), QStringLiteral("11111111H"));
    d->Campo(QStringLiteral("D00SOL"), QStringLiteral("FSOLACTIVO"), -1);  // the callers' True
    d->Campo(QStringLiteral("D00SOL"), QStringLiteral("NoEsColumna"), 5);  // not a column: left out
    ASSERT_FALSE(d->Nuevo(QStringLiteral("D00SOL"), false, true));

    const qint64 id = d->Campo(QStringLiteral("D00SOL"), QStringLiteral("Id")).toLongLong();
    // A fresh identifier ends in two zeros. They leave room to step on when it is already taken:
    // the first 99 steps stay below what the next counter value gives.
    EXPECT_EQ(id % 100, 0);
    SqliteStatement st = f.raw().prepare(QStringLiteral(
        "SELECT Id, typeof(Id), Usuario, Fecha_Modificacion, Bloqueo, FSOLACTIVO, FSOLNOMBRE, FSOLSUPERF "
        "FROM D00SOL"));
    ASSERT_EQ(st.step(), 100);  // SQLITE_ROW
    EXPECT_EQ(st.column(0).toLongLong(), id);
    EXPECT_EQ(st.column(1).toString(), QStringLiteral("integer"));
    EXPECT_EQ(st.column(2).toString(), QStringLiteral("0002"));
    EXPECT_EQ(st.column(3).toString(), QStringLiteral("15/04/2013 12:00:00"));
    EXPECT_EQ(st.column(4).toString(), QStringLiteral("0002"));
    EXPECT_EQ(st.column(5).toLongLong(), 1);
    EXPECT_TRUE(st.column(6).isNull());  // never set: the column's default
    EXPECT_TRUE(st.column(7).isNull());
}

// Rows written together are stored as Nuevo stores the same values, each with an identifier of its own; the buffer
// is left as it was, and a row the database refuses stops the rest, telling how many went in.
TEST_F(Ado, FilasNuevasStoresEachRowAsNuevoDoes)
{
    auto d = connect(QStringLiteral("0002"));
    const QStringList columnas = {QStringLiteral("FSOLCIFNIF"), QStringLiteral("FSOLNOMBRE"),
                                  QStringLiteral("fsolsuperf"), QStringLiteral("FSOLACTIVO"),
                                  QStringLiteral("FSOLNUMERO"), QStringLiteral("NoEsColumna")};
    // The second row holds the awkward kinds: a null text, an invalid variant for a DOUBLE, a
    // fraction for an INTEGER column and a value under a name that is no column.
    const QList<QVariantList> filas = {
        {QStringLiteral("A"), QStringLiteral("Peña"), 1.125, -1, 7, 5},
        {QStringLiteral("B"), QString(), QVariant(), false, 2.5, QStringLiteral("x")},
    };
    // The same values through the buffer, one row at a time.
    for (const QVariantList& fila : filas) {
        // The first column gets a prefix, as in "uno A", because FSOLCIFNIF is unique and the same
        // rows are stored again below as A and B. After the outer loop the buffer holds "uno B",
        // which FilasNuevas must leave alone.
        for (int c = 0; c < columnas.size(); ++c)
            d->Campo(QStringLiteral("D00SOL"), columnas[c],
                     c == 0 ? QVariant(QStringLiteral("uno ") + fila[c].toString()) : fila[c]);
        ASSERT_FALSE(d->Nuevo(QStringLiteral("D00SOL"), false));
    }
    const QVariant enBuffer = d->Campo(QStringLiteral("D00SOL"), QStringLiteral("FSOLCIFNIF"));
    // Starts at a value that no count can have, so the 2 below must come from FilasNuevas.
    qsizetype escritas = -1;
    ASSERT_FALSE(d->FilasNuevas(QStringLiteral("D00SOL"), columnas, filas, escritas));
    EXPECT_EQ(escritas, 2);
    EXPECT_EQ(d->Campo(QStringLiteral("D00SOL"), QStringLiteral("FSOLCIFNIF")), enBuffer);
    // quote() keeps NULL, an empty text, an integer and a real apart, so rows that agree here
    // agree in type as well as value. The stamps are equal because the clock is fixed. Of the Id
    // only the last two digits are compared, as the rest differs from row to row.
    const auto fila = [&](const QString& cif) {
        return f
            .scalar(QStringLiteral("SELECT quote(FSOLNOMBRE) || quote(FSOLSUPERF) || quote(FSOLACTIVO) || "
                                   "quote(FSOLNUMERO) || quote(Usuario) || quote(Fecha_Modificacion) || "
                                   "quote(Bloqueo) || (Id % 100) FROM D00SOL WHERE FSOLCIFNIF = ?"),
                    {cif})
            .toString();
    };
    for (const char* cif : {"A", "B"}) {
        SCOPED_TRACE(cif);
        EXPECT_EQ(fila(QLatin1String(cif)), fila(QStringLiteral("uno ") + QLatin1String(cif)));
        // Two missing rows would compare as equal empty texts; this rules that out.
        EXPECT_FALSE(fila(QLatin1String(cif)).isEmpty());
    }
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT count(DISTINCT Id) FROM D00SOL")).toInt(), 4);

    // "B" is taken: the unique index refuses the second row, after the first went in.
    const QList<QVariantList> otras = {{QStringLiteral("C")}, {QStringLiteral("B")}, {QStringLiteral("D")}};
    const Error e = d->FilasNuevas(QStringLiteral("D00SOL"), {QStringLiteral("FSOLCIFNIF")}, otras, escritas);
    EXPECT_EQ(e.number, ErrorNumber::DuplicateKey);
    EXPECT_EQ(e.source, QStringLiteral("CDatos: Nuevo"));
    EXPECT_EQ(escritas, 1);
    // The length filter leaves out the "uno" rows. C went in before the clash, and D was never
    // stored.
    EXPECT_EQ(
        f.scalar(QStringLiteral("SELECT group_concat(FSOLCIFNIF) FROM D00SOL WHERE length(FSOLCIFNIF) = 1")).toString(),
        QStringLiteral("A,B,C"));
}

// Texts are stored as their UTF-8, whatever their characters and length; a lone surrogate as U+FFFD.
TEST_F(Ado, TextsAreStoredAsTheirUtf8)
{
    auto d = connect(QStringLiteral("0001"));
    // The list mixes a null text, plain ASCII of 3 and 8 characters, accented letters, a surrogate
    // pair, and a lone surrogate at the start of one text and at the end of another.
    const QString textos[] = {
        QString(),
        QStringLiteral("ABC"),
        QStringLiteral("ABCDEFGH"),
        QStringLiteral("Peña Ñ"),
        QStringLiteral("CAÑADA DEL MEDIO, POLÍGONO 12"),
        QString::fromUtf8("\xF0\x9D\x84\x9E clave"),      // a character beyond the basic plane
        QString(QChar(0xD800)) + QStringLiteral("ABCD"),  // a lone surrogate
        QStringLiteral("ABC") + QChar(0xDC00),
        QStringLiteral("€uro ") + QString(40, QLatin1Char('x')) + QStringLiteral("ü"),
    };
    QList<QVariantList> filas;
    // The position in the list serves as FSOLCIFNIF: it satisfies the unique index and is the key
    // by which the text is found again.
    for (int i = 0; i < int(std::size(textos)); ++i) filas.append({QString::number(i), textos[i]});
    qsizetype escritas = 0;
    ASSERT_FALSE(d->FilasNuevas(QStringLiteral("D00SOL"), {QStringLiteral("FSOLCIFNIF"), QStringLiteral("FSOLNOMBRE")},
                                filas, escritas));
    for (int i = 0; i < int(std::size(textos)); ++i) {
        SCOPED_TRACE(i);
        // The stored bytes are compared as hexadecimal, so no decoding on the way back can hide a
        // difference. The expected side replaces just the code units D800 and DC00; the character
        // beyond the basic plane is the pair D834 DD1E and stays as it is.
        EXPECT_EQ(
            f.scalar(QStringLiteral("SELECT hex(FSOLNOMBRE) FROM D00SOL WHERE FSOLCIFNIF = ?"), {QString::number(i)})
                .toString(),
            QString::fromLatin1(QString(textos[i])
                                    .replace(QChar(0xD800), QChar::ReplacementCharacter)
                                    .replace(QChar(0xDC00), QChar::ReplacementCharacter)
                                    .toUtf8()
                                    .toHex()
                                    .toUpper()));
    }
}

// Short texts come back from a table kept for the process: each as it was stored, however many there are (more than
// the table holds), and still whole once the list and the connection that read them are gone.
TEST_F(Ado, ReadTextsComeBackAsStoredAndOutliveTheirList)
{
    // The names of the 20000 rows repeat every 977: row 1 is N1, row 977 is N0 and row 978 is N1
    // again. The same text is thus read many times with many others in between.
    f.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                          "INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLNOMBRE) SELECT i, printf('%05d', i), "
                          "printf('N%d', i % 977) FROM n"));
    // Texts of other shapes: empty, a single accented letter, 8 and 9 characters, a zero inside,
    // and a short one that is not ASCII. Their Ids start at 30000, so ORDER BY Id puts them after
    // the 20000 others.
    const QString raros[] = {QString(),
                             QStringLiteral("Ñ"),
                             QStringLiteral("ABCDEFGH"),
                             QStringLiteral("ABCDEFGHI"),
                             QStringLiteral("ab") + QChar(0) + QStringLiteral("c"),
                             QStringLiteral("ñu")};
    for (int i = 0; i < int(std::size(raros)); ++i)
        f.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLNOMBRE) VALUES (?, ?, ?)"),
               {30000 + i, QStringLiteral("R%1").arg(i), raros[i]});
    // Declared outside the block so that it still holds the texts when the list and the connection
    // have been destroyed at the block's end.
    QStringList guardados;
    {
        auto d = connect(QStringLiteral("0001"));
        Error e;
        const RowList filas =
            d->LeerLista(QStringLiteral("SELECT FSOLCIFNIF, FSOLNOMBRE FROM D00SOL ORDER BY Id"), {}, e);
        ASSERT_FALSE(e);
        ASSERT_EQ(filas.rowCount(), 20000 + int(std::size(raros)));
        for (int i = 0; i < 20000; ++i) {
            ASSERT_EQ(filas.value(i, 0).toString(), QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0'))) << i;
            ASSERT_EQ(filas.value(i, 1).toString(), QStringLiteral("N%1").arg((i + 1) % 977)) << i;
        }
        for (int i = 0; i < int(std::size(raros)); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(filas.value(20000 + i, 1).toString(), raros[i]);
            // Two texts go in per round: the special one at 2 * i and the plain name of row i at 2
            // * i + 1, which is N1 for i = 0.
            guardados << filas.value(20000 + i, 1).toString() << filas.value(i, 1).toString();
        }
    }
    for (int i = 0; i < int(std::size(raros)); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(guardados[2 * i], raros[i]);
        EXPECT_EQ(guardados[2 * i + 1], QStringLiteral("N%1").arg(i + 1));
        // As a C string too: the kept texts end in a zero.
        EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(guardados[2 * i + 1].utf16())),
                  QStringLiteral("N%1").arg(i + 1));
    }
}

// Nuevo and Actualizar both round the values of a DOUBLE column. 1.125 is exact in binary and goes
// up to 1.13, so a half is not rounded to the even digit, which would give 1.12. A null given by
// the caller reads back as 0.
TEST_F(Ado, DoublesAreRoundedToTwoDecimalsAndNullIsZero)
{
    struct Case {
        QVariant given;
        double stored;
    };
    const Case cases[] = {{1.125, 1.13}, {1.124, 1.12}, {QVariant(), 0.0}, {-2.5, -2.5}, {7, 7.0}};
    auto d = connect(QStringLiteral("0001"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.toString().toStdString());
        d->Campo(QStringLiteral("D00DER"), QStringLiteral("FDERIMPORT"), c.given);
        ASSERT_FALSE(d->Nuevo(QStringLiteral("D00DER"), false));
        const QVariant id = d->Campo(QStringLiteral("D00DER"), QStringLiteral("Id"));
        EXPECT_DOUBLE_EQ(f.scalar(QStringLiteral("SELECT FDERIMPORT FROM D00DER WHERE Id=?"), {id}).toDouble(),
                         c.stored);

        // The same through an update of another value.
        d->Campo(QStringLiteral("D00DER"), QStringLiteral("FDERIMPORT"), 99.0);
        // Actualizar writes only changed columns, so 99 is stored in between. Without it, setting
        // c.given again would leave nothing to write, and the rounding on update would go
        // untested.
        ASSERT_FALSE(d->Actualizar(QStringLiteral("D00DER"), false));
        d->Campo(QStringLiteral("D00DER"), QStringLiteral("FDERIMPORT"), c.given);
        ASSERT_FALSE(d->Actualizar(QStringLiteral("D00DER"), false));
        EXPECT_DOUBLE_EQ(f.scalar(QStringLiteral("SELECT FDERIMPORT FROM D00DER WHERE Id=?"), {id}).toDouble(),
                         c.stored);
    }
}

// An identifier is (seconds since the start of 1999 * 1000 + counter) * 100. The clock lambda
// captures when by reference, so assigning to when moves the object's time.
TEST_F(Ado, CalculaRowIdFromSecondsSince1999AndTheDailyCounter)
{
    QDateTime when(QDate(2013, 2, 1), QTime(0, 0, 0));
    auto d = std::make_unique<cClaseDatosADO>();
    d->setClock([&when] { return when; });
    d->Conexion(f.open());                           // the counter day is the day of the connection
    d->setCounter(std::make_shared<RowCounter>(6));  // next value 7
    const qint64 first = d->CalculaRowId();
    // 1 February 2013 is 5145 days after 1 January 1999, or 444528000 seconds. Times 1000, plus
    // counter 7, times 100, that gives 44452800000700.
    EXPECT_EQ(first, 44452800000700LL);
    EXPECT_EQ(d->DameFecha(), when.date());

    // Same second: the counter makes it differ.
    const qint64 second = d->CalculaRowId();
    EXPECT_EQ(second, 44452800000800LL);

    // The first call of a new day still uses the running counter, then starts it again.
    when = QDateTime(QDate(2013, 2, 2), QTime(0, 0, 1));
    // The counter has given 7 and 8, so this call gets 9; the one after it, past the restart, gets
    // 1.
    EXPECT_EQ(d->CalculaRowId(), (444614401LL * 1000 + 9) * 100);
    when = when.addSecs(1);
    EXPECT_EQ(d->CalculaRowId(), (444614402LL * 1000 + 1) * 100);
    EXPECT_EQ(d->DameFecha(), when.date());

    // More than a thousand in one second: the counter's digits come round again, the identifiers do not.
    qint64 last = d->CalculaRowId();
    // The clock does not move during the loop, so the three counter digits run out more than
    // twice. Taken alone they would repeat earlier identifiers; each one must still be greater
    // than the last and keep its two closing zeros.
    for (int i = 0; i < 2500; ++i) {
        const qint64 id = d->CalculaRowId();
        ASSERT_GT(id, last);
        ASSERT_EQ(id % 100, 0);
        last = id;
    }
}

// The two kinds of clash are told apart. A taken Id moves on by one, from 500 to 501, while a
// clash on FSOLCIFNIF comes back at once as DuplicateKey, since no other Id could cure it. The
// last argument of Nuevo replaces the computed identifier.
TEST_F(Ado, DuplicateIdTakesTheNextValueOtherDuplicatesFailAtOnce)
{
    insertApplicant(500, QStringLiteral("A"));
    auto d = connect(QStringLiteral("0001"));
    d->Campo(QStringLiteral("D00SOL"), QStringLiteral("FSOLCIFNIF"), QStringLiteral("B"));
    ASSERT_FALSE(d->Nuevo(QStringLiteral("D00SOL"), false, std::nullopt, 500));
    EXPECT_EQ(d->Campo(QStringLiteral("D00SOL"), QStringLiteral("Id")).toLongLong(), 501);
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT FSOLCIFNIF FROM D00SOL WHERE Id=501")).toString(), QStringLiteral("B"));

    // Another unique index: 3022 without trying other identifiers.
    d->Campo(QStringLiteral("D00SOL"), QStringLiteral("FSOLCIFNIF"), QStringLiteral("A"));
    Error e = d->Nuevo(QStringLiteral("D00SOL"), false, std::nullopt, 900);
    EXPECT_EQ(e.number, ErrorNumber::DuplicateKey);
    EXPECT_EQ(e.source, QStringLiteral("CDatos: Nuevo"));
    EXPECT_EQ(d->Campo(QStringLiteral("D00SOL"), QStringLiteral("Id")).toLongLong(), 900);

    // At most 100 further identifiers are tried.
    for (int i = 1000; i <= 1100; ++i)
        f.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF) VALUES (?, ?)"), {i, QString::number(i)});
    // With 1000 to 1100 stored, the identifier asked for and the hundred after it are all taken,
    // so the insert fails. Once 1100 is deleted, the last permitted step finds a free place.
    d->Campo(QStringLiteral("D00SOL"), QStringLiteral("FSOLCIFNIF"), QStringLiteral("C"));
    e = d->Nuevo(QStringLiteral("D00SOL"), false, std::nullopt, 1000);
    EXPECT_EQ(e.number, ErrorNumber::DuplicateKey);
    f.exec(QStringLiteral("DELETE FROM D00SOL WHERE Id=1100"));
    ASSERT_FALSE(d->Nuevo(QStringLiteral("D00SOL"), false, std::nullopt, 1000));
    EXPECT_EQ(d->Campo(QStringLiteral("D00SOL"), QStringLiteral("Id")).toLongLong(), 1100);
}

// Two workstations whose clocks and counters agree compute the same identifiers: the second to insert takes the next
// one, through the data object's insert as through a statement of its own.
TEST_F(Ado, TwoConnectionsWithOneClockInsertUnderDistinctIdentifiers)
{
    // Each case is one way to insert, put through the same steps. D00DEC suits them because its
    // only unique index is on Id: a clash cannot be about another column.
    const struct {
        const char* nombre;
        std::function<Error(cClaseDatosADO&, const QString& cif)> inserta;
    } casos[] = {
        {"Nuevo",
         [](cClaseDatosADO& d, const QString& cif) {
             d.Campo(QStringLiteral("D00DEC"), QStringLiteral("FDECCIFNIF"), cif);
             return d.Nuevo(QStringLiteral("D00DEC"), false);
         }},
        {"EjecutarConId",
         [](cClaseDatosADO& d, const QString& cif) {
             // The identifier is the first bound value, and it is the one that EjecutarConId
             // raises when it is taken.
             return d.EjecutarConId(QStringLiteral("D00DEC"),
                                    QStringLiteral("INSERT INTO D00DEC (Id, FDECCIFNIF) VALUES (?, ?)"), false,
                                    {d.CalculaRowId(), cif});
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        f.exec(QStringLiteral("DELETE FROM D00DEC"));
        auto a = connect(QStringLiteral("0001"));
        auto b = connect(QStringLiteral("0002"));
        for (const char* cif : {"A", "B"}) {
            ASSERT_FALSE(c.inserta(*a, QLatin1String(cif)));
            const Error e = c.inserta(*b, QLatin1String(cif) + QStringLiteral("2"));
            EXPECT_FALSE(e) << e.description.toStdString();
        }
        // Both objects compute primera for their first row, and the second to insert ends at
        // primera + 1. The next counter value lies 100 higher, hence 100 and 101 for the second
        // pair.
        const qint64 primera = (450878400LL * 1000 + 1) * 100;  // 15/04/2013 12:00:00, counter 1
        EXPECT_EQ(
            DbSnapshot::rows(f.raw(), QStringLiteral("SELECT Id - ?, FDECCIFNIF FROM D00DEC ORDER BY Id"), {primera}),
            (QStringList{QStringLiteral("i:0|t:A"), QStringLiteral("i:1|t:A2"), QStringLiteral("i:100|t:B"),
                         QStringLiteral("i:101|t:B2")}));
    }
}

// Five workstations of one clock and counter in one second: the last to insert meets four identifiers taken and
// still takes the next free one. A hundred further identifiers are tried, no more: past them the clash is the error
// and nothing is written. Through the data object's insert as through a statement of its own.
TEST_F(Ado, AnIdentifierTakenSeveralTimesOverMovesOnAtMostAHundredTimes)
{
    // Here the caller of a case also passes the identifier, so a chosen range can be filled.
    // fuente is the source its error must carry: EjecutarConId reports as Ejecutar.
    const struct {
        const char* nombre;
        const char* fuente;
        std::function<Error(cClaseDatosADO&, const QString& cif, qint64 id)> inserta;
    } casos[] = {
        {"Nuevo", "CDatos: Nuevo",
         [](cClaseDatosADO& d, const QString& cif, qint64 id) {
             d.Campo(QStringLiteral("D00DEC"), QStringLiteral("FDECCIFNIF"), cif);
             return d.Nuevo(QStringLiteral("D00DEC"), false, std::nullopt, id);
         }},
        {"EjecutarConId", "CDatos: Ejecutar",
         [](cClaseDatosADO& d, const QString& cif, qint64 id) {
             return d.EjecutarConId(QStringLiteral("D00DEC"),
                                    QStringLiteral("INSERT INTO D00DEC (Id, FDECCIFNIF) VALUES (?, ?)"), false,
                                    {id, cif});
         }},
    };
    const qint64 primera = (450878400LL * 1000 + 1) * 100;  // 15/04/2013 12:00:00, counter 1
    const auto filas = [&](qint64 desde) {
        return DbSnapshot::rows(
            f.raw(), QStringLiteral("SELECT Id - ?, FDECCIFNIF FROM D00DEC WHERE Id >= ? ORDER BY Id"), {desde, desde});
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        f.exec(QStringLiteral("DELETE FROM D00DEC"));
        // The five objects live side by side, each with a counter of its own, so they all compute
        // primera. The fifth finds primera to primera + 3 taken and ends at primera + 4.
        std::vector<std::unique_ptr<cClaseDatosADO>> puestos;
        for (int p = 1; p <= 5; ++p) puestos.push_back(connect(QStringLiteral("000%1").arg(p)));
        for (int p = 0; p < 5; ++p) {
            cClaseDatosADO& d = *puestos[p];
            const Error e = c.inserta(d, QString::number(p), d.CalculaRowId());
            EXPECT_FALSE(e) << "puesto " << p << ": " << e.description.toStdString();
        }
        EXPECT_EQ(filas(primera),
                  (QStringList{QStringLiteral("i:0|t:0"), QStringLiteral("i:1|t:1"), QStringLiteral("i:2|t:2"),
                               QStringLiteral("i:3|t:3"), QStringLiteral("i:4|t:4")}));

        // The identifier and the hundred after it taken.
        cClaseDatosADO& d = *puestos[0];
        // Far enough on to be clear of the five rows above. The loop then stores 101 rows, each at
        // a free Id, so none of them moves on while the range is being filled.
        const qint64 lleno = primera + 1000;
        for (int i = 0; i <= 100; ++i) ASSERT_FALSE(c.inserta(d, QStringLiteral("L"), lleno + i));
        const Error e = c.inserta(d, QStringLiteral("X"), lleno);
        EXPECT_EQ(e.number, ErrorNumber::DuplicateKey);
        EXPECT_EQ(e.source, QString::fromLatin1(c.fuente));
        EXPECT_EQ(f.scalar(QStringLiteral("SELECT count(*) FROM D00DEC WHERE FDECCIFNIF = 'X'")).toInt(), 0);
        // The hundredth further one free: taken.
        f.exec(QStringLiteral("DELETE FROM D00DEC WHERE Id = ?"), {lleno + 100});
        EXPECT_FALSE(c.inserta(d, QStringLiteral("X"), lleno));
        EXPECT_EQ(filas(lleno + 100), QStringList{QStringLiteral("i:0|t:X")});
    }
}

// The check rests on the stamp: a buffer may write only while the stored Fecha_Modificacion is the
// one it holds. The update by a moves it from 01/04/2013 10:00:00 to kNoon, so b, still holding
// the old one, gets RowChanged and writes nothing.
TEST_F(Ado, SecondOfTwoStaleUpdatesGets9001EvenWithinTheSameSecond)
{
    insertApplicant(100, QStringLiteral("A"));
    auto a = connect(QStringLiteral("0001"));
    auto b = connect(QStringLiteral("0002"));
    Error e;
    ASSERT_TRUE(a->LeerFila(QStringLiteral("D00SOL"), QStringLiteral("Id=?"), {100}, e));
    ASSERT_TRUE(b->LeerFila(QStringLiteral("D00SOL"), QStringLiteral("Id=?"), {100}, e));
    a->Campo(QStringLiteral("D00SOL"), QStringLiteral("FSOLNOMBRE"), QStringLiteral("DE A"));
    ASSERT_FALSE(a->Actualizar(QStringLiteral("D00SOL"), false));
    b->Campo(QStringLiteral("D00SOL"), QStringLiteral("FSOLNOMBRE"), QStringLiteral("DE B"));
    e = b->Actualizar(QStringLiteral("D00SOL"), false);
    EXPECT_EQ(e.number, ErrorNumber::RowChanged);
    // The user is told why, as the auxiliary databases tell it.
    EXPECT_EQ(e.description, QStringLiteral("Los datos han sido previamente modificados por otro usuario"));
    EXPECT_EQ(e.source, QStringLiteral("CDatos: Actualizar"));
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT FSOLNOMBRE FROM D00SOL")).toString(), QStringLiteral("DE A"));
    // The refused buffer keeps its own stamp and user.
    EXPECT_EQ(b->Campo(QStringLiteral("D00SOL"), QStringLiteral("Fecha_Modificacion")).toString(),
              QStringLiteral("01/04/2013 10:00:00"));
    // 0001 is the user of the seeded row and not b, which is 0002: a refused update must not leave
    // its own user or stamp in the buffer as if it had been stored.
    EXPECT_EQ(b->Campo(QStringLiteral("D00SOL"), QStringLiteral("Usuario")).toString(), QStringLiteral("0001"));

    // A second write by A in the same second still moves the stamp on, and A's buffer follows it.
    a->Campo(QStringLiteral("D00SOL"), QStringLiteral("FSOLNOMBRE"), QStringLiteral("OTRA VEZ"));
    ASSERT_FALSE(a->Actualizar(QStringLiteral("D00SOL"), false));
    // The clock still says 12:00:00, which is already stored, so the new stamp is one second
    // later. If it stayed equal, a buffer read after the first write could overwrite the second
    // one unnoticed.
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT Fecha_Modificacion FROM D00SOL")).toString(),
              QStringLiteral("15/04/2013 12:00:01"));

    // An empty stamp in the buffer does not pass over a stored one.
    b->Campo(QStringLiteral("D00SOL"), QStringLiteral("Fecha_Modificacion"), QStringLiteral(""));
    EXPECT_EQ(b->Actualizar(QStringLiteral("D00SOL"), false).number, ErrorNumber::RowChanged);
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT FSOLNOMBRE FROM D00SOL")).toString(), QStringLiteral("OTRA VEZ"));

    // A row deleted meanwhile.
    f.exec(QStringLiteral("DELETE FROM D00SOL"));
    EXPECT_EQ(a->Actualizar(QStringLiteral("D00SOL"), false).number, ErrorNumber::RowGone);
}

// A stale write is refused whatever the stamp the two readers saw: one written earlier in the same second as the
// clock now reads, a null one and an empty one. An empty stamp passes only while the stored one is empty too.
TEST_F(Ado, StaleWriteIsRefusedWhenTheStampWasOfThisSecondNullOrEmpty)
{
    const struct Case {
        const char* name;
        QVariant stamp;
    } cases[] = {
        {"same second", QStringLiteral("15/04/2013 12:00:00")},
        {"null", QVariant()},
        {"empty", QStringLiteral("")},
    };
    const QDateTime later = kNoon.addMSecs(500);  // stored stamps are to the second, the clock is not
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.exec(QStringLiteral("DELETE FROM D00SOL"));
        f.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLNOMBRE, Fecha_Modificacion) VALUES (100, 'A', "
                              "'ANA', ?)"),
               {c.stamp});
        auto a = connect(QStringLiteral("0001"), later);
        auto b = connect(QStringLiteral("0002"), later);
        Error e;
        ASSERT_TRUE(a->LeerFila(QStringLiteral("D00SOL"), QStringLiteral("Id=100"), e));
        ASSERT_TRUE(b->LeerFila(QStringLiteral("D00SOL"), QStringLiteral("Id=100"), e));
        a->Campo(QStringLiteral("D00SOL"), QStringLiteral("FSOLNOMBRE"), QStringLiteral("DE A"));
        ASSERT_FALSE(a->Actualizar(QStringLiteral("D00SOL"), false));
        // An unchanged stamp would let b through, so where 12:00:00 is already stored the new one
        // becomes 12:00:01. Over a null or an empty stamp the clock's time is already a change.
        EXPECT_EQ(f.scalar(QStringLiteral("SELECT Fecha_Modificacion FROM D00SOL")).toString(),
                  c.stamp.toString().isEmpty() ? QStringLiteral("15/04/2013 12:00:00")
                                               : QStringLiteral("15/04/2013 12:00:01"));
        b->Campo(QStringLiteral("D00SOL"), QStringLiteral("FSOLNOMBRE"), QStringLiteral("DE B"));
        e = b->Actualizar(QStringLiteral("D00SOL"), false);
        EXPECT_EQ(e.number, ErrorNumber::RowChanged);
        EXPECT_EQ(f.scalar(QStringLiteral("SELECT FSOLNOMBRE FROM D00SOL")).toString(), QStringLiteral("DE A"));
    }

    // A buffer made without reading the row has no stamp: it cannot write over a stamped row.
    auto c = connect(QStringLiteral("0003"));
    // The row of the last case is still there, stamped 12:00:00. The Id in the buffer is enough to
    // find it but not to overwrite it.
    c->Campo(QStringLiteral("D00SOL"), QStringLiteral("Id"), 100);
    c->Campo(QStringLiteral("D00SOL"), QStringLiteral("FSOLNOMBRE"), QStringLiteral("DE C"));
    EXPECT_EQ(c->Actualizar(QStringLiteral("D00SOL"), false).number, ErrorNumber::RowChanged);
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT FSOLNOMBRE FROM D00SOL")).toString(), QStringLiteral("DE A"));
}

// The stamps are compared as a date and time to the second, whatever form each was written in.
TEST_F(Ado, StampsAreComparedAsDateAndTime)
{
    // The stored stamp is 01/04/2013 10:00:00. Missing leading zeros, year-first order and outer
    // spaces make no difference. A date alone does not match, nor does a time without seconds, nor
    // 31/02, a day that does not exist.
    const struct Case {
        const char* mine;
        bool passes;
    } cases[] = {
        {"01/04/2013 10:00:00", true},   {"1/4/2013 10:00:00", true},    {"2013-04-01 10:00:00", true},
        {" 01/04/2013 10:00:00 ", true}, {"01/04/2013 10:00:01", false}, {"02/04/2013 10:00:00", false},
        {"01/04/2013", false},           {"31/02/2013 10:00:00", false}, {"01/04/2013 10:00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mine);
        f.exec(QStringLiteral("DELETE FROM D00SOL"));
        insertApplicant(100, QStringLiteral("A"));  // stamped 01/04/2013 10:00:00
        auto d = connect(QStringLiteral("0001"));
        Error e;
        ASSERT_TRUE(d->LeerFila(QStringLiteral("D00SOL"), QStringLiteral("Id=100"), e));
        // Replaces the stamp just read, so that the buffer holds the same or another moment in the
        // form under test.
        d->Campo(QStringLiteral("D00SOL"), QStringLiteral("Fecha_Modificacion"), QString::fromLatin1(c.mine));
        d->Campo(QStringLiteral("D00SOL"), QStringLiteral("FSOLNOMBRE"), QStringLiteral("NUEVO"));
        e = d->Actualizar(QStringLiteral("D00SOL"), false);
        EXPECT_EQ(e.number, c.passes ? 0 : ErrorNumber::RowChanged);
        EXPECT_EQ(f.scalar(QStringLiteral("SELECT Fecha_Modificacion FROM D00SOL")).toString(),
                  c.passes ? QStringLiteral("15/04/2013 12:00:00") : QStringLiteral("01/04/2013 10:00:00"));
    }
}

// Eight workstations add one to shared counters through read, change and update, reading again when the update
// finds the row changed: every increment arrives.
TEST(AdoProcess, ConcurrentIncrementsThroughTheOptimisticCheckAreNeverLost)
{
    DataFile f(kSchema);
    constexpr int kRows = 2, kProcesses = 8, kUpdates = 60;
    for (int r = 1; r <= kRows; ++r)
        f.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLNUMERO, Fecha_Modificacion) VALUES (?, ?, 0, "
                              "'01/04/2013 10:00:00')"),
               {r * 100, QString::number(r)});
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int p = 0; p < kProcesses; ++p) {
        // Each helper gets the file, a user number padded to four digits (0001 to 0008), the
        // number of rows and the number of updates. It prints ready and then waits; go is sent in
        // a second loop, once all are ready, so that their writes overlap.
        auto& process = processes.emplace_back(std::make_unique<QProcess>());
        process->start(QStringLiteral(SURCANO_BIN_DIR "/actualizar_helper"),
                       {f.path(), QStringLiteral("%1").arg(p + 1, 4, 10, QLatin1Char('0')), QString::number(kRows),
                        QString::number(kUpdates)});
        ASSERT_TRUE(process->waitForReadyRead(20000)) << process->readAllStandardError().toStdString();
        ASSERT_EQ(process->readLine().trimmed(), "ready");
    }
    for (auto& process : processes) {
        process->write("go\n");
        ASSERT_TRUE(process->waitForBytesWritten(10000));
    }
    // Each workstation's clerk tries again for as long as the others hold the file: however slow the machine, every
    // update is made and none is lost.
    int conflicts = 0, retries = 0;
    for (auto& process : processes) {
        ASSERT_TRUE(process->waitForFinished(-1));
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
        // The helper prints two numbers: the updates it read again after a changed row, and the
        // times a retry was asked for. They depend on timing, so they are reported and not
        // checked; only the sum, 8 * 60 = 480, is fixed.
        const QList<QByteArray> counts = process->readAllStandardOutput().simplified().split(' ');
        ASSERT_EQ(counts.size(), 2);
        conflicts += counts[0].toInt();
        retries += counts[1].toInt();
    }
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT sum(FSOLNUMERO) FROM D00SOL")).toInt(), kProcesses * kUpdates);
    std::printf("%d updates were read again after 9001; %d times a clerk was asked to try again\n", conflicts, retries);
}

// The trigger on FSOLNOMBRE does the checking. It fires whenever the UPDATE names that column, so
// a statement rewriting the whole row would add to Escrituras even with the name unchanged.
// Changing FSOLSUPERF adds nothing, and changing the name adds one.
TEST_F(Ado, ActualizarWritesOnlyChangedColumns)
{
    insertApplicant(100, QStringLiteral("A"));
    auto d = connect(QStringLiteral("0001"));
    Error e;
    ASSERT_TRUE(d->LeerFila(QStringLiteral("D00SOL"), QStringLiteral("Id=100"), e));
    d->Campo(QStringLiteral("D00SOL"), QStringLiteral("FSOLSUPERF"), 2.0);
    ASSERT_FALSE(d->Actualizar(QStringLiteral("D00SOL"), false));
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT count(*) FROM Escrituras")).toInt(), 0);
    d->Campo(QStringLiteral("D00SOL"), QStringLiteral("FSOLNOMBRE"), QStringLiteral("LUIS"));
    ASSERT_FALSE(d->Actualizar(QStringLiteral("D00SOL"), false));
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT count(*) FROM Escrituras")).toInt(), 1);
    EXPECT_DOUBLE_EQ(f.scalar(QStringLiteral("SELECT FSOLSUPERF FROM D00SOL")).toDouble(), 2.0);
}

// A name in Bloqueo counts as a lock only while that user's presence file is held. The third
// argument of Actualizar has three states: true tests the lock and takes it, false clears it, and
// when left out it does neither.
TEST_F(Ado, LockOfAConnectedUserRefusesADeadSessionsLockIsTakenOver)
{
    insertApplicant(100, QStringLiteral("A"), QStringLiteral("0003"));
    auto d = connect(QStringLiteral("0001"));
    Error e;
    ASSERT_TRUE(d->LeerFila(QStringLiteral("D00SOL"), QStringLiteral("Id=100"), e));
    {
        // Held to the end of the block. Its destruction lets go of the file but leaves it in the
        // folder, which is the state the takeover below needs.
        HeldFile session = Presence::take(f.folder(), QStringLiteral("0003"), &e);
        ASSERT_TRUE(session.isHeld());
        e = d->Actualizar(QStringLiteral("D00SOL"), false, true);
        EXPECT_EQ(e.number, ErrorNumber::RowChanged);
        EXPECT_EQ(e.description,
                  QStringLiteral("Imposible actualizar la fila porque el usuario 0003 la bloqueó previamente"));
        EXPECT_EQ(d->Campo(QStringLiteral("D00SOL"), QStringLiteral("Bloqueo")).toString(), QStringLiteral("0003"));
        // Without the lock option the lock is neither tested nor changed.
        d->Campo(QStringLiteral("D00SOL"), QStringLiteral("FSOLNOMBRE"), QStringLiteral("SIN BLOQUEO"));
        ASSERT_FALSE(d->Actualizar(QStringLiteral("D00SOL"), false));
        EXPECT_EQ(f.scalar(QStringLiteral("SELECT Bloqueo FROM D00SOL")).toString(), QStringLiteral("0003"));
    }
    // The session ended without removing its file: the lock is free to take, and the leftover goes.
    EXPECT_TRUE(QFile::exists(f.folder() + QStringLiteral("/0003.red")));
    ASSERT_FALSE(d->Actualizar(QStringLiteral("D00SOL"), false, true));
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT Bloqueo FROM D00SOL")).toString(), QStringLiteral("0001"));
    EXPECT_FALSE(QFile::exists(f.folder() + QStringLiteral("/0003.red")));
    ASSERT_FALSE(d->Actualizar(QStringLiteral("D00SOL"), false, false));
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT Bloqueo FROM D00SOL")).toString(), QString());

    // A table without Bloqueo cannot be updated with the lock option.
    d->Campo(QStringLiteral("D00DER"), QStringLiteral("FDERIMPORT"), 1.0);
    ASSERT_FALSE(d->Nuevo(QStringLiteral("D00DER"), false));
    EXPECT_EQ(d->Actualizar(QStringLiteral("D00DER"), false, true).number, ErrorNumber::ItemNotFound);
}

// Borrar tests the lock without being asked to, unlike Actualizar, but not for D00DEC. Each table
// has its own buffer, so the D00SOL row read first is still there for the last delete, after
// D00DEC has been read and deleted.
TEST_F(Ado, BorrarRefusesARowLockedByAConnectedUserExceptInD00DEC)
{
    insertApplicant(100, QStringLiteral("A"), QStringLiteral("0003"));
    f.exec(QStringLiteral("INSERT INTO D00DEC (Id, FDECCIFNIF, Bloqueo) VALUES (200, 'A', '0003')"));
    auto d = connect(QStringLiteral("0001"));
    Error e;
    HeldFile session = Presence::take(f.folder(), QStringLiteral("0003"), &e);
    ASSERT_TRUE(session.isHeld());

    ASSERT_TRUE(d->LeerFila(QStringLiteral("D00SOL"), QStringLiteral("Id=100"), e));
    e = d->Borrar(QStringLiteral("D00SOL"), false);
    EXPECT_EQ(e.number, ErrorNumber::DeleteLocked);
    EXPECT_EQ(e.description, QStringLiteral("La fila que intenta borrar está bloqueada por el usuario 0003"));
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT count(*) FROM D00SOL")).toInt(), 1);

    ASSERT_TRUE(d->LeerFila(QStringLiteral("D00DEC"), QStringLiteral("Id=200"), e));
    ASSERT_FALSE(d->Borrar(QStringLiteral("D00DEC"), false));
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT count(*) FROM D00DEC")).toInt(), 0);
    // The buffer still names row 200 after the delete, so a second call looks for it and reports
    // RowGone.
    e = d->Borrar(QStringLiteral("D00DEC"), false);
    EXPECT_EQ(e.number, ErrorNumber::RowGone);
    EXPECT_EQ(e.description, QStringLiteral("La fila que intenta borrar ha sido eliminada por otro usuario"));

    session.release();
    ASSERT_FALSE(d->Borrar(QStringLiteral("D00SOL"), false));
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT count(*) FROM D00SOL")).toInt(), 0);
}

// The hook is called at each wait with its number and plays the other workstation: at the third
// wait it commits. The insert then goes through, below the limit at which the user would be asked.
TEST_F(Ado, BusyRetrySucceedsOnceTheOtherConnectionCommits)
{
    auto d = connect(QStringLiteral("0001"));
    SqliteDatabase other = f.open();
    // BEGIN IMMEDIATE takes SQLite's write lock at once, so the insert by d finds the file busy
    // from its first try.
    ASSERT_FALSE(other.exec(QStringLiteral("BEGIN IMMEDIATE")));
    ASSERT_FALSE(other.exec(QStringLiteral("INSERT INTO D00DER (Id, FDERIMPORT) VALUES (1, 1)")));
    f.onSleep = [&](int n) {
        if (n == 3) {
            EXPECT_FALSE(other.exec(QStringLiteral("COMMIT")));
        }
    };
    d->Campo(QStringLiteral("D00DER"), QStringLiteral("FDERIMPORT"), 2.0);
    ASSERT_FALSE(d->Nuevo(QStringLiteral("D00DER"), false));
    EXPECT_EQ(f.sleeps, 3);
    EXPECT_TRUE(f.prompter.log.isEmpty());
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT count(*) FROM D00DER")).toInt(), 2);
}

// Each member tries again by itself up to a limit and then asks the user; No ends it with Locked.
// The limit is 10 for LeerFila and Nuevo and 5 for the others, and the question comes after one
// wait more than the limit: 11 or 6.
TEST_F(Ado, BusyPastTheLimitAsksTheUser)
{
    insertApplicant(100, QStringLiteral("A"));
    struct Case {
        const char* member;
        int limit;
        std::function<Error(cClaseDatosADO&)> run;
    };
    const Case cases[] = {
        {"LeerFila", 10,
         [](cClaseDatosADO& d) {
             Error e;
             (void)d.LeerFila(QStringLiteral("D00SOL"), QStringLiteral("Id=100"), e);
             return e;
         }},
        {"Nuevo", 10, [](cClaseDatosADO& d) { return d.Nuevo(QStringLiteral("D00DER"), false); }},
        {"Ejecutar", 5, [](cClaseDatosADO& d) { return d.Ejecutar(QStringLiteral("DELETE FROM D00DEC"), false); }},
        {"LeerLista", 5,
         [](cClaseDatosADO& d) {
             Error e;
             d.LeerLista(QStringLiteral("SELECT * FROM D00SOL"), e);
             return e;
         }},
        {"Actualizar", 5, [](cClaseDatosADO& d) { return d.Actualizar(QStringLiteral("D00SOL"), false); }},
        {"Borrar", 5, [](cClaseDatosADO& d) { return d.Borrar(QStringLiteral("D00SOL"), false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        auto d = connect(QStringLiteral("0001"));
        Error e;
        // Read before the file is locked, because Actualizar and Borrar need a row in the buffer.
        // The value set next is the one Nuevo writes.
        ASSERT_TRUE(d->LeerFila(QStringLiteral("D00SOL"), QStringLiteral("Id=100"), e));
        d->Campo(QStringLiteral("D00DER"), QStringLiteral("FDERIMPORT"), 1.0);
        SqliteDatabase other = f.open();
        // BEGIN EXCLUSIVE keeps out readers too; with a plain write lock LeerFila and LeerLista
        // could still read and would never have to wait.
        ASSERT_FALSE(other.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        f.sleeps = 0;
        f.prompter.log.clear();
        f.prompter.answers = {Answer::No};
        e = c.run(*d);
        EXPECT_EQ(e.number, ErrorNumber::Locked);
        EXPECT_EQ(f.sleeps, c.limit + 1);
        ASSERT_EQ(f.prompter.log.size(), 1);
        EXPECT_EQ(f.prompter.log[0].text,
                  QStringLiteral("Otro puesto está usando la base de datos: espere un momento antes de volver a "
                                 "intentarlo. (database is locked) ¿Reintentar?"));
        EXPECT_EQ(f.prompter.log[0].title, QStringLiteral("Sucesos"));
        ASSERT_FALSE(other.exec(QStringLiteral("ROLLBACK")));
    }

    // Yes starts the count again; the other connection lets go during the second round.
    auto d = connect(QStringLiteral("0001"));
    SqliteDatabase other = f.open();
    ASSERT_FALSE(other.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    f.sleeps = 0;
    f.prompter.log.clear();
    f.prompter.answers = {Answer::Yes};
    // Ejecutar waits six times, asks, and on Yes starts a new round. The eighth wait is the second
    // of that round, so one question is enough.
    f.onSleep = [&](int n) {
        if (n == 8) {
            EXPECT_FALSE(other.exec(QStringLiteral("ROLLBACK")));
        }
    };
    EXPECT_FALSE(d->Ejecutar(QStringLiteral("DELETE FROM D00DEC"), false));
    EXPECT_EQ(f.sleeps, 8);
    EXPECT_EQ(f.prompter.log.size(), 1);
}

// AbrirTransaccion adds a level, and confirming or cancelling takes one off; the database commits
// only when the level falls to 0. A cancel further in marks the whole as lost, so the outermost
// confirm stores nothing and returns TransactionCancelled.
TEST_F(Ado, NestedTransactionsCommitOnlyAtTheOutermostAndAnInnerCancelDoomsThem)
{
    auto d = connect(QStringLiteral("0001"));
    ASSERT_FALSE(d->AbrirTransaccion());
    ASSERT_FALSE(d->AbrirTransaccion());
    d->Campo(QStringLiteral("D00DER"), QStringLiteral("FDERIMPORT"), 1.0);
    ASSERT_FALSE(d->Nuevo(QStringLiteral("D00DER"), true));  // a member's own transaction nests too
    ASSERT_FALSE(d->ConfirmarTransaccion());
    EXPECT_EQ(d->nivelTransaccion(), 1);
    // This count comes from the fixture's own connection, which sees committed rows only.
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT count(*) FROM D00DER")).toInt(), 0);
    ASSERT_FALSE(d->ConfirmarTransaccion());
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT count(*) FROM D00DER")).toInt(), 1);

    ASSERT_FALSE(d->AbrirTransaccion());
    ASSERT_FALSE(d->Nuevo(QStringLiteral("D00DER"), false));
    ASSERT_FALSE(d->AbrirTransaccion());
    ASSERT_FALSE(d->Nuevo(QStringLiteral("D00DER"), false));
    ASSERT_FALSE(d->CancelarTransaccion());
    // A write is still accepted after the inner cancel and reports success; its row is lost with
    // the others when the outermost level ends.
    ASSERT_FALSE(d->Nuevo(QStringLiteral("D00DER"), false));
    const Error e = d->ConfirmarTransaccion();
    EXPECT_EQ(e.number, ErrorNumber::TransactionCancelled);
    EXPECT_EQ(e.source, QStringLiteral("CDatos: ConfirmarTransaccion"));
    EXPECT_EQ(d->nivelTransaccion(), 0);
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT count(*) FROM D00DER")).toInt(), 1);
    EXPECT_EQ(d->ConfirmarTransaccion().number, ErrorNumber::NoTransaction);

    // A failed write with its own transaction inside another dooms the outer one as well.
    ASSERT_FALSE(d->AbrirTransaccion());
    ASSERT_FALSE(d->Nuevo(QStringLiteral("D00DER"), false));
    // The statement fails inside the transaction it opened for itself. Cancelling that one is an
    // inner cancel like the one above, with the same effect on the outer level.
    EXPECT_TRUE(d->Ejecutar(QStringLiteral("INSERT INTO NoSuchTable VALUES (1)"), true));
    EXPECT_EQ(d->ConfirmarTransaccion().number, ErrorNumber::TransactionCancelled);
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT count(*) FROM D00DER")).toInt(), 1);
}

// Under a savepoint a part with a transaction of its own that is cancelled goes with the savepoint's writes; the
// enclosing transaction keeps the rest and commits.
TEST_F(Ado, ASavepointUndoesAPartCancelledInsideItAndTheTransactionGoesOn)
{
    auto d = connect(QStringLiteral("0001"));
    ASSERT_FALSE(d->AbrirTransaccion());
    d->Campo(QStringLiteral("D00DER"), QStringLiteral("FDERIMPORT"), 1.0);
    ASSERT_FALSE(d->Nuevo(QStringLiteral("D00DER"), false));
    // The error returned by the function makes EnPuntoDeRetorno undo the writes made inside it,
    // and is passed on. The failed Ejecutar would otherwise doom the transaction, as in the test
    // before; here one level stays open and the commit keeps the rows written before and after.
    const Error e = d->EnPuntoDeRetorno([&]() -> Error {
        if (Error x = d->Nuevo(QStringLiteral("D00DER"), false)) return x;
        return d->Ejecutar(QStringLiteral("INSERT INTO NoSuchTable VALUES (1)"), true);
    });
    EXPECT_TRUE(e);
    EXPECT_EQ(d->nivelTransaccion(), 1);
    ASSERT_FALSE(d->Nuevo(QStringLiteral("D00DER"), false));
    EXPECT_FALSE(d->ConfirmarTransaccion());
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT count(*) FROM D00DER")).toInt(), 2);
}

// A RowList has a cursor that starts on its first row. A value is found by column position or by
// the alias given in the statement, without regard to case.
TEST_F(Ado, LeerListaKeepsNamedOrderedColumnsAfterTheStatementEnds)
{
    insertApplicant(100, QStringLiteral("B"));
    insertApplicant(200, QStringLiteral("A"));
    auto d = connect(QStringLiteral("0001"));
    Error e;
    RowList list =
        d->LeerLista(QStringLiteral("SELECT FSOLCIFNIF AS Cif, Id FROM D00SOL WHERE Id > ? ORDER BY 1"), {0}, e);
    ASSERT_FALSE(e);
    ASSERT_FALSE(d->Ejecutar(QStringLiteral("DELETE FROM D00SOL"), false));  // the list is a copy
    EXPECT_EQ(list.columns(), QStringList({QStringLiteral("Cif"), QStringLiteral("Id")}));
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_TRUE(list.hasRow());
    EXPECT_EQ(list.value(QStringLiteral("cif")).toString(), QStringLiteral("A"));
    list.next();
    EXPECT_EQ(list.value(1).toLongLong(), 100);
    list.next();
    // Past the last row a read gives a null value instead of failing, and previous leads back to
    // the last row, here B.
    EXPECT_TRUE(list.atEnd());
    EXPECT_TRUE(list.value(0).isNull());
    list.previous();
    EXPECT_EQ(list.value(QStringLiteral("Cif")).toString(), QStringLiteral("B"));
    list.first();
    EXPECT_EQ(list.value(QStringLiteral("Cif")).toString(), QStringLiteral("A"));

    // Without rows the cursor is at both ends at once, and the columns are still known: the 11 of
    // D00SOL.
    RowList empty = d->LeerLista(QStringLiteral("SELECT * FROM D00SOL"), e);
    ASSERT_FALSE(e);
    EXPECT_TRUE(empty.atEnd());
    EXPECT_TRUE(empty.atStart());
    EXPECT_EQ(empty.columnCount(), 11);

    // A text with a second statement is an error. Its source is plain LeerLista, without the
    // CDatos prefix that LeerFila and Nuevo use.
    d->LeerLista(QStringLiteral("SELECT * FROM D00SOL; DELETE FROM D00DEC"), e);
    EXPECT_TRUE(e);
    EXPECT_EQ(e.source, QStringLiteral("LeerLista"));
}

// A name spelled in the code is remembered by where its text lies; the same place holding another name later is
// still looked up by what it says.
TEST(RowListNames, ANameIsFoundByItsTextWhereverItLies)
{
    const RowList l({QStringLiteral("Cif"), QStringLiteral("FPAGNUMPA"), QStringLiteral("cif")}, {{1, 2, 3}});
    // An array that is rewritten in place: the address stays the same while the name in it
    // changes. The second lookup of FPAGNUMPA can use what was remembered; the ones after each
    // snprintf must not trust the address alone.
    char nombre[16] = "FPAGNUMPA";
    EXPECT_EQ(l.columnIndex(QLatin1String(nombre)), 1);
    EXPECT_EQ(l.columnIndex(QLatin1String(nombre)), 1);
    std::snprintf(nombre, sizeof nombre, "CIF");
    EXPECT_EQ(l.columnIndex(QLatin1String(nombre)), 0);  // without regard to case, the first of equal names
    std::snprintf(nombre, sizeof nombre, "NoEsta");
    EXPECT_EQ(l.columnIndex(QLatin1String(nombre)), -1);
    std::snprintf(nombre, sizeof nombre, "fpagnumpa");
    EXPECT_EQ(l.columnIndex(QLatin1String(nombre)), 1);
}

TEST_F(Ado, EjecutaQueryRunsTheCatalogueTextAndReportsAMissingName)
{
    insertApplicant(100, QStringLiteral("A"));
    auto d = connect(QStringLiteral("0001"));
    QStringList asked;
    // The resolver gets the name by reference and may rewrite it: here it adds the brackets, and
    // the error text below shows the rewritten name. An empty text means that the catalogue has no
    // such query, which EjecutaQuery turns into an empty optional and a report to the prompter.
    d->setQueryResolver([&](QString& name) {
        if (!name.startsWith(QLatin1Char('['))) name = QLatin1Char('[') + name + QLatin1Char(']');
        asked << name;
        return name == QStringLiteral("[Solicitantes]") ? QStringLiteral("SELECT FSOLCIFNIF FROM D00SOL") : QString();
    });
    const auto list = d->EjecutaQuery(QStringLiteral("Solicitantes"));
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->value(0).toString(), QStringLiteral("A"));
    EXPECT_TRUE(f.prompter.errors.isEmpty());

    EXPECT_FALSE(d->EjecutaQuery(QStringLiteral("Nada")).has_value());
    ASSERT_EQ(f.prompter.errors.size(), 1);
    const Error& e = f.prompter.errors[0];
    EXPECT_EQ(e.module, QStringLiteral("cClaseDatosADO"));
    EXPECT_EQ(e.procedure, QStringLiteral("EjecutaQuery"));
    EXPECT_TRUE(e.description.startsWith(QStringLiteral("Consulta: [Nada], "))) << e.description.toStdString();
    EXPECT_EQ(asked, QStringList({QStringLiteral("[Solicitantes]"), QStringLiteral("[Nada]")}));
}

// With a value, ParamQuery writes a column of the user's table, TABPARAMS0001 for user 0001, and
// also keeps the value in the object; with the name alone it gives back the kept value. Brackets
// and case do not matter: what is set as [cifnif] is found as [CIFNIF].
TEST_F(Ado, ParamQueryWritesOneCheckedColumnOfTheUsersParameterTable)
{
    auto d = connect(QStringLiteral("0001"));
    // The apostrophe would end an SQL text literal, so this value arrives whole only if it is not
    // pasted into the statement as it stands.
    d->ParamQuery(QStringLiteral("[cifnif]"), QStringLiteral("O'BRIEN"));
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT CIFNIF FROM TABPARAMS0001")).toString(), QStringLiteral("O'BRIEN"));
    EXPECT_EQ(d->ParamQuery(QStringLiteral("[CIFNIF]")).toString(), QStringLiteral("O'BRIEN"));

    d->ParamQuery(QStringLiteral("Solicitud"), 7);
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT typeof(Solicitud) || Solicitud FROM TABPARAMS0001")).toString(),
              QStringLiteral("integer7"));
    // A null is stored as an empty text and not as NULL, even in an INTEGER column.
    d->ParamQuery(QStringLiteral("Solicitud"), QVariant());
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT quote(Solicitud) FROM TABPARAMS0001")).toString(), QStringLiteral("''"));

    // A name that is not a plain identifier never reaches the statement; the value is still kept.
    d->ParamQuery(QStringLiteral("CIFNIF='X', Solicitud"), QStringLiteral("Y"));
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT CIFNIF FROM TABPARAMS0001")).toString(), QStringLiteral("O'BRIEN"));
    EXPECT_EQ(d->ParamQuery(QStringLiteral("CIFNIF='X', Solicitud")).toString(), QStringLiteral("Y"));

    // Only columns of the parameter table are written; the name is the table's own spelling.
    d->ParamQuery(QStringLiteral("NoEsParametro"), QStringLiteral("03"));
    d->ParamQuery(QStringLiteral("[Provincia]"), QStringLiteral("03"));
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT PROVINCIA FROM TABPARAMS0001")).toString(), QStringLiteral("03"));
}

// Writes into the user's parameter row, counted by a trigger (a write rolled back is not counted).
class AdoParametros : public Ado {
protected:
    // The table has one row, so one UPDATE adds one line. The schema's trigger on D00SOL writes to
    // Escrituras too, but the tests of this class leave D00SOL alone, so the count is of parameter
    // writes only.
    AdoParametros()
    {
        f.exec(QStringLiteral("CREATE TRIGGER Parametros AFTER UPDATE ON TABPARAMS0001 BEGIN INSERT INTO Escrituras "
                              "VALUES ('TABPARAMS'); END"));
    }
    int escrituras() { return f.scalar(QStringLiteral("SELECT count(*) FROM Escrituras")).toInt(); }
    QString cifnif() { return f.scalar(QStringLiteral("SELECT CIFNIF FROM TABPARAMS0001")).toString(); }
};

// The object remembers the value last written under each name and skips an equal one. The count
// runs so: X1 makes 1, its repeat adds nothing, 2 and then 2.0 make 3, and the second 2.0 adds
// nothing.
TEST_F(AdoParametros, ParamQueryWritesAValueOnlyWhenTheRowDoesNotHoldItAlready)
{
    auto d = connect(QStringLiteral("0001"));
    d->ParamQuery(QStringLiteral("[CIFNIF]"), QStringLiteral("X1"));
    d->ParamQuery(QStringLiteral("[cifnif]"), QStringLiteral("X1"));
    EXPECT_EQ(escrituras(), 1);
    d->ParamQuery(QStringLiteral("[Solicitud]"), 2);
    d->ParamQuery(QStringLiteral("[Solicitud]"), 2.0);  // another type may be stored otherwise: written
    d->ParamQuery(QStringLiteral("[Solicitud]"), 2.0);
    EXPECT_EQ(escrituras(), 3);

    // The declaration's writer of several parameters keeps what it wrote too.
    ASSERT_FALSE(Funciones::GuardaParametros(*d, {{QStringLiteral("CIFNIF"), QStringLiteral("Y2")}}));
    EXPECT_EQ(escrituras(), 4);
    // X1 was written before, but Y2 has replaced it since. If GuardaParametros did not renew what
    // is remembered, this write would be skipped and the row would keep Y2.
    d->ParamQuery(QStringLiteral("[CIFNIF]"), QStringLiteral("X1"));
    EXPECT_EQ(escrituras(), 5);
    EXPECT_EQ(cifnif(), QStringLiteral("X1"));
    ASSERT_FALSE(Funciones::GuardaParametros(*d, {{QStringLiteral("CIFNIF"), QStringLiteral("Y2")}}));
    d->ParamQuery(QStringLiteral("[CIFNIF]"), QStringLiteral("Y2"));
    EXPECT_EQ(escrituras(), 6);
    EXPECT_EQ(cifnif(), QStringLiteral("Y2"));
}

// What is remembered must follow the database: a value written in a transaction counts only once
// it is committed. Kept past a rollback, it would make the next write of the same value be skipped
// although the row does not hold it.
TEST_F(AdoParametros, InsideATransactionTheWriteIsPartOfItAndARollbackForgetsIt)
{
    auto d = connect(QStringLiteral("0001"));
    d->ParamQuery(QStringLiteral("[CIFNIF]"), QStringLiteral("X1"));
    ASSERT_FALSE(d->AbrirTransaccion());
    d->ParamQuery(QStringLiteral("[CIFNIF]"), QStringLiteral("Y2"));
    EXPECT_EQ(d->Conexion().scalar(QStringLiteral("SELECT CIFNIF FROM TABPARAMS0001")).toString(),
              QStringLiteral("Y2"));
    EXPECT_EQ(cifnif(), QStringLiteral("X1"));  // not committed yet
    ASSERT_FALSE(d->CancelarTransaccion());
    d->ParamQuery(QStringLiteral("[CIFNIF]"), QStringLiteral("X1"));  // what the row holds again
    // The trigger's line for Y2 was rolled back together with it, and X1 needed no new write, so
    // the count is still the 1 from the start.
    EXPECT_EQ(escrituras(), 1);
    d->ParamQuery(QStringLiteral("[CIFNIF]"), QStringLiteral("Y2"));
    EXPECT_EQ(escrituras(), 2);
    EXPECT_EQ(cifnif(), QStringLiteral("Y2"));

    // Committed, the value is kept; a part cancelled rolls the whole back, and its value is forgotten.
    ASSERT_FALSE(d->AbrirTransaccion());
    d->ParamQuery(QStringLiteral("[CIFNIF]"), QStringLiteral("Z3"));
    ASSERT_FALSE(d->ConfirmarTransaccion());
    d->ParamQuery(QStringLiteral("[CIFNIF]"), QStringLiteral("Z3"));
    EXPECT_EQ(escrituras(), 3);
    ASSERT_FALSE(d->AbrirTransaccion());
    ASSERT_FALSE(d->AbrirTransaccion());
    d->ParamQuery(QStringLiteral("[CIFNIF]"), QStringLiteral("W4"));
    ASSERT_FALSE(d->CancelarTransaccion());
    // The inner cancel dooms both levels, so W4 never reached the stored row. The next write of W4
    // must therefore really happen, which takes the count from 3 to 4.
    EXPECT_EQ(d->ConfirmarTransaccion().number, ErrorNumber::TransactionCancelled);
    d->ParamQuery(QStringLiteral("[CIFNIF]"), QStringLiteral("W4"));
    EXPECT_EQ(escrituras(), 4);
    EXPECT_EQ(cifnif(), QStringLiteral("W4"));
}

// Either event drops what is remembered. The same X1 is written a second time after Usuario is set
// again, and once more when Conexion moves the object to another file, whose row still holds its
// first value.
TEST_F(AdoParametros, AnotherDatabaseFileOrLoggingOnAgainWritesTheValueAgain)
{
    auto d = connect(QStringLiteral("0001"));
    d->ParamQuery(QStringLiteral("[CIFNIF]"), QStringLiteral("X1"));
    d->Usuario(QStringLiteral("0001"));
    d->ParamQuery(QStringLiteral("[CIFNIF]"), QStringLiteral("X1"));
    EXPECT_EQ(escrituras(), 2);

    DataFile otro{kSchema};
    d->Conexion(otro.open());
    d->ParamQuery(QStringLiteral("[CIFNIF]"), QStringLiteral("X1"));
    EXPECT_EQ(otro.scalar(QStringLiteral("SELECT CIFNIF FROM TABPARAMS0001")).toString(), QStringLiteral("X1"));
}

// The buffer is filled from the column types and not from a row. Integers and doubles get 0, texts
// an empty text, booleans false, and dates a variant that is not valid. The BLOB column stays
// absent, and a name that is no column keeps its value.
TEST_F(Ado, InicializaTablaSetsTheEmptyValueOfEachType)
{
    auto d = connect(QStringLiteral("0001"));
    d->Campo(QStringLiteral("D00SOL"), QStringLiteral("Extra"), 5);
    ASSERT_FALSE(d->InicializaTabla(QStringLiteral("d00sol")));
    auto value = [&](const char* c) { return d->Campo(QStringLiteral("D00SOL"), QString::fromLatin1(c)); };
    EXPECT_EQ(value("Id"), QVariant(0));
    EXPECT_EQ(value("FSOLSUPERF"), QVariant(0.0));
    EXPECT_EQ(value("FSOLCIFNIF"), QVariant(QStringLiteral("")));
    EXPECT_EQ(value("FSOLACTIVO"), QVariant(false));
    EXPECT_FALSE(value("FSOLFECALT").isValid());
    Error e;
    d->Campo(QStringLiteral("D00SOL"), QStringLiteral("FSOLFOTO"), e);  // a BLOB is left alone
    EXPECT_EQ(e.number, ErrorNumber::FieldNotInBuffer);
    EXPECT_EQ(value("Extra"), QVariant(5));
    EXPECT_EQ(d->InicializaTabla(QStringLiteral("NoSuchTable")).source, QStringLiteral("CDatos: InicializaTabla"));
}

// Repeats the reset after the buffer has been changed and inserted, as Nuevo leaves its own values
// there too, among them the Id. Each round must begin with the same empty values as the first.
TEST_F(Ado, InicializaTablaEmptiesAgainWhatWasWrittenSince)
{
    auto d = connect(QStringLiteral("0001"));
    const QString t = QStringLiteral("D00SOL");
    auto value = [&](const char* c) { return d->Campo(t, QString::fromLatin1(c)); };
    for (int vez = 0; vez < 3; ++vez) {
        ASSERT_FALSE(d->InicializaTabla(t));
        EXPECT_EQ(value("FSOLSUPERF"), QVariant(0.0));
        EXPECT_EQ(value("FSOLCIFNIF"), QVariant(QStringLiteral("")));
        EXPECT_EQ(value("FSOLACTIVO"), QVariant(false));
        EXPECT_FALSE(value("FSOLFECALT").isValid());
        Error e;
        d->Campo(t, QStringLiteral("FSOLFOTO"), e);
        EXPECT_EQ(e.number, ErrorNumber::FieldNotInBuffer);
        // Written over, inserted, and on the last round a name of no column added, which the next round keeps.
        d->Campo(t, QStringLiteral("FSOLCIFNIF"), QStringLiteral("X%1").arg(vez));
        d->Campo(t, QStringLiteral("FSOLSUPERF"), 2.5);
        d->Campo(t, QStringLiteral("FSOLACTIVO"), true);
        ASSERT_FALSE(d->Nuevo(t, true));
        // Set in the second of the three rounds, so the InicializaTabla of the third has to leave
        // it in place for the check after the loop.
        if (vez == 1) d->Campo(t, QStringLiteral("Extra"), 5);
    }
    EXPECT_EQ(value("Extra"), QVariant(5));
    Error e;
    EXPECT_EQ(d->LeerLista(QStringLiteral("SELECT FSOLCIFNIF FROM D00SOL ORDER BY FSOLCIFNIF"), e).rowCount(), 3);
}

// The first insert makes the object work with the table before its columns change. The second must
// write FDERNUEVA and treat it as a DOUBLE, so 3.333 is stored as 3.33. max passes over the first
// row, where the new column is NULL.
TEST_F(Ado, ColumnsAddedByAnotherConnectionAreSeen)
{
    auto d = connect(QStringLiteral("0001"));
    d->Campo(QStringLiteral("D00DER"), QStringLiteral("FDERIMPORT"), 1.0);
    ASSERT_FALSE(d->Nuevo(QStringLiteral("D00DER"), false));
    f.exec(QStringLiteral("ALTER TABLE D00DER ADD COLUMN FDERNUEVA DOUBLE"));
    d->Campo(QStringLiteral("D00DER"), QStringLiteral("FDERNUEVA"), 3.333);
    ASSERT_FALSE(d->Nuevo(QStringLiteral("D00DER"), false));
    EXPECT_DOUBLE_EQ(f.scalar(QStringLiteral("SELECT max(FDERNUEVA) FROM D00DER")).toDouble(), 3.33);
}

// Two processes: the child holds a transaction with rows written, and is killed without any clean-up.
TEST(AdoProcess, KilledMidTransactionLeavesAnIntactDatabaseWithoutItsRows)
{
    DataFile f(QStringLiteral("CREATE TABLE T (Id INTEGER, Texto TEXT, Importe DOUBLE, Usuario TEXT, "
                              "Fecha_Modificacion TEXT); CREATE UNIQUE INDEX T_Id ON T (Id);"
                              "INSERT INTO T (Id, Texto) VALUES (1, 'antes');"));
    // Taken before the child writes, to show that its unfinished transaction reached the database
    // file itself; otherwise there would be nothing to roll back.
    const qint64 sizeBefore = QFileInfo(f.path()).size();
    {
        Helper child({QStringLiteral("txn"), f.path(), QStringLiteral("3000")});
        ASSERT_TRUE(child.ready());
        // Part of the transaction is already in the database file, the old pages in the journal.
        EXPECT_TRUE(QFile::exists(f.path() + QStringLiteral("-journal")));
        EXPECT_GT(QFileInfo(f.path()).size(), sizeBefore);
        child.kill();
    }
    // The first read after the kill finds the journal left behind, and SQLite puts the old pages
    // back before it reads. What remains is the single row stored with the schema.
    EXPECT_EQ(f.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT count(*) FROM T")).toInt(), 1);
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT Texto FROM T")).toString(), QStringLiteral("antes"));
}

}  // namespace
