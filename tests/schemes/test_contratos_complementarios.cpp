// The tobacco and sugar contracts without windows: cell and row checks, limits, what a save writes and stamps, the
// delete of one stored contract.
#include <gtest/gtest.h>

#include "shell/db/solicitud_cerrada.h"
#include "schemes/azucar.h"
#include "schemes/lineas_complementarias.h"
#include "schemes/lineas_fixture.h"
#include "schemes/tabaco.h"
#include "shell/db/funciones_codigos.h"

using namespace Complementarias;

namespace {

using ContratosTest = LineasFixture;

// A tobacco contract as the grid holds it once its cells are accepted.
QVariantList contratoTabaco(const QString& ccaa, const QVariant& fecha, const QString& registro,
                            const QString& variedad, const QVariant& kilos)
{
    // The values stand in the order of the kTab columns, with the line number still null. The
    // codes 04 and 002 are fixed whatever names are passed, so a test with another region or
    // variety must set the codes itself.
    return {QVariant(), QStringLiteral("04"), ccaa, fecha, registro, QStringLiteral("002"), variedad, kilos};
}

// The company, factory and contract number are always filled, so only the type and the producer
// decide the outcome. By default the producer's cells are null texts.
QVariantList lineaAzucar(const QVariant& tipo, const QString& productor = {}, const QString& cif = {})
{
    return {
        QVariant(), tipo, QStringLiteral("AZUCARERA DEL SUR"), QStringLiteral("LA RINCONADA"), QStringLiteral("C-1"),
        productor,  cif};
}

// The editor's rows as a grid of the window would hold them.
struct Rejilla {
    RowEditor editor;
    // One column is made for each key, in the order given, and the row values must follow that
    // same order because cells are addressed by index.
    explicit Rejilla(const QStringList& claves, const QList<QVariantList>& filas)
    {
        QList<EditColumn> c;
        for (const QString& k : claves) c.append(EditColumn(k));
        editor.setColumns(c);
        editor.setRows(filas);
    }
};

TEST(ContratosTabaco, ARegistrationDateIsTypedAsDdmmyyOrAsADate)
{
    // Six digits are read as day, month and two-digit year, so 010313 is 1 March 2013. Four digits
    // are too few, and 320113 fails on day 32. An invalid QDate marks a text that must be refused.
    const struct {
        const char* tecleado;
        QDate fecha;
    } casos[] = {
        {"010313", QDate(2013, 3, 1)},
        {"01/03/2013", QDate(2013, 3, 1)},
        {"1/3/13", QDate(2013, 3, 1)},
        {"311212", QDate(2012, 12, 31)},
        {"0103", QDate()},
        {"320113", QDate()},
        {"", QDate()},
        {"ABCDEF", QDate()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        const std::optional<QDate> d = FechaContrato(QLatin1String(c.tecleado));
        // An empty result becomes an invalid QDate, so one comparison covers both accepted and
        // refused texts.
        EXPECT_EQ(d.value_or(QDate()), c.fecha);
        const std::optional<Refusal> r = CompruebaCeldaTabaco(kTabFecha, QString::fromLatin1(c.tecleado));
        // The cell check must refuse exactly the texts that FechaContrato cannot read. Otherwise a
        // cell could be accepted with no date to store.
        EXPECT_EQ(r.has_value(), !c.fecha.isValid());
        if (r) {
            EXPECT_EQ(r->message, kFechaIncorrecta);
            EXPECT_EQ(r->icon, Icon::Critical);
        } else {
            // An accepted cell holds a QDate rather than the typed text, which the row check
            // relies on.
            EXPECT_EQ(ValorCeldaTabaco(kTabFecha, QString::fromLatin1(c.tecleado)), QVariant(c.fecha));
        }
    }
    // Kilos change from text to a whole number in the same way.
    EXPECT_EQ(ValorCeldaTabaco(kTabKg, QStringLiteral("1500")), QVariant(qlonglong(1500)));
}

TEST(ContratosTabaco, TheRowCheckNamesTheFirstMissingDatum)
{
    const QDate d(2013, 3, 1);
    // Each faulty row lacks one datum. The date left as the text 0103 counts as missing because it
    // never became a date. Kilos of 0, empty or null are missing too, while MUCHO has its own
    // message and the text 2500 passes like the number.
    const struct {
        QVariantList fila;
        QString mensaje;
    } casos[] = {
        {contratoTabaco({}, d, "R1", "BURLEY", 10), kFaltaComunidad},
        {contratoTabaco("CASTRELIA", QVariant(), "R1", "BURLEY", 10), kFaltaFechaRegistro},
        {contratoTabaco("CASTRELIA", QStringLiteral("0103"), "R1", "BURLEY", 10), kFaltaFechaRegistro},
        {contratoTabaco("CASTRELIA", d, {}, "BURLEY", 10), kFaltaNumeroRegistro},
        {contratoTabaco("CASTRELIA", d, "R1", {}, 10), kFaltaVariedad},
        {contratoTabaco("CASTRELIA", d, "R1", "BURLEY", 0), kFaltaKilos},
        {contratoTabaco("CASTRELIA", d, "R1", "BURLEY", QString()), kFaltaKilos},
        {contratoTabaco("CASTRELIA", d, "R1", "BURLEY", QVariant()), kFaltaKilos},
        {contratoTabaco("CASTRELIA", d, "R1", "BURLEY", QStringLiteral("MUCHO")), kKilosNoNumericos},
        {contratoTabaco("CASTRELIA", d, "R1", "BURLEY", 2500), QString()},
        {contratoTabaco("CASTRELIA", d, "R1", "BURLEY", QStringLiteral("2500")), QString()},
    };
    for (const auto& c : casos) {
        const std::optional<Refusal> r = CompruebaContratoTabaco(c.fila);
        // No refusal is turned into a null text, which equals the empty message of the valid rows.
        EXPECT_EQ(r ? r->message : QString(), c.mensaje);
        if (r) {
            EXPECT_EQ(r->icon, Icon::Critical);
        }
    }
}

TEST(ContratosTabaco, TheGroupNumberAndTheGroupDataAreChecked)
{
    FakePrompter p;
    // An empty number gets the same message as a negative one.
    for (const char* negativo : {"-5", ""}) EXPECT_FALSE(CompruebaNumeroAPA(QLatin1String(negativo), p));
    // Zero passes this check of the field alone. The check of the whole form further down refuses
    // it for a group.
    for (const char* vale : {"0", "7", "123"}) EXPECT_TRUE(CompruebaNumeroAPA(QLatin1String(vale), p));
    EXPECT_EQ(p.texts(), (QStringList{kNumeroAPANegativo, kNumeroAPANegativo}));
    EXPECT_EQ(p.log[0].icon, Icon::Critical);

    // The fields are kind, name, tax code, group number and stamp, and each faulty case breaks one
    // of them. The last case has no group data at all and passes, because an individual producer
    // needs none.
    const struct {
        DatosTabaco d;
        CampoTabaco fallo;
        QString mensaje;
    } casos[] = {
        {{kTabacoSinEntidad, "RAZ", "B12345674", "3", {}}, CampoTabaco::Entidad, kFaltaEntidadTabaco},
        {{kTabacoColectivo, "", "B12345674", "3", {}},
         CampoTabaco::Razon,
         QStringLiteral("El campo Razón social es obligatorio. Debe rellenarlo")},
        {{kTabacoColectivo, "RAZ", "", "3", {}},
         CampoTabaco::Cif,
         QStringLiteral("El campo CIF/NIF es obligatorio. Debe rellenarlo")},
        {{kTabacoColectivo, "RAZ", "B12345674", "0", {}}, CampoTabaco::Numero, kNumeroAPCero},
        {{kTabacoColectivo, "RAZ", "B12345674", "", {}}, CampoTabaco::Numero, kNumeroAPCero},
        {{kTabacoColectivo, "RAZ", "B12345674", "3", {}}, CampoTabaco::Ninguno, QString()},
        {{kTabacoIndividual, "", "", "0", {}}, CampoTabaco::Ninguno, QString()},
    };
    for (const auto& c : casos) {
        FakePrompter q;
        EXPECT_EQ(CompruebaTabaco(q, c.d), c.fallo);
        // value(0) gives a null text when nothing was said, so the valid cases are compared by the
        // same line.
        EXPECT_EQ(q.texts().value(0), c.mensaje);
    }
}

// Saves the same form twice, first without and then with a declared tobacco parcel, to show that
// the state depends on the crop while the date changes both times.
TEST_F(ContratosTest, ATobaccoSaveWritesTheGroupAndTheContractsInGridOrderAndStampsByTheCrop)
{
    // The order matters: the parcel added in the second turn stays in the table, so a turn without
    // tobacco has to come first.
    for (const bool conTabaco : {false, true}) {
        SCOPED_TRACE(conTabaco);
        if (conTabaco) parcela(kPersona, kTabaco, QStringLiteral("083"));
        // Puts back state 1 and the April date in each turn, so that the effect of this turn's
        // save can be seen.
        estado(kPersona, kTabaco, 1);
        DatosTabaco d;
        Error e;
        ASSERT_TRUE(LeeTabaco(datos, kPersona, kTabaco, d, e));
        // The whole struct is replaced, so the stamp just read must be carried over by hand for
        // the save.
        d = {kTabacoColectivo, QStringLiteral("APT DEL VALLE"), QStringLiteral("F03001013"), QStringLiteral("12"),
             d.sello};
        // Numbered as the grid had them (3 and 1): written 1 and 2 in grid order.
        Rejilla r(ClavesContratoTabaco(),
                  {contratoTabaco("CASTRELIA", QDate(2013, 3, 1), "R-9", "BURLEY", qlonglong(2500)),
                   contratoTabaco("MERIDANIA", QDate(2013, 2, 2), "R-1", "VIRGINIA", QStringLiteral("700"))});
        r.editor.setValue(0, kTabNumero, 3);
        r.editor.setValue(1, kTabNumero, 1);
        // The helper gave this row the codes of the other region and variety. They are set here to
        // go with the names, as the save writes codes.
        r.editor.setValue(1, kTabCodCma, QStringLiteral("01"));
        r.editor.setValue(1, kTabCodVar, QStringLiteral("001"));
        // Starts at a value the save must overwrite, so Ninguno below is the save's own answer.
        CampoTabaco fallo = CampoTabaco::Entidad;
        int comprobadas = 0;
        // The callback stands for the check of a contract still being edited. It accepts, and
        // counts its calls to show that the save asks once.
        const Guardado g = GuardaTabaco(
            datos, prompter, kPersona, kTabaco, d, r.editor, [&] { return ++comprobadas > 0; }, fallo);
        ASSERT_TRUE(g.guardado) << g.error.description.toStdString();
        EXPECT_EQ(fallo, CampoTabaco::Ninguno);
        EXPECT_EQ(comprobadas, 1);
        EXPECT_TRUE(prompter.log.isEmpty());
        EXPECT_EQ(de1(kPersona, kTabaco, "FDE1ENTTAB || '|' || FDE1RAZTAB || '|' || FDE1CIFAPA || '|' || FDE1APATAB")
                      .toString(),
                  QStringLiteral("1|APT DEL VALLE|F03001013|12"));
        // Crop 083 is not a grid column: the save adds it. The first row had number 3 in the grid
        // and is written as 1, and the kilos given as text come out as 700.
        EXPECT_EQ(filas(QStringLiteral("SELECT FCTRNUMORD, FCTRCODCMA, FCTRFECREG, FCTRNUMREG, FCTRCODPRD, FCTRCODVAR, "
                                       "FCTRKILOS FROM D00CTR WHERE FCTRCIFNIF=? AND FCTRCODSOL=? ORDER BY FCTRNUMORD"),
                        {kPersona, kTabaco}),
                  (QStringList{"1|04|2013-03-01|R-9|083|002|2500", "2|01|2013-02-02|R-1|083|001|700"}));
        // A parcel of crop 083 takes the application from state 1 back to 0. Without one it stays
        // at 1, yet the date still moves to the fixture's clock.
        EXPECT_EQ(sello(kPersona, kTabaco),
                  conTabaco ? QStringLiteral("0|2013-05-20") : QStringLiteral("1|2013-05-20"));
        // The stamp kept for the next save.
        EXPECT_EQ(d.sello, de1(kPersona, kTabaco, "Fecha_Modificacion"));
    }
    // Read back as the grid shows them: the date as a date.
    Error e;
    const QList<QVariantList> leidos = LeeContratosTabaco(datos, kPersona, kTabaco, e);
    // Two saves of two contracts leave two rows, not four: a save replaces the stored contracts.
    ASSERT_EQ(leidos.size(), 2);
    EXPECT_EQ(leidos[0].value(kTabFecha), QVariant(QDate(2013, 3, 1)));
    EXPECT_EQ(leidos[0].value(kTabCCAA).toString(), QStringLiteral("CASTRELIA"));
    EXPECT_EQ(leidos[1].value(kTabVariedad).toString(), QStringLiteral("VIRGINIA"));
}

// Covers the order of the checks in a save: first the pending contract, then the group data, and
// no write until both have passed.
TEST_F(ContratosTest, AnIndividualProducerIsSavedWithoutGroupDataAndAFailedCheckWritesNothing)
{
    DatosTabaco d;
    Error e;
    ASSERT_TRUE(LeeTabaco(datos, kPersona, kTabaco, d, e));
    // An application whose tobacco data was never saved reads as having no kind chosen.
    EXPECT_EQ(d.entidad, kTabacoSinEntidad);
    Rejilla r(ClavesContratoTabaco(), {});
    CampoTabaco fallo = CampoTabaco::Ninguno;

    // Option 1 with number 0: refused, nothing written.
    d.entidad = kTabacoColectivo;
    d.razon = QStringLiteral("APT");
    d.cif = QStringLiteral("F03001013");
    d.numero = QStringLiteral("0");
    // A copy of the whole database, so that a write to any table would show, not just one to the
    // contracts.
    const QStringList antes = todo();
    // An empty callback means no pending contract, so the save goes straight on to the group's
    // checks.
    EXPECT_FALSE(GuardaTabaco(datos, prompter, kPersona, kTabaco, d, r.editor, {}, fallo).guardado);
    EXPECT_EQ(fallo, CampoTabaco::Numero);
    EXPECT_EQ(prompter.texts(), QStringList{kNumeroAPCero});
    EXPECT_EQ(todo(), antes);

    // A refused pending contract stops before the group's checks.
    prompter.log.clear();
    // The data still has the number 0 that was refused above. An empty log therefore shows that
    // the group's checks were not reached.
    EXPECT_FALSE(GuardaTabaco(
                     datos, prompter, kPersona, kTabaco, d, r.editor, [] { return false; }, fallo)
                     .guardado);
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_EQ(todo(), antes);

    d = {kTabacoIndividual, QString(), QString(), QStringLiteral("0"), d.sello};
    ASSERT_TRUE(GuardaTabaco(datos, prompter, kPersona, kTabaco, d, r.editor, {}, fallo).guardado);
    // Name and tax code are stored as empty texts. With a NULL among them the joined value would
    // be NULL instead of 2|||0.
    EXPECT_EQ(
        de1(kPersona, kTabaco, "FDE1ENTTAB || '|' || FDE1RAZTAB || '|' || FDE1CIFAPA || '|' || FDE1APATAB").toString(),
        QStringLiteral("2|||0"));
}

// Follows one delete through its three outcomes: refused on a closed application, declined by the
// user, and carried out.
TEST_F(ContratosTest, DeletingTheTobaccoDataAsksThenEmptiesEverythingAndStamps)
{
    // Without this parcel the delete at the end would leave the state at 1 instead of reopening
    // the application.
    parcela(kPersona, kTabaco, QStringLiteral("083"));
    DatosTabaco d;
    Error e;
    ASSERT_TRUE(LeeTabaco(datos, kPersona, kTabaco, d, e));
    d = {kTabacoColectivo, QStringLiteral("APT"), QStringLiteral("F03001013"), QStringLiteral("4"), d.sello};
    Rejilla r(ClavesContratoTabaco(), {contratoTabaco("CASTRELIA", QDate(2013, 3, 1), "R", "BURLEY", 5)});
    CampoTabaco fallo;
    ASSERT_TRUE(GuardaTabaco(datos, prompter, kPersona, kTabaco, d, r.editor, {}, fallo).guardado);

    // Closed: refused before the question.
    estado(kPersona, kTabaco, 2);
    QStringList antes = todo();
    prompter.log.clear();
    // Taken after the save, which renewed it. The state changes made here by SQL touch D00DE2
    // only, while the stamp comes from D00DE1, so it still holds for the later calls.
    QVariant marca = d.sello;
    EXPECT_FALSE(BorraTabaco(datos, prompter, kPersona, kTabaco, marca).guardado);
    // The closed message stands alone in the log, so the question was not asked.
    EXPECT_EQ(prompter.texts(), QStringList{Funciones::kDeclaracionCerrada});
    EXPECT_EQ(todo(), antes);

    // No: nothing written; Yes: the kind, the group and the contracts gone, the application reopened.
    estado(kPersona, kTabaco, 1);
    antes = todo();
    prompter.log.clear();
    prompter.answers = {Answer::No};
    EXPECT_FALSE(BorraTabaco(datos, prompter, kPersona, kTabaco, marca).guardado);
    EXPECT_EQ(prompter.texts(), QStringList{kBorrarDatos});
    EXPECT_EQ(todo(), antes);
    prompter.answers = {Answer::Yes};
    ASSERT_TRUE(BorraTabaco(datos, prompter, kPersona, kTabaco, marca).guardado);
    // The row in D00DE1 stays, with kind and number back at 0 and the texts empty. Only the
    // contracts are removed as rows.
    EXPECT_EQ(
        de1(kPersona, kTabaco, "FDE1ENTTAB || '|' || FDE1RAZTAB || '|' || FDE1CIFAPA || '|' || FDE1APATAB").toString(),
        QStringLiteral("0|||0"));
    EXPECT_TRUE(filas(QStringLiteral("SELECT 1 FROM D00CTR WHERE FCTRCIFNIF=?"), {kPersona}).isEmpty());
    EXPECT_EQ(sello(kPersona, kTabaco), QStringLiteral("0|2013-05-20"));
}

TEST_F(ContratosTest, AStoredContractIsDeletedAtOnceAndOneNeverSavedIsLeftAlone)
{
    DatosTabaco d;
    Error e;
    ASSERT_TRUE(LeeTabaco(datos, kPersona, kTabaco, d, e));
    // An individual producer keeps the group's checks out of the way, as this test is about single
    // lines.
    d = {kTabacoIndividual, QString(), QString(), QStringLiteral("0"), d.sello};
    Rejilla r(ClavesContratoTabaco(), {contratoTabaco("CASTRELIA", QDate(2013, 3, 1), "R1", "BURLEY", 5),
                                       contratoTabaco("CASTRELIA", QDate(2013, 3, 2), "R2", "BURLEY", 6)});
    CampoTabaco fallo;
    ASSERT_TRUE(GuardaTabaco(datos, prompter, kPersona, kTabaco, d, r.editor, {}, fallo).guardado);
    // Number and registration are joined without a separator, so the second contract reads 2R2.
    const QString contratos = QStringLiteral("SELECT FCTRNUMORD || FCTRNUMREG FROM D00CTR WHERE FCTRCIFNIF=? AND "
                                             "FCTRCODSOL=? ORDER BY FCTRNUMORD");

    // On a closed application: refused, kept.
    estado(kPersona, kTabaco, 3);
    const QStringList antes = todo();
    bool guardada = false;
    // The flag tells whether the line exists in the table, and the result whether it was deleted.
    // On a closed application they differ: the line is stored but stays.
    Guardado g = BorraLinea(datos, prompter, QStringLiteral("D00CTR"), QStringLiteral("FCTR"), kPersona, kTabaco, 1,
                            kCultivosTabaco, guardada);
    EXPECT_TRUE(guardada);
    EXPECT_FALSE(g.guardado);
    EXPECT_EQ(prompter.texts(), QStringList{Funciones::kDeclaracionCerrada});
    EXPECT_EQ(todo(), antes);

    // Open: gone at once, the date stamped; without tobacco the state stays.
    estado(kPersona, kTabaco, 1);
    prompter.log.clear();
    // No answer is queued and the log stays empty to the end, so this call puts no question to the
    // user.
    g = BorraLinea(datos, prompter, QStringLiteral("D00CTR"), QStringLiteral("FCTR"), kPersona, kTabaco, 1,
                   kCultivosTabaco, guardada);
    EXPECT_TRUE(g.guardado);
    EXPECT_TRUE(guardada);
    // The contract left keeps its number 2: deleting a line does not renumber the others.
    EXPECT_EQ(filas(contratos, {kPersona, kTabaco}), QStringList{"2R2"});
    EXPECT_EQ(sello(kPersona, kTabaco), QStringLiteral("1|2013-05-20"));

    // A number not stored: nothing asked, nothing written.
    estado(kPersona, kTabaco, 1);
    const QStringList ahora = todo();
    g = BorraLinea(datos, prompter, QStringLiteral("D00CTR"), QStringLiteral("FCTR"), kPersona, kTabaco, 3,
                   kCultivosTabaco, guardada);
    // The flag was true from the call before, so the call itself must set it to false. With no
    // error either, the caller can tell an unsaved line from a failed delete.
    EXPECT_FALSE(guardada);
    EXPECT_FALSE(g.guardado);
    EXPECT_FALSE(g.error);
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_EQ(todo(), ahora);

    // The grid's numbers follow what a save wrote.
    NumeraLineas(r.editor, kTabNumero);
    // The editor still has both rows, since BorraLinea changed the table alone, and its second row
    // is numbered 2.
    EXPECT_EQ(r.editor.value(1, kTabNumero).toInt(), 2);
}

// Two functions decide on a cell: EditableAzucar says whether it is open at all, and
// InicioEdicionAzucar whether the edit may begin now.
TEST(ContratosAzucar, TheProducerCellsAreForCollectiveLinesAndATypeComesFirst)
{
    // The type is given as null, as text and as a number, since a grid cell may hold either form.
    const QVariantList sinTipo = lineaAzucar(QVariant());
    const QVariantList individual = lineaAzucar(QStringLiteral("1"));
    const QVariantList colectiva = lineaAzucar(2);
    for (int c : {kAzuRazonProductor, kAzuCifProductor}) {
        EXPECT_FALSE(EditableAzucar(individual, c));
        EXPECT_TRUE(EditableAzucar(colectiva, c));
        EXPECT_FALSE(InicioEdicionAzucar(colectiva, c));
    }
    for (int c : {kAzuRazonEmpresa, kAzuFactoria, kAzuContrato, kAzuRazonProductor, kAzuCifProductor}) {
        SCOPED_TRACE(c);
        // Without a type even the producer's cells count as open. The refusal comes when the edit
        // starts, so the user is told to choose the type first.
        EXPECT_TRUE(EditableAzucar(sinTipo, c));
        const std::optional<Refusal> r = InicioEdicionAzucar(sinTipo, c);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->message, kAntesTipoContrato);
        EXPECT_EQ(r->icon, Icon::Critical);
        // This also holds for the producer's cells, which EditableAzucar closes for an individual
        // line. A caller needs both answers.
        EXPECT_FALSE(InicioEdicionAzucar(individual, c));
    }
    EXPECT_TRUE(EditableAzucar(sinTipo, kAzuTipo));
    // The type cell is exempt, or a new line could never be given its type.
    EXPECT_FALSE(InicioEdicionAzucar(sinTipo, kAzuTipo));
    // The new-row line has no values yet.
    EXPECT_TRUE(InicioEdicionAzucar({}, kAzuRazonEmpresa));

    FakePrompter p;
    // True means that the cell is refused. A company's code passes in silence, while a personal
    // one is turned down with a message.
    EXPECT_FALSE(CompruebaCeldaAzucar(kAzuCifProductor, QStringLiteral("B12345674"), p));
    EXPECT_TRUE(CompruebaCeldaAzucar(kAzuCifProductor, QStringLiteral("12345678Z"), p));
    EXPECT_EQ(p.texts(), QStringList{Funciones::kNIFNoCIF});
    p.log.clear();
    // The last digit is wrong. For 1234567 the even places add up to 12 and the doubled odd ones
    // to 14, in all 26, and 4 are needed to reach 30, so the code must end in 4.
    EXPECT_TRUE(CompruebaCeldaAzucar(kAzuCifProductor, QStringLiteral("B12345670"), p));
    EXPECT_EQ(p.log.size(), 1);  // the code's own message
    EXPECT_TRUE(CompruebaCeldaAzucar(kAzuCifProductor, QString(), p));
    // The same text that fails as a tax code passes in the name column, which has no such check.
    EXPECT_FALSE(CompruebaCeldaAzucar(kAzuRazonProductor, QStringLiteral("12345678Z"), p));
}

TEST(ContratosAzucar, TheRowCheckAndTheLimitsOfTheSave)
{
    // A collective line without name and code is refused for the name first. The rows of five
    // values end before the producer's cells, which an individual line does not need.
    const struct {
        QVariantList fila;
        QString mensaje;
    } casos[] = {
        {lineaAzucar(QVariant()), kFaltaTipoContrato},
        {{QVariant(), 1, QString(), QStringLiteral("F"), QStringLiteral("C")}, kFaltaRazonAzucarera},
        {{QVariant(), 1, QStringLiteral("A"), QString(), QStringLiteral("C")}, kFaltaFactoria},
        {{QVariant(), 1, QStringLiteral("A"), QStringLiteral("F"), QString()}, kFaltaNumeroContrato},
        {lineaAzucar(2), kFaltaRazonProductor},
        {lineaAzucar(2, QStringLiteral("COOP")), kFaltaCifProductor},
        {lineaAzucar(2, QStringLiteral("COOP"), QStringLiteral("F03001013")), QString()},
        {lineaAzucar(QStringLiteral("1")), QString()},
    };
    for (const auto& c : casos) {
        const std::optional<Refusal> r = CompruebaContratoAzucar(c.fila);
        EXPECT_EQ(r ? r->message : QString(), c.mensaje);
    }

    const QVariantList i = lineaAzucar(1);
    const QVariantList k = lineaAzucar(2, QStringLiteral("COOP"), QStringLiteral("F03001013"));
    // Up to four individual and two collective lines are allowed together, so six in all pass.
    // When both limits are exceeded, the individual one is named first.
    const struct {
        QList<QVariantList> filas;
        QString mensaje;
    } cupos[] = {
        {{i, i, i, i, k, k}, QString()},
        {{i, i, i, i, i}, kMasDeCuatroIndividuales},
        {{k, k, k}, kMasDeDosColectivas},
        {{i, i, i, i, i, k, k, k}, kMasDeCuatroIndividuales},
    };
    for (const auto& c : cupos) {
        FakePrompter p;
        EXPECT_EQ(CompruebaCuposAzucar(c.filas, p), c.mensaje.isEmpty());
        EXPECT_EQ(p.texts().value(0), c.mensaje);
        if (!p.log.isEmpty()) {
            EXPECT_EQ(p.log[0].icon, Icon::Information);
        }
    }
}

// Saves the same two lines under three sets of parcels, then tries a save over the limits and one
// on a closed application.
TEST_F(ContratosTest, ASugarSaveWritesTheLinesWithoutAnIndividualsProducerAndReopensWithEitherCrop)
{
    const QString lineas = QStringLiteral("SELECT FCTANUMORD || '|' || FCTATIPCONT || '|' || FCTARAZPRA || '|' || "
                                          "FCTACIFPRA FROM D00CTA WHERE FCTACIFNIF=? AND FCTACODSOL=? ORDER BY "
                                          "FCTANUMORD");
    // A collective line switched to individual keeps its producer in the grid: not written.
    Rejilla r(ClavesContratoAzucar(),
              {lineaAzucar(QStringLiteral("1"), QStringLiteral("COOP"), QStringLiteral("F03001013")),
               lineaAzucar(QStringLiteral("2"), QStringLiteral("COOP"), QStringLiteral("F03001013"))});
    // With no parcel the state stays at 1. Either crop alone, 126 or 082, is enough to bring it to
    // 0.
    const struct {
        QStringList cultivos;
        const char* despues;
    } casos[] = {
        {{}, "1|2013-05-20"}, {{QStringLiteral("126")}, "0|2013-05-20"}, {{QStringLiteral("082")}, "0|2013-05-20"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.despues);
        // Removes the parcel of the turn before, which would otherwise decide the state of this
        // one too.
        t.exec(QStringLiteral("DELETE FROM D00PAG"));
        for (const QString& cultivo : c.cultivos) parcela(kPersona, kAzucar, cultivo);
        estado(kPersona, kAzucar, 1);
        const Guardado g = GuardaAzucar(datos, prompter, kPersona, kAzucar, r.editor, {});
        ASSERT_TRUE(g.guardado) << g.error.description.toStdString();
        // The first line has a producer in the grid, yet both columns are written as empty texts,
        // giving 1|1||.
        EXPECT_EQ(filas(lineas, {kPersona, kAzucar}), (QStringList{"1|1||", "2|2|COOP|F03001013"}));
        EXPECT_EQ(sello(kPersona, kAzucar), QLatin1String(c.despues));
    }

    // Over the limits: refused, nothing written; on a closed application refused before anything is checked.
    Rejilla cinco(ClavesContratoAzucar(), QList<QVariantList>(5, lineaAzucar(1)));
    const QStringList antes = todo();
    prompter.log.clear();
    EXPECT_FALSE(GuardaAzucar(datos, prompter, kPersona, kAzucar, cinco.editor, {}).guardado);
    EXPECT_EQ(prompter.texts(), QStringList{kMasDeCuatroIndividuales});
    estado(kPersona, kAzucar, 4);
    const QStringList cerrada = todo();
    prompter.log.clear();
    int comprobadas = 0;
    EXPECT_FALSE(
        GuardaAzucar(datos, prompter, kPersona, kAzucar, r.editor, [&] { return ++comprobadas > 0; }).guardado);
    // The callback did not run, so the closed state is tested before the pending line.
    EXPECT_EQ(comprobadas, 0);
    EXPECT_EQ(prompter.texts(), QStringList{Funciones::kDeclaracionCerrada});
    EXPECT_EQ(todo(), cerrada);
    // The snapshot does notice a changed state, which gives weight to the equality above.
    EXPECT_NE(antes, cerrada);
}

TEST(ContratosComplementarios, ToolsFollowTheLinesAndTheAddingMark)
{
    // A tool that is not in the list counts as disabled.
    const auto activa = [](const ToolStates& s, const char* id) {
        for (const ToolState& t : s)
            if (t.id == QLatin1String(id)) return t.enabled;
        return false;
    };
    // With no kind chosen and no contracts there is nothing to delete. Once a kind is set, the
    // next check allows the delete even with no lines.
    EXPECT_FALSE(activa(HerramientasTabaco(kTabacoSinEntidad, 0, true), "ID_Borrar"));
    EXPECT_TRUE(activa(HerramientasTabaco(kTabacoIndividual, 0, false), "ID_Borrar"));
    // A third tobacco contract can still be added, a fourth cannot.
    EXPECT_TRUE(activa(HerramientasTabaco(kTabacoIndividual, 2, false), "ID_Insertar"));
    EXPECT_FALSE(activa(HerramientasTabaco(kTabacoIndividual, 3, false), "ID_Insertar"));
    // While a line is being added, neither another one nor the delete of a contract is offered,
    // although the count alone would allow both.
    EXPECT_FALSE(activa(HerramientasTabaco(kTabacoIndividual, 1, true), "ID_Insertar"));
    EXPECT_FALSE(activa(HerramientasTabaco(kTabacoIndividual, 1, true), "ID_BorrarContrato"));
    EXPECT_TRUE(activa(HerramientasTabaco(kTabacoIndividual, 1, false), "ID_BorrarContrato"));
    // The sixth line is the last, which matches the four individual and two collective ones that a
    // save accepts.
    EXPECT_TRUE(activa(HerramientasAzucar(5, false, false), "ID_Insertar"));
    EXPECT_FALSE(activa(HerramientasAzucar(6, false, false), "ID_Insertar"));
    EXPECT_TRUE(activa(HerramientasAzucar(1, false, false), "ID_Borrar"));
    EXPECT_FALSE(activa(HerramientasAzucar(1, false, true), "ID_Borrar"));
    EXPECT_FALSE(activa(HerramientasAzucar(1, false, true), "ID_Insertar"));
    // Unlike tobacco, sugar has no data beside its lines in these calls, so with none there is
    // nothing to delete.
    EXPECT_FALSE(activa(HerramientasAzucar(0, false, false), "ID_Borrar"));
}

}  // namespace
