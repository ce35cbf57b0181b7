// The print preparation window, reached from the application window through the real gateway and its checks.
#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "applications/lista_solicitudes.h"
#include "applications/ui/frmSolicitudes.h"
#include "printing/entradas_impresion.h"
#include "printing/ui/frmErroresDocumentacion.h"
#include "printing/ui/frmImprimirCertificado.h"
#include "printing/ui/frmImprimirFicha.h"
#include "printing/ui/frmImprimirPac.h"
#include "printing/ui/frmPrepImprimir.h"
#include "printing/orden_impresion.h"
#include "shell/session/puesto_captura.h"
#include "support/cierre_solicitud.h"
#include "support/fake_printer_choice.h"
#include "shell/session/entry_points.h"
#include "shell/session/funciones_globales.h"
#include "shell/session/sesion.h"
#include "shell/text/row_editor.h"
#include "shell/ui/datagrid.h"
#include "support/campaign_db.h"
#include "support/ventanas_test.h"
#include "validation/validacion_fixture.h"

namespace {

// The application window over one application of the validation fixture, with the real preparation window in the
// registry; a timer finds the modal windows and runs the test's script on the preparation.
class VentanaPreparacion : public ::testing::Test, public ValidacionFixture {
protected:
    // Held by the fixture rather than by prepara, so a test can still look at it afterwards or
    // drop it before it opens another window; TearDown releases it while the fixture's data and
    // prompter are still alive.
    std::unique_ptr<frmSolicitudes> w;
    QStringList captions;             // the bar's caption at each of its steps
    bool barraVisibleAbierta = true;  // the bar, once the window had opened
    // At most one for each call of prepara, and zero when the window never opened. Tests assert on
    // it because their script would otherwise be skipped without a sound.
    int vecesAbierta = 0;
    // One inner list for each documentation errors window that was closed, in the order they
    // appeared; empty means none was shown.
    QList<QList<Impresion::ErrorDocumentacion>> erroresMostrados;

    // The session, the entity code and the settings are shared by the whole process, so each value
    // is set or cleared here rather than left as another test had it.
    void SetUp() override
    {
        QSettings().clear();
        Sesion.sCodigoUsuario = QStringLiteral("0001");
        Sesion.sTipoUsuario = QStringLiteral("S");
        Sesion.sNombreUsuario = QStringLiteral("ADMINISTRADOR");
        Sesion.sRutaSigpac.clear();
        Sesion.bModoMsDos = false;
        Sesion.sDirDatosActuales.clear();
        Sesion.sDirDatosAnteriores.clear();
        Sesion.sDirDeclaracionGrafica.clear();
        Sesion.sCifNifActual.clear();
        Funciones::sCodigoEntidad = QStringLiteral("103000001");
        Impresion::RegistraVentanaPreparacion();
        guardaSolicitud({QStringLiteral("FDECPUNICO")});
        // The single payment with the entitlement options given.
        t.exec(QStringLiteral(
            "UPDATE D00SOL SET Usuario = '0001', Bloqueo = '', FSOLNOMBRE = 'LUIS', FSOLDERTOD = 1, FSOLTODUGM = 1"));
        // QFile::copy does not overwrite, so an earlier copy has to go first. The copy also takes
        // the permissions of its source, which may be read-only, so the owner's read and write
        // rights are set afterwards.
        const QString incidencias = QDir(t.folder()).filePath(QStringLiteral("Incidencias.mdb"));
        QFile::remove(incidencias);
        ASSERT_TRUE(QFile::copy(QStringLiteral(SURCANO_SHARE_DIR "/Incidencias.mdb"), incidencias));
        QFile::setPermissions(incidencias, QFile::ReadOwner | QFile::WriteOwner);
    }
    void TearDown() override
    {
        // The window goes first, so anything it stores in the settings while it is destroyed is
        // cleared below. The registry also outlives the test: the key that SetUp registered is
        // added again with its caption alone.
        w.reset();
        EntryPoints::add(Impresion::kFrmPrepImprimir, QStringLiteral("Preparar para imprimir"));
        QSettings().clear();
    }

