/*
 * Checks RecuperaSuperficies and OfreceRecuperarSuperficies, which copy an applicant's parcels and
 * their lines from a campaign file into an open application. Parcels end up in D00PAG, lines in
 * D00PAC and the enclosures they refer to in D00PCA, after passing the crop tables, SIGPAC and the
 * list of changed enclosures prepared in SetUp. The long first test traces one whole previous
 * declaration; the others isolate letters, widths, refusals, failures and the offer. The two
 * campaigns follow different rules for conversion, requested areas and progress, so many tests run
 * both, and their rows then add up in the same application.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <limits>

#include "applications/recuperar_marcas.h"
#include "applications/recuperar_superficies.h"
#include "applications/solicitud.h"
#include "shell/db/solicitud_cerrada.h"
#include "shell/ado_fixture.h"
#include "shell/db/cclasedatosdao.h"
#include "shell/db/funciones_solicitud.h"
#include "shell/db/schema.h"
#include "shell/db_snapshot.h"
#include "support/campaign_db.h"
#include "support/ventana_lecturas.h"

using namespace Solicitudes;
using Funciones::Campana;

namespace {

const QString kCifSup = QStringLiteral("12345678Z");
// A second applicant, whose parcels and lines must never reach the first one's application.
const QString kOtroSup = QStringLiteral("87654321X");

// The window's progress bar as the recovery drives it.
class BarraGrabada : public ProgressWindow, public ProgressSink {
public:
    QStringList log;
    // Plays both parts, the window and the sink it hands out, so that showing, range, values,
    // texts and hiding land in one list in the order they happen.
    ProgressSink& Muestra(const QString&, const QString& etiqueta, bool) override
    {
        log << QStringLiteral("muestra ") + etiqueta;
        return *this;
    }
    void Oculta() override { log << QStringLiteral("oculta"); }
    void setRange(int minimo, int maximo) override { log << QStringLiteral("rango %1-%2").arg(minimo).arg(maximo); }
    void setValue(int valor) override { log << QStringLiteral("valor %1").arg(valor); }
    void setText(const QString& texto) override { log << texto; }
    // Never cancels, so a run that stops early under this bar stopped for another reason.
    bool cancelled() const override { return false; }
};

// Leaves every test with crop tables of known content, application 1 open for kCifSup, and the
// incidences and SIGPAC files in the same folder as the campaign files. Tests add only the parcels
// and lines they need.
class RecuperaSup : public ::testing::Test, public AdoFixture {
protected:
    CampaignDb actual{t.folder(), Campana::Actual};
    CampaignDb anterior{t.folder(), Campana::Anterior};
    // Held by pointer so that recupera can pass null instead and run as if no SIGPAC file were at
    // hand.
    std::unique_ptr<cClaseDatosDAO> sigpac = std::make_unique<cClaseDatosDAO>();
    BarraGrabada barra;

    void SetUp() override
    {
        // Crops: form and allowed letters; varieties; one conversion of the previous campaign.
        for (const char* tabla : {"M00PRD", "M00VAR", "M00CPV"})
            t.exec(QStringLiteral("DELETE FROM ") + QLatin1String(tabla));
        // Each row is a crop code, the form it belongs to, the aid letters it admits and its
        // varieties. The gaps matter: 101 has no varieties at all, 001 has only "..." and 060 has
        // both "000" and "...", which is where the variety rules differ.
        const QList<std::tuple<const char*, int, const char*, QStringList>> productos = {
            {"001", 1, "AU", {"..."}},
            {"003", 1, "AU", {"000"}},
            {"009", 1, "ADEIJKLU", {"..."}},
            {"200", 2, "AR", {"..."}},
            {"101", 1, "AU", {}},
            {"051", 3, "AU", {"002"}},
            {"050", 3, "AU", {"003"}},
            {"060", 1, "AU", {"000", "..."}},
        };
        int id = 0;
        for (const auto& [codigo, impreso, lineas, variedades] : productos) {
            t.exec(QStringLiteral("INSERT INTO M00PRD (FPRDCODIGO, FPRDIMPRES, FPRDLINAYU) VALUES (?, ?, ?)"),
                   {QLatin1String(codigo), impreso, QLatin1String(lineas)});
            for (const QString& v : variedades)
                t.exec(QStringLiteral("INSERT INTO M00VAR (Id, FVARCODPRD, FVARCODIGO) VALUES (?, ?, ?)"),
                       {++id, QLatin1String(codigo), v});
        }
        // Crop 050 with variety 001 turns into crop 051 with variety 002. Only the previous
        // campaign applies this; in the present one the same pair is left out.
        t.exec(QStringLiteral("INSERT INTO M00CPV VALUES ('050', '001', '051', '002')"));
        // Every test therefore starts with an application that exists, is open and has no parcels.
        nueva(kCifSup, 1);

        // The agency lists enclosure 03-005 1/30/1 as changed.
        const QString incidencias = QDir(t.folder()).filePath(QStringLiteral("Incidencias.mdb"));
        // These calls return something that tests true when they fail, which is why success is
        // asserted with ASSERT_FALSE here and below.
        ASSERT_FALSE(Schema::createAuxFile(QStringLiteral("incidences/aux/Incidencias.mdb.sql"), incidencias));
        SqliteDatabase inc;
        ASSERT_FALSE(inc.open(incidencias));
        // Because of this entry, enclosure 30/1 keeps the area given in the campaign file, 3.33,
        // instead of the 5.00 that its SIGPAC row would give.
        ASSERT_FALSE(inc.exec(QStringLiteral(
            "INSERT INTO ConvSigPac (PROV_A, MUN_A, POL_A, PARC_A, RECINTO_A) VALUES ('03', '005', 1, 30, 1)")));
        inc.close();

        const QString ruta = QDir(t.folder()).filePath(QStringLiteral("SIGPAC13.MDB"));
        SqliteDatabase s;
        ASSERT_FALSE(s.open(ruta, SqliteDatabase::Mode::Create));
        // FSIGCODMUN joins province and municipality, so 03 and 005 are looked up as 03005. Areas
        // are stored a hundred times larger than in D00PCA: 234.567 comes out as 2.35. The counts
        // run from 1 to 6 in the first row so that two swapped columns would show up.
        ASSERT_FALSE(s.execScript(QStringLiteral(
            "CREATE TABLE SigPac2013 (FSIGCODMUN TEXT, FSIGPOLIGO INTEGER, FSIGPARCE INTEGER, FSIGRECINT INTEGER, "
            "FSIGCODUSO TEXT, FSIGSUPTOT REAL, FSIGCAP INTEGER, FSIGAUTOEV INTEGER, FSIGNUMALM INTEGER, "
            "FSIGNUMPIS INTEGER, FSIGNUMALG INTEGER, FSIGNUMAVE INTEGER, FSIGNUMNOG INTEGER, FSIGCAST INTEGER);"
            "INSERT INTO SigPac2013 VALUES ('03005', 1, 20, 1, 'PS', 234.567, 80, 90, 1, 2, 3, 4, 5, 6);"
            "INSERT INTO SigPac2013 VALUES ('03005', 1, 30, 1, 'TA', 500, 70, 50, 0, 0, 0, 0, 0, 0);")));
        // The file is closed after being built and opened again through cClaseDatosDAO, the way
        // the recovery is given it.
        s.close();
        SqliteDatabase db;
        ASSERT_FALSE(cClaseDatosDAO::openFile(ruta, true, db));
        // The connection moves into sigpac, which keeps it open for the whole test; db is not to
        // be used after this.
        sigpac->Conexion(std::move(db));
    }

    void nueva(const QString& cif, int solicitud)
    {
        ASSERT_FALSE(Funciones::InicializaDatosSolicitud(datos, cif, solicitud));
        ASSERT_FALSE(InsertaSolicitudNueva(datos, QDate(2013, 2, 1)));
    }
    bool recupera(Campana campana, const QString& cif = kCifSup, int solicitud = 1, bool conSigpac = true)
    {
        // The fourth argument is the window shown while the campaign file is read; null here, it
        // is supplied only by the test that cancels a read.
        return RecuperaSuperficies(datos, prompter, &barra, nullptr, campana, t.folder(),
                                   conSigpac ? sigpac.get() : nullptr, cif, solicitud);
    }
    QStringList q(const QString& sql, const QVariantList& params = {}) { return DbSnapshot::rows(t.db(), sql, params); }
    int escritas()
    {
        // Counts the three tables whole, whoever the rows belong to, so zero also rules out rows
        // written for another applicant.
        return t
            .scalar(QStringLiteral("SELECT (SELECT count(*) FROM D00PAG) + (SELECT count(*) FROM D00PAC) + "
                                   "(SELECT count(*) FROM D00PCA)"))
            .toInt();
    }
    // A parcel of one line in the file, identified by its area.
    void parcelaConLinea(CampaignDb& f, int id, const QVariantMap& extra, const QString& cif = kCifSup)
    {
        // The area equals the id, so a test can find parcel 7 afterwards with FPAGSUPPA=7 whatever
        // number the recovery gave it. No aid letters are set by default.
        QVariantMap p{{QStringLiteral("CIFNIF"), cif},
                      {QStringLiteral("IMPRESO"), 1},
                      {QStringLiteral("ID_PARC_AGR"), id},
                      {QStringLiteral("PROD_CULTIVO"), QStringLiteral("009")},
                      {QStringLiteral("VAR_CULTIVO"), QStringLiteral("...")},
                      {QStringLiteral("SUP_PA"), id}};
        // Inserting an existing key replaces its value, so extra can override any default, the
        // area included.
        for (auto it = extra.begin(); it != extra.end(); ++it) p.insert(it.key(), it.value());
        f.parcela(p);
        // Enclosure 9/9/9 is missing from the SIGPAC file and is shared by all these parcels. Its
        // declared area is above zero, as otherwise the line would not be brought in.
        f.recinto({{QStringLiteral("CIFNIF"), cif},
                   {QStringLiteral("IMPRESO"), 1},
                   {QStringLiteral("ID_PARC_AGR"), id},
                   {QStringLiteral("COD_PROV"), QStringLiteral("03")},
                   {QStringLiteral("COD_MUN"), QStringLiteral("005")},
                   {QStringLiteral("COD_POLIG"), 9},
                   {QStringLiteral("COD_PARC"), 9},
                   {QStringLiteral("RECINTO"), 9},
                   {QStringLiteral("SUP_DEC"), 0.5}});
    }
};

TEST_F(RecuperaSup, ThePreviousCampaignBringsItsDeclarationConvertedWithTheRequestedAreas)
{
    // An enclosure the applicant already has, with its own coefficients.
    t.exec(
        QStringLiteral("INSERT INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, FPCAPARCE, "
                       "FPCARECINT, FPCANUMORD, FPCACOEAUT, FPCACAP) VALUES (1, ?, '03', '005', 1, 10, 1, 1, 100, 50)"),
        {kCifSup});
    anterior.solicitud({{QStringLiteral("CIFNIF"), kCifSup}});
    // Takes the optional columns by value and completes them with the fixed ones, so the fixed
    // ones win if both name the same column.
    auto parcela = [&](int impreso, int id, const char* prd, const char* var, double sup, QVariantMap extra = {}) {
        extra.insert(QStringLiteral("CIFNIF"), kCifSup);
        extra.insert(QStringLiteral("IMPRESO"), impreso);
        extra.insert(QStringLiteral("ID_PARC_AGR"), id);
        extra.insert(QStringLiteral("PROD_CULTIVO"), QLatin1String(prd));
        extra.insert(QStringLiteral("VAR_CULTIVO"), QLatin1String(var));
        extra.insert(QStringLiteral("SUP_PA"), sup);
        extra.insert(QStringLiteral("SOL_AYUDAS"), QStringLiteral("A"));
        anterior.parcela(extra);
    };
    parcela(1, 1, "050", "001", 2.0,
            {{QStringLiteral("AA_LINEA1"), QStringLiteral("13")},
             {QStringLiteral("AA_LINEA2"), QStringLiteral("04")},
             {QStringLiteral("AA_ZMZD"), QStringLiteral("ZM")},
             {QStringLiteral("GEST_PODA"), 2},
             {QStringLiteral("ANCHURA_METROS"), 1.8},
             {QStringLiteral("PASTOS_COMUN"), QStringLiteral("N")},
             {QStringLiteral("OL_APARCERIA"), QStringLiteral("S")},
             {QStringLiteral("SEC_REG"), QStringLiteral("R")},
             {QStringLiteral("SEMILLA"), QStringLiteral("C")}});
    // Variety 003 of crop 050 has no conversion but is still listed, so the pair is kept as it is.
    parcela(1, 2, "050", "003", 1.5);
    // Variety 000 survives in the previous campaign when the crop lists it; the present campaign
    // turns the same pair into "...".
    parcela(1, 3, "060", "000", 1.25, {{QStringLiteral("MED_PDR"), QStringLiteral("X")}});
    // Crop 101 has no varieties listed, so an unknown one such as XYZ is accepted unchanged.
    parcela(1, 4, "101", "XYZ", 1.0);
    // Crop 001 lists only "...", so variety 000 is replaced by it and the parcel is kept.
    parcela(1, 5, "001", "000", 0.75);
    parcela(2, 1, "001", "000", 0);  // no area
    anterior.parcela({{QStringLiteral("CIFNIF"), kOtroSup},
                      {QStringLiteral("IMPRESO"), 1},
                      {QStringLiteral("ID_PARC_AGR"), 1},
                      {QStringLiteral("PROD_CULTIVO"), QStringLiteral("001")},
                      {QStringLiteral("VAR_CULTIVO"), QStringLiteral("...")},
                      {QStringLiteral("SUP_PA"), 9}});
    // All lines share municipality and polygon, so parc and rec alone tell the enclosures apart.
    // The catastral area of 3.33 is given on every line to show when it is used and when it is
    // not.
    auto linea = [&](int impreso, int id, int parc, int rec, const QVariant& dec, const QString& cif = kCifSup) {
        anterior.recinto({{QStringLiteral("CIFNIF"), cif},
                          {QStringLiteral("IMPRESO"), impreso},
                          {QStringLiteral("ID_PARC_AGR"), id},
                          {QStringLiteral("COD_PROV"), QStringLiteral("03")},
                          {QStringLiteral("COD_MUN"), QStringLiteral("005")},
                          {QStringLiteral("COD_POLIG"), 1},
                          {QStringLiteral("COD_PARC"), parc},
                          {QStringLiteral("RECINTO"), rec},
                          {QStringLiteral("SUP_DEC"), dec},
                          {QStringLiteral("SUP_CATAS"), 3.33},
                          {QStringLiteral("CAS_NUM_ALM"), 7}});
    };
    linea(1, 1, 10, 1, 0.25);  // the applicant's enclosure: 0.25 x (100% x 50%) = 0.125
    linea(1, 1, 20, 1, 1.0);   // new, from SIGPAC: 1 x (90% x 80%)
    linea(1, 2, 20, 1, 0.5);   // the same enclosure again, now the applicant's: 0.5 x (100% x 80%)
    linea(1, 3, 30, 1, 2.0);   // new, its reference converted: 2 x (50% x 70%)
    linea(1, 4, 40, 1, 1.0);   // new, not in SIGPAC
    linea(1, 5, 50, 1, 0);     // lines without area are not brought in
    linea(1, 5, 50, 2, QVariant());
    linea(1, 5, 50, 3, -1.0);
    linea(1, 5, 50, 4, 0.3);
    linea(2, 1, 60, 1, 1.0);  // of the parcel left out
    linea(9, 9, 70, 1, 1.0);  // of no parcel
    linea(1, 1, 80, 1, 1.0, kOtroSup);

    ASSERT_TRUE(recupera(Campana::Anterior));
    EXPECT_TRUE(prompter.errors.isEmpty());
    // FPAGNUMPA counts within the form and FPAGNUMORD over the whole application. The first two
    // parcels go to form 3 as 1 and 2, and the next three to form 1, which starts again at 1,
    // while the order runs from 1 to 5.
    EXPECT_EQ(
        q(QStringLiteral("SELECT FPAGNUMIMP, FPAGNUMPA, FPAGIMPORI, FPAGPAORI, FPAGNUMORD, FPAGCODPRD, FPAGCODVAR, "
                         "FPAGSUPPA, FPAGLINAYU, FPAGAMB1, FPAGAMB2, FPAGZMZD, FPAGPODA, FPAGANCHUR, FPAGPASCOM, "
                         "FPAGAPARCE, FPAGMEDPDR, FPAGSECREG, FPAGSEMILL FROM D00PAG WHERE FPAGCIFNIF=? AND "
                         "FPAGCODSOL=1 ORDER BY FPAGNUMORD"),
          {kCifSup}),
        (QStringList{
            QStringLiteral("i:3|i:1|i:3|i:1|i:1|t:051|t:002|r:2|t:A|t:|t:04|t:ZM|i:2|i:1|i:0|i:1|i:0|t:R|t:C"),
            QStringLiteral("i:3|i:2|i:3|i:2|i:2|t:050|t:003|r:1.5|t:A|t:|t:|t:|i:0|i:0|i:0|i:0|i:0|t:|t:"),
            QStringLiteral("i:1|i:1|i:1|i:1|i:3|t:060|t:000|r:1.25|t:A|t:|t:|t:|i:0|i:0|i:0|i:0|i:1|t:|t:"),
            QStringLiteral("i:1|i:2|i:1|i:2|i:4|t:101|t:XYZ|r:1|t:A|t:|t:|t:|i:0|i:0|i:0|i:0|i:0|t:|t:"),
            QStringLiteral("i:1|i:3|i:1|i:3|i:5|t:001|t:...|r:0.75|t:A|t:|t:|t:|i:0|i:0|i:0|i:0|i:0|t:|t:"),
        }));
    // FPACNUMPAC starts again with each parcel and FPACNUMORD does not. Enclosure 20/1 appears
    // twice with different factors: the first line uses SIGPAC's 90%, giving 0.72, but the
    // enclosure is then stored with 100, so the second gives 0.5 x 1 x 0.8 = 0.40. The order in
    // which lines are handled therefore changes the requested areas.
    EXPECT_EQ(
        q(QStringLiteral(
            "SELECT FPACNUMIMP, FPACNUMPA, FPACNUMPAC, FPACNUMORD, FPACCODPRV, FPACCODMUN, "
            "FPACPOLIGO, FPACPARCE, FPACRECINT, printf('%.2f', FPACSUPSEM), printf('%.2f', FPACSUPSOL), FPACNUMALM, "
            "FPACSUPSUB, FPACNIFSUB FROM D00PAC ORDER BY FPACNUMORD")),
        (QStringList{
            QStringLiteral("i:3|i:1|i:1|i:1|t:03|t:005|i:1|i:10|i:1|t:0.25|t:0.13|i:7|r:0|t:"),
            QStringLiteral("i:3|i:1|i:2|i:2|t:03|t:005|i:1|i:20|i:1|t:1.00|t:0.72|i:7|r:0|t:"),
            QStringLiteral("i:3|i:2|i:1|i:3|t:03|t:005|i:1|i:20|i:1|t:0.50|t:0.40|i:7|r:0|t:"),
            QStringLiteral("i:1|i:1|i:1|i:4|t:03|t:005|i:1|i:30|i:1|t:2.00|t:0.70|i:7|r:0|t:"),
            QStringLiteral("i:1|i:2|i:1|i:5|t:03|t:005|i:1|i:40|i:1|t:1.00|t:0.00|i:7|r:0|t:"),
            QStringLiteral("i:1|i:3|i:1|i:6|t:03|t:005|i:1|i:50|i:4|t:0.30|t:0.00|i:7|r:0|t:"),
        }));
    // Five rows for six lines, since the second line on 20/1 reuses the enclosure that the first
    // one stored. The row that existed beforehand keeps its NULLs, which shows that the recovery
    // does not fill in enclosures the applicant already has. For 30/1 the factors are stored as 0,
    // although 50% and 70% served to work out its requested area.
    EXPECT_EQ(
        q(QStringLiteral(
            "SELECT FPCAPARCE, FPCARECINT, FPCANUMORD, printf('%.2f', FPCASUPCAT), FPCACODUSO, FPCACAP, FPCACOEAUT, "
            "FPCAALESIG, FPCANUMALM, FPCANUMPIS, FPCANUMALG, FPCANUMNOG, FPCANUMAVE FROM D00PCA "
            "ORDER BY FPCANUMORD")),
        (QStringList{
            QStringLiteral("i:10|i:1|i:1|t:0.00|NULL|i:50|i:100|NULL|NULL|NULL|NULL|NULL|NULL"),
            QStringLiteral("i:20|i:1|i:2|t:2.35|t:PS|i:80|i:100|i:0|i:1|i:2|i:3|i:5|i:4"),
            QStringLiteral("i:30|i:1|i:3|t:3.33|t:TA|i:0|i:0|i:0|i:0|i:0|i:0|i:0|i:0"),
            QStringLiteral("i:40|i:1|i:4|t:0.00|t:|i:0|i:0|i:0|i:0|i:0|i:0|i:0|i:0"),
            QStringLiteral("i:50|i:4|i:5|t:0.00|t:|i:0|i:0|i:0|i:0|i:0|i:0|i:0|i:0"),
        }));
    // Success is told first and the warning second. Only the parcel without area is counted;
    // skipped lines, and the line belonging to no parcel, are not.
    EXPECT_EQ(prompter.texts(),
              (QStringList{QStringLiteral("Declaración de superficies del CIF/NIF 12345678Z recuperada"),
                           AvisoParcelasNoRecuperadas(1)}));
    EXPECT_EQ(prompter.log[1].icon, Icon::Warning);
    const QString importando = QStringLiteral("Importando parcelas de la campaña anterior...");
    // The range covers the applicant's six parcels in the file, the one left out included, so the
    // count still reaches 6 of 6.
    QStringList esperado{QStringLiteral("muestra ") + importando, QStringLiteral("rango 0-6"),
                         QStringLiteral("valor 0"), importando};
    for (int i = 1; i <= 6; ++i)
        esperado << QStringLiteral("valor %1").arg(i)
                 << QStringLiteral("Importando parcelas de la campaña anterior: Parcela %1 de 6").arg(i);
    esperado << QStringLiteral("oculta") << QStringLiteral("muestra ") + importando << QStringLiteral("valor 0")
             << importando;
    const QStringList log = barra.log;
    // Only the start of the second stage is compared, so its inner steps may change freely. The
    // extra entry makes sure that the closing hide checked below is not one already matched by the
    // expected part.
    ASSERT_GE(log.size(), esperado.size() + 1);
    EXPECT_EQ(log.mid(0, esperado.size()), esperado);
    EXPECT_EQ(log.last(), QStringLiteral("oculta"));
}

TEST_F(RecuperaSup, ThePresentCampaignKeepsItsCodesSubrogationsAndSetsNoRequestedArea)
{
    actual.parcela({{QStringLiteral("CIFNIF"), kCifSup},
                    {QStringLiteral("IMPRESO"), 1},
                    {QStringLiteral("ID_PARC_AGR"), 1},
                    {QStringLiteral("PROD_CULTIVO"), QStringLiteral("060")},
                    {QStringLiteral("VAR_CULTIVO"), QStringLiteral("000")},
                    {QStringLiteral("SUP_PA"), 1.0},
                    {QStringLiteral("AA_LINEA1"), QStringLiteral("13")},
                    {QStringLiteral("SOL_AYUDAS"), QStringLiteral("U")}});
    // This parcel is the one counted in the warning checked further down.
    actual.parcela({{QStringLiteral("CIFNIF"), kCifSup},
                    {QStringLiteral("IMPRESO"), 1},
                    {QStringLiteral("ID_PARC_AGR"), 2},
                    {QStringLiteral("PROD_CULTIVO"), QStringLiteral("050")},
                    {QStringLiteral("VAR_CULTIVO"), QStringLiteral("001")},
                    {QStringLiteral("SUP_PA"), 1.0}});
    // The enclosure is in SIGPAC with factors of 90 and 80, so the zero requested area asserted
    // below comes from the campaign's rule and not from missing data. The leading spaces in
    // NIF_SUB have to survive the copy.
    actual.recinto({{QStringLiteral("CIFNIF"), kCifSup},
                    {QStringLiteral("IMPRESO"), 1},
                    {QStringLiteral("ID_PARC_AGR"), 1},
                    {QStringLiteral("COD_PROV"), QStringLiteral("03")},
                    {QStringLiteral("COD_MUN"), QStringLiteral("005")},
                    {QStringLiteral("COD_POLIG"), 1},
                    {QStringLiteral("COD_PARC"), 20},
                    {QStringLiteral("RECINTO"), 1},
                    {QStringLiteral("SUP_DEC"), 1.0},
                    {QStringLiteral("SUP_SUB"), 0.4},
                    {QStringLiteral("NIF_SUB"), QStringLiteral("  1111111H")}});
    ASSERT_TRUE(recupera(Campana::Actual));
    // 060 keeps "000" only in the previous campaign's list; 050/001 is not converted, and M00VAR lacks it.
    EXPECT_EQ(q(QStringLiteral("SELECT FPAGCODPRD, FPAGCODVAR, FPAGAMB1, FPAGLINAYU FROM D00PAG")),
              QStringList{QStringLiteral("t:060|t:...|t:13|t:U")});
    EXPECT_EQ(q(QStringLiteral("SELECT FPACSUPSOL, printf('%.2f', FPACSUPSUB), FPACNIFSUB FROM D00PAC")),
              QStringList{QStringLiteral("r:0|t:0.40|t:  1111111H")});
    // Area, use and olive count come from SIGPAC, but both factors stay at 0, where the previous
    // campaign stores 80 and 100 for this same enclosure.
    EXPECT_EQ(
        q(QStringLiteral("SELECT printf('%.2f', FPCASUPCAT), FPCACODUSO, FPCACAP, FPCACOEAUT, FPCANUMALM FROM D00PCA")),
        QStringList{QStringLiteral("t:2.35|t:PS|i:0|i:0|i:1")});
    EXPECT_EQ(prompter.texts().value(1), AvisoParcelasNoRecuperadas(1));
    // The present campaign shows no progress.
    EXPECT_TRUE(barra.log.isEmpty());
}

TEST_F(RecuperaSup, AidLettersAreOrderedCheckedAgainstTheCropAndConverted)
{
    struct Caso {
        Campana campana;
        const char* producto;
        const char* leidas;
        const char* escritas;  // nullptr: the parcel is left out
    };
    // In the present campaign D is written as U, so AD and DA both give AU, and AJU gives AU
    // without repeating the U. The previous campaign leaves AD alone but adds L after K, so UK is
    // sorted and becomes KLU. Z is not among the letters of crop 009, and a single letter like
    // that leaves the whole parcel out.
    const QList<Caso> casos = {
        {Campana::Actual, "009", "AD", "AU"},      {Campana::Actual, "009", "DA", "AU"},
        {Campana::Actual, "009", "EJ", "U"},       {Campana::Actual, "009", "AJU", "AU"},
        {Campana::Actual, "009", "LU", "U"},       {Campana::Actual, "009", "A", "A"},
        {Campana::Actual, "009", "UA", "AU"},      {Campana::Actual, "009", "K", "K"},
        {Campana::Actual, "200", "AB", "R"},       {Campana::Actual, "200", "AD", "AU"},
        {Campana::Actual, "009", "AZ", nullptr},   {Campana::Anterior, "009", "K", "KL"},
        {Campana::Anterior, "009", "KU", "KLU"},   {Campana::Anterior, "009", "UK", "KLU"},
        {Campana::Anterior, "009", "AD", "AD"},    {Campana::Anterior, "200", "AB", "R"},
        {Campana::Anterior, "009", "AZ", nullptr},
    };
    int n = 0;
    for (const Caso& c : casos) {
        ++n;
        // The case's position serves as id and area across both files, so the numbers stay unique
        // when the rows of both campaigns meet in one application.
        parcelaConLinea(c.campana == Campana::Actual ? actual : anterior, n,
                        {{QStringLiteral("PROD_CULTIVO"), QLatin1String(c.producto)},
                         {QStringLiteral("SOL_AYUDAS"), QLatin1String(c.leidas)}});
    }
    ASSERT_TRUE(recupera(Campana::Actual));
    // The second recovery adds to the first one's rows instead of replacing them, so one pass over
    // the table can check both campaigns.
    ASSERT_TRUE(recupera(Campana::Anterior));
    n = 0;
    for (const Caso& c : casos) {
        ++n;
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.producto), QLatin1String(c.leidas)).toStdString());
        const QStringList fila = q(QStringLiteral("SELECT FPAGLINAYU FROM D00PAG WHERE FPAGSUPPA=?"), {n});
        // For a parcel left out the query finds no row at all, which is different from a row with
        // empty letters.
        EXPECT_EQ(fila, c.escritas ? QStringList{QStringLiteral("t:") + QLatin1String(c.escritas)} : QStringList{});
    }
}

TEST_F(RecuperaSup, WidthsBecomeTheirClassInBothCampaigns)
{
    // The classes begin at 1.8 and 3.6, both limits included: 1.79 is class 0, 1.8 is 1, 3.59 is
    // still 1 and 3.6 is 2. A missing width counts as class 0.
    const QList<std::pair<QVariant, int>> casos = {{1.79, 0}, {1.8, 1},        {3.59, 1},
                                                   {3.6, 2},  {QVariant(), 0}, {12.0, 2}};
    int n = 0;
    // Twelve parcels result, with areas 1 to 12, so ordering by area later returns them in the
    // order of this loop. They carry no aid letters, which does not keep a parcel out.
    for (Campana campana : {Campana::Actual, Campana::Anterior})
        for (const auto& [metros, clase] : casos)
            parcelaConLinea(campana == Campana::Actual ? actual : anterior, ++n,
                            {{QStringLiteral("ANCHURA_METROS"), metros}});
    ASSERT_TRUE(recupera(Campana::Actual));
    ASSERT_TRUE(recupera(Campana::Anterior));
    QStringList esperado;
    for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (const auto& caso : casos) esperado << QStringLiteral("i:%1").arg(caso.second);
    EXPECT_EQ(q(QStringLiteral("SELECT FPAGANCHUR FROM D00PAG ORDER BY FPAGSUPPA")), esperado);
    // The width is not rounded before it is classed, or 1.7999 would reach class 1.
    EXPECT_EQ(ClaseAnchura(1.7999), 0);
}

TEST_F(RecuperaSup, ParcelsLeftOutAreCountedInTheWarning)
{
    // The singular and the plural differ in several words, so both texts are compared whole.
    EXPECT_EQ(AvisoParcelasNoRecuperadas(1),
              QStringLiteral("No se ha recuperado 1 parcela porque los datos que tenía en la campaña anterior no es "
                             "válido para la presente campaña"));
    EXPECT_EQ(AvisoParcelasNoRecuperadas(3),
              QStringLiteral("No se han recuperado 3 parcelas porque los datos que tenían en la campaña anterior no "
                             "son válidos para la presente campaña"));
    // Three reasons for leaving a parcel out, one each: no area, a crop that M00PRD lacks, and a
    // letter its crop does not admit. The fourth parcel is valid and shows that the rest do not
    // hold it back.
    parcelaConLinea(actual, 1, {{QStringLiteral("SUP_PA"), 0}});
    parcelaConLinea(actual, 2, {{QStringLiteral("PROD_CULTIVO"), QStringLiteral("777")}});
    parcelaConLinea(actual, 3, {{QStringLiteral("SOL_AYUDAS"), QStringLiteral("AZ")}});
    parcelaConLinea(actual, 4, {{QStringLiteral("SOL_AYUDAS"), QStringLiteral("A")}});
    ASSERT_TRUE(recupera(Campana::Actual));
    EXPECT_EQ(prompter.texts(),
              (QStringList{QStringLiteral("Declaración de superficies del CIF/NIF 12345678Z recuperada"),
                           QStringLiteral("No se han recuperado 3 parcelas porque los datos que tenían en la campaña "
                                          "anterior no son válidos para la presente campaña")}));
    EXPECT_EQ(q(QStringLiteral("SELECT FPAGSUPPA FROM D00PAG")), QStringList{QStringLiteral("r:4")});
    // The three parcels left out had a line each in the file, and those lines must not be written
    // without their parcel.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00PAC")).toInt(), 1);
}

TEST_F(RecuperaSup, AFailureHalfWayLeavesTheApplicationWithoutAnyRecoveredRow)
{
    for (int id = 1; id <= 3; ++id)
        parcelaConLinea(anterior, id, {{QStringLiteral("SOL_AYUDAS"), QStringLiteral("A")}});
    // Gives parcel 1 a second line, so the file holds four and the failure falls in the middle of
    // them.
    anterior.recinto({{QStringLiteral("CIFNIF"), kCifSup},
                      {QStringLiteral("IMPRESO"), 1},
                      {QStringLiteral("ID_PARC_AGR"), 1},
                      {QStringLiteral("COD_PROV"), QStringLiteral("03")},
                      {QStringLiteral("COD_MUN"), QStringLiteral("005")},
                      {QStringLiteral("COD_POLIG"), 1},
                      {QStringLiteral("COD_PARC"), 20},
                      {QStringLiteral("RECINTO"), 1},
                      {QStringLiteral("SUP_DEC"), 1.0}});
    // Lets two lines in and aborts the third. RAISE(ABORT) cancels only that insert, so the two
    // lines and the parcels already written disappear only if the recovery runs in one transaction
    // and rolls it back.
    t.exec(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON D00PAC WHEN (SELECT count(*) FROM D00PAC) >= 2 "
                          "BEGIN SELECT RAISE(ABORT, 'forzado'); END"));
    EXPECT_FALSE(recupera(Campana::Anterior));
    EXPECT_EQ(escritas(), 0);
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors[0].module, QStringLiteral("frmSolicitudes"));
    EXPECT_EQ(prompter.errors[0].procedure, QStringLiteral("IrAForm"));
    // A failure must not be followed by the success message or by the warning about parcels left
    // out.
    EXPECT_TRUE(prompter.log.isEmpty());
    // The progress window has to be hidden on the failing path too, or it would stay on screen.
    EXPECT_EQ(barra.log.last(), QStringLiteral("oculta"));
}

TEST_F(RecuperaSup, SubMeasure14OfThePreviousCampaignIsRefused)
{
    parcelaConLinea(anterior, 1, {{QStringLiteral("SOL_AYUDAS"), QStringLiteral("A")}});
    for (const char* columna : {"SOL_SM14", "SOL_PSM14"}) {
        SCOPED_TRACE(columna);
        prompter.log.clear();
        // Removes the row of the previous round, so that each column is shown to cause the refusal
        // by itself.
        anterior.exec(QStringLiteral("DELETE FROM CAP13_SOLIC"));
        anterior.solicitud({{QStringLiteral("CIFNIF"), kCifSup}, {QLatin1String(columna), QStringLiteral("S")}});
        EXPECT_FALSE(recupera(Campana::Anterior));
        EXPECT_EQ(prompter.texts(), QStringList{kAvisoSubmedida14});
        EXPECT_EQ(prompter.log.value(0).icon, Icon::Warning);
        EXPECT_EQ(escritas(), 0);
    }
    // The present campaign's row is not asked.
    actual.solicitud({{QStringLiteral("CIFNIF"), kCifSup}, {QStringLiteral("SOL_SM14"), QStringLiteral("S")}});
    parcelaConLinea(actual, 1, {{QStringLiteral("SOL_AYUDAS"), QStringLiteral("A")}});
    EXPECT_TRUE(recupera(Campana::Actual));
}

TEST_F(RecuperaSup, NothingIsBroughtIntoAClosedComplementaryOrSourcelessApplication)
{
    parcelaConLinea(actual, 1, {{QStringLiteral("SOL_AYUDAS"), QStringLiteral("A")}});
    parcelaConLinea(anterior, 1, {{QStringLiteral("SOL_AYUDAS"), QStringLiteral("A")}});
    // Closed: refused with the guard's message.
    t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC=2"));
    EXPECT_FALSE(recupera(Campana::Actual));
    EXPECT_EQ(prompter.texts(), QStringList{Funciones::kDeclaracionCerrada});
    // Complementary sugar beet: silently.
    t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC=0"));
    t.exec(QStringLiteral("UPDATE D00DE1 SET FDE1COMREM=1"));
    prompter.log.clear();
    EXPECT_FALSE(recupera(Campana::Anterior));
    // Without lines in the present file, without parcels in the previous one: silently.
    t.exec(QStringLiteral("UPDATE D00DE1 SET FDE1COMREM=0"));
    // Lines are removed from one file and parcels from the other, so either half missing is enough
    // to end the recovery without a word.
    actual.exec(QStringLiteral("DELETE FROM CAP13_RECINTOS"));
    anterior.exec(QStringLiteral("DELETE FROM CAP13_PARCELAS"));
    EXPECT_FALSE(recupera(Campana::Actual));
    EXPECT_FALSE(recupera(Campana::Anterior));
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_TRUE(prompter.errors.isEmpty());
    EXPECT_EQ(escritas(), 0);
}

TEST_F(RecuperaSup, AreasKeysAndWidthsTheProgramCannotKeepRefuseTheFile)
{
    const qlonglong enorme = std::numeric_limits<qlonglong>::max();
    // The value that cannot be kept sits either in the parcel, through the map, or in its line,
    // through a column and value. A null lineaColumna leaves the line as it was.
    const struct {
        const char* caso;
        Campana campana;
        QVariantMap parcela;
        const char* lineaColumna;
        QVariant lineaValor;
    } casos[] = {
        {"área infinita", Campana::Anterior, {{QStringLiteral("SUP_PA"), 1e308}}, nullptr, {}},
        {"anchura infinita", Campana::Actual, {{QStringLiteral("ANCHURA_METROS"), 1e308}}, nullptr, {}},
        {"parcela fuera de rango", Campana::Actual, {{QStringLiteral("ID_PARC_AGR"), enorme}}, nullptr, {}},
        {"línea infinita", Campana::Anterior, {}, "SUP_DEC", 1e308},
        {"recinto catastral infinito", Campana::Actual, {}, "SUP_CATAS", 1e308},
        {"recinto fuera de rango", Campana::Anterior, {}, "RECINTO", qlonglong(1) << 40},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        CampaignDb& f = c.campana == Campana::Actual ? actual : anterior;
        // Empties the file's tables so that the bad value of one case cannot be what refuses the
        // next.
        for (const char* tabla : {"CAP13_PARCELAS", "CAP13_RECINTOS"})
            f.exec(QStringLiteral("DELETE FROM ") + QLatin1String(tabla));
        // Parcel 1 is sound, so the zero count below shows that one bad value refuses the whole
        // file and not just its own parcel.
        parcelaConLinea(f, 1, {});
        parcelaConLinea(f, 2, c.parcela);
        if (c.lineaColumna)
            f.exec(QStringLiteral("UPDATE CAP13_RECINTOS SET ") + QLatin1String(c.lineaColumna) +
                   QStringLiteral(" = %1 WHERE ID_PARC_AGR = 2").arg(c.lineaValor.toString()));
        prompter.log.clear();
        EXPECT_FALSE(recupera(c.campana));
        // The user sees the same pair of texts as for a file that cannot be opened, with the
        // second one depending on the campaign.
        EXPECT_EQ(
            prompter.texts(),
            (QStringList{QStringLiteral("No se puede abrir el fichero ") + QDir::toNativeSeparators(f.path()),
                         c.campana == Campana::Actual
                             ? QStringLiteral("No se podrán recuperar los datos de la declaración de la campaña actual")
                             : QStringLiteral("No se podrán recuperar los datos de Surcano 2012 versión Windows")}));
        EXPECT_EQ(escritas(), 0);
    }
}

TEST_F(RecuperaSup, AReadOfTheFileThatNeverEndsIsStoppedFromTheProgressWindow)
{
    // The file's applications are a view that never ends.
    anterior.exec(QStringLiteral("DROP TABLE CAP13_SOLIC"));
    // The recursion counts upwards from 1 and the filter asks for negative numbers, so the query
    // runs on without ever returning a row. The view offers the two sub-measure columns because
    // the recovery reads them before the parcels.
    anterior.exec(
        QStringLiteral("CREATE VIEW CAP13_SOLIC AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                       "SELECT 'X' || i AS CIFNIF, 'N' AS SOL_SM14, 'N' AS SOL_PSM14 FROM n WHERE i < 0"));
    parcelaConLinea(anterior, 1, {});
    // The progress window under which the agency's file is read; its cancel is pressed once the read has begun.
    VentanaLecturasCancelada espera;
    EXPECT_FALSE(
        RecuperaSuperficies(datos, prompter, &barra, &espera, Campana::Anterior, t.folder(), sigpac.get(), kCifSup, 1));
    EXPECT_GT(espera.preguntas, 3);
    // The bar that shows parcel progress and this reading window are separate; only the latter is
    // offered as cancelable here, and it must be hidden after the stop.
    EXPECT_EQ(espera.log,
              (QStringList{QStringLiteral("Leyendo DatosAnteriores.mdb (cancelable)"), QStringLiteral("oculta")}));
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_TRUE(prompter.errors.isEmpty());
    EXPECT_EQ(escritas(), 0);
}

TEST_F(RecuperaSup, AFileThatCannotBeOpenedIsToldAndAskedAbout)
{
    QFile::remove(actual.path());
    QFile::remove(anterior.path());
    EXPECT_FALSE(recupera(Campana::Actual));
    EXPECT_FALSE(recupera(Campana::Anterior));
    // Each campaign gives two messages: the file's path in native form, and then a warning, put as
    // a question, about what cannot be recovered.
    EXPECT_EQ(prompter.texts(),
              (QStringList{QStringLiteral("No se puede abrir el fichero ") + QDir::toNativeSeparators(actual.path()),
                           QStringLiteral("No se podrán recuperar los datos de la declaración de la campaña actual"),
                           QStringLiteral("No se puede abrir el fichero ") + QDir::toNativeSeparators(anterior.path()),
                           QStringLiteral("No se podrán recuperar los datos de Surcano 2012 versión Windows")}));
    EXPECT_TRUE(prompter.log[1].question);
    EXPECT_EQ(prompter.log[1].icon, Icon::Warning);
    EXPECT_EQ(escritas(), 0);
}

TEST_F(RecuperaSup, WithoutSigpacANewEnclosureIsWrittenAsOneSigpacLacks)
{
    anterior.parcela({{QStringLiteral("CIFNIF"), kCifSup},
                      {QStringLiteral("IMPRESO"), 1},
                      {QStringLiteral("ID_PARC_AGR"), 1},
                      {QStringLiteral("PROD_CULTIVO"), QStringLiteral("001")},
                      {QStringLiteral("VAR_CULTIVO"), QStringLiteral("...")},
                      {QStringLiteral("SUP_PA"), 1.0}});
    anterior.recinto({{QStringLiteral("CIFNIF"), kCifSup},
                      {QStringLiteral("IMPRESO"), 1},
                      {QStringLiteral("ID_PARC_AGR"), 1},
                      {QStringLiteral("COD_PROV"), QStringLiteral("03")},
                      {QStringLiteral("COD_MUN"), QStringLiteral("005")},
                      {QStringLiteral("COD_POLIG"), 1},
                      {QStringLiteral("COD_PARC"), 20},
                      {QStringLiteral("RECINTO"), 1},
                      {QStringLiteral("SUP_DEC"), 1.0}});
    // Enclosure 20/1 is in the SIGPAC file built by SetUp, so passing no SIGPAC is the only reason
    // for its data to be lacking.
    ASSERT_TRUE(recupera(Campana::Anterior, kCifSup, 1, false));
    EXPECT_EQ(q(QStringLiteral("SELECT FPCASUPCAT, FPCACODUSO, FPCACAP, FPCACOEAUT FROM D00PCA")),
              QStringList{QStringLiteral("r:0|t:|i:0|i:0")});
    // The declared area is kept, while the requested one is 0 because there are no factors to
    // multiply by.
    EXPECT_EQ(q(QStringLiteral("SELECT FPACSUPSEM, FPACSUPSOL FROM D00PAC")), QStringList{QStringLiteral("r:1|r:0")});
}

TEST_F(RecuperaSup, TheOfferIsMadeOnlyToAnOpenDeclarationWithoutParcels)
{
    parcelaConLinea(anterior, 1, {{QStringLiteral("SOL_AYUDAS"), QStringLiteral("A")}});
    const QString actualP = QStringLiteral(
        "RECUPERACIÓN DE LA DECLARACIÓN DE LA CAMPAÑA ACTUAL: \r\n\r\n ¿Desea recuperar la última declaración de "
        "superficies completa de la campaña actual?");
    const QString anteriorP = QStringLiteral(
        "RECUPERACIÓN DE LA CAMPAÑA ANTERIOR: \r\n\r\n ¿Desea recuperar la última declaración de superficies "
        "completa del Surcano 2012?");
    const QString f = t.folder();
    // Clears the messages on each call, so every check sees only those of the latest offer. An
    // empty folder means that the campaign has no file to offer.
    auto oferta = [&](const QString& a, const QString& b, bool complementaria = false) {
        prompter.log.clear();
        return OfreceRecuperarSuperficies(datos, prompter, &barra, nullptr, a, b, sigpac.get(), kCifSup, 1,
                                          complementaria);
    };
    EXPECT_FALSE(oferta({}, {}));
    // Both files are on offer, so the complementary flag alone is what suppresses the questions.
    EXPECT_FALSE(oferta(f, f, true));
    EXPECT_TRUE(prompter.log.isEmpty());
    // Two refusals are queued because the previous campaign is asked about only after the present
    // one is declined.
    prompter.answers = {Answer::No, Answer::No};
    EXPECT_FALSE(oferta(f, f));
    EXPECT_EQ(prompter.texts(), (QStringList{actualP, anteriorP}));
    prompter.answers = {Answer::Yes};
    EXPECT_TRUE(oferta({}, f));
    // Looks only at the first text, since an accepted offer goes on to show the recovery's own
    // messages after it.
    EXPECT_EQ(prompter.texts().value(0), anteriorP);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00PAG")).toInt(), 1);
    // Now that it has parcels nothing is offered.
    EXPECT_FALSE(oferta(f, f));
    EXPECT_TRUE(prompter.log.isEmpty());
}

}  // namespace

namespace {

TEST_F(RecuperaSup, AFileLackingAColumnIsReportedAndNothingIsWritten)
{
    parcelaConLinea(anterior, 1, {{QStringLiteral("SOL_AYUDAS"), QStringLiteral("A")}});
    // The file opens normally and lacks just one column, so this is reported as an error, unlike a
    // file that cannot be opened, which brings the two notices.
    anterior.exec(QStringLiteral("ALTER TABLE CAP13_PARCELAS DROP COLUMN GEST_PODA"));
    EXPECT_FALSE(recupera(Campana::Anterior));
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors[0].procedure, QStringLiteral("IrAForm"));
    // The description has to name the missing column, as that is what tells the user which part of
    // the file is wrong.
    EXPECT_TRUE(prompter.errors[0].description.contains(QStringLiteral("GEST_PODA")))
        << prompter.errors[0].description.toStdString();
    EXPECT_EQ(escritas(), 0);
    // The failure comes while the file is being read, before the progress window is first shown.
    EXPECT_TRUE(barra.log.isEmpty());
}

}  // namespace
