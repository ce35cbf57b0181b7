/*
 * Runs the save functions for an applicant's holdings, ear tags, entitlements and enclosures, plus
 * some lookup and flag procedures, against the test database. Each save validates a record, tells
 * or asks the user through p, writes the row and returns a ResultadoFicha with the outcome, the
 * order number and the field at fault. Tests queue replies in p.answers before a save that asks,
 * clear p.log to isolate its messages, then read the tables back with SQL. The sections share one
 * fixture through aliases; enclosures extend it with a small SIGPAC database.
 */
#include "applicants/fichas_solicitante.h"
#include "applicants/procedimientos_solicitante.h"
#include "shell/db/cclasedatosdao.h"
#include "solicitantes_fixture.h"

using namespace Solicitantes;

namespace {
const QString kCif = QStringLiteral("11111111H");
}

// Base for all the sections here. The applicant is inserted after the parent's SetUp has run,
// because the insertion needs the database that it prepares; a derived fixture must likewise call
// this SetUp before using datos or t.
class FichasTest : public SolicitantesTest {
protected:
    void SetUp() override
    {
        SolicitantesTest::SetUp();
        insertaSolicitante(10, kCif);
    }

    // Returns the one value of a query as text. Tests join several columns with || to compare them
    // at once; since SQL gives NULL when any operand is NULL, a match also proves that none of the
    // joined columns is NULL.
    QString fila(const QString& sql, const QVariantList& params = {}) { return t.scalar(sql, params).toString(); }
};

// ---- holdings

using Explotaciones = FichasTest;

TEST_F(Explotaciones, ChecksComeInTheTabsOrder)
{
    struct Caso {
        const char* nombre;
        Explotacion x;
        QString mensaje;
        QString campo;
    };
    // Each record breaks one required rule, and the save must name that field's control in campo.
    // In the first, the code says municipality 001 but the field says 9: only the unknown
    // municipality is reported, so that check comes before the comparison of code and
    // municipality. The second leaves out the trailing members, so its type keeps the default,
    // which counts as not chosen.
    const QList<Caso> casos = {
        {"unknown municipality",
         {QStringLiteral("ES030010000001"), QStringLiteral("P"), QStringLiteral("03"), QStringLiteral("9"), 0, 1},
         QStringLiteral("Código inexistente"),
         QStringLiteral("txtExpCodMun")},
        {"no type",
         {QStringLiteral("ES030010000001"), QStringLiteral("P"), QStringLiteral("03"), QStringLiteral("001")},
         QStringLiteral("No ha seleccionado el tipo de explotación."),
         QStringLiteral("optBOVINO")},
        {"short code",
         {QStringLiteral("ES03001"), QStringLiteral("P"), QStringLiteral("03"), QStringLiteral("001"), 0, 2},
         QStringLiteral("El código de la explotación debe tener 14 caracteres"),
         QStringLiteral("txtExpCodExp")},
        {"no place",
         {QStringLiteral("ES030010000001"), QString(), QStringLiteral("03"), QStringLiteral("001"), 0, 3},
         QStringLiteral("El campo Finca o paraje es obligatorio. Debe rellenarlo"),
         QStringLiteral("txtExpParaje")},
    };
    // Taken by value because the save writes into the record it is given, such as its order
    // number, and the list is const.
    for (Caso c : casos) {
        SCOPED_TRACE(c.nombre);
        p.log.clear();
        const ResultadoFicha r = GuardarExplotacion(datos, p, kCif, c.x);
        EXPECT_FALSE(r.guardado);
        EXPECT_EQ(r.campo, c.campo);
        EXPECT_EQ(p.texts(), QStringList{c.mensaje});
    }
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00EXP")), 0);
}

