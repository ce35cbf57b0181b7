// The application window's way into the print preparation and the MS-DOS-style declaration, with the real checks
// and the real declaration window behind the gateway.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "applications/lista_solicitudes.h"
#include "applications/ui/frmSolicitudes.h"
#include "declaration/dos_fixture.h"
#include "declaration/entradas_declaracion.h"
#include "declaration/ui/frmDeclaracionSuperficiesDOS.h"
#include "declaration/ui/sigpac_fixture.h"
#include "declaration/ui/ventana_declaracion_dos.h"
#include "printing/entradas_impresion.h"
#include "shell/session/entry_points.h"
#include "shell/session/sesion.h"
#include "shell/text/value_readers.h"
#include "shell/ui/datagrid.h"
#include "validation/validacion_fixture.h"

namespace {

// The session of a supervisor with no SIGPAC, campaign folders or MS-DOS style unless a test sets them.
void sesionDePasarela()
{
    // The session is global and outlives each test, so its fields are set afresh here. A fixture
    // that needs another value must assign it after this call, as DosDesdeSolicitudes does with
    // bModoMsDos.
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
}

// The caller owns the window and must destroy it before datos and prompter go away. The result of
// the wait is dropped, so a window that is not exposed in time does not fail the test by itself.
std::unique_ptr<frmSolicitudes> abreSolicitudes(cClaseDatosADO& datos, Prompter& prompter)
{
    auto w = std::make_unique<frmSolicitudes>(datos, &prompter);
    w->resize(1100, 720);
    w->show();
    (void)QTest::qWaitForWindowExposed(w.get());
    return w;
}

// Both the CIF and the number must match, because one applicant can have several applications: the
// MS-DOS-style test lists kCif with 1 and with 2. When no row matches, the failure is recorded but
// the test goes on with the current row unchanged.
void eligeFila(frmSolicitudes& w, const QString& cif, int numero)
{
    GridModel* m = w.jgrSolicitudes->model();
    for (int r = 0; r < m->dataRowCount(); ++r)
        if (m->value(r, Solicitudes::kColCifNif).toString() == cif &&
            m->value(r, Solicitudes::kColSolicitud).toInt() == numero) {
            w.jgrSolicitudes->setCurrentRow(r);
            return;
        }
    ADD_FAILURE() << "no row for " << cif.toStdString() << " " << numero;
}

// The assertion leaves this helper only, not the calling test: a disabled tool is reported and not
// triggered, and the caller's next checks still run.
void pulsa(frmSolicitudes& w, const char* id)
{
    QAction* a = w.herramienta(QLatin1String(id));
    ASSERT_TRUE(a->isEnabled()) << id;
    a->trigger();
}

// ---- Print preparation ----

const QString kError113 = QStringLiteral(
    "La solicitud tiene al menos un error 113. No se podrá preparar para imprimir mientras no se subsane el "
    "error\r\n\r\nSuperficie de la parcela agrícola igual a cero.");
const QString kNingunaSinParcelas = QStringLiteral(
    "Ha marcado que no solicita ninguna línea de ayuda de superficies y no ha grabado parcelas. Deberá grabarlas "
    "antes de preparar para imprimir.");

const QString kTituloPrep = QStringLiteral("Preparar para imprimir");

// What the print preparation received when it was reached, and the applicant's lock at that moment.
struct PrepRecibida {
    QVariantMap propiedades;
    QString bloqueo;
    // Size of the prompter's log on arrival. A message at index i came before the window exactly
    // when this number is greater than i.
    int mensajesAntes = 0;
};

// Runs the real checks but puts a recorder where the print preparation window would open. An empty
// recibidas therefore means that the tool stopped on the way.
class PrepDesdeSolicitudes : public ::testing::Test, public ValidacionFixture {
protected:
    std::unique_ptr<frmSolicitudes> w;
    QList<PrepRecibida> recibidas;

