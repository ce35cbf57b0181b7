#include <QCheckBox>
#include <QGroupBox>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QTreeView>

#include "applicants/estado_edicion.h"
#include "applicants/lista_solicitantes.h"
#include "shell/presence.h"
#include "shell/ui/edit_fields.h"
#include "ventana_fixture.h"

using namespace Solicitantes;

namespace {
QStringList columna(DataGrid* g, int c)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r) out << g->model()->value(r, c).toString();
    return out;
}
}  // namespace

using VentanaSolicitantes = VentanaTest;

TEST_F(VentanaSolicitantes, ListsTheApplicantsAndOpensOne)
{
    abre();
    EXPECT_EQ(w->windowTitle(), "Mantenimiento de Solicitantes");
    // The administrator sees every applicant, ordered by name.
    ASSERT_EQ(w->jgrSolicitantes->rowCount(), 8);
    EXPECT_EQ(columna(w->jgrSolicitantes, 1).first(), "AGRÍCOLA VALLE DEL SOTO SL");
    EXPECT_EQ(w->mensajeEstado(), "8 solicitantes");

    eligeSolicitante(kAna);
    QTest::keyClick(w->jgrSolicitantes->view(), Qt::Key_Return);
    ASSERT_EQ(w->pestana(), kDetalles);
    EXPECT_EQ(w->txtSolCifNif->text(), kAna);
    EXPECT_EQ(w->txtSolApell1->text(), "MARTÍNEZ");
    EXPECT_EQ(w->lblMunNombre->text(), "VILLANUEVA DE ALTAVERA");
    EXPECT_EQ(w->lblBanNombre->text(), "CAJA DE AHORROS DE ALTAVERA");
    EXPECT_EQ(w->jgrRecintos->rowCount(), 3);
    EXPECT_EQ(w->jgrExplotaciones->rowCount(), 2);
    EXPECT_EQ(w->jgrCrotales->rowCount(), 3);
    EXPECT_EQ(w->jgrDerechos->rowCount(), 4);
    EXPECT_TRUE(w->vstSolicitantes->isTabEnabled(kDerechosRPU));
    EXPECT_TRUE(p.log.isEmpty());
}

TEST_F(VentanaSolicitantes, AnOrdinaryUserSeesHisOwnAndAMissingMunicipalityStillLists)
{
    Sesion.sTipoUsuario = QStringLiteral("U");
    Sesion.sCodigoUsuario = QStringLiteral("0002");
    t.exec("UPDATE D00SOL SET FSOLCODMUN = '999' WHERE FSOLCIFNIF = '66666666Q'");
    abre();
    EXPECT_EQ(columna(w->jgrSolicitantes, 0), QStringList{"66666666Q"});
    EXPECT_EQ(columna(w->jgrSolicitantes, kColMunicipio), QStringList{""});
}

TEST_F(VentanaSolicitantes, LeavingTheListLocksTheApplicantAndComingBackReleasesIt)
{
    abre();
    eligeSolicitante(kLuis);
    w->vstSolicitantes->setCurrentIndex(kRecintos);
    EXPECT_EQ(w->pestana(), kRecintos);
    EXPECT_EQ(bloqueo(kLuis), "0001");
    EXPECT_EQ(w->mensajeEstado(), "LUIS GARCÍA PEÑA: 0 recintos");
    EXPECT_FALSE(w->vseDetallesParcelas->isEnabled());
    w->vstSolicitantes->setCurrentIndex(kExplotaciones);
    EXPECT_EQ(bloqueo(kLuis), "0001");
    w->vstSolicitantes->setCurrentIndex(kGeneral);
    EXPECT_EQ(bloqueo(kLuis), "");
    EXPECT_EQ(w->mensajeEstado(), "8 solicitantes");
}

TEST_F(VentanaSolicitantes, AnApplicantLockedElsewhereCannotBeOpened)
{
    t.exec("INSERT INTO M00USU (Id, FUSUCODIGO, FUSUNOMBRE) VALUES (101, '0002', 'MARÍA')");
    Error e;
    HeldFile otra = Presence::take(t.folder(), "0002", &e);
    t.exec("UPDATE D00SOL SET Bloqueo = '0002' WHERE FSOLCIFNIF = ?", {kLuis});
    abre();
    eligeSolicitante(kLuis);
    w->vstSolicitantes->setCurrentIndex(kDetalles);
    EXPECT_EQ(w->pestana(), kGeneral);
    ASSERT_EQ(p.log.size(), 1);
    EXPECT_TRUE(p.log.first().text.contains("bloqueado por el usuario MARÍA"));
}

TEST_F(VentanaSolicitantes, UnsavedChangesAreAskedAboutOnATabSwitch)
{
    abre();
    eligeSolicitante(kAna);
    w->vstSolicitantes->setCurrentIndex(kDetalles);
    w->txtSolDirecc->setFocus();
    QTest::keyClicks(w->txtSolDirecc, "X");
    EXPECT_TRUE(w->modificado());
    EXPECT_TRUE(w->herramienta("ID_Guardar_Cerrar")->isEnabled());
    p.answers = {Answer::No};
    w->vstSolicitantes->setCurrentIndex(kRecintos);
    EXPECT_EQ(w->pestana(), kDetalles);
    EXPECT_EQ(w->txtSolDirecc->text(), "C/ Mayor, 12X");
    p.answers = {Answer::Yes};
    w->vstSolicitantes->setCurrentIndex(kRecintos);
    EXPECT_EQ(w->pestana(), kRecintos);
    EXPECT_EQ(w->txtSolDirecc->text(), "C/ Mayor, 12");
    EXPECT_EQ(p.texts(), QStringList(2, "No ha guardado los cambios realizados. ¿Quiere salir sin guardarlos?"));
}

// Every tab draws with the applicant's rows; with SURCANO_CAPTURAS set, each picture is also written there.
TEST_F(VentanaSolicitantes, EveryTabDrawsItsRows)
{
    abre();
    eligeSolicitante(kAna);
    const QString carpeta = qEnvironmentVariable("SURCANO_CAPTURAS");
    const int filas[] = {8, -1, 3, 2, 3, -1, 4};
    for (int i = 0; i < kNumPestanas; ++i) {
        SCOPED_TRACE(i);
        w->vstSolicitantes->setCurrentIndex(i);
        ASSERT_EQ(w->pestana(), i);
        QApplication::processEvents();
        const QImage imagen = w->grab().toImage();
        ASSERT_FALSE(imagen.isNull());
        if (filas[i] >= 0) {
            DataGrid* g = w->findChild<DataGrid*>(i == 0   ? "jgrSolicitantes"
                                                  : i == 2 ? "jgrRecintos"
                                                  : i == 3 ? "jgrExplotaciones"
                                                  : i == 4 ? "jgrCrotales"
                                                           : "jgrDerechos");
            ASSERT_TRUE(g);
            EXPECT_EQ(g->rowCount(), filas[i]);
            EXPECT_TRUE(g->view()->visualRect(g->model()->index(0, 0)).isValid());
        }
        if (!carpeta.isEmpty()) imagen.save(QStringLiteral("%1/solicitantes_%2.png").arg(carpeta).arg(i));
    }
}