TEST_F(Explotaciones, NewHoldingsTakeTheNextOrderAndAChangedCodeAddsOne)
{
    // "Otros" needs neither code nor place.
    Explotacion otros;
    otros.tipo = 4;
    ResultadoFicha r = GuardarExplotacion(datos, p, kCif, otros);
    ASSERT_TRUE(r.guardado) << p.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(r.nuevo);
    EXPECT_EQ(r.orden, 1);

    // Province 3 and municipality 1 are given unpadded and must be stored as 03 and 001, with the
    // area 12.345 rounded to 12.35. The code names province 09 and municipality 004 instead, which
    // brings a notice. No answer is queued, since the notice asks nothing and does not stop the
    // save.
    Explotacion x{QStringLiteral("ES090040000001"),
                  QStringLiteral("LA VEGA"),
                  QStringLiteral("3"),
                  QStringLiteral("1"),
                  12.345,
                  1};
    p.log.clear();
    r = GuardarExplotacion(datos, p, kCif, x);
    ASSERT_TRUE(r.guardado) << p.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(r.orden, 2);
    EXPECT_EQ(x.orden, 2);
    // The code names another municipality: told, and saved.
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("El municipio incluido en el código de explotación no se "
                                                    "corresponde\r\ncon la provincia (PP) y el municipio (MMM). Art. "
                                                    "3.1 RD. 205/1996")});
    EXPECT_EQ(fila(QStringLiteral("SELECT FEXPCODPRV || FEXPCODMUN || '|' || FEXPSUPERF || '|' || FEXPTIPEXP FROM "
                                  "D00EXP WHERE FEXPNUMORD=2")),
              QStringLiteral("03001|12.35|1"));

    // Saved again: the same row.
    x.superficie = 3;
    r = GuardarExplotacion(datos, p, kCif, x);
    EXPECT_FALSE(r.nuevo);
    EXPECT_EQ(r.orden, 2);
    // A changed code is a new holding; the old one stays.
    x.codigo = QStringLiteral("ES030010000002");
    // x still carries order 2 from the earlier save, yet the new code makes a row with order 3.
    // The code therefore identifies the holding, and a changed one never overwrites the old row.
    r = GuardarExplotacion(datos, p, kCif, x);
    EXPECT_TRUE(r.nuevo);
    EXPECT_EQ(r.orden, 3);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00EXP WHERE FEXPCIFNIF=?"), {kCif}), 3);
    // The next number is counted per applicant: this one has orders 1 to 3 and gets 4, while one
    // without holdings starts at 1.
    EXPECT_EQ(SiguienteExplotacion(datos, kCif), 4);
    EXPECT_EQ(SiguienteExplotacion(datos, QStringLiteral("00000000T")), 1);
}

TEST_F(Explotaciones, AHoldingListedInAClosedOrRemittedApplicationIsChangedOnlyWhenConfirmed)
{
    // Inserted directly with order 5, the order that x carries below, so that the save is a change
    // to an existing holding. An added holding would not put the question to the test.
    t.exec(QStringLiteral("INSERT INTO D00EXP (Id, FEXPCIFNIF, FEXPNUMORD, FEXPCODEXP, FEXPPARAJE, FEXPCODPRV, "
                          "FEXPCODMUN, FEXPTIPEXP) VALUES (1, ?, 5, 'ES030010000001', 'VIEJO', '03', '001', 1)"),
           {kCif});
    // Application 1 is open: the warning names each of the others, whose codes the holding goes into.
    for (int solicitud : {1, 2, 3}) {
        t.exec(QStringLiteral("INSERT INTO D00DEC (FDECCIFNIF, FDECCODSOL) VALUES (?, ?)"), {kCif, solicitud});
        t.exec(QStringLiteral("INSERT INTO D00DE2 (FDE2CIFNIF, FDE2CODSOL, FDE2ESTPAC) VALUES (?, ?, 0)"),
               {kCif, solicitud});
        t.exec(QStringLiteral("INSERT INTO D00PGR (FPGRCIFNIF, FPGRCODSOL) VALUES (?, ?)"), {kCif, solicitud});
        t.exec(QStringLiteral("INSERT INTO D00DPG (FDPGCIFNIF, FDPGCODSOL, FDPGCODEXP) VALUES (?, ?, "
                              "'ES030010000001')"),
               {kCif, solicitud});
    }
    Explotacion x{QStringLiteral("ES030010000001"),
                  QStringLiteral("NUEVO"),
                  QStringLiteral("03"),
                  QStringLiteral("001"),
                  1,
                  1,
                  5};
    // Only applications 2 and 3 are named, because 1 stays in state 0. The line breaks are part of
    // the compared text.
    const QString pregunta = QStringLiteral("Si modifica los datos de la explotacion, el dígito de control de las "
                                            "solicitudes nº 2 y 3\r\nno les coincidirá con el de la remesa\r\ny sus "
                                            "solicitudes perderán el carácter de COLABORADORA.\r\n\r\n¿Desea guardar "
                                            "los datos?");
    // Each of these states must trigger the question by itself. Refusing must leave the row as it
    // was, and accepting must write it.
    for (int estado : {2, 3, 4}) {
        SCOPED_TRACE(estado);
        t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC = ? WHERE FDE2CODSOL > 1"), {estado});
        // The previous round ended with NUEVO saved. Without this reset, the check after the
        // answer No would find NUEVO even if nothing had been written in this round.
        t.exec(QStringLiteral("UPDATE D00EXP SET FEXPPARAJE = 'VIEJO'"));
        p.log.clear();
        p.answers = {Answer::No};
        EXPECT_FALSE(GuardarExplotacion(datos, p, kCif, x).guardado);
        EXPECT_EQ(p.texts(), QStringList{pregunta});
        EXPECT_EQ(fila(QStringLiteral("SELECT FEXPPARAJE FROM D00EXP")), QStringLiteral("VIEJO"));
        p.log.clear();
        p.answers = {Answer::Yes};
        EXPECT_TRUE(GuardarExplotacion(datos, p, kCif, x).guardado);
        EXPECT_EQ(fila(QStringLiteral("SELECT FEXPPARAJE FROM D00EXP")), QStringLiteral("NUEVO"));
    }
}

