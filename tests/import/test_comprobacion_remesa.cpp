// The check of a remittance file before anything of it is written: what refuses a file, what is read leniently.
#include <gtest/gtest.h>

#include "import/registros_importacion.h"
#include "importacion_fixture.h"
#include "shell/text/funciones_fechas.h"
#include "shell/text/import_file.h"
#include "shell/text/spanish_text.h"

using namespace LineasRemesa;

namespace {

const QString kCifA = QStringLiteral("11111111H");
const QString kCifB = QStringLiteral("22222222J");

class ComprobacionRemesa : public ::testing::Test, public ImportacionFixture {};

Importar::LineaRemesa lee(const QString& linea, bool refusa = false)
{
    Importar::LineaRemesa l;
    QString motivo;
    EXPECT_EQ(Importar::LeeRegistro(linea, 7, l, motivo), !refusa) << motivo.toStdString();
    return l;
}

}  // namespace

TEST_F(ComprobacionRemesa, RefusedFilesLeaveTheDatabaseAsItWasAndNameLineTypeAndField)
{
    solicitante(kCifA);
    // A good first block, so that nothing of it is written either.
    const QStringList bueno = bloque(kCifA, {dg0(kCifA), registro("DER", 57, kCifA, 41)});
    const struct {
        QStringList segundo;
        int linea;
        QString motivo;
    } casos[] = {
        // Cut at column 60: the municipality's name and code, and the holding type after them, are missing.
        {bloque(kCifB, {dg0(kCifB), Linea(registro("DPG", 107, kCifB, 81)).texto().left(60)}), 6,
         QStringLiteral(
             "registro DPG, campo FMUNNOMBRE: la línea termina en la columna 60 y el campo ocupa las columnas "
             "47 a 76")},
        {bloque(kCifB, {dg0(kCifB), Linea(registro("RAS", 439, kCifB, 413)).en(29, QStringLiteral("00001A00"))}), 6,
         QStringLiteral("registro RAS, campo FASRRPUTOT: las columnas 29 a 36 no tienen un número")},
        {bloque(QStringLiteral("12345 78Z"), {dg0(QStringLiteral("12345678Z"))}), 4,
         QStringLiteral("el CIF/NIF «12345 78Z» del bloque tiene caracteres que no son letras ni dígitos")},
        {bloque(kCifB, {dg0(kCifB), registro("LAC", 59, kCifB, 33).texto() + QLatin1Char('X')}), 6,
         QStringLiteral("registro LAC: la línea tiene 60 caracteres y el registro 59")},
    };
    for (const auto& c : casos) {
        const QString antes = instantanea();
        prompter.log.clear();
        EXPECT_FALSE(importa(bueno + c.segundo));
        EXPECT_EQ(instantanea(), antes);
        ASSERT_EQ(prompter.log.size(), 1);
        EXPECT_EQ(prompter.log[0].text, ImportFile::lineMessage(c.linea, c.motivo));
        EXPECT_EQ(prompter.log[0].icon, Icon::Critical);
    }
}

TEST_F(ComprobacionRemesa, NumbersAreDigitsOrBlanksAndTheRestReadsLeniently)
{
    // A task code that is no number refuses (it read 0 before); blanks read 0.
    Linea pce = registro("PCE", 182, kCifA, 156);
    lee(Linea(pce).en(45, QStringLiteral("X")), true);
    EXPECT_EQ(lee(pce).entero("FDCEREPMAR"), 0);
    // A flag is yes only for "S"; a date that is none reads empty; both never refuse.
    Linea gaa = registro("GAA", 70, kCifA, 44);
    EXPECT_FALSE(lee(Linea(gaa).en(29, QStringLiteral("X"))).marca("FGANTRHSM4"));
    EXPECT_TRUE(lee(Linea(gaa).en(29, QStringLiteral("S"))).marca("FGANTRHSM4"));
    for (const char* fecha : {"000000", "      ", "3102AB", "310213"})
        EXPECT_TRUE(lee(Linea(dg0(kCifA)).en(834, QLatin1String(fecha))).fecha("FDE1FECIMP").isNull()) << fecha;
    // The I38 place is read by its leading digits.
    const Importar::LineaRemesa i38 = lee(Linea(registro("I38", 357, kCifA, 351)).en(64, QStringLiteral("7A ")));
    EXPECT_EQ(i38.entero("FR38POLIGO"), 7);
    // Types without a description are passed over; PC2 lines are read as PC1 lines.
    EXPECT_EQ(lee(Linea(80).en(1, QStringLiteral("XYZ"))).layout, nullptr);
    const Importar::LineaRemesa pc2 = lee(pc(2, kCifA, 5));
    EXPECT_EQ(pc2.tipo, QStringLiteral("PC2"));
    EXPECT_EQ(pc2.entero("FPAGNUMPA"), 5);
    // Lines whose trailing blanks were lost read as whole ones.
    EXPECT_EQ(
        lee(Linea(registro("LAC", 59, kCifA, 33)).en(30, QStringLiteral("S")).texto().left(31)).marca("FLACMAXCAL"),
        true);
}

