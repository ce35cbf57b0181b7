/*
 * Checks the import of an applicant's livestock census and holdings from a text file with fixed
 * columns, and the separate import of holdings in other regions. DatosTorvel::Aceptar checks the
 * name and then the lines before it writes, so most tests compare either the complete result or an
 * untouched database. The census goes to the applicant's row in D00SOL and the holdings to D00EXP.
 * A Torvel starts with known census values and one holding, which lets the tests see what was
 * rewritten, added or left alone.
 */
#include <gtest/gtest.h>

#include "applicants/applicants_support.h"
#include "applicants/datos_torvel.h"

namespace {

const QString kCif = QStringLiteral("12345678Z");

// One D00EXP row as the tests compare it; the fields follow the column order of the query in
// explotaciones, as rows are built by position.
struct Explotacion {
    int orden;
    QString codigo, provincia, municipio, paraje;
    int ovinos, caprinos;
    bool leche;
    double ugm;
    int tipo;
};

// Lists the applicant's holdings by order number. The holding stored by the Torvel constructor has
// number 1, so e[0] is that one and the imported ones start at e[1].
QList<Explotacion> explotaciones(TestDb& t)
{
    Error e;
    auto st = t.db().prepare(
        QStringLiteral(
            "SELECT FEXPNUMORD, FEXPCODEXP, FEXPCODPRV, FEXPCODMUN, FEXPPARAJE, FEXPCENOVI, FEXPCENCAB, FEXPCOMLEC, "
            "FEXPCENUGM, FEXPTIPEXP FROM D00EXP WHERE FEXPCIFNIF='12345678Z' ORDER BY FEXPNUMORD"),
        &e);
    QList<Explotacion> out;
    while (st.step() == 100) {
        out.append({st.column(0).toInt(), st.column(1).toString(), st.column(2).toString(), st.column(3).toString(),
                    st.column(4).toString(), st.column(5).toInt(), st.column(6).toInt(), st.column(7).toInt() != 0,
                    st.column(8).toDouble(), st.column(9).toInt()});
    }
    return out;
}

// Joins the four census figures as heifers/cows/sheep/goats, so "3/12/150/20" checks them at once.
// In SQL a NULL in any of them makes the whole text NULL, which reads here as an empty string.
QString censo(TestDb& t)
{
    return t
        .scalar(QStringLiteral("SELECT FSOLNOVILLAS || '/' || FSOLVACAS || '/' || FSOLOVINOS || '/' || "
                               "FSOLCAPRINOS FROM D00SOL WHERE FSOLCIFNIF='12345678Z'"))
        .toString();
}

struct Torvel : Oficina {
    NullProgress progreso;
    Torvel()
    {
        solicitante(kCif);
        // Every figure starts at 1, so "1/1/1/1" later proves that the census was not touched. The
        // fixture file has no figure of 1.
        t.exec(QStringLiteral("UPDATE D00SOL SET FSOLNOVILLAS=1, FSOLVACAS=1, FSOLOVINOS=1, FSOLCAPRINOS=1"));
        // A holding the applicant already has, so that the new ones follow its order number.
        t.exec(QStringLiteral("INSERT INTO D00EXP (Id, FEXPCIFNIF, FEXPNUMORD, FEXPCODEXP) VALUES "
                              "(1, '12345678Z', 1, 'ES090010000009')"));
    }
    DatosTorvel::Resultado importar(const QString& path, bool reemplazar = false)
    {
        return DatosTorvel::Aceptar(*datos, kCif, path, reemplazar, prompter, progreso);
    }
};

}  // namespace