// An allegation copies the livestock form of its application, so the holding goes into its code too: each closed or
// remitted one is named once, as an application or an allegation, however many of its lines list the holding.
TEST_F(Explotaciones, TheWarningNamesEachClosedApplicationAndAllegationListingTheHoldingOnce)
{
    t.exec(QStringLiteral("INSERT INTO D00EXP (Id, FEXPCIFNIF, FEXPNUMORD, FEXPCODEXP, FEXPPARAJE, FEXPCODPRV, "
                          "FEXPCODMUN, FEXPTIPEXP) VALUES (1, ?, 5, 'ES030010000001', 'VIEJO', '03', '001', 1)"),
           {kCif});
    // Application 2 lists the holding on two lines; 4 is an allegation.
    for (int solicitud : {1, 2, 3, 4}) {
        t.exec(QStringLiteral("INSERT INTO D00DEC (FDECCIFNIF, FDECCODSOL) VALUES (?, ?)"), {kCif, solicitud});
        // FDE1MODIFI is set only for 4, and that is what turns its wording from solicitud into
        // alegación.
        t.exec(QStringLiteral("INSERT INTO D00DE1 (FDE1CIFNIF, FDE1CODSOL, FDE1MODIFI) VALUES (?, ?, ?)"),
               {kCif, solicitud, solicitud == 4});
        t.exec(QStringLiteral("INSERT INTO D00DE2 (FDE2CIFNIF, FDE2CODSOL, FDE2ESTPAC) VALUES (?, ?, 0)"),
               {kCif, solicitud});
        t.exec(QStringLiteral("INSERT INTO D00PGR (FPGRCIFNIF, FPGRCODSOL) VALUES (?, ?)"), {kCif, solicitud});
        // The second line for application 2 would make its number appear twice if the warning
        // listed lines instead of applications.
        for (int linea = 1; linea <= (solicitud == 2 ? 2 : 1); ++linea)
            t.exec(
                QStringLiteral("INSERT INTO D00DPG (FDPGCIFNIF, FDPGCODSOL, FDPGNUMORD, FDPGCODEXP) VALUES (?, ?, ?, "
                               "'ES030010000001')"),
                {kCif, solicitud, linea});
    }
    Explotacion x{QStringLiteral("ES030010000001"),
                  QStringLiteral("NUEVO"),
                  QStringLiteral("03"),
                  QStringLiteral("001"),
                  1,
                  1,
                  5};
    // The start and end of the question are the same in all cases; only the middle changes with
    // number and kind. One application takes "le coincidirá" and "perderá", several take "les
    // coincidirá" and "perderán", and allegations follow the applications in a group of their own.
    const QString inicio = QStringLiteral("Si modifica los datos de la explotacion, el dígito de control de ");
    const QString pregunta = QStringLiteral(" el carácter de COLABORADORA.\r\n\r\n¿Desea guardar los datos?");
    const struct {
        // The text serves twice: as the trace label and, unquoted, as the list inside the SQL IN
        // clause, so it must stay a comma-separated list of numbers.
        QString cerradas;  // in state 2, 3 or 4; the others are open
        QString aviso;
    } casos[] = {
        {QStringLiteral("2"),
         QStringLiteral("la solicitud nº 2\r\nno le coincidirá con el de la remesa\r\ny su solicitud perderá")},
        {QStringLiteral("4"),
         QStringLiteral("la alegación nº 4\r\nno le coincidirá con el de la remesa\r\ny su solicitud perderá")},
        {QStringLiteral("1, 2, 3, 4"),
         QStringLiteral("las solicitudes nº 1, 2 y 3 y de la alegación nº 4\r\nno les coincidirá con el de la "
                        "remesa\r\ny sus solicitudes perderán")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cerradas.toStdString());
        // The remainder spreads the closed ones over the three states: 1 gets 3, 2 gets 4, 3 gets
        // 2 and 4 gets 3. The ELSE branch reopens those closed by the previous case, so no state
        // carries over.
        t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC = CASE WHEN FDE2CODSOL IN (") + c.cerradas +
               QStringLiteral(") THEN 2 + FDE2CODSOL % 3 ELSE 0 END"));
        p.log.clear();
        p.answers = {Answer::No};
        EXPECT_FALSE(GuardarExplotacion(datos, p, kCif, x).guardado);
        EXPECT_EQ(p.texts(), QStringList{inicio + c.aviso + pregunta});
    }
    // Every case was answered No, so the holding must still have its first place name.
    EXPECT_EQ(fila(QStringLiteral("SELECT FEXPPARAJE FROM D00EXP")), QStringLiteral("VIEJO"));
}

// ---- ear tags

using Crotales = FichasTest;

