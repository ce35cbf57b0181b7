#include "schemes/complementarias_fixture.h"
#include "schemes/subrogacion.h"
#include "schemes/subrogacion_forestacion.h"

using namespace Complementarias;

namespace {

// The office's agri-environment applications as the subrogation windows meet them: the farmer kGanadero, whose
// holding ES030010000001 has order number 1, with application 1 (no beekeeping) and application 2 (sub-measures 1A
// and 1B); the company's application 1 for afforestation.
class Subrogaciones : public ComplementariasFixture {
protected:
    const QString kGanadero = OficinaImpresion::kGanadero;
    const QString kEmpresa = OficinaImpresion::kEmpresa;
    static constexpr int kApicultura = 2;

    Subrogaciones()
    {
        // EXPECT and not ASSERT: a fatal assertion returns from its function, which GoogleTest
        // does not allow in a constructor. A failed save is reported here and the test body still
        // runs.
        EXPECT_TRUE(o.guardaSolicitud(OficinaImpresion::cabecera(
            kGanadero, kApicultura, {"FDECSOLAMB", "FDECSOLS1A", "FDECSOLS1B", "FDECNELP"})));
        // Drops whatever the save above logged, so that a test body starts with an empty log.
        prompter.log.clear();
    }

    // The one column of the query's rows (named v), in its order.
    QStringList columna(const QString& sql, const QVariantList& params)
    {
        // The rows are folded into one text because scalar fetches a single value. group_concat
        // skips Nulls, so a row whose v is Null vanishes from the result; queries used here have
        // to turn Nulls they want to see into text.
        const QString v =
            t.scalar(QStringLiteral("SELECT group_concat(v, char(10)) FROM (") + sql + QLatin1Char(')'), params)
                .toString();
        // With no rows group_concat gives Null, which reads as an empty text. Splitting that would
        // give a list with one empty entry, and isEmpty() on the result would then fail.
        return v.isEmpty() ? QStringList() : v.split(QLatin1Char('\n'));
    }
    // A new holder that passes the checks: FTSUCESSUB counts as the reason and kTotalTSU as the
    // kind, so removing either one brings its own refusal. Beehives, measure and holding stay
    // unset. The second surname and the name are filled in even when a company's CIF is passed.
    static DatosSubrogacion titular(const QString& nif, const QString& apellido1 = QStringLiteral("SANZ"))
    {
        DatosSubrogacion d;
        d.titular = {nif, apellido1, QStringLiteral("RUIZ"), QStringLiteral("PEDRO")};
        d.marcas = {{QStringLiteral("FTSUCESSUB"), true}, {kTotalTSU, true}, {QStringLiteral("FTSUFOTESC"), true}};
        return d;
    }
    // A stored holder as the window reads it.
    DatosSubrogacion leido(const QString& nif)
    {
        // A failed read is reported but still returns the record, so the calling test goes on with
        // whatever it then holds.
        DatosSubrogacion d;
        Error e;
        EXPECT_TRUE(LeeSubrogacion(datos, kGanadero, 1, nif, d, e)) << nif.toStdString();
        return d;
    }
    // An empty nifLeido saves a new holder. Otherwise it is the CIF/NIF under which the row was
    // read, and it differs from the one in d when the test changes it. The record is taken by
    // value, so the caller's own stays as it was and can be saved again.
    Guardado guarda(DatosSubrogacion d, const QString& nifLeido = {}, int solicitud = 1)
    {
        QString campo;
        return GuardaSubrogacion(datos, prompter, kGanadero, solicitud, nifLeido, d, campo);
    }
    // "nif|surname 1|surname 2|name|beehives|measure|holding|order" of the stored holders, by CIF/NIF.
    QStringList titulares(int solicitud = 1)
    {
        // Joining with || gives Null as soon as one part is Null, and columna would then lose the
        // whole row. The ifnull calls prevent that for beehives and measure, and show a stored
        // Null as "null", distinct from an empty text.
        return columna(
            QStringLiteral("SELECT FTSUNIFSUB || '|' || FTSUAPELL1 || '|' || FTSUAPELL2 || '|' || "
                           "FTSUNOMBRE || '|' || ifnull(FTSUCOLSUB, 'null') || '|' || "
                           "ifnull(FTSUMEDIDA, 'null') || '|' || FTSUCODEXP || '|' || FTSUORDEXP AS v FROM D00TSU "
                           "WHERE FTSUCIFNIF=? AND FTSUCODSOL=? ORDER BY FTSUNIFSUB"),
            {kGanadero, solicitud});
    }
    // An enclosure line of the application that a subrogated holder takes over.
    void recintoSubrogado(const QString& nif)
    {
        // The new number serves as Id, as FPACNUMPAC and as FPACNUMORD, so repeated calls in one
        // test add distinct lines.
        ++siguienteId;
        t.exec(QStringLiteral("INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACNUMIMP, FPACNUMPA, FPACNUMPAC, "
                              "FPACNUMORD, FPACNIFSUB, FPACSUPSUB) VALUES (?, ?, 1, 1, 1, ?, ?, ?, 1.5)"),
               {siguienteId, kGanadero, siguienteId, siguienteId, nif});
    }
};

}  // namespace

