#include <gtest/gtest.h>

#include "remesa_fixture.h"
#include "remittance/verificacion.h"

namespace {

class Exportar : public ::testing::Test, public RemesaFixture {};

// Records what the block writer shows on the caller's progress bar.
class BarraVista : public ProgressSink {
public:
    QList<int> valores;
    QStringList textos;
    void setRange(int, int) override {}
    void setValue(int v) override { valores << v; }
    void setText(const QString& t) override { textos << t; }
    bool cancelled() const override { return false; }
};

TEST_F(Exportar, ComplementariaDeRemolachaSinDG0NiCierre)
{
    completa();
    pon("D00DE1", {{"FDE1COMREM", 1}});
    paginas({{"FIMPNREM", 1}});
    ASSERT_TRUE(exporta());
    const QStringList t = tipos();
    EXPECT_TRUE(t.contains(QStringLiteral("DG7")));
    EXPECT_TRUE(t.contains(QStringLiteral("LC7")));
    EXPECT_TRUE(t.contains(QStringLiteral("ERR")));
    EXPECT_TRUE(t.contains(QStringLiteral("ALE")));
    for (const char* ausente : {"DG0", "LCO", "ADI", "IMP", "I38"})
        EXPECT_FALSE(t.contains(QLatin1String(ausente))) << ausente;
    EXPECT_EQ(t.last(), QStringLiteral("ALE"));
}

TEST_F(Exportar, ModificacionTerminaTrasLosCroquis)
{
    completa();
    filaSolicitud("D00CRS", {{"FCRSNUMIMP", 1}, {"FCRSNUMPA", 1}});
    const QStringList area{"*", "DG0", "DER", "DED", "RAS", "PC1", "CER", "PCE", "SFO", "PSF", "CRQ", "CRS"};
    ASSERT_TRUE(exporta(kCif, kSol, true));
    EXPECT_EQ(tipos(), area);

    vacia();
    paginas({{"FIMPNMGEN", 1}});
    filaSolicitud("D00ALE", {{"FALETIPO", 99}, {"FALETEXTO", QStringLiteral("OTRA")}});
    ASSERT_TRUE(exporta(kCif, kSol, true));
    EXPECT_EQ(tipos(), area + QStringList({"ALE", "ALE"}));
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(Exportar, SinPaginasPasaPorDiagnosticoAlegacionesYCierre)
{
    solicitante(kCif);
    solicitud();
    filaSolicitud("D00ERR", {{"FERRCODERR", 10}, {"FERRNUMERO", 1}, {"FERRTIPERR", QStringLiteral("C")}});
    filaSolicitud("D00ALE", {{"FALETIPO", 98}, {"FALETEXTO", QStringLiteral("X")}});
    filaSolicitud("D00ADI", {});
    filaSolicitud("D00R38", {{"FR38CODPRV", QStringLiteral("03")}, {"FR38CODMUN", QStringLiteral("005")}});
    ASSERT_TRUE(exporta());
    EXPECT_EQ(tipos(), (QStringList{"*", "ERR", "ALE", "ADI", "IMP", "I38"}));

    vacia();
    for (const char* tabla : {"D00ERR", "D00ALE", "D00ADI", "D00R38", "D00DE3"})
        t.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabla)));
    ASSERT_TRUE(exporta());
    EXPECT_EQ(lineas(), QStringList{QStringLiteral("*12345678Z")});
}

TEST_F(Exportar, LeyendasYAvanceDeLaBarra)
{
    solicitante(kCif, {{"FSOLAPELL1", QStringLiteral("ROS")}, {"FSOLNOMBRE", QStringLiteral("EVA")}});
    solicitud();
    paginas({{"FIMPNDG", 1}});
    BarraVista vista;
    Remesar::BarraProgreso barra{vista, 3, 100};
    ASSERT_TRUE(Remesar::Exportar(datos, prompter, kCif, kSol, ruta, barra, false));
    const QString prefijo = QStringLiteral("12345678Z ROS  EVA      Procesando ");
    EXPECT_EQ(vista.textos,
              (QStringList{prefijo + "DG...", prefijo + "LISTADO COMPROBACION...", prefijo + "DIAGNOSTICO...",
                           prefijo + "ALEGACIONES...", prefijo + "CONTROL ADMINISTRATIVO...", prefijo + "IMPORTES...",
                           prefijo + "I38..."}));
    // One after DG0, DED, REM, the two sketch steps, each of steps 12 to 18 and 20 to 27, and after IMP.
    EXPECT_EQ(barra.valor, 3 + 5 + 7 + 8 + 1);
    EXPECT_EQ(vista.valores.last(), barra.valor);

    // A value past the bar's end stays at the end.
    vacia();
    Remesar::BarraProgreso corta{vista, 0, 4};
    ASSERT_TRUE(Remesar::Exportar(datos, prompter, kCif, kSol, ruta, corta, false));
    EXPECT_EQ(corta.valor, 4);
    EXPECT_EQ(vista.valores.last(), 4);
}

