/*
 * Tests the behaviour VentanaComplementaria gives its windows, by way of a small window with one
 * list read from the database and one grid held in memory. The window overrides the frame's hooks
 * and notes each call in `hechas` or `cargas`, so a test can trigger a tool or a key and see what
 * the frame asked for. Changes in the memory grid pass through its RowEditor, whose state decides
 * whether the window is modified, which tools are enabled and whether leaving a line raises a
 * question. The person and application must be set before Carga, and settings are cleared around
 * each test because the list stores its layout there.
 */
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include "schemes/ui/ventana_complementaria.h"
#include "shell/ado_fixture.h"
#include "shell/ui/datagrid.h"

namespace {

using namespace HerramientasComplementarias;
constexpr Toolbar::Herramienta kHerramientasPrueba[] = {kSalir,    kGuardar, kGuardarNuevo,
                                                        kDeshacer, kBorrar,  kInsertarNuevo};

// A window on the frame with a list of stored partners and a grid of lines held in memory, recording what the frame
// asks of it.
class VentanaMarco : public VentanaComplementaria {
public:
    VentanaMarco(cClaseDatosADO& datos, Prompter& prompter)
        : VentanaComplementaria(datos, prompter, QStringLiteral("frmMarco"), QStringLiteral("Marco"),
                                kHerramientasPrueba, true, nullptr)
    {
        lista = creaLista(this, QStringLiteral("jgrSocios"),
                          {GridColumn(QStringLiteral("FAUTNIFSOC"), QStringLiteral("NIF")),
                           GridColumn(QStringLiteral("FAUTNOMBRE"), QStringLiteral("Nombre")),
                           GridColumn(QStringLiteral("FAUTAPE1SOC"), QStringLiteral("Apellido 1")),
                           GridColumn(QStringLiteral("FAUTAPE2SOC"), QStringLiteral("Apellido 2")),
                           GridColumn(QStringLiteral("FAUTCIFNIF"), QStringLiteral("CIF/NIF")),
                           GridColumn(QStringLiteral("FAUTCODSOL"), QStringLiteral("Solicitud"))});
        cuerpo()->addWidget(lista);
        editor.setColumns({EditColumn(QStringLiteral("Kilos"))});
        editor.setNewRowLine(true);
        // The function is the window's own check on a line, run when the line is left. Returning a
        // Refusal shows its text and keeps the line, and nullopt lets the frame go on to its
        // question about unsaved changes.
        lineas = creaLineas(this, QStringLiteral("jgrLineas"),
                            {GridColumn(QStringLiteral("Kilos"), QStringLiteral("Kilos"))}, &editor,
                            [this](int fila) -> std::optional<Refusal> {
                                if (editor.value(fila, 0).toString().isEmpty())
                                    return Refusal{QStringLiteral("Debe indicar los kilos")};
                                return std::nullopt;
                            });
        cuerpo()->addWidget(lineas);
    }

