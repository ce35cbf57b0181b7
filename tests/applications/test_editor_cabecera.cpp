/*
 * Drives the application header editor as a clerk would, by loading an application, changing
 * controls by name and saving, and then checks the list's toolbar, button, notebook and caption
 * rules. Loading fills the controls; each change may ask a question, adjust other controls, raise
 * change flags and set bits in pendientes, and Guardar writes the result. The prompter replays
 * queued answers and logs what was asked, while tool states are collected from the editor through
 * TomaHerramientas. The ReglasLista tests call plain functions and need no database.
 */
#include <gtest/gtest.h>

#include "applications/editor_cabecera.h"
#include "applications/guardar_solicitud.h"
#include "applications/lista_solicitudes.h"
#include "shell/ado_fixture.h"
#include "shell/db_snapshot.h"
#include "printing/entradas_impresion.h"
#include "shell/session/entry_points.h"
#include "shell/session/sesion.h"

using namespace Solicitudes;

namespace {

const QString kCifEd = QStringLiteral("44444444A");

// Reads the state a tool ends up in: the list may name a tool several times, and the last entry
// wins. When the tool is absent the result is false and on keeps the caller's value, so callers
// assert the result before trusting on.
bool herramientaFinal(const ToolStates& l, const QString& id, bool& on)
{
    bool hay = false;
    for (const ToolState& s : l)
        if (s.id == id) {
            on = s.enabled;
            hay = true;
        }
    return hay;
}

class Editor : public ::testing::Test, public AdoFixture {
protected:
    // datos and prompter belong to the AdoFixture base, which is constructed before this member,
    // so they are ready for the editor to use.
    EditorCabecera ed{datos, prompter};

    void SetUp() override
    {
        // Sesion is global and outlives the fixture, so the user is set again for every test. It
        // matches the Usuario of the applicant row, and Bloqueo starts empty so that a lock taken
        // by a load can be seen.
        Sesion.sCodigoUsuario = QStringLiteral("0001");
        t.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLAPELL1, FSOLNOMBRE, Usuario, Bloqueo) VALUES "
                              "(9, ?, 'SÁNCHEZ', 'CARMEN', '0001', '')"),
               {kCifEd});
    }
    // A saved application, then given these marks as another window would leave them.
    void crea(int numero, std::initializer_list<const char*> marcas, int estado = 0)
    {
        CabeceraSolicitud c;
        c.cifNif = kCifEd;
        c.solicitud = numero;
        c.nueva = true;
        // The save is made with this one mark, which is then cleared by SQL so that the
        // application ends with exactly the marks asked for.
        c.marcas.insert(QStringLiteral("FDECNINGUN"), true);
        ASSERT_TRUE(GuardarSolicitud(datos, prompter, c, QDate(2013, 4, 5)));
        t.exec(QStringLiteral("UPDATE D00DEC SET FDECNINGUN=0 WHERE FDECCODSOL=?"), {numero});
        // Writing the marks straight to the table bypasses the editor's rules, so tests can start
        // from combinations without any question or side effect.
        for (const char* m : marcas)
            t.exec(QStringLiteral("UPDATE D00DEC SET %1=1 WHERE FDECCODSOL=?").arg(QLatin1String(m)), {numero});
        t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC=? WHERE FDE2CODSOL=?"), {estado, numero});
        prompter.log.clear();
    }
    void carga(int numero)
    {
        // The load is followed by emptying the log and discarding the tool states it left, so that
        // a test can expect prompter.log[0] to be the first thing its own action asked.
        ASSERT_TRUE(ed.CargaDatosSolicitudes(kCifEd, numero));
        (void)ed.TomaHerramientas();
        prompter.log.clear();
    }
    // Adds a dependent row for application 1, which is what makes the editor ask before a box is
    // unchecked. Every column named in extra, separated by commas, adds one placeholder, so
    // valores must hold as many values in the same order.
    void fila(const QString& tabla, const QString& extra = {}, const QVariantList& valores = {})
    {
        // D00OVC gives FOVC, and from it FOVCCIFNIF and FOVCCODSOL.
        const QString pre = QStringLiteral("F") + tabla.mid(3, 3);
        QString columnas = QStringLiteral("Id, %1CIFNIF, %1CODSOL").arg(pre);
        QString marcas = QStringLiteral("?, ?, ?");
        for (const QString& c : extra.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            columnas += QStringLiteral(", ") + c.trimmed();
            marcas += QStringLiteral(", ?");
        }
        // Ids run 901, 902 and so on within a test; the counter starts afresh with each fixture
        // object.
        QVariantList v{900 + (++filas_), kCifEd, 1};
        v.append(valores);
        t.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabla, columnas, marcas), v);
    }
    int filas_ = 0;
};

