/*
 * Exercises the solution sheets against a test database: diagnosis records are imported as a
 * numbered validation, a sheet is created for the applicant, a marked incidence is composed into a
 * line for one of its tabs, and the line is saved and read back. Results are checked in three
 * places: the returned values, the rows in the tables, and the messages and errors gathered by the
 * prompter. The order matters, since composing needs an imported incidence and saving needs a
 * composed line. Tests that save surface proposals share a second fixture that has already done
 * the first steps.
 */
#include <QSet>
#include <gtest/gtest.h>

#include "incidences/edicion_lineas.h"
#include "incidences/fichas_fixture.h"
#include "shell/db/funciones_consultas.h"
#include "shell/text/funciones_fichas.h"

using namespace Incidencias;

namespace {

// Adds shortcuts over the base fixture for tests that look straight into the tables, past the
// functions under test.
class FichasTest : public FichasBase {
protected:
    void solicitante()
    {
        t.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLNOMBRE, FSOLAPELL1, FSOLAPELL2) VALUES "
                              "(1, '12345678Z', 'ANA', 'PEREZ', 'GIL')"));
    }
    QString sheetType(int numero)
    {
        return t.scalar(QStringLiteral("SELECT FFICTIPFIC FROM D00FIC WHERE FFICNUMERO = %1").arg(numero)).toString();
    }
    // Reads the first value of the query as a number, so it serves for counts and for a single
    // numeric column alike. A Null or non-numeric value reads as 0.
    int cuenta(const char* sql) { return t.scalar(QString::fromUtf8(sql)).toInt(); }
};

// ---- Composition rules

TEST_F(FichasTest, ASheetTypeAdmitsOnlyItsOwnCriteria)
{
    // Arguments are the parcel and the criterion code, then the validation number the records
    // arrive under. Later calls add the product and the variety.
    importaValidacion({incidencia(1, 122)}, 1);
    const FichaEnCurso f = nuevaFicha();
    // Codes 4000 to 7999 belong to type "02" and the ones outside that range to "01". Both sides
    // of each limit are tried: 3999 and 8000 go with "01", 4000 and 7999 with "02". An empty type
    // takes either kind.
    struct Caso {
        const char* tipo;
        qint64 codigo;
        bool admitido;
    } casos[] = {{"01", 3999, true},  {"01", 8000, true}, {"01", 4000, false}, {"01", 5000, false},
                 {"01", 7999, false}, {"02", 4000, true}, {"02", 7999, true},  {"02", 3999, false},
                 {"02", 8000, false}, {"", 4000, true},   {"", 122, true}};
    for (const Caso& c : casos) {
        // The update has no WHERE because the test creates a single sheet. It replaces the type
        // left by the previous case.
        t.exec(QStringLiteral("UPDATE D00FIC SET FFICTIPFIC = '%1'").arg(QLatin1String(c.tipo)));
        // Declared inside the loop so that an error from one case cannot be mistaken for one of
        // the next.
        Error e;
        EXPECT_EQ(CriterioAdmitidoEnFicha(datos, c.codigo, kCif, f.numero, e), c.admitido) << c.tipo << " " << c.codigo;
        EXPECT_FALSE(e);
    }
    // A sheet not saved yet admits anything.
    Error e;
    EXPECT_TRUE(CriterioAdmitidoEnFicha(datos, 5000, kCif, 0, e));

    // Refused: the message, nothing seeded.
    t.exec(QStringLiteral("UPDATE D00FIC SET FFICTIPFIC = '02'"));
    // Code 122 lies outside 4000 to 7999, so a sheet of type "02" must refuse it. The refusal
    // shows as tab 0 and no new line.
    const Composicion r = compone(marcada(1), f.numero);
    EXPECT_EQ(r.pestana, 0);
    EXPECT_FALSE(r.nueva);
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("No se pueden mezclar en una misma ficha, criterios de ayuda "
                                         "a superficie \r\n con ayuda ZMZD. Debe dar de alta una "
                                         "nueva ficha")});
    EXPECT_EQ(prompter.log[0].icon, Icon::Information);
}

// Three incidences that cannot become a line, each for its own reason, and the message and icon
// that tell the reasons apart. Parcel 1 carries 122, parcel 2 carries 9001 and parcel 3 carries
// 8123.
TEST_F(FichasTest, TheDestinationDecidesWhetherAnIncidenceCanBeSolved)
{
    importaValidacion({incidencia(1, 122), incidencia(2, 9001), incidencia(3, 8123)}, 1);
    const FichaEnCurso f = nuevaFicha();
    // 8123: rows and the destination "N"; 9001: no conversion rows.
    t.exec(QStringLiteral("INSERT INTO M00VAL (Id, FVALNUMINC, FVALINCDES, FVALEFEPAG) VALUES (9001, 8123, 'N', 0)"));
    // Gives 8123 a conversion row, so that its destination "N" is the one reason left to refuse
    // it. Without this row it could be taken for a code that is not configured.
    t.exec(QStringLiteral(
        "INSERT INTO M00INC (Id, FINCCODIGO, FINCCAMDBF, FINCCAMMDB) VALUES (9001, 8123, 'CD_NUMPAC', 'NumPAC')"));
    // The case of parcel 1 comes last because it empties the destination of 122 and nothing puts
    // it back. An empty destination must give the same message as a code without rows.
    struct Caso {
        int parcela;
        const char* destino;  // M00VAL of 122 set to it, nullptr: as shipped
        QString mensaje;
        Icon icono;
    } casos[] = {{3, nullptr, QStringLiteral("Ese error no es solucionable"), Icon::Warning},
                 {2, nullptr, QStringLiteral("Ese error no está configurado"), Icon::Critical},
                 {1, "", QStringLiteral("Ese error no está configurado"), Icon::Critical}};
    for (const Caso& c : casos) {
        if (c.destino)
            t.exec(QStringLiteral("UPDATE M00VAL SET FVALINCDES = '%1' WHERE FVALNUMINC = 122")
                       .arg(QLatin1String(c.destino)));
        // Messages pile up in the log, so it is emptied before each composition; otherwise the
        // size check below would count those of earlier cases.
        prompter.log.clear();
        const Composicion r = compone(marcada(c.parcela), f.numero);
        EXPECT_EQ(r.pestana, 0) << c.parcela;
        EXPECT_FALSE(r.nueva);
        ASSERT_EQ(prompter.log.size(), 1) << c.parcela;
        EXPECT_EQ(prompter.log[0].text, c.mensaje);
        EXPECT_EQ(prompter.log[0].icon, c.icono);
    }
    // A refusal is a message to the user and not a failure, so it must leave the error list empty.
    EXPECT_TRUE(prompter.errors.isEmpty());
}

