/*
 * Drives three calculator windows (cadastral distribution, fallow and the summary by ASR box) and
 * checks the texts they show. In the direct tests the fixture seeds the database, the test fills
 * the window's public members, and Carga then turns these and the stored rows into labels and grid
 * rows, so the members have to be set first. The last test reaches the summary through the
 * registered entry instead, with its inputs as named properties and a queued step that reads and
 * closes the modal window. Messages land in the fixture's prompter, which the tests inspect at the
 * end.
 */
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "declaration/entradas_declaracion.h"
#include "declaration/ui/frmASR.h"
#include "declaration/ui/frmBalanceRetirada.h"
#include "declaration/ui/frmDistribucionCatastral.h"
#include "shell/ado_fixture.h"
#include "shell/db/funciones_consultas.h"
#include "shell/session/entry_points.h"
#include "shell/ui/registro_entradas.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"
#include "support/fake_report_sink.h"

namespace {

// The window is shown and its events are run even when no folder is named, so showing it is
// exercised in plain test runs too.
void capturaCalculadora(QWidget& w, const char* nombre)
{
    // Pictures of the window for a look by eye, only when a folder is named.
    w.show();
    QApplication::processEvents();
    const QString carpeta = qEnvironmentVariable("SURCANO_SHOTS");
    if (!carpeta.isEmpty()) w.grab().save(carpeta + QLatin1Char('/') + QLatin1String(nombre) + QStringLiteral(".png"));
}

// Two applicants on one enclosure of 2,00 ha in a comarca with a fallow index of 12,5.
struct Calculadoras : ::testing::Test, AdoFixture {
    void SetUp() override
    {
        // A true result is a fatal failure in SetUp, and gtest then skips the test body instead of
        // running it on a half-prepared database.
        ASSERT_FALSE(Funciones::CrearTablaParametros(t.db(), QStringLiteral("0001")));
        // Rows already held for province 03 go first, so that they can neither clash with the
        // seeded ones nor add matches to the look-ups.
        t.exec(QStringLiteral("DELETE FROM M00PRV WHERE FPRVCODPRV='03'"));
        t.exec(QStringLiteral("DELETE FROM M00MUN WHERE FMUNCODPRV='03'"));
        t.exec(QStringLiteral("DELETE FROM M00COM WHERE FCOMCODPRV='03'"));
        t.exec(QStringLiteral("INSERT INTO M00PRV (FPRVCODPRV, FPRVNOMBRE) VALUES ('03', 'ALTAMIRA')"));
        t.exec(QStringLiteral("INSERT INTO M00COM (FCOMCODPRV, FCOMCODCOM, FCOMNOMBRE, FCOMIBS, FCOMIRC) VALUES "
                              "('03', '01', 'VEGA', 12.5, 1.85)"));
        // The municipality carries two different codes, 001 and the cadastral 101. The parcels
        // below and the windows use 101, so a look-up by the wrong column would not find ARENAL.
        // Its comarca 01 leads to the indices 12,5 and 1,85.
        t.exec(QStringLiteral("INSERT INTO M00MUN (Id, FMUNCODPRV, FMUNCODMUN, FMUNNOMBRE, FMUNCODCOM, FMUNCATAST) "
                              "VALUES (90901, '03', '001', 'ARENAL', '01', '101')"));
        t.exec(QStringLiteral("DELETE FROM M00PRD WHERE FPRDCODIGO='998'"));
        t.exec(QStringLiteral("INSERT INTO M00PRD (FPRDCODIGO, FPRDNOMBRE) VALUES ('998', 'TRIGO')"));
        t.exec(QStringLiteral("INSERT INTO M00VAR (Id, FVARCODPRD, FVARCODIGO, FVARNOMBRE) VALUES (9001, '998', '...', "
                              "'NINGUNA')"));
        t.exec(QStringLiteral("INSERT INTO D00SOL (Id, FSOLCIFNIF, FSOLAPELL1, FSOLNOMBRE) VALUES "
                              "(1, '12345678Z', 'PÉREZ', 'ANA'), (2, 'B09000001', 'RUIZ', 'LUIS')"));
        int id = 0;
        // Both applicants declare the same enclosure 5-12-1, sowing 1,5 and 1,0 ha. Together that
        // is 2,5 ha on 2 ha, an excess the distribution test relies on. The counter id serves as
        // the key in all four tables.
        for (const auto& [cif, sup] : {std::pair{"12345678Z", 1.5}, std::pair{"B09000001", 1.0}}) {
            ++id;
            const QString c = QString::fromLatin1(cif);
            t.exec(QStringLiteral("INSERT INTO D00DEC (Id, FDECCIFNIF, FDECCODSOL) VALUES (?, ?, 1)"), {id, c});
            t.exec(QStringLiteral("INSERT INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, FPCAPARCE, "
                                  "FPCARECINT, FPCANUMORD, FPCASUPCAT) VALUES (?, ?, '03', '101', 5, 12, 1, 1, 2)"),
                   {id, c});
            t.exec(QStringLiteral("INSERT INTO D00PAG (Id, FPAGCIFNIF, FPAGCODSOL, FPAGNUMIMP, FPAGNUMPA, FPAGCODPRD, "
                                  "FPAGCODVAR, FPAGSECREG) VALUES (?, ?, 1, 1, 1, '998', '...', 'S')"),
                   {id, c});
            t.exec(QStringLiteral("INSERT INTO D00PAC (Id, FPACCIFNIF, FPACCODSOL, FPACNUMIMP, FPACNUMPA, FPACNUMPAC, "
                                  "FPACCODPRV, FPACCODMUN, FPACPOLIGO, FPACPARCE, FPACRECINT, FPACSUPSEM) VALUES "
                                  "(?, ?, 1, 1, 1, 1, '03', '101', 5, 12, 1, ?)"),
                   {id, c, sup});
        }
    }
};

TEST_F(Calculadoras, DistributionShowsBothApplicantsAndTheFreeAreas)
{
    frmDistribucionCatastral w(datos, &prompter);
    w.LetCifNif = QStringLiteral("12345678Z");
    w.LetNombreSolicitante = QStringLiteral("PÉREZ ANA");
    w.LetSolicitud = QStringLiteral("1");
    w.LetProvincia = QStringLiteral("03");
    w.LetMunicipio = QStringLiteral("101");
    w.letPoligono = 5;
    w.letParcela = 12;
    w.letRecinto = 1;
    w.LetSupCat = 2;
    w.Carga();
    EXPECT_EQ(w.jgrDistribucion->rowCount(), 2);
    // One flag per grid row, true where the row belongs to the applicant in LetCifNif.
    EXPECT_EQ(w.propias(), (QList<bool>{true, false}));
    // The enclosure's 2,00 ha less the applicant's own 1,50.
    EXPECT_EQ(w.lblLibreSolicitante->text(), QStringLiteral("0,50"));
    // Less both applicants' areas the result would be -0,50; the label shows zero instead, and
    // this text has a point where the others have a comma.
    EXPECT_EQ(w.lblLibreConjunto->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(w.lblRecinto->text().contains(QStringLiteral("03 ALTAMIRA")));
    EXPECT_TRUE(w.lblRecinto->text().contains(QStringLiteral("101 ARENAL")));
    EXPECT_TRUE(w.lblRecinto->text().endsWith(QStringLiteral("2,00")));
    capturaCalculadora(w, "frmDistribucionCatastral");
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(Calculadoras, FallowOfAMunicipalitysComarca)
{
    frmBalanceRetirada w(datos, &prompter);
    w.LetCifNif = QStringLiteral("12345678Z");
    w.LetNombreSolicitante = QStringLiteral("PÉREZ ANA");
    w.LetSolicitud = QStringLiteral("1");
    w.Carga();
    w.show();
    w.txtBalCodPrv->setText(QStringLiteral("03"));
    // The check returns whether the code exists and fills the name label. The province goes first
    // because the municipality's code is looked up within it.
    EXPECT_TRUE(w.CompruebaCampo(w.txtBalCodPrv));
    EXPECT_EQ(w.lblPrvNombre->text(), QStringLiteral("ALTAMIRA"));
    w.txtBalCodMun->setText(QStringLiteral("101"));
    EXPECT_TRUE(w.CompruebaCampo(w.txtBalCodMun));
    EXPECT_EQ(w.lblMunNombre->text(), QStringLiteral("ARENAL"));
    EXPECT_EQ(w.lblIBS->text(), QStringLiteral("12,50"));
    EXPECT_EQ(w.lblIRC->text(), QStringLiteral("1,85"));
    w.txtSuperficie->setFocus();
    QTest::keyClicks(w.txtSuperficie, QStringLiteral("100.00"));
    // A point typed as decimal separator appears as a comma.
    EXPECT_EQ(w.txtSuperficie->text(), QStringLiteral("100,00"));
    w.cmdCalcular->click();
    // 12,5 per cent of the 100,00 ha typed.
    EXPECT_EQ(w.lblBarbecho->text(), QStringLiteral("12,50"));
    capturaCalculadora(w, "frmBalanceRetirada");
    // A municipality that does not exist is refused and leaves no index.
    w.txtBalCodMun->setText(QStringLiteral("555"));
    EXPECT_FALSE(w.CompruebaCampo(w.txtBalCodMun));
    EXPECT_EQ(prompter.log.last().text, QStringLiteral("Código inexistente"));
}

TEST_F(Calculadoras, RegimeSummaryShowsItsRowsAndPrintsTheList)
{
    // Declared before the window, which holds a pointer to it, so that it is destroyed after the
    // window.
    FakeReportSink informes;
    frmASR w(datos, &prompter, &informes);
    w.LetCifNif = QStringLiteral("12345678Z");
    w.LetNombreSolicitante = QStringLiteral("PÉREZ ANA");
    w.LetSolicitud = QStringLiteral("1");
    w.Setjgr = {QStringLiteral("Nº Parcela Ag"), QStringLiteral("Superficie sembrada"), QStringLiteral("S/R"),
                QStringLiteral("Cuadro ASR")};
    w.LetPAC = {{1, 1.5, QStringLiteral("S"), QStringLiteral("1-6-14")},
                {2, 0.5, QStringLiteral("R"), QStringLiteral("1")}};
    w.Carga();
    // Label n-1 belongs to box n. Box 1 is in both rows' lists, 1,5 + 0,5 = 2,00; boxes 6 and 14
    // are in the first row's alone, 1,50 each. Box 2 is in neither and stays empty rather than
    // showing a zero.
    EXPECT_EQ(w.lblFilas[0]->text(), QStringLiteral("2,00"));
    EXPECT_EQ(w.lblFilas[5]->text(), QStringLiteral("1,50"));
    EXPECT_EQ(w.lblFilas[13]->text(), QStringLiteral("1,50"));
    EXPECT_EQ(w.lblFilas[1]->text(), QString());
    // Each row's area counts once here, however many boxes it lists; adding up the boxes would
    // give 5,00.
    EXPECT_EQ(w.lblTotal->text(), QStringLiteral("2,00"));
    capturaCalculadora(w, "frmASR");
    w.pulsaHerramienta(QStringLiteral("ID_Imprimir"));
    ASSERT_EQ(informes.shown.size(), 1u);
    EXPECT_EQ(informes.shown[0].caption, QStringLiteral("Listado ASR"));
    // The area of the row marked S; the 0,5 ha marked R stays out.
    EXPECT_EQ(informes.shown[0].document.value(1, QStringLiteral("lblTotalSupSec")), QStringLiteral("1,50"));
    EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(Calculadoras, TheDeclarationWindowsReachTheSummaryThroughItsEntryWithTheirGridsRows)
{
    RegistraEntradasPrograma();
    EntryCall llamada(datos, prompter);
    // Each key names a member of the window. The rows have three values, matching the three
    // headings in Setjgr, as this grid has no S/R column.
    llamada.propiedades = {
        {QStringLiteral("LetCifNif"), QStringLiteral("12345678Z")},
        {QStringLiteral("LetNombreSolicitante"), QStringLiteral("PÉREZ ANA")},
        {QStringLiteral("LetSolicitud"), 1},
        {QStringLiteral("LetMSDOS"), true},
        {QStringLiteral("Setjgr"),
         QStringList{QStringLiteral("Nº PA"), QStringLiteral("Superficie sembrada"), QStringLiteral("Cuadro ASR")}},
        {QStringLiteral("LetPAC"),
         QVariantList{QVariantList{1, 1.25, QStringLiteral("1-13")}, QVariantList{2, 2.0, QStringLiteral("13")}}},
    };
    QString total, fila13, cabecera;
    // Queued before the call because the call blocks while the window is modal. The step runs
    // inside that wait, copies the texts out to the test's own strings and closes the window,
    // which lets the call return.
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<frmASR*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        total = w->lblTotal->text();
        fila13 = w->lblFilas[12]->text();
        cabecera = w->lblSolicitante->text();
        w->cmdCerrar->click();
    });
    EXPECT_TRUE(EntryPoints::call(Declaracion::kFrmASR, llamada));
    EXPECT_EQ(total, QStringLiteral("3,25"));
    // Both rows list box 13, so it holds 1,25 + 2,0, the same as the total.
    EXPECT_EQ(fila13, QStringLiteral("3,25"));
    EXPECT_EQ(cabecera, QStringLiteral(" Solicitante: 12345678Z PÉREZ ANA Solicitud: 1"));
    EXPECT_TRUE(prompter.log.isEmpty());
}

}  // namespace