TEST_F(Editor, SoloDeclaracionUnchecksAndDisablesTheLinesButNotAfforestation)
{
    crea(1, {"FDECALGODO", "FDECFOR1", "FDECPAGEXP"});
    carga(1);
    // Checking this box clears the aid lines. chkFor1 is the exception worth noting: it loses its
    // check but stays enabled, so afforestation can still be chosen.
    ed.Marca(QStringLiteral("chkNingun"), true);
    for (const char* c : {"chkAlgodon", "chkFor1", "chkPagExp"}) EXPECT_FALSE(ed.valor(QLatin1String(c))) << c;
    for (const char* c : {"chkAlgodon", "chkPagExp", "chkSolAmb", "chkPUnico", "chkAUnico"})
        EXPECT_FALSE(ed.habilitado(QLatin1String(c))) << c;
    EXPECT_TRUE(ed.habilitado(QStringLiteral("chkFor1")));
    EXPECT_EQ(ed.texto(QStringLiteral("lblTipprd")), QStringLiteral("OTROS"));
    EXPECT_TRUE(ed.marcasCambiadas);
    // Unchecking gives the lines back to the user.
    ed.Marca(QStringLiteral("chkNingun"), false);
    EXPECT_TRUE(ed.habilitado(QStringLiteral("chkAlgodon")));
}

TEST_F(Editor, APendingDeletionQuestionAnsweredNoChecksTheBoxAgain)
{
    crea(1, {"FDECFRUCAS"});
    // An operator CIF stored in D00DE1 counts as data that would be lost, and this is what
    // triggers the question for chkFruCas.
    t.exec(QStringLiteral("UPDATE D00DE1 SET FDE1CIFOPC='G11111111'"));
    carga(1);
    // One No has to undo two things: chkFruCas gets its check back, and chkNingun, whose click
    // started it, is released again. No deletion may be left pending.
    prompter.answers = {Answer::No};
    ed.Marca(QStringLiteral("chkNingun"), true);
    ASSERT_EQ(prompter.log.size(), 1);
    EXPECT_EQ(prompter.log[0].text, QStringLiteral("Si usted desmarca esta casilla perderá los datos generales del "
                                                   "impreso CAS\n¿ Está seguro de querer desmarcar esta casilla ?"));
    EXPECT_TRUE(ed.valor(QStringLiteral("chkFruCas")));
    EXPECT_FALSE(ed.valor(QStringLiteral("chkNingun")));
    EXPECT_TRUE(ed.habilitado(QStringLiteral("chkFruCas")));
    EXPECT_EQ(ed.pendientes & PendCascara, 0u);

    // A Yes does not delete at once; it sets a bit in pendientes, which can still be withdrawn.
    prompter.answers = {Answer::Yes};
    ed.Marca(QStringLiteral("chkFruCas"), false);
    EXPECT_NE(ed.pendientes & PendCascara, 0u);
    // Checking it again gives the deletion up.
    ed.Marca(QStringLiteral("chkFruCas"), true);
    EXPECT_EQ(ed.pendientes & PendCascara, 0u);
}