    // Presses the tool on the application; guion runs once on the opened window, which is then closed whatever
    // it left. The documentation errors window is closed as it opens, its errors kept.
    void prepara(const std::function<void(frmPrepImprimir&)>& guion)
    {
        w = std::make_unique<frmSolicitudes>(datos, &prompter);
        w->resize(1100, 720);
        w->show();
        (void)QTest::qWaitForWindowExposed(w.get());
        GridModel* m = w->jgrSolicitudes->model();
        // Goes through all the rows without stopping, so if the applicant has several the last of
        // them becomes the current one.
        for (int r = 0; r < m->dataRowCount(); ++r)
            if (m->value(r, Solicitudes::kColCifNif).toString() == kCif) w->jgrSolicitudes->setCurrentRow(r);
        auto* barra = w->findChild<QProgressBar*>(QStringLiteral("barTrabajando"));
        // valueChanged comes only when the value really moves, and the caption is read at that
        // moment. Repeated captions in a row are kept once, so the list holds the stages and not
        // the single steps. The bar is the context object, which ends the connection along with
        // it.
        QObject::connect(barra, &QProgressBar::valueChanged, barra, [this, barra](int) {
            if (captions.isEmpty() || captions.last() != barra->format()) captions << barra->format();
        });
        // From here on the log holds only what this run of the tool says; the messages of opening
        // the application window are left out.
        prompter.log.clear();
        // Set once and never reset, so later ticks find it true and the script cannot run a second
        // time, even while the window remains open after it.
        bool enGuion = false;
        QTimer reloj;
        reloj.setInterval(20);
        // A timer is not entered again while its slot runs: the errors window opened from the script has its own.
        QTimer cierraErrores;
        cierraErrores.setInterval(20);
        QObject::connect(&cierraErrores, &QTimer::timeout, [&]() {
            if (auto* e = qobject_cast<frmErroresDocumentacion*>(QApplication::activeModalWidget())) {
                // The errors are copied before the window is closed, since nothing here guarantees
                // that it lives on after that.
                erroresMostrados << e->LetErrores;
                e->done(QDialog::Rejected);
            }
        });
        cierraErrores.start();
        QObject::connect(&reloj, &QTimer::timeout, [&]() {
            // The cast gives null when no modal window is up or when another one, such as the
            // errors window, is on top; the tick then does nothing and the next one looks again 20
            // ms later.
            auto* p = qobject_cast<frmPrepImprimir*>(QApplication::activeModalWidget());
            if (!p || enGuion) return;
            enGuion = true;
            ++vecesAbierta;
            // Read before the script runs, so that nothing the script does can alter the answer.
            barraVisibleAbierta = barra->isVisible();
            guion(*p);
            // A script may have closed the window itself by leaving or saving. If it did not,
            // closing it here is what lets the trigger below return.
            if (p->isVisible()) p->done(QDialog::Rejected);
        });
        reloj.start();
        QAction* a = w->herramienta(QStringLiteral("ID_PrepImprimir"));
        // An ASSERT leaves only this helper and not the test that called it. The test goes on with
        // its variables as it first set them, which is why those start at values its checks
        // reject.
        ASSERT_TRUE(a->isEnabled());
        // Does not return until the modal window is closed. Both timers have to be running
        // beforehand, because they fire inside that window's own event loop.
        a->trigger();
        reloj.stop();
    }
    static void selecciona(DataGrid* g, const QList<int>& filas)
    {
        // The rows given replace whatever was selected before. Each index is widened to its whole
        // row, and the row numbers are those of the data.
        g->view()->setFocus();
        g->view()->selectionModel()->clearSelection();
        for (int f : filas)
            g->view()->selectionModel()->select(g->model()->indexOfDataRow(f),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Reads the state of the tool at the moment of the call, so scripts sample it before and after
    // each step. The id must belong to the window, as the result is used without a check.
    static bool activa(frmPrepImprimir& p, const char* id) { return p.herramienta(QLatin1String(id))->isEnabled(); }
    // What the window shows of why its save stays disabled: the lines of its labels in sight that say so.
    static QStringList porQueNoGuarda(frmPrepImprimir& p)
    {
        // A label on a tab that is not in front does not count as visible, so the answer depends
        // on the tab showing at the time of the call. Labels are split into lines, and the
        // explanatory text beneath the refusal is dropped: only the line with the phrase is
        // returned.
        QStringList out;
        for (QLabel* l : p.findChildren<QLabel*>())
            if (l->isVisible())
                for (const QString& linea : l->text().split(QLatin1Char('\n')))
                    if (linea.contains(QStringLiteral("No se podrá preparar"))) out << linea;
        return out;
    }
    // A parcel of 1 ha on one enclosure line, nothing for the checks to stop at.
    void parcelaValida()
    {
        // The last argument is the area. The test of the blocking flag builds the same parcel with
        // 0 there, and that alone makes the difference.
        parcela(1, 1, QStringLiteral("001"), QStringLiteral("A"), 1);
        parcelaSet(1, 1, QStringLiteral("FPAGSEMILL = 'C'"));
        lineaSimple(1, 1, 1);
    }
    // 0 until the preparation is saved, 1 once it is, 2 after printing in final mode. A null or a
    // missing row also reads as 0, so 0 alone does not prove that the row exists.
    int estado() { return t.scalar(QStringLiteral("SELECT FDE2ESTPAC FROM D00DE2")).toInt(); }
};

}  // namespace

// Follows the save through its states: disabled on opening, enabled once the documents tab has
// been visited, and disabled again when there is nothing left to save.
TEST_F(VentanaPreparacion, OpensWithItsStagesOnTheApplicationBarAndSavesToReady)
{
    parcelaValida();
    // Each starts at the opposite of what is expected below, so a script that never ran fails the
    // checks instead of passing them.
    bool guardarAlAbrir = true, guardarEnDocumentos = false, guardado = false, guardarDespues = true;
    QStringList pestanas;
    QList<int> documentos;
    QStringList porQue{QStringLiteral("no se abrió")};
    prepara([&](frmPrepImprimir& p) {
        guardarAlAbrir = activa(p, "ID_Guardar");
        porQue = porQueNoGuarda(p);
        for (int i = 0; i < p.vstPrepararImprimir->count(); ++i) pestanas << p.vstPrepararImprimir->tabText(i);
        for (const auto& d : p.preparacion().documentos) documentos << d.codigo;
        p.resize(p.size());
        // The loop ends on the third tab, hence the return to the second one afterwards. By then
        // every tab has been in front once.
        for (int i = 0; i < 3; ++i) {
            p.vstPrepararImprimir->setCurrentIndex(i);
            VentanasTest::guardaImagen(&p, QStringLiteral("prep_imprimir_%1").arg(i).toUtf8().constData());
        }
        p.vstPrepararImprimir->setCurrentIndex(1);
        guardarEnDocumentos = activa(p, "ID_Guardar");
        // Row 0 is document 2, the first of the two listed, so it is the one that ends up marked
        // in the database.
        selecciona(p.jgrDocumento, {0});
        p.herramienta(QStringLiteral("ID_Marcar"))->trigger();
        // The answer is queued before the trigger, because the question is asked while the trigger
        // is still running.
        prompter.answers = {Answer::No};
        p.herramienta(QStringLiteral("ID_Guardar"))->trigger();
        // value(0) gives a default document when the list is empty, so the test fails on a check
        // rather than on an index out of range.
        guardado = p.preparacion().documentos.value(0).marcado;
        guardarDespues = activa(p, "ID_Guardar");
        // Nothing left to save: it closes without a question.
        prompter.log.clear();
        p.herramienta(QStringLiteral("ID_Salir"))->trigger();
        EXPECT_FALSE(p.isVisible());
    });
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.value(0).description.toStdString();
    ASSERT_EQ(vecesAbierta, 1) << prompter.texts().join('\n').toStdString();
    // Only the tail is compared: the bar belongs to the application window and may have shown
    // other captions before the stages of the preparation.
    EXPECT_EQ(captions.mid(captions.size() - Impresion::EtapasPreparacion().size()), Impresion::EtapasPreparacion());
    EXPECT_FALSE(barraVisibleAbierta);
    EXPECT_FALSE(guardarAlAbrir);
    EXPECT_EQ(porQue, QStringList());
    EXPECT_EQ(pestanas, (QStringList{QStringLiteral("&Errores"), QStringLiteral("&Documentos y croquis"),
                                     QStringLiteral("&Recintos no declarados(Incidencia 38)")}));
    EXPECT_EQ(documentos, (QList<int>{2, 97}));
    EXPECT_TRUE(guardarEnDocumentos);
    EXPECT_TRUE(guardado);
    EXPECT_FALSE(guardarDespues);
    EXPECT_TRUE(erroresMostrados.isEmpty());
    EXPECT_EQ(estado(), 1);
    // Both documents are stored, the unmarked one too: code 2 with mark 1 and code 97 with mark 0
    // give "2:1,97:0".
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT group_concat(FDLCCODDOC || ':' || FDLCMARCA) FROM D00DLC")).toString(),
              QStringLiteral("2:1,97:0"));
}

// The state of the save is sampled three times, on opening, on the documents tab and after marking
// a document. The second of these is what enables it for a valid application, and here it has to
// stay disabled.
TEST_F(VentanaPreparacion, ABlockingFlagNeverEnablesTheSaveAndClosesWithoutAQuestion)
{
    // A parcel whose area is zero: finding 113, one of the blocking flags.
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("A"), 0);
    parcelaSet(1, 1, QStringLiteral("FPAGSEMILL = 'C'"));
    lineaSimple(1, 1, 1);
    QList<bool> guardar;
    bool marcado = false, cerrada = false;
    // Starts at -1 because 0 is the value expected, and a script that never ran must not look like
    // a closing without questions.
    int preguntas = -1;
    QStringList porQue;
    prepara([&](frmPrepImprimir& p) {
        guardar << activa(p, "ID_Guardar");
        porQue = porQueNoGuarda(p);
        p.vstPrepararImprimir->setCurrentIndex(1);
        guardar << activa(p, "ID_Guardar");
        selecciona(p.jgrDocumento, {0});
        p.herramienta(QStringLiteral("ID_Marcar"))->trigger();
        marcado = p.preparacion().documentos.value(0).marcado;
        guardar << activa(p, "ID_Guardar");
        p.vstPrepararImprimir->setCurrentIndex(0);
        EXPECT_GT(p.dbgErrores->rowCount(), 0);
        prompter.log.clear();
        p.herramienta(QStringLiteral("ID_Salir"))->trigger();
        cerrada = !p.isVisible();
        // The log also holds plain messages, so only the entries that are questions are counted.
        preguntas =
            int(std::count_if(prompter.log.cbegin(), prompter.log.cend(), [](const auto& a) { return a.question; }));
    });
    ASSERT_EQ(vecesAbierta, 1) << prompter.texts().join('\n').toStdString();
    EXPECT_EQ(guardar, (QList<bool>{false, false, false}));
    // The window says why, as the checks did before it opened.
    EXPECT_EQ(porQue, QStringList{QStringLiteral("La solicitud tiene al menos un error 113. No se podrá preparar para "
                                                 "imprimir mientras no se subsane el error")});
    // The mark did change the preparation in memory, yet closing asked nothing: with the save
    // blocked there is no change that could be kept. The state in the database stays at 0.
    EXPECT_TRUE(marcado);
    EXPECT_TRUE(cerrada);
    EXPECT_EQ(preguntas, 0);
    EXPECT_EQ(estado(), 0);
}