TEST_F(Subrogaciones, TheSaveChecksInOrderAndEachRefusalWritesNothing)
{
    // One way to spoil a valid record, with the message and the column name that the save must
    // give back for it.
    struct Caso {
        const char* nombre;
        std::function<void(DatosSubrogacion&)> cambia;
        QString mensaje;
        QString campo;
    };
    // The mandatory fields come back with their column in campo; the other refusals leave it
    // empty. In the last case a count of "0" is still an entry: it asks for a holding just as "12"
    // would.
    const Caso casos[] = {
        {"no CIF/NIF", [](DatosSubrogacion& d) { d.titular.cifNif.clear(); },
         QStringLiteral("El campo CIF/NIF es obligatorio. Debe rellenarlo"), QStringLiteral("FTSUNIFSUB")},
        {"no surname", [](DatosSubrogacion& d) { d.titular.apellido1.clear(); },
         QStringLiteral("El campo Primer apellido es obligatorio. Debe rellenarlo"), QStringLiteral("FTSUAPELL1")},
        {"no company name",
         [](DatosSubrogacion& d) {
             // The CIF/NIF decides the wording: with the company's, the same empty apellido1 is
             // reported as "Razón Social" instead of "Primer apellido".
             d.titular.cifNif = OficinaImpresion::kEmpresa;
             d.titular.apellido1.clear();
         },
         QStringLiteral("El campo Razón Social es obligatorio. Debe rellenarlo"), QStringLiteral("FTSUAPELL1")},
        {"no reason", [](DatosSubrogacion& d) { d.marcas.remove(QStringLiteral("FTSUCESSUB")); }, kSinMotivo, {}},
        {"neither kind", [](DatosSubrogacion& d) { d.marcas.remove(kTotalTSU); }, kSinTipo, {}},
        {"both kinds", [](DatosSubrogacion& d) { d.marcas.insert(kParcialTSU, true); }, kDosTipos, {}},
        {"beehives without a holding",
         [](DatosSubrogacion& d) { d.colmenas = QStringLiteral("0"); },
         kColmenasSinExplotacion,
         {}},
    };
    // One snapshot before the loop is enough, since no case may write: a single stray write in any
    // round shows in the comparison at the end.
    const QStringList antes = todo();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        prompter.log.clear();
        DatosSubrogacion d = titular(QStringLiteral("12345678Z"));
        c.cambia(d);
        QString campo;
        // A refused check is not an error: both guardado and error are false. Comparing the log
        // with a one-entry list also shows that the save stops at the first check that fails.
        const Guardado g = GuardaSubrogacion(datos, prompter, kGanadero, 1, {}, d, campo);
        EXPECT_FALSE(g.guardado);
        EXPECT_FALSE(g.error);
        EXPECT_EQ(prompter.texts(), QStringList{c.mensaje});
        EXPECT_EQ(campo, c.campo);
    }
    EXPECT_EQ(todo(), antes);
}

