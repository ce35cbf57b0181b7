#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "applications/lista_solicitudes.h"
#include "applications/ui/frmSolicitudes.h"
#include "schemes/complementarias_fixture.h"
#include "schemes/entradas_complementarias.h"
#include "schemes/organizacion_cascara.h"
#include "schemes/ui/entradas_ventanas_complementarias.h"
#include "schemes/ui/frmLegumbres.h"
#include "schemes/ui/frmOPCascara.h"
#include "schemes/ui/frmRemolachaAzucarera.h"
#include "shell/db/funciones_codigos.h"
#include "shell/session/entry_points.h"
#include "shell/text/presence.h"
#include "shell/session/sesion.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"
#include "support/ventanas_test.h"

namespace {

// Compared as a whole with what the prompter recorded, so it must match the window's message
// letter by letter.
const QString kCerrada = QStringLiteral("La declaración está cerrada");


// Closes a modal window of that name as soon as it shows, and tells whether it did.
class Vigilante : public QObject {
public:
    // Watching begins on construction, so create it before the action that opens the window. It
    // ends with the object, since the timer is a member.
    explicit Vigilante(const QString& nombre) : nombre_(nombre)
    {
        // The ticks arrive in the modal window's own event loop, which makes it possible to close
        // the window while the call that opened it is still waiting.
        connect(&reloj_, &QTimer::timeout, this, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->objectName() == nombre_) {
                    visto = true;
                    // The cast is unchecked, so the name given must belong to a QDialog.
                    static_cast<QDialog*>(w)->reject();
                }
        });
        reloj_.start(20);
    }
    // Once true it stays true. Before expecting false, let the event loop run for a few ticks, or
    // a window could be open without having been seen yet.
    bool visto = false;

private:
    QString nombre_;
    QTimer reloj_;
};

// Adds the opening of windows and the pressing of tools to the common fixture. The pulses and nut
// applications belong to kPersona, while the beet tests use application 1 of kRemolacha.
class VentanasComplementarias : public ComplementariasFixture {
protected:
    // Cleared on both sides of the test, so settings left by an interrupted run do not reach this
    // one.
    void SetUp() override { QSettings().clear(); }
    void TearDown() override { QSettings().clear(); }

    // The applicant and the application must be set before Carga. Anything a test wants the window
    // to find, such as a state or a stored row, must be in the tables before this call; a change
    // made afterwards reaches only the table.
    template <class Ventana>
    std::unique_ptr<Ventana> abre(const QString& cif, int solicitud)
    {
        auto w = std::make_unique<Ventana>(datos, prompter);
        w->LetCifNif = cif;
        // As the application window gives it: the number as text.
        w->LetSolicitud = QStringLiteral(" ") + QString::number(solicitud);
        w->Carga();
        VentanasTest::muestraActiva(w.get());
        return w;
    }
    static bool activa(VentanaComplementaria& w, const char* id)
    {
        return w.herramienta(QLatin1String(id))->isEnabled();
    }
    // The assert returns from this function and not from the test, so after a disabled tool the
    // test goes on and its next checks may fail too.
    static void pulsa(VentanaComplementaria& w, const char* id)
    {
        QAction* a = w.herramienta(QLatin1String(id));
        ASSERT_TRUE(a->isEnabled()) << id;
        a->trigger();
    }
    // Counts the questions and leaves out plain notices. The count runs from the last time the log
    // was cleared, so clear it first to count a single action.
    int preguntas() const
    {
        int n = 0;
        for (const auto& a : prompter.log) n += a.question ? 1 : 0;
        return n;
    }
};

