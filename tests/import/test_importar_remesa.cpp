// The import run of remittance files: numbering, blocks one by one in their own transactions, modifications and
// the applicant and header records.
#include <csignal>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "import/lectores_cabecera.h"
#include "importacion_fixture.h"
#include "shell/db/funciones_consultas.h"
#include "shell/text/presence.h"
#include "shell/text/funciones_sql.h"
#include "shell/text/import_file.h"
#include "support/unidad_prueba.h"

using namespace LineasRemesa;
using Importar::EstadoImportadas;

namespace {

// Three different applicants, so that a test can tell what one block did from what the blocks
// around it did.
const QString kCifI = QStringLiteral("11111111H");
const QString kCifJ = QStringLiteral("22222222J");
const QString kCifK = QStringLiteral("33333333P");

// Notes whether a transaction was open whenever the core told or asked the user.
class PrompterTransaccion : public FakePrompter {
public:
    // Keeps a reference to the data object, not a copy, so that the level read at each call is the
    // one of the moment. The object must outlive the prompter.
    explicit PrompterTransaccion(cClaseDatosADO& d) : datos(d) {}
    cClaseDatosADO& datos;
    // One entry for each message, error or question, in the order they came; 0 means that no
    // transaction was open. A box shown inside a write transaction would keep the database locked
    // for the other workstations until the user answered it.
    QList<int> niveles;
    void message(const QString& text, Icon icon, const QString& title) override
    {
        // The level is noted before the call is passed on, so it is the one the caller had when it
        // spoke. FakePrompter then logs the text as usual.
        niveles << datos.nivelTransaccion();
        FakePrompter::message(text, icon, title);
    }
    void reportError(const Error& error) override
    {
        niveles << datos.nivelTransaccion();
        FakePrompter::reportError(error);
    }
    Answer ask(const QString& text, Buttons buttons, Answer defaultAnswer, Icon icon, const QString& title) override
    {
        niveles << datos.nivelTransaccion();
        // The prepared answer comes from FakePrompter; this class changes nothing in the dialogue
        // and adds the level alone.
        return FakePrompter::ask(text, buttons, defaultAnswer, icon, title);
    }
};

class ImportarRemesa : public ::testing::Test, public ImportacionFixture {
public:
    // The column name is put into the SQL text because a name cannot be bound as a parameter; the
    // CIF/NIF is bound. Reads the applicant's own row, not that of one of the applications.
    QVariant sol(const char* campo, const QString& cif = kCifI)
    {
        return valor(QStringLiteral("SELECT %1 FROM D00SOL WHERE FSOLCIFNIF = ?").arg(QLatin1String(campo)), {cif});
    }
    // A column of one of the header rows of an application.
    QVariant cabecera(const char* tabla, const char* campo, int solicitud, const QString& cif = kCifI)
    {
        // The columns of a table start with F and the table's name from its fourth character:
        // "D00DE2" gives "FDE2", hence FDE2CIFNIF and FDE2CODSOL. The %3 stands twice in the text
        // and both are replaced by the same argument.
        const QString pre = QStringLiteral("F") + QLatin1String(tabla).mid(3);
        return valor(QStringLiteral("SELECT %1 FROM %2 WHERE %3CIFNIF = ? AND %3CODSOL = ?")
                         .arg(QLatin1String(campo), QLatin1String(tabla), pre),
                     {cif, solicitud});
    }
    // A NULL or a missing value reads as 0, so a Max over no rows also gives 0.
    int cuenta(const QString& sql, const QVariantList& params = {}) { return valor(sql, params).toInt(); }
};

}  // namespace

