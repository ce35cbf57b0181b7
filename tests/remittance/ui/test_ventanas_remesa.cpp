/*
 * Drives the remittance windows with clicks and keys and checks captions, tool states, messages,
 * files and database rows. The probe for media, the data folder, the browser and the incidence
 * window are replaced before a window is shown, because opening it already works on the folders.
 * Answers to questions are queued before the tool that asks is triggered, as the run does not
 * return in between. The windows for applications and for incidence sheets share the helpers at
 * the top through VentanaRemesa. Tests of a killed run leave a folder half done, then open the
 * window or log on and look at the folder again.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <zip.h>

#include "remittance/fichas_remesa.h"
#include "remittance/oficina_remesa.h"
#include "remittance/proceso_remesar.h"
#include "remittance/ui/frmCertificadoEnvioFicha.h"
#include "remittance/ui/frmCertificadoEnvioRemesa.h"
#include "remittance/ui/frmExportarDatosGeograficos.h"
#include "remittance/ui/frmIncidenciasRemesado.h"
#include "remittance/ui/frmRemesarIncidencias.h"
#include "remittance/ui/frmRemesarPAC.h"
#include "shell/report/report_export.h"
#include "shell/session/funciones_globales.h"
#include "shell/session/listas.h"
#include "shell/ui/campo_ruta.h"
#include "shell/ui/comandos_principal.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/frmLogon.h"
#include "shell/text/paths.h"
#include "support/fake_report_sink.h"
#include "support/passwords_test.h"
#include "support/report_pdf.h"
#include "support/ventanas_test.h"

namespace {

// With SURCANO_SHOTS set to a folder, each window's picture is kept there for a look.
void fotografia(QWidget* w, const char* nombre)
{
    const QString carpeta = qEnvironmentVariable("SURCANO_SHOTS");
    if (carpeta.isEmpty()) return;
    QDir().mkpath(carpeta);
    // Lets pending layout and painting happen first, so the picture shows the window as it stands.
    QApplication::processEvents();
    w->grab().save(QDir(carpeta).filePath(QLatin1String(nombre) + QStringLiteral(".png")));
}

// Keys and focus go to the active window, so it is activated and waited for before a test types
// into it. The result of the wait is discarded: a window that does not become active is not
// reported here.
void enPantalla(QWidget* w)
{
    w->show();
    QApplication::setActiveWindow(w);
    (void)QTest::qWaitForWindowActive(w);
    QApplication::processEvents();
}

// A remittance window on the office's media probe and data folder, shown; the pages it opens kept and the
// incidence windows it shows counted.
void muestraEnOficina(VentanaRemesa& v, OficinaRemesa& oficina, QList<QUrl>& abiertas, int& mostradas)
{
    // Set before the window is shown, since showing it may already look at folders. The window
    // keeps the address of the probe and references to the list and the counter, so these must
    // live as long as it can use them.
    v.sonda = &oficina.sonda;
    v.carpetaDatos = oficina.carpetaDatos.path();
    v.abreWeb = [&abiertas](const QUrl& u) {
        abiertas << u;
        // true says that the browser started. The tests that need a failed browser put in a
        // function answering false, which makes the window show the address instead.
        return true;
    };
    v.muestraIncidencias = [&mostradas](const QList<Remesar::IncidenciaRemesa>&) { ++mostradas; };
    enPantalla(&v);
}

// A run whose applicants another connected user holds: the run asks, the user does not go on, and the applicant is
// left with its incidence. The other user stays connected while the answer is kept.
HeldFile remesaConBloqueoAjeno(VentanaRemesa& v, OficinaRemesa& oficina)
{
    v.txtDestino->setText(oficina.destino.path());
    // The user must be present as well as named in Bloqueo. The returned object is what keeps that
    // user connected, so a caller that dropped it would end the situation being tested.
    HeldFile otro = Presence::take(oficina.t.folder(), QStringLiteral("0002"), nullptr);
    oficina.t.exec(QStringLiteral("UPDATE D00SOL SET Bloqueo = '0002'"));
    // Used up in order: Ok to the number of items selected, No to the question about the locked
    // applicant.
    oficina.prompter.answers = {Answer::Ok, Answer::No};
    v.herramienta(QStringLiteral("ID_Remesar"))->trigger();
    return otro;
}

// The run with nothing selected (the grid's selection emptied without a click or a key checking it) while the send
// folder holds a copy that a run of this database left unrecorded: the last run's incidences stay at hand, nothing
// is asked, and only the putting right is done. True when the copy is gone.
bool remesaSinSeleccion(VentanaRemesa& v, OficinaRemesa& oficina)
{
    // Number 20 is recorded by none of the tests that use this, so the copy counts as left by an
    // interrupted run and has to be removed.
    const QString sinRegistrar = QDir(oficina.envio).filePath(oficina.copiaAnotada(20, oficina.datos.ahora()));
    EXPECT_TRUE(QDir().mkpath(oficina.envio));
    EXPECT_FALSE(TextFile::writeLines(sinRegistrar, {QStringLiteral("20")}));
    const QList<Remesar::IncidenciaRemesa> antes = v.incidencias();
    const int filas = v.jgrRemesar->rowCount();
    // Emptied here so that a later entry can come only from the run without a selection. A caller
    // that still needs the earlier messages must copy them first.
    oficina.prompter.log.clear();
    v.jgrRemesar->view()->clearSelection();
    // Called directly instead of through its tool, so the outcome does not depend on whether the
    // tool happens to be enabled after the selection was emptied.
    v.ProcesoRemesar();
    EXPECT_TRUE(oficina.prompter.log.isEmpty());
    EXPECT_EQ(v.incidencias().size(), antes.size());
    EXPECT_TRUE(v.herramienta(QStringLiteral("ID_Incidencias"))->isEnabled());
    EXPECT_EQ(v.jgrRemesar->rowCount(), filas);
    // Returned rather than checked here, so the caller's own line fails when the copy is still
    // there.
    return !QFileInfo::exists(sinRegistrar);
}

// The folder typed, nothing selected; then the search, from the folder by its key (Ctrl+B), chooses the applicant
// of row fila: that row is selected alone and the tools follow it as after a click.
void buscaTrasLaCarpeta(VentanaRemesa& v, const QString& carpeta, const QString& cif, int fila)
{
    const auto activa = [&](const char* id) { return v.herramienta(QLatin1String(id))->isEnabled(); };
    v.busca = [&](const QString&) { return cif; };
    VentanasTest::teclea(v.txtDestino->edit(), carpeta);
    // The starting point must hold, or the checks below would prove nothing: a folder is given and
    // no row is selected, so the remit tool is still off. If the search then enables it, the
    // selection is what did it.
    ASSERT_TRUE(v.jgrRemesar->selectedRows().isEmpty());
    ASSERT_FALSE(activa("ID_Remesar"));
    // Sent to the field being edited, not to the window: the search key has to work while the
    // clerk is still in the folder field, and must leave the typed text alone.
    QTest::keyClick(v.txtDestino->edit(), Qt::Key_B, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(v.jgrRemesar->selectedRows(), QList<int>{fila});
    EXPECT_TRUE(activa("ID_Remesar"));
    EXPECT_TRUE(activa("ID_Notas"));
    EXPECT_EQ(v.txtDestino->text(), carpeta);
}

// The applications' window over two closed applications, one of kPersona and one of kGanadero. The
// window is made by abre and not by SetUp, so a test can first change the data or the web address.
class VentanaRemesar : public ::testing::Test, public OficinaRemesa {
protected:
    std::unique_ptr<frmRemesarPAC> w;
    QList<QUrl> abiertas;
    int incidenciasMostradas = 0;

    void abre(bool especial = false)
    {
        // Called again, this makes the new window before the old one is destroyed, so both exist
        // for a moment. Especial is set after construction and before showing, which is when title
        // and list are expected to follow it.
        w = std::make_unique<frmRemesarPAC>(datos, sesion, &prompter, &impresora);
        w->Especial = especial;
        muestraEnOficina(*w, *this, abiertas, incidenciasMostradas);
    }
    void pulsa(int fila, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // The grid's rows are converted to a model index, because the view knows positions by
        // index. visualRect is measured in the viewport, so the click goes to the viewport and not
        // to the view around it.
        const QModelIndex i = w->jgrRemesar->model()->indexOfDataRow(fila);
        ASSERT_TRUE(i.isValid());
        const QRect r = w->jgrRemesar->view()->visualRect(i);
        QTest::mouseClick(w->jgrRemesar->view()->viewport(), Qt::LeftButton, m, r.center());
        QApplication::processEvents();
    }
    bool activa(const char* id) { return w->herramienta(QLatin1String(id))->isEnabled(); }
    // The first row of that applicant, or -1 when the list does not hold one. With two
    // applications of one applicant the second is expected at the next row.
    int fila(const QString& cif)
    {
        for (int f = 0; f < w->jgrRemesar->rowCount(); ++f)
            if (w->jgrRemesar->model()->value(f, 0).toString() == cif) return f;
        return -1;
    }
    void SetUp() override
    {
        // The address is a static shared by the whole test program. It is cleared before and after
        // each test, so that one left by a test does not open pages in another.
        Funciones::sIxenWeb.clear();
        // A negative answer means that the application could not be closed, and the window would
        // then list fewer rows than the tests count on.
        ASSERT_GE(cierra(kPersona), 0);
        ASSERT_GE(cierra(kGanadero), 0);
    }
    void TearDown() override { Funciones::sIxenWeb.clear(); }
};

TEST_F(VentanaRemesar, TheCriteriaCaptionFollowsTheProvinceAndTheBoxes)
{
    abre();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Remesar"));
    EXPECT_TRUE(w->vseCriterios->isVisible());
    EXPECT_EQ(w->lblCriterio->text(), QStringLiteral("Listado de  para TODAS las provincias"));
    EXPECT_EQ(w->jgrRemesar->rowCount(), 2);
    EXPECT_EQ(w->lblNumero->text(), QStringLiteral("2 Solicitudes"));
    // The province of the applications and, last, "TODAS", which is the one chosen at the start.
    // One Key_Up therefore goes from index 1 to index 0, ALTAVERA.
    ASSERT_EQ(w->cbPrv->count(), 2);
    EXPECT_EQ(w->cbPrv->itemText(0), QStringLiteral("ALTAVERA"));
    EXPECT_EQ(w->cbPrv->currentText(), QStringLiteral("TODAS"));
    EXPECT_EQ(w->jgrRemesar->model()->value(0, Remesar::kProvincia).toString(), QStringLiteral("ALTAVERA"));
    fotografia(w.get(), "frmRemesarPAC");

    w->cbPrv->setFocus();
    QTest::keyClick(w->cbPrv, Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(w->cbPrv->currentText(), QStringLiteral("ALTAVERA"));
    // The caption is expected at the click itself, before the apply button is pressed. The boxes
    // left unticked are named too, as "NO" or "SIN".
    w->chkPAC->click();
    EXPECT_EQ(w->lblCriterio->text(),
              QStringLiteral("Listado de  para la provincia de ALTAVERA,PAC,NO AGROAMBIENTAL,SIN SUPERFICIES,SIN "
                             "GANADERIA,SIN ayuda ZMZD,CERRADAS"));
    // Applied, each box filters both ways: here every flag unticked but "Incluir REMESADAS".
    w->chkPAC->click();
    w->chkRemesadas->click();
    w->cmdAplicarCriterio->click();
    // Counted with the test's own query instead of a written number, so the expectation follows
    // the flags the fixture stores. States 2, 3 and 4 are taken in because the remitted ones were
    // included above, and each flag has to be 0 because its box is unticked.
    const int sinMarcas =
        t.scalar(QStringLiteral(
                     "SELECT count(*) FROM D00DEC C JOIN D00DE1 U ON U.FDE1CIFNIF = C.FDECCIFNIF AND "
                     "U.FDE1CODSOL = C.FDECCODSOL JOIN D00DE2 D ON D.FDE2CIFNIF = C.FDECCIFNIF AND D.FDE2CODSOL = "
                     "C.FDECCODSOL WHERE D.FDE2ESTPAC IN (2, 3, 4) AND U.FDE1MODIFI = 0 AND C.FDECSOLPAC = 0 AND "
                     "C.FDECSOLAMB = 0 AND U.FDE1SUPERFI = 0 AND U.FDE1GANADE = 0 AND U.FDE1CONIC = 0 AND "
                     "U.FDE1COMREM = 0"))
            .toInt();
    EXPECT_EQ(w->jgrRemesar->rowCount(), sinMarcas);
    EXPECT_EQ(w->lblCriterio->text(),
              QStringLiteral("Listado de  para la provincia de ALTAVERA,NO PAC,NO AGROAMBIENTAL,SIN SUPERFICIES,SIN "
                             "GANADERIA,SIN ayuda ZMZD,CERRADAS Y/O REMESADAS"));
    // Drops the boxes but keeps the province, hence a caption of its own for ALTAVERA. With index
    // 1, "TODAS", the same button gives back the caption the window opened with, double space
    // included.
    w->cmdTodos->click();
    EXPECT_EQ(w->lblCriterio->text(),
              QStringLiteral("Listado de DECLARACIONES disponibles en la provincia de ALTAVERA"));
    EXPECT_EQ(w->jgrRemesar->rowCount(), 2);
    w->cbPrv->setCurrentIndex(1);
    w->cmdTodos->click();
    EXPECT_EQ(w->lblCriterio->text(), QStringLiteral("Listado de  para TODAS las provincias"));
}

TEST_F(VentanaRemesar, TheSacrificeBoxFollowsTheBeetBoxAndChangesNothing)
{
    abre();
    // Found by its object name, unlike the other boxes, which are reached through the window's
    // members. A change of that name makes the test stop at the next line.
    auto* caja = w->findChild<QCheckBox*>(QStringLiteral("chkSacrificio"));
    ASSERT_TRUE(caja);
    EXPECT_EQ(caja->text(), QString::fromUtf8("Sólo Sacrificio"));
    EXPECT_EQ(caja->parentWidget(), w->vseCriterios);
    EXPECT_TRUE(caja->isVisible());
    // Beside "Sólo comp. remolacha", and next to it in keyboard order, before the apply button.
    EXPECT_EQ(caja->y(), w->chkComREM->y());
    EXPECT_GT(caja->x(), w->chkComREM->x());
    // Tab is followed from the beet box to this one and on to the apply button, so a widget put
    // between them in the tab order breaks the test.
    w->chkComREM->setFocus();
    QTest::keyClick(w->chkComREM, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), caja);
    QTest::keyClick(caja, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w->cmdAplicarCriterio);
    // Ticked, it rewrites no caption.
    w->cbPrv->setCurrentIndex(0);
    // Brings the caption to a known text before the box is ticked, so that an unchanged caption
    // afterwards has a meaning.
    w->cmdTodos->click();
    const QString criterio = w->lblCriterio->text();
    ASSERT_EQ(criterio, QStringLiteral("Listado de DECLARACIONES disponibles en la provincia de ALTAVERA"));
    caja->click();
    EXPECT_TRUE(caja->isChecked());
    EXPECT_EQ(w->lblCriterio->text(), criterio);
    EXPECT_EQ(w->jgrRemesar->rowCount(), 2);
}

TEST_F(VentanaRemesar, ToolsFollowTheSelectionAndTheTarget)
{
    abre();
    EXPECT_FALSE(activa("ID_Remesar"));
    EXPECT_FALSE(activa("ID_Notas"));
    EXPECT_FALSE(activa("ID_Incidencias"));
    // One row selected is enough for the notes. Remitting also needs a target, and no folder has
    // been given yet.
    pulsa(0);
    EXPECT_TRUE(activa("ID_Notas"));
    EXPECT_FALSE(activa("ID_Remesar"));
    EXPECT_FALSE(w->chkFormatear->isEnabled());
    w->txtDestino->edit()->setFocus();
    // Typed with a separator at the end and the focus kept in the field: the remit tool has to
    // react while typing, not first on leaving the field.
    QTest::keyClicks(w->txtDestino->edit(), destino.path() + QLatin1Char('/'));
    EXPECT_TRUE(activa("ID_Remesar"));
    EXPECT_FALSE(w->chkFormatear->isEnabled());
    EXPECT_FALSE(w->chkFormatear->isChecked());
    // The notes of the one row selected, its applicant locked meanwhile.
    QString notasDe, nombreNotas, bloqueoEnNotas;
    // The lock is read inside the callback because it lasts as long as the notes are shown. Once
    // the tool's trigger returns it is gone, which the empty Bloqueo checked further down
    // confirms.
    w->muestraNotas = [&](const QString& cif, const QString& nombre) {
        notasDe = cif;
        nombreNotas = nombre;
        bloqueoEnNotas = bloqueo(cif);
    };
    w->herramienta(QStringLiteral("ID_Notas"))->trigger();
    EXPECT_EQ(notasDe, kGanadero);
    EXPECT_EQ(nombreNotas, QStringLiteral("GARCÍA LÓPEZ LUIS"));
    EXPECT_EQ(bloqueoEnNotas, QStringLiteral("0001"));
    EXPECT_TRUE(bloqueo(kGanadero).isEmpty());
    // The second row joins the first. Notes belong to one applicant, so the tool goes off with two
    // rows.
    pulsa(1, Qt::ControlModifier);
    EXPECT_EQ(w->jgrRemesar->selectedRows().size(), 2);
    EXPECT_FALSE(activa("ID_Notas"));
    // Leaving the field drops one trailing separator.
    w->jgrRemesar->view()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->txtDestino->text(), destino.path());
    // The telematic target needs no folder: the field is emptied and disabled, and remitting is
    // possible at once. Going back to files leaves the field empty, so the tool goes off again
    // although the rows are still selected.
    w->optInternet->click();
    EXPECT_TRUE(w->txtDestino->text().isEmpty());
    EXPECT_FALSE(w->txtDestino->edit()->isEnabled());
    EXPECT_TRUE(activa("ID_Remesar"));
    w->optFichero->click();
    EXPECT_FALSE(activa("ID_Remesar"));
    EXPECT_TRUE(prompter.log.isEmpty());
}

// A run of every closed application, to the send folder or to a folder the clerk typed, killed once its recording
// committed, before its copy took its final name; then the next log-on, or opening the window, with nothing left to
// send and no folder typed: the folder holds exactly the recorded remittances, finally named, and a copy that a run
// of this database left unrecorded is gone.
TEST_F(VentanaRemesar, ALogOnOrOpeningTheWindowGivesAKilledRunsRecordedCopyItsFinalName)
{
    // Another user of the office, sending from the same folder.
    t.exec(QStringLiteral("INSERT INTO M00USU (Id, FUSUCODIGO, FUSUNOMBRE, FUSUPASS, FUSUTIPUSU, FUSUDIRENV) "
                          "VALUES (200, '0002', 'ANA', ?, 'N', ?)"),
           {Passwords::hashAtLowCost(QStringLiteral("clave")), envio});
    // Where the run sent its copy, and whether the log-on or the opening of the window has to
    // finish its work.
    struct Caso {
        bool telematica;
        bool logOn;
    };
    // Grows with the telematic runs only, since these share the send folder. A run to a typed
    // folder gets a folder of its own by its number, which is why antes is empty for it.
    QStringList recibidas;  // in the send folder
    // The four cases take 12, 13, 14 and 15. In the third, the send folder holds the finished file
    // of 12, the working copy of 14 and the unrecorded copy 20; afterwards it must hold 12 and 14.
    int numero = 12;        // the applications are remitted again by each run
    // The window before the log-ons: a log-on changes the database's user.
    for (const Caso& c : {Caso{true, false}, Caso{false, false}, Caso{true, true}, Caso{false, true}}) {
        SCOPED_TRACE(QStringLiteral("telemática %1, entrada %2").arg(c.telematica).arg(c.logOn).toStdString());
        // Killed after the commit: the database has the remittance, but its copy still has a
        // temporary name. This is the state in which the copy must be kept and renamed, not
        // removed.
        ASSERT_TRUE(remesaMatada("D00REM", Muerte::Confirmada, [&](Remesar::ServiciosRemesa& s) {
            (void)Remesar::ProcesoRemesar(s, {persona1(), ganadero1()}, {c.telematica, destino.path(), false}, false);
        }));
        const QString carpeta = c.telematica ? envio : carpetaRemesa(numero);
        const QString sinRegistrar = copiaAnotada(20, datos.ahora());
        // The opposite state in the same folder: a copy marked as this database's, with number 20,
        // which the database does not have. It must go, while the recorded copy next to it must
        // stay.
        ASSERT_FALSE(TextFile::writeLines(QDir(carpeta).filePath(sinRegistrar), {QStringLiteral("20")}));
        const QStringList antes = c.telematica ? recibidas : QStringList();
        ASSERT_EQ(temporales(carpeta, fichero(numero)).size(), 1);
        // Makes sure of the starting state: no finished file of this number yet. Otherwise the
        // check after the log-on could succeed without anything having been done.
        ASSERT_EQ(ficheros(carpeta),
                  antes + QStringList({temporales(carpeta, fichero(numero)).value(0), sinRegistrar}));
        if (c.logOn) {
            tSesion suya;
            frmLogon logon(datos, suya, &prompter);
            // exec() blocks until the dialog closes, so the typing and the click are queued
            // beforehand and run inside its event loop. If the log-on is refused the dialog is
            // still visible, and reject() ends exec() so that the test fails instead of waiting
            // for ever.
            QTimer::singleShot(0, &logon, [&] {
                logon.txtUsuario->setText(QStringLiteral("ANA"));
                logon.txtPassword->setText(QStringLiteral("clave"));
                QTest::mouseClick(logon.cmdAceptar, Qt::LeftButton);
                if (logon.isVisible()) logon.reject();
            });
            ASSERT_EQ(logon.exec(), QDialog::Accepted) << prompter.texts().join(QLatin1Char('|')).toStdString();
        } else {
            abre();
            // The field is empty, so the folder that is put right must be known from somewhere
            // other than what the clerk typed.
            EXPECT_TRUE(w->txtDestino->text().isEmpty());
        }
        EXPECT_EQ(ficheros(carpeta), antes + QStringList{fichero(numero)});
        // The copy is complete and not just renamed: both applicants' blocks are in it, kGanadero
        // first, although the run was given kPersona first.
        EXPECT_EQ(bloques(QDir(carpeta).filePath(fichero(numero))), QStringList({kGanadero, kPersona}));
        EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.value(0).description.toStdString();
        EXPECT_TRUE(marcaLibre());
        if (c.telematica) recibidas << fichero(numero);
        ++numero;
    }
}

// A marker beside the working file of a recorded remittance (as runs that removed it after their recording left it
// when they were stopped in between): the next log-on removes it, in the program's own data folder, and leaves one
// whose number is not recorded.
TEST_F(VentanaRemesar, ALogOnRemovesTheMarkerOfARecordedRemittancesWorkingFile)
{
    // The program's data folder, a fresh one under a home of the test's own.
    QTemporaryDir casa;
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(casa.path()));
    // Puts HOME back at the end of the scope, also when an ASSERT leaves the test early. Being
    // declared after casa, it is destroyed first, so HOME no longer points to the temporary folder
    // when that is deleted.
    struct Vuelve {
        QByteArray home;
        ~Vuelve() { qputenv("HOME", home); }
    } vuelve{home};
    t.exec(QStringLiteral("INSERT INTO M00USU (Id, FUSUCODIGO, FUSUNOMBRE, FUSUPASS, FUSUTIPUSU) "
                          "VALUES (200, '0002', 'ANA', ?, 'N')"),
           {Passwords::hashAtLowCost(QStringLiteral("clave"))});
    Remesar::ServiciosRemesa s = servicios();
    // With no data folder given, the run works in the program's own, under the changed HOME. The
    // log-on looks there as well, so both have to meet in the same place.
    s.carpetaDatos.clear();
    ASSERT_TRUE(Remesar::ProcesoRemesar(s, {persona1()}, {true, destino.path(), false}, false).registrada)
        << prompter.texts().join(QLatin1Char('|')).toStdString();
    const QDir remesas(QDir(Paths::userDataDir()).filePath(QStringLiteral("RemesasPac")));
    const QString doce = remesas.filePath(QStringLiteral("Remesa12/") + fichero(12));
    const QString veinte = remesas.filePath(QStringLiteral("Remesa20/") + fichero(20));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(veinte).path()));
    // A working file for number 20 without a recorded remittance behind it, made from the one of
    // 12. The two now differ only in whether the database knows their number.
    ASSERT_TRUE(QFile::copy(doce, veinte));
    for (const QString& f : {doce, veinte}) ASSERT_FALSE(TextFile::writeLines(f + QStringLiteral(".pendiente"), {}));

    tSesion suya;
    frmLogon logon(datos, suya, &prompter);
    QTimer::singleShot(0, &logon, [&] {
        logon.txtUsuario->setText(QStringLiteral("ANA"));
        logon.txtPassword->setText(QStringLiteral("clave"));
        QTest::mouseClick(logon.cmdAceptar, Qt::LeftButton);
        if (logon.isVisible()) logon.reject();
    });
    ASSERT_EQ(logon.exec(), QDialog::Accepted) << prompter.texts().join(QLatin1Char('|')).toStdString();

    // Three files are left of four: the marker of 12 is gone, and the marker of 20 stays. Both
    // working files are kept.
    EXPECT_EQ(ficheros(remesas.path()),
              QStringList({QStringLiteral("Remesa12/") + fichero(12), QStringLiteral("Remesa20/") + fichero(20),
                           QStringLiteral("Remesa20/") + fichero(20) + QStringLiteral(".pendiente")}));
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.value(0).description.toStdString();
}

TEST_F(VentanaRemesar, TheWebButtonWithoutAnAddressSaysItIsNotConfigured)
{
    abre();
    w->sspIxenWEB->click();
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("La dirección de la web de remesa telemática no está configurada.")});
    EXPECT_TRUE(abiertas.isEmpty());
    prompter.log.clear();
    // Given after the window was opened: the button reads the address when it is clicked, not when
    // the window is made.
    Funciones::sIxenWeb = QStringLiteral("https://remesas.example.org/envio");
    w->sspIxenWEB->click();
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_EQ(abiertas, QList<QUrl>({QUrl(QStringLiteral("https://remesas.example.org/envio"))}));
    // A browser that does not start. The message has to carry the address itself, so that the
    // clerk can type it in another way.
    w->abreWeb = [](const QUrl&) { return false; };
    w->sspIxenWEB->click();
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral(
                                    "EL programa no ha podido acceder a la página web de remesa telemática , intente "
                                    "acceder a la siguiente dirección https://remesas.example.org/envio usando su "
                                    "navegador de internet habitual")});
}

TEST_F(VentanaRemesar, ATelematicRunMarksTheRowsAndOpensThePageWhenThereIsOne)
{
    Funciones::sIxenWeb = QStringLiteral("https://remesas.example.org/envio");
    abre();
    pulsa(0);
    pulsa(1, Qt::ControlModifier);
    w->optInternet->click();
    w->herramienta(QStringLiteral("ID_Remesar"))->trigger();
    ASSERT_TRUE(w->ultimaRemesa().registrada) << prompter.texts().join(QLatin1Char('|')).toStdString();
    // The rows are expected in the list after the run, with the new state and number, and the
    // database is asked too: the text in the grid and state 4 in the table must say the same.
    for (const QString& cif : {kPersona, kGanadero}) {
        EXPECT_EQ(w->jgrRemesar->model()->value(fila(cif), Remesar::kEstado).toString(),
                  QStringLiteral("REMESADA TELEMATICAMENTE"));
        EXPECT_EQ(w->jgrRemesar->model()->value(fila(cif), Remesar::kRemesa).toInt(), 12);
        EXPECT_EQ(de2(cif, "FDE2ESTPAC").toInt(), 4);
    }
    // One page for the run, however many applicants it had; here there were two.
    EXPECT_EQ(abiertas.size(), 1);
    EXPECT_FALSE(activa("ID_Incidencias"));
    EXPECT_FALSE(w->barTrabajando->isVisible());
}

TEST_F(VentanaRemesar, ATelematicRunWithoutAnAddressOpensNothingAndSaysNothingOfIt)
{
    abre();
    pulsa(0);
    w->optInternet->click();
    w->herramienta(QStringLiteral("ID_Remesar"))->trigger();
    ASSERT_TRUE(w->ultimaRemesa().registrada) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(abiertas.isEmpty());
    // The exact list of messages, so an added one about the missing address would fail. The web
    // button does complain about it, but there the clerk asked for the page.
    EXPECT_EQ(prompter.texts(), QStringList({QStringLiteral("Se ha seleccionado 1 solicitud para remesar"),
                                             QStringLiteral("Remesa finalizada")}));
}

// Whether the hourglass was on at each question, at the printer dialog and at the target's check.
bool reloj() { return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor; }

// Notes the cursor before passing the call on, at the moment when a user would see the question.
// Texts and queued answers still work as in FakePrompter.
class AvisosConCursor : public FakePrompter {
public:
    QList<bool> relojes;
    Answer ask(const QString& text, Buttons b, Answer defaultAnswer, Icon icon, const QString& title) override
    {
        relojes << reloj();
        return FakePrompter::ask(text, b, defaultAnswer, icon, title);
    }
    void message(const QString& text, Icon icon, const QString& title) override
    {
        relojes << reloj();
        FakePrompter::message(text, icon, title);
    }
};

// The same for the printer dialog: the cursor is noted first, then the base class answers as
// usual.
class ImpresoraConCursor : public FakePrinterChoice {
public:
    QList<bool> relojes;

protected:
    bool askPrinter(PrintSettings& settings, QString& chosenFile) override
    {
        relojes << reloj();
        return FakePrinterChoice::askPrinter(settings, chosenFile);
    }
};

class SondaConCursor : public SondaPrueba {
public:
    // mutable because tipo is const in the base class and still has to add an entry at each call.
    mutable QList<bool> relojes;
    FuncionesDisco::Soporte tipo(const QString& c) const override
    {
        relojes << reloj();
        return SondaPrueba::tipo(c);
    }
};

TEST_F(VentanaRemesar, TheRunShowsTheHourglassWhileItWorksAndTheArrowWhileItAsks)
{
    AvisosConCursor avisos;
    ImpresoraConCursor papel;
    SondaConCursor disco;
    // Built by hand and not with abre, which would give it the fixture's own prompter, printer and
    // probe, and those do not note the cursor.
    w = std::make_unique<frmRemesarPAC>(datos, sesion, &avisos, &papel);
    w->sonda = &disco;
    w->carpetaDatos = carpetaDatos.path();
    enPantalla(w.get());
    pulsa(0);
    w->txtDestino->setText(destino.path());
    w->herramienta(QStringLiteral("ID_Remesar"))->trigger();
    ASSERT_TRUE(w->ultimaRemesa().registrada) << avisos.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(avisos.texts(), QStringList({QStringLiteral("Se ha seleccionado 1 solicitud para remesar"),
                                           QStringLiteral("Remesa finalizada")}));
    // Two entries for two messages, the number selected at the start and the end of the run, both
    // under the arrow. Comparing whole lists also fails if a question is added.
    EXPECT_EQ(avisos.relojes, QList<bool>({false, false}));
    EXPECT_EQ(papel.relojes, QList<bool>{false});
    // The target is judged before the print dialog, a moment under the arrow, and again once the number is taken.
    EXPECT_EQ(disco.relojes, QList<bool>({false, true}));
    // Override cursors are a stack in Qt, so a set without its restore would leave the hourglass
    // on after the run.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(VentanaRemesar, SearchAndNavigationMoveTheCurrentRow)
{
    abre();
    ASSERT_EQ(w->jgrRemesar->rowCount(), 2);
    QString origen;
    QString elegido = kPersona;
    // Takes both variables by reference, so the later steps change the applicant chosen without
    // replacing the function, and what the window passed in can be read afterwards.
    w->busca = [&](const QString& o) {
        origen = o;
        return elegido;
    };
    // The list has kGanadero first and kPersona last, so the moves to last, first and previous can
    // be told apart with two rows.
    w->herramienta(QStringLiteral("ID_Ultimo"))->trigger();
    EXPECT_EQ(w->jgrRemesar->currentRow(), fila(kPersona));
    w->herramienta(QStringLiteral("ID_Primerregistro"))->trigger();
    EXPECT_EQ(w->jgrRemesar->currentRow(), fila(kGanadero));
    w->herramienta(QStringLiteral("ID_Buscar"))->trigger();
    EXPECT_EQ(origen, Funciones::kBusquedaSolicitantes);
    EXPECT_EQ(w->jgrRemesar->currentRow(), fila(kPersona));
    // The search hands the focus to the grid, so the arrow keys go on from the row found.
    EXPECT_TRUE(w->jgrRemesar->view()->hasFocus());
    // An applicant the list does not hold, or no choice, leaves the row where it was.
    for (const QString& otro : {QStringLiteral("99999999R"), QString()}) {
        elegido = otro;
        w->herramienta(QStringLiteral("ID_Buscar"))->trigger();
        EXPECT_EQ(w->jgrRemesar->currentRow(), fila(kPersona));
    }
    w->herramienta(QStringLiteral("ID_Anterior"))->trigger();
    EXPECT_EQ(w->jgrRemesar->currentRow(), fila(kGanadero));
    EXPECT_TRUE(prompter.log.isEmpty());
}

TEST_F(VentanaRemesar, TheToolsFollowARowTheSearchMakesCurrent)
{
    abre();
    buscaTrasLaCarpeta(*w, destino.path(), kPersona, fila(kPersona));
}

TEST_F(VentanaRemesar, ARunWithIncidencesEnablesTheirTool)
{
    abre();
    sonda.error = 0;
    pulsa(0);
    const HeldFile otro = remesaConBloqueoAjeno(*w, *this);
    EXPECT_FALSE(w->ultimaRemesa().registrada);
    // Shown once by the run itself. The tool then shows the same incidences again, which brings
    // the count to 2.
    EXPECT_EQ(incidenciasMostradas, 1);
    EXPECT_TRUE(activa("ID_Incidencias"));
    w->herramienta(QStringLiteral("ID_Incidencias"))->trigger();
    EXPECT_EQ(incidenciasMostradas, 2);
    // A run without a selection must not wipe the incidences. Reading the list again, just below,
    // is what discards them and turns their tool off.
    EXPECT_TRUE(remesaSinSeleccion(*w, *this));
    w->herramienta(QStringLiteral("ID_Actualizar"))->trigger();
    EXPECT_FALSE(activa("ID_Incidencias"));
    EXPECT_TRUE(abiertas.isEmpty());
}

TEST_F(VentanaRemesar, TwoApplicationsOfOneApplicantLeaveOneSelectedByMouseOrKeyboard)
{
    // A second closed application of the same applicant, number 3. The list then has three rows,
    // and the two of kPersona are neighbours, at a and a + 1.
    ASSERT_TRUE(guardaSolicitud(cabecera(kPersona, 3, {"FDECPUNICO"})));
    paginas(kPersona, 3, {{QStringLiteral("FIMPNDG"), 1}, {QStringLiteral("FIMPNLISTC"), 1}}, QStringLiteral("03"));
    ASSERT_GE(cierra(kPersona, 3), 0);
    abre();
    ASSERT_EQ(w->jgrRemesar->rowCount(), 3);
    const int a = fila(kPersona);
    pulsa(a);
    pulsa(a + 1, Qt::ControlModifier);
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("No puede remesar varias solicitudes de un mismo solicitante")});
    // The refusal takes out the row just added and keeps the one selected before.
    EXPECT_EQ(w->jgrRemesar->selectedRows(), QList<int>{a});

    // By keyboard: Shift+Down extends the selection over the same applicant's next row.
    prompter.log.clear();
    pulsa(a);
    // Extends the selection without a mouse click, so the rule has to be applied when the
    // selection changes and not in a click handler alone. Here the test asks for one row left, not
    // for which one.
    QTest::keyClick(w->jgrRemesar->view(), Qt::Key_Down, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("No puede remesar varias solicitudes de un mismo solicitante")});
    EXPECT_EQ(w->jgrRemesar->selectedRows().size(), 1);
    // The letter the telematic target's caption marks chooses it (Alt+T is "Atrás").
    const QKeySequence telematica = QKeySequence::mnemonic(w->optInternet->text());
    // mnemonic() gives an empty sequence when the caption marks no letter, and there would be no
    // first key to send below.
    ASSERT_FALSE(telematica.isEmpty());
    EXPECT_NE(telematica, QKeySequence(Qt::ALT | Qt::Key_T));
    QTest::keyClick(w.get(), telematica[0].key(), Qt::AltModifier);
    QTest::qWait(200);  // a mnemonic clicks as an animated click does
    EXPECT_TRUE(w->optInternet->isChecked());
    // The row kept after the refusal counts as selected: choosing the telematic target is enough
    // to enable remitting.
    EXPECT_TRUE(activa("ID_Remesar"));
}

TEST_F(VentanaRemesar, TheSpecialRemittanceListsRemittedApplicationsToo)
{
    // Remitted before the window opens. Both applications must then be listed although the box for
    // remitted ones is not ticked and, with the criteria hidden, could not be.
    ASSERT_TRUE(remesa({ganadero1()}).registrada);
    abre(true);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Remesa de solicitudes incompletas"));
    EXPECT_FALSE(w->vseCriterios->isVisible());
    EXPECT_EQ(w->lblCriterio->text(), QStringLiteral("Listado de  para TODAS las provincias\nRemesa específica para "
                                                     "solicitudes incompletas dentro del plazo de presentación."));
    EXPECT_EQ(w->jgrRemesar->rowCount(), 2);
    EXPECT_EQ(w->jgrRemesar->model()->value(fila(kGanadero), Remesar::kEstado).toString(), QStringLiteral("REMESADA"));
    // The sugar-beet column has no value in this list, so it is checked for null and not for 0.
    EXPECT_TRUE(w->jgrRemesar->model()->value(fila(kGanadero), Remesar::kSoloREM).isNull());
    fotografia(w.get(), "frmRemesarPAC_especial");
    // The whole window inside the screen.
    const QRect pantalla = w->screen()->availableGeometry();
    // frameGeometry includes the title bar and borders, which also have to fit on the screen.
    EXPECT_TRUE(pantalla.contains(w->frameGeometry()))
        << w->frameGeometry().width() << "x" << w->frameGeometry().height();
}

// Every tool of the remittance windows is reached from the keyboard.
TEST_F(VentanaRemesar, EveryToolOfTheRemittanceWindowsAnswersItsKey)
{
    FakeReportSink informes;
    // Takes either kind of remittance window, since auto accepts both pointer types. The keys
    // tried may trigger real tools, and with these replacements they open neither a browser nor an
    // incidence window.
    const auto remesa = [&](auto w) {
        w->sonda = &sonda;
        w->carpetaDatos = carpetaDatos.path();
        w->abreWeb = [](const QUrl&) { return true; };
        w->muestraIncidencias = [](const QList<Remesar::IncidenciaRemesa>&) {};
        return w;
    };
    // Each entry has a function that makes the window instead of a finished one, so a window is
    // created when its turn comes.
    VentanasTest::compruebaTeclas({
        {"frmRemesarPAC",
         [&] { return remesa(std::make_unique<frmRemesarPAC>(datos, sesion, &prompter, &impresora)); }},
        {"frmRemesarIncidencias",
         [&] { return remesa(std::make_unique<frmRemesarIncidencias>(datos, sesion, &prompter, &impresora)); }},
        {"frmIncidenciasRemesado", [&] { return std::make_unique<frmIncidenciasRemesado>(&informes); }},
        {"frmCertificadoEnvioRemesa",
         [&] { return std::make_unique<frmCertificadoEnvioRemesa>(datos, &prompter, &informes); }},
        {"frmCertificadoEnvioFicha",
         [&] { return std::make_unique<frmCertificadoEnvioFicha>(datos, &prompter, &informes); }},
    });
}

TEST(VentanaIncidencias, ListsTheIncidencesOrSaysThereAreNoneAndPrintsThem)
{
    FakeReportSink informes;
    frmIncidenciasRemesado v(&informes);
    enPantalla(&v);
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Incidencias en el proceso de Remesado"));
    // Without incidences the list is not empty: it has one row that says so. Code that counts
    // incidences cannot use the number of rows.
    ASSERT_EQ(v.jgrIncidencias->rowCount(), 1);
    EXPECT_EQ(v.jgrIncidencias->model()->value(0, 0).toString(), QStringLiteral("..."));
    EXPECT_EQ(v.jgrIncidencias->model()->value(0, 1).toString(), QStringLiteral("-"));
    EXPECT_EQ(v.jgrIncidencias->model()->value(0, 2).toString(), QStringLiteral("No hay ninguna incidencia"));
    // Replaces the row that said there were none: two incidences give two rows, not three. Both
    // belong to the same applicant and application and are not merged.
    v.SetIncidencias({{QStringLiteral("11111111H"), QStringLiteral("Código de entidad incorrecto (103000001)"), 1},
                      {QStringLiteral("11111111H"), QStringLiteral("Error de coherencia"), 1}});
    ASSERT_EQ(v.jgrIncidencias->rowCount(), 2);
    EXPECT_EQ(v.jgrIncidencias->model()->value(1, 2).toString(), QStringLiteral("Error de coherencia"));
    fotografia(&v, "frmIncidenciasRemesado");
    v.herramienta(QStringLiteral("ID_Imprimir"))->trigger();
    ASSERT_EQ(informes.shown.size(), 1u);
    EXPECT_EQ(informes.shown[0].caption, QStringLiteral("Informe de Incidencias en el Proceso de Remesado"));
    // The report is looked at twice: the dump shows the text given to each field, and the PDF text
    // shows what reaches the page.
    const QString d = ReportExport::dump(informes.shown[0].document);
    EXPECT_TRUE(d.contains(QStringLiteral("txtIncidencia: Código de entidad incorrecto (103000001)\n")));
    EXPECT_TRUE(d.contains(QStringLiteral("txtIncidencia: Error de coherencia\n")));
    const QString pagina = TextoPdf(informes.shown[0].document, QStringLiteral("rptIncidenciasRemesas"));
    EXPECT_TRUE(pagina.contains(QStringLiteral("11111111H"))) << pagina.toStdString();
    EXPECT_TRUE(pagina.contains(QStringLiteral("Error de coherencia")));
    v.herramienta(QStringLiteral("ID_Atras"))->trigger();
    EXPECT_FALSE(v.isVisible());
}

namespace {

// Incidences of a run: one that says what to do at length, others short.
QList<Remesar::IncidenciaRemesa> incidenciasLargasYCortas()
{
    // The first text comes from the program's own function for the two codes, so its length
    // follows the real wording. The other two are shorter, so rows of different heights meet in
    // one list.
    return {{QStringLiteral("11111111H"), Remesar::IncidenciaCodigoImpreso(12345, 54321), 1},
            {QStringLiteral("22222222J"),
             QStringLiteral("Ficha 3 no remesada porque el solicitante estaba bloqueado por otro usuario"), 3},
            {QStringLiteral("33333333P"), QStringLiteral("Error de coherencia"), 1}};
}

}  // namespace

// An incidence says what to do about it: at the window's own size each text reads whole, wrapped in its row; a
// narrower window wraps it again.
TEST(VentanaIncidencias, EveryTextReadsWholeAtTheWindowsSize)
{
    frmIncidenciasRemesado v;
    v.SetIncidencias(incidenciasLargasYCortas());
    enPantalla(&v);
    fotografia(&v, "frmIncidenciasRemesado_largas");
    QTreeView* vista = v.jgrIncidencias->view();
    // The room an item view leaves at each side of a cell's text. With a style metric of 2 it is
    // 3, and a cell 300 wide has 294 for the text; measuring with the full width could give a line
    // too few.
    const int margen = vista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vista) + 1;
    // The first width is read before the loop resizes the window, so it is the window's own. At
    // 480 the texts need more lines and the rows must grow.
    for (const int ancho : {v.width(), 480}) {
        SCOPED_TRACE(ancho);
        v.resize(ancho, v.height());
        QApplication::processEvents();
        QApplication::processEvents();  // the rows laid out again once the widths settled
        for (int f = 0; f < v.jgrIncidencias->rowCount(); ++f) {
            const QModelIndex celda = v.jgrIncidencias->model()->indexOfDataRow(f).siblingAtColumn(2);
            const QString texto = celda.data().toString();
            SCOPED_TRACE(texto.toStdString());
            const QRect r = vista->visualRect(celda);
            // The height of 10000 is there so that it sets no limit: the text wraps at the cell's
            // width and takes the height it needs, which the row must reach.
            const QRect escrito =
                vista->fontMetrics().boundingRect(QRect(0, 0, r.width() - 2 * margen, 10000), Qt::TextWordWrap, texto);
            EXPECT_GE(r.height(), escrito.height());
            // A row high enough could still reach below the visible part, so the whole cell has to
            // be inside the viewport, without scrolling.
            EXPECT_TRUE(vista->viewport()->rect().contains(r));
        }
    }
}

// Each incidence is read whole under the list as the clerk goes through it with the keys, as in every list of findings.
TEST(VentanaIncidencias, EachIncidenceIsReadWholeUnderTheListFromTheKeyboard)
{
    frmIncidenciasRemesado v;
    v.SetIncidencias(incidenciasLargasYCortas());
    // The column is looked up by its name, so the check holds if the order of the columns changes.
    EXPECT_EQ(VentanasTest::textoCompletoSigue(&v, v.jgrIncidencias->view(),
                                               v.jgrIncidencias->columnIndex(QStringLiteral("Incidencia"))),
              QStringList());
    v.jgrIncidencias->setCurrentRow(0);  // the long one, for a look
    VentanasTest::guardaImagen(&v, "frmIncidenciasRemesado_texto_completo");
}

class VentanaGeografica : public ::testing::Test, public OficinaRemesa {};

TEST_F(VentanaGeografica, ExportsIntoTheChosenFolderByKeyboard)
{
    // One parcel of the applicant, so that the export has something to write.
    fila(QStringLiteral("D00PCA"), {{"FPCACIFNIF", kPersona},
                                    {"FPCACODPRV", "03"},
                                    {"FPCACODMUN", "005"},
                                    {"FPCAPOLIGO", 7},
                                    {"FPCAPARCE", 12},
                                    {"FPCARECINT", 3},
                                    {"FPCANUMORD", 1},
                                    {"FPCASUPCAT", 0.29}});
    AvisosConCursor avisos;
    SondaConCursor disco;
    frmExportarDatosGeograficos v(datos, &avisos);
    v.sonda = &disco;
    // Replaces the folder dialog and checks the title it would have had. Key_F4 in the field asks
    // for it, and the path it answers goes into the field.
    v.eligeCarpeta = [this](const QString& titulo) {
        EXPECT_EQ(titulo, QStringLiteral("Seleccione el directorio donde se creará el fichero"));
        return destino.path();
    };
    enPantalla(&v);
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Exportar datos geográficos"));
    v.txtDestino->edit()->setFocus();
    QTest::keyClick(v.txtDestino->edit(), Qt::Key_F4);
    EXPECT_EQ(v.txtDestino->text(), destino.path());
    fotografia(&v, "frmExportarDatosGeograficos");
    // Queued before Return, because the export asks its question while that key press is being
    // handled.
    avisos.answers = {Answer::Yes};
    QTest::keyClick(v.txtDestino->edit(), Qt::Key_Return);
    EXPECT_EQ(avisos.texts().last(), QStringLiteral("El fichero se ha creado con éxito."))
        << avisos.texts().join(QLatin1Char('|')).toStdString();
    // The hourglass only while the file is written.
    EXPECT_EQ(avisos.relojes, QList<bool>({false, false}));
    // The target is judged once here, under the arrow; a remittance judges it twice.
    EXPECT_EQ(disco.relojes, QList<bool>{false});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The entity code names both the folder made in the target and the ZIP inside it.
    EXPECT_TRUE(
        QFileInfo::exists(QDir(destino.path()).filePath(QStringLiteral("DatosGeograficos103010001/103010001.ZIP"))));
    // After a finished export the bar is back at 0 and the status text is blank, ready for another
    // one.
    EXPECT_EQ(v.barProgreso->value(), 0);
    EXPECT_TRUE(v.lblEstado->text().isEmpty());
}

// The window that remits incidence sheets, over three PAC sheets and an IC one, all closed.
class VentanaRemesarFichas : public ::testing::Test, public OficinaFichas {
protected:
    std::unique_ptr<frmRemesarIncidencias> w;
    QList<QUrl> abiertas;
    int incidenciasMostradas = 0;

    void SetUp() override
    {
        Funciones::sIxenWeb.clear();
        // Four incidences are imported, but a sheet is made for three applicants below. The list
        // is therefore expected to have three rows, without kOtra.
        importaDiagnostico({incidencia(kPersona, 1, 1964), incidencia(kGanadero, 2, 1964), incidencia(kOtra, 3, 1964),
                            incidencia(kRemolacha, 4, 4001)});
        // The answer is the number of the sheet within its applicant, so the first one gives 1. A
        // test that makes another for kPersona gets 2.
        ASSERT_EQ(ficha(kPersona, 1, QStringLiteral("PÉREZ GIL ANA")), 1);
        ASSERT_EQ(ficha(kGanadero, 2, QStringLiteral("GARCÍA LÓPEZ LUIS")), 1);
        ASSERT_EQ(ficha(kRemolacha, 4, QStringLiteral("MUÑOZ LÓPEZ JOSÉ")), 1);
    }
    void TearDown() override { Funciones::sIxenWeb.clear(); }
    void abre()
    {
        w = std::make_unique<frmRemesarIncidencias>(datos, sesion, &prompter, &impresora);
        muestraEnOficina(*w, *this, abiertas, incidenciasMostradas);
    }
    // The same search as in the applications' window, on the sheets' own column. The first of
    // several sheets of an applicant is the one found.
    int fila(const QString& cif)
    {
        for (int f = 0; f < w->jgrRemesar->rowCount(); ++f)
            if (w->jgrRemesar->model()->value(f, RemesarIncidencias::kFicCifNif).toString() == cif) return f;
        return -1;
    }
    void pulsa(const QString& cif, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        const QModelIndex i = w->jgrRemesar->model()->indexOfDataRow(fila(cif));
        ASSERT_TRUE(i.isValid());
        QTest::mouseClick(w->jgrRemesar->view()->viewport(), Qt::LeftButton, m,
                          w->jgrRemesar->view()->visualRect(i).center());
        QApplication::processEvents();
    }
    bool activa(const char* id) { return w->herramienta(QLatin1String(id))->isEnabled(); }
    QString estado()
    {
        // Looked up by object names, the bar first and then its label, so both names have to stay
        // as they are.
        return w->findChild<QStatusBar*>(QStringLiteral("stbRemesar"))
            ->findChild<QLabel*>(QStringLiteral("parte1"))
            ->text();
    }
};

TEST_F(VentanaRemesarFichas, ListsThePrintedSheetsWithTheirProvinceAndState)
{
    abre();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Remesa de incidencias"));
    ASSERT_EQ(w->jgrRemesar->rowCount(), 3);
    EXPECT_TRUE(estado().contains(QStringLiteral("3 fichas de incidencias"))) << estado().toStdString();
    // In the order of the names.
    EXPECT_EQ(w->jgrRemesar->model()->value(0, RemesarIncidencias::kFicCifNif).toString(), kGanadero);
    EXPECT_EQ(w->jgrRemesar->model()->value(0, RemesarIncidencias::kFicEstado).toString(), QStringLiteral("CERRADA"));
    EXPECT_EQ(w->jgrRemesar->model()->value(0, RemesarIncidencias::kFicProvincia).toString(),
              QStringLiteral("ALTAVERA"));
    EXPECT_EQ(w->jgrRemesar->model()->value(fila(kRemolacha), RemesarIncidencias::kFicTipo).toString(),
              QStringLiteral("IC"));
    ASSERT_EQ(w->cbPrv->count(), 2);
    EXPECT_EQ(w->cbPrv->currentText(), QStringLiteral("TODAS"));
    fotografia(w.get(), "frmRemesarIncidencias");
    const QRect pantalla = w->screen()->availableGeometry();
    EXPECT_TRUE(pantalla.contains(w->frameGeometry()))
        << w->frameGeometry().width() << "x" << w->frameGeometry().height();
    // A province without sheets lists nothing; "TODAS" lists them again.
    t.exec(QStringLiteral("UPDATE D00FIC SET FFICPROFIC = '09' WHERE FFICCIFNIF = ?"), {kPersona});
    w->cbPrv->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user. It is
    // emitted by hand so that the window reads the list again.
    Q_EMIT w->cbPrv->activated(0);
    EXPECT_EQ(w->jgrRemesar->rowCount(), 2);
    EXPECT_TRUE(estado().contains(QStringLiteral("2 fichas de incidencias")));
    w->cbPrv->setCurrentIndex(1);
    Q_EMIT w->cbPrv->activated(1);
    EXPECT_EQ(w->jgrRemesar->rowCount(), 3);
    EXPECT_TRUE(prompter.log.isEmpty());
}

TEST_F(VentanaRemesarFichas, RemitNeedsASheetAndATargetNotesOneSheet)
{
    abre();
    pulsa(kPersona);
    EXPECT_TRUE(activa("ID_Notas"));
    // "Ficheros" without a destination.
    EXPECT_FALSE(activa("ID_Remesar"));
    w->optInternet->click();
    EXPECT_TRUE(activa("ID_Remesar"));
    w->optFichero->click();
    EXPECT_FALSE(activa("ID_Remesar"));
    // Filling the field from code counts as well: the tool follows the text and not the
    // keystrokes.
    w->txtDestino->setText(destino.path());
    EXPECT_TRUE(activa("ID_Remesar"));
    QString notasDe, bloqueoEnNotas;
    // As with the applications, the lock is read while the notes are open, because it is released
    // by the time the tool returns.
    w->muestraNotas = [&](const QString& cif, const QString&) {
        notasDe = cif;
        bloqueoEnNotas = bloqueo(cif);
    };
    w->herramienta(QStringLiteral("ID_Notas"))->trigger();
    EXPECT_EQ(notasDe, kPersona);
    EXPECT_EQ(bloqueoEnNotas, QStringLiteral("0001"));
    EXPECT_TRUE(bloqueo(kPersona).isEmpty());
    // A sheet of another type cannot join: the one just selected is taken out again.
    pulsa(kRemolacha, Qt::ControlModifier);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("No puede remesar fichas de distintos tipos")});
    // kPersona has a PAC sheet and kRemolacha an IC one. The sheet selected first decides the
    // type, and one of the same type, like kGanadero's next, is let in.
    EXPECT_EQ(w->jgrRemesar->selectedRows(), QList<int>{fila(kPersona)});
    pulsa(kGanadero, Qt::ControlModifier);
    EXPECT_EQ(w->jgrRemesar->selectedRows().size(), 2);
    EXPECT_FALSE(activa("ID_Notas"));
}

// The folder typed first, the sheets chosen afterwards: a row made current by its tool is remitted as a clicked one,
// and the refusal of a second sheet of its applicant leaves the folder as it was typed.
TEST_F(VentanaRemesarFichas, TheFolderTypedFirstStaysAndRemitFollowsARowMadeCurrentByItsTool)
{
    // A second sheet for one applicant, needed for the refusal further down.
    ASSERT_EQ(ficha(kPersona, 1, QStringLiteral("PÉREZ GIL ANA")), 2);
    abre();
    VentanasTest::teclea(w->txtDestino->edit(), destino.path());
    // Pressed while the focus is still in the folder field. The tool makes a row current, and that
    // row has to count as selected for the remit tool.
    QTest::keyClick(w->txtDestino->edit(), Qt::Key_L, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(w->jgrRemesar->selectedRows().size(), 1);
    EXPECT_TRUE(activa("ID_Remesar"));

    pulsa(kPersona);
    const QModelIndex otra = w->jgrRemesar->model()->indexOfDataRow(fila(kPersona) + 1);
    // Makes sure that the next row really is the same applicant's other sheet; with another
    // applicant there the refusal would not come.
    ASSERT_EQ(otra.data().toString(), kPersona);
    QTest::mouseClick(w->jgrRemesar->view()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      w->jgrRemesar->view()->visualRect(otra).center());
    QApplication::processEvents();
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("No puede remesar varias fichas de un mismo solicitante")});
    EXPECT_EQ(w->jgrRemesar->selectedRows(), QList<int>{fila(kPersona)});
    // The refusal changes the selection, and the folder must not be lost with it, so the clerk can
    // remit at once.
    EXPECT_EQ(w->txtDestino->text(), destino.path());
    EXPECT_TRUE(activa("ID_Remesar"));
}

TEST_F(VentanaRemesarFichas, TheToolsFollowARowTheSearchMakesCurrent)
{
    abre();
    buscaTrasLaCarpeta(*w, destino.path(), kPersona, fila(kPersona));
}

TEST_F(VentanaRemesarFichas, ARunAsksForTheSheetsRecordsThemAndOpensTheTelematicPage)
{
    Funciones::sIxenWeb = QStringLiteral("https://remesas.example.org/envio");
    abre();
    pulsa(kPersona);
    pulsa(kGanadero, Qt::ControlModifier);
    w->optInternet->click();
    w->herramienta(QStringLiteral("ID_Remesar"))->trigger();
    ASSERT_TRUE(w->ultimaRemesa().registrada) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(prompter.texts().first(), QStringLiteral("Se han seleccionado 2 fichas para remesar"));
    EXPECT_EQ(fic(kPersona, "FFICESTADO").toInt(), 4);
    EXPECT_EQ(abiertas, QList<QUrl>({QUrl(QStringLiteral("https://remesas.example.org/envio"))}));
    // The list read again: the remitted sheets are there only with "Incluir REMESADAS".
    EXPECT_EQ(w->jgrRemesar->rowCount(), 1);
    EXPECT_FALSE(activa("ID_Remesar"));
    EXPECT_FALSE(w->barTrabajando->isVisible());
    // Reads the list at the click itself; no button has to be pressed after it. The two remitted
    // sheets come back, with state, number and date.
    w->chkRemesadas->click();
    ASSERT_EQ(w->jgrRemesar->rowCount(), 3);
    EXPECT_EQ(w->jgrRemesar->model()->value(fila(kPersona), RemesarIncidencias::kFicEstado).toString(),
              QStringLiteral("REMESADA TELEMATICAMENTE"));
    // Sheets are numbered apart from applications: the first remittance here is 7, where the
    // applications' window gets 12.
    EXPECT_EQ(w->jgrRemesar->model()->value(fila(kPersona), RemesarIncidencias::kFicRemesa).toInt(), 7);
    EXPECT_EQ(w->jgrRemesar->model()->value(fila(kPersona), RemesarIncidencias::kFicFecRem).toDate(), kHoy);

    // One sheet asks about one "ficha"; a browser that cannot start gives the address, whatever the outcome.
    prompter.log.clear();
    w->abreWeb = [](const QUrl&) { return false; };
    pulsa(kRemolacha);
    // Stops the run at its first question. The page is still tried after that, so the address
    // message follows.
    prompter.answers = {Answer::Cancel};
    w->herramienta(QStringLiteral("ID_Remesar"))->trigger();
    EXPECT_EQ(prompter.texts(),
              QStringList({QStringLiteral("Se ha seleccionado 1 ficha para remesar"),
                           QStringLiteral("EL programa no ha podido acceder a la página web de remesa telemática , "
                                          "intente acceder a la siguiente dirección https://remesas.example.org/envio "
                                          "usando su navegador de internet habitual")}));
}

TEST_F(VentanaRemesarFichas, ARunWithFindingsKeepsThemAtHandAfterTheListIsReadAgain)
{
    abre();
    pulsa(kPersona);
    const HeldFile otro = remesaConBloqueoAjeno(*w, *this);
    EXPECT_FALSE(w->ultimaRemesa().registrada);
    EXPECT_EQ(incidenciasMostradas, 1);
    ASSERT_EQ(w->incidencias().size(), 1);
    // The number in the text is the sheet's own within the applicant.
    EXPECT_EQ(w->incidencias()[0].texto,
              QStringLiteral("Ficha 1 no remesada porque el solicitante estaba bloqueado por otro usuario"));
    EXPECT_TRUE(activa("ID_Incidencias"));
    w->herramienta(QStringLiteral("ID_Incidencias"))->trigger();
    EXPECT_EQ(incidenciasMostradas, 2);
    // Copied before remesaSinSeleccion, which empties the log. The last message kept shows that
    // the run says it has finished even when it recorded nothing.
    const QStringList dichos = prompter.texts();
    EXPECT_TRUE(remesaSinSeleccion(*w, *this));
    w->herramienta(QStringLiteral("ID_Actualizar"))->trigger();
    EXPECT_FALSE(activa("ID_Incidencias"));
    EXPECT_EQ(dichos.last(), QStringLiteral("Remesa finalizada"));
}

// A run of a sheet, to the send folder or to a folder the clerk typed, killed once its recording committed, before
// its copy took its final name: opening the window, no folder typed, leaves the folder holding the recorded
// remittance, finally named.
TEST_F(VentanaRemesarFichas, OpeningTheWindowGivesAKilledRunsRecordedCopyItsFinalName)
{
    for (const bool telematica : {true, false}) {
        SCOPED_TRACE(telematica);
        // The first run takes number 7 and the second 8, since the killed run's number stays
        // recorded. The telematic one works in the send folder, the other in a folder named by its
        // number.
        const int numero = telematica ? 7 : 8;
        const QString carpeta = telematica ? envio : carpetaRemesa(numero);
        ASSERT_TRUE(remesaMatada("D00RFI", Muerte::Confirmada, [&](Remesar::ServiciosRemesa& s) {
            (void)RemesarIncidencias::ProcesoRemesarFichas(s, {sel(kPersona, QStringLiteral("PÉREZ GIL ANA"))},
                                                           {telematica, destino.path(), false});
        }));
        ASSERT_EQ(temporales(carpeta, ficheroFichas(numero)).size(), 1);
        // Nothing but the temporary copy is there, so the finished name found later must come from
        // opening the window.
        ASSERT_EQ(ficheros(carpeta), temporales(carpeta, ficheroFichas(numero)));
        abre();
        EXPECT_TRUE(w->txtDestino->text().isEmpty());
        EXPECT_EQ(ficheros(carpeta), QStringList{ficheroFichas(numero)});
        // The renamed file has the applicant's block in it, so what was given the final name is
        // the real copy.
        EXPECT_EQ(bloques(QDir(carpeta).filePath(ficheroFichas(numero))), QStringList{kPersona});
        EXPECT_TRUE(prompter.errors.isEmpty());
    }
}

TEST(ComandosRemesa, MainWindowOpensTheRemittanceWindowsInsteadOfSayingTheyAreMissing)
{
    const auto& tabla = comandosPrincipal();
    for (const char* id :
         {"ID_RemesarDeclaraciones", "ID_RemesaEspecial", "ID_ExportacionDatos", "ID_RemesarIncidencias"}) {
        // Stops at an id the table lacks. The next check is needed as well: an entry can be there
        // with no function in it, and choosing that command would do nothing useful.
        ASSERT_TRUE(tabla.contains(QLatin1String(id))) << id;
        EXPECT_TRUE(static_cast<bool>(tabla.value(QLatin1String(id)))) << id;
    }
}

}  // namespace