TEST_F(VentanasComplementarias, PulsesShowTheStoredKindRefuseNoneAndSaveANifWithItsWarning)
{
    // With nothing stored the list shows its invitation to choose, which is entry 0 of the five
    // and does not count as a kind.
    auto w = abre<frmLegumbres>(kPersona, kLegumbres);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Datos de legumbres"));
    EXPECT_EQ(w->cboDE1LEGTIP->currentText(), QStringLiteral("<<Seleccione valor>>"));
    EXPECT_EQ(w->cboDE1LEGTIP->count(), 5);
    EXPECT_FALSE(w->modificado());
    for (const char* id : {"ID_Guardar_Cerrar", "ID_Deshacer", "ID_Borrar"}) EXPECT_FALSE(activa(*w, id)) << id;
    EXPECT_EQ(w->herramienta(QStringLiteral("ID_Borrar"))->toolTip(), QStringLiteral("Anular (Alt+B)"));

    // The kind is required.
    VentanasTest::teclea(w->txtDE1LEGRAZ, QStringLiteral("CONSEJO REGULADOR"));
    EXPECT_TRUE(w->modificado());
    // The tables are captured just before the save, and the refusal must leave them equal.
    const QStringList antes = todo();
    pulsa(*w, "ID_Guardar_Cerrar");
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("El campo Tipo de denominación es obligatorio. Debe rellenarlo")});
    EXPECT_EQ(todo(), antes);
    EXPECT_TRUE(w->modificado());

    // A NIF as the body's CIF is told at the save, and saved all the same.
    w->cboDE1LEGTIP->setCurrentIndex(3);
    // Set by code so that the field is never left with the Tab key, which has a check of its own;
    // the warning seen here has to come from the save.
    w->txtDE1LEGNIF->setText(QStringLiteral("12345678Z"));
    // Moved to 1 first, so that the 0 read from the stamp below proves that the save changed the
    // state.
    estado(kPersona, kLegumbres, 1);
    prompter.log.clear();
    pulsa(*w, "ID_Guardar_Cerrar");
    EXPECT_EQ(prompter.texts(), QStringList{Funciones::kNIFNoCIF});
    EXPECT_EQ(de1(kPersona, kLegumbres, "FDE1LEGTIP || '/' || FDE1LEGNIF || '/' || FDE1LEGRAZ").toString(),
              QStringLiteral("3/12345678Z/CONSEJO REGULADOR"));
    EXPECT_EQ(sello(kPersona, kLegumbres), QStringLiteral("0|2013-05-20"));
    EXPECT_FALSE(w->modificado());
    EXPECT_FALSE(activa(*w, "ID_Guardar_Cerrar"));
    EXPECT_TRUE(activa(*w, "ID_Borrar"));
    // The first window is gone before the second opens, so what the second shows has been read
    // from the table.
    w.reset();

    auto otra = abre<frmLegumbres>(kPersona, kLegumbres);
    EXPECT_EQ(otra->cboDE1LEGTIP->currentText(), QStringLiteral("3 - Indicaciones Geográficas Protegidas"));
    EXPECT_EQ(otra->txtDE1LEGNIF->text(), QStringLiteral("12345678Z"));
    EXPECT_TRUE(activa(*otra, "ID_Borrar"));
    VentanasTest::guardaImagen(otra.get(), "frmLegumbres");
}

// A remitted application: the scheme windows offer no tool that would write, even once something has been
// changed; undo stays.
TEST_F(VentanasComplementarias, ARemittedApplicationOffersNoToolThatWrites)
{
    // Not every window has all of these tools; the beet window, for one, has no delete. A missing
    // tool comes back as null and is skipped.
    const char* escritura[] = {"ID_Guardar_Cerrar", "ID_Guardar_Nuevo", "ID_Insertarnuevo", "ID_Insertar", "ID_Borrar"};
    // Looks at the tools before and after the change, since it is a change that would otherwise
    // enable the save. The window must also notice the change, or the second look would prove
    // nothing.
    const auto comprueba = [&](VentanaComplementaria& w, const std::function<void()>& cambia, const char* nombre) {
        SCOPED_TRACE(nombre);
        for (const char* id : escritura)
            if (QAction* a = w.herramienta(QLatin1String(id))) {
                EXPECT_FALSE(a->isEnabled()) << id;
            }
        cambia();
        EXPECT_TRUE(w.modificado());
        for (const char* id : escritura)
            if (QAction* a = w.herramienta(QLatin1String(id))) {
                EXPECT_FALSE(a->isEnabled()) << id;
            }
        EXPECT_TRUE(activa(w, "ID_Deshacer"));
        VentanasTest::guardaImagen(&w, (QLatin1String(nombre) + QStringLiteral("_remesada")).toLatin1().constData());
    };
    // The state is set before the windows open. In the test that closes the application after
    // opening, the save tool stays enabled and the refusal comes at the save instead.
    estado(kPersona, kLegumbres, 3);
    estado(kPersona, kCascara, 3);
    estado(kRemolacha, 1, 3);
    auto legumbres = abre<frmLegumbres>(kPersona, kLegumbres);
    comprueba(
        *legumbres, [&] { VentanasTest::teclea(legumbres->txtDE1LEGRAZ, QStringLiteral("CRAE")); }, "frmLegumbres");
    auto cascara = abre<frmOPCascara>(kPersona, kCascara);
    // Picks whichever of entries 1 and 2 is not the current one, since choosing the current entry
    // again would change nothing.
    comprueba(
        *cascara, [&] { cascara->cboEmpOpfh->setCurrentIndex(cascara->cboEmpOpfh->currentIndex() == 1 ? 2 : 1); },
        "frmOPCascara");
    auto remolacha = abre<frmRemolachaAzucarera>(kRemolacha, 1);
    comprueba(
        *remolacha, [&] { remolacha->chkColectivo->toggle(); }, "frmRemolachaAzucarera");
}

