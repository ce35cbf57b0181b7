/*
 * Tests ComprobacionesPrevias, the checks run before an application is prepared for printing. Each
 * test shapes the rows of one application, runs the checks and looks at the result: the findings
 * in order, the error flags, whether to go on, and an error if the run broke. A blocking finding
 * ends the run and is therefore the last one, which is why the order of the checks shows in what a
 * test has to set up first. Validation findings raise flags without blocking. The helpers live in
 * a base without a test class, so plain and parameterised fixtures share them.
 */
#include <gtest/gtest.h>

#include "applications/comprobacion_previa.h"
#include "shell/db/funciones_bdincidencias.h"
#include "shell/db/schema.h"
#include "shell/text/settings.h"
#include "shell/text/funciones_cifrado.h"
#include "validation/validacion_fixture.h"

using namespace Solicitudes;

namespace {

using IconoPrevio = HallazgoPrevio::Icono;

const QString kSinParcelas = QStringLiteral(
    "Ha marcado que no solicita ninguna línea de ayuda de superficies y no ha grabado parcelas. Deberá grabarlas "
    "antes de preparar para imprimir.");
const QString kPendientes =
    QStringLiteral("No ha solventado las alegaciones pendientes. No se podrá preparar para imprimir");
// Only the beginning of the message, for lookups by prefix; the case that expects it compares the
// full text.
const QString kCoeficientes = QStringLiteral("Ha modificado los coeficientes de amdmisibilidad");
const QString kMenor = QStringLiteral(
    "Ha solicitado IC, el solicitante es menor de edad y no tiene representante legal. No se podrá preparar para "
    "imprimir.");
const QString kSinZMZD = QStringLiteral(
    "Ha solicitado Zona Desfavorecida y no ha completado el impreso ayudas ZMZD. No se podrá preparar para imprimir");
// The heading of the notice about holdings; the tests append the lists they expect to it.
const QString kTorvel = QStringLiteral("<<Explotación declarada no inscrita en TORVEL a nombre del titular:>>");

// The flags of the print preparation in their order.
const QStringList kNombresBanderas = {
    "LetError31",   "LetError104",  "LetError112",  "leterror57",   "leterror90",   "leterror101",  "leterror102",
    "leterror105",  "leterror106",  "leterror107",  "leterror108",  "leterror109",  "leterror110",  "leterror111",
    "leterror113",  "leterror130",  "leterror7901", "LetError810",  "LetError1400", "LetError1401", "LetError1402",
    "leterror7903", "leterror7904", "leterror7905", "leterror7906", "LetError1060", "leterror7001"};

// Not derived from a gtest class, so that it can be combined with Test as well as with
// TestWithParam.
struct PreviaBase : ValidacionFixture {
    // Runs the checks on the application kCif/kSol with the fixture's own progress sink unless a
    // bar is given. The SIGPAC database is passed as it stands at this moment, so a test must open
    // it before the call.
    ResultadoPrevio comprueba(bool letModifi = false, ProgressSink* barra = nullptr)
    {
        return ComprobacionesPrevias(datos, prompter, barra ? *barra : progreso, {kCif, kSol, letModifi, sigpac.get()});
    }
    static QStringList textosDe(const ResultadoPrevio& r)
    {
        QStringList out;
        for (const HallazgoPrevio& h : r.hallazgos) out << h.texto;
        return out;
    }
    // Returns the first finding that starts with the given text, or null. The pointer refers into
    // r, so r has to outlive it. An empty text matches the first finding, whatever it says.
    static const HallazgoPrevio* busca(const ResultadoPrevio& r, const QString& inicio)
    {
        for (const HallazgoPrevio& h : r.hallazgos)
            if (h.texto.startsWith(inicio)) return &h;
        return nullptr;
    }
    // Names of the raised flags, in the order of the result.
    static QStringList banderasActivas(const ResultadoPrevio& r)
    {
        QStringList out;
        for (const auto& [nombre, valor] : r.banderas)
            if (valor) out << nombre;
        return out;
    }
    // A parcel of crop 001 on an enclosure line of its own in 03/005.
    void parcelaCompleta(int numero, const QString& lineas = QStringLiteral("A"))
    {
        parcela(1, numero, QStringLiteral("001"), lineas);
        // Crop 001 is blocked without a seed type, as the case CerealWithoutSeedType shows.
        parcelaSet(1, numero, QStringLiteral("FPAGSEMILL = 'C'"));
        lineaSimple(1, numero, 1);
    }
    QString incidenciasPath() const { return QDir(t.folder()).filePath(QStringLiteral("Incidencias.mdb")); }
    // Runs one statement on the incidences file through a connection local to this call. The file
    // and its tables must already be there; a failed ASSERT leaves only this helper.
    void incidencias(const QString& sql, const QVariantList& params = {})
    {
        SqliteDatabase db;
        ASSERT_FALSE(db.open(incidenciasPath()));
        ASSERT_FALSE(db.exec(sql, params));
    }
};

class Previa : public ::testing::Test, public PreviaBase {};

// The last finding blocks with the text and icon given, and nothing is left for the gateway's error path.
void bloqueadaCon(const ResultadoPrevio& r, const QString& texto, IconoPrevio icono = IconoPrevio::Error)
{
    // A block is a normal outcome and not an error, so seguir is false while error stays unset.
    EXPECT_FALSE(r.seguir);
    EXPECT_FALSE(r.error) << r.error.description.toStdString();
    ASSERT_FALSE(r.hallazgos.empty());
    EXPECT_EQ(r.hallazgos.back().texto, texto);
    EXPECT_TRUE(r.hallazgos.back().bloquea);
    EXPECT_EQ(r.hallazgos.back().icono, icono);
    // The findings before the last may inform but not block. The index is compared as i + 1
    // because size() is unsigned.
    for (size_t i = 0; i + 1 < r.hallazgos.size(); ++i) EXPECT_FALSE(r.hallazgos[i].bloquea);
}

TEST_F(Previa, ADeclarationOnlyApplicationWithoutParcelsIsBlocked)
{
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECNINGUN = 1"));
    const ResultadoPrevio r = comprueba();
    bloqueadaCon(r, kSinParcelas);
    // The flags are all present even though the run stopped before the validation could set any.
    EXPECT_EQ(r.banderas.size(), size_t(27));
}

TEST_F(Previa, ParcelsWithoutEnclosureLinesBlockBeforeAnyValidation)
{
    // Parcel 1 is complete and must not be listed; 2 and 5 lack their enclosure lines.
    parcelaCompleta(1);
    parcela(1, 2, QStringLiteral("001"), QStringLiteral("A"));
    parcela(1, 5, QStringLiteral("001"), QStringLiteral("A"));
    // A documents finding is deleted by the validation stage: it stays when that stage never ran.
    t.exec(QStringLiteral("INSERT INTO D00ERR (Id, FERRCIFNIF, FERRCODSOL, FERRCODERR, FERRTIPERR) VALUES (1, ?, ?, "
                          "31, 'D')"),
           {kCif, kSol});
    const ResultadoPrevio r = comprueba();
    EXPECT_FALSE(r.seguir);
    ASSERT_EQ(r.hallazgos.size(), size_t(1));
    EXPECT_TRUE(r.hallazgos.back().bloquea);
    // One line per parcel, in the order the query gives them.
    const QString texto = r.hallazgos.empty() ? QString() : r.hallazgos.back().texto;
    const QString cabecera = QStringLiteral("Las siguientes parcelas agrícolas estan incompletas:\r\n");
    const QString pie = QStringLiteral("\r\nDistribuya la superficie sembrada en los recintos");
    ASSERT_TRUE(texto.startsWith(cabecera) && texto.endsWith(pie)) << texto.toStdString();
    // With heading and closing text cut off, each parcel line still ends in a line break, so the
    // split yields an empty last element. Sorting puts it first and makes the comparison
    // independent of the order of the parcels.
    QStringList lineas =
        texto.mid(cabecera.size(), texto.size() - cabecera.size() - pie.size()).split(QStringLiteral("\r\n"));
    lineas.sort();
    EXPECT_EQ(lineas, (QStringList{QString(), QStringLiteral("Impreso: 1 Parcela: 2"),
                                   QStringLiteral("Impreso: 1 Parcela: 5")}));
    // The row inserted above is still there, which proves that the validation did not start.
    EXPECT_EQ(textos(QStringLiteral("SELECT FERRCODERR || FERRTIPERR FROM D00ERR")), QStringList{"31D"});
}

TEST_F(Previa, ParcelsWithoutAidLineBlockLikewise)
{
    parcelaCompleta(1);
    // This parcel has its enclosure line but no aid line, so it passes the previous check and
    // stops at this one.
    parcelaCompleta(3, QString());
    bloqueadaCon(comprueba(), QStringLiteral("Las siguientes parcelas agrícolas estan incompletas:\r\nImpreso: 1 "
                                             "Parcela: 3\r\n\r\nIndique el régimen de ayuda que solicita"));
}

TEST_F(Previa, TheHeaderCleanUpsHappenBeforeABlock)
{
    parcela(1, 2, QStringLiteral("001"), QStringLiteral("A"));  // blocks at the incomplete parcels
    // The only crop declared is 001, which keeps none of these header groups: the two numbers must
    // become 0 and the six texts empty, although the run ends in a block.
    t.exec(QStringLiteral("UPDATE D00DE1 SET FDE1ENTTAB = 4, FDE1APATAB = 1, FDE1RAZTAB = 'TABACOS', FDE1CIFAPA = "
                          "'B1', FDE1CIFOPC = 'F1', FDE1NOMOPC = 'OPFH', FDE1CIFCES = 'C1', FDE1NOMCES = 'CES'"));
    const ResultadoPrevio r = comprueba();
    EXPECT_FALSE(r.seguir);
    EXPECT_EQ(textos(QStringLiteral("SELECT FDE1ENTTAB, FDE1APATAB, FDE1RAZTAB, FDE1CIFAPA, FDE1CIFOPC, FDE1NOMOPC, "
                                    "FDE1CIFCES, FDE1NOMCES FROM D00DE1")),
              QStringList{"0|0||||||"});
}

TEST_F(Previa, TheHeaderCleanUpsKeepGroupsWhoseCropsAreDeclared)
{
    // Between them, crops 083 and 104 keep the three header values that the previous test saw
    // emptied.
    parcela(1, 1, QStringLiteral("083"), QStringLiteral("A"));
    parcelaSet(1, 1, QStringLiteral("FPAGCODVAR = '001'"));
    parcela(1, 2, QStringLiteral("104"), QStringLiteral("A"));
    t.exec(QStringLiteral("UPDATE D00DE1 SET FDE1ENTTAB = 4, FDE1RAZTAB = 'TABACOS', FDE1CIFOPC = 'F1'"));
    // Neither parcel has enclosure lines, so the run still blocks; the header is what matters
    // here.
    EXPECT_FALSE(comprueba().seguir);
    EXPECT_EQ(textos(QStringLiteral("SELECT FDE1ENTTAB, FDE1RAZTAB, FDE1CIFOPC FROM D00DE1")),
              QStringList{"4|TABACOS|F1"});
}

TEST_F(Previa, AnIncidence204OfThePreviousCampaignBlocksUnlessItsResolutionStarted)
{
    parcelaCompleta(1);
    parcela(1, 2, QStringLiteral("001"), QStringLiteral("A"));  // the check after it blocks
    // The incidences file is created from its schema first, because the next statement inserts
    // into one of its tables.
    ASSERT_FALSE(Schema::createAuxFile(QStringLiteral("incidences/aux/Incidencias.mdb.sql"), incidenciasPath()));
    // The CIF/NIF is stored enciphered with the program's key, and the remaining values name
    // enclosure 1/1/1 of 03/005, the one that parcel 1 declares.
    incidencias(QStringLiteral("INSERT INTO Incidencias VALUES (?, '03', '005', 1, 1, 1, '204')"),
                {Funciones::CifraXor(Settings::claveCifrado(), kCif)});
    const ResultadoPrevio r = comprueba();
    EXPECT_FALSE(r.seguir);
    // A single finding shows that this block comes before the check on incomplete parcels, which
    // parcel 2 would fail.
    ASSERT_EQ(r.hallazgos.size(), size_t(1));
    EXPECT_TRUE(r.hallazgos.back().bloquea);
    EXPECT_TRUE(r.hallazgos.back().texto.startsWith(
        QStringLiteral("Esta solicitud contiene recintos con incidencias 204 en la campaña 2012")));
    EXPECT_TRUE(r.hallazgos.back().texto.endsWith(QStringLiteral("por parte de la Tesmaria")));

    // With the resolution marked as started the 204 check lets the application pass, and the run
    // gets as far as the incomplete parcel 2.
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECRES204 = 1"));
    const ResultadoPrevio despues = comprueba();
    ASSERT_FALSE(despues.hallazgos.empty());
    EXPECT_TRUE(despues.hallazgos.back().texto.startsWith(QStringLiteral("Las siguientes parcelas")));
}

struct PastoCaso {
    // Becomes part of the test's name, so it may contain only letters, digits and underscores and
    // must be unique within the suite.
    const char* nombre;
    // Stored in FPCACOEAUT. The cases list 99 whatever the other values are, and 100 only where
    // the two CAP values differ.
    int coeficiente;
    QVariant cap;        // the enclosure's own
    QVariant capSigpac;  // SIGPAC's; invalid: no SIGPAC data
    // Whether the enclosure must appear in the blocking finding.
    bool listado;
};

class PastosComunes : public ::testing::TestWithParam<PastoCaso>, public PreviaBase {};

TEST_P(PastosComunes, CoefficientsAgainstSigpac)
{
    const PastoCaso& c = GetParam();
    // Crop 059 with variety 000 and FPAGPASCOM set makes this a parcel on common pasture, the only
    // kind these cases deal with.
    parcela(1, 1, QStringLiteral("059"), QStringLiteral("O"));
    parcelaSet(1, 1, QStringLiteral("FPAGCODVAR = '000', FPAGPASCOM = 1"));
    lineaSimple(1, 1, 1);
    // No WHERE is needed: the enclosure of the line just created is the only row.
    t.exec(QStringLiteral("UPDATE D00PCA SET FPCACODUSO = 'PA', FPCACAP = ?, FPCACOEAUT = ?"), {c.cap, c.coeficiente});
    // An invalid variant leaves SIGPAC unopened, which is a case of its own: 100 is then accepted
    // without a comparison and 99 is still listed.
    if (c.capSigpac.isValid()) {
        RecintoSigpacPrueba r;
        r.uso = QStringLiteral("PA");
        r.cap = c.capSigpac;
        abreSigpacCompleto({r});
    }
    const ResultadoPrevio r = comprueba();
    const HallazgoPrevio* h = busca(r, kCoeficientes);
    // Other findings are allowed here; only the one about coefficients must be missing.
    if (!c.listado) {
        EXPECT_EQ(h, nullptr) << textosDe(r).join('\n').toStdString();
        return;
    }
    ASSERT_NE(h, nullptr);
    bloqueadaCon(r, QStringLiteral("Ha modificado los coeficientes de amdmisibilidad o de revisión en parcelas con "
                                   "pastos en común:\r\n\r\nIguale a SigPac los coeficientes de admisibilidad o de "
                                   "revisión de los recintos:\r\n\r\n Parcela: 1 Recinto: 03 ,005 ,1 ,1 ,1\r\n"));
}

// The row CapDiffersFromSigpac, for example, sets 50 on the enclosure and 60 in SIGPAC with
// coefficient 100, and is listed for the difference alone.
INSTANTIATE_TEST_SUITE_P(Casos, PastosComunes,
                         ::testing::Values(PastoCaso{"FullAndEqual", 100, 50, 50, false},
                                           PastoCaso{"Coefficient99EvenWhenEqual", 99, 50, 50, true},
                                           PastoCaso{"CapDiffersFromSigpac", 100, 50, 60, true},
                                           PastoCaso{"WithoutSigpacFullIsNotListed", 100, 50, QVariant(), false},
                                           PastoCaso{"WithoutSigpac99IsListed", 99, 50, QVariant(), true}),
                         [](const ::testing::TestParamInfo<PastoCaso>& i) { return std::string(i.param.nombre); });

// Common pastures are shared: another applicant's row of the same enclosure says nothing of this application's lines.
class PastoPropio : public ::testing::Test, public PreviaBase {};

TEST_F(PastoPropio, AnotherApplicantsCoefficientsDoNotBlock)
{
    parcela(1, 1, QStringLiteral("059"), QStringLiteral("O"));
    parcelaSet(1, 1, QStringLiteral("FPAGCODVAR = '000', FPAGPASCOM = 1"));
    lineaSimple(1, 1, 1);
    t.exec(QStringLiteral("UPDATE D00PCA SET FPCACODUSO = 'PA', FPCACAP = 50, FPCACOEAUT = 100"));
    // Copies the enclosure to another applicant with CAP 40 and coefficient 99. In the applicant's
    // own row that 99 would block, so a query that did not filter by applicant would fail this
    // test.
    t.exec(QStringLiteral("INSERT INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, FPCAPARCE, "
                          "FPCARECINT, FPCACODUSO, FPCACAP, FPCACOEAUT) SELECT Id + 1000, '22222222J', FPCACODPRV, "
                          "FPCACODMUN, FPCAPOLIGO, FPCAPARCE, FPCARECINT, FPCACODUSO, 40, 99 FROM D00PCA"));
    const ResultadoPrevio r = comprueba();
    EXPECT_EQ(busca(r, kCoeficientes), nullptr) << textosDe(r).join('\n').toStdString();
}

TEST_F(Previa, AValidationFindingSetsItsFlagAndTheWindowStillOpens)
{
    // A parcel whose area is zero is reported by the validation (113).
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("A"), 0);
    // The seed type is given so that the run is not blocked for want of it.
    parcelaSet(1, 1, QStringLiteral("FPAGSEMILL = 'C'"));
    lineaSimple(1, 1, 1);
    // A value that has to survive the run; it is read back right after it.
    t.exec(QStringLiteral("UPDATE D00DE3 SET FDE3TIPPRD = 'G'"));
    // Keeps only the last maximum and value reported, which is enough to see whether the bar ended
    // full.
    struct Barra : ProgressSink {
        int maximo = 0, valor = 0;
        void setRange(int, int m) override { maximo = m; }
        void setValue(int v) override { valor = v; }
        void setText(const QString&) override {}
        bool cancelled() const override { return false; }
    } barra;
    const ResultadoPrevio r = comprueba(false, &barra);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FDE3TIPPRD FROM D00DE3")).toString(), QStringLiteral("G"));
    EXPECT_FALSE(r.error) << r.error.description.toStdString();
    // The text of the finding speaks of not being able to prepare for printing, yet the run goes
    // on: the refusal is carried by the flag and not by a block.
    EXPECT_TRUE(r.seguir) << textosDe(r).join('\n').toStdString();
    // The checks done, their bar is full before the preparation opens.
    EXPECT_GT(barra.maximo, 0);
    EXPECT_EQ(barra.valor, barra.maximo);
    EXPECT_EQ(banderasActivas(r), QStringList{"leterror113"});
    const HallazgoPrevio* h = busca(r, QStringLiteral("La solicitud tiene al menos un error 113."));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->texto, QStringLiteral("La solicitud tiene al menos un error 113. No se podrá preparar para imprimir "
                                       "mientras no se subsane el error\r\n\r\n"
                                       "Superficie de la parcela agrícola igual a cero."));
    EXPECT_FALSE(h->bloquea);
    QStringList nombres;
    for (const auto& b : r.banderas) nombres << b.first;
    // Compares names and order, since the result is a sequence of pairs and not a map.
    EXPECT_EQ(nombres, kNombresBanderas);
    // 113 implies an area reduction: the last notice lists it.
    const QString aviso = QStringLiteral("La/s siguiente/s incidencia/s de la solucitud implica/n reducciones de "
                                         "superficie que puede provocar que se denieguen las ayudas solicitadas: ");
    const QString ultimo = r.hallazgos.back().texto;
    ASSERT_TRUE(ultimo.startsWith(aviso) && ultimo.endsWith(QLatin1Char('.'))) << ultimo.toStdString();
    // Cuts off the introduction and the final full stop and splits the codes, so 113 has to be a
    // whole entry and other codes may stand beside it.
    EXPECT_TRUE(ultimo.mid(aviso.size()).chopped(1).split(QStringLiteral(", ")).contains(QStringLiteral("113")));
    EXPECT_EQ(r.hallazgos.back().icono, IconoPrevio::Informacion);
}

