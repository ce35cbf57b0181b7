/*
 * Drives the applicant window through its tabs and checks the dialogs, grids and database rows
 * that come out. The tests open it with abre or abrePestana and fire the toolbar tools by
 * identifier through herramienta. Replies go into p.answers before the tool that asks, and p.log
 * then holds what was shown. Many results are read both from the grid and by SQL through t, so a
 * stale grid is told apart from a failed write. Within a test, later steps reuse the rows, the
 * current row and the form contents left by earlier ones, so their order matters.
 */
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeView>

#include "applicants/applicants_support.h"
#include "applicants/estado_edicion.h"
#include "applicants/ui/frmAutorizacion.h"
#include "applicants/ui/frmDatosDerechos.h"
#include "applicants/ui/frmDatosTorvel.h"
#include "shell/text/presence.h"
#include "shell/ui/edit_fields.h"
#include "shell/ui/formularios.h"
#include "ventana_fixture.h"

using namespace Solicitantes;

namespace {
// Adds to the window fixture a way to reach a tab, a way to pick a row and a reading of the stored
// entitlement order. The applicant is ANA in all of it.
class PestanasSolicitante : public VentanaTest {
protected:
    // The window on ANA's tab.
    void abrePestana(int pestana)
    {
        // The applicant is chosen before the tab, so the tab comes up with her rows. ASSERT_EQ in
        // a helper leaves only the helper: on a failure the calling test goes on.
        abre();
        eligeSolicitante(kAna);
        w->vstSolicitantes->setCurrentIndex(pestana);
        ASSERT_EQ(w->pestana(), pestana);
        // Messages raised while opening are dropped, so a test can compare the whole log with what
        // its own steps caused.
        p.log.clear();
    }
    void eligeFila(DataGrid* g, int fila)
    {
        // fila counts data rows, and indexOfDataRow turns it into the index the selection needs.
        // The current row and the selection are set separately; ClearAndSelect drops any former
        // selection and Rows widens it to the full row.
        g->setCurrentRow(fila);
        g->view()->selectionModel()->select(g->model()->indexOfDataRow(fila),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    QString orden()
    {
        // group_concat joins the rows as the subquery delivers them, so the inner ORDER BY is what
        // makes the string follow FDERNUMORD. Rows numbered 102, 103, 101, 105 in that order read
        // "102 103 101 105".
        return t
            .scalar("SELECT group_concat(FDERNUMDER, ' ') FROM (SELECT FDERNUMDER FROM D00DER WHERE FDERCIFNIF = ? "
                    "ORDER BY FDERNUMORD)",
                    {kAna})
            .toString();
    }
};
}  // namespace

// Takes one enclosure through insert, update and delete, then tries to delete one that is in use.
// The grid count goes 4, 4, 3, and stays at 3 after the refusal.
TEST_F(PestanasSolicitante, EnclosureCreatedEditedAndDeleted)
{
    abrePestana(kRecintos);
    herramienta("ID_Insertarnuevo");
    EXPECT_TRUE(w->nuevo());
    EXPECT_EQ(w->txtPCACodPrv->text(), "03");  // the last enclosure shown
    EXPECT_EQ(w->txtPCACodMun->text(), "005");
    w->fplPCAPoligo->setValue(2);
    w->fplPCAParce->setValue(20);
    w->fplPCARecint->setValue(2);
    w->fpdPCASupTot->setValue(0.5);
    w->CargaJgrCDROM();
    p.answers = {Answer::Yes};  // SIGPAC lacks the enclosure
    herramienta("ID_Guardar_Cerrar");
    // The whole list is compared, so a second dialog would fail here as surely as a different
    // text. The Yes queued above is what lets the save continue.
    EXPECT_EQ(p.texts(), QStringList{"Error 208: Recinto inexistente en SIGPAC.\r\n\r\n¿Desea guardar los datos?"});
    ASSERT_EQ(w->jgrRecintos->rowCount(), 4);
    EXPECT_EQ(cuenta("SELECT count(*) FROM D00PCA WHERE FPCACIFNIF = ?", {kAna}), 4);
    EXPECT_EQ(w->mensajeEstado(), "ANA MARTÍNEZ SORIANO: 4 recintos");
    EXPECT_FALSE(w->modificado());

    // The new row is current: an edit updates it.
    p.log.clear();
    w->fpdPCASupTot->setFocus();
    w->fpdPCASupTot->setValue(0.75);
    // The edit is flagged by hand before saving; the new record above was saved without this call.
    w->MarcarModificado();
    p.answers = {Answer::Yes};
    herramienta("ID_Guardar_Cerrar");
    // Still four rows: the second save updated the enclosure instead of inserting it again.
    EXPECT_EQ(cuenta("SELECT count(*) FROM D00PCA WHERE FPCACIFNIF = ?", {kAna}), 4);
    EXPECT_DOUBLE_EQ(t.scalar("SELECT FPCASUPCAT FROM D00PCA WHERE FPCAPOLIGO = 2 AND FPCARECINT = 2").toDouble(),
                     0.75);
    EXPECT_EQ(Funciones::ValorCelda(w->jgrRecintos, "Sup Total").toDouble(), 0.75);

    // Assigning p.answers replaces the queue, so a reply left over from the save cannot answer the
    // delete question.
    p.answers = {Answer::Yes};
    herramienta("ID_Borrar");
    EXPECT_EQ(w->jgrRecintos->rowCount(), 3);
    EXPECT_EQ(cuenta("SELECT count(*) FROM D00PCA WHERE FPCACIFNIF = ?", {kAna}), 3);

    // An enclosure that an application declares stays.
    eligeFila(w->jgrRecintos, 0);
    p.log.clear();
    p.answers = {Answer::Yes};
    herramienta("ID_Borrar");
    // The confirmation comes first and the refusal second: the check for a declaring application
    // only speaks after the Yes.
    EXPECT_EQ(p.texts(), (QStringList{"¿ Está seguro de que desea borrar ?",
                                      "No se puede borrar la parcela catastral porque interviene en la declaración de "
                                      "superficies de la solicitud nº 1"}));
    EXPECT_EQ(w->jgrRecintos->rowCount(), 3);
}

// One enclosure is declared in two applications, and saving it with a new coefficient must change
// the declared area of just one of them.
TEST_F(PestanasSolicitante, EnclosureSaveRecomputesTheOpenApplicationOnly)
{
    abrePestana(kRecintos);
    eligeFila(w->jgrRecintos, 0);
    EXPECT_FALSE(w->fpdPCACAP->isEnabled());  // CAP follows SIGPAC in the region
    // The tick unlocks the CAP field, which the next lines need in order to enter a value other
    // than the SIGPAC one.
    w->chkPCAAleSig->click();
    EXPECT_TRUE(w->fpdPCACAP->isEnabled());
    w->fpdPCACAP->setValue(75);
    w->fpdPCAAutoev->setValue(100);
    w->fpdPCASupTot->setValue(2.345);
    // Clears anything the tick and the edits may have shown, leaving only the messages of the save
    // itself.
    p.log.clear();
    herramienta("ID_Guardar_Cerrar");
    // The area mismatch is asked about before the notice that the declaration will be updated. No
    // reply is queued in this test, and the save still goes through.
    EXPECT_EQ(p.texts(),
              (QStringList{"Error 206: La superficie del recinto no coincide con la superficie SIGPAC.\r\n\r\n"
                           "¿Desea guardar los datos?",
                           "Se va a proceder a actualizar la superficie solicitada del recinto SIGPAC en la "
                           "declaración de superficies."}));
    // Application 1 takes the area at CAP 75: 2.345 × 0.75 = 1.75875, which is 1.76 to two
    // decimals. Application 2, checked below, holds the full 2.345, so the coefficient was not
    // applied to it.
    EXPECT_DOUBLE_EQ(t.scalar("SELECT FPACSUPSOL FROM D00PAC WHERE FPACCODSOL = 1").toDouble(), 1.76);
    EXPECT_EQ(cuenta("SELECT FDE2ESTPAC FROM D00DE2 WHERE FDE2CODSOL = 1"), 0);
    EXPECT_DOUBLE_EQ(t.scalar("SELECT FPACSUPSOL FROM D00PAC WHERE FPACCODSOL = 2").toDouble(), 2.345);
    EXPECT_EQ(cuenta("SELECT FDE2ESTPAC FROM D00DE2 WHERE FDE2CODSOL = 2"), 2);
}

// Takes a holding through insert, update and delete, then puts another one into a PGR row to see
// its deletion refused.
TEST_F(PestanasSolicitante, HoldingCreatedEditedDeletedAndKeptWhileInUse)
{
    abrePestana(kExplotaciones);
    herramienta("ID_Insertarnuevo");
    w->txtExpCodExp->setText("ES030030000789");
    w->txtExpParaje->setText("LA DEHESA");
    w->txtExpCodPrv->setText("03");
    w->txtExpCodMun->setText("003");
    w->fpdExpSuperf->setValue(33.3);
    w->optOVICAP->click();
    herramienta("ID_Guardar_Cerrar");
    ASSERT_EQ(w->jgrExplotaciones->rowCount(), 3);
    // Only the province and municipality codes were entered; the district name in the grid is
    // looked up from them.
    EXPECT_EQ(Funciones::ValorCelda(w->jgrExplotaciones, "Comarca").toString(), "SIERRA DE ALTAVERA");
    // The two columns are joined into one string: order number 3, since two holdings existed
    // before, followed by type 2, the one chosen with optOVICAP.
    EXPECT_EQ(t.scalar("SELECT FEXPNUMORD || FEXPTIPEXP FROM D00EXP WHERE FEXPCODEXP = 'ES030030000789'").toString(),
              "32");

    w->txtExpParaje->setText("LA DEHESA NUEVA");
    w->MarcarModificado();
    herramienta("ID_Guardar_Cerrar");
    // The count stays at 3 because the second save updates the current holding.
    EXPECT_EQ(cuenta("SELECT count(*) FROM D00EXP"), 3);
    EXPECT_EQ(Funciones::ValorCelda(w->jgrExplotaciones, "Finca o paraje").toString(), "LA DEHESA NUEVA");

    p.answers = {Answer::Yes};
    herramienta("ID_Borrar");
    EXPECT_EQ(cuenta("SELECT count(*) FROM D00EXP"), 2);
    EXPECT_EQ(w->jgrExplotaciones->rowCount(), 2);

    // Written straight to the table, so the window learns of the use only when it checks before
    // deleting. The code must be that of the holding in grid row 0, picked next.
    t.exec("INSERT INTO D00DPG (Id, FDPGCIFNIF, FDPGCODSOL, FDPGORDEXP, FDPGCODEXP) VALUES (1, ?, 1, 1, "
           "'ES030010000123')",
           {kAna});
    eligeFila(w->jgrExplotaciones, 0);
    p.log.clear();
    p.answers = {Answer::Yes};
    herramienta("ID_Borrar");
    // Entry 0 is the confirmation, so the refusal is entry 1. value(1) gives an empty string when
    // there is no such entry, which fails the comparison instead of reading past the list.
    EXPECT_EQ(p.texts().value(1),
              "No se puede borrar la explotación porque está incluida en el impreso PGR de una solicitud");
    EXPECT_EQ(cuenta("SELECT count(*) FROM D00EXP"), 2);
}

// The sex and type chosen in the toolbar combos must carry over to a new ear tag, which is then
// retyped and deleted.
TEST_F(PestanasSolicitante, EarTagCreatedWithTheToolbarDefaultsEditedAndDeleted)
{
    abrePestana(kCrotales);
    w->cboHerramientaSexo->setCurrentIndex(2);  // "Vaca"
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is sent
    // by hand to have the type list refilled for cows.
    Q_EMIT w->cboHerramientaSexo->activated(2);
    // Stops the test if the list was not refilled, because index 2 below needs three entries.
    ASSERT_EQ(w->cboHerramientaTipo->count(), 3);
    w->cboHerramientaTipo->setCurrentIndex(2);  // "Novilla"
    herramienta("ID_Insertarnuevo");
    EXPECT_TRUE(w->optCROSexo1->isChecked());
    EXPECT_EQ(w->cboCroTipo->currentText(), "N=Novilla");
    w->txtCroNumIde->setText("ESZR4321XY");
    herramienta("ID_Guardar_Cerrar");
    ASSERT_EQ(w->jgrCrotales->rowCount(), 4);
    EXPECT_EQ(Funciones::ValorCelda(w->jgrCrotales, "Tipo").toString(), "NOVILLA");
    // The joined columns read 4 for the order number after three existing tags, V for the sex and
    // N for the type "N=Novilla".
    EXPECT_EQ(
        t.scalar("SELECT FCRONUMORD || FCROSEXO || FCROTIPO FROM D00CRO WHERE FCRONUMIDE = 'ESZR4321XY'").toString(),
        "4VN");

    // The new cow turns out to be a suckler cow.
    w->cboCroTipo->setCurrentIndex(1);
    // The combo was changed from code, so the record is flagged as edited before it is saved
    // again.
    w->MarcarModificado();
    herramienta("ID_Guardar_Cerrar");
    EXPECT_EQ(w->jgrCrotales->rowCount(), 4);
    EXPECT_EQ(Funciones::ValorCelda(w->jgrCrotales, "Tipo").toString(), "VACA NODRIZA");
    // The type went from N to V in the same row; the grid count of 4 above shows that no second
    // tag was added.
    EXPECT_EQ(t.scalar("SELECT FCROTIPO FROM D00CRO WHERE FCRONUMIDE = 'ESZR4321XY'").toString(), "V");

    p.answers = {Answer::Yes};
    herramienta("ID_Borrar");
    EXPECT_EQ(w->jgrCrotales->rowCount(), 3);
    EXPECT_EQ(cuenta("SELECT count(*) FROM D00CRO WHERE FCRONUMIDE = 'ESZR4321XY'"), 0);
}

// Follows the stored order through a renumbering, an insert, a change of value and a delete. One
// new entitlement, 106, moves through the list as its value changes, while 105, of reserve origin,
// stays last.
TEST_F(PestanasSolicitante, EntitlementsRenumberInTheirListOrder)
{
    abrePestana(kDerechosRPU);
    herramienta("ID_ReOrdenarDerechos");
    // Initial allocation first: the special one justified with area, then by value; the reserve last.
    EXPECT_EQ(orden(), "102 103 101 105");
    // The grid is reread along with the renumbering, and its current row is now the first of the
    // new order.
    EXPECT_EQ(Funciones::ValorCelda(w->jgrDerechos, "Derecho").toString(), "DPU000000000102");

    herramienta("ID_Insertarnuevo");
    w->txtDerID->setText("DPU000000000106");
    w->cboDerTipo->setCurrentIndex(2);
    w->cboDerOrigen->setCurrentIndex(1);
    w->txtDerSuperf->setValue(50);
    w->txtImpDer->setValue(600);
    herramienta("ID_Guardar_Cerrar");
    // The log was last cleared on opening the tab, so neither the renumbering nor this save showed
    // a message.
    EXPECT_TRUE(p.log.isEmpty());
    // Saving renumbers without the tool being used again. At 600 the new entitlement goes before
    // 103 and 101, but stays behind 102, the special one that leads the list.
    EXPECT_EQ(orden(), "102 106 103 101 105");
    EXPECT_EQ(Funciones::ValorCelda(w->jgrDerechos, "Derecho").toString(), "DPU000000000106");
    EXPECT_EQ(Funciones::ValorCelda(w->jgrDerechos, "Participa").toDouble(), 50);

    w->txtImpDer->setValue(100);
    w->MarcarModificado();
    herramienta("ID_Guardar_Cerrar");
    // At 100 it falls behind 103 and 101, yet still precedes 105, because origin is compared
    // before value.
    EXPECT_EQ(orden(), "102 103 101 106 105");

    // A set-aside entitlement of reserve origin is refused.
    p.log.clear();
    w->cboDerTipo->setCurrentIndex(1);
    w->cboDerOrigen->setCurrentIndex(2);
    w->MarcarModificado();
    herramienta("ID_Guardar_Cerrar");
    EXPECT_EQ(p.texts(), QStringList{"No puede seleccionar derechos de tipo RETIRADA con origen de RESERVA"});
    // The stored type is still 2, the one saved before: the refused save wrote nothing, and the
    // rejected choice lives only in the form.
    EXPECT_EQ(cuenta("SELECT FDERTIPDER FROM D00DER WHERE FDERID = 'DPU000000000106'"), 2);

    p.answers = {Answer::Yes, Answer::Yes};  // leave the edits, then delete
    herramienta("ID_Borrar");
    // Deleting 106 leaves the other four in the order they had before it was added.
    EXPECT_EQ(orden(), "102 103 101 105");
    EXPECT_EQ(w->jgrDerechos->rowCount(), 4);
}

// A tick on an entitlement that is not special must be refused by the grid model itself, with a
// message and without marking the window as modified.
TEST_F(PestanasSolicitante, TickingSupIsForSpecialEntitlementsOnly)
{
    abrePestana(kDerechosRPU);
    GridModel* m = w->jgrDerechos->model();
    const int sup = w->jgrDerechos->columnIndex("SUP");
    int normal = -1;
    // Looks the type column up by its heading and keeps the last row of type 2, so the test
    // depends on neither the column positions nor the row order.
    for (int r = 0; r < m->dataRowCount(); ++r)
        if (m->value(r, w->jgrDerechos->columnIndex("Tipo")).toInt() == 2) normal = r;
    // Without such a row, normal would still be -1 and the index below would mean nothing.
    ASSERT_GE(normal, 0);
    // indexOfDataRow gives the row and siblingAtColumn moves to the SUP cell. The check state is
    // set through the model, and false means the tick was not taken.
    EXPECT_FALSE(m->setData(m->indexOfDataRow(normal).siblingAtColumn(sup), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(p.texts(), QStringList{"Solo puede marcarlo con los derechos de tipo ESPECIAL."});
    EXPECT_FALSE(w->modificado());
}

// Three applicants are selected and one is locked by another user: the other two must go and the
// locked one must stay.
TEST_F(PestanasSolicitante, MultiDeleteSkipsAnApplicantLockedByAnotherSession)
{
    // The lock stores only the user's code; this row supplies the name that the message shows.
    t.exec("INSERT INTO M00USU (Id, FUSUCODIGO, FUSUNOMBRE) VALUES (101, '0002', 'MARÍA')");
    Error e;
    // otra stays in scope until the test ends, so the presence of user 0002 is still held when the
    // delete runs.
    HeldFile otra = Presence::take(t.folder(), "0002", &e);
    t.exec("UPDATE D00SOL SET Bloqueo = '0002' WHERE FSOLCIFNIF = '33333333P'");
    abre();
    auto* sel = w->jgrSolicitantes->view()->selectionModel();
    // Drops whatever row was selected on opening, which would otherwise be deleted along with the
    // three.
    sel->clearSelection();
    for (int r = 0; r < w->jgrSolicitantes->rowCount(); ++r) {
        const QString cif = w->jgrSolicitantes->model()->value(r, 0).toString();
        // Select adds to the selection, where ClearAndSelect would leave only the last match.
        if (cif == "22222222J" || cif == "33333333P" || cif == "44444444A")
            sel->select(w->jgrSolicitantes->model()->indexOfDataRow(r),
                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    p.answers = {Answer::Yes};
    herramienta("ID_Borrar");
    // One question covers the three applicants, and the other entry is the lock notice. The log is
    // not cleared after abre here, so the opening must have been silent too.
    EXPECT_EQ(p.log.size(), 2);
    EXPECT_TRUE(p.log.value(1).text.contains("bloqueado por el usuario MARÍA"));
    // Three selected less two deleted leaves one, the locked applicant.
    EXPECT_EQ(cuenta("SELECT count(*) FROM D00SOL WHERE FSOLCIFNIF IN ('22222222J', '33333333P', '44444444A')"), 1);
    EXPECT_EQ(w->jgrSolicitantes->rowCount(), 6);
    EXPECT_EQ(w->mensajeEstado(), "6 solicitantes");
}

// The same print tool produces a different listing according to the tab that is showing.
TEST_F(PestanasSolicitante, PrintingListsTheApplicantsEnclosuresAndHoldings)
{
    abrePestana(kRecintos);
    herramienta("ID_Imprimir");
    w->vstSolicitantes->setCurrentIndex(kExplotaciones);
    herramienta("ID_Imprimir");
    // Must hold before the entries are indexed: shown[1] does not exist if the second listing was
    // not produced.
    ASSERT_EQ(informes.shown.size(), 2u);
    EXPECT_EQ(informes.shown[0].caption, "Listado de Recintos SIGPAC");
    EXPECT_EQ(informes.shown[1].caption, "Listado de Explotaciones Ganaderas");
    // Flattens the items of all pages into one string. The bar between items keeps a searched text
    // from matching across the end of one and the start of the next.
    auto textos = [](const ReportDocument& d) {
        QStringList out;
        for (const ReportPage& pagina : d.pages)
            for (const PageItem& item : pagina.items) out << item.text;
        return out.join(QLatin1Char('|'));
    };
    EXPECT_TRUE(textos(informes.shown[0].document).contains("ANA MARTÍNEZ SORIANO"));
    EXPECT_TRUE(textos(informes.shown[1].document).contains("ES030020000456"));
}

TEST_F(PestanasSolicitante, F9CopiesTheLastEarTagAndRefreshRereadsTheGrid)
{
    abrePestana(kCrotales);
    eligeFila(w->jgrCrotales, 1);  // ES001201991234, a heifer
    herramienta("ID_Insertarnuevo");
    // The field must start empty, or the number found after F9 could be left from the chosen row
    // instead of copied by the key.
    ASSERT_TRUE(w->txtCroNumIde->text().isEmpty());
    w->txtCroNumIde->setFocus();
    QTest::keyClick(w->txtCroNumIde, Qt::Key_F9);
    EXPECT_EQ(w->txtCroNumIde->text(), "ES001201991234");

    // Another workstation adds an enclosure: "Actualizar" reads it.
    p.answers = {Answer::Yes};
    // A new ear tag is still pending when the tab changes, hence the Yes queued first.
    w->vstSolicitantes->setCurrentIndex(kRecintos);
    // The insert bypasses the window, so the grid can only reach four rows by reading the table
    // again.
    t.exec("INSERT INTO D00PCA (Id, FPCACIFNIF, FPCACODPRV, FPCACODMUN, FPCAPOLIGO, FPCAPARCE, FPCARECINT, FPCANUMORD, "
           "FPCASUPCAT) VALUES (499, ?, '03', '011', 5, 50, 1, 4, 3.0)",
           {kAna});
    herramienta("ID_Actualizar");
    EXPECT_EQ(w->jgrRecintos->rowCount(), 4);
}

// The window's own writes to the applicant's row (the livestock register's window and its census line, the
// livestock units of the entitlement file and database, the authorisation) leave the next save of the data or of the
// options working, and that save keeps what they stored.
TEST_F(PestanasSolicitante, TheWindowsOwnWritesToTheApplicantDoNotBreakItsNextSave)
{
    const QString baseDerechos = QDir(t.folder()).filePath("DERECHOS.MDB");
    {
        // The inner block ends this handle on the database before the window imports from the same
        // path.
        SqliteDatabase db;
        // open and execScript return an error that tests false on success, hence ASSERT_FALSE.
        ASSERT_FALSE(db.open(baseDerechos, SqliteDatabase::Mode::Create));
        QFile script(fixture("derechos.sql"));
        ASSERT_TRUE(script.open(QIODevice::ReadOnly));
        ASSERT_FALSE(db.execScript(QString::fromUtf8(script.readAll())));
    }
    // Every write a second later than the one before, as a clerk's work goes.
    datos.setClock([segundo = 0]() mutable { return QDateTime(QDate(2013, 4, 2), QTime(9, 0).addSecs(++segundo)); });
    // An account that passes its check, so that the data save has nothing to refuse.
    t.exec("UPDATE D00BSO SET FBSOCODBAN = '0001', FBSOCODSUC = '0002', FBSODIGCON = '05', FBSOCUENTA = '0000000001' "
           "WHERE FBSOCIFNIF = ?",
           {kAna});
    const QString censo = fixture("2013_12345678Z_0001.TXT");
    const QString ficheroDerechos = fixture("DPU12345678Z13.TXT");
    // One row per write the window makes through a modal dialog: where to start, which tool to
    // fire, what to do in the dialog, which column should change and which tab to save afterwards.
    struct Caso {
        const char* escritura;
        int pestana;
        const char* herramienta;
        std::function<void(QDialog*)> pasos;  // in the modal window the tool opens
        const char* columna;                  // of D00SOL, written by the window's own write
        int guarda;                           // the tab saved afterwards
    } casos[] = {
        {"livestock window closed", kExplotaciones, "ID_Torvel",
         [](QDialog* d) { static_cast<frmDatosTorvel*>(d)->cmdCerrar->click(); }, "fSolUGMAct", kDetalles},
        {"livestock census line", kExplotaciones, "ID_Torvel",
         [&](QDialog* d) {
             // The dialog arrives as a plain QDialog, and the cast relies on ID_Torvel opening
             // this class. The tool and the steps of a row must be changed together.
             auto* v = static_cast<frmDatosTorvel*>(d);
             v->txtFichero->setText(censo);
             v->cmdAceptar->click();
             v->cmdCerrar->click();
         },
         "FSOLVACAS", kDer},
        {"entitlement file", kDerechosRPU, "ID_DerechosRPU",
         [&](QDialog* d) {
             auto* v = static_cast<frmDatosDerechos*>(d);
             v->optFichero->click();
             v->txtFichero->setText(ficheroDerechos);
             v->cmdAceptar->click();
             v->cmdCerrar->click();
         },
         "FSOLUGMPRF", kDetalles},
        {"entitlement database", kDerechosRPU, "ID_DerechosRPU",
         [&](QDialog* d) {
             // The cases share one database and run in order, so entitlements imported by the case
             // above are still stored here.
             auto* v = static_cast<frmDatosDerechos*>(d);
             v->txtFichero->setText(baseDerechos);
             v->chkReemplazar->setChecked(true);  // the file has brought the same entitlements
             v->cmdAceptar->click();
             v->cmdCerrar->click();
         },
         "FSOLUGMPRF", kDer},
        {"authorisation", kDetalles, "ID_Autorizacion",
         [](QDialog* d) {
             auto* v = static_cast<frmAutorizacion*>(d);
             // keyClicks adds to the existing text, so the old number is cleared first. Typing the
             // keys takes the route of a user's edit.
             v->txtSolMovil->clear();
             QTest::keyClicks(v->txtSolMovil, "611222333");
             v->action("ID_Guardar_Cerrar")->trigger();
             v->action("ID_Salir")->trigger();
         },
         "FSOLMOVIL", kDetalles},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.escritura);
        t.exec("UPDATE D00SOL SET FSOLVACAS = NULL, FSOLUGMPRF = NULL, fSolUGMAct = 99 WHERE FSOLCIFNIF = ?", {kAna});
        abrePestana(c.pestana);
        const QString sello = "SELECT Fecha_Modificacion FROM D00SOL WHERE FSOLCIFNIF = ?";
        // Read once the tab is open, so a change of stamp can only come from the tool.
        const QVariant antes = t.scalar(sello, {kAna});
        bool abierta = false;
        // Queued before the tool is fired, because a modal dialog blocks herramienta until it
        // closes. The timer runs inside the dialog's own event loop, carries out the steps and
        // lets the call return.
        QTimer::singleShot(0, w.get(), [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // The main window is a dialog too; this keeps it from being taken for the one the tool
            // opens. If none opened, abierta stays false and the test stops below.
            abierta = d && d != w.get();
            if (abierta) c.pasos(d);
        });
        herramienta(c.herramienta);
        ASSERT_TRUE(abierta);
        // A column name cannot be bound as a parameter, so it is put into the text; it comes from
        // the table above.
        const QString columna = QString("SELECT %1 FROM D00SOL WHERE FSOLCIFNIF = ?").arg(c.columna);
        const QVariant escrito = t.scalar(columna, {kAna});
        EXPECT_GT(escrito.toDouble(), 0);
        EXPECT_NE(t.scalar(sello, {kAna}), antes);  // the row was written

        w->vstSolicitantes->setCurrentIndex(c.guarda);
        ASSERT_EQ(w->pestana(), c.guarda);
        p.log.clear();
        p.answers = {Answer::Yes, Answer::Yes};
        // Each tab needs an edit of its own: the address on kDetalles, or chkB1 on kDer, which is
        // stored as FSOLTODUGM.
        if (c.guarda == kDetalles)
            w->txtSolDirecc->setText("Plaza Mayor, 1");
        else
            w->chkB1->setChecked(true);
        w->MarcarModificado();
        herramienta("ID_Guardar_Cerrar");
        EXPECT_TRUE(p.errors.isEmpty()) << p.errors.value(0).number;
        EXPECT_FALSE(w->modificado()) << p.texts().join('|').toStdString();
        if (c.guarda == kDetalles) {
            EXPECT_EQ(t.scalar("SELECT FSOLDIRECC FROM D00SOL WHERE FSOLCIFNIF = ?", {kAna}), "Plaza Mayor, 1");
        } else {
            EXPECT_EQ(cuenta("SELECT FSOLTODUGM FROM D00SOL WHERE FSOLCIFNIF = ?", {kAna}), 1);
        }
        EXPECT_EQ(t.scalar(columna, {kAna}), escrito);  // the save keeps what the write stored
        // The window goes before the row is reset, so it cannot act on the restored values, and
        // the next round opens a new one.
        w.reset();
        p.errors.clear();
        // Puts back the two fields the save changed and clears the lock mark, so the next case
        // starts from the same applicant.
        t.exec("UPDATE D00SOL SET FSOLDIRECC = 'C/ Mayor, 12', FSOLTODUGM = 0, Bloqueo = '' WHERE FSOLCIFNIF = ?",
               {kAna});
    }
}