// The same code, 204, leads to two tabs depending on the crop: product 125 goes to the nut tab, 6,
// and product 9 to the surface tab, 3. The two lines also differ in the conversion rows they use
// and in how areas are scaled.
TEST_F(FichasTest, IncidenceOnANutCropGoesToTheNutTabWithItsOwnRows)
{
    // SupCat 2550 hundredths; a "SUPSEM" row for the nut tab only, and a row for every crop saved with empty text.
    FicheroDiagnostico::Registro cascara = incidencia(1, 204, 125, 7), cereal = incidencia(2, 204, 9, 2);
    // Goes through pointers so that the inserts change the two records themselves. Looping over
    // the records by value would fill copies and import the originals without these columns.
    for (FicheroDiagnostico::Registro* r : {&cascara, &cereal}) {
        r->insert(QStringLiteral("NU_SUP_1"), QStringLiteral("2550"));
        r->insert(QStringLiteral("NU_SUP_3"), QStringLiteral("777"));
        r->insert(QStringLiteral("TX_CVD_4"), QStringLiteral("S"));
        r->insert(QStringLiteral("TX_CVD_2"), QStringLiteral("V1"));
    }
    importaValidacion({cascara, cereal}, 1);
    // The mark in Cultivo limits a conversion row to one kind of crop: 'C' is for nuts, and empty
    // text serves both. That is why AleSig is expected on both lines further down.
    t.exec(QStringLiteral("INSERT INTO M00INC (Id, FINCCODIGO, FINCCAMDBF, FINCCAMMDB, Cultivo) VALUES "
                          "(9001, 204, 'NU_SUP_3', 'SupSem', 'C'), (9002, 204, 'TX_CVD_4', 'AleSig', '')"));
    const FichaEnCurso f = nuevaFicha();

    // The crop number joins product and variety as product * 1000 + variety: 125 and 7 give
    // 125007, 9 and 2 give 9002. For 204 a nut crop gives "C", and another crop or none gives "S".
    // Code 122 does not depend on the crop, so its mark is empty even for a nut.
    EXPECT_EQ(MarcaCultivo(204, CultivoDiagnostico(125007)), QStringLiteral("C"));
    EXPECT_EQ(MarcaCultivo(204, CultivoDiagnostico(9002)), QStringLiteral("S"));
    EXPECT_EQ(MarcaCultivo(204, CultivoDiagnostico(QVariant())), QStringLiteral("S"));
    EXPECT_EQ(MarcaCultivo(122, CultivoDiagnostico(125007)), QString());

    const Composicion nuez = compone(marcada(1), f.numero);
    // Reports each gathered error by its description before the assertion below ends the test, so
    // that a failed composition shows its cause.
    for (const Error& e : prompter.errors) ADD_FAILURE() << e.description.toStdString();
    ASSERT_TRUE(nuez.nueva) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(nuez.pestana, 6);
    const RejillaFicha ca = RejillaFicha::CasActual;
    // The nut tab keeps the imported number as it is, 2550, while the surface line below has it
    // divided by 100.
    EXPECT_EQ(ValorLinea(ca, nuez.linea, QStringLiteral("SupCat")).toDouble(), 2550.0);
    // NU_SUP_3 was filled with 777 and has a row marked 'C', yet the nut line must still leave
    // SupSem Null.
    EXPECT_TRUE(ValorLinea(ca, nuez.linea, QStringLiteral("SupSem")).isNull());
    // 204 is among the codes whose C1CAS is not copied.
    EXPECT_TRUE(ValorLinea(ca, nuez.linea, QStringLiteral("C1CAS")).isNull());
    EXPECT_EQ(ValorLinea(ca, nuez.linea, QStringLiteral("CodPrd")).toString(), QStringLiteral("125"));
    EXPECT_EQ(ValorLinea(ca, nuez.linea, QStringLiteral("Cultivo")).toString(), QStringLiteral("ALGARROBO"));
    // Product and variety are stored as text of three digits, so variety 7 becomes "007", just as
    // product 9 becomes "009" on the other line.
    EXPECT_EQ(ValorLinea(ca, nuez.linea, QStringLiteral("CodVar")).toString(), QStringLiteral("007"));
    // The text "S" of TX_CVD_4 arrives as 1, through the row whose crop mark is empty.
    EXPECT_EQ(ValorLinea(ca, nuez.linea, QStringLiteral("AleSig")).toInt(), 1);

    const Composicion sup = compone(marcada(2), f.numero);
    ASSERT_TRUE(sup.nueva);
    EXPECT_EQ(sup.pestana, 3);
    const RejillaFicha a = RejillaFicha::Actual;
    // The imported 2550 is in hundredths: 2550 / 100 = 25.5.
    EXPECT_EQ(ValorLinea(a, sup.linea, QStringLiteral("SupCat")).toDouble(), 25.5);
    EXPECT_EQ(ValorLinea(a, sup.linea, QStringLiteral("AleSig")).toInt(), 1);
    // The line carries the validation and the code it came from, here 1 and 204.
    EXPECT_EQ(ValorLinea(a, sup.linea, QStringLiteral("fIncNumVal")).toInt(), 1);
    EXPECT_EQ(ValorLinea(a, sup.linea, QStringLiteral("Codigo")).toInt(), 204);
    EXPECT_EQ(ValorLinea(a, sup.linea, QStringLiteral("CodPrd")).toString(), QStringLiteral("009"));
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_TRUE(prompter.errors.isEmpty());

    // The first proposal carries the code; the nut one also its parcel and form numbers.
    const FilaLinea p = NuevaPropuesta(ca, nuez.linea);
    EXPECT_EQ(ValorLinea(RejillaFicha::CasPropuesto, p, QStringLiteral("Codigo")).toInt(), 204);
    EXPECT_EQ(ValorLinea(RejillaFicha::CasPropuesto, p, QStringLiteral("NumPar")).toInt(), 1);
    EXPECT_EQ(ValorLinea(RejillaFicha::CasPropuesto, p, QStringLiteral("NumPac")).toInt(), 1);
}

TEST_F(FichasTest, ACropWithoutVarietyGivesItsProductAndNameAndNoVariety)
{
    // Both parcels grow product 3; variety 0 stands for none and 27 is a real one, so the two
    // lines should differ only in what depends on the variety.
    importaValidacion({incidencia(1, 122, 3, 0), incidencia(2, 122, 3, 27)}, 1);
    const FichaEnCurso f = nuevaFicha();
    const RejillaFicha a = RejillaFicha::Actual;
    const Composicion r = compone(marcada(1), f.numero);
    ASSERT_TRUE(r.nueva);
    EXPECT_EQ(ValorLinea(a, r.linea, QStringLiteral("CodPrd")).toString(), QStringLiteral("003"));
    EXPECT_EQ(ValorLinea(a, r.linea, QStringLiteral("Cultivo")).toString(), QStringLiteral("TRIGO DURO"));
    // QString compares null and empty text as equal, so this accepts either form of a missing
    // variety.
    EXPECT_EQ(ValorLinea(a, r.linea, QStringLiteral("CodVar")).toString(), QString());
    const Composicion v = compone(marcada(2), f.numero);
    EXPECT_EQ(ValorLinea(a, v.linea, QStringLiteral("CodVar")).toString(), QStringLiteral("027"));
    EXPECT_EQ(ValorLinea(a, v.linea, QStringLiteral("Variedad")).toString(), QStringLiteral("ASTERIX"));
}

