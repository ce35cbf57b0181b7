/*
 * Opens the window that shows an applicant's incidences by criterion and checks its lists,
 * filters, columns and lock. A test imports its validations first and then opens the window, which
 * loads them along with the applicant handed over by the fixture. The enclosure list drives the
 * incidence list below it, while the general incidences depend on the validation chosen. The lock
 * is read straight from the applicant's row, before and after leaving.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include "incidences/fichas_fixture.h"
#include "incidences/ui/frmConsultaCriterios.h"
#include "shell/session/funciones_sesion.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/datagrid_model.h"

using namespace Incidencias;

namespace {

class VentanaCriterios : public FichasBase {
protected:
    void SetUp() override
    {
        t.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLNOMBRE, FSOLAPELL1, FSOLAPELL2) VALUES "
                              "(1, '12345678Z', 'ANA', 'PEREZ', 'GIL')"));
    }
    // Hands over the applicant, the request and the description callback before show, so that the
    // window finds them when it loads. The callback just records the codes asked for, so no
    // description window opens during the tests.
    std::unique_ptr<frmConsultaCriterios> abreCriterios()
    {
        auto w = std::make_unique<frmConsultaCriterios>(datos, &prompter);
        w->LetCifNif = kCif;
        w->LetNombreSolicitante = QStringLiteral("ANA PEREZ GIL");
        w->LetSolicitud = QStringLiteral("1");
        w->abreDescripcion = [this](qint64 n) { descripciones << n; };
        w->resize(980, 680);
        w->show();
        QApplication::setActiveWindow(w.get());
        (void)QTest::qWaitForWindowActive(w.get());
        return w;
    }
    // Reads without a filter because these tests register one applicant; an absent lock comes back
    // as an empty string.
    QString bloqueo() { return t.scalar(QStringLiteral("SELECT ifnull(Bloqueo, '') FROM D00SOL")).toString(); }
    static void foto(QWidget* w, const char* nombre)
    {
        const QString carpeta = qEnvironmentVariable("SURCANO_SHOTS");
        // Pictures are optional: without the variable nothing is written and the test runs the
        // same.
        if (carpeta.isEmpty()) return;
        QDir().mkpath(carpeta);
        QApplication::processEvents();
        w->grab().save(QDir(carpeta).filePath(QLatin1String(nombre) + QStringLiteral(".png")));
    }
    static bool oculta(DataGrid* g, const char* clave)
    {
        return g->view()->isColumnHidden(g->columnIndex(QLatin1String(clave)));
    }
    QList<qint64> descripciones;
};

}  // namespace

TEST_F(VentanaCriterios, WithoutADiagnosticTheValidationListIsEmptyAndDisabled)
{
    auto w = abreCriterios();
    EXPECT_EQ(w->cboNumVal->count(), 0);
    EXPECT_FALSE(w->cboNumVal->isEnabled());
    EXPECT_EQ(w->jgrRecintos->rowCount(), 0);
    EXPECT_EQ(w->jgrDiagnosticoRecintos->rowCount(), 0);
    EXPECT_EQ(w->lblSolicitante->text(), QStringLiteral(" 12345678Z ANA PEREZ GIL Solicitud: 1"));
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(VentanaCriterios, ListsEveryValidationUnderTodasAndTheLastOneByNumberHidingEmptyColumns)
{
    FicheroDiagnostico::Registro conReserva = incidencia(2, 123);
    conReserva.insert(QStringLiteral("TX_CVD_5"), QStringLiteral("R"));
    importaValidacion({incidencia(1, 122), general(1, 300)}, 1);
    importaValidacion({incidencia(1, 122), general(1, 300), general(1, 301), conReserva}, 2);
    // Parcel 1 and the general 300 were delivered again in 2: their last validation is 2.
    importaValidacion({general(1, 302)}, 3);
    auto w = abreCriterios();
    // Validation 1 is not offered: both of its incidences came again in 2, so no incidence has 1
    // as its last validation.
    ASSERT_EQ(w->cboNumVal->count(), 3);  // "Todas", 2, 3
    EXPECT_EQ(w->cboNumVal->currentText(), QStringLiteral("Todas"));
    EXPECT_TRUE(w->optRecintos->isChecked());
    EXPECT_TRUE(w->optTodas->isChecked());
    ASSERT_EQ(w->jgrRecintos->rowCount(), 2);
    EXPECT_EQ(w->jgrRecintos->model()->value(0, 0).toString(), QStringLiteral("PAC"));
    EXPECT_EQ(w->jgrDiagnosticoRecintos->rowCount(), 1);
    // The incidence of parcel 1 has no reserve, so the column would be blank and is hidden. Moving
    // to parcel 2 below reloads the list and brings it back.
    EXPECT_TRUE(oculta(w->jgrDiagnosticoRecintos, "TX_CVD_5"));
    // The enclosure whose incidence has a reserve shows that column.
    w->jgrRecintos->setCurrentRow(1);
    ASSERT_EQ(w->jgrDiagnosticoRecintos->rowCount(), 1);
    EXPECT_FALSE(oculta(w->jgrDiagnosticoRecintos, "TX_CVD_5"));
    foto(w.get(), "frmConsultaCriterios");

    // General incidences: all three validations under "Todas", only the last validation's by number.
    w->optGenerales->setChecked(true);
    EXPECT_FALSE(w->jgrRecintos->isVisible());
    EXPECT_EQ(w->jgrDiagnosticoRecintos->rowCount(), 3);
    w->cboNumVal->setCurrentIndex(1);
    // QComboBox emits activated for a user's choice and not for setCurrentIndex, so the test emits
    // it to make the list reload.
    Q_EMIT w->cboNumVal->activated(1);
    EXPECT_EQ(w->jgrDiagnosticoRecintos->rowCount(), 2);  // 300 and 301
    w->cboNumVal->setCurrentIndex(2);
    Q_EMIT w->cboNumVal->activated(2);
    EXPECT_EQ(w->jgrDiagnosticoRecintos->rowCount(), 1);  // 302
    foto(w.get(), "frmConsultaCriterios_generales");

    // Activation resets the kind and the validation, keeps "Generales".
    w->optNoTratadas->setChecked(true);
    // Two filters have been moved away from their defaults here, the kind and the validation
    // number (entry 2, which is validation 3). With both reset, the three general incidences 300,
    // 301 and 302 are listed again.
    w->Activa();
    EXPECT_TRUE(w->optTodas->isChecked());
    EXPECT_EQ(w->cboNumVal->currentIndex(), 0);
    EXPECT_TRUE(w->optGenerales->isChecked());
    EXPECT_EQ(w->jgrDiagnosticoRecintos->rowCount(), 3);

    // The description: incidence 1 from the toolbar, the row's code on a double click.
    w->herramienta(QStringLiteral("ID_Descripciondeincidencias"))->trigger();
    Q_EMIT w->jgrDiagnosticoRecintos->rowActivated(0);
    ASSERT_EQ(descripciones.size(), 2);
    EXPECT_EQ(descripciones[0], 1);
    // The order of the rows is not part of what is checked, so any of the three general codes will
    // do for row 0.
    EXPECT_TRUE(descripciones[1] == 300 || descripciones[1] == 301 || descripciones[1] == 302);
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(VentanaCriterios, TheLockTakenIsReleasedOnClosingAndOneHeldBeforeStays)
{
    {
        auto w = abreCriterios();
        EXPECT_EQ(bloqueo(), datos.Usuario());
        w->herramienta(QStringLiteral("ID_Salir"))->trigger();
        EXPECT_EQ(bloqueo(), QString());
    }
    // The same user takes the lock outside the window first. The window must then leave it in
    // place, since it did not take it itself.
    ASSERT_TRUE(Funciones::BloquearSolicitante(datos, prompter, kCif, false));
    {
        auto w = abreCriterios();
        w->herramienta(QStringLiteral("ID_Salir"))->trigger();
    }
    EXPECT_EQ(bloqueo(), datos.Usuario());
    EXPECT_TRUE(prompter.errors.isEmpty());
}