// An aid asked for without its area: the refusal says which, with each finding's own text once, in the order the
// errors list shows them.
TEST_F(Previa, TheError31RefusalCarriesTheFindingsOwnTexts)
{
    parcelaCompleta(1);
    // Two aids are requested that the wheat parcel cannot cover. Both fall under error 31, so one
    // flag and one finding carry two explanations.
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECALGODO = 1, FDECPAGALG = 1"));
    const ResultadoPrevio r = comprueba();
    EXPECT_FALSE(r.error) << r.error.description.toStdString();
    EXPECT_TRUE(banderasActivas(r).contains(QStringLiteral("LetError31"))) << textosDe(r).join('\n').toStdString();
    const HallazgoPrevio* h = busca(r, QStringLiteral("La solicitud tiene al menos un error 31."));
    ASSERT_NE(h, nullptr) << textosDe(r).join('\n').toStdString();
    EXPECT_EQ(h->texto,
              QStringLiteral("La solicitud tiene al menos un error 31. No se podrá preparar para imprimir mientras no "
                             "se subsane el error\r\n\r\n"
                             "Ha solicitado algodón y no declara superficie con la línea de ayuda correspondiente.\r\n"
                             "Ha solicitado fomento de la calidad del algodón y no declara superficie con la línea de "
                             "ayuda correspondiente."));
    EXPECT_EQ(h->icono, IconoPrevio::Error);
    EXPECT_FALSE(h->bloquea);
}

