#include <gtest/gtest.h>

#include <functional>

#include "shell/db/solicitud_cerrada.h"
#include "schemes/complementarias_fixture.h"
#include "schemes/documentos_alegacion.h"
#include "schemes/icr.h"
#include "schemes/legumbres.h"
#include "schemes/organizacion_cascara.h"
#include "schemes/remolacha_complementaria.h"

using namespace Complementarias;

namespace {

// The office with an allowance form (kGanadero 1) and allegation documents (kPersona 2, the modification) stored.
class GuardadoTest : public ComplementariasFixture {
protected:
    GuardadoTest()
    {
        // EXPECT and not ASSERT: the fatal form returns from the function, which does not compile
        // in a constructor.
        EXPECT_TRUE(guardaICR(OficinaImpresion::kGanadero, 1));
        EXPECT_TRUE(guardaAlegacion(OficinaImpresion::kPersona, 2));
        // Tests count messages from zero, so whatever the two preparing saves may have logged is
        // dropped here.
        prompter.log.clear();
    }
};

// One save or delete of a window, with everything its window would give it. Where enganche is set, antes runs
// between the frame's closed test and its write (as the window's checks or the delete's question do).
struct Operacion {
    // Doubles as the key by which TheStampFollowsTheWindowsCropRule picks its operation: the text
    // has to equal Caso::ventana, or that case runs no check at all.
    const char* nombre;
    QString cif;
    int solicitud;
    // Where false, ejecuta ignores its third argument, and the test of the other workstation skips
    // the operation because it has no point at which to close the application.
    bool enganche;
    // Reads the stored record anew on each call, so it works with the current stamp however many
    // operations ran before. An empty function as third argument means no step in between.
    std::function<Guardado(cClaseDatosADO&, Prompter&, const std::function<bool()>&)> ejecuta;
};

// Answers as the given prompter does, running a step first whenever it is asked something.
class PrompterConEnganche : public Prompter {
public:
    // Keeps a reference to the wrapped prompter, which must therefore outlive this object; the
    // step itself is moved in and owned.
    PrompterConEnganche(Prompter& p, std::function<bool()> antes) : p_(p), antes_(std::move(antes)) {}
    void message(const QString& text, Icon icon, const QString& title) override { p_.message(text, icon, title); }
    // The step runs before the answer is fetched, so its change is already in the database when
    // the delete goes on. Its result is ignored: the wrapped prompter's answer decides. The test
    // for an empty function is needed because calling one throws std::bad_function_call.
    Answer ask(const QString& text, Buttons b, Answer d, Icon icon, const QString& title) override
    {
        if (antes_) antes_();
        return p_.ask(text, b, d, icon, title);
    }
    // Passes straight through without running the step; ask() is the one place where it runs.
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& initial) override
    {
        return p_.input(prompt, title, initial);
    }
    void reportError(const Error& error) override { p_.reportError(error); }

private:
    Prompter& p_;
    std::function<bool()> antes_;
};