    DataGrid* lista = nullptr;
    DataGrid* lineas = nullptr;
    RowEditor editor;
    // The hooks called, in order. Tests compare the whole list, so an extra or repeated call fails
    // as well.
    QStringList hechas;
    int cargas = 0;

protected:
    void cargaDatos(Error&) override
    {
        ++cargas;
        // Puts back the two starting lines on every load, so an edit that was given up shows as
        // 100 again.
        editor.setRows({{QStringLiteral("100")}, {QStringLiteral("200")}});
        cargaLista(lista, QStringLiteral("Mantenimiento de Autorizacion"));
    }
    // Returns false when the line being edited cannot be left, and then records nothing.
    bool guarda() override
    {
        // The save leaves the row being edited: no question while it does.
        if (!editor.commitRow(lineas->currentRow())) return false;
        hechas << QStringLiteral("guarda");
        return true;
    }
    void borra() override { hechas << QStringLiteral("borra"); }
    void nuevaLinea() override { hechas << QStringLiteral("nueva"); }
    // Receives the tools that have no hook of their own here and notes their id, which is how
    // inserting appears as ID_Insertarnuevo while deleting appears as "borra".
    void herramientaPropia(const QString& id) override { hechas << id; }
};

class MarcoComplementarias : public ::testing::Test, public AdoFixture {
protected:
    void SetUp() override
    {
        // Layouts are kept in QSettings, which outlives a window. Without this a test would start
        // from the columns another one left.
        QSettings().clear();
        // Gives ids 501 and 502 and order numbers 1 and 2. The braced list of parameters is
        // evaluated from left to right, so ++id has happened by the time id - 500 is worked out.
        int id = 500;
        // Inserted with the higher number first, so that finding the lower one in the first row
        // proves the query sorts.
        for (const char* nif : {"33333333P", "22222222J"})
            t.exec(
                QStringLiteral("INSERT INTO D00AUT (Id, FAUTCIFNIF, FAUTCODSOL, FAUTNUMORD, FAUTNIFSOC, FAUTAPE1SOC, "
                               "FAUTAPE2SOC, FAUTNOMBRE, Usuario, Fecha_Modificacion, Bloqueo) VALUES (?, 'B12345674', "
                               "1, ?, ?, 'RUIZ', 'GIL', 'ANA', '0001', '01/04/2013 10:00:00', '')"),
                {++id, id - 500, QString::fromLatin1(nif)});
        w = std::make_unique<VentanaMarco>(datos, prompter);
        // Both have to be set before Carga, which reads the list for this person and application.
        w->LetCifNif = QStringLiteral("B12345674");
        w->LetSolicitud = QStringLiteral("1");
        w->Carga();
        w->show();
        (void)QTest::qWaitForWindowExposed(w.get());
    }
    void TearDown() override
    {
        // The window goes first, so that whatever it might store on closing is cleared too.
        w.reset();
        QSettings().clear();
    }
    std::unique_ptr<VentanaMarco> w;
};

TEST_F(MarcoComplementarias, TheListKeepsItsLayoutRefusesAFifthGroupingAndTakesTheKeysOfTheTools)
{
    ASSERT_EQ(w->lista->rowCount(), 2);
    EXPECT_EQ(w->lista->model()->value(0, 0).toString(), QStringLiteral("22222222J"));  // the query's order
    for (int c = 0; c < 4; ++c) EXPECT_TRUE(w->lista->addGroup(c, true)) << c;
    // Columns 0 to 3 are already grouped, so this is the fifth grouping: it returns false and
    // shows one message.
    EXPECT_FALSE(w->lista->addGroup(4, true));
    ASSERT_EQ(prompter.log.size(), 1);
    EXPECT_EQ(prompter.log[0].text, QStringLiteral("Sólo se permite agrupar por cuatro campos diferentes"));
    EXPECT_TRUE(QSettings().childGroups().contains(QStringLiteral("jgrSocios")));
    for (int c = 3; c >= 0; --c) w->lista->removeGroup(c, true);

    // Delete and Insert act as their tools, Enter does nothing.
    w->lista->view()->setFocus();
    QTest::keyClick(w->lista->view(), Qt::Key_Delete);
    QTest::keyClick(w->lista->view(), Qt::Key_Insert);
    QTest::keyClick(w->lista->view(), Qt::Key_Return);
    // Two entries for three keys: Delete and Insert each reached their hook, and Enter left no
    // trace.
    EXPECT_EQ(w->hechas, (QStringList{QStringLiteral("borra"), QStringLiteral("ID_Insertarnuevo")}));

    // A new window finds the layout the user left.
    w->lista->moveColumn(1, 0);
    // Opened while the first window is still there, so the moved column must have been stored at
    // the moment of the move and not on closing.
    VentanaMarco otra(datos, prompter);
    otra.LetCifNif = w->LetCifNif;
    otra.LetSolicitud = w->LetSolicitud;
    otra.Carga();
    EXPECT_EQ(otra.lista->columnPosition(1), 0);
}

// Takes a changed line through the four ways of leaving it: refused by the window's check,
// answered No, saved, and answered Yes.
TEST_F(MarcoComplementarias, LeavingAChangedLineOfTheMemoryGridAsksWhileTheWindowIsModified)
{
    EXPECT_FALSE(w->modificado());
    EXPECT_TRUE(w->herramienta(QStringLiteral("ID_Insertarnuevo"))->isEnabled());
    // A changed cell is enough to make the window modified. That swaps the tools: saving becomes
    // available and inserting is blocked until the change is saved or given up.
    ASSERT_TRUE(w->editor.commitCell(0, 0, QStringLiteral("150")));
    EXPECT_TRUE(w->modificado());
    EXPECT_TRUE(w->herramienta(QStringLiteral("ID_Guardar_Nuevo"))->isEnabled());
    EXPECT_FALSE(w->herramienta(QStringLiteral("ID_Insertarnuevo"))->isEnabled());

    // The window's own check comes first.
    ASSERT_TRUE(w->editor.commitCell(1, 0, QString()));
    // The empty weight is refused by the window's check. Its text is the only message, so the
    // question about unsaved changes was not reached.
    EXPECT_FALSE(w->editor.commitRow(1));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Debe indicar los kilos")});
    ASSERT_TRUE(w->editor.commitCell(1, 0, QStringLiteral("250")));

    // No keeps the line.
    prompter.log.clear();
    prompter.answers = {Answer::No};
    EXPECT_FALSE(w->editor.commitRow(0));
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("No ha guardado los cambios realizados. ¿Quiere salir sin guardarlos?")});
    EXPECT_EQ(w->editor.value(0, 0).toString(), QStringLiteral("150"));

    // The save leaves the line without the question and starts a new one.
    prompter.log.clear();
    // The save itself leaves the edited line through commitRow, which would normally ask. The
    // frame holds the question back while saving, then calls nuevaLinea once guarda has returned
    // true.
    w->herramienta(QStringLiteral("ID_Guardar_Nuevo"))->trigger();
    EXPECT_TRUE(prompter.log.isEmpty());
    EXPECT_EQ(w->hechas, (QStringList{QStringLiteral("guarda"), QStringLiteral("nueva")}));
    EXPECT_FALSE(w->modificado());

    // Yes gives the changes up: the lines are read again.
    ASSERT_TRUE(w->editor.commitCell(0, 0, QStringLiteral("175")));
    // Counted from here, because SetUp has already loaded the window once.
    const int cargas = w->cargas;
    prompter.answers = {Answer::Yes};
    EXPECT_TRUE(w->editor.commitRow(0));
    // Lets pending events run before the reload is counted.
    QApplication::processEvents();
    EXPECT_EQ(w->cargas, cargas + 1);
    // 100 is the value cargaDatos sets, neither the 175 just given up nor the 150 of the earlier
    // save, which this window does not store anywhere.
    EXPECT_EQ(w->editor.value(0, 0).toString(), QStringLiteral("100"));
    EXPECT_FALSE(w->modificado());
}

}  // namespace