TEST_F(ImportarRemesa, TheApplicationTakesTheApplicantsNextNumberEveryTime)
{
    solicitante(kCifI);
    // The applicant starts with 1, 2 and 3, so the two imports have to take 4 and 5.
    for (int n = 1; n <= 3; ++n) solicitud(kCifI, n);
    const QString r = fichero(bloque(kCifI, {dg0(kCifI)}));
    ASSERT_TRUE(importa(r));
    // This file has not gone through remesado, and importing it again makes another application.
    // Where a file has, the repeat is expected to be passed over.
    ASSERT_TRUE(importa(r));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT Max(FDECCODSOL) FROM D00DEC WHERE FDECCIFNIF = ?"), {kCifI}), 5);
    // The three applications made by hand and the two imported ones have a D00DE2 row each, so the
    // header rows keep step with the numbers.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00DE2 WHERE FDE2CIFNIF = ?"), {kCifI}), 5);
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Proceso de importación finalizado"));
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(ImportarRemesa, BankAccountFollowsTheFile)
{
    const QString cuentaBanco = QStringLiteral("21000001121234567890");
    // The four pairs of "had an account" and "the file gives one". "0000" as the bank removes the
    // account the applicant had and creates none; another bank replaces the old account or adds
    // the first one.
    const struct {
        bool tenia;
        QString banco;
        int cuentas;
    } casos[] = {{true, QStringLiteral("0000"), 0},
                 {true, cuentaBanco, 1},
                 {false, cuentaBanco, 1},
                 {false, QStringLiteral("0000"), 0}};
    int n = 0;
    for (const auto& c : casos) {
        // n becomes eight digits and a letter, "00000001A" for the first case. A new applicant for
        // each case keeps the bank row of one from counting in the next.
        const QString cif = QStringLiteral("%1").arg(++n, 8, 10, QLatin1Char('0')) + QLatin1Char('A');
        solicitante(cif);
        // Bank 9999 appears in no file, so a row left over from before would show either in the
        // count or in the text compared below.
        if (c.tenia)
            fila(QStringLiteral("D00BSO"),
                 {{"FBSOCIFNIF", cif}, {"FBSOCODBAN", QStringLiteral("9999")}, {"FBSOCUENTA", QStringLiteral("1")}});
        // The en calls overwrite the record from a column counted from 1; the bank data start at
        // column 441.
        ASSERT_TRUE(importa(bloque(cif, {Linea(dg0(cif)).en(441, c.banco)})));
        EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00BSO WHERE FBSOCIFNIF = ?"), {cif}), c.cuentas) << n;
        if (c.cuentas) {
            // The four columns joined must give back the twenty characters of the file, leading
            // zeros included, which holds only if they are kept as text.
            EXPECT_EQ(
                valor(QStringLiteral("SELECT FBSOCODBAN || FBSOCODSUC || FBSODIGCON || FBSOCUENTA FROM D00BSO WHERE "
                                     "FBSOCIFNIF = ?"),
                      {cif})
                    .toString(),
                cuentaBanco)
                << n;
        }
    }
}

TEST_F(ImportarRemesa, ApplicantFieldsOfDG0)
{
    // The applicant starts with a full spouse, a file number and an internal number, so that an
    // empty value after the import means it was cleared, not that it was never there.
    solicitante(kCifI, {{"FSOLAP1CON", QStringLiteral("LOPEZ")},
                        {"FSOLAP2CON", QStringLiteral("RUIZ")},
                        {"FSOLNOMCON", QStringLiteral("ANA")},
                        {"FSOLNIFCON", QStringLiteral("87654321X")},
                        {"FSOLTRATAMRL", 2},
                        {"FSOLNUMEXP", QStringLiteral("77")},
                        {"FSOLNUMINT", QStringLiteral("X1")}});
    // Blank spouse surnames, a file number of seven zeros, a spouse NIF that the other blocks ignore.
    ASSERT_TRUE(importa(
        bloque(kCifI, {Linea(dg0(kCifI)).en(10, QStringLiteral("0000000150313")).en(202, QStringLiteral("M"))})));
    EXPECT_EQ(sol("FSOLAP1CON"), QString());
    EXPECT_EQ(sol("FSOLAP2CON"), QString());
    EXPECT_EQ(sol("FSOLNOMCON"), QString());
    EXPECT_EQ(sol("FSOLNIFCON"), QString());
    // The block says nothing at column 561, so the spouse's treatment stays at 2, although the
    // name and the NIF are cleared. The applicant's own treatment comes from column 202, where "M"
    // gives 2.
    EXPECT_EQ(sol("FSOLTRATAMRL").toInt(), 2);
    EXPECT_EQ(sol("FSOLTRATAM").toInt(), 2);
    EXPECT_EQ(sol("FSOLNUMEXP"), QString());
    EXPECT_EQ(sol("FSOLNUMINT"), QString());
    // The date digits 150313 are present, but the seven zeros before them mean no file number, and
    // without a number no entry date is stored.
    EXPECT_EQ(cabecera("D00DE2", "FDE2FECENT", 1).toString(), QString());

    // A file number gives the entry date; the spouse comes in whole.
    ASSERT_TRUE(importa(bloque(kCifJ, {Linea(dg0(kCifJ))
                                           .en(10, QStringLiteral("0004321150313"))
                                           .en(461, QStringLiteral("LOPEZ"))
                                           .en(526, QStringLiteral("ANA"))
                                           .en(551, partesNif(QStringLiteral("87654321X")))
                                           .en(561, QStringLiteral("V"))})));
    EXPECT_EQ(sol("FSOLNUMEXP", kCifJ), QStringLiteral("0004321"));
    // From "0004321150313" the first seven characters are the number, kept as text with its zeros,
    // and the other six are day, month and year: 15-03-13 becomes 2013-03-15.
    EXPECT_EQ(cabecera("D00DE2", "FDE2FECENT", 1, kCifJ), QStringLiteral("2013-03-15"));
    EXPECT_EQ(sol("FSOLAP1CON", kCifJ), QStringLiteral("LOPEZ"));
    EXPECT_EQ(sol("FSOLNIFCON", kCifJ), QStringLiteral("87654321X"));
    // "V" at column 561 gives 1 here, where a blank left the earlier value alone.
    EXPECT_EQ(sol("FSOLTRATAMRL", kCifJ).toInt(), 1);
}

TEST_F(ImportarRemesa, HeaderFieldsOfDG0)
{
    // The years stand two characters each from column 821: "12" gives 2012 and " 9" gives 2009, so
    // a blank in front of a digit counts as no tens. Two blanks must give 0, not 2000. Entity "4"
    // marks an individual application and "1" does not.
    const struct {
        const char* campanas;  // 821-830
        int foto, certificado;
        const char* entidad;
        bool individual;
    } casos[] = {{"12 9      ", 2012, 2009, "4", true}, {"          ", 0, 0, "1", false}};
    int n = 0;
    for (const auto& c : casos) {
        const QString cif = QStringLiteral("%1").arg(++n, 8, 10, QLatin1Char('0')) + QLatin1Char('B');
        ASSERT_TRUE(importa(bloque(cif, {Linea(dg0(cif))
                                             .en(821, QLatin1String(c.campanas))
                                             .en(58, QLatin1String(c.entidad))
                                             .en(871, QStringLiteral("S"))
                                             .en(870, QStringLiteral("P"))})));
        EXPECT_EQ(cabecera("D00DEC", "FDECCAMFOT", 1, cif).toInt(), c.foto) << n;
        EXPECT_EQ(cabecera("D00DEC", "FDECCAMCER", 1, cif).toInt(), c.certificado) << n;
        EXPECT_EQ(cabecera("D00DE2", "FDE2SOLIND", 1, cif).toInt(), c.individual ? 1 : 0) << n;
        EXPECT_EQ(cabecera("D00DEC", "FDECRES204", 1, cif).toInt(), 1) << n;
        // "P" at column 870 asks for the first aid line alone, so FDECSOLPAC is 1 and FDECSOLAMB
        // 0. A "T" there sets both, as the test of lower-case marks shows.
        EXPECT_EQ(cabecera("D00DEC", "FDECSOLPAC", 1, cif).toInt(), 1) << n;
        EXPECT_EQ(cabecera("D00DEC", "FDECSOLAMB", 1, cif).toInt(), 0) << n;
    }
}

TEST_F(ImportarRemesa, OpenOrClosedAsTheRunIsAsked)
{
    // The six digits at column 834 are a date, 15-04-13, which the closed import stores as
    // 2013-04-15 and the open one leaves out.
    const QString r = fichero(bloque(kCifI, {Linea(dg0(kCifI)).en(834, QStringLiteral("150413"))}));
    codifica(r);
    // Read after codifica, which puts the code into the file. It must not be 0, since 0 is what an
    // open application stores and the comparison below would then prove nothing.
    const qint64 codigo = codigoPrimerBloque(r);
    ASSERT_NE(codigo, 0);
    ASSERT_TRUE(importa(r, EstadoImportadas::Abiertas));
    // The same file goes in a second time, now closed, and becomes application 2. The two can so
    // be compared column by column: state 0 against 2, no code against the file's code.
    ASSERT_TRUE(importa(r, EstadoImportadas::Cerradas));
    EXPECT_EQ(cabecera("D00DE2", "FDE2ESTPAC", 1).toInt(), 0);
    EXPECT_EQ(cabecera("D00DE2", "FDE2DC", 1).toInt(), 0);
    EXPECT_EQ(cabecera("D00DE1", "FDE1FECIMP", 1).toString(), QString());
    EXPECT_EQ(cabecera("D00DE2", "FDE2ESTPAC", 2).toInt(), 2);
    EXPECT_EQ(cabecera("D00DE2", "FDE2DC", 2).toLongLong(), codigo);
    EXPECT_EQ(cabecera("D00DE1", "FDE1FECIMP", 2), QStringLiteral("2013-04-15"));
    // The modification date is the day of the run as datos gives it, not a date from the file.
    EXPECT_EQ(cabecera("D00DE2", "FDE2FECMOD", 2), datos.hoy().toString(Qt::ISODate));
}

TEST_F(ImportarRemesa, AModificationNeedsARemittedApplicationToReplace)
{
    PrompterTransaccion espia(datos);
    // datos speaks through its own prompter as well, so it gets the same spy as the run; otherwise
    // what it tells would escape the check on levels.
    datos.setPrompter(&espia);
    solicitante(kCifI);
    solicitud(kCifI, 1);
    // The modification brings parcel number 9, a number that none of the stored applications uses.
    // J's ordinary block comes after it to show whether the run goes on.
    const QString r = fichero(bloque(kCifI, {Linea(dg0(kCifI)).en(71, QStringLiteral("M")), pc(1, kCifI, 9)}) +
                              bloque(kCifJ, {dg0(kCifJ)}));
    // Pre-loads the file anew at each call, so that the candidates reflect the applications
    // present then. A failed pre-load gives false without starting the run.
    auto corre = [&] {
        const auto p = Importar::PreCargarRemesa(datos, espia, &progreso, r);
        return p && Importar::ImportarRemesaSolicitudes(datos, espia, progreso, r, p->candidatos, p->tamano,
                                                        EstadoImportadas::Abiertas);
    };
    // Refusing the modification does not make the run fail: it tells the user, writes nothing for
    // that block and goes on to J's.
    ASSERT_TRUE(corre());
    EXPECT_EQ(espia.texts().first(), QStringLiteral("No existe para el CIF/NIF:") + kCifI +
                                         QStringLiteral(" solicitud con superficies, en plazo y remesada. No se puede "
                                                        "importar la modificación"));
    EXPECT_EQ(espia.log.first().icon, Icon::Critical);
    EXPECT_EQ(espia.niveles.first(), 0);
    // The one left is application 1, made by hand; the refused block has added neither a header
    // nor its parcel.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00DEC WHERE FDECCIFNIF = ?"), {kCifI}), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00PAG WHERE FPAGCIFNIF = ?"), {kCifI}), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00DEC WHERE FDECCIFNIF = ?"), {kCifJ}),
              1);  // the run went on

    // Remitted applications 2 and 5 with areas: the modification replaces 5 and starts from its parcels.
    for (int n = 2; n <= 5; ++n) solicitud(kCifI, n);
    // Applications 3 and 4 stay unremitted and without areas. The modification has to skip them
    // and also has to prefer 5 to 2, the highest number that fits.
    for (int n : {2, 5}) {
        pon("D00DE2", {{"FDE2ESTPAC", 3}}, kCifI, n);
        pon("D00DE1", {{"FDE1SUPERFI", 1}}, kCifI, n);
        // The parcel number tells its origin: 20 belongs to application 2 and 50 to application 5.
        filaSolicitud("D00PAG", {{"FPAGNUMIMP", 1}, {"FPAGNUMPA", n * 10}, {"FPAGCODPRD", QStringLiteral("001")}},
                      kCifI, n);
        filaSolicitud("D00PAC", {{"FPACNUMIMP", 1}, {"FPACNUMPA", n * 10}, {"FPACNUMPAC", 1}}, kCifI, n);
    }
    espia.log.clear();
    ASSERT_TRUE(corre());
    EXPECT_EQ(espia.texts().size(), 1) << espia.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(cabecera("D00DE1", "FDE1MODIFI", 6).toInt(), 1);
    // Application 6 holds parcel 50, copied from 5, and parcel 9, added from the file. A 20 in the
    // list would mean that the wrong application had been taken as the base.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT group_concat(FPAGNUMPA) FROM (SELECT FPAGNUMPA FROM D00PAG WHERE FPAGCIFNIF = ? "
                             "AND FPAGCODSOL = 6 ORDER BY FPAGNUMPA)"),
              {kCifI}),
        QStringLiteral("9,50"));
    // The lines of the copied parcel must come along with it under the new application number.
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT count(*) FROM D00PAC WHERE FPACCIFNIF = ? AND FPACCODSOL = 6 AND FPACNUMPA = 50"),
               {kCifI}),
        1);
}