// The lambdas capture the codes and the icr helper by value because the returned list outlives
// this function's locals. The list is built anew on each call and holds no state of an earlier
// run.
QList<Operacion> operaciones()
{
    const QString rem = OficinaImpresion::kRemolacha;
    const QString per = OficinaImpresion::kPersona;
    const QString gan = OficinaImpresion::kGanadero;
    // The stored allowance form with another tenure.
    const auto icr = [gan](cClaseDatosADO& d) {
        FilaSolicitud f;
        // LeeICR's result converts to true on an error, hence EXPECT_FALSE. A failed read marks
        // the test as failed but still returns the row, since the helper has to return something.
        EXPECT_FALSE(LeeICR(d, gan, 1, f));
        f.valores.insert(QStringLiteral("FICRREGARR"), true);
        return f;
    };
    return {
        {"icr", gan, 1, true,
         [gan, icr](cClaseDatosADO& d, Prompter& p, const std::function<bool()>& antes) {
             FilaSolicitud f = icr(d);
             return GuardaICR(d, p, gan, 1, f, antes);
         }},
        {"borrado de icr", gan, 1, true,
         [gan, icr](cClaseDatosADO& d, Prompter& p, const std::function<bool()>& antes) {
             FilaSolicitud f = icr(d);
             // The last argument stands for the delete's question, without any prompter: with no
             // step it answers yes, with one the step's own result is the answer. Capturing by
             // reference is enough while the call lasts.
             return BorraICR(d, p, gan, 1, f, [&] { return antes ? antes() : true; });
         }},
        {"alegación", per, 2, false,
         [per](cClaseDatosADO& d, Prompter& p, const std::function<bool()>&) {
             FilaSolicitud f;
             EXPECT_FALSE(LeeDocumentosAlegacion(d, per, 2, f));
             f.valores.insert(QStringLiteral("FALDOCAMB23"), true);
             return GuardaDocumentosAlegacion(d, p, per, 2, f);
         }},
        {"borrado de alegación", per, 2, true,
         [per](cClaseDatosADO& d, Prompter& p, const std::function<bool()>& antes) {
             FilaSolicitud f;
             EXPECT_FALSE(LeeDocumentosAlegacion(d, per, 2, f));
             return BorraDocumentosAlegacion(d, p, per, 2, f, [&] { return antes ? antes() : true; });
         }},
        {"remolacha", rem, 1, false,
         [rem](cClaseDatosADO& d, Prompter& p, const std::function<bool()>& antes) {
             // The stored record is read first so that colectivo is the one value this save
             // changes on purpose.
             DatosRemolacha r;
             Error e;
             LeeRemolacha(d, rem, 1, r, e);
             r.colectivo = true;
             (void)antes;
             return GuardaRemolacha(d, p, rem, 1, r);
         }},
        {"legumbres", per, 3, true,
         [per](cClaseDatosADO& d, Prompter& p, const std::function<bool()>& antes) {
             DatosLegumbres l;
             Error e;
             LeeLegumbres(d, per, 3, l, e);
             // Replaces type, CIF and name but carries the stamp over. The braces build a complete
             // temporary before the assignment, so l.sello is still the stamp just read; without
             // it the save would be taken for one over another user's change.
             l = {3, QStringLiteral("B12345674"), QStringLiteral("CONSEJO REGULADOR"), l.sello};
             return GuardaLegumbres(d, p, per, 3, l, antes);
         }},
        {"cascara", per, 1, false,
         [per](cClaseDatosADO& d, Prompter& p, const std::function<bool()>& antes) {
             DatosCascara c;
             Error e;
             LeeCascara(d, per, 1, c, e);
             c.cifOrganizacion = QStringLiteral("F03001013");
             c.nombreOrganizacion = QStringLiteral("OPFH FRUTOS SECOS DE ALTAVERA S.A.T.");
             c.autoriza = true;
             (void)antes;
             // The final false says that the others' entry is not chosen. F03001013 is a
             // recognised organisation, and with true the checks would refuse it with
             // kOtrasReconocida.
             return GuardaCascara(d, p, per, 1, c, false);
         }},
        {"borrado de legumbres", per, 3, true,
         [per](cClaseDatosADO& d, Prompter& p, const std::function<bool()>& antes) {
             DatosLegumbres l;
             Error e;
             LeeLegumbres(d, per, 3, l, e);
             // This delete takes no step as an argument, so the step is slipped in through its
             // question, which comes after the closed test and before the write.
             PrompterConEnganche enganchado(p, antes);
             return BorraLegumbres(d, enganchado, per, 3, l.sello);
         }},
        {"borrado de cáscara", per, 1, true,
         [per](cClaseDatosADO& d, Prompter& p, const std::function<bool()>& antes) {
             DatosCascara c;
             Error e;
             LeeCascara(d, per, 1, c, e);
             PrompterConEnganche enganchado(p, antes);
             return BorraCascara(d, enganchado, per, 1, c.sello);
         }},
    };
}