TEST_F(VentanasComplementarias, APulsesDeleteLeavesNewDataThatUndoReadsAgainWithoutAsking)
{
    // The data are saved first because the delete is offered only for something stored.
    auto w = abre<frmLegumbres>(kPersona, kLegumbres);
    w->cboDE1LEGTIP->setCurrentIndex(1);
    w->txtDE1LEGNIF->setText(QStringLiteral("B12345674"));
    w->txtDE1LEGRAZ->setText(QStringLiteral("CRAE"));
    pulsa(*w, "ID_Guardar_Cerrar");
    ASSERT_TRUE(activa(*w, "ID_Borrar"));

    // On a closed application the delete is refused before its question and writes nothing.
    estado(kPersona, kLegumbres, 3);
    QStringList antes = todo();
    prompter.log.clear();
    pulsa(*w, "ID_Borrar");
    EXPECT_EQ(prompter.texts(), QStringList{kCerrada});
    EXPECT_EQ(todo(), antes);

    estado(kPersona, kLegumbres, 1);
    prompter.log.clear();
    prompter.answers = {Answer::Yes};
    pulsa(*w, "ID_Borrar");
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("¿ Está seguro de que desea borrar estos datos ?")});
    // After a delete no entry is chosen, not even the invitation: -1 here against the 0 that undo
    // gives further down, which shows that undo has read the data again.
    EXPECT_EQ(w->cboDE1LEGTIP->currentIndex(), -1);
    EXPECT_TRUE(w->txtDE1LEGNIF->text().isEmpty());
    EXPECT_FALSE(w->modificado());
    // The window is unmodified and yet offers save and undo, because it now holds new data in
    // place of the deleted ones.
    EXPECT_TRUE(activa(*w, "ID_Guardar_Cerrar"));
    EXPECT_TRUE(activa(*w, "ID_Deshacer"));
    EXPECT_FALSE(activa(*w, "ID_Borrar"));
    EXPECT_EQ(sello(kPersona, kLegumbres), QStringLiteral("0|2013-05-20"));
    // The three columns join to a single 0, that is, kind 0 and two empty texts. The row stays and
    // only its data are reset.
    EXPECT_EQ(de1(kPersona, kLegumbres, "FDE1LEGTIP || FDE1LEGNIF || FDE1LEGRAZ").toString(), QStringLiteral("0"));

    // Undo on the unchanged window reads again without a question.
    prompter.log.clear();
    pulsa(*w, "ID_Deshacer");
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_EQ(w->cboDE1LEGTIP->currentIndex(), 0);
    EXPECT_FALSE(w->modificado());
}