TEST_F(Subrogaciones, ACompanySavesWithoutSurnameAndNameAndTheApplicationIsReopened)
{
    // Puts the application in state 1, which still accepts saves, so that the 0 expected from
    // sello below can only come from the saves.
    estado(kGanadero, 1, 1);
    // titular also sets RUIZ and PEDRO here, yet the stored row has both columns empty: for a
    // company the save keeps the company name alone.
    DatosSubrogacion d = titular(kEmpresa, QStringLiteral("AGRÍCOLA DEL SUR SL"));
    d.colmenas = QStringLiteral("12");
    d.medida = QStringLiteral("1A");
    d.explotacion = QStringLiteral("ES030010000001");
    d.codigoExplotacion = QStringLiteral("ES030010000001 LOS LLANOS");
    d.ordenExplotacion = 1;
    ASSERT_TRUE(guarda(d).guardado) << prompter.texts().join(QStringLiteral(" | ")).toStdString();
    // A holder without beehives keeps them Null.
    ASSERT_TRUE(guarda(titular(QStringLiteral("12345678Z"))).guardado);
    // Sorted by CIF/NIF, so the person saved second comes first. Without a holding its row ends in
    // an empty code and order 0, while beehives and measure are Null.
    EXPECT_EQ(titulares(), (QStringList{QStringLiteral("12345678Z|SANZ|RUIZ|PEDRO|null|null||0"),
                                        QStringLiteral("B12345674|AGRÍCOLA DEL SUR SL|||12|1A|ES030010000001|1")}));
    EXPECT_EQ(sello(kGanadero, 1), QStringLiteral("0|2013-05-20"));
    // The trailing blank of the company name is trimmed, and the empty parts add no spaces.
    EXPECT_EQ(NombreSubrogado({kEmpresa, QStringLiteral("AGRÍCOLA DEL SUR SL "), {}, {}}),
              QStringLiteral("AGRÍCOLA DEL SUR SL"));
}

TEST_F(Subrogaciones, AStoredHolderKeepsItsHoldingWhenTheBlankEntryIsChosenAndIsHeldAgainstItsStamp)
{
    DatosSubrogacion d = titular(QStringLiteral("12345678Z"));
    d.colmenas = QStringLiteral("3");
    d.explotacion = QStringLiteral("ES030010000001");
    d.codigoExplotacion = QStringLiteral("ES030010000001 LOS LLANOS");
    d.ordenExplotacion = 1;
    ASSERT_TRUE(guarda(d).guardado);
    DatosSubrogacion leido;
    Error e;
    ASSERT_TRUE(LeeSubrogacion(datos, kGanadero, 1, QStringLiteral("12345678Z"), leido, e));
    // An empty codigoExplotacion is the blank entry of the holding list. The row expected below
    // still ends in ES030010000001 and order 1, so choosing it does not clear the stored holding.
    leido.explotacion = QStringLiteral("ES030010000001");
    leido.codigoExplotacion.clear();
    leido.titular.nombre = QStringLiteral("PABLO");
    ASSERT_TRUE(guarda(leido, QStringLiteral("12345678Z")).guardado);
    EXPECT_EQ(titulares(), QStringList{QStringLiteral("12345678Z|SANZ|RUIZ|PABLO|3|null|ES030010000001|1")});
    // Another user's write since the read is refused as a changed row.
    t.exec(QStringLiteral("UPDATE D00TSU SET Fecha_Modificacion='01/01/2013 00:00:00'"));
    const QStringList antes = todo();
    // guarda worked on a copy, so leido still carries the stamp from its read, which no longer
    // matches the row after the UPDATE.
    leido.titular.nombre = QStringLiteral("PACO");
    EXPECT_TRUE(guarda(leido, QStringLiteral("12345678Z")).error);
    EXPECT_EQ(todo(), antes);
}

TEST_F(Subrogaciones, AHolderCifNifTheApplicationHasIsRefusedForANewHolderAndForAChangedOne)
{
    ASSERT_TRUE(guarda(titular(QStringLiteral("12345678Z"))).guardado);
    ASSERT_TRUE(guarda(titular(QStringLiteral("00000000T"))).guardado);
    const QStringList antes = todo();
    prompter.log.clear();
    // No nifLeido, so this is a new holder meeting the existing row. The second attempt below
    // updates 00000000T and collides only through its new CIF/NIF.
    EXPECT_FALSE(guarda(titular(QStringLiteral("12345678Z"))).guardado);
    DatosSubrogacion cambiado = leido(QStringLiteral("00000000T"));
    cambiado.titular.cifNif = QStringLiteral("12345678Z");
    EXPECT_FALSE(guarda(cambiado, QStringLiteral("00000000T")).guardado);
    // The count comes first because the loop below would also pass on an empty log.
    ASSERT_EQ(prompter.log.size(), 2);
    for (const auto& a : prompter.log) {
        EXPECT_EQ(a.text, kTitularRepetido);
        EXPECT_EQ(a.icon, Icon::Critical);
    }
    EXPECT_EQ(todo(), antes);
    // The same holder saved again under its own CIF/NIF is no duplicate; another application may have it too.
    EXPECT_TRUE(guarda(leido(QStringLiteral("12345678Z")), QStringLiteral("12345678Z")).guardado);
    EXPECT_TRUE(guarda(titular(QStringLiteral("12345678Z")), {}, kApicultura).guardado);
}

