/*
 * Prepares a populated register, fixed session values and cleared settings before each test, and
 * drives the applicant window over them. SetUp runs the base fixture first, then sets the session
 * globals and the data folder, then fills the tables. The window is built only when a test calls
 * abre, so a test can still change rows, settings or session values before the form exists. From
 * then on the test acts through herramienta and eligeSolicitante, and reads the outcome from the
 * database with bloqueo or from the fake report sink.
 */
#pragma once

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTest>

#include <memory>

#include "applicants/registro_fixture.h"
#include "applicants/ui/frmSolicitantes.h"
#include "shell/session/funciones_globales.h"
#include "shell/session/sesion.h"
#include "shell/ui/datagrid.h"
#include "support/fake_report_sink.h"

// The applicant window over a register with realistic rows: eight applicants of the administrator and one of
// another user, and for the first of them enclosures, holdings, ear tags and entitlements. The window is shown,
// not modally, so that tests can click and type.
class VentanaTest : public RegistroTest {
protected:
    // Null until abre runs; herramienta and eligeSolicitante use it without a check, so abre has
    // to come first.
    std::unique_ptr<frmSolicitantes> w;
    // The window keeps being used with this address. Members are destroyed in reverse order, so
    // without the reset in TearDown the sink would go before the window.
    FakeReportSink informes;

    static inline const QString kAna = QStringLiteral("12345678Z");      // MARTÍNEZ SORIANO, ANA
    static inline const QString kLuis = QStringLiteral("11111111H");     // GARCÍA PEÑA, LUIS
    static inline const QString kEmpresa = QStringLiteral("B12345674");  // AGRÍCOLA VALLE DEL SOTO SL

    void SetUp() override
    {
        RegistroTest::SetUp();
        // Settings outlive a test, so entries left by an earlier one are removed before any window
        // can read them.
        QSettings().clear();
        Sesion.sCodigoUsuario = QStringLiteral("0001");
        Sesion.sTipoUsuario = QStringLiteral("S");
        Sesion.sNombreUsuario = QStringLiteral("ADMINISTRADOR");
        Funciones::sCodigoEntidad = QStringLiteral("103000001");
        Funciones::bEntidadColaboradora = false;
        Funciones::sRutaBD = t.path();
        QFile::copy(QStringLiteral(SURCANO_SHARE_DIR "/Incidencias.mdb"),
                    t.folder() + QStringLiteral("/Incidencias.mdb"));
        // QFile::copy also copies the permissions, so a copy taken from a read-only share would be
        // read-only. Owner read and write are set explicitly to make the copy writable.
        QFile::setPermissions(t.folder() + QStringLiteral("/Incidencias.mdb"), QFile::ReadOwner | QFile::WriteOwner);
        // The session is global to the process, and the current applicant of a previous test would
        // otherwise carry over into this one.
        Sesion.sCifNifActual.clear();
        pueblaRegistro();
    }

    void TearDown() override
    {
        // The window goes first, so that anything it may store while it is destroyed is cleared by
        // the next line too.
        w.reset();
        QSettings().clear();
    }

    // The window as the main window leaves it: loaded, the SIGPAC database handed over, shown.
    void abre()
    {
        // A second call replaces the window: the new one is built before the old one is destroyed.
        w = std::make_unique<frmSolicitantes>(datos, &p, nullptr, &informes);
        w->SetoSIGPAC(sigpac);
        w->resize(1180, 720);
        w->show();
        // The result of the wait is dropped, so on a platform that never activates the window this
        // costs the timeout but does not fail the test.
        QApplication::setActiveWindow(w.get());
        (void)QTest::qWaitForWindowActive(w.get());
    }

    // Looks up a toolbar action by its id and triggers it. Triggering an explicitly disabled
    // action does nothing in Qt, so the check on isEnabled turns that silence into a failure. A
    // failed ASSERT only leaves this helper; the calling test goes on.
    void herramienta(const char* id)
    {
        QAction* a = w->herramienta(QString::fromLatin1(id));
        ASSERT_TRUE(a) << id;
        ASSERT_TRUE(a->isEnabled()) << id;
        a->trigger();
    }

