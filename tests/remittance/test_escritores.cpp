/*
 * Writes the remittance block of an application and compares its records with the expected text,
 * column by column. The fixture fills the tables, exporta() turns them into the block, and
 * lineasDe() picks out the records of one type. Linea builds the expected record: it has a fixed
 * length, and each en() lays a text at a column counted from 1. The first test covers every record
 * of a complete application, the next two the beet and olive records, and the rest change one
 * thing and look at the columns it moves. Data always goes in before exporta(), which reads the
 * tables as they stand.
 */
#include <gtest/gtest.h>

#include "remesa_fixture.h"
#include "remittance/bloque.h"

namespace {

// Columns 4-28 of the fixture's records: province 03, file 4321, NIF 12345678Z and six zeros.
const QString kClave = QStringLiteral("030004321 12345678Z000000");

QString ceros(int n) { return QString(n, QLatin1Char('0')); }

class Escritores : public ::testing::Test, public RemesaFixture {
protected:
    // Starts a record with its type in columns 1-3 and the shared key in 4-28. The key is 2+7+10+6
    // = 25 characters long, so the record's own fields begin at column 29.
    Linea registro(const char* tipo, int longitud) { return Linea(longitud).clave(tipo, kClave); }

    // Adds one failure for each error with the procedure it came from, so that a failed export
    // shows all of them and not just the first.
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
    // The 44 marks fill columns 764-807 of DG0, right up to the field at 808. Index 3 is therefore
    // column 767, and index 29 column 793.
    QString marcasDG(44, QLatin1Char('N'));
    marcasDG[0] = marcasDG[3] = marcasDG[16] = marcasDG[29] = QLatin1Char('S');  // FOTCIF, PUNICO, PAGCAR, SOLS1A
    // The order of the en() calls matters, as a later one writes over an earlier one. RAS first
    // lays 384 zeros over columns 29-412 and then puts its few areas on top; PC1 does the same
    // with 80 zeros from 173 to 252. cola() lays the closing part of the record, which starts with
    // a blank and six zeros, as the cases further down spell out. Areas are in hundredths without
    // a decimal point and filled with zeros to eight digits, so 00000350 stands for 3.50.
    const std::pair<const char*, QString> esperadas[] = {
        {"DG0", Linea(900)
                    .en(1, "DG0")
                    .en(4, "13")
                    .en(6, "01")
                    .en(8, "03")
                    .en(10, "0004321")
                    .en(17, ceros(12))
                    .en(29, ceros(29))
                    .en(58, "1030100010000")
                    .en(71, "P")
                    .en(72, "GARCÍA")
                    .en(142, "PÉREZ")
                    .en(167, "JUAN")
                    .en(192, " 12345678Z")
                    .en(202, "V")
                    .en(203, "CALLE MAYOR 1")
                    .en(253, "976123456")
                    .en(262, "juan@correo.es")
                    .en(362, "600111222")
                    .en(371, "03001")
                    .en(376, "VILLANUEVA DE ALTAVERA")
                    .en(406, "001")
                    .en(409, "ALTAVERA")
                    .en(439, "03")
                    .en(441, "2100")
                    .en(445, "0001")
                    .en(449, "12")
                    .en(451, "1234567890")
                    .en(461, "LÓPEZ")
                    .en(501, "RUIZ")
                    .en(526, "ANA")
                    .en(551, " 87654321X")
                    .en(561, "M")
                    .en(652, " 00000000 ")
                    .en(662, "1")
                    .en(764, marcasDG)
                    .en(808, "02")
                    .en(810, "170560")
                    .en(816, "SNNNN")
                    .en(821, "11")
                    .en(831, "N")
                    .en(834, "150413")
                    .en(840, "00000")
                    .en(845, " 000000")
                    .en(852, "P")
                    .en(853, "1450")
                    .en(863, "010213")
                    .en(869, "WTSN00042N00000145012345N")},
        {"DER", registro("DER", 57).en(29, "SNNSN").en(34, "0001235").cola(41)},
        {"DED", registro("DED", 99)
                    .en(29, "0001ES031234567")
                    .en(48, "NA0012500000000025050")
                    .en(69, "01S 00000000 E")
                    .cola(83)},
        {"RAS", registro("RAS", 439)
                    .en(29, ceros(384))
                    .en(29, "0000035000000350")
                    .en(341, "00000029")
                    .en(405, "00001234")
                    .cola(413)},
        {"PC1", registro("PC1", 391)
                    .en(29, "000100000350TRIGO BLANDO")
                    .en(56, "001000SNNNNNNNNNNNNNNN03")
                    .en(80, "VILLANUEVA DE ALTAVERA")
                    .en(110, "0050070012300004000003500000040010000500000325")
                    .en(156, "SSNSSNN 1A  ZM  1")
                    .en(173, ceros(80))
                    .en(173, "00000030")
                    .en(213, "00000012")
                    .en(253, "000000000123")
                    .cola(366)},
        {"CER", registro("CER", 58).en(29, "NN").cola(32)},
        {"PCE", registro("PCE", 182).en(29, "1000100000000123").en(45, "12000000000DESBROCE").cola(156)},
        {"SFO", registro("SFO", 223)
                    .en(29, "SANZ")
                    .en(119, " 44444444A0000000007701Fuerza Mayor")
                    .en(162, "01Defunción")
                    .en(184, "NNNNNNNNNNSN")
                    .cola(196)},
        {"PSF", registro("PSF", 89).en(29, "1000100000150 44444444A00000000077").cola(63)},
        {"CRQ",
         registro("CRQ", 88).en(29, "1000100100001000000000071234567020000000000044012340").en(81, "0").cola(82)},
        {"PGR", Linea(94).en(1, "PGR13").en(6, kClave).en(31, "SB0311111101SS").cola(45)},
        {"DPG",
         registro("DPG", 107).en(29, "01ES0300100000010").en(46, "3VILLANUEVA DE ALTAVERA").en(77, "0013").cola(81)},
        {"PPG", registro("PPG", 67).en(29, "01 22222222J").cola(41)},
        {"RPG",
         registro("RPG", 120).en(29, "0010001000103005007001230000400000250ES030010000001ES030010000001").cola(94)},
        {"VN0", registro("VN0", 69).en(29, "SNSNNNSNSS").cola(39)},
        {"OVC", registro("OVC", 174)
                    .en(29, "NSNASOCIACIÓN OVINA")
                    .en(72, "G03222222PLAZA 2")
                    .en(131, "03002976000000NNS")
                    .cola(148)},
        {"LAC", registro("LAC", 59).en(29, "NSNS").cola(33)},
        {"ICR", registro("ICR", 393)
                    .en(29, "170560CORTIJO ALTO")
                    .en(85, "VILLANUEVA DE ALTAVERA")
                    .en(115, "001ALTAVERA")
                    .en(148, "03SNNNNNN")
                    .en(172, "SCOOP")
                    .en(213, "F039999992550N")
                    .en(267, " 000000002899NNNNNNS")
                    .en(287, "ESCRITURA")
                    .cola(387)},
        {"GAA", registro("GAA", 70).en(29, "SES030010000001").cola(44)},
        {"ES2", registro("ES2", 116).en(29, "01ES030010000001001MERIDANA").en(73, "01BOVINO").cola(90)},
        {"ES4", registro("ES4", 88).en(29, "01ES03001000000102OVINO").cola(62)},
        {"SUB", registro("SUB", 196)
                    .en(29, ceros(8))
                    .en(51, "MARTÍN")
                    .en(116, "EVA")
                    .en(141, " 33333333PSNNNN")
                    .en(171, "NNNNNNNNNNS")
                    .cola(182)},
        {"PSU", registro("PSU", 130)
                    .en(29, "1000100000050 33333333P03VILLANUEVA DE ALTAVERA")
                    .en(84, "00500700123000041A")
                    .cola(104)},
        {"DSU", registro("DSU", 83).en(29, "01002PARDA DE LA SIERRA").en(59, "00000120 33333333P").cola(77)},
        {"ESU", registro("ESU", 92).en(29, "0103CAPRINO").en(68, "00000075 00000000 ").cola(86)},
        {"DOC", registro("DOC", 306)
                    .en(29, "SNNNNNNNOPFH NUEZ")
                    .en(77, "F03000001NN")
                    .en(128, " 00000000N2")
                    .en(179, " 7G03123456 3")
                    .en(232, " 11111111SNNNNNNNOTRO")
                    .en(264, "000003012NS00001")
                    .cola(280)},
        {"CTR", registro("CTR", 88).en(29, "101010213R-1").en(58, "001VIRGINIA").en(74, "00001500").cola(82)},
        {"DAP", registro("DAP", 85).en(29, "F03555555API OLIVAR").en(78, "3").cola(79)},
        {"CTA", registro("CTA", 186)
                    .en(29, "12PRODUCTOR")
                    .en(71, " 55555555AZUCARERA")
                    .en(120, "FÁBRICA")
                    .en(160, "C-9")
                    .cola(180)},
        {"COM", registro("COM", 61).en(29, "SSSSNN").cola(35)},
        {"AUT", registro("AUT", 124).en(29, "0001SOCIO").en(83, "LUIS").en(108, " 66666666Q").cola(118)},
        {"LCO", registro("LCO", 107).en(29, "SN").cola(101)},
        {"CLC", registro("CLC", 42).en(29, "010001S").cola(36)},
        {"ERR", registro("ERR", 80).en(29, "244501030050070012300004").en(67, "010001S").cola(74)},
        {"ALE", registro("ALE", 291).en(29, "PALEGO LO QUE SIGUE").cola(285)},
        {"ADI", registro("ADI", 139).en(29, "020513SNNNNNNNN000000000000NNNNN000000NNN000000N2012ENERO").cola(133)},
        {"IMP", registro("IMP", 544).en(29, "000123457").cola(38)},
        {"I38", registro("I38", 357)
                    .en(29, "03FUENTEALTA DE ALTAVERA")
                    .en(61, "011002000090000100000075")
                    .en(85, "1B03777777 VENDIDA")
                    .cola(351)},
    };
    for (const auto& [tipo, linea] : esperadas) {
        SCOPED_TRACE(tipo);
        // The whole list is compared, so a second record of the same type fails as much as a wrong
        // column does.
        EXPECT_EQ(lineasDe(QLatin1String(tipo)), QStringList{linea});
    }
    // Every record of the block has been looked at.
    EXPECT_EQ(lineas().size(), int(std::size(esperadas)) + 1);
}

// An application with only the beet supplement gets a block of its own kind: after the opening
// line come DG7, PC7 and LC7, and none of the records of the complete application.
TEST_F(Escritores, ComplementariaDeRemolacha)
{
    solicitante(kCif, {{"FSOLAPELL1", QStringLiteral("ROS")},
                       {"FSOLNUMEXP", QStringLiteral("4321")},
                       {"FSOLCODPRV", QStringLiteral("03")},
                       {"FSOLCODMUN", QStringLiteral("002")}});
    solicitud();
    pon("D00DE1", {{"FDE1COMREM", 1}, {"FDE1REMIND", 1}, {"FDE1FECIMP", QStringLiteral("2013-06-30")}});
    pon("D00DEC", {{"FDECDCDG", 7}});
    paginas({{"FIMPNDG", 1}, {"FIMPNREM", 1}, {"FIMPNLISTC", 1}});
    // The enclosure goes by five codes, 03, 011, 1, 2 and 3, and the D00PAC row below repeats
    // them. D00PAG and D00PAC in turn share form 7 and page 2. A change to one of these rows has
    // to be made in its partner too.
    fila(QStringLiteral("D00PCA"), {{"FPCACIFNIF", kCif},
                                    {"FPCACODPRV", QStringLiteral("03")},
                                    {"FPCACODMUN", QStringLiteral("011")},
                                    {"FPCAPOLIGO", 1},
                                    {"FPCAPARCE", 2},
                                    {"FPCARECINT", 3},
                                    {"FPCASUPCAT", 1.0}});
    filaSolicitud("D00PAG", {{"FPAGNUMIMP", 7},
                             {"FPAGNUMPA", 2},
                             {"FPAGCODPRD", QStringLiteral("082")},
                             {"FPAGCODVAR", QStringLiteral("000")},
                             {"FPAGSUPPA", 0.75},
                             {"FPAGSECREG", QStringLiteral("R")},
                             {"FPAGLINAYU", QStringLiteral("V")}});
    filaSolicitud("D00PAC", {{"FPACNUMIMP", 7},
                             {"FPACNUMPA", 2},
                             {"FPACNUMPAC", 1},
                             {"FPACCODPRV", QStringLiteral("03")},
                             {"FPACCODMUN", QStringLiteral("011")},
                             {"FPACPOLIGO", 1},
                             {"FPACPARCE", 2},
                             {"FPACRECINT", 3},
                             {"FPACSUPSEM", 0.75}});
    filaSolicitud("D00DLC", {{"FDLCCODDOC", 60}, {"FDLCMARCA", 1}});
    ASSERT_TRUE(exporta());
    sinErrores();
    EXPECT_EQ(tipos(), (QStringList{"*", "DG7", "PC7", "LC7", "ALE"}.mid(0, 4)));
    // The import date 2013-06-30 is written as 300613, day first and with two digits for the year,
    // from column 332 on.
    EXPECT_EQ(lineasDe(QStringLiteral("DG7")), QStringList{Linea(401)
                                                               .en(1, "DG71301030004321")
                                                               .en(17, ceros(12))
                                                               .en(29, ceros(29))
                                                               .en(58, "1030100010000")
                                                               .en(71, "ROS")
                                                               .en(191, " 12345678Z")
                                                               .en(251, "000000000")
                                                               .en(260, "00000")
                                                               .en(265, "FUENTEALTA DE ALTAVERA")
                                                               .en(295, "002ALTAVERA")
                                                               .en(328, "03SN30061300000 000000")
                                                               .en(366, "W00007N")
                                                               .en(377, "00000")});
    // Page 2 becomes 0002, 0.75 becomes 00000075, and the product's name is cut to 15 characters,
    // REMOLACHA AZUCA, before its code 082. FUENTEALTA DE ALTAVERA stands here for municipality
    // 011 and in DG7 for 002: the two records name the same place through different codes.
    EXPECT_EQ(lineasDe(QStringLiteral("PC7")),
              QStringList{registro("PC7", 155)
                              .en(29, "000200000075REMOLACHA AZUCA082000S03FUENTEALTA DE ALTAVERA")
                              .en(95, "0110010000200003000000750000010")
                              .en(126, "0NR")
                              .cola(129)});
    EXPECT_EQ(lineasDe(QStringLiteral("LC7")), QStringList{registro("LC7", 38).en(29, " S ").cola(32)});
}

TEST_F(Escritores, CroquisDeOlivar)
{
    solicitante(kCif, {{"FSOLNUMEXP", QStringLiteral("4321")}});
    solicitud();
    filaSolicitud("D00PAG", {{"FPAGNUMIMP", 1},
                             {"FPAGNUMPA", 3},
                             {"FPAGCODPRD", QStringLiteral("001")},
                             {"FPAGCODVAR", QStringLiteral("...")}});
    // The sketch shares form 1 and page 3 with the D00PAG row above.
    filaSolicitud("D00CRS", {{"FCRSNUMIMP", 1},
                             {"FCRSNUMPA", 3},
                             {"FCRSCODPRV", QStringLiteral("03")},
                             {"FCRSCODMUN", QStringLiteral("005")},
                             {"FCRSPOLIGO", 7},
                             {"FCRSPARCE", 12},
                             {"FCRSRECINT", 1},
                             {"FCRSTIPOLI", QStringLiteral("A")},
                             {"FCRSUTM_X", 700000.12},
                             {"FCRSUTM_Y", 4400000.5}});
    ASSERT_TRUE(exporta());
    sinErrores();
    // Form 1, page 0003, 03, 005, 007, 00012 and 00001 run on without separators, so the last
    // digit of the enclosure falls on column 51, just before type A. The coordinates are in
    // hundredths: 700000.12 is written as 70000012 and 4400000.5 as 440000050, whose last zero is
    // the first character of the text at column 91.
    EXPECT_EQ(lineasDe(QStringLiteral("CRS")), QStringList{registro("CRS", 99)
                                                               .en(29, "1000303005007000120000")
                                                               .en(51, "1A000000000070000012")
                                                               .en(71, "02000000000044000005")
                                                               .en(91, "01")
                                                               .cola(93)});
}

// The rules of the fields, each shown on the records of the complete application after one change.
TEST_F(Escritores, ReglasDeLosCampos)
{
    // One rule per case: cambia alters the complete application, and columnas lists the pieces to
    // find in the first record of the type. A case with 0 lines expects the record to be missing
    // and must leave columnas empty, since there is no first record to look into.
    struct Caso {
        const char* nombre;
        std::function<void(RemesaFixture&)> cambia;
        const char* tipo;
        int lineas;                               // of the type
        QList<std::pair<int, QString>> columnas;  // of its first line
    };
    // Five letters more than the 70 columns of the first surname. The expected text goes straight
    // on into the second surname, which proves that the extra letters did not push the next field
    // along.
    const QString largo75 = QString(75, QLatin1Char('A'));
    // Longer than the 30 columns a municipality's name has in PC1.
    const QString municipio35 = QStringLiteral("MUNICIPIO DE NOMBRE MUY LARGO SI35");
    // Of the 300 characters 255 are kept. The Z stands at the very end, so it would show if the
    // text were cut from the front.
    const QString texto300 = QString(299, QLatin1Char('T')) + QLatin1Char('Z');
    // A CIF/NIF takes ten columns: a company's letter fills the first and leaves the last blank, a
    // foreigner's X fills the first and his final letter the last, and both an empty and a null
    // value give eight zeros between two blanks. A file number of nine digits is cut to its first
    // seven, 1234567. Lambdas that use the long texts above capture by reference, which holds
    // because the cases run within this same function.
    const Caso casos[] = {
        {"CIF de una sociedad",
         [](RemesaFixture& f) { f.t.exec("UPDATE D00PRO SET FPRODNIPRO = 'B12345678'"); },
         "PPG",
         1,
         {{31, "B12345678 "}}},
        {"NIE de un extranjero",
         [](RemesaFixture& f) { f.t.exec("UPDATE D00AUT SET FAUTNIFSOC = 'X1234567L'"); },
         "AUT",
         1,
         {{108, "X1234567L "}}},
        {"CIF/NIF vacío",
         [](RemesaFixture& f) { f.t.exec("UPDATE D00SOL SET FSOLNIFCON = ''"); },
         "DG0",
         1,
         {{551, " 00000000 "}}},
        {"CIF/NIF nulo",
         [](RemesaFixture& f) { f.t.exec("UPDATE D00PRO SET FPRODNIPRO = NULL"); },
         "PPG",
         1,
         {{31, " 00000000 "}, {41, " 000000"}}},
        {"expediente de nueve",
         [](RemesaFixture& f) { f.t.exec("UPDATE D00SOL SET FSOLNUMEXP = '123456789'"); },
         "DG0",
         1,
         {{10, "1234567000000"}}},
        {"expediente de nueve en la clave",
         [](RemesaFixture& f) { f.t.exec("UPDATE D00SOL SET FSOLNUMEXP = '123456789'"); },
         "DER",
         1,
         {{4, "031234567 12345678Z000000"}}},
        {"primer apellido de 75",
         [&](RemesaFixture& f) { f.t.exec("UPDATE D00SOL SET FSOLAPELL1 = ?", {largo75}); },
         "DG0",
         1,
         {{72, largo75.left(70) + QStringLiteral("PÉREZ")}}},
        {"teléfono de diez",
         [](RemesaFixture& f) { f.t.exec("UPDATE D00SOL SET FSOLTELEFO = '9761234567'"); },
         "DG0",
         1,
         {{253, "976123456juan"}}},
        {"régimen de dos cifras",
         [](RemesaFixture& f) { f.t.exec("UPDATE D00SOL SET FSOLREGMAT = 23"); },
         "DG0",
         1,
         {{662, "2 "}}},
        {"tratamiento 2",
         [](RemesaFixture& f) { f.t.exec("UPDATE D00SOL SET FSOLTRATAM = 2"); },
         "DG0",
         1,
         {{202, "M"}}},
        {"tratamiento 0",
         [](RemesaFixture& f) { f.t.exec("UPDATE D00SOL SET FSOLTRATAM = 0"); },
         "DG0",
         1,
         {{202, " "}}},
        {"sólo PAC",
         [](RemesaFixture& f) {
             // With both marks set the complete application has T in column 870. Taking away
             // FDECSOLAMB leaves P, and taking away FDECSOLPAC, in the next case, leaves A.
             f.pon("D00DEC", {{"FDECSOLAMB", 0}});
         },
         "DG0",
         1,
         {{870, "P"}}},
        {"sólo AMB",
         [](RemesaFixture& f) {
             f.pon("D00DEC", {{"FDECSOLPAC", 0}});
         },
         "DG0",
         1,
         {{870, "A"}}},
        {"campaña de documento 0",
         [](RemesaFixture& f) {
             // A campaign of 0 is written as two blanks, not as zeros. The N before them is the
             // last mark of the previous field and shows that nothing has moved.
             f.pon("D00DEC", {{"FDECCAMFOT", 0}});
         },
         "DG0",
         1,
         {{820, "N  "}}},
        {"sin cuenta bancaria",
         [](RemesaFixture& f) { f.t.exec("DELETE FROM D00BSO"); },
         "DG0",
         1,
         {{439, "03" + ceros(20) + "LÓPEZ"}}},
        {"sin fila de VN0",
         [](RemesaFixture& f) { f.t.exec("DELETE FROM D00VN0"); },
         "VN0",
         1,
         {{29, "NNNNNNNNNS 000000"}}},
        {"vende leche",
         [](RemesaFixture& f) {
             // The complete application begins this record with SN. Setting FVN0VENLEC turns both
             // marks round: the first becomes N as the second becomes S.
             f.pon("D00VN0", {{"FVN0VENLEC", 1}});
         },
         "VN0",
         1,
         {{29, "NS"}}},
        {"GAA sin explotaciones",
         [](RemesaFixture& f) { f.t.exec("DELETE FROM D00SM1"); },
         "GAA",
         1,
         {{29, "S" + QString(14, QLatin1Char(' ')) + " 000000"}}},
        {"RPG de explotación de tipo 4",
         [](RemesaFixture& f) { f.t.exec("UPDATE D00EXP SET FEXPTIPEXP = 4"); },
         "RPG",
         1,
         {{58, "00000250" + QString(28, QLatin1Char(' ')) + " 000000"}}},
        {"RPG de explotación bovina",
         [](RemesaFixture& f) { f.t.exec("UPDATE D00EXP SET FEXPTIPEXP = 1"); },
         "RPG",
         1,
         {{66, "ES030010000001" + QString(14, QLatin1Char(' '))}}},
        {"ayuda R sola",
         [](RemesaFixture& f) { f.t.exec("UPDATE D00PAG SET FPAGLINAYU = 'R'"); },
         "PC1",
         1,
         {{62, "NNNNNNNNNSN"}}},
        {"ayuda S sola",
         [](RemesaFixture& f) { f.t.exec("UPDATE D00PAG SET FPAGLINAYU = 'S'"); },
         "PC1",
         1,
         {{62, "NNNNNNNNNNS"}}},
        {"variedad ... del 003",
         [](RemesaFixture& f) {
             // The line of the complete application has "..." as its variety, so once its product
             // is 003 this new row is the one that names it. The record prints the name filled to
             // 15 columns, then 003, and 000 in place of the dots.
             f.t.exec("INSERT INTO M00VAR (FVARCODPRD, FVARCODIGO, FVARNOMBRE) VALUES ('003', '...', 'TRIGO DURO')");
             f.t.exec("UPDATE D00PAG SET FPAGCODPRD = '003'");
         },
         "PC1",
         1,
         {{41, "TRIGO DURO     003000"}}},
        {"variedad con nombre",
         [](RemesaFixture& f) { f.t.exec("UPDATE D00PAG SET FPAGCODPRD = '003', FPAGCODVAR = '027'"); },
         "PC1",
         1,
         {{41, "ASTERIX        003027"}}},
        {"coeficiente que falta",
         [](RemesaFixture& f) { f.t.exec("UPDATE D00PCA SET FPCACOEAUT = NULL"); },
         "PC1",
         1,
         {{142, "100000"}}},
        {"municipio de 35",
         [&](RemesaFixture& f) {
             // PC1 finds the municipality by FMUNCATAST, so that is the column to select by. The
             // code 005 has to follow right after the 30 characters kept of the name.
             f.t.exec("UPDATE M00MUN SET FMUNNOMBRE = ? WHERE FMUNCODPRV = '03' AND FMUNCATAST = '005'", {municipio35});
         },
         "PC1",
         1,
         {{78, "03" + municipio35.left(30) + "005"}}},
        {"línea sin su recinto", [](RemesaFixture& f) { f.t.exec("DELETE FROM D00PCA"); }, "PC1", 0, {}},
        {"hallazgo con texto añadido",
         [](RemesaFixture& f) {
             // Two findings are added and still one ERR record is expected, the 2445 that was
             // there before: neither the one with subcode 1 nor the one of code 10 and type X
             // gives a record.
             f.filaSolicitud("D00ERR", {{"FERRCODERR", 2445},
                                        {"FERRSUBCOD", 1},
                                        {"FERRNUMERO", 1},
                                        {"FERRNUMORD", 1},
                                        {"FERRTIPERR", QStringLiteral("S")}});
             f.filaSolicitud("D00ERR", {{"FERRCODERR", 10}, {"FERRNUMERO", 2}, {"FERRTIPERR", QStringLiteral("X")}});
         },
         "ERR",
         1,
         {{29, "2445"}}},
        {"hallazgo sin recinto",
         [](RemesaFixture& f) {
             // A finding that belongs to no enclosure keeps its record. Province, municipality,
             // polygon, parcel and enclosure take 2+3+3+5+5 = 18 zeros, and the 14 columns after
             // them are blank.
             f.t.exec("UPDATE D00ERR SET FERRCODPRV = '', FERRCODMUN = '', FERRPOLIGO = 0, FERRPARCE = 0, "
                      "FERRRECINT = 0, FERRNUMIDE = ''");
         },
         "ERR",
         1,
         {{35, ceros(18) + QString(14, QLatin1Char(' ')) + "010001S"}}},
        {"alegaciones 97 y 99",
         [&](RemesaFixture& f) {
             // Types 97 and 99 each give an ALE record, while 96, in the next case, gives none.
             // The record of 97 is expected first although its row is stored last.
             f.t.exec("UPDATE D00ALE SET FALETIPO = 99");
             f.filaSolicitud("D00ALE", {{"FALETIPO", 97}, {"FALETEXTO", texto300}});
         },
         "ALE",
         2,
         {{29, "P" + texto300.left(255) + " 000000"}}},
        {"alegación de otro tipo", [](RemesaFixture& f) { f.t.exec("UPDATE D00ALE SET FALETIPO = 96"); }, "ALE", 0, {}},
        {"I38 por error sin titular",
         [](RemesaFixture& f) { f.t.exec("UPDATE D00R38 SET FR38CAUSA = 2, FR38NIFTIT = NULL"); },
         "I38",
         1,
         {{85, "2 00000000 VENDIDA"}}},
        {"I38 de municipio desconocido",
         [](RemesaFixture& f) { f.t.exec("UPDATE D00R38 SET FR38CODMUN = '999'"); },
         "I38",
         0,
         {}},
        {"contrato de tabaco 12",
         [](RemesaFixture& f) { f.t.exec("UPDATE D00CTR SET FCTRNUMORD = 12"); },
         "CTR",
         1,
         {{29, "101"}}},
        {"plano del impreso 10",
         [](RemesaFixture& f) { f.t.exec("UPDATE D00CLC SET FCLCNUMIMP = 10"); },
         "CLC",
         1,
         {{29, "090001S"}}},
        {"sin documentos entregados",
         [](RemesaFixture& f) { f.t.exec("DELETE FROM D00DLC"); },
         "LCO",
         1,
         {{29, QString(72, QLatin1Char(' ')) + " 000000"}}},
        {"importe 0",
         [](RemesaFixture& f) {
             // A zero amount is written as nine zeros, so the field is not left blank.
             f.pon("D00DE3", {{"FDE3IMPRPU", 0}});
         },
         "IMP",
         1,
         {{29, ceros(9) + " 000000"}}},
        {"importe que redondea",
         [](RemesaFixture& f) {
             // Half a hundredth rounds up: 0.005 gives 000000001.
             f.pon("D00DE3", {{"FDE3IMPRPU", 0.005}});
         },
         "IMP",
         1,
         {{29, "000000001"}}},
        {"cuota de 0,29",
         [](RemesaFixture& f) {
             // Both fields have four digits of hundredths. 0.29 must give 0029 and not 0028, which
             // is what dropping the decimals of the floating point product would leave. 100 makes
             // 10000, one digit too many, and keeps the first four, 1000.
             f.pon("D00ICR", {{"FICRCUOCOO", 0.29}, {"FICRCUOSAT", 100}});
         },
         "ICR",
         1,
         {{222, "0029"}, {276, "1000"}}},
        {"cuotas de 99,99",
         [](RemesaFixture& f) {
             // 99.99 is the largest share that fits the four digits whole.
             f.pon("D00ICR", {{"FICRCUOCOO", 99.99}, {"FICRCUOSAT", 99.99}});
         },
         "ICR",
         1,
         {{222, "9999"}, {276, "9999"}}},
        {"área de 0,29",
         [](RemesaFixture& f) { f.t.exec("UPDATE D00PAG SET FPAGSUPPA = 0.29"); },
         "PC1",
         1,
         {{33, "00000029"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case gets a fixture of its own, so a change never reaches the next case. The one
        // the test inherits is not used here.
        RemesaFixture f;
        f.completa();
        // The change has to come between completa(), which lays the rows it alters, and exporta(),
        // which reads them.
        c.cambia(f);
        ASSERT_TRUE(f.exporta());
        for (const Error& e : f.prompter.errors) ADD_FAILURE() << e.description.toStdString();
        const QStringList l = f.lineasDe(QLatin1String(c.tipo));
        // This has to stop the test, because the loops below look at the first record. Cases with
        // 0 lines pass through them untouched, having neither records nor columns.
        ASSERT_EQ(l.size(), c.lineas);
        // Records of one type must be equally long: this catches a long text, such as the 300
        // characters of an ALE, that would lengthen its record alone.
        for (const QString& linea : l) EXPECT_EQ(linea.size(), l.first().size());
        // Columns count from 1 as in the table of the first test, and mid() counts from 0. Only as
        // many characters as the expected text has are compared, so a case says nothing of the
        // rest of the record.
        for (const auto& [columna, texto] : c.columnas)
            EXPECT_EQ(l.first().mid(columna - 1, texto.size()), texto) << columna;
    }
}

// A field that is not cut is written whole, so that the block's check refuses the longer line with its length
// finding instead of a value cut without a word.
TEST_F(Escritores, ValorLargoAlargaLaLinea)
{
    completa();
    // The code has 15 characters where 14 fit. It is changed in both tables alike, so that they
    // still agree on it.
    t.exec(QStringLiteral("UPDATE D00EXP SET FEXPCODEXP = 'ES0300100000012'"));
    t.exec(QStringLiteral("UPDATE D00DPG SET FDPGCODEXP = 'ES0300100000012'"));
    ASSERT_TRUE(exporta());
    const QStringList dpg = lineasDe(QStringLiteral("DPG"));
    ASSERT_EQ(dpg.size(), 1);
    // One more than the 107 columns of a DPG record, for the one character too many.
    EXPECT_EQ(dpg.first().size(), 108);
    // The 15 characters from column 31 on are the whole code. The province 03 and the V of the
    // municipality follow it, each one column later than usual.
    EXPECT_EQ(dpg.first().mid(30, 18), QStringLiteral("ES030010000001203V"));
}

// Rows of the queries without an order of their own come in the order they were stored, so the block (and its code)
// is the same every time it is written.
TEST_F(Escritores, FilasEnElOrdenEnQueSeGuardaron)
{
    completa();
    // The rows of the complete application go first, or their pages would mix with the three
    // stored below.
    t.exec(QStringLiteral("DELETE FROM D00DCE"));
    t.exec(QStringLiteral("DELETE FROM D00TAF"));
    // 3, 1, 2 runs neither up nor down, so a query that sorted by page in either direction would
    // be noticed.
    for (int parcela : {3, 1, 2}) {
        filaSolicitud("D00DCE", {{"FDCENUMIMP", 1}, {"FDCENUMPA", parcela}});
        filaSolicitud("D00TAF", {{"FTAFNUMIMP", 1}, {"FTAFNUMPA", parcela}});
    }
    ASSERT_TRUE(exporta());
    QStringList parcelas;
    // The page is the four digits after the form's single digit in column 29. The types are read
    // one after the other, so the list holds the pages of PCE first and then those of PSF.
    for (const char* tipo : {"PCE", "PSF"})
        for (const QString& l : lineasDe(QLatin1String(tipo))) parcelas << l.mid(29, 4);
    EXPECT_EQ(parcelas, (QStringList{"0003", "0001", "0002", "0003", "0001", "0002"}));
}

// The applicant's CIF/NIF in the key: a company's letter first, a foreigner's number with its last letter.
TEST_F(Escritores, ClaveDeUnaSociedadYDeUnExtranjero)
{
    const std::pair<QString, QString> casos[] = {
        {"B12345678", "B12345678 "}, {"X1234567L", "X1234567L "}, {"12345678Z", " 12345678Z"}};
    for (const auto& [cif, partes] : casos) {
        SCOPED_TRACE(cif.toStdString());
        // All cases share the test's own fixture, so what the case before left behind is cleared
        // away first.
        vacia();
        solicitante(cif, {{"FSOLNUMEXP", QStringLiteral("77")}});
        solicitud(cif, 1);
        // A DER page is enough to get one record that carries the key.
        paginas({{"FIMPNDER", 1}}, cif, 1);
        ASSERT_TRUE(exporta(cif, 1));
        // Columns 4-28: province 03, file number 77 filled to 0000077, the CIF/NIF in its ten
        // columns and six zeros. value(0) gives an empty text if no DER record came out, so the
        // comparison fails without ending the run.
        EXPECT_EQ(lineasDe(QStringLiteral("DER")).value(0).mid(3, 25), "030000077" + partes + "000000");
    }
}

}  // namespace