TEST_F(Previa, AValidationThatDoesNotCompleteStopsWithoutAMessageOfItsOwn)
{
    // The parcel gets its enclosure line so that the earlier checks pass and the validation is
    // reached.
    parcela(1, 1, QStringLiteral("999"), QStringLiteral("A"));  // a crop to be defined stops the area run
    lineaSimple(1, 1, 1);
    const ResultadoPrevio r = comprueba();
    // No error and no finding either: a caller sees only seguir as false and must not expect a
    // text to show.
    EXPECT_FALSE(r.seguir);
    EXPECT_FALSE(r.error);
    EXPECT_TRUE(r.hallazgos.empty()) << textosDe(r).join('\n').toStdString();
    EXPECT_FALSE(prompter.log.isEmpty());  // the run told the user itself
}

TEST_F(Previa, AnUnexpectedErrorGoesToTheGatewaysErrorPath)
{
    // Without the table a query of the checks fails, which stands for any database error.
    t.exec(QStringLiteral("DROP TABLE D00PAC"));
    const ResultadoPrevio r = comprueba();
    EXPECT_FALSE(r.seguir);
    EXPECT_TRUE(r.error);
    // The error names the procedure it is reported under, and the test fixes that name.
    EXPECT_EQ(r.error.procedure, QStringLiteral("IrAForm"));
}