TEST_F(ImportarRemesa, AModificationCountsTheLinesOfItsChangedParcels)
{
    solicitante(kCifI);
    for (int n = 1; n <= 5; ++n) solicitud(kCifI, n);
    pon("D00DE2", {{"FDE2ESTPAC", 3}}, kCifI, 5);
    pon("D00DE1", {{"FDE1SUPERFI", 1}}, kCifI, 5);
    // Adds to application 5 a parcel marked as changed, with as many lines as asked. Each line
    // takes its own recinto, counted from primerRecinto, so callers must pass ranges that do not
    // overlap: the first parcel uses 1 to 6, the second 7.
    auto parcela = [&](int numero, const char* cultivo, const char* variedad, int primerRecinto, int lineas) {
        filaSolicitud("D00PAG",
                      {{"FPAGNUMIMP", 1},
                       {"FPAGNUMPA", numero},
                       {"FPAGCODPRD", QLatin1String(cultivo)},
                       {"FPAGCODVAR", QLatin1String(variedad)},
                       {"FPAGMODIFI", 1}},
                      kCifI, 5);
        for (int l = 1; l <= lineas; ++l) {
            const int recinto = primerRecinto + l - 1;
            // The D00PCA row for a recinto goes in with the same province, municipality, polygon,
            // parcel and recinto numbers as the D00PAC line that follows, so that the two match.
            fila(QStringLiteral("D00PCA"), {{"FPCACIFNIF", kCifI},
                                            {"FPCACODPRV", QStringLiteral("03")},
                                            {"FPCACODMUN", QStringLiteral("005")},
                                            {"FPCAPOLIGO", 7},
                                            {"FPCAPARCE", 123},
                                            {"FPCARECINT", recinto},
                                            {"FPCANUMORD", recinto}});
            filaSolicitud("D00PAC",
                          {{"FPACNUMIMP", 1},
                           {"FPACNUMPA", numero},
                           {"FPACNUMPAC", l},
                           {"FPACCODPRV", QStringLiteral("03")},
                           {"FPACCODMUN", QStringLiteral("005")},
                           {"FPACPOLIGO", 7},
                           {"FPACPARCE", 123},
                           {"FPACRECINT", recinto}},
                          kCifI, 5);
        }
    };
    // The block has no parcel records, so the parcels counted are those copied from the replaced
    // application.
    const QStringList modificacion = bloque(kCifI, {Linea(dg0(kCifI)).en(71, QStringLiteral("M"))});
    // Six changed lines of one parcel without variety: six lines, one page of six.
    parcela(1, "001", "...", 1, 6);
    ASSERT_TRUE(importa(modificacion));
    EXPECT_EQ(cabecera("D00IMP", "FIMPNMOD1", 6, kCifI).toInt(), 1);
    // A parcel with a variety adds its line and one more: eight, two pages.
    parcela(2, "081", "189", 7, 1);
    // The new parcel was added to application 5, not to 6. The second modification must therefore
    // start from 5 again to see both parcels: 6 lines, plus 1, plus 1 for the variety make 8,
    // which no longer fit one page of six.
    ASSERT_TRUE(importa(modificacion));
    EXPECT_EQ(cabecera("D00IMP", "FIMPNMOD1", 7, kCifI).toInt(), 2);
    // The changed parcels go into the FIMPNMOD1 count and leave FIMPNMCAS at 0.
    EXPECT_EQ(cabecera("D00IMP", "FIMPNMCAS", 7, kCifI).toInt(), 0);
    EXPECT_TRUE(prompter.errors.isEmpty());
}

// The modification mark is read as the control code reads the line, upper-cased: "m" marks a modification as "M"
// does, and a modification is imported without a general data page, as its print counts it; an ordinary block has
// one.
TEST_F(ImportarRemesa, AModificationMarkedInEitherCaseIsImportedAsOneWithoutAGeneralDataPage)
{
    // The blank is the ordinary block against which the two modification marks are compared: same
    // data, different page count and parcels.
    struct Caso {
        QString cif;
        const char* marca;
        bool modificacion;
    } casos[] = {{kCifI, " ", false}, {kCifJ, "M", true}, {kCifK, "m", true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.marca);
        // A remitted application with areas and one parcel, which a modification replaces.
        solicitante(c.cif);
        solicitud(c.cif, 1);
        pon("D00DE2", {{"FDE2ESTPAC", 3}}, c.cif, 1);
        pon("D00DE1", {{"FDE1SUPERFI", 1}}, c.cif, 1);
        filaSolicitud("D00PAG", {{"FPAGNUMIMP", 1}, {"FPAGNUMPA", 10}, {"FPAGCODPRD", QStringLiteral("001")}}, c.cif,
                      1);
        filaSolicitud("D00PAC", {{"FPACNUMIMP", 1}, {"FPACNUMPA", 10}, {"FPACNUMPAC", 1}}, c.cif, 1);
        // Its block coded as remitted, then its mark put back as given: the code, computed over upper-cased lines,
        // is the same, and the closed import's check passes it.
        const QString r = fichero(bloque(c.cif, {Linea(dg0(c.cif)).en(71, QLatin1String(c.marca))}));
        codifica(r);
        QStringList l;
        ASSERT_FALSE(TextFile::readLines(r, l));
        l[1].replace(70, 1, QLatin1String(c.marca));
        ASSERT_FALSE(TextFile::writeLines(r, l));
        const std::optional<Importar::PrecargaRemesa> p = Importar::PreCargarRemesa(datos, prompter, &progreso, r);
        ASSERT_TRUE(p);
        ASSERT_EQ(p->candidatos.size(), 1);
        // The pre-load already has to recognise the mark, since the run works from its candidates.
        EXPECT_EQ(p->candidatos[0].modificacion, c.modificacion);
        ASSERT_TRUE(importa(r, EstadoImportadas::Cerradas));
        EXPECT_EQ(cabecera("D00DE2", "FDE2ESTPAC", 2, c.cif).toInt(), 2);
        EXPECT_EQ(cabecera("D00DE1", "FDE1MODIFI", 2, c.cif).toInt(), c.modificacion ? 1 : 0);
        // A modification counts no general data page and an ordinary block counts one, although
        // both have a DG0.
        EXPECT_EQ(cabecera("D00IMP", "FIMPNDG", 2, c.cif).toInt(), c.modificacion ? 0 : 1);
        // The block itself carries no parcel. The one found after a modification is parcel 10,
        // copied from application 1; an ordinary block starts empty.
        EXPECT_EQ(
            cuenta(QStringLiteral("SELECT count(*) FROM D00PAG WHERE FPAGCIFNIF = ? AND FPAGCODSOL = 2"), {c.cif}),
            c.modificacion ? 1 : 0);
    }
    EXPECT_TRUE(prompter.errors.isEmpty());
}