TEST_F(Crotales, ATagIsCheckedNormalisedAndStoredOncePerApplicant)
{
    // The tag is typed as 14 digits and the save rewrites c with the ES form, which is also what
    // gets stored. The type arrives as a list entry, and only the V before the equals sign is
    // kept.
    Crotal c{QStringLiteral("08401000000010"), 1, QStringLiteral("V=Vaca nodriza")};
    ResultadoFicha r = GuardarCrotal(datos, p, kCif, c);
    ASSERT_TRUE(r.guardado) << p.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(c.identificador, QStringLiteral("ES000100000001"));
    EXPECT_TRUE(r.nuevo);
    EXPECT_EQ(r.orden, 1);
    // Sex 1 is stored as V, followed by the V of the type. The nothing between the bars is an
    // empty string and not NULL, as a NULL would have emptied the whole result.
    EXPECT_EQ(fila(QStringLiteral("SELECT FCRONUMIDE || FCROSEXO || FCROTIPO || '|' || FCROTIPPRI || '|' || "
                                  "FCROPESVIV FROM D00CRO")),
              QStringLiteral("ES000100000001VV||0.0"));

    // The same identifier again: the animal is updated under its order number; a male has no type.
    c = {QStringLiteral("ES000100000001"), 0, QStringLiteral("V=Vaca nodriza")};
    r = GuardarCrotal(datos, p, kCif, c);
    ASSERT_TRUE(r.guardado);
    EXPECT_FALSE(r.nuevo);
    EXPECT_EQ(r.orden, 1);
    EXPECT_EQ(fila(QStringLiteral("SELECT FCROSEXO || '|' || FCROTIPO FROM D00CRO")), QStringLiteral("T|"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00CRO")), 1);

    struct Caso {
        Crotal c;
        QString mensaje;
        QString campo;
    };
    // The first identifier differs from the accepted one only in its last digit and is refused.
    // Sex -1 means that neither button was chosen; it is reported alone although the type is empty
    // too. The prompt entry of the type list counts as no type, which matters only for a cow.
    const QList<Caso> casos = {
        {{QStringLiteral("ES000100000002"), 1, QStringLiteral("V=Vaca nodriza")},
         QStringLiteral("El crotal introducido es incorrecto"),
         QStringLiteral("txtCroNumIde")},
        {{QStringLiteral("ES000100000001"), -1, QString()},
         QStringLiteral("El campo Bovino macho | Vaca es obligatorio. Debe rellenarlo"),
         QStringLiteral("optCROSexo")},
        {{QStringLiteral("ES000100000001"), 1, QStringLiteral("<<Seleccione un valor>>")},
         QStringLiteral("El campo Tipo es obligatorio. Debe rellenarlo"),
         QStringLiteral("cboCroTipo")},
    };
    for (Caso k : casos) {
        p.log.clear();
        r = GuardarCrotal(datos, p, kCif, k.c);
        EXPECT_FALSE(r.guardado);
        EXPECT_EQ(r.campo, k.campo);
        EXPECT_EQ(p.texts(), QStringList{k.mensaje});
    }
}

// ---- entitlements

using Derechos = FichasTest;

TEST_F(Derechos, AnEntitlementIsWrittenAndAllAreRenumberedInTheirListOrder)
{
    OpcionesDerechos a1;
    // One option must be on for an ordinary save. With none, the save offers to delete the
    // applicant's rights instead, as the end of this test shows.
    a1.a1 = true;
    // Writes rows directly so that they can start with scattered orders such as 7, 3 and 9, which
    // the save would have renumbered. The numeric column comes from the digits after DPU, so
    // DPU000000000005 gives 5. The aux argument is the class used for sorting.
    auto inserta = [&](int orden, const char* id, const char* origen, int aux, double importe) {
        t.exec(QStringLiteral("INSERT INTO D00DER (Id, FDERCIFNIF, FDERNUMORD, FDERID, FDERNUMDER, FDERORIGEN, "
                              "FDERTIPAUX, FDERIMPORT) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
               {orden + 100, kCif, orden, QString::fromLatin1(id), QString::fromLatin1(id).mid(3).toLongLong(),
                QString::fromLatin1(origen), aux, importe});
    };
    inserta(7, "DPU000000000005", "02", 3, 100);
    inserta(3, "DPU000000000004", "01", 3, 50);
    inserta(9, "DPU000000000003", "01", 3, 50);

    // Type 3 with area justified falls into class 2, which sorts before the class 3 of the
    // inserted rows. The value is 80 and the participation 50 percent.
    Derecho x{QStringLiteral("DPU000000000009"), 3, 1, 80, 50, QStringLiteral("01"), true};
    ResultadoFicha r = GuardarDerecho(datos, p, kCif, x, a1);
    ASSERT_TRUE(r.guardado) << p.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(r.nuevo);
    EXPECT_TRUE(r.tieneDerechos);
    // The stored forms differ from those given: 50 percent becomes the fraction 0.5, origin 1
    // becomes 01, and the number 9 is taken from the identifier. The class is derived, and the
    // last column receives the applicant's own identifier.
    EXPECT_EQ(fila(QStringLiteral("SELECT FDERNUMDER || '|' || FDERTIPDER || '|' || FDERORIGEN || '|' || FDERSUPERF || "
                                  "'|' || FDERJUSSUP || '|' || FDERTIPAUX || '|' || FDERNIFPRO FROM D00DER WHERE "
                                  "FDERID='DPU000000000009'")),
              QStringLiteral("9|3|01|0.5|1|2|11111111H"));
    // Origin, class, value descending, number.
    EXPECT_EQ(fila(QStringLiteral("SELECT group_concat(FDERID || '=' || FDERNUMORD, ' ') FROM (SELECT * FROM D00DER "
                                  "ORDER BY FDERNUMORD)")),
              QStringLiteral("DPU000000000009=1 DPU000000000003=2 DPU000000000004=3 DPU000000000005=4"));
    // The result carries the position after renumbering, so the new right reports 1 although rows
    // existed before it.
    EXPECT_EQ(r.orden, 1);

    // An empty frame writes nothing but still renumbers.
    t.exec(QStringLiteral("UPDATE D00DER SET FDERNUMORD=20 WHERE FDERID='DPU000000000005'"));
    // A caller has to tell the two flags apart: guardado says that the operation went through,
    // escrito that a right was really written. Position 20 must return to 4.
    r = GuardarDerecho(datos, p, kCif, Derecho{}, a1);
    EXPECT_TRUE(r.guardado);
    EXPECT_FALSE(r.escrito);
    EXPECT_EQ(fila(QStringLiteral("SELECT FDERNUMORD FROM D00DER WHERE FDERID='DPU000000000005'")),
              QStringLiteral("4"));
    // Other applicants' rights, on either side of his, do not count.
    t.exec(QStringLiteral("INSERT INTO D00DER (Id, FDERCIFNIF, FDERNUMORD, FDERID) VALUES (200, '00000001R', 40, "
                          "'DPU000000000001'), (201, 'OTRO', 41, 'DPU000000000002')"));
    // His highest order is 4, so the next is 5 and not 42.
    EXPECT_EQ(SiguienteDerecho(datos, kCif), 5);

    // No option left: the clerk may delete them all.
    p.answers = {Answer::Ok};
    // With all options off, the queued Ok confirms the deletion. Only this applicant's rows go;
    // the two belonging to others remain. tieneDerechos then reports that he has none left.
    r = GuardarDerecho(datos, p, kCif, Derecho{}, OpcionesDerechos{});
    EXPECT_TRUE(r.guardado);
    EXPECT_FALSE(r.tieneDerechos);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00DER WHERE FDERCIFNIF = ?"), {kCif}), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00DER")), 2);
}