TEST_F(VentanasComplementarias, ClosingAModifiedWindowAsksOnceAndNoKeepsItOpen)
{
    auto w = abre<frmLegumbres>(kPersona, kLegumbres);
    VentanasTest::teclea(w->txtDE1LEGRAZ, QStringLiteral("ABC"));
    prompter.answers = {Answer::No};
    w->close();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->txtDE1LEGRAZ->text(), QStringLiteral("ABC"));
    EXPECT_TRUE(w->modificado());
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("No ha guardado los cambios realizados. ¿Quiere salir sin guardarlos?")});
    EXPECT_EQ(prompter.log[0].icon, Icon::Warning);

    // Escape asks the same; the close tool too; Yes closes with that one question.
    prompter.answers = {Answer::No};
    QTest::keyClick(w->txtDE1LEGRAZ, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    // The log has not been cleared since the first close, so the 2 is one question from close and
    // one from Escape.
    EXPECT_EQ(preguntas(), 2);
    prompter.log.clear();
    // Two answers are queued where one question is expected. If the window asked again while
    // closing, the second answer would serve it and the count would give that away.
    prompter.answers = {Answer::Yes, Answer::Yes};
    pulsa(*w, "ID_Salir");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(preguntas(), 1);
    // The text was given up with the Yes, so nothing has reached the table.
    EXPECT_TRUE(de1(kPersona, kLegumbres, "FDE1LEGRAZ").toString().isEmpty());

    // Unchanged: it closes without a question.
    auto otra = abre<frmLegumbres>(kPersona, kLegumbres);
    prompter.log.clear();
    otra->close();
    EXPECT_FALSE(otra->isVisible());
    EXPECT_TRUE(prompter.log.isEmpty());
}

// Closed after the window opened (a final print on another workstation): the save refuses it all the same.
TEST_F(VentanasComplementarias, AClosedApplicationKeepsTheWindowModifiedAndUnwritten)
{
    // States 2, 3 and 4 have to be refused alike. Each round goes back to 0 first, so the window
    // opens on an application that is still open.
    for (int cerrado : {2, 3, 4}) {
        SCOPED_TRACE(cerrado);
        estado(kPersona, kLegumbres, 0);
        auto w = abre<frmLegumbres>(kPersona, kLegumbres);
        estado(kPersona, kLegumbres, cerrado);
        w->cboDE1LEGTIP->setCurrentIndex(2);
        VentanasTest::teclea(w->txtDE1LEGNIF, QStringLiteral("B12345674"));
        VentanasTest::teclea(w->txtDE1LEGRAZ, QStringLiteral("DOP"));
        const QStringList antes = todo();
        prompter.log.clear();
        pulsa(*w, "ID_Guardar_Cerrar");
        EXPECT_EQ(prompter.texts(), QStringList{kCerrada});
        EXPECT_EQ(prompter.log[0].icon, Icon::Information);
        EXPECT_EQ(todo(), antes);
        EXPECT_TRUE(w->modificado());
        // The refusal leaves both the edits and the tool as they were, so the user loses nothing
        // that was typed.
        EXPECT_TRUE(activa(*w, "ID_Guardar_Cerrar"));
        // The edits are given up here so that the window can close before the next state is tried.
        prompter.answers = {Answer::Yes};
        w->close();
    }
}

TEST_F(VentanasComplementarias, TheHelpLineFollowsTheFocusAndACifFieldKeepsItWhenRefused)
{
    auto w = abre<frmLegumbres>(kPersona, kLegumbres);
    // Lets the initial focus settle before it is read; the help line depends on it.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w->cboDE1LEGTIP);
    EXPECT_EQ(w->lblMensajes->text(), QStringLiteral(" Introduzca un tipo de denominación"));
    w->txtDE1LEGRAZ->setFocus();
    EXPECT_EQ(w->lblMensajes->text(), QStringLiteral(" Introduzca una razón social"));
    w->txtDE1LEGNIF->setFocus();
    EXPECT_EQ(w->lblMensajes->text(), QStringLiteral(" Introduzca un CIF"));

    // A NIF typed where a CIF goes: told when the field is left, and the focus comes back.
    QTest::keyClicks(w->txtDE1LEGNIF, QStringLiteral("12345678z"));
    // Letters are raised while typing: 12345678z already reads 12345678Z before the field is left.
    EXPECT_EQ(w->txtDE1LEGNIF->text(), QStringLiteral("12345678Z"));
    prompter.log.clear();
    QTest::keyClick(w->txtDE1LEGNIF, Qt::Key_Tab);
    // The events run before the focus is read, so that a focus handed back through a queued event
    // counts as well.
    QApplication::processEvents();
    EXPECT_EQ(prompter.texts(), QStringList{Funciones::kNIFNoCIF});
    EXPECT_EQ(prompter.log[0].icon, Icon::Critical);
    EXPECT_EQ(QApplication::focusWidget(), w->txtDE1LEGNIF);
    // A CIF passes.
    w->txtDE1LEGNIF->setText(QStringLiteral("B12345674"));
    prompter.log.clear();
    QTest::keyClick(w->txtDE1LEGNIF, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), w->txtDE1LEGRAZ);

    // The toolbar by keyboard: Alt and the caption's letter.
    VentanasTest::teclea(w->txtDE1LEGRAZ, QStringLiteral("X"));
    prompter.answers = {Answer::No};
    // Alt+S is the close tool, hence the question, and No keeps the window. Alt+D is undo, which
    // after the Yes reads the stored data again, and those are empty.
    QTest::keyClick(w.get(), Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(preguntas(), 1);
    prompter.answers = {Answer::Yes};
    QTest::keyClick(w.get(), Qt::Key_D, Qt::AltModifier);
    EXPECT_FALSE(w->modificado());
    EXPECT_TRUE(w->txtDE1LEGRAZ->text().isEmpty());
}