// Every flag and mark of a record is read as the control code reads the line, upper-cased. The block's first line
// is taken as it stands: a DG0 holding "s" for the single payment, "v" for the treatment and "t" for both aid
// lines, and a DG7 holding "s" in its sugar-beet flags, each coded in capitals, are imported closed as in capitals;
// the pre-load lists the DG0's application as one with areas.
TEST_F(ImportarRemesa, FlagsAndMarksOfTheFirstLineInLowerCaseAreReadAsInCapitals)
{
    solicitante(kCifJ);
    const QString r = fichero(bloque(kCifI, {Linea(dg0(kCifI))
                                                 .en(767, QStringLiteral("S"))
                                                 .en(202, QStringLiteral("V"))
                                                 .en(870, QStringLiteral("T"))}) +
                              bloque(kCifJ, {Linea(dg7(kCifJ)).en(330, QStringLiteral("SS"))}));
    // The codes are computed while the marks are still capitals. Changing them afterwards leaves
    // the codes as they were, which is what the closed import then has to accept.
    codifica(r);
    QStringList l;
    ASSERT_FALSE(TextFile::readLines(r, l));
    // Columns are counted from 1 and string positions from 0, hence the minus one. In l the lines
    // are I's "*", the DG0, J's "*" and the DG7, so the DG0 is 1 and the DG7 is 3.
    for (const int columna : {767, 202, 870}) l[1][columna - 1] = l[1][columna - 1].toLower();
    l[3].replace(329, 2, QStringLiteral("ss"));
    ASSERT_FALSE(TextFile::writeLines(r, l));

    const std::optional<Importar::PrecargaRemesa> p = Importar::PreCargarRemesa(datos, prompter, &progreso, r);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->candidatos.size(), 2);
    EXPECT_TRUE(p->candidatos[0].superficie);
    // Had the lower-case letters changed the computed code, both blocks would be listed as not
    // matching their data instead of giving the plain message expected next.
    ASSERT_TRUE(importa(r, EstadoImportadas::Cerradas));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Proceso de importación finalizado")});
    EXPECT_EQ(cabecera("D00DE2", "FDE2ESTPAC", 1).toInt(), 2);
    EXPECT_EQ(cabecera("D00DEC", "FDECPUNICO", 1).toInt(), 1);
    EXPECT_EQ(sol("FSOLTRATAM").toInt(), 1);
    // "T" asks for both aid lines, so both columns are 1.
    EXPECT_EQ(cabecera("D00DEC", "FDECSOLPAC", 1).toInt(), 1);
    EXPECT_EQ(cabecera("D00DEC", "FDECSOLAMB", 1).toInt(), 1);
    EXPECT_EQ(cabecera("D00DE2", "FDE2ESTPAC", 1, kCifJ).toInt(), 2);
    // The two flags start at column 330 of the DG7 and go to separate columns, so both are
    // checked.
    EXPECT_EQ(cabecera("D00DE1", "FDE1REMIND", 1, kCifJ).toInt(), 1);
    EXPECT_EQ(cabecera("D00DE1", "FDE1REMCOL", 1, kCifJ).toInt(), 1);
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(ImportarRemesa, AnApplicantLockedByAnotherUserIsAskedAboutBeforeAnythingIsWritten)
{
    PrompterTransaccion espia(datos);
    datos.setPrompter(&espia);
    solicitante(kCifI);
    // The presence of user 0002 is held until otro goes out of scope at the end of the test, so
    // the lock belongs to a user who is at work during the whole run.
    HeldFile otro = Presence::take(t.folder(), QStringLiteral("0002"), nullptr);
    ASSERT_TRUE(otro.isHeld());
    t.exec(QStringLiteral("UPDATE D00SOL SET Bloqueo = '0002'"));
    // Retry leads to the same question once more, since the lock is still there; Cancel then gives
    // up this block alone. That makes two questions for one block.
    espia.answers = {Answer::Retry, Answer::Cancel};
    const QString r = fichero(bloque(kCifI, {dg0(kCifI, QStringLiteral("O'NEIL"))}) + bloque(kCifJ, {dg0(kCifJ)}));
    const auto p = Importar::PreCargarRemesa(datos, espia, &progreso, r);
    ASSERT_TRUE(p && Importar::ImportarRemesaSolicitudes(datos, espia, progreso, r, p->candidatos, p->tamano,
                                                         EstadoImportadas::Abiertas));
    // The surname O'NEIL appears with its apostrophe doubled, and two blanks stand between surname
    // and name because the second surname is empty.
    const QString pregunta = QStringLiteral("El solicitante ") + kCifI +
                             QStringLiteral(" 'O''NEIL  JUAN' está actualmente "
                                            "bloqueado por otro usuario.\r¿Desea "
                                            "intentarlo de nuevo?");
    EXPECT_EQ(espia.texts(), (QStringList{pregunta, pregunta, QStringLiteral("Proceso de importación finalizado")}));
    // No question may come while a transaction is open, or the other users would be kept waiting
    // for as long as the box stays up.
    for (int nivel : espia.niveles) EXPECT_EQ(nivel, 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00DEC WHERE FDECCIFNIF = ?"), {kCifI}), 0);
    // The other user's lock must survive the declined block: the run may neither take it over nor
    // clear it.
    EXPECT_EQ(sol("Bloqueo"), QStringLiteral("0002"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00DEC WHERE FDECCIFNIF = ?"), {kCifJ}), 1);
}

// Another workstation's write keeps the database busy and the clerk gives up waiting for the lock: that
// workstation's hold, asked about as another user's, and the run goes on with the next block once it is declined.
TEST_F(ImportarRemesa, ADatabaseKeptBusyByAnotherWorkstationIsAskedAboutAsItsHoldAndTheRunGoesOn)
{
    struct Espia : PrompterTransaccion {
        using PrompterTransaccion::PrompterTransaccion;
        // Called with the text of a question before the answer is given, so a test can change the
        // database while the box is up.
        std::function<void(const QString&)> alPreguntar;
        Answer ask(const QString& text, Buttons b, Answer porDefecto, Icon icon, const QString& title) override
        {
            if (alPreguntar) alPreguntar(text);
            return PrompterTransaccion::ask(text, b, porDefecto, icon, title);
        }
    } espia(datos);
    datos.setPrompter(&espia);
    ASSERT_FALSE(datos.Conexion().applySharedFileSettings(0));
    solicitante(kCifI);
    const QString r = fichero(bloque(kCifI, {dg0(kCifI)}) + bloque(kCifJ, {dg0(kCifJ)}));
    // The pre-load runs before the other connection takes its lock, so the busy database is first
    // met by the import itself.
    const auto p = Importar::PreCargarRemesa(datos, espia, &progreso, r);
    ASSERT_TRUE(p);
    SqliteDatabase& otro = t.db();
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without writing anything. The import can
    // then not begin its own write until this connection ends the transaction.
    ASSERT_FALSE(otro.exec(QStringLiteral("BEGIN IMMEDIATE")));
    const QString pregunta =
        QStringLiteral("El solicitante ") + kCifI +
        QStringLiteral(" 'GARCIA  JUAN' está actualmente bloqueado por otro usuario.\r¿Desea intentarlo "
                       "de nuevo?");
    // The other workstation ends its write while the run's question is up.
    espia.alPreguntar = [&](const QString& texto) {
        // The lock is let go at the question about the applicant and not at the earlier one about
        // retrying. Released sooner, the first block might get through; held longer, J's block
        // would meet it too.
        if (texto.startsWith(QStringLiteral("El solicitante"))) {
            EXPECT_FALSE(otro.exec(QStringLiteral("ROLLBACK")));
        }
    };
    // No ends the waiting for the database; Cancel declines the applicant's block, as for a lock
    // of another user.
    espia.answers = {Answer::No, Answer::Cancel};

    EXPECT_TRUE(Importar::ImportarRemesaSolicitudes(datos, espia, progreso, r, p->candidatos, p->tamano,
                                                    EstadoImportadas::Abiertas));

    ASSERT_EQ(espia.texts().size(), 3) << espia.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(espia.texts()[0].endsWith(QStringLiteral("¿Reintentar?"))) << espia.texts()[0].toStdString();
    EXPECT_EQ(espia.texts()[1], pregunta);
    EXPECT_EQ(espia.texts()[2], QStringLiteral("Proceso de importación finalizado"));
    // A busy database is handled as a question, so it must not appear as an error besides.
    EXPECT_TRUE(espia.errors.isEmpty());
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00DEC WHERE FDECCIFNIF = ?"), {kCifI}), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00DEC WHERE FDECCIFNIF = ?"), {kCifJ}), 1);
    // The lock was never obtained, so the applicant's row has to be without one.
    EXPECT_EQ(sol("Bloqueo"), QString());
}

// The tests on a small drive, in a suite of their own: ctest shows it skipped where none can be mounted.
using ImportarRemesaEnUnidad = ImportarRemesa;

// The database's drive filled before the run: whether the first block needs its applicant's lock or writes a new
// one, the failure is told once, nothing is asked, and the run stops saying that it imported nothing, never that it
// finished.
TEST_F(ImportarRemesaEnUnidad, AFullDatabaseDriveStopsTheRunAtItsFirstFailureSayingWhatItImported)
{
    solicitante(kCifI);
    for (const bool bloqueaPrimero : {true, false}) {
        SCOPED_TRACE(bloqueaPrimero ? "solicitante que hay que bloquear" : "solicitante nuevo");
        // Each case has its own drive with its own copy of the database. A missing mount skips the
        // whole test, since GTEST_SKIP returns from it.
        UnidadPequena unidad;
        if (!unidad.montada()) GTEST_SKIP() << unidad.motivo().toStdString();
        const QString ruta = QDir(unidad.carpeta()).filePath(QStringLiteral("surcano.db3"));
        ASSERT_TRUE(QFile::copy(t.path(), ruta));
        ASSERT_FALSE(AbreBaseDatosEn(datos, ruta));
        PrompterTransaccion espia(datos);
        datos.setPrompter(&espia);
        // Answers are ready for a lock question, but the texts expected below hold none: a full
        // drive must not be taken for another user's hold.
        espia.answers = {Answer::Retry, Answer::Cancel};
        const QString primero = bloqueaPrimero ? kCifI : kCifJ;
        const QString segundo = bloqueaPrimero ? kCifJ : kCifI;
        const QString r = fichero(bloque(primero, {dg0(primero)}) + bloque(segundo, {dg0(segundo)}));
        // Pre-loaded while there is still room, so that the failure belongs to the import and to
        // nothing before it.
        const auto p = Importar::PreCargarRemesa(datos, espia, &progreso, r);
        ASSERT_TRUE(p);
        espia.log.clear();
        unidad.llena();

        EXPECT_FALSE(Importar::ImportarRemesaSolicitudes(datos, espia, progreso, r, p->candidatos, p->tamano,
                                                         EstadoImportadas::Abiertas));

        // Two blocks would both fail on a full drive. One message and one error show that the run
        // ended at the first and did not try the second.
        EXPECT_EQ(espia.texts(), QStringList{QStringLiteral("La importación se ha detenido sin importar nada.")});
        ASSERT_EQ(espia.errors.size(), 1);
        const QString dicho = espia.errors[0].description;
        // When the lock fails, the error names the applicant before the reason; when a new
        // applicant is written, it begins with the reason itself. In both, a detail in brackets
        // follows.
        const QString inicio = bloqueaPrimero ? QStringLiteral("No se ha podido bloquear al solicitante ") + kCifI +
                                                    QStringLiteral(". ") + Sqlite::kDiscoLleno
                                              : Sqlite::kDiscoLleno;
        EXPECT_TRUE(dicho.startsWith(inicio + QStringLiteral(" ("))) << dicho.toStdString();
        for (int nivel : espia.niveles) EXPECT_EQ(nivel, 0);
        EXPECT_EQ(datos.Conexion().scalar(QStringLiteral("SELECT count(*) FROM D00DEC")).toInt(), 0);
        // espia ends with this pass of the loop, so datos must be given back the fixture's
        // prompter before its pointer is left hanging.
        datos.setPrompter(&prompter);
    }
}