// Each question names its data; the default button is No, so an unanswered question keeps the box.
TEST_F(Editor, QuestionsNameTheDataAndDefaultToNo)
{
    // Every case pairs a box with its mark column, the table whose rows raise the question, the
    // exact wording, and the pending bit expected after a Yes.
    const struct {
        const char* control;
        const char* marca;
        const char* tabla;
        const char* texto;
        unsigned flag;
    } casos[] = {
        {"chkOvpCal", "FDECOVPCAL", "D00OVC",
         "Si desmarca esta casilla perderá los datos correspondientes del impreso OVICAP.\n¿ Esta seguro de querer "
         "desmarcar esta casilla ?",
         PendOvpCal},
        {"chkLacVul", "FDECLACVUL", "D00LAC",
         "Si desmarca esta casilla perderá los datos correspondientes del impreso LAC.\n¿ Esta seguro de querer "
         "desmarcar esta casilla ?",
         PendLacVul},
        {"chkSolIC1", "FDECSOLIC", "D00ICR",
         "Si usted desmarca esta casilla perderá los datos de la ayuda ZMZD\n¿ Está seguro de querer desmarcar esta "
         "casilla ?",
         PendIC},
        {"chkPagAzu", "FDECPAGAZU", "D00CTA",
         "Si usted desmarca esta casilla perderá los datos de azúcar del impreso DOC - Reverso\n¿ Está seguro de "
         "querer desmarcar esta casilla ?",
         PendAzucar},
    };
    int n = 1;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.control);
        crea(n, {c.marca});
        fila(QLatin1String(c.tabla));
        // fila writes number 1, so the row is moved to the application of this round. Each case
        // has a table to itself, so the update without WHERE touches a single row. For D00LAC the
        // column becomes FLACCODSOL.
        t.exec(QStringLiteral("UPDATE %1 SET F%2CODSOL=?").arg(QLatin1String(c.tabla), QLatin1String(c.tabla).mid(3)),
               {n});
        carga(n);
        // No answer is queued for this first attempt, so the prompter falls back on the default
        // and the box must stay checked.
        ed.Marca(QLatin1String(c.control), false);
        ASSERT_EQ(prompter.log.size(), 1);
        EXPECT_EQ(prompter.log[0].text, QString::fromUtf8(c.texto));
        EXPECT_TRUE(ed.valor(QLatin1String(c.control)));
        prompter.log.clear();
        // The second attempt, with a Yes queued, has to uncheck the box and set the bit.
        prompter.answers = {Answer::Yes};
        ed.Marca(QLatin1String(c.control), false);
        EXPECT_FALSE(ed.valor(QLatin1String(c.control)));
        EXPECT_NE(ed.pendientes & c.flag, 0u);
        // Cleared by hand because the editor object is shared by all the rounds; a bit left over
        // could hide a later failure.
        ed.pendientes = 0;
        ++n;
    }
}

TEST_F(Editor, WithoutDependentDataOrInAModificationNothingIsAsked)
{
    crea(1, {"FDECOVPCAL", "FDECAPI", "FDECSOLSM5"});
    carga(1);
    // The mark is set but D00OVC has no row, so there is nothing to lose: no question and no
    // pending bit.
    ed.Marca(QStringLiteral("chkOvpCal"), false);
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_EQ(ed.pendientes, 0u);
    // In a modification the integrated-production data go without a question.
    ed.LetModifi = true;
    ed.Marca(QStringLiteral("chkAPI"), false);
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_NE(ed.pendientes & PendAPI, 0u);
}

TEST_F(Editor, LoadingAnApplicationWithAMissingRowOpensItAsNew)
{
    crea(2, {"FDECALGODO"});
    carga(2);
    EXPECT_FALSE(ed.nuevo);
    EXPECT_TRUE(ed.valor(QStringLiteral("chkAlgodon")));
    EXPECT_EQ(ed.texto(QStringLiteral("lblTipoSolicitud")), QStringLiteral("SOLICITUD EN PLAZO"));
    EXPECT_FALSE(ed.sinGuardar);

    // An application is spread over several tables, and one lacking its D00DE3 row cannot be
    // edited as it stands. The editor keeps the number 2 but starts with blank controls, ignoring
    // the marks that are still stored.
    t.exec(QStringLiteral("DELETE FROM D00DE3"));
    carga(2);
    EXPECT_TRUE(ed.nuevo);
    EXPECT_EQ(ed.solicitud, 2);
    EXPECT_FALSE(ed.valor(QStringLiteral("chkAlgodon")));
    EXPECT_TRUE(ed.texto(QStringLiteral("lblTipoSolicitud")).isEmpty());
    // The load takes the applicant's lock.
    EXPECT_FALSE(t.scalar(QStringLiteral("SELECT Bloqueo FROM D00SOL")).toString().isEmpty());
}