TEST_F(VentanasComplementarias, ARecognisedOrganisationOpensChosenAndLockedAndAnUnknownOneAmongTheOthers)
{
    // The entry beginning with 1999 stands for an organisation outside the list: there the CIF and
    // the name are typed. The other entries bring their own CIF and name, which the user cannot
    // edit.
    auto w = abre<frmOPCascara>(kPersona, kCascara);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Datos OP de Frutos Cáscara"));
    ASSERT_EQ(w->cboEmpOpfh->count(), 6);
    // Nothing stored: the others' entry, empty and editable.
    EXPECT_TRUE(w->cboEmpOpfh->currentText().startsWith(QStringLiteral("1999")));
    EXPECT_TRUE(w->txtDe1CifOPC->isEnabled());
    EXPECT_FALSE(w->modificado());

    // A recognised organisation chosen shows its own CIF and name, locked.
    w->cboEmpOpfh->setCurrentIndex(w->cboEmpOpfh->findText(QStringLiteral("3003"), Qt::MatchStartsWith));
    EXPECT_EQ(w->txtDe1CifOPC->text(), QStringLiteral("F30001036"));
    EXPECT_EQ(w->txtDe1NomOPC->text(), QStringLiteral("OPFH CASCARA DE MIRANTE S.A.T."));
    EXPECT_FALSE(w->txtDe1CifOPC->isEnabled());
    EXPECT_FALSE(w->txtDe1NomOPC->isEnabled());
    EXPECT_TRUE(w->modificado());
    pulsa(*w, "ID_Guardar_Cerrar");
    // A clean save says nothing, so an empty log stands for success; on failure the texts recorded
    // tell the reason.
    EXPECT_TRUE(prompter.log.isEmpty()) << prompter.texts().join(" | ").toStdString();
    w.reset();
    w = abre<frmOPCascara>(kPersona, kCascara);
    EXPECT_TRUE(w->cboEmpOpfh->currentText().startsWith(QStringLiteral("3003   OPFH CASCARA DE MIRANTE")));
    EXPECT_FALSE(w->txtDe1CifOPC->isEnabled());
    EXPECT_EQ(w->txtDe1CifOPC->text(), QStringLiteral("F30001036"));
    EXPECT_TRUE(activa(*w, "ID_Borrar"));
    w.reset();

    // A CIF of no organisation: the others' entry, with what is stored, editable.
    t.exec(QStringLiteral("UPDATE D00DE1 SET FDE1CIFOPC='B12345674', FDE1NOMOPC='OPFH DEL LLANO' WHERE FDE1CIFNIF=? "
                          "AND FDE1CODSOL=?"),
           {kPersona, kCascara});
    // The entry is chosen by the stored CIF: F30001036 opened on 3003 above, while B12345674
    // matches no organisation and falls to the others' entry.
    w = abre<frmOPCascara>(kPersona, kCascara);
    EXPECT_TRUE(w->cboEmpOpfh->currentText().startsWith(QStringLiteral("1999")));
    EXPECT_EQ(w->txtDe1CifOPC->text(), QStringLiteral("B12345674"));
    EXPECT_EQ(w->txtDe1NomOPC->text(), QStringLiteral("OPFH DEL LLANO"));
    EXPECT_TRUE(w->txtDe1CifOPC->isEnabled());
    EXPECT_TRUE(w->txtDe1NomOPC->isEnabled());
    // Finding the entry and filling the boxes while loading must not look like a change by the
    // user.
    EXPECT_FALSE(w->modificado());

    // Under the others' entry a recognised organisation's CIF is refused at the save.
    VentanasTest::teclea(w->txtDe1CifOPC, QStringLiteral("F03001013"));
    const QStringList antes = todo();
    prompter.log.clear();
    // The CIF typed belongs to an organisation of the list. As the entry is chosen by CIF, data
    // stored this way would open next time under that organisation and not under the others'
    // entry.
    pulsa(*w, "ID_Guardar_Cerrar");
    EXPECT_EQ(prompter.texts(), QStringList{Complementarias::kOtrasReconocida});
    EXPECT_EQ(todo(), antes);
    EXPECT_TRUE(w->modificado());
    VentanasTest::guardaImagen(w.get(), "frmOPCascara");
}

