/*
 * Drives the allowance form, the administrative checklist with its period dialog, and the
 * allegation documents window as a user would, and compares what they show, ask and store. Each
 * test opens its window over the applications that the fixture stores, uses boxes, keys and tools,
 * and then reads the tables directly. The prompter is shared by the window and the test: answers
 * are queued before the step that asks, and its log is cleared before the step whose messages are
 * compared. A call that opens a modal dialog does not return until it closes, so the steps for
 * that dialog have to be queued before the call.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "schemes/complementarias_fixture.h"
#include "schemes/control_administrativo.h"
#include "schemes/entradas_complementarias.h"
#include "schemes/ui/entradas_ventanas_complementarias.h"
#include "schemes/ui/frmAlegaDatos.h"
#include "schemes/ui/frmControlAdmIC.h"
#include "schemes/ui/frmICR.h"
#include "schemes/ui/frmSinParo.h"
#include "shell/db/funciones_codigos.h"
#include "shell/text/funciones_formularios.h"
#include "shell/session/entry_points.h"
#include "shell/session/puesto_captura.h"
#include "shell/session/sesion.h"
#include "shell/ui/edit_fields.h"
#include "support/ventanas_test.h"
#include "support/fake_printer_choice.h"

namespace {


// Runs paso on the modal dialog of that name once it shows (the call that opens it waits meanwhile).
void enDialogo(const QString& nombre, std::function<void(QWidget*)> paso)
{
    // A zero timer waits for the next event loop to run, which is the dialog's own once the
    // opening call has started it. This must therefore be called before that call. The step runs
    // once, and whatever it captures by reference is still alive, because the caller is waiting on
    // the dialog.
    QTimer::singleShot(0, [nombre, paso] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == nombre) return paso(w);
        // Reached when no visible window has that name at that moment. There is no second try: the
        // test is marked as failed and the step is not run.
        ADD_FAILURE() << "no " << nombre.toStdString();
    });
}

// kPersona 4: an open application with the allowance aid. kPersona 5: a closed one with its allowance form, whose
// document checklist lists documents 1, 2 and 4 unmarked and 99 unmarked. kPersona 2: the modification.
class VentanasZmzd : public ComplementariasFixture {
protected:
    static constexpr int kAbierta = 4;
    static constexpr int kCerrada = 5;
    static constexpr int kModificacion = 2;

    // Builds both applications for every test. The expectations are used as statements: calls that
    // give back an error are expected false, those that report success are expected true.
    VentanasZmzd()
    {
        // Settings outlast a test, so they are cleared here and again in the destructor: one
        // test's windows neither inherit nor leave any.
        QSettings().clear();
        EXPECT_TRUE(o.guardaSolicitud(OficinaImpresion::cabecera(kPersona, kAbierta, {"FDECPUNICO", "FDECSOLIC"})));
        EXPECT_TRUE(o.guardaSolicitud(OficinaImpresion::cabecera(kPersona, kCerrada, {"FDECPUNICO", "FDECSOLIC"})));
        // The allowance form is stored while the application is still open; closing it is the last
        // step of the preparation, further down.
        EXPECT_TRUE(guardaICR(kPersona, kCerrada));
        // The first pair fixes the element type, and the others are converted to it. The four rows
        // exist but are unmarked, which is not the same as having no row for a document.
        for (const auto& [codigo, marca] : {std::pair{1, false}, {2, false}, {4, false}, {99, false}}) {
            const QString tabla = QStringLiteral("D00DLC");
            EXPECT_FALSE(datos.InicializaTabla(tabla));
            // The row is built in order: the table's record is cleared, its fields set one by one,
            // and Nuevo() inserts it. Without clearing it first, a row could carry over fields of
            // the one before.
            datos.Campo(tabla, QStringLiteral("FDLCCIFNIF"), kPersona);
            datos.Campo(tabla, QStringLiteral("FDLCCODSOL"), kCerrada);
            datos.Campo(tabla, QStringLiteral("FDLCCODDOC"), codigo);
            datos.Campo(tabla, QStringLiteral("FDLCMARCA"), marca);
            EXPECT_FALSE(datos.Nuevo(tabla, false));
        }
        o.cierra(kPersona, kCerrada, 427, QStringLiteral("1450"));
        // Forgets the messages of the preparation, so that the tests see only those of their own
        // window.
        prompter.log.clear();
    }
    ~VentanasZmzd() override { QSettings().clear(); }

    // Opens a window as its callers do: the applicant and the application are set first, because
    // Carga() loads by them, and it is shown active last, since the focus checks need an active
    // window. The application goes as text with a leading space, " 4" for 4.
    template <class Ventana>
    std::unique_ptr<Ventana> abre(int solicitud)
    {
        auto w = std::make_unique<Ventana>(datos, prompter);
        w->LetCifNif = kPersona;
        w->LetSolicitud = QStringLiteral(" ") + QString::number(solicitud);
        // Decided while compiling: for the other windows this statement is dropped, so they need
        // not have such a property.
        if constexpr (std::is_same_v<Ventana, frmControlAdmIC>) w->LetSolicitante = QStringLiteral("PÉREZ GIL ANA");
        w->Carga();
        VentanasTest::muestraActiva(w.get());
        return w;
    }
    static bool activa(VentanaComplementaria& w, const char* id)
    {
        return w.herramienta(QLatin1String(id))->isEnabled();
    }
    // Triggering a disabled action does nothing and says nothing, so the check turns a tool
    // wrongly off into a failure. The assertion leaves only this helper; the test goes on after
    // it.
    static void pulsa(VentanaComplementaria& w, const char* id)
    {
        QAction* a = w.herramienta(QLatin1String(id));
        ASSERT_TRUE(a->isEnabled()) << id;
        a->trigger();
    }
    // Gives a null as the word NULL, so that it cannot be taken for an empty text. Joining columns
    // in the query has the same use: one null among them makes the whole result null.
    QString valor(const QString& sql)
    {
        const QVariant v = t.scalar(sql);
        return v.isNull() ? QStringLiteral("NULL") : v.toString();
    }
};

// ---------------------------------------------------------------------------------------------------------------
// Allowance

TEST_F(VentanasZmzd, ANewAllowanceProposesTheApplicantsAddressAndIndividualRulesItsDependents)
{
    auto w = abre<frmICR>(kAbierta);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ayudas ZMZD"));
    EXPECT_EQ(w->txtICRDomici->text(), QStringLiteral("C/ MAYOR, 1"));
    EXPECT_EQ(w->txtICRCodPrv->text(), QStringLiteral("03"));
    EXPECT_EQ(w->lblPrvNombre->text(), QStringLiteral("ALTAVERA"));
    EXPECT_EQ(w->txtICRCodMun->text(), QStringLiteral("001"));
    EXPECT_EQ(w->lblMunNombre->text(), QStringLiteral("VILLANUEVA DE ALTAVERA"));
    // The proposed address is not an edit of the user's: the form opens unmodified, and so with
    // save and undo off.
    EXPECT_FALSE(w->modificado());
    for (const char* id : {"ID_Guardar_Cerrar", "ID_Deshacer", "ID_Borrar"}) EXPECT_FALSE(activa(*w, id)) << id;
    // These depend on a box that is not ticked yet. Each is opened by its own: tenure by the
    // individual holding, the company data by the cooperative or SAT, the description by "other
    // documents".
    for (QWidget* bloqueado :
         std::initializer_list<QWidget*>{w->chkICRExpPri, w->chkICRRegPro, w->txtICRDesReg, w->txtICRRazCoo,
                                         w->txtICRCuoSat, w->chkICRCeInem, w->txtICRDesdoc})
        EXPECT_FALSE(bloqueado->isEnabled()) << bloqueado->objectName().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), w->chkICRExpInd);
    EXPECT_EQ(w->lblMensajes->text(), QStringLiteral(" Marque la casilla si la explotación es individual"));

    // By keyboard: Space ticks "Individual", Tab goes on to what it made available.
    QTest::keyClick(w->chkICRExpInd, Qt::Key_Space);
    EXPECT_TRUE(w->modificado());
    // Sent to whichever widget has the focus. The boxes just enabled are now part of the tab
    // order, so the next stop is one that was locked before the tick.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w->chkICRExpPri);
    QTest::keyClick(w->chkICRExpPri, Qt::Key_Space);
    w->chkICRRegOtr->click();
    ASSERT_TRUE(w->txtICRDesReg->isEnabled());
    VentanasTest::teclea(w->txtICRDesReg, QStringLiteral("APARCERÍA"));
    // A second kind of tenure beside the first: the boxes do not exclude one another, and both
    // have to be cleared when the holding is no longer individual.
    w->chkICRRegArr->click();
    VentanasTest::guardaImagen(w.get(), "frmICR");

    // Unchecked: priority and tenure unchecked and locked, the description emptied.
    w->chkICRExpInd->click();
    // Clearing goes down two levels: unticking "Individual" unticks the tenures, and with the last
    // of them gone the description is emptied and locked as well.
    for (QCheckBox* c : {w->chkICRExpPri, w->chkICRRegPro, w->chkICRRegArr, w->chkICRRegOtr}) {
        EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    }
    EXPECT_TRUE(w->txtICRDesReg->text().isEmpty());
    EXPECT_FALSE(w->txtICRDesReg->isEnabled());

    // Other documents: the description opens, takes the focus, and Enter adds nothing.
    w->chkICROtros->click();
    EXPECT_EQ(QApplication::focusWidget(), w->txtICRDesdoc);
    QTest::keyClicks(w->txtICRDesdoc, QStringLiteral("ESCRITURA"));
    // In a dialog Enter could press a default button or close it; the two checks that follow show
    // that the text is unchanged and the form still open.
    QTest::keyClick(w->txtICRDesdoc, Qt::Key_Return);
    EXPECT_EQ(w->txtICRDesdoc->text(), QStringLiteral("ESCRITURA"));
    EXPECT_TRUE(w->isVisible());
    w->chkICROtros->click();
    EXPECT_TRUE(w->txtICRDesdoc->text().isEmpty());

    // F4 on the municipality opens its look-up.
    bool busqueda = false;
    // The look-up is modal, so its rejection is queued before F4 opens it. The flag shows that the
    // step ran for a look-up that really appeared.
    enDialogo(QStringLiteral("frmLookUp"), [&](QWidget* d) {
        busqueda = true;
        static_cast<QDialog*>(d)->reject();
    });
    w->txtICRCodMun->setFocus();
    QTest::keyClick(w->txtICRCodMun, Qt::Key_F4);
    EXPECT_TRUE(busqueda);
    // The form still holds unsaved changes; the Yes is there for any question asked as it goes
    // away.
    prompter.answers = {Answer::Yes};
}

TEST_F(VentanasZmzd, CooperativesEmptyWhenUncheckedAndRefuseANifAsTheirCif)
{
    auto w = abre<frmICR>(kAbierta);
    w->chkICRExpCoo->click();
    EXPECT_TRUE(w->txtICRRazCoo->isEnabled());
    EXPECT_TRUE(w->chkICRCeInem->isEnabled());
    VentanasTest::teclea(w->txtICRRazCoo, QStringLiteral("COOP DEL VALLE"));
    // The last letter is typed small and read back as a capital. The value is a well-formed NIF,
    // so the message expected is the one for a NIF where a CIF is wanted, not one for a wrong
    // code.
    VentanasTest::teclea(w->txtICRCifCoo, QStringLiteral("12345678z"));
    EXPECT_EQ(w->txtICRCifCoo->text(), QStringLiteral("12345678Z"));
    prompter.log.clear();
    QTest::keyClick(w->txtICRCifCoo, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(prompter.texts(), QStringList{Funciones::kNIFNoCIF});
    EXPECT_EQ(QApplication::focusWidget(), w->txtICRCifCoo);

    // Saved with the NIF still in the field that has the focus: refused by its pending check, nothing written.
    w->chkICRExpInd->click();
    // An individual holding needs its tenure before it can be saved. Giving it leaves the NIF as
    // the cause of the refusal below.
    w->chkICRRegPro->click();
    w->txtICRCifCoo->setFocus();
    const QStringList antes = todo();
    prompter.log.clear();
    // The shortcut does not move the focus, so the field's check on leaving has not run yet. The
    // save has to run it itself, or the NIF would be stored.
    QTest::keyClick(w.get(), Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(prompter.texts(), QStringList{Funciones::kNIFNoCIF});
    EXPECT_EQ(todo(), antes);
    EXPECT_TRUE(w->modificado());

    // The quota's point is a comma.
    VentanasTest::teclea(w->txtICRCuoCoo, QStringLiteral("12.5"));
    EXPECT_EQ(w->txtICRCuoCoo->text(), QStringLiteral("12,5"));
    w->chkICRExpCoo->click();
    // Unticking the cooperative empties its three fields as well as locking them, so no data of a
    // company that is no longer declared can be stored.
    for (QLineEdit* e : {static_cast<QLineEdit*>(w->txtICRRazCoo), static_cast<QLineEdit*>(w->txtICRCifCoo),
                         static_cast<QLineEdit*>(w->txtICRCuoCoo)}) {
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
        EXPECT_FALSE(e->isEnabled()) << e->objectName().toStdString();
    }
    // The employment certificate stays available once offered.
    EXPECT_TRUE(w->chkICRCeInem->isEnabled());
    w->chkICRExpSat->click();
    VentanasTest::teclea(w->txtICRRazSat, QStringLiteral("SAT LOS LLANOS"));
    w->chkICRExpSat->click();
    EXPECT_TRUE(w->txtICRRazSat->text().isEmpty());
    EXPECT_FALSE(w->txtICRRazSat->isEnabled());
    prompter.answers = {Answer::Yes};
}

TEST_F(VentanasZmzd, TheFirstSaveInsertsAndMarksTheApplicationAndTheDeleteClearsTheMark)
{
    // State 1 before the save, so that the 0 in the seal afterwards is the save's doing.
    estado(kPersona, kAbierta, 1);
    auto w = abre<frmICR>(kAbierta);
    w->chkICRExpInd->click();
    prompter.log.clear();
    pulsa(*w, "ID_Guardar_Cerrar");
    // The individual holding is ticked without any tenure. The save gives a warning and, as the
    // count below shows, inserts nothing.
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral(
                                    "Error 4007: Debe indicar el régimen de tenencia de la explotación individual.")});
    EXPECT_EQ(prompter.log[0].icon, Icon::Warning);
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM D00ICR WHERE FICRCODSOL=4")), QStringLiteral("0"));

    w->chkICRRegPro->click();
    w->chkICRExpCoo->click();
    VentanasTest::teclea(w->txtICRRazCoo, QStringLiteral("COOP DEL VALLE"));
    VentanasTest::teclea(w->txtICRCifCoo, QStringLiteral("F30001036"));
    VentanasTest::teclea(w->txtICRCuoCoo, QStringLiteral("12.5"));
    w->chkICRExpSat->click();
    VentanasTest::teclea(w->txtICRRazSat, QStringLiteral("SAT LOS LLANOS"));
    // The same CIF as the cooperative's, on purpose: each is right by itself, and only the
    // comparison of the two refuses the save.
    VentanasTest::teclea(w->txtICRCifSat, QStringLiteral("F30001036"));
    VentanasTest::teclea(w->txtICRCuoSat, QStringLiteral("5"));
    prompter.log.clear();
    pulsa(*w, "ID_Guardar_Cerrar");
    EXPECT_EQ(prompter.texts(), QStringList{Complementarias::kMismoCifCooperativas});
    // Unticking the SAT empties its CIF, which removes the clash without touching the cooperative.
    w->chkICRExpSat->click();
    w->chkICRCeInem->click();
    // A share the remittance file cannot carry is refused, its box taking the focus.
    const struct {
        // One value from each side of the accepted range: 100 is itself already too much, since
        // the share has to be below it, and -99,99 is negative though its size would fit.
        const char* tecleado;
        const char* mensaje;
    } fuera[] = {{"100", "El campo Cuota debe ser menor que 100"}, {"-99,99", "El campo Cuota no puede ser negativo"}};
    for (const auto& c : fuera) {
        SCOPED_TRACE(c.tecleado);
        VentanasTest::teclea(w->txtICRCuoCoo, QString::fromLatin1(c.tecleado));
        // The focus is moved to the address first. Finding it on the share afterwards then shows
        // that the refusal sent it there.
        w->txtICRDomici->setFocus();
        prompter.log.clear();
        pulsa(*w, "ID_Guardar_Cerrar");
        EXPECT_EQ(prompter.texts(), QStringList{QString::fromLatin1(c.mensaje)});
        EXPECT_EQ(QApplication::focusWidget(), w->txtICRCuoCoo);
        EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM D00ICR WHERE FICRCODSOL=4")), QStringLiteral("0"));
    }
    VentanasTest::teclea(w->txtICRCuoCoo, QStringLiteral("12.5"));
    prompter.log.clear();
    pulsa(*w, "ID_Guardar_Cerrar");
    ASSERT_TRUE(prompter.log.isEmpty()) << prompter.texts().join(" | ").toStdString();
    // The field shows a comma but the column holds 12.5 with a point. The leading count shows that
    // the refused attempts left no row behind.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) || '|' || FICRCUOCOO || '|' || FICRCIFCOO || '|' || FICRCEINEM "
                                   "FROM D00ICR WHERE FICRCODSOL=4")),
              QStringLiteral("1|12.5|F30001036|1"));
    // The application itself keeps a mark that it has an allowance form. The first save sets it to
    // 1 and the delete at the end puts it back to 0.
    EXPECT_EQ(de1(kPersona, kAbierta, "FDE1CONIC").toInt(), 1);
    EXPECT_EQ(sello(kPersona, kAbierta), QStringLiteral("0|2013-05-20"));
    EXPECT_FALSE(w->modificado());
    EXPECT_TRUE(activa(*w, "ID_Borrar"));

    // A later save updates the same row.
    w->chkICRCamAnt->click();
    pulsa(*w, "ID_Guardar_Cerrar");
    // Still one row, with the new mark in it: the window remembers that its form is stored and
    // updates it instead of inserting again.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) || '|' || FICRCAMANT FROM D00ICR WHERE FICRCODSOL=4")),
              QStringLiteral("1|1"));
    w.reset();

    w = abre<frmICR>(kAbierta);
    EXPECT_TRUE(w->chkICRExpCoo->isChecked());
    // Loaded, the share has two decimals: 12.5 comes back as "12,50", while just typed it reads
    // "12,5".
    EXPECT_EQ(w->txtICRCuoCoo->text(), QStringLiteral("12,50"));
    EXPECT_TRUE(w->chkICRCeInem->isEnabled());
    EXPECT_FALSE(w->txtICRRazSat->isEnabled());
    EXPECT_EQ(w->lblMunNombre->text(), QStringLiteral("VILLANUEVA DE ALTAVERA"));
    EXPECT_FALSE(w->modificado());

    // Closed: save and delete refused, nothing written.
    estado(kPersona, kAbierta, 2);
    // Closed while the form is open, so the save and the delete must read the state when they run.
    // The change made here gives the save something to write.
    w->chkICRJovAgr->click();
    QStringList antes = todo();
    prompter.log.clear();
    pulsa(*w, "ID_Guardar_Cerrar");
    // Answers are at hand but no question appears in the log: a closed application is refused
    // before the user is asked anything.
    prompter.answers = {Answer::Yes, Answer::Yes};
    pulsa(*w, "ID_Borrar");
    EXPECT_EQ(prompter.texts(), QStringList(2, QStringLiteral("La declaración está cerrada")));
    EXPECT_EQ(todo(), antes);

    // Open: the unsaved changes' question, then the delete's.
    estado(kPersona, kAbierta, 1);
    prompter.log.clear();
    prompter.answers = {Answer::Yes, Answer::Yes};
    pulsa(*w, "ID_Borrar");
    // The order matters: first whether the unsaved change may be lost, then whether the stored
    // data may be deleted.
    EXPECT_EQ(prompter.texts(), (QStringList{Funciones::kSalirSinGuardar, Complementarias::kBorrarDatos}));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM D00ICR WHERE FICRCODSOL=4")), QStringLiteral("0"));
    EXPECT_EQ(de1(kPersona, kAbierta, "FDE1CONIC").toInt(), 0);
    EXPECT_EQ(sello(kPersona, kAbierta), QStringLiteral("0|2013-05-20"));
    EXPECT_FALSE(w->chkICRExpCoo->isChecked());
    // After the delete the form is a new one again, so it proposes the applicant's address instead
    // of staying empty.
    EXPECT_EQ(w->txtICRDomici->text(), QStringLiteral("C/ MAYOR, 1"));
    EXPECT_FALSE(w->modificado());
    EXPECT_FALSE(activa(*w, "ID_Borrar"));
}

// ---------------------------------------------------------------------------------------------------------------
// Administrative checklist

TEST_F(VentanasZmzd, ANewChecklistProposesFromTheDocumentChecklistUnderTheApplicationsHeader)
{
    // Uses the closed application. The checklist is filled in after closing, so its saves go
    // through where the allowance form refuses them.
    auto w = abre<frmControlAdmIC>(kCerrada);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Control Administrativo IC"));
    EXPECT_EQ(w->txtSolNombre->text(), QStringLiteral(" 12345678Z  PÉREZ GIL ANA"));
    EXPECT_EQ(w->txtICRDomici->text(), QStringLiteral(" C/ MAYOR, 1  VILLANUEVA DE ALTAVERA (03001)"));
    EXPECT_EQ(w->txtSolCuenta->text(), QStringLiteral(" 0001 0002 05 0000000001"));
    // The texts of these two boxes are completed with data of the application, the date of birth
    // and the municipality, so the official can compare without opening the form.
    EXPECT_EQ(w->chkFecNac->text(),
              QStringLiteral("Fecha de nacimiento del DNI coincide con la del impreso ayudas ZMZD (05/03/1970)"));
    EXPECT_EQ(w->chkMunICR->text(),
              QStringLiteral("Municipio del certificado igual al de impreso ayudas ZMZD(VILLANUEVA DE ALTAVERA)"));
    // Ticked by the window itself, with nothing stored yet. The second group stays unticked, which
    // shows that the proposal is selective.
    for (QCheckBox* c : {w->chkFotDni, w->chkCerBan, w->chkDocRep, w->chkLiscom})
        EXPECT_TRUE(c->isChecked()) << c->objectName().toStdString();
    for (QCheckBox* c : {w->chkAlegac, w->chkCerEmp, w->chkCerINEM, w->chkDniOk})
        EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
    // Open because the box it depends on, chkDocRep, is among those proposed. The date and the
    // period button are closed for the same reason the other way round.
    EXPECT_TRUE(w->chkfRepOK->isEnabled());
    EXPECT_FALSE(w->txtExINEM->isEnabled());
    EXPECT_FALSE(w->cmdPeriodo->isEnabled());
    EXPECT_FALSE(w->modificado());
    // Printing is off too: there is no stored checklist to print yet.
    for (const char* id : {"ID_Guardar_Cerrar", "ID_Deshacer", "ID_Borrar", "ID_Imprimir"})
        EXPECT_FALSE(activa(*w, id)) << id;
    EXPECT_EQ(w->herramienta(QStringLiteral("ID_Notas"))->toolTip(),
              QStringLiteral("Notas sobre este solicitante (Alt+N)"));
    VentanasTest::guardaImagen(w.get(), "frmControlAdmIC");

    // Every box marks the checklist modified, these three as well.
    for (QCheckBox* c : {w->chkDniOk, w->chkAlegac}) {
        SCOPED_TRACE(c->objectName().toStdString());
        c->click();
        EXPECT_TRUE(w->modificado());
        EXPECT_TRUE(activa(*w, "ID_Guardar_Cerrar"));
        // The undo asks before dropping the change. With nothing stored, it goes back to the
        // proposal.
        prompter.answers = {Answer::Yes};
        pulsa(*w, "ID_Deshacer");
        EXPECT_FALSE(c->isChecked());
        EXPECT_FALSE(w->modificado());
    }
    w->chkCerEmp->click();
    pulsa(*w, "ID_Guardar_Cerrar");
    // Changed after a save: a box has to mark the checklist modified over a stored row as well as
    // over a proposal.
    w->chkMunICR->click();
    EXPECT_TRUE(w->modificado());
    EXPECT_TRUE(activa(*w, "ID_Guardar_Cerrar"));
    prompter.answers = {Answer::Yes};
}

TEST_F(VentanasZmzd, TheChecklistsBoxesLockTheirDependentsAndABadDateKeepsTheFocus)
{
    auto w = abre<frmControlAdmIC>(kCerrada);
    w->chkCerEmp->click();
    w->chkMunICR->click();
    // Ticking chkDomDni makes the other two needless: both are unticked, not just locked, so no
    // stale tick is stored.
    w->chkDomDni->click();
    EXPECT_FALSE(w->chkCerEmp->isChecked());
    EXPECT_FALSE(w->chkCerEmp->isEnabled());
    EXPECT_FALSE(w->chkMunICR->isChecked());
    EXPECT_FALSE(w->chkMunICR->isEnabled());
    w->chkDomDni->click();
    EXPECT_TRUE(w->chkCerEmp->isEnabled());
    // Unticking it opens only chkCerEmp. chkMunICR depends in turn on chkCerEmp, which came back
    // unticked, so it stays locked.
    EXPECT_FALSE(w->chkMunICR->isEnabled());

    // It was proposed ticked, so this click unticks it and closes its dependent.
    w->chkDocRep->click();
    EXPECT_FALSE(w->chkfRepOK->isEnabled());

    w->chkCerINEM->click();
    ASSERT_TRUE(w->txtExINEM->isEnabled());
    // Eight digits are enough: the field puts in the separators, 15032013 becoming 15/03/2013.
    VentanasTest::teclea(w->txtExINEM, QStringLiteral("15032013"));
    EXPECT_EQ(w->txtExINEM->text(), QStringLiteral("15/03/2013"));
    w->chkCerINEM->click();
    EXPECT_TRUE(w->txtExINEM->text().isEmpty());
    EXPECT_FALSE(w->txtExINEM->isEnabled());

    EXPECT_FALSE(w->cmdPeriodo->isEnabled());
    w->chkPerDes->click();
    EXPECT_TRUE(w->cmdPeriodo->isEnabled());
    w->chkPerDes->click();
    EXPECT_FALSE(w->cmdPeriodo->isEnabled());

    // A date that is none: told as the box is left, and the focus stays.
    VentanasTest::teclea(w->txtAdiFeCadu, QStringLiteral("31/02/2031"));
    prompter.log.clear();
    QTest::keyClick(w->txtAdiFeCadu, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Formato de fecha incorrecto")});
    EXPECT_EQ(prompter.log[0].icon, Icon::Critical);
    EXPECT_EQ(QApplication::focusWidget(), w->txtAdiFeCadu);
    // Nor is it saved.
    prompter.log.clear();
    // Saved by the shortcut, with the focus still in the date, so the save must make the check
    // that leaving the field would make. The count that follows shows that nothing was written.
    QTest::keyClick(w.get(), Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Formato de fecha incorrecto")});
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM D00ADI")), QStringLiteral("0"));
    VentanasTest::teclea(w->txtAdiFeCadu, QStringLiteral("31122031"));
    pulsa(*w, "ID_Guardar_Cerrar");
    // The date is stored year first. The three marks read 0, 0 and 1: chkDocRep was unticked
    // above, its dependent was left unticked, and chkLiscom is as proposed.
    EXPECT_EQ(valor(QStringLiteral("SELECT FADIFECADU || '|' || FADIDOCREP || FADIFREPOK || FADILISCOM FROM D00ADI")),
              QStringLiteral("2031-12-31|001"));
    w.reset();
    w = abre<frmControlAdmIC>(kCerrada);
    EXPECT_EQ(w->txtAdiFeCadu->text(), QStringLiteral("31/12/2031"));
    // The lock is worked out again from the stored marks, not just when a box is clicked.
    EXPECT_FALSE(w->chkfRepOK->isEnabled());
    EXPECT_TRUE(activa(*w, "ID_Borrar"));
    EXPECT_TRUE(activa(*w, "ID_Imprimir"));
}

TEST_F(VentanasZmzd, ThePeriodDialogPutsItsMonthsIntoTheChecklistWhichItsSaveStores)
{
    auto w = abre<frmControlAdmIC>(kCerrada);
    // The button is open only while this box is ticked. The checklist is saved first, so that the
    // copy of the tables below already holds its row.
    w->chkPerDes->click();
    pulsa(*w, "ID_Guardar_Cerrar");
    const QStringList guardado = todo();

    bool visto = false;
    // Queued before the button is pressed. Inside the step the dialog is open and the click that
    // opened it has not returned.
    enDialogo(QStringLiteral("frmSinParo"), [&](QWidget* d) {
        visto = true;
        auto* s = static_cast<frmSinParo*>(d);
        EXPECT_EQ(s->windowTitle(), QStringLiteral("Período sin percibir desempleo"));
        EXPECT_FALSE(s->herramienta(QStringLiteral("ID_Guardar_Cerrar"))->isEnabled());
        // The first three months of the first year. Each is stored as two letters, so they end up
        // as "ENFEMA".
        for (size_t m : {0u, 1u, 2u}) s->chkMeses1[m]->click();
        EXPECT_TRUE(s->herramienta(QStringLiteral("ID_Guardar_Cerrar"))->isEnabled());
        // Months without their year.
        s->pulsaHerramienta(QStringLiteral("ID_Salir"));
        // Leaving with months ticked but no year is refused: the dialog stays open and the focus
        // goes to the missing year. The second year is checked in the same way.
        EXPECT_EQ(prompter.texts(), QStringList{Complementarias::kFaltaAno});
        EXPECT_EQ(prompter.log[0].icon, Icon::Critical);
        EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(s->focusWidget(), s->txtAdiAno1);
        QTest::keyClicks(s->txtAdiAno1, QStringLiteral("2012"));
        // Counted from zero, so 11 is December, stored as "DC" for the second year.
        s->chkMeses2[11]->click();
        prompter.log.clear();
        s->pulsaHerramienta(QStringLiteral("ID_Salir"));
        EXPECT_EQ(prompter.texts(), QStringList{Complementarias::kFaltaAno});
        EXPECT_EQ(s->focusWidget(), s->txtAdiAno2);
        s->txtAdiAno2->setText(QStringLiteral("2013"));
        VentanasTest::guardaImagen(s, "frmSinParo");
        // Saving does what leaving does.
        s->pulsaHerramienta(QStringLiteral("ID_Guardar_Cerrar"));
        EXPECT_FALSE(s->isVisible());
        // If the save had not closed the dialog, this would: the button's click could not return
        // otherwise, and the test would hang instead of failing.
        if (s->isVisible()) s->reject();
    });
    prompter.log.clear();
    w->cmdPeriodo->click();
    ASSERT_TRUE(visto);
    // Only the checklist's row holds them until it is saved.
    EXPECT_EQ(todo(), guardado);
    EXPECT_TRUE(w->modificado());
    // The checklist now differs from its stored row, so printing waits until the months are saved
    // with it.
    EXPECT_FALSE(activa(*w, "ID_Imprimir"));
    pulsa(*w, "ID_Guardar_Cerrar");
    EXPECT_EQ(valor(QStringLiteral("SELECT FADIANO1 || '|' || FADIMESES1 || '|' || FADIANO2 || '|' || FADIMESES2 FROM "
                                   "D00ADI")),
              QStringLiteral("2012|ENFEMA|2013|DC"));

    // Shown again as stored; closed by its close box it passes nothing; undo of the checklist drops what it passed.
    enDialogo(QStringLiteral("frmSinParo"), [&](QWidget* d) {
        auto* s = static_cast<frmSinParo*>(d);
        EXPECT_EQ(s->txtAdiAno1->text(), QStringLiteral("2012"));
        EXPECT_TRUE(s->chkMeses1[2]->isChecked());
        EXPECT_FALSE(s->chkMeses1[3]->isChecked());
        EXPECT_TRUE(s->chkMeses2[11]->isChecked());
        EXPECT_FALSE(s->herramienta(QStringLiteral("ID_Deshacer"))->isEnabled());
        // A month ticked and then dropped: the close box, unlike the leave tool, passes nothing
        // back, so the checklist stays unmodified.
        s->chkMeses1[5]->click();
        s->close();
    });
    w->cmdPeriodo->click();
    EXPECT_FALSE(w->modificado());
    enDialogo(QStringLiteral("frmSinParo"), [&](QWidget* d) {
        auto* s = static_cast<frmSinParo*>(d);
        EXPECT_FALSE(s->chkMeses1[5]->isChecked());
        s->chkMeses1[5]->click();
        // The same month again, left by the leave tool this time. It reaches the checklist, which
        // becomes modified but is not saved.
        s->pulsaHerramienta(QStringLiteral("ID_Salir"));
    });
    w->cmdPeriodo->click();
    EXPECT_TRUE(w->modificado());
    prompter.answers = {Answer::Yes};
    pulsa(*w, "ID_Deshacer");
    enDialogo(QStringLiteral("frmSinParo"), [&](QWidget* d) {
        auto* s = static_cast<frmSinParo*>(d);
        // Read from the checklist after its undo, so the month passed before is gone. Leaving
        // without a change does not mark the checklist modified.
        EXPECT_FALSE(s->chkMeses1[5]->isChecked());
        s->pulsaHerramienta(QStringLiteral("ID_Salir"));
    });
    w->cmdPeriodo->click();
    EXPECT_FALSE(w->modificado());
}

TEST_F(VentanasZmzd, PrintingNeedsASavedUnchangedChecklistAndStampsTodayOnceThePrinterTookIt)
{
    // The capture post is stored before the window opens; the name of its official is looked for
    // in the printed sheet further down.
    Funciones::PuestoCaptura puesto{QStringLiteral("103000001"), QStringLiteral("OFICINA"),
                                    QStringLiteral("MARTA RÍOS"), QStringLiteral("00000000T"),
                                    QStringLiteral("TÉCNICA")};
    ASSERT_FALSE(Funciones::GuardaPuestoCaptura(datos, puesto));
    auto w = abre<frmControlAdmIC>(kCerrada);
    w->chkDniOk->click();
    pulsa(*w, "ID_Guardar_Cerrar");
    ASSERT_TRUE(activa(*w, "ID_Imprimir"));
    // Any unsaved change turns printing off, so the paper cannot differ from the stored checklist.
    // The undo turns it back on.
    w->chkImpFir->click();
    EXPECT_FALSE(activa(*w, "ID_Imprimir"));
    prompter.answers = {Answer::Yes};
    pulsa(*w, "ID_Deshacer");
    ASSERT_TRUE(activa(*w, "ID_Imprimir"));

    // Cancelled: nothing.
    FakePrinterChoice cancela;
    // The printer dialog is shown once and cancelled: nothing reaches the printer, and the control
    // date stays null, read here as "nula".
    cancela.cancel = true;
    w->impresora = &cancela;
    pulsa(*w, "ID_Imprimir");
    EXPECT_EQ(cancela.dialogs, 1);
    EXPECT_TRUE(cancela.received.empty());
    EXPECT_EQ(valor(QStringLiteral("SELECT ifnull(FADIFECCON, 'nula') FROM D00ADI")), QStringLiteral("nula"));

    // A printer that fails: reported, the stored date as it was.
    FakePrinterChoice falla;
    // The first print fails. The date must not be written before the printer has taken the sheet,
    // or the checklist would say it had been printed.
    falla.failOn = 1;
    w->impresora = &falla;
    prompter.errors.clear();
    pulsa(*w, "ID_Imprimir");
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors[0].number, 482);
    EXPECT_EQ(valor(QStringLiteral("SELECT ifnull(FADIFECCON, 'nula') FROM D00ADI")), QStringLiteral("nula"));

    FakePrinterChoice impresora;
    // With this variable set, the sheet is also written as a PDF in that folder; without it no
    // file is asked for, and the checks are the same.
    const QString carpeta = qEnvironmentVariable("SURCANO_SHOTS");
    if (!carpeta.isEmpty()) impresora.file = QDir(carpeta).filePath(QStringLiteral("rptAdi.pdf"));
    w->impresora = &impresora;
    pulsa(*w, "ID_Imprimir");
    ASSERT_EQ(impresora.received.size(), 1u);
    // The line break on both sides makes the whole line match, not a part of it. The sheet has the
    // year in two digits, 20/05/13, while the table keeps 2013-05-20.
    EXPECT_TRUE(impresora.received[0].dump.contains(QStringLiteral("\ntxtAdiFecCon: 20/05/13\n")));
    EXPECT_TRUE(impresora.received[0].dump.contains(QStringLiteral("\ntxtADIDniOK: X\n")));
    EXPECT_TRUE(impresora.received[0].dump.contains(QStringLiteral("\nlblResponsable: MARTA RÍOS\n")));
    EXPECT_EQ(valor(QStringLiteral("SELECT FADIFECCON FROM D00ADI")), QStringLiteral("2013-05-20"));
    // The date is written straight to the stored row, so printing leaves no unsaved change and the
    // sheet can be printed again.
    EXPECT_FALSE(w->modificado());
    EXPECT_TRUE(activa(*w, "ID_Imprimir"));

    // Changed after printing: saved without a control date, printable again.
    w->chkTituOk->click();
    pulsa(*w, "ID_Guardar_Cerrar");
    // The date read as "nula" joined to the new mark, 1. The earlier date belonged to the contents
    // that were printed, so the changed checklist loses it.
    EXPECT_EQ(valor(QStringLiteral("SELECT ifnull(FADIFECCON, 'nula') || FADITITUOK FROM D00ADI")),
              QStringLiteral("nula1"));
    EXPECT_TRUE(activa(*w, "ID_Imprimir"));
}

TEST_F(VentanasZmzd, DeletingTheChecklistAsksAndProposesItAgain)
{
    auto w = abre<frmControlAdmIC>(kCerrada);
    // One proposed box is unticked and one not proposed is ticked, so the stored checklist differs
    // from the proposal both ways and the return to it can be seen.
    w->chkFotDni->click();
    w->chkDniOk->click();
    pulsa(*w, "ID_Guardar_Cerrar");
    prompter.log.clear();
    prompter.answers = {Answer::No};
    pulsa(*w, "ID_Borrar");
    EXPECT_EQ(prompter.texts(), QStringList{Complementarias::kBorrarControl});
    EXPECT_EQ(prompter.log[0].icon, Icon::Warning);
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM D00ADI")), QStringLiteral("1"));
    prompter.answers = {Answer::Yes};
    pulsa(*w, "ID_Borrar");
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM D00ADI")), QStringLiteral("0"));
    // Both boxes are back to the proposal, not to what was saved, and the window is as for a
    // checklist not yet stored.
    EXPECT_TRUE(w->chkFotDni->isChecked());
    EXPECT_FALSE(w->chkDniOk->isChecked());
    EXPECT_FALSE(activa(*w, "ID_Borrar"));
    EXPECT_FALSE(activa(*w, "ID_Imprimir"));
    EXPECT_FALSE(w->modificado());

    // The applicant's notes.
    bool notas = false;
    enDialogo(QStringLiteral("frmNotas"), [&](QWidget* d) {
        notas = true;
        static_cast<QDialog*>(d)->reject();
    });
    pulsa(*w, "ID_Notas");
    EXPECT_TRUE(notas);
}

// ---------------------------------------------------------------------------------------------------------------
// Allegation documents

TEST_F(VentanasZmzd, AllegationDocumentsOpenEmptyAndTheirFirstSaveInsertsEveryMark)
{
    auto w = abre<frmAlegaDatos>(kModificacion);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Documentos de la alegación"));
    EXPECT_EQ(w->lblSolicitante->text(), QStringLiteral(" 12345678Z  Solicitud: 2"));
    // Asserted and not merely expected: the lookups by name below use the boxes without checking
    // that they were found.
    ASSERT_EQ(w->casillas.size(), 41);
    for (QCheckBox* c : w->casillas) EXPECT_FALSE(c->isChecked());
    EXPECT_FALSE(activa(*w, "ID_Borrar"));
    EXPECT_FALSE(activa(*w, "ID_Guardar_Cerrar"));
    EXPECT_EQ(w->txtDocOtros->maxLength(), 255);
    // The captions are broken into lines to fit the window. The breaks become spaces in a copy, so
    // the wording can be compared without depending on where each line ends.
    const auto titulo = [&](const char* nombre) {
        return w->documento(QLatin1String(nombre))->text().replace(QLatin1Char('\n'), QLatin1Char(' '));
    };
    EXPECT_EQ(titulo("txtDocGen4"), QStringLiteral("Documentación acreditativa del respresentante legal"));
    EXPECT_EQ(titulo("txtDocAmb7"), QStringLiteral("Acta o escritura de constitución de la sociedad  o CB."));
    EXPECT_EQ(
        titulo("txtDocGan3"),
        QStringLiteral("Fotocopia del Libro de Registro de explotaciones de otras CC.AA (a los efectos de la ayuda "
                       "Vaca Nodriza, Ayuda especifica ovino y caprino para compensar desventajas específicas)."));
    // Not every box sits in its group's frame: this one hangs from the window itself, while its
    // neighbour number 17 is in the agri-environmental frame.
    EXPECT_EQ(w->documento(QStringLiteral("txtDocAmb18"))->parentWidget(), w.get());
    EXPECT_EQ(w->documento(QStringLiteral("txtDocAmb17"))->parentWidget(), w->fraAgroambientales);
    EXPECT_EQ(w->documento(QStringLiteral("txtDocZmz2"))->parentWidget(), w->fraZmzd);
    EXPECT_EQ(w->fraOtros->title(), QStringLiteral("OTROS DOCUMENTOS (Indicar cuales)"));

    // By keyboard: Space ticks the box that has the focus, Alt+G saves.
    estado(kPersona, kModificacion, 1);
    w->documento(QStringLiteral("txtDocZmz2"))->setFocus();
    QTest::keyClick(w->documento(QStringLiteral("txtDocZmz2")), Qt::Key_Space);
    // Angle quotes, accents, a semicolon and small letters: this free text has to come back
    // exactly as typed, with no capitals forced on it.
    const QString otros = QStringLiteral("Plano «catastral» de 1998, copia; acta nº 12");
    VentanasTest::teclea(w->txtDocOtros, otros);
    QTest::keyClick(w.get(), Qt::Key_G, Qt::AltModifier);
    EXPECT_TRUE(prompter.log.isEmpty()) << prompter.texts().join(" | ").toStdString();
    // One row, then three marks: 1 for the ticked box and 0 for two others. Unticked boxes are
    // stored as 0, since a null among them would make the whole result null.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) || '|' || FALDOCZMD2 || FALDOCZMD1 || FALDOCAMB23 || '|' || "
                                   "FALDOCOTRO FROM D00ALD")),
              QStringLiteral("1|100|") + otros);
    EXPECT_EQ(sello(kPersona, kModificacion), QStringLiteral("0|2013-05-20"));
    EXPECT_TRUE(activa(*w, "ID_Borrar"));
    VentanasTest::guardaImagen(w.get(), "frmAlegaDatos");
    w.reset();
    w = abre<frmAlegaDatos>(kModificacion);
    EXPECT_EQ(w->txtDocOtros->text(), otros);
    EXPECT_TRUE(w->documento(QStringLiteral("txtDocZmz2"))->isChecked());
    EXPECT_FALSE(w->modificado());
}

TEST_F(VentanasZmzd, AllegationDocumentsUndoAndDeleteAsTheOtherWindows)
{
    ASSERT_TRUE(guardaAlegacion(kPersona, kModificacion));
    auto w = abre<frmAlegaDatos>(kModificacion);
    QCheckBox* gen1 = w->documento(QStringLiteral("txtDocGen1"));
    QCheckBox* amb5 = w->documento(QStringLiteral("txtDocAmb5"));
    ASSERT_TRUE(gen1->isChecked());
    // One box is ticked and one stored as ticked is cleared, so that the undo has to restore in
    // both directions.
    amb5->click();
    gen1->click();
    // No keeps the changes and the window modified; only the second undo, answered Yes, goes back
    // to the stored marks.
    prompter.answers = {Answer::No};
    pulsa(*w, "ID_Deshacer");
    EXPECT_TRUE(amb5->isChecked());
    EXPECT_FALSE(gen1->isChecked());
    EXPECT_TRUE(w->modificado());
    prompter.answers = {Answer::Yes};
    pulsa(*w, "ID_Deshacer");
    EXPECT_FALSE(amb5->isChecked());
    EXPECT_TRUE(gen1->isChecked());
    EXPECT_FALSE(w->modificado());

    // Closed: save and delete refused, nothing written.
    estado(kPersona, kModificacion, 3);
    amb5->click();
    const QStringList antes = todo();
    prompter.log.clear();
    // Neither answer is needed: the log holds two refusals and no question, and the tables are
    // unchanged.
    prompter.answers = {Answer::Yes, Answer::Yes};
    pulsa(*w, "ID_Guardar_Cerrar");
    pulsa(*w, "ID_Borrar");
    EXPECT_EQ(prompter.texts(), QStringList(2, QStringLiteral("La declaración está cerrada")));
    EXPECT_EQ(todo(), antes);

    // Open: deleted after the questions and stamped; then saved with nothing ticked.
    estado(kPersona, kModificacion, 1);
    prompter.log.clear();
    prompter.answers = {Answer::Yes, Answer::Yes};
    pulsa(*w, "ID_Borrar");
    EXPECT_EQ(prompter.texts(), (QStringList{Funciones::kSalirSinGuardar, Complementarias::kBorrarDatos}));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM D00ALD")), QStringLiteral("0"));
    EXPECT_EQ(sello(kPersona, kModificacion), QStringLiteral("0|2013-05-20"));
    for (QCheckBox* c : w->casillas) EXPECT_FALSE(c->isChecked());
    EXPECT_FALSE(activa(*w, "ID_Borrar"));
    EXPECT_FALSE(w->modificado());
    // After the delete, saving is available although nothing is ticked or modified: a row with no
    // document marked can be stored.
    pulsa(*w, "ID_Guardar_Cerrar");
    QStringList suma;
    // Adds up every mark column in one query, "a + b + ...". The sum is 0 only if none is ticked,
    // and a single null column would make the whole result null, so it also shows that every mark
    // was written.
    for (const QString& m : Complementarias::MarcasAlegacion()) suma << m;
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) || '|' || (%1) FROM D00ALD").arg(suma.join(QStringLiteral(" + ")))),
              QStringLiteral("1|0"));
}

TEST_F(VentanasZmzd, TheThreeWindowsAreOpenedThroughTheRegistry)
{
    Complementarias::RegistraEntradas();
    Complementarias::RegistraVentanas();
    for (const QString& n :
         {Complementarias::kFrmICR, Complementarias::kFrmControlAdmIC, Complementarias::kFrmAlegaDatos}) {
        SCOPED_TRACE(n.toStdString());
        EXPECT_TRUE(EntryPoints::available(n));
        bool visto = false;
        // The entry's name is also the object name of its window, which is how the step finds the
        // dialog.
        enDialogo(n, [&](QWidget* d) {
            visto = true;
            auto* v = static_cast<VentanaComplementaria*>(d);
            EXPECT_EQ(v->LetCifNif, kPersona);
            // Only the checklist takes the applicant's name; the cast leaves the other two windows
            // out of this check.
            if (auto* c = qobject_cast<frmControlAdmIC*>(d)) {
                EXPECT_EQ(c->LetSolicitante, QStringLiteral("PÉREZ GIL ANA"));
                EXPECT_EQ(c->txtSolNombre->text(), QStringLiteral(" 12345678Z  PÉREZ GIL ANA"));
            }
            // Closing is what lets the entry's call return. The flag then shows that a window
            // really opened, and not only that the call succeeded.
            v->close();
        });
        EntryCall llamada(datos, prompter);
        // Here the application goes as a number and not as text with a leading space. The three
        // windows get the same set of properties, including the name that only one of them uses.
        llamada.propiedades = {{QStringLiteral("LetCifNif"), kPersona},
                               {QStringLiteral("LetSolicitante"), QStringLiteral("PÉREZ GIL ANA")},
                               {QStringLiteral("LetSolicitud"), kCerrada}};
        EXPECT_TRUE(EntryPoints::call(n, llamada));
        EXPECT_TRUE(visto);
    }
    Complementarias::RegistraEntradas();
}

}  // namespace
