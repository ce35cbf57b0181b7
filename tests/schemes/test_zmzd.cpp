/*
 * Exercises the saves, checks, deletes and printing of one application's allowance row (D00ICR),
 * its checklist (D00ADI) and its allegation documents (D00ALD), with no window open. A test fills
 * a FilaSolicitud, the column values plus an `existe` flag, passes it to the function under test
 * and reads the tables back with SQL. The same FilaSolicitud travels from call to call, because a
 * save or delete brings its `existe` up to date and the next save depends on it. The prompter
 * plays the user: it answers from `answers` and keeps the messages in `log`, which has to be
 * cleared before the messages of a step are counted.
 */
#include <gtest/gtest.h>

#include "schemes/complementarias_fixture.h"
#include "schemes/control_administrativo.h"
#include "schemes/documentos_alegacion.h"
#include "schemes/icr.h"
#include "shell/session/puesto_captura.h"
#include "support/fake_printer_choice.h"

using namespace Complementarias;

namespace {

// The natural-handicap allowance (kPersona 4, with the allowance aid) and its checklist, and the allegation
// documents of the modification kPersona 2.
class ZmzdTest : public ComplementariasFixture {
protected:
    // The application number. Together with kPersona it keys the rows written here, and it comes
    // back as the 4 in the FICRCODSOL column of the first insert.
    static constexpr int kZmzd = 4;

    // The application has to exist before a test hangs rows from it. EXPECT is used because
    // gtest's ASSERT macros return from the function, which a constructor cannot do. The log is
    // emptied so that messages of this save are not counted by a test.
    ZmzdTest()
    {
        EXPECT_TRUE(o.guardaSolicitud(OficinaImpresion::cabecera(kPersona, kZmzd, {"FDECPUNICO", "FDECSOLIC"})));
        prompter.log.clear();
    }