TEST_F(VentanasComplementarias, UncheckingTheResidueDocumentsEmptiesAndLocksTheReceivingCompany)
{
    // A parcel is stored before the window opens. The beet test adds none and its state stays at 1
    // after a save, while here it falls to 0.
    parcela(kPersona, kCascara, QStringLiteral("125"));
    estado(kPersona, kCascara, 1);
    auto w = abre<frmOPCascara>(kPersona, kCascara);
    // By keyboard: the list's next entry is a recognised organisation; Tab goes through the window in order.
    EXPECT_EQ(QApplication::focusWidget(), w->txtDe1CifOPC);
    w->cboEmpOpfh->setFocus();
    QTest::keyClick(w->cboEmpOpfh, Qt::Key_Down);
    EXPECT_EQ(w->txtDe1CifOPC->text(), QStringLiteral("F03001013"));
    EXPECT_FALSE(w->txtDe1CifOPC->isEnabled());
    // Going back to the others' entry has to empty the CIF that the recognised organisation had
    // filled in, or it would remain there as if typed by the user.
    QTest::keyClick(w->cboEmpOpfh, Qt::Key_Up);
    EXPECT_TRUE(w->txtDe1CifOPC->isEnabled());
    EXPECT_TRUE(w->txtDe1CifOPC->text().isEmpty());
    // Ticked before the walk because Tab skips disabled widgets: only with this box ticked are the
    // receiving company's two fields reached, as the sixth and seventh stops.
    w->chkFDE1DOCPOD->setChecked(true);
    QList<QWidget*> orden;
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        orden << QApplication::focusWidget();
    }
    EXPECT_EQ(orden, (QList<QWidget*>{w->txtDe1CifOPC, w->txtDe1NomOPC, w->chkDE1AUTOP, w->chkFDE1DECAPR,
                                      w->chkFDE1DOCPOD, w->txtDE1CIFCesionaria, w->txtDe1NomCesionaria}));
    // Unticked again so that the click below is what opens the receiving company's fields.
    w->chkFDE1DOCPOD->setChecked(false);
    VentanasTest::teclea(w->txtDe1CifOPC, QStringLiteral("B12345674"));
    VentanasTest::teclea(w->txtDe1NomOPC, QStringLiteral("OPFH DEL LLANO"));
    EXPECT_FALSE(w->txtDE1CIFCesionaria->isEnabled());
    w->chkFDE1DOCPOD->click();
    ASSERT_TRUE(w->txtDE1CIFCesionaria->isEnabled());
    VentanasTest::teclea(w->txtDE1CIFCesionaria, QStringLiteral("F50001056"));
    VentanasTest::teclea(w->txtDe1NomCesionaria, QStringLiteral("BIOMASAS DEL SUR"));
    w->chkFDE1DECAPR->click();
    pulsa(*w, "ID_Guardar_Cerrar");
    ASSERT_TRUE(prompter.log.isEmpty()) << prompter.texts().join(" | ").toStdString();
    EXPECT_EQ(sello(kPersona, kCascara), QStringLiteral("0|2013-05-20"));
    // The columns join without separators: documents 1, the CIF, the name, DECAPR 1 and AUTOP 0,
    // since that last box was never ticked.
    EXPECT_EQ(de1(kPersona, kCascara, "FDE1DOCPOD || FDE1CIFCES || FDE1NOMCES || FDE1DECAPR || FDE1AUTOP").toString(),
              QStringLiteral("1F50001056BIOMASAS DEL SUR10"));
    w.reset();

    w = abre<frmOPCascara>(kPersona, kCascara);
    EXPECT_EQ(w->txtDE1CIFCesionaria->text(), QStringLiteral("F50001056"));
    // Unticking must empty the fields as well as lock them; otherwise the save would keep a
    // receiving company for documents that no longer exist.
    w->chkFDE1DOCPOD->click();
    EXPECT_TRUE(w->txtDE1CIFCesionaria->text().isEmpty());
    EXPECT_TRUE(w->txtDe1NomCesionaria->text().isEmpty());
    EXPECT_FALSE(w->txtDE1CIFCesionaria->isEnabled());
    EXPECT_FALSE(w->txtDe1NomCesionaria->isEnabled());
    pulsa(*w, "ID_Guardar_Cerrar");
    EXPECT_EQ(de1(kPersona, kCascara, "FDE1DOCPOD || '/' || FDE1CIFCES || '/' || FDE1NOMCES").toString(),
              QStringLiteral("0//"));

    // The delete: stamped as the save, and the window holds new data with the authorisation given.
    estado(kPersona, kCascara, 1);
    prompter.answers = {Answer::Yes};
    pulsa(*w, "ID_Borrar");
    EXPECT_EQ(sello(kPersona, kCascara), QStringLiteral("0|2013-05-20"));
    EXPECT_TRUE(de1(kPersona, kCascara, "FDE1CIFOPC").toString().isEmpty());
    EXPECT_TRUE(w->chkDE1AUTOP->isChecked());
    EXPECT_FALSE(w->chkFDE1DECAPR->isChecked());
    EXPECT_TRUE(w->txtDe1CifOPC->text().isEmpty());
    EXPECT_TRUE(w->cboEmpOpfh->currentText().startsWith(QStringLiteral("1999")));
    EXPECT_FALSE(w->modificado());
    EXPECT_TRUE(activa(*w, "ID_Guardar_Cerrar"));
    EXPECT_TRUE(activa(*w, "ID_Deshacer"));
    EXPECT_FALSE(activa(*w, "ID_Borrar"));
    EXPECT_EQ(QApplication::focusWidget(), w->txtDe1CifOPC);
}