// An incidence counts as solved when a later validation of the applicant no longer brings it.
// Parcel 1 appears only in validation 1, parcel 2 in both, so only the first is solved.
TEST_F(FichasTest, ASolvedIncidenceIsMarkedAndRefused)
{
    importaValidacion({incidencia(1, 122), incidencia(2, 122)}, 1);
    importaValidacion({incidencia(2, 122)}, 2);
    const FichaEnCurso f = nuevaFicha();
    // The request is filled once and only its enclosure changes in the loop, so both parcels are
    // listed under the same applicant, sheet and mode.
    PeticionDiagnostico p;
    p.cifNif = kCif;
    p.numFic = f.numero;
    p.modo = ModoDiagnostico::Recintos;
    Funciones::RowArray filas;
    int n = 0;
    for (int parcela : {1, 2}) {
        Funciones::RowArray recintos;
        int nr = 0;
        ASSERT_FALSE(CargaRecintos(datos, kCif, recintos, nr));
        ASSERT_EQ(nr, 2);
        // Rows are counted from zero, so parcel 1 is row 0. This relies on the enclosures being
        // listed in parcel order.
        p.recinto = RecintoDeFila(recintos, parcela - 1);
        ASSERT_FALSE(CargaDiagnostico(datos, p, filas, n));
        // Parcel 2 came in both validations but gives one row: an incidence that is repeated stays
        // a single one.
        ASSERT_EQ(n, 1);
        // The array is addressed by column first and row second. Swapping the two would read
        // another cell without any complaint from the compiler.
        EXPECT_EQ(filas[kColTratada][0].toInt(), parcela == 1 ? 1 : 0) << parcela;
        EXPECT_EQ(filas[kColSolucionar][0].toInt(), 0);
    }
    // The mark read from the list travels with the incidence, and composing refuses on it. The
    // assertion makes sure that the refusal below is due to this mark.
    const IncidenciaMarcada m = marcada(1);
    ASSERT_TRUE(m.tratada);
    const Composicion r = compone(m, f.numero);
    EXPECT_FALSE(r.nueva);
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("Esta incidencia ha sido solucionada en una validación anterior.")});
    EXPECT_EQ(prompter.log[0].icon, Icon::Information);
}

TEST_F(FichasTest, AfterADescriptionsImportAnIncidenceStillGoesOnASheet)
{
    importaValidacion({incidencia(1, 122)}, 1);
    // The import replaces the texts of 122 but must leave what composing needs, so the incidence
    // still reaches tab 3.
    ASSERT_EQ(ImportarDescripciones(datos, prompter, progreso,
                                    agencia({{122, QStringLiteral("Nueva 122"), QStringLiteral("Efecto 122"),
                                              QStringLiteral("[NU_SUP_1]: X")}})),
              ResultadoDescripciones::Importado);
    // Drops whatever the import told the user, so that the last check sees only messages from the
    // composition.
    prompter.log.clear();
    const FichaEnCurso f = nuevaFicha();
    const Composicion r = compone(marcada(1), f.numero);
    EXPECT_TRUE(r.nueva);
    EXPECT_EQ(r.pestana, 3);
    EXPECT_TRUE(prompter.log.isEmpty());
}

TEST_F(FichasTest, ToolStatesByModeAndTab)
{
    // Writes the state of the buttons as one digit each, 1 for enabled, in the order EstadoBotones
    // returns them. A whole row of buttons can then be compared with one short text.
    auto activas = [](int modo, const ContextoBotones& c) {
        QString s;
        for (const ToolState& t : EstadoBotones(modo, c)) s += t.enabled ? QLatin1Char('1') : QLatin1Char('0');
        return s;  // Deshacer, Guardar, Insertar, Borrar, Imprimir (mode 1: Deshacer, Guardar, Insertar, Borrar, Imprimir)
    };
    // One context serves all cases. The sheet row and the number of sheets stay fixed, and the
    // loop overwrites the other four fields, so no value carries over from the case before.
    ContextoBotones c;
    c.filaFicha = true;
    c.totalFichas = 1;
    // The surface tab in normal mode shows the pattern. Without proposals only printing is
    // enabled, "00001"; with two, inserting and deleting join it, "00111"; while a new line is
    // pending only inserting remains, "00100".
    struct Caso {
        int modo, pestana;
        bool nuevo;
        int propuestas, ganaderia;
        const char* esperado;
    } casos[] = {
        {kModoCambios, kFichaSuperficies, false, 1, 0, "11000"}, {kModoNormal, kFichaGeneral, false, 0, 0, "00111"},
        {kModoNormal, kFichaGeneral, true, 0, 0, "00100"},       {kModoNormal, kFichaDiagnostico, false, 1, 1, "00001"},
        {kModoNormal, kFichaSuperficies, false, 0, 0, "00001"},  {kModoNormal, kFichaSuperficies, false, 2, 0, "00111"},
        {kModoNormal, kFichaSuperficies, true, 2, 0, "00100"},   {kModoNormal, kFichaGanaderia, false, 0, 1, "00011"},
        {kModoLimpio, kFichaDetalles, false, 1, 0, "00110"},     {kModoLimpio, kFichaSuperficies, false, 1, 0, "00110"},
        {kModoLimpio, kFichaGanaderia, false, 0, 1, "00000"},
    };
    for (const Caso& k : casos) {
        c.pestana = k.pestana;
        c.nuevo = k.nuevo;
        c.propuestas = k.propuestas;
        c.ganaderia = k.ganaderia;
        EXPECT_EQ(activas(k.modo, c), QLatin1String(k.esperado)) << k.modo << " tab " << k.pestana;
    }
}

TEST_F(FichasTest, TheHelpTopicFollowsTheTabAndCascaraKeepsIt)
{
    // Indexed by tab number, so the list must follow the order of the tabs from kFichaGeneral up
    // to the one before kFichaCascara.
    const int esperados[] = {81, 821, 822, 823, 824, 825};
    // The second argument is the topic shown until now. The value 7 is not among the expected
    // ones, so a tab that merely returned it would fail.
    for (int pestana = kFichaGeneral; pestana < kFichaCascara; ++pestana)
        EXPECT_EQ(TemaAyudaFicha(pestana, 7), esperados[pestana]) << pestana;
    // The last tab has no topic of its own and returns the one it is given, whichever that is.
    EXPECT_EQ(TemaAyudaFicha(kFichaCascara, 824), 824);
    EXPECT_EQ(TemaAyudaFicha(kFichaCascara, 81), 81);
}

TEST_F(FichasTest, TheRegistrationDateAloneIsSavedAndAWrongOneRefused)
{
    importaValidacion({incidencia(1, 122)}, 1);
    FichaEnCurso f = nuevaFicha();
    // State and modification date get values that a full save would be likely to change, so the
    // last check can tell that only the registration date was written.
    t.exec(QStringLiteral("UPDATE D00FIC SET FFICESTADO = 3, FFICFECMOD = '2013-01-02'"));
    // February has no day 31, so the date has the right shape but does not exist. It must be
    // refused before anything is written, which the Null check below confirms.
    EXPECT_EQ(GuardaFechaRegistro(datos, prompter, f, QStringLiteral("31/02/2013")), ResultadoGuardar::Parado);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Formato de fecha incorrecto")});
    EXPECT_TRUE(t.scalar(QStringLiteral("SELECT FFICFECREG FROM D00FIC")).isNull());
    EXPECT_EQ(GuardaFechaRegistro(datos, prompter, f, QStringLiteral("15/06/2013")), ResultadoGuardar::Guardado);
    // The date is typed as day/month/year and stored as year-month-day. Joining with || gives Null
    // if one part is Null, so this comparison also proves that all three columns hold a value.
    EXPECT_EQ(
        t.scalar(QStringLiteral("SELECT FFICFECREG || '|' || FFICESTADO || '|' || FFICFECMOD FROM D00FIC")).toString(),
        QStringLiteral("2013-06-15|3|2013-01-02"));
}