struct DatosCaso {
    const char* nombre;
    // Run in order after the parcel has been created, so a statement may also change or delete
    // that parcel.
    QStringList preparacion;  // statements over the application of one complete wheat parcel
    IconoPrevio icono;
    // The whole text, compared exactly, including spaces at the end.
    QString mensaje;
};

class DatosSolicitud : public ::testing::TestWithParam<DatosCaso>, public PreviaBase {};

TEST_P(DatosSolicitud, BlockingRows)
{
    // Starts from an application that gets past the checks on incomplete parcels, so the block
    // comes from what the statements change. The comparison is with the last finding; notices
    // before it are allowed.
    parcelaCompleta(1);
    for (const QString& sql : GetParam().preparacion) t.exec(sql);
    bloqueadaCon(comprueba(), GetParam().mensaje, GetParam().icono);
}

// Some cases need more than the field they test. Those on ZMZD aid set a birth date, because the
// check on the applicant's age would block first, and add a D00ICR row, because its absence blocks
// as well. The mountain zone case also changes the zone type of municipality 03/005, so that the
// parcel lies outside the eligible ones. The pulses denomination is tried both empty and null, and
// sub-measure 7 is reached through either FPAGAMB1 or FPAGAMB2.
INSTANTIATE_TEST_SUITE_P(
    Filas, DatosSolicitud,
    ::testing::Values(
        DatosCaso{"TobaccoQualityWithoutContracts",
                  {"UPDATE D00DEC SET FDECCALTAB = 1"},
                  IconoPrevio::Error,
                  "Ha marcado que declara Calidad del Tabaco y no ha cumplimentado los datos de los contratos "
                  "realizados con las empresas de primera transformación. Deberá cumplimentarlos antes de preparar "
                  "para imprimir."},
        DatosCaso{"IntegratedProductionWithoutGroup",
                  {"UPDATE D00DEC SET FDECAPI = 1"},
                  IconoPrevio::Error,
                  "Ha solicitado alguna submedida de producción integrada y no ha cumplimentado los datos del "
                  "productor en producción integrada. Deberá cumplimentarlos antes de preparar para imprimir."},
        DatosCaso{"SucklerCowsWithoutPGR",
                  {"UPDATE D00DEC SET FDECPAGEXP = 1"},
                  IconoPrevio::Error,
                  "Ha marcado que solicita pago adicional a las explotaciones que mantienen vacas nodrizas y no ha "
                  "grabado el PGR. Deberá grabarlo antes de preparar para imprimir."},
        DatosCaso{"SugarBeetWithoutContractCopy",
                  {"UPDATE D00DE1 SET FDE1COMREM = 1"},
                  IconoPrevio::Aviso,
                  "Ha solicitado complementaria de remolacha y no ha indicado el tipo de copia de contrato que "
                  "adjunta. No se podrá preparar para imprimir"},
        DatosCaso{"CerealWithoutSeedType",
                  {"UPDATE D00PAG SET FPAGSEMILL = NULL"},
                  IconoPrevio::Error,
                  "Existe alguna parcela agrícola con cultivo cereal-oleaginosa sin tipo de semilla definida. Deberá "
                  "cumplimentarlo antes de preparar para imprimir."},
        DatosCaso{"NutsWithoutProducerOrganisation",
                  {"UPDATE D00DEC SET FDECFRUCAS = 1"},
                  IconoPrevio::Error,
                  "Incidencia 802: Ha marcado que declara Frutos de cáscara y no ha cumplimentado los datos generales "
                  "del impreso CAS. Deberá cumplimentarlos antes de preparar para imprimir."},
        DatosCaso{"PruningBiomassWithoutCessionHolder",
                  {"UPDATE D00PAG SET FPAGPODA = 1", "UPDATE D00DE1 SET FDE1CIFCES = 'B12345674'"},
                  IconoPrevio::Error,
                  "Tiene parcelas declaradas con la gestión de residuos PODA como biomasa. Debe cumplimentar los "
                  "campos 'CIF/NIF' y 'Nombre o razón social' a quien acredita la cesión de los residuos vegetales de "
                  "poda (impreso CAS). Deberá cumplimentarlos antes de preparar para imprimir.  "},
        DatosCaso{"PulsesQualityWithoutDenomination",
                  {"UPDATE D00DEC SET FDECCALLEG = 1", "UPDATE D00DE1 SET FDE1LEGNIF = ''"},
                  IconoPrevio::Error,
                  "Ha marcado calidad de las legumbres y no ha cumplimentado datos de denominación de legumbres. "
                  "Deberá grabarlo antes de preparar para imprimir."},
        DatosCaso{"PulsesQualityWithANullDenomination",
                  {"UPDATE D00DEC SET FDECCALLEG = 1", "UPDATE D00DE1 SET FDE1LEGNIF = NULL"},
                  IconoPrevio::Error,
                  "Ha marcado calidad de las legumbres y no ha cumplimentado datos de denominación de legumbres. "
                  "Deberá grabarlo antes de preparar para imprimir."},
        DatosCaso{"SinglePaymentWithoutDERForm",
                  {"UPDATE D00DEC SET FDECPUNICO = 1"},
                  IconoPrevio::Error,
                  "Ha marcado que Solicita Pago de la Ayuda al Régimen de Pago Único y no ha cumplimentado los datos "
                  "del impreso DER. Deberá cumplimentarlos antes de preparar para imprimir."},
        DatosCaso{"SubrogatedParcelWithoutHolder",
                  {"INSERT INTO D00TAF (Id, FTAFCIFNIF, FTAFCODSOL, FTAFNUMIMP, FTAFNUMPA, FTAFNIFSFO) SELECT 1, "
                   "FDECCIFNIF, FDECCODSOL, 1, 1, '33333333P' FROM D00DEC"},
                  IconoPrevio::Error,
                  "Ha declarado parcelas subrogadas de forestación a través del Delimitador de captura pero no ha "
                  "incluido los titulares pertinentes en el programa de captura Surcano. Deberá grabarlos antes de "
                  "preparar para imprimir."},
        DatosCaso{"SubMeasure7WithoutWidth",
                  {"UPDATE D00DEC SET FDECSOLSM7 = 1", "UPDATE D00PAG SET FPAGAMB2 = 'S7', FPAGANCHUR = 0"},
                  IconoPrevio::Error,
                  "Ha marcado la submedida 7 y no ha declarado el tramo de la anchura de la cubierta vegetal en alguna "
                  "parcela agrícola. Deberá cumplimentarla antes de preparar para imprimir."},
        DatosCaso{"SubMeasure7WithoutMethod",
                  {"UPDATE D00DEC SET FDECSOLSM7 = 1", "UPDATE D00PAG SET FPAGAMB1 = 'S7', FPAGANCHUR = 1"},
                  IconoPrevio::Error,
                  "Ha marcado la submedida 7 y no ha declarado en método de implantación en alguna parcela agrícola. "
                  "Deberá cumplimentarlo antes de preparar para imprimir."},
        DatosCaso{"IndividualHoldingWithoutParcels",
                  {"DELETE FROM D00PAC", "DELETE FROM D00PAG", "UPDATE D00DEC SET FDECSOLIC2 = 1",
                   "UPDATE D00SOL SET FSOLFECNAC = '1970-01-01'",
                   "INSERT INTO D00ICR (Id, FICRCIFNIF, FICRCODSOL, FICREXPIND) SELECT 1, FDECCIFNIF, FDECCODSOL, 1 "
                   "FROM D00DEC"},
                  IconoPrevio::Aviso,
                  "Ha marcado explotación individual en el impreso ayudas ZMZD y no ha declarado ninguna parcela. No "
                  "se podrá preparar para imprimir"},
        DatosCaso{"MountainZoneOutsideItsMunicipalities",
                  {"UPDATE D00DEC SET FDECSOLIC = 1", "UPDATE D00PAG SET FPAGZMZD = 'ZM'",
                   "UPDATE D00SOL SET FSOLFECNAC = '1970-01-01'",
                   "UPDATE M00MUN SET FMUNTIPZON = 'D' WHERE FMUNCODPRV = '03' AND FMUNCATAST = '005'",
                   "INSERT INTO D00ICR (Id, FICRCIFNIF, FICRCODSOL) SELECT 1, FDECCIFNIF, FDECCODSOL FROM D00DEC"},
                  IconoPrevio::Error,
                  "Solicita ayuda ZM y no tiene recintos declarados en los términos municipales elegibles para estas "
                  "ayudas."}),
    [](const ::testing::TestParamInfo<DatosCaso>& i) { return std::string(i.param.nombre); });