TEST_F(ComprobacionRemesa, ACoordinateMustKeepInItsColumn)
{
    const Linea crq = registro("CRQ", 88, kCifA, 82);
    const struct {
        const char* digitos;
        const char* decimales;
        std::optional<double> valor;
    } casos[] = {
        {"000000000071234567", "02", 712345.67},
        {"000000000071234567", "00", 71234567.0},
        {"000000000071234500", "04", 7123.45},
        {"000000000071234567", "03", std::nullopt},  // a thousandth the column does not keep
        {"999999999999999999", "00", std::nullopt},  // more digits than a double keeps
    };
    for (const auto& c : casos) {
        Importar::LineaRemesa l;
        QString motivo;
        const bool leida = Importar::LeeRegistro(
            Linea(crq).en(42, QLatin1String(c.digitos)).en(60, QLatin1String(c.decimales)).en(80, QStringLiteral("00")),
            3, l, motivo);
        EXPECT_EQ(leida, c.valor.has_value()) << c.digitos << " " << c.decimales;
        if (c.valor) {
            EXPECT_DOUBLE_EQ(*l.coordenada("FCRQUTM_X"), *c.valor);
        } else {
            EXPECT_TRUE(motivo.startsWith(QStringLiteral("registro CRQ, campo FCRQUTM_X: "))) << motivo.toStdString();
        }
    }
}

TEST_F(ComprobacionRemesa, TwoDigitYearsOfFiles)
{
    // Birth dates are never after the campaign; other dates fall in 1930-2029, as typed dates still do.
    const Importar::LineaRemesa l =
        lee(Linea(dg0(kCifA)).en(810, QStringLiteral("010125")).en(834, QStringLiteral("150720")));
    EXPECT_EQ(l.fecha("FSOLFECNAC").toDate(), QDate(1925, 1, 1));
    EXPECT_EQ(l.fecha("FDE1FECIMP").toDate(), QDate(2020, 7, 15));
    EXPECT_EQ(lee(Linea(dg0(kCifA)).en(810, QStringLiteral("010113"))).fecha("FSOLFECNAC").toDate(), QDate(2013, 1, 1));
    EXPECT_EQ(SpanishText::parseDate(QStringLiteral("01/01/20")), QDate(2020, 1, 1));
    EXPECT_EQ(Funciones::FechaDesdeTexto(QStringLiteral("010125")), QDate(2025, 1, 1));

    // Through the import: the birth date stored, a print date of zeros read as none without refusing the file.
    ASSERT_TRUE(
        importa(bloque(kCifA, {Linea(dg0(kCifA)).en(810, QStringLiteral("010125")).en(834, QStringLiteral("000000"))}),
                Importar::EstadoImportadas::Cerradas));
    EXPECT_EQ(valor(QStringLiteral("SELECT FSOLFECNAC FROM D00SOL WHERE FSOLCIFNIF = ?"), {kCifA}),
              QStringLiteral("1925-01-01"));
    EXPECT_EQ(valor(QStringLiteral("SELECT FDE1FECIMP FROM D00DE1 WHERE FDE1CIFNIF = ?"), {kCifA}).toString(),
              QString());
    EXPECT_EQ(valor(QStringLiteral("SELECT FDE2ESTPAC FROM D00DE2 WHERE FDE2CIFNIF = ?"), {kCifA}).toInt(), 2);
}
