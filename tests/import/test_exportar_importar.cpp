// An application written by the remittance writer, imported into another database and written again gives the same
// block: the import takes every record of its block.
#include <gtest/gtest.h>

#include "importacion_fixture.h"

namespace {

// Another office's database, which imports what the first one wrote.
struct Destino : AdoFixture {
    Destino() { EXPECT_FALSE(Funciones::CrearTablaParametros(t.db(), QStringLiteral("0001"))); }
};

class ExportarImportar : public ::testing::Test, public ImportacionFixture {
public:
    // The application of completa() without the records whose readers come later (diagnostics, allegations,
    // administrative checks, the plan checklist; the complementary forms without pages), and with the page counts its
    // records give: the entitlement detail on the partial option, no natural-handicap flag on its parcel lines.
    void importable()
    {
        completa();
        for (const char* tabla : {"D00ERR", "D00ALE", "D00ADI", "D00R38", "D00CLC"})
            t.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabla)));
        t.exec(QStringLiteral("UPDATE D00SOL SET FSOLDERPAR = 1"));
        pon("D00DE1", {{"FDE1CONIC", 0}});
        pon("D00DE3", {{"FDE3IMPRPU", 0}});
        paginas({{"FIMPNSFO", 0}, {"FIMPNICR", 0}, {"FIMPNSUB", 0}, {"FIMPNDOC", 0}, {"FIMPNLISTC", 0}});
    }
};

}  // namespace

TEST_F(ExportarImportar, WrittenImportedAndWrittenAgainGivesTheSameBlock)
{
    importable();
    ASSERT_TRUE(exporta());
    const QStringList primera = lineas();
    ASSERT_GT(primera.size(), 20);

    Destino destino;
    const auto p = Importar::PreCargarRemesa(destino.datos, destino.prompter, &progreso, ruta);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->candidatos.size(), 1);
    ASSERT_TRUE(Importar::ImportarRemesaSolicitudes(destino.datos, destino.prompter, progreso, ruta, p->candidatos,
                                                    p->tamano, Importar::EstadoImportadas::Cerradas));
    ASSERT_TRUE(destino.prompter.errors.isEmpty()) << destino.prompter.errors[0].description.toStdString();
    // The maintenance works and their form came in.
    EXPECT_EQ(destino.t.scalar(QStringLiteral("SELECT FIMPNCER FROM D00IMP")).toInt(), 1);
    EXPECT_EQ(destino.t.scalar(QStringLiteral("SELECT FDECRES204 FROM D00DEC")).toInt(), 1);

    const QString otra = QDir(destino.t.folder()).filePath(QStringLiteral("otra.ANE"));
    ASSERT_FALSE(TextFile::writeLines(otra, {}));
    Remesar::BarraProgreso barraDestino{barra, 0, 100};
    ASSERT_TRUE(Remesar::Exportar(destino.datos, destino.prompter, kCif, 1, otra, barraDestino, false));
    QStringList segunda;
    ASSERT_FALSE(TextFile::readLines(otra, segunda));
    ASSERT_EQ(segunda.size(), primera.size()) << segunda.join(QLatin1Char('\n')).toStdString();
    for (int i = 0; i < primera.size(); ++i) EXPECT_EQ(segunda[i], primera[i]) << i;
    for (const char* tipo : {"CER", "PCE", "DED", "GAA", "CRQ"})
        EXPECT_EQ(std::count_if(segunda.begin(), segunda.end(), [&](const QString& l) { return l.startsWith(QLatin1String(tipo)); }), 1)
            << tipo;
}