// A modification of an application with one complete parcel, a reason given in FDE2OBSMOD and one
// unanswered allegation. As it stands it blocks on the allegation; each test changes one thing.
class Modificacion : public Previa {
protected:
    void SetUp() override
    {
        t.exec(QStringLiteral("UPDATE D00DE1 SET FDE1MODIFI = 1"));
        t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2OBSMOD = 'Cambio de cultivo'"));
        parcelaCompleta(1);
        // An answer to an incidence without proposal nor document.
        t.exec(QStringLiteral("INSERT INTO D00AIN (Id, FAINCIFNIF, FAINNUMERO, FAINPREDOC) VALUES (1, ?, ?, 0)"),
               {kCif, kSol});
    }
};

TEST_F(Modificacion, WithoutChangedParcelsAndPendingAllegationsIsBlocked)
{
    // The parcel is not marked as changed and the allegation has no proposal, so nothing justifies
    // the modification. The icon is a warning and not an error.
    bloqueadaCon(comprueba(true), kPendientes, IconoPrevio::Aviso);
}

TEST_F(Modificacion, WithAChangedParcelOpensWithEveryFlagFalse)
{
    // A finding the flags would show if a modification looked at them.
    parcelaSet(1, 1, QStringLiteral("FPAGMODIFI = 1"));
    // One changed parcel is enough to pass, even with the allegation still unanswered.
    const ResultadoPrevio r = comprueba(true);
    EXPECT_TRUE(r.seguir) << textosDe(r).join('\n').toStdString();
    EXPECT_FALSE(r.error);
    EXPECT_EQ(r.banderas.size(), size_t(27));
    EXPECT_TRUE(banderasActivas(r).isEmpty());
}