TEST_F(VentanasComplementarias, TheBeetFlagsAreStoredExactlyAndClosingAsksNothing)
{
    // The order of the pairs matters. Each window opens on what the round before has stored, and
    // each pair differs from the one before in a single box, so every round has a change to save.
    for (const auto& [colectivo, individual] : {std::pair{true, false}, {true, true}, {false, true}, {false, false}}) {
        SCOPED_TRACE(std::to_string(colectivo) + std::to_string(individual));
        estado(kRemolacha, 1, 1);
        auto w = abre<frmRemolachaAzucarera>(kRemolacha, 1);
        // Clicked only when it differs from the wanted value, since a click on a box that is
        // already right would turn it over.
        if (w->chkColectivo->isChecked() != colectivo) w->chkColectivo->click();
        if (w->chkIndividual->isChecked() != individual) w->chkIndividual->click();
        ASSERT_TRUE(w->modificado());
        prompter.log.clear();
        pulsa(*w, "ID_Guardar_Cerrar");
        EXPECT_TRUE(prompter.log.isEmpty());
        // The two flags read as digits: collective without individual gives 10, and both give 11.
        EXPECT_EQ(de1(kRemolacha, 1, "FDE1REMCOL || FDE1REMIND").toString(),
                  QString::number(int(colectivo)) + QString::number(int(individual)));
        // Without a beet parcel the state stays.
        EXPECT_EQ(sello(kRemolacha, 1), QStringLiteral("1|2013-05-20"));
    }
    auto w = abre<frmRemolachaAzucarera>(kRemolacha, 1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Complementaria de Remolacha"));
    // This window has neither a help line nor a delete tool, so both pointers are null, and code
    // shared with the other windows has to allow for that.
    EXPECT_FALSE(w->lblMensajes);
    EXPECT_FALSE(w->herramienta(QStringLiteral("ID_Borrar")));
    EXPECT_FALSE(activa(*w, "ID_Guardar_Cerrar"));
    EXPECT_FALSE(activa(*w, "ID_Deshacer"));
    w->chkColectivo->click();
    const QStringList antes = todo();
    prompter.log.clear();
    // Unlike the pulses window, this one closes with a pending change without asking. The change
    // is dropped, which the equal tables and the window opened afterwards confirm.
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_EQ(todo(), antes);
    VentanasTest::guardaImagen(w.get(), "frmRemolachaAzucarera_cerrada");
    w = abre<frmRemolachaAzucarera>(kRemolacha, 1);
    EXPECT_FALSE(w->chkColectivo->isChecked());
    VentanasTest::guardaImagen(w.get(), "frmRemolachaAzucarera");
}

TEST_F(VentanasComplementarias, FromTheListAnotherUsersLockKeepsTheWindowShut)
{
    QSettings().clear();
    // The session is global to the program. Working as user 0001 is what makes a lock held by 0002
    // somebody else's.
    Sesion.sCodigoUsuario = QStringLiteral("0001");
    Sesion.sTipoUsuario = QStringLiteral("S");
    Sesion.sNombreUsuario = QStringLiteral("ADMINISTRADOR");
    Complementarias::RegistraEntradas();
    Complementarias::RegistraVentanas();
    auto lista = std::make_unique<frmSolicitudes>(datos, &prompter);
    lista->resize(1100, 720);
    VentanasTest::muestraActiva(lista.get());
    // Finds the row by applicant and application number and not by position. It is called again
    // before the second attempt, as the first one may have left another row current.
    const auto elige = [&] {
        GridModel* m = lista->jgrSolicitudes->model();
        for (int r = 0; r < m->dataRowCount(); ++r)
            if (m->value(r, Solicitudes::kColCifNif).toString() == kPersona &&
                m->value(r, Solicitudes::kColSolicitud).toInt() == kLegumbres)
                lista->jgrSolicitudes->setCurrentRow(r);
    };
    elige();
    QAction* herramienta = lista->herramienta(QStringLiteral("ID_Legumbres"));
    ASSERT_TRUE(herramienta->isEnabled());
    {
        // The inner block ends this watcher before the next one starts, so each attempt is judged
        // by its own. It is created before trigger, which waits until the window closes.
        Vigilante vigilante(Complementarias::kFrmLegumbres);
        herramienta->trigger();
        EXPECT_TRUE(vigilante.visto);
    }

    // The other user needs both a held presence file and the code written in Bloqueo. Keep otro in
    // scope until the attempt is over, since it stands for the file being held.
    HeldFile otro = Presence::take(t.folder(), QStringLiteral("0002"), nullptr);
    ASSERT_TRUE(otro.isHeld());
    t.exec(QStringLiteral("UPDATE D00SOL SET Bloqueo='0002' WHERE FSOLCIFNIF=?"), {kPersona});
    elige();
    prompter.log.clear();
    Vigilante vigilante(Complementarias::kFrmLegumbres);
    herramienta->trigger();
    // Three periods of the 20 ms timer, so a window that had opened would have been seen before
    // the next check.
    QTest::qWait(60);
    EXPECT_FALSE(vigilante.visto);
    ASSERT_EQ(prompter.log.size(), 1);
    EXPECT_TRUE(prompter.log[0].text.startsWith(QStringLiteral("No se puede bloquear al solicitante ")))
        << prompter.log[0].text.toStdString();
    lista.reset();
    // Registrations outlast the fixture, so the entries are registered once more for the tests
    // that run afterwards in the same process.
    Complementarias::RegistraEntradas();
}

}  // namespace
