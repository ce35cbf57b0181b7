// Next order numbers, the expired-document list and the applicant's note, over the real schema.
#include <gtest/gtest.h>

#include "shell/ado_fixture.h"
#include "shell/db/funciones_siguientes.h"
#include "shell/db/notas.h"

namespace {
const QString kCif = QStringLiteral("12345678Z");
}

// Runs the same steps over five numbering functions. They differ in their arguments, so lambdas
// give them one signature.
TEST(Siguientes, OrderNumbersAreTheHighestPlusOne)
{
    struct Case {
        const char* name;
        const char* table;
        const char* prefix;   // of its columns
        bool perApplication;  // numbered within one application, else within the applicant
        std::function<long(cClaseDatosADO&)> next;
    };
    // Declared before the table because the explotacion lambda captures it by reference. The other
    // functions take no Error, which is why both e and the prompter are checked below.
    Error e;
    const Case cases[] = {
        {"catastral", "D00PCA", "FPCA", false,
         [](cClaseDatosADO& d) { return Funciones::SiguienteParcelaCatastral(d, kCif); }},
        {"crotal", "D00CRO", "FCRO", false, [](cClaseDatosADO& d) { return Funciones::SiguienteCrotal(d, kCif); }},
        {"explotacion", "D00EXP", "FEXP", false,
         [&e](cClaseDatosADO& d) { return Funciones::SiguienteOrdenExplotacion(d, kCif, e); }},
        {"agricola", "D00PAG", "FPAG", true,
         [](cClaseDatosADO& d) { return Funciones::SiguienteParcelaAgricola(d, kCif, 2); }},
        {"agricola-catastral", "D00PAC", "FPAC", true,
         [](cClaseDatosADO& d) { return Funciones::SiguienteParcelaAgricolaCatastral(d, kCif, 2); }},
    };
    for (const Case& c : cases) {
        AdoFixture f;
        // Table and column names cannot be bound, so they are put together from the case: D00PAG
        // with FPAG gives FPAGCIFNIF, FPAGCODSOL and FPAGNUMORD. The values are bound.
        const auto row = [&](const QString& cif, int application, int number) {
            const QString p = QLatin1String(c.prefix);
            if (c.perApplication)
                f.t.exec(QStringLiteral("INSERT INTO %1 (%2CIFNIF, %2CODSOL, %2NUMORD) VALUES (?, ?, ?)")
                             .arg(QLatin1String(c.table), p),
                         {cif, application, number});
            else
                f.t.exec(
                    QStringLiteral("INSERT INTO %1 (%2CIFNIF, %2NUMORD) VALUES (?, ?)").arg(QLatin1String(c.table), p),
                    {cif, number});
        };
        EXPECT_EQ(c.next(f.datos), 1) << c.name;
        // The gap after 2 tells the highest plus one, 8, from the count plus one, 4, and from the
        // first free number, 3.
        for (int n : {1, 2, 7}) row(kCif, 2, n);
        // Higher numbers of other applicants and of the applicant's other applications, on either side of his.
        row(QStringLiteral("00000001R"), 2, 40);
        row(QStringLiteral("OTRO"), 2, 45);
        if (c.perApplication) {
            row(kCif, 1, 50);
            row(kCif, 3, 60);
        }
        // 7 + 1 = 8. Letting in the other applicants would give 46, and the applicant's other
        // applications 61.
        EXPECT_EQ(c.next(f.datos), 8) << c.name;
        EXPECT_FALSE(e) << c.name;
        EXPECT_TRUE(f.prompter.errors.isEmpty()) << c.name;
    }
}

TEST(Siguientes, NullHighestAndAFailedQueryGiveOne)
{
    AdoFixture f;
    // The applicant has a row but no number in it, so the highest is NULL and numbering starts as
    // if there were no rows.
    f.t.exec(QStringLiteral("INSERT INTO D00PCA (FPCACIFNIF, FPCANUMORD) VALUES (?, NULL)"), {kCif});
    EXPECT_EQ(Funciones::SiguienteParcelaCatastral(f.datos, kCif), 1);
    // Without the table the query fails, and the caller gets the same 1 as for an applicant with
    // no rows. The prompter's error is what tells the two apart.
    f.t.exec(QStringLiteral("DROP TABLE D00CRO"));
    EXPECT_EQ(Funciones::SiguienteCrotal(f.datos, kCif), 1);
    EXPECT_EQ(f.prompter.errors.size(), 1);  // reported by EjecutaQuery
}

