#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "incidences/tabla_dbf.h"
#include "support/fichero_diagnostico.h"

namespace {

class TablaDbfTest : public ::testing::Test {
protected:
    QString escribe(const QString& nombre, const QList<FicheroDiagnostico::Registro>& registros,
                    const FicheroDiagnostico::Opciones& o = {})
    {
        return FicheroDiagnostico::escribe(dir.filePath(nombre), registros, o);
    }
    QTemporaryDir dir;
};

TEST_F(TablaDbfTest, ReadsFieldsAndValuesAsTheFileHoldsThem)
{
    FicheroDiagnostico::Registro r = FicheroDiagnostico::registro();
    r.insert(QStringLiteral("DS_ENTIDAD"), QStringLiteral("CAÑADA DE LA ÁGUEDA"));
    r.insert(QStringLiteral("NU_SUP_2"), QStringLiteral("-0.5000"));
    FicheroDiagnostico::Opciones o;
    o.borrados = {1};
    DbfTable t;
    ASSERT_FALSE(t.open(escribe(QStringLiteral("diag.dbf"), {r, r, FicheroDiagnostico::Registro()}, o)));
    ASSERT_EQ(t.fieldCount(), 45);
    EXPECT_EQ(t.fieldNames(), FicheroDiagnostico::campos());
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

    ASSERT_TRUE(t.read(0));
    EXPECT_EQ(t.text(entidad), QStringLiteral("CAÑADA DE LA ÁGUEDA"));
    EXPECT_EQ(t.number(supdec), 1.25);
    EXPECT_EQ(t.number(t.fieldIndex(QStringLiteral("NU_SUP_2"))), -0.5);
    EXPECT_EQ(t.number(t.fieldIndex(QStringLiteral("CD_CRITERI"))), 122.0);  // a number in a character field
    EXPECT_EQ(t.date(fecha), QDate(2013, 3, 15));
    EXPECT_TRUE(t.isEmpty(t.fieldIndex(QStringLiteral("NU_SUP_3"))));
    EXPECT_FALSE(t.number(t.fieldIndex(QStringLiteral("NU_SUP_3"))).has_value());
    EXPECT_FALSE(t.number(entidad).has_value());
    EXPECT_FALSE(t.read(1));  // marked deleted
    ASSERT_TRUE(t.read(2));
    for (int f = 0; f < t.fieldCount(); ++f) EXPECT_TRUE(t.isEmpty(f)) << f;
    EXPECT_FALSE(t.date(fecha).has_value());
    EXPECT_FALSE(t.read(3));
}

TEST_F(TablaDbfTest, OpensWhateverTheExtensionsLetterCaseAndRefusesWhatIsNotThere)
{
    const QString ruta = escribe(QStringLiteral("diag.dbf"), {FicheroDiagnostico::registro()});
    const QString otra = dir.filePath(QStringLiteral("Diag2.Dbf"));
    ASSERT_TRUE(QFile::copy(ruta, otra));
    DbfTable t;
    ASSERT_FALSE(t.open(otra));
    EXPECT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.open(dir.filePath(QStringLiteral("falta.dbf"))).number, ErrorNumber::FileNotFound);
    QFile basura(dir.filePath(QStringLiteral("basura.dbf")));
    ASSERT_TRUE(basura.open(QIODevice::WriteOnly));
    basura.write("no");
    basura.close();
    const Error e = t.open(basura.fileName());
    EXPECT_EQ(e.number, ErrorNumber::NotExpectedFormat);
    EXPECT_EQ(e.description,
              QStringLiteral("El fichero no es una tabla dBASE: ") + QDir::toNativeSeparators(basura.fileName()));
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
    ASSERT_TRUE(origen.read(0));
    ASSERT_FALSE(copia.append(origen));
    ASSERT_FALSE(copia.close());
    DbfTable leida;
    ASSERT_FALSE(leida.open(dir.filePath(QStringLiteral("copia.dbf"))));
    ASSERT_EQ(leida.fieldCount(), origen.fieldCount());
    ASSERT_EQ(leida.recordCount(), 1);
    ASSERT_TRUE(leida.read(0));
    for (int f = 0; f < origen.fieldCount(); ++f) {
        EXPECT_EQ(leida.fieldNames()[f], origen.fieldNames()[f]);
        EXPECT_EQ(leida.fieldType(f), origen.fieldType(f));
        EXPECT_EQ(leida.fieldWidth(f), origen.fieldWidth(f));
        EXPECT_EQ(leida.fieldDecimals(f), origen.fieldDecimals(f));
        EXPECT_EQ(leida.raw(f), origen.raw(f)) << f;
    }
    EXPECT_EQ(leida.text(leida.fieldIndex(QStringLiteral("TX_CVD_5"))), QStringLiteral("PIÑÓN"));
}

}  // namespace