// An aid asked for without its area: the refusal names it, the window says why its save stays disabled, and on the
// errors tab each finding is read whole under the list as the clerk goes through it with the keys.
TEST_F(VentanaPreparacion, AnError31IsNamedAndEachFindingIsReadWholeUnderTheList)
{
    parcelaValida();
    // Written before the window opens, so the checks run by the tool already find the aid asked
    // for while the only line declares nothing for it.
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECALGODO = 1"));
    QStringList fallos{QStringLiteral("no se abrió")};
    QStringList porQue;
    bool guardar = true;
    prepara([&](frmPrepImprimir& p) {
        p.resize(980, 620);
        porQue = porQueNoGuarda(p);
        p.vstPrepararImprimir->setCurrentIndex(1);
        guardar = activa(p, "ID_Guardar");
        p.vstPrepararImprimir->setCurrentIndex(0);
        // The helper returns the failures it met, so an empty list means that each finding could
        // be read. The errors tab has to be back in front first, as the list is gone through with
        // the keys.
        fallos = VentanasTest::textoCompletoSigue(&p, p.dbgErrores->view(), 1);
        VentanasTest::guardaImagen(&p, "prep_imprimir_texto_completo");
    });
    EXPECT_EQ(fallos, QStringList());
    // The save stays disabled, and the window says why under the applicant's line.
    EXPECT_FALSE(guardar);
    EXPECT_EQ(porQue, QStringList{QStringLiteral("La solicitud tiene al menos un error 31. No se podrá preparar para "
                                                 "imprimir mientras no se subsane el error")});
    // contains on a list compares whole texts, so the message must match to the last character,
    // with its blank line and the explanation. The window's own line above is only the first part
    // of it.
    EXPECT_TRUE(prompter.texts().contains(QStringLiteral(
        "La solicitud tiene al menos un error 31. No se podrá preparar para imprimir mientras no se subsane el "
        "error\r\n\r\nHa solicitado algodón y no declara superficie con la línea de ayuda correspondiente.")))
        << prompter.texts().join('\n').toStdString();
}

