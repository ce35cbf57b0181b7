// The sheet import window: its three sources, the pre-load with its checks and messages, the province filter and
// the import of the chosen sheets.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QProgressBar>
#include <QRadioButton>

#include "admin/copia_seguridad.h"
#include "import/fichas_importacion_fixture.h"
#include "import/ui/frmImportarIncidencias.h"
#include "shell/ui/campo_ruta.h"
#include "shell/ui/datagrid.h"
#include "shell/ui/edit_fields.h"
#include "support/ventanas_test.h"

namespace {

const QString kFinalizadoFichas = QStringLiteral("Proceso de importación finalizado");

// Two offices take part. The base's own database, datos and t, is the one the sheets come from,
// and otra is the one that receives them. The window works on otra, so its messages are in
// otra.prompter.
class VentanaFichasTest : public FichasImportacionBase {
protected:
    // The window is shown and made active because some tests send keys to its fields, which need
    // the focus.
    std::unique_ptr<frmImportarIncidencias> ventana()
    {
        auto w = std::make_unique<frmImportarIncidencias>(otra.datos, &otra.prompter);
        w->resize(w->sizeHint().expandedTo(QSize(1000, 640)));
        VentanasTest::muestraActiva(w.get());
        return w;
    }
    // The source is chosen before the path is written, and the tool has to be enabled by then. A
    // failed ASSERT here leaves this helper but not the test that called it, which goes on to its
    // own checks.
    static void precarga(frmImportarIncidencias& w, QRadioButton* origen, const QString& ruta)
    {
        origen->click();
        w.txtOrigen->setText(QDir::toNativeSeparators(ruta));
        ASSERT_TRUE(w.herramienta(QStringLiteral("ID_Precargar"))->isEnabled());
        w.herramienta(QStringLiteral("ID_Precargar"))->trigger();
    }
    // Reads the grid's model by column key, so it also gives the columns the view hides, in the
    // order of the model's rows.
    static QStringList columna(const frmImportarIncidencias& w, const char* clave)
    {
        const int c = w.jgrImportarIncidencias->columnIndex(QLatin1String(clave));
        QStringList out;
        for (int r = 0; r < w.jgrImportarIncidencias->rowCount(); ++r)
            out << w.jgrImportarIncidencias->model()->value(r, c).toString();
        return out;
    }
    // Chooses the grid's rows and imports them, answering OK to the question.
    void importa(frmImportarIncidencias& w, const QList<int>& filas)
    {
        // Select adds to what is already chosen, so the selection is emptied first. Without that,
        // rows left from an earlier import would be imported again.
        w.jgrImportarIncidencias->view()->clearSelection();
        for (const int r : filas)
            w.jgrImportarIncidencias->view()->selectionModel()->select(
                w.jgrImportarIncidencias->view()->model()->index(r, 0),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
        ASSERT_TRUE(w.herramienta(QStringLiteral("ID_Importar"))->isEnabled());
        // The answer is set just before the trigger, so it goes to the question about the chosen
        // sheets and not to an earlier one.
        otra.prompter.answers = {Answer::Ok};
        w.herramienta(QStringLiteral("ID_Importar"))->trigger();
    }
    // A sheet of the second applicant with his other-data line, in the first office.
    void fichaOtroSolicitante()
    {
        // Written to the source database, so that remite can put it in a file. The incidence is
        // changed to the second applicant before it is composed, because the line saved comes from
        // that composition. The sheet is marked as new, since it is saved here for the first time.
        Incidencias::FichaEnCurso f = nuevaFicha(QString(), kOtroCif);
        Incidencias::IncidenciaMarcada m = marcada(5);
        m.cifNif = kOtroCif;
        const Incidencias::Composicion o = compone(m, f.numero);
        f.nuevo = true;
        ASSERT_EQ(Incidencias::GuardaLinea(datos, prompter, f, Incidencias::RejillaFicha::Otros, o.linea),
                  Incidencias::ResultadoGuardar::Guardado);
    }
    int fichas(const QString& cif)
    {
        return valor(otra, QStringLiteral("SELECT count(*) FROM D00FIC WHERE FFICCIFNIF = ?"), {cif}).toInt();
    }
};

TEST_F(VentanaFichasTest, AnUnknownApplicantIsToldAndOkGoesOn)
{
    fichaOtroSolicitante();
    // The file is made first and the applicant is then deleted from the receiving office, so the
    // block is complete but names someone unknown there. His block goes first, so that the known
    // one shows whether the reading goes on.
    const QString ruta = remite(QStringLiteral("FICHAS.ANE"), {{kOtroCif, 1}, {kCif, numero}});
    otra.t.exec(QStringLiteral("DELETE FROM D00SOL WHERE FSOLCIFNIF = ?"), {kOtroCif});
    const struct {
        Answer respuesta;
        QStringList filas;
    } casos[] = {{Answer::Ok, {kCif}}, {Answer::Cancel, {}}};
    for (const auto& c : casos) {
        // The prompter is shared by both turns, so its log is emptied to keep the first turn's
        // message out of the second check.
        otra.prompter.log.clear();
        otra.prompter.answers = {c.respuesta};
        auto w = ventana();
        precarga(*w, w->optRemesa, ruta);
        EXPECT_EQ(otra.prompter.texts(), QStringList{QStringLiteral("Solicitante (87654321X) no encontrado")});
        EXPECT_EQ(columna(*w, "CIFNIF"), c.filas);
        // The province filter is usable just when the pre-load listed something.
        EXPECT_EQ(w->vseCriterio->isEnabled(), !c.filas.isEmpty());
    }
}

TEST_F(VentanaFichasTest, ASheetNamingAnUnknownDiagnosticIsLeftOut)
{
    fichaOtroSolicitante();
    // The sheet that will be refused goes first, so listing the other one shows that the reading
    // continues past it.
    const QString ruta = remite(QStringLiteral("FICHAS.ANE"), {{kCif, numero}, {kOtroCif, 1}});
    // Both numbers are read before the row is deleted, because the expected message names them.
    // They are kept as validation and then diagnostic, while the message takes them the other way
    // round.
    const QVariantList nuez = {valor(otra, QStringLiteral("SELECT FINCPRIVAL FROM D00INC WHERE CD_PARCELA = 3")),
                               valor(otra, QStringLiteral("SELECT fIncNumDia FROM D00INC WHERE CD_PARCELA = 3"))};
    otra.t.exec(QStringLiteral("DELETE FROM D00INC WHERE CD_PARCELA = 3"));
    auto w = ventana();
    precarga(*w, w->optRemesa, ruta);
    EXPECT_EQ(
        otra.prompter.texts(),
        QStringList{
            QStringLiteral("El diagnóstico nº %1 de la validación nº %2 que aparece en el fichero FICHAS.ANE no existe")
                .arg(nuez[1].toInt())
                .arg(nuez[0].toInt())});
    EXPECT_EQ(columna(*w, "CIFNIF"), QStringList{kOtroCif});
}

TEST_F(VentanaFichasTest, CarriedOverIncidencesAreListedAndEachImportTakesTheNextNumber)
{
    // The second office's applicant has sheets 1 and 2 already.
    for (int i = 0; i < 2; ++i) {
        // Each turn saves a new sheet, which takes the next number. PROPIA marks these two as the
        // office's own, for the check at the end.
        Incidencias::FichaEnCurso f;
        f.cifNif = kCif;
        f.nuevo = true;
        ASSERT_EQ(Incidencias::GuardaDetalles(otra.datos, otra.prompter, f, QStringLiteral("PROPIA"), QString()),
                  Incidencias::ResultadoGuardar::Guardado);
    }
    const QString ruta = remite();
    auto w = ventana();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Importar fichas de incidencias"));
    // No source is chosen when the window opens, so the user has to pick one.
    EXPECT_FALSE(w->optRemesa->isChecked() || w->optBaseDatos->isChecked() || w->optCopia->isChecked());
    QStringList dialogo;
    // Stands in for the file dialog: it notes the title and filter it was asked for and returns
    // the path. It keeps references to dialogo and ruta, so both must exist while the field can
    // still call it.
    w->eligeFichero = [&](const QString& titulo, const QString& filtro, const QString&) {
        dialogo << titulo << filtro;
        return ruta;
    };
    w->optRemesa->click();
    EXPECT_TRUE(w->cboImportar->isEnabled());
    w->txtOrigen->edit()->setFocus();
    // F4 opens the chooser from the path field, and F5 below starts the pre-load, so the list is
    // filled here without using the toolbar.
    QTest::keyClick(w->txtOrigen->edit(), Qt::Key_F4);
    EXPECT_EQ(dialogo, (QStringList{QStringLiteral("Localizar Remesa"), QStringLiteral("Remesa (*.ANE *.txt)")}));
    QTest::keyClick(w->txtOrigen->edit(), Qt::Key_F5);
    EXPECT_TRUE(otra.prompter.log.isEmpty());
    EXPECT_EQ(columna(*w, "CIFNIF"), QStringList{kCif});
    EXPECT_EQ(columna(*w, "SOLICITANTE"), QStringList{QStringLiteral("PEREZ GIL ANA")});
    EXPECT_EQ(columna(*w, "FICHA"), QStringList{QString::number(numero)});
    EXPECT_EQ(columna(*w, "ENTIDAD"), QStringList{QStringLiteral("103010001")});
    EXPECT_EQ(columna(*w, "PROVINCIA"), QStringList{QStringLiteral("ALTAVERA")});
    EXPECT_EQ(columna(*w, "TIPFIC"), QStringList{QStringLiteral("PAC")});
    // A remittance hides the ESTADO column. The database source shows it, as a later test checks.
    EXPECT_TRUE(w->jgrImportarIncidencias->view()->isColumnHidden(
        w->jgrImportarIncidencias->columnIndex(QStringLiteral("ESTADO"))));
    EXPECT_TRUE(w->jgrImportarIncidencias->view()->isColumnHidden(
        w->jgrImportarIncidencias->columnIndex(QStringLiteral("EXISTE"))));
    EXPECT_EQ(w->cbPrv->currentText(), QStringLiteral("TODAS"));
    VentanasTest::guardaImagen(w.get(), "frmImportarIncidencias_remesa");

    // The same row is imported twice. Its number in the file is not kept: with sheets 1 and 2
    // already there, the first import becomes 3 and the second 4.
    for (const int esperado : {3, 4}) {
        otra.prompter.log.clear();
        importa(*w, {0});
        EXPECT_EQ(otra.prompter.texts(),
                  (QStringList{QStringLiteral("Se ha seleccionado 1 ficha para importar"), kFinalizadoFichas}));
        EXPECT_EQ(valor(otra, QStringLiteral("SELECT max(FFICNUMERO) FROM D00FIC")).toInt(), esperado);
        // In SQL a null on either side makes the whole concatenation null, so this match also
        // shows that neither column was left null.
        EXPECT_EQ(valor(otra, QStringLiteral("SELECT FFICESTADO || '|' || FFICDC FROM D00FIC WHERE FFICNUMERO = ?"),
                        {esperado})
                      .toString(),
                  QStringLiteral("0|"));
        EXPECT_EQ(valor(otra, QStringLiteral("SELECT count(*) FROM D00FIP WHERE FFIPNUMERO = ?"), {esperado}).toInt(),
                  2);
    }
    // The sheets already there are untouched.
    EXPECT_EQ(valor(otra, QStringLiteral("SELECT group_concat(FFICALEGA) FROM D00FIC WHERE FFICNUMERO < 3")).toString(),
              QStringLiteral("PROPIA,PROPIA"));
    EXPECT_TRUE(w->Importado());
    EXPECT_TRUE(otra.prompter.errors.isEmpty());
}

TEST_F(VentanaFichasTest, TheBlockOfThePreloadedRowIsImported)
{
    const QString ruta = remite();
    // A second block of the same applicant: sheet 2 with another allegation.
    QStringList l = lineas(ruta);
    // The second block is a copy of the first with two changes, so it differs in nothing but its
    // sheet number and allegation. The fields have fixed positions, so each replacement is as long
    // as the text it covers: 2 characters for 02 and 7 for SEGUNDA.
    QStringList segundo = l;
    segundo[1].replace(24, 2, QStringLiteral("02"));
    segundo[1].replace(75, 7, QStringLiteral("SEGUNDA"));
    ponLineas(ruta, l + segundo);
    recodifica(prompter, ruta);
    auto w = ventana();
    precarga(*w, w->optRemesa, ruta);
    ASSERT_EQ(columna(*w, "FICHA"), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // Choosing Cerradas stores the sheets with state 2, where the import with the choice left
    // alone stored 0.
    w->cboImportar->setCurrentText(QStringLiteral("Cerradas"));
    importa(*w, {1});
    // Both blocks have the same applicant, so the CIF is not enough to find the right one. The
    // query joins the sheets there are, and a single SEGUNDA shows that the first block was not
    // imported in its place or along with it.
    EXPECT_EQ(valor(otra, QStringLiteral("SELECT group_concat(FFICALEGA || '|' || FFICESTADO) FROM D00FIC")).toString(),
              QStringLiteral("SEGUNDA|2"));
}

TEST_F(VentanaFichasTest, AProvinceWithoutRowsIsTold)
{
    const QString ruta = remite();
    auto w = ventana();
    precarga(*w, w->optRemesa, ruta);
    ASSERT_EQ(w->jgrImportarIncidencias->rowCount(), 1);
    // The two entries are TODAS and the province of the one sheet.
    EXPECT_EQ(w->cbPrv->count(), 2);
    otra.prompter.log.clear();
    // The combo does not offer this province, so the filter is called directly to reach the case
    // without rows.
    w->AplicarFiltro(QStringLiteral("BRUNEDA"));
    EXPECT_EQ(otra.prompter.texts(),
              QStringList{QStringLiteral("No hay datos válidos en ") + QDir::toNativeSeparators(ruta) +
                          QStringLiteral(" para esa selección")});
    EXPECT_EQ(otra.prompter.log[0].icon, Icon::Critical);
    EXPECT_EQ(w->jgrImportarIncidencias->rowCount(), 0);
    EXPECT_FALSE(w->herramienta(QStringLiteral("ID_Importar"))->isEnabled());
}

TEST_F(VentanaFichasTest, AFailureInsideASheetLeavesNothingOfIt)
{
    const QString ruta = remite();
    // The trigger makes the insert into D00FIG fail in the receiving office. ABORT undoes just the
    // failing statement, so rows already written to other tables disappear only if the import
    // rolls the sheet back.
    otra.t.exec(
        QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON D00FIG BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    auto w = ventana();
    precarga(*w, w->optRemesa, ruta);
    importa(*w, {0});
    EXPECT_EQ(otra.prompter.errors.size(), 1);
    for (const char* tabla : {"D00FIC", "D00FIA", "D00FIP", "D00FIG", "D00FIO", "D00PCA"})
        EXPECT_EQ(valor(otra, QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(tabla))).toInt(), 0) << tabla;
    // The closing message still comes after a failed sheet: it says that the process ended, not
    // that it went well. The failure itself is in prompter.errors.
    EXPECT_EQ(otra.prompter.texts().last(), kFinalizadoFichas);
    // The applicant is not left locked.
    EXPECT_EQ(
        valor(otra, QStringLiteral("SELECT ifnull(Bloqueo, '') FROM D00SOL WHERE FSOLCIFNIF = ?"), {kCif}).toString(),
        QString());
}

TEST_F(VentanaFichasTest, ADatabaseOfThisVersionGivesItsSheetsAndOneOfAnotherIsRefused)
{
    // The versions differ by one, 1450 against 1451, which is enough to refuse the source. The
    // entity codes differ too, but the message speaks of the versions alone.
    t.exec(QStringLiteral("INSERT INTO M00ENT (FENTCODIGO, FENTVERSION) VALUES ('103010009', '1450')"));
    otra.t.exec(QStringLiteral("INSERT INTO M00ENT (FENTCODIGO, FENTVERSION) VALUES ('103010001', '1451')"));
    auto w = ventana();
    precarga(*w, w->optBaseDatos, t.path());
    EXPECT_EQ(otra.prompter.texts(),
              QStringList{
                  QStringLiteral("No se puede importar porque la versión de la base de datos origen (1450) no coincide "
                                 "con la versión de su base de datos (1451)")});
    EXPECT_EQ(w->jgrImportarIncidencias->rowCount(), 0);

    // The receiving office is brought to 1450 and the same window tries again with the path it
    // already has, so a refusal does not leave the window unusable.
    otra.t.exec(QStringLiteral("UPDATE M00ENT SET FENTVERSION = '1450'"));
    otra.prompter.log.clear();
    w->herramienta(QStringLiteral("ID_Precargar"))->trigger();
    EXPECT_TRUE(otra.prompter.log.isEmpty());
    // The applicant without sheets is not listed.
    EXPECT_EQ(columna(*w, "CIFNIF"), QStringList{kCif});
    // The applicant exists in both offices, hence true.
    EXPECT_EQ(columna(*w, "EXISTE"), QStringList{QStringLiteral("true")});
    EXPECT_EQ(columna(*w, "PROVINCIA"), QStringList{QStringLiteral("ALTAVERA")});
    EXPECT_FALSE(w->jgrImportarIncidencias->view()->isColumnHidden(
        w->jgrImportarIncidencias->columnIndex(QStringLiteral("ESTADO"))));
    // The choice of state is offered for a remittance and not for a database.
    EXPECT_FALSE(w->cboImportar->isEnabled());
    VentanasTest::guardaImagen(w.get(), "frmImportarIncidencias_bd");
    importa(*w, {0});
    EXPECT_EQ(otra.prompter.texts().value(0), QStringLiteral("Se ha seleccionado 1 ficha para importar"));
    // Just the beginning of this long message is compared. It comes between the question and the
    // closing message, and value() gives an empty text instead of failing if there are fewer
    // messages.
    EXPECT_TRUE(otra.prompter.texts().value(1).startsWith(QStringLiteral("Para asegurar que el/los solicitante(s)")));
    EXPECT_EQ(otra.prompter.texts().value(2), QStringLiteral("Proceso de importación se ha completado con éxito"));
    EXPECT_EQ(fichas(kCif), 1);
    // The receiving office had no sheets, so the imported one can keep its number and the rows of
    // these tables have to be equal in both databases.
    for (const char* tabla : {"D00FIA", "D00FIP", "D00FIG", "D00FIO"}) {
        EXPECT_EQ(filasTabla(otra.t, QLatin1String(tabla)), filasTabla(t, QLatin1String(tabla))) << tabla;
    }
}

TEST_F(VentanaFichasTest, ABackupIsReadFromItsExtractedCopyWhichClosingRemoves)
{
    // Both databases get the same version, since a difference would end the pre-load with a
    // refusal, as the previous test shows.
    for (TestDb* db : {&t, &otra.t})
        db->exec(QStringLiteral("INSERT INTO M00ENT (FENTCODIGO, FENTVERSION) VALUES ('103010001', '1450')"));
    QTemporaryDir copias;
    NullProgress p;
    // The result is an error, so false means that the copy was made.
    ASSERT_FALSE(CopiaSeguridad::Comprime(t.path(), copias.path(), p));
    // The path is worked out beforehand, so the same file can be looked for after the pre-load and
    // again after closing.
    const QString extraida = Importar::CopiaExtraida(QStringLiteral("0001"));
    auto w = ventana();
    precarga(*w, w->optCopia, QDir(copias.path()).filePath(CopiaSeguridad::kFicheroZip));
    EXPECT_TRUE(otra.prompter.log.isEmpty());
    EXPECT_EQ(columna(*w, "CIFNIF"), QStringList{kCif});
    EXPECT_TRUE(QFile::exists(extraida));
    // The window is closed with its own tool while w still holds the object, so the copy has to go
    // on closing and not when the window is destroyed.
    w->pulsaHerramienta(QStringLiteral("ID_Salir"));
    EXPECT_FALSE(QFile::exists(extraida));
}

}  // namespace