TEST_F(Modificacion, AnsweredAllegationsLetItOpen)
{
    // Here no parcel is changed; the proposal alone settles the allegation.
    t.exec(QStringLiteral("UPDATE D00AIN SET FAINPROPU = 'Propuesta'"));
    EXPECT_TRUE(comprueba(true).seguir);
}

TEST_F(Modificacion, WithoutItsKindOfAllegationIsBlocked)
{
    // Removes the only sign of the kind of allegation that SetUp gave.
    t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2OBSMOD = NULL"));
    bloqueadaCon(comprueba(true),
                 QStringLiteral("La solicitud es una alegación y no ha marcado de que tipo de alegación "
                                "se trata en el Mantenimiento de solicitudes-Pestaña Otros "
                                "Datos-Panel de Alegaciones."));
    // Another kind is marked, so this check passes and the run stops at the pending allegation.
    // This shows which of the two comes first.
    t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2AYUMED = 1"));
    bloqueadaCon(comprueba(true), kPendientes, IconoPrevio::Aviso);
}

struct MenorCaso {
    const char* nombre;
    // Stored in FSOLFECNAC as ISO text, or null when the date was never entered.
    QVariant nacimiento;
    // Stored in FSOLNIFCON; null means that there is no legal representative.
    QVariant representante;
    QString mensaje;  // the blocking finding
};

class Menor : public ::testing::TestWithParam<MenorCaso>, public PreviaBase {};

// Every case ends in a block, because the ZMZD form is never filled in. What differs is where:
// someone of age or represented gets as far as the missing form, the others stop at the check on
// the person.
TEST_P(Menor, AllowanceOfANaturalPerson)
{
    parcelaCompleta(1);
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECSOLIC = 1"));
    t.exec(QStringLiteral("UPDATE D00SOL SET FSOLFECNAC = ?, FSOLNIFCON = ?"),
           {GetParam().nacimiento, GetParam().representante});
    bloqueadaCon(comprueba(), GetParam().mensaje, IconoPrevio::Aviso);
}

// Dates are counted from the day of the run, so the boundary stays exact. On 10 May 2013 the
// applicant born on 10 May 1995 is of age and the one born on 11 May 1995 is not. The constant
// must stand above the cases, which read it during static initialisation.
const QDate kHoyPrevia = QDate::currentDate();