// Presses the save twice on the same window. The last answer decides: Yes goes back to mend and
// writes nothing, No shows the documentation errors and then saves.
TEST_F(VentanaPreparacion, NoToMendingShowsTheDocumentationErrorsThenSaves)
{
    parcelaValida();
    // A required document that raises a finding when it is left unmarked.
    t.exec(QStringLiteral("UPDATE M00LCO SET FLCOCODERR = 2437 WHERE FLCOCODIGO = 2"));
    bool abiertaTrasSi = false, guardarTrasSi = false;
    prepara([&](frmPrepImprimir& p) {
        p.vstPrepararImprimir->setCurrentIndex(1);
        // Yes: nothing written, the window stays with the save enabled.
        prompter.answers = {Answer::Yes, Answer::Yes};
        p.herramienta(QStringLiteral("ID_Guardar"))->trigger();
        // Sampled between the two presses, because the second one saves and the state after the
        // first could no longer be seen.
        abiertaTrasSi = p.isVisible();
        guardarTrasSi = activa(p, "ID_Guardar");
        EXPECT_EQ(estado(), 0);
        // Assigning the list replaces whatever answers were left over from the first press, so the
        // second starts with exactly these two.
        prompter.answers = {Answer::Yes, Answer::No};
        p.herramienta(QStringLiteral("ID_Guardar"))->trigger();
    });
    EXPECT_TRUE(abiertaTrasSi);
    EXPECT_TRUE(guardarTrasSi);
    // One window for two presses shows that the first, answered Yes, did not open it. These are
    // ASSERTs because the lists are indexed right after.
    ASSERT_EQ(erroresMostrados.size(), 1);
    ASSERT_EQ(erroresMostrados[0].size(), 1);
    EXPECT_EQ(erroresMostrados[0][0].codigo, 2437);
    EXPECT_EQ(estado(), 1);
    // The finding is stored as well as shown, once and with type 'D', although the application was
    // saved as ready.
    EXPECT_EQ(
        t.scalar(QStringLiteral("SELECT count(*) FROM D00ERR WHERE FERRTIPERR = 'D' AND FERRCODERR = 2437")).toInt(),
        1);
}

