/*
 * Runs the two ways of copying finished applications from a workstation's database into the local
 * one: whole workstations through ImportarporPuesto, or a chosen list through
 * ImportarporSolicitud. A test fills origen with terminada, starts a run against local, then
 * compares the messages told, the local numbers from numeros and the origin's marks from marcas.
 * The two sides are checked together because a run by workstation writes to both: new rows
 * locally, an export mark at the origin. The last test moves the local database to a small drive
 * and uses BarraPuesto to fill that drive between two applications.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "import/base_datos_fixture.h"
#include "import/importar_puesto.h"
#include "shell/db/sqlite.h"
#include "support/unidad_prueba.h"

namespace {

const QString kCifPuesto = QStringLiteral("12345678Z");

// The source is a workstation: its folder holds its "surcano.db3".
class ImportarPuestoTest : public ::testing::Test, public BaseDatosFixture {
protected:
    // The folder is read while the fixture is being built. Base classes are constructed before
    // members, so the databases are ready by then.
    Importar::PuestoCaptura puesto{QStringLiteral("PUESTO 1"), origen.t.folder()};

    // FDECSOLGRB = 1 is what makes the application count as finished for the import; one made by
    // solicitudCon alone is not listed by PrecargaPuesto.
    void terminada(int sol)
    {
        solicitudCon(origen, kCifPuesto, sol);
        origen.pon("D00DEC", {{QStringLiteral("FDECSOLGRB"), 1}}, kCifPuesto, sol);
    }
    // Gives "number:FDECSOLGRB FDECEXPORT" without the blank, sorted by number: "1:10" is finished
    // and not exported, "1:01" is exported. The ifnull is needed because || with a NULL gives
    // NULL, and group_concat would then drop that application from the text.
    QString marcas()
    {
        return origen.t
            .scalar(QStringLiteral("SELECT group_concat(m) FROM (SELECT FDECCODSOL || ':' || FDECSOLGRB || "
                                   "ifnull(FDECEXPORT, 0) AS m FROM D00DEC ORDER BY FDECCODSOL)"))
            .toString();
    }
    // The inner ORDER BY fixes the order of the list. With no applications group_concat gives
    // NULL, which becomes an empty string.
    QString numeros()
    {
        return enLocal(
                   QStringLiteral("SELECT group_concat(FDECCODSOL) FROM (SELECT FDECCODSOL FROM D00DEC ORDER BY 1)"))
            .toString();
    }
};

TEST_F(ImportarPuestoTest, FinishedApplicationsFollowTheApplicantsLastNumberAndAreMarkedExported)
{
    terminada(1);
    terminada(2);
    // A lock value at the origin must not travel with the applicant; the Bloqueo read locally
    // after the run has to be empty.
    origen.t.exec(QStringLiteral("UPDATE D00SOL SET Bloqueo = '0002'"));
    solicitudCon(local, kCifPuesto, 1);
    solicitudCon(local, kCifPuesto, 2);
    QList<int> importados;

    ASSERT_TRUE(Importar::ImportarporPuesto(local.datos, local.prompter, barra, {puesto}, &importados));

    EXPECT_EQ(local.prompter.texts(), QStringList{Importar::kImportacionFinalizada});
    EXPECT_EQ(importados, QList<int>{0});
    // The applicant already has 1 and 2 locally, so the origin's 1 and 2 arrive as 3 and 4. The
    // D00PAG and T00RER rows must carry the new numbers too.
    EXPECT_EQ(numeros(), QStringLiteral("1,2,3,4"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00PAG WHERE FPAGCODSOL IN (3, 4)")), 2);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM T00RER WHERE FRERCODSOL IN (3, 4)")), 2);
    // The marks go from "10" to "01": no longer finished, now exported. That is why the second run
    // finds nothing, yet still returns true.
    EXPECT_EQ(marcas(), QStringLiteral("1:01,2:01"));
    EXPECT_EQ(enLocal(QStringLiteral("SELECT Bloqueo FROM D00SOL")).toString(), QString());

    // A second run finds nothing left to import.
    local.prompter.log.clear();
    ASSERT_TRUE(Importar::ImportarporPuesto(local.datos, local.prompter, barra, {puesto}));
    EXPECT_EQ(local.prompter.texts(), (QStringList{Importar::MensajeSinTerminadas(QStringLiteral("PUESTO 1")),
                                                   Importar::kImportacionFinalizada}));
    EXPECT_EQ(numeros(), QStringLiteral("1,2,3,4"));
}

TEST_F(ImportarPuestoTest, AnUnreachableWorkstationStopsTheRunBeforeAnything)
{
    terminada(1);
    QTemporaryDir vacia;
    // A folder that was never created inside an existing temporary one, so the path cannot be
    // there.
    const Importar::PuestoCaptura perdido{QStringLiteral("PUESTO 2"), vacia.path() + QStringLiteral("/no")};

    // The good workstation comes first in the list and still nothing of it is copied: access to
    // the whole list is checked before the first import.
    EXPECT_FALSE(Importar::ImportarporPuesto(local.datos, local.prompter, barra, {puesto, perdido}));

    EXPECT_EQ(local.prompter.texts(), QStringList{Importar::MensajeSinAcceso(QStringLiteral("PUESTO 2"))});
    EXPECT_EQ(Importar::MensajeSinAcceso(QStringLiteral("PUESTO 2")),
              QStringLiteral("No se ha podido acceder al puesto PUESTO 2. Compruebe la ruta."));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00DEC")), 0);
    EXPECT_EQ(marcas(), QStringLiteral("1:10"));
}

TEST_F(ImportarPuestoTest, AnApplicationWithAValueARemittanceFileCannotCarryIsRefusedAndLeftFinished)
{
    terminada(1);
    terminada(2);
    origen.pon("D00IMP", {{QStringLiteral("FIMPPRODEC"), QStringLiteral("x/")}}, kCifPuesto, 1);

    // A refused application does not make the run fail; it is counted in the message instead.
    ASSERT_TRUE(Importar::ImportarporPuesto(local.datos, local.prompter, barra, {puesto}));

    EXPECT_EQ(local.prompter.texts(),
              QStringList{QStringLiteral("Proceso de importación finalizado\r\nSe ha importado 1 de 2.\r\n\r\nNo se "
                                         "han importado por tener valores que no son válidos:\r\n12345678Z nº 1: "
                                         "FIMPPRODEC de D00IMP tiene «x/», que no es una provincia de dos dígitos")});
    // The refused application uses up no number: the origin's 2 becomes the local 1, while the
    // origin's 1 keeps its "10" mark.
    EXPECT_EQ(numeros(), QStringLiteral("1"));
    EXPECT_EQ(marcas(), QStringLiteral("1:10,2:01"));
}

TEST_F(ImportarPuestoTest, AWorkstationOfAnotherVersionIsRefused)
{
    terminada(1);
    entidad(origen, QStringLiteral("1404"));

    EXPECT_FALSE(Importar::ImportarporPuesto(local.datos, local.prompter, barra, {puesto}));

    EXPECT_EQ(local.prompter.texts(),
              QStringList{QStringLiteral("No se puede importar porque la versión de la base de datos origen (1404) no "
                                         "coincide con la versión de su base de datos (1450)")});
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00DEC")), 0);
}

TEST_F(ImportarPuestoTest, AWorkstationOfAnotherVersionMetLaterStopsTheRunInOneBoxWithWhatWasRefused)
{
    terminada(1);
    terminada(2);
    origen.pon("D00IMP", {{QStringLiteral("FIMPPRODEC"), QStringLiteral("x/")}}, kCifPuesto, 1);
    RemesaFixture antiguo;
    entidad(antiguo, QStringLiteral("1404"));

    // Unlike a missing folder, a different database version is met when that workstation's turn
    // comes. What the first one gave stays imported, and its refusals are told in the same box as
    // the stop.
    EXPECT_FALSE(Importar::ImportarporPuesto(local.datos, local.prompter, barra,
                                             {puesto, {QStringLiteral("PUESTO 2"), antiguo.t.folder()}}));

    ASSERT_EQ(local.prompter.log.size(), 1);
    EXPECT_EQ(local.prompter.log[0].text,
              QStringLiteral("No se puede importar porque la versión de la base de datos origen (1404) no coincide con "
                             "la versión de su base de datos (1450)\r\n\r\nNo se han importado por tener valores que "
                             "no son válidos:\r\n12345678Z nº 1: FIMPPRODEC de D00IMP tiene «x/», que no es una "
                             "provincia de dos dígitos"));
    EXPECT_EQ(local.prompter.log[0].icon, Icon::Warning);
    EXPECT_EQ(numeros(), QStringLiteral("1"));
}

TEST_F(ImportarPuestoTest, AFailedLocalCommitLeavesTheWorkstationsMarkUnset)
{
    terminada(1);
    // A constraint checked only at the commit makes the commit itself fail.
    local.t.exec(QStringLiteral("CREATE TABLE padre (id INTEGER PRIMARY KEY)"));
    // A deferred foreign key is tolerated until COMMIT, so the trigger's orphan 999 lets the
    // inserts through and breaks the commit alone.
    local.t.exec(QStringLiteral("CREATE TABLE hijo (p INTEGER REFERENCES padre(id) DEFERRABLE INITIALLY DEFERRED)"));
    local.t.exec(
        QStringLiteral("CREATE TRIGGER huerfano AFTER INSERT ON D00DEC BEGIN INSERT INTO hijo VALUES (999); END"));
    // SQLite keeps this setting per connection and ignores it inside a transaction, so it is made
    // on the connection that imports, before the run.
    ASSERT_FALSE(local.datos.Conexion().exec(QStringLiteral("PRAGMA foreign_keys = ON")));

    EXPECT_FALSE(Importar::ImportarporPuesto(local.datos, local.prompter, barra, {puesto}));

    ASSERT_EQ(local.prompter.errors.size(), 1);
    EXPECT_EQ(local.prompter.errors.first().procedure, QStringLiteral("ImportarporPuesto"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00DEC")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00SOL")), 0);
    // The origin keeps "10", so the application can still be imported later.
    EXPECT_EQ(marcas(), QStringLiteral("1:10"));
}

TEST_F(ImportarPuestoTest, ImportByApplicationTwiceGivesTwoNumbersAndLeavesItFinished)
{
    terminada(1);
    solicitudCon(origen, kCifPuesto, 2);  // not finished: not listed
    cClaseDatosDAO dao;
    ASSERT_FALSE(Importar::AbreOrigenBD(local.datos, Importar::BaseDatosPuesto(puesto.carpeta), true, dao));
    Error e;
    const QList<Importar::SolicitudPuesto> lista = Importar::PrecargaPuesto(dao, e);
    ASSERT_FALSE(e) << e.description.toStdString();
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista.first().solicitud, 1);

    // Taken before both runs, so that a write by either of them would show in the comparison.
    const QByteArray antes = huella(origen.t.path());
    for (int vez = 0; vez < 2; ++vez)
        ASSERT_TRUE(Importar::ImportarporSolicitud(local.datos, local.prompter, barra, puesto, lista));
    // Without the export mark the workstation's file is not written at all.
    EXPECT_EQ(huella(origen.t.path()), antes);

    EXPECT_EQ(numeros(), QStringLiteral("1,2"));
    // Application 1 stays finished and unexported, which is why the same list can be imported
    // twice and gives 1 and 2.
    EXPECT_EQ(marcas(), QStringLiteral("1:10,2:00"));
    EXPECT_EQ(local.prompter.texts(),
              (QStringList{Importar::kImportacionFinalizada, Importar::kImportacionFinalizada}));
}

// The bar of a run, which runs haz as the run starts copying the same table a second time (the next application).
class BarraPuesto : public NullProgress {
public:
    std::function<void()> haz;
    // The first "Importando" text is remembered; when the same text returns, the run has begun the
    // next application. std::exchange empties haz before calling it, so it runs once however often
    // the text comes back.
    void setText(const QString& texto) override
    {
        if (!texto.contains(QStringLiteral("   Importando "))) return;
        if (primera.isEmpty())
            primera = texto;
        else if (texto == primera && haz)
            std::exchange(haz, {})();
    }

private:
    QString primera;
};

// The tests on a small drive, in a suite of their own: ctest shows it skipped where none can be mounted.
using ImportarPuestoEnUnidad = ImportarPuestoTest;

// The local database's drive fills once the first of two finished applications is in, by workstation or by
// application: the run stops at the second, tells that failure once, and says what it imported and what not.
TEST_F(ImportarPuestoEnUnidad, AFullDatabaseDriveStopsTheRunSayingWhatItImported)
{
    terminada(1);
    terminada(2);
    cClaseDatosDAO dao;
    ASSERT_FALSE(Importar::AbreOrigenBD(local.datos, Importar::BaseDatosPuesto(puesto.carpeta), true, dao));
    Error e;
    const QList<Importar::SolicitudPuesto> lista = Importar::PrecargaPuesto(dao, e);
    ASSERT_FALSE(e) << e.description.toStdString();
    ASSERT_EQ(lista.size(), 2);
    const struct {
        const char* como;
        std::function<bool(BarraPuesto&)> importa;
        QString dicho;
        QString marcas;  // the workstation's, after
    } casos[] = {
        {"por puesto",
         [&](BarraPuesto& b) { return Importar::ImportarporPuesto(local.datos, local.prompter, b, {puesto}); },
         QStringLiteral("La importación se ha detenido: se ha importado 1, y las demás no."),
         QStringLiteral("1:01,2:10")},
        {"por solicitud",
         [&](BarraPuesto& b) { return Importar::ImportarporSolicitud(local.datos, local.prompter, b, puesto, lista); },
         QStringLiteral("La importación se ha detenido: se ha importado 1 de las 2 elegidas y las demás no."),
         QStringLiteral("1:10,2:10")},
    };
    // Both cases start from a fresh copy of this file, so what the first imports does not reach
    // the second.
    const QString inicial = local.t.path();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.como);
        UnidadPequena unidad;
        if (!unidad.montada()) GTEST_SKIP() << unidad.motivo().toStdString();
        const QString base = QDir(unidad.carpeta()).filePath(QStringLiteral("surcano.db3"));
        ASSERT_TRUE(QFile::copy(inicial, base));
        ASSERT_FALSE(AbreBaseDatosEn(local.datos, base));
        local.prompter.log.clear();
        local.prompter.errors.clear();
        BarraPuesto barra;
        // The drive fills at the second application's start, when the first is already committed.
        barra.haz = [&] { unidad.llena(); };

        EXPECT_FALSE(c.importa(barra));

        EXPECT_EQ(local.prompter.texts(), QStringList{c.dicho});
        ASSERT_EQ(local.prompter.errors.size(), 1);
        EXPECT_TRUE(local.prompter.errors[0].description.startsWith(Sqlite::kDiscoLleno))
            << local.prompter.errors[0].description.toStdString();
        EXPECT_EQ(
            local.datos.Conexion().scalar(QStringLiteral("SELECT group_concat(FDECCODSOL) FROM D00DEC")).toString(),
            QStringLiteral("1"));
        EXPECT_EQ(marcas(), c.marcas);
        // The case by workstation leaves application 1 at "01"; without this reset the next case
        // could not end at "1:10,2:10".
        origen.t.exec(QStringLiteral("UPDATE D00DEC SET FDECSOLGRB = 1, FDECEXPORT = 0"));
        // An empty connection replaces the open one, so that no file is held on the drive when
        // unidad is destroyed.
        local.datos.Conexion(SqliteDatabase());
    }
}

}  // namespace
