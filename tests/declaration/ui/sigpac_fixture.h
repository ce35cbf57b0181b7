/*
 * Builds a small SIGPAC table in an SQLite file and hands it back opened through the gateway,
 * ready for tests that look up enclosures. Areas are whole hundredths of a hectare, so 150 means
 * 1.50 ha. EXPECT is used throughout because ASSERT cannot be used in a function that returns a
 * value.
 */
#pragma once

#include <memory>

#include "shell/db/bd_auxiliares.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db/sqlite.h"
#include "support/fake_prompter.h"
#include "support/test_db.h"

// A SIGPAC file of the campaign: parcel 03005 5-7 with 17 enclosures (1.50, 1.00, 4.00 ha for the first three, then
// 0.25 ha each, use PS for the 17th) and parcel 03005 5-9 with five enclosures of 1.20 ha (CAP 80, review 90, 3
// almond trees each).
inline std::unique_ptr<cClaseDatosDAO> SigpacDePrueba(TestDb& t)
{
    const QString ruta = t.emptyFile(QStringLiteral("SIGPAC13.MDB"));
    {
        // Lives in its own block, so this connection is gone before the gateway opens the same
        // path.
        SqliteDatabase db;
        EXPECT_FALSE(db.open(ruta, SqliteDatabase::Mode::Create));
        EXPECT_FALSE(db.exec(QStringLiteral(
            "CREATE TABLE SIGPAC2013 (FSIGCODMUN TEXT, FSIGPOLIGO INTEGER, FSIGPARCE INTEGER, FSIGRECINT INTEGER, "
            "FSIGCODUSO TEXT, FSIGSUPTOT INTEGER, FSIGSUPELE INTEGER, FSIGCOEREG REAL, FSIGCOEPAS REAL, FSIGCAP "
            "INTEGER, FSIGAUTOEV INTEGER, FSIGNUMALM INTEGER, FSIGNUMPIS INTEGER, FSIGNUMALG INTEGER, FSIGNUMAVE "
            "INTEGER, FSIGNUMNOG INTEGER, FSIGCAST INTEGER)")));
        for (int r = 1; r <= 17; ++r) {
            const int sup = r == 1 ? 150 : r == 2 ? 100 : r == 3 ? 400 : 25;
            // The marker %3 appears twice, so one area fills both the total and the eligible
            // column.
            EXPECT_FALSE(db.exec(QStringLiteral("INSERT INTO SIGPAC2013 VALUES ('03005', 5, 7, %1, '%2', %3, %3, 0, 0, "
                                                "100, 100, 0, 0, 0, 0, 0, 0)")
                                     .arg(r)
                                     .arg(r == 17 ? QStringLiteral("PS") : QStringLiteral("TA"))
                                     .arg(sup)));
        }
        for (int r = 1; r <= 5; ++r)
            EXPECT_FALSE(db.exec(QStringLiteral("INSERT INTO SIGPAC2013 VALUES ('03005', 5, 9, %1, 'TA', 120, 120, 0, "
                                                "0, 80, 90, 3, 0, 0, 0, 0, 1)")
                                     .arg(r)));
    }
    FakePrompter p;
    std::unique_ptr<cClaseDatosDAO> d;
    // The caller owns the returned object; the file stays with `t`, which supplied its path.
    EXPECT_EQ(Funciones::AbreSigpacPasarela(ruta, p, d), Funciones::Apertura::Abierta);
    return d;
}