TEST_F(Derechos, IncompleteOrContradictoryEntitlementsAreRefused)
{
    struct Caso {
        Derecho x;
        QString mensaje;
        QString campo;
    };
    // Each entry lacks one field, except the last, which is complete but combines type 1 with
    // origin 2. The first has no identifier but other data, so it is refused and not treated as
    // the empty frame that a save lets through.
    const QList<Caso> casos = {
        {{QString(), 2, 1, 10, 100, QStringLiteral("01")},
         QStringLiteral("El campo Derecho es obligatorio. Debe rellenarlo"),
         QStringLiteral("txtDerID")},
        {{QStringLiteral("DPU000000000001"), 0, 1, 10, 100, QStringLiteral("01")},
         QStringLiteral("Debe indicar el tipo de derecho"),
         QStringLiteral("cboDerTipo")},
        {{QStringLiteral("DPU000000000001"), 2, 1, 0, 100, QStringLiteral("01")},
         QStringLiteral("El campo Valor es obligatorio. Debe rellenarlo"),
         QStringLiteral("txtImpDer")},
        {{QStringLiteral("DPU000000000001"), 2, 1, 10, 0, QStringLiteral("01")},
         QStringLiteral("El campo Participa es obligatorio. Debe rellenarlo"),
         QStringLiteral("txtDerSuperf")},
        {{QStringLiteral("DPU000000000001"), 2, 1, 10, 100, QString()},
         QStringLiteral("El campo C.A es obligatorio. Debe rellenarlo"),
         QStringLiteral("txtCmaOri")},
        {{QStringLiteral("DPU000000000001"), 1, 2, 10, 100, QStringLiteral("01")},
         QStringLiteral("No puede seleccionar derechos de tipo RETIRADA con origen de RESERVA"),
         QStringLiteral("cboDerTipo")},
    };
    OpcionesDerechos a1;
    a1.a1 = true;
    // A reference is enough here, unlike for holdings, ear tags and enclosures: saving an
    // entitlement does not modify the record it is given.
    for (const Caso& c : casos) {
        p.log.clear();
        const ResultadoFicha r = GuardarDerecho(datos, p, kCif, c.x, a1);
        EXPECT_FALSE(r.guardado);
        EXPECT_EQ(r.campo, c.campo);
        EXPECT_EQ(p.texts(), QStringList{c.mensaje});
    }
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00DER")), 0);
}

// ---- enclosures