    // Runs a query for a single value. A null is turned into the word NULL so that it cannot pass
    // for an empty text. In SQL a null joined with || makes the whole text null, so queries that
    // may meet one wrap the column in ifnull.
    QString valor(const QString& sql, const QVariantList& params = {})
    {
        const QVariant v = t.scalar(sql, params);
        return v.isNull() ? QStringLiteral("NULL") : v.toString();
    }
    // There is no WHERE: the callers rely on the table holding one row at most, and usually put
    // count(*) first so that a second row would show in the compared text.
    QString icr(const char* columnas)
    {
        return valor(QStringLiteral("SELECT %1 FROM D00ICR").arg(QLatin1String(columnas)));
    }
    QString adi(const char* columnas)
    {
        return valor(QStringLiteral("SELECT %1 FROM D00ADI").arg(QLatin1String(columnas)));
    }
    // A row of the document checklist as the print preparation writes it.
    void documento(int codigo, bool entregado)
    {
        // InicializaTabla starts the row, Campo fills it column by column and Nuevo inserts it, so
        // the order matters. The calls give back an error, hence ASSERT_FALSE. A failed assertion
        // leaves just this helper, and the calling test goes on.
        const QString tabla = QStringLiteral("D00DLC");
        ASSERT_FALSE(datos.InicializaTabla(tabla));
        datos.Campo(tabla, QStringLiteral("FDLCCIFNIF"), kPersona);
        datos.Campo(tabla, QStringLiteral("FDLCCODSOL"), kZmzd);
        datos.Campo(tabla, QStringLiteral("FDLCCODDOC"), codigo);
        datos.Campo(tabla, QStringLiteral("FDLCMARCA"), entregado);
        ASSERT_FALSE(datos.Nuevo(tabla, false));
    }
    // The checklist as the window saves it, from the proposals and the given marks.
    FilaSolicitud control(std::initializer_list<const char*> marcas)
    {
        // Reads the stored checklist, falls back on the proposals when there is none, adds the
        // marks and saves. Marks are only switched on, so a proposed one such as FADILISCOM stays
        // ticked even if the caller does not name it. The saved row is returned for the caller to
        // change, save or print further.
        FilaSolicitud f;
        EXPECT_FALSE(LeeControl(datos, kPersona, kZmzd, f));
        if (!f.existe) {
            EXPECT_FALSE(ValoresIniciales(datos, kPersona, kZmzd, f));
        }
        for (const char* m : marcas) f.valores.insert(QLatin1String(m), true);
        EXPECT_FALSE(GuardaControl(datos, kPersona, kZmzd, f));
        return f;
    }
};

// Table-driven: each case changes a valid row, runs CompruebaICR and compares its result, its
// message, its icon and the column it wants the focus on.
TEST_F(ZmzdTest, TheAllowanceSaveChecksStopInOrderWithTheirMessages)
{
    struct Caso {
        const char* nombre;
        std::function<void(FilaSolicitud&)> cambia;
        QString mensaje;
        Icon icono;
        // The column CompruebaICR hands back so that the window can put the cursor there. It is an
        // empty text when the row passes.
        const char* foco;
    };
    // Makes the function that applies a case's changes. Inserting replaces the value of a key
    // already there, and columns not listed keep what icrValido gave them.
    const auto pon = [](std::initializer_list<std::pair<const char*, QVariant>> lista) {
        // Kept: the list's own array ends with the call.
        return [valores = std::vector<std::pair<const char*, QVariant>>(lista)](FilaSolicitud& f) {
            for (const auto& [c, v] : valores) f.valores.insert(QLatin1String(c), v);
        };
    };
    // With "CIF" in the gap this gives "El campo CIF es obligatorio. Debe rellenarlo", the form
    // shared by the required fields.
    const QString obligatorio = QStringLiteral("El campo %1 es obligatorio. Debe rellenarlo");
    // The starting row passes, so a case can fail only through what it changes. "sin tenencia"
    // clears the tenure mark alone and "sin tipo" clears the type as well, and the latter is told
    // of the type. Shares are judged as they will be stored, with two decimals: 99.995 becomes
    // 100.00 and is refused, while 99.99 passes. At the other end -0.01 is already refused as
    // negative.
    const Caso casos[] = {
        {"sin tipo", pon({{"FICREXPIND", false}, {"FICRREGPRO", false}}), kSinTipoExplotacion, Icon::Warning,
         "FICREXPIND"},
        {"sin tenencia", pon({{"FICRREGPRO", false}}),
         QStringLiteral("Error 4007: Debe indicar el régimen de tenencia de la explotación individual."), Icon::Warning,
         "FICRREGPRO"},
        {"otra tenencia sin describir", pon({{"FICRREGOTR", true}}),
         QStringLiteral("Error 4008: Debe describir el régimen de tenencia indicado como otros."), Icon::Warning,
         "FICRDESREG"},
        {"cooperativa sin CIF",
         pon({{"FICREXPCOO", true}, {"FICRRAZCOO", QStringLiteral("COOP")}, {"FICRCUOCOO", 10.0}}),
         obligatorio.arg(QStringLiteral("CIF")), Icon::Warning, "FICRCIFCOO"},
        {"cooperativa sin cuota",
         pon({{"FICREXPCOO", true},
              {"FICRRAZCOO", QStringLiteral("COOP")},
              {"FICRCIFCOO", QStringLiteral("F30001036")}}),
         obligatorio.arg(QStringLiteral("Cuota")), Icon::Warning, "FICRCUOCOO"},
        // The remittance file carries a share in four digits of hundredths: 100 would be written cut, as 10 %.
        {"cuota de 100",
         pon({{"FICREXPCOO", true},
              {"FICRRAZCOO", QStringLiteral("COOP")},
              {"FICRCIFCOO", QStringLiteral("F30001036")},
              {"FICRCUOCOO", 100.0}}),
         QStringLiteral("El campo Cuota debe ser menor que 100"), Icon::Warning, "FICRCUOCOO"},
        // Nor one below 0, whatever its size.
        {"cuota de -5",
         pon({{"FICREXPCOO", true},
              {"FICRRAZCOO", QStringLiteral("COOP")},
              {"FICRCIFCOO", QStringLiteral("F30001036")},
              {"FICRCUOCOO", -5.0}}),
         QStringLiteral("El campo Cuota no puede ser negativo"), Icon::Warning, "FICRCUOCOO"},
        {"cuota de -99,99",
         pon({{"FICREXPCOO", true},
              {"FICRRAZCOO", QStringLiteral("COOP")},
              {"FICRCIFCOO", QStringLiteral("F30001036")},
              {"FICRCUOCOO", -99.99}}),
         QStringLiteral("El campo Cuota no puede ser negativo"), Icon::Warning, "FICRCUOCOO"},
        {"cuota de tierra de -0,01",
         pon({{"FICREXPSAT", true},
              {"FICRRAZSAT", QStringLiteral("SAT")},
              {"FICRCIFSAT", QStringLiteral("F03001013")},
              {"FICRCUOSAT", -0.01}}),
         QStringLiteral("El campo Cuota no puede ser negativo"), Icon::Warning, "FICRCUOSAT"},
        {"tierra sin CIF", pon({{"FICREXPSAT", true}, {"FICRRAZSAT", QStringLiteral("SAT")}, {"FICRCUOSAT", 5.0}}),
         QStringLiteral("Error 4009: Debe indicar el CIF de la cooperativa de explotación comunitaria de la tierra."),
         Icon::Warning, "FICRCIFSAT"},
        {"cuota de tierra que se guarda como 100",
         pon({{"FICREXPSAT", true},
              {"FICRRAZSAT", QStringLiteral("SAT")},
              {"FICRCIFSAT", QStringLiteral("F03001013")},
              {"FICRCUOSAT", 99.995}}),
         QStringLiteral("El campo Cuota debe ser menor que 100"), Icon::Warning, "FICRCUOSAT"},
        {"el mismo CIF",
         pon({{"FICREXPCOO", true},
              {"FICRRAZCOO", QStringLiteral("COOP")},
              {"FICRCIFCOO", QStringLiteral("F30001036")},
              {"FICRCUOCOO", 10.0},
              {"FICREXPSAT", true},
              {"FICRRAZSAT", QStringLiteral("SAT")},
              {"FICRCIFSAT", QStringLiteral("F30001036")},
              {"FICRCUOSAT", 5.0}}),
         kMismoCifCooperativas, Icon::Critical, "FICRCIFSAT"},
        {"sin municipio", pon({{"FICRCODMUN", QString()}}), obligatorio.arg(QStringLiteral("Municipio")), Icon::Warning,
         "FICRCODMUN"},
        {"sin dirección", pon({{"FICRDOMICI", QString()}}), obligatorio.arg(QStringLiteral("Dirección")), Icon::Warning,
         "FICRDOMICI"},
        // Two empty CIFs are not compared.
        {"válido", pon({}), {}, Icon::None, ""},
        {"cooperativa y tierra",
         pon({{"FICREXPIND", false},
              {"FICRREGPRO", false},
              {"FICREXPCOO", true},
              {"FICRRAZCOO", QStringLiteral("COOP")},
              {"FICRCIFCOO", QStringLiteral("F30001036")},
              {"FICRCUOCOO", 10.0},
              {"FICREXPSAT", true},
              {"FICRRAZSAT", QStringLiteral("SAT")},
              {"FICRCIFSAT", QStringLiteral("F03001013")},
              {"FICRCUOSAT", 5.0}}),
         {},
         Icon::None,
         ""},
        {"cuotas de 99,99",
         pon({{"FICREXPCOO", true},
              {"FICRRAZCOO", QStringLiteral("COOP")},
              {"FICRCIFCOO", QStringLiteral("F30001036")},
              {"FICRCUOCOO", 99.99},
              {"FICREXPSAT", true},
              {"FICRRAZSAT", QStringLiteral("SAT")},
              {"FICRCIFSAT", QStringLiteral("F03001013")},
              {"FICRCUOSAT", 99.99}}),
         {},
         Icon::None,
         ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A fresh row for each case, so the changes of one do not reach the next.
        FilaSolicitud f = icrValido(kPersona, kZmzd);
        c.cambia(f);
        prompter.log.clear();
        QString campo;
        Error e;
        // The check returns true exactly when the case expects no message. A refusal is not an
        // error: `e` stays unset in both outcomes, being kept for failures of the check itself.
        EXPECT_EQ(CompruebaICR(datos, prompter, f, campo, e), c.mensaje.isEmpty());
        EXPECT_FALSE(e);
        EXPECT_EQ(campo, QLatin1String(c.foco));
        if (c.mensaje.isEmpty()) {
            EXPECT_TRUE(prompter.log.isEmpty()) << prompter.texts().join(" | ").toStdString();
        } else {
            // One message, even where several fields are wrong, shows that the checks stop at the
            // first failure. The assertion also guards the log[0] below against an empty log.
            ASSERT_EQ(prompter.log.size(), 1);
            EXPECT_EQ(prompter.log[0].text, c.mensaje);
            EXPECT_EQ(prompter.log[0].icon, c.icono);
        }
    }

    // A text missing from the catalogue is told, and the refusal that follows is empty.
    t.exec(QStringLiteral("DELETE FROM M00ERR WHERE FERRCODERR = 4007"));
    // The same change as the "sin tenencia" case, whose message is the text of error 4007, just
    // deleted from the catalogue.
    FilaSolicitud f = icrValido(kPersona, kZmzd);
    f.valores.insert(QStringLiteral("FICRREGPRO"), false);
    prompter.log.clear();
    QString campo;
    Error e;
    EXPECT_FALSE(CompruebaICR(datos, prompter, f, campo, e));
    // The trailing {} is the second message, an empty text: the refusal is still shown and the
    // check still returns false, so a missing text does not let the row through.
    EXPECT_EQ(prompter.texts(),
              (QStringList{QStringLiteral("No se encuentra el error 4007 en la tabla de errores"), {}}));
}

// Follows one row through insert, update, a declined delete and a confirmed one, checking the
// application's mark and stamp along the way.
TEST_F(ZmzdTest, TheAllowanceIsInsertedThenUpdatedAndItsDeleteClearsTheMark)
{
    Domicilio d;
    ASSERT_FALSE(LeeDomicilioSolicitante(datos, kPersona, d));
    EXPECT_EQ(d.direccion, QStringLiteral("C/ MAYOR, 1"));
    EXPECT_EQ(d.provincia + d.municipio, QStringLiteral("03001"));

    // Set to 1 before each save and delete here, so that the 0 which sello reads afterwards is the
    // work of that call.
    estado(kPersona, kZmzd, 1);
    FilaSolicitud f = icrValido(kPersona, kZmzd);
    ASSERT_FALSE(f.existe);
    f.valores.insert(QStringLiteral("FICREXPCOO"), true);
    f.valores.insert(QStringLiteral("FICRRAZCOO"), QStringLiteral("COOP DEL VALLE"));
    f.valores.insert(QStringLiteral("FICRCIFCOO"), QStringLiteral("F30001036"));
    // The two shares show the rounding to two decimals. 12.5 is stored unchanged, and 0.125, an
    // exact tie, goes up to 0.13. The second share is stored although FICREXPSAT is not ticked.
    f.valores.insert(kCuotaCooperativa, 12.5);
    f.valores.insert(kCuotaSAT, 0.125);
    ASSERT_TRUE(GuardaICR(datos, prompter, kPersona, kZmzd, f, {}).guardado);
    EXPECT_TRUE(f.existe);
    // The expected text reads: one row, the person, application 4, the two shares, the marks 1100
    // (individual and cooperative on, FICREXPSAT and FICRFOTDNI off) and the address. It ends in
    // an empty FICRDESDOC, which must be stored as an empty text, since a null would turn the
    // whole line into NULL.
    EXPECT_EQ(
        icr("count(*) || '|' || FICRCIFNIF || '|' || FICRCODSOL || '|' || FICRCUOCOO || '|' || FICRCUOSAT || '|' || "
            "FICREXPIND || FICREXPCOO || FICREXPSAT || FICRFOTDNI || '|' || FICRDOMICI || '|' || FICRDESDOC"),
        QStringLiteral("1|12345678Z|4|12.5|0.13|1100|C/ MAYOR, 1|"));
    // The application's own mark that it has an allowance row. The save sets it to 1 and the
    // delete below puts it back to 0, so the two tables have to change together.
    EXPECT_EQ(de1(kPersona, kZmzd, "FDE1CONIC").toInt(), 1);
    EXPECT_EQ(sello(kPersona, kZmzd), QStringLiteral("0|2013-05-20"));
    // Kept to prove that the next save updates this row: deleting and inserting again could also
    // leave a count of one, but under another Id.
    const QString id = icr("Id");

    // Later saves update the same row.
    f.valores.insert(QStringLiteral("FICRJOVAGR"), true);
    estado(kPersona, kZmzd, 1);
    ASSERT_TRUE(GuardaICR(datos, prompter, kPersona, kZmzd, f, {}).guardado);
    EXPECT_EQ(icr("count(*) || '|' || Id || '|' || FICRJOVAGR"), QStringLiteral("1|") + id + QStringLiteral("|1"));
    EXPECT_EQ(sello(kPersona, kZmzd), QStringLiteral("0|2013-05-20"));

    // The delete: after its question, the row and the mark go and the application is stamped.
    estado(kPersona, kZmzd, 1);
    prompter.answers = {Answer::No};
    const QStringList antes = todo();
    // The question is passed in as a function, so BorraICR decides when to ask it. On No the
    // result is not `guardado` and the snapshot of the tables taken before must still match.
    EXPECT_FALSE(BorraICR(datos, prompter, kPersona, kZmzd, f, [&] { return ConfirmaBorrarDatos(prompter); }).guardado);
    EXPECT_EQ(todo(), antes);
    prompter.answers = {Answer::Yes};
    EXPECT_TRUE(BorraICR(datos, prompter, kPersona, kZmzd, f, [&] { return ConfirmaBorrarDatos(prompter); }).guardado);
    // Without this the caller's next save would try to update a row that is gone.
    EXPECT_FALSE(f.existe);
    EXPECT_EQ(icr("count(*)"), QStringLiteral("0"));
    EXPECT_EQ(de1(kPersona, kZmzd, "FDE1CONIC").toInt(), 0);
    EXPECT_EQ(sello(kPersona, kZmzd), QStringLiteral("0|2013-05-20"));
}

// Two copies of the row play two users who read at the same moment and save one after the other.
TEST_F(ZmzdTest, ARowAnotherUserWroteSinceItWasReadIsNeitherDuplicatedNorOverwritten)
{
    // Both are read before either is saved, so both have `existe` false and both will try an
    // insert.
    FilaSolicitud primera = icrValido(kPersona, kZmzd);
    FilaSolicitud segunda = icrValido(kPersona, kZmzd);
    ASSERT_TRUE(GuardaICR(datos, prompter, kPersona, kZmzd, primera, {}).guardado);
    // Read while there was no row: inserting it again is refused as another user's change.
    Guardado g = GuardaICR(datos, prompter, kPersona, kZmzd, segunda, {});
    EXPECT_FALSE(g.guardado);
    // The refusal comes back as the RowChanged error, the same number as for a stale update, so a
    // caller handles both cases in one way.
    EXPECT_EQ(g.error.number, ErrorNumber::RowChanged);
    EXPECT_EQ(icr("count(*)"), QStringLiteral("1"));
    // A stale stamp is refused too.
    FilaSolicitud vieja = primera;
    // The save renews the stamp in `primera`. The copy in `vieja` keeps the earlier one and is
    // therefore out of date.
    ASSERT_TRUE(GuardaICR(datos, prompter, kPersona, kZmzd, primera, {}).guardado);
    vieja.valores.insert(QStringLiteral("FICRCAMANT"), true);
    g = GuardaICR(datos, prompter, kPersona, kZmzd, vieja, {});
    EXPECT_EQ(g.error.number, ErrorNumber::RowChanged);
    // The refused save must not have written the mark it carried.
    EXPECT_EQ(icr("FICRCAMANT"), QStringLiteral("0"));
    // A refused save has to close the transaction it worked in. A level above 0 would leave later
    // writes hanging on an outer transaction.
    EXPECT_EQ(datos.nivelTransaccion(), 0);
}

// Fills the document checklist, D00DLC, in several ways and compares the marks ValoresIniciales
// proposes for a checklist not saved before.
TEST_F(ZmzdTest, ANewChecklistProposesTheDocumentsTheChecklistOfDocumentsLists)
{
    struct Caso {
        const char* nombre;
        QList<std::pair<int, bool>> documentos;
        QStringList marcadas;
    };
    // FADILISCOM is proposed even with no documents. For most codes being listed is enough: 1, 2
    // and 4 are not delivered and still bring three marks. Code 99 counts only when marked, so it
    // adds nothing in the second case. Code 5 adds nothing in the third. The expected names are in
    // alphabetical order to match the sorted result.
    const Caso casos[] = {
        {"nada", {}, {"FADILISCOM"}},
        {"1, 2 y 4 sin entregar, 99 sin marcar",
         {{1, false}, {2, false}, {4, false}, {99, false}},
         {"FADICERBAN", "FADIDOCREP", "FADIFOTDNI", "FADILISCOM"}},
        {"99 marcado, 46 y 47",
         {{99, true}, {46, false}, {47, true}, {5, true}},
         {"FADIALEGAC", "FADICEREMP", "FADICERINEM", "FADILISCOM"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The cases share one database, so the documents of the previous case have to go first.
        t.exec(QStringLiteral("DELETE FROM D00DLC"));
        for (const auto& [codigo, entregado] : c.documentos) documento(codigo, entregado);
        FilaSolicitud f;
        ASSERT_FALSE(ValoresIniciales(datos, kPersona, kZmzd, f));
        QStringList marcadas;
        for (const QString& m : MarcasControl())
            if (f.marca(m)) marcadas << m;
        // Sorted so that the comparison does not depend on the order in which MarcasControl lists
        // the columns.
        marcadas.sort();
        EXPECT_EQ(marcadas, c.marcadas);
        // The expiry date and the months have no proposal and start blank, for the user to fill
        // in.
        EXPECT_TRUE(f.valor(kFechaCaducidad).isNull());
        EXPECT_TRUE(f.texto(kMeses1).isEmpty());
    }
}

// Covers the text form of the months in both directions, and the check that a line with months
// also has its year.
TEST_F(ZmzdTest, MonthsAreStoredAsTheirCodesInCalendarOrder)
{
    // Index 0 is January. The months are set out of order on purpose: the text must follow the
    // calendar, two letters a month, giving EN, FE, MA.
    MesesAno m{};
    m[2] = m[0] = m[1] = true;
    EXPECT_EQ(ComponeMeses(m), QStringLiteral("ENFEMA"));
    MesesAno diciembre{};
    diciembre[11] = true;
    EXPECT_EQ(ComponeMeses(diciembre), QStringLiteral("DC"));
    EXPECT_EQ(ComponeMeses(MesesAno{}), QString());
    EXPECT_EQ(LeeMeses(QStringLiteral("ENFEMA")), m);
    // Pairs that are no month, and a last odd letter, are passed over.
    const MesesAno leidos = LeeMeses(QStringLiteral("DCXXENe"));
    // Read in pairs, "DCXXENe" is DC, XX, EN and a lone e. DC gives index 11 and EN index 0,
    // whatever their order in the text, and the rest is ignored.
    MesesAno esperados{};
    esperados[0] = esperados[11] = true;
    EXPECT_EQ(leidos, esperados);

    // The result is the number of the first line that has months but no year, or 0 when there is
    // none. Here both lines are blank, so nothing is lacking.
    EXPECT_EQ(FilaSinAno(QString(), MesesAno{}, QString(), MesesAno{}), 0);
    // Both lines lack their year, and the first one is reported.
    EXPECT_EQ(FilaSinAno(QString(), m, QString(), diciembre), 1);
    EXPECT_EQ(FilaSinAno(QStringLiteral("2012"), m, QStringLiteral(" "), diciembre), 2);
    // The second line has no year but no months either, so it needs none.
    EXPECT_EQ(FilaSinAno(QStringLiteral("2012"), m, QString(), MesesAno{}), 0);
}

// The checklist is saved and deleted after the application has been closed, and the application's
// stamp must read the same before and after.
TEST_F(ZmzdTest, TheChecklistWorksOnAClosedApplicationWithoutStampingIt)
{
    o.cierra(kPersona, kZmzd, 427, QStringLiteral("1450"));
    const QString antes = sello(kPersona, kZmzd);
    // This already saves the row once, so the save further down is an update.
    FilaSolicitud f = control({"FADIDNIOK"});
    f.valores.insert(kListadoComprobacion, false);
    f.valores.insert(kFechaCaducidad, QDate(2031, 12, 31));
    f.valores.insert(kAno1, QStringLiteral("2012"));
    f.valores.insert(kMeses1, QStringLiteral("ENFEMA"));
    ASSERT_FALSE(GuardaControl(datos, kPersona, kZmzd, f));
    // Reads as one row, FADIDNIOK and FADILISCOM on, FADIIMPFIR off, the expiry date in ISO form
    // and the year followed by its months. The control date is still null because a save does not
    // set it, and ifnull keeps that null from blanking the whole text.
    EXPECT_EQ(adi("count(*) || '|' || FADIDNIOK || FADILISCOM || FADIIMPFIR || '|' || FADIFECADU || '|' || FADIANO1 || "
                  "FADIMESES1 || '|' || ifnull(FADIFECCON, 'nula')"),
              QStringLiteral("1|110|2031-12-31|2012ENFEMA|nula"));
    EXPECT_EQ(sello(kPersona, kZmzd), antes);

    // Takes no prompter, unlike the allowance's delete: BorraControl asks nothing itself, so a
    // confirmation is up to its caller.
    ASSERT_FALSE(BorraControl(datos, kPersona, kZmzd, f));
    EXPECT_FALSE(f.existe);
    EXPECT_EQ(adi("count(*)"), QStringLiteral("0"));
    EXPECT_EQ(sello(kPersona, kZmzd), antes);
}

// Goes through the three outcomes of a print: cancelled, failed and done. The control date,
// FADIFECCON, may be written only in the last.
TEST_F(ZmzdTest, ThePrintedChecklistCarriesTodayAndIsStampedOnlyOnceThePrinterTookIt)
{
    Funciones::PuestoCaptura puesto{QStringLiteral("103000001"), QStringLiteral("OFICINA"),
                                    QStringLiteral("MARTA RÍOS"), QStringLiteral("00000000T"),
                                    QStringLiteral("TÉCNICA")};
    // Stored beforehand because the printed sheet takes its lblResponsable from this record.
    ASSERT_FALSE(Funciones::GuardaPuestoCaptura(datos, puesto));
    FilaSolicitud f = control({"FADIDNIOK", "FADIDOMDNI"});

    // Cancelled: nothing printed, nothing written.
    FakePrinterChoice cancela;
    cancela.cancel = true;
    QStringList antes = todo();
    ControlImpreso r = ImprimeControl(datos, cancela, kPersona, kZmzd, QStringLiteral("PÉREZ GIL ANA"), f);
    // Cancelling gives neither a print nor an error, so a caller must look at both fields to tell
    // it from a failure.
    EXPECT_FALSE(r.impreso);
    EXPECT_FALSE(r.error);
    EXPECT_TRUE(cancela.received.empty());
    EXPECT_EQ(todo(), antes);

    // A printer that fails: the error comes back and the stored date stays as it was.
    FakePrinterChoice falla;
    falla.failOn = 1;
    // The row's modification stamp is compared along with the date, so even a write that left the
    // date null would be noticed.
    const QString guardado = adi("Fecha_Modificacion || '|' || ifnull(FADIFECCON, 'nula')");
    r = ImprimeControl(datos, falla, kPersona, kZmzd, QStringLiteral("PÉREZ GIL ANA"), f);
    EXPECT_FALSE(r.impreso);
    EXPECT_EQ(r.error.number, 482);
    EXPECT_EQ(adi("Fecha_Modificacion || '|' || ifnull(FADIFECCON, 'nula')"), guardado);

    // Printed right after a save (no stored date): today by the data object's clock, the marks as stored.
    FakePrinterChoice impresora;
    r = ImprimeControl(datos, impresora, kPersona, kZmzd, QStringLiteral("PÉREZ GIL ANA"), f);
    ASSERT_TRUE(r.impreso);
    EXPECT_FALSE(r.error);
    // Stops the test before received[0] is read from an empty list.
    ASSERT_EQ(impresora.received.size(), 1u);
    const FakePrinterChoice::Received& hoja = impresora.received[0];
    EXPECT_EQ(hoja.pages, 1);
    EXPECT_EQ(hoja.orientation, Orientation::Portrait);
    EXPECT_EQ(hoja.settings.jobName, QStringLiteral("Control Administrativo IC"));
    // The dump holds one "name: value" line for each control. The searches include the line breaks
    // on both sides, so a name or value that merely contains the wanted text does not match.
    const QString& d = hoja.dump;
    EXPECT_TRUE(d.contains(QStringLiteral("\ntxtAdiFecCon: 20/05/13\n"))) << d.toStdString();
    EXPECT_TRUE(d.contains(QStringLiteral("\ntxtSolDNI: 12345678Z\n")));
    EXPECT_TRUE(d.contains(QStringLiteral("\ntxtSolNombre: PÉREZ GIL ANA\n")));
    EXPECT_TRUE(d.contains(QStringLiteral("\nlblCampana: 2013\n")));
    EXPECT_TRUE(d.contains(QStringLiteral("\nlblResponsable: MARTA RÍOS\n")));
    // The first two were ticked by the test, and txtADILisCom comes from the proposal that
    // control() started from.
    for (const char* x : {"txtADIDniOK", "txtADIDomDni", "txtADILisCom"})
        EXPECT_TRUE(d.contains(QLatin1Char('\n') + QLatin1String(x) + QStringLiteral(": X\n"))) << x;
    // An unticked mark is still on the sheet, with nothing after its colon.
    for (const char* vacio : {"txtADIImpFir", "txtADICerBan", "txtADIRepOK", "txtADIAlegac", "txtADICerInem"})
        EXPECT_TRUE(d.contains(QLatin1Char('\n') + QLatin1String(vacio) + QStringLiteral(": \n"))) << vacio;
    EXPECT_FALSE(d.contains(QStringLiteral("BORRADOR")));
    EXPECT_FALSE(d.contains(QStringLiteral("txtDecDC")));
    // Now that the printer has taken the sheet, the row carries the same day that was printed as
    // 20/05/13.
    EXPECT_EQ(adi("FADIFECCON"), QStringLiteral("2013-05-20"));

    // Changed and saved again: no control date until printed again; the marks printed follow the stored row.
    f.valores.insert(QStringLiteral("FADIIMPFIR"), true);
    // Saving clears the control date, since the sheet printed earlier no longer matches the row.
    ASSERT_FALSE(GuardaControl(datos, kPersona, kZmzd, f));
    EXPECT_EQ(adi("ifnull(FADIFECCON, 'nula')"), QStringLiteral("nula"));
    f.valores.insert(QStringLiteral("FADICERBAN"), true);  // not saved
    FakePrinterChoice otra;
    // f now differs from the stored row in FADICERBAN alone. That mark prints blank while the
    // saved FADIIMPFIR prints X, so a caller must save before printing what is on screen.
    ASSERT_TRUE(ImprimeControl(datos, otra, kPersona, kZmzd, QStringLiteral("PÉREZ GIL ANA"), f).impreso);
    EXPECT_TRUE(otra.received[0].dump.contains(QStringLiteral("\ntxtADIImpFir: X\n")));
    EXPECT_TRUE(otra.received[0].dump.contains(QStringLiteral("\ntxtADICerBan: \n")));
    EXPECT_TRUE(otra.received[0].dump.contains(QStringLiteral("\ntxtAdiFecCon: 20/05/13\n")));
}

// Uses application 2 of the same person. One row holds all the marks and a free text for other
// documents.
TEST_F(ZmzdTest, AllegationDocumentsAreInsertedWithEveryMarkAndReopenTheApplication)
{
    // The list's order and size are checked at three points. FALDOCAMB1 is at position 18 and the
    // 23 marks of that group fill positions 18 to 40, which makes 41.
    ASSERT_EQ(MarcasAlegacion().size(), 41);
    EXPECT_EQ(MarcasAlegacion().first(), QStringLiteral("FALDOCGEN1"));
    EXPECT_EQ(MarcasAlegacion()[18], QStringLiteral("FALDOCAMB1"));
    EXPECT_EQ(MarcasAlegacion().last(), QStringLiteral("FALDOCAMB23"));

    estado(kPersona, 2, 1);
    FilaSolicitud f;
    ASSERT_FALSE(LeeDocumentosAlegacion(datos, kPersona, 2, f));
    ASSERT_FALSE(f.existe);
    // Every mark is given a value and a single one is on, so the sum of the columns read back must
    // be 1.
    for (const QString& m : MarcasAlegacion()) f.valores.insert(m, m == QLatin1String("FALDOCZMD3"));
    // Accents, quotation marks, a semicolon and 200 extra characters: the text has to come back
    // whole, neither cut nor altered.
    const QString otros =
        QStringLiteral("Escritura de partición, año 1998; plano «catastral» ") + QString(200, QLatin1Char('x'));
    f.valores.insert(kOtrosDocumentos, otros);
    ASSERT_TRUE(GuardaDocumentosAlegacion(datos, prompter, kPersona, 2, f).guardado);
    QStringList suma;
    for (const QString& m : MarcasAlegacion()) suma << m;
    // The first placeholder adds up the columns and the second joins their IS NOT NULL tests with
    // AND. The expected 1|1|1 means one row, one mark on and no mark left null.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) || '|' || (%1) || '|' || (%2) FROM D00ALD WHERE FALDCIFNIF=? AND "
                                   "FALDCODSOL=2")
                        .arg(suma.join(QStringLiteral(" + ")),
                             suma.join(QStringLiteral(" IS NOT NULL AND ")) + QStringLiteral(" IS NOT NULL")),
                    {kPersona}),
              QStringLiteral("1|1|1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT FALDOCZMD3 FROM D00ALD")), QStringLiteral("1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT FALDOCOTRO FROM D00ALD")), otros);
    EXPECT_EQ(sello(kPersona, 2), QStringLiteral("0|2013-05-20"));

    // Deleted, then saved with nothing ticked: a row with every mark off.
    estado(kPersona, 2, 1);
    // The confirmation is replaced by a function that says yes, so the prompter needs no answer
    // here.
    ASSERT_TRUE(BorraDocumentosAlegacion(datos, prompter, kPersona, 2, f, [] { return true; }).guardado);
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM D00ALD")), QStringLiteral("0"));
    EXPECT_EQ(sello(kPersona, 2), QStringLiteral("0|2013-05-20"));
    // The row variable is used again after the delete, so each mark is switched off explicitly,
    // FALDOCZMD3 included.
    for (const QString& m : MarcasAlegacion()) f.valores.insert(m, false);
    f.valores.insert(kOtrosDocumentos, QString());
    ASSERT_TRUE(GuardaDocumentosAlegacion(datos, prompter, kPersona, 2, f).guardado);
    // One row whose marks add up to 0: a save with nothing ticked still inserts its row.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) || '|' || (%1) FROM D00ALD").arg(suma.join(QStringLiteral(" + ")))),
              QStringLiteral("1|0"));
}

}  // namespace