TEST_F(Editor, LoadingAsksNothingAndChangesNothing)
{
    crea(1, {"FDECSOLS9A", "FDECSOLS9B", "FDECANTCIF", "FDECFOR3", "FDECSUBFOR", "FDECRES204"});
    // The stored year must come back as a position in the combo: 2011 is index 2.
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECCAMFOT=2011"));
    carga(1);
    EXPECT_TRUE(prompter.log.isEmpty());
    // Filling the controls from the database must not count as editing, or every application
    // opened would look modified.
    EXPECT_FALSE(ed.marcasCambiadas);
    EXPECT_FALSE(ed.otrosCambiados);
    // FDECSOLS9B is shown by index 8 of the sub-measure boxes, and its companion FDECSOLS9A by
    // index 7.
    EXPECT_TRUE(ed.valor(QStringLiteral("chkSolMedAgro(8)")));
    EXPECT_EQ(ed.indice(QStringLiteral("cboFotocopia")), 2);
    EXPECT_TRUE(ed.habilitado(QStringLiteral("cboFotocopia")));
    EXPECT_FALSE(ed.habilitado(QStringLiteral("cboCertificado")));
    EXPECT_TRUE(ed.habilitado(QStringLiteral("chkSolSubFor")));
}

TEST_F(Editor, ChangeFlagsFollowTheControlThatChanged)
{
    crea(1, {"FDECALGODO"});
    // The two flags are independent of each other and of sinGuardar: chkSolMedAgro(3) raises
    // neither, yet the application still counts as unsaved and can be saved.
    const struct {
        const char* control;
        bool marcas, otros;
    } casos[] = {
        {"chkForraj", true, false},         {"chk204", true, true},
        {"chkSolind", true, true},          {"chkSolAmb", false, true},
        {"chkSolMedAgro(3)", false, false}, {"chkDECANTREP", true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.control);
        // Nothing is saved between rounds, so reloading brings back the stored state and clears
        // the flags of the previous case.
        carga(1);
        ed.Marca(QLatin1String(c.control), true);
        EXPECT_EQ(ed.marcasCambiadas, c.marcas);
        EXPECT_EQ(ed.otrosCambiados, c.otros);
        EXPECT_TRUE(ed.sinGuardar);
        bool on = false;
        ASSERT_TRUE(herramientaFinal(ed.TomaHerramientas(), QStringLiteral("ID_Guardar_Cerrar"), on));
        EXPECT_TRUE(on);
    }
    carga(1);
    // Free text follows the same path as that sub-measure box: unsaved, but with neither flag
    // raised.
    ed.Texto(QStringLiteral("txtObservaciones"), QStringLiteral("Llamar"));
    EXPECT_FALSE(ed.marcasCambiadas || ed.otrosCambiados);
    EXPECT_TRUE(ed.sinGuardar);
}