class Recintos : public FichasTest {
protected:
    // Holds the open SIGPAC database for the whole test, apart from datos. A test passes its
    // address to compare with it, or a null pointer to skip the comparison.
    cClaseDatosDAO sigpac;

    void SetUp() override
    {
        FichasTest::SetUp();
        // The warnings take their wording from this table, so without these rows the texts
        // expected below could not be built.
        t.exec(
            QStringLiteral("INSERT INTO M00ERR (Id, FERRCODERR, FERRSUBCOD, FERRNOMBRE, FERRNOMSUB) VALUES "
                           "(9202, 202, 0, 'No existe el polígono', ''), (9203, 203, 0, 'No existe la parcela', ''), "
                           "(9206, 206, 0, 'La superficie no coincide', ''), (9208, 208, 0, 'No existe el "
                           "recinto', '')"));
        const QString ruta = t.folder() + QStringLiteral("/SIGPAC13.MDB");
        {
            // This connection lives only inside the block, so it is gone before the same file is
            // opened again through openFile. The municipality key joins province 03 and
            // municipality 021, and the area of 150.0 is a hundred times the 1.5 entered in a
            // matching enclosure.
            SqliteDatabase db;
            ASSERT_FALSE(db.open(ruta, SqliteDatabase::Mode::Create));
            ASSERT_FALSE(db.execScript(QStringLiteral(
                "CREATE TABLE SigPac2013 (fSigCodMun TEXT, fSigPoligo INTEGER, fSigParce INTEGER, fSigRecint INTEGER, "
                "fSigSupTot REAL, fSigCodUso TEXT, fSigCAP REAL);"
                "INSERT INTO SigPac2013 VALUES ('03021', 1, 2, 3, 150.0, 'PS', 80), ('03021', 1, 2, 4, 20, 'TA', 0);")));
        }
        SqliteDatabase db;
        ASSERT_FALSE(cClaseDatosDAO::openFile(ruta, true, db));
        // Ownership of the connection passes to sigpac, so db must not be used after this.
        sigpac.Conexion(std::move(db));
    }

    // The fixed fields match the row 1/2/3 of the SIGPAC table, including use PS and CAP 80. An
    // enclosure built with those numbers and area 1.5 therefore raises no warning, and a test can
    // change one thing and see its effect alone.
    static Recinto recinto(int poligono, qint64 parcela, int numero, double superficie)
    {
        Recinto r;
        r.provincia = QStringLiteral("03");
        r.municipio = QStringLiteral("021");
        r.poligono = poligono;
        r.parcela = parcela;
        r.recinto = numero;
        r.superficie = superficie;
        r.cap = 80;
        r.coeficienteRevision = 100;
        r.codigoUso = QStringLiteral("PS");
        return r;
    }
};

TEST_F(Recintos, SigpacDifferencesAreWarningsTheClerkConfirms)
{
    struct Caso {
        Recinto r;
        QString aviso;  // empty: no question
    };
    // 1.5 is compared with 150.0 / 100. A difference of 0.000005 passes, one of 0.01 does not. The
    // last three also have area 1, which matches nothing, but only the first level that is not
    // found is reported: polygon, then parcel, then enclosure.
    const QList<Caso> casos = {
        {recinto(1, 2, 3, 1.5), {}},
        {recinto(1, 2, 3, 1.500005), {}},
        {recinto(1, 2, 3, 1.51), QStringLiteral("Error 206: La superficie no coincide")},
        {recinto(9, 2, 3, 1), QStringLiteral("Error 202: No existe el polígono")},
        {recinto(1, 9, 3, 1), QStringLiteral("Error 203: No existe la parcela")},
        {recinto(1, 2, 9, 1), QStringLiteral("Error 208: No existe el recinto")},
    };
    for (Caso c : casos) {
        SCOPED_TRACE(c.aviso.toStdString());
        p.log.clear();
        // Needed by the cases that ask, where No must prevent the save. The matching cases leave
        // it unused, and it is replaced at the start of the next round.
        p.answers = {Answer::No};
        const ResultadoFicha r = GuardarRecinto(datos, p, kCif, c.r, &sigpac);
        if (c.aviso.isEmpty()) {
            EXPECT_TRUE(r.guardado);
            EXPECT_TRUE(p.log.isEmpty()) << p.texts().join(QStringLiteral(" | ")).toStdString();
            // Prints the description of each database error, which the list of messages would not
            // show.
            for (const Error& e : p.errors) ADD_FAILURE() << e.description.toStdString();
        } else {
            EXPECT_FALSE(r.guardado);
            EXPECT_EQ(p.texts(), QStringList{c.aviso + QStringLiteral("\r\n\r\n¿Desea guardar los datos?")});
        }
    }
    // Without the SIGPAC database nothing is compared.
    Recinto r = recinto(9, 9, 9, 1);
    p.log.clear();
    EXPECT_TRUE(GuardarRecinto(datos, p, kCif, r, nullptr).guardado);
    EXPECT_TRUE(p.log.isEmpty());
    // The two accepted areas belong to the same enclosure 1/2/3, so they share a row; 9/9/9 is the
    // second. The four refused ones left nothing.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00PCA")), 2);
}

