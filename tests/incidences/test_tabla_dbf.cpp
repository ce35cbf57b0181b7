/*
 * Exercises DbfTable on real dBASE files: reading, the check of the header against the file's
 * size, cloning and appending, and the errors reported when a file or its drive fails. A test
 * writes a table through the fixture, may damage it with the helpers of FicheroDiagnostico, then
 * opens it and checks the returned Error, which counts as true on failure. Values are read in two
 * steps: read() moves to a record, and the field getters then answer for that record.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "incidences/tabla_dbf.h"
#include "shell/text/system_errors.h"
#include "support/fichero_diagnostico.h"
#include "support/unidad_prueba.h"

namespace {

// googletest builds a new fixture for each test, so each has its own folder and file names can
// repeat from one test to the next.
class TablaDbfTest : public ::testing::Test {
protected:
    // Returns the path of the written file, so that the call can stand directly inside open().
    QString escribe(const QString& nombre, const QList<FicheroDiagnostico::Registro>& registros,
                    const FicheroDiagnostico::Opciones& o = {})
    {
        return FicheroDiagnostico::escribe(dir.filePath(nombre), registros, o);
    }
    // Deleted with its contents when the fixture goes. The tables are locals of the test bodies
    // and are destroyed earlier, so they do not hold files open at that point.
    QTemporaryDir dir;
};

TEST_F(TablaDbfTest, ReadsFieldsAndValuesAsTheFileHoldsThem)
{
    FicheroDiagnostico::Registro r = FicheroDiagnostico::registro();
    r.insert(QStringLiteral("DS_ENTIDAD"), QStringLiteral("CAÑADA DE LA ÁGUEDA"));
    r.insert(QStringLiteral("NU_SUP_2"), QStringLiteral("-0.5000"));
    FicheroDiagnostico::Opciones o;
    // Record numbers start at 0, so this marks the second of the three records as deleted. The
    // third is an empty Registro, which gives a record with all its fields blank.
    o.borrados = {1};
    DbfTable t;
    ASSERT_FALSE(t.open(escribe(QStringLiteral("diag.dbf"), {r, r, FicheroDiagnostico::Registro()}, o)));
    ASSERT_EQ(t.fieldCount(), 45);
    EXPECT_EQ(t.fieldNames(), FicheroDiagnostico::campos());
    // The name is given in small letters on purpose: the lookup ignores case. An unknown name
    // gives -1, as checked below for NO_HAY.
    const int entidad = t.fieldIndex(QStringLiteral("ds_entidad"));
    const int supdec = t.fieldIndex(QStringLiteral("NU_SUPDEC"));
    const int fecha = t.fieldIndex(QStringLiteral("FH_VALID"));
    EXPECT_EQ(t.fieldType(entidad), 'C');
    EXPECT_EQ(t.fieldType(supdec), 'N');
    EXPECT_EQ(t.fieldWidth(supdec), 14);
    EXPECT_EQ(t.fieldDecimals(supdec), 4);
    EXPECT_EQ(t.fieldType(fecha), 'D');
    EXPECT_EQ(t.fieldIndex(QStringLiteral("NO_HAY")), -1);
    EXPECT_EQ(t.recordCount(), 3);

    // The getters below depend on this call, so it has to succeed first. The values not set above,
    // such as 1.25 and the date, are the defaults of FicheroDiagnostico::registro().
    ASSERT_EQ(t.read(0), DbfTable::Lectura::Leido);
    EXPECT_EQ(t.text(entidad), QStringLiteral("CAÑADA DE LA ÁGUEDA"));
    // Comparing doubles exactly is sound here, since 1.25, -0.5 and 122 have exact binary forms.
    EXPECT_EQ(t.number(supdec), 1.25);
    EXPECT_EQ(t.number(t.fieldIndex(QStringLiteral("NU_SUP_2"))), -0.5);
    EXPECT_EQ(t.number(t.fieldIndex(QStringLiteral("CD_CRITERI"))), 122.0);  // a number in a character field
    EXPECT_EQ(t.date(fecha), QDate(2013, 3, 15));
    EXPECT_TRUE(t.isEmpty(t.fieldIndex(QStringLiteral("NU_SUP_3"))));
    // A blank number has no value, which callers can tell from a stored zero. Text that is not a
    // number gives no value either.
    EXPECT_FALSE(t.number(t.fieldIndex(QStringLiteral("NU_SUP_3"))).has_value());
    EXPECT_FALSE(t.number(entidad).has_value());
    EXPECT_EQ(t.read(1), DbfTable::Lectura::Borrado);
    ASSERT_EQ(t.read(2), DbfTable::Lectura::Leido);
    for (int f = 0; f < t.fieldCount(); ++f) EXPECT_TRUE(t.isEmpty(f)) << f;
    EXPECT_FALSE(t.date(fecha).has_value());
    // Three records are numbered 0 to 2, so 3 is past the end and is reported as unreadable, not
    // as deleted.
    EXPECT_EQ(t.read(3), DbfTable::Lectura::Ilegible);
}

TEST_F(TablaDbfTest, OpensWhateverTheExtensionsLetterCaseAndRefusesWhatIsNotThere)
{
    const QString ruta = escribe(QStringLiteral("diag.dbf"), {FicheroDiagnostico::registro()});
    const QString otra = dir.filePath(QStringLiteral("Diag2.Dbf"));
    // Dbf is neither dbf nor DBF, so on a file system that tells case apart the table must be
    // opened by the name as given.
    ASSERT_TRUE(QFile::copy(ruta, otra));
    DbfTable t;
    ASSERT_FALSE(t.open(otra));
    EXPECT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.open(dir.filePath(QStringLiteral("falta.dbf"))).number, ErrorNumber::FileNotFound);
    QFile basura(dir.filePath(QStringLiteral("basura.dbf")));
    ASSERT_TRUE(basura.open(QIODevice::WriteOnly));
    // Two bytes are fewer than a dBASE header needs. The file is closed before the open so that
    // the bytes are really on disk.
    basura.write("no");
    basura.close();
    const Error e = t.open(basura.fileName());
    EXPECT_EQ(e.number, ErrorNumber::NotExpectedFormat);
    EXPECT_EQ(e.description,
              QStringLiteral("El fichero no es una tabla dBASE: ") + QDir::toNativeSeparators(basura.fileName()));
}

// An interrupted copy or a forged header is refused before any record is read; the end mark 0x1A may follow
// the records.
TEST_F(TablaDbfTest, TheHeaderMustAgreeWithTheFilesSize)
{
    using namespace FicheroDiagnostico;
    const QList<Registro> cuarenta(40, registro());
    const QString intacta = escribe(QStringLiteral("intacta.dbf"), cuarenta);
    DbfTable t;
    ASSERT_FALSE(t.open(intacta));
    // Adds up to the length of one record, needed at the end of the test to forge a header that
    // still agrees with the file's size.
    int largo = 1;  // the deletion flag and the fields
    for (int f = 0; f < t.fieldCount(); ++f) largo += t.fieldWidth(f);
    (void)t.close();
    // The first number given to corta is how many whole records stay, the second how many bytes
    // more or fewer. So 5 and 300 leave five records and part of a sixth, which is not counted,
    // and 0 and -100 cut into the header. With 40 and 2 there is one byte too many after the end
    // mark, and the table is refused although both counts in the message are 40.
    const struct {
        const char* caso;
        std::function<void(const QString&)> dana;
        const char* rechazo;  // nullptr: it opens
    } casos[] = {
        {"intact", [](const QString&) {}, nullptr},
        {"without its end mark", [](const QString& r) { corta(r, 40); }, nullptr},
        {"cut in its sixth record", [](const QString& r) { corta(r, 5, 300); },
         "La cabecera declara 40 registros y el fichero contiene 5."},
        {"cut in its header", [](const QString& r) { corta(r, 0, -100); },
         "La cabecera declara 40 registros y el fichero contiene 0."},
        {"longer than its records", [](const QString& r) { declaraRegistros(r, 38); },
         "La cabecera declara 38 registros y el fichero contiene 40."},
        {"a byte after its end mark", [](const QString& r) { corta(r, 40, 2); },
         "La cabecera declara 40 registros y el fichero contiene 40."},
        {"ten million records", [](const QString& r) { declaraRegistros(r, 10000000); },
         "La cabecera declara 10000000 registros y el fichero contiene 40."},
        {"the greatest count", [](const QString& r) { declaraRegistros(r, 4294967295u); },
         "La cabecera declara 4294967295 registros y el fichero contiene 40."},
        {"records of 65535 bytes", [](const QString& r) { declaraLongitud(r, 65535); },
         "La cabecera declara 40 registros y el fichero contiene 0."},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case damages a fresh file, so one case's damage does not reach the next.
        const QString ruta = escribe(QStringLiteral("t%1.dbf").arg(n++), cuarenta);
        c.dana(ruta);
        const Error e = t.open(ruta);
        if (!c.rechazo) {
            ASSERT_FALSE(e) << e.description.toStdString();
            EXPECT_EQ(t.recordCount(), 40);
            EXPECT_EQ(t.read(39), DbfTable::Lectura::Leido);
            continue;
        }
        // A disagreement over size has no error number, just a sentence with both counts, unlike a
        // file that is no dBASE table.
        EXPECT_EQ(e.number, 0);
        EXPECT_EQ(e.description, QString::fromUtf8(c.rechazo));
        EXPECT_FALSE(t.isOpen());
    }
    // Records shorter than their fields, in a file whose size agrees with them, are not a dBASE table's.
    const QString corta40 = escribe(QStringLiteral("corta.dbf"), cuarenta);
    // The file holds 40 records of largo bytes. Declaring largo records of 40 bytes gives the same
    // product, so the size check passes and the refusal has to come from comparing the record
    // length with the fields.
    declaraLongitud(corta40, 40);
    declaraRegistros(corta40, quint32(largo));
    const Error e = t.open(corta40);
    EXPECT_EQ(e.number, ErrorNumber::NotExpectedFormat);
    EXPECT_FALSE(t.isOpen());
}

// A record that the header counts and that cannot be read is not taken for a deleted one, and shapelib's word on it
// comes with the error, not on standard error.
TEST_F(TablaDbfTest, ARecordThatCannotBeReadIsToldApartFromADeletedOne)
{
    FicheroDiagnostico::Opciones o;
    o.borrados = {1};
    const QString ruta =
        escribe(QStringLiteral("diag.dbf"), QList<FicheroDiagnostico::Registro>(40, FicheroDiagnostico::registro()), o);
    DbfTable t;
    ASSERT_FALSE(t.open(ruta));
    // Cut while it is open, as a copy that fails under the reader.
    FicheroDiagnostico::corta(ruta, 10);
    // The capture starts before the reads and is ended by GetCapturedStderr below, which also
    // restores standard error.
    testing::internal::CaptureStderr();
    EXPECT_EQ(t.read(1), DbfTable::Lectura::Borrado);
    EXPECT_EQ(t.read(9), DbfTable::Lectura::Leido);
    EXPECT_EQ(t.read(20), DbfTable::Lectura::Ilegible);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string());
    EXPECT_EQ(t.lastError().number, ErrorNumber::DeviceIo);
    // Told as the file's failure, shapelib's word after it.
    EXPECT_TRUE(t.lastError().description.startsWith(SystemError::kErrorDisco.arg(QDir::toNativeSeparators(ruta))))
        << t.lastError().description.toStdString();
    EXPECT_TRUE(SystemError::ownWords(t.lastError()).startsWith(QStringLiteral("fread(")))
        << t.lastError().description.toStdString();
}

TEST_F(TablaDbfTest, ACloneKeepsTheStructureAndRecordsPassByteForByte)
{
    FicheroDiagnostico::Registro r = FicheroDiagnostico::registro();
    r.insert(QStringLiteral("TX_CVD_5"), QStringLiteral("PIÑÓN"));
    DbfTable origen;
    ASSERT_FALSE(origen.open(escribe(QStringLiteral("diag.dbf"), {r, FicheroDiagnostico::registro()})));
    // A file of the name is replaced.
    QFile viejo(dir.filePath(QStringLiteral("copia.dbf")));
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("viejo");
    viejo.close();
    DbfTable copia;
    ASSERT_FALSE(origen.cloneEmpty(dir.filePath(QStringLiteral("copia.dbf")), copia));
    // append() copies the record the source is standing on, so the source must have read one
    // first.
    ASSERT_EQ(origen.read(0), DbfTable::Lectura::Leido);
    ASSERT_FALSE(copia.append(origen));
    // Closing finishes the file and can itself report an error. The copy is then opened again
    // through another table, so that the checks see what reached the disk.
    ASSERT_FALSE(copia.close());
    DbfTable leida;
    ASSERT_FALSE(leida.open(dir.filePath(QStringLiteral("copia.dbf"))));
    ASSERT_EQ(leida.fieldCount(), origen.fieldCount());
    ASSERT_EQ(leida.recordCount(), 1);
    ASSERT_EQ(leida.read(0), DbfTable::Lectura::Leido);
    for (int f = 0; f < origen.fieldCount(); ++f) {
        EXPECT_EQ(leida.fieldNames()[f], origen.fieldNames()[f]);
        EXPECT_EQ(leida.fieldType(f), origen.fieldType(f));
        EXPECT_EQ(leida.fieldWidth(f), origen.fieldWidth(f));
        EXPECT_EQ(leida.fieldDecimals(f), origen.fieldDecimals(f));
        EXPECT_EQ(leida.raw(f), origen.raw(f)) << f;
    }
    // Equal bytes are not enough for accented text: the copy must also decode them with the same
    // character set as the source.
    EXPECT_EQ(leida.text(leida.fieldIndex(QStringLiteral("TX_CVD_5"))), QStringLiteral("PIÑÓN"));
}

// The tests on a small drive, in a suite of their own: ctest shows it skipped where none can be mounted.
using TablaDbfEnUnidad = TablaDbfTest;

// A copy whose drive fills once it is made: the writes of its records, which shapelib makes as it moves on and as it
// closes, fail where it says nothing. The copy tells it, by its class, and is never taken for whole.
TEST_F(TablaDbfEnUnidad, ACopyOnADriveThatFillsIsToldAsFullNeverTakenForWhole)
{
    // Declared before the tables so that it is destroyed after them, once the copy on it has been
    // closed.
    UnidadPequena unidad(64 * 1024);
    if (!unidad.montada()) GTEST_SKIP() << unidad.motivo().toStdString();
    DbfTable origen;
    ASSERT_FALSE(origen.open(escribe(QStringLiteral("diag.dbf"), {FicheroDiagnostico::registro()})));
    const QString ruta = QDir(unidad.carpeta()).filePath(QStringLiteral("copia.dbf"));
    DbfTable copia;
    ASSERT_FALSE(origen.cloneEmpty(ruta, copia));
    ASSERT_EQ(origen.read(0), DbfTable::Lectura::Leido);
    // The drive is filled after the clone, so that creating the copy succeeds and the failure
    // falls on its records.
    unidad.llena();
    Error e;
    // A failed write may show up one or more calls late, so several records are appended, stopping
    // at the first error.
    for (int i = 0; i < 5 && !e; ++i) e = copia.append(origen);
    // The copy is closed even after a failed append. The error of closing counts only if there was
    // none before, so the first cause is the one checked.
    if (const Error cierre = copia.close(); !e) e = cierre;
    ASSERT_TRUE(e) << "no error";
    EXPECT_EQ(e.number, ErrorNumber::DeviceIo);
    EXPECT_TRUE(e.description.startsWith(SystemError::sentence(SystemError::Kind::Full, ruta) + QStringLiteral(" (")))
        << e.description.toStdString();
}

}  // namespace