TEST_F(Editor, RulesBetweenControls)
{
    crea(1, {"FDECFOR1", "FDECFOR3", "FDECSUBFOR", "FDECARRPRO", "FDECSOLS1A", "FDECSOLS1B"});
    carga(1);
    // Another afforestation box still checked keeps both commitments.
    ed.Marca(QStringLiteral("chkFor1"), false);
    EXPECT_TRUE(ed.habilitado(QStringLiteral("chkSolSubFor")));
    EXPECT_TRUE(ed.valor(QStringLiteral("chkSolArrPro")));
    // With chkFor1 already off, this was the last afforestation box, so the commitments that
    // depend on it go too and the user is told.
    ed.Marca(QStringLiteral("ChkFor3"), false);
    EXPECT_FALSE(ed.valor(QStringLiteral("chkSolSubFor")));
    EXPECT_FALSE(ed.habilitado(QStringLiteral("chkSolArrPro")));
    ASSERT_FALSE(prompter.log.isEmpty());
    EXPECT_TRUE(prompter.log.last().text.startsWith(QStringLiteral("Se desmarcará la casilla")));
    // The premium box follows its sub-measure outside a modification.
    ed.Marca(QStringLiteral("chkSolMedAgro(0)"), false);
    EXPECT_FALSE(ed.valor(QStringLiteral("chkSolMedAgro(1)")));
    EXPECT_FALSE(ed.habilitado(QStringLiteral("chkSolMedAgro(1)")));
    EXPECT_FALSE(ed.habilitado(QStringLiteral("vsOrganismo")));
    // Sugar beet follows its payment and sub-measure 16.
    ed.Marca(QStringLiteral("chkSolMedAgro(13)"), true);
    EXPECT_TRUE(ed.valor(QStringLiteral("chkRemAzu")));
    EXPECT_TRUE(ed.habilitado(QStringLiteral("vsMedida13")));
    // A documentation mark proposes the last year.
    ed.Marca(QStringLiteral("chkDECANTAZU"), true);
    EXPECT_EQ(ed.indice(QStringLiteral("cboCopia")), 1);
    ed.Marca(QStringLiteral("chkDECANTAZU"), false);
    EXPECT_EQ(ed.indice(QStringLiteral("cboCopia")), 0);
    EXPECT_FALSE(ed.habilitado(QStringLiteral("cboCopia")));
}

TEST_F(Editor, PremiumBoxKeepsItsStateInAModification)
{
    crea(1, {"FDECSOLS9A", "FDECSOLS9B"});
    // Turns the stored application into a modification before it is loaded, since the load takes
    // the title and the enabled sections from this value.
    t.exec(QStringLiteral("UPDATE D00DE1 SET FDE1MODIFI=1"));
    carga(1);
    EXPECT_EQ(ed.texto(QStringLiteral("lblTipoSolicitud")), QStringLiteral("MODIFICACIÓN"));
    EXPECT_TRUE(ed.habilitado(QStringLiteral("vsModificacion")));
    EXPECT_FALSE(ed.habilitado(QStringLiteral("vsGanado")));
    // Outside a modification this would clear index 8 as well; here the premium box must keep its
    // check.
    ed.Marca(QStringLiteral("chkSolMedAgro(7)"), false);
    EXPECT_TRUE(ed.valor(QStringLiteral("chkSolMedAgro(8)")));
}

TEST_F(Editor, ProducerTypeAndEntryDate)
{
    crea(1, {"FDECALGODO"});
    carga(1);
    // The producer type is worked out from the boxes: with the last line unchecked it is blank,
    // and a new line brings OTROS back.
    ed.Marca(QStringLiteral("chkAlgodon"), false);
    EXPECT_TRUE(ed.texto(QStringLiteral("lblTipprd")).isEmpty());
    ed.Marca(QStringLiteral("chkForraj"), true);
    EXPECT_EQ(ed.texto(QStringLiteral("lblTipprd")), QStringLiteral("OTROS"));

    // An empty date is accepted. 31/02/2013 has the right form but is no calendar day, so it is
    // refused with one critical message.
    EXPECT_TRUE(ed.ValidaFecha(QString()));
    EXPECT_TRUE(ed.ValidaFecha(QStringLiteral("12/05/2013")));
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_FALSE(ed.ValidaFecha(QStringLiteral("31/02/2013")));
    ASSERT_EQ(prompter.log.size(), 1);
    EXPECT_EQ(prompter.log[0].text, kFechaIncorrecta);
    EXPECT_EQ(prompter.log[0].icon, Icon::Critical);
}