TEST_F(ImportarRemesa, TypesWithoutDescriptionArePassedOver)
{
    // The record of type XYZ stands between two known ones. The LAC after it must still be
    // imported and counted, which shows that the unknown line neither ends the block nor takes the
    // next line with it.
    ASSERT_TRUE(
        importa(bloque(kCifI, {dg0(kCifI), Linea(80).en(1, QStringLiteral("XYZ")), registro("LAC", 59, kCifI, 33)})));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00LAC WHERE FLACCIFNIF = ?"), {kCifI}), 1);
    EXPECT_EQ(cabecera("D00IMP", "FIMPNLAC", 1).toInt(), 1);
}

TEST_F(ImportarRemesa, AFailingBlockIsRolledBackAloneAndToldAfterwards)
{
    PrompterTransaccion espia(datos);
    datos.setPrompter(&espia);
    // The trigger fails the PGR insert of one applicant, K, and lets the others through.
    // RAISE(ABORT) undoes that statement alone, so undoing the rest of the block is left to the
    // import's own transaction.
    t.exec(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON D00PGR WHEN NEW.FPGRCIFNIF = '%1' "
                          "BEGIN SELECT RAISE(ABORT, 'forzado'); END")
               .arg(kCifK));
    QStringList lineas;
    // The DG0 comes before the PGR in each block, so K's applicant and header have already been
    // written when the failure comes.
    for (const QString& cif : {kCifI, kCifJ, kCifK}) lineas += bloque(cif, {dg0(cif), pgr(cif)});
    const QString r = fichero(lineas);
    const auto p = Importar::PreCargarRemesa(datos, espia, &progreso, r);
    ASSERT_TRUE(p);
    // A failed block does not turn the run's result into false.
    ASSERT_TRUE(Importar::ImportarRemesaSolicitudes(datos, espia, progreso, r, p->candidatos, p->tamano,
                                                    EstadoImportadas::Abiertas));
    for (const QString& cif : {kCifI, kCifJ}) {
        EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00PGR WHERE FPGRCIFNIF = ?"), {cif}), 1);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00DEC WHERE FDECCIFNIF = ?"), {cif}), 1);
    }
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00SOL WHERE FSOLCIFNIF = ?"), {kCifK}), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00DEC WHERE FDECCIFNIF = ?"), {kCifK}), 0);
    ASSERT_EQ(espia.errors.size(), 1);
    EXPECT_TRUE(espia.errors[0].description.contains(QStringLiteral("forzado")));
    // The error keeps the name of the procedure for the record that failed, not that of the run.
    EXPECT_EQ(espia.errors[0].procedure, QStringLiteral("ImportaPGR"));
    EXPECT_EQ(espia.errors[0].module, QStringLiteral("frmImportarSolicitudesPAC"));
    // The error is told once the rollback is done, so the level noted is 0.
    for (int nivel : espia.niveles) EXPECT_EQ(nivel, 0);
    EXPECT_EQ(datos.nivelTransaccion(), 0);
}

TEST_F(ImportarRemesa, AFailedReadOfANextOrderNumberFailsItsBlock)
{
    // Inside the block's transaction nobody is asked and nothing is numbered 1 by default: the block is rolled back.
    PrompterTransaccion espia(datos);
    datos.setPrompter(&espia);
    // Each case pairs a query for a next number with the one record that needs it and with the
    // procedure expected to report its failure.
    const struct {
        const char* consulta;
        QString linea;
        const char* procedimiento;
    } casos[] = {
        {"Siguiente Orden Explotacion",
         Linea(registro("DPG", 107, kCifI, 81)).en(29, QStringLiteral("01ES030010000001")).en(45, QStringLiteral("03")),
         "ImportaDPG"},
        {"Siguiente parcela catastral", pc(1, kCifI, 1), "ImportaPar"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.consulta);
        // The spy serves both cases, so what the first one left has to be emptied before the
        // second is counted.
        espia.log.clear();
        espia.errors.clear();
        espia.niveles.clear();
        // The query under test gets an empty text and so cannot be read; the others get their
        // usual SQL. The rest of the block therefore works until it asks for that number.
        datos.setQueryResolver([&](QString& nombre) {
            const QString sql = Funciones::DameConsulta(nombre, datos.Usuario());
            return nombre.contains(QLatin1String(c.consulta)) ? QString() : sql;
        });
        const QString antes = instantanea();
        const QString r = fichero(bloque(kCifI, {dg0(kCifI), c.linea}));
        const auto p = Importar::PreCargarRemesa(datos, espia, &progreso, r);
        ASSERT_TRUE(p && Importar::ImportarRemesaSolicitudes(datos, espia, progreso, r, p->candidatos, p->tamano,
                                                             EstadoImportadas::Abiertas));
        // The snapshots from before and after must be equal, so the DG0 written ahead of the
        // failing record has been undone as well.
        EXPECT_EQ(instantanea(), antes);
        ASSERT_EQ(espia.errors.size(), 1);
        EXPECT_EQ(espia.errors[0].procedure, QLatin1String(c.procedimiento));
        for (int nivel : espia.niveles) EXPECT_EQ(nivel, 0);
    }
}

TEST_F(ImportarRemesa, AComplementaryBlockNeedsItsApplicant)
{
    const QString antes = instantanea();
    // I's block is sound, but one missing applicant in the file refuses the whole run before the
    // first write. This differs from a block that fails while being written, which is undone
    // alone.
    EXPECT_FALSE(importa(bloque(kCifI, {dg0(kCifI)}) + bloque(kCifJ, {dg7(kCifJ)})));
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("El solicitante no existe. No podrá continuar con la importación")});
    EXPECT_EQ(instantanea(), antes);

    // In folder mode a file may need the applicant an earlier file creates.
    prompter.log.clear();
    ASSERT_TRUE(QDir(remesas.path()).mkdir(QStringLiteral("carpeta")));
    fichero(bloque(kCifJ, {dg0(kCifJ)}), QStringLiteral("carpeta/REM1.ANE"));
    // A file without "*" lines in the folder must be passed over and not end the run.
    fichero(QStringList{QStringLiteral("notas sin bloques")}, QStringLiteral("carpeta/LEEME.TXT"));
    const QString segundo = fichero(bloque(kCifJ, {dg7(kCifJ), pc7(kCifJ, 3)}), QStringLiteral("carpeta/REM2.ANE"));
    // The path names one file, but the whole folder is run: J gets application 1 from REM1.ANE and
    // 2 from REM2.ANE. The order matters, since the DG7 in the second needs the applicant made by
    // the first.
    ASSERT_TRUE(Importar::ImportarRemesaCarpeta(datos, prompter, progreso, segundo, EstadoImportadas::Abiertas));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00DEC WHERE FDECCIFNIF = ?"), {kCifJ}), 2);
    EXPECT_EQ(cabecera("D00DE1", "FDE1COMREM", 2, kCifJ).toInt(), 1);
    EXPECT_EQ(cabecera("D00DEC", "FDECREMAZU", 2, kCifJ).toInt(), 1);
    EXPECT_EQ(cabecera("D00IMP", "FIMPNREM", 2, kCifJ).toInt(), 1);
    // The two files end in a single message, not in one for each.
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Proceso de importación finalizado")});

    // A file the check refuses ends the run; the files before it stay imported, nothing of it is.
    prompter.log.clear();
    const QString malo = fichero(bloque(kCifK, {dg0(kCifK), registro("LAC", 59, kCifK, 33).texto() + QLatin1Char('X')}),
                                 QStringLiteral("carpeta/REM3.ANE"));
    EXPECT_FALSE(Importar::ImportarRemesaCarpeta(datos, prompter, progreso, segundo, EstadoImportadas::Abiertas));
    // REM1.ANE and REM2.ANE are imported again before the refused file is reached: the 2
    // applications from before and 2 more.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00DEC WHERE FDECCIFNIF = ?"), {kCifJ}), 4);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00SOL WHERE FSOLCIFNIF = ?"), {kCifK}), 0);
    EXPECT_EQ(prompter.texts(),
              QStringList{ImportFile::lineMessage(3, QStringLiteral("registro LAC: la línea tiene 60 caracteres y el "
                                                                    "registro 59")) +
                          QStringLiteral("\r\n") + QDir::toNativeSeparators(malo)});
}