TEST_F(Subrogaciones, AHolderNamedByAnEnclosureOrLivestockLineKeepsItsCifNifAndCannotBeDeleted)
{
    ASSERT_TRUE(guarda(titular(QStringLiteral("12345678Z"))).guardado);
    ASSERT_TRUE(guarda(titular(QStringLiteral("00000000T"))).guardado);
    // A line naming another holder whose CIF/NIF contains this one's does not count.
    recintoSubrogado(QStringLiteral("X12345678Z"));
    // Starts as true so that the EXPECT_FALSE after the first delete proves that the call itself
    // resets it.
    bool quitar = true;
    Error e;
    EXPECT_FALSE(TitularAsignado(datos, kGanadero, 1, QStringLiteral("12345678Z"), e));
    // From here each holder is held by a different table: 12345678Z by an enclosure line in
    // D00PAC, 00000000T by a livestock line in D00SM2. Both have to block the delete.
    recintoSubrogado(QStringLiteral("12345678Z"));
    t.exec(QStringLiteral("INSERT INTO D00SM2 (Id, FSM2CIFNIF, FSM2CODSOL, FSM2NUMORD, FSM2NIFSUB) VALUES "
                          "(99001, ?, 1, 1, '00000000T')"),
           {kGanadero});
    const QStringList antes = todo();
    prompter.log.clear();
    DatosSubrogacion cambiado = leido(QStringLiteral("12345678Z"));
    cambiado.titular.cifNif = QStringLiteral("11111111H");
    EXPECT_FALSE(guarda(cambiado, QStringLiteral("12345678Z")).guardado);
    // One Yes for each of the two deletes; the refused change before them asks nothing.
    prompter.answers = {Answer::Yes, Answer::Yes};
    EXPECT_FALSE(BorraSubrogacion(datos, prompter, kGanadero, 1, QStringLiteral("12345678Z"), quitar).guardado);
    EXPECT_FALSE(quitar);
    EXPECT_FALSE(BorraSubrogacion(datos, prompter, kGanadero, 1, QStringLiteral("00000000T"), quitar).guardado);
    // The first text belongs to the refused change. Each delete then asks for confirmation before
    // it finds the assignment, which gives two texts apiece and five in total.
    EXPECT_EQ(prompter.texts(),
              (QStringList{kTitularAsignado, kBorrarRegistro, kTitularAsignado, kBorrarRegistro, kTitularAsignado}));
    EXPECT_EQ(prompter.log.first().icon, Icon::Information);
    EXPECT_EQ(todo(), antes);
    // Its other data can still change.
    DatosSubrogacion d = leido(QStringLiteral("12345678Z"));
    d.titular.nombre = QStringLiteral("PABLO");
    EXPECT_TRUE(guarda(d, QStringLiteral("12345678Z")).guardado);
}