TEST_F(Editor, ComplementarySugarBeetDisablesTheOtherLines)
{
    // These are set before the load, which then opens a new application with sugar beet already
    // checked and the other lines closed.
    ed.LetComplementariaRemolacha = true;
    ed.nuevo = true;
    ed.LetCopiando = 0;
    // Number 0 is passed for an application that does not exist yet; the applicant has none, so
    // the editor settles on 1.
    ASSERT_TRUE(ed.CargaDatosSolicitudes(kCifEd, 0));
    EXPECT_TRUE(ed.nuevo);
    EXPECT_EQ(ed.solicitud, 1);
    EXPECT_TRUE(ed.valor(QStringLiteral("chkRemAzu")));
    for (const char* c : {"chkAlgodon", "chkPUnico", "chkNingun", "chkDECANTCIF", "chkFor1"})
        EXPECT_FALSE(ed.habilitado(QLatin1String(c))) << c;
    // Saving is offered at once, before the user has touched a control.
    bool on = false;
    ASSERT_TRUE(herramientaFinal(ed.TomaHerramientas(), QStringLiteral("ID_Guardar_Cerrar"), on));
    EXPECT_TRUE(on);
}

TEST_F(Editor, EditStateTable)
{
    ed.lista = {3, true, true};
    // Undo and insert exclude each other on a stored application: pending changes allow undo, a
    // clean state allows insert. A clean new application allows neither.
    const struct {
        EditorCabecera::Edicion modo;
        bool nuevo;
        bool deshacer, insertar;
    } casos[] = {
        {EditorCabecera::Edicion::Modificado, false, true, false},
        {EditorCabecera::Edicion::Limpio, false, false, true},
        {EditorCabecera::Edicion::Limpio, true, false, false},
    };
    for (const auto& c : casos) {
        ed.nuevo = c.nuevo;
        ed.EstadoEdicion(c.modo);
        // Taken once per round and kept, because both tools are looked up in the same list.
        const ToolStates l = ed.TomaHerramientas();
        bool on = false;
        ASSERT_TRUE(herramientaFinal(l, QStringLiteral("ID_Deshacer"), on));
        EXPECT_EQ(on, c.deshacer);
        ASSERT_TRUE(herramientaFinal(l, QStringLiteral("ID_Insertarnuevo"), on));
        EXPECT_EQ(on, c.insertar);
    }
    ed.nuevo = false;
    // With the third value false, the Lista mode must leave ID_Borrar disabled; on starts as true
    // so that the expected false has to come from the list.
    ed.lista = {3, true, false};
    ed.EstadoEdicion(EditorCabecera::Edicion::Lista);
    bool on = true;
    ASSERT_TRUE(herramientaFinal(ed.TomaHerramientas(), QStringLiteral("ID_Borrar"), on));
    EXPECT_FALSE(on);
}

TEST_F(Editor, AClosedApplicationTakesOnlyItsEntryDateOrFreeTexts)
{
    // State 3 is the closed application of this test: the entry date stays editable while vsLineas
    // is disabled.
    crea(1, {"FDECALGODO"}, 3);
    t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2FECMOD='2013-02-01'"));
    carga(1);
    EXPECT_TRUE(ed.fechaEditable);
    EXPECT_FALSE(ed.habilitado(QStringLiteral("vsLineas")));
    // Stored as a date is, shown as the clerk types it.
    ed.Texto(QStringLiteral("txtFecPAC"), QStringLiteral("5/6/13"));
    ASSERT_TRUE(ed.Guardar());
    // Joining with || yields NULL if one part is NULL, so this one comparison also proves that all
    // three columns hold a value. State and modification date must survive the save.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FDE2FECPAC || '|' || FDE2ESTPAC || '|' || FDE2FECMOD FROM D00DE2")),
              QStringLiteral("2013-06-05|3|2013-02-01"));
    carga(1);
    EXPECT_EQ(ed.texto(QStringLiteral("txtFecPAC")), QStringLiteral("05/06/2013"));
    // A date already stored in its own form is taken as it is.
    EXPECT_TRUE(ed.ValidaFecha(QStringLiteral("2013-05-20")));
    ed.Texto(QStringLiteral("txtFecPAC"), QStringLiteral("2013-05-20"));
    ASSERT_TRUE(ed.Guardar());
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FDE2FECPAC FROM D00DE2")), QStringLiteral("2013-05-20"));
    EXPECT_TRUE(prompter.log.isEmpty()) << prompter.texts().join(QLatin1Char('\n')).toStdString();

    carga(1);
    // Changing a mark, unlike the date, makes the save of a closed application fail with a
    // message.
    ed.Marca(QStringLiteral("chkForraj"), true);
    // Taken after the load, which may write the lock, and right before Guardar, so that a
    // difference could come only from the refused save.
    const QStringList antes = DbSnapshot::everything(t.db());
    EXPECT_FALSE(ed.Guardar());
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("La declaración está cerrada")});
    EXPECT_EQ(DbSnapshot::everything(t.db()), antes);

    // Reloading drops the refused mark; the remark is then the sole change and is accepted, with
    // the state still 3.
    carga(1);
    ed.Texto(QStringLiteral("txtObservaciones"), QStringLiteral("Trae la escritura"));
    ASSERT_TRUE(ed.Guardar());
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FDE3OBSERV FROM D00DE3")), QStringLiteral("Trae la escritura"));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FDE2ESTPAC FROM D00DE2")).toInt(), 3);
}

