/*
 * Checks reading a SIGPAC enclosure and deciding whether a SIGPAC file can be used. A helper
 * builds a small SQLite file under a name the test picks; AbreSigpacPasarela opens it into a
 * cClaseDatosDAO, and LeeRecintoSigpac reads through that object, so opening has to come first.
 * FakePrompter stands in for the clerk: it gives the prepared answers and logs the messages, which
 * lets the tests tell a silent outcome from an announced one.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "shell/db/bd_auxiliares.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db/sigpac.h"
#include "support/fake_prompter.h"
#include "support/test_db.h"

namespace {

// A SIGPAC file of the campaign with one enclosure, 04001 2-3-4.
QString ficheroSigpacPrueba(TestDb& t, const QString& nombre)
{
    const QString ruta = t.emptyFile(nombre);
    SqliteDatabase db;
    // EXPECT and not ASSERT, because ASSERT returns without a value and so compiles only in void
    // functions.
    EXPECT_FALSE(db.open(ruta, SqliteDatabase::Mode::Create));
    EXPECT_FALSE(db.exec(QStringLiteral(
        "CREATE TABLE SIGPAC2013 (FSIGCODMUN TEXT, FSIGPOLIGO INTEGER, FSIGPARCE INTEGER, FSIGRECINT INTEGER, "
        "FSIGCODUSO TEXT, FSIGSUPTOT INTEGER, FSIGSUPELE INTEGER, FSIGCOEREG REAL, FSIGCOEPAS REAL, FSIGCAP INTEGER, "
        "FSIGAUTOEV INTEGER, FSIGNUMALM INTEGER, FSIGNUMPIS INTEGER, FSIGNUMALG INTEGER, FSIGNUMAVE INTEGER, "
        "FSIGNUMNOG INTEGER, FSIGCAST INTEGER)")));
    // The use code has a trailing blank and the surface is a whole number, so that trimming and
    // scaling show in what is read.
    EXPECT_FALSE(db.exec(QStringLiteral(
        "INSERT INTO SIGPAC2013 VALUES ('04001', 2, 3, 4, 'OC ', 12345, 0, 50, 20, 80, 90, 1, 2, 3, 4, 5, 6)")));
    return ruta;
}

TEST(RecintoSigpacTest, OneEnclosureInHectares)
{
    TestDb t;
    FakePrompter p;
    std::unique_ptr<cClaseDatosDAO> d;
    ASSERT_EQ(Funciones::AbreSigpacPasarela(ficheroSigpacPrueba(t, QStringLiteral("SIGPAC13.MDB")), p, d),
              Funciones::Apertura::Abierta);
    Funciones::RecintoSigpac r;
    Error e;
    // Province 4 and municipality 1 come without leading zeros and must still find 04001, two
    // digits plus three.
    ASSERT_TRUE(Funciones::LeeRecintoSigpac(*d, QStringLiteral("4"), QStringLiteral("1"), 2, 3, 4, r, e))
        << e.number << " " << e.description.toStdString();
    EXPECT_EQ(r.codMun, QStringLiteral("04001"));
    EXPECT_EQ(r.codUso, QStringLiteral("OC"));
    // The stored 12345 comes back divided by 100, while the coefficients below come back as
    // stored.
    EXPECT_DOUBLE_EQ(r.supTot, 123.45);
    EXPECT_DOUBLE_EQ(r.supEle, 0);
    EXPECT_EQ(QList<double>({r.coeReg, r.coePas, double(r.cap), double(r.autoev)}), QList<double>({50, 20, 80, 90}));
    EXPECT_EQ(QList<int>({r.numAlm, r.numPis, r.numAlg, r.numAve, r.numNog, r.numCas}), QList<int>({1, 2, 3, 4, 5, 6}));
    // Enclosure 5 does not exist: the result is false with no error set, and r, still holding
    // enclosure 4, is emptied.
    EXPECT_FALSE(Funciones::LeeRecintoSigpac(*d, QStringLiteral("04"), QStringLiteral("001"), 2, 3, 5, r, e));
    EXPECT_FALSE(e);
    EXPECT_TRUE(r.codMun.isEmpty());
    EXPECT_TRUE(p.log.isEmpty());
}

TEST(RecintoSigpacTest, GatewayGoesOnWithoutSigpacOrStops)
{
    TestDb t;
    FakePrompter p;
    std::unique_ptr<cClaseDatosDAO> d;
    using Funciones::Apertura;
    EXPECT_EQ(Funciones::AbreSigpacPasarela(QString(), p, d), Apertura::Sin);
    EXPECT_TRUE(p.log.isEmpty());
    const QString falta = QDir(t.folder()).filePath(QStringLiteral("no/SIGPAC13.MDB"));
    for (const Answer a : {Answer::Ok, Answer::Cancel}) {
        p.log.clear();
        p.answers = {a};
        // Ok goes on without the data and Cancel stops the caller; d stays null either way.
        EXPECT_EQ(Funciones::AbreSigpacPasarela(falta, p, d), a == Answer::Ok ? Apertura::Sin : Apertura::Cancelar);
        EXPECT_EQ(d, nullptr);
        EXPECT_EQ(p.texts(),
                  (QStringList{QStringLiteral("No se encontró la base de datos ") + QDir::toNativeSeparators(falta),
                               QStringLiteral("No se podrán usar los datos SIGPAC")}));
    }
}

// Available only when the file exists and its name is the campaign's, letter case aside.
TEST(RecintoSigpacTest, AvailableByTheCampaignsFileName)
{
    TestDb t;
    const QString buena = ficheroSigpacPrueba(t, QStringLiteral("sigpac13.mdb"));
    const QString otra = ficheroSigpacPrueba(t, QStringLiteral("SIGPAC12.MDB"));
    // Begins with the campaign's full file name, so a match on the beginning alone would accept
    // it.
    const QString copia = ficheroSigpacPrueba(t, QStringLiteral("SIGPAC13.MDB.bak"));
    EXPECT_TRUE(Funciones::SigpacDisponible(buena));
    EXPECT_FALSE(Funciones::SigpacDisponible(otra));
    EXPECT_FALSE(Funciones::SigpacDisponible(copia));
}

}  // namespace