TEST_F(Subrogaciones, DeletingStampsTheApplicationAndAHolderGoneMeanwhileIsSaidAndLeavesTheList)
{
    ASSERT_TRUE(guarda(titular(QStringLiteral("12345678Z"))).guardado);
    // State 1 makes the return to 0 after the delete visible.
    estado(kGanadero, 1, 1);
    bool quitar = false;
    // No keeps it.
    EXPECT_FALSE(BorraSubrogacion(datos, prompter, kGanadero, 1, QStringLiteral("12345678Z"), quitar).guardado);
    EXPECT_FALSE(quitar);
    EXPECT_EQ(titulares().size(), 1);
    // The call above ran with no answer queued and kept the holder, so a delete needs an explicit
    // Yes.
    prompter.answers = {Answer::Yes};
    EXPECT_TRUE(BorraSubrogacion(datos, prompter, kGanadero, 1, QStringLiteral("12345678Z"), quitar).guardado);
    EXPECT_TRUE(quitar);
    EXPECT_TRUE(titulares().isEmpty());
    EXPECT_EQ(sello(kGanadero, 1), QStringLiteral("0|2013-05-20"));
    // Gone meanwhile: said, nothing written, not even the stamp.
    estado(kGanadero, 1, 1);
    // Taken after estado, which itself writes to the application; an earlier snapshot would differ
    // for that reason alone.
    const QStringList antes = todo();
    prompter.log.clear();
    prompter.answers = {Answer::Yes};
    EXPECT_FALSE(BorraSubrogacion(datos, prompter, kGanadero, 1, QStringLiteral("12345678Z"), quitar).guardado);
    // quitar and guardado part ways here: this call deleted nothing, yet the caller must still
    // take the holder off its list.
    EXPECT_TRUE(quitar);
    EXPECT_EQ(prompter.texts(), (QStringList{kBorrarRegistro, kBorradoPorOtro}));
    EXPECT_EQ(todo(), antes);
}

TEST_F(Subrogaciones, AClosedApplicationRefusesSavesAndDeletesOfBothWindows)
{
    ASSERT_TRUE(guarda(titular(QStringLiteral("12345678Z"))).guardado);
    // State 2 is the closed one. The holder has to be saved before this, as the save would be
    // refused afterwards.
    estado(kGanadero, 1, 2);
    const QStringList antes = todo();
    prompter.log.clear();
    bool quitar = false;
    EXPECT_FALSE(guarda(titular(QStringLiteral("00000000T"))).guardado);
    EXPECT_FALSE(BorraSubrogacion(datos, prompter, kGanadero, 1, QStringLiteral("12345678Z"), quitar).guardado);
    DatosForestacion f;
    // Only the CIF is set, with no kind, reason or document. The one message is still that of the
    // closed application, so the state is checked before the fields.
    f.titular.cifNif = kEmpresa;
    QString campo;
    EXPECT_FALSE(GuardaForestacion(datos, prompter, kGanadero, 1, {}, {}, f, campo).guardado);
    EXPECT_FALSE(BorraForestacion(datos, prompter, kGanadero, 1, kEmpresa, {}, quitar).guardado);
    // Four calls, four equal texts. No kBorrarRegistro among them means that a delete looks at the
    // state before it asks for confirmation.
    EXPECT_EQ(prompter.texts(), QStringList(4, QStringLiteral("La declaración está cerrada")));
    EXPECT_EQ(todo(), antes);
}

TEST_F(Subrogaciones, BeekeepingMeasureAndTheHoldingByItsOrderNumber)
{
    Error e;
    bool cabecera = false;
    // Application 2 has both 1A and 1B, and 1B is the one given back.
    EXPECT_EQ(MedidaApicultura(datos, kGanadero, kApicultura, cabecera, e), QStringLiteral("1B"));
    EXPECT_TRUE(cabecera);
    EXPECT_EQ(MedidaApicultura(datos, kGanadero, 1, cabecera, e), QString());
    EXPECT_TRUE(cabecera);
    // An empty measure has two causes, and cabecera tells them apart: application 1 exists without
    // beekeeping, application 9 does not exist. Neither is an error.
    EXPECT_EQ(MedidaApicultura(datos, kGanadero, 9, cabecera, e), QString());
    EXPECT_FALSE(cabecera);
    EXPECT_FALSE(e);
    // The order numbers run against the list order, so that a position cannot pass for an order
    // number: order 2 is the second entry and gives 2, order 4 is the first and gives 1. Numbers
    // not in the list, such as 0 and 7, give 0.
    const QList<ExplotacionSubrogacion> lista{{QStringLiteral("ES030010000001"), QStringLiteral("A"), 4},
                                              {QStringLiteral("ES030010000002"), QStringLiteral("B"), 2}};
    EXPECT_EQ(PosicionExplotacionSubrogacion(lista, 2), 2);
    EXPECT_EQ(PosicionExplotacionSubrogacion(lista, 4), 1);
    EXPECT_EQ(PosicionExplotacionSubrogacion(lista, 0), 0);
    EXPECT_EQ(PosicionExplotacionSubrogacion(lista, 7), 0);
}

// ---------------------------------------------------------------------------------------------------------------
// Afforestation

