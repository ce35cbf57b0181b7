#include <gtest/gtest.h>

#include "remesa_fixture.h"
#include "remittance/bloque.h"

namespace {

// Columns 4-28 of the fixture's records: province 03, file 4321, NIF 12345678Z and six zeros.
const QString kClave = QStringLiteral("030004321 12345678Z000000");

QString ceros(int n) { return QString(n, QLatin1Char('0')); }

class Escritores : public ::testing::Test, public RemesaFixture {
protected:
    Linea registro(const char* tipo, int longitud) { return Linea(longitud).clave(tipo, kClave); }

    void sinErrores()
    {
        for (const Error& e : prompter.errors)
            ADD_FAILURE() << e.procedure.toStdString() << ": " << e.description.toStdString();
    }
};

TEST_F(Escritores, CadaRegistroDeUnaSolicitudCompleta)
{
    completa();
    ASSERT_TRUE(exporta());
    sinErrores();
    QString marcasDG(44, QLatin1Char('N'));
    marcasDG[0] = marcasDG[3] = marcasDG[16] = marcasDG[29] = QLatin1Char('S');  // FOTCIF, PUNICO, PAGCAR, SOLS1A
    const std::pair<const char*, QString> esperadas[] = {
        {"DG0", Linea(900)
                    .en(1, "DG0").en(4, "13").en(6, "01").en(8, "03").en(10, "0004321").en(17, ceros(12))
                    .en(29, ceros(29)).en(58, "1010100010000").en(71, "P").en(72, "GARCÍA").en(142, "PÉREZ")
                    .en(167, "JUAN").en(192, " 12345678Z").en(202, "V").en(203, "CALLE MAYOR 1").en(253, "976123456")
                    .en(262, "juan@correo.es").en(362, "600111222").en(371, "03001").en(376, "VILLANUEVA DE ALTAVERA")
                    .en(406, "001").en(409, "ALTAVERA").en(439, "03").en(441, "2100").en(445, "0001").en(449, "12")
                    .en(451, "1234567890").en(461, "LÓPEZ").en(501, "RUIZ").en(526, "ANA").en(551, " 87654321X")
                    .en(561, "M").en(652, " 00000000 ").en(662, "1").en(764, marcasDG).en(808, "02").en(810, "170560")
                    .en(816, "SNNNN").en(821, "11").en(831, "N").en(834, "150413").en(840, "00000").en(845, " 000000")
                    .en(852, "P").en(853, "1450").en(863, "010213").en(869, "WTSN00042N00000145012345N")},
        {"DER", registro("DER", 57).en(29, "SNNSN").en(34, "0001235").cola(41)},
        {"DED", registro("DED", 99).en(29, "0001ES031234567").en(48, "NA0012500000000025050").en(69, "01S 00000000 E")
                    .cola(83)},
        {"RAS", registro("RAS", 439).en(29, ceros(384)).en(29, "0000035000000350").en(341, "00000029")
                    .en(405, "00001234").cola(413)},
        {"PC1", registro("PC1", 391).en(29, "000100000350TRIGO BLANDO").en(56, "001000SNNNNNNNNNNNNNNN03")
                    .en(80, "VILLANUEVA DE ALTAVERA").en(110, "0050070012300004000003500000040010000500000325")
                    .en(156, "SSNSSNN 1A  ZM  1").en(173, ceros(80)).en(173, "00000030").en(213, "00000012")
                    .en(253, "000000000123").cola(366)},
        {"CER", registro("CER", 58).en(29, "NN").cola(32)},
        {"PCE", registro("PCE", 182).en(29, "1000100000000123").en(45, "12000000000DESBROCE").cola(156)},
        {"SFO", registro("SFO", 223).en(29, "SANZ").en(119, " 44444444A0000000007701Fuerza Mayor")
                    .en(162, "01Defunción").en(184, "NNNNNNNNNNSN").cola(196)},
        {"PSF", registro("PSF", 89).en(29, "1000100000150 44444444A00000000077").cola(63)},
        {"CRQ", registro("CRQ", 88).en(29, "1000100100001000000000071234567020000000000044012340").en(81, "0").cola(82)},
        {"PGR", Linea(94).en(1, "PGR13").en(6, kClave).en(31, "SB0311111101SS").cola(45)},
        {"DPG", registro("DPG", 107).en(29, "01ES0300100000010").en(46, "3VILLANUEVA DE ALTAVERA").en(77, "0013")
                    .cola(81)},
        {"PPG", registro("PPG", 67).en(29, "01 22222222J").cola(41)},
        {"RPG", registro("RPG", 120).en(29, "0010001000103005007001230000400000250ES030010000001ES030010000001")
                    .cola(94)},
        {"VN0", registro("VN0", 69).en(29, "SNSNNNSNSS").cola(39)},
        {"OVC", registro("OVC", 174).en(29, "NSNASOCIACIÓN OVINA").en(72, "G03222222PLAZA 2")
                    .en(131, "03002976000000NNS").cola(148)},
        {"LAC", registro("LAC", 59).en(29, "NSNS").cola(33)},
        {"ICR", registro("ICR", 393).en(29, "170560CORTIJO ALTO").en(85, "VILLANUEVA DE ALTAVERA").en(115, "001ALTAVERA")
                    .en(148, "03SNNNNNN").en(172, "SCOOP").en(213, "F039999992550N").en(267, " 000000002899NNNNNNS")
                    .en(287, "ESCRITURA").cola(387)},
        {"GAA", registro("GAA", 70).en(29, "SES030010000001").cola(44)},
        {"ES2", registro("ES2", 116).en(29, "01ES030010000001001MERIDANA").en(73, "01BOVINO").cola(90)},
        {"ES4", registro("ES4", 88).en(29, "01ES03001000000102OVINO").cola(62)},
        {"SUB", registro("SUB", 196).en(29, ceros(8)).en(51, "MARTÍN").en(116, "EVA").en(141, " 33333333PSNNNN")
                    .en(171, "NNNNNNNNNNS").cola(182)},
        {"PSU", registro("PSU", 130).en(29, "1000100000050 33333333P03VILLANUEVA DE ALTAVERA")
                    .en(84, "00500700123000041A").cola(104)},
        {"DSU", registro("DSU", 83).en(29, "01002PARDA DE LA SIERRA").en(59, "00000120 33333333P").cola(77)},
        {"ESU", registro("ESU", 92).en(29, "0103CAPRINO").en(68, "00000075 00000000 ").cola(86)},
        {"DOC", registro("DOC", 306).en(29, "SNNNNNNNOPFH NUEZ").en(77, "F03000001NN").en(128, " 00000000N2")
                    .en(179, " 7G03123456 3").en(232, " 11111111SNNNNNNNOTRO").en(264, "000003012NS00001").cola(280)},
        {"CTR", registro("CTR", 88).en(29, "101010213R-1").en(58, "001VIRGINIA").en(74, "00001500").cola(82)},
        {"DAP", registro("DAP", 85).en(29, "F03555555API OLIVAR").en(78, "3").cola(79)},
        {"CTA", registro("CTA", 186).en(29, "12PRODUCTOR").en(71, " 55555555AZUCARERA").en(120, "FÁBRICA")
                    .en(160, "C-9").cola(180)},
        {"COM", registro("COM", 61).en(29, "SSSSNN").cola(35)},
        {"AUT", registro("AUT", 124).en(29, "0001SOCIO").en(83, "LUIS").en(108, " 66666666Q").cola(118)},
        {"LCO", registro("LCO", 107).en(29, "SN").cola(101)},
        {"CLC", registro("CLC", 42).en(29, "010001S").cola(36)},
        {"ERR", registro("ERR", 80).en(29, "244501030050070012300004").en(67, "010001S").cola(74)},
        {"ALE", registro("ALE", 291).en(29, "PALEGO LO QUE SIGUE").cola(285)},
        {"ADI", registro("ADI", 139).en(29, "020513SNNNNNNNN000000000000NNNNN000000NNN000000N2012ENERO").cola(133)},
        {"IMP", registro("IMP", 544).en(29, "000123457").cola(38)},
        {"I38", registro("I38", 357).en(29, "03FUENTEALTA DE ALTAVERA").en(61, "011002000090000100000075")
                    .en(85, "1B03777777 VENDIDA").cola(351)},
    };
    for (const auto& [tipo, linea] : esperadas) {
        SCOPED_TRACE(tipo);
        EXPECT_EQ(lineasDe(QLatin1String(tipo)), QStringList{linea});
    }
    // Every record of the block has been looked at.
    EXPECT_EQ(lineas().size(), int(std::size(esperadas)) + 1);
}

}  // namespace