TEST_F(FichasTest, AnEnclosureExistsOnlyWhenFullyGivenAndDeclared)
{
    t.exec(
        QStringLiteral("INSERT INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, FPCAPARCE, FPCARECINT) "
                       "VALUES (1, '12345678Z', '09', '012', 5, 1, 1)"));
    // The first case matches the declared row, and the second differs from it only in the
    // enclosure number. Each of the others leaves one of the five parts empty or zero, which must
    // count as not existing.
    struct Caso {
        const char *prv, *mun;
        qint64 pol, par, rec;
        bool existe;
    } casos[] = {{"09", "012", 5, 1, 1, true}, {"09", "012", 5, 1, 2, false}, {"", "012", 5, 1, 1, false},
                 {"09", "", 5, 1, 1, false},   {"09", "012", 0, 1, 1, false}, {"09", "012", 5, 0, 1, false},
                 {"09", "012", 5, 1, 0, false}};
    for (const Caso& c : casos) {
        // Starts as the opposite of the expected answer, so a call that never wrote its result
        // would fail the check.
        bool existe = !c.existe;
        EXPECT_FALSE(
            ExisteRecinto(datos, kCif, QLatin1String(c.prv), QLatin1String(c.mun), c.pol, c.par, c.rec, existe));
        EXPECT_EQ(existe, c.existe) << c.prv << "-" << c.mun << " " << c.pol << "/" << c.par << "/" << c.rec;
    }
}

TEST_F(FichasTest, AfterADeleteTheTypeIsEmptiedWhenTheValidationHasGeneralIncidences)
{
    // Validation 1 has only an incidence on an enclosure, so the type "01" must survive the first
    // call. Validation 2 adds a general one, and the same call then empties the type.
    importaValidacion({incidencia(1, 122)}, 1);
    const FichaEnCurso f = nuevaFicha();
    t.exec(QStringLiteral("UPDATE D00FIC SET FFICTIPFIC = '01'"));
    EXPECT_FALSE(RevisaTipoFicha(datos, kCif, f.numero, 1));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FFICTIPFIC FROM D00FIC")).toString(), QStringLiteral("01"));
    importaValidacion({incidencia(1, 122), general(10, 122)}, 2);
    EXPECT_FALSE(RevisaTipoFicha(datos, kCif, f.numero, 2));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FFICTIPFIC FROM D00FIC")).toString(), QString());
}

// ---- Catalogue texts: any validation is Null or empty text alike

TEST_F(FichasTest, EveryIncidenceQueryTakesNullAndEmptyAsAnyValidation)
{
    solicitante();
    // Validation 1: a, b, c, d; validation 2: b, c. a and d are solved, b and c pending in 2. Codes: 122 and 204
    // with an effect on payment, 9001 and 9002 without; each once general and once on enclosure 9-12 5/1/1.
    t.exec(QStringLiteral("UPDATE M00VAL SET FVALEFEPAG = 1 WHERE FVALNUMINC IN (122, 204)"));
    t.exec(QStringLiteral("INSERT INTO M00VAL (Id, FVALNUMINC, FVALINCDES, FVALEFEPAG) VALUES (9001, 9001, 'O', 0), "
                          "(9002, 9002, 'O', 0)"));
    // Builds the records of a validation. The first has all four codes, each once general and once
    // on parcel 1, which makes 8 records. The second skips positions 0 and 3, that is 122 and
    // 9002, and so has 4.
    auto cuatro = [&](bool deLaPrimera) {
        QList<FicheroDiagnostico::Registro> l;
        const int codigos[] = {122, 204, 9001, 9002};
        for (int i = 0; i < 4; ++i) {
            if (!deLaPrimera && (i == 0 || i == 3)) continue;
            l << general(10 + i, codigos[i]);
            l << incidencia(1, codigos[i]);
        }
        return l;
    };
    importaValidacion(cuatro(true), 1);
    importaValidacion(cuatro(false), 2);
    // The two imports bring 8 + 4 = 12 records, but the 4 repeated ones update the rows they
    // already had. Those rows now carry 2 as their last validation.
    ASSERT_EQ(cuenta("SELECT count(*) FROM D00INC"), 8);

    // The validations (FINCULTVAL) each query lists, for "Todas" written as empty text, for Null and for 2.
    const QString todos = QStringLiteral("1122"), pendientes = QStringLiteral("22");
    // Each mode sees four incidences: 122 and 9002 last seen in validation 1, 204 and 9001 in 2.
    // The filter on effect on payment picks 122 and 204, hence "12", and asking for validation 2
    // leaves just 204, hence "2".
    struct Caso {
        FiltroDiagnostico filtro;
        QString todas, dos;
    } casos[] = {{FiltroDiagnostico::Todas, todos, pendientes},
                 {FiltroDiagnostico::Tratadas, QStringLiteral("11"), QString()},
                 {FiltroDiagnostico::NoTratadas, pendientes, pendientes},
                 {FiltroDiagnostico::EfectoPago, QStringLiteral("12"), QStringLiteral("2")},
                 {FiltroDiagnostico::SinEfectoPago, QStringLiteral("12"), QStringLiteral("2")}};
    // Reduces a result to the last validations of its rows, sorted and written one after the
    // other. Sorting makes the check independent of the row order, and the text stays unambiguous
    // because both validation numbers have one digit.
    auto validaciones = [&](const RowList& l) {
        QString s;
        QList<int> v;
        for (const QVariantList& r : l.rows()) v << r.value(l.columnIndex(QStringLiteral("FINCULTVAL"))).toInt();
        std::sort(v.begin(), v.end());
        for (int x : v) s += QString::number(x);
        return s;
    };
    for (ModoDiagnostico modo : {ModoDiagnostico::Generales, ModoDiagnostico::Recintos}) {
        for (const Caso& c : casos) {
            const QString consulta = ConsultaDiagnostico(modo, c.filtro);
            TabParams::Parameters base{{QStringLiteral("[CIFNIF]"), kCif},
                                       {QStringLiteral("[Impreso]"), 1},
                                       {QStringLiteral("[PA]"), 1},
                                       {QStringLiteral("[Provincia]"), QStringLiteral("09")},
                                       {QStringLiteral("[Municipio]"), QStringLiteral("012")},
                                       {QStringLiteral("[Poligono]"), 5},
                                       {QStringLiteral("[Parcela]"), 1},
                                       {QStringLiteral("[Recinto]"), 1}};
            for (const QVariant& numVal : {QVariant(QStringLiteral("")), QVariant(), QVariant(2)}) {
                // Starts again from the common parameters on each round, so the list holds a
                // single [NumVal] and not the ones of earlier rounds as well.
                TabParams::Parameters p = base;
                p.append({QStringLiteral("[NumVal]"), numVal});
                datos.ParamQuery(p);
                Error e;
                const RowList l = datos.EjecutaQuery(consulta, e);
                ASSERT_FALSE(e) << consulta.toStdString();
                // Empty text and Null both convert to 0, so the two ways of writing "any
                // validation" share one expected result.
                EXPECT_EQ(validaciones(l), numVal.toInt() == 2 ? c.dos : c.todas)
                    << consulta.toStdString() << " NumVal " << numVal.toString().toStdString()
                    << (numVal.isNull() ? " Null" : "");
            }
        }
    }
    for (const QVariant& numVal : {QVariant(QStringLiteral("")), QVariant(), QVariant(2)}) {
        datos.ParamQuery(QStringLiteral("[NumVal]"), numVal);
        Error e;
        const RowList l = datos.EjecutaQuery(QStringLiteral("[Consulta Fichero Diagnostico]"), e);
        ASSERT_FALSE(e);
        // This query lists general and enclosure incidences together, so the counts double: four
        // rows last seen in validation 1 and four in 2.
        EXPECT_EQ(validaciones(l), numVal.toInt() == 2 ? QStringLiteral("2222") : QStringLiteral("11112222"));
    }
}

