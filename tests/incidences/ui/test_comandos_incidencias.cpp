/*
 * Triggers the incidence commands of the main window and checks which dialogs they open and when
 * the import holds the exclusive mark. A modal dialog blocks the trigger that opened it, so a
 * repeating timer inside its event loop notes its name, samples the mark and closes it. The
 * session is shared by the window and the test, which reads the mark from it once the command has
 * returned.
 */
#include <QAction>
#include <QApplication>
#include <QSettings>
#include <QTimer>
#include <gtest/gtest.h>

#include "shell/session/funciones_sesion.h"
#include "shell/text/presence.h"
#include "shell/session/sesion.h"
#include "shell/text/settings.h"
#include "shell/ui/frmPrincipal.h"
#include "incidences/incidencias_fixture.h"

namespace {

// The main window of user 0001, alone at first, whose modal windows are closed as soon as they are up (noting
// whether the exclusive mark was held meanwhile).
class ComandosIncidencias : public Diagnosticos {
protected:
    void SetUp() override
    {
        QSettings().clear();
        Settings::setDatabasePath(t.folder());
        sesion.sCodigoUsuario = QStringLiteral("0001");
        sesion.sNombreUsuario = QStringLiteral("ADMINISTRADOR");
        Error e;
        // The user has to be present in the database's folder before the window opens, as the
        // import looks at who else is connected.
        sesion.iFicheroRed = Presence::take(t.folder(), sesion.sCodigoUsuario, &e);
        ASSERT_TRUE(sesion.iFicheroRed.isHeld());
        Principal::Contexto c;
        c.datos = &datos;
        c.sesion = &sesion;
        w = std::make_unique<frmPrincipal>(c);
        w->prompter = &prompter;
        w->show();
        QObject::connect(&cierra, &QTimer::timeout, [this] {
            if (QWidget* m = QApplication::activeModalWidget()) {
                modales << m->objectName();
                // Sampled before the dialog is closed, because the command gives the mark up once
                // the dialog is gone.
                marcaDuranteDialogo = sesion.rsMarcaExclusiva.isHeld();
                m->close();
            }
        });
        cierra.start(10);
    }
    void TearDown() override
    {
        // Releases the mark even when a test stops halfway, so that it does not stay held for the
        // next one.
        Funciones::FinProcesoExclusivo(sesion);
        QSettings().clear();
    }

    tSesion sesion;
    // Declared after sesion, to which its context points: members are destroyed in reverse order,
    // so the window goes first.
    std::unique_ptr<frmPrincipal> w;
    QTimer cierra;
    QStringList modales;
    bool marcaDuranteDialogo = false;
};

TEST_F(ComandosIncidencias, TheImportAsksFirstHoldsTheMarkWhileItsDialogIsUpAndAlwaysGivesItUp)
{
    prompter.answers = {Answer::Yes};
    w->herramienta(QStringLiteral("ID_ImportarDiagnostico"))->trigger();
    ASSERT_FALSE(prompter.log.isEmpty());
    EXPECT_EQ(prompter.log[0].text, QStringLiteral("El proceso puede durar varios minutos.\r\n¿Desea continuar?"));
    EXPECT_EQ(modales, QStringList{QStringLiteral("frmImportarDiagnostico")});
    EXPECT_TRUE(marcaDuranteDialogo);
    EXPECT_FALSE(sesion.rsMarcaExclusiva.isHeld());

    // No to the question: nothing more.
    modales.clear();
    prompter.log.clear();
    prompter.answers = {Answer::No};
    w->herramienta(QStringLiteral("ID_ImportarDiagnostico"))->trigger();
    EXPECT_EQ(prompter.log.size(), 1);
    EXPECT_TRUE(modales.isEmpty());

    // Another user connected: told so, no dialog, no mark.
    t.exec(
        QStringLiteral("INSERT INTO M00USU (Id, FUSUCODIGO, FUSUNOMBRE, FUSUTIPUSU) VALUES (300, '0002', 'ANA', 'N')"));
    Error e;
    // The presence of user 0002 is kept in a variable so that it lasts through the command below.
    HeldFile otro = Presence::take(t.folder(), QStringLiteral("0002"), &e);
    prompter.log.clear();
    prompter.answers = {Answer::Yes};
    w->herramienta(QStringLiteral("ID_ImportarDiagnostico"))->trigger();
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Debe estar solo en la red"));
    EXPECT_TRUE(modales.isEmpty());
    EXPECT_FALSE(sesion.rsMarcaExclusiva.isHeld());
}

TEST_F(ComandosIncidencias, TheOtherCommandsOpenTheirWindows)
{
    // Without a diagnostic this command gives a message and no dialog. The list of dialogs checked
    // at the end confirms it: frmEliminarValidacion appears there once, although the command is
    // triggered twice.
    w->herramienta(QStringLiteral("ID_EliminarDiagnostico"))->trigger();
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("No existe ningún diagnóstico importado.")});
    importa(fichero(QStringLiteral("v1.dbf"), {FicheroDiagnostico::registro()}), 1);
    for (const char* id : {"ID_EliminarDiagnostico", "ID_TrocearFichero", "ID_ConsultaDiagnostico", "ID_Conversion"})
        w->herramienta(QLatin1String(id))->trigger();
    EXPECT_EQ(modales, (QStringList{QStringLiteral("frmEliminarValidacion"), QStringLiteral("frmTrocear"),
                                    QStringLiteral("frmConsultaDiagnostico"), QStringLiteral("frmConversion")}));
    EXPECT_TRUE(prompter.errors.isEmpty());
}

}  // namespace