// A block through every step that moves the bar fills the share of the bar that the run gives each application of
// its kind: an ordinary one, and a modification, whose block ends after the allegations.
TEST_F(Exportar, UnBloqueQuePasaPorCadaPasoLlenaLaParteDeLaBarraDeSuSolicitud)
{
    completa();
    paginas({{"FIMPNREM", 1}, {"FIMPNMGEN", 1}});
    filaSolicitud("D00CRS", {{"FCRSNUMIMP", 1}, {"FCRSNUMPA", 1}});
    BarraVista vista;
    for (const bool modificacion : {false, true}) {
        SCOPED_TRACE(modificacion);
        vacia();
        Remesar::BarraProgreso barra{vista, 0, 1000};
        ASSERT_TRUE(Remesar::Exportar(datos, prompter, kCif, kSol, ruta, barra, modificacion));
        EXPECT_EQ(barra.valor, Remesar::AvanceBloque(modificacion));
    }
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(Exportar, UnEscritorQueFallaDetieneElBloque)
{
    completa();
    t.exec(QStringLiteral("UPDATE D00DER SET FDERID = ?"), {QStringLiteral("ES\u0142")});  // no Windows-1252 byte
    EXPECT_FALSE(exporta());
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors.first().module, QStringLiteral("Remesar"));
    EXPECT_EQ(prompter.errors.first().procedure, QStringLiteral("ExportarDED"));
    // What was appended stays for the caller to remove; nothing after the failed record is written.
    EXPECT_EQ(tipos(), (QStringList{"*", "DG0", "DER"}));
}

TEST_F(Exportar, ElFicheroDebeExistir)
{
    completa();
    QFile::remove(ruta);
    EXPECT_FALSE(exporta());
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors.first().procedure, QStringLiteral("Exportar"));
    EXPECT_FALSE(QFile::exists(ruta));
}

TEST_F(Exportar, DejaLasFilasDeLaSolicitudEnLosBuferes)
{
    completa();
    ASSERT_TRUE(exporta());
    for (const char* tabla : {"D00IMP", "D00SOL", "D00DE2", "D00DEC", "D00DE1"}) {
        Error e;
        (void)datos.Campo(QLatin1String(tabla), QStringLiteral("Id"), e);
        EXPECT_FALSE(e) << tabla;
    }
    EXPECT_EQ(datos.Campo(QStringLiteral("D00IMP"), QStringLiteral("FIMPNLISTC")).toInt(), 2);
}

// Each PC writer keeps to its forms, so an application of forms 1 and 7 gives lines of both lengths that pass.
TEST_F(Exportar, FormulariosUnoYSietePasanLaVerificacion)
{
    completa();
    parcelaSiete();
    ASSERT_TRUE(exporta());
    ASSERT_EQ(lineasDe(QStringLiteral("PC1")).size(), 1);
    ASSERT_EQ(lineasDe(QStringLiteral("PC7")).size(), 1);
    EXPECT_EQ(lineasDe(QStringLiteral("PC1")).first().size(), 391);
    EXPECT_EQ(lineasDe(QStringLiteral("PC7")).first().size(), 155);
    QList<Remesar::IncidenciaRemesa> incidencias;
    EXPECT_TRUE(Remesar::VerificacionPOSTERIOR(datos, prompter, kCif, kSol, ruta, incidencias, false, carpeta, nombre));
    EXPECT_TRUE(incidencias.isEmpty());
}

// A holding code longer than its field is written whole; the check refuses the line for its length.
TEST_F(Exportar, ValorLargoNoPasaLaVerificacion)
{
    completa();
    t.exec(QStringLiteral("UPDATE D00EXP SET FEXPCODEXP = 'ES0300100000012'"));
    t.exec(QStringLiteral("UPDATE D00DPG SET FDPGCODEXP = 'ES0300100000012'"));
    ASSERT_TRUE(exporta());
    const int n = int(tipos().indexOf(QStringLiteral("DPG")));
    QList<Remesar::IncidenciaRemesa> incidencias;
    EXPECT_FALSE(
        Remesar::VerificacionPOSTERIOR(datos, prompter, kCif, kSol, ruta, incidencias, false, carpeta, nombre));
    ASSERT_EQ(incidencias.size(), 1);
    EXPECT_EQ(incidencias.first().texto, QStringLiteral("Longitud de la linea %1 (DPG) incorrecta").arg(n));
}

// The applicant's row is read for the block, whatever row the caller's buffer holds.
TEST_F(Exportar, ClaveDelSolicitanteDelBloque)
{
    completa();
    solicitante(QStringLiteral("87654321X"),
                {{"FSOLNUMEXP", QStringLiteral("999")}, {"FSOLCODENT", QStringLiteral("203100001")}});
    Error e;
    ASSERT_TRUE(
        datos.LeerFila(QStringLiteral("D00SOL"), QStringLiteral("FSOLCIFNIF = ?"), {QStringLiteral("87654321X")}, e));
    ASSERT_TRUE(exporta());
    EXPECT_EQ(lineasDe(QStringLiteral("DER")).first().mid(3, 25), QStringLiteral("030004321 12345678Z000000"));
    EXPECT_EQ(lineasDe(QStringLiteral("DG0")).first().mid(57, 13), QStringLiteral("1030100010000"));
}

}  // namespace