TEST_F(Recintos, RequiredFieldsAndPercentagesAreChecked)
{
    struct Caso {
        std::function<void(Recinto&)> cambia;
        QString mensaje;
        QString campo;
    };
    // Each function spoils one field of an otherwise valid enclosure. Municipality 001 of province
    // 03 is refused here although a holding may use it, so the two records do not accept the same
    // codes. The percentages 100.5 and -1 lie just outside each end of the range.
    const QList<Caso> casos = {
        {[](Recinto& r) { r.municipio = QStringLiteral("001"); }, QStringLiteral("Código inexistente"),
         QStringLiteral("txtPCACodMun")},
        {[](Recinto& r) { r.parcela = 0; }, QStringLiteral("El campo Parcela es obligatorio. Debe rellenarlo"),
         QStringLiteral("fplPCAParce")},
        {[](Recinto& r) { r.superficie = 0; }, QStringLiteral("El campo Sup. Total es obligatorio. Debe rellenarlo"),
         QStringLiteral("fpdPCASupTot")},
        {[](Recinto& r) { r.cap = 100.5; }, QStringLiteral("El porcentaje CAP SIGPAC debe ser un numero entre 0 y 100"),
         QStringLiteral("fpdPCACAP")},
        {[](Recinto& r) { r.coeficienteRevision = -1; },
         QStringLiteral("El porcentaje COEFICIENTE REVISION debe ser un numero entre 0 y 100"),
         QStringLiteral("fpdPCAAutoev")},
    };
    for (const Caso& c : casos) {
        Recinto r = recinto(1, 2, 3, 1.5);
        c.cambia(r);
        p.log.clear();
        // SIGPAC is available, yet parcel 0 and area 0, which it does not contain, bring only the
        // field's own message. The field checks thus come first, and the user is not asked about a
        // record that cannot be saved.
        const ResultadoFicha res = GuardarRecinto(datos, p, kCif, r, &sigpac);
        EXPECT_FALSE(res.guardado);
        EXPECT_EQ(res.campo, c.campo);
        EXPECT_EQ(p.texts(), QStringList{c.mensaje});
    }
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00PCA")), 0);
}

TEST_F(Recintos, SavingAnEnclosureRecomputesTheOpenApplicationsThatDeclareIt)
{
    // Application 1 open, 2 closed, 3 open but graphically delimited.
    for (int sol : {1, 2, 3}) {
        // Only application 3 has a nonzero FDECDCDG, which marks it as delimited graphically.
        t.exec(QStringLiteral("INSERT INTO D00DEC (Id, FDECCIFNIF, FDECCODSOL, FDECDCDG) VALUES (?, ?, ?, ?)"),
               {sol, kCif, sol, sol == 3 ? QVariant(12345) : QVariant(0)});
        t.exec(QStringLiteral("INSERT INTO D00DE2 (Id, FDE2CIFNIF, FDE2CODSOL, FDE2ESTPAC) VALUES (?, ?, ?, ?)"),
               {sol, kCif, sol, sol == 2 ? 2 : 1});
        // All three lines declare the enclosure saved below. The requested area starts at 9, a
        // value the calculation cannot give, so any line left alone is easy to recognise.
        t.exec(QStringLiteral("INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACNUMIMP, FPACNUMPA, FPACNUMPAC, "
                              "FPACCODPRV, FPACCODMUN, FPACPOLIGO, FPACPARCE, FPACRECINT, FPACSUPSEM, FPACSUPSOL) "
                              "VALUES (?, ?, ?, 1, 1, 1, '03', '021', 1, 2, 3, 1.2345, 9)"),
               {sol, kCif, sol});
    }
    Recinto r = recinto(1, 2, 3, 1.5);
    r.cap = 80;
    // The two percentages multiply to 0.5 x 0.8 = 0.4. The sown area of 1.2345 is first rounded to
    // 1.23, and 1.23 x 0.4 = 0.492 ends as 0.49.
    r.coeficienteRevision = 50;
    const ResultadoFicha res = GuardarRecinto(datos, p, kCif, r, &sigpac);
    ASSERT_TRUE(res.guardado) << p.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(res.nuevo);
    EXPECT_EQ(res.orden, 1);
    // This is a notice and not a question, so no answer is queued.
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Se va a proceder a actualizar la superficie solicitada del "
                                                    "recinto SIGPAC en la declaración de superficies.")});
    // Round(1.23 x Round(0.5 x 0.8, 2), 2) = 0.49
    EXPECT_EQ(fila(QStringLiteral("SELECT group_concat(FPACSUPSOL, ' ') FROM (SELECT * FROM D00PAC ORDER BY Id)")),
              QStringLiteral("0.49 9.0 9.0"));
    // Recomputing puts application 1 back from state 1 to 0. The closed one keeps 2 and the
    // delimited one keeps 1, just as their areas kept 9.0.
    EXPECT_EQ(fila(QStringLiteral("SELECT group_concat(FDE2ESTPAC, ' ') FROM (SELECT * FROM D00DE2 ORDER BY Id)")),
              QStringLiteral("0 2 1"));
    EXPECT_EQ(fila(QStringLiteral("SELECT FDE2FECMOD FROM D00DE2 WHERE Id=1")),
              QDate::currentDate().toString(Qt::ISODate));
    // The area is stored as entered, 1.5, and not in the unit of the SIGPAC table. The extent
    // column reads 0.0, so it is filled even though no geometry was given.
    EXPECT_EQ(fila(QStringLiteral("SELECT FPCASUPCAT || '|' || FPCACAP || '|' || FPCACOEAUT || '|' || FPCACODUSO || "
                                  "'|' || FPCAXmin FROM D00PCA")),
              QStringLiteral("1.5|80|50|PS|0.0"));

    // A changed polygon is another enclosure; the first stays.
    r.poligono = 7;
    p.log.clear();
    // SIGPAC is left out because its table has only polygon 1 and the save would ask about polygon
    // 7. The log stays empty since no application declares the new enclosure, so nothing is
    // recomputed.
    const ResultadoFicha otro = GuardarRecinto(datos, p, kCif, r, nullptr);
    EXPECT_TRUE(otro.nuevo);
    EXPECT_EQ(otro.orden, 2);
    EXPECT_TRUE(p.log.isEmpty());
    EXPECT_EQ(cuenta(QStringLiteral("SELECT count(*) FROM D00PCA")), 2);
}

