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
    // An application with a row of every record the import reads, its page counts as its records give them.
    void importable()
    {
        const auto S = [](const char* s) { return QString::fromUtf8(s); };
        solicitante(kCif, {{"FSOLAPELL1", S("GARCÍA")}, {"FSOLAPELL2", S("PÉREZ")}, {"FSOLNOMBRE", S("JUAN")},
                           {"FSOLTRATAM", 1}, {"FSOLDIRECC", S("CALLE MAYOR 1")}, {"FSOLTELEFO", S("976123456")},
                           {"FSOLEMAIL", S("juan@correo.es")}, {"FSOLMOVIL", S("600111222")}, {"FSOLCODPOS", S("03001")},
                           {"FSOLCODPRV", S("03")}, {"FSOLCODMUN", S("001")}, {"FSOLNUMEXP", S("0004321")},
                           {"FSOLNIFCON", S("87654321X")}, {"FSOLAP1CON", S("LÓPEZ")}, {"FSOLAP2CON", S("RUIZ")},
                           {"FSOLNOMCON", S("ANA")}, {"FSOLTRATAMRL", 2}, {"FSOLREGMAT", 1},
                           {"FSOLFECNAC", S("1925-05-17")}, {"FSOLDERTOD", 1}, {"FSOLDERPAR", 1}, {"FSOLUGMPRF", 12.35}});
        fila(QStringLiteral("D00BSO"), {{"FBSOCIFNIF", kCif}, {"FBSOCODBAN", S("2100")}, {"FBSOCODSUC", S("0001")},
                                        {"FBSODIGCON", S("12")}, {"FBSOCUENTA", S("1234567890")}});
        solicitud();
        pon("D00DEC", {{"FDECPUNICO", 1}, {"FDECSOLPAC", 1}, {"FDECSOLAMB", 1}, {"FDECFOTCIF", 1}, {"FDECSOLS1A", 1},
                       {"FDECANTCIF", 1}, {"FDECCAMFOT", 2011}, {"FDECRES204", 1}, {"FDECDCDG", 42}, {"FDECPAGCAR", 1}});
        pon("D00DE1", {{"FDE1FECIMP", S("2013-04-15")}});
        pon("D00DE2", {{"FDE2NUMVER", S("1450")}, {"FDE2FECVER", S("010213")}, {"FDE2VERIMP", S("1450")}, {"FDE2DCIMP", 12345}});
        pon("D00DE3", {{"FDE3TIPPRD", S("P")}});
        pon("D00ASR", {{"FASRRPUTOT", 3.5}, {"FASRRPUSEC", 3.5}, {"FASRAMBTOT", 0.29}, {"FASROTRREG", 12.34}});
        paginas({{"FIMPNDG", 1}, {"FIMPNDER", 1}, {"FIMPNDERDE", 1}, {"FIMPNRAS", 1}, {"FIMPNPAC1", 1}, {"FIMPNCER", 1},
                 {"FIMPNPGR", 1}, {"FIMPNVN0", 1}, {"FIMPNOVCAL", 1}, {"FIMPNLAC", 1}, {"FIMPNGANA", 1},
                 {"FIMPNCOM", 1}, {"FIMPNAUT", 1}});
        fila(QStringLiteral("D00DER"), {{"FDERCIFNIF", kCif}, {"FDERNUMORD", 1}, {"FDERID", S("DPU031234567890")},
                                        {"FDERNUMDER", 31234567890LL}, {"FDERORIGEN", S("01")}, {"FDERTIPDER", 2},
                                        {"FDERIMPORT", 250.5}, {"FDERSUPERF", 1.25}, {"FDERCMAORI", S("01")},
                                        {"FDERJUSSUP", 1}, {"FDERTIPAUX", 3}});
        filaSolicitud("D00PGR", {{"FPGRLISSOC", 1}, {"FPGRCEBCIF", S("B03111111")}, {"FPGRCODCAU", S("01")}, {"FPGRLIBREG", 1}});
        fila(QStringLiteral("D00EXP"), {{"FEXPCIFNIF", kCif}, {"FEXPNUMORD", 1}, {"FEXPCODEXP", S("ES030010000001")},
                                        {"FEXPCODPRV", S("03")}, {"FEXPCODMUN", S("001")}, {"FEXPTIPEXP", 3}});
        filaSolicitud("D00DPG", {{"FDPGNUMORD", 1}, {"FDPGCODEXP", S("ES030010000001")}, {"FDPGORDEXP", 1}});
        filaSolicitud("D00PRO", {{"FPRONUMORD", 1}, {"FPRODNIPRO", S("22222222J")}});
        filaSolicitud("D00RPG", {{"FRPGCODEXP", S("ES030010000001")}, {"FRPGNUMIMP", 1}, {"FRPGNUMPA", 1}, {"FRPGNUMPAC", 1},
                                 {"FRPGCODPRV", S("03")}, {"FRPGCODMUN", S("005")}, {"FRPGPOLIGO", 7}, {"FRPGPARCE", 123},
                                 {"FRPGRECINT", 4}, {"FRPGSUPDEC", 2.5}});
        filaSolicitud("D00VN0", {{"FVN0VENDIR", 1}, {"FVN0NUMMAX", 1}});
        filaSolicitud("D00OVC", {{"FOVCCERLEC", 1}, {"FOVCRAZAGR", S("ASOCIACIÓN OVINA")}, {"FOVCCIFAGR", S("G03222222")},
                                 {"FOVCDIRAGR", S("PLAZA 2")}, {"FOVCTELAGR", S("976000000")}, {"FOVCCPOAGR", S("03002")},
                                 {"FOVCLIBREG", 1}});
        filaSolicitud("D00LAC", {{"FLACMAXCAL", 1}});
        filaSolicitud("D00GAN", {{"FGANTRHSM4", 1}});
        filaSolicitud("D00SM1", {{"FSM1NUMORD", 1}, {"FSM1CODEXP", S("ES030010000001")}});
        filaSolicitud("D00RAZ", {{"FRAZNUMORD", 1}, {"FRAZESPECI", S("01")}, {"FRAZRAZA", S("001")},
                                 {"FRAZCODEXP", S("ES030010000001")}});
        filaSolicitud("D00EX4", {{"FEX4NUMORD", 1}, {"FEX4ESPECI", S("02")}, {"FEX4CODEXP", S("ES030010000001")}});
        fila(QStringLiteral("D00PCA"), {{"FPCACIFNIF", kCif}, {"FPCACODPRV", S("03")}, {"FPCACODMUN", S("005")},
                                        {"FPCAPOLIGO", 7}, {"FPCAPARCE", 123}, {"FPCARECINT", 4}, {"FPCANUMORD", 1},
                                        {"FPCASUPCAT", 4.0}, {"FPCACAP", 100}, {"FPCACOEAUT", 5}, {"FPCAALESIG", 1},
                                        {"FPCANUMALM", 30}});
        filaSolicitud("D00PAG", {{"FPAGNUMIMP", 1}, {"FPAGNUMPA", 1}, {"FPAGNUMORD", 1}, {"FPAGCODPRD", S("001")},
                                 {"FPAGCODVAR", S("...")}, {"FPAGSUPPA", 3.5}, {"FPAGSECREG", S("S")},
                                 {"FPAGLINAYU", S("A")}, {"FPAGAMB1", S("1A")}, {"FPAGZMZD", S("ZM")}, {"FPAGANCHUR", 1},
                                 {"FPAGFORNEX", S("00000000123")}});
        filaSolicitud("D00PAC", {{"FPACNUMIMP", 1}, {"FPACNUMPA", 1}, {"FPACNUMPAC", 1}, {"FPACNUMORD", 1},
                                 {"FPACCODPRV", S("03")}, {"FPACCODMUN", S("005")}, {"FPACPOLIGO", 7}, {"FPACPARCE", 123},
                                 {"FPACRECINT", 4}, {"FPACSUPSEM", 3.5}, {"FPACSUPSOL", 3.25}, {"FPACNUMALM", 12}});
        // Maintenance works of a parcel without Q or Z: the import's own count gives the form no page.
        filaSolicitud("D00DCE", {{"FDCENUMIMP", 1}, {"FDCENUMPA", 1}, {"FDCEEXPFOR", S("00000000123")}, {"FDCEREPMAR", 1},
                                 {"FDCEAPORCA", 2}, {"FDCEOTROS", S("DESBROCE")}});
        filaSolicitud("D00CRQ", {{"FCRQNUMIMP", 1}, {"FCRQPARCE", 1}, {"FCRQPOLIGO", 1}, {"FCRQORDEN", 1},
                                 {"FCRQUTM_X", 712345.67}, {"FCRQUTM_Y", 4401234.0}});
        filaSolicitud("D00AUT", {{"FAUTNUMORD", 1}, {"FAUTNIFSOC", S("66666666Q")}, {"FAUTAPE1SOC", S("SOCIO")},
                                 {"FAUTNOMBRE", S("LUIS")}});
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
