/*
 * Exercises Trocear, which splits a diagnostic table into one table per key taken from CD_CER, and
 * the functions that check a request, build a key, test a range and form an output path. The
 * fixture writes a source table and describes the request; Trocear then reports through a
 * FakePrompter and a scripted progress, and the tests read the destination folder back. Much of
 * the checking is about what must not change: after a cancel, a refusal or an empty range, the
 * folder has to be as it was.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "incidences/tabla_dbf.h"
#include "incidences/trocear.h"
#include "incidences/incidencias_fixture.h"

using namespace Incidencias;
using FicheroDiagnostico::Registro;

namespace {

// Builds a record known by its code and parcel, the two values that filas() reads back. In
// X09120003 the province is 09, the entity 12 and the post 0003, at characters 2 to 3, 4 to 5 and
// 6 to 9.
Registro dePuesto(const char* cer, int parcela)
{
    Registro r = FicheroDiagnostico::registro(QStringLiteral("12345678"), QStringLiteral("Z"), parcela);
    r.insert(QStringLiteral("CD_CER"), QLatin1String(cer));
    return r;
}

class TrocearTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(destino.path()).exists());
        // The post 0003 comes first and last with 0007 between them, so records of one key must be
        // gathered even when they are not adjacent.
        origen =
            FicheroDiagnostico::escribe(fuente.filePath(QStringLiteral("diag.dbf")),
                                        {dePuesto("X09120003", 1), dePuesto("X30120007", 2), dePuesto("X09120003", 3)});
    }
    // The source is taken from origen at the time of the call, so a test can assign another file
    // and ask again. The mode travels as an int because a request may also carry -1, for no mode
    // chosen.
    PeticionTroceado peticion(ModoTroceado modo, const QString& desde = {}, const QString& hasta = {}) const
    {
        return {origen, int(modo), destino.path(), desde, hasta};
    }
    // Hidden files are listed too, so a working file left behind would show up in the comparisons.
    QStringList ficheros() const { return QDir(destino.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    // The CD_CER and parcel of each record of an output table.
    QStringList filas(const QString& nombre) const
    {
        // EXPECT and not ASSERT, because googletest's fatal assertions need a function that
        // returns nothing. Records that are deleted or unreadable are left out, so they show as a
        // shorter list.
        DbfTable t;
        EXPECT_FALSE(t.open(QDir(destino.path()).filePath(nombre)));
        QStringList l;
        for (int r = 0; r < t.recordCount(); ++r)
            if (t.read(r) == DbfTable::Lectura::Leido)
                l << t.text(t.fieldIndex(QStringLiteral("CD_CER"))) + QLatin1Char('/') +
                         t.text(t.fieldIndex(QStringLiteral("CD_PARCELA")));
        return l;
    }

    // Source and destination are separate folders, so the input never appears among the output
    // tables.
    QTemporaryDir fuente;
    QTemporaryDir destino;
    QString origen;
    FakePrompter prompter;
    ProgresoGuion progreso;
};

TEST_F(TrocearTest, EachModeNamesItsTablesAndKeepsTheInputsStructure)
{
    // Each name starts with the entity and goes on with the key. For X09120003 that gives 12 and
    // 09 by province, 12 and 0003 by post, and 12, 09 and 0003 by both.
    const struct {
        ModoTroceado modo;
        QStringList nombres;
    } casos[] = {
        {ModoTroceado::Provincias, {QStringLiteral("1209.dbf"), QStringLiteral("1230.dbf")}},
        {ModoTroceado::Puestos, {QStringLiteral("120003.dbf"), QStringLiteral("120007.dbf")}},
        {ModoTroceado::ProvinciasPuestos, {QStringLiteral("12090003.dbf"), QStringLiteral("12300007.dbf")}},
    };
    DbfTable entrada;
    ASSERT_FALSE(entrada.open(origen));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombres.first().toStdString());
        // Trocear leaves alone the tables whose keys it does not meet, so the previous mode's
        // output must be removed or it would appear in the listing.
        for (const QString& f : ficheros()) QFile::remove(QDir(destino.path()).filePath(f));
        prompter.log.clear();
        EXPECT_EQ(Trocear(prompter, progreso, peticion(c.modo)), ResultadoTroceado::Troceado);
        EXPECT_EQ(ficheros(), c.nombres);
        // Parcels 1 and 3 keep the order they had in the source.
        EXPECT_EQ(filas(c.nombres[0]), (QStringList{QStringLiteral("X09120003/1"), QStringLiteral("X09120003/3")}));
        EXPECT_EQ(filas(c.nombres[1]), QStringList{QStringLiteral("X30120007/2")});
        DbfTable salida;
        ASSERT_FALSE(salida.open(QDir(destino.path()).filePath(c.nombres[1])));
        ASSERT_EQ(salida.fieldCount(), entrada.fieldCount());
        for (int f = 0; f < entrada.fieldCount(); ++f) {
            EXPECT_EQ(salida.fieldNames()[f], entrada.fieldNames()[f]);
            EXPECT_EQ(salida.fieldType(f), entrada.fieldType(f));
            EXPECT_EQ(salida.fieldWidth(f), entrada.fieldWidth(f));
            EXPECT_EQ(salida.fieldDecimals(f), entrada.fieldDecimals(f));
        }
        // The total counts the records written across the tables, two and one here, in a single
        // message for the whole run.
        EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("El proceso de troceado del fichero de diagnóstico ha "
                                                               "terminado correctamente.\r\nSe ha troceado un fichero "
                                                               "con 3 incidencias")});
    }
    // The progress text joins the code, the identity number with its letter, and the criterion.
    // The texts of the three runs accumulate, and one match is enough.
    EXPECT_TRUE(progreso.textos.contains(QStringLiteral("X09120003,12345678Z,122")));
}

TEST_F(TrocearTest, ARangeKeepsThePostsWithinItComparedAsText)
{
    // Both bounds belong to the range, so 0003 to 0003 selects that post. The output is named as
    // in the mode by posts.
    EXPECT_EQ(Trocear(prompter, progreso,
                      peticion(ModoTroceado::RangoPuestos, QStringLiteral("0003"), QStringLiteral("0003"))),
              ResultadoTroceado::Troceado);
    EXPECT_EQ(ficheros(), QStringList{QStringLiteral("120003.dbf")});
    EXPECT_EQ(filas(QStringLiteral("120003.dbf")).size(), 2);
    EXPECT_TRUE(prompter.texts().last().endsWith(QStringLiteral("con 2 incidencias")));
    // Bounds typed without their zeros select none: nothing is written.
    prompter.log.clear();
    QFile::remove(QDir(destino.path()).filePath(QStringLiteral("120003.dbf")));
    // As text, 0003 sorts before 3 because the character 0 comes before 3, and so does 0007. Both
    // posts fall below the lower bound, although as numbers they would lie within 3 to 7.
    EXPECT_EQ(
        Trocear(prompter, progreso, peticion(ModoTroceado::RangoPuestos, QStringLiteral("3"), QStringLiteral("7"))),
        ResultadoTroceado::SinFilas);
    ASSERT_EQ(prompter.log.size(), 1);
    EXPECT_EQ(prompter.log[0].text, QStringLiteral("No existen puestos dentro del rango especificado"));
    EXPECT_EQ(prompter.log[0].icon, Icon::None);
    EXPECT_TRUE(ficheros().isEmpty());
}

TEST_F(TrocearTest, SplittingAgainReplacesOnlyTheTablesOfTheKeysMet)
{
    ASSERT_EQ(Trocear(prompter, progreso, peticion(ModoTroceado::Provincias)), ResultadoTroceado::Troceado);
    // A table of a key met, named in capitals, is replaced too; another file stays.
    ASSERT_TRUE(QFile::rename(QDir(destino.path()).filePath(QStringLiteral("1209.dbf")),
                              QDir(destino.path()).filePath(QStringLiteral("1209.DBF"))));
    // 1244.dbf is named like an output table, but no record of the sources used here has province
    // 44, so it must survive.
    QFile otro(QDir(destino.path()).filePath(QStringLiteral("1244.dbf")));
    ASSERT_TRUE(otro.open(QIODevice::WriteOnly));
    otro.close();
    // The new source has province 09 only. Its table must hold just the new parcel 9, with nothing
    // appended to the earlier rows, while the table for 30 keeps what the first run wrote.
    origen = FicheroDiagnostico::escribe(fuente.filePath(QStringLiteral("otro.dbf")), {dePuesto("X09120005", 9)});
    ASSERT_EQ(Trocear(prompter, progreso, peticion(ModoTroceado::Provincias)), ResultadoTroceado::Troceado);
    EXPECT_EQ(filas(QStringLiteral("1209.dbf")), QStringList{QStringLiteral("X09120005/9")});
    EXPECT_EQ(filas(QStringLiteral("1230.dbf")), QStringList{QStringLiteral("X30120007/2")});
    // The exact listing also shows that 1209.DBF did not stay beside the new 1209.dbf.
    EXPECT_EQ(ficheros(),
              (QStringList{QStringLiteral("1209.dbf"), QStringLiteral("1230.dbf"), QStringLiteral("1244.dbf")}));
}

TEST_F(TrocearTest, CancelLeavesTheFolderAsItWas)
{
    ASSERT_EQ(Trocear(prompter, progreso, peticion(ModoTroceado::Provincias)), ResultadoTroceado::Troceado);
    // This source would replace both existing tables and add 1244.dbf, so anything written before
    // the cancel would be seen.
    origen =
        FicheroDiagnostico::escribe(fuente.filePath(QStringLiteral("otro.dbf")),
                                    {dePuesto("X09120005", 9), dePuesto("X30120005", 8), dePuesto("X44120005", 7)});
    prompter.log.clear();
    // The first run has already advanced the counter, so it starts again from zero for the cancel
    // to fall after the second step of this run.
    progreso.pasos = 0;
    progreso.cancelaTras = 2;
    EXPECT_EQ(Trocear(prompter, progreso, peticion(ModoTroceado::Provincias)), ResultadoTroceado::Cancelado);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Proceso cancelado por el usuario")});
    EXPECT_EQ(ficheros(), (QStringList{QStringLiteral("1209.dbf"), QStringLiteral("1230.dbf")}));
    // The old table for province 09 has two rows and the new one would have one, so the count
    // tells which of them is there.
    EXPECT_EQ(filas(QStringLiteral("1209.dbf")).size(), 2);
    // Folders are checked as well, hidden ones included, so that no working folder stays behind.
    EXPECT_EQ(QDir(destino.path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// Every file under a folder with its size, to see that nothing was written anywhere in it.
QStringList arbol(const QString& carpeta)
{
    QStringList l;
    QDirIterator it(carpeta, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        // An entry looks like a/b/target/1209.dbf:6. The list is sorted afterwards because
        // QDirIterator promises no order.
        l << QDir(carpeta).relativeFilePath(f) + QLatin1Char(':') + QString::number(QFileInfo(f).size());
    }
    l.sort();
    return l;
}

// A copy cut short, or one whose record cannot be read, is refused as the import refuses it; a CD_CER whose
// positions in the name are not letters and digits is refused naming the record and the field. Nothing is written,
// in the chosen folder or above it.
TEST_F(TrocearTest, ADamagedTableOrACodeThatIsNoNameIsRefusedWithNothingWritten)
{
    // The chosen folder lies three levels below destino, so a name that climbs two folders still
    // lands inside the tree that arbol() lists.
    const QString elegida = QDir(destino.path()).filePath(QStringLiteral("a/b/target"));
    ASSERT_TRUE(QDir().mkpath(elegida));
    QFile previa(QDir(elegida).filePath(QStringLiteral("1209.dbf")));
    ASSERT_TRUE(previa.open(QIODevice::WriteOnly));
    previa.write("previa");
    previa.close();
    // Taken after the earlier table is in place, so its loss or a change of its size would also be
    // noticed.
    const QStringList antes = arbol(destino.path());
    // In XXX../../ the entity is two dots and the post is /../, so the name by posts would be
    // ../../.dbf, two folders up. Other cases put the bad code in the second or third record, so
    // the good ones before it must not have been written either. X0912 ends before the post
    // begins.
    const struct {
        const char* caso;
        QList<Registro> registros;
        int cortaTras;  // records left by a cut in the next one; -1 none
        ModoTroceado modo;
        const char* detalle;
    } casos[] = {
        {"cut in its second record",
         {dePuesto("X09120003", 1), dePuesto("X30120007", 2), dePuesto("X09120003", 3)},
         1,
         ModoTroceado::Provincias,
         "La cabecera declara 3 registros y el fichero contiene 1."},
        {"a name two folders up", {dePuesto("XXX../../", 1)}, -1, ModoTroceado::Puestos, "Registro 1, campo CD_CER"},
        {"a blank in the province",
         {dePuesto("X09120003", 1), dePuesto("X0 120003", 2)},
         -1,
         ModoTroceado::Provincias,
         "Registro 2, campo CD_CER"},
        {"a separator in the entity",
         {dePuesto("X09/.0003", 1)},
         -1,
         ModoTroceado::ProvinciasPuestos,
         "Registro 1, campo CD_CER"},
        {"a code too short for its post",
         {dePuesto("X09120003", 1), dePuesto("X09120003", 2), dePuesto("X0912", 3)},
         -1,
         ModoTroceado::ProvinciasPuestos,
         "Registro 3, campo CD_CER"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        origen = FicheroDiagnostico::escribe(fuente.filePath(QStringLiteral("diag.dbf")), c.registros);
        // Leaves cortaTras whole records and 100 bytes of the next, under a header that still
        // counts them all.
        if (c.cortaTras >= 0) FicheroDiagnostico::corta(origen, c.cortaTras, 100);
        prompter.log.clear();
        EXPECT_EQ(Trocear(prompter, progreso, {origen, int(c.modo), elegida, QString(), QString()}),
                  ResultadoTroceado::Rechazado);
        ASSERT_EQ(prompter.log.size(), 1);
        EXPECT_EQ(prompter.log[0].text,
                  QStringLiteral("El fichero seleccionado no es válido.\r\n") + QString::fromUtf8(c.detalle));
        EXPECT_EQ(prompter.log[0].icon, Icon::Critical);
        // A refused input is told to the user once and does not go to the error record. The
        // reading failure further down does both.
        EXPECT_TRUE(prompter.errors.isEmpty());
        EXPECT_FALSE(progreso.visible);
        EXPECT_EQ(arbol(destino.path()), antes);
    }
    // A record that cannot be read (the file fails under the reader after its first record): its number, and the
    // reader's word to the error record.
    origen = FicheroDiagnostico::escribe(fuente.filePath(QStringLiteral("diag.dbf")),
                                         QList<Registro>(40, dePuesto("X09120003", 1)));
    progreso.pasos = 0;
    // The file is cut at the first step, after it was opened with 40 records. Ten whole records
    // stay, so the eleventh fails, and the message counts records from 1.
    progreso.alPaso = [&](int paso) {
        if (paso == 1) FicheroDiagnostico::corta(origen, 10);
    };
    prompter.log.clear();
    EXPECT_EQ(Trocear(prompter, progreso, {origen, int(ModoTroceado::Provincias), elegida, QString(), QString()}),
              ResultadoTroceado::Rechazado);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("El fichero seleccionado no es válido.\r\nRegistro 11")});
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors[0].procedure, QStringLiteral("Trocear"));
    // Ten good records had been read before the failure, and still nothing of them may be in the
    // folder.
    EXPECT_EQ(arbol(destino.path()), antes);
}

TEST(RutaTroceadoTest, ANameThatWouldLeaveTheFolderGivesNoPath)
{
    const QString carpeta = QStringLiteral("/datos/a/b/target");
    EXPECT_EQ(RutaTroceado(carpeta, QStringLiteral("120003.dbf")), QStringLiteral("/datos/a/b/target/120003.dbf"));
    // The name must be a plain file name: sub/1209.dbf would stay inside the folder and is refused
    // all the same. Backslashes, absolute paths, the dot names and an empty name give an empty
    // path too.
    for (const char* nombre : {"../../.dbf", "../1209.dbf", "x/../../1209.dbf", "/datos/1209.dbf", "sub/1209.dbf",
                               "..\\1209.dbf", "..", ".", ""})
        EXPECT_EQ(RutaTroceado(carpeta, QLatin1String(nombre)), QString()) << nombre;
}

TEST(PeticionTroceadoTest, TheDialogsChecksComeInOrder)
{
    // Each case supplies a little more than the one before, and the first thing missing is
    // reported with the control it belongs to. Mode 3 needs both bounds, so 0001 alone is not
    // enough, while mode 0 goes straight on to the folder.
    const struct {
        PeticionTroceado p;
        const char* control;
        const char* mensaje;
    } casos[] = {
        {{QString(), -1, QString(), QString(), QString()},
         "txtFichero",
         "Debe introducir el nombre del fichero de diagnóstico"},
        {{QStringLiteral("a.dbf"), -1, QString(), QString(), QString()}, "optTipo", "Debe indicar el tipo de troceado"},
        {{QStringLiteral("a.dbf"), 3, QString(), QStringLiteral("0001"), QString()},
         "txtDesde",
         "Debe indicar el rango de puestos"},
        {{QStringLiteral("a.dbf"), 3, QString(), QStringLiteral("0001"), QStringLiteral("0002")},
         "txtDirectorio",
         "Debe introducir el nombre del directorio"},
        {{QStringLiteral("a.dbf"), 0, QString(), QString(), QString()},
         "txtDirectorio",
         "Debe introducir el nombre del directorio"},
    };
    for (const auto& c : casos) {
        const std::optional<FalloPeticion> f = CompruebaPeticion(c.p);
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(f->control, QLatin1String(c.control));
        EXPECT_EQ(f->mensaje, QString::fromUtf8(c.mensaje));
    }
    // A complete request gives no failure, and a mode without a range does not need its bounds.
    EXPECT_FALSE(CompruebaPeticion({QStringLiteral("a.dbf"), 1, QStringLiteral("/tmp"), QString(), QString()}));
    // The key is the province and the post, 09 and 0003, without the entity that the file name
    // puts in front.
    EXPECT_EQ(ClaveTroceado(QStringLiteral("X09120003"), ModoTroceado::ProvinciasPuestos), QStringLiteral("090003"));
    // The lower bound itself is inside the range, and 0011 lies just past the upper one.
    EXPECT_TRUE(PuestoEnRango(QStringLiteral("X09120005"), QStringLiteral("0005"), QStringLiteral("0010")));
    EXPECT_FALSE(PuestoEnRango(QStringLiteral("X09120011"), QStringLiteral("0005"), QStringLiteral("0010")));
}

}  // namespace