TEST_F(FichasTest, TheIncidenceListMapsColumnsByNameAndHidesEmptyOnes)
{
    // Only the first record has TX_CVD_5. One row with a value must be enough to keep the column
    // visible.
    FicheroDiagnostico::Registro a = general(10, 122), b = general(11, 204);
    a.insert(QStringLiteral("TX_CVD_5"), QStringLiteral("X"));
    importaValidacion({a, b}, 1);
    PeticionDiagnostico p;
    p.cifNif = kCif;
    p.modo = ModoDiagnostico::Generales;
    Funciones::RowArray filas;
    int n = 0;
    ASSERT_FALSE(CargaDiagnostico(datos, p, filas, n));
    ASSERT_EQ(n, 2);
    // The general query gives CD_RECINTO before CD_PARCELA: both still land under their own keys.
    const QList<ColumnaDiagnostico>& cs = ColumnasDiagnostico();
    // Finds a column by its key, so the checks do not depend on the order of the columns. It gives
    // -1 for an unknown key, and that cannot be used as an index, so the keys asked for here must
    // exist in the list.
    auto col = [&](const char* clave) {
        for (int i = 0; i < cs.size(); ++i)
            if (QLatin1String(cs[i].clave) == QLatin1String(clave)) return i;
        return -1;
    };
    EXPECT_EQ(filas[col("CD_NUMPAC")][0].toInt(), 10);
    EXPECT_EQ(filas[col("CD_CRITERIO")][1].toInt(), 204);
    EXPECT_EQ(filas[col("TX_CVD_5")][0].toString(), QStringLiteral("X"));
    EXPECT_EQ(filas[col("CD_PROVINCIA")][0].toString(), QStringLiteral("09"));
    const QList<bool> visibles = ColumnasConValor(filas, n);
    ASSERT_EQ(visibles.size(), kNumColumnasDiagnostico);
    EXPECT_TRUE(visibles[col("TX_CVD_5")]);
    // General incidences carry no parcel, so this column is empty in both rows and must be hidden.
    EXPECT_FALSE(visibles[col("CD_PARCELA")]);
    EXPECT_FALSE(visibles[col("FH_CVD_1")]);
    EXPECT_TRUE(visibles[col("CD_CRITERIO")]);
    EXPECT_TRUE(visibles[kColSolucionar]);
    // Without rows the answer is an empty list, not a list of hidden columns, so callers must
    // check the size before they index it.
    EXPECT_TRUE(ColumnasConValor(filas, 0).isEmpty());
}

// ---- New sheet and save

TEST_F(FichasTest, ANewSheetTakesItsProvinceFromTheFirstFileNumber)
{
    const QStringList region{QStringLiteral("03"), QStringLiteral("09"), QStringLiteral("16"), QStringLiteral("27"),
                             QStringLiteral("30"), QStringLiteral("37"), QStringLiteral("44"), QStringLiteral("50")};
    // The leading digit of the file number is a position in the list, counted from 1: 3123 gives
    // the third entry, "16", and 8000 the eighth, "50". A leading 9 points past the eight entries,
    // and 0 or Null gives no position, so the result is empty.
    EXPECT_EQ(Funciones::ProvinciaExpediente(3123, region), QStringLiteral("16"));
    EXPECT_EQ(Funciones::ProvinciaExpediente(1, region), QStringLiteral("03"));
    EXPECT_EQ(Funciones::ProvinciaExpediente(8000.0, region), QStringLiteral("50"));
    EXPECT_EQ(Funciones::ProvinciaExpediente(9123, region), QString());
    EXPECT_EQ(Funciones::ProvinciaExpediente(0, region), QString());
    EXPECT_EQ(Funciones::ProvinciaExpediente(QVariant(), region), QString());

    // The first row of the applicant in stored order; the highest last validation.
    FicheroDiagnostico::Registro r1 = incidencia(1, 122), r2 = incidencia(2, 122);
    // The two rows disagree on purpose. The leading 3 of the first gives "16", while the 9 of the
    // second gives nothing, so the result shows which row was read.
    r1.insert(QStringLiteral("NU_EXPTE"), QStringLiteral("3456"));
    r2.insert(QStringLiteral("NU_EXPTE"), QStringLiteral("9456"));
    importaValidacion({r1, r2}, 1);
    importaValidacion({r1, r2}, 2);
    bool hay = false;
    QString provincia;
    QVariant validacion;
    ASSERT_FALSE(DatosNuevaFicha(datos, kCif, region, hay, provincia, validacion));
    EXPECT_TRUE(hay);
    EXPECT_EQ(provincia, QStringLiteral("16"));
    EXPECT_EQ(validacion.toInt(), 2);

    // Otherwise the applicant's own province; two digits of the province table, or none and the sheet refused.
    struct Caso {
        QVariant expediente;
        QVariant provinciaSolicitante;  // Null: the applicant is not in the register
        QStringList provincias;
        const char* provincia;
    } casos[] = {
        {9456, QStringLiteral("09"), region, "09"},
        {0, QStringLiteral("44"), region, "44"},
        {QVariant(), QStringLiteral("03"), region, "03"},
        {3456, QStringLiteral("09"), {QStringLiteral("03"), QStringLiteral("09"), QStringLiteral("99")}, "09"},
        {9456, QStringLiteral(""), region, ""},
        {9456, QStringLiteral("46"), region, ""},
        {9456, QStringLiteral("9"), region, ""},
        {9456, QVariant(), region, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.expediente.toString().toStdString() + " " + c.provinciaSolicitante.toString().toStdString());
        // All incidences get the same file number, so the choice of the first row plays no part in
        // these cases.
        t.exec(QStringLiteral("UPDATE D00INC SET NU_EXPTE = ?"), {c.expediente});
        // The applicant is removed and entered again for each case. Otherwise the province of the
        // previous case would remain, and the fixed Id 1 would be entered twice.
        t.exec(QStringLiteral("DELETE FROM D00SOL"));
        if (!c.provinciaSolicitante.isNull())
            t.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLCODPRV) VALUES (1, ?, ?)"),
                   {kCif, c.provinciaSolicitante});
        ASSERT_FALSE(DatosNuevaFicha(datos, kCif, c.provincias, hay, provincia, validacion));
        // The variable is reused between cases, so the ones that expect empty text also check that
        // an earlier province is cleared.
        EXPECT_EQ(provincia, QLatin1String(c.provincia));
    }
    EXPECT_EQ(SinProvinciaFicha(kCif, QStringLiteral("PEREZ GIL ANA")),
              QStringLiteral("No se puede crear una ficha para el solicitante 12345678Z PEREZ GIL ANA: ni su número de "
                             "expediente ni la provincia de su domicilio corresponden a una provincia de la tabla de "
                             "provincias. Indique la provincia del solicitante y vuelva a crear la ficha."));

    // The last case left the register without the applicant and the file number at 9456, which
    // gives no province. The new sheet must therefore take "27" from this row.
    t.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLCODPRV) VALUES (1, ?, '27')"), {kCif});
    const FichaEnCurso f = nuevaFicha();
    EXPECT_EQ(f.numero, 1);
    // A new sheet starts with the highest validation, state 0 and a type that is empty text. A
    // Null type would make the whole joined text Null and fail here.
    EXPECT_EQ(
        t.scalar(QStringLiteral(
                     "SELECT FFICPROFIC || '|' || FFICNUMVAL || '|' || FFICESTADO || '|' || FFICTIPFIC FROM D00FIC"))
            .toString(),
        QStringLiteral("27|2|0|"));
}