    void SetUp() override
    {
        sesionDePasarela();
        // Clears the lock and makes the session's user the owner of the applicant, so a '0001'
        // read later in Bloqueo was put there by the tool under test.
        t.exec(QStringLiteral("UPDATE D00SOL SET Usuario = '0001', Bloqueo = '', FSOLNOMBRE = 'LUIS'"));
        // The lock has to be read inside this call, since it is empty again by the time the tool
        // returns. The handler keeps the fixture's address, which is why TearDown registers the
        // entry anew.
        EntryPoints::add(Impresion::kFrmPrepImprimir, kTituloPrep, [this](EntryCall& c) {
            recibidas.append({c.propiedades, bloqueo(), int(prompter.log.size())});
            return true;
        });
    }
    void TearDown() override
    {
        w.reset();
        EntryPoints::add(Impresion::kFrmPrepImprimir, kTituloPrep);
        QSettings().clear();
    }
    // The query names no applicant, so the answer is meaningful only while D00SOL holds a single
    // one.
    QString bloqueo() { return t.scalar(QStringLiteral("SELECT Bloqueo FROM D00SOL")).toString(); }
    // The test must have written its parcels and flags before this call, which opens the window
    // and runs the tool in one go. The log is cleared after the row is selected, so the indexes
    // from mensaje() and the count in mensajesAntes start at the tool's own first message.
    void prepara()
    {
        w = abreSolicitudes(datos, prompter);
        eligeFila(*w, kCif, kSol);
        prompter.log.clear();
        pulsa(*w, "ID_PrepImprimir");
    }
    // Index of the message shown with that text, -1 when none.
    int mensaje(const QString& texto) const
    {
        for (int i = 0; i < prompter.log.size(); ++i)
            if (prompter.log[i].text == texto) return i;
        return -1;
    }
};

TEST_F(PrepDesdeSolicitudes, AValidationErrorWithAFlagIsShownAndReachesThePrintPreparationAsTrue)
{
    // A parcel whose area is zero: the validation run reports 113.
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("A"), 0);
    parcelaSet(1, 1, QStringLiteral("FPAGSEMILL = 'C'"));
    lineaSimple(1, 1, 1);
    prepara();

    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.value(0).description.toStdString();
    const int i = mensaje(kError113);
    ASSERT_GE(i, 0) << prompter.texts().join('\n').toStdString();
    EXPECT_EQ(prompter.log[i].icon, Icon::Critical);
    EXPECT_FALSE(prompter.log[i].question);
    // The run wrote the finding the flag stands for.
    EXPECT_GE(t.scalar(QStringLiteral("SELECT count(*) FROM D00ERR WHERE FERRCODERR = 113 AND FERRCIFNIF = ?"), {kCif})
                  .toInt(),
              1);

    ASSERT_EQ(recibidas.size(), 1);
    const PrepRecibida& r = recibidas[0];
    // If the finding is at index 0, the log must already hold at least one message on arrival. A
    // size equal to i would mean that the window was reached first.
    EXPECT_GT(r.mensajesAntes, i);  // the findings come before the window
    EXPECT_EQ(r.propiedades.value(QStringLiteral("leterror113")), QVariant(true));
    // These other flags stay false, which shows that the true value belongs to error 113 and is
    // not set for just any finding.
    for (const char* otra : {"LetError31", "LetError104", "leterror57", "leterror7001"})
        EXPECT_EQ(r.propiedades.value(QLatin1String(otra)), QVariant(false)) << otra;
    EXPECT_EQ(r.propiedades.value(QStringLiteral("LetCifNif")).toString(), kCif);
    EXPECT_EQ(r.propiedades.value(QStringLiteral("LetNombreSolicitante")).toString(), QStringLiteral("LUIS PEREZ"));
    EXPECT_EQ(Values::asInteger(r.propiedades.value(QStringLiteral("LetSolicitud"))), kSol);
    EXPECT_EQ(r.bloqueo, QStringLiteral("0001"));

    // The lock spans the call: '0001' when the preparation was reached, empty once the tool has
    // returned.
    EXPECT_TRUE(bloqueo().isEmpty());
    EXPECT_FALSE(w->findChild<QProgressBar*>(QStringLiteral("barTrabajando"))->isVisible());
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FDE2ESTPAC FROM D00DE2")).toInt(), 0);
    EXPECT_EQ(Sesion.sCifNifActual, kCif);
    EXPECT_EQ(w->cifNifActual(), kCif);
}