namespace {

// Adds the helpers for D00TSF, where a row is known by CIF/NIF and file number together, so one
// holder can have several rows.
class SubrogacionesForestacion : public Subrogaciones {
protected:
    // The default reason 02 with detail 01 requires the document FTSFFOTESC, which is marked
    // below. A caller that passes another pair may have to mark that pair's document itself.
    static DatosForestacion fila(const QString& nif, const QString& expediente,
                                 const QString& motivo = QStringLiteral("02"),
                                 const QString& detalle = QStringLiteral("01"))
    {
        DatosForestacion d;
        d.titular = {nif, QStringLiteral("SANZ"), QStringLiteral("RUIZ"), QStringLiteral("PEDRO")};
        d.expediente = expediente;
        d.motivo = motivo;
        d.detalle = detalle;
        d.marcas = {{kTotalTSF, true}, {QStringLiteral("FTSFFOTESC"), true}};
        return d;
    }
    // nif and exp are the key under which the row was read; both empty means a new row.
    Guardado guardaF(DatosForestacion d, const QString& nif = {}, const QString& exp = {})
    {
        QString campo;
        return GuardaForestacion(datos, prompter, kEmpresa, 1, nif, exp, d, campo);
    }
    QStringList filasF()
    {
        // Reason and detail are joined without a separator: "0201" is reason 02 with detail 01. No
        // column is guarded against Null, so a Null in one of them would make the row disappear
        // from the list.
        return columna(QStringLiteral("SELECT FTSFNIFSUB || '|' || FTSFNUMEXP || '|' || FTSFAPELL1 || '|' || "
                                      "FTSFMOTSUB || FTSFDETMOT AS v FROM D00TSF WHERE FTSFCIFNIF=? AND FTSFCODSOL=1 "
                                      "ORDER BY FTSFNIFSUB, FTSFNUMEXP"),
                       {kEmpresa});
    }
};

}  // namespace

TEST_F(SubrogacionesForestacion, ACompanySavesWithItsCifAloneAndTheOtherChecksStillHold)
{
    DatosForestacion d = fila(kGanadero, {});
    // Replaces the whole holder: surnames, name and file number are all empty, which only a
    // company may leave so.
    d.titular = {QStringLiteral("B12345674"), {}, {}, {}};
    struct Caso {
        const char* nombre;
        std::function<void(DatosForestacion&)> cambia;
        QString mensaje;
    };
    // A missing detail gives the same message as a missing reason. The last case shows that
    // kAutorizacionTSF does not count towards the document that must be present.
    const Caso casos[] = {
        {"neither kind", [](DatosForestacion& x) { x.marcas.remove(kTotalTSF); }, kSinTipo},
        {"both kinds", [](DatosForestacion& x) { x.marcas.insert(kParcialTSF, true); }, kDosTipos},
        {"no reason", [](DatosForestacion& x) { x.motivo.clear(); }, kSinMotivo},
        {"no detail", [](DatosForestacion& x) { x.detalle.clear(); }, kSinMotivo},
        {"no document", [](DatosForestacion& x) { x.marcas.remove(QStringLiteral("FTSFFOTESC")); }, kSinDocumento},
        {"the authorisation is no document",
         [](DatosForestacion& x) {
             x.marcas.remove(QStringLiteral("FTSFFOTESC"));
             x.marcas.insert(kAutorizacionTSF, true);
         },
         kSinDocumento},
    };
    const QStringList antes = todo();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        prompter.log.clear();
        // Each case spoils its own copy; d stays intact for the save after the loop.
        DatosForestacion x = d;
        c.cambia(x);
        EXPECT_FALSE(guardaF(x).guardado);
        EXPECT_EQ(prompter.texts(), QStringList{c.mensaje});
    }
    EXPECT_EQ(todo(), antes);
    // The unspoiled record saves, so each refusal above came from its one change.
    ASSERT_TRUE(guardaF(d).guardado) << prompter.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(filasF(), QStringList{QStringLiteral("B12345674|||0201")});
    // A natural person needs surnames, name and file number.
    prompter.log.clear();
    // fila supplies surnames and name, which leaves the file number as the one thing missing.
    DatosForestacion persona = fila(QStringLiteral("12345678Z"), {});
    EXPECT_FALSE(guardaF(persona).guardado);
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("El campo Nº de Expediente  forestación es obligatorio. Debe rellenarlo")});
}