TEST_F(VentanaPreparacion, UnsavedChangesAskBeforeClosing)
{
    parcelaValida();
    bool sigueAbierta = false;
    prepara([&](frmPrepImprimir& p) {
        // Visiting the documents tab is enough to count as an unsaved change: nothing is marked
        // here, and leaving still asks.
        p.vstPrepararImprimir->setCurrentIndex(1);
        prompter.log.clear();
        prompter.answers = {Answer::No};
        p.herramienta(QStringLiteral("ID_Salir"))->trigger();
        // Answering No keeps the window open; prepara closes it once the script is over.
        sigueAbierta = p.isVisible();
    });
    EXPECT_TRUE(sigueAbierta);
    ASSERT_FALSE(prompter.log.isEmpty());
    EXPECT_EQ(prompter.log[0].text,
              QStringLiteral("No ha guardado los cambios realizados. ¿Quiere salir sin guardarlos?"));
    EXPECT_EQ(estado(), 0);
}

// The window is built directly instead of through prepara, since it needs an enclosure source of
// its own and the test calls its save itself. Cause 1 opens the new holder for editing and cause 2
// keeps it shut.
TEST_F(VentanaPreparacion, UndeclaredEnclosuresTakeACauseAndTheNewHolderOnlyForAChangeOfHolder)
{
    const QString carpeta = QDir(t.folder()).filePath(QStringLiteral("anterior"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    CampaignDb anterior(carpeta, Funciones::Campana::Anterior);
    // Enclosure 9/9/1 was declared in the previous campaign and is absent from the current
    // application, which is what puts it on the third tab. SetUp declares nothing with those
    // numbers.
    anterior.recinto({{QStringLiteral("CIFNIF"), kCif},
                      {QStringLiteral("COD_PROV"), QStringLiteral("03")},
                      {QStringLiteral("COD_MUN"), QStringLiteral("005")},
                      {QStringLiteral("COD_POLIG"), 9},
                      {QStringLiteral("COD_PARC"), 9},
                      {QStringLiteral("RECINTO"), 1},
                      {QStringLiteral("SUP_DEC"), 1.5}});
    const QString ruta = QDir(t.folder()).filePath(QStringLiteral("SIGPAC13.MDB"));
    {
        // The inner scope closes the database it creates before the same file is opened again
        // below. These calls return an error that converts to true, so ASSERT_FALSE means that
        // they succeeded.
        SqliteDatabase db;
        ASSERT_FALSE(db.open(ruta, SqliteDatabase::Mode::Create));
        ASSERT_FALSE(
            db.exec(QStringLiteral("CREATE TABLE SigPac2013 (FSIGCODMUN TEXT, FSIGPOLIGO INTEGER, "
                                   "FSIGPARCE INTEGER, FSIGRECINT INTEGER, FSIGCODUSO TEXT, FSIGSUPTOT INTEGER)")));
        // The municipality is stored here as one text, province and municipality together: 03 and
        // 005 give 03005.
        ASSERT_FALSE(db.exec(QStringLiteral("INSERT INTO SigPac2013 VALUES ('03005', 9, 9, 1, 'TA', 150)")));
    }
    SqliteDatabase db;
    ASSERT_FALSE(cClaseDatosDAO::openFile(ruta, true, db));
    cClaseDatosDAO sig;
    // The connection moves into sig, and the window only receives a pointer to it. sig is declared
    // before the window, so it is destroyed after it.
    sig.Conexion(std::move(db));
    // Set before the window loads, as this is how it finds the previous campaign. It is cleared at
    // the end; should an ASSERT leave early, the next SetUp clears it too.
    Sesion.sDirDatosAnteriores = carpeta;

    frmPrepImprimir p(datos, prompter);
    // The applicant, the application and the enclosure source have to be in place before Carga,
    // which reads them to fill the tabs.
    p.LetCifNif = kCif;
    p.LetNombreSolicitante = QStringLiteral("LUIS PEREZ");
    p.LetSolicitud = QString::number(kSol);
    p.SetoSIGPAC = &sig;
    p.Carga();
    VentanasTest::muestraActiva(&p);
    p.vstPrepararImprimir->setCurrentIndex(2);
    VentanasTest::guardaImagen(&p, "prep_imprimir_r38");
    RowEditor* e = p.jgrR38->editor();
    ASSERT_EQ(e->rowCount(), 1);
    const int causa = e->columnIndex(QStringLiteral("Causa"));
    const int titular = e->columnIndex(QStringLiteral("NuevoTitular"));
    EXPECT_FALSE(e->canEdit(0, titular));
    // Cause 2 comes first to show that giving just any cause is not enough; only the change to 1
    // makes the cell editable.
    ASSERT_TRUE(e->commitCell(0, causa, 2));
    EXPECT_FALSE(e->canEdit(0, titular));
    ASSERT_TRUE(e->commitCell(0, causa, 1));
    EXPECT_TRUE(e->canEdit(0, titular));
    prompter.log.clear();
    // A malformed identifier is refused with a message and the commit returns false. The valid one
    // after it is typed in lower case and kept in upper case.
    EXPECT_FALSE(e->commitCell(0, titular, QStringLiteral("X1")));
    EXPECT_FALSE(prompter.log.isEmpty());
    ASSERT_TRUE(e->commitCell(0, titular, QStringLiteral("b12345674")));
    EXPECT_EQ(p.preparacion().recintos.value(0).nuevoTitular, QStringLiteral("B12345674"));
    prompter.answers = {Answer::Yes};
    // Called directly rather than through its tool, so that its result can be checked. The row
    // must then join cause and holder as "1:B12345674".
    ASSERT_TRUE(p.Guardar()) << prompter.texts().join('\n').toStdString();
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FR38CAUSA || ':' || FR38NIFTIT FROM D00R38")).toString(),
              QStringLiteral("1:B12345674"));
    p.done(QDialog::Rejected);
    Sesion.sDirDatosAnteriores.clear();
}

TEST_F(VentanaPreparacion, EveryControlIsReachedByKeyboard)
{
    frmPrepImprimir p(datos, prompter);
    p.LetCifNif = kCif;
    p.LetSolicitud = QString::number(kSol);
    p.Carga();
    // The ampersand in a tool's text is what gives it its Alt key in Qt, so a text without one
    // would leave the tool to the mouse.
    for (const char* id : {"ID_Guardar", "ID_Marcar", "ID_Invertir", "ID_Alegaciones", "ID_Salir"}) {
        const QString texto = p.herramienta(QLatin1String(id))->text();
        EXPECT_TRUE(texto.contains(QLatin1Char('&'))) << id;
    }
    // The policy is a set of flags, and StrongFocus includes the tab bit; testing the bit accepts
    // any policy that the Tab key can reach.
    for (DataGrid* g : {p.dbgErrores, p.jgrDocumento, p.jgrCroquis, p.jgrR38})
        EXPECT_TRUE(g->view()->focusPolicy() & Qt::TabFocus) << g->objectName().toStdString();
    EXPECT_TRUE(p.vstPrepararImprimir->focusPolicy() & Qt::TabFocus);
    p.done(QDialog::Rejected);
}

// Takes one application through all three states, 0, 1 and 2, and then compares what was printed
// with what was stored, first document by document and then in the PDF as a whole.
TEST_F(VentanaPreparacion, APreparedApplicationPrintedInFinalModeToAPdfIsClosedWithItsCodeOnEveryForm)
{
    // An office the agency knows, and its applicant, as the applicant window saves him.
    const QString entidad = QStringLiteral("103010001");
    // The same code has to be given to the capture post below, and it differs from the one that
    // SetUp leaves in the session.
    t.exec(QStringLiteral("UPDATE D00SOL SET FSOLCODENT = ?"), {entidad});
    parcelaValida();
    EXPECT_EQ(estado(), 0);
    prepara([&](frmPrepImprimir& p) {
        p.vstPrepararImprimir->setCurrentIndex(1);
        selecciona(p.jgrDocumento, {0});
        p.herramienta(QStringLiteral("ID_Marcar"))->trigger();
        prompter.answers = {Answer::No};
        p.herramienta(QStringLiteral("ID_Guardar"))->trigger();
    });
    ASSERT_EQ(estado(), 1) << prompter.texts().join('\n').toStdString();
    w.reset();
    // The office's capture post, whose code the block carries.
    Funciones::PuestoCaptura puesto;
    puesto.codigo = entidad;
    puesto.nombre = QStringLiteral("OFICINA DEL LLANO");
    ASSERT_FALSE(Funciones::GuardaPuestoCaptura(datos, puesto));

    QTemporaryDir carpeta;
    FakePrinterChoice impresora;
    impresora.file = carpeta.filePath(QStringLiteral("impresion.pdf"));
    frmImprimirPac v(datos, Sesion, &prompter, &impresora);
    // Whatever the printing writes goes to the temporary folder, which is removed when the test
    // ends.
    v.carpetaDatos = carpeta.path();
    VentanasTest::muestraActiva(&v);
    ASSERT_EQ(v.numFilas(), 1);
    selecciona(v.jgrImprimir, {0});
    v.cboTipoImpresion->setCurrentText(QStringLiteral("DEFINITIVA"));
    prompter.log.clear();
    prompter.answers.clear();
    v.tlbImprimir_ToolClick(QStringLiteral("ID_Imprimir"));
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.value(0).description.toStdString();
    EXPECT_EQ(prompter.texts(),
              QStringList({QStringLiteral("Se ha seleccionado 1 solicitud para imprimir en modo DEFINITIVA")}));
    EXPECT_EQ(v.ultimaImpresion().cerradas, 1);
    EXPECT_FALSE(v.ultimaImpresion().cancelada);
    EXPECT_EQ(estado(), 2);
    // Code and total are read back from the database and not fixed in the test. The text of the
    // control box is built from them and then searched for in every printed document.
    const long codigo = t.scalar(QStringLiteral("SELECT FDE2DC FROM D00DE2")).toLongLong();
    const int total = t.scalar(QStringLiteral("SELECT FIMPTOTIMP FROM D00IMP")).toInt();
    ASSERT_GT(total, 0);
    const QString caja = Impresion::TextoCajaControl(false, QString::number(codigo), total);

    // Each counted form prints its stored count of sheets (a form of two sides counts its larger side), each with
    // the code and the total (the area summary has no control box).
    Error e;
    const RowList imp = datos.LeerLista(QStringLiteral("SELECT * FROM D00IMP"), e);
    int contadas = 0, conCaja = 0;
    for (const auto& d : impresora.received) {
        SCOPED_TRACE(d.settings.jobName.toStdString());
        for (const Impresion::FilaOrden& f : Impresion::OrdenImpresion()) {
            // A printed document is matched to its entry in the order by the end of its job name.
            // Entries without a counter field are skipped, as there is no stored count to compare
            // them with.
            if (!*f.campo || !d.settings.jobName.endsWith(QString::fromUtf8(f.trabajo))) continue;
            // For these three forms the stored count is only an upper limit on the pages of one
            // document. They stay out of contadas, which still has to add up to the stored total.
            const bool reverso = f.numero == 2 || f.numero == 9 || f.numero == 21;
            const int cuenta = imp.value(QLatin1String(f.campo)).toInt();
            if (reverso) {
                EXPECT_LE(d.pages, cuenta);
            } else {
                EXPECT_EQ(d.pages, cuenta);
                contadas += d.pages;
            }
            if (f.numero != 23) {
                // One box for each page: a form of 3 pages has to contain the text 3 times.
                EXPECT_EQ(d.dump.count(caja), d.pages);
                conCaja += d.pages;
            }
        }
    }
    EXPECT_EQ(contadas, total);
    QProcess pdf;
    // The final "-" sends the text to standard output. The wait also returns false when pdftotext
    // cannot be started, so the program has to be installed for this test to pass.
    pdf.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), impresora.file, QStringLiteral("-")});
    ASSERT_TRUE(pdf.waitForFinished(30000));
    const QString texto = QString::fromUtf8(pdf.readAllStandardOutput());
    // The PDF holds every document's boxes: the counted forms' and the error list's.
    int enDocumentos = 0;
    for (const auto& d : impresora.received) enDocumentos += int(d.dump.count(caja));
    EXPECT_EQ(int(texto.count(caja)), enDocumentos);
    // Strictly greater, because the error list prints boxes too and is not among the counted
    // forms.
    EXPECT_GT(enDocumentos, conCaja);
    EXPECT_GE(conCaja, total);
    // The block written again gives the same code.
    QTemporaryDir trabajo;
    // Closing again over unchanged data must be repeatable: a different code would no longer match
    // the sheets already printed.
    EXPECT_EQ(CierraSolicitud(datos, prompter, kCif, kSol, trabajo.path()), codigo);
    v.done(QDialog::Rejected);
}