TEST(DatosTorvel, FileNameMustCarryTheYearTheHolderAndNineMoreCharacters)
{
    // Nine characters must follow the holder, whatever they are: "_0001.TXT" is nine, ".txt" four
    // and "_00001.TXT" ten. Only the last part of the path counts, so a folder called
    // 2013_12345678Z does not help the file 0001.TXT inside it.
    const struct {
        const char* name;
        bool valid;
    } cases[] = {
        {"/datos/2013_12345678Z_0001.TXT", true},   {"2013_12345678Z123456789", true},
        {"/datos/2013_12345678z_0001.txt", true},   {"/datos/2013_12345678Z.txt", false},
        {"/datos/2013_12345678Z_00001.TXT", false}, {"/datos/2012_12345678Z_0001.TXT", false},
        {"/datos/2013_87654321X_0001.TXT", false},  {"/2013_12345678Z/0001.TXT", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DatosTorvel::NombreFicheroValido(QString::fromLatin1(c.name), kCif), c.valid) << c.name;
}

TEST(DatosTorvel, ImportsTheCensusAndTheHoldingsAtTheirColumns)
{
    Torvel o;
    EXPECT_EQ(o.importar(fixture(QStringLiteral("2013_12345678Z_0001.TXT"))), DatosTorvel::Resultado::Importado);
    EXPECT_EQ(o.prompter.texts(), QStringList{QStringLiteral("Datos recuperados correctamente")});
    EXPECT_EQ(censo(o.t), QStringLiteral("3/12/150/20"));
    const QList<Explotacion> e = explotaciones(o.t);
    // The holding from the constructor and two from the file.
    ASSERT_EQ(e.size(), 3);
    EXPECT_EQ(e[1].orden, 2);
    EXPECT_EQ(e[1].codigo, QStringLiteral("ES030010000001"));
    EXPECT_EQ(e[1].provincia, QStringLiteral("03"));
    EXPECT_EQ(e[1].municipio, QStringLiteral("001"));
    EXPECT_EQ(e[1].paraje, QStringLiteral("LOS LLANOS"));  // lines are read in upper case
    EXPECT_EQ(e[1].ovinos, 150);
    EXPECT_EQ(e[1].caprinos, 20);
    EXPECT_TRUE(e[1].leche);
    // The last two digits are decimals: 1250 / 100 = 12.5.
    EXPECT_DOUBLE_EQ(e[1].ugm, 12.5);  // "0001250" at 105-111
    EXPECT_EQ(e[1].tipo, 3);
    EXPECT_EQ(e[2].orden, 3);
    EXPECT_EQ(e[2].ovinos, 40);
    EXPECT_EQ(e[2].caprinos, 0);
    EXPECT_FALSE(e[2].leche);  // blank at 104
    EXPECT_DOUBLE_EQ(e[2].ugm, 0);
    // Only the imported rows match: the holding from the constructor was stored without an area or
    // a user.
    EXPECT_EQ(o.t.scalar(QStringLiteral("SELECT count(*) FROM D00EXP WHERE FEXPSUPERF=0 AND Usuario='0001'")), 2);
}

TEST(DatosTorvel, ReimportKeepsExistingHoldingsUnlessReplaceIsTickedAndKeepsTheirOrderNumbers)
{
    Torvel o;
    const QString path = fixture(QStringLiteral("2013_12345678Z_0001.TXT"));
    ASSERT_EQ(o.importar(path), DatosTorvel::Resultado::Importado);
    // Marks the two imported holdings with values that are not in the file. The first holding is
    // not in the file, so it is left out.
    o.t.exec(QStringLiteral("UPDATE D00EXP SET FEXPCENUGM=99, FEXPPARAJE='CAMBIADO', FEXPCENOVI=7 WHERE FEXPNUMORD>1"));

    ASSERT_EQ(o.importar(path), DatosTorvel::Resultado::Importado);
    QList<Explotacion> e = explotaciones(o.t);
    ASSERT_EQ(e.size(), 3);
    // Without replace, the marks survive: an existing holding is skipped, not merged with the
    // line.
    EXPECT_DOUBLE_EQ(e[1].ugm, 99);
    EXPECT_EQ(e[2].paraje, QStringLiteral("CAMBIADO"));

    ASSERT_EQ(o.importar(path, true), DatosTorvel::Resultado::Importado);
    e = explotaciones(o.t);
    ASSERT_EQ(e.size(), 3);
    // Rewritten holdings keep numbers 2 and 3; they are not added again as 4 and 5.
    EXPECT_EQ(e[1].orden, 2);
    EXPECT_EQ(e[1].codigo, QStringLiteral("ES030010000001"));
    EXPECT_DOUBLE_EQ(e[1].ugm, 12.5);
    EXPECT_EQ(e[1].ovinos, 150);
    EXPECT_EQ(e[2].orden, 3);
    EXPECT_EQ(e[2].paraje, QStringLiteral("LA VEGA"));
}

TEST(DatosTorvel, RefusedFilesChangeNothing)
{
    const struct {
        const char* fixture;
        QString message;
    } cases[] = {
        {"2013_12345678Z.txt", QStringLiteral("Formato de archivo incorrecto")},
        {"2013_12345678Z_0002.TXT",
         QStringLiteral("Formato de archivo incorrecto\r\nLínea 3: la línea está incompleta (tiene 100 caracteres y se "
                        "leen hasta la columna 112).")},
        {"2013_12345678Z_0003.TXT",
         QStringLiteral("Formato de archivo incorrecto\r\nLínea 3: el titular no es el solicitante 12345678Z.")},
    };
    for (const auto& c : cases) {
        Torvel o;
        EXPECT_EQ(o.importar(fixture(QString::fromLatin1(c.fixture))), DatosTorvel::Resultado::Rechazado) << c.fixture;
        ASSERT_EQ(o.prompter.log.size(), 1) << c.fixture;
        EXPECT_EQ(o.prompter.log[0].text.toStdString(), c.message.toStdString());
        EXPECT_EQ(o.prompter.log[0].icon, Icon::Critical);
        // The starting census and the single holding show that the lines before the fault were not
        // written.
        EXPECT_EQ(censo(o.t), QStringLiteral("1/1/1/1")) << c.fixture;
        EXPECT_EQ(o.t.scalar(QStringLiteral("SELECT count(*) FROM D00EXP")), 1) << c.fixture;
    }
}

TEST(DatosTorvel, EveryLineIsCheckedAndTrailingBlankLinesPass)
{
    const QStringList good = fixtureLines(QStringLiteral("2013_12345678Z_0001.TXT"));
    ASSERT_EQ(good.size(), 3);
    QString letterUgm = good[1];
    // Index 104 counts from zero, so this overwrites columns 105 to 111, the ones the message
    // names.
    letterUgm.replace(104, 7, QStringLiteral("00012A0"));
    // A blank line is a fault between records but passes at the end of the file. A holding cut
    // right after its code, at 29 characters, is accepted, while one cut at 109 is refused. A
    // census line is not required, and extra blanks after a record do no harm.
    const struct {
        QStringList lines;
        QString fault;  // empty: imported
    } cases[] = {
        {{good[0], good[1], QStringLiteral("XYZ") + good[2].mid(3)},
         QStringLiteral("Línea 3: el registro «XYZ» no es DP0 ni EXP.")},
        {{good[0], letterUgm, good[2]}, QStringLiteral("Línea 2: las columnas 105 a 111 no tienen un número.")},
        {{good[0], QString(), good[1]}, QStringLiteral("Línea 2: la línea está vacía.")},
        {{good[0].left(150), good[1]},
         QStringLiteral("Línea 1: la línea está incompleta (tiene 150 caracteres y se leen hasta la columna 160).")},
        {{good[1].left(109), good[2]},
         QStringLiteral("Línea 1: la línea está incompleta (tiene 109 caracteres y se leen hasta la columna 112).")},
        // The columns after the holding's code read as blanks.
        {{good[0], good[1].left(29)}, QString()},
        {{good[0], good[1], good[2], QString(), QStringLiteral("   ")}, QString()},
        {{good[1] + QStringLiteral("     ")}, QString()},
    };
    for (const auto& c : cases) {
        Torvel o;
        const QString path = writeLines(o.t, QStringLiteral("2013_12345678Z_0009.TXT"), c.lines);
        const DatosTorvel::Resultado r = o.importar(path);
        // One message in either case, so checking stops at the first fault and does not list them
        // all.
        ASSERT_EQ(o.prompter.log.size(), 1);
        if (c.fault.isEmpty()) {
            EXPECT_EQ(r, DatosTorvel::Resultado::Importado) << o.prompter.log[0].text.toStdString();
        } else {
            EXPECT_EQ(r, DatosTorvel::Resultado::Rechazado);
            EXPECT_EQ(o.prompter.log[0].text.toStdString(),
                      (QStringLiteral("Formato de archivo incorrecto\r\n") + c.fault).toStdString());
            EXPECT_EQ(o.t.scalar(QStringLiteral("SELECT count(*) FROM D00EXP")), 1);
        }
    }
}

TEST(DatosTorvel, LinesEndAtCrLfLfOrCr)
{
    const QStringList good = fixtureLines(QStringLiteral("2013_12345678Z_0001.TXT"));
    // In the mixed case one file uses both a lone CR and a lone LF, and its last line has no end
    // at all, yet it still counts as a line.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"cr", joinLines(good, "\r")},
        {"lf", joinLines(good, "\n")},
        {"mixed", good[0].toLatin1() + "\r" + good[1].toLatin1() + "\n" + good[2].toLatin1()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Torvel o;
        EXPECT_EQ(o.importar(writeBytes(o.t, QStringLiteral("2013_12345678Z_0009.TXT"), c.bytes)),
                  DatosTorvel::Resultado::Importado);
        EXPECT_EQ(o.prompter.texts(), QStringList{QStringLiteral("Datos recuperados correctamente")});
        EXPECT_EQ(censo(o.t), QStringLiteral("3/12/150/20"));
        const QList<Explotacion> e = explotaciones(o.t);
        ASSERT_EQ(e.size(), 3);
        EXPECT_EQ(e[1].codigo, QStringLiteral("ES030010000001"));
        EXPECT_EQ(e[2].paraje, QStringLiteral("LA VEGA"));
    }
}

TEST(DatosTorvel, AFileWithoutRecordsOrWithALineTooLongForAnyRecordIsRefused)
{
    const QStringList good = fixtureLines(QStringLiteral("2013_12345678Z_0001.TXT"));
    const QString sinLineas =
        QStringLiteral("Formato de archivo incorrecto\r\nEl fichero no tiene ninguna línea que importar.");
    const QString larga =
        QStringLiteral("Formato de archivo incorrecto\r\nLínea 2: la línea tiene más de 1024 caracteres.");
    QByteArray longLine = good[0].toLatin1() + "\r\n" + good[1].toLatin1();
    longLine += QByteArray(3 * 1024 * 1024, ' ') + "\r\n" + good[2].toLatin1() + "\r\n";
    // The "long-cr" case has no line end after its 5 MiB, so the limit must also hold for a line
    // whose end is not found.
    const struct {
        const char* name;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"blank", "\r\n", sinLineas},
        {"blanks", "   \r\n\r\n\r", sinLineas},
        {"long", longLine, larga},
        {"long-cr", good[0].toLatin1() + "\r" + QByteArray(5 * 1024 * 1024, 'X'), larga},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Torvel o;
        EXPECT_EQ(o.importar(writeBytes(o.t, QStringLiteral("2013_12345678Z_0009.TXT"), c.bytes)),
                  DatosTorvel::Resultado::Rechazado);
        EXPECT_EQ(o.prompter.texts(), QStringList{c.message});
        EXPECT_EQ(o.prompter.log[0].icon, Icon::Critical);
        EXPECT_EQ(censo(o.t), QStringLiteral("1/1/1/1"));
        EXPECT_EQ(o.t.scalar(QStringLiteral("SELECT count(*) FROM D00EXP")), 1);
    }
}