TEST_F(SubrogacionesForestacion, OneHolderWithTwoFilesIsTwoRowsEachUpdatedByItsOwnKey)
{
    // 12 is the beginning of 123, so a key compared loosely would touch both rows when one is
    // updated.
    ASSERT_TRUE(guardaF(fila(QStringLiteral("12345678Z"), QStringLiteral("12"))).guardado);
    ASSERT_TRUE(guardaF(fila(QStringLiteral("12345678Z"), QStringLiteral("123"))).guardado);
    DatosForestacion d;
    Error e;
    ASSERT_TRUE(LeeForestacion(datos, kEmpresa, 1, QStringLiteral("12345678Z"), QStringLiteral("12"), d, e));
    d.titular.apellido1 = QStringLiteral("SANCHO");
    ASSERT_TRUE(guardaF(d, QStringLiteral("12345678Z"), QStringLiteral("12")).guardado);
    EXPECT_EQ(filasF(),
              (QStringList{QStringLiteral("12345678Z|12|SANCHO|0201"), QStringLiteral("12345678Z|123|SANZ|0201")}));
    // The name comes first and the surnames after it, unlike the column order in the table.
    EXPECT_EQ(NombreForestacion(d.titular), QStringLiteral("PEDRO SANCHO RUIZ"));
    // Keeps the part before the first bar, the state, and leaves the date out of the comparison.
    EXPECT_EQ(sello(kEmpresa, 1).section(QLatin1Char('|'), 0, 0), QStringLiteral("0"));
}

TEST_F(SubrogacionesForestacion, TheSocialSecurityCertificateOnlyForPermanentIncapacity)
{
    // The first pair is the one accepted. The others keep reason 01 with another detail, or detail
    // 02 with another reason, so neither half is enough alone; 03 with 04 shares neither.
    const std::pair<const char*, const char*> pares[] = {{"01", "02"}, {"01", "01"}, {"01", "03"},
                                                         {"02", "02"}, {"03", "02"}, {"03", "04"}};
    for (const auto& [motivo, detalle] : pares) {
        SCOPED_TRACE(std::string(motivo) + detalle);
        prompter.log.clear();
        // Reason and detail also form the file number, such as "0102", which gives each round its
        // own key.
        DatosForestacion d = fila(QStringLiteral("12345678Z"), QLatin1String(motivo) + QLatin1String(detalle),
                                  QLatin1String(motivo), QLatin1String(detalle));
        // Every document, so that only this check can refuse.
        for (const QString& c : kDocumentosTSF) d.marcas.insert(c, true);
        const bool incapacidad =
            QLatin1String(motivo) == QLatin1String("01") && QLatin1String(detalle) == QLatin1String("02");
        EXPECT_EQ(guardaF(d).guardado, incapacidad);
        EXPECT_EQ(prompter.texts(), incapacidad ? QStringList() : QStringList{kSeguridadSocialSinIncapacidad});
    }
}

TEST_F(SubrogacionesForestacion, EachReasonAndDetailRequireTheirDocument)
{
    // A pair of reason and detail with the document it demands and a piece of the expected
    // message.
    struct Caso {
        const char* motivo;
        const char* detalle;
        const char* documento;  // the one required; nullptr: any
        const char* mensajeContiene;
    };
    const Caso casos[] = {
        {"01", "01", "FTSFCERDEF", "'Defunción'"},
        {"02", "01", "FTSFFOTESC", "'Venta' ó 'Cesión'"},
        {"02", "03", "FTSFFOTESC", "'Venta' ó 'Cesión'"},
        {"02", "02", "FTSFFOTARR", "'Arrendamiento'"},
        {"02", "04", "FTSFTESDEC", "'Herencia'"},
        {"03", "02", "FTSFACTCON", "'Cambio pers. jurídica'"},
        {"03", "04", nullptr, nullptr},
        {"02", "06", nullptr, nullptr},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.motivo) + c.detalle);
        // Only another document of the frame.
        DatosForestacion d =
            fila(QStringLiteral("12345678Z"), QString::number(++n), QLatin1String(c.motivo), QLatin1String(c.detalle));
        // FTSFRELSOC meets the general need for some document, so the save gets as far as the
        // check for this pair's own one. For the pairs without a required document it is enough.
        d.marcas = {{kTotalTSF, true}, {QStringLiteral("FTSFRELSOC"), true}};
        prompter.log.clear();
        EXPECT_EQ(guardaF(d).guardado, c.documento == nullptr);
        if (!c.documento) continue;
        // Fatal, because the lines below index the log, and an empty one has no first entry.
        ASSERT_EQ(prompter.log.size(), 1);
        EXPECT_TRUE(prompter.log[0].text.contains(QString::fromUtf8(c.mensajeContiene)));
        EXPECT_EQ(prompter.log[0].icon, Icon::Critical);
        EXPECT_EQ(DocumentoDelMotivo(QLatin1String(c.motivo), QLatin1String(c.detalle)).campo,
                  QLatin1String(c.documento));
        // The same record with the required document added now saves, under the same file number,
        // as the refused attempt left no row behind.
        d.marcas.insert(QLatin1String(c.documento), true);
        EXPECT_TRUE(guardaF(d).guardado);
    }
    EXPECT_EQ(DocumentoDelMotivo(QStringLiteral("02"), QStringLiteral("02")).mensaje,
              QStringLiteral("Si selecciona el motivo de la subrogación 'Transmisión del bien' y el detalle "
                             "'Arrendamiento', debe incluir el documento 'Fot. contrato de arrendamiento'."));
}