// ---- toolbar rules of the list

TEST(ReglasLista, PrintToolRuleByState)
{
    // Preparing and consulting exclude each other: an open application can be prepared for
    // printing, a closed or remitted one can be consulted, and an empty state allows neither. The
    // graphic declaration follows the preparing tool.
    const struct {
        const char* estado;
        bool preparar, consulta;
    } casos[] = {
        {"", false, false},
        {"ABIERTA", true, false},
        {"CERRADA", false, true},
        {"REMESADA", false, true},
    };
    for (const auto& c : casos) {
        const ToolStates l = HabilitaImpresion(QLatin1String(c.estado));
        bool prep = false, graf = false, cons = false;
        ASSERT_TRUE(herramientaFinal(l, QStringLiteral("ID_PrepImprimir"), prep));
        ASSERT_TRUE(herramientaFinal(l, QStringLiteral("ID_ImpDeclaracionGrafica"), graf));
        ASSERT_TRUE(herramientaFinal(l, QStringLiteral("ID_ConsultaErrLCPAC"), cons));
        EXPECT_EQ(prep, c.preparar) << c.estado;
        EXPECT_EQ(graf, c.preparar) << c.estado;
        EXPECT_EQ(cons, c.consulta) << c.estado;
    }
}

TEST(ReglasLista, ApplicationDependentTools)
{
    // Several tools need two conditions, so the rows come in pairs: tobacco data without the mark
    // leaves ID_Tabaco off, and FDECFOR2 enables ID_Autorizacion only together with empresa.
    const struct {
        std::initializer_list<const char*> marcas;
        bool tabaco, empresa;
        const char* herramienta;
        bool esperado;
    } casos[] = {
        {{"FDECSOLAMB"}, true, false, "ID_Tabaco", true},
        {{}, true, false, "ID_Tabaco", false},
        {{"FDECCALTAB", "FDE1MODIFI"}, false, false, "ID_Tabaco", false},
        {{"FDE1MODIFI"}, false, false, "ID_AlegaDoc", true},
        {{"FDECSECCAS", "FDE1MODIFI"}, false, false, "ID_Cascara", true},
        {{"FDECSOLP14"}, false, false, "ID_CuadernoExplotacion", true},
        {{"FDECFOR2"}, false, true, "ID_Autorizacion", true},
        {{"FDECFOR2"}, false, false, "ID_Autorizacion", false},
        {{"FDE1COMREM", "FDECREMAZU"}, false, false, "ID_ComplementariaRemolacha", true},
        {{"FDECSOLIC2"}, false, false, "ID_ICR", true},
    };
    for (const auto& c : casos) {
        FilaSolicitud f;
        for (const char* m : c.marcas) f.marcas.insert(QLatin1String(m), true);
        f.tabaco = c.tabaco;
        f.empresa = c.empresa;
        // Starts as true so that a call that failed to write it would be caught by the rows
        // without FDECSOLAMB.
        bool agro = true;
        // Starts as the opposite of what is expected, so the match has to come from the function.
        bool on = !c.esperado;
        ASSERT_TRUE(herramientaFinal(HerramientasSolicitud(f, agro), QLatin1String(c.herramienta), on));
        EXPECT_EQ(on, c.esperado) << c.herramienta;
        // Just the first row has FDECSOLAMB without FDE1MODIFI, so it alone should give true.
        EXPECT_EQ(agro, f.marca("FDECSOLAMB") && !f.marca("FDE1MODIFI"));
    }
}