TEST_F(FichasTest, ANewSheetTakesTheNextNumberOfTheApplicant)
{
    importaValidacion({incidencia(1, 122)}, 1);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(nuevaFicha().numero, i);
    // Leaves sheets 2 and 5. The next number follows the highest one, 5 + 1 = 6; gaps are not
    // refilled, and counting the remaining sheets would wrongly give 3.
    t.exec(QStringLiteral("DELETE FROM D00FIC WHERE FFICNUMERO IN (1, 3, 4)"));
    EXPECT_EQ(nuevaFicha().numero, 6);
}

// Starts each test with a sheet, the current data of parcel 1 and a filled proposal that has not
// been saved. Saving works on these members: it writes the order back into the proposal, and tests
// set the sheet's new mark again before each further proposal they want added.
class GuardarTest : public FichasTest {
protected:
    void SetUp() override
    {
        // Parcel 1 has product 20 without a variety and supplies the surface line. Parcel 2, with
        // code 5100, is there for the livestock test.
        importaValidacion({incidencia(1, 122, 20, 0), incidencia(2, 5100)}, 1);
        ficha = nuevaFicha();
        const Composicion r = compone(marcada(1), ficha.numero);
        ASSERT_TRUE(r.nueva);
        actual = r.linea;
        propuesta = NuevaPropuesta(RejillaFicha::Actual, actual);
        // Both areas end in an exact half of a hundredth, and binary fractions hold 0.125 and
        // 0.375 without error. They are expected as 0.13 and 0.38; rounding halves to the even
        // digit would give 0.12 for the first.
        PonValorLinea(RejillaFicha::Propuesta, propuesta, QStringLiteral("SupSem"), 0.125);
        PonValorLinea(RejillaFicha::Propuesta, propuesta, QStringLiteral("SupCat"), 0.375);
        PonValorLinea(RejillaFicha::Propuesta, propuesta, QStringLiteral("CodPrd"), QStringLiteral("020"));
        PonValorLinea(RejillaFicha::Propuesta, propuesta, QStringLiteral("Tiene variedad"), false);
        ficha.nuevo = true;
    }
    // Saves the current line together with its proposal, as they stand in the members at that
    // moment.
    ResultadoGuardar guarda()
    {
        return GuardaSuperficie(datos, prompter, ficha, RejillaFicha::Actual, actual, propuesta);
    }
    QString fila(const char* sql) { return t.scalar(QString::fromUtf8(sql)).toString(); }

    FichaEnCurso ficha;
    FilaLinea actual, propuesta;
};

TEST_F(GuardarTest, ASurfaceProposalStoresRoundedAreasAndItsVarietyRule)
{
    // An area without a value must be stored as 0.0, not as Null, as the check on the current data
    // shows.
    PonValorLinea(RejillaFicha::Actual, actual, QStringLiteral("SupTot"), QVariant());
    t.exec(QStringLiteral("UPDATE D00FIC SET FFICESTADO = 2"));
    ASSERT_EQ(guarda(), ResultadoGuardar::Guardado);
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_EQ(
        fila(
            "SELECT FFIPORDEN || '|' || FFIPSUPSEM || '|' || FFIPSUPCAT || '|' || FFIPCODPRD || '|' || FFIPCODVAR FROM D00FIP"),
        QStringLiteral("1|0.13|0.38|020|000"));
    EXPECT_EQ(
        fila("SELECT FFIASUPTOT || '|' || FFIASUPCAT || '|' || FFIACODPRD || '|' || FFIACODPRV || '|' || FFIACODMUN "
             "FROM D00FIA"),
        QStringLiteral("0.0|0.01|020|09|012"));
    // Saving puts the state back from 2 to 0 and gives the sheet, which had no type, the one that
    // fits code 122.
    EXPECT_EQ(fila("SELECT FFICESTADO || '|' || FFICTIPFIC FROM D00FIC"), QStringLiteral("0|01"));
    EXPECT_EQ(ValorLinea(RejillaFicha::Propuesta, propuesta, QStringLiteral("Orden")).toInt(), 1);

    // Higher orders of other applicants, sheets and validations, on either side of this one, do not count.
    const QVariantList clave = {t.scalar(QStringLiteral("SELECT FFIPNUMERO FROM D00FIP")),
                                t.scalar(QStringLiteral("SELECT FFIPNUMVAL FROM D00FIP")),
                                t.scalar(QStringLiteral("SELECT FFIPNUMDIA FROM D00FIP"))};
    // Adds a proposal with a high order whose applicant, sheet or validation is shifted from the
    // saved one. If the search for the next order ignored the applicant, for example, it would
    // find 41 and give 42 in place of 2.
    const auto otra = [&](const QString& cif, int numero, int numVal, int orden) {
        t.exec(QStringLiteral("INSERT INTO D00FIP (FFIPCIFNIF, FFIPNUMERO, FFIPNUMVAL, FFIPNUMDIA, FFIPORDEN) VALUES "
                              "(?, ?, ?, ?, ?)"),
               {cif, clave[0].toInt() + numero, clave[1].toInt() + numVal, clave[2], orden});
    };
    otra(QStringLiteral("00000001R"), 0, 0, 40);
    otra(QStringLiteral("OTRO"), 0, 0, 41);
    otra(kCif, -1, 0, 42);
    otra(kCif, 1, 0, 43);
    otra(kCif, 0, -1, 44);
    otra(kCif, 0, 1, 45);

    // A second proposal of the incidence: the next order, the current data as it was.
    const QString fia = fila("SELECT group_concat(Fecha_Modificacion || FFIASUPCAT) FROM D00FIA");
    PonValorLinea(RejillaFicha::Propuesta, propuesta, QStringLiteral("CodPrd"), QStringLiteral("021"));
    ficha.nuevo = true;
    ASSERT_EQ(guarda(), ResultadoGuardar::Guardado);
    // Product 021 without a variety stores "...", where 020 stored "000" in the first proposal.
    EXPECT_EQ(fila("SELECT FFIPCODVAR FROM D00FIP WHERE FFIPORDEN = 2"), QStringLiteral("..."));
    EXPECT_EQ(fila("SELECT group_concat(Fecha_Modificacion || FFIASUPCAT) FROM D00FIA"), fia);
    EXPECT_EQ(cuenta("SELECT count(*) FROM D00FIA"), 1);
}