TEST_F(SubrogacionesForestacion, AFileNamedByAParcelCannotBeDeletedTheHoldersOtherFileCan)
{
    ASSERT_TRUE(guardaF(fila(QStringLiteral("12345678Z"), QStringLiteral("12"))).guardado);
    ASSERT_TRUE(guardaF(fila(QStringLiteral("12345678Z"), QStringLiteral("123"))).guardado);
    // The parcel names file 123: file 12 is another file, whole numbers compared.
    t.exec(QStringLiteral("INSERT INTO D00TAF (Id, FTAFCIFNIF, FTAFCODSOL, FTAFNUMIMP, FTAFNUMPA, FTAFEXPSFO, "
                          "FTAFNIFSFO, FTAFSUPSFO) VALUES (99002, ?, 1, 1, 1, '123', '12345678Z', 2.5)"),
           {kEmpresa});
    const QStringList antes = todo();
    prompter.log.clear();
    // One Yes for each delete: the refused one asks as well, before it looks for parcels.
    prompter.answers = {Answer::Yes, Answer::Yes};
    bool quitar = true;
    EXPECT_FALSE(
        BorraForestacion(datos, prompter, kEmpresa, 1, QStringLiteral("12345678Z"), QStringLiteral("123"), quitar)
            .guardado);
    EXPECT_FALSE(quitar);
    EXPECT_EQ(prompter.texts(), (QStringList{kBorrarRegistro, kParcelasForestacion}));
    EXPECT_EQ(todo(), antes);
    EXPECT_TRUE(
        BorraForestacion(datos, prompter, kEmpresa, 1, QStringLiteral("12345678Z"), QStringLiteral("12"), quitar)
            .guardado);
    EXPECT_TRUE(quitar);
    // Only the row of file 12 is gone; the holder's row for file 123 remains.
    EXPECT_EQ(filasF(), QStringList{QStringLiteral("12345678Z|123|SANZ|0201")});
}

TEST_F(SubrogacionesForestacion, ReasonAndDetailNames)
{
    Error e;
    EXPECT_EQ(NombreMotivo(datos, QStringLiteral("02"), e), QStringLiteral("Transmisión del bien"));
    // A detail code has meaning only within its reason: 02 is "Arrendamiento" under reason 02 and
    // "Cambio pers. jurídica" under 03.
    EXPECT_EQ(NombreDetalle(datos, QStringLiteral("02"), QStringLiteral("02"), e), QStringLiteral("Arrendamiento"));
    EXPECT_EQ(NombreDetalle(datos, QStringLiteral("03"), QStringLiteral("02"), e),
              QStringLiteral("Cambio pers. jurídica"));
    // An unknown reason, or a detail looked up without a reason, gives an empty name and leaves e
    // unset, so callers cannot tell it from an error by the name alone.
    EXPECT_EQ(NombreMotivo(datos, QStringLiteral("09"), e), QString());
    EXPECT_EQ(NombreDetalle(datos, QString(), QStringLiteral("02"), e), QString());
    EXPECT_FALSE(e);
}