TEST_F(PrepDesdeSolicitudes, ABlockingFindingIsShownAndThePrintPreparationIsNeverReached)
{
    // No parcel is added in this test, so the mark alone creates the contradiction that
    // kNingunaSinParcelas describes: no area aid requested and no parcels recorded.
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECNINGUN = 1"));
    prepara();

    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.value(0).description.toStdString();
    ASSERT_FALSE(prompter.log.isEmpty());
    // The blocking message must be the last one, as nothing more is shown once the tool has given
    // up.
    EXPECT_EQ(prompter.log.last().text, kNingunaSinParcelas);
    EXPECT_EQ(prompter.log.last().icon, Icon::Critical);
    EXPECT_TRUE(recibidas.isEmpty());
    EXPECT_TRUE(bloqueo().isEmpty());
    EXPECT_FALSE(w->findChild<QProgressBar*>(QStringLiteral("barTrabajando"))->isVisible());
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FDE2ESTPAC FROM D00DE2")).toInt(), 0);
}

TEST_F(PrepDesdeSolicitudes, AModificationIsKnownFromItsRowAndOpensWithEveryFlagFalse)
{
    // The tool is told nothing about the modification: it has to find it in these rows, since
    // prepara() does the same here as for an ordinary application.
    t.exec(QStringLiteral("UPDATE D00DE1 SET FDE1MODIFI = 1"));
    t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2OBSMOD = 'Cambio de cultivo'"));
    // The nut-tree form's general data are asked of an application that is not a modification only.
    t.exec(QStringLiteral("UPDATE D00DEC SET FDECFRUCAS = 1"));
    // A changed parcel with a validation finding the flags would show.
    parcela(1, 1, QStringLiteral("001"), QStringLiteral("A"), 0);
    parcelaSet(1, 1, QStringLiteral("FPAGSEMILL = 'C', FPAGMODIFI = 1"));
    lineaSimple(1, 1, 1);
    prepara();

    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.value(0).description.toStdString();
    for (const FakePrompter::Asked& a : prompter.log)
        EXPECT_FALSE(a.text.startsWith(QStringLiteral("Incidencia 802"))) << a.text.toStdString();
    ASSERT_EQ(recibidas.size(), 1) << prompter.texts().join('\n').toStdString();
    int banderas = 0;
    // The names are matched without regard to case because they come in both forms, such as
    // LetError31 and leterror57. The total of 27 checked afterwards keeps the loop from passing on
    // a call that brought no flags.
    for (auto i = recibidas[0].propiedades.cbegin(); i != recibidas[0].propiedades.cend(); ++i)
        if (i.key().startsWith(QStringLiteral("LetError"), Qt::CaseInsensitive)) {
            ++banderas;
            EXPECT_EQ(i.value(), QVariant(false)) << i.key().toStdString();
        }
    EXPECT_EQ(banderas, 27);
    // The finding is still written to D00ERR, so the flags are false because this is a
    // modification and not because the validation found nothing.
    EXPECT_GE(t.scalar(QStringLiteral("SELECT count(*) FROM D00ERR WHERE FERRCODERR = 113")).toInt(), 1);
    EXPECT_TRUE(bloqueo().isEmpty());
}

// ---- MS-DOS-style declaration ----

// What the loaded window held while it was open.
struct DosVista {
    // Stays null when no declaration window was read. It is kept to compare instances between
    // calls and to look at the hidden window afterwards; TearDown deletes that window, not this
    // struct.
    frmDeclaracionSuperficiesDOS* ventana = nullptr;
    QString cabecera;
    QStringList parcelas;  // "form/parcel/line" of each row
    bool renumerar = false;
    bool conSigpac = false;
    QString sigpacTip;
    QString superficieSigpac;  // the SIGPAC frame's area of the first line
    QString bloqueo;
};

// Opens the real MS-DOS-style window, unlike the recorder used for the print preparation.
// superficie() reads it while it is modal and returns a copy of what it showed, because the lock
// and the SIGPAC object are gone after the call.
class DosDesdeSolicitudes : public ::testing::Test, public DosFixture {
protected:
    std::unique_ptr<frmSolicitudes> w;

