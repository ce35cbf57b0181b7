/*
 * Tests how a new application is created in the database: the marks derived from its aid marks,
 * its number, its rows, and what is left when an insert fails. Most tests first fill datos in
 * memory with InicializaDatosSolicitud for one applicant and number, then run the function under
 * test on it. These calls return an error value, so false means success and ASSERT_FALSE guards
 * each preparatory step. Results are read back from datos or straight from the tables as text
 * rows.
 */
#include <gtest/gtest.h>

#include "applications/solicitud.h"
#include "shell/ado_fixture.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/db_snapshot.h"

using namespace Solicitudes;

namespace {

// This value is also written out in the expected rows of the six-row test, so both must change
// together.
const QString kCifAlta = QStringLiteral("33333333P");
const QString kOtroAlta = QStringLiteral("44444444A");

class SolicitudAlta : public ::testing::Test, public AdoFixture {
protected:
    // Writes a header row alone, with none in the other application tables; that is enough for the
    // numbering test.
    void insertaCabecera(int id, const QString& cif, int solicitud)
    {
        t.exec(QStringLiteral("INSERT INTO D00DEC (Id, FDECCIFNIF, FDECCODSOL) VALUES (?, ?, ?)"),
               {id, cif, solicitud});
    }
    QStringList filas(const QString& tabla)
    {
        // The column prefix is F plus the last three letters of the table name: D00DE1 gives FDE1,
        // so the query reads FDE1CIFNIF and FDE1CODSOL. A table must follow that pattern to be
        // used here.
        const QString pre = QStringLiteral("F") + tabla.mid(3, 3);
        return DbSnapshot::rows(t.db(), QStringLiteral("SELECT %1CIFNIF, %1CODSOL FROM %2").arg(pre, tabla));
    }
};

TEST_F(SolicitudAlta, DerivedMarksFollowTheAidMarks)
{
    struct Caso {
        const char* marca;  // the only aid mark set; "" for none
        bool conIC;         // a D00ICR row of the application exists
        // Filled by position, so the four values in each case follow the member order of
        // MarcasDerivadas.
        MarcasDerivadas esperadas;
    };
    const Caso casos[] = {
        {"FDECSOLIC2", false, {false, true, false, false}}, {"FDECSOLS1A", false, {false, false, true, false}},
        {"FDECPUNICO", false, {true, true, true, false}},   {"FDECSOLS9A", false, {false, true, false, false}},
        {"FDECPRIVNO", false, {true, false, true, false}},  {"", true, {false, false, false, true}},
        {"", false, {false, false, false, false}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.marca);
        // Ids 1 and 2 are inserted again in later cases, and a row left by the conIC case would
        // spoil the last one, which expects no mark at all.
        t.exec(QStringLiteral("DELETE FROM D00ICR"));
        if (c.conIC)
            t.exec(QStringLiteral("INSERT INTO D00ICR (Id, FICRCIFNIF, FICRCODSOL) VALUES (1, ?, 3)"), {kCifAlta});
        // Another application's allowance row does not count.
        t.exec(QStringLiteral("INSERT INTO D00ICR (Id, FICRCIFNIF, FICRCODSOL) VALUES (2, ?, 4)"), {kCifAlta});
        // Run again for each case so that the aid mark set by the previous one does not carry
        // over.
        ASSERT_FALSE(Funciones::InicializaDatosSolicitud(datos, kCifAlta, 3));
        if (*c.marca) datos.Campo(QStringLiteral("D00DEC"), QLatin1String(c.marca), true);
        MarcasDerivadas m;
        ASSERT_FALSE(CalculaMarcasDerivadas(datos, kCifAlta, 3, &m));
        EXPECT_EQ(m.pac, c.esperadas.pac);
        EXPECT_EQ(m.superficies, c.esperadas.superficies);
        EXPECT_EQ(m.ganaderia, c.esperadas.ganaderia);
        EXPECT_EQ(m.conIC, c.esperadas.conIC);
        // The marks must also be written into datos, pac in D00DEC and the other three in D00DE1,
        // not just returned in m.
        EXPECT_EQ(datos.Campo(QStringLiteral("D00DEC"), QStringLiteral("FDECSOLPAC")).toBool(), c.esperadas.pac);
        EXPECT_EQ(datos.Campo(QStringLiteral("D00DE1"), QStringLiteral("FDE1SUPERFI")).toBool(),
                  c.esperadas.superficies);
        EXPECT_EQ(datos.Campo(QStringLiteral("D00DE1"), QStringLiteral("FDE1GANADE")).toBool(), c.esperadas.ganaderia);
        EXPECT_EQ(datos.Campo(QStringLiteral("D00DE1"), QStringLiteral("FDE1CONIC")).toBool(), c.esperadas.conIC);
    }
}

TEST_F(SolicitudAlta, NumbersFollowTheHighestOfTheApplicant)
{
    Error e;
    EXPECT_EQ(SiguienteSolicitud(datos, kCifAlta, e), 1);
    insertaCabecera(1, kCifAlta, 1);
    insertaCabecera(2, kCifAlta, 2);
    insertaCabecera(5, kCifAlta, 5);
    // The 8 is higher than any number of kCifAlta, so a search across applicants would give 9
    // below instead of 6. With 1, 2 and 5 present, 6 also rules out filling the gap (3) or
    // counting rows (4).
    insertaCabecera(9, kOtroAlta, 8);
    EXPECT_EQ(SiguienteSolicitud(datos, kCifAlta, e), 6);
    EXPECT_EQ(SiguienteSolicitud(datos, kOtroAlta, e), 9);
    // An applicant whose key has an apostrophe is read through a bound value.
    EXPECT_EQ(SiguienteSolicitud(datos, QStringLiteral("1' OR '1"), e), 1);
    EXPECT_FALSE(e);
    // A read that fails gives no number, not the first one.
    t.exec(QStringLiteral("ALTER TABLE D00DEC RENAME TO D00DECX"));
    EXPECT_EQ(SiguienteSolicitud(datos, kCifAlta, e), 0);
    EXPECT_TRUE(e);
}

TEST_F(SolicitudAlta, ANewApplicationIsExactlySixRowsOpenAndStampedToday)
{
    ASSERT_FALSE(Funciones::InicializaDatosSolicitud(datos, kCifAlta, 2));
    // The date is passed in, so the expected stamp does not depend on the day the test runs.
    ASSERT_FALSE(InsertaSolicitudNueva(datos, QDate(2013, 3, 4)));
    const QStringList tablas = {QStringLiteral("D00DEC"), QStringLiteral("D00DE1"), QStringLiteral("D00DE2"),
                                QStringLiteral("D00DE3"), QStringLiteral("D00ASR"), QStringLiteral("D00IMP")};
    for (const QString& tabla : tablas) {
        SCOPED_TRACE(tabla.toStdString());
        EXPECT_EQ(filas(tabla), QStringList{QStringLiteral("t:33333333P|i:2")});
    }
    EXPECT_EQ(DbSnapshot::rows(t.db(), QStringLiteral("SELECT FDE2ESTPAC, FDE2FECMOD FROM D00DE2")),
              QStringList{QStringLiteral("i:0|t:2013-03-04")});
    // Inserted in the creation order.
    EXPECT_EQ(DbSnapshot::rows(t.db(), QStringLiteral("SELECT (SELECT Id FROM D00DEC) < (SELECT Id FROM D00DE1) AND "
                                                      "(SELECT Id FROM D00DE3) < (SELECT Id FROM D00ASR) AND "
                                                      "(SELECT Id FROM D00ASR) < (SELECT Id FROM D00IMP)")),
              QStringList{QStringLiteral("i:1")});
}

TEST_F(SolicitudAlta, AFailedCreationLeavesNoRow)
{
    // A leftover D00DE3 row under the same key makes the fourth insert fail.
    t.exec(QStringLiteral("INSERT INTO D00DE3 (Id, FDE3CIFNIF, FDE3CODSOL) VALUES (77, ?, 2)"), {kCifAlta});
    // Taken after the leftover row goes in, so that row belongs to the expected state. Equality at
    // the end shows that the three inserts made before the failing one were undone.
    const QStringList antes = DbSnapshot::everything(t.db());
    ASSERT_FALSE(Funciones::InicializaDatosSolicitud(datos, kCifAlta, 2));
    EXPECT_TRUE(InsertaSolicitudNueva(datos, QDate(2013, 3, 4)));
    EXPECT_EQ(DbSnapshot::everything(t.db()), antes);
}

}  // namespace