// Every tool of the print windows answers its keys; "Guardar" of the preparation, once something changed, Alt+G.
TEST_F(VentanaPreparacion, EveryToolOfThePrintWindowsAnswersItsKey)
{
    parcelaValida();
    // An ASSERT inside the script leaves only the script, so this flag, set after the key checks,
    // tells the test that they were reached.
    bool visto = false;
    prepara([&](frmPrepImprimir& p) {
        p.vstPrepararImprimir->setCurrentIndex(1);
        selecciona(p.jgrDocumento, {0});
        p.herramienta(QStringLiteral("ID_Marcar"))->trigger();
        ASSERT_TRUE(activa(p, "ID_Guardar"));
        VentanasTest::compruebaTeclas(&p, {{"ID_Guardar", QKeySequence(Qt::ALT | Qt::Key_G)}});
        visto = true;
        prompter.answers = {Answer::No};
    });
    EXPECT_TRUE(visto);
    FakePrinterChoice impresora;
    VentanasTest::compruebaTeclas({
        {"frmErroresDocumentacion",
         [&] {
             // Built with one blank error, so the list is not empty when its tools are tried. Each
             // entry is a function that makes a fresh window when the helper calls it.
             auto e = std::make_unique<frmErroresDocumentacion>();
             e->LetErrores = {Impresion::ErrorDocumentacion{}};
             e->Carga();
             return e;
         }},
        {"frmImprimirPac", [&] { return std::make_unique<frmImprimirPac>(datos, Sesion, &prompter, &impresora); }},
        {"frmImprimirCertificado",
         [&] { return std::make_unique<frmImprimirCertificado>(datos, &prompter, &impresora); }},
        {"frmImprimirFicha", [&] { return std::make_unique<frmImprimirFicha>(datos, &prompter, &impresora); }},
    });
}