TEST_F(ImportarRemesa, EachBlockOfAnApplicantIsImportedOnce)
{
    // Two blocks of one applicant in a file: each becomes its own application, with its own records.
    ASSERT_TRUE(importa(bloque(kCifI, {dg0(kCifI), registro("LAC", 59, kCifI, 33)}) +
                        bloque(kCifI, {dg0(kCifI), registro("OVC", 174, kCifI, 148)})));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00DEC WHERE FDECCIFNIF = ?"), {kCifI}), 2);
    // The lists have to be exactly "1" and "2". Reading both blocks of the applicant twice would
    // give longer ones.
    EXPECT_EQ(valor(QStringLiteral("SELECT group_concat(FLACCODSOL) FROM D00LAC")).toString(), QStringLiteral("1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT group_concat(FOVCCODSOL) FROM D00OVC")).toString(), QStringLiteral("2"));
}

TEST_F(ImportarRemesa, ANewApplicantTakesNothingOfTheOneBefore)
{
    solicitante(kCifI, {{"FSOLEMAIL", QStringLiteral("a@b.es")},
                        {"FSOLDERTOD", 1},
                        {"FSOLUGMPRF", 3.5},
                        {"FSOLNUMSOC", 4},
                        {"FSOLFECNAC", QStringLiteral("1960-01-01")}});
    fila(QStringLiteral("D00BSO"), {{"FBSOCIFNIF", kCifI}, {"FBSOCODBAN", QStringLiteral("2100")}});
    ASSERT_TRUE(importa(bloque(kCifI, {Linea(dg0(kCifI)).en(441, QStringLiteral("21000001"))}) +
                        bloque(kCifJ, {Linea(dg0(kCifJ, QStringLiteral("NUEVO"))).en(441, QStringLiteral("0000"))})));
    Error e;
    const RowList nuevo = datos.LeerLista(QStringLiteral("SELECT * FROM D00SOL WHERE FSOLCIFNIF = ?"), {kCifJ}, e);
    ASSERT_FALSE(e);
    ASSERT_EQ(nuevo.rowCount(), 1);
    // Every column the DG0 line does not carry holds the empty value of its kind.
    const QStringList llevados = {
        QStringLiteral("Id"),         QStringLiteral("Usuario"),    QStringLiteral("Fecha_Modificacion"),
        QStringLiteral("FSOLCIFNIF"), QStringLiteral("FSOLAPELL1"), QStringLiteral("FSOLNOMBRE"),
        QStringLiteral("FSOLCODENT"), QStringLiteral("FSOLTELEFO"), QStringLiteral("FSOLMOVIL"),
        QStringLiteral("FSOLCODPOS"), QStringLiteral("FSOLCODPRV"), QStringLiteral("FSOLCODMUN")};
    for (int c = 0; c < nuevo.columnCount(); ++c) {
        const QString col = nuevo.columnName(c);
        if (llevados.contains(col, Qt::CaseInsensitive)) continue;
        const QVariant v = nuevo.value(0, c);
        EXPECT_TRUE(v.isNull() || v.toString().isEmpty() || v.toString() == QLatin1String("0"))
            << col.toStdString() << "=" << v.toString().toStdString();
    }
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00BSO WHERE FBSOCIFNIF = ?"), {kCifJ}), 0);
}

TEST_F(ImportarRemesa, EntitlementsAndTheRecordsOfTheApplicant)
{
    solicitante(kCifI);
    // The entitlement the applicant already holds. The ded record repeats this identifier, with
    // blanks after it to fill the field.
    fila(QStringLiteral("D00DER"),
         {{"FDERCIFNIF", kCifI}, {"FDERNUMORD", 1}, {"FDERID", QStringLiteral("ES031234567")}});
    const Linea ded = Linea(registro("DED", 99, kCifI, 83))
                          .en(29, QStringLiteral("0002ES031234567    NA0012500000000025050"))
                          .en(69, QStringLiteral("01S 00000000 E"));
    // A copy of ded with another identifier at column 33. Its fifteen characters cover the old one
    // together with its padding, so the remaining fields stay equal.
    const Linea otro = Linea(ded).en(33, QStringLiteral("DPU123456789012"));
    ASSERT_TRUE(importa(bloque(
        kCifI, {dg0(kCifI), Linea(registro("DER", 57, kCifI, 41)).en(29, QStringLiteral("SNSNS0001235")), ded, otro,
                Linea(registro("CTA", 186, kCifI, 180))
                    .en(29, QStringLiteral("12PRODUCTOR"))
                    .en(71, QStringLiteral(" 00000000")),
                Linea(registro("AUT", 124, kCifI, 118))
                    .en(29, QStringLiteral("0003SOCIO"))
                    .en(108, partesNif(QStringLiteral("66666666Q"))),
                Linea(registro("COM", 61, kCifI, 35)).en(29, QStringLiteral("SSNNNN"))})));
    // The entitlement the applicant holds (its identifier padded with blanks in the file) is not added again.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00DER WHERE FDERCIFNIF = ?"), {kCifI}), 2);
    // The number is the identifier without its DPU letters. The amount whose digits end in 25050
    // is stored as 250.5, and the producer's NIF, with zeros for its digits, as an empty text.
    EXPECT_EQ(valor(QStringLiteral(
                        "SELECT FDERNUMDER || '|' || FDERTIPDER || '|' || FDERORIGEN || '|' || FDERSUPERF || '|' || "
                        "FDERIMPORT || '|' || FDERNIFPRO || '|' || FDERTIPAUX FROM D00DER WHERE FDERID = ?"),
                    {QStringLiteral("DPU123456789012")}),
              QStringLiteral("123456789012|2|01|1.25|250.5||3"));
    EXPECT_EQ(sol("FSOLDERTOD").toInt(), 1);
    EXPECT_EQ(sol("FSOLDERPAR").toInt(), 0);
    // The digits 0001235 of the DER record have two decimals implied: 1235 / 100 = 12.35.
    EXPECT_DOUBLE_EQ(sol("FSOLUGMPRF").toDouble(), 12.35);
    EXPECT_EQ(cabecera("D00IMP", "FIMPNDER", 1).toInt(), 1);
    // A blank and eight zeros in place of a tax number are stored as empty text, not as the zeros.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT FCTANUMORD || FCTATIPCONT || '|' || FCTARAZPRA || '|' || FCTACIFPRA FROM D00CTA")),
        QStringLiteral("12|PRODUCTOR|"));
    // The order number loses its zeros, "0003" giving 3, but the surname keeps the blanks that
    // fill its field.
    EXPECT_EQ(valor(QStringLiteral("SELECT FAUTNUMORD || '|' || FAUTAPE1SOC || '|' || FAUTNIFSOC FROM D00AUT")),
              QStringLiteral("3|SOCIO                    |66666666Q"));
    EXPECT_EQ(cabecera("D00IMP", "FIMPNCOM", 1).toInt(), 1);
}