TEST_F(GuardarTest, SavedLinesLoadBackIntoTheirGrids)
{
    ASSERT_EQ(guarda(), ResultadoGuardar::Guardado);
    // A nut line and an other-data line of further incidences.
    FicheroDiagnostico::Registro nuez = incidencia(3, 204, 125, 7), otro = incidencia(4, 9001);
    nuez.insert(QStringLiteral("NU_SUP_1"), QStringLiteral("2550"));
    nuez.insert(QStringLiteral("NU_CVD_1"), QStringLiteral("40"));
    otro.insert(QStringLiteral("TX_CVD_3"), QStringLiteral("VALOR"));
    // The two incidences of the setup are sent again with the new ones, so validation 1 still
    // holds all four.
    importaValidacion({incidencia(1, 122, 20, 0), incidencia(2, 5100), nuez, otro}, 1);
    incidenciaOtrosDatos();
    const Composicion n = compone(marcada(3), ficha.numero);
    ASSERT_EQ(n.pestana, 6);
    FilaLinea pn = NuevaPropuesta(RejillaFicha::CasActual, n.linea);
    // The number 12 identifies this proposal later on, because nut and surface proposals share the
    // table D00FIP.
    PonValorLinea(RejillaFicha::CasPropuesto, pn, QStringLiteral("NumAlm"), 12);
    ficha.nuevo = true;
    ASSERT_EQ(GuardaSuperficie(datos, prompter, ficha, RejillaFicha::CasActual, n.linea, pn),
              ResultadoGuardar::Guardado);
    const Composicion o = compone(marcada(4), ficha.numero);
    ASSERT_EQ(o.pestana, 5);
    FilaLinea lo = o.linea;
    // Other data has no separate proposal line: the proposed text is a field of the same line,
    // which is why GuardaLinea takes a single line here.
    PonValorLinea(RejillaFicha::Otros, lo, QStringLiteral("Propu"), QStringLiteral("OTRO"));
    ficha.nuevo = true;
    ASSERT_EQ(GuardaLinea(datos, prompter, ficha, RejillaFicha::Otros, lo), ResultadoGuardar::Guardado);
    EXPECT_TRUE(prompter.errors.isEmpty());

    // Reads one grid of the sheet. The proposal grids also receive the validation and the
    // incidence number, so only the proposals of that incidence come back; the other grids leave
    // both Null and list the whole sheet.
    auto carga = [&](RejillaFicha r, const QVariant& numVal = {}, const QVariant& numDia = {}) {
        QList<FilaLinea> filas;
        EXPECT_FALSE(CargaLineas(datos, r, kCif, ficha.numero, filas, numVal, numDia));
        return filas;
    };
    const QList<FilaLinea> actuales = carga(RejillaFicha::Actual);
    ASSERT_GE(actuales.size(), 1);  // the catalogue's surface query lists the nut line too, after it
    EXPECT_EQ(ValorLinea(RejillaFicha::Actual, actuales[0], QStringLiteral("CodPrd")).toString(),
              QStringLiteral("020"));
    EXPECT_EQ(ValorLinea(RejillaFicha::Actual, actuales[0], QStringLiteral("Cultivo")).toString(),
              QStringLiteral("GUISANTES VERDES"));
    const QList<FilaLinea> propuestas = carga(RejillaFicha::Propuesta, 1, marcada(1).numDia);
    ASSERT_EQ(propuestas.size(), 1);
    // Reading back gives the stored 0.13, not the 0.125 that was entered.
    EXPECT_EQ(ValorLinea(RejillaFicha::Propuesta, propuestas[0], QStringLiteral("SupSem")).toDouble(), 0.13);
    EXPECT_EQ(ValorLinea(RejillaFicha::Propuesta, propuestas[0], QStringLiteral("Orden")).toInt(), 1);
    const QList<FilaLinea> cas = carga(RejillaFicha::CasActual);
    ASSERT_EQ(cas.size(), 1);
    EXPECT_EQ(ValorLinea(RejillaFicha::CasActual, cas[0], QStringLiteral("SupCat")).toDouble(), 2550.0);
    EXPECT_EQ(ValorLinea(RejillaFicha::CasActual, cas[0], QStringLiteral("NumArb")).toInt(), 40);
    EXPECT_EQ(ValorLinea(RejillaFicha::CasActual, cas[0], QStringLiteral("Cultivo")).toString(),
              QStringLiteral("ALGARROBO"));
    const QList<FilaLinea> casP = carga(RejillaFicha::CasPropuesto, 1, marcada(3).numDia);
    ASSERT_EQ(casP.size(), 1);
    EXPECT_EQ(ValorLinea(RejillaFicha::CasPropuesto, casP[0], QStringLiteral("NumAlm")).toInt(), 12);
    EXPECT_EQ(ValorLinea(RejillaFicha::CasPropuesto, casP[0], QStringLiteral("NumPar")).toInt(), 3);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FFIPDOCCAS FROM D00FIP WHERE FFIPNUMALM = 12")).toInt(), 1);
    const QList<FilaLinea> otros = carga(RejillaFicha::Otros);
    ASSERT_EQ(otros.size(), 1);
    EXPECT_EQ(ValorLinea(RejillaFicha::Otros, otros[0], QStringLiteral("Valor1")).toString(), QStringLiteral("VALOR"));
    EXPECT_EQ(ValorLinea(RejillaFicha::Otros, otros[0], QStringLiteral("Propu")).toString(), QStringLiteral("OTRO"));
}

TEST_F(GuardarTest, TheVarietyRuleOfASavedLine)
{
    // A given code is kept when the variety mark is Null or true, but empty text in the mark turns
    // it into "...". Without a code, 020 gives "000" only with the list, and 021 gives "..." even
    // with it. Products 105, 111 and 060 take the code of their single row whatever the other
    // arguments say.
    struct Caso {
        QVariant codVar, tiene;
        const char* producto;
        bool lista;
        const char* guardada;
    } casos[] = {{QStringLiteral("027"), QVariant(), "003", true, "027"},
                 {QStringLiteral("027"), true, "003", true, "027"},
                 {QStringLiteral("027"), QStringLiteral(""), "003", true, "..."},
                 {QString(), false, "020", true, "000"},
                 {QString(), false, "021", true, "..."},
                 {QString(), false, "020", false, "..."},
                 // A crop whose table holds one row carries it, with or without the list.
                 {QString(), false, "105", true, "100"},
                 {QString(), QStringLiteral(""), "111", false, "100"},
                 {QString(), false, "060", true, "000"},
                 {QString(), false, "060", false, "000"}};
    for (const Caso& c : casos) {
        Declaracion::VariedadesCultivo v;
        ASSERT_FALSE(Declaracion::LeeVariedadesCultivo(datos, QLatin1String(c.producto), v));
        EXPECT_EQ(VariedadGuardada(c.codVar, c.tiene, QLatin1String(c.producto), v, c.lista), QLatin1String(c.guardada))
            << c.producto;
    }
}

