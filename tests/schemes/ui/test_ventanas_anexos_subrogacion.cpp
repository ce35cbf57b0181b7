/*
 * Drives the windows for annexes, subrogation and afforestation subrogation through their own
 * widgets, and checks both what the widgets show and what the tables hold. A test opens a loaded
 * window with anexos or abre, types into fields or triggers toolbar actions, and then reads
 * labels, enabled states, the prompter's log or a query. An answer has to be queued in
 * prompter.answers before the action that asks for it, and a handler for a look-up has to be armed
 * before the look-up opens. Rows a test needs in advance are stored before the window is created,
 * because the window reads them while loading.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "applicants/fichas_solicitante.h"
#include "schemes/anexos.h"
#include "schemes/complementarias_fixture.h"
#include "schemes/entradas_complementarias.h"
#include "schemes/subrogacion.h"
#include "schemes/subrogacion_forestacion.h"
#include "schemes/ui/entradas_ventanas_complementarias.h"
#include "schemes/ui/frmAnexos.h"
#include "schemes/ui/frmSubrogacion.h"
#include "schemes/ui/frmSubrogacionForestacion.h"
#include "shell/report/report_export.h"
#include "shell/session/entry_points.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/datagrid_model.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/frmLookUp.h"
#include "support/ventanas_test.h"
#include "support/fake_report_sink.h"

namespace {


// Leaves the field as the Tab key does.
void sale(QLineEdit* e)
{
    // The events are processed after the key so that anything that leaving the field has queued,
    // such as a focus handed back, has happened before the caller checks.
    QTest::keyClick(e, Qt::Key_Tab);
    QApplication::processEvents();
}

// Runs que on the look-up window as soon as it shows.
void alBuscar(std::function<void(frmLookUp*)> que)
{
    // The call that opens a look-up returns only when the look-up is closed, so its handler is
    // armed first and runs from a timer inside that wait.
    auto* reloj = new QTimer;
    // The callback keeps its own copy of que, so it outlives this function. Variables that que
    // captures by reference must still be in scope when the window shows.
    QObject::connect(reloj, &QTimer::timeout, reloj, [reloj, que] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<frmLookUp*>(w); l && l->isVisible()) {
                // Stopped before que runs, so that a tick arriving while que processes events
                // cannot call it a second time.
                reloj->stop();
                // The deletion is deferred because this code is running inside the timer's own
                // signal.
                reloj->deleteLater();
                que(l);
                return;
            }
    });
    // The timer looks every 20 ms until it finds a visible look-up, so arm it just before an
    // action that opens one.
    reloj->start(20);
}

// Gives the tests ways to open the windows, press their tools and store rows beforehand. The tool
// helpers take the common base VentanaComplementaria, so they serve the three windows alike.
class VentanasAnexosSubrogacion : public ComplementariasFixture {
protected:
    // The ganadero has a holding but no bank account, which suits both the annexes without a
    // certificate and the list of holdings. The empresa is used for afforestation.
    const QString kGanadero = OficinaImpresion::kGanadero;
    const QString kEmpresa = OficinaImpresion::kEmpresa;
    // Receives the previews, so a test can read the document that would be shown. The windows are
    // given its address; they live in local variables of the tests and so are destroyed before it.
    FakeReportSink informes;

    // Cleared before the test as well as after it, so a run that was cut short cannot pass its
    // settings on.
    void SetUp() override { QSettings().clear(); }
    void TearDown() override { QSettings().clear(); }

    // The two Let values go in before Carga, and the window is shown only once loaded, so the
    // first state a test sees is the loaded one. The caller owns the window.
    std::unique_ptr<frmAnexos> anexos(const QString& cif, const QString& nombre)
    {
        auto w = std::make_unique<frmAnexos>(datos, prompter, &informes);
        w->LetCifNif = cif;
        w->LetNombreSolicitante = nombre;
        w->Carga();
        VentanasTest::muestraActiva(w.get());
        return w;
    }
    // Follows the same order as anexos, for the windows that take an application number in place
    // of a name.
    template <class Ventana>
    std::unique_ptr<Ventana> abre(const QString& cif, int solicitud)
    {
        auto w = std::make_unique<Ventana>(datos, prompter);
        w->LetCifNif = cif;
        // Application 1 is passed as a blank followed by 1, so the window has to read a number
        // with a blank in front.
        w->LetSolicitud = QStringLiteral(" ") + QString::number(solicitud);
        w->Carga();
        VentanasTest::muestraActiva(w.get());
        return w;
    }
    // The action is used without a null check, so id must name a tool that the window has.
    static bool activa(VentanaComplementaria& w, const char* id)
    {
        return w.herramienta(QLatin1String(id))->isEnabled();
    }
    // A user cannot press a disabled tool, so neither may a test. The assert leaves only this
    // function: the test itself goes on, and its later checks may then fail as a consequence.
    static void pulsa(VentanaComplementaria& w, const char* id)
    {
        QAction* a = w.herramienta(QLatin1String(id));
        ASSERT_TRUE(a->isEnabled()) << id;
        a->trigger();
    }
    // Stores the certificate through GuardaCertificado instead of a plain insert. Call it before
    // opening the window, which then shows these values as stored data.
    void guardaCertificado(const QString& cif)
    {
        // The values go by position: branch, province, municipality, responsible person and post.
        // Province 09 with municipality 003 is what the window later names CASTRILLO DE BRUNEDA.
        const Complementarias::CertificadoBancario c{QStringLiteral("OFICINA CENTRAL"), QStringLiteral("09"),
                                                     QStringLiteral("003"), QStringLiteral("MARTA DÍAZ"),
                                                     QStringLiteral("DIRECTORA")};
        ASSERT_TRUE(Complementarias::GuardaCertificado(datos, prompter, cif, c).guardado);
    }
    // With the defaults the holder is stored without a holding: order 0 and an empty code. The
    // holder always goes to application 1 of the ganadero, and two calls with different NIFs give
    // two rows.
    void guardaTitular(const QString& nif, int orden = 0, const QString& codigo = {})
    {
        Complementarias::DatosSubrogacion d;
        d.titular = {nif, QStringLiteral("SANZ"), QStringLiteral("RUIZ"), QStringLiteral("PEDRO")};
        // One box is marked besides the total, the same pattern that the test saving from the
        // window uses.
        d.marcas = {{QStringLiteral("FTSUCESSUB"), true}, {Complementarias::kTotalTSU, true}};
        d.codigoExplotacion = codigo;
        d.ordenExplotacion = orden;
        QString campo;
        ASSERT_TRUE(Complementarias::GuardaSubrogacion(datos, prompter, kGanadero, 1, {}, d, campo).guardado);
    }
    // Joins the first column in row order, so a single comparison checks which holders are listed
    // and in what order. An empty list gives an empty text.
    QString cifs(DataGrid* g) const
    {
        QStringList l;
        for (int i = 0; i < g->rowCount(); ++i) l << g->model()->value(i, 0).toString();
        return l.join(QLatin1Char(','));
    }
};

}  // namespace

TEST_F(VentanasAnexosSubrogacion, TheWindowsAreRegisteredAsBuilt)
{
    // RegistraVentanas comes after RegistraEntradas, and with both done the three names have to be
    // available.
    Complementarias::RegistraEntradas();
    Complementarias::RegistraVentanas();
    for (const QString& n :
         {Complementarias::kFrmAnexos, Complementarias::kFrmSubrogacion, Complementarias::kFrmSubrogacionForestacion})
        EXPECT_TRUE(EntryPoints::available(n)) << n.toStdString();
}

// ---------------------------------------------------------------------------------------------------------------
// Annexes

TEST_F(VentanasAnexosSubrogacion, WithoutABankAccountTheWindowOpensOnTheCommitmentAndTheCertificateCannotBeChosen)
{
    auto w = anexos(kGanadero, QStringLiteral("GARCÍA LÓPEZ LUIS"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Documentos Anexos"));
    EXPECT_EQ(w->vstAnexos->currentIndex(), 1);
    EXPECT_FALSE(w->vstAnexos->isTabEnabled(0));
    // The disabled tab must not be reached by code either: asked for 0, the window stays on 1.
    w->vstAnexos->setCurrentIndex(0);
    EXPECT_EQ(w->vstAnexos->currentIndex(), 1);
    EXPECT_EQ(w->lblSolicitante->text(), QStringLiteral("11111111H GARCÍA LÓPEZ LUIS"));
    // Nothing is stored for this applicant's commitment, so there is nothing to print or to
    // delete.
    EXPECT_FALSE(activa(*w, "ID_Imprimir"));
    EXPECT_FALSE(activa(*w, "ID_Borraimpreso"));
    VentanasTest::guardaImagen(w.get(), "frmAnexos_compromiso");
}

// No certificate is stored here, so the bank data on the first tab come from the applicant's
// account.
TEST_F(VentanasAnexosSubrogacion, WithABankAccountTheCertificateShowsAndTheCommitmentStaysReachableAfterActivation)
{
    auto w = anexos(kPersona, QStringLiteral("PÉREZ GIL ANA"));
    EXPECT_EQ(w->vstAnexos->currentIndex(), 0);
    EXPECT_EQ(w->lblcbnEntidad->text(), QStringLiteral("BANCO MERIDIANO"));
    // The account is shown in its four parts, set apart by three blanks.
    EXPECT_EQ(w->lblCbnNumcuenta->text(), QStringLiteral("0001   0002   05   0000000001"));
    EXPECT_EQ(w->lblCbnNifsol->text(), kPersona);
    // Another window active, then this one again: the commitment can still be chosen.
    QWidget otra;
    // Losing and regaining the activation makes the window go through its activation code again,
    // which must not shut the second tab.
    VentanasTest::muestraActiva(&otra);
    VentanasTest::muestraActiva(w.get());
    EXPECT_TRUE(w->vstAnexos->isTabEnabled(1));
    w->vstAnexos->setCurrentIndex(1);
    EXPECT_EQ(w->vstAnexos->currentIndex(), 1);
    EXPECT_TRUE(w->vstAnexos->isTabEnabled(0));
}

// The stored post is DIRECTORA and GERENTE is typed over it. No has to keep both the tab and the
// typed text, while Yes has to drop the text and let the tab change.
TEST_F(VentanasAnexosSubrogacion, ChangingTabsWithUnsavedChangesAsksAndNoKeepsTheTab)
{
    guardaCertificado(kPersona);
    auto w = anexos(kPersona, QStringLiteral("PÉREZ GIL ANA"));
    VentanasTest::teclea(w->txtCbnCargo, QStringLiteral("GERENTE"));
    // Queued beforehand because the question is asked inside setCurrentIndex, which returns only
    // after the answer has taken effect.
    prompter.answers = {Answer::No};
    w->vstAnexos->setCurrentIndex(1);
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("No ha guardado los cambios realizados. ¿Quiere salir sin guardarlos?")});
    EXPECT_EQ(w->vstAnexos->currentIndex(), 0);
    EXPECT_EQ(w->txtCbnCargo->text(), QStringLiteral("GERENTE"));
    prompter.answers = {Answer::Yes};
    w->vstAnexos->setCurrentIndex(1);
    EXPECT_EQ(w->vstAnexos->currentIndex(), 1);
    EXPECT_FALSE(w->modificado());
    // Printing follows the tab in view: the commitment has nothing stored, whereas the certificate
    // has, and the tool comes back with it.
    EXPECT_FALSE(activa(*w, "ID_Imprimir"));
    // Back on the certificate: what is stored, the change given up.
    w->vstAnexos->setCurrentIndex(0);
    EXPECT_EQ(w->txtCbnCargo->text(), QStringLiteral("DIRECTORA"));
    EXPECT_TRUE(activa(*w, "ID_Imprimir"));
}

// Municipality codes repeat between provinces, so a code is read together with the province beside
// it: 001 is VILLANUEVA DE BRUNEDA under 09 and VILLANUEVA DE ALTAVERA under 03.
TEST_F(VentanasAnexosSubrogacion, TheMunicipalityIsCheckedAgainstTheProvinceGiven)
{
    auto w = anexos(kPersona, QStringLiteral("PÉREZ GIL ANA"));
    // A single digit is completed when the field is left: 9 becomes 09, and the province's name
    // appears.
    VentanasTest::teclea(w->txtCbnCodPrv, QStringLiteral("9"));
    sale(w->txtCbnCodPrv);
    EXPECT_EQ(w->txtCbnCodPrv->text(), QStringLiteral("09"));
    EXPECT_EQ(w->lblPrvNombre->text(), QStringLiteral("BRUNEDA"));
    VentanasTest::teclea(w->txtCbnCodMun, QStringLiteral("001"));
    sale(w->txtCbnCodMun);
    EXPECT_EQ(w->lblMunNombre->text(), QStringLiteral("VILLANUEVA DE BRUNEDA"));
    EXPECT_EQ(w->lblCbnLugar->text(), QStringLiteral("VILLANUEVA DE BRUNEDA"));
    // Another province: the same code is another municipality, and a code it lacks keeps the focus.
    VentanasTest::teclea(w->txtCbnCodPrv, QStringLiteral("03"));
    sale(w->txtCbnCodPrv);
    VentanasTest::teclea(w->txtCbnCodMun, QStringLiteral("004"));
    // Emptied so that the next check sees only what is said on leaving the municipality.
    prompter.log.clear();
    sale(w->txtCbnCodMun);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Código inexistente")});
    EXPECT_TRUE(w->txtCbnCodMun->hasFocus());
    VentanasTest::teclea(w->txtCbnCodMun, QStringLiteral("001"));
    sale(w->txtCbnCodMun);
    EXPECT_EQ(w->lblMunNombre->text(), QStringLiteral("VILLANUEVA DE ALTAVERA"));
}

// Without a province a municipality's code is ambiguous, so choosing a row has to fill in both
// codes: this row gives 16 and 003.
TEST_F(VentanasAnexosSubrogacion, WithoutAProvinceTheLookUpOffersEveryMunicipalityAndFillsTheProvince)
{
    auto w = anexos(kPersona, QStringLiteral("PÉREZ GIL ANA"));
    QString lista;
    // Capturing by reference works because the handler runs while the key press below is still
    // waiting for the look-up to close.
    alBuscar([&](frmLookUp* l) {
        lista = l->sTabla;
        // CASTRILLO DE CORVALES, of province 16.
        for (int i = 0; i < l->grdAlfabetico->rowCount(); ++i)
            if (l->grdAlfabetico->model()->value(i, 0).toString() == QLatin1String("CASTRILLO DE CORVALES")) {
                l->Elige(i);
                return;
            }
        // If the row is missing the look-up is closed all the same, so the test fails at its
        // checks instead of waiting for ever.
        l->reject();
    });
    w->txtCbnCodMun->setFocus();
    // F4 opens the look-up as a user would; further down BuscaCodigo is called directly for the
    // same field.
    QTest::keyClick(w->txtCbnCodMun, Qt::Key_F4);
    EXPECT_EQ(lista, QStringLiteral("lookMunicipios (Todas las provincias)"));
    EXPECT_EQ(w->txtCbnCodPrv->text(), QStringLiteral("16"));
    EXPECT_EQ(w->txtCbnCodMun->text(), QStringLiteral("003"));
    EXPECT_EQ(w->lblPrvNombre->text(), QStringLiteral("CORVALES"));
    EXPECT_EQ(w->lblCbnLugar->text(), QStringLiteral("CASTRILLO DE CORVALES"));
    // With the province given, only its municipalities.
    alBuscar([&](frmLookUp* l) {
        // The table's name and the row count go into one text: the note about all the provinces is
        // gone and 3 rows are left.
        lista = l->sTabla + QLatin1Char(' ') + QString::number(l->grdAlfabetico->rowCount());
        l->reject();
    });
    w->BuscaCodigo(w->txtCbnCodMun);
    EXPECT_EQ(lista, QStringLiteral("lookMunicipios 3"));
}

TEST_F(VentanasAnexosSubrogacion, DeletingAStoredCertificateEmptiesTheFieldsAndDisablesPrinting)
{
    guardaCertificado(kPersona);
    auto w = anexos(kPersona, QStringLiteral("PÉREZ GIL ANA"));
    EXPECT_EQ(w->txtCbnSucursal->text(), QStringLiteral("OFICINA CENTRAL"));
    EXPECT_EQ(w->lblMunNombre->text(), QStringLiteral("CASTRILLO DE BRUNEDA"));
    EXPECT_TRUE(activa(*w, "ID_Imprimir"));
    prompter.answers = {Answer::Yes};
    pulsa(*w, "ID_Borraimpreso");
    // The casts give the list one element type, so the five fields can be checked in one loop.
    for (QLineEdit* e : {static_cast<QLineEdit*>(w->txtCbnSucursal), static_cast<QLineEdit*>(w->txtCbnCodPrv),
                         static_cast<QLineEdit*>(w->txtCbnCodMun), static_cast<QLineEdit*>(w->txtCbnRespon),
                         static_cast<QLineEdit*>(w->txtCbnCargo)})
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    EXPECT_FALSE(activa(*w, "ID_Imprimir"));
    EXPECT_FALSE(activa(*w, "ID_Borraimpreso"));
    // Empty boxes say nothing about the table, so the rows are counted too.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT count(*) FROM D00CBN")).toInt(), 0);
}

// The area is shown with a comma and stored with a point: 12.5 typed reads 12,5 in the box and is
// 12.5 in the table.
TEST_F(VentanasAnexosSubrogacion, ThePointTypedInTheAreaIsACommaAndAnAreaOfZeroIsRefused)
{
    auto w = anexos(kPersona, QStringLiteral("PÉREZ GIL ANA"));
    w->vstAnexos->setCurrentIndex(1);
    VentanasTest::teclea(w->txtCompEspecie, QStringLiteral("COLZA"));
    VentanasTest::teclea(w->txtCompCiclo, QStringLiteral("ANUAL"));
    VentanasTest::teclea(w->txtCompFrecuencia, QStringLiteral("UNA"));
    // Zero is refused with the message for an empty field. The other boxes are filled first so
    // that the message can only concern the area.
    VentanasTest::teclea(w->txtCompSuperficie, QStringLiteral("0"));
    // Taken before the save and compared after it: a refused save must write nothing.
    const QStringList antes = todo();
    pulsa(*w, "ID_Guardar_Cerrar");
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("El campo Superficie es obligatorio. Debe rellenarlo")});
    EXPECT_EQ(todo(), antes);
    EXPECT_TRUE(w->txtCompSuperficie->hasFocus());
    VentanasTest::teclea(w->txtCompSuperficie, QStringLiteral("12.5"));
    EXPECT_EQ(w->txtCompSuperficie->text(), QStringLiteral("12,5"));
    pulsa(*w, "ID_Guardar_Cerrar");
    // The stored name was not typed in this test; it matches the applicant's name given to the
    // window.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FCNLSUPERF || ' ' || FCNLNOMBRE FROM D00CNL")),
              QVariant(QStringLiteral("12.5 PÉREZ GIL ANA")));
    EXPECT_FALSE(w->modificado());
    EXPECT_TRUE(activa(*w, "ID_Imprimir"));
    VentanasTest::guardaImagen(w.get(), "frmAnexos_compromiso_guardado");
}

TEST_F(VentanasAnexosSubrogacion, ThePreviewShowsWhatIsStoredNotTheUnsavedEdits)
{
    guardaCertificado(kPersona);
    auto w = anexos(kPersona, QStringLiteral("PÉREZ GIL ANA"));
    // Left unsaved on purpose: the preview must hold the branch stored before the window opened
    // and no trace of this text.
    VentanasTest::teclea(w->txtCbnSucursal, QStringLiteral("SUCURSAL SIN GUARDAR"));
    pulsa(*w, "ID_Imprimir");
    // Asserted because the checks below read the first report.
    ASSERT_EQ(informes.shown.size(), 1u);
    EXPECT_EQ(informes.shown[0].report, QStringLiteral("rptCertiban"));
    EXPECT_EQ(informes.shown[0].caption, QStringLiteral("Certificado Bancario"));
    // The dump writes a label as its name, a colon and its value, which lets the test search for
    // one field's content.
    const QString paginas = ReportExport::dump(informes.shown[0].document);
    EXPECT_TRUE(paginas.contains(QStringLiteral("lblSucursal: OFICINA CENTRAL"))) << paginas.toStdString();
    EXPECT_FALSE(paginas.contains(QStringLiteral("SIN GUARDAR")));
    VentanasTest::guardaImagen(w.get(), "frmAnexos_certificado");
}

// ---------------------------------------------------------------------------------------------------------------
// Agri-environment subrogation

TEST_F(VentanasAnexosSubrogacion, ACifHidesSurnameAndNameTakesFortyCharactersAndSavesThemEmpty)
{
    // With no holder stored, the window opens on a new one. It counts as unmodified and yet can be
    // saved, while deleting it or starting another is not offered.
    auto w = abre<frmSubrogacion>(kGanadero, 1);
    EXPECT_TRUE(w->nuevoTitular());
    EXPECT_EQ(w->jgrTitulares->rowCount(), 0);
    EXPECT_FALSE(w->modificado());
    EXPECT_TRUE(activa(*w, "ID_Guardar_Cerrar"));
    EXPECT_FALSE(activa(*w, "ID_Borrar"));
    EXPECT_FALSE(activa(*w, "ID_Insertarnuevo"));
    VentanasTest::teclea(w->txtTsuNifSub, QStringLiteral("b12345674"));
    // Typed into a box that the CIF then hides; the save must store this column empty and not the
    // leftover text.
    VentanasTest::teclea(w->txtTsuApell2, QStringLiteral("RUIZ"));
    VentanasTest::teclea(w->txtTsuNifSub, QStringLiteral("B12345674"));
    sale(w->txtTsuNifSub);
    EXPECT_FALSE(w->txtTsuApell2->isVisible());
    EXPECT_FALSE(w->txtTsuNombre->isVisible());
    EXPECT_EQ(w->txtTsuApell1->maxLength(), 40);
    EXPECT_EQ(w->lblApellido1->text(), QStringLiteral("Razón Social:"));
    // The name has 42 characters, so the limit of 40 drops the last two and LABORAL is stored as
    // LABOR.
    VentanasTest::teclea(w->txtTsuApell1, QStringLiteral("AGRÍCOLA DEL SUR SOCIEDAD LIMITADA LABORAL"));
    EXPECT_EQ(w->txtTsuApell1->text().size(), 40);
    // casillas finds a box by a key such as FTSUCVESUB, while chkSubTot is reached as a member.
    w->casillas.value(QStringLiteral("FTSUCVESUB"))->setChecked(true);
    w->chkSubTot->setChecked(true);
    pulsa(*w, "ID_Guardar_Cerrar");
    // Bars separate the four columns, so the two bars at the end show that the second surname and
    // the name are empty.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FTSUNIFSUB || '|' || FTSUAPELL1 || '|' || FTSUAPELL2 || '|' || "
                                      "FTSUNOMBRE FROM D00TSU"))
                  .toString()
                  .toStdString(),
              "B12345674|AGRÍCOLA DEL SUR SOCIEDAD LIMITADA LABOR||")
        << prompter.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(cifs(w->jgrTitulares), QStringLiteral("B12345674"));
    EXPECT_FALSE(w->nuevoTitular());
    EXPECT_TRUE(activa(*w, "ID_Borrar"));
    // The save also stamps the application: the text gives its state, 0, and then the date.
    EXPECT_EQ(sello(kGanadero, 1), QStringLiteral("0|2013-05-20"));
    // A NIF brings the natural person's boxes back.
    pulsa(*w, "ID_Insertarnuevo");
    VentanasTest::teclea(w->txtTsuNifSub, QStringLiteral("12345678Z"));
    sale(w->txtTsuNifSub);
    EXPECT_TRUE(w->txtTsuApell2->isVisible());
    // The limit has to go back to 25 along with the boxes, or a surname could be typed with the
    // length allowed to a company.
    EXPECT_EQ(w->txtTsuApell1->maxLength(), 25);
    EXPECT_EQ(w->lblApellido1->text(), QStringLiteral("Primer apellido:"));
    VentanasTest::guardaImagen(w.get(), "frmSubrogacion");
}

TEST_F(VentanasAnexosSubrogacion, BeehivesOfAnApplicationWithoutBeekeepingAreSaidAndBecomeZero)
{
    // This application has no beekeeping, so the 5 is told on leaving the box and replaced by 0,
    // instead of being kept for the user to correct.
    auto w = abre<frmSubrogacion>(kGanadero, 1);
    VentanasTest::teclea(w->txtTSUColSub, QStringLiteral("5"));
    sale(w->txtTSUColSub);
    EXPECT_EQ(prompter.texts(), QStringList{Complementarias::kSinApicultura});
    EXPECT_EQ(prompter.log.value(0).icon, Icon::None);
    EXPECT_EQ(w->txtTSUColSub->text(), QStringLiteral("0"));
}

// One of two holders is removed directly in the table while the window still lists it. The delete
// then finds it gone, says so, and moves to the holder that is left.
TEST_F(VentanasAnexosSubrogacion, AHolderDeletedMeanwhileIsSaidAndLeavesTheList)
{
    guardaTitular(QStringLiteral("12345678Z"));
    guardaTitular(QStringLiteral("00000000T"));
    auto w = abre<frmSubrogacion>(kGanadero, 1);
    ASSERT_EQ(w->jgrTitulares->rowCount(), 2);
    // The test does not assume which of the two holders is shown first: it reads the NIF and
    // deletes that same row.
    const QString actual = w->txtTsuNifSub->text();
    t.exec(QStringLiteral("DELETE FROM D00TSU WHERE FTSUNIFSUB=?"), {actual});
    prompter.answers = {Answer::Yes};
    pulsa(*w, "ID_Borrar");
    // The order counts: first the question, answered with the queued Yes, then the notice that the
    // row was already gone.
    EXPECT_EQ(prompter.texts(), (QStringList{Complementarias::kBorrarRegistro, Complementarias::kBorradoPorOtro}));
    EXPECT_EQ(w->jgrTitulares->rowCount(), 1);
    EXPECT_NE(w->txtTsuNifSub->text(), actual);
    EXPECT_FALSE(w->nuevoTitular());
}

TEST_F(VentanasAnexosSubrogacion, AStoredHoldingIsSelectedByItsOrderNumberAndANewHolderStartsWithoutOne)
{
    // A second holding (order 2), then the first one gone: order 2 stands first in the list.
    Solicitantes::Explotacion x;
    x.codigo = QStringLiteral("ES030010000002");
    x.paraje = QStringLiteral("EL ALTO");
    x.provincia = QStringLiteral("03");
    x.municipio = QStringLiteral("001");
    x.superficie = 10;
    x.tipo = 3;
    ASSERT_TRUE(Solicitantes::GuardarExplotacion(datos, prompter, kGanadero, x).guardado);
    t.exec(QStringLiteral("DELETE FROM D00EXP WHERE FEXPCODEXP='ES030010000001'"));
    // The order number was not set above; the save assigned it, and the rest of the test relies on
    // its being 2.
    ASSERT_EQ(t.scalar(QStringLiteral("SELECT FEXPNUMORD FROM D00EXP WHERE FEXPCIFNIF=?"), {kGanadero}).toInt(), 2);
    guardaTitular(QStringLiteral("12345678Z"), 2, QStringLiteral("ES030010000002"));
    auto w = abre<frmSubrogacion>(kGanadero, 1);
    // Entry 0 stands for no holding and entry 1 is the holding with order 2. Using the order
    // number as the position would point past the end of a list of two.
    EXPECT_EQ(w->cboCodExp->count(), 2);
    EXPECT_EQ(w->cboCodExp->currentIndex(), 1);
    EXPECT_EQ(w->cboCodExp->currentText(), QStringLiteral("ES030010000002 EL ALTO"));
    EXPECT_EQ(w->txtExplotacion->text(), QStringLiteral("ES030010000002"));
    // Choosing the entry while loading must not count as a change made by the user.
    EXPECT_FALSE(w->modificado());
    pulsa(*w, "ID_Insertarnuevo");
    EXPECT_EQ(w->cboCodExp->currentIndex(), 0);
    EXPECT_TRUE(w->txtExplotacion->text().isEmpty());
}

// ---------------------------------------------------------------------------------------------------------------
// Afforestation subrogation

TEST_F(VentanasAnexosSubrogacion, TickingOnlyTheAuthorisationMarksTheAfforestationWindowModified)
{
    // A complete record is stored with the authorisation unticked, so the tick made later is the
    // only difference between window and table.
    Complementarias::DatosForestacion d;
    d.titular = {QStringLiteral("12345678Z"), QStringLiteral("SANZ"), QStringLiteral("RUIZ"), QStringLiteral("PEDRO")};
    d.expediente = QStringLiteral("F-12");
    d.motivo = QStringLiteral("02");
    d.detalle = QStringLiteral("02");
    d.marcas = {{Complementarias::kTotalTSF, true}, {QStringLiteral("FTSFFOTARR"), true}};
    QString campo;
    ASSERT_TRUE(Complementarias::GuardaForestacion(datos, prompter, kEmpresa, 1, {}, {}, d, campo).guardado);
    auto w = abre<frmSubrogacionForestacion>(kEmpresa, 1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Datos de subrogación de compromisos de Forestación"));
    // The names are looked up from the codes, and a detail belongs to its reason: 02 is
    // Arrendamiento under reason 02, but Incapacidad laboral permanente under reason 01.
    EXPECT_EQ(w->lblMotNombre->text(), QStringLiteral("Transmisión del bien"));
    EXPECT_EQ(w->lblDetNombre->text(), QStringLiteral("Arrendamiento"));
    EXPECT_FALSE(w->modificado());
    EXPECT_FALSE(activa(*w, "ID_Guardar_Cerrar"));
    // A real click, aimed 8 pixels from the left edge at mid height to land on the box itself,
    // since a check box wider than its text does not react over its whole width.
    QTest::mouseClick(w->chkAutSub, Qt::LeftButton, {}, QPoint(8, w->chkAutSub->height() / 2));
    ASSERT_TRUE(w->chkAutSub->isChecked());
    EXPECT_TRUE(w->modificado());
    EXPECT_TRUE(activa(*w, "ID_Guardar_Cerrar"));
    // No keeps the window open with its change, so the save further down still has something to
    // store.
    prompter.answers = {Answer::No};
    w->close();
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("No ha guardado los cambios realizados. ¿Quiere salir sin guardarlos?")});
    EXPECT_TRUE(w->isVisible());
    pulsa(*w, "ID_Guardar_Cerrar");
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT FTSFAUTSUB FROM D00TSF")).toInt(), 1);
    VentanasTest::guardaImagen(w.get(), "frmSubrogacionForestacion");
}

TEST_F(VentanasAnexosSubrogacion, ChangingTheReasonEmptiesTheDetailAndTheListShowsTheNameAsItLoadsIt)
{
    auto w = abre<frmSubrogacionForestacion>(kEmpresa, 1);
    VentanasTest::teclea(w->txtTsfNifSub, QStringLiteral("12345678Z"));
    sale(w->txtTsfNifSub);
    VentanasTest::teclea(w->txtTsfApell1, QStringLiteral("SANZ"));
    VentanasTest::teclea(w->txtTsfApell2, QStringLiteral("RUIZ"));
    VentanasTest::teclea(w->txtTsfNombre, QStringLiteral("PEDRO"));
    VentanasTest::teclea(w->txtNumExpSub, QStringLiteral("F-7"));
    // The first row of the look-up is reason 01, as the code filled in afterwards shows.
    alBuscar([](frmLookUp* l) { l->Elige(0); });
    w->BuscaMotivo();
    EXPECT_EQ(w->txtForCodMot->text(), QStringLiteral("01"));
    EXPECT_EQ(w->lblMotNombre->text(), QStringLiteral("Fuerza Mayor"));
    // Column 1 holds the code, so the row for 02 is found whatever order the names are in.
    alBuscar([](frmLookUp* l) {
        for (int i = 0; i < l->grdAlfabetico->rowCount(); ++i)
            if (l->grdAlfabetico->model()->value(i, 1).toString() == QLatin1String("02")) return l->Elige(i);
    });
    w->BuscaDetalle();
    EXPECT_EQ(w->txtForCodDet->text(), QStringLiteral("02"));
    EXPECT_EQ(w->lblDetNombre->text(), QStringLiteral("Incapacidad laboral permanente"));
    // The detail has to go with its reason, because the same code would name something else under
    // the new one. No Tab is sent before the check.
    VentanasTest::teclea(w->txtForCodMot, QStringLiteral("02"));
    EXPECT_TRUE(w->txtForCodDet->text().isEmpty());
    EXPECT_TRUE(w->lblDetNombre->text().isEmpty());
    VentanasTest::teclea(w->txtForCodDet, QStringLiteral("06"));
    w->chkSubPar->setChecked(true);
    w->casillas.value(QStringLiteral("FTSFRELSOC"))->setChecked(true);
    pulsa(*w, "ID_Guardar_Cerrar");
    // Asserted because the cells of row 0 are read next; on failure the prompter's texts tell why
    // the save was refused.
    ASSERT_EQ(w->jgrTitulares->rowCount(), 1) << prompter.texts().join(QStringLiteral(" | ")).toStdString();
    // The list joins what the boxes hold apart: name, first surname, second surname.
    EXPECT_EQ(w->jgrTitulares->model()->value(0, 1).toString(), QStringLiteral("PEDRO SANZ RUIZ"));
    EXPECT_EQ(w->jgrTitulares->model()->value(0, 2).toString(), QStringLiteral("F-7"));
    // Saved again: the row is rewritten the same way.
    VentanasTest::teclea(w->txtTsfNombre, QStringLiteral("PABLO"));
    pulsa(*w, "ID_Guardar_Cerrar");
    EXPECT_EQ(w->jgrTitulares->model()->value(0, 1).toString(), QStringLiteral("PABLO SANZ RUIZ"));
}

TEST_F(VentanasAnexosSubrogacion, TheKeyboardGoesThroughTheSubrogationBoxesAsTheyStand)
{
    auto w = abre<frmSubrogacion>(kGanadero, 1);
    w->txtTsuNifSub->setFocus();
    QStringList paradas;
    for (int i = 0; i < 9; ++i) {
        // The key goes to whichever widget has the focus, so each press starts from the last stop.
        // Nine presses lead from the NIF to chkTsuArrSub.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        paradas << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(
        paradas,
        (QStringList{QStringLiteral("txtTsuApell1"), QStringLiteral("txtTsuApell2"), QStringLiteral("txtTsuNombre"),
                     QStringLiteral("chkSubTot"), QStringLiteral("chkSubPar"), QStringLiteral("chkTsuCesSub"),
                     QStringLiteral("chkTsuCVeSub"), QStringLiteral("chkTsuFalSub"), QStringLiteral("chkTsuArrSub")}));
    // Space ticks a box, Alt+G saves.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // The ninth stop still has the focus, so Space ticks that box, found here by its key.
    EXPECT_TRUE(w->casillas.value(QStringLiteral("FTSUARRSUB"))->isChecked());
    EXPECT_TRUE(w->modificado());
    QTest::keyClick(w.get(), Qt::Key_G, Qt::AltModifier);
    // The NIF was never filled in, so the save reaches the window but stops at that field and puts
    // the focus on it.
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("El campo CIF/NIF es obligatorio. Debe rellenarlo")});
    EXPECT_EQ(QApplication::focusWidget(), w->txtTsuNifSub);
}