// Progress that replaces the file once the check pass is over, as another program writing it meanwhile would.
struct FileSwap : NullProgress {
    QString path;
    QByteArray replacement;
    void setRange(int, int maximum) override
    {
        // Waits for a setRange call with a maximum above 1, and does nothing once the replacement
        // is spent.
        if (maximum <= 1 || replacement.isEmpty()) return;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(replacement);
        // Keeps the swap to a single time, and lets the test see from the empty value that it took
        // place.
        replacement.clear();
    }
};

TEST(DatosTorvel, TheLinesWrittenAreTheLinesChecked)
{
    const QStringList good = fixtureLines(QStringLiteral("2013_12345678Z_0001.TXT"));
    // A test for the gap between checking and writing: if Aceptar read the file again to write it,
    // it would take the new census and meet a line it had not checked.
    Torvel o;
    FileSwap swap;
    swap.path = writeLines(o.t, QStringLiteral("2013_12345678Z_0009.TXT"), good);
    // Another census and a line of no kind, never checked.
    QString otro = good[0];
    // Columns 125 to 133 of the census line get a different figure, so the census read back would
    // no longer be 3/12/150/20.
    otro.replace(124, 9, QStringLiteral("000000999"));
    swap.replacement = joinLines({otro, QStringLiteral("XYZ")}, "\r\n");
    EXPECT_EQ(DatosTorvel::Aceptar(*o.datos, kCif, swap.path, false, o.prompter, swap),
              DatosTorvel::Resultado::Importado);
    // Without this check the test would also pass if the swap had not happened.
    EXPECT_TRUE(swap.replacement.isEmpty());  // the file was replaced before the writing
    EXPECT_EQ(censo(o.t), QStringLiteral("3/12/150/20"));
    EXPECT_EQ(explotaciones(o.t).size(), 3);
}