    void SetUp() override
    {
        sesionDePasarela();
        preparaDos();
        t.exec(QStringLiteral("UPDATE D00SOL SET Usuario = '0001', Bloqueo = '', FSOLAPELL2 = 'PRIETO'"));
        Declaracion::RegistraVentanaDOS();
        // Must follow sesionDePasarela(), which sets the mode to false.
        Sesion.bModoMsDos = true;
    }
    void TearDown() override
    {
        // Closing the declaration window only hides it, so it has to be deleted here for the next
        // test to start without one. With none loaded, deleting a null pointer does nothing.
        delete frmDeclaracionSuperficiesDOS::Cargada();
        w.reset();
        EntryPoints::add(Declaracion::kFrmDeclaracionSuperficiesDOS,
                         QStringLiteral("Declaración de superficies modo MS-DOS"));
        Sesion.bModoMsDos = false;
        Sesion.sRutaSigpac.clear();
        QSettings().clear();
    }
    QString bloqueo() { return t.scalar(QStringLiteral("SELECT Bloqueo FROM D00SOL")).toString(); }
    // The campaign's SIGPAC file of the declaration tests, closed again for the gateway to open.
    QString sigpac()
    {
        (void)SigpacDePrueba(t);
        return QDir(t.folder()).filePath(QStringLiteral("SIGPAC13.MDB"));
    }
    // Presses the area tool on the application's row; the modal window it opens is read and closed by its own
    // "Salir" tool from a timer. Nothing is read when no declaration window opened. Solicitud 0 keeps the window's
    // current application.
    DosVista superficie(int solicitud)
    {
        DosVista vista;
        // Tells a timer that never ran from one that ran and found the wrong window, as both leave
        // vista with its defaults.
        bool disparado = false;
        QTimer reloj;
        reloj.setSingleShot(true);
        QObject::connect(&reloj, &QTimer::timeout, [&] {
            disparado = true;
            QWidget* m = QApplication::activeModalWidget();
            // The cast gives null both for no modal window and for one of another class. The other
            // one is closed, or its event loop would keep the tool from returning.
            auto* v = qobject_cast<frmDeclaracionSuperficiesDOS*>(m);
            if (!v) {
                ADD_FAILURE() << "the MS-DOS-style window did not open modally";
                if (m) m->close();
                return;
            }
            vista.ventana = v;
            vista.cabecera = v->lblSolicitante->text();
            for (int r = 0; r < v->jgrPARDOS->rowCount(); ++r)
                vista.parcelas << Values::asText(v->jgrPARDOS->model()->value(r, Declaracion::ColDOS::Imp)) + '/' +
                                      Values::asText(v->jgrPARDOS->model()->value(r, Declaracion::ColDOS::NumPa)) +
                                      '/' +
                                      Values::asText(v->jgrPARDOS->model()->value(r, Declaracion::ColDOS::SubPar));
            // From here on the values are those the gateway lent for this call, so they are copied
            // before the window is told to close.
            vista.renumerar = v->LetRenumerar;
            vista.conSigpac = v->SetoSIGPAC != nullptr;
            vista.sigpacTip = v->stbSigpac->toolTip();
            vista.superficieSigpac = v->cdrom.value(QStringLiteral("Superficie"))->text();
            vista.bloqueo = bloqueo();
            v->pulsaHerramienta(QStringLiteral("ID_Salir"));
            // If the window's own tool did not close it, done(0) ends the modal loop by force, and
            // the test fails instead of hanging.
            if (v->isVisible()) {
                ADD_FAILURE() << "the window did not close";
                v->done(0);
            }
        });
        // The timer has to be started before the tool is pressed, because the press does not
        // return while the modal window is open. The zero interval lets it fire as soon as that
        // window's event loop runs.
        reloj.start(0);
        if (solicitud > 0) eligeFila(*w, kCif, solicitud);
        pulsa(*w, "ID_Superficie");
        // The tool has returned and the timer has not fired, so no modal event loop ran in
        // between.
        if (!disparado) {
            reloj.stop();
            ADD_FAILURE() << "no modal window opened";
        }
        return vista;
    }
};

