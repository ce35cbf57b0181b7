// The pre-load of a remittance file: the applications its blocks hold.
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

#include "importacion_fixture.h"

using namespace LineasRemesa;

namespace {

const QString kCifP = QStringLiteral("11111111H");
const QString kCifQ = QStringLiteral("B22222222");

class PrecargaRemesa : public ::testing::Test, public ImportacionFixture {
public:
    // Uses the fixture's own progress, for the tests that do not look at the bar. The result is
    // empty when the file cannot be opened, which is different from a result without candidates.
    std::optional<Importar::PrecargaRemesa> precarga(const QString& r)
    {
        return Importar::PreCargarRemesa(datos, prompter, &progreso, r);
    }
};

}  // namespace

TEST_F(PrecargaRemesa, OneCandidatePerGeneralDataLine)
{
    // The first applicant is stored with an application and the second is not, which is what sets
    // their existe flags apart below.
    solicitante(kCifP);
    solicitud(kCifP, 1);
    pon("D00DE2", {{"FDE2DC", 4217}}, kCifP, 1);
    const QStringList lineas =
        bloque(kCifP, {Linea(dg0(kCifP, QStringLiteral("GARCIA")))
                           .en(142, QStringLiteral("PEREZ"))
                           .en(71, QStringLiteral("M"))
                           .en(767, QStringLiteral("S"))
                           .en(786, QStringLiteral("S"))
                           .en(840, QStringLiteral("04217")),
                       registro("DER", 57, kCifP, 41)}) +
        bloque(kCifQ, {Linea(dg7(kCifQ, QStringLiteral("AZUCARES SA"))).en(8, QStringLiteral("09"))});
    const QString r = fichero(lineas);
    // The bar runs over the file's characters, moved at each block.
    struct Barra : NullProgress {
        QList<int> valores;
        int maximo = -1;
        QString texto;
        void setRange(int, int m) override { maximo = m; }
        void setValue(int v) override { valores << v; }
        void setText(const QString& t) override { texto = t; }
    } barra;
    const auto p = Importar::PreCargarRemesa(datos, prompter, &barra, r);
    ASSERT_TRUE(p);
    // The size in bytes is also the maximum of the bar, so positions in the file can be given to
    // it as they are.
    EXPECT_EQ(p->tamano, QFileInfo(r).size());
    EXPECT_EQ(barra.maximo, p->tamano);
    EXPECT_EQ(barra.texto, QStringLiteral("Comprobando datos..."));
    ASSERT_EQ(p->candidatos.size(), 2);
    const Importar::Candidato& a = p->candidatos[0];
    EXPECT_EQ(a.cifNif, kCifP);
    EXPECT_EQ(a.solicitante, QStringLiteral("GARCIA PEREZ JUAN"));
    EXPECT_EQ(a.codigoEntidad, QStringLiteral("103010001"));
    EXPECT_TRUE(a.existe);
    EXPECT_TRUE(a.superficie);
    EXPECT_FALSE(a.ganaderia);
    EXPECT_TRUE(a.ic);
    EXPECT_TRUE(a.modificacion);
    EXPECT_FALSE(a.soloRem);
    EXPECT_EQ(a.provincia, QStringLiteral("ALTAVERA"));
    // Positions count from 0 and lines from 1, and both point at the line that opens the block,
    // not at its general data line.
    EXPECT_EQ(a.posicion, 0);
    EXPECT_EQ(a.linea, 1);
    const Importar::Candidato& b = p->candidatos[1];
    EXPECT_EQ(b.cifNif, kCifQ);
    EXPECT_EQ(b.solicitante, QStringLiteral("AZUCARES SA"));
    EXPECT_FALSE(b.existe);
    EXPECT_TRUE(b.superficie);
    EXPECT_TRUE(b.soloRem);
    EXPECT_FALSE(b.modificacion);
    EXPECT_EQ(b.provincia, QStringLiteral("BRUNEDA"));
    // The first block takes three lines: the opening one, the DG0 and the DER.
    EXPECT_EQ(b.linea, 4);
    // The opening line is one character and the CIF, 1 + 9. With the 900 and 57 of the other two
    // lines and two characters for each of the three line ends, the second block starts at 973.
    EXPECT_EQ(b.posicion, (1 + 900 + 57 + 3 * 2 + kCifP.size()));
    // The bar is set where each block starts, at 0 and 973, so the reading itself does not bring
    // it to the maximum.
    EXPECT_EQ(barra.valores, (QList<int>{0, int(b.posicion)}));
    EXPECT_TRUE(prompter.log.isEmpty());
}

TEST_F(PrecargaRemesa, OtherCampaignsAndBlocksWithoutGeneralData)
{
    // The good block comes last, so it is found just if the reading goes on after both of the
    // others.
    const QStringList lineas = bloque(kCifP, {Linea(dg0(kCifP)).en(4, QStringLiteral("12"))}) +
                               bloque(kCifQ, {registro("DER", 57, kCifQ, 41)}) +
                               bloque(QStringLiteral("33333333P"), {dg0(QStringLiteral("33333333P"))});
    const QString r = fichero(lineas);
    // OK to both questions: the other campaign's block and the one without DG0 are passed over.
    auto p = precarga(r);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->candidatos.size(), 1);
    EXPECT_EQ(p->candidatos[0].cifNif, QStringLiteral("33333333P"));
    // One question for each bad block, in the order of the file.
    EXPECT_EQ(prompter.texts(), (QStringList{QStringLiteral("El fichero corresponde a la campaña 12"),
                                             QStringLiteral("El formato del fichero de remesa es incorrecto")}));
    EXPECT_EQ(prompter.log[0].icon, Icon::Warning);
    // Cancel ends the reading with what was read.
    prompter.log.clear();
    // OK passes over the first block and Cancel stops at the second, before the good third one is
    // reached. Cancelling is not a failure: there is still a result, here without candidates.
    prompter.answers = {Answer::Ok, Answer::Cancel};
    p = precarga(r);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->candidatos.isEmpty());
}

TEST_F(PrecargaRemesa, FilesWithoutBlocksOrMissing)
{
    // A file that can be read but has no blocks gives an empty list and no message, as the log
    // checked at the end holds just the one for the missing file.
    const auto vacio = precarga(fichero({QStringLiteral("NADA QUE IMPORTAR")}, QStringLiteral("otro.txt")));
    ASSERT_TRUE(vacio);
    EXPECT_TRUE(vacio->candidatos.isEmpty());
    const QString falta = QDir(remesas.path()).filePath(QStringLiteral("no.ANE"));
    EXPECT_FALSE(precarga(falta));
    // The reason in brackets is the system's own text for ENOENT, so it is built here the same way
    // instead of being written out, since it may change with the platform.
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("No se encuentra ") + falta +
                                            QStringLiteral(": compruebe su nombre y la carpeta en que está, y vuelva a "
                                                           "intentarlo. (") +
                                            QString::fromLocal8Bit(std::strerror(ENOENT)) + QLatin1Char(')')});
    EXPECT_EQ(prompter.log[0].icon, Icon::Warning);
}