TEST(Siguientes, ParcelNumbersOfAModificationStartAt1501)
{
    AdoFixture f;
    // Parcels 1 to 12 go under FPAGNUMIMP 1. The 1600 inserted after them is under FPAGNUMIMP 3
    // and must not count in the calls that follow: it would give 1601.
    for (int pa = 1; pa <= 12; ++pa)
        f.t.exec(
            QStringLiteral("INSERT INTO D00PAG (FPAGCIFNIF, FPAGCODSOL, FPAGNUMIMP, FPAGNUMPA) VALUES (?, 1, 1, ?)"),
            {kCif, pa});
    f.t.exec(
        QStringLiteral("INSERT INTO D00PAG (FPAGCIFNIF, FPAGCODSOL, FPAGNUMIMP, FPAGNUMPA) VALUES (?, 1, 3, 1600)"),
        {kCif});
    EXPECT_EQ(Funciones::SiguienteNumeroPA(f.datos, 1, kCif, 1, false), 13);
    // The last argument asks for the modification range. The highest parcel, 12, lies below it, so
    // the result is the first number of the range and not 13.
    EXPECT_EQ(Funciones::SiguienteNumeroPA(f.datos, 1, kCif, 1, true), 1501);
    EXPECT_EQ(Funciones::SiguienteNumeroPA(f.datos, 1, kCif, 2, false), 1);  // another application
    // An applicant with no parcels, and with an apostrophe in the code, starts at 1501 too.
    EXPECT_EQ(Funciones::SiguienteNumeroPA(f.datos, 2, QStringLiteral("d'Ors"), 1, true), 1501);
    f.t.exec(
        QStringLiteral("INSERT INTO D00PAG (FPAGCIFNIF, FPAGCODSOL, FPAGNUMIMP, FPAGNUMPA) VALUES (?, 1, 1, 1503)"),
        {kCif});
    // Once the range holds a number, it goes on from the highest one: 1503 + 1, although 1501 and
    // 1502 are free.
    EXPECT_EQ(Funciones::SiguienteNumeroPA(f.datos, 1, kCif, 1, true), 1504);
}

TEST(Siguientes, ExpiredDocumentsCompareExactly)
{
    AdoFixture f;
    f.t.exec(QStringLiteral("INSERT INTO M00CAD (FCADCIFNIF) VALUES ('12345678z'), (?)"),
             {QStringLiteral("X1234567L")});
    Error e;
    EXPECT_TRUE(Funciones::DniCaducado(f.datos, QStringLiteral("X1234567L"), e));
    EXPECT_FALSE(Funciones::DniCaducado(f.datos, kCif, e));  // listed in other letter case
    EXPECT_FALSE(e);
    f.t.exec(QStringLiteral("DROP TABLE M00CAD"));
    // A failed query also answers false, so a caller has to look at e before taking false to mean
    // that the document is not listed.
    EXPECT_FALSE(Funciones::DniCaducado(f.datos, kCif, e));
    EXPECT_TRUE(e);
}

TEST(Siguientes, FieldTypeNames)
{
    EXPECT_EQ(Funciones::NombreTipoDato(3), QStringLiteral("Entero Largo"));
    EXPECT_EQ(Funciones::NombreTipoDato(202), QStringLiteral("Texto"));
    EXPECT_EQ(Funciones::NombreTipoDato(205), QStringLiteral("Objeto OLE - campo binario"));
    // A type number without a name comes back as its own digits.
    EXPECT_EQ(Funciones::NombreTipoDato(99), QStringLiteral("99"));
}

TEST(Notas, InsertedUpdatedAndDeleted)
{
    AdoFixture f;
    const auto count = [&] { return f.t.scalar(QStringLiteral("SELECT COUNT(*) FROM D00NOT")).toInt(); };
    NotaSolicitante nota(f.datos, kCif);
    // Carga gives false here, with no note stored, and again further down, with one stored: its
    // result tells of a failure, and existe() tells whether there is a note.
    ASSERT_FALSE(nota.Carga());
    EXPECT_FALSE(nota.existe());
    ASSERT_FALSE(nota.Guarda(QStringLiteral("Llamar en mayo")));
    EXPECT_EQ(count(), 1);
    // The same object saves again with no Carga in between, so the first Guarda must leave it
    // knowing that its row exists; otherwise this would insert a second one.
    ASSERT_FALSE(nota.Guarda(QStringLiteral("Llamar en junio")));
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(f.t.scalar(QStringLiteral("SELECT FNOTNOTA FROM D00NOT WHERE FNOTCIFNIF=?"), {kCif}).toString(),
              QStringLiteral("Llamar en junio"));

    // A second object has to get the note from the database and not from what the first one holds
    // in memory.
    NotaSolicitante again(f.datos, kCif);
    ASSERT_FALSE(again.Carga());
    EXPECT_TRUE(again.existe());
    EXPECT_EQ(again.texto(), QStringLiteral("Llamar en junio"));
    // Deleting also resets the object: existe() and texto() are read next without a new Carga.
    ASSERT_FALSE(again.Borra());
    EXPECT_EQ(count(), 0);
    EXPECT_FALSE(again.existe());
    EXPECT_TRUE(again.texto().isEmpty());
}