TEST_F(DosDesdeSolicitudes, TheAreaToolOpensTheKeptWindowForEachApplicationInTurn)
{
    tresParcelas();
    // A gap in the parcel numbers, which the opening renumbers.
    t.exec(QStringLiteral("UPDATE D00PAG SET FPAGNUMPA=5 WHERE FPAGNUMPA=3"));
    // The parcel and its lines carry the number in separate tables and must change together. The
    // parcels are now 1, 2 and 5; the window is expected to show them as 1, 2 and 3, so the last
    // row reads 1/3/1.
    t.exec(QStringLiteral("UPDATE D00PAC SET FPACNUMPA=5 WHERE FPACNUMPA=3"));
    creaSolicitud(2);
    parcela(2, 1, 1, QStringLiteral("080"), 1.0);
    linea(2, 1, 1, 8, 1, 1.0);
    // This update and the next have no WHERE clause, and they come after creaSolicitud(2) so that
    // they reach the second application's rows too.
    t.exec(QStringLiteral("UPDATE D00DE2 SET FDE2ESTPAC = 0"));
    t.exec(QStringLiteral("UPDATE D00DE1 SET FDE1SUPERFI = 1"));
    Sesion.sRutaSigpac = sigpac();
    w = abreSolicitudes(datos, prompter);

    const DosVista una = superficie(1);
    // A fatal check, because the pointer is dereferenced below.
    ASSERT_NE(una.ventana, nullptr);
    EXPECT_EQ(una.cabecera, QStringLiteral(" 33333333P ANA ROBLEDO PRIETO Solicitud: 1"));
    EXPECT_EQ(una.parcelas, (QStringList{"1/1/1", "1/1/2", "1/2/1", "1/3/1"}));
    EXPECT_TRUE(una.renumerar);
    EXPECT_TRUE(una.conSigpac);
    EXPECT_EQ(una.sigpacTip, QStringLiteral("CD-ROM catastral disponible"));
    EXPECT_EQ(una.superficieSigpac, QStringLiteral("1,50"));  // 5-7-1 as the gateway's SIGPAC file has it
    EXPECT_EQ(una.bloqueo, QStringLiteral("0001"));
    EXPECT_TRUE(bloqueo().isEmpty());
    // Hidden, not unloaded, and no longer holding what the call lent it.
    EXPECT_EQ(frmDeclaracionSuperficiesDOS::Cargada(), una.ventana);
    EXPECT_FALSE(una.ventana->isVisible());
    EXPECT_EQ(una.ventana->SetoSIGPAC, nullptr);

    const DosVista dos = superficie(2);
    EXPECT_EQ(dos.ventana, una.ventana);
    EXPECT_EQ(dos.cabecera, QStringLiteral(" 33333333P ANA ROBLEDO PRIETO Solicitud: 2"));
    // The first application filled four rows in this same window. A single row now shows that the
    // second opening replaced them and did not add to them.
    EXPECT_EQ(dos.parcelas, QStringList{"1/1/1"});
    EXPECT_EQ(dos.bloqueo, QStringLiteral("0001"));
    EXPECT_TRUE(bloqueo().isEmpty());

    // From the application's detail page the window holds the applicant before and after the call.
    eligeFila(*w, kCif, 1);
    // Moving to the detail page takes the applicant's lock, before the area tool is used at all.
    w->vstSolicitudes->setCurrentIndex(1);
    ASSERT_EQ(w->pestana(), 1);
    ASSERT_EQ(bloqueo(), QStringLiteral("0001"));
    // The 0 skips the row selection, so the call starts from the detail page just as it stands.
    const DosVista detalle = superficie(0);
    EXPECT_EQ(detalle.ventana, una.ventana);
    EXPECT_EQ(detalle.cabecera, QStringLiteral(" 33333333P ANA ROBLEDO PRIETO Solicitud: 1"));
    EXPECT_EQ(w->pestana(), 1);
    // Here the lock must survive the call, whereas the calls from the list left it empty: the tool
    // may not release a lock that the detail page already held. Going back to the list is what
    // frees it.
    EXPECT_EQ(bloqueo(), QStringLiteral("0001"));
    w->vstSolicitudes->setCurrentIndex(0);
    EXPECT_TRUE(bloqueo().isEmpty());

    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.value(0).description.toStdString();
    EXPECT_EQ(w->cifNifActual(), kCif);
}

}  // namespace