TEST(DatosTorvel, AceptarAsksForAFileAndRefusesAnEmptyOne)
{
    Torvel o;
    // The name itself is valid, as "_none.TXT" has nine characters, so the missing file is the
    // reason for the message. An empty path gets the same answer.
    EXPECT_EQ(o.importar(o.t.folder() + QStringLiteral("/2013_12345678Z_none.TXT")),
              DatosTorvel::Resultado::RevisarFichero);
    EXPECT_EQ(o.importar(QString()), DatosTorvel::Resultado::RevisarFichero);
    // A file with no lines at all has its own message, different from the one for a file that
    // holds only blank lines.
    const QString empty = writeLines(o.t, QStringLiteral("2013_12345678Z_0000.TXT"), {});
    EXPECT_EQ(o.importar(empty), DatosTorvel::Resultado::Rechazado);
    EXPECT_EQ(o.prompter.texts(),
              (QStringList{QStringLiteral("Debe introducir el nombre y ubicación del fichero obtenido desde TORVEL"),
                           QStringLiteral("Debe introducir el nombre y ubicación del fichero obtenido desde TORVEL"),
                           QStringLiteral("El fichero está vacío")}));
}

TEST(DatosTorvel, OtherRegionsAddOrRewriteHoldingsAndKeepOrderNumbers)
{
    Torvel o;
    // With no rows for the applicant in M00EOC the import is refused with a message and does not
    // count as a success.
    EXPECT_EQ(DatosTorvel::ImportarOtrasCCAA(*o.datos, kCif, o.prompter), DatosTorvel::Resultado::Rechazado);
    EXPECT_EQ(o.prompter.texts(),
              QStringList{QStringLiteral("El solicitante no tiene ninguna explotación de otras CCAA.")});

    // One holding is new, one is already stored as number 1, and the third belongs to another
    // applicant and must not come over.
    o.t.exec(QStringLiteral("INSERT INTO M00EOC (CIFNIF, CODEXP) VALUES ('12345678Z', 'ES281230000077'), "
                            "('12345678Z', 'ES090010000009'), ('87654321X', 'ES281230000088')"));
    // Values on the existing holding that show which columns a rewrite resets and which it leaves.
    o.t.exec(QStringLiteral("UPDATE D00EXP SET FEXPCENOVI=5, FEXPTIPEXP=1"));
    // The second run finds both holdings stored and must give the same rows again, with no
    // duplicates and the same order numbers.
    for (int run = 0; run < 2; ++run) {
        o.prompter.log.clear();
        EXPECT_EQ(DatosTorvel::ImportarOtrasCCAA(*o.datos, kCif, o.prompter), DatosTorvel::Resultado::Importado);
        EXPECT_EQ(o.prompter.texts(),
                  QStringList{QStringLiteral("El proceso de importación de explotaciones ha finalizado con éxito.")});
        const QList<Explotacion> e = explotaciones(o.t);
        ASSERT_EQ(e.size(), 2);
        EXPECT_EQ(e[0].codigo, QStringLiteral("ES090010000009"));
        // Was 5 before the import: sheep are reset to 0, while the type below is kept.
        EXPECT_EQ(e[0].ovinos, 0);
        EXPECT_EQ(e[0].tipo, 1);  // left as it was
        // The code also serves as the place name, as no other name is supplied.
        EXPECT_EQ(e[0].paraje, QStringLiteral("ES090010000009"));
        EXPECT_EQ(e[1].orden, 2);
        EXPECT_EQ(e[1].codigo, QStringLiteral("ES281230000077"));
        // Only the code is supplied, so province and municipality are taken from it: in
        // ES281230000077, 28 follows the ES and 123 comes next.
        EXPECT_EQ(e[1].provincia, QStringLiteral("28"));
        EXPECT_EQ(e[1].municipio, QStringLiteral("123"));
        EXPECT_FALSE(e[1].leche);
    }
}