TEST_F(GuardadoTest, TheStampFollowsTheWindowsCropRule)
{
    struct Caso {
        const char* ventana;
        QStringList cultivos;
        // The sello() text expected after the save. The number before the bar is still the 1 set
        // by estado() when the crops do not concern the window, and 0 when the save reopened the
        // application.
        const char* despues;
    };
    // Beet reopens with crop 082 but not with 005 or without parcels; pulses reopen without any
    // parcel. For the nut window 125 is enough, and 134 next to 005 shows that one matching parcel
    // suffices, while 082 alone leaves the 1.
    const Caso casos[] = {
        {"remolacha", {QStringLiteral("082")}, "0|2013-05-20"},
        {"remolacha", {}, "1|2013-05-20"},
        {"remolacha", {QStringLiteral("005")}, "1|2013-05-20"},
        {"legumbres", {}, "0|2013-05-20"},
        {"cascara", {QStringLiteral("125")}, "0|2013-05-20"},
        {"cascara", {QStringLiteral("134"), QStringLiteral("005")}, "0|2013-05-20"},
        {"cascara", {QStringLiteral("082")}, "1|2013-05-20"},
        {"cascara", {}, "1|2013-05-20"},
    };
    for (const Caso& c : casos) {
        for (const Operacion& op : operaciones()) {
            if (QLatin1String(op.nombre) != QLatin1String(c.ventana)) continue;
            SCOPED_TRACE(std::string(c.ventana) + " " + c.cultivos.join(QLatin1Char(',')).toStdString());
            // Without a WHERE, so that no parcel of an earlier case or of the fixture decides the
            // result.
            t.exec(QStringLiteral("DELETE FROM D00PAG"));
            for (const QString& cultivo : c.cultivos) parcela(op.cif, op.solicitud, cultivo);
            // Back to 1 for each case: a 0 left by the case before would make a reopening save
            // look the same as one that changes nothing.
            estado(op.cif, op.solicitud, 1);
            prompter.log.clear();
            const Guardado g = op.ejecuta(datos, prompter, {});
            EXPECT_TRUE(g.guardado);
            EXPECT_FALSE(g.error) << g.error.description.toStdString();
            EXPECT_TRUE(prompter.log.isEmpty()) << prompter.texts().join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(sello(op.cif, op.solicitud), QLatin1String(c.despues));
        }
    }
    // What each window wrote.
    EXPECT_EQ(de1(kRemolacha, 1, "FDE1REMCOL").toInt(), 1);
    // The three columns joined: type 3, the CIF and the name. In SQL a NULL in one of them would
    // make the whole text NULL, so the comparison also shows that all three were filled.
    EXPECT_EQ(de1(kPersona, kLegumbres, "FDE1LEGTIP || FDE1LEGNIF || FDE1LEGRAZ").toString(),
              QStringLiteral("3B12345674CONSEJO REGULADOR"));
    // The CIF F03001013 followed by the authorisation flag 1.
    EXPECT_EQ(de1(kPersona, kCascara, "FDE1CIFOPC || FDE1AUTOP").toString(), QStringLiteral("F030010131"));
}