// ---- procedures no operation calls

using Procedimientos = FichasTest;

TEST_F(Procedimientos, ReferenceListsAndTheLivestockFlag)
{
    // One row serves two lookups: the first column lists those who cede and the second those who
    // receive. B is therefore a cesionario but not a cedente.
    t.exec(QStringLiteral("INSERT INTO M00ALE VALUES ('A', 'B')"));
    t.exec(QStringLiteral("INSERT INTO M00ART VALUES ('C')"));
    t.exec(QStringLiteral("INSERT INTO M00ARR VALUES ('D')"));
    t.exec(QStringLiteral("INSERT INTO M00100 VALUES ('X', 1), ('E', 37.5)"));
    EXPECT_TRUE(EsCedente(datos, QStringLiteral("A")));
    EXPECT_FALSE(EsCedente(datos, QStringLiteral("B")));
    EXPECT_TRUE(EsCesionario(datos, QStringLiteral("B")));
    EXPECT_TRUE(EsArrendatario(datos, QStringLiteral("C")));
    EXPECT_FALSE(EsArrendatario(datos, QStringLiteral("D")));
    EXPECT_TRUE(EsArrendador(datos, QStringLiteral("D")));
    // Starts at -1 so that the write is visible. An identifier that is not found sets it to 0, so
    // a caller does not keep the 37.5 of the lookup before.
    double total = -1;
    EXPECT_TRUE(EsAgricultor100(datos, QStringLiteral("E"), total));
    EXPECT_EQ(total, 37.5);
    EXPECT_FALSE(EsAgricultor100(datos, QStringLiteral("F"), total));
    EXPECT_EQ(total, 0);

    // Application 1 asks for the single payment, 2 for a livestock line, 3 for neither.
    t.exec(QStringLiteral("INSERT INTO D00DEC (FDECCIFNIF, FDECCODSOL, FDECPUNICO, FDECLACVUL) VALUES (?, 1, 1, 0), "
                          "(?, 2, 0, 1), (?, 3, 0, 0)"),
           {kCif, kCif, kCif});
    t.exec(QStringLiteral("INSERT INTO D00DE1 (FDE1CIFNIF, FDE1CODSOL, FDE1GANADE) VALUES (?, 1, 0), (?, 2, 1), (?, 3, "
                          "1)"),
           {kCif, kCif, kCif});
    // The flags start as 0, 1, 1, and application 1, which asks for the single payment, gains its
    // flag.
    ActivarBotonGanaderia(datos, p, kCif);
    EXPECT_EQ(fila(QStringLiteral("SELECT group_concat(FDE1GANADE, '') FROM (SELECT * FROM D00DE1 ORDER BY "
                                  "FDE1CODSOL)")),
              QStringLiteral("111"));
    // Only application 2 keeps the flag, because it asks for a livestock line; the single payment
    // of application 1 is not enough to hold it.
    DesactivarBotonGanaderia(datos, p, kCif);
    EXPECT_EQ(fila(QStringLiteral("SELECT group_concat(FDE1GANADE, '') FROM (SELECT * FROM D00DE1 ORDER BY "
                                  "FDE1CODSOL)")),
              QStringLiteral("010"));
    // Both procedures are called without looking at any result, so a failed statement would show
    // up only here.
    EXPECT_TRUE(p.errors.isEmpty());
}