INSTANTIATE_TEST_SUITE_P(
    Casos, Menor,
    ::testing::Values(
        MenorCaso{"EighteenToday", kHoyPrevia.addYears(-18).toString(Qt::ISODate), QVariant(), kSinZMZD},
        MenorCaso{"EighteenTomorrow", kHoyPrevia.addDays(1).addYears(-18).toString(Qt::ISODate), QVariant(), kMenor},
        MenorCaso{"MinorWithRepresentative", kHoyPrevia.addYears(-10).toString(Qt::ISODate),
                  QStringLiteral("22222222J"), kSinZMZD},
        MenorCaso{"NoBirthDate", QVariant(), QVariant(),
                  QStringLiteral("Ha solicitado IC y no ha introducido la fecha de nacimiento del solicitante. No se "
                                 "podrá preparar para imprimir")}),
    [](const ::testing::TestParamInfo<MenorCaso>& i) { return std::string(i.param.nombre); });

struct EmpresaCaso {
    const char* nombre;
    int tipoSociedad;
    // Decides whether a D00AUT row is inserted.
    bool autorizacion;  // a partner of form AUT recorded
    QString mensaje;    // the company finding; empty: none
    // True if the message stops the run; false if it is only a notice or there is none.
    bool bloquea;
};

class Empresa : public ::testing::TestWithParam<EmpresaCaso>, public PreviaBase {};

// Defined above the cases that copy it, because constants of a file are initialised in the order
// they appear.
const QString kSinAut =
    QStringLiteral("Solicitante perteneciente a cooperativas, sociedades o comunidades que solicita nuevas submedidas "
                   "agroambientales, subrogación o Ayuda a la primera forestación y no presenta el impreso AUT.");
const QString kSinTipoSociedad = QStringLiteral(
    "Ha solicitado Agroambientales y no ha introducido el tipo de sociedad. No se podrá preparar para imprimir");

TEST_P(Empresa, AgriEnvironmentMeasuresOfACompany)
{
    const EmpresaCaso& c = GetParam();
    const QString empresa = QStringLiteral("B12345674");
    // Turns the prepared applicant into a company. The key is repeated in the application's
    // tables, so the loop below changes it there too.
    t.exec(QStringLiteral("UPDATE D00SOL SET FSOLCIFNIF = ?, FSOLTIPSOC = ?"), {empresa, c.tipoSociedad});
    // The single argument replaces both markers: DEC gives UPDATE D00DEC SET FDECCIFNIF.
    for (const char* tabla : {"DEC", "DE1", "DE2", "DE3", "ASR", "IMP"})
        t.exec(QStringLiteral("UPDATE D00%1 SET F%1CIFNIF = ?").arg(QLatin1String(tabla)), {empresa});
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECSOLAMB = 1, FDECSOLS12 = 1"));
    if (c.autorizacion)
        t.exec(QStringLiteral("INSERT INTO D00AUT (Id, FAUTCIFNIF, FAUTCODSOL, FAUTNIFSOC) VALUES (1, ?, ?, "
                              "'11111111H')"),
               {empresa, kSol});
    // Called directly because comprueba always passes kCif, which no longer exists in these
    // tables. No SIGPAC database is given.
    const ResultadoPrevio r = ComprobacionesPrevias(datos, prompter, progreso, {empresa, kSol, false, nullptr});
    EXPECT_FALSE(r.error) << r.error.description.toStdString();
    const QStringList todos = textosDe(r);
    // Checks both directions: the notice appears where it is expected and nowhere else.
    EXPECT_EQ(todos.contains(kSinAut), c.mensaje == kSinAut) << todos.join('\n').toStdString();
    if (c.bloquea) {
        bloqueadaCon(r, c.mensaje, IconoPrevio::Aviso);
    } else {
        EXPECT_TRUE(r.seguir) << todos.join('\n').toStdString();
        EXPECT_FALSE(todos.contains(kSinTipoSociedad));
    }
    // An empty message matches the first finding by prefix, so the icon is checked only if a
    // message was expected.
    if (const HallazgoPrevio* h = c.bloquea ? nullptr : busca(r, c.mensaje); h && !c.mensaje.isEmpty()) {
        EXPECT_EQ(h->icono, IconoPrevio::Informacion);
    }
}

// Type 0 blocks because the company type is missing. Type 1 gets the notice only while no partner
// is recorded, and type 6 gets none even without one.
INSTANTIATE_TEST_SUITE_P(Casos, Empresa,
                         ::testing::Values(EmpresaCaso{"WithoutCompanyType", 0, false, kSinTipoSociedad, true},
                                           EmpresaCaso{"CooperativeWithoutAUT", 1, false, kSinAut, false},
                                           EmpresaCaso{"CooperativeWithAUT", 1, true, QString(), false},
                                           EmpresaCaso{"Type6WithoutAUT", 6, false, QString(), false}),
                         [](const ::testing::TestParamInfo<EmpresaCaso>& i) { return std::string(i.param.nombre); });

// An application with two holdings declared for livestock measures, and an incidences file whose
// register each test fills in its own way.
class Torvel : public Previa {
protected:
    void SetUp() override
    {
        parcelaCompleta(1);
        ASSERT_FALSE(Schema::createAuxFile(QStringLiteral("incidences/aux/Incidencias.mdb.sql"), incidenciasPath()));
        // The notice shows species by these names and not by their codes.
        t.exec(QStringLiteral("INSERT INTO M00SP4 (FSP4CODESP, FSP4NOMESP) VALUES ('Z1', 'OVINO'), ('Z2', 'CAPRINO')"));
        // Holding 1 under two sub-measures, registered with another holder; holding 2 not registered.
        t.exec(QStringLiteral("INSERT INTO D00RAZ (Id, FRAZCIFNIF, FRAZCODSOL, FRAZCODEXP, FRAZESPECI) VALUES (1, ?, "
                              "?, 'ES030050000001', 'Z1')"),
               {kCif, kSol});
        // Rows of D00RAZ appear in the notice as SM2 and those of D00EX4 as SM4, so holding 1 is
        // declared under both.
        t.exec(QStringLiteral("INSERT INTO D00EX4 (Id, FEX4CIFNIF, FEX4CODSOL, FEX4CODEXP, FEX4ESPECI) VALUES (1, ?, "
                              "?, 'ES030050000001', 'Z1'), (2, ?, ?, 'ES030050000002', 'Z2')"),
               {kCif, kSol, kCif, kSol});
    }
};