TEST_F(ImportarRemesa, ImportedClosedABlockCarriesTheCodeItsDataGiveOrNothingOfItIsWritten)
{
    // As remitted, then: one digit of a parcel's area changed in I's block; in J's a record of a type without
    // description (coded with it, so that only its being passed over would leave the application other than the
    // data of the code); K's block sound.
    const QString r =
        fichero(bloque(kCifI, {dg0(kCifI), pc(1, kCifI, 1), pc(1, kCifI, 2)}) +
                bloque(kCifJ, {dg0(kCifJ), pc(1, kCifJ, 1), Linea(pc(1, kCifJ, 2)).en(1, QStringLiteral("PX1"))}) +
                bloque(kCifK, {dg0(kCifK), pc(1, kCifK, 1), pc(1, kCifK, 2)}));
    // Coded before the data are touched, so the codes in the file belong to the original lines.
    codifica(r);
    QStringList l;
    ASSERT_FALSE(TextFile::readLines(r, l));
    // Makes sure that position 130 lies in the area field before it is changed. The field covers
    // positions 125 to 132, so the 1 of 00000100 becomes a 3 and the area goes from 100 to 300.
    ASSERT_EQ(l[3].mid(125, 8), QStringLiteral("00000100"));
    l[3].replace(130, 1, QLatin1Char('3'));
    ASSERT_FALSE(TextFile::writeLines(r, l));

    // Blocks refused for their code do not fail the run; they are listed at the end and turn its
    // icon into a warning.
    ASSERT_TRUE(importa(r, EstadoImportadas::Cerradas));
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("Proceso de importación finalizado\r\n\r\nEl código de control del bloque no "
                                         "corresponde a sus datos:\r\n") +
                          kCifI + QStringLiteral("\r\n") + kCifJ});
    EXPECT_EQ(prompter.log.value(0).icon, Icon::Warning);
    for (const QString& cif : {kCifI, kCifJ})
        for (const char* tabla : {"D00SOL", "D00DEC", "D00PAG"})
            EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM %1 WHERE F%2CIFNIF = ?")
                                 .arg(QLatin1String(tabla), QLatin1String(tabla).mid(3)),
                             {cif}),
                      0)
                << tabla << " " << cif.toStdString();
    EXPECT_EQ(cabecera("D00DE2", "FDE2ESTPAC", 1, kCifK).toInt(), 2);
    // The stored code is compared with one computed again from the file, so it is right for K's
    // data and not merely copied.
    EXPECT_EQ(cabecera("D00DE2", "FDE2DC", 1, kCifK).toLongLong(),
              Funciones::CalculaDC(kCifK, remesas.path(), QFileInfo(r).fileName()));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00PAG WHERE FPAGCIFNIF = ?"), {kCifK}), 2);
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(ImportarRemesa, AnApplicationAlreadyImportedIsPassedOver)
{
    // Ten applicants' blocks, the seventh's repeated at the end; a run interrupted after the fourth block.
    QStringList lineas, cifs;
    for (int n = 1; n <= 10; ++n) {
        cifs << QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')) + QLatin1Char('T');
        lineas += bloque(cifs.last(), {dg0(cifs.last()), pc(1, cifs.last(), n)});
    }
    // cifs[6] is the seventh applicant, since the list counts from 0. The repeated block has the
    // same lines as the first one.
    lineas += bloque(cifs[6], {dg0(cifs[6]), pc(1, cifs[6], 7)});
    const QString r = fichero(lineas);
    codifica(r);
    const auto p = Importar::PreCargarRemesa(datos, prompter, &progreso, r);
    ASSERT_TRUE(p && p->candidatos.size() == 11);
    // Handing over only the first four candidates leaves the database as an interrupted run would,
    // with four applications committed.
    ASSERT_TRUE(Importar::ImportarRemesaSolicitudes(datos, prompter, progreso, r, p->candidatos.mid(0, 4), p->tamano,
                                                    EstadoImportadas::Cerradas));
    ASSERT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00DEC")), 4);

    // Imported again whole: "Existe" lists them, and the run creates each application once.
    prompter.log.clear();
    const auto q = Importar::PreCargarRemesa(datos, prompter, &progreso, r);
    ASSERT_TRUE(q);
    QList<bool> existe;
    for (const Importar::Candidato& c : q->candidatos) existe << c.existe;
    // The repeated block at the end is still false here, because at the pre-load the seventh
    // applicant has no application yet. The run has to notice it by itself once the first of the
    // two is in.
    EXPECT_EQ(existe, (QList<bool>{true, true, true, true, false, false, false, false, false, false, false}));
    ASSERT_TRUE(Importar::ImportarRemesaSolicitudes(datos, prompter, progreso, r, q->candidatos, q->tamano,
                                                    EstadoImportadas::Cerradas));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00DEC")), 10);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(DISTINCT FDECCIFNIF) FROM D00DEC")), 10);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00PAG")), 10);
    // The four from before and the seventh's second block are listed, in file order. The total
    // stays at 10 although 11 blocks were given.
    EXPECT_EQ(prompter.texts(),
              (QStringList{QStringLiteral("Proceso de importación finalizado\r\n\r\nEstas solicitudes ya estaban en la "
                                          "base de datos y no se han importado de nuevo:\r\n") +
                           QStringList{cifs[0], cifs[1], cifs[2], cifs[3], cifs[6]}.join(QStringLiteral("\r\n"))}));
    // Passing over what is already there is ordinary news, unlike a code that does not match,
    // which gives a warning.
    EXPECT_EQ(prompter.log.value(0).icon, Icon::Information);
    EXPECT_TRUE(prompter.errors.isEmpty());

    // A folder holding the file and a copy of it: nothing more, all told in one message at the run's end.
    ASSERT_TRUE(QFile::copy(r, QDir(remesas.path()).filePath(QStringLiteral("REM2.ANE"))));
    prompter.log.clear();
    ASSERT_TRUE(Importar::ImportarRemesaCarpeta(datos, prompter, progreso, r, EstadoImportadas::Cerradas));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00DEC")), 10);
    // One file has 11 blocks, all of them imported by now, so the folder with its copy gives the
    // same 11 names twice in the one message.
    const QStringList bloques = cifs + QStringList{cifs[6]};
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("Proceso de importación finalizado\r\n\r\nEstas solicitudes ya estaban en la "
                                         "base de datos y no se han importado de nuevo:\r\n") +
                          (bloques + bloques).join(QStringLiteral("\r\n"))});

    // A file the check refuses after them ends the run in one box, with what was passed over before it.
    const QString malo = fichero(bloque(kCifK, {dg0(kCifK), registro("LAC", 59, kCifK, 33).texto() + QLatin1Char('X')}),
                                 QStringLiteral("REM3.ANE"));
    prompter.log.clear();
    EXPECT_FALSE(Importar::ImportarRemesaCarpeta(datos, prompter, progreso, r, EstadoImportadas::Cerradas));
    EXPECT_EQ(prompter.texts(),
              QStringList{ImportFile::lineMessage(3, QStringLiteral("registro LAC: la línea tiene 60 caracteres y el "
                                                                    "registro 59")) +
                          QStringLiteral("\r\n") + QDir::toNativeSeparators(malo) +
                          QStringLiteral("\r\n\r\nEstas solicitudes ya estaban en la base de datos y no se han "
                                         "importado de nuevo:\r\n") +
                          (bloques + bloques).join(QStringLiteral("\r\n"))});
    // The refusal decides the icon: the box is critical although it also lists the applications
    // passed over.
    EXPECT_EQ(prompter.log.value(0).icon, Icon::Critical);
}

namespace {

// Runs the import of the file's candidates in a child process, on a connection of its own, and kills it outright
// (SIGKILL) inside the transaction of the block after the first `hechos`. True when the child died there.
bool importaMatada(const QString& bd, const QString& carpeta, const QString& ruta, const Importar::PrecargaRemesa& p,
                   EstadoImportadas estado, int hechos)
{
    // A SQLite connection must not be carried over a fork, so the child opens one of its own and
    // leaves the parent's alone.
    const pid_t hijo = fork();
    if (hijo == 0) {
        // Passed to the trace as its context, since a function without captures is needed there.
        // confirmados counts the COMMIT statements seen so far.
        struct Muerte {
            int hechos;
            int confirmados = 0;
        } muerte{hechos};
        // SQLite calls this as each statement starts, with the SQL text as the last argument.
        // After `hechos` commits, the first insert into D00PAG belongs to the next block, whose
        // transaction is open at that moment. This relies on the run committing once for each
        // block.
        const auto traza = [](unsigned, void* contexto, void*, void* sql) -> int {
            auto* m = static_cast<Muerte*>(contexto);
            const QByteArray texto = QByteArray(static_cast<const char*>(sql)).trimmed().toUpper();
            if (texto == "COMMIT") ++m->confirmados;
            // SIGKILL cannot be caught, so no destructor and no rollback runs in the child. What
            // is left in the file is for SQLite to undo when the database is next used.
            if (m->confirmados == m->hechos && texto.startsWith("INSERT") && texto.contains("D00PAG")) ::raise(SIGKILL);
            return 0;
        };
        FakePrompter avisos;
        cClaseDatosADO propio;
        // _exit leaves without running the exit handlers inherited from the test program. Code 2
        // means no connection and 1 that the run ended without being killed; the parent takes both
        // as false.
        if (!ConectaComoVentanas(propio, bd, carpeta, avisos)) _exit(2);
        // Set after connecting, so that a COMMIT made while opening is not counted as a block.
        sqlite3_trace_v2(propio.Conexion().handle(), SQLITE_TRACE_STMT, traza, &muerte);
        NullProgress barra;
        Importar::ImportarRemesaSolicitudes(propio, avisos, barra, ruta, p.candidatos, p.tamano, estado);
        _exit(1);
    }
    int fin = 0;
    // True only for an end by SIGKILL: a normal exit or another signal means that the child did
    // not die where it should.
    return waitpid(hijo, &fin, 0) == hijo && WIFSIGNALED(fin) && WTERMSIG(fin) == SIGKILL;
}

}  // namespace