TEST(ReglasLista, ButtonsAndPages)
{
    // A false first argument switches superficies off even with the next four true.
    EXPECT_FALSE(HabilitaBotones(false, true, true, true, true, false, false).superficies);
    const Botones b = HabilitaBotones(true, false, false, true, true, true, false);
    EXPECT_TRUE(b.superficies);
    EXPECT_FALSE(b.ganaderas);
    EXPECT_TRUE(HabilitaBotones(true, false, true, false, false, false, false).ganaderas);
    // Differs from the call above in the last argument alone, which is enough to turn ganaderas
    // off.
    EXPECT_FALSE(HabilitaBotones(true, false, true, false, false, false, true).ganaderas);
    EXPECT_TRUE(HabilitaPestanas(1, true, 1));
    // A null QVariant, as an empty database field gives, must leave the page disabled.
    EXPECT_FALSE(HabilitaPestanas(0, true, QVariant()));
    EXPECT_FALSE(HabilitaPestanas(2, false, 1));
}

TEST(ReglasLista, FarmNotebookPages)
{
    // Indexes count from 0, so l[3] is the fourth entry. Page numbers are not the index plus one
    // throughout: entry 3 is page 4, but entry 5 jumps to page 13 and the last, entry 11, is page
    // 19.
    const QList<PaginaCuaderno> l = PaginasCuaderno(2);
    ASSERT_EQ(l.size(), 12);
    EXPECT_EQ(l[3].informe, QStringLiteral("rptAyuFeader4"));
    EXPECT_EQ(l[3].pagina, 4);
    EXPECT_EQ(l[5].informe, QStringLiteral("rptAyuFeader50"));
    EXPECT_EQ(l[5].pagina, 13);
    EXPECT_FALSE(l[5].avanza);
    EXPECT_EQ(l[5].documento, QStringLiteral("(Cuaderno Explotacion 50)"));
    // The document name uses 50, as the report does, while the caption shown to the user says 5.
    EXPECT_EQ(l[5].rotulo, QStringLiteral("   Imprimiendo Cuaderno de explotación 5..."));
    EXPECT_EQ(l[11].pagina, 19);
}

TEST(ReglasLista, GroupCaption)
{
    // Four spaces separate the name from the identifier. The name has 16 characters and is padded
    // with 56 spaces, so the CIF/NIF label starts at column 72.
    const QString n = QStringLiteral("GARCÍA PEÑA LUIS    11111111H");
    const QString g = TextoGrupo(n);
    EXPECT_EQ(g, QStringLiteral("GARCÍA PEÑA LUIS").leftJustified(72, QLatin1Char(' ')) +
                     QStringLiteral("CIF/NIF: 11111111H"));
    // A name of 80 characters is cut to 68 and followed by four spaces, which again makes 72, so
    // labels line up for long and short names.
    const QString largo = QString(80, QLatin1Char('A')) + QStringLiteral("    11111111H");
    EXPECT_EQ(TextoGrupo(largo), QString(68, QLatin1Char('A')) + QStringLiteral("    CIF/NIF: 11111111H"));
}

}  // namespace
namespace {

TEST_F(Editor, TheListCountsTheApplicantsApplications)
{
    // The same Error serves both counts and must still be unset at the end, which tells a true
    // zero from a failed query.
    Error e;
    EXPECT_EQ(NumeroSolicitudes(datos, kCifEd, e), 0);
    crea(1, {"FDECALGODO"});
    crea(2, {"FDECALGODO"});
    EXPECT_EQ(NumeroSolicitudes(datos, kCifEd, e), 2);
    EXPECT_FALSE(e);
}

}  // namespace