    // Moves the list to an applicant.
    void eligeSolicitante(const QString& cifNif)
    {
        DataGrid* g = w->jgrSolicitantes;
        // Goes through the data rows and compares column 0, which holds the CIF/NIF; the first
        // match wins.
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->model()->value(r, 0).toString() == cifNif) {
                // The current row and the selection are set separately. ClearAndSelect with Rows
                // leaves exactly this row selected, whatever was selected before.
                g->setCurrentRow(r);
                g->view()->selectionModel()->select(g->model()->indexOfDataRow(r),
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                return;
            }
        FAIL() << "no such applicant " << cifNif.toStdString();
    }

    // Reads the lock from the table and not from the window. The population stores an empty
    // Bloqueo in each row, so another value was written afterwards.
    QString bloqueo(const QString& cifNif)
    {
        return t.scalar(QStringLiteral("SELECT Bloqueo FROM D00SOL WHERE FSOLCIFNIF = ?"), {cifNif}).toString();
    }

    // Fills the tables with fixed ids, a hundred per table: applicants from 201, bank accounts
    // from 301, enclosures from 401, holdings from 501, ear tags from 601 and entitlements from
    // 701. A test that adds rows must stay out of the ids in use.
    void pueblaRegistro()
    {
        struct S {
            QString cif, ap1, ap2, nombre;
            int sexo;
            QString prv, mun, cp, usuario, exp;
        } sol[] = {
            {kAna, "MARTÍNEZ", "SORIANO", "ANA", 2, "03", "001", "03010", "0001", "0012345"},
            {kLuis, "GARCÍA", "PEÑA", "LUIS", 1, "03", "002", "03020", "0001", "0012346"},
            {"22222222J", "LÓPEZ", "ARROYO", "MARÍA JOSÉ", 2, "09", "001", "09010", "0001", "0012347"},
            {"33333333P", "FERNÁNDEZ", "DEL RÍO", "ANTONIO", 1, "09", "003", "09030", "0001", "0012348"},
            {"44444444A", "SÁNCHEZ", "MORA", "CARMEN", 2, "16", "002", "16020", "0001", "0012349"},
            {"55555555K", "RUIZ", "CABELLO", "JESÚS", 1, "03", "003", "03030", "0001", "0012350"},
            {kEmpresa, "AGRÍCOLA VALLE DEL SOTO SL", "", "", 0, "16", "001", "16010", "0001", "0012351"},
            {"66666666Q", "HERRERO", "GIL", "PILAR", 2, "03", "001", "03010", "0002", "0012352"},
        };
        // Incremented before use, so ANA, the first row, gets 201 and the eighth row 208.
        qint64 id = 200;
        for (const S& s : sol) {
            // The values follow the column order and not that of the struct: cp is bound before
            // prv and mun. Only the company gets a non-zero FSOLTIPSOC (1) and FSOLNUMSOC (3).
            t.exec("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLAPELL1, FSOLAPELL2, FSOLNOMBRE, FSOLTRATAM, FSOLDIRECC, "
                   "FSOLTELEFO, FSOLCODPOS, FSOLCODPRV, FSOLCODMUN, FSOLNUMEXP, FSOLCODENT, FSOLDERTOD, FSOLERRDIR, "
                   "FSOLTIPSOC, FSOLNUMSOC, FSOLMOVIL, FSOLEMAIL, Usuario, Fecha_Modificacion, Bloqueo) VALUES "
                   "(?, ?, ?, ?, ?, ?, 'C/ Mayor, 12', '975123456', ?, ?, ?, ?, '103000001', 1, 0, ?, ?, "
                   "'600123456', '', ?, '01/04/2013 10:00:00', '')",
                   {++id, s.cif, s.ap1, s.ap2, s.nombre, s.sexo, s.cp, s.prv, s.mun, s.exp, s.cif == kEmpresa ? 1 : 0,
                    s.cif == kEmpresa ? 3 : 0, s.usuario});
        }
        t.exec("UPDATE D00SOL SET FSOLNIFCON = '77777777B', FSOLAP1CON = 'SOTO', FSOLAP2CON = 'VALLE', "
               "FSOLNOMCON = 'RAMÓN', FSOLTRATAMRL = 1, FSOLAGREXC = 1 WHERE FSOLCIFNIF = ?",
               {kEmpresa});
        t.exec("UPDATE D00SOL SET FSOLDERPAR = 0, FSOLTODSUP = 1, FSOLUGMPRF = 24.5, fSolUGMAct = 18.2 "
               "WHERE FSOLCIFNIF = ?",
               {kAna});
        // The second account starts with zeros, which survive only if it is handled as text.
        t.exec("INSERT INTO D00BSO (Id, FBSOCIFNIF, FBSOCODBAN, FBSOCODSUC, FBSODIGCON, FBSOCUENTA) VALUES "
               "(301, ?, '2071', '0123', '45', '1234567890'), (302, ?, '2106', '0456', '12', '0000123456')",
               {kAna, kLuis});

        // Enclosures of ANA: SIGPAC parcel 1/10 and 2/20 of municipality 03 cadastral 005.
        const char* pca =
            "INSERT INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, FPCAPARCE, FPCARECINT, "
            "FPCANUMORD, FPCASUPCAT, FPCACODUSO, FPCACAP, FPCACOEAUT, FPCAALESIG, FPCANUMALM, FPCANUMPIS, FPCANUMALG, "
            "FPCANUMAVE, FPCANUMNOG, FPCANUMCAS) VALUES (?, ?, '03', '005', ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 0, 0, 0, ?, "
            "?)";
        t.exec(pca, {401, kAna, 1, 10, 1, 1, 2.35, "TA", 100, 0, 0, 0, 0});
        t.exec(pca, {402, kAna, 1, 10, 2, 2, 1.5, "PS", 60, 100, 0, 0, 0});
        // The one enclosure with trees: 12 in FPCANUMALM, 5 in FPCANUMNOG and 2 in FPCANUMCAS.
        t.exec(pca, {403, kAna, 2, 20, 1, 3, 1.0, "OV", 100, 0, 12, 5, 2});
        // Holdings and ear tags.
        t.exec("INSERT INTO D00EXP (Id, FEXPCIFNIF, FEXPNUMORD, FEXPCODEXP, FEXPPARAJE, FEXPCODPRV, FEXPCODMUN, "
               "FEXPTIPEXP, FEXPSUPERF) VALUES (501, ?, 1, 'ES030010000123', 'LOS LLANOS', '03', '001', 1, 45.5), "
               "(502, ?, 2, 'ES030020000456', 'EL ENCINAR', '03', '002', 3, 120.25)",
               {kAna, kAna});
        // The third tag, ESAV1234AB, departs from the ES plus twelve digits of the other two and
        // has an empty type.
        t.exec("INSERT INTO D00CRO (Id, FCROCIFNIF, FCRONUMIDE, FCRONUMORD, FCROSEXO, FCROTIPO, FCROTORVEL) VALUES "
               "(601, ?, 'ES071202001234', 1, 'V', 'V', 1), (602, ?, 'ES001201991234', 2, 'V', 'N', 0), "
               "(603, ?, 'ESAV1234AB', 3, 'T', '', 0)",
               {kAna, kAna, kAna});
        // Entitlements, numbered out of order on purpose.
        const char* der = "INSERT INTO D00DER (Id, FDERNUMORD, FDERCIFNIF, FDERID, FDERNUMDER, FDERORIGEN, FDERTIPDER, "
                          "FDERIMPORT, FDERSUPERF, FDERCMAORI, FDERJUSSUP, FDERNIFPRO, FDERTIPAUX) VALUES "
                          "(?, ?, ?, ?, ?, ?, ?, ?, 1, '01', ?, ?, ?)";
        // FDERNUMORD runs 1 to 4 while FDERNUMDER runs 105, 101, 102, 103, so this row is first by
        // order and last by number; a test can tell which column a list is sorted by.
        t.exec(der, {701, 1, kAna, "DPU000000000105", 105, "02", 2, 310.0, 0, kAna, 3});
        t.exec(der, {702, 2, kAna, "DPU000000000101", 101, "01", 2, 220.5, 0, kAna, 3});
        t.exec(der, {703, 3, kAna, "DPU000000000102", 102, "01", 3, 180.0, 1, kAna, 2});
        t.exec(der, {704, 4, kAna, "DPU000000000103", 103, "01", 2, 450.75, 0, kAna, 3});
        // A ready-to-print and a closed application of ANA declaring enclosure 1/10/1.
        solicitud(kAna, 1, 1);
        solicitud(kAna, 2, 2);
        // Both applications refer to the same enclosure, the one stored above with id 401.
        lineaDeclaracion(kAna, 1, 1, "03", "005", 1, 10, 1, 2.345);
        lineaDeclaracion(kAna, 2, 1, "03", "005", 1, 10, 1, 2.345);
    }
};