// The shipped crops whose variety table holds one row: a proposal without a variety to choose stores that row's
// code, as a parcel of the crop carries it; the crops of "..." and "000" keep their rule.
TEST_F(GuardarTest, AProposalOfACropOfOneVarietyRowStoresItsCode)
{
    struct Caso {
        const char* producto;
        const char* guardada;
    } casos[] = {{"105", "100"}, {"111", "100"}, {"060", "000"}, {"063", "000"}, {"082", "000"},
                 {"113", "000"}, {"210", "000"}, {"040", "000"}, {"020", "000"}, {"021", "..."}};
    // All cases save against the same incidence, so each one adds a proposal with the next order.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.producto);
        PonValorLinea(RejillaFicha::Propuesta, propuesta, QStringLiteral("CodPrd"), QLatin1String(c.producto));
        // As the grid leaves it for a crop without a choice.
        bool variedades = false;
        ASSERT_FALSE(
            DerivaPropuesta(datos, RejillaFicha::Propuesta, kCif, propuesta, QStringLiteral("CodPrd"), variedades));
        // Set after the derivation, so that the value the grid leaves is the one that reaches the
        // save, whatever the derivation put there.
        PonValorLinea(RejillaFicha::Propuesta, propuesta, QStringLiteral("Tiene variedad"), 0);
        ficha.nuevo = true;
        ASSERT_EQ(guarda(), ResultadoGuardar::Guardado);
        // The save writes the order it gave into the proposal. It is used to read the row of this
        // case and not one of an earlier case.
        const QVariant orden = ValorLinea(RejillaFicha::Propuesta, propuesta, QStringLiteral("Orden"));
        EXPECT_EQ(t.scalar(QStringLiteral("SELECT FFIPCODVAR FROM D00FIP WHERE FFIPORDEN = ?"), {orden}).toString(),
                  QLatin1String(c.guardada));
    }
}

TEST_F(GuardarTest, AnEmptyProposalOrAnotherEnclosureIsAskedFirst)
{
    // Replaces the filled proposal of the setup with a fresh one, in which the user has entered
    // nothing.
    propuesta = NuevaPropuesta(RejillaFicha::Actual, actual);
    prompter.answers = {Answer::No};
    EXPECT_EQ(guarda(), ResultadoGuardar::Parado);
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("No ha introducido ningún valor en la fila\r\n¿Desea continuar?")});
    // Counts cannot be negative, so a sum of 0 means that both tables are empty: answering No also
    // keeps the current data from being written.
    EXPECT_EQ(cuenta("SELECT count(*) FROM D00FIA") + cuenta("SELECT count(*) FROM D00FIP"), 0);

    // Only the parcel differs from the current data.
    prompter.log.clear();
    // Copies the five parts of the enclosure, so the proposal is no longer empty and matches the
    // current data. Changing the parcel afterwards leaves that as the only reason to ask.
    for (const char* k : {"CodPrv", "CodMun", "Poligo", "Parce", "Recint"})
        PonValorLinea(RejillaFicha::Propuesta, propuesta, QLatin1String(k),
                      ValorLinea(RejillaFicha::Actual, actual, QLatin1String(k)));
    EXPECT_FALSE(OtroRecinto(RejillaFicha::Actual, actual, RejillaFicha::Propuesta, propuesta));
    PonValorLinea(RejillaFicha::Propuesta, propuesta, QStringLiteral("Parce"), 99);
    // Cancel must stop the save just as No did for the other question.
    prompter.answers = {Answer::Cancel};
    EXPECT_EQ(guarda(), ResultadoGuardar::Parado);
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("El recinto propuesto no es el mismo que el actual.\r\n¿Desea continuar?")});
    EXPECT_EQ(cuenta("SELECT count(*) FROM D00FIP"), 0);
    prompter.log.clear();
    prompter.answers = {Answer::Yes};
    EXPECT_EQ(guarda(), ResultadoGuardar::Guardado);
    // Reads the stored parcel itself, not a count: the proposal keeps the 99 that the user
    // confirmed.
    EXPECT_EQ(cuenta("SELECT FFIPPARCE FROM D00FIP"), 99);
}

TEST_F(GuardarTest, AFailureWritingTheProposalLeavesNothingChanged)
{
    t.exec(QStringLiteral("UPDATE D00FIC SET FFICESTADO = 2"));
    // ABORT undoes only the statement that failed and leaves earlier ones of the same transaction
    // in place. The save must therefore roll back the current data and the sheet header itself,
    // and that is what this test checks.
    t.exec(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON D00FIP BEGIN SELECT RAISE(ABORT, 'forzado'); END"));
    // The type may be Null, which would make the whole joined text Null and the later comparison
    // meaningless, so it is replaced by empty text. The modification date is included to show
    // whether the header was touched at all.
    const QString cabecera =
        fila("SELECT FFICESTADO || '|' || ifnull(FFICTIPFIC, '') || '|' || Fecha_Modificacion FROM D00FIC");
    EXPECT_EQ(guarda(), ResultadoGuardar::Fallido);
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(cuenta("SELECT count(*) FROM D00FIA"), 0);
    EXPECT_EQ(fila("SELECT FFICESTADO || '|' || ifnull(FFICTIPFIC, '') || '|' || Fecha_Modificacion FROM D00FIC"),
              cabecera);
    // The line still counts as new after the failure, so a further attempt would insert it.
    EXPECT_TRUE(ficha.nuevo);
}

TEST_F(GuardarTest, ALivestockLineOfANaturalHandicapCodeSetsTheSheetType)
{
    t.exec(QStringLiteral("UPDATE M00VAL SET FVALINCDES = 'G' WHERE FVALNUMINC = 5100"));
    // Together with the update above, this leaves 5100 with destination 'G' whether or not the
    // table already had a row for it.
    t.exec(QStringLiteral("INSERT INTO M00VAL (Id, FVALNUMINC, FVALINCDES) SELECT 9001, 5100, 'G' WHERE NOT EXISTS "
                          "(SELECT 1 FROM M00VAL WHERE FVALNUMINC = 5100)"));
    t.exec(QStringLiteral(
        "INSERT INTO M00INC (Id, FINCCODIGO, FINCCAMDBF, FINCCAMMDB) VALUES (9001, 5100, 'CD_NUMPAC', 'NumSoG')"));
    // Composed while the sheet still has no type. Once it is set to "01" below, code 5100 would be
    // refused, since it falls between 4000 and 7999.
    const Composicion r = compone(marcada(2), ficha.numero);
    ASSERT_TRUE(r.nueva);
    EXPECT_EQ(r.pestana, 4);
    FilaLinea g = r.linea;
    PonValorLinea(RejillaFicha::Ganaderia, g, QStringLiteral("fFigCodExp"), QStringLiteral("ES0912"));
    t.exec(QStringLiteral("UPDATE D00FIC SET FFICESTADO = 2, FFICTIPFIC = '01'"));
    ASSERT_EQ(GuardaLinea(datos, prompter, ficha, RejillaFicha::Ganaderia, g), ResultadoGuardar::Guardado);
    // The save puts the state back to 0 and replaces the type "01" with "02", the one that goes
    // with 5100.
    EXPECT_EQ(fila("SELECT FFICESTADO || '|' || FFICTIPFIC FROM D00FIC"), QStringLiteral("0|02"));
    EXPECT_EQ(fila("SELECT FFIGINCIDE || '|' || FFIGNUMSOGA || '|' || FFIGCODEXP FROM D00FIG"),
              QStringLiteral("5100|1|ES0912"));
    // A second save of the same line updates it.
    PonValorLinea(RejillaFicha::Ganaderia, g, QStringLiteral("fFigCodExp"), QStringLiteral("ES0913"));
    ASSERT_EQ(GuardaLinea(datos, prompter, ficha, RejillaFicha::Ganaderia, g), ResultadoGuardar::Guardado);
    // The function joins the codes of all rows, so a second row would show up as two codes
    // separated by a comma.
    EXPECT_EQ(fila("SELECT group_concat(FFIGCODEXP) FROM D00FIG"), QStringLiteral("ES0913"));
}

}  // namespace