TEST_F(Torvel, HoldingsAgainstTheRegister)
{
    // Holding 1 has its declared species Z1 under another holder, and the applicant's own entry
    // has Z2. Holding 2 has no entry.
    incidencias(QStringLiteral("INSERT INTO M00ENS VALUES ('ES030050000001', '99999999R', 'Z1'), "
                               "('ES030050000001', ?, 'Z2')"),
                {kCif});
    const ResultadoPrevio r = comprueba();
    const HallazgoPrevio* h = busca(r, kTorvel);
    ASSERT_NE(h, nullptr) << textosDe(r).join('\n').toStdString();
    // Holding 1 appears once under the other holder although two measures declare it. Holding 2
    // appears twice: with an empty registered species and as not registered.
    EXPECT_EQ(h->texto, kTorvel + QStringLiteral("\r\n\r\nExplotaciones registradas con otro DNI/CIF:\r\n"
                                                 "->ES030050000001\r\n\r\n"
                                                 "Explotaciones registradas con diferente especie en TORVEL:\r\n"
                                                 "  MEDIDA:  SM4  ->ES030050000002  ESP.DECLARADA: CAPRINO  "
                                                 "ESP.TORVEL: \r\n\r\n"
                                                 "Explotaciones no registradas en TORVEL:\r\n->ES030050000002\r\n"));
    EXPECT_EQ(h->icono, IconoPrevio::Informacion);
    EXPECT_FALSE(h->bloquea);
    // The shared connection to the incidences file must be gone when the run ends.
    EXPECT_EQ(Funciones::oDatosIncidencias(), nullptr);
}

// The register's notice is told before the validation runs start: the first run's progress finds it shown.
TEST_F(Torvel, TheNoticeIsShownBeforeTheValidationRuns)
{
    // Watches the progress to learn what the user had been told at the moment the validation
    // began.
    struct Vigia : ProgressSink {
        explicit Vigia(const FakePrompter& p) : prompter(p) {}
        const FakePrompter& prompter;
        std::optional<QStringList> alValidar;  // what the user had been told when the first run moved the bar
        void setRange(int, int) override {}
        void setValue(int valor) override
        {
            // Only the first positive value counts; later ones would also include notices shown
            // afterwards.
            if (valor > 0 && !alValidar) alValidar = prompter.texts();
        }
        void setText(const QString&) override {}
        bool cancelled() const override { return false; }
    } vigia(prompter);
    const ResultadoPrevio r = ComprobacionesPrevias(datos, prompter, vigia, {kCif, kSol, false, sigpac.get()});
    ASSERT_NE(busca(r, kTorvel), nullptr) << textosDe(r).join('\n').toStdString();
    ASSERT_TRUE(vigia.alValidar.has_value());
    // Exactly one message so far, the register's notice.
    ASSERT_EQ(vigia.alValidar->size(), 1) << vigia.alValidar->join('\n').toStdString();
    EXPECT_TRUE(vigia.alValidar->at(0).startsWith(kTorvel));
    // The run has shown all its findings itself, and the count tells the caller so.
    EXPECT_EQ(r.mostrados, r.hallazgos.size());
}

TEST_F(Torvel, ASpeciesNotRegisteredListsTheRegisteredOnes)
{
    // Holding 1 is registered for the applicant only with Z2, while Z1 is declared, so both
    // measures list it with CAPRINO. Holding 2 has Z1 and Z2; the declared Z2 is among them and it
    // is not listed.
    incidencias(QStringLiteral("INSERT INTO M00ENS VALUES ('ES030050000001', ?, 'Z2'), ('ES030050000002', ?, 'Z1'), "
                               "('ES030050000002', ?, 'Z2')"),
                {kCif, kCif, kCif});
    const ResultadoPrevio r = comprueba();
    const HallazgoPrevio* h = busca(r, kTorvel);
    ASSERT_NE(h, nullptr) << textosDe(r).join('\n').toStdString();
    EXPECT_EQ(h->texto, kTorvel + QStringLiteral("\r\n\r\n\r\n"
                                                 "Explotaciones registradas con diferente especie en TORVEL:\r\n"
                                                 "  MEDIDA:  SM2  ->ES030050000001  ESP.DECLARADA: OVINO  "
                                                 "ESP.TORVEL:  CAPRINO\r\n"
                                                 "  MEDIDA:  SM4  ->ES030050000001  ESP.DECLARADA: OVINO  "
                                                 "ESP.TORVEL:  CAPRINO\r\n\r\n"));
}

TEST_F(Torvel, AMissingRegisterTableIsCreatedEmpty)
{
    // Leaves an incidences file without the register's table, which the run has to cope with.
    incidencias(QStringLiteral("DROP TABLE M00ENS"));
    const ResultadoPrevio r = comprueba();
    const HallazgoPrevio* h = busca(r, kTorvel);
    ASSERT_NE(h, nullptr) << textosDe(r).join('\n').toStdString();
    // Nothing is registered, so all declarations are listed, one line for each: holding 1 twice,
    // for its two measures, and holding 2 once.
    EXPECT_TRUE(h->texto.endsWith(QStringLiteral("Explotaciones no registradas en TORVEL:\r\n->ES030050000001\r\n"
                                                 "->ES030050000001\r\n->ES030050000002\r\n")))
        << h->texto.toStdString();
    // Opens the file again after the run to see that the table now exists and has no rows.
    SqliteDatabase db;
    ASSERT_FALSE(db.open(incidenciasPath()));
    SqliteStatement st = db.prepare(QStringLiteral("SELECT count(*) FROM M00ENS"));
    ASSERT_EQ(st.step(), SQLITE_ROW);
    EXPECT_EQ(st.column(0).toInt(), 0);
}

}  // namespace
