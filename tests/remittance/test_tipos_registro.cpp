#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

#include "import/importar_remesa.h"
#include "import/lectores_fichas.h"
#include "remesa_fixture.h"
#include "shell/text/registros_remesa.h"

namespace {

// The record types of the layout table that the import passes over, and why.
const std::pair<const char*, const char*> kPasadosPorAlto[] = {
    {"MDC", "a modification's documents: no command writes the record, and the import only checks its lines with "
            "the rest of the block"},
};

bool pasadoPorAlto(const QString& tipo)
{
    return std::any_of(std::begin(kPasadosPorAlto), std::end(kPasadosPorAlto),
                       [&](const auto& p) { return tipo == QLatin1String(p.first); });
}

class TiposRegistro : public ::testing::Test, public RemesaFixture {};

// Every record type of the blocks the run writes (an application through every step, and a complementary
// sugar-beet one) has its reader in the import or stands among the types it passes over; every layout of the table
// is written or read, or passed over; and the import has no reader for a type it is said to pass over.
TEST_F(TiposRegistro, EveryTypeWrittenHasItsReaderAndEveryLayoutIsWrittenOrRead)
{
    completa();
    parcelaSiete();
    filaSolicitud("D00CRS", {{"FCRSNUMIMP", 1}, {"FCRSNUMPA", 1}});
    ASSERT_TRUE(exporta());
    pon("D00DE1", {{"FDE1COMREM", 1}});
    ASSERT_TRUE(exporta());
    const QStringList enFichero = tipos();
    QSet<QString> escritos(enFichero.begin(), enFichero.end());
    escritos.remove(QStringLiteral("*"));
    for (const char* t : {"DG0", "DG7", "PC7", "CRS", "LCO", "LC7"})
        ASSERT_TRUE(escritos.contains(QLatin1String(t))) << t;

    const auto leido = [](const QString& tipo) { return !Importar::LectorRegistro(tipo).isEmpty(); };
    for (const QString& tipo : escritos) EXPECT_TRUE(leido(tipo) || pasadoPorAlto(tipo)) << tipo.toStdString();
    for (const RecordLayout& l : Funciones::oRegistrosRemesa().all())
        EXPECT_TRUE(escritos.contains(l.type()) || leido(l.type()) || pasadoPorAlto(l.type()))
            << l.type().toStdString();
    for (const auto& [tipo, porque] : kPasadosPorAlto)
        EXPECT_FALSE(leido(QLatin1String(tipo))) << tipo << ": " << porque;
}

// The sheet run writes its records through the sheet table's layouts; the sheet import reads the FIC record itself
// and hands the others to their line readers.
TEST(TiposRegistroFicha, EveryLayoutOfTheSheetTableIsRead)
{
    for (const RecordLayout& l : Funciones::oRegistrosFicha().all())
        EXPECT_TRUE(l.type() == QLatin1String("FIC") || Importar::EsLineaFicha(l.type())) << l.type().toStdString();
}

}  // namespace