TEST_F(ImportarRemesa, AFileImportedAgainAfterAKillOrWholeCreatesEachApplicationOnceInEitherMode)
{
    // letra ends the CIF/NIF of the mode's applicants and the file's name, so the two modes can
    // share one database without meeting each other's applications. estadoGuardado is the state
    // expected in FDE2ESTPAC.
    const struct {
        EstadoImportadas estado;
        QChar letra;
        int estadoGuardado;
    } modos[] = {{EstadoImportadas::Abiertas, u'A', 0}, {EstadoImportadas::Cerradas, u'C', 2}};
    for (const auto& modo : modos) {
        SCOPED_TRACE(modo.estadoGuardado);
        // Five applicants' blocks as remitted.
        QStringList lineas, cifs;
        for (int n = 1; n <= 5; ++n) {
            cifs << QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')) + modo.letra;
            lineas += bloque(cifs.last(), {dg0(cifs.last()), pc(1, cifs.last(), n)});
        }
        const QString r = fichero(lineas, QStringLiteral("REM%1.ANE").arg(modo.letra));
        remesado(r);
        // Counts the applications of this mode's five applicants alone: four times "?, " and a
        // last "?" make the five parameters.
        const auto solicitudes = [&] {
            return cuenta(QStringLiteral("SELECT count(*) FROM D00DEC WHERE FDECCIFNIF IN (%1)")
                              .arg(QStringLiteral("?, ").repeated(4) + QLatin1Char('?')),
                          {cifs[0], cifs[1], cifs[2], cifs[3], cifs[4]});
        };
        // Made before the child starts, which gets these candidates instead of pre-loading again.
        const auto p = Importar::PreCargarRemesa(datos, prompter, &progreso, r);
        ASSERT_TRUE(p && p->candidatos.size() == 5);

        // Killed inside the third block's transaction: the two blocks before it stay.
        ASSERT_TRUE(importaMatada(t.path(), t.folder(), r, *p, modo.estado, 2));
        // The third application had begun to be written when the child died, so a 3 here would
        // mean that half of it had stayed.
        ASSERT_EQ(solicitudes(), 2);

        for (int vez = 1; vez <= 2; ++vez) {
            SCOPED_TRACE(vez);
            prompter.log.clear();
            const auto q = Importar::PreCargarRemesa(datos, prompter, &progreso, r);
            ASSERT_TRUE(q);
            QList<bool> existe;
            for (const Importar::Candidato& c : q->candidatos) existe << c.existe;
            // The first time round 2 of the 5 are already in and 3 are new; the second time all 5
            // are there and nothing is added.
            const int antes = vez == 1 ? 2 : 5;
            EXPECT_EQ(existe, (QList<bool>(antes, true) + QList<bool>(5 - antes, false)));
            ASSERT_TRUE(Importar::ImportarRemesaSolicitudes(datos, prompter, progreso, r, q->candidatos, q->tamano,
                                                            modo.estado));
            EXPECT_EQ(solicitudes(), 5);
            // The message lists exactly those the pre-load had marked as existing, in file order.
            EXPECT_EQ(prompter.texts(),
                      QStringList{QStringLiteral("Proceso de importación finalizado\r\n\r\nEstas solicitudes ya "
                                                 "estaban en la base de datos y no se han importado de nuevo:\r\n") +
                                  cifs.mid(0, antes).join(QStringLiteral("\r\n"))});
        }
        for (const QString& cif : cifs) {
            EXPECT_EQ(cabecera("D00DE2", "FDE2ESTPAC", 1, cif).toInt(), modo.estadoGuardado);
            // A single parcel for each applicant shows that the killed block left nothing behind
            // and that no block was written twice.
            EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00PAG WHERE FPAGCIFNIF = ?"), {cif}), 1);
        }
    }
}

TEST_F(ImportarRemesa, ACifNifInLowerCaseIsTheApplicantsItSpellsInUpperCase)
{
    solicitante(kCifI);
    // Both the "*" line and the records carry the lower-case spelling, while the stored applicant
    // has the capital one.
    const QString minuscula = kCifI.toLower();
    const QString r = fichero(bloque(minuscula, {dg0(minuscula), pc(1, minuscula, 1)}));
    const auto p = Importar::PreCargarRemesa(datos, prompter, &progreso, r);
    ASSERT_TRUE(p && p->candidatos.size() == 1);
    // The pre-load already gives the CIF/NIF in capitals, so the run looks for the applicant under
    // the stored spelling.
    EXPECT_EQ(p->candidatos[0].cifNif, kCifI);
    ASSERT_TRUE(importa(r));
    // A second name in this list would mean that the lower-case spelling had created another
    // applicant.
    EXPECT_EQ(valor(QStringLiteral("SELECT group_concat(FSOLCIFNIF) FROM D00SOL")).toString(), kCifI);
    // The application's rows must be under the capital spelling as well. SQLite compares text by
    // case unless told otherwise, so rows stored in lower case would not be found with their
    // applicant.
    for (const char* t : {"D00DEC", "D00DE2", "D00IMP", "D00PAG"})
        EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM %1 WHERE F%2CIFNIF = ?")
                             .arg(QLatin1String(t), QLatin1String(t).mid(3)),
                         {kCifI}),
                  1)
            << t;
}

TEST_F(ImportarRemesa, EmptyLinesArePassedOverBeforeAnythingElse)
{
    // After a "*" line the block's first record is still the one taken as it stands and whose campaign is asked
    // about; between records and after the last block empty lines say nothing.
    prompter.answers = {Answer::Ok};
    // I's block has empty lines before and after its first record. J's has one before a record
    // whose campaign, at column 4, is 12. K's follows without any, and then come a thousand empty
    // lines.
    const QStringList lineas = QStringList{QLatin1Char('*') + kCifI,
                                           QString(),
                                           dg0(kCifI, QStringLiteral("Núñez")),
                                           QString(),
                                           QString(),
                                           pc(1, kCifI, 1),
                                           QLatin1Char('*') + kCifJ,
                                           QString(),
                                           Linea(dg0(kCifJ)).en(4, QStringLiteral("12"))} +
                               bloque(kCifK, {dg0(kCifK)}) + QStringList(1000, QString());
    ASSERT_TRUE(importa(lineas));
    EXPECT_EQ(prompter.texts(), (QStringList{QStringLiteral("El fichero corresponde a la campaña 12"),
                                             QStringLiteral("Proceso de importación finalizado")}));
    // The first record is taken as it stands, so the small letters and accents survive. Had the
    // empty line counted as the first, the name would not have been kept this way.
    EXPECT_EQ(sol("FSOLAPELL1"), QStringLiteral("Núñez"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00PAG WHERE FPAGCIFNIF = ?"), {kCifI}), 1);
    // J's block is left out after the question about its campaign, and the run goes on to K's.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00DEC WHERE FDECCIFNIF = ?"), {kCifJ}), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00DEC WHERE FDECCIFNIF = ?"), {kCifK}), 1);

    // Empty lines put into a remitted file leave its blocks' codes as they were.
    const QString r = fichero(bloque(kCifJ, {dg0(kCifJ), pc(1, kCifJ, 1)}), QStringLiteral("REM2.ANE"));
    codifica(r);
    QStringList l;
    ASSERT_FALSE(TextFile::readLines(r, l));
    // The lines are written back with gaps after the codes were computed, so the closed import can
    // pass only if empty lines do not enter into the code.
    ASSERT_FALSE(
        TextFile::writeLines(r, QStringList{l[0], QString(), l[1], QString(), l[2]} + QStringList(1000, QString())));
    prompter.log.clear();
    ASSERT_TRUE(importa(r, EstadoImportadas::Cerradas));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Proceso de importación finalizado")});
    // The code is read from the DG0 itself, five characters from position 839, and has to be the
    // one stored.
    EXPECT_EQ(cabecera("D00DE2", "FDE2DC", 1, kCifJ).toLongLong(), l[1].mid(839, 5).toLongLong());
    EXPECT_EQ(cabecera("D00DE2", "FDE2ESTPAC", 1, kCifJ).toInt(), 2);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00PAG WHERE FPAGCIFNIF = ?"), {kCifJ}), 1);
}
