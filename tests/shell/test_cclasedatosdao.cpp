/*
 * Drives cClaseDatosDAO and the opener of the incidence database against SQLite files made for
 * each test. In the row tests the data object keeps a table's row in memory: LeerFila or Campo
 * fills it, Actualizar, Nuevo or Borrar acts on it, and plain SQL through the fixture changes or
 * checks the file behind its back. Other tests read lists through an index, run stored queries
 * with kept parameters, open files by name and copy a table from a template. The last one works on
 * a global object, so it has to close it again.
 */
#include <QFile>
#include <gtest/gtest.h>

#include "dataaccess_support.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db/funciones_bdincidencias.h"
#include "shell/text/presence.h"
#include "shell/text/system_errors.h"

namespace {

// The tests depend on details of these rows. Id 1 has polygon 2 and Id 2 has polygon 1, so index
// order and Id order differ. ConvSigPac has no index, and the D00DEC row is already locked by user
// 0003.
const QString kAux = QStringLiteral(R"(
CREATE TABLE SigPac2013 (Id INTEGER, PROVINCIA TEXT, MUNICIPIO TEXT, POLIGONO INTEGER, PARCELA INTEGER,
                         RECINTO INTEGER, SUPERFICIE DOUBLE, Usuario TEXT, Fecha_Modificacion TEXT, Bloqueo TEXT);
CREATE INDEX SigPac2013_Clave ON SigPac2013 (PROVINCIA, MUNICIPIO, POLIGONO, PARCELA, RECINTO);
CREATE UNIQUE INDEX SigPac2013_Id ON SigPac2013 (Id);
INSERT INTO SigPac2013 (Id, PROVINCIA, MUNICIPIO, POLIGONO, PARCELA, RECINTO, SUPERFICIE, Fecha_Modificacion)
VALUES (1, '03', '001', 2, 5, 1, 10.5, '01/04/2013 10:00:00'), (2, '03', '001', 1, 7, 2, 3.25, NULL),
       (3, '09', '100', 1, 1, 1, 1.0, NULL);
CREATE TABLE D00DEC (Id INTEGER, FDECCIFNIF TEXT, Usuario TEXT, Fecha_Modificacion TEXT, Bloqueo TEXT);
INSERT INTO D00DEC (Id, FDECCIFNIF, Bloqueo) VALUES (7, 'A', '0003');
CREATE TABLE ConvSigPac (PROV_A TEXT, MUN_A TEXT, PROV_N TEXT, MUN_N TEXT);
INSERT INTO ConvSigPac VALUES ('03', '001', '03', '002'), ('03', '005', '03', '006');
CREATE VIEW [Importar solicitudes de base de datos] AS SELECT FDECCIFNIF AS [CIF/NIF] FROM D00DEC;
)");

// GoogleTest builds a new fixture object for each test, so changes to the file in one test do not
// reach the next.
class Dao : public ::testing::Test {
protected:
    DataFile f{kAux};
};

TEST_F(Dao, UpdatesWithTheirOwnTextsAnd9003ForALockedRow)
{
    auto d = f.connect<cClaseDatosDAO>(QStringLiteral("0001"));
    auto other = f.connect<cClaseDatosDAO>(QStringLiteral("0002"));
    Error e;
    // The table is read here as "sigpac2013" and updated below as "SigPac2013": both spellings
    // must lead to the same row in memory.
    ASSERT_TRUE(d->LeerFila(QStringLiteral("sigpac2013"), QStringLiteral("Id=?"), {1}, e));
    ASSERT_TRUE(other->LeerFila(QStringLiteral("SigPac2013"), QStringLiteral("Id=1"), e));
    // An Error tests true when it holds a failure, so ASSERT_FALSE means success. The other user
    // saves first, which makes the row d read earlier out of date.
    ASSERT_FALSE(other->Actualizar(QStringLiteral("SigPac2013"), false));
    e = d->Actualizar(QStringLiteral("SigPac2013"), false);
    EXPECT_EQ(e.number, ErrorNumber::RowChanged);
    EXPECT_EQ(e.description, QStringLiteral("Los datos han sido previamente modificados por otro usuario"));

    f.exec(QStringLiteral("UPDATE SigPac2013 SET Bloqueo='0003' WHERE Id=1"));
    // The row is read again after the outside change. Without this the update would stop at
    // RowChanged and never reach the lock check.
    ASSERT_TRUE(d->LeerFila(QStringLiteral("SigPac2013"), QStringLiteral("Id=1"), e));
    {
        // A code in Bloqueo blocks others only while that user's session is held. The inner block
        // keeps 0003 present for both refusals, and its end lets the same update through.
        HeldFile session = Presence::take(f.folder(), QStringLiteral("0003"), &e);
        ASSERT_TRUE(session.isHeld());
        e = d->Actualizar(QStringLiteral("SigPac2013"), false, true);
        EXPECT_EQ(e.number, ErrorNumber::RowLockedAux);
        EXPECT_EQ(e.description,
                  QStringLiteral("Imposible actualizar la fila porque el usuario 0003 la bloqueó previamente"));
        // Every table's lock counts on delete, D00DEC's too.
        ASSERT_TRUE(d->LeerFila(QStringLiteral("D00DEC"), QStringLiteral("Id=7"), e));
        EXPECT_EQ(d->Borrar(QStringLiteral("D00DEC"), false).number, ErrorNumber::DeleteLocked);
    }
    ASSERT_FALSE(d->Actualizar(QStringLiteral("SigPac2013"), false, true));
    // The successful update replaced the absent user's 0003 with the code of the user who saved.
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT Bloqueo FROM SigPac2013 WHERE Id=1")).toString(), QStringLiteral("0001"));

    // d still has the row in memory, so its update finds no row with that Id: this must be told
    // apart from a row that merely changed.
    f.exec(QStringLiteral("DELETE FROM SigPac2013 WHERE Id=1"));
    e = d->Actualizar(QStringLiteral("SigPac2013"), false);
    EXPECT_EQ(e.number, ErrorNumber::RowGone);
    EXPECT_EQ(e.description, QStringLiteral("La fila que ha modificado ha sido borrada por otro usuario"));
}

TEST_F(Dao, NuevoWritesDoublesAsTheyAre)
{
    auto d = f.connect<cClaseDatosDAO>(QStringLiteral("0001"));
    // Three decimals are used so that rounding to two would show.
    d->Campo(QStringLiteral("SigPac2013"), QStringLiteral("SUPERFICIE"), 2.345);
    d->Campo(QStringLiteral("SigPac2013"), QStringLiteral("PROVINCIA"), QStringLiteral("44"));
    ASSERT_FALSE(d->Nuevo(QStringLiteral("SigPac2013"), false));
    EXPECT_DOUBLE_EQ(f.scalar(QStringLiteral("SELECT SUPERFICIE FROM SigPac2013 WHERE PROVINCIA='44'")).toDouble(),
                     2.345);
    // A duplicate Id takes the next one here too.
    ASSERT_FALSE(d->Nuevo(QStringLiteral("SigPac2013"), true, std::nullopt, 3));
    // Ids 1 to 3 are taken in kAux and SigPac2013_Id is unique, so the next free one is 4. Nuevo
    // leaves the number it used in the object's own field.
    EXPECT_EQ(d->Campo(QStringLiteral("SigPac2013"), QStringLiteral("Id")).toLongLong(), 4);
}

TEST_F(Dao, LeerListaFastSeeksTheFirstIndex)
{
    auto d = f.connect<cClaseDatosDAO>(QStringLiteral("0001"));
    Error e;
    // The key is compared with PROVINCIA, the leading column of SigPac2013_Clave, the first index
    // created. Rows 1 and 2 have '03'; row 3 has '09'.
    RowList found = d->LeerListaFast(QStringLiteral("SigPac2013"), QStringLiteral("03"), e);
    ASSERT_FALSE(e);
    ASSERT_TRUE(found.hasRow());
    EXPECT_EQ(found.rowCount(), 2);
    // In the index's order: polygon 1 before polygon 2.
    EXPECT_EQ(found.value(QStringLiteral("Id")).toLongLong(), 2);
    found.next();
    EXPECT_EQ(found.value(QStringLiteral("Id")).toLongLong(), 1);

    // A key without rows is not an error: the list comes back empty and already at its end.
    RowList missing = d->LeerListaFast(QStringLiteral("SigPac2013"), QStringLiteral("50"), e);
    EXPECT_FALSE(e);
    EXPECT_FALSE(missing.hasRow());
    EXPECT_TRUE(missing.atEnd());

    d->LeerListaFast(QStringLiteral("ConvSigPac"), QStringLiteral("03"), e);  // no index at all
    EXPECT_TRUE(e);
    EXPECT_EQ(e.source, QStringLiteral("LeerLista"));
}

TEST_F(Dao, StoredQueriesTakeTheKeptParametersByName)
{
    // A null :MUN turns the municipality condition off, and SinMunicipio shows in the result
    // whether the parameter arrived as null.
    cClaseDatosDAO::registerStoredQuery(
        QStringLiteral("[Consulta Conversion]"),
        QStringLiteral("SELECT PROV_N, MUN_N, :MUN IS NULL AS SinMunicipio FROM ConvSigPac "
                       "WHERE PROV_A = :PROV AND (MUN_A = :MUN OR :MUN IS NULL) ORDER BY MUN_N"));
    auto d = f.connect<cClaseDatosDAO>(QStringLiteral("0001"));
    Error e;
    d->ParamQuery(QStringLiteral("[PROV]"), QStringLiteral("03"));
    RowList all = d->EjecutaQuery(QStringLiteral("Consulta Conversion"), e);
    ASSERT_FALSE(e) << e.description.toStdString();
    EXPECT_EQ(all.rowCount(), 2);  // the parameter never given is null
    EXPECT_EQ(all.value(QStringLiteral("SinMunicipio")).toInt(), 1);

    // PROV is not given again: it is kept from the first run. With '03' and '005' only the second
    // ConvSigPac row remains. Names match with or without brackets and in either case.
    d->ParamQuery(QStringLiteral("mun"), QStringLiteral("005"));
    RowList one = d->EjecutaQuery(QStringLiteral("[Consulta Conversion]"), e);
    ASSERT_EQ(one.rowCount(), 1);
    EXPECT_EQ(one.value(QStringLiteral("MUN_N")).toString(), QStringLiteral("006"));
    // The parameters must reach the query without a parameter table being written to the data
    // file.
    EXPECT_EQ(f.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name LIKE 'TABPARAMS%'")).toInt(), 0);

    // A query kept in the file itself as a view.
    RowList view = d->EjecutaQuery(QStringLiteral("[Importar solicitudes de base de datos]"), e);
    ASSERT_FALSE(e);
    EXPECT_EQ(view.value(QStringLiteral("CIF/NIF")).toString(), QStringLiteral("A"));

    d->EjecutaQuery(QStringLiteral("[No existe]"), e);
    EXPECT_TRUE(e);
    EXPECT_EQ(e.source, QStringLiteral("EjecutaQuery"));
}

TEST_F(Dao, OpenFileNamesAJetFileAndFindsNamesInAnyCase)
{
    const QString jet = f.folder() + QStringLiteral("/DatosAnteriores.mdb");
    QFile file(jet);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The length 20 is given explicitly because the text starts with a zero byte, which would
    // otherwise end it at once.
    file.write(QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(2048, '\0'));
    file.close();
    SqliteDatabase db;
    // The name is asked for in another case than on disk. The message must show the name on disk,
    // which proves the file was found and its header read.
    Error e = cClaseDatosDAO::openFile(f.folder() + QStringLiteral("/datosanteriores.MDB"), true, db);
    EXPECT_EQ(e.number, ErrorNumber::NotSqliteDatabase);
    EXPECT_TRUE(e.description.contains(QStringLiteral("DatosAnteriores.mdb")));
    EXPECT_TRUE(e.description.contains(QStringLiteral("SQLite")));
    EXPECT_FALSE(db.isOpen());

    QFile text(f.folder() + QStringLiteral("/Texto.mdb"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // Content that is neither SQLite nor Jet gives the same error number.
    text.write(QByteArray(4096, 'x'));
    text.close();
    EXPECT_EQ(cClaseDatosDAO::openFile(text.fileName(), false, db).number, ErrorNumber::NotSqliteDatabase);

    // A missing file in an existing folder and a missing folder have different error numbers.
    EXPECT_EQ(cClaseDatosDAO::openFile(f.folder() + QStringLiteral("/Falta.mdb"), true, db).number,
              ErrorNumber::FileNotFound);
    EXPECT_EQ(cClaseDatosDAO::openFile(f.folder() + QStringLiteral("/no/Falta.mdb"), true, db).number,
              ErrorNumber::PathNotFound);
    ASSERT_FALSE(cClaseDatosDAO::openFile(f.folder() + QStringLiteral("/DATOS.DB3"), true, db));
    EXPECT_TRUE(db.isOpen());
}

TEST_F(Dao, MissingTableIsCopiedFromTheTemplate)
{
    TestDb other;
    const QString target = other.emptyFile(QStringLiteral("Incidencias.mdb"));
    {
        // The block closes this connection before the file is opened again through openFile.
        SqliteDatabase db;
        ASSERT_FALSE(db.open(target, SqliteDatabase::Mode::Create));
        ASSERT_FALSE(db.execScript(QStringLiteral("CREATE TABLE Otra (x)")));
    }
    cClaseDatosDAO d;
    SqliteDatabase db;
    ASSERT_FALSE(cClaseDatosDAO::openFile(target, false, db));
    d.Conexion(std::move(db));
    ASSERT_FALSE(d.copiaTablaDePlantilla(QStringLiteral("ConvSigPac"), f.path()));
    EXPECT_EQ(d.Conexion().scalar(QStringLiteral("SELECT count(*) FROM ConvSigPac")).toInt(), 2);
    EXPECT_EQ(d.Conexion().columns(QStringLiteral("ConvSigPac")).size(), 4);
    // Present already: left as it is.
    ASSERT_FALSE(d.Conexion().exec(QStringLiteral("DELETE FROM ConvSigPac")));
    // The rows were deleted just before, so a second copy would bring the count back to 2; zero
    // proves that an existing table is not refilled.
    ASSERT_FALSE(d.copiaTablaDePlantilla(QStringLiteral("ConvSigPac"), f.path()));
    EXPECT_EQ(d.Conexion().scalar(QStringLiteral("SELECT count(*) FROM ConvSigPac")).toInt(), 0);
    // The template is left attached to nothing.
    EXPECT_EQ(d.Conexion().scalar(QStringLiteral("SELECT count(*) FROM pragma_database_list")).toInt(), 1);
    // A table the template lacks is an error, and no empty table is left behind in the target.
    EXPECT_TRUE(d.copiaTablaDePlantilla(QStringLiteral("NoEsta"), f.path()));
    EXPECT_FALSE(d.Conexion().tableExists(QStringLiteral("NoEsta")));
}

TEST(BDIncidencias, OpenerTellsWhyAndLeavesTheGlobalEmpty)
{
    TestDb t;
    FakePrompter prompter;
    Funciones::CierraBDIncidencias();  // nothing open: nothing happens
    Funciones::AbreBDIncidencias(prompter);
    EXPECT_EQ(prompter.texts(), QStringList(QStringLiteral(
                                    "No se encuentra la BD, por favor configura su directorio de Datos Anteriores.")));
    EXPECT_EQ(Funciones::oDatosIncidencias(), nullptr);

    prompter.log.clear();
    // With a path given but no file there, the message differs from the one for a path that was
    // never configured.
    Funciones::AbreBDIncidencias(prompter, t.folder() + QStringLiteral("/Incidencias.mdb"));
    EXPECT_EQ(prompter.texts(), QStringList(QStringLiteral("No se encontró la base de datos, debe colocar la BD de "
                                                           "incidencias en el mismo lugar que la BD de surcano.db3")));
    EXPECT_EQ(Funciones::oDatosIncidencias(), nullptr);

    prompter.log.clear();
    const QString path = t.folder() + QStringLiteral("/Incidencias.mdb");
    {
        SqliteDatabase db;
        ASSERT_FALSE(db.open(path, SqliteDatabase::Mode::Create));
        ASSERT_FALSE(db.execScript(QStringLiteral("CREATE TABLE M00AFE (x)")));
    }
    Funciones::AbreBDIncidencias(prompter, path);
    EXPECT_TRUE(prompter.log.isEmpty());
    ASSERT_NE(Funciones::oDatosIncidencias(), nullptr);
    // Despite its name, directorio returns the full path of the file, not its folder.
    EXPECT_EQ(Funciones::oDatosIncidencias()->directorio(), path);
    EXPECT_TRUE(Funciones::oDatosIncidencias()->Conexion().tableExists(QStringLiteral("M00AFE")));
    // Closing sets the global back to null, so nothing stays open on this test's file.
    Funciones::CierraBDIncidencias();
    EXPECT_EQ(Funciones::oDatosIncidencias(), nullptr);
}

}  // namespace