TEST_F(GuardadoTest, AClosedApplicationIsRefusedBeforeAnythingIsAskedAndNothingIsWritten)
{
    for (int cerrado : {2, 3, 4}) {
        for (const Operacion& op : operaciones()) {
            SCOPED_TRACE(std::string(op.nombre) + " " + std::to_string(cerrado));
            // Crop 125 is one that makes a nut save reopen the application, so for that window an
            // unchanged snapshot comes from the refusal and not from a crop that does not matter.
            parcela(op.cif, op.solicitud, QStringLiteral("125"));
            estado(op.cif, op.solicitud, cerrado);
            // Taken after the parcel and the state are in place, so that the test's own writes are
            // part of the baseline.
            const QStringList antes = todo();
            prompter.log.clear();
            // A Yes lies ready so that a delete that did ask would go on and write; the question
            // would then also show as an extra log entry below.
            prompter.answers = {Answer::Yes};
            const Guardado g = op.ejecuta(datos, prompter, {});
            EXPECT_FALSE(g.guardado);
            // A refusal is no error: guardado is false and error stays unset, which is how a
            // caller tells it from a failed write.
            EXPECT_FALSE(g.error);
            // Fatal, because log[0] below must not be read from an empty list.
            ASSERT_EQ(prompter.log.size(), 1);
            EXPECT_EQ(prompter.log[0].text, QStringLiteral("La declaración está cerrada"));
            EXPECT_EQ(prompter.log[0].icon, Icon::Information);
            EXPECT_FALSE(prompter.log[0].question);
            EXPECT_EQ(todo(), antes);
        }
    }
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(GuardadoTest, AnApplicationClosedByAnotherWorkstationAfterTheTestIsRolledBackAndRefused)
{
    // The other workstation's data object, on the same file.
    cClaseDatosADO otro;
    SqliteDatabase db;
    ASSERT_FALSE(db.open(t.path()));
    ASSERT_FALSE(db.applySharedFileSettings());
    // db is moved into the data object, which owns the connection from here on; db itself is not
    // to be used again.
    otro.Conexion(std::move(db));
    otro.Usuario(QStringLiteral("0002"));
    // A sleeper that returns at once, so a wait inside this data object would not hold up the
    // test.
    otro.setSleeper([](int) {});
    for (const Operacion& op : operaciones()) {
        if (!op.enganche) continue;
        SCOPED_TRACE(op.nombre);
        estado(op.cif, op.solicitud, 1);
        QStringList cerrada;
        prompter.log.clear();
        prompter.answers = {Answer::Yes};
        // Between the window's test (and question) and its write, a final print elsewhere closes the application.
        const Guardado g = op.ejecuta(datos, prompter, [&] {
            Error e;
            EXPECT_TRUE(otro.LeerFila(QStringLiteral("D00DE2"), QStringLiteral("FDE2CIFNIF=? AND FDE2CODSOL=?"),
                                      {op.cif, op.solicitud}, e));
            // Campo and Actualizar work on the row that LeerFila has just made current, so the
            // read has to come first.
            otro.Campo(QStringLiteral("D00DE2"), QStringLiteral("FDE2ESTPAC"), 2);
            EXPECT_FALSE(otro.Actualizar(QStringLiteral("D00DE2"), false));
            // Taken after the other workstation's update: the final comparison then demands that
            // its closing is kept and that nothing of the refused operation remains.
            cerrada = todo();
            // Lets the operation go on towards its write. Where the step runs inside the prompter
            // this value is dropped and the prepared Yes does the same.
            return true;
        });
        EXPECT_FALSE(g.guardado);
        EXPECT_FALSE(g.error);
        EXPECT_EQ(todo(), cerrada);
        ASSERT_FALSE(prompter.log.isEmpty());
        // The last entry and not the first, since the pulse and nut deletes have logged their
        // question before the refusal.
        EXPECT_EQ(prompter.log.last().text, QStringLiteral("La declaración está cerrada"));
        // A transaction left open by the refusal would swallow the writes of the next operation in
        // the loop.
        EXPECT_EQ(datos.nivelTransaccion(), 0);
    }
}

// RAISE(ABORT) undoes the failing statement alone and leaves the earlier writes of the transaction
// standing, so an unchanged snapshot depends on the frame's own rollback. No state is set in the
// loop, as any update of a D00DE2 row would itself hit the trigger.
TEST_F(GuardadoTest, AFailureAfterTheWindowsOwnWritesLeavesTheApplicationAsItWas)
{
    // The stamp, the last write of the frame, fails.
    t.exec(
        QStringLiteral("CREATE TRIGGER plantado BEFORE UPDATE ON D00DE2 BEGIN SELECT RAISE(ABORT, 'plantado'); END"));
    for (const Operacion& op : operaciones()) {
        SCOPED_TRACE(op.nombre);
        const QStringList antes = todo();
        prompter.answers = {Answer::Yes};
        const Guardado g = op.ejecuta(datos, prompter, {});
        EXPECT_FALSE(g.guardado);
        // Unlike the refusal of a closed application, a failed write comes back as an error.
        EXPECT_TRUE(g.error);
        EXPECT_EQ(todo(), antes);
    }
}

TEST_F(GuardadoTest, DeletesAskFirstAndStampAsTheSaves)
{
    DatosLegumbres l{2, QStringLiteral("B12345674"), QStringLiteral("IGP"), {}};
    Error e;
    DatosLegumbres leido;
    ASSERT_TRUE(LeeLegumbres(datos, kPersona, kLegumbres, leido, e));
    // l now holds the stamp of the stored row, which its save needs. leido keeps this first stamp
    // and serves as the stale one at the end of the test.
    l.sello = leido.sello;
    ASSERT_TRUE(GuardaLegumbres(datos, prompter, kPersona, kLegumbres, l, {}).guardado);
    DatosCascara c;
    ASSERT_TRUE(LeeCascara(datos, kPersona, kCascara, c, e));
    // Fills organisation and company and sets the three flags, so that the delete has something to
    // empty in each of the columns checked later; the stamp read is carried over.
    c = {QStringLiteral("B12345674"), QStringLiteral("OTRA OPFH"),  true,   true, true,
         QStringLiteral("B12345674"), QStringLiteral("CESIONARIA"), c.sello};
    ASSERT_TRUE(GuardaCascara(datos, prompter, kPersona, kCascara, c, true).guardado);

    // No: nothing written.
    estado(kPersona, kLegumbres, 1);
    estado(kPersona, kCascara, 1);
    QStringList antes = todo();
    prompter.log.clear();
    // One answer for each delete, used up in order.
    prompter.answers = {Answer::No, Answer::No};
    EXPECT_FALSE(BorraLegumbres(datos, prompter, kPersona, kLegumbres, l.sello).guardado);
    EXPECT_FALSE(BorraCascara(datos, prompter, kPersona, kCascara, c.sello).guardado);
    // The question twice and nothing else: declining adds no message of its own.
    EXPECT_EQ(prompter.texts(), QStringList(2, QStringLiteral("¿ Está seguro de que desea borrar estos datos ?")));
    EXPECT_EQ(prompter.log[0].icon, Icon::Warning);
    EXPECT_EQ(todo(), antes);

    // Yes: emptied and stamped; the pulses always reopen, the nuts only with a nut parcel.
    prompter.answers = {Answer::Yes, Answer::Yes};
    EXPECT_TRUE(BorraLegumbres(datos, prompter, kPersona, kLegumbres, l.sello).guardado);
    EXPECT_TRUE(BorraCascara(datos, prompter, kPersona, kCascara, c.sello).guardado);
    EXPECT_EQ(sello(kPersona, kLegumbres), QStringLiteral("0|2013-05-20"));
    // Still 1, because this test adds no nut parcel: the delete follows the same crop rule as the
    // save.
    EXPECT_EQ(sello(kPersona, kCascara), QStringLiteral("1|2013-05-20"));
    // Type 0 and two empty texts give 0//. The texts are emptied and not set to NULL, which would
    // have turned the joined text into NULL.
    EXPECT_EQ(de1(kPersona, kLegumbres, "FDE1LEGTIP || '/' || FDE1LEGNIF || '/' || FDE1LEGRAZ").toString(),
              QStringLiteral("0//"));
    // Four empty texts followed by three flags of 0 give 000.
    EXPECT_EQ(de1(kPersona, kCascara,
                  "FDE1CIFOPC || FDE1NOMOPC || FDE1CIFCES || FDE1NOMCES || FDE1AUTOP || FDE1DOCPOD || FDE1DECAPR")
                  .toString(),
              QStringLiteral("000"));

    // The stamp each delete gave back lets the next write through; a stale one is refused as another user's change.
    l.cif = QStringLiteral("B12345674");
    l.razon = QStringLiteral("DOP");
    l.tipo = 2;
    EXPECT_TRUE(GuardaLegumbres(datos, prompter, kPersona, kLegumbres, l, {}).guardado);
    DatosLegumbres viejo = l;
    // This stamp dates from before the first save, and the row has been written several times
    // since.
    viejo.sello = leido.sello;
    const Guardado g = GuardaLegumbres(datos, prompter, kPersona, kLegumbres, viejo, {});
    EXPECT_FALSE(g.guardado);
    EXPECT_EQ(g.error.number, ErrorNumber::RowChanged);
}

TEST_F(GuardadoTest, TheNutOrganisationIsFoundByItsCifAndAnUnknownOneIsAmongTheOthers)
{
    Error e;
    const QList<Organizacion> lista = LeeOrganizaciones(datos, e);
    ASSERT_FALSE(e);
    QStringList textos;
    for (const Organizacion& o : lista) textos << TextoOrganizacion(o);
    EXPECT_EQ(textos.first(), QStringLiteral("1999   OTRAS ORGANIZACIONES NO RECONOCIDAS"));
    EXPECT_EQ(textos.size(), 6);
    // Gives the number at the head of the entry found. It uses the position in lista as an index
    // into textos, which holds because textos was built from lista in the same order.
    const auto entrada = [&](const QString& cif) {
        const int i = PosicionOrganizacion(lista, cif);
        return i < 0 ? QString() : textos[i].left(4);
    };
    EXPECT_EQ(entrada(QStringLiteral("F03001013")), QStringLiteral("3001"));
    EXPECT_EQ(entrada(QStringLiteral("F50001056")), QStringLiteral("3005"));
    // A CIF of no organisation, and none, go to the others' entry.
    EXPECT_EQ(entrada(QStringLiteral("B12345674")), QStringLiteral("1999"));
    EXPECT_EQ(entrada(QString()), QStringLiteral("1999"));
    // The entry is found by its number wherever it stands.
    QList<Organizacion> otraOrden = lista;
    // Moves the others' entry from the first to the fifth place, so position 4 is where it has to
    // be found and later removed.
    otraOrden.move(0, 4);
    EXPECT_EQ(otraOrden[PosicionOrganizacion(otraOrden, QStringLiteral("B12345674"))].numero, 1999);
    otraOrden.removeAt(4);
    // Without the others' entry there is nothing to fall back on for an unknown CIF, and callers
    // have to expect -1.
    EXPECT_EQ(PosicionOrganizacion(otraOrden, QStringLiteral("B12345674")), -1);

    // A recognised organisation brings its own CIF and name and locks the fields; the typed
    // B12345674 and MIA are dropped.
    const CamposOrganizacion reconocida =
        CamposDeOrganizacion(&lista[1], QStringLiteral("B12345674"), QStringLiteral("MIA"));
    EXPECT_EQ(reconocida.cif, QStringLiteral("F03001013"));
    EXPECT_EQ(reconocida.nombre, QStringLiteral("OPFH FRUTOS SECOS DE ALTAVERA S.A.T."));
    EXPECT_FALSE(reconocida.editables);
    // The others' entry keeps what was typed and leaves the fields open for editing.
    const CamposOrganizacion otras =
        CamposDeOrganizacion(&lista[0], QStringLiteral("B12345674"), QStringLiteral("MIA"));
    EXPECT_EQ(otras.cif + otras.nombre, QStringLiteral("B12345674MIA"));
    EXPECT_TRUE(otras.editables);
    EXPECT_TRUE(EsOtrasOrganizaciones(textos[0]));
    EXPECT_FALSE(EsOtrasOrganizaciones(textos[1]));
}

TEST_F(GuardadoTest, TheNutSaveChecksStopWithTheirMessages)
{
    const auto datosCascara = [](const char* cif, const char* nombre, bool documenta, const char* cifCes,
                                 const char* nombreCes) {
        DatosCascara d;
        d.cifOrganizacion = QString::fromLatin1(cif);
        d.nombreOrganizacion = QString::fromLatin1(nombre);
        d.documenta = documenta;
        d.cifCesionaria = QString::fromLatin1(cifCes);
        d.nombreCesionaria = QString::fromLatin1(nombreCes);
        return d;
    };
    struct Caso {
        DatosCascara d;
        bool otras;
        QString mensaje;  // empty: accepted
    };
    // The company is checked when documenta is true, CIF before name: the third row lacks both and
    // gets the CIF message. The fifth and sixth rows differ just in otras, which decides whether
    // F03001013 is refused. The seventh shows that the same code is accepted as the company's,
    // even with the others' entry chosen.
    const Caso casos[] = {
        {datosCascara("", "X", false, "", ""), true, kFaltaCifOPFH},
        {datosCascara("F03001013", "", false, "", ""), false, kFaltaNombreOPFH},
        {datosCascara("F03001013", "X", true, "", ""), false, kFaltaCifCesionaria},
        {datosCascara("F03001013", "X", true, "B12345674", ""), false, kFaltaNombreCesionaria},
        {datosCascara("F03001013", "X", false, "", ""), true, kOtrasReconocida},
        {datosCascara("F03001013", "X", false, "", ""), false, {}},
        {datosCascara("B12345674", "X", true, "F03001013", "Y"), true, {}},
        // A personal code is allowed for the organisation and the company.
        {datosCascara("12345678Z", "X", true, "12345678Z", "Y"), true, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.d.cifOrganizacion.toStdString() + " " + c.mensaje.toStdString());
        prompter.log.clear();
        Error e;
        EXPECT_EQ(CompruebaCascara(datos, prompter, c.d, c.otras, e), c.mensaje.isEmpty());
        // A refusal is told through the return value and the message; e is reserved for failures
        // of the check itself.
        EXPECT_FALSE(e);
        if (c.mensaje.isEmpty()) {
            EXPECT_TRUE(prompter.log.isEmpty());
        } else {
            ASSERT_EQ(prompter.log.size(), 1);
            EXPECT_EQ(prompter.log[0].text, c.mensaje);
            EXPECT_EQ(prompter.log[0].icon, Icon::Information);
        }
    }
    // A code that is no CIF/NIF gets the check's own message first.
    prompter.log.clear();
    Error e;
    EXPECT_FALSE(CompruebaCascara(datos, prompter, datosCascara("F0300101X", "X", false, "", ""), false, e));
    ASSERT_EQ(prompter.log.size(), 1);
    EXPECT_TRUE(prompter.log[0].text.contains(QStringLiteral("no parece correcto")))
        << prompter.log[0].text.toStdString();

    // The save runs the checks and writes nothing when they refuse.
    const QStringList antes = todo();
    // A listed CIF together with the others' entry, the combination the table above refuses.
    DatosCascara d = datosCascara("F03001013", "X", false, "", "");
    EXPECT_FALSE(GuardaCascara(datos, prompter, kPersona, kCascara, d, true).guardado);
    EXPECT_EQ(prompter.log.last().text, kOtrasReconocida);
    EXPECT_EQ(todo(), antes);
}

TEST_F(GuardadoTest, PulsesAndBeetAreReadBackAsSaved)
{
    DatosLegumbres l;
    Error e;
    ASSERT_TRUE(LeeLegumbres(datos, kPersona, kLegumbres, l, e));
    EXPECT_EQ(l.tipo, 0);
    // With no type, CIF or name stored there is nothing to delete, so the record does not count as
    // deletable.
    EXPECT_FALSE(BorrableLegumbres(l));
    t.exec(QStringLiteral("UPDATE D00DE1 SET FDE1LEGTIP=NULL WHERE FDE1CIFNIF=? AND FDE1CODSOL=?"),
           {kPersona, kLegumbres});
    // A NULL type is read as 0, the same as no type chosen.
    ASSERT_TRUE(LeeLegumbres(datos, kPersona, kLegumbres, l, e));
    EXPECT_EQ(l.tipo, 0);
    // The type's number is derived from the text in the list: the entry at index 3 gives 3.
    l.tipo = TipoDenominacion(kTiposDenominacion[3]);
    EXPECT_EQ(l.tipo, 3);
    l.cif = QStringLiteral("B12345674");
    l.razon = QStringLiteral("IGP DEL VALLE");
    ASSERT_TRUE(GuardaLegumbres(datos, prompter, kPersona, kLegumbres, l, {}).guardado);
    DatosLegumbres otra;
    ASSERT_TRUE(LeeLegumbres(datos, kPersona, kLegumbres, otra, e));
    EXPECT_EQ(otra.tipo, 3);
    EXPECT_EQ(otra.razon, l.razon);
    EXPECT_TRUE(BorrableLegumbres(otra));
    // The save writes the new stamp back into l, so the same record can be saved again without
    // another read.
    EXPECT_EQ(otra.sello, l.sello);

    // The order matters a little: going from collective to individual has to clear the first flag
    // while setting the second, which gives 01 in the database.
    for (const auto& [colectivo, individual] : {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
        DatosRemolacha r;
        ASSERT_TRUE(LeeRemolacha(datos, kRemolacha, 1, r, e));
        r.colectivo = colectivo;
        r.individual = individual;
        ASSERT_TRUE(GuardaRemolacha(datos, prompter, kRemolacha, 1, r).guardado);
        EXPECT_EQ(de1(kRemolacha, 1, "FDE1REMCOL || FDE1REMIND").toString(),
                  QString::number(int(colectivo)) + QString::number(int(individual)));
    }
    // A leading blank is ignored and a null text gives 0.
    EXPECT_EQ(NumeroSolicitud(QStringLiteral(" 3")), 3);
    EXPECT_EQ(NumeroSolicitud(QStringLiteral("12")), 12);
    EXPECT_EQ(NumeroSolicitud(QString()), 0);
}

}  // namespace
