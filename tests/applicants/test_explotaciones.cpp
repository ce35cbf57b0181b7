/*
 * Covers an applicant's holdings: the type derived from the option buttons, conversion between
 * regional and national codes, refusal to delete a holding that a form lists, and the grid row.
 * Code conversion looks the province up in M00CEX, which the test fills itself. Refusals are told
 * through p and a false return, whereas the Error argument is for failures.
 */
#include "applicants/explotaciones.h"
#include "registro_fixture.h"
#include "shell/db/funciones_codigos.h"

using namespace Solicitantes;

namespace {
const QString kCif = QStringLiteral("12345678Z");

// Codes that start with ES03001 agree with the province 03 and municipality 001 set here.
Explotacion explotacion(const QString& codigo, int tipo = kBovino)
{
    Explotacion x;
    x.codigo = codigo;
    x.paraje = QStringLiteral("LOS LLANOS");
    x.provincia = QStringLiteral("03");
    x.municipio = QStringLiteral("001");
    x.superficie = 12.345;
    x.tipo = tipo;
    return x;
}
}  // namespace

class ExplotacionesTab : public RegistroTest {};

TEST_F(ExplotacionesTab, TypeFromTheOptions)
{
    // The last option that is on decides: with the first two on the result is kOvinoCaprino, and
    // with all four it is kOtros.
    EXPECT_EQ(ObtieneTipoExplotacion(false, false, false, false), kSinTipo);
    EXPECT_EQ(ObtieneTipoExplotacion(true, false, false, false), kBovino);
    EXPECT_EQ(ObtieneTipoExplotacion(true, true, false, false), kOvinoCaprino);
    EXPECT_EQ(ObtieneTipoExplotacion(false, true, true, false), kBovinoOvinoCaprino);
    EXPECT_EQ(ObtieneTipoExplotacion(true, true, true, true), kOtros);
}

TEST_F(ExplotacionesTab, RegionalAndNationalCodes)
{
    t.exec("INSERT INTO M00CEX (fCEXCodigo, fCEXMatricula) VALUES ('97', 'QQ'), ('5', 'CI')");
    Error e;
    // The national code is ES, province (2), municipality (3) and number (7); the regional one
    // puts the municipality first and letters for the province. So ES 97 123 0000456 becomes 123
    // QQ 0000456.
    EXPECT_EQ(ConvierteCodigoAutonomico(datos, "ES971230000456", e), "123QQ0000456");
    EXPECT_EQ(ConvierteCodigoNacional(datos, "123QQ0000456", e), "ES971230000456");
    // A one-digit province code is padded to two.
    EXPECT_EQ(ConvierteCodigoNacional(datos, "007CI1234567", e), "ES050071234567");
    // Letters no province bears.
    const QString malo = ConvierteCodigoNacional(datos, "123XX0000456", e);
    // Five blanks replace province and municipality, keeping the 14 positions. No error is raised,
    // so a caller learns of the unknown letters only by validating the result.
    EXPECT_EQ(malo, "ES     0000456");
    EXPECT_FALSE(e);
    EXPECT_FALSE(Funciones::ValidaCodigoExplotacion(datos, malo, false, nullptr, e));
}

TEST_F(ExplotacionesTab, DeleteRefusedWhileAFormUsesIt)
{
    const QString pgr = "No se puede borrar la explotación porque está incluida en el impreso PGR de una solicitud";
    const QString gan =
        "No se puede borrar la explotación porque está incluida en el impreso GAN-1698 de una solicitud";
    for (int i = 1; i <= 3; ++i) {
        Explotacion x = explotacion(QStringLiteral("ES03001000000%1").arg(i));
        ASSERT_TRUE(GuardarExplotacion(datos, p, kCif, x).guardado);
    }
    t.exec("INSERT INTO D00DPG (Id, FDPGCIFNIF, FDPGCODSOL, FDPGORDEXP, FDPGCODEXP) VALUES (1, ?, 1, 1, "
           "'ES030010000001')",
           {kCif});
    // Holding 1 is on both forms and holding 2 only on this one. The first refusal must name PGR
    // alone, so a single message is given per attempt.
    t.exec("INSERT INTO D00SM1 (Id, FSM1CIFNIF, FSM1CODSOL, FSM1CODEXP) VALUES (1, ?, 1, 'ES030010000001')", {kCif});
    t.exec("INSERT INTO D00SM1 (Id, FSM1CIFNIF, FSM1CODSOL, FSM1CODEXP) VALUES (2, ?, 1, 'ES030010000002')", {kCif});
    p.log.clear();
    Error e;
    EXPECT_FALSE(BorrarExplotacion(datos, p, kCif, 1, "ES030010000001", e));
    EXPECT_FALSE(BorrarExplotacion(datos, p, kCif, 2, "ES030010000002", e));
    EXPECT_EQ(p.texts(), (QStringList{pgr, gan}));
    EXPECT_EQ(cuenta("SELECT count(*) FROM D00EXP"), 3);
    EXPECT_TRUE(BorrarExplotacion(datos, p, kCif, 3, "ES030010000003", e));
    EXPECT_FALSE(e);
    EXPECT_EQ(cuenta("SELECT count(*) FROM D00EXP"), 2);
}

TEST_F(ExplotacionesTab, GridRow)
{
    Error e;
    EXPECT_EQ(ComarcaINE(datos, "03", "003", e), "SIERRA DE ALTAVERA");
    const QVariantList fila = FilaExplotacion(explotacion("ES030010000001", kOtros), 5, "MUN", "PRV", "COM");
    ASSERT_EQ(fila.size(), 10);
    EXPECT_EQ(fila.at(1).toInt(), 5);
    // The helper's area of 12.345 is shown rounded to two decimals.
    EXPECT_DOUBLE_EQ(fila.at(5).toDouble(), 12.35);
    EXPECT_EQ(fila.at(9).toInt(), kOtros);
}
